#pragma once

#include "people/person/pessoa_papel_acesso_remoto.h"

// Suppliers ("/fornecedores"): the person in the role, with nothing of their own.
class TFornecedorAcessoRemoto final : public TPessoaPapelAcessoRemoto
{
public:
    TFornecedorAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};
