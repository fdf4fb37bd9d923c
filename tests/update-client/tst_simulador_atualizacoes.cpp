/*
 * Runs the client's update code against the simulator's download server: the update dialog from
 * offer to hand-over, the manifest query and package download off the server's routes, and the
 * demonstration unit's check of its folder. init builds new folders, scripted dialogs and a server
 * for a test; IniciarServidor then applies the folder the server wrote, which sets the
 * program-wide download origin that the client code reads. The server's log lines come in through
 * a callback and are compared as the record of what was requested. cleanup waits for remote
 * operations, clears the program-wide settings and takes the fixtures down in reverse order.
 */
#include "apps/quelvora_erp/demonstracao_atualizacoes.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/operacao_remota.h"
#include "shell/atualizacao_form.h"
#include "shell/caminho_inicial.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/update-client/ambiente_atualizacao.h"
#include "tools/api-simulator/servidor_atualizacoes.h"
#include "tools/support/pasta_atualizacoes_simulador.h"
#include "update-client/configuracao_canal.h"
#include "update-client/manifesto_consulta.h"
#include "update-client/pacote_download.h"
#include "update-client/pacote_validacao.h"
#include "update-client/transferencia_atualizacao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace tst_simulador_atualizacoes {

// The API simulator's download server as the client meets it: the client's demonstration unit reads the
// folder the server wrote, and the program's own update dialog and transfers go there.
class TTesteSimuladorAtualizacoes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TAmbienteAtualizacao> FAmbiente;
    std::unique_ptr<TRaizDadosComuns> FRaiz;
    std::unique_ptr<TDialogosRoteirizadosInstalados> FDialogos;
    // Holds the folder the server writes and the package file it may serve, so the server has to
    // be gone before this is removed.
    std::unique_ptr<QTemporaryDir> FPasta;
    std::unique_ptr<TServidorAtualizacoesSimulador> FServidor;
    // Guards FRegistro, to which the server's callback may append while a test polls it.
    std::mutex FBloqueioRegistro;
    QStringList FRegistro;

    // Gives a copy taken under the lock, so a caller can walk and edit the lines while the server
    // goes on logging.
    QStringList Registro()
    {
        std::lock_guard<std::mutex> bloqueio(FBloqueioRegistro);
        return FRegistro;
    }

    // The defaults describe this very build, for which the server has a manifest. RotasErradas
    // changes the product or the architecture to ask for one that it does not have.
    TAtualizacaoAlvo Alvo(const QString &AProduto = u"quelvora-erp-desktop"_s,
                          TAtualizacaoArquitetura AArquitetura = ArquiteturaDestaCompilacao()) const
    {
        return TAtualizacaoAlvo::Create(AProduto, TAtualizacaoCanal::caEstavel, AArquitetura,
                                        VersaoPublicaAplicativo(), BuildAplicativo());
    }

    // The origin is read at the moment of the call, so this has to come after IniciarServidor has
    // applied the folder.
    static TAtualizacaoManifestoConsultaConfiguracao Consulta()
    {
        return TAtualizacaoManifestoConsultaConfiguracao::Create(
            OrigemDownloadsPrograma(), 5000, 15000, 30000, TAtualizacaoModalidade::amSemAssinatura);
    }

    static TAtualizacaoPacoteIdentidade Identidade()
    {
        return TAtualizacaoPacoteIdentidade::Create(u"Quelvora ERP"_s, QString(),
                                                    TAtualizacaoModalidade::amSemAssinatura);
    }

    // The program's dialog, as the program opens it (only its folder is the stand-in's): the release it
    // offers, then "Baixar e atualizar" confirmed, to the dialog's end.
    void AbrirEAtualizar()
    {
        // A default-built environment must already carry the simulator's origin. The comparison
        // below proves that the demonstration folder alone redirects the dialog, as the test
        // passes no origin to it.
        TAtualizacaoFormAmbiente ambiente;
        QCOMPARE(ambiente.OrigemDownloads, QString::fromStdString(FServidor->Origem()));
        ambiente.PastaAplicativo = QFileInfo(QStringLiteral(QUELVORA_ATUALIZADOR_DUPLO)).absolutePath();
        std::unique_ptr<TAtualizacaoForm> form(CriarFormulario<TAtualizacaoForm>(
            nullptr, u"quelvora-erp-desktop"_s, u"Quelvora ERP"_s, u"Quelvora.ERP"_s,
            u"Quelvora.ERP.Atualizador"_s, VersaoPublicaAplicativo(), u"v1"_s, BuildAplicativo(), ambiente));
        form->show();
        // Reads the label again at each call, because the QTRY macro evaluates its expression
        // repeatedly while events are processed; a text read once would stay the old one.
        const auto status = [&form] { return form->findChild<QLabel *>(u"lblStatus"_s)->text(); };
        // One step after the client's own 0.2.0 build 3.
        QTRY_COMPARE_WITH_TIMEOUT(status(), u"Nova versão disponível: 0.2.1 · build 4"_s, CEsperaMs);
        QVERIFY(form->findChild<TCampoTextoLongo *>(u"memNotas"_s)
                    ->Texto()
                    .startsWith(u"Versão de demonstração servida pelo simulador da API."_s));

        (*FDialogos)->ResponderSim();
        // The scripted yes has to be in place before this call, or the confirmation would find no
        // answer waiting.
        form->AtualizarClick();
        // The end of the processing does not tell success from failure, hence the checks of the
        // status text and of the dialog's result that follow.
        QTRY_VERIFY_WITH_TIMEOUT(!form->Processando(), CEsperaMs);
        QCOMPARE(status(), u"Atualização preparada. Fechando o aplicativo…"_s);
        QCOMPARE(form->result(), int(QDialog::Accepted));
    }

    // The server of the demonstration, offering its small image or the given package file.
    void IniciarServidor(const QString &APacote = QString())
    {
        // The old server goes before the log is cleared. The clear takes no lock and relies on
        // this order: no callback of the old server may still be appending. A test that restarts
        // the server therefore compares its log from an empty list.
        FServidor.reset();
        FRegistro.clear();
        FServidor = std::make_unique<TServidorAtualizacoesSimulador>(
            TOpcoesServidorAtualizacoes{VersaoPublicaAplicativo().toStdString(), BuildAplicativo(),
                                        FPasta->filePath(u"atualizacoes"_s).toStdString(),
                                        [this](const std::string &ALinha) {
                                            // The callback uses this object's mutex and list
                                            // through the captured pointer, so the server must not
                                            // outlive them.
                                            std::lock_guard<std::mutex> bloqueio(FBloqueioRegistro);
                                            FRegistro.append(QString::fromStdString(ALinha));
                                        },
                                        APacote.toStdString()});
        FServidor->Iniciar();
        // The server has to be running by now, since this call reads the origin and the
        // certificate from the folder the server wrote. An empty result means that the folder was
        // accepted; otherwise it holds the reason for the refusal.
        QCOMPARE(AplicarDemonstracaoAtualizacoes(FPasta->filePath(u"atualizacoes"_s)), QString());
    }

    // A release package as the run script gives it: an installer of the offered release (0.2.1 build 4) with
    // a few megabytes after its image, so it is served from the disk in more than one piece.
    QString EscreverPacote()
    {
        QByteArray pacote = ImagemInstaladorSimulador("0.2.1", 4);
        // Adds 3 × 1048576 + 12345 = 3158073 bytes. The values go 0, 31, 62 and so on, and repeat
        // after 251 bytes, a period that does not divide the usual power-of-two buffer sizes: a
        // piece sent twice, dropped or out of place shows up when the contents are compared.
        for (int i = 0; i < (3 << 20) + 12345; ++i)
            pacote.append(char(i * 31 % 251));
        const QString caminho = FPasta->filePath(u"Quelvora.ERP.Instalador-0.2.1.4"_s);
        Criar(caminho, pacote);
        return caminho;
    }

private slots:
    // A dialog that closes here is the last window, and Qt would then ask the application to quit
    // while further rows still have to run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        FAmbiente = std::make_unique<TAmbienteAtualizacao>();
        FRaiz = std::make_unique<TRaizDadosComuns>();
        FDialogos = std::make_unique<TDialogosRoteirizadosInstalados>();
        FPasta = std::make_unique<QTemporaryDir>();
        QVERIFY(FPasta->isValid());
        qputenv("QUELVORA_DUPLO_ESPERA_MS", "100");
        // Has to exist before the dialog opens. The channel it names is the one in the manifest's
        // route and in the package folder that the dialog test expects.
        Criar(FRaiz->Caminho(u"Quelvora/Atualizacao/quelvora-erp-desktop/politica.ini"_s),
              "[ATUALIZACAO]\r\nCANAL=estavel\r\n");
        IniciarServidor();
    }

    // QtTest calls this after a failed row too. Running operations are waited for first, as they
    // may still use the origin, the server and the folders that are taken away below.
    void cleanup()
    {
        QVERIFY(TOperacaoRemota::AguardarOperacoes(CEsperaMs));
        // The origin and the authority belong to the program, not to this object, so without these
        // two lines the next test would start with the address of a server that no longer exists.
        DefinirOrigemDownloadsPrograma(QString());
        DefinirAutoridadeTransferenciasAtualizacao(QString());
        FServidor.reset();
        FPasta.reset();
        FDialogos.reset();
        FRaiz.reset();
        FAmbiente.reset();
    }

    // A person's road: the program's dialog, with nothing but the folder pointing it at the simulator, sees
    // the next release, downloads and validates its installer and hands over to the updater's stand-in; and,
    // once the stand-in's run-once entry is gone (as the run script clears it), the same again with the
    // installer already there.
    void DialogoDoProgramaBaixaEEntrega_data()
    {
        // The rows differ in where the server gets its installer: an image it makes itself, or a
        // file on the disk. The second also adds a "pronto" line to the log.
        QTest::addColumn<bool>("pacoteEmArquivo");
        QTest::newRow("imagem pequena") << false;
        QTest::newRow("pacote em arquivo") << true;
    }

    void DialogoDoProgramaBaixaEEntrega()
    {
        QFETCH(bool, pacoteEmArquivo);
        QByteArray oferecido;
        // init has already started a server with the small image. This one replaces it and empties
        // the log, so the lines expected below come from this server alone.
        if (pacoteEmArquivo) {
            const QString pacote = EscreverPacote();
            oferecido = Conteudo(pacote);
            IniciarServidor(pacote);
        }
        AbrirEAtualizar();
        // A failed QCOMPARE or QVERIFY returns from the helper it stands in, not from the test, so
        // the failure has to be looked for here before the results are used.
        if (QTest::currentTestFailed())
            return;

        const QString pacotes =
            FRaiz->Caminho(u"Quelvora/Atualizacao/quelvora-erp-desktop/estavel/pacotes"_s);
        // The downloads' lock lies in the user's own folder: the shared one holds packages only.
        const auto guardados = [&pacotes] { return QDir(pacotes).entryList(QDir::Files); };
        const QStringList arquivos = guardados();
        // Exactly one file: a part left over by the download would make it two.
        QCOMPARE(arquivos.size(), 1);
        const QByteArray instalador = Conteudo(QDir(pacotes).filePath(arquivos.first()));
        if (pacoteEmArquivo)
            QVERIFY(instalador == oferecido);
        // The name is made from the content: its length in bytes, then the first 12 hex digits (6
        // bytes) of its SHA-256. Ten bytes whose digest begins with 0123456789ab would give
        // pacote-10-0123456789ab.exe.
        QCOMPARE(arquivos.first(),
                 u"pacote-%1-%2.exe"_s.arg(instalador.size())
                     .arg(QString::fromLatin1(
                         QCryptographicHash::hash(instalador, QCryptographicHash::Sha256).toHex().left(12))));

        const QString manifesto = u"GET /manifestos/v1/quelvora-erp-desktop/estavel/windows/"_s +
                                  TextoArquitetura(ArquiteturaDestaCompilacao()) + u"/manifesto.json 200"_s;
        const QString pacote = u"GET "_s + QString::fromStdString(FServidor->CaminhoInstalador()) + u" 200"_s;
        // The download accepts the bytes of the check again: the manifest is fetched once. A package file's
        // digest is said when it has been read.
        const QStringList preparo =
            pacoteEmArquivo ? QStringList{u"Pacote da atualização pronto: %1 bytes"_s.arg(oferecido.size())}
                            : QStringList();
        // Cuts the reading time off the "pronto" line, as it differs from run to run: "… 10 bytes,
        // SHA-256 lido em …" becomes "… 10 bytes". Lines without that text give -1 from indexOf
        // and stay whole.
        const auto semTempo = [this] {
            QStringList linhas = Registro();
            for (QString &linha : linhas)
                if (const qsizetype tempo = linha.indexOf(u", SHA-256 lido em "_s); tempo > 0)
                    linha.truncate(tempo);
            return linhas;
        };
        // Polled because the server may log a request after the client has already had the answer.
        // The order counts too: the package is ready, then the manifest, then the installer.
        QTRY_COMPARE_WITH_TIMEOUT(semTempo(), (preparo + QStringList{manifesto, pacote}), CEsperaMs);

        // The stand-in's run-once entry is what a second hand-off would meet.
        QVERIFY(!QDir(FAmbiente->Pasta(u"config/autostart"_s)).isEmpty(QDir::Files));
        // With the entry gone, the second run starts from the same state as the first, except for
        // the installer already in the package folder.
        QVERIFY(QDir(FAmbiente->Pasta(u"config/autostart"_s)).removeRecursively());
        AbrirEAtualizar();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(guardados(), arquivos);
        // The second run adds one manifest request and no installer request: the log grows from
        // two lines to three, or from three to four with a package file. The list of files must be
        // unchanged as well.
        QTRY_COMPARE_WITH_TIMEOUT(semTempo(), (preparo + QStringList{manifesto, pacote, manifesto}),
                                  CEsperaMs);
    }

    // What the server answers off its routes, and that it announces its installer's real length, as the
    // client's transfers report them.
    void RotasErradas_data()
    {
        // Each row changes one thing in a request that would otherwise succeed. The last two
        // inputs alter the manifest after it has been read, so those rows fail in the download and
        // not in the query.
        QTest::addColumn<QString>("produto");
        QTest::addColumn<bool>("outraArquitetura");
        QTest::addColumn<QString>("caminhoPacote");
        QTest::addColumn<qint64>("acrescimoTamanho");
        QTest::addColumn<QString>("mensagem");

        QTest::newRow("outro produto") << u"outro-produto"_s << false << QString() << qint64(0)
                                       << u"A consulta do manifesto respondeu com HTTP 404."_s;
        QTest::newRow("outra arquitetura") << u"quelvora-erp-desktop"_s << true << QString() << qint64(0)
                                           << u"A consulta do manifesto respondeu com HTTP 404."_s;
        QTest::newRow("pacote em outro caminho")
            << u"quelvora-erp-desktop"_s << false << u"/pacotes/quelvora-erp-desktop/outro.exe"_s << qint64(0)
            << u"O download do instalador respondeu com HTTP 404."_s;
        // One byte more than the real length: for an installer of 1000 bytes the manifest would
        // say 1001 while the server announces 1000.
        QTest::newRow("manifesto com outro tamanho")
            << u"quelvora-erp-desktop"_s << false << QString() << qint64(1)
            << u"O tamanho anunciado pelo servidor é diferente do manifesto."_s;
    }

    void RotasErradas()
    {
        QFETCH(QString, produto);
        QFETCH(bool, outraArquitetura);
        QFETCH(QString, caminhoPacote);
        QFETCH(qint64, acrescimoTamanho);
        QFETCH(QString, mensagem);

        // Takes the other of the two Windows architectures: a Win64 build asks for Win32, and a
        // build that is not Win64 asks for Win64.
        const TAtualizacaoArquitetura arquitetura =
            !outraArquitetura ? ArquiteturaDestaCompilacao()
            : ArquiteturaDestaCompilacao() == TAtualizacaoArquitetura::aaWin64
                ? TAtualizacaoArquitetura::aaWin32
                : TAtualizacaoArquitetura::aaWin64;
        // Query and download share one lambda, so a failure of either is caught, and the expected
        // message tells which of them it was.
        const QString falha = MensagemDaFalha([&] {
            TAtualizacaoManifesto manifesto;
            QByteArray bytes;
            ConsultarManifesto(Consulta(), QString(), Alvo(produto, arquitetura), manifesto, bytes);
            if (!caminhoPacote.isEmpty())
                manifesto.Pacote.URL = OrigemDownloadsPrograma() + caminhoPacote;
            manifesto.Pacote.TamanhoBytes += acrescimoTamanho;
            BaixarPacote(TAtualizacaoPacoteDownloadConfiguracao::Create({OrigemDownloadsPrograma()}, 1 << 20,
                                                                        5000, 15000, 30000),
                         manifesto, Identidade());
        });
        QCOMPARE(falha, mensagem);
        // In the row with a changed size the client itself refuses the answer, so there is no 404
        // to wait for. In the others the refused request is the last one logged.
        if (acrescimoTamanho == 0)
            QTRY_VERIFY_WITH_TIMEOUT(!Registro().isEmpty() && Registro().constLast().endsWith(u" 404"_s),
                                     CEsperaMs);
    }

    // The demonstration unit accepts only an HTTPS loopback origin with a port and a CA certificate; a
    // refused folder leaves the official origin.
    void PastaDaDemonstracao_data()
    {
        QTest::addColumn<QByteArray>("origem"); // null: no file
        QTest::addColumn<QByteArray>("autoridade");
        QTest::addColumn<QString>("recusa"); // empty: accepted
        QTest::addColumn<QString>("origemAceita");

        // The unit does not parse the certificate: the transfers' TLS check is what trusts it or not.
        const QByteArray certificado = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n"_ba;
        // Common end of the message for a refused origin. It begins with the closing quote, and
        // the row supplies the opening quote and the origin as it was written.
        const QString endereco =
            u"\" não é um endereço HTTPS de 127.0.0.1 ou localhost com porta, sem caminho."_s;
        QTest::newRow("127.0.0.1") << "https://127.0.0.1:8443\n"_ba << certificado << QString()
                                   << u"https://127.0.0.1:8443"_s;
        // The blanks around the origin are missing from the expected value: the unit trims the
        // text it reads, as it does with the line break in the row above.
        QTest::newRow("localhost") << " https://localhost:9000 "_ba << certificado << QString()
                                   << u"https://localhost:9000"_s;
        QTest::newRow("http") << "http://127.0.0.1:8443"_ba << certificado
                              << u"a origem \"http://127.0.0.1:8443"_s + endereco << QString();
        QTest::newRow("outro host") << "https://example.com:8443"_ba << certificado
                                    << u"a origem \"https://example.com:8443"_s + endereco << QString();
        QTest::newRow("sem porta") << "https://127.0.0.1"_ba << certificado
                                   << u"a origem \"https://127.0.0.1"_s + endereco << QString();
        QTest::newRow("com caminho") << "https://127.0.0.1:8443/manifestos"_ba << certificado
                                     << u"a origem \"https://127.0.0.1:8443/manifestos"_s + endereco
                                     << QString();
        QTest::newRow("origem vazia") << ""_ba << certificado << u"a origem \""_s + endereco << QString();
        QTest::newRow("sem origem") << QByteArray() << certificado
                                    << u"o arquivo <pasta>/origem.txt não foi encontrado."_s << QString();
        QTest::newRow("sem autoridade")
            << "https://127.0.0.1:8443"_ba << QByteArray()
            << u"o arquivo <pasta>/autoridade.pem não foi encontrado."_s << QString();
        QTest::newRow("autoridade vazia")
            << "https://127.0.0.1:8443"_ba
            << ""_ba << u"o arquivo <pasta>/autoridade.pem não contém um certificado PEM."_s << QString();
    }

    void PastaDaDemonstracao()
    {
        QFETCH(QByteArray, origem);
        QFETCH(QByteArray, autoridade);
        QFETCH(QString, recusa);
        QFETCH(QString, origemAceita);

        // init left the simulator's origin in force. Without this reset a refused row would find
        // that address instead of the official one.
        DefinirOrigemDownloadsPrograma(QString());
        // A folder apart from the server's own, so the files written by a row do not mix with the
        // ones init has applied.
        const QString pasta = FPasta->filePath(u"demonstracao"_s);
        QVERIFY(QDir().mkpath(pasta));
        // The test is for null, not for empty: an empty but non-null value still writes a file of
        // zero bytes, and that has a different message from a missing file.
        if (!origem.isNull())
            Criar(QDir(pasta).filePath(QLatin1String(CArquivoOrigemAtualizacoes)), origem);
        if (!autoridade.isNull())
            Criar(QDir(pasta).filePath(QLatin1String(CArquivoAutoridadeAtualizacoes)), autoridade);

        const QString resultado = AplicarDemonstracaoAtualizacoes(pasta);
        if (recusa.isEmpty()) {
            QCOMPARE(resultado, QString());
            QCOMPARE(OrigemDownloadsPrograma(), origemAceita);
        } else {
            // The rows are written before the temporary folder is known, so the marker is filled
            // in here. replace changes the string in place, hence the copy.
            QCOMPARE(resultado, u"Demonstração de atualizações ignorada: "_s +
                                    QString(recusa).replace(u"<pasta>"_s, QDir(pasta).absolutePath()));
            QCOMPARE(OrigemDownloadsPrograma(), EnderecoPadraoAtualizacoes());
        }
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_simulador_atualizacoes)
{
    // Has to exist before the tests run, since they create widgets and wait on its event loop.
    TAplicacao aplicacao(argc, argv);
    TTesteSimuladorAtualizacoes teste;
    return QTest::qExec(&teste, argc, argv);
}

} // namespace tst_simulador_atualizacoes

#include "tst_simulador_atualizacoes.moc"
