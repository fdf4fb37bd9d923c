#include "catalog/paginas_catalogo.h"

#include "catalog/funcao_operacional_form.h"
#include "catalog/marca_produto_form.h"
#include "catalog/motivo_bonificacao_venda_form.h"
#include "catalog/motivo_encerramento_pedido_venda_form.h"
#include "catalog/motivo_estorno_financeiro_form.h"
#include "catalog/motivo_estorno_venda_form.h"
#include "catalog/tipo_contato_form.h"
#include "catalog/tipo_endereco_form.h"
#include "shell/janela_principal_criacao_paginas.h"

void RegistrarPaginasCadastrosSimples()
{
    RegistrarPaginaCrud<TTipoEnderecoForm>();
    RegistrarPaginaCrud<TTipoContatoForm>();
    RegistrarPaginaCrud<TMotivoBonificacaoVendaForm>();
    RegistrarPaginaCrud<TMotivoEncerramentoPedidoVendaForm>();
    RegistrarPaginaCrud<TFuncaoOperacionalForm>();
    RegistrarPaginaCrud<TMarcaProdutoForm>();
    RegistrarPaginaCrud<TMotivoEstornoVendaForm>();
    RegistrarPaginaCrud<TMotivoEstornoFinanceiroForm>();
}
