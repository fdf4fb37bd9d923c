/*
 * Serves an order search from the remote order book. Pesquisar fetches one page, keeps it whole in
 * FEncontrados and turns the orders with balance into rows; ObterPorId answers from that kept
 * page, so it finds nothing before a search has run, and each later page replaces the earlier one.
 */
#include "sales/venda_pedido_fonte_pesquisa.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "sales/venda_pedido_acesso_remoto.h"

using namespace Qt::StringLiterals;

TItemPesquisa ItemPesquisaDoPedido(const TVendaPedidoNaCarteira &APedido)
{
    TItemPesquisa item;
    item.Id = APedido.Id;
    item.Codigo = QString::number(APedido.Numero);
    item.Descricao = APedido.NomeCliente;
    // The keys vendedor, liberado and dias are the ones the columns of
    // ConfiguracaoPesquisaPedidosAbertos name, so both places have to change together.
    item.AdicionarCampo(u"vendedor"_s, APedido.NomeVendedor);
    // The instant becomes local time before its date is taken: at UTC-3, a release at 01:00 UTC on
    // the 10th shows the 9th.
    item.AdicionarCampo(u"liberado"_s,
                        APedido.LiberadoEmUtc.isValid()
                            ? FormatarDataDia(HoraLocalDeInstante(APedido.LiberadoEmUtc).date())
                            : QString());
    item.AdicionarCampo(u"dias"_s, QString::number(APedido.DiasEmAberto));
    return item;
}

TConfiguracaoPesquisa ConfiguracaoPesquisaPedidosAbertos()
{
    return TConfiguracaoPesquisa::CriarComColunas(
        u"Pedidos abertos"_s, u"pedido"_s,
        {TColunaPesquisa::Criar(u"codigo"_s, u"Número"_s, 120),
         TColunaPesquisa::Criar(u"descricao"_s, u"Cliente"_s, 300),
         TColunaPesquisa::Criar(u"vendedor"_s, u"Vendedor"_s, 200),
         TColunaPesquisa::Criar(u"liberado"_s, u"Liberado em"_s, 140),
         TColunaPesquisa::Criar(u"dias"_s, u"Dias"_s, 90)},
        true, 50, 1000, 620);
}

TVendaPedidoFontePesquisa::TVendaPedidoFontePesquisa(TVendaPedidoAcessoRemoto *AAPI)
    : FAPI(AAPI)
{
    if (!FAPI)
        throw EArgumentNilException(u"AAPI"_s);
}

bool TVendaPedidoFontePesquisa::ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem)
{
    return ObterPorNumeroPesquisado(*this, ACodigo, AItem);
}

bool TVendaPedidoFontePesquisa::ObterPorId(qint64 AId, TItemPesquisa &AItem)
{
    // Emptied first, so a miss does not leave the caller with an earlier item.
    AItem = TItemPesquisa();
    for (const TVendaPedidoNaCarteira &pedido : std::as_const(FEncontrados))
        if (pedido.Id == AId) {
            AItem = ItemPesquisaDoPedido(pedido);
            return true;
        }
    return false;
}

TPaginaPesquisa TVendaPedidoFontePesquisa::Pesquisar(int APagina, int ATamanhoPagina,
                                                     const QString &APesquisa)
{
    TVendaPedidoFiltroCarteira filtro;
    filtro.Pesquisa = Trim(APesquisa);
    // The narrowing is done below through ItensComSaldo, after the full page has been kept for
    // ObterPorId.
    filtro.SomentePendentes = false;
    const TVendaPedidoPaginaCarteira pagina = FAPI->Carteira(filtro, APagina, ATamanhoPagina);
    FEncontrados = pagina.Pedidos;
    TPaginaPesquisa resultado;
    for (const TVendaPedidoNaCarteira &pedido : pagina.Pedidos)
        if (pedido.ItensComSaldo > 0)
            resultado.Itens.append(ItemPesquisaDoPedido(pedido));
    resultado.TemProximaPagina = pagina.TemProximaPagina;
    return resultado;
}
