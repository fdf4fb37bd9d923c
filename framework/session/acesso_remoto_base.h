#pragma once

#include "framework/session/sessao_interfaces.h"

#include <memory>

#include <QString>

class THTTP;

// What every company-scoped request carries, read from the session in this order: the token first (reading it
// may renew it), then the company and the unit.
struct TCredenciaisAcesso
{
    QString Token;
    int IdEmpresa = 0;
    int IdUnidadeOp = 0;
};

// Refuses a remote call unless the session is authenticated and has a company and unit.
void ExigirSessaoComContexto(const std::shared_ptr<ISessaoContextoAutenticado> &AContexto);

// Base of every per-entity remote-access class. Every operation starts with ExigirContexto, then takes the
// token, company and unit from the session, calls one company-scoped verb of the session's THTTP, compares
// the status with the one it expects and reads the answer.
class TAcessoRemotoBase
{
public:
    TAcessoRemotoBase(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

protected:
    void ExigirContexto() const;
    // Read into one record before the request: the order of a call's arguments is unspecified in C++.
    TCredenciaisAcesso LerCredenciais() const;
    ISessaoContextoAutenticado &Contexto() const { return *FContexto; }
    THTTP &HTTP() const { return *FHTTP; }

private:
    std::shared_ptr<ISessaoContextoAutenticado> FContexto;
    THTTP *FHTTP = nullptr; // the session's client, not owned
};
