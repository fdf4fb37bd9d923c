#pragma once

#include "framework/base/formato_regional.h"
#include "framework/domain/leitura_numero.h"
#include "framework/domain/numero_decimal.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <QtTest/QTest>

#include <optional>

// The typed texts every number field is tried with (pt-BR), how each field reads them before its own limits,
// and what a field with given limits must make of each: the one table the dialogs, the headers and the
// pick-up's cells are held to.

// What a field made of a text: the number (invariant form), "vazio" for an optional number left blank, or
// "recusado" when the dialog or the header refused it.
inline const QString CRecusado = QStringLiteral("recusado");
inline const QString CVazio = QStringLiteral("vazio");

// The texts, and how every field reads them before its own limits.
struct TDigitado
{
    QString Texto;
    QString Leitura; // a number, CVazio for blank, CRecusado
};

inline const QList<TDigitado> &Digitados()
{
    static const QList<TDigitado> digitados = {
        {QStringLiteral("1.000"), CRecusado},
        {QStringLiteral("12.000"), CRecusado},
        {QStringLiteral("1.000,5"), QStringLiteral("1000.5")},
        {QStringLiteral("1.500,00"), QStringLiteral("1500")},
        {QStringLiteral("2.5"), QStringLiteral("2.5")},
        {QStringLiteral("-2.5"), QStringLiteral("-2.5")},
        {QStringLiteral("0,5"), QStringLiteral("0.5")},
        {QString(), CVazio},
        {QStringLiteral(" 3 "), QStringLiteral("3")},
        {QStringLiteral("1e3"), CRecusado},
        {QStringLiteral("٣"), CRecusado},
        // Read whole, the totals worked out at each key would overflow the decimal's 38 digits.
        {QString(38, u'9'), CRecusado},
        // One digit past the 15 a typed number holds: refused, and its field's mark says so.
        {QStringLiteral("1234567890,123456"), CRecusado},
    };
    return digitados;
}

// A field's own limits over the common reading.
struct TLimites
{
    int Casas = -1; // the most decimals, trailing zeros not counted; -1: any
    bool Negativo = false;
    bool Zero = true;
    std::optional<TNumeroDecimal> Maximo;
    TNumeroVazio Vazio = nvRecusado;
};

inline QString Esperado(const TDigitado &ADigitado, const TLimites &ALimites)
{
    QString leitura = ADigitado.Leitura;
    if (leitura == CVazio) {
        if (ALimites.Vazio == nvRecusado)
            return CRecusado;
        if (ALimites.Vazio == nvAusente)
            return CVazio;
        leitura = QStringLiteral("0");
    }
    if (leitura == CRecusado)
        return CRecusado;
    const TNumeroDecimal valor = TNumeroDecimal::DeTextoInvariante(leitura);
    if ((valor.EhNegativo() && !ALimites.Negativo) || (valor.EhZero() && !ALimites.Zero) ||
        (ALimites.Casas >= 0 && valor.Escala() > ALimites.Casas) ||
        (ALimites.Maximo && valor > *ALimites.Maximo))
        return CRecusado;
    return valor.ParaTextoInvariante();
}

// ATexto (written for pt-BR) as a person types it under the process's format: where the decimal separator is
// the point the two separators trade places, and so does their reading.
inline QString NoFormato(const QString &ATexto)
{
    if (FormatSettings().DecimalSeparator != QLatin1Char('.'))
        return ATexto;
    QString trocado = ATexto;
    for (QChar &c : trocado)
        c = c == QLatin1Char('.') ? QLatin1Char(',') : c == QLatin1Char(',') ? QLatin1Char('.') : c;
    return trocado;
}

// Typed into the focused control key by key, each key with its character's own text: a person's keyboard, in
// any script (QTest::keyClicks sends Latin-1 only).
inline void DigitarNoFocoQualquer(const QString &ATexto)
{
    for (const QChar caractere : ATexto)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(caractere),
                            Qt::NoModifier);
}
