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
#include "tests/support/programa_testes.h"
#include "tools/api-simulator/simulador_api.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>

namespace tst_caminho_inicial {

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

void SinalNoProximoCiclo()
{
    QTimer::singleShot(0, qApp, [] { std::raise(SIGTERM); });
}

// A dialog that refuses to close while it works, as the update dialog does during a download.
class TDialogoOcupado final : public QDialog
{
public:
    using QDialog::QDialog;
    bool Ocupado = true;

protected:
    void closeEvent(QCloseEvent *AEvento) override
    {
        if (Ocupado)
            AEvento->ignore();
        else
            QDialog::closeEvent(AEvento);
    }
    void reject() override
    {
        if (!Ocupado)
            QDialog::reject();
    }
};

// What a page does with windows in front of the main window when SIGTERM comes; each answers what its
// windows answered, for the row to compare.
struct TCenarioSinal
{
    const char *Nome;
    std::function<QStringList(QWidget *AJanela)> Executar;
    QStringList Respostas;
};

QString SimNao(bool AResposta)
{
    return AResposta ? QStringLiteral("Sim") : QStringLiteral("Não");
}

const QList<TCenarioSinal> &CenariosSinal()
{
    static const QList<TCenarioSinal> Cenarios = {
        {"uma caixa de mensagem",
         [](QWidget *AJanela) {
             SinalNoProximoCiclo();
             MostrarAviso(AJanela, QStringLiteral("Aviso aberto."));
             return QStringList{QStringLiteral("aviso fechado")};
         },
         {QStringLiteral("aviso fechado")}},
        // The question's close is its No, though Sim is the default.
        {"uma pergunta dentro de um diálogo",
         [](QWidget *AJanela) {
             QDialog dialogo(AJanela);
             bool resposta = true;
             QTimer::singleShot(0, &dialogo, [&] {
                 SinalNoProximoCiclo();
                 resposta = Confirmar(&dialogo, QStringLiteral("Descartar as alterações?"));
             });
             const int resultado = ExecutarModal(&dialogo);
             return QStringList{SimNao(resposta), QString::number(resultado)};
         },
         {QStringLiteral("Não"), QString::number(QDialog::Rejected)}},
        // The code that opened the first box runs on and opens another: it is closed in turn.
        {"outra caixa aberta depois da primeira",
         [](QWidget *AJanela) {
             SinalNoProximoCiclo();
             MostrarAviso(AJanela, QStringLiteral("Aviso aberto."));
             const bool resposta = Confirmar(AJanela, QStringLiteral("Tentar novamente?"));
             return QStringList{QStringLiteral("aviso fechado"), SimNao(resposta)};
         },
         {QStringLiteral("aviso fechado"), QStringLiteral("Não")}},
        // Refused while it works, as the person's close is; closed once it lets go, and the program ends.
        {"um diálogo que recusa fechar por um tempo",
         [](QWidget *AJanela) {
             TDialogoOcupado dialogo(AJanela);
             QElapsedTimer relogio;
             relogio.start();
             QTimer::singleShot(400, &dialogo, [&] { dialogo.Ocupado = false; });
             SinalNoProximoCiclo();
             const int resultado = ExecutarModal(&dialogo);
             return QStringList{QString::number(resultado), relogio.elapsed() >= 400
                                                                ? QStringLiteral("depois de liberado")
                                                                : QStringLiteral("antes de liberado")};
         },
         {QString::number(QDialog::Rejected), QStringLiteral("depois de liberado")}},
    };
    return Cenarios;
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

    // Ends the road's loop after 20 s, should nothing else end it; a spent limit tells the test so.
    static void IniciarLimite(QTimer &ALimite)
    {
        ALimite.setSingleShot(true);
        connect(&ALimite, &QTimer::timeout, qApp, &QCoreApplication::quit);
        ALimite.start(20000);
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
        IniciarLimite(limite);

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

    // SIGTERM with windows in front of the main window: each is closed as the person would close it, front to
    // back, then the main window, and the program ends as if the person had closed it.
    void sinalComDialogoAberto_data()
    {
        QTest::addColumn<int>("cenario");
        for (int i = 0; i < CenariosSinal().size(); ++i)
            QTest::newRow(CenariosSinal().at(i).Nome) << i;
    }

    void sinalComDialogoAberto()
    {
        QFETCH(int, cenario);
        const TCenarioSinal &caso = CenariosSinal().at(cenario);

        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal([](QDialog *ADialogo) {
            return Entrar(ADialogo, QStringLiteral("operador"), QStringLiteral("operador123"));
        });
        dialogos->ResponderModal(Continuar);
        bool iniciado = false;
        QStringList respostas;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, this, [&] {
            TJanelaPrincipalForm *janela = JanelaVisivel();
            if (!janela || iniciado)
                return;
            iniciado = true;
            // The windows are real ones, run modally as the program runs them.
            const std::shared_ptr<IDialogos> roteirizados = DefinirDialogos(std::make_shared<TDialogosQt>());
            respostas = caso.Executar(janela);
            DefinirDialogos(roteirizados);
        });
        vigia.start(10);
        QTimer limite;
        IniciarLimite(limite);

        QCOMPARE(ExecutarCaminhoInicial(Ambiente({APILocal()})), 0);
        QVERIFY(limite.isActive()); // ended by the signal, not by the safety limit
        QVERIFY(iniciado);
        QCOMPARE(respostas, caso.Respostas);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!SessaoGerenciador());
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcModal).size(), 2);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro).size(), 0);
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_caminho_inicial)
{
    TAplicacao aplicacao(argc, argv);
    TTesteCaminhoInicial teste;
    return QTest::qExec(&teste, argc, argv);
}

} // namespace tst_caminho_inicial

#include "tst_caminho_inicial.moc"
