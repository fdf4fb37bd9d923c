#include "tests/support/programa_testes.h"

#include <QCoreApplication>

int ExecutarTestesProcessosAtualizador(int argc, char **argv);
int ExecutarTestesInstalacao(int argc, char **argv);
int ExecutarTestesCoordenacao(int argc, char **argv);
int ExecutarTestesInstaladorLinux(int argc, char **argv);

QUELVORA_PRINCIPAL_DE_TESTE(tst_updater)
{
    QCoreApplication aplicacao(argc, argv);
    // Every class runs even after a failure, so one run reports all of them.
    int falhas = 0;
    for (const auto executar : {ExecutarTestesProcessosAtualizador, ExecutarTestesInstalacao,
                                ExecutarTestesCoordenacao, ExecutarTestesInstaladorLinux}) {
        if (executar(argc, argv) != 0)
            ++falhas;
    }
    return falhas == 0 ? 0 : 1;
}
