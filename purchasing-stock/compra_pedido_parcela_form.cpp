/*
 * Edits the due date and value of one predicted instalment, using the two editors of the base
 * dialog and copying them back to the caller's instalment on confirmation.
 */
#include "purchasing-stock/compra_pedido_parcela_form.h"

#include "framework/ui/dialogos.h"

#include <memory>

using namespace Qt::StringLiterals;

TCompraPedidoParcelaForm::TCompraPedidoParcelaForm(QWidget *AOwner)
    : TfrmParcelaBase(AOwner, {u"Vencimento previsto"_s, u"Valor da parcela"_s,
                               u"Informe o valor e o vencimento previstos."_s})
{
    setWindowTitle(u"Parcela prevista"_s);
}

bool TCompraPedidoParcelaForm::Execute(QWidget *AOwner, TCompraPedidoParcela &AParcela, bool ANovo)
{
    return ExecutarFormulario<TCompraPedidoParcelaForm>(
        AOwner,
        [&](auto &ADialogo) {
            ADialogo.setWindowTitle(ANovo ? u"Nova parcela prevista"_s : u"Parcela prevista"_s);
            ADialogo.MostrarVencimentoEValor(AParcela.VencimentoPrevisto, AParcela.ValorPrevisto);
        },
        [&](auto &ADialogo) {
            // The two fields are assigned one by one instead of replacing the whole instalment,
            // which is what preserves its Sequencia.
            AParcela.VencimentoPrevisto = ADialogo.VencimentoDigitado();
            // An editor that yields no value is stored as zero.
            AParcela.ValorPrevisto = ADialogo.ValorDigitado().value_or(TNumeroDecimal::Zero());
        });
}
