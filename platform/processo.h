#pragma once

#include <QString>
#include <QStringList>

// Starting another program as the current user, without waiting for it: the caller's environment, the given
// working folder, no descriptor of the caller inherited (ours are all close-on-exec), standard input from the
// null device. Linux stand-in of CreateProcess: the program is detached (its parent is not the caller, so it
// never stays behind as a zombie of the caller), and a program that cannot be executed is reported as a
// failure, not as a started process that ends at once.

struct TProcessoInicio
{
    bool Iniciado = false;
    qint64 Id = 0;
    QString Erro; // the system's message when the start failed
};

TProcessoInicio IniciarProcesso(const QString &APrograma, const QStringList &AArgumentos,
                                const QString &APastaTrabalho);
