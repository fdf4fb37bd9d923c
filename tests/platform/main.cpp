#include "platform/biblioteca_criptografica.h"
#include "platform/pastas_sistema.h"
#include "tests/support/programa_testes.h"

#include <QCoreApplication>

int ExecutarTestesPastasRegistro(int argc, char **argv);
int ExecutarTestesProtecaoDados(int argc, char **argv);
int ExecutarTestesExecutavelVersao(int argc, char **argv);
int ExecutarTestesAleatorioCriptografia(int argc, char **argv);

// The program's folder takes another path before the application object exists; only here can a test see
// that path.
QString GPastaDoProgramaSemAplicacao;
// What the first load of the crypto table left, before anything else used OpenSSL: this binary links OpenSSL
// itself, so nothing may start it before the table does, as in the program.
bool GBibliotecaCriptograficaPreparada = false;

QUELVORA_PRINCIPAL_DE_TESTE(tst_platform)
{
    GBibliotecaCriptograficaPreparada = BibliotecaCriptograficaSemTextosDeErro();
    GPastaDoProgramaSemAplicacao = PastaDoPrograma();
    QCoreApplication aplicacao(argc, argv);
    // Every class runs even after a failure, so one run reports all of them.
    int falhas = 0;
    for (const auto executar : {ExecutarTestesPastasRegistro, ExecutarTestesProtecaoDados,
                                ExecutarTestesExecutavelVersao, ExecutarTestesAleatorioCriptografia}) {
        if (executar(argc, argv) != 0)
            ++falhas;
    }
    return falhas == 0 ? 0 : 1;
}
