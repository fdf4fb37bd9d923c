#pragma once

#include "tools/api-simulator/estado_simulador.h"

#include <cstdint>
#include <string>
#include <vector>

class TRotasSimulador;

// The supplier divergences under "/compras/divergencias", of the session's company and unit: a paged list
// (pesquisa over the supplier's name and the product's description and internal code, situacao "P" with a
// quantity still open or "R" settled, tipo "F"/"S", id_fornecedor; the most recently recognised first), read
// with the settlements in sequence and ".../resolver", which adds a settlement (201) when its motive suits
// the divergence's type and its quantity and value fit what is still open; an origin entry must be a finished
// entry of the same supplier. Reads need "COMPRA_DIVERGENCIA.CONSULTAR", settling
// "COMPRA_DIVERGENCIA.RESOLVER". The divergences themselves come from the goods receipts: finishing an entry
// records what it found (below), reversing it takes back those nobody settled yet. The demo settles part of
// a shortage and the whole of a surplus of the demo's finished entry. Registered after the goods receipts.
void RegistrarRotasComprasDivergencias(TRotasSimulador &ARotas);

// A finished goods receipt as its divergences remember it.
struct TEntradaFinalizadaSimulada
{
    std::int64_t Id = 0;
    std::int64_t Numero = 0;
    bool Demonstracao = false; // its divergences are numbered with the demo's ids
    int IdEmpresa = 0;
    int IdUnidade = 0;
    int IdFornecedor = 0;
    std::string NomeFornecedor;
    std::string CPFouCNPJFornecedor;
    int IdUsuario = 0; // who finished it, and so recognised its divergences
    std::string NomeUsuario;
    TInstanteSimulador FinalizadaEm;
};

// One difference between a document line and what arrived for it, in the product's base unit.
struct TDivergenciaApuradaSimulada
{
    std::string Tipo; // "F" shortage, "S" surplus
    std::int64_t IdItemDocumento = 0;
    std::int64_t IdItemEntrada = 0; // 0: the document line was linked to nothing received
    std::string NumeroDocumento;
    int IdProduto = 0;
    std::string CodigoInterno;
    std::string DescricaoProduto;
    std::string SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    std::int64_t QuantidadeBase = 0; // 10^-6
    std::int64_t Valor = 0;          // 10^-2
};

// Called once when AEntrada is finished, with every divergence it found (none is fine: the entry still
// becomes a possible origin of settlements).
void RegistrarDivergenciasEntradaSimulada(TEstadoSimulador &AEstado,
                                          const TEntradaFinalizadaSimulada &AEntrada,
                                          const std::vector<TDivergenciaApuradaSimulada> &ADivergencias);
// Called when entry AIdEntrada is reversed: its divergences without a settlement go, settled ones stay (what
// was agreed with the supplier happened), and it is no longer an origin for new settlements.
void EstornarDivergenciasEntradaSimulada(TEstadoSimulador &AEstado, std::int64_t AIdEntrada);
// The demo finishes its entries now and then dates them in the past; their divergences follow.
void DatarDivergenciasEntradaSimulada(TEstadoSimulador &AEstado, std::int64_t AIdEntrada,
                                      TInstanteSimulador AFinalizadaEm);
