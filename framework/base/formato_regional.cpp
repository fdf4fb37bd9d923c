/*
 * Translates a Qt locale into the program's own number and date settings, then writes and reads
 * short dates by walking the resulting pattern. Writing and reading share the same view of a
 * pattern: a run of one date letter is a single field, "/" stands for the configured separator,
 * and other characters are literals. The process-wide settings are built once from the system
 * locale, while the date functions take the settings as a parameter and so work with any instance.
 */
#include "framework/base/formato_regional.h"

#include <QDate>
#include <QLocale>

TFormatSettings TFormatSettings::PtBR()
{
    // The field initializers of the struct are already the pt-BR conventions, so changing those
    // defaults changes this result too.
    return TFormatSettings();
}

TFormatSettings TFormatSettings::DeLocale(const QLocale &ALocale)
{
    TFormatSettings formato;
    const QString decimal = ALocale.decimalPoint();
    const QString milhares = ALocale.groupSeparator();
    // Qt gives separators as strings, but a field holds one UTF-16 unit; anything longer or empty
    // falls back to "." here and to no grouping below.
    formato.DecimalSeparator = decimal.size() == 1 ? decimal.at(0) : QLatin1Char('.');
    formato.ThousandSeparator = milhares.size() == 1 ? milhares.at(0) : QChar();
    // One character cannot serve both roles, so grouping is dropped and the decimal separator
    // wins.
    if (formato.ThousandSeparator == formato.DecimalSeparator)
        formato.ThousandSeparator = QChar();

    // Qt writes the month as "M"; the settings' patterns as "m" (and "/" for the locale's separator).
    const QString padraoQt = ALocale.dateFormat(QLocale::ShortFormat);
    QString padrao;
    QChar separador;
    for (const QChar c : padraoQt) {
        if (c == QLatin1Char('d') || c == QLatin1Char('y')) {
            padrao += c;
        } else if (c == QLatin1Char('M')) {
            padrao += QLatin1Char('m');
        } else if (!c.isLetter()) {
            // The first non-letter becomes the separator and each repetition of it turns into "/";
            // other punctuation stays literal. "dd.MM.yyyy" gives "dd/mm/yyyy" with ".", and "d.
            // M. yyyy" gives "d/ m/ yyyy" with the blanks kept.
            if (separador.isNull())
                separador = c;
            padrao += c == separador ? QLatin1Char('/') : c;
        }
    }
    // Separator and pattern are replaced together or not at all: without a day, a month and a year
    // the pattern could not be read back, so the defaults stay.
    if (!separador.isNull() && padrao.contains(QLatin1Char('d')) && padrao.contains(QLatin1Char('m')) &&
        padrao.contains(QLatin1Char('y'))) {
        formato.DateSeparator = separador;
        formato.ShortDateFormat = padrao;
    }
    return formato;
}

const TFormatSettings &FormatSettings()
{
    // Initialized once, even with several threads calling; a later change of the system locale is
    // not noticed.
    static const TFormatSettings formato = TFormatSettings::DeLocale(QLocale::system());
    return formato;
}

namespace {

// The run of one pattern letter starting at APosicao (case-insensitive), and its length.
qsizetype TamanhoSequencia(const QString &APadrao, qsizetype APosicao)
{
    // APosicao must be inside the pattern; the run is then at least 1 long, which keeps the
    // callers' loops advancing.
    const char16_t letra = APadrao.at(APosicao).toLower().unicode();
    qsizetype fim = APosicao + 1;
    while (fim < APadrao.size() && APadrao.at(fim).toLower().unicode() == letra)
        ++fim;
    return fim - APosicao;
}

bool EhLetraData(QChar AChar)
{
    const char16_t c = AChar.toLower().unicode();
    return c == u'd' || c == u'm' || c == u'y';
}

QString NumeroComZeros(int AValor, int ADigitos)
{
    // Pads without cutting: 7 with two digits gives "07", and a longer number stays whole.
    return QString::number(AValor).rightJustified(ADigitos, QLatin1Char('0'));
}

// Up to AMaximo ASCII digits from APosicao; the number of digits read (0 when there is none).
qsizetype LerDigitos(const QString &ATexto, qsizetype APosicao, qsizetype AMaximo, int &AValor)
{
    qsizetype lidos = 0;
    AValor = 0;
    // Callers ask for four digits at most, so the value cannot overflow. Further digits stay
    // unread for the next pattern element to reject.
    while (lidos < AMaximo && APosicao + lidos < ATexto.size()) {
        const char16_t c = ATexto.at(APosicao + lidos).unicode();
        if (c < u'0' || c > u'9')
            break;
        AValor = AValor * 10 + (c - u'0');
        ++lidos;
    }
    return lidos;
}

} // namespace

QString FormatarDataCurta(const QDate &AData, const TFormatSettings &AFormato)
{
    if (!AData.isValid())
        return QString();
    const QString &padrao = AFormato.ShortDateFormat;
    QString resultado;
    qsizetype i = 0;
    while (i < padrao.size()) {
        const QChar c = padrao.at(i);
        if (!EhLetraData(c)) {
            resultado += c == QLatin1Char('/') ? AFormato.DateSeparator : c;
            ++i;
            continue;
        }
        const qsizetype tamanho = TamanhoSequencia(padrao, i);
        switch (c.toLower().unicode()) {
        case u'd':
            resultado += tamanho == 1 ? QString::number(AData.day()) : NumeroComZeros(AData.day(), 2);
            break;
        case u'm':
            resultado += tamanho == 1 ? QString::number(AData.month()) : NumeroComZeros(AData.month(), 2);
            break;
        default:
            // One or two "y" print the year modulo 100, so 2005 gives "05"; longer runs print
            // 2005.
            resultado +=
                tamanho <= 2 ? NumeroComZeros(AData.year() % 100, 2) : NumeroComZeros(AData.year(), 4);
            break;
        }
        i += tamanho;
    }
    return resultado;
}

bool TentarLerDataCurta(const QString &ATexto, const TFormatSettings &AFormato, QDate &AData)
{
    const QString &padrao = AFormato.ShortDateFormat;
    // -1 marks a field the pattern has not supplied, so that a zero typed in the text remains
    // distinguishable.
    int dia = -1;
    int mes = -1;
    int ano = -1;
    qsizetype posicao = 0;
    qsizetype i = 0;
    while (i < padrao.size()) {
        const QChar c = padrao.at(i);
        if (!EhLetraData(c)) {
            const QChar esperado = c == QLatin1Char('/') ? AFormato.DateSeparator : c;
            if (posicao >= ATexto.size() || ATexto.at(posicao) != esperado)
                return false;
            ++posicao;
            ++i;
            continue;
        }
        // The run length only moves the pattern index. The digits accepted do not depend on it, so
        // "dd" also reads "5".
        const qsizetype tamanho = TamanhoSequencia(padrao, i);
        int valor = 0;
        if (c.toLower() == QLatin1Char('y')) {
            const qsizetype lidos = LerDigitos(ATexto, posicao, 4, valor);
            if (lidos != 2 && lidos != 4)
                return false;
            // "24" becomes 2024, while "1999" is taken as it stands; one or three digits were
            // refused above.
            ano = lidos == 2 ? 2000 + valor : valor;
            posicao += lidos;
        } else {
            const qsizetype lidos = LerDigitos(ATexto, posicao, 2, valor);
            if (lidos == 0)
                return false;
            (c.toLower() == QLatin1Char('d') ? dia : mes) = valor;
            posicao += lidos;
        }
        i += tamanho;
    }
    // Rejects leftover text, fields absent from the pattern, year zero and impossible dates such
    // as 31/02. AData is assigned only after this test.
    if (posicao != ATexto.size() || dia < 0 || mes < 0 || ano < 1 || ano > 9999 ||
        !QDate::isValid(ano, mes, dia))
        return false;
    AData = QDate(ano, mes, dia);
    return true;
}
