// Companion program of the updater's tests, built twice with two version blocks (the installed release and
// the next one). It plays three parts, chosen by its arguments:
// - a Linux release installer: with "/INSTALARATUALIZACAO=<id>" or "/RESTAURARVERSAO=<id>" among the
//   switches it appends its arguments and working folder to the script's REGISTRO file, writes its log to the
//   "/LOG=" path, installs itself (its own file, so the installed client carries the installer's version)
//   at DESTINO by copy and atomic rename when it exits 0, and exits with the script's code for the mode
//   (CODIGO_INSTALAR, CODIGO_RESTAURAR; 194 stands for "restart needed"), unless NAO_COPIAR_INSTALAR or
//   NAO_COPIAR_RESTAURAR is 1. With PARAR_INSTALAR=1 it waits to
//   be killed instead, after writing its pid to "<REGISTRO>.pid"; with SINAL_INSTALAR=<n> the install dies
//   of signal n (a crash);
// - the client: "/OPERACAOATUALIZACAO=<id>" removes the operation's resume value, appends a line to
//   REGISTRO and sets the operation's "Confirmado" event when CONFIRMAR=1, or
//   waits for SIGTERM when AGUARDAR=1, else exits at once; "/FINALIZARRETOMADAATUALIZACAO=<id>" removes the
//   operation's resume value, as the client does, appends a line to REGISTRO and exits;
// - the client handing over: "entregar <package> <manifest file> <version> <build>" hands the package over
//   to the updater beside it as the client's update dialog does and writes the operation id, whether the
//   updater is ready (1 or 0) and its message on three lines of its standard output;
// - the updater keeping a confirmed release: "guardar <package> <version> <build> <step>" stores the package
//   in the recovery store of $ProgramData and dies of SIGKILL right after the store's step <step>;
// - a probe: "sonda <file>" writes its arguments, working folder and every open descriptor above 2, then
//   exits 0; "aguardar" waits for SIGTERM and exits 0.
// The script is the INI file named by QUELVORA_ROTEIRO_INSTALADOR, section "ROTEIRO".

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_ini.h"
#include "platform/evento_nomeado.h"
#include "update-client/coordenacao.h"
#include "update-client/manifesto_json.h"
#include "update-client/registro_operacao.h"
#include "update-client/retomada_no_login.h"
#include "updater/instalacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <dirent.h>
#include <unistd.h>

namespace {

TArquivoIni LerRoteiro()
{
    QFile arquivo(qEnvironmentVariable("QUELVORA_ROTEIRO_INSTALADOR"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return TArquivoIni::DeBytes(arquivo.readAll());
}

QString Valor(const TArquivoIni &ARoteiro, const char *AChave)
{
    return ARoteiro.LerTexto(QStringLiteral("ROTEIRO"), QLatin1String(AChave));
}

void Acrescentar(const QString &AArquivo, const QString &ATexto)
{
    QFile arquivo(AArquivo);
    if (arquivo.open(QIODevice::Append))
        arquivo.write(ATexto.toUtf8());
}

void AguardarTermino()
{
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigprocmask(SIG_BLOCK, &sinais, nullptr);
    int sinal = 0;
    sigwait(&sinais, &sinal);
}

// The descriptors received from the parent, read before anything of ours (Qt included) opens one.
QString DescritoresHerdados()
{
    QString texto;
    DIR *pasta = ::opendir("/proc/self/fd");
    while (dirent *entrada = pasta != nullptr ? ::readdir(pasta) : nullptr) {
        const int descritor = QByteArray(entrada->d_name).toInt();
        if (descritor > 2 && descritor != ::dirfd(pasta))
            texto += QStringLiteral("fd=%1\n").arg(descritor);
    }
    if (pasta != nullptr)
        ::closedir(pasta);
    return texto;
}

int Sondar(const QStringList &AArgumentos, const QString &ADescritores)
{
    QString texto = QStringLiteral("cwd=") + QDir::currentPath() + u'\n';
    for (const QString &argumento : AArgumentos)
        texto += QStringLiteral("arg=") + argumento + u'\n';
    Acrescentar(AArgumentos.at(1), texto + ADescritores);
    return 0;
}

int Instalar(const QStringList &AArgumentos, bool ARestaurar)
{
    const TArquivoIni roteiro = LerRoteiro();
    QString texto = QStringLiteral("cwd=") + QDir::currentPath() + u'\n';
    for (const QString &argumento : AArgumentos)
        texto += QStringLiteral("arg=") + argumento + u'\n';
    Acrescentar(Valor(roteiro, "REGISTRO"), texto);
    for (const QString &argumento : AArgumentos) {
        if (argumento.startsWith(QStringLiteral("/LOG=")))
            Acrescentar(argumento.mid(5),
                        ARestaurar ? QStringLiteral("restaurar\n") : QStringLiteral("instalar\n"));
    }
    if (!ARestaurar && Valor(roteiro, "PARAR_INSTALAR") == QStringLiteral("1")) {
        Acrescentar(Valor(roteiro, "REGISTRO") + QStringLiteral(".pid"), QString::number(::getpid()));
        AguardarTermino();
        return 0;
    }
    if (const int sinal = Valor(roteiro, "SINAL_INSTALAR").toInt(); !ARestaurar && sinal > 0) {
        // A crash, not a signal the sanitizers would turn into an ordinary exit.
        std::signal(sinal, SIG_DFL);
        ::raise(sinal);
    }
    const int codigo = Valor(roteiro, ARestaurar ? "CODIGO_RESTAURAR" : "CODIGO_INSTALAR").toInt();
    const QString destino = Valor(roteiro, "DESTINO");
    const char *semCopia = ARestaurar ? "NAO_COPIAR_RESTAURAR" : "NAO_COPIAR_INSTALAR";
    if (codigo == 0 && !destino.isEmpty() && Valor(roteiro, semCopia) != QStringLiteral("1")) {
        QFile proprio(QCoreApplication::applicationFilePath());
        if (!proprio.open(QIODevice::ReadOnly))
            return 9;
        EscreverArquivoAtomico(destino, proprio.readAll(), {}, 0755);
    }
    return codigo;
}

int Entregar(const QStringList &AArgumentos)
{
    QFile arquivo(AArgumentos.at(2));
    if (!arquivo.open(QIODevice::ReadOnly))
        return 9;
    const QByteArray bytes = arquivo.readAll();
    TAtualizacaoManifesto manifesto;
    LerManifestoAtualizacao(bytes, manifesto);
    const TAtualizacaoCoordenacaoConfiguracao configuracao = TAtualizacaoCoordenacaoConfiguracao::Create(
        QStringLiteral("quelvora-erp-desktop"), QStringLiteral("Quelvora.ERP"),
        QStringLiteral("Quelvora.ERP.Atualizador"),
        TAtualizacaoPacoteIdentidade::Create(QStringLiteral("Quelvora ERP"), QString(),
                                             TAtualizacaoModalidade::amSemAssinatura),
        ArquiteturaDestaCompilacao(), 300000);
    const TAtualizacaoCoordenacaoInicioResultado resultado =
        IniciarAtualizacao(configuracao, TAtualizacaoCanal::caEstavel, AArgumentos.at(3),
                           AArgumentos.at(4).toInt(), AArgumentos.at(1), manifesto, bytes);
    std::printf("%s\n%d\n%s\n", qPrintable(resultado.OperacaoId), resultado.Iniciada ? 1 : 0,
                resultado.Mensagem.toUtf8().constData());
    return 0;
}

int Guardar(const QStringList &AArgumentos)
{
    const int passo = AArgumentos.at(4).toInt();
    DefinirPassoGuardaRecuperacao([passo](int APasso) {
        if (APasso == passo)
            ::raise(SIGKILL);
    });
    QFile pacote(AArgumentos.at(1));
    if (!pacote.open(QIODevice::ReadOnly))
        return 9;
    TAtualizacaoManifesto manifesto;
    manifesto.Produto = QStringLiteral("quelvora-erp-desktop");
    manifesto.Canal = TAtualizacaoCanal::caEstavel;
    manifesto.Arquitetura = ArquiteturaDestaCompilacao();
    manifesto.VersaoPublica = AArgumentos.at(2);
    manifesto.Build = AArgumentos.at(3).toInt();
    manifesto.Pacote.TamanhoBytes = pacote.size();
    manifesto.Pacote.Sha256 = Sha256DoArquivo(AArgumentos.at(1));
    GuardarInstaladorRecuperavel(
        TAtualizacaoInstalacaoConfiguracao::Create(
            manifesto.Produto, manifesto.Canal, QStringLiteral("/opt/quelvora-erp/Quelvora.ERP"),
            TAtualizacaoPacoteIdentidade::Create(QStringLiteral("Quelvora ERP"), QString(),
                                                 TAtualizacaoModalidade::amSemAssinatura),
            manifesto.Arquitetura),
        manifesto, AArgumentos.at(1));
    return 0;
}

int Cliente(const QString &AArgumento)
{
    const TArquivoIni roteiro = LerRoteiro();
    if (AArgumento.startsWith(QStringLiteral("/FINALIZARRETOMADAATUALIZACAO="))) {
        RemoverRetomadaNoLogin(QStringLiteral("quelvora-erp-desktop"),
                               AArgumento.mid(AArgumento.indexOf(u'=') + 1));
        Acrescentar(Valor(roteiro, "REGISTRO"), QStringLiteral("finalizar=") + AArgumento + u'\n');
        return 0;
    }
    // As the client does when it starts with its update switch: the operation needs no resume any more.
    const QString id = AArgumento.mid(AArgumento.indexOf(u'=') + 1);
    RemoverRetomadaNoLogin(QStringLiteral("quelvora-erp-desktop"), id);
    Acrescentar(Valor(roteiro, "REGISTRO"), QStringLiteral("cliente=") + AArgumento + u'\n');
    if (Valor(roteiro, "CONFIRMAR") == QStringLiteral("1")) {
        const auto evento =
            TEventoNomeado::Abrir(MontarNomeEventoConfirmado(QStringLiteral("quelvora-erp-desktop"), id));
        if (evento == nullptr)
            return 3;
        evento->Definir();
        return 0;
    }
    if (Valor(roteiro, "AGUARDAR") == QStringLiteral("1"))
        AguardarTermino();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QString descritores = DescritoresHerdados();
    QCoreApplication aplicacao(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    try {
        if (argumentos.size() >= 2 && argumentos.at(1) == QStringLiteral("sonda"))
            return Sondar(argumentos.mid(1), descritores);
        if (argumentos.size() == 6 && argumentos.at(1) == QStringLiteral("guardar"))
            return Guardar(argumentos.mid(1));
        if (argumentos.size() == 6 && argumentos.at(1) == QStringLiteral("entregar"))
            return Entregar(argumentos.mid(1));
        if (argumentos.size() == 2 && argumentos.at(1) == QStringLiteral("aguardar")) {
            AguardarTermino();
            return 0;
        }
        for (const QString &argumento : argumentos) {
            if (argumento.startsWith(QStringLiteral("/INSTALARATUALIZACAO=")))
                return Instalar(argumentos.mid(1), false);
            if (argumento.startsWith(QStringLiteral("/RESTAURARVERSAO=")))
                return Instalar(argumentos.mid(1), true);
        }
        if (argumentos.size() == 2)
            return Cliente(argumentos.at(1));
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.Message().toLocal8Bit().constData());
        return 9;
    }
    return 9;
}
