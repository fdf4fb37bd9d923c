#pragma once

#include "framework/base/excecoes.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <typeinfo>

// What one reading of hostile bytes came to: accepted, or the system's exception (its type and message). Two
// readings of the same answer must come to the same; an exception from outside the system (a container's
// bounds, a bad conversion) is a broken property by itself, and so is a refusal without a message.
struct TDesfechoLeitura
{
    bool Aceita = false;
    QByteArray Tipo;
    QString Mensagem;

    bool operator==(const TDesfechoLeitura &) const = default;
};

template<class FLeitura>
TDesfechoLeitura DesfechoDaLeitura(const char *ALeitor, FLeitura &&ALer)
{
    try {
        ALer();
    } catch (const Exception &erro) {
        EXIGIR_PROPRIEDADE(!erro.Message().isEmpty());
        return {false, typeid(erro).name(), erro.Message()};
    } catch (const std::exception &) {
        FalhaDePropriedade(ALeitor, "uma exceção alheia ao sistema escapou do leitor");
    }
    return {true, {}, {}};
}
