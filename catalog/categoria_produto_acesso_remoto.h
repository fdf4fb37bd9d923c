/*
 * Declares the remote access to product categories, a generic base plus a constructor, and the two
 * JSON converters which that constructor hands to the base.
 */
#pragma once

#include "catalog/categoria_produto_tipos.h"
#include "framework/session/acesso_remoto_cadastro.h"

// The product categories of the session's company.
class TCategoriaProdutoAcessoRemoto final
    : public TAcessoRemotoCadastro<TCategoriaProduto, TCategoriaProdutoGravacao>
{
public:
    TCategoriaProdutoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};

TCategoriaProduto LerCategoriaProdutoJSON(const TJSONValor &AObjeto);
TJSONValor EscreverCategoriaProdutoJSON(const TCategoriaProdutoGravacao &ADados);
