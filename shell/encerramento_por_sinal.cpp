#include "shell/encerramento_por_sinal.h"

#include "framework/base/excecoes.h"

#include <QApplication>
#include <QSocketNotifier>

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
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    else if (FJanelaPrincipal)
        FJanelaPrincipal->close();
    else
        QCoreApplication::quit();
    Q_EMIT EncerramentoSolicitado();
}
