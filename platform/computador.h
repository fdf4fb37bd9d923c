#pragma once

#include <QString>

#include <cstddef>

// Reads the system's host name as gethostname does: 0 and the name (null-terminated) in ABuffer, else -1.
using TLeitorNomeHost = int (*)(char *ABuffer, std::size_t ATamanho);

// The computer name as Windows hands it out through a buffer of 16 characters: at most 15 characters.
// False when the system does not tell it (the call fails or the name is empty). ALeitor stands in for
// gethostname in tests; null means gethostname.
bool ObterNomeComputador(QString &ANome, TLeitorNomeHost ALeitor = nullptr);
