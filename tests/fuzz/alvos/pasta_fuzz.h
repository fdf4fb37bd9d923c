#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

// One scratch folder per fuzzing process, removed when the process ends. It is also every folder the readers
// find through the environment: the local application-data folder (where the protection layer keeps the
// user's key), the common one ("comum"), the user's configuration ("config", with its autostart entries), the
// file that stands for the machine registry ("registro.ini") and the runtime folder of named events
// ("execucao"), so no target reads or changes the machine's own.
inline const QString &PastaDoFuzz()
{
    static QTemporaryDir pasta;
    static const bool preparada = [] {
        if (!pasta.isValid())
            std::abort();
        qputenv("LOCALAPPDATA", QFile::encodeName(pasta.path()));
        qputenv("ProgramData", QFile::encodeName(pasta.filePath(QStringLiteral("comum"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(pasta.filePath(QStringLiteral("config"))));
        qputenv("QUELVORA_REGISTRO", QFile::encodeName(pasta.filePath(QStringLiteral("registro.ini"))));
        const QString execucao = pasta.filePath(QStringLiteral("execucao"));
        if (!QDir().mkpath(execucao) ||
            !QFile::setPermissions(execucao,
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            std::abort();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(execucao));
        return true;
    }();
    static const QString caminho = preparada ? pasta.path() : QString();
    return caminho;
}

// The subfolder ANome of the scratch folder, emptied: each input starts from nothing its predecessors left.
inline QString PastaVaziaDoFuzz(const QString &ANome)
{
    const QString pasta = PastaDoFuzz() + QLatin1Char('/') + ANome;
    if (!QDir(pasta).removeRecursively() || !QDir().mkpath(pasta))
        std::abort();
    return pasta;
}

// Writes ABytes as the whole of the file ACaminho (its folder made first) with the permissions AModo; a
// scratch folder that cannot take it ends the process.
inline void GravarEntradaFuzz(const QString &ACaminho, const QByteArray &ABytes,
                              QFileDevice::Permissions AModo = QFileDevice::ReadOwner |
                                                               QFileDevice::WriteOwner)
{
    QFile::remove(ACaminho);
    QFile arquivo(ACaminho);
    if (!QDir().mkpath(QFileInfo(ACaminho).absolutePath()) || !arquivo.open(QIODevice::WriteOnly) ||
        arquivo.write(ABytes) != ABytes.size() || !arquivo.setPermissions(AModo))
        std::abort();
}

// The whole of a file, or a null array when it cannot be read.
inline QByteArray BytesDoArquivoFuzz(const QString &ACaminho)
{
    QFile arquivo(ACaminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}
