#include "tests/support/programa_testes.h"

#include <QCoreApplication>

int ExecutarTestesObjetosNomeados(int argc, char **argv);
int ExecutarTestesExecucaoUnica(int argc, char **argv);

QUELVORA_PRINCIPAL_DE_TESTE(tst_platform_objetos)
{
    QCoreApplication aplicacao(argc, argv);
    // Every class runs even after a failure, so one run reports all of them.
    int falhas = 0;
    for (const auto executar : {ExecutarTestesObjetosNomeados, ExecutarTestesExecucaoUnica}) {
        if (executar(argc, argv) != 0)
            ++falhas;
    }
    return falhas == 0 ? 0 : 1;
}
