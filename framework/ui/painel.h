#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class QLabel;

// A panel that paints itself as a rounded surface: the corners in CorFundo (the colour of what lies around
// it), the surface in the panel's colour. With Raio 0 it paints like a plain panel. Forms use it for every
// plain panel they build, so every panel can become a card.
//
// Qt has no outer margins: the outer margins of a panel are its contentsMargins here. The panel paints only
// inside contentsRect(), so what lies under the margins is the parent's, as if outside the panel; the
// panel's inner padding is the contents margins of its layout.
class TPainelSuperficie : public QWidget
{
    Q_OBJECT

public:
    explicit TPainelSuperficie(QWidget *AOwner = nullptr);

    // The colour painted outside the rounded corners. Default white.
    QColor CorFundo() const { return FCorFundo; }
    void DefinirCorFundo(const QColor &ACorFundo);
    // Corner radius in logical pixels; 0 (the default) paints a plain panel.
    int Raio() const { return FRaio; }
    void DefinirRaio(int ARaio);

    // The panel's own colour (the palette's Window role, which children inherit as their parent's colour).
    QColor Cor() const;
    void DefinirCor(const QColor &ACor);
    // A plain panel shows its parent's background instead of its colour while this is on (the default), as
    // a panel on a themed surface should; a rounded panel always paints its colour.
    bool FundoDoPai() const { return FFundoDoPai; }
    void DefinirFundoDoPai(bool AFundoDoPai);

protected:
    void paintEvent(QPaintEvent *AEvento) override;

private:
    QColor FCorFundo;
    int FRaio = 0;
    bool FFundoDoPai = true;
};

// A rectangle shape with a pen (its one-pixel outline) and a brush (its fill): the divider under a section
// title.
class TForma : public QWidget
{
    Q_OBJECT

public:
    explicit TForma(QWidget *AOwner = nullptr);

    QColor CorCaneta() const { return FCorCaneta; }
    void DefinirCorCaneta(const QColor &ACor);
    QColor CorPincel() const { return FCorPincel; }
    void DefinirCorPincel(const QColor &ACor);

protected:
    void paintEvent(QPaintEvent *AEvento) override;

private:
    QColor FCorCaneta;
    QColor FCorPincel;
};

// "Segoe UI Semibold" at ATamanho points, no other style (with the standard family's fallbacks).
QFont FonteSemibold(int ATamanho);

// A white rounded card on the form background: own background, white, CorFundo #F5F7F7, Raio 8.
void AplicarVisualCartao(TPainelSuperficie *APainel);
// The divider line under a section title: pen and brush #EBEEF1.
void AplicarVisualLinhaSecao(TForma *ALinha);
// A section title ("Segoe UI Semibold" 15, #10282E) and its divider line.
void AplicarVisualTituloSecao(QLabel *ATitulo, TForma *ALinha);
