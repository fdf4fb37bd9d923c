#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <sys/types.h>

// Processes as the updater starts, watches and asks to close them. Linux stand-ins: a process handle is a
// pidfd (so a process id reused by another program can never be mistaken for the one opened); "runas" is a
// plain start when the program already runs as root, else the elevation helper (pkexec); the desktop user
// is the one who asked for the elevation (PKEXEC_UID, SUDO_UID) or, failing that, the login user of the
// session (/proc/self/loginuid); closing a program's windows is SIGTERM. Every descriptor opened here is
// close-on-exec, and a child receives only its standard streams: nothing of ours leaks into it.

// Windows' command-line rules (CommandLineToArgvW): blanks and tabs separate arguments outside double quotes;
// a double quote opens or closes a quoted part and is dropped; 2n backslashes before a quote stand for n
// backslashes, 2n+1 for n backslashes and a literal quote; other backslashes are literal.
QStringList DividirLinhaComando(const QString &ALinha);

struct TPedidoProcesso
{
    QString Executavel; // absolute path
    QStringList Argumentos;
    QString Diretorio; // working folder; empty keeps ours
    // When set, the child runs as that user (its groups, HOME, USER, LOGNAME and runtime folder), which
    // needs root.
    std::optional<uid_t> Usuario;
};

class TProcesso final
{
public:
    ~TProcesso();
    TProcesso(const TProcesso &) = delete;
    TProcesso &operator=(const TProcesso &) = delete;

    // Starts the program. EOSError with the errno of the step that failed, the program's exec included (a
    // missing or non-executable file fails here, never as a child that exits at once).
    static std::unique_ptr<TProcesso> Iniciar(const TPedidoProcesso &APedido);
    // Starts the program with administrator rights. As root it is Iniciar; otherwise the elevation helper
    // starts it and this returns once the helper has either become the program (authorised) or ended.
    // A dismissed authorisation raises EOSError with ECANCELED; a refused one EACCES; a machine without the
    // helper an Exception that says what the person can do.
    static std::unique_ptr<TProcesso> IniciarElevado(const TPedidoProcesso &APedido);
    // Opens a running process by id. EOSError (ESRCH when it no longer exists).
    static std::unique_ptr<TProcesso> Abrir(pid_t APid);

    pid_t Id() const { return FPid; }
    int Descritor() const { return FDescritor; }

    // Waits up to AMilissegundos (negative: without limit) for the process to end; true when it has ended.
    // EOSError when the wait fails.
    bool Aguardar(int AMilissegundos) const;
    // The exit status of a child of ours that has ended, as Windows would read it: the status (0-255), or
    // 128 + N for a death by signal N. Reaps the child. EOSError when it cannot be read (not our child).
    quint32 CodigoSaida();

private:
    TProcesso(int ADescritor, pid_t APid, bool AFilho);
    int FDescritor = -1;
    pid_t FPid = 0;
    bool FFilho = false;
    std::optional<quint32> FCodigo;
};

// Starts the program without keeping it as a child: an intermediate process starts it and ends at once, so
// the program never stays behind as a zombie of the caller and nobody has to wait for it; it runs in a
// session of its own. The caller's environment, the request's working folder, only the standard streams
// (input from the null device). The same request and failures as TProcesso::Iniciar (a program that cannot be
// executed raises EOSError here, never as a started process that ends at once); answers the program's process
// id.
pid_t IniciarProcessoDesanexado(const TPedidoProcesso &APedido);

// Code only (tests): the elevation helper to use instead of "pkexec", used even as root. Empty restores the
// default.
void DefinirProgramaElevacao(const QString &APrograma);

// The absolute path of a process's program file. EOSError with the system's error.
QString CaminhoImagemProcesso(pid_t APid);
// Asks the process to end as if its user closed its windows (SIGTERM). A process that is gone is ignored.
void PedirEncerramentoProcesso(pid_t APid);
// Whether this process has administrator rights (effective uid 0).
bool EhAdministrador();
// The user who owns the desktop when we run as root on their behalf: PKEXEC_UID, then SUDO_UID, then the
// session's login uid; none when not root or nobody can be told.
std::optional<uid_t> UsuarioAreaDeTrabalho();
