/*
 * Paints two simple widgets, a panel that can round its corners and a filled rectangle with a
 * one-pixel outline, and dresses them as cards and section dividers. The setters store a value and
 * ask for a repaint when it differs from the one held; the paint events then read what is stored.
 * The panel's own colour lives in its palette rather than in a field, while the colour around its
 * corners is a field.
 */
#include "framework/ui/painel.h"

#include "framework/ui/desenho.h"
#include "framework/ui/padrao_visual.h"

#include <QLabel>
#include <QPainter>

TPainelSuperficie::TPainelSuperficie(QWidget *AOwner)
    : QWidget(AOwner)
    , FCorFundo(Qt::white)
{}

void TPainelSuperficie::DefinirCorFundo(const QColor &ACorFundo)
{
    if (FCorFundo == ACorFundo)
        return;
    FCorFundo = ACorFundo;
    update();
}

void TPainelSuperficie::DefinirRaio(int ARaio)
{
    if (FRaio == ARaio)
        return;
    FRaio = ARaio;
    update();
}

QColor TPainelSuperficie::Cor() const
{
    return palette().color(QPalette::Window);
}

void TPainelSuperficie::DefinirCor(const QColor &ACor)
{
    // A colour that is merely inherited can equal ACor already; the attribute test lets the call
    // go on, so the panel gets the colour as its own and stops following its parent.
    if (Cor() == ACor && testAttribute(Qt::WA_SetPalette))
        return;
    QPalette Paleta = palette();
    Paleta.setColor(QPalette::Window, ACor);
    setPalette(Paleta);
    update();
}

void TPainelSuperficie::DefinirFundoDoPai(bool AFundoDoPai)
{
    if (FFundoDoPai == AFundoDoPai)
        return;
    FFundoDoPai = AFundoDoPai;
    update();
}

void TPainelSuperficie::paintEvent(QPaintEvent *)
{
    const QRect Cliente = contentsRect();
    QPainter Pintor(this);
    // A radius above 0 wins over FFundoDoPai. With radius 0 and the flag on nothing is painted,
    // and the parent shows through.
    if (FRaio > 0)
        PreencherRetanguloArredondado(Pintor, Cliente, FRaio, FCorFundo, Cor(), true);
    else if (!FFundoDoPai)
        Pintor.fillRect(Cliente, Cor());
}

TForma::TForma(QWidget *AOwner)
    : QWidget(AOwner)
    , FCorCaneta(Qt::black)
    , FCorPincel(Qt::white)
{}

void TForma::DefinirCorCaneta(const QColor &ACor)
{
    if (FCorCaneta == ACor)
        return;
    FCorCaneta = ACor;
    update();
}

void TForma::DefinirCorPincel(const QColor &ACor)
{
    if (FCorPincel == ACor)
        return;
    FCorPincel = ACor;
    update();
}

void TForma::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter Pintor(this);
    Pintor.fillRect(rect(), FCorPincel);
    Pintor.setPen(FCorCaneta);
    Pintor.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the rectangle's size, so a 100 x 20 widget draws 99 x
    // 19 to keep its right and bottom edges in view.
    Pintor.drawRect(rect().adjusted(0, 0, -1, -1));
}

QFont FonteSemibold(int ATamanho)
{
    QFont Fonte = FonteTituloPadrao();
    Fonte.setPointSize(ATamanho);
    Fonte.setWeight(QFont::DemiBold);
    Fonte.setItalic(false);
    Fonte.setUnderline(false);
    Fonte.setStrikeOut(false);
    return Fonte;
}

void AplicarVisualCartao(TPainelSuperficie *APainel)
{
    if (!APainel)
        return;
    APainel->DefinirFundoDoPai(false);
    APainel->DefinirCor(Qt::white);
    APainel->DefinirCorFundo(CorFormulario());
    APainel->DefinirRaio(8);
}

void AplicarVisualLinhaSecao(TForma *ALinha)
{
    if (!ALinha)
        return;
    const QColor Cor(0xEB, 0xEE, 0xF1);
    ALinha->DefinirCorCaneta(Cor);
    ALinha->DefinirCorPincel(Cor);
}

void AplicarVisualTituloSecao(QLabel *ATitulo, TForma *ALinha)
{
    // Title and line are handled apart, so either may be null.
    if (ATitulo) {
        ATitulo->setFont(FonteSemibold(15));
        QPalette Paleta = ATitulo->palette();
        Paleta.setColor(QPalette::WindowText, QColor(0x10, 0x28, 0x2E));
        ATitulo->setPalette(Paleta);
    }
    AplicarVisualLinhaSecao(ALinha);
}
