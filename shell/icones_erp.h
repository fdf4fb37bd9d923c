#pragma once

#include <QStringList>

class TListaIcones;

// The names of the side menu's icons, in the order the collection registers them.
QStringList NomesIconesMenu();

// The shared 24-pixel list of menu icons, drawn in #10282E. The first call creates the collection and the
// list; when that fails nothing is kept and the exception goes on, so a later call tries again.
const TListaIcones *ObterListaIconesMenu();

// Frees the list and its collection; runs by itself when the application object is destroyed. Icons already
// handed out stay valid.
void LiberarIconesMenu();
