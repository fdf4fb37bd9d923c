/*
 * Drives the update dialog as a user would: a test opens the form against the test server, waits
 * through the event loop for the check to end, clicks update and reads the outcome from widgets
 * found by object name. Each test starts from the state init builds: a policy file, a published
 * manifest and installer, and scripted dialogs. Tests that need a different manifest, policy or
 * failure record change it before Abrir, because opening the form already starts the check.
 * Scripted answers are likewise queued before the click, since the question is asked inside it.
 * The server's request count shows how far a run got: one request is the manifest alone.
 */
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/operacao_remota.h"
#include "framework/ui/selo.h"
#include "shell/atualizacao_form.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tests/update-client/ambiente_atualizacao.h"
#include "tests/update-client/servidor_atualizacoes_teste.h"
#include "update-client/pacote_download.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_atualizacao_form {

namespace {

// Common start of the failure messages. It ends in a space because the tests append the specific
// reason directly to it.
const QString CFalha = u"Não foi possível concluir a atualização. "_s;

} // namespace

class TTesteAtualizacaoForm : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TAmbienteAtualizacao> FAmbiente;
    std::unique_ptr<TRaizDadosComuns> FRaiz;
    std::unique_ptr<TServidorAtualizacoesTeste> FServidor;
    std::unique_ptr<TDialogosRoteirizadosInstalados> FDialogos;
    // Bytes of the published installer. Tests derive the expected size, SHA-256 and package file
    // name from them, so they must stay the same bytes that were given to the server.
    QByteArray FInstalador;

    // Needs the server that init creates. It returns a new value on each call, so a test can
    // redirect one field, as AtualizadorAusenteOuAntigo does with the folder, without affecting
    // others.
    TAtualizacaoFormAmbiente Ambiente() const
    {
        TAtualizacaoFormAmbiente ambiente;
        ambiente.OrigemDownloads = FServidor->Origem();
        ambiente.PastaAplicativo = QFileInfo(QStringLiteral(QUELVORA_ATUALIZADOR_DUPLO)).absolutePath();
        return ambiente;
    }

    // The installed side is fixed at version 0.2.0, build 3, and the manifests are judged against
    // it: 0.3.0 build 4 is an update, 0.2.0 build 3 is not. The form is shown without a modal
    // loop, so the test keeps control between steps, and the caller owns it.
    std::unique_ptr<TAtualizacaoForm> Abrir(const TAtualizacaoFormAmbiente &AAmbiente)
    {
        std::unique_ptr<TAtualizacaoForm> form(CriarFormulario<TAtualizacaoForm>(
            nullptr, u"quelvora-erp-desktop"_s, u"Quelvora ERP"_s, u"Quelvora.ERP"_s,
            u"Quelvora.ERP.Atualizador"_s, u"0.2.0"_s, u"v1"_s, 3, AAmbiente));
        form->show();
        return form;
    }

    // The form must contain a QLabel with exactly this object name, because the lookup result is
    // used directly.
    static QString Status(const TAtualizacaoForm &AForm)
    {
        return AForm.findChild<QLabel *>(u"lblStatus"_s)->text();
    }
    // WindowText is the palette role a QLabel draws its text with, so this gives the tone that the
    // tests compare with CorTextoDoTom.
    static QColor CorStatus(const TAtualizacaoForm &AForm)
    {
        return AForm.findChild<QLabel *>(u"lblStatus"_s)->palette().color(QPalette::WindowText);
    }
    // The button belongs to the form, so the pointer is valid only while the form lives.
    static TBotao *Botao(const TAtualizacaoForm &AForm, const QString &ANome)
    {
        return AForm.findChild<TBotao *>(ANome);
    }
    static QString Notas(const TAtualizacaoForm &AForm)
    {
        return AForm.findChild<TCampoTextoLongo *>(u"memNotas"_s)->Texto();
    }

private slots:
    // The tests close their dialogs over and over. With Qt's default, closing the last window
    // would ask the application to quit while later tests still need event processing.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The data root must exist before the policy is written into it, and the server before
    // anything is published. The result is the plain case, an update on offer, which a test may
    // then alter.
    void init()
    {
        FAmbiente = std::make_unique<TAmbienteAtualizacao>();
        FRaiz = std::make_unique<TRaizDadosComuns>();
        FServidor = std::make_unique<TServidorAtualizacoesTeste>();
        FDialogos = std::make_unique<TDialogosRoteirizadosInstalados>();
        qputenv("QUELVORA_DUPLO_ESPERA_MS", "100");
        // Without this file the form fails as soon as it opens. The channel named here is also the
        // "estavel" folder in the paths the tests build.
        Criar(FRaiz->Caminho(u"Quelvora/Atualizacao/quelvora-erp-desktop/politica.ini"_s),
              "[ATUALIZACAO]\r\nCANAL=estavel\r\n");
        FInstalador = TServidorAtualizacoesTeste::Instalador();
        FServidor->Publicar(FServidor->Manifesto(FInstalador), FInstalador);
    }

    void cleanup()
    {
        // Comes first because a remote operation still running could use the server and folders
        // that the next lines destroy.
        QVERIFY(TOperacaoRemota::AguardarOperacoes(CEsperaMs));
        // Released in the reverse of init's order, so nothing outlives an object that was created
        // before it.
        FDialogos.reset();
        FServidor.reset();
        FRaiz.reset();
        FAmbiente.reset();
    }

    // Follows one update from the check to the hand-off. The form object survives its own closing,
    // so its result and last status can still be read after the window has gone.
    void BaixaEEntregaAoAtualizador()
    {
        // What a client killed mid-download left: the check removes it.
        const QString pacotes =
            FRaiz->Caminho(u"Quelvora/Atualizacao/quelvora-erp-desktop/estavel/pacotes"_s);
        const QString parte = pacotes + u"/pacote.0b6f3c1e-5d2a-4f7e-9c8b-1a2b3c4d5e6f.part"_s;
        Criar(parte, QByteArray(4096, 'x'));
        const auto form = Abrir(Ambiente());
        QCOMPARE(form->windowTitle(), u"Atualizações"_s);
        QCOMPARE(form->findChild<QLabel *>(u"lblVersao"_s)->text(),
                 u"Quelvora ERP · versão 0.2.0 · build 3"_s);
        QTRY_COMPARE_WITH_TIMEOUT(Status(*form), u"Nova versão disponível: 0.3.0 · build 4"_s, CEsperaMs);
        // Checked before the update is started, so the removal can only come from the check and
        // not from the download.
        QVERIFY(!QFile::exists(parte));
        QCOMPARE(Notas(*form), u"Correções no cadastro de produtos."_s);
        QVERIFY(Botao(*form, u"btnAtualizar"_s)->isEnabled());
        QVERIFY(Botao(*form, u"btnFechar"_s)->isEnabled());

        (*FDialogos)->ResponderSim();
        // A real mouse click, which also proves that the button is wired to the action; the other
        // tests call AtualizarClick directly.
        QTest::mouseClick(Botao(*form, u"btnAtualizar"_s), Qt::LeftButton);
        QCOMPARE(
            (*FDialogos)->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta).value(0).Texto,
            u"Baixar e instalar esta atualização? O aplicativo será fechado após a preparação. Conclua seu "
            u"trabalho antes de continuar."_s);
        // Esc, the window's close and "Fechar" during the download do not close the dialog (the outcome can
        // only arrive through the event loop, which none of these runs).
        QVERIFY(form->Processando());
        QCOMPARE(Status(*form), u"Baixando e conferindo o instalador. Aguarde nesta janela."_s);
        QVERIFY(!Botao(*form, u"btnFechar"_s)->isEnabled());
        QTest::keyClick(form.get(), Qt::Key_Escape);
        form->close();
        form->reject();
        QVERIFY(form->isVisible());
        // The form closes by itself once the updater has reported that it is ready, and that
        // report needs the event loop which this wait runs.
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), CEsperaMs);
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(Status(*form), u"Atualização preparada. Fechando o aplicativo…"_s);
        // The last request was for the installer, so the download came after the manifest query
        // and nothing else was fetched later.
        QCOMPARE(FServidor->Servidor().UltimaRequisicao().Alvo,
                 TServidorAtualizacoesTeste::CaminhoInstalador());
        // The package alone: the downloads' lock lies in the user's own folder, not in the shared one.
        TAtualizacaoManifestoPacote pacote;
        // Size and hash are computed again from the published bytes, so the expected file name
        // does not depend on what the form stored.
        pacote.TamanhoBytes = FInstalador.size();
        pacote.Sha256 =
            QString::fromLatin1(QCryptographicHash::hash(FInstalador, QCryptographicHash::Sha256).toHex());
        QStringList arquivos = QDir(pacotes).entryList(QDir::Files);
        arquivos.sort();
        // Comparing the whole list also proves that no partial file is left, neither the planted
        // one nor one from this download.
        QCOMPARE(arquivos, QStringList{NomeArquivoPacote(pacote)});
    }

    // After a refusal in the updater the form stays open with update disabled and the check
    // enabled, so a new check is the way left on offer.
    void UsuarioRecusaOAtualizador()
    {
        // Must be set before the form starts the updater, since a process gets its environment
        // when it starts.
        qputenv("QUELVORA_DUPLO_RESULTADO", "cancelado");
        const auto form = Abrir(Ambiente());
        QTRY_VERIFY_WITH_TIMEOUT(Botao(*form, u"btnAtualizar"_s)->isEnabled(), CEsperaMs);
        (*FDialogos)->ResponderSim();
        form->AtualizarClick();
        QTRY_VERIFY_WITH_TIMEOUT(!form->Processando(), CEsperaMs);
        QCOMPARE(Status(*form), u"Atualização cancelada. Sua instalação permanece disponível."_s);
        QVERIFY(form->isVisible());
        QVERIFY(!Botao(*form, u"btnAtualizar"_s)->isEnabled());
        QVERIFY(Botao(*form, u"btnConsultar"_s)->isEnabled());
    }

    void ConfirmacaoNegadaNaoBaixa()
    {
        const auto form = Abrir(Ambiente());
        QTRY_VERIFY_WITH_TIMEOUT(Botao(*form, u"btnAtualizar"_s)->isEnabled(), CEsperaMs);
        (*FDialogos)->ResponderNao();
        form->AtualizarClick();
        QVERIFY(!form->Processando());
        // The single request is the manifest query made on opening; a download would have made it
        // two.
        QCOMPARE(FServidor->Servidor().QuantidadeRequisicoes(), 1);
    }

    // A package the updater failed to install is refused here, before anything is downloaded or handed over:
    // the client stays open. "falha.ini" naming another package refuses nothing.
    void PacoteQueFalhouNaoEhEntregue_data()
    {
        QTest::addColumn<QByteArray>("sha256");
        QTest::addColumn<bool>("bloqueado");
        const QByteArray sha = QCryptographicHash::hash(FInstalador, QCryptographicHash::Sha256).toHex();
        QTest::newRow("o mesmo, em maiúsculas") << sha.toUpper() << true;
        QTest::newRow("outro") << QByteArray(64, 'a') << false;
    }

    // The failure record is written before the form opens. In the blocked row its hash is in upper
    // case while toHex gives lower case, so the match must ignore case. In the other row the hash
    // is 64 times "a", which names a different package, and the update runs to Accepted.
    void PacoteQueFalhouNaoEhEntregue()
    {
        QFETCH(QByteArray, sha256);
        QFETCH(bool, bloqueado);
        const QString canal = FRaiz->Caminho(u"Quelvora/Atualizacao/quelvora-erp-desktop/estavel"_s);
        Criar(canal + u"/falha.ini"_s, "[PACOTE]\r\nSHA256=" + sha256 + "\r\nCODIGO=9001\r\n");
        const auto form = Abrir(Ambiente());
        QTRY_VERIFY_WITH_TIMEOUT(Botao(*form, u"btnAtualizar"_s)->isEnabled(), CEsperaMs);
        (*FDialogos)->ResponderSim();
        form->AtualizarClick();
        QTRY_VERIFY_WITH_TIMEOUT(!form->Processando(), CEsperaMs);
        // The operations folder shows whether a hand-off was prepared: it must be absent when the
        // package is blocked and present when it is not.
        QCOMPARE(QDir(canal + u"/operacoes"_s).exists(), !bloqueado);
        if (!bloqueado) {
            QCOMPARE(form->result(), int(QDialog::Accepted));
            return;
        }
        QCOMPARE(Status(*form),
                 CFalha + u"Este pacote falhou anteriormente e não será repetido automaticamente."_s);
        QVERIFY(form->isVisible());
        // Rejected is also the result of a QDialog that has not been closed yet, so this holds
        // together with the visibility check above.
        QCOMPARE(form->result(), int(QDialog::Rejected));
        QCOMPARE(FServidor->Servidor().QuantidadeRequisicoes(), 1);
        // QDir lists nothing for a folder that does not exist, so this passes whether or not the
        // packages folder was created.
        QVERIFY(QDir(canal + u"/pacotes"_s).entryList(QDir::Files).isEmpty());
    }

    void AtualizadorAusenteOuAntigo_data()
    {
        QTest::addColumn<QString>("atualizador");
        QTest::addColumn<QByteArray>("minimo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("ausente") << u"Ausente"_s << "{\"versao\":\"0.2.0\",\"build\":1}"_ba
                                 << u"O atualizador instalado não informa sua versão."_s;
        QTest::newRow("antigo")
            << u"Quelvora.ERP.Atualizador"_s << "{\"versao\":\"0.9.0\",\"build\":1}"_ba
            << u"Esta atualização exige um atualizador mais recente. Use o instalador oficial."_s;
    }

    void AtualizadorAusenteOuAntigo()
    {
        QFETCH(QString, atualizador);
        QFETCH(QByteArray, minimo);
        QFETCH(QString, mensagem);
        // Publishes again over init's manifest, before the form opens and reads it.
        FServidor->Publicar(FServidor->Manifesto(FInstalador).Com("atualizador_minimo", minimo), FInstalador);
        TAtualizacaoFormAmbiente ambiente = Ambiente();
        if (atualizador != u"Quelvora.ERP.Atualizador"_s)
            ambiente.PastaAplicativo = FAmbiente->Pasta(u"programa"_s);
        const auto form = Abrir(ambiente);
        QTRY_VERIFY_WITH_TIMEOUT(Botao(*form, u"btnAtualizar"_s)->isEnabled(), CEsperaMs);
        (*FDialogos)->ResponderSim();
        form->AtualizarClick();
        // Compared without waiting, because the refusal happens within the click itself.
        QCOMPARE(Status(*form), CFalha + mensagem);
        QVERIFY(!form->Processando());
        // Nothing was downloaded: the version is read first.
        QCOMPARE(FServidor->Servidor().QuantidadeRequisicoes(), 1);
    }

    // The first three columns are raw JSON values placed in the manifest as they are, which is why
    // the texts carry their own quotes and the build does not.
    void Consulta_data()
    {
        QTest::addColumn<QByteArray>("versao");
        QTest::addColumn<QByteArray>("build");
        QTest::addColumn<QByteArray>("situacao");
        QTest::addColumn<bool>("obrigatoria");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("notas");
        QTest::addColumn<bool>("disponivel");
        // The status line's tone: a new version is news, not a failure.
        QTest::addColumn<int>("tom");

        QTest::newRow("mesma versão")
            << "\"0.2.0\""_ba
            << "3"_ba
            << "\"ativo\""_ba << false << u"Você está usando a versão disponível neste canal."_s << QString()
            << false << int(stSucesso);
        QTest::newRow("suspensa") << "\"0.3.0\""_ba
                                  << "4"_ba
                                  << "\"suspenso\""_ba << false
                                  << u"A distribuição desta atualização está temporariamente suspensa."_s
                                  << QString() << false << int(stAlerta);
        QTest::newRow("obrigatória")
            << "\"0.3.0\""_ba
            << "4"_ba
            << "\"ativo\""_ba << true << u"Nova versão disponível: 0.3.0 · build 4"_s
            << u"Atualização necessária: Correção fiscal.\nCorreções no cadastro de produtos."_s << true
            << int(stInformacao);
    }

    void Consulta()
    {
        QFETCH(QByteArray, versao);
        QFETCH(QByteArray, build);
        QFETCH(QByteArray, situacao);
        QFETCH(bool, obrigatoria);
        QFETCH(QString, status);
        QFETCH(QString, notas);
        QFETCH(bool, disponivel);
        QFETCH(int, tom);
        TManifestoTeste manifesto = FServidor->Manifesto(FInstalador);
        // Com changes the manifest in place, so its return value is needed only for chaining.
        manifesto.Com("versao", versao).Com("build", build).Com("situacao", situacao);
        // The reason of a mandatory update appears ahead of the release notes, while that of a
        // suspended one is shown in neither status nor notes.
        if (obrigatoria)
            manifesto.Com("obrigatoria", "true").Com("motivo", "\"Correção fiscal.\"");
        else if (situacao == "\"suspenso\"")
            manifesto.Com("motivo", "\"Revisão do instalador.\"");
        FServidor->Publicar(manifesto, FInstalador);
        const auto form = Abrir(Ambiente());
        // Both conditions are needed: an empty status means no outcome yet, and a text may already
        // be showing while the check is still running.
        QTRY_VERIFY_WITH_TIMEOUT(!Status(*form).isEmpty() && !form->Processando(), CEsperaMs);
        QCOMPARE(Status(*form), status);
        QCOMPARE(Notas(*form), notas);
        QCOMPARE(Botao(*form, u"btnAtualizar"_s)->isEnabled(), disponivel);
        QCOMPARE(CorStatus(*form), CorTextoDoTom(static_cast<TSeloTom>(tom)));
    }

    // The missing policy is reported during opening, so nothing is awaited and the server sees no
    // request. The check stays enabled for another try.
    void SemPoliticaFalhaAoAbrir()
    {
        QVERIFY(QFile::remove(FRaiz->Caminho(u"Quelvora/Atualizacao/quelvora-erp-desktop/politica.ini"_s)));
        const auto form = Abrir(Ambiente());
        QCOMPARE(Status(*form), CFalha + u"A política de atualização deste produto não foi encontrada."_s);
        QCOMPARE(CorStatus(*form), CorTextoDoTom(stPerigo));
        QVERIFY(!form->Processando());
        QVERIFY(Botao(*form, u"btnConsultar"_s)->isEnabled());
        QCOMPARE(FServidor->Servidor().QuantidadeRequisicoes(), 0);
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_atualizacao_form)
{
    // Declared before the test object because widgets need a living application, and so also
    // destroyed after it.
    TAplicacao aplicacao(argc, argv);
    TTesteAtualizacaoForm teste;
    return QTest::qExec(&teste, argc, argv);
}

} // namespace tst_atualizacao_form

#include "tst_atualizacao_form.moc"
