#pragma once

#include "framework/domain/numero_decimal.h"

#include <QString>

#include <optional>

struct TFormatSettings;

// The one reader of numbers a person types: fields, dialogs and editable grid cells all read through it, so
// the same text means the same number on every screen. Under the format's decimal separator D (pt-BR ",") and
// the other of "," and "." O (pt-BR "."), the decided reading:
//
//   text (pt-BR)        reads        why
//   "0,5", " 3 "        0.5, 3       the format's own form, blanks around trimmed
//   "1.000,5"           1000.5       thousands groups before the decimal separator cannot be anything else
//   "1.500,00"          1500         likewise; the typed zeros lose no digit
//   "1.000", "12.000",  refused      a thousands group or a decimal fraction (scanners and keypads write the
//   "1.234.567"                      point as decimals): never guessed, never read as 1
//   "2.5", "-2.5",      2.5, -2.5,   one O that cannot be a thousands group is the decimal separator, as
//   "0.25", "0.250"     0.25, 0.25   scanners and keypads write it
//   "1e3", "٣", "+3"    refused      ASCII digits, one optional leading "-"
//   38 nines            refused      more digits than a typed number may hold (below)
//
// Decimals are counted on the value: trailing zeros never count ("2,50" has one), so a limit refuses only a
// text that would lose a digit, never by rounding.

// The most significant digits a typed number holds (a thousand trillion, or nine digits and six decimals):
// two of them multiplied (a quantity by a price, by a factor) and the sums of such products stay exact within
// the decimal's 38 digits. A longer number is refused like any unreadable text, so its field is marked as
// it is typed; read, it would raise an overflow from the totals worked out at every key.
inline constexpr int DigitosMaximosNumeroDigitado = 15;

// Whether ATexto is a number in every way but its length: it would read (as above, any decimals, any sign)
// were it not for more than DigitosMaximosNumeroDigitado significant digits.
bool NumeroDigitadoLongoDemais(const QString &ATexto, const TFormatSettings &AFormato);

// What a field holding such a number is marked with, instead of its own rule's words, which would send the
// person after decimals or a sign: "Informe no máximo 15 dígitos. Um número mais longo não é lido.".
QString MensagemNumeroLongoDemais();

// What text with nothing but blanks reads as.
enum TNumeroVazio
{
    nvRecusado, // an error, like any other unreadable text
    nvZero,
    nvAusente // valid and without a value: the number is optional
};

struct TOpcoesLeituraNumero
{
    // The most decimals the value may have, trailing zeros not counted; -1: any. More is a refusal.
    int CasasMaximas = -1;
    bool PermiteNegativo = true;
    TNumeroVazio Vazio = nvRecusado;
};

// Reads ATexto, trimmed, as above under AFormato and AOpcoes. True when the text is acceptable; AValor then
// holds the number, or nothing for blank text under nvAusente. False (and AValor empty) for unreadable text,
// more than DigitosMaximosNumeroDigitado digits, too many decimals, a negative number when negatives are
// refused, or blank text under nvRecusado.
bool TentarLerNumeroDigitado(const QString &ATexto, const TFormatSettings &AFormato,
                             const TOpcoesLeituraNumero &AOpcoes, std::optional<TNumeroDecimal> &AValor);

// A number typed in a document line's field (a quantity, a price): blank reads as 0. False, with AValor 0,
// for text that does not read or has more than ACasasMaximas decimals; the line's rules say whether a
// negative or zero value will do.
bool TentarLerDecimalDeLinha(const QString &ATexto, const TFormatSettings &AFormato, int ACasasMaximas,
                             TNumeroDecimal &AValor);
