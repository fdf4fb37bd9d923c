#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QLayout;
class QWidget;
class QMenu;

// The one look of every screen: font, palette, fixed colours. Lengths written for 96 dpi are Qt logical
// pixels as they stand: Qt scales them per screen, so screen code never scales by hand.
//
// Colours are QColor. A colour property that is not set holds the no-colour value: an invalid QColor
// (clNone); drawing code then uses the style's colour.

inline QColor clNone()
{
    return QColor();
}

inline bool CorDefinida(const QColor &ACor)
{
    return ACor.isValid();
}

// The nineteen palette entries, addressed by number (0 page background, 1 surface, 4 main text, 5 secondary
// text, 6 lines, 7 field border, 11 action blue, 13/14 success, 15/16 warning, 17/18 danger...). An entry
// outside 0..18 raises EArgumentOutOfRangeException.
QColor CorPaleta(int AEntrada);
constexpr int QuantidadeCoresPaleta = 19;

// Fixed colours of the standard, besides the palette.
QColor CorFormulario();  // #F5F7F7: form and card background
QColor CorTextoPadrao(); // #2B2F33
QColor CorTextoCinza();  // #656B72
QColor CorTextoEnfase(); // #B3483B
QColor CorFocoPadrao();  // #159B64

// The standard font: "Segoe UI" 14 pt (falling back to "Noto Sans", then "DejaVu Sans"); titles semibold.
QString FamiliaFontePadrao();
constexpr int TamanhoFontePadrao = 14;
// The family list in fallback order, for QFont::setFamilies: a machine without "Segoe UI" gets the "Noto
// Sans" the program carries (RegistrarFontePadrao), so every Linux machine draws the screens the same.
QStringList FamiliasFontePadrao();
// Registers the regular and bold "Noto Sans" carried in the program's resources with Qt's font database.
// The application object calls it before the first window; FamiliasFontePadrao calls it too, so nothing
// that asks for the standard font can miss it. Idempotent; needs the application object (false without one
// or when a file could not be registered).
bool RegistrarFontePadrao();
QFont FontePadrao();
// Weight stands in for the "Segoe UI Semibold" face name, so the family list still applies.
QFont FonteTituloPadrao();

// A control's font at ATamanho points, the rest of its font kept.
void DefinirTamanhoFonte(QWidget *AControle, int ATamanho);
// A control's text colour: WindowText (labels) and Text (editors), every colour group.
void DefinirCorDoTexto(QWidget *AControle, const QColor &ACor);
// A plain widget's own background: the palette's Window role, painted by the widget itself.
void DefinirCorDeFundo(QWidget *AControle, const QColor &ACor);

// The client height of a form whose top- and bottom-aligned panels are the items of ALeiaute: its top
// and bottom margins plus, for every visible child widget, its height (its margins included): a fixed height
// as it stands, otherwise what its content asks for.
int AlturaDosPaineis(const QLayout *ALeiaute);

// Whether its parent's layout (or a layout nested in it) places AControle; false for a hand-placed control.
bool ColocadoPorLeiaute(const QWidget *AControle);

// The look of a whole form: font families on the form and every widget in it (size 14 when AAjustarTamanho),
// the form colour #F5F7F7, and the colours a widget sets for itself mapped from the system's to the
// standard's. Widgets that are windows of their own (dialogs, pop-ups parented to the form) keep their look.
// A nil form raises EArgumentNilException.
void AplicarPadraoVisual(QWidget *AForm, bool AAjustarTamanho);
// The font AplicarPadraoVisual gives the form itself, given ahead: controls made afterwards are born in it,
// so what a form measures while it builds them (a size hint, a caption's width) is measured in the font they
// show, and no font is loaded only to be replaced. A nil form raises EArgumentNilException.
void AplicarFontePadraoFormulario(QWidget *AForm, bool AAjustarTamanho);

// The standard font for every menu of the process, present and future. A nil menu is ignored.
void AplicarPadraoVisualMenu(QMenu *AMenu);

// Linux has no system high-contrast mode: it is on only when QUELVORA_ALTO_CONTRASTE is "1". Read on every
// call, so a change shows at the next paint.
bool AltoContrasteAtivo();
