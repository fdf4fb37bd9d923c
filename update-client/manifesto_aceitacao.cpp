/*
 * Decides whether manifest bytes may be acted on for a given installation. AceitarManifesto first
 * has LerManifestoDaInstalacao parse the bytes by modality and match them to the target, then
 * applies expiry, then downgrade, and last the history rules through AvancarManifestoAceito. That
 * order matters: the accepted record is reached only by a manifest that passed the earlier rules.
 * Refusals raised here are EAtualizacaoManifestoNaoAceito, while the readers it calls may raise
 * their own errors.
 */
#include "update-client/manifesto_aceitacao.h"

#include "framework/domain/plataforma.h"
#include "update-client/manifesto_json.h"
#include "update-client/manifesto_registro_aceitacao.h"
#include "update-client/manifesto_verificacao_assinatura.h"
#include "update-client/verificacao_assinaturas.h"

#include <QCryptographicHash>

using namespace Qt::Literals::StringLiterals;

namespace {

// Being [[noreturn]] lets LerPelaModalidade end on a refusal without returning a value.
[[noreturn]] void RecusarManifesto(const QString &AMensagem)
{
    throw EAtualizacaoManifestoNaoAceito(AMensagem);
}

int CompararPartes(const QString &A, const QString &B)
{
    // For plain decimal parts without leading zeros, length decides magnitude: "10" beats "9"
    // although it sorts before it as text. No conversion to a number means no overflow on long
    // parts.
    if (A.size() != B.size())
        return A.size() < B.size() ? -1 : 1;
    return A.compare(B, Qt::CaseSensitive) < 0 ? -1 : (A == B ? 0 : 1);
}

TAtualizacaoManifesto LerPelaModalidade(const QByteArray &AConteudo, const QString &APublicadorEsperado,
                                        TAtualizacaoModalidade AModalidade)
{
    TAtualizacaoManifesto manifesto;
    switch (AModalidade) {
    case TAtualizacaoModalidade::amSemAssinatura:
        if (AConteudo.isEmpty() || AConteudo.size() > CLimiteManifestoAssinado)
            RecusarManifesto(u"O tamanho do manifesto é inválido."_s);
        LerManifestoAtualizacao(AConteudo, manifesto);
        return manifesto;
    case TAtualizacaoModalidade::amAssinada:
        return LerManifestoAssinado(AConteudo, APublicadorEsperado);
    }
    // Reached only by a value outside the two enumerators, such as one cast from an integer.
    RecusarManifesto(u"A modalidade da atualização é inválida."_s);
}

} // namespace

int CompararVersoes(const QString &A, const QString &B)
{
    const QStringList partesA = A.split(u'.');
    const QStringList partesB = B.split(u'.');
    for (int i = 0; i < 3; ++i) {
        // A missing part becomes an empty string, which is shorter than a present one, so "1.2"
        // ranks below "1.2.0". Anything after the third part is ignored.
        const QString parteA = i < partesA.size() ? partesA.at(i) : QString();
        const QString parteB = i < partesB.size() ? partesB.at(i) : QString();
        if (const int resultado = CompararPartes(parteA, parteB); resultado != 0)
            return resultado;
    }
    return 0;
}

void AceitarManifesto(const QByteArray &AConteudo, const QString &APublicadorEsperado,
                      const TAtualizacaoAlvo &AAlvo, TAtualizacaoManifesto &AManifesto,
                      TAtualizacaoModalidade AModalidade)
{
    AceitarManifesto(AConteudo, APublicadorEsperado, AAlvo, AManifesto, AModalidade,
                     QDateTime::currentDateTimeUtc());
}

// AceitarManifesto builds on this function, so a rule added here also binds operations already
// under way. Rules about time, version or history belong in AceitarManifesto instead.
TAtualizacaoManifesto LerManifestoDaInstalacao(const QByteArray &AConteudo,
                                               const QString &APublicadorEsperado,
                                               const TAtualizacaoAlvo &AAlvo,
                                               TAtualizacaoModalidade AModalidade)
{
    const TAtualizacaoManifesto manifesto = LerPelaModalidade(AConteudo, APublicadorEsperado, AModalidade);
    if (AConteudo.isEmpty())
        RecusarManifesto(u"O conteúdo do manifesto está vazio."_s);

    if (!EhSlugValido(AAlvo.Produto))
        RecusarManifesto(u"O produto esperado para a atualização é inválido."_s);
    if (!EhVersaoPublicaValida(AAlvo.VersaoPublica))
        RecusarManifesto(u"A versão instalada informada ao atualizador é inválida."_s);
    if (AAlvo.Build <= 0)
        RecusarManifesto(u"O build instalado informado ao atualizador é inválido."_s);

    if (manifesto.Produto != AAlvo.Produto)
        RecusarManifesto(u"O manifesto pertence a outro produto."_s);
    if (manifesto.Canal != AAlvo.Canal)
        RecusarManifesto(u"O manifesto pertence a outro canal de atualização."_s);
    if (manifesto.Sistema != u"windows"_s)
        RecusarManifesto(u"O manifesto não pertence ao Windows."_s);
    if (manifesto.Arquitetura != AAlvo.Arquitetura)
        RecusarManifesto(u"O manifesto pertence a outra arquitetura."_s);
    return manifesto;
}

void AceitarManifesto(const QByteArray &AConteudo, const QString &APublicadorEsperado,
                      const TAtualizacaoAlvo &AAlvo, TAtualizacaoManifesto &AManifesto,
                      TAtualizacaoModalidade AModalidade, const QDateTime &AAgoraUtc)
{
    const TAtualizacaoManifesto manifesto =
        LerManifestoDaInstalacao(AConteudo, APublicadorEsperado, AAlvo, AModalidade);

    // The expiry instant itself already counts as expired.
    if (AAgoraUtc >= manifesto.VenceEmUtc)
        RecusarManifesto(u"O manifesto de atualização está vencido."_s);

    // A suspended manifest withdraws a release; it is read (and then offered to nobody) whatever its version.
    if (manifesto.Situacao != TAtualizacaoManifestoSituacao::smSuspenso) {
        if (CompararVersoes(manifesto.VersaoPublica, AAlvo.VersaoPublica) < 0)
            RecusarManifesto(u"O manifesto tenta reduzir a versão instalada."_s);
        // Build is compared independently of the version: with 1.9.0 build 7 installed, 2.0.0
        // build 5 is refused. An equal version and build pass.
        if (manifesto.Build < AAlvo.Build)
            RecusarManifesto(u"O manifesto tenta reduzir o build instalado."_s);
    }

    TAtualizacaoManifestoAceito novo;
    novo.Sequencia = manifesto.Sequencia;
    // The hash covers the bytes as received, not the parsed fields, so one extra space under the
    // same sequence counts as different content.
    novo.Sha256 =
        QString::fromLatin1(QCryptographicHash::hash(AConteudo, QCryptographicHash::Sha256).toHex());
    AvancarManifestoAceito(AAlvo.Produto, AAlvo.Canal, novo, [&](const TAtualizacaoManifestoAceito &gravado) {
        if (gravado.EstaVazio())
            return;
        // With sequence 12 recorded, 11 is refused, 12 passes only with the same hash, and 13
        // passes. An empty record has nothing to compare, so the first manifest passes with
        // whatever sequence it carries.
        if (novo.Sequencia < gravado.Sequencia)
            RecusarManifesto(u"O manifesto é anterior ao último já aceito."_s);
        if (novo.Sequencia == gravado.Sequencia && novo.Sha256 != gravado.Sha256)
            RecusarManifesto(u"A mesma sequência do manifesto apareceu com outro conteúdo."_s);
    });
    // Assigned last, so a refusal leaves the caller's manifest untouched.
    AManifesto = manifesto;
}
