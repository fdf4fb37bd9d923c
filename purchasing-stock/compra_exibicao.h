#pragma once

#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"

#include <QString>

// How the purchase screens write an amount of money in the regional format, so the order's page and the
// receipt's divergence dialog read alike.
inline QString TextoValorCompra(const TNumeroDecimal &AValor)
{
    return TextoExibicao(AValor, 2, FormatSettings());
}
