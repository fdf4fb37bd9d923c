#pragma once

#include "framework/base/excecoes.h"

#include <QString>

QUELVORA_DECLARAR_EXCECAO(ECentral, Exception);

// The origin of the central platform service, or empty when none is configured: "plataforma.json" in the
// connections folder when it exists (it alone decides), else the variable "QUELVORA_CADASTRO_URL_CENTRAL".
QString ObterURLCentral(const QString &ADiretorio);
