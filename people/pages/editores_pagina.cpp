#include "people/pages/editores_pagina.h"

#include "framework/base/excecoes.h"
#include "framework/ui/campo.h"
#include "framework/ui/pesquisa_frame.h"

#include <QLabel>

QLabel *CriarRotuloEditor(QWidget *AConteudo, const char *ANome, const QString &ARotulo, int AX, int AY,
                          int ALargura)
{
    auto *rotulo = new QLabel(ARotulo, AConteudo);
    rotulo->setObjectName(QStringLiteral("lbl") + QLatin1String(ANome + 3));
    rotulo->setGeometry(AX, AY, ALargura, 20);
    return rotulo;
}

TCampoTexto *CriarEditor(QWidget *AConteudo, const char *ANome, const QString &ARotulo, int AX, int AY,
                         int ALargura)
{
    CriarRotuloEditor(AConteudo, ANome, ARotulo, AX, AY, ALargura);
    auto *editor = new TCampoTexto(AConteudo);
    editor->setObjectName(QLatin1String(ANome));
    editor->setGeometry(AX, AY + 24, ALargura, 36);
    return editor;
}

TPesquisaFrame *CriarPesquisa(QWidget *AConteudo, const char *ANome, const QString &ARotulo, int AX, int AY,
                              int ALargura)
{
    CriarRotuloEditor(AConteudo, ANome, ARotulo, AX, AY, ALargura);
    auto *frame = new TPesquisaFrame(AConteudo);
    frame->setObjectName(QLatin1String(ANome));
    frame->setGeometry(AX, AY + 24, ALargura, 36);
    return frame;
}

void RecusarNoCampo(QWidget *ACampo, const QString &AMensagem)
{
    if (ACampo)
        ACampo->setFocus();
    throw EInvalidOpException(AMensagem);
}
