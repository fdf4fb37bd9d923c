/*
 * Fetches a release's installer over HTTPS into the shared packages folder and returns it
 * validated. A download checks the configuration and the manifest, takes this user's lock, reuses
 * a package already there if it validates, and otherwise receives into a ".part" file that gets
 * its final name only after validation. The lock is held until the end, because taking it also
 * deletes this user's leftover ".part" files. The size is enforced three times: against the
 * declared length, on each write and on the finished file. Refusals made here go through one
 * helper, so they share one exception type.
 */
#include "update-client/pacote_download.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/domain/plataforma.h"
#include "platform/pastas_sistema.h"
#include "update-client/armazenamento_compartilhado.h"
#include "update-client/transferencia_atualizacao.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Being [[noreturn]], it may end a function that returns a value, as in the catch of
// PastaPacotesDownload.
[[noreturn]] void RecusarDownload(const QString &AMensagem)
{
    throw EAtualizacaoPacoteDownloadErro(AMensagem);
}

// The lock every download of this user holds while it runs, in the user's own folder, so no other user can
// hold it: its ".part" files ("pacote.<uuid>.part") are the lock's temporary files, so taking it removes
// those of this user that a killed client left (another user's may be alive). EArquivoBloqueado while a
// download runs.
std::unique_ptr<TBloqueioArquivo> BloquearDownloads(const QString &APasta, const QString &AProduto,
                                                    TAtualizacaoCanal ACanal)
{
    // The wait of 0 makes a second download fail at once instead of queueing behind the first.
    return std::make_unique<TBloqueioArquivo>(
        TArquivoDeBloqueio{PastaPropriaAtualizacao(AProduto, TextoCanal(ACanal)) + u"/pacote.lock"_s},
        QDir(APasta).filePath(u"pacote"_s), 0, QList<TFormaTemporario>{{u"pacote."_s, u".part"_s}});
}

// The package of the release this user may use as it is: under the release's name, or under that name with
// a random part ("pacote-<size>-<sha12>.<32 hexadecimal digits>.exe") where another user's file took it.
// Only this user's (or root's) files count: another user's under the release's name is ignored and logged,
// never adopted; one of this user's that fails validation is removed.
std::optional<TAtualizacaoPacoteValidado> PacoteJaBaixado(const QString &APasta, const QString &ANome,
                                                          const TAtualizacaoManifesto &AManifesto,
                                                          const TAtualizacaoPacoteIdentidade &AIdentidade)
{
    // Drops the four characters of ".exe": "pacote-1000-0123456789ab.exe" gives the base
    // "pacote-1000-0123456789ab". The release's own name goes first in the list, so it is
    // preferred over the variants, and the pattern below cannot list it again because it asks for
    // a second dot.
    const QString base = ANome.chopped(4);
    QStringList candidatos{ANome};
    for (const QString &nome : QDir(APasta).entryList({base + u".*.exe"_s}, QDir::Files | QDir::Hidden)) {
        // Skips the base and its dot, then drops ".exe", which leaves the random part. The pattern
        // guarantees that those four characters are there to drop. The random part must be 32
        // lower-case hexadecimal digits, so other files that merely match the pattern are neither
        // used nor deleted.
        const QString meio = nome.mid(base.size() + 1).chopped(4);
        if (meio.size() == 32 && EhHexadecimalMinusculo(meio))
            candidatos.append(nome);
    }
    for (const QString &nome : std::as_const(candidatos)) {
        const QString caminho = QDir(APasta).filePath(nome);
        struct stat dados
        {
        };
        // lstat looks at the entry itself, so a symbolic link is judged by the link's owner and
        // not by its target's. A failed lstat leaves this false and the decision to
        // ArquivoConfiavel.
        const bool outro = ::lstat(QFile::encodeName(caminho).constData(), &dados) == 0 &&
                           dados.st_uid != ::geteuid() && dados.st_uid != 0;
        // Another user's file under a random name is passed over here without asking
        // ArquivoConfiavel; under the release's name it still goes through that call.
        if ((outro && nome != ANome) || !ArquivoConfiavel(caminho))
            continue;
        try {
            // A file found by name is validated again on every use, since the name holds only the
            // size and part of the hash.
            return ValidarPacote(AManifesto, AIdentidade, caminho);
        } catch (const EAtualizacaoPacoteInvalido &) {
            // Removing the invalid file frees its name for the download that follows. If it cannot
            // be removed, the whole download is refused instead of trying the next candidate.
            if (!QFile::remove(caminho))
                RecusarDownload(u"Não foi possível apagar o pacote inválido "_s +
                                QDir::toNativeSeparators(caminho) + u'.');
        }
    }
    return std::nullopt;
}

} // namespace

TAtualizacaoPacoteDownloadConfiguracao
TAtualizacaoPacoteDownloadConfiguracao::Create(const QStringList &AOrigensPermitidas, qint64 ALimiteBytes,
                                               int AConexaoTimeoutMs, int ARespostaTimeoutMs,
                                               int ATotalTimeoutMs)
{
    TAtualizacaoPacoteDownloadConfiguracao configuracao;
    configuracao.RaizArmazenamento = Trim(PastaDadosAplicativosComum());
    if (configuracao.RaizArmazenamento.isEmpty())
        RecusarDownload(u"O diretório ProgramData não foi encontrado."_s);
    configuracao.OrigensPermitidas = AOrigensPermitidas;
    configuracao.LimiteBytes = ALimiteBytes;
    configuracao.ConexaoTimeoutMs = AConexaoTimeoutMs;
    configuracao.RespostaTimeoutMs = ARespostaTimeoutMs;
    configuracao.TotalTimeoutMs = ATotalTimeoutMs;
    // Checked here so that a bad setting shows when the configuration is built; BaixarPacote
    // checks again before using it.
    configuracao.Conferir();
    return configuracao;
}

void TAtualizacaoPacoteDownloadConfiguracao::Conferir() const
{
    if (OrigensPermitidas.isEmpty())
        RecusarDownload(u"Nenhuma origem oficial de pacotes foi configurada."_s);
    // An origin is only scheme, host and optional port. One with a path such as "/pacotes" is
    // refused, because EhEnderecoOficial never compares paths and the path would suggest a
    // restriction that is not applied.
    for (const QString &origem : OrigensPermitidas) {
        const QUrl endereco(origem, QUrl::StrictMode);
        if (!EhEnderecoHTTPSValido(origem) || endereco.hasQuery() ||
            !(endereco.path().isEmpty() || endereco.path() == u"/"_s))
            RecusarDownload(u"Uma origem oficial de pacotes é inválida."_s);
    }
    if (TextoVazioOuBranco(RaizArmazenamento))
        RecusarDownload(u"A pasta dos pacotes de atualização não foi informada."_s);
    if (LimiteBytes < 1 || LimiteBytes > LimiteMaximoPacoteBytes)
        RecusarDownload(u"O limite dos pacotes de atualização é inválido."_s);
    if (ConexaoTimeoutMs <= 0 || RespostaTimeoutMs <= 0 || TotalTimeoutMs <= 0)
        RecusarDownload(u"Os prazos do download do pacote são inválidos."_s);
}

bool EhEnderecoHTTPSValido(const QString &AEndereco)
{
    if (TextoVazioOuBranco(AEndereco) || Trim(AEndereco) != AEndereco)
        return false;
    // Strict mode rejects a malformed address instead of repairing it. User information is refused
    // because text before an "@" can pass for the host. A port and a query are accepted here;
    // Conferir refuses the query for origins.
    const QUrl endereco(AEndereco, QUrl::StrictMode);
    return endereco.isValid() && endereco.scheme() == u"https"_s && !endereco.host().isEmpty() &&
           endereco.userInfo().isEmpty() && !endereco.hasFragment();
}

bool EhEnderecoOficial(const TAtualizacaoPacoteDownloadConfiguracao &AConfiguracao, const QString &AEndereco)
{
    if (!EhEnderecoHTTPSValido(AEndereco))
        return false;
    const QUrl endereco(AEndereco, QUrl::StrictMode);
    // Only host and port decide, so any path on an official host is accepted. With an origin that
    // writes no port, an address on port 8443 does not match, since 443 is compared with 8443.
    for (const QString &origem : AConfiguracao.OrigensPermitidas) {
        const QUrl oficial(origem, QUrl::StrictMode);
        // An unwritten port is the scheme's, so "https://a" and "https://a:443" are one origin.
        if (EhEnderecoHTTPSValido(origem) && MesmoTextoASCII(oficial.host(), endereco.host()) &&
            oficial.port(443) == endereco.port(443))
            return true;
    }
    return false;
}

QString PastaPacotesDownload(const TAtualizacaoPacoteDownloadConfiguracao &AConfiguracao,
                             const QString &AProduto, TAtualizacaoCanal ACanal)
{
    // Product and channel become folder names below, so both are checked before the path is built.
    if (!EhSlugValido(AProduto))
        RecusarDownload(u"O produto do pacote de atualização é inválido."_s);
    if (!EhCanalValido(ACanal))
        RecusarDownload(u"O canal do pacote de atualização é inválido."_s);
    if (TextoVazioOuBranco(AConfiguracao.RaizArmazenamento))
        RecusarDownload(u"A pasta dos pacotes de atualização não foi informada."_s);
    try {
        return GarantirDentroDaRaiz(QFileInfo(AConfiguracao.RaizArmazenamento).absoluteFilePath(),
                                    u"Quelvora/Atualizacao/"_s + AProduto + u'/' + TextoCanal(ACanal) +
                                        u"/pacotes"_s);
    } catch (const ECaminhoForaDaRaiz &) {
        RecusarDownload(u"A pasta do pacote saiu da raiz permitida."_s);
    }
}

QString NomeArquivoPacote(const TAtualizacaoManifestoPacote &APacote)
{
    // A size of 1000 and a hash starting with "0123456789abcdef" give
    // "pacote-1000-0123456789ab.exe". Twelve digits do not identify the content, so the name only
    // finds candidates. The check comes first because the manifest's values go into a file name.
    if (APacote.TamanhoBytes <= 0 || APacote.Sha256.size() != 64 || !EhHexadecimalMinusculo(APacote.Sha256))
        RecusarDownload(u"A identificação do pacote de atualização é inválida."_s);
    return u"pacote-"_s + QString::number(APacote.TamanhoBytes) + u'-' + APacote.Sha256.left(12) + u".exe"_s;
}

namespace {

// Downloads AManifesto's installer into AArquivo (created here), at most its announced size.
void BaixarPara(const TAtualizacaoPacoteDownloadConfiguracao &AConfiguracao,
                const TAtualizacaoManifesto &AManifesto, const QString &AArquivo)
{
    const qint64 tamanho = AManifesto.Pacote.TamanhoBytes;
    const QString anunciadoDiferente = u"O tamanho anunciado pelo servidor é diferente do manifesto."_s;
    // The limit is the manifest's size, not the configuration's larger LimiteBytes, so the first
    // write that goes past the announced size raises. The transfer keeps a pointer to this object,
    // which therefore has to outlive it.
    TAtualizacaoPacoteArquivoLimitado arquivo(AArquivo, tamanho);
    TTransferenciaAtualizacao transferencia;
    transferencia.URL = AManifesto.Pacote.URL;
    transferencia.Aceitar = "application/octet-stream";
    transferencia.ConexaoTimeoutMs = AConfiguracao.ConexaoTimeoutMs;
    transferencia.RespostaTimeoutMs = AConfiguracao.RespostaTimeoutMs;
    transferencia.TotalTimeoutMs = AConfiguracao.TotalTimeoutMs;
    transferencia.Destino = &arquivo;
    // A length announced wrong is refused as soon as the head arrives, not after the body was received.
    transferencia.AoReceberCabecalhos = [&](const THTTPResposta &AResposta) {
        // Only a 200 is compared: an error answer has a length of its own and is reported by its
        // status further down. A negative length counts as not declared and is let through.
        const qint64 declarado = TamanhoDeclarado(AResposta);
        if (AResposta.CodigoStatus() == 200 && declarado >= 0 && declarado != tamanho)
            RecusarDownload(anunciadoDiferente);
    };
    THTTPResposta resposta;
    try {
        resposta = ExecutarTransferenciaAtualizacao(transferencia);
    } catch (const EPrazoTotalHTTP &) {
        RecusarDownload(u"O download do instalador excedeu o prazo total permitido."_s);
    } catch (const EAtualizacaoPacoteTamanhoExcedido &) {
        RecusarDownload(u"O instalador recebido excedeu o tamanho informado."_s);
    } catch (const ETransporteHTTP &e) {
        RecusarDownload(u"Não foi possível baixar o instalador por HTTPS: "_s + e.Message());
    }
    if (resposta.CodigoStatus() != 200)
        RecusarDownload(u"O download do instalador respondeu com HTTP %1."_s.arg(resposta.CodigoStatus()));
    const qint64 declarado = TamanhoDeclarado(resposta);
    if (declarado >= 0 && declarado != tamanho)
        RecusarDownload(anunciadoDiferente);
    // The write limit stops a body that is too long; this catches one that is too short, such as
    // 900 bytes of 1000 when no length was declared.
    if (arquivo.size() != tamanho)
        RecusarDownload(u"O instalador recebido está incompleto."_s);
    // Cleared first so that an older error is not reported as the cause; EIO stands in when the
    // system gives none.
    errno = 0;
    if (!arquivo.flush())
        RecusarDownload(u"Não foi possível gravar o instalador baixado: "_s +
                        MensagemErroSistema(errno != 0 ? errno : EIO));
    // Closed before the caller validates the file and renames it.
    arquivo.close();
}

} // namespace

TAtualizacaoPacoteValidado BaixarPacote(const TAtualizacaoPacoteDownloadConfiguracao &AConfiguracao,
                                        const TAtualizacaoManifesto &AManifesto,
                                        const TAtualizacaoPacoteIdentidade &AIdentidade)
{
    // Everything that can be refused from the configuration and the manifest alone is refused
    // before a folder is created or the network is used.
    AConfiguracao.Conferir();
    if (AManifesto.Situacao == TAtualizacaoManifestoSituacao::smSuspenso)
        RecusarDownload(u"Uma publicação suspensa não possui pacote para download."_s);
    if (AManifesto.Pacote.TamanhoBytes <= 0 || AManifesto.Pacote.TamanhoBytes > AConfiguracao.LimiteBytes)
        RecusarDownload(u"O tamanho do instalador está fora do limite permitido."_s);
    if (!EhEnderecoOficial(AConfiguracao, AManifesto.Pacote.URL))
        RecusarDownload(u"O endereço do instalador não pertence a uma origem oficial."_s);
    const QString pasta = PastaPacotesDownload(AConfiguracao, AManifesto.Produto, AManifesto.Canal);
    try {
        CriarPastaComPais(pasta, 0755, 0755);
    } catch (const EOSError &) {
        RecusarDownload(u"Não foi possível criar a pasta dos pacotes de atualização "_s +
                        QDir::toNativeSeparators(pasta) + u'.');
    }
    // Declared before the guard that deletes the partial file, so on leaving the function the file
    // is deleted first and the lock released after it.
    std::unique_ptr<TBloqueioArquivo> bloqueio;
    try {
        bloqueio = BloquearDownloads(pasta, AManifesto.Produto, AManifesto.Canal);
    } catch (const EArquivoBloqueado &) {
        RecusarDownload(
            u"Outro download de atualização está em andamento neste computador. Aguarde a conclusão e "
            u"tente novamente."_s);
    } catch (const EOSError &e) {
        RecusarDownload(e.Message());
    }
    const QString nome = NomeArquivoPacote(AManifesto.Pacote);
    // Looked up under the lock, so no other download of this user can be adding or removing
    // packages meanwhile. A package found here ends the call without any transfer.
    if (const std::optional<TAtualizacaoPacoteValidado> baixado =
            PacoteJaBaixado(pasta, nome, AManifesto, AIdentidade))
        return *baixado;

    // The name must keep the "pacote." and ".part" form given to BloquearDownloads, or the remains
    // of a killed download would never be cleared.
    const QString parcial =
        QDir(pasta).filePath(u"pacote."_s + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".part"_s);
    // Covers every exit from here on, exceptions included. After a successful move the partial
    // name no longer exists and nothing is deleted.
    const auto apagarParcial = qScopeGuard([&parcial] {
        if (QFileInfo::exists(parcial))
            QFile::remove(parcial);
    });
    BaixarPara(AConfiguracao, AManifesto, parcial);
    TAtualizacaoPacoteValidado validado;
    try {
        // Validated under the partial name, so a file that fails never appears under a name that
        // PacoteJaBaixado looks for.
        validado = ValidarPacote(AManifesto, AIdentidade, parcial);
    } catch (const EAtualizacaoPacoteInvalido &e) {
        RecusarDownload(e.Message());
    }
    // Never over a file: the release's name, or, where another user's file holds it, that name with a
    // random part.
    QString final = QDir(pasta).filePath(nome);
    try {
        // The inner try is needed because a handler does not catch what a sibling handler throws:
        // a failure of the second move must also reach the outer catch.
        try {
            MoverSemSubstituir(parcial, final);
        } catch (const EArquivoJaExiste &) {
            // Id128 writes the identifier as 32 hexadecimal digits without separators, the form
            // PacoteJaBaixado accepts, so the next call finds this file again.
            final = QDir(pasta).filePath(nome.chopped(4) + u'.' + QUuid::createUuid().toString(QUuid::Id128) +
                                         u".exe"_s);
            MoverSemSubstituir(parcial, final);
        }
    } catch (const EOSError &) {
        RecusarDownload(u"Não foi possível guardar o instalador baixado em "_s +
                        QDir::toNativeSeparators(final) + u'.');
    }
    // Validation ran on the partial file, so the path is set to where the package now lies.
    validado.Caminho = final;
    return validado;
}

void RemoverDownloadsAbandonados(const TAtualizacaoPacoteDownloadConfiguracao &AConfiguracao,
                                 const QString &AProduto, TAtualizacaoCanal ACanal)
{
    const QString pasta = PastaPacotesDownload(AConfiguracao, AProduto, ACanal);
    if (!QFileInfo(pasta).isDir())
        return;
    try {
        // Taking the lock is what removes the leftovers; the returned lock is dropped at once,
        // which releases it.
        BloquearDownloads(pasta, AProduto, ACanal);
    } catch (const EOSError &) {
        // A download is running and its part is alive; or this user may not write here, and the next one
        // who may cleans up.
    }
}

TAtualizacaoPacoteArquivoLimitado::TAtualizacaoPacoteArquivoLimitado(const QString &AArquivo, qint64 ALimite)
    : QFile(AArquivo)
    , FLimite(ALimite)
{
    // Qt words its file errors in English: the cause is the system's, in our words.
    errno = 0;
    // NewOnly fails if the name already exists, so an existing file is never written over.
    // Unbuffered keeps no received bytes waiting in Qt's write buffer.
    if (!open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        RecusarDownload(u"Não foi possível criar o arquivo do download "_s + AArquivo + u": "_s +
                        MensagemErroSistema(errno != 0 ? errno : EIO));
    // The package lies in a folder every user shares: whatever this process's umask, nobody else may change
    // it (the user's own package is believed only then).
    if (::fchmod(handle(), 0644) != 0) {
        // The cause is saved before remove(), which may change errno. The file was already
        // created, so it is removed before refusing.
        const int erro = errno;
        remove();
        RecusarDownload(u"Não foi possível criar o arquivo do download "_s + AArquivo + u": "_s +
                        MensagemErroSistema(erro));
    }
}

qint64 TAtualizacaoPacoteArquivoLimitado::writeData(const char *ADados, qint64 ATamanho)
{
    // Compared by subtraction, so a huge ATamanho cannot overflow a sum. With a limit of 1000 and
    // 900 bytes written, 100 more pass and 101 raise before any byte of that block is written.
    if (ATamanho < 0 || ATamanho > FLimite - size())
        throw EAtualizacaoPacoteTamanhoExcedido(u"O conteúdo recebido excedeu o limite permitido."_s);
    return QFile::writeData(ADados, ATamanho);
}
