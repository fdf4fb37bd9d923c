/*
 * Creates random UUID text, brings the accepted spellings to one form and tells whether a text
 * already has it. The syntax is checked only in NormalizarUUID; EhTextoUUIDCanonico compares its
 * result with the text given.
 */
#include "framework/domain/uuid.h"

#include "framework/base/texto.h"
#include "platform/aleatorio.h"

EUUIDInvalido::EUUIDInvalido()
    : EConvertError(QStringLiteral("UUID inválido."))
{}

QString NovoUUID()
{
    QByteArray bytes = GerarBytesAleatorios(16);
    bytes[6] = char((uchar(bytes[6]) & 0x0F) | 0x40); // version 4
    bytes[8] = char((uchar(bytes[8]) & 0x3F) | 0x80); // RFC 4122 variant
    const QByteArray hex = bytes.toHex();
    QString texto;
    texto.reserve(36);
    for (int i = 0; i < 32; ++i) {
        // i counts hexadecimal digits, not positions in texto: 32 digits and 4 hyphens fill the 36
        // reserved.
        if (i == 8 || i == 12 || i == 16 || i == 20)
            texto += QLatin1Char('-');
        texto += QLatin1Char(hex.at(i));
    }
    return texto;
}

namespace {

bool EhDigitoHexadecimal(QChar AC)
{
    const char16_t c = AC.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

QString NormalizarUUID(const QString &AValor)
{
    QString texto = Trim(AValor);
    if (texto.isEmpty())
        throw EUUIDInvalido();
    // Bare text gets braces so one check serves both forms. A lone opening brace is not completed
    // and fails below.
    if (texto.at(0) != QLatin1Char('{'))
        texto = QLatin1Char('{') + texto + QLatin1Char('}');
    if (texto.size() != 38 || texto.at(0) != QLatin1Char('{') || texto.at(37) != QLatin1Char('}'))
        throw EUUIDInvalido();
    // The opening brace shifts everything by one: hyphens at 8, 13, 18 and 23 of the bare text are
    // at 9, 14, 19 and 24.
    for (int i = 1; i < 37; ++i) {
        const bool posicaoHifen = (i == 9 || i == 14 || i == 19 || i == 24);
        if (posicaoHifen ? texto.at(i) != QLatin1Char('-') : !EhDigitoHexadecimal(texto.at(i)))
            throw EUUIDInvalido();
    }
    return MinusculasASCII(texto.mid(1, 36));
}

QString TextoUUIDNulo()
{
    return QStringLiteral("00000000-0000-0000-0000-000000000000");
}

bool EhTextoUUIDCanonico(const QString &ATexto)
{
    try {
        return NormalizarUUID(ATexto) == ATexto && ATexto != TextoUUIDNulo();
    } catch (const EUUIDInvalido &) {
        return false;
    }
}
