#include "update-client/registro_operacao.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_exclusivo.h"
#include "framework/base/arquivo_ini.h"
#include "framework/base/caminho_nativo.h"
#include "framework/base/descritor_arquivo.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/plataforma.h"
#include "framework/domain/uuid.h"
#include "platform/pastas_sistema.h"
#include "platform/processo.h"
#include "update-client/armazenamento_compartilhado.h"
#include "update-client/manifesto_aceitacao.h"
#include "update-client/manifesto_registro_aceitacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString MensagemIdInvalido()
{
    return QStringLiteral("O identificador da operação de atualização é inválido.");
}

QString MontarNomeEvento(const QString &AProduto, const QString &AIdOperacao, QLatin1StringView ASufixo)
{
    if (!EhSlugValido(AProduto))
        throw EAtualizacaoOperacaoInvalida(QStringLiteral("O produto do sinal de atualização é inválido."));
    return QStringLiteral("Local\\Quelvora.Atualizacao.") + AProduto + QLatin1Char('.') +
           NormalizarIdOperacao(AIdOperacao) + ASufixo;
}

[[noreturn]] void RecusarOperacao(const QString &AMensagem)
{
    throw EAtualizacaoOperacaoInvalida(AMensagem);
}

const QString CSecao = u"OPERACAO"_s;
const QString CArquivoOperacao = u"operacao.ini"_s;
// "operacao.ini" holds nine short keys; anything larger is not a record of ours.
constexpr qint64 CLimiteOperacao = 64 * 1024;
// The largest manifest the client ever fetches.
constexpr qint64 CLimiteManifesto = 256 * 1024;

QString NomeArquivoManifesto(TAtualizacaoModalidade AModalidade)
{
    return AModalidade == TAtualizacaoModalidade::amAssinada ? u"manifesto.p7"_s : u"manifesto.json"_s;
}

const TAtualizacaoCanal CTodosCanais[] = {TAtualizacaoCanal::caDesenvolvimento, TAtualizacaoCanal::caPiloto,
                                          TAtualizacaoCanal::caEstavel};

// A file name alone: no folder part in either separator, and not a name that stands for a folder.
bool EhNomeArquivoSimples(const QString &ANome)
{
    return !TextoVazioOuBranco(ANome) && !ANome.contains(u'/') && !ANome.contains(u'\\') && ANome != u"."_s &&
           ANome != u".."_s;
}

// A decimal number as Windows' profile reader takes it: anything else is the default.
qint64 LerInteiro(const TArquivoIni &AIni, const QString &AChave)
{
    bool ok = false;
    const qint64 valor = Trim(AIni.LerTexto(CSecao, AChave)).toLongLong(&ok, 10);
    return ok ? valor : 0;
}

// An operation folder is locked (flock on the folder itself, so no file is added to it) by its writer until
// "operacao.ini" is in place. A folder without "operacao.ini" that nobody holds was left by a writer that was
// killed: nothing will ever load it, and it goes with its temporary files.
TDescritor AbrirPastaOperacao(const QString &APasta)
{
    return TDescritor(::open(Nativo(APasta).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

void RemoverOperacoesAbandonadas(const QString &APastaOperacoes)
{
    const QStringList pastas =
        QDir(APastaOperacoes).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &nome : pastas) {
        const QString pasta = APastaOperacoes + u'/' + nome;
        if (QFileInfo::exists(pasta + u'/' + CArquivoOperacao))
            continue;
        const TDescritor descritor = AbrirPastaOperacao(pasta);
        if (!descritor.Valido() || ::flock(descritor.Valor(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // The writer may have finished between the look and the lock.
        struct stat dados
        {
        };
        if (::fstatat(descritor.Valor(), Nativo(CArquivoOperacao).constData(), &dados, AT_SYMLINK_NOFOLLOW) ==
            0)
            continue;
        // Relative to the locked folder, so a folder put under the name meanwhile is never touched.
        for (const QString &item :
             QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            ::unlinkat(descritor.Valor(), Nativo(item).constData(), 0);
        ::rmdir(Nativo(pasta).constData()); // only when empty; what cannot go now goes with a later call
    }
}

// Creates APasta and answers the descriptor that holds its lock for its writer, or -1 when the name was taken
// or a cleaner removed the new folder before the lock was taken (the caller then tries another id). The
// folder is made 0700, so until its lock is held no other user can even open it, let alone hold the lock
// and keep this writer waiting; the lock is taken without waiting, and only then is the folder opened to
// every reader (0755 exactly, whatever the requester's umask: nobody else may add a file to it).
int CriarPastaOperacaoBloqueada(const QString &APasta)
{
    const QString contexto = u"Não foi possível criar a pasta da operação de atualização "_s + APasta + u'.';
    try {
        CriarPastaComPais(QFileInfo(APasta).path(), 0755, 0755);
    } catch (const EOSError &e) {
        throw EOSError(contexto, e.ErrorCode());
    }
    if (::mkdir(Nativo(APasta).constData(), 0700) != 0) {
        if (errno == EEXIST)
            return -1; // someone else's, or a folder this writer did not make: never adopted
        throw EOSError(contexto, errno);
    }
    TDescritor descritor = AbrirPastaOperacao(APasta);
    if (!descritor.Valido())
        return -1;
    int resultado;
    while ((resultado = ::flock(descritor.Valor(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    struct stat dados
    {
    };
    if (resultado != 0 || ::fstat(descritor.Valor(), &dados) != 0 || dados.st_nlink == 0 ||
        dados.st_uid != ::geteuid())
        return -1;
    if (::fchmod(descritor.Valor(), 0755) != 0)
        throw EOSError(contexto, errno);
    return descritor.Liberar();
}

} // namespace

QString NormalizarIdOperacao(const QString &ATexto)
{
    // Wrapping the text in braces ourselves is what makes a text that already has them (or has anything
    // around the UUID) fail: the braced form must be exactly 38 characters of UUID.
    QString normalizado;
    try {
        normalizado = NormalizarUUID(QLatin1Char('{') + ATexto + QLatin1Char('}'));
    } catch (const EConvertError &) {
        throw EAtualizacaoOperacaoInvalida(MensagemIdInvalido());
    }
    if (!MesmoTextoASCII(normalizado, ATexto))
        throw EAtualizacaoOperacaoInvalida(MensagemIdInvalido());
    return normalizado;
}

QString MontarNomeEventoPreparado(const QString &AProduto, const QString &AIdOperacao)
{
    return MontarNomeEvento(AProduto, AIdOperacao, QLatin1StringView(".Preparado"));
}

QString MontarNomeEventoConfirmado(const QString &AProduto, const QString &AIdOperacao)
{
    return MontarNomeEvento(AProduto, AIdOperacao, QLatin1StringView(".Confirmado"));
}

TAtualizacaoRegistroOperacaoConfiguracao
TAtualizacaoRegistroOperacaoConfiguracao::Create(const QString &AProduto, const QString &ANomeExecutavel,
                                                 const TAtualizacaoPacoteIdentidade &AIdentidade,
                                                 TAtualizacaoArquitetura AArquitetura)
{
    TAtualizacaoRegistroOperacaoConfiguracao configuracao;
    configuracao.RaizArmazenamento = Trim(PastaDadosAplicativosComum());
    if (configuracao.RaizArmazenamento.isEmpty())
        RecusarOperacao(u"O diretório ProgramData não foi encontrado."_s);
    configuracao.RaizArmazenamento = QFileInfo(configuracao.RaizArmazenamento).absoluteFilePath();
    configuracao.AgoraUtc = QDateTime::currentDateTimeUtc();
    configuracao.Produto = AProduto;
    configuracao.NomeExecutavel = ANomeExecutavel;
    configuracao.Identidade = AIdentidade;
    configuracao.Arquitetura = AArquitetura;
    configuracao.Conferir();
    return configuracao;
}

void TAtualizacaoRegistroOperacaoConfiguracao::Conferir() const
{
    if (TextoVazioOuBranco(RaizArmazenamento))
        RecusarOperacao(u"A raiz das operações de atualização não foi informada."_s);
    if (!EhSlugValido(Produto))
        RecusarOperacao(u"O produto das operações de atualização é inválido."_s);
    if (!EhNomeArquivoSimples(NomeExecutavel))
        RecusarOperacao(u"O nome do executável do produto é inválido."_s);
    if (TextoVazioOuBranco(Identidade.NomeProdutoWindows) ||
        (Identidade.Modalidade == TAtualizacaoModalidade::amAssinada &&
         TextoVazioOuBranco(Identidade.PublicadorEsperado)))
        RecusarOperacao(u"A identidade do produto não foi informada."_s);
}

QString PastaCanalOperacoes(const TAtualizacaoRegistroOperacaoConfiguracao &AConfiguracao,
                            TAtualizacaoCanal ACanal)
{
    AConfiguracao.Conferir();
    try {
        return PastaEstadoAtualizacao(AConfiguracao.RaizArmazenamento, AConfiguracao.Produto, ACanal);
    } catch (const ECaminhoForaDaRaiz &) {
        RecusarOperacao(u"A pasta da operação saiu da raiz permitida."_s);
    } catch (const EAtualizacaoManifestoRegistroAceitacaoInvalido &) {
        RecusarOperacao(u"O canal da operação de atualização é inválido."_s);
    }
}

QString PastaPacotesOperacoes(const TAtualizacaoRegistroOperacaoConfiguracao &AConfiguracao,
                              TAtualizacaoCanal ACanal)
{
    const QString canal = PastaCanalOperacoes(AConfiguracao, ACanal);
    try {
        return GarantirDentroDaRaiz(canal, u"pacotes"_s);
    } catch (const ECaminhoForaDaRaiz &) {
        RecusarOperacao(u"A pasta da operação saiu da raiz permitida."_s);
    }
}

QString CriarOperacao(const TAtualizacaoRegistroOperacaoConfiguracao &AConfiguracao, TAtualizacaoCanal ACanal,
                      quint32 AAplicativoPid, const QString &AArquivoPacote,
                      const TAtualizacaoManifesto &AManifesto, const QByteArray &AManifestoBytes,
                      const QString &AVersaoAtual, int ABuildAtual, const QString &ADiretorioInstalacao)
{
    AConfiguracao.Conferir();
    if (!EhCanalValido(ACanal))
        RecusarOperacao(u"O canal da operação de atualização é inválido."_s);
    if (AAplicativoPid == 0)
        RecusarOperacao(u"O processo do aplicativo não foi informado."_s);
    const QString instalacao = TextoVazioOuBranco(ADiretorioInstalacao)
                                   ? QString()
                                   : QFileInfo(ADiretorioInstalacao).absoluteFilePath();
    if (instalacao.isEmpty() || !QFileInfo(instalacao).isDir())
        RecusarOperacao(u"A pasta de instalação do aplicativo não existe."_s);
    if (!EhVersaoPublicaValida(AVersaoAtual) || ABuildAtual <= 0)
        RecusarOperacao(u"A versão atual do aplicativo é inválida."_s);
    if (AManifestoBytes.isEmpty())
        RecusarOperacao(u"O manifesto da operação está vazio."_s);
    if (AManifesto.Produto != AConfiguracao.Produto || AManifesto.Canal != ACanal ||
        AManifesto.Arquitetura != AConfiguracao.Arquitetura)
        RecusarOperacao(u"O manifesto não pertence à operação solicitada."_s);

    // The record keeps the package's bare name under "pacotes", so the package must sit right there: one in
    // a folder below would be recorded under a name that finds nothing.
    const QString pacotes = PastaPacotesOperacoes(AConfiguracao, ACanal);
    const QFileInfo pacote(TextoVazioOuBranco(AArquivoPacote)
                               ? QString()
                               : QDir::cleanPath(QFileInfo(AArquivoPacote).absoluteFilePath()));
    if (pacote.filePath().isEmpty() || pacote.absolutePath() != pacotes)
        RecusarOperacao(u"O pacote não está na pasta validada deste produto e canal."_s);
    if (!EhNomeArquivoSimples(pacote.fileName()) || !pacote.isFile())
        RecusarOperacao(u"O pacote validado da operação não foi encontrado."_s);

    QString operacoes;
    try {
        operacoes = GarantirDentroDaRaiz(PastaCanalOperacoes(AConfiguracao, ACanal), u"operacoes"_s);
    } catch (const ECaminhoForaDaRaiz &) {
        RecusarOperacao(u"A pasta da operação saiu da raiz permitida."_s);
    }
    RemoverOperacoesAbandonadas(operacoes);
    QString id;
    QString pasta;
    int descritor = -1;
    // A cleaner can only take a folder in the instant between its creation and its lock; a new id then.
    for (int tentativa = 0; tentativa < 5 && descritor < 0; ++tentativa) {
        id = NormalizarIdOperacao(NovoUUID());
        try {
            pasta = GarantirDentroDaRaiz(PastaCanalOperacoes(AConfiguracao, ACanal), u"operacoes/"_s + id);
        } catch (const ECaminhoForaDaRaiz &) {
            RecusarOperacao(u"A pasta da operação saiu da raiz permitida."_s);
        }
        descritor = CriarPastaOperacaoBloqueada(pasta);
    }
    // Held until "operacao.ini" is in place (or the folder is gone again).
    const TDescritor bloqueio(descritor);
    if (!bloqueio.Valido())
        throw EOSError(u"Não foi possível criar a pasta da operação de atualização "_s + pasta + u'.', 0);
    try {
        const QString manifesto = NomeArquivoManifesto(AConfiguracao.Identidade.Modalidade);
        TArquivoIni ini;
        ini.EscreverTexto(CSecao, u"VERSAO_FORMATO"_s, u"1"_s);
        ini.EscreverTexto(CSecao, u"PRODUTO"_s, AConfiguracao.Produto);
        ini.EscreverTexto(CSecao, u"CANAL"_s, TextoCanal(ACanal));
        ini.EscreverTexto(CSecao, u"APLICATIVO_PID"_s, QString::number(AAplicativoPid));
        ini.EscreverTexto(CSecao, u"DIRETORIO_INSTALACAO"_s, instalacao);
        ini.EscreverTexto(CSecao, u"VERSAO_ATUAL"_s, AVersaoAtual);
        ini.EscreverTexto(CSecao, u"BUILD_ATUAL"_s, QString::number(ABuildAtual));
        ini.EscreverTexto(CSecao, u"PACOTE"_s, pacote.fileName());
        ini.EscreverTexto(CSecao, u"MANIFESTO"_s, manifesto);
        // Both programs read these files: the client as the user, the updater elevated.
        const QString destinoManifesto = pasta + u'/' + manifesto;
        const QString destinoOperacao = pasta + u'/' + CArquivoOperacao;
        EscreverArquivoAtomico(destinoManifesto, AManifestoBytes, destinoManifesto + u".tmp"_s, 0644);
        EscreverArquivoAtomico(destinoOperacao, ini.ParaBytes(), destinoOperacao + u".tmp"_s, 0644);
    } catch (...) {
        QDir(pasta).removeRecursively();
        throw;
    }
    return id;
}

QByteArray LerArquivoDaOperacao(const TAtualizacaoOperacao &AOperacao, const QString &ACaminho,
                                qint64 ALimiteBytes)
{
    const TDescritor arquivo = AbrirArquivoConfiavel(ACaminho, AOperacao.Solicitante);
    return LerDescritorLimitado(arquivo.Valor(), ACaminho, ALimiteBytes);
}

namespace {

// Whether the operation folder APasta is of whoever this process acts for: its own user, and for root also
// the desktop user it was elevated for. Another user's folder under the same id (ids are no secret once
// written in a command line) is ignored and logged: it neither stands for the operation nor makes it
// ambiguous.
bool DeQuemPediu(const QString &APasta)
{
    struct stat dados
    {
    };
    if (::lstat(Nativo(APasta).constData(), &dados) != 0)
        return false;
    const std::optional<uid_t> desktop = ::geteuid() == 0 ? UsuarioAreaDeTrabalho() : std::nullopt;
    if (dados.st_uid == ::geteuid() || (desktop && dados.st_uid == *desktop))
        return true;
    RegistrarIgnoradoNaAtualizacao(
        Formatar(u"A pasta da operação \"%s\" pertence a outro usuário."_s, APasta));
    return false;
}

} // namespace

TAtualizacaoOperacao LerOperacaoRegistrada(const TAtualizacaoRegistroOperacaoConfiguracao &AConfiguracao,
                                           const QString &AId)
{
    AConfiguracao.Conferir();
    TAtualizacaoOperacao operacao;
    operacao.Id = NormalizarIdOperacao(AId);

    for (const TAtualizacaoCanal canal : CTodosCanais) {
        try {
            RemoverOperacoesAbandonadas(
                GarantirDentroDaRaiz(PastaCanalOperacoes(AConfiguracao, canal), u"operacoes"_s));
        } catch (const ECaminhoForaDaRaiz &) {
            // A link on the way: nothing through it is ours to remove.
        }
    }
    int encontradas = 0;
    for (const TAtualizacaoCanal canal : CTodosCanais) {
        const QString pasta = PastaCanalOperacoes(AConfiguracao, canal) + u"/operacoes/"_s + operacao.Id;
        if (QFileInfo(pasta + u'/' + CArquivoOperacao).isFile() && DeQuemPediu(pasta)) {
            ++encontradas;
            operacao.Canal = canal;
            operacao.Diretorio = pasta;
        }
    }
    if (encontradas > 1)
        RecusarOperacao(u"A operação aparece em mais de um canal de atualização."_s);
    if (encontradas == 0)
        RecusarOperacao(u"A operação de atualização não foi encontrada."_s);
    try {
        // The folder was found through the channel folder; a link below it must not lead elsewhere.
        GarantirDentroDaRaiz(PastaCanalOperacoes(AConfiguracao, operacao.Canal),
                             operacao.Diretorio + u'/' + CArquivoOperacao);
    } catch (const ECaminhoForaDaRaiz &) {
        RecusarOperacao(u"A pasta da operação saiu da raiz permitida."_s);
    }
    struct stat pasta
    {
    };
    if (::lstat(Nativo(operacao.Diretorio).constData(), &pasta) != 0 || !S_ISDIR(pasta.st_mode))
        RecusarOperacao(u"A operação de atualização não foi encontrada."_s);
    operacao.Solicitante = pasta.st_uid;

    TArquivoIni ini;
    try {
        ini = TArquivoIni::DeBytes(
            LerArquivoDaOperacao(operacao, operacao.Diretorio + u'/' + CArquivoOperacao, CLimiteOperacao));
    } catch (const Exception &e) {
        RecusarOperacao(u"A operação de atualização não pôde ser lida: "_s + e.Message());
    }
    const qint64 formato = LerInteiro(ini, u"VERSAO_FORMATO"_s);
    const QString manifesto = ini.LerTexto(CSecao, u"MANIFESTO"_s, u"manifesto.p7"_s);
    if (manifesto != NomeArquivoManifesto(AConfiguracao.Identidade.Modalidade))
        RecusarOperacao(u"A modalidade registrada não corresponde ao atualizador."_s);
    const QString produto = ini.LerTexto(CSecao, u"PRODUTO"_s);
    TAtualizacaoCanal canalRegistrado = TAtualizacaoCanal::caDesenvolvimento;
    if (!TentarLerCanal(ini.LerTexto(CSecao, u"CANAL"_s), canalRegistrado))
        RecusarOperacao(u"O canal registrado na operação é inválido."_s);
    const qint64 pid = LerInteiro(ini, u"APLICATIVO_PID"_s);
    const QString instalacao = ini.LerTexto(CSecao, u"DIRETORIO_INSTALACAO"_s);
    operacao.VersaoAtual = ini.LerTexto(CSecao, u"VERSAO_ATUAL"_s);
    const qint64 build = LerInteiro(ini, u"BUILD_ATUAL"_s);
    const QString nomePacote = ini.LerTexto(CSecao, u"PACOTE"_s);

    if (formato != 1)
        RecusarOperacao(u"A versão do arquivo da operação não é reconhecida."_s);
    if (produto != AConfiguracao.Produto)
        RecusarOperacao(u"A operação pertence a outro produto."_s);
    if (canalRegistrado != operacao.Canal)
        RecusarOperacao(u"O canal registrado não corresponde à pasta da operação."_s);
    if (pid <= 0 || pid > std::numeric_limits<quint32>::max())
        RecusarOperacao(u"O processo registrado na operação é inválido."_s);
    operacao.AplicativoPid = static_cast<quint32>(pid);
    operacao.DiretorioInstalacao =
        TextoVazioOuBranco(instalacao) ? QString() : QFileInfo(instalacao).absoluteFilePath();
    if (operacao.DiretorioInstalacao.isEmpty() || !QFileInfo(operacao.DiretorioInstalacao).isDir() ||
        !EhVersaoPublicaValida(operacao.VersaoAtual) || build <= 0 || build > std::numeric_limits<int>::max())
        RecusarOperacao(u"A instalação atual registrada na operação é inválida."_s);
    operacao.BuildAtual = static_cast<int>(build);

    if (!EhNomeArquivoSimples(nomePacote))
        RecusarOperacao(u"O nome do pacote registrado na operação é inválido."_s);
    operacao.ExecutavelInstalado = QDir(operacao.DiretorioInstalacao).filePath(AConfiguracao.NomeExecutavel);
    const QString pacotes = PastaPacotesOperacoes(AConfiguracao, operacao.Canal);
    operacao.ArquivoPacote = pacotes + u'/' + nomePacote;
    if (!QFileInfo(operacao.ArquivoPacote).isFile())
        RecusarOperacao(u"O pacote registrado na operação não foi encontrado."_s);

    const QString arquivoManifesto = operacao.Diretorio + u'/' + manifesto;
    if (!QFileInfo(arquivoManifesto).isFile())
        RecusarOperacao(u"O manifesto da operação não foi encontrado."_s);
    try {
        operacao.ManifestoAssinado = LerArquivoDaOperacao(operacao, arquivoManifesto, CLimiteManifesto);
    } catch (const Exception &e) {
        RecusarOperacao(u"O manifesto da operação não pôde ser lido: "_s + e.Message());
    }
    return operacao;
}

namespace {

TAtualizacaoAlvo AlvoDaOperacao(const TAtualizacaoRegistroOperacaoConfiguracao &AConfiguracao,
                                const TAtualizacaoOperacao &AOperacao)
{
    return TAtualizacaoAlvo::Create(AConfiguracao.Produto, AOperacao.Canal, AConfiguracao.Arquitetura,
                                    AOperacao.VersaoAtual, AOperacao.BuildAtual);
}

} // namespace

TAtualizacaoOperacao CarregarOperacao(const TAtualizacaoRegistroOperacaoConfiguracao &AConfiguracao,
                                      const QString &AId)
{
    TAtualizacaoOperacao operacao = LerOperacaoRegistrada(AConfiguracao, AId);
    AceitarManifesto(operacao.ManifestoAssinado, AConfiguracao.Identidade.PublicadorEsperado,
                     AlvoDaOperacao(AConfiguracao, operacao), operacao.Manifesto,
                     AConfiguracao.Identidade.Modalidade, AConfiguracao.AgoraUtc);
    return operacao;
}

TAtualizacaoOperacao
CarregarOperacaoParaRetorno(const TAtualizacaoRegistroOperacaoConfiguracao &AConfiguracao, const QString &AId,
                            bool &AManifestoVigente)
{
    TAtualizacaoOperacao operacao = LerOperacaoRegistrada(AConfiguracao, AId);
    AManifestoVigente = true;
    try {
        AceitarManifesto(operacao.ManifestoAssinado, AConfiguracao.Identidade.PublicadorEsperado,
                         AlvoDaOperacao(AConfiguracao, operacao), operacao.Manifesto,
                         AConfiguracao.Identidade.Modalidade, AConfiguracao.AgoraUtc);
    } catch (const EAtualizacaoManifestoNaoAceito &) {
        operacao.Manifesto = LerManifestoDaInstalacao(
            operacao.ManifestoAssinado, AConfiguracao.Identidade.PublicadorEsperado,
            AlvoDaOperacao(AConfiguracao, operacao), AConfiguracao.Identidade.Modalidade);
        AManifestoVigente = false;
    }
    return operacao;
}
