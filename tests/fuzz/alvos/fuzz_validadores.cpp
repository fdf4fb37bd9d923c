/*
 * Decodes the fuzzer's bytes once into a text and hands it to each validator in turn, checking
 * that related answers agree and that normalising twice gives the same result.
 */
#include "framework/base/excecoes.h"
#include "framework/domain/documento.h"
#include "framework/domain/email.h"
#include "framework/domain/plataforma.h"
#include "framework/domain/uuid.h"
#include "framework/domain/validacao_entrada.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"

// The document, e-mail, identity and input validators on any text: none may fail other than by answering,
// and each normalised form is stable (normalising it again changes nothing) and stays valid.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    // Malformed UTF-8 becomes replacement characters here, so any byte sequence still yields a
    // text to test.
    const QString texto = QString::fromUtf8(BytesDaEntrada(ADados, ATamanho));

    const QString limpo = LimparDocumento(texto);
    EXIGIR_PROPRIEDADE(LimparDocumento(limpo) == limpo);
    const bool cpf = EhCPFValido(texto);
    const bool cnpj = EhCNPJValido(texto);
    EXIGIR_PROPRIEDADE(!(cpf && cnpj));
    const int tipo = ClassificarDocumento(texto);
    // One-way implication: a valid CPF must classify as 1, but a text classified as 1 need not be
    // a valid CPF.
    EXIGIR_PROPRIEDADE(!cpf || tipo == 1);
    EXIGIR_PROPRIEDADE(!cnpj || tipo == 2);
    FormatarDocumento(texto, QString());
    const QString estrangeiro = NormalizarDocumentoEstrangeiro(texto);
    EXIGIR_PROPRIEDADE(NormalizarDocumentoEstrangeiro(estrangeiro) == estrangeiro);
    if (EhDocumentoEstrangeiroValido(texto))
        FormatarDocumento(QString(), texto);

    const QString email = NormalizarEmail(texto);
    // Stability is required only when the raw text was accepted; a refused address may normalise
    // to anything.
    if (EhEmailValido(texto))
        EXIGIR_PROPRIEDADE(EhEmailValido(email) && NormalizarEmail(email) == email);

    // These answers are discarded: only a crash or an escaping exception counts as failure.
    EhNomeCadastroValido(texto);
    EhEmailCadastroValido(texto);
    EhCodigoConfirmacaoValido(texto);
    EhCNPJOpcionalValido(texto);
    EhLoginAdministradorValido(texto);
    EhSenhaAdministradorValida(texto);

    EhSlugValido(texto);
    EhVersaoPublicaValida(texto);
    // EUUIDInvalido is the one accepted refusal; another exception type would escape and end the
    // run.
    try {
        const QString uuid = NormalizarUUID(texto);
        EXIGIR_PROPRIEDADE(uuid.size() == 36 && NormalizarUUID(uuid) == uuid);
    } catch (const EUUIDInvalido &) {
    }
    return 0;
}
