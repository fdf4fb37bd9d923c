#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A path as the system calls take it: in the file-name encoding Qt uses for its own file access, so a call
// made here and one made through QFile reach the same file.
inline QByteArray Nativo(const QString &ACaminho)
{
    return QFile::encodeName(ACaminho);
}
