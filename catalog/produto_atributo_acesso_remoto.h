#pragma once

#include "catalog/produto_atributo_tipos.h"
#include "framework/session/acesso_remoto_cadastro.h"

// The product attributes of the session's company; each call carries or answers the whole option list.
class TProdutoAtributoAcessoRemoto final
    : public TAcessoRemotoCadastro<TProdutoAtributo, TProdutoAtributoGravacao>
{
public:
    TProdutoAtributoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};

// An attribute without its option list (or with an element that is no object) raises EInvalidOpException.
TProdutoAtributo LerProdutoAtributoJSON(const TJSONValor &AObjeto);
TJSONValor EscreverProdutoAtributoJSON(const TProdutoAtributoGravacao &ADados);
