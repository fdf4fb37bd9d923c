#pragma once

#include "framework/domain/rastreabilidade_regras.h"
#include "framework/ui/painel.h"

#include <QList>
#include <QTableWidget>

class QLabel;
class TBotao;
class TCampoTextoLongo;
struct TFormatSettings;

// A grid whose cells a person fills in order: Tab and Shift+Tab walk its cells, typed or not, and leave the
// grid only past its last (or before its first) cell, so the fields after it stay reachable by keyboard.
// Reached by Tab it starts at its first cell, by Shift+Tab at its last, so a walk through the window meets
// every cell once each way. A hidden column (or one of width 0) is not walked.
class TGradeCelulasEditaveis final : public QTableWidget
{
    Q_OBJECT

public:
    explicit TGradeCelulasEditaveis(QWidget *AOwner = nullptr);

    // The cell being typed keeps what was typed, and its editor closes.
    void ConcluirEdicao();

protected:
    void focusInEvent(QFocusEvent *AEvento) override;
    bool focusNextPrevChild(bool AProximo) override;
    void closeEditor(QWidget *AEditor, QAbstractItemDelegate::EndEditHint ADica) override;

private:
    // The cell after the current one (AProximo) or before it, in reading order, as row * columns + column;
    // -1 when there is none. Starting from -1 gives the first (or last) cell.
    int IndiceVizinho(int AIndice, bool AProximo) const;
    int IndiceAtual() const;
    // Whether the current cell has one after it (AProximo) or before it.
    bool TemCelulaVizinha(bool AProximo) const;
    void IrParaCelulaVizinha(bool AProximo);
};

// The editor's controls a line dialog names as its own (its rules mark them, its tests reach them through the
// dialog): the dialog derives from this and takes them from the editor in one assignment.
struct TControlesRastreabilidade
{
    TPainelSuperficie *pnlLotes = nullptr;
    TGradeCelulasEditaveis *grdLotes = nullptr;
    TBotao *btnAdicionarLote = nullptr;
    TBotao *btnExcluirLote = nullptr;
    TPainelSuperficie *pnlSeries = nullptr;
    TCampoTextoLongo *memSeries = nullptr;
    QLabel *lblAjudaSeries = nullptr;
};

// The lots and serial numbers of one traced document line, as every traced line edits them: the lot grid
// ("Lote", "Fabricação", "Validade", "Quantidade-base") with its Adicionar and Excluir buttons, and the
// serial memo, one "SÉRIE" or "SÉRIE;LOTE" a line, with its help. Each part shows only when the product
// controls it, the editor only when either shows, and its height is always its padding plus what shows, so
// a dialog fits its height to it. What the cells and lines read as, and whether they close with the line,
// is the rules unit's (rastreabilidade_regras.h).
class TEditorRastreabilidade final : public TPainelSuperficie, public TControlesRastreabilidade
{
    Q_OBJECT

public:
    enum TColunaLote
    {
        clCodigo,
        clFabricacao,
        clValidade,
        clQuantidadeBase
    };

    explicit TEditorRastreabilidade(QWidget *AOwner = nullptr);

    // An editor laid out right under AAnterior, in the vertical layout of AAnterior's parent (a dialog's
    // content panel, so the editor spans the dialog's width).
    static TEditorRastreabilidade *CriarApos(QWidget *AAnterior);

    // Shows the lot part when AControlaLote, the serial part when AControlaSerie, and the editor when either
    // shows; then takes the height of what shows.
    void Dispor(bool AControlaLote, bool AControlaSerie);
    // The grid back to one data row: the rows after the first are dropped, the first keeps its cells (a
    // person who typed a lot and then picked the product again does not type it twice).
    void ReiniciarLotes();
    // One row per lot (one empty row for none): its code, its dates as AFormato writes them and its
    // QuantidadeBase as it stands.
    void MostrarLotes(const QList<TRastreabilidadeLote> &ALotes, const TFormatSettings &AFormato);
    // One line per serial, "SÉRIE;LOTE" when AComLote.
    void MostrarSeries(const QList<TRastreabilidadeSerie> &ASeries, bool AComLote);
    void LimparSeries();

    // A row after the last, made current on its "Lote" cell, with the focus on the grid.
    void AdicionarLote();
    // The current row out, the rows under it moving up; the only row is emptied instead.
    void ExcluirLote();

    // The cells of every data row, in order.
    QList<TLinhaLoteTexto> LinhasLotes() const;
    bool TentarLerLotes(const TFormatSettings &AFormato, QList<TRastreabilidadeLote> &ALotes,
                        QString &AErro) const;
    QList<TRastreabilidadeLote> LerLotes(const TFormatSettings &AFormato) const;
    QList<TRastreabilidadeSerie> LerSeries() const;

    // What a line dialog names as its own, handed over whole.
    const TControlesRastreabilidade &Controles() const { return *this; }

    QLabel *lblLotes = nullptr;
    QLabel *lblSeries = nullptr;

    static constexpr int AlturaLotes = 159;
    static constexpr int AlturaSeries = 152;
    static constexpr int PreenchimentoSuperior = 8;
    static constexpr int PreenchimentoInferior = 16;

private:
    void ConfigurarGrade();
};
