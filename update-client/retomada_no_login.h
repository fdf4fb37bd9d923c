#pragma once

#include <QString>

// The run-once value through which an operation interrupted by a log-off resumes at the user's next log-on:
// value name "!Quelvora.Atualizacao.<product>", data "\"<updater>\" /RETOMARATUALIZACAO=<id>" (at most 260
// characters). One value per product, so a pending operation is never overwritten by another one's command.

// Raises EArgumentException for an updater path that is not absolute, contains a double quote, does not exist
// or makes the command too long, and for an invalid product; EInOutError when the value cannot be read or
// written, or when another operation of the product already waits there. An invalid id raises the id's error.
void RegistrarRetomadaNoLogin(const QString &AProduto, const QString &ACaminhoAtualizador,
                              const QString &AIdOperacao);

// Removes the product's value only when it is this operation's command; nothing happens when the value is
// absent, belongs to another operation, or cannot be read or removed.
void RemoverRetomadaNoLogin(const QString &AProduto, const QString &AIdOperacao);
