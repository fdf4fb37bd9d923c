#pragma once

#include <QChar>
#include <QString>

// Number and date conventions of the user's locale, read once from the system, as a Windows program reads
// its regional settings. Tests pin pt-BR. Patterns use the settings' letters: "d", "dd", "m", "mm", "yy",
// "yyyy", and "/" stands for DateSeparator.
struct TFormatSettings
{
    QChar DecimalSeparator = QLatin1Char(',');
    QChar ThousandSeparator = QLatin1Char('.'); // QChar() (NUL): no thousands grouping
    QChar DateSeparator = QLatin1Char('/');
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");

    static TFormatSettings PtBR();
    // Built from a Qt locale; the separators and the short date pattern are translated to the fields above.
    static TFormatSettings DeLocale(const class QLocale &ALocale);
};

// The process's settings, read from the system locale on first use.
const TFormatSettings &FormatSettings();

class QDate;

// A date in the settings' ShortDateFormat, as the program shows short dates: "d" and "m" without padding,
// "dd" and "mm" with two digits, "yy" the last two digits of the year, "yyyy" four digits (letters in either
// case; a run of three or more "y" counts as "yyyy", of more than two "d" or "m" as "dd" or "mm", since the
// short date never names days or months), "/" the DateSeparator, anything else as it stands. An invalid date
// gives the empty text.
QString FormatarDataCurta(const QDate &AData, const TFormatSettings &AFormato);

// Reads the whole of ATexto as a date in the settings' ShortDateFormat: day and month with one or two digits,
// the year with four, or with two meaning 2000 to 2099; "/" must be the DateSeparator and every other
// character of the pattern must appear as it stands. Strict on purpose: no blanks, no trailing separator, no
// day and month alone taken as the current year, no century guessed from the clock, so the answer never
// depends on when it is asked. False (and AData untouched) when the text does not follow the pattern, the
// date does not exist, or the pattern lacks a day, a month or a year.
bool TentarLerDataCurta(const QString &ATexto, const TFormatSettings &AFormato, QDate &AData);
