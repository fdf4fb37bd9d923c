#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TEstadoSimulador;
class TRotasSimulador;

// Payment terms and the purchase and sale settings. "/condicoes-pagamento": list ("somente_ativas",
// "pesquisa"), read, create, change and delete of whole terms: ranges of distinct days from 1 to 31 with the
// day-31 range present, each range's instalments adding up to exactly 100, fixed days null or 1 to 31,
// discounts above 0 and below 100, accepted methods of the company. "/compras/configuracao": the unit's
// receiving mode ("D", "C" or "G"). "/configuracoes/venda": the company's sale settings, answering the
// descriptions of the seller function and the default term; a reference must be active unless the settings
// already held it. Every change carries the version read (409 otherwise). Demo data: terms with one and two
// ranges, a discount, an inactive term (the sale settings' default) and one that accepts only an inactive
// method. Registered after the commercial registers and the simple registers, which the terms and settings
// refer to.
void RegistrarRotasCondicoesConfiguracoes(TRotasSimulador &ARotas);

// The description of payment term AId of company AIdEmpresa, for the records that name one; none when the
// company has no such term.
std::optional<std::string> DescricaoCondicaoPagamentoSimulada(TEstadoSimulador &AEstado, int AIdEmpresa,
                                                              int AId);

// A payment term of one company as the sales refer to it.
struct TCondicaoPagamentoReferenciaSimulada
{
    int Id = 0;
    std::string Descricao;
    bool Ativo = false;
};
std::vector<TCondicaoPagamentoReferenciaSimulada> CondicoesPagamentoSimuladas(TEstadoSimulador &AEstado,
                                                                              int AIdEmpresa);

// What a sale takes from its company's sale settings.
struct TConfiguracaoVendaReferenciaSimulada
{
    bool DescontoNoTotal = false;     // "TOTAL_VENDA": the discount goes on the document's total
    std::string DescontoMaximoPadrao; // 4 decimals: the limit of a price without one of its own
    int DiasValidadeOrcamento = 0;
    bool UsaComplementoItem = false;
    int IdCondicaoPadrao = 0; // 0: none
    bool PermiteTrocarTabela = false;
    bool PermiteTrocarCondicao = false;
};
TConfiguracaoVendaReferenciaSimulada ConfiguracaoVendaSimulada(TEstadoSimulador &AEstado, int AIdEmpresa);

// Every company's sale settings apply the discount on the document's total (ANoTotal) or item by item, the
// demo's default. The settings start that way, so their page shows it too.
void DefinirFormaDescontoVendasSimulada(TEstadoSimulador &AEstado, bool ANoTotal);

// A payment term's instalment plan, as a sale's finishing proposes it: the days of tolerance on a due date
// and the day ranges ("dia_limite" ascending, the last one 31), each with its instalments.
struct TParcelaCondicaoPagamentoSimulada
{
    int Numero = 0;
    int DiasVencimento = 0;
    std::int64_t Percentual = 0; // 4
    int DiaFixo = 0;             // 0: none
};
struct TFaixaCondicaoPagamentoSimulada
{
    int DiaLimite = 0;
    std::vector<TParcelaCondicaoPagamentoSimulada> Parcelas;
};
struct TPlanoCondicaoPagamentoSimulado
{
    int Id = 0;
    std::string Descricao;
    int DiasTolerancia = 0;
    std::vector<TFaixaCondicaoPagamentoSimulada> Faixas;
};
// Term AId of company AIdEmpresa; none when the company has no such term.
std::optional<TPlanoCondicaoPagamentoSimulado> PlanoCondicaoPagamentoSimulado(TEstadoSimulador &AEstado,
                                                                              int AIdEmpresa, int AId);
// Whether the company's finished sales go through the pick-up step (the sale settings' "usa_etapa_retirada").
bool UsaEtapaRetiradaVendaSimulada(TEstadoSimulador &AEstado, int AIdEmpresa);
