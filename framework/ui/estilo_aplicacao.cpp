/*
 * Draws scroll bars through a palette shared by all palettes of equal colours and passes every
 * other control straight to the base style. A scroll bar's palette is reduced to a byte key of its
 * colours, which finds the kept palette or stores the given one. Installation wraps the
 * application's current style.
 */
#include "framework/ui/estilo_aplicacao.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace {

// A screen draws with a handful of colour sets; past this many the kept palettes start afresh.
constexpr qsizetype CMaximoPaletas = 64;

} // namespace

TEstiloAplicacao::TEstiloAplicacao(QStyle *ABase)
    : QProxyStyle(ABase)
{}

void TEstiloAplicacao::drawComplexControl(ComplexControl AControle, const QStyleOptionComplex *AOpcao,
                                          QPainter *APintor, const QWidget *AWidget) const
{
    const auto *barra = qstyleoption_cast<const QStyleOptionSlider *>(AOpcao);
    if (AControle != CC_ScrollBar || !barra) {
        QProxyStyle::drawComplexControl(AControle, AOpcao, APintor, AWidget);
        return;
    }
    QStyleOptionSlider comum = *barra;
    comum.palette = PaletaComum(barra->palette);
    QProxyStyle::drawComplexControl(AControle, &comum, APintor, AWidget);
}

QPalette TEstiloAplicacao::PaletaComum(const QPalette &APaleta) const
{
    QByteArray cores;
    cores.reserve(int(QPalette::NColorGroups) * int(QPalette::NColorRoles) * int(sizeof(quint64)));
    for (int grupo = 0; grupo < QPalette::NColorGroups; ++grupo)
        for (int papel = 0; papel < QPalette::NColorRoles; ++papel) {
            const QBrush &pincel = APaleta.brush(QPalette::ColorGroup(grupo), QPalette::ColorRole(papel));
            // A gradient or texture has no single colour to put in the key, so such a palette is
            // used as it is and not kept.
            if (pincel.style() != Qt::SolidPattern && pincel.style() != Qt::NoBrush)
                return APaleta;
            // The low bit keeps a painted colour apart from no brush: transparent black is 0 as a
            // number but enters the key as 1.
            const quint64 cor = pincel.style() == Qt::NoBrush ? 0 : quint64(pincel.color().rgba64()) | 1;
            cores.append(reinterpret_cast<const char *>(&cor), sizeof cor);
        }
    const auto achada = FPaletas.constFind(cores);
    if (achada != FPaletas.cend())
        return *achada;
    if (FPaletas.size() >= CMaximoPaletas)
        FPaletas.clear();
    // The first palette of a colour set is stored itself, so its identity serves the later ones.
    return *FPaletas.insert(cores, APaleta);
}

void InstalarEstiloAplicacao()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) ||
        qobject_cast<TEstiloAplicacao *>(QApplication::style()))
        return;
    // A fresh base is created by name because setStyle deletes the style it replaces, and the
    // proxy owns its base.
    QApplication::setStyle(new TEstiloAplicacao(QStyleFactory::create(QApplication::style()->name())));
}
