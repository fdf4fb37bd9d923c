#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TEstadoSimulador;
class TRotasSimulador;

// The small company registers made of a description, an active flag and, for address and contact types, a
// default record: "/tipos-endereco", "/tipos-contato", "/motivos-bonificacao-venda",
// "/motivos-encerramento-pedido-venda", "/funcoes-operacionais", "/marcas-produto", "/motivos-estorno-venda",
// "/motivos-estorno-financeiro" and "/tipos-local-estoque", each with list, read, create, change and delete.
// Also fills in their demo records for every company of the state.
void RegistrarRotasCadastrosSimples(TRotasSimulador &ARotas);

// The description of record AId of the register at ARota ("/marcas-produto") in company AIdEmpresa, for
// the areas whose records name one; none when the company has no such record.
std::optional<std::string> DescricaoCadastroSimples(TEstadoSimulador &AEstado, const std::string &ARota,
                                                    int AIdEmpresa, int AId);

// A record of a simple register as other areas refer to it.
struct TCadastroSimplesReferenciaSimulada
{
    int Id = 0;
    std::string Descricao;
    bool Ativo = false;
};
// Every record of the register at ARota in company AIdEmpresa, in stored order.
std::vector<TCadastroSimplesReferenciaSimulada>
CadastrosSimplesSimulados(TEstadoSimulador &AEstado, const std::string &ARota, int AIdEmpresa);

// Makes every company's register at ARota hold exactly ALinhas records: the ones it holds, then generated
// ones ("Registro gerado 00001", one in ten inactive) up to that count, or its first ALinhas when it holds
// more. For seeing and timing a list of thousands of rows.
void DefinirLinhasCadastroSimples(TEstadoSimulador &AEstado, const std::string &ARota, int ALinhas);

// Who refuses deleting a record of the register at ARota because another area's records name it: the reason
// answered with 409 "CADASTRO_EM_USO", none to allow it. Set by that area at registration.
using TUsoCadastroSimples =
    std::function<std::optional<std::string>(TEstadoSimulador &AEstado, int AIdEmpresa, int AId)>;
void DefinirUsoCadastroSimples(TEstadoSimulador &AEstado, const std::string &ARota, TUsoCadastroSimples AUso);
