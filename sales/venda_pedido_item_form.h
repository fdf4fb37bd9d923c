#pragma once

#include "sales/venda_linha_bonificavel_form.h"
#include "sales/venda_pedido_tipos.h"

// The order's line dialog: the line with its bonus and reason. The reasons are the order's own list, which
// the page reads from the server.
class TVendaPedidoItemForm final : public TVendaLinhaBonificavelForm
{
    Q_OBJECT

public:
    explicit TVendaPedidoItemForm(QWidget *AOwner = nullptr);

    // Shows AItem (ANovo: a line being added) over the page's product source, context and bonus reasons; on
    // Confirmar AItem becomes the line typed and the answer is true, otherwise AItem stays as it was. The
    // line's id, sequence, reservation, balance and closing stay as they came. A null source raises
    // EArgumentNilException "AProdutoFonte".
    static bool Executar(QWidget *AOwner, std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                         const TVendaOpcoesEPadroes &AContexto, const QList<TVendaOpcaoCabecalho> &AMotivos,
                         TVendaPedidoItem &AItem, bool ANovo);

    // Mode texts, the line in the editors, the bonus box and its reason.
    void MostrarItem(const TVendaPedidoItem &AItem, const QList<TVendaOpcaoCabecalho> &AMotivos, bool ANovo);
};
