#pragma once

#include <cstdint>
#include <string>

class TEstadoSimulador;
class TRotasSimulador;

// The sales, "/vendas", on the sales documents' store: the paged list ("pagina", "tamanho_pagina",
// "situacao" "P"/"F"/"E"/empty, "pesquisa" over the number, the client, the consumer, the seller and the
// external id), read, create (201, "P"), change and delete ("?versao=", 204) of a pending sale with the
// version read (409 otherwise), the totals recomputed from the lines; "/vendas/opcoes-orcamentos" (the
// unit's issued quotes that no pending sale holds, expired ones included: the client marks them and asks;
// "id_pessoa" filters by client, 0 the quotes without one); "gerar-de-orcamento" and "gerar-de-pedido" (201:
// a new pending sale with the quote's header, lines and discount, or with the released order's lines that
// still have a balance, each naming its order line); ".../trazer-orcamento" (the quote's lines appended,
// version checked) and DELETE ".../orcamentos/{id}" (the link undone, the lines it brought stay);
// ".../preparar-finalizacao" (the term's instalments for the total, split exactly with the remainder on the
// last; each traced line with the lots of its location that have a balance and are not expired, the earliest
// expiry first, the server's suggestion filling the quantity in that order, and the serial numbers) and
// ".../finalizar" (version; the term's count of instalments summing to the total, due dates within the
// term's tolerance, values as proposed unless the user holds "VENDA.ALTERAR_PARCELAS"; every traced line's
// lots summing to its base quantity, or the suggestion when none are given, and one serial number per unit;
// goods reserved by released orders answer 409 "VENDA_MERCADORIA_RESERVADA_AVISO" unless the body confirms;
// then "F", the quotes attached won, the order lines served and their reservation lowered). Codes:
// "VENDA.CONSULTAR", ".CRIAR", ".ALTERAR", ".EXCLUIR", ".FINALIZAR". Demo sales for the default company's
// first unit, ids from 2900000001. Registered after the stock and the sales options, whose registers and
// balances it uses.
void RegistrarRotasVendas(TRotasSimulador &ARotas);

// Adds to the default company's first unit a pending sale of ALinhas lines, each of a new generated product
// (GerarProdutosVendaSimulados: priced in the company's two first active tables) at its default-table price,
// for the consumer named AConsumidor (no client), with the note AObservacao, and answers its id. For seeing
// and timing a sale of hundreds of lines, its table changed (the sale settings let it change), or a sale with
// a long note.
std::int64_t GerarVendaSimulada(TEstadoSimulador &AEstado, int ALinhas, const std::string &AConsumidor,
                                const std::string &AObservacao = {});
