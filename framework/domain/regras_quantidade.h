#pragma once

#include "framework/domain/numero_decimal.h"

#include <QString>

#include <optional>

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

// A line's quantity and unit price as they stand in another presentation: the same base quantity and the
// price of that many base units, so the line's value (quantity x price) never changes by a choice of
// presentation.
struct TQuantidadePrecoConvertidos
{
    TNumeroDecimal Quantidade;
    std::optional<TNumeroDecimal> Preco; // none when none was given
};

// AQuantidade (and APreco, when given) of a presentation of AFatorDe base units, in one of AFatorPara base
// units with ACasasPara decimals, the price within ACasasPreco decimals. True only when both go over exactly:
// the new quantity stands for the same base quantity (QuantidadeNaApresentacao leaves nothing) and the new
// quantity times the new price is the old quantity times the old price. False (AConvertidos untouched)
// otherwise: a rounded price would change the line's value, so the line stays where it was typed. Factors of
// 0 or less convert nothing.
bool ConverterQuantidadeEPreco(const TNumeroDecimal &AQuantidade, const std::optional<TNumeroDecimal> &APreco,
                               const TNumeroDecimal &AFatorDe, const TNumeroDecimal &AFatorPara,
                               int ACasasPara, int ACasasPreco, TQuantidadePrecoConvertidos &AConvertidos);

// APreco of a presentation of AFatorDe base units as the price of one of AFatorPara, when it is one exactly
// within ACasasPreco decimals (false, APrecoConvertido untouched, otherwise or for a factor of 0 or less).
bool PrecoNaApresentacaoExato(const TNumeroDecimal &APreco, const TNumeroDecimal &AFatorDe,
                              const TNumeroDecimal &AFatorPara, int ACasasPreco,
                              TNumeroDecimal &APrecoConvertido);

// How a person reads a base quantity in a presentation, the one way every screen shows one (reserved,
// picked up, delivered, left, received, an order's balance): the presentation's quantity when the base
// quantity is one exactly ("2 CX", "0,500 KG"); else the whole presentations it holds and the base units left
// ("1 CX e 7 UN"), or the base units alone when it holds none ("7 UN"); never a rounded fraction of the
// presentation, which would stand for another base quantity. The rest is written with all its decimals, so
// the text is always the base quantity exactly: 333,5 G in grams of a kilo with no decimals is
// "333 G e 0,0005 KG". Never a fraction ("7/12 CX"), which a person cannot check against anything: without
// the base unit's symbol (the line did not carry it and the product is not known) the rest is counted in
// base units by name ("1 CX e 7 unidades-base", "0,5 unidade-base"). A factor of 0 or less (a line sent
// broken) holds nothing: the base quantity in base units. A negative quantity reads as its absolute value
// after a minus sign.
struct TApresentacaoExibida
{
    TNumeroDecimal Fator;
    int Casas = 0;     // the presentation's decimals
    QString Sigla;     // the presentation's unit ("CX")
    QString SiglaBase; // the base unit ("UN"); empty when unknown
};

QString TextoQuantidadeNaApresentacao(const TNumeroDecimal &ABase, const TApresentacaoExibida &AApresentacao,
                                      const TFormatSettings &AFormato);

// What follows a base quantity written alone: the base unit's symbol, or, when the line did not carry it, the
// base unit by name, singular above zero and below two ("1 unidade-base", "0,5 unidade-base", "0
// unidades-base", "7 unidades-base").
QString UnidadeBaseDaQuantidade(const TNumeroDecimal &AQuantidade, const QString &ASiglaBase);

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
