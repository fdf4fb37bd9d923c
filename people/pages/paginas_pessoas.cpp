#include "people/pages/paginas_pessoas.h"

#include "people/pages/geografia_form.h"
#include "people/pages/pessoa_papel_forms.h"
#include "shell/janela_principal_criacao_paginas.h"

void RegistrarPaginasPessoasLugares()
{
    RegistrarPaginaCrud<TPaisForm>();
    RegistrarPaginaCrud<TEstadoForm>();
    RegistrarPaginaCrud<TCidadeForm>();
}

void RegistrarPaginasPessoasPapeis()
{
    RegistrarPaginaCrud<TClienteForm>();
    RegistrarPaginaCrud<TFornecedorForm>();
    RegistrarPaginaCrud<TfrmColaborador>();
}
