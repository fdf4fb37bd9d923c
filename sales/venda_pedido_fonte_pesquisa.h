#pragma once

#include "framework/ui/pesquisa_tipos.h"
#include "sales/venda_pedido_tipos.h"

#include <QList>

class TVendaPedidoAcessoRemoto;

// The open orders of the order book that still have something to sell, for a sale made from an order. Items
// carry the order's own 64-bit id from the row to the call that uses it.
class TVendaPedidoFontePesquisa final : public IFontePesquisa
{
public:
    // AAPI is the page's (not owned); null raises EArgumentNilException "AAPI".
    explicit TVendaPedidoFontePesquisa(TVendaPedidoAcessoRemoto *AAPI);

    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override;
    // Among every order of the last page, those without balance included; no request.
    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override;
    // Only orders with lines left to sell become rows, so a page may hold fewer rows than its size, or none,
    // while a next one exists.
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override;

private:
    TVendaPedidoAcessoRemoto *FAPI = nullptr;
    QList<TVendaPedidoNaCarteira> FEncontrados;
};

TItemPesquisa ItemPesquisaDoPedido(const TVendaPedidoNaCarteira &APedido);
TConfiguracaoPesquisa ConfiguracaoPesquisaPedidosAbertos();
