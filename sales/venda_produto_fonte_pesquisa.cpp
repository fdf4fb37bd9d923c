/*
 * Feeds the product lookup with search pages and single products, all asked under one channel,
 * client and price table. Each product that arrives goes through AdicionarProduto into FProdutos,
 * so a later ObterProduto for the same id needs no request. DefinirContexto has to run before a
 * search for its ids to count, and it drops what was cached. Lookups by code go through Pesquisar,
 * lookups by id through ObterProduto, and both turn the product into a TItemPesquisa with
 * ItemPesquisaDoProdutoVenda.
 */
#include "sales/venda_produto_fonte_pesquisa.h"

#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A quantity written with at least ACasas decimals, and more when the value has them: never rounded and
// never refused, so a stock the server keeps finer than the unit still shows whole.
TVendaOpcaoProduto *ProdutoEmCache(QList<TVendaOpcaoProduto> &AProdutos, int AIdProduto)
{
    // The pointer answered points into AProdutos, so use it at once: an append or a clear of the
    // list can leave it dangling.
    const auto cacheado =
        std::find_if(AProdutos.begin(), AProdutos.end(), [AIdProduto](const TVendaOpcaoProduto &AProduto) {
            return AProduto.IdProduto == AIdProduto;
        });
    return cacheado != AProdutos.end() ? &*cacheado : nullptr;
}

} // namespace

TItemPesquisa ItemPesquisaDoProdutoVenda(const TVendaOpcaoProduto &AProduto)
{
    TItemPesquisa item;
    item.Id = AProduto.IdProduto;
    item.Codigo = AProduto.CodigoInterno;
    item.Descricao = AProduto.DescricaoProduto;
    item.Complemento = AProduto.CodigoInterno;
    item.AdicionarCampo(u"apresentacoes"_s, QString::number(AProduto.Apresentacoes.size()));
    // Without stock control the quantity has no meaning, so the item leaves here with a neutral
    // text and no number.
    if (!AProduto.ControlaEstoque) {
        item.AdicionarCampo(u"disponivel"_s, u"Sem controle"_s, pvpSecundario);
        return item;
    }
    // Without a base presentation the quantity is asked for with 0 decimals and shown without a
    // unit: 12 reads "12" instead of "12 UN". Zero or a negative quantity gets the attention
    // colour.
    const TVendaOpcaoApresentacao *base = ApresentacaoBaseDoProduto(AProduto);
    const QString quantidade = TextoExibicao(AProduto.QuantidadeDisponivelBase,
                                             base ? base->CasasDecimaisQuantidade : 0, FormatSettings());
    item.AdicionarCampo(u"disponivel"_s, base ? quantidade + u' ' + base->SiglaUnidadeMedida : quantidade,
                        AProduto.QuantidadeDisponivelBase > TNumeroDecimal::Zero() ? pvpPositivo
                                                                                   : pvpAtencao);
    return item;
}

const TVendaOpcaoApresentacao *ApresentacaoBaseDoProduto(const TVendaOpcaoProduto &AProduto)
{
    // The first presentation flagged as base wins. The pointer belongs to AProduto's list and is
    // valid just as long as that list is unchanged.
    const auto base = std::find_if(AProduto.Apresentacoes.cbegin(), AProduto.Apresentacoes.cend(),
                                   [](const TVendaOpcaoApresentacao &A) { return A.ApresentacaoBase; });
    return base != AProduto.Apresentacoes.cend() ? &*base : nullptr;
}

TVendaProdutoFontePesquisa::TVendaProdutoFontePesquisa(const TVendaDadosAuxiliaresAcessoRemoto *AAPI)
    : FAPI(AAPI)
{
    if (!FAPI)
        throw EArgumentNilException(u"AAPI"_s);
}

void TVendaProdutoFontePesquisa::DefinirContexto(int AIdCanalVenda, int AIdPessoa, int AIdTabelaPreco)
{
    // The cache is emptied even when the three ids are the same as before, so calling this again
    // forces fresh reads.
    FIdCanalVenda = AIdCanalVenda;
    FIdPessoa = AIdPessoa;
    FIdTabelaPreco = AIdTabelaPreco;
    // Prices, limits and what is offered belong to the context they were read under.
    FProdutos.clear();
}

void TVendaProdutoFontePesquisa::AdicionarProduto(const TVendaOpcaoProduto &AProduto)
{
    if (TVendaOpcaoProduto *cacheado = ProdutoEmCache(FProdutos, AProduto.IdProduto))
        *cacheado = AProduto;
    else
        FProdutos.append(AProduto);
}

bool TVendaProdutoFontePesquisa::ObterProduto(int AIdProduto, TVendaOpcaoProduto &AProduto)
{
    // Cleared first, so each path that answers false leaves an empty record instead of the
    // caller's old one.
    AProduto = TVendaOpcaoProduto();
    if (AIdProduto <= 0)
        return false;
    if (const TVendaOpcaoProduto *cacheado = ProdutoEmCache(FProdutos, AIdProduto)) {
        AProduto = *cacheado;
        return true;
    }
    // The empty search text and the page of one row leave AIdProduto as the sole criterion besides
    // the context.
    const TVendaPaginaProdutos pagina =
        FAPI->ListarProdutos(QString(), FIdCanalVenda, FIdPessoa, FIdTabelaPreco, 1, 1, AIdProduto);
    if (pagina.Produtos.isEmpty())
        return false;
    AProduto = pagina.Produtos.first();
    AdicionarProduto(AProduto);
    return true;
}

bool TVendaProdutoFontePesquisa::ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    const QString codigo = Trim(ACodigo);
    if (codigo.isEmpty())
        return false;
    // Two rows are two candidates: the user picks from the dialog instead.
    const TPaginaPesquisa pagina = Pesquisar(1, 2, codigo);
    if (pagina.Itens.size() != 1)
        return false;
    AItem = pagina.Itens.first();
    return true;
}

bool TVendaProdutoFontePesquisa::ObterPorId(qint64 AId, TItemPesquisa &AItem)
{
    AItem = TItemPesquisa();
    TVendaOpcaoProduto produto;
    // The range check must come before the cast: narrowed to 32 bits, 4294967297 would become 1
    // and find another product.
    if (!IdDeRegistro32(AId) || !ObterProduto(static_cast<int>(AId), produto))
        return false;
    AItem = ItemPesquisaDoProdutoVenda(produto);
    return true;
}

TPaginaPesquisa TVendaProdutoFontePesquisa::Pesquisar(int APagina, int ATamanhoPagina,
                                                      const QString &APesquisa)
{
    // The final 0 means no particular product, unlike the request in ObterProduto.
    const TVendaPaginaProdutos produtos = FAPI->ListarProdutos(Trim(APesquisa), FIdCanalVenda, FIdPessoa,
                                                               FIdTabelaPreco, APagina, ATamanhoPagina, 0);
    TPaginaPesquisa pagina;
    pagina.Itens.reserve(produtos.Produtos.size());
    for (const TVendaOpcaoProduto &produto : produtos.Produtos) {
        // A product picked from the dialog is then found again without a request.
        AdicionarProduto(produto);
        pagina.Itens.append(ItemPesquisaDoProdutoVenda(produto));
    }
    pagina.TemProximaPagina = produtos.TemProximaPagina;
    return pagina;
}
