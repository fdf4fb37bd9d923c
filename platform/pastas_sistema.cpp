#include "platform/pastas_sistema.h"

#include "framework/base/excecoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

QString VariavelAbsoluta(const char *ANome)
{
    const QString valor = qEnvironmentVariable(ANome);
    // A relative folder would depend on the working directory the program happened to start in, so data
    // would scatter from one start to the next; such a value is treated as not set.
    if (valor.isEmpty() || !QDir::isAbsolutePath(valor))
        return {};
    return QDir::cleanPath(valor);
}

} // namespace

QString PastaPessoal()
{
    if (const QString home = VariavelAbsoluta("HOME"); !home.isEmpty())
        return home;
    // Services and some sandboxes start without HOME; the account database still knows the folder.
    long tamanho = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (tamanho <= 0)
        tamanho = 16384;
    std::vector<char> buffer(size_t(tamanho), '\0');
    passwd conta{};
    passwd *resultado = nullptr;
    int erro;
    while ((erro = ::getpwuid_r(::getuid(), &conta, buffer.data(), buffer.size(), &resultado)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (erro == 0 && resultado != nullptr && resultado->pw_dir != nullptr) {
        const QString pasta = QFile::decodeName(resultado->pw_dir);
        if (QDir::isAbsolutePath(pasta))
            return QDir::cleanPath(pasta);
    }
    throw EOSError(QStringLiteral("Não foi possível determinar a pasta pessoal do usuário."),
                   erro != 0 ? erro : ENOENT);
}

QString PastaDadosAplicativosComum()
{
    const QString valor = qEnvironmentVariable("ProgramData");
    return valor.isEmpty() ? QStringLiteral("/var/lib") : QDir::cleanPath(valor);
}

QString PastaDadosAplicativosLocal()
{
    if (const QString pasta = VariavelAbsoluta("LOCALAPPDATA"); !pasta.isEmpty())
        return pasta;
    if (const QString pasta = VariavelAbsoluta("XDG_DATA_HOME"); !pasta.isEmpty())
        return pasta;
    return PastaPessoal() + QStringLiteral("/.local/share");
}

QString PastaDoPrograma()
{
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (or in a tool without one) the kernel still knows the image. After
    // an update replaced the running file the link reads "<path> (deleted)"; only the file name carries that
    // mark, so the folder stays right.
    std::vector<char> buffer(4096, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            LevantarErroSistema(QStringLiteral("Não foi possível determinar a pasta do programa:"), errno);
        if (size_t(n) < buffer.size())
            return QFileInfo(QFile::decodeName(QByteArray(buffer.data(), n))).absolutePath();
        buffer.resize(buffer.size() * 2);
    }
}

QString PastaDadosAplicativosLocalSeHouver()
{
    try {
        return PastaDadosAplicativosLocal();
    } catch (const EOSError &) {
        return {};
    }
}
