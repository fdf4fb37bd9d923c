#pragma once

#include <QString>

// What pages and remote-access objects know of the session: a fresh access token and the chosen context.
// Held through std::shared_ptr; the session lives as long as anyone holds it.
class ISessaoContextoAutenticado
{
public:
    virtual ~ISessaoContextoAutenticado() = default;

    // The current access token, renewed first when it expires within 60 seconds.
    virtual QString ObterTokenAcesso() = 0;
    virtual int ObterIdEmpresa() = 0;
    virtual int ObterIdUnidadeOper() = 0;
    virtual bool PossuiAcessoEContexto() = 0;
    virtual bool EstaAutenticado() = 0;
};
