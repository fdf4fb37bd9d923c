#pragma once

#include <QString>

class QLabel;
class QWidget;
class TBotao;
class TPainelSuperficie;

// What the onboarding dialogs (identification and registration wizard) share.

// The 96-pixel header in the platform's dark colour (#10282E) with the access logo (hint "Quelvora") and a
// white title of size 14, regular; the title label is answered in ATitulo.
TPainelSuperficie *CriarCabecalhoPlataforma(QWidget *AForm, QLabel *&ATitulo);

// A button of the given caption and object name, in the primary or secondary style.
TBotao *CriarBotaoPlataforma(QWidget *APai, const QString &ANome, const QString &ATexto, bool APrincipal);

// A word-wrapped label for a status line; each message gives its own tone (DefinirTextoComTom).
QLabel *CriarStatusPlataforma(QWidget *APai);
