#pragma once

#include "catalog/form_base_cadastro_simples.h"

class TMotivoEstornoFinanceiroForm final : public TfrmBaseCadastroSimples
{
    Q_OBJECT

public:
    TMotivoEstornoFinanceiroForm(QWidget *AOwner, THTTP *AHTTP,
                                 std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};
