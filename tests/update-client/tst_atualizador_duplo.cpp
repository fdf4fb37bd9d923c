#include "framework/base/arquivo_ini.h"
#include "platform/evento_nomeado.h"
#include "tests/support/arquivos_teste.h"
#include "tests/update-client/ambiente_atualizacao.h"
#include "update-client/registro_operacao.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

namespace tst_atualizador_duplo {

namespace {

// Written in lower case, the form used for the event name; PreparaEAvisa passes it in upper case
// to show that the updater normalises it.
const QString IdA = QStringLiteral("0f8e2c1a-3b4d-4e5f-9a6b-7c8d9e0f1a2b");

} // namespace

// The stand-in of the updater that the hand-off tests start: what the client will meet of it.
class TTesteAtualizadorDuplo : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TAmbienteAtualizacao> FAmbiente;

private slots:
    void init() { FAmbiente = std::make_unique<TAmbienteAtualizacao>(); }
    void cleanup() { FAmbiente.reset(); }

    void NomeDoPrograma()
    {
        QCOMPARE(QFileInfo(QStringLiteral(QUELVORA_ATUALIZADOR_DUPLO)).fileName(),
                 QStringLiteral("Quelvora.ERP.Atualizador"));
    }

    void PreparaEAvisa()
    {
        const QString pasta = FAmbiente->Pasta(QStringLiteral("programa"));
        // An older result is planted so that the updater has to replace an existing file, not just
        // create one.
        Criar(pasta + QStringLiteral("/resultado.ini"),
              QByteArrayLiteral("[RESULTADO]\r\nESTADO=antigo\r\n"));
        // The updater must hold the event longer than the polling below needs to open it; 1500 ms
        // against pauses of 5 ms leaves room for many tries.
        qputenv("QUELVORA_DUPLO_ESPERA_MS", "1500");
        QProcess atualizador;
        atualizador.setWorkingDirectory(pasta);
        atualizador.start(QStringLiteral(QUELVORA_ATUALIZADOR_DUPLO),
                          {QStringLiteral("/OPERACAOATUALIZACAO=") + IdA.toUpper()});

        // The client opens the event while the updater still holds it.
        const QString nome = MontarNomeEventoPreparado(QStringLiteral("quelvora-erp-desktop"), IdA);
        std::unique_ptr<TEventoNomeado> evento;
        QElapsedTimer relogio;
        relogio.start();
        // Two things are awaited, the event's existence and its being set, since it can be opened
        // before it is signalled. Once opened, the handle is kept in evento until the end of the
        // test.
        while (!(evento = TEventoNomeado::Abrir(nome)) || !evento->EstaDefinido()) {
            // If the process ends early the test fails at once with its error output, instead of
            // polling until the 60 seconds run out.
            QVERIFY2(atualizador.state() != QProcess::NotRunning,
                     atualizador.readAllStandardError().constData());
            QVERIFY(!relogio.hasExpired(60000));
            QTest::qWait(5);
        }

        QVERIFY(atualizador.waitForFinished(60000));
        QCOMPARE(atualizador.exitStatus(), QProcess::NormalExit);
        QCOMPARE(atualizador.exitCode(), 0);
        const TArquivoIni resultado =
            TArquivoIni::DeBytes(Conteudo(pasta + QStringLiteral("/resultado.ini")));
        QCOMPARE(resultado.Secoes(), QStringList{QStringLiteral("RESULTADO")});
        QCOMPARE(resultado.Chaves(QStringLiteral("RESULTADO")),
                 (QStringList{QStringLiteral("ESTADO"), QStringLiteral("MENSAGEM")}));
        QCOMPARE(resultado.LerTexto(QStringLiteral("RESULTADO"), QStringLiteral("ESTADO")),
                 QStringLiteral("preparado"));
        QCOMPARE(resultado.LerTexto(QStringLiteral("RESULTADO"), QStringLiteral("MENSAGEM")),
                 QStringLiteral("O atualizador está aguardando o encerramento do aplicativo."));
        // Neither the temporary file nor the backup of the replacement stays behind.
        QCOMPARE(Itens(pasta), QStringList{QStringLiteral("resultado.ini")});
        // The process has already ended here, so the handle this test opened is what still gives
        // access to the signalled state.
        QVERIFY(evento->EstaDefinido());
    }

    // All rows but the last keep a numeric wait, so it is the parameters that differ from a valid
    // start.
    void RecusaOutrasLinhas_data()
    {
        QTest::addColumn<QStringList>("parametros");
        QTest::addColumn<QByteArray>("espera");
        QTest::newRow("nenhum") << QStringList() << QByteArray("0");
        QTest::newRow("outro modo") << QStringList{QStringLiteral("/EXECUTARATUALIZACAO=") + IdA}
                                    << QByteArray("0");
        QTest::newRow("dois parâmetros")
            << QStringList{QStringLiteral("/OPERACAOATUALIZACAO=") + IdA, QStringLiteral("x")}
            << QByteArray("0");
        // Braces are a common way to write a UUID, but only the bare form is accepted.
        QTest::newRow("id inválido") << QStringList{QStringLiteral("/OPERACAOATUALIZACAO={") + IdA +
                                                    QLatin1Char('}')}
                                     << QByteArray("0");
        // The command line is valid here, so the refusal must come from the wait text.
        QTest::newRow("espera inválida")
            << QStringList{QStringLiteral("/OPERACAOATUALIZACAO=") + IdA} << QByteArray("muito");
    }

    void RecusaOutrasLinhas()
    {
        QFETCH(QStringList, parametros);
        QFETCH(QByteArray, espera);
        const QString pasta = FAmbiente->Pasta(QStringLiteral("programa"));
        qputenv("QUELVORA_DUPLO_ESPERA_MS", espera);
        QProcess atualizador;
        atualizador.setWorkingDirectory(pasta);
        atualizador.start(QStringLiteral(QUELVORA_ATUALIZADOR_DUPLO), parametros);
        QVERIFY(atualizador.waitForFinished(60000));
        QCOMPARE(atualizador.exitStatus(), QProcess::NormalExit);
        // A normal exit with code 1 and a message tells a deliberate refusal from a crash.
        QCOMPARE(atualizador.exitCode(), 1);
        QVERIFY(!atualizador.readAllStandardError().trimmed().isEmpty());
        QCOMPARE(Itens(pasta), QStringList());
        QCOMPARE(Itens(FAmbiente->Pasta(QStringLiteral("run"))), QStringList());
    }
};

} // namespace tst_atualizador_duplo

// Returns what qExec returns: zero when everything passed, otherwise a nonzero value.
int ExecutarTestesAtualizadorDuplo(int argc, char **argv)
{
    using namespace tst_atualizador_duplo;
    TTesteAtualizadorDuplo teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_atualizador_duplo.moc"
