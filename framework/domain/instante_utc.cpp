/*
 * Moves dates and instants between the API's text, Qt's types and the text an operator reads.
 * Instants are brought to UTC as they are read and again before they are written for the API, and
 * take a time zone's clock for display; calendar dates carry no zone and are not shifted. An
 * absent value travels as an invalid QDateTime or QDate, which the text writers turn into empty
 * text and DataApiOuNuloJSON into null.
 */
#include "framework/domain/instante_utc.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"

#include <QTimeZone>

QDateTime LerInstanteUtc(const QString &ATexto)
{
    const QDateTime data = QDateTime::fromString(ATexto, Qt::ISODateWithMs);
    if (!data.isValid())
        return QDateTime();
    // Read without an offset, the text is the machine's local time to Qt: its fields are taken as UTC.
    return (data.timeSpec() == Qt::LocalTime ? QDateTime(data.date(), data.time(), QTimeZone::utc()) : data)
        .toUTC();
}

QDateTime LerInstanteUtcJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    const QDateTime instante = LerInstanteUtc(LerTextoJSON(AObjeto, ANome));
    if (!instante.isValid())
        throw EJSONParseException(
            Formatar(QStringLiteral("O membro \"%s\" não contém uma data e hora válida."), ANome));
    return instante;
}

QDateTime LerInstanteUtcOpcionalJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    const TJSONValor *membro = AObjeto.Membro(ANome);
    // Absence is settled here first, because the strict reader raises on a missing member; a
    // present but unreadable text still raises.
    return membro && !membro->EhNulo() ? LerInstanteUtcJSON(AObjeto, ANome) : QDateTime();
}

QDate LerDataApiJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    const QString texto = LerTextoSeTipadoJSON(AObjeto, ANome);
    // The exact length keeps the fixed positions read below, up to index 9, inside the text.
    if (texto.size() != 10)
        return QDate();
    const auto numero = [&texto](int AInicio, int ATamanho) {
        int valor = 0;
        for (int i = AInicio; i < AInicio + ATamanho; ++i) {
            const QChar c = texto.at(i);
            if (c < u'0' || c > u'9')
                return -1;
            valor = valor * 10 + (c.unicode() - u'0');
        }
        return valor;
    };
    const int ano = numero(0, 4);
    const int mes = numero(5, 2);
    const int dia = numero(8, 2);
    // A non-digit arrives here as -1: the year test catches it along with year 0, and
    // QDate::isValid refuses dates such as 30 February.
    if (ano < 1 || mes < 0 || dia < 0 || !QDate::isValid(ano, mes, dia))
        return QDate();
    return QDate(ano, mes, dia);
}

QString TextoDataApi(const QDate &AData)
{
    return AData.isValid() ? AData.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

TJSONValor DataApiOuNuloJSON(const QDate &AData)
{
    return AData.isValid() ? TJSONValor::Texto(TextoDataApi(AData)) : TJSONValor::Nulo();
}

QString TextoInstanteUtc(const QDateTime &AInstante, TMilissegundosInstante AMilissegundos)
{
    if (!AInstante.isValid())
        return QString();
    // Converted first because the Z written below is a quoted literal, not something Qt derives:
    // 10:00 at -03:00 must read 13:00Z.
    const QDateTime utc = AInstante.toUTC();
    const bool comMilissegundos = AMilissegundos == TMilissegundosInstante::Sempre || utc.time().msec() != 0;
    return utc.toString(comMilissegundos ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz'Z'")
                                         : QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}

QString FormatarDataHoraLocal(const QDateTime &AInstante)
{
    return AInstante.isValid() ? HoraLocalDeInstante(AInstante).toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                               : QString();
}

QString FormatarDataDia(const QDate &AData)
{
    return AData.isValid() ? AData.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDateTime InstanteUtcDeHoraLocal(const QDate &AData, const QTime &AHora, const QTimeZone &AFuso)
{
    if (!AData.isValid() || !AHora.isValid() || !AFuso.isValid())
        return QDateTime();
    return QDateTime(AData, AHora, AFuso).toUTC();
}

QDateTime HoraLocalDeInstante(const QDateTime &AInstante, const QTimeZone &AFuso)
{
    if (!AInstante.isValid() || !AFuso.isValid())
        return QDateTime();
    return AInstante.toTimeZone(AFuso);
}
