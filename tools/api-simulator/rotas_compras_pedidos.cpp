/*
 * Keeps simulated purchase orders in memory and serves them under "/compras/pedidos". A request
 * first passes the session and permission check, then finds its order within the session's company
 * and unit, has its version and situation checked, and gets back the whole order rebuilt as JSON.
 * Every order sits in one shared area of the state, whose counters hand out ids and numbers. Demo
 * orders are loaded before the routes are registered and go through the same functions as the
 * requests. Two functions at the end let goods receipts read the order lines and add to, or take
 * from, what they received.
 */
#include "tools/api-simulator/rotas_compras_pedidos.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_pessoas.h"
#include "tools/api-simulator/rotas_simulador.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Prefix of every route below. Patterns with an id add "/(\\d+)", and the id must stay the first
// captured group, because PedidoCompraDoCaminho quotes matches[1] in its 404.
const std::string GRotaPedidosCompra = "/compras/pedidos";

// A line as kept: what the client sent and what the presentation and the receipts give it. Amounts are whole
// numbers of 10^-scale: quantities 6, prices 4, money 2.
struct TLinhaCompraSimulada
{
    // Taken from one counter shared by the lines of every order, so a receipt can name a line
    // without naming its order. A change of the draft replaces the lines and gives them new ids.
    std::int64_t Id = 0;
    int IdProduto = 0;
    // This text, like the descriptions, the unit and the factor below, is copied from the
    // catalogue when the body is read. A kept line therefore shows what was ordered even if the
    // catalogue changes later, until the draft is sent again.
    std::string CodigoInterno;
    std::string DescricaoProduto;
    int IdApresentacao = 0;
    std::string DescricaoApresentacao;
    std::string Sigla;
    // Decimal places a quantity in this presentation may have; LinhaPedidoDoCorpo refuses a finer
    // one.
    int CasasDecimais = 0;
    // Base units in one presentation: a box of 12 is kept as 12000000.
    std::int64_t Fator = 0;      // 6
    std::int64_t Quantidade = 0; // 6
    // Quantidade times Fator, so 1 box of 12 gives 12000000. Receipts are compared with this
    // amount and not with Quantidade, since they may come in another presentation.
    std::int64_t Base = 0;       // 6
    // In base units like Base, and allowed to exceed it when more arrives than was ordered.
    std::int64_t Recebida = 0;   // 6
    std::int64_t Preco = 0;      // 4
    std::int64_t Total = 0;      // 2
    std::string PrevistoPara;    // empty: none
    std::string Observacao;
};

// A planned instalment. Its position in the list is its sequence in the answer, and the sum of the
// instalments is compared with the order's total only at release.
struct TParcelaCompraSimulada
{
    std::string Vencimento;
    std::int64_t Valor = 0; // 2
};

// An order with its lines and instalments held by value, so copying the struct copies the whole
// order. AplicarCorpoPedidoCompra and the duplicate route rely on this.
struct TPedidoCompraSimulado
{
    std::int64_t Id = 0;
    std::string Uuid;
    // Company and unit together decide who sees the order: every lookup compares both with the
    // session's or the caller's.
    int IdEmpresa = 0;
    int IdUnidade = 0;
    int IdFornecedor = 0;
    std::int64_t Numero = 0;
    // "R" is a draft, which may be changed or deleted; release makes it "A", open; from there it
    // goes to "F", finished, or "E", reversed, and no function leads out of those two.
    std::string Situacao = "R";
    TInstanteSimulador PedidoEm;
    std::string PrevistoPara;
    // FormaDesconto is "P" or "V" and is kept with Percentual just as sent. The total is computed
    // from Desconto alone, so the client must send the amount that matches its percentage.
    std::string CondicaoPagamento, Observacao, FormaDesconto = "V";
    std::int64_t Percentual = 0; // 4
    std::int64_t Desconto = 0, Frete = 0, Seguro = 0, Outras = 0;
    std::vector<TLinhaCompraSimulada> Itens;
    std::vector<TParcelaCompraSimulada> Parcelas;
    // User and instant of each step. An Id of 0 means the step has not happened, which is also the
    // state a duplicate is put back to.
    TUsuarioAcaoSimulada Criacao, Liberacao, Finalizacao, Estorno;
    std::string MotivoFinalizacao, MotivoEstorno;
    TInstanteSimulador AlteradoEm;
    // Raised by each change, release, finish, reversal and receipt. A client must send back the
    // version it read, so an order that moved on in the meantime is not overwritten.
    std::int64_t Versao = 1;

    // Sums the line totals as already rounded to cents, so the order agrees with the lines shown.
    // An order without lines gives 0.
    std::int64_t Produtos() const
    {
        std::int64_t soma = 0;
        for (const TLinhaCompraSimulada &linha : Itens)
            soma += linha.Total;
        return soma;
    }
    // In cents, for example 125.00 + 120.00 of products, no discount and 15.00 of freight give
    // 26000. Computed on each call, so it cannot lag behind the lines.
    std::int64_t Total() const { return Produtos() - Desconto + Frete + Seguro + Outras; }
    // What the receipts brought in: nothing, part or every line whole.
    std::string Andamento() const
    {
        // An order without lines stays "AGUARDANDO", as nothing sets algum. With bases 10 and 4,
        // receipts of 10 and 0 give "PARCIAL", and 12 and 4 give "COMPLETO", because a surplus
        // counts as whole. A surplus on one line does not make up for a shortage on another.
        bool algum = false;
        bool todos = !Itens.empty();
        for (const TLinhaCompraSimulada &linha : Itens) {
            algum = algum || linha.Recebida > 0;
            todos = todos && linha.Recebida >= linha.Base;
        }
        return !algum ? "AGUARDANDO" : todos ? "COMPLETO" : "PARCIAL";
    }
};

// The state shared by all companies and units. The counters hold the last value given and are
// raised before use, so starting one below the first id makes the first order take exactly that
// id. Demo orders count in their own range, but share the number and line id counters with the
// others.
struct TComprasSimuladas
{
    std::int64_t UltimoId = GPrimeiroIdDocumento - 1;
    std::int64_t UltimoIdDemonstracao = GPrimeiroIdDemonstracao - 1;
    std::int64_t UltimoNumero = 0;
    std::int64_t UltimoIdItem = GPrimeiroIdDocumento - 1;
    std::vector<TPedidoCompraSimulado> Pedidos;
};

TComprasSimuladas &Compras(TEstadoSimulador &AEstado)
{
    return AEstado.Area<TComprasSimuladas>();
}

// Finds a person of the company who is a supplier, or answers null. The pointer leads into
// APessoas, which the caller owns and which is refilled on every call: keep the vector alive, and
// do not use an earlier pointer after passing the same vector again. Inactive suppliers are found
// too, so that old orders still show their name.
const TPessoaReferenciaSimulada *FornecedorPedidoCompra(TEstadoSimulador &AEstado, int AIdEmpresa, int AId,
                                                        std::vector<TPessoaReferenciaSimulada> &APessoas)
{
    APessoas = PessoasSimuladas(AEstado, AIdEmpresa);
    for (const TPessoaReferenciaSimulada &pessoa : APessoas)
        if (pessoa.Id == AId && pessoa.Fornecedor)
            return &pessoa;
    return nullptr;
}

TJSON PedidoCompraJSON(TEstadoSimulador &AEstado, const TPedidoCompraSimulado &APedido)
{
    std::vector<TPessoaReferenciaSimulada> pessoas;
    // May be null when the person is no longer a supplier; the order is still answered, with empty
    // name and document.
    const TPessoaReferenciaSimulada *fornecedor =
        FornecedorPedidoCompra(AEstado, APedido.IdEmpresa, APedido.IdFornecedor, pessoas);
    // Beyond what an order's line names elsewhere: the unit a received rest under one step of the
    // presentation is counted in.
    std::map<int, std::string> siglasBase;
    for (const TProdutoReferenciaSimulado &produto : ProdutosSimulados(AEstado, APedido.IdEmpresa))
        for (const TApresentacaoReferenciaSimulada &apresentacao : produto.Apresentacoes)
            if (apresentacao.Base)
                siglasBase[produto.Id] = apresentacao.SiglaUnidadeMedida;
    TJSON itens = TJSON::array();
    // The sequence is read from the size before the line is added, so the first line gets 1.
    // siglasBase is looked up with [], which gives an empty unit for a product that has no base
    // presentation in the catalogue, instead of failing.
    for (const TLinhaCompraSimulada &linha : APedido.Itens)
        itens.push_back(TJSON{{"id_compra_pedido_item", linha.Id},
                              {"sequencia", int(itens.size()) + 1},
                              {"id_produto", linha.IdProduto},
                              {"codigo_interno", linha.CodigoInterno},
                              {"descricao_produto", linha.DescricaoProduto},
                              {"id_produto_apresentacao", linha.IdApresentacao},
                              {"descricao_apresentacao", linha.DescricaoApresentacao},
                              {"sigla_unidade_medida", linha.Sigla},
                              {"casas_decimais_quantidade", linha.CasasDecimais},
                              {"fator_conversao", TextoDecimalEscalado(linha.Fator, 6)},
                              {"quantidade_apresentacao", TextoDecimalEscalado(linha.Quantidade, 6)},
                              {"quantidade_base", TextoDecimalEscalado(linha.Base, 6)},
                              {"quantidade_base_recebida", TextoDecimalEscalado(linha.Recebida, 6)},
                              {"preco_unitario", TextoDecimalEscalado(linha.Preco, 4)},
                              {"valor_total", TextoDecimalEscalado(linha.Total, 2)},
                              {"previsto_para", TextoOuNulo(linha.PrevistoPara)},
                              {"observacao", linha.Observacao},
                              {"sigla_unidade_base", siglasBase[linha.IdProduto]}});
    TJSON parcelas = TJSON::array();
    for (const TParcelaCompraSimulada &parcela : APedido.Parcelas)
        parcelas.push_back(TJSON{{"sequencia", int(parcelas.size()) + 1},
                                 {"vencimento_previsto", parcela.Vencimento},
                                 {"valor_previsto", TextoDecimalEscalado(parcela.Valor, 2)}});
    // Amounts go out as decimal text with the scale they are kept in, so no digit is lost to
    // floating point. Progress and totals are derived here from the lines and are not stored.
    return TJSON{{"id_compra_pedido", APedido.Id},
                 {"uuid_compra_pedido", APedido.Uuid},
                 {"id_empresa", APedido.IdEmpresa},
                 {"id_unidade_operacional", APedido.IdUnidade},
                 {"id_fornecedor", APedido.IdFornecedor},
                 {"nome_fornecedor", fornecedor ? fornecedor->Nome : std::string()},
                 {"cpf_cnpj_fornecedor", fornecedor ? fornecedor->CPFouCNPJ : std::string()},
                 {"numero_pedido", APedido.Numero},
                 {"situacao", APedido.Situacao},
                 {"andamento", APedido.Andamento()},
                 {"pedido_em_utc", TextoInstanteUtcSimulador(APedido.PedidoEm)},
                 {"previsto_para", TextoOuNulo(APedido.PrevistoPara)},
                 {"condicao_pagamento", APedido.CondicaoPagamento},
                 {"observacao", APedido.Observacao},
                 {"valor_produtos", TextoDecimalEscalado(APedido.Produtos(), 2)},
                 {"forma_desconto", APedido.FormaDesconto},
                 {"percentual_desconto", TextoDecimalEscalado(APedido.Percentual, 4)},
                 {"valor_desconto", TextoDecimalEscalado(APedido.Desconto, 2)},
                 {"valor_frete", TextoDecimalEscalado(APedido.Frete, 2)},
                 {"valor_seguro", TextoDecimalEscalado(APedido.Seguro, 2)},
                 {"valor_outras_despesas", TextoDecimalEscalado(APedido.Outras, 2)},
                 {"valor_total", TextoDecimalEscalado(APedido.Total(), 2)},
                 {"id_usuario_criacao", APedido.Criacao.Id},
                 {"nome_usuario_criacao", APedido.Criacao.Nome},
                 {"id_usuario_liberacao", APedido.Liberacao.Id},
                 {"nome_usuario_liberacao", APedido.Liberacao.Nome},
                 {"id_usuario_finalizacao", APedido.Finalizacao.Id},
                 {"nome_usuario_finalizacao", APedido.Finalizacao.Nome},
                 {"id_usuario_estorno", APedido.Estorno.Id},
                 {"nome_usuario_estorno", APedido.Estorno.Nome},
                 {"motivo_finalizacao", APedido.MotivoFinalizacao},
                 {"motivo_estorno", APedido.MotivoEstorno},
                 {"criado_em_utc", TextoInstanteUtcSimulador(APedido.Criacao.Em)},
                 {"alterado_em_utc", TextoInstanteUtcSimulador(APedido.AlteradoEm)},
                 {"liberado_em_utc", InstanteAcaoOuNulo(APedido.Liberacao)},
                 {"finalizado_em_utc", InstanteAcaoOuNulo(APedido.Finalizacao)},
                 {"estornado_em_utc", InstanteAcaoOuNulo(APedido.Estorno)},
                 {"versao", APedido.Versao},
                 {"itens", std::move(itens)},
                 {"parcelas", std::move(parcelas)}};
}

// Turns one item of the body into a line: the client names a presentation, a quantity and a price,
// while product, texts, factor, base quantity and total are derived here. The id is left at 0 for
// the caller to give, and a refusal throws before anything is kept.
TLinhaCompraSimulada LinhaPedidoDoCorpo(const std::vector<TProdutoReferenciaSimulado> &AProdutos,
                                        const TJSON &AItem)
{
    if (!AItem.is_object())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Cada item deve ser um objeto JSON.");
    const TApresentacaoReferenciaSimulada *apresentacao = nullptr;
    const TProdutoReferenciaSimulado *produto =
        ProdutoDaApresentacaoSimulado(AProdutos, LerInteiro(AItem, "id_produto_apresentacao"), apresentacao);
    // The product is tested first because apresentacao is still null when nothing was found.
    if (!produto || !produto->Ativo || !apresentacao->Ativo)
        throw Invalido("APRESENTACAO_INVALIDA", "Apresentação de produto não encontrada ou inativa.");
    TLinhaCompraSimulada linha;
    linha.IdProduto = produto->Id;
    linha.CodigoInterno = produto->CodigoInterno;
    linha.DescricaoProduto = produto->Descricao;
    linha.IdApresentacao = apresentacao->Id;
    linha.DescricaoApresentacao = apresentacao->Descricao;
    linha.Sigla = apresentacao->SiglaUnidadeMedida;
    linha.CasasDecimais = apresentacao->CasasDecimaisQuantidade;
    // The factor is wrapped in a JSON object so that the reader used for body fields can scale it.
    // The result is dereferenced unchecked, which relies on the catalogue holding a valid decimal.
    linha.Fator = *LerDecimalEscalado(TJSON{{"fator", apresentacao->FatorConversao}}, "fator", 6);
    linha.Quantidade = LerDecimalExigido(AItem, "quantidade_apresentacao", 6);
    if (linha.Quantidade <= 0)
        throw Invalido("QUANTIDADE_INVALIDA",
                       "A quantidade de " + produto->Descricao + " deve ser maior que zero.");
    // The remainder shows digits beyond those the presentation admits. With 0 places the divisor
    // is 1000000: a quantity of 2.5 is 2500000, leaves 500000 and is refused. With 2 places the
    // divisor is 10000 and the same quantity passes. The min keeps the exponent from going
    // negative for a presentation with more than 6 places.
    if (linha.Quantidade % PotenciaDez(6 - std::min(6, linha.CasasDecimais)) != 0)
        throw Invalido("QUANTIDADE_INVALIDA", "A quantidade de " + produto->Descricao + " admite no máximo " +
                                                  std::to_string(linha.CasasDecimais) +
                                                  " casa(s) decimal(is).");
    linha.Preco = LerDecimalExigido(AItem, "preco_unitario", 4);
    // Scales add up in a product: 6 + 6 is brought back to 6 by dividing by 10^6. The product
    // needs 128 bits, since a million boxes of 12 already give 10^12 * 12000000 = 1.2 * 10^19,
    // beyond a signed 64-bit number.
    linha.Base = DividirArredondandoPar(__int128(linha.Quantidade) * linha.Fator, PotenciaDez(6));
    // Quantity and price have 6 + 4 = 10 places, and dividing by 10^8 leaves cents: 10 at 12.5000
    // is 10000000 * 125000 / 10^8 = 12500, that is 125.00.
    linha.Total = DividirArredondandoPar(__int128(linha.Quantidade) * linha.Preco, PotenciaDez(8));
    linha.PrevistoPara = LerDiaSimulador(AItem, "previsto_para", false);
    linha.Observacao = LerTexto(AItem, "observacao");
    return linha;
}

// The body of a create or change applied to APedido, all or nothing.
void AplicarCorpoPedidoCompra(TEstadoSimulador &AEstado, TPedidoCompraSimulado &APedido, const TJSON &ACorpo)
{
    // Every field is read into a copy, so a refusal halfway leaves the caller's order as it was.
    // What the body does not carry, such as id, number, version and creation, comes along with the
    // copy.
    TPedidoCompraSimulado novo = APedido;
    std::vector<TPessoaReferenciaSimulada> pessoas;
    const TPessoaReferenciaSimulada *fornecedor =
        FornecedorPedidoCompra(AEstado, APedido.IdEmpresa, LerInteiro(ACorpo, "id_fornecedor"), pessoas);
    // An inactive supplier is accepted only when the order already has it, so an old draft can
    // still be edited. On a new order IdFornecedor is still 0 and an inactive one is refused.
    if (!fornecedor || (!fornecedor->Ativo && fornecedor->Id != APedido.IdFornecedor))
        throw Invalido("FORNECEDOR_INVALIDO", "Fornecedor não encontrado ou inativo.");
    novo.IdFornecedor = fornecedor->Id;
    const auto pedidoEm = LerInstanteUtcSimulador(LerTexto(ACorpo, "pedido_em_utc"));
    if (!pedidoEm)
        throw Invalido("CAMPO_INVALIDO", "Campo inválido: pedido_em_utc.");
    novo.PedidoEm = *pedidoEm;
    novo.PrevistoPara = LerDiaSimulador(ACorpo, "previsto_para", false);
    novo.CondicaoPagamento = LerTexto(ACorpo, "condicao_pagamento");
    novo.Observacao = LerTexto(ACorpo, "observacao");
    novo.FormaDesconto = LerTexto(ACorpo, "forma_desconto");
    if (novo.FormaDesconto != "P" && novo.FormaDesconto != "V")
        throw Invalido("CAMPO_INVALIDO", "Campo inválido: forma_desconto.");
    novo.Percentual = LerDecimalExigido(ACorpo, "percentual_desconto", 4);
    novo.Desconto = LerDecimalExigido(ACorpo, "valor_desconto", 2);
    novo.Frete = LerDecimalExigido(ACorpo, "valor_frete", 2);
    novo.Seguro = LerDecimalExigido(ACorpo, "valor_seguro", 2);
    novo.Outras = LerDecimalExigido(ACorpo, "valor_outras_despesas", 2);
    if (!ACorpo.contains("itens") || !ACorpo["itens"].is_array() || !ACorpo.contains("parcelas") ||
        !ACorpo["parcelas"].is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            "Os membros \"itens\" e \"parcelas\" devem ser listas.");
    // Read once for all the lines, which are then checked against the same list.
    const std::vector<TProdutoReferenciaSimulado> produtos = ProdutosSimulados(AEstado, APedido.IdEmpresa);
    novo.Itens.clear();
    for (const TJSON &item : ACorpo["itens"])
        novo.Itens.push_back(LinhaPedidoDoCorpo(produtos, item));
    // Only a draft changes, and nothing of a draft was received: its lines may take new ids.
    for (TLinhaCompraSimulada &linha : novo.Itens)
        linha.Id = ++Compras(AEstado).UltimoIdItem;
    // An empty list is accepted, here as for the items: a draft may be incomplete, and release
    // checks that there are lines and that the instalments add up.
    novo.Parcelas.clear();
    for (const TJSON &parcela : ACorpo["parcelas"]) {
        if (!parcela.is_object())
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Cada parcela deve ser um objeto JSON.");
        const TParcelaCompraSimulada lida{LerDiaSimulador(parcela, "vencimento_previsto", true),
                                          LerDecimalExigido(parcela, "valor_previsto", 2)};
        if (lida.Valor <= 0)
            throw Invalido("PARCELA_INVALIDA", "O valor de cada parcela deve ser maior que zero.");
        novo.Parcelas.push_back(lida);
    }
    // Must follow the reading of the lines, because Produtos() sums them. A discount equal to the
    // products' value is still accepted.
    if (novo.Desconto > novo.Produtos())
        throw Invalido("DESCONTO_INVALIDO", "O desconto não pode ser maior que o valor dos produtos.");
    APedido = std::move(novo);
}

// Adds an empty draft at version 1 with its id, uuid, number and creator, and answers a reference
// to it inside the vector. The reference ends with the next NovoPedido, which may move the orders,
// so finish with one order before adding another. The caller still has to fill in supplier, date
// and lines.
TPedidoCompraSimulado &NovoPedido(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdUnidade, int AIdUsuario,
                                  bool ADemonstracao)
{
    TComprasSimuladas &compras = Compras(AEstado);
    TPedidoCompraSimulado novo;
    novo.Id = ADemonstracao ? ++compras.UltimoIdDemonstracao : ++compras.UltimoId;
    novo.Uuid = NovoUUIDSimulador();
    novo.IdEmpresa = AIdEmpresa;
    novo.IdUnidade = AIdUnidade;
    // One sequence for every company, unit and the demo, so no two orders share a number, though a
    // unit may see gaps in its own.
    novo.Numero = ++compras.UltimoNumero;
    novo.Criacao = UsuarioAcaoSimulada(AEstado, AIdUsuario);
    novo.AlteradoEm = novo.Criacao.Em;
    compras.Pedidos.push_back(std::move(novo));
    return compras.Pedidos.back();
}

// Common start of every route: requires a session with a company and unit, then the permission
// "COMPRA_PEDIDO." plus AAcao. Both are settled before the order is looked up, so a user without
// the permission does not learn whether an id exists.
const TSessaoSimulada &SessaoPedidosCompra(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                           const char *AAcao)
{
    const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
    ExigirPermissao(AEstado, sessao, std::string("COMPRA_PEDIDO.") + AAcao);
    return sessao;
}

// Finds the order named in the path. One of another company or unit gets the same 404 as one that
// does not exist. The reference points into the shared vector and is good until an order is added
// or removed.
TPedidoCompraSimulado &PedidoCompraDoCaminho(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                             const httplib::Request &APedido)
{
    const std::int64_t id = Id64DoCaminho(APedido);
    for (TPedidoCompraSimulado &pedido : Compras(AEstado).Pedidos)
        if (pedido.Id == id && pedido.IdEmpresa == ASessao.IdEmpresa && pedido.IdUnidade == ASessao.IdUnidade)
            return pedido;
    throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                        "Pedido de compra " + APedido.matches[1].str() + " não encontrado.");
}

// Answers 409 unless the order is in the one situation the step starts from; AMensagem is what the
// user reads.
void ExigirSituacaoPedidoCompra(const TPedidoCompraSimulado &APedido, const char *ASituacao,
                                const char *AMensagem)
{
    if (APedido.Situacao != ASituacao)
        throw ERespostaErro(409, "SITUACAO_INVALIDA", AMensagem);
}

// Makes a draft an open order. The checks come before the first assignment, so a refused release
// leaves the order unchanged.
void LiberarPedidoCompra(TEstadoSimulador &AEstado, TPedidoCompraSimulado &APedido, int AIdUsuario)
{
    ExigirSituacaoPedidoCompra(APedido, "R", "Somente um pedido em rascunho pode ser liberado.");
    if (APedido.Itens.empty())
        throw Invalido("PEDIDO_SEM_ITENS", "Informe ao menos um item antes de liberar o pedido.");
    std::int64_t parcelas = 0;
    for (const TParcelaCompraSimulada &parcela : APedido.Parcelas)
        parcelas += parcela.Valor;
    // Instalments are optional, but once there are some they must match the total to the cent: for
    // a total of 260.00, two of 130.00 pass, while 130.00 and 129.99 are refused.
    if (!APedido.Parcelas.empty() && parcelas != APedido.Total())
        throw Invalido("PARCELAS_DIVERGENTES", "A soma das parcelas difere do total do pedido.");
    APedido.Situacao = "A";
    APedido.Liberacao = UsuarioAcaoSimulada(AEstado, AIdUsuario);
    APedido.AlteradoEm = APedido.Liberacao.Em;
    ++APedido.Versao;
}

// Closes an open order that has received something. Together with EstornarPedidoCompra it splits
// the open orders in two: with any receipt an order can be finished but not reversed, without one
// the other way round.
void FinalizarPedidoCompra(TEstadoSimulador &AEstado, TPedidoCompraSimulado &APedido, int AIdUsuario,
                           const std::string &AMotivo)
{
    ExigirSituacaoPedidoCompra(APedido, "A", "Somente um pedido aberto pode ser finalizado.");
    const std::string andamento = APedido.Andamento();
    if (andamento == "AGUARDANDO")
        throw Invalido("PEDIDO_SEM_RECEBIMENTO",
                       "Um pedido sem recebimentos não pode ser finalizado; estorne-o.");
    // Only giving up a remaining balance needs a reason. A complete order may be finished without
    // one, and a reason sent anyway is kept.
    if (andamento == "PARCIAL" && AMotivo.empty())
        throw Invalido("MOTIVO_OBRIGATORIO", "Informe o motivo da finalização com saldo.");
    APedido.Situacao = "F";
    APedido.MotivoFinalizacao = AMotivo;
    APedido.Finalizacao = UsuarioAcaoSimulada(AEstado, AIdUsuario);
    APedido.AlteradoEm = APedido.Finalizacao.Em;
    ++APedido.Versao;
}

// Cancels an open order of which nothing arrived. A reason is always required here, and the order
// stays in the list as "E", whereas a draft is deleted.
void EstornarPedidoCompra(TEstadoSimulador &AEstado, TPedidoCompraSimulado &APedido, int AIdUsuario,
                          const std::string &AMotivo)
{
    ExigirSituacaoPedidoCompra(APedido, "A", "Somente um pedido aberto pode ser estornado.");
    if (APedido.Andamento() != "AGUARDANDO")
        throw Invalido("PEDIDO_COM_RECEBIMENTO",
                       "Um pedido com recebimentos não pode ser estornado; finalize-o.");
    if (AMotivo.empty())
        throw Invalido("MOTIVO_OBRIGATORIO", "Informe o motivo do estorno.");
    APedido.Situacao = "E";
    APedido.MotivoEstorno = AMotivo;
    APedido.Estorno = UsuarioAcaoSimulada(AEstado, AIdUsuario);
    APedido.AlteradoEm = APedido.Estorno.Em;
    ++APedido.Versao;
}

// A product as offered for a new line. Inactive presentations are left out, since
// LinhaPedidoDoCorpo would refuse them, so the list may be empty. The factor is read and written
// again to have the same six-place form as in an order's line.
TJSON ProdutoPedidoCompraJSON(const TProdutoReferenciaSimulado &AProduto)
{
    TJSON apresentacoes = TJSON::array();
    for (const TApresentacaoReferenciaSimulada &apresentacao : AProduto.Apresentacoes)
        if (apresentacao.Ativo)
            apresentacoes.push_back(TJSON{
                {"id_produto_apresentacao", apresentacao.Id},
                {"descricao_apresentacao", apresentacao.Descricao},
                {"sigla_unidade_medida", apresentacao.SiglaUnidadeMedida},
                {"casas_decimais_quantidade", apresentacao.CasasDecimaisQuantidade},
                {"fator_conversao",
                 TextoDecimalEscalado(
                     *LerDecimalEscalado(TJSON{{"fator", apresentacao.FatorConversao}}, "fator", 6), 6)}});
    return TJSON{{"id_produto", AProduto.Id},
                 {"codigo_interno", AProduto.CodigoInterno},
                 {"descricao_produto", AProduto.Descricao},
                 {"apresentacoes", std::move(apresentacoes)}};
}

// Registers the routes. Handlers share nothing but the state passed to each, and refusals leave
// them as exceptions, so the code after a check may take it as passed.
void RegistrarRotasPedidosCompra(TRotasSimulador &ARotas)
{
    ARotas.Get(GRotaPedidosCompra, [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                      httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoPedidosCompra(AEstado, APedido, "CONSULTAR");
        const std::string situacao = APedido.get_param_value("situacao");
        // An unknown situation is refused instead of giving an empty page, which would look like a
        // unit without orders.
        if (!situacao.empty() && situacao != "R" && situacao != "A" && situacao != "F" && situacao != "E")
            throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                                "O parâmetro \"situacao\" deve ser R, A, F, E ou vazio.");
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        // Refilled for each order by the supplier lookup; the pointer taken from it is used only
        // within the same turn of the loop.
        std::vector<TPessoaReferenciaSimulada> pessoas;
        std::vector<const TPedidoCompraSimulado *> encontrados;
        for (const TPedidoCompraSimulado &pedido : Compras(AEstado).Pedidos) {
            if (pedido.IdEmpresa != sessao.IdEmpresa || pedido.IdUnidade != sessao.IdUnidade ||
                (!situacao.empty() && pedido.Situacao != situacao))
                continue;
            const TPessoaReferenciaSimulada *fornecedor =
                FornecedorPedidoCompra(AEstado, pedido.IdEmpresa, pedido.IdFornecedor, pessoas);
            if (pesquisa.empty() || Contem(std::to_string(pedido.Numero), pesquisa) ||
                (fornecedor && Contem(fornecedor->Nome, pesquisa)) || Contem(pedido.Observacao, pesquisa))
                encontrados.push_back(&pedido);
        }
        // The newest order first.
        std::sort(encontrados.begin(), encontrados.end(),
                  [](const TPedidoCompraSimulado *A, const TPedidoCompraSimulado *B) {
                      return A->Numero > B->Numero;
                  });
        ResponderPaginaSimulada(AResposta, APedido, encontrados,
                                [&AEstado](const TPedidoCompraSimulado *APedidoCompra) {
                                    // The row is picked out of the full answer, so list and detail
                                    // cannot disagree on progress or total. The lines are replaced
                                    // by their count.
                                    const TJSON completo = PedidoCompraJSON(AEstado, *APedidoCompra);
                                    return TJSON{{"id_compra_pedido", completo["id_compra_pedido"]},
                                                 {"numero_pedido", completo["numero_pedido"]},
                                                 {"id_fornecedor", completo["id_fornecedor"]},
                                                 {"nome_fornecedor", completo["nome_fornecedor"]},
                                                 {"situacao", completo["situacao"]},
                                                 {"andamento", completo["andamento"]},
                                                 {"pedido_em_utc", completo["pedido_em_utc"]},
                                                 {"previsto_para", completo["previsto_para"]},
                                                 {"valor_total", completo["valor_total"]},
                                                 {"quantidade_itens", APedidoCompra->Itens.size()},
                                                 {"versao", completo["versao"]}};
                                });
    });

    ARotas.Get(
        GRotaPedidosCompra + "/opcoes-produtos",
        [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
            const TSessaoSimulada &sessao = SessaoPedidosCompra(AEstado, APedido, "CONSULTAR");
            // With id_produto the search text is ignored and the page holds that product or
            // nothing; this lets a client load a product it already knows through the same route.
            // Inactive products are left out either way.
            const bool porId = APedido.has_param("id_produto");
            const int id = porId ? LerParametroInteiro(APedido, "id_produto", 0, 0, 2147483647) : 0;
            const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
            std::vector<TProdutoReferenciaSimulado> encontrados;
            for (const TProdutoReferenciaSimulado &produto : ProdutosSimulados(AEstado, sessao.IdEmpresa))
                if (produto.Ativo && (porId ? produto.Id == id
                                            : pesquisa.empty() || Contem(produto.Descricao, pesquisa) ||
                                                  Contem(produto.CodigoInterno, pesquisa) ||
                                                  std::to_string(produto.Id) == pesquisa))
                    encontrados.push_back(produto);
            ResponderPaginaSimulada(AResposta, APedido, encontrados, ProdutoPedidoCompraJSON);
        });

    // The digits-only pattern cannot match "opcoes-produtos", so the two routes do not compete
    // whatever their order.
    ARotas.Get(GRotaPedidosCompra + "/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                  httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoPedidosCompra(AEstado, APedido, "CONSULTAR");
        ResponderJSON(AResposta, PedidoCompraJSON(AEstado, PedidoCompraDoCaminho(AEstado, sessao, APedido)));
    });

    ARotas.Post(GRotaPedidosCompra,
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    const TSessaoSimulada &sessao = SessaoPedidosCompra(AEstado, APedido, "CRIAR");
                    const TJSON corpo = LerCorpoJSON(APedido);
                    TPedidoCompraSimulado rascunho;
                    // The company is all the trial needs, as it selects the suppliers and products
                    // the body is checked against.
                    rascunho.IdEmpresa = sessao.IdEmpresa;
                    AplicarCorpoPedidoCompra(AEstado, rascunho, corpo); // refused before a number is taken
                    TPedidoCompraSimulado &novo =
                        NovoPedido(AEstado, sessao.IdEmpresa, sessao.IdUnidade, sessao.IdUsuario, false);
                    // The same body again, now on the kept order. Each pass takes line ids, so
                    // with two items the trial uses the first two and the kept lines get the
                    // following two.
                    AplicarCorpoPedidoCompra(AEstado, novo, corpo);
                    ResponderJSON(AResposta, PedidoCompraJSON(AEstado, novo), 201);
                });

    ARotas.Put(GRotaPedidosCompra + "/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                  httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoPedidosCompra(AEstado, APedido, "ALTERAR");
        TPedidoCompraSimulado &pedido = PedidoCompraDoCaminho(AEstado, sessao, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        // The situation is checked before the version: a client still editing a draft that was
        // released meanwhile learns that it can no longer be changed, not merely that its copy is
        // old.
        ExigirSituacaoPedidoCompra(pedido, "R", "Somente um pedido em rascunho pode ser alterado.");
        ConferirVersao(corpo, pedido.Versao);
        AplicarCorpoPedidoCompra(AEstado, pedido, corpo);
        // Raised only after the body was accepted, so a client may correct a refused change and
        // send it with the same version.
        ++pedido.Versao;
        pedido.AlteradoEm = AEstado.Agora();
        ResponderJSON(AResposta, PedidoCompraJSON(AEstado, pedido));
    });

    ARotas.Delete(
        GRotaPedidosCompra + "/(\\d+)",
        [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
            const TSessaoSimulada &sessao = SessaoPedidosCompra(AEstado, APedido, "EXCLUIR");
            TPedidoCompraSimulado &pedido = PedidoCompraDoCaminho(AEstado, sessao, APedido);
            // The version comes in the query here, not in a body as in the other routes.
            if (!APedido.has_param("versao"))
                throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O parâmetro \"versao\" é obrigatório.");
            ExigirSituacaoPedidoCompra(pedido, "R", "Somente um pedido em rascunho pode ser excluído.");
            // Text that does not start with a number is read as 0, which matches no order, since
            // versions start at 1.
            ConferirVersao(
                TJSON{{"versao", std::strtoll(APedido.get_param_value("versao").c_str(), nullptr, 10)}},
                pedido.Versao);
            // Copied out because erase_if moves the remaining orders over the removed one, and a
            // comparison through pedido would then read another order's id.
            const std::int64_t id = pedido.Id;
            std::erase_if(Compras(AEstado).Pedidos,
                          [id](const TPedidoCompraSimulado &AOutro) { return AOutro.Id == id; });
            ResponderSemConteudo(AResposta);
        });

    ARotas.Post(GRotaPedidosCompra + "/(\\d+)/duplicar",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    const TSessaoSimulada &sessao = SessaoPedidosCompra(AEstado, APedido, "CRIAR");
                    // The result is not used: the copy takes everything from the order in the
                    // path.
                    LerCorpoJSON(APedido);
                    // A copy and not a reference, since NovoPedido may move the vector's elements.
                    // The source may be in any situation.
                    const TPedidoCompraSimulado origem = PedidoCompraDoCaminho(AEstado, sessao, APedido);
                    TPedidoCompraSimulado &novo =
                        NovoPedido(AEstado, sessao.IdEmpresa, sessao.IdUnidade, sessao.IdUsuario, false);
                    // Saves the new identity before the assignment below overwrites it with the
                    // source's; id, uuid, number, creator and instants are then put back. A field
                    // added to the order is copied from the source unless it is reset here as
                    // well.
                    const TPedidoCompraSimulado base = novo;
                    novo = origem;
                    novo.Id = base.Id;
                    novo.Uuid = base.Uuid;
                    novo.Numero = base.Numero;
                    novo.Situacao = "R";
                    novo.PedidoEm = base.Criacao.Em;
                    novo.Criacao = base.Criacao;
                    novo.Liberacao = novo.Finalizacao = novo.Estorno = TUsuarioAcaoSimulada();
                    novo.MotivoFinalizacao.clear();
                    novo.MotivoEstorno.clear();
                    novo.AlteradoEm = base.AlteradoEm;
                    novo.Versao = 1;
                    // Nothing of the new draft was received yet; its instalments come as they were agreed.
                    for (TLinhaCompraSimulada &linha : novo.Itens) {
                        // New ids are needed because receipts find a line by its id alone within
                        // the unit; a shared one would credit whichever order comes first.
                        linha.Id = ++Compras(AEstado).UltimoIdItem;
                        linha.Recebida = 0;
                    }
                    ResponderJSON(AResposta, PedidoCompraJSON(AEstado, novo), 201);
                });

    // One step on an existing order: path suffix, permission and the function that does it. The
    // functions take the user and the reason, and throw to refuse.
    struct TRotaAcao
    {
        const char *Caminho;
        const char *Permissao;
        void (*Executar)(TEstadoSimulador &, TPedidoCompraSimulado &, int, const std::string &);
    };
    // Static because the handlers below keep references to its entries and run long after this
    // function has returned. Release takes no reason, so a small lambda drops that argument to fit
    // the common signature.
    static const TRotaAcao acoes[] = {
        {"/liberar", "LIBERAR",
         [](TEstadoSimulador &AEstado, TPedidoCompraSimulado &APedido, int AIdUsuario, const std::string &) {
             LiberarPedidoCompra(AEstado, APedido, AIdUsuario);
         }},
        {"/finalizar", "FINALIZAR", FinalizarPedidoCompra},
        {"/estornar", "ESTORNAR", EstornarPedidoCompra},
    };
    for (const TRotaAcao &acao : acoes)
        ARotas.Post(GRotaPedidosCompra + "/(\\d+)" + acao.Caminho,
                    [&acao](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                            httplib::Response &AResposta) {
                        const TSessaoSimulada &sessao = SessaoPedidosCompra(AEstado, APedido, acao.Permissao);
                        TPedidoCompraSimulado &pedido = PedidoCompraDoCaminho(AEstado, sessao, APedido);
                        const TJSON corpo = LerCorpoJSON(APedido);
                        // Here the version is checked before the situation, which the called
                        // function checks. Each function raises the version itself, so the route
                        // must not.
                        ConferirVersao(corpo, pedido.Versao);
                        acao.Executar(AEstado, pedido, sessao.IdUsuario, LerMotivoSimulador(corpo));
                        ResponderJSON(AResposta, PedidoCompraJSON(AEstado, pedido));
                    });
}

// --- Demo data: one order in each situation and progress, made by the administrator in the days before the
// demo's day.
void CarregarDemonstracaoPedidosCompra(TEstadoSimulador &AEstado)
{
    const TEmpresaSimulada &empresa = AEstado.Empresas.at(0);
    const TUnidadeSimulada &unidade = empresa.Unidades.at(0);
    const std::vector<TProdutoReferenciaSimulado> produtos = ProdutosSimulados(AEstado, empresa.Id);
    int idFornecedor = 0;
    for (const TPessoaReferenciaSimulada &pessoa : PessoasSimuladas(AEstado, empresa.Id))
        if (pessoa.Fornecedor && pessoa.Ativo) {
            idFornecedor = pessoa.Id;
            break;
        }
    // First presentation of each active product without lot or serial number control. The orders
    // use the first two, so a receipt of them needs no such data.
    std::vector<int> apresentacoes;
    for (const TProdutoReferenciaSimulado &produto : produtos)
        if (produto.Ativo && !produto.ControlaLote && !produto.ControlaNumeroSerie &&
            !produto.Apresentacoes.empty() && produto.Apresentacoes.front().Ativo)
            apresentacoes.push_back(produto.Apresentacoes.front().Id);
    if (idFornecedor == 0 || apresentacoes.size() < 2)
        throw std::runtime_error("Dados de demonstração de compras incompletos.");
    // Received share of each line in percent, per order.
    struct TSemente
    {
        const char *Situacao;
        int Recebido; // percent of every line's base
        const char *Motivo;
        int DiasAntes;
    };
    const TSemente sementes[] = {
        {"R", 0, "", 1},
        {"A", 0, "", 6},
        {"A", 50, "", 9},
        {"A", 100, "", 12},
        {"F", 50, "Fornecedor sem estoque do restante", 20},
        {"E", 0, "Pedido lançado em duplicidade", 15},
    };
    for (const TSemente &semente : sementes) {
        const TInstanteSimulador em = InstanteDemonstracaoSimulador() - std::chrono::days(semente.DiasAntes);
        TPedidoCompraSimulado &pedido = NovoPedido(AEstado, empresa.Id, unidade.Id, 1, true);
        const TJSON corpo{{"id_fornecedor", idFornecedor},
                          {"pedido_em_utc", TextoInstanteUtcSimulador(em)},
                          {"previsto_para", nullptr},
                          {"condicao_pagamento", "30/60"},
                          {"observacao", ""},
                          {"forma_desconto", "V"},
                          {"percentual_desconto", "0.0000"},
                          {"valor_desconto", "0.00"},
                          {"valor_frete", "15.00"},
                          {"valor_seguro", "0.00"},
                          {"valor_outras_despesas", "0.00"},
                          {"itens", TJSON::array({TJSON{{"id_produto_apresentacao", apresentacoes[0]},
                                                        {"quantidade_apresentacao", "10"},
                                                        {"preco_unitario", "12.5000"},
                                                        {"previsto_para", nullptr},
                                                        {"observacao", ""}},
                                                  TJSON{{"id_produto_apresentacao", apresentacoes[1]},
                                                        {"quantidade_apresentacao", "4"},
                                                        {"preco_unitario", "30.0000"},
                                                        {"previsto_para", nullptr},
                                                        {"observacao", ""}}})},
                          {"parcelas", TJSON::array()}};
        // The lines are 10 at 12.50 and 4 at 30.00, that is 125.00 + 120.00, and with 15.00 of
        // freight the order totals 260.00. Without instalments the release has no sum to compare.
        AplicarCorpoPedidoCompra(AEstado, pedido, corpo);
        pedido.Criacao.Em = pedido.AlteradoEm = em;
        if (std::string(semente.Situacao) == "R")
            continue;
        LiberarPedidoCompra(AEstado, pedido, 1);
        // Set after the release and before the closing step, which looks at the progress: the
        // finished order needs part received, the reversed one nothing. At 50 percent, a base of
        // 10000000 becomes 5000000.
        for (TLinhaCompraSimulada &linha : pedido.Itens)
            linha.Recebida = DividirArredondandoPar(__int128(linha.Base) * semente.Recebido, 100);
        if (std::string(semente.Situacao) == "F")
            FinalizarPedidoCompra(AEstado, pedido, 1, semente.Motivo);
        else if (std::string(semente.Situacao) == "E")
            EstornarPedidoCompra(AEstado, pedido, 1, semente.Motivo);
        // The chain gives every step the same instant, an hour after the creation. The two tests
        // that follow clear it again for steps without a user, so an open order shows no finish or
        // reversal.
        pedido.Liberacao.Em = pedido.Finalizacao.Em = pedido.Estorno.Em = pedido.AlteradoEm =
            em + std::chrono::hours(1);
        if (pedido.Finalizacao.Id == 0)
            pedido.Finalizacao.Em = {};
        if (pedido.Estorno.Id == 0)
            pedido.Estorno.Em = {};
    }

    // A box of 12 pens of which one unit came loose with another delivery: the 11 units left are no whole
    // box, and a receipt brings them as units, linked for exactly 11.
    int caixaCanetas = 0;
    for (const TProdutoReferenciaSimulado &produto : produtos)
        for (const TApresentacaoReferenciaSimulada &apresentacao : produto.Apresentacoes)
            if (produto.Descricao == "Caneta esferográfica azul" && apresentacao.Descricao == "Caixa com 12")
                caixaCanetas = apresentacao.Id;
    // The box is looked up by its exact texts, so renaming the product or presentation in the demo
    // catalogue stops the load here instead of leaving the case out unnoticed.
    if (caixaCanetas == 0)
        throw std::runtime_error("Dados de demonstração de compras incompletos.");
    const TInstanteSimulador em = InstanteDemonstracaoSimulador() - std::chrono::days(3);
    TPedidoCompraSimulado &canetas = NovoPedido(AEstado, empresa.Id, unidade.Id, 1, true);
    AplicarCorpoPedidoCompra(AEstado, canetas,
                             TJSON{{"id_fornecedor", idFornecedor},
                                   {"pedido_em_utc", TextoInstanteUtcSimulador(em)},
                                   {"previsto_para", nullptr},
                                   {"condicao_pagamento", "30"},
                                   {"observacao", ""},
                                   {"forma_desconto", "V"},
                                   {"percentual_desconto", "0.0000"},
                                   {"valor_desconto", "0.00"},
                                   {"valor_frete", "0.00"},
                                   {"valor_seguro", "0.00"},
                                   {"valor_outras_despesas", "0.00"},
                                   {"itens", TJSON::array({TJSON{{"id_produto_apresentacao", caixaCanetas},
                                                                 {"quantidade_apresentacao", "1"},
                                                                 {"preco_unitario", "24.0000"},
                                                                 {"previsto_para", nullptr},
                                                                 {"observacao", ""}}})},
                                   {"parcelas", TJSON::array()}});
    canetas.Criacao.Em = canetas.AlteradoEm = em;
    LiberarPedidoCompra(AEstado, canetas, 1);
    // One unit, 1000000 of a base of 12000000, leaves 11000000 and makes the order "PARCIAL".
    canetas.Itens.at(0).Recebida = PotenciaDez(6);
    canetas.Liberacao.Em = canetas.AlteradoEm = em + std::chrono::hours(1);
}

} // namespace

// The demo comes first, so its orders take the first numbers and are there when the first request
// arrives. Call it once per state: a second call would add the demo orders again.
void RegistrarRotasComprasPedidos(TRotasSimulador &ARotas)
{
    CarregarDemonstracaoPedidosCompra(ARotas.Estado());
    RegistrarRotasPedidosCompra(ARotas);
}

// Copies the lines of the unit's orders in every situation, drafts and closed ones included; the
// caller selects by Situacao and works out the balance from PedidaBase and RecebidaBase. Being
// copies, they do not follow later receipts. Sequencia is the position in the order, counted from
// 1 as in the order's answer.
std::vector<TItemPedidoCompraReferenciaSimulado> ItensPedidosCompraSimulados(TEstadoSimulador &AEstado,
                                                                             int AIdEmpresa, int AIdUnidade)
{
    std::vector<TItemPedidoCompraReferenciaSimulado> itens;
    for (const TPedidoCompraSimulado &pedido : Compras(AEstado).Pedidos) {
        if (pedido.IdEmpresa != AIdEmpresa || pedido.IdUnidade != AIdUnidade)
            continue;
        int sequencia = 0;
        for (const TLinhaCompraSimulada &linha : pedido.Itens)
            itens.push_back({.Id = linha.Id,
                             .IdPedido = pedido.Id,
                             .NumeroPedido = pedido.Numero,
                             .PedidoEm = pedido.PedidoEm,
                             .Situacao = pedido.Situacao,
                             .IdFornecedor = pedido.IdFornecedor,
                             .Sequencia = ++sequencia,
                             .IdProduto = linha.IdProduto,
                             .IdApresentacao = linha.IdApresentacao,
                             .Fator = linha.Fator,
                             .Preco = linha.Preco,
                             .PedidaBase = linha.Base,
                             .RecebidaBase = linha.Recebida});
    }
    return itens;
}

// Adds ABase, with 6 places and in base units, to what the line received; a negative amount takes
// it back. There is no upper limit, so a surplus is kept. The situation is not examined, which
// leaves that decision to the caller. A line not found in the unit throws a runtime_error and not
// a refusal, as the id comes from the program and should exist.
void ReceberItemPedidoCompraSimulado(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdUnidade,
                                     std::int64_t AIdItem, std::int64_t ABase)
{
    for (TPedidoCompraSimulado &pedido : Compras(AEstado).Pedidos)
        if (pedido.IdEmpresa == AIdEmpresa && pedido.IdUnidade == AIdUnidade)
            for (TLinhaCompraSimulada &linha : pedido.Itens)
                if (linha.Id == AIdItem) {
                    // A reversal never takes back more than was received.
                    linha.Recebida = std::max<std::int64_t>(0, linha.Recebida + ABase);
                    pedido.AlteradoEm = AEstado.Agora();
                    // A receipt changes the order's progress, so a client that read it before must
                    // read it again before finishing or reversing it.
                    ++pedido.Versao;
                    return;
                }
    throw std::runtime_error("Item de pedido de compra " + std::to_string(AIdItem) + " não encontrado.");
}
