#pragma once

#include <QString>

class QLabel;
class QWidget;
class TCampoTexto;
class TPesquisaFrame;

// The editors of the people pages' sections, each under its caption: the caption "lbl" + the name without its
// three-letter prefix, 20 pixels high at (AX, AY), the editor 36 pixels high 24 pixels below it.

QLabel *CriarRotuloEditor(QWidget *AConteudo, const char *ANome, const QString &ARotulo, int AX, int AY,
                          int ALargura);
TCampoTexto *CriarEditor(QWidget *AConteudo, const char *ANome, const QString &ARotulo, int AX, int AY,
                         int ALargura);
TPesquisaFrame *CriarPesquisa(QWidget *AConteudo, const char *ANome, const QString &ARotulo, int AX, int AY,
                              int ALargura);

// A save check's refusal: the focus goes to ACampo (none: stays), then EInvalidOpException with AMensagem,
// which the base page shows as a warning, so the user is left at the field to correct.
[[noreturn]] void RecusarNoCampo(QWidget *ACampo, const QString &AMensagem);
