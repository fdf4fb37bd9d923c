#include "catalog/paginas_catalogo.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/dialogos.h"
#include "people/pages/paginas_pessoas.h"
#include "purchasing-stock/paginas_estoque.h"
#include "sales/paginas_vendas.h"
#include "shell/caminho_inicial.h"
#include "shell/janela_principal_criacao_paginas.h"
#ifdef QUELVORA_DEMONSTRACAO_ATUALIZACOES
#include "apps/quelvora_erp/demonstracao_atualizacoes.h"
#endif

int main(int argc, char **argv)
{
    TAplicacao aplicacao(argc, argv);
    DefinirIdentidadeAplicacao(QStringLiteral("Quelvora ERP"));
    try {
        // Every page makes itself openable by its menu key before anything is shown.
        RegistrarPaginasShell();
        RegistrarPaginasCadastrosSimples();
        RegistrarPaginasCatalogoProdutos();
        RegistrarPaginaProdutos();
        RegistrarPaginasCadastrosComerciais();
        RegistrarPaginasCondicoesConfiguracoes();
        RegistrarPaginasPessoasLugares();
        RegistrarPaginasPessoasPapeis();
        RegistrarPaginasEstoque();
        RegistrarPaginasVendas();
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
