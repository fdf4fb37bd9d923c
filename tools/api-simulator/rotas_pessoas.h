#pragma once

#include <string>
#include <vector>

class TEstadoSimulador;
class TRotasSimulador;

// People, places and access: the persons of each company under the three role routes "/clientes",
// "/fornecedores" and "/colaboradores" (one store: a person may hold several roles; documents are unique per
// company), the employees a user may stand for ("/usuarios/opcoes-colaboradores"), the postal codes
// ("/ceps/"), countries, states and cities ("/paises", "/estados", "/cidades"), users ("/usuarios") and
// access profiles ("/perfis-acesso"), and the clients and sellers the sales documents offer
// ("/vendas/opcoes-clientes", "/vendas/opcoes-vendedores", the same under "/vendas-orcamentos" and
// "/vendas-pedidos"), and the suppliers a purchase order and a goods receipt offer
// ("/compras/pedidos/opcoes-fornecedores",
// "/compras/entradas/opcoes-fornecedores").
// Also fills in their demo records.
void RegistrarRotasPessoas(TRotasSimulador &ARotas);

// A person of one company as the sales and purchase documents name it: its legal name and document, and
// whether it holds the client, the collaborator (seller) and the supplier roles.
struct TPessoaReferenciaSimulada
{
    int Id = 0;
    std::string Nome;
    bool Ativo = false;
    bool Cliente = false;
    bool Colaborador = false;
    bool Fornecedor = false;
    std::string CPFouCNPJ;
};
std::vector<TPessoaReferenciaSimulada> PessoasSimuladas(TEstadoSimulador &AEstado, int AIdEmpresa);
