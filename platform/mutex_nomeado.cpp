#include "platform/mutex_nomeado.h"

#include "framework/base/descritor_arquivo.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "platform/objetos_nomeados.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Another process may remove the file between our two opens; past this many rounds something is deleting
// it on purpose, and an error says so.
constexpr int LimiteTentativasBloqueio = 100;

QString PastaBloqueios()
{
    const QString sobreposta = qEnvironmentVariable("QUELVORA_PASTA_BLOQUEIOS");
    if (!sobreposta.isEmpty())
        return QDir::cleanPath(sobreposta);
    // Whether this process could write there would differ between a user and an elevated process, which
    // would then look for one name in two folders.
    struct stat dados
    {
    };
    if (::stat("/run/lock", &dados) == 0 && S_ISDIR(dados.st_mode) && (dados.st_mode & S_IWOTH) != 0)
        return QStringLiteral("/run/lock");
    return QStringLiteral("/tmp");
}

// O_NONBLOCK keeps a FIFO planted under the name from blocking the open; O_NOFOLLOW keeps a planted link from
// taking us elsewhere. Read-only is enough for flock and lets other users open a file this one created.
constexpr int ModoAbertura = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;

// Answers the open descriptor, or -1 with errno set.
int AbrirArquivo(const QByteArray &AArquivo, bool ACriar)
{
    for (int tentativa = 0; tentativa < LimiteTentativasBloqueio; ++tentativa) {
        // Opening without O_CREAT first: in a shared sticky folder the kernel refuses O_CREAT on an existing
        // file of another user (fs.protected_regular), even though opening it is allowed.
        const int descritor = ::open(AArquivo.constData(), ModoAbertura);
        if (descritor >= 0 || errno != ENOENT || !ACriar)
            return descritor;
        const int criado = ::open(AArquivo.constData(), ModoAbertura | O_CREAT | O_EXCL, 0644);
        if (criado >= 0) {
            // Every user must be able to open the name, whatever the creator's umask.
            ::fchmod(criado, 0644);
            return criado;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EAGAIN;
    return -1;
}

void ExigirArquivoComum(int ADescritor, const QString &AContexto)
{
    struct stat dados
    {
    };
    if (::fstat(ADescritor, &dados) != 0)
        LevantarErroSistema(AContexto, errno);
    // Something else under the name (a folder, a FIFO) is not a lock of ours.
    if (!S_ISREG(dados.st_mode))
        LevantarErroSistema(AContexto, EEXIST);
}

} // namespace

TMutexNomeado::TMutexNomeado(const QString &ANome)
{
    const QByteArray arquivo = QFile::encodeName(ArquivoDoNome(ANome));
    const QString contexto = Formatar(QStringLiteral("Não foi possível criar o mutex \"%s\":"), ANome);
    TDescritor descritor(AbrirArquivo(arquivo, true));
    if (!descritor.Valido())
        LevantarErroSistema(contexto, errno);
    ExigirArquivoComum(descritor.Valor(), contexto);
    TravarCompartilhado(descritor.Valor(), contexto);
    FDescritor = descritor.Liberar();
}

TMutexNomeado::~TMutexNomeado()
{
    // Unlocking explicitly, rather than relying on close, also covers a child another thread forked that has
    // not reached its exec yet: it shares the open file description, and with it the lock.
    ::flock(FDescritor, LOCK_UN);
    ::close(FDescritor);
}

bool TMutexNomeado::PossuiDetentor(const QString &ANome)
{
    const QByteArray arquivo = QFile::encodeName(ArquivoDoNome(ANome));
    const QString contexto = Formatar(QStringLiteral("Não foi possível consultar o mutex \"%s\":"), ANome);
    TDescritor descritor(AbrirArquivo(arquivo, false));
    if (!descritor.Valido()) {
        if (errno == ENOENT)
            return false;
        LevantarErroSistema(contexto, errno);
    }
    ExigirArquivoComum(descritor.Valor(), contexto);
    // flock locks belong to the open file description, so this open conflicts with every holder, including
    // one in this process.
    const int erro = TentarFlock(descritor.Valor(), LOCK_EX | LOCK_NB);
    if (erro == EWOULDBLOCK)
        return true;
    if (erro != 0)
        LevantarErroSistema(contexto, erro);
    ::flock(descritor.Valor(), LOCK_UN);
    return false;
}

QString TMutexNomeado::ArquivoDoNome(const QString &ANome)
{
    return PastaBloqueios() + QLatin1Char('/') + NomeArquivoObjeto(ANome);
}
