#pragma once

#include <QList>

class QLabel;
class QScrollArea;
class QWidget;
class TBotao;
class TForma;
class TPainelSuperficie;

// The look of edit areas, editors, buttons and action bars.

// Whether AControle is a text, memo or spin box (a date) set read-only.
bool EhSomenteLeitura(const QWidget *AControle);

// Every edit box, memo and combo box inside AContainer (at any depth) gets the surface colour (palette entry
// 1), or the muted one (entry 2) when it cannot be edited, with text in entry 4. A control counts as enabled
// only when it and every parent are. Screens run it after each change that enables, disables or locks
// editors.
void AtualizarVisualCampos(QWidget *AContainer);

// An edit area on the page background with its cards, labels, section titles and divider lines.
void AplicarVisualAreaEdicao(QScrollArea *AArea, const QList<TPainelSuperficie *> &APaineis,
                             const QList<QLabel *> &ATitulos, const QList<TForma *> &ALinhas);

// Radius 6 on the surface; a primary button flat in action blue, a danger button with the danger text.
void AplicarVisualBotao(TBotao *ABotao, bool APrincipal, bool APerigo);

// An action bar on the page background: every button directly in it gets the button look (primary for
// ABotaoPrincipal), then the danger buttons get the plain look with the danger text.
void AplicarVisualBarraAcoes(TPainelSuperficie *APainel, TBotao *ABotaoPrincipal,
                             const QList<TBotao *> &ABotoesPerigo);
