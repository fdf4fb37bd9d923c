/*
 * Serves list, read, create, change and delete for several small registers through one set of
 * handlers, each driven by an entry of the Definicoes table. RegistrarRotasCadastrosSimples loads
 * the demo records first, then binds every definition to the five handlers through ParaOCadastro.
 * A request passes the context and permission check, reaches its company's records, and is
 * validated in full before a record is touched, with refusals thrown as ERespostaErro. Records and
 * deletion checks live in one area of the simulator state, keyed by route, so the functions at the
 * end reach the same data with only a route and a company id.
 */
#include "tools/api-simulator/rotas_cadastros_simples.h"

#include "tools/api-simulator/rotas_simulador.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Seed data only: CarregarDemonstracaoCadastrosSimples turns each entry into a full record, adding
// the id and the UUID, which differ from company to company.
struct TRegistroDemonstracao
{
    // A bare pointer, not a copy: it must point to text that lives as long as the definitions, as
    // string literals do.
    const char *Descricao;
    bool Ativo;
    bool Padrao;
};

// Default implies active here, which keeps the demo data within the rule ConferirPadrao applies to
// requests.
TRegistroDemonstracao RegistroPadrao(const char *ADescricao)
{
    return {ADescricao, true, true};
}

TRegistroDemonstracao RegistroAtivo(const char *ADescricao)
{
    return {ADescricao, true, false};
}

TRegistroDemonstracao RegistroInativo(const char *ADescricao)
{
    return {ADescricao, false, false};
}

// All these registers follow the same rules; one differs from another only in its names, its permission
// entity and whether it keeps a default record.
struct TDefinicaoCadastroSimples
{
    // Serves both as the URL path and as the key into Tabelas and Usos, so two definitions with
    // the same route would share their records. Code that passes a route to the functions at the
    // end must use exactly this text.
    std::string Rota;
    // Must start with "id_", because CampoUuid drops the first three characters without looking at
    // them.
    std::string CampoId;
    std::string CampoDescricao;
    std::string CampoPadrao;  // empty: the register has no default record
    std::string Entidade;     // permission codes "<Entidade>.CONSULTAR", ".CRIAR", ".ALTERAR", ".EXCLUIR"
    std::string NomeSingular; // in messages, lower case
    bool NomeFeminino;        // "uma marca", "um tipo de endereço"
    std::vector<TRegistroDemonstracao> Demonstracao; // the same for every company

    bool PossuiPadrao() const { return !CampoPadrao.empty(); }
    // "id_tipo_endereco" -> "uuid_tipo_endereco"
    std::string CampoUuid() const { return "uuid_" + CampoId.substr(3); }
};

// Built on the first call and kept until the program ends. The route handlers hold references to
// its elements, so the vector has to stay constant; adding or removing an entry while running
// could leave them dangling.
const std::vector<TDefinicaoCadastroSimples> &Definicoes()
{
    static const std::vector<TDefinicaoCadastroSimples> definicoes = {
        {"/tipos-endereco",
         "id_tipo_endereco",
         "descricao_tipo_endereco",
         "tipo_endereco_padrao",
         "TIPO_ENDERECO",
         "tipo de endereço",
         false,
         {RegistroPadrao("Residencial"), RegistroAtivo("Comercial"), RegistroAtivo("Entrega"),
          RegistroInativo("Cobrança")}},
        {"/tipos-contato",
         "id_tipo_contato",
         "descricao_tipo_contato",
         "tipo_contato_padrao",
         "TIPO_CONTATO",
         "tipo de contato",
         false,
         {RegistroPadrao("Telefone"), RegistroAtivo("Celular"), RegistroAtivo("E-mail"),
          RegistroAtivo("WhatsApp"), RegistroInativo("Fax")}},
        {"/motivos-bonificacao-venda",
         "id_motivo_bonificacao_venda",
         "descricao_motivo_bonificacao_venda",
         "",
         "MOTIVO_BONIFICACAO_VENDA",
         "motivo de bonificação",
         false,
         {RegistroAtivo("Brinde ao cliente"), RegistroAtivo("Degustação na loja"),
          RegistroAtivo("Reposição de mercadoria avariada"), RegistroAtivo("Acordo com o fornecedor"),
          RegistroInativo("Campanha de Natal")}},
        {"/motivos-encerramento-pedido-venda",
         "id_motivo_encerramento_pedido_venda",
         "descricao_motivo_encerramento_pedido_venda",
         "",
         "MOTIVO_ENCERRAMENTO_PEDIDO_VENDA",
         "motivo de encerramento do pedido",
         false,
         {RegistroAtivo("Cliente desistiu da compra"), RegistroAtivo("Produto sem estoque"),
          RegistroAtivo("Prazo de entrega não atendido"), RegistroAtivo("Pedido em duplicidade"),
          RegistroInativo("Crédito não aprovado")}},
        {"/funcoes-operacionais",
         "id_funcao_operacional",
         "descricao_funcao_operacional",
         "",
         "FUNCAO_OPERACIONAL",
         "função operacional",
         true,
         {RegistroAtivo("Operador de caixa"), RegistroAtivo("Repositor"), RegistroAtivo("Vendedor"),
          RegistroAtivo("Entregador"), RegistroAtivo("Conferente"), RegistroInativo("Empacotador")}},
        {"/marcas-produto",
         "id_marca_produto",
         "descricao_marca_produto",
         "",
         "MARCA_PRODUTO",
         "marca",
         true,
         {RegistroAtivo("Genérica"), RegistroAtivo("Nestlé"), RegistroAtivo("Ypê"),
          RegistroAtivo("Tramontina"), RegistroInativo("Kolynos")}},
        // The two reversal registers share their description member but not their records.
        {"/motivos-estorno-venda",
         "id_motivo_estorno_venda",
         "descricao_motivo_estorno",
         "",
         "MOTIVO_ESTORNO_VENDA",
         "motivo de estorno de venda",
         false,
         {RegistroAtivo("Produto com defeito"), RegistroAtivo("Desistência do cliente"),
          RegistroAtivo("Erro de registro no caixa"), RegistroAtivo("Troca por outro produto"),
          RegistroInativo("Preço diferente do anunciado")}},
        {"/motivos-estorno-financeiro",
         "id_motivo_estorno_financeiro",
         "descricao_motivo_estorno",
         "",
         "MOTIVO_ESTORNO_FINANCEIRO",
         "motivo de estorno financeiro",
         false,
         {RegistroAtivo("Pagamento em duplicidade"), RegistroAtivo("Lançamento indevido"),
          RegistroAtivo("Cheque devolvido"), RegistroAtivo("Contestação no cartão"),
          RegistroInativo("Boleto cancelado")}},
        {"/tipos-local-estoque",
         "id_tipo_local_estoque",
         "descricao_tipo_local_estoque",
         "",
         "TIPO_LOCAL_ESTOQUE",
         "tipo de local de estoque",
         false,
         {RegistroAtivo("Depósito"), RegistroAtivo("Loja"), RegistroAtivo("Avarias"),
          RegistroInativo("Quarentena")}},
    };
    return definicoes;
}

// The stored form of a record in any of the registers; the definition decides under which JSON
// names its fields appear.
struct TRegistroSimples
{
    int Id = 0;
    std::string Uuid;
    std::string Descricao;
    bool Ativo = true;
    // Stays false in registers without a default, since both LerGravacao and the demo loader mask
    // it with PossuiPadrao.
    bool Padrao = false;
    // Starts at 1 and grows with every change made through Atualizar or DesmarcarPadraoAnterior. A
    // client must send back the number it last read, or its change is refused.
    std::int64_t Versao = 1;
};

// One register's table. Its ids come from one sequence for all companies, as a database table's would, so
// the id of another company's record is simply not found.
struct TTabelaCadastroSimples
{
    // The last id handed out. It is not lowered when records are deleted or cut, so an old id does
    // not come back for a different record. With four demo records per company, the first company
    // gets 1 to 4 and the second 5 to 8.
    int UltimoId = 0;
    std::map<int, std::vector<TRegistroSimples>> PorEmpresa; // by company id, in the order of creation
};

// Everything this code keeps between requests. It is held in the simulator state rather than in
// globals, so it belongs to the state object passed in.
struct TCadastrosSimplesSimulados
{
    std::map<std::string, TTabelaCadastroSimples> Tabelas; // by route
    // At most one check per route; a route without an entry has deletions limited only by the
    // default rule.
    std::map<std::string, TUsoCadastroSimples> Usos;       // by route: who refuses a deletion
};

// Turns a register name into the start of a sentence: "marca" becomes "Marca". Only the letters a
// to z are raised, so a name starting with an accented letter would come back unchanged.
std::string ComMaiuscula(std::string ATexto)
{
    if (!ATexto.empty() && ATexto.front() >= 'a' && ATexto.front() <= 'z')
        ATexto.front() = char(ATexto.front() - 'a' + 'A');
    return ATexto;
}

// What a client may set in a record. Id, UUID and version are left out on purpose of the writing
// path: the handlers assign them themselves.
struct TGravacaoSimples
{
    std::string Descricao; // without the blanks around it
    bool Ativo = false;
    bool Padrao = false;
};

TGravacaoSimples LerGravacao(const TDefinicaoCadastroSimples &ADefinicao, const TJSON &ACorpo)
{
    TGravacaoSimples gravacao;
    gravacao.Descricao =
        std::string(SemBrancosNasPontas(LerTexto(ACorpo, ADefinicao.CampoDescricao.c_str())));
    gravacao.Ativo = LerLogico(ACorpo, "ativo");
    // PossuiPadrao is tested first so that a register without a default does not look up a member
    // with an empty name. Such a register ignores any default flag in the body.
    gravacao.Padrao = ADefinicao.PossuiPadrao() && LerLogico(ACorpo, ADefinicao.CampoPadrao.c_str());
    return gravacao;
}

TJSON RegistroJSON(const TDefinicaoCadastroSimples &ADefinicao, const TRegistroSimples &ARegistro)
{
    TJSON objeto = TJSON::object();
    objeto[ADefinicao.CampoId] = ARegistro.Id;
    objeto[ADefinicao.CampoUuid()] = ARegistro.Uuid;
    objeto[ADefinicao.CampoDescricao] = ARegistro.Descricao;
    objeto["ativo"] = ARegistro.Ativo;
    // Registers without a default leave the member out altogether instead of sending false.
    if (ADefinicao.PossuiPadrao())
        objeto[ADefinicao.CampoPadrao] = ARegistro.Padrao;
    // Sent in every reply so that the client can return it in its next change.
    objeto["versao"] = ARegistro.Versao;
    return objeto;
}

// Creates an empty table the first time a route is asked for. The reference stays valid while
// other routes are added, because std::map does not move its elements.
TTabelaCadastroSimples &TabelaDoCadastro(TEstadoSimulador &AEstado,
                                         const TDefinicaoCadastroSimples &ADefinicao)
{
    return AEstado.Area<TCadastrosSimplesSimulados>().Tabelas[ADefinicao.Rota];
}

// The caller's company records, once the context and the permission for the action are checked.
std::vector<TRegistroSimples> &RegistrosPermitidos(TEstadoSimulador &AEstado,
                                                   const TDefinicaoCadastroSimples &ADefinicao,
                                                   const httplib::Request &APedido, const char *AAcao)
{
    const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
    ExigirPermissao(AEstado, sessao, ADefinicao.Entidade + "." + AAcao);
    // A company without records gets an empty list here, not an error. The company id comes from
    // the session and not from the request's path, which is what keeps one company from reaching
    // another's records.
    return TabelaDoCadastro(AEstado, ADefinicao).PorEmpresa[sessao.IdEmpresa];
}

// Finds the record named by the path's number, or throws 404. The iterator points into ARegistros,
// so it holds only until records are added to or removed from that list.
std::vector<TRegistroSimples>::iterator RegistroSimplesDoCaminho(const TDefinicaoCadastroSimples &ADefinicao,
                                                                 std::vector<TRegistroSimples> &ARegistros,
                                                                 const httplib::Request &APedido)
{
    const std::string texto = APedido.matches[1];
    int id = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), id);
    auto registro = ARegistros.end();
    // The whole text must be a number that fits an int. The path pattern accepts any count of
    // digits, so 99999999999 gets this far, fails to convert and ends in the same 404 as an
    // unknown id.
    if (erro == std::errc() && fim == texto.data() + texto.size())
        registro = std::find_if(ARegistros.begin(), ARegistros.end(),
                                [id](const TRegistroSimples &r) { return r.Id == id; });
    if (registro == ARegistros.end())
        throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                            ComMaiuscula(ADefinicao.NomeSingular) + " " + texto +
                                (ADefinicao.NomeFeminino ? " não encontrada." : " não encontrado."));
    return registro;
}

// The description rules of a record about to be written; AProprio is the record being changed, if any.
void ConferirDescricao(const TDefinicaoCadastroSimples &ADefinicao,
                       const std::vector<TRegistroSimples> &ARegistros, const TGravacaoSimples &AGravacao,
                       const TRegistroSimples *AProprio)
{
    // The description was already trimmed by LerGravacao, so one made only of blanks is refused
    // here as well.
    if (AGravacao.Descricao.empty())
        throw ERespostaErro(422, "DESCRICAO_OBRIGATORIA", "Informe a descrição.");
    // Keys are compared rather than the raw texts, so two spellings that give the same key count
    // as duplicates. Inactive records take part too: their descriptions remain taken.
    const std::string chave = ChaveDescricaoSimulador(AGravacao.Descricao);
    for (const TRegistroSimples &outro : ARegistros)
        if (&outro != AProprio && ChaveDescricaoSimulador(outro.Descricao) == chave)
            throw ERespostaErro(409, "DESCRICAO_DUPLICADA",
                                std::string(ADefinicao.NomeFeminino ? "Já existe uma " : "Já existe um ") +
                                    ADefinicao.NomeSingular + " com a descrição \"" + outro.Descricao +
                                    "\".");
}

// The default record is always active and always there: it changes only by marking another one. AAtual is
// the stored record being changed, if any.
void ConferirPadrao(const TGravacaoSimples &AGravacao, const TRegistroSimples *AAtual)
{
    // Reads the stored flag, so this has to run before the record is overwritten. In a register
    // without a default both flags are false and neither branch applies.
    if (AAtual && AAtual->Padrao) {
        // Tested before the active flag: a request that both unmarks and deactivates the default
        // gets the message on how to change the default.
        if (!AGravacao.Padrao)
            throw ERespostaErro(
                409, "CADASTRO_PADRAO",
                "Este é o cadastro padrão. Para trocar o padrão, marque outro cadastro como padrão.");
        if (!AGravacao.Ativo)
            throw ERespostaErro(409, "CADASTRO_PADRAO", "O cadastro padrão não pode ser inativado.");
    } else if (AGravacao.Padrao && !AGravacao.Ativo) {
        throw ERespostaErro(409, "CADASTRO_PADRAO", "Um cadastro inativo não pode ser o padrão.");
    }
}

// The former default loses its flag; as its stored record changed, so does its version.
void DesmarcarPadraoAnterior(std::vector<TRegistroSimples> &ARegistros)
{
    for (TRegistroSimples &registro : ARegistros)
        if (registro.Padrao) {
            registro.Padrao = false;
            // If "Residencial" is the default at version 1 and another type takes over, it moves
            // to version 2. A form opened before that and saved with version 1 is then refused, so
            // it cannot bring the old flag back.
            ++registro.Versao;
        }
}

// Accepts exactly "true" or "false". An absent parameter reads as empty and means no filter, while
// other values such as "1" or "TRUE" give a 400.
bool LerSomenteAtivos(const httplib::Request &APedido)
{
    const std::string valor = APedido.get_param_value("somente_ativos");
    if (valor == "true")
        return true;
    if (valor == "false" || valor.empty())
        return false;
    throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O parâmetro \"somente_ativos\" deve ser true ou false.");
}

// The whole filtered list, in alphabetical order as a person reads it (accents and case aside).
void Listar(const TDefinicaoCadastroSimples &ADefinicao, TEstadoSimulador &AEstado,
            const httplib::Request &APedido, httplib::Response &AResposta)
{
    const std::vector<TRegistroSimples> &registros =
        RegistrosPermitidos(AEstado, ADefinicao, APedido, "CONSULTAR");
    const bool somenteAtivos = LerSomenteAtivos(APedido);
    const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));

    // Each search key is kept beside its record so that sorting does not compute it again. The
    // pointers refer to the stored records, which do not change while the list is built.
    std::vector<std::pair<std::string, const TRegistroSimples *>> encontrados;
    for (const TRegistroSimples &registro : registros) {
        std::string chave = ChavePesquisaSimulador(registro.Descricao);
        // An empty search text is found at position 0 of any key, so without the parameter every
        // description matches. The key is moved away only after this test has used it.
        if ((!somenteAtivos || registro.Ativo) && chave.find(pesquisa) != std::string::npos)
            encontrados.emplace_back(std::move(chave), &registro);
    }
    // The default record first, as a real list would offer it: screens that start from the first record of a
    // list of active types then start from the default.
    std::sort(encontrados.begin(), encontrados.end(), [](const auto &A, const auto &B) {
        // For the demo address types this gives Residencial, the default, then Cobrança, Comercial
        // and Entrega. The id settles equal keys, so the order is the same on every call.
        if (A.second->Padrao != B.second->Padrao)
            return A.second->Padrao;
        return A.first != B.first ? A.first < B.first : A.second->Id < B.second->Id;
    });

    TJSON dados = TJSON::array();
    for (const auto &[chave, registro] : encontrados)
        dados.push_back(RegistroJSON(ADefinicao, *registro));
    ResponderJSON(AResposta, TJSON{{"dados", std::move(dados)}});
}

void Obter(const TDefinicaoCadastroSimples &ADefinicao, TEstadoSimulador &AEstado,
           const httplib::Request &APedido, httplib::Response &AResposta)
{
    std::vector<TRegistroSimples> &registros = RegistrosPermitidos(AEstado, ADefinicao, APedido, "CONSULTAR");
    ResponderJSON(AResposta,
                  RegistroJSON(ADefinicao, *RegistroSimplesDoCaminho(ADefinicao, registros, APedido)));
}

// All checks throw before the first write, so a refused creation neither takes the flag from the
// current default nor uses up an id.
void Criar(const TDefinicaoCadastroSimples &ADefinicao, TEstadoSimulador &AEstado,
           const httplib::Request &APedido, httplib::Response &AResposta)
{
    std::vector<TRegistroSimples> &registros = RegistrosPermitidos(AEstado, ADefinicao, APedido, "CRIAR");
    const TGravacaoSimples gravacao = LerGravacao(ADefinicao, LerCorpoJSON(APedido));
    ConferirDescricao(ADefinicao, registros, gravacao, nullptr);
    ConferirPadrao(gravacao, nullptr);

    // Must come before the new record is added: run afterwards, it would clear the new record's
    // flag too.
    if (gravacao.Padrao)
        DesmarcarPadraoAnterior(registros);
    TRegistroSimples registro;
    registro.Id = ++TabelaDoCadastro(AEstado, ADefinicao).UltimoId;
    registro.Uuid = NovoUUIDSimulador();
    registro.Descricao = gravacao.Descricao;
    registro.Ativo = gravacao.Ativo;
    registro.Padrao = gravacao.Padrao;
    registro.Versao = 1;
    // A copy goes into the list, and the reply is built from the local record, so a reallocation
    // of the vector does not matter here.
    registros.push_back(registro);
    ResponderJSON(AResposta, RegistroJSON(ADefinicao, registro), 201);
}

void Atualizar(const TDefinicaoCadastroSimples &ADefinicao, TEstadoSimulador &AEstado,
               const httplib::Request &APedido, httplib::Response &AResposta)
{
    std::vector<TRegistroSimples> &registros = RegistrosPermitidos(AEstado, ADefinicao, APedido, "ALTERAR");
    // A reference into the list, not a copy: the assignments below change the stored record
    // directly. Nothing in this method adds or removes records, so it stays valid to the end.
    TRegistroSimples &registro = *RegistroSimplesDoCaminho(ADefinicao, registros, APedido);
    const TJSON corpo = LerCorpoJSON(APedido);
    const TGravacaoSimples gravacao = LerGravacao(ADefinicao, corpo);
    // Two users open version 3: the first save makes it 4, and the second, still sending 3, gets a
    // 409 instead of overwriting the first one's work. It is checked before the content rules, so
    // an outdated form is told to reload rather than to correct a field.
    if (LerInteiro64(corpo, "versao") != registro.Versao)
        throw ERespostaErro(409, "VERSAO_DESATUALIZADA",
                            "Este cadastro foi alterado por outro usuário depois que você o abriu. Abra-o "
                            "novamente e refaça a alteração.");
    ConferirDescricao(ADefinicao, registros, gravacao, &registro);
    ConferirPadrao(gravacao, &registro);

    // Skipped when the record already is the default, since unmarking would hit the record itself
    // and raise its version twice: from 5 to 7 instead of 6.
    if (gravacao.Padrao && !registro.Padrao)
        DesmarcarPadraoAnterior(registros);
    registro.Descricao = gravacao.Descricao;
    registro.Ativo = gravacao.Ativo;
    registro.Padrao = gravacao.Padrao;
    ++registro.Versao;
    ResponderJSON(AResposta, RegistroJSON(ADefinicao, registro));
}

// Refuses the default record first and only then asks the register's usage check, if one is set.
void Excluir(const TDefinicaoCadastroSimples &ADefinicao, TEstadoSimulador &AEstado,
             const httplib::Request &APedido, httplib::Response &AResposta)
{
    std::vector<TRegistroSimples> &registros = RegistrosPermitidos(AEstado, ADefinicao, APedido, "EXCLUIR");
    const auto registro = RegistroSimplesDoCaminho(ADefinicao, registros, APedido);
    if (registro->Padrao)
        throw ERespostaErro(409, "CADASTRO_PADRAO",
                            "O cadastro padrão não pode ser excluído. Marque outro como padrão antes.");
    const std::map<std::string, TUsoCadastroSimples> &usos = AEstado.Area<TCadastrosSimplesSimulados>().Usos;
    if (const auto uso = usos.find(ADefinicao.Rota); uso != usos.end()) {
        // The check returns the reason to refuse, which becomes the message of the 409, or nothing
        // to let the deletion go on. It must not add or remove records of this list, because the
        // iterator is used again for the erase.
        const std::optional<std::string> motivo =
            uso->second(AEstado, ExigirContexto(AEstado, APedido).IdEmpresa, registro->Id);
        if (motivo)
            throw ERespostaErro(409, "CADASTRO_EM_USO", *motivo);
    }
    registros.erase(registro);
    ResponderSemConteudo(AResposta);
}

// Appends without looking at what is already there, so it must run once per state, and only after
// Empresas is filled: a company added later gets no demo records.
void CarregarDemonstracaoCadastrosSimples(TEstadoSimulador &AEstado)
{
    for (const TEmpresaSimulada &empresa : AEstado.Empresas)
        for (const TDefinicaoCadastroSimples &definicao : Definicoes()) {
            TTabelaCadastroSimples &tabela = TabelaDoCadastro(AEstado, definicao);
            std::vector<TRegistroSimples> &registros = tabela.PorEmpresa[empresa.Id];
            for (const TRegistroDemonstracao &demonstracao : definicao.Demonstracao) {
                TRegistroSimples registro;
                registro.Id = ++tabela.UltimoId;
                registro.Uuid = NovoUUIDSimulador();
                registro.Descricao = demonstracao.Descricao;
                registro.Ativo = demonstracao.Ativo;
                // The mask keeps a default flag out of a register that has no member to show or
                // change it.
                registro.Padrao = demonstracao.Padrao && definicao.PossuiPadrao();
                registros.push_back(std::move(registro));
            }
        }
}

using TManipuladorCadastroSimples = void (*)(const TDefinicaoCadastroSimples &, TEstadoSimulador &,
                                             const httplib::Request &, httplib::Response &);

// Binds a definition to a shared handler, giving the route table a function with the signature it
// expects. The handler is a plain function pointer and is captured by value.
TManipuladorRota ParaOCadastro(const TDefinicaoCadastroSimples &ADefinicao,
                               TManipuladorCadastroSimples AManipulador)
{
    // The definitions are static: the reference outlives every server.
    return [&ADefinicao, AManipulador](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                       httplib::Response &AResposta) {
        AManipulador(ADefinicao, AEstado, APedido, AResposta);
    };
}

} // namespace

// Calling it again for the same state would load the demo records a second time, with new ids and
// repeated descriptions.
void RegistrarRotasCadastrosSimples(TRotasSimulador &ARotas)
{
    CarregarDemonstracaoCadastrosSimples(ARotas.Estado());
    for (const TDefinicaoCadastroSimples &definicao : Definicoes()) {
        // For "/tipos-endereco/12" the group captures "12", which RegistroSimplesDoCaminho reads
        // as the first match. Another group placed before it would shift that number.
        const std::string registro = definicao.Rota + "/(\\d+)";
        ARotas.Get(definicao.Rota, ParaOCadastro(definicao, Listar));
        ARotas.Post(definicao.Rota, ParaOCadastro(definicao, Criar));
        ARotas.Get(registro, ParaOCadastro(definicao, Obter));
        ARotas.Put(registro, ParaOCadastro(definicao, Atualizar));
        ARotas.Delete(registro, ParaOCadastro(definicao, Excluir));
    }
}

// Lets other registers check and show a reference by id. Inactive records are found too, so a
// reference made before a record was deactivated still has its text. An id of another company
// gives nullopt, and so does an unknown route, which gains an empty table instead of failing.
std::optional<std::string> DescricaoCadastroSimples(TEstadoSimulador &AEstado, const std::string &ARota,
                                                    int AIdEmpresa, int AId)
{
    TTabelaCadastroSimples &tabela = AEstado.Area<TCadastrosSimplesSimulados>().Tabelas[ARota];
    for (const TRegistroSimples &registro : tabela.PorEmpresa[AIdEmpresa])
        if (registro.Id == AId)
            return registro.Descricao;
    return std::nullopt;
}

// Returns the records in creation order, not in the order Listar uses, and includes the inactive
// ones with their flag so that the caller can choose.
std::vector<TCadastroSimplesReferenciaSimulada>
CadastrosSimplesSimulados(TEstadoSimulador &AEstado, const std::string &ARota, int AIdEmpresa)
{
    std::vector<TCadastroSimplesReferenciaSimulada> registros;
    TTabelaCadastroSimples &tabela = AEstado.Area<TCadastrosSimplesSimulados>().Tabelas[ARota];
    for (const TRegistroSimples &registro : tabela.PorEmpresa[AIdEmpresa])
        registros.push_back({registro.Id, registro.Descricao, registro.Ativo});
    return registros;
}

// Brings each company's list to ALinhas records, cutting from the end or adding generated ones.
// With 4 records and a target of 12 it adds "Registro gerado 00005" to "Registro gerado 00012", of
// which number 10 is inactive. A negative count works as zero.
void DefinirLinhasCadastroSimples(TEstadoSimulador &AEstado, const std::string &ARota, int ALinhas)
{
    TTabelaCadastroSimples &tabela = AEstado.Area<TCadastrosSimplesSimulados>().Tabelas[ARota];
    for (const TEmpresaSimulada &empresa : AEstado.Empresas) {
        std::vector<TRegistroSimples> &registros = tabela.PorEmpresa[empresa.Id];
        // Only ever shrinks here: growing through resize would add blank records with id 0. The
        // clamp comes before the cast because a negative number would turn into a huge size.
        if (registros.size() > std::size_t(std::max(ALinhas, 0)))
            registros.resize(std::size_t(std::max(ALinhas, 0)));
        // Makes room once, so a large target does not reallocate the list again and again in the
        // loop.
        registros.reserve(std::size_t(std::max(ALinhas, 0)));
        // Numbered by their place in the list, so the descriptions stay unique however the count changes; one
        // in ten inactive, as a register that has lived a while holds some.
        for (int numero = int(registros.size()) + 1; int(registros.size()) < ALinhas; ++numero) {
            char descricao[32];
            // The text takes 21 characters, and 26 with a ten-digit number, so it fits the buffer
            // with its terminator.
            std::snprintf(descricao, sizeof descricao, "Registro gerado %05d", numero);
            TRegistroSimples registro;
            registro.Id = ++tabela.UltimoId;
            registro.Uuid = NovoUUIDSimulador();
            registro.Descricao = descricao;
            registro.Ativo = numero % 10 != 0;
            registros.push_back(std::move(registro));
        }
    }
}

// Lets the code that refers to a register decide when its records may not be deleted. A second
// call for the same route replaces the earlier check, so one function has to cover all the uses of
// that register.
void DefinirUsoCadastroSimples(TEstadoSimulador &AEstado, const std::string &ARota, TUsoCadastroSimples AUso)
{
    AEstado.Area<TCadastrosSimplesSimulados>().Usos[ARota] = std::move(AUso);
}
