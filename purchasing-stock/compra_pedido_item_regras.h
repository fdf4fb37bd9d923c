#pragma once

#include "framework/domain/numero_decimal.h"

#include <QString>

struct TFormatSettings;

// The arithmetic and the rules of one purchase order line, as typed in its dialog: plain text and values
// in, plain values out, every rounding half to even. The dialog reads and shows; it computes nothing.

// Decimals a typed quantity may have before the presentation's own limit is checked.
inline constexpr int CasasQuantidadeCompra = 6;
inline constexpr int CasasPrecoCompra = 4;
// Decimals of money: the line total.
inline constexpr int CasasValorCompra = 2;

// The quantity or the unit price as typed (blank reads 0); 0 when the text does not read, since the total
// is shown while the person types and the rules report the text on confirming.
TNumeroDecimal LerQuantidadeCompra(const QString &ATexto, const TFormatSettings &AFormato);
TNumeroDecimal LerPrecoCompra(const QString &ATexto, const TFormatSettings &AFormato);

// A quantity above 0 that reads with at most CasasQuantidadeCompra decimals and at most ACasasApresentacao,
// the decimals of the presentation it counts.
bool QuantidadeCompraValida(const QString &ATexto, int ACasasApresentacao, const TFormatSettings &AFormato);
// A unit price that reads with at most CasasPrecoCompra decimals and is not negative; blank is 0 and passes.
bool PrecoCompraValido(const QString &ATexto, const TFormatSettings &AFormato);

// Quantity x unit price rounded to money.
TNumeroDecimal TotalItemCompra(const TNumeroDecimal &AQuantidade, const TNumeroDecimal &APrecoUnitario);
// The quantity in the product's base unit: quantity x conversion factor at the base's 6 decimals.
TNumeroDecimal QuantidadeBaseCompra(const TNumeroDecimal &AQuantidade, const TNumeroDecimal &AFator);
