#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An INI file held in memory: read from and written to bytes, so the caller decides how the bytes reach the
// disk (normally through EscreverArquivoAtomico under a TBloqueioArquivo).
//
// Reading: UTF-8 (one leading byte-order mark skipped); lines ending in CR LF, LF or CR; every line trimmed;
// lines starting with ";" or "#" are comments; "[name]" opens a section; "key=value" splits at the first "=";
// anything before the first section, a line with an empty key, and any other line, is ignored. Section and
// key names compare case-insensitively in ASCII. A section repeated further down continues the first one, and
// a key repeated within a section keeps its first value, which is also the one Windows' profile routines
// answer.
//
// Writing keeps the order of sections and keys and the spelling they were first written with; comments and
// ignored lines are not kept.
class TArquivoIni final
{
public:
    TArquivoIni() = default;

    // Raises EConvertError when the bytes are not valid UTF-8.
    static TArquivoIni DeBytes(const QByteArray &ABytes);
    // UTF-8 without byte-order mark, CR LF line ends, a blank line between sections.
    QByteArray ParaBytes() const;

    QString LerTexto(const QString &ASecao, const QString &AChave, const QString &APadrao = {}) const;
    bool ExisteSecao(const QString &ASecao) const;
    bool ExisteChave(const QString &ASecao, const QString &AChave) const;
    QStringList Secoes() const;
    QStringList Chaves(const QString &ASecao) const; // empty when the section does not exist

    // Raises EArgumentException for a value with a line break, for a section or key name that would read
    // back as something else (empty, blank at either end, a line break, or for keys "=" or a leading ";", "#"
    // or "["), and for any of the three holding a lone UTF-16 surrogate (UTF-8 cannot store it). Blanks at
    // either end of the value are kept in memory but, as in every INI file, lost on reading the bytes back.
    void EscreverTexto(const QString &ASecao, const QString &AChave, const QString &AValor);
    void ApagarChave(const QString &ASecao, const QString &AChave); // nothing happens when it does not exist
    void ApagarSecao(const QString &ASecao);                        // nothing happens when it does not exist

private:
    struct TEntrada
    {
        QString Chave;
        QString Valor;
    };
    // Names are found through hashes of their ASCII lower-case form, so a large file reads in linear time.
    struct TSecao
    {
        QString Nome;
        QList<TEntrada> Entradas;
        QHash<QString, qsizetype> Indice;
    };

    QList<TSecao> FSecoes;
    QHash<QString, qsizetype> FIndiceSecoes;

    qsizetype IndiceSecao(const QString &ASecao) const;
    static qsizetype IndiceChave(const TSecao &ASecao, const QString &AChave);
    qsizetype AcrescentarSecao(const QString &ANome);
    static void AcrescentarEntrada(TSecao &ASecao, const QString &AChave, const QString &AValor);
};
