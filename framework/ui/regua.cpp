/*
 * Snaps hand-placed child widgets to a 12-column grid and keeps them on it as the container
 * changes width. The constructor turns each child's design left and width into a column and a
 * span, once, and the later passes work from those records, so rounding errors do not build up
 * from one resize to the next. Posicionar turns the records back into pixels for the present
 * width, and the event filter runs it again on a resize that changes the contents width. Children
 * added after construction are not recorded and so not placed.
 */
#include "framework/ui/regua.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// To whole pixels and whole columns, halves to the even neighbour (std::nearbyint in the default rounding
// mode): the ruler's columns and places are defined with this rounding (tst_grade holds a half to it).
int Arredondar(double AValor)
{
    return int(std::nearbyint(AValor));
}

// The order of the tests matters: a QPushButton is also a QAbstractButton, so it has to be asked
// for first. A push button follows the ruler only when it spans two columns or more; other
// buttons, such as check boxes, keep their design width.
bool RedimensionaControle(QWidget *AControle, int AColunas)
{
    if (qobject_cast<QPushButton *>(AControle))
        return AColunas > 1;
    if (qobject_cast<QAbstractButton *>(AControle))
        return false;
    // A QLabel sizes to its text unless it wraps its words: the wrapped label is the fixed-width one.
    if (auto *rotulo = qobject_cast<QLabel *>(AControle))
        return rotulo->wordWrap();
    return true;
}

// An aligned child is one a layout places, so the ruler leaves it to the layout.
bool Alinhado(const QWidget *AContainer, QWidget *AControle)
{
    return AContainer->layout() && AContainer->layout()->indexOf(AControle) >= 0;
}

} // namespace

double LarguraColunaRegua(int ALarguraCliente)
{
    // A client width of 888 gives (888 - 24) / 12 = 72. At 24 or less the result is zero or
    // negative, which callers must rule out before dividing by it.
    return (ALarguraCliente - CalhaRegua) / 12.0;
}

TReguaItem ColunasDaPosicaoRegua(int ALeft, int AWidth, double ALarguraColuna)
{
    TReguaItem item;
    // With 72-pixel columns, left 240 gives 216 / 72 + 1 = column 4, and width 192 gives 216 / 72
    // = 3 columns. The column is limited to 12 first, so the span's upper limit of 13 - Coluna is
    // at least 1, as std::clamp requires, and no item passes column 12.
    item.Coluna = std::clamp(Arredondar((ALeft - CalhaRegua) / ALarguraColuna) + 1, 1, 12);
    item.Colunas = std::clamp(Arredondar((AWidth + CalhaRegua) / ALarguraColuna), 1, 13 - item.Coluna);
    return item;
}

QRect PosicaoDaColunaRegua(const TReguaItem &AItem, double ALarguraColuna)
{
    // Both edges are rounded, and the width is their difference, so neighbours stay one gutter
    // apart. With 72.5-pixel columns, a one-column item in column 1 runs from 24 to 72 (72.5 to
    // even), and column 2 starts at 96 (96.5 to even), 24 further on.
    const int left = Arredondar(CalhaRegua + ALarguraColuna * (AItem.Coluna - 1));
    const int largura =
        Arredondar(CalhaRegua + ALarguraColuna * (AItem.Coluna + AItem.Colunas - 1) - CalhaRegua) - left;
    return QRect(left, 0, largura, 0);
}

TRegua::TRegua(QWidget *AContainer, const QList<QWidget *> &AIgnorar)
    : QObject(AContainer)
    , FContainer(AContainer)
{
    const double coluna = LarguraColunaRegua(AContainer->contentsRect().width());
    if (coluna > 0) {
        for (QObject *filho : AContainer->children()) {
            auto *controle = qobject_cast<QWidget *>(filho);
            if (!controle || controle->isWindow() || AIgnorar.contains(controle) ||
                Alinhado(AContainer, controle))
                continue;
            TReguaItem item = ColunasDaPosicaoRegua(controle->x() - AContainer->contentsRect().left(),
                                                    controle->width(), coluna);
            item.Controle = controle;
            item.Redimensiona = RedimensionaControle(controle, item.Colunas);
            item.Largura = controle->width();
            // The record holds a plain pointer, so it must leave the list when the control dies;
            // ControleDestruido only compares the address and does not use the object.
            connect(controle, &QObject::destroyed, this, &TRegua::ControleDestruido);
            FItens.append(item);
        }
    }
    AContainer->installEventFilter(this);
    Posicionar();
}

TRegua::~TRegua()
{
    if (FContainer)
        FContainer->removeEventFilter(this);
}

void TRegua::ControleDestruido(QObject *AControle)
{
    FItens.removeIf([AControle](const TReguaItem &AItem) { return AItem.Controle == AControle; });
}

void TRegua::Posicionar()
{
    // The flag stops a resize caused by this very pass from starting another one inside it.
    if (FPosicionando || !FContainer)
        return;
    FPosicionando = true;
    FUltimaLargura = FContainer->contentsRect().width();
    const double coluna = LarguraColunaRegua(FUltimaLargura);
    if (coluna > 0)
        for (const TReguaItem &item : std::as_const(FItens)) {
            // The contents rectangle is the client area, so left positions count from its edge.
            const QRect posicao =
                PosicaoDaColunaRegua(item, coluna).translated(FContainer->contentsRect().left(), 0);
            if (item.Redimensiona)
                item.Controle->setGeometry(posicao.left(), item.Controle->y(), posicao.width(),
                                           item.Controle->height());
            else
                item.Controle->move(posicao.left(), item.Controle->y());
        }
    // A second pass, because the room is measured from the neighbours' geometry, which is right
    // only after all of them have been moved. A control designed 100 wide whose neighbour now
    // starts 80 to the right becomes 80 wide, and gets its 100 back when the room returns.
    for (const TReguaItem &item : std::as_const(FItens))
        if (!item.Redimensiona)
            item.Controle->resize(std::min(item.Largura, EspacoAteOProximo(item)), item.Controle->height());
    FPosicionando = false;
}

// A neighbour shares the row when the two vertical ranges overlap and its column is greater; with
// none, the result is the largest int, so the design width wins in the caller's std::min.
// isHidden() is true only for a control hidden itself, so controls still count before their page
// is first shown.
int TRegua::EspacoAteOProximo(const TReguaItem &AItem) const
{
    const QRect area = AItem.Controle->geometry();
    int espaco = std::numeric_limits<int>::max();
    for (const TReguaItem &outro : FItens) {
        const QRect lado = outro.Controle->geometry();
        // A control the page hides takes no room.
        if (outro.Controle == AItem.Controle || outro.Controle->isHidden() || outro.Coluna <= AItem.Coluna ||
            lado.bottom() < area.top() || lado.top() > area.bottom())
            continue;
        espaco = std::min(espaco, lado.left() - area.left());
    }
    return std::max(espaco, 0);
}

bool TRegua::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    // A change of height alone moves nothing. Hiding or showing a control does not come through
    // here either, so the room is measured afresh only at the next call of Posicionar.
    if (AObjeto == FContainer && AEvento->type() == QEvent::Resize &&
        FContainer->contentsRect().width() != FUltimaLargura)
        Posicionar();
    return QObject::eventFilter(AObjeto, AEvento);
}

TRegua *CriarRegua(QWidget *AContainer)
{
    return new TRegua(AContainer, {});
}

TRegua *CriarReguaIgnorando(QWidget *AContainer, const QList<QWidget *> &AIgnorar)
{
    return new TRegua(AContainer, AIgnorar);
}
