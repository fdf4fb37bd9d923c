#pragma once

#include "catalog/produto_tipos.h"
#include "framework/session/acesso_remoto_cadastro.h"

// The products of the session's company. A product is read and written whole (presentations, codes,
// prices, company settings, cost and, when asked, the variation model); its search is paged.
class TProdutoAcessoRemoto final : public TAcessoRemotoCadastro<TProduto, TProdutoGravacao>
{
public:
    TProdutoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // One page of the search. Nothing is checked here: the page sends pages from 1, its page size, 0 for
    // "any brand" or "any category" and its situation code.
    TProdutoPagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa, int AIdMarca,
                          int AIdCategoria, int ASituacao) const;
};

// A presentation, code or price element that is not an object raises EInvalidOpException; a decimal with
// more decimals than its scale raises EJSONParseException "Campo inválido: %s.".
TProduto LerProdutoJSON(const TJSONValor &AObjeto);
TProdutoApresentacao LerProdutoApresentacaoJSON(const TJSONValor &AObjeto);
TProdutoItemListagem LerProdutoItemListagemJSON(const TJSONValor &AObjeto);
// Decimals padded to their scales, never rounded: a value with more decimals raises and nothing is sent.
TJSONValor EscreverProdutoJSON(const TProdutoGravacao &ADados);
