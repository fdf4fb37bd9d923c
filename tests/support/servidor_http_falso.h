#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

// A loopback HTTP/1.1 server for tests, scripted byte for byte. Each test states the exact response for a
// method and target, and asserts on the raw request the client sent: method, target (path and query),
// headers in the order they arrived, body bytes.

using TCabecalhosHTTP = QList<QPair<QByteArray, QByteArray>>;

struct TRequisicaoGravada
{
    QByteArray Metodo;
    QByteArray Alvo;            // path and query exactly as on the request line
    QByteArray Versao;          // "HTTP/1.1"
    TCabecalhosHTTP Cabecalhos; // in order of arrival, names as sent
    QByteArray Corpo;           // after removing a chunked transfer coding, if any
    QByteArray Bruta;           // the request exactly as received (head and body)

    // The first header of that name (case-insensitive), or a null QByteArray.
    QByteArray Cabecalho(const QByteArray &ANome) const;
    bool PossuiCabecalho(const QByteArray &ANome) const;
    // Header names in order of arrival, lower-cased, for order assertions.
    QList<QByteArray> NomesCabecalhos() const;
};

enum class TCompressaoResposta
{
    Nenhuma,
    Gzip,
    Deflate
};

struct TRespostaRoteirizada
{
    int Status = 200;
    QByteArray Razao;           // empty: the usual reason phrase of the status
    TCabecalhosHTTP Cabecalhos; // sent as given, after the status line
    QByteArray Corpo;           // before compression
    // Compresses Corpo and adds "Content-Encoding: gzip" or "deflate" (zlib stream).
    TCompressaoResposta Compressao = TCompressaoResposta::Nenhuma;
    // "Content-Length" and "Connection: close" are added unless Cabecalhos already names them.
    bool AdicionarTamanho = true;
    int AtrasoAntesMs = 0;  // silence before the first byte of the response
    int PausaNoCorpoMs = 0; // silence after the head and half of the body (an idle stall mid-transfer)
    bool FecharSemResponder = false;  // read the request, then drop the connection without a byte
    bool FecharNoMeioDoCorpo = false; // send the head and half of the body, then drop the connection
    // When above Corpo's size: the body is Corpo repeated up to this many bytes, produced block by block as
    // it is sent (so a huge body costs the test no memory), announced by its Content-Length.
    qint64 TamanhoCorpoRepetido = 0;
    int GotejarMs = 0; // the body is sent one byte at a time, with this much silence before each byte
    bool GotejarCabeca = false; // with GotejarMs: the head too (a slow answer that is never silent for long)
    QByteArray Bruta;           // when not empty: sent instead of everything above, exactly as given
    // When set, Corpo is made from the request (a server that echoes what the client chose).
    std::function<QByteArray(const TRequisicaoGravada &)> CorpoDaRequisicao;

    // Adds one header after those already scripted.
    TRespostaRoteirizada &ComCabecalho(const QByteArray &ANome, const QByteArray &AValor)
    {
        Cabecalhos.append(qMakePair(ANome, AValor));
        return *this;
    }

    static TRespostaRoteirizada Json(int AStatus, const QByteArray &ACorpo);
    static TRespostaRoteirizada Texto(int AStatus, const QByteArray &ACorpo,
                                      const QByteArray &ATipo = "text/plain");
    static TRespostaRoteirizada Redirecionar(int AStatus, const QByteArray &ALocalizacao);
};

// Data-driven tests put scripted responses in their tables.
Q_DECLARE_METATYPE(TRespostaRoteirizada)

// TLS settings of the secure variant. The certificate is issued at test time by a throw-away CA whose
// certificate is written to a temporary file (ArquivoCA) for the client's transport override.
struct TOpcoesTLSServidorFalso
{
    QList<QByteArray> NomesHost = {"localhost", "127.0.0.1"}; // DNS names and IP addresses in the certificate
    int VersaoMinima = 0; // OpenSSL protocol constants (TLS1_1_VERSION...), 0 = library default
    int VersaoMaxima = 0;
};

class TServidorHTTPFalso final
{
public:
    TServidorHTTPFalso();                                                   // plain HTTP
    explicit TServidorHTTPFalso(const TOpcoesTLSServidorFalso &AOpcoesTLS); // HTTPS
    ~TServidorHTTPFalso();

    TServidorHTTPFalso(const TServidorHTTPFalso &) = delete;
    TServidorHTTPFalso &operator=(const TServidorHTTPFalso &) = delete;

    quint16 Porta() const;
    bool EhTLS() const;
    // "http://127.0.0.1:<port>" or "https://localhost:<port>".
    QString Origem() const;
    // PEM file of the CA that issued the server certificate; empty for plain HTTP.
    QString ArquivoCA() const;

    // A route answers every request whose method and target match exactly. A target ending in "*" matches
    // any target that starts with the rest. Several responses for one route are served in turn, the last
    // one repeating. Requests without a route get 404 with an empty body.
    void Rotear(const QByteArray &AMetodo, const QByteArray &AAlvo, const TRespostaRoteirizada &AResposta);
    void RotearSequencia(const QByteArray &AMetodo, const QByteArray &AAlvo,
                         const QList<TRespostaRoteirizada> &ARespostas);
    void LimparRotas();

    // Every request received so far, in order (thread-safe copy).
    QList<TRequisicaoGravada> Requisicoes() const;
    TRequisicaoGravada UltimaRequisicao() const; // fails the running test when none arrived
    int QuantidadeRequisicoes() const;
    // Body bytes written to the sockets so far, over all responses (a client that stops reading caps it).
    qint64 BytesCorpoEnviados() const;
    // Number of TLS handshakes that failed (for protocol-version tests).
    int FalhasTLS() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
