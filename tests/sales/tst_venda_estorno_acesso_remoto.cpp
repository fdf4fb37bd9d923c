/*
 * Checks the remote client for sale reversals, and the sale search source that sits on it, against
 * a scripted HTTP server: the bytes that go out, and the values or exceptions that come back. In
 * the table-driven tests a data slot emits row indexes into a static case list, and the test slot
 * looks the case up, sets a route, makes the call and compares. The JSON answers come from a few
 * shared fixtures, and failure cases change one spot in them. One logged-in session serves the
 * whole run, while routes and the request mark are set anew before each row, so a test must set
 * the routes it needs itself.
 */
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/numero_decimal.h"
#include "framework/http/http.h"
#include "sales/venda_estorno_acesso_remoto.h"
#include "sales/venda_estorno_venda_fonte_pesquisa.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/falha_api_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_venda_estorno_acesso_remoto {

namespace {

// A finished sale above 2^31 in id and number, partly paid, named by no reversal.
QByteArray VendaJSON(qint64 AId, qint64 ANumero, const QByteArray &ACliente = "\"José\"")
{
    // ACliente is spliced in as raw JSON, so the caller supplies the quotes: "\"José\"" gives a
    // string, while "null" gives a JSON null. The amounts are JSON strings, because the reader
    // refuses them as numbers.
    return "{\"id_venda\":" + QByteArray::number(AId) + ",\"numero_venda\":" + QByteArray::number(ANumero) +
           ",\"situacao_venda\":\"F\",\"nome_cliente\":" + ACliente +
           ",\"total_venda\":\"1234.50\",\"finalizado_em_utc\":\"2026-12-10T11:30:00Z\",\"quantidade_itens\":"
           "3,"
           "\"valor_liquidado\":\"100.00\",\"quantidade_retiradas\":0,\"id_venda_estorno\":null,"
           "\"numero_estorno\":null,\"impedimento\":\"\"}";
}

// The ids lie above 2147483647, so a 32-bit signed step anywhere on the way would turn them
// negative and fail the comparisons. This constant must stay above the reversal fixture, which
// concatenates it: namespace-scope objects in one source are initialised in order of definition.
const QByteArray CVendaJSON = VendaJSON(3000000007, 4000000008);

// A finished reversal of that sale.
const QByteArray CEstornoJSON =
    "{\"id_venda_estorno\":3000000011,\"uuid_venda_estorno\":\"9a1f-02\",\"numero_estorno\":4000000012,"
    "\"situacao\":\"F\",\"venda\":" +
    CVendaJSON +
    ",\"id_motivo_estorno_venda\":3,\"descricao_motivo_estorno\":\"Produto com defeito\","
    "\"texto_complementar\":\"Tela trincada\",\"id_usuario_criacao\":1,\"nome_usuario_criacao\":\"maria\","
    "\"id_usuario_finalizacao\":2,\"nome_usuario_finalizacao\":\"Gerente\",\"criado_em_utc\":"
    "\"2026-12-11T09:15:00Z\",\"alterado_em_utc\":\"2026-12-11T10:00:00.250Z\",\"finalizado_em_utc\":"
    "\"2026-12-11T10:00:00.250Z\",\"versao\":2}";

// A list row carries the sale's fields flat, where the full reversal nests them under "venda".
// This one is pending, with a null final instant and version 1, so its values differ from those of
// the finished fixture.
const QByteArray CListagemJSON =
    "{\"id_venda_estorno\":3000000011,\"numero_estorno\":4000000012,\"situacao\":\"P\",\"id_venda\":"
    "3000000007,"
    "\"numero_venda\":4000000008,\"nome_cliente\":\"José\",\"total_venda\":\"1234.50\","
    "\"descricao_motivo_estorno\":\"Produto com defeito\",\"nome_usuario_criacao\":\"maria\","
    "\"criado_em_utc\":\"2026-12-11T09:15:00Z\",\"finalizado_em_utc\":null,\"versao\":1}";

// AProxima is raw JSON too, which lets a test send the flag as the text "\"true\"" instead of a
// boolean. An empty ALinhas yields "dados":[], a valid page without rows.
QByteArray PaginaJSON(const QList<QByteArray> &ALinhas, const QByteArray &AProxima = "true")
{
    return "{\"dados\":[" + ALinhas.join(',') + "],\"tem_proxima_pagina\":" + AProxima + "}";
}

// The ids come as 3 and then 1, so a reader that sorted by id would break the order check in
// leituraDasListas.
const QByteArray CMotivosJSON = "{\"dados\":[{\"id_motivo_estorno_venda\":3,\"descricao_motivo_estorno\":"
                                "\"Produto com defeito\"},{\"id_motivo_estorno_venda\":1,"
                                "\"descricao_motivo_estorno\":\"Troca\"}]}";

// Amounts are compared as decimals and not as text, so the "1234.50" on the wire matches
// D("1234.5").
TNumeroDecimal D(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(ATexto);
}

// Turns an amount written as "1.234,50" into the separators the running process uses, so the
// expected text holds under any regional setting.
QString Local(const QString &ATexto)
{
    // The points are parked as \x01 while the comma is replaced. With comma and point swapped,
    // "1.234,50" becomes "1\x01234,50", then "1\x01234.50", then "1,234.50". Replacing directly
    // would merge both separators, since the second pass would also hit what the first one wrote.
    return QString(ATexto)
        .replace(u'.', u'\x01')
        .replace(u',', FormatSettings().DecimalSeparator)
        .replace(u'\x01', FormatSettings().ThousandSeparator);
}

using TChamada = std::function<void(const TVendaEstornoAcessoRemoto &)>;

// One call of the client: what goes on the wire, and the answer that makes it succeed.
struct TCasoRequisicao
{
    // A plain C string, because QTest::newRow takes the row name as const char *.
    const char *Nome;
    TChamada Chamar;
    QByteArray Metodo;
    // Path and query together, in the order and percent-encoding expected on the wire; the
    // comparison is byte for byte.
    QByteArray Alvo;
    // Empty for calls that must send no body.
    QByteArray Corpo;
    // The one status the call accepts; statusRecusados derives the refused status from it.
    int Status;
    QByteArray Resposta;
};

// Shared by requisicoes and statusRecusados. Rows are found by index, and the tests hold
// references into the list, so it is built once and never changed afterwards.
const QList<TCasoRequisicao> &CasosRequisicao()
{
    const QByteArray raiz = "/v1/vendas-estornos";
    const QByteArray lista = PaginaJSON({CListagemJSON});
    // The locals above are copied into the entries on the first call only. Optional filters leave
    // their parameter out when unset (a reason of zero or less, an invalid date), whereas situacao
    // and pesquisa are sent even when empty. Text is encoded as UTF-8 and then percent-escaped:
    // "São & Cia" gives S%C3%A3o%20%26%20Cia, so its "&" can't start a new parameter.
    static const QList<TCasoRequisicao> casos = {
        {"lista sem filtros",
         [](const auto &api) { api.Listar({}, 1, 20); },
         "GET",
         raiz + "?pagina=1&tamanho_pagina=20&situacao=&pesquisa=",
         {},
         200,
         lista},
        {"lista com todos os filtros, \"&\" codificado",
         [](const auto &api) {
             api.Listar({u"São & Cia"_s, u"P"_s, 3, QDate(2026, 12, 1), QDate(2026, 12, 31)}, 2, 50);
         },
         "GET",
         raiz + "?pagina=2&tamanho_pagina=50&situacao=P&pesquisa=S%C3%A3o%20%26%20Cia"
                "&id_motivo_estorno_venda=3&data_inicial=2026-12-01&data_final=2026-12-31",
         {},
         200,
         lista},
        // The reason comes before the final date, and an unset initial date sends nothing.
        {"lista com motivo e só a data final",
         [](const auto &api) {
             api.Listar({{}, u"F"_s, 3, QDate(), QDate(2026, 1, 5)}, 1, 20);
         },
         "GET",
         raiz + "?pagina=1&tamanho_pagina=20&situacao=F&pesquisa=&id_motivo_estorno_venda=3&data_final=2026-"
                "01-05",
         {},
         200,
         lista},
        {"lista com motivo negativo, que não filtra",
         [](const auto &api) {
             api.Listar({{}, {}, -1, QDate(2026, 1, 5), QDate()}, 1, 20);
         },
         "GET",
         raiz + "?pagina=1&tamanho_pagina=20&situacao=&pesquisa=&data_inicial=2026-01-05",
         {},
         200,
         lista},
        {"obter acima de 2^31",
         [](const auto &api) { api.Obter(3000000011); },
         "GET",
         raiz + "/3000000011",
         {},
         200,
         CEstornoJSON},
        {"excluir na versão vista",
         [](const auto &api) { api.Excluir(3000000011, 3); },
         "DELETE",
         raiz + "/3000000011?versao=3",
         {},
         204,
         {}},
        {"finalizar", [](const auto &api) { api.Finalizar(3000000011, 4000000000); }, "POST",
         raiz + "/3000000011/finalizar", "{\"versao\":4000000000}", 200, CEstornoJSON},
        {"motivos",
         [](const auto &api) { api.ListarMotivos(); },
         "GET",
         raiz + "/opcoes-motivos",
         {},
         200,
         CMotivosJSON},
        {"vendas com a pesquisa codificada",
         [](const auto &api) { api.ListarVendas(u"a&b ç"_s, 3, 10); },
         "GET",
         raiz + "/opcoes-vendas?pagina=3&tamanho_pagina=10&pesquisa=a%26b%20%C3%A7",
         {},
         200,
         PaginaJSON({CVendaJSON})},
        {"uma venda acima de 2^31",
         [](const auto &api) { api.ObterVenda(3000000007); },
         "GET",
         raiz + "/opcoes-vendas/3000000007",
         {},
         200,
         CVendaJSON},
    };
    return casos;
}

// A reversal as written and the exact body both saves send.
struct TCasoGravacao
{
    const char *Nome;
    // Filled by position: sale id, reason id, text, version. {7, 1, text, 2} therefore becomes
    // id_venda 7, id_motivo_estorno_venda 1 and versao 2.
    TVendaEstornoGravacao Dados;
    QByteArray Corpo;
};

// The expected bodies fix member order and spacing as well as values, so reordering the members in
// the writer breaks these rows.
const QList<TCasoGravacao> &CasosGravacao()
{
    static const QList<TCasoGravacao> casos = {
        {"novo em branco",
         {},
         "{\"id_venda\":0,\"id_motivo_estorno_venda\":0,\"texto_complementar\":null,\"versao\":0}"},
        {"venda acima de 2^31, texto com acento e quebra",
         {3000000007, 3, u"Tela trincada às 8h\r\n"_s, 4000000000},
         "{\"id_venda\":3000000007,\"id_motivo_estorno_venda\":3,\"texto_complementar\":\"Tela trincada "
         "\\u00E0s 8h\\u000D\\u000A\",\"versao\":4000000000}"},
        {"só brancos vão como nulo",
         {7, 1, u" \t\r\n "_s, 2},
         "{\"id_venda\":7,\"id_motivo_estorno_venda\":1,\"texto_complementar\":null,\"versao\":2}"},
        // The page trims before saving; what reaches the client goes as it is.
        {"brancos em volta do texto ficam",
         {7, 1, u"  troca  "_s, 2},
         "{\"id_venda\":7,\"id_motivo_estorno_venda\":1,\"texto_complementar\":\"  troca  \",\"versao\":2}"},
        {"aspas e barra escapadas",
         {7, 1, u"\"a\"\\b"_s, 2},
         "{\"id_venda\":7,\"id_motivo_estorno_venda\":1,\"texto_complementar\":\"\\\"a\\\"\\\\b\",\"versao\":"
         "2}"},
    };
    return casos;
}

// One member changed in the fixture reversal and what the lenient reader makes of it.
struct TCasoTolerante
{
    const char *Nome;
    // The exact fixture text to replace. It has to include enough around the member to match the
    // intended one, since the nested sale repeats names such as finalizado_em_utc.
    QByteArray De;
    QByteArray Para;
    // Reduces the field under test to text, so rows about numbers, strings and dates can share one
    // comparison.
    std::function<QString(const TVendaEstorno &)> Campo;
    QString Esperado;
};

// These rows show the lenient side of the reader: a wrong type, a null or a missing member gives
// 0, an empty text or an invalid date, and raises nothing. The strict side is in CasosFalha.
const QList<TCasoTolerante> &CasosTolerante()
{
    const auto numero = [](const TVendaEstorno &e) { return QString::number(e.Numero); };
    const auto idVenda = [](const TVendaEstorno &e) { return QString::number(e.Venda.IdVenda); };
    const auto texto = [](const TVendaEstorno &e) { return e.TextoComplementar; };
    // An invalid QDateTime is how a missing instant shows, so validity is all that needs checking
    // here.
    const auto finalizado = [](const TVendaEstorno &e) {
        return e.FinalizadoEmUtc.isValid() ? u"com data"_s : u"sem data"_s;
    };
    // Replacements must leave valid JSON. For the sale, "venda":null,"x":{ closes the member early
    // and lets an unknown "x" take over the original object with its closing brace. Removed
    // members take one comma with them: the trailing one for numero_estorno, the leading one for
    // finalizado_em_utc.
    static const QList<TCasoTolerante> casos = {
        {"número como texto", "\"numero_estorno\":4000000012", "\"numero_estorno\":\"4000000012\"", numero,
         u"0"_s},
        {"número ausente", "\"numero_estorno\":4000000012,", "", numero, u"0"_s},
        {"texto nulo", "\"texto_complementar\":\"Tela trincada\"", "\"texto_complementar\":null", texto,
         QString()},
        {"texto como número", "\"texto_complementar\":\"Tela trincada\"", "\"texto_complementar\":7", texto,
         QString()},
        {"venda nula", "\"venda\":{", "\"venda\":null,\"x\":{", idVenda, u"0"_s},
        {"venda como lista", "\"venda\":{", "\"venda\":[],\"x\":{", idVenda, u"0"_s},
        {"venda ausente", "\"venda\":{", "\"x\":{", idVenda, u"0"_s},
        {"finalização nula", "\"finalizado_em_utc\":\"2026-12-11T10:00:00.250Z\"",
         "\"finalizado_em_utc\":null", finalizado, u"sem data"_s},
        {"finalização ausente", ",\"finalizado_em_utc\":\"2026-12-11T10:00:00.250Z\"", "", finalizado,
         u"sem data"_s},
        {"usuário da finalização como texto", "\"id_usuario_finalizacao\":2",
         "\"id_usuario_finalizacao\":\"2\"",
         [](const TVendaEstorno &e) { return QString::number(e.IdUsuarioFinalizacao); }, u"0"_s},
    };
    return casos;
}

// Names the call a failure row goes through; falhas maps each value to a method of the client.
enum class TOperacao
{
    Estorno,
    Lista,
    Motivos,
    Vendas,
    Venda
};

// One answer the readers refuse and what they raise.
struct TCasoFalha
{
    const char *Nome;
    TOperacao Operacao;
    QByteArray Corpo;
    // The failure as one line: exception class, then for HTTP errors the code and status, then the
    // message.
    QString Esperado;
};

// Covers what must not pass silently: an answer of the wrong shape, a list without its "dados"
// array, an amount that is missing, null, a JSON number or has three decimals, and an instant in
// another format.
const QList<TCasoFalha> &CasosFalha()
{
    const auto est = TOperacao::Estorno;
    const auto lis = TOperacao::Lista;
    const auto mot = TOperacao::Motivos;
    const auto ven = TOperacao::Vendas;
    const auto uma = TOperacao::Venda;
    // The status is 200 because the server did answer with success; it is the body that the client
    // refuses.
    const QString invalida = u"EHTTPErro RESPOSTA_INVALIDA 200: "_s;
    const QString estornoInvalido = invalida + u"A API retornou um estorno de venda inválido."_s;
    const QString listaInvalida = invalida + u"A API retornou uma lista de estornos inválido."_s;
    const QString vendasInvalidas = invalida + u"A API retornou uma lista de vendas inválido."_s;
    const QString motivosInvalidos = invalida + u"A API retornou uma lista de motivos inválido."_s;
    // Field errors come from the JSON layer, so their text has neither an error code nor a status,
    // only the member's name.
    const QString campo = u"EJSONParseException: Campo inválido: "_s;
    const QByteArray lista = PaginaJSON({CListagemJSON});
    const QByteArray vendas = PaginaJSON({CVendaJSON});
    // The bad list elements are put in front of a valid row, as in "dados":["P",{...}], so
    // skipping what can't be read and returning the rest would fail these rows. The "x" member
    // again absorbs the original array when "dados" becomes an object.
    static const QList<TCasoFalha> casos = {
        {"estorno que não é objeto", est, "[]", estornoInvalido},
        {"estorno que não é JSON", est, "<html>", estornoInvalido},
        {"total da venda com três casas", est, TrocarTrecho(CEstornoJSON, "\"1234.50\"", "\"1234.501\""),
         campo + u"total_venda."_s},
        {"valor liquidado como número", est, TrocarTrecho(CEstornoJSON, "\"100.00\"", "100"),
         campo + u"valor_liquidado."_s},
        {"instante que não é ISO 8601", est,
         TrocarTrecho(CEstornoJSON, "\"2026-12-11T09:15:00Z\"", "\"11/12/2026 09:15\""),
         u"EJSONParseException: O membro \"criado_em_utc\" não contém uma data e hora válida."_s},
        {"lista que não é JSON", lis, "x", listaInvalida},
        {"lista sem dados", lis, TrocarTrecho(lista, "\"dados\":", "\"dados_\":"),
         invalida + u"A API não retornou a lista de estornos."_s},
        {"dados da lista como objeto", lis, TrocarTrecho(lista, "\"dados\":[", "\"dados\":{},\"x\":["),
         invalida + u"A API não retornou a lista de estornos."_s},
        {"linha da lista que não é objeto", lis, TrocarTrecho(lista, "\"dados\":[", "\"dados\":[\"P\","),
         listaInvalida},
        {"total da lista ausente", lis, TrocarTrecho(lista, "\"total_venda\":\"1234.50\",", ""),
         campo + u"total_venda."_s},
        {"motivos sem dados", mot, "{}", invalida + u"A API não retornou a lista de motivos."_s},
        {"motivos que não são objeto", mot, "[]", motivosInvalidos},
        {"motivo que não é objeto", mot, "{\"dados\":[3]}", motivosInvalidos},
        {"vendas sem dados", ven, "{\"dados\":null}", invalida + u"A API não retornou a lista de vendas."_s},
        {"vendas que não são objeto", ven, "7", vendasInvalidas},
        {"venda da lista que não é objeto", ven, TrocarTrecho(vendas, "\"dados\":[", "\"dados\":[null,"),
         vendasInvalidas},
        {"uma venda que não é objeto", uma, "[]", invalida + u"A API retornou uma venda inválido."_s},
        {"uma venda com total nulo", uma, TrocarTrecho(CVendaJSON, "\"1234.50\"", "null"),
         campo + u"total_venda."_s},
    };
    return casos;
}

// A typed sale number and the sales the search answers for it.
struct TCasoCodigo
{
    const char *Nome;
    // As typed, surrounding blanks included: " 120 " has to be searched as 120.
    QString Digitado;
    // The scripted server returns these whatever the search says, so a row can offer a sale whose
    // number merely begins with the typed digits.
    QList<QByteArray> Vendas;
    QByteArray Alvo; // empty: nothing asked
    bool Encontra;
};

// Finding a sale takes two conditions: a single answer, and equality of its number with the typed
// one. 120 next to 1201 fails the first, and 1201 alone fails the second.
const QList<TCasoCodigo> &CasosCodigo()
{
    // A page of two is enough to tell one match from several, so no larger page is requested.
    const QByteArray rota = "/v1/vendas-estornos/opcoes-vendas?pagina=1&tamanho_pagina=2&pesquisa=";
    static const QList<TCasoCodigo> casos = {
        {"um só, o número digitado", u" 120 "_s, {VendaJSON(3000000007, 120)}, rota + "120", true},
        {"120 e 1201: dois, nenhum",
         u"120"_s,
         {VendaJSON(3000000007, 120), VendaJSON(8, 1201)},
         rota + "120",
         false},
        {"um só, mas 1201", u"120"_s, {VendaJSON(8, 1201)}, rota + "120", false},
        {"nenhum", u"120"_s, {}, rota + "120", false},
        {"em branco não pergunta", u"  "_s, {}, {}, false},
    };
    return casos;
}

} // namespace

// Qt Test runs the private slots in order of declaration, and pairs each test with the slot of the
// same name ending in _data. Renaming one without the other would leave the test without its rows.
class TTesteVendaEstornoAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // How many requests the server had recorded when the current row began. Novas() skips that
    // many, which keeps the login and earlier rows out of the counts.
    int FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }
    // Returns a copy taken at the time of the call, so a test has to call it again after making
    // further requests.
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    // Builds a new client per call over the session's shared HTTP client. A temporary will do for
    // a single request, but tests that hand its address to the search source need a named object.
    TVendaEstornoAcessoRemoto Api() const
    {
        return TVendaEstornoAcessoRemoto(HTTP(), SessaoContextoAutenticado());
    }

private slots:
    // Logs in once for the whole run; the HTTP client and the authenticated context used by Api()
    // both hang on this session.
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    // Qt Test calls this before each data row, not just once per test function. Clearing the
    // routes also drops the one for token renewal, so that one goes back in and a refresh during a
    // row still finds an answer.
    void init()
    {
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        // Taken last, so whatever was recorded up to here stays outside the row's count.
        FMarca = Servidor().QuantidadeRequisicoes();
    }
    // Ends the session while the test run is still in progress, instead of leaving it to the
    // destruction of the test object.
    void cleanupTestCase() { FSessao.reset(); }

    // Every call: one request, its method, exact target and exact body bytes.
    void requisicoes_data()
    {
        // The row carries only an index; the case itself, with its callable, stays in the static
        // list.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosRequisicao().size(); ++i)
            QTest::newRow(CasosRequisicao().at(i).Nome) << i;
    }

    void requisicoes()
    {
        QFETCH(int, caso);
        const TCasoRequisicao &c = CasosRequisicao().at(caso);
        // The wildcard answers any path under /v1, so a wrong target shows up in the Alvo
        // comparison below with both values, and not as a missing route.
        Servidor().Rotear(c.Metodo, "/v1/*", TRespostaRoteirizada::Json(c.Status, c.Resposta));
        // Checked first, so that a refused answer is reported with its description before the
        // request is looked at. The call's result is dropped, as reading it is the job of other
        // tests.
        QCOMPARE(DescreverFalhaAPI([&c, this] { c.Chamar(Api()); }), SemExcecao());
        const QList<TRequisicaoGravada> novas = Novas();
        // QCOMPARE leaves the function on failure, which protects the first() calls below from an
        // empty list.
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
        // Picks another success code: calls expecting 200 get 201, and the deletion, which expects
        // 204, gets 200. A client that took any 2xx for success would fail here.
        const int outro = c.Status == 200 ? 201 : 200;
        // The body stays the good one, so the status is the only thing wrong. The deletion has no
        // body of its own and gets "{}".
        Servidor().Rotear(c.Metodo, "/v1/*",
                          TRespostaRoteirizada::Json(outro, c.Resposta.isEmpty() ? "{}" : c.Resposta));
        // The two spaces after the class name surround an empty error code, as these answers carry
        // none. arg() fills both %1, giving for instance "EHTTPErro  201: A API respondeu com HTTP
        // 201."
        QCOMPARE(DescreverFalhaAPI([&c, this] { c.Chamar(Api()); }),
                 u"EHTTPErro  %1: A API respondeu com HTTP %1."_s.arg(outro));
    }

    // Both saves send the same body: the sale's 64-bit id, the reason, the text or null when blank, the
    // version; every character beyond ASCII escaped.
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
        // Creation has to be answered with 201 and the update with 200; swapping them would make
        // the client raise its status error.
        Servidor().Rotear("POST", "/v1/vendas-estornos", TRespostaRoteirizada::Json(201, CEstornoJSON));
        Servidor().Rotear("PUT", "/v1/vendas-estornos/3000000011",
                          TRespostaRoteirizada::Json(200, CEstornoJSON));
        const TVendaEstornoAcessoRemoto api = Api();
        // The input has no reversal id, so the value compared here can only come from the server's
        // answer. The same goes for the version 2 after the update.
        QCOMPARE(api.Criar(c.Dados).Id, 3000000011);
        QCOMPARE(api.Atualizar(3000000011, c.Dados).Versao, 2);
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 2);
        QCOMPARE(novas.at(0).Metodo, QByteArray("POST"));
        QCOMPARE(novas.at(1).Metodo, QByteArray("PUT"));
        QCOMPARE(novas.at(0).Corpo, c.Corpo);
        QCOMPARE(novas.at(1).Corpo, c.Corpo);
        // DadosJSON is checked without a request as well. Converting to Latin-1 loses nothing,
        // because characters beyond ASCII are already escaped.
        QCOMPARE(TVendaEstornoAcessoRemoto::DadosJSON(c.Dados).toLatin1(), c.Corpo);
    }

    // The whole reversal read, its sale inside: 64-bit ids, instants in UTC, strict decimals.
    void leituraDoEstorno()
    {
        Servidor().Rotear("GET", "/v1/vendas-estornos/3000000011",
                          TRespostaRoteirizada::Json(200, CEstornoJSON));
        const TVendaEstorno e = Api().Obter(3000000011);
        QCOMPARE(e.Id, 3000000011);
        QCOMPARE(e.UUID, u"9a1f-02"_s);
        QCOMPARE(e.Numero, 4000000012);
        // Ties the constant to the "F" on the wire; changing either one alone breaks this line.
        QCOMPARE(e.Situacao, CSituacaoEstornoFinalizado);
        QCOMPARE(e.IdMotivo, 3);
        QCOMPARE(e.DescricaoMotivo, u"Produto com defeito"_s);
        QCOMPARE(e.TextoComplementar, u"Tela trincada"_s);
        QCOMPARE(e.IdUsuarioCriacao, 1);
        QCOMPARE(e.NomeUsuarioCriacao, u"maria"_s);
        QCOMPARE(e.IdUsuarioFinalizacao, 2);
        QCOMPARE(e.NomeUsuarioFinalizacao, u"Gerente"_s);
        // Compared as instants, so a reader that took 09:15 for local time would fail on a machine
        // outside UTC.
        QCOMPARE(e.CriadoEmUtc, QDateTime(QDate(2026, 12, 11), QTime(9, 15), Qt::UTC));
        QCOMPARE(e.AlteradoEmUtc, QDateTime(QDate(2026, 12, 11), QTime(10, 0, 0, 250), Qt::UTC));
        QCOMPARE(e.FinalizadoEmUtc, e.AlteradoEmUtc);
        QCOMPARE(e.Versao, 2);
        const TVendaEstornoVenda &v = e.Venda;
        QCOMPARE(v.IdVenda, 3000000007);
        QCOMPARE(v.NumeroVenda, 4000000008);
        QCOMPARE(v.SituacaoVenda, u"F"_s);
        QCOMPARE(v.NomeCliente, u"José"_s);
        QCOMPARE(v.TotalVenda, D(u"1234.5"_s));
        QCOMPARE(v.FinalizadoEmUtc, QDateTime(QDate(2026, 12, 10), QTime(11, 30), Qt::UTC));
        QCOMPARE(v.QuantidadeItens, 3);
        QCOMPARE(v.ValorLiquidado, D(u"100"_s));
        QCOMPARE(v.QuantidadeRetiradas, 0);
        // The fixture sends null here, and 0 stands for a sale that no reversal names.
        QCOMPARE(v.IdVendaEstorno, 0);
        QCOMPARE(v.Impedimento, QString());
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
        // Read through Finalizar and not Obter, so the answer to a POST is held to the same
        // lenient rules as a plain lookup.
        Servidor().Rotear("POST", "/v1/vendas-estornos/3000000011/finalizar",
                          TRespostaRoteirizada::Json(200, TrocarTrecho(CEstornoJSON, c.De, c.Para)));
        QCOMPARE(c.Campo(Api().Finalizar(3000000011, 1)), c.Esperado);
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
        // One wildcard route serves all five operations, so the arguments passed below have no
        // influence on the answer.
        Servidor().Rotear("GET", "/v1/*", TRespostaRoteirizada::Json(200, c.Corpo));
        const TVendaEstornoAcessoRemoto api = Api();
        // Only makes the call; DescreverFalhaAPI runs it and turns the exception into the text
        // that is compared.
        const auto chamar = [&api, &c] {
            switch (c.Operacao) {
            case TOperacao::Estorno:
                api.Obter(1);
                break;
            case TOperacao::Lista:
                api.Listar({}, 1, 20);
                break;
            case TOperacao::Motivos:
                api.ListarMotivos();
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

    // The list rows, the reasons and the sales in the server's order; the next-page flag read leniently.
    void leituraDasListas()
    {
        // Same row with a final instant set, so the two rows can be told apart and a null and a
        // real date are read side by side.
        const QByteArray segunda = TrocarTrecho(CListagemJSON, "\"finalizado_em_utc\":null",
                                                "\"finalizado_em_utc\":\"2026-12-12T08:00:00Z\"");
        // The flag is sent as the text "true". Anything but a JSON boolean reads as false, hence
        // no next page below, although the word says otherwise.
        Servidor().Rotear("GET", "/v1/vendas-estornos?*",
                          TRespostaRoteirizada::Json(200, PaginaJSON({CListagemJSON, segunda}, "\"true\"")));
        const TVendaEstornoPagina pagina = Api().Listar({}, 1, 20);
        QVERIFY(!pagina.TemProximaPagina);
        QCOMPARE(pagina.Estornos.size(), 2);
        const TVendaEstornoItemListagem &l = pagina.Estornos.first();
        QCOMPARE(l.Id, 3000000011);
        QCOMPARE(l.Numero, 4000000012);
        QCOMPARE(l.Situacao, CSituacaoEstornoPendente);
        QCOMPARE(l.IdVenda, 3000000007);
        QCOMPARE(l.NumeroVenda, 4000000008);
        QCOMPARE(l.NomeCliente, u"José"_s);
        QCOMPARE(l.TotalVenda, D(u"1234.5"_s));
        QCOMPARE(l.DescricaoMotivo, u"Produto com defeito"_s);
        QCOMPARE(l.NomeUsuarioCriacao, u"maria"_s);
        QCOMPARE(l.CriadoEmUtc, QDateTime(QDate(2026, 12, 11), QTime(9, 15), Qt::UTC));
        QVERIFY(!l.FinalizadoEmUtc.isValid());
        QCOMPARE(l.Versao, 1);
        QCOMPARE(pagina.Estornos.at(1).FinalizadoEmUtc, QDateTime(QDate(2026, 12, 12), QTime(8, 0), Qt::UTC));

        Servidor().Rotear("GET", "/v1/vendas-estornos/opcoes-motivos",
                          TRespostaRoteirizada::Json(200, CMotivosJSON));
        const QList<TVendaEstornoOpcaoMotivo> motivos = Api().ListarMotivos();
        QCOMPARE(motivos.size(), 2);
        QCOMPARE(motivos.at(0).Id, 3);
        QCOMPARE(motivos.at(0).Descricao, u"Produto com defeito"_s);
        QCOMPARE(motivos.at(1).Id, 1);

        // Two special values at once: a null client name, which must read as empty, and a filled
        // impediment, which must reach the caller unchanged.
        const QByteArray impedida = TrocarTrecho(VendaJSON(9, 10, "null"), "\"impedimento\":\"\"",
                                                 "\"impedimento\":\"Já estornada.\"");
        Servidor().Rotear("GET", "/v1/vendas-estornos/opcoes-vendas?*",
                          TRespostaRoteirizada::Json(200, PaginaJSON({CVendaJSON, impedida})));
        const TVendaEstornoPaginaVendas vendas = Api().ListarVendas({}, 1, 20);
        // PaginaJSON sends a real boolean by default, so here the same word does count as a next
        // page.
        QVERIFY(vendas.TemProximaPagina);
        QCOMPARE(vendas.Vendas.size(), 2);
        QCOMPARE(vendas.Vendas.at(0).IdVenda, 3000000007);
        QCOMPARE(vendas.Vendas.at(1).NomeCliente, QString());
        QCOMPARE(vendas.Vendas.at(1).Impedimento, u"Já estornada."_s);
    }

    // The source refuses a missing client before anything else.
    void fonteExigeCliente()
    {
        // The exception comes from the constructor, so a source without a client can't exist and
        // fail later, at its first search. Its message is the name of the argument.
        QCOMPARE(
            MensagemDaFalha<EArgumentNilException>([] { TVendaEstornoVendaFontePesquisa fonte(nullptr); }),
            u"AAPI"_s);
    }

    // A sale searched becomes a row with its 64-bit id and is kept: looking it up again asks nothing, and the
    // id that reaches the reversal's body is the sale's own, never cut to 32 bits.
    void fonteGuardaVendaDe64Bits()
    {
        TVendaEstornoAcessoRemoto api = Api();
        // The source receives only the address of the client and calls it in later lookups, so api
        // has to be declared first and outlive it.
        TVendaEstornoVendaFontePesquisa fonte(&api);
        // The route spells out the full query, so it also checks that the search is trimmed and
        // encoded: "  José " has to arrive as Jos%C3%A9.
        Servidor().Rotear(
            "GET", "/v1/vendas-estornos/opcoes-vendas?pagina=1&tamanho_pagina=20&pesquisa=Jos%C3%A9",
            TRespostaRoteirizada::Json(200, PaginaJSON({CVendaJSON, VendaJSON(12, 13, "\"\"")}, "false")));
        const TPaginaPesquisa pagina = fonte.Pesquisar(1, 20, u"  José "_s);
        QVERIFY(!pagina.TemProximaPagina);
        QCOMPARE(pagina.Itens.size(), 2);
        const TItemPesquisa &item = pagina.Itens.first();
        QCOMPARE(item.Id, 3000000007);
        QCOMPARE(item.Codigo, u"4000000008"_s);
        QCOMPARE(item.Descricao, u"José"_s);
        // The row shows the sale's total with regional separators, which is why the expectation
        // goes through Local.
        QCOMPARE(item.Complemento, Local(u"1.234,50"_s));
        // The second sale has an empty client name, and the row replaces it with a fixed label so
        // that it never shows blank.
        QCOMPARE(pagina.Itens.at(1).Descricao, u"Consumidor não identificado"_s);
        QCOMPARE(Novas().size(), 1);

        TItemPesquisa porId;
        // No route for the single-sale lookup is set in this test, so the answer has to come from
        // what the search kept.
        QVERIFY(fonte.ObterPorId(3000000007, porId));
        QCOMPARE(porId.Id, 3000000007);
        TVendaEstornoVenda venda;
        QVERIFY(fonte.ObterVenda(3000000007, venda));
        QCOMPARE(venda.IdVenda, 3000000007);
        QCOMPARE(venda.ValorLiquidado, D(u"100"_s));
        // 3000000007 cut to 32 bits is -1294967289; that sale was never seen.
        QVERIFY(!fonte.ObterVenda(qint64(qint32(3000000007LL)), venda));
        // Still one request: both lookups were served from memory, and the negative id was refused
        // without asking the server.
        QCOMPARE(Novas().size(), 1);

        Servidor().Rotear("POST", "/v1/vendas-estornos", TRespostaRoteirizada::Json(201, CEstornoJSON));
        // Takes the id from the search row, following the path of a user's choice into the body.
        // Version 0 goes with a reversal not yet saved.
        api.Criar({porId.Id, 3, {}, 0});
        QVERIFY(Novas().last().Corpo.startsWith("{\"id_venda\":3000000007,"));
    }

    // A sale not in the cache is asked for once and kept; what the server updates replaces the kept one.
    void fonteObterVenda()
    {
        TVendaEstornoAcessoRemoto api = Api();
        TVendaEstornoVendaFontePesquisa fonte(&api);
        Servidor().Rotear("GET", "/v1/vendas-estornos/opcoes-vendas/3000000007",
                          TRespostaRoteirizada::Json(200, CVendaJSON));
        TVendaEstornoVenda venda;
        // Leftover content that a refused lookup must wipe, so a caller can't mistake an earlier
        // sale for the result.
        venda.NomeCliente = u"resto"_s;
        QVERIFY(!fonte.ObterVenda(0, venda));
        QCOMPARE(venda.NomeCliente, QString());
        QVERIFY(!fonte.ObterVenda(-3000000007, venda));
        // Zero and negative ids are turned down locally, so no request goes out.
        QCOMPARE(Novas().size(), 0);
        QVERIFY(fonte.ObterVenda(3000000007, venda));
        QVERIFY(fonte.ObterVenda(3000000007, venda));
        QCOMPARE(Novas().size(), 1);

        // A copy with the same IdVenda, which is what makes AdicionarVenda replace the kept sale
        // rather than add another.
        TVendaEstornoVenda impedida = venda;
        impedida.Impedimento = u"Já retirada."_s;
        fonte.AdicionarVenda(impedida);
        QVERIFY(fonte.ObterVenda(3000000007, venda));
        QCOMPARE(venda.Impedimento, u"Já retirada."_s);
        // The changed impediment was read back without another request, so it came from the
        // replaced entry.
        QCOMPARE(Novas().size(), 1);
    }

    // 404 from the single-sale lookup means the sale is not offered, with nothing kept; any other failure
    // is the caller's.
    void fonteVendaNaoOfertada_data()
    {
        // Only the 404 row expects no exception; there the lookup reports absence through its
        // return value.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("404 não ofertada") << 404 << SemExcecao();
        QTest::newRow("500 propaga") << 500 << u"EHTTPErro ERRO 500: Falhou."_s;
        QTest::newRow("403 propaga") << 403 << u"EHTTPErro ERRO 403: Falhou."_s;
    }

    void fonteVendaNaoOfertada()
    {
        QFETCH(int, status);
        QFETCH(QString, esperado);
        TVendaEstornoAcessoRemoto api = Api();
        TVendaEstornoVendaFontePesquisa fonte(&api);
        Servidor().Rotear(
            "GET", "/v1/vendas-estornos/opcoes-vendas/3000000007",
            TRespostaRoteirizada::Json(status, "{\"codigo\":\"ERRO\",\"mensagem\":\"Falhou.\"}"));
        TItemPesquisa item;
        // Starts as true so that the 404 row proves the lookup returned false. When an exception
        // is raised the assignment never happens and it stays true, which is why the check below
        // lets it pass for rows that expect a failure.
        bool encontrada = true;
        QCOMPARE(DescreverFalhaAPI([&] { encontrada = fonte.ObterPorId(3000000007, item); }), esperado);
        QVERIFY(!encontrada || esperado != SemExcecao());
        // The output item is empty after an exception too, not just after a plain "not found".
        QCOMPARE(item.Id, 0);
        QCOMPARE(DescreverFalhaAPI([&] { fonte.ObterPorId(3000000007, item); }), esperado);
        // Both lookups reached the server: neither a 404 nor a failure is remembered, so a sale
        // that becomes available later can still be found.
        QCOMPARE(Novas().size(), 2);
    }

    // A typed number matches only when the search answers exactly one sale with exactly that number.
    void fonteObterPorCodigo_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosCodigo().size(); ++i)
            QTest::newRow(CasosCodigo().at(i).Nome) << i;
    }

    void fonteObterPorCodigo()
    {
        QFETCH(int, caso);
        const TCasoCodigo &c = CasosCodigo().at(caso);
        TVendaEstornoAcessoRemoto api = Api();
        TVendaEstornoVendaFontePesquisa fonte(&api);
        // The pattern leaves the query open, so the exact search text is checked afterwards from
        // the recorded target.
        Servidor().Rotear("GET", "/v1/vendas-estornos/opcoes-vendas?*",
                          TRespostaRoteirizada::Json(200, PaginaJSON(c.Vendas, "false")));
        TItemPesquisa item;
        QCOMPARE(fonte.ObterPorCodigo(c.Digitado, item), c.Encontra);
        // When nothing matches the item has to stay empty, even though the server did return sales
        // in some of these rows.
        QCOMPARE(item.Id, c.Encontra ? 3000000007 : 0);
        const QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), c.Alvo.isEmpty() ? 0 : 1);
        // A blank input sends nothing, and first() on an empty list is not allowed, so the target
        // is compared only when a request is expected.
        if (!c.Alvo.isEmpty())
            QCOMPARE(novas.first().Alvo, c.Alvo);
    }
};

// The Q_OBJECT class is defined in a source and not in a header, so its moc output has to be
// included below, once the class is complete.
QUELVORA_TESTE_MAIN(tst_venda_estorno_acesso_remoto, TTesteVendaEstornoAcessoRemoto)

} // namespace tst_venda_estorno_acesso_remoto

#include "tst_venda_estorno_acesso_remoto.moc"
