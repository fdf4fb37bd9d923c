#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <optional>

// The platform units read the environment on every call, so each test sets what it needs; this puts the
// variables back afterwards so no test depends on the order the others ran in.
class TAmbienteSalvo final
{
public:
    explicit TAmbienteSalvo(std::initializer_list<const char *> ANomes)
    {
        for (const char *nome : ANomes)
            FValores.append(
                {nome, qEnvironmentVariableIsSet(nome) ? std::optional(qgetenv(nome)) : std::nullopt});
    }
    ~TAmbienteSalvo()
    {
        for (const auto &[nome, valor] : FValores) {
            if (valor)
                qputenv(nome, *valor);
            else
                qunsetenv(nome);
        }
    }
    TAmbienteSalvo(const TAmbienteSalvo &) = delete;
    TAmbienteSalvo &operator=(const TAmbienteSalvo &) = delete;

private:
    QList<std::pair<const char *, std::optional<QByteArray>>> FValores;
};

// Stands for "not set" in test tables, where an empty text means "set to nothing".
inline const QString VariavelAusente = QStringLiteral("<ausente>");

inline void DefinirVariavel(const char *ANome, const QString &AValor)
{
    if (AValor == VariavelAusente)
        qunsetenv(ANome);
    else
        qputenv(ANome, AValor.toUtf8());
}

// One variable saved for the scope and, when a value is given, set to it until the scope ends.
class TVariavelAmbiente final
{
public:
    explicit TVariavelAmbiente(const char *ANome)
        : FSalvo({ANome})
    {}
    TVariavelAmbiente(const char *ANome, const QByteArray &AValor)
        : FSalvo({ANome})
    {
        qputenv(ANome, AValor);
    }

private:
    TAmbienteSalvo FSalvo;
};

// The program's own folders (local data, common data and the machine registry's file) inside a temporary
// folder for the object's life; the three variables are put back before the folder goes.
class TPastasProgramaTemporarias final
{
public:
    TPastasProgramaTemporarias()
    {
        qputenv("LOCALAPPDATA", QFile::encodeName(FPasta.filePath(QStringLiteral("local"))));
        qputenv("ProgramData", QFile::encodeName(FPasta.filePath(QStringLiteral("dados"))));
        qputenv("QUELVORA_REGISTRO", QFile::encodeName(FPasta.filePath(QStringLiteral("registro.ini"))));
    }
    TPastasProgramaTemporarias(const TPastasProgramaTemporarias &) = delete;
    TPastasProgramaTemporarias &operator=(const TPastasProgramaTemporarias &) = delete;

    QString Pasta() const { return FPasta.path(); }

private:
    QTemporaryDir FPasta;
    TAmbienteSalvo FAmbiente{"LOCALAPPDATA", "ProgramData", "QUELVORA_REGISTRO"};
};
