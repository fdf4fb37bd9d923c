#pragma once

#include "framework/domain/numero_decimal.h"
#include "framework/domain/rastreabilidade_tipos.h"
#include "purchasing-stock/compra_documento_tipos.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A goods receipt ("entrada de compra") as it travels between the screens and the server: the lines that
// arrived (presentation, stock location, quantity, lots and serial numbers, perhaps a purchase order's item)
// and the documents that came with them. The server owns its life cycle (pending "P", finished "F", reversed
// "E"), the stock, the costs and the divergences. Plain values, copied whole; instants are UTC and invalid
// when none. Scales in the comments are the most decimals the server's text carries.

inline const QString CSituacaoCompraEntradaPendente = QStringLiteral("P");
inline const QString CSituacaoCompraEntradaFinalizada = QStringLiteral("F");
inline const QString CSituacaoCompraEntradaEstornada = QStringLiteral("E");

// A received line.
struct TCompraEntradaItem
{
    qint64 Id = 0;
    int Sequencia = 0;
    qint64 IdCompraPedidoItem = 0;
    qint64 IdCompraPedido = 0;
    qint64 NumeroPedido = 0;
    int IdLocalEstoque = 0;
    QString CodigoLocalEstoque;
    QString DescricaoLocalEstoque;
    int IdProduto = 0;
    QString CodigoInterno;
    QString DescricaoProduto;
    int IdProdutoApresentacao = 0;
    QString DescricaoApresentacao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    bool ControlaEstoque = false;
    TRastreabilidadeConfiguracaoProduto Rastreabilidade;
    TNumeroDecimal FatorConversao;          // 6
    TNumeroDecimal QuantidadeApresentacao;  // 6
    TNumeroDecimal QuantidadeBase;          // 6
    TNumeroDecimal QuantidadeBaseVinculada; // 6, matched to document lines
    TNumeroDecimal ValorCustoVinculado;     // 2
    QString Observacao;
    QList<TRastreabilidadeLote> Lotes;
    QList<TRastreabilidadeSerie> Series;
    // The product's base unit ("UN"), in which a base quantity the presentation does not hold whole is shown;
    // empty when the server did not name it.
    QString SiglaUnidadeBase;
};

// An entry as read.
struct TCompraEntrada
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
    QDateTime RecebidoEmUtc;
    QString Observacao;
    QString MotivoEstorno;
    int IdUsuarioCriacao = 0;
    QString NomeUsuarioCriacao;
    int IdUsuarioFinalizacao = 0;
    QString NomeUsuarioFinalizacao;
    // The last count of the goods (none yet: 0, empty, invalid): a second count is a recount.
    int IdUsuarioConferencia = 0;
    QString NomeUsuarioConferencia;
    QDateTime ConferidoEmUtc;
    int IdUsuarioEstorno = 0;
    QString NomeUsuarioEstorno;
    QDateTime CriadoEmUtc;
    QDateTime AlteradoEmUtc;
    QDateTime FinalizadoEmUtc;
    QDateTime EstornadoEmUtc;
    qint64 Versao = 0;
    QList<TCompraEntradaItem> Itens;
    QList<TCompraDocumento> Documentos;
};

// One row of the entry list.
struct TCompraEntradaItemListagem
{
    qint64 Id = 0;
    qint64 Numero = 0;
    int IdFornecedor = 0;
    QString NomeFornecedor;
    QString Situacao;
    QDateTime RecebidoEmUtc;
    QString NumeroDocumento;
    TNumeroDecimal ValorTotal; // 2
    int QuantidadeItens = 0;
    qint64 Versao = 0;
};

struct TCompraEntradaPagina
{
    QList<TCompraEntradaItemListagem> Entradas;
    bool TemProximaPagina = false;
};

// A stock location that may receive goods.
struct TCompraEntradaOpcaoLocal
{
    int Id = 0;
    QString Codigo;
    QString Descricao;
    bool Principal = false;
};

// A presentation in which a product may be bought.
struct TCompraEntradaOpcaoApresentacao
{
    int Id = 0;
    QString Descricao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    TNumeroDecimal FatorConversao; // 6
};

// A product that may be bought, with its presentations.
struct TCompraEntradaOpcaoProduto
{
    int Id = 0;
    QString CodigoInterno;
    QString Descricao;
    bool ControlaEstoque = false;
    TRastreabilidadeConfiguracaoProduto Rastreabilidade;
    QList<TCompraEntradaOpcaoApresentacao> Apresentacoes;
};

struct TCompraEntradaPaginaProdutos
{
    QList<TCompraEntradaOpcaoProduto> Produtos;
    bool TemProximaPagina = false;
};

// A purchase order item of the supplier that still has a balance to receive.
struct TCompraEntradaItemPendentePedido
{
    qint64 IdCompraPedidoItem = 0;
    qint64 IdCompraPedido = 0;
    qint64 NumeroPedido = 0;
    QDateTime PedidoEmUtc;
    int Sequencia = 0;
    int IdProduto = 0;
    QString CodigoInterno;
    QString DescricaoProduto;
    int IdProdutoApresentacao = 0;
    QString DescricaoApresentacao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    bool ControlaEstoque = false;
    TRastreabilidadeConfiguracaoProduto Rastreabilidade;
    TNumeroDecimal FatorConversao;              // 6
    TNumeroDecimal PrecoUnitario;               // 4
    TNumeroDecimal QuantidadePedidaBase;        // 6
    TNumeroDecimal QuantidadeRecebidaBase;      // 6
    TNumeroDecimal QuantidadeSaldoBase;         // 6
    TNumeroDecimal QuantidadeSaldoApresentacao; // 6
    QString SiglaUnidadeBase;                   // the product's base unit; empty when not named
};

inline const QString CTipoDivergenciaFalta = QStringLiteral("F");
inline const QString CTipoDivergenciaSobra = QStringLiteral("S");

// A divergence that finishing the entry would record: a shortage against the invoice ("F") or a surplus
// ("S").
struct TCompraDivergenciaApurada
{
    QString TipoDivergencia;
    qint64 IdCompraDocumentoItem = 0;
    qint64 IdCompraEntradaItem = 0;
    int IdProduto = 0;
    QString CodigoInterno;
    QString DescricaoProduto;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    int SequenciaDocumento = 0;
    int SequenciaEntrada = 0;
    TNumeroDecimal QuantidadeBase;  // 6
    TNumeroDecimal ValorDivergente; // 2

    bool EhFalta() const { return TipoDivergencia == CTipoDivergenciaFalta; }
};

// What is written: a received line and the entry (Versao 0 for a new one).
struct TCompraEntradaGravacaoItem
{
    qint64 IdCompraPedidoItem = 0; // 0: none
    int IdLocalEstoque = 0;
    int IdProdutoApresentacao = 0;
    TNumeroDecimal QuantidadeApresentacao; // 6
    QString Observacao;
    QList<TRastreabilidadeLote> Lotes;
    QList<TRastreabilidadeSerie> Series;
};

struct TCompraEntradaGravacao
{
    int IdFornecedor = 0;
    QDateTime RecebidoEmUtc;
    QString Observacao;
    qint64 Versao = 0;
    QList<TCompraEntradaGravacaoItem> Itens;
    QList<TCompraDocumentoGravacao> Documentos;
};

// One counted line (by the entry line's sequence), with the lots and serial numbers counted.
struct TCompraEntradaItemConferencia
{
    int Sequencia = 0;
    int IdLocalEstoque = 0;                // 0: the line's own
    TNumeroDecimal QuantidadeApresentacao; // 6
    QString Observacao;
    QList<TRastreabilidadeLote> Lotes;
    QList<TRastreabilidadeSerie> Series;
};
