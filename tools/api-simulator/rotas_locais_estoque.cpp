/*
 * Serves the register of stock locations: HTTP handlers that list, read, create, change and delete
 * the locations of the caller's unit. A handler first gets the session and checks its permission
 * through SessaoLocais, then works on copies taken from the shared TEstadoSimulador, and a change
 * lasts only once it is written back through GravarLocalEstoqueSimulado. Creation and change share
 * LerLocal, which applies the field rules before anything is stored. Registration first completes
 * the demo locations with a type, a sales flag and a UUID, so the companies, their locations and
 * the location types must already be in the state when it runs.
 */
#include "tools/api-simulator/rotas_locais_estoque.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_cadastros_simples.h"
#include "tools/api-simulator/rotas_estoque.h"
#include "tools/api-simulator/rotas_simulador.h"
#include "tools/api-simulator/vendas_documentos_simulador.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Used both to read the types and to attach the deletion check to them, so the two uses have to
// name the same register.
const std::string GRotaTipos = "/tipos-local-estoque";
// Both limits count characters, not bytes. The error texts in LerLocal spell out 20 and 160, so
// they must change together with these values.
constexpr std::size_t GMaximoCodigo = 20;
constexpr std::size_t GMaximoDescricao = 160;

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), which gives one per
// code point: "Depósito" takes 9 bytes and counts as 8.
std::size_t CaracteresUTF8Codigo(std::string_view ATexto)
{
    return std::size_t(std::count_if(ATexto.begin(), ATexto.end(), [](char ACaractere) {
        return (static_cast<unsigned char>(ACaractere) & 0xC0) != 0x80;
    }));
}

// Changes only a to z and leaves the bytes of accented letters alone, so the UTF-8 stays whole:
// "são1" becomes "SãO1".
std::string MaiusculasASCIICodigo(std::string ATexto)
{
    for (char &caractere : ATexto)
        if (caractere >= 'a' && caractere <= 'z')
            caractere = char(caractere - 'a' + 'A');
    return ATexto;
}

// AAcao completes the permission name: "CRIAR" asks for "LOCAL_ESTOQUE.CRIAR". The context comes
// first because the permission is checked against its session.
const TSessaoSimulada &SessaoLocais(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                    const char *AAcao)
{
    const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
    ExigirPermissao(AEstado, sessao, std::string("LOCAL_ESTOQUE.") + AAcao);
    return sessao;
}

// The result includes inactive types, which LerLocal must be able to tell apart and LocalJSON must
// still be able to describe.
std::vector<TCadastroSimplesReferenciaSimulada> Tipos(TEstadoSimulador &AEstado, int AIdEmpresa)
{
    return CadastrosSimplesSimulados(AEstado, GRotaTipos, AIdEmpresa);
}

TJSON LocalJSON(TEstadoSimulador &AEstado, const TLocalEstoqueCadastroSimulado &ALocal)
{
    // Stays empty when no type of the company has the location's IdTipo; the answer then still
    // carries the id.
    std::string descricaoTipo;
    for (const TCadastroSimplesReferenciaSimulada &tipo : Tipos(AEstado, ALocal.IdEmpresa))
        if (tipo.Id == ALocal.IdTipo)
            descricaoTipo = tipo.Descricao;
    return TJSON{{"id_local_estoque", ALocal.Id},
                 {"uuid_local_estoque", ALocal.Uuid},
                 {"codigo", ALocal.Codigo},
                 {"descricao_local_estoque", ALocal.Descricao},
                 {"id_tipo_local_estoque", ALocal.IdTipo},
                 {"descricao_tipo_local_estoque", descricaoTipo},
                 {"principal", ALocal.Principal},
                 {"permite_venda", ALocal.PermiteVenda},
                 {"ativo", ALocal.Ativo},
                 {"versao", ALocal.Versao}};
}

// The locations of the caller's unit.
std::vector<TLocalEstoqueCadastroSimulado> LocaisDaUnidade(TEstadoSimulador &AEstado,
                                                           const TSessaoSimulada &ASessao)
{
    // This is a copy of the stored list, so erasing from it removes nothing from the register.
    std::vector<TLocalEstoqueCadastroSimulado> locais =
        LocaisEstoqueCadastroSimulados(AEstado, ASessao.IdEmpresa);
    std::erase_if(locais, [&ASessao](const TLocalEstoqueCadastroSimulado &ALocal) {
        return ALocal.IdUnidade != ASessao.IdUnidade;
    });
    return locais;
}

// The location of the caller's unit the path names (another unit's is not found).
TLocalEstoqueCadastroSimulado LocalDoCaminho(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                             const httplib::Request &APedido)
{
    std::vector<TLocalEstoqueCadastroSimulado> locais = LocaisDaUnidade(AEstado, ASessao);
    return RegistroDoCaminho(locais, APedido,
                             "Local de estoque " + std::string(APedido.matches[1]) + " não encontrado.");
}

// The body's values under the register's rules; AAtual is the stored location being changed, if any.
TLocalEstoqueCadastroSimulado LerLocal(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                       const TJSON &ACorpo, const TLocalEstoqueCadastroSimulado *AAtual)
{
    // Starting from the stored location keeps its Id, Uuid and Versao, which the body does not
    // set. Without one, Id stays 0, which matters to the duplicate check below.
    TLocalEstoqueCadastroSimulado local = AAtual ? *AAtual : TLocalEstoqueCadastroSimulado{};
    local.IdEmpresa = ASessao.IdEmpresa;
    local.IdUnidade = ASessao.IdUnidade;
    // Upper case is applied before the length and duplicate checks, so the code that is checked is
    // also the one stored: "a1" is kept as "A1".
    local.Codigo = MaiusculasASCIICodigo(TextoObrigatorio(ACorpo, "codigo", "Informe o código."));
    local.Descricao = TextoObrigatorio(ACorpo, "descricao_local_estoque", "Informe a descrição.");
    local.IdTipo = LerInteiro(ACorpo, "id_tipo_local_estoque");
    local.Principal = LerLogico(ACorpo, "principal");
    local.PermiteVenda = LerLogico(ACorpo, "permite_venda");
    local.Ativo = LerLogico(ACorpo, "ativo");
    if (CaracteresUTF8Codigo(local.Codigo) > GMaximoCodigo)
        throw ERespostaErro(422, "CAMPO_INVALIDO",
                            "O código do local de estoque tem no máximo 20 caracteres.");
    if (CaracteresUTF8Codigo(local.Descricao) > GMaximoDescricao)
        throw ERespostaErro(422, "CAMPO_INVALIDO",
                            "A descrição do local de estoque tem no máximo 160 caracteres.");

    // A type that became inactive stays with the locations that hold it; a new choice must be active.
    const std::vector<TCadastroSimplesReferenciaSimulada> tipos = Tipos(AEstado, ASessao.IdEmpresa);
    const auto tipo =
        std::find_if(tipos.begin(), tipos.end(), [&local](const TCadastroSimplesReferenciaSimulada &ATipo) {
            return ATipo.Id == local.IdTipo;
        });
    // With type 7 inactive, a location already holding 7 can be saved again, while one moving from
    // 5 to 7 gets 422. A type that is not in the list is refused even when the location already
    // holds it.
    if (tipo == tipos.end() || (!tipo->Ativo && !(AAtual && AAtual->IdTipo == local.IdTipo)))
        throw ERespostaErro(422, "TIPO_LOCAL_ESTOQUE_INVALIDO",
                            "Tipo de local de estoque não encontrado ou inativo.");
    if (local.Principal && !local.Ativo)
        throw ERespostaErro(422, "LOCAL_PRINCIPAL_INATIVO", "O local principal da unidade deve estar ativo.");

    // The search covers the caller's unit only, inactive locations included, so another unit may
    // use the same code. Skipping the same Id lets a changed location keep its own code; a new
    // one, with Id 0, is compared with the stored ones.
    const std::string chave = ChaveDescricaoSimulador(local.Codigo);
    for (const TLocalEstoqueCadastroSimulado &outro : LocaisDaUnidade(AEstado, ASessao))
        if (outro.Id != local.Id && ChaveDescricaoSimulador(outro.Codigo) == chave)
            throw ERespostaErro(409, "CODIGO_DUPLICADO",
                                "Já existe um local de estoque com o código \"" + outro.Codigo +
                                    "\" nesta unidade.");
    return local;
}

// The unit keeps one main location: the former one loses its flag, and as it changed, so does its version.
void DesmarcarOutroPrincipal(TEstadoSimulador &AEstado, const TLocalEstoqueCadastroSimulado &APrincipal)
{
    // Walks over copies, hence the write back below. APrincipal must already have its final Id,
    // since that is what spares it from losing the flag.
    for (TLocalEstoqueCadastroSimulado outro : LocaisEstoqueCadastroSimulados(AEstado, APrincipal.IdEmpresa))
        if (outro.IdUnidade == APrincipal.IdUnidade && outro.Id != APrincipal.Id && outro.Principal) {
            outro.Principal = false;
            // A former main location at version 4 goes to 5, so a client that read it at 4 no
            // longer holds the current version.
            ++outro.Versao;
            GravarLocalEstoqueSimulado(AEstado, outro);
        }
}

// Looks at the company's sales whatever their state, and one line naming the location is enough.
bool LocalEmVenda(TEstadoSimulador &AEstado, int AIdEmpresa, int AId)
{
    for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
        if (venda.IdEmpresa == AIdEmpresa)
            for (const TLinhaVendaSimulada &linha : venda.Itens)
                if (linha.IdLocalEstoque == AId)
                    return true;
    return false;
}

void ListarLocais(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta)
{
    const TSessaoSimulada &sessao = SessaoLocais(AEstado, APedido, "CONSULTAR");
    // 0 filters nothing, 1 keeps the active locations and 2 the inactive ones.
    const int situacao = LerParametroInteiro(APedido, "situacao", 0, 0, 2);
    const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
    std::vector<TLocalEstoqueCadastroSimulado> locais = LocaisDaUnidade(AEstado, sessao);
    std::erase_if(locais, [&](const TLocalEstoqueCadastroSimulado &ALocal) {
        return (situacao == 1 && !ALocal.Ativo) || (situacao == 2 && ALocal.Ativo) ||
               !(pesquisa.empty() || Contem(ALocal.Codigo, pesquisa) || Contem(ALocal.Descricao, pesquisa));
    });
    // By code, as the unit numbers its locations.
    std::sort(locais.begin(), locais.end(),
              [](const TLocalEstoqueCadastroSimulado &A, const TLocalEstoqueCadastroSimulado &B) {
                  // Codes compare as text, so "10" comes before "9". The Id settles equal codes,
                  // which keeps the order fixed, as std::sort alone does not.
                  return A.Codigo != B.Codigo ? A.Codigo < B.Codigo : A.Id < B.Id;
              });
    TJSON dados = TJSON::array();
    for (const TLocalEstoqueCadastroSimulado &local : locais)
        dados.push_back(LocalJSON(AEstado, local));
    ResponderJSON(AResposta, TJSON{{"dados", std::move(dados)}});
}

void ObterLocal(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta)
{
    const TSessaoSimulada &sessao = SessaoLocais(AEstado, APedido, "CONSULTAR");
    ResponderJSON(AResposta, LocalJSON(AEstado, LocalDoCaminho(AEstado, sessao, APedido)));
}

void CriarLocal(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta)
{
    const TSessaoSimulada &sessao = SessaoLocais(AEstado, APedido, "CRIAR");
    // The body is read and checked in full before the first write, so a refused request leaves the
    // register as it was.
    TLocalEstoqueCadastroSimulado local = LerLocal(AEstado, sessao, LerCorpoJSON(APedido), nullptr);
    local.Id = 0;
    local.Uuid = NovoUUIDSimulador();
    local.Versao = 1;
    // The stored copy brings back the assigned id. With Id still 0, DesmarcarOutroPrincipal would
    // take the new location for another one and clear its flag.
    local = GravarLocalEstoqueSimulado(AEstado, local);
    if (local.Principal)
        DesmarcarOutroPrincipal(AEstado, local);
    ResponderJSON(AResposta, LocalJSON(AEstado, local), 201);
}

void AtualizarLocal(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta)
{
    const TSessaoSimulada &sessao = SessaoLocais(AEstado, APedido, "ALTERAR");
    // A copy of the state before the change: it supplies the version to check and, after the
    // write, tells whether the location was already the main one.
    const TLocalEstoqueCadastroSimulado atual = LocalDoCaminho(AEstado, sessao, APedido);
    const TJSON corpo = LerCorpoJSON(APedido);
    // Checked before the fields, so an outdated request is answered for its version and not for a
    // field rule.
    ConferirVersao(corpo, atual.Versao);
    TLocalEstoqueCadastroSimulado local = LerLocal(AEstado, sessao, corpo, &atual);
    ++local.Versao;
    GravarLocalEstoqueSimulado(AEstado, local);
    // Only a location that has just become the main one can displace another; saving the current
    // main one again leaves the others and their versions alone.
    if (local.Principal && !atual.Principal)
        DesmarcarOutroPrincipal(AEstado, local);
    ResponderJSON(AResposta, LocalJSON(AEstado, local));
}

void ExcluirLocal(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta)
{
    const TSessaoSimulada &sessao = SessaoLocais(AEstado, APedido, "EXCLUIR");
    const TLocalEstoqueCadastroSimulado local = LocalDoCaminho(AEstado, sessao, APedido);
    // Both usage checks come before the deletion because documents and sale lines refer to the
    // location by id, which would otherwise point to nothing.
    if (LocalEstoqueEmDocumentoSimulado(AEstado, sessao.IdEmpresa, local.Id))
        throw ERespostaErro(409, "LOCAL_ESTOQUE_EM_USO",
                            "O local de estoque \"" + local.Codigo +
                                "\" é usado em documentos de estoque e não pode ser excluído. Inative-o.");
    if (LocalEmVenda(AEstado, sessao.IdEmpresa, local.Id))
        throw ERespostaErro(409, "LOCAL_ESTOQUE_EM_USO",
                            "O local de estoque \"" + local.Codigo +
                                "\" é usado em vendas e não pode ser excluído. Inative-o.");
    ExcluirLocalEstoqueSimulado(AEstado, sessao.IdEmpresa, local.Id);
    ResponderSemConteudo(AResposta);
}

// The demo's locations by code: the main depot, the sales floor, and the damaged goods in a type no longer
// offered; only the two first sell.
void CarregarDemonstracaoLocais(TEstadoSimulador &AEstado)
{
    const std::map<std::string, std::string> tipoPorCodigo{
        {"01", "Depósito"}, {"02", "Loja"}, {"09", "Quarentena"}};
    for (const TEmpresaSimulada &empresa : AEstado.Empresas) {
        const std::vector<TCadastroSimplesReferenciaSimulada> tipos = Tipos(AEstado, empresa.Id);
        for (TLocalEstoqueCadastroSimulado local : LocaisEstoqueCadastroSimulados(AEstado, empresa.Id)) {
            // A location that already has a type is left as it is, including its sales flag.
            if (local.IdTipo > 0)
                continue;
            const auto descricao = tipoPorCodigo.find(local.Codigo);
            // A code outside the map falls back to "Depósito". The conditional yields a temporary
            // string, which the const reference keeps alive until the end of the iteration.
            const std::string &procurado = descricao != tipoPorCodigo.end() ? descricao->second : "Depósito";
            for (const TCadastroSimplesReferenciaSimulada &tipo : tipos)
                if (tipo.Descricao == procurado)
                    local.IdTipo = tipo.Id;
            local.PermiteVenda = local.Codigo != "09";
            if (local.Uuid.empty())
                local.Uuid = NovoUUIDSimulador();
            // Versao is written back unchanged, so completing the demo data does not count as a
            // change.
            GravarLocalEstoqueSimulado(AEstado, local);
        }
    }
}

} // namespace

void RegistrarRotasLocaisEstoque(TRotasSimulador &ARotas)
{
    CarregarDemonstracaoLocais(ARotas.Estado());
    // A type given to a location stays: deleting it would leave the location with a type no one can read.
    DefinirUsoCadastroSimples(
        ARotas.Estado(), GRotaTipos,
        [](TEstadoSimulador &AEstado, int AIdEmpresa, int AId) -> std::optional<std::string> {
            // Looks through the locations of the company in every unit, active or not, and answers
            // with the first one holding the type; nullopt means this check has no objection to
            // the deletion.
            for (const TLocalEstoqueCadastroSimulado &local :
                 LocaisEstoqueCadastroSimulados(AEstado, AIdEmpresa))
                if (local.IdTipo == AId)
                    return "O tipo de local de estoque é usado pelo local \"" + local.Codigo +
                           "\" e não pode ser excluído. Inative-o.";
            return std::nullopt;
        });
    ARotas.Get("/locais-estoque", ListarLocais);
    ARotas.Post("/locais-estoque", CriarLocal);
    // The group captures the id that LocalDoCaminho reads as matches[1]; a path whose last part is
    // not all digits does not fit this pattern.
    ARotas.Get("/locais-estoque/(\\d+)", ObterLocal);
    ARotas.Put("/locais-estoque/(\\d+)", AtualizarLocal);
    ARotas.Delete("/locais-estoque/(\\d+)", ExcluirLocal);
}
