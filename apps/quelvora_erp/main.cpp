#include "apps/quelvora_erp/paginas_programa.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/dialogos.h"
#include "shell/caminho_inicial.h"
#ifdef QUELVORA_DEMONSTRACAO_ATUALIZACOES
#include "apps/quelvora_erp/demonstracao_atualizacoes.h"
#endif

int main(int argc, char **argv)
{
    TAplicacao aplicacao(argc, argv);
    DefinirIdentidadeAplicacao(QStringLiteral("Quelvora ERP"));
    try {
        // Every page makes itself openable by its menu key before anything is shown.
        RegistrarPaginasDoPrograma();
#ifdef QUELVORA_DEMONSTRACAO_ATUALIZACOES
        AplicarDemonstracaoAtualizacoesDoAmbiente();
#endif
        return ExecutarCaminhoInicial(TCaminhoInicialAmbiente::DoProcessoAtual());
    } catch (...) {
        // A page registration or the running marker failed: nothing can start.
        MostrarErro(nullptr, MensagemDaExcecao(std::current_exception()));
        return 1;
    }
}
