#pragma once

// What bench_telas, its child program and the minimal program share: waiting for a window to be painted, and
// a child's way of saying its window is on screen.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <cstdio>

// Resident memory of this process in kB (VmRSS).
inline qint64 MemoriaResidente()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Runs events until AAlvo, or a widget inside it, has been painted after the object was made (or ten seconds
// passed). A window whose children cover it paints only them, so any of them counts.
class TEsperaPintura final : public QObject
{
public:
    explicit TEsperaPintura(QWidget *AAlvo)
        : FAlvo(AAlvo)
    {
        qApp->installEventFilter(this);
    }
    ~TEsperaPintura() override { qApp->removeEventFilter(this); }
    TEsperaPintura(const TEsperaPintura &) = delete;
    TEsperaPintura &operator=(const TEsperaPintura &) = delete;

    bool Esperar()
    {
        QElapsedTimer relogio;
        relogio.start();
        while (!FPintado && FAlvo && !relogio.hasExpired(10000))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return FPintado;
    }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override
    {
        if (AEvento->type() == QEvent::Paint && FAlvo && AObjeto->isWidgetType()) {
            auto *pintado = static_cast<QWidget *>(AObjeto);
            if (pintado == FAlvo || FAlvo->isAncestorOf(pintado))
                FPintado = true;
        }
        return false;
    }

private:
    QPointer<QWidget> FAlvo;
    bool FPintado = false;
};

// A child's way of saying its window is on screen: "pronto" and its resident memory, then it waits for the
// parent to close its standard input.
inline int AvisarProntoEAguardar()
{
    std::printf("pronto %lld\n", static_cast<long long>(MemoriaResidente()));
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
