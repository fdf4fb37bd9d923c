#pragma once

#include <QString>

// A destination (environment) that a user may log in to.
struct TPlataformaVinculoDescobertaDestino
{
    QString UUIDAmbiente; // the environment's UUID text
    QString URLLogin;     // the environment's API base address
    QString NomeCliente;  // the client company's display name
};
