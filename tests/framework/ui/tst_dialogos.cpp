/*
 * Checks the program's message and question boxes, and the scripted replacement that other tests
 * install to avoid opening windows. The real boxes are modal and hold up the caller, so a timer
 * armed beforehand inspects and answers them from inside their event loop. The remaining tests go
 * through the helper functions and confirm that calls reach whichever implementation is installed,
 * that one is always in place, and that scripted answers are used in order.
 */
#include "framework/ui/dialogos.h"
#include "tests/support/dialogos_roteirizados.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

// Lets the type travel through a test data column and QFETCH. It has to stand outside any
// namespace, because the macro specialises a Qt template.
Q_DECLARE_METATYPE(TTipoMensagem)

namespace tst_dialogos {

namespace {

// The program's own boxes are modal; this answers one from inside its event loop, the way a person would.
void QuandoAbrirCaixa(std::function<void(QMessageBox *)> AAcao)
{
    // Must be armed before the call that opens the box, since that call does not return until the
    // box is closed.
    auto *tentativa = new QTimer(qApp);
    // An interval of zero fires on each pass of the event loop, so the timer keeps looking until a
    // message box is the active modal window.
    tentativa->setInterval(0);
    QObject::connect(tentativa, &QTimer::timeout, qApp, [tentativa, AAcao] {
        if (auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, so another tick cannot answer the box twice.
            // Deletion is deferred because the timer is still emitting its own signal.
            tentativa->stop();
            tentativa->deleteLater();
            AAcao(caixa);
        }
    });
    tentativa->start();
}

QStringList TextosDosBotoes(const QMessageBox *ACaixa)
{
    QStringList textos;
    for (const QAbstractButton *botao : ACaixa->buttons())
        textos.append(botao->text());
    // The order of buttons varies with the platform's style; sorting gives the tests one list to
    // compare with.
    textos.sort();
    return textos;
}

} // namespace

class TestDialogos : public QObject
{
    Q_OBJECT

private slots:
    void mensagemDoPrograma_data();
    void mensagemDoPrograma();
    void perguntaDoPrograma_data();
    void perguntaDoPrograma();
    void ajudantesPassamPelaCosturaEmUso_data();
    void ajudantesPassamPelaCosturaEmUso();
    void costuraNuncaFicaVazia();
    void roteiroRespondeNaOrdemESemMostrarJanelas();
};

void TestDialogos::mensagemDoPrograma_data()
{
    QTest::addColumn<TTipoMensagem>("tipo");
    QTest::addColumn<QMessageBox::Icon>("icone");
    QTest::newRow("informação") << TTipoMensagem::tmInformacao << QMessageBox::Information;
    QTest::newRow("aviso") << TTipoMensagem::tmAviso << QMessageBox::Warning;
    QTest::newRow("erro") << TTipoMensagem::tmErro << QMessageBox::Critical;
}

void TestDialogos::mensagemDoPrograma()
{
    QFETCH(TTipoMensagem, tipo);
    QFETCH(QMessageBox::Icon, icone);
    QMessageBox::Icon iconeVisto = QMessageBox::NoIcon;
    QString titulo;
    QString texto;
    QStringList botoes;
    // The box is only recorded here and compared after it closes. A failed check inside the
    // callback would return without clicking, and the box would stay open with the test stuck
    // behind it.
    QuandoAbrirCaixa([&](QMessageBox *ACaixa) {
        iconeVisto = ACaixa->icon();
        titulo = ACaixa->windowTitle();
        texto = ACaixa->text();
        botoes = TextosDosBotoes(ACaixa);
        ACaixa->buttons().constFirst()->click();
    });
    TDialogosQt().MostrarMensagem(nullptr, tipo, QStringLiteral("Título"),
                                  QStringLiteral("Linha 1\nLinha 2"));
    QCOMPARE(iconeVisto, icone);
    QCOMPARE(titulo, QStringLiteral("Título"));
    QCOMPARE(texto, QStringLiteral("Linha 1\nLinha 2"));
    QCOMPARE(botoes, QStringList{QStringLiteral("OK")});
}

void TestDialogos::perguntaDoPrograma_data()
{
    QTest::addColumn<bool>("simPadrao");
    QTest::addColumn<QString>("resposta"); // a button's text, or empty for Esc
    QTest::addColumn<bool>("esperado");
    QTest::newRow("Sim padrão, escolhe Sim") << true << QStringLiteral("Sim") << true;
    QTest::newRow("Sim padrão, escolhe Não") << true << QStringLiteral("Não") << false;
    QTest::newRow("Não padrão, escolhe Sim") << false << QStringLiteral("Sim") << true;
    // Closing with Esc is no consent: the answer is No although Enter would have chosen Sim.
    QTest::newRow("Esc responde Não mesmo com Sim padrão") << true << QString() << false;
}

void TestDialogos::perguntaDoPrograma()
{
    QFETCH(bool, simPadrao);
    QFETCH(QString, resposta);
    QFETCH(bool, esperado);
    QStringList botoes;
    QString padrao;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QuandoAbrirCaixa([&](QMessageBox *ACaixa) {
        botoes = TextosDosBotoes(ACaixa);
        padrao = ACaixa->defaultButton() ? ACaixa->defaultButton()->text() : QString();
        icone = ACaixa->icon();
        if (resposta.isEmpty()) {
            QTest::keyClick(ACaixa, Qt::Key_Escape);
            return;
        }
        // The text must match a button exactly, accent included; otherwise nothing is clicked and
        // the box keeps the test waiting.
        for (QAbstractButton *botao : ACaixa->buttons()) {
            if (botao->text() == resposta)
                botao->click();
        }
    });
    const bool respondeu = TDialogosQt().Perguntar(nullptr, QStringLiteral("Confirmação"),
                                                   QStringLiteral("Continuar?"), simPadrao);
    QCOMPARE(respondeu, esperado);
    QCOMPARE(botoes, (QStringList{QStringLiteral("Não"), QStringLiteral("Sim")}));
    QCOMPARE(padrao, simPadrao ? QStringLiteral("Sim") : QStringLiteral("Não"));
    QCOMPARE(icone, QMessageBox::Question);
}

// The number in the first column selects the case in the test's switch, so the two must be changed
// together.
void TestDialogos::ajudantesPassamPelaCosturaEmUso_data()
{
    QTest::addColumn<int>("ajudante");
    QTest::addColumn<TTipoChamadaDialogo>("tipo");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("MostrarInformacao")
        << 0 << TTipoChamadaDialogo::tcInformacao << QStringLiteral("Informação");
    QTest::newRow("MostrarAviso") << 1 << TTipoChamadaDialogo::tcAviso << QStringLiteral("Aviso");
    QTest::newRow("MostrarErro") << 2 << TTipoChamadaDialogo::tcErro << QStringLiteral("Erro");
    QTest::newRow("Confirmar") << 3 << TTipoChamadaDialogo::tcPergunta << QStringLiteral("Confirmação");
}

void TestDialogos::ajudantesPassamPelaCosturaEmUso()
{
    QFETCH(int, ajudante);
    QFETCH(TTipoChamadaDialogo, tipo);
    QFETCH(QString, titulo);
    TDialogosRoteirizadosInstalados dialogos;
    QWidget pai;
    const QString texto = QStringLiteral("Deseja realmente excluir \"Caixa\"?");
    switch (ajudante) {
    case 0:
        MostrarInformacao(&pai, texto);
        break;
    case 1:
        MostrarAviso(&pai, texto);
        break;
    case 2:
        MostrarErro(&pai, texto);
        break;
    case 3:
        // Queued before the question; unscripted, it would be counted and the last check below
        // would fail.
        dialogos->ResponderNao();
        QCOMPARE(Confirmar(&pai, texto), false);
        break;
    }
    QCOMPARE(dialogos->Chamadas().size(), 1);
    const TChamadaDialogo chamada = dialogos->Chamadas().constFirst();
    QCOMPARE(chamada.Tipo, tipo);
    QCOMPARE(chamada.Titulo, titulo);
    QCOMPARE(chamada.Texto, texto);
    QCOMPARE(chamada.Pai.data(), &pai);
    QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
}

// Passing null puts the real boxes back instead of leaving nothing installed. The inner block
// shows that the scripted ones last only as long as their installer. The implementation found at
// the start is restored at the end for the tests that follow.
void TestDialogos::costuraNuncaFicaVazia()
{
    const auto anterior = DefinirDialogos(nullptr);
    QVERIFY(dynamic_cast<TDialogosQt *>(Dialogos().get()));
    {
        TDialogosRoteirizadosInstalados dialogos;
        QCOMPARE(Dialogos().get(), &*dialogos);
    }
    QVERIFY(dynamic_cast<TDialogosQt *>(Dialogos().get()));
    DefinirDialogos(anterior);
}

void TestDialogos::roteiroRespondeNaOrdemESemMostrarJanelas()
{
    TDialogosRoteirizadosInstalados dialogos;
    dialogos->ResponderSim();
    // Runs in place of showing the window: it fills the field as a user would, and the number it
    // returns becomes ExecutarModal's result.
    dialogos->ResponderModal([](QDialog *ADialogo) {
        ADialogo->findChild<QLineEdit *>()->setText(QStringLiteral("preenchido"));
        return int(QDialog::Accepted);
    });
    QDialog janela;
    janela.setWindowTitle(QStringLiteral("Janela"));
    auto *campo = new QLineEdit(&janela);

    QCOMPARE(Confirmar(nullptr, QStringLiteral("Primeira?"), false), true);
    QCOMPARE(ExecutarModal(&janela), int(QDialog::Accepted));
    QCOMPARE(campo->text(), QStringLiteral("preenchido"));
    QVERIFY(!janela.isVisible());
    // Unscripted: the question's default, a rejected window, and both counted.
    QCOMPARE(Confirmar(nullptr, QStringLiteral("Segunda?"), true), true);
    QCOMPARE(ExecutarModal(&janela), int(QDialog::Rejected));
    QCOMPARE(dialogos->ChamadasSemRoteiro(), 2);
    QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcModal).constFirst().Titulo,
             QStringLiteral("Janela"));
}

} // namespace tst_dialogos

// Creates no application object, so the caller must already have one: the tests open widgets and
// use qApp. The result is 0 when all of them pass.
int ExecutarTestesDialogos(int argc, char **argv)
{
    using namespace tst_dialogos;
    TestDialogos teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_dialogos.moc"
