#pragma once

#include <cstdint>

class TEstadoSimulador;
class TRotasSimulador;

// The pick-ups, "/vendas-retiradas", of the finished sales that go through the pick-up step: a paged list
// (situation "P" or "F", search over the pick-up's and the sale's numbers and the client, creation dates),
// read, create (201, pending "P"), change and delete of a pending one with the version read (409 otherwise),
// and ".../finalizar", which delivers its goods ("F"). A pending pick-up holds its quantities as separated, a
// finished one adds them to what the sale's lines delivered, and none may take more than its sale has left.
// "/vendas-retiradas/opcoes-vendas" offers the finished sales of the unit with goods still to deliver. Reads
// need "VENDA_RETIRADA.CONSULTAR", writes the other "VENDA_RETIRADA." codes. Also seeds the demo's pick-up.
// Registered after the sales, whose lines it reads and moves.
void RegistrarRotasVendasRetiradas(TRotasSimulador &ARotas);

// How many pick-ups the sale AIdVenda has, all of them or only the pending ones: a pending pick-up holds
// goods for the client, so the sale cannot be reversed until it is finished or deleted.
int RetiradasDaVendaSimuladas(TEstadoSimulador &AEstado, std::int64_t AIdVenda, bool ASomentePendentes);
