#pragma once

#include "tools/api-simulator/estado_simulador.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// What a test or a tool needs to run the simulator in its process. The routes' side (cpp-httplib, JSON, the
// route table) is in rotas_simulador.h, so that starting a simulator does not compile those headers.

namespace httplib {
class Server;
}
class TRotasSimulador;

// The register whose list TOpcoesSimulador::LinhasCadastro fills.
inline constexpr const char *GRotaLinhasCadastro = "/marcas-produto";

struct TOpcoesSimulador
{
    int SegundosExpiraAcesso = 300;
    int SegundosExpiraRenovacao = 8 * 60 * 60;
    // When above zero, the product brands of every company are this many records, the demo ones followed by
    // generated ones (DefinirLinhasCadastroSimples), so a list of thousands of rows can be seen and timed;
    // zero keeps the demo data as it is.
    int LinhasCadastro = 0;
    // Every company's sale settings start with the discount given on the document's total instead of item
    // by item.
    bool DescontoVendasNoTotal = false;
    TRelogioSimulador Relogio = RelogioSistemaSimulador;
    // One line per answered request ("POST /v1/auth/login 200"), from the serving threads; none when empty.
    std::function<void(const std::string &ALinha)> Registro;
    // Every routed request (method, path with its query, body), before its answer is sent, so a test can
    // compare the bytes a client sent with what it expected; none when empty.
    std::function<void(const std::string &AMetodo, const std::string &AAlvo, const std::string &ACorpo)>
        Pedido;
};

// Registers one business area's routes. Every area has one such function, in its own file.
using TRegistroAreaSimulador = std::function<void(TRotasSimulador &ARotas)>;

// The simulated ERP API: the demo data and every area's routes, served on 127.0.0.1 from a thread of its
// own until Parar (or destruction).
class TSimuladorAPI final
{
public:
    explicit TSimuladorAPI(TOpcoesSimulador AOpcoes = {});
    ~TSimuladorAPI();

    TSimuladorAPI(const TSimuladorAPI &) = delete;
    TSimuladorAPI &operator=(const TSimuladorAPI &) = delete;

    // Only before Iniciar: cpp-httplib's route table is not guarded against a running server.
    void RegistrarArea(const TRegistroAreaSimulador &ARegistro);

    // Listens on 127.0.0.1:APorta (0: any free port) and answers the port; std::runtime_error when the port
    // cannot be taken. Returns once connections are accepted. Once per simulator.
    int Iniciar(int APorta);
    void Parar();

    int Porta() const { return FPorta; }
    std::string Origem() const; // "http://127.0.0.1:PORT"

    // Runs AFuncao on the state under the lock the handlers take.
    template<class F>
    decltype(auto) ComEstado(F &&AFuncao)
    {
        std::lock_guard<std::mutex> bloqueio(FEstado.Bloqueio());
        return AFuncao(FEstado);
    }

private:
    TOpcoesSimulador FOpcoes;
    TEstadoSimulador FEstado;
    std::unique_ptr<httplib::Server> FServidor;
    std::unique_ptr<TRotasSimulador> FRotas;
    std::thread FServico;
    std::atomic<bool> FServicoTerminou{false};
    bool FIniciado = false;
    int FPorta = 0;
};
