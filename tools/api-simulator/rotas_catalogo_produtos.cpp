#include "tools/api-simulator/rotas_catalogo_produtos.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

struct TTabelaPrecoSimulada
{
    int Id = 0;
    std::string Uuid;
    std::string Descricao;
    bool Padrao = false;
    bool Ativo = true;
    std::int64_t Versao = 1;
};

struct TCategoriaSimulada
{
    int Id = 0;
    std::string Uuid;
    int IdPai = 0;
    std::string Descricao;
    bool Ativo = true;
    bool EmUso = false; // products are linked to it (demo data only: products are not simulated yet)
    std::int64_t Versao = 1;
};

struct TUnidadeSimuladaMedida
{
    int Id = 0;
    std::string Uuid;
    std::string Descricao;
    std::string Sigla;
    int Casas = 0;
    bool Ativo = true;
    bool EmUso = false;
    std::int64_t Versao = 1;
};

struct TOpcaoSimulada
{
    int Id = 0;
    std::string Uuid;
    std::string Codigo;
    std::string Descricao;
    int Ordem = 0;
    bool Ativo = true;
    bool EmUso = false;
    std::int64_t Versao = 1;
};

struct TAtributoSimulado
{
    int Id = 0;
    std::string Uuid;
    std::string Codigo;
    std::string Descricao;
    bool Ativo = true;
    bool EmUso = false;
    std::int64_t Versao = 1;
    std::vector<TOpcaoSimulada> Opcoes; // by "ordem"
};

// One company's records. Ids come from one sequence per register for all companies, as a database's would.
struct TCatalogoEmpresa
{
    std::vector<TTabelaPrecoSimulada> Tabelas;
    std::vector<TCategoriaSimulada> Categorias;
    std::vector<TUnidadeSimuladaMedida> Unidades;
    std::vector<TAtributoSimulado> Atributos;
};

struct TCatalogoProdutosSimulado
{
    int UltimoIdTabela = 0;
    int UltimoIdCategoria = 0;
    int UltimoIdUnidade = 0;
    int UltimoIdAtributo = 0;
    int UltimoIdOpcao = 0;
    std::map<int, TCatalogoEmpresa> PorEmpresa;
};

TCatalogoProdutosSimulado &Catalogo(TEstadoSimulador &AEstado)
{
    return AEstado.Area<TCatalogoProdutosSimulado>();
}

// The caller's company records, once the context and the permission for the action are checked.
TCatalogoEmpresa &EmpresaPermitida(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                   const std::string &AEntidade, const char *AAcao)
{
    const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
    ExigirPermissao(AEstado, sessao, AEntidade + "." + AAcao);
    return Catalogo(AEstado).PorEmpresa[sessao.IdEmpresa];
}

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
    return TJSON{{"id_tabela_preco", ATabela.Id},
                 {"uuid_tabela_preco", ATabela.Uuid},
                 {"descricao_tabela_preco", ATabela.Descricao},
                 {"tabela_padrao", ATabela.Padrao},
                 {"ativo", ATabela.Ativo},
                 {"versao", ATabela.Versao}};
}

const std::string GEntidadeTabela = "TABELA_PRECO";

TTabelaPrecoSimulada &TabelaDoCaminho(TCatalogoEmpresa &AEmpresa, const httplib::Request &APedido)
{
    return RegistroDoCaminho(AEmpresa.Tabelas, APedido,
                             "Tabela de preço " + APedido.matches[1].str() + " não encontrada.");
}

void GravarTabela(TCatalogoEmpresa &AEmpresa, TTabelaPrecoSimulada &ATabela, const TJSON &ACorpo, bool ANova)
{
    const std::string descricao = TextoObrigatorio(ACorpo, "descricao_tabela_preco", "Informe a descrição.");
    const bool padrao = LerLogico(ACorpo, "tabela_padrao");
    const bool ativo = LerLogico(ACorpo, "ativo");
    for (const TTabelaPrecoSimulada &outra : AEmpresa.Tabelas)
        if (outra.Id != ATabela.Id &&
            ChaveDescricaoSimulador(outra.Descricao) == ChaveDescricaoSimulador(descricao))
            throw ERespostaErro(409, "DESCRICAO_DUPLICADA",
                                "Já existe uma tabela de preço com a descrição \"" + outra.Descricao + "\".");
    if (!ANova && ATabela.Padrao && !padrao)
        throw ERespostaErro(409, "TABELA_PADRAO",
                            "A tabela padrão deixa de ser padrão quando outra tabela assume o papel.");
    if (padrao && !ativo)
        throw ERespostaErro(409, "TABELA_PADRAO", "A tabela de preço padrão deve permanecer ativa.");
    if (padrao && !ATabela.Padrao)
        for (TTabelaPrecoSimulada &outra : AEmpresa.Tabelas)
            if (outra.Padrao) {
                outra.Padrao = false;
                ++outra.Versao;
            }
    ATabela.Descricao = descricao;
    ATabela.Padrao = padrao;
    ATabela.Ativo = ativo;
}

void RegistrarTabelas(TRotasSimulador &ARotas)
{
    ARotas.Get("/tabelas-preco", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                    httplib::Response &AResposta) {
        const TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeTabela, "CONSULTAR");
        const bool somenteAtivas = LerFiltroAtivos(APedido, "somente_ativas");
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        TJSON dados = TJSON::array();
        for (const TTabelaPrecoSimulada &tabela : empresa.Tabelas)
            if ((!somenteAtivas || tabela.Ativo) && Contem(tabela.Descricao, pesquisa))
                dados.push_back(TabelaJSON(tabela));
        ResponderJSON(AResposta, TJSON{{"dados", dados}});
    });
    ARotas.Get("/tabelas-preco/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                           httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeTabela, "CONSULTAR");
        ResponderJSON(AResposta, TabelaJSON(TabelaDoCaminho(empresa, APedido)));
    });
    ARotas.Post("/tabelas-preco",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeTabela, "CRIAR");
                    const TJSON corpo = LerCorpoJSON(APedido);
                    // A new table carries version 0: the client has read nothing yet.
                    if (LerInteiro64(corpo, "versao") != 0)
                        throw ERespostaErro(409, "VERSAO_DESATUALIZADA", "Uma tabela nova não tem versão.");
                    TTabelaPrecoSimulada tabela;
                    GravarTabela(empresa, tabela, corpo, true);
                    tabela.Id = ++Catalogo(AEstado).UltimoIdTabela;
                    tabela.Uuid = NovoUUIDSimulador();
                    empresa.Tabelas.push_back(tabela);
                    ResponderJSON(AResposta, TabelaJSON(tabela), 201);
                });
    ARotas.Put("/tabelas-preco/(\\d+)",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeTabela, "ALTERAR");
                   TTabelaPrecoSimulada &tabela = TabelaDoCaminho(empresa, APedido);
                   const TJSON corpo = LerCorpoJSON(APedido);
                   ConferirVersao(corpo, tabela.Versao);
                   GravarTabela(empresa, tabela, corpo, false);
                   ++tabela.Versao;
                   ResponderJSON(AResposta, TabelaJSON(tabela));
               });
    ARotas.Delete("/tabelas-preco/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                              httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeTabela, "EXCLUIR");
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

const TCategoriaSimulada *CategoriaPorId(const TCatalogoEmpresa &AEmpresa, int AId)
{
    for (const TCategoriaSimulada &categoria : AEmpresa.Categorias)
        if (categoria.Id == AId)
            return &categoria;
    return nullptr;
}

TJSON CategoriaJSON(const TCatalogoEmpresa &AEmpresa, const TCategoriaSimulada &ACategoria)
{
    const TCategoriaSimulada *pai = CategoriaPorId(AEmpresa, ACategoria.IdPai);
    const bool possuiFilhas = std::any_of(
        AEmpresa.Categorias.begin(), AEmpresa.Categorias.end(),
        [&ACategoria](const TCategoriaSimulada &AOutra) { return AOutra.IdPai == ACategoria.Id; });
    TJSON objeto = TJSON::object();
    objeto["id_categoria_produto"] = ACategoria.Id;
    objeto["uuid_categoria_produto"] = ACategoria.Uuid;
    objeto["id_categoria_pai"] = pai ? TJSON(pai->Id) : TJSON(nullptr);
    objeto["descricao_categoria_pai"] = pai ? TJSON(pai->Descricao) : TJSON(nullptr);
    objeto["descricao_categoria_produto"] = ACategoria.Descricao;
    objeto["ativo"] = ACategoria.Ativo;
    objeto["versao"] = ACategoria.Versao;
    objeto["possui_filhas"] = possuiFilhas;
    objeto["em_uso"] = ACategoria.EmUso;
    return objeto;
}

TCategoriaSimulada &CategoriaDoCaminho(TCatalogoEmpresa &AEmpresa, const httplib::Request &APedido)
{
    return RegistroDoCaminho(AEmpresa.Categorias, APedido,
                             "Categoria de produto " + APedido.matches[1].str() + " não encontrada.");
}

// The parent of category AId (0 for a new one) must exist and be neither the category nor one of its
// descendants: the tree would become a loop.
int LerPai(const TCatalogoEmpresa &AEmpresa, const TJSON &ACorpo, int AId)
{
    if (!ACorpo.contains("id_categoria_pai") || ACorpo["id_categoria_pai"].is_null())
        return 0;
    const int idPai = LerInteiro(ACorpo, "id_categoria_pai");
    if (idPai <= 0)
        return 0;
    if (!CategoriaPorId(AEmpresa, idPai))
        throw ERespostaErro(422, "CATEGORIA_PAI_INVALIDA", "A categoria pai informada não existe.");
    for (const TCategoriaSimulada *ancestral = CategoriaPorId(AEmpresa, idPai); ancestral;
         ancestral = CategoriaPorId(AEmpresa, ancestral->IdPai))
        if (AId > 0 && ancestral->Id == AId)
            throw ERespostaErro(
                422, "CATEGORIA_PAI_CICLICA",
                "A categoria pai não pode ser a própria categoria nem uma de suas descendentes.");
    return idPai;
}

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

void RegistrarCategorias(TRotasSimulador &ARotas)
{
    ARotas.Get("/categorias-produto", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                         httplib::Response &AResposta) {
        const TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeCategoria, "CONSULTAR");
        const bool somenteAtivos = LerFiltroAtivos(APedido, "somente_ativos");
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        TJSON dados = TJSON::array();
        for (const TCategoriaSimulada &categoria : empresa.Categorias) {
            const TCategoriaSimulada *pai = CategoriaPorId(empresa, categoria.IdPai);
            if ((!somenteAtivos || categoria.Ativo) &&
                (Contem(categoria.Descricao, pesquisa) || (pai && Contem(pai->Descricao, pesquisa))))
                dados.push_back(CategoriaJSON(empresa, categoria));
        }
        ResponderJSON(AResposta, TJSON{{"dados", dados}});
    });
    ARotas.Get("/categorias-produto/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeCategoria, "CONSULTAR");
        ResponderJSON(AResposta, CategoriaJSON(empresa, CategoriaDoCaminho(empresa, APedido)));
    });
    ARotas.Post("/categorias-produto", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                          httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeCategoria, "CRIAR");
        TCategoriaSimulada categoria;
        GravarCategoria(empresa, categoria, LerCorpoJSON(APedido));
        categoria.Id = ++Catalogo(AEstado).UltimoIdCategoria;
        categoria.Uuid = NovoUUIDSimulador();
        empresa.Categorias.push_back(categoria);
        ResponderJSON(AResposta, CategoriaJSON(empresa, categoria), 201);
    });
    ARotas.Put("/categorias-produto/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeCategoria, "ALTERAR");
        TCategoriaSimulada &categoria = CategoriaDoCaminho(empresa, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        ConferirVersao(corpo, categoria.Versao);
        GravarCategoria(empresa, categoria, corpo);
        ++categoria.Versao;
        ResponderJSON(AResposta, CategoriaJSON(empresa, categoria));
    });
    ARotas.Delete("/categorias-produto/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                   httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeCategoria, "EXCLUIR");
        const int id = CategoriaDoCaminho(empresa, APedido).Id;
        if (std::any_of(empresa.Categorias.begin(), empresa.Categorias.end(),
                        [id](const TCategoriaSimulada &AOutra) { return AOutra.IdPai == id; }))
            throw ERespostaErro(409, "CATEGORIA_COM_FILHAS",
                                "A categoria não pode ser excluída porque possui categorias filhas.");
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

TUnidadeSimuladaMedida &UnidadeDoCaminho(TCatalogoEmpresa &AEmpresa, const httplib::Request &APedido)
{
    return RegistroDoCaminho(AEmpresa.Unidades, APedido,
                             "Unidade de medida " + APedido.matches[1].str() + " não encontrada.");
}

void GravarUnidade(TCatalogoEmpresa &AEmpresa, TUnidadeSimuladaMedida &AUnidade, const TJSON &ACorpo)
{
    const std::string descricao =
        TextoObrigatorio(ACorpo, "descricao_unidade_medida", "Informe a descrição.");
    const std::string sigla =
        MaiusculasASCII(TextoObrigatorio(ACorpo, "sigla_unidade_medida", "Informe a sigla."));
    const int casas = LerInteiro(ACorpo, "casas_decimais_quantidade");
    if (casas < 0 || casas > 6)
        throw ERespostaErro(422, "CASAS_DECIMAIS_INVALIDAS", "As casas decimais da quantidade vão de 0 a 6.");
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

void RegistrarUnidades(TRotasSimulador &ARotas)
{
    ARotas.Get("/unidades-medida", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                      httplib::Response &AResposta) {
        const TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeUnidade, "CONSULTAR");
        const bool somenteAtivos = LerFiltroAtivos(APedido, "somente_ativos");
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        TJSON dados = TJSON::array();
        for (const TUnidadeSimuladaMedida &unidade : empresa.Unidades)
            if ((!somenteAtivos || unidade.Ativo) &&
                (Contem(unidade.Descricao, pesquisa) || Contem(unidade.Sigla, pesquisa)))
                dados.push_back(UnidadeJSON(unidade));
        ResponderJSON(AResposta, TJSON{{"dados", dados}});
    });
    ARotas.Get("/unidades-medida/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                             httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeUnidade, "CONSULTAR");
        ResponderJSON(AResposta, UnidadeJSON(UnidadeDoCaminho(empresa, APedido)));
    });
    ARotas.Post("/unidades-medida",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeUnidade, "CRIAR");
                    TUnidadeSimuladaMedida unidade;
                    GravarUnidade(empresa, unidade, LerCorpoJSON(APedido));
                    unidade.Id = ++Catalogo(AEstado).UltimoIdUnidade;
                    unidade.Uuid = NovoUUIDSimulador();
                    empresa.Unidades.push_back(unidade);
                    ResponderJSON(AResposta, UnidadeJSON(unidade), 201);
                });
    ARotas.Put("/unidades-medida/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                             httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeUnidade, "ALTERAR");
        TUnidadeSimuladaMedida &unidade = UnidadeDoCaminho(empresa, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        ConferirVersao(corpo, unidade.Versao);
        GravarUnidade(empresa, unidade, corpo);
        ++unidade.Versao;
        ResponderJSON(AResposta, UnidadeJSON(unidade));
    });
    ARotas.Delete("/unidades-medida/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeUnidade, "EXCLUIR");
        const TUnidadeSimuladaMedida &unidade = UnidadeDoCaminho(empresa, APedido);
        if (unidade.EmUso)
            throw ERespostaErro(409, "UNIDADE_EM_USO",
                                "A unidade de medida não pode ser excluída porque já está em uso.");
        const int id = unidade.Id;
        std::erase_if(empresa.Unidades,
                      [id](const TUnidadeSimuladaMedida &AOutra) { return AOutra.Id == id; });
        ResponderSemConteudo(AResposta);
    });
}

// --- Product attributes

const std::string GEntidadeAtributo = "PRODUTO_ATRIBUTO";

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
    if (!ACorpo.contains("opcoes") || !ACorpo["opcoes"].is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O membro \"opcoes\" deve ser uma lista.");
    std::vector<TOpcaoSimulada> opcoes = AAtual.Opcoes;
    const auto procurar = [&opcoes](const TJSON &AItem) -> TOpcaoSimulada & {
        const TJSON &id =
            AItem.contains("id_produto_atributo_opcao") ? AItem["id_produto_atributo_opcao"] : TJSON();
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
            const int id = opcao.Id;
            std::erase_if(opcoes, [id](const TOpcaoSimulada &AOpcao) { return AOpcao.Id == id; });
            continue;
        }
        TOpcaoSimulada nova;
        TOpcaoSimulada *opcao = &nova;
        if (estado == "alterado") {
            opcao = &procurar(item);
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
        if (opcao->EmUso && codigo != opcao->Codigo)
            throw ERespostaErro(409, "OPCAO_EM_USO", "O código de uma opção em uso não pode ser alterado.");
        opcao->Codigo = codigo;
        opcao->Descricao = TextoObrigatorio(item, "descricao_opcao", "Informe a descrição da opção.");
        opcao->Ordem = LerInteiro(item, "ordem");
        opcao->Ativo = LerLogico(item, "ativo");
        if (estado == "novo") {
            nova.Id = ++ACatalogo.UltimoIdOpcao;
            nova.Uuid = NovoUUIDSimulador();
            opcoes.push_back(nova);
        }
    }
    for (std::size_t i = 0; i < opcoes.size(); ++i)
        for (std::size_t j = i + 1; j < opcoes.size(); ++j) {
            if (ChaveDescricaoSimulador(opcoes[i].Codigo) == ChaveDescricaoSimulador(opcoes[j].Codigo))
                throw ERespostaErro(409, "OPCAO_DUPLICADA", "Já existe uma opção com esse código.");
            if (ChaveDescricaoSimulador(opcoes[i].Descricao) == ChaveDescricaoSimulador(opcoes[j].Descricao))
                throw ERespostaErro(409, "OPCAO_DUPLICADA", "Já existe uma opção com essa descrição.");
        }
    std::stable_sort(opcoes.begin(), opcoes.end(),
                     [](const TOpcaoSimulada &A, const TOpcaoSimulada &B) { return A.Ordem < B.Ordem; });
    return opcoes;
}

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
    std::vector<TOpcaoSimulada> opcoes = AplicarOpcoes(ACatalogo, AAtributo, ACorpo);
    AAtributo.Codigo = codigo;
    AAtributo.Descricao = descricao;
    AAtributo.Ativo = LerLogico(ACorpo, "ativo");
    AAtributo.Opcoes = std::move(opcoes);
}

void RegistrarAtributos(TRotasSimulador &ARotas)
{
    ARotas.Get("/atributos-produto", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                        httplib::Response &AResposta) {
        const TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeAtributo, "CONSULTAR");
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
        TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeAtributo, "CONSULTAR");
        ResponderJSON(AResposta, AtributoJSON(AtributoDoCaminho(empresa, APedido)));
    });
    ARotas.Post("/atributos-produto", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                         httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeAtributo, "CRIAR");
        TAtributoSimulado atributo;
        GravarAtributo(Catalogo(AEstado), empresa, atributo, LerCorpoJSON(APedido));
        atributo.Id = ++Catalogo(AEstado).UltimoIdAtributo;
        atributo.Uuid = NovoUUIDSimulador();
        empresa.Atributos.push_back(atributo);
        ResponderJSON(AResposta, AtributoJSON(atributo), 201);
    });
    ARotas.Put("/atributos-produto/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                               httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeAtributo, "ALTERAR");
        TAtributoSimulado &atributo = AtributoDoCaminho(empresa, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        ConferirVersao(corpo, atributo.Versao);
        // All or nothing: a refused option leaves the stored attribute as it was.
        TAtributoSimulado copia = atributo;
        GravarAtributo(Catalogo(AEstado), empresa, copia, corpo);
        ++copia.Versao;
        atributo = std::move(copia);
        ResponderJSON(AResposta, AtributoJSON(atributo));
    });
    ARotas.Delete("/atributos-produto/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                  httplib::Response &AResposta) {
        TCatalogoEmpresa &empresa = EmpresaPermitida(AEstado, APedido, GEntidadeAtributo, "EXCLUIR");
        const TAtributoSimulado &atributo = AtributoDoCaminho(empresa, APedido);
        if (atributo.EmUso)
            throw ERespostaErro(409, "ATRIBUTO_EM_USO",
                                "Este atributo participa de modelos e não pode ser excluído.");
        const int id = atributo.Id;
        std::erase_if(empresa.Atributos, [id](const TAtributoSimulado &AOutro) { return AOutro.Id == id; });
        ResponderSemConteudo(AResposta);
    });
}

// --- Demo data

void CarregarDemonstracao(TEstadoSimulador &AEstado)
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
    }
}

} // namespace

void RegistrarRotasCatalogoProdutos(TRotasSimulador &ARotas)
{
    CarregarDemonstracao(ARotas.Estado());
    RegistrarTabelas(ARotas);
    RegistrarCategorias(ARotas);
    RegistrarUnidades(ARotas);
    RegistrarAtributos(ARotas);
}

std::vector<TTabelaPrecoReferenciaSimulada> TabelasPrecoSimuladas(TEstadoSimulador &AEstado, int AIdEmpresa)
{
    std::vector<TTabelaPrecoReferenciaSimulada> tabelas;
    for (const TTabelaPrecoSimulada &tabela : Catalogo(AEstado).PorEmpresa[AIdEmpresa].Tabelas)
        tabelas.push_back({tabela.Id, tabela.Descricao, tabela.Ativo});
    return tabelas;
}
