#pragma once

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
