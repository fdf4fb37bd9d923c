#pragma once

#include "catalog/cadastro_simples_acesso_remoto.h"

// Address types of the person registers; one of them is the default.
class TTipoEnderecoAcessoRemoto final : public TCadastroSimplesAcessoRemoto
{
public:
    TTipoEnderecoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TCadastroSimplesConfiguracao Configuracao();
};
