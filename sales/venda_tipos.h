#pragma once

#include "framework/domain/numero_decimal.h"

#include <QList>
#include <QString>

// What the server knows before a sale, quote or order line can be edited: the document's commercial context
// and the products offered in it. Plain values, copied whole.

// One choosable header option (a channel, a price table, a payment condition, a bonus reason).
struct TVendaOpcaoCabecalho
{
    int Id = 0;
    QString Descricao;
};

// A stock location the document may draw from.
struct TVendaOpcaoLocal
{
    int IdLocalEstoque = 0;
    QString Codigo;
    QString DescricaoLocalEstoque;
    bool Principal = false;
};

// FormaAplicacaoDesconto: the discount is given line by line; any other value gives it on the document total.
inline constexpr int CFormaDescontoPorItem = 1;

// The sales context: the defaults, what may be chosen and what the user may do.
struct TVendaOpcoesEPadroes
{
    int IdCanalVenda = 0;
    QString DescricaoCanalVenda;
    bool ExigeIdExterno = false;
    bool PodeTrocarCanal = false;
    QList<TVendaOpcaoCabecalho> Canais;
    int IdTabelaPreco = 0;
    QString DescricaoTabelaPreco;
    bool PermiteTrocarTabelaPreco = false;
    QList<TVendaOpcaoCabecalho> TabelasPreco;
    int IdCondicaoPagamento = 0;
    QString DescricaoCondicaoPagamento;
    bool PermiteTrocarCondicao = false;
    QList<TVendaOpcaoCabecalho> Condicoes;
    int FormaAplicacaoDesconto = 0;
    bool PodeDarDescontoAcimaDoLimite = false;
    bool PodeBonificar = false;
    QList<TVendaOpcaoCabecalho> MotivosBonificacao;
    bool UsaComplementoItem = false;
    int DiasValidadeOrcamento = 0;
    QList<TVendaOpcaoLocal> Locais;
};

// One sellable presentation, priced in the context's table. PrecoVenda is 0 when PossuiPreco is false.
struct TVendaOpcaoApresentacao
{
    int IdProdutoApresentacao = 0;
    QString DescricaoApresentacao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    bool ApresentacaoBase = false;
    TNumeroDecimal FatorConversao; // base units per unit of this presentation
    bool PossuiPreco = false;
    TNumeroDecimal PrecoVenda;
    TNumeroDecimal DescontoMaximo; // percent
};

// One product offered in the context; its presentations in the server's order.
struct TVendaOpcaoProduto
{
    int IdProduto = 0;
    QString CodigoInterno;
    QString DescricaoProduto;
    bool ControlaEstoque = false;
    bool ControlaLote = false;
    bool ControlaValidade = false;
    bool ControlaNumeroSerie = false;
    TNumeroDecimal QuantidadeDisponivelBase;
    QList<TVendaOpcaoApresentacao> Apresentacoes;
};

// One page of offered products and the table their prices come from.
struct TVendaPaginaProdutos
{
    int IdTabelaPreco = 0;
    QString DescricaoTabelaPreco;
    QList<TVendaOpcaoProduto> Produtos;
    bool TemProximaPagina = false;
};

// A product line of a sale, quote or order as the line dialog edits it; each document copies its own line
// into it and back. The discount is not kept: it follows from the table and the sold price.
struct TVendaLinhaProduto
{
    int IdProduto = 0;
    QString CodigoInterno;
    QString DescricaoProduto;
    bool ControlaEstoque = false;
    int IdProdutoApresentacao = 0;
    QString DescricaoApresentacao;
    QString SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    TNumeroDecimal FatorConversao;
    QString SiglaUnidadeBase; // the product's base unit; empty when not known
    TNumeroDecimal QuantidadeApresentacao;
    TNumeroDecimal QuantidadeBase;
    TNumeroDecimal PrecoTabela;
    TNumeroDecimal PrecoVendido;
    TNumeroDecimal TotalItem;
    TNumeroDecimal DescontoMaximo; // percent
    QString Complemento;
    QString Observacao;
};
