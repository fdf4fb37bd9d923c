/*
 * Draws a check box by hand on a painter the caller supplies, with every measure multiplied by one
 * scale factor. EscalaMarcacao derives that factor from a widget's font, and DesenharCaixaMarcacao
 * takes it as AEscala along with the state to show. Nothing is kept between calls, so the caller
 * passes the full state each time.
 */
#include "framework/ui/campo_marcacao.h"

#include "framework/ui/campo_moldura.h"
#include "framework/ui/padrao_visual.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal AlturaFontePadrao = 19;
constexpr qreal RaioCaixa = 4;
constexpr qreal LadoAnelFoco = 21;
constexpr qreal AfastamentoAnelFoco = 1.5;
constexpr qreal RaioAnelFoco = 5.5;
constexpr qreal CanetaAnelFoco = 2;
constexpr int AlfaAnelFoco = 110;
constexpr qreal CanetaMarca = 0.12;

} // namespace

qreal EscalaMarcacao(const QWidget *AControle)
{
    const QFont fonte = AControle->font();
    qreal pixels = fonte.pixelSize();
    // A font set in points reports a pixel size of -1, so the height is worked out from the
    // points: 14.25 pt at 96 dpi gives 19 pixels, a scale of 1.
    if (pixels <= 0)
        pixels = std::round(fonte.pointSizeF() * AControle->logicalDpiY() / 72.0);
    return std::abs(pixels) / AlturaFontePadrao;
}

void DesenharCaixaMarcacao(QPainter &APintor, bool AMarcado, bool AHabilitado, bool AFocado, qreal AX,
                           qreal AY, qreal AEscala)
{
    const qreal s = AEscala;
    const qreal lado = LadoCaixaMarcacao * s;
    // Whole pixels, and at least one, so a small font does not thin the border away.
    const qreal borda = std::max<qreal>(1, std::round(s));

    APintor.save();
    APintor.setRenderHint(QPainter::Antialiasing, true);

    if (AFocado && AHabilitado) {
        QColor corAnel = CorPaleta(11);
        corAnel.setAlpha(AlfaAnelFoco);
        APintor.setBrush(Qt::NoBrush);
        APintor.setPen(QPen(corAnel, CanetaAnelFoco * s));
        // The ring is centred on the box: 18 + 2 * 1.5 = 21 at scale 1. Its pen adds another 1
        // outside, so it reaches 2.5 beyond the box on each side.
        const qreal afastamento = AfastamentoAnelFoco * s;
        APintor.drawPath(CaminhoRetanguloArredondado(
            QRectF(AX - afastamento, AY - afastamento, LadoAnelFoco * s, LadoAnelFoco * s),
            RaioAnelFoco * s));
    }

    // Inset by half the border, so the stroke ends on the box's outer edge: at scale 1 the path is
    // 17 wide from 0.5, and the stroke covers 0 to 18.
    const QPainterPath caixa = CaminhoRetanguloArredondado(
        QRectF(AX + borda / 2, AY + borda / 2, lado - borda, lado - borda), RaioCaixa * s);
    if (AMarcado) {
        APintor.fillPath(caixa, CorPaleta(AHabilitado ? 11 : 8));
        // The mark's points are fractions of the side, so it keeps its shape at any scale.
        const QPointF marca[] = {QPointF(AX + 0.25 * lado, AY + 0.52 * lado),
                                 QPointF(AX + 0.43 * lado, AY + 0.70 * lado),
                                 QPointF(AX + 0.76 * lado, AY + 0.32 * lado)};
        APintor.setBrush(Qt::NoBrush);
        APintor.setPen(QPen(CorPaleta(1), CanetaMarca * lado, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        APintor.drawPolyline(marca, 3);
    } else {
        APintor.setBrush(CorPaleta(1));
        APintor.setPen(QPen(CorPaleta(AHabilitado ? 7 : 6), borda));
        APintor.drawPath(caixa);
    }
    APintor.restore();
}
