#pragma once

#include "catalog/cadastro_simples_acesso_remoto.h"

// Operational functions, listed by the employee and sale settings pages too.
class TFuncaoOperacionalAcessoRemoto final : public TCadastroSimplesAcessoRemoto
{
public:
    TFuncaoOperacionalAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TCadastroSimplesConfiguracao Configuracao();
};
