#pragma once

#include "framework/domain/plataforma_vinculo_tipos.h"

#include <QString>

// A connection saved in this installation, as the login dialog lists it.
struct TConexaoLocal
{
    QString NomeCliente; // the connection's display name
    QString URLCentral;  // normalised central origin
    // Only UUIDAmbiente and URLLogin are kept; the display name lives in NomeCliente.
    TPlataformaVinculoDescobertaDestino Destino;
};
