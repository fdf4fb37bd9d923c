#pragma once

#include "framework/ui/campo.h"
#include "framework/ui/pesquisa_frame.h"

#include <QString>

class QLabel;
class QWidget;

// The editors of the people pages' sections, each under its caption: the caption "lbl" + the name without its
// three-letter prefix, 20 pixels high at (AX, AY), the editor 36 pixels high 24 pixels below it.

QLabel *CriarRotuloEditor(QWidget *AConteudo, const char *ANome, const QString &ARotulo, int AX, int AY,
                          int ALargura);
template<class TEditor>
TEditor *CriarComRotulo(QWidget *AConteudo, const char *ANome, const QString &ARotulo, int AX, int AY,
                        int ALargura)
{
    CriarRotuloEditor(AConteudo, ANome, ARotulo, AX, AY, ALargura);
    auto *editor = new TEditor(AConteudo);
    editor->setObjectName(QLatin1String(ANome));
    editor->setGeometry(AX, AY + 24, ALargura, 36);
    return editor;
}

inline TCampoTexto *CriarEditor(QWidget *AConteudo, const char *ANome, const QString &ARotulo, int AX, int AY,
                                int ALargura)
{
    return CriarComRotulo<TCampoTexto>(AConteudo, ANome, ARotulo, AX, AY, ALargura);
}

inline TPesquisaFrame *CriarPesquisa(QWidget *AConteudo, const char *ANome, const QString &ARotulo, int AX,
                                     int AY, int ALargura)
{
    return CriarComRotulo<TPesquisaFrame>(AConteudo, ANome, ARotulo, AX, AY, ALargura);
}

// A save check's refusal: the focus goes to ACampo (none: stays), then EInvalidOpException with AMensagem,
// which the base page shows as a warning, so the user is left at the field to correct.
[[noreturn]] void RecusarNoCampo(QWidget *ACampo, const QString &AMensagem);
