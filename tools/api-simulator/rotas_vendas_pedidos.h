#pragma once

#include <cstdint>
#include <map>

class TEstadoSimulador;
class TRotasSimulador;
struct TLinhaVendaSimulada;

// The sales orders, "/vendas-pedidos", on the sales documents' store: a paged list (situation, search over
// the number, client, seller and the client's number, client, seller and creation dates), read, create
// (201, draft "R"), change and delete of a draft with the version read (409 otherwise), and the life cycle:
// ".../liberar" reserves each stock-controlled line from the unit's free stock (asking
// "VENDA_PEDIDO_FALTA_ESTOQUE_PERGUNTA" when some line would wait, unless told "falta_estoque": "D"),
// ".../finalizar" closes every balance with a reason, ".../estornar" cancels an order no sale served,
// ".../distribuir" and "/vendas-pedidos/distribuir" share free stock among the reservations still short,
// oldest release first. "/vendas-pedidos/carteira" is the book of released orders with balance, and the two
// reason lists offer the company's active closing and bonus reasons. Reads need "VENDA.CONSULTAR", writes the
// "VENDA_PEDIDO." codes. Also seeds the demo's orders. Registered after the sales options, whose registers,
// products and stock it reads.
void RegistrarRotasVendasPedidos(TRotasSimulador &ARotas);

// What a line of an order still owes, in base units (10^-6): ordered less served by sales and closed when
// finished, never below zero.
std::int64_t SaldoBaseLinhaPedidoSimulado(const TLinhaVendaSimulada &ALinha);

// What the released orders of one unit hold reserved, per product, in base units (10^-6): each line's
// reservation up to its balance, products with stock control only; AExcetoIdPedido's own reservations left
// out (a sale made from that order takes what was kept for it). A sale that takes goods from the shelf
// weighs it against what is free.
std::map<int, std::int64_t> ReservasPedidosVendaSimuladas(TEstadoSimulador &AEstado, int AIdEmpresa,
                                                          int AIdUnidade, std::int64_t AExcetoIdPedido = 0);
