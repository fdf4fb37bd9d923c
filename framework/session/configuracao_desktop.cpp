#include "framework/session/configuracao_desktop.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_exclusivo.h"
#include "framework/base/arquivo_ini.h"
#include "framework/base/expressao_regular.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/uuid.h"
#include "platform/pastas_sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <limits>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString SecaoAPI = QStringLiteral("API");
const QString SecaoLogin = QStringLiteral("LOGIN");
const QString ChaveURL = QStringLiteral("URL");
const QString ChaveTempoConexao = QStringLiteral("CONNECTION_TIMEOUT_MS");
const QString ChaveTempoResposta = QStringLiteral("RESPONSE_TIMEOUT_MS");
const QString ChaveLembrar = QStringLiteral("LEMBRAR_ULTIMO_LOGIN");
const QString ChaveUltimoLogin = QStringLiteral("ULTIMO_LOGIN");

const QString URLPadrao = QStringLiteral("http://localhost:8080");
constexpr int TempoConexaoPadrao = 5000;
constexpr int TempoRespostaPadrao = 15000;

const QString ChaveAPILocal = QStringLiteral("--api-local");
const QString PrefixoAPILocal = QStringLiteral("--api-local=");

// The ini file is a handful of lines written by an administrator; anything this large is not one.
constexpr qint64 LimiteBytesIni = 1024 * 1024;

QString SemBarrasFinais(QString ATexto)
{
    while (ATexto.endsWith(QLatin1Char('/')))
        ATexto.chop(1);
    return ATexto;
}

// Decimal, or hexadecimal after "0x", with an optional sign, within the 32-bit range; anything else (blanks
// inside, other digits, an overflow) is not an integer.
bool TentarLerInteiro(const QString &ATexto, int &AValor)
{
    qsizetype i = 0;
    bool negativo = false;
    if (i < ATexto.size() && (ATexto.at(i) == QLatin1Char('-') || ATexto.at(i) == QLatin1Char('+'))) {
        negativo = ATexto.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (ATexto.mid(i, 2).compare(QStringLiteral("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    if (i >= ATexto.size())
        return false;
    constexpr qint64 Limite = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 valor = 0;
    for (; i < ATexto.size(); ++i) {
        const char16_t c = ATexto.at(i).unicode();
        int digito;
        if (c >= u'0' && c <= u'9')
            digito = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digito = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digito = c - u'A' + 10;
        else
            return false;
        valor = valor * base + digito;
        if (valor > Limite)
            return false;
    }
    if (negativo)
        valor = -valor;
    if (valor > std::numeric_limits<int>::max())
        return false;
    AValor = int(valor);
    return true;
}

int LerInteiro(const TArquivoIni &AIni, const QString &ASecao, const QString &AChave, int APadrao)
{
    int valor = APadrao;
    return TentarLerInteiro(AIni.LerTexto(ASecao, AChave, QString::number(APadrao)), valor) ? valor : APadrao;
}

// Every user of the machine reads the file; only its creator (normally the installer, or root) changes it: it
// holds the API address to which every user of the machine sends their password. Its folders are made the
// same way.
constexpr unsigned int ModoArquivoIni = 0644;
constexpr unsigned int ModoPastaIni = 0755;

Q_LOGGING_CATEGORY(CategoriaConfiguracao, "quelvora.configuracao")

// Only the file's owner writes it, so nobody else needs to open its lock: one another user could open, they
// could hold. The temporary files found once it is taken were left by a writer that was killed: the atomic
// writer's ("<file>.<hex>.tmp"), the creation's ("<file>.<uuid>.tmp") and those of earlier versions'
// creation ("<file>.<uuid>.novo").
std::unique_ptr<TBloqueioArquivo> BloquearArquivo(const QString &AArquivo)
{
    const QString prefixo = QFileInfo(AArquivo).fileName() + QLatin1Char('.');
    return std::make_unique<TBloqueioArquivo>(
        AArquivo, EsperaBloqueioGravacaoMs, 0600,
        QList<TFormaTemporario>{{prefixo, QStringLiteral(".tmp")}, {prefixo, QStringLiteral(".novo")}});
}

// Puts AConteudo at ACaminho unless a file is already there: an earlier version of the program, which takes
// no lock, may have created it meanwhile, and the user's preference saved in it since must not be replaced.
void CriarArquivoSeAusente(const QString &ACaminho, const QByteArray &AConteudo)
{
    const QString provisorio = ACaminho + QLatin1Char('.') + NovoUUID() + QStringLiteral(".tmp");
    EscreverArquivoNovo(provisorio, AConteudo, ModoArquivoIni);
    try {
        MoverSemSubstituir(provisorio, ACaminho);
    } catch (const EArquivoJaExiste &) {
        ::unlink(QFile::encodeName(provisorio).constData());
    } catch (...) {
        ::unlink(QFile::encodeName(provisorio).constData());
        throw;
    }
}

TArquivoIni IniPadrao()
{
    TArquivoIni ini;
    ini.EscreverTexto(SecaoAPI, ChaveURL, URLPadrao);
    ini.EscreverTexto(SecaoAPI, ChaveTempoConexao, QString::number(TempoConexaoPadrao));
    ini.EscreverTexto(SecaoAPI, ChaveTempoResposta, QString::number(TempoRespostaPadrao));
    ini.EscreverTexto(SecaoLogin, ChaveLembrar, QStringLiteral("1"));
    ini.EscreverTexto(SecaoLogin, ChaveUltimoLogin, QString());
    return ini;
}

bool Existe(const QString &ACaminho)
{
    struct stat dados
    {
    };
    return ::lstat(QFile::encodeName(ACaminho).constData(), &dados) == 0;
}

// What the machine's configuration folder holds, read by the one rule for shared names: only a file of root
// or of this user, in folders nobody else may change, with one name and written by nobody else, is believed.
// Anything else raises EArquivoRecusado with a sentence that says what an administrator must mend.
QByteArray LerConfiavel(const QString &AArquivo)
{
    VerificarPastaConfiavel(QFileInfo(AArquivo).absolutePath(), ::geteuid());
    const TDescritor arquivo = AbrirArquivoConfiavel(AArquivo, ::geteuid());
    return LerDescritorLimitado(arquivo.Valor(), AArquivo, LimiteBytesIni);
}

bool SemPermissao(int AErro)
{
    return AErro == EACCES || AErro == EPERM || AErro == EROFS;
}

// Makes the file when it is missing. False when this user may not make it (the folder is root's, as the
// release installer leaves it, and nobody has started the program as root yet): the start goes on with the
// defaults, and the log says once what an administrator can do.
bool PrepararArquivo(const QString &AArquivo, const QString &AArquivoAnterior)
{
    if (Existe(AArquivo))
        return true;
    const QString pasta = QFileInfo(AArquivo).absolutePath();
    try {
        CriarPastaComPais(pasta, ModoPastaIni, ModoPastaIni);
        // The creation never replaces a file, so it needs no lock; the lock only lets the creator clear what
        // a killed creator left. One that another user holds or made (an earlier version made it 0644 in a
        // folder an administrator may have opened) is passed over.
        std::unique_ptr<TBloqueioArquivo> bloqueio;
        try {
            bloqueio = BloquearArquivo(AArquivo);
        } catch (const Exception &e) {
            qCWarning(CategoriaConfiguracao).noquote() << QStringLiteral("Ignorado: ") + e.Message();
        }
        if (Existe(AArquivo))
            return true;
        if (Existe(AArquivoAnterior))
            CriarArquivoSeAusente(AArquivo, LerConfiavel(AArquivoAnterior));
        else
            CriarArquivoSeAusente(AArquivo, IniPadrao().ParaBytes());
        return true;
    } catch (const EArquivoRecusado &) {
        // An older file another user could have written is never copied: the start says why.
        throw;
    } catch (const EOSError &e) {
        if (!SemPermissao(e.ErrorCode()))
            throw;
        qCWarning(CategoriaConfiguracao).noquote() << Formatar(
            QStringLiteral("A configuração %s não existe e este usuário não pode criá-la; o programa "
                           "usa os valores padrão. Peça ao administrador do computador que crie a "
                           "pasta \"%s\" (dono root, 0755) ou inicie o programa uma vez como root."),
            AArquivo, pasta);
        return false;
    }
}

// The login preference of this user: a file in their own folder, which nobody else can write or hold.
QString ArquivoPreferenciaDoUsuario()
{
    const QString pasta = PastaDadosAplicativosLocalSeHouver();
    if (pasta.isEmpty() || !QDir::isAbsolutePath(pasta))
        return {};
    return QDir::cleanPath(pasta + QStringLiteral("/Quelvora/Desktop/Quelvora.Desktop.ini"));
}

void LerPreferencia(const TArquivoIni &AIni, TConfiguracaoDesktop &AConfiguracao)
{
    AConfiguracao.LembrarUltimoLogin = LerInteiro(AIni, SecaoLogin, ChaveLembrar, 1) != 0;
    AConfiguracao.UltimoLogin = Trim(AIni.LerTexto(SecaoLogin, ChaveUltimoLogin));
}

void LerArquivo(const QByteArray &AConteudo, TConfiguracaoDesktop &AConfiguracao)
{
    const TArquivoIni ini = TArquivoIni::DeBytes(AConteudo);
    AConfiguracao.URLAPI = SemBarrasFinais(Trim(ini.LerTexto(SecaoAPI, ChaveURL, URLPadrao)));
    AConfiguracao.TempoLimiteConexaoMs = LerInteiro(ini, SecaoAPI, ChaveTempoConexao, TempoConexaoPadrao);
    AConfiguracao.TempoLimiteRespostaMs = LerInteiro(ini, SecaoAPI, ChaveTempoResposta, TempoRespostaPadrao);
    LerPreferencia(ini, AConfiguracao);
}

// The user's own preference, when saved, stands over the machine's. One that does not read is passed over:
// it only spares the user typing their login.
void LerPreferenciaDoUsuario(TConfiguracaoDesktop &AConfiguracao)
{
    const QString arquivo = ArquivoPreferenciaDoUsuario();
    if (arquivo.isEmpty())
        return;
    try {
        const std::optional<QByteArray> conteudo = LerArquivoLimitadoSeExistir(arquivo, LimiteBytesIni);
        if (conteudo)
            LerPreferencia(TArquivoIni::DeBytes(*conteudo), AConfiguracao);
    } catch (const Exception &e) {
        qCWarning(CategoriaConfiguracao).noquote() << QStringLiteral("Ignorado: ") + e.Message();
    }
}

// Rewrites the LOGIN section of AArquivo under its lock, keeping the rest. A file removed since start-up is
// written anew with just the preference, as Windows' profile routines do; one that cannot be read is left
// alone rather than replaced by a partial copy. AConfiavel: the file lies in a shared folder and is read and
// replaced only as the one rule accepts it.
void GravarPreferencia(const QString &AArquivo, bool AConfiavel, unsigned int AModoNovo, bool ALembrar,
                       const QString &ALogin)
{
    const auto bloqueio = BloquearArquivo(AArquivo);
    const QByteArray nome = QFile::encodeName(AArquivo);
    struct stat dados
    {
    };
    const bool existe = ::lstat(nome.constData(), &dados) == 0;
    TArquivoIni ini;
    if (existe)
        ini = TArquivoIni::DeBytes(AConfiavel ? LerConfiavel(AArquivo)
                                              : LerArquivoLimitado(AArquivo, LimiteBytesIni));
    ini.EscreverTexto(SecaoLogin, ChaveLembrar, ALembrar ? QStringLiteral("1") : QStringLiteral("0"));
    ini.EscreverTexto(SecaoLogin, ChaveUltimoLogin, ALembrar ? Trim(ALogin) : QString());
    // The replacement keeps the old file's permission, never with write permission for anyone else.
    const unsigned int modo = existe ? (dados.st_mode & 07755) : AModoNovo;
    EscreverArquivoAtomico(AArquivo, ini.ParaBytes(), {}, modo);
}

void LerAPILocal(const QString &AArgumento, TConfiguracaoDesktop &AConfiguracao)
{
    static const TExpressaoRegular Padrao(
        QStringLiteral("\\Ahttp://(?:127\\.0\\.0\\.1|localhost)(?::([0-9]{1,5}))?\\z"));
    if (AConfiguracao.APILocal)
        throw EConfiguracaoDesktopErro(QStringLiteral("O parâmetro --api-local foi repetido."));
    AConfiguracao.APILocal = true;
    AConfiguracao.URLAPI = SemBarrasFinais(MinusculasASCII(AArgumento).mid(PrefixoAPILocal.size()));
    if (!Padrao.CorrespondeInteiro(AConfiguracao.URLAPI))
        throw EConfiguracaoDesktopErro(
            QStringLiteral("A API local deve usar HTTP em 127.0.0.1 ou localhost, sem caminho."));
    // The pattern admits only ASCII digits after the last ":", and "//" cannot hold one.
    const qsizetype doisPontos = AConfiguracao.URLAPI.lastIndexOf(QLatin1Char(':'));
    if (doisPontos > 4) {
        const int porta = AConfiguracao.URLAPI.mid(doisPontos + 1).toInt();
        if (porta < 1 || porta > 65535)
            throw EConfiguracaoDesktopErro(
                QStringLiteral("A porta da API local deve estar entre 1 e 65535."));
    }
}

} // namespace

TConfiguracaoDesktop TConfiguracaoDesktop::Carregar()
{
    return Carregar(QCoreApplication::arguments().mid(1));
}

TConfiguracaoDesktop TConfiguracaoDesktop::Carregar(const QStringList &AArgumentos)
{
    TConfiguracaoDesktop configuracao;
    for (const QString &argumento : AArgumentos) {
        if (MesmoTextoASCII(argumento, ChaveAPILocal))
            throw EConfiguracaoDesktopErro(QStringLiteral("Informe --api-local=http://127.0.0.1:8080."));
        if (MinusculasASCII(argumento).startsWith(PrefixoAPILocal))
            LerAPILocal(argumento, configuracao);
    }

    if (configuracao.APILocal) {
        configuracao.NomeArquivo.clear();
        configuracao.TempoLimiteConexaoMs = TempoConexaoPadrao;
        configuracao.TempoLimiteRespostaMs = TempoRespostaPadrao;
        configuracao.LembrarUltimoLogin = true;
        configuracao.UltimoLogin.clear();
        return configuracao;
    }

    const QString dadosComuns = PastaDadosAplicativosComum();
    if (dadosComuns.isEmpty())
        throw EConfiguracaoDesktopErro(QStringLiteral("O diretório ProgramData não foi encontrado."));
    const QDir pasta(QDir(dadosComuns).absolutePath());
    configuracao.NomeArquivo =
        QDir::cleanPath(pasta.filePath(QStringLiteral("Quelvora/Desktop/Quelvora.Desktop.ini")));
    const QString anterior = QDir::cleanPath(pasta.filePath(QStringLiteral("Quelvora/ERP/Quelvora.ERP.ini")));
    try {
        if (PrepararArquivo(configuracao.NomeArquivo, anterior))
            LerArquivo(LerConfiavel(configuracao.NomeArquivo), configuracao);
        else
            LerArquivo(IniPadrao().ParaBytes(), configuracao);
    } catch (const Exception &e) {
        throw EConfiguracaoDesktopErro(
            Formatar(QStringLiteral("Não foi possível carregar a configuração %s: %s"),
                     configuracao.NomeArquivo, e.Message()));
    }
    LerPreferenciaDoUsuario(configuracao);

    if (configuracao.URLAPI.isEmpty())
        throw EConfiguracaoDesktopErro(QStringLiteral("A URL da API deve ser informada na configuração."));
    if (configuracao.TempoLimiteConexaoMs < 1)
        throw EConfiguracaoDesktopErro(QStringLiteral("CONNECTION_TIMEOUT_MS deve ser maior que zero."));
    if (configuracao.TempoLimiteRespostaMs < 1)
        throw EConfiguracaoDesktopErro(QStringLiteral("RESPONSE_TIMEOUT_MS deve ser maior que zero."));
    return configuracao;
}

void TConfiguracaoDesktop::SalvarPreferenciaLogin(bool ALembrarUltimoLogin, const QString &AUltimoLogin) const
{
    if (APILocal)
        return;
    // The machine's file is written by its owner alone: a user who could change it could send every other
    // user's password elsewhere. Each user's preference therefore lives in their own folder, and goes to the
    // machine's file only where the user has no folder of their own.
    const QString proprio = ArquivoPreferenciaDoUsuario();
    bool usarProprio = !proprio.isEmpty();
    if (usarProprio) {
        try {
            CriarPastaComPais(QFileInfo(proprio).absolutePath(), 0700, 0700);
        } catch (const EOSError &e) {
            // No folder of their own to be had (a file in the way, no permission): the machine's file, below,
            // when this user owns it.
            qCWarning(CategoriaConfiguracao).noquote() << QStringLiteral("Ignorado: ") + e.Message();
            usarProprio = false;
        }
    }
    const QString arquivo = usarProprio ? proprio : NomeArquivo;
    try {
        GravarPreferencia(arquivo, !usarProprio, usarProprio ? 0600 : ModoArquivoIni, ALembrarUltimoLogin,
                          AUltimoLogin);
    } catch (const Exception &e) {
        throw EConfiguracaoDesktopErro(
            Formatar(QStringLiteral("Não foi possível salvar a configuração %s: %s"), arquivo, e.Message()));
    }
}
