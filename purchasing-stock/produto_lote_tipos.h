#pragma once

#include "framework/domain/rastreabilidade_tipos.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The lots of the company's products, created by the stock documents and goods receipts on the server. A lot
// is never created or deleted by a client, only corrected: its code and dates, with a reason the server
// keeps in the lot's history.

// One correction of a lot's history: who, when, why, and the values before and after it.
struct TProdutoLoteCorrecao
{
    qint64 Id = 0;
    QString UUID;
    int IdUsuario = 0;
    QString NomeUsuario;
    QString CodigoAnterior;
    QString CodigoNovo;
    TRastreabilidadeDataParcial FabricadoEmAnterior;
    TRastreabilidadeDataParcial FabricadoEmNovo;
    TRastreabilidadeDataParcial ValidoAteAnterior;
    TRastreabilidadeDataParcial ValidoAteNovo;
    qint64 VersaoAnterior = 0;
    qint64 VersaoNova = 0;
    QString Motivo;
    QDateTime CorrigidoEmUtc; // UTC
};

// A lot as read, with its history in the order the server keeps it.
struct TProdutoLote
{
    qint64 Id = 0;
    QString UUID;
    int IdProduto = 0;
    QString CodigoInternoProduto;
    QString DescricaoProduto;
    bool ControlaValidade = false; // the product requires an expiry on its lots
    QString Codigo;
    TRastreabilidadeDataParcial FabricadoEm;
    TRastreabilidadeDataParcial ValidoAte;
    qint64 Versao = 0;
    QList<TProdutoLoteCorrecao> Correcoes;
};

// A correction as written, at the version the user read.
struct TProdutoLoteGravacaoCorrecao
{
    QString Codigo;
    TRastreabilidadeDataParcial FabricadoEm;
    TRastreabilidadeDataParcial ValidoAte;
    QString Motivo;
    qint64 Versao = 0;
};

// One page of the lots list.
struct TProdutoLotePagina
{
    QList<TProdutoLote> Lotes;
    bool TemProximaPagina = false;
};
