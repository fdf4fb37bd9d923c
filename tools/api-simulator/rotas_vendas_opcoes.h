#pragma once

class TRotasSimulador;

// What the three commercial documents ask before a line is edited, the same under "/vendas",
// "/vendas-orcamentos" and "/vendas-pedidos" (any other base is an unknown route): ".../contexto" answers the
// channels, active price tables and payment terms the user may choose with the defaults of a channel (0: the
// company's default channel; a client id is accepted and answers the same), the discount mode and limits of
// the sale settings, the bonus reasons and the unit's locations; ".../opcoes-produtos" pages the company's
// active products that may be sold, priced in the asked table (0: the channel's), with the balance of the
// unit's finished stock documents. Both need "VENDA.CONSULTAR". Registered after the product catalogue, the
// commercial registers, the payment terms and settings and the stock documents, whose records it offers.
void RegistrarRotasVendasOpcoes(TRotasSimulador &ARotas);
