#pragma once

#include "framework/domain/numero_decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// A pick-up records what the client took away of a finished sale whose goods stay reserved until then:
// pending
// ("P") it may still change or go, finished ("F") it is final and the sale can no longer be reversed. Plain
// values, copied whole. Instants are UTC and invalid when the server sent none; quantities and factors carry
// 6 decimals, money 2.

inline const QString CSituacaoRetiradaPendente = QStringLiteral("P");
inline const QString CSituacaoRetiradaFinalizada = QStringLiteral("F");

// A line of a pick-up as read.
struct TVendaRetiradaItem
{
    qint64 IdVendaItem = 0;
    int Sequencia = 0;
    QString DescricaoProduto;
    QString DescricaoApresentacao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    TNumeroDecimal QuantidadeApresentacao;
    TNumeroDecimal QuantidadeBase;
};

// A line of the sale being delivered, in base units except the quantity sold as typed.
struct TVendaRetiradaItemVenda
{
    qint64 IdVendaItem = 0;
    int Sequencia = 0;
    QString DescricaoProduto;
    QString DescricaoApresentacao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    TNumeroDecimal FatorConversao; // base units per presentation unit
    TNumeroDecimal QuantidadeVendidaApresentacao;
    TNumeroDecimal QuantidadeVendidaBase;
    TNumeroDecimal QuantidadeEntregueBase; // by finished pick-ups
    TNumeroDecimal QuantidadeSeparadaBase; // held by pending pick-ups, as the server counts them
    // The product's base unit ("UN"), for what is left under one step of the presentation. A server that
    // does not send it leaves it empty, and the page names the base unit in words.
    QString SiglaUnidadeBase;
};

// A sale as offered for a pick-up.
struct TVendaRetiradaVenda
{
    qint64 IdVenda = 0;
    qint64 NumeroVenda = 0;
    QString SituacaoVenda;
    bool UsaEtapaRetirada = false;
    QString NomeCliente; // empty for a consumer nobody identified
    QDateTime FinalizadoEmUtc;
    TNumeroDecimal TotalVenda;
    int QuantidadeItensAEntregar = 0;
    QList<TVendaRetiradaItemVenda> Itens;
    QString Impedimento; // why it cannot be picked up now; empty when it can
};

struct TVendaRetirada
{
    qint64 Id = 0;
    QString UUID;
    int IdEmpresa = 0;
    int IdUnidade = 0;
    qint64 Numero = 0;
    QString Situacao;
    TVendaRetiradaVenda Venda;
    QString Observacao;
    QList<TVendaRetiradaItem> Itens;
    int IdUsuarioCriacao = 0;
    QString NomeUsuarioCriacao;
    int IdUsuarioFinalizacao = 0;
    QString NomeUsuarioFinalizacao;
    QDateTime CriadoEmUtc;
    QDateTime AlteradoEmUtc;
    QDateTime FinalizadoEmUtc;
    qint64 Versao = 0;
};

struct TVendaRetiradaGravacaoItem
{
    qint64 IdVendaItem = 0;
    TNumeroDecimal QuantidadeApresentacao;
};

// A pick-up as written; Versao 0 for a new one.
struct TVendaRetiradaGravacao
{
    qint64 IdVenda = 0;
    QString Observacao;
    qint64 Versao = 0;
    QList<TVendaRetiradaGravacaoItem> Itens;
};

struct TVendaRetiradaItemListagem
{
    qint64 Id = 0;
    qint64 Numero = 0;
    QString Situacao;
    qint64 IdVenda = 0;
    qint64 NumeroVenda = 0;
    QString NomeCliente;
    int QuantidadeItens = 0;
    QString NomeUsuarioCriacao;
    QDateTime CriadoEmUtc;
    QDateTime FinalizadoEmUtc;
    qint64 Versao = 0;
};

struct TVendaRetiradaPagina
{
    QList<TVendaRetiradaItemListagem> Retiradas;
    bool TemProximaPagina = false;
};

// Situacao empty lists every pick-up; a date not valid leaves that end open.
struct TVendaRetiradaFiltro
{
    QString Pesquisa;
    QString Situacao;
    QDate DataInicial;
    QDate DataFinal;
};

struct TVendaRetiradaPaginaVendas
{
    QList<TVendaRetiradaVenda> Vendas;
    bool TemProximaPagina = false;
    bool EmpresaUsaEtapaRetirada = false; // the company goes through pick-ups at all
};
