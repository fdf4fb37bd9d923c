#pragma once

#include "update-client/coordenacao.h"
#include "update-client/registro_operacao.h"
#include "updater/instalacao.h"

#include <QDateTime>
#include <QString>

#include <functional>

// The updater program's coordination: its four modes, chosen by its single argument, the result file
// "resultado.ini" of the operation with its states, and the hand-off with the client through the operation's
// two named events.
//
// Mode 0 (as the user, started by the client) copies the program into the operation folder and starts the
// copy elevated (mode 1), which waits for the client to end, installs, starts the new client as the desktop
// user and waits for its confirmation, restoring the previous version without it. Mode 2 (at the next
// log-on) starts the copy elevated again in mode 3, which continues from the recorded state.

// The configuration (TAtualizacaoCoordenacaoConfiguracao), its check, EAtualizacaoCoordenacaoErro and the
// reading of the result file are the client's (update-client/coordenacao.h): both programs judge them alike.

enum class TModoAtualizador
{
    Operacao,         // 0: "/OPERACAOATUALIZACAO="
    Execucao,         // 1: "/EXECUTARATUALIZACAO="
    Retomada,         // 2: "/RETOMARATUALIZACAO="
    ExecucaoRetomada, // 3: "/EXECUTARRETOMADAATUALIZACAO="
};

// The program's arguments without its own name.
void LerModoAtualizador(const QStringList &AArgumentos, TModoAtualizador &AModo, QString &AIdOperacao);

// The program this machine runs: the client's names, the unsigned modality, the architecture of this
// build's executables and the official origin of the updates (or the demonstration's).
TAtualizacaoCoordenacaoConfiguracao ConfiguracaoDoAtualizador();
// Only the demonstration's updater calls this, at start: the origin its elevated executor fetches the
// manifests from instead of the official one. Never reached from a switch or the environment of the
// release program.
void DefinirOrigemAtualizacoesAtualizador(const QString &AOrigem);

// Runs one mode; raises on any error (the caller shows it and exits with 1).
void ExecutarModoAtualizador(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao, TModoAtualizador AModo,
                             const QString &AIdOperacao);

// The program's whole run around ATrabalho (reading the mode and running it): answers the exit code, 0, or 1
// after a failure of any kind, whose message AMostrarErro received. Nothing thrown gets out: an escaped
// exception would end the program with neither the message nor the exit code the client reads.
int ExecutarProgramaAtualizador(const std::function<void()> &ATrabalho,
                                const std::function<void(const QString &)> &AMostrarErro);

void IniciarOperacao(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao, const QString &AIdOperacao);
void ExecutarAtualizacao(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                         const QString &AIdOperacao);
void RetomarAtualizacao(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao, const QString &AIdOperacao);
void ExecutarRetomada(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao, const QString &AIdOperacao);

void GravarResultadoOperacao(const TAtualizacaoOperacao &AOperacao, const QString &AEstado,
                             const QString &AMensagem);
bool EhEstadoFinal(const QString &AEstado);

// The manifest the elevated executor verified for AOperacao, kept in the channel's "instaladores" (root's
// alone, made when missing) from its acceptance until the operation ends: a resume acts on it, never on the
// copy in the requester's folder, and without it the executor never reached the installation.
QString ArquivoManifestoDoExecutor(const TAtualizacaoCoordenacaoConfiguracao &AConfiguracao,
                                   const TAtualizacaoOperacao &AOperacao);
