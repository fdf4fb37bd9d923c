#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QTableView;
class QTableWidget;
class QPainter;
class QStyleOptionViewItem;
class QRect;
class QFont;
class TCampoListaMarcacao;
class TPainelSuperficie;
struct TGradeMedidasFonte;

// The look of one cell of the action-blue grid, as the page's callback may change it.
struct TGradeCelulaVisual
{
    QColor CorTexto;
    QColor CorSelo;
    bool Selo = false;
    bool Semibold = false;
    int TamanhoFonte = 0;
};

using TGradeConfigurarCelula = std::function<void(int AColuna, int ALinha, TGradeCelulaVisual &AVisual)>;

// What a column shows, as the fitting and the layout check read it. A value (money, a quantity, a price, a
// percentage, a date or time, a document number, a code, a CPF/CNPJ, a status or badge, a unit) has a bounded
// form and is read whole or not at all: its column is as wide as its widest value and its title, never less.
// A name a row is read by (the main column and the names the page marks) is whole when it fits and takes the
// spare room. Any other free text (a description, a note, a fantasy name, an address, a reason) takes up to
// 1.5 times its design and gives up its room down to its title, cut with an ellipsis and a tooltip.
enum class TEspecieColuna
{
    Valor,
    Nome,
    TextoLivre
};

// The kind's word in the layout check's lines ("valor", "nome", "texto livre").
QString NomeEspecieColuna(TEspecieColuna AEspecie);

// What the fitting knows of one column: the page's preferred width (0 or less: left alone), the header's and
// the widest data cell's measured widths (already padded, 0 for a column without text), whether it holds a
// name a row is read by (kept whole, like the main column, before any other free text is wider than its
// title) or a value (never cut), and the header's width with its title broken between words over two lines
// (0: the same as on one line).
struct TGradeMedidaColuna
{
    int Preferida = 0;
    int Cabecalho = 0;
    int Conteudo = 0;
    bool Nome = false;
    int CabecalhoQuebrado = 0;
    bool Valor = false;
};

// The fitting arithmetic with no widget: the new width of every column, -1 for a column left alone.
// ALarguraCliente is the client width; the grid line width counts once per fitted column.
QList<int> CalcularLargurasGrade(const QList<TGradeMedidaColuna> &AMedidas, bool AModoConteudo,
                                 int ALarguraCliente, int ALarguraLinha, int AColunaPrincipal);
// The widths CalcularLargurasGrade gives; when they reach past the client width and the titles broken over
// two lines narrow them, the widths fitted to the broken titles instead, ADuasLinhas then telling that some
// title no longer fits on one line (the header takes two).
QList<int> CalcularLargurasGradeComTitulos(const QList<TGradeMedidaColuna> &AMedidas, bool AModoConteudo,
                                           int ALarguraCliente, int ALarguraLinha, int AColunaPrincipal,
                                           bool &ADuasLinhas);
// The width ATitulo takes in AFonte broken between words over two lines, the break that makes the wider line
// narrowest; a title of one word takes its whole width.
int LarguraTituloEmDuasLinhas(const QFont &AFonte, const QString &ATitulo);
// ATitulo as drawn in ALargura pixels: one line where it fits, else two, broken between words at the first
// break (from the end) that fits both; where none does, the break of LarguraTituloEmDuasLinhas.
QStringList LinhasTituloGrade(const QFont &AFonte, const QString &ATitulo, int ALargura);
// Content mode: a read-only grid where some column with a preferred width has content.
bool ModoConteudoGrade(const QList<TGradeMedidaColuna> &AMedidas, bool AEditavel);
// Matrix mode: the label column, then the client width shared equally by the others (at least 96 each).
QList<int> CalcularLargurasMatriz(int AColunas, int ALarguraRotulo, int ACabecalhoRotulo, int ALarguraCliente,
                                  int ALarguraLinha);
// ANumero * ANumerador / ADenominador for the non-negative values of the fitting: the product in 64 bits (no
// overflow), halves rounded up; -1 for a zero denominator.
int MulDivArredondado(int ANumero, int ANumerador, int ADenominador);
// h = row count, then h = (h * 31 + text length) mod 1000000007 for every data cell, row by row.
qint64 AssinaturaConteudoGrade(int ALinhas, int AColunas, const std::function<int(int, int)> &AComprimento);
// The grid's own signature: its data rows (the header row is not a row of a QTableWidget).
qint64 AssinaturaConteudoGrade(const QTableWidget *AGrade);

// The plain flat look, drawn by the program rather than the style: an item delegate paints the data cells
// and a header view of ours the column titles (QTableWidget's horizontal header), both installed here.
class TGradeDesenho final : public QObject
{
    Q_OBJECT

public:
    explicit TGradeDesenho(QTableWidget *AGrade);
    QTableWidget *Grade() const { return FGrade; }

private:
    QTableWidget *FGrade = nullptr;
};

// Fits the column widths to content and width, draws the action-blue look, and shows the full text of a
// truncated cell as its tool tip. An event filter on the grid and its viewport refits on show, on resize and
// on a paint whose content changed, and answers the tool-tip request; the object is the grid's child, so it
// and its filters go with the grid.
// The grid's model tells when its content changes (cells written, rows or columns added, removed or moved,
// cleared, sorted); only then are the cells read again, once, for the signature and each column's widest
// text, from the texts the fill handed over when the grid was filled whole (PreencherGradeTextos) rather than
// back through the items. A text's width is measured once per font and resolution and kept for every grid
// drawing in that font, so a page opened anew measures only texts no page measured before, and a paint or a
// resize of unchanged content reads no cell.
class TGradeAjuste final : public QObject
{
    Q_OBJECT

public:
    explicit TGradeAjuste(QTableWidget *AGrade);
    ~TGradeAjuste() override;

    void Configurar(int AColunaPrincipal, const QList<int> &AColunasADireita,
                    const QList<int> &AColunasCentralizadas);
    // The columns besides the main one holding the names a row is read by (a client and its seller, a
    // product and its presentation, an item and its reason): showing rows, they read whole before any other
    // column is wider than its title, and are cut (an ellipsis, the whole text as a tooltip) only once every
    // other column is at its title.
    void DefinirColunasDeNomes(const QList<int> &AColunas);
    // The columns besides the right-aligned and centred ones (numbers, badges) that show a value of bounded
    // form (a date, a document number, a code, a CPF/CNPJ): never cut, in a grid typed in as in one showing
    // rows.
    void DefinirColunasDeValores(const QList<int> &AColunas);
    void Ajustar();
    void DistribuirMatriz(int ALarguraRotulo);
    void AplicarAzulDeAcao(const TGradeConfigurarCelula &AConfigurar);
    // The fill's texts, row by row (AColunas a row; the columns after them empty), for the reading after a
    // fill of the whole grid; any later change of the model drops them.
    void TextosPreenchidos(int ALinhas, int AColunas, QList<QString> ATextos);

    QTableWidget *Grade() const { return FGrade; }
    bool AzulDeAcao() const { return FAzulDeAcao; }
    int ColunaPrincipal() const { return FColunaPrincipal; }
    const QList<int> &ColunasADireita() const { return FColunasADireita; }
    const QList<int> &ColunasCentralizadas() const { return FColunasCentralizadas; }
    const QList<int> &ColunasDeNomes() const { return FColunasDeNomes; }
    // Whether AColuna holds a name a row is read by: the main column and the ones DefinirColunasDeNomes
    // gave.
    bool ColunaDeNome(int AColuna) const
    {
        return AColuna == FColunaPrincipal || FColunasDeNomes.contains(AColuna);
    }
    // What AColuna shows, as the fitting takes it: a name (ColunaDeNome), a value (a right-aligned or centred
    // column, or one DefinirColunasDeValores gave), else a free text.
    TEspecieColuna EspecieColuna(int AColuna) const;
    QList<int> Preferidas() const { return FPreferidas; }
    qint64 Assinatura() const { return FAssinatura; }
    // How many fittings ran: lets a caller see that a repaint of unchanged content did not fit again.
    int QuantidadeAjustes() const { return FQuantidadeAjustes; }
    // How many cell texts the fitting read back from the cells (a fill's own texts are not read) and how many
    // text widths it measured (not found among those any grid measured in the font): lets a caller see that a
    // paint or a scroll of unchanged content reads nothing.
    qint64 QuantidadeTextosLidos() const { return FTextosLidos; }
    qint64 QuantidadeLargurasMedidas() const { return FLargurasMedidas; }

    // The measures the fitting uses, through the same fonts as the drawing.
    int Preenchimento() const { return FAzulDeAcao ? 10 : 6; }
    int LarguraCabecalho(int AColuna) const;
    // The header's width with its title broken over two lines.
    int LarguraCabecalhoQuebrado(int AColuna) const;
    // The client width at which a grid showing rows cuts no text: every name whole, every other column up to
    // 1.5 times its design, each title on one line; 0 when the widths do not follow the texts (a matrix, a
    // grid typed in or without rows).
    int LarguraSemCortes() const;
    // Whether the fitting broke some title over two lines, the header taking their height.
    bool CabecalhoEmDuasLinhas() const { return FCabecalhoDuasLinhas; }
    // The font AColuna's title is measured and drawn in.
    QFont FonteCabecalho(int AColuna) const;
    int LarguraConteudo(int AColuna) const;
    int LarguraTextoCelula(int AColuna, int ALinha) const;
    bool CelulaTruncada(int AColuna, int ALinha) const;

    // The look a cell is drawn in (ALinha -1: the header row): the standard one, then the page's callback.
    TGradeCelulaVisual VisualCelula(int AColuna, int ALinha) const;
    // The drawing of one cell; ALinha -1 is the header row.
    void DesenharCelula(QPainter &APintor, const QRect &ARect, int AColuna, int ALinha, bool ASelecionada,
                        bool AFocada) const;

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

private:
    QList<TGradeMedidaColuna> Medidas() const;
    QFont FonteCelula(const TGradeCelulaVisual &AVisual) const;
    void DefinirCabecalhoDuasLinhas(bool ADuasLinhas);
    QString TextoCelula(int AColuna, int ALinha) const;
    // ADepois: -1 instead of shaping a text's new pairs now, FormarPendentes shaping them all in one line.
    int LarguraTextoDados(int AColuna, int ALinha, const QString &ATexto, bool ADepois = false) const;
    int LarguraMedida(int AVariante, const TGradeCelulaVisual *AVisual, const QString &ATexto,
                      bool ADepois = false) const;
    int LarguraNoVisual(const TGradeCelulaVisual &AVisual, const QString &ATexto, bool ADepois = false) const;
    void FormarPendentes() const;
    void MarcarConteudoAlterado();
    void EsquecerTextosPreenchidos() const;
    void MarcarLinhasAlteradas(int APrimeira, int AUltima);
    QString ChaveFonte() const;
    bool ValidarLarguras() const;
    void LerConteudo() const;
    bool LerLinhasAlteradas() const;
    qint64 AssinaturaAtual() const;
    void AtualizarPreferidas();
    int LarguraLinhaGrade() const;
    bool Editavel() const;

    bool FAzulDeAcao = false;
    TGradeConfigurarCelula FConfigurarCelula;
    bool FAjustando = false;
    QList<int> FAplicadas;
    qint64 FAssinatura = -1;
    int FColunaPrincipal = -1;
    QList<int> FColunasADireita;
    QList<int> FColunasCentralizadas;
    QList<int> FColunasDeNomes;
    QList<int> FColunasDeValores;
    bool FCabecalhoDuasLinhas = false;
    QTableWidget *FGrade = nullptr;
    int FUltimoPPI = 0;
    int FLarguraRotuloMatriz = 0;
    QList<int> FPreferidas;
    int FQuantidadeAjustes = 0;
    // What the last reading of the cells found; read again only after the model reports a change. A change
    // of some rows' texts alone (FPrimeiraLinhaAlterada to FUltimaLinhaAlterada) reads just those rows: each
    // cell's text length and width are kept, row by row, so the signature and the widest texts follow
    // without reading the rest.
    mutable bool FConteudoAlterado = true;
    // Whether the cells were read after a change since the last fitting: the next paint fits again.
    mutable bool FLidoDesdeAjuste = true;
    mutable int FPrimeiraLinhaAlterada = -1;
    mutable int FUltimaLinhaAlterada = -1;
    mutable qint64 FAssinaturaAtual = -1;
    mutable QList<int> FMaiorTexto;
    mutable QList<int> FComprimentos;
    mutable QList<int> FLargurasCelulas;
    // The widths measured in each font variant (shared with every grid drawing in that font); FChaveFonte is
    // the grid's font and resolution they were looked up for.
    mutable QHash<int, std::shared_ptr<TGradeMedidasFonte>> FLarguras;
    mutable QString FChaveFonte;
    // Whether the widths kept are the grid's font's as this paint draws it (a cell then learns from them
    // whether its text fits).
    bool FLargurasServemPintura = false;
    bool FFonteAlterada = false;
    // What the last fill of the whole grid wrote, until it is read or the model changes again.
    mutable QList<QString> FTextosPreenchidos;
    mutable int FLinhasPreenchidas = -1;
    mutable int FColunasPreenchidas = 0;
    mutable qint64 FTextosLidos = 0;
    mutable qint64 FLargurasMedidas = 0;
    // The viewport is the grid's child made before this object, so it may be gone when this one goes.
    QPointer<QWidget> FViewport;
};

// Forgets the widths every grid measured in every font, as at the program's start (a grid already fitted
// keeps its own): what a benchmark of a page's first visit in a session needs.
void EsquecerLargurasMedidas();
void AplicarDesenhoGrade(QTableWidget *AGrade);
// The register grids' behaviour: the header as the one fixed row (one empty data row to start), rows 34 high,
// whole-row single selection, nothing typed in the cells, and the view following a dragged scroll thumb.
void ConfigurarGradeSelecaoLinhas(QTableWidget *AGrade);
void ConfigurarAjusteGrade(QTableWidget *AGrade, int AColunaPrincipal, const QList<int> &AColunasADireita,
                           const QList<int> &AColunasCentralizadas);
// The name columns of an already fitted grid besides the main one (TGradeAjuste::DefinirColunasDeNomes).
void DefinirColunasDeNomesGrade(QTableWidget *AGrade, const QList<int> &AColunas);
// The value columns of an already fitted grid besides its right-aligned and centred ones
// (TGradeAjuste::DefinirColunasDeValores).
void DefinirColunasDeValoresGrade(QTableWidget *AGrade, const QList<int> &AColunas);
void DistribuirMatrizGrade(QTableWidget *AGrade, int ALarguraRotulo);
void AplicarAzulDeAcaoGrade(QTableWidget *AGrade, const TGradeConfigurarCelula &AConfigurar);
TGradeAjuste *AjusteDaGrade(const QTableWidget *AGrade);
// The width AGrade needs, its frame and scroll bar as they are, to cut no text
// (TGradeAjuste::LarguraSemCortes); 0 for a grid whose widths do not follow its texts.
int LarguraGradeSemCortes(const QTableWidget *AGrade);
// Replaces a grid's rows with ALinhas rows (one empty row for none) of AColunas texts, ATexto(row, column)
// each. The view, the fitting and the grid's cell signals hear of it once, as one change of every cell, not
// once per cell; a sorted grid sorts the new rows once at the end.
void PreencherGradeTextos(QTableWidget *AGrade, int ALinhas, int AColunas,
                          const std::function<QString(int ALinha, int AColuna)> &ATexto);
// Writes one row's AColunas texts, ATexto(column) each, in place: the view, the fitting and the grid's cell
// signals hear of it once, as one change of that row's cells, and the other rows are neither written nor
// read.
void EscreverLinhaGrade(QTableWidget *AGrade, int ALinha, int AColunas,
                        const std::function<QString(int AColuna)> &ATexto);

// Makes AGrade as high as its frame, its header, ALinhas whole rows of its default height and a sideways
// scroll bar while one shows: the rows its layout gives it. The height follows what the grid's frame around
// its rows comes to be (the header's height in the look applied later, a scroll bar appearing), so ALinhas
// rows stay in view whole; the layout check reads ALinhas back (LinhasVisiveisGrade) to see that they do.
void DefinirLinhasVisiveisGrade(QTableView *AGrade, int ALinhas);
// The rows DefinirLinhasVisiveisGrade gave AGrade; 0 when it was never called.
int LinhasVisiveisGrade(const QTableView *AGrade);

// The new height of a check list that shows all its items: the non-client part (less a horizontal bar's
// height when one shows), the rows, and one scroll-bar height when laid out in columns.
int AlturaListaMarcacao(int AAltura, int AAlturaCliente, bool ABarraHorizontal, int AAlturaBarra,
                        int AColunas, int AQuantidadeItens, int AAlturaItem);
// A QListWidget has no columns (Columns 0): one item per row.
void AjustarAlturaListaMarcacao(TCampoListaMarcacao *ALista, TPainelSuperficie *APainel);
