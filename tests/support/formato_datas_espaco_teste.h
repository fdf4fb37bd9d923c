#pragma once

#include "framework/base/formato_regional.h"

#include <QApplication>
#include <QStringList>
#include <QtTest/QTest>

// Runs only the test function AFuncao of TTeste under C.UTF-8, a regional format whose date separator is a
// space ("11 2026"): what a screen shows must read back there too. Fails at once when the machine's C.UTF-8
// is not such a format, rather than passing without having tried.
template<class TTeste>
int ExecutarComDatasSeparadasPorEspaco(int argc, char **argv, const char *AFuncao)
{
    qputenv("LC_ALL", "C.UTF-8");
    QApplication aplicacao(argc, argv);
    if (FormatSettings().DateSeparator != QLatin1Char(' ')) {
        qCritical("O formato regional de C.UTF-8 não separa as datas com espaço.");
        return 1;
    }
    TTeste teste;
    QStringList argumentos = QCoreApplication::arguments();
    argumentos.insert(1, QString::fromLatin1(AFuncao));
    return QTest::qExec(&teste, argumentos);
}
