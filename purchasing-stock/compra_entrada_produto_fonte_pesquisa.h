#pragma once

#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "purchasing-stock/compra_produto_fonte_pesquisa.h"

// The products that may be bought, for the product lookup of the goods receipt's line dialog.
class TCompraEntradaProdutoFontePesquisa final
    : public TCompraProdutoFontePesquisa<TCompraEntradaAcessoRemoto, TCompraEntradaOpcaoProduto>
{
public:
    using TCompraProdutoFontePesquisa::TCompraProdutoFontePesquisa;
};
