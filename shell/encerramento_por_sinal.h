#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;
class QTimer;

// SIGTERM is how the updater and the system ask the client to close (the Linux form of a close message sent
// to the program's windows). It is answered as if the person closed every window, front to back: an open
// pop-up goes, each modal dialog is closed as its own close button would (the login's close is its Cancelar,
// a question's is No), and once none is left the main window closes, still asking its pages whether they may;
// with no main window the event loop ends. Each dialog is closed only after the one in front of it has
// returned to the code that opened it, which may open another: that one is closed in turn. A dialog that
// refuses to close (the screen lock, an update being installed) refuses the signal as it refuses the person;
// the close stays pending and is tried again until it lets go. The signal handler only writes a byte to a
// socket pair, so the work happens on the GUI thread in the event loop. One instance per process.
class TEncerramentoPorSinal final : public QObject
{
    Q_OBJECT

public:
    explicit TEncerramentoPorSinal(QObject *AParent = nullptr);
    ~TEncerramentoPorSinal() override;

    void DefinirJanelaPrincipal(QWidget *AJanela) { FJanelaPrincipal = AJanela; }

Q_SIGNALS:
    // After the close was asked for, for tests and logs.
    void EncerramentoSolicitado();

private:
    void SinalRecebido();
    void ProsseguirEncerramento();

    QSocketNotifier *FNotificador = nullptr;
    QPointer<QWidget> FJanelaPrincipal;
    QTimer *FProximoPasso = nullptr;
    bool FEncerramentoPendente = false;
};
