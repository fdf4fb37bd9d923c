/*
 * Answers the product lookups of a stock document from a cache kept in front of the remote product
 * list. ObterPorId turns into ObterPorCodigo, which reads the cache and, on a miss, runs
 * ConsultarProdutos and reads the cache again. ConsultarProdutos makes the API call and stores
 * each product received before it returns the list, so a search in the dialog also fills the cache
 * for later lookups.
 */
#include "purchasing-stock/documento_estoque_produto_fonte_pesquisa.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "purchasing-stock/compra_produto_fonte_pesquisa.h"

#include <algorithm>

namespace {

// The one lookup of the cache, for reading it and for replacing a record; null when the id is not cached.
template<class TLista>
auto *ProdutoEmCache(TLista &AProdutos, int AIdProduto)
{
    // A const list gives a pointer to const, a mutable one a pointer that can be written through.
    // It points into the list's own storage, so it must not be kept across an append, which may
    // move the records.
    const auto cacheado =
        std::find_if(AProdutos.begin(), AProdutos.end(),
                     [AIdProduto](const auto &AProduto) { return AProduto.Id == AIdProduto; });
    return cacheado != AProdutos.end() ? &*cacheado : nullptr;
}

} // namespace

TDocumentoEstoqueProdutoFontePesquisa::TDocumentoEstoqueProdutoFontePesquisa(
    const TDocumentoEstoqueAcessoRemoto *AAPI)
    : FAPI(AAPI)
{
    if (!FAPI)
        throw EArgumentNilException(QStringLiteral("AAPI"));
}

void TDocumentoEstoqueProdutoFontePesquisa::AdicionarProduto(const TDocumentoEstoqueOpcaoProduto &AProduto)
{
    if (TDocumentoEstoqueOpcaoProduto *cacheado = ProdutoEmCache(FProdutos, AProduto.Id))
        *cacheado = AProduto;
    else
        FProdutos.append(AProduto);
}

bool TDocumentoEstoqueProdutoFontePesquisa::ObterProduto(int AIdProduto,
                                                         TDocumentoEstoqueOpcaoProduto &AProduto) const
{
    const TDocumentoEstoqueOpcaoProduto *cacheado = ProdutoEmCache(FProdutos, AIdProduto);
    // Written on both paths, so a caller that reuses its record never keeps the previous product
    // after a miss.
    AProduto = cacheado ? *cacheado : TDocumentoEstoqueOpcaoProduto();
    return cacheado != nullptr;
}

bool TDocumentoEstoqueProdutoFontePesquisa::ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    const QString codigo = Trim(ACodigo);
    int id = 0;
    if (!TentarLerInteiroDecimal(codigo, id) || id <= 0)
        return false;
    TDocumentoEstoqueOpcaoProduto produto;
    if (!ObterProduto(id, produto)) {
        // The query is a text search and may bring other products or none, so its answer is not
        // taken as the match: for code "12" only a record whose Id is 12 counts.
        ConsultarProdutos(codigo);
        if (!ObterProduto(id, produto))
            return false;
    }
    AItem = ItemPesquisaDoProduto(produto);
    return true;
}

bool TDocumentoEstoqueProdutoFontePesquisa::ObterPorId(qint64 AId, TItemPesquisa &AItem)
{
    return ObterPorCodigo(QString::number(AId), AItem);
}

TPaginaPesquisa TDocumentoEstoqueProdutoFontePesquisa::Pesquisar(int APagina, int /*ATamanhoPagina*/,
                                                                 const QString &APesquisa)
{
    TPaginaPesquisa pagina;
    if (APagina != 1)
        return pagina;
    const QList<TDocumentoEstoqueOpcaoProduto> produtos = ConsultarProdutos(Trim(APesquisa));
    pagina.Itens.reserve(produtos.size());
    for (const TDocumentoEstoqueOpcaoProduto &produto : produtos)
        pagina.Itens.append(ItemPesquisaDoProduto(produto));
    return pagina;
}

QList<TDocumentoEstoqueOpcaoProduto>
TDocumentoEstoqueProdutoFontePesquisa::ConsultarProdutos(const QString &APesquisa)
{
    const QList<TDocumentoEstoqueOpcaoProduto> produtos = FAPI->ListarProdutosAtivos(APesquisa);
    for (const TDocumentoEstoqueOpcaoProduto &produto : produtos)
        AdicionarProduto(produto);
    return produtos;
}
