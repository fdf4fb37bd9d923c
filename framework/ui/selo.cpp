/*
 * Paints a pill-shaped badge and picks the colours of each tone, which message labels can borrow
 * too. Changes of text, font, parent or width limit all end in AjustarLargura, which fixes the
 * widget's width. Painting then works from that width: TextoVisivel shortens the text to fit it
 * and CoresTom gives the colours for the current tone and look. A change of tone only repaints.
 */
#include "framework/ui/selo.h"

#include "framework/ui/desenho.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int MargemHorizontal = 10;
constexpr int MargemVertical = 3;

struct TCoresTom
{
    QColor Fundo;
    QColor Texto;
};

// Chooses between two sets: palette entries for the action-blue look, whose text colours come from
// CorTextoDoTom, and fixed colours otherwise. In both, the neutral tone leaves the switch and
// takes the return after it.
TCoresTom CoresTom(TSeloTom ATom, bool AAzulDeAcao)
{
    if (AAzulDeAcao) {
        switch (ATom) {
        case stSucesso:
            return {CorPaleta(14), CorTextoDoTom(ATom)};
        case stInformacao:
            return {CorPaleta(12), CorTextoDoTom(ATom)};
        case stAlerta:
            return {CorPaleta(16), CorTextoDoTom(ATom)};
        case stPerigo:
            return {CorPaleta(18), CorTextoDoTom(ATom)};
        case stNeutro:
            break;
        }
        return {CorPaleta(2), CorTextoDoTom(ATom)};
    }
    switch (ATom) {
    case stSucesso:
        return {QColor(0xE9, 0xF1, 0xE6), QColor(0x15, 0x9B, 0x64)};
    case stInformacao:
        return {QColor(0xE9, 0xEF, 0xFA), QColor(0x20, 0x4A, 0x80)};
    case stAlerta:
        return {QColor(0xFF, 0xF3, 0xD6), QColor(0x8A, 0x5A, 0x00)};
    case stPerigo:
        return {QColor(0xFA, 0xEB, 0xE9), QColor(0xB3, 0x48, 0x3B)};
    case stNeutro:
        break;
    }
    return {QColor(0xEE, 0xF0, 0xF3), QColor(0x4A, 0x55, 0x63)};
}

} // namespace

QColor CorTextoDoTom(TSeloTom ATom)
{
    switch (ATom) {
    case stSucesso:
        return CorPaleta(13);
    case stInformacao:
        return CorPaleta(11);
    case stAlerta:
        return CorPaleta(15);
    case stPerigo:
        return CorPaleta(17);
    case stNeutro:
        break;
    }
    return CorPaleta(5);
}

void DefinirTextoComTom(QLabel *ARotulo, const QString &ATexto, TSeloTom ATom)
{
    if (!ARotulo)
        return;
    DefinirCorDoTexto(ARotulo, CorTextoDoTom(ATom));
    ARotulo->setText(ATexto);
}

// The font comes first because the starting height is measured with it. The width is set to 0 here
// as well, since AjustarLargura does nothing for a badge without a parent.
TSelo::TSelo(QWidget *AOwner)
    : QWidget(AOwner)
{
    QFont Fonte = FontePadrao();
    Fonte.setPointSize(10);
    Fonte.setBold(true);
    setFont(Fonte);
    setFixedWidth(0);
    resize(0, sizeHint().height());
}

void TSelo::DefinirTexto(const QString &ATexto)
{
    if (FTexto == ATexto)
        return;
    FTexto = ATexto;
    AjustarLargura();
    update();
}

void TSelo::DefinirTom(TSeloTom ATom)
{
    if (FTom == ATom)
        return;
    FTom = ATom;
    update();
}

void TSelo::AplicarAzulDeAcao()
{
    FAzulDeAcao = true;
    // No width call is needed: a changed font comes back through changeEvent, which refits the
    // badge. Nothing turns this look off again.
    setFont(FonteSemibold(11));
    update();
}

void TSelo::AjustarLargura()
{
    // A text set before the badge has a parent is fitted later, when changeEvent sees
    // ParentChange.
    if (!parentWidget())
        return;
    // A text 45 pixels wide gives 45 + 20 = 65, or 50 if FLarguraMaxima is 50.
    setFixedWidth(FTexto.isEmpty() ? 0
                                   : std::min(FLarguraMaxima, fontMetrics().horizontalAdvance(FTexto) +
                                                                  2 * MargemHorizontal));
    // sizeHint answers the present width, so the layout has to ask for it again.
    updateGeometry();
}

void TSelo::DefinirLarguraMaxima(int AValor)
{
    if (FLarguraMaxima == AValor)
        return;
    FLarguraMaxima = AValor;
    AjustarLargura();
    update();
}

QString TSelo::TextoVisivel() const
{
    // Measured as the width was: a text as wide as its room shows whole.
    const int Sala = std::max(0, width() - 2 * MargemHorizontal);
    if (fontMetrics().horizontalAdvance(FTexto) <= Sala)
        return FTexto;
    return fontMetrics().elidedText(FTexto, Qt::ElideRight, Sala);
}

QColor TSelo::CorFundoTom() const
{
    return CoresTom(FTom, FAzulDeAcao).Fundo;
}

QColor TSelo::CorTextoTom() const
{
    return CoresTom(FTom, FAzulDeAcao).Texto;
}

int TSelo::AlturaPilula() const
{
    // The sample is fixed and does not depend on FTexto, so badges with the same font have pills
    // of the same height, with or without text.
    return fontMetrics().size(Qt::TextSingleLine, QStringLiteral("Ág")).height() + 2 * MargemVertical;
}

QSize TSelo::sizeHint() const
{
    return QSize(width(), AlturaPilula());
}

void TSelo::paintEvent(QPaintEvent *)
{
    QPainter Pintor(this);
    const QColor CorControle = palette().color(QPalette::Window);
    // The whole rectangle is filled first, so the area outside the pill is painted even when there
    // is no text.
    Pintor.fillRect(rect(), CorControle);
    if (FTexto.isEmpty())
        return;
    // The pill is centred and shrinks only when the widget is lower than it: height 30 and pill 22
    // put it at y 4 with radius 11.
    const int Altura = qMin(height(), AlturaPilula());
    const QRect Pilula(0, (height() - Altura) / 2, width(), Altura);
    const TCoresTom Cores = CoresTom(FTom, FAzulDeAcao);
    PreencherRetanguloArredondado(Pintor, Pilula, Altura / 2, CorControle, Cores.Fundo, true);
    Pintor.setPen(Cores.Texto);
    Pintor.setFont(font());
    // Plain text: an "&" is shown as it is, never taken as a mnemonic.
    Pintor.drawText(Pilula, Qt::AlignCenter | Qt::TextSingleLine, TextoVisivel());
}

void TSelo::changeEvent(QEvent *AEvento)
{
    // The base class handles the event first, then the width is measured again. A new parent
    // matters because it is what allows the width to be set.
    QWidget::changeEvent(AEvento);
    if (AEvento->type() == QEvent::FontChange || AEvento->type() == QEvent::ParentChange)
        AjustarLargura();
}
