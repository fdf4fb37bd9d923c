#pragma once

#include <QColor>

#include <cstdlib>

// Two colours equal within a small tolerance per channel: anti-aliasing and scaling may move a channel by one
// or two steps between machines.
inline bool Parecidas(QRgb A, QRgb B, int ATolerancia = 2)
{
    return std::abs(qRed(A) - qRed(B)) <= ATolerancia && std::abs(qGreen(A) - qGreen(B)) <= ATolerancia &&
           std::abs(qBlue(A) - qBlue(B)) <= ATolerancia;
}
