/*
 * Hands the form classes to RegistrarPaginaCrud as template arguments, in two groups that can be
 * called separately. A form named in neither function is not registered by this code.
 */
#include "people/pages/paginas_pessoas.h"

#include "people/pages/geografia_form.h"
#include "people/pages/perfil_acesso_form.h"
#include "people/pages/pessoa_papel_forms.h"
#include "people/pages/usuario_form.h"
#include "shell/janela_principal_criacao_paginas.h"

void RegistrarPaginasPessoasLugares()
{
    RegistrarPaginaCrud<TPaisForm>();
    RegistrarPaginaCrud<TEstadoForm>();
    RegistrarPaginaCrud<TCidadeForm>();
    RegistrarPaginaCrud<TPerfilAcessoForm>();
    RegistrarPaginaCrud<TUsuarioForm>();
}

void RegistrarPaginasPessoasPapeis()
{
    RegistrarPaginaCrud<TClienteForm>();
    RegistrarPaginaCrud<TFornecedorForm>();
    RegistrarPaginaCrud<TfrmColaborador>();
}
