#pragma once

#include "framework/base/formato_regional.h"

#include <QList>
#include <QString>
#include <QTest>

// A base quantity of a line in boxes of 12 ("CX", no decimals) as every screen shows one, the same rows for
// every display of a base quantity in a presentation: exact boxes, boxes and units left, units only, half a
// unit left (a rest that is no whole base unit, written exactly), and a line that does not name the base
// unit. None is ever a fraction of a box.
struct TCasoQuantidadeBaseExibida
{
    const char *Nome = "";
    QString Base;      // in base units, as the API writes it
    QString SiglaBase; // the base unit the line carries; empty: none
    QString Mostrado;  // what a display that knows only the line shows, "," the decimal separator
    // What a display that also knows the product (whose presentation of one base unit is "UN") shows; empty:
    // the same as Mostrado.
    QString PeloProduto;

    // Both under the process's format settings.
    QString Esperado() const { return NoFormato(Mostrado); }
    QString EsperadoPeloProduto() const { return NoFormato(PeloProduto.isEmpty() ? Mostrado : PeloProduto); }

private:
    static QString NoFormato(const QString &ATexto)
    {
        return QString(ATexto).replace(QLatin1Char(','), FormatSettings().DecimalSeparator);
    }
};

inline QList<TCasoQuantidadeBaseExibida> CasosQuantidadeBaseExibida()
{
    return {{"caixas exatas", QStringLiteral("24.000000"), QStringLiteral("UN"), QStringLiteral("2 CX"),
             QString()},
            {"caixa e resto", QStringLiteral("19.000000"), QStringLiteral("UN"),
             QStringLiteral("1 CX e 7 UN"), QString()},
            {"só resto", QStringLiteral("7.000000"), QStringLiteral("UN"), QStringLiteral("7 UN"), QString()},
            {"meia unidade de resto", QStringLiteral("19.500000"), QStringLiteral("UN"),
             QStringLiteral("1 CX e 7,5 UN"), QString()},
            {"sem a unidade-base", QStringLiteral("19.000000"), QString(),
             QStringLiteral("1 CX e 7 unidades-base"), QStringLiteral("1 CX e 7 UN")},
            {"uma unidade sem a unidade-base", QStringLiteral("13.000000"), QString(),
             QStringLiteral("1 CX e 1 unidade-base"), QStringLiteral("1 CX e 1 UN")}};
}

// The column "caso" and a row for each of CasosQuantidadeBaseExibida.
inline void LinhasQuantidadeBaseExibida()
{
    QTest::addColumn<int>("caso");
    const QList<TCasoQuantidadeBaseExibida> casos = CasosQuantidadeBaseExibida();
    for (int i = 0; i < casos.size(); ++i)
        QTest::newRow(casos.at(i).Nome) << i;
}
