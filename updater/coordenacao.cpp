#include "updater/coordenacao.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_exclusivo.h"
#include "framework/base/arquivo_ini.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "platform/evento_nomeado.h"
#include "update-client/armazenamento_compartilhado.h"
#include "update-client/configuracao_canal.h"
#include "update-client/executavel_validacao.h"
#include "update-client/manifesto_aceitacao.h"
#include "update-client/manifesto_consulta.h"
#include "update-client/retomada_no_login.h"
#include "updater/processos_atualizador.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

[[noreturn]] void Falhar(const QString &AMensagem)
{
    throw EAtualizacaoCoordenacaoErro(AMensagem);
}

// The operation has ended ("falhou" is recorded) and the user must still see why: the guarded steps pass it
// on without recording "interrompido" over it.
QUELVORA_DECLARAR_EXCECAO(EAtualizacaoEncerradaComFalha, EAtualizacaoCoordenacaoErro);

const QString CSecaoResultado = u"RESULTADO"_s;
const QString CPrefixoOperacao = u"/OPERACAOATUALIZACAO="_s;
const QString CPrefixoExecucao = u"/EXECUTARATUALIZACAO="_s;
const QString CPrefixoRetomada = u"/RETOMARATUALIZACAO="_s;
const QString CPrefixoExecucaoRetomada = u"/EXECUTARRETOMADAATUALIZACAO="_s;
const QString CPrefixoFinalizar = u"/FINALIZARRETOMADAATUALIZACAO="_s;

// Starts the installed updater elevated with its switch. What an administrator is asked to run as root is
// the program the machine installed, owned by root and out of every other user's reach, never a file the
// requesting user could have put or changed; a refusal is the start's failure.
void IniciarExecutor(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                     const TAtualizacaoOperacao &AOperacao, const QString &APrefixo,
                     TAtualizacaoWindowsProcessoInicioResultado &AResultado)
{
    AResultado = {};
    const QString pasta = PastaInstalacaoDaMaquina();
    const QString executor = pasta + u'/' + AConfiguracao.NomeAtualizador;
    try {
        VerificarArquivoDoSistema(executor);
    } catch (const EOSError &e) {
        AResultado.Erro = e.Message();
        return;
    }
    const QString argumentos = APrefixo + AOperacao.Id;
    if (AConfiguracao.ElevarExecutor)
        IniciarProcessoElevado(executor, argumentos, pasta, AResultado);
    else
        IniciarProcesso(executor, argumentos, pasta, AResultado);
}

std::unique_ptr<TEventoNomeado> AbrirEventoOperacao(const QString &ANome)
{
    try {
        auto evento = TEventoNomeado::Abrir(ANome);
        if (evento == nullptr)
            throw EOSError(QString(), ENOENT);
        return evento;
    } catch (const EOSError &e) {
        Falhar(u"A comunicação entre o aplicativo e o atualizador foi interrompida: "_s +
               MensagemErroSistema(e.ErrorCode()));
    }
}

void SinalizarPreparado(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                        const TAtualizacaoOperacao &AOperacao, const QString &AEstado,
                        const QString &AMensagem)
{
    GravarResultadoOperacao(AOperacao, AEstado, AMensagem);
    const auto evento = AbrirEventoOperacao(MontarNomeEventoPreparado(AConfiguracao.Produto, AOperacao.Id));
    try {
        evento->Definir();
    } catch (const EOSError &) {
        Falhar(u"Não foi possível liberar o encerramento do aplicativo."_s);
    }
}

TAtualizacaoInstalacaoConfiguracao
CriarConfiguracaoInstalacao(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                            const TAtualizacaoOperacao &AOperacao)
{
    TAtualizacaoInstalacaoConfiguracao instalacao = TAtualizacaoInstalacaoConfiguracao::Create(
        AConfiguracao.Produto, AOperacao.Canal, AOperacao.ExecutavelInstalado, AConfiguracao.Identidade,
        AConfiguracao.Arquitetura);
    instalacao.Solicitante = AOperacao.Solicitante;
    instalacao.RaizArmazenamento = AConfiguracao.RaizArmazenamento;
    instalacao.Recuperacao.RaizArmazenamento = AConfiguracao.RaizArmazenamento;
    return instalacao;
}

void AbrirAplicativo(const TAtualizacaoOperacao &AOperacao, bool AConfirmar, bool AFinalizar,
                     TAtualizacaoWindowsProcessoInicioResultado &AResultado)
{
    if (AConfirmar && AFinalizar)
        Falhar(u"A abertura do aplicativo recebeu duas finalidades incompatíveis."_s);
    const QString argumentos = AConfirmar   ? CPrefixoOperacao + AOperacao.Id
                               : AFinalizar ? CPrefixoFinalizar + AOperacao.Id
                                            : QString();
    IniciarProcessoComoUsuarioDesktop(AOperacao.ExecutavelInstalado, argumentos,
                                      AOperacao.DiretorioInstalacao, AResultado);
}

void ReabrirAplicativoParaFinalizar(const TAtualizacaoOperacao &AOperacao)
{
    TAtualizacaoWindowsProcessoInicioResultado resultado;
    AbrirAplicativo(AOperacao, false, true, resultado);
    if (!resultado.Iniciado)
        Falhar(u"O aplicativo não pôde ser reaberto: "_s + resultado.Erro);
}

// No installer could be run to restore the previous version, so the installation stays as the update left
// it, which a later attempt cannot change until something fills the recovery store again. The client
// installed there is reopened (it removes the operation's resume entry), the operation ends, and the error
// box says what happened and what to do.
[[noreturn]] void EncerrarSemRecuperacao(const TAtualizacaoOperacao &AOperacao, const QString &AMotivo)
{
    QString mensagem = AMotivo + u" O aplicativo instalado foi reaberto; se ele não funcionar, instale "
                                 u"novamente o Quelvora ERP com o instalador da versão desejada."_s;
    try {
        ReabrirAplicativoParaFinalizar(AOperacao);
    } catch (const Exception &e) {
        mensagem = AMotivo + u' ' + e.Message() +
                   u" Instale novamente o Quelvora ERP com o instalador da versão desejada."_s;
    }
    GravarResultadoOperacao(AOperacao, u"falhou"_s, mensagem);
    throw EAtualizacaoEncerradaComFalha(mensagem);
}

void RestaurarVersaoAnterior(const TAtualizacaoOperacao &AOperacao,
                             const TAtualizacaoInstalacaoConfiguracao &AInstalacao, const QString &AMotivo,
                             quint32 ACodigo)
{
    GravarResultadoOperacao(AOperacao, u"restaurando"_s, AMotivo);
    TAtualizacaoInstalacaoResultado resultado;
    RestaurarEBloquear(AInstalacao, AOperacao.Manifesto, AOperacao.Id, resultado, ACodigo);
    switch (resultado.Situacao) {
    case TAtualizacaoInstalacaoSituacao::arRetornoPendenteReinicio:
        GravarResultadoOperacao(AOperacao, u"retorno_reinicio_pendente"_s, resultado.Mensagem);
        return;
    case TAtualizacaoInstalacaoSituacao::arRetornoConcluido:
        ReabrirAplicativoParaFinalizar(AOperacao);
        GravarResultadoOperacao(AOperacao, u"falhou"_s, AMotivo + u" A versão anterior foi restaurada."_s);
        return;
    default: {
        const QString mensagem =
            AMotivo + u" A versão anterior não pôde ser restaurada: "_s + resultado.Mensagem;
        if (resultado.SemInstaladorRecuperavel)
            EncerrarSemRecuperacao(AOperacao, mensagem);
        Falhar(mensagem);
    }
    }
}

void ConfirmarVersaoNova(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                         const TAtualizacaoOperacao &AOperacao,
                         const TAtualizacaoInstalacaoConfiguracao &AInstalacao,
                         const TEventoNomeado &AEventoConfirmado)
{
    TAtualizacaoWindowsProcessoInicioResultado aplicativo;
    AbrirAplicativo(AOperacao, true, false, aplicativo);
    if (!aplicativo.Iniciado) {
        RestaurarVersaoAnterior(AOperacao, AInstalacao,
                                u"A versão nova não iniciou para confirmar a atualização."_s, 9001);
        return;
    }
    TEventoNomeado::TResultadoEspera espera = TEventoNomeado::TResultadoEspera::TempoEsgotado;
    try {
        espera = AEventoConfirmado.Aguardar(static_cast<int>(AConfiguracao.ConfirmacaoTimeoutMs),
                                            static_cast<pid_t>(aplicativo.Id));
    } catch (const EOSError &) {
        Falhar(u"Não foi possível aguardar a confirmação do aplicativo."_s);
    }
    switch (espera) {
    case TEventoNomeado::TResultadoEspera::Definido:
        GuardarInstaladorRecuperavel(AInstalacao, AOperacao.Manifesto, AOperacao.ArquivoPacote);
        GravarResultadoOperacao(AOperacao, u"concluido"_s, u"A versão nova iniciou e foi confirmada."_s);
        return;
    case TEventoNomeado::TResultadoEspera::TempoEsgotado:
        FecharJanelasVisiveis(aplicativo.Id);
        try {
            aplicativo.Handle->Aguardar(-1);
        } catch (const EOSError &) {
            Falhar(u"Não foi possível aguardar o encerramento normal do aplicativo."_s);
        }
        break;
    case TEventoNomeado::TResultadoEspera::ProcessoEncerrado:
        break;
    }
    RestaurarVersaoAnterior(AOperacao, AInstalacao, u"A versão nova não confirmou o início."_s, 9001);
}

// The last state this process recorded: root's own knowledge of where its operation stands.
QString &UltimoEstadoGravado()
{
    static QString estado;
    return estado;
}

// Once the operation has ended, nothing is left to resume: root's manifest goes with the mode.
struct TRemocaoManifestoDoExecutor
{
    QString Arquivo;
    ~TRemocaoManifestoDoExecutor()
    {
        if (!Arquivo.isEmpty() && EhEstadoFinal(UltimoEstadoGravado()))
            QFile::remove(Arquivo);
    }
};

// The operation as the elevated executor acts on it. The requester wrote its folder, so only what root can
// tell for itself is believed: the installation is the one the machine's record names (an operation that
// records another was not asked for by the installed client) at the version its client file carries; the
// folder's files are read only when they are the requester's or root's. The manifest is one nobody else
// could have written: in the unsigned modality root fetches it from the official origin and accepts it
// itself, and the requester's copy must be that one; a signed one is believed for its signature. Root keeps
// what it accepted (ArquivoManifestoDoExecutor).
TAtualizacaoOperacao CarregarOperacaoElevada(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                                             const QString &AId)
{
    TAtualizacaoOperacao operacao = LerOperacaoRegistrada(AConfiguracao.Operacao, AId);
    const QString pasta = PastaInstalacaoDaMaquina();
    if (QDir::cleanPath(operacao.DiretorioInstalacao) != pasta)
        Falhar(u"A operação não foi iniciada pelo aplicativo instalado esperado."_s);
    operacao.DiretorioInstalacao = pasta;
    operacao.ExecutavelInstalado = pasta + u'/' + AConfiguracao.NomeExecutavel;
    try {
        LerVersaoAtualizadorInstalado(operacao.ExecutavelInstalado, operacao.VersaoAtual,
                                      operacao.BuildAtual);
    } catch (const Exception &) {
        Falhar(u"A instalação atual registrada na operação é inválida."_s);
    }
    return operacao;
}

// Root installs from the channel the machine's policy names, never from one the requester chose by where it
// left its operation: one found under another channel is refused before root fetches or accepts anything for
// it. A resume needs no such check: it acts only on the manifest root kept after this one passed.
void ExigirCanalDaPolitica(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                           const TAtualizacaoOperacao &AOperacao)
{
    if (LerCanalPolitica(AConfiguracao.RaizArmazenamento, AConfiguracao.Produto) != AOperacao.Canal)
        Falhar(
            u"A operação foi pedida em um canal de atualização diferente do definido para este computador."_s);
}

TAtualizacaoAlvo AlvoDoExecutor(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                                const TAtualizacaoOperacao &AOperacao)
{
    return TAtualizacaoAlvo::Create(AConfiguracao.Produto, AOperacao.Canal, AConfiguracao.Arquitetura,
                                    AOperacao.VersaoAtual, AOperacao.BuildAtual);
}

// Mode 1: the manifest is accepted now, and kept.
void AceitarManifestoDoExecutor(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                                TAtualizacaoOperacao &AOperacao)
{
    const TAtualizacaoAlvo alvo = AlvoDoExecutor(AConfiguracao, AOperacao);
    const QString &publicador = AConfiguracao.Identidade.PublicadorEsperado;
    if (AConfiguracao.Identidade.Modalidade == TAtualizacaoModalidade::amSemAssinatura) {
        QByteArray publicado;
        ConsultarManifesto(
            TAtualizacaoManifestoConsultaConfiguracao::Create(AConfiguracao.OrigemAtualizacoes, 5000, 15000,
                                                              30000, AConfiguracao.Identidade.Modalidade),
            publicador, alvo, AOperacao.Manifesto, publicado);
        if (publicado != AOperacao.ManifestoAssinado)
            Falhar(u"O manifesto da operação não é o publicado pela origem oficial das atualizações."_s);
    } else {
        AceitarManifesto(AOperacao.ManifestoAssinado, publicador, alvo, AOperacao.Manifesto,
                         AConfiguracao.Identidade.Modalidade, AConfiguracao.AgoraUtc);
    }
    EscreverArquivoAtomico(ArquivoManifestoDoExecutor(AConfiguracao, AOperacao), AOperacao.ManifestoAssinado,
                           {}, 0600);
}

// Mode 3: the manifest root kept, accepted again now when it still is (AManifestoVigente), else read only
// as describing this installation, which leaves only the way back open. False when root kept none: the
// executor never reached the installation, whatever the requester's folder says.
bool CarregarManifestoDoExecutor(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                                 TAtualizacaoOperacao &AOperacao, bool &AManifestoVigente)
{
    const QString arquivo = ArquivoManifestoDoExecutor(AConfiguracao, AOperacao);
    AManifestoVigente = false;
    if (!QFileInfo::exists(arquivo))
        return false;
    AOperacao.ManifestoAssinado = LerArquivoExclusivo(arquivo, LimiteManifestoBytes);
    const TAtualizacaoAlvo alvo = AlvoDoExecutor(AConfiguracao, AOperacao);
    const QString &publicador = AConfiguracao.Identidade.PublicadorEsperado;
    try {
        AceitarManifesto(AOperacao.ManifestoAssinado, publicador, alvo, AOperacao.Manifesto,
                         AConfiguracao.Identidade.Modalidade, AConfiguracao.AgoraUtc);
        AManifestoVigente = true;
    } catch (const EAtualizacaoManifestoNaoAceito &) {
        AOperacao.Manifesto = LerManifestoDaInstalacao(AOperacao.ManifestoAssinado, publicador, alvo,
                                                       AConfiguracao.Identidade.Modalidade);
    }
    return true;
}

// Runs AEtapas; any error is recorded as "interrompido" before it goes on.
template<typename TEtapas>
void ExecutarGuardado(const TAtualizacaoOperacao &AOperacao, TEtapas AEtapas)
{
    try {
        AEtapas();
    } catch (const EAtualizacaoEncerradaComFalha &) {
        throw;
    } catch (const Exception &e) {
        GravarResultadoOperacao(AOperacao, u"interrompido"_s, e.Message());
        throw;
    }
}

// A root process started through the elevation helper has no runtime folder of its own; the events of the
// operation live in the desktop user's, where the client created them.
void UsarPastaEventosDoUsuario()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    if (const std::optional<uid_t> usuario = UsuarioAreaDeTrabalho())
        qputenv("XDG_RUNTIME_DIR", QByteArray("/run/user/") + QByteArray::number(*usuario));
}

// The event the elevated executor creates must be one the desktop user's client can open and set. It lies
// in that user's runtime folder, so it is handed over through the descriptor root holds, never by its name.
void EntregarEventoAoUsuario(const TEventoNomeado &AEvento)
{
    const std::optional<uid_t> usuario = UsuarioAreaDeTrabalho();
    if (!usuario.has_value())
        return;
    passwd dados{};
    passwd *registro = nullptr;
    char memoria[4096];
    if (::getpwuid_r(*usuario, &dados, memoria, sizeof memoria, &registro) != 0 || registro == nullptr)
        return;
    try {
        AEvento.EntregarAoUsuario(registro->pw_uid, registro->pw_gid);
    } catch (const EOSError &e) {
        LevantarErroSistema(u"Não foi possível entregar o sinal de confirmação ao usuário:"_s, e.ErrorCode());
    }
}

QString &OrigemAtualizacoesDefinida()
{
    static QString origem;
    return origem;
}

} // namespace

void LerModoAtualizador(const QStringList &AArgumentos, TModoAtualizador &AModo, QString &AIdOperacao)
{
    if (AArgumentos.size() != 1)
        Falhar(u"O atualizador exige uma única operação identificada."_s);
    const QString argumento = AArgumentos.at(0);
    // Only ASCII letters change case, as in the client's switches: a full case mapping would also read
    // letters of other scripts (a dotless "ı" is "I" in capitals) as the switch's own.
    const QString maiusculo = MaiusculasASCII(argumento);
    const std::pair<QString, TModoAtualizador> prefixos[] = {
        {CPrefixoOperacao, TModoAtualizador::Operacao},
        {CPrefixoExecucao, TModoAtualizador::Execucao},
        {CPrefixoExecucaoRetomada, TModoAtualizador::ExecucaoRetomada},
        {CPrefixoRetomada, TModoAtualizador::Retomada}};
    for (const auto &[prefixo, modo] : prefixos) {
        if (maiusculo.startsWith(prefixo)) {
            AModo = modo;
            AIdOperacao = NormalizarIdOperacao(argumento.mid(prefixo.size()));
            return;
        }
    }
    Falhar(u"O parâmetro do atualizador não é reconhecido."_s);
}

TAtualizacaoCoordenacaoConfiguracao ConfiguracaoDoAtualizador()
{
    TAtualizacaoCoordenacaoConfiguracao configuracao = TAtualizacaoCoordenacaoConfiguracao::Create(
        u"quelvora-erp-desktop"_s, u"Quelvora.ERP"_s, u"Quelvora.ERP.Atualizador"_s,
        TAtualizacaoPacoteIdentidade::Create(u"Quelvora ERP"_s, QString(),
                                             TAtualizacaoModalidade::amSemAssinatura),
        ArquiteturaDestaCompilacao(), 300000);
    if (!OrigemAtualizacoesDefinida().isEmpty())
        configuracao.OrigemAtualizacoes = OrigemAtualizacoesDefinida();
    return configuracao;
}

void DefinirOrigemAtualizacoesAtualizador(const QString &AOrigem)
{
    OrigemAtualizacoesDefinida() = AOrigem;
}

int ExecutarProgramaAtualizador(const std::function<void()> &ATrabalho,
                                const std::function<void(const QString &)> &AMostrarErro)
{
    try {
        ATrabalho();
        return 0;
    } catch (...) {
        const QString mensagem = MensagemDaExcecao(std::current_exception());
        try {
            AMostrarErro(mensagem);
        } catch (...) {
            // The box itself failed: the exit code still tells the client.
        }
        return 1;
    }
}

void ExecutarModoAtualizador(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao, TModoAtualizador AModo,
                             const QString &AIdOperacao)
{
    switch (AModo) {
    case TModoAtualizador::Operacao:
        IniciarOperacao(AConfiguracao, AIdOperacao);
        return;
    case TModoAtualizador::Execucao:
        ExecutarAtualizacao(AConfiguracao, AIdOperacao);
        return;
    case TModoAtualizador::Retomada:
        RetomarAtualizacao(AConfiguracao, AIdOperacao);
        return;
    case TModoAtualizador::ExecucaoRetomada:
        ExecutarRetomada(AConfiguracao, AIdOperacao);
        return;
    }
}

void GravarResultadoOperacao(const TAtualizacaoOperacao &AOperacao, const QString &AEstado,
                             const QString &AMensagem)
{
    TArquivoIni ini;
    ini.EscreverTexto(CSecaoResultado, u"ESTADO"_s, AEstado);
    ini.EscreverTexto(CSecaoResultado, u"MENSAGEM"_s, AMensagem);
    // The requester owns the folder and may have put anything beside the file.
    GravarNoArmazenamento(CaminhoResultadoOperacao(AOperacao), ini.ParaBytes());
    UltimoEstadoGravado() = AEstado;
}

QString ArquivoManifestoDoExecutor(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                                   const TAtualizacaoOperacao &AOperacao)
{
    return PastaInstaladores(CriarConfiguracaoInstalacao(AConfiguracao, AOperacao)) + u"/manifesto."_s +
           AOperacao.Id;
}

bool EhEstadoFinal(const QString &AEstado)
{
    return AEstado == u"concluido"_s || AEstado == u"falhou"_s || AEstado == u"cancelado"_s;
}

void IniciarOperacao(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao, const QString &AIdOperacao)
{
    ValidarConfiguracaoCoordenacao(AConfiguracao);
    const TAtualizacaoOperacao operacao = CarregarOperacao(AConfiguracao.Operacao, AIdOperacao);
    TAtualizacaoWindowsProcessoInicioResultado resultado;
    IniciarExecutor(AConfiguracao, operacao, CPrefixoExecucao, resultado);
    if (resultado.Iniciado)
        return;
    if (resultado.Cancelado)
        SinalizarPreparado(AConfiguracao, operacao, u"cancelado"_s,
                           u"A autorização do Windows foi cancelada."_s);
    else
        SinalizarPreparado(AConfiguracao, operacao, u"falhou"_s,
                           u"O executor da atualização não iniciou. "_s + resultado.Erro);
}

void ExecutarAtualizacao(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao, const QString &AIdOperacao)
{
    ValidarConfiguracaoCoordenacao(AConfiguracao);
    if (!EhAdministrador())
        Falhar(u"O executor da atualização não recebeu autorização do Windows."_s);
    UsarPastaEventosDoUsuario();
    TAtualizacaoOperacao operacao = CarregarOperacaoElevada(AConfiguracao, AIdOperacao);
    ExigirCanalDaPolitica(AConfiguracao, operacao);
    AceitarManifestoDoExecutor(AConfiguracao, operacao);
    const TRemocaoManifestoDoExecutor remocao{ArquivoManifestoDoExecutor(AConfiguracao, operacao)};
    const std::unique_ptr<TProcesso> aplicativo = AbrirProcessoAplicativo(operacao.AplicativoPid);
    ExecutarGuardado(operacao, [&] {
        if (!MesmoTextoASCII(ObterCaminhoImagemProcesso(*aplicativo),
                             QDir::cleanPath(operacao.ExecutavelInstalado)))
            Falhar(u"A operação não foi iniciada pelo aplicativo instalado esperado."_s);
        const auto confirmado =
            AbrirEventoOperacao(MontarNomeEventoConfirmado(AConfiguracao.Produto, operacao.Id));
        SinalizarPreparado(AConfiguracao, operacao, u"preparado"_s,
                           u"O atualizador está aguardando o encerramento do aplicativo."_s);
        try {
            aplicativo->Aguardar(-1);
        } catch (const EOSError &) {
            Falhar(u"Não foi possível aguardar o encerramento do aplicativo."_s);
        }
        const TAtualizacaoInstalacaoConfiguracao instalacao =
            CriarConfiguracaoInstalacao(AConfiguracao, operacao);
        GravarResultadoOperacao(operacao, u"instalando"_s, u"O instalador da atualização será executado."_s);
        TAtualizacaoInstalacaoResultado resultado;
        Instalar(instalacao, operacao.Manifesto, operacao.ArquivoPacote, resultado, operacao.Id);
        switch (resultado.Situacao) {
        case TAtualizacaoInstalacaoSituacao::arAguardandoConfirmacao:
            GravarResultadoOperacao(operacao, u"aguardando_confirmacao"_s, resultado.Mensagem);
            ConfirmarVersaoNova(AConfiguracao, operacao, instalacao, *confirmado);
            return;
        case TAtualizacaoInstalacaoSituacao::arReinicioPendente:
            GravarResultadoOperacao(operacao, u"reinicio_pendente"_s, resultado.Mensagem);
            return;
        case TAtualizacaoInstalacaoSituacao::arRetornoPendenteReinicio:
            GravarResultadoOperacao(operacao, u"retorno_reinicio_pendente"_s, resultado.Mensagem);
            return;
        case TAtualizacaoInstalacaoSituacao::arRetornoFalhou:
            if (resultado.SemInstaladorRecuperavel)
                EncerrarSemRecuperacao(
                    operacao,
                    Formatar(u"O instalador da atualização terminou com código %d. A versão anterior "
                             u"não pôde ser restaurada: "_s,
                             resultado.CodigoInstalacao) +
                        resultado.Mensagem);
            Falhar(resultado.Mensagem);
        case TAtualizacaoInstalacaoSituacao::arCancelada:
        case TAtualizacaoInstalacaoSituacao::arFalhouSemAlteracao:
        case TAtualizacaoInstalacaoSituacao::arRetornoConcluido:
            ReabrirAplicativoParaFinalizar(operacao);
            GravarResultadoOperacao(operacao, u"falhou"_s, resultado.Mensagem);
            return;
        }
    });
}

void RetomarAtualizacao(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao, const QString &AIdOperacao)
{
    ValidarConfiguracaoCoordenacao(AConfiguracao);
    // The log-on entry stays while the operation may still need it. It goes here when the operation has ended
    // or has nothing to resume; once the executor copy started, the operation's end removes it (the client it
    // reopens, or the next log-on finding a final state), so a recovery that failed, or could not start, is
    // tried again at the next log-on, each time with its error box.
    const auto encerrarRetomada = [&] { RemoverRetomadaNoLogin(AConfiguracao.Produto, AIdOperacao); };
    bool manifestoVigente = true;
    TAtualizacaoOperacao operacao;
    QString estado;
    QString mensagem;
    bool temEstado = false;
    try {
        operacao = CarregarOperacaoParaRetorno(AConfiguracao.Operacao, AIdOperacao, manifestoVigente);
        temEstado = LerResultadoOperacao(operacao, estado, mensagem);
    } catch (...) {
        encerrarRetomada();
        throw;
    }
    if (!temEstado || EhEstadoFinal(estado))
        encerrarRetomada();
    if (!temEstado)
        Falhar(u"A atualização interrompida não possui estado para retomar."_s);
    if (EhEstadoFinal(estado))
        return;
    TAtualizacaoWindowsProcessoInicioResultado resultado;
    IniciarExecutor(AConfiguracao, operacao, CPrefixoExecucaoRetomada, resultado);
    if (resultado.Cancelado)
        Falhar(u"A autorização para recuperar a atualização foi cancelada."_s);
    if (!resultado.Iniciado)
        Falhar(u"A recuperação da atualização não iniciou: "_s + resultado.Erro);
}

void ExecutarRetomada(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao, const QString &AIdOperacao)
{
    ValidarConfiguracaoCoordenacao(AConfiguracao);
    if (!EhAdministrador())
        Falhar(u"A retomada não recebeu autorização do Windows."_s);
    UsarPastaEventosDoUsuario();
    TAtualizacaoOperacao operacao = CarregarOperacaoElevada(AConfiguracao, AIdOperacao);
    bool manifestoVigente = false;
    const bool verificada = CarregarManifestoDoExecutor(AConfiguracao, operacao, manifestoVigente);
    const TRemocaoManifestoDoExecutor remocao{verificada ? ArquivoManifestoDoExecutor(AConfiguracao, operacao)
                                                         : QString()};
    ExecutarGuardado(operacao, [&] {
        QString estado;
        QString mensagem;
        if (!LerResultadoOperacao(operacao, estado, mensagem))
            Falhar(u"A atualização interrompida não possui estado para retomar."_s);
        if (EhEstadoFinal(estado))
            return;
        const TAtualizacaoInstalacaoConfiguracao instalacao =
            CriarConfiguracaoInstalacao(AConfiguracao, operacao);
        // Without root's manifest the executor never reached the installation: nothing to take back.
        if (estado == u"preparado"_s || !verificada) {
            ReabrirAplicativoParaFinalizar(operacao);
            GravarResultadoOperacao(operacao, u"falhou"_s,
                                    u"A atualização foi interrompida antes de alterar o aplicativo."_s);
        } else if (estado == u"restaurando"_s || estado == u"retorno_reinicio_pendente"_s) {
            RestaurarVersaoAnterior(operacao, instalacao, u"A recuperação anterior foi interrompida."_s,
                                    9002);
        } else if (estado == u"instalando"_s || estado == u"interrompido"_s) {
            RestaurarVersaoAnterior(
                operacao, instalacao,
                u"A atualização foi interrompida antes de registrar a instalação como concluída."_s, 9002);
        } else if (estado == u"aguardando_confirmacao"_s || estado == u"reinicio_pendente"_s) {
            // Completing a release needs its manifest still accepted; without it only the way back is open.
            QString motivo;
            if (!manifestoVigente)
                motivo = u"O manifesto da atualização não é mais aceito."_s;
            else if (VersaoNovaInstalada(instalacao, operacao.Manifesto, motivo))
                motivo.clear();
            if (motivo.isEmpty()) {
                const QString nome = MontarNomeEventoConfirmado(AConfiguracao.Produto, operacao.Id);
                const auto confirmado = TEventoNomeado::Criar(nome);
                EntregarEventoAoUsuario(*confirmado);
                GravarResultadoOperacao(operacao, u"aguardando_confirmacao"_s,
                                        u"A versão instalada será aberta para concluir a retomada."_s);
                ConfirmarVersaoNova(AConfiguracao, operacao, instalacao, *confirmado);
            } else {
                RestaurarVersaoAnterior(
                    operacao, instalacao,
                    u"A atualização foi interrompida e a versão nova ficou incompleta. "_s + motivo, 9002);
            }
        } else {
            Falhar(u"O estado da atualização interrompida não permite concluir a versão nova."_s);
        }
    });
}
