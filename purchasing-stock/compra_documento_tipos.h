#pragma once

#include "framework/domain/numero_decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The documents that came with the goods of a goods receipt: an NF-e, an NFC-e or an internal document, each
// with its lines (what the supplier billed, its taxes and invoice lots, and how much of each line was matched
// to the lines received) and its instalments. Plain values, copied whole. Instants are UTC and invalid when
// none; dates are invalid when none. Scales in the comments are the most decimals the server's text carries.

inline const QString CTipoDocumentoCompraNFe = QStringLiteral("NFE");
inline const QString CTipoDocumentoCompraNFCe = QStringLiteral("NFCE");
inline const QString CTipoDocumentoCompraInterno = QStringLiteral("INTERNO");

inline const QString CTipoTributoIPI = QStringLiteral("IPI");
inline const QString CTipoTributoICMS = QStringLiteral("ICMS");
inline const QString CTipoTributoICMSST = QStringLiteral("ICMS_ST");

// The server's cost breakdown of a document line; only the members the server sends are filled.
struct TCompraDocumentoCustoItem
{
    TNumeroDecimal QuantidadeBase;
    TNumeroDecimal PrecoLiquidoBase; // 8
    TNumeroDecimal ValorLiquidoProduto;
    TNumeroDecimal ValorFrete;
    TNumeroDecimal ValorSeguro;
    TNumeroDecimal ValorOutrasDespesas;
    TNumeroDecimal ValorTributosNaoRecuperaveis; // 2
    TNumeroDecimal ValorTributosRecuperaveis;    // 2
    TNumeroDecimal ValorCustoAquisicao;          // 2
    TNumeroDecimal CustoAquisicaoBase;           // 8
};

// One tax of a document line ("IPI", "ICMS", "ICMS_ST").
struct TCompraDocumentoTributo
{
    QString TipoTributo;
    QString CodigoSituacao;
    TNumeroDecimal BaseCalculo;  // 2
    TNumeroDecimal Aliquota;     // 6
    TNumeroDecimal ValorTributo; // 2
    TNumeroDecimal ValorCredito; // 2
};

// A lot as the invoice names it (not yet the stock's lot).
struct TCompraDocumentoLote
{
    int Sequencia = 0;
    QString CodigoLote;
    TNumeroDecimal QuantidadeLote; // 6
    QDate FabricadoEm;
    QDate ValidoAte;
};

// How much of a document line was matched to a received line (by the entry line's sequence).
struct TCompraDocumentoVinculo
{
    int SequenciaItemEntrada = 0;
    TNumeroDecimal QuantidadeBase; // 6
    TNumeroDecimal ValorCusto;     // 2
};

// A document line as read.
struct TCompraDocumentoItem
{
    int Sequencia = 0;
    int IdProduto = 0;
    QString CodigoInterno;
    QString DescricaoProduto;
    int IdProdutoApresentacao = 0;
    QString DescricaoApresentacao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    QString CodigoFornecedor;
    QString DescricaoFornecedor;
    QString GTIN;
    QString UnidadeFornecedor;
    TNumeroDecimal QuantidadeDocumento; // 6
    TNumeroDecimal FatorConversao;      // 6
    TNumeroDecimal QuantidadeBase;      // 6
    TNumeroDecimal PrecoUnitario;       // 4
    TNumeroDecimal ValorProduto;        // 2
    TNumeroDecimal ValorDesconto;       // 2
    TNumeroDecimal ValorFrete;          // 2
    TNumeroDecimal ValorSeguro;         // 2
    TNumeroDecimal ValorOutrasDespesas; // 2
    TNumeroDecimal ValorTotal;          // 2
    QString NCM;
    QString CEST;
    QString CFOP;
    QString OrigemMercadoria;
    bool Bonificacao = false;
    QString Observacao;
    TCompraDocumentoCustoItem Custo;
    QList<TCompraDocumentoTributo> Tributos;
    QList<TCompraDocumentoLote> Lotes;
    QList<TCompraDocumentoVinculo> Vinculos;
};

// An instalment of a document as read.
struct TCompraDocumentoParcela
{
    int Sequencia = 0;
    QString NumeroParcela;
    QDate Vencimento;
    TNumeroDecimal ValorParcela;   // 2
    TNumeroDecimal ValorLiquidado; // 2
};

// A document as read.
struct TCompraDocumento
{
    qint64 Id = 0;
    QString UUID;
    QString TipoDocumento;
    QString OrigemDocumento;
    QString ModeloDocumento;
    QString SerieDocumento;
    QString NumeroDocumento;
    QString ChaveAcesso;
    QDateTime EmitidoEmUtc;
    QString Situacao;
    TNumeroDecimal ValorProdutos;       // 2
    TNumeroDecimal ValorFrete;          // 2
    TNumeroDecimal ValorSeguro;         // 2
    TNumeroDecimal ValorDesconto;       // 2
    TNumeroDecimal ValorOutrasDespesas; // 2
    TNumeroDecimal ValorTotal;          // 2
    // A document the supplier will not be paid for (a bonus, a consignment): it has no instalments on
    // purpose.
    bool SemPagamento = false;
    QString Observacao;
    int IdUsuarioCriacao = 0;
    QString NomeUsuarioCriacao;
    int IdUsuarioFinalizacao = 0;
    QString NomeUsuarioFinalizacao;
    int IdUsuarioEstorno = 0;
    QString NomeUsuarioEstorno;
    QDateTime CriadoEmUtc;
    QDateTime AlteradoEmUtc;
    QDateTime FinalizadoEmUtc;
    QDateTime EstornadoEmUtc;
    qint64 Versao = 0;
    QList<TCompraDocumentoItem> Itens;
    QList<TCompraDocumentoParcela> Parcelas;
};

// What is written: a tax, a link, an invoice lot, an instalment, a line and a document.
struct TCompraDocumentoGravacaoTributo
{
    QString TipoTributo;
    QString CodigoSituacao;
    TNumeroDecimal BaseCalculo;  // written with 2
    TNumeroDecimal Aliquota;     // 6
    TNumeroDecimal ValorTributo; // 2
    TNumeroDecimal ValorCredito; // 2
};

struct TCompraDocumentoGravacaoVinculo
{
    int SequenciaItemEntrada = 0;
    TNumeroDecimal QuantidadeBase; // 6
};

struct TCompraDocumentoGravacaoLote
{
    QString CodigoLote;
    TNumeroDecimal QuantidadeLote; // 6
    QDate FabricadoEm;             // invalid: none
    QDate ValidoAte;               // invalid: none
};

struct TCompraDocumentoGravacaoParcela
{
    QString NumeroParcela;
    QDate Vencimento;
    TNumeroDecimal ValorParcela; // 2
};

struct TCompraDocumentoGravacaoItem
{
    int IdProdutoApresentacao = 0;
    QString CodigoFornecedor;
    QString DescricaoFornecedor;
    QString GTIN;
    QString UnidadeFornecedor;
    TNumeroDecimal QuantidadeDocumento; // 6
    TNumeroDecimal PrecoUnitario;       // 4
    TNumeroDecimal ValorDesconto;       // 2
    TNumeroDecimal ValorFrete;          // 2
    TNumeroDecimal ValorSeguro;         // 2
    TNumeroDecimal ValorOutrasDespesas; // 2
    QString NCM;
    QString CEST;
    QString CFOP;
    QString OrigemMercadoria;
    bool Bonificacao = false;
    QString Observacao;
    QList<TCompraDocumentoGravacaoTributo> Tributos;
    QList<TCompraDocumentoGravacaoLote> Lotes;
    QList<TCompraDocumentoGravacaoVinculo> Vinculos;
};

struct TCompraDocumentoGravacao
{
    QString TipoDocumento;
    QString OrigemDocumento;
    QString ModeloDocumento;
    QString SerieDocumento;
    QString NumeroDocumento;
    QString ChaveAcesso; // empty: none
    QDateTime EmitidoEmUtc;
    TNumeroDecimal ValorFrete;          // 2
    TNumeroDecimal ValorSeguro;         // 2
    TNumeroDecimal ValorDesconto;       // 2
    TNumeroDecimal ValorOutrasDespesas; // 2
    bool SemPagamento = false;
    QString Observacao;
    QList<TCompraDocumentoGravacaoItem> Itens;
    QList<TCompraDocumentoGravacaoParcela> Parcelas;
};
