#pragma once

#include "purchasing-stock/compra_pedido_acesso_remoto.h"
#include "purchasing-stock/compra_produto_fonte_pesquisa.h"

// The products that may be bought, for the product lookup of the order's line dialog.
class TCompraPedidoProdutoFontePesquisa final
    : public TCompraProdutoFontePesquisa<TCompraPedidoAcessoRemoto, TCompraPedidoOpcaoProduto>
{
public:
    using TCompraProdutoFontePesquisa::TCompraProdutoFontePesquisa;
};
