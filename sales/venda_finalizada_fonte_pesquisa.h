#pragma once

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/http/resposta_api.h"
#include "framework/ui/pesquisa_tipos.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <utility>

// The finished sales a document made over one (a pick-up, a reversal) may name, for its sale field: one page
// of the client's ListarVendas (its answer has Vendas and TemProximaPagina) at a time, a sale by id through
// its ObterVenda. Items carry the sale's own 64-bit id, so the document is written for the very sale picked
// (a 32-bit cut would name another sale above 2^31). With AGuardarVendas every sale seen is kept, one per id,
// and a kept sale is answered without asking again; otherwise every lookup asks. A page whose answer says
// more than its sales hands it to PaginaLida.
template<class TAPI, class TVenda, class TPagina>
class TVendaFinalizadaFontePesquisa : public IFontePesquisa
{
public:
    using FItemPesquisa = TItemPesquisa (*)(const TVenda &);

    // ObterPorCodigo: a typed number is accepted only when the search answers exactly that sale.
    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override
    {
        return ObterPorNumeroPesquisado(*this, ACodigo, AItem);
    }

    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override
    {
        AItem = TItemPesquisa();
        TVenda venda;
        if (!ObterVenda(AId, venda))
            return false;
        AItem = FItem(venda);
        return true;
    }

    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override
    {
        const TPagina pagina = FAPI->ListarVendas(Trim(APesquisa), APagina, ATamanhoPagina);
        PaginaLida(pagina);
        TPaginaPesquisa resultado;
        for (const TVenda &venda : pagina.Vendas) {
            if (FGuardarVendas)
                AdicionarVenda(venda);
            resultado.Itens.append(FItem(venda));
        }
        resultado.TemProximaPagina = pagina.TemProximaPagina;
        return resultado;
    }

    // The kept sale, else the server's; false for an id not above 0 (no request) and for a sale the server
    // does not offer (404), any other failure raised.
    bool ObterVenda(qint64 AIdVenda, TVenda &AVenda)
    {
        AVenda = TVenda();
        if (AIdVenda <= 0)
            return false;
        for (const TVenda &venda : std::as_const(FVendas))
            if (venda.IdVenda == AIdVenda) {
                AVenda = venda;
                return true;
            }
        TVenda lida;
        if (!LerSeEncontrado([this, AIdVenda, &lida] { lida = FAPI->ObterVenda(AIdVenda); }))
            return false;
        if (FGuardarVendas)
            AdicionarVenda(lida);
        AVenda = lida;
        return true;
    }

protected:
    // AAPI is the page's (not owned); null raises EArgumentNilException "AAPI". AItem makes a sale's row.
    TVendaFinalizadaFontePesquisa(TAPI *AAPI, FItemPesquisa AItem, bool AGuardarVendas)
        : FAPI(AAPI)
        , FItem(AItem)
        , FGuardarVendas(AGuardarVendas)
    {
        if (!FAPI)
            throw EArgumentNilException(QStringLiteral("AAPI"));
    }

    // Replaces the kept sale with the same id, or keeps a new one.
    void AdicionarVenda(const TVenda &AVenda)
    {
        const auto mesma = std::find_if(FVendas.begin(), FVendas.end(),
                                        [&AVenda](const TVenda &A) { return A.IdVenda == AVenda.IdVenda; });
        if (mesma != FVendas.end())
            *mesma = AVenda;
        else
            FVendas.append(AVenda);
    }

    virtual void PaginaLida(const TPagina &) {}

private:
    TAPI *FAPI = nullptr;
    FItemPesquisa FItem = nullptr;
    bool FGuardarVendas = false;
    QList<TVenda> FVendas;
};
