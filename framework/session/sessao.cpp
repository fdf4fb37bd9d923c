/*
 * Keeps the application's login session: the HTTP client, the two tokens with their expiry times,
 * the user, and the chosen company and unit. A login builds the client from the configured
 * address, so a discovered destination has to be applied before it; choosing a context comes
 * after. Calls to the server take their token through one method that renews it when it is close
 * to expiry, asking for a new login if renewal is refused. Renewal runs under a recursive mutex,
 * while login-type operations exclude each other with an atomic flag. Failed logins, password
 * changes that demand a new login, and logout end in the same clearing routine.
 */
#include "framework/session/sessao.h"

#include "framework/base/ocupacao_atomica.h"
#include "framework/base/texto.h"
#include "framework/domain/uuid.h"
#include "framework/http/http.h"

namespace {

const QString GMensagemSessaoExpirada = QStringLiteral("Sua sessão expirou. Entre novamente no Quelvora.");
// The access token is renewed this long before it expires, so no request leaves with a token about to die.
constexpr qint64 GAntecedenciaRenovacaoMs = 60000;

// Points to the same object that GSessaoContexto owns, but as the concrete type; the two are set
// and cleared together.
TSessaoGerenciador *GSessaoGerenciador = nullptr;
std::shared_ptr<ISessaoContextoAutenticado> GSessaoContexto;

} // namespace

QDateTime RelogioSistemaUTC()
{
    return QDateTime::currentDateTimeUtc();
}

// Login-type operations never wait for each other: a second one while one runs fails at once.
class TSessaoGerenciador::TOperacaoPreLogin final
{
public:
    explicit TOperacaoPreLogin(std::atomic<int> &AFlag)
        : FOcupacao(AFlag, QStringLiteral("Já existe uma operação de login em andamento."))
    {}

private:
    TOcupacaoAtomica<EInvalidOpException> FOcupacao;
};

TSessaoGerenciador::TSessaoGerenciador(const TConfiguracaoDesktop &AConfiguracao, TRelogioUTC ARelogio)
    : FConfiguracao(AConfiguracao)
    , FRelogio(std::move(ARelogio))
{}

TSessaoGerenciador::~TSessaoGerenciador()
{
    LimparSessao();
}

// Before a login there is no client, so the configured address is given; it is empty after
// RemoverDestinoDescoberto.
QString TSessaoGerenciador::URLBase() const
{
    return FClienteHTTP ? FClienteHTTP->EnderecoBaseAPI() : FConfiguracao.URLAPI;
}

std::unique_ptr<THTTP> TSessaoGerenciador::CriarClienteHTTP()
{
    return std::make_unique<THTTP>(FConfiguracao.URLAPI, FConfiguracao.TempoLimiteConexaoMs,
                                   FConfiguracao.TempoLimiteRespostaMs);
}

// Expiry is not looked at: a session whose access token has run out still counts as authenticated,
// since RenovarTokenSeNecessario may yet revive it. A user on first access, or without a chosen
// context, counts too.
bool TSessaoGerenciador::EstaAutenticado()
{
    return FClienteHTTP && !FTokenAcesso.isEmpty() && FIdUsuario > 0;
}

bool TSessaoGerenciador::PossuiAcessoEContexto()
{
    return FIdEmpresa >= 1 && FIdUnidadeOper >= 1;
}

void TSessaoGerenciador::ExigirSessaoAutenticada()
{
    if (!EstaAutenticado())
        throw EInvalidOpException(QStringLiteral("Não existe uma sessão autenticada."));
}

// Shared by login, renewal and reauthentication. Company, unit and permissions are left alone, so
// the working context survives a renewal. Both expiries count from one clock reading taken after
// the answer arrived: 3600 seconds received at 12:00:00 expire at 13:00:00, and renewal starts
// from 12:59:00.
void TSessaoGerenciador::AplicarResultadoAutenticacao(const TAutenticacaoResultado &AResultado)
{
    const QDateTime agora = FRelogio();
    FTokenAcesso = AResultado.TokenAcesso;
    FTokenRenovacao = AResultado.TokenRenovacao;
    FDataHoraExpiracaoTokenAcesso = agora.addSecs(AResultado.SegundosParaExpirarAcesso);
    FDataHoraExpiracaoTokenRenovacao = agora.addSecs(AResultado.SegundosParaExpirarRenovacao);
    FIdUsuario = AResultado.IdUsuario;
    FLoginUsuario = AResultado.Login;
    FNomeUsuario = AResultado.NomeExibicao;
    FUsuarioEAdministradorSistema = AResultado.AdministradorSistema;
    FPrimeiroAcesso = AResultado.PrimeiroAcesso;
}

void TSessaoGerenciador::Autenticar(const QString &ALogin, const QString &ASenha,
                                    const QString &AIdentificacaoDispositivo)
{
    TOperacaoPreLogin operacao(FOperacaoPreLogin);
    // The earlier session is dropped before the attempt, so a failed login leaves nobody logged in
    // rather than the previous user.
    LimparSessao();
    try {
        // The client must exist first, because both API objects are given its raw pointer.
        FClienteHTTP = CriarClienteHTTP();
        FAPIAutenticacao = std::make_unique<TAutenticacaoAcessoRemoto>(FClienteHTTP.get());
        FAPIContextoAcesso = std::make_unique<TSelecaoEmpresaUnidadeAcessoRemoto>(FClienteHTTP.get());
        AplicarResultadoAutenticacao(FAPIAutenticacao->Login(ALogin, ASenha, AIdentificacaoDispositivo));
        // Kept only once the login has succeeded, for Reautenticar to send again.
        FIdentificacaoDispositivo = Trim(AIdentificacaoDispositivo);
    } catch (...) {
        LimparSessao();
        throw;
    }
}

TSelecaoEmpresaUnidadeOpcoes TSessaoGerenciador::ListarAcessoEContextos()
{
    ExigirSessaoAutenticada();
    const QString token = ObterTokenAcesso();
    TSelecaoEmpresaUnidadeOpcoes opcoes = FAPIContextoAcesso->Listar(token);
    // The count runs over all companies together: one with 2 units and one with 3 give 5.
    int unidades = 0;
    for (const TSelecaoEmpresaUnidadeOpcaoEmpresa &empresa : opcoes.Empresas)
        unidades += int(empresa.Units.size());
    FQuantidadeUnidadesDisponiveis = unidades;
    return opcoes;
}

void TSessaoGerenciador::SelecionarContextoAcesso(const TSelecaoEmpresaUnidadeOpcaoEmpresa &AEmpresa,
                                                  const TSelecaoEmpresaUnidadeOpcaoUnidade &AUnidade)
{
    ExigirSessaoAutenticada();
    // Checked before the token is fetched, so an invalid choice costs neither a renewal nor a
    // request.
    if (AEmpresa.Id <= 0 || AUnidade.Id <= 0)
        throw EArgumentException(QStringLiteral("Empresa e unidade devem ser informadas."));
    const QString token = ObterTokenAcesso();
    const TSelecaoEmpresaUnidadeSelecionada selecionada =
        FAPIContextoAcesso->Selecionar(token, AEmpresa.Id, AUnidade.Id);
    // The fields change only after the server has accepted the choice; an exception above leaves
    // the previous context in place. Ids and permissions come from the answer, names and code from
    // the options the caller passed.
    FIdEmpresa = selecionada.IdEmpresa;
    FIdUnidadeOper = selecionada.IdUnidade;
    FNomeEmpresa = TextoVazioOuBranco(AEmpresa.NomeExibicao) ? AEmpresa.RazaoSocial : AEmpresa.NomeExibicao;
    FCodigoUnidadeOper = AUnidade.Codigo;
    FNomeUnidadeOper = AUnidade.Nome;
    FPermissoesUsuario = selecionada.Permissoes;
}

QString TSessaoGerenciador::ObterTokenAcesso()
{
    // Concurrent callers wait here while one of them renews, then find the fresh token instead of
    // renewing again. The returned copy is made before the lock is released. The mutex has to be
    // recursive because Reautenticar locks it too and can be reached from a thread that already
    // holds it.
    std::lock_guard<std::recursive_mutex> bloqueio(FBloqueioDeRenovacaoToken);
    ExigirSessaoAutenticada();
    RenovarTokenSeNecessario(true);
    return FTokenAcesso;
}

// Callers hold FBloqueioDeRenovacaoToken. The steps are: keep a token with more than 60 seconds
// left, else use the renewal token, else ask the user to log in again if APermitirReautenticacao
// allows it.
void TSessaoGerenciador::RenovarTokenSeNecessario(bool APermitirReautenticacao)
{
    const QDateTime agora = FRelogio();
    if (FDataHoraExpiracaoTokenAcesso > agora.addMSecs(GAntecedenciaRenovacaoMs))
        return;
    // A renewal token that has reached its expiry is not sent at all; the code goes straight on to
    // reauthentication, as it does after a 401.
    if (!FTokenRenovacao.isEmpty() && agora < FDataHoraExpiracaoTokenRenovacao) {
        try {
            AplicarResultadoAutenticacao(FAPIAutenticacao->Renovar(FTokenRenovacao));
            return;
        } catch (const EHTTPErro &erro) {
            // Only a refusal ends the session; anything else (the server down, a bad answer) is the caller's
            // to see, with the session as it was.
            if (erro.CodigoStatusHTTP() != 401)
                throw;
        }
    }
    if (!APermitirReautenticacao)
        throw ESessaoExpirada(GMensagemSessaoExpirada);
    SolicitarReautenticacao();
}

// Runs the handler while ObterTokenAcesso still holds the renewal mutex. The handler may call
// Reautenticar on this same thread, but must not wait for another thread to do so, as that thread
// would block on the mutex.
void TSessaoGerenciador::SolicitarReautenticacao()
{
    if (!FOnSolicitarReautenticacao)
        throw ESessaoExpirada(GMensagemSessaoExpirada);
    if (FOnSolicitarReautenticacao() == rrsSessaoEncerrada)
        throw EAbort();
    // The handler's answer is not taken at its word: the session must really be authenticated
    // before the caller goes on to use the token.
    if (!EstaAutenticado())
        throw ESessaoExpirada(QStringLiteral("Não foi possível retomar a sessão atual."));
}

// The password is proven in one of two ways: with a usable token the server checks it directly;
// with an expired session it is used for a full login.
void TSessaoGerenciador::ValidarSenhaDesbloqueio(const QString &ASenha)
{
    ExigirSessaoAutenticada();
    std::lock_guard<std::recursive_mutex> bloqueio(FBloqueioDeRenovacaoToken);
    try {
        // False, because the password is already at hand and the user need not be asked for it
        // again.
        RenovarTokenSeNecessario(false);
    } catch (const ESessaoExpirada &) {
        Reautenticar(ASenha);
        return;
    }
    FAPIAutenticacao->ValidarSenhaDesbloqueio(FTokenAcesso, ASenha);
}

// Takes the token as a parameter because a login refused by Reautenticar leaves a token that was
// never stored in the session. Errors stop here so that they do not replace the exception the
// caller is about to raise.
void TSessaoGerenciador::EncerrarTokenIgnorandoErros(const QString &ATokenAcesso)
{
    try {
        FAPIAutenticacao->Logout(ATokenAcesso);
    } catch (const std::exception &) {
        // The token is abandoned anyway; the server lets it expire.
    }
}

// Logs the same user in again while keeping the client, the API objects and the working context.
// It needs a context already chosen, because it selects that context again for the new token.
void TSessaoGerenciador::Reautenticar(const QString &ASenha)
{
    std::lock_guard<std::recursive_mutex> bloqueio(FBloqueioDeRenovacaoToken);
    if (ASenha.isEmpty())
        throw EArgumentException(QStringLiteral("A senha deve ser informada."));
    if (FLoginUsuario.isEmpty() || FIdUsuario < 1 || !FAPIAutenticacao)
        throw ESessaoExpirada(GMensagemSessaoExpirada);
    if (!PossuiAcessoEContexto())
        throw EInvalidOpException(QStringLiteral("Não existe um contexto de trabalho selecionado."));

    struct TEstadoTokens
    {
        QString TokenAcesso, TokenRenovacao;
        QDateTime ExpiracaoAcesso, ExpiracaoRenovacao;
        int IdUsuario;
        QString Login, Nome;
        bool Administrador, PrimeiroAcesso;
    };
    // Snapshot for the rollback below. Company, unit and permissions are left out: the ids do not
    // change here, and the permissions are assigned only after the last check that can fail.
    const TEstadoTokens anterior{FTokenAcesso,
                                 FTokenRenovacao,
                                 FDataHoraExpiracaoTokenAcesso,
                                 FDataHoraExpiracaoTokenRenovacao,
                                 FIdUsuario,
                                 FLoginUsuario,
                                 FNomeUsuario,
                                 FUsuarioEAdministradorSistema,
                                 FPrimeiroAcesso};

    // The result stays in a local until the user checks pass, so a wrong password or another user
    // leaves the session as it was.
    const TAutenticacaoResultado resultado =
        FAPIAutenticacao->Login(FLoginUsuario, ASenha, FIdentificacaoDispositivo);
    if (resultado.IdUsuario != FIdUsuario || !MesmoTextoASCII(resultado.Login, FLoginUsuario)) {
        // The login did succeed on the server, so its token is ended there before being dropped
        // here.
        EncerrarTokenIgnorandoErros(resultado.TokenAcesso);
        throw ESessaoExpirada(QStringLiteral("A sessão somente pode ser retomada pelo mesmo usuário."));
    }
    if (resultado.PrimeiroAcesso) {
        EncerrarTokenIgnorandoErros(resultado.TokenAcesso);
        throw ESessaoExpirada(
            QStringLiteral("A senha desse usuário precisa ser alterada antes de continuar."));
    }
    AplicarResultadoAutenticacao(resultado);
    try {
        const TSelecaoEmpresaUnidadeSelecionada selecionada =
            FAPIContextoAcesso->Selecionar(FTokenAcesso, FIdEmpresa, FIdUnidadeOper);
        if (selecionada.IdEmpresa != FIdEmpresa || selecionada.IdUnidade != FIdUnidadeOper)
            throw EInvalidOpException(QStringLiteral("A API retornou um contexto diferente do solicitado."));
        FPermissoesUsuario = selecionada.Permissoes;
    } catch (...) {
        // Ends the new token, not the one being restored. The final throw passes on the original
        // error, whatever happened during the logout.
        EncerrarTokenIgnorandoErros(resultado.TokenAcesso);
        FTokenAcesso = anterior.TokenAcesso;
        FTokenRenovacao = anterior.TokenRenovacao;
        FDataHoraExpiracaoTokenAcesso = anterior.ExpiracaoAcesso;
        FDataHoraExpiracaoTokenRenovacao = anterior.ExpiracaoRenovacao;
        FIdUsuario = anterior.IdUsuario;
        FLoginUsuario = anterior.Login;
        FNomeUsuario = anterior.Nome;
        FUsuarioEAdministradorSistema = anterior.Administrador;
        FPrimeiroAcesso = anterior.PrimeiroAcesso;
        throw;
    }
}

void TSessaoGerenciador::AlterarSenha(const QString &ASenhaAtual, const QString &ANovaSenha,
                                      const QString &AConfirmacaoSenha)
{
    ExigirSessaoAutenticada();
    // If the server refuses the change, the exception skips the clearing and the session goes on.
    FAPIAutenticacao->AlterarSenha(ObterTokenAcesso(), ASenhaAtual, ANovaSenha, AConfirmacaoSenha);
    // The new password must be proven by a new login.
    LimparSessao();
}

// Unlike AlterarSenha, keeps the session and its tokens after the change.
void TSessaoGerenciador::AlterarSenhaAtual(const QString &ASenhaAtual, const QString &ANovaSenha)
{
    ExigirSessaoAutenticada();
    FAPIAutenticacao->AlterarSenhaAtual(ObterTokenAcesso(), ASenhaAtual, ANovaSenha);
}

void TSessaoGerenciador::EncerrarSessao()
{
    // Clears the local session on every way out, including an exception such as the server being
    // down, which still reaches the caller. Being declared before the lock, it runs after the
    // mutex is released.
    struct TLimparAoSair
    {
        TSessaoGerenciador *Sessao;
        ~TLimparAoSair() { Sessao->LimparSessao(); }
    } limpar{this};

    if (EstaAutenticado() && FAPIAutenticacao) {
        std::lock_guard<std::recursive_mutex> bloqueio(FBloqueioDeRenovacaoToken);
        try {
            // A token near expiry is renewed first so that the logout is sent with a usable one;
            // false keeps the user from being asked for a password just to leave.
            RenovarTokenSeNecessario(false);
            FAPIAutenticacao->Logout(FTokenAcesso);
        } catch (const ESessaoExpirada &) {
            // Nothing left to log out on the server.
        }
    }
}

void TSessaoGerenciador::LimparSessao()
{
    // The API objects go before the client whose raw pointer they were given. FConfiguracao and
    // the discovered destination are not touched, so the next login goes to the same address.
    FAPIContextoAcesso.reset();
    FAPIAutenticacao.reset();
    FClienteHTTP.reset();
    FTokenAcesso.clear();
    FTokenRenovacao.clear();
    FDataHoraExpiracaoTokenAcesso = QDateTime();
    FDataHoraExpiracaoTokenRenovacao = QDateTime();
    FIdentificacaoDispositivo.clear();
    FIdUsuario = 0;
    FLoginUsuario.clear();
    FNomeUsuario.clear();
    FUsuarioEAdministradorSistema = false;
    FPrimeiroAcesso = false;
    FIdEmpresa = 0;
    FNomeEmpresa.clear();
    FIdUnidadeOper = 0;
    FCodigoUnidadeOper.clear();
    FNomeUnidadeOper.clear();
    FQuantidadeUnidadesDisponiveis = 0;
    FPermissoesUsuario.clear();
}

void TSessaoGerenciador::AplicarDestinoDescoberto(const TPlataformaVinculoDescobertaDestino &ADestino,
                                                  const QString &AURLCentral)
{
    TOperacaoPreLogin operacao(FOperacaoPreLogin);
    if (EstaAutenticado())
        throw EInvalidOpException(QStringLiteral("Encerre a sessão antes de escolher outro cliente."));
    // All checks come before LimparSessao, so a refused destination leaves session and
    // configuration unchanged. The nil UUID is well formed and therefore needs its own test.
    const QString uuid = NormalizarUUID(ADestino.UUIDAmbiente);
    if (uuid == TextoUUIDNulo())
        throw EArgumentException(QStringLiteral("O ambiente selecionado é inválido."));
    THTTP::ValidarDestinoHTTPS(ADestino.URLLogin);
    const QString origem = AURLCentral.isEmpty() ? QString() : THTTP::NormalizarOrigem(AURLCentral, true);

    LimparSessao();
    FConfiguracao.URLAPI = ADestino.URLLogin;
    // The remembered login belonged to the previous address and must not be offered for the new
    // one.
    FConfiguracao.UltimoLogin.clear();
    FConfiguracao.LembrarUltimoLogin = false;
    FUUIDAmbienteDescoberto = uuid;
    FOrigemDestinoDescoberto = origem;
}

void TSessaoGerenciador::RemoverDestinoDescoberto()
{
    TOperacaoPreLogin operacao(FOperacaoPreLogin);
    if (EstaAutenticado())
        throw EInvalidOpException(QStringLiteral("Encerre a sessão antes de remover a conexão."));
    LimparSessao();
    // The address is left empty, not set back to the one in use before the discovery; another
    // destination has to be applied before the next login.
    FConfiguracao.URLAPI.clear();
    FConfiguracao.UltimoLogin.clear();
    FConfiguracao.LembrarUltimoLogin = false;
    FUUIDAmbienteDescoberto.clear();
    FOrigemDestinoDescoberto.clear();
}

TPlataformaVinculoDescobertaDestino TSessaoGerenciador::ObterDestinoParaLembrar(const QString &AURLCentral)
{
    TOperacaoPreLogin operacao(FOperacaoPreLogin);
    // An empty UUID means the address did not come from a discovery, so there is nothing to
    // remember. A user on first access still has to change the password, so that login does not
    // count yet.
    if (FUUIDAmbienteDescoberto.isEmpty() || !EstaAutenticado() || FPrimeiroAcesso)
        throw EInvalidOpException(
            QStringLiteral("O cliente só pode ser lembrado depois de um login válido."));
    // Both sides are in normalized form, and a destination is given out only for the central
    // origin it was discovered through.
    if (THTTP::NormalizarOrigem(AURLCentral, true) != FOrigemDestinoDescoberto)
        throw EInvalidOpException(
            QStringLiteral("A entrada central não corresponde ao cliente selecionado."));
    return TPlataformaVinculoDescobertaDestino{FUUIDAmbienteDescoberto, FConfiguracao.URLAPI, QString()};
}

void TSessaoGerenciador::SalvarPreferenciaLogin(bool ALembrarUltimoLogin, const QString &AUltimoLogin,
                                                bool APersistirConfiguracao)
{
    // A discovered destination is not the configured API: its logins do not belong in the machine's file.
    if (APersistirConfiguracao && FUUIDAmbienteDescoberto.isEmpty())
        FConfiguracao.SalvarPreferenciaLogin(ALembrarUltimoLogin, AUltimoLogin);
    // The values in memory change even when the file is not written. Saving comes first, so if it
    // throws they stay as they were; with ALembrarUltimoLogin false the login is blanked.
    FConfiguracao.LembrarUltimoLogin = ALembrarUltimoLogin;
    FConfiguracao.UltimoLogin = ALembrarUltimoLogin ? Trim(AUltimoLogin) : QString();
}

void CriarSessaoGerenciador(const TConfiguracaoDesktop &AConfiguracao,
                            const TPlataformaIdentidadeAplicacao &AIdentidade)
{
    // A second call does nothing, even with another configuration; LiberarSessaoGerenciador must
    // come first.
    if (GSessaoGerenciador)
        return;
    THTTP::ConfigurarIdentidadeAplicacao(AIdentidade);
    auto sessao = std::make_shared<TSessaoGerenciador>(AConfiguracao);
    // The raw pointer is taken before the move, which leaves the local shared pointer empty.
    GSessaoGerenciador = sessao.get();
    GSessaoContexto = std::move(sessao);
}

void LiberarSessaoGerenciador()
{
    GSessaoGerenciador = nullptr;
    // Gives up only this reference: whoever still holds the result of SessaoContextoAutenticado
    // keeps the object alive, and its destructor runs when the last holder lets go.
    GSessaoContexto.reset();
}

// Null before CriarSessaoGerenciador and after LiberarSessaoGerenciador; the pointer gives no
// ownership, unlike the shared one below.
TSessaoGerenciador *SessaoGerenciador()
{
    return GSessaoGerenciador;
}

std::shared_ptr<ISessaoContextoAutenticado> SessaoContextoAutenticado()
{
    return GSessaoContexto;
}
