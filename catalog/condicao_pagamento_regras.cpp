/*
 * Pure functions over the ranges, instalments and discounts of a payment term, with no state of
 * their own. One group checks and completes percentages using exact decimal sums, another keeps
 * the day-31 range present and the lists ordered and numbered, and the last converts between typed
 * text and numbers. The list functions change the caller's list in place, so positions held by the
 * caller may point to another item after a sort.
 */
#include "catalog/condicao_pagamento_regras.h"

#include "catalog/percentual.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/leitura_numero.h"

#include <algorithm>

TNumeroDecimal SomaPercentuais(const TCondicaoPagamentoFaixa &AFaixa)
{
    TNumeroDecimal soma;
    for (const TCondicaoPagamentoParcela &parcela : AFaixa.Parcelas)
        soma = soma + parcela.Percentual;
    return soma;
}

bool FaixasSomamCemPorCento(const QList<TCondicaoPagamentoFaixa> &AFaixas)
{
    // all_of is true for an empty list, hence the separate check. The comparison is exact: three
    // instalments of 33,3333 give 99,9999 and fail, while 33,3333 + 33,3333 + 33,3334 passes.
    return !AFaixas.isEmpty() &&
           std::all_of(AFaixas.begin(), AFaixas.end(), [](const TCondicaoPagamentoFaixa &AFaixa) {
               return !AFaixa.Parcelas.isEmpty() && SomaPercentuais(AFaixa) == Cem();
           });
}

TNumeroDecimal PercentualRestante(const TCondicaoPagamentoFaixa &AFaixa)
{
    const TNumeroDecimal restante = Cem() - SomaPercentuais(AFaixa);
    // Instalments of 60 and 50 would leave -10, which is returned as zero.
    return restante.EhNegativo() ? TNumeroDecimal::Zero() : restante;
}

bool EhFaixaFinal(const TCondicaoPagamentoFaixa &AFaixa)
{
    return AFaixa.DiaLimite == DiaLimiteFaixaFinal;
}

void GarantirFaixaFinalOrdenada(QList<TCondicaoPagamentoFaixa> &AFaixas)
{
    // Added before sorting so that it takes its place by day: ranges 20 and 10 become 10, 20, 31.
    if (std::none_of(AFaixas.begin(), AFaixas.end(), EhFaixaFinal))
        AFaixas.append(TCondicaoPagamentoFaixa{DiaLimiteFaixaFinal, {}});
    std::stable_sort(AFaixas.begin(), AFaixas.end(),
                     [](const TCondicaoPagamentoFaixa &A, const TCondicaoPagamentoFaixa &B) {
                         return A.DiaLimite < B.DiaLimite;
                     });
}

TCondicaoPagamentoFaixa FaixaFinalMantida(const QList<TCondicaoPagamentoFaixa> &AFaixas)
{
    for (auto faixa = AFaixas.crbegin(); faixa != AFaixas.crend(); ++faixa)
        if (EhFaixaFinal(*faixa))
            return *faixa;
    return AFaixas.isEmpty() ? TCondicaoPagamentoFaixa{DiaLimiteFaixaFinal, {}} : AFaixas.last();
}

void RenumerarParcelas(QList<TCondicaoPagamentoParcela> &AParcelas)
{
    // Numbers follow list position, so removing the second of three turns 1, 3 into 1, 2.
    for (int i = 0; i < AParcelas.size(); ++i)
        AParcelas[i].Numero = i + 1;
}

void RenumerarAntecipacoes(QList<TCondicaoPagamentoDescontoAntecipacao> &AAntecipacoes)
{
    for (int i = 0; i < AAntecipacoes.size(); ++i)
        AAntecipacoes[i].Sequencia = i + 1;
}

int LerInteiroDigitado(const QString &ATexto, int AInvalido)
{
    int valor = 0;
    return TentarLerInteiroDecimal(Trim(ATexto), valor) ? valor : AInvalido;
}

TNumeroDecimal LerPercentualDigitado(const QString &ATexto, const TFormatSettings &AFormato)
{
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = CasasPercentualCondicao;
    std::optional<TNumeroDecimal> valor;
    // The result flag is not needed: an optional left empty becomes zero below, so callers cannot
    // tell unreadable text from a typed zero.
    TentarLerNumeroDigitado(ATexto, AFormato, opcoes, valor);
    return valor.value_or(TNumeroDecimal::Zero());
}

QString TextoPercentualCampo(const TNumeroDecimal &AValor, const TFormatSettings &AFormato)
{
    return AValor > TNumeroDecimal::Zero() ? AValor.ParaTextoFormatado(AFormato) : QString();
}
