#pragma once

#include "framework/base/excecoes.h"

#include <QByteArray>
#include <QString>

// Local secrets of the current user: content protected by the system's data-protection service (on Linux the
// platform's per-user AES-GCM stand-in), wiping of byte buffers, and credentials for the onboarding.

QUELVORA_DECLARAR_EXCECAO(ESegredoWindows, Exception);

// The blob of AConteudo (1 to 16384 bytes) for the current user, bound to AEntropia (not empty): only the
// same user with the same entropy text recovers it. A blob beyond 16384 bytes is refused, so the largest
// content that can be protected is somewhat under the limit.
QByteArray ProtegerConteudoLocal(const QByteArray &AConteudo, const QString &AEntropia);

// The plain bytes of a blob made by ProtegerConteudoLocal with the same entropy text; a tampered, foreign or
// truncated blob raises ESegredoWindows.
QByteArray RecuperarConteudoLocal(const QByteArray &AConteudo, const QString &AEntropia);

// Zeroes the whole allocation of ABytes and leaves it empty. Copies that share the buffer (QByteArray's
// implicit sharing) see the zeros too, so no copy keeps the secret alive; data the array does not own
// (literals, QByteArray::fromRawData) is only let go.
void DescartarBytes(QByteArray &ABytes);

// 32 bytes of the system's cryptographic generator as 43 characters of base64url without padding.
QString GerarCredencialSegura();
