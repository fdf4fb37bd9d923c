#pragma once

#include "tools/api-simulator/estado_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// The routes' side of the simulator: the JSON they read and answer, the refusal they throw, the checks of
// who is calling and the route table an area writes to.

// Members come out in the order the code writes them, as the real API's answers read.
using TJSON = nlohmann::ordered_json;

// The API's refusal: answered as {"codigo": ..., "mensagem": ...} with its status. Handlers throw it.
class ERespostaErro final : public std::runtime_error
{
public:
    ERespostaErro(int AStatus, std::string ACodigo, std::string AMensagem);

    int Status() const { return FStatus; }
    const std::string &Codigo() const { return FCodigo; }
    const std::string &Mensagem() const { return FMensagem; }

private:
    int FStatus;
    std::string FCodigo;
    std::string FMensagem;
};

// Answers. JSON goes out as UTF-8 with "Content-Type: application/json"; 204 carries no body and no type.
void ResponderJSON(httplib::Response &AResposta, const TJSON &ACorpo, int AStatus = 200);
void ResponderSemConteudo(httplib::Response &AResposta);
void ResponderErro(httplib::Response &AResposta, int AStatus, const std::string &ACodigo,
                   const std::string &AMensagem);

// The request body must be a JSON object, and each member read must be there with its type; anything else
// is a 400 "REQUISICAO_INVALIDA" naming the member.
TJSON LerCorpoJSON(const httplib::Request &APedido);
std::string LerTexto(const TJSON &AObjeto, const char *ANome);
int LerInteiro(const TJSON &AObjeto, const char *ANome);
bool LerLogico(const TJSON &AObjeto, const char *ANome);
// A whole number beyond the 64-bit signed range reads as -1: no count the simulator keeps is negative, so it
// matches none of them.
std::int64_t LerInteiro64(const TJSON &AObjeto, const char *ANome);

// Who is calling. ExigirSessao: a live bearer token (401 otherwise). ExigirContexto: also a company and unit
// chosen in that session, and the "X-Quelvora-Empresa"/"X-Quelvora-Unidade" headers naming them (403).
// ExigirPermissao: the user holds the code in that context, or is a system administrator (403).
TSessaoSimulada &ExigirSessao(TEstadoSimulador &AEstado, const httplib::Request &APedido);
TSessaoSimulada &ExigirContexto(TEstadoSimulador &AEstado, const httplib::Request &APedido);
void ExigirPermissao(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao, std::string_view ACodigo);

using TManipuladorRota = std::function<void(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                            httplib::Response &AResposta)>;

// The route table an area writes to. Paths are given below "/v1" ("/auth/login") and are cpp-httplib
// patterns, so "/clientes/(\\d+)" captures into APedido.matches. Each handler runs holding the state's
// lock; an ERespostaErro it throws becomes its error answer, any other exception a 500.
class TRotasSimulador final
{
public:
    TRotasSimulador(httplib::Server &AServidor, TEstadoSimulador &AEstado);

    void Get(const std::string &ACaminho, TManipuladorRota AManipulador);
    void Post(const std::string &ACaminho, TManipuladorRota AManipulador);
    void Put(const std::string &ACaminho, TManipuladorRota AManipulador);
    void Patch(const std::string &ACaminho, TManipuladorRota AManipulador);
    void Delete(const std::string &ACaminho, TManipuladorRota AManipulador);

    TEstadoSimulador &Estado() { return FEstado; }

private:
    httplib::Server::Handler Envolver(TManipuladorRota AManipulador);

    httplib::Server &FServidor;
    TEstadoSimulador &FEstado;
};
