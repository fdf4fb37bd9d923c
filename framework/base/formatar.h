#pragma once

#include <QList>
#include <QString>

#include <concepts>
#include <variant>

// One argument of Formatar: text, or a whole number of any width.
class TArgumentoFormatacao final
{
public:
    TArgumentoFormatacao(const QString &AValor)
        : FValor(AValor)
    {}
    TArgumentoFormatacao(const char16_t *AValor)
        : FValor(QString::fromUtf16(AValor))
    {}
    TArgumentoFormatacao(QLatin1StringView AValor)
        : FValor(QString(AValor))
    {}
    template<std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TArgumentoFormatacao(T AValor)
    {
        if constexpr (std::is_signed_v<T>)
            FValor = static_cast<qint64>(AValor);
        else
            FValor = static_cast<quint64>(AValor);
    }

    const std::variant<QString, qint64, quint64> &Valor() const { return FValor; }

private:
    std::variant<QString, qint64, quint64> FValor;
};

// The message format, for the specifiers the program's messages use: "%s", "%d", "%u", "%x"/"%X" (upper-case
// digits either way) with the optional "-", width and ".precision" ("%.8x" is eight hexadecimal digits,
// zero-padded), and "%%". A specifier that does not match its argument, a missing argument, and a width or
// precision above 1024 raise EConvertError.
QString FormatarLista(const QString &AFormato, const QList<TArgumentoFormatacao> &AArgumentos);

template<typename... Args>
QString Formatar(const QString &AFormato, const Args &...AArgumentos)
{
    return FormatarLista(AFormato, QList<TArgumentoFormatacao>{TArgumentoFormatacao(AArgumentos)...});
}
