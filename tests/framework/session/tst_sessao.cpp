/*
 * Exercises the session manager end to end against a fake HTTP server running in the test process,
 * with a clock that moves only when a test assigns it. Before each test or data row a new server
 * gets its scripted replies, then a session is built on that server's address. Tests log in, list
 * the contexts, select one, and then move the clock or replace a route to force renewal, refusal
 * or failure. Checks look at both sides: the state the session reports and the requests the server
 * recorded. The last tests cover the remote-access base class and the process-wide session.
 */
#include "framework/http/http.h"
#include "framework/session/acesso_remoto_base.h"
#include "framework/session/sessao.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/servidor_http_falso.h"

#include <QElapsedTimer>
#include <QTest>

#include <thread>

namespace tst_sessao {

namespace {

// Expected expiry times are computed from this fixed instant: a token of 120 s issued here expires
// at 10:02 UTC, and the renewal token's 3600 s end at 11:00.
const QDateTime GInicio(QDate(2026, 12, 12), QTime(10, 0), Qt::UTC);

// Builds the reply shared by login and refresh. Lifetimes are in seconds, and the renewal token's
// is fixed at 3600. The order of the arg calls matters, because each call fills the
// lowest-numbered placeholders still left: the two tokens take %1 and %2, then come the expiry,
// the user id, and finally the login with the first-access flag.
QByteArray Autenticacao(const char *AToken, int AExpiraEm, int AIdUsuario = 7, const char *ALogin = "maria",
                        bool APrimeiroAcesso = false, const char *ATokenRenovacao = "rt-1")
{
    return QStringLiteral(
               "{\"access_token\":\"%1\",\"refresh_token\":\"%2\",\"expires_in\":%3,"
               "\"refresh_expires_in\":3600,\"usuario\":{\"id\":%4,\"login\":\"%5\","
               "\"nome_exibicao\":\"Maria\",\"administrador_sistema\":false,\"primeiro_acesso\":%6}}")
        .arg(QLatin1String(AToken), QLatin1String(ATokenRenovacao))
        .arg(AExpiraEm)
        .arg(AIdUsuario)
        .arg(QLatin1String(ALogin), APrimeiroAcesso ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

// Tests pick companies and units by position, so the order here matters. The units add up to 3 + 2
// + 0 = 5, the total the session must report. The first company's display name is only spaces,
// which forces the fallback to its legal name.
const QByteArray GContextos = "{\"empresas\":["
                              "{\"id\":3,\"nome_legal\":\"Mercado Bom Preco LTDA\",\"nome_exibicao\":\"  \","
                              "\"empresa_padrao\":true,\"unidades\":["
                              "{\"id\":14,\"codigo\":\"001\",\"nome\":\"Matriz\",\"tipo\":\"Loja\"},"
                              "{\"id\":15,\"codigo\":\"002\",\"nome\":\"Filial\",\"tipo\":\"Loja\"},"
                              "{\"id\":16,\"codigo\":\"003\",\"nome\":\"CD\",\"tipo\":\"Deposito\"}]},"
                              "{\"id\":4,\"nome_legal\":\"Sul LTDA\",\"nome_exibicao\":\"Sul\","
                              "\"empresa_padrao\":false,\"unidades\":["
                              "{\"id\":20,\"codigo\":\"1\",\"nome\":\"A\",\"tipo\":\"Loja\"},"
                              "{\"id\":21,\"codigo\":\"2\",\"nome\":\"B\",\"tipo\":\"Loja\"}]},"
                              "{\"id\":5,\"nome_legal\":\"Vazia\",\"nome_exibicao\":\"Vazia\","
                              "\"empresa_padrao\":false,\"unidades\":[]}]}";

// Echoes company 3 and unit 14, the pair EntrarComContexto picks with its two at(0) calls.
// Reordering GContextos means changing this reply too.
const QByteArray GSelecao = "{\"id_empresa\":3,\"id_unidade\":14,\"permissoes\":[\"VENDA.CONSULTAR\"]}";

// Reply with no body, for success and failure alike. An error status sent this way carries no
// message, so the session's error reads "A API respondeu com HTTP 500." instead of text from the
// server.
TRespostaRoteirizada Vazia(int AStatus)
{
    return TRespostaRoteirizada::Json(AStatus, QByteArray());
}

// A session whose client always goes to the fake server, whatever address the configuration holds, so that
// destinations that must be HTTPS can still be logged in to.
class TSessaoDeTeste final : public TSessaoGerenciador
{
public:
    TSessaoDeTeste(const TConfiguracaoDesktop &AConfiguracao, TRelogioUTC ARelogio, QString AOrigemFalsa)
        : TSessaoGerenciador(AConfiguracao, std::move(ARelogio))
        , FOrigemFalsa(std::move(AOrigemFalsa))
    {}

protected:
    // Only a non-empty address is swapped for the fake server. An empty one is passed on as it is,
    // so that logging in after the destination has been removed still fails for lack of an
    // address.
    std::unique_ptr<THTTP> CriarClienteHTTP() override
    {
        return std::make_unique<THTTP>(Configuracao().URLAPI.isEmpty() ? QString() : FOrigemFalsa, 2000,
                                       5000);
    }

private:
    QString FOrigemFalsa;
};

// A remote-access class as every business area writes one.
class TAcessoDeTeste final : public TAcessoRemotoBase
{
public:
    using TAcessoRemotoBase::TAcessoRemotoBase;
    // Exposes the inherited context check as if it were a business operation, so a test can see
    // which error a caller gets at each stage of logging in.
    void Operar() const { ExigirContexto(); }
};

} // namespace

class TTesteSessao final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TServidorHTTPFalso> FServidor;
    // Shared ownership is needed because TAcessoDeTeste is handed this same pointer.
    std::shared_ptr<TSessaoGerenciador> FSessao;
    // What the session takes as the current time. Assigning it is the only way time passes for
    // token expiry, so tests cross hours without waiting.
    QDateTime FAgora;

    // Needs FServidor to exist already, because its address goes into the configuration. Calling
    // it again replaces the current session, as destinoDescoberto does to get the redirected
    // variant.
    void CriarSessao(bool ADeTeste = false, const QString &AURLAPI = QString())
    {
        TConfiguracaoDesktop configuracao;
        configuracao.URLAPI = AURLAPI.isEmpty() ? FServidor->Origem() : AURLAPI;
        configuracao.TempoLimiteConexaoMs = 2000;
        configuracao.TempoLimiteRespostaMs = 5000;
        // The remembered login starts switched on and filled in, so that destinoDescoberto can
        // prove that applying a destination clears both values.
        configuracao.LembrarUltimoLogin = true;
        configuracao.UltimoLogin = QStringLiteral("maria");
        // Captures the fixture rather than a copy of the time, so a later change to FAgora is seen
        // at the session's next reading.
        const TRelogioUTC relogio = [this] { return FAgora; };
        if (ADeTeste)
            FSessao = std::make_shared<TSessaoDeTeste>(configuracao, relogio, FServidor->Origem());
        else
            FSessao = std::make_shared<TSessaoGerenciador>(configuracao, relogio);
    }

    // Brings the session to its full working state. The order is fixed: listing needs the login's
    // token, and selecting needs options taken from the list. The spaces around the device name
    // are deliberate, since reautenticar later looks for the trimmed form.
    void EntrarComContexto()
    {
        FSessao->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QStringLiteral("  PC-01 "));
        const TSelecaoEmpresaUnidadeOpcoes opcoes = FSessao->ListarAcessoEContextos();
        FSessao->SelecionarContextoAcesso(opcoes.Empresas.at(0), opcoes.Empresas.at(0).Units.at(0));
    }

    // Counts recorded requests by exact target, whatever their HTTP method. The server is new for
    // each test, so counts start at zero.
    int Contar(const QByteArray &AAlvo) const
    {
        int n = 0;
        for (const TRequisicaoGravada &r : FServidor->Requisicoes())
            n += r.Alvo == AAlvo ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase()
    {
        // The identity is static in THTTP and is set once, before the first test. sessaoDoProcesso
        // reads it back and expects a different one to be refused.
        THTTP::ConfigurarIdentidadeAplicacao(TPlataformaIdentidadeAplicacao::Create(
            QStringLiteral("quelvora-erp-desktop"), QStringLiteral("0.2.0"), 3));
    }

    // Runs before every test function and every data row, so routes replaced by one test don't
    // leak into the next. The access token lasts 120 s, short enough for small clock steps to
    // cross the renewal limit.
    void init()
    {
        FAgora = GInicio;
        FServidor = std::make_unique<TServidorHTTPFalso>();
        FServidor->Rotear("POST", "/v1/auth/login",
                          TRespostaRoteirizada::Json(200, Autenticacao("at-1", 120)));
        FServidor->Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, Autenticacao("at-2", 120)));
        FServidor->Rotear("GET", "/v1/auth/contextos", TRespostaRoteirizada::Json(200, GContextos));
        FServidor->Rotear("PUT", "/v1/auth/contexto", TRespostaRoteirizada::Json(200, GSelecao));
        FServidor->Rotear("POST", "/v1/auth/logout", Vazia(204));
        FServidor->Rotear("POST", "/v1/auth/desbloquear", Vazia(204));
        // Comes after the server is created, because the session's configuration is built from the
        // server's address.
        CriarSessao();
    }

    // Releases in the reverse order of creation, so the fixture's session does not outlive the
    // server it points to.
    void cleanup()
    {
        FSessao.reset();
        FServidor.reset();
    }

    // Follows the normal path one step at a time. Logging in alone makes the session authenticated
    // but without a context; only the selection completes it.
    void autenticarListarESelecionar()
    {
        QVERIFY(!FSessao->EstaAutenticado());
        FSessao->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QStringLiteral("  PC-01 "));
        QVERIFY(FSessao->EstaAutenticado());
        QVERIFY(!FSessao->PossuiAcessoEContexto());
        QCOMPARE(FSessao->IdUsuario(), 7);
        QCOMPARE(FSessao->DataHoraExpiracaoTokenAcesso(), GInicio.addSecs(120));
        QCOMPARE(FSessao->DataHoraExpiracaoTokenRenovacao(), GInicio.addSecs(3600));
        // The body is compared byte for byte, so field order counts. The first login sends the
        // device name untouched, spaces included.
        QCOMPARE(FServidor->UltimaRequisicao().Corpo,
                 QByteArray(
                     "{\"login\":\"maria\",\"senha\":\"s3nha\",\"identificacao_dispositivo\":\"  PC-01 \"}"));

        const TSelecaoEmpresaUnidadeOpcoes opcoes = FSessao->ListarAcessoEContextos();
        QCOMPARE(FSessao->QuantidadeUnidadesDisponiveis(), 5);
        QCOMPARE(FServidor->UltimaRequisicao().Cabecalho("Authorization"), QByteArray("Bearer at-1"));

        // A copy of a valid unit with its id zeroed isolates the id check: everything else in the
        // call is acceptable, so the refusal can only come from the missing id.
        TSelecaoEmpresaUnidadeOpcaoUnidade semId = opcoes.Empresas.at(0).Units.at(0);
        semId.Id = 0;
        QCOMPARE(MensagemDaFalha<EArgumentException>(
                     [&] { FSessao->SelecionarContextoAcesso(opcoes.Empresas.at(0), semId); }),
                 QStringLiteral("Empresa e unidade devem ser informadas."));

        FSessao->SelecionarContextoAcesso(opcoes.Empresas.at(0), opcoes.Empresas.at(0).Units.at(0));
        QVERIFY(FSessao->PossuiAcessoEContexto());
        QCOMPARE(FSessao->IdEmpresa(), 3);
        QCOMPARE(FSessao->IdUnidadeOper(), 14);
        QCOMPARE(FSessao->NomeEmpresa(), QStringLiteral("Mercado Bom Preco LTDA")); // blank display name
        QCOMPARE(FSessao->CodigoUnidadeOper(), QStringLiteral("001"));
        QCOMPARE(FSessao->Permissoes(), QStringList{QStringLiteral("VENDA.CONSULTAR")});
        // Only the two ids are sent. The names and codes checked above therefore come from the
        // option objects, while the permissions come from the reply.
        QCOMPARE(FServidor->UltimaRequisicao().Corpo, QByteArray("{\"id_empresa\":3,\"id_unidade\":14}"));
    }

    // A rejected login must leave nothing half-built: no client and no token, with the configured
    // address still in place for another attempt. The error text is the server's own "mensagem".
    void autenticarFalhoNaoDeixaSessao()
    {
        FServidor->Rotear(
            "POST", "/v1/auth/login",
            TRespostaRoteirizada::Json(
                401, "{\"codigo\":\"CREDENCIAIS\",\"mensagem\":\"Login ou senha inválidos.\"}"));
        QCOMPARE(MensagemDaFalha<EHTTPErro>(
                     [&] { FSessao->Autenticar(QStringLiteral("maria"), QStringLiteral("x"), QString()); }),
                 QStringLiteral("Login ou senha inválidos."));
        QVERIFY(!FSessao->EstaAutenticado());
        QVERIFY(!FSessao->ClienteHTTP());
        QCOMPARE(FSessao->URLBase(), FServidor->Origem());
        // With no login at all, asking for a token is an invalid operation, not an expired
        // session, so callers can tell the two apart.
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { FSessao->ObterTokenAcesso(); }),
                 QStringLiteral("Não existe uma sessão autenticada."));
    }

    // Pins the renewal limit from both sides. With a 120 s token, advancing 59 s leaves 61 s and
    // keeps it; advancing 60 s leaves exactly 60 s and renews. At 500 s the access token is long
    // dead, but the renewal token, good for 3600 s, still works.
    void renovacaoSessentaSegundosAntes_data()
    {
        QTest::addColumn<int>("avancoSegundos");
        QTest::addColumn<bool>("renova");
        QTest::newRow("expira em 61 s") << 59 << false;
        QTest::newRow("expira em 60 s") << 60 << true;
        QTest::newRow("ja expirado") << 500 << true;
    }

    void renovacaoSessentaSegundosAntes()
    {
        QFETCH(int, avancoSegundos);
        QFETCH(bool, renova);
        EntrarComContexto();
        FAgora = GInicio.addSecs(avancoSegundos);
        // The token shows which path was taken: at-1 came from the login and at-2 can only come
        // from the refresh route.
        QCOMPARE(FSessao->ObterTokenAcesso(), renova ? QStringLiteral("at-2") : QStringLiteral("at-1"));
        QCOMPARE(Contar("/v1/auth/refresh"), renova ? 1 : 0);
        if (renova) {
            QCOMPARE(FServidor->Requisicoes().last().Corpo, QByteArray("{\"refresh_token\":\"rt-1\"}"));
            // The new lifetime counts from the moment of renewal, not from the login: renewing at
            // 60 s gives an expiry of 60 + 120 = 180 s after the start.
            QCOMPARE(FSessao->DataHoraExpiracaoTokenAcesso(), FAgora.addSecs(120));
        }
    }

    // Walks through the outcomes of a refused renewal. At 100 s the token has 20 s left, under the
    // 60 s limit, so each request for a token tries to renew and gets the 401.
    void renovacaoRecusadaPedeReautenticacao()
    {
        EntrarComContexto();
        FServidor->Rotear("POST", "/v1/auth/refresh", TRespostaRoteirizada::Json(401, "{}"));
        FAgora = GInicio.addSecs(100);

        // Without anyone to ask, the session has expired.
        QCOMPARE(MensagemDaFalha<ESessaoExpirada>([&] { FSessao->ObterTokenAcesso(); }),
                 QStringLiteral("Sua sessão expirou. Entre novamente no Quelvora."));

        // The user chose to end the session: a silent abort.
        FSessao->DefinirOnSolicitarReautenticacao([] { return rrsSessaoEncerrada; });
        QVERIFY_THROWS_EXCEPTION(EAbort, FSessao->ObterTokenAcesso());

        // The lock screen re-authenticates, re-entering the session on the same thread.
        int chamadas = 0;
        // The replacement token lasts 900 s, well over the renewal limit. With a short one, the
        // token just obtained would itself be due for renewal.
        FServidor->Rotear("POST", "/v1/auth/login",
                          TRespostaRoteirizada::Json(200, Autenticacao("at-9", 900)));
        // The handler runs while ObterTokenAcesso is still on the stack and calls back into the
        // session. A non-recursive lock held across the handler would deadlock here.
        FSessao->DefinirOnSolicitarReautenticacao([&] {
            ++chamadas;
            FSessao->ValidarSenhaDesbloqueio(QStringLiteral("s3nha"));
            return rrsReautenticado;
        });
        // The same call that found the renewal refused returns the new token, so its caller need
        // not retry. The handler was asked once, and the working context survived.
        QCOMPARE(FSessao->ObterTokenAcesso(), QStringLiteral("at-9"));
        QCOMPARE(chamadas, 1);
        QCOMPARE(FSessao->IdEmpresa(), 3);

        // Answered "re-authenticated" but nothing was done.
        FAgora = FAgora.addSecs(10000);
        // By now 10100 s have passed since the start. The login made at 100 s gave a renewal token
        // good until 3700 s, so both tokens are dead and the handler is consulted again. Its
        // answer alone is not enough: the session looks at its own state afterwards.
        FSessao->DefinirOnSolicitarReautenticacao([&] {
            FSessao->LimparSessao();
            return rrsReautenticado;
        });
        QCOMPARE(MensagemDaFalha<ESessaoExpirada>([&] { FSessao->ObterTokenAcesso(); }),
                 QStringLiteral("Não foi possível retomar a sessão atual."));
    }

    // A 500 is not a refusal. The server may recover, so the error goes to the caller, the user is
    // not asked for a password, and the session stays usable for another attempt.
    void renovacaoComFalhaDoServidorPropaga()
    {
        EntrarComContexto();
        FServidor->Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(500, "{\"mensagem\":\"Falha interna.\"}"));
        bool pediu = false;
        FSessao->DefinirOnSolicitarReautenticacao([&] {
            pediu = true;
            return rrsSessaoEncerrada;
        });
        FAgora = GInicio.addSecs(100);
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { FSessao->ObterTokenAcesso(); }),
                 QStringLiteral("Falha interna."));
        QVERIFY(!pediu);
        QVERIFY(FSessao->EstaAutenticado());
        QCOMPARE(FSessao->DataHoraExpiracaoTokenAcesso(), GInicio.addSecs(120)); // the old tokens stay
    }

    void renovacaoVencidaNaoChamaServidor()
    {
        EntrarComContexto();
        // Exactly the renewal token's expiry instant, which already counts as expired. The session
        // knows this from its own clock and sends no refresh request.
        FAgora = GInicio.addSecs(3600);
        QVERIFY_THROWS_EXCEPTION(ESessaoExpirada, FSessao->ObterTokenAcesso());
        QCOMPARE(Contar("/v1/auth/refresh"), 0);
    }

    void encerrarSessao_data()
    {
        // Columns describe the renewal status, the logout status, whether a logout request should
        // reach the server, and the error expected. A refused renewal ends quietly because there
        // is no valid token left to revoke, while a 500 at either step is reported, though the
        // session is cleared all the same.
        QTest::addColumn<int>("statusRenovacao"); // 0: token fresh
        QTest::addColumn<int>("statusLogout");
        QTest::addColumn<bool>("enviaLogout");
        QTest::addColumn<QString>("erro");
        QTest::newRow("normal") << 0 << 204 << true << QString();
        QTest::newRow("renovacao recusada") << 401 << 204 << false << QString();
        QTest::newRow("logout com 500")
            << 0 << 500 << true << QStringLiteral("A API respondeu com HTTP 500.");
        QTest::newRow("renovacao com 500")
            << 500 << 204 << false << QStringLiteral("A API respondeu com HTTP 500.");
    }

    // Whatever happens on the way, logging out leaves no session behind.
    void encerrarSessao()
    {
        QFETCH(int, statusRenovacao);
        QFETCH(int, statusLogout);
        QFETCH(bool, enviaLogout);
        QFETCH(QString, erro);
        EntrarComContexto();
        // Only rows with a renewal status move the clock. At 100 s the token must be renewed
        // before logout can use it, and that is where the scripted failure occurs.
        if (statusRenovacao) {
            FServidor->Rotear("POST", "/v1/auth/refresh", Vazia(statusRenovacao));
            FAgora = GInicio.addSecs(100);
        }
        FServidor->Rotear("POST", "/v1/auth/logout", Vazia(statusLogout));
        // In error rows EncerrarSessao runs inside this comparison; in the others it is called
        // just below. Either way each row ends the session once.
        QCOMPARE(erro.isEmpty() ? QString() : MensagemDaFalha<EHTTPErro>([&] { FSessao->EncerrarSessao(); }),
                 erro);
        if (erro.isEmpty())
            FSessao->EncerrarSessao();
        QCOMPARE(Contar("/v1/auth/logout") > 0, enviaLogout);
        QVERIFY(!FSessao->EstaAutenticado());
        QVERIFY(!FSessao->PossuiAcessoEContexto());
        QVERIFY(FSessao->Permissoes().isEmpty());
        QVERIFY(!FSessao->ClienteHTTP());
    }

    // Resuming demands the same user, by id and by login. "MARIA" matches "maria" because case is
    // ignored, but id 7 with login "mariana" is refused even though the id agrees.
    void reautenticar_data()
    {
        QTest::addColumn<QByteArray>("respostaLogin");
        QTest::addColumn<QByteArray>("respostaSelecao");
        QTest::addColumn<QString>("erro"); // empty: resumed
        QTest::newRow("mesmo usuario, outra caixa")
            << Autenticacao("at-5", 900, 7, "MARIA") << GSelecao << QString();
        QTest::newRow("outro usuario")
            << Autenticacao("at-5", 900, 8, "joao") << GSelecao
            << QStringLiteral("A sessão somente pode ser retomada pelo mesmo usuário.");
        QTest::newRow("mesmo id, outro login")
            << Autenticacao("at-5", 900, 7, "mariana") << GSelecao
            << QStringLiteral("A sessão somente pode ser retomada pelo mesmo usuário.");
        QTest::newRow("primeiro acesso")
            << Autenticacao("at-5", 900, 7, "maria", true) << GSelecao
            << QStringLiteral("A senha desse usuário precisa ser alterada antes de continuar.");
        // The login itself succeeds in this row. The failure comes one step later, when the reply
        // names company 4 and unit 20 although 3 and 14 were requested.
        QTest::newRow("outro contexto")
            << Autenticacao("at-5", 900)
            << QByteArray("{\"id_empresa\":4,\"id_unidade\":20,\"permissoes\":[]}")
            << QStringLiteral("A API retornou um contexto diferente do solicitado.");
    }

    void reautenticar()
    {
        QFETCH(QByteArray, respostaLogin);
        QFETCH(QByteArray, respostaSelecao);
        QFETCH(QString, erro);
        EntrarComContexto();
        FServidor->Rotear("POST", "/v1/auth/login", TRespostaRoteirizada::Json(200, respostaLogin));
        FServidor->Rotear("PUT", "/v1/auth/contexto", TRespostaRoteirizada::Json(200, respostaSelecao));
        const int logoutsAntes = Contar("/v1/auth/logout");

        if (erro.isEmpty()) {
            FSessao->Reautenticar(QStringLiteral("s3nha"));
            QCOMPARE(FSessao->ObterTokenAcesso(), QStringLiteral("at-5"));
            // The login name is taken from the new reply, so its spelling changes along with the
            // token.
            QCOMPARE(FSessao->LoginUsuario(), QStringLiteral("MARIA"));
            QCOMPARE(Contar("/v1/auth/logout"), logoutsAntes);
        } else {
            // Catches the base exception and compares only the text, so the rows don't have to
            // agree on one exception type.
            try {
                FSessao->Reautenticar(QStringLiteral("s3nha"));
                QFAIL("uma exceção era esperada");
            } catch (const Exception &e) {
                QCOMPARE(e.Message(), erro);
            }
            // The new token is given back and the session goes on as it was.
            QCOMPARE(Contar("/v1/auth/logout"), logoutsAntes + 1);
            // The logout must carry the new token at-5. Sending at-1 would revoke the very session
            // that is meant to continue.
            QCOMPARE(FServidor->Requisicoes().last().Cabecalho("Authorization"), QByteArray("Bearer at-5"));
            QCOMPARE(FSessao->ObterTokenAcesso(), QStringLiteral("at-1"));
            QCOMPARE(FSessao->LoginUsuario(), QStringLiteral("maria"));
            QCOMPARE(FSessao->IdUsuario(), 7);
        }
        // The login reused the stored device identification, trimmed.
        bool achou = false;
        // The first login sent the name with its spaces, so it cannot match this text. A match
        // proves that the re-login sent the trimmed form.
        for (const TRequisicaoGravada &r : FServidor->Requisicoes())
            achou = achou || (r.Alvo == "/v1/auth/login" &&
                              r.Corpo.contains("\"identificacao_dispositivo\":\"PC-01\""));
        QVERIFY(achou);
    }

    // Each call fails one precondition further along: no session, then no password, then no
    // context. The empty password is reported even though no context is selected either, so the
    // password is checked first.
    void reautenticarRecusas()
    {
        QCOMPARE(MensagemDaFalha<ESessaoExpirada>([&] { FSessao->Reautenticar(QStringLiteral("s")); }),
                 QStringLiteral("Sua sessão expirou. Entre novamente no Quelvora."));
        FSessao->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QString());
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { FSessao->Reautenticar(QString()); }),
                 QStringLiteral("A senha deve ser informada."));
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { FSessao->Reautenticar(QStringLiteral("s")); }),
                 QStringLiteral("Não existe um contexto de trabalho selecionado."));
    }

    void desbloqueio()
    {
        EntrarComContexto();
        // While the token is usable, unlocking only has the server check the password; no new
        // login is made.
        FSessao->ValidarSenhaDesbloqueio(QStringLiteral("s3nha"));
        QCOMPARE(FServidor->UltimaRequisicao().Alvo, QByteArray("/v1/auth/desbloquear"));
        QCOMPARE(FServidor->UltimaRequisicao().Corpo, QByteArray("{\"senha\":\"s3nha\"}"));

        // With a token that can no longer be renewed, unlocking logs in again with the password given.
        FServidor->Rotear("POST", "/v1/auth/login",
                          TRespostaRoteirizada::Json(200, Autenticacao("at-7", 900)));
        // 4000 s is past the renewal token's 3600 s, so neither token can be used to call the
        // unlock route.
        FAgora = GInicio.addSecs(4000);
        FSessao->ValidarSenhaDesbloqueio(QStringLiteral("s3nha"));
        // Still 1, from the first unlock: the second went through the login route instead, which
        // is why the token is now at-7.
        QCOMPARE(Contar("/v1/auth/desbloquear"), 1);
        QCOMPARE(FSessao->ObterTokenAcesso(), QStringLiteral("at-7"));
    }

    // Covers two password operations with different effects. AlterarSenha ends the session once
    // the server accepts the change and leaves it alone when the server refuses; AlterarSenhaAtual
    // uses another route and keeps the session on success.
    void alterarSenha()
    {
        EntrarComContexto();
        FServidor->Rotear("PUT", "/v1/auth/senha",
                          TRespostaRoteirizada::Json(422, "{\"mensagem\":\"Senha fraca.\"}"));
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] {
                     FSessao->AlterarSenha(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"));
                 }),
                 QStringLiteral("Senha fraca."));
        QVERIFY(FSessao->EstaAutenticado());

        FServidor->Rotear("POST", "/v1/auth/alterar-senha", Vazia(204));
        FSessao->AlterarSenhaAtual(QStringLiteral("a"), QStringLiteral("b"));
        QVERIFY(FSessao->EstaAutenticado());

        FServidor->Rotear("PUT", "/v1/auth/senha", Vazia(204));
        FSessao->AlterarSenha(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"));
        QVERIFY(!FSessao->EstaAutenticado());
    }

    // A login-type operation must fail at once while another is running, rather than queue behind
    // it. The first login runs on its own thread against a delayed reply, and the main thread then
    // tries to apply a destination.
    void loginConcorrenteFalhaNaHora()
    {
        TRespostaRoteirizada lenta = TRespostaRoteirizada::Json(200, Autenticacao("at-1", 120));
        // The delay has to exceed the 1000 ms limit checked below. A second operation that waited
        // for the first would take about 1500 ms and fail that check.
        lenta.AtrasoAntesMs = 1500;
        FServidor->Rotear("POST", "/v1/auth/login", lenta);
        std::thread primeiro(
            [&] { FSessao->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QString()); });
        // Waits until the server has recorded the login request. Without this, the main thread
        // could get in first and its operation would be accepted.
        QTRY_COMPARE_WITH_TIMEOUT(FServidor->QuantidadeRequisicoes(), 1, 5000);
        const TPlataformaVinculoDescobertaDestino destino{
            QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8"), QStringLiteral("https://a.b"), QString()};
        QElapsedTimer relogio;
        relogio.start();
        const QString mensagem = MensagemDaFalha<EInvalidOpException>(
            [&] { FSessao->AplicarDestinoDescoberto(destino, QString()); });
        const qint64 decorrido = relogio.elapsed();
        // Joined before the checks below, because a failing check returns from the function, and
        // destroying a thread that is still joinable terminates the process.
        primeiro.join();
        QCOMPARE(mensagem, QStringLiteral("Já existe uma operação de login em andamento."));
        QVERIFY2(decorrido < 1000, "the second login-type operation waited for the first");
        QVERIFY(FSessao->EstaAutenticado());
        QVERIFY(FSessao->UUIDAmbienteDescoberto().isEmpty());
    }

    // Follows a discovered destination through its life: refused while invalid, applied, confirmed
    // by a login, kept across logout and finally removed.
    void destinoDescoberto()
    {
        CriarSessao(true);
        const QString uuid = QStringLiteral("6BA7B810-9DAD-41D1-80B4-00C04FD430C8");
        const QString central = QStringLiteral("https://central.quelvora.com.br");
        // Returns the refusal's text, or a marker that equals none of the expected messages, so an
        // unexpected acceptance also fails the comparison.
        const auto recusa = [&](const TPlataformaVinculoDescobertaDestino &ADestino) {
            try {
                FSessao->AplicarDestinoDescoberto(ADestino, central);
                return QStringLiteral("<aceito>");
            } catch (const Exception &e) {
                return e.Message();
            }
        };
        // The all-zero UUID is well formed yet refused with its own message, unlike the malformed
        // text further down.
        QCOMPARE(recusa({QStringLiteral("00000000-0000-0000-0000-000000000000"),
                         QStringLiteral("https://erp.cliente.com.br"), QString()}),
                 QStringLiteral("O ambiente selecionado é inválido."));
        // Upper case in the destination's host is refused rather than corrected. The central
        // address is treated differently: it is normalised when the destination is applied.
        QCOMPARE(recusa({uuid, QStringLiteral("https://ERP.cliente.com.br"), QString()}),
                 QStringLiteral("O destino deve ser uma origem HTTPS válida."));
        QCOMPARE(
            recusa({QStringLiteral("nao-e-uuid"), QStringLiteral("https://erp.cliente.com.br"), QString()}),
            QStringLiteral("UUID inválido."));
        QCOMPARE(FSessao->URLBase(), FServidor->Origem()); // nothing changed
        QVERIFY(FSessao->LembrarUltimoLogin());

        // Spaces, upper case and the trailing slash are all removed from the central address,
        // leaving the same text as central. The UUID is stored in lower case.
        FSessao->AplicarDestinoDescoberto({uuid, QStringLiteral("https://erp.cliente.com.br"), QString()},
                                          QStringLiteral(" HTTPS://Central.Quelvora.com.br/ "));
        QCOMPARE(FSessao->URLBase(), QStringLiteral("https://erp.cliente.com.br"));
        QCOMPARE(FSessao->UUIDAmbienteDescoberto(), uuid.toLower());
        QCOMPARE(FSessao->OrigemDestinoDescoberto(), central);
        QVERIFY(!FSessao->LembrarUltimoLogin());
        QVERIFY(FSessao->UltimoLogin().isEmpty());

        // A destination may be remembered only once a login on it has succeeded; having applied it
        // is not enough.
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { FSessao->ObterDestinoParaLembrar(central); }),
                 QStringLiteral("O cliente só pode ser lembrado depois de um login válido."));
        FSessao->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QString());
        QCOMPARE(recusa({uuid, QStringLiteral("https://outro.cliente.com.br"), QString()}),
                 QStringLiteral("Encerre a sessão antes de escolher outro cliente."));
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] {
                     FSessao->ObterDestinoParaLembrar(QStringLiteral("https://outra.central.com.br"));
                 }),
                 QStringLiteral("A entrada central não corresponde ao cliente selecionado."));
        // The address is normalised before it is compared, so a trailing slash still matches the
        // stored one, while a different host was refused above.
        const TPlataformaVinculoDescobertaDestino lembrado =
            FSessao->ObterDestinoParaLembrar(central + QLatin1Char('/'));
        QCOMPARE(lembrado.UUIDAmbiente, uuid.toLower());
        QCOMPARE(lembrado.URLLogin, QStringLiteral("https://erp.cliente.com.br"));
        QVERIFY(lembrado.NomeCliente.isEmpty());
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { FSessao->RemoverDestinoDescoberto(); }),
                 QStringLiteral("Encerre a sessão antes de remover a conexão."));

        FSessao->EncerrarSessao();
        QCOMPARE(FSessao->UUIDAmbienteDescoberto(), uuid.toLower()); // survives logouts
        // Removal is possible only now that the session has ended. It also empties the API
        // address, which is why the next login is refused.
        FSessao->RemoverDestinoDescoberto();
        QVERIFY(FSessao->UUIDAmbienteDescoberto().isEmpty());
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] {
                     FSessao->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QString());
                 }),
                 QStringLiteral("O endereço da API deve ser informado."));
    }

    // The login is trimmed when stored. With remembering switched off, the stored login is emptied
    // even though the call passes one.
    void preferenciaDeLoginEmMemoria()
    {
        FSessao->SalvarPreferenciaLogin(true, QStringLiteral("  joao  "), false);
        QVERIFY(FSessao->LembrarUltimoLogin());
        QCOMPARE(FSessao->UltimoLogin(), QStringLiteral("joao"));
        FSessao->SalvarPreferenciaLogin(false, QStringLiteral("joao"), false);
        QVERIFY(FSessao->UltimoLogin().isEmpty());
    }

    void acessoRemotoExigeSessaoComContexto()
    {
        // Null arguments are refused on construction, and the message is the name of the offending
        // parameter.
        QCOMPARE(MensagemDaFalha<EArgumentNilException>([&] { TAcessoDeTeste(nullptr, FSessao); }),
                 QStringLiteral("AHTTP"));
        THTTP http(FServidor->Origem(), 1000, 1000);
        QCOMPARE(MensagemDaFalha<EArgumentNilException>([&] { TAcessoDeTeste(&http, nullptr); }),
                 QStringLiteral("AContexto"));

        // Construction succeeds before any login. The session is examined at each Operar call, so
        // the same object reports the missing login first and then the missing context.
        const TAcessoDeTeste acesso(&http, FSessao);
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { acesso.Operar(); }),
                 QStringLiteral("Não existe uma sessão autenticada."));
        FSessao->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QString());
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { acesso.Operar(); }),
                 QStringLiteral("Empresa e unidade de trabalho não foram selecionadas."));
        const TSelecaoEmpresaUnidadeOpcoes opcoes = FSessao->ListarAcessoEContextos();
        FSessao->SelecionarContextoAcesso(opcoes.Empresas.at(1), opcoes.Empresas.at(1).Units.at(0));
        acesso.Operar();
    }

    void sessaoDoProcesso()
    {
        TConfiguracaoDesktop configuracao;
        configuracao.URLAPI = FServidor->Origem();
        // The identity must match the one configured in initTestCase. The refusal happens before
        // anything is stored, so the process still has no session.
        QVERIFY_THROWS_EXCEPTION(
            EArgumentException,
            CriarSessaoGerenciador(configuracao, TPlataformaIdentidadeAplicacao::Create(
                                                     QStringLiteral("X"), QStringLiteral("1.0.0"), 1)));
        QVERIFY(!SessaoGerenciador());

        CriarSessaoGerenciador(configuracao, THTTP::IdentidadeAplicacao());
        TSessaoGerenciador *sessao = SessaoGerenciador();
        QVERIFY(sessao);
        CriarSessaoGerenciador(configuracao, THTTP::IdentidadeAplicacao()); // already there: nothing happens
        QCOMPARE(SessaoGerenciador(), sessao);

        // A page still holding the interface keeps the session alive after the release.
        std::shared_ptr<ISessaoContextoAutenticado> pagina = SessaoContextoAutenticado();
        // A weak pointer watches the object's lifetime without extending it, leaving pagina as the
        // only reference this test holds.
        const std::weak_ptr<ISessaoContextoAutenticado> observador = pagina;
        LiberarSessaoGerenciador();
        QVERIFY(!SessaoGerenciador());
        QVERIFY(!observador.expired());
        // Dropping the last reference destroys the session, which proves that the release kept no
        // hidden owner.
        pagina.reset();
        QVERIFY(observador.expired());
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_sessao, TTesteSessao)

} // namespace tst_sessao

#include "tst_sessao.moc"
