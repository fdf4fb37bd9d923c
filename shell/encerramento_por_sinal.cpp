#include "shell/encerramento_por_sinal.h"

#include "framework/base/excecoes.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the signal handler, [1] read by the event loop.
int GPar[2] = {-1, -1};
struct sigaction GAcaoAnterior;

void AoReceberSinal(int)
{
    const int erroSalvo = errno;
    const char byte = 1;
    // Async-signal-safe: a full socket already holds a pending request, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t escrito = ::write(GPar[0], &byte, 1);
    errno = erroSalvo;
}

// How soon a dialog that refused to close is asked again.
constexpr int IntervaloNovaTentativaMs = 250;

} // namespace

TEncerramentoPorSinal::TEncerramentoPorSinal(QObject *AParent)
    : QObject(AParent)
{
    if (GPar[0] != -1)
        throw EInvalidOpException(QStringLiteral("O tratamento do sinal de encerramento já foi instalado."));
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, GPar) != 0)
        LevantarErroSistema(QStringLiteral("Não foi possível preparar o tratamento do sinal de encerramento"),
                            errno);
    FNotificador = new QSocketNotifier(GPar[1], QSocketNotifier::Read, this);
    connect(FNotificador, &QSocketNotifier::activated, this, &TEncerramentoPorSinal::SinalRecebido);
    FProximoPasso = new QTimer(this);
    FProximoPasso->setSingleShot(true);
    connect(FProximoPasso, &QTimer::timeout, this, &TEncerramentoPorSinal::ProsseguirEncerramento);

    struct sigaction acao = {};
    acao.sa_handler = AoReceberSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &acao, &GAcaoAnterior) != 0) {
        const int erro = errno;
        ::close(GPar[0]);
        ::close(GPar[1]);
        GPar[0] = GPar[1] = -1;
        LevantarErroSistema(QStringLiteral("Não foi possível preparar o tratamento do sinal de encerramento"),
                            erro);
    }
}

TEncerramentoPorSinal::~TEncerramentoPorSinal()
{
    ::sigaction(SIGTERM, &GAcaoAnterior, nullptr);
    delete FNotificador;
    ::close(GPar[0]);
    ::close(GPar[1]);
    GPar[0] = GPar[1] = -1;
}

void TEncerramentoPorSinal::SinalRecebido()
{
    char descartados[64];
    while (::read(GPar[1], descartados, sizeof descartados) > 0) {
    }
    FEncerramentoPendente = true;
    ProsseguirEncerramento();
    Q_EMIT EncerramentoSolicitado();
}

void TEncerramentoPorSinal::ProsseguirEncerramento()
{
    if (!FEncerramentoPendente)
        return;
    // A pop-up (a menu, a list of suggestions) goes as a click elsewhere takes it. Bounded: one that does
    // not go must not hold the close here.
    for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();

    if (QWidget *modal = QApplication::activeModalWidget()) {
        // The next step runs once control is back in an event loop, which is after this dialog's own loop has
        // returned to the code that opened it. A refused close is tried again a little later.
        FProximoPasso->start(modal->close() ? 0 : IntervaloNovaTentativaMs);
        return;
    }
    FEncerramentoPendente = false;
    // A hidden main window (between the dialogs of a logout) has nothing to close, and closing it would not
    // end its loop: the loop ends here instead.
    if (FJanelaPrincipal && FJanelaPrincipal->isVisible())
        FJanelaPrincipal->close();
    else
        QCoreApplication::quit();
}
