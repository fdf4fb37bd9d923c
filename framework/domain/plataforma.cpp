/*
 * Builds an application's identity from a slug, a public version and a build number; creation
 * stores them unchecked, so callers must ask for validity separately.
 */
#include "framework/domain/plataforma.h"

#include <QStringList>

TPlataformaIdentidadeAplicacao TPlataformaIdentidadeAplicacao::Create(const QString &AIdAplicativo,
                                                                      const QString &AVersaoPublica,
                                                                      int ABuild)
{
    return TPlataformaIdentidadeAplicacao{AIdAplicativo, AVersaoPublica, ABuild};
}

bool TPlataformaIdentidadeAplicacao::EhValida() const
{
    return EhSlugValido(IdAplicativo) && EhVersaoPublicaValida(VersaoPublica) && Build > 0;
}

bool EhSlugValido(const QString &ATexto)
{
    // The empty test comes first because front() and back() need a character; inner hyphens may
    // repeat, so "a--b" passes.
    if (ATexto.isEmpty() || ATexto.front() == QLatin1Char('-') || ATexto.back() == QLatin1Char('-'))
        return false;
    for (const QChar c : ATexto) {
        const char16_t u = c.unicode();
        if (!(u == u'-' || (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z')))
            return false;
    }
    return true;
}

bool EhParteNumericaValida(const QString &ATexto)
{
    if (ATexto.isEmpty())
        return false;
    for (const QChar c : ATexto) {
        // Comparing with ASCII bounds refuses the other Unicode digits that QChar::isDigit() would
        // accept.
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    }
    // "0" passes but "01" fails, giving each number one spelling; length is unbounded, so a part
    // may not fit an int.
    return ATexto.size() == 1 || ATexto.front() != QLatin1Char('0');
}

bool EhVersaoPublicaValida(const QString &ATexto)
{
    // Dropping empty parts would let "1.2..3" through as three.
    const QStringList partes = ATexto.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (partes.size() != 3)
        return false;
    for (const QString &parte : partes) {
        if (!EhParteNumericaValida(parte))
            return false;
    }
    return true;
}
