#pragma once

#include "sales/venda_linha_cartoes_form.h"
#include "sales/venda_orcamento_tipos.h"

#include <memory>

// The quote's line dialog: the product line of the base and nothing more, for a quote line has no bonus and
// no stock location: every price, discount and limit rule is the base's.
class TVendaOrcamentoItemForm final : public TVendaLinhaCartoesForm
{
    Q_OBJECT

public:
    explicit TVendaOrcamentoItemForm(QWidget *AOwner = nullptr);

    // Shows AItem (ANovo: a line being added) over the page's product source and context; on Confirmar AItem
    // becomes the line typed, its id and sequence kept, and the answer is true; otherwise AItem stays as it
    // was. A null source raises EArgumentNilException "AProdutoFonte".
    static bool Executar(QWidget *AOwner, std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                         const TVendaOpcoesEPadroes &AContexto, TVendaOrcamentoItem &AItem, bool ANovo);

protected:
    void AoMostrar() override;
};
