#pragma once

#include "tools/api-simulator/estado_simulador.h"

#include <cstdint>
#include <string>
#include <vector>

class TRotasSimulador;

// The purchase orders under "/compras/pedidos": a paged list (pagina, tamanho_pagina, pesquisa over the
// number, the supplier and the observation, situacao "R"/"A"/"F"/"E"), read, create (a draft "R", version 1,
// the next number, 201), change and delete with the version read (409 otherwise; only a draft), ".../liberar"
// (a draft with lines whose instalments, when any, add up to the total; "A", "AGUARDANDO"), ".../finalizar"
// (an open order that received something; one with a balance needs "motivo"), ".../estornar" (an open order
// that received nothing, with "motivo") and ".../duplicar" (a new draft with the same supplier, lines and
// charges, 201). ".../opcoes-produtos" pages the company's active products with their active presentations
// (pesquisa, or id_produto for one). Lines are derived from the presentation: base = round-6(quantity x
// factor), total = round-2(quantity x price), both half to even; the order's total is products - discount +
// freight + insurance + other. The demo has one order in each situation and progress in the default company's
// first unit, ids from 2900000001; new orders from 3000000001. Registered after the products and the persons.
void RegistrarRotasComprasPedidos(TRotasSimulador &ARotas);

// An item of a purchase order of one unit as the goods receipts see it: whose order it is, its situation,
// and how much of its base quantity was ordered and has been received (6 decimals, 1.5 is 1500000).
struct TItemPedidoCompraReferenciaSimulado
{
    std::int64_t Id = 0;
    std::int64_t IdPedido = 0;
    std::int64_t NumeroPedido = 0;
    TInstanteSimulador PedidoEm;
    std::string Situacao;
    int IdFornecedor = 0;
    int Sequencia = 0;
    int IdProduto = 0;
    int IdApresentacao = 0;
    std::int64_t Fator = 0;        // 6
    std::int64_t Preco = 0;        // 4
    std::int64_t PedidaBase = 0;   // 6
    std::int64_t RecebidaBase = 0; // 6
};
std::vector<TItemPedidoCompraReferenciaSimulado> ItensPedidosCompraSimulados(TEstadoSimulador &AEstado,
                                                                             int AIdEmpresa, int AIdUnidade);
// A finished receipt adds ABase to what the item received; its reversal takes it back (ABase below 0). The
// order's progress follows. std::runtime_error when the unit has no such item.
void ReceberItemPedidoCompraSimulado(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdUnidade,
                                     std::int64_t AIdItem, std::int64_t ABase);
