#pragma once

#include <QString>

// The demonstration's link to the API simulator's download server, so a person can try the update dialog end
// to end. This unit is compiled only into the demonstration's programs (quelvora_programa_cliente's
// DEMONSTRACAO, with QUELVORA_DEMONSTRACAO_ATUALIZACOES defined), which `scripts/run` starts and a test tree
// builds: the release program has no code that reads the variable below, so nothing outside the program's own
// code can point its updates at another server or CA.

// Names the folder the simulator wrote with "--pasta-atualizacoes=".
inline constexpr char CVariavelPastaAtualizacoes[] = "QUELVORA_SIMULADOR_ATUALIZACOES";

struct TDemonstracaoAtualizacoes
{
    QString Origem;            // "https://127.0.0.1:PORT" or "https://localhost:PORT"
    QString ArquivoAutoridade; // absolute path of the simulator's CA (PEM)
};

// Reads the folder: its origin must be HTTPS on 127.0.0.1 or localhost with a port and nothing else (no path,
// query, fragment or user), and its CA file must hold a PEM certificate. Raises Exception with the reason.
TDemonstracaoAtualizacoes LerPastaDemonstracaoAtualizacoes(const QString &APasta);

// Reads APasta and, when it is accepted, points the update dialog's origin and the update transfers' trust
// at it (the signature trust is left as it is). Answers the refusal, empty when applied; a refusal changes
// nothing.
QString AplicarDemonstracaoAtualizacoes(const QString &APasta);

// The program's call at start-up: nothing when the variable is unset or empty; a refusal is written to the
// error output and the official origin stays.
void AplicarDemonstracaoAtualizacoesDoAmbiente();
