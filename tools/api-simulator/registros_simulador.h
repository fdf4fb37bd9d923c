#pragma once

#include "tools/api-simulator/simulador_api.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the registers' routes share: the record named by the path, the "active only" filter, the search, the
// required text and the version check.

// The id captured from the path, 0 when it is not a whole number.
int IdDoCaminho(const httplib::Request &APedido);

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
