#pragma once

#include "catalog/tabela_preco_tipos.h"
#include "framework/session/acesso_remoto_cadastro.h"

// The price tables of the session's company. Other screens create their own to list the active tables
// (Listar(QString(), true)); the list filter is "somente_ativas".
class TTabelaPrecoAcessoRemoto final : public TAcessoRemotoCadastro<TTabelaPreco, TTabelaPrecoGravacao>
{
public:
    TTabelaPrecoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};

TTabelaPreco LerTabelaPrecoJSON(const TJSONValor &AObjeto);
TJSONValor EscreverTabelaPrecoJSON(const TTabelaPrecoGravacao &ADados);
