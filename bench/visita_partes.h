#pragma once

// What bench_telas's first-visit children share: the parts of one visit (a page opened as from the menu and
// painted, then its first list to the rows painted), timed in the child's own process and printed as one
// line the parent reads.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <limits>

// The parts, in milliseconds; NaN for a part a side does not have (the plain grid fits nothing).
struct TPartesVisita
{
    double Total = 0;         // the click to the rows painted
    double Construcao = 0;    // the page (or plain tab and grid) built and put in its tab
    double PinturaPagina = 0; // then to the empty page painted
    double Pedido = 0;        // the key (F5) to the answer read: the request, the reading, the records
    double Preenchimento = 0; // then to the first paint: the grid filled and what the page does after it
    double Ajuste = 0;        // the columns fitted at the grid's paint
    double PinturaLinhas = 0; // the rest of the painting of the rows
    double Lista = 0;         // the key (F5) to the rows painted
};

inline constexpr int QuantidadePartesVisita = 8;

// "partes" and the parts in the order of the struct, said once the visit is over; then the child ends.
inline void ImprimirPartesVisita(const TPartesVisita &APartes)
{
    std::printf("partes %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f\n", APartes.Total, APartes.Construcao,
                APartes.PinturaPagina, APartes.Pedido, APartes.Preenchimento, APartes.Ajuste,
                APartes.PinturaLinhas, APartes.Lista);
    std::fflush(stdout);
}

// Watches the paints of the widgets inside ARaiz, on the clock ARelogio runs: when the first of them began
// since the last Marcar(), and when AAlvo's began. An application-wide filter sees a paint before the
// widget's own filters (a grid's fitting runs in one of those).
class TPinturasObservadas final : public QObject
{
public:
    TPinturasObservadas(const QElapsedTimer &ARelogio, QWidget *ARaiz)
        : FRelogio(ARelogio)
        , FRaiz(ARaiz)
    {
        qApp->installEventFilter(this);
    }
    ~TPinturasObservadas() override { qApp->removeEventFilter(this); }
    TPinturasObservadas(const TPinturasObservadas &) = delete;
    TPinturasObservadas &operator=(const TPinturasObservadas &) = delete;

    // From now on, watching for AAlvo (or any widget inside ARaiz when null).
    void Marcar(QWidget *AAlvo = nullptr)
    {
        FAlvo = AAlvo;
        FPrimeira = -1;
        FDoAlvo = -1;
    }

    // Runs events until the target (or, without one, anything inside ARaiz) has been painted, ten seconds at
    // most; answers whether it was.
    bool Esperar()
    {
        QElapsedTimer limite;
        limite.start();
        while ((FAlvo ? FDoAlvo : FPrimeira) < 0 && FRaiz && !limite.hasExpired(10000))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The paint that was seen ends within the events of the same pass.
        QCoreApplication::processEvents();
        return (FAlvo ? FDoAlvo : FPrimeira) >= 0;
    }

    double Primeira() const { return FPrimeira; }
    double DoAlvo() const { return FDoAlvo; }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override
    {
        if (AEvento->type() != QEvent::Paint || !AObjeto->isWidgetType() || !FRaiz)
            return false;
        auto *pintado = static_cast<QWidget *>(AObjeto);
        if (pintado != FRaiz && !FRaiz->isAncestorOf(pintado))
            return false;
        const double agora = static_cast<double>(FRelogio.nsecsElapsed()) / 1e6;
        if (FPrimeira < 0)
            FPrimeira = agora;
        if (FAlvo && FDoAlvo < 0 && (pintado == FAlvo || FAlvo->isAncestorOf(pintado)))
            FDoAlvo = agora;
        return false;
    }

private:
    const QElapsedTimer &FRelogio;
    QPointer<QWidget> FRaiz;
    QPointer<QWidget> FAlvo;
    double FPrimeira = -1;
    double FDoAlvo = -1;
};

inline double MilissegundosNoRelogio(const QElapsedTimer &ARelogio)
{
    return static_cast<double>(ARelogio.nsecsElapsed()) / 1e6;
}

inline double SemParte()
{
    return std::numeric_limits<double>::quiet_NaN();
}

// Before the timed visit: the window painted, then events run for AMilissegundos so that whatever the
// program left for later (timers, deferred deletes, the first idle paint) is over, as when a person moves to
// the menu.
inline void AguardarOcioso(int AMilissegundos)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!relogio.hasExpired(AMilissegundos))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
