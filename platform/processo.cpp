/*
 * Starts programs with fork and execve, follows them through a pidfd, and answers questions about
 * process ids and users. Ordinary, elevated and detached starts all go through IniciarFilho, whose
 * pipe carries a failed step's errno back to the parent, so a start that cannot reach exec is
 * raised in the caller. Iniciar wraps the new child in a TProcesso. IniciarElevado runs the
 * request through a helper and watches it until it turns into the program or ends. On a TProcesso,
 * Aguardar sees the end without reaping, and CodigoSaida reaps the child and keeps its status for
 * later calls.
 */
#include "platform/processo.h"

#include "framework/base/descritor_arquivo.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <linux/close_range.h>
#include <poll.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// One string shared by DefinirProgramaElevacao, which writes it, and IniciarElevado, which reads
// it on each call. Empty means that no helper was chosen.
QString &ProgramaElevacaoDefinido()
{
    static QString programa;
    return programa;
}

// The C strings a child needs, built before fork: after it only async-signal-safe calls are allowed.
class TListaC final
{
public:
    void Acrescentar(const QByteArray &ATexto) { FTextos.push_back(ATexto); }
    // The array and its strings belong to this object, so it must outlive their use, and a string
    // added after this call is not in the array. Call it once the list is complete.
    char **Ponteiros()
    {
        FPonteiros.clear();
        // The non-const data() detaches a shared QByteArray, so each pointer leads to a writable
        // copy of this list's own.
        for (QByteArray &texto : FTextos)
            FPonteiros.push_back(texto.data());
        // execve finds the end of argv and of the environment by this null pointer.
        FPonteiros.push_back(nullptr);
        return FPonteiros.data();
    }

private:
    std::vector<QByteArray> FTextos;
    std::vector<char *> FPonteiros;
};

// The environment the desktop user's program gets: ours, with that user's home, name and runtime folder,
// and without the marks of the elevation it came through.
void MontarAmbienteUsuario(const passwd &AUsuario, TListaC &AAmbiente)
{
    // Each prefix includes the "=", so "HOME=" does not also drop a variable such as HOMEPAGE. The
    // old values must go because a lookup usually stops at the first match, and the new ones are
    // appended at the end.
    const QList<QByteArray> substituidas = {
        "HOME=",     "USER=",     "LOGNAME=",   "XDG_RUNTIME_DIR=", "PKEXEC_UID=",
        "SUDO_UID=", "SUDO_GID=", "SUDO_USER=", "SUDO_COMMAND="};
    for (char **variavel = environ; variavel != nullptr && *variavel != nullptr; ++variavel) {
        const QByteArray texto(*variavel);
        bool substituida = false;
        for (const QByteArray &prefixo : substituidas)
            substituida = substituida || texto.startsWith(prefixo);
        if (!substituida)
            AAmbiente.Acrescentar(texto);
    }
    AAmbiente.Acrescentar(QByteArray("HOME=") + AUsuario.pw_dir);
    AAmbiente.Acrescentar(QByteArray("USER=") + AUsuario.pw_name);
    AAmbiente.Acrescentar(QByteArray("LOGNAME=") + AUsuario.pw_name);
    // For uid 1000 this gives /run/user/1000. The folder is neither created nor checked here.
    AAmbiente.Acrescentar(QByteArray("XDG_RUNTIME_DIR=/run/user/") + QByteArray::number(AUsuario.pw_uid));
}

QString ContextoInicio(const QString &AExecutavel)
{
    return Formatar(QStringLiteral("Não foi possível iniciar \"%s\":"), AExecutavel);
}

// The kernel's name of a process (its program's file name, cut to 15 bytes); empty when it has ended.
QByteArray NomeProcesso(pid_t APid)
{
    QFile arquivo(QStringLiteral("/proc/%1/comm").arg(APid));
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return arquivo.readAll().trimmed();
}

// What a child tells the parent through the start channel: the errno of the step that failed, or (from the
// intermediate process of a detached start) the id of the program it started.
struct TAvisoInicio
{
    int Erro = 0;
    pid_t Pid = 0;
};

// Ends a child that cannot go on. The record is far below PIPE_BUF, so it enters the pipe whole
// even when two processes write, and _exit skips the exit handlers and the buffered output
// inherited from the parent.
[[noreturn]] void FalharFilho(int AErro, int ACanal)
{
    // Only async-signal-safe calls here: the parent may have had other threads at the fork.
    const TAvisoInicio aviso{AErro, 0};
    const ssize_t escritos = ::write(ACanal, &aviso, sizeof(aviso));
    (void)escritos;
    ::_exit(127);
}

// Forks and executes the request; returns once the program runs (its exec succeeded) or raises EOSError with
// the errno of the step that failed. ADesanexado: an intermediate child in a new session forks the program
// and ends at once (it is reaped here), so the program's parent is never the caller; the answer is then the
// program's id, read from the channel. The channel is close-on-exec: the parent reads until every writer has
// either written its failure or executed the program (or ended).
pid_t IniciarFilho(const TPedidoProcesso &APedido, bool ADesanexado)
{
    const QString contexto = ContextoInicio(APedido.Executavel);
    TListaC argumentos;
    // argv[0] is the program's own path, by convention; the request's arguments follow it.
    argumentos.Acrescentar(QFile::encodeName(APedido.Executavel));
    for (const QString &argumento : APedido.Argumentos)
        argumentos.Acrescentar(argumento.toUtf8());
    const QByteArray executavel = QFile::encodeName(APedido.Executavel);
    const QByteArray diretorio = QFile::encodeName(APedido.Diretorio);

    TListaC ambiente;
    char **variaveis = environ;
    std::vector<gid_t> grupos;
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    // Asking for the user we already are counts as no change: the environment and the groups stay
    // ours, and no root right is needed.
    const bool trocarUsuario = APedido.Usuario.has_value() && *APedido.Usuario != ::geteuid();
    if (trocarUsuario) {
        passwd dados{};
        passwd *usuario = nullptr;
        // The strings of the account entry live in this buffer, so everything that needs them
        // (groups, environment) is done before the block ends.
        std::vector<char> memoria(16384);
        const int erro = ::getpwuid_r(*APedido.Usuario, &dados, memoria.data(), memoria.size(), &usuario);
        // getpwuid_r answers 0 with a null result when the account does not exist; that case
        // becomes ENOENT.
        if (usuario == nullptr)
            LevantarErroSistema(contexto, erro != 0 ? erro : ENOENT);
        uid = usuario->pw_uid;
        gid = usuario->pw_gid;
        int quantidade = 64;
        grupos.resize(quantidade);
        // When the array is too small, the call fails and stores the needed count in quantidade,
        // which sizes the second try. On success it stores the actual count, so a user in 3 groups
        // ends with the 64 entries cut to 3.
        if (::getgrouplist(usuario->pw_name, gid, grupos.data(), &quantidade) < 0) {
            grupos.resize(quantidade);
            ::getgrouplist(usuario->pw_name, gid, grupos.data(), &quantidade);
        }
        grupos.resize(quantidade);
        MontarAmbienteUsuario(*usuario, ambiente);
        variaveis = ambiente.Ponteiros();
    }
    char **ponteirosArgumentos = argumentos.Ponteiros();

    int canal[2];
    if (::pipe2(canal, O_CLOEXEC) != 0)
        LevantarErroSistema(contexto, errno);
    TDescritor leitura(canal[0]);
    TDescritor escrita(canal[1]);

    const pid_t pid = ::fork();
    if (pid < 0)
        LevantarErroSistema(contexto, errno);
    if (pid == 0) {
        // Whatever a library left open without close-on-exec stops at the exec too.
        ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
        // A blocked signal and an ignored SIGPIPE both survive exec, so without this reset the
        // program would inherit our choices.
        sigset_t nenhum;
        sigemptyset(&nenhum);
        ::sigprocmask(SIG_SETMASK, &nenhum, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        if (ADesanexado) {
            if (::setsid() < 0)
                FalharFilho(errno, escrita.Valor());
            // The copy that dup2 makes on standard input does not carry close-on-exec, so it
            // reaches the program while this descriptor is closed at the exec.
            const int entrada = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (entrada < 0 || ::dup2(entrada, STDIN_FILENO) < 0)
                FalharFilho(errno, escrita.Valor());
            const pid_t programa = ::fork();
            if (programa < 0)
                FalharFilho(errno, escrita.Valor());
            // The intermediate process reports the id, the one thing the caller cannot learn from
            // its own fork, and ends. The inner child goes on below to the exec.
            if (programa > 0) {
                const TAvisoInicio aviso{0, programa};
                const ssize_t escritos = ::write(escrita.Valor(), &aviso, sizeof(aviso));
                ::_exit(escritos == sizeof(aviso) ? 0 : 127);
            }
        }
        if (trocarUsuario) {
            // The order matters: setgroups and setgid need root, and setuid gives root up for
            // good, so it comes last.
            if (::setgroups(grupos.size(), grupos.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                FalharFilho(errno, escrita.Valor());
        }
        // Done after the change of user, so the folder must be reachable with that user's rights.
        // Only the child moves; our working folder stays.
        if (!diretorio.isEmpty() && ::chdir(diretorio.constData()) != 0)
            FalharFilho(errno, escrita.Valor());
        ::execve(executavel.constData(), ponteirosArgumentos, variaveis);
        // Reached only when execve failed, since on success it does not return.
        FalharFilho(errno, escrita.Valor());
    }
    // While the parent held its own writing end, the read below would never see the end of the
    // channel.
    escrita.Fechar();
    int erroFilho = 0;
    // A direct start knows the id from fork; a detached one stays at 0 until the intermediate
    // process reports it.
    pid_t programa = ADesanexado ? 0 : pid;
    for (;;) {
        TAvisoInicio aviso;
        const ssize_t lidos = ::read(leitura.Valor(), &aviso, sizeof(aviso));
        if (lidos < 0 && errno == EINTR)
            continue;
        // Zero bytes means that every writing end is closed, by exec or by exit. In a detached
        // start the id and a failure may both arrive, in either order, so reading goes on until
        // then and a recorded error outweighs the id.
        if (lidos != sizeof(aviso))
            break;
        if (aviso.Erro != 0)
            erroFilho = aviso.Erro;
        else
            programa = aviso.Pid;
    }
    // Reaps the intermediate process or the child that failed. A direct child that started well is
    // left unreaped for CodigoSaida.
    if (ADesanexado || erroFilho != 0) {
        int estado = 0;
        while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
        }
    }
    if (erroFilho != 0)
        LevantarErroSistema(contexto, erroFilho);
    // The intermediate process ended without reporting an id, for instance because it was killed.
    if (programa <= 0)
        LevantarErroSistema(contexto, ECHILD);
    return programa;
}

} // namespace

// Walks the line once. emArgumento is kept apart from the text so that an empty pair of quotes
// still yields an empty argument, while a run of blanks yields none. A quote left open runs to the
// end of the line.
QStringList DividirLinhaComando(const QString &ALinha)
{
    QStringList argumentos;
    QString atual;
    bool emArgumento = false;
    bool entreAspas = false;
    for (qsizetype i = 0; i < ALinha.size(); ++i) {
        const QChar c = ALinha.at(i);
        if (c == u'\\') {
            qsizetype barras = 0;
            while (i < ALinha.size() && ALinha.at(i) == u'\\') {
                ++barras;
                ++i;
            }
            emArgumento = true;
            if (i < ALinha.size() && ALinha.at(i) == u'"') {
                // Three backslashes and a quote give one backslash and a literal quote; two and a
                // quote give one backslash and switch the quoting. Here i rests on the quote,
                // which the loop's own step then passes.
                atual += QString(barras / 2, u'\\');
                if (barras % 2 == 1)
                    atual += u'"';
                else
                    entreAspas = !entreAspas;
            } else {
                atual += QString(barras, u'\\');
                // The count stopped one past the run; stepping back lets the loop's increment land
                // on that character instead of skipping it.
                --i;
            }
        } else if (c == u'"') {
            emArgumento = true;
            entreAspas = !entreAspas;
        } else if ((c == u' ' || c == u'\t') && !entreAspas) {
            if (emArgumento)
                argumentos.append(atual);
            atual.clear();
            emArgumento = false;
        } else {
            emArgumento = true;
            atual += c;
        }
    }
    if (emArgumento)
        argumentos.append(atual);
    return argumentos;
}

// Takes over ADescritor, which the destructor closes. AFilho tells whether waitpid can work on
// this process.
TProcesso::TProcesso(int ADescritor, pid_t APid, bool AFilho)
    : FDescritor(ADescritor)
    , FPid(APid)
    , FFilho(AFilho)
{}

// Closes the pidfd only; the process itself is not signalled and goes on running.
TProcesso::~TProcesso()
{
    if (FDescritor >= 0)
        ::close(FDescritor);
}

std::unique_ptr<TProcesso> TProcesso::Iniciar(const TPedidoProcesso &APedido)
{
    const pid_t pid = IniciarFilho(APedido, false);
    // The child has not been waited for, so even if it has already ended its id still stands for
    // it and cannot have gone to another process.
    const int descritor = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (descritor < 0) {
        // Saved first because kill and waitpid may overwrite errno. The program is killed because
        // the caller would get no handle to follow it with.
        const int erro = errno;
        ::kill(pid, SIGKILL);
        int estado = 0;
        ::waitpid(pid, &estado, 0);
        LevantarErroSistema(ContextoInicio(APedido.Executavel), erro);
    }
    return std::unique_ptr<TProcesso>(new TProcesso(descritor, pid, true));
}

std::unique_ptr<TProcesso> TProcesso::IniciarElevado(const TPedidoProcesso &APedido)
{
    QString auxiliar = ProgramaElevacaoDefinido();
    if (auxiliar.isEmpty()) {
        if (EhAdministrador())
            return Iniciar(APedido);
        auxiliar = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
        // "File not found" would leave the person nothing to do; what is missing is the machine's, and so is
        // the way out.
        if (auxiliar.isEmpty())
            throw Exception(QStringLiteral(
                "Este computador não tem como pedir a autorização de administrador: o programa pkexec não "
                "está "
                "instalado. Peça ao administrador do computador que o instale ou que faça a atualização."));
    }
    TPedidoProcesso pedido = APedido;
    pedido.Executavel = auxiliar;
    // The helper receives the program as its first argument: "/opt/x" with "-a" becomes "pkexec
    // /opt/x -a". The folder and user of the request are kept by the copy above.
    pedido.Argumentos = QStringList{APedido.Executavel} + APedido.Argumentos;
    auto processo = Iniciar(pedido);
    // The helper asks for the authorisation and then becomes the program (same process), or ends: 126 when
    // the user dismissed the request, 127 when it was refused.
    const QByteArray nomeAuxiliar = QFile::encodeName(QFileInfo(auxiliar).fileName()).left(15);
    // No time limit, as the person may take long to answer; each turn waits up to 50 ms for an end
    // and then looks at the name.
    for (;;) {
        if (processo->Aguardar(50)) {
            const quint32 codigo = processo->CodigoSaida();
            if (codigo == 126)
                LevantarErroSistema(ContextoInicio(APedido.Executavel), ECANCELED);
            if (codigo == 127)
                LevantarErroSistema(ContextoInicio(APedido.Executavel), EACCES);
            // Any other status is handed on with the process: it may have started and finished
            // between two looks. The status is already stored, so the caller can still read it.
            return processo;
        }
        const QByteArray nome = NomeProcesso(processo->Id());
        // An empty name means that the process has just gone, which the next Aguardar reports.
        if (!nome.isEmpty() && nome != nomeAuxiliar)
            return processo;
    }
}

std::unique_ptr<TProcesso> TProcesso::Abrir(pid_t APid)
{
    const int descritor = APid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, APid, 0)) : -1;
    // An id of zero or less never reaches the kernel and is reported as ESRCH.
    if (descritor < 0)
        LevantarErroSistema(Formatar(QStringLiteral("Não foi possível abrir o processo %d:"), APid),
                            APid > 0 ? errno : ESRCH);
    return std::unique_ptr<TProcesso>(new TProcesso(descritor, APid, false));
}

// A pidfd becomes readable when its process ends, so this works for processes that are not our
// children too, and it leaves the status unread. Zero milliseconds makes it a plain check.
bool TProcesso::Aguardar(int AMilissegundos) const
{
    if (FCodigo.has_value())
        return true;
    QDeadlineTimer prazo(AMilissegundos < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(AMilissegundos));
    for (;;) {
        pollfd dados{FDescritor, POLLIN, 0};
        // Computed again on each turn, so a wait cut short by a signal resumes with the time left
        // rather than the full one. A limitless deadline gives -1, which poll also takes as no
        // limit.
        const qint64 restante = prazo.remainingTime();
        const int resultado = ::poll(&dados, 1, restante < 0 ? -1 : static_cast<int>(restante));
        if (resultado > 0)
            return true;
        if (resultado == 0)
            return false;
        if (errno != EINTR)
            LevantarErroSistema(QStringLiteral("Não foi possível aguardar o processo:"), errno);
    }
}

// Blocks until the child ends if it is still running. The result is stored because a reaped child
// cannot be waited for again.
quint32 TProcesso::CodigoSaida()
{
    if (FCodigo.has_value())
        return *FCodigo;
    if (!FFilho)
        LevantarErroSistema(QStringLiteral("Não foi possível ler o código de saída do processo:"), ECHILD);
    int estado = 0;
    pid_t resultado = 0;
    do {
        resultado = ::waitpid(FPid, &estado, 0);
    } while (resultado < 0 && errno == EINTR);
    if (resultado < 0)
        LevantarErroSistema(QStringLiteral("Não foi possível ler o código de saída do processo:"), errno);
    // An exit with 3 gives 3; a death by SIGKILL (9) gives 137.
    FCodigo = WIFEXITED(estado) ? static_cast<quint32>(WEXITSTATUS(estado))
                                : 128U + static_cast<quint32>(WTERMSIG(estado));
    return *FCodigo;
}

pid_t IniciarProcessoDesanexado(const TPedidoProcesso &APedido)
{
    return IniciarFilho(APedido, true);
}

void DefinirProgramaElevacao(const QString &APrograma)
{
    ProgramaElevacaoDefinido() = APrograma;
}

QString CaminhoImagemProcesso(pid_t APid)
{
    const QByteArray ligacao = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(APid));
    std::vector<char> memoria(4096);
    const ssize_t tamanho = ::readlink(ligacao.constData(), memoria.data(), memoria.size());
    // readlink cuts a long path without warning, so a full buffer counts as too long: up to 4095
    // bytes are accepted.
    if (tamanho < 0 || static_cast<size_t>(tamanho) >= memoria.size())
        LevantarErroSistema(Formatar(QStringLiteral("Não foi possível ler o programa do processo %d:"), APid),
                            tamanho < 0 ? errno : ENAMETOOLONG);
    return QFile::decodeName(QByteArray(memoria.data(), static_cast<qsizetype>(tamanho)));
}

void PedirEncerramentoProcesso(pid_t APid)
{
    // For kill, zero and negative ids mean whole groups of processes, so they must not get
    // through.
    if (APid > 0)
        ::kill(APid, SIGTERM);
}

bool EhAdministrador()
{
    return ::geteuid() == 0;
}

std::optional<uid_t> UsuarioAreaDeTrabalho()
{
    if (!EhAdministrador())
        return std::nullopt;
    for (const char *variavel : {"PKEXEC_UID", "SUDO_UID"}) {
        bool ok = false;
        const qulonglong valor = qEnvironmentVariable(variavel).toULongLong(&ok);
        // Root (0) is no desktop user, and 4294967295 is the (uid_t)-1 that stands for no user, as
        // in an unset loginuid. An unset variable fails the conversion and the next source is
        // tried.
        if (ok && valor > 0 && valor < 4294967295ULL)
            return static_cast<uid_t>(valor);
    }
    QFile arquivo(QStringLiteral("/proc/self/loginuid"));
    if (arquivo.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const qulonglong valor = arquivo.readAll().trimmed().toULongLong(&ok);
        if (ok && valor > 0 && valor < 4294967295ULL)
            return static_cast<uid_t>(valor);
    }
    return std::nullopt;
}
