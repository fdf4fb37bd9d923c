/*
 * Shows the last check before a sale is finished: the instalments, whose sum must equal the sale's
 * total, and the lots and serials that leave on each traced line. Executar opens the dialog,
 * MostrarPreparacao copies the prepared sale into it, and the answers go back through the caller's
 * two lists. The grids work on FParcelas and FSaidas, while FPreparacao stays as the reference
 * both are checked against. CriarControles has to run first, as the other steps use the controls
 * and grids it makes.
 */
#include "sales/venda_finalizacao_form.h"

#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/ui/botao.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/icones.h"
#include "framework/ui/lista_filhos.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/validacao.h"
#include "sales/venda_exibicao.h"
#include "sales/venda_parcela_form.h"
#include "sales/venda_rastreio_form.h"
#include "sales/venda_rastreio_regras.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int AlturaLinhaGrade = 32;
// A grid shows this many rows before it scrolls on its own, so a long proposal does not push the traced
// lines out of the dialog.
constexpr int LinhasVisiveisFinalizacao = 6;
constexpr int LarguraMinimaBotao = 175;
// Used by the cards, the panel around them and the notice alike, so that their edges line up.
constexpr int MargemCartaoFinalizacao = 16;
// The least height of the scroll box, kept even when the screen leaves less room for it.
constexpr int AlturaMinimaCartoes = 120;

// A white card with rounded corners on the dialog's background: its title row (title at the left, its action
// at the right), the line under it, and its grid; the controls go where TControles points, under the names of
// TNomes. Answers the card's layout, for what follows the grid.
struct TControlesCartaoGrade
{
    // References to the form's own pointers, so creating a control fills the member directly. The
    // calls fill this struct by position, and neighbours such as Cartao and Cabecalho share a
    // type, so a swapped pair still compiles.
    TPainelSuperficie *&Cartao;
    TPainelSuperficie *&Cabecalho;
    QLabel *&Titulo;
    TBotao *&Botao;
    TForma *&Linha;
    QTableWidget *&Grade;
};

// The object names, in the same order as TControlesCartaoGrade. All are plain strings, so here too
// only the order ties a name to its control.
struct TNomesCartaoGrade
{
    const char *Cartao;
    const char *Cabecalho;
    const char *Titulo;
    const char *Botao;
    const char *Linha;
    const char *Grade;
};

// The card becomes a child of APai but enters no layout; the caller adds it where it belongs. The
// returned layout ends with the grid, so whatever the caller adds to it lands below.
QVBoxLayout *CriarCartaoGrade(QWidget *APai, const TControlesCartaoGrade &AControles,
                              const TNomesCartaoGrade &ANomes, const QString &ATitulo, const QString &ABotao)
{
    TPainelSuperficie *cartao = AControles.Cartao = Nomeado(new TPainelSuperficie(APai), ANomes.Cartao);
    cartao->DefinirFundoDoPai(false);
    cartao->DefinirCor(CorPaleta(1));
    // The same palette entry that fills the panel behind the cards.
    cartao->DefinirCorFundo(CorPaleta(0));
    cartao->DefinirRaio(8);
    auto *leiaute = new QVBoxLayout(cartao);
    leiaute->setContentsMargins(MargemCartaoFinalizacao, 12, MargemCartaoFinalizacao, 12);
    leiaute->setSpacing(8);
    TPainelSuperficie *cabecalho = AControles.Cabecalho =
        Nomeado(new TPainelSuperficie(cartao), ANomes.Cabecalho);
    auto *leiauteCabecalho = new QHBoxLayout(cabecalho);
    leiauteCabecalho->setContentsMargins(0, 0, 0, 0);
    AControles.Titulo = Nomeado(new QLabel(ATitulo, cabecalho), ANomes.Titulo);
    AControles.Botao = Nomeado(new TBotao(cabecalho), ANomes.Botao);
    AControles.Botao->setText(ABotao);
    leiauteCabecalho->addWidget(AControles.Titulo);
    leiauteCabecalho->addStretch();
    leiauteCabecalho->addWidget(AControles.Botao);
    AControles.Linha = Nomeado(new TForma(cartao), ANomes.Linha);
    AControles.Linha->setFixedHeight(1);
    AControles.Grade = Nomeado(new QTableWidget(cartao), ANomes.Grade);
    leiaute->addWidget(cabecalho);
    leiaute->addWidget(AControles.Linha);
    leiaute->addWidget(AControles.Grade);
    return leiaute;
}

} // namespace

TVendaFinalizacaoForm::TVendaFinalizacaoForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(u"Finalizar a venda"_s);
}

TVendaFinalizacaoForm::~TVendaFinalizacaoForm() = default;

bool TVendaFinalizacaoForm::Executar(QWidget *AOwner, const TVendaPreparacaoFinalizacao &APreparacao,
                                     QList<TVendaParcela> &AParcelas, QList<TVendaSaidaItem> &AItens)
{
    // Emptied before the preparation is read, so the caller's old entries are gone even if the
    // dialog is given up. For the same reason AParcelas must not be the list inside APreparacao,
    // which would then be shown without instalments.
    AParcelas.clear();
    AItens.clear();
    return ExecutarFormulario<TVendaFinalizacaoForm>(
        AOwner, [&](auto &ADialogo) { ADialogo.MostrarPreparacao(APreparacao); },
        [&](auto &ADialogo) {
            AParcelas = ADialogo.FParcelas;
            AItens = ADialogo.FSaidas;
        });
}

void TVendaFinalizacaoForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    // Only the starting height: AoMostrar measures the cards at the dialog's width and fits the
    // height to them.
    setFixedSize(739, 594);
    btnConfirmar()->setText(u"Finalizar"_s);

    // The cards scroll together, between the header and the notice: the main card (the base's content
    // panel) moves from the form's layout into the scroll box.
    auto *leiauteForm = qobject_cast<QBoxLayout *>(layout());
    // This takes the panel out of the layout only; it remains the form's child until setParent
    // below moves it among the cards. The base's layout has to be a QBoxLayout, since the scroll
    // box and the notice are inserted by position.
    leiauteForm->removeWidget(pnlConteudoPrincipal());
    sbxConferencia = Nomeado(new QScrollArea(this), "sbxConferencia");
    sbxConferencia->setFrameShape(QFrame::NoFrame);
    // The panel follows the width of the box, so long labels wrap. Without it they could run past
    // the edge, and the horizontal bar that would reach them is off.
    sbxConferencia->setWidgetResizable(true);
    sbxConferencia->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *cartoes = Nomeado(new TPainelSuperficie(sbxConferencia), "pnlCartoes");
    cartoes->DefinirFundoDoPai(false);
    cartoes->DefinirCor(CorPaleta(0));
    auto *leiauteCartoes = new QVBoxLayout(cartoes);
    leiauteCartoes->setContentsMargins(MargemCartaoFinalizacao, 12, MargemCartaoFinalizacao, 12);
    leiauteCartoes->setSpacing(12);
    sbxConferencia->setWidget(cartoes);
    // Position 1 is the place the main card left, just after the header; the notice later takes
    // position 2, just after this box.
    leiauteForm->insertWidget(1, sbxConferencia);

    // Main card: the condition at the left, the total highlighted at the right, the help line below.
    TPainelSuperficie *principal = pnlConteudoPrincipal();
    // Qt hides a widget when its parent changes, which is why show() is called below. The height
    // limits are lifted as well, so the card can grow with its wrapped text.
    principal->setParent(cartoes);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setMinimumHeight(0);
    principal->setMaximumHeight(QWIDGETSIZE_MAX);
    principal->show();
    leiauteCartoes->addWidget(principal);
    // A widget holds one layout only, so the base must hand this panel over without one.
    auto *grade = new QGridLayout(principal);
    grade->setContentsMargins(MargemCartaoFinalizacao, 12, MargemCartaoFinalizacao, 12);
    grade->setHorizontalSpacing(16);
    grade->setVerticalSpacing(4);
    lblCondicao = Nomeado(new QLabel(u"Condição de pagamento"_s, principal), "lblCondicao");
    lblCondicaoValor = Nomeado(new QLabel(principal), "lblCondicaoValor");
    lblCondicaoValor->setWordWrap(true);
    pnlTotalDestaque = Nomeado(new TPainelSuperficie(principal), "pnlTotalDestaque");
    pnlTotalDestaque->setFixedWidth(260);
    auto *leiauteTotal = new QVBoxLayout(pnlTotalDestaque);
    leiauteTotal->setContentsMargins(12, 6, 12, 6);
    leiauteTotal->setSpacing(0);
    lblTotal = Nomeado(new QLabel(u"Total da venda"_s, pnlTotalDestaque), "lblTotal");
    lblTotalValor = Nomeado(new QLabel(pnlTotalDestaque), "lblTotalValor");
    lblTotalValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    leiauteTotal->addWidget(lblTotal);
    leiauteTotal->addWidget(lblTotalValor);
    lblAjuda = Nomeado(new QLabel(principal), "lblAjuda");
    lblAjuda->setWordWrap(true);
    // The total has a fixed width and spans rows 0 and 1 of the second column. The first column
    // takes all the spare width, and the help line runs under both in row 2.
    grade->addWidget(lblCondicao, 0, 0);
    grade->addWidget(lblCondicaoValor, 1, 0, Qt::AlignTop);
    grade->addWidget(pnlTotalDestaque, 0, 1, 2, 1);
    grade->addWidget(lblAjuda, 2, 0, 1, 2);
    grade->setColumnStretch(0, 1);

    // Instalments card, with the sum under the grid.
    QVBoxLayout *leiauteParcelas =
        CriarCartaoGrade(cartoes,
                         {pnlParcelas, pnlParcelasCabecalho, lblParcelasTitulo, btnAlterarParcela,
                          shpParcelasLinha, grdParcelas},
                         {"pnlParcelas", "pnlParcelasCabecalho", "lblParcelasTitulo", "btnAlterarParcela",
                          "shpParcelasLinha", "grdParcelas"},
                         u"Parcelas da venda"_s, u"Alterar parcela"_s);
    // The row has no parent until addLayout below hands it to the card's layout. Its labels are
    // children of pnlParcelas, so the card must already exist here.
    auto *leiauteSoma = new QHBoxLayout();
    lblSoma = Nomeado(new QLabel(pnlParcelas), "lblSoma");
    lblConferencia = Nomeado(new QLabel(pnlParcelas), "lblConferencia");
    leiauteSoma->addWidget(lblSoma);
    leiauteSoma->addStretch();
    leiauteSoma->addWidget(lblConferencia);
    leiauteParcelas->addLayout(leiauteSoma);
    leiauteCartoes->addWidget(pnlParcelas);

    // Traced lines card, shown only when the sale has such lines.
    CriarCartaoGrade(
        cartoes,
        {pnlRastreio, pnlRastreioCabecalho, lblRastreio, btnInformarRastreio, shpRastreioLinha, grdRastreio},
        {"pnlRastreio", "pnlRastreioCabecalho", "lblRastreio", "btnInformarRastreio", "shpRastreioLinha",
         "grdRastreio"},
        u"Lotes e séries"_s, u"Ler e conferir"_s);
    leiauteCartoes->addWidget(pnlRastreio);
    pnlRastreio->hide();
    // Takes up the spare height, so that the cards keep to the top instead of being spread out.
    leiauteCartoes->addStretch();

    // The notice stays in sight under the cards.
    pnlAviso = Nomeado(new TPainelSuperficie(this), "pnlAviso");
    pnlAviso->setContentsMargins(MargemCartaoFinalizacao, 4, MargemCartaoFinalizacao, 8);
    auto *leiauteAviso = new QHBoxLayout(pnlAviso);
    leiauteAviso->setContentsMargins(12, 8, 12, 8);
    lblAviso = Nomeado(new QLabel(u"Finalizar atualiza o estoque e gera as parcelas. Depois disso, os dados "
                                  u"da venda não podem ser editados."_s,
                                  pnlAviso),
                       "lblAviso");
    lblAviso->setWordWrap(true);
    leiauteAviso->addWidget(lblAviso);
    leiauteForm->insertWidget(2, pnlAviso);

    using P = TColunaCadastro<TVendaParcela>;
    TDefinicaoGradeFilhos<TVendaParcela> parcelas;
    parcelas.Colunas = {
        P{ColunaGradeValor(u"Nº"_s, 80),
          [](const TVendaParcela &AParcela) { return QString::number(AParcela.Numero); },
          {}},
        P{ColunaGradeValor(u"Vencimento"_s, 180),
          [](const TVendaParcela &AParcela) { return AParcela.Vencimento.toString(u"dd/MM/yyyy"_s); },
          {}},
        P::ADireita(u"Valor (R$)"_s, 180,
                    [](const TVendaParcela &AParcela) { return TextoValorVenda(AParcela.Valor); })};
    parcelas.ColunaPrincipal = 1;
    parcelas.VisualCelula = [](int AColuna, const TVendaParcela &, TGradeCelulaVisual &AVisual) {
        if (AColuna == 0)
            AVisual.CorTexto = CorPaleta(11);
        else if (AColuna == 2) {
            AVisual.CorTexto = CorPaleta(13);
            AVisual.Semibold = true;
        }
    };
    parcelas.Textos.SemSelecao = u"Selecione uma parcela."_s;
    // The instalment dialog edits a copy; the count of instalments is the condition's and never changes here.
    parcelas.Editar = [this](TVendaParcela &AParcela, bool) {
        // FPreparacao is read when the user edits, not now: it is filled by MostrarPreparacao,
        // after the controls exist.
        return TVendaParcelaForm::Executar(this, AParcela, FPreparacao.PodeAlterarParcelas);
    };
    // The sum labels stand outside the grid, so they have to be redrawn when an instalment
    // changes.
    parcelas.AoAlterar = [this] { AtualizarSoma(); };
    // The grid is given a button for changing and none beside it, as its rows come from the
    // preparation.
    FGradeParcelas = std::make_unique<TGradeFilhos<TVendaParcela>>(
        grdParcelas, nullptr, btnAlterarParcela, nullptr, TEstadosFilho<TVendaParcela>::SemEstadoProprio(),
        std::move(parcelas));
    // The grid gets the address of the member, not a copy, so MostrarPreparacao can replace the
    // whole list without connecting it again. It must call Atualizar afterwards for the new rows
    // to show.
    FGradeParcelas->Lista().DefinirFonte([this] { return &FParcelas; });

    using S = TColunaCadastro<TVendaSaidaItem>;
    TDefinicaoGradeFilhos<TVendaSaidaItem> rastreio;
    rastreio.Colunas = {S{{u"Item"_s, 220, TTipoColunaCadastro::Texto},
                          [this](const TVendaSaidaItem &ASaida) {
                              // An exit knows its line by Sequencia only; number and description
                              // come from the preparation. A sequence not found there gives an
                              // empty cell.
                              const TVendaRastreabilidadeItem *item = ItemDaSaida(ASaida);
                              return item ? Formatar(u"%d. %s"_s, item->Sequencia, item->DescricaoProduto)
                                          : QString();
                          },
                          {}},
                        S{{u"O que sai"_s, 356, TTipoColunaCadastro::Texto},
                          [this](const TVendaSaidaItem &ASaida) {
                              const TVendaRastreabilidadeItem *item = ItemDaSaida(ASaida);
                              return item ? ResumoSaida(*item, ASaida) : QString();
                          },
                          {}}
                            .ComoNome()};
    // The row is read by its item, then by what leaves of it.
    rastreio.ColunaPrincipal = 0;
    rastreio.VisualCelula = [this](int AColuna, const TVendaSaidaItem &ASaida, TGradeCelulaVisual &AVisual) {
        if (AColuna != 1)
            return;
        const TVendaRastreabilidadeItem *item = ItemDaSaida(ASaida);
        // Uses the same SaidaCompleta test as the rule that guards finishing, so the colour of a
        // row tells whether that line still holds the sale back. An exit without its item counts
        // as incomplete.
        AVisual.CorTexto = item && SaidaCompleta(*item, ASaida) ? CorPaleta(13) : CorPaleta(15);
    };
    rastreio.Textos.SemSelecao = u"Selecione um item."_s;
    // The lot and serial dialog works on a copy of the line's exit, which replaces it only on confirmation.
    rastreio.Editar = [this](TVendaSaidaItem &ASaida, bool) {
        // Without the item there is nothing to check the reading against, so the dialog is not
        // opened and the edit answers false, as if it had been cancelled.
        const TVendaRastreabilidadeItem *item = ItemDaSaida(ASaida);
        return item && TVendaRastreioForm::Executar(this, *item, ASaida);
    };
    // No AoAlterar is set for this grid: no label outside it is derived from FSaidas, and the
    // validation rule reads the list when it runs.
    FGradeRastreio = std::make_unique<TGradeFilhos<TVendaSaidaItem>>(
        grdRastreio, nullptr, btnInformarRastreio, nullptr,
        TEstadosFilho<TVendaSaidaItem>::SemEstadoProprio(), std::move(rastreio));
    FGradeRastreio->Lista().DefinirFonte([this] { return &FSaidas; });
}

// Styles the controls and leaves the dialog in its empty state. MostrarPreparacao has to come
// after this, because the grid heights set at the end are those of a list without rows.
void TVendaFinalizacaoForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(QString());
    lblSubtitulo()->hide();
    FSeloConferencia = AplicarCabecalhoComIcone(u"ERP_ICONE_MENU_VENDA"_s, u"Conferência"_s);

    pnlConteudoPrincipal()->DefinirCorFundo(CorPaleta(0));
    pnlTotalDestaque->DefinirFundoDoPai(false);
    pnlTotalDestaque->DefinirCor(CorPaleta(14));
    pnlTotalDestaque->DefinirCorFundo(CorPaleta(1));
    pnlTotalDestaque->DefinirRaio(8);
    DefinirCorDoTexto(lblTotal, CorPaleta(13));
    lblTotalValor->setFont(FonteSemibold(22));
    DefinirCorDoTexto(lblTotalValor, CorPaleta(13));
    DefinirCorDoTexto(lblCondicaoValor, CorPaleta(4));
    for (QLabel *titulo : {lblParcelasTitulo, lblRastreio}) {
        titulo->setFont(FonteSemibold(14));
        DefinirCorDoTexto(titulo, CorPaleta(4));
    }
    for (TForma *linha : {shpParcelasLinha, shpRastreioLinha})
        AplicarVisualLinhaSecao(linha);
    for (QLabel *rotulo : {lblSoma, lblConferencia}) {
        DefinirTamanhoFonte(rotulo, 12);
        rotulo->setFont(FonteSemibold(12));
    }
    DefinirIconeBotao(btnAlterarParcela, ObterListaIcones(), u"DESKTOP_ICONE_ACAO_EDITAR"_s);
    DefinirIconeBotao(btnInformarRastreio, ObterListaIcones(), u"DESKTOP_ICONE_ACAO_PESQUISAR"_s);
    for (TBotao *botao : {btnAlterarParcela, btnInformarRastreio}) {
        AplicarVisualBotao(botao, false, false);
        // Measured after the icon and the look are applied, since both may change the width the
        // button needs.
        botao->setFixedWidth(std::max(botao->width(), botao->LarguraIdeal()));
    }
    pnlAviso->DefinirFundoDoPai(false);
    pnlAviso->DefinirCor(CorPaleta(12));
    pnlAviso->DefinirCorFundo(CorPaleta(0));
    pnlAviso->DefinirRaio(8);
    DefinirTamanhoFonte(lblAviso, 12);
    DefinirCorDoTexto(lblAviso, CorPaleta(11));

    FGradeParcelas->AplicarVisual();
    FGradeRastreio->AplicarVisual();
    for (QTableWidget *grade : {grdParcelas, grdRastreio}) {
        // Set after AplicarVisual, so that the dialog's own row height is the one that stays.
        grade->verticalHeader()->setDefaultSectionSize(AlturaLinhaGrade);
        // Keeps the contents from influencing the grid's size hint; its height is decided by
        // AjustarAlturaGrade alone.
        grade->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    }
    FGradeParcelas->Atualizar();
    FGradeRastreio->Atualizar();
    AjustarAlturaGrade(grdParcelas, 0);
    AjustarAlturaGrade(grdRastreio, 0);
    AtualizarSoma();
}

void TVendaFinalizacaoForm::MostrarPreparacao(const TVendaPreparacaoFinalizacao &APreparacao)
{
    // Stored before anything else, since the item lookup and the sum check read it. The
    // instalments get a second copy in FParcelas, which the user changes while the proposal stays
    // as it came.
    FPreparacao = APreparacao;
    FParcelas = APreparacao.Parcelas;
    setWindowTitle(u"Finalizar a venda"_s);
    lblCondicaoValor->setText(APreparacao.DescricaoCondicaoPagamento);
    lblCondicaoValor->setToolTip(APreparacao.DescricaoCondicaoPagamento);
    lblTotalValor->setText(u"R$ "_s + TextoValorVenda(APreparacao.TotalVenda));
    // The tolerance is only told here; the server holds the sale to it.
    lblAjuda->setText(APreparacao.PodeAlterarParcelas
                          ? Formatar(u"Você pode mudar valor e vencimento. A condição tolera %d dia(s) de "
                                     u"folga no vencimento."_s,
                                     APreparacao.DiasTolerancia)
                          : Formatar(u"Você pode empurrar o vencimento em até %d dia(s). Mudar valor exige "
                                     u"permissão própria."_s,
                                     APreparacao.DiasTolerancia));

    // Each traced line gets one exit holding just its sequence, to be completed in the lot and
    // serial dialog. Items with sequences 2 and 5 give two exits, 2 and 5, in that order. Clearing
    // first keeps the exits of an earlier preparation from mixing in.
    FSaidas.clear();
    for (const TVendaRastreabilidadeItem &item : APreparacao.Itens) {
        TVendaSaidaItem saida;
        saida.Sequencia = item.Sequencia;
        FSaidas.append(saida);
    }
    // With no traced lines the card stays hidden, and its rule passes because there is no exit to
    // fail it.
    pnlRastreio->setVisible(!FSaidas.isEmpty());

    FGradeParcelas->Atualizar(0);
    AjustarAlturaGrade(grdParcelas, int(FParcelas.size()));
    FGradeRastreio->Atualizar(0);
    AjustarAlturaGrade(grdRastreio, int(FSaidas.size()));
    AtualizarSoma();
}

void TVendaFinalizacaoForm::AlterarParcela()
{
    // Goes through the grid, so the Editar and AoAlterar steps set in CriarControles apply here
    // too.
    FGradeParcelas->Alterar();
}

void TVendaFinalizacaoForm::InformarRastreio()
{
    FGradeRastreio->Alterar();
}

void TVendaFinalizacaoForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    // The comparison is exact, without tolerance for rounding. For a total of 100.00, three
    // instalments of 33.33 add up to 99.99 and are refused; 33.33, 33.33 and 33.34 pass. Both
    // rules compute their answer when they are checked, so they see the latest edits.
    Validacao()->Regra(grdParcelas, u"A soma das parcelas precisa ser igual ao total da venda."_s,
                       [this] { return SomaParcelas() == FPreparacao.TotalVenda; });
    Validacao()->Regra(grdRastreio, u"Leia as séries e confira os lotes de cada item antes de finalizar."_s,
                       [this] { return SaidasCompletas(); });
}

void TVendaFinalizacaoForm::AoMostrar()
{
    grdParcelas->setFocus(Qt::OtherFocusReason);
    for (TBotao *botao : {btnConfirmar(), btnCancelar()})
        botao->setFixedWidth(std::max(LarguraMinimaBotao, botao->LarguraIdeal()));

    // The scroll box takes the height of the cards shown at the dialog's width, and the dialog grows to it,
    // up to the work area of its screen; beyond that the cards scroll.
    QLayout *leiauteCartoes = sbxConferencia->widget()->layout();
    // Wrapped labels take more lines at a smaller width, so their height has to be asked for the
    // actual width. The plain size hint serves only when nothing in the layout depends on it.
    const int alturaCartoes = leiauteCartoes->hasHeightForWidth()
                                  ? leiauteCartoes->totalHeightForWidth(width())
                                  : leiauteCartoes->totalSizeHint().height();
    // What remains of the screen's height after header, notice and footer. heightForWidth answers
    // -1 for a widget whose height does not depend on its width, and the size hint then wins the
    // comparison.
    const int limite = AlturaMaximaNaTela() - pnlCabecalho()->height() -
                       std::max(pnlAviso->heightForWidth(width()), pnlAviso->sizeHint().height()) -
                       pnlRodape()->height();
    // With 530 left, cards of 400 get 400, while cards of 620 get 530 and scroll. With only 90
    // left the box still gets 120. The minimum is applied last because the limit may fall below
    // it, a case std::clamp does not allow.
    sbxConferencia->setFixedHeight(std::max(std::min(alturaCartoes, limite), AlturaMinimaCartoes));
    // Needs the box's new height, so it comes after it.
    AjustarAlturaAoConteudo();
    sbxConferencia->verticalScrollBar()->setValue(0);
}

TNumeroDecimal TVendaFinalizacaoForm::SomaParcelas() const
{
    // Starting from zero, a list without instalments sums to zero and matches only a sale whose
    // total is zero.
    TNumeroDecimal soma = TNumeroDecimal::Zero();
    for (const TVendaParcela &parcela : FParcelas)
        soma = soma + parcela.Valor;
    return soma;
}

bool TVendaFinalizacaoForm::SaidasCompletas() const
{
    // True for an empty list, so a sale without traced lines is not held back. An exit whose item
    // cannot be found counts as incomplete.
    return std::all_of(FSaidas.cbegin(), FSaidas.cend(), [this](const TVendaSaidaItem &ASaida) {
        const TVendaRastreabilidadeItem *item = ItemDaSaida(ASaida);
        return item && SaidaCompleta(*item, ASaida);
    });
}

const TVendaRastreabilidadeItem *TVendaFinalizacaoForm::ItemDaSaida(const TVendaSaidaItem &ASaida) const
{
    // Matches by Sequencia, not by position, and the first match wins. The pointer leads into
    // FPreparacao.Itens and is valid only until FPreparacao is assigned again, so callers use it
    // at once and do not store it.
    for (const TVendaRastreabilidadeItem &item : FPreparacao.Itens)
        if (item.Sequencia == ASaida.Sequencia)
            return &item;
    return nullptr;
}

void TVendaFinalizacaoForm::AtualizarSoma()
{
    const TNumeroDecimal soma = SomaParcelas();
    // The same test as the rule in ConfigurarValidacao; the two must change together, or the label
    // could say the values match while finishing is refused.
    const bool conferem = soma == FPreparacao.TotalVenda;
    lblSoma->setText(Formatar(u"Soma das parcelas: R$ %s"_s, TextoValorVenda(soma)));
    lblConferencia->setText(conferem ? u"Valores conferem"_s : u"Valores não conferem"_s);
    DefinirCorDoTexto(lblSoma, conferem ? CorPaleta(4) : CorPaleta(17));
    DefinirCorDoTexto(lblConferencia, conferem ? CorPaleta(13) : CorPaleta(17));
}

void TVendaFinalizacaoForm::AjustarAlturaGrade(QTableWidget *AGrade, int ALinhas)
{
    // An empty grid keeps the height of one row, four rows show as four, and twelve show as six
    // with the rest reached by the grid's own scrolling.
    DefinirLinhasVisiveisGrade(AGrade, std::clamp(ALinhas, 1, LinhasVisiveisFinalizacao));
}
