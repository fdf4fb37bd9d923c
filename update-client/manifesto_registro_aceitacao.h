#pragma once

#include "framework/base/excecoes.h"
#include "update-client/manifesto_tipos.h"

#include <functional>

// The machine-wide record of the last manifest accepted per product and channel ("estado.ini" under
// <ProgramData>/Quelvora/Atualizacao/<product>/<channel>), shared by the client and the updater. It only
// moves forward, so a manifest older than one already seen, or the same sequence with other content, is
// refused.
//
// The channel folder is shared by every user, so the record is believed only when root or this process's
// user wrote it; another user's is ignored (and logged), never obeyed. Root (the elevated updater) writes
// the machine's record. A user writes it while it is theirs or not there yet; once it is root's or another
// user's, which a user cannot replace in the shared folder, the user keeps its own record, "estado.ini" in
// its own update folder (armazenamento_compartilhado.h), and is checked against the one of the two further
// ahead. Each writer's lock is "estado.ini.lock" in its own update folder, which no other user can hold.

QUELVORA_DECLARAR_EXCECAO(EAtualizacaoManifestoRegistroAceitacaoInvalido, Exception);

// The folder of the record under ARaiz (made absolute). Raises ECaminhoForaDaRaiz when a component below the
// root is a symbolic link.
QString PastaEstadoAtualizacao(const QString &ARaiz, const QString &AProduto, TAtualizacaoCanal ACanal);

// The empty record when neither "estado.ini" nor its ".bak" copy exists. The plain forms use the common
// application-data folder as the root.
TAtualizacaoManifestoAceito LerManifestoAceito(const QString &AProduto, TAtualizacaoCanal ACanal);
TAtualizacaoManifestoAceito LerManifestoAceito(const QString &ARaiz, const QString &AProduto,
                                               TAtualizacaoCanal ACanal);

// Writes through "estado.<uuid>.tmp" and an atomic replacement that keeps the old file as ".bak" only while
// it happens; a failure leaves the previous record in place. Every writer holds its own lock (waited for a
// short while), so the temporary files a killed writer of this user left are removed by the next one.
void GravarManifestoAceito(const QString &AProduto, TAtualizacaoCanal ACanal,
                           const TAtualizacaoManifestoAceito &AAceito);
void GravarManifestoAceito(const QString &ARaiz, const QString &AProduto, TAtualizacaoCanal ACanal,
                           const TAtualizacaoManifestoAceito &AAceito);

// Reading, checking and writing as one step under the record's lock: AConferir gets the stored record (empty
// when there is none) and raises to refuse ANovo; ANovo is then written only when nothing is stored or its
// sequence is higher. Two programs accepting manifests at once can thus never move the record back.
void AvancarManifestoAceito(
    const QString &AProduto, TAtualizacaoCanal ACanal, const TAtualizacaoManifestoAceito &ANovo,
    const std::function<void(const TAtualizacaoManifestoAceito &AGravado)> &AConferir);
