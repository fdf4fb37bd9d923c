#pragma once

#include "catalog/instituicao_financeira_tipos.h"
#include "framework/session/acesso_remoto_paginado.h"

// The banks the session's company sees. Unlike the registers listed whole, the list is paged on the server
// and filtered by situation ("ativos", "inativos", "todos"); reading, creating, changing and deleting one are
// the registers' own calls. The page guards run after the session's and before any request.
class TInstituicaoFinanceiraAcessoRemoto final
    : public TAcessoRemotoPaginado<TInstituicaoFinanceira, TInstituicaoFinanceiraGravacao,
                                   TInstituicaoFinanceiraPagina, TInstituicaoFinanceiraFiltroSituacao>
{
public:
    TInstituicaoFinanceiraAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};

TInstituicaoFinanceira LerInstituicaoFinanceiraJSON(const TJSONValor &AObjeto);
TJSONValor EscreverInstituicaoFinanceiraJSON(const TInstituicaoFinanceiraGravacao &ADados);
