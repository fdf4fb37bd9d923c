#pragma once

#include "sales/venda_finalizada_fonte_pesquisa.h"
#include "sales/venda_retirada_tipos.h"

class TVendaRetiradaAcessoRemoto;

// The finished sales still holding goods to deliver, for the lookup field of a pick-up. Nothing is kept: a
// sale gone (404) or an id never given is not found, not an error, and the field simply shows nothing.
class TVendaRetiradaVendaFontePesquisa final
    : public TVendaFinalizadaFontePesquisa<TVendaRetiradaAcessoRemoto, TVendaRetiradaVenda,
                                           TVendaRetiradaPaginaVendas>
{
public:
    // AAPI is the page's (not owned); null raises EArgumentNilException "AAPI".
    explicit TVendaRetiradaVendaFontePesquisa(TVendaRetiradaAcessoRemoto *AAPI);

    // Whether the company uses pick-ups at all, as the last search said, even when it found no sale.
    bool EmpresaUsaEtapa() const { return FEmpresaUsaEtapa; }

protected:
    void PaginaLida(const TVendaRetiradaPaginaVendas &APagina) override;

private:
    bool FEmpresaUsaEtapa = false;
};

TItemPesquisa ItemPesquisaDaVendaRetirada(const TVendaRetiradaVenda &AVenda);
