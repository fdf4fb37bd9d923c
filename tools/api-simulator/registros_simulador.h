#pragma once

#include "tools/api-simulator/simulador_api.h"

#include <algorithm>
#include <cstdint>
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
