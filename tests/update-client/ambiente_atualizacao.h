#pragma once

#include "tests/support/ambiente_salvo.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Background work under a loaded machine: generous, never waited for in full by a passing test.
inline constexpr int CEsperaMs = 60000;

// Every per-user and per-machine place the update units reach, pointed at a fresh temporary folder for one
// test: run-once entries, named events, named markers. The variables go back when the object dies, and child
// processes started meanwhile inherit them.
class TAmbienteAtualizacao final
{
public:
    TAmbienteAtualizacao()
        : FSalvo({"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "HOME", "QUELVORA_PASTA_BLOQUEIOS",
                  "QUELVORA_DUPLO_ESPERA_MS", "QUELVORA_DUPLO_RESULTADO"})
    {
        QVERIFY(FRaiz.isValid());
        for (const char *pasta : {"run", "config", "home", "lock", "programa"})
            QVERIFY(QDir(FRaiz.path()).mkpath(QLatin1String(pasta)));
        QVERIFY(QFile::setPermissions(Pasta(QStringLiteral("run")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Pasta(QStringLiteral("run"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Pasta(QStringLiteral("config"))));
        qputenv("HOME", QFile::encodeName(Pasta(QStringLiteral("home"))));
        qputenv("QUELVORA_PASTA_BLOQUEIOS", QFile::encodeName(Pasta(QStringLiteral("lock"))));
        qunsetenv("QUELVORA_DUPLO_ESPERA_MS");
        qunsetenv("QUELVORA_DUPLO_RESULTADO");
    }

    QString Raiz() const { return FRaiz.path(); }
    QString Pasta(const QString &ANome) const { return FRaiz.filePath(ANome); }

private:
    QTemporaryDir FRaiz;
    TAmbienteSalvo FSalvo;
};

// The update storage pointed at fresh temporary folders for one test: the common application-data folder
// ("ProgramData": the machine's storage root) and this user's local application-data folder, where it keeps
// what is its own alone. The variables go back when the object dies.
class TRaizDadosComuns final
{
public:
    TRaizDadosComuns()
        : FSalvo({"ProgramData", "LOCALAPPDATA"})
    {
        QVERIFY(FRaiz.isValid() && FPropria.isValid());
        qputenv("ProgramData", QFile::encodeName(FRaiz.path()));
        qputenv("LOCALAPPDATA", QFile::encodeName(FPropria.path()));
    }

    QString Raiz() const { return FRaiz.path(); }
    QString Caminho(const QString &ARelativo) const { return FRaiz.filePath(ARelativo); }
    QString Propria(const QString &ARelativo) const { return FPropria.filePath(ARelativo); }

private:
    TAmbienteSalvo FSalvo;
    QTemporaryDir FRaiz;
    QTemporaryDir FPropria;
};
