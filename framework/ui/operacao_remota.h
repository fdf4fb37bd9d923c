#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class QObject;

// The remote-operation cycle: one remote call runs on a background thread and its outcome is delivered on the
// GUI thread, but only while the screen's cycle is still active, so no callback ever touches a closed screen.

// A cycle is created active by the screen that runs operations and is ended, as a rule, when the screen
// closes; it never becomes active again (a screen that starts over creates a new cycle).
class IOperacaoRemotaCiclo
{
public:
    virtual ~IOperacaoRemotaCiclo() = default;

    virtual void Encerrar() = 0;
    virtual bool EstaAtivo() const = 0;
};

class TOperacaoRemotaCiclo final : public IOperacaoRemotaCiclo
{
public:
    void Encerrar() override;
    bool EstaAtivo() const override;

private:
    // The worker thread asks EstaAtivo while the GUI thread may call Encerrar.
    bool FAtivo = true;
    mutable std::mutex FMonitor;
};

using TOperacaoRemotaProcedimento = std::function<void()>;
using TOperacaoRemotaFalha = std::function<void(const QString &AMensagem)>;

class TOperacaoRemota final
{
public:
    TOperacaoRemota() = delete;

    // Called on the GUI thread. A null argument raises EArgumentNilException with the parameter's name, in
    // the order ACiclo, AExecutar, AConcluir, AFalhar. On an ended cycle nothing starts. Otherwise AExecutar
    // runs on a new thread and Executar returns at once; an exception of AExecutar becomes the message passed
    // to AFalhar (nothing else of it is kept). The outcome is queued to the GUI thread when the cycle is
    // still active after AExecutar, and delivered (AConcluir, or AFalhar with the message) when it is still
    // active then too. Operations of one cycle may overlap; their deliveries arrive in the order the threads
    // queued them. With ATela, the delivery also needs that object alive: a screen deleted without ending its
    // cycle receives nothing either.
    static void Executar(const std::shared_ptr<IOperacaoRemotaCiclo> &ACiclo,
                         TOperacaoRemotaProcedimento AExecutar, TOperacaoRemotaProcedimento AConcluir,
                         TOperacaoRemotaFalha AFalhar, QObject *ATela = nullptr);

    // Threads started by Executar that have not finished (their outcome queued or dropped, their references
    // released).
    static int OperacoesEmExecucao();
    // Waits, without processing events, until no operation thread is left; false when the time ran out.
    static bool AguardarOperacoes(int AMilissegundos);
};
