/*
 * Registers the pages of the stock and purchasing area by their form types. The divergence page
 * goes through RegistrarPaginaComPermissoes and the others through RegistrarPaginaCrud; a new page
 * needs its form's header included above and its own call here.
 */
#include "purchasing-stock/paginas_estoque.h"

#include "purchasing-stock/compra_divergencia_form.h"
#include "purchasing-stock/compra_entrada_form.h"
#include "purchasing-stock/compra_pedido_form.h"
#include "purchasing-stock/documento_estoque_form.h"
#include "purchasing-stock/local_estoque_form.h"
#include "purchasing-stock/produto_lote_form.h"
#include "purchasing-stock/tipo_local_estoque_form.h"
#include "shell/janela_principal_criacao_paginas.h"

void RegistrarPaginasEstoque()
{
    RegistrarPaginaCrud<TfrmAjusteEstoque>();
    RegistrarPaginaCrud<TEstoqueInicialForm>();
    RegistrarPaginaCrud<TCompraPedidoForm>();
    RegistrarPaginaCrud<TCompraEntradaForm>();
    RegistrarPaginaComPermissoes<TCompraDivergenciaForm>();
    RegistrarPaginaCrud<TTipoLocalEstoqueForm>();
    RegistrarPaginaCrud<TLocalEstoqueForm>();
    RegistrarPaginaCrud<TProdutoLoteForm>();
}
