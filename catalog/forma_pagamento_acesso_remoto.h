#pragma once

#include "catalog/forma_pagamento_tipos.h"
#include "framework/session/acesso_remoto_cadastro.h"

// The payment methods of the session's company, listed whole; the list filter is "somente_ativas".
class TFormaPagamentoAcessoRemoto final
    : public TAcessoRemotoCadastro<TFormaPagamento, TFormaPagamentoGravacao>
{
public:
    TFormaPagamentoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};

TFormaPagamento LerFormaPagamentoJSON(const TJSONValor &AObjeto);
TJSONValor EscreverFormaPagamentoJSON(const TFormaPagamentoGravacao &ADados);
