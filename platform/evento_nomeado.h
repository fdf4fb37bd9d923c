#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <sys/types.h>

// A manual-reset named event of the user's session: once set it stays set for every holder and every later
// waiter. Linux stand-in: a FIFO (mode 0600) in the per-user runtime folder, held open read-write by each
// holder; setting writes one byte that nobody reads, so it stays (manual reset); waiting polls for it. The
// event exists while some process holds it: when the last holder closes it, it is gone (an opener that finds
// the FIFO without holders, left by a crash, treats it as absent and removes it). The kernel frees a FIFO's
// bytes when its last open ends, so an event created anew never starts set. Every descriptor is
// close-on-exec.
//
// Runtime folder: $XDG_RUNTIME_DIR when set and absolute, else /run/user/<uid>; created 0700 when missing.
// When it cannot be created, a 0700 folder "quelvora-<uid>" of the user in the temporary folder; where
// another user made that name first (or put anything else there), a 0700 folder "quelvora-<uid>-<random>"
// instead, which XDG_RUNTIME_DIR then names for this process and the programs it starts. The file name is the
// event's name made safe as NomeArquivoObjeto (objetos_nomeados.h) says.
//
// Each holder keeps a shared flock on its open FIFO (flock works on FIFOs: the lock belongs to the inode);
// an opener tries an exclusive lock to tell a live event from a stale one. Whoever removes the file (an
// opener finding it stale, the last holder closing) does so holding the exclusive lock and after checking
// that the name still leads to its own FIFO; every new holder checks, after its shared lock is granted, that
// the name still leads to the FIFO it opened, and starts over otherwise. What this guarantees, whatever the
// interleaving of creators, openers and closers in any processes:
// - a handle given out is always the FIFO the name leads to, and the name keeps leading there while the
//   handle lives, so every holder of a name shares one event;
// - Abrir answers nullptr only when, at some instant during the call, no process held the event;
// - a Criar racing with the last holder's close either joins the old event (if it got its shared lock first,
//   the closer sees it and leaves the file) or makes a new, unset one;
// - a process that dies holding the event leaves at most a FIFO without holders, which the next Abrir removes
//   and the next Criar reuses (empty, since the kernel dropped its bytes).
class TEventoNomeado final
{
public:
    ~TEventoNomeado();
    TEventoNomeado(const TEventoNomeado &) = delete;
    TEventoNomeado &operator=(const TEventoNomeado &) = delete;

    // Creates the event, or opens it when it already exists (as CreateEvent does). EOSError on failure (also
    // when something that is not a FIFO has the name); an empty name raises EArgumentException.
    static std::unique_ptr<TEventoNomeado> Criar(const QString &ANome);
    // Opens an existing event; nullptr when it does not exist. EOSError on any other failure.
    static std::unique_ptr<TEventoNomeado> Abrir(const QString &ANome);

    // Sets the event (idempotent: it never blocks and the FIFO never holds more than the bytes of setters
    // racing each other). EOSError on failure.
    void Definir();
    // Whether the event is set now, without waiting. EOSError on failure.
    bool EstaDefinido() const;

    enum class TResultadoEspera
    {
        Definido,
        TempoEsgotado,
        ProcessoEncerrado
    };
    // Waits up to AMilissegundos (negative: without limit) for the event; with AProcesso > 0, the end of that
    // process also ends the wait (a pidfd polled with the event; a process that no longer exists has ended).
    // When both have happened, Definido wins. EOSError on failure.
    TResultadoEspera Aguardar(int AMilissegundos, pid_t AProcesso = 0) const;

    // Gives the event's FIFO to AUsuario (its group AGrupo), so a process of that user can open and set it:
    // the one this object holds, through its descriptor, never the name, which lies in a folder that user
    // may change (a link put under it meanwhile is not followed). EOSError on failure.
    void EntregarAoUsuario(uid_t AUsuario, gid_t AGrupo) const;

    // The file that stands for the name (creating the runtime folder when missing). EOSError when no runtime
    // folder can be had.
    static QString ArquivoDoNome(const QString &ANome);

private:
    TEventoNomeado(int ADescritor, const QString &ANome, const QByteArray &AArquivo);
    int FDescritor = -1;
    QString FNome;
    // Kept for the last holder's removal: the environment may have changed since the event was opened.
    QByteArray FArquivo;
};
