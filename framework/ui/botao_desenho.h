#pragma once

#include "framework/ui/botao.h"

#include <QColor>
#include <QStringList>

class QFontMetrics;
class QPainter;

// The colours one paint of a button uses.
struct TBotaoCores
{
    QColor Fundo;   // the face
    QColor Texto;   // caption, monochrome icon, split chevron
    QColor Externa; // around the rounded corners
    QColor Foco;    // the focus ring, when there is one
    QColor Borda;   // the outer rounded shape: ring, 1-pixel border, or the face itself
};

// The colour with its hue-luminance-saturation luminance (0 to 240) lowered by AUnidades, never below 0.
QColor EscurecerCor(const QColor &ACor, int AUnidades);

// The style's own colours, used while CorFundo / CorTexto hold no colour. ACorPai is the parent's colour
// (invalid without a parent); only bsDiscreto takes it, white without one.
QColor CorFundoEstiloBotao(TBotaoEstilo AEstilo, const QColor &ACorPai);
QColor CorTextoEstiloBotao(TBotaoEstilo AEstilo);

// The colour the button's parent shows behind it; invalid without a parent.
QColor CorPaiBotao(const TBotao &ABotao);

// The caption AVisivel (mnemonic markers removed) laid out in a room ALargura wide: one line when it fits,
// else broken between words (never inside one) over up to ALinhasMaximas lines, the last one taking the
// rest; a line that still does not fit ends in an ellipsis. Empty for an empty caption.
QStringList DisporLegenda(const QString &AVisivel, const QFontMetrics &AMetricas, int ALargura,
                          int ALinhasMaximas);

// The gap between the icon and the caption beside it: the image margins, never less than a minimum.
int EspacoIconeLegenda(const TBotao &ABotao);

// The caption's lines, and the height that shows them, for the button ALarguraBotao wide.
QStringList LinhasLegendaBotao(const TBotao &ABotao, const QFontMetrics &AMetricas, int ALarguraBotao);
int AlturaLegendaBotao(const TBotao &ABotao, const QFontMetrics &AMetricas, int ALarguraBotao);

TBotaoCores CoresBotao(const TBotao &ABotao, const TBotaoEstadoInteracao &AEstado);

// The whole button: supersampled face and frame, split strip, icon and caption. A face is supersampled once
// for all buttons of one look (size, colours, corners, ring, split strip) and kept for the next paint.
void DesenharBotao(const TBotao &ABotao, QPainter &APintor, const TBotaoEstadoInteracao &AEstado);
// How many faces were supersampled so far, for the tests to see one look drawn once.
qint64 QuantidadeFacesBotaoDesenhadas();
