/*
 * Lets the user search a paged source, choose one row and get its item back. Execute hands the
 * source, the configuration and the initial text to the dialog before it is shown; the first show
 * event then sets up the columns and, when the box is blank, runs the first search. Each search
 * replaces FItens with one page and redraws the grid from it, so a grid row and an item share the
 * same index. Keys are caught by a filter on the application before the focused control handles
 * them.
 */
#include "framework/ui/pesquisa_form.h"
#include "framework/ui/rotulo_reticencias.h"

#include "framework/ui/cursor_ampulheta.h"

#include "framework/ui/grade.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/botao_acoes.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/form_base.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/selo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Key_Return is the main key and Key_Enter the one on the numeric keypad; both count.
bool TeclaEnter(const QKeyEvent *AEvento)
{
    return AEvento->key() == Qt::Key_Return || AEvento->key() == Qt::Key_Enter;
}

// Without autoFillBackground a plain child widget would leave its Window colour unpainted and show
// its parent's background.
void DefinirCorPainel(QWidget *APainel, const QColor &ACor)
{
    QPalette paleta = APainel->palette();
    paleta.setColor(QPalette::Window, ACor);
    APainel->setPalette(paleta);
    APainel->setAutoFillBackground(true);
}

// The font starts from the standard one, not from the label's, so whatever style the label had
// before is dropped.
void DefinirCorTextoPesquisa(QLabel *ARotulo, int AEntrada, int ATamanho, bool ASemibold)
{
    QPalette paleta = ARotulo->palette();
    paleta.setColor(QPalette::WindowText, CorPaleta(AEntrada));
    ARotulo->setPalette(paleta);
    QFont fonte = ASemibold ? FonteTituloPadrao() : FontePadrao();
    fonte.setPointSize(ATamanho);
    ARotulo->setFont(fonte);
}

} // namespace

bool TPesquisaForm::Execute(QWidget *AOwner, std::shared_ptr<IFontePesquisa> AFonte,
                            const TConfiguracaoPesquisa &AConfiguracao, const QString &APesquisaInicial,
                            TItemPesquisa &ASelecionado)
{
    // Both checks come before the dialog is built, so a bad call fails without a window having
    // been created.
    if (!AFonte)
        throw EArgumentNilException(QStringLiteral("AFonte"));
    if (AConfiguracao.Colunas.isEmpty())
        throw EArgumentException(QStringLiteral("A configuração do lookup não possui colunas."));
    return ExecutarFormulario(
        std::make_unique<TPesquisaForm>(AOwner),
        [&](TPesquisaForm &ADialogo) {
            // AFonte is captured by reference and moved from, so it is empty after this step and
            // the dialog holds the source.
            ADialogo.Preparar(std::move(AFonte), AConfiguracao);
            // Logical pixels: Qt scales them per screen, so nothing is scaled here.
            ADialogo.resize(AConfiguracao.LarguraJanela, AConfiguracao.AlturaJanela);
            // Kept as the lower limit of the height: MostrarTodasAsLinhas may shrink the dialog
            // again after a long page, but not below this.
            ADialogo.FAlturaDada = AConfiguracao.AlturaJanela;
            // Has to be in the box before the first show, because showEvent looks at it to decide
            // whether to search at once.
            ADialogo.edtPesquisa->setText(APesquisaInicial);
        },
        [&](const TPesquisaForm &ADialogo) { ASelecionado = ADialogo.FSelecionado; });
}

TPesquisaForm::TPesquisaForm(QWidget *AOwner)
    : QDialog(AOwner)
{
    // The order matters: the controls must exist before they are styled, and AplicarPadraoVisual
    // gives them all size 14, which would undo the sizes 16 and 12 that AplicarVisual sets if it
    // ran last.
    CriarControles();
    AplicarPadraoVisual(this, true);
    AplicarVisual();
    // Key preview: F5 and Esc must work from every control, including those that would eat them.
    qApp->installEventFilter(this);
}

TPesquisaForm::~TPesquisaForm()
{
    // Removed here, while the dialog's members still exist; the base destructors, which delete the
    // child controls, run afterwards.
    qApp->removeEventFilter(this);
}

// Runs from the constructor, before Preparar, so nothing here may depend on FConfiguracao. The
// title, the search label and the grid's columns are filled in at the first show.
void TPesquisaForm::CriarControles()
{
    setWindowTitle(QStringLiteral("Pesquisa"));
    resize(800, 560);
    setMinimumSize(640, 500);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlCabecalho = Nomeado(new QWidget(this), "pnlCabecalho");
    pnlCabecalho->setFixedHeight(44);
    auto *layoutCabecalho = new QHBoxLayout(pnlCabecalho);
    layoutCabecalho->setContentsMargins(24, 0, 20, 0);
    layoutCabecalho->setSpacing(8);
    auto *imgIcone = Nomeado(new QLabel(pnlCabecalho), "imgIcone");
    imgIcone->setFixedSize(20, 20);
    // Without an icon list the label stays blank but keeps its 20 x 20 place, so the title does
    // not shift.
    if (const TListaIcones *lista = ObterListaIcones())
        imgIcone->setPixmap(lista->Icone(QStringLiteral("DESKTOP_ICONE_ACAO_PESQUISAR")).pixmap(20, 20));
    lblTitulo = Nomeado(new QLabel(pnlCabecalho), "lblTitulo");
    auto *selo = Nomeado(new TSelo(pnlCabecalho), "seloSelecao");
    selo->DefinirTexto(QStringLiteral("Seleção"));
    selo->AplicarAzulDeAcao();
    layoutCabecalho->addWidget(imgIcone);
    layoutCabecalho->addWidget(lblTitulo, 1);
    layoutCabecalho->addWidget(selo);
    layout->addWidget(pnlCabecalho);

    pnlTopo = Nomeado(new TPainelSuperficie(this), "pnlTopo");
    pnlTopo->setFixedHeight(120);
    // These are the outer margins: of the 120 pixels, 12 + 6 stay the parent's, 102 are painted as
    // the surface, and the layout's 8 + 8 leave 86 for the fields.
    pnlTopo->setContentsMargins(16, 12, 16, 6);
    auto *layoutTopo = new QHBoxLayout(pnlTopo);
    layoutTopo->setContentsMargins(8, 8, 8, 8);
    pnlCamposPesquisa = Nomeado(new QWidget(pnlTopo), "pnlCamposPesquisa");
    // Label, field and hint stacked over the whole width left of the button. Layouts, not the column ruler
    // (framework/ui/regua.h): the ruler keeps hand-placed controls on their columns, and nothing here is
    // placed by hand; the field's column stretches with the dialog and the button keeps its own.
    auto *layoutCampos = new QVBoxLayout(pnlCamposPesquisa);
    layoutCampos->setContentsMargins(0, 0, 0, 0);
    lblPesquisa = Nomeado(new QLabel(pnlCamposPesquisa), "lblPesquisa");
    edtPesquisa = Nomeado(new TCampoTexto(pnlCamposPesquisa), "edtPesquisa");
    lblAjudaPesquisa = Nomeado(new QLabel(QStringLiteral("Enter ou F5 para pesquisar."), pnlCamposPesquisa),
                               "lblAjudaPesquisa");
    layoutCampos->addWidget(lblPesquisa);
    layoutCampos->addWidget(edtPesquisa);
    layoutCampos->addWidget(lblAjudaPesquisa);
    pnlAcaoPesquisa = Nomeado(new QWidget(pnlTopo), "pnlAcaoPesquisa");
    auto *layoutAcao = new QVBoxLayout(pnlAcaoPesquisa);
    // The left margin of 24 is counted again in showEvent, where the panel's fixed width is worked
    // out; the two must change together.
    layoutAcao->setContentsMargins(24, 0, 0, 0);
    btnPesquisar = Nomeado(new TBotao(pnlAcaoPesquisa), "btnPesquisar");
    btnPesquisar->setText(QStringLiteral("Pesquisar"));
    layoutAcao->addWidget(btnPesquisar, 0, Qt::AlignVCenter);
    layoutTopo->addWidget(pnlCamposPesquisa, 1);
    layoutTopo->addWidget(pnlAcaoPesquisa);
    layout->addWidget(pnlTopo);

    pnlConteudo = Nomeado(new TPainelSuperficie(this), "pnlConteudo");
    pnlConteudo->setContentsMargins(16, 6, 16, 6);
    auto *layoutConteudo = new QVBoxLayout(pnlConteudo);
    layoutConteudo->setContentsMargins(8, 8, 8, 8);
    auto *pnlResultadosCabecalho = Nomeado(new QWidget(pnlConteudo), "pnlResultadosCabecalho");
    auto *layoutResultados = new QHBoxLayout(pnlResultadosCabecalho);
    layoutResultados->setContentsMargins(0, 0, 0, 0);
    lblResultados =
        Nomeado(new QLabel(QStringLiteral("Resultados"), pnlResultadosCabecalho), "lblResultados");
    lblContagem =
        Nomeado(new QLabel(QStringLiteral("0 nesta página"), pnlResultadosCabecalho), "lblContagem");
    lblContagem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layoutResultados->addWidget(lblResultados, 1);
    layoutResultados->addWidget(lblContagem);
    layoutConteudo->addWidget(pnlResultadosCabecalho);

    auto *pnlLista = Nomeado(new QWidget(pnlConteudo), "pnlLista");
    auto *layoutLista = new QVBoxLayout(pnlLista);
    layoutLista->setContentsMargins(0, 0, 0, 0);
    grdResultado = Nomeado(new QTableWidget(pnlLista), "grdResultado");
    grdResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResultado->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResultado->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResultado->verticalHeader()->setVisible(false);
    // MostrarTodasAsLinhas reads this row height back to work out how tall the grid must be.
    grdResultado->verticalHeader()->setDefaultSectionSize(44);
    grdResultado->verticalScrollBar()->setTracking(true);
    layoutLista->addWidget(grdResultado);
    // Inside the viewport, the empty-result panel starts below the header row, so the titles stay in view.
    pnlVazio = Nomeado(new QWidget(grdResultado->viewport()), "pnlVazio");
    // The layout keeps the panel as large as the viewport when the grid is resized, so the message
    // stays centred.
    auto *layoutViewport = new QVBoxLayout(grdResultado->viewport());
    layoutViewport->setContentsMargins(0, 0, 0, 0);
    layoutViewport->addWidget(pnlVazio);
    auto *layoutVazio = new QVBoxLayout(pnlVazio);
    lblVazio = Nomeado(new QLabel(QStringLiteral("Nenhum registro encontrado."), pnlVazio), "lblVazio");
    lblVazio->setAlignment(Qt::AlignCenter);
    layoutVazio->addWidget(lblVazio);
    pnlVazio->setVisible(false);
    layoutConteudo->addWidget(pnlLista, 1);

    auto *pnlPaginacao = Nomeado(new QWidget(pnlConteudo), "pnlPaginacao");
    pnlPaginacao->setFixedHeight(52);
    auto *layoutPaginacao = new QHBoxLayout(pnlPaginacao);
    layoutPaginacao->setContentsMargins(0, 0, 0, 0);
    lblAjudaSelecao =
        Nomeado(new QLabel(QStringLiteral("Enter ou duplo clique para selecionar."), pnlPaginacao),
                "lblAjudaSelecao");
    lblPagina = Nomeado(new QLabel(QStringLiteral("Página 1"), pnlPaginacao), "lblPagina");
    btnAnterior = Nomeado(new TBotao(pnlPaginacao), "btnAnterior");
    btnAnterior->setFixedSize(40, 40);
    btnAnterior->setToolTip(QStringLiteral("Página anterior"));
    btnProxima = Nomeado(new TBotao(pnlPaginacao), "btnProxima");
    btnProxima->setFixedSize(40, 40);
    btnProxima->setToolTip(QStringLiteral("Próxima página"));
    const TListaIcones *pequena = ObterListaIconesPequena();
    DefinirIconeBotao(btnAnterior, pequena, QStringLiteral("DESKTOP_ICONE_NAVEGACAO_ANTERIOR"));
    DefinirIconeBotao(btnProxima, pequena, QStringLiteral("DESKTOP_ICONE_NAVEGACAO_PROXIMO"));
    btnAnterior->DefinirAlinhamentoImagem(Qt::AlignCenter);
    btnProxima->DefinirAlinhamentoImagem(Qt::AlignCenter);
    layoutPaginacao->addWidget(lblAjudaSelecao, 1);
    layoutPaginacao->addWidget(lblPagina);
    layoutPaginacao->addWidget(btnAnterior);
    layoutPaginacao->addWidget(btnProxima);
    layoutConteudo->addWidget(pnlPaginacao);
    layout->addWidget(pnlConteudo, 1);

    pnlRodape = Nomeado(new QWidget(this), "pnlRodape");
    pnlRodape->setFixedHeight(48);
    auto *layoutRodape = new QHBoxLayout(pnlRodape);
    layoutRodape->setContentsMargins(16, 8, 16, 8);
    lblSelecionado =
        Nomeado(new QLabel(QStringLiteral("Nenhum registro selecionado."), pnlRodape), "lblSelecionado");
    lblSelecionado->setMinimumWidth(0);
    // The label takes the room that is left and its text does not count towards the dialog's
    // width; otherwise a long description would widen the window. AtualizarSelecao puts the full
    // text in the tooltip.
    lblSelecionado->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    btnCancelar = Nomeado(new TBotao(pnlRodape), "btnCancelar");
    btnSelecionar = Nomeado(new TBotao(pnlRodape), "btnSelecionar");
    layoutRodape->addWidget(lblSelecionado, 1);
    layoutRodape->addWidget(btnCancelar);
    layoutRodape->addWidget(btnSelecionar);
    layout->addWidget(pnlRodape);

    ConfigurarBotaoCrud(btnPesquisar, 5, bsSecundario, true);
    btnSelecionar->setText(QStringLiteral("Selecionar"));
    ConfigurarBotaoCrud(btnSelecionar, 10, bsPrincipal, true);
    btnCancelar->setText(QStringLiteral("Cancelar"));
    ConfigurarBotaoCrud(btnCancelar, 3, bsSecundario, true);
    // QDialog clicks a default or auto-default button on Enter. Here Enter means search, go to the
    // results or select, depending on the focus, so no button of this dialog may claim it.
    btnSelecionar->setDefault(false);
    btnSelecionar->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    btnPesquisar->setAutoDefault(false);
    btnAnterior->setAutoDefault(false);
    btnProxima->setAutoDefault(false);

    connect(btnPesquisar, &QAbstractButton::clicked, this, &TPesquisaForm::PesquisarDesdeInicio);
    connect(btnAnterior, &QAbstractButton::clicked, this, &TPesquisaForm::PaginaAnterior);
    connect(btnProxima, &QAbstractButton::clicked, this, &TPesquisaForm::ProximaPagina);
    connect(btnSelecionar, &QAbstractButton::clicked, this, &TPesquisaForm::SelecionarAtual);
    connect(btnCancelar, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(grdResultado, &QTableWidget::cellDoubleClicked, this, [this](int, int) { SelecionarAtual(); });
    // The whole viewport is repainted because ConfigurarCelula colours the main column of the
    // current row: the row just left has to lose that colour as the new one gains it.
    connect(grdResultado, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
        AtualizarSelecao();
        grdResultado->viewport()->update();
    });
}

void TPesquisaForm::AplicarVisual()
{
    DefinirCorPainel(this, CorPaleta(0));
    DefinirCorPainel(pnlCabecalho, CorPaleta(1));
    DefinirCorTextoPesquisa(lblTitulo, 4, 16, true);
    // The corners take the dialog's own page colour, entry 0, so the surface in entry 1 looks
    // rounded against it.
    for (TPainelSuperficie *painel : {pnlTopo, pnlConteudo}) {
        painel->DefinirCor(CorPaleta(1));
        painel->DefinirCorFundo(CorPaleta(0));
        painel->DefinirRaio(8);
    }
    DefinirCorTextoPesquisa(lblResultados, 4, TamanhoFontePadrao, true);
    for (QLabel *rotulo :
         {lblPesquisa, lblAjudaPesquisa, lblContagem, lblVazio, lblAjudaSelecao, lblPagina, lblSelecionado})
        DefinirCorTextoPesquisa(rotulo, 5, 12, false);
    AplicarVisualBotao(btnPesquisar, true, false);
    AplicarVisualBotao(btnSelecionar, true, false);
    AplicarVisualBotao(btnCancelar, false, false);
    AplicarVisualBotao(btnAnterior, false, false);
    AplicarVisualBotao(btnProxima, false, false);
    AtualizarVisualCampos(pnlCamposPesquisa);
    DefinirCorPainel(pnlRodape, CorPaleta(0));
}

void TPesquisaForm::Preparar(std::shared_ptr<IFontePesquisa> AFonte,
                             const TConfiguracaoPesquisa &AConfiguracao)
{
    FFonte = std::move(AFonte);
    FConfiguracao = AConfiguracao;
    // A size of zero or less in the configuration becomes 50.
    FTamanhoPagina = AConfiguracao.TamanhoPagina > 0 ? AConfiguracao.TamanhoPagina : 50;
}

void TPesquisaForm::showEvent(QShowEvent *AEvento)
{
    QDialog::showEvent(AEvento);
    // A dialog gets a show event each time it is shown again; without this test the search and the
    // column widths would start over.
    if (FMostrado)
        return;
    FMostrado = true;
    // The ideal width counts only above the minimum: 140 gives 160, while 190 stays 190.
    btnSelecionar->setMinimumWidth(qMax(160, btnSelecionar->LarguraIdeal()));
    btnCancelar->setMinimumWidth(qMax(160, btnCancelar->LarguraIdeal()));
    setWindowTitle(FConfiguracao.Titulo);
    lblTitulo->setText(FConfiguracao.Titulo);
    btnPesquisar->setMinimumWidth(qMax(130, btnPesquisar->LarguraIdeal()));
    // 24 is the left margin of this panel's layout: a button 130 wide makes the panel 154.
    pnlAcaoPesquisa->setFixedWidth(24 + btnPesquisar->minimumWidth());
    // The caption is lowered to fit the middle of the sentence: "Nome" gives "Pesquisar por nome".
    lblPesquisa->setText(QStringLiteral("Pesquisar por ") + QLocale().toLower(FConfiguracao.RotuloPesquisa));
    ConfigurarGrade();
    // Text given by the caller is not searched at once: the grid is drawn empty and the user
    // starts the search. FPesquisado is still false then, so the message about no records stays
    // hidden.
    if (Trim(edtPesquisa->text()).isEmpty()) {
        Pesquisar();
    } else {
        PreencherGrade();
        AtualizarPaginacao();
    }
    // The rows of the first page, once the dialog has its size.
    QMetaObject::invokeMethod(
        this, [this] { MostrarTodasAsLinhas(); }, Qt::QueuedConnection);
    edtPesquisa->setFocus();
    edtPesquisa->end(false);
    // Once visible, QDialog hands its focus widget a Tab focus-in, and a line edit selects its whole text on
    // one: the letter a lookup field opened the dialog with would then be replaced by the next one typed.
    // The caret goes back to the end after it.
    QMetaObject::invokeMethod(
        edtPesquisa,
        [this] {
            edtPesquisa->deselect();
            edtPesquisa->end(false);
        },
        Qt::QueuedConnection);
}

void TPesquisaForm::ConfigurarGrade()
{
    const QList<TColunaPesquisa> &colunas = FConfiguracao.Colunas;
    grdResultado->setColumnCount(static_cast<int>(colunas.size()));
    QStringList rotulos;
    for (const TColunaPesquisa &coluna : colunas)
        rotulos.append(coluna.Rotulo);
    grdResultado->setHorizontalHeaderLabels(rotulos);
    // The widest column becomes the main one. Its width is already set when it is compared, since
    // the index never runs ahead of i, and a tie keeps the earlier one: widths 80, 300, 300 give
    // column 1.
    FColunaPrincipal = 0;
    for (int i = 0; i < colunas.size(); ++i) {
        // A column without a width keeps the grid's default and takes part in the comparison with
        // it.
        if (colunas.at(i).Largura > 0)
            grdResultado->setColumnWidth(i, colunas.at(i).Largura);
        if (grdResultado->columnWidth(i) > grdResultado->columnWidth(FColunaPrincipal))
            FColunaPrincipal = i;
    }
    AjustarGrade();
}

void TPesquisaForm::AjustarGrade()
{
    QList<int> aDireita;
    QList<int> centralizadas;
    for (int i = 0; i < FConfiguracao.Colunas.size(); ++i) {
        // Left-aligned columns go in neither list.
        if (FConfiguracao.Colunas.at(i).Alinhamento == apDireita)
            aDireita.append(i);
        else if (FConfiguracao.Colunas.at(i).Alinhamento == apCentro)
            centralizadas.append(i);
    }
    ConfigurarAjusteGrade(grdResultado, FColunaPrincipal, aDireita, centralizadas);
    // The code column is treated as a value column even when its configuration does not mark it as
    // one.
    QList<int> valores;
    for (int i = 0; i < FConfiguracao.Colunas.size(); ++i)
        if (FConfiguracao.Colunas.at(i).Valor || FConfiguracao.Colunas.at(i).Campo == QLatin1String("codigo"))
            valores.append(i);
    DefinirColunasDeValoresGrade(grdResultado, valores);
    AplicarAzulDeAcaoGrade(grdResultado, [this](int AColuna, int ALinha, TGradeCelulaVisual &AVisual) {
        ConfigurarCelula(AColuna, ALinha, AVisual);
    });
}

void TPesquisaForm::ConfigurarCelula(int AColuna, int ALinha, TGradeCelulaVisual &AVisual) const
{
    // FItens is replaced before the grid is refilled, so a row still in the grid may have no item
    // for a moment; at() must not be reached with it.
    if (!LinhaDeDados(ALinha))
        return;
    // The current row comes before the item's role: a positive value in the main column is drawn
    // in entry 11, without semibold, while its row is current.
    if (AColuna == FColunaPrincipal && ALinha == grdResultado->currentRow()) {
        AVisual.CorTexto = CorPaleta(11);
        return;
    }
    // value() gives an empty column for an index out of range, where at() would not allow one.
    const QString campo = FConfiguracao.Colunas.value(AColuna).Campo;
    switch (FItens.at(ALinha).PapelDoCampo(campo)) {
    case pvpPositivo:
        AVisual.CorTexto = CorPaleta(13);
        AVisual.Semibold = true;
        break;
    case pvpAtencao:
        AVisual.CorTexto = CorPaleta(15);
        break;
    case pvpSecundario:
        AVisual.CorTexto = CorPaleta(5);
        AVisual.TamanhoFonte = 12;
        break;
    case pvpPadrao:
        break;
    }
}

void TPesquisaForm::Pesquisar()
{
    TCursorAmpulheta cursor;
    // Both are set before the source is called, so a search that fails counts as done too.
    // FTextoPesquisado lets the Enter key tell results that match the box from older ones.
    FPesquisado = true;
    FTextoPesquisado = Trim(edtPesquisa->text());
    try {
        TPaginaPesquisa pagina = FFonte->Pesquisar(FPagina, FTamanhoPagina, Trim(edtPesquisa->text()));
        FItens = pagina.Itens;
        FTemProximaPagina = pagina.TemProximaPagina;
        PreencherGrade();
        AtualizarPaginacao();
    } catch (...) {
        // The old rows go before the message opens, so no item of an earlier page can be chosen
        // after a failure. FPagina keeps the page asked for: if page 3 fails, the label says 3,
        // the previous button is on and the next one off.
        const QString mensagem = MensagemDaExcecao(std::current_exception());
        FItens.clear();
        FTemProximaPagina = false;
        PreencherGrade();
        AtualizarPaginacao();
        MostrarErro(this, mensagem);
    }
}

// A new text may have fewer pages than the one before, so its search starts again at page 1.
void TPesquisaForm::PesquisarDesdeInicio()
{
    FPagina = 1;
    Pesquisar();
}

void TPesquisaForm::PaginaAnterior()
{
    // Keeps FPagina from falling below 1, the number of the first page.
    if (FPagina <= 1)
        return;
    --FPagina;
    Pesquisar();
}

void TPesquisaForm::ProximaPagina()
{
    // The total number of pages is not known here; the flag that came with the last page is what
    // allows another step.
    if (!FTemProximaPagina)
        return;
    ++FPagina;
    Pesquisar();
}

void TPesquisaForm::PreencherGrade()
{
    // Qt's header is not a row: the first item is row 0, and no fixed row or blank filler row is added.
    const int colunas = grdResultado->columnCount();
    // Deletes the old cells and leaves the column titles in place; the cells created below belong
    // to the grid once setItem takes them.
    grdResultado->clearContents();
    grdResultado->setRowCount(static_cast<int>(FItens.size()));
    for (int linha = 0; linha < FItens.size(); ++linha) {
        for (int coluna = 0; coluna < colunas; ++coluna) {
            const QString campo = FConfiguracao.Colunas.at(coluna).Campo;
            auto *celula = new QTableWidgetItem(FItens.at(linha).ValorDoCampo(campo));
            switch (FConfiguracao.Colunas.at(coluna).Alinhamento) {
            case apCentro:
                celula->setTextAlignment(Qt::AlignCenter);
                break;
            case apDireita:
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case apEsquerda:
                celula->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                break;
            }
            grdResultado->setItem(linha, coluna, celula);
        }
    }
    // Makes the first row current, so that Enter in the grid can select it without an arrow key
    // being pressed.
    if (!FItens.isEmpty())
        grdResultado->setCurrentCell(0, 0);
    lblContagem->setText(Formatar(QStringLiteral("%d nesta página"), static_cast<int>(FItens.size())));
    // An empty list before the first search means nothing was asked yet, so the message waits for
    // FPesquisado.
    pnlVazio->setVisible(FPesquisado && FItens.isEmpty());
    // An empty page makes no cell current, so the button and the footer are updated here rather
    // than left to the grid's signal.
    AtualizarSelecao();
    MostrarTodasAsLinhas();
}

// The dialog grows, within its screen and never below the size it was given, until the grid shows every row
// of the page: six products had shown four in an 800 x 560 dialog, the other two behind a scroll bar on a
// screen with room to spare.
void TPesquisaForm::MostrarTodasAsLinhas()
{
    // The sum below uses the heights of laid-out controls, so a hidden dialog is left alone;
    // showEvent queues a call for the first page.
    if (!isVisible())
        return;
    // Applies pending layout changes now, otherwise the heights read below could be those from
    // before the page was filled.
    layout()->activate();
    const QScrollBar *barra = grdResultado->horizontalScrollBar();
    // The height the grid needs: its frame above and below, the header, all rows and, when shown,
    // the horizontal scroll bar. With a frame of 1, a header of 40 and six rows of 44 it is 2 + 40
    // + 264 = 306.
    const int precisa = 2 * grdResultado->frameWidth() + grdResultado->horizontalHeader()->height() +
                        grdResultado->rowCount() * grdResultado->verticalHeader()->defaultSectionSize() +
                        (barra->isVisibleTo(grdResultado) ? barra->height() : 0);
    const int minima = std::max(FAlturaDada, minimumHeight());
    // Swaps the grid's present height for the needed one: a dialog of 560 with a grid of 250 that
    // needs 306 becomes 616. A shorter page shrinks it again, down to minima. The inner max is
    // there because std::clamp requires its upper limit not to be below the lower one.
    const int altura = std::clamp(height() + precisa - grdResultado->height(), minima,
                                  std::max(minima, ::AlturaMaximaNaTela(this)));
    if (altura == height())
        return;
    // Centred where it was, kept inside the screen's work area.
    QRect area = geometry();
    area.setHeight(altura);
    // setHeight grows the rectangle downwards alone; moving it to the old centre shares the
    // growth, so 56 more pixels go 28 up and 28 down.
    area.moveCenter(QPoint(geometry().center().x(), geometry().center().y()));
    if (const QScreen *tela = screen()) {
        const QRect trabalho = tela->availableGeometry();
        // geometry() leaves out the window frame, so its height is added at the top to keep the
        // title bar on screen. With a work area of 0 to 1079, a frame of 30 and a height of 616,
        // the top may lie from 30 to 464. When the dialog does not fit, both limits meet and the
        // top stays below the title bar.
        const int moldura = frameGeometry().height() - geometry().height();
        area.moveTop(std::clamp(area.top(), trabalho.top() + std::max(0, moldura),
                                std::max(trabalho.top() + moldura, trabalho.bottom() + 1 - area.height())));
    }
    setGeometry(area);
}

void TPesquisaForm::AtualizarPaginacao()
{
    lblPagina->setText(QStringLiteral("Página ") + QString::number(FPagina));
    btnAnterior->setEnabled(FPagina > 1);
    btnProxima->setEnabled(FTemProximaPagina);
}

// currentRow() is -1 when no cell is current, which is refused here like a row past the last item.
bool TPesquisaForm::LinhaDeDados(int ALinha) const
{
    return ALinha >= 0 && ALinha < FItens.size();
}

void TPesquisaForm::AtualizarSelecao()
{
    const int linha = grdResultado->currentRow();
    btnSelecionar->setEnabled(LinhaDeDados(linha));
    if (LinhaDeDados(linha)) {
        const QString texto = QStringLiteral("Selecionado: ") + FItens.at(linha).Descricao;
        lblSelecionado->setText(texto);
        lblSelecionado->setToolTip(texto);
    } else {
        lblSelecionado->setText(QStringLiteral("Nenhum registro selecionado."));
        lblSelecionado->setToolTip(QString());
    }
}

void TPesquisaForm::SelecionarAtual()
{
    const int linha = grdResultado->currentRow();
    // Enter and a double click arrive here without passing through the button, so its disabled
    // state is no guard and the row is checked again.
    if (!LinhaDeDados(linha)) {
        MostrarAviso(this, QStringLiteral("Selecione um registro."));
        return;
    }
    // The item is copied before the dialog closes, because Execute's last callback reads
    // FSelecionado.
    FSelecionado = FItens.at(linha);
    accept();
}

bool TPesquisaForm::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    // Installed on the application, the filter sees the events of all its objects. The widget test
    // drops the delivery of the key to the native window and makes the cast below valid.
    if (AEvento->type() != QEvent::KeyPress || !AObjeto->isWidgetType())
        return QDialog::eventFilter(AObjeto, AEvento);
    // A message box over the dialog is a window of its own, so its keys pass through and Esc there
    // does not cancel the search.
    auto *alvo = static_cast<QWidget *>(AObjeto);
    // Only the first delivery, to the focused control of this dialog, is previewed.
    if (alvo->window() != this || alvo != focusWidget())
        return QDialog::eventFilter(AObjeto, AEvento);
    auto *tecla = static_cast<QKeyEvent *>(AEvento);
    // Returning true ends the event here, so the focused control does not act on the key as well.
    if (tecla->key() == Qt::Key_F5) {
        PesquisarDesdeInicio();
        return true;
    }
    if (tecla->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Enter searches; once the results of the text in the box are shown, it goes on to them, so a row is
    // picked with the arrows and Enter, no Tab needed to leave the box and the button.
    if (TeclaEnter(tecla) && alvo == edtPesquisa) {
        // The comparison uses trimmed text: after a search for "abc", "abc " goes on to the grid
        // while "abcd" searches again. An empty result also searches again, as there is no row to
        // go to.
        if (FPesquisado && !FItens.isEmpty() && Trim(edtPesquisa->text()) == FTextoPesquisado)
            grdResultado->setFocus(Qt::TabFocusReason);
        else
            PesquisarDesdeInicio();
        return true;
    }
    // Enter on other controls, such as the buttons, falls through to their usual handling.
    if (TeclaEnter(tecla) && alvo == grdResultado) {
        SelecionarAtual();
        return true;
    }
    return QDialog::eventFilter(AObjeto, AEvento);
}
