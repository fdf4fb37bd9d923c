#pragma once

#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/validacao.h"
#include "purchasing-stock/compra_produto_fonte_pesquisa.h"

#include <QString>

#include <memory>

// The product and presentation a purchasing document's line dialog has chosen: the product picked in its
// lookup, read through the dialog's own source (TFonte, a TCompraProdutoFontePesquisa, whose cache starts
// empty at each opening) together with the edited line's own product, and the presentation of that product
// its combo selects. Both dialogs read them alike, so a line opens and saves the same way in either.
template<class TFonte, class TProduto>
class TEscolhaProdutoCompra
{
public:
    using TApresentacao = typename decltype(TProduto::Apresentacoes)::value_type;

    // A new source over AAPI (not owned), answered for AProduto's lookup to use; AApresentacao lists the
    // chosen product's presentations. Before this, nothing is chosen.
    template<class TAPI>
    std::shared_ptr<TFonte> Configurar(const TAPI *AAPI, TPesquisaFrame *AProduto, TCampoLista *AApresentacao)
    {
        FFonte = std::make_shared<TFonte>(AAPI);
        FProduto = AProduto;
        FApresentacao = AApresentacao;
        return FFonte;
    }

    TFonte *Fonte() const { return FFonte.get(); }

    // The stored line's product with the line's presentation, rebuilt from the line (Id 0 for a line without
    // product); see ObterProdutoDaLinha for how it stands in for what the source no longer offers.
    TProduto ProdutoDaLinha;

    // False and an empty record when no product is chosen or it cannot be read.
    bool Produto(TProduto &AProduto) const
    {
        AProduto = {};
        return FFonte &&
               FFonte->ObterProdutoDaLinha(FProduto->ItemSelecionado().Id, ProdutoDaLinha, AProduto);
    }

    // False and an empty record when the combo selects none of the chosen product's presentations.
    bool Apresentacao(TApresentacao &AApresentacao) const
    {
        AApresentacao = {};
        TProduto produto;
        if (!Produto(produto))
            return false;
        const auto *apresentacao = ApresentacaoDoProdutoCompra(produto, LerIdSelecionadoCombo(FApresentacao));
        if (apresentacao)
            AApresentacao = *apresentacao;
        return apresentacao;
    }

    // A product and one of its presentations are required, in that order.
    void RegistrarRegras(TValidacao &AValidacao) const
    {
        AValidacao.Regra(FProduto, QStringLiteral("Selecione o produto."), [this] {
            TProduto produto;
            return Produto(produto);
        });
        AValidacao.Regra(FApresentacao, QStringLiteral("Selecione a apresentação."), [this] {
            TApresentacao apresentacao;
            return Apresentacao(apresentacao);
        });
    }

private:
    std::shared_ptr<TFonte> FFonte;
    TPesquisaFrame *FProduto = nullptr;
    TCampoLista *FApresentacao = nullptr;
};
