/*
 * Checks how a started application answers its updater: it drops a pending resume entry, confirms
 * its start by setting a named event, and shows that it is running through a named marker. Inicio
 * builds the command line and a removal callback that notes each request in FRemocoes before
 * removing the entry for real, so tests can compare the request with the stored value. The
 * confirmation tests pin down an order: required files are checked, the event is set, then the
 * entry goes. Helper processes hold the event or probe the marker, because both must work across
 * processes.
 */
#include "update-client/integracao_aplicativo.h"

#include "platform/evento_nomeado.h"
#include "platform/execucao_unica.h"
#include "platform/mutex_nomeado.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/processo_auxiliar.h"
#include "tests/update-client/ambiente_atualizacao.h"
#include "update-client/registro_operacao.h"
#include "update-client/retomada_no_login.h"

#include <QRegularExpression>
#include <QTest>

#include <cerrno>

namespace tst_integracao_aplicativo {

namespace {

const QString Produto = QStringLiteral("quelvora-erp-desktop");
const QString NomeValor = QStringLiteral("!Quelvora.Atualizacao.quelvora-erp-desktop");
// Handed to the helper process as the name to probe; it has to match what the marker builds from
// Produto, or the helper would keep answering "livre".
const QString NomeMarcador = QStringLiteral("Global\\Quelvora.Aplicativo.quelvora-erp-desktop");
// Rows pass the upper-case form of these ids and expect this lower-case text back, which shows
// that ids are normalised.
const QString IdA = QStringLiteral("0f8e2c1a-3b4d-4e5f-9a6b-7c8d9e0f1a2b");
const QString IdB = QStringLiteral("5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
const QString Atualizador = QStringLiteral("Quelvora.ERP.Atualizador");
const QString ChaveOperacao = QStringLiteral("/OPERACAOATUALIZACAO=");
const QString ChaveFinalizacao = QStringLiteral("/FINALIZARRETOMADAATUALIZACAO=");
const QString NaoAguarda =
    QStringLiteral("A operação que abriu o aplicativo não está mais aguardando a confirmação.");
const QString Ausente = QStringLiteral("<ausente>");

QString Valor()
{
    QString comando;
    return LerValorExecucaoUnica(NomeValor, comando) ? comando : Ausente;
}

} // namespace

class TTesteIntegracaoAplicativo : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TAmbienteAtualizacao> FAmbiente;
    QString FPastaPrograma;
    QStringList FRemocoes; // "<product> <id>" of every removal asked for through the seam

    // A start-up of the program folder with AParametros; removals are recorded and then done for real.
    TAtualizacaoInicioAplicativo Inicio(const QStringList &AParametros)
    {
        TAtualizacaoInicioAplicativo inicio;
        inicio.Parametros = AParametros;
        inicio.PastaPrograma = FPastaPrograma;
        // The callback captures this, so the returned object must not be used after the test
        // object is gone. Recording comes before the removal, so a request stays visible in
        // FRemocoes even when no entry matched the id and the stored value did not change.
        inicio.RemoverRetomada = [this](const QString &AProduto, const QString &AId) {
            FRemocoes << AProduto + QLatin1Char(' ') + AId;
            RemoverRetomadaNoLogin(AProduto, AId);
        };
        return inicio;
    }

    // Stores a resume entry for AId that points at the updater inside the program folder. The file
    // is created when missing, so tests that call this also satisfy a required-files list naming
    // Atualizador.
    void RegistrarValor(const QString &AId)
    {
        const QString atualizador = FPastaPrograma + QLatin1Char('/') + Atualizador;
        if (!QFileInfo::exists(atualizador))
            Criar(atualizador, QByteArrayLiteral("x"));
        RegistrarRetomadaNoLogin(Produto, atualizador, AId);
    }

private slots:
    void init()
    {
        FAmbiente = std::make_unique<TAmbienteAtualizacao>();
        FPastaPrograma = FAmbiente->Pasta(QStringLiteral("programa"));
        FRemocoes.clear();
    }

    void cleanup() { FAmbiente.reset(); }

    // Each row gives one command line and two expected outcomes, because Chaves runs both entry
    // points over the same parameters. An error in one switch does not affect the other: in "duas
    // limpezas" the removal call fails while the confirmation call finds nothing to do.
    void Chaves_data()
    {
        QTest::addColumn<QStringList>("parametros");
        QTest::addColumn<QString>("finalizacao"); // "false", the id removed, or the error
        QTest::addColumn<QString>("operacao");    // "false", the id confirmed, or the error

        const QString falso = QStringLiteral("false");
        const QString idInvalido = QStringLiteral("O identificador da operação de atualização é inválido.");
        const QString duasOperacoes =
            QStringLiteral("A abertura recebeu mais de uma operação de atualização.");
        const QString duasLimpezas = QStringLiteral("A abertura recebeu mais de uma limpeza de atualização.");

        QTest::newRow("sem parâmetros") << QStringList() << falso << falso;
        // Near misses that must not match: a shorter key name, the key preceded by a letter, and
        // the key preceded by a space. A match has to begin at the first character of the
        // parameter.
        QTest::newRow("outros parâmetros")
            << QStringList{QStringLiteral("--api-local=http://127.0.0.1:1"),
                           QStringLiteral("/OPERACAO=") + IdA, QStringLiteral("x") + ChaveOperacao + IdA,
                           QStringLiteral(" ") + ChaveFinalizacao + IdA}
            << falso << falso;
        QTest::newRow("finalização em minúsculas")
            << QStringList{ChaveFinalizacao.toLower() + IdA.toUpper()} << IdA << falso;
        QTest::newRow("operação em minúsculas") << QStringList{ChaveOperacao.toLower() + IdA} << falso << IdA;
        QTest::newRow("as duas, cada uma com a sua")
            << QStringList{ChaveOperacao + IdA, QStringLiteral("x"), ChaveFinalizacao + IdB} << IdB << IdA;
        // Repeating the same id is still refused: the rule counts occurrences of the switch, not
        // distinct operations.
        QTest::newRow("duas operações com o mesmo id")
            << QStringList{ChaveOperacao + IdA, ChaveOperacao.toLower() + IdA} << falso << duasOperacoes;
        QTest::newRow("duas limpezas")
            << QStringList{ChaveFinalizacao + IdA, ChaveFinalizacao + IdB} << duasLimpezas << falso;
        // The first value "x" is no valid id, yet the expected error is the duplicate one, so
        // occurrences are counted before an id is validated.
        QTest::newRow("repetida antes do id inválido")
            << QStringList{ChaveOperacao + QStringLiteral("x"), ChaveOperacao + IdA} << falso
            << duasOperacoes;
        QTest::newRow("id com chaves")
            << QStringList{ChaveOperacao + QLatin1Char('{') + IdA + QLatin1Char('}')} << falso << idInvalido;
        QTest::newRow("id vazio") << QStringList{ChaveFinalizacao} << idInvalido << falso;
        QTest::newRow("id com branco")
            << QStringList{ChaveFinalizacao + IdA + QLatin1Char(' ')} << idInvalido << falso;
    }

    void Chaves()
    {
        QFETCH(QStringList, parametros);
        QFETCH(QString, finalizacao);
        QFETCH(QString, operacao);
        Criar(FPastaPrograma + QLatin1Char('/') + Atualizador, QByteArrayLiteral("x"));
        // The event exists only for IdA, so rows that expect a confirmation have to use IdA. IdB
        // serves for removals, which need no event.
        const auto evento = TEventoNomeado::Criar(MontarNomeEventoConfirmado(Produto, IdA));

        bool resposta = false;
        QString mensagem =
            MensagemDaFalha([&] { resposta = ProcessarFinalizacaoRetomada(Produto, Inicio(parametros)); });
        // An expected error that is not thrown lands in the else branch and fails there, since no
        // recorded removal has an error text as its id. An unexpected error comes in here and
        // fails the comparison with "false".
        if (finalizacao == QStringLiteral("false") || mensagem != SemExcecao()) {
            QCOMPARE(mensagem == SemExcecao() ? QStringLiteral("false") : mensagem, finalizacao);
            QVERIFY(!resposta);
            QCOMPARE(FRemocoes, QStringList());
        } else {
            QVERIFY(resposta);
            QCOMPARE(FRemocoes, QStringList{Produto + QLatin1Char(' ') + finalizacao});
        }

        // The two calls share the list and the flag, so both are reset; otherwise a removal by the
        // first call would be counted against the second.
        FRemocoes.clear();
        resposta = false;
        mensagem = MensagemDaFalha([&] {
            resposta = ConfirmarInicioAplicativo(Produto, QStringList{Atualizador}, Inicio(parametros));
        });
        if (operacao == QStringLiteral("false") || mensagem != SemExcecao()) {
            QCOMPARE(mensagem == SemExcecao() ? QStringLiteral("false") : mensagem, operacao);
            QVERIFY(!resposta);
            QVERIFY(!evento->EstaDefinido());
            QCOMPARE(FRemocoes, QStringList());
        } else {
            QVERIFY(resposta);
            QVERIFY(evento->EstaDefinido());
            QCOMPARE(FRemocoes, QStringList{Produto + QLatin1Char(' ') + operacao});
        }
    }

    // A start without either switch must be inert, even with an entry pending and an event
    // waiting. The required file "nao-existe" is missing, yet no error is expected, because the
    // list matters only once an operation switch is present.
    void SemChavesNadaMuda()
    {
        RegistrarValor(IdA);
        const auto evento = TEventoNomeado::Criar(MontarNomeEventoConfirmado(Produto, IdA));
        TAtualizacaoInicioAplicativo inicio; // the real removal
        inicio.Parametros = QStringList{QStringLiteral("--api-local=x")};
        inicio.PastaPrograma = FPastaPrograma;

        QVERIFY(!ProcessarFinalizacaoRetomada(Produto, inicio));
        QVERIFY(!ConfirmarInicioAplicativo(Produto, QStringList{QStringLiteral("nao-existe")}, inicio));
        // The plain forms read this test program's own command line, which has neither switch.
        QVERIFY(!ProcessarFinalizacaoRetomada(Produto));
        QVERIFY(!ConfirmarInicioAplicativo(Produto, QStringList{QStringLiteral("nao-existe")}));
        QVERIFY(!evento->EstaDefinido());
        QVERIFY(Valor() != Ausente);
    }

    // The parameters carry both switches with valid ids, so a product check made too late would
    // show up as a recorded removal. The three bad names are one with a capital, an empty one and
    // one with a dot.
    void ProdutoInvalido()
    {
        const QString mensagem = QStringLiteral("O produto do aplicativo em execução é inválido.");
        const auto inicio = Inicio(QStringList{ChaveFinalizacao + IdA, ChaveOperacao + IdA});
        QCOMPARE(MensagemDaFalha([&] { ProcessarFinalizacaoRetomada(QStringLiteral("Erp"), inicio); }),
                 mensagem);
        QCOMPARE(MensagemDaFalha([&] { ConfirmarInicioAplicativo(QString(), {}, inicio); }), mensagem);
        QCOMPARE(MensagemDaFalha(
                     [&] { TAtualizacaoIntegracaoAplicativoMarcador marcador(QStringLiteral("a.b")); }),
                 mensagem);
        QCOMPARE(FRemocoes, QStringList());
    }

    // A true result means the switch was present and handled, not that an entry was removed: IdB
    // has no entry, the call still returns true and the entry of IdA stays. The id of IdA in upper
    // case then does remove it.
    void FinalizacaoRemoveSoASuaOperacao()
    {
        RegistrarValor(IdA);
        QVERIFY(ProcessarFinalizacaoRetomada(Produto, Inicio(QStringList{ChaveFinalizacao + IdB})));
        QVERIFY(Valor() != Ausente);
        QVERIFY(ProcessarFinalizacaoRetomada(Produto, Inicio(QStringList{ChaveFinalizacao + IdA.toUpper()})));
        QCOMPARE(Valor(), Ausente);
    }

    // Paths are judged after resolving them against the program folder, so ".." is allowed as long
    // as the result comes back inside. For example "bin/../../X" goes from programa/bin up two
    // levels to the temporary root, which is outside, while "../programa/X" ends inside again.
    void ArquivosNecessarios_data()
    {
        QTest::addColumn<QStringList>("arquivos");
        QTest::addColumn<QStringList>("criados"); // relative to the temporary root; "/" at the end: a folder
        QTest::addColumn<QString>("mensagem");    // empty: confirmed

        const QString lista = QStringLiteral("A lista de arquivos necessários para iniciar é inválida.");
        const QString saiu = QStringLiteral("Um arquivo necessário saiu da pasta do aplicativo.");
        const QString programa = QStringLiteral("programa/");

        QTest::newRow("presente") << QStringList{Atualizador} << QStringList{programa + Atualizador}
                                  << QString();
        QTest::newRow("nenhum") << QStringList() << QStringList() << QString();
        QTest::newRow("em subpasta") << QStringList{QStringLiteral("bin/aux")}
                                     << QStringList{QStringLiteral("programa/bin/aux")} << QString();
        QTest::newRow("sobe e volta para dentro") << QStringList{QStringLiteral("../programa/") + Atualizador}
                                                  << QStringList{programa + Atualizador} << QString();
        // Compared without regard to case, as the rule says, even though this is another folder on Linux.
        QTest::newRow("volta com outra grafia")
            << QStringList{QStringLiteral("../PROGRAMA/") + Atualizador}
            << QStringList{QStringLiteral("PROGRAMA/") + Atualizador} << QString();
        QTest::newRow("ausente") << QStringList{Atualizador} << QStringList()
                                 << QStringLiteral("A atualização não instalou o arquivo necessário "
                                                   "Quelvora.ERP.Atualizador.");
        QTest::newRow("pasta em vez de arquivo")
            << QStringList{QStringLiteral("bin")} << QStringList{QStringLiteral("programa/bin/")}
            << QStringLiteral("A atualização não instalou o arquivo necessário bin.");
        QTest::newRow("o segundo falta")
            << QStringList{Atualizador, QStringLiteral("falta.so")} << QStringList{programa + Atualizador}
            << QStringLiteral("A atualização não instalou o arquivo necessário falta.so.");
        // The file does exist one level up, so the error comes from leaving the folder and not
        // from a missing file.
        QTest::newRow("sobe da pasta")
            << QStringList{QStringLiteral("../") + Atualizador} << QStringList{Atualizador} << saiu;
        QTest::newRow("sobe pela subpasta")
            << QStringList{QStringLiteral("bin/../../") + Atualizador}
            << QStringList{QStringLiteral("programa/bin/"), Atualizador} << saiu;
        QTest::newRow("a própria pasta") << QStringList{QStringLiteral(".")} << QStringList() << saiu;
        // The name programa2 starts with programa, so a bare text-prefix comparison would accept
        // it; the comparison has to respect the path separator.
        QTest::newRow("pasta vizinha de nome parecido") << QStringList{QStringLiteral("../programa2/x")}
                                                        << QStringList{QStringLiteral("programa2/x")} << saiu;
        QTest::newRow("vazio") << QStringList{QString()} << QStringList() << lista;
        QTest::newRow("branco") << QStringList{QStringLiteral(" \t")} << QStringList() << lista;
        QTest::newRow("absoluto") << QStringList{QStringLiteral("/bin/sh")} << QStringList() << lista;
        QTest::newRow("inválido depois de um bom") << QStringList{Atualizador, QStringLiteral("/etc/hosts")}
                                                   << QStringList{programa + Atualizador} << lista;
    }

    void ArquivosNecessarios()
    {
        QFETCH(QStringList, arquivos);
        QFETCH(QStringList, criados);
        QFETCH(QString, mensagem);
        for (const QString &criado : criados) {
            const QString caminho = FAmbiente->Pasta(criado);
            if (criado.endsWith(QLatin1Char('/')))
                QVERIFY(QDir().mkpath(caminho));
            else
                Criar(caminho, QByteArrayLiteral("x"));
        }
        // The registered updater lives in another folder here. RegistrarValor would create it in
        // the program folder and so satisfy rows such as "ausente" that need it missing.
        Criar(FAmbiente->Pasta(QStringLiteral("instalado/") + Atualizador), QByteArrayLiteral("x"));
        RegistrarRetomadaNoLogin(Produto, FAmbiente->Pasta(QStringLiteral("instalado/") + Atualizador), IdA);
        const auto evento = TEventoNomeado::Criar(MontarNomeEventoConfirmado(Produto, IdA));

        bool resposta = false;
        const QString obtida = MensagemDaFalha([&] {
            resposta = ConfirmarInicioAplicativo(Produto, arquivos, Inicio(QStringList{ChaveOperacao + IdA}));
        });
        if (mensagem.isEmpty()) {
            QCOMPARE(obtida, SemExcecao());
            QVERIFY(resposta);
            QVERIFY(evento->EstaDefinido());
            QCOMPARE(Valor(), Ausente);
        } else {
            QCOMPARE(obtida, mensagem);
            // On a refusal the event stays unset and the entry stays stored, so the resume at
            // login is still available.
            QVERIFY(!evento->EstaDefinido());
            QVERIFY(Valor() != Ausente);
        }
    }

    void EventoAusente_data()
    {
        QTest::addColumn<bool>("houveDetentor");
        QTest::newRow("nunca existiu") << false;
        // The updater gave up waiting: it held the event and closed it.
        QTest::newRow("o atualizador desistiu") << true;
    }

    // The confirmation has to find an event that someone else created. RegistrarValor has put the
    // required file in place, so what is lacking is the event, and the pending entry must survive
    // the failure.
    void EventoAusente()
    {
        QFETCH(bool, houveDetentor);
        RegistrarValor(IdA);
        const QString nome = MontarNomeEventoConfirmado(Produto, IdA);
        if (houveDetentor) {
            TProcessoAuxiliar detentor(QStringLiteral(QUELVORA_AUXILIAR_INTEGRACAO),
                                       {QStringLiteral("evento"), nome});
            QCOMPARE(detentor.LerLinha(), QStringLiteral("pronto"));
            QCOMPARE(detentor.Encerrar(), QStringLiteral("nao-definido"));
        }

        QCOMPARE(MensagemDaFalha([&] {
                     ConfirmarInicioAplicativo(Produto, {Atualizador},
                                               Inicio(QStringList{ChaveOperacao + IdA}));
                 }),
                 NaoAguarda);
        QCOMPARE(FRemocoes, QStringList());
        QVERIFY(Valor() != Ausente);
    }

    // The updater holds the event in its own process; the value goes only once the event is set.
    void ConfirmaAoAtualizadorEmOutroProcesso()
    {
        RegistrarValor(IdA);
        const QString nome = MontarNomeEventoConfirmado(Produto, IdA);
        TProcessoAuxiliar atualizador(QStringLiteral(QUELVORA_AUXILIAR_INTEGRACAO),
                                      {QStringLiteral("evento"), nome});
        QCOMPARE(atualizador.LerLinha(), QStringLiteral("pronto"));
        const auto observador = TEventoNomeado::Abrir(nome);
        QVERIFY(observador);

        QStringList ordem;
        auto inicio = Inicio(QStringList{QStringLiteral("--outro"), ChaveOperacao + IdA.toUpper()});
        // Replaces the recording callback of Inicio. It notes the event state and the stored value
        // before removing, which turns the required order into a list that can be compared. Were
        // the value removed first, a failure to signal would leave neither a confirmation nor a
        // resume.
        inicio.RemoverRetomada = [&](const QString &AProduto, const QString &AId) {
            ordem << (observador->EstaDefinido() ? QStringLiteral("evento definido")
                                                 : QStringLiteral("evento ainda não definido"));
            ordem << (Valor() != Ausente ? QStringLiteral("valor presente")
                                         : QStringLiteral("valor ausente"));
            RemoverRetomadaNoLogin(AProduto, AId);
            ordem << AId;
        };

        QVERIFY(ConfirmarInicioAplicativo(Produto, {Atualizador}, inicio));
        QCOMPARE(ordem,
                 (QStringList{QStringLiteral("evento definido"), QStringLiteral("valor presente"), IdA}));
        QCOMPARE(Valor(), Ausente);
        QCOMPARE(atualizador.Encerrar(), QStringLiteral("definido"));
    }

    void MarcadorVistoPorOutroProcesso()
    {
        // Starts a new process for each question, so an answer reflects the state at that moment
        // and comes from outside the process that holds the marker.
        const auto vistoDeFora = [] {
            TProcessoAuxiliar outro(QStringLiteral(QUELVORA_AUXILIAR_INTEGRACAO),
                                    {QStringLiteral("marcador"), NomeMarcador});
            return outro.LerLinha();
        };
        QCOMPARE(vistoDeFora(), QStringLiteral("livre"));
        {
            TAtualizacaoIntegracaoAplicativoMarcador marcador(Produto);
            QCOMPARE(vistoDeFora(), QStringLiteral("detido"));
            // A second instance opens the same marker instead of being refused.
            {
                TAtualizacaoIntegracaoAplicativoMarcador segundo(Produto);
                QCOMPARE(vistoDeFora(), QStringLiteral("detido"));
            }
            // Destroying the second marker must not release the name while the first is alive; it
            // becomes free once the outer scope ends too.
            QCOMPARE(vistoDeFora(), QStringLiteral("detido"));
        }
        QCOMPARE(vistoDeFora(), QStringLiteral("livre"));
    }

    // The marker only signals: a start never depends on it, and the log says why there is none.
    void MarcadorQueNaoSePodeCriar()
    {
        const QString arquivo = FAmbiente->Pasta(QStringLiteral("lock/arquivo"));
        Criar(arquivo, QByteArrayLiteral("x"));
        // The lock folder is set to a regular file, so creating something beneath it fails with
        // ENOTDIR, whose system text ends the expected warning.
        qputenv("QUELVORA_PASTA_BLOQUEIOS", QFile::encodeName(arquivo));
        // The pattern is anchored at both ends and the system text is escaped, since it may hold
        // characters special to regular expressions. Qt Test also fails the test if the announced
        // warning does not arrive.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Ignorado: não foi possível criar o mutex "
                                                               "\"Global\\\\Quelvora\\.Aplicativo\\..*: ") +
                                                QRegularExpression::escape(MensagemErroSistema(ENOTDIR)) +
                                                QStringLiteral("$")));
        QCOMPARE(MensagemDaFalha([] { TAtualizacaoIntegracaoAplicativoMarcador marcador(Produto); }),
                 SemExcecao());
    }
};

} // namespace tst_integracao_aplicativo

int ExecutarTestesIntegracaoAplicativo(int argc, char **argv)
{
    using namespace tst_integracao_aplicativo;
    TTesteIntegracaoAplicativo teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_integracao_aplicativo.moc"
