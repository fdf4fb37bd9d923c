/*
 * Exercises TServidorHTTPFalso, a scripted HTTP and HTTPS server, by sending it real requests
 * through libcurl and comparing both ends of the exchange. A test builds a server, gives it routes
 * with scripted responses, and calls Obter, which runs one transfer in a fresh TClienteCurl and
 * returns a TResultadoCurl with the head, body, timing and error code the client saw. The server's
 * own record (UltimaRequisicao, QuantidadeRequisicoes, FalhasTLS) is then checked against what was
 * sent. Routes must be in place before the request that needs them, and a server must stay alive
 * until its transfer ends, except in the test that destroys it on purpose. One further test
 * inspects the threads of the process after the hook that quiets them before a fork.
 */
#include "tests/support/processo_filho.h"
#include "tests/support/programa_testes.h"
#include "tests/support/servidor_http_falso.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <curl/curl.h>
#include <openssl/tls1.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace tst_servidor_http_falso {

namespace {

// Filled by the callbacks of TClienteCurl while the transfer runs. Blocos and MomentosMs grow
// together, so index i of one belongs to index i of the other, and Corpo is the blocks joined.
// LinhasCabecalho gathers every head of the transfer, so an interim 100 response appears in it
// before the final one.
struct TResultadoCurl
{
    CURLcode Codigo = CURLE_OK;
    // Stays 0 when no response arrived. It is a long because curl_easy_getinfo writes a long
    // through the pointer it gets for CURLINFO_RESPONSE_CODE.
    long Status = 0;
    QList<QByteArray> LinhasCabecalho; // response head as received, status line first, without CRLF
    QByteArray Corpo;
    QList<QByteArray> Blocos; // body as delivered by each write callback
    QList<qint64> MomentosMs; // when each block arrived, since the transfer started
    QByteArray Erro;
};

// libcurl driven directly, so these tests check the server against an independent HTTP implementation.
class TClienteCurl final
{
public:
    // Sets the defaults shared by the tests; the adjustment passed to Obter runs later and can
    // override them. The handle keeps pointers to this object and to FErro, which is why copying
    // is deleted: a copy would share the handle and free it twice.
    explicit TClienteCurl(const QString &AUrl)
        : FCurl(curl_easy_init())
    {
        FUrl = AUrl.toUtf8();
        curl_easy_setopt(FCurl, CURLOPT_URL, FUrl.constData());
        // Ignores proxy variables in the environment, which could otherwise send requests for the
        // local server elsewhere.
        curl_easy_setopt(FCurl, CURLOPT_NOPROXY, "*");
        // Keeps libcurl from using signals for timeouts, which matters because one test runs its
        // transfer in a second thread.
        curl_easy_setopt(FCurl, CURLOPT_NOSIGNAL, 1L);
        // Over TLS libcurl could otherwise negotiate HTTP/2, and the expected heads begin with
        // HTTP/1.1.
        curl_easy_setopt(FCurl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        // A ceiling of 20 seconds: a server that never answers gives a timeout code instead of
        // hanging the test run.
        curl_easy_setopt(FCurl, CURLOPT_TIMEOUT_MS, 20000L);
        curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, FErro);
        curl_easy_setopt(FCurl, CURLOPT_WRITEFUNCTION, &TClienteCurl::AoReceberCorpo);
        curl_easy_setopt(FCurl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(FCurl, CURLOPT_HEADERFUNCTION, &TClienteCurl::AoReceberCabecalho);
        curl_easy_setopt(FCurl, CURLOPT_HEADERDATA, this);
    }
    ~TClienteCurl()
    {
        curl_slist_free_all(FCabecalhos);
        curl_easy_cleanup(FCurl);
    }
    TClienteCurl(const TClienteCurl &) = delete;
    TClienteCurl &operator=(const TClienteCurl &) = delete;

    CURL *Manipulador() const { return FCurl; }

    // Adds to the headers from earlier calls, as curl_slist_append copies the text and returns the
    // list head. A line for a header libcurl sends by itself replaces it, and a name with nothing
    // after the colon, such as "Expect:", removes it.
    void Cabecalhos(const QList<QByteArray> &ALinhas)
    {
        for (const QByteArray &LLinha : ALinhas)
            FCabecalhos = curl_slist_append(FCabecalhos, LLinha.constData());
        curl_easy_setopt(FCurl, CURLOPT_HTTPHEADER, FCabecalhos);
    }

    // Keeps the option strings alive until the transfer ends, as libcurl requires for some of them.
    void ListaConectarA(const QByteArray &ALinha)
    {
        FConectarA = curl_slist_append(FConectarA, ALinha.constData());
        curl_easy_setopt(FCurl, CURLOPT_CONNECT_TO, FConectarA);
    }

    // Clears the previous result and starts the clock before the transfer, so the times in
    // MomentosMs include connecting. The callbacks fill FResultado while curl_easy_perform blocks;
    // status and error text are added after it returns.
    TResultadoCurl Executar()
    {
        FResultado = TResultadoCurl();
        FRelogio.start();
        FResultado.Codigo = curl_easy_perform(FCurl);
        curl_easy_getinfo(FCurl, CURLINFO_RESPONSE_CODE, &FResultado.Status);
        FResultado.Erro = QByteArray(FErro);
        curl_slist_free_all(FConectarA);
        FConectarA = nullptr;
        return FResultado;
    }

private:
    // Static because libcurl calls it through a plain C function pointer, with the object arriving
    // in ACliente. The unnamed size argument is 1 by libcurl's contract, so AQuantidade is the
    // length in bytes. The data is copied because the buffer is valid only during the call.
    static size_t AoReceberCorpo(char *ADados, size_t, size_t AQuantidade, void *ACliente)
    {
        auto *LCliente = static_cast<TClienteCurl *>(ACliente);
        const QByteArray LBloco(ADados, static_cast<qsizetype>(AQuantidade));
        LCliente->FResultado.Corpo += LBloco;
        LCliente->FResultado.Blocos.append(LBloco);
        LCliente->FResultado.MomentosMs.append(LCliente->FRelogio.elapsed());
        // Any other count would make libcurl abort the transfer with a write error.
        return AQuantidade;
    }

    // libcurl delivers one complete header line per call, including the blank line that ends a
    // head. After the CRLF is cut that line is empty and is dropped, so the list holds just the
    // status line and the fields, in the order received.
    static size_t AoReceberCabecalho(char *ADados, size_t, size_t AQuantidade, void *ACliente)
    {
        QByteArray LLinha(ADados, static_cast<qsizetype>(AQuantidade));
        if (LLinha.endsWith("\r\n"))
            LLinha.chop(2);
        if (!LLinha.isEmpty())
            static_cast<TClienteCurl *>(ACliente)->FResultado.LinhasCabecalho.append(LLinha);
        return AQuantidade;
    }

    CURL *FCurl = nullptr;
    QByteArray FUrl;
    curl_slist *FCabecalhos = nullptr;
    curl_slist *FConectarA = nullptr;
    char FErro[CURL_ERROR_SIZE] = {};
    QElapsedTimer FRelogio;
    TResultadoCurl FResultado;
};

// Uses a new client, and so a new connection, for each call; no option or header leaks from one
// request to the next. Data that AAjustar hands to libcurl by pointer, such as a POST body, must
// outlive this call.
TResultadoCurl Obter(const QString &AUrl, const std::function<void(TClienteCurl &)> &AAjustar = {})
{
    TClienteCurl LCliente(AUrl);
    if (AAjustar)
        AAjustar(LCliente);
    return LCliente.Executar();
}

// The threads of this process as the kernel sees them: id and whether it is waiting in a system call. A
// thread that is not may be anywhere in its own work, holding the allocator's lock or the loader's, which a
// fork would copy held. Empty when the system does not tell.
struct TLinhaDoProcesso
{
    // Thread id in decimal, as the directory name under /proc/self/task, so it can be compared
    // with gettid and between two snapshots.
    QString Id;
    bool Esperando = false;
};

// Reads the syscall file of each thread. The kernel writes "running" there for a thread that is on
// or waiting for a processor, and otherwise a line about the call it is blocked in. The result is
// a snapshot: threads may start, end or wake while it is taken.
QList<TLinhaDoProcesso> LinhasDoProcesso()
{
    QList<TLinhaDoProcesso> linhas;
    const QString propria = QString::number(::gettid());
    for (const QString &id :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile chamada(QStringLiteral("/proc/self/task/%1/syscall").arg(id));
        if (!chamada.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        const QByteArray estado = chamada.readAll();
        if (estado.isEmpty())
            return {};
        // The calling thread is by nature running while it reads its own file, so it is counted as
        // waiting; otherwise it would show up as active in every snapshot.
        linhas.append({id, id == propria || !estado.startsWith("running")});
    }
    return linhas;
}

// Joins the two parts as they are, so AAlvo must begin with a slash and already be
// percent-encoded.
QString Url(const TServidorHTTPFalso &AServidor, const char *AAlvo)
{
    return AServidor.Origem() + QString::fromLatin1(AAlvo);
}

// Bytes a naive parser would take for the end of the head or of a chunked body.
QByteArray CorpoArmadilha()
{
    QByteArray LCorpo("inicio\r\n\r\n0\r\n\r\n");
    // The explicit length is needed because the first byte is NUL: built from the bare literal,
    // the array would end there and add nothing.
    LCorpo += QByteArray("\0\x01\xff", 3);
    // Pads the body past the 1000 bytes LerBloco gives per call. The numbers 0 to 299 with their
    // separators take 20 + 270 + 800 = 1090 bytes; with the 15 and 3 bytes before them the body
    // has 1108.
    for (int LIndice = 0; LIndice < 300; ++LIndice)
        LCorpo += QByteArray::number(LIndice) + ';';
    return LCorpo;
}

// Rows of corpoDaRequisicao carry these values as int and the test compares them back.
enum TModoEnvio
{
    ComTamanho,
    EmBlocos,
    ComExpect
};

// State of one upload, handed to LerBloco through CURLOPT_READDATA. Posicao counts the bytes
// already given out, so a reader serves a single transfer.
struct TLeitorEmBlocos
{
    QByteArray Dados;
    qsizetype Posicao = 0;
};

// Each call becomes one chunk on the wire, so a small size per call forces several chunks.
size_t LerBloco(char *ADestino, size_t, size_t AMaximo, void *ALeitor)
{
    auto *LLeitor = static_cast<TLeitorEmBlocos *>(ALeitor);
    // The smallest of the chunk limit, the room in libcurl's buffer and what is left. For the 1108
    // bytes of CorpoArmadilha the calls give 1000, then 108, then 0, and that 0 tells libcurl the
    // body has ended.
    const qsizetype LQuantidade = std::min<qsizetype>(
        {1000, static_cast<qsizetype>(AMaximo), LLeitor->Dados.size() - LLeitor->Posicao});
    memcpy(ADestino, LLeitor->Dados.constData() + LLeitor->Posicao, static_cast<size_t>(LQuantidade));
    LLeitor->Posicao += LQuantidade;
    return static_cast<size_t>(LQuantidade);
}

} // namespace

// QtTest runs each private slot as a test, once per row when a slot of the same name ending in
// _data exists. Tests create their own servers and share no state beyond libcurl's global setup,
// so they can be run singly.
class TTesteServidorHTTPFalso : public QObject
{
    Q_OBJECT

private slots:
    // Done once, before any transfer, so the global setup does not happen implicitly inside
    // curl_easy_init while the test with a second thread is running.
    void initTestCase() { QCOMPARE(curl_global_init(CURL_GLOBAL_DEFAULT), CURLE_OK); }
    void cleanupTestCase() { curl_global_cleanup(); }

    // Follows one GET through both ends: the response head must have the exact lines and order
    // expected, and the recorded request must keep the original bytes while offering lookup by
    // name without regard to case.
    void requisicaoGravadaComoEnviada()
    {
        TServidorHTTPFalso LServidor;
        QCOMPARE(LServidor.Origem(), QStringLiteral("http://127.0.0.1:%1").arg(LServidor.Porta()));
        QVERIFY(!LServidor.EhTLS());
        QVERIFY(LServidor.ArquivoCA().isEmpty());
        TRespostaRoteirizada LResposta;
        LResposta.Status = 201;
        LResposta.Cabecalhos = {{"X-Zeta", "1"}, {"X-Alfa", "2"}};
        // Four bytes in UTF-8, since the last letter takes two; the Content-Length of 4 expected
        // below counts bytes, not characters.
        LResposta.Corpo = "olá";
        LServidor.Rotear("GET", "/v1/itens?pagina=2&q=a%20b", LResposta);

        const TResultadoCurl LRecebido =
            Obter(Url(LServidor, "/v1/itens?pagina=2&q=a%20b"), [](auto &ACliente) {
                // Mixed case and extra spaces are deliberate: they separate the parsed view of a
                // header (lower-case name list, trimmed value) from the raw bytes.
                ACliente.Cabecalhos({"X-Segundo: b", "Accept: application/json", "x-PRIMEIRO:   a  "});
            });

        QCOMPARE(LRecebido.Codigo, CURLE_OK);
        // The scripted headers come first in the order given, and the server appends the length
        // and Connection after them.
        const QList<QByteArray> LCabecaEsperada = {"HTTP/1.1 201 Created", "X-Zeta: 1", "X-Alfa: 2",
                                                   "Content-Length: 4", "Connection: close"};
        QCOMPARE(LRecebido.LinhasCabecalho, LCabecaEsperada);
        QCOMPARE(LRecebido.Corpo, QByteArray("olá"));

        QCOMPARE(LServidor.QuantidadeRequisicoes(), 1);
        const TRequisicaoGravada LRequisicao = LServidor.UltimaRequisicao();
        QCOMPARE(LRequisicao.Metodo, QByteArray("GET"));
        QCOMPARE(LRequisicao.Alvo, QByteArray("/v1/itens?pagina=2&q=a%20b"));
        QCOMPARE(LRequisicao.Versao, QByteArray("HTTP/1.1"));
        const QList<QByteArray> LNomesEsperados = {"host", "x-segundo", "accept", "x-primeiro"};
        QCOMPARE(LRequisicao.NomesCabecalhos(), LNomesEsperados);
        QCOMPARE(LRequisicao.Cabecalhos.at(3).first, QByteArray("x-PRIMEIRO")); // name as sent
        QCOMPARE(LRequisicao.Cabecalho("X-Primeiro"), QByteArray("a"));
        QCOMPARE(LRequisicao.Cabecalho("host"),
                 QByteArray("127.0.0.1:") + QByteArray::number(LServidor.Porta()));
        QVERIFY(LRequisicao.PossuiCabecalho("ACCEPT"));
        QVERIFY(!LRequisicao.PossuiCabecalho("User-Agent"));
        // A null value marks an absent header, which an empty value would not. libcurl sends no
        // User-Agent unless told to, so this one is certainly missing.
        QVERIFY(LRequisicao.Cabecalho("User-Agent").isNull());
        QVERIFY(LRequisicao.Corpo.isEmpty());
        QVERIFY(LRequisicao.Bruta.startsWith("GET /v1/itens?pagina=2&q=a%20b HTTP/1.1\r\nHost: 127.0.0.1:"));
        QVERIFY(LRequisicao.Bruta.endsWith("\r\nx-PRIMEIRO:   a  \r\n\r\n")); // value trimmed above, raw here
    }

    void corpoDaRequisicao_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("Content-Length") << int(ComTamanho);
        QTest::newRow("chunked") << int(EmBlocos);
        QTest::newRow("Expect: 100-continue") << int(ComExpect);
    }

    // Sends the same awkward body in three ways and expects the server to record the same decoded
    // Corpo, while Bruta shows how it travelled. The body holds the byte sequences that end a head
    // and a chunked body, so a server that searched for them instead of counting would cut it
    // short.
    void corpoDaRequisicao()
    {
        QFETCH(int, modo);
        TServidorHTTPFalso LServidor;
        LServidor.Rotear("POST", "/v1/lotes", TRespostaRoteirizada::Json(200, "{}"));
        const QByteArray LCorpo = CorpoArmadilha();
        TLeitorEmBlocos LLeitor{LCorpo, 0};

        QElapsedTimer LRelogio;
        LRelogio.start();
        const TResultadoCurl LRecebido = Obter(Url(LServidor, "/v1/lotes"), [&](TClienteCurl &ACliente) {
            CURL *LCurl = ACliente.Manipulador();
            curl_easy_setopt(LCurl, CURLOPT_POST, 1L);
            if (modo == EmBlocos) {
                // With this header and no size given, libcurl frames whatever LerBloco returns as
                // chunks. The empty Expect stops it from asking for an interim response, which has
                // its own row.
                ACliente.Cabecalhos({"Transfer-Encoding: chunked", "Expect:"});
                curl_easy_setopt(LCurl, CURLOPT_READFUNCTION, &LerBloco);
                curl_easy_setopt(LCurl, CURLOPT_READDATA, &LLeitor);
            } else {
                // Without the server's interim answer curl would wait this long before sending the body.
                ACliente.Cabecalhos({modo == ComExpect ? "Expect: 100-continue" : "Expect:"});
                // Works with the 2000 ms limit below: if the server never sent its 100 response,
                // curl would hold the body for 5000 ms and the elapsed check would fail.
                curl_easy_setopt(LCurl, CURLOPT_EXPECT_100_TIMEOUT_MS, 5000L);
                // The size must be explicit because the body contains a NUL byte; libcurl would
                // otherwise measure it as a C string and send just the 15 bytes before it.
                curl_easy_setopt(LCurl, CURLOPT_POSTFIELDSIZE, static_cast<long>(LCorpo.size()));
                // libcurl keeps this pointer without copying the data, so LCorpo has to live until
                // Obter returns.
                curl_easy_setopt(LCurl, CURLOPT_POSTFIELDS, LCorpo.constData());
            }
        });

        QCOMPARE(LRecebido.Codigo, CURLE_OK);
        QVERIFY2(LRelogio.elapsed() < 2000, "the client waited for an interim response that never came");
        QCOMPARE(LRecebido.Status, 200L);
        // Looks for one line instead of comparing the whole list, since in the Expect row the list
        // also holds the interim response's status line.
        QVERIFY(LRecebido.LinhasCabecalho.contains("Content-Type: application/json; charset=utf-8"));
        QCOMPARE(LRecebido.Corpo, QByteArray("{}"));

        const TRequisicaoGravada LRequisicao = LServidor.UltimaRequisicao();
        QCOMPARE(LRequisicao.Metodo, QByteArray("POST"));
        QCOMPARE(LRequisicao.Corpo, LCorpo);
        // Offset of the first body byte. The first match is the end of the head even though the
        // body contains the same four bytes, because the head comes first.
        const qsizetype LFimCabeca = LRequisicao.Bruta.indexOf("\r\n\r\n") + 4;
        if (modo == EmBlocos) {
            QVERIFY(LRequisicao.Cabecalho("Content-Length").isNull());
            // 3e8 is 1000 in hexadecimal, the size of the first block from LerBloco, so Bruta must
            // keep the chunk framing that Corpo has removed.
            QCOMPARE(LRequisicao.Bruta.mid(LFimCabeca, 5), QByteArray("3e8\r\n"));
            QVERIFY(LRequisicao.Bruta.endsWith("\r\n0\r\n\r\n"));
            QVERIFY(LRequisicao.Bruta.size() > LFimCabeca + LCorpo.size());
        } else {
            QCOMPARE(LRequisicao.Cabecalho("Content-Length"), QByteArray::number(LCorpo.size()));
            QCOMPARE(LRequisicao.PossuiCabecalho("Expect"), modo == ComExpect);
            QCOMPARE(LRequisicao.Bruta.mid(LFimCabeca), LCorpo);
        }
    }

    void respostaComprimida_data()
    {
        QTest::addColumn<int>("compressao");
        QTest::addColumn<QByteArray>("codificacao");
        QTest::addColumn<QByteArray>("inicioNaRede");
        QTest::newRow("gzip") << int(TCompressaoResposta::Gzip) << QByteArray("gzip")
                              << QByteArray("\x1f\x8b");
        // zlib format (RFC 1950), not a raw deflate stream: 0x78 is the header of a 32 KiB window.
        QTest::newRow("deflate") << int(TCompressaoResposta::Deflate) << QByteArray("deflate")
                                 << QByteArray("\x78");
    }

    // Fetches one route twice: first letting libcurl decode, which must give back the scripted
    // body, then taking the bytes as they travelled. The second request sends no Accept-Encoding,
    // so compression follows from the script and not from what the client offers.
    void respostaComprimida()
    {
        QFETCH(int, compressao);
        QFETCH(QByteArray, codificacao);
        QFETCH(QByteArray, inicioNaRede);
        TServidorHTTPFalso LServidor;
        // Long and repetitive so that it compresses well: 10 + 1000 + 3 = 1013 bytes, which makes
        // the limit further down 101 bytes.
        TRespostaRoteirizada LResposta =
            TRespostaRoteirizada::Json(200, "{\"itens\":[" + QByteArray("1,").repeated(500) + "2]}");
        LResposta.Compressao = static_cast<TCompressaoResposta>(compressao);
        LServidor.Rotear("GET", "/dados", LResposta);

        const TResultadoCurl LDecodificado = Obter(Url(LServidor, "/dados"), [](TClienteCurl &ACliente) {
            // Setting this option makes libcurl both announce encodings and undo them, so Corpo is
            // the decoded body while the header lines stay as received.
            curl_easy_setopt(ACliente.Manipulador(), CURLOPT_ACCEPT_ENCODING, "");
        });
        QCOMPARE(LDecodificado.Codigo, CURLE_OK);
        QCOMPARE(LDecodificado.Corpo, LResposta.Corpo);
        QVERIFY(LDecodificado.LinhasCabecalho.contains("Content-Encoding: " + codificacao));

        const TResultadoCurl LNaRede = Obter(Url(LServidor, "/dados"), [](TClienteCurl &ACliente) {
            // Turns decoding off, so Corpo has the compressed bytes and its size can be compared
            // with the Content-Length sent.
            curl_easy_setopt(ACliente.Manipulador(), CURLOPT_HTTP_CONTENT_DECODING, 0L);
        });
        QCOMPARE(LNaRede.Codigo, CURLE_OK);
        QVERIFY(LNaRede.Corpo.startsWith(inicioNaRede));
        QVERIFY(LNaRede.Corpo.size() < LResposta.Corpo.size() / 10);
        QVERIFY(
            LNaRede.LinhasCabecalho.contains("Content-Length: " + QByteArray::number(LNaRede.Corpo.size())));
    }

    // Checks how a request finds its response: by method and full target, query included, with a
    // trailing * matching a prefix and an exact route winning over it.
    void rotas()
    {
        TServidorHTTPFalso LServidor;
        LServidor.RotearSequencia("GET", "/fila",
                                  {TRespostaRoteirizada::Texto(503, "um"),
                                   TRespostaRoteirizada::Texto(200, "dois"),
                                   TRespostaRoteirizada::Texto(200, "tres")});
        LServidor.Rotear("GET", "/arquivos/*", TRespostaRoteirizada::Texto(200, "prefixo"));
        // Registered after the prefix that also matches it, and expected to win for its own
        // target.
        LServidor.Rotear("GET", "/arquivos/especial", TRespostaRoteirizada::Texto(200, "exato"));
        LServidor.Rotear("GET", "/antigo", TRespostaRoteirizada::Redirecionar(301, "/novo"));

        struct TCaso
        {
            const char *Metodo;
            const char *Alvo;
            long Status;
            QByteArray Corpo;
        };
        // Order matters: the first four rows use up the three responses of /fila and then ask once
        // more. "/arquivos" gets 404 because the prefix includes the slash.
        const QList<TCaso> LCasos = {
            {"GET", "/fila", 503, "um"},
            {"GET", "/fila", 200, "dois"},
            {"GET", "/fila", 200, "tres"},
            {"GET", "/fila", 200, "tres"}, // the last response repeats
            {"POST", "/fila", 404, ""},    // the method is part of the route
            {"GET", "/fila?x=1", 404, ""}, // the query is part of the target
            {"GET", "/arquivos/a/b?c=1", 200, "prefixo"},
            {"GET", "/arquivos/especial", 200, "exato"},
            {"GET", "/arquivos", 404, ""},
            {"GET", "/antigo", 301, ""},
        };
        for (const TCaso &LCaso : LCasos) {
            const TResultadoCurl LRecebido = Obter(Url(LServidor, LCaso.Alvo), [&](TClienteCurl &ACliente) {
                // Changes just the method word on the request line, so the POST row goes out
                // without a body.
                curl_easy_setopt(ACliente.Manipulador(), CURLOPT_CUSTOMREQUEST, LCaso.Metodo);
            });
            const QByteArray LContexto = QByteArray(LCaso.Metodo) + ' ' + LCaso.Alvo;
            QVERIFY2(LRecebido.Codigo == CURLE_OK, LContexto.constData());
            QVERIFY2(LRecebido.Status == LCaso.Status, LContexto.constData());
            QVERIFY2(LRecebido.Corpo == LCaso.Corpo, LContexto.constData());
        }
        // Requests that matched no route are recorded too; the count covers all ten rows, and
        // index 4 is the POST that got 404.
        QCOMPARE(LServidor.QuantidadeRequisicoes(), LCasos.size());
        QCOMPARE(LServidor.Requisicoes().at(4).Metodo, QByteArray("POST"));

        // libcurl does not follow redirects unless asked, so the 301 itself is what comes back
        // here.
        const TResultadoCurl LRedirecionado = Obter(Url(LServidor, "/antigo"));
        QVERIFY(LRedirecionado.LinhasCabecalho.contains("Location: /novo"));
        const TResultadoCurl LDesconhecido = Obter(Url(LServidor, "/nada"));
        const QList<QByteArray> LCabeca404 = {"HTTP/1.1 404 Not Found", "Content-Length: 0",
                                              "Connection: close"};
        QCOMPARE(LDesconhecido.LinhasCabecalho, LCabeca404);

        // Stating a route again starts its sequence over; clearing leaves only 404.
        LServidor.RotearSequencia(
            "GET", "/fila",
            {TRespostaRoteirizada::Texto(200, "novo"), TRespostaRoteirizada::Texto(200, "fim")});
        // The old sequence had been left on its last response, so "novo" shows that the new one
        // begins at its first entry.
        QCOMPARE(Obter(Url(LServidor, "/fila")).Corpo, QByteArray("novo"));
        LServidor.LimparRotas();
        QCOMPARE(Obter(Url(LServidor, "/fila")).Status, 404L);
    }

    void roteiroDaResposta_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<TRespostaRoteirizada>("resposta");
        QTest::addColumn<int>("codigoCurl");
        QTest::addColumn<QList<QByteArray>>("cabecaRecebida");
        QTest::addColumn<QByteArray>("corpoRecebido");

        // A scripted response with what the client should see of it: result code, head lines and
        // body. Seven cases run over both http and https give 14 rows.
        struct TCaso
        {
            const char *Nome;
            TRespostaRoteirizada Resposta;
            CURLcode Codigo;
            QList<QByteArray> Cabeca;
            QByteArray Corpo;
        };
        QList<TCaso> LCasos;

        TRespostaRoteirizada LResposta;
        // A code with no reason phrase of its own; the server falls back to the word Status.
        LResposta.Status = 299;
        LCasos.append({"status sem razão conhecida",
                       LResposta,
                       CURLE_OK,
                       {"HTTP/1.1 299 Status", "Content-Length: 0", "Connection: close"},
                       ""});

        LResposta = TRespostaRoteirizada::Texto(503, "tente depois");
        LResposta.Razao = "Em manutencao";
        LCasos.append({"razão dada",
                       LResposta,
                       CURLE_OK,
                       {"HTTP/1.1 503 Em manutencao", "Content-Type: text/plain", "Content-Length: 12",
                        "Connection: close"},
                       "tente depois"});

        LResposta = TRespostaRoteirizada();
        // Headers given by the script take the place of the automatic ones: each name must appear
        // once, and no Connection: close is added.
        LResposta.Cabecalhos = {{"Connection", "keep-alive"}, {"Content-Length", "3"}};
        LResposta.Corpo = "abc";
        LCasos.append({"tamanho e conexão dados pelo roteiro",
                       LResposta,
                       CURLE_OK,
                       {"HTTP/1.1 200 OK", "Connection: keep-alive", "Content-Length: 3"},
                       "abc"});

        LResposta = TRespostaRoteirizada();
        // Without a length the end of the connection marks the end of the body, so the transfer is
        // a success for curl and not a partial file.
        LResposta.AdicionarTamanho = false;
        LResposta.Corpo = "ate o fim";
        LCasos.append({"sem tamanho: corpo até o fechamento",
                       LResposta,
                       CURLE_OK,
                       {"HTTP/1.1 200 OK", "Connection: close"},
                       "ate o fim"});

        LResposta = TRespostaRoteirizada();
        // The connection closes after the request is read and before a byte is sent, which curl
        // reports as an empty reply with no head lines.
        LResposta.FecharSemResponder = true;
        LCasos.append({"fechar sem responder", LResposta, CURLE_GOT_NOTHING, {}, ""});

        LResposta = TRespostaRoteirizada::Texto(200, "0123456789");
        // The head announces 10 bytes but half of them, 5, are sent before the close, so curl
        // delivers "01234" and reports a partial file.
        LResposta.FecharNoMeioDoCorpo = true;
        LCasos.append(
            {"fechar no meio do corpo",
             LResposta,
             CURLE_PARTIAL_FILE,
             {"HTTP/1.1 200 OK", "Content-Type: text/plain", "Content-Length: 10", "Connection: close"},
             "01234"});

        LResposta = TRespostaRoteirizada::Texto(500, "ignorado");
        // Raw bytes replace the rest of the script: neither status 500 nor "ignorado" may reach
        // the client. The client stops after the 3 bytes announced, so RESTO is not part of the
        // body.
        LResposta.Bruta = "HTTP/1.1 200 OK\r\nX-Bruta: sim\r\nContent-Length: 3\r\n\r\nabcRESTO";
        LCasos.append(
            {"bruta", LResposta, CURLE_OK, {"HTTP/1.1 200 OK", "X-Bruta: sim", "Content-Length: 3"}, "abc"});

        // Over TLS a drop must read the same to the client as over plain TCP.
        for (const bool LTLS : {false, true}) {
            for (const TCaso &LCaso : LCasos) {
                QTest::addRow("%s: %s", LTLS ? "https" : "http", LCaso.Nome)
                    << LTLS << LCaso.Resposta << int(LCaso.Codigo) << LCaso.Cabeca << LCaso.Corpo;
            }
        }
    }

    // Plays one scripted response over plain HTTP or TLS and compares code, head and body with the
    // row.
    void roteiroDaResposta()
    {
        QFETCH(bool, tls);
        QFETCH(TRespostaRoteirizada, resposta);
        QFETCH(int, codigoCurl);
        QFETCH(QList<QByteArray>, cabecaRecebida);
        QFETCH(QByteArray, corpoRecebido);
        // Held by pointer because the choice between the two constructors is made at run time.
        std::unique_ptr<TServidorHTTPFalso> LServidor =
            tls ? std::make_unique<TServidorHTTPFalso>(TOpcoesTLSServidorFalso())
                : std::make_unique<TServidorHTTPFalso>();
        LServidor->Rotear("GET", "/r", resposta);
        const QByteArray LArquivoCA = LServidor->ArquivoCA().toLocal8Bit();

        const TResultadoCurl LRecebido = Obter(Url(*LServidor, "/r"), [&](TClienteCurl &ACliente) {
            if (tls)
                curl_easy_setopt(ACliente.Manipulador(), CURLOPT_CAINFO, LArquivoCA.constData());
        });

        QVERIFY2(LRecebido.Codigo == codigoCurl, LRecebido.Erro.constData());
        QCOMPARE(LRecebido.LinhasCabecalho, cabecaRecebida);
        QCOMPARE(LRecebido.Corpo, corpoRecebido);
        QCOMPARE(LServidor->QuantidadeRequisicoes(), 1); // recorded even when the response is a failure
        // A drop that the script asks for comes after the handshake and must not be counted as a
        // TLS failure.
        QCOMPARE(LServidor->FalhasTLS(), 0);
    }

    void atrasoAntesDaResposta()
    {
        TServidorHTTPFalso LServidor;
        TRespostaRoteirizada LResposta = TRespostaRoteirizada::Texto(200, "ok");
        LResposta.AtrasoAntesMs = 300;
        LServidor.Rotear("GET", "/lento", LResposta);

        const TResultadoCurl LRecebido = Obter(Url(LServidor, "/lento"));

        QCOMPARE(LRecebido.Codigo, CURLE_OK);
        QCOMPARE(LRecebido.Corpo, QByteArray("ok"));
        // A lower bound alone, so a slow machine cannot fail the test. Reading the first entry is
        // valid because the body comparison above has already proved that a block arrived.
        QVERIFY2(LRecebido.MomentosMs.first() >= 300,
                 QByteArray::number(LRecebido.MomentosMs.first()).constData());
    }

    void pausaNoMeioDoCorpo()
    {
        TServidorHTTPFalso LServidor;
        TRespostaRoteirizada LResposta = TRespostaRoteirizada::Texto(200, "abcd");
        LResposta.PausaNoCorpoMs = 300;
        LServidor.Rotear("GET", "/parado", LResposta);

        const TResultadoCurl LRecebido = Obter(Url(LServidor, "/parado"));

        QCOMPARE(LRecebido.Codigo, CURLE_OK);
        // Half of the 4 bytes goes out before the pause and half after, so two write callbacks are
        // expected. This check also guards the two index accesses below.
        QCOMPARE(LRecebido.Blocos, (QList<QByteArray>{"ab", "cd"}));
        // The pause starts once the first half is written; the client sees it a little later, never earlier.
        const qint64 LPausa = LRecebido.MomentosMs.at(1) - LRecebido.MomentosMs.at(0);
        // The 50 ms of slack covers a first block noted late by the client, which shortens the
        // measured gap.
        QVERIFY2(LPausa >= 250, QByteArray::number(LPausa).constData());
    }

    void destruicaoInterrompeEsperas_data()
    {
        QTest::addColumn<bool>("pausaNoCorpo");
        QTest::addColumn<int>("codigoCurl");
        // The code tells how far the server got: with the delay nothing was sent, while with the
        // pause curl already has a head and part of the body.
        QTest::newRow("atraso antes da resposta") << false << int(CURLE_GOT_NOTHING);
        QTest::newRow("pausa no meio do corpo") << true << int(CURLE_PARTIAL_FILE);
    }

    // Destroys a server while its response is in a 60 second wait and expects the destructor to
    // return within one second, with the client seeing a dropped connection.
    void destruicaoInterrompeEsperas()
    {
        QFETCH(bool, pausaNoCorpo);
        QFETCH(int, codigoCurl);
        auto LServidor = std::make_unique<TServidorHTTPFalso>();
        TRespostaRoteirizada LResposta = TRespostaRoteirizada::Texto(200, "abcd");
        (pausaNoCorpo ? LResposta.PausaNoCorpoMs : LResposta.AtrasoAntesMs) = 60000;
        LServidor->Rotear("GET", "/eterno", LResposta);

        TResultadoCurl LRecebido;
        // The URL is computed here and captured by value, so the thread never touches the server
        // object that is destroyed under it. LRecebido is written by that thread and may be read
        // only after the join.
        std::thread LCliente([&, LUrl = Url(*LServidor, "/eterno")] { LRecebido = Obter(LUrl); });
        // Covers an early return from the checks below: destroying a joinable std::thread ends the
        // process. The server goes first so that the client's wait ends and the join can finish.
        // On the normal path both steps find nothing to do.
        const auto LJuntar = qScopeGuard([&] {
            LServidor.reset();
            if (LCliente.joinable())
                LCliente.join();
        });
        // Waits until the request has been recorded, which happens before the scripted delay ends;
        // destroying the server earlier could refuse the connection instead of interrupting a
        // wait.
        QTRY_COMPARE(LServidor->QuantidadeRequisicoes(), 1);
        QElapsedTimer LRelogio;
        LRelogio.start();
        LServidor.reset();
        const qint64 LDuracao = LRelogio.elapsed();

        QVERIFY2(LDuracao < 1000, QByteArray::number(LDuracao).constData());
        LCliente.join();
        QCOMPARE(int(LRecebido.Codigo), codigoCurl);
    }

    // A test forks only after the wait for the servers' threads (processo_filho.h). Whatever a server has
    // just done, started or answered, its threads are then waiting in the kernel, holding nothing the child
    // needs: a thread the kernel says runs may hold the allocator's lock, and the child would wait on it for
    // ever.
    void esperaAntesDoForkDeixaLinhasParadas_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("requisicao");
        QTest::newRow("servidor recém-criado") << false << false;
        QTest::newRow("servidor TLS recém-criado") << true << false;
        QTest::newRow("depois de uma requisição") << false << true;
    }

    // Creates a server, optionally uses it, calls the quieting hook and immediately takes a
    // snapshot of the threads. Any thread that did not exist at the start and is not waiting fails
    // the test.
    void esperaAntesDoForkDeixaLinhasParadas()
    {
        QFETCH(bool, tls);
        QFETCH(bool, requisicao);
        const QList<TLinhaDoProcesso> antes = LinhasDoProcesso();
        if (antes.isEmpty())
            QSKIP("O sistema não informa o estado das linhas de execução.");
        // Threads that were here before (the test framework's own) are not the servers' to quiet.
        QSet<QString> alheias;
        for (const TLinhaDoProcesso &linha : antes)
            alheias.insert(linha.Id);
        // A thread caught at work is a matter of timing, so the sequence is repeated with a new
        // server each time to give a rare overlap a chance to show.
        for (int vez = 0; vez < 40; ++vez) {
            // Lets each pass choose a constructor and still destroy the server at the end of the
            // pass, before the next one is created.
            std::optional<TServidorHTTPFalso> servidor;
            if (tls)
                servidor.emplace(TOpcoesTLSServidorFalso{});
            else
                servidor.emplace();
            servidor->Rotear("GET", "/v1/ping", TRespostaRoteirizada::Texto(200, "pong"));
            if (requisicao)
                QCOMPARE(Obter(Url(*servidor, "/v1/ping")).Corpo, QByteArray("pong"));
            // QVERIFY leaves the slot when the hook is not set, so the call below does not go
            // through an empty one.
            QVERIFY(GAquietarLinhasAntesDoFork);
            GAquietarLinhasAntesDoFork();
            QStringList ativas;
            for (const TLinhaDoProcesso &linha : LinhasDoProcesso()) {
                if (!linha.Esperando && !alheias.contains(linha.Id))
                    ativas.append(linha.Id);
            }
            QVERIFY2(ativas.isEmpty(), qPrintable(QStringLiteral("vez %1: linhas em execução %2")
                                                      .arg(vez)
                                                      .arg(ativas.join(QStringLiteral(", ")))));
        }
    }

    void tlsVerificadoPelaAutoridadeDoTeste_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("confiarNaAC");
        QTest::addColumn<int>("codigoCurl");
        QTest::addColumn<int>("falhasTLS");
        QTest::newRow("localhost") << QStringLiteral("localhost") << true << int(CURLE_OK) << 0;
        QTest::newRow("endereço IP") << QStringLiteral("127.0.0.1") << true << int(CURLE_OK) << 0;
        // The client rejects the certificate, and the server counts the broken handshake once.
        QTest::newRow("sem a AC do teste")
            << QStringLiteral("localhost") << false << int(CURLE_PEER_FAILED_VERIFICATION) << 1;
    }

    // Connects by name and by address with the server's own authority trusted, and once without
    // it, checking the outcome on both the client and the server.
    void tlsVerificadoPelaAutoridadeDoTeste()
    {
        QFETCH(QString, host);
        QFETCH(bool, confiarNaAC);
        QFETCH(int, codigoCurl);
        QFETCH(int, falhasTLS);
        // Braces are needed here: with parentheses the line would declare a function instead of
        // creating a server.
        TServidorHTTPFalso LServidor{TOpcoesTLSServidorFalso()};
        QVERIFY(LServidor.EhTLS());
        QCOMPARE(LServidor.Origem(), QStringLiteral("https://localhost:%1").arg(LServidor.Porta()));
        LServidor.Rotear("GET", "/seguro", TRespostaRoteirizada::Json(200, "{\"ok\":true}"));

        const QByteArray LArquivoCA = LServidor.ArquivoCA().toLocal8Bit();
        // The URL uses the row's host instead of Origem, so the certificate is also verified
        // against the IP address.
        const TResultadoCurl LRecebido =
            Obter(QStringLiteral("https://%1:%2/seguro").arg(host).arg(LServidor.Porta()),
                  [&](TClienteCurl &ACliente) {
                      if (confiarNaAC)
                          curl_easy_setopt(ACliente.Manipulador(), CURLOPT_CAINFO, LArquivoCA.constData());
                  });

        QVERIFY2(LRecebido.Codigo == codigoCurl, LRecebido.Erro.constData());
        // The server counts the failure on its own side, possibly after the client has returned,
        // hence the retry instead of a single comparison.
        QTRY_COMPARE(LServidor.FalhasTLS(), falhasTLS);
        // A failed handshake carries no HTTP, so nothing is recorded in that row.
        QCOMPARE(LServidor.QuantidadeRequisicoes(), confiarNaAC ? 1 : 0);
        if (confiarNaAC)
            QCOMPARE(LRecebido.Corpo, QByteArray("{\"ok\":true}"));
    }

    // Reaches the local server under a public-looking name without any name lookup, and shows that
    // NomesHost decides which names the certificate covers.
    void tlsNomeDeHostDoCertificado()
    {
        TOpcoesTLSServidorFalso LOpcoes;
        LOpcoes.NomesHost = {"api.exemplo.com.br"};
        TServidorHTTPFalso LServidor(LOpcoes);
        LServidor.Rotear("GET", "/v1/ping", TRespostaRoteirizada::Texto(200, "pong"));
        const QByteArray LArquivoCA = LServidor.ArquivoCA().toLocal8Bit();
        const auto LConfiar = [&](TClienteCurl &ACliente) {
            curl_easy_setopt(ACliente.Manipulador(), CURLOPT_CAINFO, LArquivoCA.constData());
            // The form is host:port:connect-host:connect-port. It changes just where the socket
            // goes; the Host header and the name checked in the certificate still come from the
            // URL. 443 is the port implied by https, which is why Host is expected without a port.
            ACliente.ListaConectarA("api.exemplo.com.br:443:127.0.0.1:" +
                                    QByteArray::number(LServidor.Porta()));
        };

        const TResultadoCurl LPeloNome =
            Obter(QStringLiteral("https://api.exemplo.com.br/v1/ping"), LConfiar);
        QVERIFY2(LPeloNome.Codigo == CURLE_OK, LPeloNome.Erro.constData());
        QCOMPARE(LPeloNome.Corpo, QByteArray("pong"));
        QCOMPARE(LServidor.UltimaRequisicao().Cabecalho("Host"), QByteArray("api.exemplo.com.br"));

        // Only the names asked for are in the certificate: the default localhost origin no longer verifies.
        const TResultadoCurl LPorLocalhost = Obter(Url(LServidor, "/v1/ping"), LConfiar);
        QCOMPARE(LPorLocalhost.Codigo, CURLE_PEER_FAILED_VERIFICATION);
    }

    void tlsVersaoDoProtocolo_data()
    {
        QTest::addColumn<long>("versaoCliente");
        QTest::addColumn<int>("codigoCurl");
        QTest::addColumn<int>("falhasTLS");
        // This value sets 1.2 as the client's lowest version, so it shares none with a server
        // fixed at 1.1 and the handshake fails on both sides.
        QTest::newRow("cliente exige TLS 1.2")
            << long(CURL_SSLVERSION_TLSv1_2) << int(CURLE_SSL_CONNECT_ERROR) << 1;
        // Proves the refusal above comes from the version, not from a server unable to handshake at all.
        QTest::newRow("cliente em TLS 1.1")
            << (long(CURL_SSLVERSION_TLSv1_1) | long(CURL_SSLVERSION_MAX_TLSv1_1)) << int(CURLE_OK) << 0;
    }

    // Fixes the server at TLS 1.1 and varies the client, to show that the version limits in the
    // options take effect.
    void tlsVersaoDoProtocolo()
    {
        QFETCH(long, versaoCliente);
        QFETCH(int, codigoCurl);
        QFETCH(int, falhasTLS);
        TOpcoesTLSServidorFalso LOpcoes;
        // Minimum and maximum are equal, so the server accepts this one version.
        LOpcoes.VersaoMinima = TLS1_1_VERSION;
        LOpcoes.VersaoMaxima = TLS1_1_VERSION;
        TServidorHTTPFalso LServidor(LOpcoes);
        LServidor.Rotear("GET", "/antigo", TRespostaRoteirizada::Texto(200, "tls 1.1"));
        const QByteArray LArquivoCA = LServidor.ArquivoCA().toLocal8Bit();

        const TResultadoCurl LRecebido = Obter(Url(LServidor, "/antigo"), [&](TClienteCurl &ACliente) {
            CURL *LCurl = ACliente.Manipulador();
            curl_easy_setopt(LCurl, CURLOPT_CAINFO, LArquivoCA.constData());
            // libcurl packs the lowest version in the low 16 bits and the highest in the high 16.
            // The mask below isolates the highest; it gives 0 for the TLS 1.2 row, which therefore
            // keeps the default ciphers.
            curl_easy_setopt(LCurl, CURLOPT_SSLVERSION, versaoCliente);
            // The client side of OpenSSL 3 also needs security level 0 to speak TLS 1.1 at all.
            if ((versaoCliente & 0xFFFF0000L) == CURL_SSLVERSION_MAX_TLSv1_1)
                curl_easy_setopt(LCurl, CURLOPT_SSL_CIPHER_LIST, "DEFAULT:@SECLEVEL=0");
        });

        QVERIFY2(LRecebido.Codigo == codigoCurl, LRecebido.Erro.constData());
        QTRY_COMPARE(LServidor.FalhasTLS(), falhasTLS);
        // One request when the handshake succeeded and none when it failed, because the failure
        // comes before any HTTP is sent.
        QCOMPARE(LServidor.QuantidadeRequisicoes(), codigoCurl == CURLE_OK ? 1 : 0);
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_servidor_http_falso, TTesteServidorHTTPFalso)

} // namespace tst_servidor_http_falso

#include "tst_servidor_http_falso.moc"
