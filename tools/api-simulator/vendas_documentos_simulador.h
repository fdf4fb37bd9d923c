#pragma once

#include "tools/api-simulator/estado_simulador.h"
#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_cadastros_comerciais.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_simulador.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the quotes, the orders and the sales of the simulator share: one store for the three (a sale is
// generated from a quote or an order and refers back to them), the product line each of them carries, the
// header of registers they name, the discount on the document and the totals recomputed from the lines.
// Amounts are whole numbers of their scale: quantities and factors 10^-6, prices and percentages 10^-4,
// money 10^-2.

inline constexpr int GCasasQuantidadeVenda = 6;
inline constexpr int GCasasPrecoVenda = 4;
inline constexpr int GCasasValorVenda = 2;

// New documents of each kind get ids from 3000000001 on (beyond 32 bits), the demo's from 2900000001, so the
// first document of a kind a test creates is always 3000000001.
inline constexpr std::int64_t GPrimeiroIdDocumentoVenda = 3000000001;
inline constexpr std::int64_t GPrimeiroIdDemonstracaoVenda = 2900000001;

// A product line: what the body gave (presentation, quantity, sold price, complement, note, bonus, location)
// and what the server derives from the catalogue. The members after "Observacao" belong to the kinds that
// use them and stay 0 elsewhere.
struct TLinhaVendaSimulada
{
    std::int64_t Id = 0;
    int Sequencia = 0;
    int IdProduto = 0;
    std::string CodigoInterno;
    std::string DescricaoProduto;
    int IdProdutoApresentacao = 0;
    std::string DescricaoApresentacao;
    std::string SiglaUnidadeMedida;
    int CasasDecimaisQuantidade = 0;
    // The product's base unit, which the answers add to a line so a base quantity the presentation does not
    // hold whole can be shown in it ("1 CX e 7 UN").
    std::string SiglaUnidadeBase;
    bool ControlaEstoque = false;
    bool ControlaLote = false;
    bool ControlaNumeroSerie = false;
    std::string Complemento;
    std::int64_t FatorConversao = 0;         // 6
    std::int64_t QuantidadeApresentacao = 0; // 6
    std::int64_t QuantidadeBase = 0;         // 6
    std::int64_t PrecoTabela = 0;            // 4
    std::int64_t PrecoVendido = 0;           // 4
    std::int64_t TotalItem = 0;              // 2
    std::int64_t DescontoMaximo = 0;         // 4, percent
    std::string Observacao;

    // Orders and sales.
    bool Bonificacao = false;
    int IdMotivoBonificacaoVenda = 0;
    std::string DescricaoMotivoBonificacao;
    int IdUsuarioAutorizacaoBonificacao = 0;
    std::string NomeUsuarioAutorizacaoBonificacao;
    // Sales: where the goods leave from, how much was picked up and the order line served.
    int IdLocalEstoque = 0;
    std::string CodigoLocalEstoque;
    std::string DescricaoLocalEstoque;
    std::int64_t QuantidadeRetiradaBase = 0; // 6
    std::int64_t IdVendaPedidoItem = 0;
    // Orders: what is reserved, served by sales and closed at finishing.
    std::int64_t QuantidadeReservadaBase = 0; // 6
    std::int64_t QuantidadeAtendidaBase = 0;  // 6
    std::int64_t QuantidadeEncerradaBase = 0; // 6
    std::string DescricaoMotivoEncerramento;
};

// The registers a document names, with the descriptions the answers carry. Ids 0 are not set.
struct TCabecalhoVendaSimulado
{
    int IdCanalVenda = 0;
    std::string DescricaoCanalVenda;
    int IdPessoa = 0;
    std::string NomePessoa;
    int IdVendedor = 0;
    std::string NomeVendedor;
    int IdTabelaPreco = 0;
    std::string DescricaoTabelaPreco;
    int IdCondicaoPagamento = 0;
    std::string DescricaoCondicaoPagamento;
};

// The discount typed on the document: "P" percentage typed, "V" value typed, empty none.
struct TDescontoVendaSimulado
{
    std::string Forma;
    std::int64_t Percentual = 0; // 4
    std::int64_t Valor = 0;      // 2
};

struct TTotaisVendaSimulados
{
    std::int64_t Subtotal = 0; // 2: the lines' totals (a bonus line counts 0)
    TDescontoVendaSimulado Desconto;
    std::int64_t Total = 0; // 2
};

// What every kind keeps beside its own members.
struct TDocumentoVendaSimulado
{
    std::int64_t Id = 0;
    std::string UUID;
    int IdEmpresa = 0;
    int IdUnidade = 0;
    std::int64_t Numero = 0;
    std::string Situacao;
    TCabecalhoVendaSimulado Cabecalho;
    std::string Observacao;
    std::vector<TLinhaVendaSimulada> Itens;
    bool DescontoAcimaDoLimite = false;
    int IdUsuarioAutorizacaoDesconto = 0;
    std::string NomeUsuarioAutorizacaoDesconto;
    int IdUsuarioCriacao = 0;
    std::string NomeUsuarioCriacao;
    TInstanteSimulador CriadoEm{};
    TInstanteSimulador AlteradoEm{};
    std::int64_t Versao = 1;
};

struct TConsumidorVendaSimulado
{
    std::string Nome;
    std::string CPFouCNPJ;
    std::string DocumentoEstrangeiro;
    std::string Telefone;
    std::string Email;
};

// A quote: "R" draft, "A" issued, "G" won by a finished sale.
struct TOrcamentoSimulado : TDocumentoVendaSimulado
{
    std::string DataValidade; // "YYYY-MM-DD", empty without one
    TTotaisVendaSimulados Totais;
    TConsumidorVendaSimulado Consumidor; // name, phone and e-mail only
    int IdUsuarioEmissao = 0;
    std::string NomeUsuarioEmissao;
    TInstanteSimulador EmitidoEm{}; // epoch: not issued
    TInstanteSimulador GanhoEm{};
};

// An order: "R" draft, "A" released, "F" finished, "E" reversed; Andamento "P" partly served, "I" served.
struct TPedidoSimulado : TDocumentoVendaSimulado
{
    std::string Andamento;
    std::string DataPedidaCliente; // "YYYY-MM-DD", empty without one
    std::string NumeroPedidoCliente;
    std::string FretePorConta;
    std::int64_t TotalPedido = 0; // 2
    int IdUsuarioLiberacao = 0;
    std::string NomeUsuarioLiberacao;
    TInstanteSimulador LiberadoEm{};
    TInstanteSimulador FinalizadoEm{};
    TInstanteSimulador EstornadoEm{};
    std::string DescricaoMotivoEstorno;
};

struct TParcelaVendaSimulada
{
    int Numero = 0;
    std::string Vencimento;          // "YYYY-MM-DD"
    std::int64_t Valor = 0;          // 2
    std::int64_t ValorLiquidado = 0; // 2
};

// A lot or a serial number that left with a finished sale's line.
struct TSaidaLoteVendaSimulada
{
    int Sequencia = 0;
    std::int64_t IdProdutoLote = 0;
    std::string Codigo;
    std::int64_t QuantidadeBase = 0; // 6
};
struct TSaidaSerieVendaSimulada
{
    int Sequencia = 0;
    std::int64_t IdProdutoNumeroSerie = 0;
    std::string Numero;
};

struct TOrcamentoDaVendaSimulado
{
    std::int64_t IdVendaOrcamento = 0;
    TInstanteSimulador VinculadoEm{};
};

// A sale: "P" pending, "F" finished, "E" reversed.
struct TVendaDocumentoSimulada : TDocumentoVendaSimulado
{
    std::string IdExterno;
    std::int64_t IdVendaPedido = 0;
    std::string IdentificacaoTerminal;
    TTotaisVendaSimulados Totais;
    TConsumidorVendaSimulado Consumidor;
    int IdUsuarioFinalizacao = 0;
    std::string NomeUsuarioFinalizacao;
    TInstanteSimulador FinalizadoEm{};
    bool ParcelasAjustadas = false;
    std::string NomeUsuarioAjusteParcelas;
    bool UsaEtapaRetirada = false;
    std::int64_t IdVendaEstorno = 0;
    std::int64_t NumeroEstorno = 0;
    std::vector<TParcelaVendaSimulada> Parcelas;
    std::vector<TOrcamentoDaVendaSimulado> Orcamentos;
    std::vector<TSaidaLoteVendaSimulada> Lotes;
    std::vector<TSaidaSerieVendaSimulada> Series;
};

// The store of the three kinds, one area of the simulator's state. Ids are global to a kind, numbers run per
// company.
struct TDocumentosVendaSimulados
{
    std::vector<TOrcamentoSimulado> Orcamentos;
    std::vector<TPedidoSimulado> Pedidos;
    std::vector<TVendaDocumentoSimulada> Vendas;
    std::int64_t UltimoIdOrcamento = GPrimeiroIdDocumentoVenda - 1;
    std::int64_t UltimoIdPedido = GPrimeiroIdDocumentoVenda - 1;
    std::int64_t UltimoIdVenda = GPrimeiroIdDocumentoVenda - 1;
    std::int64_t UltimoIdDemonstracao = GPrimeiroIdDemonstracaoVenda - 1; // shared by the demo's documents
    std::int64_t UltimoIdItem = 0;                                        // lines of every kind
    std::map<int, std::int64_t> UltimoNumeroOrcamento;                    // by company
    std::map<int, std::int64_t> UltimoNumeroPedido;
    std::map<int, std::int64_t> UltimoNumeroVenda;
};
TDocumentosVendaSimulados &DocumentosVendaSimulados(TEstadoSimulador &AEstado);

// A new document of ASessao's company and unit: a new uuid, its creator and ACriadoEm; the kind sets the
// rest.
void IniciarDocumentoVenda(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                           TDocumentoVendaSimulado &ADocumento, TInstanteSimulador ACriadoEm);
// Stores ADocumento in ADocumentosDoTipo with the next id of its kind (AUltimoId, or the demo's range when
// ADemonstracao) and the next number of its company (AUltimoNumero); answers the stored one.
template<class T>
T &GuardarDocumentoVenda(TDocumentosVendaSimulados &ADocumentos, std::vector<T> &ADocumentosDoTipo,
                         std::int64_t &AUltimoId, std::map<int, std::int64_t> &AUltimoNumero, T ADocumento,
                         bool ADemonstracao)
{
    ADocumento.Id = ADemonstracao ? ++ADocumentos.UltimoIdDemonstracao : ++AUltimoId;
    ADocumento.Numero = ++AUltimoNumero[ADocumento.IdEmpresa];
    ADocumentosDoTipo.push_back(std::move(ADocumento));
    return ADocumentosDoTipo.back();
}
// Who writes the demo's documents: the administrator in the default company's first unit.
TSessaoSimulada SessaoDemonstracaoVendas(TEstadoSimulador &AEstado);

// Reads the body's "itens" (a list, 400 otherwise) in order, sequences from APrimeiraSequencia, each line a
// new id; the catalogue, reasons and locations are read once for the whole list. Members of an item:
// "id_produto_apresentacao" (an active presentation of an active product that may be sold), "complemento",
// "observacao", "quantidade_apresentacao" (above 0, within the unit's decimals), "preco_vendido" (not
// negative; ignored and 0 on a bonus line), and, when present, "bonificacao" with
// "id_motivo_bonificacao_venda" (an active reason of the company) and "id_local_estoque" (an active location
// of the unit; absent or 0 the unit's principal one for products with stock control). The product, the
// presentation, the factor, the base quantity, the table price and discount limit in table AIdTabela and the
// total are derived. 422 with a Portuguese message on anything refused.
std::vector<TLinhaVendaSimulada> LerLinhasVendaDoCorpo(TEstadoSimulador &AEstado,
                                                       const TSessaoSimulada &ASessao, int AIdTabela,
                                                       const TJSON &ACorpo, int APrimeiraSequencia = 1);

// Writes "sequencia" to "sigla_unidade_base" into AObjeto (after whatever the kind wrote first, its
// line id), then "complemento" to "observacao": the members every kind answers alike.
void EscreverProdutoDaLinhaVendaJSON(const TLinhaVendaSimulada &ALinha, TJSON &AObjeto);
void EscreverValoresDaLinhaVendaJSON(const TLinhaVendaSimulada &ALinha, TJSON &AObjeto);

// Channel AId of the company, active; 0 is the company's default channel (or its first active one when the
// default is inactive). 422 "CANAL_VENDA_INVALIDO" otherwise.
TCanalVendaReferenciaSimulado CanalVendaSimulado(TEstadoSimulador &AEstado, int AIdEmpresa, int AId);
// The table of ACanal when it has an active one, else the company's default table.
TTabelaPrecoReferenciaSimulada
TabelaDoCanalSimulada(const std::vector<TTabelaPrecoReferenciaSimulada> &ATabelas,
                      const TCanalVendaReferenciaSimulado &ACanal);

// Reads "id_canal_venda", "id_pessoa", "id_vendedor", "id_tabela_preco" and "id_condicao_pagamento" (each
// optional, 0 or absent when not set): the channel defaults to the company's, the table to the channel's, the
// payment term to the sale settings'. A client is a person of the company with the client role, a seller one
// with the collaborator role; every register named must be active (422 otherwise).
TCabecalhoVendaSimulado LerCabecalhoVendaDoCorpo(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                                 const TJSON &ACorpo);
// Writes "id_canal_venda" to "descricao_condicao_pagamento" in that order: ids 0 as null.
void EscreverCabecalhoVendaJSON(const TCabecalhoVendaSimulado &ACabecalho, TJSON &AObjeto);

// "desconto_forma" ("P", "V" or absent), "desconto_percentual" and "desconto_valor" of the body.
TDescontoVendaSimulado LerDescontoVendaDoCorpo(const TJSON &ACorpo);
// The subtotal of the lines and the discount typed on the document. When the company gives the discount on
// the total (ADescontoNoTotal), the form typed rewrites the other member (value from percentage rounded to
// money, percentage from value to 4 decimals) and a discount above 100% or the subtotal is a 422. Line by
// line, the lines already carry the discount and the subtotal is net of it: what the body says about the
// document's discount is only what the person saw, so the form is kept as sent, both amounts are 0, nothing
// is checked and the total is the subtotal.
TTotaisVendaSimulados CalcularTotaisVenda(const std::vector<TLinhaVendaSimulada> &ALinhas,
                                          const TDescontoVendaSimulado &ADesconto, bool ADescontoNoTotal);
// Whether a line's discount goes past its limit, exactly: (table - sold) x 100 > limit x table.
bool LinhaVendaPassaDoLimite(const TLinhaVendaSimulada &ALinha);
// "DESCONTO_ACIMA_DO_LIMITE" (422) unless the session's user is a system administrator, who authorises it:
// answers whether the document goes past a limit, and fills who authorised it.
bool ConferirLimiteDescontoVenda(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                 const std::vector<TLinhaVendaSimulada> &ALinhas,
                                 TDocumentoVendaSimulado &ADocumento);

// The name the lists show as the client: the register's, or what was typed for a consumer without one.
std::string NomeClienteVendaSimulado(const TCabecalhoVendaSimulado &ACabecalho,
                                     const TConsumidorVendaSimulado &AConsumidor);

// The user's display name, for the "nome_usuario_..." members.
std::string NomeUsuarioVendaSimulado(TEstadoSimulador &AEstado, int AIdUsuario);

// The base unit of each product of a company (by product id): its symbol and decimals, where a line's base
// quantities are counted.
struct TUnidadeBaseProdutoSimulada
{
    std::string Sigla;
    int Casas = 0;
};

std::map<int, TUnidadeBaseProdutoSimulada> UnidadesBaseProdutosSimuladas(TEstadoSimulador &AEstado,
                                                                         int AIdEmpresa);
// The instant as the API writes it, null for the epoch (never happened).
TJSON InstanteVendaOuNulo(TInstanteSimulador AInstante);
// A "YYYY-MM-DD" text or null when empty.
TJSON DataVendaOuNula(const std::string &AData);
// The "YYYY-MM-DD" of AInstante in Brasília (UTC-3), the day a person in the shop sees.
std::string DataLocalVendaSimulada(TInstanteSimulador AInstante);
// ADataISO plus ADias days.
std::string SomarDiasDataSimulada(const std::string &ADataISO, int ADias);
