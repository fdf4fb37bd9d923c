// Companion process of tst_platform_objetos: holds a named mutex or event, or sets an event, from another
// process, so the test meets holders it can kill with SIGKILL. It prints "pronto" once it holds what it was
// asked to (the "reter" mode adds the process id of the child it started).
//
//   auxiliar_objetos mutex <name>              (holds the mutex until its standard input closes)
//   auxiliar_objetos evento <name> [definir]   (creates the event, optionally sets it, holds it likewise)
//   auxiliar_objetos definir <name> <ms>       (opens the event, waits ms, sets it and ends; 3 when missing)
//   auxiliar_objetos esperar <ms>              (waits ms and ends)
//   auxiliar_objetos reter <mutex> <event>     (holds both, starts "esperar" as a child, holds until EOF)

#include "framework/base/excecoes.h"
#include "platform/evento_nomeado.h"
#include "platform/mutex_nomeado.h"
#include "tests/support/processo_auxiliar.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

void Dormir(const QString &AMilissegundos)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(AMilissegundos.toInt()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    const QString modo = argumentos.value(1);
    try {
        if (modo == QStringLiteral("mutex") && argumentos.size() == 3) {
            TMutexNomeado mutex(argumentos.at(2));
            AvisarPronto();
            EsperarFimEntrada();
            return 0;
        }
        if (modo == QStringLiteral("evento") && argumentos.size() >= 3) {
            const auto evento = TEventoNomeado::Criar(argumentos.at(2));
            if (argumentos.value(3) == QStringLiteral("definir"))
                evento->Definir();
            AvisarPronto();
            EsperarFimEntrada();
            return 0;
        }
        if (modo == QStringLiteral("definir") && argumentos.size() == 4) {
            const auto evento = TEventoNomeado::Abrir(argumentos.at(2));
            if (!evento)
                return 3;
            AvisarPronto();
            Dormir(argumentos.at(3));
            evento->Definir();
            return 0;
        }
        if (modo == QStringLiteral("esperar") && argumentos.size() == 3) {
            AvisarPronto();
            Dormir(argumentos.at(2));
            return 0;
        }
        if (modo == QStringLiteral("reter") && argumentos.size() == 4) {
            TMutexNomeado mutex(argumentos.at(2));
            const auto evento = TEventoNomeado::Criar(argumentos.at(3));
            // The child must outlive this process for the test to see whether it kept anything alive; the
            // test ends it by its process id.
            QProcess filho;
            filho.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("esperar"), QStringLiteral("30000")});
            // Its "pronto" is read before this process reports, so the child never writes to a pipe whose
            // reader the test has already killed.
            while (!filho.canReadLine()) {
                if (!filho.waitForReadyRead(10000))
                    return 4;
            }
            if (filho.readLine() != "pronto\n")
                return 4;
            AvisarPronto(QByteArray::number(filho.processId()));
            EsperarFimEntrada();
            filho.kill();
            filho.waitForFinished();
            return 0;
        }
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fputs("uso: auxiliar_objetos mutex|evento|definir|esperar|reter ...\n", stderr);
    return 2;
}
