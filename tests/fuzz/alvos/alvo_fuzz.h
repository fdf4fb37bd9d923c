#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Shared by every fuzz target: the entry libFuzzer calls (and the corpus replay calls in the ordinary test
// build), and the one way a target reports a broken property: print it and abort, so libFuzzer keeps the
// input and the replay test fails.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho);

inline QByteArray BytesDaEntrada(const std::uint8_t *ADados, std::size_t ATamanho)
{
    return QByteArray(reinterpret_cast<const char *>(ADados), qsizetype(ATamanho));
}

// The first byte of the input picks a variant, the rest is the payload.
struct TEntradaFuzz
{
    unsigned char Escolha = 0;
    QByteArray Carga;
};

inline TEntradaFuzz DividirEntrada(const std::uint8_t *ADados, std::size_t ATamanho)
{
    if (ATamanho == 0)
        return {};
    return {ADados[0], BytesDaEntrada(ADados + 1, ATamanho - 1)};
}

[[noreturn]] inline void FalhaDePropriedade(const char *AAlvo, const char *APropriedade)
{
    std::fprintf(stderr, "%s: %s\n", AAlvo, APropriedade);
    std::abort();
}

#define EXIGIR_PROPRIEDADE(condicao)                                                                         \
    do {                                                                                                     \
        if (!(condicao))                                                                                     \
            FalhaDePropriedade(__FILE__, #condicao);                                                         \
    } while (false)
