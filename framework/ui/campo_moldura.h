#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;
class QWidget;

// The frame of the input fields: a thin rounded border drawn anti-aliased over the native one, blue and
// thicker while the field (or a widget inside it) has the keyboard focus, pale while disabled.

struct TEstadoMoldura
{
    bool Permitida = false; // false: the field keeps Qt's own frame
    QColor Cor;             // line colour
    int Espessura = 0;      // line width
    int Faixa = 0;          // the outer band the frame paints over (the rest of the field stays untouched)
};

// A rounded rectangle as a float path of four 90-degree arcs; a radius <= 0 gives a plain rectangle.
QPainterPath CaminhoRetanguloArredondado(const QRectF &ARetangulo, qreal ARaio);

// The width of the field's own frame as Qt draws it (0 for a field without one).
int EspessuraBordaNativa(const QWidget *ACampo);

// The field has a parent, is not an edit box without a frame, and high contrast is off.
bool MolduraPermitida(const QWidget *ACampo);

bool CampoComFoco(const QWidget *ACampo);

TEstadoMoldura EstadoMoldura(const QWidget *ACampo);

// Paints the frame of ACampo at (ADeslocamentoX, ADeslocamentoY) of APintor, touching only the outer band.
void DesenharMoldura(const QWidget *ACampo, QPainter &APintor, qreal ADeslocamentoX, qreal ADeslocamentoY,
                     int AEspessuraBordaNativa);

// Gives ACampo its frame: a mouse-transparent child laid over the whole field that paints the band after the
// field and its inner widgets (edit part, viewport, scroll bars) have painted, and repaints it whenever
// focus, enabled state, colours or size change. It lives and dies with the field.
void AnexarMoldura(QWidget *ACampo);
