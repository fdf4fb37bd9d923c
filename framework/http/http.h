#pragma once

#include "framework/base/excecoes.h"
#include "framework/domain/plataforma.h"
#include "framework/http/cliente_http_plataforma.h"

#include <QString>

#include <memory>
#include <optional>

class QIODevice;

// The one error of remote access: HTTP status (0 when no response came), the API's or the client's own
// error code, and the request id of the failed call.
class EHTTPErro : public Exception
{
public:
    EHTTPErro(const QString &AMensagem, int ACodigoStatusHTTP, const QString &ACodigoErro,
              const QString &AIdRequisicao);

    int CodigoStatusHTTP() const { return FCodigoStatusHTTP; }
    const QString &CodigoErro() const { return FCodigoErro; }
    const QString &IdRequisicao() const { return FIdRequisicao; }

private:
    int FCodigoStatusHTTP = 0;
    QString FCodigoErro;
    QString FIdRequisicao;
};

// The most of a server's error message and code an error carries: a message is shown to a person (the error
// box, the login status line), and a megabyte of it must cost no more than a few paragraphs.
constexpr qsizetype CMaximoMensagemServidor = 2000;
constexpr qsizetype CMaximoCodigoServidor = 200;

// The REST client of the system. It composes URLs under "/v1", sends the identity and a new request id with
// every request, adds the bearer token and the company and unit headers where asked, and turns transport
// failures into EHTTPErro. It never judges a status code: the caller compares it with the one it expects
// and hands anything else to GerarErroDaResposta. One thread at a time per instance.
class THTTP final
{
public:
    THTTP(const QString &AUrlBase, int ATempoLimiteConexaoMs, int ATempoLimiteRespostaMs);
    ~THTTP();

    THTTP(const THTTP &) = delete;
    THTTP &operator=(const THTTP &) = delete;

    const QString &EnderecoBaseAPI() const { return FEnderecoBaseAPI; }
    int TempoLimiteConexaoMs() const { return FTempoLimiteConexaoMs; }
    int TempoLimiteRespostaMs() const { return FTempoLimiteRespostaMs; }

    // Written once at start-up, before any THTTP exists; read without a lock afterwards.
    static void ConfigurarIdentidadeAplicacao(const TPlataformaIdentidadeAplicacao &AIdentidade);
    static TPlataformaIdentidadeAplicacao IdentidadeAplicacao();
    // Points every THTTP created afterwards at a test CA and loopback addresses. Code only (tests).
    static void
    DefinirSubstituicaoTransporte(const std::optional<TSubstituicaoTransporteHTTP> &ASubstituicao);
    // The override in force (none outside tests), for the other clients of the program's own transfers.
    static std::optional<TSubstituicaoTransporteHTTP> SubstituicaoTransporte();

    static QString NormalizarOrigem(const QString &AURL, bool APermitirHTTPLoopback);
    static QString ValidarDestinoHTTPS(const QString &AURL);
    [[noreturn]] static void GerarErroDaResposta(const THTTPResposta &AResposta);

    // Session client.
    THTTPResposta GetAutenticado(const QString &ACaminho, const QString &ATokenAcesso);
    THTTPResposta GetComEmpresaUnidadeOp(const QString &ACaminho, const QString &ATokenAcesso, int AIdEmpresa,
                                         int AIdUnidadeOp);
    THTTPResposta GetComEmpresaUnidadeOpFluxo(const QString &ACaminho, const QString &ATokenAcesso,
                                              int AIdEmpresa, int AIdUnidadeOp, QIODevice *AConteudoResposta);
    THTTPResposta DeleteComEmpresaUnidadeOp(const QString &ACaminho, const QString &ATokenAcesso,
                                            int AIdEmpresa, int AIdUnidadeOp);
    THTTPResposta PostMultipartComEmpresaUnidadeOp(const QString &ACaminho,
                                                   const TDadosFormularioMultipart &ADadosFormulario,
                                                   const QString &ATokenAcesso, int AIdEmpresa,
                                                   int AIdUnidadeOp);
    THTTPResposta PostJSON(const QString &ACaminho, const QString &AJSON);
    THTTPResposta PostAutenticado(const QString &ACaminho, const QString &AJSON, const QString &ATokenAcesso);
    THTTPResposta PostComEmpresaUnidadeOp(const QString &ACaminho, const QString &AJSON,
                                          const QString &ATokenAcesso, int AIdEmpresa, int AIdUnidadeOp);
    THTTPResposta PutAutenticado(const QString &ACaminho, const QString &AJSON, const QString &ATokenAcesso);
    THTTPResposta PutComEmpresaUnidadeOp(const QString &ACaminho, const QString &AJSON,
                                         const QString &ATokenAcesso, int AIdEmpresa, int AIdUnidadeOp);

    // Sessionless client: no redirects followed, no cookies, TLS 1.2 and 1.3 only.
    THTTPResposta GetSemSessao(const QString &ACaminho, const QString &ABearer);
    THTTPResposta PostJSONSemSessao(const QString &ACaminho, const QString &AJSON, const QString &ABearer);

private:
    enum class TCliente
    {
        Sessao,
        SemSessao
    };
    struct TCabecalhosPedidos;

    QString MontarURL(const QString &ACaminho) const;
    TClienteHTTPPlataforma &ClienteSemSessao();
    THTTPResposta Executar(TCliente ACliente, const QByteArray &AMetodo, const QString &ACaminho,
                           const TCabecalhosPedidos &APedidos, const QString *AJSON,
                           const TDadosFormularioMultipart *AMultipart = nullptr,
                           QIODevice *ADestinoCorpo = nullptr);

    std::unique_ptr<TClienteHTTPPlataforma> FClienteSemSessao;
    QString FEnderecoBaseAPI;
    std::unique_ptr<TClienteHTTPPlataforma> FClienteHTTP;
    int FTempoLimiteConexaoMs = 0;
    int FTempoLimiteRespostaMs = 0;
    std::optional<TSubstituicaoTransporteHTTP> FSubstituicaoTransporte;
};
