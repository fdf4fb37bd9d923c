#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QScrollArea;
class QWheelEvent;
class QWidget;
class TRolagemDesvioDaRoda;

// Makes the mouse wheel scroll an edit area from anywhere over it: a wheel turn over any control that was
// inside the area when this object was made scrolls the area, and the control (a combo box, say) never sees
// it. While the condition answers false, the controls get the wheel as usual.
class TRolagemPelaRoda final
{
public:
    // A null condition means always active.
    TRolagemPelaRoda(QScrollArea *AArea, std::function<bool()> AAtiva);
    ~TRolagemPelaRoda();
    TRolagemPelaRoda(const TRolagemPelaRoda &) = delete;
    TRolagemPelaRoda &operator=(const TRolagemPelaRoda &) = delete;

    // Scrolls by whole notches of 60 pixels (at least one) against the delta's sign, within the bar's range;
    // false for a zero delta, while the condition is false, or once the area is gone.
    bool Rolar(int ADeltaRoda);
    // For a form's own wheel handler: scrolls when the control under the mouse is the area or inside it, and
    // then accepts the event and answers true.
    bool TratarRodaDoFormulario(QWheelEvent &AMensagem);

private:
    void Desviar(QWidget *AControle);

    QPointer<QScrollArea> FArea;
    std::function<bool()> FAtiva;
    std::vector<std::unique_ptr<TRolagemDesvioDaRoda>> FDesvios;
};

// The hook on one control: an event filter that hands the control's wheel events to its owner first. It is
// removed when the hook is freed; a control that dies first takes the filter with it.
class TRolagemDesvioDaRoda final : public QObject
{
    Q_OBJECT

public:
    TRolagemDesvioDaRoda(TRolagemPelaRoda *ADono, QWidget *AControle);
    ~TRolagemDesvioDaRoda() override;

    QWidget *Controle() const { return FControle; }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

private:
    TRolagemPelaRoda *FDono;
    QPointer<QWidget> FControle;
};
