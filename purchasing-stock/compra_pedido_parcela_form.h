#pragma once

#include "framework/ui/parcela_form_base.h"
#include "purchasing-stock/compra_pedido_tipos.h"

// The dialog that edits one predicted instalment of a purchase order: its due date and value.
class TCompraPedidoParcelaForm final : public TfrmParcelaBase
{
    Q_OBJECT

public:
    explicit TCompraPedidoParcelaForm(QWidget *AOwner = nullptr);

    // Shows AParcela (ANovo: an instalment being added, today and zero); on Confirmar AParcela takes the
    // date and the value typed, keeps its Sequencia, and the answer is true; otherwise it stays as it was.
    static bool Execute(QWidget *AOwner, TCompraPedidoParcela &AParcela, bool ANovo);
};
