#pragma once

#include "catalog/condicao_pagamento_tipos.h"
#include "framework/ui/form_base_auxiliar.h"

class QLabel;
class TCampoTexto;

// The dialog that edits one instalment of a range: days to the due date (0 is the day of the sale; an empty
// field is refused), the share of the total (above 0, at most 100, at most 4 places) and an optional fixed
// day of the month.
class TCondicaoPagamentoParcelaForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TCondicaoPagamentoParcelaForm(QWidget *AOwner = nullptr);

    // Shows AParcela; a zero percentage shows APercentualRestante when above zero, so a new instalment opens
    // with what is still missing. On Confirmar AParcela keeps its number and takes the values typed.
    static bool Execute(QWidget *AOwner, TCondicaoPagamentoParcela &AParcela, bool ANova,
                        const TNumeroDecimal &APercentualRestante);

    void MostrarParcela(const TCondicaoPagamentoParcela &AParcela, const TNumeroDecimal &APercentualRestante);
    TCondicaoPagamentoParcela ParcelaDigitada(const TCondicaoPagamentoParcela &AOriginal) const;

    // The form definition, by name.
    QLabel *lblNumero = nullptr;
    TCampoTexto *edtNumero = nullptr;
    QLabel *lblDiasVencimento = nullptr;
    TCampoTexto *edtDiasVencimento = nullptr;
    QLabel *lblPercentual = nullptr;
    TCampoTexto *edtPercentual = nullptr;
    QLabel *lblDiaFixo = nullptr;
    TCampoTexto *edtDiaFixo = nullptr;
    QLabel *lblAjuda = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
};
