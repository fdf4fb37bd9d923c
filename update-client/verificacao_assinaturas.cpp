/*
 * Both verifiers take the same path: check the arguments, ask the platform layer about the
 * signature, then compare the organisation in the signer's certificate with the expected
 * publisher. The name is compared last because it proves nothing until the signature has been
 * accepted. A refusal raises the exception type of its own verifier, and a failure of the
 * cryptographic library is converted to that same type.
 */
#include "update-client/verificacao_assinaturas.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "platform/assinatura_digital.h"
#include "platform/biblioteca_criptografica.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// The verifiers rely on [[noreturn]]: after a refusal no later check runs, and their catch blocks
// can end without a return value.
[[noreturn]] void RecusarPKCS7(const QString &AMensagem)
{
    throw EAtualizacaoWindowsAssinaturaPKCS7Invalida(AMensagem);
}

[[noreturn]] void RecusarAuthenticode(const QString &AMensagem)
{
    throw EAtualizacaoWindowsAssinaturaAuthenticodeInvalida(AMensagem);
}

} // namespace

bool EhPublicadorEsperadoValido(const QString &APublicador)
{
    // Trimming must leave the name unchanged, so a trailing blank is enough to refuse it. The
    // length counts UTF-16 units: 200 pass, 201 do not.
    return !TextoVazioOuBranco(APublicador) && Trim(APublicador) == APublicador && APublicador.size() <= 200;
}

QString MensagemPublicadorEsperadoInvalido()
{
    return u"A identidade esperada do publicador é inválida."_s;
}

TAtualizacaoWindowsPKCS7Verificado VerificarPKCS7(const QByteArray &AAssinado,
                                                  const QString &APublicadorEsperado)
{
    if (!EhPublicadorEsperadoValido(APublicadorEsperado))
        RecusarPKCS7(MensagemPublicadorEsperadoInvalido());
    // Checked before any parsing, so an oversized input never reaches the library: 262144 bytes
    // are accepted, 262145 refused.
    if (AAssinado.isEmpty() || AAssinado.size() > CLimiteManifestoAssinado)
        RecusarPKCS7(u"O pacote PKCS #7 possui tamanho inválido."_s);

    // The checks load the cryptographic library on their first call; without it nothing can be trusted.
    try {
        const TMensagemAssinada mensagem = VerificarMensagemAssinada(AAssinado, CLimiteConteudoAssinado);
        // The refusing cases need no break because RecusarPKCS7 always throws; only Verificada
        // goes on to the certificate checks.
        switch (mensagem.Situacao) {
        case TSituacaoMensagemAssinada::NaoInterpretada:
            RecusarPKCS7(u"O pacote PKCS #7 não pôde ser interpretado."_s);
        case TSituacaoMensagemAssinada::AssinanteNaoUnico:
            RecusarPKCS7(u"O manifesto deve possuir exatamente um assinante."_s);
        case TSituacaoMensagemAssinada::AssinaturaInvalida:
            RecusarPKCS7(u"A assinatura do manifesto é inválida."_s);
        case TSituacaoMensagemAssinada::SemConteudo:
            RecusarPKCS7(u"O manifesto assinado não contém o JSON incorporado."_s);
        case TSituacaoMensagemAssinada::Verificada:
            break;
        }

        // A valid signature says nothing about who holds the certificate, so its chain is judged
        // separately. Zero means accepted; any other code is shown in eight hexadecimal digits, 5
        // as 0x00000005.
        if (const quint32 codigo = VerificarCadeiaAssinaturaCodigo(mensagem.Assinante); codigo != 0)
            RecusarPKCS7(
                Formatar(u"O certificado do publicador não foi aceito pelo Windows (0x%.8x)."_s, codigo));

        const QString publicador = OrganizacaoDoCertificado(mensagem.Assinante.Certificado);
        if (publicador.isEmpty())
            RecusarPKCS7(u"O certificado não informa a empresa publicadora."_s);
        if (publicador.compare(APublicadorEsperado, Qt::CaseInsensitive) != 0)
            RecusarPKCS7(u"O manifesto foi assinado por um publicador diferente."_s);
        // The publisher returned is spelled as in the certificate, which may differ in case from
        // the expected name.
        return {mensagem.Conteudo, publicador};
    } catch (const EBibliotecaCriptografica &E) {
        RecusarPKCS7(u"Não foi possível verificar a assinatura do manifesto: "_s + E.Message());
    }
}

TAtualizacaoWindowsAuthenticodeVerificado VerificarAssinaturaAuthenticode(const QString &ACaminho,
                                                                          const QString &APublicadorEsperado)
{
    if (TextoVazioOuBranco(ACaminho) || Trim(ACaminho) != ACaminho)
        RecusarAuthenticode(u"O caminho do instalador é inválido."_s);
    // isFile is false for a folder as well as for a missing path, so both are refused here.
    if (!QFileInfo(ACaminho).isFile())
        RecusarAuthenticode(u"O instalador que será validado não existe."_s);
    if (!EhPublicadorEsperadoValido(APublicadorEsperado))
        RecusarAuthenticode(MensagemPublicadorEsperadoInvalido());

    try {
        const TAssinaturaAuthenticode assinatura = VerificarAuthenticode(ACaminho);
        if (assinatura.Resultado != 0)
            RecusarAuthenticode(Formatar(
                u"A assinatura do instalador não foi aceita pelo Windows (0x%.8x)."_s, assinatura.Resultado));
        // An accepted result is not enough on its own: without the signer's certificate there is
        // no organisation to compare.
        if (assinatura.Assinante.Certificado.isEmpty())
            RecusarAuthenticode(u"Não foi possível identificar o assinante do instalador."_s);
        // An exact match on the SHA-256 object identifier, so a signature accepted above is still
        // refused when its signer used another digest.
        if (assinatura.AlgoritmoResumoAssinante != u"2.16.840.1.101.3.4.2.1"_s)
            RecusarAuthenticode(u"A assinatura do instalador não usa SHA-256."_s);

        const QString publicador = OrganizacaoDoCertificado(assinatura.Assinante.Certificado);
        if (publicador.isEmpty())
            RecusarAuthenticode(u"O certificado não informa a empresa publicadora."_s);
        if (publicador.compare(APublicadorEsperado, Qt::CaseInsensitive) != 0)
            RecusarAuthenticode(u"O instalador foi assinado por um publicador diferente."_s);
        return {publicador};
    } catch (const EBibliotecaCriptografica &E) {
        RecusarAuthenticode(u"Não foi possível verificar a assinatura do instalador: "_s + E.Message());
    }
}
