#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"

// Whether an executable is the release it should be: its version block names the expected product, version
// and build, and its header the expected machine.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoExecutavelInvalido, Exception);

void ValidarExecutavel(const QString &ACaminho, const QString &ANomeProdutoWindows,
                       const QString &AVersaoPublica, int ABuild, TAtualizacaoArquitetura AArquitetura);
