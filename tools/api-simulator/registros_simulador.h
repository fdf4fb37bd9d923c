#pragma once

#include "tools/api-simulator/rotas_simulador.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the registers' routes share: the record named by the path, the "active only" filter, the search, the
// required text and the version check.

// The id captured from the path, 0 when it is not a whole number.
int IdDoCaminho(const httplib::Request &APedido);
// The same for the documents' 64-bit ids.
std::int64_t Id64DoCaminho(const httplib::Request &APedido);

// The record of ARegistros the path names; 404 "REGISTRO_NAO_ENCONTRADO" with ANaoEncontrado otherwise.
template<class T>
T &RegistroDoCaminho(std::vector<T> &ARegistros, const httplib::Request &APedido,
                     const std::string &ANaoEncontrado)
{
    const int id = IdDoCaminho(APedido);
    const auto registro = std::find_if(ARegistros.begin(), ARegistros.end(),
                                       [id](const T &ARegistro) { return ARegistro.Id == id; });
    if (id <= 0 || registro == ARegistros.end())
        throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO", ANaoEncontrado);
    return *registro;
}

// "true", or "false"/absent; anything else is a 400.
bool LerFiltroAtivos(const httplib::Request &APedido, const char *ANome);
// ATexto holds the search key APesquisa (see ChavePesquisaSimulador).
bool Contem(std::string_view ATexto, const std::string &APesquisa);
// The member without blanks around it; empty is a 422 "CAMPO_OBRIGATORIO" with AMensagem.
std::string TextoObrigatorio(const TJSON &ACorpo, const char *ANome, const char *AMensagem);
// A change must carry the version the client read: anything else means someone saved in between (409).
void ConferirVersao(const TJSON &ACorpo, std::int64_t AVersaoAtual);
// The "versao" a DELETE names in its query; absent is a 400 "REQUISICAO_INVALIDA".
std::int64_t LerParametroVersao(const httplib::Request &APedido);
// Query parameter ANome as a whole number from AMinimo to AMaximo (400 otherwise); APadrao when absent.
int LerParametroInteiro(const httplib::Request &APedido, const char *ANome, int APadrao, int AMinimo,
                        int AMaximo);
// A decimal member as the client sends it: a string of digits with an optional "-", at most one "." and at
// most ACasas decimals (422 "CAMPO_INVALIDO" otherwise), kept as written.
std::string LerDecimal(const TJSON &AObjeto, const char *ANome, std::size_t ACasas);
// The same as a whole number of 10^-ACasas, for rules that add or compare amounts; none when the member is
// missing, not such a string (a leading "-" only when AAceitaNegativo) or too large.
std::optional<std::int64_t> LerDecimalEscalado(const TJSON &AObjeto, const char *ANome, int ACasas,
                                               bool AAceitaNegativo = false);
// AValor (in 10^-ACasas) written with exactly ACasas decimals.
std::string TextoDecimalEscalado(std::int64_t AValor, int ACasas);
// AValor / ADivisor rounded half to even: every rounding of amounts is.
std::int64_t DividirArredondandoPar(__int128 AValor, std::int64_t ADivisor);
// 10^AExpoente.
std::int64_t PotenciaDez(int AExpoente);

// A decimal member that must be there, as LerDecimal reads it, as a whole number of 10^-ACasas (not
// negative); 422 "CAMPO_INVALIDO" naming the member otherwise.
std::int64_t LerDecimalExigido(const TJSON &AObjeto, const char *ANome, int ACasas);
// "yyyy-mm-dd" of a real day; when not AObrigatoria, null or absent is none (empty). 422 "CAMPO_INVALIDO"
// naming the member otherwise.
bool DiaValidoSimulador(const std::string &ATexto);
std::string LerDiaSimulador(const TJSON &AObjeto, const char *ANome, bool AObrigatoria);
// A day filter of a list's query: empty when absent or empty, 400 "REQUISICAO_INVALIDA" when not a day.
std::string LerParametroDiaSimulador(const httplib::Request &APedido, const char *ANome);
// The "motivo" of an action's body without blanks around it; empty when absent or not text.
std::string LerMotivoSimulador(const TJSON &ACorpo);

// The documents' ids: the demo ones are numbered below those a client creates, so both can be told apart.
inline constexpr std::int64_t GPrimeiroIdDocumento = 3000000001;
inline constexpr std::int64_t GPrimeiroIdDemonstracao = 2900000001;
// The largest id a query parameter may name.
inline constexpr int GIdMaximo = std::numeric_limits<int>::max();

// The caller's session once its context and the permission code ACodigo are checked.
const TSessaoSimulada &SessaoPermitida(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                       const char *ACodigo);
// A 422 refusal with ACodigo: the body reads but breaks a rule.
ERespostaErro Invalido(const std::string &ACodigo, const std::string &AMensagem);
// A text member the client may leave out or send as null: empty; otherwise without blanks around it.
std::string TextoOpcional(const TJSON &AObjeto, const char *ANome);
// The member ANome, which must be a list (400 otherwise).
const TJSON &ListaDoCorpo(const TJSON &ACorpo, const char *ANome);
// Null for an empty text or a missing id (0), as the API writes an absent reference.
TJSON TextoOuNulo(const std::string &ATexto);
TJSON IdOuNulo(std::int64_t AId);

// One page of AItens as the paged lists answer it ("pagina" from 1, "tamanho_pagina" 1 to 200, 50 when
// absent): {"dados": [AJSON(item)...], "tem_proxima_pagina"}, or the list under AMembro where the route names
// it otherwise.
template<class T, class F>
void ResponderPaginaSimulada(httplib::Response &AResposta, const httplib::Request &APedido,
                             const std::vector<T> &AItens, F AJSON, const char *AMembro = "dados")
{
    const int pagina = LerParametroInteiro(APedido, "pagina", 1, 1, 1000000);
    const int tamanho = LerParametroInteiro(APedido, "tamanho_pagina", 50, 1, 200);
    TJSON dados = TJSON::array();
    const std::size_t inicio = std::size_t(pagina - 1) * std::size_t(tamanho);
    for (std::size_t i = inicio; i < AItens.size() && i < inicio + std::size_t(tamanho); ++i)
        dados.push_back(AJSON(AItens[i]));
    ResponderJSON(AResposta, TJSON{{AMembro, std::move(dados)},
                                   {"tem_proxima_pagina", AItens.size() > inicio + std::size_t(tamanho)}});
}

// Who took a document's step and when (none: id 0).
struct TUsuarioAcaoSimulada
{
    int Id = 0;
    std::string Nome;
    TInstanteSimulador Em;
};
// The user AIdUsuario, now.
TUsuarioAcaoSimulada UsuarioAcaoSimulada(TEstadoSimulador &AEstado, int AIdUsuario);
// The step's instant as the API writes it, null when the step has not happened.
TJSON InstanteAcaoOuNulo(const TUsuarioAcaoSimulada &AAcao);
