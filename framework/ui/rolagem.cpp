/*
 * Turns wheel events over a scroll area's widgets into steps of its vertical scroll bar. The
 * constructor puts one filter object on the area and on each descendant in the same window; each
 * filter passes the wheel delta to Rolar and swallows the event only when Rolar answers true. The
 * filters keep a plain pointer to their owner, which owns them, so they are freed with it.
 */
#include "framework/ui/rolagem.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int DeltaPorEntalhe = 120;
constexpr int PixelsPorEntalhe = 60;

} // namespace

TRolagemPelaRoda::TRolagemPelaRoda(QScrollArea *AArea, std::function<bool()> AAtiva)
    : FArea(AArea)
    , FAtiva(std::move(AAtiva))
{
    if (!AArea)
        return;
    Desviar(AArea);
    // A child in a window of its own (a combo box's drop-down list) is not part of the area.
    for (QWidget *Controle : AArea->findChildren<QWidget *>())
        if (Controle->window() == AArea->window())
            Desviar(Controle);
}

TRolagemPelaRoda::~TRolagemPelaRoda() = default;

void TRolagemPelaRoda::Desviar(QWidget *AControle)
{
    FDesvios.push_back(std::make_unique<TRolagemDesvioDaRoda>(this, AControle));
}

bool TRolagemPelaRoda::Rolar(int ADeltaRoda)
{
    if (ADeltaRoda == 0 || !FArea)
        return false;
    if (FAtiva && !FAtiva())
        return false;
    // Division drops the remainder: 240 is two notches, or 120 pixels up, and -180 is one notch
    // down. A delta under 120, such as 40 from a fine wheel or touchpad, would give zero and so
    // counts as one.
    int Entalhes = ADeltaRoda / DeltaPorEntalhe;
    if (Entalhes == 0)
        Entalhes = ADeltaRoda > 0 ? 1 : -1;
    QScrollBar *Barra = FArea->verticalScrollBar();
    const qint64 Posicao = qint64(Barra->value()) - qint64(Entalhes) * PixelsPorEntalhe;
    Barra->setValue(int(std::clamp<qint64>(Posicao, Barra->minimum(), Barra->maximum())));
    // True even when the bar was already at its end, so the control below does not react to the
    // wheel there.
    return true;
}

bool TRolagemPelaRoda::TratarRodaDoFormulario(QWheelEvent &AMensagem)
{
    if (!FArea)
        return false;
    QWidget *Alvo = QApplication::widgetAt(AMensagem.globalPosition().toPoint());
    if (!Alvo || (Alvo != FArea && !FArea->isAncestorOf(Alvo)))
        return false;
    if (!Rolar(AMensagem.angleDelta().y()))
        return false;
    AMensagem.accept();
    return true;
}

TRolagemDesvioDaRoda::TRolagemDesvioDaRoda(TRolagemPelaRoda *ADono, QWidget *AControle)
    : FDono(ADono)
    , FControle(AControle)
{
    AControle->installEventFilter(this);
}

TRolagemDesvioDaRoda::~TRolagemDesvioDaRoda()
{
    if (FControle)
        FControle->removeEventFilter(this);
}

bool TRolagemDesvioDaRoda::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    if (AObjeto != FControle || AEvento->type() != QEvent::Wheel)
        return false;
    auto *Roda = static_cast<QWheelEvent *>(AEvento);
    if (!FDono->Rolar(Roda->angleDelta().y()))
        return false;
    Roda->accept();
    return true;
}
