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

// Opens ACaminho for reading, a link refused and a FIFO never holding the open, and answers it once
// AMotivo finds nothing against the opened file.
TDescritor AbrirArquivoAceito(const QString &ACaminho,
                              const std::function<QString(const struct stat &)> &AMotivo)
{
    TDescritor arquivo(::open(Nativo(ACaminho).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!arquivo.Valido()) {
        if (errno == ELOOP)
            RecusarArquivo(ACaminho, QStringLiteral("é um link simbólico"));
        LevantarErroSistema(Formatar(QStringLiteral("Não foi possível abrir o arquivo \"%s\":"), ACaminho),
                            errno);
    }
    struct stat dados
    {
    };
    if (::fstat(arquivo.Valor(), &dados) != 0)
        LevantarErroSistema(Formatar(QStringLiteral("Não foi possível abrir o arquivo \"%s\":"), ACaminho),
                            errno);
    if (const QString motivo = AMotivo(dados); !motivo.isEmpty())
        RecusarArquivo(ACaminho, motivo);
    return TDescritor(arquivo.Liberar());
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
        if (const QString motivo = MotivoRecusaDoUsuario(ADados, AUsuario); !motivo.isEmpty())
            return motivo;
        if (ADados.st_nlink != 1)
            return QStringLiteral("tem mais de um link físico");
        if ((ADados.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return QStringLiteral("outros usuários podem alterá-lo");
        return QString();
    });
}

QByteArray LerArquivoExclusivo(const QString &ACaminho, qint64 ALimiteBytes)
{
    const TDescritor arquivo = AbrirArquivoExclusivo(ACaminho);
    return LerDescritorLimitado(arquivo.Valor(), ACaminho, ALimiteBytes);
}
