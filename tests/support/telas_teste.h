#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPoint>
#include <QPointF>
#include <QSpontaneKeyEvent>
#include <QString>
#include <QWheelEvent>
#include <QWidget>

// Screens under test: the gallery folder and a wheel turn as the window system delivers it.

// <test program folder>/galeria/, created when missing: pictures of the screens for a person to look at.
inline QString PastaGaleria()
{
    const QString Pasta = QCoreApplication::applicationDirPath() + QStringLiteral("/galeria/");
    QDir().mkpath(Pasta);
    return Pasta;
}

// A wheel turn of ADelta eighths of a degree over the middle of AAlvo, spontaneous as the window system's,
// so Qt lets it travel up to the parents that want it. Answers whether someone accepted it.
inline bool GirarRoda(QWidget *AAlvo, int ADelta)
{
    const QPointF Local(AAlvo->width() / 2.0, AAlvo->height() / 2.0);
    QWheelEvent Evento(Local, AAlvo->mapToGlobal(Local), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&Evento);
    qApp->notify(AAlvo, &Evento);
    return Evento.isAccepted();
}
