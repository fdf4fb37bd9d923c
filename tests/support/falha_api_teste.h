#pragma once

#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/json/json.h"
#include "tests/support/excecao_teste.h"

#include <QByteArray>
#include <QString>

#include <utility>

// Helpers of the API clients' tests: a fixture answer changed in one place, and what a call raised as one
// comparable text.

// ABase with ADe replaced by APara; ADe must occur in ABase, so a row that no longer changes anything fails
// loudly instead of passing on the untouched fixture.
inline QByteArray TrocarTrecho(const QByteArray &ABase, const QByteArray &ADe, const QByteArray &APara)
{
    if (!ABase.contains(ADe))
        qFatal("fixture sem o trecho %s", ADe.constData());
    QByteArray texto = ABase;
    return texto.replace(ADe, APara);
}

// The class and message of what AAcao raised: "EHTTPErro <code> <status>: <message>" for the API's errors,
// "EJSONParseException: ", "EArgumentException: " or "outra classe: " and the message for the others, and
// SemExcecao() when nothing was raised.
template<class TAcao>
QString DescreverFalhaAPI(TAcao &&AAcao)
{
    try {
        std::forward<TAcao>(AAcao)();
    } catch (const EHTTPErro &e) {
        return QStringLiteral("EHTTPErro ") + e.CodigoErro() + QLatin1Char(' ') +
               QString::number(e.CodigoStatusHTTP()) + QStringLiteral(": ") + e.Message();
    } catch (const EJSONParseException &e) {
        return QStringLiteral("EJSONParseException: ") + e.Message();
    } catch (const EArgumentException &e) {
        return QStringLiteral("EArgumentException: ") + e.Message();
    } catch (const Exception &e) {
        return QStringLiteral("outra classe: ") + e.Message();
    }
    return SemExcecao();
}
