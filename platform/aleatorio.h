#pragma once

#include <QByteArray>

// The system's random generator (the cryptographic one: tokens, keys, identifiers).
// A failure of the generator raises EOSError; it never falls back to a weaker source.
QByteArray GerarBytesAleatorios(int AQuantidade);
