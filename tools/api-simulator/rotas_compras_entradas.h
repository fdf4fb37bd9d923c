#pragma once

#include <cstdint>

class TEstadoSimulador;
class TRotasSimulador;

// The goods receipts under "/compras/entradas": a paged list (pagina, tamanho_pagina, pesquisa over the
// number, the supplier and the documents' numbers and keys, situacao "P"/"F"/"E", id_fornecedor), read,
// create (a pending "P", version 1, the next number, 201), change and delete with the version read (409
// otherwise; only a pending entry), ".../conferir" (the counted quantities, locations, lots and serial
// numbers replace the lines', and the count's user and instant are kept), ".../divergencias" (per document
// line, its base quantity against what the linked received lines brought: shortage "F" or surplus "S"),
// ".../finalizar" (every document line identified; each line taken from a purchase order item adds its base
// quantity to what that item received) and ".../estornar" (takes it back). Entries keep what the client
// sends: documents with their lines, taxes, invoice lots, fiscal codes, links and instalments, and answer
// them with the derived amounts (line and document totals, costs, linked quantities).
// ".../itens-pendentes?id_fornecedor=" lists the items of the supplier's open purchase orders that still have
// a balance; ".../opcoes-locais" the unit's active locations; ".../opcoes-produtos" pages the products that
// may be bought (pesquisa) and ".../opcoes-produtos/<id>" gives one (404 when it may not be bought).
// ".../importacoes-xml" (multipart "id_local_estoque" and "arquivo") reads an NF-e's issuer, access key and
// lines into a new pending entry with one NF-e document; a line is recognised by a code of a presentation or
// by the supplier's code of an earlier entry, and becomes a received line linked to it; an issuer that is
// no registered supplier is refused with "COMPRA_NFE_FORNECEDOR_AUSENTE" and the issuer's data. The demo has
// a pending, a finished and a reversed entry in the default company's first unit, ids from 2900000001; new
// entries from 3000000001. Registered after the purchase orders.
void RegistrarRotasComprasEntradas(TRotasSimulador &ARotas);

// Adds to the default company's first unit a pending entry of ADocumentos NF-e documents of ALinhas lines of
// the demo's bulk sugar each (one received line per document line, nothing to pay) and answers its id. For
// seeing and timing a large entry.
std::int64_t GerarEntradaSimulada(TEstadoSimulador &AEstado, int ADocumentos, int ALinhas);
