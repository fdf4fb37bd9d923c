/*
 * Declares the financial reversal reason page, which adds only its constructor and a static page
 * descriptor to the shared form.
 */
#pragma once

#include "catalog/form_base_cadastro_simples.h"
#include "shell/janela_principal_criacao_paginas.h"

class TMotivoEstornoFinanceiroForm final : public TfrmBaseCadastroSimples
{
    Q_OBJECT

public:
    TMotivoEstornoFinanceiroForm(QWidget *AOwner, THTTP *AHTTP,
                                 std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();
};
