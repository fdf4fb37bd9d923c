/*
 * Keeps each company's payment methods, sales channels and banks in memory and serves their list,
 * read, create, change and delete routes. The records live in one area of TEstadoSimulador, keyed
 * by company, and a handler reaches them through ComerciaisPermitidos, which checks context and
 * permission first. A create or change then passes its body to a Gravar function, which validates
 * it and fills the record, while the handler itself sets id, UUID and version. Demo records are
 * loaded before the routes are registered, and the two functions at the end give other modules
 * reduced copies of the methods and channels.
 */
#include "tools/api-simulator/rotas_cadastros_comerciais.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_simulador.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// CarregarDemonstracaoComerciais fills this type by position, as it does the channel and bank
// types below, so a field added or moved here must be matched in its initializer there.
struct TFormaSimulada
{
    // 0 marks a record that isn't stored yet; stored ids start at 1.
    int Id = 0;
    std::string Uuid;
    std::string Descricao;
    std::string Tipo;
    std::string CodigoFiscal;
    bool PermiteTroco = false;
    bool AceitaEntrada = true;
    bool AceitaSaida = true;
    bool Ativo = true;
    // Starts at 1 and grows by one with each accepted change, so a client can be told that its
    // copy is old.
    std::int64_t Versao = 1;
};

struct TCanalSimulado
{
    int Id = 0;
    std::string Uuid;
    std::string Descricao;
    std::string Indicador;
    bool Intermediado = false;
    // This and the next field are filled only for an intermediated channel; GravarCanal empties
    // them for the others.
    std::string CNPJ;
    std::string Identificacao;
    // 0 means that the channel has no price table.
    int IdTabela = 0;
    bool ExigeIdExterno = false;
    // At most one channel of a company is the default, which GravarCanal keeps true by clearing
    // the flag on the others. There may be none, for example after the default one is deleted.
    bool Padrao = false;
    bool Ativo = true;
    std::int64_t Versao = 1;
};

struct TBancoSimulado
{
    int Id = 0;
    std::string Uuid;
    // Empty when the bank has none, as may be the clearing code below. Both are text because
    // leading zeros count.
    std::string ISPB;
    std::string Codigo;
    std::string NomeReduzido;
    std::string Nome;
    std::string Origem; // "U": the company's own; "B": the central bank's list
    bool Ativo = true;
    bool EmUso = false; // an account uses it (demo data only: accounts are not simulated yet)
    std::int64_t Versao = 1;
};

struct TComerciaisEmpresa
{
    std::vector<TFormaSimulada> Formas;
    std::vector<TCanalSimulado> Canais;
    std::vector<TBancoSimulado> Bancos; // by clearing code, as the central bank lists them
};

// The counters are shared by all companies and never go back, so an id is unique across companies
// and isn't reused after a delete. With the demo data, the first company gets payment methods 1 to
// 6 and the second 7 to 12.
struct TCadastrosComerciaisSimulados
{
    int UltimoIdForma = 0;
    int UltimoIdCanal = 0;
    int UltimoIdBanco = 0;
    std::map<int, TComerciaisEmpresa> PorEmpresa;
};

// Routes, demo loader and exported lists all get the records through here, so what one of them
// writes the others see.
TCadastrosComerciaisSimulados &Comerciais(TEstadoSimulador &AEstado)
{
    return AEstado.Area<TCadastrosComerciaisSimulados>();
}

// The caller's company and its records, once the context and the permission for the action are checked.
std::pair<int, TComerciaisEmpresa *> ComerciaisPermitidos(TEstadoSimulador &AEstado,
                                                          const httplib::Request &APedido,
                                                          const char *AEntidade, const char *AAcao)
{
    const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
    // Builds names such as "FORMA_PAGAMENTO.CRIAR"; the entity constants and the action words in
    // the handlers must match the permission names given to users.
    ExigirPermissao(AEstado, sessao, std::string(AEntidade) + "." + AAcao);
    // The map's operator[] creates an empty entry on a company's first use, so the pointer is
    // never null. Entries of a std::map don't move when others are added, so it also stays valid.
    return {sessao.IdEmpresa, &Comerciais(AEstado).PorEmpresa[sessao.IdEmpresa]};
}

// The id is taken by value on purpose: callers pass the Id of an element of this same vector, and
// erasing moves elements over one another while the predicate still runs.
template<class T>
void Apagar(std::vector<T> &ARegistros, int AId)
{
    std::erase_if(ARegistros, [AId](const T &ARegistro) { return ARegistro.Id == AId; });
}

// Descriptions are compared by their ChaveDescricaoSimulador keys, not as typed, and inactive
// records count too. The record's own id is skipped so that a change may keep its description; a
// new record has id 0, which no stored one has, so it is compared with all. The message quotes the
// description already stored.
template<class T>
void RecusarDescricaoDuplicada(const std::vector<T> &ARegistros, int AId, const std::string &ADescricao,
                               const char *AQual)
{
    for (const T &outro : ARegistros)
        if (outro.Id != AId &&
            ChaveDescricaoSimulador(outro.Descricao) == ChaveDescricaoSimulador(ADescricao))
            throw ERespostaErro(409, "DESCRICAO_DUPLICADA",
                                std::string("Já existe ") + AQual + " com a descrição \"" + outro.Descricao +
                                    "\".");
}

// --- Payment methods

const char *const GEntidadeForma = "FORMA_PAGAMENTO";
// Compared as exact text, so a lower-case letter is refused.
const std::vector<std::string> GTiposForma{"D", "C", "E", "T", "L", "O"};
// Two-character text, not numbers: "01" is accepted and "1" is not.
const std::vector<std::string> GCodigosFiscais{"01", "02", "03", "04", "05", "10", "11", "12",
                                               "13", "15", "16", "17", "18", "19", "90", "99"};

// The list, read, create and change routes all answer with this shape, so a field added here shows
// up in each of them.
TJSON FormaJSON(const TFormaSimulada &AForma)
{
    return TJSON{{"id_forma_pagamento", AForma.Id},
                 {"uuid_forma_pagamento", AForma.Uuid},
                 {"descricao_forma_pagamento", AForma.Descricao},
                 {"tipo_forma_pagamento", AForma.Tipo},
                 {"codigo_fiscal", AForma.CodigoFiscal},
                 {"permite_troco", AForma.PermiteTroco},
                 {"aceita_entrada", AForma.AceitaEntrada},
                 {"aceita_saida", AForma.AceitaSaida},
                 {"ativo", AForma.Ativo},
                 {"versao", AForma.Versao}};
}

// Serves both create and change: AForma is either a fresh record with id 0 or the stored one. Id,
// Uuid and Versao are left to the caller, so nothing in the body can set them.
void GravarForma(TComerciaisEmpresa &AEmpresa, TFormaSimulada &AForma, const TJSON &ACorpo)
{
    const std::string descricao =
        TextoObrigatorio(ACorpo, "descricao_forma_pagamento", "Informe a descrição.");
    const std::string tipo = LerTexto(ACorpo, "tipo_forma_pagamento");
    if (std::find(GTiposForma.begin(), GTiposForma.end(), tipo) == GTiposForma.end())
        throw ERespostaErro(422, "TIPO_INVALIDO", "Escolha o tipo de comportamento no caixa.");
    const std::string codigo = LerTexto(ACorpo, "codigo_fiscal");
    if (std::find(GCodigosFiscais.begin(), GCodigosFiscais.end(), codigo) == GCodigosFiscais.end())
        throw ERespostaErro(422, "CODIGO_FISCAL_INVALIDO", "Escolha o código fiscal da forma.");
    const bool entrada = LerLogico(ACorpo, "aceita_entrada");
    const bool saida = LerLogico(ACorpo, "aceita_saida");
    // One direction is enough; only a method that accepts neither is refused, as it could not be
    // used at all.
    if (!entrada && !saida)
        throw ERespostaErro(422, "SENTIDO_OBRIGATORIO", "Marque ao menos entrada ou saída.");
    // On a change, AForma is itself an element of this list, and passing its id keeps it from
    // clashing with itself.
    RecusarDescricaoDuplicada(AEmpresa.Formas, AForma.Id, descricao, "uma forma de pagamento");
    AForma.Descricao = descricao;
    AForma.Tipo = tipo;
    AForma.CodigoFiscal = codigo;
    AForma.PermiteTroco = LerLogico(ACorpo, "permite_troco");
    AForma.AceitaEntrada = entrada;
    AForma.AceitaSaida = saida;
    AForma.Ativo = LerLogico(ACorpo, "ativo");
}

void RegistrarFormas(TRotasSimulador &ARotas)
{
    ARotas.Get("/formas-pagamento",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TComerciaisEmpresa &empresa =
                       *ComerciaisPermitidos(AEstado, APedido, GEntidadeForma, "CONSULTAR").second;
                   const bool somenteAtivas = LerFiltroAtivos(APedido, "somente_ativas");
                   // The search text is turned into its key once, before the loop, while each
                   // description goes to Contem as stored.
                   const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
                   TJSON dados = TJSON::array();
                   for (const TFormaSimulada &forma : empresa.Formas)
                       if ((!somenteAtivas || forma.Ativo) && Contem(forma.Descricao, pesquisa))
                           dados.push_back(FormaJSON(forma));
                   ResponderJSON(AResposta, TJSON{{"dados", dados}});
               });
    // Captures nothing and is copied into the handlers below, which run long after this function
    // has returned; capturing it by reference would leave them with a dead object.
    const auto formaDoCaminho = [](TComerciaisEmpresa &AEmpresa,
                                   const httplib::Request &APedido) -> TFormaSimulada & {
        // matches[1] is the number caught by (\\d+) in the route, so this helper works only for
        // routes that have that group. The result refers to an element of the vector and is valid
        // until records are added or removed.
        return RegistroDoCaminho(AEmpresa.Formas, APedido,
                                 "Forma de pagamento " + APedido.matches[1].str() + " não encontrada.");
    };
    ARotas.Get("/formas-pagamento/(\\d+)",
               [formaDoCaminho](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                httplib::Response &AResposta) {
                   TComerciaisEmpresa &empresa =
                       *ComerciaisPermitidos(AEstado, APedido, GEntidadeForma, "CONSULTAR").second;
                   ResponderJSON(AResposta, FormaJSON(formaDoCaminho(empresa, APedido)));
               });
    ARotas.Post("/formas-pagamento", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                        httplib::Response &AResposta) {
        TComerciaisEmpresa &empresa = *ComerciaisPermitidos(AEstado, APedido, GEntidadeForma, "CRIAR").second;
        const TJSON corpo = LerCorpoJSON(APedido);
        // A new method must send version 0. Banks follow another rule: there the field must be
        // absent.
        if (LerInteiro64(corpo, "versao") != 0)
            throw ERespostaErro(409, "VERSAO_DESATUALIZADA", "Uma forma de pagamento nova não tem versão.");
        TFormaSimulada forma;
        GravarForma(empresa, forma, corpo);
        // The number is taken only after GravarForma accepts the body, so a refused create uses up
        // no id.
        forma.Id = ++Comerciais(AEstado).UltimoIdForma;
        forma.Uuid = NovoUUIDSimulador();
        // The list keeps a copy; the answer is built from the local record, which already has its
        // id and UUID.
        empresa.Formas.push_back(forma);
        ResponderJSON(AResposta, FormaJSON(forma), 201);
    });
    ARotas.Put("/formas-pagamento/(\\d+)",
               [formaDoCaminho](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                httplib::Response &AResposta) {
                   TComerciaisEmpresa &empresa =
                       *ComerciaisPermitidos(AEstado, APedido, GEntidadeForma, "ALTERAR").second;
                   TFormaSimulada &forma = formaDoCaminho(empresa, APedido);
                   const TJSON corpo = LerCorpoJSON(APedido);
                   // The version is checked before GravarForma touches the stored record, which it
                   // edits in place through the reference.
                   ConferirVersao(corpo, forma.Versao);
                   GravarForma(empresa, forma, corpo);
                   // Raised only once the change has gone through: a method at version 1 answers
                   // with 2, and a refused request keeps the old number.
                   ++forma.Versao;
                   ResponderJSON(AResposta, FormaJSON(forma));
               });
    ARotas.Delete("/formas-pagamento/(\\d+)",
                  [formaDoCaminho](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                   httplib::Response &AResposta) {
                      TComerciaisEmpresa &empresa =
                          *ComerciaisPermitidos(AEstado, APedido, GEntidadeForma, "EXCLUIR").second;
                      // Finding the record first makes an unknown id end in the "não encontrada"
                      // error; Apagar alone would erase nothing and the answer would look like a
                      // success.
                      Apagar(empresa.Formas, formaDoCaminho(empresa, APedido).Id);
                      ResponderSemConteudo(AResposta);
                  });
}

// --- Sales channels

const char *const GEntidadeCanal = "CANAL_VENDA";
// Serves both as the list of accepted codes and as the source of their descriptions. CanalJSON
// reads it with at(), which throws on a missing key, so a code must not be removed while a channel
// may still hold it.
const std::map<std::string, std::string> GIndicadores{{"0", "Não se aplica"},
                                                      {"1", "Operação presencial"},
                                                      {"2", "Operação não presencial, pela internet"},
                                                      {"3", "Operação não presencial, teleatendimento"},
                                                      {"4", "NFC-e em operação com entrega a domicílio"},
                                                      {"5", "Operação presencial, fora do estabelecimento"},
                                                      {"9", "Operação não presencial, outros"}};

TJSON CanalJSON(TEstadoSimulador &AEstado, int AIdEmpresa, const TCanalSimulado &ACanal)
{
    // The description is looked up at each call instead of being stored in the channel, so a
    // renamed table shows its new name. It stays null when the channel has no table or the table
    // isn't found.
    TJSON tabela = nullptr;
    for (const TTabelaPrecoReferenciaSimulada &referencia : TabelasPrecoSimuladas(AEstado, AIdEmpresa))
        if (referencia.Id == ACanal.IdTabela)
            tabela = referencia.Descricao;
    TJSON objeto = TJSON::object();
    objeto["id_canal_venda"] = ACanal.Id;
    objeto["uuid_canal_venda"] = ACanal.Uuid;
    objeto["descricao_canal_venda"] = ACanal.Descricao;
    objeto["indicador_presenca_nfe"] = ACanal.Indicador;
    objeto["descricao_indicador_presenca"] = GIndicadores.at(ACanal.Indicador);
    objeto["intermediado"] = ACanal.Intermediado;
    objeto["cnpj_intermediador"] = ACanal.CNPJ;
    objeto["identificacao_intermediador"] = ACanal.Identificacao;
    // The id follows the lookup, not the stored number: if the table isn't in the company's list,
    // both id and description go out as null, though the record still holds the id.
    objeto["id_tabela_preco"] = tabela.is_null() ? TJSON(nullptr) : TJSON(ACanal.IdTabela);
    objeto["descricao_tabela_preco"] = tabela;
    objeto["exige_id_externo"] = ACanal.ExigeIdExterno;
    objeto["canal_padrao"] = ACanal.Padrao;
    objeto["ativo"] = ACanal.Ativo;
    objeto["versao"] = ACanal.Versao;
    return objeto;
}

// Works like GravarForma for create and change, but may also write to other channels of the
// company, when this one becomes the default.
void GravarCanal(TEstadoSimulador &AEstado, int AIdEmpresa, TComerciaisEmpresa &AEmpresa,
                 TCanalSimulado &ACanal, const TJSON &ACorpo)
{
    const std::string descricao = TextoObrigatorio(ACorpo, "descricao_canal_venda", "Informe a descrição.");
    const std::string indicador = LerTexto(ACorpo, "indicador_presenca_nfe");
    if (!GIndicadores.contains(indicador))
        throw ERespostaErro(422, "INDICADOR_PRESENCA_INVALIDO", "Escolha a presença do comprador.");
    const bool intermediado = LerLogico(ACorpo, "intermediado");
    // Trimmed before the tests below, so a field with only blanks counts as empty for an
    // intermediated channel.
    std::string cnpj(SemBrancosNasPontas(LerTexto(ACorpo, "cnpj_intermediador")));
    std::string identificacao(SemBrancosNasPontas(LerTexto(ACorpo, "identificacao_intermediador")));
    if (intermediado && cnpj.empty())
        throw ERespostaErro(422, "CAMPO_OBRIGATORIO", "Informe o CNPJ do intermediador.");
    if (intermediado && identificacao.empty())
        throw ERespostaErro(422, "CAMPO_OBRIGATORIO", "Informe a identificação da sua loja na plataforma.");
    int idTabela = 0;
    // The key's presence is tested first because operator[] on a const JSON object requires the
    // key to exist. An absent or null field leaves 0, no table.
    if (ACorpo.contains("id_tabela_preco") && !ACorpo["id_tabela_preco"].is_null())
        idTabela = LerInteiro(ACorpo, "id_tabela_preco");
    if (idTabela > 0) {
        // Held in a local variable because the iterator found below points into it.
        const std::vector<TTabelaPrecoReferenciaSimulada> tabelas =
            TabelasPrecoSimuladas(AEstado, AIdEmpresa);
        const auto tabela = std::find_if(tabelas.begin(), tabelas.end(),
                                         [idTabela](const auto &ATabela) { return ATabela.Id == idTabela; });
        // The search covers the current company's tables only, so the id of another company's
        // table is refused here.
        if (tabela == tabelas.end())
            throw ERespostaErro(422, "TABELA_PRECO_INVALIDA", "A tabela de preço informada não existe.");
        // A table that became inactive stays with the channels that had it; it is not given to others.
        if (!tabela->Ativo && idTabela != ACanal.IdTabela)
            throw ERespostaErro(422, "TABELA_PRECO_INATIVA", "A tabela de preço informada está inativa.");
    }
    RecusarDescricaoDuplicada(AEmpresa.Canais, ACanal.Id, descricao, "um canal de venda");
    const bool padrao = LerLogico(ACorpo, "canal_padrao");
    // Runs only when the channel becomes the default. If it already was, no other channel can have
    // the flag; if the flag is being removed, no replacement is chosen.
    if (padrao && !ACanal.Padrao)
        for (TCanalSimulado &outro : AEmpresa.Canais)
            if (outro.Padrao) {
                outro.Padrao = false;
                // The other channel was changed too, so its version must grow, or a client holding
                // the old copy could save it over this change. Making "Site próprio" the default
                // in the demo data leaves "Loja física" without the flag and at version 2.
                ++outro.Versao;
            }
    ACanal.Descricao = descricao;
    ACanal.Indicador = indicador;
    ACanal.Intermediado = intermediado;
    // Values sent for a channel that isn't intermediated are dropped, so none linger after the
    // option is turned off.
    ACanal.CNPJ = intermediado ? cnpj : std::string();
    ACanal.Identificacao = intermediado ? identificacao : std::string();
    // A negative id skipped the table check above and is stored as 0, no table.
    ACanal.IdTabela = std::max(idTabela, 0);
    ACanal.ExigeIdExterno = LerLogico(ACorpo, "exige_id_externo");
    ACanal.Padrao = padrao;
    ACanal.Ativo = LerLogico(ACorpo, "ativo");
}

void RegistrarCanais(TRotasSimulador &ARotas)
{
    ARotas.Get("/canais-venda", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                   httplib::Response &AResposta) {
        // The const of this binding covers the pair, not the records behind the pointer, which is
        // why the create and change handlers can use the same form and still write to the company.
        const auto [idEmpresa, empresa] = ComerciaisPermitidos(AEstado, APedido, GEntidadeCanal, "CONSULTAR");
        const bool somenteAtivos = LerFiltroAtivos(APedido, "somente_ativos");
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        TJSON dados = TJSON::array();
        for (const TCanalSimulado &canal : empresa->Canais)
            if ((!somenteAtivos || canal.Ativo) && Contem(canal.Descricao, pesquisa))
                dados.push_back(CanalJSON(AEstado, idEmpresa, canal));
        ResponderJSON(AResposta, TJSON{{"dados", dados}});
    });
    // Same role as formaDoCaminho, for channels, and likewise copied into the handlers.
    const auto canalDoCaminho = [](TComerciaisEmpresa &AEmpresa,
                                   const httplib::Request &APedido) -> TCanalSimulado & {
        return RegistroDoCaminho(AEmpresa.Canais, APedido,
                                 "Canal de venda " + APedido.matches[1].str() + " não encontrado.");
    };
    ARotas.Get("/canais-venda/(\\d+)", [canalDoCaminho](TEstadoSimulador &AEstado,
                                                        const httplib::Request &APedido,
                                                        httplib::Response &AResposta) {
        const auto [idEmpresa, empresa] = ComerciaisPermitidos(AEstado, APedido, GEntidadeCanal, "CONSULTAR");
        ResponderJSON(AResposta, CanalJSON(AEstado, idEmpresa, canalDoCaminho(*empresa, APedido)));
    });
    ARotas.Post("/canais-venda", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                    httplib::Response &AResposta) {
        const auto [idEmpresa, empresa] = ComerciaisPermitidos(AEstado, APedido, GEntidadeCanal, "CRIAR");
        const TJSON corpo = LerCorpoJSON(APedido);
        if (LerInteiro64(corpo, "versao") != 0)
            throw ERespostaErro(409, "VERSAO_DESATUALIZADA", "Um canal de venda novo não tem versão.");
        TCanalSimulado canal;
        // The new channel isn't in the list yet, so if it takes the default flag, the loop in
        // GravarCanal clears it on the stored ones only.
        GravarCanal(AEstado, idEmpresa, *empresa, canal, corpo);
        canal.Id = ++Comerciais(AEstado).UltimoIdCanal;
        canal.Uuid = NovoUUIDSimulador();
        empresa->Canais.push_back(canal);
        ResponderJSON(AResposta, CanalJSON(AEstado, idEmpresa, canal), 201);
    });
    ARotas.Put("/canais-venda/(\\d+)", [canalDoCaminho](TEstadoSimulador &AEstado,
                                                        const httplib::Request &APedido,
                                                        httplib::Response &AResposta) {
        const auto [idEmpresa, empresa] = ComerciaisPermitidos(AEstado, APedido, GEntidadeCanal, "ALTERAR");
        // The reference survives GravarCanal, which may edit other channels but never adds or
        // removes any.
        TCanalSimulado &canal = canalDoCaminho(*empresa, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        ConferirVersao(corpo, canal.Versao);
        GravarCanal(AEstado, idEmpresa, *empresa, canal, corpo);
        ++canal.Versao;
        ResponderJSON(AResposta, CanalJSON(AEstado, idEmpresa, canal));
    });
    ARotas.Delete("/canais-venda/(\\d+)",
                  [canalDoCaminho](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                   httplib::Response &AResposta) {
                      TComerciaisEmpresa &empresa =
                          *ComerciaisPermitidos(AEstado, APedido, GEntidadeCanal, "EXCLUIR").second;
                      Apagar(empresa.Canais, canalDoCaminho(empresa, APedido).Id);
                      ResponderSemConteudo(AResposta);
                  });
}

// --- Banks

const char *const GEntidadeBanco = "INSTITUICAO_FINANCEIRA";

// ISPB and code pass through TextoOuNulo because they are the optional fields; LerDigitos takes
// null back as empty, so a client can return what it received.
TJSON BancoJSON(const TBancoSimulado &ABanco)
{
    return TJSON{{"id_instituicao_financeira", ABanco.Id},
                 {"uuid_instituicao_financeira", ABanco.Uuid},
                 {"ispb", TextoOuNulo(ABanco.ISPB)},
                 {"codigo_compensacao", TextoOuNulo(ABanco.Codigo)},
                 {"nome_reduzido", ABanco.NomeReduzido},
                 {"nome_instituicao", ABanco.Nome},
                 {"origem_cadastro", ABanco.Origem},
                 {"ativo", ABanco.Ativo},
                 {"em_uso", ABanco.EmUso},
                 {"versao", ABanco.Versao}};
}

// Empty (null) or exactly ADigitos digits.
std::string LerDigitos(const TJSON &ACorpo, const char *ANome, std::size_t ADigitos, const char *AMensagem)
{
    // Absent and null are treated alike, and the test must come before the text is read.
    if (!ACorpo.contains(ANome) || ACorpo[ANome].is_null())
        return {};
    const std::string texto(SemBrancosNasPontas(LerTexto(ACorpo, ANome)));
    // With ADigitos 3, "001" passes, "01" and "0a1" are refused, and a text of blanks has become
    // empty by now and passes. Comparing with '0' and '9' accepts ASCII digits only, whatever the
    // locale.
    if (!texto.empty() && (texto.size() != ADigitos || !std::all_of(texto.begin(), texto.end(), [](char c) {
                               return c >= '0' && c <= '9';
                           })))
        throw ERespostaErro(422, "CAMPO_INVALIDO", AMensagem);
    return texto;
}

// Origem and EmUso aren't read from the body: a client can't turn a bank into one of the central
// bank's, or mark it as used or free.
void GravarBanco(TComerciaisEmpresa &AEmpresa, TBancoSimulado &ABanco, const TJSON &ACorpo)
{
    const std::string codigo =
        LerDigitos(ACorpo, "codigo_compensacao", 3,
                   "O código de compensação tem 3 números. Deixe vazio se o banco não tiver.");
    const std::string ispb =
        LerDigitos(ACorpo, "ispb", 8, "O ISPB tem 8 números. Deixe vazio se o banco não tiver.");
    const std::string reduzido =
        TextoObrigatorio(ACorpo, "nome_reduzido", "Informe o nome reduzido do banco.");
    const std::string nome =
        TextoObrigatorio(ACorpo, "nome_instituicao", "Informe o nome completo do banco.");
    for (const TBancoSimulado &outro : AEmpresa.Bancos) {
        // Skips the bank being changed, which may keep its own code and ISPB. A new one has id 0
        // and is compared with all.
        if (outro.Id == ABanco.Id)
            continue;
        // Empty values don't clash, so several banks may have no code or ISPB, as the company's
        // own two in the demo data do. Names aren't compared at all.
        if (!codigo.empty() && outro.Codigo == codigo)
            throw ERespostaErro(409, "CODIGO_DUPLICADO",
                                "O código " + codigo + " já é do banco \"" + outro.NomeReduzido + "\".");
        if (!ispb.empty() && outro.ISPB == ispb)
            throw ERespostaErro(409, "ISPB_DUPLICADO",
                                "O ISPB " + ispb + " já é do banco \"" + outro.NomeReduzido + "\".");
    }
    ABanco.Codigo = codigo;
    ABanco.ISPB = ispb;
    ABanco.NomeReduzido = reduzido;
    ABanco.Nome = nome;
    ABanco.Ativo = LerLogico(ACorpo, "ativo");
}

void RegistrarBancos(TRotasSimulador &ARotas)
{
    ARotas.Get("/instituicoes-financeiras", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                               httplib::Response &AResposta) {
        const TComerciaisEmpresa &empresa =
            *ComerciaisPermitidos(AEstado, APedido, GEntidadeBanco, "CONSULTAR").second;
        const int pagina = LerParametroInteiro(APedido, "pagina", 1, 1, 1000000);
        const int tamanho = LerParametroInteiro(APedido, "tamanho_pagina", 50, 1, 200);
        const std::string situacao =
            APedido.has_param("situacao") ? APedido.get_param_value("situacao") : "ativos";
        if (situacao != "ativos" && situacao != "inativos" && situacao != "todos")
            throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                                "O parâmetro \"situacao\" deve ser ativos, inativos ou todos.");
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        // Holds pointers to avoid copying the banks; they stay valid because nothing changes the
        // list during this request.
        std::vector<const TBancoSimulado *> encontrados;
        for (const TBancoSimulado &banco : empresa.Bancos)
            if ((situacao == "todos" || banco.Ativo == (situacao == "ativos")) &&
                (Contem(banco.Codigo, pesquisa) || Contem(banco.ISPB, pesquisa) ||
                 Contem(banco.NomeReduzido, pesquisa) || Contem(banco.Nome, pesquisa)))
                encontrados.push_back(&banco);
        // Pages count from 1. Page 2 with size 50 starts at index 50 and sends up to index 99, and
        // a next page is announced only if more than 100 banks were found. A page past the end
        // sends an empty list and no next page.
        const std::size_t inicio = std::size_t(pagina - 1) * std::size_t(tamanho);
        TJSON dados = TJSON::array();
        for (std::size_t i = inicio; i < encontrados.size() && i < inicio + std::size_t(tamanho); ++i)
            dados.push_back(BancoJSON(*encontrados[i]));
        ResponderJSON(AResposta,
                      TJSON{{"dados", dados},
                            {"tem_proxima_pagina", encontrados.size() > inicio + std::size_t(tamanho)}});
    });
    const auto bancoDoCaminho = [](TComerciaisEmpresa &AEmpresa,
                                   const httplib::Request &APedido) -> TBancoSimulado & {
        return RegistroDoCaminho(AEmpresa.Bancos, APedido,
                                 "Banco " + APedido.matches[1].str() + " não encontrado.");
    };
    // The central bank's banks change only through the system's updates.
    const auto exigirDaEmpresa = [](const TBancoSimulado &ABanco) {
        // Called by the change and delete handlers; reading and listing stay open for banks of
        // both origins.
        if (ABanco.Origem != "U")
            throw ERespostaErro(
                409, "BANCO_DO_BANCO_CENTRAL",
                "O banco veio da lista do Banco Central e só muda pela atualização do sistema.");
    };
    ARotas.Get("/instituicoes-financeiras/(\\d+)",
               [bancoDoCaminho](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                httplib::Response &AResposta) {
                   TComerciaisEmpresa &empresa =
                       *ComerciaisPermitidos(AEstado, APedido, GEntidadeBanco, "CONSULTAR").second;
                   ResponderJSON(AResposta, BancoJSON(bancoDoCaminho(empresa, APedido)));
               });
    ARotas.Post("/instituicoes-financeiras", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                httplib::Response &AResposta) {
        TComerciaisEmpresa &empresa = *ComerciaisPermitidos(AEstado, APedido, GEntidadeBanco, "CRIAR").second;
        const TJSON corpo = LerCorpoJSON(APedido);
        // The mere presence of the field is refused, even with 0, unlike in the create routes for
        // methods and channels.
        if (corpo.contains("versao"))
            throw ERespostaErro(409, "VERSAO_DESATUALIZADA", "Um banco novo não tem versão.");
        TBancoSimulado banco;
        // Set here because the body has no say in it. Left empty, the origin would make
        // exigirDaEmpresa refuse later changes to the company's own bank.
        banco.Origem = "U";
        GravarBanco(empresa, banco, corpo);
        banco.Id = ++Comerciais(AEstado).UltimoIdBanco;
        banco.Uuid = NovoUUIDSimulador();
        empresa.Bancos.push_back(banco);
        ResponderJSON(AResposta, BancoJSON(banco), 201);
    });
    ARotas.Put("/instituicoes-financeiras/(\\d+)",
               [bancoDoCaminho, exigirDaEmpresa](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                 httplib::Response &AResposta) {
                   TComerciaisEmpresa &empresa =
                       *ComerciaisPermitidos(AEstado, APedido, GEntidadeBanco, "ALTERAR").second;
                   TBancoSimulado &banco = bancoDoCaminho(empresa, APedido);
                   // Comes before the body is read, so a bank from the central list gives this
                   // error whatever the request contains.
                   exigirDaEmpresa(banco);
                   const TJSON corpo = LerCorpoJSON(APedido);
                   ConferirVersao(corpo, banco.Versao);
                   GravarBanco(empresa, banco, corpo);
                   ++banco.Versao;
                   ResponderJSON(AResposta, BancoJSON(banco));
               });
    ARotas.Delete(
        "/instituicoes-financeiras/(\\d+)",
        [bancoDoCaminho, exigirDaEmpresa](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                          httplib::Response &AResposta) {
            TComerciaisEmpresa &empresa =
                *ComerciaisPermitidos(AEstado, APedido, GEntidadeBanco, "EXCLUIR").second;
            const TBancoSimulado &banco = bancoDoCaminho(empresa, APedido);
            exigirDaEmpresa(banco);
            // Tested after the origin, so a central bank's record that is also in use is refused
            // for its origin.
            if (banco.EmUso)
                throw ERespostaErro(
                    409, "BANCO_EM_USO",
                    "O banco é usado por uma conta e não pode ser excluído. Desative-o para impedir o "
                    "uso em contas novas.");
            // The reference comes from the list being erased, so banco must not be used after this
            // line.
            Apagar(empresa.Bancos, banco.Id);
            ResponderSemConteudo(AResposta);
        });
}

// Writes records straight into the lists without the Gravar functions, so the values below have to
// respect their rules by themselves: known codes, unique descriptions, one default channel.
void CarregarDemonstracaoComerciais(TEstadoSimulador &AEstado)
{
    TCadastrosComerciaisSimulados &comerciais = Comerciais(AEstado);
    for (const TEmpresaSimulada &empresaSimulada : AEstado.Empresas) {
        // Creates the company's entry. The reference stays good while later companies are added to
        // the map.
        TComerciaisEmpresa &empresa = comerciais.PorEmpresa[empresaSimulada.Id];
        // Captures by reference, which holds because the lambda is used only within this turn of
        // the loop, for this company.
        const auto forma = [&](const char *ADescricao, const char *ATipo, const char *ACodigo, bool ATroco,
                               bool AEntrada, bool ASaida, bool AAtivo) {
            empresa.Formas.push_back({++comerciais.UltimoIdForma, NovoUUIDSimulador(), ADescricao, ATipo,
                                      ACodigo, ATroco, AEntrada, ASaida, AAtivo, 1});
        };
        forma("Dinheiro", "D", "01", true, true, true, true);
        forma("PIX", "E", "17", false, true, true, true);
        forma("Cartão de crédito", "C", "03", false, true, false, true);
        forma("Cartão de débito", "C", "04", false, true, false, true);
        forma("Boleto bancário", "T", "15", false, true, true, true);
        forma("Cheque", "T", "02", false, true, true, false);

        // The first active and the first inactive table found. Either stays 0 if there is none,
        // and its channel then simply has no table.
        int varejo = 0;
        int verao = 0;
        for (const TTabelaPrecoReferenciaSimulada &tabela :
             TabelasPrecoSimuladas(AEstado, empresaSimulada.Id)) {
            if (tabela.Ativo && varejo == 0)
                varejo = tabela.Id;
            if (!tabela.Ativo && verao == 0)
                verao = tabela.Id;
        }
        const auto canal = [&](const char *ADescricao, const char *AIndicador, const char *ACNPJ,
                               const char *ALoja, int AIdTabela, bool APadrao, bool AAtivo) {
            // A non-empty CNPJ sets both Intermediado and ExigeIdExterno: both are true for
            // "Marketplace Vitrine" and false for the other four channels.
            empresa.Canais.push_back({++comerciais.UltimoIdCanal, NovoUUIDSimulador(), ADescricao, AIndicador,
                                      *ACNPJ != '\0', ACNPJ, ALoja, AIdTabela, *ACNPJ != '\0', APadrao,
                                      AAtivo, 1});
        };
        canal("Loja física", "1", "", "", 0, true, true);
        canal("Site próprio", "2", "", "", varejo, false, true);
        canal("Marketplace Vitrine", "2", "12.345.678/0001-95", "loja-quelvora", 0, false, true);
        // Its price table became inactive: the channel's page shows it marked " (inativa)" and keeps it.
        canal("Feira de verão", "5", "", "", verao, false, true);
        canal("Televendas", "3", "", "", 0, false, false);

        const auto banco = [&](const char *ACodigo, const char *AISPB, const char *AReduzido,
                               const char *ANome, const char *AOrigem, bool AAtivo, bool AEmUso) {
            // The parameters take the code before the ISPB, but the type declares ISPB first, so
            // the two change places here.
            empresa.Bancos.push_back({++comerciais.UltimoIdBanco, NovoUUIDSimulador(), AISPB, ACodigo,
                                      AReduzido, ANome, AOrigem, AAtivo, AEmUso, 1});
        };
        banco("001", "00000000", "Banco do Brasil", "Banco do Brasil S.A.", "B", true, false);
        banco("033", "90400888", "Santander", "Banco Santander (Brasil) S.A.", "B", true, false);
        banco("104", "00360305", "Caixa Econômica Federal", "Caixa Econômica Federal", "B", true, false);
        banco("237", "60746948", "Bradesco", "Banco Bradesco S.A.", "B", true, false);
        banco("260", "18236120", "Nu Pagamentos", "Nu Pagamentos S.A. - Instituição de Pagamento", "B", true,
              false);
        banco("341", "60701190", "Itaú Unibanco", "Itaú Unibanco S.A.", "B", true, false);
        // The only inactive bank of the set, which gives the "inativos" filter something to show.
        banco("399", "01701201", "Kirton Bank", "Kirton Bank S.A. - Banco Múltiplo", "B", false, false);
        // The company's own: one an account uses (it cannot be deleted) and one free.
        banco("", "", "Cooperativa Regional", "Cooperativa de Crédito Regional Ltda.", "U", true, true);
        banco("", "", "Caixa da Associação", "Caixa de Crédito da Associação Comercial", "U", true, false);
    }
}

} // namespace

// The demo loader reads the price tables at once, so they must already be in the state when this
// is called, or its channels are left without one. It appends without looking for existing
// records, so a second call would duplicate them.
void RegistrarRotasCadastrosComerciais(TRotasSimulador &ARotas)
{
    CarregarDemonstracaoComerciais(ARotas.Estado());
    RegistrarFormas(ARotas);
    RegistrarCanais(ARotas);
    RegistrarBancos(ARotas);
}

// Returns copies, so a caller can't change the records and doesn't see later changes. Inactive
// methods are included with their flag, for the caller to filter. A company without records gives
// an empty list.
std::vector<TFormaPagamentoReferenciaSimulada> FormasPagamentoSimuladas(TEstadoSimulador &AEstado,
                                                                        int AIdEmpresa)
{
    std::vector<TFormaPagamentoReferenciaSimulada> formas;
    for (const TFormaSimulada &forma : Comerciais(AEstado).PorEmpresa[AIdEmpresa].Formas)
        formas.push_back({forma.Id, forma.Descricao, forma.Ativo});
    return formas;
}

// Inactive channels come too. The table id is passed as stored, with 0 for none and without the
// lookup that CanalJSON does, so a caller must be ready for an id that its own table list lacks.
std::vector<TCanalVendaReferenciaSimulado> CanaisVendaSimulados(TEstadoSimulador &AEstado, int AIdEmpresa)
{
    std::vector<TCanalVendaReferenciaSimulado> canais;
    for (const TCanalSimulado &canal : Comerciais(AEstado).PorEmpresa[AIdEmpresa].Canais)
        canais.push_back(
            {canal.Id, canal.Descricao, canal.IdTabela, canal.ExigeIdExterno, canal.Padrao, canal.Ativo});
    return canais;
}
