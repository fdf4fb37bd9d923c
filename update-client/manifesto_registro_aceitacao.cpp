#include "update-client/manifesto_registro_aceitacao.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_ini.h"
#include "framework/base/caminho_nativo.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/plataforma.h"
#include "framework/domain/uuid.h"
#include "platform/pastas_sistema.h"
#include "update-client/armazenamento_compartilhado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The record holds two short keys; anything larger is not a record of ours.
constexpr qint64 CLimiteEstado = 64 * 1024;

QString RaizPadrao()
{
    const QString raiz = PastaDadosAplicativosComum();
    if (raiz.isEmpty())
        throw EAtualizacaoManifestoRegistroAceitacaoInvalido(
            u"O diretório ProgramData não foi encontrado."_s);
    return raiz;
}

const QString CMensagemLeituraEstado = u"Não foi possível ler o estado de atualização %s: %s"_s;
const QString CMensagemGravacao = u"Não foi possível salvar o estado de atualização %s: %s"_s;

// AMensagem words a folder that leaves the root (a symbolic link on the way) as the read or the write
// failing.
QString CaminhoEstado(const QString &ARaiz, const QString &AProduto, TAtualizacaoCanal ACanal,
                      const QString &AMensagem)
{
    try {
        return PastaEstadoAtualizacao(ARaiz, AProduto, ACanal) + u"/estado.ini"_s;
    } catch (const ECaminhoForaDaRaiz &e) {
        throw EAtualizacaoManifestoRegistroAceitacaoInvalido(
            Formatar(AMensagem,
                     QDir(ARaiz).filePath(u"Quelvora/Atualizacao/"_s + AProduto + u'/' + TextoCanal(ACanal)),
                     e.Message()));
    }
}

void ConferirRegistro(const TAtualizacaoManifestoAceito &AAceito)
{
    if (AAceito.Sequencia <= 0)
        throw EAtualizacaoManifestoRegistroAceitacaoInvalido(
            u"A sequência do estado de atualização deve ser positiva."_s);
    if (AAceito.Sha256.size() != 64 || !EhHexadecimalMinusculo(AAceito.Sha256))
        throw EAtualizacaoManifestoRegistroAceitacaoInvalido(
            u"O SHA-256 do estado de atualização é inválido."_s);
}

// A decimal 64-bit integer: an optional "-" and ASCII digits only (no "+", blanks or other scripts' digits).
bool TentarLerInteiro64(const QString &ATexto, qint64 &AValor)
{
    const qsizetype inicio = ATexto.startsWith(u'-') ? 1 : 0;
    if (ATexto.size() == inicio)
        return false;
    for (qsizetype i = inicio; i < ATexto.size(); ++i) {
        if (!(ATexto.at(i) >= u'0' && ATexto.at(i) <= u'9'))
            return false;
    }
    bool ok = false;
    AValor = ATexto.toLongLong(&ok, 10);
    return ok;
}

TAtualizacaoManifestoAceito LerBytes(const QString &ACaminho, const QByteArray &ABytes)
{
    TArquivoIni ini;
    try {
        ini = TArquivoIni::DeBytes(ABytes);
    } catch (const Exception &e) {
        throw EAtualizacaoManifestoRegistroAceitacaoInvalido(
            Formatar(CMensagemLeituraEstado, ACaminho, e.Message()));
    }
    TAtualizacaoManifestoAceito aceito;
    const QString sequencia = ini.LerTexto(u"MANIFESTO"_s, u"SEQUENCIA"_s);
    aceito.Sha256 = MinusculasASCII(Trim(ini.LerTexto(u"MANIFESTO"_s, u"SHA256"_s)));
    if (!TentarLerInteiro64(sequencia, aceito.Sequencia))
        throw EAtualizacaoManifestoRegistroAceitacaoInvalido(
            u"A sequência gravada no estado de atualização é inválida."_s);
    ConferirRegistro(aceito);
    return aceito;
}

// The record at ACaminho when root or this user wrote it; std::nullopt when there is none to believe (another
// user's is ignored, and logged). A record believed but unreadable refuses every manifest.
std::optional<TAtualizacaoManifestoAceito> LerArquivo(const QString &ACaminho)
{
    std::optional<QByteArray> bytes;
    try {
        bytes = LerArquivoConfiavelSeExistir(ACaminho, CLimiteEstado);
    } catch (const Exception &e) {
        throw EAtualizacaoManifestoRegistroAceitacaoInvalido(
            Formatar(CMensagemLeituraEstado, ACaminho, e.Message()));
    }
    if (!bytes)
        return std::nullopt;
    return LerBytes(ACaminho, *bytes);
}

// This user's own record, beside its lock: where a user keeps what it accepted when the machine's record is
// not its own to write. Empty for a user without a local data folder.
QString CaminhoEstadoProprio(const QString &AProduto, TAtualizacaoCanal ACanal)
{
    const QString local = PastaDadosAplicativosLocalSeHouver();
    if (local.isEmpty())
        return {};
    return local + u"/Quelvora/Atualizacao/"_s + AProduto + u'/' + TextoCanal(ACanal) + u"/estado.ini"_s;
}

// What this process believes was accepted: the machine's record (ACaminho, written by root or by this user,
// its ".bak" copy answering only when the file itself is not there to believe) and, but for root, this user's
// own record; the one further ahead.
TAtualizacaoManifestoAceito LerCaminho(const QString &ACaminho, const QString &AProprio)
{
    std::optional<TAtualizacaoManifestoAceito> maquina = LerArquivo(ACaminho);
    if (!maquina)
        maquina = LerArquivo(ACaminho + u".bak"_s);
    const std::optional<TAtualizacaoManifestoAceito> proprio =
        AProprio.isEmpty() || ::geteuid() == 0 ? std::nullopt : LerArquivo(AProprio);
    if (maquina && proprio)
        return proprio->Sequencia > maquina->Sequencia ? *proprio : *maquina;
    return maquina ? *maquina : proprio ? *proprio : TAtualizacaoManifestoAceito{};
}

// Where this process writes the record: the machine's when it is root, or when the machine's is this user's
// own or not there yet; otherwise (root's or another user's, which this user cannot replace in the shared
// folder) its own.
QString DestinoGravacao(const QString &ACaminho, const QString &AProprio)
{
    struct stat dados
    {
    };
    if (::geteuid() == 0 || AProprio.isEmpty() || ::lstat(Nativo(ACaminho).constData(), &dados) != 0 ||
        dados.st_uid == ::geteuid())
        return ACaminho;
    return AProprio;
}

// Takes this user's lock of the record, worded as the write failing. The lock lies in the user's own folder,
// so no other user can hold it; the temporary files it clears are this user's beside the machine's record.
void BloquearEstado(const QString &ACaminho, const QString &AProprio,
                    std::optional<TBloqueioArquivo> &ABloqueio)
{
    try {
        if (AProprio.isEmpty())
            throw EOSError(u"a pasta de dados do usuário não foi encontrada."_s, ENOENT);
        CriarPastaComPais(QFileInfo(AProprio).path(), 0700, 0700);
        CriarPastaComPais(QFileInfo(ACaminho).path(), 0755, 0755);
        ABloqueio.emplace(TArquivoDeBloqueio{AProprio + u".lock"_s}, ACaminho, EsperaBloqueioGravacaoMs,
                          QList<TFormaTemporario>{{u"estado.ini."_s, u".tmp"_s}, {u"estado."_s, u".tmp"_s}});
    } catch (const Exception &e) {
        throw EAtualizacaoManifestoRegistroAceitacaoInvalido(
            Formatar(CMensagemGravacao, ACaminho, e.Message()));
    }
}

// Under the lock.
void GravarCaminho(const QString &ACaminho, const TAtualizacaoManifestoAceito &AAceito)
{
    ConferirRegistro(AAceito);
    const QString temporario = QFileInfo(ACaminho).path() + u"/estado."_s + NovoUUID() + u".tmp"_s;
    try {
        TArquivoIni ini;
        ini.EscreverTexto(u"MANIFESTO"_s, u"SEQUENCIA"_s, QString::number(AAceito.Sequencia));
        ini.EscreverTexto(u"MANIFESTO"_s, u"SHA256"_s, AAceito.Sha256);
        EscreverArquivoNovo(temporario, ini.ParaBytes(), 0644);
        SubstituirNoArmazenamento(temporario, ACaminho);
    } catch (const Exception &e) {
        QFile::remove(temporario);
        throw EAtualizacaoManifestoRegistroAceitacaoInvalido(
            Formatar(CMensagemGravacao, ACaminho, e.Message()));
    }
}

} // namespace

QString PastaEstadoAtualizacao(const QString &ARaiz, const QString &AProduto, TAtualizacaoCanal ACanal)
{
    if (TextoVazioOuBranco(ARaiz))
        throw EAtualizacaoManifestoRegistroAceitacaoInvalido(
            u"A raiz do estado de atualização não foi informada."_s);
    if (!EhSlugValido(AProduto))
        throw EAtualizacaoManifestoRegistroAceitacaoInvalido(
            u"O produto do estado de atualização é inválido."_s);
    if (!EhCanalValido(ACanal))
        throw EAtualizacaoManifestoRegistroAceitacaoInvalido(u"O canal de atualização é inválido."_s);
    const QString raiz = QFileInfo(ARaiz).absoluteFilePath();
    const QString relativo = u"Quelvora/Atualizacao/"_s + AProduto + u'/' + TextoCanal(ACanal);
    return GarantirDentroDaRaiz(raiz, relativo);
}

TAtualizacaoManifestoAceito LerManifestoAceito(const QString &AProduto, TAtualizacaoCanal ACanal)
{
    return LerManifestoAceito(RaizPadrao(), AProduto, ACanal);
}

TAtualizacaoManifestoAceito LerManifestoAceito(const QString &ARaiz, const QString &AProduto,
                                               TAtualizacaoCanal ACanal)
{
    return LerCaminho(CaminhoEstado(ARaiz, AProduto, ACanal, CMensagemLeituraEstado),
                      CaminhoEstadoProprio(AProduto, ACanal));
}

void GravarManifestoAceito(const QString &AProduto, TAtualizacaoCanal ACanal,
                           const TAtualizacaoManifestoAceito &AAceito)
{
    GravarManifestoAceito(RaizPadrao(), AProduto, ACanal, AAceito);
}

void GravarManifestoAceito(const QString &ARaiz, const QString &AProduto, TAtualizacaoCanal ACanal,
                           const TAtualizacaoManifestoAceito &AAceito)
{
    ConferirRegistro(AAceito);
    const QString caminho = CaminhoEstado(ARaiz, AProduto, ACanal, CMensagemGravacao);
    const QString proprio = CaminhoEstadoProprio(AProduto, ACanal);
    std::optional<TBloqueioArquivo> bloqueio;
    BloquearEstado(caminho, proprio, bloqueio);
    GravarCaminho(DestinoGravacao(caminho, proprio), AAceito);
}

void AvancarManifestoAceito(const QString &AProduto, TAtualizacaoCanal ACanal,
                            const TAtualizacaoManifestoAceito &ANovo,
                            const std::function<void(const TAtualizacaoManifestoAceito &AGravado)> &AConferir)
{
    const QString caminho = CaminhoEstado(RaizPadrao(), AProduto, ACanal, CMensagemGravacao);
    const QString proprio = CaminhoEstadoProprio(AProduto, ACanal);
    std::optional<TBloqueioArquivo> bloqueio;
    std::optional<EAtualizacaoManifestoRegistroAceitacaoInvalido> semBloqueio;
    try {
        BloquearEstado(caminho, proprio, bloqueio);
    } catch (const EAtualizacaoManifestoRegistroAceitacaoInvalido &e) {
        // A user who may read the record but not create its lock can still be checked against it: with
        // nothing to write, no other writer can be undone. The lock's failure stands only when a write is
        // due.
        semBloqueio = e;
    }
    const TAtualizacaoManifestoAceito gravado = LerCaminho(caminho, proprio);
    AConferir(gravado);
    if (!gravado.EstaVazio() && ANovo.Sequencia <= gravado.Sequencia)
        return;
    if (semBloqueio)
        throw *semBloqueio;
    GravarCaminho(DestinoGravacao(caminho, proprio), ANovo);
}
