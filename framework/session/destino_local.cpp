/*
 * Remembers, for one central origin, the environment UUID and login URL last chosen, in a
 * protected file named after that origin. The constructor fixes the origin and path; loading and
 * saving then take the same lock before they look at the file. Both go through one strict reader,
 * so a file that does not read back whole stops a load with an error and also stops a save from
 * replacing it. Saving validates, builds a small JSON object, protects it with entropy derived
 * from the origin and swaps it in atomically.
 */
#include "framework/session/destino_local.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/domain/uuid.h"
#include "framework/http/http.h"
#include "framework/json/json.h"
#include "framework/session/segredo_windows.h"
#include "platform/pastas_sistema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>

#include <sys/stat.h>

namespace {

// Bounds both the protected file and the JSON recovered from it.
constexpr qint64 LimiteArquivoDestino = 16384;

// Only the exact text NormalizarUUID returns is accepted: a UUID in another form it can parse
// still differs from its result and is refused, as is the null UUID.
bool EhUUIDLembravel(const QString &AUUID)
{
    try {
        return NormalizarUUID(AUUID) == AUUID && AUUID != TextoUUIDNulo();
    } catch (const EUUIDInvalido &) {
        return false;
    }
}

enum class TExistencia
{
    Existe,
    NaoExiste,
    Desconhecida
};

TExistencia ConsultarExistencia(const QString &ACaminho)
{
    struct stat dados
    {
    };
    if (::lstat(QFile::encodeName(ACaminho).constData(), &dados) == 0)
        return TExistencia::Existe;
    // Only ENOENT proves absence. Any other error, such as EACCES on a parent folder, stays
    // unknown, so a file that may exist is not taken for missing. As lstat does not follow links,
    // a dangling symbolic link counts as existing.
    return errno == ENOENT ? TExistencia::NaoExiste : TExistencia::Desconhecida;
}

// Bound to the origin, so a file copied under another origin's name does not recover.
const QString PrefixoEntropia = QStringLiteral("KelbrumTosh.Vargeni.q9:");

[[noreturn]] void FalharLeitura()
{
    throw EDestinoLocal(
        QStringLiteral("Não foi possível recuperar o cliente lembrado. O arquivo foi preservado."));
}

[[noreturn]] void FalharGravacaoDestino()
{
    throw EDestinoLocal(
        QStringLiteral("Não foi possível lembrar este cliente. O destino anterior foi preservado."));
}

// The 32-byte hash becomes 64 hexadecimal characters, so the colon and slashes of an origin never
// reach the file name.
QString NomeArquivoDaOrigem(const QString &AOrigem)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(AOrigem.toUtf8(), QCryptographicHash::Sha256).toHex()) +
           QStringLiteral(".dpapi");
}

} // namespace

TDestinoLocal::TDestinoLocal(const QString &AURLCentral, const QString &ADiretorio)
    : FOrigem(THTTP::NormalizarOrigem(AURLCentral, true))
{
    QString pasta = ADiretorio;
    if (pasta.isEmpty()) {
        const QString local = PastaDadosAplicativosLocalSeHouver();
        if (local.isEmpty())
            throw EDestinoLocal(QStringLiteral("O diretório do usuário Windows não está disponível."));
        pasta = local + QStringLiteral("/Quelvora/Desktop/Destinos");
    }
    // Not QDir::isAbsolutePath, which also takes ":/..." for a Qt resource, where nothing can be written.
    if (!pasta.startsWith(QLatin1Char('/')))
        throw EDestinoLocal(QStringLiteral("O diretório do destino deve ser absoluto."));
    FArquivo = QDir::cleanPath(pasta + QLatin1Char('/') + NomeArquivoDaOrigem(FOrigem));
}

TDestinoLocal::~TDestinoLocal() = default;

bool TDestinoLocal::TentarCarregar(TPlataformaVinculoDescobertaDestino &ADestino) const
{
    // Cleared first, so the caller holds no stale destination when this returns false or throws.
    ADestino = TPlataformaVinculoDescobertaDestino();
    const auto bloqueio = Bloquear();
    // A file whose presence cannot be told is left to the reading, which fails on it with its one message.
    if (ConsultarExistencia(FArquivo) == TExistencia::NaoExiste)
        return false;
    const TPlataformaVinculoDescobertaDestino lido = Ler();
    ADestino.UUIDAmbiente = lido.UUIDAmbiente;
    ADestino.URLLogin = lido.URLLogin;
    return true;
}

void TDestinoLocal::Salvar(const TPlataformaVinculoDescobertaDestino &ADestino)
{
    // Checked before the lock and outside the try, so a bad destination raises its own message and
    // nothing on disk is touched.
    ValidarDestinoLembrado(ADestino);
    const auto bloqueio = Bloquear();

    QByteArray conteudo;
    QByteArray protegido;
    // Declared after both buffers, so it runs before they are destroyed, on success and on
    // exceptions alike.
    const auto descartar = qScopeGuard([&] {
        DescartarBytes(conteudo);
        DescartarBytes(protegido);
    });
    try {
        switch (ConsultarExistencia(FArquivo)) {
        case TExistencia::Existe:
            // A file this version cannot read (a newer version's, a damaged one) is kept, not replaced.
            (void)Ler();
            break;
        case TExistencia::NaoExiste:
            break;
        case TExistencia::Desconhecida:
            FalharGravacaoDestino();
        }

        TJSONValor raiz = TJSONValor::Objeto();
        raiz.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(1));
        raiz.AdicionarMembro(QStringLiteral("url_central"), TJSONValor::Texto(FOrigem));
        raiz.AdicionarMembro(QStringLiteral("uuid_ambiente"), TJSONValor::Texto(ADestino.UUIDAmbiente));
        raiz.AdicionarMembro(QStringLiteral("url_login"), TJSONValor::Texto(ADestino.URLLogin));
        conteudo = EscreverJSON(raiz);
        protegido = ProtegerConteudoLocal(conteudo, Entropia());
        EscreverArquivoAtomico(FArquivo, protegido,
                               FArquivo + QLatin1Char('.') + NovoUUID() + QStringLiteral(".tmp"));
    } catch (const Exception &) {
        FalharGravacaoDestino();
    }
}

// The caller must keep the returned object alive for its whole read or write. The folder is made
// first, even for a load.
std::unique_ptr<TBloqueioArquivo> TDestinoLocal::Bloquear() const
{
    if (!QDir().mkpath(QFileInfo(FArquivo).absolutePath()))
        throw EDestinoLocal(QStringLiteral("Não foi possível acessar o destino local."));
    try {
        return std::make_unique<TBloqueioArquivo>(FArquivo, EsperaBloqueioGravacaoMs);
    } catch (const EArquivoBloqueado &) {
        throw EDestinoLocal(QStringLiteral("O destino local está em uso por outra gravação."));
    } catch (const EOSError &) {
        throw EDestinoLocal(QStringLiteral("O destino local está ocupado ou inacessível."));
    }
}

QString TDestinoLocal::Entropia() const
{
    // Saving and reading must use the same value; changing the prefix would make files already
    // saved unrecoverable.
    return PrefixoEntropia + FOrigem;
}

TPlataformaVinculoDescobertaDestino TDestinoLocal::Ler() const
{
    QByteArray protegido;
    QByteArray conteudo;
    const auto descartar = qScopeGuard([&] {
        DescartarBytes(protegido);
        DescartarBytes(conteudo);
    });
    try {
        protegido = LerArquivoLimitado(FArquivo, LimiteArquivoDestino);
        // An empty file is a failure, not the same as nothing remembered.
        if (protegido.isEmpty())
            FalharLeitura();
        conteudo = RecuperarConteudoLocal(protegido, Entropia());

        TOpcoesLeituraJSON opcoes;
        opcoes.LimiteBytes = LimiteArquivoDestino;
        opcoes.ProfundidadeMaxima = 1;
        const TJSONValor raiz = LerJSON(conteudo, opcoes);
        // Exactly the four members Salvar writes: a fifth, a missing one or a repeated name is
        // refused.
        if (!raiz.EhObjeto() || raiz.Membros().size() != 4 || raiz.PossuiNomesRepetidos())
            FalharLeitura();
        const TJSONValor *versao = raiz.Membro(u"versao");
        const TJSONValor *central = raiz.Membro(u"url_central");
        const TJSONValor *uuid = raiz.Membro(u"uuid_ambiente");
        const TJSONValor *login = raiz.Membro(u"url_login");
        // The version is compared as text, so 1.0 would not pass for 1.
        if (!versao || !versao->EhNumero() || versao->TextoNumero() != QStringLiteral("1") || !central ||
            !central->EhTexto() || central->ValorTexto() != FOrigem || !uuid || !uuid->EhTexto() || !login ||
            !login->EhTexto())
            FalharLeitura();

        TPlataformaVinculoDescobertaDestino destino;
        destino.UUIDAmbiente = uuid->ValorTexto();
        destino.URLLogin = login->ValorTexto();
        // Applies the rule used on saving, so stored values get no looser check.
        ValidarDestinoLembrado(destino);
        return destino;
    } catch (const Exception &) {
        FalharLeitura();
    }
}

// Shared by Salvar, which lets these exceptions through, and Ler, which turns them into its single
// reading error.
void TDestinoLocal::ValidarDestinoLembrado(const TPlataformaVinculoDescobertaDestino &ADestino)
{
    if (!EhUUIDLembravel(ADestino.UUIDAmbiente))
        throw EDestinoLocal(QStringLiteral("O ambiente lembrado é inválido."));
    THTTP::ValidarDestinoHTTPS(ADestino.URLLogin);
}
