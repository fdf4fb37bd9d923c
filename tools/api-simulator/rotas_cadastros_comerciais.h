#pragma once

#include <string>
#include <vector>

class TEstadoSimulador;

class TRotasSimulador;

// The commercial registers: "/formas-pagamento" (type and invoice code from their tables, money in, out or
// both), "/canais-venda" (buyer presence from its table, the marketplace's CNPJ and shop required when
// intermediated, an optional price table of the company, one default channel) and "/instituicoes-financeiras"
// (paged; the central bank's banks are read-only, the company's own, origin "U", may change, and a bank an
// account uses is never deleted), each with list, read, create, change and delete. A change must carry the
// version last read (409 otherwise). Also fills in their demo records for every company: the central bank's
// banks, a company bank in use and a channel whose price table is inactive. Registered after the product
// catalogue, whose price tables the channels refer to.
void RegistrarRotasCadastrosComerciais(TRotasSimulador &ARotas);

// A payment method of one company as other registers refer to it.
struct TFormaPagamentoReferenciaSimulada
{
    int Id = 0;
    std::string Descricao;
    bool Ativo = false;
};
std::vector<TFormaPagamentoReferenciaSimulada> FormasPagamentoSimuladas(TEstadoSimulador &AEstado,
                                                                        int AIdEmpresa);

// A sales channel of one company as the sales refer to it: its price table (0 without one), whether a sale
// through it needs the marketplace's external number, and whether it is the default.
struct TCanalVendaReferenciaSimulado
{
    int Id = 0;
    std::string Descricao;
    int IdTabela = 0;
    bool ExigeIdExterno = false;
    bool Padrao = false;
    bool Ativo = false;
};
std::vector<TCanalVendaReferenciaSimulado> CanaisVendaSimulados(TEstadoSimulador &AEstado, int AIdEmpresa);
