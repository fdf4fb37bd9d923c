#include "platform/evento_nomeado.h"

#include "framework/base/descritor_arquivo.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "platform/objetos_nomeados.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Each round of Criar or Abrir ends only because another process removed or replaced the file at that very
// moment; past this many rounds something is doing it on purpose, and an error says so.
constexpr int LimiteTentativasEvento = 100;

// A folder made by mkdir when missing; whether it can be used is left to the FIFO calls that follow.
bool TentarPasta(const QString &APasta)
{
    const QByteArray pasta = QFile::encodeName(APasta);
    if (::mkdir(pasta.constData(), 0700) == 0)
        return true;
    struct stat dados
    {
    };
    return errno == EEXIST && ::stat(pasta.constData(), &dados) == 0 && S_ISDIR(dados.st_mode);
}

// The fallback lives in a folder every user can write to, so it is used only when it is a real folder (no
// link) of this user that no one else can enter. Another user may have made the name first: then a folder
// of a name nobody could have guessed takes its place, and XDG_RUNTIME_DIR names it from then on, for this
// process and the programs it starts (the updater looks for the events where its client made them).
QString PastaReserva()
{
    const uid_t usuario = ::geteuid();
    const QString temporaria = QDir::cleanPath(QDir::tempPath());
    const QString pasta = temporaria + QStringLiteral("/quelvora-%1").arg(usuario);
    const QByteArray nativo = QFile::encodeName(pasta);
    const QString contexto =
        Formatar(QStringLiteral("Não foi possível preparar a pasta de eventos \"%s\":"), pasta);
    if (::mkdir(nativo.constData(), 0700) != 0 && errno != EEXIST)
        LevantarErroSistema(contexto, errno);
    struct stat dados
    {
    };
    if (::lstat(nativo.constData(), &dados) != 0)
        LevantarErroSistema(contexto, errno);
    if (S_ISDIR(dados.st_mode) && dados.st_uid == usuario) {
        if ((dados.st_mode & 077) != 0 && ::chmod(nativo.constData(), 0700) != 0)
            LevantarErroSistema(contexto, errno);
        return pasta;
    }
    QByteArray modelo = nativo + "-XXXXXX";
    if (::mkdtemp(modelo.data()) == nullptr)
        LevantarErroSistema(contexto, errno);
    const QString propria = QFile::decodeName(modelo);
    qWarning().noquote() << Formatar(
        QStringLiteral("Ignorado: a pasta de eventos \"%s\" não é deste usuário; os "
                       "eventos ficam em \"%s\"."),
        pasta, propria);
    qputenv("XDG_RUNTIME_DIR", modelo);
    return propria;
}

QString PastaEventos()
{
    QString pasta = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (pasta.isEmpty() || !QDir::isAbsolutePath(pasta))
        pasta = QStringLiteral("/run/user/%1").arg(::geteuid());
    pasta = QDir::cleanPath(pasta);
    return TentarPasta(pasta) ? pasta : PastaReserva();
}

// Answers the open FIFO, or -1 when the name does not exist (ENOENT).
int AbrirFifo(const QByteArray &AArquivo, const QString &AContexto)
{
    // O_NONBLOCK: opening a FIFO read-write never waits for a partner anyway, and writes must never block.
    // O_NOFOLLOW: a link planted under the name must not take us elsewhere.
    TDescritor descritor(::open(AArquivo.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    if (!descritor.Valido()) {
        if (errno == ENOENT)
            return -1;
        LevantarErroSistema(AContexto, errno);
    }
    struct stat dados
    {
    };
    if (::fstat(descritor.Valor(), &dados) != 0)
        LevantarErroSistema(AContexto, errno);
    // Something else under the name is not an event of ours, and a regular file would take the byte as data.
    if (!S_ISFIFO(dados.st_mode))
        LevantarErroSistema(AContexto, EEXIST);
    return descritor.Liberar();
}

// Joins the FIFO as a holder. False when the name no longer leads to it (a remover took it away before the
// lock was granted): the caller starts over.
bool Reter(const TDescritor &ADescritor, const QByteArray &AArquivo, const QString &AContexto)
{
    TravarCompartilhado(ADescritor.Valor(), AContexto);
    return MesmoArquivo(ADescritor.Valor(), AArquivo);
}

// 1 when the FIFO holds a byte, 0 when not, -1 (errno set) on failure.
int Legivel(int ADescritor)
{
    pollfd dados{ADescritor, POLLIN, 0};
    for (;;) {
        const int resultado = ::poll(&dados, 1, 0);
        if (resultado >= 0)
            return (dados.revents & POLLIN) != 0 ? 1 : 0;
        if (errno != EINTR)
            return -1;
    }
}

} // namespace

TEventoNomeado::TEventoNomeado(int ADescritor, const QString &ANome, const QByteArray &AArquivo)
    : FDescritor(ADescritor)
    , FNome(ANome)
    , FArquivo(AArquivo)
{}

TEventoNomeado::~TEventoNomeado()
{
    // The last holder is the one that gets the exclusive lock. Converting a shared lock drops it first, so
    // of two holders closing at once one always gets it. An opener that slipped in meanwhile waits for this
    // lock and then sees the name gone.
    if (TentarFlock(FDescritor, LOCK_EX | LOCK_NB) == 0 && MesmoArquivo(FDescritor, FArquivo))
        ::unlink(FArquivo.constData());
    // Explicit, for a child forked by another thread that shares the open file description until its exec.
    ::flock(FDescritor, LOCK_UN);
    ::close(FDescritor);
}

std::unique_ptr<TEventoNomeado> TEventoNomeado::Criar(const QString &ANome)
{
    const QByteArray arquivo = QFile::encodeName(ArquivoDoNome(ANome));
    const QString contexto = Formatar(QStringLiteral("Não foi possível criar o evento \"%s\":"), ANome);
    for (int tentativa = 0; tentativa < LimiteTentativasEvento; ++tentativa) {
        // A FIFO already there is joined whether it is live or left by a crash: without holders the kernel
        // has dropped its bytes, so it is as good as a new one.
        if (::mkfifo(arquivo.constData(), 0600) != 0 && errno != EEXIST)
            LevantarErroSistema(contexto, errno);
        TDescritor descritor(AbrirFifo(arquivo, contexto));
        if (descritor.Valido() && Reter(descritor, arquivo, contexto))
            return std::unique_ptr<TEventoNomeado>(new TEventoNomeado(descritor.Liberar(), ANome, arquivo));
    }
    LevantarErroSistema(contexto, EAGAIN);
}

void TEventoNomeado::EntregarAoUsuario(uid_t AUsuario, gid_t AGrupo) const
{
    if (::fchown(FDescritor, AUsuario, AGrupo) != 0)
        LevantarErroSistema(Formatar(QStringLiteral("Não foi possível entregar o evento \"%s\":"), FNome),
                            errno);
}

std::unique_ptr<TEventoNomeado> TEventoNomeado::Abrir(const QString &ANome)
{
    const QByteArray arquivo = QFile::encodeName(ArquivoDoNome(ANome));
    const QString contexto = Formatar(QStringLiteral("Não foi possível abrir o evento \"%s\":"), ANome);
    for (int tentativa = 0; tentativa < LimiteTentativasEvento; ++tentativa) {
        TDescritor descritor(AbrirFifo(arquivo, contexto));
        if (!descritor.Valido())
            return nullptr;
        const int erro = TentarFlock(descritor.Valor(), LOCK_EX | LOCK_NB);
        if (erro == 0) {
            // No holder: a FIFO left by a process that died holding it, or one whose creator has not taken
            // its lock yet (that creator will see the name gone and make a new one).
            if (!MesmoArquivo(descritor.Valor(), arquivo))
                continue;
            ::unlink(arquivo.constData());
            ::flock(descritor.Valor(), LOCK_UN);
            return nullptr;
        }
        if (erro != EWOULDBLOCK)
            LevantarErroSistema(contexto, erro);
        if (Reter(descritor, arquivo, contexto))
            return std::unique_ptr<TEventoNomeado>(new TEventoNomeado(descritor.Liberar(), ANome, arquivo));
    }
    LevantarErroSistema(contexto, EAGAIN);
}

void TEventoNomeado::Definir()
{
    const auto falhar = [this](int AErro) {
        LevantarErroSistema(Formatar(QStringLiteral("Não foi possível sinalizar o evento \"%s\":"), FNome),
                            AErro);
    };
    // One byte is all the state there is; writing only into an empty FIFO keeps repeated sets from filling
    // it.
    const int legivel = Legivel(FDescritor);
    if (legivel < 0)
        falhar(errno);
    if (legivel > 0)
        return;
    const char byte = 1;
    for (;;) {
        if (::write(FDescritor, &byte, 1) == 1)
            return;
        // Full of the bytes of setters racing this one: set all the same.
        if (errno == EAGAIN)
            return;
        if (errno != EINTR)
            falhar(errno);
    }
}

bool TEventoNomeado::EstaDefinido() const
{
    const int legivel = Legivel(FDescritor);
    if (legivel < 0)
        LevantarErroSistema(Formatar(QStringLiteral("Não foi possível consultar o evento \"%s\":"), FNome),
                            errno);
    return legivel > 0;
}

TEventoNomeado::TResultadoEspera TEventoNomeado::Aguardar(int AMilissegundos, pid_t AProcesso) const
{
    const QString contexto = Formatar(QStringLiteral("Não foi possível aguardar o evento \"%s\":"), FNome);
    const QDeadlineTimer prazo =
        AMilissegundos < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(AMilissegundos);

    // pidfd_open always sets close-on-exec on what it returns.
    TDescritor processo(AProcesso > 0 ? int(::syscall(SYS_pidfd_open, AProcesso, 0)) : -1);
    if (AProcesso > 0 && !processo.Valido()) {
        if (errno != ESRCH)
            LevantarErroSistema(contexto, errno);
        return EstaDefinido() ? TResultadoEspera::Definido : TResultadoEspera::ProcessoEncerrado;
    }

    pollfd dados[2] = {{FDescritor, POLLIN, 0}, {processo.Valor(), POLLIN, 0}};
    const nfds_t quantos = processo.Valido() ? 2 : 1;
    for (;;) {
        const qint64 restante = prazo.remainingTime();
        const int resultado = ::poll(dados, quantos, int(std::min<qint64>(restante, INT_MAX)));
        if (resultado < 0) {
            if (errno == EINTR)
                continue;
            LevantarErroSistema(contexto, errno);
        }
        if ((dados[0].revents & POLLIN) != 0)
            return TResultadoEspera::Definido;
        // Held read-write, the FIFO never hangs up; anything else it reports is a fault, not a wait to go on.
        if (dados[0].revents != 0)
            LevantarErroSistema(contexto, EIO);
        // A pidfd reads as ready once the process has ended (and as hung up once it has been reaped).
        if (quantos == 2 && dados[1].revents != 0)
            return TResultadoEspera::ProcessoEncerrado;
        if (resultado == 0)
            return TResultadoEspera::TempoEsgotado;
    }
}

QString TEventoNomeado::ArquivoDoNome(const QString &ANome)
{
    // The name is checked first, so an empty one is refused before any folder is created.
    const QString nome = NomeArquivoObjeto(ANome);
    return PastaEventos() + QLatin1Char('/') + nome;
}
