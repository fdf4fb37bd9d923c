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
// "/vendas-pedidos"). Also fills in their demo records.
void RegistrarRotasPessoas(TRotasSimulador &ARotas);

// A person of one company as the sales documents name it: its legal name and whether it holds the client
// and the collaborator (seller) roles.
struct TPessoaReferenciaSimulada
{
    int Id = 0;
    std::string Nome;
    bool Ativo = false;
    bool Cliente = false;
    bool Colaborador = false;
};
std::vector<TPessoaReferenciaSimulada> PessoasSimuladas(TEstadoSimulador &AEstado, int AIdEmpresa);
