#pragma once

#include "framework/domain/numero_decimal.h"

#include <QString>

#include <optional>

struct TFormatSettings;

// The one reader of numbers a person types: fields, dialogs and editable grid cells all read through it, so
// the same text means the same number on every screen.

// What text with nothing but blanks reads as.
enum TNumeroVazio
{
    nvRecusado, // an error, like any other unreadable text
    nvZero,
    nvAusente // valid and without a value: the number is optional
};

struct TOpcoesLeituraNumero
{
    // The most decimals the number may have; -1: any. More is a refusal, never a rounding.
    int CasasMaximas = -1;
    // Whether typed trailing zeros count against CasasMaximas ("1,500" has three decimals, as the decimal's
    // own parser counts them) or are dropped first ("2,50" fits one decimal, since no digit is lost).
    bool ZerosFinaisContam = true;
    bool PermiteNegativo = true;
    TNumeroVazio Vazio = nvRecusado;
    // Text that does not read is read once more with the other separator ("." or ",") taken as the decimal
    // separator: quantities come from keypads and scanners that write either, so "2.5" and "2,5" both read.
    bool AceitaOutroSeparador = false;
    // The format's thousands separator between groups of three integer digits, in text that also carries
    // the decimal separator: "1.500,00" (pt-BR) reads 1500. Text with the thousands separator and no decimal
    // separator stays unreadable: "1.500" is a thousand and a half to someone used to the point as the
    // decimal separator, and a money field must not guess which was meant.
    bool AceitaMilhares = false;
};

// Reads ATexto, trimmed, as a decimal under AFormato's decimal separator (no thousands separators) and
// AOpcoes. True when the text is acceptable; AValor then holds the number, or nothing for blank text under
// nvAusente. False (and AValor empty) for unreadable text, too many decimals, a negative number when
// negatives are refused, or blank text under nvRecusado.
bool TentarLerNumeroDigitado(const QString &ATexto, const TFormatSettings &AFormato,
                             const TOpcoesLeituraNumero &AOpcoes, std::optional<TNumeroDecimal> &AValor);

// A number typed in a document line's field (a quantity, a price): blank reads as 0 and typed trailing zeros
// do not count as decimals ("2,50" has one). False, with AValor 0, for text that does not read in AFormato
// or has more than ACasasMaximas decimals; the line's rules say whether a negative or zero value will do.
bool TentarLerDecimalDeLinha(const QString &ATexto, const TFormatSettings &AFormato, int ACasasMaximas,
                             TNumeroDecimal &AValor);
