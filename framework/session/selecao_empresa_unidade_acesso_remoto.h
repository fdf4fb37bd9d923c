#pragma once

#include "framework/session/selecao_empresa_unidade_tipos.h"

class THTTP;

// The companies and operating units a user may work in, and the choice of one. Holds the session's THTTP
// without owning it and keeps no state.
class TSelecaoEmpresaUnidadeAcessoRemoto final
{
public:
    explicit TSelecaoEmpresaUnidadeAcessoRemoto(THTTP *AHTTP);

    TSelecaoEmpresaUnidadeOpcoes Listar(const QString &ATokenAcesso);
    TSelecaoEmpresaUnidadeSelecionada Selecionar(const QString &ATokenAcesso, int AIdEmpresa, int AIdUnidade);

private:
    THTTP *FHTTP = nullptr;
};
