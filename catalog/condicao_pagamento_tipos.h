#pragma once

#include "framework/domain/numero_decimal.h"

#include <QList>
#include <QString>

// The decimals of a payment term: percentages with 4 places, the minimum sale value as money.
constexpr int CasasPercentualCondicao = 4;
constexpr int CasasValorMinimoCondicao = 2;
// The range that serves the rest of the month.
constexpr int DiaLimiteFaixaFinal = 31;

// One instalment of a range.
struct TCondicaoPagamentoParcela
{
    int Numero = 0;            // within its range, from 1
    int DiasVencimento = 0;    // from the sale to the due date; 0: due on the day of the sale
    TNumeroDecimal Percentual; // share of the total
    int DiaFixoVencimento = 0; // a fixed day of the month replacing the computed one; 0: none
};

// The instalments of the sales made up to a day of the month.
struct TCondicaoPagamentoFaixa
{
    int DiaLimite = 0;
    QList<TCondicaoPagamentoParcela> Parcelas;
};

// A discount for paying before the due date.
struct TCondicaoPagamentoDescontoAntecipacao
{
    int Sequencia = 0;
    int DiasAntecipacao = 0;
    TNumeroDecimal PercentualDesconto;
};

// A payment term as read.
struct TCondicaoPagamento
{
    int Id = 0;
    QString UUID;
    QString Descricao;
    TNumeroDecimal ValorMinimoVenda;
    int DiasTolerancia = 0;
    bool Ativo = false;
    qint64 Versao = 0;
    QList<int> FormasAceitas; // payment-method ids; none means every method
    QList<TCondicaoPagamentoDescontoAntecipacao> Antecipacoes;
    QList<TCondicaoPagamentoFaixa> Faixas;
};

// A payment term as written.
struct TCondicaoPagamentoGravacao
{
    QString Descricao;
    TNumeroDecimal ValorMinimoVenda;
    int DiasTolerancia = 0;
    bool Ativo = false;
    qint64 Versao = 0;
    QList<int> FormasAceitas;
    QList<TCondicaoPagamentoDescontoAntecipacao> Antecipacoes;
    QList<TCondicaoPagamentoFaixa> Faixas;
};
