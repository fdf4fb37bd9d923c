#pragma once

#include <map>
#include <string>
#include <vector>

class TRotasSimulador;

// The central platform's onboarding, under "/plataforma": identification by e-mail code with the listing and
// selection of the environments linked to the e-mail, and the automatic registration of a new company with
// the follow-up of its preparation. Answers carry "Cache-Control: no-store". Each code sent by "e-mail" is
// written to the simulator's error output, where a person reads it.
void RegistrarRotasPlataforma(TRotasSimulador &ARotas);

// The platform's data, kept in the state as one area.
struct TAmbienteSimulado
{
    std::string UUID;
    std::string NomeCliente;
    std::string Host; // the login address is "https://" + Host
    bool Disponivel = true;
};

struct TIdentificacaoSimulada
{
    std::string Credencial;
    std::string Email;
    std::string Codigo; // the last one sent; empty before the first send
};

struct TCadastroSimulado
{
    std::string Credencial;
    std::string NomeEmpresa;
    std::string Email;
    std::string Host;
    int Etapa = 0; // 0: not finalised; 1 to 5 while preparing; each query moves one step
    std::string UUIDAmbiente;
};

struct TPlataformaSimulada
{
    std::map<std::string, TIdentificacaoSimulada> Identificacoes;    // by UUID
    std::map<std::string, std::string> TokensDescoberta;             // token -> e-mail
    std::map<std::string, std::vector<TAmbienteSimulado>> Ambientes; // by e-mail
    std::map<std::string, TCadastroSimulado> Cadastros;              // by request UUID
    std::map<std::string, std::string> Cursores;                     // cursor -> "<token>|<offset>"
};

// The e-mail whose demo environments are listed, and the code last e-mailed to an address (empty: none).
inline const std::string EmailDemonstracaoPlataforma = "ana@quelvora.demo";
