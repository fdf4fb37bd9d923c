#pragma once

#include "framework/domain/numero_decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The divergences a finished goods receipt left with the supplier, as "/compras/divergencias" answers them.
// Quantities are in the product's base unit (6 decimals), money has 2; instants are UTC (invalid: none).

struct TCompraDivergenciaItemListagem
{
    qint64 Id = 0;
    qint64 IdCompraEntrada = 0;
    qint64 NumeroEntrada = 0;
    int IdFornecedor = 0;
    QString NomeFornecedor;
    int IdProduto = 0;
    QString CodigoInterno;
    QString DescricaoProduto;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    QString TipoDivergencia; // "F" shortage, "S" surplus
    TNumeroDecimal QuantidadeBase;
    TNumeroDecimal ValorDivergente;
    TNumeroDecimal QuantidadeResolvida;
    TNumeroDecimal ValorResolvido;
    QDateTime ReconhecidoEmUtc;
};

struct TCompraDivergenciaPagina
{
    QList<TCompraDivergenciaItemListagem> Divergencias;
    bool TemProximaPagina = false;
};

// One settlement with the supplier.
struct TCompraDivergenciaAcerto
{
    qint64 Id = 0;
    int Sequencia = 0;
    QString Motivo; // a settlement code ("COMPLEMENTO", ...)
    TNumeroDecimal QuantidadeBase;
    TNumeroDecimal ValorResolvido;
    qint64 IdCompraEntradaOrigem = 0; // 0: none
    qint64 NumeroEntradaOrigem = 0;
    QString Observacao;
    int IdUsuario = 0;
    QString NomeUsuario;
    QDateTime ResolvidoEmUtc;
};

struct TCompraDivergencia
{
    qint64 Id = 0;
    qint64 IdCompraEntrada = 0;
    qint64 NumeroEntrada = 0;
    int IdEmpresa = 0; // not answered
    int IdUnidade = 0; // not answered
    int IdFornecedor = 0;
    QString NomeFornecedor;
    QString CPFouCNPJFornecedor;
    int IdProduto = 0;
    QString CodigoInterno;
    QString DescricaoProduto;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    int Sequencia = 0;
    QString TipoDivergencia;
    qint64 IdCompraDocumentoItem = 0; // not answered
    qint64 IdCompraEntradaItem = 0;   // not answered
    QString NumeroDocumento;
    TNumeroDecimal QuantidadeBase;
    TNumeroDecimal ValorDivergente;
    TNumeroDecimal QuantidadeResolvida;
    TNumeroDecimal ValorResolvido;
    int IdUsuarioReconhecimento = 0;
    QString NomeUsuarioReconhecimento;
    QDateTime ReconhecidoEmUtc;
    QString Observacao;
    QList<TCompraDivergenciaAcerto> Resolucoes;

    bool EhFalta() const { return TipoDivergencia == QStringLiteral("F"); }
    bool EhSobra() const { return TipoDivergencia == QStringLiteral("S"); }
    // What is still open; settlements beyond the divergence leave nothing open, never a negative amount.
    TNumeroDecimal QuantidadePendente() const;
    TNumeroDecimal ValorPendente() const;
    bool Pendente() const { return QuantidadePendente().EhPositivo(); }
    bool Resolvida() const { return QuantidadePendente().EhZero(); }
    bool ParcialmenteResolvida() const { return QuantidadeResolvida.EhPositivo() && Pendente(); }
};

// A new settlement as written.
struct TCompraDivergenciaGravacaoAcerto
{
    QString Motivo;
    TNumeroDecimal QuantidadeBase;
    TNumeroDecimal ValorResolvido;
    qint64 IdCompraEntradaOrigem = 0; // 0: none
    QString Observacao;
};
