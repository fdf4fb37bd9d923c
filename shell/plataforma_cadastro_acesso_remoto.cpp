/*
 * Talks to the central platform's registration service on two roads: the manual one, advanced step
 * by step, and the automatic one, finalised in a single request. A call builds its JSON body,
 * posts it without a session and has the status code checked before the answer is interpreted. The
 * readers are free functions, so an answer can be read without a client. They accept only known
 * states and consistent combinations of fields. Neither client remembers a registration between
 * calls, so the caller supplies its identifiers each time.
 */
#include "shell/plataforma_cadastro_acesso_remoto.h"

#include "framework/base/expressao_regular.h"
#include "framework/domain/uuid.h"
#include "framework/http/http.h"
#include "framework/json/json.h"
#include "shell/plataforma_cadastro_leitura_resposta.h"
#include "shell/plataforma_identificacao_acesso_remoto.h"
#include "shell/plataforma_identificacao_leitura_resposta.h"

#include <QStringList>

namespace {

// Criar posts to this path itself; the other calls append a suffix to it, such as
// /confirmacao/envio.
const QString BaseCadastro = QStringLiteral("/plataforma/cadastros");

// The common part of the manual road's bodies: the request UUID normalised before anything is sent.
TMembrosPlataforma ParteComum(const QString &AUUID, const QString &ACredencial)
{
    // NormalizarUUID can raise EUUIDInvalido, so a malformed identifier ends the call while its
    // body is still being built.
    return {{QStringLiteral("uuid_solicitacao"), NormalizarUUID(AUUID)},
            {QStringLiteral("credencial_continuacao"), ACredencial}};
}

} // namespace

// Knows just the two states of the early manual road. A later state such as "preparando" is valid
// for the follow-up reader but is refused here.
TPlataformaCadastroResultado LerCadastroResultadoJSON(const TJSONValor &AValor, const QString &AUUID)
{
    TPlataformaCadastroResultado Resultado;
    Resultado.UUIDSolicitacao = LerUUIDSolicitacaoCadastro(AValor, AUUID);
    const QString Situacao = LerTextoCadastro(AValor, QStringLiteral("situacao"));
    if (Situacao == QStringLiteral("aguardando_confirmacao"))
        Resultado.Situacao = acsAguardandoConfirmacao;
    else if (Situacao == QStringLiteral("responsavel_confirmado"))
        Resultado.Situacao = acsResponsavelConfirmado;
    else
        LevantarRespostaCadastroInvalida();
    return Resultado;
}

// Static because the wizard's operations normalise the address before they create the THTTP that a
// client needs.
QString TPlataformaCadastroAcessoRemoto::NormalizarEnderecoCentral(const QString &AURL)
{
    return THTTP::NormalizarOrigem(AURL, true);
}

TPlataformaCadastroAcessoRemoto::TPlataformaCadastroAcessoRemoto(THTTP *AHTTP)
    : FHTTP(AHTTP)
{
    // Must come before the base address is read, which dereferences the pointer. The client is
    // borrowed, so it has to outlive this object.
    if (!AHTTP)
        throw EArgumentNilException(QStringLiteral("AHTTP"));
    FEnderecoCentral = NormalizarEnderecoCentral(AHTTP->EnderecoBaseAPI());
}

// Starts a manual registration. The names and the e-mail go out as given; any trimming or
// validation belongs to the caller.
TPlataformaCadastroResultado
TPlataformaCadastroAcessoRemoto::Criar(const TPlataformaCadastroSolicitacao &ADados)
{
    TMembrosPlataforma Membros = ParteComum(ADados.UUIDSolicitacao, ADados.CredencialContinuacao);
    Membros << std::pair{QStringLiteral("nome_empresa"), ADados.NomeEmpresa}
            << std::pair{QStringLiteral("nome_responsavel"), ADados.NomeResponsavel}
            << std::pair{QStringLiteral("email_responsavel"), ADados.EmailResponsavel};
    return LerCadastroResultadoJSON(
        LerRespostaCadastro(FHTTP->PostJSONSemSessao(BaseCadastro, CorpoPlataforma(Membros), QString()), 200),
        ADados.UUIDSolicitacao);
}

// Returns nothing: success is status 202 together with the state "aceito_pelo_smtp". That tells
// the caller the mail was accepted for sending, not that it has arrived.
void TPlataformaCadastroAcessoRemoto::EnviarConfirmacao(const QString &AUUID, const QString &ACredencial)
{
    const QString Texto = CorpoPlataforma(ParteComum(AUUID, ACredencial));
    ExigirSituacaoCadastro(
        LerRespostaCadastro(
            FHTTP->PostJSONSemSessao(BaseCadastro + QStringLiteral("/confirmacao/envio"), Texto, QString()),
            202),
        QStringLiteral("aceito_pelo_smtp"));
}

// Shares its reader with Criar, so an answer still in "aguardando_confirmacao" is returned and not
// raised. The caller has to look at Situacao to know whether the code was accepted.
TPlataformaCadastroResultado TPlataformaCadastroAcessoRemoto::Confirmar(const QString &AUUID,
                                                                        const QString &ACredencial,
                                                                        const QString &ACodigo)
{
    TMembrosPlataforma Membros = ParteComum(AUUID, ACredencial);
    Membros << std::pair{QStringLiteral("codigo"), ACodigo};
    return LerCadastroResultadoJSON(
        LerRespostaCadastro(FHTTP->PostJSONSemSessao(BaseCadastro + QStringLiteral("/confirmacao"),
                                                     CorpoPlataforma(Membros), QString()),
                            200),
        AUUID);
}

// A query made by POST: the continuation credential travels in the body and stays out of the URL.
TPlataformaCadastroAcompanhamento TPlataformaCadastroAcessoRemoto::Consultar(const QString &AUUID,
                                                                             const QString &ACredencial)
{
    const QString Texto = CorpoPlataforma(ParteComum(AUUID, ACredencial));
    return LerCadastroAcompanhamentoDaResposta(
        FHTTP->PostJSONSemSessao(BaseCadastro + QStringLiteral("/acompanhamento"), Texto, QString()), AUUID);
}

// Reads the fields first and then checks them against one another. For a reserved host "acme", the
// only first-login address accepted is the https prefix followed by exactly "acme"; a trailing
// slash or a port makes the answer invalid.
TPlataformaCadastroAcompanhamento LerCadastroAcompanhamentoDaResposta(const THTTPResposta &AResposta,
                                                                      const QString &AUUID)
{
    static const QStringList Situacoes{QStringLiteral("aguardando_confirmacao"),
                                       QStringLiteral("aguardando_preparacao"),
                                       QStringLiteral("preparando"),
                                       QStringLiteral("falha"),
                                       QStringLiteral("aguardando_administrador"),
                                       QStringLiteral("cadastro_concluido")};
    // The host starts and ends with a lowercase letter or digit, with dots and hyphens only in
    // between: "a" and "loja-1.acme" match, "-acme" and "Acme" do not. Length is checked apart,
    // below.
    static const TExpressaoRegular Host(QStringLiteral("\\A[a-z0-9](?:[a-z0-9.-]*[a-z0-9])?\\z"));
    const TJSONValor Valor = LerRespostaCadastro(AResposta, 200);

    TPlataformaCadastroAcompanhamento Resultado;
    Resultado.UUIDSolicitacao = LerUUIDSolicitacaoCadastro(Valor, AUUID);
    Resultado.Situacao = LerTextoCadastro(Valor, QStringLiteral("situacao"));
    if (!Situacoes.contains(Resultado.Situacao))
        LevantarRespostaCadastroInvalida();
    Resultado.HostReservado = LerTextoCadastro(Valor, QStringLiteral("host_reservado"));
    Resultado.URLPrimeiroLogin = LerTextoOpcionalCadastro(Valor, QStringLiteral("url_primeiro_login"));
    Resultado.UUIDAmbiente = LerTextoOpcionalCadastro(Valor, QStringLiteral("uuid_ambiente"));
    // Tests the member's presence, not its text. An address that is present but empty therefore
    // fails too, since the expected text has at least the https prefix.
    if (Valor.Membro(u"url_primeiro_login")) {
        if (Resultado.Situacao != QStringLiteral("cadastro_concluido") ||
            Resultado.HostReservado.size() > 253 || !Host.CorrespondeInteiro(Resultado.HostReservado) ||
            Resultado.URLPrimeiroLogin != QStringLiteral("https://") + Resultado.HostReservado)
            LevantarRespostaCadastroInvalida();
    }
    // An environment UUID is accepted only beside a first-login address. The reverse is allowed:
    // an address may come without the UUID, so callers that need both must test both.
    if (Valor.Membro(u"uuid_ambiente") &&
        (Resultado.URLPrimeiroLogin.isEmpty() || !EhTextoUUIDCanonico(Resultado.UUIDAmbiente)))
        LevantarRespostaCadastroInvalida();
    if (!Resultado.URLPrimeiroLogin.isEmpty()) {
        // A destination refused by the HTTP layer is a fault of the answer, not of the caller's
        // argument, so the exception is exchanged for the invalid-response one.
        try {
            THTTP::ValidarDestinoHTTPS(Resultado.URLPrimeiroLogin);
        } catch (const EArgumentException &) {
            LevantarRespostaCadastroInvalida();
        }
    }
    return Resultado;
}

// Last step of the manual road. It asks for 200 and "cadastro_concluido", so a normal return means
// the registration is done, whereas the automatic Finalizar returns once the work is merely
// accepted.
void TPlataformaCadastroAcessoRemoto::Concluir(const QString &AUUID, const QString &ACredencial,
                                               const QString &ACNPJ, const QString &ALoginAdministrador,
                                               const QString &ASenhaAdministrador)
{
    TMembrosPlataforma Membros = ParteComum(AUUID, ACredencial);
    Membros << std::pair{QStringLiteral("cnpj"), ACNPJ}
            << std::pair{QStringLiteral("login_administrador"), ALoginAdministrador}
            << std::pair{QStringLiteral("senha_administrador"), ASenhaAdministrador};
    ExigirSituacaoCadastro(
        LerRespostaCadastro(FHTTP->PostJSONSemSessao(BaseCadastro + QStringLiteral("/conclusao"),
                                                     CorpoPlataforma(Membros), QString()),
                            200),
        QStringLiteral("cadastro_concluido"));
}

// ---------------------------------------------------------------------------------------------------------

TPlataformaCadastroAutomaticoAcessoRemoto::TPlataformaCadastroAutomaticoAcessoRemoto(THTTP *AHTTP)
    : FHTTP(AHTTP)
{
    if (!AHTTP)
        throw EArgumentNilException(QStringLiteral("AHTTP"));
    // The normalised address is discarded; the call matters here only for the exception that an
    // unacceptable address may raise, which stops construction.
    TPlataformaCadastroAcessoRemoto::NormalizarEnderecoCentral(AHTTP->EnderecoBaseAPI());
}

// Identified by the token of the confirmed e-mail instead of the continuation credential, so it
// depends on an identification that is already confirmed.
QString TPlataformaCadastroAutomaticoAcessoRemoto::Prever(const QString &AUUID, const QString &ANome,
                                                          const QString &AToken)
{
    return LerHostSugeridoDaResposta(
        FHTTP->PostJSONSemSessao(BaseCadastro + QStringLiteral("/previsao"),
                                 CorpoPlataforma({{QStringLiteral("uuid_solicitacao"), AUUID},
                                                  {QStringLiteral("nome_empresa"), ANome},
                                                  {QStringLiteral("token_identificacao"), AToken}}),
                                 QString()));
}

QString LerHostSugeridoDaResposta(const THTTPResposta &AResposta)
{
    const TJSONValor Valor = LerRespostaCadastro(AResposta, 200);
    const QString Host = LerTextoCadastro(Valor, QStringLiteral("host_sugerido"));
    // The scheme is added only for this check. The host is returned bare, and whoever shows or
    // opens it adds the prefix.
    ValidarDestinoIdentificacao(QStringLiteral("https://") + Host);
    return Host;
}

// Sends the credential and the identification token together: the first ties later queries to this
// request, the second stands for the confirmed e-mail. Status 202 with "cadastro_aceito" means the
// preparation continues on the server, to be followed through Consultar.
void TPlataformaCadastroAutomaticoAcessoRemoto::Finalizar(
    const TPlataformaCadastroAutomaticoParametros &AEntrada)
{
    const QString Texto =
        CorpoPlataforma({{QStringLiteral("uuid_solicitacao"), AEntrada.Cadastro.UUIDSolicitacao},
                         {QStringLiteral("credencial_continuacao"), AEntrada.Cadastro.CredencialContinuacao},
                         {QStringLiteral("token_identificacao"), AEntrada.TokenIdentificacao},
                         {QStringLiteral("nome_empresa"), AEntrada.Cadastro.NomeEmpresa},
                         {QStringLiteral("nome_responsavel"), AEntrada.Cadastro.NomeResponsavel},
                         {QStringLiteral("email_responsavel"), AEntrada.Cadastro.EmailResponsavel},
                         {QStringLiteral("cnpj"), AEntrada.CNPJ},
                         {QStringLiteral("login_administrador"), AEntrada.LoginAdministrador},
                         {QStringLiteral("senha_administrador"), AEntrada.SenhaAdministrador}});
    ExigirSituacaoCadastro(
        LerRespostaCadastro(
            FHTTP->PostJSONSemSessao(BaseCadastro + QStringLiteral("/finalizacao"), Texto, QString()), 202),
        QStringLiteral("cadastro_aceito"));
}

TPlataformaCadastroAutomaticoResultadoConsulta
TPlataformaCadastroAutomaticoAcessoRemoto::Consultar(const QString &AUUID, const QString &ACredencial)
{
    return LerCadastroAutomaticoConsultaDaResposta(
        FHTTP->PostJSONSemSessao(BaseCadastro + QStringLiteral("/execucao"),
                                 CorpoPlataforma({{QStringLiteral("uuid_solicitacao"), AUUID},
                                                  {QStringLiteral("credencial_continuacao"), ACredencial}}),
                                 QString()),
        AUUID);
}

// Ties the state to the other fields. "pronto" needs step 5, the address of the reserved host and
// an environment UUID; the other three states must bring neither address nor UUID. So "pronto" at
// step 4 is refused, and so is "preparando" with an address.
TPlataformaCadastroAutomaticoResultadoConsulta
LerCadastroAutomaticoConsultaDaResposta(const THTTPResposta &AResposta, const QString &AUUID)
{
    static const QStringList Situacoes{QStringLiteral("preparando"), QStringLiteral("pronto"),
                                       QStringLiteral("falha"), QStringLiteral("indisponivel")};
    const TJSONValor Valor = LerRespostaCadastro(AResposta, 200);
    // Called for its check alone: the result has no field for the request's UUID.
    LerUUIDSolicitacaoCadastro(Valor, AUUID);
    TPlataformaCadastroAutomaticoResultadoConsulta Resultado;
    Resultado.Situacao = LerTextoCadastro(Valor, QStringLiteral("situacao"));
    if (!Situacoes.contains(Resultado.Situacao))
        LevantarRespostaCadastroInvalida();
    Resultado.Host = LerTextoCadastro(Valor, QStringLiteral("host_reservado"));
    ValidarDestinoIdentificacao(QStringLiteral("https://") + Resultado.Host);
    const TJSONValor *Etapa = Valor.Membro(u"etapa");
    qint64 NumeroEtapa = 0;
    // The order matters: the pointer is tested before it is used, and TentarInteiro fills
    // NumeroEtapa before its range is compared. Steps 1 and 5 pass, 0 and 6 do not, and the later
    // narrowing to int cannot lose anything.
    if (!Etapa || !Etapa->EhNumero() || !Etapa->TentarInteiro(NumeroEtapa) || NumeroEtapa < 1 ||
        NumeroEtapa > 5)
        LevantarRespostaCadastroInvalida();
    Resultado.Etapa = int(NumeroEtapa);
    const QString URL = LerTextoOpcionalCadastro(Valor, QStringLiteral("url_primeiro_login"));
    const QString Ambiente = LerTextoOpcionalCadastro(Valor, QStringLiteral("uuid_ambiente"));
    if (Resultado.Situacao == QStringLiteral("pronto")) {
        Resultado.Destino.URLLogin = ValidarDestinoIdentificacao(URL);
        // A missing or malformed UUID in a "pronto" answer surfaces as an invalid response, like
        // the other inconsistencies, and not as EUUIDInvalido.
        try {
            Resultado.Destino.UUIDAmbiente = NormalizarUUID(Ambiente);
        } catch (const EUUIDInvalido &) {
            LevantarRespostaCadastroInvalida();
        }
        // The nil UUID is refused separately because it can be well formed and still name no
        // environment. It is compared after normalisation, so its spelling in the answer does not
        // matter.
        if (URL != QStringLiteral("https://") + Resultado.Host ||
            Resultado.Destino.UUIDAmbiente == TextoUUIDNulo() || Resultado.Etapa != 5)
            LevantarRespostaCadastroInvalida();
    } else if (!URL.isEmpty() || !Ambiente.isEmpty()) {
        LevantarRespostaCadastroInvalida();
    }
    return Resultado;
}
