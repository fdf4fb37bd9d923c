#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"

#include <QByteArray>
#include <QDateTime>

// Whether a manifest that reads correctly is believed: it must belong to this installation, must not have
// expired, must not take it back to an older version or build, and must not be older than, or conflict with,
// the last manifest this machine accepted.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoManifestoNaoAceito, Exception);

// Reads AConteudo by the modality (the plain JSON, or the signed file from APublicadorEsperado) and applies
// the acceptance rules at the current UTC time; on success AManifesto holds the manifest and the accepted
// record may have advanced.
void AceitarManifesto(const QByteArray &AConteudo, const QString &APublicadorEsperado,
                      const TAtualizacaoAlvo &AAlvo, TAtualizacaoManifesto &AManifesto,
                      TAtualizacaoModalidade AModalidade);
// The same at a given UTC instant.
void AceitarManifesto(const QByteArray &AConteudo, const QString &APublicadorEsperado,
                      const TAtualizacaoAlvo &AAlvo, TAtualizacaoManifesto &AManifesto,
                      TAtualizacaoModalidade AModalidade, const QDateTime &AAgoraUtc);

// Reads AConteudo by the modality and checks only that it describes this installation (the target's
// fields, product, channel, system and architecture), without the rules of time, version and history. For
// an operation already under way, whose manifest may have expired or been followed by a later one since it
// was accepted: taking such an installation back never depends on the manifest still being current.
TAtualizacaoManifesto LerManifestoDaInstalacao(const QByteArray &AConteudo,
                                               const QString &APublicadorEsperado,
                                               const TAtualizacaoAlvo &AAlvo,
                                               TAtualizacaoModalidade AModalidade);

// Dotted versions compared part by part over the first three parts (a shorter part is smaller, parts of one
// length compare by characters): negative, 0 or positive.
int CompararVersoes(const QString &A, const QString &B);
