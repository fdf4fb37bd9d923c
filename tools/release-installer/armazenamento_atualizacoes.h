#pragma once

#include <QString>

#include <functional>

// The machine-wide update storage, "<root>/Quelvora/Atualizacao/<product>", made ready by the release
// installer (it runs as root) so that an ordinary user's client can use it and the elevated updater can trust
// what it must:
// - Quelvora, Atualizacao and the product folder: 0755, owned by the installer's user;
// - each channel folder ("desenvolvimento", "piloto", "estavel") with its "pacotes" and "operacoes": 01777,
//   where every client writes (the acceptance record, downloads, operations); the sticky bit keeps one user
//   from renaming or removing what another user, or the updater, put there;
// - each channel's "instaladores" (0700) and "logs" (0755), and the product's "recuperacao" (0700): the
//   updater's own folders, owned by the installer's user, so nobody else can put a file in them;
// - "politica.ini" with the channel "estavel" when the product folder has none (an existing one is kept).
// Folders are opened one below the other without following links. A folder of the first two kinds owned by
// someone else is taken over (its owner and mode set); anything else in the place of a folder (a file, a
// link, an updater folder owned by someone else) is set aside as "<name>.recusada.<hex>" and a new folder is
// made, so what another user planted is never used and never lost. Every change is told to ARegistrar.
// Raises Exception (EOSError with the system's cause) when a folder cannot be made ready.
void PrepararArmazenamentoAtualizacoes(const QString &ARaiz, const QString &AProduto,
                                       const std::function<void(const QString &)> &ARegistrar);
