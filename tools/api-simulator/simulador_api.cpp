/*
 * Serves the simulated API over HTTP and supplies the helpers its route handlers share. A handler
 * passes through TRotasSimulador::Envolver, which takes the state's lock, runs it and turns
 * whatever std::exception it throws into a JSON error answer; the reading and checking functions
 * therefore report a bad request simply by throwing ERespostaErro. TSimuladorAPI owns the options,
 * the state, the server and the route table: its constructor sets the server up, loads the demo
 * data and registers the areas, Iniciar binds the port and starts the serving thread, and Parar
 * stops and joins it. Extra areas have to be registered between construction and Iniciar.
 */
#include "tools/api-simulator/simulador_api.h"

#include "tools/api-simulator/dados_demonstracao.h"
#include "tools/api-simulator/rotas_autenticacao.h"
#include "tools/api-simulator/rotas_cadastros_comerciais.h"
#include "tools/api-simulator/rotas_cadastros_simples.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_compras_divergencias.h"
#include "tools/api-simulator/rotas_compras_entradas.h"
#include "tools/api-simulator/rotas_compras_pedidos.h"
#include "tools/api-simulator/rotas_condicoes_configuracoes.h"
#include "tools/api-simulator/rotas_estoque.h"
#include "tools/api-simulator/rotas_locais_estoque.h"
#include "tools/api-simulator/rotas_pessoas.h"
#include "tools/api-simulator/rotas_plataforma.h"
#include "tools/api-simulator/rotas_produtos_lotes.h"
#include "tools/api-simulator/rotas_simulador.h"
#include "tools/api-simulator/rotas_vendas.h"
#include "tools/api-simulator/rotas_vendas_estornos.h"
#include "tools/api-simulator/rotas_vendas_opcoes.h"
#include "tools/api-simulator/rotas_vendas_orcamentos.h"
#include "tools/api-simulator/rotas_vendas_pedidos.h"
#include "tools/api-simulator/rotas_vendas_retiradas.h"

#include <sys/socket.h>

#include <limits>

namespace {

const std::string GTipoJSON = "application/json";

// The request path can carry any bytes; an answer quoting it must still be valid UTF-8.
std::string TextoJSON(const TJSON &ACorpo)
{
    // An indent of -1 keeps the answer on one line, and false leaves accented letters unescaped.
    // With nlohmann's default strict handler, dump would throw on an invalid byte instead of
    // replacing it.
    return ACorpo.dump(-1, ' ', false, TJSON::error_handler_t::replace);
}

// Being noreturn lets the readers below end on this call without a return value after it.
[[noreturn]] void RecusarCampo(const char *ANome, const char *AExigencia)
{
    throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                        std::string("O campo \"") + ANome + "\" " + AExigencia + ".");
}

// Treats an explicit null like a missing field. The reference points into AObjeto, so it must not
// outlive that object.
const TJSON &Campo(const TJSON &AObjeto, const char *ANome)
{
    const auto membro = AObjeto.find(ANome);
    if (membro == AObjeto.end() || membro->is_null())
        RecusarCampo(ANome, "é obrigatório");
    return *membro;
}

// Compares without regard to ASCII case, as HTTP scheme names require: "BEARER abc" passes. The
// prefix includes its space, so a bare "Bearer" does not, and ExigirSessao can cut exactly 7
// characters after a match.
bool ComecaComBearer(std::string_view ATexto)
{
    constexpr std::string_view prefixo = "bearer ";
    if (ATexto.size() < prefixo.size())
        return false;
    for (std::size_t i = 0; i < prefixo.size(); ++i) {
        char c = ATexto[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != prefixo[i])
            return false;
    }
    return true;
}

// The answer for requests no handler took: unknown routes, and what cpp-httplib refuses by itself.
void ResponderErroSemRota(const httplib::Request &APedido, httplib::Response &AResposta)
{
    // The status already set is kept and only a body in the usual "codigo" and "mensagem" form is
    // added, so a client can parse these answers like those of a handler.
    switch (AResposta.status) {
    case 404:
        ResponderErro(AResposta, 404, "ROTA_NAO_ENCONTRADA",
                      "Rota não encontrada: " + APedido.method + " " + APedido.path + ".");
        break;
    case 413:
        ResponderErro(AResposta, 413, "REQUISICAO_MUITO_GRANDE", "O corpo da requisição é grande demais.");
        break;
    default:
        if (AResposta.status >= 500)
            ResponderErro(AResposta, AResposta.status, "ERRO_INTERNO", "Erro interno do simulador.");
        else
            ResponderErro(AResposta, AResposta.status, "REQUISICAO_INVALIDA", "Requisição HTTP inválida.");
        break;
    }
}

} // namespace

// The base class is built first and copies AMensagem, so moving the same string into FMensagem
// afterwards does not empty what().
ERespostaErro::ERespostaErro(int AStatus, std::string ACodigo, std::string AMensagem)
    : std::runtime_error(AMensagem)
    , FStatus(AStatus)
    , FCodigo(std::move(ACodigo))
    , FMensagem(std::move(AMensagem))
{}

void ResponderJSON(httplib::Response &AResposta, const TJSON &ACorpo, int AStatus)
{
    AResposta.status = AStatus;
    AResposta.set_content(TextoJSON(ACorpo), GTipoJSON);
}

// Drops a body set earlier, since a 204 answer must not carry one.
void ResponderSemConteudo(httplib::Response &AResposta)
{
    AResposta.status = 204;
    AResposta.body.clear();
}

void ResponderErro(httplib::Response &AResposta, int AStatus, const std::string &ACodigo,
                   const std::string &AMensagem)
{
    ResponderJSON(AResposta, TJSON{{"codigo", ACodigo}, {"mensagem", AMensagem}}, AStatus);
}

TJSON LerCorpoJSON(const httplib::Request &APedido)
{
    // With exceptions turned off, a syntax error comes back as a discarded value. That keeps it a
    // 400 here; a thrown parse error would reach Envolver as a plain std::exception and become a
    // 500. An empty body, an array or a bare number is refused too.
    TJSON corpo = TJSON::parse(APedido.body, nullptr, false);
    if (corpo.is_discarded() || !corpo.is_object())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O corpo da requisição deve ser um objeto JSON.");
    return corpo;
}

std::string LerTexto(const TJSON &AObjeto, const char *ANome)
{
    const TJSON &membro = Campo(AObjeto, ANome);
    if (!membro.is_string())
        RecusarCampo(ANome, "deve ser um texto");
    return membro.get<std::string>();
}

// Accepts a JSON integer that fits an int and refuses the rest with one message, by falling
// through to the last line. So 2147483647 passes, while 2147483648, 3.0 and "3" are all a 400.
int LerInteiro(const TJSON &AObjeto, const char *ANome)
{
    const TJSON &membro = Campo(AObjeto, ANome);
    if (membro.is_number_integer()) {
        // nlohmann keeps non-negative integers as unsigned: compare in the type that holds them.
        if (membro.is_number_unsigned()) {
            if (membro.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max()))
                return int(membro.get<std::uint64_t>());
        } else {
            // Reached just for negative numbers in parsed JSON, though both limits are tested so
            // that a signed value built in code is handled as well.
            const std::int64_t valor = membro.get<std::int64_t>();
            if (valor >= std::numeric_limits<int>::min() && valor <= std::numeric_limits<int>::max())
                return int(valor);
        }
    }
    RecusarCampo(ANome, "deve ser um número inteiro");
}

bool LerLogico(const TJSON &AObjeto, const char *ANome)
{
    const TJSON &membro = Campo(AObjeto, ANome);
    if (!membro.is_boolean())
        RecusarCampo(ANome, "deve ser verdadeiro ou falso");
    return membro.get<bool>();
}

// Differs from LerInteiro on overflow: an unsigned value above 9223372036854775807 comes back as
// -1 instead of being refused, so a caller sees it as a negative number. A number too large even
// for 64 unsigned bits is parsed as floating point and gets the 400.
std::int64_t LerInteiro64(const TJSON &AObjeto, const char *ANome)
{
    const TJSON &membro = Campo(AObjeto, ANome);
    if (!membro.is_number_integer())
        RecusarCampo(ANome, "deve ser um número inteiro");
    if (membro.is_number_unsigned()) {
        const auto valor = membro.get<std::uint64_t>();
        return valor <= std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? std::int64_t(valor) : -1;
    }
    return membro.get<std::int64_t>();
}

// Finds the session of the request's bearer token, or throws a 401 whose code tells a missing
// token, an expired one and an unknown one apart. The reference comes from the shared state, so
// use it only while the lock taken by Envolver is held.
TSessaoSimulada &ExigirSessao(TEstadoSimulador &AEstado, const httplib::Request &APedido)
{
    const std::string autorizacao = APedido.get_header_value("Authorization");
    std::string token;
    if (ComecaComBearer(autorizacao))
        token = autorizacao.substr(7);
    // Extra spaces after the scheme are dropped, so a header holding nothing but the scheme and
    // spaces counts as having no token.
    while (!token.empty() && token.front() == ' ')
        token.erase(0, 1);
    if (token.empty())
        throw ERespostaErro(401, "NAO_AUTENTICADO", "Informe o token de acesso.");

    TSituacaoToken situacao = TSituacaoToken::Desconhecido;
    TSessaoSimulada *sessao = AEstado.SessaoPorTokenAcesso(token, situacao);
    // Tested before the null check, so that an expired token gets its own code whether or not a
    // session came back with it.
    if (situacao == TSituacaoToken::Expirado)
        throw ERespostaErro(401, "TOKEN_EXPIRADO", "O token de acesso expirou.");
    if (!sessao)
        throw ERespostaErro(401, "TOKEN_INVALIDO", "Token de acesso inválido ou encerrado.");
    return *sessao;
}

// Adds to ExigirSessao the demand for a selected company and unit, where an id of 0 means none
// selected yet.
TSessaoSimulada &ExigirContexto(TEstadoSimulador &AEstado, const httplib::Request &APedido)
{
    TSessaoSimulada &sessao = ExigirSessao(AEstado, APedido);
    if (sessao.IdEmpresa == 0 || sessao.IdUnidade == 0)
        throw ERespostaErro(403, "CONTEXTO_NAO_SELECIONADO",
                            "Selecione a empresa e a unidade operacional antes de continuar.");
    // The headers are compared as text with the decimal form of the ids: for company 1, "01" does
    // not match, and a missing header reads as an empty string and is refused as well.
    if (APedido.get_header_value("X-Quelvora-Empresa") != std::to_string(sessao.IdEmpresa) ||
        APedido.get_header_value("X-Quelvora-Unidade") != std::to_string(sessao.IdUnidade))
        throw ERespostaErro(403, "CONTEXTO_INVALIDO",
                            "A empresa e a unidade informadas não correspondem ao contexto selecionado.");
    return sessao;
}

// Checks the permission within the session's company. A session whose user no longer exists gets
// the same 403 as one lacking the permission.
void ExigirPermissao(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao, std::string_view ACodigo)
{
    const TUsuarioSimulado *usuario = AEstado.UsuarioPorId(ASessao.IdUsuario);
    if (!usuario || !AEstado.UsuarioPossuiPermissao(*usuario, ASessao.IdEmpresa, ACodigo))
        throw ERespostaErro(403, "PERMISSAO_NEGADA",
                            "Você não tem permissão para executar esta operação (" + std::string(ACodigo) +
                                ").");
}

TRotasSimulador::TRotasSimulador(httplib::Server &AServidor, TEstadoSimulador &AEstado)
    : FServidor(AServidor)
    , FEstado(AEstado)
{}

// Wraps a handler in the lock and the error translation. The lock is held for the whole handler,
// so handlers run one at a time and must not lock the state's mutex again, as a std::mutex is not
// recursive. Changes made to the state before a throw are not undone here.
httplib::Server::Handler TRotasSimulador::Envolver(TManipuladorRota AManipulador)
{
    return [this, manipulador = std::move(AManipulador)](const httplib::Request &APedido,
                                                         httplib::Response &AResposta) {
        // The lock is declared inside the try block, so it is already released when a catch builds
        // the answer. ERespostaErro must be caught first: it derives from std::runtime_error, and
        // the general catch would turn its 4xx into a 500.
        try {
            std::lock_guard<std::mutex> bloqueio(FEstado.Bloqueio());
            manipulador(FEstado, APedido, AResposta);
        } catch (const ERespostaErro &erro) {
            ResponderErro(AResposta, erro.Status(), erro.Codigo(), erro.Mensagem());
        } catch (const std::exception &erro) {
            ResponderErro(AResposta, 500, "ERRO_INTERNO",
                          std::string("Erro interno do simulador: ") + erro.what());
        }
    };
}

// Like its siblings for the other verbs, it puts "/v1" in front, so areas pass a path that starts
// with a slash and has no version: "/marcas-produto" is served as "/v1/marcas-produto".
void TRotasSimulador::Get(const std::string &ACaminho, TManipuladorRota AManipulador)
{
    FServidor.Get("/v1" + ACaminho, Envolver(std::move(AManipulador)));
}

void TRotasSimulador::Post(const std::string &ACaminho, TManipuladorRota AManipulador)
{
    FServidor.Post("/v1" + ACaminho, Envolver(std::move(AManipulador)));
}

void TRotasSimulador::Put(const std::string &ACaminho, TManipuladorRota AManipulador)
{
    FServidor.Put("/v1" + ACaminho, Envolver(std::move(AManipulador)));
}

void TRotasSimulador::Patch(const std::string &ACaminho, TManipuladorRota AManipulador)
{
    FServidor.Patch("/v1" + ACaminho, Envolver(std::move(AManipulador)));
}

void TRotasSimulador::Delete(const std::string &ACaminho, TManipuladorRota AManipulador)
{
    FServidor.Delete("/v1" + ACaminho, Envolver(std::move(AManipulador)));
}

// The initializers rely on the order of the members in the class: the state reads the clock and
// the expiry times from FOpcoes, and the route table is given the server and the state.
TSimuladorAPI::TSimuladorAPI(TOpcoesSimulador AOpcoes)
    : FOpcoes(std::move(AOpcoes))
    , FEstado(FOpcoes.Relogio, std::chrono::seconds(FOpcoes.SegundosExpiraAcesso),
              std::chrono::seconds(FOpcoes.SegundosExpiraRenovacao))
    , FServidor(std::make_unique<httplib::Server>())
    , FRotas(std::make_unique<TRotasSimulador>(*FServidor, FEstado))
{
    // Expiry times of zero or less are refused before the server is configured or the demo data
    // loaded.
    if (FOpcoes.SegundosExpiraAcesso <= 0 || FOpcoes.SegundosExpiraRenovacao <= 0)
        throw std::invalid_argument("Os tempos de expiração dos tokens devem ser positivos.");

    // Only SO_REUSEADDR: cpp-httplib's default adds SO_REUSEPORT, which would let a second simulator share
    // a port that is already in use instead of failing.
    FServidor->set_socket_options([](socket_t ASocket) {
        int sim = 1;
        setsockopt(ASocket, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof(sim));
    });
    // An idle kept-alive connection holds a serving thread; a short limit lets Parar return promptly.
    FServidor->set_keep_alive_timeout(2);
    // An answer goes out as head and body in two writes; with Nagle's algorithm the body waits for the
    // client's delayed acknowledgement (about 40 ms on Linux), which would be timed as the client's page
    // load.
    FServidor->set_tcp_nodelay(true);
    FServidor->set_keep_alive_max_count(1000);
    // 32 MiB, or 33554432 bytes; a larger body is refused by the library with the 413 that
    // ResponderErroSemRota words.
    FServidor->set_payload_max_length(32 * 1024 * 1024);
    // Called for every status from 400 up; answers a handler already gave are left as they are.
    FServidor->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request &APedido, httplib::Response &AResposta) {
            // A body means that a handler or Envolver has already written its error, which must
            // not be replaced by the generic one.
            if (!AResposta.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            ResponderErroSemRota(APedido, AResposta);
            return httplib::Server::HandlerResponse::Handled;
        }));
    // The request is seen after its handler read the body and before the answer leaves, so a test that
    // looks once the client has its answer always finds it.
    FServidor->set_post_routing_handler(
        [pedido = FOpcoes.Pedido](const httplib::Request &APedido, httplib::Response &AResposta) {
            AResposta.set_header("X-Quelvora-Id-Requisicao", NovoUUIDSimulador());
            // The target still holds the query string, unlike the path given to Registro below.
            // The function runs on a serving thread, after Envolver has released the lock.
            if (pedido)
                pedido(APedido.method, APedido.target, APedido.body);
        });
    if (FOpcoes.Registro) {
        FServidor->set_logger([registro = FOpcoes.Registro](const httplib::Request &APedido,
                                                            const httplib::Response &AResposta) {
            registro(APedido.method + " " + APedido.path + " " + std::to_string(AResposta.status));
        });
    }

    {
        // The inner block frees the lock before the registrations run; one that locks the state
        // itself would otherwise deadlock.
        std::lock_guard<std::mutex> bloqueio(FEstado.Bloqueio());
        CarregarDadosDemonstracao(FEstado);
    }
    // The areas, in a fixed order. A new area adds its registration here.
    RegistrarRotasAutenticacao(*FRotas);
    RegistrarRotasCadastrosSimples(*FRotas);
    RegistrarRotasCatalogoProdutos(*FRotas);
    RegistrarRotasPlataforma(*FRotas);
    RegistrarRotasPessoas(*FRotas);
    RegistrarRotasCadastrosComerciais(*FRotas);
    RegistrarRotasCondicoesConfiguracoes(*FRotas);
    // Before the demo's sales documents, which give their discounts the way the settings say.
    if (FOpcoes.DescontoVendasNoTotal)
        DefinirFormaDescontoVendasSimulada(FEstado, true);
    RegistrarRotasEstoque(*FRotas);
    RegistrarRotasLocaisEstoque(*FRotas);
    RegistrarRotasProdutosLotes(*FRotas);
    RegistrarRotasComprasPedidos(*FRotas);
    RegistrarRotasComprasEntradas(*FRotas);
    RegistrarRotasComprasDivergencias(*FRotas);
    RegistrarRotasVendasOpcoes(*FRotas);
    // The demo's sales come first: the goods they took are gone when the demo's orders reserve theirs.
    RegistrarRotasVendas(*FRotas);
    RegistrarRotasVendasOrcamentos(*FRotas);
    RegistrarRotasVendasPedidos(*FRotas);
    RegistrarRotasVendasRetiradas(*FRotas);
    RegistrarRotasVendasEstornos(*FRotas);
    if (FOpcoes.LinhasCadastro > 0)
        DefinirLinhasCadastroSimples(FEstado, GRotaLinhasCadastro, FOpcoes.LinhasCadastro);
}

// Stopping has to come before the members are destroyed: the serving threads use the state and the
// routes, and destroying a std::thread that is still joinable ends the process.
TSimuladorAPI::~TSimuladorAPI()
{
    Parar();
}

void TSimuladorAPI::RegistrarArea(const TRegistroAreaSimulador &ARegistro)
{
    // FIniciado is not reset by Parar, so areas stay refused after a stop too.
    if (FIniciado)
        throw std::logic_error("As rotas devem ser registradas antes de o simulador começar a atender.");
    ARegistro(*FRotas);
}

int TSimuladorAPI::Iniciar(int APorta)
{
    if (FIniciado)
        throw std::logic_error("O simulador atende uma única vez.");
    if (APorta < 0 || APorta > 65535)
        throw std::invalid_argument("Porta inválida: " + std::to_string(APorta) + ".");

    const std::string endereco = "127.0.0.1";
    int porta = APorta;
    // Port 0 lets the system choose, and the chosen number is what ends up in FPorta. Both ways of
    // binding signal failure through a value that is not positive.
    if (APorta == 0)
        porta = FServidor->bind_to_any_port(endereco);
    else if (!FServidor->bind_to_port(endereco, APorta))
        porta = -1;
    if (porta <= 0)
        throw std::runtime_error("Não foi possível escutar em " + endereco + ":" + std::to_string(APorta) +
                                 " (a porta está em uso?).");
    FPorta = porta;
    // Set only once the port is bound, so a call that failed on a port in use does not count as
    // the single start.
    FIniciado = true;

    FServicoTerminou = false;
    FServico = std::thread([this] {
        FServidor->listen_after_bind();
        // Marks the end of the accept loop, also when it fails at once; without it the wait below
        // could spin forever on a server that never gets to running.
        FServicoTerminou = true;
    });
    // The socket already listens; waiting for the accept loop makes an immediate Parar reliable, as
    // cpp-httplib's stop does nothing before the loop has started.
    while (!FServidor->is_running() && !FServicoTerminou)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return FPorta;
}

// Does nothing before Iniciar or on a second call, because the thread is then not joinable. It
// waits for requests in progress, so calling it from a handler, or while holding the state's lock,
// can block forever.
void TSimuladorAPI::Parar()
{
    if (!FServico.joinable())
        return;
    // Once only: a second stop while the serving threads wind down trips an assertion in cpp-httplib.
    FServidor->stop();
    FServico.join();
}

// Has no trailing slash, so a path such as "/v1/auth/login" can be appended directly. Until
// Iniciar succeeds the port in it is 0.
std::string TSimuladorAPI::Origem() const
{
    return "http://127.0.0.1:" + std::to_string(FPorta);
}
