#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TEstadoSimulador;
class TRotasSimulador;

// The stock documents: "/ajustes-estoque" (signed quantities, a justification, an optional cost) and
// "/estoques-iniciais" (positive quantities with their cost, an optional observation), one store with two
// configurations. Each family has a paged list (pagina, tamanho_pagina, pesquisa over the number, the
// location and the text, situacao "P"/"F"/""), read, create ("P", version 1, the next number), change and
// delete with the version read (409 otherwise; a finished document refuses both) and ".../finalizar", which
// makes it "F". Lines are derived from the presentation; lots and serial numbers are checked against the
// product's tracing and the line's base quantity. ".../opcoes-locais" lists the unit's active locations and
// ".../opcoes-produtos" the company's active products with their presentations. New documents get ids from
// 3000000001 on (beyond 32 bits); the demo's documents, dated around InstanteDemonstracaoSimulador(), take
// ids from 2900000001, so the first document a test creates is always 3000000001. Registered after the
// product catalogue, whose products the lines use.
void RegistrarRotasEstoque(TRotasSimulador &ARotas);

// Adds to the default company's first unit a pending initial stock of ALinhas lines of generated products
// ("Produto gerado 00001", one presentation each, not in the catalogue) and answers its id. For seeing and
// timing a document of thousands of lines; the lines are as the server would answer them.
std::int64_t GerarEstoqueInicialSimulado(TEstadoSimulador &AEstado, int ALinhas);

// A stock location of one unit as the sales refer to it; "01 Depósito principal" is each unit's principal.
struct TLocalEstoqueReferenciaSimulado
{
    int Id = 0;
    std::string Codigo;
    std::string Descricao;
    bool Principal = false;
    bool Ativo = false;
};
std::vector<TLocalEstoqueReferenciaSimulado> LocaisEstoqueSimulados(TEstadoSimulador &AEstado, int AIdEmpresa,
                                                                    int AIdUnidade);

// The balance of each product in one unit, in its base unit with 6 decimals (1.5 is 1500000): what the
// finished documents of every location of the unit add up to, less the stock-controlled lines of the unit's
// finished sales (a reversed sale gives its goods back, so only "F" counts). Products neither names are
// absent.
std::map<int, std::int64_t> SaldosEstoqueSimulados(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdUnidade);

// The lots and serial numbers of one product in one location of a unit, as a sale picks them at finishing:
// what the finished stock documents of that location brought in (a negative line takes its lots and serial
// numbers out) less what the finished sales' lines of that location took out (their lots and serial
// numbers). Lots with a balance above 0 only, in the order they first came in; "ValidoAte" is the partial
// date made whole at its last day ("2027-05" is "2027-05-31"), empty without one.
struct TLoteComSaldoSimulado
{
    std::int64_t IdProdutoLote = 0;
    std::string Codigo;
    std::string ValidoAte;
    std::int64_t SaldoBase = 0; // 6
};
struct TSerieComSaldoSimulada
{
    std::int64_t IdProdutoNumeroSerie = 0;
    std::string Numero;
    std::int64_t IdProdutoLote = 0; // 0 without a lot
    std::string CodigoLote;
    std::string LoteValidoAte;
};
std::vector<TLoteComSaldoSimulado> LotesComSaldoSimulados(TEstadoSimulador &AEstado, int AIdEmpresa,
                                                          int AIdUnidade, int AIdLocal, int AIdProduto);
std::vector<TSerieComSaldoSimulada> SeriesComSaldoSimuladas(TEstadoSimulador &AEstado, int AIdEmpresa,
                                                            int AIdUnidade, int AIdLocal, int AIdProduto);

// A stock location as its register keeps it (rotas_locais_estoque.cpp: "/locais-estoque").
struct TLocalEstoqueCadastroSimulado
{
    int Id = 0; // 0: a new location
    int IdEmpresa = 0;
    int IdUnidade = 0;
    std::string Uuid;
    std::string Codigo;
    std::string Descricao;
    int IdTipo = 0;
    bool Principal = false;
    bool PermiteVenda = false;
    bool Ativo = false;
    std::int64_t Versao = 1;
};
// Every location of the company, of all its units, in stored order.
std::vector<TLocalEstoqueCadastroSimulado> LocaisEstoqueCadastroSimulados(TEstadoSimulador &AEstado,
                                                                          int AIdEmpresa);
// Stores ALocal as given, a new location with the next id when its Id is 0 or unknown; answers it with its
// id. The register's rules are its caller's.
TLocalEstoqueCadastroSimulado GravarLocalEstoqueSimulado(TEstadoSimulador &AEstado,
                                                         TLocalEstoqueCadastroSimulado ALocal);
void ExcluirLocalEstoqueSimulado(TEstadoSimulador &AEstado, int AIdEmpresa, int AId);
// Whether a stock document of the company, pending or finished, names the location.
bool LocalEstoqueEmDocumentoSimulado(TEstadoSimulador &AEstado, int AIdEmpresa, int AId);

// A lot of a company's product: created by the first stock document that names its code, with the dates that
// document brought ("" when absent; "2027", "2027-05" or "2027-05-15"), version 1, then corrected by
// "/produtos-lotes" (see rotas_produtos_lotes.h), each correction kept in its history.
struct TLoteCorrecaoSimulada
{
    std::int64_t Id = 0;
    std::string UUID;
    int IdUsuario = 0;
    std::string NomeUsuario;
    std::string CodigoAnterior;
    std::string CodigoNovo;
    std::string FabricadoEmAnterior;
    std::string FabricadoEmNovo;
    std::string ValidoAteAnterior;
    std::string ValidoAteNovo;
    std::int64_t VersaoAnterior = 0;
    std::int64_t VersaoNova = 0;
    std::string Motivo;
    std::string CorrigidoEmUtc;
};
struct TLoteSimulado
{
    std::int64_t Id = 0;
    std::string UUID;
    int IdEmpresa = 0;
    int IdProduto = 0;
    std::string Codigo;
    std::string FabricadoEm;
    std::string ValidoAte;
    std::int64_t Versao = 1;
    std::vector<TLoteCorrecaoSimulada> Correcoes;
};
struct TLoteNovoSimulado
{
    std::int64_t Id = 0;
    int IdEmpresa = 0;
    int IdProduto = 0;
    std::string Codigo;
    std::string FabricadoEm;
    std::string ValidoAte;
};
void RegistrarLoteSimulado(TEstadoSimulador &AEstado, const TLoteNovoSimulado &ALote);
// Every company's lots, in the order they were created.
std::vector<TLoteSimulado> &LotesSimulados(TEstadoSimulador &AEstado);
// A corrected code: documents that name ACodigoNovo from now on find ALote, and its old code is free for a
// new lot. Called before ALote.Codigo changes.
void RenomearLoteSimulado(TEstadoSimulador &AEstado, const TLoteSimulado &ALote,
                          const std::string &ACodigoNovo);
