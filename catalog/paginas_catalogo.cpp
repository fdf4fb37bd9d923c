/*
 * Registers the catalogue's page types with the shell, in groups that start-up code calls
 * separately. The page type is the only thing passed to the registration templates, so a new page
 * needs its form header included here and one line in a group. Nothing is returned and no state is
 * kept in these functions.
 */
#include "catalog/paginas_catalogo.h"

#include "catalog/canal_venda_form.h"
#include "catalog/categoria_produto_form.h"
#include "catalog/condicao_pagamento_form.h"
#include "catalog/configuracao_compra_form.h"
#include "catalog/configuracao_venda_form.h"
#include "catalog/forma_pagamento_form.h"
#include "catalog/funcao_operacional_form.h"
#include "catalog/instituicao_financeira_form.h"
#include "catalog/marca_produto_form.h"
#include "catalog/motivo_bonificacao_venda_form.h"
#include "catalog/motivo_encerramento_pedido_venda_form.h"
#include "catalog/motivo_estorno_financeiro_form.h"
#include "catalog/motivo_estorno_venda_form.h"
#include "catalog/produto_atributo_form.h"
#include "catalog/produto_form.h"
#include "catalog/tabela_preco_form.h"
#include "catalog/tipo_contato_form.h"
#include "catalog/tipo_endereco_form.h"
#include "catalog/unidade_medida_form.h"
#include "shell/janela_principal_criacao_paginas.h"

void RegistrarPaginasCadastrosSimples()
{
    // The page is named as a template argument and no object is built in this function, so the
    // full class must be visible here; a forward declaration would not do for a template that has
    // to create it.
    RegistrarPaginaCrud<TTipoEnderecoForm>();
    RegistrarPaginaCrud<TTipoContatoForm>();
    RegistrarPaginaCrud<TMotivoBonificacaoVendaForm>();
    RegistrarPaginaCrud<TMotivoEncerramentoPedidoVendaForm>();
    RegistrarPaginaCrud<TFuncaoOperacionalForm>();
    RegistrarPaginaCrud<TMarcaProdutoForm>();
    RegistrarPaginaCrud<TMotivoEstornoVendaForm>();
    RegistrarPaginaCrud<TMotivoEstornoFinanceiroForm>();
}

void RegistrarPaginasCatalogoProdutos()
{
    RegistrarPaginaCrud<TTabelaPrecoForm>();
    RegistrarPaginaCrud<TCategoriaProdutoForm>();
    RegistrarPaginaCrud<TUnidadeMedidaForm>();
    RegistrarPaginaCrud<TProdutoAtributoForm>();
}

void RegistrarPaginasCadastrosComerciais()
{
    RegistrarPaginaCrud<TFormaPagamentoForm>();
    RegistrarPaginaCrud<TCanalVendaForm>();
    RegistrarPaginaCrud<TInstituicaoFinanceiraForm>();
}

void RegistrarPaginaProdutos()
{
    RegistrarPaginaCrud<TProdutoForm>();
}

void RegistrarPaginasCondicoesConfiguracoes()
{
    RegistrarPaginaCrud<TCondicaoPagamentoForm>();
    // The two settings pages use a different registration template from the register pages around
    // them.
    RegistrarPaginaComPermissoes<TConfiguracaoCompraForm>();
    RegistrarPaginaComPermissoes<TConfiguracaoVendaForm>();
}
