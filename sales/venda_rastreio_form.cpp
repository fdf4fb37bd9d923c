/*
 * Runs the dialog that states which lots or serial numbers of one item leave, read or typed by the
 * user. MostrarItem loads FItem and picks the mode: lot quantities live in FGrade and show in
 * grdLotes, serial numbers live in FSeries and show in lstSeries. A reading, an edit or a button
 * changes that state, and AtualizarConferenciaLotes or AtualizarSeries then refreshes the check
 * card from it. Free functions such as ConferirLotes and RecusaConfirmacaoRastreio judge the
 * state; AntesDeConfirmar turns a refusal into an exception, and SaidaInformada builds the answer.
 * CriarControles must run before AoCriar, which styles the controls it made.
 */
#include "sales/venda_rastreio_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/form_base_documento.h"
#include "framework/ui/grade.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/rolagem.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

// The order here is the order of the grid's columns. The last entry counts them (4), so a new
// column goes before it and also needs its header label, its width and its case in PreencherGrade,
// whose default branch answers the quantity.
enum TColunaLote
{
    clLote,
    clValidade,
    clSaldo,
    clQuantidade,
    QuantidadeColunasLote
};

constexpr int LarguraDialogo = 860;
constexpr int AlturaLinhaLote = 40;
constexpr int AlturaItemSerie = 44;
// The reading panel spans the whole card, its ruler's gutters being the card's side margins; its design
// width, and the places of its field (eight of the twelve columns) and of its button (the other four, wider
// than the 200 pixels either caption needs).
constexpr int LarguraLeitura = 812;
constexpr int MargemCartao = 24;
// The field ends at 24 + 501 = 525, a gap of 24 leads to the button at 549, and the button ends at
// 549 + 239 = 788, which is the 812 of the panel less the 24 of the right margin.
const QRect CampoLeitura(MargemCartao, 24, 501, 36);
const QRect BotaoLeitura(549, 24, 239, 36);

// One serial number read: the number at the left and, for products with lots, the lot at the right; the
// selected entry on the light blue with the action-blue bar at its left.
class TDesenhoSerie final : public QStyledItemDelegate
{
public:
    // Takes a pointer to the lot flag rather than its value, because the delegate is made before
    // the item is known and must follow each later MostrarItem. The flag has to stay at the same
    // address while the list paints.
    TDesenhoSerie(QObject *AParent, const bool *AComLote)
        : QStyledItemDelegate(AParent)
        , FComLote(AComLote)
    {}

    void paint(QPainter *APintor, const QStyleOptionViewItem &AOpcao,
               const QModelIndex &AIndice) const override
    {
        const bool selecionada = AOpcao.state.testFlag(QStyle::State_Selected);
        const QRect area = AOpcao.rect;
        // The painter is shared with the other rows, so the font and pens set here are undone by
        // the restore at the end. The fill comes first, since it would cover whatever was drawn
        // before it.
        APintor->save();
        APintor->fillRect(area, CorPaleta(selecionada ? 12 : 1));
        if (selecionada)
            APintor->fillRect(QRect(area.left(), area.top(), 3, area.height()), CorPaleta(11));
        const QRect texto = area.adjusted(14, 0, -12, 0);
        // The parts come from AtualizarSeries: 0 is the serial number, 1 the lot. value() answers
        // an empty text when a part is absent, where at() would fail.
        const QStringList partes = AIndice.data(Qt::UserRole).toStringList();
        APintor->setFont(AOpcao.font);
        APintor->setPen(CorPaleta(4));
        APintor->drawText(texto, Qt::AlignLeft | Qt::AlignVCenter, partes.value(0));
        if (*FComLote) {
            QFont fonte = AOpcao.font;
            fonte.setPointSize(12);
            APintor->setFont(fonte);
            APintor->setPen(CorPaleta(5));
            // The lot is confined to the right half and elided there. In a row 400 pixels wide the
            // text area is 400 - 14 - 12 = 374, so the lot gets 187. The number on the left is not
            // elided and may run into that half.
            const QRect direita(texto.left() + texto.width() / 2, texto.top(), texto.width() / 2,
                                texto.height());
            const QString lote = u"Lote "_s + partes.value(1);
            APintor->drawText(direita, Qt::AlignRight | Qt::AlignVCenter,
                              QFontMetrics(fonte).elidedText(lote, Qt::ElideRight, direita.width()));
        }
        APintor->setPen(CorPaleta(6));
        APintor->drawLine(area.left(), area.bottom(), area.right(), area.bottom());
        if (AOpcao.state.testFlag(QStyle::State_HasFocus)) {
            APintor->setPen(QPen(CorPaleta(11), 1, Qt::DotLine));
            // A one-pixel pen makes drawRect paint one pixel beyond the rectangle's width and
            // height, so the -5 and -3 leave the same 4 and 2 free pixels as the left and top
            // sides.
            APintor->drawRect(area.adjusted(4, 2, -5, -3));
        }
        APintor->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &AOpcao, const QModelIndex &AIndice) const override
    {
        // The height is imposed to match the one AtualizarSeries gives each entry; the list uses
        // uniform sizes, so the two must agree.
        return QSize(QStyledItemDelegate::sizeHint(AOpcao, AIndice).width(), AlturaItemSerie);
    }

private:
    const bool *FComLote;
};

TPainelSuperficie *CriarPainel(QWidget *APai, const char *ANome)
{
    auto *painel = Nomeado(new TPainelSuperficie(APai), ANome);
    painel->DefinirCor(CorPaleta(1));
    return painel;
}

// A panel's column of controls, with its margins and the gap between them.
QVBoxLayout *Coluna(QWidget *APainel, const QMargins &AMargens = {}, int AEspaco = 6)
{
    // Giving the panel to the constructor installs the layout on it, and a widget holds a single
    // layout. Call this once per panel and nest further columns with addLayout.
    auto *coluna = new QVBoxLayout(APainel);
    coluna->setContentsMargins(AMargens);
    coluna->setSpacing(AEspaco);
    return coluna;
}

QLabel *CriarRotulo(QWidget *APai, const char *ANome, const QString &ATexto = {})
{
    auto *rotulo = Nomeado(new QLabel(ATexto, APai), ANome);
    rotulo->setWordWrap(true);
    return rotulo;
}

// A rounded panel of palette entry APaleta over a background of entry AFundo.
void Arredondar(TPainelSuperficie *APainel, int APaleta, int AFundo, int ARaio)
{
    APainel->DefinirFundoDoPai(false);
    APainel->DefinirCor(CorPaleta(APaleta));
    APainel->DefinirCorFundo(CorPaleta(AFundo));
    APainel->DefinirRaio(ARaio);
}

} // namespace

TVendaRastreioForm::TVendaRastreioForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(u"Lotes e séries do item"_s);
    // Enter in a reading field reads what the scanner wrote.
    DefinirEnterComoTab(false);
}

// Defined here, where the full type held by FRolagem is included, because destroying a unique_ptr
// needs the complete type.
TVendaRastreioForm::~TVendaRastreioForm() = default;

bool TVendaRastreioForm::Executar(QWidget *AOwner, const TVendaRastreabilidadeItem &AItem,
                                  TVendaSaidaItem &ASaida)
{
    // ASaida is read by the first callback and replaced whole by the second, so nothing the caller
    // had in it beyond what SaidaInformada fills survives a confirmed dialog.
    return ExecutarFormulario<TVendaRastreioForm>(
        AOwner, [&](auto &ADialogo) { ADialogo.MostrarItem(AItem, ASaida); },
        [&](auto &ADialogo) { ASaida = ADialogo.SaidaInformada(); });
}

void TVendaRastreioForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    // The width is final; the height is provisional, as AoMostrar fits it to the content once the
    // mode's controls are known.
    setFixedSize(LarguraDialogo, height());
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setContentsMargins(0, 0, 0, 0);
    auto *leiauteConteudo = Coluna(conteudo);
    sbxConferencia = Nomeado(new QScrollArea(conteudo), "sbxConferencia");
    sbxConferencia->setFrameShape(QFrame::NoFrame);
    // The interior follows the width of the scroll area, which is why no horizontal bar is needed.
    // Without this the interior would keep its own size.
    sbxConferencia->setWidgetResizable(true);
    sbxConferencia->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leiauteConteudo->addWidget(sbxConferencia);
    auto *interior = Nomeado(new TPainelSuperficie(), "pnlInteriorConferencia");
    interior->DefinirCor(CorPaleta(0));
    auto *leiaute = Coluna(interior, {16, 12, 16, 12}, 12);
    // The interior was created without a parent; from here the scroll area owns and deletes it.
    sbxConferencia->setWidget(interior);

    // The content card: the product and its quantity, the reading, the lots or the serial numbers.
    pnlListas = CriarPainel(interior, "pnlListas");
    leiaute->addWidget(pnlListas);
    // The card's column has no side margins because the reading row must span it edge to edge. The
    // rows above and below it sit in nested columns that add the 24 pixels themselves.
    auto *cartao = Coluna(pnlListas, {0, 16, 0, 16}, 8);
    auto *listas = new QVBoxLayout();
    listas->setContentsMargins(MargemCartao, 0, MargemCartao, 0);
    listas->setSpacing(8);
    cartao->addLayout(listas);

    auto *linhaProduto = new QHBoxLayout();
    auto *produto = new QVBoxLayout();
    produto->setSpacing(2);
    lblProdutoRotulo = CriarRotulo(pnlListas, "lblProdutoRotulo", u"Produto"_s);
    lblProduto = CriarRotulo(pnlListas, "lblProduto");
    lblApresentacao = CriarRotulo(pnlListas, "lblApresentacao");
    produto->addWidget(lblProdutoRotulo);
    produto->addWidget(lblProduto);
    produto->addWidget(lblApresentacao);
    linhaProduto->addLayout(produto, 1);
    pnlQuantidade = Nomeado(new TPainelSuperficie(pnlListas), "pnlQuantidade");
    pnlQuantidade->setFixedWidth(200);
    auto *quantidade = Coluna(pnlQuantidade, {16, 8, 16, 8}, 0);
    lblQuantidadeRotulo = CriarRotulo(pnlQuantidade, "lblQuantidadeRotulo", u"Quantidade"_s);
    lblQuantidade = Nomeado(new QLabel(pnlQuantidade), "lblQuantidade");
    quantidade->addWidget(lblQuantidadeRotulo);
    quantidade->addWidget(lblQuantidade);
    linhaProduto->addWidget(pnlQuantidade, 0, Qt::AlignTop);
    listas->addLayout(linhaProduto);

    lblLotes = CriarRotulo(pnlListas, "lblLotes", u"Lotes deste local"_s);
    lblSeries = CriarRotulo(pnlListas, "lblSeries", u"Séries lidas"_s);
    listas->addWidget(lblLotes);
    listas->addWidget(lblSeries);
    pnlOrigem = CriarPainel(pnlListas, "pnlOrigem");
    auto *origem = Coluna(pnlOrigem);
    lblOrigem = CriarRotulo(pnlOrigem, "lblOrigem");
    lblAjudaSeries = CriarRotulo(pnlOrigem, "lblAjudaSeries");
    origem->addWidget(lblOrigem);
    origem->addWidget(lblAjudaSeries);
    listas->addWidget(pnlOrigem);

    // The reading row on the ruler: the lot and the serial controls share the places, one set shown.
    pnlLeitura = CriarPainel(pnlListas, "pnlLeitura");
    pnlLeitura->setFixedHeight(64);
    // This panel has no layout: its controls are placed by hand in the coordinates of the
    // 812-pixel design width. Vertically, the caption takes 0 to 20 and the field 24 to 60 of the
    // 64 pixels.
    pnlLeitura->resize(LarguraLeitura, 64);
    lblLeitura = CriarRotulo(pnlLeitura, "lblLeitura", u"Leia o lote e pressione Enter"_s);
    lblLeitura->setWordWrap(false);
    lblLeitura->setGeometry(CampoLeitura.x(), 0, CampoLeitura.width(), 20);
    edtLerLote = Nomeado(new TCampoTexto(pnlLeitura), "edtLerLote");
    edtLerLote->setGeometry(CampoLeitura);
    edtLerSerie = Nomeado(new TCampoTexto(pnlLeitura), "edtLerSerie");
    edtLerSerie->setGeometry(CampoLeitura);
    btnUsarSugestao = Nomeado(new TBotao(pnlLeitura), "btnUsarSugestao");
    btnUsarSugestao->setText(u"Usar a sugestão"_s);
    btnUsarSugestao->setGeometry(BotaoLeitura);
    btnRemoverSerie = Nomeado(new TBotao(pnlLeitura), "btnRemoverSerie");
    btnRemoverSerie->setText(u"Remover série"_s);
    btnRemoverSerie->setGeometry(BotaoLeitura);
    cartao->addWidget(pnlLeitura);
    auto *grades = new QVBoxLayout();
    grades->setContentsMargins(MargemCartao, 0, MargemCartao, 0);
    grades->setSpacing(8);
    cartao->addLayout(grades);

    grdLotes = Nomeado(new QTableWidget(pnlListas), "grdLotes");
    grdLotes->setColumnCount(QuantidadeColunasLote);
    grdLotes->setHorizontalHeaderLabels({u"Lote"_s, u"Validade"_s, u"Saldo"_s, u"Quantidade que sai"_s});
    grdLotes->verticalHeader()->hide();
    grdLotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLotes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLotes->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    // Room for four lots and a header: 40 * 4 + 40 = 200 pixels.
    grdLotes->setMinimumHeight(AlturaLinhaLote * 4 + 40);
    const int larguras[QuantidadeColunasLote] = {230, 150, 100, 200};
    for (int coluna = 0; coluna < QuantidadeColunasLote; ++coluna)
        grdLotes->setColumnWidth(coluna, larguras[coluna]);
    grades->addWidget(grdLotes);

    lstSeries = Nomeado(new QListWidget(pnlListas), "lstSeries");
    lstSeries->setFrameShape(QFrame::NoFrame);
    lstSeries->setUniformItemSizes(true);
    // FItem is assigned in place by MostrarItem, never recreated, so this address stays good and
    // the delegate sees the flag of the current item.
    lstSeries->setItemDelegate(new TDesenhoSerie(lstSeries, &FItem.ControlaLote));
    lstSeries->setMinimumHeight(AlturaItemSerie * 4);
    grades->addWidget(lstSeries);

    // The check card: the sum or the count, and the warning of the last reading.
    pnlConferencia = CriarPainel(interior, "pnlConferencia");
    leiaute->addWidget(pnlConferencia);
    // Takes up the spare height, so the cards stay at the top at their own size.
    leiaute->addStretch();
    auto *conferencia = Coluna(pnlConferencia, {24, 12, 24, 16}, 8);
    pnlConferenciaCabecalho = CriarPainel(pnlConferencia, "pnlConferenciaCabecalho");
    auto *cabecalho = Coluna(pnlConferenciaCabecalho, {}, 6);
    lblConferencia = CriarRotulo(pnlConferenciaCabecalho, "lblConferencia");
    shpConferenciaLinha = Nomeado(new TForma(pnlConferenciaCabecalho), "shpConferenciaLinha");
    shpConferenciaLinha->setFixedHeight(1);
    cabecalho->addWidget(lblConferencia);
    cabecalho->addWidget(shpConferenciaLinha);
    conferencia->addWidget(pnlConferenciaCabecalho);
    pnlConferenciaConteudo = CriarPainel(pnlConferencia, "pnlConferenciaConteudo");
    auto *conteudoConferencia = Coluna(pnlConferenciaConteudo, {}, 8);
    pnlContagem = CriarPainel(pnlConferenciaConteudo, "pnlContagem");
    auto *contagem = Coluna(pnlContagem);
    lblSomaLotes = CriarRotulo(pnlContagem, "lblSomaLotes");
    lblFaltam = CriarRotulo(pnlContagem, "lblFaltam");
    contagem->addWidget(lblSomaLotes);
    contagem->addWidget(lblFaltam);
    conteudoConferencia->addWidget(pnlContagem);
    pnlAviso = Nomeado(new TPainelSuperficie(pnlConferenciaConteudo), "pnlAviso");
    auto *aviso = Coluna(pnlAviso, {12, 8, 12, 8});
    lblAviso = CriarRotulo(pnlAviso, "lblAviso");
    aviso->addWidget(lblAviso);
    conteudoConferencia->addWidget(pnlAviso);
    pnlAviso->hide();
    conferencia->addWidget(pnlConferenciaConteudo);

    connect(btnUsarSugestao, &QPushButton::clicked, this, [this] { btnUsarSugestaoClick(); });
    connect(btnRemoverSerie, &QPushButton::clicked, this, [this] { btnRemoverSerieClick(); });
    // cellChanged also fires for changes made by code, so each method that writes cells raises
    // FPreenchendo meanwhile.
    connect(grdLotes, &QTableWidget::cellChanged, this,
            [this](int ALinha, int AColuna) { grdLotesSetEditText(ALinha, AColuna); });
    // Two separate chains, one for each mode. The controls of the other mode are hidden and do not
    // take focus.
    setTabOrder(edtLerLote, btnUsarSugestao);
    setTabOrder(btnUsarSugestao, grdLotes);
    setTabOrder(edtLerSerie, btnRemoverSerie);
    setTabOrder(btnRemoverSerie, lstSeries);
}

void TVendaRastreioForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(QString());
    pnlConteudoPrincipal()->DefinirCor(CorPaleta(0));
    pnlConteudoPrincipal()->DefinirRaio(0);
    Arredondar(pnlListas, 1, 0, 8);
    Arredondar(pnlConferencia, 1, 0, 8);

    AplicarCabecalhoComIcone(u"ERP_ICONE_MENU_PRODUTO"_s, u"Conferência"_s);

    for (QLabel *rotulo : {lblProdutoRotulo, lblApresentacao, lblOrigem, lblAjudaSeries, lblLeitura, lblLotes,
                           lblSeries, lblSomaLotes, lblFaltam}) {
        DefinirTamanhoFonte(rotulo, 12);
        DefinirCorDoTexto(rotulo, CorPaleta(5));
    }
    // lblLotes and lblSeries are also in the loop above. This one must come second, or these two
    // titles would end up with the lighter caption look.
    for (QLabel *titulo : {lblProduto, lblLotes, lblSeries, lblConferencia}) {
        titulo->setFont(FonteSemibold(12));
        DefinirCorDoTexto(titulo, CorPaleta(4));
    }
    Arredondar(pnlQuantidade, 14, 1, 8);
    DefinirTamanhoFonte(lblQuantidadeRotulo, 12);
    DefinirCorDoTexto(lblQuantidadeRotulo, CorPaleta(13));
    lblQuantidade->setFont(FonteSemibold(22));
    DefinirCorDoTexto(lblQuantidade, CorPaleta(13));
    Arredondar(pnlAviso, 18, 1, 6);
    DefinirTamanhoFonte(lblAviso, 12);
    DefinirCorDoTexto(lblAviso, CorPaleta(17));
    shpConferenciaLinha->DefinirCorCaneta(CorPaleta(6));
    shpConferenciaLinha->DefinirCorPincel(CorPaleta(6));

    DefinirIconeBotao(btnUsarSugestao, ObterListaIcones(), u"DESKTOP_ICONE_ACAO_VOLTAR"_s);
    AplicarVisualBotao(btnUsarSugestao, false, false);
    DefinirIconeBotao(btnRemoverSerie, ObterListaIcones(), u"DESKTOP_ICONE_ACAO_EXCLUIR"_s);
    AplicarVisualBotao(btnRemoverSerie, false, true);

    ConfigurarAjusteGrade(grdLotes, clLote, {clSaldo, clQuantidade}, {});
    DefinirColunasDeValoresGrade(grdLotes, {clValidade});
    AplicarAzulDeAcaoGrade(grdLotes, [](int AColuna, int, TGradeCelulaVisual &AVisual) {
        if (AColuna == clLote)
            AVisual.CorTexto = CorPaleta(11);
    });
    grdLotes->verticalHeader()->setDefaultSectionSize(AlturaLinhaLote);

    CriarRegua(pnlLeitura);
    FRolagem = std::make_unique<TRolagemPelaRoda>(sbxConferencia, nullptr);
    // Loads an empty item, so the labels, the warning and the visibility of both sets are settled
    // even before a real item is given.
    MostrarItem(TVendaRastreabilidadeItem(), TVendaSaidaItem());
}

void TVendaRastreioForm::MostrarItem(const TVendaRastreabilidadeItem &AItem, const TVendaSaidaItem &ASaida)
{
    // FItem goes first: the fills and checks called below read the item from the field, not from
    // the parameter.
    FItem = AItem;
    LimparAviso();
    lblProduto->setText(Formatar(u"%d. %s"_s, AItem.Sequencia, AItem.DescricaoProduto));
    lblProduto->setToolTip(lblProduto->text());
    lblApresentacao->setText(AItem.DescricaoApresentacao);
    lblApresentacao->setToolTip(AItem.DescricaoApresentacao);
    lblQuantidade->setText(TextoQuantidadeRastreio(AItem.QuantidadeBase));
    lblQuantidade->setToolTip(lblQuantidade->text());

    const bool lotes = ControlaSomenteLote(AItem);
    // The lot controls and the serial controls overlap in the reading row, so each set's
    // visibility is written both ways, which also undoes what an earlier item left.
    for (QWidget *controle : std::initializer_list<QWidget *>{lblLotes, lblOrigem, edtLerLote,
                                                              btnUsarSugestao, grdLotes, lblSomaLotes})
        controle->setVisible(lotes);
    for (QWidget *controle : std::initializer_list<QWidget *>{lblSeries, lblAjudaSeries, edtLerSerie,
                                                              btnRemoverSerie, lstSeries, lblFaltam})
        controle->setVisible(AItem.ControlaNumeroSerie);

    if (AItem.ControlaNumeroSerie) {
        setWindowTitle(u"Séries do item"_s);
        lblLeitura->setText(u"Leia a série e pressione Enter"_s);
        lblSubtitulo()->setText(u"Leia a série de cada unidade que sai."_s);
        lblAjudaSeries->setText(AItem.ControlaLote ? u"Uma série por unidade. O lote vem da própria série."_s
                                                   : u"Uma série por unidade."_s);
        // The serial numbers already in ASaida are turned back into full entries, so reopening the
        // dialog continues from what was confirmed before.
        FSeries = SeriesDaSaida(AItem, ASaida);
        AtualizarSeries();
        edtLerSerie->setFocus();
    } else if (lotes) {
        setWindowTitle(u"Lotes do item"_s);
        lblSubtitulo()->setText(u"Confira de quais lotes a mercadoria sai."_s);
        // Lots already in ASaida count as informed by the user and are shown as they were. With
        // none, the grid starts from the suggested lots and stays marked as a suggestion until
        // something is typed or read.
        FGrade.Informado = !ASaida.Lotes.isEmpty();
        PreencherGrade(FGrade.Informado ? ASaida.Lotes : AItem.LotesSugeridos);
        AtualizarConferenciaLotes();
        edtLerLote->setFocus();
    }
}

TVendaSaidaItem TVendaRastreioForm::SaidaInformada() const
{
    // Starts from an empty record, so apart from the sequence, the lots and the serial numbers
    // each field has its default. Lots are written just for an item controlled by lot alone.
    TVendaSaidaItem saida;
    saida.Sequencia = FItem.Sequencia;
    if (ControlaSomenteLote(FItem))
        saida.Lotes = LotesDaGrade(FItem, FGrade);
    saida.Series = SeriesSaida(FSeries);
    return saida;
}

void TVendaRastreioForm::PreencherGrade(const QList<TVendaLoteSaida> &ALotes)
{
    // Quantidades runs parallel to LotesDisponiveis: entry n is the text for lot n and for grid
    // row n. The other methods index it by row, so neither list may be reordered alone and the
    // grid must not be sorted.
    FGrade.Quantidades = QuantidadesDosLotes(FItem, ALotes);
    const QList<TVendaLoteDisponivel> &disponiveis = FItem.LotesDisponiveis;
    FPreenchendo = true;
    PreencherGradeTextos(
        grdLotes, static_cast<int>(disponiveis.size()), QuantidadeColunasLote, [&](int ALinha, int AColuna) {
            const TVendaLoteDisponivel &lote = disponiveis.at(ALinha);
            switch (AColuna) {
            case clLote:
                return lote.Codigo;
            case clValidade:
                // A lot without an expiry date has an invalid date, shown as a dash.
                return lote.ValidoAte.isValid() ? lote.ValidoAte.toString(u"dd/MM/yyyy"_s) : u"-"_s;
            case clSaldo:
                return TextoQuantidadeRastreio(lote.SaldoBase);
            default:
                return FGrade.Quantidades.at(ALinha);
            }
        });
    // Only the quantity that leaves is typed, and only against a lot that exists.
    for (int linha = 0; linha < grdLotes->rowCount(); ++linha)
        for (int coluna = 0; coluna < QuantidadeColunasLote; ++coluna)
            if (QTableWidgetItem *celula = grdLotes->item(linha, coluna)) {
                // Changing flags or alignment also makes the table signal a changed cell, so
                // FPreenchendo has to stay raised through this loop too. Otherwise filling in a
                // suggestion would mark it as typed by the user.
                Qt::ItemFlags marcas = celula->flags() & ~Qt::ItemIsEditable;
                if (coluna == clQuantidade && !disponiveis.isEmpty())
                    marcas |= Qt::ItemIsEditable;
                celula->setFlags(marcas);
                if (coluna == clSaldo || coluna == clQuantidade)
                    celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
    FPreenchendo = false;
}

void TVendaRastreioForm::EscreverQuantidade(int ALinha, const QString &ATexto)
{
    // Writes the state and the cell together. FPreenchendo keeps the cell's signal from coming
    // back through grdLotesSetEditText as if the user had typed it.
    FGrade.Quantidades[ALinha] = ATexto;
    FPreenchendo = true;
    if (QTableWidgetItem *celula = grdLotes->item(ALinha, clQuantidade))
        celula->setText(ATexto);
    FPreenchendo = false;
}

void TVendaRastreioForm::grdLotesSetEditText(int ALinha, int AColuna)
{
    // Lets through only an edit by the user in the quantity column of a row that has an entry in
    // Quantidades.
    if (FPreenchendo || AColuna != clQuantidade || ALinha < 0 || ALinha >= FGrade.Quantidades.size())
        return;
    // The text is kept exactly as typed, even if it is no number; judging it is left to
    // ConferirLotes. A single edit turns the whole suggestion into an informed grid.
    FGrade.Quantidades[ALinha] = grdLotes->item(ALinha, AColuna)->text();
    FGrade.Informado = true;
    AtualizarConferenciaLotes();
}

void TVendaRastreioForm::AtualizarConferenciaLotes()
{
    // The text, its colour and whether the suggestion can be used come from one check of the same
    // state, so they cannot disagree. Call this after each change to FGrade.
    const TConferenciaLotes conferencia = ConferirLotes(FItem, FGrade);
    lblOrigem->setText(conferencia.Origem);
    btnUsarSugestao->setEnabled(conferencia.UsarSugestao);
    lblSomaLotes->setText(conferencia.Soma);
    lblConferencia->setText(conferencia.Situacao);
    DefinirCorDoTexto(lblConferencia, CorPaleta(conferencia.PaletaSituacao));
}

void TVendaRastreioForm::AtualizarSeries()
{
    lstSeries->clear();
    for (const TVendaSerieDisponivel &serie : FSeries) {
        // The list is rebuilt in the order of FSeries, so row n is always entry n, which
        // btnRemoverSerieClick relies on. The delegate paints the user data, not this item's own
        // text.
        auto *entrada = new QListWidgetItem(TextoSerieLida(FItem, serie), lstSeries);
        entrada->setData(Qt::UserRole, QStringList{serie.Numero, serie.CodigoLote});
        // Width 0 keeps a long text from widening the list; the height is the fixed row height.
        entrada->setSizeHint(QSize(0, AlturaItemSerie));
    }
    const TConferenciaSeries conferencia = ConferirSeries(FItem, static_cast<int>(FSeries.size()));
    lblFaltam->setText(conferencia.Contagem);
    lblConferencia->setText(conferencia.Situacao);
    DefinirCorDoTexto(lblConferencia, CorPaleta(conferencia.PaletaSituacao));
    btnRemoverSerie->setEnabled(!FSeries.isEmpty());
}

void TVendaRastreioForm::LerLote()
{
    // Remembered before the reading, which may turn the suggestion into an informed grid;
    // afterwards the earlier state could not be told. The leading :: picks the free function, as
    // the plain name would find this method.
    const bool eraSugestao = !FGrade.Informado;
    const TLeituraLote leitura = ::LerLote(FItem, FGrade, edtLerLote->text());
    if (leitura.Desfecho == TDesfechoLeitura::dlNada)
        return;
    // When the grid has just stopped being a suggestion, each row's quantity may have changed, not
    // just that of the lot read. All rows are written again, and this happens before the refusal
    // is handled, so the grid shows the state in that case too.
    if (eraSugestao && FGrade.Informado)
        for (int linha = 0; linha < FGrade.Quantidades.size(); ++linha)
            EscreverQuantidade(linha, FGrade.Quantidades.at(linha));
    if (leitura.Desfecho == TDesfechoLeitura::dlRecusada) {
        MostrarAviso(leitura.Aviso);
        // The refused text stays selected, so the next reading replaces it instead of being added
        // to it.
        edtLerLote->selectAll();
        AtualizarConferenciaLotes();
        return;
    }
    EscreverQuantidade(leitura.Linha, FGrade.Quantidades.at(leitura.Linha));
    // An accepted reading can still carry a warning. Without one, the warning of an earlier
    // reading is removed.
    if (leitura.Aviso.isEmpty())
        LimparAviso();
    else
        MostrarAviso(leitura.Aviso);
    grdLotes->selectRow(leitura.Linha);
    edtLerLote->clear();
    AtualizarConferenciaLotes();
}

void TVendaRastreioForm::LerSerie()
{
    // FSeries is handed over to be checked and extended, together with the current document date.
    // A refusal leaves the list on screen as it is, so it is rebuilt just after an accepted
    // reading.
    const TLeituraSerie leitura = ::LerSerie(FItem, FSeries, edtLerSerie->text(), AgoraDocumento().date());
    if (leitura.Desfecho == TDesfechoLeitura::dlNada)
        return;
    if (leitura.Desfecho == TDesfechoLeitura::dlRecusada) {
        edtLerSerie->selectAll();
        MostrarAviso(leitura.Aviso);
        return;
    }
    edtLerSerie->clear();
    LimparAviso();
    AtualizarSeries();
    // Selects the last entry, so that the list scrolls to it.
    lstSeries->setCurrentRow(lstSeries->count() - 1);
}

void TVendaRastreioForm::btnUsarSugestaoClick()
{
    // Discards what was typed or read and goes back to the suggested lots, marked again as a
    // suggestion, so a later reading starts over from there.
    FGrade.Informado = false;
    PreencherGrade(FItem.LotesSugeridos);
    LimparAviso();
    AtualizarConferenciaLotes();
}

void TVendaRastreioForm::btnRemoverSerieClick()
{
    const int linha = lstSeries->currentRow();
    // A current row alone is not enough, since an entry can be current without being selected.
    // After the list is rebuilt there is no current row (-1), so each removal needs a new
    // selection.
    if (linha < 0 || linha >= FSeries.size() || !lstSeries->currentItem()->isSelected())
        throw EInvalidOperation(u"Selecione a série a remover."_s);
    FSeries.removeAt(linha);
    AtualizarSeries();
    edtLerSerie->setFocus();
}

QString TVendaRastreioForm::Aviso() const
{
    // isHidden tells whether the panel itself was hidden, while isVisible would also be false
    // whenever the dialog is not on screen and would lose the text.
    return pnlAviso->isHidden() ? QString() : lblAviso->text();
}

void TVendaRastreioForm::MostrarAviso(const QString &ATexto)
{
    lblAviso->setText(ATexto);
    // The panel is shown before the scroll, because a hidden panel has no place to scroll to.
    pnlAviso->show();
    sbxConferencia->ensureWidgetVisible(pnlAviso);
    SoarAviso();
}

void TVendaRastreioForm::LimparAviso()
{
    lblAviso->clear();
    pnlAviso->hide();
}

void TVendaRastreioForm::Recusar(QWidget *AControle, const QString &AMensagem)
{
    // Never returns: it always throws. Focus is moved first, and just to a control that can take
    // it, so the user lands where the correction is made.
    if (AControle && AControle->isVisible() && AControle->isEnabled())
        AControle->setFocus();
    throw EInvalidOperation(AMensagem);
}

void TVendaRastreioForm::AntesDeConfirmar()
{
    TfrmFormBaseAuxiliar::AntesDeConfirmar();
    const TRecusaConfirmacao recusa =
        RecusaConfirmacaoRastreio(FItem, FGrade, static_cast<int>(FSeries.size()));
    // An empty message means nothing is refused. Otherwise one of the calls below throws and stops
    // the confirmation.
    if (recusa.Mensagem.isEmpty())
        return;
    if (FItem.ControlaNumeroSerie)
        Recusar(edtLerSerie, recusa.Mensagem);
    // Reached for items without serial numbers, since Recusar has already thrown for the others. A
    // refusal that does not concern the grid leaves the focus where it is.
    Recusar(recusa.NaGrade ? static_cast<QWidget *>(grdLotes) : nullptr, recusa.Mensagem);
}

void TVendaRastreioForm::KeyDown(QKeyEvent *AEvento)
{
    TfrmFormBaseAuxiliar::KeyDown(AEvento);
    // The base form comes first, and a key it has accepted is left alone. What remains of interest
    // is Enter on either part of the keyboard, which reads the field in focus and would otherwise
    // do nothing there, as the constructor turned off its use as Tab.
    if (AEvento->isAccepted() || (AEvento->key() != Qt::Key_Return && AEvento->key() != Qt::Key_Enter))
        return;
    if (edtLerLote->hasFocus()) {
        AEvento->accept();
        LerLote();
    } else if (edtLerSerie->hasFocus()) {
        AEvento->accept();
        LerSerie();
    }
}

void TVendaRastreioForm::wheelEvent(QWheelEvent *AEvento)
{
    // FRolagem is empty until AoCriar has run, so a wheel event before that goes straight to the
    // base form.
    if (FRolagem && FRolagem->TratarRodaDoFormulario(*AEvento))
        return;
    TfrmFormBaseAuxiliar::wheelEvent(AEvento);
}

void TVendaRastreioForm::AoMostrar()
{
    TfrmFormBaseAuxiliar::AoMostrar();
    // The cards as tall as they need, the dialog no taller than the work area of its monitor.
    QWidget *interior = sbxConferencia->widget();
    interior->adjustSize();
    // Everything in the dialog outside the content area. With a dialog of 600 and a content of 400
    // this is 200; if the screen allows 800, the content may take 600. Cards needing 500 then get
    // 500, while cards needing 700 get 600 and scroll. The content never falls below 120.
    const int outros = height() - pnlConteudoPrincipal()->height();
    const int disponivel = AlturaMaximaNaTela() - outros;
    pnlConteudoPrincipal()->setFixedHeight(qMax(120, qMin(interior->sizeHint().height(), disponivel)));
    AjustarAlturaAoConteudo();
    // The reading field gets the focus again now that the dialog is on screen, so the first
    // reading goes into it without a click.
    if (ControlaSomenteLote(FItem))
        edtLerLote->setFocus(Qt::OtherFocusReason);
    else if (FItem.ControlaNumeroSerie)
        edtLerSerie->setFocus(Qt::OtherFocusReason);
}
