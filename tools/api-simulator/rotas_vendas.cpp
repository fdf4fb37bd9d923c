/*
 * Serves the sales of a company's unit: listing, creating, changing, deleting, generating from a
 * quote or an order, and finishing. New sales and changed bodies are worked out on a separate
 * object and stored only after their checks passed. Lines of quotes and orders are turned back
 * into body items, so they take the same path as typed ones. To finish, Preparar computes a
 * proposal, the body is checked against it, and only then do the sale, its quotes and its order
 * change. These documents share one area of the state, used under the lock each handler holds.
 */
#include "tools/api-simulator/rotas_vendas.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_condicoes_configuracoes.h"
#include "tools/api-simulator/rotas_estoque.h"
#include "tools/api-simulator/rotas_pessoas.h"
#include "tools/api-simulator/rotas_simulador.h"
#include "tools/api-simulator/rotas_vendas_orcamentos.h"
#include "tools/api-simulator/rotas_vendas_pedidos.h"
#include "tools/api-simulator/vendas_documentos_simulador.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string GRotaVendas = "/vendas";
// Has to agree with GCasasQuantidadeVenda, because it divides quantities that are written with
// that many decimals: three units are kept as 3000000.
constexpr std::int64_t GUnidadeBase = 1000000; // one unit of a 6-decimal quantity

// AAcao is the end of the permission code, so "ALTERAR" asks for "VENDA.ALTERAR". The context is
// required first, because the permission is looked up in the company chosen there.
const TSessaoSimulada &SessaoVendas(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                    const char *AAcao)
{
    const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
    ExigirPermissao(AEstado, sessao, std::string("VENDA.") + AAcao);
    return sessao;
}

// Answers instead of throwing as ExigirPermissao does, for a right that only widens what a request
// may contain. A user that is not found has no right.
bool PossuiPermissao(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao, const char *ACodigo)
{
    const TUsuarioSimulado *usuario = AEstado.UsuarioPorId(ASessao.IdUsuario);
    return usuario && AEstado.UsuarioPossuiPermissao(*usuario, ASessao.IdEmpresa, ACodigo);
}

// Absent and null both give 0, which the documents use for "no reference". A member that is there
// with another type is still refused by LerInteiro64.
std::int64_t Id64Opcional(const TJSON &AObjeto, const char *ANome)
{
    const auto membro = AObjeto.find(ANome);
    return membro == AObjeto.end() || membro->is_null() ? 0 : LerInteiro64(AObjeto, ANome);
}

// --- The store

TVendaDocumentoSimulada &VendaPorId(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                    std::int64_t AId)
{
    // Company and unit are part of the match, so a sale of another unit answers 404 like one that
    // does not exist. The reference is to the stored sale, and what callers change through it is
    // kept at once.
    for (TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
        if (venda.Id == AId && venda.IdEmpresa == ASessao.IdEmpresa && venda.IdUnidade == ASessao.IdUnidade)
            return venda;
    throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO", "Venda " + std::to_string(AId) + " não encontrada.");
}

TVendaDocumentoSimulada &VendaDoCaminho(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                        const httplib::Request &APedido)
{
    return VendaPorId(AEstado, ASessao, Id64DoCaminho(APedido));
}

// Guards each route that changes, deletes, prepares or finishes a stored sale. Only "P" passes; a
// finished ("F") or reversed ("E") sale answers 409.
void ExigirVendaPendente(const TVendaDocumentoSimulada &AVenda)
{
    if (AVenda.Situacao != "P")
        throw ERespostaErro(409, "VENDA_NAO_PENDENTE",
                            "A venda nº " + std::to_string(AVenda.Numero) +
                                " não está pendente e não pode mais ser alterada.");
}

// Null leaves the refusal to the caller; OrcamentoDisponivel turns it into a 404.
TOrcamentoSimulado *OrcamentoPorId(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                   std::int64_t AId)
{
    for (TOrcamentoSimulado &orcamento : DocumentosVendaSimulados(AEstado).Orcamentos)
        if (orcamento.Id == AId && orcamento.IdEmpresa == ASessao.IdEmpresa &&
            orcamento.IdUnidade == ASessao.IdUnidade)
            return &orcamento;
    return nullptr;
}

// Matches the company but not the unit. GerarDePedido, where the id comes from the client, tests
// the unit itself; the other callers pass the order id the sale already holds.
TPedidoSimulado *PedidoPorId(TEstadoSimulador &AEstado, int AIdEmpresa, std::int64_t AId)
{
    for (TPedidoSimulado &pedido : DocumentosVendaSimulados(AEstado).Pedidos)
        if (pedido.Id == AId && pedido.IdEmpresa == AIdEmpresa)
            return &pedido;
    return nullptr;
}

// The pending sale that holds quote AIdOrcamento, if any.
const TVendaDocumentoSimulada *VendaPendenteDoOrcamento(TEstadoSimulador &AEstado, std::int64_t AIdOrcamento)
{
    // Only pending sales hold a quote. Finishing turns the quote's status to "G", so from then on
    // the status is what keeps it from being used again.
    for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
        if (venda.Situacao == "P")
            for (const TOrcamentoDaVendaSimulado &origem : venda.Orcamentos)
                if (origem.IdVendaOrcamento == AIdOrcamento)
                    return &venda;
    return nullptr;
}

// The quote a sale may be made from or bring in: issued, not won and held by no pending sale. Expired
// quotes are allowed: the client warns about their prices and asks first.
TOrcamentoSimulado &OrcamentoDisponivel(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                        std::int64_t AId)
{
    // The tests go from existence to status to other sales, so the first reason that applies is
    // the one the client reads.
    TOrcamentoSimulado *orcamento = OrcamentoPorId(AEstado, ASessao, AId);
    if (!orcamento)
        throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                            "Orçamento " + std::to_string(AId) + " não encontrado.");
    const std::string numero = std::to_string(orcamento->Numero);
    if (orcamento->Situacao == "R")
        throw ERespostaErro(409, "ORCAMENTO_NAO_EMITIDO",
                            "O orçamento nº " + numero + " ainda não foi emitido.");
    // Anything but "A" counts as won at this point, since "R" was refused just above;
    // FinalizarVenda is where "G" is written.
    if (orcamento->Situacao != "A")
        throw ERespostaErro(409, "ORCAMENTO_JA_GANHO", "O orçamento nº " + numero + " já virou venda.");
    // The sale being changed counts too: bringing the same quote twice into one pending sale is
    // refused here, because the stored sale already holds it.
    if (const TVendaDocumentoSimulada *venda = VendaPendenteDoOrcamento(AEstado, AId))
        throw ERespostaErro(409, "ORCAMENTO_EM_OUTRA_VENDA",
                            "O orçamento nº " + numero + " já está na venda pendente nº " +
                                std::to_string(venda->Numero) + ".");
    return *orcamento;
}

TVendaDocumentoSimulada NovaVenda(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                  TInstanteSimulador AAgora)
{
    // The sale is not in the list of sales until GuardarNovaVenda puts it there, so a check that
    // throws in between leaves no half-made sale behind.
    TVendaDocumentoSimulada venda;
    IniciarDocumentoVenda(AEstado, ASessao, venda, AAgora);
    venda.Situacao = "P";
    return venda;
}

// Stores a new sale with the next id of its kind and the next number of its company.
TVendaDocumentoSimulada &GuardarNovaVenda(TEstadoSimulador &AEstado, TVendaDocumentoSimulada AVenda,
                                          bool ADemonstracao)
{
    // The list and its two counters are passed together, so the id and the number come from the
    // sequences of sales. The result refers to the stored sale, which callers answer from or go on
    // to finish.
    TDocumentosVendaSimulados &documentos = DocumentosVendaSimulados(AEstado);
    return GuardarDocumentoVenda(documentos, documentos.Vendas, documentos.UltimoIdVenda,
                                 documentos.UltimoNumeroVenda, std::move(AVenda), ADemonstracao);
}

// --- Answers

TJSON ItemJSON(const TLinhaVendaSimulada &ALinha)
{
    // TJSON keeps the order of insertion, so the order of these statements and of the two shared
    // writers is the order of the members in the answer. Moving a call moves its members.
    TJSON item{{"id_venda_item", ALinha.Id}};
    EscreverProdutoDaLinhaVendaJSON(ALinha, item);
    item["controla_estoque"] = ALinha.ControlaEstoque;
    item["id_local_estoque"] = IdOuNulo(ALinha.IdLocalEstoque);
    item["codigo_local_estoque"] = ALinha.CodigoLocalEstoque;
    item["descricao_local_estoque"] = ALinha.DescricaoLocalEstoque;
    EscreverValoresDaLinhaVendaJSON(ALinha, item);
    item["quantidade_retirada_base"] =
        TextoDecimalEscalado(ALinha.QuantidadeRetiradaBase, GCasasQuantidadeVenda);
    item["bonificacao"] = ALinha.Bonificacao;
    item["id_motivo_bonificacao_venda"] = IdOuNulo(ALinha.IdMotivoBonificacaoVenda);
    item["descricao_motivo_bonificacao_venda"] = ALinha.DescricaoMotivoBonificacao;
    item["id_usuario_autorizacao_bonificacao"] = IdOuNulo(ALinha.IdUsuarioAutorizacaoBonificacao);
    item["nome_usuario_autorizacao_bonificacao"] = ALinha.NomeUsuarioAutorizacaoBonificacao;
    item["id_venda_pedido_item"] = IdOuNulo(ALinha.IdVendaPedidoItem);
    return item;
}

TJSON ParcelaJSON(const TParcelaVendaSimulada &AParcela)
{
    return TJSON{{"numero_parcela", AParcela.Numero},
                 {"vencimento", AParcela.Vencimento},
                 {"valor_parcela", TextoDecimalEscalado(AParcela.Valor, GCasasValorVenda)},
                 {"valor_liquidado", TextoDecimalEscalado(AParcela.ValorLiquidado, GCasasValorVenda)}};
}

// Reads the state besides the sale because the numbers of its order and quotes are not kept in it:
// only their ids are, and the numbers are looked up for each answer.
TJSON VendaJSON(TEstadoSimulador &AEstado, const TVendaDocumentoSimulada &AVenda)
{
    // Null for a sale that was not made from an order, which makes numero_pedido null below.
    const TPedidoSimulado *pedido = PedidoPorId(AEstado, AVenda.IdEmpresa, AVenda.IdVendaPedido);
    TJSON venda{{"id_venda", AVenda.Id},
                {"uuid_venda", AVenda.UUID},
                {"id_empresa", AVenda.IdEmpresa},
                {"id_unidade_operacional", AVenda.IdUnidade},
                {"numero_venda", AVenda.Numero},
                {"situacao", AVenda.Situacao},
                {"id_externo", AVenda.IdExterno},
                {"id_venda_pedido", IdOuNulo(AVenda.IdVendaPedido)},
                {"numero_pedido", pedido ? TJSON(pedido->Numero) : TJSON(nullptr)},
                {"identificacao_terminal", AVenda.IdentificacaoTerminal}};
    EscreverCabecalhoVendaJSON(AVenda.Cabecalho, venda);
    // Derived from the person id alone: a sale to a consumer typed in by hand has IdPessoa 0 and
    // answers false.
    venda["pessoa_possui_papel_cliente"] = AVenda.Cabecalho.IdPessoa > 0;
    venda["observacao"] = AVenda.Observacao;
    venda["subtotal_produtos"] = TextoDecimalEscalado(AVenda.Totais.Subtotal, GCasasValorVenda);
    venda["desconto_forma"] = AVenda.Totais.Desconto.Forma;
    venda["desconto_percentual"] = TextoDecimalEscalado(AVenda.Totais.Desconto.Percentual, GCasasPrecoVenda);
    venda["desconto_valor"] = TextoDecimalEscalado(AVenda.Totais.Desconto.Valor, GCasasValorVenda);
    venda["total_venda"] = TextoDecimalEscalado(AVenda.Totais.Total, GCasasValorVenda);
    venda["desconto_acima_do_limite"] = AVenda.DescontoAcimaDoLimite;
    venda["id_usuario_autorizacao_desconto"] = IdOuNulo(AVenda.IdUsuarioAutorizacaoDesconto);
    venda["nome_usuario_autorizacao_desconto"] = AVenda.NomeUsuarioAutorizacaoDesconto;
    venda["id_usuario_criacao"] = AVenda.IdUsuarioCriacao;
    venda["nome_usuario_criacao"] = AVenda.NomeUsuarioCriacao;
    venda["id_usuario_finalizacao"] = IdOuNulo(AVenda.IdUsuarioFinalizacao);
    venda["nome_usuario_finalizacao"] = AVenda.NomeUsuarioFinalizacao;
    venda["finalizado_em_utc"] = InstanteVendaOuNulo(AVenda.FinalizadoEm);
    venda["parcelas_ajustadas"] = AVenda.ParcelasAjustadas;
    venda["nome_usuario_ajuste_parcelas"] = AVenda.NomeUsuarioAjusteParcelas;
    venda["usa_etapa_retirada"] = AVenda.UsaEtapaRetirada;
    venda["id_venda_estorno"] = IdOuNulo(AVenda.IdVendaEstorno);
    venda["numero_estorno"] = IdOuNulo(AVenda.NumeroEstorno);
    venda["criado_em_utc"] = TextoInstanteUtcSimulador(AVenda.CriadoEm);
    venda["alterado_em_utc"] = TextoInstanteUtcSimulador(AVenda.AlteradoEm);
    venda["versao"] = AVenda.Versao;
    venda["consumidor"] = TJSON{{"nome", AVenda.Consumidor.Nome},
                                {"cpf_cnpj", AVenda.Consumidor.CPFouCNPJ},
                                {"documento_estrangeiro", AVenda.Consumidor.DocumentoEstrangeiro},
                                {"telefone", AVenda.Consumidor.Telefone},
                                {"email", AVenda.Consumidor.Email}};
    TJSON itens = TJSON::array();
    for (const TLinhaVendaSimulada &linha : AVenda.Itens)
        itens.push_back(ItemJSON(linha));
    venda["itens"] = std::move(itens);
    TJSON parcelas = TJSON::array();
    for (const TParcelaVendaSimulada &parcela : AVenda.Parcelas)
        parcelas.push_back(ParcelaJSON(parcela));
    venda["parcelas"] = std::move(parcelas);
    TJSON orcamentos = TJSON::array();
    for (const TOrcamentoDaVendaSimulado &origem : AVenda.Orcamentos) {
        // Stays 0 when the quote is not in the store; the link itself is listed all the same.
        std::int64_t numero = 0;
        for (const TOrcamentoSimulado &orcamento : DocumentosVendaSimulados(AEstado).Orcamentos)
            if (orcamento.Id == origem.IdVendaOrcamento)
                numero = orcamento.Numero;
        orcamentos.push_back(TJSON{{"id_venda_orcamento", origem.IdVendaOrcamento},
                                   {"numero_orcamento", numero},
                                   {"vinculado_em_utc", TextoInstanteUtcSimulador(origem.VinculadoEm)}});
    }
    venda["orcamentos"] = std::move(orcamentos);
    return venda;
}

// Needs only the sale, so it can be handed to ResponderPagina as it is. Lines are counted here and
// not listed; the read by id gives them.
TJSON LinhaListaVendaJSON(const TVendaDocumentoSimulada &AVenda)
{
    return TJSON{{"id_venda", AVenda.Id},
                 {"numero_venda", AVenda.Numero},
                 {"situacao", AVenda.Situacao},
                 {"id_pessoa", IdOuNulo(AVenda.Cabecalho.IdPessoa)},
                 {"nome_cliente", NomeClienteVendaSimulado(AVenda.Cabecalho, AVenda.Consumidor)},
                 {"nome_vendedor", AVenda.Cabecalho.NomeVendedor},
                 {"descricao_canal_venda", AVenda.Cabecalho.DescricaoCanalVenda},
                 {"total_venda", TextoDecimalEscalado(AVenda.Totais.Total, GCasasValorVenda)},
                 {"quantidade_itens", AVenda.Itens.size()},
                 {"criado_em_utc", TextoInstanteUtcSimulador(AVenda.CriadoEm)},
                 {"versao", AVenda.Versao}};
}

// --- Lines and bodies

// A stored line as a body's item, so a line copied from a quote or an order goes through the same reading
// (and the same refusals) as one the client typed: the product must still be sold, the table still price it.
TJSON ItemDaLinha(const TLinhaVendaSimulada &ALinha, std::int64_t AQuantidadeApresentacao)
{
    // The quantity is a parameter because an order line may be only partly open, while a quote's
    // line passes its own quantity. Totals and the base quantity are left out of the item, so they
    // cannot be carried over from the old document.
    TJSON item{
        {"id_produto_apresentacao", ALinha.IdProdutoApresentacao},
        {"complemento", ALinha.Complemento},
        {"observacao", ALinha.Observacao},
        {"quantidade_apresentacao", TextoDecimalEscalado(AQuantidadeApresentacao, GCasasQuantidadeVenda)},
        {"preco_vendido", TextoDecimalEscalado(ALinha.PrecoVendido, GCasasPrecoVenda)}};
    // Left out when there is none, as in the body of a client that chose no location.
    if (ALinha.IdLocalEstoque > 0)
        item["id_local_estoque"] = ALinha.IdLocalEstoque;
    // The authoriser has no place in a body. GerarDePedido puts it back from the order line, and
    // AutorizarBonificacoes fills it in where none was put back.
    if (ALinha.Bonificacao) {
        item["bonificacao"] = true;
        item["id_motivo_bonificacao_venda"] = ALinha.IdMotivoBonificacaoVenda;
    }
    return item;
}

// Who authorises a bonus line is who wrote it.
void AutorizarBonificacoes(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                           std::vector<TLinhaVendaSimulada> &ALinhas)
{
    // A line that already names an authoriser keeps it. GerarDePedido relies on this: it copies
    // the authoriser of the order line first, and only bonus lines still at 0 take the user of the
    // session.
    for (TLinhaVendaSimulada &linha : ALinhas)
        if (linha.Bonificacao && linha.IdUsuarioAutorizacaoBonificacao == 0) {
            linha.IdUsuarioAutorizacaoBonificacao = ASessao.IdUsuario;
            linha.NomeUsuarioAutorizacaoBonificacao = NomeUsuarioVendaSimulado(AEstado, ASessao.IdUsuario);
        }
}

// The header's ids as a body, for LerCabecalhoVendaDoCorpo.
TJSON CorpoDoCabecalho(const TCabecalhoVendaSimulado &ACabecalho)
{
    return TJSON{{"id_canal_venda", ACabecalho.IdCanalVenda},
                 {"id_pessoa", ACabecalho.IdPessoa},
                 {"id_vendedor", ACabecalho.IdVendedor},
                 {"id_tabela_preco", ACabecalho.IdTabelaPreco},
                 {"id_condicao_pagamento", ACabecalho.IdCondicaoPagamento}};
}

void ConferirIdExterno(TEstadoSimulador &AEstado, const TVendaDocumentoSimulada &AVenda)
{
    // Needs IdExterno and the channel in the header to be set already, so callers run it after
    // both. A channel missing from the company's list demands nothing.
    if (!AVenda.IdExterno.empty())
        return;
    for (const TCanalVendaReferenciaSimulado &canal : CanaisVendaSimulados(AEstado, AVenda.IdEmpresa))
        if (canal.Id == AVenda.Cabecalho.IdCanalVenda && canal.ExigeIdExterno)
            throw Invalido("ID_EXTERNO_OBRIGATORIO",
                           "O canal " + canal.Descricao + " exige o número da venda no canal (id externo).");
}

// Totals and the discount limit of a sale whose lines or discount changed, as the company gives discounts
// now (a quote's discount brought into a sale follows the same rule).
void RecalcularVenda(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                     TVendaDocumentoSimulada &AVenda, const TDescontoVendaSimulado &ADesconto)
{
    // ADesconto may be the discount inside AVenda.Totais itself, as when a quote is brought into a
    // sale. That works because the new totals are computed in full before they replace the old
    // ones.
    AVenda.Totais = CalcularTotaisVenda(AVenda.Itens, ADesconto,
                                        ConfiguracaoVendaSimulada(AEstado, AVenda.IdEmpresa).DescontoNoTotal);
    // Comes second because it receives the sale, which must hold its new totals by then.
    ConferirLimiteDescontoVenda(AEstado, ASessao, AVenda.Itens, AVenda);
}

// A create's or a change's body on AVenda (a copy: a refusal leaves the stored sale as it was).
void AplicarCorpoVenda(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                       TVendaDocumentoSimulada &AVenda, const TJSON &ACorpo)
{
    // The header goes first because the lines below are read with its price table. The fields here
    // are written again from the body, so a change has to send the whole sale and not just what
    // differs.
    AVenda.Cabecalho = LerCabecalhoVendaDoCorpo(AEstado, ASessao, ACorpo);
    AVenda.IdExterno = TextoOpcional(ACorpo, "id_externo");
    AVenda.Observacao = TextoOpcional(ACorpo, "observacao");
    // Cleared before the test, so a body without a consumer, or with null, removes the one the
    // sale had.
    AVenda.Consumidor = {};
    if (const auto consumidor = ACorpo.find("consumidor");
        consumidor != ACorpo.end() && !consumidor->is_null()) {
        if (!consumidor->is_object())
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O membro \"consumidor\" deve ser um objeto.");
        AVenda.Consumidor = {TextoOpcional(*consumidor, "nome"), TextoOpcional(*consumidor, "cpf_cnpj"),
                             TextoOpcional(*consumidor, "documento_estrangeiro"),
                             TextoOpcional(*consumidor, "telefone"), TextoOpcional(*consumidor, "email")};
    }
    // Replaces the lines whole, and with them the order links and authorisers they held. The steps
    // below restore a link only when the body names it, and set the authoriser again.
    AVenda.Itens = LerLinhasVendaDoCorpo(AEstado, ASessao, AVenda.Cabecalho.IdTabelaPreco, ACorpo);
    // A line may keep naming the order line it serves, only in a sale generated from that order.
    const TPedidoSimulado *pedido = PedidoPorId(AEstado, AVenda.IdEmpresa, AVenda.IdVendaPedido);
    // Pairs line i with item i of the body, which needs LerLinhasVendaDoCorpo to give one line for
    // each item, in the same order.
    for (std::size_t i = 0; i < AVenda.Itens.size(); ++i) {
        // A client that changes a sale made from an order must send this id back. A line without
        // it no longer counts as serving the order when the sale is finished.
        const std::int64_t idItemPedido = Id64Opcional(ACorpo["itens"][i], "id_venda_pedido_item");
        if (idItemPedido == 0)
            continue;
        // Without an order there is nothing to match, so a line that names an order item in an
        // ordinary sale is refused as well.
        const bool doPedido = pedido && std::any_of(pedido->Itens.begin(), pedido->Itens.end(),
                                                    [idItemPedido](const TLinhaVendaSimulada &ALinha) {
                                                        return ALinha.Id == idItemPedido;
                                                    });
        if (!doPedido)
            throw Invalido("ITEM_PEDIDO_INVALIDO", "O item " + std::to_string(i + 1) +
                                                       " aponta um item de pedido que não é desta venda.");
        AVenda.Itens[i].IdVendaPedidoItem = idItemPedido;
    }
    // The lines are complete only now, with links and authorisers in place; the totals and the
    // discount limit in the last step are worked out from that final form.
    AutorizarBonificacoes(AEstado, ASessao, AVenda.Itens);
    ConferirIdExterno(AEstado, AVenda);
    RecalcularVenda(AEstado, ASessao, AVenda, LerDescontoVendaDoCorpo(ACorpo));
}

// Appends the quote's lines to AVenda and attaches it.
void TrazerLinhasDoOrcamento(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                             TVendaDocumentoSimulada &AVenda, const TOrcamentoSimulado &AOrcamento,
                             TInstanteSimulador AAgora)
{
    // The quote's lines become body items and go through the same reader as typed ones. If one is
    // refused there, the exception passes on before AVenda has gained a line.
    TJSON itens = TJSON::array();
    for (const TLinhaVendaSimulada &linha : AOrcamento.Itens)
        itens.push_back(ItemDaLinha(linha, linha.QuantidadeApresentacao));
    // Uses the price table of the sale, which is not always that of the quote when lines are added
    // to an existing sale. The last argument is the position after the present lines: 4 when the
    // sale already has three.
    for (TLinhaVendaSimulada &nova :
         LerLinhasVendaDoCorpo(AEstado, ASessao, AVenda.Cabecalho.IdTabelaPreco, TJSON{{"itens", itens}},
                               int(AVenda.Itens.size()) + 1))
        AVenda.Itens.push_back(std::move(nova));
    // This link is what VendaPendenteDoOrcamento looks for, and what finishing follows to mark the
    // quote as won.
    AVenda.Orcamentos.push_back({AOrcamento.Id, AAgora});
}

// --- Finishing

std::string DataDoTexto(const std::string &ATexto)
{
    // Gives the text back when it is a real date, and empty text otherwise, which ConferirParcelas
    // turns into its own refusal.
    int ano = 0;
    unsigned mes = 0, dia = 0;
    char resto = 0;
    // The %c is there to catch leftovers: "2024-1-15x" has ten characters but yields a fourth
    // conversion and is refused. The calendar then turns away days that do not exist, such as
    // "2024-02-30".
    if (ATexto.size() != 10 || std::sscanf(ATexto.c_str(), "%4d-%2u-%2u%c", &ano, &mes, &dia, &resto) != 3 ||
        !std::chrono::year_month_day(std::chrono::year(ano), std::chrono::month(mes), std::chrono::day(dia))
             .ok())
        return {};
    return ATexto;
}

// The day ADia of the month of ADataISO, or that month's last day when it has fewer.
std::string NoDiaDoMes(const std::string &ADataISO, int ADia)
{
    using namespace std::chrono;
    // The result of the scan is not tested, so ADataISO must already be a valid date; here it
    // comes from the computed due date.
    int ano = 0;
    unsigned mes = 0, dia = 0;
    std::sscanf(ADataISO.c_str(), "%4d-%2u-%2u", &ano, &mes, &dia);
    const unsigned ultimo = unsigned(year_month_day_last{year(ano), month_day_last{month(mes)}}.day());
    char texto[16];
    // For "2025-02-14" and day 31 the month ends at 28, giving "2025-02-28". Day 5 gives
    // "2025-02-05", so the result may also be earlier than the date passed in.
    std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", ano, mes, std::min(unsigned(ADia), ultimo));
    return texto;
}

// What one traced line of the sale can take from stock, and what is proposed for it.
struct TRastreioPreparado
{
    // Points into the sale's Itens, so it is valid only while that sale exists and its lines are
    // not replaced or moved.
    const TLinhaVendaSimulada *Linha = nullptr;
    std::vector<TLoteComSaldoSimulado> Lotes; // not expired, earliest expiry first
    // Filled only for lines controlled by serial number. These get no suggestion, so their serial
    // numbers have to be named when the sale is finished.
    std::vector<TSerieComSaldoSimulada> Series;
    std::vector<TLoteComSaldoSimulado> Sugeridos; // "SaldoBase" is the quantity suggested
};

// The proposal a finishing is measured against. It is not stored: the preparing route answers it,
// and FinalizarVenda computes it again, so a body is checked against the balances and the day of
// the finishing itself.
struct TPreparacaoVenda
{
    // 0 when the sale has no payment term that could be found, answered as null.
    int IdCondicao = 0;
    std::string DescricaoCondicao;
    // With 0, also the value when there is no term, a due date may not pass the proposed one.
    int DiasTolerancia = 0;
    // Widens two rules in ConferirParcelas: the values may differ from the proposal, and due dates
    // may come forward as far as today.
    bool PodeAlterarParcelas = false;
    // Text in the order year, month, day, so it compares as text with expiry and due dates.
    std::string Hoje;
    std::vector<TParcelaVendaSimulada> Parcelas;
    std::vector<TRastreioPreparado> Rastreios;
};

// Lot or serial control counts only together with stock control. Lines that fail this test are
// finished without naming anything, and ConferirSaidas refuses a body that lists them.
bool LinhaRastreada(const TLinhaVendaSimulada &ALinha)
{
    return ALinha.ControlaEstoque && (ALinha.ControlaLote || ALinha.ControlaNumeroSerie);
}

// The term's instalments of ATotal from AHoje: the range of the day of the month, each share rounded half
// to even and the last taking what the others left, so they add up to the total exactly.
std::vector<TParcelaVendaSimulada>
ParcelasDaCondicao(const std::optional<TPlanoCondicaoPagamentoSimulado> &APlano, std::int64_t ATotal,
                   const std::string &AHoje)
{
    std::vector<TParcelaVendaSimulada> parcelas;
    // Characters 8 and 9 of "YYYY-MM-DD" are the day; a leading zero does no harm to atoi.
    const int dia = std::atoi(AHoje.substr(8, 2).c_str());
    const TFaixaCondicaoPagamentoSimulada *faixa = nullptr;
    // Takes the first range, in stored order, whose limit is not before today's day: with limits
    // 10, 20 and 31, the 12th falls in the range of 20. The ranges must therefore be stored from
    // the lowest limit up.
    if (APlano)
        for (const TFaixaCondicaoPagamentoSimulada &outra : APlano->Faixas)
            if (!faixa && outra.DiaLimite >= dia)
                faixa = &outra;
    // Without a term, a matching range or instalments in it, the whole total is due today as one
    // instalment. The result is therefore never empty.
    if (!faixa || faixa->Parcelas.empty())
        return {{1, AHoje, ATotal, 0}};
    std::int64_t distribuido = 0;
    for (std::size_t i = 0; i < faixa->Parcelas.size(); ++i) {
        const TParcelaCondicaoPagamentoSimulada &regra = faixa->Parcelas[i];
        std::string vencimento = SomarDiasDataSimulada(AHoje, regra.DiasVencimento);
        // The fixed day applies inside the month the added days reached: from 2025-02-14, day 31
        // gives 2025-02-28.
        if (regra.DiaFixo > 0)
            vencimento = NoDiaDoMes(vencimento, regra.DiaFixo);
        // The product is taken in 128 bits so that a large total times a scaled percentage cannot
        // overflow. A total of 1002 split 25, 25 and 50 percent gives 250.5, rounded to 250,
        // twice; the last instalment gets 1002 - 500 = 502.
        const std::int64_t valor = i + 1 == faixa->Parcelas.size()
                                       ? ATotal - distribuido
                                       : DividirArredondandoPar(__int128(ATotal) * regra.Percentual,
                                                                100 * PotenciaDez(GCasasPrecoVenda));
        distribuido += valor;
        parcelas.push_back({int(i) + 1, vencimento, valor, 0});
    }
    return parcelas;
}

TPreparacaoVenda Preparar(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                          const TVendaDocumentoSimulada &AVenda, TInstanteSimulador AAgora)
{
    TPreparacaoVenda preparacao;
    // Today comes from AAgora and not from the clock, which lets the demo data finish sales on
    // past days with the lots and due dates of those days.
    preparacao.Hoje = DataLocalVendaSimulada(AAgora);
    const std::optional<TPlanoCondicaoPagamentoSimulado> plano =
        PlanoCondicaoPagamentoSimulado(AEstado, AVenda.IdEmpresa, AVenda.Cabecalho.IdCondicaoPagamento);
    if (plano) {
        preparacao.IdCondicao = plano->Id;
        preparacao.DescricaoCondicao = plano->Descricao;
        preparacao.DiasTolerancia = plano->DiasTolerancia;
    }
    // Recorded with the proposal so that the preparing answer and the check of the body use the
    // same right.
    preparacao.PodeAlterarParcelas = PossuiPermissao(AEstado, ASessao, "VENDA.ALTERAR_PARCELAS");
    preparacao.Parcelas = ParcelasDaCondicao(plano, AVenda.Totais.Total, preparacao.Hoje);

    // What earlier lines of the sale were suggested, so two lines of one product do not share a lot.
    std::map<std::int64_t, std::int64_t> sugeridoAntes;
    for (const TLinhaVendaSimulada &linha : AVenda.Itens) {
        if (!LinhaRastreada(linha))
            continue;
        TRastreioPreparado rastreio;
        // Keeps a pointer and no copy, so AVenda must outlive the preparation.
        rastreio.Linha = &linha;
        // Asks for the line's own location and product: a lot with balance elsewhere in the unit
        // is neither offered nor accepted later.
        rastreio.Lotes = LotesComSaldoSimulados(AEstado, AVenda.IdEmpresa, AVenda.IdUnidade,
                                                linha.IdLocalEstoque, linha.IdProduto);
        // A lot whose date is today still counts, and one without an expiry is never removed.
        std::erase_if(rastreio.Lotes, [&preparacao](const TLoteComSaldoSimulado &ALote) {
            return !ALote.ValidoAte.empty() && ALote.ValidoAte < preparacao.Hoje;
        });
        // Lots without an expiry go last.
        std::stable_sort(rastreio.Lotes.begin(), rastreio.Lotes.end(),
                         [](const TLoteComSaldoSimulado &A, const TLoteComSaldoSimulado &B) {
                             // Two lots without an expiry compare as equal, as do two with the
                             // same date, and the stable sort leaves them in the order they came.
                             return !A.ValidoAte.empty() &&
                                    (B.ValidoAte.empty() || A.ValidoAte < B.ValidoAte);
                         });
        if (linha.ControlaNumeroSerie)
            rastreio.Series = SeriesComSaldoSimuladas(AEstado, AVenda.IdEmpresa, AVenda.IdUnidade,
                                                      linha.IdLocalEstoque, linha.IdProduto);
        else {
            // Fills the line from the earliest expiry on. With lots of 5 and 10 and a first line
            // of 3, that line takes 3 of the first lot; a second line of 4 then gets the 2 left
            // there and 2 of the next lot.
            std::int64_t falta = linha.QuantidadeBase;
            std::vector<TLoteComSaldoSimulado> sugeridos;
            for (const TLoteComSaldoSimulado &lote : rastreio.Lotes) {
                // A lot not suggested before is created in the map at 0, so its whole balance is
                // free.
                const std::int64_t livre = lote.SaldoBase - sugeridoAntes[lote.IdProdutoLote];
                if (falta == 0 || livre <= 0)
                    continue;
                TLoteComSaldoSimulado sugerido = lote;
                // Changes a copy, so the entry in rastreio.Lotes keeps the full balance that
                // ConferirSaidas tests against.
                sugerido.SaldoBase = std::min(livre, falta);
                falta -= sugerido.SaldoBase;
                sugeridos.push_back(sugerido);
            }
            // Only a suggestion that fills the line: lots that do not add up are the user's to sort out.
            if (falta == 0) {
                // Counted only when the suggestion is kept, so a line that could not be filled
                // does not take lots away from the lines after it.
                for (const TLoteComSaldoSimulado &sugerido : sugeridos)
                    sugeridoAntes[sugerido.IdProdutoLote] += sugerido.SaldoBase;
                rastreio.Sugeridos = std::move(sugeridos);
            }
        }
        preparacao.Rastreios.push_back(std::move(rastreio));
    }
    return preparacao;
}

// Writes the proposal for the client to show and confirm. The instalments have the very members
// ConferirParcelas reads, and the suggested lots those that ConferirSaidas reads, so they can be
// sent back unchanged.
TJSON PreparacaoJSON(const TVendaDocumentoSimulada &AVenda, const TPreparacaoVenda &APreparacao)
{
    TJSON parcelas = TJSON::array();
    for (const TParcelaVendaSimulada &parcela : APreparacao.Parcelas)
        parcelas.push_back(ParcelaJSON(parcela));
    TJSON itens = TJSON::array();
    for (const TRastreioPreparado &rastreio : APreparacao.Rastreios) {
        const TLinhaVendaSimulada &linha = *rastreio.Linha;
        TJSON lotes = TJSON::array();
        for (const TLoteComSaldoSimulado &lote : rastreio.Lotes)
            lotes.push_back(
                TJSON{{"id_produto_lote", lote.IdProdutoLote},
                      {"codigo_lote", lote.Codigo},
                      {"valido_ate", DataVendaOuNula(lote.ValidoAte)},
                      {"saldo_base", TextoDecimalEscalado(lote.SaldoBase, GCasasQuantidadeVenda)}});
        TJSON series = TJSON::array();
        for (const TSerieComSaldoSimulada &serie : rastreio.Series)
            series.push_back(TJSON{{"id_produto_numero_serie", serie.IdProdutoNumeroSerie},
                                   {"numero_serie", serie.Numero},
                                   {"id_produto_lote", IdOuNulo(serie.IdProdutoLote)},
                                   {"codigo_lote", serie.CodigoLote},
                                   {"lote_valido_ate", DataVendaOuNula(serie.LoteValidoAte)}});
        TJSON sugeridos = TJSON::array();
        for (const TLoteComSaldoSimulado &lote : rastreio.Sugeridos)
            sugeridos.push_back(
                TJSON{{"id_produto_lote", lote.IdProdutoLote},
                      {"codigo_lote", lote.Codigo},
                      {"quantidade_base", TextoDecimalEscalado(lote.SaldoBase, GCasasQuantidadeVenda)},
                      {"origem_identificacao", "S"}});
        itens.push_back(
            TJSON{{"sequencia", linha.Sequencia},
                  {"descricao_produto", linha.DescricaoProduto},
                  {"descricao_apresentacao", linha.DescricaoApresentacao},
                  {"quantidade_base", TextoDecimalEscalado(linha.QuantidadeBase, GCasasQuantidadeVenda)},
                  {"casas_decimais_quantidade", linha.CasasDecimaisQuantidade},
                  {"controla_lote", linha.ControlaLote},
                  {"controla_numero_serie", linha.ControlaNumeroSerie},
                  {"lotes_disponiveis", std::move(lotes)},
                  {"series_disponiveis", std::move(series)},
                  {"lotes_sugeridos", std::move(sugeridos)}});
    }
    return TJSON{{"id_condicao_pagamento", IdOuNulo(APreparacao.IdCondicao)},
                 {"descricao_condicao_pagamento", APreparacao.DescricaoCondicao},
                 {"dias_tolerancia", APreparacao.DiasTolerancia},
                 {"pode_alterar_parcelas", APreparacao.PodeAlterarParcelas},
                 {"total_venda", TextoDecimalEscalado(AVenda.Totais.Total, GCasasValorVenda)},
                 {"parcelas", std::move(parcelas)},
                 {"itens", std::move(itens)}};
}

// Gives back the same element, so a caller can test and bind it in one step before reading its
// members.
const TJSON &ObjetoDaLista(const TJSON &AElemento)
{
    if (!AElemento.is_object())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Cada elemento das listas deve ser um objeto JSON.");
    return AElemento;
}

// The instalments of the body against the proposal: as many, summing to the total, each due date no later
// than the tolerance allows (and, without the right to change values, no earlier than proposed and with the
// proposed value). Answers whether anything differs from the proposal.
bool ConferirParcelas(const TPreparacaoVenda &APreparacao, std::int64_t ATotal, const TJSON &AParcelas,
                      std::vector<TParcelaVendaSimulada> &AResultado)
{
    // The equal count is what lets the loop below pair the two lists by index.
    if (AParcelas.size() != APreparacao.Parcelas.size())
        throw Invalido("PARCELAS_INVALIDAS", "A venda deve ter " +
                                                 std::to_string(APreparacao.Parcelas.size()) +
                                                 " parcela(s), como a condição de pagamento.");
    bool ajustadas = false;
    std::int64_t soma = 0;
    for (std::size_t i = 0; i < AParcelas.size(); ++i) {
        const TJSON &corpo = ObjetoDaLista(AParcelas[i]);
        const TParcelaVendaSimulada &proposta = APreparacao.Parcelas[i];
        const std::string numero = std::to_string(proposta.Numero);
        // The numbers must match position by position, so a list in another order is refused and
        // not sorted.
        if (LerInteiro(corpo, "numero_parcela") != proposta.Numero)
            throw Invalido("PARCELAS_INVALIDAS", "As parcelas devem vir numeradas de 1 em diante, em ordem.");
        const std::string vencimento = DataDoTexto(TextoOpcional(corpo, "vencimento"));
        if (vencimento.empty())
            throw Invalido("CAMPO_INVALIDO", "O vencimento da parcela " + numero + " não é uma data válida.");
        LerDecimal(corpo, "valor_parcela", GCasasValorVenda);
        const std::int64_t valor = *LerDecimalEscalado(corpo, "valor_parcela", GCasasValorVenda, true);
        if (valor < 0)
            throw Invalido("CAMPO_INVALIDO", "O valor da parcela " + numero + " não pode ser negativo.");
        // Sending the proposed value back always passes this test, so a user without the right can
        // still finish the sale as proposed.
        if (valor != proposta.Valor && !APreparacao.PodeAlterarParcelas)
            throw Invalido(
                "PARCELA_VALOR_NAO_PERMITIDO",
                "Você não tem permissão para mudar o valor das parcelas (VENDA.ALTERAR_PARCELAS).");
        // Dates compare as text. With a proposal for 2025-03-10 and a tolerance of 5 days, the
        // 15th passes and the 16th is refused, whatever rights the user has.
        if (vencimento > SomarDiasDataSimulada(proposta.Vencimento, APreparacao.DiasTolerancia))
            throw Invalido("VENCIMENTO_FORA_DA_TOLERANCIA", "O vencimento da parcela " + numero +
                                                                " passa da tolerância de " +
                                                                std::to_string(APreparacao.DiasTolerancia) +
                                                                " dia(s) da condição de pagamento.");
        // The earliest date depends on the right: proposed for 2025-04-10 and finished on
        // 2025-03-20, it may come forward to 20 March with the right and not at all without it.
        if (vencimento < (APreparacao.PodeAlterarParcelas ? APreparacao.Hoje : proposta.Vencimento))
            throw Invalido("VENCIMENTO_FORA_DA_TOLERANCIA",
                           "O vencimento da parcela " + numero + " não pode ser antecipado.");
        // One different value or date is enough to mark the whole sale as adjusted.
        ajustadas = ajustadas || valor != proposta.Valor || vencimento != proposta.Vencimento;
        soma += valor;
        AResultado.push_back({proposta.Numero, vencimento, valor, 0});
    }
    // Holds even for users who may change values: for a total of 10000, instalments of 4000 and
    // 6000 pass, while 4000 and 5999 are refused.
    if (soma != ATotal)
        throw Invalido("PARCELAS_DIVERGENTES", "A soma das parcelas (" +
                                                   TextoDecimalEscalado(soma, GCasasValorVenda) +
                                                   ") precisa ser igual ao total da venda (" +
                                                   TextoDecimalEscalado(ATotal, GCasasValorVenda) + ").");
    return ajustadas;
}

// What leaves for each traced line: the lots given (or the suggestion when none are), the serial numbers,
// one per unit, each from the line's location, no lot beyond its balance across the lines.
void ConferirSaidas(const TPreparacaoVenda &APreparacao, const TJSON &AItens,
                    std::vector<TSaidaLoteVendaSimulada> &ALotes,
                    std::vector<TSaidaSerieVendaSimulada> &ASeries)
{
    // Indexes the body's items by line sequence. It keeps pointers into AItens, which must not
    // change while they are in use.
    std::map<int, const TJSON *> porSequencia;
    for (const TJSON &elemento : AItens) {
        const TJSON &item = ObjetoDaLista(elemento);
        const int sequencia = LerInteiro(item, "sequencia");
        const bool rastreada = std::any_of(APreparacao.Rastreios.begin(), APreparacao.Rastreios.end(),
                                           [sequencia](const TRastreioPreparado &ARastreio) {
                                               return ARastreio.Linha->Sequencia == sequencia;
                                           });
        // The insertion fails for a sequence seen before, so this one test covers lines that are
        // not traced and lines given twice.
        if (!rastreada || !porSequencia.emplace(sequencia, &item).second)
            throw Invalido("ITEM_RASTREIO_INVALIDO",
                           "O item " + std::to_string(sequencia) +
                               " não é um item rastreado desta venda ou veio repetido.");
    }
    // This total and the set below live outside the loop on purpose: two lines may draw on the
    // same lot or name the same serial number, and the limits hold for the sale as a whole.
    std::map<std::int64_t, std::int64_t> usadoPorLote;
    std::set<std::int64_t> seriesUsadas;
    for (const TRastreioPreparado &rastreio : APreparacao.Rastreios) {
        const TLinhaVendaSimulada &linha = *rastreio.Linha;
        const std::string nome = std::to_string(linha.Sequencia) + ". " + linha.DescricaoProduto;
        const auto encontrado = porSequencia.find(linha.Sequencia);
        // Stands in for a traced line the body does not mention. A lot line then takes its
        // suggestion, while a serial line of one unit or more fails the count of serial numbers.
        const TJSON vazio = TJSON{{"lotes", TJSON::array()}, {"series", TJSON::array()}};
        const TJSON &item = encontrado == porSequencia.end() ? vazio : *encontrado->second;
        std::vector<TSaidaLoteVendaSimulada> lotes;
        // Searches only the lots prepared for this line, so an expired lot or one from another
        // location or product is not found.
        const auto lotePorId = [&rastreio](std::int64_t AId) -> const TLoteComSaldoSimulado * {
            for (const TLoteComSaldoSimulado &lote : rastreio.Lotes)
                if (lote.IdProdutoLote == AId)
                    return &lote;
            return nullptr;
        };
        // Joins entries for the same lot: 2 and 3 of one lot leave as a single output of 5.
        const auto somarLote = [&lotes, &linha](const TLoteComSaldoSimulado &ALote,
                                                std::int64_t AQuantidade) {
            for (TSaidaLoteVendaSimulada &saida : lotes)
                if (saida.IdProdutoLote == ALote.IdProdutoLote) {
                    saida.QuantidadeBase += AQuantidade;
                    return;
                }
            lotes.push_back({linha.Sequencia, ALote.IdProdutoLote, ALote.Codigo, AQuantidade});
        };
        if (linha.ControlaNumeroSerie) {
            const TJSON &series = ListaDoCorpo(item, "series");
            // Serial numbers identify whole units: a quantity of 3000000 needs exactly three of
            // them, and 1500000 is refused whatever the list holds.
            if (linha.QuantidadeBase % GUnidadeBase != 0 ||
                std::int64_t(series.size()) != linha.QuantidadeBase / GUnidadeBase)
                throw Invalido("SERIES_DIVERGENTES",
                               "Informe um número de série para cada unidade de " + nome + " (" +
                                   TextoDecimalEscalado(linha.QuantidadeBase, GCasasQuantidadeVenda) + ").");
            for (const TJSON &elemento : series) {
                const TJSON &corpo = ObjetoDaLista(elemento);
                const std::int64_t id = Id64Opcional(corpo, "id_produto_numero_serie");
                const std::string numero = TextoOpcional(corpo, "numero_serie");
                const TSerieComSaldoSimulada *serie = nullptr;
                // A positive id decides alone and the number is then ignored; the number is
                // compared only when no id was given.
                for (const TSerieComSaldoSimulada &outra : rastreio.Series)
                    if (id > 0 ? outra.IdProdutoNumeroSerie == id : outra.Numero == numero)
                        serie = &outra;
                if (!serie)
                    throw Invalido("SERIE_INDISPONIVEL", "O número de série " + numero +
                                                             " não está disponível no local de " + nome +
                                                             ".");
                // Compared by the id found and not by what the body sent, so naming a serial once
                // by id and once by number is still caught as a repeat.
                if (!seriesUsadas.insert(serie->IdProdutoNumeroSerie).second)
                    throw Invalido("SERIE_INDISPONIVEL",
                                   "O número de série " + serie->Numero + " foi informado mais de uma vez.");
                ASeries.push_back({linha.Sequencia, serie->IdProdutoNumeroSerie, serie->Numero});
                // When the product is controlled by lot as well, the lot comes from the serial
                // number and not from the body. It still has to be among the line's lots, so a
                // serial number of an expired lot is refused.
                if (linha.ControlaLote) {
                    const TLoteComSaldoSimulado *lote = lotePorId(serie->IdProdutoLote);
                    if (!lote)
                        throw Invalido("LOTE_INDISPONIVEL", "O lote do número de série " + serie->Numero +
                                                                " está vencido ou sem saldo.");
                    // Each serial number takes one unit from its lot, so three serials of one lot
                    // add up to 3000000 there.
                    somarLote(*lote, GUnidadeBase);
                }
            }
        } else {
            const TJSON &dados = ListaDoCorpo(item, "lotes");
            // An empty list means the suggestion is accepted. Sugeridos is itself empty when the
            // lots could not fill the line, and that is the case refused here.
            if (dados.empty()) {
                if (rastreio.Sugeridos.empty())
                    throw Invalido("LOTE_SEM_SALDO",
                                   "Os lotes com saldo e dentro da validade não somam a quantidade de " +
                                       nome + ".");
                for (const TLoteComSaldoSimulado &sugerido : rastreio.Sugeridos)
                    somarLote(sugerido, sugerido.SaldoBase);
            }
            for (const TJSON &elemento : dados) {
                const TJSON &corpo = ObjetoDaLista(elemento);
                const TLoteComSaldoSimulado *lote = lotePorId(LerInteiro64(corpo, "id_produto_lote"));
                if (!lote)
                    throw Invalido("LOTE_INDISPONIVEL", "O lote " + TextoOpcional(corpo, "codigo_lote") +
                                                            " não tem saldo dentro da validade no local de " +
                                                            nome + ".");
                LerDecimal(corpo, "quantidade_base", GCasasQuantidadeVenda);
                const std::int64_t quantidade =
                    *LerDecimalEscalado(corpo, "quantidade_base", GCasasQuantidadeVenda, true);
                // Refused here because a negative entry could otherwise be offset by a larger one
                // and still give the right sum.
                if (quantidade <= 0)
                    throw Invalido("LOTE_INVALIDO",
                                   "A quantidade do lote " + lote->Codigo + " deve ser maior que zero.");
                somarLote(*lote, quantidade);
            }
            std::int64_t soma = 0;
            for (const TSaidaLoteVendaSimulada &saida : lotes)
                soma += saida.QuantidadeBase;
            // The lots must give exactly the quantity of the line, neither less nor more.
            if (soma != linha.QuantidadeBase)
                throw Invalido("LOTES_DIVERGENTES",
                               "A soma dos lotes de " + nome + " (" +
                                   TextoDecimalEscalado(soma, GCasasQuantidadeVenda) +
                                   ") difere da quantidade do item (" +
                                   TextoDecimalEscalado(linha.QuantidadeBase, GCasasQuantidadeVenda) + ").");
        }
        for (const TSaidaLoteVendaSimulada &saida : lotes) {
            // The value is the total including this line: with a balance of 10, two lines of 6
            // pass at 6 and fail at 12. The lot is found for sure, because each output above was
            // built from this line's own lots.
            const std::int64_t usado = usadoPorLote[saida.IdProdutoLote] += saida.QuantidadeBase;
            if (usado > lotePorId(saida.IdProdutoLote)->SaldoBase)
                throw Invalido("LOTE_SEM_SALDO",
                               "O lote " + saida.Codigo + " não tem saldo para " + nome + ".");
            ALotes.push_back(saida);
        }
    }
}

// The goods of the sale that released orders hold: per product, what the sale takes beyond the balance
// that the reservations of other orders leave free. A sale made from an order takes what was kept for it.
std::string MercadoriaReservada(TEstadoSimulador &AEstado, const TVendaDocumentoSimulada &AVenda)
{
    // The sale's order is passed along so that its own reservation is left out of the count.
    const std::map<int, std::int64_t> reservado =
        ReservasPedidosVendaSimuladas(AEstado, AVenda.IdEmpresa, AVenda.IdUnidade, AVenda.IdVendaPedido);
    std::map<int, std::int64_t> vendido;
    std::map<int, std::string> nomes;
    // Lines of the same product are summed first, since two lines may each fit in the free balance
    // and together exceed it.
    for (const TLinhaVendaSimulada &linha : AVenda.Itens)
        if (linha.ControlaEstoque) {
            vendido[linha.IdProduto] += linha.QuantidadeBase;
            nomes[linha.IdProduto] = linha.DescricaoProduto;
        }
    const std::map<int, std::int64_t> saldos =
        SaldosEstoqueSimulados(AEstado, AVenda.IdEmpresa, AVenda.IdUnidade);
    std::string produtos;
    for (const auto &[idProduto, quantidade] : vendido) {
        const auto reserva = reservado.find(idProduto);
        const auto saldo = saldos.find(idProduto);
        // May be negative when the reservations exceed the balance; any quantity sold then goes
        // beyond it.
        const std::int64_t livre =
            (saldo == saldos.end() ? 0 : saldo->second) - (reserva == reservado.end() ? 0 : reserva->second);
        // With a balance of 10 and 4 reserved for others, 6 are free: selling 7 names the product,
        // selling 6 does not. Without a reservation nothing is named, even when the sale exceeds
        // the balance.
        if (reserva != reservado.end() && reserva->second > 0 && quantidade > livre)
            produtos += (produtos.empty() ? "" : ", ") + nomes[idProduto];
    }
    return produtos;
}

// The finishing, all or nothing: AVenda changes only when every check passed.
void FinalizarVenda(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                    TVendaDocumentoSimulada &AVenda, const TJSON &ACorpo, TInstanteSimulador AAgora)
{
    ExigirVendaPendente(AVenda);
    ConferirVersao(ACorpo, AVenda.Versao);
    if (AVenda.Itens.empty())
        throw Invalido("VENDA_SEM_ITENS", "Informe ao menos um item antes de finalizar a venda.");
    // Computed from the state as it is now, not taken from an earlier preparing answer. A lot or a
    // day that changed since then shows up as a refusal below.
    const TPreparacaoVenda preparacao = Preparar(AEstado, ASessao, AVenda, AAgora);
    std::vector<TParcelaVendaSimulada> parcelas;
    const bool ajustadas =
        ConferirParcelas(preparacao, AVenda.Totais.Total, ListaDoCorpo(ACorpo, "parcelas"), parcelas);
    // The checks write to local lists, so one that fails halfway leaves nothing in the sale.
    std::vector<TSaidaLoteVendaSimulada> lotes;
    std::vector<TSaidaSerieVendaSimulada> series;
    ConferirSaidas(preparacao, ListaDoCorpo(ACorpo, "itens"), lotes, series);
    // An absent member counts as not confirmed; one that is there must be a boolean.
    const bool confirmada = ACorpo.contains("confirma_mercadoria_reservada") &&
                            LerLogico(ACorpo, "confirma_mercadoria_reservada");
    // A warning more than a refusal: the client may ask the user and send the same body again with
    // the confirmation. The version has not moved, so that second request still passes
    // ConferirVersao.
    if (!confirmada)
        if (const std::string produtos = MercadoriaReservada(AEstado, AVenda); !produtos.empty())
            throw ERespostaErro(
                409, "VENDA_MERCADORIA_RESERVADA_AVISO",
                "Parte da mercadoria desta venda está reservada para pedidos em aberto: " + produtos + ".");

    // Past the last check. From here the sale, its quotes and its order change together.
    AVenda.Situacao = "F";
    AVenda.IdUsuarioFinalizacao = ASessao.IdUsuario;
    AVenda.NomeUsuarioFinalizacao = NomeUsuarioVendaSimulado(AEstado, ASessao.IdUsuario);
    AVenda.FinalizadoEm = AVenda.AlteradoEm = AAgora;
    AVenda.Parcelas = std::move(parcelas);
    AVenda.ParcelasAjustadas = ajustadas;
    AVenda.NomeUsuarioAjusteParcelas = ajustadas ? AVenda.NomeUsuarioFinalizacao : std::string();
    // Copied into the sale, so a later change of the company's setting does not alter how this
    // sale is handled.
    AVenda.UsaEtapaRetirada = UsaEtapaRetiradaVendaSimulada(AEstado, AVenda.IdEmpresa);
    AVenda.Lotes = std::move(lotes);
    AVenda.Series = std::move(series);
    ++AVenda.Versao;

    TDocumentosVendaSimulados &documentos = DocumentosVendaSimulados(AEstado);
    // Wins each quote still linked to the sale. One whose link was removed before finishing stays
    // issued and can go to another sale.
    for (const TOrcamentoDaVendaSimulado &origem : AVenda.Orcamentos)
        for (TOrcamentoSimulado &orcamento : documentos.Orcamentos)
            if (orcamento.Id == origem.IdVendaOrcamento) {
                orcamento.Situacao = "G";
                orcamento.GanhoEm = AAgora;
            }
    // The order moves only now. While the sale was pending it had not touched the quantities
    // served or reserved.
    if (TPedidoSimulado *pedido = PedidoPorId(AEstado, AVenda.IdEmpresa, AVenda.IdVendaPedido)) {
        bool atendido = true;
        for (TLinhaVendaSimulada &linhaPedido : pedido->Itens) {
            // More than one line of the sale may serve the same order line, so their quantities
            // are added up one by one.
            for (const TLinhaVendaSimulada &linha : AVenda.Itens)
                if (linha.IdVendaPedidoItem == linhaPedido.Id) {
                    linhaPedido.QuantidadeAtendidaBase += linha.QuantidadeBase;
                    // Takes off at most what is reserved, so selling more than the reservation
                    // leaves 0 and not a negative quantity.
                    linhaPedido.QuantidadeReservadaBase -=
                        std::min(linhaPedido.QuantidadeReservadaBase, linha.QuantidadeBase);
                }
            // Served and closed quantities count alike: a line of 10 with 7 served and 3 closed is
            // complete. One incomplete line is enough to keep the order at "P".
            atendido = atendido && linhaPedido.QuantidadeAtendidaBase + linhaPedido.QuantidadeEncerradaBase >=
                                       linhaPedido.QuantidadeBase;
        }
        pedido->Andamento = atendido ? "I" : "P";
        // Raised so that a client holding the order as it was before is refused when it tries to
        // change it.
        ++pedido->Versao;
        pedido->AlteradoEm = AAgora;
    }
}

// --- Generation

TVendaDocumentoSimulada &GerarDeOrcamento(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                          std::int64_t AIdOrcamento, TInstanteSimulador AAgora,
                                          bool ADemonstracao)
{
    // Refuses the quote before anything is built. The reference stays in use to the end, and
    // storing the sale does not touch the list of quotes.
    const TOrcamentoSimulado &orcamento = OrcamentoDisponivel(AEstado, ASessao, AIdOrcamento);
    TVendaDocumentoSimulada venda = NovaVenda(AEstado, ASessao, AAgora);
    // The ids of the quote's header are read again as if sent by a client, so what the reader
    // refuses today is refused here too. The price table must be in place before the lines are
    // brought.
    venda.Cabecalho = LerCabecalhoVendaDoCorpo(AEstado, ASessao, CorpoDoCabecalho(orcamento.Cabecalho));
    venda.Observacao = orcamento.Observacao;
    venda.Consumidor = orcamento.Consumidor;
    TrazerLinhasDoOrcamento(AEstado, ASessao, venda, orcamento, AAgora);
    // The quote gives no external id and the request has no field for it, so a channel that
    // demands one refuses the generation.
    ConferirIdExterno(AEstado, venda);
    // The quote's discount is worked out anew over the lines as read now, under the company's
    // present rule and the limit of the user generating the sale.
    RecalcularVenda(AEstado, ASessao, venda, orcamento.Totais.Desconto);
    return GuardarNovaVenda(AEstado, std::move(venda), ADemonstracao);
}

TVendaDocumentoSimulada &GerarDePedido(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                       std::int64_t AIdPedido, TInstanteSimulador AAgora)
{
    const TPedidoSimulado *pedido = PedidoPorId(AEstado, ASessao.IdEmpresa, AIdPedido);
    // The unit is tested here because PedidoPorId matches the company only; both cases answer the
    // same 404.
    if (!pedido || pedido->IdUnidade != ASessao.IdUnidade)
        throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                            "Pedido " + std::to_string(AIdPedido) + " não encontrado.");
    const std::string numero = std::to_string(pedido->Numero);
    if (pedido->Situacao != "A")
        throw ERespostaErro(409, "PEDIDO_NAO_LIBERADO", "O pedido nº " + numero + " não está liberado.");
    // One pending sale at a time for each order. Otherwise two sales could both be made from the
    // same open balance, since it only goes down when a sale is finished.
    for (const TVendaDocumentoSimulada &outra : DocumentosVendaSimulados(AEstado).Vendas)
        if (outra.Situacao == "P" && outra.IdVendaPedido == pedido->Id)
            throw ERespostaErro(409, "PEDIDO_EM_OUTRA_VENDA",
                                "O pedido nº " + numero + " já está na venda pendente nº " +
                                    std::to_string(outra.Numero) + ".");
    TVendaDocumentoSimulada venda = NovaVenda(AEstado, ASessao, AAgora);
    // Ties the sale to the order: finishing updates the order through this id, and a later change
    // may name only that order's lines.
    venda.IdVendaPedido = pedido->Id;
    venda.Cabecalho = LerCabecalhoVendaDoCorpo(AEstado, ASessao, CorpoDoCabecalho(pedido->Cabecalho));
    venda.Observacao = pedido->Observacao;
    TJSON itens = TJSON::array();
    std::vector<const TLinhaVendaSimulada *> servidas;
    for (const TLinhaVendaSimulada &linha : pedido->Itens) {
        // What is still to be sold: 10 ordered, 4 served and 1 closed leave 5. A line with nothing
        // left is skipped.
        const std::int64_t saldoBase =
            linha.QuantidadeBase - linha.QuantidadeAtendidaBase - linha.QuantidadeEncerradaBase;
        if (saldoBase <= 0)
            continue;
        // The balance back in the line's presentation, at the decimals that presentation admits.
        const std::int64_t passo = PotenciaDez(GCasasQuantidadeVenda - linha.CasasDecimaisQuantidade);
        // With 10 units left in boxes of 12 and two decimals, the first division gives 833333,
        // that is 0.833333 box. The step is then 10000, and 83 steps make 830000, or 0.83 box.
        // Multiplying by the step returns to the six-decimal scale.
        const std::int64_t quantidade =
            DividirArredondandoPar(
                DividirArredondandoPar(__int128(saldoBase) * PotenciaDez(GCasasQuantidadeVenda),
                                       linha.FatorConversao),
                passo) *
            passo;
        itens.push_back(ItemDaLinha(linha, quantidade));
        // Grows together with itens, so entry i here is the order line behind item i. The pointers
        // are into the order, which is not changed in this method.
        servidas.push_back(&linha);
    }
    venda.Itens =
        LerLinhasVendaDoCorpo(AEstado, ASessao, venda.Cabecalho.IdTabelaPreco, TJSON{{"itens", itens}});
    // Relies on the reader giving one line for each item in the same order; the link and the
    // authoriser are not carried by the item, so they are set here.
    for (std::size_t i = 0; i < venda.Itens.size(); ++i) {
        venda.Itens[i].IdVendaPedidoItem = servidas[i]->Id;
        venda.Itens[i].IdUsuarioAutorizacaoBonificacao = servidas[i]->IdUsuarioAutorizacaoBonificacao;
        venda.Itens[i].NomeUsuarioAutorizacaoBonificacao = servidas[i]->NomeUsuarioAutorizacaoBonificacao;
    }
    if (venda.Itens.empty())
        throw Invalido("PEDIDO_SEM_SALDO", "O pedido nº " + numero + " não tem itens com saldo a vender.");
    // Fills in only what the order left at 0, so it has to come after the copy above.
    AutorizarBonificacoes(AEstado, ASessao, venda.Itens);
    // Starts the sale without a discount on the total; the prices sold at came with the lines.
    RecalcularVenda(AEstado, ASessao, venda, {});
    return GuardarNovaVenda(AEstado, std::move(venda), false);
}

// --- Routes

// One page of AEncontrados, the newest number first, each row written by AEscrever.
template<class T, class F>
void ResponderPagina(httplib::Response &AResposta, const httplib::Request &APedido,
                     std::vector<const T *> &AEncontrados, F &&AEscrever)
{
    // Both parameters have a default and limits: the first page and 50 rows when absent, at most
    // 200 rows.
    const int pagina = LerParametroInteiro(APedido, "pagina", 1, 1, 1000000);
    const int tamanho = LerParametroInteiro(APedido, "tamanho_pagina", 50, 1, 200);
    std::sort(AEncontrados.begin(), AEncontrados.end(),
              [](const T *A, const T *B) { return A->Numero > B->Numero; });
    TJSON dados = TJSON::array();
    // With 120 found and pages of 50, page 3 starts at 100 and has 20 rows, and no next page since
    // 120 is not above 150. A page past the end gives an empty list.
    const std::size_t inicio = std::size_t(pagina - 1) * std::size_t(tamanho);
    for (std::size_t i = inicio; i < AEncontrados.size() && i < inicio + std::size_t(tamanho); ++i)
        dados.push_back(AEscrever(*AEncontrados[i]));
    ResponderJSON(
        AResposta,
        TJSON{{"dados", dados}, {"tem_proxima_pagina", AEncontrados.size() > inicio + std::size_t(tamanho)}});
}

// A change of a pending sale at the version read (PUT and bringing a quote): AAlterar works on a copy, so a
// refusal leaves the stored sale as it was.
void AlterarVendaPendente(
    TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta,
    const std::function<void(const TSessaoSimulada &, TVendaDocumentoSimulada &, const TJSON &)> &AAlterar)
{
    // The order of the steps is part of the rule: permission, sale, status and version are settled
    // before AAlterar sees the body.
    const TSessaoSimulada &sessao = SessaoVendas(AEstado, APedido, "ALTERAR");
    TVendaDocumentoSimulada &venda = VendaDoCaminho(AEstado, sessao, APedido);
    const TJSON corpo = LerCorpoJSON(APedido);
    ExigirVendaPendente(venda);
    ConferirVersao(corpo, venda.Versao);
    TVendaDocumentoSimulada copia = venda;
    AAlterar(sessao, copia, corpo);
    // Raised in one place for both kinds of change, so AAlterar must not touch the version itself.
    ++copia.Versao;
    copia.AlteradoEm = AEstado.Agora();
    // The only write to the store. The reference is still good because neither change handler adds
    // or removes sales.
    venda = std::move(copia);
    ResponderJSON(AResposta, VendaJSON(AEstado, venda));
}

void RegistrarRotasVendasDocumentos(TRotasSimulador &ARotas)
{
    ARotas.Get(GRotaVendas, [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                               httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoVendas(AEstado, APedido, "CONSULTAR");
        const std::string situacao = APedido.get_param_value("situacao");
        // Empty means any status; another letter is refused and not answered as an empty list.
        if (!situacao.empty() && situacao != "P" && situacao != "F" && situacao != "E")
            throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                                "O parâmetro \"situacao\" deve ser P, F, E ou vazio.");
        // The search text is turned into its key once, and an empty key lets each sale of the unit
        // through. One match among number, customer, consumer, seller and external id is enough.
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        std::vector<const TVendaDocumentoSimulada *> encontradas;
        for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas) {
            if (venda.IdEmpresa != sessao.IdEmpresa || venda.IdUnidade != sessao.IdUnidade ||
                (!situacao.empty() && venda.Situacao != situacao))
                continue;
            if (pesquisa.empty() || Contem(std::to_string(venda.Numero), pesquisa) ||
                Contem(venda.Cabecalho.NomePessoa, pesquisa) || Contem(venda.Consumidor.Nome, pesquisa) ||
                Contem(venda.Cabecalho.NomeVendedor, pesquisa) || Contem(venda.IdExterno, pesquisa))
                encontradas.push_back(&venda);
        }
        ResponderPagina(AResposta, APedido, encontradas, LinhaListaVendaJSON);
    });

    ARotas.Get(
        GRotaVendas + "/opcoes-orcamentos",
        [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
            const TSessaoSimulada &sessao = SessaoVendas(AEstado, APedido, "CONSULTAR");
            // Tells an absent parameter from a 0: without it the quotes of any customer are
            // listed, while id_pessoa=0 lists only those without a registered person.
            const bool porPessoa = APedido.has_param("id_pessoa");
            const int idPessoa = LerParametroInteiro(APedido, "id_pessoa", 0, 0, 2147483647);
            const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
            std::vector<const TOrcamentoSimulado *> encontrados;
            for (const TOrcamentoSimulado &orcamento : DocumentosVendaSimulados(AEstado).Orcamentos) {
                // Offers what OrcamentoDisponivel would accept: issued quotes of this unit that no
                // pending sale holds. The two must change together, or the list would show quotes
                // that are then refused.
                if (orcamento.IdEmpresa != sessao.IdEmpresa || orcamento.IdUnidade != sessao.IdUnidade ||
                    orcamento.Situacao != "A" || VendaPendenteDoOrcamento(AEstado, orcamento.Id) ||
                    (porPessoa && orcamento.Cabecalho.IdPessoa != idPessoa))
                    continue;
                if (pesquisa.empty() || Contem(std::to_string(orcamento.Numero), pesquisa) ||
                    Contem(NomeClienteVendaSimulado(orcamento.Cabecalho, orcamento.Consumidor), pesquisa))
                    encontrados.push_back(&orcamento);
            }
            ResponderPagina(AResposta, APedido, encontrados, OrcamentoListagemSimuladoJSON);
        });

    ARotas.Get(GRotaVendas + "/(\\d+)",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TSessaoSimulada &sessao = SessaoVendas(AEstado, APedido, "CONSULTAR");
                   ResponderJSON(AResposta, VendaJSON(AEstado, VendaDoCaminho(AEstado, sessao, APedido)));
               });

    ARotas.Post(GRotaVendas, [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoVendas(AEstado, APedido, "CRIAR");
        const TJSON corpo = LerCorpoJSON(APedido);
        // An absent version, null and 0 are all accepted; any other number suggests a body meant
        // for an existing sale.
        if (Id64Opcional(corpo, "versao") != 0)
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Uma venda nova não tem versão.");
        // Built apart from the store, so a body refused in the next step uses up neither a sale id
        // nor a sale number.
        TVendaDocumentoSimulada venda = NovaVenda(AEstado, sessao, AEstado.Agora());
        AplicarCorpoVenda(AEstado, sessao, venda, corpo);
        ResponderJSON(AResposta, VendaJSON(AEstado, GuardarNovaVenda(AEstado, std::move(venda), false)), 201);
    });

    ARotas.Put(GRotaVendas + "/(\\d+)",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   AlterarVendaPendente(AEstado, APedido, AResposta,
                                        [&AEstado](const TSessaoSimulada &ASessao,
                                                   TVendaDocumentoSimulada &ACopia, const TJSON &ACorpo) {
                                            AplicarCorpoVenda(AEstado, ASessao, ACopia, ACorpo);
                                        });
               });

    ARotas.Delete(GRotaVendas + "/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                              httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoVendas(AEstado, APedido, "EXCLUIR");
        TVendaDocumentoSimulada &venda = VendaDoCaminho(AEstado, sessao, APedido);
        // The version comes as a query parameter here and in the body elsewhere, so its absence is
        // tested by hand.
        if (!APedido.has_param("versao"))
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O parâmetro \"versao\" é obrigatório.");
        ExigirVendaPendente(venda);
        // Wrapped as a body so that the same check serves. Text without a number reads as 0 and is
        // compared as such.
        ConferirVersao(
            TJSON{{"versao", std::strtoll(APedido.get_param_value("versao").c_str(), nullptr, 10)}},
            venda.Versao);
        // Copied first, because venda refers to an element of the very list the next statement
        // erases from.
        const std::int64_t id = venda.Id;
        std::erase_if(DocumentosVendaSimulados(AEstado).Vendas,
                      [id](const TVendaDocumentoSimulada &AOutra) { return AOutra.Id == id; });
        ResponderSemConteudo(AResposta);
    });

    ARotas.Post(GRotaVendas + "/gerar-de-orcamento",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    const TSessaoSimulada &sessao = SessaoVendas(AEstado, APedido, "CRIAR");
                    const TJSON corpo = LerCorpoJSON(APedido);
                    const TVendaDocumentoSimulada &venda = GerarDeOrcamento(
                        AEstado, sessao, LerInteiro64(corpo, "id_venda_orcamento"), AEstado.Agora(), false);
                    ResponderJSON(AResposta, VendaJSON(AEstado, venda), 201);
                });

    ARotas.Post(GRotaVendas + "/gerar-de-pedido",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    const TSessaoSimulada &sessao = SessaoVendas(AEstado, APedido, "CRIAR");
                    const TJSON corpo = LerCorpoJSON(APedido);
                    const TVendaDocumentoSimulada &venda = GerarDePedido(
                        AEstado, sessao, LerInteiro64(corpo, "id_venda_pedido"), AEstado.Agora());
                    ResponderJSON(AResposta, VendaJSON(AEstado, venda), 201);
                });

    ARotas.Post(GRotaVendas + "/(\\d+)/trazer-orcamento", [](TEstadoSimulador &AEstado,
                                                             const httplib::Request &APedido,
                                                             httplib::Response &AResposta) {
        AlterarVendaPendente(
            AEstado, APedido, AResposta,
            [&AEstado](const TSessaoSimulada &ASessao, TVendaDocumentoSimulada &ACopia, const TJSON &ACorpo) {
                // Looked up in the store, where the sale is still as it was before this request;
                // ACopia is changed only after this passed.
                const TOrcamentoSimulado &orcamento =
                    OrcamentoDisponivel(AEstado, ASessao, LerInteiro64(ACorpo, "id_venda_orcamento"));
                // Compared only when both name a registered person, so a quote for an unregistered
                // customer may be brought into any sale.
                if (orcamento.Cabecalho.IdPessoa > 0 && ACopia.Cabecalho.IdPessoa > 0 &&
                    orcamento.Cabecalho.IdPessoa != ACopia.Cabecalho.IdPessoa)
                    throw Invalido("ORCAMENTO_DE_OUTRO_CLIENTE", "O orçamento nº " +
                                                                     std::to_string(orcamento.Numero) +
                                                                     " é de outro cliente.");
                TrazerLinhasDoOrcamento(AEstado, ASessao, ACopia, orcamento, AEstado.Agora());
                // The sale keeps its own discount, now applied over the larger set of lines; the
                // discount of the quote is not brought along.
                RecalcularVenda(AEstado, ASessao, ACopia, ACopia.Totais.Desconto);
            });
    });

    // Only the link goes: the lines the quote brought stay in the sale, which no longer wins the quote.
    ARotas.Delete(
        GRotaVendas + "/(\\d+)/orcamentos/(\\d+)",
        [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
            const TSessaoSimulada &sessao = SessaoVendas(AEstado, APedido, "ALTERAR");
            TVendaDocumentoSimulada &venda = VendaDoCaminho(AEstado, sessao, APedido);
            ExigirVendaPendente(venda);
            // The second capture is the quote and the first the sale, which VendaDoCaminho has
            // already read.
            const std::int64_t idOrcamento = std::strtoll(APedido.matches[2].str().c_str(), nullptr, 10);
            // Removes and tests in one step: with nothing erased the request ends in 404, before
            // the version moves.
            if (std::erase_if(venda.Orcamentos, [idOrcamento](const TOrcamentoDaVendaSimulado &AOrigem) {
                    return AOrigem.IdVendaOrcamento == idOrcamento;
                }) == 0)
                throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                                    "O orçamento " + std::to_string(idOrcamento) +
                                        " não está vinculado a esta venda.");
            // The stored sale is changed in place, so the version has to be raised by hand here. A
            // client with the earlier version is then refused on its next change.
            ++venda.Versao;
            venda.AlteradoEm = AEstado.Agora();
            ResponderJSON(AResposta, VendaJSON(AEstado, venda));
        });

    // Changes nothing in the state, so it may be asked as often as needed. It requires the right
    // to finish, like the route it prepares for.
    ARotas.Get(GRotaVendas + "/(\\d+)/preparar-finalizacao",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TSessaoSimulada &sessao = SessaoVendas(AEstado, APedido, "FINALIZAR");
                   const TVendaDocumentoSimulada &venda = VendaDoCaminho(AEstado, sessao, APedido);
                   ExigirVendaPendente(venda);
                   ResponderJSON(AResposta,
                                 PreparacaoJSON(venda, Preparar(AEstado, sessao, venda, AEstado.Agora())));
               });

    ARotas.Post(GRotaVendas + "/(\\d+)/finalizar",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    const TSessaoSimulada &sessao = SessaoVendas(AEstado, APedido, "FINALIZAR");
                    TVendaDocumentoSimulada &venda = VendaDoCaminho(AEstado, sessao, APedido);
                    const TJSON corpo = LerCorpoJSON(APedido);
                    // Works on the stored sale itself and not on a copy; that is possible because
                    // FinalizarVenda runs its checks before the first assignment.
                    FinalizarVenda(AEstado, sessao, venda, corpo, AEstado.Agora());
                    ResponderJSON(AResposta, VendaJSON(AEstado, venda));
                });
}

// --- Demo data

int IdApresentacao(TEstadoSimulador &AEstado, int AIdEmpresa, const std::string &AProduto,
                   std::size_t AIndice)
{
    // Needs the catalogue's demo products in the state already: a missing product, or an index
    // past its presentations, throws and so stops the loading.
    for (const TProdutoReferenciaSimulado &produto : ProdutosSimulados(AEstado, AIdEmpresa))
        if (produto.Descricao == AProduto)
            return produto.Apresentacoes.at(AIndice).Id;
    throw std::runtime_error("Produto de demonstração ausente: " + AProduto);
}

// Pending sales, finished ones with and without the pick-up step (one with nothing picked up yet, one partly
// picked up) and a reversed one, in the default company's first unit, around the demo's day.
void CarregarDemonstracaoVendas(TEstadoSimulador &AEstado)
{
    // A session made for the demo, so the data goes through the same functions and checks as a
    // request.
    const TSessaoSimulada sessao = SessaoDemonstracaoVendas(AEstado);
    const TEmpresaSimulada &empresa = AEstado.Empresas.at(0);
    int idCliente = 0;
    int idVendedor = 0;
    // Takes the first active customer and the first active staff member. When there is none the id
    // stays 0, and the sales below are made without that member.
    for (const TPessoaReferenciaSimulada &pessoa : PessoasSimuladas(AEstado, empresa.Id)) {
        if (pessoa.Ativo && pessoa.Cliente && idCliente == 0)
            idCliente = pessoa.Id;
        if (pessoa.Ativo && pessoa.Colaborador && idVendedor == 0)
            idVendedor = pessoa.Id;
    }
    const std::string cafe = "Café torrado e moído 500 g";
    const std::string acucar = "Açúcar cristal a granel";
    const std::string furadeira = "Furadeira de impacto 650 W";
    const std::string sabonete = "Sabonete neutro 90 g";
    const std::string presente = "Papel & laço para presente";
    const std::string caneta = "Caneta esferográfica azul";
    const auto item = [&](const std::string &AProduto, std::size_t AApresentacao, const char *AQuantidade,
                          const char *APreco) {
        return TJSON{
            {"id_produto_apresentacao", IdApresentacao(AEstado, empresa.Id, AProduto, AApresentacao)},
            {"quantidade_apresentacao", AQuantidade},
            {"preco_vendido", APreco}};
    };
    // Creates a pending sale dated ADiasAntes days before the demo's day. The reference returned
    // is used up before the next sale is stored in each case below, so nothing depends on the
    // store keeping its elements in place.
    const auto venda = [&](int ADiasAntes, bool ACliente, TJSON AItens, const char *AConsumidor = "",
                           const char *ADesconto = "") -> TVendaDocumentoSimulada & {
        const TInstanteSimulador criado = InstanteDemonstracaoSimulador() - std::chrono::days(ADiasAntes);
        TJSON corpo{
            {"observacao", ""}, {"itens", std::move(AItens)}, {"consumidor", TJSON{{"nome", AConsumidor}}}};
        if (ACliente && idCliente > 0)
            corpo["id_pessoa"] = idCliente;
        if (idVendedor > 0)
            corpo["id_vendedor"] = idVendedor;
        // Empty text means no discount, and then the body has no discount members at all.
        if (*ADesconto) {
            corpo["desconto_forma"] = "V";
            corpo["desconto_valor"] = ADesconto;
        }
        TVendaDocumentoSimulada nova = NovaVenda(AEstado, sessao, criado);
        AplicarCorpoVenda(AEstado, sessao, nova, corpo);
        return GuardarNovaVenda(AEstado, std::move(nova), true);
    };
    // Finishes with the proposed instalments and the server's lots; ASeries for the serial-numbered line.
    const auto finalizar = [&](TVendaDocumentoSimulada &AVenda, int ADiasAntes,
                               TJSON AItens = TJSON::array()) {
        const TInstanteSimulador quando = InstanteDemonstracaoSimulador() - std::chrono::days(ADiasAntes);
        TJSON parcelas = TJSON::array();
        // FinalizarVenda prepares again with the same instant, so the instalments copied from here
        // match its own proposal.
        const TPreparacaoVenda preparacao = Preparar(AEstado, sessao, AVenda, quando);
        for (const TParcelaVendaSimulada &parcela : preparacao.Parcelas)
            parcelas.push_back(ParcelaJSON(parcela));
        // The version is read from the sale itself, and the confirmation is given in advance so
        // that goods reserved for demo orders do not stop the loading.
        FinalizarVenda(AEstado, sessao, AVenda,
                       TJSON{{"versao", AVenda.Versao},
                             {"confirma_mercadoria_reservada", true},
                             {"parcelas", parcelas},
                             {"itens", std::move(AItens)}},
                       quando);
    };

    // Left pending, for the demo of the list, of changes and of finishing.
    venda(0, true, TJSON::array({item(cafe, 0, "2", "10.0000"), item(acucar, 0, "1.5", "10.0000")}));
    // 0.50 off: on the total where the company gives it there, else on the soap's price.
    if (ConfiguracaoVendaSimulada(AEstado, empresa.Id).DescontoNoTotal)
        venda(1, false, TJSON::array({item(sabonete, 0, "3", "3.5000")}), "Maria Aparecida", "0.50");
    else
        venda(1, false, TJSON::array({item(sabonete, 0, "3", "3.3333")}), "Maria Aparecida");

    TVendaDocumentoSimulada &semRetirada = venda(4, true, TJSON::array({item(acucar, 0, "2", "10.0000")}));
    finalizar(semRetirada, 4);

    TVendaDocumentoSimulada &nadaRetirado =
        venda(3, true, TJSON::array({item(furadeira, 0, "1", "10.0000")}));
    // The drill needs its serial number named, since serial lines get no suggestion. "FUR-0001"
    // must be in the demo stock at the line's location on that day.
    finalizar(nadaRetirado, 3,
              TJSON::array({TJSON{{"sequencia", 1},
                                  {"lotes", TJSON::array()},
                                  {"series", TJSON::array({TJSON{{"numero_serie", "FUR-0001"}}})}}}));
    // Set after finishing, because FinalizarVenda writes the company's setting over this field.
    nadaRetirado.UsaEtapaRetirada = true;

    TVendaDocumentoSimulada &parteRetirada =
        venda(2, false, TJSON::array({item(cafe, 1, "1", "120.0000"), item(presente, 0, "4", "2.0000")}),
              "João Batista");
    finalizar(parteRetirada, 2);
    parteRetirada.UsaEtapaRetirada = true;
    // The first line is fully picked up and the second only in part, which gives the sale its
    // mixed state.
    parteRetirada.Itens.at(0).QuantidadeRetiradaBase = parteRetirada.Itens.at(0).QuantidadeBase;
    parteRetirada.Itens.at(1).QuantidadeRetiradaBase = 2 * GUnidadeBase;

    TVendaDocumentoSimulada &estornada = venda(6, true, TJSON::array({item(sabonete, 0, "1", "3.5000")}));
    finalizar(estornada, 6);
    // Finished first, so it has instalments and outputs like a real sale, and then only its status
    // is turned.
    estornada.Situacao = "E";

    // Two boxes of 12 pens of which five loose units were handed over at the counter: a box and 7 units
    // left, the 7 no box a pick-up can carry; and the gift wrap still to go.
    TVendaDocumentoSimulada &canetas =
        venda(1, false, TJSON::array({item(caneta, 1, "2", "27.0000"), item(presente, 0, "3", "2.0000")}),
              "Colégio Aurora");
    finalizar(canetas, 1);
    // Again after finishing, so the pick-up step holds whatever the company's setting is.
    canetas.UsaEtapaRetirada = true;
    canetas.Itens.at(0).QuantidadeRetiradaBase = 5 * GUnidadeBase;
}

} // namespace

void RegistrarRotasVendas(TRotasSimulador &ARotas)
{
    // Loads the demo sales before the routes exist. They need the products, people, stock and
    // settings of the demo, so this registration has to come after those that load them.
    CarregarDemonstracaoVendas(ARotas.Estado());
    RegistrarRotasVendasDocumentos(ARotas);
}

// Builds a sale of ALinhas generated products through the same steps as a POST, so it obeys the
// same rules. It stays pending and belongs to the company and unit of the demo session; the id
// stored is returned.
std::int64_t GerarVendaSimulada(TEstadoSimulador &AEstado, int ALinhas, const std::string &AConsumidor,
                                const std::string &AObservacao)
{
    const TSessaoSimulada sessao = SessaoDemonstracaoVendas(AEstado);
    TJSON itens = TJSON::array();
    // Each line at its price in the company's default table, the one a sale without a channel takes.
    for (const TProdutoVendaGeradoSimulado &produto :
         GerarProdutosVendaSimulados(AEstado, sessao.IdEmpresa, ALinhas))
        itens.push_back(TJSON{{"id_produto_apresentacao", produto.IdApresentacao},
                              {"quantidade_apresentacao", std::to_string(1 + itens.size() % 9)},
                              {"preco_vendido", produto.PrecoPrimeiraTabela}});
    TVendaDocumentoSimulada nova = NovaVenda(AEstado, sessao, AEstado.Agora());
    AplicarCorpoVenda(AEstado, sessao, nova,
                      TJSON{{"observacao", AObservacao},
                            {"itens", std::move(itens)},
                            {"consumidor", TJSON{{"nome", AConsumidor}}}});
    // Stored as an ordinary sale and not as demo data, as the last argument says.
    return GuardarNovaVenda(AEstado, std::move(nova), false).Id;
}
