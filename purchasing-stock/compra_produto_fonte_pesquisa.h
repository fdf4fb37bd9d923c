#pragma once

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/ui/pesquisa_tipos.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <utility>

// A product a purchasing or stock line may take as a lookup shows it: the id as its code (what a person
// types), the internal code beside the description.
template<class TProduto>
TItemPesquisa ItemPesquisaDoProduto(const TProduto &AProduto)
{
    TItemPesquisa item;
    item.Id = AProduto.Id;
    item.Codigo = QString::number(AProduto.Id);
    item.Descricao = AProduto.Descricao;
    item.Complemento = AProduto.CodigoInterno;
    return item;
}

// A product that may be bought as the search shows it: as above, with the number of presentations
// ("quantidade_apresentacoes").
template<class TProduto>
TItemPesquisa ItemPesquisaDoProdutoCompra(const TProduto &AProduto)
{
    TItemPesquisa item = ItemPesquisaDoProduto(AProduto);
    item.AdicionarCampo(QStringLiteral("quantidade_apresentacoes"),
                        QString::number(AProduto.Apresentacoes.size()), pvpPadrao);
    return item;
}

// The presentation AId of AProduto, or null when it has none such.
template<class TProduto>
const auto *ApresentacaoDoProdutoCompra(const TProduto &AProduto, qint64 AId)
{
    const auto encontrada =
        std::find_if(AProduto.Apresentacoes.cbegin(), AProduto.Apresentacoes.cend(),
                     [AId](const auto &AApresentacao) { return AApresentacao.Id == AId; });
    return encontrada != AProduto.Apresentacoes.cend() ? &*encontrada : nullptr;
}

// The product a stored line names, as its line dialog's product options hold it: the line's own product with
// the line's one presentation (none when the line names no presentation), and what the options of TProduto
// carry beyond them (stock control, traceability) as the line holds it. A dialog opens a line with it without
// asking the server, and keeps it when the server no longer offers the product.
template<class TProduto, class TLinha>
TProduto ProdutoDaLinhaCompra(const TLinha &ALinha)
{
    TProduto produto;
    produto.Id = ALinha.IdProduto;
    produto.CodigoInterno = ALinha.CodigoInterno;
    produto.Descricao = ALinha.DescricaoProduto;
    if constexpr (requires { produto.ControlaEstoque; })
        produto.ControlaEstoque = ALinha.ControlaEstoque;
    if constexpr (requires { produto.Rastreabilidade; })
        produto.Rastreabilidade = ALinha.Rastreabilidade;
    if (ALinha.IdProdutoApresentacao > 0)
        produto.Apresentacoes.append({ALinha.IdProdutoApresentacao, ALinha.DescricaoApresentacao,
                                      ALinha.SiglaUnidadeMedida, ALinha.CasasDecimaisQuantidade,
                                      ALinha.FatorConversao});
    return produto;
}

// The products that may be bought, for the product lookup of a purchasing document's line dialog, over the
// document's client (TAPI: ListarProdutosCompraveis(page, size, text) answering a page with Produtos and
// TemProximaPagina, and ObterProdutoCompravel(id, product) answering false when the server does not offer
// it). The code is the product id. The cache is what the last search brought, plus the products looked up by
// id since, so the line dialog reads the chosen product's presentations back without asking again; a failed
// call leaves it as it was.
template<class TAPI, class TProduto>
class TCompraProdutoFontePesquisa : public IFontePesquisa
{
public:
    // AAPI is not owned; a null one raises EArgumentNilException "AAPI".
    explicit TCompraProdutoFontePesquisa(const TAPI *AAPI)
        : FAPI(AAPI)
    {
        if (!FAPI)
            throw EArgumentNilException(QStringLiteral("AAPI"));
    }

    // Replaces the cached product with the same id, or appends it (a line's product no longer offered).
    void AdicionarProduto(const TProduto &AProduto)
    {
        const auto cacheado =
            std::find_if(FProdutos.begin(), FProdutos.end(),
                         [&AProduto](const TProduto &AOutro) { return AOutro.Id == AProduto.Id; });
        if (cacheado != FProdutos.end())
            *cacheado = AProduto;
        else
            FProdutos.append(AProduto);
    }

    // From the cache, else one request for that product alone, cached when found. False and an empty record
    // when the server does not offer it.
    bool ObterProduto(int AIdProduto, TProduto &AProduto)
    {
        const auto cacheado =
            std::find_if(FProdutos.cbegin(), FProdutos.cend(),
                         [AIdProduto](const TProduto &AOutro) { return AOutro.Id == AIdProduto; });
        if (cacheado != FProdutos.cend()) {
            AProduto = *cacheado;
            return true;
        }
        if (!FAPI->ObterProdutoCompravel(AIdProduto, AProduto))
            return false;
        AdicionarProduto(AProduto);
        return true;
    }

    // The product AId chosen in a line dialog that edits a stored line of AProdutoDaLinha (rebuilt from the
    // line with the line's one presentation; Id 0 for a new line): from the cache or the server, with the
    // line's presentation appended when the product is offered without it, so the line opens and saves as
    // stored instead of falling on another presentation; the line's product itself when the source no longer
    // has it (withdrawn, or a search replaced the cache). False and an empty record otherwise.
    bool ObterProdutoDaLinha(qint64 AId, const TProduto &AProdutoDaLinha, TProduto &AProduto)
    {
        AProduto = TProduto();
        if (!IdDeRegistro32(AId))
            return false;
        const bool daLinha = AProdutoDaLinha.Id == AId;
        if (ObterProduto(int(AId), AProduto)) {
            if (daLinha && !AProdutoDaLinha.Apresentacoes.isEmpty() &&
                !ApresentacaoDoProdutoCompra(AProduto, AProdutoDaLinha.Apresentacoes.first().Id))
                AProduto.Apresentacoes.append(AProdutoDaLinha.Apresentacoes.first());
            return true;
        }
        if (daLinha) {
            AProduto = AProdutoDaLinha;
            return true;
        }
        return false;
    }

    // The trimmed text must be a whole number above 0, else nothing is asked.
    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override
    {
        AItem = TItemPesquisa();
        int id = 0;
        if (!TentarLerInteiroDecimal(Trim(ACodigo), id) || id <= 0)
            return false;
        return ObterPorId(id, AItem);
    }

    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override
    {
        AItem = TItemPesquisa();
        // Product ids are 32-bit: a larger one names no product and is never narrowed into another's id.
        if (!IdDeRegistro32(AId))
            return false;
        TProduto produto;
        if (!ObterProduto(int(AId), produto))
            return false;
        AItem = ItemPesquisaDoProdutoCompra(produto);
        return true;
    }

    // One page of the server's list for the trimmed text; its products replace the whole cache.
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override
    {
        auto lida = FAPI->ListarProdutosCompraveis(APagina, ATamanhoPagina, Trim(APesquisa));
        FProdutos = std::move(lida.Produtos);
        TPaginaPesquisa pagina;
        pagina.TemProximaPagina = lida.TemProximaPagina;
        pagina.Itens.reserve(FProdutos.size());
        for (const TProduto &produto : std::as_const(FProdutos))
            pagina.Itens.append(ItemPesquisaDoProdutoCompra(produto));
        return pagina;
    }

private:
    const TAPI *FAPI = nullptr;
    QList<TProduto> FProdutos;
};
