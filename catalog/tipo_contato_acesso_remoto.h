#pragma once

#include "catalog/cadastro_simples_acesso_remoto.h"

// Contact types of the person registers; one of them is the default.
class TTipoContatoAcessoRemoto final : public TCadastroSimplesAcessoRemoto
{
public:
    TTipoContatoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TCadastroSimplesConfiguracao Configuracao();
};
