#pragma once

#include "framework/ui/pesquisa_tipos.h"
#include "sales/venda_documento_tipos.h"
#include "sales/venda_orcamento_tipos.h"

#include <QList>

class TVendaAcessoRemoto;

// The quotes a sale may be made from, or may bring in: one page of the sale client's list at a time, for the
// client chosen (-1: any). Items carry the quote's own 64-bit id from the row to the call that uses it.
class TVendaOrcamentoFontePesquisa final : public IFontePesquisa
{
public:
    // AAPI is the page's (not owned); null raises EArgumentNilException "AAPI".
    explicit TVendaOrcamentoFontePesquisa(TVendaAcessoRemoto *AAPI);

    // Forgets the rows found: they belonged to the other client.
    void DefinirCliente(int AIdPessoa);
    int IdPessoa() const { return FIdPessoa; }
    // The row of the last page with that id, no request.
    bool Obter(qint64 AId, TVendaOrcamentoItemListagem &AOrcamento) const;

    // A typed number is accepted only when the search answers exactly that quote.
    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override;
    // Among the rows of the last page, no request.
    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override;
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override;

private:
    TVendaAcessoRemoto *FAPI = nullptr;
    QList<TVendaOrcamentoItemListagem> FEncontrados;
    int FIdPessoa = -1;
};

// The quotes already brought into the sale, searched locally by number.
class TVendaOrigemFontePesquisa final : public IFontePesquisa
{
public:
    void Definir(const QList<TVendaOrigemOrcamento> &AOrigens);

    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override;
    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override;
    // Every origin whose number contains the text (all when blank), in order; one page.
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override;

private:
    QList<TVendaOrigemOrcamento> FOrigens;
};

// A row of the open quotes: number, client ("Consumidor não identificado" without one), "validade"
// (dd/mm/yyyy, " (vencido)" once AHoje is past it; empty without a date) and "total".
TItemPesquisa ItemPesquisaDoOrcamento(const TVendaOrcamentoItemListagem &AOrcamento, const QDate &AHoje);
TItemPesquisa ItemPesquisaDaOrigem(const TVendaOrigemOrcamento &AOrigem);

// The search dialogs the sale page opens over the two sources.
TConfiguracaoPesquisa ConfiguracaoPesquisaOrcamentosAbertos();
TConfiguracaoPesquisa ConfiguracaoPesquisaOrcamentosDaVenda();
