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

namespace {

// The height of one row of the detail card: caption, field and the gap to the next caption.
constexpr int AlturaLinhaDetalheBonificavel = 76;
// The card's title row above its first field's caption.
constexpr int AlturaTituloCartaoBonificavel = 32;

} // namespace

TVendaLinhaBonificavelForm::TVendaLinhaBonificavelForm(QWidget *AOwner)
    : TVendaLinhaProdutoForm(AOwner)
{}

void TVendaLinhaBonificavelForm::CriarControles()
{
    TVendaLinhaProdutoForm::CriarControles();
    // Each card opens with its title: the base's fields move down under it.
    for (TPainelSuperficie *cartao : {pnlConteudoPrincipal(), pnlDetalhe}) {
        for (QWidget *controle : cartao->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            controle->move(controle->x(), controle->y() + AlturaTituloCartaoBonificavel);
        cartao->setFixedHeight(cartao->height() + AlturaTituloCartaoBonificavel);
    }
    pnlProdutoValoresCabecalho =
        Nomeado(new QLabel(u"Produto e valores"_s, pnlConteudoPrincipal()), "pnlProdutoValoresCabecalho");
    pnlProdutoValoresCabecalho->setGeometry(24, 10, 772, 24);
    pnlInformacoesCabecalho =
        Nomeado(new QLabel(u"Informações do item"_s, pnlDetalhe), "pnlInformacoesCabecalho");
    pnlInformacoesCabecalho->setGeometry(24, 10, 772, 24);
    chkBonificacao = Nomeado(new TCampoMarcacao(pnlDetalhe), "chkBonificacao");
    chkBonificacao->setText(u"Bonificação (sem cobrança)"_s);
    chkBonificacao->setGeometry(24, 36, 292, 36);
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

    // The total is the card's highlight: a taller panel under the prices, the warning below it.
    pnlConteudoPrincipal()->setFixedHeight(pnlConteudoPrincipal()->height() + 28);
    pnlTotalItemDestaque = Nomeado(new TPainelSuperficie(pnlConteudoPrincipal()), "pnlTotalItemDestaque");
    pnlTotalItemDestaque->setGeometry(292, 240 + AlturaTituloCartaoBonificavel, 504, 48);
    lblAvisoDesconto->move(lblAvisoDesconto->x(), 296 + AlturaTituloCartaoBonificavel);
    lblTotalItem->setFixedHeight(40);
    auto *leiaute = new QHBoxLayout(pnlTotalItemDestaque);
    leiaute->setContentsMargins(12, 0, 12, 0);
    lblTotalItemCaption =
        Nomeado(new QLabel(u"Total do item"_s, pnlTotalItemDestaque), "lblTotalItemCaption");
    lblTotalItem->setParent(pnlTotalItemDestaque);
    leiaute->addWidget(lblTotalItemCaption);
    leiaute->addStretch();
    leiaute->addWidget(lblTotalItem);

    connect(chkBonificacao, &QCheckBox::clicked, this, [this] { AplicarEstadoBonificacao(); });
}

void TVendaLinhaBonificavelForm::AoFicarPronto()
{
    TVendaLinhaProdutoForm::AoFicarPronto();
    ConfigurarBotaoSomenteIcone(fraProduto->BotaoPesquisar(), u"DESKTOP_ICONE_ACAO_PESQUISAR"_s,
                                u"Pesquisar produto"_s);
}

void TVendaLinhaBonificavelForm::AplicarLayout()
{
    TVendaLinhaProdutoForm::AplicarLayout();
    for (QLabel *titulo : {pnlProdutoValoresCabecalho, pnlInformacoesCabecalho}) {
        titulo->setFont(FonteSemibold(12));
        DefinirCorDoTexto(titulo, CorPaleta(4));
    }
    FSeloModo = Nomeado(new TSelo(pnlCabecalho()), "FSeloModo");
    FSeloModo->AplicarAzulDeAcao();
    if (auto *leiaute = qobject_cast<QBoxLayout *>(pnlCabecalho()->layout()))
        leiaute->insertWidget(0, FSeloModo, 0, Qt::AlignRight);
    lblSubtitulo()->hide();
    lblPrecoTabela->setText(u"Preço de tabela (R$)"_s);
    lblPrecoVendido->setText(u"Preço praticado (R$)"_s);
    lblDesconto->setText(u"Desconto (%)"_s);
    for (QLabel *rotulo : {lblProduto, lblApresentacao, lblQuantidade, lblPrecoTabela, lblDesconto,
                           lblPrecoVendido, lblMotivoBonificacao}) {
        DefinirTamanhoFonte(rotulo, 12);
        DefinirCorDoTexto(rotulo, CorPaleta(5));
    }
    DefinirTamanhoFonte(lblAvisoDesconto, 12);
    DefinirCorDoTexto(lblAvisoDesconto, CorPaleta(15));
    pnlTotalItemDestaque->DefinirFundoDoPai(false);
    pnlTotalItemDestaque->DefinirCor(CorPaleta(14));
    pnlTotalItemDestaque->DefinirCorFundo(pnlConteudoPrincipal()->Cor());
    pnlTotalItemDestaque->DefinirRaio(8);
    DefinirCorDoTexto(lblTotalItemCaption, CorPaleta(13));
    lblTotalItem->setFont(FonteSemibold(22));
    DefinirCorDoTexto(lblTotalItem, CorPaleta(13));
    ExibirTotalItem(TNumeroDecimal::Zero());
}

void TVendaLinhaBonificavelForm::MostrarModo(bool ANovo)
{
    FSeloModo->DefinirTexto(ANovo ? u"Novo item"_s : u"Editando item"_s);
}

void TVendaLinhaBonificavelForm::MostrarBonificacao(bool ABonificacao, int AIdMotivo,
                                                    const QString &ADescricaoMotivo,
                                                    const QList<TVendaOpcaoCabecalho> &AMotivos)
{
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
        cmbMotivoBonificacao->setCurrentIndex(AIdMotivo > 0 ? cmbMotivoBonificacao->findData(AIdMotivo) : -1);
    }
    chkBonificacao->setChecked(ABonificacao);
    AplicarEstadoBonificacao();
}

int TVendaLinhaBonificavelForm::IdMotivoSelecionado() const
{
    return cmbMotivoBonificacao->currentIndex() < 0 ? 0 : cmbMotivoBonificacao->currentData().toInt();
}

bool TVendaLinhaBonificavelForm::EhBonificacao() const
{
    // isVisibleTo: the box counts as shown before the dialog itself is.
    return chkBonificacao && chkBonificacao->isVisibleTo(this) && chkBonificacao->isChecked();
}

void TVendaLinhaBonificavelForm::AplicarEstadoBonificacao()
{
    cmbMotivoBonificacao->setEnabled(chkBonificacao->isChecked() && chkBonificacao->isEnabled());
    edtPrecoVendido->setEnabled(!EhBonificacao());
    edtDesconto->setEnabled(!EhBonificacao() && FContexto.FormaAplicacaoDesconto == CFormaDescontoPorItem);
    Recalcular();
    AtualizarVisualCampos(pnlConteudoPrincipal());
    AtualizarVisualCampos(pnlDetalhe);
}

void TVendaLinhaBonificavelForm::ExibirTotalItem(const TNumeroDecimal &ATotal)
{
    lblTotalItem->setText(u"R$ "_s + TextoExibicao(ATotal, CasasValorVenda, FormatSettings(), meComMilhares));
}

void TVendaLinhaBonificavelForm::ConfigurarValidacao()
{
    TVendaLinhaProdutoForm::ConfigurarValidacao();
    Validacao()->Regra(cmbMotivoBonificacao, u"Escolha o motivo da bonificação."_s,
                       [this] { return !EhBonificacao() || IdMotivoSelecionado() >= 1; });
}

QList<QPair<QWidget *, QWidget *>> TVendaLinhaBonificavelForm::CamposLinhaComplemento() const
{
    return {{lblComplemento, edtComplemento}};
}

void TVendaLinhaBonificavelForm::AoMostrar()
{
    // The base lays the card out for its own rows; this one stacks the rows shown, from the card's top.
    TVendaLinhaProdutoForm::AoMostrar();
    const int margemInferior = pnlDetalhe->height() - (edtObservacao->y() + edtObservacao->height());
    int topo = 12 + AlturaTituloCartaoBonificavel;
    const QList<QPair<QWidget *, QWidget *>> linhaComplemento = CamposLinhaComplemento();
    if (std::any_of(linhaComplemento.cbegin(), linhaComplemento.cend(),
                    [](const QPair<QWidget *, QWidget *> &ACampo) { return !ACampo.second->isHidden(); })) {
        for (const auto &[rotulo, campo] : linhaComplemento) {
            rotulo->move(rotulo->x(), topo);
            campo->move(campo->x(), topo + 24);
        }
        topo += AlturaLinhaDetalheBonificavel;
    }
    if (!chkBonificacao->isHidden()) {
        lblMotivoBonificacao->move(lblMotivoBonificacao->x(), topo);
        chkBonificacao->move(chkBonificacao->x(), topo + 24);
        cmbMotivoBonificacao->move(cmbMotivoBonificacao->x(), topo + 24);
        topo += AlturaLinhaDetalheBonificavel;
    }
    lblObservacao->move(lblObservacao->x(), topo);
    edtObservacao->move(edtObservacao->x(), topo + 24);
    pnlDetalhe->setFixedHeight(edtObservacao->y() + edtObservacao->height() + margemInferior);
    AjustarAlturaAoConteudo();
}
