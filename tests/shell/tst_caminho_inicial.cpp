// The program's start-up road, run in-process against the API simulator: what ends it, which boxes it shows,
// and the SIGTERM answer (closing the window in front as the user would).
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "shell/caminho_inicial.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/janela_principal_form.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tools/api-simulator/simulador_api.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>

namespace {

const QString GIdOperacao = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

// Types the login and password into the login dialog and presses Entrar.
int Entrar(QDialog *ADialogo, const QString &ALogin, const QString &ASenha)
{
    ADialogo->show();
    QList<QLineEdit *> campos;
    for (QLineEdit *campo : ADialogo->findChildren<QLineEdit *>())
        if (campo->isVisibleTo(ADialogo))
            campos.append(campo);
    std::sort(campos.begin(), campos.end(), [ADialogo](QLineEdit *A, QLineEdit *B) {
        return A->mapTo(ADialogo, QPoint()).y() < B->mapTo(ADialogo, QPoint()).y();
    });
    if (campos.size() < 2)
        return -1;
    QTest::keyClicks(campos.at(0), ALogin);
    QTest::keyClicks(campos.at(1), ASenha);
    for (TBotao *botao : ADialogo->findChildren<TBotao *>())
        if (botao->text() == QStringLiteral("Entrar"))
            QTest::mouseClick(botao, Qt::LeftButton);
    return ADialogo->result();
}

int Continuar(QDialog *ADialogo)
{
    ADialogo->show();
    for (TBotao *botao : ADialogo->findChildren<TBotao *>())
        if (botao->text() == QStringLiteral("Continuar"))
            QTest::mouseClick(botao, Qt::LeftButton);
    return ADialogo->result();
}

TJanelaPrincipalForm *JanelaVisivel()
{
    for (QWidget *janela : QApplication::topLevelWidgets())
        if (auto *principal = qobject_cast<TJanelaPrincipalForm *>(janela);
            principal && principal->isVisible())
            return principal;
    return nullptr;
}

} // namespace

class TTesteCaminhoInicial final : public QObject
{
    Q_OBJECT

    QTemporaryDir FPasta;
    std::unique_ptr<TAmbienteSalvo> FAmbiente;
    std::unique_ptr<TSimuladorAPI> FSimulador;

    TCaminhoInicialAmbiente Ambiente(const QStringList &AParametros) const
    {
        TCaminhoInicialAmbiente ambiente;
        ambiente.Parametros = AParametros;
        ambiente.PastaPrograma = FPasta.filePath(QStringLiteral("programa"));
        return ambiente;
    }

    QString APILocal() const
    {
        return QStringLiteral("--api-local=") + QString::fromStdString(FSimulador->Origem());
    }

private Q_SLOTS:
    void initTestCase()
    {
        FAmbiente = std::make_unique<TAmbienteSalvo>(std::initializer_list<const char *>{
            "LOCALAPPDATA", "ProgramData", "QUELVORA_REGISTRO", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME",
            "QUELVORA_PASTA_BLOQUEIOS"});
        for (const char *nome : {"LOCALAPPDATA", "ProgramData", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME",
                                 "QUELVORA_PASTA_BLOQUEIOS"}) {
            const QString pasta = FPasta.filePath(QString::fromLatin1(nome));
            QVERIFY(QDir().mkpath(pasta));
            QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(nome, QFile::encodeName(pasta));
        }
        qputenv("QUELVORA_REGISTRO", QFile::encodeName(FPasta.filePath(QStringLiteral("registro.ini"))));
        QVERIFY(QDir().mkpath(FPasta.filePath(QStringLiteral("programa"))));

        FSimulador = std::make_unique<TSimuladorAPI>();
        FSimulador->Iniciar(0);
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginasShell();
    }

    void cleanupTestCase()
    {
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        FSimulador.reset();
        FAmbiente.reset();
    }

    // Whatever fails before the session exists ends the road with one error box and no login.
    void falhasAntesDoLogin_data()
    {
        QTest::addColumn<QStringList>("parametros");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("--api-local= malformado")
            << QStringList{QStringLiteral("--api-local=ftp://exemplo")} << QString();
        QTest::newRow("atualizador ausente")
            << QStringList{QStringLiteral("/OPERACAOATUALIZACAO=") + GIdOperacao, APILocal()}
            << QStringLiteral("A atualização não instalou o arquivo necessário Quelvora.ERP.Atualizador.");
        QTest::newRow("duas limpezas")
            << QStringList{QStringLiteral("/FINALIZARRETOMADAATUALIZACAO=") + GIdOperacao,
                           QStringLiteral("/finalizarretomadaatualizacao=") + GIdOperacao, APILocal()}
            << QStringLiteral("A abertura recebeu mais de uma limpeza de atualização.");
    }

    void falhasAntesDoLogin()
    {
        QFETCH(QStringList, parametros);
        QFETCH(QString, mensagem);
        TDialogosRoteirizadosInstalados dialogos;
        QCOMPARE(ExecutarCaminhoInicial(Ambiente(parametros)), 1);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro).size(), 1);
        if (!mensagem.isEmpty())
            QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro).constFirst().Texto, mensagem);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcModal).size(), 0);
        QVERIFY(!SessaoGerenciador());
    }

    void loginCanceladoEncerraComZero()
    {
        TDialogosRoteirizadosInstalados dialogos; // the unscripted login answers Rejected, as Cancelar does
        QCOMPARE(ExecutarCaminhoInicial(Ambiente({APILocal()})), 0);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcModal).size(), 1);
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QVERIFY(!SessaoGerenciador());
    }

    // SIGTERM while the login is in front closes the login, as the user's Cancelar would.
    void sinalDuranteOLoginFechaOLogin()
    {
        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal([](QDialog *ADialogo) {
            ADialogo->setWindowModality(Qt::ApplicationModal);
            ADialogo->show();
            std::raise(SIGTERM);
            QDeadlineTimer limite(5000);
            while (ADialogo->isVisible() && !limite.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return ADialogo->isVisible() ? -1 : ADialogo->result();
        });
        QCOMPARE(ExecutarCaminhoInicial(Ambiente({APILocal()})), 0);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcModal).size(), 1);
    }

    // The whole road to the main window; SIGTERM then closes the window, the loop ends and the session goes.
    void caminhoAteAJanelaPrincipalESinal()
    {
        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal([](QDialog *ADialogo) {
            return Entrar(ADialogo, QStringLiteral("operador"), QStringLiteral("operador123"));
        });
        dialogos->ResponderModal(Continuar); // one company with two units: the choice is shown
        // Inside the running loop: log out and in again as the administrator (the dialogs close while the
        // main window is hidden, which must not end the program), then SIGTERM.
        dialogos->ResponderModal([](QDialog *ADialogo) {
            return Entrar(ADialogo, QStringLiteral("admin"), QStringLiteral("admin123"));
        });
        dialogos->ResponderModal(Continuar);
        bool janelaVista = false;
        bool novoLogin = false;
        QString usuario;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, this, [&] {
            TJanelaPrincipalForm *janela = JanelaVisivel();
            if (!janela)
                return;
            if (!janelaVista) {
                janelaVista = true;
                QMetaObject::invokeMethod(
                    janela, [janela] { janela->EncerrarSessaoEEntrarNovamente(); }, Qt::QueuedConnection);
            } else if (!novoLogin && SessaoGerenciador()->LoginUsuario() == QStringLiteral("admin")) {
                novoLogin = true;
                usuario = SessaoGerenciador()->LoginUsuario();
                std::raise(SIGTERM);
            }
        });
        vigia.start(10);
        QTimer limite;
        limite.setSingleShot(true);
        connect(&limite, &QTimer::timeout, qApp, &QCoreApplication::quit);
        limite.start(20000);

        QCOMPARE(ExecutarCaminhoInicial(Ambiente({APILocal()})), 0);
        QVERIFY(limite.isActive()); // ended by the signal, not by the safety limit
        QVERIFY(janelaVista);
        QVERIFY(novoLogin);
        QCOMPARE(usuario, QStringLiteral("admin"));
        QVERIFY(!SessaoGerenciador());
        QVERIFY(!JanelaVisivel());
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcModal).size(), 4);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro).size(), 0);
    }
};

int main(int argc, char **argv)
{
    TAplicacao aplicacao(argc, argv);
    TTesteCaminhoInicial teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_caminho_inicial.moc"
