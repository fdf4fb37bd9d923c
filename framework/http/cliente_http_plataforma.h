#pragma once

#include "framework/base/excecoes.h"
#include "framework/json/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;

// The transport under THTTP: one libcurl easy handle per client, made on its first request and reused for
// every later one (so connections and, where kept, cookies live as long as the client). Making a client loads
// nothing: libcurl is loaded on the process's first request (biblioteca_curl.h), and a library that cannot be
// loaded fails that request with ETransporteHTTP like any other transport failure. It sends exactly the
// headers it is given: libcurl's own defaults (Accept, Expect, a form Content-Type) are suppressed.

using TCabecalhosRequisicaoHTTP = QList<QPair<QByteArray, QByteArray>>;

// A transport failure: no complete response was obtained. The message is a Portuguese clause, in lower case,
// meant to follow "Não foi possível acessar a API: ".
QUELVORA_DECLARAR_EXCECAO(ETransporteHTTP, Exception);
// The request did not end within the client's PrazoTotalMs (a failure of its own, apart from a connection
// that could not be made or a server that went silent).
QUELVORA_DECLARAR_EXCECAO(EPrazoTotalHTTP, ETransporteHTTP);
// The body passed the client's limit, as it came or once decompressed: the readers tell a person the answer
// was too large, not that it was malformed.
QUELVORA_DECLARAR_EXCECAO(ECorpoExcedeLimiteHTTP, ETransporteHTTP);

// Where tests point the transport: their own CA file, and "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT"
// mappings. Only code sets it; no switch or environment variable reaches it.
struct TSubstituicaoTransporteHTTP
{
    QString ArquivoCA;
    QStringList ConectarA;
};

struct TConfiguracaoClienteHTTP
{
    int TempoLimiteConexaoMs = 30000;
    // Limit while waiting for and receiving the response, in two ways: no byte for that long ends the
    // transfer, and so does the whole answer (from the end of the request to its last byte) taking longer,
    // so a server that trickles a byte at a time cannot hold a call for ever. Redirects followed are inside
    // that whole: its clock starts at the end of the first request and runs to the final answer's last
    // byte, so a chain of slow hops cannot stretch it.
    int TempoLimiteRespostaMs = 30000;
    // The same two limits while sending the request body.
    int TempoLimiteEnvioMs = 60000;
    // When above 0: the whole call, from the start of the first connection to the last byte of the final
    // answer, redirects included, ends within this limit or fails with EPrazoTotalHTTP (a hop that would
    // start past it sends nothing); it replaces the bound on the answer as a whole (the idle limits stay),
    // so a long download that keeps arriving is judged by this limit only.
    int PrazoTotalMs = 0;
    // Redirects are followed within one origin (scheme, host and port). One to another origin is followed
    // only by a request that carries no body, no "Authorization" header and no cookie jar; one from https to
    // http never. A redirect that is not followed is the answer of the call, as it came.
    bool SeguirRedirecionamentos = true;
    int MaximoRedirecionamentos = 5;
    bool ManterCookies = true;
    bool SomenteTLS12Ou13 = false; // else the system's defaults
    // Largest body kept in memory, and largest body after decompression: more stops the transfer at once
    // and the response says so (CorpoExcedeuLimite). A body written to the caller's device is not bounded.
    qint64 LimiteCorpoBytes = LimitePadraoBytesJSON;
    TSubstituicaoTransporteHTTP Transporte;
};

// A response as it came: status, headers of the final response in order, body bytes as received.
class THTTPResposta final
{
public:
    int CodigoStatus() const { return FCodigoStatus; }
    const TCabecalhosRequisicaoHTTP &Cabecalhos() const { return FCabecalhos; }
    // The first header of that name (case-insensitive), without the blanks around its value.
    QByteArray Cabecalho(const QByteArray &ANome) const;
    const QByteArray &CorpoBruto() const { return FCorpo; }
    // The body passed the client's limit: the transfer was stopped there and the bytes were dropped.
    bool CorpoExcedeuLimite() const { return FCorpoExcedeuLimite; }
    // The body with its "gzip" or "deflate" Content-Encoding removed; a corrupt compressed body raises
    // ETransporteHTTP, one that decompresses beyond the limit or exceeded it on arrival
    // ECorpoExcedeLimiteHTTP.
    QByteArray ConteudoDescomprimido() const;
    // ConteudoDescomprimido decoded as UTF-8.
    QString ConteudoComoTexto() const;

    void DefinirCodigoStatus(int AValor) { FCodigoStatus = AValor; }
    void ReiniciarCabecalhos() { FCabecalhos.clear(); }
    void AdicionarCabecalho(const QByteArray &ANome, const QByteArray &AValor)
    {
        FCabecalhos.append({ANome, AValor});
    }
    void AdicionarAoCorpo(const char *ADados, qsizetype ATamanho) { FCorpo.append(ADados, ATamanho); }
    void DefinirLimiteCorpo(qint64 ALimite) { FLimiteCorpo = ALimite; }
    qint64 LimiteCorpo() const { return FLimiteCorpo; }
    void MarcarCorpoExcedido()
    {
        FCorpoExcedeuLimite = true;
        FCorpo = QByteArray();
    }

private:
    int FCodigoStatus = 0;
    TCabecalhosRequisicaoHTTP FCabecalhos;
    QByteArray FCorpo;
    qint64 FLimiteCorpo = LimitePadraoBytesJSON;
    bool FCorpoExcedeuLimite = false;
};

// Multipart form data of an upload; the transport writes its own boundary and Content-Type.
class TDadosFormularioMultipart final
{
public:
    struct TParte
    {
        QByteArray Nome;
        QByteArray NomeArquivo;  // empty for a plain field
        QByteArray TipoConteudo; // empty: none sent
        QByteArray Conteudo;
        // When set, the part's bytes are read from here while they are sent, from its start, instead of
        // Conteudo; the device stays open as long as any copy of the form.
        std::shared_ptr<QIODevice> Fluxo;
    };

    void AdicionarCampo(const QString &ANome, const QString &AValor);
    void AdicionarArquivo(const QString &ANome, const QString &ANomeArquivo, const QByteArray &ATipoConteudo,
                          const QByteArray &AConteudo);
    // The file at ACaminho, under its own name, read from the disk while it is sent rather than held in
    // memory. It is opened here: a file that cannot be opened raises EInOutError naming the path.
    void AdicionarArquivoDoDisco(const QString &ANome, const QString &ACaminho,
                                 const QByteArray &ATipoConteudo);
    const QList<TParte> &Partes() const { return FPartes; }

private:
    QList<TParte> FPartes;
};

struct TRequisicaoHTTP
{
    QByteArray Metodo; // "GET", "POST", "PUT", "DELETE"
    QString URL;
    TCabecalhosRequisicaoHTTP Cabecalhos; // sent in this order
    QByteArray Corpo;
    bool PossuiCorpo = false; // POST and PUT send a body (possibly empty); GET and DELETE none
    const TDadosFormularioMultipart *Multipart = nullptr; // instead of Corpo
    QIODevice *DestinoCorpo = nullptr; // when set, the body is written there instead of into the response
    // Called once the head of each final response (status 200 and above) has arrived, before its body; it may
    // raise to refuse the answer (the transfer stops and the exception reaches the caller of Executar).
    std::function<void(const THTTPResposta &)> AoReceberCabecalhos;
};

class TClienteHTTPPlataforma final
{
public:
    explicit TClienteHTTPPlataforma(const TConfiguracaoClienteHTTP &AConfiguracao);
    ~TClienteHTTPPlataforma();

    TClienteHTTPPlataforma(const TClienteHTTPPlataforma &) = delete;
    TClienteHTTPPlataforma &operator=(const TClienteHTTPPlataforma &) = delete;

    const TConfiguracaoClienteHTTP &Configuracao() const { return FConfiguracao; }

    // Performs one request, following redirects as configured; raises ETransporteHTTP when no complete
    // response was obtained. Nothing thrown inside a transfer crosses libcurl: an allocation failure there
    // ends that request with its own message and leaves the client usable; anything else thrown by the
    // caller's device or AoReceberCabecalhos stops the transfer and is raised again, unchanged, once libcurl
    // has returned.
    THTTPResposta Executar(const TRequisicaoHTTP &ARequisicao);

private:
    struct TImpl;
    void PrepararManipulador();
    THTTPResposta ExecutarUmaVez(const TRequisicaoHTTP &ARequisicao);
    bool PodeSeguir(const TRequisicaoHTTP &ARequisicao, const QString &ADestino) const;
    TConfiguracaoClienteHTTP FConfiguracao;
    std::unique_ptr<TImpl> FImpl;
};
