#include "framework/ui/desenho.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

quint32 CorParaARGB(const QColor &ACor)
{
    if (!ACor.isValid())
        return 0;
    return 0xFF000000u | (ACor.rgb() & 0x00FFFFFFu);
}

void PreencherRetanguloArredondado(QPainter &APintor, const QRect &ARect, int ARaio, const QColor &ACorFundo,
                                   const QColor &ACor, bool APreencherFundo)
{
    if (ARect.isEmpty())
        return;

    const int raio = std::min({ARaio, ARect.width() / 2, ARect.height() / 2});
    const QColor cor = QColor::fromRgba(CorParaARGB(ACor));

    APintor.save();
    if (APreencherFundo)
        APintor.fillRect(ARect, QColor::fromRgba(CorParaARGB(ACorFundo)));

    if (raio <= 0) {
        APintor.fillRect(ARect, cor);
    } else {
        // The corner boxes end one pixel before the rectangle's exclusive right and bottom edges, with pixel
        // centres on whole coordinates (the model the sizes are given in). Qt puts pixel centres half a pixel
        // further on, so the path moves by half a pixel: every edge then covers its outer pixel by half,
        // left and right alike, so the anti-aliased shape stays symmetric.
        const qreal esquerda = ARect.left() + 0.5;
        const qreal topo = ARect.top() + 0.5;
        const qreal direita = ARect.left() + ARect.width() + 0.5;
        const qreal base = ARect.top() + ARect.height() + 0.5;
        const qreal diametro = 2.0 * raio;

        QPainterPath caminho;
        // With the radius at half an even side, the arcs of that side overlap by a pixel and the contour
        // doubles back there; the winding rule counts the doubled stretch as inside.
        caminho.setFillRule(Qt::WindingFill);
        caminho.arcMoveTo(QRectF(esquerda, topo, diametro, diametro), 180);
        caminho.arcTo(QRectF(esquerda, topo, diametro, diametro), 180, -90);
        caminho.arcTo(QRectF(direita - diametro - 1, topo, diametro, diametro), 90, -90);
        caminho.arcTo(QRectF(direita - diametro - 1, base - diametro - 1, diametro, diametro), 0, -90);
        caminho.arcTo(QRectF(esquerda, base - diametro - 1, diametro, diametro), 270, -90);
        caminho.closeSubpath();

        APintor.setRenderHint(QPainter::Antialiasing, true);
        APintor.setPen(Qt::NoPen);
        APintor.setBrush(cor);
        APintor.drawPath(caminho);
    }
    APintor.restore();
}

QString RemoverMarcadorAtalho(const QString &ATexto)
{
    QString resultado;
    resultado.reserve(ATexto.size());
    for (qsizetype i = 0; i < ATexto.size(); ++i) {
        if (ATexto.at(i) == QLatin1Char('&')) {
            ++i;
            if (i >= ATexto.size())
                break;
        }
        resultado.append(ATexto.at(i));
    }
    return resultado;
}
