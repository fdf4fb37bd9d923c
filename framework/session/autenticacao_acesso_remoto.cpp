/*
 * Turns each session operation into one request under "/auth/" through the THTTP it was given, and
 * checks the status the answer must have. Login and renewal expect 200 and pass the body to one
 * shared reader; the other operations expect 204 and return nothing, so a normal return is their
 * only sign of success. Request bodies come from CorpoJSON, except for logout, which sends an
 * empty one.
 */
#include "framework/session/autenticacao_acesso_remoto.h"

#include "framework/http/http.h"
#include "framework/http/resposta_api.h"
#include "framework/json/json.h"

namespace {

QString CorpoJSON(std::initializer_list<std::pair<const char *, QString>> AMembros)
{
    TJSONValor objeto = TJSONValor::Objeto();
    for (const auto &[nome, valor] : AMembros)
        objeto.AdicionarMembro(QString::fromLatin1(nome), TJSONValor::Texto(valor));
    // fromLatin1 makes one character of each byte, so this relies on EscreverJSON giving ASCII
    // only: a raw UTF-8 "ã" (2 bytes) would become 2 characters.
    return QString::fromLatin1(EscreverJSON(objeto));
}

TAutenticacaoResultado LerAutenticacao(const THTTPResposta &AResposta)
{
    const TJSONValor corpo = LerObjetoDaResposta(
        AResposta, QStringLiteral("A API retornou uma resposta de autenticação inválida."));
    // Absent and null are told apart from other bad bodies here, so that a missing user gets its
    // own message before the member is read as an object.
    const TJSONValor *usuarioMembro = corpo.Membro(u"usuario");
    if (!usuarioMembro || usuarioMembro->EhNulo())
        LevantarRespostaInvalida(AResposta, QStringLiteral("A API não retornou os dados do usuário."));
    const TJSONValor &usuario = LerObjetoJSON(corpo, QStringLiteral("usuario"));

    TAutenticacaoResultado resultado;
    resultado.TokenAcesso = LerTextoJSON(corpo, QStringLiteral("access_token"));
    resultado.TokenRenovacao = LerTextoJSON(corpo, QStringLiteral("refresh_token"));
    // Both expiries stay as durations: 900 is kept as 900, and the caller must note when the
    // answer came to know when it ends.
    resultado.SegundosParaExpirarAcesso = LerInteiroJSON(corpo, QStringLiteral("expires_in"));
    resultado.SegundosParaExpirarRenovacao = LerInteiroJSON(corpo, QStringLiteral("refresh_expires_in"));
    resultado.IdUsuario = LerInteiroJSON(usuario, QStringLiteral("id"));
    resultado.Login = LerTextoJSON(usuario, QStringLiteral("login"));
    resultado.NomeExibicao = LerTextoJSON(usuario, QStringLiteral("nome_exibicao"));
    resultado.AdministradorSistema = LerBooleanoJSON(usuario, QStringLiteral("administrador_sistema"));
    resultado.PrimeiroAcesso = LerBooleanoJSON(usuario, QStringLiteral("primeiro_acesso"));
    return resultado;
}

} // namespace

// Null is refused here because the other methods use FHTTP unchecked. The object it points to must
// outlive this one.
TAutenticacaoAcessoRemoto::TAutenticacaoAcessoRemoto(THTTP *AHTTP)
    : FHTTP(AHTTP)
{
    if (!FHTTP)
        throw EArgumentNilException(QStringLiteral("AHTTP"));
}

TAutenticacaoResultado TAutenticacaoAcessoRemoto::Login(const QString &ALogin, const QString &ASenha,
                                                        const QString &AIdentificacaoDispositivo)
{
    const QString corpo = CorpoJSON(
        {{"login", ALogin}, {"senha", ASenha}, {"identificacao_dispositivo", AIdentificacaoDispositivo}});
    const THTTPResposta resposta = FHTTP->PostJSON(QStringLiteral("/auth/login"), corpo);
    // The status comes before the body, so that an error answer is not read as an authentication.
    ExigirStatus(resposta, 200);
    return LerAutenticacao(resposta);
}

TAutenticacaoResultado TAutenticacaoAcessoRemoto::Renovar(const QString &ATokenRenovacao)
{
    // The renewal token travels in the body, with no access token. The result carries a renewal
    // token too, read from this answer.
    const THTTPResposta resposta =
        FHTTP->PostJSON(QStringLiteral("/auth/refresh"), CorpoJSON({{"refresh_token", ATokenRenovacao}}));
    ExigirStatus(resposta, 200);
    return LerAutenticacao(resposta);
}

void TAutenticacaoAcessoRemoto::Logout(const QString &ATokenAcesso)
{
    ExigirStatus(FHTTP->PostAutenticado(QStringLiteral("/auth/logout"), QString(), ATokenAcesso), 204);
}

void TAutenticacaoAcessoRemoto::ValidarSenhaDesbloqueio(const QString &ATokenAcesso, const QString &ASenha)
{
    ExigirStatus(FHTTP->PostAutenticado(QStringLiteral("/auth/desbloquear"), CorpoJSON({{"senha", ASenha}}),
                                        ATokenAcesso),
                 204);
}

void TAutenticacaoAcessoRemoto::AlterarSenha(const QString &ATokenAcesso, const QString &ASenhaAtual,
                                             const QString &ANovaSenha, const QString &AConfirmacaoSenha)
{
    // The confirmation is sent as typed; it is not compared with the new password here.
    const QString corpo = CorpoJSON(
        {{"senha_atual", ASenhaAtual}, {"nova_senha", ANovaSenha}, {"confirmacao_senha", AConfirmacaoSenha}});
    ExigirStatus(FHTTP->PutAutenticado(QStringLiteral("/auth/senha"), corpo, ATokenAcesso), 204);
}

void TAutenticacaoAcessoRemoto::AlterarSenhaAtual(const QString &ATokenAcesso, const QString &ASenhaAtual,
                                                  const QString &ANovaSenha)
{
    // Unlike AlterarSenha, this sends no confirmation and uses POST on another route.
    const QString corpo = CorpoJSON({{"senha_atual", ASenhaAtual}, {"nova_senha", ANovaSenha}});
    ExigirStatus(FHTTP->PostAutenticado(QStringLiteral("/auth/alterar-senha"), corpo, ATokenAcesso), 204);
}
