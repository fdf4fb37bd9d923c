#include "framework/base/formato_regional.h"

#include <QLocale>

TFormatSettings TFormatSettings::PtBR()
{
    return TFormatSettings();
}

TFormatSettings TFormatSettings::DeLocale(const QLocale &ALocale)
{
    TFormatSettings formato;
    const QString decimal = ALocale.decimalPoint();
    const QString milhares = ALocale.groupSeparator();
    formato.DecimalSeparator = decimal.size() == 1 ? decimal.at(0) : QLatin1Char('.');
    formato.ThousandSeparator = milhares.size() == 1 ? milhares.at(0) : QChar();
    if (formato.ThousandSeparator == formato.DecimalSeparator)
        formato.ThousandSeparator = QChar();

    // Qt writes the month as "M"; Delphi as "m" (and "/" for the locale's separator).
    const QString padraoQt = ALocale.dateFormat(QLocale::ShortFormat);
    QString padrao;
    QChar separador;
    for (const QChar c : padraoQt) {
        if (c == QLatin1Char('d') || c == QLatin1Char('y')) {
            padrao += c;
        } else if (c == QLatin1Char('M')) {
            padrao += QLatin1Char('m');
        } else if (!c.isLetter()) {
            if (separador.isNull())
                separador = c;
            padrao += c == separador ? QLatin1Char('/') : c;
        }
    }
    if (!separador.isNull() && padrao.contains(QLatin1Char('d')) && padrao.contains(QLatin1Char('m')) &&
        padrao.contains(QLatin1Char('y'))) {
        formato.DateSeparator = separador;
        formato.ShortDateFormat = padrao;
    }
    return formato;
}

const TFormatSettings &FormatSettings()
{
    static const TFormatSettings formato = TFormatSettings::DeLocale(QLocale::system());
    return formato;
}
