/*
 * Compares an accepted manifest with what is installed: one routine answers whether it offers
 * something newer, the other raises when the installed updater or the API contract cannot take it.
 */
#include "update-client/disponibilidade.h"

#include "framework/base/excecoes.h"
#include "update-client/manifesto_aceitacao.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Versions of exactly three parts, ordered by part length first and then by characters.
int CompararVersoesTresPartes(const QString &A, const QString &B)
{
    // Empty parts count, because split keeps them: "1.2" has two parts and raises, while "1..2"
    // has three and goes on to the comparison.
    if (A.split(u'.').size() != 3 || B.split(u'.').size() != 3)
        throw EArgumentException(u"A versão do atualizador é inválida."_s);
    return CompararVersoes(A, B);
}

} // namespace

bool AtualizacaoDisponivel(const TAtualizacaoManifesto &AManifesto, const TAtualizacaoAlvo &AAlvo)
{
    if (AManifesto.Situacao != TAtualizacaoManifestoSituacao::smAtivo)
        return false;
    const int comparacao = CompararVersoesTresPartes(AManifesto.VersaoPublica, AAlvo.VersaoPublica);
    // The build decides only between identical version texts: 2.5.1 build 341 is offered over
    // 2.5.1 build 340, but 2.5.0 build 900 is not.
    return comparacao > 0 ||
           (AManifesto.VersaoPublica == AAlvo.VersaoPublica && AManifesto.Build > AAlvo.Build);
}

void ValidarCompatibilidade(const TAtualizacaoManifesto &AManifesto, const QString &AVersaoAtualizador,
                            int ABuildAtualizador, const QString &AContratoAPI)
{
    if (CompararVersoesTresPartes(AManifesto.AtualizadorMinimo.VersaoPublica, AVersaoAtualizador) > 0 ||
        ABuildAtualizador < AManifesto.AtualizadorMinimo.Build)
        throw EInvalidOpException(
            u"Esta atualização exige um atualizador mais recente. Use o instalador oficial."_s);
    // The contract must equal an entry of the list exactly, case included.
    if (!AManifesto.ContratosAPI.contains(AContratoAPI))
        throw EInvalidOpException(
            u"Esta atualização não é compatível com o contrato da API usado pelo aplicativo."_s);
}
