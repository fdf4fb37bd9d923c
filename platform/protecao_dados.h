#pragma once

#include "framework/base/excecoes.h"

#include <QByteArray>

// Windows' data-protection API for the current user, on Linux: AES-256-GCM under a random per-user master key
// kept in a 0600 file of the local application-data folder, with the caller's entropy as additional
// authenticated data. A blob made under another entropy, by another user's key, or altered in any byte fails
// to recover.

QUELVORA_DECLARAR_EXCECAO(EProtecaoDados, EOSError);

// Protects AConteudo; the master key is created on first use. Raises EProtecaoDados when the key cannot be
// created or read, or the cryptographic library cannot be loaded ("Não foi possível proteger os dados: a
// biblioteca de criptografia (libcrypto.so.3) ...").
QByteArray ProtegerDados(const QByteArray &AConteudo, const QByteArray &AEntropia);

// Recovers what ProtegerDados protected with the same entropy; false for a tampered, foreign or malformed
// blob (AConteudo is then left empty). Raises EProtecaoDados only when the master key cannot be read or, for
// a blob of this format, the cryptographic library cannot be loaded ("Não foi possível recuperar os dados
// protegidos: a biblioteca de criptografia ...").
// A user without a master key yet gets false, and no key is created by trying.
bool TentarRecuperarDados(const QByteArray &AProtegido, const QByteArray &AEntropia, QByteArray &AConteudo);
