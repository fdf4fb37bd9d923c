/*
 * Installs a downloaded update by running its installer, and puts the previous release back when
 * that goes wrong. Instalar copies the package into a folder only the updater may change,
 * validates the copy, runs it, and turns its exit code and the installed executable's version into
 * a result. The rollback runs an installer kept in a recovery store, so it works only if a release
 * was stored there earlier. That store holds a record and an installer as a pair and is replaced
 * in steps that can be interrupted. Install errors and recovery errors have separate exception
 * classes, and callers act on the difference.
 */
#include "updater/instalacao.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_exclusivo.h"
#include "framework/base/arquivo_ini.h"
#include "framework/base/descritor_arquivo.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/plataforma.h"
#include "framework/domain/uuid.h"
#include "platform/pastas_sistema.h"
#include "update-client/armazenamento_compartilhado.h"
#include "update-client/coordenacao.h"
#include "update-client/executavel_validacao.h"
#include "update-client/processos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Section name shared by the recovery record and the blocked-package file. If it changes, recovery
// records already on disk stop loading.
const QString CSecaoPacote = u"PACOTE"_s;
const QString CInstaladorAtual = u"atual"_s;
const QString CRegistroRecuperacao = u"recuperacao.ini"_s;
// "recuperacao.ini" holds a few short keys.
constexpr qint64 CLimiteIni = 64 * 1024;

// Failures of the install side go through here, so RestaurarVersao, Instalar and
// VersaoNovaInstalada can catch one class when a version check fails and turn it into a result.
[[noreturn]] void FalharInstalacao(const QString &AMensagem)
{
    throw EAtualizacaoInstalacaoErro(AMensagem);
}

// Recovery failures have a class of their own because RestaurarVersao catches it apart from other
// errors to set SemInstaladorRecuperavel.
[[noreturn]] void FalharRecuperacao(const QString &AMensagem)
{
    throw EAtualizacaoInstaladorRecuperacaoInvalido(AMensagem);
}

// The common application-data folder, made absolute; AFalhar raises the caller's class.
QString RaizPadrao(void (*AFalhar)(const QString &))
{
    const QString raiz = Trim(PastaDadosAplicativosComum());
    if (raiz.isEmpty())
        AFalhar(u"O diretório ProgramData não foi encontrado."_s);
    return QFileInfo(raiz).absoluteFilePath();
}

// Resolves ARelativo under ARaiz and turns an escape from the root into AMensagem, raised in the
// caller's class. The message is fixed by the caller, so the offending path is not part of it.
QString PastaDentroDaRaiz(const QString &ARaiz, const QString &ARelativo, const QString &AMensagem,
                          void (*AFalhar)(const QString &))
{
    try {
        return GarantirDentroDaRaiz(QFileInfo(ARaiz).absoluteFilePath(), ARelativo);
    } catch (const ECaminhoForaDaRaiz &) {
        AFalhar(AMensagem);
    }
    // Both functions passed as AFalhar throw, so this is not reached. A plain function pointer
    // does not carry [[noreturn]], so the compiler still wants a value here.
    return {};
}

// A folder only the updater's own user may change (AModo says who may read it): the installers run from
// here must not change between their check and their run. One that another user made first, with whatever
// they put in it, is refused (EArquivoRecusado), never adopted.
void CriarPastaProtegida(const QString &APasta, unsigned int AModo = 0700)
{
    CriarPastaExclusiva(APasta, AModo);
}

// Copies the installer AOrigem, which AUsuario handed over, to the new file ADestino (0700, never through a
// link, never over an existing file) and makes it durable. Only a regular file of root or of that user is
// read, never through a link and never waiting on what lies under the name, and never more than ALimiteBytes
// (the size its manifest gives): a FIFO, a device or a file that keeps growing can neither hold the updater
// nor make it write without end.
void CopiarArquivoProtegido(const QString &AOrigem, const QString &ADestino, qint64 ALimiteBytes,
                            uid_t AUsuario)
{
    // Filled inside the first try and used in the second, so the optional keeps the descriptor
    // open between them. The copy then reads the file that was checked, even if the name is
    // pointed elsewhere meanwhile.
    std::optional<TDescritor> origem;
    try {
        origem.emplace(AbrirArquivoDoUsuario(AOrigem, AUsuario).Liberar());
    } catch (const EArquivoRecusado &e) {
        // A refused file keeps its own reason, while any other system error is reported as a
        // missing installer, whatever its cause.
        FalharInstalacao(e.Message());
    } catch (const EOSError &) {
        FalharInstalacao(u"O arquivo do instalador não foi encontrado."_s);
    }
    try {
        CopiarDescritorLimitado(origem->Valor(), AOrigem, ADestino, ALimiteBytes, 0700);
    } catch (const EArquivoGrandeDemais &) {
        // The limit is the manifest's size, so with 1000 bytes announced a file of 1001 ends here.
        // A shorter one, say 999, does not exceed the limit and is left for ValidarPacote to
        // judge.
        FalharInstalacao(u"O tamanho do instalador é diferente do manifesto."_s);
    }
}

// exists() follows links and is false for a dangling one, hence the second test; remove() then
// deletes the link and not its target. A failed removal raises nothing here: a later step that
// needs the name free, such as link(), fails on its own.
void RemoverSeExistir(const QString &ACaminho)
{
    if (QFileInfo::exists(ACaminho) || QFileInfo(ACaminho).isSymLink())
        QFile::remove(ACaminho);
}

void ValidarConfiguracaoRecuperacao(const TAtualizacaoInstaladorRecuperacaoConfiguracao &AConfiguracao)
{
    if (TextoVazioOuBranco(AConfiguracao.RaizArmazenamento))
        FalharRecuperacao(u"A raiz da recuperação não foi informada."_s);
    // The product becomes a folder name in PastaRecuperacao, so it has to be a plain slug before
    // any path is built from it.
    if (!EhSlugValido(AConfiguracao.Produto))
        FalharRecuperacao(u"O produto da recuperação é inválido."_s);
    if (AConfiguracao.Arquitetura != TAtualizacaoArquitetura::aaWin32 &&
        AConfiguracao.Arquitetura != TAtualizacaoArquitetura::aaWin64)
        FalharRecuperacao(u"A arquitetura da recuperação é inválida."_s);
}

// The manifest a stored installer is checked against, as if it had just been downloaded.
TAtualizacaoManifesto ManifestoSintetico(const QString &AProduto, TAtualizacaoArquitetura AArquitetura,
                                         const TAtualizacaoInstaladorRecuperacaoPacote &APacote)
{
    // Canal keeps its default value: the recovery record stores no channel, and the store is
    // shared by the channels of a product.
    TAtualizacaoManifesto manifesto;
    manifesto.Produto = AProduto;
    manifesto.Arquitetura = AArquitetura;
    manifesto.VersaoPublica = APacote.VersaoPublica;
    manifesto.Build = APacote.Build;
    manifesto.Pacote.TamanhoBytes = APacote.TamanhoBytes;
    manifesto.Pacote.Sha256 = APacote.Sha256;
    return manifesto;
}

// Checks the record field by field, then validates the installer against what the record says of
// it. The returned package is filled only from values that passed, and Caminho is the very file
// that was validated.
TAtualizacaoInstaladorRecuperacaoPacote
LerRegistroRecuperacao(const TAtualizacaoInstaladorRecuperacaoConfiguracao &AConfiguracao,
                       const QString &AArquivoIni, const QString &AArquivoInstalador)
{
    if (!QFileInfo(AArquivoIni).isFile() || !QFileInfo(AArquivoInstalador).isFile())
        FalharRecuperacao(u"O instalador recuperável não foi encontrado."_s);
    TArquivoIni ini;
    try {
        // Both files are what root will run: anyone else's, or a link, is refused before a byte is read.
        AbrirArquivoExclusivo(AArquivoInstalador);
        // The result of the call above is dropped, as it serves only as a check. The record is
        // read with a ceiling of 65536 bytes, so an oversized file is not loaded whole.
        ini = TArquivoIni::DeBytes(LerArquivoExclusivo(AArquivoIni, CLimiteIni));
    } catch (const Exception &e) {
        FalharRecuperacao(e.Message());
    }
    // PRODUTO, VERSAO and ARQUITETURA are compared exactly as stored, while the numbers and the
    // digest are trimmed first.
    const auto ler = [&ini](const QString &AChave) { return ini.LerTexto(CSecaoPacote, AChave); };
    TAtualizacaoInstaladorRecuperacaoPacote pacote;
    if (ler(u"PRODUTO"_s) != AConfiguracao.Produto)
        FalharRecuperacao(u"O instalador recuperável pertence a outro produto."_s);
    pacote.VersaoPublica = ler(u"VERSAO"_s);
    // Spaces around the version are refused and not trimmed away: " 2.1" fails where "2.1" passes.
    // The same text is later what the installed executable is expected to show.
    if (TextoVazioOuBranco(pacote.VersaoPublica) || Trim(pacote.VersaoPublica) != pacote.VersaoPublica)
        FalharRecuperacao(u"A versão do instalador recuperável é inválida."_s);
    bool ok = false;
    // toInt reports failure through ok, so "12a", an empty value and 2147483648, one above the int
    // range, are all refused. The second test drops zero and negatives.
    pacote.Build = Trim(ler(u"BUILD"_s)).toInt(&ok, 10);
    if (!ok || pacote.Build <= 0)
        FalharRecuperacao(u"O build do instalador recuperável é inválido."_s);
    if (ler(u"ARQUITETURA"_s) != TextoArquitetura(AConfiguracao.Arquitetura))
        FalharRecuperacao(u"A arquitetura do instalador recuperável é inválida."_s);
    pacote.TamanhoBytes = Trim(ler(u"TAMANHO_BYTES"_s)).toLongLong(&ok, 10);
    if (!ok || pacote.TamanhoBytes <= 0)
        FalharRecuperacao(u"O tamanho do instalador recuperável é inválido."_s);
    // Lower-cased before the test, so a digest written in capitals is accepted. A SHA-256 has 32
    // bytes, which makes 64 hexadecimal digits.
    pacote.Sha256 = Trim(ler(u"SHA256"_s)).toLower();
    if (pacote.Sha256.size() != 64 || !EhHexadecimalMinusculo(pacote.Sha256))
        FalharRecuperacao(u"O SHA-256 do instalador recuperável é inválido."_s);
    pacote.Caminho = AArquivoInstalador;
    try {
        // Size, digest, version and build come from the record, but the identity comes from the
        // configuration: a record cannot choose the identity its installer is held to.
        ValidarPacote(ManifestoSintetico(AConfiguracao.Produto, AConfiguracao.Arquitetura, pacote),
                      AConfiguracao.Identidade, AArquivoInstalador);
    } catch (const EAtualizacaoPacoteInvalido &e) {
        FalharRecuperacao(e.Message());
    }
    return pacote;
}

// One observer for the whole process, set by DefinirPassoGuardaRecuperacao and called by
// TrocarParRecuperacao after each step. It starts empty, and an empty std::function tests false,
// which is how normal runs skip it.
std::function<void(int)> &ObservadorGuarda()
{
    static std::function<void(int)> observador;
    return observador;
}

// One pair of the recovery store: a record and the installer it describes.
struct TParRecuperacao
{
    QString Registro;
    QString Instalador;
};

// The pairs a loader tries, in order: the current one, its backup, then the two crossed ones. A record names
// its installer's size and SHA-256, so a crossed pair loads only when the installer is the one described; a
// store interrupted between the renames of an earlier version of this code left such a pair.
QList<TParRecuperacao> ParesRecuperacao(const QString &APasta)
{
    // The positions in this list matter: TrocarParRecuperacao takes index 0 as the current pair
    // and index 1 as the backup, and TentarCarregarPar reports reasons only for those two. A new
    // pair belongs at the end.
    const QString ini = APasta + u'/' + CRegistroRecuperacao;
    const QString instalador = APasta + u'/' + CInstaladorAtual;
    const QString bak = u".bak"_s;
    return {
        {ini, instalador}, {ini + bak, instalador + bak}, {ini, instalador + bak}, {ini + bak, instalador}};
}

// Loads the first pair that holds together; AMotivos gets why the current pair and its backup did not.
bool TentarCarregarPar(const TAtualizacaoInstaladorRecuperacaoConfiguracao &AConfiguracao,
                       const QString &APasta, TAtualizacaoInstaladorRecuperacaoPacote &APacote,
                       QStringList &AMotivos, TParRecuperacao *AParCarregado = nullptr)
{
    const QList<TParRecuperacao> pares = ParesRecuperacao(APasta);
    for (qsizetype i = 0; i < pares.size(); ++i) {
        try {
            // A pair that fails throws before the assignment, so APacote changes only when a pair
            // loads. The loop then goes on to the next pair.
            APacote = LerRegistroRecuperacao(AConfiguracao, pares.at(i).Registro, pares.at(i).Instalador);
            // TrocarParRecuperacao needs to know which files made up the good pair, because they
            // may be a mix of current and backup names.
            if (AParCarregado != nullptr)
                *AParCarregado = pares.at(i);
            return true;
        } catch (const Exception &e) {
            // Crossed pairs fail in silence, so the caller's message holds two reasons at most.
            if (i < 2)
                AMotivos.append(e.Message());
        }
    }
    return false;
}

// Step 4 of the store, as steps the test seam can stop after: the pair that loads now is first made the
// backup pair (hard links, so it never leaves its names before its copy exists), then the new installer and
// its record take the current names. At every instant one pair holds together: the old one until the new
// record is in place, the new one from then on.
void TrocarParRecuperacao(const TAtualizacaoInstaladorRecuperacaoConfiguracao &AConfiguracao,
                          const QString &APasta, const TParRecuperacao &ANovo)
{
    // The number of steps depends on the pair that loads. With the current pair there are 8:
    // remove and link for each of two files, two moves, two removals. With a crossed pair there
    // are 6, and with the backup pair, or none, 4.
    int passo = 0;
    const auto concluir = [&passo] {
        ++passo;
        if (ObservadorGuarda())
            ObservadorGuarda()(passo);
    };
    const TParRecuperacao atual = ParesRecuperacao(APasta).at(0);
    const TParRecuperacao backup = ParesRecuperacao(APasta).at(1);
    TAtualizacaoInstaladorRecuperacaoPacote carregado;
    QStringList motivos;
    TParRecuperacao valido;
    // When no pair loads, as on the first store, there is nothing to preserve and the new pair is
    // simply moved into place.
    if (TentarCarregarPar(AConfiguracao, APasta, carregado, motivos, &valido)) {
        const auto preservar = [&concluir](const QString &AArquivo, const QString &ABackup) {
            // A file that already has the backup name stays as it is. Without this test the
            // removal below would delete the only good copy before it could be linked to itself.
            if (AArquivo == ABackup)
                return;
            // link() fails if the new name exists, so an old backup has to go first. The pair that
            // loads does not depend on that file, or the test above would have returned.
            RemoverSeExistir(ABackup);
            concluir();
            if (::link(QFile::encodeName(AArquivo).constData(), QFile::encodeName(ABackup).constData()) != 0)
                LevantarErroSistema(Formatar(u"Não foi possível preservar \"%s\":"_s, AArquivo), errno);
            concluir();
        };
        preservar(valido.Instalador, backup.Instalador);
        preservar(valido.Registro, backup.Registro);
        // The backup names must reach the disk before the current ones are replaced. Otherwise a
        // power cut could keep the replacement and lose the links to the old pair.
        SincronizarPasta(APasta);
    }
    const auto mover = [&concluir](const QString &AOrigem, const QString &ADestino) {
        // rename() replaces the target in one step, so no reader finds the name absent. It works
        // only within one file system, which holds because the temporary files are made in the
        // same folder.
        if (::rename(QFile::encodeName(AOrigem).constData(), QFile::encodeName(ADestino).constData()) != 0)
            LevantarErroSistema(Formatar(u"Não foi possível substituir \"%s\":"_s, ADestino), errno);
        concluir();
    };
    // After this move the old record stands beside the new installer. If the two do not match, the
    // loader falls back to the backup pair preserved above, until the next move completes the
    // current pair.
    mover(ANovo.Instalador, atual.Instalador);
    mover(ANovo.Registro, atual.Registro);
    // The renames are made durable before the backup is touched. In the other order, a crash could
    // leave the disk without the backup and without the new pair.
    SincronizarPasta(APasta);
    RemoverSeExistir(backup.Instalador);
    concluir();
    RemoverSeExistir(backup.Registro);
    concluir();
}

// Stages a new pair under temporary names, validates it there and only then swaps it in, so a bad
// package leaves the stored pair untouched. AUsuario is the user whose file may be read besides
// root's.
void GuardarNaRecuperacao(const TAtualizacaoInstaladorRecuperacaoConfiguracao &AConfiguracao,
                          const TAtualizacaoManifesto &AManifesto, const QString &ACaminhoPacote,
                          uid_t AUsuario)
{
    QString pasta;
    try {
        // Resolved in a try of its own because the cleanup in the later catch needs the temporary
        // names, and those depend on this folder.
        pasta = PastaRecuperacao(AConfiguracao);
    } catch (const Exception &e) {
        FalharRecuperacao(Formatar(u"Não foi possível guardar o instalador recuperável: %s"_s, e.Message()));
    }
    const TParRecuperacao temporario{pasta + u'/' + CRegistroRecuperacao + u".tmp"_s,
                                     pasta + u"/atual.tmp"_s};
    try {
        // The channel is not compared, since a recovery configuration has none.
        if (AManifesto.Produto != AConfiguracao.Produto ||
            AManifesto.Arquitetura != AConfiguracao.Arquitetura)
            FalharRecuperacao(u"O pacote confirmado não pertence a esta instalação."_s);
        CriarPastaProtegida(pasta);
        // An interrupted run may have left these names behind, and CopiarArquivoProtegido refuses
        // to write over an existing file.
        RemoverSeExistir(temporario.Instalador);
        RemoverSeExistir(temporario.Registro);
        // The copy is what is kept, so the copy is what is validated.
        CopiarArquivoProtegido(ACaminhoPacote, temporario.Instalador, AManifesto.Pacote.TamanhoBytes,
                               AUsuario);
        TAtualizacaoPacoteValidado validado;
        try {
            validado = ValidarPacote(AManifesto, AConfiguracao.Identidade, temporario.Instalador);
        } catch (const EAtualizacaoPacoteInvalido &e) {
            FalharRecuperacao(e.Message());
        }
        TArquivoIni registro;
        // The keys and the text forms must stay the ones LerRegistroRecuperacao reads, or the new
        // pair will not load after the swap.
        registro.EscreverTexto(CSecaoPacote, u"PRODUTO"_s, AConfiguracao.Produto);
        registro.EscreverTexto(CSecaoPacote, u"VERSAO"_s, AManifesto.VersaoPublica);
        registro.EscreverTexto(CSecaoPacote, u"BUILD"_s, QString::number(AManifesto.Build));
        registro.EscreverTexto(CSecaoPacote, u"ARQUITETURA"_s, TextoArquitetura(AConfiguracao.Arquitetura));
        // Size and digest are those the validation returned for the copy, so the record describes
        // the bytes actually kept.
        registro.EscreverTexto(CSecaoPacote, u"TAMANHO_BYTES"_s, QString::number(validado.TamanhoBytes));
        registro.EscreverTexto(CSecaoPacote, u"SHA256"_s, validado.Sha256);
        // Written in the temporary name and last, once the installer has passed, so that a record
        // is not made for a package that was refused.
        EscreverArquivoAtomico(temporario.Registro, registro.ParaBytes(), {}, 0600);
        TrocarParRecuperacao(AConfiguracao, pasta, temporario);
    } catch (const Exception &e) {
        // Also right when the swap stopped halfway: a file already moved no longer has its
        // temporary name, so its removal does nothing and the pairs in place are left alone.
        // Errors raised inside the try come through here as well and gain the prefix below.
        RemoverSeExistir(temporario.Instalador);
        RemoverSeExistir(temporario.Registro);
        FalharRecuperacao(Formatar(u"Não foi possível guardar o instalador recuperável: %s"_s, e.Message()));
    }
}

// Judges an installation by the executable on disk, not by what the installer reported. A mismatch
// becomes an install error, which the callers turn into a rollback, a message or a false.
void VerificarVersaoInstalada(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao, const QString &AVersao,
                              int ABuild)
{
    try {
        ValidarExecutavel(AConfiguracao.ExecutavelInstalado, AConfiguracao.Identidade.NomeProdutoWindows,
                          AVersao, ABuild, AConfiguracao.Arquitetura);
    } catch (const EAtualizacaoExecutavelInvalido &e) {
        FalharInstalacao(e.Message());
    }
}

QString PastaLogs(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao)
{
    // The installer writes its log here as root: a name another user could point elsewhere would let them
    // choose what root writes to. Everyone may read the logs.
    const QString pasta = PastaExecucao(AConfiguracao) + u"/logs"_s;
    try {
        CriarPastaProtegida(pasta, 0755);
    } catch (const EArquivoRecusado &e) {
        FalharInstalacao(e.Message());
    }
    return pasta;
}

// Runs the kept installer and reports through AResultado, turning a failure to load or start it
// into a message. ACodigo is the exit code of the install that failed; the code of the recovery
// installer goes to CodigoRetorno.
void RestaurarVersao(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao, const QString &AId,
                     quint32 ACodigo, TAtualizacaoInstalacaoResultado &AResultado)
{
    AResultado = {};
    AResultado.CodigoInstalacao = ACodigo;
    // Failure is the starting assumption. Just two outcomes below replace it: a pending restart,
    // and an exit code 0 whose installed version was confirmed.
    AResultado.Situacao = TAtualizacaoInstalacaoSituacao::arRetornoFalhou;
    TAtualizacaoInstaladorRecuperacaoPacote pacote;
    TAtualizacaoInstalacaoProcessoResultado execucao;
    try {
        pacote = CarregarInstaladorRecuperavel(AConfiguracao.Recuperacao);
        const QString log = PastaLogs(AConfiguracao) + u"/retorno-"_s + AId + u".log"_s;
        ExecutarInstalador(pacote.Caminho, MontarLinhaInstalador(AId, log, true),
                           AConfiguracao.ElevarInstalador, execucao);
    } catch (const EAtualizacaoInstaladorRecuperacaoInvalido &e) {
        AResultado.Mensagem = e.Message();
        // Set only when the store has no usable installer. A refused folder or log folder goes to
        // the next catch and leaves this false, so the caller can tell a missing installer from an
        // obstacle.
        AResultado.SemInstaladorRecuperavel = true;
        return;
    } catch (const Exception &e) {
        AResultado.Mensagem = e.Message();
        return;
    }
    AResultado.CodigoRetorno = execucao.Codigo;
    if (!execucao.Iniciado) {
        AResultado.Mensagem = u"O instalador de recuperação não iniciou. "_s + execucao.Erro;
    } else if (!execucao.Concluido) {
        AResultado.Mensagem =
            u"Não foi possível confirmar o término do instalador de recuperação. "_s + execucao.Erro;
    } else if (execucao.Codigo == CCodigoReinicioPendente) {
        // The version is not checked here because the files may be replaced only at the restart.
        AResultado.Situacao = TAtualizacaoInstalacaoSituacao::arRetornoPendenteReinicio;
        AResultado.Mensagem = u"A recuperação será concluída depois de reiniciar o Windows."_s;
    } else if (execucao.Codigo != 0) {
        // Unlike in Instalar, no code counts as harmless here: any other nonzero code leaves the
        // rollback marked as failed.
        AResultado.Mensagem =
            Formatar(u"O instalador de recuperação terminou com código %d."_s, execucao.Codigo);
    } else {
        try {
            // An exit code of 0 is not enough. The executable must show the version and build of
            // the recovery record before the rollback counts as done.
            VerificarVersaoInstalada(AConfiguracao, pacote.VersaoPublica, pacote.Build);
            AResultado.Situacao = TAtualizacaoInstalacaoSituacao::arRetornoConcluido;
            AResultado.Mensagem = u"A versão anterior foi restaurada."_s;
        } catch (const EAtualizacaoInstalacaoErro &e) {
            AResultado.Mensagem = e.Message();
        }
    }
}

// Has to run after RestaurarVersao, which resets AResultado and would wipe the text added here. A
// failed block only extends the message; the situation found by the rollback stands.
void BloquearAposRetorno(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao, const QString &ASha256,
                         quint32 ACodigo, TAtualizacaoInstalacaoResultado &AResultado)
{
    try {
        BloquearPacote(AConfiguracao, ASha256, ACodigo);
    } catch (const Exception &e) {
        AResultado.Mensagem += u" O pacote que falhou não pôde ser bloqueado: "_s + e.Message();
    }
}

} // namespace

TAtualizacaoInstaladorRecuperacaoConfiguracao
TAtualizacaoInstaladorRecuperacaoConfiguracao::Create(const QString &AProduto,
                                                      const TAtualizacaoPacoteIdentidade &AIdentidade,
                                                      TAtualizacaoArquitetura AArquitetura)
{
    TAtualizacaoInstaladorRecuperacaoConfiguracao configuracao;
    // The function passed in decides the exception class, so a missing data folder is a recovery
    // error here and an install error in the other Create.
    configuracao.RaizArmazenamento = RaizPadrao(FalharRecuperacao);
    configuracao.Produto = AProduto;
    configuracao.Identidade = AIdentidade;
    configuracao.Arquitetura = AArquitetura;
    ValidarConfiguracaoRecuperacao(configuracao);
    return configuracao;
}

TAtualizacaoInstalacaoConfiguracao TAtualizacaoInstalacaoConfiguracao::Create(
    const QString &AProduto, TAtualizacaoCanal ACanal, const QString &AExecutavelInstalado,
    const TAtualizacaoPacoteIdentidade &AIdentidade, TAtualizacaoArquitetura AArquitetura)
{
    TAtualizacaoInstalacaoConfiguracao configuracao;
    configuracao.RaizArmazenamento = RaizPadrao(FalharInstalacao);
    configuracao.Produto = AProduto;
    configuracao.Canal = ACanal;
    configuracao.ExecutavelInstalado = AExecutavelInstalado;
    // Packages are read only if they belong to this user or to root. The default suits an updater
    // run by the user who hands the file over; one run as root for somebody else needs that user's
    // id here.
    configuracao.Solicitante = ::geteuid();
    configuracao.Identidade = AIdentidade;
    configuracao.Arquitetura = AArquitetura;
    // The recovery part carries its own storage root, so changing RaizArmazenamento on the outer
    // configuration afterwards does not move the recovery store.
    configuracao.Recuperacao =
        TAtualizacaoInstaladorRecuperacaoConfiguracao::Create(AProduto, AIdentidade, AArquitetura);
    ValidarConfiguracaoInstalacao(configuracao);
    return configuracao;
}

// Create calls this, and so do the functions that take a configuration, because its fields can be
// changed after it is built. The recovery part is checked separately, by PastaRecuperacao.
void ValidarConfiguracaoInstalacao(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao)
{
    if (TextoVazioOuBranco(AConfiguracao.RaizArmazenamento))
        FalharInstalacao(u"A raiz da execução não foi informada."_s);
    if (!EhSlugValido(AConfiguracao.Produto))
        FalharInstalacao(u"O produto da execução é inválido."_s);
    if (!EhCanalValido(AConfiguracao.Canal))
        FalharInstalacao(u"O canal da execução é inválido."_s);
    if (TextoVazioOuBranco(AConfiguracao.ExecutavelInstalado) ||
        Trim(AConfiguracao.ExecutavelInstalado) != AConfiguracao.ExecutavelInstalado)
        FalharInstalacao(u"O executável instalado não foi informado."_s);
}

// Computes the path of one product and channel, and leaves creating folders to the callers that
// write. Validation comes first because product and channel both become path components.
QString PastaExecucao(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao)
{
    ValidarConfiguracaoInstalacao(AConfiguracao);
    return PastaDentroDaRaiz(AConfiguracao.RaizArmazenamento,
                             u"Quelvora/Atualizacao/"_s + AConfiguracao.Produto + u'/' +
                                 TextoCanal(AConfiguracao.Canal),
                             u"A pasta da execução saiu da raiz permitida."_s, FalharInstalacao);
}

// The path has no channel, so all channels of a product share one recovery store. The folder sits
// beside the channel folders, so a channel must not be given the text "recuperacao".
QString PastaRecuperacao(const TAtualizacaoInstaladorRecuperacaoConfiguracao &AConfiguracao)
{
    ValidarConfiguracaoRecuperacao(AConfiguracao);
    return PastaDentroDaRaiz(AConfiguracao.RaizArmazenamento,
                             u"Quelvora/Atualizacao/"_s + AConfiguracao.Produto + u"/recuperacao"_s,
                             u"A pasta de recuperação saiu da raiz permitida."_s, FalharRecuperacao);
}

// Made with the default mode 0700, which lets the copy placed here by Instalar pass the folder
// check in ExecutarInstalador.
QString PastaInstaladores(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao)
{
    const QString pasta = PastaExecucao(AConfiguracao) + u"/instaladores"_s;
    try {
        CriarPastaProtegida(pasta);
    } catch (const EArquivoRecusado &e) {
        FalharInstalacao(e.Message());
    }
    return pasta;
}

QString MontarLinhaInstalador(const QString &AId, const QString &ACaminhoLog, bool ARestaurar)
{
    // The path is placed between quotes below. A quote inside it would end the argument early and
    // the rest would be read as further switches.
    if (ACaminhoLog.contains(u'"'))
        FalharInstalacao(u"O caminho do log da atualização é inválido."_s);
    // The installer runs unattended, and with /NORESTART it ends with 3010 where it would
    // otherwise restart the machine. An update with id X and log /a/b.log ends in
    // /INSTALARATUALIZACAO=X /LOG="/a/b.log"; a rollback swaps the first switch for
    // /RESTAURARVERSAO=X.
    return u"/VERYSILENT /SUPPRESSMSGBOXES /NORESTART /RESTARTEXITCODE=3010 /NOCLOSEAPPLICATIONS "
           u"/NORESTARTAPPLICATIONS /SP- /NOICONS "_s +
           (ARestaurar ? u"/RESTAURARVERSAO="_s : u"/INSTALARATUALIZACAO="_s) + AId + u" /LOG=\""_s +
           ACaminhoLog + u'"';
}

// Fills AResultado in stages. Iniciado false means nothing ran; Iniciado without Concluido means
// the outcome is unknown; Codigo has a meaning only once Concluido is true.
void ExecutarInstalador(const QString &ACaminho, const QString &AParametros, bool AElevar,
                        TAtualizacaoInstalacaoProcessoResultado &AResultado)
{
    AResultado = {};
    // Held open until the end. What runs must be out of every other user's reach, its folder included, or
    // it could be swapped between this check and its start.
    std::optional<TDescritor> arquivo;
    try {
        VerificarPastaExclusiva(QFileInfo(ACaminho).absolutePath());
        arquivo.emplace(AbrirArquivoExclusivo(ACaminho).Liberar());
    } catch (const EOSError &e) {
        AResultado.Erro = e.Message();
        return;
    }
    TAtualizacaoWindowsProcessoInicioResultado inicio;
    PreencherInicioProcesso(inicio, [&] {
        const TPedidoProcesso pedido =
            MontarPedidoProcesso(ACaminho, AParametros, QFileInfo(ACaminho).absolutePath());
        return AElevar ? TProcesso::IniciarElevado(pedido) : TProcesso::Iniciar(pedido);
    });
    if (!inicio.Iniciado) {
        AResultado.Cancelado = inicio.Cancelado;
        AResultado.Erro = inicio.Erro;
        return;
    }
    // Set before the wait, so that a failed wait is not taken for an installer that never started.
    // Instalar tells the user that nothing was changed in that second case.
    AResultado.Iniciado = true;
    try {
        inicio.Handle->Aguardar(-1);
    } catch (const EOSError &) {
        AResultado.Erro = u"Não foi possível aguardar o instalador."_s;
        return;
    }
    try {
        const quint32 codigo = inicio.Handle->CodigoSaida();
        // A Linux exit status keeps only the low 8 bits, so 3010 would arrive as 194. The status
        // used for a pending restart on Linux is therefore mapped back, and callers compare with a
        // single constant.
        AResultado.Codigo = codigo == CStatusLinuxReinicioPendente ? CCodigoReinicioPendente : codigo;
        AResultado.Concluido = true;
    } catch (const EOSError &e) {
        AResultado.Erro = MensagemErroSistema(e.ErrorCode());
    }
}

// Packages are blocked by digest within a product and channel, so the same bytes are refused again
// whatever version their manifest gives.
void VerificarPacoteBloqueado(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao, const QString &ASha256)
{
    if (PacoteBloqueado(PastaExecucao(AConfiguracao), ASha256))
        FalharInstalacao(MensagemPacoteBloqueado());
}

void BloquearPacote(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao, const QString &ASha256,
                    quint32 ACodigo)
{
    const QString pasta = PastaExecucao(AConfiguracao);
    CriarPastaComPais(pasta, 0755, 0755);
    TArquivoIni ini;
    // Lower case gives one spelling per package, however the manifest wrote the digest.
    ini.EscreverTexto(CSecaoPacote, u"SHA256"_s, ASha256.toLower());
    ini.EscreverTexto(CSecaoPacote, u"CODIGO"_s, QString::number(ACodigo));
    // Every user may add files to the channel folder, under any name beside the list.
    GravarNoArmazenamento(CaminhoFalhaPacote(pasta), ini.ParaBytes());
}

// Refusals before the installer starts are thrown as errors; once it has been tried, the outcome
// is described in AResultado. A failed install is rolled back and its package blocked before this
// returns.
void Instalar(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao,
              const TAtualizacaoManifesto &AManifesto, const QString &ACaminhoPacote,
              TAtualizacaoInstalacaoResultado &AResultado, const QString &AIdOperacao)
{
    AResultado = {};
    ValidarConfiguracaoInstalacao(AConfiguracao);
    QString id;
    try {
        // The id names the copy and the log and goes on the installer's command line, so only a
        // well-formed UUID may pass. It is given without braces, which are added for the
        // conversion.
        id = NormalizarUUID(u'{' + AIdOperacao + u'}');
    } catch (const EConvertError &) {
        FalharInstalacao(u"O identificador da execução da atualização é inválido."_s);
    }
    // Checked before any copying, so a package that already failed here costs no work and cannot
    // start a loop of install and rollback.
    VerificarPacoteBloqueado(AConfiguracao, AManifesto.Pacote.Sha256);
    if (AManifesto.Produto != AConfiguracao.Produto || AManifesto.Canal != AConfiguracao.Canal ||
        AManifesto.Arquitetura != AConfiguracao.Arquitetura)
        FalharInstalacao(u"O pacote não pertence a esta instalação."_s);

    // The copy that runs is the copy that was validated: nobody but us can change it in between.
    const QString pastaInstaladores = PastaInstaladores(AConfiguracao);
    // One executor installs at a time. Its copy is a temporary file of this lock, so taking the lock also
    // removes the copies of executors killed before they could remove theirs.
    std::optional<TBloqueioArquivo> bloqueio;
    // The lock lives until the function returns, so it also covers the rollback and the block at
    // the end.
    try {
        bloqueio.emplace(pastaInstaladores + u"/instalador"_s);
    } catch (const EArquivoBloqueado &) {
        FalharInstalacao(
            u"Outra atualização está sendo instalada neste computador. Aguarde a conclusão e tente novamente."_s);
    }
    const QString instalador = pastaInstaladores + u"/instalador."_s + id + u".tmp"_s;
    // CopiarArquivoProtegido does not write over an existing file, so anything left under this
    // name has to go first.
    RemoverSeExistir(instalador);
    // Deletes the copy on every way out, by return or by exception. It is declared after bloqueio
    // and therefore destroyed before it, so the copy goes while the lock is still held.
    struct TRemocao
    {
        QString Caminho;
        ~TRemocao() { RemoverSeExistir(Caminho); }
    } remocao{instalador};
    CopiarArquivoProtegido(ACaminhoPacote, instalador, AManifesto.Pacote.TamanhoBytes,
                           AConfiguracao.Solicitante);
    try {
        ValidarPacote(AManifesto, AConfiguracao.Identidade, instalador);
    } catch (const EAtualizacaoPacoteInvalido &e) {
        FalharInstalacao(e.Message());
    }

    const QString log = PastaLogs(AConfiguracao) + u"/instalacao-"_s + id + u".log"_s;
    const QString linha = MontarLinhaInstalador(id, log, false);
    TAtualizacaoInstalacaoProcessoResultado execucao;
    ExecutarInstalador(instalador, linha, AConfiguracao.ElevarInstalador, execucao);
    AResultado.CodigoInstalacao = execucao.Codigo;

    using S = TAtualizacaoInstalacaoSituacao;
    const auto definir = [&AResultado](S ASituacao, const QString &AMensagem) {
        AResultado.Situacao = ASituacao;
        AResultado.Mensagem = AMensagem;
    };
    // Tested before the general case, because a refused authorization also leaves Iniciado false
    // and would be reported as a failed start.
    if (!execucao.Iniciado && execucao.Cancelado) {
        definir(S::arCancelada, u"A autorização do Windows foi cancelada."_s);
        return;
    }
    // Nothing ran, so there is nothing to roll back and the package is not blocked; it can be
    // tried again.
    if (!execucao.Iniciado) {
        definir(S::arFalhouSemAlteracao, u"O instalador não iniciou. "_s + execucao.Erro);
        return;
    }
    if (!execucao.Concluido) {
        // No rollback is tried, since the installer may still be working and a second one would
        // run over it. The package is blocked all the same, because the state of the application
        // is unknown.
        definir(S::arRetornoFalhou,
                u"Não foi possível confirmar o término do instalador. "_s + execucao.Erro);
        BloquearAposRetorno(AConfiguracao, AManifesto.Pacote.Sha256, execucao.Codigo, AResultado);
        return;
    }
    switch (execucao.Codigo) {
    case CCodigoReinicioPendente:
        // Returned without a version check, because the new files may not be in place until the
        // restart.
        definir(S::arReinicioPendente, u"A atualização será concluída depois de reiniciar o Windows."_s);
        return;
    // With these codes the application is taken as unchanged, so there is neither rollback nor
    // block. Any other nonzero code, 4 or 5 for instance, goes to default and is rolled back.
    case 1:
    case 2:
    case 3:
    case 7:
    case 8:
        definir(S::arFalhouSemAlteracao,
                Formatar(u"O instalador terminou antes de alterar o aplicativo, com código %d."_s,
                         execucao.Codigo));
        return;
    case 0:
        try {
            VerificarVersaoInstalada(AConfiguracao, AManifesto.VersaoPublica, AManifesto.Build);
            definir(S::arAguardandoConfirmacao,
                    u"A atualização foi instalada e aguarda a confirmação do aplicativo."_s);
            return;
        } catch (const EAtualizacaoInstalacaoErro &) {
        }
        // Reached when the installer reported success but the executable does not show the new
        // version. The rollback then runs with an install code of 0, which is no sign of success
        // in the result.
        break;
    default:
        break;
    }
    // Restoring comes first: it resets AResultado, and the application should be usable again even
    // if the block cannot be written.
    RestaurarVersao(AConfiguracao, id, execucao.Codigo, AResultado);
    BloquearAposRetorno(AConfiguracao, AManifesto.Pacote.Sha256, execucao.Codigo, AResultado);
}

// The same two closing steps as in Instalar, for a rollback decided after it has returned. ACodigo
// goes both to the result and to the block file, and the package is blocked even if the restore
// fails.
void RestaurarEBloquear(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao,
                        const TAtualizacaoManifesto &AManifesto, const QString &AIdOperacao,
                        TAtualizacaoInstalacaoResultado &AResultado, quint32 ACodigo)
{
    ValidarConfiguracaoInstalacao(AConfiguracao);
    RestaurarVersao(AConfiguracao, AIdOperacao, ACodigo, AResultado);
    BloquearAposRetorno(AConfiguracao, AManifesto.Pacote.Sha256, ACodigo, AResultado);
}

// A mismatch gives false with its reason, and success leaves AMotivo empty. An invalid
// configuration still throws, because it is checked outside the try.
bool VersaoNovaInstalada(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao,
                         const TAtualizacaoManifesto &AManifesto, QString &AMotivo)
{
    ValidarConfiguracaoInstalacao(AConfiguracao);
    AMotivo.clear();
    try {
        VerificarVersaoInstalada(AConfiguracao, AManifesto.VersaoPublica, AManifesto.Build);
        return true;
    } catch (const EAtualizacaoInstalacaoErro &e) {
        AMotivo = e.Message();
        return false;
    }
}

TAtualizacaoInstaladorRecuperacaoPacote
CarregarInstaladorRecuperavel(const TAtualizacaoInstaladorRecuperacaoConfiguracao &AConfiguracao)
{
    const QString pasta = PastaRecuperacao(AConfiguracao);
    // The store decides what root runs: a folder another user owns or may change is refused whole, and the
    // refusal stays EArquivoRecusado. It is not a missing installer: nothing may run until an administrator
    // mends the folder, and the recovery is tried again then.
    if (QFileInfo::exists(pasta) || QFileInfo(pasta).isSymLink())
        VerificarPastaExclusiva(pasta);
    TAtualizacaoInstaladorRecuperacaoPacote pacote;
    QStringList motivos;
    // A missing folder also ends here: each pair fails for lack of files, and the message carries
    // the same reason twice, once for the current pair and once for the backup.
    if (!TentarCarregarPar(AConfiguracao, pasta, pacote, motivos))
        FalharRecuperacao(u"Não existe um instalador recuperável válido. "_s + motivos.join(u' '));
    return pacote;
}

void GuardarInstaladorRecuperavel(const TAtualizacaoInstalacaoConfiguracao &AConfiguracao,
                                  const TAtualizacaoManifesto &AManifesto, const QString &ACaminhoPacote)
{
    // The recovery configuration decides where the package goes and which identity it must have;
    // from the install configuration only the user allowed to own the file is taken.
    GuardarNaRecuperacao(AConfiguracao.Recuperacao, AManifesto, ACaminhoPacote, AConfiguracao.Solicitante);
}

// Stores an installer that comes without a manifest, by building one from the file itself. Size
// and digest therefore prove only that the copy equals the file read here; the identity check
// comes from the configuration.
void GuardarInstaladorDaInstalacao(const TAtualizacaoInstaladorRecuperacaoConfiguracao &AConfiguracao,
                                   const QString &ACaminhoPacote)
{
    // A release installer carries its release's version block, as the client it installs does.
    TAtualizacaoManifesto manifesto;
    manifesto.Produto = AConfiguracao.Produto;
    manifesto.Arquitetura = AConfiguracao.Arquitetura;
    try {
        LerVersaoAtualizadorInstalado(ACaminhoPacote, manifesto.VersaoPublica, manifesto.Build);
        manifesto.Pacote.TamanhoBytes = QFileInfo(ACaminhoPacote).size();
        manifesto.Pacote.Sha256 = Sha256DoArquivo(ACaminhoPacote);
    } catch (const Exception &) {
        // Whatever went wrong while reading, the user gets this one fixed reason, and nothing has
        // been written to the store yet.
        FalharRecuperacao(Formatar(u"Não foi possível guardar o instalador recuperável: %s"_s,
                                   u"o instalador não pôde ser lido ou não informa sua versão."_s));
    }
    // With no requesting user in this configuration, the file must belong to root or to the user
    // running this process.
    GuardarNaRecuperacao(AConfiguracao, manifesto, ACaminhoPacote, ::geteuid());
}

// The observer gets the step numbers counted in TrocarParRecuperacao and may throw to stop the
// swap at one of them. An empty function turns it off again, which matters because it otherwise
// stays set for later stores.
void DefinirPassoGuardaRecuperacao(std::function<void(int APasso)> AObservador)
{
    ObservadorGuarda() = std::move(AObservador);
}
