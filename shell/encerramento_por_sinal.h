#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;

// SIGTERM is how the updater and the system ask the client to close (the Linux form of a close message sent
// to the program's windows). It is answered as if the user had closed the window in front: a modal dialog in
// front of everything is closed first (the login, a message box), otherwise the main window, which still asks
// its pages whether they may close; with no window at all the event loop ends. The signal handler only writes
// a byte to a socket pair, so the work happens on the GUI thread in the event loop. One instance per process.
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

    QSocketNotifier *FNotificador = nullptr;
    QPointer<QWidget> FJanelaPrincipal;
};
