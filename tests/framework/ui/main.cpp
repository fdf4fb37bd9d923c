#include "framework/ui/aplicacao.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

int ExecutarTestesDialogos(int argc, char **argv);
int ExecutarTestesAplicacao(int argc, char **argv);
int ExecutarTestesFormBase(int argc, char **argv);
int ExecutarTestesValidacao(int argc, char **argv);
int ExecutarTestesOperacaoRemota(int argc, char **argv);

// The screens run under the program's own application object, so an exception that leaves a handler takes
// the same path here as in the program (QTEST_MAIN would build a plain QApplication).
QUELVORA_PRINCIPAL_DE_TESTE(tst_ui_formularios)
{
    TAplicacao aplicacao(argc, argv);
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    DefinirIdentidadeAplicacao(QStringLiteral("Quelvora ERP"));
    int falhas = 0;
    for (const auto executar : {ExecutarTestesDialogos, ExecutarTestesAplicacao, ExecutarTestesFormBase,
                                ExecutarTestesValidacao, ExecutarTestesOperacaoRemota}) {
        if (executar(argc, argv) != 0)
            ++falhas;
    }
    return falhas == 0 ? 0 : 1;
}
