/*
 * Runs the modal edit of one instalment on top of the shared instalment form, which receives its
 * labels and messages through the constructor. Execute fills the editors from the caller's record
 * through one callback and copies them back through a second, so a cancelled dialog leaves that
 * record untouched.
 */
#include "purchasing-stock/compra_entrada_parcela_form.h"

#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"

#include <QLabel>

#include <memory>

using namespace Qt::StringLiterals;

TfrmCompraEntradaParcela::TfrmCompraEntradaParcela(QWidget *AOwner)
    : TfrmParcelaBase(AOwner, {.RotuloVencimento = u"Vencimento"_s,
                               .RotuloValor = u"Valor"_s,
                               .Subtitulo = u"Informe os dados da parcela."_s,
                               .RotuloNumero = u"Número"_s,
                               .MensagemNumero = u"Informe o número da parcela."_s,
                               .MensagemValor = u"Informe um valor de parcela positivo."_s})
{
    setWindowTitle(u"Parcela do documento"_s);
}

bool TfrmCompraEntradaParcela::Execute(QWidget *AOwner, TCompraDocumentoGravacaoParcela &AParcela, bool ANovo)
{
    return ExecutarFormulario<TfrmCompraEntradaParcela>(
        AOwner,
        [&](auto &ADialogo) {
            if (ANovo) {
                ADialogo.setWindowTitle(u"Nova parcela"_s);
                ADialogo.lblSubtitulo()->setText(u"Informe o vencimento e o valor devido ao fornecedor."_s);
                // The invalid QDate stands for no due date yet, and the dialog then opens on
                // today.
                ADialogo.MostrarVencimentoEValor(QDate(), TNumeroDecimal::Zero());
                // Must follow the call above, which has just been given a zero value; clearing
                // afterwards leaves the field empty for typing.
                ADialogo.edtValor->clear();
            } else {
                ADialogo.setWindowTitle(u"Parcela do documento"_s);
                ADialogo.lblSubtitulo()->setText(u"Revise o vencimento e o valor da parcela."_s);
                ADialogo.edtNumero->setText(AParcela.NumeroParcela);
                ADialogo.MostrarVencimentoEValor(AParcela.Vencimento, AParcela.ValorParcela);
            }
        },
        [&](auto &ADialogo) {
            // Just these three fields are written, so anything else AParcela carries survives the
            // edit.
            AParcela.NumeroParcela = ADialogo.NumeroDigitado();
            AParcela.Vencimento = ADialogo.VencimentoDigitado();
            // ValorDigitado may hold no value; zero is then stored instead of reading an empty
            // optional.
            AParcela.ValorParcela = ADialogo.ValorDigitado().value_or(TNumeroDecimal::Zero());
        });
}
