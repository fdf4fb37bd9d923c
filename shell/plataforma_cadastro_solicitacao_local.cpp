/*
 * Keeps registration requests on disk as protected JSON, one file per request, in a folder named
 * from a hash of the central origin. One class reads, checks and writes a single file under that
 * file's lock. The other locks the folder around listing and creating, and reaches each file
 * through the first. Locks are therefore taken folder first, then file. Both folder operations
 * begin by copying the older single file into the folder, so what follows sees one layout.
 */
#include "shell/plataforma_cadastro_solicitacao_local.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/expressao_regular.h"
#include "framework/base/texto.h"
#include "framework/domain/uuid.h"
#include "framework/domain/validacao_entrada.h"
#include "framework/json/json.h"
#include "framework/session/segredo_windows.h"
#include "platform/pastas_sistema.h"
#include "shell/plataforma_cadastro_acesso_remoto.h"
#include "shell/plataforma_cadastro_protecao_windows.h"
#include "shell/plataforma_identificacao_acesso_remoto.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Applied to the protected bytes before a write and passed as the limit of a read, so what is
// written here also fits when it is read back.
constexpr qint64 LimiteArquivo = 16384;

const QString MensagemCadastroLocalOcupado = QStringLiteral("O cadastro local está ocupado ou inacessível.");
const QString MensagemAcesso = QStringLiteral("Não foi possível acessar o cadastro local.");
const QString MensagemLeitura =
    QStringLiteral("Não foi possível recuperar o cadastro local. O arquivo foi preservado.");
const QString MensagemGravacao =
    QStringLiteral("Não foi possível salvar o cadastro local. Nenhuma chamada foi autorizada.");

// Wipes the plain and protected bytes however a step ends.
struct TBytesSecretos
{
    QByteArray Plano;
    QByteArray Protegido;
    ~TBytesSecretos()
    {
        DescartarBytes(Plano);
        DescartarBytes(Protegido);
    }
};

// Creates the parent folder first, because the lock file sits beside the target and could not be
// created in a missing folder. A folder that cannot be made gives AMensagemFalha; any failure to
// take the lock, busy or not, gives AMensagemOcupado. The lock lasts as long as the returned
// pointer, so callers must keep it in a named local.
std::unique_ptr<TBloqueioArquivo> Bloquear(const QString &ACaminho, const QString &AMensagemOcupado,
                                           const QString &AMensagemFalha)
{
    if (!QDir().mkpath(QFileInfo(ACaminho).absolutePath()))
        throw EPlataformaCadastroSolicitacaoLocal(AMensagemFalha);
    try {
        return std::make_unique<TBloqueioArquivo>(ACaminho);
    } catch (const std::exception &) {
        throw EPlataformaCadastroSolicitacaoLocal(AMensagemOcupado);
    }
}

// A request whose first write was killed left "<uuid>.dpapi.<id>.tmp" beside no request file, and no later
// use of that request comes to clean it. Under the folder's lock, the request's own lock is tried without
// waiting (a writer that holds it is alive and keeps its file); taking it removes what a killed writer left.
// Only requests whose lock file exists are tried: a writer takes the lock before it writes.
void RemoverGravacoesAbandonadas(const QString &APasta)
{
    const QString marca = QStringLiteral(".dpapi.");
    const QStringList temporarios =
        QDir(APasta).entryList({QStringLiteral("*.dpapi.*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &nome : temporarios) {
        // Cuts the temporary's name back to the request file's name. For a 36-character UUID the
        // mark starts at 36, and 36 + 7 - 1 = 42 characters keep "<uuid>.dpapi" without the dot
        // that follows.
        const QString pedido = APasta + QLatin1Char('/') + nome.left(nome.indexOf(marca) + marca.size() - 1);
        if (!QFileInfo::exists(pedido + QStringLiteral(".lock")))
            continue;
        try {
            // Taken and released inside this block, so the loop holds at most one request lock at
            // a time.
            const TBloqueioArquivo bloqueio(pedido);
        } catch (const std::exception &) {
            // Held by a live writer, or not ours to open: left as it is.
        }
    }
}

} // namespace

// Settles the path and the protection scope for the object's whole life; no request file is opened
// here. With folder /d and hash H, an unbound object uses /d/H.dpapi and one bound to UUID U uses
// /d/H.dpapi.pedidos/U.dpapi.
TPlataformaCadastroSolicitacaoLocal::TPlataformaCadastroSolicitacaoLocal(const QString &AURLCentral,
                                                                         const QString &ADiretorio,
                                                                         const QString &AUUIDSolicitacao)
{
    // Normalised before anything is derived from it: the hash, the scope and the url_central check
    // in LerArquivo all use this form, so spellings that normalise alike reach the same file.
    FURLCentral = TPlataformaCadastroAcessoRemoto::NormalizarEnderecoCentral(AURLCentral);
    QString Pasta = ADiretorio;
    if (Pasta.isEmpty()) {
        const QString Local = PastaDadosAplicativosLocalSeHouver();
        if (Local.isEmpty())
            throw EPlataformaCadastroSolicitacaoLocal(
                QStringLiteral("O diretório do usuário Windows não está disponível."));
        Pasta = Local + QStringLiteral("/Quelvora/Cadastro");
    }
    // Not QDir::isAbsolutePath, which also takes ":/..." for a Qt resource.
    if (!Pasta.startsWith(QLatin1Char('/')))
        throw EPlataformaCadastroSolicitacaoLocal(
            QStringLiteral("O diretório do cadastro deve ser absoluto."));
    // Folds repeated separators and dot segments, so /a//b/../c becomes /a/c and equal folders
    // give equal lock paths.
    Pasta = QDir::cleanPath(Pasta);
    // The digest is 64 hexadecimal characters whatever the origin's length, which keeps slashes
    // and colons out of the file name. Changing the hash or its input would leave existing files
    // unfound.
    const QString Hash = QString::fromLatin1(
        QCryptographicHash::hash(FURLCentral.toUtf8(), QCryptographicHash::Sha256).toHex());
    FArquivo = Pasta + QLatin1Char('/') + Hash + QStringLiteral(".dpapi");
    FEscopo = FURLCentral;
    if (!AUUIDSolicitacao.isEmpty()) {
        try {
            // Only the normalised UUID goes into the path and the scope, so two spellings of one
            // UUID name one file, and LerArquivo can compare it with the stored text directly.
            FUUIDSolicitacao = NormalizarUUID(AUUIDSolicitacao);
        } catch (const EUUIDInvalido &) {
            throw EPlataformaCadastroSolicitacaoLocal(
                QStringLiteral("O identificador do pedido é inválido."));
        }
        if (FUUIDSolicitacao == TextoUUIDNulo())
            throw EPlataformaCadastroSolicitacaoLocal(
                QStringLiteral("O identificador do pedido é inválido."));
        FArquivo += QStringLiteral(".pedidos/") + FUUIDSolicitacao + QStringLiteral(".dpapi");
        // The older file is protected under the origin alone and a bound one under origin plus
        // UUID. This is why migration reads with one scope and writes again with the other instead
        // of moving the file.
        FEscopo = FURLCentral + QStringLiteral("|pedido:") + FUUIDSolicitacao;
    }
}

std::unique_ptr<TBloqueioArquivo> TPlataformaCadastroSolicitacaoLocal::BloquearArquivo() const
{
    return Bloquear(FArquivo, MensagemCadastroLocalOcupado, MensagemAcesso);
}

// Only ENOENT counts as absent. Any other error, such as a denied folder, throws, because a false
// here lets the callers go on to create a new request. The answer holds only while the caller
// keeps the file's lock.
bool TPlataformaCadastroSolicitacaoLocal::ArquivoExiste() const
{
    struct stat Info
    {
    };
    if (::stat(QFile::encodeName(FArquivo).constData(), &Info) == 0)
        return true;
    if (errno == ENOENT)
        return false;
    throw EPlataformaCadastroSolicitacaoLocal(MensagemAcesso);
}

// Expects the caller to hold the lock. Nothing is returned until the whole content has passed, and
// every failure, including the throws inside the try, leaves with the same message. The file
// itself is not touched.
TPlataformaCadastroSolicitacao TPlataformaCadastroSolicitacaoLocal::LerArquivo() const
{
    TBytesSecretos Bytes;
    try {
        Bytes.Protegido = LerArquivoLimitado(FArquivo, LimiteArquivo);
        if (Bytes.Protegido.isEmpty())
            throw EPlataformaCadastroSolicitacaoLocal(MensagemLeitura);
        Bytes.Plano = RecuperarCadastro(Bytes.Protegido, FEscopo);
        const TJSONValor Valor = LerJSON(Bytes.Plano);
        // Seven members, no repeated name, and seven names each looked up below: together these
        // leave no room for an unknown member. Adding a field means changing this count and
        // GravarArquivo together.
        if (!Valor.EhObjeto() || Valor.Membros().size() != 7 || Valor.PossuiNomesRepetidos())
            throw EPlataformaCadastroSolicitacaoLocal(MensagemLeitura);
        const TJSONValor *Versao = Valor.Membro(u"versao");
        // A file of any other version is refused as a whole rather than read in part.
        if (!Versao || !Versao->EhNumero() || Versao->TextoNumero() != QStringLiteral("1"))
            throw EPlataformaCadastroSolicitacaoLocal(MensagemLeitura);
        auto Texto = [&Valor](QStringView ANome) {
            const TJSONValor *Membro = Valor.Membro(ANome);
            if (!Membro || !Membro->EhTexto())
                throw EPlataformaCadastroSolicitacaoLocal(MensagemLeitura);
            return Membro->ValorTexto();
        };
        // The origin is stored inside as well as hashed into the name, so content that belongs to
        // another origin is refused even under the right file name.
        if (Texto(u"url_central") != FURLCentral)
            throw EPlataformaCadastroSolicitacaoLocal(MensagemLeitura);
        TPlataformaCadastroSolicitacao Dados;
        Dados.UUIDSolicitacao = Texto(u"uuid_solicitacao");
        // A bound object accepts only its own UUID. An unbound one takes any canonical UUID, since
        // the older file's name does not carry it; MigrarLegado learns the UUID from here.
        if (!EhTextoUUIDCanonico(Dados.UUIDSolicitacao) ||
            (!FUUIDSolicitacao.isEmpty() && Dados.UUIDSolicitacao != FUUIDSolicitacao))
            throw EPlataformaCadastroSolicitacaoLocal(MensagemLeitura);
        Dados.CredencialContinuacao = Texto(u"credencial_continuacao");
        if (!EhCredencialPlataforma(Dados.CredencialContinuacao))
            throw EPlataformaCadastroSolicitacaoLocal(MensagemLeitura);
        Dados.NomeEmpresa = Texto(u"nome_empresa");
        Dados.NomeResponsavel = Texto(u"nome_responsavel");
        Dados.EmailResponsavel = Texto(u"email_responsavel");
        return Dados;
    } catch (const std::exception &) {
        throw EPlataformaCadastroSolicitacaoLocal(MensagemLeitura);
    }
}

// Expects the lock held and the file found absent. The bytes go to a temporary, are flushed, and
// only then get the final name, so a process killed halfway leaves a temporary and not a truncated
// request file.
void TPlataformaCadastroSolicitacaoLocal::GravarArquivo(const TPlataformaCadastroSolicitacao &ADados) const
{
    TBytesSecretos Bytes;
    // Placed beside the target so the move stays in one folder, and shaped as "<request
    // file>.<id>.tmp", the pattern RemoverGravacoesAbandonadas searches for. Change both together.
    const QString Temporario = FArquivo + QLatin1Char('.') + NovoUUID() + QStringLiteral(".tmp");
    const QByteArray NomeTemporario = QFile::encodeName(Temporario);
    // Removes the temporary on every way out, exceptions included. After a successful move the
    // name is gone and the unlink finds nothing. It refers to NomeTemporario, which must stay
    // declared before it so that it is destroyed later.
    struct TRemoverTemporario
    {
        const QByteArray &Nome;
        ~TRemoverTemporario() { ::unlink(Nome.constData()); }
    } Remover{NomeTemporario};
    try {
        TJSONValor Objeto = TJSONValor::Objeto();
        Objeto.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(1));
        Objeto.AdicionarMembro(QStringLiteral("url_central"), TJSONValor::Texto(FURLCentral));
        Objeto.AdicionarMembro(QStringLiteral("uuid_solicitacao"), TJSONValor::Texto(ADados.UUIDSolicitacao));
        Objeto.AdicionarMembro(QStringLiteral("credencial_continuacao"),
                               TJSONValor::Texto(ADados.CredencialContinuacao));
        Objeto.AdicionarMembro(QStringLiteral("nome_empresa"), TJSONValor::Texto(ADados.NomeEmpresa));
        Objeto.AdicionarMembro(QStringLiteral("nome_responsavel"), TJSONValor::Texto(ADados.NomeResponsavel));
        Objeto.AdicionarMembro(QStringLiteral("email_responsavel"),
                               TJSONValor::Texto(ADados.EmailResponsavel));
        Bytes.Plano = EscreverJSON(Objeto);
        Bytes.Protegido = ProtegerCadastro(Bytes.Plano, FEscopo);
        // Checked before the file is opened, so an oversized request leaves nothing on disk.
        if (Bytes.Protegido.size() > LimiteArquivo)
            throw EPlataformaCadastroSolicitacaoLocal(MensagemGravacao);

        // O_EXCL and O_NOFOLLOW make the open fail if the name already exists, even as a symbolic
        // link. Mode 0600 limits the file to its owner from the moment it exists, and O_CLOEXEC
        // keeps the descriptor out of programs started meanwhile.
        const int Descritor =
            ::open(NomeTemporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (Descritor < 0)
            throw EPlataformaCadastroSolicitacaoLocal(MensagemGravacao);
        qsizetype Escritos = 0;
        bool Ok = true;
        // One write may take only part of the bytes: if 600 of 1000 are accepted, the next pass
        // starts at offset 600 with 400 left. An interrupted call is repeated; a result of zero
        // counts as failure, so the loop cannot spin without progress.
        while (Ok && Escritos < Bytes.Protegido.size()) {
            const ssize_t Parte =
                ::write(Descritor, Bytes.Protegido.constData() + Escritos, Bytes.Protegido.size() - Escritos);
            if (Parte < 0 && errno == EINTR)
                continue;
            Ok = Parte > 0;
            Escritos += Ok ? Parte : 0;
        }
        Ok = Ok && ::fsync(Descritor) == 0;
        // close comes first in the expression so that it runs even after a failed write or flush;
        // the other way round, the short circuit would leak the descriptor.
        Ok = ::close(Descritor) == 0 && Ok;
        if (!Ok)
            throw EPlataformaCadastroSolicitacaoLocal(MensagemGravacao);
        // A stored request is never overwritten: the move fails when the file appeared meanwhile.
        MoverSemSubstituir(Temporario, FArquivo);
        // Flushing the file does not cover its directory entry; the folder is synchronised so that
        // the new name also survives a power loss.
        SincronizarPasta(QFileInfo(FArquivo).absolutePath());
    } catch (const std::exception &) {
        throw EPlataformaCadastroSolicitacaoLocal(MensagemGravacao);
    }
}

// Here a missing file is a failure like an unreadable one; TentarCarregar is the call that tells
// them apart.
TPlataformaCadastroSolicitacao TPlataformaCadastroSolicitacaoLocal::Carregar()
{
    const auto Bloqueio = BloquearArquivo();
    return LerArquivo();
}

bool TPlataformaCadastroSolicitacaoLocal::TentarCarregar(TPlataformaCadastroSolicitacao &ADados)
{
    // Cleared before the lock is tried, so neither a false result nor an exception leaves the
    // caller with old data.
    ADados = TPlataformaCadastroSolicitacao();
    const auto Bloqueio = BloquearArquivo();
    if (!ArquivoExiste())
        return false;
    ADados = LerArquivo();
    return true;
}

// A stored request wins over a new one: with equal data its UUID and credential are returned
// again, so a retry continues the same registration. The comparison is exact, so a different
// letter case or an extra space counts as other data and throws. Check and write share one lock,
// which keeps two processes from both creating.
TPlataformaCadastroSolicitacao TPlataformaCadastroSolicitacaoLocal::ObterOuCriar(
    const QString &ANomeEmpresa, const QString &ANomeResponsavel, const QString &AEmailResponsavel)
{
    const auto Bloqueio = BloquearArquivo();
    if (ArquivoExiste()) {
        TPlataformaCadastroSolicitacao Dados = LerArquivo();
        if (Dados.NomeEmpresa != ANomeEmpresa || Dados.NomeResponsavel != ANomeResponsavel ||
            Dados.EmailResponsavel != AEmailResponsavel)
            throw EPlataformaCadastroSolicitacaoLocal(
                QStringLiteral("Existe um cadastro com outros dados. Retome a solicitação original."));
        return Dados;
    }
    // A bound object never creates, because the new UUID drawn below would not match the one in
    // its path.
    if (!FUUIDSolicitacao.isEmpty())
        throw EPlataformaCadastroSolicitacaoLocal(
            QStringLiteral("O pedido escolhido não está disponível. Nenhuma chamada foi autorizada."));
    TPlataformaCadastroSolicitacao Dados;
    Dados.UUIDSolicitacao = NovoUUID();
    Dados.CredencialContinuacao = GerarCredencialCadastro();
    Dados.NomeEmpresa = ANomeEmpresa;
    Dados.NomeResponsavel = ANomeResponsavel;
    Dados.EmailResponsavel = AEmailResponsavel;
    // Written before it is returned, so the caller never holds a credential that was not saved
    // first.
    GravarArquivo(Dados);
    return Dados;
}

// Saves a request under its own UUID and can be repeated: an identical stored request counts as
// done, a different one throws and stays as it is. The arguments are checked before the lock, so a
// mismatch creates no folder or lock file.
void TPlataformaCadastroSolicitacaoLocal::Preservar(const TPlataformaCadastroSolicitacao &ADados)
{
    if (FUUIDSolicitacao.isEmpty() || ADados.UUIDSolicitacao != FUUIDSolicitacao ||
        !EhCredencialPlataforma(ADados.CredencialContinuacao))
        throw EPlataformaCadastroSolicitacaoLocal(
            QStringLiteral("Os dados não correspondem ao pedido escolhido."));
    const auto Bloqueio = BloquearArquivo();
    if (ArquivoExiste()) {
        const TPlataformaCadastroSolicitacao Dados = LerArquivo();
        if (Dados.CredencialContinuacao != ADados.CredencialContinuacao ||
            Dados.NomeEmpresa != ADados.NomeEmpresa || Dados.NomeResponsavel != ADados.NomeResponsavel ||
            Dados.EmailResponsavel != ADados.EmailResponsavel)
            throw EPlataformaCadastroSolicitacaoLocal(
                QStringLiteral("O pedido existente diverge. Os arquivos foram preservados."));
        return;
    }
    GravarArquivo(ADados);
}

// ---------------------------------------------------------------------------------------------------------

TPlataformaCadastroSolicitacoesLocais::TPlataformaCadastroSolicitacoesLocais(const QString &AURLCentral,
                                                                             const QString &ADiretorio)
{
    FURLCentral = TPlataformaCadastroAcessoRemoto::NormalizarEnderecoCentral(AURLCentral);
    // Built first because the two paths below come from it, and it applies the default folder and
    // the absolute-path check. From /d/H.dpapi follow FDiretorio /d and FPasta /d/H.dpapi.pedidos,
    // the same folder that a bound object builds for itself.
    FLegado = std::make_unique<TPlataformaCadastroSolicitacaoLocal>(FURLCentral, ADiretorio, QString());
    FDiretorio = QFileInfo(FLegado->Arquivo()).absolutePath();
    FPasta = FLegado->Arquivo() + QStringLiteral(".pedidos");
}

TPlataformaCadastroSolicitacoesLocais::~TPlataformaCadastroSolicitacoesLocais() = default;

// The lock is named after the folder but lies beside it, so it can be held before the folder
// exists. Creating the folder and clearing abandoned temporaries then happen under it, and the
// caller keeps it for the rest of its operation.
std::unique_ptr<TBloqueioArquivo> TPlataformaCadastroSolicitacoesLocais::BloquearPasta() const
{
    const QString Mensagem = QStringLiteral("Não foi possível acessar os pedidos locais.");
    std::unique_ptr<TBloqueioArquivo> Bloqueio = Bloquear(FPasta, Mensagem, Mensagem);
    if (!QDir().mkpath(FPasta))
        throw EPlataformaCadastroSolicitacaoLocal(Mensagem);
    RemoverGravacoesAbandonadas(FPasta);
    return Bloqueio;
}

// Copies the older file's request into the folder and leaves the original in place. It therefore
// runs again on each listing or creation, where Preservar finds the equal copy and writes nothing.
// The older file's lock is already released when the new file's lock is taken.
void TPlataformaCadastroSolicitacoesLocais::MigrarLegado()
{
    TPlataformaCadastroSolicitacao Dados;
    if (!FLegado->TentarCarregar(Dados))
        return;
    TPlataformaCadastroSolicitacaoLocal(FURLCentral, FDiretorio, Dados.UUIDSolicitacao).Preservar(Dados);
}

// All or nothing: one misnamed or unreadable file fails the whole list, so no caller takes a
// partial list for a complete one. The credential is read with each request but not copied into
// the result.
QList<TPlataformaCadastroLocalSolicitacao> TPlataformaCadastroSolicitacoesLocais::LerPedidos() const
{
    try {
        // The pattern must match the whole name, so "<uuid>.dpapi.lock" and
        // "<uuid>.dpapi.<id>.tmp" stay out of the list.
        QStringList Arquivos = QDir(FPasta).entryList(
            {QStringLiteral("*.dpapi")}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
        // Ordinal order of the paths (same folder, so of the names): the UUID text's order.
        std::sort(Arquivos.begin(), Arquivos.end(),
                  [](const QString &A, const QString &B) { return A.compare(B, Qt::CaseSensitive) < 0; });
        QList<TPlataformaCadastroLocalSolicitacao> Pedidos;
        for (const QString &Arquivo : std::as_const(Arquivos)) {
            // Drops the six characters of ".dpapi"; a 42-character name leaves the 36 of the UUID.
            const QString UUID = Arquivo.chopped(6);
            // The empty message is never seen, as the catch below replaces it.
            if (!EhTextoUUIDCanonico(UUID))
                throw EPlataformaCadastroSolicitacaoLocal(QString());
            const TPlataformaCadastroSolicitacao Dados =
                TPlataformaCadastroSolicitacaoLocal(FURLCentral, FDiretorio, UUID).Carregar();
            Pedidos.append(
                {Dados.UUIDSolicitacao, Dados.NomeEmpresa, Dados.NomeResponsavel, Dados.EmailResponsavel});
        }
        return Pedidos;
    } catch (const std::exception &) {
        throw EPlataformaCadastroSolicitacaoLocal(
            QStringLiteral("Não foi possível conferir os pedidos locais. Os arquivos foram preservados."));
    }
}

QList<TPlataformaCadastroLocalSolicitacao> TPlataformaCadastroSolicitacoesLocais::Listar()
{
    const auto Bloqueio = BloquearPasta();
    // Must come before the read, or a request held only in the older file would be missing from
    // the first list.
    MigrarLegado();
    return LerPedidos();
}

TPlataformaCadastroLocalSolicitacao
TPlataformaCadastroSolicitacoesLocais::Criar(const QString &ANomeEmpresa, const QString &ANomeResponsavel,
                                             const QString &AEmailResponsavel)
{
    // Refused before any lock is taken or folder created.
    if (!EhNomeCadastroValido(ANomeEmpresa) || !EhNomeCadastroValido(ANomeResponsavel) ||
        !EhEmailCadastroValido(AEmailResponsavel))
        throw EArgumentException(
            QStringLiteral("Confira empresa, responsável e e-mail antes de criar um pedido."));
    const auto Bloqueio = BloquearPasta();
    MigrarLegado();
    // The list is dropped; the call is made because it throws when a stored request cannot be
    // read, and then no new one is added.
    LerPedidos();
    TPlataformaCadastroSolicitacao Dados;
    // A new UUID is drawn on every call, so equal data given twice makes two requests, unlike
    // ObterOuCriar.
    Dados.UUIDSolicitacao = NovoUUID();
    Dados.CredencialContinuacao = GerarCredencialCadastro();
    // Stored in trimmed form, and the e-mail in lower case, so the returned values can differ from
    // the arguments.
    Dados.NomeEmpresa = Trim(ANomeEmpresa);
    Dados.NomeResponsavel = Trim(ANomeResponsavel);
    Dados.EmailResponsavel = MinusculasASCII(Trim(AEmailResponsavel));
    TPlataformaCadastroSolicitacaoLocal(FURLCentral, FDiretorio, Dados.UUIDSolicitacao).Preservar(Dados);
    return {Dados.UUIDSolicitacao, Dados.NomeEmpresa, Dados.NomeResponsavel, Dados.EmailResponsavel};
}
