#pragma once

#include "framework/base/formatar.h"
#include "framework/ui/botao.h"
#include "framework/ui/form_base.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <memory>

// What a person would see cut or drawn over in a shown window: a button anywhere in it whose caption ends in
// an ellipsis; and in its content panels (every visible panel whose name holds "Conteudo": a page's sections,
// a dialog's main panel) a caption of a check box or of a label that does not wrap narrower than its text, a
// wrapping label shorter than its text, a control drawn past its panel's right or bottom edge, or two
// controls whose drawn parts meet. A label or check box counts only as wide as its text, so a generous box
// around a short caption is no fault.
inline QStringList DefeitosDeDisposicao(QWidget *AJanela)
{
    QStringList defeitos;
    for (const TBotao *botao : AJanela->findChildren<TBotao *>()) {
        if (!botao->isVisibleTo(AJanela) || botao->text().contains(QChar(0x2026)))
            continue;
        const QStringList linhas = botao->LinhasLegenda();
        if (std::any_of(linhas.cbegin(), linhas.cend(),
                        [](const QString &ALinha) { return ALinha.contains(QChar(0x2026)); }))
            defeitos.append(Formatar(QStringLiteral("%s cortado (\"%s\" em %d pixels)"), botao->objectName(),
                                     linhas.join(QLatin1Char('|')), botao->width()));
    }
    const auto temTexto = [](const QWidget *AControle) {
        const auto *rotulo = qobject_cast<const QLabel *>(AControle);
        return qobject_cast<const QCheckBox *>(AControle) || (rotulo && !rotulo->wordWrap());
    };
    const auto desenhado = [&](QWidget *AControle) {
        QRect area = AControle->geometry();
        if (temTexto(AControle))
            area.setWidth(std::min(area.width(), AControle->sizeHint().width()));
        return area;
    };
    for (QWidget *conteudo : AJanela->findChildren<QWidget *>()) {
        if (!conteudo->objectName().contains(QStringLiteral("Conteudo")) || !conteudo->isVisibleTo(AJanela))
            continue;
        QList<QWidget *> controles;
        for (QWidget *controle : conteudo->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (controle->isVisibleTo(AJanela) && !controle->objectName().isEmpty())
                controles.append(controle);
        for (QWidget *controle : std::as_const(controles)) {
            if (temTexto(controle) && controle->width() < controle->sizeHint().width())
                defeitos.append(Formatar(QStringLiteral("%s cortado (%d de %d pixels)"),
                                         controle->objectName(), controle->width(),
                                         controle->sizeHint().width()));
            if (const auto *rotulo = qobject_cast<const QLabel *>(controle);
                rotulo && rotulo->wordWrap() && !rotulo->text().isEmpty() &&
                rotulo->heightForWidth(rotulo->width()) > rotulo->height())
                defeitos.append(Formatar(QStringLiteral("%s cortado em altura (%d de %d pixels)"),
                                         rotulo->objectName(), rotulo->height(),
                                         rotulo->heightForWidth(rotulo->width())));
            if (desenhado(controle).bottom() >= conteudo->height())
                defeitos.append(Formatar(QStringLiteral("%s abaixo do painel (até %d de %d pixels)"),
                                         controle->objectName(), desenhado(controle).bottom(),
                                         conteudo->height()));
            if (desenhado(controle).right() >= conteudo->width())
                defeitos.append(Formatar(QStringLiteral("%s além do painel (até %d de %d pixels)"),
                                         controle->objectName(), desenhado(controle).right(),
                                         conteudo->width()));
        }
        for (qsizetype i = 0; i < controles.size(); ++i)
            for (qsizetype j = i + 1; j < controles.size(); ++j)
                if (desenhado(controles.at(i)).intersects(desenhado(controles.at(j))))
                    defeitos.append(
                        Formatar(QStringLiteral("%s sobre %s (de %d a %d e de %d a %d pixels)"),
                                 controles.at(i)->objectName(), controles.at(j)->objectName(),
                                 desenhado(controles.at(i)).left(), desenhado(controles.at(i)).right(),
                                 desenhado(controles.at(j)).left(), desenhado(controles.at(j)).right()));
    }
    return defeitos;
}

// A dialog as it opens, created empty and shown: what DefeitosDeDisposicao finds in it, in one line (empty
// when nothing), so a failed comparison shows it.
template<class TDialogo>
QString DefeitosDoDialogo()
{
    std::unique_ptr<TDialogo> dialogo(CriarFormulario<TDialogo>(nullptr));
    dialogo->show();
    QCoreApplication::processEvents();
    return DefeitosDeDisposicao(dialogo.get()).join(QStringLiteral("; "));
}
