#include "purchasing-stock/documento_estoque_produto_fonte_pesquisa.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"

#include <algorithm>

namespace {

// The code a user types is the product id; the internal code goes beside the description.
TItemPesquisa ItemDoProduto(const TDocumentoEstoqueOpcaoProduto &AProduto)
{
    TItemPesquisa item;
    item.Id = AProduto.Id;
    item.Codigo = QString::number(AProduto.Id);
    item.Descricao = AProduto.Descricao;
    item.Complemento = AProduto.CodigoInterno;
    return item;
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
    const auto cacheado =
        std::find_if(FProdutos.begin(), FProdutos.end(),
                     [&](const TDocumentoEstoqueOpcaoProduto &p) { return p.Id == AProduto.Id; });
    if (cacheado != FProdutos.end())
        *cacheado = AProduto;
    else
        FProdutos.append(AProduto);
}

bool TDocumentoEstoqueProdutoFontePesquisa::ObterProduto(int AIdProduto,
                                                         TDocumentoEstoqueOpcaoProduto &AProduto) const
{
    AProduto = TDocumentoEstoqueOpcaoProduto();
    for (const TDocumentoEstoqueOpcaoProduto &produto : FProdutos) {
        if (produto.Id == AIdProduto) {
            AProduto = produto;
            return true;
        }
    }
    return false;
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
        ConsultarProdutos(codigo);
        if (!ObterProduto(id, produto))
            return false;
    }
    AItem = ItemDoProduto(produto);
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
        pagina.Itens.append(ItemDoProduto(produto));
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
