#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The machine-wide update storage is shared by every user of the machine: its channel folders let anyone add
// files (the sticky bit keeps each user's from being renamed or removed by another). What a program believes
// from it, it believes because root or its own user wrote it and nobody else could have changed it since: a
// regular file of root or of that user, with one link, that nobody else may write (AbrirArquivoConfiavel). A
// file another user put under a name the programs use (their own, or a hard link to a file of root's that
// they may write) is ignored, said in the log and never a reason to stop, and what a user writes for itself
// alone (its acceptance record when the machine's is not its own, its locks) lives in a folder of its own.

// The bytes of ACaminho when it is such a file, at most ALimiteBytes (EArquivoGrandeDemais beyond). Missing:
// std::nullopt. Another user's file, a link, a file others may write or anything but a regular file:
// std::nullopt too, and the log says it was ignored. Other failures raise EOSError.
std::optional<QByteArray> LerArquivoConfiavelSeExistir(const QString &ACaminho, qint64 ALimiteBytes);

// Whether ACaminho is such a file, to be used as this user's own. Missing: false. Anything else: false, and
// the log says it was ignored.
bool ArquivoConfiavel(const QString &ACaminho);

// Says in the log (Qt's warnings, category "quelvora.atualizacao") that what AMensagem describes was ignored.
void RegistrarIgnoradoNaAtualizacao(const QString &AMensagem);

// SubstituirMantendoBackup for a file of the shared storage: a ".bak" another user left beside it, which
// this user cannot remove, is no reason to stop; it is ignored and said in the log.
void SubstituirNoArmazenamento(const QString &ANovo, const QString &ADestino);

// Writes ACaminho (0644: the client reads what the elevated updater wrote), in a folder the requester or
// every user may add files to, for a writer that takes no lock: the content goes to a new temporary file
// named after this process (those of writers that have ended are removed first), never to a fixed name
// someone else may have taken first, and then SubstituirNoArmazenamento. On failure the temporary file is
// removed.
void GravarNoArmazenamento(const QString &ACaminho, const QByteArray &AConteudo);

// This user's own update folder for a product's channel: <local application-data>/Quelvora/Atualizacao/
// <product>/<channel>, made (0700) when missing. EOSError when it cannot be.
QString PastaPropriaAtualizacao(const QString &AProduto, const QString &ACanal);
