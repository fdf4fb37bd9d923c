#pragma once

#include "framework/domain/numero_decimal.h"
#include "framework/domain/rastreabilidade_tipos.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// A sale as the server keeps it, what the client writes of it, and its finishing: a pending ("P") sale is
// edited, deleted or finished; a finished one ("F") is immutable until a reversal makes it "E". Plain values,
// copied whole. Ids of documents and document lines are 64-bit, ids of registers 32-bit. Dates are invalid
// when not set; instants are UTC and invalid when the server sent none.

inline const QString CSituacaoVendaPendente = QStringLiteral("P");
inline const QString CSituacaoVendaFinalizada = QStringLiteral("F");
inline const QString CSituacaoVendaEstornada = QStringLiteral("E");

// Consumer data of a sale without a registered client, or in addition to one.
struct TVendaConsumidor
{
    QString Nome;
    QString CPFouCNPJ;
    QString DocumentoEstrangeiro;
    QString Telefone;
    QString Email;
};

// A line as written. A bonus line carries its reason as held, 0 included.
struct TVendaGravacaoItem
{
    int IdProdutoApresentacao = 0;
    int IdLocalEstoque = 0; // 0: the server's choice
    QString Complemento;
    TNumeroDecimal QuantidadeApresentacao; // 6 decimals
    TNumeroDecimal PrecoVendido;           // 4
    QString Observacao;
    bool Bonificacao = false;
    int IdMotivoBonificacaoVenda = 0;
    qint64 IdVendaPedidoItem = 0; // 0: not from an order line
};

// A sale as written; Versao 0 for a new one. IdVendaPedido is never sent: only generating the sale from an
// order ties the two.
struct TVendaGravacao
{
    int IdCanalVenda = 0;
    QString IdExterno;
    int IdPessoa = 0;
    int IdVendedor = 0;
    int IdTabelaPreco = 0;
    int IdCondicaoPagamento = 0;
    QString Observacao;
    QString DescontoForma;             // "P" percentage typed, "V" value typed
    TNumeroDecimal DescontoPercentual; // 4
    TNumeroDecimal DescontoValor;      // 2
    TVendaConsumidor Consumidor;
    QList<TVendaGravacaoItem> Itens;
    qint64 Versao = 0;
    qint64 IdVendaPedido = 0;
};

// A line as read.
struct TVendaItem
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
    bool ControlaEstoque = false;
    int IdLocalEstoque = 0;
    QString CodigoLocalEstoque;
    QString DescricaoLocalEstoque;
    QString Complemento;
    TNumeroDecimal FatorConversao;         // 6
    TNumeroDecimal QuantidadeApresentacao; // 6
    TNumeroDecimal QuantidadeBase;         // 6
    TNumeroDecimal PrecoTabela;            // 4
    TNumeroDecimal PrecoVendido;           // 4
    TNumeroDecimal TotalItem;              // 2
    TNumeroDecimal DescontoMaximo;         // 4, percent
    QString Observacao;
    TNumeroDecimal QuantidadeRetiradaBase; // 6
    // The product's base unit ("UN"), for a base quantity the presentation does not hold whole; empty when
    // the server does not send it.
    QString SiglaUnidadeBase;
    bool Bonificacao = false;
    int IdMotivoBonificacaoVenda = 0;
    QString DescricaoMotivoBonificacao;
    int IdUsuarioAutorizacaoBonificacao = 0;
    QString NomeUsuarioAutorizacaoBonificacao;
    qint64 IdVendaPedidoItem = 0;
};

// An instalment. ValorLiquidado is what has been paid of it (read only).
struct TVendaParcela
{
    int Numero = 0;
    QDate Vencimento;
    TNumeroDecimal Valor;          // 2
    TNumeroDecimal ValorLiquidado; // 2
};

// A quote attached to the sale.
struct TVendaOrigemOrcamento
{
    qint64 IdVendaOrcamento = 0;
    qint64 NumeroOrcamento = 0;
    QDateTime VinculadoEmUtc;
};

// A sale as read.
struct TVenda
{
    qint64 Id = 0;
    QString UUID;
    int IdEmpresa = 0;
    int IdUnidade = 0;
    qint64 Numero = 0;
    QString Situacao;
    int IdCanalVenda = 0;
    QString DescricaoCanalVenda;
    QString IdExterno;
    qint64 IdVendaPedido = 0; // 0: not made from an order
    qint64 NumeroPedido = 0;
    QString IdentificacaoTerminal;
    int IdPessoa = 0; // 0: no client
    QString NomePessoa;
    bool PessoaPossuiPapelCliente = false;
    int IdVendedor = 0;
    QString NomeVendedor;
    int IdTabelaPreco = 0;
    QString DescricaoTabelaPreco;
    int IdCondicaoPagamento = 0;
    QString DescricaoCondicaoPagamento;
    QString Observacao;
    TNumeroDecimal SubtotalProdutos;   // 2
    QString DescontoForma;             // "P" or "V"
    TNumeroDecimal DescontoPercentual; // 4
    TNumeroDecimal DescontoValor;      // 2
    TNumeroDecimal TotalVenda;         // 2
    bool DescontoAcimaDoLimite = false;
    int IdUsuarioAutorizacaoDesconto = 0;
    QString NomeUsuarioAutorizacaoDesconto;
    int IdUsuarioCriacao = 0;
    QString NomeUsuarioCriacao;
    int IdUsuarioFinalizacao = 0;
    QString NomeUsuarioFinalizacao;
    QDateTime FinalizadoEmUtc;
    bool ParcelasAjustadas = false;
    QString NomeUsuarioAjusteParcelas;
    bool UsaEtapaRetirada = false;
    qint64 IdVendaEstorno = 0;
    qint64 NumeroEstorno = 0;
    QDateTime CriadoEmUtc;
    QDateTime AlteradoEmUtc;
    qint64 Versao = 0;
    TVendaConsumidor Consumidor;
    QList<TVendaItem> Itens;
    QList<TVendaParcela> Parcelas;
    QList<TVendaOrigemOrcamento> Orcamentos;
};

// One row of the list of sales.
struct TVendaItemListagem
{
    qint64 Id = 0;
    qint64 Numero = 0;
    QString Situacao;
    int IdPessoa = 0;
    QString NomeCliente;
    QString NomeVendedor;
    QString DescricaoCanalVenda;
    TNumeroDecimal TotalVenda; // 2
    int QuantidadeItens = 0;
    QDateTime CriadoEmUtc;
    qint64 Versao = 0;
};

struct TVendaPagina
{
    QList<TVendaItemListagem> Vendas;
    bool TemProximaPagina = false;
};

// The finishing: what may leave for each traced line, what the server suggests, and what the user chose.

// A lot that may leave, with its balance in the base unit.
struct TVendaLoteDisponivel
{
    qint64 IdProdutoLote = 0;
    QString Codigo;
    QDate ValidoAte;
    TNumeroDecimal SaldoBase; // 6
};

// A serial number that may leave, with its lot when the product has lots.
struct TVendaSerieDisponivel
{
    qint64 IdProdutoNumeroSerie = 0;
    QString Numero;
    qint64 IdProdutoLote = 0;
    QString CodigoLote;
    QDate LoteValidoAte;
};

// A lot chosen, or suggested by the server: the kit's lot share (Id, Codigo and QuantidadeBase; a sale
// carries no lot dates) and where the suggestion came from. The origin is never sent back.
struct TVendaLoteSaida
{
    TRastreabilidadeLote Lote;
    QString OrigemIdentificacao;
};

// A serial number chosen: the kit's record (Id, Numero, IdLote, CodigoLote); only the id and the number go
// to the server.
using TVendaSerieSaida = TRastreabilidadeSerie;

// What leaves for one line.
struct TVendaSaidaItem
{
    int Sequencia = 0;
    QList<TVendaLoteSaida> Lotes;
    QList<TVendaSerieSaida> Series;
};

// A traced line to be filled at finishing.
struct TVendaRastreabilidadeItem
{
    int Sequencia = 0;
    QString DescricaoProduto;
    QString DescricaoApresentacao;
    TNumeroDecimal QuantidadeBase; // 6
    int CasasDecimaisQuantidade = 0;
    bool ControlaLote = false;
    bool ControlaNumeroSerie = false;
    QList<TVendaLoteDisponivel> LotesDisponiveis;
    QList<TVendaSerieDisponivel> SeriesDisponiveis;
    QList<TVendaLoteSaida> LotesSugeridos;
};

// The server's preparation of the finishing: the instalments its payment condition proposes and the traced
// lines.
struct TVendaPreparacaoFinalizacao
{
    int IdCondicaoPagamento = 0;
    QString DescricaoCondicaoPagamento;
    int DiasTolerancia = 0;
    bool PodeAlterarParcelas = false;
    TNumeroDecimal TotalVenda; // 2
    QList<TVendaParcela> Parcelas;
    QList<TVendaRastreabilidadeItem> Itens;
};

// What the finishing sends. ConfirmaMercadoriaReservada answers the server's reserved-goods warning.
struct TVendaFinalizacao
{
    qint64 Versao = 0;
    bool ConfirmaMercadoriaReservada = false;
    QList<TVendaParcela> Parcelas;
    QList<TVendaSaidaItem> Itens;
};
