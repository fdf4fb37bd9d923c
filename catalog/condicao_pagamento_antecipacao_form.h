#pragma once

#include "catalog/condicao_pagamento_tipos.h"
#include "framework/ui/form_base_auxiliar.h"

class QLabel;
class TCampoTexto;

// The dialog that edits one early-payment discount: days before the due date (above 0) and the discount
// (above 0 and below 100, at most 4 places).
class TCondicaoPagamentoAntecipacaoForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TCondicaoPagamentoAntecipacaoForm(QWidget *AOwner = nullptr);

    // On Confirmar AAntecipacao keeps its position and takes the values typed.
    static bool Execute(QWidget *AOwner, TCondicaoPagamentoDescontoAntecipacao &AAntecipacao, bool ANova);

    void MostrarAntecipacao(const TCondicaoPagamentoDescontoAntecipacao &AAntecipacao);
    TCondicaoPagamentoDescontoAntecipacao
    AntecipacaoDigitada(const TCondicaoPagamentoDescontoAntecipacao &AOriginal) const;

    // The form definition, by name.
    QLabel *lblDias = nullptr;
    TCampoTexto *edtDias = nullptr;
    QLabel *lblPercentual = nullptr;
    TCampoTexto *edtPercentual = nullptr;
    QLabel *lblAjuda = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
};
