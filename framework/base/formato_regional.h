#pragma once

#include <QChar>
#include <QString>

// Number and date conventions of the user's locale, read once from the system as the original reads
// Windows' settings. Tests pin pt-BR. Patterns use Delphi's letters: "d", "dd", "m", "mm", "yy", "yyyy", and
// "/" stands for DateSeparator.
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
