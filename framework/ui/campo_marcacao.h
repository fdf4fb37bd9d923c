#pragma once

#include <QtGlobal>

class QPainter;
class QWidget;

// The check box of the system, drawn the same in a check box and in a check list. Its geometry follows the
// font, so a larger font gives a larger box: s = font height in pixels / 19 (1 for the standard font).

// Side of the box at s = 1.
constexpr qreal LadoCaixaMarcacao = 18;

// s for the widget's font.
qreal EscalaMarcacao(const QWidget *AControle);

// One box with its top-left corner at (AX, AY): the focus ring (focused and enabled only), the box, and the
// check mark when checked.
void DesenharCaixaMarcacao(QPainter &APintor, bool AMarcado, bool AHabilitado, bool AFocado, qreal AX,
                           qreal AY, qreal AEscala);
