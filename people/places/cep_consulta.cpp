/*
 * Checks only the form of a postal code; whether the code exists is not asked here.
 */
#include "people/places/cep_consulta.h"

bool EhCEPValido(const QString &ACEP)
{
    if (ACEP.size() != 8)
        return false;
    for (const QChar c : ACEP)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
