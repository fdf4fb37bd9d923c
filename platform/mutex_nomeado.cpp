#include "platform/mutex_nomeado.h"

#include "framework/base/arquivo_exclusivo.h"
#include "framework/base/descritor_arquivo.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "platform/aleatorio.h"
#include "platform/objetos_nomeados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <limits>
#include <memory>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(CategoriaPlataforma, "quelvora.plataforma")

// ".<uid>.<32 hexadecimal digits>": a uid takes at most 10 digits.
constexpr int TamanhoSufixo = 1 + 10 + 1 + 32;
// Creating a file under a name nobody has seen fails only when someone else is racing on purpose.
constexpr int LimiteTentativasMarcador = 8;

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

// O_NONBLOCK keeps whatever is under a name from blocking the open; O_NOFOLLOW keeps a link from taking us
// elsewhere. Read-only is enough for flock.
constexpr int ModoAbertura = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;

// The uid a holder's file name carries after the stem ("<uid>.<32 hex>"), or nothing for any other name.
std::optional<uid_t> DonoDoNome(const QString &AResto)
{
    const qsizetype ponto = AResto.indexOf(QLatin1Char('.'));
    if (ponto < 1 || ponto > 10 || AResto.size() != ponto + 1 + 32)
        return std::nullopt;
    for (qsizetype i = 0; i < AResto.size(); ++i) {
        const char16_t c = AResto.at(i).unicode();
        const bool digito = c >= u'0' && c <= u'9';
        if (i < ponto ? !digito : (i > ponto && !digito && !(c >= u'a' && c <= u'f')))
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong uid = AResto.left(ponto).toULongLong(&ok);
    if (!ok || uid > std::numeric_limits<uid_t>::max())
        return std::nullopt;
    return uid_t(uid);
}

// Creates a holder's file of a name nobody could have guessed and locks it. -1 when no file could be had.
int CriarMarcador(const QString &AEstemo, QByteArray &AArquivo, int &AErro)
{
    for (int tentativa = 0; tentativa < LimiteTentativasMarcador; ++tentativa) {
        AArquivo = QFile::encodeName(AEstemo + QStringLiteral(".%1.").arg(::geteuid())) +
                   GerarBytesAleatorios(16).toHex();
        TDescritor descritor(::open(AArquivo.constData(), ModoAbertura | O_CREAT | O_EXCL, 0644));
        if (!descritor.Valido()) {
            AErro = errno;
            if (AErro != EEXIST)
                return -1;
            continue;
        }
        // Every user may open the name to probe it, whatever the creator's umask.
        ::fchmod(descritor.Valor(), 0644);
        // Between the creation and this lock another user could only have opened the file by watching the
        // folder; one that holds it makes this name useless, and another is made.
        if (TentarFlock(descritor.Valor(), LOCK_EX | LOCK_NB) == 0)
            return descritor.Liberar();
        AErro = EWOULDBLOCK;
        ::unlink(AArquivo.constData());
    }
    return -1;
}

} // namespace

TMutexNomeado::TMutexNomeado(const QString &ANome)
{
    const QString estemo = ArquivoDoNome(ANome);
    int erro = 0;
    FDescritor = CriarMarcador(estemo, FArquivo, erro);
    if (FDescritor < 0) {
        qCWarning(CategoriaPlataforma).noquote()
            << Formatar(QStringLiteral("Ignorado: não foi possível criar o mutex \"%s\" em \"%s\": %s"),
                        ANome, QFileInfo(estemo).path(), MensagemErroSistema(erro));
        FArquivo.clear();
    }
}

TMutexNomeado::~TMutexNomeado()
{
    if (FDescritor < 0)
        return;
    // The name is removed while the lock is held, so a prober that opened it meanwhile sees it held or gone.
    if (MesmoArquivo(FDescritor, FArquivo))
        ::unlink(FArquivo.constData());
    // Unlocking explicitly, rather than relying on close, also covers a child another thread forked that has
    // not reached its exec yet: it shares the open file description, and with it the lock.
    ::flock(FDescritor, LOCK_UN);
    ::close(FDescritor);
}

bool TMutexNomeado::PossuiDetentor(const QString &ANome)
{
    const QFileInfo estemo(ArquivoDoNome(ANome));
    const QString prefixo = estemo.fileName() + QLatin1Char('.');
    const QString pasta = estemo.path();
    const QString contexto = Formatar(QStringLiteral("Não foi possível consultar o mutex \"%s\":"), ANome);
    const QByteArray pastaNativa = QFile::encodeName(pasta);
    std::unique_ptr<DIR, int (*)(DIR *)> entradas(::opendir(pastaNativa.constData()), ::closedir);
    if (!entradas) {
        if (errno == ENOENT)
            return false;
        LevantarErroSistema(contexto, errno);
    }
    while (const dirent *entrada = ::readdir(entradas.get())) {
        const QString nome = QFile::decodeName(entrada->d_name);
        if (!nome.startsWith(prefixo))
            continue;
        const std::optional<uid_t> dono = DonoDoNome(nome.mid(prefixo.size()));
        if (!dono)
            continue;
        const QByteArray arquivo = pastaNativa + '/' + entrada->d_name;
        struct stat dados
        {
        };
        // Only the user the name carries may have made it; what another user put under it says nothing.
        if (::lstat(arquivo.constData(), &dados) != 0 || dados.st_uid != *dono ||
            !MotivoNaoConfiavel(dados, false, *dono).isEmpty())
            continue;
        const TDescritor descritor(::open(arquivo.constData(), ModoAbertura));
        if (!descritor.Valido() || !MesmoArquivo(descritor.Valor(), arquivo))
            continue;
        // flock locks belong to the open file description, so this open conflicts with every holder,
        // including one in this process.
        const int erro = TentarFlock(descritor.Valor(), LOCK_EX | LOCK_NB);
        if (erro == EWOULDBLOCK)
            return true;
        if (erro == 0)
            ::flock(descritor.Valor(), LOCK_UN);
    }
    return false;
}

QString TMutexNomeado::ArquivoDoNome(const QString &ANome)
{
    return PastaBloqueios() + QLatin1Char('/') + NomeArquivoObjeto(ANome, TamanhoSufixo);
}
