/*
 * Runs the remote login and company/unit selection clients against a scripted local HTTP server
 * and checks both what they send and how they read the answer. A test first registers a reply for
 * a method and path, then calls the client through the shared THTTP, and finally inspects the
 * recorded request, the returned record or the exception. Server and client are rebuilt around
 * each test, so routes and recorded requests do not carry over. Two tables cover the variations:
 * one of calls with their exact body, bearer and status, the other of reply bodies that must be
 * read or refused.
 */
#include "framework/http/http.h"
#include "framework/session/autenticacao_acesso_remoto.h"
#include "framework/session/selecao_empresa_unidade_acesso_remoto.h"
#include "tests/support/programa_testes.h"
#include "tests/support/servidor_http_falso.h"

#include <QTest>

#include <functional>
#include <memory>

namespace tst_autenticacao_contexto {

namespace {

// Adjacent literals are joined into one JSON object. It answers the login test, which compares its
// values one by one, and also serves as the reply to Renovar, so a change here affects both.
const QByteArray GAutenticacaoValida = R"({"access_token":"at-1","refresh_token":"rt-1","expires_in":900,)"
                                       R"("refresh_expires_in":86400,"usuario":{"id":7,"login":"maria",)"
                                       R"("nome_exibicao":"Maria José","administrador_sistema":true,)"
                                       R"("primeiro_acesso":false}})";

// Scripted responses carry a request id: the readers' own errors must not take it.
TRespostaRoteirizada Resposta(int AStatus, const QByteArray &ACorpo)
{
    // The id header is added to successes and errors alike. That lets leitores prove that an error
    // raised while reading a 200 reply leaves IdRequisicao empty, although an id was there to be
    // taken.
    TRespostaRoteirizada resposta = TRespostaRoteirizada::Json(AStatus, ACorpo);
    resposta.ComCabecalho("X-Quelvora-Id-Requisicao", "6ba7b810-9dad-41d1-80b4-00c04fd430c8");
    return resposta;
}

} // namespace

using TOperacaoAPI = std::function<void(THTTP &)>;
} // namespace tst_autenticacao_contexto

// The macro specialises a Qt template and has to stand at global scope, which is why the namespace
// is closed before it and opened again after it. It must also come before addColumn and QFETCH use
// the type.
Q_DECLARE_METATYPE(tst_autenticacao_contexto::TOperacaoAPI)

namespace tst_autenticacao_contexto {

// QtTest calls init before and cleanup after each row of a table, not just each test function, so
// a row cannot see the routes of the previous one.
class TTesteAutenticacaoContexto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TServidorHTTPFalso> FServidor;
    // Declared after the server so that, even without cleanup, members are destroyed in reverse
    // order and the client goes before the server it points to.
    std::unique_ptr<THTTP> FHTTP;

private slots:
    void initTestCase()
    {
        // The identity is set through a static function, so once for the whole class is enough; it
        // is in place before init builds the first client.
        THTTP::ConfigurarIdentidadeAplicacao(TPlataformaIdentidadeAplicacao::Create(
            QStringLiteral("quelvora-erp-desktop"), QStringLiteral("0.2.0"), 3));
    }

    void init()
    {
        FServidor = std::make_unique<TServidorHTTPFalso>();
        // The client takes its address from the running server, so the server has to be created
        // first.
        FHTTP = std::make_unique<THTTP>(FServidor->Origem(), 2000, 5000);
    }

    void cleanup()
    {
        // Same order as destruction: the client is dropped while its server still exists.
        FHTTP.reset();
        FServidor.reset();
    }

    void clienteNuloRecusado()
    {
        // This macro checks the exception's type and nothing else, which is enough for the first
        // client.
        QVERIFY_THROWS_EXCEPTION(EArgumentNilException, TAutenticacaoAcessoRemoto(nullptr));
        // Written out by hand because the message is compared too: it must be the name of the null
        // argument. If the constructor returned normally, QFAIL would end the test.
        try {
            TSelecaoEmpresaUnidadeAcessoRemoto contexto(nullptr);
            QFAIL("EArgumentNilException esperada");
        } catch (const EArgumentNilException &erro) {
            QCOMPARE(erro.Message(), QStringLiteral("AHTTP"));
        }
    }

    void loginEnviaCorpoEscapadoSemBearer()
    {
        // Only this method and path are scripted, so the call has to use both to receive the valid
        // reply.
        FServidor->Rotear("POST", "/v1/auth/login", Resposta(200, GAutenticacaoValida));
        TAutenticacaoAcessoRemoto api(FHTTP.get());
        // The password mixes two accented letters, a quote and a line feed so that each kind of
        // escaping appears in one short body.
        const TAutenticacaoResultado r =
            api.Login(QStringLiteral("maria"), QStringLiteral("Çafé\"1\n"), QStringLiteral("PC-01"));

        const TRequisicaoGravada requisicao = FServidor->UltimaRequisicao();
        QCOMPARE(requisicao.Corpo,
                 QByteArray("{\"login\":\"maria\",\"senha\":\"\\u00C7af\\u00E9\\\"1\\u000A\","
                            "\"identificacao_dispositivo\":\"PC-01\"}"));
        QCOMPARE(requisicao.Cabecalho("Content-Type"), QByteArray("application/json"));
        // There is no token before login, so the header must be absent, not merely empty.
        QVERIFY(!requisicao.PossuiCabecalho("Authorization"));

        // Each field is checked against a different JSON member. The two expiry times differ (900
        // and 86400), as do the two tokens, so swapped members would be noticed.
        QCOMPARE(r.TokenAcesso, QStringLiteral("at-1"));
        QCOMPARE(r.TokenRenovacao, QStringLiteral("rt-1"));
        QCOMPARE(r.SegundosParaExpirarAcesso, 900);
        QCOMPARE(r.SegundosParaExpirarRenovacao, 86400);
        QCOMPARE(r.IdUsuario, 7);
        QCOMPARE(r.Login, QStringLiteral("maria"));
        QCOMPARE(r.NomeExibicao, QStringLiteral("Maria José"));
        QCOMPARE(r.AdministradorSistema, true);
        QCOMPARE(r.PrimeiroAcesso, false);
    }

    void chamadasDeAutenticacao_data()
    {
        // The operation is stored as a function because chamadasDeAutenticacao runs it twice, once
        // for each scripted status. Each lambda builds its client on the THTTP it is given, since
        // no client exists yet while the table is filled.
        QTest::addColumn<TOperacaoAPI>("operacao");
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QByteArray>("alvo");
        QTest::addColumn<int>("statusEsperado");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QByteArray>("bearer"); // null: no Authorization

        // The refresh token travels in the body and no bearer is sent. QByteArray compares null
        // and empty as equal, so the null in the last column matches a header that is not there.
        QTest::newRow("Renovar") << TOperacaoAPI([](THTTP &h) {
            TAutenticacaoAcessoRemoto(&h).Renovar(QStringLiteral("rt-9"));
        }) << QByteArray("POST") << QByteArray("/v1/auth/refresh")
                                 << 200 << QByteArray(R"({"refresh_token":"rt-9"})") << QByteArray();
        // A 204 row with no body: the request must then carry no Content-Type either.
        QTest::newRow("Logout") << TOperacaoAPI([](THTTP &h) {
            TAutenticacaoAcessoRemoto(&h).Logout(QStringLiteral("at-9"));
        }) << QByteArray("POST") << QByteArray("/v1/auth/logout")
                                << 204 << QByteArray() << QByteArray("Bearer at-9");
        QTest::newRow("ValidarSenhaDesbloqueio") << TOperacaoAPI([](THTTP &h) {
            TAutenticacaoAcessoRemoto(&h).ValidarSenhaDesbloqueio(QStringLiteral("at-9"),
                                                                  QStringLiteral("s1"));
        }) << QByteArray("POST") << QByteArray("/v1/auth/desbloquear")
                                                 << 204 << QByteArray(R"({"senha":"s1"})")
                                                 << QByteArray("Bearer at-9");
        // This row and the next cover two different calls: this one is a PUT that also sends the
        // confirmation, the next a POST to another path with only the current and the new
        // password.
        QTest::newRow("AlterarSenha")
            << TOperacaoAPI([](THTTP &h) {
                   TAutenticacaoAcessoRemoto(&h).AlterarSenha(QStringLiteral("at-9"), QStringLiteral("a"),
                                                              QStringLiteral("b"), QStringLiteral("c"));
               })
            << QByteArray("PUT") << QByteArray("/v1/auth/senha") << 204
            << QByteArray(R"({"senha_atual":"a","nova_senha":"b","confirmacao_senha":"c"})")
            << QByteArray("Bearer at-9");
        QTest::newRow("AlterarSenhaAtual") << TOperacaoAPI([](THTTP &h) {
            TAutenticacaoAcessoRemoto(&h).AlterarSenhaAtual(QStringLiteral("at-9"), QStringLiteral("a"),
                                                            QStringLiteral("b"));
        }) << QByteArray("POST") << QByteArray("/v1/auth/alterar-senha")
                                           << 204 << QByteArray(R"({"senha_atual":"a","nova_senha":"b"})")
                                           << QByteArray("Bearer at-9");
        // The ids 3 and 14 must reach the body as JSON numbers, and the reply chosen for this path
        // repeats them.
        QTest::newRow("Selecionar") << TOperacaoAPI([](THTTP &h) {
            TSelecaoEmpresaUnidadeAcessoRemoto(&h).Selecionar(QStringLiteral("at-9"), 3, 14);
        }) << QByteArray("PUT") << QByteArray("/v1/auth/contexto")
                                    << 200 << QByteArray(R"({"id_empresa":3,"id_unidade":14})")
                                    << QByteArray("Bearer at-9");
        QTest::newRow("Listar") << TOperacaoAPI([](THTTP &h) {
            TSelecaoEmpresaUnidadeAcessoRemoto(&h).Listar(QStringLiteral("at-9"));
        }) << QByteArray("GET") << QByteArray("/v1/auth/contextos")
                                << 200 << QByteArray() << QByteArray("Bearer at-9");
    }

    // Each call goes where it should with exactly its body; the status it expects passes and any other one,
    // even a success, becomes the error the response carries.
    void chamadasDeAutenticacao()
    {
        QFETCH(TOperacaoAPI, operacao);
        QFETCH(QByteArray, metodo);
        QFETCH(QByteArray, alvo);
        QFETCH(int, statusEsperado);
        QFETCH(QByteArray, corpo);
        QFETCH(QByteArray, bearer);

        // The reader of each call needs a body it accepts, so the reply is picked by the end of
        // the path. "/v1/auth/contextos" does not end with "contexto", so the first test leaves it
        // for the second. The remaining row that expects 200, Renovar, gets the authentication
        // reply.
        const QByteArray respostaValida = alvo.endsWith("contexto")
                                              ? QByteArray(R"({"id_empresa":3,"id_unidade":14})")
                                          : alvo.endsWith("contextos") ? QByteArray(R"({"empresas":[]})")
                                                                       : GAutenticacaoValida;
        // A 204 reply is sent with an empty body; the valid one is used only by the rows that
        // expect 200.
        FServidor->Rotear(metodo, alvo,
                          Resposta(statusEsperado, statusEsperado == 204 ? QByteArray() : respostaValida));
        // An exception here fails the row: with the expected status the call has to return
        // normally.
        operacao(*FHTTP);
        const TRequisicaoGravada requisicao = FServidor->UltimaRequisicao();
        QCOMPARE(requisicao.Metodo, metodo);
        QCOMPARE(requisicao.Corpo, corpo);
        QCOMPARE(requisicao.Cabecalho("Authorization"), bearer);
        // Content-Type must be present exactly when there is a body, so GET and body-less POST
        // rows expect it to be missing.
        QCOMPARE(requisicao.PossuiCabecalho("Content-Type"), !corpo.isEmpty());

        // Picks another success code: a row expecting 204 gets 200, and a row expecting 200 gets
        // 201. A client that accepted the whole 2xx range would pass the first half of the test
        // and fail here.
        const int outroStatus = statusEsperado == 204 ? 200 : 201;
        // Registers the same method and path again, so the second call of the same operation
        // receives this error body in place of the valid one.
        FServidor->Rotear(
            metodo, alvo,
            Resposta(outroStatus, R"({"codigo":"SESSAO_EXPIRADA","mensagem":"Sessão expirada."})"));
        try {
            operacao(*FHTTP);
            QFAIL("EHTTPErro esperado");
        } catch (const EHTTPErro &erro) {
            QCOMPARE(erro.CodigoStatusHTTP(), outroStatus);
            QCOMPARE(erro.CodigoErro(), QStringLiteral("SESSAO_EXPIRADA"));
            // Only the start is compared: the server's own message, a line break and the support
            // code label. What follows the label is not checked here.
            QVERIFY(erro.Message().startsWith(QStringLiteral("Sessão expirada.\r\nCódigo de suporte: ")));
        }
    }

    void listarContextos()
    {
        // The two companies differ on purpose: the first is the default one and has two units, the
        // second has an empty unit list, which must be accepted as it is.
        FServidor->Rotear("GET", "/v1/auth/contextos", Resposta(200, R"({
            "contexto_atual": {"id_empresa": 3, "id_unidade": 14},
            "empresas": [
              {"id": 3, "nome_legal": "Mercado Bom Preço LTDA", "nome_exibicao": "Bom Preço", "empresa_padrao": true,
               "unidades": [{"id": 14, "codigo": "001", "nome": "Matriz", "tipo": "Loja"},
                            {"id": 15, "codigo": "002", "nome": "Depósito", "tipo": null}]},
              {"id": 4, "nome_legal": "Filial Sul", "nome_exibicao": "Sul", "empresa_padrao": false, "unidades": []}
            ]})"));
        const TSelecaoEmpresaUnidadeOpcoes opcoes =
            TSelecaoEmpresaUnidadeAcessoRemoto(FHTTP.get()).Listar(QStringLiteral("at"));
        QCOMPARE(opcoes.IdEmpresaAtual, 3);
        QCOMPARE(opcoes.IdUnidadeAtual, 14);
        QCOMPARE(opcoes.Empresas.size(), 2);
        // A reference into opcoes, valid while that local lives; it is const, so its list cannot
        // be resized underneath.
        const TSelecaoEmpresaUnidadeOpcaoEmpresa &primeira = opcoes.Empresas.at(0);
        QCOMPARE(primeira.RazaoSocial, QStringLiteral("Mercado Bom Preço LTDA"));
        QCOMPARE(primeira.NomeExibicao, QStringLiteral("Bom Preço"));
        QVERIFY(primeira.EmpresaPadrao);
        QCOMPARE(primeira.Units.size(), 2);
        // The second unit is the one examined, which also proves that units keep the order of the
        // reply.
        QCOMPARE(primeira.Units.at(1).Id, 15);
        QCOMPARE(primeira.Units.at(1).Codigo, QStringLiteral("002"));
        QCOMPARE(primeira.Units.at(1).Nome, QStringLiteral("Depósito"));
        QCOMPARE(primeira.Units.at(1).NomeTipo, QString()); // null reads as empty text
        QVERIFY(opcoes.Empresas.at(1).Units.isEmpty());
    }

    void selecionarContexto()
    {
        FServidor->Rotear(
            "PUT", "/v1/auth/contexto",
            Resposta(200,
                     R"({"id_empresa":3,"id_unidade":14,"permissoes":["VENDA.CONSULTAR","CLIENTE.CRIAR"]})"));
        // The ids passed in equal those in the reply, and the permissions must come back complete
        // and in the order sent.
        const TSelecaoEmpresaUnidadeSelecionada s =
            TSelecaoEmpresaUnidadeAcessoRemoto(FHTTP.get()).Selecionar(QStringLiteral("at"), 3, 14);
        QCOMPARE(s.IdEmpresa, 3);
        QCOMPARE(s.IdUnidade, 14);
        QCOMPARE(s.Permissoes,
                 (QStringList{QStringLiteral("VENDA.CONSULTAR"), QStringLiteral("CLIENTE.CRIAR")}));
    }

    // One table serves three readers; the path in the first column decides which one runs. The
    // last two columns matter only in rows that read successfully, since the others throw before
    // any comparison.
    void leitores_data()
    {
        QTest::addColumn<QByteArray>("alvo");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("mensagem"); // empty: read succeeds; "JSON": the JSON reader's own error
        QTest::addColumn<int>("idEmpresaAtual");
        QTest::addColumn<int>("permissoes");

        // These fragments are valid in themselves, so each row breaks a single thing and the
        // expected error can come only from that.
        const QByteArray login = "/v1/auth/login", ctx = "/v1/auth/contextos", sel = "/v1/auth/contexto";
        const QByteArray usuario =
            R"("usuario":{"id":7,"login":"m","nome_exibicao":"M","administrador_sistema":false,"primeiro_acesso":true})";
        const QByteArray tokens =
            R"("access_token":"a","refresh_token":"r","expires_in":1,"refresh_expires_in":2)";
        const QByteArray empresa =
            R"({"id":1,"nome_legal":"L","nome_exibicao":"E","empresa_padrao":false,"unidades":[]})";

        // A list, text that is not JSON and an empty body give the same message: without an object
        // at the top there is nothing to read.
        QTest::newRow("autenticacao lista no topo")
            << login << QByteArray("[1]")
            << QStringLiteral("A API retornou uma resposta de autenticação inválida.") << 0 << 0;
        QTest::newRow("autenticacao nao JSON")
            << login << QByteArray("<html/>")
            << QStringLiteral("A API retornou uma resposta de autenticação inválida.") << 0 << 0;
        QTest::newRow("autenticacao vazia")
            << login << QByteArray()
            << QStringLiteral("A API retornou uma resposta de autenticação inválida.") << 0 << 0;
        // Null and absent give the same message, while a user of the wrong type, as in the text
        // row below, ends in the JSON reader's own exception.
        QTest::newRow("usuario nulo") << login << ("{" + tokens + R"(,"usuario":null})")
                                      << QStringLiteral("A API não retornou os dados do usuário.") << 0 << 0;
        QTest::newRow("usuario ausente")
            << login << ("{" + tokens + "}") << QStringLiteral("A API não retornou os dados do usuário.") << 0
            << 0;
        QTest::newRow("usuario texto")
            << login << ("{" + tokens + R"(,"usuario":"x"})") << QStringLiteral("JSON") << 0 << 0;
        QTest::newRow("token ausente")
            << login << ("{" + usuario + R"(,"refresh_token":"r","expires_in":1,"refresh_expires_in":2})")
            << QStringLiteral("JSON") << 0 << 0;
        // "1" in quotes is not converted to a number: the expiry must be a JSON number.
        QTest::newRow("expiracao texto")
            << login
            << ("{" + usuario +
                R"(,"access_token":"a","refresh_token":"r","expires_in":"1","refresh_expires_in":2})")
            << QStringLiteral("JSON") << 0 << 0;
        QTest::newRow("autenticacao valida")
            << login << ("{" + tokens + "," + usuario + "}") << QString() << 0 << 0;

        QTest::newRow("contextos nao objeto")
            << ctx << QByteArray("null") << QStringLiteral("A API retornou uma lista de contextos inválida.")
            << 0 << 0;
        QTest::newRow("empresas ausente")
            << ctx << QByteArray(R"({"contexto_atual":null})")
            << QStringLiteral("A API não retornou as empresas disponíveis.") << 0 << 0;
        QTest::newRow("empresas nula")
            << ctx << QByteArray(R"({"empresas":null})")
            << QStringLiteral("A API não retornou as empresas disponíveis.") << 0 << 0;
        QTest::newRow("empresas objeto")
            << ctx << QByteArray(R"({"empresas":{}})") << QStringLiteral("JSON") << 0 << 0;
        QTest::newRow("empresa nao objeto")
            << ctx << QByteArray(R"({"empresas":[1]})")
            << QStringLiteral("A API retornou uma empresa inválida.") << 0 << 0;
        QTest::newRow("unidades ausente")
            << ctx
            << QByteArray(
                   R"({"empresas":[{"id":1,"nome_legal":"L","nome_exibicao":"E","empresa_padrao":false}]})")
            << QStringLiteral("A API não retornou as unidades da empresa.") << 0 << 0;
        QTest::newRow("unidade nao objeto")
            << ctx
            << QByteArray(
                   R"({"empresas":[{"id":1,"nome_legal":"L","nome_exibicao":"E","empresa_padrao":false,"unidades":["u"]}]})")
            << QStringLiteral("A API retornou uma unidade inválida.") << 0 << 0;
        // Without a current context the ids stay at 0, and that is a normal answer, not an error.
        QTest::newRow("sem contexto atual")
            << ctx << ("{\"empresas\":[" + empresa + "]}") << QString() << 0 << 0;
        // An id of the wrong type inside the optional current context reads as 0 instead of
        // failing, unlike the required ids of the other rows.
        QTest::newRow("contexto atual com id texto")
            << ctx
            << ("{\"contexto_atual\":{\"id_empresa\":\"5\",\"id_unidade\":2},\"empresas\":[" + empresa + "]}")
            << QString() << 0 << 0;
        // The unit id may be missing while the company id is still read. The only company listed
        // has id 1, so 5 also shows that the current id is not matched against the list.
        QTest::newRow("contexto atual numerico")
            << ctx << ("{\"contexto_atual\":{\"id_empresa\":5},\"empresas\":[" + empresa + "]}") << QString()
            << 5 << 0;

        QTest::newRow("selecao nao objeto")
            << sel << QByteArray("\"ok\"")
            << QStringLiteral("A API retornou uma seleção de contexto inválida.") << 0 << 0;
        QTest::newRow("permissao numerica")
            << sel << QByteArray(R"({"id_empresa":1,"id_unidade":2,"permissoes":["A.B",3]})")
            << QStringLiteral("A API retornou uma permissão inválida.") << 0 << 0;
        // Absent and null permissions both read as an empty list; a non-text item, as in the row
        // above, refuses the whole reply.
        QTest::newRow("sem permissoes")
            << sel << QByteArray(R"({"id_empresa":1,"id_unidade":2})") << QString() << 0 << 0;
        QTest::newRow("permissoes nulas")
            << sel << QByteArray(R"({"id_empresa":1,"id_unidade":2,"permissoes":null})") << QString() << 0
            << 0;
        QTest::newRow("id de unidade ausente")
            << sel << QByteArray(R"({"id_empresa":1,"permissoes":[]})") << QStringLiteral("JSON") << 0 << 0;
    }

    void leitores()
    {
        QFETCH(QByteArray, alvo);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, mensagem);
        QFETCH(int, idEmpresaAtual);
        QFETCH(int, permissoes);

        // The method follows from the path, as in the clients: login is a POST, the list a GET and
        // the selection a PUT.
        const QByteArray metodo = alvo.endsWith("login")       ? "POST"
                                  : alvo.endsWith("contextos") ? "GET"
                                                               : "PUT";
        FServidor->Rotear(metodo, alvo, Resposta(200, corpo));
        // Shared by the three outcomes below. A QCOMPARE that fails in here records the failure
        // but returns only from the lambda. The login branch compares nothing, because reading
        // without an exception is what counts.
        const auto ler = [&] {
            if (alvo.endsWith("login")) {
                TAutenticacaoAcessoRemoto(FHTTP.get())
                    .Login(QStringLiteral("m"), QStringLiteral("s"), QStringLiteral("d"));
            } else if (alvo.endsWith("contextos")) {
                QCOMPARE(TSelecaoEmpresaUnidadeAcessoRemoto(FHTTP.get())
                             .Listar(QStringLiteral("t"))
                             .IdEmpresaAtual,
                         idEmpresaAtual);
            } else {
                QCOMPARE(TSelecaoEmpresaUnidadeAcessoRemoto(FHTTP.get())
                             .Selecionar(QStringLiteral("t"), 1, 2)
                             .Permissoes.size(),
                         permissoes);
            }
        };
        // An empty message means the body is good, "JSON" means only the exception's type is
        // checked, and other text is the exact message of an EHTTPErro.
        if (mensagem.isEmpty()) {
            ler();
        } else if (mensagem == QLatin1String("JSON")) {
            QVERIFY_THROWS_EXCEPTION(EJSONParseException, ler());
        } else {
            try {
                ler();
                QFAIL("EHTTPErro esperado");
            } catch (const EHTTPErro &erro) {
                QCOMPARE(erro.Message(), mensagem);
                QCOMPARE(erro.CodigoErro(), QStringLiteral("RESPOSTA_INVALIDA"));
                // The exchange itself succeeded, so the error keeps status 200 and is told apart
                // by its own code. The id stays empty although the reply carried one.
                QCOMPARE(erro.CodigoStatusHTTP(), 200);
                QVERIFY(erro.IdRequisicao().isEmpty());
            }
        }
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_session_api, TTesteAutenticacaoContexto)

} // namespace tst_autenticacao_contexto

#include "tst_autenticacao_contexto.moc"
