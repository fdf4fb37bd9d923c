/*
 * Lends the base's product-line dialog to a quote item: the item is turned into a product line
 * before it shows, and the line read from it is copied back into the item, so the base never
 * handles quote items.
 */
#include "sales/venda_orcamento_item_form.h"

#include "framework/ui/campo.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TVendaOrcamentoItemForm::TVendaOrcamentoItemForm(QWidget *AOwner)
    : TVendaLinhaCartoesForm(AOwner)
{
    setWindowTitle(u"Item do orçamento"_s);
}

bool TVendaOrcamentoItemForm::Executar(QWidget *AOwner,
                                       std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                                       const TVendaOpcoesEPadroes &AContexto, TVendaOrcamentoItem &AItem,
                                       bool ANovo)
{
    return ExecutarItem<TVendaOrcamentoItemForm>(
        AOwner, std::move(AProdutoFonte), AContexto,
        [&](TVendaOrcamentoItemForm &ADialogo) {
            ADialogo.setWindowTitle(ANovo ? u"Novo item do orçamento"_s : u"Item do orçamento"_s);
            ADialogo.CarregarLinha(LinhaProdutoDoItem(AItem));
        },
        [&](const TVendaOrcamentoItemForm &ADialogo) {
            CopiarLinhaProdutoParaItem(ADialogo.LerLinha(), AItem);
        });
}

void TVendaOrcamentoItemForm::AoMostrar()
{
    TVendaLinhaCartoesForm::AoMostrar();
    // isHidden() tells whether the field itself was hidden; isVisible() would also be false while
    // the dialog is not yet on screen.
    EmpilharLinhasDetalhe({{{lblComplemento}, {edtComplemento}, !edtComplemento->isHidden()}});
}
