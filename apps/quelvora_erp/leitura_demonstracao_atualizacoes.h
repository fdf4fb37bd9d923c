#pragma once

#include <QString>

// The folder the API simulator writes for its download server, as the demonstration's programs read it: the
// client (its update dialog) and the updater (the manifest its elevated executor fetches). Only the
// demonstration's programs link this unit, so the release programs have no code that reads the variable
// below, and nothing outside their own code can point their updates at another server or CA.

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

// "Demonstração de atualizações ignorada: " + AMotivo: how a refused folder is told.
QString MensagemDemonstracaoIgnorada(const QString &AMotivo);

// The folder the variable names, read: false (and nothing read) when the variable is unset or empty, or when
// the folder is refused, whose MensagemDemonstracaoIgnorada then goes to the error output, the official
// origin staying.
bool LerDemonstracaoAtualizacoesDoAmbiente(TDemonstracaoAtualizacoes &ADemonstracao);
