#pragma once

#include "update-client/manifesto_tipos.h"

// The two questions the update form asks of an accepted manifest: does it offer something newer, and can the
// installed updater and the application's API contract take it.

// True only for an active manifest whose version is higher than the installed one, or whose version is the
// same text and whose build is higher. Raises EArgumentException when either version does not have exactly
// three parts.
bool AtualizacaoDisponivel(const TAtualizacaoManifesto &AManifesto, const TAtualizacaoAlvo &AAlvo);

// Raises EInvalidOpException when the installed updater (version and build from its version block) is older
// than the manifest's minimum, or when AContratoAPI is not one of the manifest's contracts.
void ValidarCompatibilidade(const TAtualizacaoManifesto &AManifesto, const QString &AVersaoAtualizador,
                            int ABuildAtualizador, const QString &AContratoAPI);
