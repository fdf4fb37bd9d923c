#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

#include <sys/stat.h>

// Small file helpers shared by the tests that check what reached the disk.

// Puts AMascara in force as the process's umask for the life of the object, then the previous one back.
class TMascaraTemporaria final
{
public:
    explicit TMascaraTemporaria(mode_t AMascara)
        : FAnterior(::umask(AMascara))
    {}
    ~TMascaraTemporaria() { ::umask(FAnterior); }
    TMascaraTemporaria(const TMascaraTemporaria &) = delete;
    TMascaraTemporaria &operator=(const TMascaraTemporaria &) = delete;

private:
    mode_t FAnterior;
};

// Writes AConteudo to ACaminho, creating the folders on the way; fails the running test when it cannot.
inline void Criar(const QString &ACaminho, const QByteArray &AConteudo)
{
    QVERIFY(QDir().mkpath(QFileInfo(ACaminho).absolutePath()));
    QFile arquivo(ACaminho);
    QVERIFY2(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(ACaminho));
    QCOMPARE(arquivo.write(AConteudo), AConteudo.size());
}

// The bytes of a file, or "<ausente>" when it cannot be opened.
inline QByteArray Conteudo(const QString &ACaminho)
{
    QFile arquivo(ACaminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<ausente>");
    return arquivo.readAll();
}

// Every entry of a folder, hidden ones included, by name.
inline QStringList Itens(const QString &APasta)
{
    return QDir(APasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// The permission bits of a path (following links), 0 when it does not exist.
inline unsigned int Permissoes(const QString &ACaminho)
{
    struct stat dados
    {
    };
    if (::stat(QFile::encodeName(ACaminho).constData(), &dados) != 0)
        return 0;
    return dados.st_mode & 07777;
}
