/*
 * Carries one registration from the e-mail code to a ready environment. A new one goes through
 * EnviarCodigo, Confirmar, Prever, Finalizar and then Consultar; a stored one can go straight to
 * Consultar. These calls share the request in FPedido and are guarded by FEmOperacao. FPersistido
 * marks the point after which the e-mail and the names can no longer change, so a repeated
 * finalisation concerns the same request.
 */
#include "shell/plataforma_cadastro_assistente_coordenacao.h"

#include "framework/base/ocupacao_atomica.h"
#include "framework/base/texto.h"
#include "framework/domain/email.h"
#include "framework/domain/uuid.h"
#include "framework/http/http.h"
#include "framework/session/segredo_windows.h"
#include "shell/plataforma_cadastro_acesso_remoto.h"
#include "shell/plataforma_cadastro_solicitacao_local.h"
#include "shell/plataforma_identificacao_acesso_remoto.h"
#include "shell/plataforma_identificacao_coordenacao.h"

namespace {

using TOcupacaoCadastro = TOcupacaoAtomica<EInvalidOpException>;
const QString MensagemCadastroOcupado = QStringLiteral("Aguarde a operação em andamento.");

} // namespace

TPlataformaCadastroAssistenteOperacoes::TPlataformaCadastroAssistenteOperacoes(
    const QString &AURL, const QString &ADiretorio, const QString &AUUID, const TTemposPlataforma &ATempos)
{
    // Normalised first because the same text serves both the HTTP client and the local store of
    // requests.
    FURL = TPlataformaCadastroAcessoRemoto::NormalizarEnderecoCentral(AURL);
    FDiretorio = ADiretorio;
    // Built in order of dependence: the API clients borrow FHTTP, and the identification flow
    // borrows its API client.
    FHTTP = std::make_unique<THTTP>(FURL, ATempos.ConexaoMs, ATempos.RespostaMs);
    FAPIIdentificacao = std::make_unique<TPlataformaIdentificacaoAcessoRemoto>(FHTTP.get());
    FIdentificacao = std::make_unique<TPlataformaIdentificacaoFluxo>(FAPIIdentificacao.get());
    FAPICadastro = std::make_unique<TPlataformaCadastroAutomaticoAcessoRemoto>(FHTTP.get());
    if (!AUUID.isEmpty()) {
        FPedido = TPlataformaCadastroSolicitacaoLocal(FURL, FDiretorio, AUUID).Carregar();
        FEmail = FPedido.EmailResponsavel;
        FPersistido = true;
    } else {
        // The UUID and the credential are chosen once per object, so retries after a lost answer
        // still name the same request.
        FPedido.UUIDSolicitacao = NovoUUID();
        FPedido.CredencialContinuacao = GerarCredencialSegura();
    }
}

TPlataformaCadastroAssistenteOperacoes::~TPlataformaCadastroAssistenteOperacoes()
{
    // Overwritten before it is cleared, because clear alone lets go of the text without replacing
    // its characters.
    FPedido.CredencialContinuacao.fill(QLatin1Char('0'));
    FPedido.CredencialContinuacao.clear();
    // Users go before what they use: the flow, then the API clients, and FHTTP last.
    FIdentificacao.reset();
    FAPIIdentificacao.reset();
    FAPICadastro.reset();
    FHTTP.reset();
}

// Brings the identification flow to a state from which a code can be sent, then sends it. What is
// needed first depends on where an earlier attempt stopped.
void TPlataformaCadastroAssistenteOperacoes::EnviarCodigo(const QString &AEmail)
{
    TOcupacaoCadastro Ocupacao(FEmOperacao, MensagemCadastroOcupado);
    const QString Email = NormalizarEmail(AEmail);
    if (FPersistido && Email != FEmail)
        throw EInvalidOpException(QStringLiteral("O e-mail deste pedido não pode ser substituído."));
    // The flow belongs to the previous address, so it is dropped before the switch below reads its
    // state.
    if (!FEmail.isEmpty() && Email != FEmail)
        FIdentificacao->Descartar();
    // Recorded before any network call: if the sending fails, a retry with the same address
    // continues the flow instead of discarding it.
    FEmail = Email;
    switch (FIdentificacao->Estado()) {
    case aifNaoIniciado:
    case aifEncerrado:
        FIdentificacao->Iniciar(Email);
        break;
    case aifRegistroPendente:
        FIdentificacao->RepetirRegistro();
        break;
    case aifSessaoRecusada:
        FIdentificacao->Descartar();
        FIdentificacao->Iniciar(Email);
        break;
    default:
        break;
    }
    FIdentificacao->EnviarCodigo();
}

void TPlataformaCadastroAssistenteOperacoes::Confirmar(const QString &ACodigo)
{
    TOcupacaoCadastro Ocupacao(FEmOperacao, MensagemCadastroOcupado);
    // A confirmation left pending is repeated by the flow itself, and ACodigo is not used in that
    // case.
    if (FIdentificacao->Estado() == aifConfirmacaoPendente)
        FIdentificacao->RepetirConfirmacao();
    else
        FIdentificacao->Confirmar(ACodigo);
    FReconfirmarEmail = false;
}

// Reacts only to status 401 with this exact error code; other failures leave the confirmed
// identification in place. It does not rethrow, which is left to the callers, and it runs inside
// their guard, so it must not take the guard again.
void TPlataformaCadastroAssistenteOperacoes::TratarRecusaDaIdentificacao(const std::exception &AErro)
{
    const auto *Erro = dynamic_cast<const EHTTPErro *>(&AErro);
    if (Erro && Erro->CodigoStatusHTTP() == 401 &&
        Erro->CodigoErro() == QStringLiteral("IDENTIFICACAO_NAO_AUTORIZADA")) {
        FReconfirmarEmail = true;
        FIdentificacao->Descartar();
    }
}

QString TPlataformaCadastroAssistenteOperacoes::Prever(const QString &ANomeEmpresa)
{
    TOcupacaoCadastro Ocupacao(FEmOperacao, MensagemCadastroOcupado);
    const QString Token = FIdentificacao->TokenConfirmado();
    try {
        return FAPICadastro->Prever(FPedido.UUIDSolicitacao, ANomeEmpresa, Token);
    } catch (const EHTTPErro &Erro) {
        TratarRecusaDaIdentificacao(Erro);
        throw;
    }
}

void TPlataformaCadastroAssistenteOperacoes::Finalizar(const QString &ANomeEmpresa,
                                                       const QString &ANomeResponsavel, const QString &ACNPJ,
                                                       const QString &ALogin, const QString &ASenha)
{
    TOcupacaoCadastro Ocupacao(FEmOperacao, MensagemCadastroOcupado);
    if (FPersistido) {
        // A retry must bring the stored names; outer spaces do not count, so " Acme " still
        // matches "Acme".
        if (Trim(ANomeEmpresa) != FPedido.NomeEmpresa || Trim(ANomeResponsavel) != FPedido.NomeResponsavel)
            throw EInvalidOpException(QStringLiteral("Os nomes deste pedido não podem ser substituídos."));
    } else {
        // Works on a copy: if Preservar raises, FPedido and FPersistido keep their values and the
        // names can still be changed.
        TPlataformaCadastroSolicitacao Pedido = FPedido;
        Pedido.NomeEmpresa = Trim(ANomeEmpresa);
        Pedido.NomeResponsavel = Trim(ANomeResponsavel);
        Pedido.EmailResponsavel = FEmail;
        // On disk before anything is sent, so a finalisation whose answer is lost can still be followed.
        TPlataformaCadastroSolicitacaoLocal(FURL, FDiretorio, Pedido.UUIDSolicitacao).Preservar(Pedido);
        FPedido = Pedido;
        FPersistido = true;
    }
    TPlataformaCadastroAutomaticoParametros Parametros;
    Parametros.Cadastro = FPedido;
    Parametros.TokenIdentificacao = FIdentificacao->TokenConfirmado();
    Parametros.CNPJ = ACNPJ;
    Parametros.LoginAdministrador = ALogin;
    Parametros.SenhaAdministrador = ASenha;
    // Its destructor clears the token and the password from the parameters however the function
    // ends, by return or by exception.
    struct TLimparSegredos
    {
        TPlataformaCadastroAutomaticoParametros &Parametros;
        ~TLimparSegredos()
        {
            Parametros.TokenIdentificacao.clear();
            Parametros.SenhaAdministrador.clear();
        }
    } Limpar{Parametros};
    try {
        FAPICadastro->Finalizar(Parametros);
    } catch (const EHTTPErro &Erro) {
        TratarRecusaDaIdentificacao(Erro);
        // Replaces the message but keeps the status, error code and request id, so the caller can
        // still tell failures apart.
        throw EHTTPErro(QStringLiteral("Não foi possível confirmar a finalização do cadastro."),
                        Erro.CodigoStatusHTTP(), Erro.CodigoErro(), Erro.IdRequisicao());
    }
}

// Asks the automatic road first. Only a 409 with CADASTRO_CONFLITO leads on to the manual one;
// other errors reach the caller.
TPlataformaCadastroAutomaticoResultadoConsulta TPlataformaCadastroAssistenteOperacoes::Consultar()
{
    TOcupacaoCadastro Ocupacao(FEmOperacao, MensagemCadastroOcupado);
    if (!FPersistido)
        throw EInvalidOpException(QStringLiteral("O cadastro ainda não foi finalizado."));
    try {
        return FAPICadastro->Consultar(FPedido.UUIDSolicitacao, FPedido.CredencialContinuacao);
    } catch (const EHTTPErro &Erro) {
        if (Erro.CodigoStatusHTTP() != 409 || Erro.CodigoErro() != QStringLiteral("CADASTRO_CONFLITO"))
            throw;
    }
    // The automatic road no longer answers for this request: the manual road's follow-up says where it is.
    const TPlataformaCadastroAcompanhamento Acompanhamento =
        TPlataformaCadastroAcessoRemoto(FHTTP.get())
            .Consultar(FPedido.UUIDSolicitacao, FPedido.CredencialContinuacao);
    TPlataformaCadastroAutomaticoResultadoConsulta Resultado;
    // Starts from the unfavourable state. "pronto" needs both the address and the environment
    // UUID, since the manual follow-up may bring an address alone.
    Resultado.Situacao = QStringLiteral("indisponivel");
    Resultado.Host = Acompanhamento.HostReservado;
    Resultado.Etapa = 5;
    if (!Acompanhamento.URLPrimeiroLogin.isEmpty() && !Acompanhamento.UUIDAmbiente.isEmpty()) {
        Resultado.Situacao = QStringLiteral("pronto");
        Resultado.Destino.URLLogin = Acompanhamento.URLPrimeiroLogin;
        Resultado.Destino.UUIDAmbiente = Acompanhamento.UUIDAmbiente;
    }
    return Resultado;
}
