#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"

#include <QByteArray>

// The reader of a signed manifest ("manifesto.p7"): the PKCS #7 signature from the expected publisher, then
// the manifest JSON embedded in it.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoManifestoAssinadoInvalido, Exception);

// Raises EAtualizacaoManifestoAssinadoInvalido for the file and its signature, then the manifest reader's
// EAtualizacaoManifestoInvalido for the JSON.
TAtualizacaoManifesto LerManifestoAssinado(const QByteArray &AArquivo, const QString &APublicadorEsperado);
