#pragma once

#include "framework/ui/pesquisa_tipos.h"
#include "sales/venda_estorno_tipos.h"

#include <QList>

class TVendaEstornoAcessoRemoto;

// The sales the server offers for reversal, for the reversal's sale field. Every sale seen is kept, so the
// page reads a chosen sale's impediment without asking again; items carry the sale's own 64-bit id from the
// row to the reversal saved for it.
class TVendaEstornoVendaFontePesquisa final : public IFontePesquisa
{
public:
    // AAPI is the page's (not owned); null raises EArgumentNilException "AAPI".
    explicit TVendaEstornoVendaFontePesquisa(TVendaEstornoAcessoRemoto *AAPI);

    // Replaces the kept sale with the same id, or keeps a new one.
    void AdicionarVenda(const TVendaEstornoVenda &AVenda);
    // The kept sale, else the server's; false for an id not above 0 and for a sale the server does not offer
    // (404), any other failure raised.
    bool ObterVenda(qint64 AIdVenda, TVendaEstornoVenda &AVenda);

    // A typed number is accepted only when the search answers exactly that sale.
    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override;
    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override;
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override;

private:
    TVendaEstornoAcessoRemoto *FAPI = nullptr;
    QList<TVendaEstornoVenda> FVendas;
};

// A row: the sale's number, its client ("Consumidor não identificado" without one) and its total with
// thousands separators.
TItemPesquisa ItemPesquisaDaVendaEstorno(const TVendaEstornoVenda &AVenda);
