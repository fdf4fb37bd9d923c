#pragma once

class TRotasSimulador;

// The register of stock locations, "/locais-estoque": the unit's locations listed whole (situacao 0 all, 1
// active, 2 inactive; pesquisa over the code and the description), read, created (201), changed with the
// version read (409 otherwise) and deleted (204; 409 while a stock document names the location). The code is
// kept in upper case and is unique in the unit; a main location is active, and making one main unmarks the
// unit's former main location. Also gives the demo's locations their types ("/tipos-local-estoque"): so it is
// registered after the simple registers and the stock documents.
void RegistrarRotasLocaisEstoque(TRotasSimulador &ARotas);
