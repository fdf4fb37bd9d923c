#pragma once

#include "update-client/processos.h"

#include <QString>

#include <memory>

// How the updater starts and watches other programs: its own elevated copy, the installed client as the user
// who owns the desktop, and the running client it waits for and asks to close. Starts answer a result record
// and never raise; the caller owns the returned process. The other operations raise
// EAtualizacaoWindowsProcessoErro.

// Starts the program with administrator rights; a dismissed authorisation gives Cancelado.
void IniciarProcessoElevado(const QString &AExecutavel, const QString &AArgumentos, const QString &ADiretorio,
                            TAtualizacaoWindowsProcessoInicioResultado &AResultado);
// Starts the program as the user who owns the desktop, even when the updater runs elevated.
void IniciarProcessoComoUsuarioDesktop(const QString &AExecutavel, const QString &AArgumentos,
                                       const QString &ADiretorio,
                                       TAtualizacaoWindowsProcessoInicioResultado &AResultado);
// Opens the running client to wait for its end and read its program file.
std::unique_ptr<TProcesso> AbrirProcessoAplicativo(quint32 APid);
// The absolute, clean path of the process's program file.
QString ObterCaminhoImagemProcesso(const TProcesso &AProcesso);
// Asks the process to close its windows as if its user did; nothing for 0.
void FecharJanelasVisiveis(quint32 APid);
