#pragma once

#include "people/places/cep_consulta.h"

#include "framework/http/http.h"
#include "framework/session/sessao_interfaces.h"

#include <memory>

// The postal-code lookup through the ERP API ("/ceps/<code>"), company-scoped and synchronous. Error codes
// the caller interprets arrive in the EHTTPErro of the server: "CEP_NAO_ENCONTRADO" (unknown code) and
// "CEP_SERVICO_INDISPONIVEL" (the service behind the server cannot answer now).
class TCEPAcessoRemoto final : public ICEPConsulta
{
public:
    // A null argument raises EArgumentNilException naming it, AHTTP first.
    TCEPAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // The session is checked first; then a code that is not eight digits once trimmed raises
    // "O CEP deve possuir exatamente oito dígitos." and nothing is sent.
    TCEPConsulta Consultar(const QString &ACEP) override;

private:
    THTTP *FHTTP = nullptr; // the session's client, not owned
    std::shared_ptr<ISessaoContextoAutenticado> FContexto;
};

// The reader of the lookup's answer.
TCEPConsulta LerCEPConsultaDaResposta(const THTTPResposta &AResposta);
