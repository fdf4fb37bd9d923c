#include "update-client/integracao_aplicativo.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/plataforma.h"
#include "platform/evento_nomeado.h"
#include "platform/mutex_nomeado.h"
#include "update-client/registro_operacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString ChaveOperacao = QStringLiteral("/OPERACAOATUALIZACAO=");
const QString ChaveFinalizacao = QStringLiteral("/FINALIZARRETOMADAATUALIZACAO=");

void ExigirProduto(const QString &AProduto)
{
    if (!EhSlugValido(AProduto))
        throw EAtualizacaoIntegracaoAplicativoErro(
            QStringLiteral("O produto do aplicativo em execução é inválido."));
}

// The switch may come in any case; the id after it is taken as written and must be a valid operation id.
// Given twice (even with the same id) it is refused: a process is the new version of one operation only.
bool LerChave(const QStringList &AParametros, const QString &AChave, const QString &AMensagemRepetida,
              QString &AIdOperacao)
{
    bool encontrada = false;
    QString id;
    for (const QString &parametro : AParametros) {
        if (!MaiusculasASCII(parametro).startsWith(AChave))
            continue;
        if (encontrada)
            throw EAtualizacaoIntegracaoAplicativoErro(AMensagemRepetida);
        encontrada = true;
        id = parametro.mid(AChave.size());
    }
    if (encontrada)
        AIdOperacao = NormalizarIdOperacao(id);
    return encontrada;
}

// Each entry must name a file inside the program's folder. The comparison ignores case as it does where
// paths do; Linux paths are case-sensitive, so a ".." that climbs out and back in with another spelling of
// the folder passes here, and the existence check that follows is what answers for such a path.
void VerificarArquivosNecessarios(const QStringList &AArquivos, const QString &APastaPrograma)
{
    QString prefixo = QDir::cleanPath(QDir(APastaPrograma).absolutePath());
    if (!prefixo.endsWith(QLatin1Char('/')))
        prefixo += QLatin1Char('/');
    for (const QString &arquivo : AArquivos) {
        if (TextoVazioOuBranco(arquivo) || arquivo.startsWith(QLatin1Char('/')))
            throw EAtualizacaoIntegracaoAplicativoErro(
                QStringLiteral("A lista de arquivos necessários para iniciar é inválida."));
        const QString caminho = QDir::cleanPath(prefixo + arquivo);
        if (caminho.size() <= prefixo.size() || !MesmoTextoASCII(caminho.left(prefixo.size()), prefixo))
            throw EAtualizacaoIntegracaoAplicativoErro(
                QStringLiteral("Um arquivo necessário saiu da pasta do aplicativo."));
        if (!QFileInfo(caminho).isFile())
            throw EAtualizacaoIntegracaoAplicativoErro(
                Formatar(QStringLiteral("A atualização não instalou o arquivo necessário %s."), arquivo));
    }
}

void ConfirmarEvento(const QString &AProduto, const QString &AIdOperacao)
{
    std::unique_ptr<TEventoNomeado> evento;
    try {
        evento = TEventoNomeado::Abrir(MontarNomeEventoConfirmado(AProduto, AIdOperacao));
    } catch (const EOSError &) {
        // Whatever keeps the event from opening, the updater cannot be reached through it any more.
    }
    if (!evento)
        throw EAtualizacaoIntegracaoAplicativoErro(
            QStringLiteral("A operação que abriu o aplicativo não está mais aguardando a confirmação."));
    try {
        evento->Definir();
    } catch (const EOSError &e) {
        throw EAtualizacaoIntegracaoAplicativoErro(
            QStringLiteral("Não foi possível confirmar o início do aplicativo: ") +
            MensagemErroSistema(e.ErrorCode()));
    }
}

} // namespace

TAtualizacaoIntegracaoAplicativoMarcador::TAtualizacaoIntegracaoAplicativoMarcador(const QString &AProduto)
{
    ExigirProduto(AProduto);
    try {
        FHandle = std::make_unique<TMutexNomeado>(QStringLiteral("Global\\Quelvora.Aplicativo.") + AProduto);
    } catch (const EOSError &e) {
        throw EAtualizacaoIntegracaoAplicativoErro(
            QStringLiteral("Não foi possível registrar que o aplicativo está em execução: ") +
            MensagemErroSistema(e.ErrorCode()));
    }
}

TAtualizacaoIntegracaoAplicativoMarcador::~TAtualizacaoIntegracaoAplicativoMarcador() = default;

TAtualizacaoInicioAplicativo TAtualizacaoInicioAplicativo::DoProcessoAtual()
{
    TAtualizacaoInicioAplicativo inicio;
    inicio.Parametros = QCoreApplication::arguments().mid(1);
    inicio.PastaPrograma = QCoreApplication::applicationDirPath();
    return inicio;
}

bool ProcessarFinalizacaoRetomada(const QString &AProduto)
{
    return ProcessarFinalizacaoRetomada(AProduto, TAtualizacaoInicioAplicativo::DoProcessoAtual());
}

bool ProcessarFinalizacaoRetomada(const QString &AProduto, const TAtualizacaoInicioAplicativo &AInicio)
{
    ExigirProduto(AProduto);
    QString id;
    if (!LerChave(AInicio.Parametros, ChaveFinalizacao,
                  QStringLiteral("A abertura recebeu mais de uma limpeza de atualização."), id))
        return false;
    AInicio.RemoverRetomada(AProduto, id);
    return true;
}

bool ConfirmarInicioAplicativo(const QString &AProduto, const QStringList &AArquivosNecessarios)
{
    return ConfirmarInicioAplicativo(AProduto, AArquivosNecessarios,
                                     TAtualizacaoInicioAplicativo::DoProcessoAtual());
}

bool ConfirmarInicioAplicativo(const QString &AProduto, const QStringList &AArquivosNecessarios,
                               const TAtualizacaoInicioAplicativo &AInicio)
{
    ExigirProduto(AProduto);
    QString id;
    if (!LerChave(AInicio.Parametros, ChaveOperacao,
                  QStringLiteral("A abertura recebeu mais de uma operação de atualização."), id))
        return false;
    VerificarArquivosNecessarios(AArquivosNecessarios, AInicio.PastaPrograma);
    ConfirmarEvento(AProduto, id);
    // Only now: had the value gone first and the confirmation failed, a log-off before the updater restores
    // the previous version would leave nothing to resume the operation with.
    AInicio.RemoverRetomada(AProduto, id);
    return true;
}
