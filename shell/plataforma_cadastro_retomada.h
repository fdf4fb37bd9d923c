#pragma once

#include "framework/session/conexoes_tipos.h"

#include <QList>
#include <QString>

// The stored registrations of a central origin whose environment is ready, as saved-connection records, in
// the store's order. A request whose query fails with EHTTPErro is skipped; any other failure stops the
// listing. Runs on its caller's thread, one call after the other. ADiretorio empty: the default store.
QList<TConexaoLocal> ListarConexoesConcluidas(const QString &AURLCentral, const QString &ADiretorio = {});
