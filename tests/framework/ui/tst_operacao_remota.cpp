/*
 * Runs TOperacaoRemota::Executar on real worker threads and checks that each outcome comes back on
 * the interface thread, or not at all once the screen or its cycle has ended. Outcomes travel
 * through the event loop, so a test polls with QTRY_COMPARE, or waits in AguardarOperacoes and
 * then calls processEvents itself. Between those last two steps an outcome is queued but
 * undelivered, which is where a screen can still close. TTrava blocks a worker inside its call so
 * that the test, not the scheduler, decides the order of events, while TTela plays the screen
 * whose closing ends the cycle.
 */
#include "framework/base/excecoes.h"
#include "framework/ui/operacao_remota.h"
#include "tests/support/dialogos_roteirizados.h"

#include <QCloseEvent>
#include <QThread>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <future>
#include <stdexcept>

namespace tst_operacao_remota {

namespace {

// A screen that runs operations: its cycle ends when it closes.
class TTela final : public QWidget
{
public:
    // Shared so that a test can watch it through a weak_ptr and see when its last owner lets go.
    std::shared_ptr<TOperacaoRemotaCiclo> Ciclo = std::make_shared<TOperacaoRemotaCiclo>();
    QStringList Entregas;

    // Both callbacks capture this, so without AGuarda the cycle is all a caller passes to keep a
    // late outcome away from the screen.
    void Executar(TOperacaoRemotaProcedimento AExecutar, QObject *AGuarda = nullptr)
    {
        TOperacaoRemota::Executar(
            Ciclo, std::move(AExecutar), [this] { Entregas.append(QStringLiteral("concluído")); },
            [this](const QString &AMensagem) { Entregas.append(QStringLiteral("falhou: ") + AMensagem); },
            AGuarda);
    }

protected:
    void closeEvent(QCloseEvent *AEvento) override
    {
        // An outcome already queued at this point finds the cycle ended when the event loop
        // reaches it.
        Ciclo->Encerrar();
        QWidget::closeEvent(AEvento);
    }
};

// Holds a worker inside its call until the test lets it go; always lets go, even when a check failed.
class TTrava final
{
public:
    TTrava()
        : FFuturo(FPromessa.get_future().share())
    {}
    ~TTrava() { Liberar(); }

    TOperacaoRemotaProcedimento Esperar(std::function<void()> ADepois = {}) const
    {
        // The shared future is captured by value, so the waiting worker never refers to the TTrava
        // itself. ADepois is tested because calling an empty std::function throws.
        return [futuro = FFuturo, ADepois] {
            futuro.wait();
            if (ADepois)
                ADepois();
        };
    }

    // A second set_value on the same promise would throw, and the destructor calls this again
    // after a test has released by hand. The flag makes the repeat do nothing.
    void Liberar()
    {
        if (!FLiberada) {
            FLiberada = true;
            FPromessa.set_value();
        }
    }

private:
    // Must stay declared before FFuturo: members are built in declaration order, and the
    // constructor takes the future from this promise.
    std::promise<void> FPromessa;
    std::shared_future<void> FFuturo;
    bool FLiberada = false;
};

// When the screen ends relative to the worker: before there is an outcome, after it is queued but
// not yet processed, or by a plain delete that skips closeEvent and so never calls Encerrar.
enum class TFechamento
{
    fcDuranteAChamada,
    fcEntreAFilaEAEntrega,
    fcTelaDestruidaSemEncerrar
};

} // namespace

} // namespace tst_operacao_remota

// The macro specialises a Qt template and so needs global scope, which is why the namespace closes
// and reopens around it. It must come before the type is used as a test data column.
Q_DECLARE_METATYPE(tst_operacao_remota::TFechamento)

namespace tst_operacao_remota {

class TestOperacaoRemota : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void desfechoEntregueNaThreadDaInterface_data();
    void desfechoEntregueNaThreadDaInterface();
    void telaFechadaNaoRecebeNada_data();
    void telaFechadaNaoRecebeNada();
    void cicloEncerradoNaoIniciaThread();
    void argumentosNulosAntesDeIniciar_data();
    void argumentosNulosAntesDeIniciar();
    void operacoesDoMesmoCicloSeSobrepoemEEntregamNaOrdemDaFila();
    void excecaoNaEntregaChegaACaixaDeErro();
    void cicloNaoVoltaAAtivo();
};

void TestOperacaoRemota::cleanup()
{
    // Waiting comes before processing: a worker still running could queue its outcome after
    // processEvents and have it delivered in the middle of the next test.
    QVERIFY(TOperacaoRemota::AguardarOperacoes(30000));
    QCoreApplication::processEvents();
}

void TestOperacaoRemota::desfechoEntregueNaThreadDaInterface_data()
{
    QTest::addColumn<int>("lancar"); // 0 nothing, 1 Exception, 2 std::exception, 3 anything else
    QTest::addColumn<QString>("entrega");
    QTest::newRow("sucesso") << 0 << QStringLiteral("concluído");
    QTest::newRow("Exception") << 1 << QStringLiteral("falhou: Sessão expirada.");
    QTest::newRow("std::exception") << 2 << QStringLiteral("falhou: conexão recusada");
    QTest::newRow("qualquer outra") << 3 << QStringLiteral("falhou: Ocorreu um erro inesperado.");
}

void TestOperacaoRemota::desfechoEntregueNaThreadDaInterface()
{
    QFETCH(int, lancar);
    QFETCH(QString, entrega);
    // Atomic because the worker writes it. threadDaEntrega is a plain pointer because the
    // callbacks are expected on this same thread.
    std::atomic<QThread *> threadDaChamada = nullptr;
    QThread *threadDaEntrega = nullptr;
    auto ciclo = std::make_shared<TOperacaoRemotaCiclo>();
    QStringList entregas;
    TOperacaoRemota::Executar(
        ciclo,
        [&threadDaChamada, lancar] {
            threadDaChamada = QThread::currentThread();
            if (lancar == 1)
                throw Exception(QStringLiteral("Sessão expirada."));
            if (lancar == 2)
                throw std::runtime_error("conexão recusada");
            if (lancar == 3)
                throw 7;
        },
        [&] {
            threadDaEntrega = QThread::currentThread();
            entregas.append(QStringLiteral("concluído"));
        },
        [&](const QString &AMensagem) {
            threadDaEntrega = QThread::currentThread();
            entregas.append(QStringLiteral("falhou: ") + AMensagem);
        });
    // Runs the event loop until the outcome arrives. Comparing the whole list also fails if both
    // callbacks ran.
    QTRY_COMPARE(entregas, QStringList{entrega});
    QCOMPARE(threadDaEntrega, qApp->thread());
    QVERIFY(threadDaChamada.load() != nullptr);
    QVERIFY(threadDaChamada.load() != qApp->thread());
}

void TestOperacaoRemota::telaFechadaNaoRecebeNada_data()
{
    QTest::addColumn<TFechamento>("fechamento");
    QTest::newRow("fechada durante a chamada") << TFechamento::fcDuranteAChamada;
    QTest::newRow("fechada entre a fila e a entrega") << TFechamento::fcEntreAFilaEAEntrega;
    QTest::newRow("destruída sem encerrar o ciclo") << TFechamento::fcTelaDestruidaSemEncerrar;
}

void TestOperacaoRemota::telaFechadaNaoRecebeNada()
{
    QFETCH(TFechamento, fechamento);
    auto *tela = new TTela;
    QPointer<TTela> guarda = tela;
    tela->show();
    // Weak, so that the test itself does not keep the cycle alive and expired() at the end speaks
    // for the other owners.
    const std::weak_ptr<IOperacaoRemotaCiclo> ciclo = tela->Ciclo;
    // Each callback touches the screen, so a delivery to a destroyed one would be a use after free.
    auto sentinela = std::make_shared<int>(0);
    TTrava trava;
    // Each callback owns a copy of sentinela, so its count falls back to 1 only when the operation
    // has destroyed both. The screen is also passed as AGuarda, which matters in the case where
    // nobody ends the cycle.
    TOperacaoRemota::Executar(
        tela->Ciclo, trava.Esperar(),
        [tela, sentinela] { tela->Entregas.append(QStringLiteral("concluído")); },
        [tela, sentinela](const QString &) { tela->Entregas.append(QStringLiteral("falhou")); }, tela);

    switch (fechamento) {
    case TFechamento::fcDuranteAChamada:
        // Closing only hides this screen, so guarda stays set and Entregas can still be read
        // below.
        tela->close();
        trava.Liberar();
        QVERIFY(TOperacaoRemota::AguardarOperacoes(30000));
        break;
    case TFechamento::fcEntreAFilaEAEntrega:
        trava.Liberar();
        // The worker has queued the outcome and finished; nothing was processed on this thread meanwhile.
        QVERIFY(TOperacaoRemota::AguardarOperacoes(30000));
        tela->close();
        break;
    case TFechamento::fcTelaDestruidaSemEncerrar:
        trava.Liberar();
        QVERIFY(TOperacaoRemota::AguardarOperacoes(30000));
        delete tela;
        break;
    }
    // Gives a queued outcome its chance to run; without this the empty list below would prove
    // nothing.
    QCoreApplication::processEvents();

    if (guarda)
        QVERIFY(guarda->Entregas.isEmpty());
    // The operation let go of everything it held.
    QCOMPARE(sentinela.use_count(), 1L);
    // Deleting null is harmless when the screen is already gone. Otherwise this drops the screen's
    // share of the cycle, which then expires only if the operation kept none.
    delete guarda.data();
    QVERIFY(ciclo.expired());
}

void TestOperacaoRemota::cicloEncerradoNaoIniciaThread()
{
    TTela tela;
    tela.Ciclo->Encerrar();
    std::atomic<bool> executou = false;
    tela.Executar([&executou] { executou = true; });
    // Read straight after the call, before events are processed, so a worker that had been started
    // would still have a chance to show up in the count.
    QCOMPARE(TOperacaoRemota::OperacoesEmExecucao(), 0);
    QCoreApplication::processEvents();
    QVERIFY(!executou);
    QVERIFY(tela.Entregas.isEmpty());
}

void TestOperacaoRemota::argumentosNulosAntesDeIniciar_data()
{
    // Each row expects the name of its lowest set bit, which fixes the order of the checks: 6 is 2
    // + 4, so AExecutar is reported before AConcluir.
    QTest::addColumn<int>("nulos"); // bits: 1 ACiclo, 2 AExecutar, 4 AConcluir, 8 AFalhar
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("ACiclo primeiro") << 15 << QStringLiteral("ACiclo");
    QTest::newRow("AExecutar antes de AConcluir") << 6 << QStringLiteral("AExecutar");
    QTest::newRow("AConcluir antes de AFalhar") << 12 << QStringLiteral("AConcluir");
    QTest::newRow("só AFalhar") << 8 << QStringLiteral("AFalhar");
}

void TestOperacaoRemota::argumentosNulosAntesDeIniciar()
{
    QFETCH(int, nulos);
    QFETCH(QString, mensagem);
    std::atomic<bool> executou = false;
    QString recebida;
    try {
        TOperacaoRemota::Executar((nulos & 1) ? nullptr : std::make_shared<TOperacaoRemotaCiclo>(),
                                  (nulos & 2) ? TOperacaoRemotaProcedimento()
                                              : [&executou] { executou = true; },
                                  (nulos & 4) ? TOperacaoRemotaProcedimento() : [] {},
                                  (nulos & 8) ? TOperacaoRemotaFalha() : [](const QString &) {});
    } catch (const EArgumentNilException &e) {
        // The exception's message is the bare parameter name. If nothing is thrown, recebida stays
        // empty and the comparison fails.
        recebida = e.Message();
    }
    QCOMPARE(recebida, mensagem);
    QCOMPARE(TOperacaoRemota::OperacoesEmExecucao(), 0);
    QVERIFY(!executou);
}

void TestOperacaoRemota::operacoesDoMesmoCicloSeSobrepoemEEntregamNaOrdemDaFila()
{
    TTela tela;
    TTrava travaA;
    TTrava travaB;
    std::atomic<int> dentro = 0;
    std::atomic<int> maximoDentro = 0;
    const auto contar = [&] {
        const int agora = ++dentro;
        int maximo = maximoDentro;
        // Raises the peak without losing an update. If both workers read 0 and one stores 1, the
        // other's exchange fails and reloads 1; as 2 > 1, it tries again and stores 2.
        while (agora > maximo && !maximoDentro.compare_exchange_weak(maximo, agora)) {
        }
    };
    const auto sair = [&] { --dentro; };
    TOperacaoRemota::Executar(
        tela.Ciclo,
        [&, esperar = travaA.Esperar()] {
            contar();
            esperar();
            sair();
        },
        [&tela] { tela.Entregas.append(QStringLiteral("A")); }, [](const QString &) {});
    TOperacaoRemota::Executar(
        tela.Ciclo,
        [&, esperar = travaB.Esperar()] {
            contar();
            esperar();
            sair();
        },
        [&tela] { tela.Entregas.append(QStringLiteral("B")); }, [](const QString &) {});
    // Neither trap is open yet, so a peak of 2 means both calls were inside at once and the second
    // did not wait for the first.
    QTRY_COMPARE(maximoDentro.load(), 2);

    // B started last but is released first, and its delivery is awaited before A is let go. The
    // order therefore follows completion, not start.
    travaB.Liberar();
    QTRY_COMPARE(tela.Entregas, QStringList{QStringLiteral("B")});
    travaA.Liberar();
    QTRY_COMPARE(tela.Entregas, (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
}

void TestOperacaoRemota::excecaoNaEntregaChegaACaixaDeErro()
{
    TDialogosRoteirizadosInstalados dialogos;
    auto ciclo = std::make_shared<TOperacaoRemotaCiclo>();
    // The call succeeds and AConcluir throws. The error must reach the dialog, since AFalhar here
    // does nothing with it.
    TOperacaoRemota::Executar(
        ciclo, [] {}, [] { throw Exception(QStringLiteral("Resposta inválida da API.")); },
        [](const QString &) {});
    QTRY_COMPARE(dialogos->Chamadas().size(), 1);
    QCOMPARE(dialogos->Chamadas().constFirst().Tipo, TTipoChamadaDialogo::tcErro);
    QCOMPARE(dialogos->Chamadas().constFirst().Texto, QStringLiteral("Resposta inválida da API."));
}

void TestOperacaoRemota::cicloNaoVoltaAAtivo()
{
    TOperacaoRemotaCiclo ciclo;
    QVERIFY(ciclo.EstaAtivo());
    ciclo.Encerrar();
    // Ending twice is allowed and leaves the cycle ended.
    ciclo.Encerrar();
    QVERIFY(!ciclo.EstaAtivo());
}

} // namespace tst_operacao_remota

// qExec returns the number of failed checks, so zero means success.
int ExecutarTestesOperacaoRemota(int argc, char **argv)
{
    using namespace tst_operacao_remota;
    TestOperacaoRemota teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_operacao_remota.moc"
