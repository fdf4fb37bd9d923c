/*
 * Creates the captions above editors and turns a refused check into a focused field and an
 * exception.
 */
#include "people/pages/editores_pagina.h"

#include "framework/base/excecoes.h"

#include <QLabel>

QLabel *CriarRotuloEditor(QWidget *AConteudo, const char *ANome, const QString &ARotulo, int AX, int AY,
                          int ALargura)
{
    auto *rotulo = new QLabel(ARotulo, AConteudo);
    // Skips three characters, so "edtNome" gives "lblNome"; ANome must have at least three.
    rotulo->setObjectName(QStringLiteral("lbl") + QLatin1String(ANome + 3));
    rotulo->setGeometry(AX, AY, ALargura, 20);
    return rotulo;
}

void RecusarNoCampo(QWidget *ACampo, const QString &AMensagem)
{
    if (ACampo)
        ACampo->setFocus();
    throw EInvalidOpException(AMensagem);
}
