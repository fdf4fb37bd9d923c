/*
 * Registers six sales forms with the shell, one call per form type; a new sales page needs its
 * include and its own line here before it can be opened.
 */
#include "sales/paginas_vendas.h"

#include "sales/venda_estorno_form.h"
#include "sales/venda_form.h"
#include "sales/venda_orcamento_form.h"
#include "sales/venda_pedido_carteira_form.h"
#include "sales/venda_pedido_form.h"
#include "sales/venda_retirada_form.h"
#include "shell/janela_principal_criacao_paginas.h"

void RegistrarPaginasVendas()
{
    RegistrarPaginaCrud<TVendaForm>();
    RegistrarPaginaCrud<TVendaOrcamentoForm>();
    RegistrarPaginaCrud<TVendaPedidoForm>();
    RegistrarPaginaCrud<TVendaPedidoCarteiraForm>();
    RegistrarPaginaCrud<TVendaRetiradaForm>();
    RegistrarPaginaCrud<TVendaEstornoForm>();
}
