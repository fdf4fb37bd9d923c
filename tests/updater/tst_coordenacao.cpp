#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_ini.h"
#include "platform/evento_nomeado.h"
#include "platform/execucao_unica.h"
#include "tests/support/excecao_teste.h"
#include "tests/update-client/manifesto_teste.h"
#include "tests/update-client/servidor_atualizacoes_teste.h"
#include "tests/updater/cenario_instalacao.h"
#include "tools/support/pasta_atualizacoes_simulador.h"
#include "update-client/executavel_validacao.h"
#include "update-client/manifesto_aceitacao.h"
#include "update-client/manifesto_json.h"
#include "update-client/manifesto_registro_aceitacao.h"
#include "update-client/retomada_no_login.h"
#include "updater/coordenacao.h"
#include "updater/processos_atualizador.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <functional>
#include <new>
#include <stdexcept>

Q_DECLARE_METATYPE(TModoAtualizador)
Q_DECLARE_METATYPE(std::function<void()>)

namespace tst_coordenacao {

namespace {

const QString CAtualizador = QStringLiteral(QUELVORA_ATUALIZADOR);
const QString CAtualizadorDemonstracao = QStringLiteral(QUELVORA_ATUALIZADOR_DEMONSTRACAO);
// Only a broken updater reaches this: every wait returns as soon as its event happens.
constexpr int CEsperaMaxima = 120000;

// The updater, run as a program, with what it wrote on its standard error.
struct TExecucaoAtualizador
{
    int Codigo = -1;
    QString Erro;
};

TExecucaoAtualizador ExecutarAtualizador(const QStringList &AArgumentos, const QString &APasta = {},
                                         const QString &APrograma = CAtualizador)
{
    QProcess processo;
    processo.setWorkingDirectory(APasta);
    processo.start(APrograma, AArgumentos);
    processo.waitForFinished(CEsperaMaxima);
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardError()).trimmed()};
}

QString ErroDaCaixa(const QString &AMensagem)
{
    return QStringLiteral("Quelvora ERP - Atualização: ") + AMensagem;
}

// The parent of a process, from /proc.
pid_t ProcessoPai(pid_t APid)
{
    QFile arquivo(QStringLiteral("/proc/%1/stat").arg(APid));
    if (!arquivo.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray texto = arquivo.readAll();
    return texto.mid(texto.lastIndexOf(')') + 2).split(' ').value(1).toInt();
}

// The processes running APrograma.
QList<pid_t> ProcessosDe(const QString &APrograma)
{
    const QString alvo = QFileInfo(APrograma).canonicalFilePath();
    QList<pid_t> pids;
    const QStringList processos =
        QDir(QStringLiteral("/proc"))
            .entryList({QStringLiteral("[1-9]*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &processo : processos) {
        if (QFile::symLinkTarget(QStringLiteral("/proc/") + processo + QStringLiteral("/exe")) == alvo)
            pids.append(processo.toInt());
    }
    return pids;
}

// Asks every process running APrograma to end and waits for each (the new client the updater started).
void EncerrarProgramasDe(const QString &APrograma)
{
    for (const pid_t pid : ProcessosDe(APrograma)) {
        try {
            const auto aberto = TProcesso::Abrir(pid);
            PedirEncerramentoProcesso(pid);
            if (!aberto->Aguardar(CEsperaMaxima))
                ::kill(pid, SIGKILL);
        } catch (const EOSError &) {
            // ended meanwhile
        }
    }
}

} // namespace

// The official origin as the updater's elevated executor meets it in these tests: the TLS fake serving the
// manifest, which the demonstration's updater (installed as the machine's) reaches through the simulator's
// folder, and this process (the executor's modes run in it) through the origin and transport it is given.
class TOrigemDoExecutor final
{
public:
    explicit TOrigemDoExecutor(const QString &APasta)
        : FSalvo({"QUELVORA_SIMULADOR_ATUALIZACOES"})
    {
        QVERIFY(QDir().mkpath(APasta));
        EscreverArquivoAtomico(APasta + u'/' + QLatin1String(CArquivoOrigemAtualizacoes),
                               FServidor.Origem().toUtf8());
        QVERIFY(QFile::copy(FServidor.Servidor().ArquivoCA(),
                            APasta + u'/' + QLatin1String(CArquivoAutoridadeAtualizacoes)));
        qputenv("QUELVORA_SIMULADOR_ATUALIZACOES", QFile::encodeName(APasta));
        DefinirOrigemAtualizacoesAtualizador(FServidor.Origem());
    }
    ~TOrigemDoExecutor() { DefinirOrigemAtualizacoesAtualizador({}); }

    // Publishes AManifesto as the stable channel's.
    void Publicar(const QByteArray &AManifesto)
    {
        FServidor.Servidor().Rotear("GET", TServidorAtualizacoesTeste::CaminhoManifesto(),
                                    TRespostaRoteirizada::Texto(200, AManifesto, "application/json"));
    }

private:
    TAmbienteSalvo FSalvo;
    TServidorAtualizacoesTeste FServidor;
};

// How the installed release got there before the operation.
enum class TInstalacaoAnterior
{
    SemRecuperacao,     // copied in place: the recovery store is empty
    InstalacaoInicial,  // its installer kept in the recovery store, as a fresh installation leaves it
    InstaladorDaVersao, // installed by running its Linux release package
};
} // namespace tst_coordenacao

Q_DECLARE_METATYPE(tst_coordenacao::TInstalacaoAnterior)

namespace tst_coordenacao {

// An operation prepared as the client prepares it: the package in the channel's "pacotes", the accepted
// manifest, the running client (the companion waiting for SIGTERM), both events held, the resume value
// registered.
class TCenarioOperacao final
{
public:
    explicit TCenarioOperacao(TInstalacaoAnterior AInstalacao = TInstalacaoAnterior::SemRecuperacao)
    {
        // The machine's record names the installation, where the updater is installed beside the client:
        // the demonstration's, whose executor fetches the manifest from the test's origin.
        Cenario.ApontarPastaInstalacao(Cenario.PastaInstalacao());
        QVERIFY(QFile::copy(CAtualizadorDemonstracao, AtualizadorInstalado()));
        if (AInstalacao == TInstalacaoAnterior::InstalacaoInicial)
            Cenario.GuardarInstalacaoInicial();
        if (AInstalacao == TInstalacaoAnterior::InstaladorDaVersao)
            QVERIFY(!Cenario.InstalarPeloInstaladorDaVersao().isEmpty());
        RegistroOperacao = TAtualizacaoRegistroOperacaoConfiguracao::Create(
            TCenarioInstalacao::CProduto, QStringLiteral("Quelvora.ERP"), TCenarioInstalacao::Identidade(),
            TCenarioInstalacao::CArquitetura);
        Cenario.EscreverPoliticaDaMaquina();
        const QString pacotes = PastaPacotesOperacoes(RegistroOperacao, TAtualizacaoCanal::caEstavel);
        QVERIFY(QDir().mkpath(pacotes));
        Pacote = pacotes + QStringLiteral("/instalador-0.2.1.4");
        QVERIFY(QFile::copy(TCenarioInstalacao::CNovo, Pacote));
        const TAtualizacaoManifesto novo = TCenarioInstalacao::ManifestoNovo();
        ManifestoBytes = ManifestoJson(10);
        Origem.Publicar(ManifestoBytes);
        TAtualizacaoManifesto manifesto;
        LerManifestoAtualizacao(ManifestoBytes, manifesto);

        TAtualizacaoWindowsProcessoInicioResultado inicio;
        IniciarProcesso(Cenario.ExecutavelInstalado(), QStringLiteral("aguardar"), Cenario.PastaInstalacao(),
                        inicio);
        QVERIFY(inicio.Iniciado);
        Cliente = std::move(inicio.Handle);
        Id = CriarOperacao(RegistroOperacao, TAtualizacaoCanal::caEstavel,
                           static_cast<quint32>(Cliente->Id()), Pacote, manifesto, ManifestoBytes,
                           QStringLiteral("0.2.0"), 3, Cenario.PastaInstalacao());
        Operacao = CarregarOperacao(RegistroOperacao, Id);
        RegistrarRetomadaNoLogin(TCenarioInstalacao::CProduto, AtualizadorInstalado(), Id);
        Preparado = TEventoNomeado::Criar(MontarNomeEventoPreparado(TCenarioInstalacao::CProduto, Id));
        Confirmado = TEventoNomeado::Criar(MontarNomeEventoConfirmado(TCenarioInstalacao::CProduto, Id));
    }
    ~TCenarioOperacao()
    {
        if (Cliente != nullptr && !Cliente->Aguardar(0)) {
            ::kill(Cliente->Id(), SIGKILL);
            Cliente->CodigoSaida();
        }
    }

    // The manifest of the package with a sequence of its own.
    QByteArray ManifestoJson(int ASequencia) const
    {
        const TAtualizacaoManifesto novo = TCenarioInstalacao::ManifestoNovo();
        return TManifestoTeste()
            .Com("arquitetura", TCenarioInstalacao::CArquitetura == TAtualizacaoArquitetura::aaWin64
                                    ? "\"win64\""
                                    : "\"win32\"")
            .Com("versao", "\"0.2.1\"")
            .Com("build", "4")
            .Com("sequencia", QByteArray::number(ASequencia))
            .Com("vence_em", "\"2099-01-01T00:00:00Z\"")
            .Com("pacote",
                 "{\"url\":\"https://downloads.quelvora.com.br/erp/instalador\",\"tamanho_bytes\":" +
                     QByteArray::number(novo.Pacote.TamanhoBytes) + ",\"sha256\":\"" +
                     novo.Pacote.Sha256.toLatin1() + "\"}")
            .Json();
    }

    // What the file holds, whoever owns it (a scenario may have handed the storage to another user, whose
    // files the client itself no longer reads).
    std::pair<QString, QString> Resultado() const
    {
        QFile arquivo(CaminhoResultadoOperacao(Operacao));
        if (!arquivo.open(QIODevice::ReadOnly))
            return {};
        const TArquivoIni resultado = TArquivoIni::DeBytes(arquivo.readAll());
        return {resultado.LerTexto(QStringLiteral("RESULTADO"), QStringLiteral("ESTADO")),
                resultado.LerTexto(QStringLiteral("RESULTADO"), QStringLiteral("MENSAGEM"))};
    }
    // What the executor keeps once it accepted the manifest: a resume acts on the operation only then.
    void ManterManifestoDoExecutor() const
    {
        EscreverArquivoAtomico(ArquivoManifestoDoExecutor(ConfiguracaoDoAtualizador(), Operacao),
                               ManifestoBytes, {}, 0600);
    }
    QString AtualizadorInstalado() const
    {
        return Cenario.PastaInstalacao() + QStringLiteral("/Quelvora.ERP.Atualizador");
    }
    // Once the operation has ended and its executor, the installed updater, is gone.
    bool Encerrada() const
    {
        return EhEstadoFinal(Resultado().first) && ProcessosDe(AtualizadorInstalado()).isEmpty();
    }
    bool RetomadaRegistrada() const
    {
        QString comando;
        return LerValorExecucaoUnica(QStringLiteral("!Quelvora.Atualizacao.") + TCenarioInstalacao::CProduto,
                                     comando);
    }

    // The client ends as the user closing it, so the executor goes on.
    void EncerrarCliente()
    {
        PedirEncerramentoProcesso(Cliente->Id());
        QVERIFY(Cliente->Aguardar(CEsperaMaxima));
        Cliente->CodigoSaida();
    }

    // Mode 0 as the client starts it; answers once the executor signalled ".Preparado".
    void IniciarPeloCliente()
    {
        const TExecucaoAtualizador execucao =
            ExecutarAtualizador({QStringLiteral("/OPERACAOATUALIZACAO=") + Id}, Cenario.PastaInstalacao(),
                                AtualizadorInstalado());
        QCOMPARE(execucao.Erro, QString());
        QCOMPARE(execucao.Codigo, 0);
        QCOMPARE(Preparado->Aguardar(CEsperaMaxima), TEventoNomeado::TResultadoEspera::Definido);
        QCOMPARE(Resultado(),
                 (std::pair{QStringLiteral("preparado"),
                            QStringLiteral("O atualizador está aguardando o encerramento do aplicativo.")}));
    }

    TCenarioInstalacao Cenario;
    TOrigemDoExecutor Origem{Cenario.Ambiente.Pasta(QStringLiteral("simulador"))};
    TAtualizacaoRegistroOperacaoConfiguracao RegistroOperacao;
    QString Pacote;
    QByteArray ManifestoBytes;
    QString Id;
    TAtualizacaoOperacao Operacao;
    std::unique_ptr<TProcesso> Cliente;
    std::unique_ptr<TEventoNomeado> Preparado;
    std::unique_ptr<TEventoNomeado> Confirmado;
};

} // namespace tst_coordenacao

Q_DECLARE_METATYPE(std::function<QString(tst_coordenacao::TCenarioOperacao &)>)

namespace tst_coordenacao {

class TTesteCoordenacao final : public QObject
{
    Q_OBJECT

private slots:
    // The client asks manifests for, and hands over, the architecture the updater installs, which is what
    // the header of the executables this build makes names.
    void ArquiteturaComumAoClienteEAoAtualizador()
    {
        QCOMPARE(ConfiguracaoDoAtualizador().Arquitetura, ArquiteturaDestaCompilacao());
        QCOMPARE(ConfiguracaoDoAtualizador().Operacao.Arquitetura, ArquiteturaDestaCompilacao());
        ValidarExecutavel(QStringLiteral(QUELVORA_CLIENTE), QStringLiteral("Quelvora ERP"),
                          QStringLiteral(QUELVORA_VERSAO_PROJETO), QUELVORA_BUILD_PROJETO,
                          ArquiteturaDestaCompilacao());
        ValidarExecutavel(CAtualizador, QStringLiteral("Quelvora ERP"),
                          QStringLiteral(QUELVORA_VERSAO_PROJETO), QUELVORA_BUILD_PROJETO,
                          ArquiteturaDestaCompilacao());
    }

    void LerModo_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<TModoAtualizador>("modo");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("erro");
        const QString id = QStringLiteral("6f1c1e0e-3b7a-4c2e-9d55-0a1b2c3d4e5f");
        const QString maiusculo = id.toUpper();
        const auto M = TModoAtualizador::Operacao;
        QTest::newRow("none") << QStringList{} << M << QString()
                              << QStringLiteral("O atualizador exige uma única operação identificada.");
        QTest::newRow("two") << QStringList{QStringLiteral("/OPERACAOATUALIZACAO=") + id, QStringLiteral("x")}
                             << M << QString()
                             << QStringLiteral("O atualizador exige uma única operação identificada.");
        QTest::newRow("no equals") << QStringList{QStringLiteral("/OPERACAOATUALIZACAO")} << M << QString()
                                   << QStringLiteral("O parâmetro do atualizador não é reconhecido.");
        QTest::newRow("mode 0, lower case")
            << QStringList{QStringLiteral("/operacaoatualizacao=") + maiusculo} << M << id << QString();
        QTest::newRow("mode 1") << QStringList{QStringLiteral("/EXECUTARATUALIZACAO=") + id}
                                << TModoAtualizador::Execucao << id << QString();
        QTest::newRow("mode 2") << QStringList{QStringLiteral("/RetomarAtualizacao=") + id}
                                << TModoAtualizador::Retomada << id << QString();
        QTest::newRow("mode 3") << QStringList{QStringLiteral("/EXECUTARRETOMADAATUALIZACAO=") + id}
                                << TModoAtualizador::ExecucaoRetomada << id << QString();
        // Only ASCII letters change case: a dotless "ı" (whose capital is "I") does not spell the switch.
        QTest::newRow("dotless i") << QStringList{QStringLiteral("/OPERACAOATUALızACAO=") + id} << M
                                   << QString()
                                   << QStringLiteral("O parâmetro do atualizador não é reconhecido.");
        QTest::newRow("bad id") << QStringList{QStringLiteral("/EXECUTARATUALIZACAO={") + id + u'}'} << M
                                << QString()
                                << QStringLiteral("O identificador da operação de atualização é inválido.");
    }
    void LerModo()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(TModoAtualizador, modo);
        QFETCH(QString, id);
        QFETCH(QString, erro);
        TModoAtualizador lido = TModoAtualizador::Operacao;
        QString idLido;
        QCOMPARE(MensagemDaFalha([&] { LerModoAtualizador(argumentos, lido, idLido); }),
                 erro.isEmpty() ? SemExcecao() : erro);
        if (erro.isEmpty()) {
            QCOMPARE(lido, modo);
            QCOMPARE(idLido, id);
        }
    }

    // The program shows every error as its box (on the standard error without a display) and exits with 1.
    void ErroDoProgramaSaiComUm()
    {
        const TExecucaoAtualizador execucao =
            ExecutarAtualizador({QStringLiteral("/x"), QStringLiteral("/y")});
        QCOMPARE(execucao.Codigo, 1);
        QCOMPARE(execucao.Erro,
                 ErroDaCaixa(QStringLiteral("O atualizador exige uma única operação identificada.")));
    }

    // Whatever the work throws, the program reports it once and exits with 1; the client reads only that.
    void QualquerFalhaDoProgramaSaiComUm_data()
    {
        QTest::addColumn<std::function<void()>>("trabalho");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("concluído") << std::function<void()>([] {}) << 0 << QStringList();
        QTest::newRow("Exception") << std::function<void()>([] {
            throw EAtualizacaoCoordenacaoErro(QStringLiteral("a"));
        }) << 1 << QStringList{QStringLiteral("a")};
        QTest::newRow("std::exception")
            << std::function<void()>([] { throw std::runtime_error("pacote ilegível"); }) << 1
            << QStringList{QStringLiteral("pacote ilegível")};
        QTest::newRow("qualquer valor") << std::function<void()>([] { throw 7; }) << 1
                                        << QStringList{QStringLiteral("Ocorreu um erro inesperado.")};
    }

    void QualquerFalhaDoProgramaSaiComUm()
    {
        QFETCH(std::function<void()>, trabalho);
        QFETCH(int, codigo);
        QFETCH(QStringList, mensagens);
        QStringList mostradas;
        QCOMPARE(
            ExecutarProgramaAtualizador(trabalho, [&](const QString &AMensagem) { mostradas << AMensagem; }),
            codigo);
        QCOMPARE(mostradas, mensagens);
        // A box that cannot be shown does not turn the failure into a crash.
        if (codigo != 0)
            QCOMPARE(ExecutarProgramaAtualizador(trabalho, [](const QString &) { throw std::bad_alloc(); }),
                     1);
    }

    void ResultadoGravadoPorSubstituicao()
    {
        TCenarioInstalacao cenario;
        TAtualizacaoOperacao operacao;
        operacao.Diretorio = cenario.Ambiente.Raiz();
        QString estado;
        QString mensagem;
        QVERIFY(!LerResultadoOperacao(operacao, estado, mensagem));
        GravarResultadoOperacao(operacao, QStringLiteral("preparado"), QStringLiteral("Um."));
        GravarResultadoOperacao(operacao, QStringLiteral("concluido"), QStringLiteral("Dois."));
        QVERIFY(LerResultadoOperacao(operacao, estado, mensagem));
        QCOMPARE(estado, QStringLiteral("concluido"));
        QCOMPARE(mensagem, QStringLiteral("Dois."));
        QVERIFY(!QFile::exists(CaminhoResultadoOperacao(operacao) + QStringLiteral(".tmp")));
        QVERIFY(!QFile::exists(CaminhoResultadoOperacao(operacao) + QStringLiteral(".bak")));
        for (const char *final : {"concluido", "falhou", "cancelado"})
            QVERIFY(EhEstadoFinal(QLatin1String(final)));
        for (const char *outro : {"preparado", "instalando", "interrompido", "Concluido", ""})
            QVERIFY(!EhEstadoFinal(QLatin1String(outro)));
    }

    // The result file lies in the requester's folder: a link put in its place is not followed, by the client
    // nor by root, whatever it points to.
    void ResultadoPorLinkNaoEhLido()
    {
        TCenarioInstalacao cenario;
        TAtualizacaoOperacao operacao;
        operacao.Diretorio = cenario.Ambiente.Raiz();
        operacao.Solicitante = ::geteuid();
        const QString alvo = cenario.Ambiente.Pasta(QStringLiteral("outro.ini"));
        EscreverArquivoAtomico(alvo, "[RESULTADO]\r\nESTADO=concluido\r\nMENSAGEM=Forjado.\r\n");
        QVERIFY(QFile::link(alvo, CaminhoResultadoOperacao(operacao)));
        QString estado;
        QString mensagem;
        QCOMPARE(MensagemDaFalha([&] { LerResultadoOperacao(operacao, estado, mensagem); }),
                 TCenarioInstalacao::ArquivoRecusado(CaminhoResultadoOperacao(operacao),
                                                     QStringLiteral("é um link simbólico")));
        QVERIFY(estado.isEmpty());
    }

    // What an administrator is asked to run as root is the updater the machine installed, never a file the
    // requester could have put or changed (an "executor" in the operation's folder); one that is not
    // root's alone is not started. The user refusing the elevation: "cancelado" is written and ".Preparado"
    // set; the resume at log-on elevates the same program.
    void ExecutorElevadoEhOInstalado_data()
    {
        QTest::addColumn<TModoAtualizador>("modo");
        QTest::addColumn<bool>("somenteRoot");
        QTest::addColumn<std::function<QString(TCenarioOperacao &)>>("preparar"); // the refusal, or ""
        const auto recusa = [](TCenarioOperacao &c, const QString &AMotivo) {
            return QStringLiteral("O executor da atualização não iniciou. ") +
                   TCenarioInstalacao::ArquivoRecusado(c.AtualizadorInstalado(), AMotivo);
        };
        const auto M = TModoAtualizador::Operacao;
        QTest::newRow("installed updater")
            << M << false << std::function([](TCenarioOperacao &) { return QString(); });
        QTest::newRow("an executor planted in the operation's folder")
            << M << false << std::function([](TCenarioOperacao &c) {
                   EscreverArquivoAtomico(c.Operacao.Diretorio + QStringLiteral("/executor"),
                                          TCenarioInstalacao::Conteudo(CAtualizador), {}, 0755);
                   return QString();
               });
        QTest::newRow("resume at log-on")
            << TModoAtualizador::Retomada << false << std::function([](TCenarioOperacao &c) {
                   GravarResultadoOperacao(c.Operacao, QStringLiteral("instalando"), QStringLiteral("."));
                   return QString();
               });
        QTest::newRow("installed updater writable by others")
            << M << false << std::function([=](TCenarioOperacao &c) {
                   ::chmod(QFile::encodeName(c.AtualizadorInstalado()).constData(), 0777);
                   return recusa(c, QStringLiteral("outros usuários podem alterá-lo"));
               });
        QTest::newRow("installed updater is a link") << M << false << std::function([=](TCenarioOperacao &c) {
            const QString fora = c.Cenario.Ambiente.Pasta(QStringLiteral("atualizador"));
            QFile::rename(c.AtualizadorInstalado(), fora);
            QFile::link(fora, c.AtualizadorInstalado());
            return recusa(c, QStringLiteral("é um link simbólico"));
        });
        QTest::newRow("installed updater of another user")
            << M << true << std::function([=](TCenarioOperacao &c) {
                   ::lchown(QFile::encodeName(c.AtualizadorInstalado()).constData(),
                            TCenarioInstalacao::COutroUsuario, TCenarioInstalacao::COutroUsuario);
                   return recusa(c, QStringLiteral("pertence a outro usuário"));
               });
    }
    void ExecutorElevadoEhOInstalado()
    {
        QFETCH(TModoAtualizador, modo);
        QFETCH(bool, somenteRoot);
        QFETCH(std::function<QString(TCenarioOperacao &)>, preparar);
        if (somenteRoot && !EhAdministrador())
            QSKIP("Entregar arquivos a outro usuário exige direitos de administrador (root).");
        TCenarioOperacao cenario;
        const QString recusa = preparar(cenario);
        if (QTest::currentTestFailed())
            return;
        struct TRestaurar
        {
            ~TRestaurar() { DefinirProgramaElevacao({}); }
        } restaurar;
        // The elevation helper writes what it was asked to run and stands for a user refusing it.
        const QString pedido = cenario.Cenario.Ambiente.Pasta(QStringLiteral("pedido-elevacao"));
        const QString auxiliar = cenario.Cenario.Ambiente.Pasta(QStringLiteral("pkexec-teste"));
        EscreverArquivoAtomico(
            auxiliar, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(pedido) + "'\nexit 126\n",
            {}, 0755);
        DefinirProgramaElevacao(auxiliar);
        const TAtualizacaoCoordenacaoConfiguracao configuracao = ConfiguracaoDoAtualizador();
        if (modo == TModoAtualizador::Retomada) {
            QCOMPARE(MensagemDaFalha([&] { RetomarAtualizacao(configuracao, cenario.Id); }),
                     QStringLiteral("A autorização para recuperar a atualização foi cancelada."));
            QCOMPARE(TCenarioInstalacao::Conteudo(pedido),
                     (cenario.AtualizadorInstalado() + QStringLiteral("\n/EXECUTARRETOMADAATUALIZACAO=") +
                      cenario.Id + u'\n')
                         .toUtf8());
            return;
        }
        IniciarOperacao(configuracao, cenario.Id);
        QVERIFY(cenario.Preparado->EstaDefinido());
        if (!recusa.isEmpty()) {
            QCOMPARE(cenario.Resultado(), (std::pair{QStringLiteral("falhou"), recusa}));
            QVERIFY(!QFile::exists(pedido));
            return;
        }
        QCOMPARE(cenario.Resultado(), (std::pair{QStringLiteral("cancelado"),
                                                 QStringLiteral("A autorização do Windows foi cancelada.")}));
        QCOMPARE(
            TCenarioInstalacao::Conteudo(pedido),
            (cenario.AtualizadorInstalado() + QStringLiteral("\n/EXECUTARATUALIZACAO=") + cenario.Id + u'\n')
                .toUtf8());
    }

    // Root installs where the machine's record says the programs are: an operation whose requester records
    // another folder (with a client of their own in it) is refused before anything is written.
    void ExecutorRecusaOutraInstalacao()
    {
        if (!EhAdministrador())
            QSKIP("O executor da atualização precisa de direitos de administrador (root).");
        TCenarioOperacao cenario;
        const QString outra = cenario.Cenario.Ambiente.Pasta(QStringLiteral("programa"));
        QVERIFY(QFile::copy(cenario.Cenario.ExecutavelInstalado(), outra + QStringLiteral("/Quelvora.ERP")));
        const QString arquivo = cenario.Operacao.Diretorio + QStringLiteral("/operacao.ini");
        TArquivoIni ini = TArquivoIni::DeBytes(TCenarioInstalacao::Conteudo(arquivo));
        ini.EscreverTexto(QStringLiteral("OPERACAO"), QStringLiteral("DIRETORIO_INSTALACAO"), outra);
        EscreverArquivoAtomico(arquivo, ini.ParaBytes(), {}, 0644);
        QCOMPARE(MensagemDaFalha([&] { ExecutarAtualizacao(ConfiguracaoDoAtualizador(), cenario.Id); }),
                 QStringLiteral("A operação não foi iniciada pelo aplicativo instalado esperado."));
        QVERIFY(!QFile::exists(CaminhoResultadoOperacao(cenario.Operacao)));
    }

    // The client hands off, ends, the new release installs, starts as the desktop user and confirms; its
    // installer then fills the recovery store, empty until then.
    void AtualizacaoConfirmada()
    {
        if (!EhAdministrador())
            QSKIP("O executor da atualização precisa de direitos de administrador (root).");
        TCenarioOperacao cenario;
        cenario.Cenario.Roteiro(QStringLiteral("CODIGO_INSTALAR"), QStringLiteral("0"));
        cenario.Cenario.Roteiro(QStringLiteral("CONFIRMAR"), QStringLiteral("1"));
        cenario.IniciarPeloCliente();
        cenario.EncerrarCliente();
        QTRY_VERIFY_WITH_TIMEOUT(cenario.Encerrada(), CEsperaMaxima);
        QCOMPARE(cenario.Resultado(), (std::pair{QStringLiteral("concluido"),
                                                 QStringLiteral("A versão nova iniciou e foi confirmada.")}));
        QCOMPARE(TCenarioInstalacao::Conteudo(cenario.Cenario.ExecutavelInstalado()),
                 TCenarioInstalacao::Conteudo(TCenarioInstalacao::CNovo));
        QCOMPARE(TCenarioInstalacao::Conteudo(cenario.Cenario.PastaRecuperacao() + QStringLiteral("/atual")),
                 TCenarioInstalacao::Conteudo(cenario.Pacote));
        QVERIFY(!cenario.RetomadaRegistrada());
        const QString log = cenario.Cenario.PastaExecucao() + QStringLiteral("/logs/instalacao-") +
                            cenario.Id + QStringLiteral(".log");
        QCOMPARE(
            cenario.Cenario.Registro(),
            (QStringList{
                QStringLiteral("cwd=") + cenario.Cenario.PastaExecucao() + QStringLiteral("/instaladores"),
                QStringLiteral("arg=/VERYSILENT"), QStringLiteral("arg=/SUPPRESSMSGBOXES"),
                QStringLiteral("arg=/NORESTART"), QStringLiteral("arg=/RESTARTEXITCODE=3010"),
                QStringLiteral("arg=/NOCLOSEAPPLICATIONS"), QStringLiteral("arg=/NORESTARTAPPLICATIONS"),
                QStringLiteral("arg=/SP-"), QStringLiteral("arg=/NOICONS"),
                QStringLiteral("arg=/INSTALARATUALIZACAO=") + cenario.Id, QStringLiteral("arg=/LOG=") + log,
                QStringLiteral("cliente=/OPERACAOATUALIZACAO=") + cenario.Id}));
        QCOMPARE(TCenarioInstalacao::Conteudo(log), QByteArray("instalar\n"));
        QVERIFY(cenario.Cenario.Falha().first.isEmpty());
    }

    // The new release exits without confirming: the previous one is restored with 9001, the client is
    // reopened to finish, and the package is never retried on its own. Also the first update after a person
    // installed the release with its Linux release package, which left itself in the recovery store.
    void SemConfirmacaoRestaura_data()
    {
        QTest::addColumn<TInstalacaoAnterior>("instalacao");
        QTest::newRow("stored release") << TInstalacaoAnterior::InstalacaoInicial;
        QTest::newRow("fresh installation by the release package") << TInstalacaoAnterior::InstaladorDaVersao;
    }
    void SemConfirmacaoRestaura()
    {
        QFETCH(TInstalacaoAnterior, instalacao);
        if (!EhAdministrador())
            QSKIP("O executor da atualização precisa de direitos de administrador (root).");
        TCenarioOperacao cenario(instalacao);
        cenario.Cenario.Roteiro(QStringLiteral("CODIGO_INSTALAR"), QStringLiteral("0"));
        cenario.Cenario.Roteiro(QStringLiteral("CODIGO_RESTAURAR"), QStringLiteral("0"));
        cenario.IniciarPeloCliente();
        cenario.EncerrarCliente();
        QTRY_VERIFY_WITH_TIMEOUT(cenario.Encerrada(), CEsperaMaxima);
        QCOMPARE(cenario.Resultado(),
                 (std::pair{QStringLiteral("falhou"),
                            QStringLiteral(
                                "A versão nova não confirmou o início. A versão anterior foi restaurada.")}));
        QCOMPARE(TCenarioInstalacao::Conteudo(cenario.Cenario.ExecutavelInstalado()),
                 TCenarioInstalacao::Conteudo(TCenarioInstalacao::CAntigo));
        QCOMPARE(cenario.Cenario.Falha(),
                 (std::pair{TCenarioInstalacao::ManifestoNovo().Pacote.Sha256, QStringLiteral("9001")}));
        QTRY_VERIFY_WITH_TIMEOUT(cenario.Cenario.Registro().contains(
                                     QStringLiteral("finalizar=/FINALIZARRETOMADAATUALIZACAO=") + cenario.Id),
                                 CEsperaMaxima);
        QTRY_VERIFY_WITH_TIMEOUT(!cenario.RetomadaRegistrada(), CEsperaMaxima);
        TAtualizacaoInstalacaoResultado resultado;
        QCOMPARE(MensagemDaFalha<EAtualizacaoInstalacaoErro>([&] {
                     Instalar(cenario.Cenario.Configuracao, cenario.Operacao.Manifesto, cenario.Pacote,
                              resultado, cenario.Id);
                 }),
                 QStringLiteral("Este pacote falhou anteriormente e não será repetido automaticamente."));
    }

    // The executor dies while the installer runs (a log-off); at the next log-on the resume rolls back with
    // 9002, also when the manifest is no longer the accepted one by then.
    void InterrompidaDuranteInstalacao_data()
    {
        QTest::addColumn<bool>("manifestoSuperado");
        QTest::newRow("manifest still current") << false;
        QTest::newRow("later manifest accepted meanwhile") << true;
    }
    void InterrompidaDuranteInstalacao()
    {
        QFETCH(bool, manifestoSuperado);
        if (!EhAdministrador())
            QSKIP("O executor da atualização precisa de direitos de administrador (root).");
        TCenarioOperacao cenario(TInstalacaoAnterior::InstalacaoInicial);
        cenario.Cenario.Roteiro(QStringLiteral("PARAR_INSTALAR"), QStringLiteral("1"));
        cenario.Cenario.Roteiro(QStringLiteral("CODIGO_RESTAURAR"), QStringLiteral("0"));
        cenario.IniciarPeloCliente();
        cenario.EncerrarCliente();
        const QString arquivoPid = cenario.Cenario.ArquivoRegistro() + QStringLiteral(".pid");
        QTRY_VERIFY_WITH_TIMEOUT(TCenarioInstalacao::Conteudo(arquivoPid).toInt() > 0, CEsperaMaxima);
        const pid_t instalador = TCenarioInstalacao::Conteudo(arquivoPid).toInt();
        QCOMPARE(cenario.Resultado().first, QStringLiteral("instalando"));
        const auto executor = TProcesso::Abrir(ProcessoPai(instalador));
        ::kill(executor->Id(), SIGKILL);
        ::kill(instalador, SIGKILL);
        QVERIFY(executor->Aguardar(CEsperaMaxima));
        if (manifestoSuperado) {
            TAtualizacaoManifesto seguinte;
            AceitarManifesto(
                cenario.ManifestoJson(11), QString(),
                TAtualizacaoAlvo::Create(TCenarioInstalacao::CProduto, TAtualizacaoCanal::caEstavel,
                                         TCenarioInstalacao::CArquitetura, QStringLiteral("0.2.0"), 3),
                seguinte, TAtualizacaoModalidade::amSemAssinatura);
            QCOMPARE(MensagemDaFalha([&] { CarregarOperacao(cenario.RegistroOperacao, cenario.Id); }),
                     QStringLiteral("O manifesto é anterior ao último já aceito."));
        }

        QVERIFY(cenario.RetomadaRegistrada());
        const TExecucaoAtualizador retomada =
            ExecutarAtualizador({QStringLiteral("/RETOMARATUALIZACAO=") + cenario.Id});
        QCOMPARE(retomada.Erro, QString());
        QCOMPARE(retomada.Codigo, 0);
        QTRY_VERIFY_WITH_TIMEOUT(EhEstadoFinal(cenario.Resultado().first), CEsperaMaxima);
        // The client reopened to finish removes the entry once the operation has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!cenario.RetomadaRegistrada(), CEsperaMaxima);
        QCOMPARE(
            cenario.Resultado(),
            (std::pair{QStringLiteral("falhou"),
                       QStringLiteral("A atualização foi interrompida antes de registrar a instalação como "
                                      "concluída. A versão anterior foi restaurada.")}));
        QCOMPARE(cenario.Cenario.Falha().second, QStringLiteral("9002"));
        QCOMPARE(TCenarioInstalacao::Conteudo(cenario.Cenario.ExecutavelInstalado()),
                 TCenarioInstalacao::Conteudo(TCenarioInstalacao::CAntigo));
    }

    // A resume whose recovery fails keeps its log-on entry and runs again at the next log-on, which here
    // restores the previous version and ends the operation.
    void RetomadaQueFalhaVoltaNoProximoLogin()
    {
        if (!EhAdministrador())
            QSKIP("O executor da atualização precisa de direitos de administrador (root).");
        TCenarioOperacao cenario(TInstalacaoAnterior::InstalacaoInicial);
        cenario.EncerrarCliente();
        cenario.ManterManifestoDoExecutor();
        GravarResultadoOperacao(cenario.Operacao, QStringLiteral("interrompido"), QStringLiteral("Queda."));
        const QString motivo =
            QStringLiteral("A atualização foi interrompida antes de registrar a instalação como concluída.");
        const QStringList argumentos{QStringLiteral("/RETOMARATUALIZACAO=") + cenario.Id};

        cenario.Cenario.Roteiro(QStringLiteral("CODIGO_RESTAURAR"), QStringLiteral("4"));
        TExecucaoAtualizador retomada = ExecutarAtualizador(argumentos);
        QCOMPARE(retomada.Codigo, 0);
        const auto interrompida = std::pair{
            QStringLiteral("interrompido"),
            motivo + QStringLiteral(" A versão anterior não pôde ser restaurada: O instalador de recuperação "
                                    "terminou com código 4.")};
        QTRY_COMPARE_WITH_TIMEOUT(cenario.Resultado(), interrompida, CEsperaMaxima);
        QVERIFY(cenario.RetomadaRegistrada());

        cenario.Cenario.Roteiro(QStringLiteral("CODIGO_RESTAURAR"), QStringLiteral("0"));
        retomada = ExecutarAtualizador(argumentos);
        QCOMPARE(retomada.Codigo, 0);
        QTRY_VERIFY_WITH_TIMEOUT(EhEstadoFinal(cenario.Resultado().first), CEsperaMaxima);
        QCOMPARE(cenario.Resultado(),
                 (std::pair{QStringLiteral("falhou"),
                            motivo + QStringLiteral(" A versão anterior foi restaurada.")}));
        QTRY_VERIFY_WITH_TIMEOUT(!cenario.RetomadaRegistrada(), CEsperaMaxima);
    }

    // An installer that crashes while nothing fills the recovery store: nothing can be restored, so the
    // installed client is reopened, the operation ends and the package is blocked.
    void InstaladorQueFalhaSemRecuperacaoReabreOCliente()
    {
        if (!EhAdministrador())
            QSKIP("O executor da atualização precisa de direitos de administrador (root).");
        TCenarioOperacao cenario(TInstalacaoAnterior::SemRecuperacao);
        cenario.Cenario.Roteiro(QStringLiteral("SINAL_INSTALAR"), QString::number(SIGKILL));
        cenario.IniciarPeloCliente();
        cenario.EncerrarCliente();
        QTRY_VERIFY_WITH_TIMEOUT(cenario.Encerrada(), CEsperaMaxima);
        QCOMPARE(
            cenario.Resultado(),
            (std::pair{QStringLiteral("falhou"),
                       QStringLiteral("O instalador da atualização terminou com código 137. A versão "
                                      "anterior não pôde ser restaurada: Não existe um instalador "
                                      "recuperável válido. O instalador recuperável não foi encontrado. O "
                                      "instalador recuperável não foi encontrado. O aplicativo instalado "
                                      "foi reaberto; se ele não funcionar, instale novamente o Quelvora "
                                      "ERP com o instalador da versão desejada.")}));
        // The reopened client writes its line once it runs, which may be after the state.
        QTRY_VERIFY_WITH_TIMEOUT(cenario.Cenario.Registro().contains(
                                     QStringLiteral("finalizar=/FINALIZARRETOMADAATUALIZACAO=") + cenario.Id),
                                 CEsperaMaxima);
        QCOMPARE(cenario.Cenario.Falha(),
                 (std::pair{TCenarioInstalacao::ManifestoNovo().Pacote.Sha256, QStringLiteral("137")}));
        QTRY_VERIFY_WITH_TIMEOUT(!cenario.RetomadaRegistrada(), CEsperaMaxima);
    }

    // A resume that finds a final state starts nothing and removes only its own operation's value; one with
    // no state to resume has nothing to do at any later log-on either, so its entry goes as well.
    void RetomadaDeEstadoFinal()
    {
        TCenarioOperacao cenario;
        GravarResultadoOperacao(cenario.Operacao, QStringLiteral("concluido"), QStringLiteral("Feito."));
        const QString outroProduto = QStringLiteral("!Quelvora.Atualizacao.outro-produto");
        GravarValorExecucaoUnica(outroProduto, QStringLiteral("\"/x\" /RETOMARATUALIZACAO=") + cenario.Id);
        const QString valor = QStringLiteral("!Quelvora.Atualizacao.") + TCenarioInstalacao::CProduto;
        const QString outraOperacao =
            QStringLiteral("\"") + CAtualizador +
            QStringLiteral("\" /RETOMARATUALIZACAO=00000000-0000-4000-8000-000000000001");
        QString comandoOriginal;
        QVERIFY(LerValorExecucaoUnica(valor, comandoOriginal));
        GravarValorExecucaoUnica(valor, outraOperacao);

        const QStringList argumentos{QStringLiteral("/RETOMARATUALIZACAO=") + cenario.Id};
        TExecucaoAtualizador execucao = ExecutarAtualizador(argumentos);
        QCOMPARE(execucao.Erro, QString());
        QCOMPARE(execucao.Codigo, 0);
        QString comando;
        QVERIFY(LerValorExecucaoUnica(valor, comando));
        QCOMPARE(comando, outraOperacao);

        GravarValorExecucaoUnica(valor, comandoOriginal);
        execucao = ExecutarAtualizador(argumentos);
        QCOMPARE(execucao.Codigo, 0);
        QVERIFY(!cenario.RetomadaRegistrada());
        QVERIFY(LerValorExecucaoUnica(outroProduto, comando));
        QCOMPARE(cenario.Resultado().first, QStringLiteral("concluido"));
        QVERIFY(ProcessosDe(cenario.AtualizadorInstalado()).isEmpty());

        QVERIFY(QFile::remove(CaminhoResultadoOperacao(cenario.Operacao)));
        RegistrarRetomadaNoLogin(TCenarioInstalacao::CProduto, CAtualizador, cenario.Id);
        execucao = ExecutarAtualizador(argumentos);
        QCOMPARE(execucao.Codigo, 1);
        QCOMPARE(execucao.Erro,
                 ErroDaCaixa(QStringLiteral("A atualização interrompida não possui estado para retomar.")));
        QVERIFY(!cenario.RetomadaRegistrada());
    }

    // Storage an ordinary user owns, holding a recovery store whose content passes every check, and the
    // elevated resume told to restore from it: refused, and nothing of that store runs as root. The
    // recovery store alone is refused as it is about to run; the whole storage, at the folder where the
    // executor keeps what it verified, before any state is written.
    void RetomadaElevadaRecusaArmazenamentoDeOutroUsuario_data()
    {
        QTest::addColumn<bool>("todoArmazenamento");
        QTest::newRow("recovery store") << false;
        QTest::newRow("whole storage") << true;
    }
    void RetomadaElevadaRecusaArmazenamentoDeOutroUsuario()
    {
        QFETCH(bool, todoArmazenamento);
        if (!EhAdministrador())
            QSKIP("A retomada elevada precisa de direitos de administrador (root).");
        TCenarioOperacao cenario;
        cenario.ManterManifestoDoExecutor();
        GravarResultadoOperacao(cenario.Operacao, QStringLiteral("restaurando"),
                                QStringLiteral("Restaurando."));
        cenario.Cenario.GuardarInstalacaoInicial();
        // That user asked for the resume, elevated for them.
        TAmbienteSalvo pedido({"PKEXEC_UID"});
        qputenv("PKEXEC_UID", QByteArray::number(TCenarioInstalacao::COutroUsuario));
        TCenarioInstalacao::EntregarAOutroUsuario(
            todoArmazenamento ? cenario.Cenario.Raiz.Caminho(QStringLiteral("Quelvora"))
                              : cenario.Cenario.PastaRecuperacao());

        const TExecucaoAtualizador retomada =
            ExecutarAtualizador({QStringLiteral("/EXECUTARRETOMADAATUALIZACAO=") + cenario.Id});
        const QString outroUsuario = QStringLiteral("pertence a outro usuário");
        const QString recusa =
            todoArmazenamento
                ? TCenarioInstalacao::PastaRecusada(
                      cenario.Cenario.PastaExecucao() + QStringLiteral("/instaladores"), outroUsuario)
                : QStringLiteral("A recuperação anterior foi interrompida. A versão anterior não pôde ser "
                                 "restaurada: ") +
                      TCenarioInstalacao::PastaRecusada(cenario.Cenario.PastaRecuperacao(), outroUsuario);
        QCOMPARE(retomada.Erro, ErroDaCaixa(recusa));
        QCOMPARE(retomada.Codigo, 1);
        QCOMPARE(
            cenario.Resultado(),
            (std::pair{todoArmazenamento ? QStringLiteral("restaurando") : QStringLiteral("interrompido"),
                       todoArmazenamento ? QStringLiteral("Restaurando.") : recusa}));
        QVERIFY(cenario.Cenario.Registro().isEmpty());
    }

    // Root resumes only what it verified itself: a state the requester's folder shows for an operation whose
    // manifest the executor never accepted takes nothing back and runs no installer; the client is reopened
    // and the operation ends.
    void RetomadaSemManifestoDoExecutorNadaRestaura()
    {
        if (!EhAdministrador())
            QSKIP("A retomada elevada precisa de direitos de administrador (root).");
        TCenarioOperacao cenario(TInstalacaoAnterior::InstalacaoInicial);
        cenario.EncerrarCliente();
        GravarResultadoOperacao(cenario.Operacao, QStringLiteral("instalando"), QStringLiteral("."));
        const TExecucaoAtualizador retomada =
            ExecutarAtualizador({QStringLiteral("/EXECUTARRETOMADAATUALIZACAO=") + cenario.Id}, {},
                                cenario.AtualizadorInstalado());
        QCOMPARE(retomada.Erro, QString());
        QCOMPARE(retomada.Codigo, 0);
        QCOMPARE(
            cenario.Resultado(),
            (std::pair{QStringLiteral("falhou"),
                       QStringLiteral("A atualização foi interrompida antes de alterar o aplicativo.")}));
        QTRY_VERIFY_WITH_TIMEOUT(cenario.Cenario.Registro().contains(
                                     QStringLiteral("finalizar=/FINALIZARRETOMADAATUALIZACAO=") + cenario.Id),
                                 CEsperaMaxima);
        QCOMPARE(cenario.Cenario.Registro().filter(QStringLiteral("arg=")), QStringList());
        QVERIFY(cenario.Cenario.Falha().first.isEmpty());
    }

    // The manifest root installs by is the one the official origin publishes, fetched and accepted by the
    // executor itself: a copy the requester wrote naming a package of their own (a program carrying the
    // release's version block, under its own size and SHA-256) is refused before anything is written, and
    // nothing runs.
    void ExecutorSoInstalaOManifestoPublicado()
    {
        if (!EhAdministrador())
            QSKIP("O executor da atualização precisa de direitos de administrador (root).");
        TCenarioOperacao cenario;
        cenario.EncerrarCliente();
        QByteArray programa = TCenarioInstalacao::Conteudo(TCenarioInstalacao::CNovo);
        programa.append("escolhido pelo solicitante");
        const QString pacote = QFileInfo(cenario.Pacote).path() + QStringLiteral("/escolhido");
        EscreverArquivoAtomico(pacote, programa, {}, 0755);
        const QByteArray copia =
            TManifestoTeste()
                .Com("arquitetura", '"' + TextoArquitetura(TCenarioInstalacao::CArquitetura).toLatin1() + '"')
                .Com("versao", "\"0.2.1\"")
                .Com("build", "4")
                .Com("sequencia", "10")
                .Com("vence_em", "\"2099-01-01T00:00:00Z\"")
                .Com("pacote",
                     "{\"url\":\"https://downloads.quelvora.com.br/erp/instalador\",\"tamanho_bytes\":" +
                         QByteArray::number(programa.size()) + ",\"sha256\":\"" +
                         QCryptographicHash::hash(programa, QCryptographicHash::Sha256).toHex() + "\"}")
                .Json();
        EscreverArquivoAtomico(cenario.Operacao.Diretorio + QStringLiteral("/manifesto.json"), copia, {},
                               0644);
        const QString arquivo = cenario.Operacao.Diretorio + QStringLiteral("/operacao.ini");
        TArquivoIni ini = TArquivoIni::DeBytes(TCenarioInstalacao::Conteudo(arquivo));
        ini.EscreverTexto(QStringLiteral("OPERACAO"), QStringLiteral("PACOTE"), QStringLiteral("escolhido"));
        EscreverArquivoAtomico(arquivo, ini.ParaBytes(), {}, 0644);

        QCOMPARE(MensagemDaFalha([&] { ExecutarAtualizacao(ConfiguracaoDoAtualizador(), cenario.Id); }),
                 QStringLiteral(
                     "O manifesto da operação não é o publicado pela origem oficial das atualizações."));
        QVERIFY(!QFile::exists(CaminhoResultadoOperacao(cenario.Operacao)));
        QVERIFY(!QFile::exists(ArquivoManifestoDoExecutor(ConfiguracaoDoAtualizador(), cenario.Operacao)));
        QVERIFY(cenario.Cenario.Registro().isEmpty());
    }

    // The executor of an operation whose client is already gone stops before its guarded steps: no state.
    void ClienteEncerradoNaoGravaEstado()
    {
        if (!EhAdministrador())
            QSKIP("O executor da atualização precisa de direitos de administrador (root).");
        TCenarioOperacao cenario;
        cenario.EncerrarCliente();
        const TExecucaoAtualizador execucao = ExecutarAtualizador(
            {QStringLiteral("/EXECUTARATUALIZACAO=") + cenario.Id}, {}, cenario.AtualizadorInstalado());
        QCOMPARE(execucao.Codigo, 1);
        QCOMPARE(execucao.Erro,
                 ErroDaCaixa(QStringLiteral("Não foi possível acompanhar o aplicativo em execução: ") +
                             MensagemErroSistema(ESRCH)));
        QVERIFY(!QFile::exists(CaminhoResultadoOperacao(cenario.Operacao)));
    }

    // The whole road on this machine: the client's hand-off starts the real updater beside the installed
    // client, whose executor installs the release package this build makes (the real client it carries),
    // starts the new client, which confirms, and reports "preparado" to the client and then "concluido".
    void EntregaDoClienteAoAtualizadorInstalaOPacoteDaVersao()
    {
        if (!EhAdministrador())
            QSKIP("O executor da atualização precisa de direitos de administrador (root).");
        TCenarioInstalacao cenario;
        cenario.EscreverPoliticaDaMaquina();
        TAmbienteSalvo salvo({"QUELVORA_REGISTRO"});
        const QString registro = cenario.Ambiente.Pasta(QStringLiteral("registro.ini"));
        qputenv("QUELVORA_REGISTRO", QFile::encodeName(registro));
        TArquivoIni ini;
        ini.EscreverTexto(QStringLiteral("Software\\Quelvora\\Desktop"), QStringLiteral("PastaInstalacao"),
                          cenario.PastaInstalacao());
        EscreverArquivoAtomico(registro, ini.ParaBytes());
        const QString atualizador = cenario.PastaInstalacao() + QStringLiteral("/Quelvora.ERP.Atualizador");
        QVERIFY(QFile::copy(CAtualizadorDemonstracao, atualizador));
        TOrigemDoExecutor origem(cenario.Ambiente.Pasta(QStringLiteral("simulador")));

        const TAtualizacaoRegistroOperacaoConfiguracao registroOperacao =
            TAtualizacaoRegistroOperacaoConfiguracao::Create(
                TCenarioInstalacao::CProduto, QStringLiteral("Quelvora.ERP"),
                TCenarioInstalacao::Identidade(), ArquiteturaDestaCompilacao());
        const QString pacotes = PastaPacotesOperacoes(registroOperacao, TAtualizacaoCanal::caEstavel);
        QVERIFY(QDir().mkpath(pacotes));
        const QString pacote = pacotes + QStringLiteral("/Quelvora.ERP.Instalador");
        QVERIFY(QFile::copy(QStringLiteral(QUELVORA_PACOTE_LINUX), pacote));
        const QByteArray bytesPacote = TCenarioInstalacao::Conteudo(pacote);
        const QString manifesto = cenario.Ambiente.Pasta(QStringLiteral("manifesto.json"));
        const QByteArray bytesManifesto =
            TManifestoTeste()
                .Com("arquitetura", '"' + TextoArquitetura(ArquiteturaDestaCompilacao()).toLatin1() + '"')
                .Com("versao", '"' + QByteArray(QUELVORA_VERSAO_PROJETO) + '"')
                .Com("build", QByteArray::number(QUELVORA_BUILD_PROJETO))
                .Com("vence_em", "\"2099-01-01T00:00:00Z\"")
                .Com("pacote",
                     "{\"url\":\"https://downloads.quelvora.com.br/erp/instalador\",\"tamanho_bytes\":" +
                         QByteArray::number(bytesPacote.size()) + ",\"sha256\":\"" +
                         QCryptographicHash::hash(bytesPacote, QCryptographicHash::Sha256).toHex() + "\"}")
                .Json();
        EscreverArquivoAtomico(manifesto, bytesManifesto);
        origem.Publicar(bytesManifesto);

        // The installed client hands over as an older release and ends, as the dialog's client does.
        QProcess cliente;
        cliente.setWorkingDirectory(cenario.PastaInstalacao());
        cliente.start(cenario.ExecutavelInstalado(), {QStringLiteral("entregar"), pacote, manifesto,
                                                      QStringLiteral("0.1.0"), QStringLiteral("1")});
        QVERIFY(cliente.waitForFinished(CEsperaMaxima));
        QCOMPARE(QString::fromUtf8(cliente.readAllStandardError()), QString());
        QCOMPARE(cliente.exitCode(), 0);
        const QStringList saida = QString::fromUtf8(cliente.readAllStandardOutput()).split(u'\n');
        QCOMPARE(saida.mid(1, 2),
                 (QStringList{QStringLiteral("1"), QStringLiteral("O atualizador está "
                                                                  "aguardando o encerramento "
                                                                  "do aplicativo.")}));
        TAtualizacaoOperacao operacao;
        operacao.Diretorio = PastaCanalOperacoes(registroOperacao, TAtualizacaoCanal::caEstavel) +
                             QStringLiteral("/operacoes/") + saida.at(0);
        const auto resultado = [&operacao] {
            QString estado;
            QString mensagem;
            LerResultadoOperacao(operacao, estado, mensagem);
            return std::pair{estado, mensagem};
        };
        QTRY_VERIFY_WITH_TIMEOUT(EhEstadoFinal(resultado().first), CEsperaMaxima);
        EncerrarProgramasDe(cenario.ExecutavelInstalado());
        QCOMPARE(resultado(), (std::pair{QStringLiteral("concluido"),
                                         QStringLiteral("A versão nova iniciou e foi confirmada.")}));
        QCOMPARE(TCenarioInstalacao::Conteudo(cenario.ExecutavelInstalado()),
                 TCenarioInstalacao::Conteudo(QStringLiteral(QUELVORA_CLIENTE)));
    }
};

} // namespace tst_coordenacao

int ExecutarTestesCoordenacao(int argc, char **argv)
{
    using namespace tst_coordenacao;
    TTesteCoordenacao teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_coordenacao.moc"
