/*
 * A register page whose behaviour comes from TfrmBaseCadastroSimples; this class adds its own
 * set-up.
 */
#pragma once

#include "catalog/form_base_cadastro_simples.h"

class TFuncaoOperacionalForm final : public TfrmBaseCadastroSimples
{
    Q_OBJECT

public:
    TFuncaoOperacionalForm(QWidget *AOwner, THTTP *AHTTP,
                           std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};
