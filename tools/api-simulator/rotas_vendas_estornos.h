#pragma once

class TRotasSimulador;

// The sale reversals, "/vendas-estornos", of the session's company and unit: a paged list (situation "P"/"F",
// search over the reversal's and the sale's numbers and the client, reason, creation dates), read, create
// (201, pending "P"), change and delete of a pending reversal with the version read (409 otherwise), and
// ".../finalizar", which makes the reversal "F" and the sale "E": the sale no longer counts in the unit's
// stock, so its goods, lots and serial numbers are back where they left from.
// "/vendas-estornos/opcoes-vendas" offers the unit's finished sales, each with "impedimento" when it cannot
// be reversed (not finished, already reversed, named by another reversal, goods already picked up);
// "/vendas-estornos/opcoes-motivos" the company's active sale-reversal reasons. Reads need
// "VENDA_ESTORNO.CONSULTAR", writes the "VENDA_ESTORNO." codes. Also seeds a finished reversal for the demo's
// reversed sale and a pending one. Registered after the sales, whose store it reads and changes.
void RegistrarRotasVendasEstornos(TRotasSimulador &ARotas);
