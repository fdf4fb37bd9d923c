/*
 * Turns sale quotes into the JSON of the quotes API and back, and hands these translators to the
 * shared document client. On the way out, a TVendaOrcamentoGravacao becomes one object with its
 * lines nested in it; on the way in, an answer becomes a full quote, a list row or a page of rows.
 * The free functions do the translating and keep no state, so other clients can call them too. The
 * class itself adds the list filters and the issue action and leaves the requests to its base.
 */
#include "sales/venda_orcamento_acesso_remoto.h"

#include "framework/domain/instante_utc.h"
#include "framework/domain/json_numero_decimal.h"
#include "sales/venda_json.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// TVendaOrcamentoForm gives this same path to its own base as a separate literal, so a change of
// route has to be made in both places.
const QString CRotaOrcamento = u"/vendas-orcamentos"_s;

// Scales of the members: quantities and factors 6, prices and percentages 4, money 2.

const QString COrcamentoInvalido = u"A API retornou um orçamento inválido."_s;
// Serves two paths: a body that is not an object, in LerVendaOrcamentoPaginaDaResposta, and the
// list messages built by MensagensListaOrcamentos.
const QString CListaOrcamentosInvalida = u"A API retornou uma lista de orçamentos inválido."_s;

// Reads the line's own id here and leaves the product and the values to the readers shared with
// the other sale documents, which fill the same item. It is handed to the list reader as the
// element reader, so it sees one array element at a time.
TVendaOrcamentoItem LerItemOrcamento(const TJSONValor &AObjeto)
{
    TVendaOrcamentoItem item;
    item.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_orcamento_item"_s);
    LerProdutoDaLinhaVendaJSON(AObjeto, item);
    LerValoresDaLinhaVendaJSON(AObjeto, item);
    return item;
}

// Element reader for "vendas": each entry names one sale made from the quote. The situation stays
// the server's raw code; the page turns it into words when it writes the history.
TVendaOrcamentoVendaGerada LerVendaGerada(const TJSONValor &AObjeto)
{
    TVendaOrcamentoVendaGerada venda;
    venda.IdVenda = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda"_s);
    venda.NumeroVenda = LerInteiro64SeTipadoJSON(AObjeto, u"numero_venda"_s);
    venda.SituacaoVenda = LerTextoSeTipadoJSON(AObjeto, u"situacao_venda"_s);
    venda.VinculadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"vinculado_em_utc"_s);
    return venda;
}

TVendaOrcamentoConsumidor LerConsumidorOrcamento(const TJSONValor &AObjeto)
{
    TVendaOrcamentoConsumidor consumidor;
    // This test has to come before the member is dereferenced below: it establishes that
    // "consumidor" exists and is an object. In the other cases the caller gets a consumer with its
    // default texts, not an error.
    if (ConsultarMembroJSON(AObjeto, u"consumidor", TTipoJSON::Objeto) != TMembroOpcionalJSON::Valor)
        return consumidor;
    const TJSONValor &objeto = *AObjeto.Membro(u"consumidor");
    consumidor.Nome = LerTextoSeTipadoJSON(objeto, u"nome"_s);
    consumidor.Telefone = LerTextoSeTipadoJSON(objeto, u"telefone"_s);
    consumidor.Email = LerTextoSeTipadoJSON(objeto, u"email"_s);
    return consumidor;
}

// Sends what the person decides about a line: the product presentation, the two texts, the
// quantity and the price sold. The table price and the line total are not part of the body.
TJSONValor EscreverItemOrcamentoJSON(const TVendaOrcamentoGravacaoItem &AItem)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"id_produto_apresentacao"_s, TJSONValor::Inteiro(AItem.IdProdutoApresentacao));
    objeto.AdicionarMembro(u"complemento"_s, TJSONValor::Texto(AItem.Complemento));
    objeto.AdicionarMembro(u"observacao"_s, TJSONValor::Texto(AItem.Observacao));
    // The scale passed here is the line quantity's, not the price's; the two differ (6 and 4
    // places), so swapping the constants would change which numbers are accepted.
    AdicionarNumeroDecimalJSON(objeto, u"quantidade_apresentacao"_s, AItem.QuantidadeApresentacao,
                               CasasQuantidadeLinhaVenda);
    AdicionarNumeroDecimalJSON(objeto, u"preco_vendido"_s, AItem.PrecoVendido, CasasPrecoVenda);
    return objeto;
}

} // namespace

// Builds the body member by member, in three ways: ids go through the helper that drops those not
// above 0, optional values are tested here, and the rest is written unconditionally. An empty
// "observacao" therefore still goes as an empty text, while an empty discount form leaves its
// member out.
TJSONValor EscreverVendaOrcamentoJSON(const TVendaOrcamentoGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    AdicionarIdSePositivoJSON(objeto, u"id_canal_venda"_s, ADados.IdCanalVenda);
    AdicionarIdSePositivoJSON(objeto, u"id_pessoa"_s, ADados.IdPessoa);
    AdicionarIdSePositivoJSON(objeto, u"id_vendedor"_s, ADados.IdVendedor);
    AdicionarIdSePositivoJSON(objeto, u"id_tabela_preco"_s, ADados.IdTabelaPreco);
    AdicionarIdSePositivoJSON(objeto, u"id_condicao_pagamento"_s, ADados.IdCondicaoPagamento);
    // An invalid date is how the page says the quote has no validity, so the member is left out
    // instead of sending an empty text. TVendaOrcamentoForm::DadosGravacao produces that invalid
    // date for an undated quote left untouched.
    if (ADados.DataValidade.isValid())
        objeto.AdicionarMembro(u"data_validade"_s, TJSONValor::Texto(TextoDataApi(ADados.DataValidade)));
    objeto.AdicionarMembro(u"observacao"_s, TJSONValor::Texto(ADados.Observacao));
    if (!ADados.DescontoForma.isEmpty())
        objeto.AdicionarMembro(u"desconto_forma"_s, TJSONValor::Texto(ADados.DescontoForma));
    // Both discount numbers go whatever "desconto_forma" says, even when that member was left out
    // above. They use different scales: the percentage 4 places, the amount 2.
    AdicionarNumeroDecimalJSON(objeto, u"desconto_percentual"_s, ADados.DescontoPercentual, CasasPrecoVenda);
    AdicionarNumeroDecimalJSON(objeto, u"desconto_valor"_s, ADados.DescontoValor, CasasValorVenda);
    objeto.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(ADados.Versao));
    // A client with a register needs no consumer data: the member goes only when something was typed.
    const TVendaOrcamentoConsumidor &consumidor = ADados.Consumidor;
    // One filled text is enough to send all three. With just a telephone typed, the object goes
    // with that telephone and with "nome" and "email" as empty texts.
    if (!consumidor.Nome.isEmpty() || !consumidor.Telefone.isEmpty() || !consumidor.Email.isEmpty()) {
        TJSONValor dados = TJSONValor::Objeto();
        dados.AdicionarMembro(u"nome"_s, TJSONValor::Texto(consumidor.Nome));
        dados.AdicionarMembro(u"telefone"_s, TJSONValor::Texto(consumidor.Telefone));
        dados.AdicionarMembro(u"email"_s, TJSONValor::Texto(consumidor.Email));
        objeto.AdicionarMembro(u"consumidor"_s, dados);
    }
    objeto.AdicionarMembro(u"itens"_s, EscreverListaJSON(ADados.Itens, EscreverItemOrcamentoJSON));
    return objeto;
}

// Reads the values from AObjeto; AResposta is passed on to the two list readers, which need it to
// report a malformed list. The steps fill one quote in place, and an error raised by a decimal or
// a list leaves the caller without a partly read quote.
TVendaOrcamento LerVendaOrcamentoJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TVendaOrcamento orcamento;
    orcamento.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_orcamento"_s);
    orcamento.UUID = LerTextoSeTipadoJSON(AObjeto, u"uuid_venda_orcamento"_s);
    orcamento.Numero = LerInteiro64SeTipadoJSON(AObjeto, u"numero_orcamento"_s);
    // Fills the members a quote shares with the other sale documents into the same object; the
    // lines around it read those particular to a quote.
    LerCabecalhoDocumentoVendaJSON(AObjeto, orcamento);
    orcamento.DataValidade = LerDataApiJSON(AObjeto, u"data_validade"_s);
    // Unlike the text and integer readers, the decimal reader delivers its value through the last
    // argument. The scale must be the member's own: money here, the price scale for
    // "desconto_percentual" below.
    LerNumeroDecimalJSON(AObjeto, u"subtotal_produtos"_s, CasasValorVenda, orcamento.SubtotalProdutos);
    orcamento.DescontoForma = LerTextoSeTipadoJSON(AObjeto, u"desconto_forma"_s);
    LerNumeroDecimalJSON(AObjeto, u"desconto_percentual"_s, CasasPrecoVenda, orcamento.DescontoPercentual);
    LerNumeroDecimalJSON(AObjeto, u"desconto_valor"_s, CasasValorVenda, orcamento.DescontoValor);
    LerNumeroDecimalJSON(AObjeto, u"total_orcamento"_s, CasasValorVenda, orcamento.TotalOrcamento);
    orcamento.IdUsuarioEmissao = LerInteiroSeTipadoJSON(AObjeto, u"id_usuario_emissao"_s);
    orcamento.NomeUsuarioEmissao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_emissao"_s);
    orcamento.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    orcamento.AlteradoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"alterado_em_utc"_s);
    orcamento.EmitidoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"emitido_em_utc"_s);
    orcamento.GanhoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"ganho_em_utc"_s);
    orcamento.Consumidor = LerConsumidorOrcamento(AObjeto);
    // The element type is given explicitly and must match what the reader at the end returns. The
    // message is the single quote's, not the list's, because the fault would be inside one quote.
    orcamento.Itens = LerListaToleranteDaResposta<TVendaOrcamentoItem>(AResposta, AObjeto, u"itens"_s,
                                                                       COrcamentoInvalido, LerItemOrcamento);
    // The sales made from the quote, for its history; a server that sends none leaves the list empty.
    orcamento.Vendas = LerListaToleranteDaResposta<TVendaOrcamentoVendaGerada>(
        AResposta, AObjeto, u"vendas"_s, COrcamentoInvalido, LerVendaGerada);
    return orcamento;
}

// Reads the short form of a quote used in lists: names, total and a count of items, without the
// items themselves. "versao" is read as well, so a row carries the version it was listed at.
TVendaOrcamentoItemListagem LerVendaOrcamentoItemListagemJSON(const TJSONValor &AObjeto)
{
    TVendaOrcamentoItemListagem linha;
    linha.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_orcamento"_s);
    linha.Numero = LerInteiro64SeTipadoJSON(AObjeto, u"numero_orcamento"_s);
    linha.Situacao = LerTextoSeTipadoJSON(AObjeto, u"situacao"_s);
    linha.NomeCliente = LerTextoSeTipadoJSON(AObjeto, u"nome_cliente"_s);
    linha.NomeVendedor = LerTextoSeTipadoJSON(AObjeto, u"nome_vendedor"_s);
    linha.DataValidade = LerDataApiJSON(AObjeto, u"data_validade"_s);
    LerNumeroDecimalJSON(AObjeto, u"total_orcamento"_s, CasasValorVenda, linha.TotalOrcamento);
    linha.QuantidadeItens = LerInteiroSeTipadoJSON(AObjeto, u"quantidade_itens"_s);
    linha.NomeUsuarioCriacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_criacao"_s);
    linha.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    linha.EmitidoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"emitido_em_utc"_s);
    linha.Versao = LerInteiro64SeTipadoJSON(AObjeto, u"versao"_s);
    return linha;
}

// Used by the page reader and by the constructor, so a bad list is reported in the same words on
// both paths.
TMensagensListaAPI MensagensListaOrcamentos()
{
    return MensagensListaVenda(CListaOrcamentosInvalida, u"A API não retornou a lista de orçamentos."_s);
}

// The generic reader returns a page of rows with the next-page mark; Como then converts it to the
// quote's own page type. Passing LerVendaOrcamentoItemListagemJSON keeps the rows the same as
// those of the class's own list.
TVendaOrcamentoPagina LerVendaOrcamentoPaginaJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    return LerPaginaDoCorpo<TVendaOrcamentoItemListagem>(AResposta, AObjeto, MensagensListaOrcamentos(),
                                                         LerVendaOrcamentoItemListagemJSON)
        .Como<TVendaOrcamentoPagina>();
}

// Takes the object out of the body first, then reads the page from it. The response goes along to
// both steps because each may have to raise an error about it.
TVendaOrcamentoPagina LerVendaOrcamentoPaginaDaResposta(const THTTPResposta &AResposta)
{
    return LerVendaOrcamentoPaginaJSON(AResposta, LerObjetoDaResposta(AResposta, CListaOrcamentosInvalida));
}

// The braces are filled by position: route, id member, message for one quote, list messages, quote
// reader, body writer, row reader. The first three are all texts, so exchanging two of them would
// still compile and show up just in the requests or messages. AContexto is moved into the base and
// must not be used after that.
TVendaOrcamentoAcessoRemoto::TVendaOrcamentoAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoDocumento(AHTTP, std::move(AContexto),
                             {CRotaOrcamento, u"id_venda_orcamento"_s, COrcamentoInvalido,
                              MensagensListaOrcamentos(), LerVendaOrcamentoJSON, EscreverVendaOrcamentoJSON,
                              LerVendaOrcamentoItemListagemJSON})
{}

// Turns the filter into query members and lets the base request the page. The two dates are tested
// separately, so either may go without the other.
TVendaOrcamentoPagina TVendaOrcamentoAcessoRemoto::Listar(const TVendaOrcamentoFiltro &AFiltro, int APagina,
                                                          int ATamanhoPagina) const
{
    TFiltrosLista filtros;
    filtros.Membro(u"situacao"_s, AFiltro.Situacao).Pesquisa(AFiltro.Pesquisa);
    // The member goes as "true" or not at all; "false" is not sent.
    if (AFiltro.SomenteVigentes)
        filtros.Membro(u"somente_vigentes"_s, u"true"_s);
    if (AFiltro.DataInicial.isValid())
        filtros.Membro(u"data_inicial"_s, TextoDataApi(AFiltro.DataInicial));
    if (AFiltro.DataFinal.isValid())
        filtros.Membro(u"data_final"_s, TextoDataApi(AFiltro.DataFinal));
    return ListarPagina(APagina, ATamanhoPagina, filtros);
}

// Issues through the base's versioned action and returns the quote the answer describes, so the
// caller can show its new state without a second request.
TVendaOrcamento TVendaOrcamentoAcessoRemoto::Emitir(qint64 AId, qint64 AVersao) const
{
    return AcaoNaVersao(AId, u"emitir"_s, AVersao);
}
