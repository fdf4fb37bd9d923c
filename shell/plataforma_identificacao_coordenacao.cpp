/*
 * Drives one e-mail identification as a state machine over the remote API. Iniciar creates the
 * secrets and registers them, EnviarCodigo asks for the code, Confirmar trades it for a usable
 * token, Listar and Selecionar work with that token, and Encerrar ends it at the platform. Public
 * operations take the occupation on FEmExecucao first and then check FEstado, so the private
 * helpers run with the occupation already held. A step that can fail in transit stores its data
 * and a pending state before the call, which is what lets it be repeated with the same values.
 */
#include "shell/plataforma_identificacao_coordenacao.h"

#include "framework/base/ocupacao_atomica.h"
#include "framework/domain/email.h"
#include "framework/domain/uuid.h"
#include "framework/domain/validacao_entrada.h"
#include "framework/http/http.h"
#include "framework/session/segredo_windows.h"
#include "shell/plataforma_identificacao_acesso_remoto.h"

#include <algorithm>

namespace {

using TOcupacaoIdentificacao = TOcupacaoAtomica<EPlataformaIdentificacaoFluxo>;
const QString MensagemIdentificacaoOcupada =
    QStringLiteral("Aguarde a operação de identificação em andamento.");

} // namespace

TPlataformaIdentificacaoFluxo::TPlataformaIdentificacaoFluxo(TPlataformaIdentificacaoAcessoRemoto *AAPI)
    : FAPI(AAPI)
{
    // The API is only borrowed and must outlive this object.
    if (!AAPI)
        throw EArgumentNilException(QStringLiteral("AAPI"));
}

TPlataformaIdentificacaoFluxo::~TPlataformaIdentificacaoFluxo()
{
    EsquecerTudo();
}

// Called after the occupation is taken, so no other operation can change FEstado between this
// check and the work.
void TPlataformaIdentificacaoFluxo::ExigirEstado(
    std::initializer_list<TPlataformaIdentificacaoFluxoEstado> AEstados) const
{
    if (std::find(AEstados.begin(), AEstados.end(), FEstado) == AEstados.end())
        throw EPlataformaIdentificacaoFluxo(
            QStringLiteral("Esta operação não está disponível neste passo da identificação."));
}

// Leaves FEstado alone: the caller must set the state that goes with the empty data.
void TPlataformaIdentificacaoFluxo::EsquecerTudo()
{
    FDados = TPlataformaIdentificacaoSolicitacao();
    FToken.clear();
    FCodigo.clear();
    FExpiracaoIdentificacao = QDateTime();
    FExpiracaoDescoberta = QDateTime();
}

TPlataformaIdentificacaoResultado TPlataformaIdentificacaoFluxo::Registrar()
{
    // If Criar throws, the lines below do not run and the state stays aifRegistroPendente, the one
    // RepetirRegistro requires.
    const TPlataformaIdentificacaoResultado Resultado = FAPI->Criar(FDados);
    FExpiracaoIdentificacao = Resultado.ExpiraEmUTC;
    FEstado = aifAguardandoCodigo;
    return Resultado;
}

TPlataformaIdentificacaoResultado TPlataformaIdentificacaoFluxo::Iniciar(const QString &AEmail)
{
    TOcupacaoIdentificacao Ocupacao(FEmExecucao, MensagemIdentificacaoOcupada);
    ExigirEstado({aifNaoIniciado, aifEncerrado});
    // Everything that can fail locally comes before EsquecerTudo, so a bad e-mail leaves the
    // previous state and data as they were.
    const QString Email = NormalizarEmail(AEmail);
    if (!EhEmailValido(Email))
        throw EArgumentException(QStringLiteral("Informe um e-mail válido."));
    const QString UUID = NovoUUID();
    const QString Credencial = GerarCredencialSegura();
    // The token is created now but is first sent by ConfirmarCodigo; Criar receives only FDados.
    const QString Token = GerarCredencialSegura();
    if (Token == Credencial)
        throw EPlataformaIdentificacaoFluxo(
            QStringLiteral("Não foi possível gerar credenciais independentes."));
    EsquecerTudo();
    FDados.UUIDIdentificacao = UUID;
    FDados.Email = Email;
    FDados.CredencialIdentificacao = Credencial;
    FToken = Token;
    // Set before the request: if the answer is lost, the retry sends the same UUID and credential
    // instead of opening a second identification.
    FEstado = aifRegistroPendente;
    return Registrar();
}

TPlataformaIdentificacaoResultado TPlataformaIdentificacaoFluxo::RepetirRegistro()
{
    TOcupacaoIdentificacao Ocupacao(FEmExecucao, MensagemIdentificacaoOcupada);
    ExigirEstado({aifRegistroPendente});
    return Registrar();
}

void TPlataformaIdentificacaoFluxo::EnviarCodigo()
{
    TOcupacaoIdentificacao Ocupacao(FEmExecucao, MensagemIdentificacaoOcupada);
    ExigirEstado({aifAguardandoCodigo});
    FAPI->EnviarConfirmacao(FDados.UUIDIdentificacao, FDados.CredencialIdentificacao);
}

TPlataformaIdentificacaoDescobertaResultado TPlataformaIdentificacaoFluxo::ConfirmarCodigo()
{
    try {
        const TPlataformaIdentificacaoDescobertaResultado Resultado =
            FAPI->Confirmar({FDados.UUIDIdentificacao, FDados.CredencialIdentificacao, FCodigo, FToken});
        // Once confirmed, only the token is needed, so the code and the registration data are
        // dropped.
        FExpiracaoDescoberta = Resultado.ExpiraEmUTC;
        FCodigo.clear();
        FDados = TPlataformaIdentificacaoSolicitacao();
        FEstado = aifIdentificado;
        return Resultado;
    } catch (const EHTTPErro &Erro) {
        // The platform judged this code: the user must type another. Anything else leaves the attempt open,
        // so repeating it asks about the same code.
        if (Erro.CodigoStatusHTTP() >= 400 && Erro.CodigoStatusHTTP() <= 499) {
            // FDados and FToken stay for the next code. For example, a 422 returns to
            // aifAguardandoCodigo, while a 503 keeps FCodigo and aifConfirmacaoPendente for
            // RepetirConfirmacao.
            FCodigo.clear();
            FEstado = aifAguardandoCodigo;
        }
        throw;
    }
}

TPlataformaIdentificacaoDescobertaResultado TPlataformaIdentificacaoFluxo::Confirmar(const QString &ACodigo)
{
    TOcupacaoIdentificacao Ocupacao(FEmExecucao, MensagemIdentificacaoOcupada);
    ExigirEstado({aifAguardandoCodigo});
    if (!EhCodigoConfirmacaoValido(ACodigo))
        throw EArgumentException(QStringLiteral("Informe o código de seis dígitos."));
    FCodigo = ACodigo;
    FEstado = aifConfirmacaoPendente;
    return ConfirmarCodigo();
}

TPlataformaIdentificacaoDescobertaResultado TPlataformaIdentificacaoFluxo::RepetirConfirmacao()
{
    TOcupacaoIdentificacao Ocupacao(FEmExecucao, MensagemIdentificacaoOcupada);
    ExigirEstado({aifConfirmacaoPendente});
    return ConfirmarCodigo();
}

QString TPlataformaIdentificacaoFluxo::TokenConfirmado()
{
    TOcupacaoIdentificacao Ocupacao(FEmExecucao, MensagemIdentificacaoOcupada);
    ExigirEstado({aifIdentificado});
    return FToken;
}

// Rethrows the error just to learn its type, and swallows it here; the caller's own "throw" then
// passes the original on. AErro must not be null. Only a 401 changes the state, so after a timeout
// the listing can be tried again.
void TPlataformaIdentificacaoFluxo::MarcarRecusaDaSessao(const std::exception_ptr &AErro)
{
    try {
        std::rethrow_exception(AErro);
    } catch (const EHTTPErro &Erro) {
        if (Erro.CodigoStatusHTTP() == 401)
            FEstado = aifSessaoRecusada;
    } catch (...) {
    }
}

TPlataformaVinculoDescobertaPagina TPlataformaIdentificacaoFluxo::Listar(const QString &ACursor, int ALimite)
{
    TOcupacaoIdentificacao Ocupacao(FEmExecucao, MensagemIdentificacaoOcupada);
    ExigirEstado({aifIdentificado});
    try {
        return FAPI->Listar(FToken, ACursor, ALimite);
    } catch (...) {
        MarcarRecusaDaSessao(std::current_exception());
        throw;
    }
}

TPlataformaVinculoDescobertaDestino TPlataformaIdentificacaoFluxo::Selecionar(const QString &AUUIDAmbiente)
{
    TOcupacaoIdentificacao Ocupacao(FEmExecucao, MensagemIdentificacaoOcupada);
    ExigirEstado({aifIdentificado});
    try {
        return FAPI->Selecionar(FToken, AUUIDAmbiente);
    } catch (...) {
        MarcarRecusaDaSessao(std::current_exception());
        throw;
    }
}

void TPlataformaIdentificacaoFluxo::Encerrar()
{
    TOcupacaoIdentificacao Ocupacao(FEmExecucao, MensagemIdentificacaoOcupada);
    // aifConfirmacaoPendente is accepted because the platform may have taken the token even though
    // its answer never arrived.
    ExigirEstado({aifIdentificado, aifSessaoRecusada, aifConfirmacaoPendente, aifEncerramentoPendente});
    // From here only ending or discarding is possible. FToken is kept until the platform answers,
    // since a repeated call needs it.
    FEstado = aifEncerramentoPendente;
    FCodigo.clear();
    FDados = TPlataformaIdentificacaoSolicitacao();
    FAPI->Encerrar(FToken);
    EsquecerTudo();
    FEstado = aifEncerrado;
}

// Local only: nothing is sent, so a token the platform already knows is not ended there. Works
// from whatever state, but still fails while another operation runs.
void TPlataformaIdentificacaoFluxo::Descartar()
{
    TOcupacaoIdentificacao Ocupacao(FEmExecucao, MensagemIdentificacaoOcupada);
    EsquecerTudo();
    FEstado = aifNaoIniciado;
}
