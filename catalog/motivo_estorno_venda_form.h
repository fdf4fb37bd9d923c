/*
 * Declares the sale reversal reason page, a thin specialisation of the shared simple-register
 * form.
 */
#pragma once

#include "catalog/form_base_cadastro_simples.h"

class TMotivoEstornoVendaForm final : public TfrmBaseCadastroSimples
{
    Q_OBJECT

public:
    TMotivoEstornoVendaForm(QWidget *AOwner, THTTP *AHTTP,
                            std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};
