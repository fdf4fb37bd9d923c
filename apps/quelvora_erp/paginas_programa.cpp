/*
 * Rebuilds the page registry by running each area's registration in a fixed sequence.
 */
#include "apps/quelvora_erp/paginas_programa.h"

#include "catalog/paginas_catalogo.h"
#include "people/pages/paginas_pessoas.h"
#include "purchasing-stock/paginas_estoque.h"
#include "sales/paginas_vendas.h"
#include "shell/janela_principal_criacao_paginas.h"

void RegistrarPaginasDoPrograma()
{
    // Clearing comes first so that a repeated call in one process starts over instead of adding to
    // the earlier registrations.
    TJanelaPrincipalCriacaoPaginas::LimparRegistro();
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
}
