/*
 * A register page that leaves listing and editing to TfrmBaseCadastroSimples and adds its own
 * set-up.
 */
#pragma once

#include "catalog/form_base_cadastro_simples.h"

class TMotivoEncerramentoPedidoVendaForm final : public TfrmBaseCadastroSimples
{
    Q_OBJECT

public:
    TMotivoEncerramentoPedidoVendaForm(QWidget *AOwner, THTTP *AHTTP,
                                       std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};
