#pragma once

#include <QByteArray>
#include <QString>

// What the named objects of the platform layer (mutexes, events, run-once values) share: how a name becomes
// a file name, and the flock steps their holders and probers take. Internal to platform/.

// The file name that stands for ANome, with room left for ATamanhoSufixo more bytes (an extension) within
// the system's limit. The UTF-8 bytes of the name are kept when they are ASCII letters, digits, "-", "_",
// "!" or a "." that is not the first byte; every other byte becomes "%" and two upper-case hexadecimal
// digits. So "/" and NUL never reach the file system, no name turns into "." or "..", a hidden file or a
// path outside its folder, and two names never share a file ("%" itself is always escaped). A name too long
// for the file system keeps its beginning and ends in "~" and the SHA-256 of the whole name ("~" never
// appears otherwise, so it cannot meet a shorter name). An empty name raises EArgumentException.
QString NomeArquivoObjeto(const QString &ANome, int ATamanhoSufixo = 0);

// flock on ADescritor, retried after EINTR; answers 0 or the errno of the failure (EWOULDBLOCK when held).
int TentarFlock(int ADescritor, int AOperacao);

// Takes a shared flock. Holders of the exclusive lock on these files are only probers and removers, which
// let go at once, so a short bounded wait is enough; a holder that keeps it (a stopped or hostile process)
// ends the wait with EOSError (EWOULDBLOCK) instead of hanging the program.
void TravarCompartilhado(int ADescritor, const QString &AContexto);

// Whether AArquivo names the file ADescritor has open now (same device and inode), without following a
// final symbolic link.
bool MesmoArquivo(int ADescritor, const QByteArray &AArquivo);
