/*
 * Decides whether an installer on disk is the release a manifest describes. ValidarPacote checks
 * the identity and the path, then size, SHA-256, signature (signed modality only) and the
 * executable's own data, stopping at the first failure. Refusals decided here leave through
 * RecusarPacote as EAtualizacaoPacoteInvalido, and the specific exceptions of the signature and
 * executable checks are turned into that type, so a caller can catch one exception for them all.
 */
#include "update-client/pacote_validacao.h"

#include "framework/base/texto.h"
#include "update-client/executavel_validacao.h"
#include "update-client/verificacao_assinaturas.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

[[noreturn]] void RecusarPacote(const QString &AMensagem)
{
    throw EAtualizacaoPacoteInvalido(AMensagem);
}

// A name of 200 characters passes and one of 201 is refused. A publisher given in the unsigned
// modality is refused instead of ignored, so an identity cannot mix the two modalities.
void ConferirIdentidade(const TAtualizacaoPacoteIdentidade &AIdentidade)
{
    const QString &nome = AIdentidade.NomeProdutoWindows;
    if (TextoVazioOuBranco(nome) || Trim(nome) != nome || nome.size() > 200)
        RecusarPacote(u"O nome esperado do produto Windows é inválido."_s);
    switch (AIdentidade.Modalidade) {
    case TAtualizacaoModalidade::amSemAssinatura:
        if (!AIdentidade.PublicadorEsperado.isEmpty())
            RecusarPacote(u"A modalidade sem assinatura não informa publicador."_s);
        return;
    case TAtualizacaoModalidade::amAssinada:
        if (!EhPublicadorEsperadoValido(AIdentidade.PublicadorEsperado))
            RecusarPacote(MensagemPublicadorEsperadoInvalido());
        return;
    }
    // Reached only with a value outside the two enumerators, for instance one cast from an
    // integer.
    RecusarPacote(u"A modalidade da atualização é inválida."_s);
}

} // namespace

QString Sha256DoArquivo(const QString &ACaminho)
{
    QFile arquivo(ACaminho);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads to the end of the file and answers false on a read error, so a hash of half a
    // file is never returned.
    if (!arquivo.open(QIODevice::ReadOnly) || !hash.addData(&arquivo))
        RecusarPacote(u"O arquivo do instalador não foi encontrado."_s);
    return QString::fromLatin1(hash.result().toHex());
}

TAtualizacaoPacoteIdentidade TAtualizacaoPacoteIdentidade::Create(const QString &ANomeProdutoWindows,
                                                                  const QString &APublicadorEsperado,
                                                                  TAtualizacaoModalidade AModalidade)
{
    TAtualizacaoPacoteIdentidade identidade{ANomeProdutoWindows, APublicadorEsperado, AModalidade};
    ConferirIdentidade(identidade);
    return identidade;
}

TAtualizacaoPacoteValidado ValidarPacote(const TAtualizacaoManifesto &AManifesto,
                                         const TAtualizacaoPacoteIdentidade &AIdentidade,
                                         const QString &ACaminho)
{
    // The identity is a plain struct that can be filled without Create, so it is checked again
    // here.
    ConferirIdentidade(AIdentidade);
    if (TextoVazioOuBranco(ACaminho) || Trim(ACaminho) != ACaminho || !QFileInfo(ACaminho).isFile())
        RecusarPacote(u"O arquivo do instalador não foi encontrado."_s);

    TAtualizacaoPacoteValidado validado;
    validado.Caminho = ACaminho;
    validado.TamanhoBytes = QFileInfo(ACaminho).size();
    // Comparing sizes first refuses a truncated or oversized file without reading it.
    if (validado.TamanhoBytes != AManifesto.Pacote.TamanhoBytes)
        RecusarPacote(u"O tamanho do instalador é diferente do manifesto."_s);
    validado.Sha256 = Sha256DoArquivo(ACaminho);
    // Only the manifest's side needs lowering, since toHex already gives lower-case digits.
    if (validado.Sha256 != MinusculasASCII(AManifesto.Pacote.Sha256))
        RecusarPacote(u"O SHA-256 do instalador é diferente do manifesto."_s);

    if (AIdentidade.Modalidade == TAtualizacaoModalidade::amAssinada) {
        try {
            validado.Publicador =
                VerificarAssinaturaAuthenticode(ACaminho, AIdentidade.PublicadorEsperado).Publicador;
        } catch (const EAtualizacaoWindowsAssinaturaAuthenticodeInvalida &e) {
            // Only this exception type is translated; another one raised by the check reaches the
            // caller unchanged.
            RecusarPacote(e.Message());
        }
    }
    try {
        ValidarExecutavel(ACaminho, AIdentidade.NomeProdutoWindows, AManifesto.VersaoPublica,
                          AManifesto.Build, AManifesto.Arquitetura);
    } catch (const EAtualizacaoExecutavelInvalido &e) {
        RecusarPacote(e.Message());
    }
    return validado;
}
