/*
 * Binds the shared bonus line form to the order's own line type: a line is loaded into the
 * editors, edited, and written back to the same TVendaPedidoItem.
 */
#include "sales/venda_pedido_item_form.h"

using namespace Qt::StringLiterals;

TVendaPedidoItemForm::TVendaPedidoItemForm(QWidget *AOwner)
    : TVendaLinhaBonificavelForm(AOwner)
{
    setWindowTitle(u"Item do pedido"_s);
}

bool TVendaPedidoItemForm::Executar(QWidget *AOwner,
                                    std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                                    const TVendaOpcoesEPadroes &AContexto,
                                    const QList<TVendaOpcaoCabecalho> &AMotivos, TVendaPedidoItem &AItem,
                                    bool ANovo)
{
    // Both callbacks hold the caller's arguments by reference, so AItem and AMotivos must outlive
    // this call. The first reads AItem into the dialog and the second writes it.
    return ExecutarItem<TVendaPedidoItemForm>(
        AOwner, std::move(AProdutoFonte), AContexto,
        [&](TVendaPedidoItemForm &ADialogo) { ADialogo.MostrarItem(AItem, AMotivos, ANovo); },
        [&](const TVendaPedidoItemForm &ADialogo) { ADialogo.GravarLinhaNoItem(AItem); });
}

void TVendaPedidoItemForm::MostrarItem(const TVendaPedidoItem &AItem,
                                       const QList<TVendaOpcaoCabecalho> &AMotivos, bool ANovo)
{
    // Replaces the title set by the constructor, which cannot yet know whether the line is new.
    setWindowTitle(ANovo ? u"Novo item do pedido"_s : u"Item do pedido"_s);
    MostrarModo(ANovo);
    // The order reserves what it can; whether the product keeps stock matters only when the sale leaves.
    CarregarLinha(LinhaDoItem(AItem));
    MostrarBonificacao(AItem.Bonificacao, AItem.IdMotivoBonificacaoVenda, AItem.DescricaoMotivoBonificacao,
                       AMotivos);
}
