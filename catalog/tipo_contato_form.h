/*
 * Declares the contact type page, a thin specialisation of the simple-register form.
 */
#pragma once

#include "catalog/form_base_cadastro_simples.h"

class TTipoContatoForm final : public TfrmBaseCadastroSimples
{
    Q_OBJECT

public:
    TTipoContatoForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};
