#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The machine-wide update storage is shared by every user of the machine: its channel folders let anyone add
// files (the sticky bit keeps each user's from being renamed or removed by another). What a program believes
// from it, it believes because root or its own user wrote it; a file another user put under a name the
// programs use is ignored, said in the log and never a reason to stop, and what a user writes for itself
// alone (its acceptance record when the machine's is not its own, its locks) lives in a folder of its own.

// The bytes of ACaminho when it is a regular file of root or of this process's user, at most ALimiteBytes
// (EArquivoGrandeDemais beyond). Missing: std::nullopt. Another user's file, a link or anything but a regular
// file: std::nullopt too, and the log says it was ignored. Other failures raise EOSError.
std::optional<QByteArray> LerArquivoConfiavelSeExistir(const QString &ACaminho, qint64 ALimiteBytes);

// Whether ACaminho is a regular file of root or of this process's user, to be used as this user's own.
// Missing: false. Another user's file, a link or anything but a regular file: false, and the log says it was
// ignored.
bool ArquivoConfiavel(const QString &ACaminho);

// Says in the log (Qt's warnings, category "quelvora.atualizacao") that what AMensagem describes was ignored.
void RegistrarIgnoradoNaAtualizacao(const QString &AMensagem);

// This user's own update folder for a product's channel: <local application-data>/Quelvora/Atualizacao/
// <product>/<channel>, made (0700) when missing. EOSError when it cannot be.
QString PastaPropriaAtualizacao(const QString &AProduto, const QString &ACanal);
