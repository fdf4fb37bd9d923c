#include "framework/session/configuracao_desktop.h"

#include "framework/base/arquivo_atomico.h"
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

#include <limits>
#include <memory>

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

// Every user of the machine reads the file; only its creator (normally the installer) changes it: it holds
// the API address to which every user of the machine sends their password. Its folders are made the same way.
constexpr unsigned int ModoArquivoIni = 0644;
constexpr unsigned int ModoPastaIni = 0755;

// Every writer of the file holds its lock, shared by the users of the machine (an administrator may open the
// file to all of them; each may take the lock, whose file only its creator may write), so the temporary files
// found once it is taken were left by a writer that was killed:
// the atomic writer's ("<file>.<hex>.tmp"), the creation's ("<file>.<uuid>.tmp") and those of earlier
// versions' creation ("<file>.<uuid>.novo").
std::unique_ptr<TBloqueioArquivo> BloquearArquivo(const QString &AArquivo)
{
    const QString prefixo = QFileInfo(AArquivo).fileName() + QLatin1Char('.');
    return std::make_unique<TBloqueioArquivo>(
        AArquivo, EsperaBloqueioGravacaoMs, 0644,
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

void PrepararArquivo(const QString &AArquivo, const QString &AArquivoAnterior)
{
    if (QFileInfo::exists(AArquivo))
        return;
    CriarPastaComPais(QFileInfo(AArquivo).absolutePath(), ModoPastaIni, ModoPastaIni);
    const auto bloqueio = BloquearArquivo(AArquivo);
    if (QFileInfo::exists(AArquivo))
        return;
    if (QFileInfo::exists(AArquivoAnterior))
        CriarArquivoSeAusente(AArquivo, LerArquivoLimitado(AArquivoAnterior, LimiteBytesIni));
    else
        CriarArquivoSeAusente(AArquivo, IniPadrao().ParaBytes());
}

void LerArquivo(const QString &AArquivo, TConfiguracaoDesktop &AConfiguracao)
{
    const TArquivoIni ini = TArquivoIni::DeBytes(LerArquivoLimitado(AArquivo, LimiteBytesIni));
    AConfiguracao.URLAPI = SemBarrasFinais(Trim(ini.LerTexto(SecaoAPI, ChaveURL, URLPadrao)));
    AConfiguracao.TempoLimiteConexaoMs = LerInteiro(ini, SecaoAPI, ChaveTempoConexao, TempoConexaoPadrao);
    AConfiguracao.TempoLimiteRespostaMs = LerInteiro(ini, SecaoAPI, ChaveTempoResposta, TempoRespostaPadrao);
    AConfiguracao.LembrarUltimoLogin = LerInteiro(ini, SecaoLogin, ChaveLembrar, 1) != 0;
    AConfiguracao.UltimoLogin = Trim(ini.LerTexto(SecaoLogin, ChaveUltimoLogin));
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
        PrepararArquivo(configuracao.NomeArquivo, anterior);
        LerArquivo(configuracao.NomeArquivo, configuracao);
    } catch (const Exception &e) {
        throw EConfiguracaoDesktopErro(
            Formatar(QStringLiteral("Não foi possível carregar a configuração %s: %s"),
                     configuracao.NomeArquivo, e.Message()));
    }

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
    try {
        // A file removed since start-up is written anew with just the preference, as Windows' profile
        // routines do; one that cannot be read is left alone rather than replaced by a partial copy.
        const auto bloqueio = BloquearArquivo(NomeArquivo);
        const QByteArray nome = QFile::encodeName(NomeArquivo);
        struct stat dados
        {
        };
        const bool existe = ::stat(nome.constData(), &dados) == 0;
        TArquivoIni ini;
        if (existe)
            ini = TArquivoIni::DeBytes(LerArquivoLimitado(NomeArquivo, LimiteBytesIni));
        ini.EscreverTexto(SecaoLogin, ChaveLembrar,
                          ALembrarUltimoLogin ? QStringLiteral("1") : QStringLiteral("0"));
        ini.EscreverTexto(SecaoLogin, ChaveUltimoLogin, ALembrarUltimoLogin ? Trim(AUltimoLogin) : QString());
        // The replacement is a new file: it takes the old one's permissions, which an administrator may have
        // widened so that every user of the machine can save the preference.
        const unsigned int modo = existe ? (dados.st_mode & 07777) : ModoArquivoIni;
        EscreverArquivoAtomico(NomeArquivo, ini.ParaBytes(), {}, modo);
    } catch (const Exception &e) {
        throw EConfiguracaoDesktopErro(Formatar(
            QStringLiteral("Não foi possível salvar a configuração %s: %s"), NomeArquivo, e.Message()));
    }
}
