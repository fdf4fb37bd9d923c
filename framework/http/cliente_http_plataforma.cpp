#include "framework/http/cliente_http_plataforma.h"

#include "framework/base/formatar.h"
#include "framework/http/biblioteca_curl.h"
#include "framework/http/linha_cabecalho_http.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QScopeGuard>

#include <zlib.h>

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

namespace {

// A tiny compressed body must not be able to exhaust memory: the output stops at ALimite.
bool Inflar(const QByteArray &AEntrada, int ABitsJanela, qint64 ALimite, QByteArray &ASaida)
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
        if (ASaida.size() > ALimite) {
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
    const QString detalhe = ADetalhe && *ADetalhe ? QString::fromUtf8(ADetalhe)
                                                  : QString::fromUtf8(BibliotecaCurl().EasyStrerror(ACodigo));
    return QStringLiteral("falha de comunicação (%1).").arg(detalhe);
}

QString MensagemPrazoTotal()
{
    return QStringLiteral("a requisição não terminou dentro do prazo total permitido.");
}

QString MensagemPrazoResposta()
{
    return QStringLiteral("o servidor não concluiu a resposta dentro do tempo limite.");
}

bool EhRedirecionamento(int AStatus)
{
    return AStatus == 301 || AStatus == 302 || AStatus == 303 || AStatus == 307 || AStatus == 308;
}

struct TOrigemURL
{
    QByteArray Esquema;
    QByteArray Host;
    QByteArray Porta;

    bool operator==(const TOrigemURL &) const = default;
};

bool TentarLerOrigem(const QString &AURL, TOrigemURL &AOrigem)
{
    const TBibliotecaCurl &biblioteca = BibliotecaCurl();
    CURLU *url = biblioteca.Url();
    if (!url)
        return false;
    const auto liberar = qScopeGuard([&biblioteca, url] { biblioteca.UrlCleanup(url); });
    if (biblioteca.UrlSet(url, CURLUPART_URL, AURL.toUtf8().constData(), 0) != CURLUE_OK)
        return false;
    const auto Parte = [&biblioteca, url](CURLUPart AParte, unsigned int AOpcoes, QByteArray &AValor) {
        char *texto = nullptr;
        if (biblioteca.UrlGet(url, AParte, &texto, AOpcoes) != CURLUE_OK)
            return false;
        AValor = QByteArray(texto).toLower();
        biblioteca.Free(texto);
        return true;
    };
    return Parte(CURLUPART_SCHEME, 0, AOrigem.Esquema) && Parte(CURLUPART_HOST, 0, AOrigem.Host) &&
           Parte(CURLUPART_PORT, CURLU_DEFAULT_PORT, AOrigem.Porta);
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
    if (FCorpoExcedeuLimite)
        throw ECorpoExcedeLimiteHTTP(
            QStringLiteral("a resposta do servidor excede o tamanho máximo aceito."));
    const QByteArray codificacao = Cabecalho("Content-Encoding").toLower();
    if (codificacao.isEmpty() || codificacao == "identity" || FCorpo.isEmpty())
        return FCorpo;
    QList<int> bitsJanela;
    if (codificacao == "gzip" || codificacao == "x-gzip")
        bitsJanela = {15 + 16};
    else if (codificacao == "deflate")
        bitsJanela = {15, -15}; // should be a zlib stream, but some servers send raw deflate data
    else
        return FCorpo; // nothing was asked for; an unknown coding is left to the reader
    QByteArray saida;
    for (const int bits : std::as_const(bitsJanela)) {
        if (Inflar(FCorpo, bits, FLimiteCorpo, saida))
            return saida;
        if (saida.size() > FLimiteCorpo)
            throw ECorpoExcedeLimiteHTTP(
                QStringLiteral("a resposta do servidor excede o tamanho máximo aceito."));
    }
    throw ETransporteHTTP(QStringLiteral("a resposta comprimida do servidor está corrompida."));
}

QString THTTPResposta::ConteudoComoTexto() const
{
    return QString::fromUtf8(ConteudoDescomprimido());
}

void TDadosFormularioMultipart::AdicionarCampo(const QString &ANome, const QString &AValor)
{
    FPartes.append(TParte{ANome.toUtf8(), {}, {}, AValor.toUtf8(), {}});
}

void TDadosFormularioMultipart::AdicionarArquivo(const QString &ANome, const QString &ANomeArquivo,
                                                 const QByteArray &ATipoConteudo, const QByteArray &AConteudo)
{
    FPartes.append(TParte{ANome.toUtf8(), ANomeArquivo.toUtf8(), ATipoConteudo, AConteudo, {}});
}

void TDadosFormularioMultipart::AdicionarArquivoDoDisco(const QString &ANome, const QString &ACaminho,
                                                        const QByteArray &ATipoConteudo)
{
    auto arquivo = std::make_shared<QFile>(ACaminho);
    if (!arquivo->open(QIODevice::ReadOnly))
        throw EInOutError(Formatar(QStringLiteral("Não foi possível abrir o arquivo \"%s\"."), ACaminho));
    FPartes.append(TParte{
        ANome.toUtf8(), QFileInfo(ACaminho).fileName().toUtf8(), ATipoConteudo, {}, std::move(arquivo)});
}

namespace {

// A part read from a device while it is sent: libcurl asks for the next bytes, and rewinds to the start
// when it sends the form again (a redirect that repeats the request).
size_t LerParteMultipart(char *ADestino, size_t ATamanho, size_t AQuantidade, void *AFluxo)
{
    const qint64 lidos = static_cast<QIODevice *>(AFluxo)->read(ADestino, qint64(ATamanho * AQuantidade));
    return lidos < 0 ? size_t(CURL_READFUNC_ABORT) : size_t(lidos);
}

int BuscarParteMultipart(void *AFluxo, curl_off_t ADeslocamento, int AOrigem)
{
    if (AOrigem != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    return static_cast<QIODevice *>(AFluxo)->seek(qint64(ADeslocamento)) ? CURL_SEEKFUNC_OK
                                                                         : CURL_SEEKFUNC_FAIL;
}

} // namespace

struct TClienteHTTPPlataforma::TImpl
{
    const TBibliotecaCurl *Biblioteca = nullptr;
    CURL *Curl = nullptr;
    curl_slist *ConectarA = nullptr;
    QByteArray ArquivoCA;
    char DetalheErro[CURL_ERROR_SIZE] = {};

    // State of the transfer under way, read by the callbacks.
    THTTPResposta *Resposta = nullptr;
    QIODevice *DestinoCorpo = nullptr;
    bool SeguirRedirecionamentos = false;
    qint64 LimiteCorpo = 0;
    QElapsedTimer UltimaAtividade;
    QElapsedTimer InicioEnvio;
    // The clocks of one call, kept across its redirects: a call has one deadline, not one per hop. The
    // answer's starts at the end of the first request; the total one before the first hop.
    QElapsedTimer InicioResposta;
    QElapsedTimer InicioChamada;
    curl_off_t UltimoRecebido = 0;
    curl_off_t UltimoEnviado = 0;
    bool Conectado = false;
    bool EsgotouTempoResposta = false;
    bool EsgotouPrazoResposta = false;
    bool EsgotouTempoEnvio = false;
    bool FaltouMemoria = false;
    std::exception_ptr FalhaDoChamador;
    std::function<void(const THTTPResposta &)> AoReceberCabecalhos;
    int TempoLimiteRespostaMs = 0;
    int TempoLimiteEnvioMs = 0;
    int PrazoTotalMs = 0;

    // libcurl is C: nothing may unwind through it. A failure inside a callback is noted and the callback
    // answers with the value that makes libcurl stop the transfer cleanly; the caller's own exception is
    // raised again after curl_easy_perform returns.
    template<typename F>
    static size_t Protegido(TImpl *AImpl, F &&AAcao)
    {
        try {
            return AAcao();
        } catch (const std::bad_alloc &) {
            AImpl->FaltouMemoria = true;
        } catch (...) {
            AImpl->FalhaDoChamador = std::current_exception();
        }
        return 0;
    }

    static size_t AoReceberCabecalho(char *ADados, size_t ATamanho, size_t AQuantidade, void *AContexto)
    {
        auto *impl = static_cast<TImpl *>(AContexto);
        const size_t total = ATamanho * AQuantidade;
        return Protegido(impl, [&] {
            const TLinhaCabecalhoHTTP linha = LerLinhaCabecalhoHTTP(QByteArray(ADados, qsizetype(total)));
            switch (linha.Tipo) {
            case TLinhaCabecalhoHTTP::TTipo::Status:
                // A new response begins: an interim 1xx, or the next hop of a redirect.
                impl->Resposta->ReiniciarCabecalhos();
                if (!impl->DestinoCorpo) {
                    *impl->Resposta = THTTPResposta();
                    impl->Resposta->DefinirLimiteCorpo(impl->LimiteCorpo);
                }
                impl->Resposta->DefinirCodigoStatus(linha.CodigoStatus);
                break;
            case TLinhaCabecalhoHTTP::TTipo::Cabecalho:
                impl->Resposta->AdicionarCabecalho(linha.Nome, linha.Valor);
                break;
            case TLinhaCabecalhoHTTP::TTipo::Fim:
                if (impl->AoReceberCabecalhos && impl->Resposta->CodigoStatus() >= 200)
                    impl->AoReceberCabecalhos(*impl->Resposta);
                break;
            case TLinhaCabecalhoHTTP::TTipo::Outra:
                break;
            }
            return total;
        });
    }

    static size_t AoReceberCorpo(char *ADados, size_t ATamanho, size_t AQuantidade, void *AContexto)
    {
        auto *impl = static_cast<TImpl *>(AContexto);
        const size_t total = ATamanho * AQuantidade;
        return Protegido(impl, [&]() -> size_t {
            // The body of a redirect that may be followed is not the answer the caller's device waits for.
            const bool redirecionamento =
                impl->SeguirRedirecionamentos && EhRedirecionamento(impl->Resposta->CodigoStatus());
            if (impl->DestinoCorpo && !redirecionamento)
                return impl->DestinoCorpo->write(ADados, qint64(total)) == qint64(total) ? total : 0;
            if (impl->Resposta->CorpoBruto().size() + qint64(total) > impl->LimiteCorpo) {
                impl->Resposta->MarcarCorpoExcedido();
                return 0; // stops the transfer here
            }
            impl->Resposta->AdicionarAoCorpo(ADados, qsizetype(total));
            return total;
        });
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
        if (!impl->Conectado) {
            impl->UltimaAtividade.restart(); // the connection time-out is libcurl's
            return 0;
        }
        const bool enviando = AEnviarTotal > 0 && AEnviado < AEnviarTotal;
        const int limite = enviando ? impl->TempoLimiteEnvioMs : impl->TempoLimiteRespostaMs;
        QElapsedTimer &inicioFase = enviando ? impl->InicioEnvio : impl->InicioResposta;
        if (!inicioFase.isValid())
            inicioFase.start();
        // A redirect that repeats the request sends it again while the answer's clock, started by the first
        // hop, runs on: the later send is held to the same deadline.
        if (enviando && impl->PrazoRespostaEsgotado()) {
            impl->EsgotouPrazoResposta = true;
            return 1;
        }
        if (ARecebido != impl->UltimoRecebido || AEnviado != impl->UltimoEnviado) {
            impl->UltimoRecebido = ARecebido;
            impl->UltimoEnviado = AEnviado;
            impl->UltimaAtividade.restart();
        } else if (impl->UltimaAtividade.elapsed() >= limite) {
            (enviando ? impl->EsgotouTempoEnvio : impl->EsgotouTempoResposta) = true;
            return 1; // aborts the transfer
        }
        // However busy the line, the phase as a whole has the same bound, unless the request has a total
        // limit of its own (libcurl's, see ExecutarUmaVez).
        if ((impl->PrazoTotalMs <= 0 || enviando) && inicioFase.elapsed() >= limite) {
            (enviando ? impl->EsgotouTempoEnvio : impl->EsgotouPrazoResposta) = true;
            return 1;
        }
        return 0;
    }

    bool PrazoRespostaEsgotado() const
    {
        return PrazoTotalMs <= 0 && InicioResposta.isValid() &&
               InicioResposta.elapsed() >= TempoLimiteRespostaMs;
    }
};

TClienteHTTPPlataforma::TClienteHTTPPlataforma(const TConfiguracaoClienteHTTP &AConfiguracao)
    : FConfiguracao(AConfiguracao)
    , FImpl(std::make_unique<TImpl>())
{}

void TClienteHTTPPlataforma::PrepararManipulador()
{
    if (FImpl->Curl)
        return;
    const TBibliotecaCurl &biblioteca = BibliotecaCurl();
    CURL *curl = biblioteca.EasyInit();
    if (!curl)
        throw ETransporteHTTP(QStringLiteral("não foi possível iniciar o cliente HTTP."));
    FImpl->Biblioteca = &biblioteca;
    FImpl->Curl = curl;

    // What never changes between the requests of one client is set once: resetting the handle between
    // requests would also drop its cookie engine.
    biblioteca.EasySetopt(curl, CURLOPT_ERRORBUFFER, FImpl->DetalheErro);
    biblioteca.EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    biblioteca.EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    biblioteca.EasySetopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    biblioteca.EasySetopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    biblioteca.EasySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(FConfiguracao.TempoLimiteConexaoMs));
    // Redirects are followed here, hop by hop, so each target is judged before anything is sent to it.
    biblioteca.EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    if (FConfiguracao.ManterCookies)
        biblioteca.EasySetopt(curl, CURLOPT_COOKIEFILE, ""); // in memory, for the life of the handle
    if (FConfiguracao.SomenteTLS12Ou13)
        biblioteca.EasySetopt(curl, CURLOPT_SSLVERSION,
                              long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_3));

    FImpl->ArquivoCA = FConfiguracao.Transporte.ArquivoCA.toUtf8();
    if (!FImpl->ArquivoCA.isEmpty()) {
        biblioteca.EasySetopt(curl, CURLOPT_CAINFO, FImpl->ArquivoCA.constData());
        biblioteca.EasySetopt(curl, CURLOPT_CAPATH, nullptr);
    }
    for (const QString &mapa : FConfiguracao.Transporte.ConectarA)
        FImpl->ConectarA = biblioteca.SlistAppend(FImpl->ConectarA, mapa.toUtf8().constData());
    if (FImpl->ConectarA)
        biblioteca.EasySetopt(curl, CURLOPT_CONNECT_TO, FImpl->ConectarA);

    biblioteca.EasySetopt(curl, CURLOPT_HEADERFUNCTION, &TImpl::AoReceberCabecalho);
    biblioteca.EasySetopt(curl, CURLOPT_HEADERDATA, FImpl.get());
    biblioteca.EasySetopt(curl, CURLOPT_WRITEFUNCTION, &TImpl::AoReceberCorpo);
    biblioteca.EasySetopt(curl, CURLOPT_WRITEDATA, FImpl.get());
    biblioteca.EasySetopt(curl, CURLOPT_PREREQFUNCTION, &TImpl::AntesDaRequisicao);
    biblioteca.EasySetopt(curl, CURLOPT_PREREQDATA, FImpl.get());
    biblioteca.EasySetopt(curl, CURLOPT_XFERINFOFUNCTION, &TImpl::AoProgredir);
    biblioteca.EasySetopt(curl, CURLOPT_XFERINFODATA, FImpl.get());
    biblioteca.EasySetopt(curl, CURLOPT_NOPROGRESS, 0L);
}

TClienteHTTPPlataforma::~TClienteHTTPPlataforma()
{
    if (!FImpl->Curl)
        return;
    FImpl->Biblioteca->EasyCleanup(FImpl->Curl);
    FImpl->Biblioteca->SlistFreeAll(FImpl->ConectarA);
}

THTTPResposta TClienteHTTPPlataforma::Executar(const TRequisicaoHTTP &ARequisicao)
{
    FImpl->InicioChamada.start();
    FImpl->InicioResposta.invalidate();
    TRequisicaoHTTP atual = ARequisicao;
    for (int saltos = 0;; ++saltos) {
        THTTPResposta resposta = ExecutarUmaVez(atual);
        if (!FConfiguracao.SeguirRedirecionamentos || !EhRedirecionamento(resposta.CodigoStatus()))
            return resposta;
        char *destino = nullptr;
        if (FImpl->Biblioteca->EasyGetinfo(FImpl->Curl, CURLINFO_REDIRECT_URL, &destino) != CURLE_OK ||
            !destino)
            return resposta;
        const QString proximo = QString::fromUtf8(destino);
        if (!PodeSeguir(atual, proximo))
            return resposta;
        if (saltos >= FConfiguracao.MaximoRedirecionamentos)
            throw ETransporteHTTP(CausaDoErroCurl(CURLE_TOO_MANY_REDIRECTS, nullptr));
        atual.URL = proximo;
        // 303 always, and 301 and 302 after a POST, continue as a GET without the body (as browsers do);
        // 307 and 308 repeat the request as it was.
        const int status = resposta.CodigoStatus();
        if (status == 303 || (status != 307 && status != 308 && atual.Metodo == "POST")) {
            atual.Metodo = "GET";
            atual.PossuiCorpo = false;
            atual.Corpo.clear();
            atual.Multipart = nullptr;
            atual.Cabecalhos.removeIf([](const QPair<QByteArray, QByteArray> &ACabecalho) {
                return ACabecalho.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
            });
        }
    }
}

bool TClienteHTTPPlataforma::PodeSeguir(const TRequisicaoHTTP &ARequisicao, const QString &ADestino) const
{
    TOrigemURL origem;
    TOrigemURL destino;
    if (!TentarLerOrigem(ARequisicao.URL, origem) || !TentarLerOrigem(ADestino, destino))
        return false;
    if (destino.Esquema != "https" && destino.Esquema != "http")
        return false;
    if (origem.Esquema == "https" && destino.Esquema != "https")
        return false;
    if (origem == destino)
        return true;
    const bool possuiCredenciais =
        FConfiguracao.ManterCookies ||
        std::any_of(ARequisicao.Cabecalhos.cbegin(), ARequisicao.Cabecalhos.cend(),
                    [](const auto &ACabecalho) {
                        return ACabecalho.first.compare("Authorization", Qt::CaseInsensitive) == 0;
                    });
    return !possuiCredenciais && !ARequisicao.PossuiCorpo && !ARequisicao.Multipart;
}

THTTPResposta TClienteHTTPPlataforma::ExecutarUmaVez(const TRequisicaoHTTP &ARequisicao)
{
    PrepararManipulador();
    const TBibliotecaCurl &biblioteca = *FImpl->Biblioteca;
    CURL *curl = FImpl->Curl;
    THTTPResposta resposta;
    resposta.DefinirLimiteCorpo(FConfiguracao.LimiteCorpoBytes);
    FImpl->Resposta = &resposta;
    FImpl->DestinoCorpo = ARequisicao.DestinoCorpo;
    FImpl->SeguirRedirecionamentos = FConfiguracao.SeguirRedirecionamentos;
    FImpl->LimiteCorpo = FConfiguracao.LimiteCorpoBytes;
    FImpl->Conectado = false;
    FImpl->EsgotouTempoResposta = false;
    FImpl->EsgotouPrazoResposta = false;
    FImpl->EsgotouTempoEnvio = false;
    FImpl->FaltouMemoria = false;
    FImpl->FalhaDoChamador = nullptr;
    FImpl->AoReceberCabecalhos = ARequisicao.AoReceberCabecalhos;
    FImpl->PrazoTotalMs = FConfiguracao.PrazoTotalMs;
    FImpl->InicioEnvio.invalidate();
    FImpl->UltimoRecebido = 0;
    FImpl->UltimoEnviado = 0;
    FImpl->TempoLimiteRespostaMs = FConfiguracao.TempoLimiteRespostaMs;
    FImpl->TempoLimiteEnvioMs = FConfiguracao.TempoLimiteEnvioMs;
    FImpl->DetalheErro[0] = '\0';
    FImpl->UltimaAtividade.start();

    // A hop that starts past the call's deadline sends nothing: a redirect must not repeat a request (a
    // password, say) once the time the call was given is spent.
    qint64 prazoRestante = 0;
    if (FConfiguracao.PrazoTotalMs > 0) {
        prazoRestante = FConfiguracao.PrazoTotalMs - FImpl->InicioChamada.elapsed();
        if (prazoRestante <= 0)
            throw EPrazoTotalHTTP(MensagemPrazoTotal());
    } else if (FImpl->PrazoRespostaEsgotado()) {
        throw ETransporteHTTP(MensagemPrazoResposta());
    }

    // Whatever this request points the handle at is detached again before it goes away, whichever way the
    // request ends, so the next one starts from a plain GET.
    struct TPedidoAtual
    {
        const TBibliotecaCurl &Biblioteca;
        CURL *Curl;
        curl_slist *Cabecalhos = nullptr;
        curl_mime *Mime = nullptr;
        ~TPedidoAtual()
        {
            Biblioteca.EasySetopt(Curl, CURLOPT_HTTPHEADER, nullptr);
            Biblioteca.EasySetopt(Curl, CURLOPT_POSTFIELDS, nullptr);
            if (Mime)
                Biblioteca.EasySetopt(Curl, CURLOPT_MIMEPOST, nullptr);
            Biblioteca.EasySetopt(Curl, CURLOPT_CUSTOMREQUEST, nullptr);
            Biblioteca.EasySetopt(Curl, CURLOPT_HTTPGET, 1L);
            Biblioteca.SlistFreeAll(Cabecalhos);
            Biblioteca.MimeFree(Mime);
        }
    } pedido{biblioteca, curl};

    const QByteArray url = ARequisicao.URL.toUtf8();
    biblioteca.EasySetopt(curl, CURLOPT_URL, url.constData());

    bool possuiTipoConteudo = false;
    for (const auto &[nome, valor] : ARequisicao.Cabecalhos) {
        if (nome.compare("Content-Type", Qt::CaseInsensitive) == 0)
            possuiTipoConteudo = true;
        pedido.Cabecalhos = biblioteca.SlistAppend(pedido.Cabecalhos, (nome + ": " + valor).constData());
    }
    // A name followed by a bare colon removes a header libcurl would add on its own.
    pedido.Cabecalhos = biblioteca.SlistAppend(pedido.Cabecalhos, "Accept:");
    pedido.Cabecalhos = biblioteca.SlistAppend(pedido.Cabecalhos, "Expect:");
    if (!possuiTipoConteudo && !ARequisicao.Multipart)
        pedido.Cabecalhos = biblioteca.SlistAppend(pedido.Cabecalhos, "Content-Type:");
    biblioteca.EasySetopt(curl, CURLOPT_HTTPHEADER, pedido.Cabecalhos);

    if (ARequisicao.Multipart) {
        pedido.Mime = biblioteca.MimeInit(curl);
        for (const TDadosFormularioMultipart::TParte &parte : ARequisicao.Multipart->Partes()) {
            curl_mimepart *p = biblioteca.MimeAddpart(pedido.Mime);
            biblioteca.MimeName(p, parte.Nome.constData());
            if (parte.Fluxo) {
                if (!parte.Fluxo->seek(0))
                    throw ETransporteHTTP(QStringLiteral("não foi possível ler o arquivo enviado."));
                biblioteca.MimeDataCb(p, curl_off_t(parte.Fluxo->size()), &LerParteMultipart,
                                      &BuscarParteMultipart, nullptr, parte.Fluxo.get());
            } else {
                biblioteca.MimeData(p, parte.Conteudo.constData(), size_t(parte.Conteudo.size()));
            }
            if (!parte.NomeArquivo.isEmpty())
                biblioteca.MimeFilename(p, parte.NomeArquivo.constData());
            if (!parte.TipoConteudo.isEmpty())
                biblioteca.MimeType(p, parte.TipoConteudo.constData());
        }
        biblioteca.EasySetopt(curl, CURLOPT_MIMEPOST, pedido.Mime);
    } else if (ARequisicao.PossuiCorpo) {
        biblioteca.EasySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(ARequisicao.Corpo.size()));
        biblioteca.EasySetopt(curl, CURLOPT_POSTFIELDS, ARequisicao.Corpo.constData());
    } else {
        biblioteca.EasySetopt(curl, CURLOPT_HTTPGET, 1L);
    }
    if (ARequisicao.Metodo != (ARequisicao.Multipart || ARequisicao.PossuiCorpo ? "POST" : "GET"))
        biblioteca.EasySetopt(curl, CURLOPT_CUSTOMREQUEST, ARequisicao.Metodo.constData());

    // libcurl keeps the clock of this hop, the connection included, given what is left of the call's; it
    // answers with the same code as for a connection time-out, so the elapsed time tells them apart: once
    // the hop's share has passed, or before the connection's own limit could have, it was the total limit.
    // (The two clocks start a moment apart, so the first test alone can miss by a millisecond.)
    biblioteca.EasySetopt(curl, CURLOPT_TIMEOUT_MS, long(prazoRestante));
    QElapsedTimer inicio;
    inicio.start();
    const CURLcode resultado = biblioteca.EasyPerform(curl);
    FImpl->Resposta = nullptr;
    FImpl->DestinoCorpo = nullptr;
    FImpl->AoReceberCabecalhos = nullptr;
    if (FImpl->FalhaDoChamador)
        std::rethrow_exception(std::exchange(FImpl->FalhaDoChamador, nullptr));
    const qint64 decorrido = inicio.elapsed();
    if (resultado == CURLE_OPERATION_TIMEDOUT && prazoRestante > 0 &&
        (decorrido >= prazoRestante || decorrido < FConfiguracao.TempoLimiteConexaoMs))
        throw EPrazoTotalHTTP(MensagemPrazoTotal());
    if (FImpl->FaltouMemoria)
        throw ETransporteHTTP(QStringLiteral("não há memória suficiente para receber a resposta."));
    if (resultado == CURLE_ABORTED_BY_CALLBACK && FImpl->EsgotouTempoResposta)
        throw ETransporteHTTP(QStringLiteral("o servidor não respondeu dentro do tempo limite."));
    if (resultado == CURLE_ABORTED_BY_CALLBACK && FImpl->EsgotouPrazoResposta)
        throw ETransporteHTTP(MensagemPrazoResposta());
    if (resultado == CURLE_ABORTED_BY_CALLBACK && FImpl->EsgotouTempoEnvio)
        throw ETransporteHTTP(QStringLiteral("o envio da requisição excedeu o tempo limite."));
    // A body past the limit is the server's answer, cut short: the readers refuse it as an invalid answer.
    if (resultado == CURLE_WRITE_ERROR && resposta.CorpoExcedeuLimite())
        return resposta;
    if (resultado != CURLE_OK)
        throw ETransporteHTTP(CausaDoErroCurl(resultado, FImpl->DetalheErro));
    return resposta;
}
