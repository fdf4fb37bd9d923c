#pragma once

#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"

#include <QString>

// How the purchase screens write an amount of money in the regional format, with thousands separators as
// every grid and total of the program writes money, so the order's page and the receipt's divergence dialog
// read alike ("3.703.637,54", never "3703637,54").
inline QString TextoValorCompra(const TNumeroDecimal &AValor)
{
    return TextoExibicao(AValor, 2, FormatSettings(), meComMilhares);
}
