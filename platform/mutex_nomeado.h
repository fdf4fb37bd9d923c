#pragma once

#include <QByteArray>
#include <QString>

// A named marker that says "a process holds this name" until the object dies or the process ends, whichever
// comes first: the kernel drops the lock of a dead process, so a crash never leaves a stale marker.
// Linux stand-in for a named mutex created without taking ownership, in a folder every local user may write
// to (as "Global\" names are shared by all sessions): $QUELVORA_PASTA_BLOQUEIOS when set and not empty
// (tests), else /run/lock when every user may write to it, else /tmp, a property of the machine, so every
// user and every elevated process looks in the same place.
//
// Each holder has a file of its own, "<stem>.<uid>.<32 random hexadecimal digits>" (the stem is the name made
// safe as NomeArquivoObjeto, objetos_nomeados.h, says), created exclusively (0644) and held with an exclusive
// flock, and removed when the holder lets go. Nobody can know the name before it exists, so nobody can take
// it first, plant something under it or make the holder wait: nothing a local user does stops a holder, and
// a marker that cannot be made at all (the folder unusable) is said in the log, never a reason to fail. A
// prober believes a file only as the one rule for shared names accepts it for the user its name carries: a
// regular file of that user, with one name, that nobody else may write. Several holders may hold one name
// at once; nothing waits on it.
class TMutexNomeado final
{
public:
    // Holds the marker. An empty name raises EArgumentException; a file that cannot be made is logged
    // (category "quelvora.plataforma") and the object holds nothing.
    explicit TMutexNomeado(const QString &ANome);
    ~TMutexNomeado();
    TMutexNomeado(const TMutexNomeado &) = delete;
    TMutexNomeado &operator=(const TMutexNomeado &) = delete;

    // Whether some process (this one included) holds the name now: a file of the name that the one rule
    // accepts and that some process holds locked (an exclusive lock tried on a separate open, let go at
    // once). Anything else under the name is passed over. EOSError when the folder cannot be read.
    static bool PossuiDetentor(const QString &ANome);
    // The stem of the holders' files: the folder and the name made safe, with room for the suffix.
    static QString ArquivoDoNome(const QString &ANome);

private:
    int FDescritor = -1;
    QByteArray FArquivo;
};
