#pragma once

#include "framework/ui/pesquisa_tipos.h"
#include "sales/venda_retirada_tipos.h"

class TVendaRetiradaAcessoRemoto;

// The finished sales still holding goods to deliver, for the lookup field of a pick-up. Items carry the
// sale's own 64-bit id, so the pick-up is written for the very sale picked.
class TVendaRetiradaVendaFontePesquisa final : public IFontePesquisa
{
public:
    // AAPI is the page's (not owned); null raises EArgumentNilException "AAPI".
    explicit TVendaRetiradaVendaFontePesquisa(TVendaRetiradaAcessoRemoto *AAPI);

    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override;
    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override;
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override;

    // A sale gone (404) or an id never given is not found, not an error: the field simply shows nothing.
    bool ObterVenda(qint64 AIdVenda, TVendaRetiradaVenda &AVenda);

    // Whether the company uses pick-ups at all, as the last search said, even when it found no sale.
    bool EmpresaUsaEtapa() const { return FEmpresaUsaEtapa; }

private:
    TVendaRetiradaAcessoRemoto *FAPI = nullptr;
    bool FEmpresaUsaEtapa = false;
};

TItemPesquisa ItemPesquisaDaVendaRetirada(const TVendaRetiradaVenda &AVenda);
