#pragma once

#include "framework/base/excecoes.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <exception>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// What the test process runs on threads of its own (the fake servers) sets this: it waits until those threads
// have ended their work and are gone. A fork copies the process with whatever lock another thread held at
// that moment, the sanitizers' allocator's included, and a child that needs that lock waits for ever; the
// window is widest right after a child's request, while the server's thread is still freeing its connection.
inline void (*GAquietarLinhasAntesDoFork)() = nullptr;

// Runs a piece of the test in a process of its own (fork), optionally as another user of the machine (which
// needs root), for what only a second process or a second user meets: two programs writing one file, a file
// of another owner. The child answers a text through a pipe, empty for success; Resultado waits for it.
class TProcessoFilho final
{
public:
    explicit TProcessoFilho(const std::function<QString()> &AFazer,
                            std::optional<uid_t> AUsuario = std::nullopt)
    {
        int canal[2];
        if (::pipe2(canal, O_CLOEXEC) != 0)
            return;
        if (GAquietarLinhasAntesDoFork)
            GAquietarLinhasAntesDoFork();
        FPid = ::fork();
        if (FPid == 0) {
            ::close(canal[0]);
            QString resposta;
            if (AUsuario &&
                (::setgroups(0, nullptr) != 0 || ::setgid(*AUsuario) != 0 || ::setuid(*AUsuario) != 0))
                resposta = QStringLiteral("<não foi possível trocar de usuário>");
            else {
                // A changed uid makes the process undumpable; the leak checker of the test build needs it.
                ::prctl(PR_SET_DUMPABLE, 1);
                try {
                    resposta = AFazer();
                } catch (const Exception &E) {
                    resposta = E.Message();
                } catch (const std::exception &E) {
                    resposta = QString::fromUtf8(E.what());
                }
            }
            const QByteArray bytes = resposta.toUtf8();
            qsizetype escritos = 0;
            while (escritos < bytes.size()) {
                const ssize_t n =
                    ::write(canal[1], bytes.constData() + escritos, size_t(bytes.size() - escritos));
                if (n <= 0)
                    break;
                escritos += n;
            }
            // No exit handlers: they belong to the test process, not to this copy of it.
            ::_exit(0);
        }
        ::close(canal[1]);
        FCanal = canal[0];
        if (FPid < 0) {
            ::close(FCanal);
            FCanal = -1;
        }
    }
    ~TProcessoFilho() { Resultado(); }
    TProcessoFilho(const TProcessoFilho &) = delete;
    TProcessoFilho &operator=(const TProcessoFilho &) = delete;

    // What the child answered, empty for success; "<...>" when it could not run or died.
    QString Resultado()
    {
        if (FResultado)
            return *FResultado;
        if (FPid <= 0) {
            FResultado = QStringLiteral("<o processo filho não foi criado>");
            return *FResultado;
        }
        QByteArray bytes;
        char bloco[4096];
        for (;;) {
            const ssize_t n = ::read(FCanal, bloco, sizeof bloco);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            bytes.append(bloco, n);
        }
        ::close(FCanal);
        int situacao = 0;
        while (::waitpid(FPid, &situacao, 0) < 0 && errno == EINTR) {
        }
        FResultado = WIFEXITED(situacao) && WEXITSTATUS(situacao) == 0
                         ? QString::fromUtf8(bytes)
                         : QStringLiteral("<o processo filho morreu>");
        return *FResultado;
    }

private:
    pid_t FPid = -1;
    int FCanal = -1;
    std::optional<QString> FResultado;
};

// The id of a process that has just ended (and been reaped), for what must tell a live writer from a dead
// one; -1 when no process could be made.
inline pid_t PidDeProcessoEncerrado()
{
    if (GAquietarLinhasAntesDoFork)
        GAquietarLinhasAntesDoFork();
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    if (pid < 0)
        return -1;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return pid;
}
