/*
 * Answers the routes for payment terms, for each unit's purchase settings and for each company's
 * sale settings out of records held in memory, and gives other code read access to the terms and
 * the sale settings. A handler takes the company from the session, checks a permission, reads the
 * body, compares versions and only then replaces the stored record. All the data sits in one area
 * of the simulator state: the sale settings point to a term by id, which is why deleting a term
 * looks at them first. The demo data is loaded before the routes are registered, and it picks
 * payment methods and operational functions out of the state as it stands then, so those must
 * already be there.
 */
#include "tools/api-simulator/rotas_condicoes_configuracoes.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_cadastros_comerciais.h"
#include "tools/api-simulator/rotas_cadastros_simples.h"
#include "tools/api-simulator/rotas_simulador.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A payment term of one company. Decimals are kept as text with fixed places, and Antecipacoes and
// Faixas are kept as JSON in the very shape the responses use, so CondicaoJSON passes them on
// unchanged. Whatever writes these two arrays has to fill every member that
// PlanoCondicaoPagamentoSimulado reads back.
struct TCondicaoSimulada
{
    int Id = 0;
    std::string Uuid;
    std::string Descricao;
    // Text with 2 decimals, as TextoDecimalEscalado writes it for a scale of 2.
    std::string ValorMinimo = "0.00";
    int DiasTolerancia = 0;
    bool Ativo = true;
    std::int64_t Versao = 1;
    // Ids of payment methods. An empty list is valid, and the demo has terms with one.
    std::vector<int> FormasAceitas;
    TJSON Antecipacoes = TJSON::array();
    TJSON Faixas = TJSON::array();
};

// The sale settings of one company. The initial values matter: the map creates the record on first
// access, so a company nobody configured answers with them and with version 1. In the two id
// fields 0 means that nothing is chosen.
struct TConfiguracaoVendaSimulada
{
    std::string FormaDesconto = "ITEM";
    std::string DescontoMaximo = "10.0000";
    int ValidadeOrcamento = 7;
    std::string AjusteVencimento = "P";
    bool UsaComplemento = false;
    std::string ImpressaoComplemento = "A";
    int IdFuncaoVendedor = 0;
    int IdCondicaoPadrao = 0;
    bool TrocarTabela = true;
    bool TrocarCondicao = true;
    bool EtapaRetirada = false;
    std::string FaltaEstoque = "V";
    std::string ReservadoBalcao = "R";
    std::string Distribuicao = "A";
    std::string Frete = "C";
    std::int64_t Versao = 1;
};

// The purchase settings of one unit, also created on first access with the values below.
struct TCompraSimulada
{
    std::string ModoEntrada = "D";
    std::int64_t Versao = 1;
};

// Everything this code stores. The maps are read with operator[], so even a query for an unknown
// company adds an entry with the initial values instead of failing.
struct TCondicoesConfiguracoesSimuladas
{
    // One counter for all companies, only ever increased: an id is unique across companies and is
    // not given out again after its term is deleted.
    int UltimoIdCondicao = 0;
    std::map<int, std::vector<TCondicaoSimulada>> Condicoes; // by company
    std::map<int, TConfiguracaoVendaSimulada> Vendas;        // by company
    std::map<std::pair<int, int>, TCompraSimulada> Compras;  // by company and unit
};

// Gives a reference to the single instance kept in the state, so changes made through it are seen
// by the next request.
TCondicoesConfiguracoesSimuladas &DadosCondicoes(TEstadoSimulador &AEstado)
{
    return AEstado.Area<TCondicoesConfiguracoesSimuladas>();
}

// The key under which CadastrosSimplesSimulados finds the operational functions, used for the
// settings and for the demo.
const char *const GRotaFuncoes = "/funcoes-operacionais";

// Refuses a member that is absent or not an array with 400, but lets an empty array through, so
// callers that need entries must check that themselves. The result refers into AObjeto, which has
// to outlive the loop over it.
const TJSON &ListaObrigatoria(const TJSON &AObjeto, const char *ANome)
{
    const auto membro = AObjeto.find(ANome);
    if (membro == AObjeto.end() || !membro->is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O membro \"") + ANome + "\" é obrigatório.");
    return *membro;
}

TJSON CondicaoJSON(const TCondicaoSimulada &ACondicao)
{
    return TJSON{{"id_condicao_pagamento", ACondicao.Id},
                 {"uuid_condicao_pagamento", ACondicao.Uuid},
                 {"descricao_condicao_pagamento", ACondicao.Descricao},
                 {"valor_minimo_venda", ACondicao.ValorMinimo},
                 {"dias_tolerancia", ACondicao.DiasTolerancia},
                 {"ativo", ACondicao.Ativo},
                 {"versao", ACondicao.Versao},
                 {"formas_aceitas", ACondicao.FormasAceitas},
                 {"antecipacoes", ACondicao.Antecipacoes},
                 {"faixas", ACondicao.Faixas}};
}

// Checks the whole body before anything of the term changes.
void GravarCondicao(TEstadoSimulador &AEstado, int AIdEmpresa, std::vector<TCondicaoSimulada> &ACondicoes,
                    TCondicaoSimulada &ACondicao, const TJSON &ACorpo)
{
    const std::string descricao =
        TextoObrigatorio(ACorpo, "descricao_condicao_pagamento", "Informe a descrição.");
    // Compares normalised keys within the company, inactive terms included. The term's own id is
    // skipped so that it can be saved with its description unchanged; a new term still has id 0,
    // which no stored term has, so it is compared with all of them.
    for (const TCondicaoSimulada &outra : ACondicoes)
        if (outra.Id != ACondicao.Id &&
            ChaveDescricaoSimulador(outra.Descricao) == ChaveDescricaoSimulador(descricao))
            throw ERespostaErro(409, "DESCRICAO_DUPLICADA",
                                "Já existe uma condição de pagamento com a descrição \"" + outra.Descricao +
                                    "\".");
    // Decimals are read as scaled integers, here with 2 places: 300.00 becomes 30000. No value
    // means that the member could not be read as such a decimal.
    const std::optional<std::int64_t> minimo = LerDecimalEscalado(ACorpo, "valor_minimo_venda", 2);
    if (!minimo)
        throw Invalido("VALOR_MINIMO_INVALIDO", "Informe um valor mínimo válido, a partir de zero.");
    const int tolerancia = LerInteiro(ACorpo, "dias_tolerancia");
    if (tolerancia < 0)
        throw Invalido("TOLERANCIA_INVALIDA", "Informe os dias de tolerância, a partir de zero.");

    std::vector<int> formas;
    const std::vector<TFormaPagamentoReferenciaSimulada> existentes =
        FormasPagamentoSimuladas(AEstado, AIdEmpresa);
    for (const TJSON &id : ListaObrigatoria(ACorpo, "formas_aceitas")) {
        // The type test comes first because the lambda calls get<int>(). Ativo is not looked at: a
        // term may go on accepting a method that has since become inactive.
        if (!id.is_number_integer() || std::none_of(existentes.begin(), existentes.end(),
                                                    [&id](const TFormaPagamentoReferenciaSimulada &AForma) {
                                                        return AForma.Id == id.get<int>();
                                                    }))
            throw Invalido("FORMA_PAGAMENTO_INVALIDA", "Uma das formas de pagamento aceitas não existe.");
        formas.push_back(id.get<int>());
    }

    TJSON antecipacoes = TJSON::array();
    // Numbered by position in the array; a sequence sent by the client is not read.
    int sequencia = 0;
    for (const TJSON &item : ListaObrigatoria(ACorpo, "antecipacoes")) {
        if (!item.is_object())
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Desconto por antecipação inválido.");
        const int dias = LerInteiro(item, "dias_antecipacao");
        const std::optional<std::int64_t> percentual = LerDecimalEscalado(item, "percentual_desconto", 4);
        // With 4 places 100% is 1000000, so both ends are excluded: 0.0001 (1) up to 99.9999
        // (999999) pass, 0 and 100 do not. The test for a missing value must stay ahead of the
        // dereferences.
        if (dias <= 0 || !percentual || *percentual <= 0 || *percentual >= 1000000)
            throw Invalido("ANTECIPACAO_INVALIDA",
                           "Cada desconto por antecipação precisa de dias e de um percentual entre 0 e 100.");
        // The percentage is written back from the scaled integer, so the stored text has one
        // uniform form: 20000 gives "2.0000".
        antecipacoes.push_back(TJSON{{"sequencia", ++sequencia},
                                     {"dias_antecipacao", dias},
                                     {"percentual_desconto", TextoDecimalEscalado(*percentual, 4)}});
    }

    TJSON faixas = TJSON::array();
    // The limit days already used in this body, for refusing repeats and for finding the final
    // range further down.
    std::set<int> dias;
    for (const TJSON &faixa : ListaObrigatoria(ACorpo, "faixas")) {
        if (!faixa.is_object())
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Faixa inválida.");
        const int dia = LerInteiro(faixa, "dia_limite");
        // insert() runs only for a day from 1 to 31, and its second is false when the day is
        // already in the set. Limits 15, 31, 15 therefore fail at the third range.
        if (dia < 1 || dia > 31 || !dias.insert(dia).second)
            throw Invalido("FAIXA_INVALIDA", "Cada faixa precisa de um dia limite próprio entre 1 e 31.");
        TJSON parcelas = TJSON::array();
        // Added up in integers of 4 decimals, so the comparison with 100% below is exact and has
        // no rounding.
        std::int64_t soma = 0;
        int numero = 0;
        for (const TJSON &parcela : ListaObrigatoria(faixa, "parcelas")) {
            if (!parcela.is_object())
                throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Parcela inválida.");
            const int vencimento = LerInteiro(parcela, "dias_vencimento");
            const std::optional<std::int64_t> percentual =
                LerDecimalEscalado(parcela, "percentual_parcela", 4);
            const auto fixo = parcela.find("dia_fixo_vencimento");
            // A fixed day that is absent and one that is null mean the same, and both are stored
            // as null.
            const bool semFixo = fixo == parcela.end() || fixo->is_null();
            // The order of the tests carries the later ones: the percentage is dereferenced only
            // when present, and the fixed day is converted only when it is an integer. Zero days
            // until the due date are allowed.
            if (vencimento < 0 || !percentual || *percentual <= 0 ||
                (!semFixo && (!fixo->is_number_integer() || fixo->get<int>() < 1 || fixo->get<int>() > 31)))
                throw Invalido("PARCELA_INVALIDA",
                               "Uma parcela tem vencimento, percentual ou dia fixo inválido.");
            soma += *percentual;
            parcelas.push_back(
                TJSON{{"numero_parcela", ++numero},
                      {"dias_vencimento", vencimento},
                      {"percentual_parcela", TextoDecimalEscalado(*percentual, 4)},
                      {"dia_fixo_vencimento", semFixo ? TJSON(nullptr) : TJSON(fixo->get<int>())}});
        }
        // Exactly 100%, with no tolerance: 33.3334 + 33.3333 + 33.3333 gives 333334 + 333333 +
        // 333333 = 1000000 and passes, while three times 33.3333 gives 999999 and fails. A range
        // without instalments has the sum 0, so it is refused here too.
        if (soma != 1000000)
            throw Invalido("PERCENTUAL_INVALIDO", "Cada faixa precisa de parcelas somando exatamente 100%.");
        faixas.push_back(TJSON{{"dia_limite", dia}, {"parcelas", parcelas}});
    }
    // The last range must reach the end of the longest month. This also refuses an empty list of
    // ranges.
    if (!dias.count(31))
        throw Invalido("FAIXA_FINAL_AUSENTE", "A faixa que vai até o dia 31 é obrigatória.");
    // The client may send the ranges in any order; they are stored by ascending limit day. The
    // days are distinct, so the order is unambiguous.
    std::sort(faixas.begin(), faixas.end(), [](const TJSON &A, const TJSON &B) {
        return A["dia_limite"].get<int>() < B["dia_limite"].get<int>();
    });

    ACondicao.Descricao = descricao;
    ACondicao.ValorMinimo = TextoDecimalEscalado(*minimo, 2);
    ACondicao.DiasTolerancia = tolerancia;
    ACondicao.Ativo = LerLogico(ACorpo, "ativo");
    ACondicao.FormasAceitas = std::move(formas);
    ACondicao.Antecipacoes = std::move(antecipacoes);
    ACondicao.Faixas = std::move(faixas);
}

// The common entry of the term routes: session first, then the permission for AAcao, then the list
// of the session's company. The list comes as a pointer so that callers change the stored one; it
// stays valid when other companies are added, since std::map does not move its elements.
std::pair<int, std::vector<TCondicaoSimulada> *>
CondicoesPermitidas(TEstadoSimulador &AEstado, const httplib::Request &APedido, const char *AAcao)
{
    const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
    ExigirPermissao(AEstado, sessao, std::string("CONDICAO_PAGAMENTO.") + AAcao);
    return {sessao.IdEmpresa, &DadosCondicoes(AEstado).Condicoes[sessao.IdEmpresa]};
}

// Registers the five term routes. Each works only on the list of the session's company, so the id
// of another company's term is answered as not found.
void RegistrarCondicoes(TRotasSimulador &ARotas)
{
    ARotas.Get("/condicoes-pagamento",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const std::vector<TCondicaoSimulada> &condicoes =
                       *CondicoesPermitidas(AEstado, APedido, "CONSULTAR").second;
                   const bool somenteAtivas = LerFiltroAtivos(APedido, "somente_ativas");
                   // The search text is normalised once here rather than for every term. Matches
                   // come out in the order in which the terms were created.
                   const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
                   TJSON dados = TJSON::array();
                   for (const TCondicaoSimulada &condicao : condicoes)
                       if ((!somenteAtivas || condicao.Ativo) && Contem(condicao.Descricao, pesquisa))
                           dados.push_back(CondicaoJSON(condicao));
                   ResponderJSON(AResposta, TJSON{{"dados", dados}});
               });
    // Finds the term whose id is the first group of the path. The handlers capture this lambda by
    // value because they are kept and called after RegistrarCondicoes has returned.
    const auto doCaminho = [](std::vector<TCondicaoSimulada> &ACondicoes,
                              const httplib::Request &APedido) -> TCondicaoSimulada & {
        return RegistroDoCaminho(ACondicoes, APedido,
                                 "Condição de pagamento " + APedido.matches[1].str() + " não encontrada.");
    };
    ARotas.Get("/condicoes-pagamento/(\\d+)", [doCaminho](TEstadoSimulador &AEstado,
                                                          const httplib::Request &APedido,
                                                          httplib::Response &AResposta) {
        ResponderJSON(AResposta, CondicaoJSON(doCaminho(
                                     *CondicoesPermitidas(AEstado, APedido, "CONSULTAR").second, APedido)));
    });
    ARotas.Post("/condicoes-pagamento",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    const auto [empresa, condicoes] = CondicoesPermitidas(AEstado, APedido, "CRIAR");
                    const TJSON corpo = LerCorpoJSON(APedido);
                    // A new term has to be sent with version 0; any other value suggests an
                    // existing record and is a conflict.
                    if (LerInteiro64(corpo, "versao") != 0)
                        throw ERespostaErro(409, "VERSAO_DESATUALIZADA",
                                            "Uma condição de pagamento nova não tem versão.");
                    TCondicaoSimulada condicao;
                    // Fills a local term, and the id is drawn only afterwards: a refused body
                    // neither reaches the list nor uses up a number.
                    GravarCondicao(AEstado, empresa, *condicoes, condicao, corpo);
                    condicao.Id = ++DadosCondicoes(AEstado).UltimoIdCondicao;
                    condicao.Uuid = NovoUUIDSimulador();
                    condicoes->push_back(condicao);
                    ResponderJSON(AResposta, CondicaoJSON(condicao), 201);
                });
    ARotas.Put("/condicoes-pagamento/(\\d+)",
               [doCaminho](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                           httplib::Response &AResposta) {
                   const auto [empresa, condicoes] = CondicoesPermitidas(AEstado, APedido, "ALTERAR");
                   TCondicaoSimulada &condicao = doCaminho(*condicoes, APedido);
                   const TJSON corpo = LerCorpoJSON(APedido);
                   // Before anything is read into the term, the version in the body is held
                   // against the stored one, so a client working from an old reading does not
                   // overwrite a newer change.
                   ConferirVersao(corpo, condicao.Versao);
                   // Works on a copy: when GravarCondicao throws, the stored term keeps its old
                   // content and version. The copy has the same id, which the duplicate check
                   // needs in order to skip the term itself.
                   TCondicaoSimulada nova = condicao;
                   GravarCondicao(AEstado, empresa, *condicoes, nova, corpo);
                   ++nova.Versao;
                   condicao = nova;
                   ResponderJSON(AResposta, CondicaoJSON(condicao));
               });
    ARotas.Delete("/condicoes-pagamento/(\\d+)", [doCaminho](TEstadoSimulador &AEstado,
                                                             const httplib::Request &APedido,
                                                             httplib::Response &AResposta) {
        const auto [empresa, condicoes] = CondicoesPermitidas(AEstado, APedido, "EXCLUIR");
        // The id is copied out because the reference to the term would not survive the removal
        // below.
        const int id = doCaminho(*condicoes, APedido).Id;
        // Only the sale settings of the same company are consulted. Settings without a default
        // hold 0, which matches no term, so they block nothing.
        if (DadosCondicoes(AEstado).Vendas[empresa].IdCondicaoPadrao == id)
            throw ERespostaErro(
                409, "REGISTRO_EM_USO",
                "Esta condição é a padrão da configuração de vendas e não pode ser excluída.");
        std::erase_if(*condicoes, [id](const TCondicaoSimulada &ACondicao) { return ACondicao.Id == id; });
        ResponderSemConteudo(AResposta);
    });
}

// --- Purchase settings

TJSON CompraJSON(const TCompraSimulada &ACompra)
{
    return TJSON{{"modo_entrada", ACompra.ModoEntrada}, {"versao", ACompra.Versao}};
}

// Registers reading and changing the purchase settings, which belong to a unit and not to the
// whole company.
void RegistrarCompras(TRotasSimulador &ARotas)
{
    const auto daUnidade = [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                              const char *AAcao) -> TCompraSimulada & {
        const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
        ExigirPermissao(AEstado, sessao, std::string("CONFIGURACAO_COMPRA.") + AAcao);
        // The key is the pair of company and unit, so each unit has its own mode and its own
        // version. A unit seen for the first time gets "D" and version 1.
        return DadosCondicoes(AEstado).Compras[{sessao.IdEmpresa, sessao.IdUnidade}];
    };
    ARotas.Get("/compras/configuracao",
               [daUnidade](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                           httplib::Response &AResposta) {
                   ResponderJSON(AResposta, CompraJSON(daUnidade(AEstado, APedido, "CONSULTAR")));
               });
    ARotas.Put("/compras/configuracao", [daUnidade](TEstadoSimulador &AEstado,
                                                    const httplib::Request &APedido,
                                                    httplib::Response &AResposta) {
        // A reference to the stored record, with no copy needed: the one field is assigned after
        // the last check, so a refused body changes nothing.
        TCompraSimulada &compra = daUnidade(AEstado, APedido, "ALTERAR");
        const TJSON corpo = LerCorpoJSON(APedido);
        ConferirVersao(corpo, compra.Versao);
        const std::string modo = LerTexto(corpo, "modo_entrada");
        if (modo != "D" && modo != "C" && modo != "G")
            throw Invalido("MODO_ENTRADA_INVALIDO", "Informe como esta unidade recebe a mercadoria.");
        compra.ModoEntrada = modo;
        ++compra.Versao;
        ResponderJSON(AResposta, CompraJSON(compra));
    });
}

// --- Sale settings

TJSON ConfiguracaoVendaJSON(TEstadoSimulador &AEstado, int AIdEmpresa,
                            const TConfiguracaoVendaSimulada &AVenda)
{
    // The two descriptions are looked up for each response and not stored with the settings, so a
    // renamed function or term shows its new name at once. They stay null when the id is 0 or no
    // longer found. Ativo is not tested, so an inactive default still shows its description.
    TJSON funcao = nullptr;
    for (const TCadastroSimplesReferenciaSimulada &registro :
         CadastrosSimplesSimulados(AEstado, GRotaFuncoes, AIdEmpresa))
        if (registro.Id == AVenda.IdFuncaoVendedor)
            funcao = registro.Descricao;
    TJSON condicao = nullptr;
    for (const TCondicaoSimulada &registro : DadosCondicoes(AEstado).Condicoes[AIdEmpresa])
        if (registro.Id == AVenda.IdCondicaoPadrao)
            condicao = registro.Descricao;
    return TJSON{{"forma_aplicacao_desconto", AVenda.FormaDesconto},
                 {"desconto_maximo_padrao", AVenda.DescontoMaximo},
                 {"dias_validade_orcamento", AVenda.ValidadeOrcamento},
                 {"ajuste_vencimento_fim_semana", AVenda.AjusteVencimento},
                 {"usa_complemento_item", AVenda.UsaComplemento},
                 {"impressao_complemento_item", AVenda.ImpressaoComplemento},
                 {"id_funcao_operacional_vendedor", IdOuNulo(AVenda.IdFuncaoVendedor)},
                 {"descricao_funcao_operacional_vendedor", funcao},
                 {"id_condicao_pagamento_padrao", IdOuNulo(AVenda.IdCondicaoPadrao)},
                 {"descricao_condicao_pagamento_padrao", condicao},
                 {"permite_trocar_tabela_preco", AVenda.TrocarTabela},
                 {"permite_trocar_condicao", AVenda.TrocarCondicao},
                 {"usa_etapa_retirada", AVenda.EtapaRetirada},
                 {"acao_falta_estoque_pedido", AVenda.FaltaEstoque},
                 {"acao_reservado_balcao", AVenda.ReservadoBalcao},
                 {"distribuicao_mercadoria_chegada", AVenda.Distribuicao},
                 {"frete_padrao_pedido", AVenda.Frete},
                 {"versao", AVenda.Versao}};
}

// An id or null; a new reference must be an active record of the company, the one already held may stay.
int LerReferencia(const TJSON &ACorpo, const char *ANome, int AAtual,
                  const std::vector<std::pair<int, bool>> &ARegistros, const char *AMensagem)
{
    // An absent member is an error, while null is the way to say "none" and gives 0.
    const auto membro = ACorpo.find(ANome);
    if (membro == ACorpo.end())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O membro \"") + ANome + "\" é obrigatório.");
    if (membro->is_null())
        return 0;
    if (!membro->is_number_integer())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O membro \"") + ANome + "\" é inválido.");
    const int id = membro->get<int>();
    // The value already held passes without a look at the records: with 5 stored and meanwhile
    // inactive, 5 is accepted again, but changing to another inactive id is refused. The test for
    // above 0 keeps a sent 0 from passing as "unchanged" when nothing is stored; it goes on to the
    // search like any other id.
    if (id == AAtual && id > 0)
        return id;
    for (const auto &[registro, ativo] : ARegistros)
        if (registro == id && ativo)
            return id;
    throw Invalido("REFERENCIA_INVALIDA", AMensagem);
}

// Registers reading and changing the sale settings. The change replaces the whole record, so the
// body must bring every field and not just the changed ones.
void RegistrarVendas(TRotasSimulador &ARotas)
{
    ARotas.Get("/configuracoes/venda", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                          httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
        ExigirPermissao(AEstado, sessao, "CONFIGURACAO_VENDA.CONSULTAR");
        ResponderJSON(AResposta, ConfiguracaoVendaJSON(AEstado, sessao.IdEmpresa,
                                                       DadosCondicoes(AEstado).Vendas[sessao.IdEmpresa]));
    });
    ARotas.Put("/configuracoes/venda", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                          httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
        ExigirPermissao(AEstado, sessao, "CONFIGURACAO_VENDA.ALTERAR");
        TConfiguracaoVendaSimulada &venda = DadosCondicoes(AEstado).Vendas[sessao.IdEmpresa];
        const TJSON corpo = LerCorpoJSON(APedido);
        ConferirVersao(corpo, venda.Versao);
        // All fields are read into a copy and checked one after the other. A throw at any of them
        // leaves the stored settings as they were, even when earlier fields were valid.
        TConfiguracaoVendaSimulada nova = venda;
        nova.FormaDesconto = LerTexto(corpo, "forma_aplicacao_desconto");
        if (nova.FormaDesconto != "ITEM" && nova.FormaDesconto != "TOTAL_VENDA")
            throw Invalido("FORMA_DESCONTO_INVALIDA", "Informe como o desconto será aplicado na venda.");
        const std::optional<std::int64_t> desconto = LerDecimalEscalado(corpo, "desconto_maximo_padrao", 4);
        // Unlike the early payment discount of a term, exactly 100% (1000000) is accepted here.
        if (!desconto || *desconto > 1000000)
            throw Invalido("DESCONTO_INVALIDO", "Informe um desconto máximo padrão entre 0% e 100%.");
        nova.DescontoMaximo = TextoDecimalEscalado(*desconto, 4);
        nova.ValidadeOrcamento = LerInteiro(corpo, "dias_validade_orcamento");
        if (nova.ValidadeOrcamento < 0)
            throw Invalido("VALIDADE_INVALIDA",
                           "Informe os dias de validade do orçamento, a partir de zero.");
        // Reads a text member and returns it only when it is one of the codes given for that
        // field. The error names the member, as the same check serves several fields.
        const auto codigo = [&corpo](const char *ANome, const std::vector<std::string> &ACodigos) {
            const std::string valor = LerTexto(corpo, ANome);
            if (std::find(ACodigos.begin(), ACodigos.end(), valor) == ACodigos.end())
                throw Invalido("CODIGO_INVALIDO", std::string("O código de \"") + ANome + "\" é inválido.");
            return valor;
        };
        nova.AjusteVencimento = codigo("ajuste_vencimento_fim_semana", {"N", "A", "P"});
        nova.UsaComplemento = LerLogico(corpo, "usa_complemento_item");
        nova.ImpressaoComplemento = codigo("impressao_complemento_item", {"A", "C"});
        // Functions and terms have different types, so both are reduced to pairs of id and active
        // flag for LerReferencia.
        std::vector<std::pair<int, bool>> funcoes;
        for (const TCadastroSimplesReferenciaSimulada &registro :
             CadastrosSimplesSimulados(AEstado, GRotaFuncoes, sessao.IdEmpresa))
            funcoes.emplace_back(registro.Id, registro.Ativo);
        nova.IdFuncaoVendedor =
            LerReferencia(corpo, "id_funcao_operacional_vendedor", venda.IdFuncaoVendedor, funcoes,
                          "Escolha uma função operacional ativa para o vendedor.");
        std::vector<std::pair<int, bool>> condicoes;
        for (const TCondicaoSimulada &registro : DadosCondicoes(AEstado).Condicoes[sessao.IdEmpresa])
            condicoes.emplace_back(registro.Id, registro.Ativo);
        // The stored default goes in as the current value, which lets a client save other fields
        // while the default term is inactive.
        nova.IdCondicaoPadrao =
            LerReferencia(corpo, "id_condicao_pagamento_padrao", venda.IdCondicaoPadrao, condicoes,
                          "Escolha uma condição de pagamento ativa como padrão.");
        nova.TrocarTabela = LerLogico(corpo, "permite_trocar_tabela_preco");
        nova.TrocarCondicao = LerLogico(corpo, "permite_trocar_condicao");
        nova.EtapaRetirada = LerLogico(corpo, "usa_etapa_retirada");
        nova.FaltaEstoque = codigo("acao_falta_estoque_pedido", {"R", "D", "V"});
        nova.ReservadoBalcao = codigo("acao_reservado_balcao", {"R", "A", "L"});
        nova.Distribuicao = codigo("distribuicao_mercadoria_chegada", {"A", "M"});
        nova.Frete = codigo("frete_padrao_pedido", {"E", "C", "S"});
        // Raised once per accepted change, after the last check; the response carries the new
        // number, which the next change must send.
        ++nova.Versao;
        venda = nova;
        ResponderJSON(AResposta, ConfiguracaoVendaJSON(AEstado, sessao.IdEmpresa, venda));
    });
}

// --- Demo data

TJSON Parcela(int ANumero, int ADias, const char *APercentual, int ADiaFixo = 0)
{
    return TJSON{{"numero_parcela", ANumero},
                 {"dias_vencimento", ADias},
                 {"percentual_parcela", APercentual},
                 {"dia_fixo_vencimento", ADiaFixo > 0 ? TJSON(ADiaFixo) : TJSON(nullptr)}};
}

// Gives every company the same five terms and its sale settings. Nothing is cleared first, so a
// second run on the same state would add the terms again.
void CarregarDemonstracaoCondicoes(TEstadoSimulador &AEstado)
{
    TCondicoesConfiguracoesSimuladas &dados = DadosCondicoes(AEstado);
    for (const TEmpresaSimulada &empresa : AEstado.Empresas) {
        std::vector<TCondicaoSimulada> &condicoes = dados.Condicoes[empresa.Id];
        // Adds a term to the current company and returns its id. It captures the loop's variables
        // by reference and must not be kept beyond the iteration.
        const auto condicao = [&](const char *ADescricao, const char *AMinimo, bool AAtivo, TJSON AFaixas,
                                  TJSON AAntecipacoes, std::vector<int> AFormas) {
            TCondicaoSimulada nova;
            nova.Id = ++dados.UltimoIdCondicao;
            nova.Uuid = NovoUUIDSimulador();
            nova.Descricao = ADescricao;
            nova.ValorMinimo = AMinimo;
            nova.Ativo = AAtivo;
            nova.Faixas = std::move(AFaixas);
            nova.Antecipacoes = std::move(AAntecipacoes);
            nova.FormasAceitas = std::move(AFormas);
            condicoes.push_back(nova);
            return nova.Id;
        };
        // Both stay 0 when the company has no such method, and the terms below then accept an
        // empty list instead of a wrong id.
        int cheque = 0;
        int pix = 0;
        for (const TFormaPagamentoReferenciaSimulada &forma : FormasPagamentoSimuladas(AEstado, empresa.Id)) {
            // Takes the first inactive method whatever its description is, whereas the other one
            // is found by its exact description.
            if (!forma.Ativo && cheque == 0)
                cheque = forma.Id;
            if (forma.Descricao == "PIX")
                pix = forma.Id;
        }
        condicao("À vista", "0.00", true,
                 TJSON::array(
                     {TJSON{{"dia_limite", 31}, {"parcelas", TJSON::array({Parcela(1, 0, "100.0000")})}}}),
                 TJSON::array(), {});
        // The first instalment carries the remainder of the division by three, so that the sum is
        // exactly 100.0000.
        condicao("30/60/90", "300.00", true,
                 TJSON::array(
                     {TJSON{{"dia_limite", 31},
                            {"parcelas", TJSON::array({Parcela(1, 30, "33.3334"), Parcela(2, 60, "33.3333"),
                                                       Parcela(3, 90, "33.3333")})}}}),
                 TJSON::array(
                     {TJSON{{"sequencia", 1}, {"dias_antecipacao", 10}, {"percentual_desconto", "2.0000"}}}),
                 pix > 0 ? std::vector<int>{pix} : std::vector<int>{});
        // The term with two ranges and fixed due days: limit 15 has 15 days and fixed day 30,
        // limit 31 has 30 days and fixed day 15. They are written in ascending order, as
        // GravarCondicao would store them.
        condicao(
            "Quinzena", "0.00", true,
            TJSON::array(
                {TJSON{{"dia_limite", 15}, {"parcelas", TJSON::array({Parcela(1, 15, "100.0000", 30)})}},
                 TJSON{{"dia_limite", 31}, {"parcelas", TJSON::array({Parcela(1, 30, "100.0000", 15)})}}}),
            TJSON::array(), {});
        // Accepts only a method that became inactive: the page keeps it, marked " (inativa)".
        condicao("Cheque pré-datado", "100.00", true,
                 TJSON::array(
                     {TJSON{{"dia_limite", 31}, {"parcelas", TJSON::array({Parcela(1, 30, "100.0000")})}}}),
                 TJSON::array(), cheque > 0 ? std::vector<int>{cheque} : std::vector<int>{});
        // Inactive, yet the sale settings' default: the settings page keeps it, marked " (inativa)".
        const int antiga =
            condicao("Antiga 28 dias", "0.00", false,
                     TJSON::array({TJSON{{"dia_limite", 31},
                                         {"parcelas", TJSON::array({Parcela(1, 28, "100.0000")})}}}),
                     TJSON::array(), {});

        // This access creates the company's settings, so they exist from the start for
        // DefinirFormaDescontoVendasSimulada, which only visits existing entries.
        TConfiguracaoVendaSimulada &venda = dados.Vendas[empresa.Id];
        venda.IdCondicaoPadrao = antiga;
        for (const TCadastroSimplesReferenciaSimulada &funcao :
             CadastrosSimplesSimulados(AEstado, GRotaFuncoes, empresa.Id))
            if (funcao.Descricao == "Vendedor")
                venda.IdFuncaoVendedor = funcao.Id;
    }
}

} // namespace

// Call it once per state, after the payment methods and the operational functions have been
// loaded.
void RegistrarRotasCondicoesConfiguracoes(TRotasSimulador &ARotas)
{
    CarregarDemonstracaoCondicoes(ARotas.Estado());
    RegistrarCondicoes(ARotas);
    RegistrarCompras(ARotas);
    RegistrarVendas(ARotas);
}

// Finds inactive terms too, so a document that refers to one can still show its description. No
// value when the company has no term with this id.
std::optional<std::string> DescricaoCondicaoPagamentoSimulada(TEstadoSimulador &AEstado, int AIdEmpresa,
                                                              int AId)
{
    for (const TCondicaoSimulada &condicao : DadosCondicoes(AEstado).Condicoes[AIdEmpresa])
        if (condicao.Id == AId)
            return condicao.Descricao;
    return std::nullopt;
}

// Returns copies of all the company's terms, inactive ones included with their flag; leaving them
// out is up to the caller.
std::vector<TCondicaoPagamentoReferenciaSimulada> CondicoesPagamentoSimuladas(TEstadoSimulador &AEstado,
                                                                              int AIdEmpresa)
{
    std::vector<TCondicaoPagamentoReferenciaSimulada> condicoes;
    for (const TCondicaoSimulada &condicao : DadosCondicoes(AEstado).Condicoes[AIdEmpresa])
        condicoes.push_back({condicao.Id, condicao.Descricao, condicao.Ativo});
    return condicoes;
}

// A reduced copy of the settings, with the form of discount turned into a flag that is true for
// "TOTAL_VENDA". The values are positional, so their order must follow the members of the returned
// type.
TConfiguracaoVendaReferenciaSimulada ConfiguracaoVendaSimulada(TEstadoSimulador &AEstado, int AIdEmpresa)
{
    const TConfiguracaoVendaSimulada &venda = DadosCondicoes(AEstado).Vendas[AIdEmpresa];
    return {venda.FormaDesconto == "TOTAL_VENDA",
            venda.DescontoMaximo,
            venda.ValidadeOrcamento,
            venda.UsaComplemento,
            venda.IdCondicaoPadrao,
            venda.TrocarTabela,
            venda.TrocarCondicao};
}

// Switches every company that has settings at once. Versao is not raised, so a change sent with a
// version read before the switch is still accepted.
void DefinirFormaDescontoVendasSimulada(TEstadoSimulador &AEstado, bool ANoTotal)
{
    for (auto &[idEmpresa, venda] : DadosCondicoes(AEstado).Vendas)
        venda.FormaDesconto = ANoTotal ? "TOTAL_VENDA" : "ITEM";
}

// Turns the stored JSON of a term into typed ranges and instalments, whether the term is active or
// not. No value when the company does not have it.
std::optional<TPlanoCondicaoPagamentoSimulado> PlanoCondicaoPagamentoSimulado(TEstadoSimulador &AEstado,
                                                                              int AIdEmpresa, int AId)
{
    for (const TCondicaoSimulada &condicao : DadosCondicoes(AEstado).Condicoes[AIdEmpresa]) {
        if (condicao.Id != AId)
            continue;
        TPlanoCondicaoPagamentoSimulado plano{condicao.Id, condicao.Descricao, condicao.DiasTolerancia, {}};
        for (const TJSON &faixa : condicao.Faixas) {
            TFaixaCondicaoPagamentoSimulada nova{faixa["dia_limite"].get<int>(), {}};
            // Percentages become integers of 4 decimals ("33.3334" gives 333334) and a null fixed
            // day becomes 0. The result of LerDecimalEscalado is dereferenced untested, which
            // relies on the stored text coming from TextoDecimalEscalado or from the demo's
            // literals.
            for (const TJSON &parcela : faixa["parcelas"])
                nova.Parcelas.push_back(
                    {parcela["numero_parcela"].get<int>(), parcela["dias_vencimento"].get<int>(),
                     *LerDecimalEscalado(parcela, "percentual_parcela", 4),
                     parcela["dia_fixo_vencimento"].is_null() ? 0
                                                              : parcela["dia_fixo_vencimento"].get<int>()});
            plano.Faixas.push_back(std::move(nova));
        }
        // Callers get the ranges by ascending limit day whatever order the stored array has.
        std::sort(plano.Faixas.begin(), plano.Faixas.end(),
                  [](const TFaixaCondicaoPagamentoSimulada &A, const TFaixaCondicaoPagamentoSimulada &B) {
                      return A.DiaLimite < B.DiaLimite;
                  });
        return plano;
    }
    return std::nullopt;
}

// False for a company without settings of its own, as that is the initial value of the record
// created here.
bool UsaEtapaRetiradaVendaSimulada(TEstadoSimulador &AEstado, int AIdEmpresa)
{
    return DadosCondicoes(AEstado).Vendas[AIdEmpresa].EtapaRetirada;
}
