#pragma once

#include "catalog/produto_modelo_tipos.h"
#include "framework/domain/numero_decimal.h"
#include "framework/domain/rastreabilidade_tipos.h"

#include <QList>
#include <QString>

// A product travels whole: its own fields, its company settings, its reference cost and every presentation
// with its codes and prices. Each nested item carries what happened to it since it was read, so one save
// creates, changes and deletes items in one go.

// Scales of the decimals the product carries through the API.
inline constexpr int CasasQuantidadeProduto = 6;
inline constexpr int CasasPrecoProduto = 4; // prices and percentages
inline constexpr int CasasCustoProduto = 8;

enum TProdutoEstadoEdicaoApresentacao
{
    earSemAlteracao,
    earNova,
    earAlterada,
    earExcluida
};

enum TProdutoEstadoEdicaoCodigo
{
    ecrSemAlteracao,
    ecrNovo,
    ecrAlterado,
    ecrExcluido
};

enum TProdutoEstadoEdicaoPreco
{
    eprSemAlteracao,
    eprNovo,
    eprAlterado,
    eprExcluido
};

// "novo", "alterado", "excluido", anything else "sem_alteracao".
QString TextoEstadoEdicaoApresentacao(TProdutoEstadoEdicaoApresentacao AEstado);
QString TextoEstadoEdicaoCodigo(TProdutoEstadoEdicaoCodigo AEstado);
QString TextoEstadoEdicaoPreco(TProdutoEstadoEdicaoPreco AEstado);

// The kinds of product code.
inline constexpr int TipoCodigoInterno = 1;
inline constexpr int TipoCodigoGTIN = 2;
inline constexpr int TipoCodigoAlternativo = 3;
inline constexpr int TipoCodigoBalanca = 4;

// "Interno", "GTIN / EAN", "Alternativo", "Balança", anything else "Desconhecido".
QString TextoTipoCodigo(int ATipoCodigo);

// How a price was formed.
inline constexpr int TipoFormacaoManual = 1;
inline constexpr int TipoFormacaoAcrescimo = 2; // mark-up on the cost
inline constexpr int TipoFormacaoMargem = 3;    // margin on the sale

struct TProdutoConfiguracaoEmpresa
{
    bool Ativo = false;
    bool PermiteCompra = false;
    bool PermiteVenda = false;
    bool ControlaEstoque = false;
    TRastreabilidadeConfiguracaoProduto Rastreabilidade;
    qint64 Versao = 0;
};

struct TProdutoCustoReferencia
{
    TNumeroDecimal CustoReferenciaBase; // one base unit, up to 8 decimals
    qint64 Versao = 0;
};

// An additional code of a presentation. Id 0 or less: not stored yet.
struct TProdutoCodigo
{
    int Id = 0;
    QString UUID;
    int TipoCodigo = 0;
    QString Codigo;
    bool Principal = false;
    bool Ativo = false;
    qint64 Versao = 0;
    TProdutoEstadoEdicaoCodigo Estado = ecrSemAlteracao;
};

// The price of a presentation in one price table. Id 0 or less: not stored yet.
struct TProdutoPreco
{
    int Id = 0;
    QString UUID;
    int IdTabelaPreco = 0;
    QString DescricaoTabelaPreco;
    bool TabelaPadrao = false;
    TNumeroDecimal PrecoVenda;                // up to 4 decimals
    int TipoFormacao = 0;                     // TipoFormacao*; 0 reads as manual
    TNumeroDecimal PercentualFormacao;        // up to 4 decimals
    TNumeroDecimal CustoApresentacaoFormacao; // the presentation cost it was formed on, up to 8 decimals
    TNumeroDecimalOpcional DescontoMaximo;    // percentage up to 4 decimals; absent: the company's default
    qint64 Versao = 0;
    TProdutoEstadoEdicaoPreco Estado = eprSemAlteracao;
};

// A way of selling or buying the product in a unit of measure. Id 0 or less: not stored yet.
struct TProdutoApresentacao
{
    int Id = 0;
    QString UUID;
    int IdUnidadeMedida = 0;
    QString DescricaoUnidadeMedida;
    QString SiglaUnidadeMedida;
    QString Descricao;
    TNumeroDecimal QuantidadeUnidadeBase; // base units in one presentation, up to 6 decimals
    bool ApresentacaoBase = false;
    QString CodigoInterno; // given by the API
    bool Ativo = false;
    qint64 Versao = 0;
    TProdutoEstadoEdicaoApresentacao Estado = earSemAlteracao;
    QList<TProdutoCodigo> Codigos;
    QList<TProdutoPreco> Precos;
};

// The product as read.
struct TProduto
{
    int Id = 0;
    QString UUID;
    int IdModelo = 0;
    int IdCategoria = 0; // 0: none
    QString DescricaoCategoria;
    int IdMarca = 0; // 0: none
    QString DescricaoMarca;
    QString Descricao;
    QString DescricaoReduzida;
    QString DescricaoAplicacao;
    QString Observacao;
    qint64 Versao = 0;
    TProdutoConfiguracaoEmpresa Empresa;
    TProdutoCustoReferencia Custo;
    TProdutoApresentacao ApresentacaoBase; // a copy of the presentation flagged as base
    QList<TProdutoApresentacao> Apresentacoes;
    TProdutoModelo Modelo;
};

// The product as a save sends it. The base presentation travels inside Apresentacoes with its flag set;
// CustoInformado and ApresentacaoBase are the page's own and never sent.
struct TProdutoGravacao
{
    int IdCategoria = 0;
    int IdMarca = 0;
    QString Descricao;
    QString DescricaoReduzida;
    QString DescricaoAplicacao;
    QString Observacao;
    qint64 Versao = 0;
    TProdutoConfiguracaoEmpresa Empresa;
    TProdutoCustoReferencia Custo;
    bool CustoInformado = false;
    TProdutoApresentacao ApresentacaoBase;
    QList<TProdutoApresentacao> Apresentacoes;
    TProdutoModeloGravacao Modelo;
};

// One row of the product search.
struct TProdutoItemListagem
{
    int Id = 0;
    QString CodigoInterno;
    QString Descricao;
    QString DescricaoAplicacao;
    QString DescricaoMarca;
    QString DescricaoCategoria;
    QString SiglaUnidadeBase;
    bool Ativo = false;
};

struct TProdutoPagina
{
    QList<TProdutoItemListagem> Produtos;
    bool TemProximaPagina = false;
};
