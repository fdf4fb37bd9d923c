#pragma once

#include "sales/venda_estorno_tipos.h"
#include "sales/venda_finalizada_fonte_pesquisa.h"

class TVendaEstornoAcessoRemoto;

// The sales the server offers for reversal, for the reversal's sale field. Every sale seen is kept, so the
// page reads a chosen sale's impediment without asking again.
class TVendaEstornoVendaFontePesquisa final
    : public TVendaFinalizadaFontePesquisa<TVendaEstornoAcessoRemoto, TVendaEstornoVenda,
                                           TVendaEstornoPaginaVendas>
{
public:
    // AAPI is the page's (not owned); null raises EArgumentNilException "AAPI".
    explicit TVendaEstornoVendaFontePesquisa(TVendaEstornoAcessoRemoto *AAPI);

    using TVendaFinalizadaFontePesquisa::AdicionarVenda;
};

// A row: the sale's number, its client ("Consumidor não identificado" without one) and its total with
// thousands separators.
TItemPesquisa ItemPesquisaDaVendaEstorno(const TVendaEstornoVenda &AVenda);
