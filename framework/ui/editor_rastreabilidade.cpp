/*
 * Edits the lots and serial numbers of a document line as plain text and hands that text to the
 * rules unit to be read. The grid class numbers its cells in one sequence, so Tab, Shift+Tab and
 * the closing of a cell editor share the same search for a neighbour. The editor builds both parts
 * hidden; Dispor then shows those the product needs and fixes the height. Its grid keeps at least
 * one row, and methods that drop rows first finish the cell being typed.
 */
#include "framework/ui/editor_rastreabilidade.h"

#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/ui/botao.h"
#include "framework/ui/botao_acoes.h"
#include "framework/ui/campo.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

TGradeCelulasEditaveis::TGradeCelulasEditaveis(QWidget *AOwner)
    : QTableWidget(AOwner)
{
    // Tab is walked here, cell by cell, and handed on at the edges; Qt's own walk would wrap forever.
    setTabKeyNavigation(false);
}

// Writes the open editor's text to its cell and then closes it. The base closeEditor is called
// with NoHint so that the current cell does not move. Does nothing when no cell is being edited.
void TGradeCelulasEditaveis::ConcluirEdicao()
{
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Steps one cell at a time until it finds a visible column. With 4 columns and 2 rows, going
// forward from 3 (the end of the first row) gives 4, the start of the second; going forward from 7
// gives -1.
int TGradeCelulasEditaveis::IndiceVizinho(int AIndice, bool AProximo) const
{
    const int colunas = columnCount();
    const int total = rowCount() * colunas;
    // A negative start stands just outside the grid: with 8 cells, forward begins at 0 and
    // backward at 7. Without columns the total is 0, so the loop never reaches the division by
    // colunas.
    if (AIndice < 0)
        AIndice = AProximo ? -1 : total;
    for (int indice = AIndice + (AProximo ? 1 : -1); indice >= 0 && indice < total;
         indice += AProximo ? 1 : -1) {
        const int coluna = indice % colunas;
        if (!isColumnHidden(coluna) && columnWidth(coluna) > 0)
            return indice;
    }
    return -1;
}

// With no current cell Qt answers -1 for row and column; both are raised to 0, so the result is
// never taken by IndiceVizinho as a start from outside.
int TGradeCelulasEditaveis::IndiceAtual() const
{
    return qMax(currentRow(), 0) * columnCount() + qMax(currentColumn(), 0);
}

bool TGradeCelulasEditaveis::TemCelulaVizinha(bool AProximo) const
{
    return IndiceVizinho(IndiceAtual(), AProximo) >= 0;
}

void TGradeCelulasEditaveis::IrParaCelulaVizinha(bool AProximo)
{
    const int indice = IndiceVizinho(IndiceAtual(), AProximo);
    // The index is split back into row and column: 6 in a grid of 4 columns is row 1, column 2.
    // Without a neighbour the current cell stays.
    if (indice >= 0)
        setCurrentCell(indice / columnCount(), indice % columnCount());
}

void TGradeCelulasEditaveis::focusInEvent(QFocusEvent *AEvento)
{
    // Only focus that arrives by Tab or Shift+Tab moves the current cell. A click or a setFocus
    // with another reason keeps it, which AdicionarLote relies on.
    const bool tab = AEvento->reason() == Qt::TabFocusReason;
    if (columnCount() > 0 && (tab || AEvento->reason() == Qt::BacktabFocusReason)) {
        const int indice = IndiceVizinho(-1, tab);
        if (indice >= 0)
            setCurrentCell(indice / columnCount(), indice % columnCount());
    }
    QTableWidget::focusInEvent(AEvento);
}

bool TGradeCelulasEditaveis::focusNextPrevChild(bool AProximo)
{
    // Returning true keeps the focus in the grid. Past the edge the base class passes it to the
    // next widget. While a cell is being edited, the walk is left to closeEditor.
    if (hasFocus() && state() != EditingState && columnCount() > 0 && TemCelulaVizinha(AProximo)) {
        IrParaCelulaVizinha(AProximo);
        return true;
    }
    return QTableWidget::focusNextPrevChild(AProximo);
}

// Tab and Shift+Tab inside a cell editor arrive here as the hints EditNextItem and
// EditPreviousItem. Between cells the base class follows the hint and edits the neighbour; at the
// edge the hint is dropped, so that it does not wrap round, and the focus leaves the grid.
void TGradeCelulasEditaveis::closeEditor(QWidget *AEditor, QAbstractItemDelegate::EndEditHint ADica)
{
    const bool proximo = ADica == QAbstractItemDelegate::EditNextItem;
    if ((proximo || ADica == QAbstractItemDelegate::EditPreviousItem) && !TemCelulaVizinha(proximo)) {
        QTableWidget::closeEditor(AEditor, QAbstractItemDelegate::NoHint);
        QTableWidget::focusNextPrevChild(proximo);
        return;
    }
    QTableWidget::closeEditor(AEditor, ADica);
}

namespace {

QLabel *Rotulo(QWidget *APai, const char *ANome, const QString &ATexto, int AX, int AY, int ALargura)
{
    auto *rotulo = new QLabel(ATexto, APai);
    rotulo->setObjectName(QString::fromLatin1(ANome));
    rotulo->setGeometry(AX, AY, ALargura, 20);
    return rotulo;
}

TPainelSuperficie *Painel(QWidget *APai, const char *ANome, int AAltura)
{
    auto *painel = new TPainelSuperficie(APai);
    painel->setObjectName(QString::fromLatin1(ANome));
    painel->setFixedHeight(AAltura);
    painel->DefinirFundoDoPai(false);
    painel->DefinirCor(CorPaleta(1));
    return painel;
}

// A cell that was never filled has no item, as in a row just inserted; it reads as an empty text.
QString TextoCelula(const QTableWidget *AGrade, int ALinha, int AColuna)
{
    const QTableWidgetItem *item = AGrade->item(ALinha, AColuna);
    return item ? item->text() : QString();
}

// An existing item is reused, so its other properties, such as alignment, stay. A new one belongs
// to the grid once set.
void DefinirCelula(QTableWidget *AGrade, int ALinha, int AColuna, const QString &ATexto)
{
    if (QTableWidgetItem *item = AGrade->item(ALinha, AColuna))
        item->setText(ATexto);
    else
        AGrade->setItem(ALinha, AColuna, new QTableWidgetItem(ATexto));
}

} // namespace

TEditorRastreabilidade::TEditorRastreabilidade(QWidget *AOwner)
    : TPainelSuperficie(AOwner)
{
    setObjectName(QStringLiteral("pnlRastreabilidade"));
    setContentsMargins(10, 6, 10, 6);
    DefinirFundoDoPai(false);
    DefinirCor(CorPaleta(1));
    DefinirCorFundo(CorPaleta(0));
    DefinirRaio(8);
    auto *leiaute = new QVBoxLayout(this);
    leiaute->setContentsMargins(0, PreenchimentoSuperior, 0, PreenchimentoInferior);
    leiaute->setSpacing(0);

    // The panels take their heights from the same constants Dispor adds up, so a change to a
    // part's layout has to go through them.
    pnlLotes = Painel(this, "pnlLotes", AlturaLotes);
    lblLotes = Rotulo(pnlLotes, "lblLotes", QStringLiteral("Lotes"), 14, 0, 200);
    grdLotes = new TGradeCelulasEditaveis(pnlLotes);
    grdLotes->setObjectName(QStringLiteral("grdLotes"));
    grdLotes->setGeometry(14, 24, 606, 112);
    btnAdicionarLote = new TBotao(pnlLotes);
    btnAdicionarLote->setObjectName(QStringLiteral("btnAdicionarLote"));
    btnAdicionarLote->setGeometry(644, 24, 96, 36);
    btnExcluirLote = new TBotao(pnlLotes);
    btnExcluirLote->setObjectName(QStringLiteral("btnExcluirLote"));
    btnExcluirLote->setGeometry(644, 68, 96, 36);
    ConfigurarBotaoCrud(btnAdicionarLote, 12, bsSecundario, false);
    ConfigurarBotaoCrud(btnExcluirLote, 4, bsPerigo, false);
    AplicarVisualBotao(btnAdicionarLote, false, false);
    AplicarVisualBotao(btnExcluirLote, false, true);

    pnlSeries = Painel(this, "pnlSeries", AlturaSeries);
    lblSeries = Rotulo(pnlSeries, "lblSeries", QStringLiteral("Números de série"), 14, 0, 200);
    memSeries = new TCampoTextoLongo(pnlSeries);
    memSeries->setObjectName(QStringLiteral("memSeries"));
    memSeries->setGeometry(14, 24, 396, 105);
    memSeries->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, one line on the screen is one line of text, so a long serial is not
    // mistaken for two.
    memSeries->setLineWrapMode(QPlainTextEdit::NoWrap);
    lblAjudaSeries = new QLabel(
        QStringLiteral("Informe uma série por linha. Se o produto também controla lote, use SÉRIE;LOTE."),
        pnlSeries);
    lblAjudaSeries->setObjectName(QStringLiteral("lblAjudaSeries"));
    lblAjudaSeries->setWordWrap(true);
    lblAjudaSeries->setGeometry(440, 24, 340, 60);
    DefinirTamanhoFonte(lblAjudaSeries, 11);
    DefinirCorDoTexto(lblAjudaSeries, CorTextoCinza());

    leiaute->addWidget(pnlLotes);
    // This pixel between the two parts is the 1 that Dispor adds when both show.
    leiaute->addSpacing(1);
    leiaute->addWidget(pnlSeries);
    leiaute->addStretch();

    ConfigurarGrade();
    connect(btnAdicionarLote, &QPushButton::clicked, this, &TEditorRastreabilidade::AdicionarLote);
    connect(btnExcluirLote, &QPushButton::clicked, this, &TEditorRastreabilidade::ExcluirLote);
    // Starts with both parts and the editor itself hidden, until the owner calls Dispor for the
    // product.
    Dispor(false, false);
}

// AAnterior must not be null. When its parent has no vertical layout, the editor is still created
// as the parent's child, but its placing is left to the caller.
TEditorRastreabilidade *TEditorRastreabilidade::CriarApos(QWidget *AAnterior)
{
    QWidget *pai = AAnterior->parentWidget();
    auto *editor = new TEditorRastreabilidade(pai);
    if (auto *leiaute = qobject_cast<QVBoxLayout *>(pai ? pai->layout() : nullptr))
        leiaute->insertWidget(leiaute->indexOf(AAnterior) + 1, editor);
    return editor;
}

void TEditorRastreabilidade::ConfigurarGrade()
{
    // The columns follow the order of TColunaLote, whose values are used as column numbers when
    // the cells are filled and read. Headings, widths and that enum have to change together.
    grdLotes->setColumnCount(4);
    grdLotes->setRowCount(1);
    grdLotes->setHorizontalHeaderLabels({QStringLiteral("Lote"), QStringLiteral("Fabricação"),
                                         QStringLiteral("Validade"), QStringLiteral("Quantidade-base")});
    grdLotes->verticalHeader()->hide();
    grdLotes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLotes->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing on a cell opens its editor at once, so a row can be filled by keyboard alone, with
    // Tab between the cells.
    grdLotes->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    const int larguras[] = {220, 130, 130, 160};
    for (int coluna = 0; coluna < 4; ++coluna)
        grdLotes->setColumnWidth(coluna, larguras[coluna]);
    grdLotes->setToolTip(QStringLiteral("Fabricação e validade aceitam AAAA, MM/AA, MM/AAAA ou DD/MM/AAAA."));
    ConfigurarAjusteGrade(grdLotes, clCodigo, {clQuantidadeBase}, {});
    DefinirColunasDeValoresGrade(grdLotes, {clFabricacao, clValidade});
    AplicarAzulDeAcaoGrade(grdLotes, {});
    DefinirLinhasVisiveisGrade(grdLotes, 2);
    grdLotes->setCurrentCell(0, clCodigo);
}

// The margins (6 + 6) and padding (8 + 16) make 36. Lots alone give 36 + 159 = 195, serials alone
// 36 + 152 = 188, and both 36 + 159 + 152 + 1 = 348.
void TEditorRastreabilidade::Dispor(bool AControlaLote, bool AControlaSerie)
{
    pnlLotes->setVisible(AControlaLote);
    pnlSeries->setVisible(AControlaSerie);
    int altura =
        contentsMargins().top() + contentsMargins().bottom() + PreenchimentoSuperior + PreenchimentoInferior;
    if (AControlaLote)
        altura += AlturaLotes;
    if (AControlaSerie)
        altura += AlturaSeries + (AControlaLote ? 1 : 0);
    setFixedHeight(altura);
    setVisible(AControlaLote || AControlaSerie);
}

void TEditorRastreabilidade::ReiniciarLotes()
{
    // Comes before the rows are dropped, so a text still being typed in the first row is kept with
    // its other cells.
    grdLotes->ConcluirEdicao();
    grdLotes->setRowCount(1);
    grdLotes->setCurrentCell(0, clCodigo);
}

void TEditorRastreabilidade::MostrarLotes(const QList<TRastreabilidadeLote> &ALotes,
                                          const TFormatSettings &AFormato)
{
    PreencherGradeTextos(grdLotes, int(ALotes.size()), 4, [&](int ALinha, int AColuna) {
        const TRastreabilidadeLote &lote = ALotes.at(ALinha);
        switch (AColuna) {
        case clCodigo:
            return lote.Codigo;
        case clFabricacao:
            return lote.FabricadoEm.ParaTextoFormatado(AFormato);
        case clValidade:
            return lote.ValidoAte.ParaTextoFormatado(AFormato);
        default:
            return lote.QuantidadeBase.ParaTextoFormatado(AFormato);
        }
    });
    // Puts the current cell back on the first row, so that Excluir and typing do not act on a
    // position left from the earlier lots.
    grdLotes->setCurrentCell(0, clCodigo);
}

// Serial "A1" of lot "L7" becomes "A1;L7" with AComLote and "A1" without it. A serial with an
// empty lot code still gets the semicolon, and an empty list empties the memo.
void TEditorRastreabilidade::MostrarSeries(const QList<TRastreabilidadeSerie> &ASeries, bool AComLote)
{
    QStringList linhas;
    for (const TRastreabilidadeSerie &serie : ASeries)
        linhas.append(AComLote ? serie.Numero + u';' + serie.CodigoLote : serie.Numero);
    memSeries->DefinirTexto(linhas.join(u'\n'));
}

void TEditorRastreabilidade::LimparSeries()
{
    memSeries->clear();
}

void TEditorRastreabilidade::AdicionarLote()
{
    // Rows count from 0, so the old row count is the new row's index.
    const int linha = grdLotes->rowCount();
    grdLotes->insertRow(linha);
    grdLotes->setCurrentCell(linha, clCodigo);
    // The reason is neither Tab nor Shift+Tab, so focusInEvent leaves the new row current instead
    // of jumping to the first or last cell.
    grdLotes->setFocus(Qt::OtherFocusReason);
}

void TEditorRastreabilidade::ExcluirLote()
{
    // Closes the editor before its row goes or its cells are emptied; an editor left open could
    // write its text back into a cleared cell.
    grdLotes->ConcluirEdicao();
    if (grdLotes->rowCount() > 1) {
        // With no current row, the first one is removed.
        grdLotes->removeRow(qMax(grdLotes->currentRow(), 0));
        return;
    }
    for (int coluna = 0; coluna < grdLotes->columnCount(); ++coluna)
        DefinirCelula(grdLotes, 0, coluna, QString());
}

// Reads the cells as they are stored: a text still in an open editor counts only after it is
// committed. Empty rows are included, so positions in the list match the grid's rows.
QList<TLinhaLoteTexto> TEditorRastreabilidade::LinhasLotes() const
{
    QList<TLinhaLoteTexto> linhas;
    for (int linha = 0; linha < grdLotes->rowCount(); ++linha)
        linhas.append({TextoCelula(grdLotes, linha, clCodigo), TextoCelula(grdLotes, linha, clFabricacao),
                       TextoCelula(grdLotes, linha, clValidade),
                       TextoCelula(grdLotes, linha, clQuantidadeBase)});
    return linhas;
}

bool TEditorRastreabilidade::TentarLerLotes(const TFormatSettings &AFormato,
                                            QList<TRastreabilidadeLote> &ALotes, QString &AErro) const
{
    // The leading :: is needed because the member of the same name hides the rules unit's
    // function. LerLotes and LerSeries do the same.
    return ::TentarLerLotes(LinhasLotes(), AFormato, ALotes, AErro);
}

QList<TRastreabilidadeLote> TEditorRastreabilidade::LerLotes(const TFormatSettings &AFormato) const
{
    return ::LerLotes(LinhasLotes(), AFormato);
}

QList<TRastreabilidadeSerie> TEditorRastreabilidade::LerSeries() const
{
    // The memo goes over as one text; splitting it into lines is left to the rules unit.
    return ::LerSeries(memSeries->Texto());
}
