#pragma once

#include "framework/json/json.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The API's instants: the members whose names end in "_em_utc", ISO 8601 text such as
// "2026-03-01T12:30:00Z". Milliseconds and an offset are accepted; a text without an offset is already UTC.

// The instant ATexto names, in UTC; an invalid QDateTime when it names none.
QDateTime LerInstanteUtc(const QString &ATexto);

// Member ANome of AObjeto: a missing member or one of another type raises the JSON reader's own error, a text
// that is no instant EJSONParseException "O membro "ANome" não contém uma data e hora válida.".
QDateTime LerInstanteUtcJSON(const TJSONValor &AObjeto, const QString &ANome);

// The same for a member that may be missing or null (an instant not reached yet): that gives an invalid
// QDateTime; any other value is read as above.
QDateTime LerInstanteUtcOpcionalJSON(const TJSONValor &AObjeto, const QString &ANome);

// The API's calendar dates ("data_validade", "data_entrega"): "yyyy-mm-dd". Read leniently, as the documents'
// readers read every optional member: only a text of exactly 10 characters whose characters 1-4, 6-7 and 9-10
// are a year, month and day of a real date gives that date (the characters between are not looked at);
// anything else, a missing member or null included, gives an invalid QDate.
QDate LerDataApiJSON(const TJSONValor &AObjeto, const QString &ANome);
// "yyyy-MM-dd"; empty for an invalid date.
QString TextoDataApi(const QDate &AData);
// A date a body may leave open: "yyyy-MM-dd", or JSON null when there is none.
TJSONValor DataApiOuNuloJSON(const QDate &AData);

// Whether an instant's text carries its milliseconds only when there are some, or always (routes whose
// server reads a fixed form, such as "2026-12-10T11:30:00.000Z").
enum class TMilissegundosInstante
{
    SeHouver,
    Sempre
};

// How the API writes one: "yyyy-MM-ddTHH:mm:ssZ", with ".zzz" as AMilissegundos says; empty when AInstante is
// invalid.
QString TextoInstanteUtc(const QDateTime &AInstante,
                         TMilissegundosInstante AMilissegundos = TMilissegundosInstante::SeHouver);

// An instant as the operator reads it: "dd/MM/yyyy HH:mm" in the machine's time zone; empty when invalid.
QString FormatarDataHoraLocal(const QDateTime &AInstante);
// A day as the pages and pickers show it, "dd/MM/yyyy" whatever the regional format; empty when invalid.
QString FormatarDataDia(const QDate &AData);

// A date and a time of day as the operator enters them in AFuso, as an instant in UTC. The time is taken at
// the UTC offset AFuso keeps at that very moment, not at today's: a time in summer time and one outside it
// each move by their own offset. A time the clocks skip when summer time starts moves forward by the jump;
// a time they repeat when it ends is taken in standard time, the later of the two. Invalid when the date or
// the time is.
QDateTime InstanteUtcDeHoraLocal(const QDate &AData, const QTime &AHora,
                                 const QTimeZone &AFuso = QTimeZone::systemTimeZone());

// AInstante as a date and a time of day in AFuso, at the offset in force at that instant; invalid when
// AInstante is.
QDateTime HoraLocalDeInstante(const QDateTime &AInstante,
                              const QTimeZone &AFuso = QTimeZone::systemTimeZone());
