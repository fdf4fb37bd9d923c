#pragma once

#include "framework/domain/numero_decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// A sale reversal as the server keeps it: created pending ("P") for one finished sale with a reason, changed
// or deleted while pending, and finished ("F"), when the server restocks the goods, cancels the receivables
// and marks the sale reversed. Plain values, copied whole. Dates are invalid when not set; instants are UTC
// and invalid when the server sent none.

inline const QString CSituacaoEstornoPendente = QStringLiteral("P");
inline const QString CSituacaoEstornoFinalizado = QStringLiteral("F");

// A sale as offered for reversal. Whether it may be reversed is the server's call: Impedimento says why not,
// empty when it may.
struct TVendaEstornoVenda
{
    qint64 IdVenda = 0;
    qint64 NumeroVenda = 0;
    QString SituacaoVenda;
    QString NomeCliente;       // empty for a consumer without register
    TNumeroDecimal TotalVenda; // 2 decimals
    QDateTime FinalizadoEmUtc;
    int QuantidadeItens = 0;
    TNumeroDecimal ValorLiquidado; // 2
    int QuantidadeRetiradas = 0;
    qint64 IdVendaEstorno = 0; // a reversal that already refers to the sale
    qint64 NumeroEstorno = 0;
    QString Impedimento;
};

// A reversal as read.
struct TVendaEstorno
{
    qint64 Id = 0;
    QString UUID;
    qint64 Numero = 0;
    QString Situacao;
    TVendaEstornoVenda Venda;
    int IdMotivo = 0;
    QString DescricaoMotivo;
    QString TextoComplementar;
    int IdUsuarioCriacao = 0;
    QString NomeUsuarioCriacao;
    int IdUsuarioFinalizacao = 0;
    QString NomeUsuarioFinalizacao;
    QDateTime CriadoEmUtc;
    QDateTime AlteradoEmUtc;
    QDateTime FinalizadoEmUtc;
    qint64 Versao = 0;
};

// One row of the list.
struct TVendaEstornoItemListagem
{
    qint64 Id = 0;
    qint64 Numero = 0;
    QString Situacao;
    qint64 IdVenda = 0;
    qint64 NumeroVenda = 0;
    QString NomeCliente;
    TNumeroDecimal TotalVenda; // 2
    QString DescricaoMotivo;
    QString NomeUsuarioCriacao;
    QDateTime CriadoEmUtc;
    QDateTime FinalizadoEmUtc;
    qint64 Versao = 0;
};

struct TVendaEstornoOpcaoMotivo
{
    int Id = 0;
    QString Descricao;
};

struct TVendaEstornoPagina
{
    QList<TVendaEstornoItemListagem> Estornos;
    bool TemProximaPagina = false;
};

struct TVendaEstornoPaginaVendas
{
    QList<TVendaEstornoVenda> Vendas;
    bool TemProximaPagina = false;
};

// Situacao empty lists every reversal; IdMotivo 0 any reason; invalid dates are no filter.
struct TVendaEstornoFiltro
{
    QString Pesquisa;
    QString Situacao;
    int IdMotivo = 0;
    QDate DataInicial;
    QDate DataFinal;
};

// A reversal as written; Versao 0 for a new one.
struct TVendaEstornoGravacao
{
    qint64 IdVenda = 0;
    int IdMotivo = 0;
    QString TextoComplementar;
    qint64 Versao = 0;
};
