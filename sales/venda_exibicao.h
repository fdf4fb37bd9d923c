#pragma once

#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"
#include "sales/regras_venda.h"

#include <QString>

// How the sales screens write money and unit prices in the regional format, so a value reads the same on
// the sale's page and in its dialogs.

inline QString TextoValorVenda(const TNumeroDecimal &AValor)
{
    return TextoExibicao(AValor, CasasValorVenda, FormatSettings(), meComMilhares);
}

inline QString TextoPrecoVenda(const TNumeroDecimal &AValor)
{
    return TextoExibicao(AValor, CasasPrecoVenda, FormatSettings());
}
