#pragma once

#include <QString>

// A named marker that says "a process holds this name" until the object dies or the process ends, whichever
// comes first: the kernel drops the lock of a dead process, so a crash never leaves a stale marker.
// Linux stand-in for a named mutex created without taking ownership: a shared flock on "<lock
// folder>/<name>", opened close-on-exec so no child inherits it. Several holders may hold one name at once;
// nothing waits on it. The lock folder is $QUELVORA_PASTA_BLOQUEIOS when set and not empty (tests), else
// /run/lock when it is a folder every user may write to, else /tmp: a property of the machine, so every user
// and every elevated process agrees on it, as "Global\" names are shared by all sessions. The file name is
// the name made safe as NomeArquivoObjeto (objetos_nomeados.h) says; the file stays in place after its last
// holder (removing it would let a new holder lock a new file while an older one still holds the removed one).
class TMutexNomeado final
{
public:
    // Creates or opens the marker. A failure raises EOSError with the system's message; an empty name raises
    // EArgumentException.
    explicit TMutexNomeado(const QString &ANome);
    ~TMutexNomeado();
    TMutexNomeado(const TMutexNomeado &) = delete;
    TMutexNomeado &operator=(const TMutexNomeado &) = delete;

    // Whether some process (this one included) holds the name now. It tries an exclusive lock on a separate
    // open of the file and lets go at once. EOSError when the file exists but cannot be opened or locked.
    static bool PossuiDetentor(const QString &ANome);
    // The file that stands for the name.
    static QString ArquivoDoNome(const QString &ANome);

private:
    int FDescritor = -1;
};
