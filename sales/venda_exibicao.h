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

// A quantity of a document line (any line type with CasasDecimaisQuantidade) with the presentation's
// decimals, more when it has them, so a balance such as 1 UN of a box of 12 reads "0,083333".
template<class TLinha>
QString TextoQuantidadeLinhaVenda(const TNumeroDecimal &AQuantidade, const TLinha &ALinha)
{
    return TextoExibicao(AQuantidade, ALinha.CasasDecimaisQuantidade, FormatSettings());
}

// The client of a sale as the screens name it: a consumer without a name is "Consumidor não identificado".
inline QString NomeClienteVenda(const QString &ANome)
{
    return ANome.isEmpty() ? QStringLiteral("Consumidor não identificado") : ANome;
}
