/*
 * Declares the client for units of measure, typed with one struct for reading and another for
 * writing, and the JSON converters its constructor gives the base.
 */
#pragma once

#include "catalog/unidade_medida_tipos.h"
#include "framework/session/acesso_remoto_cadastro.h"

// The units of measure of the session's company.
class TUnidadeMedidaAcessoRemoto final : public TAcessoRemotoCadastro<TUnidadeMedida, TUnidadeMedidaGravacao>
{
public:
    TUnidadeMedidaAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};

TUnidadeMedida LerUnidadeMedidaJSON(const TJSONValor &AObjeto);
TJSONValor EscreverUnidadeMedidaJSON(const TUnidadeMedidaGravacao &ADados);
