#pragma once

#include "framework/ui/parcela_form_base.h"
#include "sales/venda_documento_tipos.h"

// The dialog that moves the due date of one instalment of a sale being finished and, with the right to,
// changes its value.
class TVendaParcelaForm final : public TfrmParcelaBase
{
    Q_OBJECT

public:
    explicit TVendaParcelaForm(QWidget *AOwner = nullptr);

    // On Confirmar AParcela takes the date (without time) and the value typed and the answer is true;
    // otherwise AParcela stays as it was. Without APodeAlterarValor only the date can change.
    static bool Executar(QWidget *AOwner, TVendaParcela &AParcela, bool APodeAlterarValor);

    // The instalment's date (today when it has none) and its value with two decimals; without
    // APodeAlterarValor the value is read-only and out of the tab order.
    void MostrarParcela(const TVendaParcela &AParcela, bool APodeAlterarValor);
    // AParcela with the date and the value typed (a value that does not read: unchanged).
    void GravarParcela(TVendaParcela &AParcela) const;
};
