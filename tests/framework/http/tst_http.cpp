/*
 * Runs the HTTP client against servers on the loopback interface and checks both sides: what the
 * server recorded and what the caller received, as an answer or as an exception. Data functions
 * build tables of requests or answers, and the test of the same name runs once for each row.
 * Answers built by hand, with no server, cover the readers that turn a body into an object or an
 * error. The application identity and the transport substitution belong to the process, so they
 * are set again before the tests, and the first two tests depend on running before the others have
 * changed that state.
 */
#include "framework/http/biblioteca_curl.h"
#include "framework/http/http.h"
#include "framework/http/resposta_api.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/pico_memoria.h"
#include "tests/support/programa_testes.h"
#include "tests/support/servidor_http_falso.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/ssl.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <new>

namespace tst_http {

namespace {

// The identity sent with the requests. The verbs test compares the slug and the version with these
// constants but writes the build as the literal 3, so changing the build here means changing that
// check too.
const QString GSlug = QStringLiteral("quelvora-erp-desktop");
const QString GVersao = QStringLiteral("0.2.0");
constexpr int GBuild = 3;
const QString GToken = QStringLiteral("tok.en-1");

void ConfigurarIdentidadePadrao()
{
    // Replaces the identity for the whole process; clients made later in the same test pick it up
    // without being handed anything.
    THTTP::ConfigurarIdentidadeAplicacao(TPlataformaIdentidadeAplicacao::Create(GSlug, GVersao, GBuild));
}

// Names of the headers the client sent, lower case, without the ones the transport must add (Host and the
// body's length), so the order the verbs promise can be compared whole.
QList<QByteArray> CabecalhosDoCliente(const TRequisicaoGravada &ARequisicao)
{
    // The names are removed in lower case because that is how the recorded list holds them. Host
    // and Content-Length are left to the transport, so their position is not part of the promised
    // order; the verbs test checks both on their own.
    QList<QByteArray> nomes = ARequisicao.NomesCabecalhos();
    nomes.removeAll("host");
    nomes.removeAll("content-length");
    return nomes;
}

// A loopback port nobody listens on, kept bound (without listening) for as long as the object lives, so no
// other test's server can take it meanwhile and connecting is refused.
class TPortaFechada final
{
public:
    // The address starts zeroed, so bind receives port 0 and the kernel picks a free one;
    // getsockname then reads the choice back, in network order, for Porta. Without that second
    // call the object would report port 0. Since listen is never called, a connection attempt is
    // refused at once instead of waiting for a timeout.
    TPortaFechada()
        : FSocket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        bind(FSocket, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco);
        getsockname(FSocket, reinterpret_cast<sockaddr *>(&endereco), &tamanho);
        FPorta = ntohs(endereco.sin_port);
    }
    ~TPortaFechada() { close(FSocket); }
    // The object owns its descriptor and closes it on destruction. A copy would close the same
    // number twice, and the second close could hit a descriptor opened in the meantime.
    TPortaFechada(const TPortaFechada &) = delete;
    TPortaFechada &operator=(const TPortaFechada &) = delete;

    quint16 Porta() const { return FPorta; }

private:
    int FSocket = -1;
    quint16 FPorta = 0;
};

// Returns a copy of the error, so it can be examined after the handler ends. When the call does
// not throw, the failure is recorded and a placeholder with status -1 comes back: qFail does not
// leave the calling test, which goes on to its own comparisons. Exceptions of other types pass
// through to the caller.
template<typename F>
EHTTPErro CapturarErroHTTP(F &&AChamada)
{
    try {
        AChamada();
    } catch (const EHTTPErro &erro) {
        return erro;
    }
    QTest::qFail("EHTTPErro esperado", __FILE__, __LINE__);
    return EHTTPErro(QString(), -1, QString(), QString());
}

// Whether this process has libcurl loaded (asking the dynamic loader, which loads nothing for the question).
bool CurlCarregada()
{
    // With RTLD_NOLOAD the loader returns a handle only if the library is already resident. That
    // handle still counts as a reference, so it is closed again; otherwise the question itself
    // would keep the library in memory.
    void *biblioteca = dlopen(NomeBibliotecaCurl, RTLD_NOW | RTLD_NOLOAD);
    if (biblioteca)
        dlclose(biblioteca);
    return biblioteca != nullptr;
}

// Builds an answer without a connection, for tests of the readers alone. Headers keep the order
// and the case given, and the body may hold any bytes, zero included, because its size is passed
// along.
THTTPResposta RespostaManual(int AStatus, const QByteArray &ACorpo, const TCabecalhosHTTP &ACabecalhos = {})
{
    THTTPResposta resposta;
    resposta.DefinirCodigoStatus(AStatus);
    for (const auto &[nome, valor] : ACabecalhos)
        resposta.AdicionarCabecalho(nome, valor);
    resposta.AdicionarAoCorpo(ACorpo.constData(), ACorpo.size());
    return resposta;
}

// An answer of at most ATamanho bytes: APrefixo, AUnidade as many times as fit (joined by ASeparador),
// ASufixo.
QByteArray RespostaRepetida(const QByteArray &APrefixo, const QByteArray &AUnidade,
                            const QByteArray &ASeparador, const QByteArray &ASufixo, qint64 ATamanho)
{
    // One unit is always written, so its size is taken off before dividing by the size of a
    // separator plus a unit. With a prefix of 10 bytes, a suffix of 2, and one byte each for unit
    // and separator, a limit of 100 gives (100 - 10 - 2 - 1) / 2 = 43 repetitions and 10 + 1 + 86
    // + 2 = 99 bytes. The division rounds down, which keeps the result within the limit.
    const qint64 vezes = (ATamanho - APrefixo.size() - ASufixo.size() - AUnidade.size()) /
                         (ASeparador.size() + AUnidade.size());
    return APrefixo + AUnidade + (ASeparador + AUnidade).repeated(vezes) + ASufixo;
}

} // namespace

using TChamadaVerbo = std::function<THTTPResposta(THTTP &)>;
} // namespace tst_http

// The macro specialises a Qt template and has to stand at global scope, which is why the namespace
// is closed before it and opened again after it. The type travels through the test table as a
// column, so each row can carry its own call.
Q_DECLARE_METATYPE(tst_http::TChamadaVerbo)

namespace tst_http {
using TChamadaComPrazo = std::function<QString(const QString &AOrigem)>;
} // namespace tst_http

Q_DECLARE_METATYPE(tst_http::TChamadaComPrazo)

namespace tst_http {

// QtTest runs the slots in the order they are declared. Keep the first two where they are: one
// needs a process with no identity configured, the other a process that has made no request yet. A
// test that makes a request, placed above them, would break the second.
class TTesteHTTP final : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and again before each row of a table, so a row never starts
    // with what the previous one left in the process.
    void init()
    {
        // The first test needs the process as it starts: no identity configured yet.
        if (qstrcmp(QTest::currentTestFunction(), "criarSemIdentidadeFalha") != 0)
            ConfigurarIdentidadePadrao();
        // The substitution is static and outlives the client that used it. Without this reset, the
        // certificate file or the redirected address set by a TLS test would still apply to the
        // tests that follow.
        THTTP::DefinirSubstituicaoTransporte(std::nullopt);
    }

    void criarSemIdentidadeFalha()
    {
        // Each construction is wrong in more than one way: both timeouts are out of range and the
        // second base is empty. Getting the identity error in both cases shows that the identity
        // is checked before the arguments.
        for (const QString &base : {QStringLiteral("https://api.exemplo.com.br"), QString()}) {
            try {
                THTTP http(base, 0, -5);
                QFAIL("EInvalidOpException esperada");
            } catch (const EInvalidOpException &erro) {
                QCOMPARE(erro.Message(),
                         QStringLiteral("A identificação do aplicativo Quelvora não foi configurada."));
            }
        }
    }

    // No library of the program links libcurl: the process starts without it, making a client loads
    // nothing, and the first request loads it.
    void curlCarregadaNaPrimeiraRequisicao()
    {
        // Loading is permanent for this purpose, so the check means something only while no
        // earlier test has sent a request. The second check, after the client is built, separates
        // the cost of making a client from that of using it.
        QVERIFY2(!CurlCarregada(), "libcurl was loaded before any request: something links it again");
        TServidorHTTPFalso servidor;
        servidor.Rotear("GET", "/v1/status", TRespostaRoteirizada::Json(200, "{}"));
        THTTP http(servidor.Origem(), 2000, 5000);
        QVERIFY(!CurlCarregada());
        QCOMPARE(http.GetSemSessao(QStringLiteral("/status"), QString()).CodigoStatus(), 200);
        QVERIFY(CurlCarregada());
    }

    // GnuTLS, which libcurl's LDAP and RTMP libraries bring along, asks on load whether it should start
    // itself: the loader must find the program's answer (no) before GnuTLS's own default, so the function is
    // exported from the executable that links the transport.
    void gnutlsNaoIniciaAoCarregar()
    {
        using TPergunta = int (*)();
        // RTLD_DEFAULT searches in the loader's global order, where the executable comes first.
        // This is the same lookup a library goes through when it resolves the symbol, so the test
        // sees the function GnuTLS would get.
        const auto pergunta = reinterpret_cast<TPergunta>(dlsym(RTLD_DEFAULT, "_gnutls_global_init_skip"));
        QVERIFY2(pergunta, "the program does not export its answer to GnuTLS");
        QCOMPARE(pergunta(), 1);
        // dladdr tells which loaded object contains an address. CurlCarregada is compiled into
        // this executable, so equal base addresses prove that the answer comes from the executable
        // too, and not from a library that happens to export the same name.
        Dl_info dela{};
        Dl_info programa{};
        QVERIFY(dladdr(reinterpret_cast<void *>(pergunta), &dela));
        QVERIFY(dladdr(reinterpret_cast<void *>(&CurlCarregada), &programa));
        QCOMPARE(dela.dli_fbase, programa.dli_fbase);
    }

    // A library that cannot be loaded, or lacks a function the transport calls, is a transport failure
    // worded in Portuguese, never a crash.
    void bibliotecaCurlIndisponivel_data()
    {
        // The first row names a library that does not exist, so loading fails; the second names
        // zlib, which loads but has no curl functions, so the failure comes at the first function
        // looked up. The first message is given only up to the opening parenthesis because the
        // loader's own words follow it.
        QTest::addColumn<QByteArray>("nome");
        QTest::addColumn<QString>("inicioMensagem");
        QTest::newRow("ausente") << QByteArray("libquelvora-sem-curl.so.4")
                                 << QStringLiteral(
                                        "a biblioteca de comunicação HTTP (libquelvora-sem-curl.so.4) "
                                        "não está instalada ou não pôde ser carregada (");
        QTest::newRow("sem as funcoes")
            << QByteArray("libz.so.1")
            << QStringLiteral("a biblioteca de comunicação HTTP (libz.so.1) instalada "
                              "não oferece a função curl_global_init.");
    }

    // Calls the loading function directly, below the client, so the error arrives as
    // ETransporteHTTP and not wrapped in the EHTTPErro that THTTP raises. Beyond the expected
    // beginning, the message must end with a full stop even when the loader's text is inside it.
    void bibliotecaCurlIndisponivel()
    {
        QFETCH(QByteArray, nome);
        QFETCH(QString, inicioMensagem);
        try {
            CarregarBibliotecaCurl(nome.constData());
            QFAIL("ETransporteHTTP esperada");
        } catch (const ETransporteHTTP &erro) {
            QVERIFY2(erro.Message().startsWith(inicioMensagem), qPrintable(erro.Message()));
            QVERIFY2(erro.Message().endsWith(QLatin1Char('.')), qPrintable(erro.Message()));
        }
    }

    // A version of two numbers is refused where 0.2.0 is accepted. Both Create and the
    // configuration run inside the try, so the test holds whichever of them refuses. The last
    // check shows that a refusal leaves the identity configured by init untouched.
    void identidadeInvalidaRecusada()
    {
        try {
            THTTP::ConfigurarIdentidadeAplicacao(
                TPlataformaIdentidadeAplicacao::Create(GSlug, QStringLiteral("1.2"), 3));
            QFAIL("EArgumentException esperada");
        } catch (const EArgumentException &erro) {
            QCOMPARE(erro.Message(), QStringLiteral("A identificação do aplicativo Quelvora é inválida."));
        }
        QCOMPARE(THTTP::IdentidadeAplicacao().VersaoPublica, GVersao); // the valid one stays
    }

    // The base loses its surrounding blanks and then its final slashes, while the path before them
    // stays. A base made only of slashes therefore ends up empty and gets the same message as an
    // empty one. The limits must be at least 1, and their errors carry just the parameter's name.
    // The last row is wrong in all three arguments and fixes the order: address first.
    void construtor_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("conexao");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("esperado"); // the base address, or "!" + the error message

        QTest::newRow("brancos e barras") << QStringLiteral("  https://api.exemplo.com.br/erp///  ") << 1000
                                          << 2000 << QStringLiteral("https://api.exemplo.com.br/erp");
        QTest::newRow("so barras") << QStringLiteral(" /// ") << 1000 << 2000
                                   << QStringLiteral("!O endereço da API deve ser informado.");
        QTest::newRow("vazio") << QString() << 1000 << 2000
                               << QStringLiteral("!O endereço da API deve ser informado.");
        QTest::newRow("conexao zero")
            << QStringLiteral("http://x") << 0 << 2000 << QStringLiteral("!AConnectionTimeoutMs");
        QTest::newRow("resposta negativa")
            << QStringLiteral("http://x") << 1 << -1 << QStringLiteral("!AResponseTimeoutMs");
        QTest::newRow("endereco antes dos tempos")
            << QString() << 0 << 0 << QStringLiteral("!O endereço da API deve ser informado.");
    }

    // One column serves both outcomes: a base never starts with an exclamation mark, so that
    // prefix marks the rows that must throw. A row expected to fail that builds a client anyway
    // fails on the comparison of the address.
    void construtor()
    {
        QFETCH(QString, base);
        QFETCH(int, conexao);
        QFETCH(int, resposta);
        QFETCH(QString, esperado);
        try {
            THTTP http(base, conexao, resposta);
            QCOMPARE(http.EnderecoBaseAPI(), esperado);
            QCOMPARE(http.TempoLimiteConexaoMs(), conexao);
            QCOMPARE(http.TempoLimiteRespostaMs(), resposta);
        } catch (const EArgumentOutOfRangeException &erro) {
            // The range error is the more specific type and must be caught before
            // EArgumentException. With the handlers in the other order, the general one would take
            // both.
            QCOMPARE(QStringLiteral("!") + erro.Message(), esperado);
        } catch (const EArgumentException &erro) {
            QVERIFY(!dynamic_cast<const EArgumentOutOfRangeException *>(&erro));
            QCOMPARE(QStringLiteral("!") + erro.Message(), esperado);
        }
    }

    // The tables hold header names in the order they must leave. Reads and deletes with a session
    // send authorization, then company and unit, then the identity; calls with a JSON body send
    // the identity first, then the content type, authorization, company and unit. GetSemSessao
    // differs from GetAutenticado here, since its bearer comes after the identity.
    void verbos_data()
    {
        QTest::addColumn<TChamadaVerbo>("chamada");
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QList<QByteArray>>("cabecalhos");
        QTest::addColumn<QByteArray>("corpo");

        // Names are in lower case to match the list recorded by the server; the values are checked
        // later, with the usual capitals, by a lookup on the same request.
        const QByteArray a = "authorization", e = "x-quelvora-empresa", u = "x-quelvora-unidade",
                         t = "content-type";
        const QList<QByteArray> id = {"x-quelvora-aplicativo", "x-quelvora-versao", "x-quelvora-build",
                                      "x-quelvora-id-requisicao"};
        const QString json = QStringLiteral("{\"nome\":\"Açaí\"}");
        // The accents make characters and bytes differ: the text has 15 characters and 17 bytes in
        // UTF-8. A client that announced the length in characters would fail the Content-Length
        // check.
        const QByteArray jsonBytes = json.toUtf8();
        const QString caminho = QStringLiteral("/recurso?pagina=1");

        QTest::newRow("GetAutenticado")
            << TChamadaVerbo([=](THTTP &h) { return h.GetAutenticado(caminho, GToken); }) << QByteArray("GET")
            << (QList<QByteArray>{a} + id) << QByteArray();
        QTest::newRow("GetComEmpresaUnidadeOp")
            << TChamadaVerbo([=](THTTP &h) { return h.GetComEmpresaUnidadeOp(caminho, GToken, 12, 345); })
            << QByteArray("GET") << (QList<QByteArray>{a, e, u} + id) << QByteArray();
        QTest::newRow("DeleteComEmpresaUnidadeOp")
            << TChamadaVerbo([=](THTTP &h) { return h.DeleteComEmpresaUnidadeOp(caminho, GToken, 12, 345); })
            << QByteArray("DELETE") << (QList<QByteArray>{a, e, u} + id) << QByteArray();
        QTest::newRow("PostJSON") << TChamadaVerbo([=](THTTP &h) { return h.PostJSON(caminho, json); })
                                  << QByteArray("POST") << (id + QList<QByteArray>{t}) << jsonBytes;
        QTest::newRow("PostAutenticado")
            << TChamadaVerbo([=](THTTP &h) { return h.PostAutenticado(caminho, json, GToken); })
            << QByteArray("POST") << (id + QList<QByteArray>{t, a}) << jsonBytes;
        QTest::newRow("PostComEmpresaUnidadeOp") << TChamadaVerbo([=](THTTP &h) {
            return h.PostComEmpresaUnidadeOp(caminho, json, GToken, 12, 345);
        }) << QByteArray("POST") << (id + QList<QByteArray>{t, a, e, u})
                                                 << jsonBytes;
        QTest::newRow("PutAutenticado")
            << TChamadaVerbo([=](THTTP &h) { return h.PutAutenticado(caminho, json, GToken); })
            << QByteArray("PUT") << (id + QList<QByteArray>{t, a}) << jsonBytes;
        QTest::newRow("PutComEmpresaUnidadeOp") << TChamadaVerbo([=](THTTP &h) {
            return h.PutComEmpresaUnidadeOp(caminho, json, GToken, 12, 345);
        }) << QByteArray("PUT") << (id + QList<QByteArray>{t, a, e, u})
                                                << jsonBytes;
        QTest::newRow("GetSemSessao com bearer")
            << TChamadaVerbo([=](THTTP &h) { return h.GetSemSessao(caminho, GToken); }) << QByteArray("GET")
            << (id + QList<QByteArray>{a}) << QByteArray();
        // An empty bearer means no Authorization header at all, not a header with an empty token.
        // The same holds for the JSON post without a session below.
        QTest::newRow("GetSemSessao sem bearer")
            << TChamadaVerbo([=](THTTP &h) { return h.GetSemSessao(caminho, QString()); })
            << QByteArray("GET") << id << QByteArray();
        QTest::newRow("PostJSONSemSessao com bearer")
            << TChamadaVerbo([=](THTTP &h) { return h.PostJSONSemSessao(caminho, json, GToken); })
            << QByteArray("POST") << (id + QList<QByteArray>{t, a}) << jsonBytes;
        QTest::newRow("PostJSONSemSessao sem bearer")
            << TChamadaVerbo([=](THTTP &h) { return h.PostJSONSemSessao(caminho, json, QString()); })
            << QByteArray("POST") << (id + QList<QByteArray>{t}) << jsonBytes;
        // Two limits of the body rule. A text of blanks is sent byte for byte but without a
        // content type, and an empty text is sent as an empty body, also without one, while the
        // authorization stays.
        QTest::newRow("PostJSON so brancos")
            << TChamadaVerbo([=](THTTP &h) { return h.PostJSON(caminho, QStringLiteral("   ")); })
            << QByteArray("POST") << id << QByteArray("   ");
        QTest::newRow("PostAutenticado vazio")
            << TChamadaVerbo([=](THTTP &h) { return h.PostAutenticado(caminho, QString(), GToken); })
            << QByteArray("POST") << (id + QList<QByteArray>{a}) << QByteArray();
    }

    // Every verb sends exactly its headers, in its order, and nothing of the transport's own (no Accept,
    // Expect, User-Agent or form Content-Type).
    void verbos()
    {
        // The caller passes /recurso and the server is scripted for /v1/recurso: the client
        // inserts the version prefix, and the slash added to the base in this test must not turn
        // into a double one. The query string has to arrive unchanged.
        QFETCH(TChamadaVerbo, chamada);
        QFETCH(QByteArray, metodo);
        QFETCH(QList<QByteArray>, cabecalhos);
        QFETCH(QByteArray, corpo);

        TServidorHTTPFalso servidor;
        servidor.Rotear(metodo, "/v1/recurso?pagina=1", TRespostaRoteirizada::Json(299, "{\"ok\":true}"));
        THTTP http(servidor.Origem() + QStringLiteral("/"), 2000, 5000);

        // 299 is a success code with no meaning of its own, so it can only come back if the client
        // hands over the number it received.
        const THTTPResposta resposta = chamada(http);
        QCOMPARE(resposta.CodigoStatus(), 299); // returned as it came, never judged
        QCOMPARE(resposta.ConteudoComoTexto(), QStringLiteral("{\"ok\":true}"));

        const TRequisicaoGravada requisicao = servidor.UltimaRequisicao();
        QCOMPARE(requisicao.Metodo, metodo);
        QCOMPARE(requisicao.Alvo, QByteArray("/v1/recurso?pagina=1"));
        // Comparing the whole list catches an extra header as well as an absent or misplaced one.
        // That is why the value checks further down may look only at the headers the row expects.
        QCOMPARE(CabecalhosDoCliente(requisicao), cabecalhos);
        QCOMPARE(requisicao.Corpo, corpo);
        QVERIFY(requisicao.PossuiCabecalho("Host"));
        QCOMPARE(requisicao.Cabecalho("X-Quelvora-Aplicativo"), GSlug.toUtf8());
        QCOMPARE(requisicao.Cabecalho("X-Quelvora-Versao"), GVersao.toUtf8());
        QCOMPARE(requisicao.Cabecalho("X-Quelvora-Build"), QByteArray("3"));
        // The token is compared with the Bearer prefix the client adds; the callers pass the bare
        // token.
        if (cabecalhos.contains("authorization"))
            QCOMPARE(requisicao.Cabecalho("Authorization"), "Bearer " + GToken.toUtf8());
        if (cabecalhos.contains("x-quelvora-empresa")) {
            QCOMPARE(requisicao.Cabecalho("X-Quelvora-Empresa"), QByteArray("12"));
            QCOMPARE(requisicao.Cabecalho("X-Quelvora-Unidade"), QByteArray("345"));
        }
        if (cabecalhos.contains("content-type"))
            QCOMPARE(requisicao.Cabecalho("Content-Type"), QByteArray("application/json"));
        // Applies to empty bodies too: the row that posts an empty text must announce a length of
        // 0 instead of leaving the header out.
        if (metodo == "POST" || metodo == "PUT")
            QCOMPARE(requisicao.Cabecalho("Content-Length"), QByteArray::number(corpo.size()));
    }

    // The three calls write the same path as a, /a and //a, and all of them must reach /v1/a, so
    // leading slashes are optional and never doubled. The identifiers must be UUIDs in lower case,
    // with hyphens and no braces.
    void idRequisicaoNovoACadaChamada()
    {
        TServidorHTTPFalso servidor;
        servidor.Rotear("GET", "/v1/a", TRespostaRoteirizada::Json(200, "{}"));
        THTTP http(servidor.Origem(), 2000, 5000);
        http.GetAutenticado(QStringLiteral("a"), GToken);
        http.GetSemSessao(QStringLiteral("/a"), QString());
        http.GetAutenticado(QStringLiteral("//a"), GToken);
        const QList<TRequisicaoGravada> requisicoes = servidor.Requisicoes();
        QCOMPARE(requisicoes.size(), 3);
        static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$"));
        QSet<QByteArray> ids;
        for (const TRequisicaoGravada &r : requisicoes) {
            QCOMPARE(r.Alvo, QByteArray("/v1/a"));
            const QByteArray id = r.Cabecalho("X-Quelvora-Id-Requisicao");
            QVERIFY2(uuid.match(QString::fromLatin1(id)).hasMatch(), id.constData());
            ids.insert(id);
        }
        // A set drops repeated values, so three entries after three requests mean that no
        // identifier was used twice, whichever of the two clients sent it.
        QCOMPARE(ids.size(), 3);
    }

    // An empty path still yields the slash after the version, giving /erp/v1/. The base keeps its
    // own prefix, and only the slashes at its end are dropped before the version is added.
    void caminhoVazioEBaseComPrefixo()
    {
        TServidorHTTPFalso servidor;
        servidor.Rotear("GET", "/erp/v1/", TRespostaRoteirizada::Json(200, "{}"));
        THTTP http(servidor.Origem() + QStringLiteral("/erp//"), 2000, 5000);
        QCOMPARE(http.GetAutenticado(QString(), GToken).CodigoStatus(), 200);
        QCOMPARE(servidor.UltimaRequisicao().Alvo, QByteArray("/erp/v1/"));
    }

    // Covers the two calls whose content does not travel as a text in memory: a form sent in parts
    // and an answer written straight to a device.
    void multipartEFluxo()
    {
        TServidorHTTPFalso servidor;
        servidor.Rotear("POST", "/v1/arquivos", TRespostaRoteirizada::Json(201, "{}"));
        servidor.Rotear("GET", "/v1/relatorio", TRespostaRoteirizada::Texto(200, QByteArray(70000, 'r')));
        THTTP http(servidor.Origem(), 2000, 5000);

        TDadosFormularioMultipart dados;
        dados.AdicionarCampo(QStringLiteral("descricao"), QStringLiteral("Nota de março"));
        dados.AdicionarArquivo(QStringLiteral("arquivo"), QStringLiteral("nfe.xml"), "application/xml",
                               "<nfe>1</nfe>");
        QCOMPARE(http.PostMultipartComEmpresaUnidadeOp(QStringLiteral("/arquivos"), dados, GToken, 1, 2)
                     .CodigoStatus(),
                 201);
        const TRequisicaoGravada envio = servidor.UltimaRequisicao();
        // Only the start of the content type is compared because the boundary after it varies. The
        // name is then taken out of the list, so the order check covers the remaining headers.
        QVERIFY(envio.Cabecalho("Content-Type").startsWith("multipart/form-data; boundary="));
        QList<QByteArray> nomes = CabecalhosDoCliente(envio);
        nomes.removeAll("content-type");
        // A form upload sends authorization, company and unit before the identity, in the order of
        // the reads and not in that of the JSON posts.
        QCOMPARE(nomes, (QList<QByteArray>{"authorization", "x-quelvora-empresa", "x-quelvora-unidade",
                                           "x-quelvora-aplicativo", "x-quelvora-versao", "x-quelvora-build",
                                           "x-quelvora-id-requisicao"}));
        QVERIFY(
            envio.Corpo.contains("name=\"descricao\"\r\n\r\n" + QStringLiteral("Nota de março").toUtf8()));
        // The blank line between the part's headers and its content is included in the text
        // searched for, so the file must start right after it. The plain field above has its blank
        // line directly after the name, which leaves no room for a content type.
        QVERIFY(envio.Corpo.contains(
            "filename=\"nfe.xml\"\r\nContent-Type: application/xml\r\n\r\n<nfe>1</nfe>"));

        // The device must be open for writing before the call. The answer's bytes go there, and
        // the returned object keeps the status while its raw body stays empty, so a caller has to
        // read the content from the device.
        QBuffer destino;
        destino.open(QIODevice::WriteOnly);
        const THTTPResposta resposta =
            http.GetComEmpresaUnidadeOpFluxo(QStringLiteral("relatorio"), GToken, 1, 2, &destino);
        QCOMPARE(resposta.CodigoStatus(), 200);
        QCOMPARE(destino.data(), QByteArray(70000, 'r'));
        QVERIFY(resposta.CorpoBruto().isEmpty());
    }

    // A file part read from the disk as it is sent, under its own name; a 307 repeats the request from the
    // file's start. A file that cannot be opened is refused while the form is built.
    void multipartDoDisco()
    {
        // The name has blanks and a cedilla, so the test also covers how a name outside ASCII is
        // written in the form: as UTF-8 bytes between the quotes, without the folder.
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QString caminho = pasta.filePath(QStringLiteral("nota de março.xml"));
        const QByteArray conteudo = QByteArray("<nfe>") + QByteArray(100000, 'x') + "</nfe>";
        QFile arquivo(caminho);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        QCOMPARE(arquivo.write(conteudo), conteudo.size());
        arquivo.close();

        TServidorHTTPFalso servidor;
        // A 307 requires the same method and body again. The first send has already read the file
        // to its end, so the second can be complete only if the transport goes back to the start
        // of the file.
        servidor.Rotear("POST", "/v1/arquivos",
                        TRespostaRoteirizada::Redirecionar(307, "/v1/arquivos-novos"));
        servidor.Rotear("POST", "/v1/arquivos-novos", TRespostaRoteirizada::Json(201, "{}"));
        THTTP http(servidor.Origem(), 2000, 5000);
        TDadosFormularioMultipart dados;
        dados.AdicionarArquivoDoDisco(QStringLiteral("arquivo"), caminho, "application/xml");
        QCOMPARE(http.PostMultipartComEmpresaUnidadeOp(QStringLiteral("/arquivos"), dados, GToken, 1, 2)
                     .CodigoStatus(),
                 201);
        const QList<TRequisicaoGravada> envios = servidor.Requisicoes();
        QCOMPARE(envios.size(), 2);
        // The closing line break and the two hyphens of the next boundary are part of the text
        // searched for. Without them, a part with extra bytes after the file's content would still
        // match.
        const QByteArray parte = "filename=\"" + QStringLiteral("nota de março.xml").toUtf8() +
                                 "\"\r\nContent-Type: application/xml\r\n\r\n" + conteudo + "\r\n--";
        for (const TRequisicaoGravada &envio : envios)
            QVERIFY(envio.Corpo.contains(parte));

        // The error is raised while the part is being added, long before a request exists. The
        // form must be left with no part, so a caller that handles the error does not go on to
        // send a half-described file.
        TDadosFormularioMultipart semArquivo;
        const QString ausente = pasta.filePath(QStringLiteral("ausente.xml"));
        try {
            semArquivo.AdicionarArquivoDoDisco(QStringLiteral("arquivo"), ausente, "application/xml");
            QFAIL("um arquivo ausente entrou no formulário");
        } catch (const EInOutError &erro) {
            QCOMPARE(erro.Message(), QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(ausente));
        }
        QVERIFY(semArquivo.Partes().isEmpty());
    }

    // The enumeration travels as an int and is converted back in the test.
    void corposComprimidos_data()
    {
        QTest::addColumn<int>("compressao");
        QTest::newRow("gzip") << int(TCompressaoResposta::Gzip);
        QTest::newRow("deflate") << int(TCompressaoResposta::Deflate);
        QTest::newRow("sem compressao") << int(TCompressaoResposta::Nenhuma);
    }

    // The text mixes accents with 4000 equal letters: the accents show that decompression comes
    // before the conversion from UTF-8, and the repetition makes the compressed form clearly
    // shorter. The first pass uses the session client and the second the one without a session.
    void corposComprimidos()
    {
        QFETCH(int, compressao);
        const QString texto = QStringLiteral("{\"mensagem\":\"Atenção: pão de açúcar\",\"dados\":\"%1\"}")
                                  .arg(QString(4000, QLatin1Char('x')));
        TRespostaRoteirizada roteiro = TRespostaRoteirizada::Json(200, texto.toUtf8());
        roteiro.Compressao = TCompressaoResposta(compressao);
        TServidorHTTPFalso servidor;
        servidor.Rotear("GET", "/v1/dados", roteiro);
        THTTP http(servidor.Origem(), 2000, 5000);
        for (int vez = 0; vez < 2; ++vez) {
            const THTTPResposta resposta = vez == 0 ? http.GetAutenticado(QStringLiteral("dados"), GToken)
                                                    : http.GetSemSessao(QStringLiteral("dados"), QString());
            QCOMPARE(resposta.ConteudoComoTexto(), texto);
            // The raw body stays as it was received, still compressed; the text is decompressed
            // when it is asked for. Code that reads the raw bytes has to take the content encoding
            // into account itself.
            if (roteiro.Compressao != TCompressaoResposta::Nenhuma)
                QVERIFY(resposta.CorpoBruto().size() < texto.toUtf8().size());
        }
        // The client asks for no compression itself.
        for (const TRequisicaoGravada &r : servidor.Requisicoes())
            QVERIFY(!r.PossuiCabecalho("Accept-Encoding"));
    }

    // The header promises gzip and the body is plain text. The request itself succeeds, since
    // nothing is decompressed on arrival, and only reading the text throws. Building the error
    // from the same answer must not throw that transport failure: it falls back to the message
    // with the status, so the person still learns of the 500.
    void corpoComprimidoCorrompido()
    {
        TRespostaRoteirizada roteiro = TRespostaRoteirizada::Json(500, "nao e gzip");
        roteiro.ComCabecalho("Content-Encoding", "gzip");
        TServidorHTTPFalso servidor;
        servidor.Rotear("GET", "/v1/x", roteiro);
        THTTP http(servidor.Origem(), 2000, 5000);
        const THTTPResposta resposta = http.GetAutenticado(QStringLiteral("x"), GToken);
        QVERIFY_THROWS_EXCEPTION(ETransporteHTTP, resposta.ConteudoComoTexto());
        const EHTTPErro erro = CapturarErroHTTP([&] { THTTP::GerarErroDaResposta(resposta); });
        QCOMPARE(erro.Message(), QStringLiteral("A API respondeu com HTTP 500."));
    }

    // Both clients meet both ways of getting no answer: a connection that is refused, and one that
    // is accepted and then dropped after the request.
    void falhasDeTransporte_data()
    {
        QTest::addColumn<bool>("semSessao");
        QTest::addColumn<bool>("portaFechada"); // else the server drops the connection without a byte
        QTest::newRow("sessao, porta fechada") << false << true;
        QTest::newRow("sessao, conexao derrubada") << false << false;
        QTest::newRow("sem sessao, porta fechada") << true << true;
        QTest::newRow("sem sessao, conexao derrubada") << true << false;
    }

    void falhasDeTransporte()
    {
        QFETCH(bool, semSessao);
        QFETCH(bool, portaFechada);
        TServidorHTTPFalso servidor;
        // This script closes the connection without sending a byte. It is registered in every row
        // but reached only in those that use the server's own address.
        TRespostaRoteirizada derrubar;
        derrubar.FecharSemResponder = true;
        servidor.Rotear("POST", "/v1/auth/login", derrubar);
        // Must live until the request has failed, because its destructor frees the port and
        // another program could then start to listen there.
        const TPortaFechada fechada;
        const QString origem =
            portaFechada ? QStringLiteral("http://127.0.0.1:%1").arg(fechada.Porta()) : servidor.Origem();
        THTTP http(origem, 2000, 5000);

        const EHTTPErro erro = CapturarErroHTTP([&] {
            const QString corpo = QStringLiteral("{}");
            if (semSessao)
                http.PostJSONSemSessao(QStringLiteral("/auth/login"), corpo, QString());
            else
                http.PostJSON(QStringLiteral("/auth/login"), corpo);
        });
        // Status 0 stands for no answer at all, and there is no request identifier because that
        // would come from the answer. From here the clients differ: without a session the message
        // is fixed and a code is set; with a session the cause follows the message and the code
        // stays empty.
        QCOMPARE(erro.CodigoStatusHTTP(), 0);
        QVERIFY(erro.IdRequisicao().isEmpty());
        if (semSessao) {
            QCOMPARE(erro.Message(), QStringLiteral("Não foi possível acessar a API."));
            QCOMPARE(erro.CodigoErro(), QStringLiteral("TRANSPORTE_INDISPONIVEL"));
        } else {
            QVERIFY2(erro.Message().startsWith(QStringLiteral("Não foi possível acessar a API: ")),
                     qPrintable(erro.Message()));
            QVERIFY(erro.Message().size() > QStringLiteral("Não foi possível acessar a API: ").size());
            QVERIFY(erro.CodigoErro().isEmpty());
        }
        // The client stays usable after a failure.
        servidor.Rotear("POST", "/v1/auth/login", TRespostaRoteirizada::Json(200, "{}"));
        // The route registered just above takes the place of the one that dropped the connection,
        // so the same client can now succeed. With the closed port there is still no one to
        // answer, so that row has nothing more to check.
        if (!portaFechada)
            QCOMPARE(http.PostJSON(QStringLiteral("auth/login"), QStringLiteral("{}")).CodigoStatus(), 200);
    }

    // The session client follows the 302 by itself, which costs two requests. The client without a
    // session hands the 302 over with its Location, which costs one more, for a total of three.
    // The counts prove this better than the status alone could.
    void redirecionamentos()
    {
        TServidorHTTPFalso servidor;
        servidor.Rotear("GET", "/v1/antigo", TRespostaRoteirizada::Redirecionar(302, "/v1/novo"));
        servidor.Rotear("GET", "/v1/novo", TRespostaRoteirizada::Json(200, "{\"novo\":1}"));
        THTTP http(servidor.Origem(), 2000, 5000);

        const THTTPResposta seguida = http.GetAutenticado(QStringLiteral("antigo"), GToken);
        QCOMPARE(seguida.CodigoStatus(), 200);
        QCOMPARE(seguida.ConteudoComoTexto(), QStringLiteral("{\"novo\":1}"));
        QCOMPARE(servidor.QuantidadeRequisicoes(), 2);

        const THTTPResposta recusada = http.GetSemSessao(QStringLiteral("antigo"), QString());
        QCOMPARE(recusada.CodigoStatus(), 302);
        QCOMPARE(recusada.Cabecalho("Location"), QByteArray("/v1/novo"));
        QCOMPARE(servidor.QuantidadeRequisicoes(), 3);

        // Past five hops the session client gives up.
        for (int i = 0; i < 7; ++i) {
            // Addresses 0 to 6 each point to the next and only address 7 answers 200, so reaching
            // the end takes seven hops. The client stops on the way, and the result is a transport
            // error with status 0, not the last 302 it saw.
            servidor.Rotear("GET", "/v1/laco" + QByteArray::number(i),
                            TRespostaRoteirizada::Redirecionar(302, "/v1/laco" + QByteArray::number(i + 1)));
        }
        servidor.Rotear("GET", "/v1/laco7", TRespostaRoteirizada::Json(200, "{}"));
        const EHTTPErro erro =
            CapturarErroHTTP([&] { http.GetAutenticado(QStringLiteral("laco0"), GToken); });
        QCOMPARE(erro.CodigoStatusHTTP(), 0);
        QVERIFY(erro.Message().startsWith(QStringLiteral("Não foi possível acessar a API: ")));
    }

    // The requests without a session come first and receive a cookie that must not be sent back.
    // When the session client then asks for the same address, it keeps the cookie and returns only
    // its name and value, without the Path attribute.
    void cookiesSoNoClienteDeSessao()
    {
        TServidorHTTPFalso servidor;
        TRespostaRoteirizada comCookie = TRespostaRoteirizada::Json(200, "{}");
        comCookie.ComCabecalho("Set-Cookie", "afinidade=no-7; Path=/");
        servidor.Rotear("GET", "/v1/primeira", comCookie);
        servidor.Rotear("GET", "/v1/segunda", TRespostaRoteirizada::Json(200, "{}"));
        THTTP http(servidor.Origem(), 2000, 5000);

        http.GetSemSessao(QStringLiteral("primeira"), QString());
        http.GetSemSessao(QStringLiteral("segunda"), QString());
        QVERIFY(!servidor.UltimaRequisicao().PossuiCabecalho("Cookie"));

        http.GetAutenticado(QStringLiteral("primeira"), GToken);
        http.GetAutenticado(QStringLiteral("segunda"), GToken);
        QCOMPARE(servidor.UltimaRequisicao().Cabecalho("Cookie"), QByteArray("afinidade=no-7"));

        THTTP outra(servidor.Origem(), 2000, 5000); // cookies live only as long as their THTTP
        outra.GetAutenticado(QStringLiteral("segunda"), GToken);
        QVERIFY(!servidor.UltimaRequisicao().PossuiCabecalho("Cookie"));
    }

    // The response limit bounds silence and the whole answer alike: a slow answer within it passes, a silent
    // server fails at the idle limit, and one that trickles a byte at a time fails at the deadline although
    // it never falls silent for long.
    void tempoLimiteDeResposta()
    {
        // The limit used below is 2000 ms. The slow answer waits 500 ms before the head and 500 ms
        // in the body, about one second in all, so it passes. The silent one would start after
        // 8000 ms. The trickled one sends 200 bytes at 50 ms each, 10 seconds in all with no long
        // silence.
        TServidorHTTPFalso servidor;
        TRespostaRoteirizada lenta = TRespostaRoteirizada::Texto(200, QByteArray(1000, 'a'));
        lenta.AtrasoAntesMs = 500;
        lenta.PausaNoCorpoMs = 500;
        servidor.Rotear("GET", "/v1/lenta", lenta);
        TRespostaRoteirizada parada = TRespostaRoteirizada::Texto(200, "x");
        parada.AtrasoAntesMs = 8000;
        servidor.Rotear("GET", "/v1/parada", parada);
        TRespostaRoteirizada gotejada = TRespostaRoteirizada::Texto(200, QByteArray(200, 'g'));
        gotejada.GotejarMs = 50; // ten seconds in all, never silent for long
        servidor.Rotear("GET", "/v1/gotejada", gotejada);

        THTTP http(servidor.Origem(), 2000, 2000);
        QCOMPARE(http.GetAutenticado(QStringLiteral("lenta"), GToken).CorpoBruto(), QByteArray(1000, 'a'));

        struct TCaso
        {
            const char *Caminho;
            QString Causa;
        };
        const TCaso casos[] = {
            {"parada", QStringLiteral("o servidor não respondeu dentro do tempo limite.")},
            {"gotejada", QStringLiteral("o servidor não concluiu a resposta dentro do tempo limite.")},
        };
        // The 7000 ms bound lies below the 8 seconds after which the silent server would speak and
        // the 10 seconds the trickled answer needs. Staying under it shows that the client ended
        // the wait. Only the session call is timed; the other client hides the cause, so its code
        // is checked instead.
        for (const TCaso &caso : casos) {
            QElapsedTimer relogio;
            relogio.start();
            const QString caminho = QString::fromLatin1(caso.Caminho);
            const EHTTPErro erro = CapturarErroHTTP([&] { http.GetAutenticado(caminho, GToken); });
            QVERIFY2(relogio.elapsed() < 7000, caso.Caminho);
            QCOMPARE(erro.Message(), QStringLiteral("Não foi possível acessar a API: ") + caso.Causa);

            const EHTTPErro erroSemSessao = CapturarErroHTTP([&] { http.GetSemSessao(caminho, QString()); });
            QCOMPARE(erroSemSessao.CodigoErro(), QStringLiteral("TRANSPORTE_INDISPONIVEL"));
        }
    }

    // A body past the limit stops the transfer there, whatever the server announced, and the readers tell the
    // person the answer was too large (not malformed); a compressed body is bounded by the same figure once
    // decompressed.
    void respostaGrandeDemais_data()
    {
        // The body is one block of 64 KiB repeated up to 1 GiB, that is 16384 times, so the test
        // itself never holds the whole answer.
        QTest::addColumn<TRespostaRoteirizada>("roteiro");

        TRespostaRoteirizada gigante = TRespostaRoteirizada::Json(200, QByteArray(64 * 1024, ' '));
        gigante.TamanhoCorpoRepetido = qint64(1) << 30;
        QTest::newRow("1 GB anunciado") << gigante;
        TRespostaRoteirizada semTamanho = gigante;
        semTamanho.AdicionarTamanho = false; // read until the connection closes
        QTest::newRow("1 GB sem tamanho") << semTamanho;
        TRespostaRoteirizada bomba =
            TRespostaRoteirizada::Json(200, QByteArray(LimitePadraoBytesJSON + 1, ' '));
        // One byte past the limit, all blanks, shrinks to very little under gzip. The transfer
        // therefore ends normally, and only the bound on the decompressed size can refuse this
        // answer.
        bomba.Compressao = TCompressaoResposta::Gzip;
        QTest::newRow("gzip que descomprime alem do limite") << bomba;
    }

    void respostaGrandeDemais()
    {
        QFETCH(TRespostaRoteirizada, roteiro);
        TServidorHTTPFalso servidor;
        servidor.Rotear("GET", "/v1/grande", roteiro);
        // The same body with another status. It is registered under its own address, so both
        // outcomes can be tried with one client in one test.
        TRespostaRoteirizada erro500 = roteiro;
        erro500.Status = 500;
        servidor.Rotear("GET", "/v1/grande-com-erro", erro500);
        servidor.Rotear("GET", "/v1/normal", TRespostaRoteirizada::Json(200, "{\"ok\":true}"));
        THTTP http(servidor.Origem(), 2000, 20000);

        // Cutting the transfer does not throw: the call returns with the status and at most the
        // permitted number of bytes. The refusal comes when somebody reads the body, and its
        // wording replaces the message that the caller passed in.
        const THTTPResposta resposta = http.GetComEmpresaUnidadeOp(QStringLiteral("grande"), GToken, 1, 2);
        QCOMPARE(resposta.CodigoStatus(), 200);
        QVERIFY(resposta.CorpoBruto().size() <= LimitePadraoBytesJSON);
        const QString mensagem = QStringLiteral("A resposta do servidor é inválida.");
        const EHTTPErro invalida = CapturarErroHTTP([&] { LerObjetoDaResposta(resposta, mensagem); });
        QCOMPARE(invalida.Message(),
                 QStringLiteral("A API retornou uma resposta grande demais para ser lida."));
        QCOMPARE(invalida.CodigoErro(), QStringLiteral("RESPOSTA_INVALIDA"));
        // The server could push no more than the limit and what the sockets hold in between.
        QVERIFY2(servidor.BytesCorpoEnviados() < 64 * 1024 * 1024,
                 QByteArray::number(servidor.BytesCorpoEnviados()).constData());

        // With an error status, the size of the body must not hide the status. The body is not
        // used, and the person sees the same sentence as for a body that is not JSON.
        const THTTPResposta comErro =
            http.GetComEmpresaUnidadeOp(QStringLiteral("grande-com-erro"), GToken, 1, 2);
        const EHTTPErro erro = CapturarErroHTTP([&] { THTTP::GerarErroDaResposta(comErro); });
        QCOMPARE(erro.Message(), QStringLiteral("A API respondeu com HTTP 500."));

        // After two transfers cut short, the same client must still complete an ordinary request,
        // so nothing left from an unfinished answer may leak into the next one.
        const THTTPResposta normal = http.GetComEmpresaUnidadeOp(QStringLiteral("normal"), GToken, 1, 2);
        QCOMPARE(LerObjetoDaResposta(normal, mensagem).Membro(u"ok")->ValorBooleano(), true);
    }

    // The largest answers of the worst shapes for a reader (a value per two bytes, containers nested to the
    // depth limit, escapes, objects whose names are indexed) are read whole within a bound set by the
    // answer's size: the document the reader keeps, its passes over the bytes and the decompressed body
    // together.
    void memoriaDaLeituraLimitada_data()
    {
        // A line that gives no size uses the reader's whole limit and is not compressed; the lines
        // below override these two values where they need to.
        struct TLinha
        {
            const char *Nome;
            QByteArray Prefixo;
            QByteArray Unidade;
            QByteArray Separador;
            QByteArray Sufixo;
            qint64 Tamanho = LimitePadraoBytesJSON;
            bool Comprimir = false;
        };
        // The largest answers for the two shapes a list most often takes; the ratio is the same at any size,
        // so the other shapes are read at an eighth of it (reading under the sanitizers takes seconds a MiB).
        constexpr qint64 oitavo = LimitePadraoBytesJSON / 8;
        // The answer's object and its list take two levels; the rest of the depth limit is nesting.
        const QByteArray aninhada = QByteArray(62, '[') + QByteArray(62, ']');
        // Objects of 40 members, past the linear search, so each keeps an index of its names.
        QByteArray indexado = "{";
        // Names are the numbers 0 to 39 in base 36, so 9 is followed by a, 35 is z, and 36 to 39
        // become 10 to 13. They are all different and at most two characters long, which keeps the
        // members small compared with what an index costs for each.
        for (int i = 0; i < 40; ++i)
            indexado += (i > 0 ? ",\"" : "\"") + QByteArray::number(i, 36) + "\":0";
        indexado += '}';
        // In most lines the unit is one element of the list. The line with escapes is different:
        // its prefix opens a text, its separator is empty and its suffix closes the text, so the
        // answer is a list with a single long string made of repeated escapes.
        const TLinha linhas[] = {
            {"zeros", "{\"dados\":[", "0", ",", "]}"},
            {"objetos vazios", "{\"dados\":[", "{}", ",", "]}"},
            {"listas vazias", "{\"dados\":[", "[]", ",", "]}"},
            {"aninhamento no limite", "{\"dados\":[", aninhada, ",", "]}", oitavo},
            {"escapes", "{\"dados\":[\"", "\\n\\u00e9\\ud83d\\ude00\\\"", "", "\"]}", oitavo},
            {"nomes indexados", "{\"dados\":[", indexado, ",", "]}", oitavo},
            {"zeros comprimidos", "{\"dados\":[", "0", ",", "]}", oitavo, true},
        };
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("comprimir");
        for (const TLinha &linha : linhas) {
            QTest::addRow("%s", linha.Nome) << RespostaRepetida(linha.Prefixo, linha.Unidade, linha.Separador,
                                                                linha.Sufixo, linha.Tamanho)
                                            << linha.Comprimir;
        }
    }

    void memoriaDaLeituraLimitada()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(bool, comprimir);
        TCabecalhosHTTP cabecalhos;
        QByteArray bytes = corpo;
        if (comprimir) {
            // compressBound gives the largest size the result can have, and compress2 replaces
            // that figure with the size it really used. The second resize cuts the array to it;
            // without the cut, unused bytes would follow the compressed data.
            uLongf tamanho = compressBound(uLong(corpo.size()));
            bytes.resize(qsizetype(tamanho));
            QCOMPARE(compress2(reinterpret_cast<Bytef *>(bytes.data()), &tamanho,
                               reinterpret_cast<const Bytef *>(corpo.constData()), uLong(corpo.size()), 9),
                     Z_OK);
            bytes.resize(qsizetype(tamanho));
            cabecalhos.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
        }
        const THTTPResposta resposta = RespostaManual(200, bytes, cabecalhos);
        // Lets go of this function's bytes before the measurement begins, so the release does not
        // happen within the measured stretch.
        bytes = QByteArray();

        qint64 crescimento = 0;
        qint64 itens = 0;
        {
            // The measurement starts before the reading, and the growth is taken while the
            // document is still alive, so it includes both the document and whatever the reader
            // used on the way. The block ends the measurement before the checks allocate anything.
            const TPicoMemoria pico;
            const TJSONValor valor = LerObjetoDaResposta(resposta, QStringLiteral("inválida"));
            itens = valor.Membro(u"dados")->Itens().size();
            crescimento = pico.Crescimento();
        }
        // Guards the memory check: a reader that produced an empty list would stay under the bound
        // without having done the work.
        QVERIFY(itens > 0);
        // The compact document takes 24 bytes a value and 4 more a container while it is read: two bytes of
        // answer a container (nesting at the depth limit) make about 15 times the answer's size, the worst
        // here; a name index that took 52 bytes a member made objects of short names 17 times.
        const qint64 limite = 16 * qint64(corpo.size());
        // The bound follows the size of the text after decompression, not that of the bytes
        // received. For 1 MiB of JSON it allows 16 MiB, and in the compressed row that must also
        // cover the decompressed body.
        QVERIFY2(crescimento <= limite, qPrintable(QStringLiteral("%1 KiB para %2 KiB de resposta")
                                                       .arg(crescimento / 1024)
                                                       .arg(corpo.size() / 1024)));
    }

    // One call has one deadline, redirects included: a chain of same-origin 307s whose heads each take a
    // while (never silent for long) ends when the call's time is spent, with the deadline's own error, and
    // the request (a password here) is not sent again past it.
    void prazoUnicoComRedirecionamentos_data()
    {
        struct TLinha
        {
            const char *Nome;
            TChamadaComPrazo Chamada;
            QString Erro;
        };
        // The calls capture the password text by value because they are kept in the table and run
        // after this function has returned.
        const QString senha = QStringLiteral("{\"senha\":\"segredo\"}");
        // The first row goes through THTTP, where the 600 ms response limit also bounds the whole
        // call and the cause is added to the client's message. The second uses the transport
        // directly with separate limits: 5000 ms of silence and 600 ms in total. As the server is
        // never silent for that long, only the total can end the call, with its own exception
        // type.
        const TLinha linhas[] = {
            {"login pelo cliente de sessao",
             [senha](const QString &AOrigem) {
                 THTTP http(AOrigem, 2000, 600);
                 return MensagemDaFalha<EHTTPErro>(
                     [&] { http.PostJSON(QStringLiteral("auth/login"), senha); });
             },
             QStringLiteral("Não foi possível acessar a API: o servidor não concluiu a resposta dentro do "
                            "tempo limite.")},
            {"prazo total do transporte",
             [senha](const QString &AOrigem) {
                 TConfiguracaoClienteHTTP configuracao;
                 configuracao.TempoLimiteRespostaMs = 5000;
                 configuracao.PrazoTotalMs = 600;
                 TClienteHTTPPlataforma cliente(configuracao);
                 TRequisicaoHTTP requisicao;
                 requisicao.Metodo = "POST";
                 requisicao.URL = AOrigem + QStringLiteral("/v1/auth/login");
                 requisicao.Corpo = senha.toUtf8();
                 // At this level the body has to be announced by a flag as well as filled in;
                 // THTTP takes care of that in the other row.
                 requisicao.PossuiCorpo = true;
                 return MensagemDaFalha<EPrazoTotalHTTP>([&] { cliente.Executar(requisicao); });
             },
             QStringLiteral("a requisição não terminou dentro do prazo total permitido.")},
        };
        QTest::addColumn<TChamadaComPrazo>("chamada");
        QTest::addColumn<QString>("erro");
        for (const TLinha &linha : linhas)
            QTest::addRow("%s", linha.Nome) << linha.Chamada << linha.Erro;
    }

    void prazoUnicoComRedirecionamentos()
    {
        QFETCH(TChamadaComPrazo, chamada);
        QFETCH(QString, erro);
        TServidorHTTPFalso servidor;
        // About 100 bytes of head a byte every 3 ms: each hop takes longer than half the deadline, so six
        // hops each within it would take three times as long.
        TRespostaRoteirizada lento = TRespostaRoteirizada::Redirecionar(307, "/v1/auth/login");
        // The script redirects to its own address, so the chain never reaches an answer. The head
        // is sent slowly too, not only the body, and that makes time run out during the hops.
        lento.GotejarMs = 3;
        lento.GotejarCabeca = true;
        servidor.Rotear("POST", "/v1/auth/login", lento);

        // The whole text is compared, which tells the deadline apart from the error for too many
        // redirects; that one would also end this chain.
        QCOMPARE(chamada(servidor.Origem()), erro);
        const int envios = servidor.QuantidadeRequisicoes();
        // Following five redirects takes six requests, so fewer than six means that time stopped
        // the chain before the hop count could. The last recorded request must carry the complete
        // body, as a 307 demands.
        QVERIFY2(envios >= 1 && envios < 6, qPrintable(QString::number(envios)));
        QCOMPARE(servidor.UltimaRequisicao().Corpo, QByteArray("{\"senha\":\"segredo\"}"));
    }

    // Running out of memory while the answer arrives (here the caller's device growing) ends that request
    // in Portuguese, and the next request on the same client works.
    void faltaDeMemoriaNaTransferencia()
    {
        // Stands in for a device whose buffer cannot grow. The exception is thrown while the
        // transport is delivering data, that is, underneath libcurl, whose C code cannot handle
        // it; the transport has to catch it there and report it once the transfer is over.
        class TDestinoSemMemoria final : public QIODevice
        {
        protected:
            qint64 readData(char *, qint64) override { return -1; }
            qint64 writeData(const char *, qint64) override { throw std::bad_alloc(); }
        };

        TServidorHTTPFalso servidor;
        servidor.Rotear("GET", "/v1/relatorio", TRespostaRoteirizada::Texto(200, QByteArray(70000, 'r')));
        servidor.Rotear("GET", "/v1/normal", TRespostaRoteirizada::Json(200, "{}"));
        THTTP http(servidor.Origem(), 2000, 5000);
        TDestinoSemMemoria destino;
        destino.open(QIODevice::WriteOnly);

        // The second round repeats the failure on a client that has already recovered once. Each
        // round ends with an ordinary request, so both the failure and the recovery must be
        // repeatable.
        for (int vez = 0; vez < 2; ++vez) {
            const EHTTPErro erro = CapturarErroHTTP([&] {
                http.GetComEmpresaUnidadeOpFluxo(QStringLiteral("relatorio"), GToken, 1, 2, &destino);
            });
            QCOMPARE(erro.Message(),
                     QStringLiteral("Não foi possível acessar a API: não há memória suficiente "
                                    "para receber a resposta."));
            QCOMPARE(http.GetAutenticado(QStringLiteral("normal"), GToken).CodigoStatus(), 200);
        }
    }

    // Redirects go on within the origin; a body or credentials never follow one elsewhere: the redirect is
    // the answer and the other server receives nothing.
    void redirecionamentoParaOutraOrigem_data()
    {
        // 307 and 308 oblige a client to repeat the method and the body, so they would carry the
        // password along. The read with 302 has no body, but its Authorization header must stay
        // behind as well.
        QTest::addColumn<TChamadaVerbo>("chamada");
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<int>("status");

        const QString senha = QStringLiteral("{\"senha\":\"segredo\"}");
        QTest::newRow("login 307") << TChamadaVerbo([=](THTTP &h) {
            return h.PostJSON(QStringLiteral("auth/login"), senha);
        }) << QByteArray("POST") << 307;
        QTest::newRow("login 308") << TChamadaVerbo([=](THTTP &h) {
            return h.PostJSON(QStringLiteral("auth/login"), senha);
        }) << QByteArray("POST") << 308;
        QTest::newRow("troca de senha 307") << TChamadaVerbo([=](THTTP &h) {
            return h.PutAutenticado(QStringLiteral("auth/login"), senha, GToken);
        }) << QByteArray("PUT") << 307;
        QTest::newRow("leitura autenticada 302")
            << TChamadaVerbo([=](THTTP &h) { return h.GetAutenticado(QStringLiteral("auth/login"), GToken); })
            << QByteArray("GET") << 302;
    }

    void redirecionamentoParaOutraOrigem()
    {
        QFETCH(TChamadaVerbo, chamada);
        QFETCH(QByteArray, metodo);
        QFETCH(int, status);

        TServidorHTTPFalso servidor;
        TServidorHTTPFalso outro;
        // The other server has a working answer ready. If a redirect were followed, the call would
        // return 200 and the count there would rise, so the checks below could not pass by
        // accident.
        outro.Rotear(metodo, "/v1/auth/login", TRespostaRoteirizada::Json(200, "{}"));
        THTTP http(servidor.Origem(), 2000, 5000);

        // Another port, then another host name for the same machine: both are other origins.
        const QList<QByteArray> destinos = {outro.Origem().toUtf8() + "/v1/auth/login",
                                            "http://localhost:" + QByteArray::number(servidor.Porta()) +
                                                "/v1/auth/login"};
        // Each round replaces the redirect with one to the next destination. The second one leads
        // back to the same server under another host name, so the count of the other server would
        // not reveal it. The server's own count does: it must be 1 after the first round and 2
        // after the second, and a followed redirect would add one.
        for (const QByteArray &destino : destinos) {
            servidor.Rotear(metodo, "/v1/auth/login", TRespostaRoteirizada::Redirecionar(status, destino));
            const THTTPResposta resposta = chamada(http);
            QCOMPARE(resposta.CodigoStatus(), status);
            QCOMPARE(resposta.Cabecalho("Location"), destino);
            QCOMPARE(outro.QuantidadeRequisicoes(), 0);
            QCOMPARE(servidor.QuantidadeRequisicoes(), destinos.indexOf(destino) + 1);
        }

        // Within the origin the request is repeated as it was, body and credentials included.
        servidor.LimparRotas();
        servidor.Rotear(metodo, "/v1/auth/login",
                        TRespostaRoteirizada::Redirecionar(status, "/v1/auth/novo"));
        servidor.Rotear(metodo, "/v1/auth/novo", TRespostaRoteirizada::Json(200, "{}"));
        // Answers a GET at the new address even in the rows that post or put. If the client turned
        // the repeated request into a GET, it would still receive 200, and the comparison of the
        // method below would show exactly what went wrong.
        servidor.Rotear("GET", "/v1/auth/novo", TRespostaRoteirizada::Json(200, "{}"));
        QCOMPARE(chamada(http).CodigoStatus(), 200);
        const TRequisicaoGravada seguida = servidor.UltimaRequisicao();
        QCOMPARE(seguida.Alvo, QByteArray("/v1/auth/novo"));
        QCOMPARE(seguida.Metodo, metodo);
        if (metodo != "GET")
            QCOMPARE(seguida.Corpo, QByteArray("{\"senha\":\"segredo\"}"));
    }

    // Below THTTP, where a request may carry nothing secret: such a request follows a redirect to another
    // origin, but never from https to http.
    void redirecionamentoSemCredenciais()
    {
        // Three servers are needed: one with TLS and one without, each redirecting to a third that
        // speaks plain HTTP. The first redirect changes the origin but not the scheme, while the
        // second goes from https to http.
        TServidorHTTPFalso seguro{TOpcoesTLSServidorFalso{}};
        TServidorHTTPFalso simples;
        TServidorHTTPFalso outro;
        simples.Rotear("GET", "/a", TRespostaRoteirizada::Redirecionar(302, outro.Origem().toUtf8() + "/b"));
        outro.Rotear("GET", "/b", TRespostaRoteirizada::Json(200, "{}"));
        seguro.Rotear("GET", "/a", TRespostaRoteirizada::Redirecionar(301, outro.Origem().toUtf8() + "/b"));

        TConfiguracaoClienteHTTP configuracao;
        configuracao.ManterCookies = false;
        // The client trusts the test server's certificate, so the request over TLS does get its
        // answer. The result below then comes from the rule on redirects and not from a failed
        // handshake.
        configuracao.Transporte.ArquivoCA = seguro.ArquivoCA();
        TClienteHTTPPlataforma cliente(configuracao);
        TRequisicaoHTTP requisicao;
        requisicao.Metodo = "GET";

        requisicao.URL = simples.Origem() + QStringLiteral("/a");
        // A GET without authorization or body goes through to the other server and returns its
        // 200.
        QCOMPARE(cliente.Executar(requisicao).CodigoStatus(), 200);
        QCOMPARE(outro.QuantidadeRequisicoes(), 1);

        requisicao.URL = seguro.Origem() + QStringLiteral("/a");
        // The 301 itself comes back as the answer, without an exception. The count of the other
        // server stays at 1, the value left by the request before.
        const THTTPResposta recusada = cliente.Executar(requisicao);
        QCOMPARE(recusada.CodigoStatus(), 301);
        QCOMPARE(outro.QuantidadeRequisicoes(), 1);
    }

    // The connection limit covers the TLS handshake, which a loaded machine under the sanitizers can take
    // seconds to finish; the refusal asserted here does not depend on it.
    void tlsComCAdeTeste()
    {
        TOpcoesTLSServidorFalso opcoes;
        opcoes.NomesHost = {"api.exemplo.com.br"};
        TServidorHTTPFalso servidor(opcoes);
        servidor.Rotear("GET", "/v1/ping", TRespostaRoteirizada::Json(200, "{}"));

        // Without the test CA the server is not trusted.
        THTTP::DefinirSubstituicaoTransporte(TSubstituicaoTransporteHTTP{
            QString(), {QStringLiteral("api.exemplo.com.br:443:127.0.0.1:%1").arg(servidor.Porta())}});
        {
            // The substitution says that connections to the name on port 443 go to the loopback
            // port of the test server. The name in the address does not change, so the certificate
            // is checked against it, and the refusal is about trust alone.
            THTTP http(QStringLiteral("https://api.exemplo.com.br"), 20000, 20000);
            const EHTTPErro erro =
                CapturarErroHTTP([&] { http.GetAutenticado(QStringLiteral("ping"), GToken); });
            QCOMPARE(
                erro.Message(),
                QStringLiteral("Não foi possível acessar a API: o certificado do servidor não foi aceito."));
        }

        // The same redirection, now with the test certificate authority. It is set before the
        // second client is created; the first client has already been destroyed at the end of its
        // block.
        THTTP::DefinirSubstituicaoTransporte(TSubstituicaoTransporteHTTP{
            servidor.ArquivoCA(),
            {QStringLiteral("api.exemplo.com.br:443:127.0.0.1:%1").arg(servidor.Porta())}});
        THTTP http(QStringLiteral("https://api.exemplo.com.br"), 20000, 20000);
        QCOMPARE(http.GetAutenticado(QStringLiteral("ping"), GToken).CodigoStatus(), 200);
        QCOMPARE(http.GetSemSessao(QStringLiteral("ping"), QString()).CodigoStatus(), 200);
        // Host carries the name without a port, since 443 is the default for https. The real port
        // of the loopback server must not show up in the request.
        QCOMPARE(servidor.UltimaRequisicao().Cabecalho("Host"), QByteArray("api.exemplo.com.br"));
    }

    // The server offers TLS 1.1 as both its lowest and its highest version, so there is nothing
    // newer to agree on. The certificate authority is supplied, which leaves the protocol version
    // as the reason for the failure. Since the handshake never completes, no request may be
    // recorded.
    void semSessaoRecusaTLS11()
    {
        TOpcoesTLSServidorFalso opcoes;
        opcoes.VersaoMinima = TLS1_1_VERSION;
        opcoes.VersaoMaxima = TLS1_1_VERSION;
        TServidorHTTPFalso servidor(opcoes);
        servidor.Rotear("GET", "/v1/ping", TRespostaRoteirizada::Json(200, "{}"));
        THTTP::DefinirSubstituicaoTransporte(TSubstituicaoTransporteHTTP{servidor.ArquivoCA(), {}});
        THTTP http(servidor.Origem(), 2000, 5000);

        const EHTTPErro erro =
            CapturarErroHTTP([&] { http.GetSemSessao(QStringLiteral("ping"), QString()); });
        QCOMPARE(erro.CodigoErro(), QStringLiteral("TRANSPORTE_INDISPONIVEL"));
        QCOMPARE(servidor.QuantidadeRequisicoes(), 0);
        // The client gives up as soon as the handshake fails; the server thread counts it a moment later.
        QTRY_VERIFY(servidor.FalhasTLS() >= 1);
    }

    // An answer's body is read by the strict reader: valid UTF-8 only, wherever a bad byte sits (a text, a
    // name, between tokens), each refused in words of its own, as is a body too large to read; a byte-order
    // mark is allowed; what is not an object is the caller's message.
    void lerObjetoDaResposta_data()
    {
        // Exactly one of the last two fields is filled in each row; an empty error means that the
        // body has to be read.
        struct TLinha
        {
            const char *Nome;
            QByteArray Corpo;
            QString Texto; // of the member "nome" when read
            QString Erro;  // the message when refused
        };
        const QString utf8 = QStringLiteral("A API retornou uma resposta que não está em UTF-8 válido.");
        const QString invalida = QStringLiteral("A resposta do servidor é inválida.");
        // One byte past the reader's limit, built without the transport's own bound.
        const QByteArray acimaDoLimite = "{\"nome\":\"" + QByteArray(LimitePadraoBytesJSON, 'a') + "\"}";
        // The bad bytes cover several kinds: E9 alone is a Latin-1 letter, ED A0 80 encodes half
        // of a surrogate pair, which UTF-8 forbids, and C3 at the end opens a sequence that never
        // finishes. In the row with tru and E9 the body is also malformed JSON, and the encoding
        // message must win. Bodies that are valid UTF-8 but cut short or a list get the caller's
        // message.
        const TLinha linhas[] = {
            {"UTF-8 valido",
             "{\"nome\":\"Jo\xC3\xA3o \xF0\x9F\x98\x80\"}",
             QStringLiteral("João \U0001F600"),
             {}},
            {"marca de ordem", "\xEF\xBB\xBF{\"nome\":\"a\"}", QStringLiteral("a"), {}},
            // A lone Latin-1 byte used to read as U+FFFD: the text is not what the server meant.
            {"byte invalido num texto", "{\"nome\":\"caf\xe9\"}", {}, utf8},
            {"byte invalido num nome", "{\"nom\xe9\":\"a\",\"nome\":\"b\"}", {}, utf8},
            {"byte invalido entre simbolos", "{\"nome\":\"a\",\"ok\":tru\xe9}", {}, utf8},
            {"substituto codificado", "{\"nome\":\"\xED\xA0\x80\"}", {}, utf8},
            {"sequencia cortada no fim", "{\"nome\":\"a\"}\xC3", {}, utf8},
            {"lista", "[{\"nome\":\"a\"}]", {}, invalida},
            {"cortado", "{\"nome\":\"a\"", {}, invalida},
            {"acima do limite do leitor",
             acimaDoLimite,
             {},
             QStringLiteral("A API retornou uma resposta grande demais para ser lida.")},
        };
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("erro");
        for (const TLinha &linha : linhas)
            QTest::addRow("%s", linha.Nome) << linha.Corpo << linha.Texto << linha.Erro;
    }

    void lerObjetoDaResposta()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, texto);
        QFETCH(QString, erro);
        const QString mensagem = QStringLiteral("A resposta do servidor é inválida.");
        const THTTPResposta resposta = RespostaManual(200, corpo);
        // In the rows that fail, the message passed in is the one for invalid answers, so the rows
        // with their own wording show that the reader replaced it. The status stays at the 200 of
        // the answer: the refusal concerns the content, and only the code says so.
        if (!erro.isEmpty()) {
            const EHTTPErro falha = CapturarErroHTTP([&] { LerObjetoDaResposta(resposta, mensagem); });
            QCOMPARE(falha.Message(), erro);
            QCOMPARE(falha.CodigoErro(), QStringLiteral("RESPOSTA_INVALIDA"));
            QCOMPARE(falha.CodigoStatusHTTP(), 200);
            return;
        }
        QCOMPARE(LerObjetoDaResposta(resposta, mensagem).Membro(u"nome")->ValorTexto(), texto);
    }

    // The expected message is what the person sees. It is the server's text or, failing that, a
    // sentence with the status, followed on a new line by the support code when the answer carries
    // a valid identifier.
    void gerarErroDaResposta_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QByteArray>("idCabecalho"); // null: no header
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("id");

        const QString suporte = QStringLiteral("\r\nCódigo de suporte: ");
        const QString id = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");
        // The identifier is trimmed and put in lower case before use, and it appears twice: in the
        // message after the support label and on its own in the error.
        QTest::newRow("codigo, mensagem e id em maiusculas")
            << 404 << QByteArray(R"({"codigo":"CIDADE_NAO_ENCONTRADA","mensagem":"Cidade não encontrada."})")
            << QByteArray("  6BA7B810-9DAD-41D1-80B4-00C04FD430C8 ")
            << QStringLiteral("Cidade não encontrada.") + suporte + id
            << QStringLiteral("CIDADE_NAO_ENCONTRADA") << id;
        QTest::newRow("corpo nao JSON sem id")
            << 500 << QByteArray("<html>erro</html>") << QByteArray()
            << QStringLiteral("A API respondeu com HTTP 500.") << QString() << QString();
        // An identifier that is not a UUID is dropped completely: neither the message nor the
        // error mentions it.
        QTest::newRow("id invalido descartado")
            << 500 << QByteArray("falhou") << QByteArray("nao-e-uuid")
            << QStringLiteral("A API respondeu com HTTP 500.") << QString() << QString();
        // An empty message counts as none, so the sentence with the status takes its place, but
        // the code in the same body is still kept. The two members are judged separately.
        QTest::newRow("mensagem vazia")
            << 422 << QByteArray(R"({"codigo":"X","mensagem":""})") << QByteArray()
            << QStringLiteral("A API respondeu com HTTP 422.") << QStringLiteral("X") << QString();
        QTest::newRow("mensagem nula")
            << 409 << QByteArray(R"({"mensagem":null})") << QByteArray()
            << QStringLiteral("A API respondeu com HTTP 409.") << QString() << QString();
        // Numbers are accepted and turned into text, 42 and 17 here. Objects and lists in the same
        // members, as in the next row, are ignored as if they were not there.
        QTest::newRow("mensagem numerica")
            << 400 << QByteArray(R"({"codigo":17,"mensagem":42})") << QByteArray() << QStringLiteral("42")
            << QStringLiteral("17") << QString();
        QTest::newRow("membros de outros tipos")
            << 400 << QByteArray(R"({"codigo":{},"mensagem":[1]})") << QByteArray()
            << QStringLiteral("A API respondeu com HTTP 400.") << QString() << QString();
        QTest::newRow("lista no topo")
            << 400 << QByteArray(R"([{"mensagem":"x"}])") << QByteArray()
            << QStringLiteral("A API respondeu com HTTP 400.") << QString() << QString();
        // Even with no body at all the support code is shown, and the braces around the identifier
        // are removed.
        QTest::newRow("corpo vazio com id")
            << 401 << QByteArray() << QByteArray("{6ba7b810-9dad-41d1-80b4-00c04fd430c8}")
            << QStringLiteral("A API respondeu com HTTP 401.") + suporte + id << QString() << id;
        QTest::newRow("sem mensagem com codigo")
            << 403 << QByteArray(R"({"codigo":"SEM_PERMISSAO"})") << QByteArray()
            << QStringLiteral("A API respondeu com HTTP 403.") << QStringLiteral("SEM_PERMISSAO")
            << QString();
        // Unlike the strict reader, which refuses such a body, this path replaces the bad byte
        // with U+FFFD. A damaged letter in an error message is better than losing the message.
        QTest::newRow("byte invalido em UTF-8")
            << 400 << QByteArray("{\"mensagem\":\"caf\xe9 frio\"}") << QByteArray()
            << QStringLiteral("caf\uFFFD frio") << QString() << QString();
        // A megabyte of message is cut to what a person can read; the support code stays whole.
        QTest::newRow("mensagem de um megabyte")
            << 401 << QByteArray("{\"mensagem\":\"") + QString(600000, QChar(0xE9)).toUtf8() + "\"}"
            << QByteArray("6ba7b810-9dad-41d1-80b4-00c04fd430c8")
            << QString(1999, QChar(0xE9)) + QChar(0x2026) + suporte + id << QString() << id;
        // The limit is 2000 UTF-16 units with the ellipsis, so the cut would fall after unit 1999.
        // Here 1998 letters are followed by characters of two units each, and that cut would keep
        // half of the first one. It therefore moves back to 1998 letters plus the ellipsis, 1999
        // units in all.
        QTest::newRow("corte antes de um par substituto")
            << 400
            << QByteArray("{\"mensagem\":\"") + QByteArray(1998, 'a') +
                   QByteArray(20, 'x').replace('x', "\xf0\x9f\x98\x80") + "\"}"
            << QByteArray() << QString(1998, u'a') + QChar(0x2026) << QString() << QString();
        // The same cut, now between a letter and the combining accent after it. The letter is unit
        // 1999 and its accent unit 2000, so keeping the letter alone would change the text; both
        // are left out.
        QTest::newRow("corte antes de um acento combinado")
            << 400
            << QByteArray("{\"mensagem\":\"") + QByteArray(1998, 'a') +
                   QByteArray(10, 'x').replace('x', "e\xcc\x81") + "\"}"
            << QByteArray() << QString(1998, u'a') + QChar(0x2026) << QString() << QString();
        // The code has a smaller limit than the message: 200 units, made of 199 letters and the
        // ellipsis.
        QTest::newRow("codigo de um megabyte")
            << 409 << QByteArray("{\"codigo\":\"") + QByteArray(1000000, 'C') + "\",\"mensagem\":\"x\"}"
            << QByteArray() << QStringLiteral("x") << QString(199, u'C') + QChar(0x2026) << QString();
        // A header of blanks becomes empty once trimmed and is treated as if it had not been sent.
        QTest::newRow("id so brancos")
            << 502 << QByteArray() << QByteArray("   ") << QStringLiteral("A API respondeu com HTTP 502.")
            << QString() << QString();
    }

    void gerarErroDaResposta()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QByteArray, idCabecalho);
        QFETCH(QString, mensagem);
        QFETCH(QString, codigo);
        QFETCH(QString, id);
        TCabecalhosHTTP cabecalhos;
        // The test is for null and not for empty: a null array means that the header is left out,
        // while an array with blanks is sent as it is.
        if (!idCabecalho.isNull())
            cabecalhos.append({"X-Quelvora-Id-Requisicao", idCabecalho});
        const EHTTPErro erro =
            CapturarErroHTTP([&] { THTTP::GerarErroDaResposta(RespostaManual(status, corpo, cabecalhos)); });
        QCOMPARE(erro.Message(), mensagem);
        QCOMPARE(erro.CodigoStatusHTTP(), status);
        QCOMPARE(erro.CodigoErro(), codigo);
        QCOMPARE(erro.IdRequisicao(), id);
    }

    void normalizarOrigem_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<bool>("loopback");
        QTest::addColumn<QString>("esperado"); // empty: refused

        QTest::newRow("maiusculas, barra e brancos") << QStringLiteral("  HTTPS://Api.Exemplo.COM.br/ ")
                                                     << false << QStringLiteral("https://api.exemplo.com.br");
        QTest::newRow("porta mantida") << QStringLiteral("https://api.exemplo.com.br:8443//") << false
                                       << QStringLiteral("https://api.exemplo.com.br:8443");
        QTest::newRow("caminho recusado")
            << QStringLiteral("https://api.exemplo.com.br/v1") << true << QString();
        QTest::newRow("usuario recusado")
            << QStringLiteral("https://eu@api.exemplo.com.br") << true << QString();
        QTest::newRow("consulta recusada")
            << QStringLiteral("https://api.exemplo.com.br?a=1") << true << QString();
        QTest::newRow("localhost sem loopback")
            << QStringLiteral("http://localhost:8080") << false << QString();
        QTest::newRow("localhost com loopback")
            << QStringLiteral("http://LOCALHOST:8080/") << true << QStringLiteral("http://localhost:8080");
        QTest::newRow("127.0.0.1 com loopback")
            << QStringLiteral("http://127.0.0.1") << true << QStringLiteral("http://127.0.0.1");
        QTest::newRow("http de outro host")
            << QStringLiteral("http://api.exemplo.com.br") << true << QString();
        // The whole 127 range is loopback for the system, yet only the one address and the name
        // are accepted here.
        QTest::newRow("http 127.0.0.2") << QStringLiteral("http://127.0.0.2") << true << QString();
        QTest::newRow("vazio") << QString() << true << QString();
        // The line break stands inside the text, with a letter after it, so trimming does not
        // remove it and the address must be refused as a whole.
        QTest::newRow("quebra de linha no fim")
            << QStringLiteral("https://api.exemplo.com.br\nx") << false << QString();
        QTest::newRow("porta vazia") << QStringLiteral("https://api.exemplo.com.br:") << false << QString();
    }

    void normalizarOrigem()
    {
        QFETCH(QString, entrada);
        QFETCH(bool, loopback);
        QFETCH(QString, esperado);
        try {
            // The second check matters for rows with no expected value: if an empty text were
            // returned instead of an exception, the comparison would pass, and this check would
            // still fail the row.
            QCOMPARE(THTTP::NormalizarOrigem(entrada, loopback), esperado);
            QVERIFY(!esperado.isEmpty());
        } catch (const EArgumentException &erro) {
            QVERIFY(esperado.isEmpty());
            QCOMPARE(erro.Message(), QStringLiteral("Informe uma origem HTTPS válida."));
        }
    }

    // Stricter than the normalisation above: nothing is trimmed, lowered or cut, so a final slash,
    // a port, a capital letter or a leading blank is enough for a refusal. The host needs at least
    // two labels of 1 to 63 characters, with no hyphen at either end.
    void validarDestinoHTTPS_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<bool>("valido");

        const QString rotulo63 = QString(63, QLatin1Char('a'));
        QTest::newRow("dois rotulos de uma letra") << QStringLiteral("https://a.b") << true;
        QTest::newRow("host comum") << QStringLiteral("https://erp-01.quelvora.com.br") << true;
        QTest::newRow("rotulo de 63") << QStringLiteral("https://%1.com").arg(rotulo63) << true;
        QTest::newRow("rotulo de 64") << QStringLiteral("https://%1a.com").arg(rotulo63) << false;
        QTest::newRow("um rotulo") << QStringLiteral("https://localhost") << false;
        QTest::newRow("barra final") << QStringLiteral("https://a.b/") << false;
        QTest::newRow("porta") << QStringLiteral("https://a.b:443") << false;
        QTest::newRow("maiuscula") << QStringLiteral("https://A.b") << false;
        QTest::newRow("hifen no inicio do rotulo") << QStringLiteral("https://-a.b") << false;
        QTest::newRow("hifen no fim do rotulo") << QStringLiteral("https://a-.b") << false;
        QTest::newRow("http") << QStringLiteral("http://a.b") << false;
        QTest::newRow("brancos nao aparados") << QStringLiteral(" https://a.b") << false;
        // The longest accepted address: 8 characters of scheme, three labels of 63, three dots and
        // a last label of 61 give 8 + 189 + 3 + 61 = 261, which leaves 253 for the host. The next
        // row adds one letter to the last label. Each of its labels is still valid, so only the
        // total length can refuse it.
        QTest::newRow("261 caracteres")
            << (QStringLiteral("https://") +
                QStringList({rotulo63, rotulo63, rotulo63, QString(61, QLatin1Char('b'))})
                    .join(QLatin1Char('.')))
            << true;
        QTest::newRow("262 caracteres bem formado")
            << (QStringLiteral("https://") +
                QStringList({rotulo63, rotulo63, rotulo63, QString(62, QLatin1Char('b'))})
                    .join(QLatin1Char('.')))
            << false;
    }

    void validarDestinoHTTPS()
    {
        QFETCH(QString, entrada);
        QFETCH(bool, valido);
        // Checks the table itself, to be sure that the two long rows sit exactly on either side of
        // the limit. The size condition keeps out the shorter rows that begin with the same
        // letters.
        if (entrada.startsWith(QStringLiteral("https://aaa")) && entrada.size() > 200)
            QCOMPARE(entrada.size(), valido ? 261 : 262);
        try {
            // An accepted destination must come back identical to the input, since the function
            // validates and does not normalise. A row that should be refused but returns reaches
            // the next line and fails there.
            QCOMPARE(THTTP::ValidarDestinoHTTPS(entrada), entrada);
            QVERIFY(valido);
        } catch (const EArgumentException &erro) {
            QVERIFY(!valido);
            QCOMPARE(erro.Message(), QStringLiteral("O destino deve ser uma origem HTTPS válida."));
        }
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_http, TTesteHTTP)

} // namespace tst_http

#include "tst_http.moc"
