#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

// One scratch folder per fuzzing process, also made the local application-data folder (where the protection
// layer keeps the user's key), removed when the process ends.
inline const QString &PastaDoFuzz()
{
    static QTemporaryDir pasta;
    static const bool preparada = [] {
        if (!pasta.isValid())
            std::abort();
        qputenv("LOCALAPPDATA", QFile::encodeName(pasta.path()));
        return true;
    }();
    static const QString caminho = preparada ? pasta.path() : QString();
    return caminho;
}
