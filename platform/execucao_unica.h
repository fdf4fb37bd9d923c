#pragma once

#include <QString>

// The current user's run-once values (Windows runs each command once at the next log-on and deletes it).
// Linux stand-in: an XDG autostart entry "<config>/autostart/<value name>.desktop", <config> being
// $XDG_CONFIG_HOME when set and absolute, else ~/.config, whose Exec key is the command; removing the value
// deletes the entry. Autostart has no "run once" key, so the program the command starts removes its own
// value. Entries are written atomically (the folder is created 0700 when missing). The value name becomes a
// file name as NomeArquivoObjeto (objetos_nomeados.h) says, so "!Quelvora.Atualizacao.quelvora-erp-desktop"
// stays as it is and a name can never reach outside the folder.
//
// The command is kept as an Exec value: a command line whose arguments are separated by blanks, an argument
// with blanks or reserved characters enclosed in double quotes, where "\"", "`", "$" and "\\" are preceded by
// a backslash. The writer adds only the entry file's own escapes ("%" doubled, the backslash, tab, line
// breaks and an outer blank escaped), and the reader undoes exactly those, so any command reads back as it
// was written. Failures raise EOSError with the system's message.

// The command of the value, or false (AComando empty) when the value does not exist. An entry without an
// Exec key in its [Desktop Entry] group counts as absent; a file that is not UTF-8 raises EOSError.
bool LerValorExecucaoUnica(const QString &ANome, QString &AComando);
// Creates or replaces the value (creating the folder when missing). A name or command that is empty or holds
// a control character the entry file cannot carry (other than tab and line breaks in the command) raises
// EArgumentException.
void GravarValorExecucaoUnica(const QString &ANome, const QString &AComando);
// Removes the value; nothing when it does not exist.
void RemoverValorExecucaoUnica(const QString &ANome);
// The file that stands for the value.
QString ArquivoValorExecucaoUnica(const QString &ANome);
