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
    std::unique_ptr<TfrmCompraEntradaParcela> dialogo(CriarFormulario<TfrmCompraEntradaParcela>(AOwner));
    if (ANovo) {
        dialogo->setWindowTitle(u"Nova parcela"_s);
        dialogo->lblSubtitulo()->setText(u"Informe o vencimento e o valor devido ao fornecedor."_s);
        dialogo->MostrarVencimentoEValor(QDate(), TNumeroDecimal::Zero());
        dialogo->edtValor->clear();
    } else {
        dialogo->setWindowTitle(u"Parcela do documento"_s);
        dialogo->lblSubtitulo()->setText(u"Revise o vencimento e o valor da parcela."_s);
        dialogo->edtNumero->setText(AParcela.NumeroParcela);
        dialogo->MostrarVencimentoEValor(AParcela.Vencimento, AParcela.ValorParcela);
    }
    if (ExecutarModal(dialogo.get()) != QDialog::Accepted)
        return false;
    AParcela.NumeroParcela = dialogo->NumeroDigitado();
    AParcela.Vencimento = dialogo->VencimentoDigitado();
    AParcela.ValorParcela = dialogo->ValorDigitado().value_or(TNumeroDecimal::Zero());
    return true;
}
