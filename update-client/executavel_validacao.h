#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"

// Whether an executable is the release it should be: its version block names the expected product, version
// and build, and its header the expected machine.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoExecutavelInvalido, Exception);

void ValidarExecutavel(const QString &ACaminho, const QString &ANomeProdutoWindows,
                       const QString &AVersaoPublica, int ABuild, TAtualizacaoArquitetura AArquitetura);

// The version ("a.b.c") and build (the fourth part) of an installed updater, from the file version of its
// version block. Raises EInvalidOpException "O atualizador instalado não informa sua versão." when the file
// has no version block (a missing file included), and "Não foi possível conferir o atualizador instalado."
// when the block cannot be read or holds no file version of four numbers.
void LerVersaoAtualizadorInstalado(const QString &ACaminho, QString &AVersao, int &ABuild);
