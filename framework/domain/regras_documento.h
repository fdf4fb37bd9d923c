#pragma once

#include "framework/domain/numero_decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The money arithmetic every commercial document shares, sale or purchase: the discount typed as a
// percentage or as a value over the products, and the split of a total into instalments from the terms a
// person types. Plain values in and out, every rounding half to even.

struct TFormatSettings;

// Decimals of a document's money and of its discount percentage.
inline constexpr int CasasValorDocumento = 2;
inline constexpr int CasasPercentualDocumento = 4;

// The document's discount: typing one of percentage and value rewrites the other from the subtotal.
TNumeroDecimal ValorDescontoPeloPercentual(const TNumeroDecimal &ASubtotal,
                                           const TNumeroDecimal &APercentual);
// 0 on a zero subtotal.
TNumeroDecimal PercentualDescontoPeloValor(const TNumeroDecimal &ASubtotal, const TNumeroDecimal &AValor);

// The texts of a document's two discount editors.
struct TEditoresDesconto
{
    QString Percentual;
    QString Valor;
};

// The pair kept in step after the person typed in one of them (APorPercentual: the percentage), whose text
// the page read as ADigitado: the other is rewritten from ASubtotal, the value with 2 decimals, the
// percentage with 4 (or APercentualSemSubtotal, when given, on a zero subtotal). A typed text that does not
// read (none; or not yet: "1.500" is a thousands group or a fraction, never guessed) leaves the other blank,
// never showing the discount of what was typed before it. Every page with the pair keeps it through here.
TEditoresDesconto SincronizarEditoresDesconto(const TEditoresDesconto &AEditores, bool APorPercentual,
                                              const std::optional<TNumeroDecimal> &ADigitado,
                                              const TNumeroDecimal &ASubtotal,
                                              const TFormatSettings &AFormato,
                                              const QString &APercentualSemSubtotal = {});

// ATotal in AQuantidade instalments: each the total divided at 2 decimals, the last taking what the
// rounding left, so the instalments always add up to the total (100,00 in three: 33,33, 33,33, 33,34).
// Raises EArgumentException for a quantity below 1.
QList<TNumeroDecimal> DividirEmParcelas(const TNumeroDecimal &ATotal, int AQuantidade);

// The terms typed as "30/60/90": the parts between "/", ";", "," and blanks, empty parts dropped, in order.
QStringList SepararPrazos(const QString &ATexto);

// A part of the terms as a number of days: a whole number of 0 or more, written in ASCII digits only (no
// sign, no decimals). False, ADias untouched, for anything else.
bool TentarLerPrazoEmDias(const QString &AParte, int &ADias);

// The refusals of "Gerar parcelas" that every document shares.
inline const QString CMensagemPrazosAusentes = QStringLiteral("Informe os prazos em dias, como 30/60/90.");
inline const QString CMensagemTotalAntesDasParcelas =
    QStringLiteral("Informe os itens antes de gerar as parcelas.");

// One instalment of the terms: the base date plus the term's days, and its share of the total.
struct TParcelaDoPrazo
{
    QDate Vencimento;
    TNumeroDecimal Valor;
};

// One instalment per part of the terms (as SepararPrazos gives them), in order, the total split by
// DividirEmParcelas. Every part is read before any instalment is built: one that is not a whole number of
// days raises EInvalidOperation "O prazo \"<part>\" não é um número de dias válido.", and a total that would
// leave an instalment below 0,01 "O total não dá <N> parcelas de pelo menos 0,01. Informe menos prazos.".
// The caller refuses no parts and a total of 0 or less first, in its own order.
QList<TParcelaDoPrazo> ParcelasDosPrazos(const QStringList &APartes, const TNumeroDecimal &ATotal,
                                         const QDate &ABase);

// A charge editor's text (discount, freight, insurance, other expenses) as a document's total reads it while
// the person types: any number of decimals, blank or unreadable as 0.
TNumeroDecimal ValorEncargoDigitado(const QString &ATexto, const TFormatSettings &AFormato);
