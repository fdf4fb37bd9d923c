#pragma once

#include "framework/domain/numero_decimal.h"
#include "framework/ui/form_base_auxiliar.h"

#include <QDate>
#include <QString>

#include <optional>

class QLabel;
class TCampoData;
class TCampoTexto;

// What tells one instalment dialog from another: the field labels, the header's subtitle and the rules'
// words. A dialog without RotuloNumero has no number field.
struct TTextosParcelaForm
{
    QString RotuloVencimento;
    QString RotuloValor;
    QString Subtitulo;
    // The parts a dialog may leave out start with their defaults.
    QString RotuloNumero = QString();
    QString MensagemNumero = QString();                                         // a blank number refused
    QString MensagemValor = QStringLiteral("Informe um valor maior que zero."); // the value refused
};

// The base of the dialogs that edit one instalment of a document: perhaps its number (required, at most 20
// characters), its due date and its value, a value above zero with at most two decimals (a typed trailing
// zero is no lost cent). Each document's dialog gives its texts and moves its own record in and out.
class TfrmParcelaBase : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    TfrmParcelaBase(QWidget *AOwner, const TTextosParcelaForm &ATextos);

    // The due date (today when invalid) and the value with two decimals.
    void MostrarVencimentoEValor(const QDate &AVencimento, const TNumeroDecimal &AValor);
    QDate VencimentoDigitado() const;
    // The number typed, trimmed (empty without a number field).
    QString NumeroDigitado() const;
    // The value typed; empty when it does not pass the value's rule.
    std::optional<TNumeroDecimal> ValorDigitado() const;

    QLabel *lblNumero = nullptr;      // only with a number field
    TCampoTexto *edtNumero = nullptr; // only with a number field
    QLabel *lblVencimento = nullptr;
    TCampoData *dtpVencimento = nullptr;
    QLabel *lblValor = nullptr;
    TCampoTexto *edtValor = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;

private:
    TTextosParcelaForm FTextos;
};
