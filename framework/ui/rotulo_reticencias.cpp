/*
 * Paints a label's text shortened to its width and offers the full text as a tooltip. Painting and
 * tooltip both rely on TextoVisivel, so the tooltip appears just when the painted text differs
 * from text().
 */
#include "framework/ui/rotulo_reticencias.h"

#include "framework/ui/dica.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

QString TRotuloReticencias::TextoVisivel() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, contentsRect().width()));
}

QString TRotuloReticencias::DicaMostrada() const
{
    if (!toolTip().isEmpty())
        return toolTip();
    return TextoVisivel() != text() ? text() : QString();
}

bool TRotuloReticencias::event(QEvent *AEvento)
{
    // A label with a tooltip of its own leaves the event to QLabel; otherwise the event ends here,
    // and any tooltip still showing is hidden when nothing was cut.
    if (AEvento->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (const QString dica = DicaMostrada(); !dica.isEmpty())
            MostrarDicaNaTela(*static_cast<QHelpEvent *>(AEvento), dica, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(AEvento);
}

void TRotuloReticencias::paintEvent(QPaintEvent *)
{
    QPainter Pintor(this);
    Pintor.setPen(palette().color(QPalette::WindowText));
    Pintor.setFont(font());
    Pintor.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, TextoVisivel());
}
