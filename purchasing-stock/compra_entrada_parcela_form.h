#pragma once

#include "framework/ui/parcela_form_base.h"
#include "purchasing-stock/compra_documento_tipos.h"

// The dialog that edits one instalment of a goods receipt's document: its number, due date and value.
class TfrmCompraEntradaParcela final : public TfrmParcelaBase
{
    Q_OBJECT

public:
    explicit TfrmCompraEntradaParcela(QWidget *AOwner = nullptr);

    // Shows AParcela (ANovo: an instalment being added, due today, number and value empty); on Confirmar
    // AParcela takes the trimmed number, the date and the value typed, and the answer is true; otherwise it
    // stays as it was.
    static bool Execute(QWidget *AOwner, TCompraDocumentoGravacaoParcela &AParcela, bool ANovo);
};
