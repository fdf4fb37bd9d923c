#pragma once

#include "framework/base/excecoes.h"
#include "platform/processo.h"

#include <QString>

#include <cerrno>

#include <memory>
#include <type_traits>

// Starting a program as both programs of the update do it: a command line built by one rule, and a start
// that answers its outcome instead of raising.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoWindowsProcessoErro, Exception);

struct TAtualizacaoWindowsProcessoInicioResultado
{
    bool Iniciado = false;
    bool Cancelado = false;
    std::unique_ptr<TProcesso> Handle; // owned by the caller; empty when nothing started
    quint32 Id = 0;
    QString Erro; // the system's message when the start failed
};

// The program path in double quotes, then a blank and the arguments when there are any. A double quote in the
// path or a NUL in the arguments raises EAtualizacaoWindowsProcessoErro.
QString MontarLinhaComando(const QString &AExecutavel, const QString &AArgumentos);

// The arguments of a command line as a started program receives them (Windows' rules, DividirLinhaComando).
TPedidoProcesso MontarPedidoProcesso(const QString &AExecutavel, const QString &AArgumentos,
                                     const QString &ADiretorio);

// Starts the program as the current user in ADiretorio; never raises for a failed start.
void IniciarProcesso(const QString &AExecutavel, const QString &AArgumentos, const QString &ADiretorio,
                     TAtualizacaoWindowsProcessoInicioResultado &AResultado);
// The same start for a caller that goes on without the program (the client handing over to the updater):
// the program is not its child (IniciarProcessoDesanexado), so it leaves no zombie however long the caller
// runs and nobody waits for it; Handle stays empty, Id is the program's process id.
void IniciarProcessoDesanexado(const QString &AExecutavel, const QString &AArgumentos,
                               const QString &ADiretorio,
                               TAtualizacaoWindowsProcessoInicioResultado &AResultado);

// Fills AResultado from a start that returned (a process handle, or the bare id of a program started
// without one) or raised: the one place a start becomes a result record.
template<typename TInicio>
void PreencherInicioProcesso(TAtualizacaoWindowsProcessoInicioResultado &AResultado, TInicio AIniciar)
{
    AResultado = {};
    try {
        if constexpr (std::is_same_v<decltype(AIniciar()), pid_t>) {
            AResultado.Id = static_cast<quint32>(AIniciar());
        } else {
            AResultado.Handle = AIniciar();
            AResultado.Id = static_cast<quint32>(AResultado.Handle->Id());
        }
        AResultado.Iniciado = true;
    } catch (const EOSError &e) {
        AResultado.Cancelado = e.ErrorCode() == ECANCELED;
        AResultado.Erro = MensagemErroSistema(e.ErrorCode());
    } catch (const Exception &e) {
        AResultado.Erro = e.Message();
    }
}
