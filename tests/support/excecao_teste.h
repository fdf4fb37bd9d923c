#pragma once

#include "framework/base/excecoes.h"

#include <QString>

#include <utility>

// What a test compares when a call must fail: the message of the exception of class TExcecao that AAcao
// raised. Any other outcome reads differently, so the comparison fails and shows what happened instead:
// another class of ours ("outra classe: " + its message) or nothing raised (SemExcecao()). Exceptions that
// are not ours pass on and fail the test themselves.
inline QString SemExcecao()
{
    return QStringLiteral("<nenhuma exceção>");
}

template<typename TExcecao = Exception, typename TAcao>
QString MensagemDaFalha(TAcao &&AAcao)
{
    try {
        std::forward<TAcao>(AAcao)();
    } catch (const Exception &e) {
        if (dynamic_cast<const TExcecao *>(&e) != nullptr)
            return e.Message();
        return QStringLiteral("outra classe: ") + e.Message();
    }
    return SemExcecao();
}
