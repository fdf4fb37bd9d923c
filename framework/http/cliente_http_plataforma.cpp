#include "framework/http/cliente_http_plataforma.h"

#include <QElapsedTimer>
#include <QIODevice>

#include <curl/curl.h>
#include <zlib.h>

#include <mutex>

namespace {

// A decompressed body larger than this is treated as corrupt: nothing the API sends comes near it, and a
// tiny compressed body must not be able to exhaust memory.
constexpr qsizetype LimiteCorpoDescomprimido = qsizetype(512) * 1024 * 1024;

void IniciarCurlUmaVez()
{
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool Inflar(const QByteArray &AEntrada, int ABitsJanela, QByteArray &ASaida)
{
    z_stream fluxo{};
    if (inflateInit2(&fluxo, ABitsJanela) != Z_OK)
        return false;
    ASaida.clear();
    fluxo.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(AEntrada.constData()));
    fluxo.avail_in = uInt(AEntrada.size());
    char bloco[16384];
    int estado = Z_OK;
    do {
        fluxo.next_out = reinterpret_cast<Bytef *>(bloco);
        fluxo.avail_out = sizeof bloco;
        estado = inflate(&fluxo, Z_NO_FLUSH);
        if (estado != Z_OK && estado != Z_STREAM_END)
            break;
        ASaida.append(bloco, qsizetype(sizeof bloco - fluxo.avail_out));
        if (ASaida.size() > LimiteCorpoDescomprimido) {
            estado = Z_MEM_ERROR;
            break;
        }
        if (estado == Z_OK && fluxo.avail_in == 0 && fluxo.avail_out != 0) {
            estado = Z_BUF_ERROR; // input ended before the stream did
            break;
        }
    } while (estado != Z_STREAM_END);
    inflateEnd(&fluxo);
    return estado == Z_STREAM_END;
}

QString CausaDoErroCurl(CURLcode ACodigo, const char *ADetalhe)
{
    switch (ACodigo) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("o endereço da requisição é inválido.");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("o endereço do servidor não foi encontrado.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("não foi possível conectar ao servidor.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("o tempo limite de conexão foi excedido.");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("não foi possível estabelecer uma conexão segura com o servidor.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return QStringLiteral("o certificado do servidor não foi aceito.");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("a conexão foi encerrada antes de a resposta chegar completa.");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("o servidor redirecionou a requisição vezes demais.");
    case CURLE_WRITE_ERROR:
        return QStringLiteral("não foi possível gravar a resposta recebida.");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("não há memória suficiente para a resposta.");
    default:
        break;
    }
    const QString detalhe =
        ADetalhe && *ADetalhe ? QString::fromUtf8(ADetalhe) : QString::fromUtf8(curl_easy_strerror(ACodigo));
    return QStringLiteral("falha de comunicação (%1).").arg(detalhe);
}

} // namespace

QByteArray THTTPResposta::Cabecalho(const QByteArray &ANome) const
{
    for (const auto &[nome, valor] : FCabecalhos) {
        if (nome.compare(ANome, Qt::CaseInsensitive) == 0)
            return valor.trimmed();
    }
    return {};
}

QByteArray THTTPResposta::ConteudoDescomprimido() const
{
    const QByteArray codificacao = Cabecalho("Content-Encoding").toLower();
    if (codificacao.isEmpty() || codificacao == "identity" || FCorpo.isEmpty())
        return FCorpo;
    QByteArray saida;
    if (codificacao == "gzip" || codificacao == "x-gzip") {
        if (Inflar(FCorpo, 15 + 16, saida))
            return saida;
    } else if (codificacao == "deflate") {
        // "deflate" should be a zlib stream, but some servers send raw deflate data.
        if (Inflar(FCorpo, 15, saida) || Inflar(FCorpo, -15, saida))
            return saida;
    } else {
        return FCorpo; // nothing was asked for; an unknown coding is left to the reader
    }
    throw ETransporteHTTP(QStringLiteral("a resposta comprimida do servidor está corrompida."));
}

QString THTTPResposta::ConteudoComoTexto() const
{
    return QString::fromUtf8(ConteudoDescomprimido());
}

void TDadosFormularioMultipart::AdicionarCampo(const QString &ANome, const QString &AValor)
{
    FPartes.append(TParte{ANome.toUtf8(), {}, {}, AValor.toUtf8()});
}

void TDadosFormularioMultipart::AdicionarArquivo(const QString &ANome, const QString &ANomeArquivo,
                                                 const QByteArray &ATipoConteudo, const QByteArray &AConteudo)
{
    FPartes.append(TParte{ANome.toUtf8(), ANomeArquivo.toUtf8(), ATipoConteudo, AConteudo});
}

struct TClienteHTTPPlataforma::TImpl
{
    CURL *Curl = nullptr;
    curl_slist *ConectarA = nullptr;
    QByteArray ArquivoCA;
    char DetalheErro[CURL_ERROR_SIZE] = {};

    // State of the transfer under way, read by the callbacks.
    THTTPResposta *Resposta = nullptr;
    QIODevice *DestinoCorpo = nullptr;
    QElapsedTimer UltimaAtividade;
    curl_off_t UltimoRecebido = 0;
    curl_off_t UltimoEnviado = 0;
    bool Conectado = false;
    bool EsgotouTempoResposta = false;
    bool EsgotouTempoEnvio = false;
    int TempoLimiteRespostaMs = 0;
    int TempoLimiteEnvioMs = 0;

    static size_t AoReceberCabecalho(char *ADados, size_t ATamanho, size_t AQuantidade, void *AContexto)
    {
        auto *impl = static_cast<TImpl *>(AContexto);
        const size_t total = ATamanho * AQuantidade;
        QByteArray linha(ADados, qsizetype(total));
        while (linha.endsWith('\n') || linha.endsWith('\r'))
            linha.chop(1);
        if (linha.startsWith("HTTP/")) {
            // A new response begins: an interim 1xx, or the next hop of a redirect.
            impl->Resposta->ReiniciarCabecalhos();
            if (!impl->DestinoCorpo)
                *impl->Resposta = THTTPResposta();
            const QList<QByteArray> partes = linha.split(' ');
            impl->Resposta->DefinirCodigoStatus(partes.size() > 1 ? partes.at(1).toInt() : 0);
        } else if (const qsizetype dois = linha.indexOf(':'); dois > 0) {
            impl->Resposta->AdicionarCabecalho(linha.left(dois).trimmed(), linha.mid(dois + 1).trimmed());
        }
        return total;
    }

    static size_t AoReceberCorpo(char *ADados, size_t ATamanho, size_t AQuantidade, void *AContexto)
    {
        auto *impl = static_cast<TImpl *>(AContexto);
        const size_t total = ATamanho * AQuantidade;
        if (impl->DestinoCorpo)
            return impl->DestinoCorpo->write(ADados, qint64(total)) == qint64(total) ? total : 0;
        impl->Resposta->AdicionarAoCorpo(ADados, qsizetype(total));
        return total;
    }

    static int AntesDaRequisicao(void *AContexto, char *, char *, int, int)
    {
        // The connection (and its TLS handshake) is up: from here on, silence is judged by the idle limits.
        auto *impl = static_cast<TImpl *>(AContexto);
        impl->Conectado = true;
        impl->UltimaAtividade.restart();
        return CURL_PREREQFUNC_OK;
    }

    static int AoProgredir(void *AContexto, curl_off_t, curl_off_t ARecebido, curl_off_t AEnviarTotal,
                           curl_off_t AEnviado)
    {
        auto *impl = static_cast<TImpl *>(AContexto);
        if (!impl->Conectado || ARecebido != impl->UltimoRecebido || AEnviado != impl->UltimoEnviado) {
            impl->UltimoRecebido = ARecebido;
            impl->UltimoEnviado = AEnviado;
            impl->UltimaAtividade.restart();
            return 0;
        }
        const bool enviando = AEnviarTotal > 0 && AEnviado < AEnviarTotal;
        const int limite = enviando ? impl->TempoLimiteEnvioMs : impl->TempoLimiteRespostaMs;
        if (impl->UltimaAtividade.elapsed() >= limite) {
            (enviando ? impl->EsgotouTempoEnvio : impl->EsgotouTempoResposta) = true;
            return 1; // aborts the transfer
        }
        return 0;
    }
};

TClienteHTTPPlataforma::TClienteHTTPPlataforma(const TConfiguracaoClienteHTTP &AConfiguracao)
    : FConfiguracao(AConfiguracao)
    , FImpl(std::make_unique<TImpl>())
{
    IniciarCurlUmaVez();
    CURL *curl = curl_easy_init();
    if (!curl)
        throw ETransporteHTTP(QStringLiteral("não foi possível iniciar o cliente HTTP."));
    FImpl->Curl = curl;

    // What never changes between the requests of one client is set once: resetting the handle between
    // requests would also drop its cookie engine.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, FImpl->DetalheErro);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(FConfiguracao.TempoLimiteConexaoMs));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, FConfiguracao.SeguirRedirecionamentos ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(FConfiguracao.MaximoRedirecionamentos));
    if (FConfiguracao.ManterCookies)
        curl_easy_setopt(curl, CURLOPT_COOKIEFILE, ""); // in memory, for the life of the handle
    if (FConfiguracao.SomenteTLS12Ou13)
        curl_easy_setopt(curl, CURLOPT_SSLVERSION,
                         long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_3));

    FImpl->ArquivoCA = FConfiguracao.Transporte.ArquivoCA.toUtf8();
    if (!FImpl->ArquivoCA.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, FImpl->ArquivoCA.constData());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    for (const QString &mapa : FConfiguracao.Transporte.ConectarA)
        FImpl->ConectarA = curl_slist_append(FImpl->ConectarA, mapa.toUtf8().constData());
    if (FImpl->ConectarA)
        curl_easy_setopt(curl, CURLOPT_CONNECT_TO, FImpl->ConectarA);

    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &TImpl::AoReceberCabecalho);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, FImpl.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TImpl::AoReceberCorpo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, FImpl.get());
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &TImpl::AntesDaRequisicao);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, FImpl.get());
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &TImpl::AoProgredir);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, FImpl.get());
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

TClienteHTTPPlataforma::~TClienteHTTPPlataforma()
{
    curl_easy_cleanup(FImpl->Curl);
    curl_slist_free_all(FImpl->ConectarA);
}

THTTPResposta TClienteHTTPPlataforma::Executar(const TRequisicaoHTTP &ARequisicao)
{
    CURL *curl = FImpl->Curl;
    THTTPResposta resposta;
    FImpl->Resposta = &resposta;
    FImpl->DestinoCorpo = ARequisicao.DestinoCorpo;
    FImpl->Conectado = false;
    FImpl->EsgotouTempoResposta = false;
    FImpl->EsgotouTempoEnvio = false;
    FImpl->UltimoRecebido = 0;
    FImpl->UltimoEnviado = 0;
    FImpl->TempoLimiteRespostaMs = FConfiguracao.TempoLimiteRespostaMs;
    FImpl->TempoLimiteEnvioMs = FConfiguracao.TempoLimiteEnvioMs;
    FImpl->DetalheErro[0] = '\0';
    FImpl->UltimaAtividade.start();

    // Whatever this request points the handle at is detached again before it goes away, whichever way the
    // request ends, so the next one starts from a plain GET.
    struct TPedidoAtual
    {
        CURL *Curl;
        curl_slist *Cabecalhos = nullptr;
        curl_mime *Mime = nullptr;
        ~TPedidoAtual()
        {
            curl_easy_setopt(Curl, CURLOPT_HTTPHEADER, nullptr);
            curl_easy_setopt(Curl, CURLOPT_POSTFIELDS, nullptr);
            if (Mime)
                curl_easy_setopt(Curl, CURLOPT_MIMEPOST, nullptr);
            curl_easy_setopt(Curl, CURLOPT_CUSTOMREQUEST, nullptr);
            curl_easy_setopt(Curl, CURLOPT_HTTPGET, 1L);
            curl_slist_free_all(Cabecalhos);
            curl_mime_free(Mime);
        }
    } pedido{curl};

    const QByteArray url = ARequisicao.URL.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());

    bool possuiTipoConteudo = false;
    for (const auto &[nome, valor] : ARequisicao.Cabecalhos) {
        if (nome.compare("Content-Type", Qt::CaseInsensitive) == 0)
            possuiTipoConteudo = true;
        pedido.Cabecalhos = curl_slist_append(pedido.Cabecalhos, (nome + ": " + valor).constData());
    }
    // A name followed by a bare colon removes a header libcurl would add on its own.
    pedido.Cabecalhos = curl_slist_append(pedido.Cabecalhos, "Accept:");
    pedido.Cabecalhos = curl_slist_append(pedido.Cabecalhos, "Expect:");
    if (!possuiTipoConteudo && !ARequisicao.Multipart)
        pedido.Cabecalhos = curl_slist_append(pedido.Cabecalhos, "Content-Type:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, pedido.Cabecalhos);

    if (ARequisicao.Multipart) {
        pedido.Mime = curl_mime_init(curl);
        for (const TDadosFormularioMultipart::TParte &parte : ARequisicao.Multipart->Partes()) {
            curl_mimepart *p = curl_mime_addpart(pedido.Mime);
            curl_mime_name(p, parte.Nome.constData());
            curl_mime_data(p, parte.Conteudo.constData(), size_t(parte.Conteudo.size()));
            if (!parte.NomeArquivo.isEmpty())
                curl_mime_filename(p, parte.NomeArquivo.constData());
            if (!parte.TipoConteudo.isEmpty())
                curl_mime_type(p, parte.TipoConteudo.constData());
        }
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, pedido.Mime);
    } else if (ARequisicao.PossuiCorpo) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(ARequisicao.Corpo.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, ARequisicao.Corpo.constData());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    if (ARequisicao.Metodo != (ARequisicao.Multipart || ARequisicao.PossuiCorpo ? "POST" : "GET"))
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, ARequisicao.Metodo.constData());

    const CURLcode resultado = curl_easy_perform(curl);
    FImpl->Resposta = nullptr;
    FImpl->DestinoCorpo = nullptr;
    if (resultado == CURLE_ABORTED_BY_CALLBACK && FImpl->EsgotouTempoResposta)
        throw ETransporteHTTP(QStringLiteral("o servidor não respondeu dentro do tempo limite."));
    if (resultado == CURLE_ABORTED_BY_CALLBACK && FImpl->EsgotouTempoEnvio)
        throw ETransporteHTTP(QStringLiteral("o envio da requisição excedeu o tempo limite."));
    if (resultado != CURLE_OK)
        throw ETransporteHTTP(CausaDoErroCurl(resultado, FImpl->DetalheErro));
    return resposta;
}
