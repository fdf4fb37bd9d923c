/*
 * Declares the page for stock location types, leaving listing and editing to the base form and
 * overriding only control creation.
 */
#pragma once

#include "catalog/form_base_cadastro_simples.h"
#include "shell/janela_principal_criacao_paginas.h"

class TTipoLocalEstoqueForm final : public TfrmBaseCadastroSimples
{
    Q_OBJECT

public:
    TTipoLocalEstoqueForm(QWidget *AOwner, THTTP *AHTTP,
                          std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();

protected:
    void CriarControles() override;
};
