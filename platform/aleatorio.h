#pragma once

#include <QByteArray>

// The system's random generator (the cryptographic one: tokens, keys, identifiers).
// A failure of the generator raises EOSError; it never falls back to a weaker source.
QByteArray GerarBytesAleatorios(int AQuantidade);
// The same into ADestino, for bytes that must not pass through a copy (a key its owner wipes).
void PreencherBytesAleatorios(void *ADestino, qsizetype AQuantidade);
