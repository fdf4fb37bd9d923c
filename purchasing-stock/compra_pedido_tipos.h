#pragma once

#include "framework/domain/numero_decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// A purchase order as the server keeps it: what the company negotiated with one supplier. A draft ("R") is
// released to the supplier ("A"), received by goods receipts and finished ("F") or reversed ("E"). Plain
// values, copied whole. Dates are invalid when not set; instants are UTC and invalid when the server sent
// none. Scales in the comments are the most decimals the server's text carries.

inline const QString CSituacaoCompraPedidoRascunho = QStringLiteral("R");
inline const QString CSituacaoCompraPedidoAberto = QStringLiteral("A");
inline const QString CSituacaoCompraPedidoFinalizado = QStringLiteral("F");
inline const QString CSituacaoCompraPedidoEstornado = QStringLiteral("E");

// How much of an order the goods receipts brought in.
inline const QString CAndamentoCompraPedidoAguardando = QStringLiteral("AGUARDANDO");
inline const QString CAndamentoCompraPedidoParcial = QStringLiteral("PARCIAL");
inline const QString CAndamentoCompraPedidoCompleto = QStringLiteral("COMPLETO");

// How the discount was typed; the other of the pair is derived from it.
inline const QString CFormaDescontoCompraPercentual = QStringLiteral("P");
inline const QString CFormaDescontoCompraValor = QStringLiteral("V");

// One row of the order list.
struct TCompraPedidoItemListagem
{
    qint64 Id = 0;
    qint64 Numero = 0;
    int IdFornecedor = 0;
    QString NomeFornecedor;
    QString Situacao;
    QString Andamento;
    QDateTime PedidoEmUtc;
    QDate PrevistoPara;
    TNumeroDecimal ValorTotal; // 2
    int QuantidadeItens = 0;
    qint64 Versao = 0;
};

struct TCompraPedidoPagina
{
    QList<TCompraPedidoItemListagem> Pedidos;
    bool TemProximaPagina = false;
};

// One negotiated line as read. Quantities in the base unit are the presentation's times FatorConversao.
struct TCompraPedidoItem
{
    int Sequencia = 0;
    int IdProduto = 0;
    QString CodigoInterno;
    QString DescricaoProduto;
    int IdProdutoApresentacao = 0;
    QString DescricaoApresentacao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    TNumeroDecimal FatorConversao;         // 6
    TNumeroDecimal QuantidadeApresentacao; // 6
    TNumeroDecimal QuantidadeBase;         // 6
    TNumeroDecimal QuantidadeBaseRecebida; // 6, brought in by the goods receipts so far
    TNumeroDecimal PrecoUnitario;          // 4
    TNumeroDecimal ValorTotal;             // 2
    QDate PrevistoPara;
    QString Observacao;
    // The product's base unit ("UN"), for what was received the presentation does not hold whole; empty
    // when the server does not send it.
    QString SiglaUnidadeBase;
};

// A predicted instalment as read.
struct TCompraPedidoParcela
{
    int Sequencia = 0;
    QDate VencimentoPrevisto;
    TNumeroDecimal ValorPrevisto; // 2
};

// The whole order as read.
struct TCompraPedido
{
    qint64 Id = 0;
    QString UUID;
    int IdEmpresa = 0;
    int IdUnidade = 0;
    int IdFornecedor = 0;
    QString NomeFornecedor;
    QString CPFouCNPJFornecedor;
    qint64 Numero = 0;
    QString Situacao;
    QString Andamento;
    QDateTime PedidoEmUtc;
    QDate PrevistoPara;
    QString CondicaoPagamento;
    QString Observacao;
    TNumeroDecimal ValorProdutos; // 2
    QString FormaDesconto;
    TNumeroDecimal PercentualDesconto;  // 4
    TNumeroDecimal ValorDesconto;       // 2
    TNumeroDecimal ValorFrete;          // 2
    TNumeroDecimal ValorSeguro;         // 2
    TNumeroDecimal ValorOutrasDespesas; // 2
    TNumeroDecimal ValorTotal;          // 2
    int IdUsuarioCriacao = 0;
    QString NomeUsuarioCriacao;
    int IdUsuarioLiberacao = 0;
    QString NomeUsuarioLiberacao;
    int IdUsuarioFinalizacao = 0;
    QString NomeUsuarioFinalizacao;
    int IdUsuarioEstorno = 0;
    QString NomeUsuarioEstorno;
    QString MotivoFinalizacao;
    QString MotivoEstorno;
    QDateTime CriadoEmUtc;
    QDateTime AlteradoEmUtc;
    QDateTime LiberadoEmUtc;
    QDateTime FinalizadoEmUtc;
    QDateTime EstornadoEmUtc;
    qint64 Versao = 0;
    QList<TCompraPedidoItem> Itens;
    QList<TCompraPedidoParcela> Parcelas;
};

// A line as written: the server derives the product, the units and the totals from the presentation.
struct TCompraPedidoGravacaoItem
{
    int IdProdutoApresentacao = 0;
    TNumeroDecimal QuantidadeApresentacao; // written with up to 6 decimals
    TNumeroDecimal PrecoUnitario;          // up to 4
    QDate PrevistoPara;                    // invalid: no delivery date
    QString Observacao;
};

struct TCompraPedidoGravacaoParcela
{
    QDate VencimentoPrevisto;
    TNumeroDecimal ValorPrevisto; // up to 2
};

// An order as written; Versao 0 for a new one. No sequences travel: lines and instalments go in list order.
struct TCompraPedidoGravacao
{
    int IdFornecedor = 0;
    QDateTime PedidoEmUtc;
    QDate PrevistoPara; // invalid: no date
    QString CondicaoPagamento;
    QString Observacao;
    QString FormaDesconto;
    TNumeroDecimal PercentualDesconto;  // up to 4
    TNumeroDecimal ValorDesconto;       // up to 2
    TNumeroDecimal ValorFrete;          // up to 2
    TNumeroDecimal ValorSeguro;         // up to 2
    TNumeroDecimal ValorOutrasDespesas; // up to 2
    qint64 Versao = 0;
    QList<TCompraPedidoGravacaoItem> Itens;
    QList<TCompraPedidoGravacaoParcela> Parcelas;
};

// A presentation in which a product may be bought.
struct TCompraPedidoOpcaoApresentacao
{
    int Id = 0;
    QString Descricao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    TNumeroDecimal FatorConversao; // 6, base units per presentation
};

// A product that may be bought, with its presentations.
struct TCompraPedidoOpcaoProduto
{
    int Id = 0;
    QString CodigoInterno;
    QString Descricao;
    QList<TCompraPedidoOpcaoApresentacao> Apresentacoes;
};

struct TCompraPedidoPaginaProdutos
{
    QList<TCompraPedidoOpcaoProduto> Produtos;
    bool TemProximaPagina = false;
};
