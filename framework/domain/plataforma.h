#pragma once

#include <QString>

// Identity of the running program, sent with every request and reused by the update rules.
struct TPlataformaIdentidadeAplicacao
{
    QString IdAplicativo;  // product slug
    QString VersaoPublica; // three dot-separated numbers
    int Build = 0;

    // Stores the values as given; EhValida tells whether they may be used.
    static TPlataformaIdentidadeAplicacao Create(const QString &AIdAplicativo, const QString &AVersaoPublica,
                                                 int ABuild);
    bool EhValida() const;
};

// Not empty, only "a"-"z", "0"-"9" and "-", not beginning or ending with "-".
bool EhSlugValido(const QString &ATexto);
// Not empty, digits only, no leading zero unless exactly "0".
bool EhParteNumericaValida(const QString &ATexto);
// Exactly three parts split at every "." (empty parts kept), each a valid numeric part.
bool EhVersaoPublicaValida(const QString &ATexto);
