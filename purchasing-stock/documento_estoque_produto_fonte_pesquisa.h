#pragma once

#include "framework/ui/pesquisa_tipos.h"
#include "purchasing-stock/documento_estoque_acesso_remoto.h"

#include <QList>
#include <QString>

// The products a stock document may use, for the product lookup field and the search dialog. The code is the
// product id; every product an answer brings stays cached for the source's life, so the line dialog reads the
// chosen product's presentations and trace flags back with ObterProduto.
class TDocumentoEstoqueProdutoFontePesquisa final : public IFontePesquisa
{
public:
    // AAPI is not owned; a null one raises EArgumentNilException "AAPI".
    explicit TDocumentoEstoqueProdutoFontePesquisa(const TDocumentoEstoqueAcessoRemoto *AAPI);

    // Replaces the cached product with the same id, or appends it.
    void AdicionarProduto(const TDocumentoEstoqueOpcaoProduto &AProduto);
    // The cache only; false and an empty record when the id is not there.
    bool ObterProduto(int AIdProduto, TDocumentoEstoqueOpcaoProduto &AProduto) const;

    // A code that is no whole number above 0 finds nothing without a request; a cached id is found at once,
    // any other after one query of the products with the code as the search text.
    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override;
    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override;
    // The whole answer is page 1; any other page is empty and asks nothing. The page size is not used.
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override;

private:
    QList<TDocumentoEstoqueOpcaoProduto> ConsultarProdutos(const QString &APesquisa);

    const TDocumentoEstoqueAcessoRemoto *FAPI = nullptr;
    QList<TDocumentoEstoqueOpcaoProduto> FProdutos;
};

using TAjusteEstoqueProdutoFontePesquisa = TDocumentoEstoqueProdutoFontePesquisa;
using TEstoqueInicialProdutoFontePesquisa = TDocumentoEstoqueProdutoFontePesquisa;
