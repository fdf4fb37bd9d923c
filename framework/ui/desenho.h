#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

// The colour resolved to an opaque 32-bit ARGB value (alpha 255). The no-colour value resolves to 0.
quint32 CorParaARGB(const QColor &ACor);

// A rounded rectangle drawn anti-aliased: used by the button, the surface panel, the badge, the grid and the
// main window.
void PreencherRetanguloArredondado(QPainter &APintor, const QRect &ARect, int ARaio, const QColor &ACorFundo,
                                   const QColor &ACor, bool APreencherFundo);

// The caption as shown: single "&" markers removed, "&&" kept as one "&".
QString RemoverMarcadorAtalho(const QString &ATexto);
