#include "framework/base/arquivo_atomico.h"

#include "framework/base/arquivo_exclusivo.h"
#include "framework/base/caminho_nativo.h"
#include "framework/base/descritor_arquivo.h"
#include "framework/base/formatar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString PastaDe(const QString &ACaminho)
{
    return QDir::cleanPath(QFileInfo(ACaminho).absolutePath());
}

QString HexadecimalAleatorio()
{
    unsigned char bytes[16];
    size_t lidos = 0;
    while (lidos < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + lidos, sizeof bytes - lidos, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            LevantarErroSistema(QStringLiteral("Não foi possível gerar um nome de arquivo temporário:"),
                                errno);
        }
        lidos += size_t(n);
    }
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());
}

[[noreturn]] void RecusarTamanho(const QString &ACaminho, qint64 ALimiteBytes)
{
    throw EArquivoGrandeDemais(
        Formatar(QStringLiteral("O arquivo \"%s\" excede o limite de %d bytes."), ACaminho, ALimiteBytes),
        EFBIG);
}

bool EscreverTudo(int ADescritor, const QByteArray &AConteudo)
{
    const char *dados = AConteudo.constData();
    qsizetype restante = AConteudo.size();
    while (restante > 0) {
        const ssize_t n = ::write(ADescritor, dados, size_t(std::min<qsizetype>(restante, SSIZE_MAX)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        dados += n;
        restante -= n;
    }
    return true;
}

// Answers 0 or the errno of the failure. A file system that cannot synchronise a folder answers EINVAL; its
// renames are as durable as it makes them, and refusing to write there at all would help no one.
int TentarSincronizarPasta(const QString &APasta)
{
    TDescritor pasta(::open(Nativo(APasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!pasta.Valido())
        return errno;
    if (::fsync(pasta.Valor()) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

void SincronizarPastas(const QString &APasta, const QString &AOutraPasta, const QString &AContexto)
{
    if (const int erro = TentarSincronizarPasta(APasta); erro != 0)
        LevantarErroSistema(AContexto, erro);
    if (AOutraPasta != APasta) {
        if (const int erro = TentarSincronizarPasta(AOutraPasta); erro != 0)
            LevantarErroSistema(AContexto, erro);
    }
}

int TentarSincronizarArquivo(const QString &ACaminho)
{
    TDescritor arquivo(::open(Nativo(ACaminho).constData(), O_RDONLY | O_CLOEXEC));
    if (!arquivo.Valido())
        return errno;
    if (::fsync(arquivo.Valor()) != 0)
        return errno;
    return 0;
}

bool EhHexadecimal(QStringView ATexto)
{
    return std::all_of(ATexto.cbegin(), ATexto.cend(),
                       [](QChar c) { return isxdigit(c.unicode() < 128 ? c.unicode() : 0); });
}

// 32 hexadecimal digits, or the 36 characters of a UUID.
bool EhIdentificadorTemporario(QStringView ATexto)
{
    if (ATexto.size() == 32)
        return EhHexadecimal(ATexto);
    return ATexto.size() == 36 && std::all_of(ATexto.cbegin(), ATexto.cend(), [](QChar c) {
               return c == QLatin1Char('-') || isxdigit(c.unicode() < 128 ? c.unicode() : 0);
           });
}

bool EhDaForma(QStringView ANome, const TFormaTemporario &AForma)
{
    if (!ANome.startsWith(AForma.Prefixo))
        return false;
    QStringView resto = ANome.mid(AForma.Prefixo.size());
    // ".<32 hexadecimal digits>.tmp": the atomic writer's own temporary file of a temporary file.
    constexpr qsizetype TamanhoInterno = 1 + 32 + 4;
    if (resto.size() > TamanhoInterno && resto.endsWith(u".tmp") &&
        resto.at(resto.size() - TamanhoInterno) == QLatin1Char('.') &&
        EhHexadecimal(resto.mid(resto.size() - TamanhoInterno + 1, 32))) {
        const QStringView interno = resto.chopped(TamanhoInterno);
        if (interno.endsWith(AForma.Sufixo) &&
            EhIdentificadorTemporario(interno.chopped(AForma.Sufixo.size())))
            return true;
    }
    return resto.endsWith(AForma.Sufixo) && EhIdentificadorTemporario(resto.chopped(AForma.Sufixo.size()));
}

// Removes the temporary files the writers of ACaminho left when they died mid-write. Only regular files of
// the writers' own name forms go: a link or anything else under such a name is not ours to delete.
void RemoverTemporariosAbandonados(const QString &ACaminho, const QList<TFormaTemporario> &AFormas)
{
    const QDir pasta = QFileInfo(ACaminho).absoluteDir();
    const QStringList candidatos =
        pasta.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &nome : candidatos) {
        if (std::none_of(AFormas.cbegin(), AFormas.cend(),
                         [&](const TFormaTemporario &forma) { return EhDaForma(nome, forma); }))
            continue;
        struct stat dados
        {
        };
        const QByteArray caminho = Nativo(pasta.filePath(nome));
        // Only this user's own: in a folder shared with other users, their writers may be alive.
        if (::lstat(caminho.constData(), &dados) == 0 && S_ISREG(dados.st_mode) &&
            dados.st_uid == ::geteuid())
            ::unlink(caminho.constData()); // one that cannot go now goes with the next writer
    }
}

// Creates ACaminho (which must not exist) with AConteudo, on the disk when it returns; removes it on failure.
void CriarArquivoDuravel(const QString &ACaminho, const QByteArray &AConteudo, unsigned int AModo,
                         const QString &AContexto)
{
    const QByteArray nome = Nativo(ACaminho);
    // O_EXCL: never write into a file someone else created (or linked) under this name.
    TDescritor arquivo(::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(AModo)));
    if (!arquivo.Valido())
        LevantarErroSistema(AContexto, errno);
    const auto falhar = [&](int AErro) {
        ::unlink(nome.constData());
        LevantarErroSistema(AContexto, AErro);
    };
    // The umask narrowed the mode of the file just created; this file is ours, so it can be set exactly.
    if (::fchmod(arquivo.Valor(), mode_t(AModo)) != 0)
        falhar(errno);
    if (!EscreverTudo(arquivo.Valor(), AConteudo) || ::fsync(arquivo.Valor()) != 0)
        falhar(errno);
    if (!arquivo.Fechar())
        falhar(errno);
}

// Copies what is left to read of AOrigem to ADestino, at most ALimiteBytes. Answers 0, EFBIG when AOrigem
// holds more (found by reading one byte past the limit, never more), or the errno of a failure.
int CopiarConteudo(int AOrigem, int ADestino, qint64 ALimiteBytes)
{
    constexpr qint64 Bloco = 64 * 1024;
    char bloco[Bloco];
    qint64 copiados = 0;
    for (;;) {
        const qint64 pedir = ALimiteBytes - copiados < Bloco ? ALimiteBytes - copiados + 1 : Bloco;
        const ssize_t lidos = ::read(AOrigem, bloco, size_t(pedir));
        if (lidos < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (lidos == 0)
            return 0;
        if (lidos > ALimiteBytes - copiados)
            return EFBIG;
        if (!EscreverTudo(ADestino, QByteArray::fromRawData(bloco, qsizetype(lidos))))
            return errno;
        copiados += lidos;
    }
}

// Copies ADestino to "<ADestino>.<random>.tmp", synchronised, and renames the copy to ABackup. Answers 0,
// ENOENT when there is no ADestino, ELOOP when it is a symbolic link, EPERM when it is no regular file, or
// the errno of a failure (the copy then removed).
int CopiarParaBackup(const QByteArray &ADestino, const QString &ACaminhoDestino, const QByteArray &ABackup)
{
    TDescritor origem(::open(ADestino.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!origem.Valido())
        return errno;
    struct stat dados
    {
    };
    if (::fstat(origem.Valor(), &dados) != 0)
        return errno;
    if (!S_ISREG(dados.st_mode))
        return EPERM;
    const QByteArray copia =
        Nativo(ACaminhoDestino + QLatin1Char('.') + HexadecimalAleatorio() + QStringLiteral(".tmp"));
    TDescritor destino(::open(copia.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!destino.Valido())
        return errno;
    const auto falhar = [&](int AErro) {
        ::unlink(copia.constData());
        return AErro;
    };
    if (const int erro = CopiarConteudo(origem.Valor(), destino.Valor(), std::numeric_limits<qint64>::max());
        erro != 0)
        return falhar(erro);
    // The backup stands for the old file, so it keeps the old file's permission, never open to others'
    // writes.
    if (::fchmod(destino.Valor(), dados.st_mode & 07777 & ~mode_t(S_IWGRP | S_IWOTH)) != 0 ||
        ::fsync(destino.Valor()) != 0)
        return falhar(errno);
    if (!destino.Fechar())
        return falhar(errno);
    if (::rename(copia.constData(), ABackup.constData()) != 0)
        return falhar(errno);
    return 0;
}

} // namespace

TBloqueioArquivo::TBloqueioArquivo(const QString &ACaminho, int AEsperaMaximaMs, unsigned int AModo,
                                   const QString &ASufixoTemporario)
    : TBloqueioArquivo(ACaminho, AEsperaMaximaMs, AModo,
                       {{QFileInfo(ACaminho).fileName() + QLatin1Char('.'), ASufixoTemporario}})
{}

TBloqueioArquivo::TBloqueioArquivo(const QString &ACaminho, int AEsperaMaximaMs, unsigned int AModo,
                                   const QList<TFormaTemporario> &AFormasTemporarias)
    : FCaminhoBloqueio(ACaminho + QStringLiteral(".lock"))
{
    Bloquear(ACaminho, AEsperaMaximaMs, AModo);
    RemoverTemporariosAbandonados(ACaminho, AFormasTemporarias);
}

TBloqueioArquivo::TBloqueioArquivo(const TArquivoDeBloqueio &ABloqueio, const QString &ACaminho,
                                   int AEsperaMaximaMs, const QList<TFormaTemporario> &AFormasTemporarias)
    : FCaminhoBloqueio(ABloqueio.Caminho)
{
    Bloquear(ACaminho, AEsperaMaximaMs, 0600);
    RemoverTemporariosAbandonados(ACaminho, AFormasTemporarias);
}

void TBloqueioArquivo::Bloquear(const QString &ACaminho, int AEsperaMaximaMs, unsigned int AModo)
{
    const auto abrir = [&]() -> int {
        try {
            return AbrirArquivoDeBloqueio(FCaminhoBloqueio, AModo).Liberar();
        } catch (const EArquivoRecusado &) {
            throw;
        } catch (const EOSError &e) {
            LevantarErroSistema(
                Formatar(QStringLiteral("Não foi possível bloquear o arquivo \"%s\":"), ACaminho),
                e.ErrorCode());
        }
    };
    TDescritor descritor(abrir());
    // Another writer holds it for the few milliseconds of its write: try again shortly, within the bound.
    QElapsedTimer espera;
    espera.start();
    int resultado;
    for (;;) {
        resultado = ::flock(descritor.Valor(), LOCK_EX | LOCK_NB);
        if (resultado == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || espera.elapsed() >= AEsperaMaximaMs)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (resultado != 0) {
        const int erro = errno;
        if (erro == EWOULDBLOCK)
            throw EArquivoBloqueado(
                Formatar(QStringLiteral("O arquivo \"%s\" está bloqueado por outra operação em andamento."),
                         ACaminho),
                erro);
        LevantarErroSistema(Formatar(QStringLiteral("Não foi possível bloquear o arquivo \"%s\":"), ACaminho),
                            erro);
    }
    FDescritor = descritor.Liberar();
}

TBloqueioArquivo::~TBloqueioArquivo()
{
    // Unlocking explicitly, rather than relying on close, also covers a child that another thread forked and
    // that has not reached its exec yet: it shares the open file description, and with it the lock.
    ::flock(FDescritor, LOCK_UN);
    ::close(FDescritor);
}

void EscreverArquivoAtomico(const QString &ACaminho, const QByteArray &AConteudo,
                            const QString &ACaminhoTemporario, unsigned int AModo)
{
    const QString contexto = Formatar(QStringLiteral("Não foi possível gravar o arquivo \"%s\":"), ACaminho);
    const QString pasta = PastaDe(ACaminho);
    QString temporario = ACaminhoTemporario;
    if (temporario.isEmpty())
        temporario = ACaminho + QLatin1Char('.') + HexadecimalAleatorio() + QStringLiteral(".tmp");
    else if (PastaDe(temporario) != pasta)
        // rename only replaces atomically within one file system, and only the same folder guarantees that.
        throw EArgumentException(
            Formatar(QStringLiteral("O arquivo temporário \"%s\" precisa estar na mesma pasta de \"%s\"."),
                     temporario, ACaminho));

    CriarArquivoDuravel(temporario, AConteudo, AModo, contexto);
    const QByteArray nomeTemporario = Nativo(temporario);
    if (::rename(nomeTemporario.constData(), Nativo(ACaminho).constData()) != 0) {
        const int erro = errno;
        ::unlink(nomeTemporario.constData());
        LevantarErroSistema(contexto, erro);
    }
    SincronizarPastas(pasta, pasta, contexto);
}

void EscreverArquivoNovo(const QString &ACaminho, const QByteArray &AConteudo, unsigned int AModo)
{
    CriarArquivoDuravel(ACaminho, AConteudo, AModo,
                        Formatar(QStringLiteral("Não foi possível gravar o arquivo \"%s\":"), ACaminho));
}

void CopiarDescritorLimitado(int ADescritor, const QString &AOrigem, const QString &ADestino,
                             qint64 ALimiteBytes, unsigned int AModo)
{
    if (ALimiteBytes < 0)
        throw EArgumentOutOfRangeException(QStringLiteral("ALimiteBytes"));
    const QString contexto =
        Formatar(QStringLiteral("Não foi possível copiar o arquivo \"%s\" para \"%s\":"), AOrigem, ADestino);
    const QByteArray nome = Nativo(ADestino);
    TDescritor destino(
        ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(AModo)));
    if (!destino.Valido())
        LevantarErroSistema(contexto, errno);
    const auto falhar = [&](int AErro) {
        ::unlink(nome.constData());
        if (AErro == EFBIG)
            RecusarTamanho(AOrigem, ALimiteBytes);
        LevantarErroSistema(contexto, AErro);
    };
    if (::fchmod(destino.Valor(), mode_t(AModo)) != 0)
        falhar(errno);
    if (const int erro = CopiarConteudo(ADescritor, destino.Valor(), ALimiteBytes); erro != 0)
        falhar(erro);
    if (::fsync(destino.Valor()) != 0)
        falhar(errno);
    if (!destino.Fechar())
        falhar(errno);
}

QString NomeTemporarioDoProcesso(const QString &ACaminho)
{
    return ACaminho + QLatin1Char('.') + QString::number(::getpid()) + QLatin1Char('-') +
           HexadecimalAleatorio() + QStringLiteral(".tmp");
}

void RemoverTemporariosDeProcessosEncerrados(const QString &ACaminho)
{
    const QFileInfo arquivo(ACaminho);
    const QString prefixo = arquivo.fileName() + QLatin1Char('.');
    const QDir pasta = arquivo.absoluteDir();
    const QStringList candidatos = pasta.entryList(
        {prefixo + QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &nome : candidatos) {
        const QStringView meio = QStringView(nome).mid(prefixo.size()).chopped(4);
        const qsizetype traco = meio.indexOf(QLatin1Char('-'));
        if (traco <= 0 || meio.size() - traco - 1 != 32 || !EhHexadecimal(meio.mid(traco + 1)))
            continue;
        const QStringView textoPid = meio.left(traco);
        if (!std::all_of(textoPid.cbegin(), textoPid.cend(),
                         [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
            continue;
        bool ok = false;
        const qlonglong pid = textoPid.toLongLong(&ok);
        if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
            continue;
        // EPERM: the process exists and belongs to someone else, so it may still be writing.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat dados
        {
        };
        const QByteArray caminho = Nativo(pasta.filePath(nome));
        if (::lstat(caminho.constData(), &dados) == 0 && S_ISREG(dados.st_mode))
            ::unlink(caminho.constData());
    }
}

void CriarPastaComPais(const QString &APasta, unsigned int AModo, unsigned int AModoPais)
{
    const QString pasta = QDir::cleanPath(QDir(APasta).absolutePath());
    const QStringList componentes = pasta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString caminho;
    for (qsizetype i = 0; i < componentes.size(); ++i) {
        caminho += QLatin1Char('/') + componentes.at(i);
        const mode_t modo = mode_t(i + 1 == componentes.size() ? AModo : AModoPais);
        const QByteArray nativo = Nativo(caminho);
        const QString contexto = Formatar(QStringLiteral("Não foi possível criar a pasta \"%s\":"), caminho);
        if (::mkdir(nativo.constData(), modo) != 0) {
            if (errno != EEXIST)
                LevantarErroSistema(contexto, errno);
            struct stat dados
            {
            };
            if (::stat(nativo.constData(), &dados) != 0)
                LevantarErroSistema(contexto, errno);
            if (!S_ISDIR(dados.st_mode))
                LevantarErroSistema(contexto, ENOTDIR);
            continue;
        }
        // Only the folder just made: one that was there keeps the mode its owner gave it. Through a
        // descriptor, so a link put in its place meanwhile is not followed.
        TDescritor criada(::open(nativo.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!criada.Valido() || ::fchmod(criada.Valor(), modo) != 0)
            LevantarErroSistema(contexto, errno);
    }
}

void MoverSemSubstituir(const QString &AOrigem, const QString &ADestino)
{
    const QString contexto =
        Formatar(QStringLiteral("Não foi possível mover o arquivo \"%s\" para \"%s\":"), AOrigem, ADestino);
    if (::renameat2(AT_FDCWD, Nativo(AOrigem).constData(), AT_FDCWD, Nativo(ADestino).constData(),
                    RENAME_NOREPLACE) != 0) {
        const int erro = errno;
        if (erro == EEXIST)
            throw EArquivoJaExiste(
                Formatar(QStringLiteral(
                             "Não foi possível mover o arquivo \"%s\" para \"%s\": o destino já existe."),
                         AOrigem, ADestino),
                erro);
        LevantarErroSistema(contexto, erro);
    }
    SincronizarPastas(PastaDe(ADestino), PastaDe(AOrigem), contexto);
}

void SubstituirMantendoBackup(const QString &ANovo, const QString &ADestino,
                              const std::function<void(const QString &AMensagem)> &AAoIgnorar)
{
    const QString contexto =
        Formatar(QStringLiteral("Não foi possível substituir o arquivo \"%s\":"), ADestino);
    const QByteArray destino = Nativo(ADestino);
    const QString caminhoBackup = ADestino + QStringLiteral(".bak");
    const QByteArray backup = Nativo(caminhoBackup);

    // A ".bak" left by an interrupted replacement would be in the copy's way.
    bool temBackup = false;
    if (::unlink(backup.constData()) != 0 && errno != ENOENT) {
        const int erro = errno;
        if (AAoIgnorar)
            AAoIgnorar(Formatar(QStringLiteral("O arquivo \"%s\" não pôde ser removido: %s \"%s\" foi "
                                               "substituído sem cópia de segurança."),
                                caminhoBackup, MensagemErroSistema(erro), ADestino));
    } else {
        const int erro = CopiarParaBackup(destino, ADestino, backup);
        // ENOENT: nothing to keep yet. ELOOP, EPERM: a link or no regular file, nothing to keep either.
        if (erro != 0 && erro != ENOENT && erro != ELOOP && erro != EPERM)
            LevantarErroSistema(contexto, erro);
        temBackup = erro == 0;
    }
    int renomeado = ::rename(Nativo(ANovo).constData(), destino.constData());
    if (renomeado != 0 && (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST)) {
        // A folder under the name (another user's, in a folder where each one's entries are their own) is no
        // file to keep: it is put aside, whole and untouched, when this process may, and the name is written.
        const QString aparte =
            ADestino + QLatin1Char('.') + HexadecimalAleatorio() + QStringLiteral(".recusado");
        if (::rename(destino.constData(), Nativo(aparte).constData()) == 0) {
            if (AAoIgnorar)
                AAoIgnorar(
                    Formatar(QStringLiteral("A pasta \"%s\" não é um arquivo e foi posta de lado em \"%s\"."),
                             ADestino, aparte));
            renomeado = ::rename(Nativo(ANovo).constData(), destino.constData());
        } else {
            errno = EISDIR;
        }
    }
    if (renomeado != 0) {
        const int erro = errno;
        if (temBackup)
            ::unlink(backup.constData());
        LevantarErroSistema(contexto, erro);
    }
    if (const int erro = TentarSincronizarArquivo(ADestino); erro != 0)
        LevantarErroSistema(contexto, erro);
    SincronizarPastas(PastaDe(ADestino), PastaDe(ANovo), contexto);
    // The replacement is complete and durable at this point; a ".bak" that cannot be removed now is removed
    // by the next replacement, so it is not reported as a failure of this one.
    if (temBackup)
        ::unlink(backup.constData());
}

void SincronizarPasta(const QString &APasta)
{
    if (const int erro = TentarSincronizarPasta(APasta); erro != 0)
        LevantarErroSistema(Formatar(QStringLiteral("Não foi possível sincronizar a pasta \"%s\":"), APasta),
                            erro);
}

QString GarantirDentroDaRaiz(const QString &ARaiz, const QString &ACaminhoRelativoOuAbsoluto)
{
    if (ARaiz.isEmpty())
        throw EArgumentException(QStringLiteral("ARaiz"));
    const auto fora = [&] {
        throw ECaminhoForaDaRaiz(
            Formatar(QStringLiteral("O caminho \"%s\" sai da pasta permitida."), ACaminhoRelativoOuAbsoluto));
    };

    const QString raiz = QDir::cleanPath(QDir(ARaiz).absolutePath());
    QStringList componentes;
    for (const QString &componente : ACaminhoRelativoOuAbsoluto.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // The system would stop reading the path at a NUL, checking one path and opening another.
        if (componente == QStringLiteral("..") || componente.contains(QChar(u'\0')))
            fora();
        if (componente != QStringLiteral("."))
            componentes.append(componente);
    }
    if (ACaminhoRelativoOuAbsoluto.startsWith(QLatin1Char('/'))) {
        const QStringList componentesRaiz = raiz.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (componentes.size() < componentesRaiz.size() ||
            componentes.mid(0, componentesRaiz.size()) != componentesRaiz)
            fora();
        componentes.remove(0, componentesRaiz.size());
    }

    QString caminho = raiz;
    bool verificando = true;
    for (const QString &componente : std::as_const(componentes)) {
        if (!caminho.endsWith(QLatin1Char('/')))
            caminho += QLatin1Char('/');
        caminho += componente;
        if (!verificando)
            continue;
        struct stat dados
        {
        };
        if (::lstat(Nativo(caminho).constData(), &dados) != 0) {
            // Nothing exists from here on, so nothing below can be a link yet.
            if (errno == ENOENT || errno == ENOTDIR) {
                verificando = false;
                continue;
            }
            LevantarErroSistema(Formatar(QStringLiteral("Não foi possível verificar o caminho \"%s\":"),
                                         ACaminhoRelativoOuAbsoluto),
                                errno);
        }
        if (S_ISLNK(dados.st_mode))
            fora();
    }
    return caminho;
}

namespace {

// Reads what is left of the open file ADescritor (ADados is its fstat), at most ALimiteBytes.
QByteArray LerAbertoLimitado(int ADescritor, const struct stat &ADados, const QString &ACaminho,
                             qint64 ALimiteBytes)
{
    if (ALimiteBytes < 0)
        throw EArgumentOutOfRangeException(QStringLiteral("ALimiteBytes"));
    if (S_ISREG(ADados.st_mode) && ADados.st_size > ALimiteBytes)
        RecusarTamanho(ACaminho, ALimiteBytes);

    // One byte past the limit is enough to know the file is too large.
    const qint64 maximo = ALimiteBytes < std::numeric_limits<qint64>::max() ? ALimiteBytes + 1 : ALimiteBytes;
    QByteArray conteudo;
    if (S_ISREG(ADados.st_mode))
        conteudo.reserve(qsizetype(std::min<qint64>(qint64(ADados.st_size) + 1, maximo)));
    constexpr qint64 Bloco = 64 * 1024;
    for (;;) {
        const qsizetype lidos = conteudo.size();
        const qint64 pedir = std::min<qint64>(Bloco, maximo - lidos);
        if (pedir <= 0)
            break;
        conteudo.resize(lidos + qsizetype(pedir));
        const ssize_t n = ::read(ADescritor, conteudo.data() + lidos, size_t(pedir));
        if (n < 0) {
            const int erro = errno;
            conteudo.resize(lidos);
            if (erro == EINTR)
                continue;
            LevantarErroSistema(Formatar(QStringLiteral("Não foi possível ler o arquivo \"%s\":"), ACaminho),
                                erro);
        }
        conteudo.resize(lidos + n);
        if (n == 0)
            break;
    }
    if (conteudo.size() > ALimiteBytes)
        RecusarTamanho(ACaminho, ALimiteBytes);
    return conteudo;
}

std::optional<QByteArray> LerLimitado(const QString &ACaminho, qint64 ALimiteBytes, bool AAusenteSemErro,
                                      const std::function<bool(const struct stat &)> &AAceitavel = {})
{
    if (ALimiteBytes < 0)
        throw EArgumentOutOfRangeException(QStringLiteral("ALimiteBytes"));
    const QString contexto = Formatar(QStringLiteral("Não foi possível ler o arquivo \"%s\":"), ACaminho);

    // O_NONBLOCK: a FIFO put under the name (a shared folder lets anyone do it) would hold the open, and
    // every read after it, until something wrote to it. Regular files ignore the flag.
    TDescritor arquivo(::open(Nativo(ACaminho).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!arquivo.Valido()) {
        const int erro = errno;
        if (AAusenteSemErro && (erro == ENOENT || erro == ENOTDIR))
            return std::nullopt;
        LevantarErroSistema(contexto, erro);
    }
    struct stat dados
    {
    };
    if (::fstat(arquivo.Valor(), &dados) != 0)
        LevantarErroSistema(contexto, errno);
    if (AAceitavel && !AAceitavel(dados))
        throw EArquivoRecusado(
            Formatar(QStringLiteral("O arquivo \"%s\" não foi aceito para leitura."), ACaminho), EPERM);
    return LerAbertoLimitado(arquivo.Valor(), dados, ACaminho, ALimiteBytes);
}

} // namespace

QByteArray LerArquivoLimitado(const QString &ACaminho, qint64 ALimiteBytes)
{
    return *LerLimitado(ACaminho, ALimiteBytes, false);
}

std::optional<QByteArray> LerArquivoLimitadoSeExistir(const QString &ACaminho, qint64 ALimiteBytes)
{
    return LerLimitado(ACaminho, ALimiteBytes, true);
}

QByteArray LerArquivoLimitado(const QString &ACaminho, qint64 ALimiteBytes,
                              const std::function<bool(const struct stat &)> &AAceitavel)
{
    return *LerLimitado(ACaminho, ALimiteBytes, false, AAceitavel);
}

QByteArray LerDescritorLimitado(int ADescritor, const QString &ACaminho, qint64 ALimiteBytes)
{
    struct stat dados
    {
    };
    if (::fstat(ADescritor, &dados) != 0)
        LevantarErroSistema(Formatar(QStringLiteral("Não foi possível ler o arquivo \"%s\":"), ACaminho),
                            errno);
    return LerAbertoLimitado(ADescritor, dados, ACaminho, ALimiteBytes);
}
