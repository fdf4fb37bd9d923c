/*
 * Talks to the central server to identify a person by e-mail and then find the environments open
 * to them. Registering, sending the code and confirming it carry a UUID and a credential in the
 * body; listing, selecting and ending pass a token with the request instead. Arguments are checked
 * before anything is sent, and each answer goes through a reader that accepts only the expected
 * status and shape. No identification state is kept between calls, so the caller holds the UUID,
 * credential, token and cursor.
 */
#include "shell/plataforma_identificacao_acesso_remoto.h"

#include "framework/base/expressao_regular.h"
#include "framework/domain/email.h"
#include "framework/domain/uuid.h"
#include "framework/domain/validacao_entrada.h"
#include "framework/http/http.h"
#include "framework/json/json.h"
#include "shell/plataforma_identificacao_leitura_resposta.h"

#include <QSet>

namespace {

const QString BaseIdentificacao = QStringLiteral("/plataforma/identificacoes");

// The identification part of a body: the UUID normalised (the nil one refused) and the credential checked.
QString NormalizarIdentificacao(const QString &AUUID, const QString &ACredencial)
{
    const QString UUID = NormalizarUUID(AUUID);
    if (UUID == TextoUUIDNulo())
        throw EArgumentException(QStringLiteral("Identificação inválida."));
    ValidarCredencialIdentificacao(ACredencial);
    return UUID;
}

} // namespace

// Members are added in the order given and every value becomes a JSON string, so a field that
// needs a number, a null or a nested object cannot go through here.
QString CorpoPlataforma(const TMembrosPlataforma &AMembros)
{
    TJSONValor Objeto = TJSONValor::Objeto();
    for (const auto &[Nome, Valor] : AMembros)
        Objeto.AdicionarMembro(Nome, TJSONValor::Texto(Valor));
    return QString::fromLatin1(EscreverJSON(Objeto));
}

bool EhCredencialPlataforma(const QString &ATexto)
{
    // Compiled once, on first use. Exactly 43 characters match; 42, 44 or a padding sign do not,
    // and \z also refuses a trailing line break. None of the accepted characters needs escaping in
    // a URL, which Listar relies on for its cursor.
    static const TExpressaoRegular Formato(QStringLiteral("\\A[A-Za-z0-9_-]{43}\\z"));
    return Formato.CorrespondeInteiro(ATexto);
}

void ValidarCredencialIdentificacao(const QString &ACredencial)
{
    // The message leaves the value out, so a refused credential is not copied into an error text.
    if (!EhCredencialPlataforma(ACredencial))
        throw EArgumentException(QStringLiteral("Credencial de identificação inválida."));
}

TPlataformaIdentificacaoAcessoRemoto::TPlataformaIdentificacaoAcessoRemoto(THTTP *AHTTP)
    : FHTTP(AHTTP)
{
    if (!AHTTP)
        throw EArgumentNilException(QStringLiteral("AHTTP"));
    // The normalised origin is dropped; the call serves only as a check of the base address at
    // construction instead of at the first request.
    THTTP::NormalizarOrigem(AHTTP->EnderecoBaseAPI(), true);
}

TPlataformaIdentificacaoResultado
TPlataformaIdentificacaoAcessoRemoto::Criar(const TPlataformaIdentificacaoSolicitacao &ADados)
{
    const QString UUID = NormalizarIdentificacao(ADados.UUIDIdentificacao, ADados.CredencialIdentificacao);
    // Normalised first and validated afterwards, so the value that was checked is the one sent.
    const QString Email = NormalizarEmail(ADados.Email);
    if (!EhEmailValido(Email))
        throw EArgumentException(QStringLiteral("Informe um e-mail válido."));
    const THTTPResposta Resposta = FHTTP->PostJSONSemSessao(
        BaseIdentificacao,
        CorpoPlataforma(
            TMembrosPlataforma({{QStringLiteral("uuid_identificacao"), UUID},
                                {QStringLiteral("credencial_identificacao"), ADados.CredencialIdentificacao},
                                {QStringLiteral("email"), Email}})),
        QString());
    // The UUID sent is handed to the reader as the one expected back, tying the answer to this
    // request.
    return LerIdentificacaoRegistradaDaResposta(Resposta, UUID);
}

void TPlataformaIdentificacaoAcessoRemoto::EnviarConfirmacao(const QString &AUUID, const QString &ACredencial)
{
    const QString UUID = NormalizarIdentificacao(AUUID, ACredencial);
    const THTTPResposta Resposta = FHTTP->PostJSONSemSessao(
        BaseIdentificacao + QStringLiteral("/confirmacao/envio"),
        CorpoPlataforma(TMembrosPlataforma({{QStringLiteral("uuid_identificacao"), UUID},
                                            {QStringLiteral("credencial_identificacao"), ACredencial}})),
        QString());
    // Only status 202 with this exact situation passes. It says that the message was accepted for
    // sending, not that it was delivered.
    ExigirSituacaoIdentificacao(*LerRespostaIdentificacao(Resposta, {202}),
                                QStringLiteral("aceito_pelo_smtp"));
}

TPlataformaIdentificacaoDescobertaResultado
TPlataformaIdentificacaoAcessoRemoto::Confirmar(const TPlataformaIdentificacaoConfirmacao &ADados)
{
    const QString UUID = NormalizarIdentificacao(ADados.UUIDIdentificacao, ADados.CredencialIdentificacao);
    ValidarCredencialIdentificacao(ADados.TokenDescoberta);
    // The discovery token must differ from the identification credential: the same 43 characters
    // given for both are refused although each is well formed. The code's format is checked here
    // too, so a mistyped one costs no request.
    if (ADados.TokenDescoberta == ADados.CredencialIdentificacao || !EhCodigoConfirmacaoValido(ADados.Codigo))
        throw EArgumentException(QStringLiteral("Confira o código e a credencial de descoberta."));
    const THTTPResposta Resposta = FHTTP->PostJSONSemSessao(
        BaseIdentificacao + QStringLiteral("/confirmacao"),
        CorpoPlataforma(
            TMembrosPlataforma({{QStringLiteral("uuid_identificacao"), UUID},
                                {QStringLiteral("credencial_identificacao"), ADados.CredencialIdentificacao},
                                {QStringLiteral("codigo"), ADados.Codigo},
                                {QStringLiteral("token_descoberta"), ADados.TokenDescoberta}})),
        QString());
    return LerIdentificacaoConfirmadaDaResposta(Resposta);
}

TPlataformaVinculoDescobertaPagina
TPlataformaIdentificacaoAcessoRemoto::Listar(const QString &AToken, const QString &ACursor, int ALimite)
{
    ValidarCredencialIdentificacao(AToken);
    // Both ends are included: 1 and 50 pass, 0 and 51 throw.
    if (ALimite < 1 || ALimite > 50)
        throw EArgumentOutOfRangeException(QStringLiteral("ALimite"));
    // An empty cursor asks for the first page. Any other must have the credential format, which is
    // why it can be appended to the query below without encoding.
    if (!ACursor.isEmpty())
        ValidarCredencialIdentificacao(ACursor);
    QString Caminho = BaseIdentificacao + QStringLiteral("/clientes?limite=") + QString::number(ALimite);
    if (!ACursor.isEmpty())
        Caminho += QStringLiteral("&cursor=") + ACursor;
    // The limit goes to the reader as well, so the answer is held to what was asked.
    return LerVinculosDescobertaDaResposta(FHTTP->GetSemSessao(Caminho, AToken), ALimite);
}

// Builds the page only from an answer that is valid throughout; one bad item refuses all of it
// instead of being skipped.
TPlataformaVinculoDescobertaPagina LerVinculosDescobertaDaResposta(const THTTPResposta &AResposta,
                                                                   int ALimite)
{
    const TJSONValor Valor = *LerRespostaIdentificacao(AResposta, {200});
    TPlataformaVinculoDescobertaPagina Pagina;
    const TJSONValor *Clientes = Valor.Membro(u"clientes");
    // Fewer items than the limit are fine, even none, but 21 items for a limit of 20 are refused.
    if (!Clientes || !Clientes->EhLista() || Clientes->Itens().size() > ALimite)
        LevantarRespostaIdentificacaoInvalida();
    // Covers this page only; the set starts empty on each call, so an environment repeated on
    // another page is not noticed here.
    QSet<QString> Vistos;
    for (const TJSONValor &Item : Clientes->Itens()) {
        if (!Item.EhObjeto())
            LevantarRespostaIdentificacaoInvalida();
        TPlataformaVinculoDescobertaCliente Cliente;
        Cliente.UUIDAmbiente = LerUUIDIdentificacao(Item, QStringLiteral("uuid_ambiente"));
        if (Vistos.contains(Cliente.UUIDAmbiente))
            LevantarRespostaIdentificacaoInvalida();
        Vistos.insert(Cliente.UUIDAmbiente);
        Cliente.NomeCliente = LerTextoIdentificacao(Item, QStringLiteral("nome_cliente"));
        // The length counts UTF-16 units: 250 pass, 251 do not, and a character outside the basic
        // plane counts as two.
        if (Cliente.NomeCliente.isEmpty() || Cliente.NomeCliente.size() > 250)
            LevantarRespostaIdentificacaoInvalida();
        const QString Situacao = LerTextoIdentificacao(Item, QStringLiteral("situacao"));
        // An unknown situation is refused rather than taken as unavailable, so the boolean below
        // stands for exactly two texts.
        if (Situacao != QStringLiteral("disponivel") && Situacao != QStringLiteral("indisponivel"))
            LevantarRespostaIdentificacaoInvalida();
        Cliente.Disponivel = Situacao == QStringLiteral("disponivel");
        Pagina.Clientes.append(Cliente);
    }
    // The member is required even on the last page, where it is null; its absence is a malformed
    // answer, not the end of the list.
    const TJSONValor *Proximo = Valor.Membro(u"proximo_cursor");
    if (!Proximo)
        LevantarRespostaIdentificacaoInvalida();
    // A cursor beside an empty page is refused, since following it could go on without yielding a
    // client. Null leaves ProximoCursor unset, and the caller has to stop there: an empty cursor
    // given to Listar starts again at the first page.
    if (!Proximo->EhNulo()) {
        if (!Proximo->EhTexto() || !EhCredencialPlataforma(Proximo->ValorTexto()) ||
            Pagina.Clientes.isEmpty())
            LevantarRespostaIdentificacaoInvalida();
        Pagina.ProximoCursor = Proximo->ValorTexto();
    }
    return Pagina;
}

// The environment is normalised once, and that form is both sent and expected in the answer, so a
// destination for another environment is not taken for the chosen one.
TPlataformaVinculoDescobertaDestino TPlataformaIdentificacaoAcessoRemoto::Selecionar(const QString &AToken,
                                                                                     const QString &AAmbiente)
{
    ValidarCredencialIdentificacao(AToken);
    const QString Ambiente = NormalizarUUID(AAmbiente);
    if (Ambiente == TextoUUIDNulo())
        throw EArgumentException(QStringLiteral("Ambiente inválido."));
    return LerDestinoDescobertaDaResposta(
        FHTTP->PostJSONSemSessao(
            BaseIdentificacao + QStringLiteral("/clientes/selecao"),
            CorpoPlataforma(TMembrosPlataforma({{QStringLiteral("uuid_ambiente"), Ambiente}})), AToken),
        Ambiente);
}

// Fills the UUID and the login URL only; NomeCliente stays unset because it is not read from this
// answer. The URL passes through ValidarDestinoIdentificacao before it is stored, so callers
// receive that function's result and not the raw text.
TPlataformaVinculoDescobertaDestino LerDestinoDescobertaDaResposta(const THTTPResposta &AResposta,
                                                                   const QString &AAmbiente)
{
    const TJSONValor Valor = *LerRespostaIdentificacao(AResposta, {200});
    TPlataformaVinculoDescobertaDestino Destino;
    Destino.UUIDAmbiente = LerUUIDIdentificacao(Valor, QStringLiteral("uuid_ambiente"), AAmbiente);
    Destino.URLLogin = ValidarDestinoIdentificacao(LerTextoIdentificacao(Valor, QStringLiteral("url_login")));
    return Destino;
}

void TPlataformaIdentificacaoAcessoRemoto::Encerrar(const QString &AToken)
{
    ValidarCredencialIdentificacao(AToken);
    // The request has an empty body and only 204 is accepted. There is no content to read, so the
    // result is dropped and the call remains for its status check.
    LerRespostaIdentificacao(
        FHTTP->PostJSONSemSessao(BaseIdentificacao + QStringLiteral("/encerramento"), QString(), AToken),
        {204});
}

TPlataformaIdentificacaoResultado LerIdentificacaoRegistradaDaResposta(const THTTPResposta &AResposta,
                                                                       const QString &AUUID)
{
    const TJSONValor Valor = *LerRespostaIdentificacao(AResposta, {200, 201});
    TPlataformaIdentificacaoResultado Resultado;
    Resultado.UUIDIdentificacao = LerUUIDIdentificacao(Valor, QStringLiteral("uuid_identificacao"), AUUID);
    ExigirSituacaoIdentificacao(Valor, QStringLiteral("identificacao_registrada"));
    Resultado.ExpiraEmUTC = LerExpiracaoUTC(Valor);
    // Both 200 and 201 are success. Only 201 sets Criada, which lets the caller tell a new
    // registration from one answered with 200.
    Resultado.Criada = AResposta.CodigoStatus() == 201;
    return Resultado;
}

TPlataformaIdentificacaoDescobertaResultado
LerIdentificacaoConfirmadaDaResposta(const THTTPResposta &AResposta)
{
    const TJSONValor Valor = *LerRespostaIdentificacao(AResposta, {200});
    // The situation is required before the expiry is read, so a 200 answer with any other
    // situation yields no result.
    ExigirSituacaoIdentificacao(Valor, QStringLiteral("identificado"));
    TPlataformaIdentificacaoDescobertaResultado Resultado;
    Resultado.ExpiraEmUTC = LerExpiracaoUTC(Valor);
    return Resultado;
}
