#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QValidator>

#include <algorithm>
#include <functional>

// The input fields of every screen. They behave as the Qt widgets they derive from and only change the look:
// a thin rounded frame (campo_moldura.h) and an own-drawn check box (campo_marcacao.h). While high contrast
// is on, Qt draws them as it would draw the plain widgets.

// What the person is told when a paste went past ALimite characters and was cut: the same words for a
// one-line field and a long one, through the dialog seam.
QString AvisoTextoColadoCortado(int ALimite);
void AvisarTextoColadoCortado(QWidget *ACampo, int ALimite);

// A text field whose limits bind only what the person types or pastes: the one limit of every one-line field
// of the program (Qt's maxLength is closed off here). Qt's maxLength cuts a text when the program sets it, so
// a stored text longer than the field (one read from the API) would be shown cut and saved back cut; here a
// text the program sets is always kept whole, whatever its length, and typing may shorten or change it but
// never make it longer than both the limit and the text it held before the keystroke. A paste (a drop, an
// input method's text of more than one character, the context menu's Paste) is new text: it is cut to what
// the limit leaves beside the text it does not replace, whatever the field held before, and the person is
// told (AvisarTextoColadoCortado). Qt's validator would refuse such a paste whole, leaving the field as it
// was without a word. A field without a limit holds what is typed to LimiteSemDefinir characters, the most
// Qt's own field took, told the same way.
//
// Undo and redo (keys or the context menu) bring back exactly the text that was there: they are never cut,
// a stored text longer than the limit included.
//
// A password field (an echo mode other than Normal) never cuts nor refuses what is typed or pasted past the
// limit: the person would get a password they never chose. The page's rule refuses it with its message.
//
// A field without the focus reads a text wider than itself from its start, each time it is shown: put in by
// the program (once or again, the same text as a record is shown again), left by the person, or made too
// wide by the field narrowing. Qt keeps the caret where the text was set or left (after it) and shows the
// end; the caret goes to the start then. While the focus is in the field, or has gone to a pop-up or another
// window for a moment, the caret stays where the person has it.
class TCampoTexto : public QLineEdit
{
    Q_OBJECT

public:
    explicit TCampoTexto(QWidget *AOwner = nullptr);

    // What a field without a limit of its own takes typed or pasted.
    static constexpr int LimiteSemDefinir = 32767;

    // At most AMaximo characters typed (0: no limit of its own).
    void DefinirLimiteDigitacao(int AMaximo);
    int LimiteDigitacao() const { return FLimiteDigitacao; }
    // The toolkit's own limit cuts what the program sets: DefinirLimiteDigitacao instead.
    void setMaxLength(int) = delete;
    // What else typing must respect (digits only, say); the field takes AValidador over. Like the limit, it
    // judges what is typed, never a text the program sets.
    void DefinirValidadorDigitacao(QValidator *AValidador);

protected:
    bool event(QEvent *AEvento) override;
    void contextMenuEvent(QContextMenuEvent *AEvento) override;
    void focusOutEvent(QFocusEvent *AEvento) override;
    void resizeEvent(QResizeEvent *AEvento) override;

private:
    friend class TValidadorDigitacao;

    // Runs AAcao as one entry of the person's (a key, a paste, an undo): judged against the text before it,
    // and a paste cut told once it is over. ADesfazer: an undo or a redo, never judged.
    bool ComoEntrada(bool ADesfazer, const std::function<bool()> &AAcao);

    // The caret to the start when no input of the person's is running (MostrarInicioSemFoco).
    void MostrarInicio();
    // The caret to the start when the field has no focus and its text is wider than it.
    void MostrarInicioSemFoco();

    QValidator::State ValidarDigitacao(QString &ATexto, int &APosicao) const;
    void InstalarValidador();

    int FLimiteDigitacao = 0;
    QValidator *FValidadorDigitacao = nullptr;
    QValidator *FValidadorCampo = nullptr; // the one the field installs, which asks ValidarDigitacao
    // While one of the person's input events runs in the field, the length its text had before the event;
    // -1 otherwise.
    qsizetype FTamanhoAntesDaEntrada = -1;
    // ... and the text, with the part of it the entry replaces (the selection, or the caret's place).
    QString FTextoAntesDaEntrada;
    int FInicioSubstituido = 0;
    int FFimSubstituido = 0;
    // A paste of this entry was cut to the limit: told once the event is over.
    mutable bool FColagemCortada = false;
    // The entry running is an undo or a redo.
    bool FDesfazendo = false;
};

// Where ACampo shows its text, in its own coordinates: its box less its frame, its text margins and Qt's
// own 2 pixels each side of the text.
QRect AreaTextoVisivel(const QLineEdit *ACampo);
// How many pixels of text ACampo shows in its box as it is now (AreaTextoVisivel's width).
int LarguraTextoVisivel(const QLineEdit *ACampo);
// The width ACampo would need to show ATexto whole.
int LarguraCampoParaTexto(const QLineEdit *ACampo, const QString &ATexto);

// Whether a field losing the focus is the person leaving it: another window taking the keyboard (a message
// box, the program switched away from) or a pop-up opening is not.
bool DeixouOCampo(const QFocusEvent &AEvento);

// Runs AAcao each time the person leaves ACampo (DeixouOCampo), and only then: a refusal told from AAcao
// (an exception goes to the application as from any event handler) is not told again when its own message
// box takes the keyboard, nor when the dialog closes. The watch belongs to the field.
void AoDeixarCampo(QWidget *ACampo, std::function<void()> AAcao);

// A list filled by adding items starts with no item selected, editable or not.
//
// A list that does not accept typing is painted flat: the field's colour, the current item and a chevron,
// instead of the style's button bevel, so it looks like the other fields. An editable one keeps Qt's
// painting under the frame.
class TCampoLista : public QComboBox
{
    Q_OBJECT

public:
    explicit TCampoLista(QWidget *AOwner = nullptr);
    // The width the closed list needs to show each of its items, and its placeholder, whole.
    int LarguraParaOsItens() const;

    // The current text (or the placeholder) as the closed list draws it: ending in an ellipsis where it is
    // wider than the room beside the arrow.
    QString TextoMostrado() const;
    // Item AIndice's text as the closed list would draw it once chosen: a person may choose any item, and
    // each must read whole in the list's width.
    QString TextoMostradoDoItem(int AIndice) const;

protected:
    void paintEvent(QPaintEvent *AEvento) override;

private:
    QRect AreaIcone(int AIndice) const;
    QRect AreaTexto(int AIndice) const;
};

// The calendar drop-down is on: a date field always offers its calendar. Tab and Shift+Tab leave the field,
// as in every other field; Qt's date field would walk its day, month and year with them (the arrow keys and
// the separators still do).
class TCampoData : public QDateEdit
{
    Q_OBJECT

public:
    explicit TCampoData(QWidget *AOwner = nullptr);

protected:
    bool focusNextPrevChild(bool ANext) override;
};

// A time of day in AFormato ("HH:mm"); Tab and Shift+Tab leave it, as they leave the date field.
class TCampoHora : public QTimeEdit
{
    Q_OBJECT

public:
    explicit TCampoHora(const QString &AFormato, QWidget *AOwner = nullptr);

protected:
    bool focusNextPrevChild(bool ANext) override;
};

// Tab leaves the field instead of typing a tab character. Like TCampoTexto, its limit binds only what the
// person types or pastes: a text the program sets is kept whole, and typing never makes it longer than both
// the limit and the text it held before. A paste is new text: it is cut before it enters the field to what
// the limit leaves beside the text it does not replace, and the person is told so (AvisoTextoColadoCortado).
//
// A paragraph longer than MaiorBloco characters is held in Qt's document as blocks of at most that many,
// each after the first marked as continuing the paragraph before it. Qt lays a block out whole, shaping and
// breaking every one of its characters, when it is shown and again at each keystroke in it: a paragraph of a
// megabyte took a second a key and seconds to show, a block of a few thousand characters takes a millisecond
// or two, and only the blocks in view are laid out. Each such block starts a line of its own on screen (cut
// after a blank where the paragraph has one near the end of the block); the text read back (Texto, a copy
// of a selection) joins them again, and Backspace or Delete on such a break only joins the two lines.
//
// The text goes in and out only through DefinirTexto and Texto: Qt's own setPlainText, toPlainText,
// insertPlainText and appendPlainText are closed off here, as they would lay a paragraph out whole, read a
// line break where a block continues, or mark a line the person starts as continuing.
class TCampoTextoLongo : public QPlainTextEdit
{
    Q_OBJECT

public:
    // The most characters a block of the document is given by the field.
    static constexpr int MaiorBloco = 4096;

    explicit TCampoTextoLongo(QWidget *AOwner = nullptr);

    // At most AMaximo characters typed or pasted (0: no limit).
    void DefinirLimiteDigitacao(int AMaximo) { FLimiteDigitacao = std::max(0, AMaximo); }
    int LimiteDigitacao() const { return FLimiteDigitacao; }

    // Shows ATexto, kept whole for Texto(), the cursor at its start.
    void DefinirTexto(const QString &ATexto);
    // The text to save. While the field has not changed since DefinirTexto, the text given there, character
    // for character: Qt's document hands a no-break space back as a plain one and a CR LF or a line separator
    // as a line break, so a text read from the API would go back altered by merely being shown. Once the
    // field changed (the person edited it, the program cleared it), what it holds.
    QString Texto() const;
    // Texto() with the blanks at both ends cut off once the field changed: what the person typed is trimmed,
    // a text received goes back as it came.
    QString TextoAparado() const;
    // Whether Texto() is empty or only blanks, read without copying the text (a summary asks at each key).
    bool EmBranco() const;
    // How many characters Texto() holds once the field changed (a line break is one), counted without
    // copying the text.
    qsizetype Tamanho() const;

    void setPlainText(const QString &) = delete;
    QString toPlainText() const = delete;
    void insertPlainText(const QString &) = delete;
    void appendPlainText(const QString &) = delete;

protected:
    void keyPressEvent(QKeyEvent *AEvento) override;
    void inputMethodEvent(QInputMethodEvent *AEvento) override;
    void insertFromMimeData(const QMimeData *AOrigem) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    // The text between the document positions AInicio and AFim as Texto() reads it.
    QString Trecho(int AInicio, int AFim) const;
    // Cuts, just before the cursor, what the person's entry added beyond the limit.
    void LimitarEntrada(qsizetype ATamanhoAntes);

    int FLimiteDigitacao = 0;
    QString FTextoDefinido;
    bool FTextoIntacto = false;
};

class TCampoMarcacao : public QCheckBox
{
    Q_OBJECT

public:
    explicit TCampoMarcacao(QWidget *AOwner = nullptr);
    explicit TCampoMarcacao(const QString &ATexto, QWidget *AOwner = nullptr);

    // Qt's check box cannot wrap its caption; this switch lets a long caption wrap onto more lines.
    bool QuebraLinha() const { return FQuebraLinha; }
    void DefinirQuebraLinha(bool AValor);

    // Where the box and the caption go, from the font and the height.
    QRectF RetanguloCaixa() const;
    int InicioLegenda() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *AEvento) override;
    // The whole control answers the mouse, caption included, as the native check box does.
    bool hitButton(const QPoint &APosicao) const override;

private:
    bool FQuebraLinha = false;
};

// Every item gets a check box when it is added. An item without Qt::ItemIsUserCheckable is a header: drawn by
// Qt, never toggled. A left press on an enabled item toggles it, on the box or on the text, and signals
// CliqueMarcacao(); so does Space on the current item.
// The size of ATexto broken between words to fit ALargura: as wide as its longest line (a word wider than
// ALargura keeps its whole width, so a check can tell it is cut), as high as its lines.
QSize TamanhoTextoQuebrado(const QFontMetrics &AMetricas, const QString &ATexto, int ALargura);

// A list of plain items that breaks a long item between words over more lines, each item as high as its
// lines, instead of cutting it or scrolling sideways.
void QuebrarItensLista(QListWidget *ALista);

class TCampoListaMarcacao : public QListWidget
{
    Q_OBJECT

public:
    explicit TCampoListaMarcacao(QWidget *AOwner = nullptr);

    // The left part of an item that holds the box; the focus rectangle surrounds the rest.
    int LarguraAreaMarcacao() const;

    // The items in AColunas columns of equal width that share the list's width, whatever width a layout or
    // a ruler gives it, each AAlturaItem pixels high; they run left to right, then on the next row. A grid
    // fixed at the designed width would drop to one column as soon as the list is a little narrower.
    void DefinirColunas(int AColunas, int AAlturaItem);
    int Colunas() const { return FColunas; }

signals:
    void CliqueMarcacao(QListWidgetItem *AItem);

protected:
    void mousePressEvent(QMouseEvent *AEvento) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvento) override;
    void resizeEvent(QResizeEvent *AEvento) override;

private:
    friend class TDelegadoListaMarcacao;

    void AplicarRegraClique(QMouseEvent *AEvento);
    void Alternar(QListWidgetItem *AItem);
    void PrepararItens(int APrimeira, int AUltima);
    void AjustarColunas();

    int FColunas = 0;
    int FAlturaItem = 0;
};
