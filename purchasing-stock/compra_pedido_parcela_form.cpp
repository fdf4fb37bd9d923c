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
    std::unique_ptr<TCompraPedidoParcelaForm> dialogo(CriarFormulario<TCompraPedidoParcelaForm>(AOwner));
    dialogo->setWindowTitle(ANovo ? u"Nova parcela prevista"_s : u"Parcela prevista"_s);
    dialogo->MostrarVencimentoEValor(AParcela.VencimentoPrevisto, AParcela.ValorPrevisto);
    if (ExecutarModal(dialogo.get()) != QDialog::Accepted)
        return false;
    AParcela.VencimentoPrevisto = dialogo->VencimentoDigitado();
    AParcela.ValorPrevisto = dialogo->ValorDigitado().value_or(TNumeroDecimal::Zero());
    return true;
}
