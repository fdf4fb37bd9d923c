/*
 * Adds the bonus to the product line dialog: a box that makes the line free of charge, the reason
 * for it, and a badge telling a new line from an edited one. MostrarBonificacao loads the stored
 * state, and both it and a click on the box end in AplicarEstadoBonificacao, which locks the price
 * editors and recalculates. EhBonificacao is the single answer that the locking, the validation
 * and the saving of the line rely on. The controls must exist before any of this runs, and
 * AoMostrar stacks the rows according to what was left hidden.
 */
#include "sales/venda_linha_bonificavel_form.h"

#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/ui/botao.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/selo.h"
#include "framework/ui/validacao.h"
#include "sales/regras_venda.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

using namespace Qt::StringLiterals;

TVendaLinhaBonificavelForm::TVendaLinhaBonificavelForm(QWidget *AOwner)
    : TVendaLinhaCartoesForm(AOwner)
{}

void TVendaLinhaBonificavelForm::CriarControles()
{
    TVendaLinhaCartoesForm::CriarControles();
    chkBonificacao = Nomeado(new TCampoMarcacao(pnlDetalhe), "chkBonificacao");
    chkBonificacao->setText(u"Bonificação (sem cobrança)"_s);
    chkBonificacao->setGeometry(24, 36, 292, 36);
    // Stays hidden until MostrarBonificacao decides, from the user's right and the line itself,
    // whether the bonus row appears.
    chkBonificacao->hide();
    lblMotivoBonificacao =
        Nomeado(new QLabel(u"Motivo da bonificação"_s, pnlDetalhe), "lblMotivoBonificacao");
    lblMotivoBonificacao->setGeometry(332, 12, 464, 20);
    lblMotivoBonificacao->hide();
    cmbMotivoBonificacao = Nomeado(new TCampoLista(pnlDetalhe), "cmbMotivoBonificacao");
    cmbMotivoBonificacao->setGeometry(332, 36, 464, 36);
    cmbMotivoBonificacao->hide();
    cmbMotivoBonificacao->setEnabled(false);
    // The tab order follows the rows as they are stacked on show, not the order of creation.
    setTabOrder(edtComplemento, chkBonificacao);
    setTabOrder(chkBonificacao, cmbMotivoBonificacao);
    setTabOrder(cmbMotivoBonificacao, edtObservacao);

    // clicked fires for the user's action but not for setChecked, so code that sets the box must
    // call AplicarEstadoBonificacao itself, as MostrarBonificacao does.
    connect(chkBonificacao, &QCheckBox::clicked, this, [this] { AplicarEstadoBonificacao(); });
}

void TVendaLinhaBonificavelForm::AplicarLayout()
{
    TVendaLinhaCartoesForm::AplicarLayout();
    // The badge is created here and not in CriarControles, so MostrarModo may only be called after
    // the layout has been applied.
    FSeloModo = Nomeado(new TSelo(pnlCabecalho()), "FSeloModo");
    FSeloModo->AplicarAzulDeAcao();
    // The cast gives null when the header has no box layout, and the badge is then not inserted
    // into one.
    if (auto *leiaute = qobject_cast<QBoxLayout *>(pnlCabecalho()->layout()))
        leiaute->insertWidget(0, FSeloModo, 0, Qt::AlignRight);
    DefinirTamanhoFonte(lblMotivoBonificacao, 12);
    DefinirCorDoTexto(lblMotivoBonificacao, CorPaleta(5));
}

void TVendaLinhaBonificavelForm::MostrarModo(bool ANovo)
{
    FSeloModo->DefinirTexto(ANovo ? u"Novo item"_s : u"Editando item"_s);
}

void TVendaLinhaBonificavelForm::MostrarBonificacao(bool ABonificacao, int AIdMotivo,
                                                    const QString &ADescricaoMotivo,
                                                    const QList<TVendaOpcaoCabecalho> &AMotivos)
{
    // Without the right, an ordinary line hides the box and a bonus line shows it disabled; with
    // the right it is shown and enabled for both.
    chkBonificacao->setVisible(FContexto.PodeBonificar || ABonificacao);
    chkBonificacao->setEnabled(FContexto.PodeBonificar);
    lblMotivoBonificacao->setVisible(chkBonificacao->isVisibleTo(this));
    cmbMotivoBonificacao->setVisible(chkBonificacao->isVisibleTo(this));
    {
        const QSignalBlocker bloqueio(cmbMotivoBonificacao);
        cmbMotivoBonificacao->clear();
        for (const TVendaOpcaoCabecalho &motivo : AMotivos)
            cmbMotivoBonificacao->addItem(motivo.Descricao, motivo.Id);
        // A reason no longer offered is still this line's: it stays, selected, and is saved unchanged.
        if (ABonificacao && AIdMotivo > 0 && cmbMotivoBonificacao->findData(AIdMotivo) < 0)
            cmbMotivoBonificacao->addItem(ADescricaoMotivo, AIdMotivo);
        // With reasons 1 and 2 offered, a bonus line stored with reason 4 had it appended above
        // and selects index 2. Id 0, or an id findData does not find, leaves nothing selected.
        cmbMotivoBonificacao->setCurrentIndex(AIdMotivo > 0 ? cmbMotivoBonificacao->findData(AIdMotivo) : -1);
    }
    chkBonificacao->setChecked(ABonificacao);
    AplicarEstadoBonificacao();
}

int TVendaLinhaBonificavelForm::IdMotivoSelecionado() const
{
    return cmbMotivoBonificacao->currentIndex() < 0 ? 0 : cmbMotivoBonificacao->currentData().toInt();
}

// Answers false until CriarControles has built the box, so it can be asked early.
bool TVendaLinhaBonificavelForm::EhBonificacao() const
{
    // isVisibleTo: the box counts as shown before the dialog itself is.
    return chkBonificacao && chkBonificacao->isVisibleTo(this) && chkBonificacao->isChecked();
}

void TVendaLinhaBonificavelForm::AplicarEstadoBonificacao()
{
    // Needs the box enabled as well as ticked: a user without the right sees the reason of a bonus
    // line but cannot change it.
    cmbMotivoBonificacao->setEnabled(chkBonificacao->isChecked() && chkBonificacao->isEnabled());
    edtPrecoVendido->setEnabled(!EhBonificacao());
    // Ending the bonus does not by itself open the discount; the context must also apply discounts
    // per item.
    edtDesconto->setEnabled(!EhBonificacao() && FContexto.FormaAplicacaoDesconto == CFormaDescontoPorItem);
    Recalcular();
    AtualizarVisualCampos(pnlConteudoPrincipal());
    AtualizarVisualCampos(pnlDetalhe);
}

void TVendaLinhaBonificavelForm::ConfigurarValidacao()
{
    TVendaLinhaCartoesForm::ConfigurarValidacao();
    // An ordinary line passes without a reason. A bonus line with nothing selected reads as id 0
    // and is refused.
    Validacao()->Regra(cmbMotivoBonificacao, u"Escolha o motivo da bonificação."_s,
                       [this] { return !EhBonificacao() || IdMotivoSelecionado() >= 1; });
}

QList<QPair<QWidget *, QWidget *>> TVendaLinhaBonificavelForm::CamposLinhaComplemento() const
{
    return {{lblComplemento, edtComplemento}};
}

void TVendaLinhaBonificavelForm::AoMostrar()
{
    TVendaLinhaCartoesForm::AoMostrar();
    // The row starts as not visible and one field that is not hidden is enough to show it, so a
    // sale that hides its single location still shows the complement. isHidden is used because it
    // reports an explicit hide, whether or not the dialog is on screen yet.
    TLinhaDetalhe complemento;
    complemento.Visivel = false;
    for (const auto &[rotulo, campo] : CamposLinhaComplemento()) {
        complemento.Rotulos.append(rotulo);
        complemento.Campos.append(campo);
        complemento.Visivel = complemento.Visivel || !campo->isHidden();
    }
    // The bonus row has one caption for two fields, as the box carries its own text; its
    // visibility follows the box alone because MostrarBonificacao shows or hides the reason with
    // it.
    EmpilharLinhasDetalhe(
        {complemento,
         {{lblMotivoBonificacao}, {chkBonificacao, cmbMotivoBonificacao}, !chkBonificacao->isHidden()}});
}
