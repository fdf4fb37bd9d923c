#pragma once

#include "tools/api-simulator/estado_simulador.h"

#include <string>
#include <vector>

// The logins a person tries the client with; the program prints them at start-up.
struct TLoginDemonstracao
{
    std::string Login;
    std::string Senha;
    std::string Descricao;
};
const std::vector<TLoginDemonstracao> &LoginsDemonstracao();

// Every permission code of the ERP: each menu entry's query code, the create, change and delete codes of
// each of those entities, and the documents' own actions.
std::vector<std::string> PermissoesAdministrador();

// The demo companies, units and users: the state a freshly started simulator holds.
void CarregarDadosDemonstracao(TEstadoSimulador &AEstado);
