#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

// "Now" of the simulator. Injectable, so that tests move time instead of waiting for tokens to expire.
using TInstanteSimulador = std::chrono::system_clock::time_point;
using TRelogioSimulador = std::function<TInstanteSimulador()>;
TInstanteSimulador RelogioSistemaSimulador();
// The day the demo's documents live in: Thursday 10 December 2026, 11:30 UTC (08:30 in Brasília, UTC-3).
// The seeded stock documents are dated around it and tests that look at documents set their clock to it, so
// a page's "today" and the documents the simulator answers agree in both.
TInstanteSimulador InstanteDemonstracaoSimulador();
// The instant as the API writes one: "2026-12-10T11:30:00Z", with ".mmm" only when there are milliseconds.
std::string TextoInstanteUtcSimulador(TInstanteSimulador AInstante);
// The instant ATexto names ("YYYY-MM-DDTHH:MM:SS", optional ".m" to ".mmm", then "Z"); none otherwise.
std::optional<TInstanteSimulador> LerInstanteUtcSimulador(std::string_view ATexto);

// Random text from the system's generator: opaque tokens and request ids.
std::string TextoAleatorioHex(std::size_t ABytes);
std::string NovoUUIDSimulador();
// The text without the blanks and control characters at its ends.
std::string_view SemBrancosNasPontas(std::string_view ATexto);
// What a person typing a search expects to be ignored: blanks around it, letter case and accents.
std::string ChavePesquisaSimulador(std::string_view ATexto);
// Two descriptions or codes are the same when they differ only in blanks around them and letter case.
std::string ChaveDescricaoSimulador(std::string_view ATexto);

// The UTF-8 text with A-Z and the Latin-1 letters in lower case and, when asked, without their accents.
std::string DobrarTextoSimulador(std::string_view ATexto, bool ASemAcentos);

struct TUnidadeSimulada
{
    int Id = 0;
    std::string Codigo;
    std::string Nome;
    std::string Tipo;
};

struct TEmpresaSimulada
{
    int Id = 0;
    std::string NomeLegal;
    std::string NomeExibicao;
    bool EmpresaPadrao = false;
    std::vector<TUnidadeSimulada> Unidades;
};

struct TUsuarioSimulado
{
    int Id = 0;
    std::string Login;
    std::string Senha;
    std::string NomeExibicao;
    bool AdministradorSistema = false;
    bool PrimeiroAcesso = false;
    std::vector<int> IdsEmpresas;        // every unit of these companies
    std::vector<std::string> Permissoes; // the same codes in each of them
    // A user written through "/usuarios" instead reaches, per company, the units and the codes its links and
    // their profiles grant.
    struct TAcessoEmpresa
    {
        std::vector<int> IdsUnidades; // empty: every unit
        std::vector<std::string> Permissoes;
    };
    std::map<int, TAcessoEmpresa> AcessosPorEmpresa{};
    bool AcessosDoCadastro = false;
};

// One login. Refreshing rotates its tokens and keeps the company and unit chosen in it; logout ends it.
struct TSessaoSimulada
{
    std::string Id;
    int IdUsuario = 0;
    std::string TokenRenovacao;
    TInstanteSimulador ExpiraRenovacao; // fixed at login: refreshing does not stretch the session
    int IdEmpresa = 0;                  // 0: no context chosen yet
    int IdUnidade = 0;
};

struct TTokensEmitidos
{
    std::string TokenAcesso;
    std::string TokenRenovacao;
    int SegundosParaExpirarAcesso = 0;
    int SegundosParaExpirarRenovacao = 0;
};

enum class TSituacaoToken
{
    Valido,
    Desconhecido, // never issued, revoked, or its session ended
    Expirado
};

// Everything the simulated API knows. Not thread-safe by itself: the route table locks Bloqueio() around
// every handler, and anyone else touching the state (tests, the program) takes the same lock.
class TEstadoSimulador final
{
public:
    TEstadoSimulador(TRelogioSimulador ARelogio, std::chrono::seconds AExpiracaoAcesso,
                     std::chrono::seconds AExpiracaoRenovacao);

    TEstadoSimulador(const TEstadoSimulador &) = delete;
    TEstadoSimulador &operator=(const TEstadoSimulador &) = delete;

    std::mutex &Bloqueio() { return FBloqueio; }
    TInstanteSimulador Agora() const { return FRelogio(); }

    std::vector<TEmpresaSimulada> Empresas;
    std::vector<TUsuarioSimulado> Usuarios;

    // Logins are codes: blanks around them and ASCII letter case do not matter.
    TUsuarioSimulado *UsuarioPorLogin(std::string_view ALogin);
    TUsuarioSimulado *UsuarioPorId(int AId);
    const TEmpresaSimulada *EmpresaPorId(int AId) const;
    bool UsuarioPodeUsar(const TUsuarioSimulado &AUsuario, int AIdEmpresa, int AIdUnidade) const;
    // The user's codes in the company (its own list, or what its access there grants).
    const std::vector<std::string> &PermissoesNaEmpresa(const TUsuarioSimulado &AUsuario,
                                                        int AIdEmpresa) const;
    bool UsuarioPossuiPermissao(const TUsuarioSimulado &AUsuario, int AIdEmpresa,
                                std::string_view ACodigo) const;

    TTokensEmitidos AbrirSessao(int AIdUsuario);
    // New access and refresh tokens; the old refresh token dies, old access tokens live out their time
    // (a request already on its way with one still goes through).
    TTokensEmitidos RenovarSessao(TSessaoSimulada &ASessao);
    TSessaoSimulada *SessaoPorTokenAcesso(const std::string &AToken, TSituacaoToken &ASituacao);
    TSessaoSimulada *SessaoPorTokenRenovacao(const std::string &AToken, TSituacaoToken &ASituacao);
    void EncerrarSessao(const std::string &AIdSessao);
    void EncerrarSessoesDoUsuario(int AIdUsuario);

    // The data of one business area, created empty on first use and kept for the simulator's life. Each
    // area declares its own struct; the lock above covers it like everything else.
    template<class T>
    T &Area()
    {
        std::shared_ptr<void> &area = FAreas[std::type_index(typeid(T))];
        if (!area)
            area = std::make_shared<T>();
        return *std::static_pointer_cast<T>(area);
    }

private:
    struct TTokenAcessoSimulado
    {
        std::string IdSessao;
        TInstanteSimulador Expira;
    };

    std::string EmitirTokenAcesso(const std::string &AIdSessao);
    void DescartarSessoesVencidas();

    std::mutex FBloqueio;
    TRelogioSimulador FRelogio;
    std::chrono::seconds FExpiracaoAcesso;
    std::chrono::seconds FExpiracaoRenovacao;
    std::map<std::string, TSessaoSimulada> FSessoes;           // by id
    std::map<std::string, TTokenAcessoSimulado> FTokensAcesso; // by token
    std::map<std::string, std::string> FTokensRenovacao;       // token -> session id
    std::map<std::type_index, std::shared_ptr<void>> FAreas;
};
