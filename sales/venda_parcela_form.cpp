/*
 * Carries one instalment into the date and value fields of the base dialog and back.
 */
#include "sales/venda_parcela_form.h"

#include "framework/base/formatar.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"

#include <memory>

using namespace Qt::StringLiterals;

TVendaParcelaForm::TVendaParcelaForm(QWidget *AOwner)
    : TfrmParcelaBase(AOwner, {u"Vencimento"_s, u"Valor da parcela (R$)"_s,
                               u"Confira o vencimento e o valor desta parcela."_s})
{
    setWindowTitle(u"Parcela"_s);
}

bool TVendaParcelaForm::Executar(QWidget *AOwner, TVendaParcela &AParcela, bool APodeAlterarValor)
{
    return ExecutarFormulario<TVendaParcelaForm>(
        AOwner, [&](auto &ADialogo) { ADialogo.MostrarParcela(AParcela, APodeAlterarValor); },
        [&](auto &ADialogo) { ADialogo.GravarParcela(AParcela); });
}

// The value shown is rounded half away from zero, so 33.335 shows as 33.34.
void TVendaParcelaForm::MostrarParcela(const TVendaParcela &AParcela, bool APodeAlterarValor)
{
    edtValor->setReadOnly(!APodeAlterarValor);
    // A read-only field could still take the focus by Tab or click, so the focus policy changes
    // along with it.
    edtValor->setFocusPolicy(APodeAlterarValor ? Qt::StrongFocus : Qt::NoFocus);
    setWindowTitle(Formatar(u"Parcela %d"_s, AParcela.Numero));
    // A share computed with more decimals shows, and is kept, at the cent.
    MostrarVencimentoEValor(AParcela.Vencimento, AParcela.Valor.Arredondar(2, maMeioParaLongeDeZero));
}

void TVendaParcelaForm::GravarParcela(TVendaParcela &AParcela) const
{
    AParcela.Vencimento = VencimentoDigitado();
    // No value means that the text did not read as a number: the date is already taken, and the
    // instalment keeps its earlier value, unrounded.
    if (const std::optional<TNumeroDecimal> valor = ValorDigitado())
        AParcela.Valor = *valor;
}
