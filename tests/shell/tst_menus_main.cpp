/*
 * Runs the three menu test suites one after another in a single process and under one application
 * object. A failing suite does not stop the following ones; the exit code is 1 if at least one
 * failed, otherwise 0.
 */
#include "framework/ui/aplicacao.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

int ExecutarTestesMenuItens(int argc, char **argv);
int ExecutarTestesMenuLateral(int argc, char **argv);
int ExecutarTestesMenuUsuario(int argc, char **argv);

// The menus run under the program's own application object, as in the program.
QUELVORA_PRINCIPAL_DE_TESTE(tst_menus)
{
    TAplicacao aplicacao(argc, argv);
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    DefinirIdentidadeAplicacao(QStringLiteral("Quelvora ERP"));
    int falhas = 0;
    for (const auto executar :
         {ExecutarTestesMenuItens, ExecutarTestesMenuLateral, ExecutarTestesMenuUsuario}) {
        if (executar(argc, argv) != 0)
            ++falhas;
    }
    return falhas == 0 ? 0 : 1;
}
