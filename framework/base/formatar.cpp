/*
 * Expands a printf-like format in one pass from left to right, with one index shared by the main
 * loop and the number reader. Each specifier goes through the same stages: optional "-", width,
 * precision, type letter, next argument, conversion to text and, last, padding to the width.
 * Arguments are taken in order and checked by the type they hold, so a mismatch raises an
 * exception instead of printing a wrong value.
 */
#include "framework/base/formatar.h"

#include "framework/base/excecoes.h"

namespace {

// Never returns, and the callers rely on it: after a failed check they go on to dereference
// pointers and read characters without testing again.
[[noreturn]] void FormatoInvalido(const QString &AFormato)
{
    throw EConvertError(
        QStringLiteral("O formato \"%1\" é inválido ou incompatível com o argumento.").arg(AFormato));
}

// No message pads to more than this; a larger width or precision is a mistake in the format, and reading it
// unchecked would overflow.
constexpr int LimiteLarguraOuPrecisao = 1024;

// Reads the digits at AIndice into AValor; false when they pass the limit.
bool LerNumeroDoFormato(const QString &AFormato, qsizetype &AIndice, int &AValor)
{
    // Finding no digits is not an error and leaves zero, so "%.s" has precision 0 and prints an
    // empty text.
    AValor = 0;
    while (AIndice < AFormato.size() && AFormato.at(AIndice).unicode() >= '0' &&
           AFormato.at(AIndice).unicode() <= '9') {
        AValor = AValor * 10 + (AFormato.at(AIndice).unicode() - '0');
        // Tested after each digit, so the value reaches 10249 at most (1024 followed by a 9) and
        // cannot overflow an int.
        if (AValor > LimiteLarguraOuPrecisao)
            return false;
        ++AIndice;
    }
    return true;
}

QString Alinhar(QString ATexto, int ALargura, bool AEsquerda)
{
    // A text wider than the field is kept whole, and the number of blanks computed below is
    // positive.
    if (ATexto.size() >= ALargura)
        return ATexto;
    const QString espacos(ALargura - ATexto.size(), QLatin1Char(' '));
    return AEsquerda ? ATexto + espacos : espacos + ATexto;
}

QString DigitosComPrecisao(const QString &ADigitos, int APrecisao)
{
    if (APrecisao <= ADigitos.size())
        return ADigitos;
    return QString(APrecisao - ADigitos.size(), QLatin1Char('0')) + ADigitos;
}

} // namespace

QString FormatarLista(const QString &AFormato, const QList<TArgumentoFormatacao> &AArgumentos)
{
    QString resultado;
    resultado.reserve(AFormato.size() + 16 * AArgumentos.size());
    qsizetype proximoArgumento = 0;
    const qsizetype n = AFormato.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = AFormato.at(i);
        if (c != QLatin1Char('%')) {
            resultado += c;
            continue;
        }
        ++i;
        if (i >= n)
            FormatoInvalido(AFormato);
        if (AFormato.at(i) == QLatin1Char('%')) {
            resultado += QLatin1Char('%');
            continue;
        }
        bool esquerda = false;
        if (AFormato.at(i) == QLatin1Char('-')) {
            esquerda = true;
            ++i;
        }
        int largura = 0;
        if (!LerNumeroDoFormato(AFormato, i, largura))
            FormatoInvalido(AFormato);
        // -1 means no precision was given, which differs from 0: "%s" prints the whole text and
        // "%.0s" nothing.
        int precisao = -1;
        if (i < n && AFormato.at(i) == QLatin1Char('.')) {
            ++i;
            if (!LerNumeroDoFormato(AFormato, i, precisao))
                FormatoInvalido(AFormato);
        }
        // The width or precision may have run to the end of the format. Arguments left over after
        // the last specifier are ignored.
        if (i >= n || proximoArgumento >= AArgumentos.size())
            FormatoInvalido(AFormato);
        const char16_t tipo = AFormato.at(i).toLower().unicode();
        const auto &valor = AArgumentos.at(proximoArgumento++).Valor();
        QString texto;
        switch (tipo) {
        case u's': {
            const QString *s = std::get_if<QString>(&valor);
            if (!s)
                FormatoInvalido(AFormato);
            texto = precisao >= 0 ? s->left(precisao) : *s;
            break;
        }
        case u'd':
        case u'u': {
            QString digitos;
            bool negativo = false;
            if (const qint64 *v = std::get_if<qint64>(&valor)) {
                negativo = *v < 0;
                // The magnitude of the smallest qint64 does not fit a qint64.
                digitos = QString::number(negativo ? quint64(0) - quint64(*v) : quint64(*v));
            } else if (const quint64 *u = std::get_if<quint64>(&valor)) {
                digitos = QString::number(*u);
            } else {
                FormatoInvalido(AFormato);
            }
            // The sign goes in front of the zeros and is not counted by the precision: -5 with
            // "%.3d" gives "-005".
            texto = (negativo ? QStringLiteral("-") : QString()) + DigitosComPrecisao(digitos, precisao);
            break;
        }
        case u'x': {
            // Negative values below the 32-bit range keep all 64 bits: -2147483649 prints as
            // FFFFFFFF7FFFFFFF.
            quint64 bits = 0;
            if (const qint64 *v = std::get_if<qint64>(&valor)) {
                // A negative 32-bit integer prints in hexadecimal as its 32-bit pattern (-1 is FFFFFFFF).
                bits = (*v < 0 && *v >= INT32_MIN) ? quint64(quint32(qint32(*v))) : quint64(*v);
            } else if (const quint64 *u = std::get_if<quint64>(&valor)) {
                bits = *u;
            } else {
                FormatoInvalido(AFormato);
            }
            // Hexadecimal digits are upper case for "%x" as well as "%X": the messages' codes read that way.
            texto = DigitosComPrecisao(QString::number(bits, 16).toUpper(), precisao);
            break;
        }
        default:
            FormatoInvalido(AFormato);
        }
        // Padding is made of blanks even for numbers: in "%05d" the zero is just the first digit
        // of the width, so 42 gives three blanks and "42".
        resultado += Alinhar(texto, largura, esquerda);
    }
    return resultado;
}
