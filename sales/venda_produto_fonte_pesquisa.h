#pragma once

#include "framework/ui/pesquisa_tipos.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"

#include <QList>
#include <QString>

// The products offered to a sales document under its current channel, client and price table, for the
// product lookup field and the search dialog. Every product seen under the current context stays cached (one
// entry per product), since the line dialog reads the chosen product's presentations, prices and limits many
// times while the user edits; a new context empties the cache. Failures of the client propagate unchanged.
class TVendaProdutoFontePesquisa final : public IFontePesquisa
{
public:
    // AAPI is not owned; a null one raises EArgumentNilException "AAPI". The context starts at 0, 0, 0.
    explicit TVendaProdutoFontePesquisa(const TVendaDadosAuxiliaresAcessoRemoto *AAPI);

    // Called whenever the document's channel, client or price table changes.
    void DefinirContexto(int AIdCanalVenda, int AIdPessoa, int AIdTabelaPreco);
    // Replaces the cached product with the same id, or appends it (a line's product no longer offered).
    void AdicionarProduto(const TVendaOpcaoProduto &AProduto);
    // From the cache, else one request for that product alone. An id of 0 or less, or a product the server
    // does not offer, answers false and an empty record.
    bool ObterProduto(int AIdProduto, TVendaOpcaoProduto &AProduto);

    // A typed code is accepted only when the search answers exactly one product.
    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override;
    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override;
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override;

    int IdCanalVenda() const { return FIdCanalVenda; }
    int IdPessoa() const { return FIdPessoa; }
    int IdTabelaPreco() const { return FIdTabelaPreco; }

private:
    const TVendaDadosAuxiliaresAcessoRemoto *FAPI = nullptr;
    int FIdCanalVenda = 0;
    int FIdPessoa = 0;
    int FIdTabelaPreco = 0;
    QList<TVendaOpcaoProduto> FProdutos;
};

// A product as the search dialog shows it: the internal code, the description, the number of presentations
// ("apresentacoes") and what is available ("disponivel": "Sem controle", or the quantity in the base
// presentation's unit, positive above zero and attention otherwise).
TItemPesquisa ItemPesquisaDoProdutoVenda(const TVendaOpcaoProduto &AProduto);

// The product's base presentation among those offered (its stock unit), or null when the offer leaves it out.
const TVendaOpcaoApresentacao *ApresentacaoBaseDoProduto(const TVendaOpcaoProduto &AProduto);
