#include "framework/base/arquivo_exclusivo.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/caminho_nativo.h"
#include "framework/base/formatar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void RecusarPasta(const QString &APasta, const QString &AMotivo)
{
    throw EArquivoRecusado(
        Formatar(QStringLiteral("A pasta \"%s\" não é confiável: %s. Peça ao administrador do computador que "
                                "a remova ou corrija o dono e as permissões, e tente novamente."),
                 APasta, AMotivo),
        EPERM);
}

[[noreturn]] void RecusarArquivo(const QString &ACaminho, const QString &AMotivo)
{
    throw EArquivoRecusado(
        Formatar(
            QStringLiteral("O arquivo \"%s\" não é confiável: %s. Peça ao administrador do computador que "
                           "o remova e tente novamente."),
            ACaminho, AMotivo),
        EPERM);
}

struct stat Estado(const QString &ACaminho)
{
    struct stat dados
    {
    };
    if (::lstat(Nativo(ACaminho).constData(), &dados) != 0)
        LevantarErroSistema(Formatar(QStringLiteral("Não foi possível verificar a pasta \"%s\":"), ACaminho),
                            errno);
    return dados;
}

// Why ADados (of what should be a folder, or a regular file, of ADono) cannot be trusted; empty when it can.
QString MotivoRecusa(const struct stat &ADados, bool APasta, uid_t ADono)
{
    if (S_ISLNK(ADados.st_mode))
        return QStringLiteral("é um link simbólico");
    if (APasta ? !S_ISDIR(ADados.st_mode) : !S_ISREG(ADados.st_mode))
        return APasta ? QStringLiteral("não é uma pasta") : QStringLiteral("não é um arquivo comum");
    if (ADados.st_uid != ADono)
        return QStringLiteral("pertence a outro usuário");
    if ((ADados.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return APasta ? QStringLiteral("outros usuários podem alterá-la")
                      : QStringLiteral("outros usuários podem alterá-lo");
    return {};
}

bool DoUsuarioOuDoSistema(const struct stat &ADados, uid_t ADono)
{
    return ADados.st_uid == 0 || ADados.st_uid == ADono;
}

// Why ADados is not a regular file of root or of AUsuario; empty when it is.
QString MotivoRecusaDoUsuario(const struct stat &ADados, uid_t AUsuario)
{
    if (!S_ISREG(ADados.st_mode))
        return QStringLiteral("não é um arquivo comum");
    if (!DoUsuarioOuDoSistema(ADados, AUsuario))
        return QStringLiteral("pertence a outro usuário");
    return {};
}

// A folder above a trusted one of ADono: nobody else may rename what it holds.
void VerificarPastaAcima(const QString &APasta, const struct stat &ADados, uid_t ADono)
{
    if (!S_ISDIR(ADados.st_mode))
        RecusarPasta(APasta, QStringLiteral("não é uma pasta"));
    if (!DoUsuarioOuDoSistema(ADados, ADono))
        RecusarPasta(APasta, QStringLiteral("pertence a outro usuário"));
    if ((ADados.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (ADados.st_mode & S_ISVTX) == 0)
        RecusarPasta(APasta, QStringLiteral("outros usuários podem alterá-la"));
}

// Checks every folder from the root down to APasta (absolute, clean) as a folder above a trusted one and
// answers the path without links. A link on the way (a system's /var/run) is followed only when it belongs to
// root or to ADono, its target's folders being checked the same way.
QString VerificarCaminhoAcima(const QString &APasta, uid_t ADono, int AProfundidade = 0)
{
    // A chain of links that long is a loop or a trap, never a system's layout.
    if (AProfundidade > 8)
        RecusarPasta(APasta, QStringLiteral("é um link simbólico"));
    VerificarPastaAcima(QStringLiteral("/"), Estado(QStringLiteral("/")), ADono);
    QString real;
    for (const QString &componente : APasta.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString caminho = real + QLatin1Char('/') + componente;
        const struct stat dados = Estado(caminho);
        if (!S_ISLNK(dados.st_mode)) {
            VerificarPastaAcima(caminho, dados, ADono);
            real = caminho;
            continue;
        }
        if (!DoUsuarioOuDoSistema(dados, ADono))
            RecusarPasta(caminho, QStringLiteral("é um link simbólico de outro usuário"));
        const std::unique_ptr<char, decltype(&::free)> alvo(::realpath(Nativo(caminho).constData(), nullptr),
                                                            &::free);
        if (alvo == nullptr)
            LevantarErroSistema(
                Formatar(QStringLiteral("Não foi possível verificar a pasta \"%s\":"), caminho), errno);
        real = VerificarCaminhoAcima(QFile::decodeName(alvo.get()), ADono, AProfundidade + 1);
        if (real == QStringLiteral("/"))
            real.clear();
    }
    return real.isEmpty() ? QStringLiteral("/") : real;
}

// Opens ACaminho for reading once AMotivo finds nothing against it. What the name holds is judged before it
// is opened (lstat), so nothing another user put there is ever opened: their unreadable file cannot make the
// open fail, nor their FIFO hold it. The file opened (without following a link, without waiting) must then be
// the one judged, and is judged again. A writer replacing the file by a rename between the look and the
// open is an ordinary event: the name is looked at again, a few times at most.
TDescritor AbrirArquivoAceito(const QString &ACaminho,
                              const std::function<QString(const struct stat &)> &AMotivo)
{
    const QByteArray nome = Nativo(ACaminho);
    const QString contexto = Formatar(QStringLiteral("Não foi possível abrir o arquivo \"%s\":"), ACaminho);
    const auto julgar = [&](const struct stat &ADados) {
        if (S_ISLNK(ADados.st_mode))
            RecusarArquivo(ACaminho, QStringLiteral("é um link simbólico"));
        if (const QString motivo = AMotivo(ADados); !motivo.isEmpty())
            RecusarArquivo(ACaminho, motivo);
    };
    for (int tentativa = 0;; ++tentativa) {
        struct stat antes
        {
        };
        if (::lstat(nome.constData(), &antes) != 0)
            LevantarErroSistema(contexto, errno);
        julgar(antes);
        TDescritor arquivo(
            ::open(nome.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (!arquivo.Valido()) {
            const int erro = errno;
            if (erro == ELOOP)
                RecusarArquivo(ACaminho, QStringLiteral("é um link simbólico"));
            if (erro == EACCES)
                RecusarArquivo(ACaminho, QStringLiteral("não pode ser lido por este usuário"));
            LevantarErroSistema(contexto, erro);
        }
        struct stat dados
        {
        };
        if (::fstat(arquivo.Valor(), &dados) != 0)
            LevantarErroSistema(contexto, errno);
        if (dados.st_dev != antes.st_dev || dados.st_ino != antes.st_ino) {
            if (tentativa < 3)
                continue;
            RecusarArquivo(ACaminho, QStringLiteral("foi trocado enquanto era aberto"));
        }
        julgar(dados);
        return TDescritor(arquivo.Liberar());
    }
}

} // namespace

void VerificarPastaExclusiva(const QString &APasta)
{
    const QString pasta = QDir::cleanPath(QDir(APasta).absolutePath());
    if (const QString motivo = MotivoRecusa(Estado(pasta), true, ::geteuid()); !motivo.isEmpty())
        RecusarPasta(pasta, motivo);
    if (pasta != QStringLiteral("/"))
        VerificarCaminhoAcima(QFileInfo(pasta).path(), ::geteuid());
}

void VerificarArquivoDoSistema(const QString &AArquivo)
{
    const QString arquivo = QDir::cleanPath(QDir(AArquivo).absolutePath());
    VerificarCaminhoAcima(QFileInfo(arquivo).path(), 0);
    AbrirArquivoAceito(arquivo, [](const struct stat &ADados) { return MotivoRecusa(ADados, false, 0); });
}

void CriarPastaExclusiva(const QString &APasta, unsigned int AModo)
{
    const QString pasta = QDir::cleanPath(QDir(APasta).absolutePath());
    CriarPastaComPais(pasta, AModo, 0755);
    VerificarPastaExclusiva(pasta);
    // Ours and out of everyone else's reach, so the name still holds the folder checked.
    TDescritor descritor(::open(Nativo(pasta).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!descritor.Valido() || ::fchmod(descritor.Valor(), mode_t(AModo)) != 0)
        LevantarErroSistema(Formatar(QStringLiteral("Não foi possível proteger a pasta \"%s\":"), pasta),
                            errno);
}

TDescritor AbrirArquivoExclusivo(const QString &ACaminho)
{
    return AbrirArquivoAceito(
        ACaminho, [](const struct stat &ADados) { return MotivoRecusa(ADados, false, ::geteuid()); });
}

TDescritor AbrirArquivoDoUsuario(const QString &ACaminho, uid_t AUsuario)
{
    return AbrirArquivoAceito(
        ACaminho, [AUsuario](const struct stat &ADados) { return MotivoRecusaDoUsuario(ADados, AUsuario); });
}

TDescritor AbrirArquivoConfiavel(const QString &ACaminho, uid_t AUsuario)
{
    return AbrirArquivoAceito(ACaminho, [AUsuario](const struct stat &ADados) {
        return MotivoNaoConfiavel(ADados, false, AUsuario);
    });
}

QString MotivoNaoConfiavel(const struct stat &ADados, bool APasta, uid_t AUsuario)
{
    if (S_ISLNK(ADados.st_mode))
        return QStringLiteral("é um link simbólico");
    if (APasta ? !S_ISDIR(ADados.st_mode) : !S_ISREG(ADados.st_mode))
        return APasta ? QStringLiteral("não é uma pasta") : QStringLiteral("não é um arquivo comum");
    if (!DoUsuarioOuDoSistema(ADados, AUsuario))
        return QStringLiteral("pertence a outro usuário");
    if (!APasta && ADados.st_nlink != 1)
        return QStringLiteral("tem mais de um link físico");
    if ((ADados.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return APasta ? QStringLiteral("outros usuários podem alterá-la")
                      : QStringLiteral("outros usuários podem alterá-lo");
    return {};
}

void VerificarPastaConfiavel(const QString &APasta, uid_t AUsuario)
{
    const QString pasta = QDir::cleanPath(QDir(APasta).absolutePath());
    if (const QString motivo = MotivoNaoConfiavel(Estado(pasta), true, AUsuario); !motivo.isEmpty())
        RecusarPasta(pasta, motivo);
    if (pasta != QStringLiteral("/"))
        VerificarCaminhoAcima(QFileInfo(pasta).path(), AUsuario);
}

TDescritor AbrirArquivoConfiavelSeExistir(const QString &ACaminho, uid_t AUsuario,
                                          const std::function<void(const QString &AMotivo)> &AAoIgnorar)
{
    try {
        return AbrirArquivoConfiavel(ACaminho, AUsuario);
    } catch (const EArquivoRecusado &e) {
        if (AAoIgnorar)
            AAoIgnorar(e.Message());
        return TDescritor(-1);
    } catch (const EOSError &e) {
        if (e.ErrorCode() == ENOENT || e.ErrorCode() == ENOTDIR)
            return TDescritor(-1);
        throw;
    }
}

TDescritor AbrirArquivoDeBloqueio(const QString &ACaminho, unsigned int AModo)
{
    const mode_t modo = static_cast<mode_t>(AModo) & ~mode_t(S_IWGRP | S_IWOTH);
    const QByteArray nome = Nativo(ACaminho);
    // A lock removed and made again by someone between the two steps is looked at once more; more than a
    // few rounds is a name being played with, not a lock in use.
    for (int tentativa = 0; tentativa < 4; ++tentativa) {
        try {
            return AbrirArquivoConfiavel(ACaminho, ::geteuid());
        } catch (const EArquivoRecusado &) {
            throw;
        } catch (const EOSError &e) {
            if (e.ErrorCode() != ENOENT)
                throw;
        }
        // O_EXCL: created here, or not at all (a name someone took meanwhile is judged in the next round).
        TDescritor criado(::open(nome.constData(),
                                 O_CREAT | O_EXCL | O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, modo));
        if (criado.Valido()) {
            // The umask narrowed the mode of the file just created; it is ours, so it can be set exactly.
            if (::fchmod(criado.Valor(), modo) != 0)
                LevantarErroSistema(
                    Formatar(QStringLiteral("Não foi possível criar o arquivo \"%s\":"), ACaminho), errno);
            return TDescritor(criado.Liberar());
        }
        if (errno != EEXIST)
            LevantarErroSistema(
                Formatar(QStringLiteral("Não foi possível criar o arquivo \"%s\":"), ACaminho), errno);
    }
    RecusarArquivo(ACaminho, QStringLiteral("foi trocado enquanto era aberto"));
}

QByteArray LerArquivoExclusivo(const QString &ACaminho, qint64 ALimiteBytes)
{
    const TDescritor arquivo = AbrirArquivoExclusivo(ACaminho);
    return LerDescritorLimitado(arquivo.Valor(), ACaminho, ALimiteBytes);
}
