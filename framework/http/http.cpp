/*
 * Sends the API's requests and turns transport failures and refused answers into EHTTPErro. Each
 * public verb chooses a client, an ordered list of header groups and a body, then goes through
 * Executar, which builds the URL and the request and makes the call. Two platform clients stand
 * behind it: one built by the constructor, and a stricter one built on its first use. The identity
 * and the transport override are process-wide: the identity must be configured before an instance
 * is constructed and is read again for each request, while the override is copied at construction.
 */
#include "framework/http/http.h"

#include "framework/base/expressao_regular.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/uuid.h"
#include "framework/json/json.h"

#include <new>

namespace {

// Shared by all instances without a lock. Executar reads it live, so a change made later would
// show in the headers of instances that already exist.
TPlataformaIdentidadeAplicacao GIdentidade;
// Each instance copies this when constructed; setting or clearing it afterwards leaves existing
// instances as they were, even for a sessionless client they have yet to build.
std::optional<TSubstituicaoTransporteHTTP> GSubstituicaoTransporte;

// Goes before the cause in failures of the session client only; Executar words the sessionless
// ones without any cause.
const QString GPrefixoFalhaTransporte = QStringLiteral("Não foi possível acessar a API: ");

// Text of an error-body member: a string as it is, a number as written, anything else empty.
QString TextoDoMembroDeErro(const TJSONValor &AObjeto, QStringView ANome)
{
    const TJSONValor *membro = AObjeto.Membro(ANome);
    if (!membro)
        return {};
    if (membro->EhTexto())
        return membro->ValorTexto();
    if (membro->EhNumero())
        return membro->TextoNumero();
    return {};
}

} // namespace

EHTTPErro::EHTTPErro(const QString &AMensagem, int ACodigoStatusHTTP, const QString &ACodigoErro,
                     const QString &AIdRequisicao)
    : Exception(AMensagem)
    , FCodigoStatusHTTP(ACodigoStatusHTTP)
    , FCodigoErro(ACodigoErro)
    , FIdRequisicao(AIdRequisicao)
{}

// Which header groups a verb sends, in its order. Identity always carries a new request id.
struct THTTP::TCabecalhosPedidos
{
    // The order in the list is the order in which Executar appends the headers. A group can stand
    // for several headers (Identidade adds four) or for none (TipoJSON without a JSON text).
    enum TGrupo
    {
        Identidade,
        TipoJSON,
        Bearer,
        // Adds nothing when the token is empty, whereas Bearer sends its header even then.
        BearerSeInformado,
        Empresa,
        Unidade
    };

    // Not explicit, so that the verbs can hand Executar a braced list of groups. The ids are sent
    // only when Empresa or Unidade is in the list, so the zero defaults do not reach the server
    // from the other verbs.
    TCabecalhosPedidos(QList<TGrupo> AGrupos, const QString &AToken = QString(), int AIdEmpresa = 0,
                       int AIdUnidadeOp = 0)
        : Grupos(std::move(AGrupos))
        , Token(AToken)
        , IdEmpresa(AIdEmpresa)
        , IdUnidadeOp(AIdUnidadeOp)
    {}

    // The company-scoped reads (and deletes, uploads) put the credentials first; the writes put the identity
    // and the body's type first.
    static TCabecalhosPedidos LeituraComEmpresa(const QString &AToken, int AIdEmpresa, int AIdUnidadeOp)
    {
        // Leaves TipoJSON out: the verbs that use this list send no JSON, and the multipart upload
        // among them must not be labelled application/json.
        return {{Bearer, Empresa, Unidade, Identidade}, AToken, AIdEmpresa, AIdUnidadeOp};
    }
    static TCabecalhosPedidos EscritaComEmpresa(const QString &AToken, int AIdEmpresa, int AIdUnidadeOp)
    {
        return {{Identidade, TipoJSON, Bearer, Empresa, Unidade}, AToken, AIdEmpresa, AIdUnidadeOp};
    }
    static TCabecalhosPedidos EscritaAutenticada(const QString &AToken)
    {
        return {{Identidade, TipoJSON, Bearer}, AToken};
    }

    QList<TGrupo> Grupos;
    QString Token;
    int IdEmpresa = 0;
    int IdUnidadeOp = 0;
};

// The checks come before the session client is built, so a refused argument costs no client. The
// sessionless one waits for its first use.
THTTP::THTTP(const QString &AUrlBase, int ATempoLimiteConexaoMs, int ATempoLimiteRespostaMs)
{
    if (!GIdentidade.EhValida())
        throw EInvalidOpException(
            QStringLiteral("A identificação do aplicativo Quelvora não foi configurada."));
    QString base = Trim(AUrlBase);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Checked after the trailing slashes are gone, so a base made only of slashes is refused like
    // an empty one. MontarURL relies on that trimming, since it adds "/v1/" straight after the
    // base.
    if (base.isEmpty())
        throw EArgumentException(QStringLiteral("O endereço da API deve ser informado."));
    // Zero is refused along with negative values, here and for the response limit, so both clients
    // get positive bounds.
    if (ATempoLimiteConexaoMs <= 0)
        throw EArgumentOutOfRangeException(QStringLiteral("AConnectionTimeoutMs"));
    if (ATempoLimiteRespostaMs <= 0)
        throw EArgumentOutOfRangeException(QStringLiteral("AResponseTimeoutMs"));
    FEnderecoBaseAPI = base;
    FTempoLimiteConexaoMs = ATempoLimiteConexaoMs;
    FTempoLimiteRespostaMs = ATempoLimiteRespostaMs;
    // Kept in the instance so that the sessionless client, built later, uses the same transport as
    // the session client even if the global has changed in between.
    FSubstituicaoTransporte = GSubstituicaoTransporte;

    TConfiguracaoClienteHTTP configuracao;
    configuracao.TempoLimiteConexaoMs = FTempoLimiteConexaoMs;
    configuracao.TempoLimiteRespostaMs = FTempoLimiteRespostaMs;
    configuracao.Transporte = FSubstituicaoTransporte.value_or(TSubstituicaoTransporteHTTP{});
    FClienteHTTP = std::make_unique<TClienteHTTPPlataforma>(configuracao);
}

THTTP::~THTTP() = default;

void THTTP::ConfigurarIdentidadeAplicacao(const TPlataformaIdentidadeAplicacao &AIdentidade)
{
    // Throws before the assignment, so an invalid identity leaves the one configured earlier in
    // force.
    if (!AIdentidade.EhValida())
        throw EArgumentException(QStringLiteral("A identificação do aplicativo Quelvora é inválida."));
    GIdentidade = AIdentidade;
}

TPlataformaIdentidadeAplicacao THTTP::IdentidadeAplicacao()
{
    return GIdentidade;
}

void THTTP::DefinirSubstituicaoTransporte(const std::optional<TSubstituicaoTransporteHTTP> &ASubstituicao)
{
    GSubstituicaoTransporte = ASubstituicao;
}

std::optional<TSubstituicaoTransporteHTTP> THTTP::SubstituicaoTransporte()
{
    return GSubstituicaoTransporte;
}

// Normalizes first and matches after: a host typed as "Servidor:8443/" comes back as
// "servidor:8443". Nothing may follow the port, so an origin with a path or a query is refused.
QString THTTP::NormalizarOrigem(const QString &AURL, bool APermitirHTTPLoopback)
{
    // Compiled once, on the first call. The end anchor is \z because $ would also match before a
    // final line break.
    static const TExpressaoRegular somenteHTTPS(QStringLiteral("\\Ahttps://[a-z0-9.-]+(?::[0-9]+)?\\z"));
    static const TExpressaoRegular comLoopback(QStringLiteral(
        "\\A(?:https://[a-z0-9.-]+(?::[0-9]+)?|http://(?:127\\.0\\.0\\.1|localhost)(?::[0-9]+)?)\\z"));
    QString origem = Trim(AURL);
    while (origem.endsWith(QLatin1Char('/')))
        origem.chop(1);
    // Must come before the match, since the patterns list lowercase letters only.
    origem = MinusculasASCII(origem);
    const TExpressaoRegular &padrao = APermitirHTTPLoopback ? comLoopback : somenteHTTPS;
    if (!padrao.CorrespondeInteiro(origem))
        throw EArgumentException(QStringLiteral("Informe uma origem HTTPS válida."));
    return origem;
}

// Unlike NormalizarOrigem, changes nothing: blanks around the text, capitals, a port or a trailing
// slash are refused rather than tidied. The host needs at least two labels, each of 1 to 63
// characters (1 + 61 + 1) that begins and ends with a letter or digit.
QString THTTP::ValidarDestinoHTTPS(const QString &AURL)
{
    static const TExpressaoRegular destino(QStringLiteral(
        "\\Ahttps://[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?(?:\\.[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?)+\\z"));
    if (AURL.size() > 261 || !destino.CorrespondeInteiro(AURL))
        throw EArgumentException(QStringLiteral("O destino deve ser uma origem HTTPS válida."));
    return AURL;
}

// Builds the error from whatever can be read. A part that is missing or malformed falls back to
// empty text, so a bad body does not hide the HTTP status.
void THTTP::GerarErroDaResposta(const THTTPResposta &AResposta)
{
    // The body is taken as UTF-8 text first, so a stray invalid byte costs only that character, not the
    // message.
    QByteArray corpo;
    try {
        corpo = AResposta.ConteudoComoTexto().toUtf8();
    } catch (const ETransporteHTTP &) {
        // A body that cannot be decoded says nothing more than its status.
    }

    // This is the id the answer carries, not the one Executar sent. Text that is not a UUID is
    // dropped, so it reaches neither the message nor the exception.
    QString idRequisicao = Trim(QString::fromUtf8(AResposta.Cabecalho("X-Quelvora-Id-Requisicao")));
    if (!idRequisicao.isEmpty()) {
        try {
            idRequisicao = NormalizarUUID(idRequisicao);
        } catch (const EUUIDInvalido &) {
            idRequisicao.clear();
        }
    }

    QString codigo;
    QString mensagem;
    TJSONValor valor;
    // A JSON array or a bare string has no members to read, so it counts the same as a body that
    // is not JSON.
    if (TentarLerJSON(corpo, valor) && valor.EhObjeto()) {
        codigo = TextoDoMembroDeErro(valor, u"codigo");
        mensagem = TextoDoMembroDeErro(valor, u"mensagem");
    }
    // A 502 with an HTML page as its body thus reads "A API respondeu com HTTP 502." and has an
    // empty code.
    if (mensagem.isEmpty())
        mensagem = Formatar(QStringLiteral("A API respondeu com HTTP %d."), AResposta.CodigoStatus());
    // What the server wrote is shown to a person (the error box, the login status line): a bounded text, so
    // a megabyte of message costs no more than a sentence; the support code after it stays whole.
    mensagem = TextoLimitadoParaExibicao(mensagem, CMaximoMensagemServidor);
    codigo = TextoLimitadoParaExibicao(codigo, CMaximoCodigoServidor);
    if (!idRequisicao.isEmpty())
        mensagem += QStringLiteral("\r\nCódigo de suporte: ") + idRequisicao;
    throw EHTTPErro(mensagem, AResposta.CodigoStatus(), codigo, idRequisicao);
}

// Leading slashes are skipped, so "itens", "/itens" and "//itens" all end in "/v1/itens". The rest
// of the path is appended unchanged, with no encoding here.
QString THTTP::MontarURL(const QString &ACaminho) const
{
    qsizetype inicio = 0;
    while (inicio < ACaminho.size() && ACaminho.at(inicio) == QLatin1Char('/'))
        ++inicio;
    return FEnderecoBaseAPI + QStringLiteral("/v1/") + ACaminho.mid(inicio);
}

// Builds the client on the first sessionless call and reuses it afterwards. The test and the
// creation take no lock, one reason an instance serves one thread at a time.
TClienteHTTPPlataforma &THTTP::ClienteSemSessao()
{
    if (!FClienteSemSessao) {
        TConfiguracaoClienteHTTP configuracao;
        configuracao.TempoLimiteConexaoMs = FTempoLimiteConexaoMs;
        configuracao.TempoLimiteRespostaMs = FTempoLimiteRespostaMs;
        // Sending is bounded by the response limit here; the session client leaves this setting at
        // its default.
        configuracao.TempoLimiteEnvioMs = FTempoLimiteRespostaMs;
        configuracao.SeguirRedirecionamentos = false;
        configuracao.ManterCookies = false;
        configuracao.SomenteTLS12Ou13 = true;
        configuracao.Transporte = FSubstituicaoTransporte.value_or(TSubstituicaoTransporteHTTP{});
        FClienteSemSessao = std::make_unique<TClienteHTTPPlataforma>(configuracao);
    }
    return *FClienteSemSessao;
}

// AJSON, AMultipart and ADestinoCorpo are borrowed for the length of the call, and null means
// absent. The request is built inside the try, so a failure while preparing it reaches the caller
// as EHTTPErro too.
THTTPResposta THTTP::Executar(TCliente ACliente, const QByteArray &AMetodo, const QString &ACaminho,
                              const TCabecalhosPedidos &APedidos, const QString *AJSON,
                              const TDadosFormularioMultipart *AMultipart, QIODevice *ADestinoCorpo)
{
    try {
        TRequisicaoHTTP requisicao;
        requisicao.Metodo = AMetodo;
        requisicao.URL = MontarURL(ACaminho);
        requisicao.Multipart = AMultipart;
        requisicao.DestinoCorpo = ADestinoCorpo;
        // The pointer decides, not the text: an empty AJSON still marks the request as having a
        // body, of zero bytes.
        if (AJSON) {
            requisicao.PossuiCorpo = true;
            requisicao.Corpo = AJSON->toUtf8();
        }
        const auto Adicionar = [&requisicao](const QByteArray &ANome, const QByteArray &AValor) {
            requisicao.Cabecalhos.append({ANome, AValor});
        };
        for (const TCabecalhosPedidos::TGrupo grupo : APedidos.Grupos) {
            switch (grupo) {
            case TCabecalhosPedidos::Identidade:
                Adicionar("X-Quelvora-Aplicativo", GIdentidade.IdAplicativo.toUtf8());
                Adicionar("X-Quelvora-Versao", GIdentidade.VersaoPublica.toUtf8());
                Adicionar("X-Quelvora-Build", QByteArray::number(GIdentidade.Build));
                Adicionar("X-Quelvora-Id-Requisicao", NovoUUID().toUtf8());
                break;
            case TCabecalhosPedidos::TipoJSON:
                // A blank text goes out as the body but is not announced as JSON.
                if (AJSON && !TextoVazioOuBranco(*AJSON))
                    Adicionar("Content-Type", "application/json");
                break;
            // With a token, control falls into the Bearer case, so the two must stay adjacent and
            // in this order.
            case TCabecalhosPedidos::BearerSeInformado:
                if (APedidos.Token.isEmpty())
                    break;
                [[fallthrough]];
            case TCabecalhosPedidos::Bearer:
                Adicionar("Authorization", "Bearer " + APedidos.Token.toUtf8());
                break;
            case TCabecalhosPedidos::Empresa:
                Adicionar("X-Quelvora-Empresa", QByteArray::number(APedidos.IdEmpresa));
                break;
            case TCabecalhosPedidos::Unidade:
                Adicionar("X-Quelvora-Unidade", QByteArray::number(APedidos.IdUnidadeOp));
                break;
            }
        }
        TClienteHTTPPlataforma &cliente = ACliente == TCliente::Sessao ? *FClienteHTTP : ClienteSemSessao();
        return cliente.Executar(requisicao);
    } catch (const std::exception &erro) {
        // Status 0 marks that no answer came. Sessionless failures carry a fixed code callers can
        // test, while session failures leave the code empty and put the cause in the message.
        if (ACliente == TCliente::SemSessao) {
            // The platform calls show no transport detail: the screens word that failure themselves.
            throw EHTTPErro(QStringLiteral("Não foi possível acessar a API."), 0,
                            QStringLiteral("TRANSPORTE_INDISPONIVEL"), QString());
        }
        // Exception holds its text as a QString; for other types, what() gives bytes, read here in
        // the local encoding.
        const auto *nossa = dynamic_cast<const Exception *>(&erro);
        QString causa = nossa ? nossa->Message() : QString::fromLocal8Bit(erro.what());
        // The what() of bad_alloc is library wording, so a sentence that continues the prefix
        // replaces it.
        if (dynamic_cast<const std::bad_alloc *>(&erro))
            causa = QStringLiteral("não há memória suficiente para concluir a requisição.");
        throw EHTTPErro(GPrefixoFalhaTransporte + causa, 0, QString(), QString());
    }
}

THTTPResposta THTTP::GetAutenticado(const QString &ACaminho, const QString &ATokenAcesso)
{
    return Executar(TCliente::Sessao, "GET", ACaminho,
                    {{TCabecalhosPedidos::Bearer, TCabecalhosPedidos::Identidade}, ATokenAcesso}, nullptr);
}

THTTPResposta THTTP::GetComEmpresaUnidadeOp(const QString &ACaminho, const QString &ATokenAcesso,
                                            int AIdEmpresa, int AIdUnidadeOp)
{
    return GetComEmpresaUnidadeOpFluxo(ACaminho, ATokenAcesso, AIdEmpresa, AIdUnidadeOp, nullptr);
}

// AConteudoResposta must stay alive until the call returns. Null is allowed:
// GetComEmpresaUnidadeOp is this same request without a device.
THTTPResposta THTTP::GetComEmpresaUnidadeOpFluxo(const QString &ACaminho, const QString &ATokenAcesso,
                                                 int AIdEmpresa, int AIdUnidadeOp,
                                                 QIODevice *AConteudoResposta)
{
    const auto pedidos = TCabecalhosPedidos::LeituraComEmpresa(ATokenAcesso, AIdEmpresa, AIdUnidadeOp);
    return Executar(TCliente::Sessao, "GET", ACaminho, pedidos, nullptr, nullptr, AConteudoResposta);
}

THTTPResposta THTTP::DeleteComEmpresaUnidadeOp(const QString &ACaminho, const QString &ATokenAcesso,
                                               int AIdEmpresa, int AIdUnidadeOp)
{
    const auto pedidos = TCabecalhosPedidos::LeituraComEmpresa(ATokenAcesso, AIdEmpresa, AIdUnidadeOp);
    return Executar(TCliente::Sessao, "DELETE", ACaminho, pedidos, nullptr);
}

// The form travels by its own pointer and AJSON is null, so Executar fills no text body.
THTTPResposta THTTP::PostMultipartComEmpresaUnidadeOp(const QString &ACaminho,
                                                      const TDadosFormularioMultipart &ADadosFormulario,
                                                      const QString &ATokenAcesso, int AIdEmpresa,
                                                      int AIdUnidadeOp)
{
    const auto pedidos = TCabecalhosPedidos::LeituraComEmpresa(ATokenAcesso, AIdEmpresa, AIdUnidadeOp);
    return Executar(TCliente::Sessao, "POST", ACaminho, pedidos, nullptr, &ADadosFormulario);
}

// Sends no Authorization header, yet uses the session client and so that client's default redirect
// and cookie settings, unlike PostJSONSemSessao.
THTTPResposta THTTP::PostJSON(const QString &ACaminho, const QString &AJSON)
{
    return Executar(TCliente::Sessao, "POST", ACaminho,
                    {{TCabecalhosPedidos::Identidade, TCabecalhosPedidos::TipoJSON}}, &AJSON);
}

THTTPResposta THTTP::PostAutenticado(const QString &ACaminho, const QString &AJSON,
                                     const QString &ATokenAcesso)
{
    const auto pedidos = TCabecalhosPedidos::EscritaAutenticada(ATokenAcesso);
    return Executar(TCliente::Sessao, "POST", ACaminho, pedidos, &AJSON);
}

THTTPResposta THTTP::PostComEmpresaUnidadeOp(const QString &ACaminho, const QString &AJSON,
                                             const QString &ATokenAcesso, int AIdEmpresa, int AIdUnidadeOp)
{
    const auto pedidos = TCabecalhosPedidos::EscritaComEmpresa(ATokenAcesso, AIdEmpresa, AIdUnidadeOp);
    return Executar(TCliente::Sessao, "POST", ACaminho, pedidos, &AJSON);
}

THTTPResposta THTTP::PutAutenticado(const QString &ACaminho, const QString &AJSON,
                                    const QString &ATokenAcesso)
{
    const auto pedidos = TCabecalhosPedidos::EscritaAutenticada(ATokenAcesso);
    return Executar(TCliente::Sessao, "PUT", ACaminho, pedidos, &AJSON);
}

// Differs from PostComEmpresaUnidadeOp only in the method; headers and their order are the same.
THTTPResposta THTTP::PutComEmpresaUnidadeOp(const QString &ACaminho, const QString &AJSON,
                                            const QString &ATokenAcesso, int AIdEmpresa, int AIdUnidadeOp)
{
    const auto pedidos = TCabecalhosPedidos::EscritaComEmpresa(ATokenAcesso, AIdEmpresa, AIdUnidadeOp);
    return Executar(TCliente::Sessao, "PUT", ACaminho, pedidos, &AJSON);
}

// An empty ABearer makes an anonymous request, with the identity headers but no Authorization.
THTTPResposta THTTP::GetSemSessao(const QString &ACaminho, const QString &ABearer)
{
    const TCabecalhosPedidos pedidos{{TCabecalhosPedidos::Identidade, TCabecalhosPedidos::BearerSeInformado},
                                     ABearer};
    return Executar(TCliente::SemSessao, "GET", ACaminho, pedidos, nullptr);
}

THTTPResposta THTTP::PostJSONSemSessao(const QString &ACaminho, const QString &AJSON, const QString &ABearer)
{
    const TCabecalhosPedidos pedidos{
        {TCabecalhosPedidos::Identidade, TCabecalhosPedidos::TipoJSON, TCabecalhosPedidos::BearerSeInformado},
        ABearer};
    return Executar(TCliente::SemSessao, "POST", ACaminho, pedidos, &AJSON);
}
