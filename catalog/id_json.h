#pragma once

#include "framework/json/json.h"

// A reference a record may lack: the API takes null for "none", never 0.
inline TJSONValor IdOuNulo(int AId)
{
    return AId > 0 ? TJSONValor::Inteiro(AId) : TJSONValor::Nulo();
}
