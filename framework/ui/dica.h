#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QHelpEvent;
class QWidget;

// The tooltip that holds the whole of a value shown cut (a viewed value, a lookup's description, a grid's
// cell, an ellipsis label). Qt sizes a tooltip to its longest line and breaks a plain text only at blanks,
// and only when it is wider than the screen: a long run without blanks, or a long line on a screen Qt does
// not ask, ran past the screen's edge and was cut there.

// ATexto broken into lines (at blanks where it has them, anywhere in a run too long for a line) that each fit
// a tooltip on the screen at APosicaoGlobal; a text that fits comes back as it is.
QString DicaQueCabeNaTela(const QString &ATexto, const QPoint &APosicaoGlobal);

// Shows ATexto as AWidget's tooltip where AEvento asks, broken to fit that screen; ARetangulo, in AWidget's
// coordinates, is where the tooltip stays while the mouse is in it (as QToolTip::showText takes it).
void MostrarDicaNaTela(const QHelpEvent &AEvento, const QString &ATexto, QWidget *AWidget,
                       const QRect &ARetangulo = QRect());
