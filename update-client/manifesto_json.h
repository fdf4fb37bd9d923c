#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"

#include <QByteArray>

// The strict reader of an update manifest: exactly the known members, each checked, nothing returned
// partially. It reads the plain manifest file, the JSON inside a signed manifest and an operation folder's
// copy alike.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoManifestoInvalido, Exception);

// Largest manifest JSON read, in bytes.
inline constexpr qint64 CLimiteManifestoJSON = 65536;

// Reads and checks AConteudo into AManifesto; raises EAtualizacaoManifestoInvalido with the first failure
// ("Campo inválido: <path> (<reason>)." for a member). AManifesto is only written when everything passed.
void LerManifestoAtualizacao(const QByteArray &AConteudo, TAtualizacaoManifesto &AManifesto);
