#pragma once

#include "framework/base/arquivo_atomico.h"
#include "framework/base/descritor_arquivo.h"

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

// What a process may trust to run or to read its instructions from: a folder or file that no other user could
// have put there or changed. It belongs to the process's effective user (root when elevated, the test user in
// the tests) and has no write permission for group or others. Every folder above it is owned by root or by
// that user and writable by nobody else, unless it has the sticky bit (then nobody else may rename or remove
// what it holds), so no other user can swap it for a folder of their own after it was checked.
//
// Checks are made without following links (lstat on folders, O_NOFOLLOW and fstat on the opened file), so a
// name someone repointed after the check is never used in place of what was checked. A refusal raises
// EArquivoRecusado (error code EPERM) with a sentence that names the folder or file and what to do.

// Checks APasta (absolute) and every folder above it as said above. A missing folder raises EOSError
// (ENOENT).
void VerificarPastaExclusiva(const QString &APasta);

// Checks that AArquivo is a regular file of root that nobody else may change, in folders of root that nobody
// else may rename it out of (as above, with root for the user): a program an ordinary user asks the
// administrator to run elevated must be the system's own, not one that user could have put there or changed.
void VerificarArquivoDoSistema(const QString &AArquivo);

// Creates APasta (missing folders above it take 0755) with the permission AModo, or checks the one already
// there; either way the folder is then checked as VerificarPastaExclusiva does and given AModo. A folder of
// another user is refused as it is: its content may have been planted, so it is never adopted.
void CriarPastaExclusiva(const QString &APasta, unsigned int AModo = 0700);

// Opens ACaminho for reading (a link is refused, not followed) and answers the descriptor once the opened
// file is known to be a regular file exclusive to the effective user. Its folder is the caller's to check. A
// missing file raises EOSError (ENOENT).
TDescritor AbrirArquivoExclusivo(const QString &ACaminho);

// Opens ACaminho for reading a file that AUsuario handed to this process (an elevated one acting for them):
// a link is refused, not followed; nothing under the name can hold the open (a FIFO), and the opened file
// must be a regular file owned by root or by AUsuario. Its permission is not judged: the caller copies it and
// checks the copy. A missing file raises EOSError (ENOENT); a refusal, EArquivoRecusado.
TDescritor AbrirArquivoDoUsuario(const QString &ACaminho, uid_t AUsuario);

// Opens ACaminho for reading a file whose content this process believes although it lies in a folder other
// users share: as AbrirArquivoDoUsuario, and besides the file must have exactly one name and no write
// permission for group or others. A second name is a hard link, which another user can make to a file of
// root's that they may write (or, without protected hard links, to any) and then write through; a file
// others may write may hold anything. Its folder is the caller's to check.
TDescritor AbrirArquivoConfiavel(const QString &ACaminho, uid_t AUsuario);

// The one rule for a name that other local users can also reach (a machine-wide folder, a folder another
// user may write): a program believes what it finds there only when root or AUsuario put it there and nobody
// else could have changed it since. Why ADados (from lstat, never from following a link) is not such a
// folder (APasta) or regular file: a link, another kind, another user's, a file with a second name (a hard
// link someone made to a file they may not read, or to one they may write), or group or others may write it.
// Empty when it is.
QString MotivoNaoConfiavel(const struct stat &ADados, bool APasta, uid_t AUsuario);

// Checks APasta (absolute) by MotivoNaoConfiavel for AUsuario, and every folder above it as
// VerificarPastaExclusiva does, so nobody else can add, rename or remove what it holds. A missing folder
// raises EOSError (ENOENT); a refusal, EArquivoRecusado.
void VerificarPastaConfiavel(const QString &APasta, uid_t AUsuario);

// AbrirArquivoConfiavel for a name that may hold nothing, or something another user put there: a missing
// file (ENOENT, ENOTDIR) and one the rule refuses answer an invalid descriptor, the refusal's sentence going
// to AAoIgnorar. Nothing refused is ever opened, so another user's unreadable file or FIFO under the name
// neither fails nor holds the caller. Other failures raise EOSError.
TDescritor AbrirArquivoConfiavelSeExistir(const QString &ACaminho, uid_t AUsuario,
                                          const std::function<void(const QString &AMotivo)> &AAoIgnorar);

// Opens the lock file ACaminho for flock: an existing one only when MotivoNaoConfiavel accepts it for this
// user (a lock another user made is never taken, nor a hard link to some other file), a missing one created
// with exactly AModo (never with write permission for group or others). A file that was there keeps its mode:
// only the one created here is given it. Raises EArquivoRecusado for a refused lock, EOSError otherwise.
TDescritor AbrirArquivoDeBloqueio(const QString &ACaminho, unsigned int AModo);

// Reads the whole of a file AbrirArquivoExclusivo accepts, refusing one larger than ALimiteBytes
// (EArquivoGrandeDemais).
QByteArray LerArquivoExclusivo(const QString &ACaminho, qint64 ALimiteBytes);
