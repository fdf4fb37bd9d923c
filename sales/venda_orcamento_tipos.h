#pragma once

#include "framework/domain/numero_decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// A sales quote as the server keeps it: an unissued ("R"), issued ("A") or won ("G") priced proposal to a
// client, with its lines. Plain values, copied whole. Dates are invalid when not set; instants are UTC and
// invalid when the server sent none.

inline const QString CSituacaoOrcamentoRascunho = QStringLiteral("R");
inline const QString CSituacaoOrcamentoAberto = QStringLiteral("A");
inline const QString CSituacaoOrcamentoGanho = QStringLiteral("G");

// Consumer data of a quote for a client without register.
struct TVendaOrcamentoConsumidor
{
    QString Nome;
    QString Telefone;
    QString Email;
};

// A line as read.
struct TVendaOrcamentoItem
{
    qint64 Id = 0;
    int Sequencia = 0;
    int IdProduto = 0;
    QString CodigoInterno;
    QString DescricaoProduto;
    int IdProdutoApresentacao = 0;
    QString DescricaoApresentacao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    QString Complemento;
    TNumeroDecimal FatorConversao;         // 6 decimals
    TNumeroDecimal QuantidadeApresentacao; // 6
    TNumeroDecimal QuantidadeBase;         // 6
    TNumeroDecimal PrecoTabela;            // 4
    TNumeroDecimal PrecoVendido;           // 4
    TNumeroDecimal TotalItem;              // 2
    TNumeroDecimal DescontoMaximo;         // 4, percent
    QString Observacao;
};

// A sale made from the quote. Situacao "P" pending, "F" finished, "E" reversed.
struct TVendaOrcamentoVendaGerada
{
    qint64 IdVenda = 0;
    qint64 NumeroVenda = 0;
    QString SituacaoVenda;
    QDateTime VinculadoEmUtc;
};

// A quote as read.
struct TVendaOrcamento
{
    qint64 Id = 0;
    QString UUID;
    qint64 Numero = 0;
    QString Situacao;
    int IdCanalVenda = 0;
    QString DescricaoCanalVenda;
    int IdPessoa = 0; // 0: no client
    QString NomePessoa;
    int IdVendedor = 0;
    QString NomeVendedor;
    int IdTabelaPreco = 0;
    QString DescricaoTabelaPreco;
    int IdCondicaoPagamento = 0;
    QString DescricaoCondicaoPagamento;
    QDate DataValidade;
    QString Observacao;
    TNumeroDecimal SubtotalProdutos;   // 2
    QString DescontoForma;             // "P" percentage typed, "V" value typed
    TNumeroDecimal DescontoPercentual; // 4
    TNumeroDecimal DescontoValor;      // 2
    TNumeroDecimal TotalOrcamento;     // 2
    bool DescontoAcimaDoLimite = false;
    int IdUsuarioAutorizacaoDesconto = 0;
    QString NomeUsuarioAutorizacaoDesconto;
    int IdUsuarioCriacao = 0;
    QString NomeUsuarioCriacao;
    int IdUsuarioEmissao = 0;
    QString NomeUsuarioEmissao;
    QDateTime CriadoEmUtc;
    QDateTime AlteradoEmUtc;
    QDateTime EmitidoEmUtc;
    QDateTime GanhoEmUtc;
    qint64 Versao = 0;
    TVendaOrcamentoConsumidor Consumidor;
    QList<TVendaOrcamentoItem> Itens;
    QList<TVendaOrcamentoVendaGerada> Vendas;
};

// One row of the list of quotes.
struct TVendaOrcamentoItemListagem
{
    qint64 Id = 0;
    qint64 Numero = 0;
    QString Situacao;
    QString NomeCliente;
    QString NomeVendedor;
    QDate DataValidade;
    TNumeroDecimal TotalOrcamento; // 2
    int QuantidadeItens = 0;
    QString NomeUsuarioCriacao;
    QDateTime CriadoEmUtc;
    QDateTime EmitidoEmUtc;
    qint64 Versao = 0;
};

struct TVendaOrcamentoPagina
{
    QList<TVendaOrcamentoItemListagem> Orcamentos;
    bool TemProximaPagina = false;
};

// Situacao empty lists every quote; dates invalid are not set.
struct TVendaOrcamentoFiltro
{
    QString Pesquisa;
    QString Situacao;
    bool SomenteVigentes = false;
    QDate DataInicial;
    QDate DataFinal;
};

// A line as written.
struct TVendaOrcamentoGravacaoItem
{
    int IdProdutoApresentacao = 0;
    QString Complemento;
    TNumeroDecimal QuantidadeApresentacao;
    TNumeroDecimal PrecoVendido;
    QString Observacao;
};

// A quote as written; Versao 0 for a new one.
struct TVendaOrcamentoGravacao
{
    int IdCanalVenda = 0;
    int IdPessoa = 0;
    int IdVendedor = 0;
    int IdTabelaPreco = 0;
    int IdCondicaoPagamento = 0;
    QDate DataValidade;
    QString Observacao;
    QString DescontoForma;
    TNumeroDecimal DescontoPercentual;
    TNumeroDecimal DescontoValor;
    TVendaOrcamentoConsumidor Consumidor;
    QList<TVendaOrcamentoGravacaoItem> Itens;
    qint64 Versao = 0;
};
