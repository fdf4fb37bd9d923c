#pragma once

#include "framework/domain/numero_decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

// The money arithmetic every commercial document shares, sale or purchase: the discount typed as a
// percentage or as a value over the products, and the split of a total into instalments from the terms a
// person types. Plain values in and out, every rounding half to even.

// Decimals of a document's money and of its discount percentage.
inline constexpr int CasasValorDocumento = 2;
inline constexpr int CasasPercentualDocumento = 4;

// The document's discount: typing one of percentage and value rewrites the other from the subtotal.
TNumeroDecimal ValorDescontoPeloPercentual(const TNumeroDecimal &ASubtotal,
                                           const TNumeroDecimal &APercentual);
// 0 on a zero subtotal.
TNumeroDecimal PercentualDescontoPeloValor(const TNumeroDecimal &ASubtotal, const TNumeroDecimal &AValor);

// ATotal in AQuantidade instalments: each the total divided at 2 decimals, the last taking what the
// rounding left, so the instalments always add up to the total (100,00 in three: 33,33, 33,33, 33,34).
// Raises EArgumentException for a quantity below 1.
QList<TNumeroDecimal> DividirEmParcelas(const TNumeroDecimal &ATotal, int AQuantidade);

// The terms typed as "30/60/90": the parts between "/", ";", "," and blanks, empty parts dropped, in order.
QStringList SepararPrazos(const QString &ATexto);

// A part of the terms as a number of days: a whole number of 0 or more, written in ASCII digits only (no
// sign, no decimals). False, ADias untouched, for anything else.
bool TentarLerPrazoEmDias(const QString &AParte, int &ADias);
