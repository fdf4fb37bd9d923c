#pragma once

#include "framework/json/json.h"

#include <QDateTime>
#include <QString>

// The API's instants: the members whose names end in "_em_utc", ISO 8601 text such as
// "2026-03-01T12:30:00Z". Milliseconds and an offset are accepted; a text without an offset is already UTC.

// The instant ATexto names, in UTC; an invalid QDateTime when it names none.
QDateTime LerInstanteUtc(const QString &ATexto);

// Member ANome of AObjeto: a missing member or one of another type raises the JSON reader's own error, a text
// that is no instant EJSONParseException "O membro "ANome" não contém uma data e hora válida.".
QDateTime LerInstanteUtcJSON(const TJSONValor &AObjeto, const QString &ANome);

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
