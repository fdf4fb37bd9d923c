#pragma once

#include "framework/domain/numero_decimal.h"
#include "sales/venda_tipos.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// A sales order as the server keeps it: a draft ("R") is released ("A"), served by the sales made from it and
// finished ("F", what was not served closed with a reason) or reversed ("E"). Plain values, copied whole.
// Dates are invalid when not set; instants are UTC and invalid when the server sent none.

inline const QString CSituacaoPedidoRascunho = QStringLiteral("R");
inline const QString CSituacaoPedidoAberto = QStringLiteral("A");
inline const QString CSituacaoPedidoFinalizado = QStringLiteral("F");
inline const QString CSituacaoPedidoEstornado = QStringLiteral("E");

// Andamento of an open order; any other value is an open order without progress.
inline const QString CAndamentoPedidoParcial = QStringLiteral("P");
inline const QString CAndamentoPedidoAtendido = QStringLiteral("I");

// Who pays the freight; empty is the company's default.
inline const QString CFretePorContaEmpresa = QStringLiteral("E");
inline const QString CFretePorContaCliente = QStringLiteral("C");
inline const QString CFreteSemFrete = QStringLiteral("S");

// The answer to the release's stock question: release the order with the stock it lacks.
inline const QString CFaltaEstoqueLiberarAssim = QStringLiteral("D");

// A line as read.
struct TVendaPedidoItem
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
    TNumeroDecimal QuantidadeReservadaBase; // 6
    // The product's base unit ("UN"), for a base quantity the presentation does not hold whole; empty when
    // the server does not send it.
    QString SiglaUnidadeBase;
    bool Bonificacao = false; // a line given at no charge
    int IdMotivoBonificacaoVenda = 0;
    QString DescricaoMotivoBonificacao;
    int IdUsuarioAutorizacaoBonificacao = 0;
    QString NomeUsuarioAutorizacaoBonificacao;
    TNumeroDecimal SaldoBase;               // 6, still not served
    TNumeroDecimal QuantidadeEncerradaBase; // 6, closed when the order was finished
    QString DescricaoMotivoEncerramento;
};

// An order as read. IdEmpresa and IdUnidade are not in the answer and stay 0.
struct TVendaPedido
{
    qint64 Id = 0;
    QString UUID;
    int IdEmpresa = 0;
    int IdUnidade = 0;
    qint64 Numero = 0;
    QString Situacao;
    QString Andamento;
    int IdCanalVenda = 0;
    QString DescricaoCanalVenda;
    int IdPessoa = 0;
    QString NomePessoa;
    int IdVendedor = 0;
    QString NomeVendedor;
    int IdTabelaPreco = 0;
    QString DescricaoTabelaPreco;
    int IdCondicaoPagamento = 0;
    QString DescricaoCondicaoPagamento;
    QDate DataPedidaCliente;
    QString NumeroPedidoCliente;
    QString FretePorConta;
    QString Observacao;
    TNumeroDecimal TotalPedido; // 2
    bool DescontoAcimaDoLimite = false;
    int IdUsuarioAutorizacaoDesconto = 0;
    QString NomeUsuarioAutorizacaoDesconto;
    int IdUsuarioCriacao = 0;
    QString NomeUsuarioCriacao;
    int IdUsuarioLiberacao = 0;
    QString NomeUsuarioLiberacao;
    QDateTime CriadoEmUtc;
    QDateTime AlteradoEmUtc;
    QDateTime LiberadoEmUtc;
    QDateTime FinalizadoEmUtc;
    QDateTime EstornadoEmUtc;
    QString DescricaoMotivoEstorno;
    qint64 Versao = 0;
    QList<TVendaPedidoItem> Itens;
};

// A line as written. The bonus reason travels only on a bonus line.
struct TVendaPedidoGravacaoItem
{
    int IdProdutoApresentacao = 0;
    QString Complemento;
    TNumeroDecimal QuantidadeApresentacao; // written with 6 decimals
    TNumeroDecimal PrecoVendido;           // written with 4 decimals
    QString Observacao;
    bool Bonificacao = false;
    int IdMotivoBonificacaoVenda = 0;
};

// An order as written; Versao 0 for a new one. The order has no discount of its own: its discounts are the
// lines' sold prices.
struct TVendaPedidoGravacao
{
    int IdCanalVenda = 0;
    int IdPessoa = 0;
    int IdVendedor = 0;
    int IdTabelaPreco = 0;
    int IdCondicaoPagamento = 0;
    QDate DataPedidaCliente;
    QString NumeroPedidoCliente;
    QString FretePorConta;
    QString Observacao;
    QList<TVendaPedidoGravacaoItem> Itens;
    qint64 Versao = 0;
};

// One row of the list of orders.
struct TVendaPedidoItemListagem
{
    qint64 Id = 0;
    qint64 Numero = 0;
    QString Situacao;
    QString Andamento;
    QString NomeCliente;
    QString NomeVendedor;
    QString NumeroPedidoCliente;
    QDate DataPedidaCliente;
    TNumeroDecimal TotalPedido; // 2
    int QuantidadeItens = 0;
    QString NomeUsuarioCriacao;
    QDateTime CriadoEmUtc;
    QDateTime LiberadoEmUtc;
    qint64 Versao = 0;
};

struct TVendaPedidoPagina
{
    QList<TVendaPedidoItemListagem> Pedidos;
    bool TemProximaPagina = false;
};

// Situacao empty lists every order; ids 0 and invalid dates are not set.
struct TVendaPedidoFiltro
{
    QString Pesquisa;
    QString Situacao;
    int IdPessoa = 0;
    int IdVendedor = 0;
    QString NumeroPedidoCliente;
    QDate DataInicial;
    QDate DataFinal;
};

// How one unserved line is closed when the order is finished.
struct TVendaPedidoEncerramentoItem
{
    qint64 IdVendaPedidoItem = 0;
    int IdMotivoEncerramentoPedidoVenda = 0;
};

// One line of an order in the book; every quantity in base units, 6 decimals.
struct TVendaPedidoItemCarteira
{
    int Sequencia = 0;
    int IdProduto = 0;
    QString CodigoInterno;
    QString DescricaoProduto;
    QString SiglaUnidadeBase;
    int CasasDecimaisQuantidade = 0;
    bool Bonificacao = false;
    TNumeroDecimal QuantidadePedidaBase;
    TNumeroDecimal QuantidadeAtendidaBase;
    TNumeroDecimal SaldoBase;
    TNumeroDecimal QuantidadeReservadaBase;
    TNumeroDecimal QuantidadePendenteBase;
    TNumeroDecimal DisponivelBase;
};

// One open order of the book: released and still waiting for goods.
struct TVendaPedidoNaCarteira
{
    qint64 Id = 0;
    qint64 Numero = 0;
    QString NomeCliente;
    QString NomeVendedor;
    QString NumeroPedidoCliente;
    QDate DataPedidaCliente;
    QString Observacao;
    QDateTime LiberadoEmUtc;
    int DiasEmAberto = 0;
    int ItensComSaldo = 0;
    int ItensSemReserva = 0;
    QList<TVendaPedidoItemCarteira> Itens;
};

struct TVendaPedidoFiltroCarteira
{
    QString Pesquisa;
    bool SomentePendentes = false;
};

struct TVendaPedidoPaginaCarteira
{
    QList<TVendaPedidoNaCarteira> Pedidos;
    bool TemProximaPagina = false;
};
