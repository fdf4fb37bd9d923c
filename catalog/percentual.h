#pragma once

#include "framework/domain/numero_decimal.h"

// The whole of a percentage, which the price and payment term rules compare against and divide by; built
// once, since those rules run on every keystroke of their dialogs.
inline const TNumeroDecimal &Cem()
{
    static const TNumeroDecimal cem = TNumeroDecimal::DeInteiro(100);
    return cem;
}
