#pragma once

#include <QColor>
#include <QMargins>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

enum TBotaoEstilo
{
    bsPrincipal,
    bsSecundario,
    bsPerigo,
    bsSucesso,
    bsInformacao,
    bsAviso,
    bsApoio,
    bsDiscreto
};

// What the paint of one moment knows about the user's interaction with the button.
struct TBotaoEstadoInteracao
{
    bool Pressionado = false;
    bool Quente = false;
    bool Focado = false;
};

// The system's push button: it paints itself completely (no QStyle), except while high contrast is on, when
// Qt's own button drawing takes over.
//
// Besides its own properties it carries the ones Qt's push button lacks and the drawing needs: where the
// image sits next to the caption (`AlinhamentoImagem`: left, right, top, bottom or centre) with its margins
// (`MargensImagem`), and the split style (`Dividido`): a strip on the right that opens `MenuSuspenso` and
// signals CliqueSuspenso() instead of clicked().
//
// A one-line caption is never cut: a button is at least the width it was designed with and as wide as its
// caption needs. In a layout that is its size hint; a button placed by hand, or given a fixed width, widens
// itself to the right when its caption, font or width changes or it is shown, and narrows back to its
// design width when a shorter caption no longer needs the room. A caption of several lines
// (LinhasMaximas) breaks between words instead.
class TBotao : public QPushButton
{
    Q_OBJECT

public:
    explicit TBotao(QWidget *AOwner = nullptr);

    QColor CorFundo() const { return FCorFundo; }
    void DefinirCorFundo(const QColor &AValor);
    QColor CorTexto() const { return FCorTexto; }
    void DefinirCorTexto(const QColor &AValor);
    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter; other flags are dropped.
    Qt::Alignment Alinhamento() const { return FAlinhamento; }
    void DefinirAlinhamento(Qt::Alignment AValor);
    TBotaoEstilo EstiloVisual() const { return FEstiloVisual; }
    void DefinirEstiloVisual(TBotaoEstilo AValor);
    // Raises EArgumentOutOfRangeException "O raio deve ser maior ou igual a zero." for a negative radius.
    int Raio() const { return FRaio; }
    void DefinirRaio(int AValor);
    bool Arredondado() const { return FArredondado; }
    void DefinirArredondado(bool AValor);
    bool Plano() const { return FFlat; }
    void DefinirPlano(bool AValor);
    bool IconeMonocromatico() const { return FIconeMonocromatico; }
    void DefinirIconeMonocromatico(bool AValor);

    // Qt::AlignLeft (the default), Qt::AlignRight, Qt::AlignTop, Qt::AlignBottom or Qt::AlignCenter.
    Qt::Alignment AlinhamentoImagem() const { return FAlinhamentoImagem; }
    void DefinirAlinhamentoImagem(Qt::Alignment AValor);
    QMargins MargensImagem() const { return FMargensImagem; }
    void DefinirMargensImagem(const QMargins &AValor);

    bool Dividido() const { return FDividido; }
    void DefinirDividido(bool AValor);
    QMenu *MenuSuspenso() const { return FMenuSuspenso; }
    void DefinirMenuSuspenso(QMenu *AMenu);

    // The split strip's width (0 when not split) and the part of the button the caption and icon use.
    int LarguraDivisao() const;
    QRect AreaLegenda() const;

    // The width that shows the whole caption on one line beside the icon and the split strip.
    int LarguraIdeal() const;
    // The width ALegenda needs in AFonte on one line with the caption's margins, without icon or split strip.
    static int LarguraLegenda(const QString &ALegenda, const QFont &AFonte);

    // The caption set, then the width fitted to it (see the class comment).
    void setText(const QString &ATexto);

    // The most lines the caption may take (1 unless set; at least 1). A caption wider than its room breaks
    // between words over up to that many lines; what still does not fit ends in an ellipsis.
    int LinhasMaximas() const { return FLinhasMaximas; }
    void DefinirLinhasMaximas(int AValor);
    // The caption's lines as the next paint draws them at the present size.
    QStringList LinhasLegenda() const;
    // The height that shows the caption's lines when the button is ALargura wide.
    int AlturaLegenda(int ALargura) const;

    // The interaction state the next paint uses.
    TBotaoEstadoInteracao EstadoInteracao() const;

    // 150 x 40, the size every button starts with, widened to LarguraIdeal: a layout never cuts a caption.
    QSize sizeHint() const override;
    // As wide as the caption needs, one line high.
    QSize minimumSizeHint() const override;

signals:
    void CliqueSuspenso();

protected:
    void paintEvent(QPaintEvent *AEvento) override;
    void keyPressEvent(QKeyEvent *AEvento) override;
    void mousePressEvent(QMouseEvent *AEvento) override;
    void mouseReleaseEvent(QMouseEvent *AEvento) override;
    void enterEvent(QEnterEvent *AEvento) override;
    void leaveEvent(QEvent *AEvento) override;
    void showEvent(QShowEvent *AEvento) override;
    void resizeEvent(QResizeEvent *AEvento) override;
    void changeEvent(QEvent *AEvento) override;

private:
    void AbrirSuspenso();
    void FecharSuspenso();
    void AcomodarLegenda();

    Qt::Alignment FAlinhamento = Qt::AlignHCenter;
    QColor FCorFundo;
    QColor FCorTexto;
    TBotaoEstilo FEstiloVisual = bsSecundario;
    int FRaio = 8;
    bool FArredondado = true;
    bool FFlat = true;
    bool FIconeMonocromatico = true;
    int FLinhasMaximas = 1;

    Qt::Alignment FAlinhamentoImagem = Qt::AlignLeft;
    QMargins FMargensImagem{0, 0, 8, 0};
    bool FDividido = false;
    QPointer<QMenu> FMenuSuspenso;
    bool FSuspensoPressionado = false;
    // The width the page gave the button, and the one AcomodarLegenda set last (-1: none yet): a width that
    // differs from the last one set was given by the page and is the new design width.
    int FLarguraDesenho = -1;
    int FLarguraAcomodada = -1;
};

// Opens AMenu under AControle, its left edge at the control's, or above the control where the work area of
// the control's screen has no room below it (a page's footer sits at the screen's bottom edge): left to Qt,
// the screen's edge pushed the menu up over the control, or, where Qt measures against the whole screen,
// a panel at the bottom hid its lower border.
void AbrirMenuJuntoDe(QWidget *AControle, QMenu *AMenu);
