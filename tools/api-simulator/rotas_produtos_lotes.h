#pragma once

class TRotasSimulador;

// The lots of the company's products, "/produtos-lotes": a paged list of the caller's company's lots
// (pesquisa over the product's description and internal code and the lot's code, ordered by product
// description and lot code), read, and POST ".../correcoes", which changes the lot's code and dates with a
// reason at the version read (409 otherwise) and answers the lot with its history. A correction is refused
// without a reason (422), with a code another lot of the same product has (409), with a manufacturing period
// that starts after the expiry period ends (422), and without an expiry when the product controls expiry
// (422). Reads need "PRODUTO_LOTE.CONSULTAR", corrections "PRODUTO_LOTE.CORRIGIR". Lots are created by the
// stock documents (rotas_estoque.h); registered after them.
void RegistrarRotasProdutosLotes(TRotasSimulador &ARotas);
