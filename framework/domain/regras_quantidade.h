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

// A base quantity as a presentation holds it: the most of the presentation (ACasas decimals, rounded down)
// whose base quantity (QuantidadeBase) is not above the base quantity, and what is left of it in base units.
// A line can carry a base quantity in that presentation only when nothing is left (Exata): written in it
// otherwise, the quantity would stand for another base quantity than the one it shows.
struct TQuantidadeNaApresentacao
{
    TNumeroDecimal Quantidade; // in the presentation
    TNumeroDecimal RestoBase;  // in base units, under one step of the presentation

    bool Exata() const { return RestoBase.EhZero(); }
};

// ABase (0 or more, at most CasasQuantidadeBase decimals) in a presentation of AFator base units and ACasas
// decimals. Nothing (0 or less) gives 0 and no rest; a factor of 0 or less holds nothing of it, so all of
// ABase is the rest.
TQuantidadeNaApresentacao QuantidadeNaApresentacao(const TNumeroDecimal &ABase, const TNumeroDecimal &AFator,
                                                   int ACasas);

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
