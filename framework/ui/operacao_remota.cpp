#include "framework/ui/operacao_remota.h"

#include "framework/base/excecoes.h"
#include "framework/ui/aplicacao.h"

#include <QCoreApplication>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <thread>

namespace {

struct TControleOperacoes
{
    // Deliveries go to the application object. Once its destructor has begun (its post routines run first) no
    // thread may queue to it any more; the flag and the queueing share one lock so neither slips past the
    // other.
    std::mutex MutexEntrega;
    bool EntregaPossivel = false;
    bool RotinaRegistrada = false;

    std::mutex MutexContagem;
    std::condition_variable ContagemMudou;
    int EmExecucao = 0;
};

// Never destroyed: a detached operation thread may still be finishing while the process runs its exit.
TControleOperacoes &Controle()
{
    static auto *controle = new TControleOperacoes;
    return *controle;
}

void EncerrarEntregas()
{
    std::lock_guard trava(Controle().MutexEntrega);
    Controle().EntregaPossivel = false;
    Controle().RotinaRegistrada = false;
}

void OperacaoTerminada()
{
    // Notified under the lock, so a waiter cannot return (and the test or the program move on) while this
    // thread is still inside the notification.
    std::lock_guard trava(Controle().MutexContagem);
    --Controle().EmExecucao;
    Controle().ContagemMudou.notify_all();
}

struct TOperacaoRemotaEstado
{
    std::shared_ptr<IOperacaoRemotaCiclo> Ciclo;
    TOperacaoRemotaProcedimento Executar;
    TOperacaoRemotaProcedimento Concluir;
    TOperacaoRemotaFalha Falhar;
    bool ComTela = false;
    QPointer<QObject> Tela; // created on the GUI thread and only read there
};

// On the GUI thread: the deciding check, made where Encerrar also runs.
void Entregar(const TOperacaoRemotaEstado &AEstado, bool AFalhou, const QString &AMensagem)
{
    if (!AEstado.Ciclo->EstaAtivo())
        return;
    if (AEstado.ComTela && !AEstado.Tela)
        return;
    if (AFalhou)
        AEstado.Falhar(AMensagem);
    else
        AEstado.Concluir();
}

void Trabalhar(std::shared_ptr<TOperacaoRemotaEstado> AEstado)
{
    bool falhou = false;
    QString mensagem;
    try {
        AEstado->Executar();
    } catch (...) {
        falhou = true;
        mensagem = MensagemDaExcecao(std::current_exception());
    }
    try {
        if (!AEstado->Ciclo->EstaAtivo())
            return;
        std::lock_guard trava(Controle().MutexEntrega);
        QCoreApplication *aplicacao = QCoreApplication::instance();
        if (!Controle().EntregaPossivel || !aplicacao)
            return;
        QMetaObject::invokeMethod(
            aplicacao, [AEstado, falhou, mensagem] { Entregar(*AEstado, falhou, mensagem); },
            Qt::QueuedConnection);
    } catch (...) {
        // A cycle that cannot answer counts as ended: the outcome is dropped rather than ending the program.
    }
}

} // namespace

void TOperacaoRemotaCiclo::Encerrar()
{
    std::lock_guard trava(FMonitor);
    FAtivo = false;
}

bool TOperacaoRemotaCiclo::EstaAtivo() const
{
    std::lock_guard trava(FMonitor);
    return FAtivo;
}

void TOperacaoRemota::Executar(const std::shared_ptr<IOperacaoRemotaCiclo> &ACiclo,
                               TOperacaoRemotaProcedimento AExecutar, TOperacaoRemotaProcedimento AConcluir,
                               TOperacaoRemotaFalha AFalhar, QObject *ATela)
{
    if (!ACiclo)
        throw EArgumentNilException(QStringLiteral("ACiclo"));
    if (!AExecutar)
        throw EArgumentNilException(QStringLiteral("AExecutar"));
    if (!AConcluir)
        throw EArgumentNilException(QStringLiteral("AConcluir"));
    if (!AFalhar)
        throw EArgumentNilException(QStringLiteral("AFalhar"));
    if (!ACiclo->EstaAtivo())
        return;

    {
        std::lock_guard trava(Controle().MutexEntrega);
        if (!Controle().RotinaRegistrada && QCoreApplication::instance()) {
            qAddPostRoutine(EncerrarEntregas);
            Controle().RotinaRegistrada = true;
            Controle().EntregaPossivel = true;
        }
    }

    auto estado = std::make_shared<TOperacaoRemotaEstado>();
    estado->Ciclo = ACiclo;
    estado->Executar = std::move(AExecutar);
    estado->Concluir = std::move(AConcluir);
    estado->Falhar = std::move(AFalhar);
    estado->ComTela = ATela != nullptr;
    estado->Tela = ATela;

    {
        std::lock_guard trava(Controle().MutexContagem);
        ++Controle().EmExecucao;
    }
    try {
        std::thread([estado = std::move(estado)]() mutable {
            // Moved out of the closure, so the thread's references are gone before it counts as finished.
            Trabalhar(std::move(estado));
            OperacaoTerminada();
        }).detach();
    } catch (...) {
        OperacaoTerminada();
        throw;
    }
}

int TOperacaoRemota::OperacoesEmExecucao()
{
    std::lock_guard trava(Controle().MutexContagem);
    return Controle().EmExecucao;
}

bool TOperacaoRemota::AguardarOperacoes(int AMilissegundos)
{
    std::unique_lock trava(Controle().MutexContagem);
    return Controle().ContagemMudou.wait_for(trava, std::chrono::milliseconds(AMilissegundos),
                                             [] { return Controle().EmExecucao == 0; });
}
