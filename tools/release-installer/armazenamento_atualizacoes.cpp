/*
 * Builds the folder tree of one product's updates under an existing common data folder, with one
 * branch per channel, and writes a default channel policy if there is none. Each level is created
 * and opened relative to the descriptor of its parent, so a parent must be prepared, and stay
 * open, before its children. What already exists is kept when its type and owner are acceptable,
 * with owner, group and mode brought to the expected values, so a later run can go over the same
 * tree. A system call that fails ends in LevantarErroSistema with the folder or file concerned.
 */
#include "tools/release-installer/armazenamento_atualizacoes.h"

#include "framework/base/arquivo_ini.h"
#include "framework/base/descritor_arquivo.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "update-client/manifesto_tipos.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Preparar only tells Protegida from the other two: a folder of another user is set aside for
// Protegida and taken over for the rest. The permissions come separately in AModo, so each call
// must pass a mode that matches the kind.
enum class TAcessoPasta
{
    Caminho,       // on the way down: everyone may pass, only the owner writes
    Compartilhada, // every client writes; the sticky bit keeps each one's entries its own
    Protegida      // the updater's own: nothing of another user is ever used
};

// The parent descriptors passed in are borrowed and remain the caller's to close.
class TPreparoArmazenamento final
{
public:
    explicit TPreparoArmazenamento(const std::function<void(const QString &)> &ARegistrar)
        : FRegistrar(ARegistrar)
    {}

    // The folder ANome of APai (whose path is ACaminhoPai), made ready for AAcesso with the mode AModo.
    TDescritor Preparar(int APai, const QString &ACaminhoPai, const QString &ANome, TAcessoPasta AAcesso,
                        mode_t AModo) const
    {
        // Only messages use this path; the system calls go by APai and the bare name.
        const QString caminho = ACaminhoPai + u'/' + ANome;
        const QString contexto = Formatar(u"Não foi possível preparar a pasta \"%s\":"_s, caminho);
        const QByteArray nome = QFile::encodeName(ANome);
        // Twice at most: after something was set aside the name is free, and a second refusal means
        // someone keeps planting it meanwhile.
        for (int tentativa = 0; tentativa < 2; ++tentativa) {
            // EEXIST is the normal case of a later run: the entry found is examined below instead
            // of being trusted by its name.
            if (::mkdirat(APai, nome.constData(), AModo) == 0)
                Registrar(Formatar(u"Pasta criada: %s."_s, caminho));
            else if (errno != EEXIST)
                LevantarErroSistema(contexto, errno);
            // From here on the checks and changes act on this descriptor, so they hold for the
            // same folder even if the name is replaced meanwhile.
            TDescritor pasta(
                ::openat(APai, nome.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!pasta.Valido()) {
                // A plain file gives ENOTDIR, and a symbolic link, which O_NOFOLLOW refuses, gives
                // ENOTDIR or ELOOP.
                if (errno != ENOTDIR && errno != ELOOP)
                    LevantarErroSistema(contexto, errno);
                PorDeLado(APai, ACaminhoPai, ANome, u"não é uma pasta"_s);
                continue;
            }
            struct stat dados
            {
            };
            if (::fstat(pasta.Valor(), &dados) != 0)
                LevantarErroSistema(contexto, errno);
            if (dados.st_uid != ::geteuid()) {
                if (AAcesso == TAcessoPasta::Protegida) {
                    PorDeLado(APai, ACaminhoPai, ANome, u"pertence a outro usuário"_s);
                    continue;
                }
                if (::fchown(pasta.Valor(), ::geteuid(), ::getegid()) != 0)
                    LevantarErroSistema(contexto, errno);
                Registrar(Formatar(u"A pasta %s pertencia ao usuário %d e passou ao instalador."_s, caminho,
                                   static_cast<int>(dados.st_uid)));
            }
            // The owner's group may be any; only the owner writes where the mode says so.
            if ((dados.st_mode & 07777) != AModo || dados.st_gid != ::getegid()) {
                // The process umask also cuts the mode given to mkdirat: 01777 under umask 022 is
                // created as 01755, and fchmod restores it. The mode comes last because changing
                // the owner can clear mode bits.
                if (::fchown(pasta.Valor(), ::geteuid(), ::getegid()) != 0 ||
                    ::fchmod(pasta.Valor(), AModo) != 0)
                    LevantarErroSistema(contexto, errno);
            }
            return TDescritor(pasta.Liberar());
        }
        // Reached only when both attempts ended with an entry set aside.
        LevantarErroSistema(contexto, EEXIST);
    }

    // Writes the channel policy when the product folder has none.
    void GarantirPolitica(int AProduto, const QString &ACaminhoProduto) const
    {
        const QString caminho = ACaminhoProduto + u"/politica.ini"_s;
        const QString contexto = Formatar(u"Não foi possível gravar o arquivo \"%s\":"_s, caminho);
        TDescritor arquivo(
            ::openat(AProduto, "politica.ini", O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!arquivo.Valido()) {
            // O_EXCL fails on any existing entry, so a policy already there keeps its content,
            // whatever channel it names.
            if (errno == EEXIST)
                return;
            LevantarErroSistema(contexto, errno);
        }
        TArquivoIni politica;
        politica.EscreverTexto(u"ATUALIZACAO"_s, u"CANAL"_s, TextoCanal(TAtualizacaoCanal::caEstavel));
        const QByteArray bytes = politica.ParaBytes();
        // Under a umask of 077 the file would be created as 0600, unreadable to other users;
        // fchmod makes it 0644 regardless.
        if (::fchmod(arquivo.Valor(), 0644) != 0 ||
            ::write(arquivo.Valor(), bytes.constData(), size_t(bytes.size())) != bytes.size() ||
            ::fsync(arquivo.Valor()) != 0 || !arquivo.Fechar()) {
            // Saved first because unlinkat may change errno. The partial file has to go, or the
            // next run would find it and keep it as the policy.
            const int erro = errno;
            ::unlinkat(AProduto, "politica.ini", 0);
            LevantarErroSistema(contexto, erro);
        }
        Registrar(Formatar(u"Política de atualização criada: %s (canal estavel)."_s, caminho));
    }

private:
    void Registrar(const QString &ATexto) const
    {
        // The callback may be empty, and calling an empty std::function throws.
        if (FRegistrar)
            FRegistrar(ATexto);
    }

    void PorDeLado(int APai, const QString &ACaminhoPai, const QString &ANome, const QString &AMotivo) const
    {
        // The random suffix keeps the new name from colliding with an entry set aside earlier,
        // which renameat could replace. The content is kept, and a link is itself renamed, not its
        // target.
        const QString novo =
            ANome + u".recusada."_s + QString::number(QRandomGenerator::system()->generate64(), 16);
        const QString contexto =
            Formatar(u"Não foi possível pôr de lado \"%s/%s\", que %s:"_s, ACaminhoPai, ANome, AMotivo);
        if (::renameat(APai, QFile::encodeName(ANome).constData(), APai,
                       QFile::encodeName(novo).constData()) != 0)
            LevantarErroSistema(contexto, errno);
        Registrar(Formatar(u"%s/%s %s; foi posta de lado como %s e não será usada."_s, ACaminhoPai, ANome,
                           AMotivo, novo));
    }

    std::function<void(const QString &)> FRegistrar;
};

} // namespace

void PrepararArmazenamentoAtualizacoes(const QString &ARaiz, const QString &AProduto,
                                       const std::function<void(const QString &)> &ARegistrar)
{
    using A = TAcessoPasta;
    const TPreparoArmazenamento preparo(ARegistrar);
    // The root itself is the machine's (/var/lib, or $ProgramData): followed as given, never changed.
    TDescritor raiz(::open(QFile::encodeName(ARaiz).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!raiz.Valido())
        LevantarErroSistema(Formatar(u"Não foi possível abrir a pasta de dados comum \"%s\":"_s, ARaiz),
                            errno);
    const QString caminhoQuelvora = ARaiz + u"/Quelvora"_s;
    const QString caminhoAtualizacao = caminhoQuelvora + u"/Atualizacao"_s;
    const QString caminhoProduto = caminhoAtualizacao + u'/' + AProduto;
    const TDescritor quelvora = preparo.Preparar(raiz.Valor(), ARaiz, u"Quelvora"_s, A::Caminho, 0755);
    const TDescritor atualizacao =
        preparo.Preparar(quelvora.Valor(), caminhoQuelvora, u"Atualizacao"_s, A::Caminho, 0755);
    const TDescritor produto =
        preparo.Preparar(atualizacao.Valor(), caminhoAtualizacao, AProduto, A::Caminho, 0755);
    // Nothing is created inside this folder, so the returned descriptor is dropped at once.
    preparo.Preparar(produto.Valor(), caminhoProduto, u"recuperacao"_s, A::Protegida, 0700);
    for (const TAtualizacaoCanal canal :
         {TAtualizacaoCanal::caDesenvolvimento, TAtualizacaoCanal::caPiloto, TAtualizacaoCanal::caEstavel}) {
        const QString caminhoCanal = caminhoProduto + u'/' + TextoCanal(canal);
        // With 01777 any user may create entries here, but a user without privileges can rename or
        // delete only their own.
        const TDescritor pastaCanal =
            preparo.Preparar(produto.Valor(), caminhoProduto, TextoCanal(canal), A::Compartilhada, 01777);
        preparo.Preparar(pastaCanal.Valor(), caminhoCanal, u"pacotes"_s, A::Compartilhada, 01777);
        preparo.Preparar(pastaCanal.Valor(), caminhoCanal, u"operacoes"_s, A::Compartilhada, 01777);
        // Since the channel folder is open to all, another user may already have created this
        // name; Protegida sets such a folder aside and makes a new one.
        preparo.Preparar(pastaCanal.Valor(), caminhoCanal, u"instaladores"_s, A::Protegida, 0700);
        // Unlike the installers' folder, 0755 lets other users read the logs, while only the owner
        // writes them.
        preparo.Preparar(pastaCanal.Valor(), caminhoCanal, u"logs"_s, A::Protegida, 0755);
    }
    preparo.GarantirPolitica(produto.Valor(), caminhoProduto);
}
