/*
 * Runs a scripted HTTP/1.1 server on a loopback port inside the test's own process. An accept
 * thread gives each socket its own thread, which does the TLS handshake if there is one, reads one
 * request, picks a scripted response by method and target, records the request, answers and
 * closes. Routes and recorded requests are shared with the test's threads under one mutex, the
 * list of connection threads under another. Socket waits and scripted pauses go through one poll
 * helper that also watches an eventfd, which the destructor writes to end them. TLS has to be
 * prepared before listening starts, because the accept thread runs from then on.
 */
#include "tests/support/servidor_http_falso.h"

#include "framework/base/excecoes.h"
#include "tests/support/processo_filho.h"
#include "tools/support/autoridade_certificadora_local.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>
#include <set>
#include <thread>

// Outside the unnamed namespace: the server's own type, of the header's class, derives from it.
namespace servidor_http_falso_linhas {

// A server's threads as the wait before a fork sees them.
class TLinhasDoServidor
{
public:
    // Called with GMutexServidores held, so an implementation must not take that mutex and has to
    // return in bounded time.
    virtual void Aquietar() = 0;

protected:
    // Protected and not virtual: the set below points to servers without owning them, so none can
    // be deleted through this type.
    ~TLinhasDoServidor() = default;
};

// The servers alive in this process.
static std::mutex GMutexServidores;
// A server enters once it listens and leaves as the first step of its destructor, both under
// GMutexServidores, so a pointer found here under the lock is to a live server.
static std::set<TLinhasDoServidor *> GServidores;

// Waits until no server of this process has a connection's thread, so a fork copies no lock a server's thread
// held (see processo_filho.h). A connection a test keeps stalled on purpose is waited on for a bounded time.
static void AquietarServidores()
{
    // Held for the whole round: a server being destroyed meanwhile blocks on its own removal, so
    // the loop never calls into a dead one.
    std::lock_guard LTrava(GMutexServidores);
    for (TLinhasDoServidor *LServidor : GServidores)
        LServidor->Aquietar();
}

} // namespace servidor_http_falso_linhas

namespace {

// A request head beyond this is a client bug; the connection is dropped rather than buffered forever.
constexpr qsizetype CTamanhoMaximoCabecalho = 64 * 1024;
// Applies to a declared Content-Length and, for a chunked body, to the sum of its chunks.
constexpr qint64 CTamanhoMaximoCorpo = 256LL * 1024 * 1024;
// Bounds the wait for the end of a chunk-size line and of each trailer line.
constexpr qsizetype CTamanhoMaximoLinhaBloco = 4 * 1024;
// How long a closing connection keeps reading what the client still sends, so the kernel does not answer
// unread bytes with a reset that would destroy the response before the client reads it.
constexpr int CEsperaEsvaziarMs = 2000;

// Header names do not depend on case in HTTP; the value of Expect is compared the same way.
bool MesmoNome(const QByteArray &A, const QByteArray &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// A header with an empty value counts as named. Responder asks this so that a scripted header wins
// over the one it would add.
bool Nomeia(const TCabecalhosHTTP &ACabecalhos, const QByteArray &ANome)
{
    return std::any_of(ACabecalhos.cbegin(), ACabecalhos.cend(),
                       [&](const auto &LPar) { return MesmoNome(LPar.first, ANome); });
}

// Used when a response carries no phrase of its own; a status not listed still gets a word, so the
// status line keeps its three parts.
QByteArray RazaoUsual(int AStatus)
{
    switch (AStatus) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 406:
        return "Not Acceptable";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 412:
        return "Precondition Failed";
    case 413:
        return "Payload Too Large";
    case 415:
        return "Unsupported Media Type";
    case 422:
        return "Unprocessable Entity";
    case 428:
        return "Precondition Required";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

// Compresses in a single deflate call. The output is sized from deflateBound, so Z_FINISH has room
// to end the stream at once, and any result other than Z_STREAM_END is an error.
QByteArray Comprimir(const QByteArray &ADados, TCompressaoResposta ACompressao)
{
    // Zeroed, so zlib uses its own allocation functions.
    z_stream LFluxo{};
    // 15 + 16 asks zlib for a gzip wrapper; plain 15 gives the zlib format that HTTP calls "deflate".
    const int LBitsJanela = ACompressao == TCompressaoResposta::Gzip ? 15 + 16 : 15;
    if (deflateInit2(&LFluxo, Z_DEFAULT_COMPRESSION, Z_DEFLATED, LBitsJanela, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Exception(QStringLiteral("Servidor HTTP falso: deflateInit2 falhou."));
    QByteArray LSaida(static_cast<qsizetype>(deflateBound(&LFluxo, static_cast<uLong>(ADados.size()))) + 32,
                      Qt::Uninitialized);
    // zlib declares its input pointer without const but only reads through it.
    LFluxo.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(ADados.constData()));
    LFluxo.avail_in = static_cast<uInt>(ADados.size());
    LFluxo.next_out = reinterpret_cast<Bytef *>(LSaida.data());
    LFluxo.avail_out = static_cast<uInt>(LSaida.size());
    const int LResultado = deflate(&LFluxo, Z_FINISH);
    const auto LProduzidos = static_cast<qsizetype>(LFluxo.total_out);
    // Released before the result is looked at, so the exception below leaks no zlib state.
    deflateEnd(&LFluxo);
    if (LResultado != Z_STREAM_END)
        throw Exception(QStringLiteral("Servidor HTTP falso: deflate falhou."));
    // Drops the unused end of the buffer, which was never initialized.
    LSaida.truncate(LProduzidos);
    return LSaida;
}

// Parado covers both the stop signal and a failed poll. For a plain pause, without a descriptor,
// Esgotado is the good outcome: the time passed undisturbed.
enum class TEspera
{
    Pronto,
    Parado,
    Esgotado
};

// Waits for AEventos on AFd (or only for the time, when AFd is negative) while watching the stop signal,
// so every wait of the server ends at once when it is destroyed.
TEspera Aguardar(int AFd, short AEventos, int AFdParada, int ATempoLimiteMs)
{
    using namespace std::chrono;
    // A negative limit means no limit. It is raised to 0 only to build this value, which is then
    // not used.
    const auto LLimite = steady_clock::now() + milliseconds(std::max(ATempoLimiteMs, 0));
    for (;;) {
        // The stop descriptor comes first, so a wait without AFd simply passes poll one entry
        // instead of two.
        pollfd LFds[2] = {{AFdParada, POLLIN, 0}, {AFd, AEventos, 0}};
        int LRestante = -1;
        if (ATempoLimiteMs >= 0) {
            // Computed again each round, so a signal does not lengthen the wait: 2000 ms
            // interrupted after 500 goes on with at most 1500.
            const auto LFalta = duration_cast<milliseconds>(LLimite - steady_clock::now()).count();
            LRestante = static_cast<int>(std::max<long long>(LFalta, 0));
        }
        const int LProntos = poll(LFds, AFd >= 0 ? 2 : 1, LRestante);
        if (LProntos < 0) {
            if (errno == EINTR)
                continue;
            return TEspera::Parado;
        }
        // Looked at before the socket, so a stop wins when both are ready.
        if (LFds[0].revents != 0)
            return TEspera::Parado;
        if (LProntos == 0) {
            // The time left is cut to whole milliseconds, so poll can return a little early: 0.4
            // ms left becomes 0. The loop then goes round until the clock really passes the limit.
            if (ATempoLimiteMs >= 0 && steady_clock::now() >= LLimite)
                return TEspera::Esgotado;
            continue;
        }
        if (AFd >= 0 && LFds[1].revents != 0)
            return TEspera::Pronto; // errors and hang-ups too: the next read or write reports them
    }
}

// Atender counts Falhou as a handshake failure but not Parado, so destroying the server during a
// handshake does not change the count.
enum class TResultadoTLS
{
    Aceito,
    Falhou,
    Parado
};

// One accepted socket, plain or TLS, always non-blocking so no read or write outlives the server.
class TConexao final
{
public:
    // Takes ownership of AFd. AFdParada stays the server's, which closes it only after joining the
    // connection threads.
    TConexao(int AFd, int AFdParada)
        : FFd(AFd)
        , FFdParada(AFdParada)
    {}
    ~TConexao()
    {
        // The TLS object goes first because it still refers to the descriptor; SSL_set_fd does not
        // make it the owner, so the close below is needed.
        if (FSSL)
            SSL_free(FSSL);
        if (FFd >= 0)
            close(FFd);
    }
    TConexao(const TConexao &) = delete;
    TConexao &operator=(const TConexao &) = delete;

    // Repeats SSL_accept each time the socket is ready in the direction OpenSSL asked for. There
    // is no time limit: a silent client holds this thread until it closes or the server stops.
    TResultadoTLS AceitarTLS(SSL_CTX *AContexto)
    {
        FSSL = SSL_new(AContexto);
        if (!FSSL || SSL_set_fd(FSSL, FFd) != 1) {
            ERR_clear_error();
            return TResultadoTLS::Falhou;
        }
        for (;;) {
            // SSL_get_error also looks at the thread's error queue, so an old entry left there
            // would make a mere "want read" look like a failure. Reads and writes clear it for the
            // same reason.
            ERR_clear_error();
            const int LRetorno = SSL_accept(FSSL);
            if (LRetorno == 1) {
                // Encerrar sends close_notify only when this is set, since SSL_shutdown must not
                // be called on an unfinished handshake.
                FTLSAtivo = true;
                return TResultadoTLS::Aceito;
            }
            const short LEventos = EventosPara(SSL_get_error(FSSL, LRetorno));
            ERR_clear_error();
            if (LEventos == 0)
                return TResultadoTLS::Falhou;
            const TEspera LEspera = Aguardar(FFd, LEventos, FFdParada, -1);
            if (LEspera != TEspera::Pronto)
                return LEspera == TEspera::Parado ? TResultadoTLS::Parado : TResultadoTLS::Falhou;
        }
    }

    // Appends what arrives next; false on end of stream, error or stop.
    bool LerMais(QByteArray &ABuffer)
    {
        char LBloco[16 * 1024];
        for (;;) {
            short LEventos = 0;
            // The read is tried before the poll: OpenSSL may already hold decrypted bytes, which a
            // poll on the socket would not show.
            if (FSSL) {
                ERR_clear_error();
                size_t LLidos = 0;
                if (SSL_read_ex(FSSL, LBloco, sizeof(LBloco), &LLidos) == 1) {
                    ABuffer.append(LBloco, static_cast<qsizetype>(LLidos));
                    return true;
                }
                // SSL_read_ex returns 0 on failure, hence the 0 here. The answer may be POLLOUT,
                // as a TLS read can need to write first; a closed or broken stream gives 0 and
                // ends the read.
                LEventos = EventosPara(SSL_get_error(FSSL, 0));
                ERR_clear_error();
            } else {
                const ssize_t LLidos = recv(FFd, LBloco, sizeof(LBloco), 0);
                if (LLidos > 0) {
                    ABuffer.append(LBloco, static_cast<qsizetype>(LLidos));
                    return true;
                }
                if (LLidos < 0 && errno == EINTR)
                    continue;
                // A return of 0, the client's end of stream, matches none of these tests, so
                // LEventos stays 0 and the method returns false.
                if (LLidos < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    LEventos = POLLIN;
            }
            if (LEventos == 0 || Aguardar(FFd, LEventos, FFdParada, -1) != TEspera::Pronto)
                return false;
        }
    }

    // Sends all of ADados, going on after partial writes. True means the kernel took the bytes,
    // not that the client read them; empty data is true without touching the socket.
    bool Escrever(const QByteArray &ADados)
    {
        qsizetype LEnviados = 0;
        while (LEnviados < ADados.size()) {
            // After a "want" result OpenSSL expects the same data to be offered again. LEnviados
            // moves only on success, so the retry has the same start and length.
            const char *LInicio = ADados.constData() + LEnviados;
            const auto LFalta = static_cast<size_t>(ADados.size() - LEnviados);
            short LEventos = 0;
            if (FSSL) {
                ERR_clear_error();
                size_t LEscritos = 0;
                if (SSL_write_ex(FSSL, LInicio, LFalta, &LEscritos) == 1) {
                    LEnviados += static_cast<qsizetype>(LEscritos);
                    continue;
                }
                LEventos = EventosPara(SSL_get_error(FSSL, 0));
                ERR_clear_error();
            } else {
                // MSG_NOSIGNAL turns a write to a closed socket into EPIPE, which returns false
                // here instead of raising a signal in the test process.
                const ssize_t LEscritos = send(FFd, LInicio, LFalta, MSG_NOSIGNAL);
                if (LEscritos >= 0) {
                    LEnviados += LEscritos;
                    continue;
                }
                if (errno == EINTR)
                    continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    LEventos = POLLOUT;
            }
            if (LEventos == 0 || Aguardar(FFd, LEventos, FFdParada, -1) != TEspera::Pronto)
                return false;
        }
        return true;
    }

    // An orderly end: close_notify for TLS, then FIN, then read and discard until the client closes too.
    // Closing with unread input would make the kernel send a reset, which can wipe a response the client
    // has not read yet.
    void Encerrar()
    {
        // Only sends our close_notify and does not wait for the client's; the loop below discards
        // whatever comes back.
        if (FSSL && FTLSAtivo) {
            ERR_clear_error();
            SSL_shutdown(FSSL);
            ERR_clear_error();
        }
        // Closes the sending half only: the client sees the end of the response while this side
        // can still read.
        shutdown(FFd, SHUT_WR);
        using namespace std::chrono;
        const auto LLimite = steady_clock::now() + milliseconds(CEsperaEsvaziarMs);
        char LDescarte[4096];
        for (;;) {
            const auto LFalta = duration_cast<milliseconds>(LLimite - steady_clock::now()).count();
            // The limit covers the whole drain, not each read, so a client that keeps sending
            // cannot hold the thread longer than CEsperaEsvaziarMs.
            if (LFalta <= 0 || Aguardar(FFd, POLLIN, FFdParada, static_cast<int>(LFalta)) != TEspera::Pronto)
                break;
            // Read from the raw socket under TLS too: the bytes are thrown away, so nothing needs
            // decrypting.
            const ssize_t LLidos = recv(FFd, LDescarte, sizeof(LDescarte), 0);
            if (LLidos == 0 || (LLidos < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
                break;
        }
    }

private:
    // 0 stands for "nothing to wait for", that is an end of stream or a real error, and the
    // callers give up on it.
    static short EventosPara(int AErroSSL)
    {
        switch (AErroSSL) {
        case SSL_ERROR_WANT_READ:
            return POLLIN;
        case SSL_ERROR_WANT_WRITE:
            return POLLOUT;
        default:
            return 0;
        }
    }

    int FFd = -1;
    int FFdParada = -1;
    SSL *FSSL = nullptr;
    bool FTLSAtivo = false;
};

// Position of the next "\r\n" at or after APosicao, reading more as needed; -1 when the stream ends first
// or the line grows past ALimite.
qsizetype FimDaLinha(TConexao &AConexao, QByteArray &ABuffer, qsizetype APosicao, qsizetype ALimite)
{
    // Each search starts again at APosicao, so a "\r" that ends one read and a "\n" that starts
    // the next are still found together.
    for (;;) {
        const qsizetype LFim = ABuffer.indexOf("\r\n", APosicao);
        if (LFim >= 0)
            return LFim;
        // The limit is tested only while the line end has not arrived, just before asking for more
        // bytes.
        if (ABuffer.size() - APosicao > ALimite || !AConexao.LerMais(ABuffer))
            return -1;
    }
}

// AQuantidade is the total size wanted, counted from the buffer's start, so callers pass position
// plus length. The buffer may end up holding more.
bool GarantirBytes(TConexao &AConexao, QByteArray &ABuffer, qint64 AQuantidade)
{
    while (ABuffer.size() < AQuantidade) {
        if (!AConexao.LerMais(ABuffer))
            return false;
    }
    return true;
}

// Decodes a chunked body starting at APosicao; on success APosicao is just past the trailer section.
bool LerCorpoEmBlocos(TConexao &AConexao, QByteArray &ABuffer, qsizetype &APosicao, QByteArray &ACorpo)
{
    // With APosicao 0 and "5\r\nhello\r\n0\r\n\r\n": the size line moves it to 3, the data to 8
    // and its line end to 10, the zero chunk to 13 and the empty line to 15, the length of the
    // whole.
    for (;;) {
        const qsizetype LFim = FimDaLinha(AConexao, ABuffer, APosicao, CTamanhoMaximoLinhaBloco);
        if (LFim < 0)
            return false;
        QByteArray LLinha = ABuffer.mid(APosicao, LFim - APosicao);
        APosicao = LFim + 2;
        // A chunk extension, as in "5;nome=x", is cut off before the size is parsed.
        const qsizetype LExtensao = LLinha.indexOf(';');
        if (LExtensao >= 0)
            LLinha.truncate(LExtensao);
        bool LValido = false;
        const qint64 LTamanho = LLinha.trimmed().toLongLong(&LValido, 16);
        // Sizes are hexadecimal, so "1a" is 26. An empty line fails the conversion, and the total
        // is checked before the chunk's bytes are read.
        if (!LValido || LTamanho < 0 || ACorpo.size() + LTamanho > CTamanhoMaximoCorpo)
            return false;
        if (LTamanho == 0)
            break;
        // The 2 is the line end that closes the chunk's data.
        if (!GarantirBytes(AConexao, ABuffer, APosicao + LTamanho + 2))
            return false;
        ACorpo.append(ABuffer.constData() + APosicao, static_cast<qsizetype>(LTamanho));
        APosicao += static_cast<qsizetype>(LTamanho);
        // Anything else here means that the declared size and the data disagree, and the request
        // is rejected.
        if (ABuffer.mid(APosicao, 2) != "\r\n")
            return false;
        APosicao += 2;
    }
    for (;;) { // trailer fields, up to the empty line
        const qsizetype LFim = FimDaLinha(AConexao, ABuffer, APosicao, CTamanhoMaximoLinhaBloco);
        if (LFim < 0)
            return false;
        // A line that ends where it starts is the empty one that closes the trailer; other fields
        // are skipped, not recorded.
        const bool LVazia = LFim == APosicao;
        APosicao = LFim + 2;
        if (LVazia)
            return true;
    }
}

// False means the request was malformed, too large or cut short; Atender then closes without
// answering or recording it. Bytes read past the head stay in LBuffer as the start of the body.
bool LerRequisicao(TConexao &AConexao, TRequisicaoGravada &ARequisicao)
{
    QByteArray LBuffer;
    qsizetype LFimCabecalho = -1;
    while ((LFimCabecalho = LBuffer.indexOf("\r\n\r\n")) < 0) {
        if (LBuffer.size() > CTamanhoMaximoCabecalho || !AConexao.LerMais(LBuffer))
            return false;
    }
    // The loop checks the size only while the end of the head is missing, so the last read could
    // complete a head beyond the limit; this catches it.
    if (LFimCabecalho + 4 > CTamanhoMaximoCabecalho)
        return false;

    const QList<QByteArray> LLinhas = LBuffer.left(LFimCabecalho).split('\n');
    // Exactly three parts with single spaces: "GET /a HTTP/1.1" passes, while a doubled space
    // gives an empty fourth part and is rejected.
    const QList<QByteArray> LPartes = LLinhas.first().trimmed().split(' ');
    if (LPartes.size() != 3)
        return false;
    ARequisicao.Metodo = LPartes[0];
    ARequisicao.Alvo = LPartes[1];
    ARequisicao.Versao = LPartes[2];
    for (qsizetype LIndice = 1; LIndice < LLinhas.size(); ++LIndice) {
        QByteArray LLinha = LLinhas[LIndice];
        if (LLinha.endsWith('\r'))
            LLinha.chop(1);
        const qsizetype LDoisPontos = LLinha.indexOf(':');
        // Rejects a line without a colon and one with an empty name.
        if (LDoisPontos <= 0)
            return false;
        QByteArray LValor = LLinha.mid(LDoisPontos + 1).trimmed();
        if (LValor.isNull())
            LValor = QByteArray("", 0); // null is kept for "no such header"
        // Names keep the client's spelling, order and repetitions, so a test can check exactly
        // what was sent.
        ARequisicao.Cabecalhos.append({LLinha.left(LDoisPontos), LValor});
    }

    qsizetype LPosicao = LFimCabecalho + 4;
    const QByteArray LCodificacao = ARequisicao.Cabecalho("Transfer-Encoding").toLower();
    const QByteArray LTamanho = ARequisicao.Cabecalho("Content-Length");
    const bool LEmBlocos = LCodificacao.contains("chunked");
    // A client that sent this expectation may hold its body back until the interim answer, so it
    // has to go out before the body is read. Without an announced body there is nothing to ask
    // for.
    if ((LEmBlocos || !LTamanho.isNull()) && MesmoNome(ARequisicao.Cabecalho("Expect"), "100-continue")) {
        if (!AConexao.Escrever("HTTP/1.1 100 Continue\r\n\r\n"))
            return false;
    }
    // Chunked framing takes precedence when Content-Length is also present. With neither, the
    // request has no body.
    if (LEmBlocos) {
        if (!LerCorpoEmBlocos(AConexao, LBuffer, LPosicao, ARequisicao.Corpo))
            return false;
    } else if (!LTamanho.isNull()) {
        bool LValido = false;
        const qint64 LQuantidade = LTamanho.toLongLong(&LValido);
        if (!LValido || LQuantidade < 0 || LQuantidade > CTamanhoMaximoCorpo)
            return false;
        if (!GarantirBytes(AConexao, LBuffer, LPosicao + LQuantidade))
            return false;
        ARequisicao.Corpo = LBuffer.mid(LPosicao, static_cast<qsizetype>(LQuantidade));
        LPosicao += static_cast<qsizetype>(LQuantidade);
    }
    // LPosicao is now just past the body, so this is the request as it came, chunk sizes and
    // trailer included, while Corpo holds the decoded data. Bytes read beyond it are left out.
    ARequisicao.Bruta = LBuffer.left(LPosicao);
    return true;
}

// Reports the oldest error in OpenSSL's queue and clears the rest, so a later call does not report
// it again.
[[noreturn]] void FalharTLS(const char *AEtapa)
{
    char LTexto[256] = {};
    ERR_error_string_n(ERR_get_error(), LTexto, sizeof(LTexto));
    ERR_clear_error();
    throw Exception(QStringLiteral("Servidor HTTP falso: %1 falhou (%2).")
                        .arg(QString::fromLatin1(AEtapa), QString::fromLatin1(LTexto)));
}

// 0 means that the option sets no version, so it does not count as an old one. The constants rise
// with the version: TLS 1.1 is 0x0302, below the 0x0303 of TLS 1.2.
bool PermiteAbaixoDeTLS12(int AVersao)
{
    return AVersao != 0 && AVersao < TLS1_2_VERSION;
}

} // namespace

// The first match wins when a header is repeated. A null result means it is absent; one sent with
// no value comes back empty but not null.
QByteArray TRequisicaoGravada::Cabecalho(const QByteArray &ANome) const
{
    for (const auto &LPar : Cabecalhos) {
        if (MesmoNome(LPar.first, ANome))
            return LPar.second;
    }
    return QByteArray();
}

bool TRequisicaoGravada::PossuiCabecalho(const QByteArray &ANome) const
{
    return Nomeia(Cabecalhos, ANome);
}

// In order of arrival and lower-cased, with a repeated header listed each time, so tests can
// compare order and presence whatever the spelling.
QList<QByteArray> TRequisicaoGravada::NomesCabecalhos() const
{
    QList<QByteArray> LNomes;
    LNomes.reserve(Cabecalhos.size());
    for (const auto &LPar : Cabecalhos)
        LNomes.append(LPar.first.toLower());
    return LNomes;
}

// ACorpo is sent as given, without a check that it is JSON.
TRespostaRoteirizada TRespostaRoteirizada::Json(int AStatus, const QByteArray &ACorpo)
{
    return Texto(AStatus, ACorpo, "application/json; charset=utf-8");
}

TRespostaRoteirizada TRespostaRoteirizada::Texto(int AStatus, const QByteArray &ACorpo,
                                                 const QByteArray &ATipo)
{
    TRespostaRoteirizada LResposta;
    LResposta.Status = AStatus;
    LResposta.Cabecalhos = {{"Content-Type", ATipo}};
    LResposta.Corpo = ACorpo;
    return LResposta;
}

// ALocalizacao goes out unchanged, so a relative target stays relative for the client to resolve.
TRespostaRoteirizada TRespostaRoteirizada::Redirecionar(int AStatus, const QByteArray &ALocalizacao)
{
    TRespostaRoteirizada LResposta;
    LResposta.Status = AStatus;
    LResposta.Cabecalhos = {{"Location", ALocalizacao}};
    return LResposta;
}

// The accept thread, the connection threads and the registry all keep its address, so it must
// neither be copied nor moved.
struct TServidorHTTPFalso::TImpl final : servidor_http_falso_linhas::TLinhasDoServidor
{
    // Metodo and Alvo together identify a route. Respostas is never empty and Proxima stays a
    // valid index into it: RotearSequencia refuses an empty list and Escolher stops at the last
    // entry.
    struct TRota
    {
        QByteArray Metodo;
        QByteArray Alvo;
        QList<TRespostaRoteirizada> Respostas;
        qsizetype Proxima = 0;
    };

    struct TTrabalhador
    {
        std::thread Linha;
        // Set as the thread's last action, so joining after seeing it true takes next to no time.
        std::atomic<bool> Terminado{false};
    };

    int FFdEscuta = -1;
    // An eventfd that is written once, by the destructor, and never read.
    int FFdParada = -1;
    quint16 FPorta = 0;
    // Null for plain HTTP. Set before the accept thread exists and not changed while threads run,
    // so they read it without a lock.
    SSL_CTX *FContextoTLS = nullptr;
    // Deletes the folder with the server, so clients can load the authority's file only while the
    // server lives.
    std::unique_ptr<QTemporaryDir> FPastaCA;
    QString FArquivoCA;

    // Guards FRotas and FRequisicoes; the two counters after them are atomic and need no lock.
    mutable std::mutex FMutex;
    QList<TRota> FRotas;
    QList<TRequisicaoGravada> FRequisicoes;
    std::atomic<int> FFalhasTLS{0};
    std::atomic<qint64> FBytesCorpoEnviados{0};

    std::thread FLinhaAceite;
    std::atomic<bool> FAceiteEmEspera{false};
    std::atomic<pid_t> FIdLinhaAceite{0};
    // The accept thread adds and joins here; so does the wait before a fork.
    std::mutex FMutexTrabalhadores;
    // A list, because each thread keeps a reference to its own entry, which must stay put while
    // others are added and erased.
    std::list<TTrabalhador> FTrabalhadores;

    TImpl() = default;
    TImpl(const TImpl &) = delete;
    TImpl &operator=(const TImpl &) = delete;

    // The order matters: the stop signal wakes the threads, the accept thread is joined first so
    // that the list can no longer grow, and descriptors and TLS context go only when no thread
    // uses them. The checks allow for a server whose setup threw halfway.
    ~TImpl()
    {
        {
            std::lock_guard LTrava(servidor_http_falso_linhas::GMutexServidores);
            servidor_http_falso_linhas::GServidores.erase(this);
        }
        if (FFdParada >= 0) {
            const std::uint64_t LUm = 1;
            // The counter stays non-zero, so every poll that watches it wakes now and on any later call.
            [[maybe_unused]] const ssize_t LEscritos = write(FFdParada, &LUm, sizeof(LUm));
        }
        if (FLinhaAceite.joinable())
            FLinhaAceite.join();
        for (TTrabalhador &LTrabalhador : FTrabalhadores)
            LTrabalhador.Linha.join();
        if (FFdEscuta >= 0)
            close(FFdEscuta);
        if (FFdParada >= 0)
            close(FFdParada);
        if (FContextoTLS)
            SSL_CTX_free(FContextoTLS);
    }

    // The last step of construction: once the accept thread starts, connections may be served at
    // once, so all they need must be in place.
    void Escutar()
    {
        FFdParada = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (FFdParada < 0)
            throw EOSError(QStringLiteral("Servidor HTTP falso: eventfd falhou."), errno);
        FFdEscuta = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (FFdEscuta < 0)
            throw EOSError(QStringLiteral("Servidor HTTP falso: socket falhou."), errno);
        sockaddr_in LEndereco{};
        LEndereco.sin_family = AF_INET;
        LEndereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free one, so tests running side by side do not collide;
        // getsockname then tells which.
        LEndereco.sin_port = 0;
        socklen_t LTamanho = sizeof(LEndereco);
        if (bind(FFdEscuta, reinterpret_cast<sockaddr *>(&LEndereco), sizeof(LEndereco)) != 0 ||
            listen(FFdEscuta, SOMAXCONN) != 0 ||
            getsockname(FFdEscuta, reinterpret_cast<sockaddr *>(&LEndereco), &LTamanho) != 0)
            throw EOSError(QStringLiteral("Servidor HTTP falso: não foi possível escutar em 127.0.0.1."),
                           errno);
        FPorta = ntohs(LEndereco.sin_port);
        FLinhaAceite = std::thread([this] { Aceitar(); });
        std::lock_guard LTrava(servidor_http_falso_linhas::GMutexServidores);
        servidor_http_falso_linhas::GServidores.insert(this);
        // The same function for each server, and it stays set after the last one is gone: with an
        // empty set it returns at once.
        GAquietarLinhasAntesDoFork = &servidor_http_falso_linhas::AquietarServidores;
    }

    // Has to run before Escutar. The authority lives only during this call; its certificate is
    // kept in ca.pem for the clients that are to trust this server.
    void PrepararTLS(const TOpcoesTLSServidorFalso &AOpcoes)
    {
        TAutoridadeCertificadoraLocal LAutoridade;
        const TCertificadoServidorLocal LCertificado =
            LAutoridade.EmitirCertificadoServidor(AOpcoes.NomesHost);

        FPastaCA = std::make_unique<QTemporaryDir>();
        if (!FPastaCA->isValid())
            throw Exception(QStringLiteral("Servidor HTTP falso: pasta temporária indisponível."));
        FArquivoCA = FPastaCA->filePath(QStringLiteral("ca.pem"));
        QFile LArquivo(FArquivoCA);
        if (!LArquivo.open(QIODevice::WriteOnly) || LArquivo.write(LAutoridade.CertificadoPEM()) < 0)
            throw Exception(
                QStringLiteral("Servidor HTTP falso: não foi possível gravar %1.").arg(FArquivoCA));
        // Closing flushes the file's buffer, so a client that opens it finds the whole
        // certificate.
        LArquivo.close();

        FContextoTLS = SSL_CTX_new(TLS_server_method());
        if (!FContextoTLS)
            FalharTLS("SSL_CTX_new");
        CarregarCertificado(LCertificado);
        // A client that closes without close_notify then counts as an ordinary end of stream
        // instead of a protocol error.
        SSL_CTX_set_options(FContextoTLS, SSL_OP_IGNORE_UNEXPECTED_EOF);
        // No tickets: the connection closes after one exchange, and a ticket written after the handshake
        // would only race with that close.
        SSL_CTX_set_num_tickets(FContextoTLS, 0);
        // 0 leaves the library's own bound in force, here and for the maximum.
        if (AOpcoes.VersaoMinima != 0 &&
            SSL_CTX_set_min_proto_version(FContextoTLS, AOpcoes.VersaoMinima) != 1)
            FalharTLS("SSL_CTX_set_min_proto_version");
        if (AOpcoes.VersaoMaxima != 0 &&
            SSL_CTX_set_max_proto_version(FContextoTLS, AOpcoes.VersaoMaxima) != 1)
            FalharTLS("SSL_CTX_set_max_proto_version");
        // OpenSSL 3 refuses TLS 1.0/1.1 above security level 0 (their handshake signs with SHA-1), so an old
        // server for version tests only exists at level 0.
        if (PermiteAbaixoDeTLS12(AOpcoes.VersaoMinima) || PermiteAbaixoDeTLS12(AOpcoes.VersaoMaxima)) {
            SSL_CTX_set_security_level(FContextoTLS, 0);
            if (SSL_CTX_set_cipher_list(FContextoTLS, "DEFAULT:@SECLEVEL=0") != 1)
                FalharTLS("SSL_CTX_set_cipher_list");
        }
    }

    void CarregarCertificado(const TCertificadoServidorLocal &ACertificado)
    {
        // The context takes its own references to the certificate and key, so LCarregado may
        // release its own on return. The certificate goes in first, as the key is checked against
        // it.
        const TCertificadoServidorCarregado LCarregado = CarregarCertificadoServidor(ACertificado);
        if (SSL_CTX_use_certificate(FContextoTLS, LCarregado.Certificado.get()) != 1)
            FalharTLS("SSL_CTX_use_certificate");
        if (SSL_CTX_use_PrivateKey(FContextoTLS, LCarregado.Chave.get()) != 1 ||
            SSL_CTX_check_private_key(FContextoTLS) != 1)
            FalharTLS("SSL_CTX_use_PrivateKey");
    }

    void Aceitar()
    {
        // Stored before the flag is first raised, so AceiteNoPoll, which tests the flag first,
        // does not read an id of 0.
        FIdLinhaAceite = gettid();
        for (;;) {
            // Set only here, past the thread's own start (whose allocations and loader locks are the
            // sanitizers' and the C library's), and cleared before any work: with the thread inside a system
            // call, it says the thread waits in its poll, holding nothing a fork could copy.
            FAceiteEmEspera = true;
            const TEspera LEspera = Aguardar(FFdEscuta, POLLIN, FFdParada, -1);
            FAceiteEmEspera = false;
            if (LEspera != TEspera::Pronto)
                break;
            const int LFd = accept4(FFdEscuta, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            // The client may have gone between the poll and this call. The listening socket does
            // not block, so the loop just waits again.
            if (LFd < 0)
                continue;
            // Held until the new thread is assigned to its entry: a quick connection may finish
            // before that, and nobody may join it yet.
            std::lock_guard LTrava(FMutexTrabalhadores);
            RecolherTerminados();
            TTrabalhador &LTrabalhador = FTrabalhadores.emplace_back();
            LTrabalhador.Linha = std::thread([this, LFd, &LTrabalhador] {
                Atender(LFd);
                // Comes after Atender has returned and its connection has been closed, so a
                // finished entry holds no socket.
                LTrabalhador.Terminado = true;
            });
        }
    }

    // Every connection's thread ended and joined, and the accept thread waiting for the next connection (a
    // thread just made may still be starting, holding the allocator's locks); or, for a connection a test
    // keeps stalled, a bounded wait given up.
    void Aquietar() override
    {
        // The limit is per server, and AquietarServidores goes through them in turn: two servers
        // with stalled connections take up to 10 seconds.
        const auto LLimite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            {
                // Released before the sleep, so the accept thread can add and collect connections
                // between two looks.
                std::lock_guard LTrava(FMutexTrabalhadores);
                RecolherTerminados();
                if (FTrabalhadores.empty() && AceiteNoPoll())
                    return;
            }
            if (std::chrono::steady_clock::now() >= LLimite)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The accept thread is in its poll: past its start and inside a system call, as the kernel tells
    // (/proc/self/task/<id>/syscall reads "running" while a thread runs, or is ready to, outside one). Where
    // the kernel does not tell, its being past the start.
    bool AceiteNoPoll() const
    {
        // The flag alone is not enough: it is raised shortly before the thread enters the poll, so
        // the kernel is asked too.
        if (!FAceiteEmEspera)
            return false;
        char LCaminho[64];
        std::snprintf(LCaminho, sizeof LCaminho, "/proc/self/task/%d/syscall", int(FIdLinhaAceite));
        const int LFd = open(LCaminho, O_RDONLY | O_CLOEXEC);
        if (LFd < 0)
            return true;
        char LEstado[8] = {};
        // Reads at most 7 bytes, the length of "running", so the eighth stays zero and ends the
        // text.
        const ssize_t LLidos = read(LFd, LEstado, sizeof LEstado - 1);
        close(LFd);
        return LLidos <= 0 || std::strncmp(LEstado, "running", 7) != 0;
    }

    // Tests that make hundreds of requests would otherwise keep every finished thread until the end.
    void RecolherTerminados()
    {
        // The caller must hold FMutexTrabalhadores. The entry is erased only after the join, as
        // destroying a joinable thread would end the process.
        for (auto LIterador = FTrabalhadores.begin(); LIterador != FTrabalhadores.end();) {
            if (LIterador->Terminado) {
                LIterador->Linha.join();
                LIterador = FTrabalhadores.erase(LIterador);
            } else {
                ++LIterador;
            }
        }
    }

    // Serves one request on the connection and owns AFd through LConexao. An early return closes
    // the socket without an answer.
    void Atender(int AFd)
    {
        // A TLS write to a socket the client already closed raises SIGPIPE (OpenSSL writes without
        // MSG_NOSIGNAL); blocked here, it stays pending on this thread and goes away with it.
        sigset_t LSinais;
        sigemptyset(&LSinais);
        sigaddset(&LSinais, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &LSinais, nullptr);

        TConexao LConexao(AFd, FFdParada);
        if (FContextoTLS) {
            const TResultadoTLS LResultado = LConexao.AceitarTLS(FContextoTLS);
            if (LResultado != TResultadoTLS::Aceito) {
                if (LResultado == TResultadoTLS::Falhou)
                    ++FFalhasTLS;
                return;
            }
        }
        TRequisicaoGravada LRequisicao;
        if (!LerRequisicao(LConexao, LRequisicao))
            return;
        TRespostaRoteirizada LResposta = Escolher(LRequisicao.Metodo, LRequisicao.Alvo);
        // Runs on this connection's thread with FMutex not held, so the function may call the
        // server's own methods.
        if (LResposta.CorpoDaRequisicao)
            LResposta.Corpo = LResposta.CorpoDaRequisicao(LRequisicao);
        // Worked out now because the request is moved into the list just below.
        const bool LSemCorpo = LRequisicao.Metodo == "HEAD";
        {
            // Recorded before the answer goes out, so a test that has its response already finds
            // the request in Requisicoes.
            std::lock_guard LTrava(FMutex);
            FRequisicoes.append(std::move(LRequisicao));
        }
        if (Responder(LConexao, LResposta, LSemCorpo))
            LConexao.Encerrar();
    }

    // An exact target wins wherever it stands in the list; otherwise the longest prefix does. With
    // "/a*" and "/a/b*", "/a/b/c" takes the second. The target is compared whole, query included,
    // so "/a" does not match "/a?x=1".
    TRespostaRoteirizada Escolher(const QByteArray &AMetodo, const QByteArray &AAlvo)
    {
        std::lock_guard LTrava(FMutex);
        TRota *LEscolhida = nullptr;
        // Below any length, so a route of just "*", whose prefix is empty, can still match.
        qsizetype LMaiorPrefixo = -1;
        for (TRota &LRota : FRotas) {
            if (LRota.Metodo != AMetodo)
                continue;
            if (LRota.Alvo.endsWith('*')) {
                const QByteArray LPrefixo = LRota.Alvo.chopped(1);
                if (AAlvo.startsWith(LPrefixo) && LPrefixo.size() > LMaiorPrefixo) {
                    LEscolhida = &LRota;
                    LMaiorPrefixo = LPrefixo.size();
                }
            } else if (LRota.Alvo == AAlvo) {
                LEscolhida = &LRota;
                break;
            }
        }
        if (!LEscolhida) {
            TRespostaRoteirizada LNaoEncontrado;
            LNaoEncontrado.Status = 404;
            return LNaoEncontrado;
        }
        // Copied under the lock, since the test may replace or clear the route while this response
        // is being sent.
        const TRespostaRoteirizada LResposta = LEscolhida->Respostas.at(LEscolhida->Proxima);
        // The last response stays in place: with A and B scripted, the requests get A, B, B and so
        // on.
        if (LEscolhida->Proxima + 1 < LEscolhida->Respostas.size())
            ++LEscolhida->Proxima;
        return LResposta;
    }

    bool EscreverCorpoRepetido(TConexao &AConexao, const QByteArray &APadrao, qint64 ATamanho)
    {
        // APadrao must not be empty, or the loop that fills the block would not end; Responder
        // checks this first.
        constexpr qsizetype LBloco = 256 * 1024;
        QByteArray LBuffer;
        LBuffer.reserve(LBloco + APadrao.size());
        while (LBuffer.size() < LBloco)
            LBuffer += APadrao;
        // The block holds whole patterns, so blocks follow each other without a break. A 3-byte
        // pattern fills 262146 bytes; a body of 300000 is sent as 262146 and then 37854.
        qint64 LRestante = ATamanho;
        while (LRestante > 0) {
            // A view of the block, not a copy: a body of any size costs one block of memory in all.
            const QByteArray LParte = QByteArray::fromRawData(
                LBuffer.constData(), qsizetype(std::min<qint64>(LRestante, LBuffer.size())));
            if (!AConexao.Escrever(LParte))
                return false;
            FBytesCorpoEnviados += LParte.size();
            LRestante -= LParte.size();
        }
        return true;
    }

    // False when the connection must be left without an orderly close (stop requested).
    bool Responder(TConexao &AConexao, const TRespostaRoteirizada &AResposta, bool ASemCorpo)
    {
        // The delay comes before the other choices, so it also applies to a raw response and to a
        // close without one.
        if (AResposta.AtrasoAntesMs > 0 &&
            Aguardar(-1, 0, FFdParada, AResposta.AtrasoAntesMs) != TEspera::Esgotado)
            return false;
        // Sent exactly as scripted: no status line or header is added, and the body options below
        // do not apply.
        if (!AResposta.Bruta.isEmpty())
            return AConexao.Escrever(AResposta.Bruta);
        // True with nothing written makes Atender end the connection in an orderly way, so the
        // client sees an end of stream rather than a reset.
        if (AResposta.FecharSemResponder)
            return true;

        // Compressed before the head is built, because the length announced below is that of the
        // compressed bytes.
        const QByteArray LCorpo = AResposta.Compressao == TCompressaoResposta::Nenhuma
                                      ? AResposta.Corpo
                                      : Comprimir(AResposta.Corpo, AResposta.Compressao);
        QByteArray LCabeca = "HTTP/1.1 " + QByteArray::number(AResposta.Status) + ' ' +
                             (AResposta.Razao.isEmpty() ? RazaoUsual(AResposta.Status) : AResposta.Razao) +
                             "\r\n";
        for (const auto &LPar : AResposta.Cabecalhos)
            LCabeca += LPar.first + ": " + LPar.second + "\r\n";
        if (AResposta.Compressao != TCompressaoResposta::Nenhuma &&
            !Nomeia(AResposta.Cabecalhos, "Content-Encoding"))
            LCabeca += AResposta.Compressao == TCompressaoResposta::Gzip ? "Content-Encoding: gzip\r\n"
                                                                         : "Content-Encoding: deflate\r\n";
        // A scripted Transfer-Encoding means the body is already framed; a length beside it would be invalid.
        const qint64 LTamanhoCorpo = std::max<qint64>(LCorpo.size(), AResposta.TamanhoCorpoRepetido);
        // The length is the larger of the real body and the repeated size: a 3-byte body repeated
        // up to 10 announces 10.
        if (AResposta.AdicionarTamanho && !Nomeia(AResposta.Cabecalhos, "Content-Length") &&
            !Nomeia(AResposta.Cabecalhos, "Transfer-Encoding"))
            LCabeca += "Content-Length: " + QByteArray::number(LTamanhoCorpo) + "\r\n";
        if (!Nomeia(AResposta.Cabecalhos, "Connection"))
            LCabeca += "Connection: close\r\n";
        LCabeca += "\r\n";

        // A HEAD answer carries the headers the full response would have, length included, but no
        // body.
        if (ASemCorpo)
            return AConexao.Escrever(LCabeca);
        // A repeated body comes ahead of the options below, so dripping, pausing or cutting does
        // not affect it.
        if (LTamanhoCorpo > LCorpo.size() && !LCorpo.isEmpty())
            return AConexao.Escrever(LCabeca) && EscreverCorpoRepetido(AConexao, LCorpo, LTamanhoCorpo);
        if (AResposta.GotejarMs > 0) {
            if (!AResposta.GotejarCabeca && !AConexao.Escrever(LCabeca))
                return false;
            const QByteArray LGotejado = AResposta.GotejarCabeca ? LCabeca + LCorpo : LCorpo;
            // One byte per wait, so 50 bytes at 10 ms take at least half a second. A stop during a
            // wait ends the response.
            for (qsizetype LPosicao = 0; LPosicao < LGotejado.size(); ++LPosicao) {
                if (Aguardar(-1, 0, FFdParada, AResposta.GotejarMs) != TEspera::Esgotado ||
                    !AConexao.Escrever(LGotejado.mid(LPosicao, 1)))
                    return false;
                // Counts body bytes only: with a dripped head of 100 bytes and a body of 5,
                // positions 100 to 104 count. When the head went out whole, the bound is 0 and
                // each byte counts.
                if (LPosicao >= LGotejado.size() - LCorpo.size())
                    ++FBytesCorpoEnviados;
            }
            return true;
        }
        if (AResposta.PausaNoCorpoMs <= 0 && !AResposta.FecharNoMeioDoCorpo) {
            // Added before the write, so a client that has the body already finds it counted.
            FBytesCorpoEnviados += LCorpo.size();
            return AConexao.Escrever(LCabeca + LCorpo);
        }

        // Rounded down: a 5-byte body goes out as 2 bytes, then 3 after the pause.
        const qsizetype LMetade = LCorpo.size() / 2;
        if (!AConexao.Escrever(LCabeca + LCorpo.left(LMetade)))
            return false;
        if (AResposta.PausaNoCorpoMs > 0 &&
            Aguardar(-1, 0, FFdParada, AResposta.PausaNoCorpoMs) != TEspera::Esgotado)
            return false;
        // The connection ends in an orderly way after the first half, so the client meets the end
        // of the stream before the announced length.
        if (AResposta.FecharNoMeioDoCorpo)
            return true;
        return AConexao.Escrever(LCorpo.mid(LMetade));
    }
};

TServidorHTTPFalso::TServidorHTTPFalso()
    : FImpl(std::make_unique<TImpl>())
{
    // The server is reachable once the constructor returns. If this throws, FImpl is destroyed and
    // releases what was already opened.
    FImpl->Escutar();
}

TServidorHTTPFalso::TServidorHTTPFalso(const TOpcoesTLSServidorFalso &AOpcoesTLS)
    : FImpl(std::make_unique<TImpl>())
{
    // Must come first: the accept thread started by Escutar leads to reads of the TLS context
    // without a lock.
    FImpl->PrepararTLS(AOpcoesTLS);
    FImpl->Escutar();
}

// Defined here because the unique_ptr needs the complete TImpl to delete it.
TServidorHTTPFalso::~TServidorHTTPFalso() = default;

quint16 TServidorHTTPFalso::Porta() const
{
    return FImpl->FPorta;
}

bool TServidorHTTPFalso::EhTLS() const
{
    return FImpl->FContextoTLS != nullptr;
}

QString TServidorHTTPFalso::Origem() const
{
    // Over TLS the origin names localhost, so a client that checks names needs it among the
    // certificate's hosts. Plain HTTP uses the address itself and needs no name lookup.
    return (EhTLS() ? QStringLiteral("https://localhost:%1") : QStringLiteral("http://127.0.0.1:%1"))
        .arg(FImpl->FPorta);
}

QString TServidorHTTPFalso::ArquivoCA() const
{
    // Empty for a plain HTTP server.
    return FImpl->FArquivoCA;
}

void TServidorHTTPFalso::Rotear(const QByteArray &AMetodo, const QByteArray &AAlvo,
                                const TRespostaRoteirizada &AResposta)
{
    // A sequence of one, so the same response answers each matching request.
    RotearSequencia(AMetodo, AAlvo, {AResposta});
}

void TServidorHTTPFalso::RotearSequencia(const QByteArray &AMetodo, const QByteArray &AAlvo,
                                         const QList<TRespostaRoteirizada> &ARespostas)
{
    // Keeps the rule that a route has at least one response, which Escolher relies on when it
    // indexes the list.
    if (ARespostas.isEmpty())
        throw EArgumentException(QStringLiteral("ARespostas"));
    std::lock_guard LTrava(FImpl->FMutex);
    // Stating a route again replaces it and starts its sequence over.
    for (TImpl::TRota &LRota : FImpl->FRotas) {
        // The target is compared as text, star included, so "/a" and "/a*" are two routes.
        if (LRota.Metodo == AMetodo && LRota.Alvo == AAlvo) {
            LRota.Respostas = ARespostas;
            LRota.Proxima = 0;
            return;
        }
    }
    FImpl->FRotas.append({AMetodo, AAlvo, ARespostas, 0});
}

void TServidorHTTPFalso::LimparRotas()
{
    // A response already chosen is a copy and still goes out. The requests recorded so far are
    // kept.
    std::lock_guard LTrava(FImpl->FMutex);
    FImpl->FRotas.clear();
}

QList<TRequisicaoGravada> TServidorHTTPFalso::Requisicoes() const
{
    std::lock_guard LTrava(FImpl->FMutex);
    // A copy taken under the lock; requests that arrive later do not appear in it.
    return FImpl->FRequisicoes;
}

TRequisicaoGravada TServidorHTTPFalso::UltimaRequisicao() const
{
    {
        std::lock_guard LTrava(FImpl->FMutex);
        if (!FImpl->FRequisicoes.isEmpty())
            return FImpl->FRequisicoes.last();
    }
    // qFail marks the test as failed but does not leave it, so the caller goes on with the empty
    // request returned below.
    QTest::qFail("O servidor HTTP falso não recebeu nenhuma requisição.", __FILE__, __LINE__);
    return {};
}

int TServidorHTTPFalso::QuantidadeRequisicoes() const
{
    std::lock_guard LTrava(FImpl->FMutex);
    return static_cast<int>(FImpl->FRequisicoes.size());
}

qint64 TServidorHTTPFalso::BytesCorpoEnviados() const
{
    // A total over all connections since the server was created; it can still be growing while a
    // response is being sent.
    return FImpl->FBytesCorpoEnviados;
}

int TServidorHTTPFalso::FalhasTLS() const
{
    return FImpl->FFalhasTLS;
}
