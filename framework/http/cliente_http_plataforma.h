#pragma once

#include "framework/base/excecoes.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

// The transport under THTTP: one libcurl easy handle per client, reused for every request of that client
// (so connections and, where kept, cookies live as long as the client). It sends exactly the headers it is
// given: libcurl's own defaults (Accept, Expect, a form Content-Type) are suppressed.

using TCabecalhosRequisicaoHTTP = QList<QPair<QByteArray, QByteArray>>;

// A transport failure: no complete response was obtained. The message is a Portuguese clause, in lower case,
// meant to follow "Não foi possível acessar a API: ".
QUELVORA_DECLARAR_EXCECAO(ETransporteHTTP, Exception);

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
    // Idle limit while waiting for and receiving the response: no byte for that long ends the transfer.
    // A slow answer that keeps moving is never cut.
    int TempoLimiteRespostaMs = 30000;
    // Idle limit while sending the request body.
    int TempoLimiteEnvioMs = 60000;
    bool SeguirRedirecionamentos = true;
    int MaximoRedirecionamentos = 5;
    bool ManterCookies = true;
    bool SomenteTLS12Ou13 = false; // else the system's defaults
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
    // The body with its "gzip" or "deflate" Content-Encoding removed; a corrupt compressed body raises
    // ETransporteHTTP.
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

private:
    int FCodigoStatus = 0;
    TCabecalhosRequisicaoHTTP FCabecalhos;
    QByteArray FCorpo;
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
    };

    void AdicionarCampo(const QString &ANome, const QString &AValor);
    void AdicionarArquivo(const QString &ANome, const QString &ANomeArquivo, const QByteArray &ATipoConteudo,
                          const QByteArray &AConteudo);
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
};

class TClienteHTTPPlataforma final
{
public:
    explicit TClienteHTTPPlataforma(const TConfiguracaoClienteHTTP &AConfiguracao);
    ~TClienteHTTPPlataforma();

    TClienteHTTPPlataforma(const TClienteHTTPPlataforma &) = delete;
    TClienteHTTPPlataforma &operator=(const TClienteHTTPPlataforma &) = delete;

    const TConfiguracaoClienteHTTP &Configuracao() const { return FConfiguracao; }

    // Performs one request; raises ETransporteHTTP when no complete response was obtained.
    THTTPResposta Executar(const TRequisicaoHTTP &ARequisicao);

private:
    struct TImpl;
    TConfiguracaoClienteHTTP FConfiguracao;
    std::unique_ptr<TImpl> FImpl;
};
