#pragma once

#include "catalog/condicao_pagamento_tipos.h"
#include "framework/session/acesso_remoto_cadastro.h"

// The payment terms of the session's company, listed whole with their ranges, instalments, discounts and
// accepted payment methods; the list filter is "somente_ativas".
class TCondicaoPagamentoAcessoRemoto final
    : public TAcessoRemotoCadastro<TCondicaoPagamento, TCondicaoPagamentoGravacao>
{
public:
    TCondicaoPagamentoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};

// Scalars required; the three lists optional (absent, null or not a list: empty), each element of the
// expected type or the JSON reader's own error; a fixed day that is absent, null or not a number reads 0.
TCondicaoPagamento LerCondicaoPagamentoJSON(const TJSONValor &AObjeto);
// Every member always, the three lists too; percentages with 4 places, the minimum value with 2, a fixed
// day of 0 or less as null.
TJSONValor EscreverCondicaoPagamentoJSON(const TCondicaoPagamentoGravacao &ADados);
