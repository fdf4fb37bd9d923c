/*
 * Runs the five test classes one after another under a single QCoreApplication and folds their
 * separate results into one exit code.
 */
#include "tests/support/programa_testes.h"

#include <QCoreApplication>

int ExecutarTestesFormatar(int argc, char **argv);
int ExecutarTestesTexto(int argc, char **argv);
int ExecutarTestesExpressaoRegular(int argc, char **argv);
int ExecutarTestesArquivoIni(int argc, char **argv);
int ExecutarTestesArquivoAtomico(int argc, char **argv);

QUELVORA_PRINCIPAL_DE_TESTE(tst_base)
{
    QCoreApplication aplicacao(argc, argv);
    // Every class runs even after a failure, so one run reports all of them.
    int falhas = 0;
    for (const auto executar : {ExecutarTestesFormatar, ExecutarTestesTexto, ExecutarTestesExpressaoRegular,
                                ExecutarTestesArquivoIni, ExecutarTestesArquivoAtomico}) {
        if (executar(argc, argv) != 0)
            ++falhas;
    }
    // The count becomes 0 or 1: three failing classes still end the program with 1, not 3.
    return falhas == 0 ? 0 : 1;
}
