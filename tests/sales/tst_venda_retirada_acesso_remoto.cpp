/*
 * Checks the client of the sale pick-up API, and the search source built on it, against a fake
 * HTTP server that records what it receives. JSON constants describe one sale, one pick-up and one
 * list row, and the failure and tolerance cases are made by replacing a piece of those texts.
 * Tables of cases feed the data-driven tests, whose rows carry an index into the table. A test
 * routes an answer, calls the client, then compares the recorded request, the object read or the
 * text of the exception. One logged-in session serves the whole run, while routes and the request
 * mark are renewed before each test. The last test needs no server: it checks the arithmetic of
 * what is left to pick up.
 */
#include "framework/base/excecoes.h"
#include "framework/domain/numero_decimal.h"
#include "framework/http/http.h"
#include "sales/regras_venda.h"
#include "sales/venda_retirada_acesso_remoto.h"
#include "sales/venda_retirada_venda_fonte_pesquisa.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/falha_api_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_venda_retirada_acesso_remoto {

namespace {

// A box of 12 screws sold 10 times: 36 units delivered, 24 separated, so 5 boxes are left to separate.
const QByteArray CItemVendaJSON =
    "{\"id_venda_item\":5000000003,\"sequencia\":1,\"descricao_produto\":\"Parafuso\","
    "\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,"
    "\"fator_conversao\":\"12.000000\",\"quantidade_vendida_apresentacao\":\"10.000000\","
    "\"quantidade_vendida_base\":\"120.000000\",\"quantidade_entregue_base\":\"36.000000\","
    "\"quantidade_separada_base\":\"24.000000\",\"sigla_unidade_base\":\"UN\"}";

// A finished sale above 2^31 in its id and number.
const QByteArray CVendaJSON =
    "{\"id_venda\":3000000007,\"numero_venda\":4000000002,\"situacao_venda\":\"F\",\"usa_etapa_retirada\":"
    "true,"
    "\"nome_cliente\":\"José\",\"finalizado_em_utc\":\"2026-12-10T11:30:00Z\",\"total_venda\":\"1140.00\","
    "\"quantidade_itens_a_entregar\":1,\"itens\":[" +
    CItemVendaJSON + "],\"impedimento\":\"\"}";

// The line of the pick-up takes 2 boxes of 12, which is 24 base units, the same 24 the sale's line
// reports as separated.
const QByteArray CItemRetiradaJSON =
    "{\"id_venda_item\":5000000003,\"sequencia\":1,\"descricao_produto\":\"Parafuso\","
    "\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,"
    "\"quantidade_apresentacao\":\"2.000000\",\"quantidade_base\":\"24.000000\"}";

// A pending pick-up with the whole sale nested in it. Both the sale and the pick-up have an
// "itens" array whose first members are identical, so a case that replaces one of them must quote
// on to the first member that differs: "fator_conversao" in the sale, "quantidade_apresentacao" in
// the pick-up.
const QByteArray CRetiradaJSON =
    "{\"id_venda_retirada\":3000000001,\"uuid_venda_retirada\":\"9f1e-02\",\"numero_retirada\":4000000005,"
    "\"situacao\":\"P\",\"venda\":" +
    CVendaJSON + ",\"observacao\":\"Volta amanhã\",\"itens\":[" + CItemRetiradaJSON +
    "],\"id_usuario_criacao\":1,\"nome_usuario_criacao\":\"maria\",\"id_usuario_finalizacao\":null,"
    "\"nome_usuario_finalizacao\":\"\",\"criado_em_utc\":\"2026-12-11T09:15:00Z\",\"alterado_em_utc\":"
    "\"2026-12-11T09:20:00.500Z\",\"finalizado_em_utc\":null,\"versao\":4}";

// A list row is flat: the sale appears as an id and a number beside the pick-up's own, and lines
// are a count instead of an array. It is a finished pick-up at version 5, so its values cannot be
// confused with the pending one at version 4.
const QByteArray CListagemJSON =
    "{\"id_venda_retirada\":3000000001,\"numero_retirada\":4000000005,\"situacao\":\"F\",\"id_venda\":"
    "3000000007,\"numero_venda\":4000000002,\"nome_cliente\":\"José\",\"quantidade_itens\":1,"
    "\"nome_usuario_criacao\":\"maria\",\"criado_em_utc\":\"2026-12-11T09:15:00Z\",\"finalizado_em_utc\":"
    "\"2026-12-12T10:00:00Z\",\"versao\":5}";

// AProxima is pasted as a raw JSON literal, so it must be "true" or "false" without quotes. An
// empty ALinhas gives "dados":[], a valid page with no rows.
QByteArray PaginaJSON(const QList<QByteArray> &ALinhas, const QByteArray &AProxima = "true")
{
    return "{\"tem_proxima_pagina\":" + AProxima + ",\"dados\":[" + ALinhas.join(',') + "]}";
}

// A page of sales has one member more than a page of pick-ups, the company flag. The default for
// the next page is "false" here and "true" in PaginaJSON, so a test that checks it should look at
// which builder it uses.
QByteArray PaginaVendasJSON(const QList<QByteArray> &AVendas, const QByteArray &AEmpresaUsa = "true",
                            const QByteArray &AProxima = "false")
{
    return "{\"tem_proxima_pagina\":" + AProxima + ",\"empresa_usa_etapa_retirada\":" + AEmpresaUsa +
           ",\"dados\":[" + AVendas.join(',') + "]}";
}

// Another sale of the search, as the server lists it.
QByteArray Venda(const QByteArray &AId, const QByteArray &ANumero, const QByteArray &ACliente)
{
    // The arguments are joined in as they are, without escaping: id and number must be digits, and
    // the customer may not hold a quote or a backslash. Lines, dates and the situation are left
    // out, and the searches that use this sale still read it.
    return "{\"id_venda\":" + AId + ",\"numero_venda\":" + ANumero + ",\"nome_cliente\":\"" + ACliente +
           "\",\"total_venda\":\"10.00\",\"quantidade_itens_a_entregar\":3}";
}

// Quantities are written as text with a decimal point, so a value such as 0.000001 does not pass
// through a floating-point literal in the test.
TNumeroDecimal D(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(ATexto);
}

using TChamada = std::function<void(const TVendaRetiradaAcessoRemoto &)>;

// One call of the client: what goes on the wire, and the answer that makes it succeed.
struct TCasoRequisicao
{
    // Becomes the name of the data row, and so identifies the case in the test's output.
    const char *Nome;
    // Makes the call and drops its result; these cases are about the request and the accepted
    // status, not the object read.
    TChamada Chamar;
    QByteArray Metodo;
    // Path and query exactly as sent, percent-encoding and parameter order included.
    QByteArray Alvo;
    // Empty for the calls that send no body, which is then compared as an empty byte array.
    QByteArray Corpo;
    // The one status the call accepts; statusRecusados() answers with a different success to prove
    // it.
    int Status;
    QByteArray Resposta;
};

// The list is static and built on the first call, so the reference stays valid and an index taken
// in a data function names the same case in the test. Two tests share it: a case added here is
// checked for its request and for its refused status.
const QList<TCasoRequisicao> &CasosRequisicao()
{
    // Needed just while the static list is built; later calls make these strings again but the
    // cases keep their own copies.
    const QByteArray raiz = "/v1/vendas-retiradas";
    const QByteArray lista = PaginaJSON({CListagemJSON});
    static const QList<TCasoRequisicao> casos = {
        {"lista sem filtros",
         [](const auto &api) { api.Listar({}, 1, 20); },
         "GET",
         raiz + "?pagina=1&tamanho_pagina=20&situacao=&pesquisa=",
         {},
         200,
         lista},
        // Only the situation: no date parameter at all.
        {"lista só das finalizadas",
         [](const auto &api) {
             // The filter's members go in the order search text, situation, first date, last date.
             // An empty text still sends its parameter with nothing after the equals sign, while a
             // null date leaves its parameter out.
             api.Listar({{}, u"F"_s, {}, {}}, 2, 50);
         },
         "GET",
         raiz + "?pagina=2&tamanho_pagina=50&situacao=F&pesquisa=",
         {},
         200,
         lista},
        {"lista com todos os filtros, \"&\" codificado",
         [](const auto &api) {
             // The ampersand must go as %26, otherwise it would end the parameter and the server
             // would search for "São " alone. The letter ã becomes its two UTF-8 bytes, %C3%A3,
             // and a space becomes %20.
             api.Listar({u"São & Cia"_s, u"P"_s, QDate(2026, 12, 1), QDate(2026, 12, 31)}, 1, 10);
         },
         "GET",
         raiz + "?pagina=1&tamanho_pagina=10&situacao=P&pesquisa=S%C3%A3o%20%26%20Cia&data_inicial=2026-12-01"
                "&data_final=2026-12-31",
         {},
         200,
         lista},
        {"lista só com a data final",
         [](const auto &api) {
             // Each date is independent of the other: with the first one null, only data_final is
             // sent. Page 0 and size 500 go out as given, so the client does not adjust them.
             api.Listar({{}, {}, {}, QDate(2026, 1, 5)}, 0, 500);
         },
         "GET",
         raiz + "?pagina=0&tamanho_pagina=500&situacao=&pesquisa=&data_final=2026-01-05",
         {},
         200,
         lista},
        {"obter acima de 2^31",
         [](const auto &api) { api.Obter(3000000001); },
         "GET",
         raiz + "/3000000001",
         {},
         200,
         CRetiradaJSON},
        {"excluir na versão vista",
         [](const auto &api) { api.Excluir(3000000001, 3); },
         "DELETE",
         raiz + "/3000000001?versao=3",
         {},
         204,
         {}},
        {"finalizar na versão vista", [](const auto &api) { api.Finalizar(3000000001, 4); }, "POST",
         raiz + "/3000000001/finalizar", "{\"versao\":4}", 200, CRetiradaJSON},
        {"vendas a entregar, pesquisa codificada",
         [](const auto &api) { api.ListarVendas(u"José 15/2"_s, 3, 2); },
         "GET",
         raiz + "/opcoes-vendas?pagina=3&tamanho_pagina=2&pesquisa=Jos%C3%A9%2015%2F2",
         {},
         200,
         PaginaVendasJSON({CVendaJSON})},
        {"uma venda acima de 2^31",
         [](const auto &api) { api.ObterVenda(3000000007); },
         "GET",
         raiz + "/opcoes-vendas/3000000007",
         {},
         200,
         CVendaJSON},
    };
    // Returned by reference to the static list, so callers may keep references to its elements.
    return casos;
}

// A pick-up as written and the exact body both saves send.
struct TCasoGravacao
{
    const char *Nome;
    // Members go in the order sale id, note, version, lines, and a line is a pair of sale-line id
    // and quantity in the presentation.
    TVendaRetiradaGravacao Dados;
    // Compared byte for byte, so member order, spacing and escapes are part of what is checked.
    QByteArray Corpo;
};

const QList<TCasoGravacao> &CasosGravacao()
{
    static const QList<TCasoGravacao> casos = {
        {"nova sem nota nem linhas", {}, "{\"id_venda\":0,\"observacao\":null,\"versao\":0,\"itens\":[]}"},
        // The sale's 64-bit id goes whole: cut to 32 bits it would name another sale.
        {"nota em branco é nula, id acima de 2^31",
         {3000000007, u" \t\r\n "_s, 4, {{5000000003, D(u"2"_s)}, {5000000004, D(u"0.000001"_s)}}},
         "{\"id_venda\":3000000007,\"observacao\":null,\"versao\":4,\"itens\":[{\"id_venda_item\":5000000003,"
         "\"quantidade_apresentacao\":\"2.000000\"},{\"id_venda_item\":5000000004,"
         "\"quantidade_apresentacao\":\"0.000001\"}]}"},
        {"nota como digitada, escapada",
         {15, u"  x "_s, 1, {{7, D(u"1.5"_s)}}},
         "{\"id_venda\":15,\"observacao\":\"  x \",\"versao\":1,\"itens\":[{\"id_venda_item\":7,"
         "\"quantidade_apresentacao\":\"1.500000\"}]}"},
        {"só as linhas levadas",
         {15, u"x"_s, 3, {{7, D(u"0"_s)}, {8, D(u"0.5"_s)}, {9, D(u"-1"_s)}}},
         "{\"id_venda\":15,\"observacao\":\"x\",\"versao\":3,\"itens\":[{\"id_venda_item\":8,"
         "\"quantidade_apresentacao\":\"0.500000\"}]}"},
        {"nota com acento e quebra de linha",
         {15, u"Levou às 8h\r\n"_s, 2, {}},
         "{\"id_venda\":15,\"observacao\":\"Levou \\u00E0s 8h\\u000D\\u000A\",\"versao\":2,\"itens\":[]}"},
    };
    return casos;
}

// One member changed in the fixture pick-up and what the lenient reader makes of it.
struct TCasoTolerante
{
    const char *Nome;
    // The exact piece of CRetiradaJSON to replace, long enough to point at one place in it.
    QByteArray De;
    QByteArray Para;
    // Takes the affected value out of the pick-up as text, so that numbers, flags and strings fit
    // one column.
    std::function<QString(const TVendaRetirada &)> Campo;
    QString Esperado;
};

// To replace an object or array, the case gives the member its new value and hangs the old content
// on an unused member "x". For example, "venda":{ becomes "venda":null,"x":{, which keeps the
// braces balanced, so the answer is still valid JSON and the test reaches the reader's handling of
// the member.
const QList<TCasoTolerante> &CasosTolerante()
{
    const auto linhas = [](const TVendaRetirada &r) { return QString::number(r.Itens.size()); };
    // Shows the sale as id/number of lines. This separates a sale that was not read, "0/0", from a
    // sale read without its lines, "3000000007/0".
    const auto venda = [](const TVendaRetirada &r) {
        return u"%1/%2"_s.arg(r.Venda.IdVenda).arg(r.Venda.Itens.size());
    };
    static const QList<TCasoTolerante> casos = {
        {"número como texto", "\"numero_retirada\":4000000005", "\"numero_retirada\":\"4000000005\"",
         [](const TVendaRetirada &r) { return QString::number(r.Numero); }, u"0"_s},
        {"situação como número", "\"situacao\":\"P\"", "\"situacao\":1",
         [](const TVendaRetirada &r) { return r.Situacao; }, QString()},
        {"venda nula", "\"venda\":{", "\"venda\":null,\"x\":{", venda, u"0/0"_s},
        {"venda como lista", "\"venda\":{", "\"venda\":[],\"x\":{", venda, u"0/0"_s},
        {"venda sem itens",
         "\"itens\":[{\"id_venda_item\":5000000003,\"sequencia\":1,\"descricao_produto\":"
         "\"Parafuso\",\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\","
         "\"casas_decimais_quantidade\":0,\"fator",
         "\"x\":[{\"fator", venda, u"3000000007/0"_s},
        {"itens nulos",
         "\"itens\":[{\"id_venda_item\":5000000003,\"sequencia\":1,\"descricao_produto\":"
         "\"Parafuso\",\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\","
         "\"casas_decimais_quantidade\":0,\"quantidade_apresentacao",
         "\"itens\":null,\"x\":[{\"quantidade_apresentacao", linhas, u"0"_s},
        {"finalizador ausente", "\"id_usuario_finalizacao\":null,", "",
         [](const TVendaRetirada &r) { return QString::number(r.IdUsuarioFinalizacao); }, u"0"_s},
        {"sem a unidade-base", ",\"sigla_unidade_base\":\"UN\"", "",
         [](const TVendaRetirada &r) { return r.Venda.Itens.value(0).SiglaUnidadeBase; }, QString()},
        {"etapa como texto", "\"usa_etapa_retirada\":true", "\"usa_etapa_retirada\":\"true\"",
         [](const TVendaRetirada &r) { return r.Venda.UsaEtapaRetirada ? u"sim"_s : u"não"_s; }, u"não"_s},
    };
    return casos;
}

// Chooses which read call gets the bad body, since each has its own messages; falhas() turns the
// value into the call.
enum class TOperacao
{
    Retirada,
    Lista,
    Vendas,
    Venda
};

// One answer the readers refuse and what they raise.
struct TCasoFalha
{
    const char *Nome;
    TOperacao Operacao;
    // Sent with status 200, so the refusal comes from the content and not from the status.
    QByteArray Corpo;
    // The description has the exception class, the API's error code, the status and the message; a
    // parse exception has just class and message.
    QString Esperado;
};

// Two kinds of refusal meet here. An answer of the wrong shape, such as a non-object where an
// object is due, raises EHTTPErro with RESPOSTA_INVALIDA and the name of what was asked for. A
// decimal or an instant that cannot be read raises EJSONParseException with the name of the
// member. Compare CasosTolerante(), where ids, texts and flags of the wrong type fall back to an
// empty value.
const QList<TCasoFalha> &CasosFalha()
{
    const auto ret = TOperacao::Retirada;
    const auto lis = TOperacao::Lista;
    const auto ven = TOperacao::Vendas;
    // The 200 is the status falhas() answers with; changing it there means changing it here.
    const QString invalida = u"EHTTPErro RESPOSTA_INVALIDA 200: "_s;
    const QString retiradaInvalida = invalida + u"A API retornou uma retirada inválido."_s;
    const QString listaInvalida = invalida + u"A API retornou uma lista de retiradas inválido."_s;
    const QString vendasInvalidas = invalida + u"A API retornou uma lista de vendas inválido."_s;
    const QString vendaInvalida = invalida + u"A API retornou uma venda inválido."_s;
    const QString campo = u"EJSONParseException: Campo inválido: "_s;
    const QByteArray lista = PaginaJSON({CListagemJSON});
    const QByteArray vendas = PaginaVendasJSON({CVendaJSON});
    // Decimals are refused for having too many places instead of being rounded: 24.0000001 has
    // seven where 24.000000 is accepted, and 1140.001 has three where 1140.00 is accepted. A
    // missing quantity or factor is refused too, so it cannot pass for zero.
    static const QList<TCasoFalha> casos = {
        {"retirada que não é objeto", ret, "[]", retiradaInvalida},
        {"retirada que não é JSON", ret, "<html>", retiradaInvalida},
        {"linha que não é objeto", ret,
         TrocarTrecho(CRetiradaJSON, "],\"id_usuario_criacao", ",2],\"id_usuario_criacao"), retiradaInvalida},
        // A bad line inside the sale of a pick-up is the pick-up's fault.
        {"linha da venda da retirada que não é objeto", ret,
         TrocarTrecho(CRetiradaJSON,
                      "\"itens\":[{\"id_venda_item\":5000000003,\"sequencia\":1,\"descricao_produto\":"
                      "\"Parafuso\",\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":"
                      "\"CX\",\"casas_decimais_quantidade\":0,\"fator",
                      "\"itens\":[true,{\"fator"),
         retiradaInvalida},
        {"quantidade base ausente", ret,
         TrocarTrecho(CRetiradaJSON, ",\"quantidade_base\":\"24.000000\"", ""),
         campo + u"quantidade_base."_s},
        {"separado com sete casas", ret,
         TrocarTrecho(CRetiradaJSON, "_separada_base\":\"24.000000\"", "_separada_base\":\"24.0000001\""),
         campo + u"quantidade_separada_base."_s},
        {"total da venda com três casas", ret, TrocarTrecho(CRetiradaJSON, "\"1140.00\"", "\"1140.001\""),
         campo + u"total_venda."_s},
        {"instante que não é ISO 8601", ret,
         TrocarTrecho(CRetiradaJSON, "\"2026-12-11T09:15:00Z\"", "\"11/12/2026 09:15\""),
         u"EJSONParseException: O membro \"criado_em_utc\" não contém uma data e hora válida."_s},
        {"lista que não é JSON", lis, "x", listaInvalida},
        {"lista sem dados", lis, TrocarTrecho(lista, "\"dados\":", "\"dados_\":"),
         invalida + u"A API não retornou a lista de retiradas."_s},
        {"linha da lista que não é objeto", lis, TrocarTrecho(lista, "\"dados\":[", "\"dados\":[1,"),
         listaInvalida},
        {"vendas que não são objeto", ven, "[]", vendasInvalidas},
        {"vendas com dados nulos", ven, TrocarTrecho(vendas, "\"dados\":[", "\"dados\":null,\"x\":["),
         invalida + u"A API não retornou a lista de vendas."_s},
        {"venda da lista que não é objeto", ven, TrocarTrecho(vendas, "\"dados\":[", "\"dados\":[\"v\","),
         vendasInvalidas},
        {"linha de venda da lista que não é objeto", ven,
         TrocarTrecho(vendas, "\"itens\":[", "\"itens\":[0,"), vendasInvalidas},
        {"venda que não é objeto", TOperacao::Venda, "null", vendaInvalida},
        {"linha da venda que não é objeto", TOperacao::Venda,
         TrocarTrecho(CVendaJSON, "\"itens\":[", "\"itens\":[[],"), vendaInvalida},
        {"fator ausente", TOperacao::Venda,
         TrocarTrecho(CVendaJSON, "\"fator_conversao\":\"12.000000\",", ""), campo + u"fator_conversao."_s},
    };
    return casos;
}

// What ObterPorCodigo answers for the code typed when the search returns ARespostas.
struct TCasoCodigo
{
    const char *Nome;
    QString Codigo;
    QByteArray Resposta; // empty: no request may be made
    // The expected return value; it also decides whether the item ends with the sale's id or with
    // 0.
    bool Encontra;
};

// Two answers are refused even though one of them is number 15, and a single answer is refused
// when its number is 150. In the case that succeeds the id is 3000000007 and the number 15, which
// shows that the code is matched with the number and not with the id.
const QList<TCasoCodigo> &CasosCodigo()
{
    static const QList<TCasoCodigo> casos = {
        {"dois resultados", u"15"_s, PaginaVendasJSON({Venda("15", "15", "A"), Venda("150", "150", "B")}),
         false},
        {"um resultado de outro número", u"15"_s, PaginaVendasJSON({Venda("150", "150", "B")}), false},
        {"nenhum resultado", u"15"_s, PaginaVendasJSON({}), false},
        {"o número exato, com espaços", u" 15 "_s, PaginaVendasJSON({Venda("3000000007", "15", "A")}), true},
        {"código em branco", u"  "_s, {}, false},
    };
    return casos;
}

} // namespace

// Logging in happens once, in initTestCase(), and the server lives as long as the session. Tests
// are kept apart by init(), which clears the routes and moves the mark, so a test must set up the
// routes it needs itself.
class TTesteVendaRetiradaAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Number of requests already recorded when the test began, the login's included. Novas() skips
    // that many.
    int FMarca = 0;

    // Dereferences the session, so it may be called only between initTestCase() and
    // cleanupTestCase().
    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }
    // Requests in order of arrival since the mark: with a mark of 3 and 5 requests recorded, it
    // returns the last two. The result is a copy, so requests made later do not appear in one
    // already taken.
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    // Makes a new client on each call over the session's one HTTP object, so a test keeps no
    // client state from another.
    TVendaRetiradaAcessoRemoto Api() const
    {
        return TVendaRetiradaAcessoRemoto(HTTP(), SessaoContextoAutenticado());
    }

private slots:
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        // The client is built with the authenticated context, so the login must come before any
        // test calls Api().
        FSessao->Entrar();
    }
    void init()
    {
        // Clearing comes first, because it would also remove the refresh route set next. Without
        // it, a wildcard route left by an earlier test could answer a call this test did not
        // prepare.
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        FMarca = Servidor().QuantidadeRequisicoes();
    }
    // Ends the session while the test run is still going, instead of leaving it to the destructor
    // of the test object.
    void cleanupTestCase() { FSessao.reset(); }

    // Every call: one request, its method, exact target and exact body bytes.
    void requisicoes_data()
    {
        // The row holds the position in CasosRequisicao(); statusRecusados() reuses these rows, so
        // both tests must read the same table.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosRequisicao().size(); ++i)
            QTest::newRow(CasosRequisicao().at(i).Nome) << i;
    }

    void requisicoes()
    {
        QFETCH(int, caso);
        const TCasoRequisicao &c = CasosRequisicao().at(caso);
        // The path is a wildcard so that a wrong target is still answered, and the comparison of
        // Alvo below then shows what was sent.
        Servidor().Rotear(c.Metodo, "/v1/*", TRespostaRoteirizada::Json(c.Status, c.Resposta));
        // Checked before the request so that an unexpected exception is reported with its own
        // text. A failed QCOMPARE leaves the function, so first() below is not reached with an
        // empty list.
        QCOMPARE(DescreverFalhaAPI([&c, this] { c.Chamar(Api()); }), SemExcecao());
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, c.Metodo);
        QCOMPARE(novas.first().Alvo, c.Alvo);
        QCOMPARE(novas.first().Corpo, c.Corpo);
    }

    // Each call accepts only its own status: a neighbouring success is the server's error, with its status.
    void statusRecusados_data() { requisicoes_data(); }

    void statusRecusados()
    {
        QFETCH(int, caso);
        const TCasoRequisicao &c = CasosRequisicao().at(caso);
        // A case that accepts 200 gets 201, and the deletion, which accepts 204, gets 200.
        const int outro = c.Status == 200 ? 201 : 200;
        // The deletion's answer is empty, so "{}" stands in for it under status 200; the other
        // cases get the very body that succeeds under their own status, leaving the status as the
        // sole difference.
        Servidor().Rotear(c.Metodo, "/v1/*",
                          TRespostaRoteirizada::Json(outro, c.Resposta.isEmpty() ? "{}" : c.Resposta));
        // The two spaces are intended: the error code between class and status is empty, as the
        // answer carries none. QString::arg fills both %1, so 201 gives "EHTTPErro  201: A API
        // respondeu com HTTP 201."
        QCOMPARE(DescreverFalhaAPI([&c, this] { c.Chamar(Api()); }),
                 u"EHTTPErro  %1: A API respondeu com HTTP %1."_s.arg(outro));
    }

    // Both saves send the same body: the note null when blank and as typed otherwise, the version always,
    // only the lines taken, quantities with 6 decimals, every character beyond ASCII escaped.
    void gravacao_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosGravacao().size(); ++i)
            QTest::newRow(CasosGravacao().at(i).Nome) << i;
    }

    void gravacao()
    {
        QFETCH(int, caso);
        const TCasoGravacao &c = CasosGravacao().at(caso);
        // Creating is answered with 201 and updating with 200, the status each call accepts.
        Servidor().Rotear("POST", "/v1/vendas-retiradas", TRespostaRoteirizada::Json(201, CRetiradaJSON));
        Servidor().Rotear("PUT", "/v1/vendas-retiradas/3000000001",
                          TRespostaRoteirizada::Json(200, CRetiradaJSON));
        const TVendaRetiradaAcessoRemoto api = Api();
        // The id and the version come from the answer, not from the data sent: CRetiradaJSON says
        // 3000000001 and 4 whatever the case wrote.
        QCOMPARE(api.Criar(c.Dados).Id, 3000000001);
        QCOMPARE(api.Atualizar(3000000001, c.Dados).Versao, 4);
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 2);
        QCOMPARE(novas.at(0).Metodo, QByteArray("POST"));
        QCOMPARE(novas.at(0).Alvo, QByteArray("/v1/vendas-retiradas"));
        QCOMPARE(novas.at(1).Metodo, QByteArray("PUT"));
        QCOMPARE(novas.at(1).Alvo, QByteArray("/v1/vendas-retiradas/3000000001"));
        QCOMPARE(novas.at(0).Corpo, c.Corpo);
        QCOMPARE(novas.at(1).Corpo, c.Corpo);
    }

    // A quantity finer than 6 decimals is refused before anything is sent, never rounded.
    void gravacaoRecusaCasasDemais()
    {
        // Seven decimals, one more than the body carries. The value is made outside the checked
        // call, so the refusal must come from Criar() and not from building the number.
        const TVendaRetiradaGravacao dados{15, {}, 0, {{7, D(u"1.0000001"_s)}}};
        const QString falha =
            MensagemDaFalha<ENumeroDecimalEscalaExcedida>([&dados, this] { Api().Criar(dados); });
        // The failure text is either the message of the expected class, the mark for no exception,
        // or a text starting with "outra classe: ". The test rules out the last two and leaves the
        // wording of the message free.
        QVERIFY2(falha != SemExcecao() && !falha.startsWith(u"outra classe: "_s), qPrintable(falha));
        QCOMPARE(Novas().size(), 0);
    }

    // The whole pick-up read: 64-bit ids, its lines, the sale inside it with its lines, instants and
    // decimals.
    void leituraDaRetirada()
    {
        Servidor().Rotear("GET", "/v1/vendas-retiradas/3000000001",
                          TRespostaRoteirizada::Json(200, CRetiradaJSON));
        const TVendaRetirada r = Api().Obter(3000000001);
        QCOMPARE(r.Id, 3000000001);
        QCOMPARE(r.UUID, u"9f1e-02"_s);
        // The answer has no member for the company, so the field keeps 0.
        QCOMPARE(r.IdEmpresa, 0);
        QCOMPARE(r.Numero, 4000000005);
        QCOMPARE(r.Situacao, CSituacaoRetiradaPendente);
        QCOMPARE(r.Observacao, u"Volta amanhã"_s);
        QCOMPARE(r.IdUsuarioCriacao, 1);
        QCOMPARE(r.NomeUsuarioCriacao, u"maria"_s);
        // A null id reads as 0, which here means that nobody has finished the pick-up.
        QCOMPARE(r.IdUsuarioFinalizacao, 0);
        QCOMPARE(r.CriadoEmUtc, QDateTime(QDate(2026, 12, 11), QTime(9, 15), Qt::UTC));
        // The fraction .500 of the text must arrive as 500 milliseconds.
        QCOMPARE(r.AlteradoEmUtc, QDateTime(QDate(2026, 12, 11), QTime(9, 20, 0, 500), Qt::UTC));
        // A null instant becomes an invalid QDateTime, which is how a caller can tell that the
        // pick-up is not finished.
        QVERIFY(!r.FinalizadoEmUtc.isValid());
        QCOMPARE(r.Versao, 4);
        QCOMPARE(r.Itens.size(), 1);
        const TVendaRetiradaItem &i = r.Itens.first();
        QCOMPARE(i.IdVendaItem, 5000000003);
        QCOMPARE(i.Sequencia, 1);
        QCOMPARE(i.DescricaoProduto, u"Parafuso"_s);
        QCOMPARE(i.DescricaoApresentacao, u"Caixa"_s);
        QCOMPARE(i.SiglaUnidadeMedida, u"CX"_s);
        // Decimals are equal by value: 2.000000 in the answer matches 2.
        QCOMPARE(i.QuantidadeApresentacao, D(u"2"_s));
        QCOMPARE(i.QuantidadeBase, D(u"24"_s));
        const TVendaRetiradaVenda &v = r.Venda;
        QCOMPARE(v.IdVenda, 3000000007);
        QCOMPARE(v.NumeroVenda, 4000000002);
        QCOMPARE(v.SituacaoVenda, u"F"_s);
        QVERIFY(v.UsaEtapaRetirada);
        QCOMPARE(v.NomeCliente, u"José"_s);
        QCOMPARE(v.FinalizadoEmUtc, QDateTime(QDate(2026, 12, 10), QTime(11, 30), Qt::UTC));
        QCOMPARE(v.TotalVenda, D(u"1140"_s));
        QCOMPARE(v.QuantidadeItensAEntregar, 1);
        QCOMPARE(v.Impedimento, QString());
        QCOMPARE(v.Itens.size(), 1);
        const TVendaRetiradaItemVenda &iv = v.Itens.first();
        QCOMPARE(iv.IdVendaItem, 5000000003);
        QCOMPARE(iv.CasasDecimaisQuantidade, 0);
        QCOMPARE(iv.FatorConversao, D(u"12"_s));
        QCOMPARE(iv.QuantidadeVendidaApresentacao, D(u"10"_s));
        QCOMPARE(iv.QuantidadeVendidaBase, D(u"120"_s));
        QCOMPARE(iv.QuantidadeEntregueBase, D(u"36"_s));
        QCOMPARE(iv.QuantidadeSeparadaBase, D(u"24"_s));
        QCOMPARE(iv.SiglaUnidadeBase, u"UN"_s);
    }

    // Members of another type or missing read as empty; a sale that is not an object is no sale.
    void leituraTolerante_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosTolerante().size(); ++i)
            QTest::newRow(CasosTolerante().at(i).Nome) << i;
    }

    void leituraTolerante()
    {
        QFETCH(int, caso);
        const TCasoTolerante &c = CasosTolerante().at(caso);
        // The answer of finalizing is used here, which shows that this call reads a pick-up with
        // the same tolerance.
        Servidor().Rotear("POST", "/v1/vendas-retiradas/3000000001/finalizar",
                          TRespostaRoteirizada::Json(200, TrocarTrecho(CRetiradaJSON, c.De, c.Para)));
        QCOMPARE(c.Campo(Api().Finalizar(3000000001, 4)), c.Esperado);
    }

    // Every refusal of the readers, with the response's status.
    void falhas_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosFalha().size(); ++i)
            QTest::newRow(CasosFalha().at(i).Nome) << i;
    }

    void falhas()
    {
        QFETCH(int, caso);
        const TCasoFalha &c = CasosFalha().at(caso);
        // The wildcard answers whichever of the four calls the case picks, so the ids and pages
        // passed below do not matter.
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, c.Corpo));
        const TVendaRetiradaAcessoRemoto api = Api();
        const auto chamar = [&api, &c] {
            switch (c.Operacao) {
            case TOperacao::Retirada:
                api.Obter(1);
                break;
            case TOperacao::Lista:
                api.Listar({}, 1, 20);
                break;
            case TOperacao::Vendas:
                api.ListarVendas({}, 1, 20);
                break;
            case TOperacao::Venda:
                api.ObterVenda(1);
                break;
            }
        };
        QCOMPARE(DescreverFalhaAPI(chamar), c.Esperado);
    }

    // A list page: rows in the server's order with their 64-bit ids and instants.
    void leituraDaLista()
    {
        // Same row with a null finishing instant, to check both forms in one page.
        const QByteArray segunda = TrocarTrecho(
            CListagemJSON, "\"finalizado_em_utc\":\"2026-12-12T10:00:00Z\"", "\"finalizado_em_utc\":null");
        Servidor().Rotear("GET", "/v1/*",
                          TRespostaRoteirizada::Json(200, PaginaJSON({CListagemJSON, segunda})));
        const TVendaRetiradaPagina pagina = Api().Listar({}, 1, 20);
        // PaginaJSON says "true" for the next page unless told otherwise.
        QVERIFY(pagina.TemProximaPagina);
        QCOMPARE(pagina.Retiradas.size(), 2);
        const TVendaRetiradaItemListagem &l = pagina.Retiradas.first();
        QCOMPARE(l.Id, 3000000001);
        QCOMPARE(l.Numero, 4000000005);
        QCOMPARE(l.Situacao, CSituacaoRetiradaFinalizada);
        QCOMPARE(l.IdVenda, 3000000007);
        QCOMPARE(l.NumeroVenda, 4000000002);
        QCOMPARE(l.NomeCliente, u"José"_s);
        QCOMPARE(l.QuantidadeItens, 1);
        QCOMPARE(l.NomeUsuarioCriacao, u"maria"_s);
        QCOMPARE(l.CriadoEmUtc, QDateTime(QDate(2026, 12, 11), QTime(9, 15), Qt::UTC));
        QCOMPARE(l.FinalizadoEmUtc, QDateTime(QDate(2026, 12, 12), QTime(10, 0), Qt::UTC));
        QCOMPARE(l.Versao, 5);
        QVERIFY(!pagina.Retiradas.at(1).FinalizadoEmUtc.isValid());
    }

    // The source refuses a null client when it is built, not at the first search; the exception's
    // message is just the text AAPI.
    void fonteExigeCliente()
    {
        QCOMPARE(
            MensagemDaFalha<EArgumentNilException>([] { TVendaRetiradaVendaFontePesquisa fonte(nullptr); }),
            u"AAPI"_s);
    }

    // The search trims its text, keeps the server's order, names a consumer nobody identified, counts the
    // lines to deliver and carries the sale's 64-bit id; the company flag follows every search, an empty one
    // included.
    void fontePesquisa()
    {
        // The source is given the address of this client and calls it in later searches, so the
        // client is declared first and outlives it.
        TVendaRetiradaAcessoRemoto api = Api();
        TVendaRetiradaVendaFontePesquisa fonte(&api);
        Servidor().Rotear("GET", "/v1/*",
                          TRespostaRoteirizada::Json(
                              200, PaginaVendasJSON({CVendaJSON, Venda("12", "9", "")}, "true", "true")));
        const TPaginaPesquisa pagina = fonte.Pesquisar(2, 30, u"  jo sé "_s);
        // The outer spaces are gone and the inner one stays, as %20.
        QCOMPARE(Novas().last().Alvo,
                 QByteArray(
                     "/v1/vendas-retiradas/opcoes-vendas?pagina=2&tamanho_pagina=30&pesquisa=jo%20s%C3%A9"));
        QVERIFY(fonte.EmpresaUsaEtapa());
        QVERIFY(pagina.TemProximaPagina);
        QCOMPARE(pagina.Itens.size(), 2);
        QCOMPARE(pagina.Itens.at(0).Id, 3000000007);
        QCOMPARE(pagina.Itens.at(0).Codigo, u"4000000002"_s);
        QCOMPARE(pagina.Itens.at(0).Descricao, u"José"_s);
        QCOMPARE(pagina.Itens.at(0).Complemento, u"1 item(ns) a entregar"_s);
        // An empty customer name in the answer is replaced by the text for an unidentified
        // consumer, so the row never shows a blank description.
        QCOMPARE(pagina.Itens.at(1).Id, 12);
        QCOMPARE(pagina.Itens.at(1).Descricao, u"Consumidor não identificado"_s);
        QCOMPARE(pagina.Itens.at(1).Complemento, u"3 item(ns) a entregar"_s);

        // Routing the same method and path again replaces the answer. The flag was true after the
        // first search, so false here proves it was updated by a page without sales.
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, PaginaVendasJSON({}, "false")));
        QVERIFY(fonte.Pesquisar(1, 30, {}).Itens.isEmpty());
        QVERIFY(!fonte.EmpresaUsaEtapa());
    }

    // A typed number finds a sale only when the search answers exactly that one number.
    void fontePorCodigo_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosCodigo().size(); ++i)
            QTest::newRow(CasosCodigo().at(i).Nome) << i;
    }

    void fontePorCodigo()
    {
        QFETCH(int, caso);
        const TCasoCodigo &c = CasosCodigo().at(caso);
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, c.Resposta));
        TVendaRetiradaAcessoRemoto api = Api();
        TVendaRetiradaVendaFontePesquisa fonte(&api);
        TItemPesquisa item;
        // A leftover id, so the 0 expected when nothing is found proves that the source cleared
        // the item.
        item.Id = 99;
        QCOMPARE(fonte.ObterPorCodigo(c.Codigo, item), c.Encontra);
        QCOMPARE(item.Id, c.Encontra ? 3000000007 : 0);
        // A code of nothing but spaces is settled without asking the server.
        if (c.Resposta.isEmpty()) {
            QCOMPARE(Novas().size(), 0);
        } else {
            QCOMPARE(Novas().size(), 1);
            // A page of two is enough to tell a single result from several. The code " 15 " also
            // goes out as 15.
            QCOMPARE(Novas().first().Alvo,
                     QByteArray("/v1/vendas-retiradas/opcoes-vendas?pagina=1&tamanho_pagina=2&pesquisa=15"));
        }
    }

    // The sale picked is looked up by its whole 64-bit id and written with it; a sale gone (404) is simply
    // not found, an id never given asks nothing, and any other failure is the caller's.
    void fontePorId()
    {
        TVendaRetiradaAcessoRemoto api = Api();
        TVendaRetiradaVendaFontePesquisa fonte(&api);
        // An exact route for this id; the lookups further down use other ids, which fall to the
        // wildcard routes.
        Servidor().Rotear("GET", "/v1/vendas-retiradas/opcoes-vendas/3000000007",
                          TRespostaRoteirizada::Json(200, CVendaJSON));
        TItemPesquisa item;
        QVERIFY(fonte.ObterPorId(3000000007, item));
        QCOMPARE(item.Id, 3000000007);
        QCOMPARE(item.Codigo, u"4000000002"_s);
        Servidor().Rotear("POST", "/v1/vendas-retiradas", TRespostaRoteirizada::Json(201, CRetiradaJSON));
        // Passes the id found on to a save, so a cut to 32 bits on the way from search to item to
        // body would show in the text checked next.
        api.Criar({item.Id, {}, 0, {{5000000003, D(u"1"_s)}}});
        QVERIFY(Novas().last().Corpo.startsWith("{\"id_venda\":3000000007,"));

        Servidor().Rotear(
            "GET", "/v1/vendas-retiradas/opcoes-vendas/*",
            TRespostaRoteirizada::Json(404, "{\"codigo\":\"REGISTRO_NAO_ENCONTRADO\",\"mensagem\":\"x\"}"));
        TVendaRetiradaVenda venda;
        // Preset so that the 0 below shows the sale was emptied when not found; the item is
        // treated the same way.
        venda.IdVenda = 5;
        QVERIFY(!fonte.ObterVenda(2900000001, venda));
        QCOMPARE(venda.IdVenda, 0);
        item.Id = 5;
        QVERIFY(!fonte.ObterPorId(2900000001, item));
        QCOMPARE(item.Id, 0);

        // Counted here because the lookups above have already made requests; ids of 0 and below
        // must add none.
        const int antes = Servidor().QuantidadeRequisicoes();
        QVERIFY(!fonte.ObterVenda(0, venda));
        QVERIFY(!fonte.ObterPorId(-3, item));
        QCOMPARE(Servidor().QuantidadeRequisicoes(), antes);

        // Replaces the 404 route. Here the exception must reach the caller, with the server's
        // code, status and message, instead of turning into a plain not found.
        Servidor().Rotear(
            "GET", "/v1/vendas-retiradas/opcoes-vendas/*",
            TRespostaRoteirizada::Json(500, "{\"codigo\":\"ERRO_INTERNO\",\"mensagem\":\"Falhou.\"}"));
        QCOMPARE(DescreverFalhaAPI([&] { fonte.ObterVenda(7, venda); }),
                 u"EHTTPErro ERRO_INTERNO 500: Falhou."_s);
    }

    // What a pick-up may still take of a line: nothing once sold is all delivered or separated, nothing on a
    // line without a factor instead of a division by zero; what the presentation holds at its decimals, and
    // the base units under one step of it apart, never a rounded fraction of the presentation.
    void saldoRetirada_data()
    {
        QTest::addColumn<QString>("vendida");
        QTest::addColumn<QString>("entregue");
        QTest::addColumn<QString>("separada");
        QTest::addColumn<QString>("fator");
        QTest::addColumn<int>("casas");
        QTest::addColumn<QString>("esperado"); // remaining base | presentation | base outside it
        // 120 sold less 36 delivered and 24 separated leaves 60 base units, which is 5 boxes of 12
        // with nothing over.
        QTest::newRow("caixas de 12") << u"120"_s << u"36"_s << u"24"_s << u"12"_s << 0 << u"60 | 5 | 0"_s;
        // The remaining base is 0 as well, although 60 units are unclaimed: without a factor the
        // line offers nothing.
        QTest::newRow("fator 0") << u"120"_s << u"36"_s << u"24"_s << u"0"_s << 0 << u"0 | 0 | 0"_s;
        QTest::newRow("tudo entregue") << u"120"_s << u"120"_s << u"0"_s << u"12"_s << 0 << u"0 | 0 | 0"_s;
        // 10 - 4 - 7 is -1, and the balance stops at 0 instead of going negative.
        QTest::newRow("mais separado que o vendido")
            << u"10"_s << u"4"_s << u"7"_s << u"1"_s << 0 << u"0 | 0 | 0"_s;
        // One unit is a third of the presentation. At 0 decimals that gives 0, and the whole unit
        // is reported outside it.
        QTest::newRow("um terço não é enviado arredondado")
            << u"1"_s << u"0"_s << u"0"_s << u"3"_s << 0 << u"1 | 0 | 1"_s;
        // 2.5 - 0.75 - 0.25 leaves 1.5, and 1.5 / 0.001 is 1500: a factor below 1 works like any
        // other.
        QTest::newRow("quilos em gramas")
            << u"2.5"_s << u"0.75"_s << u"0.25"_s << u"0.001"_s << 0 << u"1.5 | 1500 | 0"_s;
        QTest::newRow("sete unidades de uma caixa")
            << u"12"_s << u"5"_s << u"0"_s << u"12"_s << 0 << u"7 | 0 | 7"_s;
        // 11 / 12 is about 0.92, which rounding would turn into a full box; it is cut to 0 and the
        // 11 units stay apart.
        QTest::newRow("onze unidades de uma caixa")
            << u"12"_s << u"1"_s << u"0"_s << u"12"_s << 0 << u"11 | 0 | 11"_s;
        // 24 - 5 is 19, which is one box of 12 and 7 units over.
        QTest::newRow("uma caixa e sete unidades")
            << u"24"_s << u"5"_s << u"0"_s << u"12"_s << 0 << u"19 | 1 | 7"_s;
        // 7 / 12 is 0.5833..., cut to 0.58 at two decimals. Those 0.58 boxes are 6.96 units, so
        // 0.04 is left outside.
        QTest::newRow("caixa com casas")
            << u"12"_s << u"5"_s << u"0"_s << u"12"_s << 2 << u"7 | 0.58 | 0.04"_s;
    }

    // In the cases above, presentation times factor plus the base outside it gives back the
    // remaining base, as in 0.58 * 12 + 0.04 = 7. A change to the calculation should keep that
    // sum.
    void saldoRetirada()
    {
        QFETCH(QString, vendida);
        QFETCH(QString, entregue);
        QFETCH(QString, separada);
        QFETCH(QString, fator);
        QFETCH(int, casas);
        QFETCH(QString, esperado);
        const TSaldoRetirada saldo = SaldoRetirada(D(vendida), D(entregue), D(separada), D(fator), casas);
        // The three values are joined into one text so that a failure shows them together.
        // Comparing text also fixes the form of the numbers, 60 and not 60.000000.
        QCOMPARE(
            QStringList({saldo.RestanteBase.ParaTextoInvariante(), saldo.Apresentacao.ParaTextoInvariante(),
                         saldo.ForaDaApresentacaoBase.ParaTextoInvariante()})
                .join(u" | "_s),
            esperado);
    }
};

// The class is declared with Q_OBJECT in a .cpp, so the .moc include at the end is required for
// its meta-object code.
QUELVORA_TESTE_MAIN(tst_venda_retirada_acesso_remoto, TTesteVendaRetiradaAcessoRemoto)

} // namespace tst_venda_retirada_acesso_remoto

#include "tst_venda_retirada_acesso_remoto.moc"
