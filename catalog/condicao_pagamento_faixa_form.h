#pragma once

#include "framework/ui/form_base_auxiliar.h"

#include <QList>

class QLabel;
class TCampoTexto;

// The dialog that edits the day limit of one range of a payment term: 1 to 30 (the rest of the month is the
// final range's) and none of the other ranges' days.
class TCondicaoPagamentoFaixaForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TCondicaoPagamentoFaixaForm(QWidget *AOwner = nullptr);

    // Shows ADiaLimite (empty when 0 or less); on Confirmar writes the day typed back and answers true.
    static bool Execute(QWidget *AOwner, int &ADiaLimite, const QList<int> &ADiasUsados);

    void MostrarDia(int ADiaLimite, const QList<int> &ADiasUsados);
    // The typed day; anything but a whole number reads 0.
    int DiaDigitado() const;

    // The form definition, by name.
    QLabel *lblDiaLimite = nullptr;
    TCampoTexto *edtDiaLimite = nullptr;
    QLabel *lblAjuda = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;

private:
    QList<int> FDiasUsados;
};
