#pragma once

#include "framework/ui/campo.h"
#include "sales/venda_linha_cartoes_form.h"

#include <QList>
#include <QPair>

class QCheckBox;
class TSelo;

// The line dialog of a document whose lines may be given without charge (the order's and the sale's): the
// product line in the document cards' look, the "new or editing" badge, and the bonus
// box with its reason. A bonus line shows at its table price, and comes back with a sold price and a total
// of 0. The documents' line records carry the same member names, so copying them in and out is written once
// here for both.
class TVendaLinhaBonificavelForm : public TVendaLinhaCartoesForm
{
    Q_OBJECT

public:
    explicit TVendaLinhaBonificavelForm(QWidget *AOwner = nullptr);

    // The selected reason's id, 0 when none.
    int IdMotivoSelecionado() const;

    QCheckBox *chkBonificacao = nullptr;
    QLabel *lblMotivoBonificacao = nullptr;
    TCampoLista *cmbMotivoBonificacao = nullptr;

protected:
    void CriarControles() override;
    // The base's rules, then a bonus line's reason.
    void ConfigurarValidacao() override;
    void AplicarLayout() override;
    bool EhBonificacao() const override;
    // Stacks the detail card's rows that are shown: the complement's row, the bonus, the note.
    void AoMostrar() override;

    // The captions and fields of the detail card's first row: the complement, and what a document puts
    // beside it. The row is shown when one of its fields is.
    virtual QList<QPair<QWidget *, QWidget *>> CamposLinhaComplemento() const;

    // The mode badge: a line being added or edited.
    void MostrarModo(bool ANovo);
    // The bonus box shown with the right to give bonuses or for a line that already is a bonus, enabled only
    // with the right (a bonus line of a user without it shows the bonus and cannot undo it); the reasons
    // offered, and the line's own when they no longer list it, selected.
    void MostrarBonificacao(bool ABonificacao, int AIdMotivo, const QString &ADescricaoMotivo,
                            const QList<TVendaOpcaoCabecalho> &AMotivos);

    // The product line of a document's line; a bonus line is shown at its table price.
    template<class TItem>
    static TVendaLinhaProduto LinhaDoItem(const TItem &AItem);
    // The line the editors hold and the bonus back into a document's line; its other members are kept. A
    // line no longer a bonus loses its reason and who authorised it.
    template<class TItem>
    void GravarLinhaNoItem(TItem &AItem) const;

private:
    void AplicarEstadoBonificacao();

    TSelo *FSeloModo = nullptr;
};

template<class TItem>
TVendaLinhaProduto TVendaLinhaBonificavelForm::LinhaDoItem(const TItem &AItem)
{
    TVendaLinhaProduto linha = LinhaProdutoDoItem(AItem);
    if (AItem.Bonificacao)
        linha.PrecoVendido = AItem.PrecoTabela;
    return linha;
}

template<class TItem>
void TVendaLinhaBonificavelForm::GravarLinhaNoItem(TItem &AItem) const
{
    CopiarLinhaProdutoParaItem(LerLinha(), AItem);
    AItem.Bonificacao = EhBonificacao();
    if (AItem.Bonificacao) {
        AItem.IdMotivoBonificacaoVenda = IdMotivoSelecionado();
        AItem.DescricaoMotivoBonificacao = cmbMotivoBonificacao->currentText();
    } else {
        AItem.IdMotivoBonificacaoVenda = 0;
        AItem.DescricaoMotivoBonificacao.clear();
        AItem.IdUsuarioAutorizacaoBonificacao = 0;
        AItem.NomeUsuarioAutorizacaoBonificacao.clear();
    }
}
