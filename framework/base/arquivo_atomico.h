#pragma once

#include "framework/base/excecoes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include <sys/stat.h>

// How the programs write files that must survive a crash or a power cut whole: the new content goes to a
// temporary file in the same folder, reaches the disk, and only then takes the old file's name in one rename,
// after which the folder itself is synchronised so the rename is durable too. Every descriptor opened here is
// close-on-exec, so no child process inherits a lock or a half-written file.

// Another holder (in this process or another) has the lock.
QUELVORA_DECLARAR_EXCECAO(EArquivoBloqueado, EOSError);
// The destination of a move that must not replace anything already exists.
QUELVORA_DECLARAR_EXCECAO(EArquivoJaExiste, EOSError);
// A path that leaves its storage root, lexically or through a symbolic link.
QUELVORA_DECLARAR_EXCECAO(ECaminhoForaDaRaiz, Exception);
// A file larger than its reader accepts (error code EFBIG).
QUELVORA_DECLARAR_EXCECAO(EArquivoGrandeDemais, EOSError);
// A file its reader does not trust, for what it is rather than what it holds (error code EPERM).
QUELVORA_DECLARAR_EXCECAO(EArquivoRecusado, EOSError);

// How long a writer waits for another writer of the same file to finish before giving up: every write under
// a lock takes milliseconds, so a lock held longer than this belongs to something stuck.
constexpr int EsperaBloqueioGravacaoMs = 1000;

// One form of temporary file name that the writers of a locked file use beside it: APrefixo, then 32
// hexadecimal digits or a UUID, then ASufixo ("estado." + UUID + ".tmp"). A name of that form followed by
// ".<32 hexadecimal digits>.tmp" (the atomic writer's own temporary file of such a temporary file) is of the
// form too.
struct TFormaTemporario
{
    QString Prefixo;
    QString Sufixo;
};

// The file of a lock that does not lie beside the file it guards.
struct TArquivoDeBloqueio
{
    QString Caminho;
};

// Exclusive lock on "<ACaminho>.lock" for the life of the object. flock locks belong to the open file
// description, so a second lock on the same path is refused within one process as well as across processes.
// The lock file is left in place: removing it would let a third party lock a new file while the second still
// holds the removed one.
//
// Whoever writes ACaminho under this lock writes its temporary file as "<ACaminho>.<32 hexadecimal digits or
// a UUID>.tmp", so a temporary file of that form found once the lock is taken was left by a writer that died
// mid-write, and is removed when it is this user's (another user's writer, under a lock of its own, may be
// alive). A holder whose temporary files end otherwise (a download's ".part") names that
// ending in ASufixoTemporario, and one whose writers use other names lists their forms.
class TBloqueioArquivo final
{
public:
    // Tries for up to AEsperaMaximaMs while another holder has the lock. Raises EArquivoBloqueado when the
    // lock is still held after that, EOSError when the lock file cannot be opened. The lock file is opened
    // for reading only, which is all flock needs, and what it holds is never read. Whoever may read it may
    // take it, so a lock is made 0600 unless every reader of its folder is meant to write the file it guards
    // (AModo 0644). A new lock file gets AModo whatever the umask, less any write permission for group or
    // others; one already there is taken only as AbrirArquivoDeBloqueio accepts it (root's or this user's,
    // one link, nobody else may write it) and keeps its mode: a lock another user made is refused
    // (EArquivoRecusado), never waited on, and a hard link to some other file never has its mode changed.
    explicit TBloqueioArquivo(const QString &ACaminho, int AEsperaMaximaMs = 0, unsigned int AModo = 0600,
                              const QString &ASufixoTemporario = QStringLiteral(".tmp"));
    TBloqueioArquivo(const QString &ACaminho, int AEsperaMaximaMs, unsigned int AModo,
                     const QList<TFormaTemporario> &AFormasTemporarias);
    // The same lock for a file ACaminho in a folder other users share: its file is ABloqueio (0600), in a
    // folder of this user's own, so nobody else can create it first or hold it, and the temporary files it
    // clears are those beside ACaminho.
    TBloqueioArquivo(const TArquivoDeBloqueio &ABloqueio, const QString &ACaminho, int AEsperaMaximaMs,
                     const QList<TFormaTemporario> &AFormasTemporarias);
    ~TBloqueioArquivo();

    TBloqueioArquivo(const TBloqueioArquivo &) = delete;
    TBloqueioArquivo &operator=(const TBloqueioArquivo &) = delete;

    const QString &CaminhoBloqueio() const { return FCaminhoBloqueio; }

private:
    void Bloquear(const QString &ACaminho, int AEsperaMaximaMs, unsigned int AModo);

    QString FCaminhoBloqueio;
    int FDescritor = -1;
};

// Replaces (or creates) ACaminho with AConteudo. The temporary file defaults to
// "<ACaminho>.<32 random hexadecimal digits>.tmp"; a given one must be in the same folder and must not exist.
// AModo is the new file's permission, whatever the umask: a file other users of the machine must read (a
// machine-wide configuration) would otherwise take the narrower mask of whoever wrote it last. On failure the
// old file is untouched, the temporary file is removed, and EOSError says which file could not be written and
// why.
void EscreverArquivoAtomico(const QString &ACaminho, const QByteArray &AConteudo,
                            const QString &ACaminhoTemporario = {}, unsigned int AModo = 0600);

// Creates ACaminho, which must not exist, with AConteudo and the permission AModo (whatever the umask), and
// returns once content and size are on the disk: the temporary file that a caller then moves into place
// itself. On failure nothing is left under the name, and EOSError says why.
void EscreverArquivoNovo(const QString &ACaminho, const QByteArray &AConteudo, unsigned int AModo = 0600);

// Copies what is left to read of ADescritor (ACaminho names it in the messages) into ADestino, a new file
// with the permission AModo (whatever the umask), never created through a link or over an existing file,
// and returns once it is on the disk. A source holding more than ALimiteBytes is refused with
// EArquivoGrandeDemais without reading more than one byte past the limit: a copy never costs more than what
// its caller expects, however the source grows. On any failure ADestino is removed.
void CopiarDescritorLimitado(int ADescritor, const QString &ACaminho, const QString &ADestino,
                             qint64 ALimiteBytes, unsigned int AModo = 0600);

// For writers that take no lock: a temporary file name beside ACaminho that carries the writer's process id,
// "<ACaminho>.<pid>-<32 random hexadecimal digits>.tmp".
QString NomeTemporarioDoProcesso(const QString &ACaminho);

// Removes the regular files beside ACaminho named as NomeTemporarioDoProcesso names them whose process has
// ended (a process that exists, of any user, keeps its files). Failures are left for the next call.
void RemoverTemporariosDeProcessosEncerrados(const QString &ACaminho);

// Creates APasta with every missing folder above it. Each folder created here takes its mode exactly,
// whatever the umask: AModo the last one, AModoPais those on the way (a machine-wide folder made by one user
// must not carry that user's mask to the others). Folders already there are left as they are. EOSError names
// the folder that could not be created.
void CriarPastaComPais(const QString &APasta, unsigned int AModo = 0755, unsigned int AModoPais = 0755);

// Renames AOrigem to ADestino only if ADestino does not exist (checked by the kernel in the same step, so no
// other writer can slip in between). Raises EArquivoJaExiste when it exists, EOSError for other failures.
void MoverSemSubstituir(const QString &AOrigem, const QString &ADestino);

// Puts ANovo in ADestino's place so that, at every instant, either the old or the new content is reachable:
// the old content is copied to "<ADestino>.<32 hexadecimal digits>.tmp", synchronised and renamed to
// "<ADestino>.bak" (a stale one is removed first), ANovo is renamed over ADestino, file and folder are
// synchronised, and the ".bak" is removed. Without an old file it is a plain rename; a link or anything but a
// regular file under ADestino is replaced without a backup, never followed. The backup is a copy rather than
// a second link to the old file, so the file under ADestino's name never has two links, which a reader that
// believes only a file with one link would pass over. A holder of ADestino's lock removes a copy that a
// killed replacement left.
//
// A stale ".bak" that cannot be removed (another user's, in a folder where each user's entries are their
// own) is no reason to fail: the rename alone keeps the file whole, so the replacement goes on without a
// backup and AAoIgnorar (when given) receives the sentence that says so. A folder under ADestino, which no
// rename can replace, is put aside whole as "<ADestino>.<32 hexadecimal digits>.recusado" when this process
// may move it (root in a shared folder), and AAoIgnorar is told.
void SubstituirMantendoBackup(const QString &ANovo, const QString &ADestino,
                              const std::function<void(const QString &AMensagem)> &AAoIgnorar = {});

// Makes the folder's entries (creations, renames, removals) durable.
void SincronizarPasta(const QString &APasta);

// Resolves ACaminhoRelativoOuAbsoluto (relative paths are taken from ARaiz) and answers its absolute, clean
// form. Raises ECaminhoForaDaRaiz when it leaves ARaiz: any ".." component is refused outright, an absolute
// path must lie under ARaiz, and no component below ARaiz that already exists may be a symbolic link (even
// one pointing inside). Components that do not exist yet are accepted, so callers can create them afterwards.
QString GarantirDentroDaRaiz(const QString &ARaiz, const QString &ACaminhoRelativoOuAbsoluto);

// Reads a whole file, refusing one larger than ALimiteBytes with EArquivoGrandeDemais before reading more
// than ALimiteBytes + 1 bytes (a file can grow after its size was checked).
QByteArray LerArquivoLimitado(const QString &ACaminho, qint64 ALimiteBytes);

// The same, reading only a file that AAceitavel accepts (its owner, its kind, its mode), else
// EArquivoRecusado. The check is made on the file opened, so a file put under the name after someone looked
// at the path is never read in its place.
QByteArray LerArquivoLimitado(const QString &ACaminho, qint64 ALimiteBytes,
                              const std::function<bool(const struct stat &)> &AAceitavel);

// The same from a file the caller opened (and checked, as AbrirArquivoExclusivo does); ACaminho names it in
// the messages. Reads from the descriptor's current position.
QByteArray LerDescritorLimitado(int ADescritor, const QString &ACaminho, qint64 ALimiteBytes);

// The same for a file that may not exist yet: a missing file, or a path through something that is not a
// folder (ENOENT, ENOTDIR), answers std::nullopt instead of raising, as a value never written. Read at every
// start, an absent file then costs no exception (the first throw of a process loads the unwinder's tables).
std::optional<QByteArray> LerArquivoLimitadoSeExistir(const QString &ACaminho, qint64 ALimiteBytes);
