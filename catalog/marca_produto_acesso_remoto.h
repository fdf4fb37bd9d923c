#pragma once

#include "catalog/cadastro_simples_acesso_remoto.h"

// Product brands, listed and read by the product page too.
class TMarcaProdutoAcessoRemoto final : public TCadastroSimplesAcessoRemoto
{
public:
    TMarcaProdutoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TCadastroSimplesConfiguracao Configuracao();
};
