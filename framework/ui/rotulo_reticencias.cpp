#include "framework/ui/rotulo_reticencias.h"

#include <QPainter>

#include <algorithm>

QString TRotuloReticencias::TextoVisivel() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, contentsRect().width()));
}

void TRotuloReticencias::paintEvent(QPaintEvent *)
{
    QPainter Pintor(this);
    Pintor.setPen(palette().color(QPalette::WindowText));
    Pintor.setFont(font());
    Pintor.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, TextoVisivel());
}
