#pragma once

#include "framework/base/formatar.h"
#include "framework/ui/validacao.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

// The error marks a person cannot see in a shown window: every visible mark must lie whole inside its parent
// and inside every ancestor up to the window (a panel, a scroll area's viewport), which clip what they hold.
// Each fault names the marked control and the ancestor that hides the mark.
inline QStringList MarcasForaDeVista(QWidget *AJanela)
{
    QStringList defeitos;
    for (const TValidacaoIndicadorErro *marca : AJanela->findChildren<TValidacaoIndicadorErro *>()) {
        if (!marca->isVisibleTo(AJanela))
            continue;
        const QString controle = marca->Controle() ? marca->Controle()->objectName() : QStringLiteral("?");
        for (const QWidget *acima = marca->parentWidget(); acima; acima = acima->parentWidget()) {
            const QRect naArea(marca->mapTo(acima, QPoint(0, 0)), marca->size());
            if (!acima->rect().contains(naArea)) {
                defeitos.append(Formatar(QStringLiteral("marca de %s fora de %s (x de %d a %d em %d pixels)"),
                                         controle, acima->objectName(), naArea.left(), naArea.right(),
                                         acima->width()));
                break;
            }
            if (acima == AJanela || acima->isWindow())
                break;
        }
    }
    return defeitos;
}

// The controls that hold a visible mark, by name, in the order of the window's children.
inline QStringList ControlesMarcados(QWidget *AJanela)
{
    QStringList nomes;
    for (const TValidacaoIndicadorErro *marca : AJanela->findChildren<TValidacaoIndicadorErro *>())
        if (marca->isVisibleTo(AJanela) && marca->Controle())
            nomes.append(marca->Controle()->objectName());
    return nomes;
}

// Every visible mark as "control: message", in the order of the window's children, joined by " / ": what a
// person reads by the fields after a refused Confirmar.
inline QString MarcasComMensagens(QWidget *AJanela)
{
    QStringList marcas;
    for (const TValidacaoIndicadorErro *marca : AJanela->findChildren<TValidacaoIndicadorErro *>())
        if (marca->isVisibleTo(AJanela) && marca->Controle())
            marcas.append(marca->Controle()->objectName() + QStringLiteral(": ") + marca->toolTip());
    return marcas.join(QStringLiteral(" / "));
}
