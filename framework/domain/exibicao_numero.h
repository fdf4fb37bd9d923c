#pragma once

#include "framework/domain/numero_decimal.h"

#include <QString>

struct TFormatSettings;

// The one writer of numbers shown in a cell, a label or a field without the focus: a value written there is
// read by a person, never read back, so it must never be rounded and must never fail. A stored quantity with
// more decimals than its unit allows ("12,5" of a unit without decimals) is shown as it is, and the rules of
// the screen, not the display, say whether it is acceptable.

enum TMilharesExibicao
{
    meSemMilhares,
    meComMilhares // the format's thousands separator between groups of three integer digits
};

// The decimals AValor is written with: at least ACasasMinimas (-1 or 0: none required), all of its own when
// it has more. The padding zeros stop short of the decimal's 38 digits, which they count towards.
int CasasExibicao(const TNumeroDecimal &AValor, int ACasasMinimas);

// AValor in AFormato with CasasExibicao(AValor, ACasasMinimas) decimals.
QString TextoExibicao(const TNumeroDecimal &AValor, int ACasasMinimas, const TFormatSettings &AFormato,
                      TMilharesExibicao AMilhares = meSemMilhares);
