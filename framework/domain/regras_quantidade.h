#pragma once

#include "framework/domain/numero_decimal.h"

#include <QString>

struct TFormatSettings;

// The arithmetic every document line shares between the quantity a person types in a presentation and the
// quantity the stock keeps in the product's base unit.

// Decimals of a base quantity: the most the API keeps for stock in base units.
inline constexpr int CasasQuantidadeBase = 6;

enum TSinalQuantidadeBase
{
    sqbComSinal,     // the product as it is: lines that only ever enter stock
    sqbValorAbsoluto // lines whose sign says entry or exit: their lots and serials count units, never signs
};

// AQuantidade x AFator rounded to CasasQuantidadeBase decimals, half to even, then taken as its absolute
// value under sqbValorAbsoluto.
TNumeroDecimal QuantidadeBase(const TNumeroDecimal &AQuantidade, const TNumeroDecimal &AFator,
                              TSinalQuantidadeBase ASinal);

// A quantity as a person types it in a document line: the one reading of typed numbers
// (TentarLerNumeroDigitado: "2.5" is 2,5, "1.000" is refused), any number of decimals, blank refused. False
// (AValor untouched) when it does not read.
bool TentarLerQuantidadeDigitada(const QString &ATexto, const TFormatSettings &AFormato,
                                 TNumeroDecimal &AValor);

// What a line's quantity may be, beyond reading within its decimals.
enum TQuantidadeAceita
{
    qaPositiva,       // sale, quote, order, purchase and receipt lines, an initial stock
    qaNaoNegativa,    // a count: 0 is what did not arrive
    qaDiferenteDeZero // a stock adjustment: the sign says entry or exit
};

// The quantity rule every line dialog shares: ATexto reads as a typed quantity (TentarLerQuantidadeDigitada,
// blank refused), has at most CasasQuantidadeBase decimals and, unless ACasasApresentacao is -1 (no
// presentation to hold it to), at most the presentation's, both counted on the value ("2,500" has one), and
// is what AAceita allows. AValor holds the quantity read when true, and is untouched otherwise.
bool QuantidadeDeLinhaValida(const QString &ATexto, const TFormatSettings &AFormato, int ACasasApresentacao,
                             TQuantidadeAceita AAceita, TNumeroDecimal &AValor);
