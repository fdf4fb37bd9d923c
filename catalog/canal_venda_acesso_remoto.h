#pragma once

#include "catalog/canal_venda_tipos.h"
#include "framework/session/acesso_remoto_cadastro.h"

// The sales channels of the session's company, listed whole; the list filter is "somente_ativos".
class TCanalVendaAcessoRemoto final : public TAcessoRemotoCadastro<TCanalVenda, TCanalVendaGravacao>
{
public:
    TCanalVendaAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};

TCanalVenda LerCanalVendaJSON(const TJSONValor &AObjeto);
TJSONValor EscreverCanalVendaJSON(const TCanalVendaGravacao &ADados);
