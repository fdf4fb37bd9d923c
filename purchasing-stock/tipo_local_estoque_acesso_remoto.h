#pragma once

#include "catalog/cadastro_simples_acesso_remoto.h"

// The types a stock location is given; the register has no default record.
class TTipoLocalEstoqueAcessoRemoto final : public TCadastroSimplesAcessoRemoto
{
public:
    TTipoLocalEstoqueAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TCadastroSimplesConfiguracao Configuracao();
};
