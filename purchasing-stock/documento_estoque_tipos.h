#pragma once

#include "framework/domain/numero_decimal.h"
#include "framework/domain/rastreabilidade_tipos.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The two stock documents, the stock adjustment ("/ajustes-estoque": signed quantities and a justification)
// and the initial stock ("/estoques-iniciais": positive quantities with their cost and an optional
// observation), are one record set: they differ only in routes, member names, the text they carry, whether
// the cost is required and their words, all of which live in their definition
// (documento_estoque_definicao.h). Each family's names below are that one set.

// The document's situation as the server assigns it.
inline constexpr QChar CSituacaoDocumentoEstoquePendente = u'P';
inline constexpr QChar CSituacaoDocumentoEstoqueFinalizado = u'F';

// One line. The server derives product, descriptions, unit, decimals, factor and trace flags from the
// presentation; the client keeps them to show the line and to check its lots and serials.
struct TDocumentoEstoqueItem
{
    int Sequencia = 0; // 0: not stored yet
    int IdProduto = 0;
    QString CodigoInterno;
    QString DescricaoProduto;
    int IdProdutoApresentacao = 0;
    QString DescricaoApresentacao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    TNumeroDecimal FatorConversao;            // base units per presentation, up to 6 decimals
    TNumeroDecimal QuantidadeApresentacao;    // up to 6 decimals; signed on an adjustment
    TNumeroDecimalOpcional CustoApresentacao; // up to 8 decimals; always present on an initial stock
    TRastreabilidadeConfiguracaoProduto Rastreabilidade;
    QList<TRastreabilidadeLote> Lotes;
    QList<TRastreabilidadeSerie> Series;
};

// The whole document as read.
struct TDocumentoEstoque
{
    qint64 Id = 0;
    QString UUID;
    int IdEmpresa = 0; // 0 when the answer leaves it out
    int IdUnidade = 0;
    int IdLocalEstoque = 0;
    QString CodigoLocalEstoque;
    QString DescricaoLocalEstoque;
    qint64 Numero = 0;
    QChar Situacao;
    QDateTime OcorridoEmUtc;
    QString Texto; // the adjustment's justification or the initial stock's observation
    int IdUsuarioCriacao = 0;
    QString NomeUsuarioCriacao;
    int IdUsuarioFinalizacao = 0; // 0 while pending
    QString NomeUsuarioFinalizacao;
    QDateTime CriadoEmUtc;
    QDateTime AlteradoEmUtc;
    QDateTime FinalizadoEmUtc; // invalid while pending
    qint64 Versao = 0;
    QList<TDocumentoEstoqueItem> Itens;
};

// One row of the document list.
struct TDocumentoEstoqueItemListagem
{
    qint64 Id = 0;
    qint64 Numero = 0;
    int IdLocalEstoque = 0;
    QString CodigoLocalEstoque;
    QString DescricaoLocalEstoque;
    QChar Situacao;
    QDateTime OcorridoEmUtc;
    QString Texto;
    int QuantidadeItens = 0;
    qint64 Versao = 0;
};

struct TDocumentoEstoquePagina
{
    QList<TDocumentoEstoqueItemListagem> Documentos;
    bool TemProximaPagina = false;
};

// What a save sends. Versao 0: a new document.
struct TDocumentoEstoqueEdicao
{
    int IdLocalEstoque = 0;
    QDateTime OcorridoEmUtc;
    QString Texto;
    qint64 Versao = 0;
    QList<TDocumentoEstoqueItem> Itens;
};

// An active stock location of the unit that a document may use.
struct TDocumentoEstoqueOpcaoLocal
{
    int Id = 0;
    QString Codigo;
    QString Descricao;
};

struct TDocumentoEstoqueOpcaoApresentacao
{
    int Id = 0;
    QString Descricao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    TNumeroDecimal FatorConversao; // up to 6 decimals
};

// An active product a document may use, with its presentations.
struct TDocumentoEstoqueOpcaoProduto
{
    int Id = 0;
    QString CodigoInterno;
    QString Descricao;
    TRastreabilidadeConfiguracaoProduto Rastreabilidade;
    QList<TDocumentoEstoqueOpcaoApresentacao> Apresentacoes;
};

using TAjusteEstoque = TDocumentoEstoque;
using TAjusteEstoqueItem = TDocumentoEstoqueItem;
using TAjusteEstoqueItemListagem = TDocumentoEstoqueItemListagem;
using TAjusteEstoquePagina = TDocumentoEstoquePagina;
using TAjusteEstoqueEdicao = TDocumentoEstoqueEdicao;
using TEstoqueInicial = TDocumentoEstoque;
using TEstoqueInicialItem = TDocumentoEstoqueItem;
using TEstoqueInicialItemListagem = TDocumentoEstoqueItemListagem;
using TEstoqueInicialPagina = TDocumentoEstoquePagina;
using TEstoqueInicialEdicao = TDocumentoEstoqueEdicao;
