#pragma once

#include "framework/ui/pesquisa_tipos.h"
#include "purchasing-stock/compra_pedido_acesso_remoto.h"

#include <QList>
#include <QString>

// The products that may be bought, for the product lookup of the order's line dialog. The code is the
// product id. The cache is what the last search brought, plus the products looked up by id since, so the line
// dialog reads the chosen product's presentations back without asking again; a failed call leaves it as it
// was.
class TCompraPedidoProdutoFontePesquisa final : public IFontePesquisa
{
public:
    // AAPI is not owned; a null one raises EArgumentNilException "AAPI".
    explicit TCompraPedidoProdutoFontePesquisa(const TCompraPedidoAcessoRemoto *AAPI);

    // Replaces the cached product with the same id, or appends it (a line's product no longer offered).
    void AdicionarProduto(const TCompraPedidoOpcaoProduto &AProduto);
    // From the cache, else one request for that product alone, cached when found. False and an empty record
    // when the server does not offer exactly that one product.
    bool ObterProduto(int AIdProduto, TCompraPedidoOpcaoProduto &AProduto);

    // The trimmed text must be a whole number above 0, else nothing is asked.
    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override;
    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override;
    // One page of the server's list for the trimmed text; its products replace the whole cache.
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override;

private:
    const TCompraPedidoAcessoRemoto *FAPI = nullptr;
    QList<TCompraPedidoOpcaoProduto> FProdutos;
};

// A product as the search shows it: the id as its code, the internal code beside the description and the
// number of presentations ("quantidade_apresentacoes").
TItemPesquisa ItemPesquisaDoProdutoCompra(const TCompraPedidoOpcaoProduto &AProduto);
