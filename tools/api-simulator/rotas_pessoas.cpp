/*
 * Answers, from memory, the simulator's routes for persons by role, countries, states, cities,
 * postal codes, access profiles and users. RegistrarRotasPessoas seeds the demo data and then
 * registers the handlers; places are seeded before persons, whose addresses look their city up.
 * The handlers share one TPessoasSimuladas held in the simulator's state, where persons and places
 * are split by company while users and profiles are common to them. A handler checks the context
 * and, on many routes, a permission, then reads and validates, changes the stored rows and answers
 * JSON; refusals are thrown as ERespostaErro. The PUT handlers edit a copy that replaces the
 * stored row at the end.
 */
#include "tools/api-simulator/rotas_pessoas.h"

#include "tools/api-simulator/dados_demonstracao.h"
#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_cadastros_simples.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_condicoes_configuracoes.h"
#include "tools/api-simulator/rotas_simulador.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Persons

struct TEnderecoSimulado
{
    // Drawn from TPessoasSimuladas::UltimoEndereco, one counter for the whole simulator, so an
    // address id is not repeated between persons or companies.
    int Id = 0;
    int IdTipoEndereco = 0;
    // 0 means no city: InteiroOuNulo reads the body's null as 0, and CidadePorId finds nothing for
    // 0, which leaves the city, the state and the country of the answer empty.
    int IdCidade = 0;
    std::string CEP, Logradouro, Numero, Bairro, Complemento, PontoReferencia;
    // LinhaPessoaJSON takes the city shown in the lists from an address that is both principal and
    // active.
    bool Principal = false;
    bool Ativo = true;
    // Compared with the body's "versao" when the address comes as "alterado", and raised by one
    // when that change is applied. It is separate from the person's own version.
    std::int64_t Versao = 1;
};

// A contact lives inside its person's row and has no route of its own: it is added, changed and
// removed through the person's POST and PUT, in AplicarContatos.
struct TContatoSimulado
{
    int Id = 0;
    int IdTipoContato = 0;
    std::string Nome, Telefone, Email;
    bool Principal = false;
    bool Ativo = true;
    std::int64_t Versao = 1;
};

// One row per person in a company, whatever the number of roles. The client, supplier and employee
// routes read and write this same row, so a name changed through one role shows in the others.
struct TPessoaSimulada
{
    // 0 until the person is stored. Stored ids start at 1, so the duplicate check of
    // LerDadosPessoa, which skips the person's own id, skips no stored row for a new person.
    int Id = 0;
    // LerDadosPessoa accepts 1 to 3. In the demo rows type 1 comes with an 11-digit document, type
    // 2 with a 14-digit one and type 3 with a foreign document.
    int TipoPessoa = 1;
    // CPFouCNPJ is kept as DocumentoLimpo leaves it, without punctuation, so it can be compared
    // directly. DocumentoEstrangeiro keeps its punctuation and has to go through DocumentoLimpo on
    // both sides of a comparison.
    std::string CPFouCNPJ, DocumentoEstrangeiro, NomeLegal, NomeExibicao, Telefone, Email, Observacao;
    bool Ativo = true;
    std::string CriadoEmUtc = "2026-01-05T12:00:00Z";
    // One version for the whole person, shared by its roles: an edit made as a client makes the
    // version read earlier as a supplier out of date.
    std::int64_t Versao = 1;
    std::vector<TEnderecoSimulado> Enderecos;
    std::vector<TContatoSimulado> Contatos;
    std::set<std::string> Papeis; // the role routes it holds
    // Client data: the price table, 0 when there is none, and in Condicoes the ids of the payment
    // terms released to the client. Only AplicarExtras writes them, and only for "/clientes".
    int IdTabelaPreco = 0;
    std::vector<int> Condicoes;
    // Employee data: the ids of the operational functions. The descriptions are not stored;
    // PessoaJSON looks them up for each answer.
    std::vector<int> Funcoes;
};

// Places

struct TPaisSimulado
{
    // CarregarLugares fills this struct by position, so a field inserted or moved here has to be
    // followed there; neighbours of the same type, such as ISO2 and ISO3, would be swapped without
    // a compile error.
    int Id = 0;
    std::string Uuid;
    int CodigoBACEN = 0;
    std::string ISO2, ISO3, Nome;
    bool Ativo = true;
    std::int64_t Versao = 1;
};

// A state within a country, not to be confused with TEstadoSimulador, the simulator's whole state.
// It is seeded by position as well, so the order of the fields matters.
struct TEstadoSimulado
{
    int Id = 0;
    std::string Uuid;
    int IdPais = 0;
    // 0 stands for a state without a code: LerEstado stores 0 when the body has null.
    int CodigoIBGE = 0;
    std::string Sigla, Nome;
    bool Ativo = true;
    std::int64_t Versao = 1;
};

// Points to its state by id and, through it, to the country; the names are resolved when the
// answer is built, so renaming a state shows at once in its cities. Seeded by position.
struct TCidadeSimulada
{
    int Id = 0;
    std::string Uuid;
    int IdEstado = 0;
    // 0 when the city has no code. The postal code route and the seeded addresses find a city by
    // this number, and the seed of persons keeps 0 from matching.
    int CodigoIBGE = 0;
    std::string Nome;
    bool Ativo = true;
    std::int64_t Versao = 1;
};

// Each company has its own copy of the places, with its own ids, so changing or deleting a country
// in one company leaves the others as they were.
struct TLugaresEmpresa
{
    std::vector<TPaisSimulado> Paises;
    std::vector<TEstadoSimulado> Estados;
    std::vector<TCidadeSimulada> Cidades;
};

// Access

struct TVinculoEmpresaSimulado
{
    // CadastroDoUsuario builds this struct by position, with three bools among the first five
    // fields; a change of order must be repeated there.
    int IdEmpresa = 0;
    // When true, Unidades is not consulted and the access is stored with an empty unit list. When
    // false, at least one active unit is needed for the company to be offered.
    bool AcessoTodasUnidades = true;
    bool EmpresaPadrao = false;
    int IdCanalVenda = 0;
    bool Ativo = true;
    std::int64_t Versao = 1;
    std::vector<std::pair<int, bool>> Unidades; // unit id, active
    std::vector<std::pair<int, bool>> Perfis;   // profile id, active
};

// What the users route keeps beside the login users of the state.
struct TUsuarioCadastroSimulado
{
    // 0 when the user stands for no person. The id is enough without the company, since person ids
    // come from one counter for the companies together.
    int IdPessoa = 0;
    std::string Email;
    bool Ativo = true;
    bool Bloqueado = false;
    // The version that the users route compares and raises; the login user has none of its own in
    // the answers, which send this one.
    std::int64_t Versao = 1;
    std::vector<TVinculoEmpresaSimulado> Empresas;
};

// A named set of permission ids. An id is a position in the catalogue of Permissoes() plus one, so
// PerfilJSON and AtualizarAcessosUsuario can index the catalogue directly. The seed fills the
// struct by position.
struct TPerfilSimulado
{
    int Id = 0;
    std::string Nome, Descricao;
    bool Ativo = true;
    std::int64_t Versao = 1;
    std::vector<int> Permissoes;
};

// What this code keeps between requests. The Ultimo... counters hold the last id given out and are
// raised before use, so the first id is 1 and the id of a deleted row is not used again.
struct TPessoasSimuladas
{
    int UltimaPessoa = 0, UltimoEndereco = 0, UltimoContato = 0;
    // By company id. Reading it with operator[] adds an empty list for a company that has none, so
    // such a company gets empty lists instead of an error.
    std::map<int, std::vector<TPessoaSimulada>> PorEmpresa;
    int UltimoPais = 0, UltimoEstado = 0, UltimaCidade = 0;
    std::map<int, TLugaresEmpresa> Lugares;
    // Filled on demand by CadastroDoUsuario for the login users that come with the state, and by
    // the users POST for new ones. A std::map keeps its references valid when other users are
    // added.
    std::map<int, TUsuarioCadastroSimulado> Usuarios; // by user id
    int UltimoPerfil = 0;
    std::vector<TPerfilSimulado> Perfis;
};

// The single way to the shared data. The seed writes through this reference and the later requests
// read what it wrote, so callers must take it by reference: a copy would lose the changes.
TPessoasSimuladas &DadosPessoas(TEstadoSimulador &AEstado)
{
    return AEstado.Area<TPessoasSimuladas>();
}

// Describes one role, so that RegistrarPapel can serve the three of them with the same handlers.
struct TPapel
{
    // Serves as the base path of the role's routes and also as the mark kept in
    // TPessoaSimulada::Papeis; changing it here means changing the seed, AplicarExtras and
    // PessoaJSON, which compare the same text.
    std::string Rota;
    // Prefix of the permission codes: "CLIENTE" with ".CRIAR" gives "CLIENTE.CRIAR".
    std::string Entidade;
    std::string Nome; // in messages
};

// The list is a function static built once, so its elements keep their addresses; the handlers of
// RegistrarPapel hold references to them long after registration ends.
const std::vector<TPapel> &Papeis()
{
    static const std::vector<TPapel> papeis = {
        {"/clientes", "CLIENTE", "cliente"},
        {"/fornecedores", "FORNECEDOR", "fornecedor"},
        {"/colaboradores", "COLABORADOR", "colaborador"},
    };
    return papeis;
}

// Query parameters and path ids

int IdDoCaminhoPessoas(const httplib::Request &APedido, std::size_t AIndice = 1)
{
    // matches[0] is the whole path, so the first captured group is index 1.
    const std::string texto = APedido.matches[AIndice];
    int id = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), id);
    // The whole text has to be a number that fits an int. A path such as "/paises/99999999999"
    // passes the \d+ of the route but overflows here and gives -1, which no record has, so the
    // caller answers 404.
    return erro == std::errc() && fim == texto.data() + texto.size() ? id : -1;
}

// Reads a required whole number from the query. A missing parameter arrives as empty text and is
// refused with 400, the same as "12x", a number too large for an int or one outside AMinimo to
// AMaximo; the limits themselves are accepted.
int ParametroInteiroPessoas(const httplib::Request &APedido, const char *ANome, int AMinimo, int AMaximo)
{
    const std::string texto = APedido.get_param_value(ANome);
    int valor = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size() || valor < AMinimo ||
        valor > AMaximo)
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O parâmetro \"") + ANome + "\" é inválido.");
    return valor;
}

struct TPaginacao
{
    int Pagina = 1;
    int Tamanho = 20;
};

// Both parameters are required in the query, as ParametroInteiroPessoas refuses empty text. The
// braces evaluate in order, so when both are wrong the message names "pagina".
TPaginacao LerPaginacao(const httplib::Request &APedido)
{
    return {ParametroInteiroPessoas(APedido, "pagina", 1, 1000000),
            ParametroInteiroPessoas(APedido, "tamanho_pagina", 1, 200)};
}

// "ativos", "inativos", "todos"; absent: only active records.
bool SituacaoAceita(const httplib::Request &APedido, bool AAtivo)
{
    // An absent parameter becomes "ativos", while one sent empty stays empty and falls through to
    // the 400 below.
    const std::string situacao =
        APedido.has_param("situacao") ? APedido.get_param_value("situacao") : "ativos";
    if (situacao == "todos")
        return true;
    if (situacao == "ativos")
        return AAtivo;
    if (situacao == "inativos")
        return !AAtivo;
    throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O parâmetro \"situacao\" é inválido.");
}

// One page of the rows, the envelope every paged list shares; AExtra adds the person lists' members.
template<class T, class FJSON>
TJSON PaginaJSON(const std::vector<const T *> &ALinhas, const TPaginacao &APaginacao, FJSON AParaJSON,
                 bool AComPaginas = false)
{
    TJSON dados = TJSON::array();
    // Pages count from 1. With page 3 of 20 rows and 45 rows in all, the start is 40, rows 40 to
    // 44 are sent and 60 < 45 says there is no next page. The product is made in size_t; the
    // limits of LerPaginacao keep it under 200 million.
    const std::size_t inicio = std::size_t(APaginacao.Pagina - 1) * std::size_t(APaginacao.Tamanho);
    // A page beyond the end starts at or after the size, so the loop does not run and the answer
    // is an empty list, not an error.
    for (std::size_t i = inicio; i < ALinhas.size() && i < inicio + std::size_t(APaginacao.Tamanho); ++i)
        dados.push_back(AParaJSON(*ALinhas[i]));
    TJSON pagina = TJSON::object();
    // Requested by ListarPessoas; the lists of places, profiles and users leave these three
    // members out.
    if (AComPaginas) {
        pagina["pagina"] = APaginacao.Pagina;
        pagina["tamanho_pagina"] = APaginacao.Tamanho;
        pagina["tem_pagina_anterior"] = APaginacao.Pagina > 1;
    }
    pagina["tem_proxima_pagina"] = inicio + std::size_t(APaginacao.Tamanho) < ALinhas.size();
    pagina["dados"] = std::move(dados);
    return pagina;
}

// A member that may be null: 0 when null.
int InteiroOuNulo(const TJSON &AObjeto, const char *ANome)
{
    // Only an explicit null becomes 0. An absent member goes on to LerInteiro, like a member of
    // the wrong type, and is treated as that function treats it.
    const auto membro = AObjeto.find(ANome);
    if (membro != AObjeto.end() && membro->is_null())
        return 0;
    return LerInteiro(AObjeto, ANome);
}

// Reads a required array of ids in the order sent, repeats included. A missing member, one that is
// not an array, or an item that is not a whole number from 1 up is refused with 400; an empty
// array is accepted and gives an empty list. Whether the ids exist is for the caller to check.
std::vector<int> ListaDeIds(const TJSON &AObjeto, const char *ANome)
{
    const auto membro = AObjeto.find(ANome);
    if (membro == AObjeto.end() || !membro->is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", std::string("O campo \"") + ANome + "\" é inválido.");
    std::vector<int> ids;
    for (const TJSON &item : *membro) {
        if (!item.is_number_integer() || item.get<std::int64_t>() < 1)
            throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                                std::string("O campo \"") + ANome + "\" é inválido.");
        ids.push_back(item.get<int>());
    }
    return ids;
}

// Places: the seed and the JSON

TLugaresEmpresa &Lugares(TEstadoSimulador &AEstado, int AIdEmpresa)
{
    // operator[] creates the company's entry when there is none, so this needs a mutable state;
    // the reference stays valid when other companies are added to the map.
    return DadosPessoas(AEstado).Lugares[AIdEmpresa];
}

// Returns a pointer into the company's vector, or null when the id is unknown. It holds until the
// vector changes, so use it within the request and not across a push_back or an erase.
const TPaisSimulado *PaisPorId(const TLugaresEmpresa &ALugares, int AId)
{
    for (const TPaisSimulado &pais : ALugares.Paises)
        if (pais.Id == AId)
            return &pais;
    return nullptr;
}

const TEstadoSimulado *EstadoPorId(const TLugaresEmpresa &ALugares, int AId)
{
    for (const TEstadoSimulado &estado : ALugares.Estados)
        if (estado.Id == AId)
            return &estado;
    return nullptr;
}

const TCidadeSimulada *CidadePorId(const TLugaresEmpresa &ALugares, int AId)
{
    for (const TCidadeSimulada &cidade : ALugares.Cidades)
        if (cidade.Id == AId)
            return &cidade;
    return nullptr;
}

// "em_uso" is worked out for each answer with the same test that the DELETE route applies, so a
// country shown as not in use can be deleted.
TJSON PaisJSON(const TLugaresEmpresa &ALugares, const TPaisSimulado &APais)
{
    const bool emUso = std::any_of(ALugares.Estados.begin(), ALugares.Estados.end(),
                                   [&](const TEstadoSimulado &e) { return e.IdPais == APais.Id; });
    return TJSON{{"id_pais", APais.Id},        {"uuid_pais", APais.Uuid},
                 {"nome_pais", APais.Nome},    {"codigo_bacen", APais.CodigoBACEN},
                 {"codigo_iso_2", APais.ISO2}, {"codigo_iso_3", APais.ISO3},
                 {"ativo", APais.Ativo},       {"em_uso", emUso},
                 {"versao", APais.Versao}};
}

// Here AEstado is the row of a state, not the simulator's state as in the neighbouring functions.
// The country's data is joined in by id, with empty texts and 0 when the country is not found, and
// "em_uso" repeats the test of the DELETE route.
TJSON EstadoJSON(const TLugaresEmpresa &ALugares, const TEstadoSimulado &AEstado)
{
    const TPaisSimulado *pais = PaisPorId(ALugares, AEstado.IdPais);
    const bool emUso = std::any_of(ALugares.Cidades.begin(), ALugares.Cidades.end(),
                                   [&](const TCidadeSimulada &c) { return c.IdEstado == AEstado.Id; });
    return TJSON{{"id_estado", AEstado.Id},
                 {"uuid_estado", AEstado.Uuid},
                 {"id_pais", AEstado.IdPais},
                 {"nome_pais", pais ? pais->Nome : ""},
                 {"codigo_bacen_pais", pais ? pais->CodigoBACEN : 0},
                 {"codigo_iso_2_pais", pais ? pais->ISO2 : ""},
                 {"codigo_ibge", IdOuNulo(AEstado.CodigoIBGE)},
                 {"sigla_estado", AEstado.Sigla},
                 {"nome_estado", AEstado.Nome},
                 {"ativo", AEstado.Ativo},
                 {"em_uso", emUso},
                 {"versao", AEstado.Versao}};
}

// Inactive addresses and inactive persons count too, as do persons whose roles were all taken
// away, since their rows remain. It serves both the "em_uso" member and the refusal to delete.
bool CidadeEmUso(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdCidade)
{
    for (const TPessoaSimulada &pessoa : DadosPessoas(AEstado).PorEmpresa[AIdEmpresa])
        for (const TEnderecoSimulado &endereco : pessoa.Enderecos)
            if (endereco.IdCidade == AIdCidade)
                return true;
    return false;
}

// Takes the simulator's state and the company, unlike PaisJSON and EstadoJSON, because whether a
// city is in use depends on the persons' addresses and not on the places.
TJSON CidadeJSON(TEstadoSimulador &AEstado, int AIdEmpresa, const TCidadeSimulada &ACidade)
{
    const TLugaresEmpresa &lugares = Lugares(AEstado, AIdEmpresa);
    const TEstadoSimulado *estado = EstadoPorId(lugares, ACidade.IdEstado);
    // Follows the chain city, state, country; a missing link leaves the texts after it empty
    // instead of dereferencing null.
    const TPaisSimulado *pais = estado ? PaisPorId(lugares, estado->IdPais) : nullptr;
    return TJSON{{"id_cidade", ACidade.Id},
                 {"uuid_cidade", ACidade.Uuid},
                 {"id_estado", ACidade.IdEstado},
                 {"codigo_ibge", IdOuNulo(ACidade.CodigoIBGE)},
                 {"nome_cidade", ACidade.Nome},
                 {"sigla_estado", estado ? estado->Sigla : ""},
                 {"nome_estado", estado ? estado->Nome : ""},
                 {"nome_pais", pais ? pais->Nome : ""},
                 {"codigo_iso_2_pais", pais ? pais->ISO2 : ""},
                 {"ativo", ACidade.Ativo},
                 {"em_uso", CidadeEmUso(AEstado, AIdEmpresa, ACidade.Id)},
                 {"versao", ACidade.Versao}};
}

// Gives each company its own countries, states and cities. It has to run once: countries and
// states are assigned, but cities are appended, so a second run would repeat them.
void CarregarLugares(TEstadoSimulador &AEstado)
{
    TPessoasSimuladas &dados = DadosPessoas(AEstado);
    struct TCidadeDemonstracao
    {
        const char *Sigla;
        const char *Nome;
        int IBGE;
        bool Ativa;
    };
    // Each Sigla here must be among the states seeded below, because the lookup of the state is
    // used without testing for a miss. The inactive row lets the "situacao" filter be seen at
    // work.
    static const TCidadeDemonstracao cidades[] = {
        {"SP", "São Paulo", 3550308, true}, {"SP", "Campinas", 3509502, true},
        {"SP", "Santos", 3548500, true},    {"RJ", "Rio de Janeiro", 3304557, true},
        {"RJ", "Niterói", 3303302, true},   {"MG", "Belo Horizonte", 3106200, true},
        {"PR", "Curitiba", 4106902, true},  {"PR", "Londrina", 4113700, false},
    };
    for (const TEmpresaSimulada &empresa : AEstado.Empresas) {
        TLugaresEmpresa &lugares = dados.Lugares[empresa.Id];
        // The counters run on across companies: with four countries each, the first company gets
        // ids 1 to 4 and the second 5 to 8. The items in braces are evaluated in order, so the ids
        // follow the rows.
        lugares.Paises = {{++dados.UltimoPais, NovoUUIDSimulador(), 1058, "BR", "BRA", "Brasil", true, 1},
                          {++dados.UltimoPais, NovoUUIDSimulador(), 6076, "PT", "PRT", "Portugal", true, 1},
                          {++dados.UltimoPais, NovoUUIDSimulador(), 639, "AR", "ARG", "Argentina", true, 1},
                          {++dados.UltimoPais, NovoUUIDSimulador(), 5860, "PY", "PRY", "Paraguai", false, 1}};
        // Takes the first row, so Brasil has to stay at the head of the list above for the states
        // to hang from it.
        const int brasil = lugares.Paises.front().Id;
        lugares.Estados = {
            {++dados.UltimoEstado, NovoUUIDSimulador(), brasil, 35, "SP", "São Paulo", true, 1},
            {++dados.UltimoEstado, NovoUUIDSimulador(), brasil, 33, "RJ", "Rio de Janeiro", true, 1},
            {++dados.UltimoEstado, NovoUUIDSimulador(), brasil, 31, "MG", "Minas Gerais", true, 1},
            {++dados.UltimoEstado, NovoUUIDSimulador(), brasil, 41, "PR", "Paraná", true, 1},
            {++dados.UltimoEstado, NovoUUIDSimulador(), brasil, 12, "AC", "Acre", false, 1}};
        // The state is found by its letters among this company's rows, so the city points to this
        // company's state id. The last state of the seed has no city here and can therefore be
        // deleted, as can the countries that have no state.
        for (const TCidadeDemonstracao &cidade : cidades) {
            const auto estado =
                std::find_if(lugares.Estados.begin(), lugares.Estados.end(),
                             [&](const TEstadoSimulado &e) { return e.Sigla == cidade.Sigla; });
            lugares.Cidades.push_back({++dados.UltimaCidade, NovoUUIDSimulador(), estado->Id, cidade.IBGE,
                                       cidade.Nome, cidade.Ativa, 1});
        }
    }
}

// Places: routes

template<class T>
T &RegistroPorId(std::vector<T> &ARegistros, int AId, const char *ANaoEncontrado)
{
    // A linear search that returns a reference to the stored row and answers 404 with the given
    // message when the id is missing, including the -1 of IdDoCaminhoPessoas. The reference points
    // into the vector, so adding or erasing rows makes it unusable.
    for (T &registro : ARegistros)
        if (registro.Id == AId)
            return registro;
    throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO", ANaoEncontrado);
}

// Common start of the handlers: the session comes first, because the permission is checked for
// that session. The code after the call runs only when both checks return, and takes the company
// from the session, not from the request.
const TSessaoSimulada &ContextoComPermissao(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                            const std::string &ACodigo)
{
    const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
    ExigirPermissao(AEstado, sessao, ACodigo);
    return sessao;
}

// Fills the fields a client may set and leaves Id, Uuid and Versao alone, so the same function
// serves creation and change. It writes before it validates: callers pass a fresh row or a copy,
// not the stored one.
void LerPais(const TJSON &ACorpo, TPaisSimulado &APais)
{
    APais.Nome = std::string(SemBrancosNasPontas(LerTexto(ACorpo, "nome_pais")));
    APais.CodigoBACEN = LerInteiro(ACorpo, "codigo_bacen");
    APais.ISO2 = LerTexto(ACorpo, "codigo_iso_2");
    APais.ISO3 = LerTexto(ACorpo, "codigo_iso_3");
    APais.Ativo = LerLogico(ACorpo, "ativo");
    if (APais.Nome.empty())
        throw ERespostaErro(422, "NOME_OBRIGATORIO", "Informe o nome do país.");
    if (APais.CodigoBACEN <= 0)
        throw ERespostaErro(422, "CODIGO_BACEN_INVALIDO", "Informe o código BACEN do país.");
}

// Reads and checks a state in the same way as LerPais, writing first and validating after, so it
// needs a row that can be thrown away. The country has to exist in the places of the same company;
// it may be inactive.
void LerEstado(const TJSON &ACorpo, const TLugaresEmpresa &ALugares, TEstadoSimulado &AEstadoLido)
{
    AEstadoLido.IdPais = LerInteiro(ACorpo, "id_pais");
    AEstadoLido.Nome = std::string(SemBrancosNasPontas(LerTexto(ACorpo, "nome_estado")));
    AEstadoLido.Sigla = std::string(SemBrancosNasPontas(LerTexto(ACorpo, "sigla_estado")));
    AEstadoLido.CodigoIBGE = InteiroOuNulo(ACorpo, "codigo_ibge");
    AEstadoLido.Ativo = LerLogico(ACorpo, "ativo");
    if (!PaisPorId(ALugares, AEstadoLido.IdPais))
        throw ERespostaErro(422, "PAIS_INVALIDO", "Informe um país cadastrado.");
    if (AEstadoLido.Nome.empty() || AEstadoLido.Sigla.empty())
        throw ERespostaErro(422, "ESTADO_INCOMPLETO", "Informe o nome e a sigla do estado.");
}

// The state must exist in this company's places, active or not. As with the other readers, ACidade
// is already changed when an error is thrown, so it should not be the stored row.
void LerCidade(const TJSON &ACorpo, const TLugaresEmpresa &ALugares, TCidadeSimulada &ACidade)
{
    ACidade.IdEstado = LerInteiro(ACorpo, "id_estado");
    ACidade.Nome = std::string(SemBrancosNasPontas(LerTexto(ACorpo, "nome_cidade")));
    ACidade.CodigoIBGE = InteiroOuNulo(ACorpo, "codigo_ibge");
    ACidade.Ativo = LerLogico(ACorpo, "ativo");
    if (!EstadoPorId(ALugares, ACidade.IdEstado))
        throw ERespostaErro(422, "ESTADO_INVALIDO", "Informe um estado cadastrado.");
    if (ACidade.Nome.empty())
        throw ERespostaErro(422, "NOME_OBRIGATORIO", "Informe o nome da cidade.");
}

// Registers countries, states and cities, then the postal codes. The three registers follow one
// pattern: list by page, read, create with 201, change against the version read and delete unless
// something points to the record.
void RegistrarLugares(TRotasSimulador &ARotas)
{
    ARotas.Get("/paises", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                             httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, "PAIS.CONSULTAR");
        const TPaginacao paginacao = LerPaginacao(APedido);
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        const TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
        // Pointers into the stored vector, not copies; they stay good because nothing is added or
        // removed before PaginaJSON has built the answer.
        std::vector<const TPaisSimulado *> linhas;
        for (const TPaisSimulado &pais : lugares.Paises)
            if (SituacaoAceita(APedido, pais.Ativo) &&
                (Contem(pais.Nome, pesquisa) || Contem(std::to_string(pais.CodigoBACEN), pesquisa) ||
                 Contem(pais.ISO2, pesquisa) || Contem(pais.ISO3, pesquisa)))
                linhas.push_back(&pais);
        ResponderJSON(AResposta, PaginaJSON(linhas, paginacao,
                                            [&](const TPaisSimulado &p) { return PaisJSON(lugares, p); }));
    });
    ARotas.Get("/paises/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                    httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, "PAIS.CONSULTAR");
        TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
        // Without the "situacao" filter of the list: an inactive country is found by its id.
        ResponderJSON(AResposta, PaisJSON(lugares, RegistroPorId(lugares.Paises, IdDoCaminhoPessoas(APedido),
                                                                 "País não encontrado.")));
    });
    ARotas.Post("/paises",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, "PAIS.CRIAR");
                    TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
                    TPaisSimulado pais;
                    LerPais(LerCorpoJSON(APedido), pais);
                    // Compares within the session's company, so two companies can hold the same
                    // code, as the seed itself does.
                    for (const TPaisSimulado &outro : lugares.Paises)
                        if (outro.CodigoBACEN == pais.CodigoBACEN)
                            throw ERespostaErro(409, "CODIGO_BACEN_DUPLICADO",
                                                "Já existe um país com este código BACEN.");
                    // The id is drawn after the checks, so a refused body uses up no number.
                    pais.Id = ++DadosPessoas(AEstado).UltimoPais;
                    pais.Uuid = NovoUUIDSimulador();
                    lugares.Paises.push_back(pais);
                    // Answers from the local row, which equals the one just stored.
                    ResponderJSON(AResposta, PaisJSON(lugares, pais), 201);
                });
    ARotas.Put("/paises/(\\d+)",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, "PAIS.ALTERAR");
                   TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
                   TPaisSimulado &pais =
                       RegistroPorId(lugares.Paises, IdDoCaminhoPessoas(APedido), "País não encontrado.");
                   // The order decides the answer: an unknown id gives 404 before the body is
                   // read, an old version is refused before the fields are checked, and the field
                   // errors come last.
                   const TJSON corpo = LerCorpoJSON(APedido);
                   ConferirVersao(corpo, pais.Versao);
                   // The body is read into a copy. If LerPais throws halfway, the stored country
                   // keeps its old fields and version; the assignment below is the one step that
                   // changes it.
                   TPaisSimulado lido = pais;
                   LerPais(corpo, lido);
                   ++lido.Versao;
                   pais = lido;
                   ResponderJSON(AResposta, PaisJSON(lugares, pais));
               });
    ARotas.Delete("/paises/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                       httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, "PAIS.EXCLUIR");
        TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
        // The id is copied out of the row because erase_if moves the elements of the vector, and a
        // reference to the row would then show another record or none.
        const int id = RegistroPorId(lugares.Paises, IdDoCaminhoPessoas(APedido), "País não encontrado.").Id;
        // Protects the link from state to country: without it the states would be left with an
        // IdPais that finds nothing. Inactive states block the deletion too.
        if (std::any_of(lugares.Estados.begin(), lugares.Estados.end(),
                        [&](const TEstadoSimulado &e) { return e.IdPais == id; }))
            throw ERespostaErro(409, "PAIS_EM_USO", "O país possui estados e não pode ser excluído.");
        std::erase_if(lugares.Paises, [&](const TPaisSimulado &p) { return p.Id == id; });
        ResponderSemConteudo(AResposta);
    });

    ARotas.Get("/estados",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, "ESTADO.CONSULTAR");
                   const TPaginacao paginacao = LerPaginacao(APedido);
                   const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
                   const TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
                   std::vector<const TEstadoSimulado *> linhas;
                   // The search looks at the name and the letters of the state, not at its country
                   // or its code.
                   for (const TEstadoSimulado &estado : lugares.Estados)
                       if (SituacaoAceita(APedido, estado.Ativo) &&
                           (Contem(estado.Nome, pesquisa) || Contem(estado.Sigla, pesquisa)))
                           linhas.push_back(&estado);
                   ResponderJSON(AResposta, PaginaJSON(linhas, paginacao, [&](const TEstadoSimulado &e) {
                                     return EstadoJSON(lugares, e);
                                 }));
               });
    ARotas.Get("/estados/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                     httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, "ESTADO.CONSULTAR");
        TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
        ResponderJSON(AResposta,
                      EstadoJSON(lugares, RegistroPorId(lugares.Estados, IdDoCaminhoPessoas(APedido),
                                                        "Estado não encontrado.")));
    });
    ARotas.Post("/estados",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, "ESTADO.CRIAR");
                    TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
                    TEstadoSimulado estado;
                    LerEstado(LerCorpoJSON(APedido), lugares, estado);
                    estado.Id = ++DadosPessoas(AEstado).UltimoEstado;
                    estado.Uuid = NovoUUIDSimulador();
                    lugares.Estados.push_back(estado);
                    ResponderJSON(AResposta, EstadoJSON(lugares, estado), 201);
                });
    ARotas.Put("/estados/(\\d+)",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, "ESTADO.ALTERAR");
                   TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
                   TEstadoSimulado &estado =
                       RegistroPorId(lugares.Estados, IdDoCaminhoPessoas(APedido), "Estado não encontrado.");
                   const TJSON corpo = LerCorpoJSON(APedido);
                   ConferirVersao(corpo, estado.Versao);
                   // A copy again, so that a body refused by LerEstado leaves the stored state as
                   // it was.
                   TEstadoSimulado lido = estado;
                   LerEstado(corpo, lugares, lido);
                   ++lido.Versao;
                   estado = lido;
                   ResponderJSON(AResposta, EstadoJSON(lugares, estado));
               });
    ARotas.Delete("/estados/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                        httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, "ESTADO.EXCLUIR");
        TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
        const int id =
            RegistroPorId(lugares.Estados, IdDoCaminhoPessoas(APedido), "Estado não encontrado.").Id;
        // A state with cities, active or not, is kept, since each city reaches its country through
        // its state.
        if (std::any_of(lugares.Cidades.begin(), lugares.Cidades.end(),
                        [&](const TCidadeSimulada &c) { return c.IdEstado == id; }))
            throw ERespostaErro(409, "ESTADO_EM_USO", "O estado possui cidades e não pode ser excluído.");
        std::erase_if(lugares.Estados, [&](const TEstadoSimulado &e) { return e.Id == id; });
        ResponderSemConteudo(AResposta);
    });

    // Without "situacao" the city routes answer active cities only, as the lookup fields want them.
    ARotas.Get("/cidades",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   // The two city reads and the postal codes ask for a context but for no
                   // permission code, unlike the reads of countries and states; creating, changing
                   // and deleting a city do need one.
                   const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
                   const TPaginacao paginacao = LerPaginacao(APedido);
                   const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
                   const TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
                   std::vector<const TCidadeSimulada *> linhas;
                   for (const TCidadeSimulada &cidade : lugares.Cidades) {
                       // The state is fetched so that its letters can be searched as well: "RJ"
                       // brings the cities of that state even when their names do not contain it.
                       const TEstadoSimulado *estado = EstadoPorId(lugares, cidade.IdEstado);
                       if (SituacaoAceita(APedido, cidade.Ativo) &&
                           (Contem(cidade.Nome, pesquisa) || (estado && Contem(estado->Sigla, pesquisa))))
                           linhas.push_back(&cidade);
                   }
                   ResponderJSON(AResposta, PaginaJSON(linhas, paginacao, [&](const TCidadeSimulada &c) {
                                     return CidadeJSON(AEstado, sessao.IdEmpresa, c);
                                 }));
               });
    ARotas.Get("/cidades/(\\d+)",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
                   TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
                   const TCidadeSimulada &cidade =
                       RegistroPorId(lugares.Cidades, IdDoCaminhoPessoas(APedido), "Cidade não encontrada.");
                   if (!SituacaoAceita(APedido, cidade.Ativo))
                       throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO", "Cidade não encontrada.");
                   ResponderJSON(AResposta, CidadeJSON(AEstado, sessao.IdEmpresa, cidade));
               });
    ARotas.Post("/cidades",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, "CIDADE.CRIAR");
                    TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
                    TCidadeSimulada cidade;
                    LerCidade(LerCorpoJSON(APedido), lugares, cidade);
                    cidade.Id = ++DadosPessoas(AEstado).UltimaCidade;
                    cidade.Uuid = NovoUUIDSimulador();
                    lugares.Cidades.push_back(cidade);
                    ResponderJSON(AResposta, CidadeJSON(AEstado, sessao.IdEmpresa, cidade), 201);
                });
    ARotas.Put("/cidades/(\\d+)",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, "CIDADE.ALTERAR");
                   TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
                   TCidadeSimulada &cidade =
                       RegistroPorId(lugares.Cidades, IdDoCaminhoPessoas(APedido), "Cidade não encontrada.");
                   const TJSON corpo = LerCorpoJSON(APedido);
                   ConferirVersao(corpo, cidade.Versao);
                   TCidadeSimulada lida = cidade;
                   // LerCidade works on the copy, so an unknown state or an empty name leaves the
                   // stored city and its version untouched.
                   LerCidade(corpo, lugares, lida);
                   ++lida.Versao;
                   cidade = lida;
                   ResponderJSON(AResposta, CidadeJSON(AEstado, sessao.IdEmpresa, cidade));
               });
    ARotas.Delete("/cidades/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                        httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, "CIDADE.EXCLUIR");
        TLugaresEmpresa &lugares = Lugares(AEstado, sessao.IdEmpresa);
        const int id =
            RegistroPorId(lugares.Cidades, IdDoCaminhoPessoas(APedido), "Cidade não encontrada.").Id;
        // Refuses while an address of this company's persons names the city; otherwise those
        // addresses would lose their city, state and country in the answers.
        if (CidadeEmUso(AEstado, sessao.IdEmpresa, id))
            throw ERespostaErro(409, "CIDADE_EM_USO",
                                "A cidade é usada em endereços e não pode ser excluída.");
        std::erase_if(lugares.Cidades, [&](const TCidadeSimulada &c) { return c.Id == id; });
        ResponderSemConteudo(AResposta);
    });

    // Postal codes: a few known ones; "00000000" stands for the service being down.
    ARotas.Get("/ceps/([^/]+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                   httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
        // The route accepts any text without a slash, so the format is checked below and a wrong
        // one gets its own 400 instead of a route not found.
        const std::string cep = APedido.matches[1];
        struct TCEPDemonstracao
        {
            const char *CEP, *Logradouro, *Bairro, *Complemento;
            int IBGE;
            const char *Cidade, *UF;
        };
        static const TCEPDemonstracao ceps[] = {
            {"01310100", "Avenida Paulista", "Bela Vista", "de 612 a 1510 - lado par", 3550308, "São Paulo",
             "SP"},
            {"13010111", "Rua Barão de Jaguara", "Centro", "", 3509502, "Campinas", "SP"},
            {"20040002", "Avenida Rio Branco", "Centro", "de 1 a 59 - lado ímpar", 3304557, "Rio de Janeiro",
             "RJ"},
            {"30130010", "Praça Sete de Setembro", "Centro", "", 3106200, "Belo Horizonte", "MG"},
            {"80010000", "Praça Tiradentes", "Centro", "", 4106902, "Curitiba", "PR"},
            {"86010000", "Avenida Paraná", "Centro", "", 4113700, "Londrina", "PR"},
            {"69900000", "", "", "", 1200401, "Rio Branco", "AC"},
        };
        // The size is tested first, which also settles the empty case: all_of is true for an empty
        // range.
        if (cep.size() != 8 ||
            !std::all_of(cep.begin(), cep.end(), [](char c) { return c >= '0' && c <= '9'; }))
            throw ERespostaErro(400, "CEP_INVALIDO", "O CEP deve possuir exatamente oito dígitos.");
        // Has to come before the search of the table, which would answer 404 for this code.
        if (cep == "00000000")
            throw ERespostaErro(
                503, "CEP_SERVICO_INDISPONIVEL",
                "O serviço de consulta de CEP está indisponível no momento. Tente novamente mais tarde.");
        for (const TCEPDemonstracao &conhecido : ceps)
            if (cep == conhecido.CEP) {
                // Stays 0 unless this company has an active city with the same code. "86010000"
                // finds its city inactive in the seed and "69900000" finds none, so both answer
                // the address without a usable city id, and "codigo_ibge" still tells which city
                // it is.
                int idCidade = 0;
                for (const TCidadeSimulada &cidade : Lugares(AEstado, sessao.IdEmpresa).Cidades)
                    if (cidade.CodigoIBGE == conhecido.IBGE && cidade.Ativo)
                        idCidade = cidade.Id;
                ResponderJSON(AResposta, TJSON{{"cep", conhecido.CEP},
                                               {"id_cidade", IdOuNulo(idCidade)},
                                               {"codigo_ibge", conhecido.IBGE},
                                               {"nome_cidade", conhecido.Cidade},
                                               {"sigla_estado", conhecido.UF},
                                               {"logradouro", conhecido.Logradouro},
                                               {"bairro", conhecido.Bairro},
                                               {"complemento", conhecido.Complemento},
                                               {"origem", "simulador"}});
                return;
            }
        throw ERespostaErro(404, "CEP_NAO_ENCONTRADO", "CEP não encontrado.");
    });
}

// Persons: JSON

std::string TextoEstado(const TJSON &AObjeto)
{
    // Says what the client did with one address or contact since it read the person. Any other
    // text is a 400, so the callers can treat what is left after "sem_alteracao", "excluido" and
    // "alterado" as "novo".
    const std::string estado = LerTexto(AObjeto, "estado");
    if (estado != "sem_alteracao" && estado != "novo" && estado != "alterado" && estado != "excluido")
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O estado de um endereço ou contato é inválido.");
    return estado;
}

// Builds the full record of a person as one role sees it: the common data with addresses and
// contacts, then the members that belong to ARota alone. The same person read as a client and as
// an employee differs only in those last members.
TJSON PessoaJSON(TEstadoSimulador &AEstado, int AIdEmpresa, const TPessoaSimulada &APessoa,
                 const std::string &ARota)
{
    const TLugaresEmpresa &lugares = Lugares(AEstado, AIdEmpresa);
    TJSON enderecos = TJSON::array();
    for (const TEnderecoSimulado &endereco : APessoa.Enderecos) {
        // City, state and country are looked up for each address, each step tolerating a miss, so
        // an address without a city still goes out with empty texts.
        const TCidadeSimulada *cidade = CidadePorId(lugares, endereco.IdCidade);
        const TEstadoSimulado *estado = cidade ? EstadoPorId(lugares, cidade->IdEstado) : nullptr;
        const TPaisSimulado *pais = estado ? PaisPorId(lugares, estado->IdPais) : nullptr;
        enderecos.push_back(TJSON{{"id", endereco.Id},
                                  {"id_tipo_endereco", endereco.IdTipoEndereco},
                                  {"id_cidade", IdOuNulo(endereco.IdCidade)},
                                  {"tipo", ""},
                                  {"cep", endereco.CEP},
                                  {"logradouro", endereco.Logradouro},
                                  {"numero", endereco.Numero},
                                  {"bairro", endereco.Bairro},
                                  {"complemento", endereco.Complemento},
                                  {"ponto_referencia", endereco.PontoReferencia},
                                  {"cidade", cidade ? cidade->Nome : ""},
                                  {"uf", estado ? estado->Sigla : ""},
                                  {"pais", pais ? pais->Nome : ""},
                                  {"principal", endereco.Principal},
                                  {"ativo", endereco.Ativo},
                                  {"versao", endereco.Versao}});
    }
    TJSON contatos = TJSON::array();
    for (const TContatoSimulado &contato : APessoa.Contatos)
        contatos.push_back(TJSON{{"id", contato.Id},
                                 {"id_tipo_contato", contato.IdTipoContato},
                                 {"tipo", ""},
                                 {"nome", contato.Nome},
                                 {"telefone", contato.Telefone},
                                 {"email", contato.Email},
                                 {"principal", contato.Principal},
                                 {"ativo", contato.Ativo},
                                 {"versao", contato.Versao}});
    // The two arrays are moved into the object, so they are empty from here on.
    TJSON objeto{{"id", APessoa.Id},
                 {"tipo_pessoa", APessoa.TipoPessoa},
                 {"cpf_cnpj", APessoa.CPFouCNPJ},
                 {"documento_estrangeiro", APessoa.DocumentoEstrangeiro},
                 {"nome_legal", APessoa.NomeLegal},
                 {"nome_exibicao", APessoa.NomeExibicao},
                 {"telefone_principal", APessoa.Telefone},
                 {"email_principal", APessoa.Email},
                 {"observacao", APessoa.Observacao},
                 {"ativo", APessoa.Ativo},
                 {"criado_em_utc", APessoa.CriadoEmUtc},
                 {"versao", APessoa.Versao},
                 {"enderecos", std::move(enderecos)},
                 {"contatos", std::move(contatos)}};
    // Suppliers have no members of their own, so their answer ends with the common part.
    if (ARota == "/clientes") {
        objeto["id_tabela_preco"] = IdOuNulo(APessoa.IdTabelaPreco);
        // Stays null when the client has no price table or when its id is not among the company's
        // tables.
        TJSON tabela = nullptr;
        for (const TTabelaPrecoReferenciaSimulada &t : TabelasPrecoSimuladas(AEstado, AIdEmpresa))
            if (t.Id == APessoa.IdTabelaPreco)
                tabela = t.Descricao;
        objeto["descricao_tabela_preco"] = std::move(tabela);
        TJSON condicoes = TJSON::array();
        // Only ids are stored with the person; a payment term that can no longer be found is still
        // listed, with an empty description.
        for (const int id : APessoa.Condicoes)
            condicoes.push_back(
                TJSON{{"id_condicao_pagamento", id},
                      {"descricao_condicao_pagamento",
                       DescricaoCondicaoPagamentoSimulada(AEstado, AIdEmpresa, id).value_or("")}});
        objeto["condicoes_pagamento_liberadas"] = std::move(condicoes);
    } else if (ARota == "/colaboradores") {
        TJSON funcoes = TJSON::array();
        for (const int id : APessoa.Funcoes)
            funcoes.push_back(TJSON{
                {"id_funcao_operacional", id},
                {"descricao_funcao_operacional",
                 DescricaoCadastroSimples(AEstado, "/funcoes-operacionais", AIdEmpresa, id).value_or("")}});
        objeto["funcoes_operacionais"] = std::move(funcoes);
    }
    return objeto;
}

// The short row of lists and lookups. City and state come from the principal active address, and
// if several qualify the last one with a known city wins; without one, both are empty.
TJSON LinhaPessoaJSON(TEstadoSimulador &AEstado, int AIdEmpresa, const TPessoaSimulada &APessoa)
{
    std::string cidade, uf;
    const TLugaresEmpresa &lugares = Lugares(AEstado, AIdEmpresa);
    for (const TEnderecoSimulado &endereco : APessoa.Enderecos)
        if (endereco.Principal && endereco.Ativo)
            if (const TCidadeSimulada *c = CidadePorId(lugares, endereco.IdCidade)) {
                cidade = c->Nome;
                const TEstadoSimulado *estado = EstadoPorId(lugares, c->IdEstado);
                uf = estado ? estado->Sigla : "";
            }
    return TJSON{{"id", APessoa.Id},
                 {"nome_legal", APessoa.NomeLegal},
                 {"nome_exibicao", APessoa.NomeExibicao},
                 {"cpf_cnpj", APessoa.CPFouCNPJ},
                 {"documento_estrangeiro", APessoa.DocumentoEstrangeiro},
                 {"cidade", cidade},
                 {"uf", uf},
                 {"ativo", APessoa.Ativo}};
}

// Places a person in relation to one role: "sem_papel" when it is not held, otherwise by the
// person's own Ativo, because a role has no active mark of its own. A client without the supplier
// role is "sem_papel" for "/fornecedores" and "papel_ativo" for "/clientes".
std::string SituacaoNoPapel(const TPessoaSimulada &APessoa, const std::string &ARota)
{
    if (!APessoa.Papeis.contains(ARota))
        return "sem_papel";
    return APessoa.Ativo ? "papel_ativo" : "papel_inativo";
}

// A person found while another is being typed. The row is taken from LinhaPessoaJSON, so the rule
// for choosing the city stays in one place, and the members below are copied from it; "ativo" is
// left out, as "situacao" already tells it for whoever holds the role.
TJSON SugestaoJSON(TEstadoSimulador &AEstado, int AIdEmpresa, const TPessoaSimulada &APessoa,
                   const std::string &ARota)
{
    TJSON linha = LinhaPessoaJSON(AEstado, AIdEmpresa, APessoa);
    TJSON sugestao{{"situacao", SituacaoNoPapel(APessoa, ARota)},
                   {"id", APessoa.Id},
                   {"tipo_pessoa", APessoa.TipoPessoa}};
    for (const char *membro :
         {"cpf_cnpj", "documento_estrangeiro", "nome_legal", "nome_exibicao", "cidade", "uf"})
        sugestao[membro] = linha[membro];
    return sugestao;
}

// Documents compare by their digits and letters only, in upper case.
std::string DocumentoLimpo(std::string_view ATexto)
{
    // "529.982.247-25" becomes "52998224725" and "p-1234567" becomes "P1234567". Bytes outside
    // ASCII are dropped, so a text with nothing but accents and punctuation gives an empty result,
    // which callers test for.
    std::string limpo;
    for (const char c : ATexto)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            limpo.push_back(c);
        else if (c >= 'a' && c <= 'z')
            limpo.push_back(char(c - 'a' + 'A'));
    return limpo;
}

// Persons: the write

void AplicarEnderecos(TPessoasSimuladas &ADados, const TJSON &ACorpo, TPessoaSimulada &APessoa)
{
    // The array is a list of changes, not the full set: an address that is not mentioned stays as
    // it is. The member itself is required, even if empty.
    const auto lista = ACorpo.find("enderecos");
    if (lista == ACorpo.end() || !lista->is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O campo \"enderecos\" é inválido.");
    for (const TJSON &item : *lista) {
        const std::string estado = TextoEstado(item);
        // Read before the state is looked at, so an item needs "id" even when it is "novo"; the
        // value is then ignored and a new id is drawn.
        const int id = LerInteiro(item, "id");
        if (estado == "sem_alteracao")
            continue;
        if (estado == "excluido") {
            // An id that is not found removes nothing and raises no error, so deleting an address
            // that is already gone is accepted.
            std::erase_if(APessoa.Enderecos, [&](const TEnderecoSimulado &e) { return e.Id == id; });
            continue;
        }
        TEnderecoSimulado endereco;
        if (estado == "alterado") {
            // Starts from a copy of the stored address, which keeps its id and version while the
            // members below are read. An id that this person does not have is a 404.
            endereco = RegistroPorId(APessoa.Enderecos, id, "Endereço não encontrado.");
            // Guards against overwriting another user's change: with 3 stored, a body that read 3
            // is accepted and leaves 4, and a second body still carrying 3 gets 409.
            if (LerInteiro64(item, "versao") != endereco.Versao)
                throw ERespostaErro(409, "VERSAO_DESATUALIZADA",
                                    "Um endereço foi alterado por outro usuário.");
            ++endereco.Versao;
        } else {
            // The number is drawn before the members are read, so a body refused later can leave a
            // gap in the ids; they are still not repeated.
            endereco.Id = ++ADados.UltimoEndereco;
        }
        endereco.IdTipoEndereco = LerInteiro(item, "id_tipo_endereco");
        endereco.IdCidade = InteiroOuNulo(item, "id_cidade");
        endereco.CEP = LerTexto(item, "cep");
        endereco.Logradouro = LerTexto(item, "logradouro");
        endereco.Numero = LerTexto(item, "numero");
        endereco.Bairro = LerTexto(item, "bairro");
        endereco.Complemento = LerTexto(item, "complemento");
        endereco.PontoReferencia = LerTexto(item, "ponto_referencia");
        endereco.Principal = LerLogico(item, "principal");
        endereco.Ativo = LerLogico(item, "ativo");
        // The second search cannot fail, since the same id was found above and nothing was removed
        // in between, which is why it carries no message. A new address goes to the end.
        if (estado == "alterado")
            RegistroPorId(APessoa.Enderecos, id, "") = endereco;
        else
            APessoa.Enderecos.push_back(endereco);
    }
}

// Applies the list of contact changes to the person: "sem_alteracao" is skipped, "excluido" erases
// by id, "alterado" rewrites the stored contact and raises its version, "novo" is appended with a
// fresh id. Contacts not listed stay. It changes APessoa as it goes, so the person's PUT passes a
// copy.
void AplicarContatos(TPessoasSimuladas &ADados, const TJSON &ACorpo, TPessoaSimulada &APessoa)
{
    const auto lista = ACorpo.find("contatos");
    if (lista == ACorpo.end() || !lista->is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O campo \"contatos\" é inválido.");
    for (const TJSON &item : *lista) {
        const std::string estado = TextoEstado(item);
        const int id = LerInteiro(item, "id");
        if (estado == "sem_alteracao")
            continue;
        if (estado == "excluido") {
            std::erase_if(APessoa.Contatos, [&](const TContatoSimulado &c) { return c.Id == id; });
            continue;
        }
        TContatoSimulado contato;
        if (estado == "alterado") {
            contato = RegistroPorId(APessoa.Contatos, id, "Contato não encontrado.");
            ++contato.Versao;
        } else {
            contato.Id = ++ADados.UltimoContato;
        }
        contato.IdTipoContato = LerInteiro(item, "id_tipo_contato");
        contato.Nome = LerTexto(item, "nome");
        contato.Telefone = LerTexto(item, "telefone");
        contato.Email = LerTexto(item, "email");
        contato.Principal = LerLogico(item, "principal");
        contato.Ativo = LerLogico(item, "ativo");
        if (estado == "alterado")
            RegistroPorId(APessoa.Contatos, id, "") = contato;
        else
            APessoa.Contatos.push_back(contato);
    }
}

// The role's own members, when the body carries them.
void AplicarExtras(const TJSON &ACorpo, const std::string &ARota, TPessoaSimulada &APessoa)
{
    // The presence of the list decides for both members: a body without it, such as one that only
    // links the role, leaves the price table and the payment terms as they were. When the list is
    // there, it replaces the stored one whole.
    if (ARota == "/clientes" && ACorpo.contains("condicoes_pagamento_liberadas")) {
        APessoa.IdTabelaPreco = InteiroOuNulo(ACorpo, "id_tabela_preco");
        APessoa.Condicoes = ListaDeIds(ACorpo, "condicoes_pagamento_liberadas");
    }
    // An empty array clears the functions, while an absent member keeps them.
    if (ARota == "/colaboradores" && ACorpo.contains("funcoes_operacionais"))
        APessoa.Funcoes = ListaDeIds(ACorpo, "funcoes_operacionais");
}

// Reads and checks the person's own fields; addresses, contacts and role members are applied
// afterwards. APessoas are the company's persons, against which the documents are compared.
// APessoa is written before it is checked, so it has to be a new person or a copy.
void LerDadosPessoa(const TJSON &ACorpo, const std::vector<TPessoaSimulada> &APessoas,
                    TPessoaSimulada &APessoa)
{
    APessoa.TipoPessoa = LerInteiro(ACorpo, "tipo_pessoa");
    // Cleaned on the way in, so later comparisons need no cleaning of the stored side and the same
    // number typed with or without dots counts as one document.
    APessoa.CPFouCNPJ = DocumentoLimpo(LerTexto(ACorpo, "cpf_cnpj"));
    APessoa.DocumentoEstrangeiro =
        std::string(SemBrancosNasPontas(LerTexto(ACorpo, "documento_estrangeiro")));
    APessoa.NomeLegal = std::string(SemBrancosNasPontas(LerTexto(ACorpo, "nome_legal")));
    APessoa.NomeExibicao = std::string(SemBrancosNasPontas(LerTexto(ACorpo, "nome_exibicao")));
    APessoa.Telefone = LerTexto(ACorpo, "telefone_principal");
    APessoa.Email = LerTexto(ACorpo, "email_principal");
    APessoa.Observacao = LerTexto(ACorpo, "observacao");
    APessoa.Ativo = LerLogico(ACorpo, "ativo");
    // The types follow the range check, then the name, and the duplicate search runs last; a body
    // with several problems reports the first in this order.
    if (APessoa.TipoPessoa < 1 || APessoa.TipoPessoa > 3)
        throw ERespostaErro(422, "TIPO_PESSOA_INVALIDO", "O tipo de pessoa é inválido.");
    if (APessoa.NomeLegal.empty())
        throw ERespostaErro(422, "NOME_OBRIGATORIO", "Informe o nome da pessoa.");
    // A person may be saved without a document (a walk-in consumer, a supplier not yet identified), as the
    // client allows; only a document given must be unique.
    for (const TPessoaSimulada &outra : APessoas)
        if (outra.Id != APessoa.Id &&
            ((!APessoa.CPFouCNPJ.empty() && outra.CPFouCNPJ == APessoa.CPFouCNPJ) ||
             (!APessoa.DocumentoEstrangeiro.empty() &&
              DocumentoLimpo(outra.DocumentoEstrangeiro) == DocumentoLimpo(APessoa.DocumentoEstrangeiro))))
            throw ERespostaErro(409, "DOCUMENTO_DUPLICADO",
                                "Já existe uma pessoa com este documento: " + outra.NomeLegal + ".");
}

// Includes persons without any role and inactive ones; callers filter by Papeis when they serve a
// role.
std::vector<TPessoaSimulada> &PessoasDaEmpresa(TEstadoSimulador &AEstado, int AIdEmpresa)
{
    return DadosPessoas(AEstado).PorEmpresa[AIdEmpresa];
}

// A person that exists but does not hold the role gives the same 404 as an unknown id. So a
// supplier's id used under "/clientes" cannot be read, changed or deleted there until the role is
// linked.
TPessoaSimulada &PessoaNoPapel(std::vector<TPessoaSimulada> &APessoas, int AId, const TPapel &APapel)
{
    for (TPessoaSimulada &pessoa : APessoas)
        if (pessoa.Id == AId && pessoa.Papeis.contains(APapel.Rota))
            return pessoa;
    throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO", "Cadastro de " + APapel.Nome + " não encontrado.");
}

// The list of a role (or of the persons a route offers), filtered as the query asks.
void ListarPessoas(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta,
                   int AIdEmpresa, const std::string &ARota)
{
    const TPaginacao paginacao = LerPaginacao(APedido);
    const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
    // Any value other than the exact text "true", or no parameter, lists active and inactive
    // persons together.
    const bool somenteAtivos = APedido.get_param_value("somente_ativos") == "true";
    // The search text is cleaned a second time as a document, so "529.982" finds a stored
    // "52998224725" although the stored text has no dots.
    const std::string documento = DocumentoLimpo(APedido.get_param_value("pesquisa"));
    std::vector<const TPessoaSimulada *> linhas;
    // A person passes when it holds the role and a name, part of the document or the exact id
    // matches. The document test needs the check for empty: find("") succeeds at position 0, so a
    // search such as "--" would otherwise bring every person of the role. The id is compared
    // whole: "12" does not match id 120.
    for (const TPessoaSimulada &pessoa : PessoasDaEmpresa(AEstado, AIdEmpresa))
        if (pessoa.Papeis.contains(ARota) && (!somenteAtivos || pessoa.Ativo) &&
            (Contem(pessoa.NomeLegal, pesquisa) || Contem(pessoa.NomeExibicao, pesquisa) ||
             (!documento.empty() && pessoa.CPFouCNPJ.find(documento) != std::string::npos) ||
             std::to_string(pessoa.Id) == pesquisa))
            linhas.push_back(&pessoa);
    ResponderJSON(AResposta,
                  PaginaJSON(
                      linhas, paginacao,
                      [&](const TPessoaSimulada &p) { return LinhaPessoaJSON(AEstado, AIdEmpresa, p); },
                      true));
}

// The persons of one role that a purpose offers (ARota, and ARota + "/ID"), for whoever holds APermissao.
void RegistrarOpcoesPessoas(TRotasSimulador &ARotas, const std::string &ARota, const std::string &APapel,
                            const std::string &APermissao, const std::string &ANaoEncontrado)
{
    // The texts are captured by value because the callers pass temporaries, which are gone by the
    // time a request arrives.
    ARotas.Get(ARota, [APapel, APermissao](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                           httplib::Response &AResposta) {
        // The permission belongs to the purpose, not to the role: someone with "VENDA.CONSULTAR"
        // can choose a client here without holding "CLIENTE.CONSULTAR".
        const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, APermissao);
        ListarPessoas(AEstado, APedido, AResposta, sessao.IdEmpresa, APapel);
    });
    ARotas.Get(ARota + "/(\\d+)", [APapel, APermissao, ANaoEncontrado](TEstadoSimulador &AEstado,
                                                                       const httplib::Request &APedido,
                                                                       httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, APermissao);
        // Answers the short row and looks at the role but not at Ativo, so the name of a person
        // who has since become inactive can still be fetched by id.
        for (const TPessoaSimulada &pessoa : PessoasDaEmpresa(AEstado, sessao.IdEmpresa))
            if (pessoa.Id == IdDoCaminhoPessoas(APedido) && pessoa.Papeis.contains(APapel)) {
                ResponderJSON(AResposta, LinhaPessoaJSON(AEstado, sessao.IdEmpresa, pessoa));
                return;
            }
        throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO", ANaoEncontrado);
    });
}

// Registers the routes of one role: list, read, create, change, remove, link an existing person,
// and three searches that help to find a person before creating it again. APapel has to outlive
// the routes, since the handlers keep a reference to it; the elements of Papeis() do.
void RegistrarPapel(TRotasSimulador &ARotas, const TPapel &APapel)
{
    const std::string rota = APapel.Rota;
    ARotas.Get(rota, [&APapel](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                               httplib::Response &AResposta) {
        const TSessaoSimulada &sessao =
            ContextoComPermissao(AEstado, APedido, APapel.Entidade + ".CONSULTAR");
        ListarPessoas(AEstado, APedido, AResposta, sessao.IdEmpresa, APapel.Rota);
    });
    ARotas.Get(rota + "/(\\d+)", [&APapel](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                           httplib::Response &AResposta) {
        const TSessaoSimulada &sessao =
            ContextoComPermissao(AEstado, APedido, APapel.Entidade + ".CONSULTAR");
        TPessoaSimulada &pessoa =
            PessoaNoPapel(PessoasDaEmpresa(AEstado, sessao.IdEmpresa), IdDoCaminhoPessoas(APedido), APapel);
        ResponderJSON(AResposta, PessoaJSON(AEstado, sessao.IdEmpresa, pessoa, APapel.Rota));
    });
    ARotas.Post(rota, [&APapel](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, APapel.Entidade + ".CRIAR");
        std::vector<TPessoaSimulada> &pessoas = PessoasDaEmpresa(AEstado, sessao.IdEmpresa);
        const TJSON corpo = LerCorpoJSON(APedido);
        TPessoasSimuladas &dados = DadosPessoas(AEstado);
        // The person is built apart from the list, so an error in any of the steps below stores
        // nothing. Id is still 0 during the duplicate check, which therefore compares with all the
        // company's persons.
        TPessoaSimulada pessoa;
        LerDadosPessoa(corpo, pessoas, pessoa);
        AplicarEnderecos(dados, corpo, pessoa);
        AplicarContatos(dados, corpo, pessoa);
        AplicarExtras(corpo, APapel.Rota, pessoa);
        // Drawn after the last step that can refuse the body. The counter is shared by the
        // companies, and UsuarioJSON relies on that to find a person by id alone.
        pessoa.Id = ++dados.UltimaPessoa;
        // Without the mark the new person would be missing from the role's list and answer 404 by
        // id.
        pessoa.Papeis.insert(APapel.Rota);
        pessoas.push_back(pessoa);
        ResponderJSON(AResposta, PessoaJSON(AEstado, sessao.IdEmpresa, pessoa, APapel.Rota), 201);
    });
    ARotas.Put(rota + "/(\\d+)", [&APapel](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                           httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, APapel.Entidade + ".ALTERAR");
        std::vector<TPessoaSimulada> &pessoas = PessoasDaEmpresa(AEstado, sessao.IdEmpresa);
        TPessoaSimulada &pessoa = PessoaNoPapel(pessoas, IdDoCaminhoPessoas(APedido), APapel);
        const TJSON corpo = LerCorpoJSON(APedido);
        ConferirVersao(corpo, pessoa.Versao);
        // Addresses, contacts and role members are changed in this copy as well. If the third
        // address of the body is refused, the changes already made to the first two vanish with
        // the copy.
        TPessoaSimulada lida = pessoa;
        LerDadosPessoa(corpo, pessoas, lida);
        AplicarEnderecos(DadosPessoas(AEstado), corpo, lida);
        AplicarContatos(DadosPessoas(AEstado), corpo, lida);
        AplicarExtras(corpo, APapel.Rota, lida);
        ++lida.Versao;
        // Replaces the row in place; the vector does not grow, so the reference stays good for the
        // answer.
        pessoa = lida;
        ResponderJSON(AResposta, PessoaJSON(AEstado, sessao.IdEmpresa, pessoa, APapel.Rota));
    });
    // Deleting in a role takes the role away; the person and its other roles stay.
    ARotas.Delete(rota + "/(\\d+)", [&APapel](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                              httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, APapel.Entidade + ".EXCLUIR");
        // A person left without roles can still be found by document, with "sem_papel", and
        // "/vinculos" can give it the role again with its data as it was.
        PessoaNoPapel(PessoasDaEmpresa(AEstado, sessao.IdEmpresa), IdDoCaminhoPessoas(APedido), APapel)
            .Papeis.erase(APapel.Rota);
        ResponderSemConteudo(AResposta);
    });
    ARotas.Post(rota + "/vinculos", [&APapel](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                              httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ContextoComPermissao(AEstado, APedido, APapel.Entidade + ".CRIAR");
        const TJSON corpo = LerCorpoJSON(APedido);
        const int id = LerInteiro(corpo, "id_pessoa");
        for (TPessoaSimulada &pessoa : PessoasDaEmpresa(AEstado, sessao.IdEmpresa))
            if (pessoa.Id == id) {
                // A second link is a conflict rather than a silent success, so the caller learns
                // that the person is in the role already.
                if (pessoa.Papeis.contains(APapel.Rota))
                    throw ERespostaErro(409, "PAPEL_JA_VINCULADO", "A pessoa já é " + APapel.Nome + ".");
                pessoa.Papeis.insert(APapel.Rota);
                AplicarExtras(corpo, APapel.Rota, pessoa);
                // Linking counts as a change of the person: whoever read it before, in any role,
                // has to read it again before saving.
                ++pessoa.Versao;
                ResponderJSON(AResposta, PessoaJSON(AEstado, sessao.IdEmpresa, pessoa, APapel.Rota));
                return;
            }
        throw ERespostaErro(404, "PESSOA_NAO_ENCONTRADA", "Pessoa não encontrada.");
    });
    ARotas.Post(
        rota + "/localizacao-documento",
        [&APapel](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
            const TSessaoSimulada &sessao =
                ContextoComPermissao(AEstado, APedido, APapel.Entidade + ".CONSULTAR");
            const std::string documento = DocumentoLimpo(LerTexto(LerCorpoJSON(APedido), "cpf_cnpj"));
            // An empty document matches nobody. Without that test it would equal the empty
            // CPFouCNPJ of the persons stored without one, and the first of them would be
            // returned.
            for (const TPessoaSimulada &pessoa : PessoasDaEmpresa(AEstado, sessao.IdEmpresa))
                if (!documento.empty() && pessoa.CPFouCNPJ == documento) {
                    ResponderJSON(AResposta, TJSON{{"situacao", SituacaoNoPapel(pessoa, APapel.Rota)},
                                                   {"pessoa",
                                                    {{"id", pessoa.Id},
                                                     {"tipo_pessoa", pessoa.TipoPessoa},
                                                     {"cpf_cnpj", pessoa.CPFouCNPJ},
                                                     {"nome_legal", pessoa.NomeLegal},
                                                     {"nome_exibicao", pessoa.NomeExibicao}}}});
                    return;
                }
            // Not finding the document is a normal answer here, not a 404.
            ResponderJSON(AResposta, TJSON{{"situacao", "nao_encontrada"}});
        });
    ARotas.Post(
        rota + "/localizacao-documento-estrangeiro",
        [&APapel](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
            const TSessaoSimulada &sessao =
                ContextoComPermissao(AEstado, APedido, APapel.Entidade + ".CONSULTAR");
            const std::string documento =
                DocumentoLimpo(LerTexto(LerCorpoJSON(APedido), "documento_estrangeiro"));
            TJSON dados = TJSON::array();
            // Returns all matches as a list, where the search by CPF or CNPJ returns one person.
            // Both sides are cleaned, since the stored foreign document keeps its punctuation; an
            // empty text gives an empty list.
            for (const TPessoaSimulada &pessoa : PessoasDaEmpresa(AEstado, sessao.IdEmpresa))
                if (!documento.empty() && DocumentoLimpo(pessoa.DocumentoEstrangeiro) == documento)
                    dados.push_back(SugestaoJSON(AEstado, sessao.IdEmpresa, pessoa, APapel.Rota));
            ResponderJSON(AResposta, TJSON{{"dados", std::move(dados)}});
        });
    // Up to ten persons whose names contain the text, so a person about to be typed twice is seen in time.
    ARotas.Post(
        rota + "/sugestoes-pessoas",
        [&APapel](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
            const TSessaoSimulada &sessao =
                ContextoComPermissao(AEstado, APedido, APapel.Entidade + ".CONSULTAR");
            const std::string pesquisa = ChavePesquisaSimulador(LerTexto(LerCorpoJSON(APedido), "pesquisa"));
            TJSON dados = TJSON::array();
            // Shorter texts get an empty list and no error. The size is counted in bytes of the
            // search key, and the limit of ten is tested before the names, so further persons are
            // not compared.
            if (pesquisa.size() >= 3)
                for (const TPessoaSimulada &pessoa : PessoasDaEmpresa(AEstado, sessao.IdEmpresa))
                    if (dados.size() < 10 &&
                        (Contem(pessoa.NomeLegal, pesquisa) || Contem(pessoa.NomeExibicao, pesquisa)))
                        dados.push_back(SugestaoJSON(AEstado, sessao.IdEmpresa, pessoa, APapel.Rota));
            ResponderJSON(AResposta, TJSON{{"dados", std::move(dados)}});
        });
}

// Gives each company the same demo persons under ids of its own: with seven rows, the first
// company gets 1 to 7 and the second starts at 8. It needs the cities of CarregarLugares and has
// to run once, because it appends.
void CarregarPessoas(TEstadoSimulador &AEstado)
{
    TPessoasSimuladas &dados = DadosPessoas(AEstado);
    struct TPessoaDemonstracao
    {
        int Tipo;
        const char *Documento, *Estrangeiro, *NomeLegal, *NomeExibicao;
        // Code of the city for the person's address; 0 leaves the person without an address.
        int IBGE;
        std::vector<const char *> Papeis;
        bool Ativo;
    };
    // The rows cover the cases the routes distinguish: a person in one role, persons in two, one
    // with a foreign document and no address, and an inactive one. The role texts have to equal
    // TPapel::Rota, or the person would appear in no list.
    const std::vector<TPessoaDemonstracao> demonstracao = {
        {1, "52998224725", "", "João da Silva Sauro", "João Sauro", 3550308, {"/clientes"}, true},
        {1,
         "11144477735",
         "",
         "Maria Aparecida Souza",
         "Maria Souza",
         3509502,
         {"/clientes", "/colaboradores"},
         true},
        {2,
         "11222333000181",
         "",
         "Atacadão Paulista Comércio Ltda.",
         "Atacadão Paulista",
         3550308,
         {"/fornecedores", "/clientes"},
         true},
        {2,
         "45723174000110",
         "",
         "Laticínios Serra Verde S.A.",
         "Serra Verde",
         3106200,
         {"/fornecedores"},
         true},
        {1, "39053344705", "", "Carlos Eduardo Lima", "Carlos", 3304557, {"/colaboradores"}, true},
        {3, "", "P1234567", "John Smith", "John", 0, {"/clientes"}, true},
        {1, "86288366757", "", "Ana Paula Ribeiro", "Ana Ribeiro", 4106902, {"/clientes"}, false},
    };
    for (const TEmpresaSimulada &empresa : AEstado.Empresas) {
        std::vector<TPessoaSimulada> &pessoas = dados.PorEmpresa[empresa.Id];
        for (const TPessoaDemonstracao &d : demonstracao) {
            TPessoaSimulada pessoa;
            pessoa.Id = ++dados.UltimaPessoa;
            pessoa.TipoPessoa = d.Tipo;
            pessoa.CPFouCNPJ = d.Documento;
            pessoa.DocumentoEstrangeiro = d.Estrangeiro;
            pessoa.NomeLegal = d.NomeLegal;
            pessoa.NomeExibicao = d.NomeExibicao;
            pessoa.Ativo = d.Ativo;
            for (const char *papel : d.Papeis)
                pessoa.Papeis.insert(papel);
            // The city is searched in this company's places, as its id differs from company to
            // company. If the cities were not loaded yet, the loop would find none and the persons
            // would be stored without addresses.
            for (const TCidadeSimulada &cidade : dados.Lugares[empresa.Id].Cidades)
                if (d.IBGE != 0 && cidade.CodigoIBGE == d.IBGE) {
                    TEnderecoSimulado endereco;
                    endereco.Id = ++dados.UltimoEndereco;
                    endereco.IdTipoEndereco = 1;
                    endereco.IdCidade = cidade.Id;
                    endereco.Logradouro = "Rua Principal";
                    endereco.Numero = "100";
                    endereco.Bairro = "Centro";
                    endereco.Principal = true;
                    pessoa.Enderecos.push_back(endereco);
                }
            // The person is moved into the list and is empty after this; the next round builds a
            // new one.
            pessoas.push_back(std::move(pessoa));
        }
    }
}

// Access: the permission catalogue, profiles and users

struct TPermissaoSimulada
{
    // Position in the catalogue plus one. Inserting a code earlier in PermissoesAdministrador()
    // shifts the ids after it, so they are not fit to be kept outside the running simulator.
    int Id = 0;
    std::string Codigo, Descricao, Modulo;
};

// Every permission code of the ERP, numbered in the order of the menu tree; the module is the entity.
const std::vector<TPermissaoSimulada> &Permissoes()
{
    // Built on the first call and then reused, so ids stay the same while the simulator runs.
    static const std::vector<TPermissaoSimulada> permissoes = [] {
        std::vector<TPermissaoSimulada> lista;
        for (const std::string &codigo : PermissoesAdministrador()) {
            // "CLIENTE.CONSULTAR" gives the module "CLIENTE" and the description "Consultar". If a
            // code had no dot, find would return npos, npos + 1 wraps to 0, and both parts would
            // be the whole code.
            const std::size_t ponto = codigo.find('.');
            const std::string entidade = codigo.substr(0, ponto);
            std::string acao = codigo.substr(ponto + 1);
            // Starts at 1 to keep the first letter as a capital; characters other than A to Z,
            // such as an underscore, are left alone.
            for (std::size_t i = 1; i < acao.size(); ++i)
                if (acao[i] >= 'A' && acao[i] <= 'Z')
                    acao[i] = char(acao[i] - 'A' + 'a');
            // The size is read before the new element goes in, so the first code gets id 1 and the
            // one at index 4 gets id 5.
            lista.push_back({int(lista.size()) + 1, codigo, acao, entidade});
        }
        return lista;
    }();
    return permissoes;
}

TJSON PermissaoJSON(const TPermissaoSimulada &APermissao)
{
    return TJSON{{"id_permissao", APermissao.Id},
                 {"codigo", APermissao.Codigo},
                 {"descricao_permissao", APermissao.Descricao},
                 {"nome_modulo", APermissao.Modulo},
                 {"ativo", true}};
}

// Sends the permissions in full, not just their ids.
TJSON PerfilJSON(const TPerfilSimulado &APerfil)
{
    TJSON permissoes = TJSON::array();
    // The id minus one is the index, which holds because ListaDeIds refuses ids below 1 and
    // LerPerfil refuses those above the size of the catalogue. at() would throw if another path
    // stored a wrong id.
    for (const int id : APerfil.Permissoes)
        permissoes.push_back(PermissaoJSON(Permissoes().at(std::size_t(id - 1))));
    return TJSON{{"id_perfil_acesso", APerfil.Id},
                 {"nome_perfil_acesso", APerfil.Nome},
                 {"descricao_perfil_acesso", APerfil.Descricao},
                 {"ativo", APerfil.Ativo},
                 {"versao", APerfil.Versao},
                 {"permissoes", std::move(permissoes)}};
}

// Reads a profile and checks it against the catalogue and the other profiles. It writes into
// APerfil before checking, so callers pass a new profile or a copy; a new one has Id 0 and is
// compared with all the stored ones.
void LerPerfil(const TJSON &ACorpo, const std::vector<TPerfilSimulado> &APerfis, TPerfilSimulado &APerfil)
{
    APerfil.Nome = std::string(SemBrancosNasPontas(LerTexto(ACorpo, "nome_perfil_acesso")));
    APerfil.Descricao = LerTexto(ACorpo, "descricao_perfil_acesso");
    APerfil.Ativo = LerLogico(ACorpo, "ativo");
    // Replaces the whole set: a permission left out of the body is taken from the profile.
    APerfil.Permissoes = ListaDeIds(ACorpo, "permissoes");
    // The upper limit of the id; the lower one was checked by ListaDeIds. With 50 codes, 50 would
    // be accepted and 51 refused.
    for (const int id : APerfil.Permissoes)
        if (std::size_t(id) > Permissoes().size())
            throw ERespostaErro(422, "PERMISSAO_INVALIDA", "Uma das permissões não existe.");
    if (APerfil.Nome.empty())
        throw ERespostaErro(422, "NOME_OBRIGATORIO", "Informe o nome do perfil.");
    for (const TPerfilSimulado &outro : APerfis)
        if (outro.Id != APerfil.Id &&
            DobrarTextoSimulador(outro.Nome, false) == DobrarTextoSimulador(APerfil.Nome, false))
            throw ERespostaErro(409, "NOME_DUPLICADO",
                                "Já existe um perfil com o nome \"" + outro.Nome + "\".");
}

// Returns the register of a login user and creates it on first use, so users that came with the
// state need no seed here. Reading a user is thus enough to create its register. The reference
// stays valid, as the map does not move its elements.
TUsuarioCadastroSimulado &CadastroDoUsuario(TEstadoSimulador &AEstado, const TUsuarioSimulado &AUsuario)
{
    // try_emplace inserts only when the id is missing; "novo" tells whether the defaults below are
    // still to be filled in, so a saved register is not overwritten.
    auto [item, novo] = DadosPessoas(AEstado).Usuarios.try_emplace(AUsuario.Id);
    if (novo) {
        item->second.Email = AUsuario.Login + "@exemplo.com.br";
        // Mirrors the companies the login user already has: all units, active, the first company
        // as the default one, and no profiles. front() is reached from inside the loop, so it is
        // not called on an empty list.
        for (const int idEmpresa : AUsuario.IdsEmpresas)
            item->second.Empresas.push_back(
                {idEmpresa, true, idEmpresa == AUsuario.IdsEmpresas.front(), 0, true, 1, {}, {}});
    }
    return item->second;
}

// Joins the two halves of a user: login, display name, first access and administrator from the
// login user, the rest from the register. The password is not sent.
TJSON UsuarioJSON(TEstadoSimulador &AEstado, const TUsuarioSimulado &AUsuario)
{
    const TUsuarioCadastroSimulado &cadastro = CadastroDoUsuario(AEstado, AUsuario);
    std::string nomePessoa;
    // Searches the persons of all companies, since the register keeps no company beside the
    // person's id. Ids do not repeat between companies, so at most one person matches; without one
    // the name is empty.
    for (const auto &[idEmpresa, pessoas] : DadosPessoas(AEstado).PorEmpresa)
        for (const TPessoaSimulada &pessoa : pessoas)
            if (pessoa.Id == cadastro.IdPessoa)
                nomePessoa = pessoa.NomeLegal;
    TJSON empresas = TJSON::array();
    for (const TVinculoEmpresaSimulado &vinculo : cadastro.Empresas) {
        TJSON unidades = TJSON::array();
        // Units and profiles carry no version of their own and go out with a fixed 1; the links
        // are replaced as a whole with the user.
        for (const auto &[id, ativo] : vinculo.Unidades)
            unidades.push_back(TJSON{{"id_unidade", id}, {"ativo", ativo}, {"versao", 1}});
        TJSON perfis = TJSON::array();
        for (const auto &[id, ativo] : vinculo.Perfis)
            perfis.push_back(TJSON{{"id_perfil", id}, {"ativo", ativo}, {"versao", 1}});
        empresas.push_back(TJSON{{"id_empresa", vinculo.IdEmpresa},
                                 {"acesso_todas_unidades", vinculo.AcessoTodasUnidades},
                                 {"empresa_padrao", vinculo.EmpresaPadrao},
                                 {"id_canal_venda", IdOuNulo(vinculo.IdCanalVenda)},
                                 {"ativo", vinculo.Ativo},
                                 {"versao", vinculo.Versao},
                                 {"unidades", std::move(unidades)},
                                 {"perfis", std::move(perfis)}});
    }
    return TJSON{{"id_usuario", AUsuario.Id},
                 {"id_pessoa", IdOuNulo(cadastro.IdPessoa)},
                 {"nome_pessoa", nomePessoa},
                 {"login", AUsuario.Login},
                 {"email", cadastro.Email},
                 {"nome_exibicao", AUsuario.NomeExibicao},
                 {"ativo", cadastro.Ativo},
                 {"bloqueado", cadastro.Bloqueado},
                 {"primeiro_acesso", AUsuario.PrimeiroAcesso},
                 {"administrador_sistema", AUsuario.AdministradorSistema},
                 {"versao", cadastro.Versao},
                 {"empresas", std::move(empresas)}};
}

// The login user's companies, units and codes from the register's active links: per company the active units
// (all of them with "acesso_todas_unidades") and the codes of the active profiles held there. A company whose
// link reaches no unit cannot be chosen.
void AtualizarAcessosUsuario(TEstadoSimulador &AEstado, const TUsuarioCadastroSimulado &ACadastro,
                             TUsuarioSimulado &AUsuario)
{
    // Everything is rebuilt from zero, so a link that was removed or made inactive leaves nothing
    // behind. A user without usable links ends with no company at all.
    AUsuario.IdsEmpresas.clear();
    AUsuario.Permissoes.clear();
    AUsuario.AcessosPorEmpresa.clear();
    // Marks the user as governed by its register, which is what AtualizarAcessosDosUsuarios looks
    // for when a profile changes.
    AUsuario.AcessosDoCadastro = true;
    for (const TVinculoEmpresaSimulado &vinculo : ACadastro.Empresas) {
        if (!vinculo.Ativo)
            continue;
        TUsuarioSimulado::TAcessoEmpresa acesso;
        // With access to all units the list is left empty, so an empty list stands for all of
        // them. That is why a restricted link without an active unit has to be skipped: stored
        // with its empty list, it would open the whole company.
        if (!vinculo.AcessoTodasUnidades) {
            for (const auto &[idUnidade, ativa] : vinculo.Unidades)
                if (ativa)
                    acesso.IdsUnidades.push_back(idUnidade);
            if (acesso.IdsUnidades.empty())
                continue;
        }
        // The set joins the profiles: a code given by two of them appears once, and the codes come
        // out sorted. Both the link and the profile have to be active, and a profile id that is
        // not found adds nothing.
        std::set<std::string> codigos;
        for (const auto &[idPerfil, ativo] : vinculo.Perfis)
            for (const TPerfilSimulado &perfil : DadosPessoas(AEstado).Perfis)
                if (ativo && perfil.Ativo && perfil.Id == idPerfil)
                    for (const int id : perfil.Permissoes)
                        codigos.insert(Permissoes().at(std::size_t(id - 1)).Codigo);
        acesso.Permissoes.assign(codigos.begin(), codigos.end());
        // The order of the links is kept, so the first usable company of the register is the first
        // of the login user.
        AUsuario.IdsEmpresas.push_back(vinculo.IdEmpresa);
        AUsuario.AcessosPorEmpresa[vinculo.IdEmpresa] = std::move(acesso);
    }
}

// A profile changed: the users written here hold its new codes from their next context on.
void AtualizarAcessosDosUsuarios(TEstadoSimulador &AEstado)
{
    for (TUsuarioSimulado &usuario : AEstado.Usuarios) {
        const auto cadastro = DadosPessoas(AEstado).Usuarios.find(usuario.Id);
        // Both conditions matter: a register created by CadastroDoUsuario on a mere read has no
        // profiles, and rebuilding the access from it would leave the user without codes. Users
        // not yet saved here keep the access they came with.
        if (usuario.AcessosDoCadastro && cadastro != DadosPessoas(AEstado).Usuarios.end())
            AtualizarAcessosUsuario(AEstado, cadastro->second, usuario);
    }
}

// Reads a list of id and active pairs, used for the units and for the profiles of a company link;
// AId is the name of the id member in that list. The list is required but may be empty.
std::vector<std::pair<int, bool>> LerVinculos(const TJSON &AObjeto, const char *ALista, const char *AId)
{
    const auto lista = AObjeto.find(ALista);
    if (lista == AObjeto.end() || !lista->is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O campo \"") + ALista + "\" é inválido.");
    std::vector<std::pair<int, bool>> vinculos;
    for (const TJSON &item : *lista)
        vinculos.emplace_back(LerInteiro(item, AId), LerLogico(item, "ativo"));
    return vinculos;
}

// Reads the user body into the login user and its register; the login user's companies and permissions
// follow the active links and the active profiles in them.
void LerUsuario(TEstadoSimulador &AEstado, const TJSON &ACorpo, bool ANovo, TUsuarioSimulado &AUsuario,
                TUsuarioCadastroSimulado &ACadastro)
{
    AUsuario.Login = std::string(SemBrancosNasPontas(LerTexto(ACorpo, "login")));
    AUsuario.NomeExibicao = std::string(SemBrancosNasPontas(LerTexto(ACorpo, "nome_exibicao")));
    // Used for the first password and for a new one: empty means no change, which is allowed when
    // editing.
    const std::string senha = LerTexto(ACorpo, "senha_inicial");
    ACadastro.IdPessoa = InteiroOuNulo(ACorpo, "id_pessoa");
    ACadastro.Email = LerTexto(ACorpo, "email");
    ACadastro.Ativo = LerLogico(ACorpo, "ativo");
    ACadastro.Bloqueado = LerLogico(ACorpo, "bloqueado");
    AUsuario.PrimeiroAcesso = LerLogico(ACorpo, "primeiro_acesso");
    AUsuario.AdministradorSistema = LerLogico(ACorpo, "administrador_sistema");
    if (AUsuario.Login.empty())
        throw ERespostaErro(422, "LOGIN_OBRIGATORIO", "Informe o login do usuário.");
    // Applies to new users, who would otherwise be stored without a usable password; the length is
    // counted in bytes.
    if (ANovo && senha.size() < 6)
        throw ERespostaErro(422, "SENHA_INICIAL_INVALIDA",
                            "A senha inicial deve ter ao menos seis caracteres.");
    // An edit with an empty text keeps the stored password.
    if (!senha.empty())
        AUsuario.Senha = senha;
    // Logins are compared by their search key and across the whole simulator, not by company. The
    // user's own id is skipped, so an edit can keep its login; a new user therefore needs its
    // final id before this call.
    for (const TUsuarioSimulado &outro : AEstado.Usuarios)
        if (outro.Id != AUsuario.Id &&
            ChavePesquisaSimulador(outro.Login) == ChavePesquisaSimulador(AUsuario.Login))
            throw ERespostaErro(409, "LOGIN_DUPLICADO", "Já existe um usuário com este login.");

    const auto lista = ACorpo.find("empresas");
    if (lista == ACorpo.end() || !lista->is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O campo \"empresas\" é inválido.");
    // The links are gathered apart and replace the old ones when the whole list has been read. A
    // company left out of the body is thus removed from the user.
    std::vector<TVinculoEmpresaSimulado> empresas;
    for (const TJSON &item : *lista) {
        TVinculoEmpresaSimulado vinculo;
        vinculo.IdEmpresa = LerInteiro(item, "id_empresa");
        // AtualizarAcessosUsuario copies the company ids into the login user, so an unknown one is
        // stopped here.
        if (!AEstado.EmpresaPorId(vinculo.IdEmpresa))
            throw ERespostaErro(422, "EMPRESA_INVALIDA", "Uma das empresas não existe.");
        vinculo.AcessoTodasUnidades = LerLogico(item, "acesso_todas_unidades");
        vinculo.EmpresaPadrao = LerLogico(item, "empresa_padrao");
        vinculo.IdCanalVenda = InteiroOuNulo(item, "id_canal_venda");
        vinculo.Ativo = LerLogico(item, "ativo");
        vinculo.Unidades = LerVinculos(item, "unidades", "id_unidade");
        vinculo.Perfis = LerVinculos(item, "perfis", "id_perfil");
        empresas.push_back(std::move(vinculo));
    }
    ACadastro.Empresas = std::move(empresas);

    // Has to be the last step, because it derives the companies and the codes from the links
    // assigned just above.
    AtualizarAcessosUsuario(AEstado, ACadastro, AUsuario);
}

// An id that does not fit an int arrives as -1 and ends in the same 404 as an unknown user.
TUsuarioSimulado &UsuarioDoCaminho(TEstadoSimulador &AEstado, const httplib::Request &APedido)
{
    if (TUsuarioSimulado *usuario = AEstado.UsuarioPorId(IdDoCaminhoPessoas(APedido)))
        return *usuario;
    throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO", "Usuário não encontrado.");
}

// Registers the profiles, the users and the lists of persons that the users, sales and purchase
// routes offer. Profiles and users are not split by company, so these handlers need the permission
// but make no use of the session.
void RegistrarAcesso(TRotasSimulador &ARotas)
{
    ARotas.Get("/perfis-acesso",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   ContextoComPermissao(AEstado, APedido, "PERFIL_ACESSO.CONSULTAR");
                   const TPaginacao paginacao = LerPaginacao(APedido);
                   const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
                   std::vector<const TPerfilSimulado *> linhas;
                   // No "situacao" filter here: inactive profiles are listed as well.
                   for (const TPerfilSimulado &perfil : DadosPessoas(AEstado).Perfis)
                       if (Contem(perfil.Nome, pesquisa) || Contem(perfil.Descricao, pesquisa))
                           linhas.push_back(&perfil);
                   ResponderJSON(AResposta, PaginaJSON(linhas, paginacao, PerfilJSON));
               });
    // The fixed word does not collide with the route by id, which accepts digits only.
    ARotas.Get("/perfis-acesso/opcoes-permissoes",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   ContextoComPermissao(AEstado, APedido, "PERFIL_ACESSO.CONSULTAR");
                   TJSON dados = TJSON::array();
                   for (const TPermissaoSimulada &permissao : Permissoes())
                       dados.push_back(PermissaoJSON(permissao));
                   ResponderJSON(AResposta, TJSON{{"dados", std::move(dados)}});
               });
    ARotas.Get("/perfis-acesso/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                           httplib::Response &AResposta) {
        ContextoComPermissao(AEstado, APedido, "PERFIL_ACESSO.CONSULTAR");
        ResponderJSON(AResposta,
                      PerfilJSON(RegistroPorId(DadosPessoas(AEstado).Perfis, IdDoCaminhoPessoas(APedido),
                                               "Perfil não encontrado.")));
    });
    ARotas.Post("/perfis-acesso",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    ContextoComPermissao(AEstado, APedido, "PERFIL_ACESSO.CRIAR");
                    TPessoasSimuladas &dados = DadosPessoas(AEstado);
                    TPerfilSimulado perfil;
                    // Checked before the id is drawn and the profile stored, so a refused body
                    // changes nothing.
                    LerPerfil(LerCorpoJSON(APedido), dados.Perfis, perfil);
                    perfil.Id = ++dados.UltimoPerfil;
                    dados.Perfis.push_back(perfil);
                    ResponderJSON(AResposta, PerfilJSON(perfil), 201);
                });
    ARotas.Put("/perfis-acesso/(\\d+)",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   ContextoComPermissao(AEstado, APedido, "PERFIL_ACESSO.ALTERAR");
                   TPessoasSimuladas &dados = DadosPessoas(AEstado);
                   TPerfilSimulado &perfil =
                       RegistroPorId(dados.Perfis, IdDoCaminhoPessoas(APedido), "Perfil não encontrado.");
                   const TJSON corpo = LerCorpoJSON(APedido);
                   ConferirVersao(corpo, perfil.Versao);
                   // Edited as a copy, which keeps the stored profile, and with it the access of
                   // its users, as it was if the body is refused.
                   TPerfilSimulado lido = perfil;
                   LerPerfil(corpo, dados.Perfis, lido);
                   ++lido.Versao;
                   perfil = lido;
                   // Runs after the stored profile was replaced, because it reads the profiles
                   // from the shared data; run earlier, it would hand the old codes to the users.
                   AtualizarAcessosDosUsuarios(AEstado);
                   ResponderJSON(AResposta, PerfilJSON(perfil));
               });
    ARotas.Delete("/perfis-acesso/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                              httplib::Response &AResposta) {
        ContextoComPermissao(AEstado, APedido, "PERFIL_ACESSO.EXCLUIR");
        TPessoasSimuladas &dados = DadosPessoas(AEstado);
        const int id = RegistroPorId(dados.Perfis, IdDoCaminhoPessoas(APedido), "Perfil não encontrado.").Id;
        // Looks at the links in the registers whether they are active or not, as an inactive link
        // still names the profile and may be switched on again.
        for (const auto &[idUsuario, cadastro] : dados.Usuarios)
            for (const TVinculoEmpresaSimulado &vinculo : cadastro.Empresas)
                for (const auto &[idPerfil, ativo] : vinculo.Perfis)
                    if (idPerfil == id)
                        throw ERespostaErro(409, "PERFIL_EM_USO",
                                            "O perfil está concedido a usuários e não pode ser excluído.");
        std::erase_if(dados.Perfis, [&](const TPerfilSimulado &p) { return p.Id == id; });
        ResponderSemConteudo(AResposta);
    });

    ARotas.Get("/usuarios",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   ContextoComPermissao(AEstado, APedido, "USUARIO.CONSULTAR");
                   const TPaginacao paginacao = LerPaginacao(APedido);
                   const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
                   std::vector<const TUsuarioSimulado *> linhas;
                   // The search covers the login and the display name; active and blocked users
                   // are listed alike.
                   for (const TUsuarioSimulado &usuario : AEstado.Usuarios)
                       if (Contem(usuario.Login, pesquisa) || Contem(usuario.NomeExibicao, pesquisa))
                           linhas.push_back(&usuario);
                   ResponderJSON(AResposta, PaginaJSON(linhas, paginacao, [&](const TUsuarioSimulado &u) {
                                     return UsuarioJSON(AEstado, u);
                                 }));
               });
    ARotas.Get("/usuarios/(\\d+)",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   ContextoComPermissao(AEstado, APedido, "USUARIO.CONSULTAR");
                   ResponderJSON(AResposta, UsuarioJSON(AEstado, UsuarioDoCaminho(AEstado, APedido)));
               });
    ARotas.Post("/usuarios",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    ContextoComPermissao(AEstado, APedido, "USUARIO.CRIAR");
                    TUsuarioSimulado usuario;
                    // One above the highest id in use, and 1 when there are no users: with 1, 2
                    // and 5 the next is 6. It is set before LerUsuario, whose login check skips
                    // the user's own id and must not skip someone else's.
                    usuario.Id = 1;
                    for (const TUsuarioSimulado &outro : AEstado.Usuarios)
                        usuario.Id = std::max(usuario.Id, outro.Id + 1);
                    TUsuarioCadastroSimulado cadastro;
                    LerUsuario(AEstado, LerCorpoJSON(APedido), true, usuario, cadastro);
                    AEstado.Usuarios.push_back(usuario);
                    // Must come before the answer is built: UsuarioJSON asks CadastroDoUsuario for
                    // the register and, finding none, would create one with default values in
                    // place of what was sent.
                    DadosPessoas(AEstado).Usuarios[usuario.Id] = cadastro;
                    ResponderJSON(AResposta, UsuarioJSON(AEstado, AEstado.Usuarios.back()), 201);
                });
    ARotas.Put("/usuarios/(\\d+)",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   ContextoComPermissao(AEstado, APedido, "USUARIO.ALTERAR");
                   TUsuarioSimulado &usuario = UsuarioDoCaminho(AEstado, APedido);
                   // Creates the register if this is the first time the user is touched, with
                   // version 1, so users that came with the state can be edited like the others.
                   TUsuarioCadastroSimulado &cadastro = CadastroDoUsuario(AEstado, usuario);
                   const TJSON corpo = LerCorpoJSON(APedido);
                   ConferirVersao(corpo, cadastro.Versao);
                   // Both halves are copied and then assigned together after LerUsuario has
                   // accepted the body, so an error cannot leave a new login with old links.
                   TUsuarioSimulado lido = usuario;
                   TUsuarioCadastroSimulado cadastroLido = cadastro;
                   LerUsuario(AEstado, corpo, false, lido, cadastroLido);
                   ++cadastroLido.Versao;
                   usuario = lido;
                   cadastro = cadastroLido;
                   ResponderJSON(AResposta, UsuarioJSON(AEstado, usuario));
               });
    // The choices for the user form in one answer: companies with their units and sales channels,
    // and the profiles. The two channels are fixed and the same for each company.
    ARotas.Get("/usuarios/opcoes-acesso", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                             httplib::Response &AResposta) {
        ContextoComPermissao(AEstado, APedido, "USUARIO.CONSULTAR");
        TJSON empresas = TJSON::array();
        for (const TEmpresaSimulada &empresa : AEstado.Empresas) {
            TJSON unidades = TJSON::array();
            for (const TUnidadeSimulada &unidade : empresa.Unidades)
                unidades.push_back(TJSON{{"id_unidade", unidade.Id},
                                         {"codigo", unidade.Codigo},
                                         {"nome", unidade.Nome},
                                         {"tipo_unidade", unidade.Tipo}});
            empresas.push_back(
                TJSON{{"id_empresa", empresa.Id},
                      {"nome_legal", empresa.NomeLegal},
                      {"nome_exibicao", empresa.NomeExibicao},
                      {"canais_venda", TJSON::array({TJSON{{"id_canal_venda", 1},
                                                           {"descricao_canal_venda", "Loja física"},
                                                           {"canal_padrao", true}},
                                                     TJSON{{"id_canal_venda", 2},
                                                           {"descricao_canal_venda", "Televendas"},
                                                           {"canal_padrao", false}}})},
                      {"unidades", std::move(unidades)}});
        }
        TJSON perfis = TJSON::array();
        // Inactive profiles are left out, so of the seeded ones "Compras" is not offered until it
        // is made active.
        for (const TPerfilSimulado &perfil : DadosPessoas(AEstado).Perfis)
            if (perfil.Ativo)
                perfis.push_back(
                    TJSON{{"id_perfil", perfil.Id}, {"nome", perfil.Nome}, {"descricao", perfil.Descricao}});
        ResponderJSON(AResposta, TJSON{{"dados", std::move(empresas)}, {"perfis", std::move(perfis)}});
    });
    // The employees a user may stand for: the active persons of the employee role.
    RegistrarOpcoesPessoas(ARotas, "/usuarios/opcoes-colaboradores", "/colaboradores", "USUARIO.CONSULTAR",
                           "Colaborador não encontrado.");
    // The clients and the sellers a sales document may name: persons of the client and of the employee role,
    // the same under the quote's, the order's and the sale's route.
    for (const std::string base : {"/vendas", "/vendas-orcamentos", "/vendas-pedidos"}) {
        // The role is given by its route, the same text that TPessoaSimulada::Papeis holds.
        RegistrarOpcoesPessoas(ARotas, base + "/opcoes-clientes", "/clientes", "VENDA.CONSULTAR",
                               "Cliente não encontrado.");
        RegistrarOpcoesPessoas(ARotas, base + "/opcoes-vendedores", "/colaboradores", "VENDA.CONSULTAR",
                               "Vendedor não encontrado.");
    }
    // Two routes for the same suppliers, each with the permission of its own document.
    RegistrarOpcoesPessoas(ARotas, "/compras/pedidos/opcoes-fornecedores", "/fornecedores",
                           "COMPRA_PEDIDO.CONSULTAR", "Fornecedor não encontrado.");
    RegistrarOpcoesPessoas(ARotas, "/compras/entradas/opcoes-fornecedores", "/fornecedores",
                           "COMPRA_ENTRADA.CONSULTAR", "Fornecedor não encontrado.");
}

// Seeds three profiles, the last one inactive. No user receives one here; they are granted through
// the users route. It appends, so it has to run once.
void CarregarPerfis(TEstadoSimulador &AEstado)
{
    TPessoasSimuladas &dados = DadosPessoas(AEstado);
    // Collects the ids of the catalogue codes that pass the filter, so the seed names codes and
    // does not depend on their numbers.
    const auto codigosCom = [](auto AFiltro) {
        std::vector<int> ids;
        for (const TPermissaoSimulada &permissao : Permissoes())
            if (AFiltro(permissao.Codigo))
                ids.push_back(permissao.Id);
        return ids;
    };
    dados.Perfis.push_back({++dados.UltimoPerfil, "Consulta", "Consulta todos os cadastros e documentos",
                            true, 1,
                            codigosCom([](const std::string &c) { return c.ends_with(".CONSULTAR"); })});
    // The dot is part of the prefix on purpose of the match: "VENDA." takes "VENDA.CONSULTAR" but
    // not a code whose entity merely begins with VENDA, such as one starting with "VENDA_". From
    // the products, just the consultation is granted.
    dados.Perfis.push_back({++dados.UltimoPerfil, "Vendas balcão", "Clientes e vendas no balcão", true, 1,
                            codigosCom([](const std::string &c) {
                                return c.starts_with("CLIENTE.") || c.starts_with("VENDA.") ||
                                       c.starts_with("PRODUTO.CONSULTAR");
                            })});
    dados.Perfis.push_back({++dados.UltimoPerfil, "Compras", "Fornecedores e pedidos de compra", false, 1,
                            codigosCom([](const std::string &c) { return c.starts_with("FORNECEDOR."); })});
}

} // namespace

// Called once while the simulator is being set up. It fills the state that ARotas carries, so the
// companies have to be in that state already: the seeds go through AEstado.Empresas and leave
// nothing for a company added later.
void RegistrarRotasPessoas(TRotasSimulador &ARotas)
{
    // Places first: CarregarPessoas looks up the city of each address in them.
    CarregarLugares(ARotas.Estado());
    CarregarPessoas(ARotas.Estado());
    CarregarPerfis(ARotas.Estado());
    // By reference, not by copy: RegistrarPapel keeps a reference to the role, and one to a loop
    // copy would be dangling when the first request arrives.
    for (const TPapel &papel : Papeis())
        RegistrarPapel(ARotas, papel);
    RegistrarLugares(ARotas);
    RegistrarAcesso(ARotas);
}

// Gives other registers a view of a company's persons without exposing the stored type. The rows
// are copies, so they stay valid after later changes but do not follow them. An unknown company
// gives an empty list.
std::vector<TPessoaReferenciaSimulada> PessoasSimuladas(TEstadoSimulador &AEstado, int AIdEmpresa)
{
    std::vector<TPessoaReferenciaSimulada> pessoas;
    // Inactive persons and those without a role are included, with their marks, and the caller
    // filters. The values go in by position, and the three role marks are neighbours of the same
    // type: client, employee, supplier, in this order.
    for (const TPessoaSimulada &pessoa : DadosPessoas(AEstado).PorEmpresa[AIdEmpresa])
        pessoas.push_back({pessoa.Id, pessoa.NomeLegal, pessoa.Ativo, pessoa.Papeis.count("/clientes") > 0,
                           pessoa.Papeis.count("/colaboradores") > 0,
                           pessoa.Papeis.count("/fornecedores") > 0, pessoa.CPFouCNPJ});
    return pessoas;
}
