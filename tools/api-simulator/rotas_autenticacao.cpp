/*
 * Answers the session, password and context requests under "/auth/". Except for Login and Renovar,
 * which work from credentials or a refresh token, the handlers start from the session in the
 * request and turn it into its user through UsuarioDaSessao. A refusal is thrown as ERespostaErro
 * with a status, a code and a message, so a handler that reaches its last line has passed its
 * checks. Sessions and users live in TEstadoSimulador and are changed through references, so a new
 * password or context stays for later requests.
 */
#include "tools/api-simulator/rotas_autenticacao.h"

#include "tools/api-simulator/rotas_simulador.h"

namespace {

// Both limits are inclusive and count characters, not bytes. The message in ConferirNovaSenha
// spells out 8 and 128 as text, so a change here has to be made there too.
constexpr std::size_t GTamanhoMinimoSenha = 8;
constexpr std::size_t GTamanhoMaximoSenha = 128;

// Login and Renovar share this body, so a client can handle both answers with the same code.
// "primeiro_acesso" goes with the tokens because such a user does get a session, but the context
// routes refuse it until the password is changed.
TJSON RespostaAutenticacao(const TUsuarioSimulado &AUsuario, const TTokensEmitidos &ATokens)
{
    return TJSON{{"access_token", ATokens.TokenAcesso},
                 {"refresh_token", ATokens.TokenRenovacao},
                 {"expires_in", ATokens.SegundosParaExpirarAcesso},
                 {"refresh_expires_in", ATokens.SegundosParaExpirarRenovacao},
                 {"usuario",
                  {{"id", AUsuario.Id},
                   {"login", AUsuario.Login},
                   {"nome_exibicao", AUsuario.NomeExibicao},
                   {"administrador_sistema", AUsuario.AdministradorSistema},
                   {"primeiro_acesso", AUsuario.PrimeiroAcesso}}}};
}

// Returns a reference to the stored user, not a copy: the password handlers write through it.
TUsuarioSimulado &UsuarioDaSessao(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao)
{
    TUsuarioSimulado *usuario = AEstado.UsuarioPorId(ASessao.IdUsuario);
    // The session may name a user that UsuarioPorId doesn't find; the caller then gets a 401
    // instead of a null pointer.
    if (!usuario)
        throw ERespostaErro(401, "TOKEN_INVALIDO", "Token de acesso inválido ou encerrado.");
    return *usuario;
}

// A user on first access has only one thing to do: choose a password.
void ExigirSenhaDefinitiva(const TUsuarioSimulado &AUsuario)
{
    // Called by the two context handlers only. Logout, unlock and both password changes stay open
    // to a user on first access, who otherwise could not get out of that state.
    if (AUsuario.PrimeiroAcesso)
        throw ERespostaErro(403, "TROCA_SENHA_OBRIGATORIA",
                            "A senha desse usuário precisa ser alterada antes de continuar.");
}

// Characters, not bytes: the client counts what the user typed.
std::size_t CaracteresUTF8(const std::string &ATexto)
{
    std::size_t quantidade = 0;
    // A UTF-8 continuation byte has the form 10xxxxxx, so masking it with 0xC0 gives 0x80 and it
    // isn't counted. "ação" has 6 bytes, of which two are continuation bytes, and gives 4.
    for (unsigned char c : ATexto)
        quantidade += (c & 0xC0) != 0x80 ? 1 : 0;
    return quantidade;
}

// A wrong current password answers 422 here, while Login and Desbloquear answer 401 for a wrong
// password.
void ConferirSenhaAtual(const TUsuarioSimulado &AUsuario, const std::string &ASenhaAtual)
{
    if (ASenhaAtual != AUsuario.Senha)
        throw ERespostaErro(422, "SENHA_ATUAL_INVALIDA", "A senha atual não confere.");
}

void ConferirNovaSenha(const std::string &ANovaSenha)
{
    const std::size_t tamanho = CaracteresUTF8(ANovaSenha);
    // A password of 7 characters is refused, one of 8 or 128 passes, and 129 is refused again.
    if (tamanho < GTamanhoMinimoSenha || tamanho > GTamanhoMaximoSenha)
        throw ERespostaErro(422, "NOVA_SENHA_INVALIDA", "A nova senha deve ter entre 8 e 128 caracteres.");
}

// The company with the units the user may choose in it.
TJSON EmpresaJSON(const TEstadoSimulador &AEstado, const TUsuarioSimulado &AUsuario,
                  const TEmpresaSimulada &AEmpresa)
{
    // Starts as an empty array, not as a null value, so a company without a usable unit still
    // sends "unidades" as [].
    TJSON unidades = TJSON::array();
    for (const TUnidadeSimulada &unidade : AEmpresa.Unidades)
        if (AEstado.UsuarioPodeUsar(AUsuario, AEmpresa.Id, unidade.Id))
            unidades.push_back({{"id", unidade.Id},
                                {"codigo", unidade.Codigo},
                                {"nome", unidade.Nome},
                                {"tipo", unidade.Tipo}});
    return TJSON{{"id", AEmpresa.Id},
                 {"nome_legal", AEmpresa.NomeLegal},
                 {"nome_exibicao", AEmpresa.NomeExibicao},
                 {"empresa_padrao", AEmpresa.EmpresaPadrao},
                 {"unidades", std::move(unidades)}};
}

void Login(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta)
{
    const TJSON corpo = LerCorpoJSON(APedido);
    const std::string login = LerTexto(corpo, "login");
    const std::string senha = LerTexto(corpo, "senha");
    // The value is read and dropped: nothing in the session opened below depends on it.
    LerTexto(corpo, "identificacao_dispositivo");
    const TUsuarioSimulado *usuario = AEstado.UsuarioPorLogin(login);
    // An unknown login and a wrong password get the same answer, so the reply doesn't tell which
    // logins exist. The null test has to come first, as the password is read through the pointer.
    if (!usuario || usuario->Senha != senha)
        throw ERespostaErro(401, "CREDENCIAIS_INVALIDAS", "Login ou senha inválidos.");
    ResponderJSON(AResposta, RespostaAutenticacao(*usuario, AEstado.AbrirSessao(usuario->Id)));
}

void Renovar(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta)
{
    const std::string token = LerTexto(LerCorpoJSON(APedido), "refresh_token");
    TSituacaoToken situacao = TSituacaoToken::Desconhecido;
    // The lookup gives two results: the session as a pointer and the state of the token through
    // the second argument.
    TSessaoSimulada *sessao = AEstado.SessaoPorTokenRenovacao(token, situacao);
    // Expiry is tested before the null pointer so that an expired token keeps its own code,
    // whatever pointer comes with it.
    if (situacao == TSituacaoToken::Expirado)
        throw ERespostaErro(401, "TOKEN_RENOVACAO_EXPIRADO", "Sua sessão expirou. Entre novamente.");
    if (!sessao)
        throw ERespostaErro(401, "TOKEN_RENOVACAO_INVALIDO",
                            "Sessão encerrada ou inválida. Entre novamente.");
    // The user is found before RenovarSessao runs, so a session whose user is gone ends in a 401
    // with no new tokens issued.
    const TUsuarioSimulado &usuario = UsuarioDaSessao(AEstado, *sessao);
    ResponderJSON(AResposta, RespostaAutenticacao(usuario, AEstado.RenovarSessao(*sessao)));
}

void Logout(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta)
{
    AEstado.EncerrarSessao(ExigirSessao(AEstado, APedido).Id);
    ResponderSemConteudo(AResposta);
}

// Only compares the password with that of the session's user. It issues no tokens and changes
// nothing in the session.
void Desbloquear(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta)
{
    const TUsuarioSimulado &usuario = UsuarioDaSessao(AEstado, ExigirSessao(AEstado, APedido));
    if (LerTexto(LerCorpoJSON(APedido), "senha") != usuario.Senha)
        throw ERespostaErro(401, "CREDENCIAIS_INVALIDAS", "Senha inválida.");
    ResponderSemConteudo(AResposta);
}

// First access: the password proven by a new login, so every session of the user ends here.
void DefinirSenha(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta)
{
    TUsuarioSimulado &usuario = UsuarioDaSessao(AEstado, ExigirSessao(AEstado, APedido));
    const TJSON corpo = LerCorpoJSON(APedido);
    const std::string senhaAtual = LerTexto(corpo, "senha_atual");
    const std::string novaSenha = LerTexto(corpo, "nova_senha");
    const std::string confirmacao = LerTexto(corpo, "confirmacao_senha");
    // The order of the checks decides which error is reported when several fields are wrong:
    // current password, then length, then confirmation. The user is written only after all three
    // pass.
    ConferirSenhaAtual(usuario, senhaAtual);
    ConferirNovaSenha(novaSenha);
    if (confirmacao != novaSenha)
        throw ERespostaErro(422, "CONFIRMACAO_SENHA_INVALIDA", "A confirmação da nova senha não confere.");
    usuario.Senha = novaSenha;
    usuario.PrimeiroAcesso = false;
    // The session that made this request ends as well, so the client has to log in with the new
    // password after this answer.
    AEstado.EncerrarSessoesDoUsuario(usuario.Id);
    ResponderSemConteudo(AResposta);
}

// From inside a working session, which goes on.
void AlterarSenha(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta)
{
    TUsuarioSimulado &usuario = UsuarioDaSessao(AEstado, ExigirSessao(AEstado, APedido));
    const TJSON corpo = LerCorpoJSON(APedido);
    const std::string senhaAtual = LerTexto(corpo, "senha_atual");
    const std::string novaSenha = LerTexto(corpo, "nova_senha");
    // No confirmation field is read here, unlike in DefinirSenha; the current password and the
    // length are the checks.
    ConferirSenhaAtual(usuario, senhaAtual);
    ConferirNovaSenha(novaSenha);
    usuario.Senha = novaSenha;
    // Clearing the flag here too means that a user on first access who comes by this route is no
    // longer stopped by ExigirSenhaDefinitiva.
    usuario.PrimeiroAcesso = false;
    ResponderSemConteudo(AResposta);
}

void ListarContextos(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta)
{
    const TSessaoSimulada &sessao = ExigirSessao(AEstado, APedido);
    const TUsuarioSimulado &usuario = UsuarioDaSessao(AEstado, sessao);
    ExigirSenhaDefinitiva(usuario);

    TJSON corpo = TJSON::object();
    // Company 0 means that no context was chosen yet; "contexto_atual" is then left out instead of
    // being sent with zeros.
    if (sessao.IdEmpresa != 0)
        corpo["contexto_atual"] = {{"id_empresa", sessao.IdEmpresa}, {"id_unidade", sessao.IdUnidade}};
    TJSON empresas = TJSON::array();
    // An id without a matching company is skipped. A company where the user may use no unit is
    // still listed, with an empty "unidades".
    for (int idEmpresa : usuario.IdsEmpresas)
        if (const TEmpresaSimulada *empresa = AEstado.EmpresaPorId(idEmpresa))
            empresas.push_back(EmpresaJSON(AEstado, usuario, *empresa));
    corpo["empresas"] = std::move(empresas);
    ResponderJSON(AResposta, corpo);
}

void SelecionarContexto(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                        httplib::Response &AResposta)
{
    // A non-const reference, because the chosen context is stored in the session itself and lasts
    // for its later requests.
    TSessaoSimulada &sessao = ExigirSessao(AEstado, APedido);
    const TUsuarioSimulado &usuario = UsuarioDaSessao(AEstado, sessao);
    ExigirSenhaDefinitiva(usuario);
    const TJSON corpo = LerCorpoJSON(APedido);
    const int idEmpresa = LerInteiro(corpo, "id_empresa");
    const int idUnidade = LerInteiro(corpo, "id_unidade");
    // Checked before the session is written, so a refused choice leaves the previous context in
    // force.
    if (!AEstado.UsuarioPodeUsar(usuario, idEmpresa, idUnidade))
        throw ERespostaErro(403, "CONTEXTO_NAO_PERMITIDO",
                            "O usuário não tem acesso à empresa e à unidade informadas.");
    sessao.IdEmpresa = idEmpresa;
    sessao.IdUnidade = idUnidade;
    // The permissions depend on the company alone, so two units of one company give the same list
    // for a user.
    ResponderJSON(AResposta, {{"id_empresa", idEmpresa},
                              {"id_unidade", idUnidade},
                              {"permissoes", AEstado.PermissoesNaEmpresa(usuario, idEmpresa)}});
}

} // namespace

// The two password routes are easy to mix up: PUT "/auth/senha" ends the user's sessions, POST
// "/auth/alterar-senha" keeps the current one going.
void RegistrarRotasAutenticacao(TRotasSimulador &ARotas)
{
    ARotas.Post("/auth/login", Login);
    ARotas.Post("/auth/refresh", Renovar);
    ARotas.Post("/auth/logout", Logout);
    ARotas.Post("/auth/desbloquear", Desbloquear);
    ARotas.Put("/auth/senha", DefinirSenha);
    ARotas.Post("/auth/alterar-senha", AlterarSenha);
    ARotas.Get("/auth/contextos", ListarContextos);
    ARotas.Put("/auth/contexto", SelecionarContexto);
}
