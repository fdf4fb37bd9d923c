/*
 * Supplies the product lookup with purchasable products from the server and keeps the full
 * products behind the results in FProdutos. The cache is needed because a search result carries a
 * count of presentations, whereas the line dialog needs the presentations themselves. Pesquisar
 * replaces the cache with the page just read, and ObterProduto consults it before asking the
 * server.
 */
#include "purchasing-stock/compra_pedido_produto_fonte_pesquisa.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

TItemPesquisa ItemPesquisaDoProdutoCompra(const TCompraPedidoOpcaoProduto &AProduto)
{
    TItemPesquisa item;
    item.Id = AProduto.Id;
    // The code shown is the product id itself, which is why ObterPorCodigo can parse a typed code
    // as an id. The internal code is display text here.
    item.Codigo = QString::number(AProduto.Id);
    item.Descricao = AProduto.Descricao;
    item.Complemento = AProduto.CodigoInterno;
    item.AdicionarCampo(u"quantidade_apresentacoes"_s, QString::number(AProduto.Apresentacoes.size()),
                        pvpPadrao);
    return item;
}

TCompraPedidoProdutoFontePesquisa::TCompraPedidoProdutoFontePesquisa(const TCompraPedidoAcessoRemoto *AAPI)
    : FAPI(AAPI)
{
    if (!FAPI)
        throw EArgumentNilException(u"AAPI"_s);
}

void TCompraPedidoProdutoFontePesquisa::AdicionarProduto(const TCompraPedidoOpcaoProduto &AProduto)
{
    // Replaces a product already cached under the same id, so the list holds one entry per id and
    // a lookup cannot meet an outdated copy first.
    const auto cacheado = std::find_if(FProdutos.begin(), FProdutos.end(),
                                       [&AProduto](const auto &AOutro) { return AOutro.Id == AProduto.Id; });
    if (cacheado != FProdutos.end())
        *cacheado = AProduto;
    else
        FProdutos.append(AProduto);
}

// A cached product is answered without a request, and one fetched from the server is cached for
// next time. A product the server does not offer is not remembered, so asking again makes another
// request.
bool TCompraPedidoProdutoFontePesquisa::ObterProduto(int AIdProduto, TCompraPedidoOpcaoProduto &AProduto)
{
    const auto cacheado = std::find_if(FProdutos.cbegin(), FProdutos.cend(),
                                       [AIdProduto](const auto &AOutro) { return AOutro.Id == AIdProduto; });
    if (cacheado != FProdutos.cend()) {
        AProduto = *cacheado;
        return true;
    }
    if (!FAPI->ObterProdutoCompravel(AIdProduto, AProduto))
        return false;
    AdicionarProduto(AProduto);
    return true;
}

bool TCompraPedidoProdutoFontePesquisa::ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    int id = 0;
    // Text that is not an integer, zero and negative numbers are refused without a request. A
    // typed " 42 " is trimmed and looks up product 42.
    if (!TentarLerInteiroDecimal(Trim(ACodigo), id) || id <= 0)
        return false;
    return ObterPorId(id, AItem);
}

bool TCompraPedidoProdutoFontePesquisa::ObterPorId(qint64 AId, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    // Product ids are 32-bit: a larger one names no product and is never narrowed into another's id.
    if (!IdDeRegistro32(AId))
        return false;
    TCompraPedidoOpcaoProduto produto;
    if (!ObterProduto(int(AId), produto))
        return false;
    AItem = ItemPesquisaDoProdutoCompra(produto);
    return true;
}

TPaginaPesquisa TCompraPedidoProdutoFontePesquisa::Pesquisar(int APagina, int ATamanhoPagina,
                                                             const QString &APesquisa)
{
    const TCompraPedidoPaginaProdutos lida =
        FAPI->ListarProdutosCompraveis(APagina, ATamanhoPagina, Trim(APesquisa));
    // The page replaces the cache instead of extending it, so products from earlier pages or from
    // AdicionarProduto drop out. It is assigned after the request has returned, so a request that
    // raises leaves the previous cache in place.
    FProdutos = lida.Produtos;
    TPaginaPesquisa pagina;
    pagina.TemProximaPagina = lida.TemProximaPagina;
    pagina.Itens.reserve(FProdutos.size());
    for (const TCompraPedidoOpcaoProduto &produto : std::as_const(FProdutos))
        pagina.Itens.append(ItemPesquisaDoProdutoCompra(produto));
    return pagina;
}
