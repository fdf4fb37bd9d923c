#pragma once

#include <QList>
#include <QString>
#include <QTest>

// A base quantity of a line in boxes of 12 ("CX", no decimals) as every screen shows one, the same rows for
// every display of a base quantity in a presentation: exact boxes, boxes and units left, units only, and a
// server that did not name the base unit.
struct TCasoQuantidadeBaseExibida
{
    const char *Nome = "";
    QString Base;      // in base units, as the API writes it
    QString SiglaBase; // the base unit the server named; empty: none
    QString Esperado;  // what the display shows
};

inline QList<TCasoQuantidadeBaseExibida> CasosQuantidadeBaseExibida()
{
    return {
        {"caixas exatas", QStringLiteral("24.000000"), QStringLiteral("UN"), QStringLiteral("2 CX")},
        {"caixa e resto", QStringLiteral("19.000000"), QStringLiteral("UN"), QStringLiteral("1 CX e 7 UN")},
        {"só resto", QStringLiteral("7.000000"), QStringLiteral("UN"), QStringLiteral("7 UN")},
        {"sem a unidade-base", QStringLiteral("19.000000"), QString(), QStringLiteral("1 CX e 7/12 CX")}};
}

// The column "caso" and a row for each of CasosQuantidadeBaseExibida.
inline void LinhasQuantidadeBaseExibida()
{
    QTest::addColumn<int>("caso");
    const QList<TCasoQuantidadeBaseExibida> casos = CasosQuantidadeBaseExibida();
    for (int i = 0; i < casos.size(); ++i)
        QTest::newRow(casos.at(i).Nome) << i;
}
