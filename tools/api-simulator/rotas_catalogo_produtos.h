#pragma once

#include <string>
#include <vector>

class TEstadoSimulador;
class TRotasSimulador;

// The product catalogue's registers: "/tabelas-preco" (one default table per company, always active),
// "/categorias-produto" (a tree: a parent that is the category itself or one of its descendants is refused;
// "possui_filhas" and the parent's description are derived), "/unidades-medida" (a unit in use keeps its
// symbol and decimal places) and "/atributos-produto" (with their options, applied by each option's
// "estado"), each with list, read, create, change and delete. A change must carry the version last read
// (409 otherwise). "/produtos" answers a paged search (pesquisa, id_marca, id_categoria, situacao -1 all,
// 1 active, 0 inactive) and takes a whole product, its presentations, codes and prices applied by each
// item's "estado"; each new presentation gets an internal code, also kept as its main code of type 1, and
// each new combination of the variation model a product id and an internal code. Also fills in their demo
// records for every company of the state: an inactive parent, a category and units in use, an attribute and
// options in use.
void RegistrarRotasCatalogoProdutos(TRotasSimulador &ARotas);

// A price table of one company as other registers refer to it.
struct TTabelaPrecoReferenciaSimulada
{
    int Id = 0;
    std::string Descricao;
    bool Ativo = false;
    bool Padrao = false;
};
std::vector<TTabelaPrecoReferenciaSimulada> TabelasPrecoSimuladas(TEstadoSimulador &AEstado, int AIdEmpresa);

// A product of one company as the stock documents and the sales use it: the base presentation's internal
// code, the stock and trace flags of the company's settings and each presentation with its unit's symbol and
// decimals, its factor (base units per presentation, the decimal text the catalogue keeps) and its prices.
struct TPrecoReferenciaSimulado
{
    int IdTabela = 0;
    std::string PrecoVenda;     // 4 decimals
    std::string DescontoMaximo; // 4 decimals; empty when the price sets no limit of its own
};
struct TApresentacaoReferenciaSimulada
{
    int Id = 0;
    std::string Descricao;
    std::string SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    std::string FatorConversao;
    bool Ativo = false;
    bool Base = false;
    std::vector<TPrecoReferenciaSimulado> Precos;
    std::vector<std::string> Codigos; // every code of the presentation (internal, GTIN, supplier's)
};
struct TProdutoReferenciaSimulado
{
    int Id = 0;
    std::string CodigoInterno;
    std::string Descricao;
    bool Ativo = false;
    bool PermiteVenda = false;
    bool PermiteCompra = false;
    bool ControlaEstoque = false;
    bool ControlaLote = false;
    bool ControlaValidade = false;
    bool ControlaNumeroSerie = false;
    std::vector<TApresentacaoReferenciaSimulada> Apresentacoes;
};
std::vector<TProdutoReferenciaSimulado> ProdutosSimulados(TEstadoSimulador &AEstado, int AIdEmpresa);
// The product of AProdutos whose presentation AIdApresentacao is, with that presentation in AApresentacao;
// none when no product has it.
const TProdutoReferenciaSimulado *
ProdutoDaApresentacaoSimulado(const std::vector<TProdutoReferenciaSimulado> &AProdutos, int AIdApresentacao,
                              const TApresentacaoReferenciaSimulada *&AApresentacao);

// Records on a presentation a code of a type the product's writer does not take from a client (a scale's
// code, type 4, as a scale integration would); the presentation is found by id among the company's
// products. Answers the code's id; std::runtime_error when no such presentation exists.
int GravarCodigoExternoSimulado(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdApresentacao,
                                int ATipoCodigo, const std::string &ACodigo);

// Adds to company AIdEmpresa AQuantidade active products that may be sold without stock control ("Produto de
// venda gerado 00001" onwards, one presentation "Unidade" each), priced in the company's first two active
// tables (the second 10 % below the first, prices varying from product to product), and answers their
// presentations' ids and first prices in order. For seeing and timing a sales document of hundreds of lines
// moving between tables; std::runtime_error when the company has fewer than two active tables.
struct TProdutoVendaGeradoSimulado
{
    int IdApresentacao = 0;
    std::string PrecoPrimeiraTabela; // 4 decimals
};
std::vector<TProdutoVendaGeradoSimulado> GerarProdutosVendaSimulados(TEstadoSimulador &AEstado,
                                                                     int AIdEmpresa, int AQuantidade);
