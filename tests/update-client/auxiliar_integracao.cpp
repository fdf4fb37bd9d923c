// Companion process of tst_update_client: the other side of a named object, in another process.
//
//   auxiliar_integracao evento <name>    creates the event, prints "pronto", holds it until its standard
//                                        input closes, then prints "definido" or "nao-definido"
//   auxiliar_integracao marcador <name>  prints "detido" when some process holds the marker, else "livre"

#include "framework/base/excecoes.h"
#include "platform/evento_nomeado.h"
#include "platform/mutex_nomeado.h"
#include "tests/support/processo_auxiliar.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    try {
        if (argumentos.size() == 3 && argumentos.at(1) == QStringLiteral("evento")) {
            const auto evento = TEventoNomeado::Criar(argumentos.at(2));
            AvisarPronto();
            EsperarFimEntrada();
            std::fputs(evento->EstaDefinido() ? "definido\n" : "nao-definido\n", stdout);
            return 0;
        }
        if (argumentos.size() == 3 && argumentos.at(1) == QStringLiteral("marcador")) {
            std::fputs(TMutexNomeado::PossuiDetentor(argumentos.at(2)) ? "detido\n" : "livre\n", stdout);
            return 0;
        }
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fputs("uso: auxiliar_integracao evento|marcador <nome>\n", stderr);
    return 2;
}
