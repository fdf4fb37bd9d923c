/*
 * Serves an in-memory product catalogue over HTTP: price tables, categories, units of measure,
 * attributes with options, and products with their presentations, codes, prices and variation
 * models. A handler checks context and permission, takes the records of the caller's company and,
 * when it writes, passes the JSON body to a Gravar function that refuses bad input by throwing
 * ERespostaErro with a status and a code. The records and id counters live in one
 * TCatalogoProdutosSimulado taken from the simulator state, with the counters common to all
 * companies. Registration loads the demo records first and then adds the routes. The functions at
 * the end let other areas read tables and products as plain structures, add codes and generate
 * products to sell.
 */
#include "tools/api-simulator/rotas_catalogo_produtos.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_cadastros_simples.h"
#include "tools/api-simulator/rotas_simulador.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// One price table of a company. The demo loader fills it by position (id, uuid, description,
// default, active, version), so swapping the two neighbouring flags here would still compile and
// silently exchange their meaning.
struct TTabelaPrecoSimulada
{
    int Id = 0;
    std::string Uuid;
    std::string Descricao;
    // GravarTabela moves this flag from one table to another: the table holding it cannot simply
    // drop it, cannot be made inactive and cannot be deleted.
    bool Padrao = false;
    bool Ativo = true;
    // Starts at 1 and rises with each accepted change, including the one made when another table
    // takes over the default role.
    std::int64_t Versao = 1;
};

// A node of a company's category tree, linked upwards through IdPai alone; children are found by
// scanning the whole list. The demo loader fills it by position, so the field order matters here
// too.
struct TCategoriaSimulada
{
    int Id = 0;
    std::string Uuid;
    // 0 for a root. Ids start at 1, so looking up 0 finds nothing, and that is what ends a walk
    // towards the root.
    int IdPai = 0;
    std::string Descricao;
    bool Ativo = true;
    bool EmUso = false; // products are linked to it (demo data only: products are not simulated yet)
    std::int64_t Versao = 1;
};

// A unit of measure. Presentations copy its description and symbol when they are saved, but not
// its decimal places, which ProdutosSimulados looks up here by id.
struct TUnidadeSimuladaMedida
{
    int Id = 0;
    std::string Uuid;
    std::string Descricao;
    std::string Sigla;
    // Decimal places of a quantity, from 0 to 6 as GravarUnidade enforces.
    int Casas = 0;
    bool Ativo = true;
    // While set, the symbol and the decimal places are frozen and the unit cannot be deleted;
    // description and active flag stay open to change.
    bool EmUso = false;
    std::int64_t Versao = 1;
};

// One value of an attribute, such as "P" of "TAM". It has its own version because the client marks
// each option of the list separately and can send the version it read of each.
struct TOpcaoSimulada
{
    int Id = 0;
    std::string Uuid;
    std::string Codigo;
    std::string Descricao;
    // Sort key within the attribute. Equal values are accepted and keep their relative order.
    int Ordem = 0;
    bool Ativo = true;
    // Set by the demo data and by AplicarModelo when a product's model takes the option; from then
    // on its code is fixed and the option cannot be removed.
    bool EmUso = false;
    std::int64_t Versao = 1;
};

// An attribute that tells variations of a product apart, with its options stored inside it. Option
// ids come from a sequence of their own, UltimoIdOpcao, not from the attribute's.
struct TAtributoSimulado
{
    int Id = 0;
    std::string Uuid;
    std::string Codigo;
    std::string Descricao;
    bool Ativo = true;
    // Set by the demo data and by AplicarModelo when a product's model names the attribute; it
    // fixes the code and blocks deletion.
    bool EmUso = false;
    std::int64_t Versao = 1;
    std::vector<TOpcaoSimulada> Opcoes; // by "ordem"
};

// A product with its nested items kept as the API answers them: each presentation with its codes and
// prices, the model with its attributes and combinations (null when the product has none).
struct TProdutoSimulado
{
    // Still 0 while GravarProduto fills a new product; the handler draws the id once everything
    // has been accepted.
    int Id = 0;
    std::string Uuid;
    // 0 until AplicarModelo runs for this product the first time; later saves keep the number.
    int IdModelo = 0;
    int IdCategoria = 0; // 0: none
    int IdMarca = 0;     // 0: none
    std::string Descricao;
    std::string DescricaoReduzida;
    std::string DescricaoAplicacao;
    std::string Observacao;
    std::int64_t Versao = 1;
    // An object with the company's flags for the product (active, buying, selling, stock, lot,
    // expiry, serial number) and a version of its own. The product has no active flag besides the
    // "ativo" held here.
    TJSON Empresa;
    // The reference cost as decimal text, with its own version.
    TJSON Custo;
    // Each element holds its own "codigos" and "precos" arrays. After a save through GravarProduto
    // exactly one element has "apresentacao_base" true, and its quantity is one.
    TJSON Apresentacoes = TJSON::array();
    TJSON Modelo; // null without variations
};

// One company's records. Ids come from one sequence per register for all companies, as a database's would.
struct TCatalogoEmpresa
{
    // References and iterators into these lists hold only until the list grows or shrinks, so the
    // delete handlers copy the id before they erase.
    std::vector<TTabelaPrecoSimulada> Tabelas;
    std::vector<TCategoriaSimulada> Categorias;
    std::vector<TUnidadeSimuladaMedida> Unidades;
    std::vector<TAtributoSimulado> Atributos;
    std::vector<TProdutoSimulado> Produtos;
};

// The state of the whole area. Each counter keeps the last number given and is raised before use,
// so the first id is 1 and 0 stays free to mean none, or not stored yet.
struct TCatalogoProdutosSimulado
{
    int UltimoIdTabela = 0;
    int UltimoIdCategoria = 0;
    int UltimoIdUnidade = 0;
    int UltimoIdAtributo = 0;
    int UltimoIdOpcao = 0;
    // Shared by products and by the combinations of a variation model, since each combination is
    // answered with an "id_produto" of its own.
    int UltimoIdProduto = 0;
    int UltimoIdModelo = 0;
    int UltimoIdItemProduto = 0; // presentations, codes and prices share one sequence
    // The last number used by NovoCodigoInterno, for presentations and combinations of every
    // company alike.
    int UltimoCodigoInterno = 0;
    int UltimoIdProdutoGerado = 0; // numbers the generated products' descriptions
    // Keyed by company id. Being a std::map, it keeps references to one company's records valid
    // when another company is added.
    std::map<int, TCatalogoEmpresa> PorEmpresa;
};

// Gives access to the catalogue kept inside the simulator state. Handlers that already hold a
// company's records call it again to reach the counters, so both must come from the same object.
TCatalogoProdutosSimulado &Catalogo(TEstadoSimulador &AEstado)
{
    return AEstado.Area<TCatalogoProdutosSimulado>();
}

// The caller's company records, once the context and the permission for the action are checked.
TCatalogoEmpresa &CatalogoPermitido(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                    const std::string &AEntidade, const char *AAcao)
{
    // The context comes first because the permission is looked up for that session and the company
    // is taken from it.
    const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
    ExigirPermissao(AEstado, sessao, AEntidade + "." + AAcao);
    // A company seen for the first time gets an empty catalogue here instead of an error.
    return Catalogo(AEstado).PorEmpresa[sessao.IdEmpresa];
}

// Raises the letters a to z and leaves other bytes alone, so multi-byte UTF-8 characters come out
// intact: "kg" becomes "KG", while an accented letter keeps its case. Symbols and codes are stored
// in this form.
std::string MaiusculasASCII(std::string ATexto)
{
    for (char &c : ATexto)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return ATexto;
}

// --- Price tables

TJSON TabelaJSON(const TTabelaPrecoSimulada &ATabela)
{
    // Also the answer to create and change, so the client learns the new version for its next
    // change without another read.
    return TJSON{{"id_tabela_preco", ATabela.Id},
                 {"uuid_tabela_preco", ATabela.Uuid},
                 {"descricao_tabela_preco", ATabela.Descricao},
                 {"tabela_padrao", ATabela.Padrao},
                 {"ativo", ATabela.Ativo},
                 {"versao", ATabela.Versao}};
}

// First half of the permission name: joined with the action by CatalogoPermitido, it gives for
// example "TABELA_PRECO.CRIAR".
const std::string GEntidadeTabela = "TABELA_PRECO";

// Finds the table whose id is the first captured group of the route. The reference points into the
// company's list, so callers may change the record in place.
TTabelaPrecoSimulada &TabelaDoCaminho(TCatalogoEmpresa &AEmpresa, const httplib::Request &APedido)
{
    return RegistroDoCaminho(AEmpresa.Tabelas, APedido,
                             "Tabela de preço " + APedido.matches[1].str() + " não encontrada.");
}

// Validates the body and writes it into ATabela, which is either a stored table or a new one with
// Id 0. Everything is read and checked before the first assignment, so a refusal leaves both this
// table and the current default as they were. The caller draws the id or raises the version
// afterwards.
void GravarTabela(TCatalogoEmpresa &AEmpresa, TTabelaPrecoSimulada &ATabela, const TJSON &ACorpo, bool ANova)
{
    const std::string descricao = TextoObrigatorio(ACorpo, "descricao_tabela_preco", "Informe a descrição.");
    const bool padrao = LerLogico(ACorpo, "tabela_padrao");
    const bool ativo = LerLogico(ACorpo, "ativo");
    // A table may keep its own description. A new one has Id 0, which no stored table has, so it
    // is compared with all of them.
    for (const TTabelaPrecoSimulada &outra : AEmpresa.Tabelas)
        if (outra.Id != ATabela.Id &&
            ChaveDescricaoSimulador(outra.Descricao) == ChaveDescricaoSimulador(descricao))
            throw ERespostaErro(409, "DESCRICAO_DUPLICADA",
                                "Já existe uma tabela de preço com a descrição \"" + outra.Descricao + "\".");
    // The default role is handed over, not dropped: clearing it on the table that holds it would
    // leave the company with no default table.
    if (!ANova && ATabela.Padrao && !padrao)
        throw ERespostaErro(409, "TABELA_PADRAO",
                            "A tabela padrão deixa de ser padrão quando outra tabela assume o papel.");
    // Together with the check above, this means the default table cannot be made inactive: its
    // flag cannot be cleared, and a default table must be active.
    if (padrao && !ativo)
        throw ERespostaErro(409, "TABELA_PADRAO", "A tabela de preço padrão deve permanecer ativa.");
    // Taking over the role. With demo tables 1 (default) and 2, saving 2 as default clears the
    // flag of 1 and moves its version from 1 to 2. Saving a table that already is the default
    // skips this, so its version is not raised twice.
    if (padrao && !ATabela.Padrao)
        for (TTabelaPrecoSimulada &outra : AEmpresa.Tabelas)
            if (outra.Padrao) {
                outra.Padrao = false;
                // The other table has changed as well, so a client that read it earlier now holds
                // an outdated version.
                ++outra.Versao;
            }
    ATabela.Descricao = descricao;
    ATabela.Padrao = padrao;
    ATabela.Ativo = ativo;
}

// Adds the five price table routes. Changes are made straight in the company's list, which works
// because GravarTabela finishes its checks before it writes.
void RegistrarTabelas(TRotasSimulador &ARotas)
{
    ARotas.Get("/tabelas-preco", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                    httplib::Response &AResposta) {
        const TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeTabela, "CONSULTAR");
        // This register names its filter "somente_ativas"; the other registers here use
        // "somente_ativos".
        const bool somenteAtivas = LerFiltroAtivos(APedido, "somente_ativas");
        // The search text is turned into its comparison key once, before the loop, instead of for
        // each table.
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        TJSON dados = TJSON::array();
        for (const TTabelaPrecoSimulada &tabela : empresa.Tabelas)
            if ((!somenteAtivas || tabela.Ativo) && Contem(tabela.Descricao, pesquisa))
                dados.push_back(TabelaJSON(tabela));
        ResponderJSON(AResposta, TJSON{{"dados", dados}});
    });
    ARotas.Get("/tabelas-preco/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                           httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeTabela, "CONSULTAR");
        ResponderJSON(AResposta, TabelaJSON(TabelaDoCaminho(empresa, APedido)));
    });
    ARotas.Post("/tabelas-preco",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeTabela, "CRIAR");
                    const TJSON corpo = LerCorpoJSON(APedido);
                    // A new table carries version 0: the client has read nothing yet.
                    if (LerInteiro64(corpo, "versao") != 0)
                        throw ERespostaErro(409, "VERSAO_DESATUALIZADA", "Uma tabela nova não tem versão.");
                    TTabelaPrecoSimulada tabela;
                    // The id is drawn only after this call accepts the body, so a refused table
                    // uses up no number. Until then Id is 0, as the duplicate check expects.
                    GravarTabela(empresa, tabela, corpo, true);
                    tabela.Id = ++Catalogo(AEstado).UltimoIdTabela;
                    tabela.Uuid = NovoUUIDSimulador();
                    empresa.Tabelas.push_back(tabela);
                    ResponderJSON(AResposta, TabelaJSON(tabela), 201);
                });
    ARotas.Put("/tabelas-preco/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                           httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeTabela, "ALTERAR");
        TTabelaPrecoSimulada &tabela = TabelaDoCaminho(empresa, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        // The version is compared before anything is written, so a change based on an older
        // reading does not overwrite a newer one.
        ConferirVersao(corpo, tabela.Versao);
        GravarTabela(empresa, tabela, corpo, false);
        ++tabela.Versao;
        ResponderJSON(AResposta, TabelaJSON(tabela));
    });
    ARotas.Delete("/tabelas-preco/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                              httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeTabela, "EXCLUIR");
        // Looks the table up first so that an unknown id is reported as not found. The search
        // below repeats the lookup to get an iterator for erase and therefore finds the same
        // record.
        const int id = TabelaDoCaminho(empresa, APedido).Id;
        const auto tabela =
            std::find_if(empresa.Tabelas.begin(), empresa.Tabelas.end(),
                         [id](const TTabelaPrecoSimulada &ATabela) { return ATabela.Id == id; });
        if (tabela->Padrao)
            throw ERespostaErro(409, "TABELA_PADRAO", "A tabela de preço padrão não pode ser excluída.");
        empresa.Tabelas.erase(tabela);
        ResponderSemConteudo(AResposta);
    });
}

// --- Product categories

const std::string GEntidadeCategoria = "CATEGORIA_PRODUTO";

// Returns a pointer into the company's list, or nullptr for an unknown id and for 0. It lasts only
// until the list is changed.
const TCategoriaSimulada *CategoriaPorId(const TCatalogoEmpresa &AEmpresa, int AId)
{
    for (const TCategoriaSimulada &categoria : AEmpresa.Categorias)
        if (categoria.Id == AId)
            return &categoria;
    return nullptr;
}

// Builds the answer for a category together with what depends on its neighbours: the parent's
// description and whether it has children. Both are looked up on each call, so a renamed parent or
// a removed child shows at once. The whole company is needed for that, not just the category.
TJSON CategoriaJSON(const TCatalogoEmpresa &AEmpresa, const TCategoriaSimulada &ACategoria)
{
    const TCategoriaSimulada *pai = CategoriaPorId(AEmpresa, ACategoria.IdPai);
    const bool possuiFilhas = std::any_of(
        AEmpresa.Categorias.begin(), AEmpresa.Categorias.end(),
        [&ACategoria](const TCategoriaSimulada &AOutra) { return AOutra.IdPai == ACategoria.Id; });
    TJSON objeto = TJSON::object();
    objeto["id_categoria_produto"] = ACategoria.Id;
    objeto["uuid_categoria_produto"] = ACategoria.Uuid;
    // A root answers null for both the parent's id and its description.
    objeto["id_categoria_pai"] = pai ? TJSON(pai->Id) : TJSON(nullptr);
    objeto["descricao_categoria_pai"] = pai ? TJSON(pai->Descricao) : TJSON(nullptr);
    objeto["descricao_categoria_produto"] = ACategoria.Descricao;
    objeto["ativo"] = ACategoria.Ativo;
    objeto["versao"] = ACategoria.Versao;
    objeto["possui_filhas"] = possuiFilhas;
    objeto["em_uso"] = ACategoria.EmUso;
    return objeto;
}

// Finds the category named by the first captured group of the route and returns it in place, for
// the handlers that read or change it.
TCategoriaSimulada &CategoriaDoCaminho(TCatalogoEmpresa &AEmpresa, const httplib::Request &APedido)
{
    return RegistroDoCaminho(AEmpresa.Categorias, APedido,
                             "Categoria de produto " + APedido.matches[1].str() + " não encontrada.");
}

// The parent of category AId (0 for a new one) must exist and be neither the category nor one of its
// descendants: the tree would become a loop.
int LerPai(const TCatalogoEmpresa &AEmpresa, const TJSON &ACorpo, int AId)
{
    // A missing member, null, and an id of zero or less all mean a root category.
    if (!ACorpo.contains("id_categoria_pai") || ACorpo["id_categoria_pai"].is_null())
        return 0;
    const int idPai = LerInteiro(ACorpo, "id_categoria_pai");
    if (idPai <= 0)
        return 0;
    if (!CategoriaPorId(AEmpresa, idPai))
        throw ERespostaErro(422, "CATEGORIA_PAI_INVALIDA", "A categoria pai informada não existe.");
    // Walks from the proposed parent up to the root. In the first company, Bebidas is 2 and its
    // child Refrigerantes is 3: moving 2 under 3 visits 3, then 2, which equals AId, and is
    // refused. The walk ends because the stored tree has no loop, which is the very rule this
    // check keeps. A new category has no descendants, so AId 0 passes.
    for (const TCategoriaSimulada *ancestral = CategoriaPorId(AEmpresa, idPai); ancestral;
         ancestral = CategoriaPorId(AEmpresa, ancestral->IdPai))
        if (AId > 0 && ancestral->Id == AId)
            throw ERespostaErro(
                422, "CATEGORIA_PAI_CICLICA",
                "A categoria pai não pode ser a própria categoria nem uma de suas descendentes.");
    return idPai;
}

// Checks the parent first, because descriptions need to be unique only under one parent: two
// branches may each have a category called "Outros". The caller sets the id of a new category or
// raises the version of a stored one.
void GravarCategoria(TCatalogoEmpresa &AEmpresa, TCategoriaSimulada &ACategoria, const TJSON &ACorpo)
{
    const int idPai = LerPai(AEmpresa, ACorpo, ACategoria.Id);
    const std::string descricao =
        TextoObrigatorio(ACorpo, "descricao_categoria_produto", "Informe a descrição.");
    for (const TCategoriaSimulada &outra : AEmpresa.Categorias)
        if (outra.Id != ACategoria.Id && outra.IdPai == idPai &&
            ChaveDescricaoSimulador(outra.Descricao) == ChaveDescricaoSimulador(descricao))
            throw ERespostaErro(409, "DESCRICAO_DUPLICADA",
                                "Já existe uma categoria \"" + outra.Descricao +
                                    "\" sob a mesma categoria pai.");
    ACategoria.IdPai = idPai;
    ACategoria.Descricao = descricao;
    ACategoria.Ativo = LerLogico(ACorpo, "ativo");
}

// Adds the category routes. The list is flat and in stored order; clients rebuild the tree from
// "id_categoria_pai".
void RegistrarCategorias(TRotasSimulador &ARotas)
{
    ARotas.Get("/categorias-produto",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TCatalogoEmpresa &empresa =
                       CatalogoPermitido(AEstado, APedido, GEntidadeCategoria, "CONSULTAR");
                   const bool somenteAtivos = LerFiltroAtivos(APedido, "somente_ativos");
                   const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
                   TJSON dados = TJSON::array();
                   for (const TCategoriaSimulada &categoria : empresa.Categorias) {
                       // A category is also found through its parent's description: searching for
                       // "Bebidas" brings Bebidas and its children Refrigerantes and Sucos. Only
                       // the direct parent counts, not the levels above it.
                       const TCategoriaSimulada *pai = CategoriaPorId(empresa, categoria.IdPai);
                       if ((!somenteAtivos || categoria.Ativo) && (Contem(categoria.Descricao, pesquisa) ||
                                                                   (pai && Contem(pai->Descricao, pesquisa))))
                           dados.push_back(CategoriaJSON(empresa, categoria));
                   }
                   ResponderJSON(AResposta, TJSON{{"dados", dados}});
               });
    ARotas.Get("/categorias-produto/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeCategoria, "CONSULTAR");
        ResponderJSON(AResposta, CategoriaJSON(empresa, CategoriaDoCaminho(empresa, APedido)));
    });
    ARotas.Post("/categorias-produto", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                          httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeCategoria, "CRIAR");
        TCategoriaSimulada categoria;
        // The category is a local object at this point, so a refused body adds nothing to the list
        // and uses up no id.
        GravarCategoria(empresa, categoria, LerCorpoJSON(APedido));
        categoria.Id = ++Catalogo(AEstado).UltimoIdCategoria;
        categoria.Uuid = NovoUUIDSimulador();
        empresa.Categorias.push_back(categoria);
        ResponderJSON(AResposta, CategoriaJSON(empresa, categoria), 201);
    });
    ARotas.Put("/categorias-produto/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeCategoria, "ALTERAR");
        TCategoriaSimulada &categoria = CategoriaDoCaminho(empresa, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        ConferirVersao(corpo, categoria.Versao);
        GravarCategoria(empresa, categoria, corpo);
        ++categoria.Versao;
        ResponderJSON(AResposta, CategoriaJSON(empresa, categoria));
    });
    ARotas.Delete("/categorias-produto/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                   httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeCategoria, "EXCLUIR");
        // Kept by value, since the erase below moves records within the list and a reference would
        // then see another category.
        const int id = CategoriaDoCaminho(empresa, APedido).Id;
        // Children are checked before use by products, so a category with both obstacles is
        // answered with CATEGORIA_COM_FILHAS. Removing a parent would leave its children pointing
        // at an id that no longer exists.
        if (std::any_of(empresa.Categorias.begin(), empresa.Categorias.end(),
                        [id](const TCategoriaSimulada &AOutra) { return AOutra.IdPai == id; }))
            throw ERespostaErro(409, "CATEGORIA_COM_FILHAS",
                                "A categoria não pode ser excluída porque possui categorias filhas.");
        // The lookup cannot give nullptr here: the id was found a few lines above and nothing has
        // been removed since.
        if (CategoriaPorId(empresa, id)->EmUso)
            throw ERespostaErro(409, "CATEGORIA_EM_USO",
                                "A categoria não pode ser excluída porque está vinculada a produtos.");
        std::erase_if(empresa.Categorias,
                      [id](const TCategoriaSimulada &ACategoria) { return ACategoria.Id == id; });
        ResponderSemConteudo(AResposta);
    });
}

// --- Units of measure

const std::string GEntidadeUnidade = "UNIDADE_MEDIDA";

// Gives the client "em_uso" too, so it can know beforehand that symbol and decimal places are
// fixed.
TJSON UnidadeJSON(const TUnidadeSimuladaMedida &AUnidade)
{
    return TJSON{{"id_unidade_medida", AUnidade.Id},
                 {"uuid_unidade_medida", AUnidade.Uuid},
                 {"descricao_unidade_medida", AUnidade.Descricao},
                 {"sigla_unidade_medida", AUnidade.Sigla},
                 {"casas_decimais_quantidade", AUnidade.Casas},
                 {"ativo", AUnidade.Ativo},
                 {"em_uso", AUnidade.EmUso},
                 {"versao", AUnidade.Versao}};
}

// Finds the unit named by the first captured group of the route and returns it in place in the
// company's list.
TUnidadeSimuladaMedida &UnidadeDoCaminho(TCatalogoEmpresa &AEmpresa, const httplib::Request &APedido)
{
    return RegistroDoCaminho(AEmpresa.Unidades, APedido,
                             "Unidade de medida " + APedido.matches[1].str() + " não encontrada.");
}

// Validates a unit and writes it into AUnidade. Uniqueness applies to the symbol alone; two units
// may share a description.
void GravarUnidade(TCatalogoEmpresa &AEmpresa, TUnidadeSimuladaMedida &AUnidade, const TJSON &ACorpo)
{
    const std::string descricao =
        TextoObrigatorio(ACorpo, "descricao_unidade_medida", "Informe a descrição.");
    // Raised before the comparisons below, so sending "kg" for a unit in use stored as "KG" counts
    // as unchanged and is accepted.
    const std::string sigla =
        MaiusculasASCII(TextoObrigatorio(ACorpo, "sigla_unidade_medida", "Informe a sigla."));
    const int casas = LerInteiro(ACorpo, "casas_decimais_quantidade");
    if (casas < 0 || casas > 6)
        throw ERespostaErro(422, "CASAS_DECIMAIS_INVALIDAS", "As casas decimais da quantidade vão de 0 a 6.");
    // Changing the symbol or the decimal places would change how existing quantities are read, so
    // for a unit in use only the same values may be sent again.
    if (AUnidade.EmUso && (sigla != AUnidade.Sigla || casas != AUnidade.Casas))
        throw ERespostaErro(409, "UNIDADE_EM_USO",
                            "A unidade de medida já está em uso: somente a descrição e a situação podem ser "
                            "alteradas.");
    for (const TUnidadeSimuladaMedida &outra : AEmpresa.Unidades)
        if (outra.Id != AUnidade.Id && ChaveDescricaoSimulador(outra.Sigla) == ChaveDescricaoSimulador(sigla))
            throw ERespostaErro(409, "SIGLA_DUPLICADA",
                                "Já existe uma unidade de medida com a sigla \"" + outra.Sigla + "\".");
    AUnidade.Descricao = descricao;
    AUnidade.Sigla = sigla;
    AUnidade.Casas = casas;
    AUnidade.Ativo = LerLogico(ACorpo, "ativo");
}

// Adds the unit routes. They follow the pattern of the price tables, except that a new unit is
// accepted without looking at a version.
void RegistrarUnidades(TRotasSimulador &ARotas)
{
    ARotas.Get("/unidades-medida", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                      httplib::Response &AResposta) {
        const TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeUnidade, "CONSULTAR");
        const bool somenteAtivos = LerFiltroAtivos(APedido, "somente_ativos");
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        TJSON dados = TJSON::array();
        // The search matches the description or the symbol, so both "Quilograma" and "KG" lead to
        // the same unit.
        for (const TUnidadeSimuladaMedida &unidade : empresa.Unidades)
            if ((!somenteAtivos || unidade.Ativo) &&
                (Contem(unidade.Descricao, pesquisa) || Contem(unidade.Sigla, pesquisa)))
                dados.push_back(UnidadeJSON(unidade));
        ResponderJSON(AResposta, TJSON{{"dados", dados}});
    });
    ARotas.Get("/unidades-medida/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                             httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeUnidade, "CONSULTAR");
        ResponderJSON(AResposta, UnidadeJSON(UnidadeDoCaminho(empresa, APedido)));
    });
    ARotas.Post("/unidades-medida", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                       httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeUnidade, "CRIAR");
        TUnidadeSimuladaMedida unidade;
        GravarUnidade(empresa, unidade, LerCorpoJSON(APedido));
        unidade.Id = ++Catalogo(AEstado).UltimoIdUnidade;
        unidade.Uuid = NovoUUIDSimulador();
        empresa.Unidades.push_back(unidade);
        ResponderJSON(AResposta, UnidadeJSON(unidade), 201);
    });
    ARotas.Put("/unidades-medida/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                             httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeUnidade, "ALTERAR");
        TUnidadeSimuladaMedida &unidade = UnidadeDoCaminho(empresa, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        // Must come before GravarUnidade, which writes straight into the stored unit.
        ConferirVersao(corpo, unidade.Versao);
        GravarUnidade(empresa, unidade, corpo);
        ++unidade.Versao;
        ResponderJSON(AResposta, UnidadeJSON(unidade));
    });
    ARotas.Delete("/unidades-medida/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeUnidade, "EXCLUIR");
        const TUnidadeSimuladaMedida &unidade = UnidadeDoCaminho(empresa, APedido);
        if (unidade.EmUso)
            throw ERespostaErro(409, "UNIDADE_EM_USO",
                                "A unidade de medida não pode ser excluída porque já está em uso.");
        // Copied out because erase_if shifts the following units over the erased one, and the
        // reference would then show the id of another unit.
        const int id = unidade.Id;
        std::erase_if(empresa.Unidades,
                      [id](const TUnidadeSimuladaMedida &AOutra) { return AOutra.Id == id; });
        ResponderSemConteudo(AResposta);
    });
}

// --- Product attributes

const std::string GEntidadeAtributo = "PRODUTO_ATRIBUTO";

// Answers the attribute with its options nested, in the order in which they are stored, which
// AplicarOpcoes keeps sorted by "ordem".
TJSON AtributoJSON(const TAtributoSimulado &AAtributo)
{
    TJSON opcoes = TJSON::array();
    for (const TOpcaoSimulada &opcao : AAtributo.Opcoes)
        opcoes.push_back(TJSON{{"id_produto_atributo_opcao", opcao.Id},
                               {"uuid_produto_atributo_opcao", opcao.Uuid},
                               {"codigo", opcao.Codigo},
                               {"descricao_opcao", opcao.Descricao},
                               {"ordem", opcao.Ordem},
                               {"ativo", opcao.Ativo},
                               {"versao", opcao.Versao},
                               {"em_uso", opcao.EmUso}});
    return TJSON{{"id_produto_atributo", AAtributo.Id},
                 {"uuid_produto_atributo", AAtributo.Uuid},
                 {"codigo", AAtributo.Codigo},
                 {"descricao_atributo", AAtributo.Descricao},
                 {"ativo", AAtributo.Ativo},
                 {"versao", AAtributo.Versao},
                 {"em_uso", AAtributo.EmUso},
                 {"opcoes", opcoes}};
}

// Finds the attribute named by the first captured group of the route and returns it in place; the
// change handler copies it before applying anything.
TAtributoSimulado &AtributoDoCaminho(TCatalogoEmpresa &AEmpresa, const httplib::Request &APedido)
{
    return RegistroDoCaminho(AEmpresa.Atributos, APedido,
                             "Atributo de produto " + APedido.matches[1].str() + " não encontrado.");
}

// Applies the option list as the client marked it: "novo" creates, "alterado" changes (with the version
// read), "excluido" removes (not an option in use), "sem_alteracao" keeps. Options the list leaves out stay.
std::vector<TOpcaoSimulada> AplicarOpcoes(TCatalogoProdutosSimulado &ACatalogo,
                                          const TAtributoSimulado &AAtual, const TJSON &ACorpo)
{
    // The list is required even when no option changes; an empty one keeps the options as they
    // are.
    if (!ACorpo.contains("opcoes") || !ACorpo["opcoes"].is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O membro \"opcoes\" deve ser uma lista.");
    // Works on a copy and returns it, so the stored options stay untouched when a later item is
    // refused.
    std::vector<TOpcaoSimulada> opcoes = AAtual.Opcoes;
    // Finds the option an item refers to inside the working copy. The reference is used within one
    // pass of the loop only, because a later push_back may move the options.
    const auto procurar = [&opcoes](const TJSON &AItem) -> TOpcaoSimulada & {
        const TJSON &id =
            AItem.contains("id_produto_atributo_opcao") ? AItem["id_produto_atributo_opcao"] : TJSON();
        // A missing or non-integer id becomes 0, which no option has, so it ends in the 404 below.
        const int valor = id.is_number_integer() ? id.get<int>() : 0;
        const auto opcao = std::find_if(opcoes.begin(), opcoes.end(),
                                        [valor](const TOpcaoSimulada &AOpcao) { return AOpcao.Id == valor; });
        if (opcao == opcoes.end())
            throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO", "Opção de atributo não encontrada.");
        return *opcao;
    };
    for (const TJSON &item : ACorpo["opcoes"]) {
        if (!item.is_object())
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Cada opção deve ser um objeto.");
        const std::string estado = LerTexto(item, "estado");
        if (estado == "sem_alteracao") {
            // The result is not needed; the call is there to refuse an id that is not among the
            // options.
            procurar(item);
            continue;
        }
        if (estado == "excluido") {
            const TOpcaoSimulada &opcao = procurar(item);
            if (opcao.EmUso)
                throw ERespostaErro(409, "OPCAO_EM_USO",
                                    "A opção \"" + opcao.Descricao +
                                        "\" já participa de modelos e não pode ser "
                                        "excluída.");
            // Copied before the erase, which shifts the remaining options over the one that opcao
            // refers to.
            const int id = opcao.Id;
            std::erase_if(opcoes, [id](const TOpcaoSimulada &AOpcao) { return AOpcao.Id == id; });
            continue;
        }
        TOpcaoSimulada nova;
        // Points at the new option or at an existing one, so the reading of fields below serves
        // both "novo" and "alterado".
        TOpcaoSimulada *opcao = &nova;
        if (estado == "alterado") {
            opcao = &procurar(item);
            // An item without "versao" is applied without the check. One sent with version 1
            // against a stored version 2 is refused.
            if (item.contains("versao") && LerInteiro64(item, "versao") != opcao->Versao)
                throw ERespostaErro(409, "VERSAO_DESATUALIZADA",
                                    "A opção \"" + opcao->Descricao + "\" foi alterada por outro usuário.");
            ++opcao->Versao;
        } else if (estado != "novo") {
            throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                                "Estado de opção desconhecido: \"" + estado + "\".");
        }
        const std::string codigo =
            MaiusculasASCII(TextoObrigatorio(item, "codigo", "Informe o código da opção."));
        // Compared in capitals, the form in which codes are stored. A new option is not in use, so
        // this concerns changed ones only.
        if (opcao->EmUso && codigo != opcao->Codigo)
            throw ERespostaErro(409, "OPCAO_EM_USO", "O código de uma opção em uso não pode ser alterado.");
        opcao->Codigo = codigo;
        opcao->Descricao = TextoObrigatorio(item, "descricao_opcao", "Informe a descrição da opção.");
        opcao->Ordem = LerInteiro(item, "ordem");
        opcao->Ativo = LerLogico(item, "ativo");
        // A new option joins the list only once all its fields were read. Numbers drawn for a
        // request that is refused afterwards are not given back, so option ids may have gaps.
        if (estado == "novo") {
            nova.Id = ++ACatalogo.UltimoIdOpcao;
            nova.Uuid = NovoUUIDSimulador();
            opcoes.push_back(nova);
        }
    }
    // Duplicates are looked for after all items were applied, not one by one. That allows a
    // request to swap the codes of two options, or to remove "AZ" and create another "AZ",
    // although a state in between would collide.
    for (std::size_t i = 0; i < opcoes.size(); ++i)
        for (std::size_t j = i + 1; j < opcoes.size(); ++j) {
            if (ChaveDescricaoSimulador(opcoes[i].Codigo) == ChaveDescricaoSimulador(opcoes[j].Codigo))
                throw ERespostaErro(409, "OPCAO_DUPLICADA", "Já existe uma opção com esse código.");
            if (ChaveDescricaoSimulador(opcoes[i].Descricao) == ChaveDescricaoSimulador(opcoes[j].Descricao))
                throw ERespostaErro(409, "OPCAO_DUPLICADA", "Já existe uma opção com essa descrição.");
        }
    // The stable sort keeps equal keys in list order: with stored keys 1, 2, 3 and a new option of
    // key 2, the new one lands right after the stored 2.
    std::stable_sort(opcoes.begin(), opcoes.end(),
                     [](const TOpcaoSimulada &A, const TOpcaoSimulada &B) { return A.Ordem < B.Ordem; });
    return opcoes;
}

// Validates an attribute with its options and writes it into AAtributo. It may throw after the
// first assignments, so callers hand it a local object or a copy, not the stored attribute. Only
// the code has to be unique; descriptions may repeat.
void GravarAtributo(TCatalogoProdutosSimulado &ACatalogo, TCatalogoEmpresa &AEmpresa,
                    TAtributoSimulado &AAtributo, const TJSON &ACorpo)
{
    const std::string codigo =
        MaiusculasASCII(TextoObrigatorio(ACorpo, "codigo", "Informe o código do atributo."));
    const std::string descricao =
        TextoObrigatorio(ACorpo, "descricao_atributo", "Informe a descrição do atributo.");
    if (AAtributo.EmUso && codigo != AAtributo.Codigo)
        throw ERespostaErro(409, "ATRIBUTO_EM_USO", "O código de um atributo em uso não pode ser alterado.");
    for (const TAtributoSimulado &outro : AEmpresa.Atributos)
        if (outro.Id != AAtributo.Id &&
            ChaveDescricaoSimulador(outro.Codigo) == ChaveDescricaoSimulador(codigo))
            throw ERespostaErro(409, "CODIGO_DUPLICADO",
                                "Já existe um atributo de produto com o código \"" + outro.Codigo + "\".");
    // Runs after the checks of the attribute itself, so a refused code draws no option ids.
    std::vector<TOpcaoSimulada> opcoes = AplicarOpcoes(ACatalogo, AAtributo, ACorpo);
    AAtributo.Codigo = codigo;
    AAtributo.Descricao = descricao;
    AAtributo.Ativo = LerLogico(ACorpo, "ativo");
    AAtributo.Opcoes = std::move(opcoes);
}

// Adds the attribute routes. There are none for single options: they travel inside the attribute,
// and one request changes all of them together.
void RegistrarAtributos(TRotasSimulador &ARotas)
{
    ARotas.Get("/atributos-produto", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                        httplib::Response &AResposta) {
        const TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeAtributo, "CONSULTAR");
        const bool somenteAtivos = LerFiltroAtivos(APedido, "somente_ativos");
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        TJSON dados = TJSON::array();
        for (const TAtributoSimulado &atributo : empresa.Atributos)
            if ((!somenteAtivos || atributo.Ativo) &&
                (Contem(atributo.Codigo, pesquisa) || Contem(atributo.Descricao, pesquisa)))
                dados.push_back(AtributoJSON(atributo));
        ResponderJSON(AResposta, TJSON{{"dados", dados}});
    });
    ARotas.Get("/atributos-produto/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                               httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeAtributo, "CONSULTAR");
        ResponderJSON(AResposta, AtributoJSON(AtributoDoCaminho(empresa, APedido)));
    });
    ARotas.Post("/atributos-produto", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                         httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeAtributo, "CRIAR");
        TAtributoSimulado atributo;
        // The attribute starts without options, so items marked other than "novo" find nothing to
        // refer to and are refused.
        GravarAtributo(Catalogo(AEstado), empresa, atributo, LerCorpoJSON(APedido));
        atributo.Id = ++Catalogo(AEstado).UltimoIdAtributo;
        atributo.Uuid = NovoUUIDSimulador();
        empresa.Atributos.push_back(atributo);
        ResponderJSON(AResposta, AtributoJSON(atributo), 201);
    });
    ARotas.Put("/atributos-produto/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                               httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeAtributo, "ALTERAR");
        TAtributoSimulado &atributo = AtributoDoCaminho(empresa, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        ConferirVersao(corpo, atributo.Versao);
        // All or nothing: a refused option leaves the stored attribute as it was.
        TAtributoSimulado copia = atributo;
        // Still checked against the company's list, where the original remains; it is skipped
        // there because the copy has the same id.
        GravarAtributo(Catalogo(AEstado), empresa, copia, corpo);
        ++copia.Versao;
        // The stored attribute is replaced in one step, after the last point where the request can
        // be refused.
        atributo = std::move(copia);
        ResponderJSON(AResposta, AtributoJSON(atributo));
    });
    ARotas.Delete("/atributos-produto/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                  httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeAtributo, "EXCLUIR");
        const TAtributoSimulado &atributo = AtributoDoCaminho(empresa, APedido);
        if (atributo.EmUso)
            throw ERespostaErro(409, "ATRIBUTO_EM_USO",
                                "Este atributo participa de modelos e não pode ser excluído.");
        // Copied because the erase moves the attributes behind it, changing what the reference
        // shows.
        const int id = atributo.Id;
        std::erase_if(empresa.Atributos, [id](const TAtributoSimulado &AOutro) { return AOutro.Id == id; });
        ResponderSemConteudo(AResposta);
    });
}

// --- Products

const std::string GEntidadeProduto = "PRODUTO";

// The next internal code (type 1), the same sequence for presentations and variations.
std::string NovoCodigoInterno(TCatalogoProdutosSimulado &ACatalogo)
{
    // Pads to six digits: 42 gives "SKU000042". A longer number is used whole, so 1234567 gives
    // "SKU1234567"; without the size test the unsigned subtraction would wrap round to a huge
    // count.
    std::string numero = std::to_string(++ACatalogo.UltimoCodigoInterno);
    return "SKU" + std::string(numero.size() < 6 ? 6 - numero.size() : 0, '0') + numero;
}

// Tells whether decimal text is greater than zero without converting it: no leading minus and at
// least one digit other than 0. "0.0500" is positive, while "0.0000" and "-1.0000" are not. The
// text must not be empty, since front() needs a first character.
bool Positivo(const std::string &ADecimal)
{
    return ADecimal.front() != '-' &&
           std::any_of(ADecimal.begin(), ADecimal.end(), [](char c) { return c >= '1' && c <= '9'; });
}

// The id an item carries, or 0 when it is missing or not an integer. Stored items have ids from 1
// up, so 0 finds none of them.
int IdDoItem(const TJSON &AItem, const char *ANome)
{
    return AItem.contains(ANome) && AItem[ANome].is_number_integer() ? AItem[ANome].get<int>() : 0;
}

// Applies one nested list as the client marked it: "novo" creates (through ACriar), "alterado" changes
// (through AAlterar, with the version read), "excluido" removes, "sem_alteracao" keeps (through AManter,
// for the lists nested further). Items the list leaves out stay.
template<class FCriar, class FAlterar, class FManter, class FExcluir>
void AplicarItens(TJSON &AAtuais, const TJSON &AEnviados, const char *ACampoId, const std::string &ANome,
                  FCriar ACriar, FAlterar AAlterar, FManter AManter, FExcluir AExcluir)
{
    // Items are applied in the order sent, straight into AAtuais. When one is refused the earlier
    // ones stay applied, so the product handlers pass a product that is not the stored one.
    for (const TJSON &item : AEnviados) {
        if (!item.is_object())
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Cada " + ANome + " deve ser um objeto.");
        const std::string estado = LerTexto(item, "estado");
        if (estado == "novo") {
            // The new item is built completely before it is added; if ACriar throws, the list
            // stays as it was.
            AAtuais.push_back(ACriar(item));
            continue;
        }
        const int id = IdDoItem(item, ACampoId);
        const TJSON::iterator atual = std::find_if(AAtuais.begin(), AAtuais.end(), [&](const TJSON &AAtual) {
            return AAtual[ACampoId].get<int>() == id;
        });
        if (atual == AAtuais.end())
            throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                                "Item de produto (" + ANome + ") não encontrado.");
        if (estado == "excluido") {
            // AExcluir may forbid the removal by throwing, which is why it runs before the erase.
            AExcluir(*atual);
            AAtuais.erase(atual);
        } else if (estado == "alterado") {
            // The version is compared only when the client sent one, and it is raised after
            // AAlterar has accepted the change.
            if (item.contains("versao") &&
                LerInteiro64(item, "versao") != (*atual)["versao"].get<std::int64_t>())
                throw ERespostaErro(409, "VERSAO_DESATUALIZADA",
                                    "Um item do produto (" + ANome + ") foi alterado por outro usuário.");
            AAlterar(*atual, item);
            (*atual)["versao"] = (*atual)["versao"].get<std::int64_t>() + 1;
        } else if (estado == "sem_alteracao") {
            // The item itself keeps its version, but lists inside it may still change: a
            // presentation sent as "sem_alteracao" can carry a price marked "alterado", and then
            // only the version of that price rises.
            AManter(*atual, item);
        } else {
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Estado desconhecido: \"" + estado + "\".");
        }
    }
}

// Fills one code of a presentation from the client's item. Only types 2 and 3 may be sent; type 1
// is the internal code, which the simulator creates itself. A code written here is not the main
// one.
void GravarCodigo(TJSON &ACodigo, const TJSON &AItem)
{
    const int tipo = LerInteiro(AItem, "tipo_codigo");
    if (tipo == 1 || tipo == 4 || (tipo != 2 && tipo != 3))
        throw ERespostaErro(422, "TIPO_CODIGO_INVALIDO", "O tipo deste código não pode ser informado.");
    ACodigo["tipo_codigo"] = tipo;
    ACodigo["codigo"] = TextoObrigatorio(AItem, "codigo", "Informe o código.");
    ACodigo["principal"] = false;
    ACodigo["ativo"] = LerLogico(AItem, "ativo");
}

// Fills one price of a presentation. The table must belong to the same company, and its
// description and default flag are copied into the price so that the answer needs no lookup.
// Amounts stay decimal text, which avoids binary rounding.
void GravarPreco(const TCatalogoEmpresa &AEmpresa, TJSON &APreco, const TJSON &AItem)
{
    const int idTabela = LerInteiro(AItem, "id_tabela_preco");
    const auto tabela = std::find_if(AEmpresa.Tabelas.begin(), AEmpresa.Tabelas.end(),
                                     [idTabela](const TTabelaPrecoSimulada &T) { return T.Id == idTabela; });
    if (tabela == AEmpresa.Tabelas.end())
        throw ERespostaErro(422, "TABELA_INVALIDA", "Tabela de preço não encontrada.");
    const std::string preco = LerDecimal(AItem, "preco_venda", 4);
    // Zero is refused as well as a negative price, so "0.0000" does not pass.
    if (!Positivo(preco))
        throw ERespostaErro(422, "PRECO_INVALIDO", "Informe um preço de venda maior que zero.");
    APreco["id_tabela_preco"] = tabela->Id;
    APreco["descricao_tabela_preco"] = tabela->Descricao;
    APreco["tabela_padrao"] = tabela->Padrao;
    APreco["preco_venda"] = preco;
    APreco["tipo_formacao"] = LerInteiro(AItem, "tipo_formacao");
    APreco["percentual_formacao"] = LerDecimal(AItem, "percentual_formacao", 4);
    APreco["custo_apresentacao_formacao"] = LerDecimal(AItem, "custo_apresentacao_formacao", 8);
    // Missing and null both store null, meaning that the price has no discount limit of its own.
    // ProdutosSimulados turns that null into an empty string.
    APreco["desconto_maximo"] = AItem.contains("desconto_maximo") && !AItem["desconto_maximo"].is_null()
                                    ? TJSON(LerDecimal(AItem, "desconto_maximo", 4))
                                    : TJSON();
}

// Fills the presentation's own members; its codes and prices are left to
// AplicarItensDaApresentacao. Whether the product has exactly one base presentation cannot be
// judged from one item, so AplicarApresentacoes checks that afterwards.
void GravarApresentacao(const TCatalogoEmpresa &AEmpresa, TJSON &AApresentacao, const TJSON &AItem)
{
    const int idUnidade = LerInteiro(AItem, "id_unidade_medida");
    const auto unidade =
        std::find_if(AEmpresa.Unidades.begin(), AEmpresa.Unidades.end(),
                     [idUnidade](const TUnidadeSimuladaMedida &U) { return U.Id == idUnidade; });
    if (unidade == AEmpresa.Unidades.end())
        throw ERespostaErro(422, "UNIDADE_INVALIDA", "Unidade de medida não encontrada.");
    const std::string quantidade = LerDecimal(AItem, "quantidade_unidade_base", 6);
    // The quantity says how many base units the presentation holds, such as 12 for a box of 12, so
    // zero or less has no meaning.
    if (!Positivo(quantidade))
        throw ERespostaErro(422, "QUANTIDADE_INVALIDA", "Informe uma quantidade maior que zero.");
    AApresentacao["id_unidade_medida"] = unidade->Id;
    AApresentacao["descricao_unidade_medida"] = unidade->Descricao;
    AApresentacao["sigla_unidade_medida"] = unidade->Sigla;
    AApresentacao["descricao_apresentacao"] =
        TextoObrigatorio(AItem, "descricao_apresentacao", "Informe a descrição da apresentação.");
    AApresentacao["quantidade_unidade_base"] = quantidade;
    AApresentacao["apresentacao_base"] = LerLogico(AItem, "apresentacao_base");
    AApresentacao["ativo"] = LerLogico(AItem, "ativo");
}

// The codes and prices of one presentation, as the client marked them.
void AplicarItensDaApresentacao(TCatalogoProdutosSimulado &ACatalogo, const TCatalogoEmpresa &AEmpresa,
                                TJSON &AApresentacao, const TJSON &AItem)
{
    // Codes and prices have no lists inside them, so an item sent as "sem_alteracao" needs nothing
    // beyond being found.
    const auto nada = [](TJSON &, const TJSON &) {};
    AplicarItens(
        AApresentacao["codigos"], ListaDoCorpo(AItem, "codigos"), "id_produto_codigo", "código",
        [&](const TJSON &ACodigo) {
            TJSON novo{{"id_produto_codigo", ++ACatalogo.UltimoIdItemProduto},
                       {"uuid_produto_codigo", NovoUUIDSimulador()}};
            GravarCodigo(novo, ACodigo);
            // Set last because AplicarItens raises the version only for changed items; a new one
            // has to start with it.
            novo["versao"] = 1;
            return novo;
        },
        GravarCodigo, nada,
        [](const TJSON &ACodigo) {
            // Each presentation is created with one internal code, and this keeps it from being
            // taken away.
            if (ACodigo["tipo_codigo"].get<int>() == 1)
                throw ERespostaErro(409, "CODIGO_INTERNO", "O código interno não pode ser excluído.");
        });
    AplicarItens(
        AApresentacao["precos"], ListaDoCorpo(AItem, "precos"), "id_produto_apresentacao_preco", "preço",
        [&](const TJSON &APreco) {
            TJSON novo{{"id_produto_apresentacao_preco", ++ACatalogo.UltimoIdItemProduto},
                       {"uuid_produto_apresentacao_preco", NovoUUIDSimulador()}};
            GravarPreco(AEmpresa, novo, APreco);
            novo["versao"] = 1;
            return novo;
        },
        [&](TJSON &AAtual, const TJSON &APreco) { GravarPreco(AEmpresa, AAtual, APreco); }, nada,
        [](const TJSON &) {});
    // Looks at the finished list, so a request may remove the price of a table and add a new one
    // for the same table. Two prices left for one table are refused.
    std::vector<int> tabelas;
    for (const TJSON &preco : AApresentacao["precos"]) {
        const int tabela = preco["id_tabela_preco"].get<int>();
        if (std::find(tabelas.begin(), tabelas.end(), tabela) != tabelas.end())
            throw ERespostaErro(409, "PRECO_DUPLICADO", "A apresentação já tem preço nesta tabela.");
        tabelas.push_back(tabela);
    }
}

// Applies the list of presentations with their nested lists, then checks the rules that concern
// the product as a whole. It changes AProduto before those checks, so callers need a product they
// can throw away.
void AplicarApresentacoes(TCatalogoProdutosSimulado &ACatalogo, const TCatalogoEmpresa &AEmpresa,
                          TProdutoSimulado &AProduto, const TJSON &ACorpo)
{
    AplicarItens(
        AProduto.Apresentacoes, ListaDoCorpo(ACorpo, "apresentacoes"), "id_produto_apresentacao",
        "apresentação",
        [&](const TJSON &AItem) {
            // Drawn once and used twice, as "codigo_interno" and as the code of type 1, so that
            // the two agree.
            const std::string codigoInterno = NovoCodigoInterno(ACatalogo);
            // With 9 as the last item number, the presentation becomes 10, its internal code 11
            // and the first code sent by the client 12, since all of them share one sequence.
            TJSON nova{{"id_produto_apresentacao", ++ACatalogo.UltimoIdItemProduto},
                       {"uuid_produto_apresentacao", NovoUUIDSimulador()}};
            GravarApresentacao(AEmpresa, nova, AItem);
            nova["codigo_interno"] = codigoInterno;
            nova["versao"] = 1;
            // Every presentation has its internal code as its main code.
            nova["codigos"] = TJSON::array({TJSON{{"id_produto_codigo", ++ACatalogo.UltimoIdItemProduto},
                                                  {"uuid_produto_codigo", NovoUUIDSimulador()},
                                                  {"tipo_codigo", 1},
                                                  {"codigo", codigoInterno},
                                                  {"principal", true},
                                                  {"ativo", true},
                                                  {"versao", 1}}});
            // Both lists must exist before the client's codes and prices are applied to them.
            nova["precos"] = TJSON::array();
            AplicarItensDaApresentacao(ACatalogo, AEmpresa, nova, AItem);
            return nova;
        },
        [&](TJSON &AAtual, const TJSON &AItem) {
            GravarApresentacao(AEmpresa, AAtual, AItem);
            AplicarItensDaApresentacao(ACatalogo, AEmpresa, AAtual, AItem);
        },
        [&](TJSON &AAtual, const TJSON &AItem) {
            // An unchanged presentation still has its codes and prices applied, without touching
            // its own members or version.
            AplicarItensDaApresentacao(ACatalogo, AEmpresa, AAtual, AItem);
        },
        [](const TJSON &AAtual) {
            if (AAtual["apresentacao_base"].get<bool>())
                throw ERespostaErro(409, "APRESENTACAO_BASE",
                                    "A apresentação principal não pode ser excluída.");
        });
    // Counted after the whole list was applied, so one request can move the base role by changing
    // two presentations. A product left with no presentation has no base and is refused here too.
    const auto bases = std::count_if(AProduto.Apresentacoes.begin(), AProduto.Apresentacoes.end(),
                                     [](const TJSON &A) { return A["apresentacao_base"].get<bool>(); });
    if (bases != 1)
        throw ERespostaErro(422, "APRESENTACAO_BASE",
                            "O produto deve ter exatamente uma apresentação principal.");
    // The quantities of the other presentations are multiples of the base, so the base itself has
    // to be 1. The value is text and is compared as text, so just these two spellings pass.
    for (const TJSON &apresentacao : AProduto.Apresentacoes)
        if (apresentacao["apresentacao_base"].get<bool>() && apresentacao["quantidade_unidade_base"] != "1" &&
            apresentacao["quantidade_unidade_base"] != "1.000000")
            throw ERespostaErro(422, "APRESENTACAO_BASE",
                                "A apresentação principal sempre representa uma unidade.");
}

// The variation model: attributes and options named by id (codes and descriptions taken from the
// attribute register), combinations by key; a combination already stored keeps its product and code, a
// new one gets both.
void AplicarModelo(TCatalogoProdutosSimulado &ACatalogo, TCatalogoEmpresa &AEmpresa,
                   TProdutoSimulado &AProduto, const TJSON &AModelo)
{
    if (!AModelo.is_object())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O membro \"modelo\" deve ser um objeto.");
    // Copy of the earlier model, or one without combinations for a product that had none, so the
    // search for known keys below needs no special case.
    TJSON anterior = AProduto.Modelo.is_object() ? AProduto.Modelo : TJSON{{"combinacoes", TJSON::array()}};
    TJSON atributos = TJSON::array();
    std::map<int, std::pair<std::string, std::string>> opcoesUsadas; // id: code, description
    // The attributes are rebuilt from the request: one the client leaves out drops out of the
    // model. This differs from AplicarItens, where items left out stay.
    for (const TJSON &item : ListaDoCorpo(AModelo, "atributos")) {
        const int id = LerInteiro(item, "id_produto_atributo");
        const auto atributo = std::find_if(AEmpresa.Atributos.begin(), AEmpresa.Atributos.end(),
                                           [id](const TAtributoSimulado &A) { return A.Id == id; });
        if (atributo == AEmpresa.Atributos.end())
            throw ERespostaErro(422, "ATRIBUTO_INVALIDO", "Atributo de produto não encontrado.");
        atributo->EmUso = true;
        TJSON opcoes = TJSON::array();
        for (const TJSON &opcaoEnviada : ListaDoCorpo(item, "opcoes")) {
            const int idOpcao = LerInteiro(opcaoEnviada, "id_produto_atributo_opcao");
            const auto opcao = std::find_if(atributo->Opcoes.begin(), atributo->Opcoes.end(),
                                            [idOpcao](const TOpcaoSimulada &O) { return O.Id == idOpcao; });
            if (opcao == atributo->Opcoes.end())
                throw ERespostaErro(422, "OPCAO_INVALIDA", "Opção de atributo não encontrada.");
            opcao->EmUso = true;
            // Remembers each option chosen for the model, so that the combinations below can be
            // held to them.
            opcoesUsadas[opcao->Id] = {opcao->Codigo, opcao->Descricao};
            opcoes.push_back(TJSON{{"id_produto_atributo_opcao", opcao->Id},
                                   {"codigo", opcao->Codigo},
                                   {"descricao_opcao", opcao->Descricao}});
        }
        atributos.push_back(TJSON{{"id_produto_atributo", atributo->Id},
                                  {"codigo", atributo->Codigo},
                                  {"descricao_atributo", atributo->Descricao},
                                  {"ordem", LerInteiro(item, "ordem")},
                                  {"opcoes", opcoes}});
    }
    TJSON combinacoes = TJSON::array();
    for (const TJSON &item : ListaDoCorpo(AModelo, "combinacoes")) {
        // The key identifies a combination from one save to the next; its ids of options may
        // change while product id and code stay.
        const std::string chave = TextoObrigatorio(item, "chave_variacao", "Informe a chave da variação.");
        TJSON ids = TJSON::array();
        for (const TJSON &id : ListaDoCorpo(item, "ids_opcoes")) {
            // An option that exists in the register but was not listed among the model's
            // attributes is refused as well.
            if (!id.is_number_integer() || !opcoesUsadas.contains(id.get<int>()))
                throw ERespostaErro(422, "OPCAO_INVALIDA",
                                    "A combinação \"" + chave + "\" usa uma opção fora do modelo.");
            ids.push_back(id.get<int>());
        }
        int idProduto = 0;
        std::string codigo;
        // Stored combinations whose key is not sent again are left out of the new list.
        for (const TJSON &existente : anterior["combinacoes"])
            if (existente["chave_variacao"] == chave) {
                idProduto = existente["id_produto"].get<int>();
                codigo = existente["codigo_interno"].get<std::string>();
            }
        // No stored combination has this key. With 12 as the last product id, it becomes product
        // 13 and gets the next SKU number; a key already known keeps both.
        if (idProduto == 0) {
            idProduto = ++ACatalogo.UltimoIdProduto;
            codigo = NovoCodigoInterno(ACatalogo);
        }
        combinacoes.push_back(TJSON{{"id_produto", idProduto},
                                    {"descricao_produto", LerTexto(item, "descricao_produto")},
                                    {"codigo_interno", codigo},
                                    {"chave_variacao", chave},
                                    {"ids_opcoes", ids}});
    }
    if (AProduto.IdModelo == 0)
        AProduto.IdModelo = ++ACatalogo.UltimoIdModelo;
    // 1 for the first model, then one more on each save that carries a model, whether or not its
    // contents differ.
    const std::int64_t versao =
        AProduto.Modelo.is_object() ? AProduto.Modelo["versao"].get<std::int64_t>() + 1 : 1;
    // The right-hand side is built in full before the assignment, so it can still read the uuid of
    // the model it replaces.
    AProduto.Modelo =
        TJSON{{"id_produto_modelo", AProduto.IdModelo},
              {"uuid_produto_modelo", AProduto.Modelo.is_object()
                                          ? AProduto.Modelo["uuid_produto_modelo"].get<std::string>()
                                          : NovoUUIDSimulador()},
              {"descricao_modelo", AProduto.Descricao},
              {"versao", versao},
              {"trabalha_variacoes", LerLogico(AModelo, "trabalha_variacoes")},
              {"tem_historico", false},
              {"atributos", atributos},
              {"combinacoes", combinacoes}};
}

// Returns an empty string for an unknown id as well as for 0. GravarProduto takes the empty result
// to mean that the category does not exist, so it relies on stored categories having a
// description.
std::string DescricaoCategoria(const TCatalogoEmpresa &AEmpresa, int AId)
{
    for (const TCategoriaSimulada &categoria : AEmpresa.Categorias)
        if (categoria.Id == AId)
            return categoria.Descricao;
    return std::string();
}

// The presentation that gives the product its internal code and unit in lists. The callers allow
// for nullptr; otherwise the pointer lasts until the product's presentations change.
const TJSON *ApresentacaoBase(const TProdutoSimulado &AProduto)
{
    for (const TJSON &apresentacao : AProduto.Apresentacoes)
        if (apresentacao["apresentacao_base"].get<bool>())
            return &apresentacao;
    return nullptr;
}

// The full answer for one product. The descriptions of category and brand are looked up now, while
// presentations, model, company settings and cost go out as they are stored.
TJSON ProdutoCatalogoJSON(TEstadoSimulador &AEstado, int AIdEmpresa, const TCatalogoEmpresa &AEmpresa,
                          const TProdutoSimulado &AProduto)
{
    TJSON objeto{{"id_produto", AProduto.Id},
                 {"uuid_produto", AProduto.Uuid},
                 {"id_produto_modelo", AProduto.IdModelo}};
    if (AProduto.IdCategoria > 0) {
        objeto["id_categoria_produto"] = AProduto.IdCategoria;
        objeto["descricao_categoria_produto"] = DescricaoCategoria(AEmpresa, AProduto.IdCategoria);
    } else {
        // Without a category the id is null and the description member is left out altogether; the
        // brand below is treated the same way.
        objeto["id_categoria_produto"] = nullptr;
    }
    if (AProduto.IdMarca > 0) {
        objeto["id_marca_produto"] = AProduto.IdMarca;
        // A brand that is no longer in the register gives an empty description instead of a
        // failure.
        objeto["descricao_marca_produto"] =
            DescricaoCadastroSimples(AEstado, "/marcas-produto", AIdEmpresa, AProduto.IdMarca).value_or("");
    } else {
        objeto["id_marca_produto"] = nullptr;
    }
    objeto["descricao_produto"] = AProduto.Descricao;
    objeto["descricao_reduzida"] = AProduto.DescricaoReduzida;
    objeto["descricao_aplicacao"] = AProduto.DescricaoAplicacao;
    objeto["observacao"] = AProduto.Observacao;
    objeto["versao"] = AProduto.Versao;
    objeto["modelo"] = AProduto.Modelo;
    objeto["empresa"] = AProduto.Empresa;
    objeto["custo"] = AProduto.Custo;
    objeto["apresentacoes"] = AProduto.Apresentacoes;
    return objeto;
}

// The product's own members, company settings and cost as sent (the versions are checked by the caller).
void GravarProduto(TEstadoSimulador &AEstado, int AIdEmpresa, TCatalogoEmpresa &AEmpresa,
                   TProdutoSimulado &AProduto, const TJSON &ACorpo)
{
    TCatalogoProdutosSimulado &catalogo = Catalogo(AEstado);
    // A missing or null member gives 0. The tests below ask for more than 0, so a negative id also
    // counts as none.
    const auto idOpcional = [&](const char *ANome) {
        return ACorpo.contains(ANome) && !ACorpo[ANome].is_null() ? LerInteiro(ACorpo, ANome) : 0;
    };
    AProduto.IdCategoria = idOpcional("id_categoria_produto");
    if (AProduto.IdCategoria > 0 && DescricaoCategoria(AEmpresa, AProduto.IdCategoria).empty())
        throw ERespostaErro(422, "CATEGORIA_INVALIDA", "Categoria de produto não encontrada.");
    AProduto.IdMarca = idOpcional("id_marca_produto");
    if (AProduto.IdMarca > 0 &&
        !DescricaoCadastroSimples(AEstado, "/marcas-produto", AIdEmpresa, AProduto.IdMarca))
        throw ERespostaErro(422, "MARCA_INVALIDA", "Marca de produto não encontrada.");
    AProduto.Descricao = TextoObrigatorio(ACorpo, "descricao_produto", "Informe a descrição do produto.");
    AProduto.DescricaoReduzida = LerTexto(ACorpo, "descricao_reduzida");
    AProduto.DescricaoAplicacao = LerTexto(ACorpo, "descricao_aplicacao");
    AProduto.Observacao = LerTexto(ACorpo, "observacao");
    if (!ACorpo.contains("empresa") || !ACorpo["empresa"].is_object() || !ACorpo.contains("custo") ||
        !ACorpo["custo"].is_object())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            "Os membros \"empresa\" e \"custo\" são obrigatórios.");
    const TJSON &empresa = ACorpo["empresa"];
    // Read before the object is replaced. A new product has no object yet, so it starts from 0 and
    // gets version 1; a stored version 3 becomes 4 on every save.
    const std::int64_t versaoEmpresa =
        AProduto.Empresa.is_object() ? AProduto.Empresa["versao"].get<std::int64_t>() : 0;
    AProduto.Empresa = TJSON::object();
    for (const char *nome : {"ativo", "permite_compra", "permite_venda", "controla_estoque", "controla_lote",
                             "controla_validade", "controla_numero_serie"})
        AProduto.Empresa[nome] = LerLogico(empresa, nome);
    AProduto.Empresa["versao"] = versaoEmpresa + 1;
    const std::int64_t versaoCusto =
        AProduto.Custo.is_object() ? AProduto.Custo["versao"].get<std::int64_t>() : 0;
    AProduto.Custo = TJSON{{"custo_referencia_base", LerDecimal(ACorpo["custo"], "custo_referencia_base", 8)},
                           {"versao", versaoCusto + 1}};
    // Comes after the description was set and before the model: AplicarModelo copies the product's
    // description, and new presentations take their SKU numbers ahead of new combinations.
    AplicarApresentacoes(catalogo, AEmpresa, AProduto, ACorpo);
    // A body without "modelo" keeps the stored model. A body with "modelo" set to null is refused
    // with 400, because AplicarModelo demands an object.
    if (ACorpo.contains("modelo"))
        AplicarModelo(catalogo, AEmpresa, AProduto, ACorpo["modelo"]);
}

// Finds the product named by the first captured group of the route. Combinations are not in this
// list, so the "id_produto" of a combination is not found here.
TProdutoSimulado &ProdutoDoCaminho(TCatalogoEmpresa &AEmpresa, const httplib::Request &APedido)
{
    return RegistroDoCaminho(AEmpresa.Produtos, APedido,
                             "Produto " + APedido.matches[1].str() + " não encontrado.");
}

// Reads an optional whole-number parameter. An absent one gives APadrao, but one that is present
// has to be a number from its first to its last character: "12a", "+5", an empty value and a
// number too large for int are all answered with 400.
int ParametroInteiroCatalogo(const httplib::Request &APedido, const char *ANome, int APadrao)
{
    if (!APedido.has_param(ANome))
        return APadrao;
    const std::string texto = APedido.get_param_value(ANome);
    int valor = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O parâmetro \"") + ANome + "\" deve ser um número.");
    return valor;
}

// Adds the product routes. The list answers one page of short rows, while the other routes that
// answer a product give it in full.
void RegistrarProdutos(TRotasSimulador &ARotas)
{
    ARotas.Get("/produtos", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                               httplib::Response &AResposta) {
        const TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeProduto, "CONSULTAR");
        const int idEmpresa = ExigirContexto(AEstado, APedido).IdEmpresa;
        const int pagina = ParametroInteiroCatalogo(APedido, "pagina", 1);
        const int tamanho = ParametroInteiroCatalogo(APedido, "tamanho_pagina", 50);
        // The upper limit of 200 bounds the size of one answer. Pages are counted from 1.
        if (pagina < 1 || tamanho < 1 || tamanho > 200)
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Página ou tamanho de página inválido.");
        const int idMarca = ParametroInteiroCatalogo(APedido, "id_marca", 0);
        const int idCategoria = ParametroInteiroCatalogo(APedido, "id_categoria", 0);
        const int situacao =
            ParametroInteiroCatalogo(APedido, "situacao", -1); // -1 all, 1 active, 0 inactive
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        // Gathers every match before cutting out the page, since the total decides whether there
        // is a next one. The pointers stay valid because the handler does not change the list.
        std::vector<const TProdutoSimulado *> encontrados;
        for (const TProdutoSimulado &produto : empresa.Produtos) {
            const TJSON *base = ApresentacaoBase(produto);
            const std::string codigo = base ? (*base)["codigo_interno"].get<std::string>() : std::string();
            const bool ativo = produto.Empresa["ativo"].get<bool>();
            // Each filter that was not given lets everything through: an id of zero or less, or a
            // negative situation. The text is looked for in the description and in the internal
            // code of the base presentation.
            if ((idMarca <= 0 || produto.IdMarca == idMarca) &&
                (idCategoria <= 0 || produto.IdCategoria == idCategoria) &&
                (situacao < 0 || ativo == (situacao == 1)) &&
                (Contem(produto.Descricao, pesquisa) || Contem(codigo, pesquisa)))
                encontrados.push_back(&produto);
        }
        TJSON dados = TJSON::array();
        // Multiplied as size_t, because a large page number times the size would overflow int.
        // Page 3 of 50 starts at index 100; a page beyond the end gives an empty list, not an
        // error.
        const std::size_t inicio = std::size_t(pagina - 1) * std::size_t(tamanho);
        for (std::size_t i = inicio; i < encontrados.size() && i < inicio + std::size_t(tamanho); ++i) {
            const TProdutoSimulado &produto = *encontrados[i];
            const TJSON *base = ApresentacaoBase(produto);
            dados.push_back(
                TJSON{{"id_produto", produto.Id},
                      {"codigo_interno", base ? (*base)["codigo_interno"] : TJSON("")},
                      {"descricao_produto", produto.Descricao},
                      {"descricao_aplicacao", produto.DescricaoAplicacao},
                      {"descricao_marca_produto",
                       produto.IdMarca > 0
                           ? DescricaoCadastroSimples(AEstado, "/marcas-produto", idEmpresa, produto.IdMarca)
                                 .value_or("")
                           : std::string()},
                      {"descricao_categoria_produto", DescricaoCategoria(empresa, produto.IdCategoria)},
                      {"sigla_unidade_base", base ? (*base)["sigla_unidade_medida"] : TJSON("")},
                      {"ativo", produto.Empresa["ativo"]}});
        }
        ResponderJSON(AResposta,
                      TJSON{{"dados", dados},
                            {"pagina", pagina},
                            {"tem_proxima_pagina", encontrados.size() > inicio + std::size_t(tamanho)}});
    });
    ARotas.Get("/produtos/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                      httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeProduto, "CONSULTAR");
        ResponderJSON(AResposta, ProdutoCatalogoJSON(AEstado, ExigirContexto(AEstado, APedido).IdEmpresa,
                                                     empresa, ProdutoDoCaminho(empresa, APedido)));
    });
    ARotas.Post("/produtos", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeProduto, "CRIAR");
        const int idEmpresa = ExigirContexto(AEstado, APedido).IdEmpresa;
        TProdutoSimulado produto;
        // Combinations of a new product take their ids before the product does: with 20 as the
        // last id, two combinations become 21 and 22 and the product itself 23.
        GravarProduto(AEstado, idEmpresa, empresa, produto, LerCorpoJSON(APedido));
        produto.Id = ++Catalogo(AEstado).UltimoIdProduto;
        produto.Uuid = NovoUUIDSimulador();
        empresa.Produtos.push_back(produto);
        ResponderJSON(AResposta, ProdutoCatalogoJSON(AEstado, idEmpresa, empresa, produto), 201);
    });
    ARotas.Put("/produtos/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                      httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeProduto, "ALTERAR");
        const int idEmpresa = ExigirContexto(AEstado, APedido).IdEmpresa;
        TProdutoSimulado &produto = ProdutoDoCaminho(empresa, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        ConferirVersao(corpo, produto.Versao);
        // All or nothing: a refused item leaves the stored product as it was.
        TProdutoSimulado copia = produto;
        // The counters live in the catalogue and not in the copy, so a refused change may leave
        // gaps in item ids and SKU numbers.
        GravarProduto(AEstado, idEmpresa, empresa, copia, corpo);
        ++copia.Versao;
        produto = std::move(copia);
        ResponderJSON(AResposta, ProdutoCatalogoJSON(AEstado, idEmpresa, empresa, produto));
    });
    ARotas.Delete("/produtos/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                         httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = CatalogoPermitido(AEstado, APedido, GEntidadeProduto, "EXCLUIR");
        // Reports an unknown product before anything is erased, and keeps the id apart from the
        // record that is about to go.
        const int id = ProdutoDoCaminho(empresa, APedido).Id;
        std::erase_if(empresa.Produtos, [id](const TProdutoSimulado &AOutro) { return AOutro.Id == id; });
        ResponderSemConteudo(AResposta);
    });
}

// --- Demo data

// A price of a demo presentation: the default table's formed from the cost with a 25 % margin, any other
// typed.
TJSON PrecoDemonstracao(TCatalogoProdutosSimulado &ACatalogo, const TTabelaPrecoSimulada &ATabela,
                        const std::string &APreco, TJSON ADescontoMaximo, bool AFormado)
{
    // Cost and percentage are fixed figures, not worked out from APreco: 8 plus 25 % is 10, the
    // price of several demo products.
    return TJSON{{"id_produto_apresentacao_preco", ++ACatalogo.UltimoIdItemProduto},
                 {"uuid_produto_apresentacao_preco", NovoUUIDSimulador()},
                 {"id_tabela_preco", ATabela.Id},
                 {"descricao_tabela_preco", ATabela.Descricao},
                 {"tabela_padrao", ATabela.Padrao},
                 {"preco_venda", APreco},
                 {"tipo_formacao", AFormado ? 2 : 1},
                 {"percentual_formacao", AFormado ? "25.0000" : "0.0000"},
                 {"custo_apresentacao_formacao", AFormado ? "8.00000000" : "0.00000000"},
                 {"desconto_maximo", std::move(ADescontoMaximo)},
                 {"versao", 1}};
}

// An active demo presentation with its internal code (also its main code) and no prices yet (they take
// their ids after the presentation's).
TJSON ApresentacaoDemonstracao(TCatalogoProdutosSimulado &ACatalogo, const TUnidadeSimuladaMedida &AUnidade,
                               const std::string &ADescricao, const char *AQuantidade, bool ABase)
{
    // Code and id are drawn ahead of the object so that the presentation is numbered before its
    // internal code. In the first company the coffee's unit is item 1, its code 2 and its price 3,
    // and the box then starts at 4.
    const std::string codigo = NovoCodigoInterno(ACatalogo);
    const int id = ++ACatalogo.UltimoIdItemProduto;
    return TJSON{{"id_produto_apresentacao", id},
                 {"uuid_produto_apresentacao", NovoUUIDSimulador()},
                 {"id_unidade_medida", AUnidade.Id},
                 {"descricao_unidade_medida", AUnidade.Descricao},
                 {"sigla_unidade_medida", AUnidade.Sigla},
                 {"descricao_apresentacao", ADescricao},
                 {"quantidade_unidade_base", AQuantidade},
                 {"apresentacao_base", ABase},
                 {"codigo_interno", codigo},
                 {"ativo", true},
                 {"versao", 1},
                 {"codigos", TJSON::array({TJSON{{"id_produto_codigo", ++ACatalogo.UltimoIdItemProduto},
                                                 {"uuid_produto_codigo", NovoUUIDSimulador()},
                                                 {"tipo_codigo", 1},
                                                 {"codigo", codigo},
                                                 {"principal", true},
                                                 {"ativo", true},
                                                 {"versao", 1}}})},
                 {"precos", TJSON::array()}};
}

// An active demo product of the company's first category, bought and sold with stock control and no tracing.
TProdutoSimulado &NovoProdutoDemonstracao(TCatalogoProdutosSimulado &ACatalogo, TCatalogoEmpresa &AEmpresa,
                                          const std::string &ADescricao, TJSON AApresentacoes)
{
    // IdMarca and IdModelo stay 0 and Modelo stays null: demo products have no brand and no
    // variations.
    TProdutoSimulado novo;
    novo.Id = ++ACatalogo.UltimoIdProduto;
    novo.Uuid = NovoUUIDSimulador();
    // Needs at least one category in the company; at() throws std::out_of_range when there is
    // none.
    novo.IdCategoria = AEmpresa.Categorias.at(0).Id;
    novo.Descricao = ADescricao;
    novo.Empresa = TJSON{{"ativo", true},
                         {"permite_compra", true},
                         {"permite_venda", true},
                         {"controla_estoque", true},
                         {"controla_lote", false},
                         {"controla_validade", false},
                         {"controla_numero_serie", false},
                         {"versao", 1}};
    novo.Custo = TJSON{{"custo_referencia_base", "10.00000000"}, {"versao", 1}};
    novo.Apresentacoes = std::move(AApresentacoes);
    AEmpresa.Produtos.push_back(std::move(novo));
    // Refers to the stored product so that callers can adjust it. The next product added may move
    // the list and end this reference.
    return AEmpresa.Produtos.back();
}

// Gives each company of the state the same demo catalogue, with ids that run on from one company
// to the next. It appends to what is there, so a second call would double the records. Later steps
// pick tables, units and products by position, so the order of the calls below matters.
void CarregarDemonstracaoCatalogo(TEstadoSimulador &AEstado)
{
    TCatalogoProdutosSimulado &catalogo = Catalogo(AEstado);
    for (const TEmpresaSimulada &empresaSimulada : AEstado.Empresas) {
        TCatalogoEmpresa &empresa = catalogo.PorEmpresa[empresaSimulada.Id];
        const auto tabela = [&](const char *ADescricao, bool APadrao, bool AAtivo) {
            empresa.Tabelas.push_back(
                {++catalogo.UltimoIdTabela, NovoUUIDSimulador(), ADescricao, APadrao, AAtivo, 1});
        };
        tabela("Tabela Varejo", true, true);
        tabela("Tabela Atacado", false, true);
        tabela("Promoção de Verão", false, false);

        const auto categoria = [&](const char *ADescricao, int AIdPai, bool AAtivo, bool AEmUso) {
            empresa.Categorias.push_back(
                {++catalogo.UltimoIdCategoria, NovoUUIDSimulador(), AIdPai, ADescricao, AAtivo, AEmUso, 1});
            // The id just given, for use as the parent of the categories that follow.
            return catalogo.UltimoIdCategoria;
        };
        categoria("Alimentos", 0, true, true);
        const int bebidas = categoria("Bebidas", 0, true, false);
        categoria("Refrigerantes", bebidas, true, true);
        categoria("Sucos", bebidas, true, false);
        // An inactive parent whose child is still active: the child's page shows it marked " (inativa)".
        const int laticinios = categoria("Laticínios", 0, false, false);
        categoria("Queijos", laticinios, true, false);

        const auto unidade = [&](const char *ADescricao, const char *ASigla, int ACasas, bool AAtivo,
                                 bool AEmUso) {
            empresa.Unidades.push_back({++catalogo.UltimoIdUnidade, NovoUUIDSimulador(), ADescricao, ASigla,
                                        ACasas, AAtivo, AEmUso, 1});
        };
        unidade("Unidade", "UN", 0, true, true);
        unidade("Quilograma", "KG", 3, true, true);
        unidade("Litro", "L", 3, true, false);
        unidade("Caixa", "CX", 0, true, false);
        unidade("Metro", "M", 2, false, false);

        const auto atributo = [&](const char *ACodigo, const char *ADescricao, bool AAtivo, bool AEmUso,
                                  std::vector<std::tuple<const char *, const char *, bool, bool>> AOpcoes) {
            // Filled by position: the 1 is the version, and the options are added below.
            TAtributoSimulado novo{
                ++catalogo.UltimoIdAtributo, NovoUUIDSimulador(), ACodigo, ADescricao, AAtivo, AEmUso, 1, {}};
            int ordem = 0;
            for (const auto &[codigo, descricao, ativo, emUso] : AOpcoes)
                novo.Opcoes.push_back({++catalogo.UltimoIdOpcao, NovoUUIDSimulador(), codigo, descricao,
                                       ++ordem, ativo, emUso, 1});
            empresa.Atributos.push_back(std::move(novo));
        };
        atributo("TAM", "Tamanho", true, true,
                 {{"P", "Pequeno", true, true},
                  {"M", "Médio", true, true},
                  {"G", "Grande", true, false},
                  {"GG", "Extra grande", false, false}});
        atributo(
            "COR", "Cor", true, false,
            {{"AZ", "Azul", true, false}, {"VM", "Vermelho", true, false}, {"PT", "Preto", true, false}});
        atributo("VOLT", "Voltagem", false, false,
                 {{"110", "110 V", true, false}, {"220", "220 V", true, false}});

        // Products priced in the default table; the coffee is sold by the unit and by the box of 12.
        const auto &un = empresa.Unidades.at(0);
        // Position 3 is "Caixa", the fourth unit loaded above. The reference holds because no more
        // units are added from here on.
        const auto &cx = empresa.Unidades.at(3);
        const auto apresentacao = [&](const TUnidadeSimuladaMedida &AUnidade, const char *ADescricao,
                                      const char *AQuantidade, bool ABase, const char *APreco) {
            TJSON nova = ApresentacaoDemonstracao(catalogo, AUnidade, ADescricao, AQuantidade, ABase);
            // Added after the presentation was built, so the price gets the item number that
            // follows the one of its internal code.
            nova["precos"].push_back(
                PrecoDemonstracao(catalogo, empresa.Tabelas.at(0), APreco, nullptr, true));
            return nova;
        };
        const auto produto = [&](const char *ADescricao, const char *AReduzida, const char *AAplicacao,
                                 bool ALote, bool AValidade, bool ASerie, TJSON AApresentacoes) {
            // Valid for the three flags set below, as nothing is added to the product list in
            // between.
            TProdutoSimulado &novo =
                NovoProdutoDemonstracao(catalogo, empresa, ADescricao, std::move(AApresentacoes));
            novo.DescricaoReduzida = AReduzida;
            novo.DescricaoAplicacao = AAplicacao;
            novo.Empresa["controla_lote"] = ALote;
            novo.Empresa["controla_validade"] = AValidade;
            novo.Empresa["controla_numero_serie"] = ASerie;
        };
        produto("Café torrado e moído 500 g", "Café 500 g", "Bebida quente", true, true, false,
                TJSON::array({apresentacao(un, "Unidade", "1.000000", true, "10.0000"),
                              apresentacao(cx, "Caixa com 12", "12.000000", false, "120.0000")}));
        // What the stock documents' lines show besides lots with expiry: a product counted by weight with
        // no tracing, one by serial number and one by lot and serial number.
        const auto &kg = empresa.Unidades.at(1);
        produto("Açúcar cristal a granel", "Açúcar granel", "", false, false, false,
                TJSON::array({apresentacao(kg, "Quilograma", "1.000000", true, "10.0000")}));
        produto("Furadeira de impacto 650 W", "Furadeira 650 W", "", false, false, true,
                TJSON::array({apresentacao(un, "Unidade", "1.000000", true, "10.0000")}));
        produto("Medidor de glicose digital", "Medidor glicose", "", true, true, true,
                TJSON::array({apresentacao(un, "Unidade", "1.000000", true, "10.0000")}));

        // What a sale offers besides those: a plain product and one whose stock is not kept (it sells
        // whatever the balance), and a wholesale table that prices only some presentations, one with a
        // discount limit of its own (the others take the sale settings' default).
        produto("Sabonete neutro 90 g", "Sabonete 90 g", "Higiene", false, false, false,
                TJSON::array({apresentacao(un, "Unidade", "1.000000", true, "3.5000")}));
        produto("Papel & laço para presente", "Papel & laço", "", false, false, false,
                TJSON::array({apresentacao(un, "Unidade", "1.000000", true, "2.0000")}));
        // back() is the gift wrap just added; the call has to stay right behind it.
        empresa.Produtos.back().Empresa["controla_estoque"] = false;
        // Sold and bought by the unit and by the box of 12, untraced: what is left of a box is a number of
        // units, never a rounded fraction of a box.
        produto("Caneta esferográfica azul", "Caneta azul", "Escritório", false, false, false,
                TJSON::array({apresentacao(un, "Unidade", "1.000000", true, "2.5000"),
                              apresentacao(cx, "Caixa com 12", "12.000000", false, "27.0000")}));
        const TTabelaPrecoSimulada &atacado = empresa.Tabelas.at(1);
        // Takes the product by its position in this company: 0 is the coffee, 1 the sugar, 4 the
        // soap. A product inserted further up would shift the prices to other products.
        const auto precoAtacado = [&](std::size_t AProduto, std::size_t AApresentacao, const char *APreco,
                                      TJSON ADescontoMaximo) {
            empresa.Produtos.at(AProduto).Apresentacoes.at(AApresentacao)["precos"].push_back(
                PrecoDemonstracao(catalogo, atacado, APreco, std::move(ADescontoMaximo), false));
        };
        // The sugar at 9 wholesale against 10 retail, with a limit of 5 on the discount; the soap
        // on the next line has no limit of its own.
        precoAtacado(1, 0, "9.0000", "5.0000");
        precoAtacado(4, 0, "3.2000", nullptr);
    }
}

} // namespace

// Entry point of the area. It loads the demo records into the state before adding the routes.
// Since no demo product names a brand, the simple registers need not be filled first.
void RegistrarRotasCatalogoProdutos(TRotasSimulador &ARotas)
{
    CarregarDemonstracaoCatalogo(ARotas.Estado());
    RegistrarTabelas(ARotas);
    RegistrarCategorias(ARotas);
    RegistrarUnidades(ARotas);
    RegistrarAtributos(ARotas);
    RegistrarProdutos(ARotas);
}

// Copies a company's tables for other areas, inactive ones included, in stored order. Note that
// the active flag is passed before the default flag here, the reverse of TTabelaPrecoSimulada. A
// company without records gives an empty list.
std::vector<TTabelaPrecoReferenciaSimulada> TabelasPrecoSimuladas(TEstadoSimulador &AEstado, int AIdEmpresa)
{
    std::vector<TTabelaPrecoReferenciaSimulada> tabelas;
    for (const TTabelaPrecoSimulada &tabela : Catalogo(AEstado).PorEmpresa[AIdEmpresa].Tabelas)
        tabelas.push_back({tabela.Id, tabela.Descricao, tabela.Ativo, tabela.Padrao});
    return tabelas;
}

// Adds a code to a presentation on behalf of another area and returns the id of the code. It does
// not go through GravarCodigo, so neither the type nor a repeated code is checked, and the
// versions of product and presentation stay as they are. An unknown presentation raises
// std::runtime_error, not an HTTP answer.
int GravarCodigoExternoSimulado(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdApresentacao,
                                int ATipoCodigo, const std::string &ACodigo)
{
    TCatalogoProdutosSimulado &catalogo = Catalogo(AEstado);
    for (TProdutoSimulado &produto : catalogo.PorEmpresa[AIdEmpresa].Produtos)
        for (TJSON &apresentacao : produto.Apresentacoes)
            if (apresentacao["id_produto_apresentacao"].get<int>() == AIdApresentacao) {
                const int id = ++catalogo.UltimoIdItemProduto;
                apresentacao["codigos"].push_back(TJSON{{"id_produto_codigo", id},
                                                        {"uuid_produto_codigo", NovoUUIDSimulador()},
                                                        {"tipo_codigo", ATipoCodigo},
                                                        {"codigo", ACodigo},
                                                        {"principal", false},
                                                        {"ativo", true},
                                                        {"versao", 1}});
                return id;
            }
    throw std::runtime_error("Apresentação " + std::to_string(AIdApresentacao) + " não encontrada.");
}

// Copies a company's products into plain structures, so that other areas need not know the JSON
// members. The result is a snapshot: changes made to the catalogue afterwards do not show in it.
// Inactive products, presentations and codes are included with the flags at hand, and filtering is
// left to the caller.
std::vector<TProdutoReferenciaSimulado> ProdutosSimulados(TEstadoSimulador &AEstado, int AIdEmpresa)
{
    const TCatalogoEmpresa &empresa = Catalogo(AEstado).PorEmpresa[AIdEmpresa];
    std::vector<TProdutoReferenciaSimulado> produtos;
    for (const TProdutoSimulado &produto : empresa.Produtos) {
        TProdutoReferenciaSimulado referencia;
        referencia.Id = produto.Id;
        referencia.Descricao = produto.Descricao;
        referencia.Ativo = produto.Empresa.value("ativo", false);
        referencia.PermiteVenda = produto.Empresa.value("permite_venda", false);
        referencia.PermiteCompra = produto.Empresa.value("permite_compra", false);
        referencia.ControlaEstoque = produto.Empresa.value("controla_estoque", false);
        referencia.ControlaLote = produto.Empresa.value("controla_lote", false);
        referencia.ControlaValidade = produto.Empresa.value("controla_validade", false);
        referencia.ControlaNumeroSerie = produto.Empresa.value("controla_numero_serie", false);
        for (const TJSON &apresentacao : produto.Apresentacoes) {
            // The product's code is that of its base presentation; it stays empty if none is
            // marked.
            if (apresentacao.value("apresentacao_base", false))
                referencia.CodigoInterno = apresentacao.value("codigo_interno", std::string());
            const int idUnidade = apresentacao.value("id_unidade_medida", 0);
            // The decimal places are not copied into presentations, so they come from the unit as
            // it is now. A unit that is gone counts as having none.
            const auto unidade = std::find_if(
                empresa.Unidades.begin(), empresa.Unidades.end(),
                [idUnidade](const TUnidadeSimuladaMedida &AUnidade) { return AUnidade.Id == idUnidade; });
            std::vector<TPrecoReferenciaSimulado> precos;
            // value() returns a copy, and the range-based loop keeps that copy alive until it
            // ends.
            for (const TJSON &preco : apresentacao.value("precos", TJSON::array()))
                precos.push_back({preco.value("id_tabela_preco", 0),
                                  preco.value("preco_venda", std::string()),
                                  preco.value("desconto_maximo", TJSON()).is_string()
                                      ? preco["desconto_maximo"].get<std::string>()
                                      : std::string()});
            // Holds the internal code along with the others, so a search through this list finds a
            // presentation by either.
            std::vector<std::string> codigos;
            for (const TJSON &codigo : apresentacao.value("codigos", TJSON::array()))
                if (codigo.contains("codigo") && codigo["codigo"].is_string())
                    codigos.push_back(codigo["codigo"].get<std::string>());
            referencia.Apresentacoes.push_back(
                {.Id = apresentacao.value("id_produto_apresentacao", 0),
                 .Descricao = apresentacao.value("descricao_apresentacao", std::string()),
                 .SiglaUnidadeMedida = apresentacao.value("sigla_unidade_medida", std::string()),
                 .CasasDecimaisQuantidade = unidade == empresa.Unidades.end() ? 0 : unidade->Casas,
                 .FatorConversao = apresentacao.value("quantidade_unidade_base", std::string("1.000000")),
                 .Ativo = apresentacao.value("ativo", false),
                 .Base = apresentacao.value("apresentacao_base", false),
                 .Precos = std::move(precos),
                 .Codigos = std::move(codigos)});
        }
        produtos.push_back(std::move(referencia));
    }
    return produtos;
}

// Looks a presentation up in a result of ProdutosSimulados and returns its product, with the
// presentation through AApresentacao. Both pointers lead into AProdutos and last no longer than it
// does. When nothing matches, nullptr is returned and AApresentacao is left untouched, so test the
// result before using it.
const TProdutoReferenciaSimulado *
ProdutoDaApresentacaoSimulado(const std::vector<TProdutoReferenciaSimulado> &AProdutos, int AIdApresentacao,
                              const TApresentacaoReferenciaSimulada *&AApresentacao)
{
    for (const TProdutoReferenciaSimulado &produto : AProdutos)
        for (const TApresentacaoReferenciaSimulada &apresentacao : produto.Apresentacoes)
            if (apresentacao.Id == AIdApresentacao) {
                AApresentacao = &apresentacao;
                return &produto;
            }
    return nullptr;
}

// Adds AQuantidade active products that can be sold, each with one presentation priced in the
// company's first two active tables, and returns their presentation ids with the first price. The
// company needs two active tables, a unit and a category. A quantity of zero or less adds nothing.
std::vector<TProdutoVendaGeradoSimulado> GerarProdutosVendaSimulados(TEstadoSimulador &AEstado,
                                                                     int AIdEmpresa, int AQuantidade)
{
    TCatalogoProdutosSimulado &catalogo = Catalogo(AEstado);
    TCatalogoEmpresa &empresa = catalogo.PorEmpresa[AIdEmpresa];
    // Pointers into the table list stay valid, because the loop below adds products only.
    std::vector<const TTabelaPrecoSimulada *> tabelas;
    for (const TTabelaPrecoSimulada &tabela : empresa.Tabelas)
        if (tabela.Ativo && tabelas.size() < 2)
            tabelas.push_back(&tabela);
    if (tabelas.size() < 2 || empresa.Unidades.empty())
        throw std::runtime_error("A empresa " + std::to_string(AIdEmpresa) +
                                 " não tem duas tabelas de preço ativas.");
    std::vector<TProdutoVendaGeradoSimulado> gerados;
    for (int i = 1; i <= AQuantidade; ++i) {
        // Prices that differ from line to line, the second table 10 % below the first.
        const std::int64_t centavos = 1000 + (i * 37) % 9000;
        TJSON apresentacao =
            ApresentacaoDemonstracao(catalogo, empresa.Unidades.at(0), "Unidade", "1.000000", true);
        apresentacao["precos"].push_back(PrecoDemonstracao(
            catalogo, *tabelas[0], TextoDecimalEscalado(centavos * 100, 4), nullptr, false));
        apresentacao["precos"].push_back(
            PrecoDemonstracao(catalogo, *tabelas[1], TextoDecimalEscalado(centavos * 90, 4), nullptr, false));
        // Counts on across calls and companies, so a second run of 100 starts at 00101 and
        // descriptions do not repeat.
        const int numero = ++catalogo.UltimoIdProdutoGerado;
        // Room enough: the fixed text has 24 characters, and an int adds at most 10 digits and the
        // final zero.
        char descricao[48];
        std::snprintf(descricao, sizeof descricao, "Produto de venda gerado %05d", numero);
        TProdutoSimulado &produto =
            NovoProdutoDemonstracao(catalogo, empresa, descricao, TJSON::array({std::move(apresentacao)}));
        // Sold whatever the balance: the lines need no stock location.
        produto.Empresa["controla_estoque"] = false;
        // Read back from the stored product, since the local presentation was moved into it.
        gerados.push_back({produto.Apresentacoes.at(0)["id_produto_apresentacao"].get<int>(),
                           TextoDecimalEscalado(centavos * 100, 4)});
    }
    return gerados;
}
