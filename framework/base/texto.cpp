/*
 * Text helpers for trimming, ASCII-only case handling, URL encoding, strict integer reading,
 * shortening for display and Portuguese singulars. The small predicates at the top define what
 * counts as blank or as a letter with case, and the public functions build on them, so a change
 * there reaches several at once. The functions keep no state between calls beyond constant tables,
 * and leave their input texts unmodified.
 */
#include "framework/base/texto.h"

#include <limits>
#include <utility>

#include <QByteArray>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

bool EhBranco(QChar AChar)
{
    // The non-breaking space (U+00A0) lies above this limit and is therefore not blank.
    return AChar.unicode() <= 0x20;
}

char16_t MinusculaASCII(char16_t AChar)
{
    return (AChar >= u'A' && AChar <= u'Z') ? char16_t(AChar + (u'a' - u'A')) : AChar;
}

char16_t MaiusculaASCII(char16_t AChar)
{
    return (AChar >= u'a' && AChar <= u'z') ? char16_t(AChar - (u'a' - u'A')) : AChar;
}

bool NaoReservado(char AByte)
{
    // The ranges are written out so that bytes of a multi-byte UTF-8 sequence fall outside them
    // whether char is signed or not.
    return (AByte >= 'A' && AByte <= 'Z') || (AByte >= 'a' && AByte <= 'z') ||
           (AByte >= '0' && AByte <= '9') || AByte == '-' || AByte == '.' || AByte == '_' || AByte == '~';
}

} // namespace

QString Trim(const QString &ATexto)
{
    qsizetype inicio = 0;
    qsizetype fim = ATexto.size();
    while (inicio < fim && EhBranco(ATexto.at(inicio)))
        ++inicio;
    // Stops at inicio, so a text made only of blanks ends with both indexes equal and gives an
    // empty result.
    while (fim > inicio && EhBranco(ATexto.at(fim - 1)))
        --fim;
    // Unchanged text keeps sharing its data instead of being copied.
    if (inicio == 0 && fim == ATexto.size())
        return ATexto;
    return ATexto.mid(inicio, fim - inicio);
}

QString TrimLeft(const QString &ATexto)
{
    qsizetype inicio = 0;
    while (inicio < ATexto.size() && EhBranco(ATexto.at(inicio)))
        ++inicio;
    return inicio == 0 ? ATexto : ATexto.mid(inicio);
}

QString TrimRight(const QString &ATexto)
{
    qsizetype fim = ATexto.size();
    while (fim > 0 && EhBranco(ATexto.at(fim - 1)))
        --fim;
    return fim == ATexto.size() ? ATexto : ATexto.left(fim);
}

QString MinusculasASCII(const QString &ATexto)
{
    QString resultado = ATexto;
    // Iterating by non-const reference detaches the copy from the shared data, so ATexto keeps its
    // own letters.
    for (QChar &c : resultado)
        c = QChar(MinusculaASCII(c.unicode()));
    return resultado;
}

QString MaiusculasASCII(const QString &ATexto)
{
    QString resultado = ATexto;
    for (QChar &c : resultado)
        c = QChar(MaiusculaASCII(c.unicode()));
    return resultado;
}

bool MesmoTextoASCII(QStringView A, QStringView B)
{
    // ASCII case changes never alter the length, so different sizes settle the answer.
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        if (MinusculaASCII(A.at(i).unicode()) != MinusculaASCII(B.at(i).unicode()))
            return false;
    }
    return true;
}

bool TextoVazioOuBranco(QStringView ATexto)
{
    // An empty text never enters the loop and counts as blank.
    for (const QChar c : ATexto) {
        if (!EhBranco(c))
            return false;
    }
    return true;
}

QString CodificarURL(const QString &ATexto)
{
    static constexpr char Hexadecimais[] = "0123456789ABCDEF";
    const QByteArray bytes = ATexto.toUtf8();
    QString resultado;
    // Three characters per byte is the worst case, reached when every byte is escaped.
    resultado.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        if (NaoReservado(byte)) {
            resultado += QLatin1Char(byte);
        } else {
            // Made unsigned first, since a negative char would give a negative table index. "ç" is
            // the bytes C3 A7 and becomes "%C3%A7".
            const auto valor = static_cast<unsigned char>(byte);
            resultado += QLatin1Char('%');
            resultado += QLatin1Char(Hexadecimais[valor >> 4]);
            resultado += QLatin1Char(Hexadecimais[valor & 0x0F]);
        }
    }
    return resultado;
}

bool TentarLerInteiroDecimal(const QString &ATexto, int &AValor)
{
    qsizetype inicio = 0;
    if (!ATexto.isEmpty() && (ATexto.front() == QLatin1Char('-') || ATexto.front() == QLatin1Char('+')))
        inicio = 1;
    // Refuses both the empty text and a sign with no digits after it.
    if (inicio == ATexto.size())
        return false;
    qint64 valor = 0;
    for (qsizetype i = inicio; i < ATexto.size(); ++i) {
        const QChar c = ATexto.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        valor = valor * 10 + (c.unicode() - u'0');
        // Allows one more than the largest int because the sign is applied later and -2147483648
        // is valid. Testing at each digit also keeps the 64-bit accumulator from overflowing,
        // however long the text.
        if (valor > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (ATexto.front() == QLatin1Char('-'))
        valor = -valor;
    // Here 2147483648 without a minus is refused, having passed the looser limit in the loop.
    if (valor > std::numeric_limits<int>::max() || valor < std::numeric_limits<int>::min())
        return false;
    AValor = int(valor);
    return true;
}

QString TextoLimitadoParaExibicao(const QString &ATexto, qsizetype AMaximo)
{
    if (ATexto.size() <= AMaximo)
        return ATexto;
    const QChar reticencias(0x2026);
    // With room for one character only the ellipsis fits; with none, or a negative limit, the
    // result is empty.
    if (AMaximo <= 1)
        return AMaximo == 1 ? QString(reticencias) : QString();
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, ATexto);
    // One position is reserved for the ellipsis: "abcdefg" limited to 5 gives "abcd…". If the cut
    // falls inside a visible character it moves back to where that character starts, so the result
    // may be shorter than the limit.
    limites.setPosition(AMaximo - 1);
    const qsizetype corte =
        limites.isAtBoundary() ? AMaximo - 1 : std::max<qsizetype>(limites.toPreviousBoundary(), 0);
    return ATexto.left(corte) + reticencias;
}

namespace {

QString SingularDaPalavra(const QString &APalavra)
{
    // Longest ending first; a word in the singular already (not ending in "s") stays.
    static const std::pair<const char16_t *, const char16_t *> terminacoes[] = {
        {u"ões", u"ão"}, {u"ães", u"ão"}, {u"ãos", u"ão"}, {u"éis", u"el"}, {u"óis", u"ol"},
        {u"ais", u"al"}, {u"eis", u"el"}, {u"is", u"il"},  {u"ns", u"m"},   {u"res", u"r"},
        {u"zes", u"z"},  {u"ses", u"s"},  {u"s", u""}};
    // The first match wins, so "funções" takes "ões" and gives "função" before the bare "s" is
    // tried. The word must be longer than the ending, which keeps the stem from being empty.
    for (const auto &[plural, singular] : terminacoes) {
        const QString fim = QString::fromUtf16(plural);
        if (APalavra.size() > fim.size() && APalavra.endsWith(fim))
            return APalavra.left(APalavra.size() - fim.size()) + QString::fromUtf16(singular);
    }
    return APalavra;
}

} // namespace

QString SingularDoNome(const QString &APlural)
{
    // Empty pieces between consecutive blanks are kept, so joining restores the original spacing.
    QStringList palavras = APlural.split(u' ');
    static const QStringList preposicoes = {QStringLiteral("de"), QStringLiteral("do"), QStringLiteral("da"),
                                            QStringLiteral("dos"), QStringLiteral("das")};
    for (QString &palavra : palavras) {
        // Stops altogether instead of skipping one word, because what follows the preposition is a
        // complement with its own number.
        if (preposicoes.contains(palavra))
            break;
        palavra = SingularDaPalavra(palavra);
    }
    return palavras.join(u' ');
}
