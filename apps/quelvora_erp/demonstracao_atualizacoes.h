#pragma once

#include "apps/quelvora_erp/leitura_demonstracao_atualizacoes.h"

#include <QString>

// The demonstration's link to the API simulator's download server, so a person can try the update dialog end
// to end. This unit is compiled only into the demonstration's programs (quelvora_programa_cliente's
// DEMONSTRACAO, with QUELVORA_DEMONSTRACAO_ATUALIZACOES defined), which `scripts/run` starts and a test tree
// builds.

// Reads APasta and, when it is accepted, points the update dialog's origin and the update transfers' trust
// at it (the signature trust is left as it is). Answers the refusal, empty when applied; a refusal changes
// nothing.
QString AplicarDemonstracaoAtualizacoes(const QString &APasta);

// The program's call at start-up: nothing when the variable is unset or empty; a refusal is written to the
// error output and the official origin stays.
void AplicarDemonstracaoAtualizacoesDoAmbiente();
