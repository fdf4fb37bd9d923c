#pragma once

#include "catalog/paginas_catalogo.h"
#include "people/pages/paginas_pessoas.h"
#include "purchasing-stock/paginas_estoque.h"
#include "sales/paginas_vendas.h"
#include "shell/janela_principal_criacao_paginas.h"

// The registry holding every page the client program registers, in the program's order (its main()), so a
// test that walks all pages also walks the next area's without being told.
inline void RegistrarPaginasDoPrograma()
{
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
