/*
 * Reads and writes the JSON of a sale and sends the calls that list, finish and create sales. A
 * call builds its body with one of the writers, goes out through the document kit it inherits
 * from, and has the answer read back by one of the readers. The constructor hands the kit the
 * route, the error sentences and the functions that read and write a sale, so the kit's own calls
 * use the same code. The small readers and writers handle one nested object apiece, and the larger
 * ones put them together. A response travels along with its object so that an error in a nested
 * list can still tell the status it came with.
 */
#include "sales/venda_acesso_remoto.h"

#include "framework/domain/instante_utc.h"
#include "framework/domain/json_numero_decimal.h"
#include "sales/venda_json.h"
#include "sales/venda_orcamento_acesso_remoto.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Scales of the members: quantities and factors 6, prices and percentages 4, money 2.

const QString CRota = u"/vendas"_s;

// The API's sentences, word for word: "inválido" follows "A API retornou" whatever comes between.
const QString CVendaInvalida = u"A API retornou uma venda inválido."_s;
const QString CListaVendasInvalida = u"A API retornou uma lista de vendas inválido."_s;
// Shared by the preparation itself and by the lists inside it, down to the lots and serials of one
// line, so the sentence does not tell which level failed.
const QString CPreparacaoInvalida = u"A API retornou a preparação da finalização inválido."_s;

TVendaConsumidor LerConsumidor(const TJSONValor &AObjeto)
{
    TVendaConsumidor consumidor;
    // This test must come before Membro is dereferenced below: only a member that is there and is
    // an object gets past it. Otherwise the sale gets a customer with its default fields.
    if (ConsultarMembroJSON(AObjeto, u"consumidor", TTipoJSON::Objeto) != TMembroOpcionalJSON::Valor)
        return consumidor;
    const TJSONValor &objeto = *AObjeto.Membro(u"consumidor");
    consumidor.Nome = LerTextoSeTipadoJSON(objeto, u"nome"_s);
    consumidor.CPFouCNPJ = LerTextoSeTipadoJSON(objeto, u"cpf_cnpj"_s);
    consumidor.DocumentoEstrangeiro = LerTextoSeTipadoJSON(objeto, u"documento_estrangeiro"_s);
    consumidor.Telefone = LerTextoSeTipadoJSON(objeto, u"telefone"_s);
    consumidor.Email = LerTextoSeTipadoJSON(objeto, u"email"_s);
    return consumidor;
}

// Three helpers fill the product, the values and the bonus into the same item, while the members
// read by name here are the remaining ones. A member that seems unread may be handled in one of
// those helpers.
TVendaItem LerItem(const TJSONValor &AObjeto)
{
    TVendaItem item;
    item.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_item"_s);
    LerProdutoDaLinhaVendaJSON(AObjeto, item);
    item.ControlaEstoque = LerBooleanoSeTipadoJSON(AObjeto, u"controla_estoque"_s);
    item.IdLocalEstoque = LerInteiroSeTipadoJSON(AObjeto, u"id_local_estoque"_s);
    item.CodigoLocalEstoque = LerTextoSeTipadoJSON(AObjeto, u"codigo_local_estoque"_s);
    item.DescricaoLocalEstoque = LerTextoSeTipadoJSON(AObjeto, u"descricao_local_estoque"_s);
    LerValoresDaLinhaVendaJSON(AObjeto, item);
    // In base units, with up to 6 decimals: 1.234567 is read, 1.2345678 raises. As nothing on the
    // way catches it, one bad quantity stops the reading of the whole sale.
    LerNumeroDecimalJSON(AObjeto, u"quantidade_retirada_base"_s, CasasQuantidadeLinhaVenda,
                         item.QuantidadeRetiradaBase);
    item.SiglaUnidadeBase = LerTextoSeTipadoJSON(AObjeto, u"sigla_unidade_base"_s);
    LerBonificacaoDaLinhaVendaJSON(AObjeto, item);
    item.IdVendaPedidoItem = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_pedido_item"_s);
    return item;
}

// Serves both the instalments stored in a sale and the ones proposed when finishing is prepared.
// The settled value is only read: EscreverParcela does not send it back.
TVendaParcela LerParcela(const TJSONValor &AObjeto)
{
    TVendaParcela parcela;
    parcela.Numero = LerInteiroSeTipadoJSON(AObjeto, u"numero_parcela"_s);
    parcela.Vencimento = LerDataApiJSON(AObjeto, u"vencimento"_s);
    LerNumeroDecimalJSON(AObjeto, u"valor_parcela"_s, CasasValorVenda, parcela.Valor);
    LerNumeroDecimalJSON(AObjeto, u"valor_liquidado"_s, CasasValorVenda, parcela.ValorLiquidado);
    return parcela;
}

// One quote behind a sale. The sale holds a list of these because TrazerOrcamento can add a
// further quote to one that already exists.
TVendaOrigemOrcamento LerOrigemOrcamento(const TJSONValor &AObjeto)
{
    TVendaOrigemOrcamento origem;
    origem.IdVendaOrcamento = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_orcamento"_s);
    origem.NumeroOrcamento = LerInteiro64SeTipadoJSON(AObjeto, u"numero_orcamento"_s);
    origem.VinculadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"vinculado_em_utc"_s);
    return origem;
}

// Reads one row of the list. The kit receives it in the constructor and LerVendaPaginaJSON passes
// it too, so both read a row alike. The row tells how many lines the sale has but carries none of
// them, so showing the lines takes a full read of the sale.
TVendaItemListagem LerItemListagem(const TJSONValor &AObjeto)
{
    TVendaItemListagem linha;
    linha.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda"_s);
    linha.Numero = LerInteiro64SeTipadoJSON(AObjeto, u"numero_venda"_s);
    linha.Situacao = LerTextoSeTipadoJSON(AObjeto, u"situacao"_s);
    linha.IdPessoa = LerInteiroSeTipadoJSON(AObjeto, u"id_pessoa"_s);
    linha.NomeCliente = LerTextoSeTipadoJSON(AObjeto, u"nome_cliente"_s);
    linha.NomeVendedor = LerTextoSeTipadoJSON(AObjeto, u"nome_vendedor"_s);
    linha.DescricaoCanalVenda = LerTextoSeTipadoJSON(AObjeto, u"descricao_canal_venda"_s);
    LerNumeroDecimalJSON(AObjeto, u"total_venda"_s, CasasValorVenda, linha.TotalVenda);
    linha.QuantidadeItens = LerInteiroSeTipadoJSON(AObjeto, u"quantidade_itens"_s);
    linha.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    linha.Versao = LerInteiro64SeTipadoJSON(AObjeto, u"versao"_s);
    return linha;
}

// The balance is in base units with 6 decimals, the same measure as the line's quantity_base and
// the lots sent back, so the three can be compared without converting.
TVendaLoteDisponivel LerLoteDisponivel(const TJSONValor &AObjeto)
{
    TVendaLoteDisponivel lote;
    lote.IdProdutoLote = LerInteiro64SeTipadoJSON(AObjeto, u"id_produto_lote"_s);
    lote.Codigo = LerTextoSeTipadoJSON(AObjeto, u"codigo_lote"_s);
    lote.ValidoAte = LerDataApiJSON(AObjeto, u"valido_ate"_s);
    LerNumeroDecimalJSON(AObjeto, u"saldo_base"_s, CasasQuantidadeLinhaVenda, lote.SaldoBase);
    return lote;
}

// A serial can belong to a lot, whose id, code and expiry date come with it. When the server
// leaves the lot out, the id reads as 0 and the code as empty.
TVendaSerieDisponivel LerSerieDisponivel(const TJSONValor &AObjeto)
{
    TVendaSerieDisponivel serie;
    serie.IdProdutoNumeroSerie = LerInteiro64SeTipadoJSON(AObjeto, u"id_produto_numero_serie"_s);
    serie.Numero = LerTextoSeTipadoJSON(AObjeto, u"numero_serie"_s);
    serie.IdProdutoLote = LerInteiro64SeTipadoJSON(AObjeto, u"id_produto_lote"_s);
    serie.CodigoLote = LerTextoSeTipadoJSON(AObjeto, u"codigo_lote"_s);
    serie.LoteValidoAte = LerDataApiJSON(AObjeto, u"lote_valido_ate"_s);
    return serie;
}

// Builds a TVendaLoteSaida, the very type EscreverSaidaItem writes, so a suggested lot can go into
// the finishing as it came. The origin of the identification is for the client only and is not
// among the members written back.
TVendaLoteSaida LerLoteSugerido(const TJSONValor &AObjeto)
{
    TVendaLoteSaida lote;
    lote.Lote.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_produto_lote"_s);
    lote.Lote.Codigo = LerTextoSeTipadoJSON(AObjeto, u"codigo_lote"_s);
    LerNumeroDecimalJSON(AObjeto, u"quantidade_base"_s, CasasQuantidadeLinhaVenda, lote.Lote.QuantidadeBase);
    lote.OrigemIdentificacao = LerTextoSeTipadoJSON(AObjeto, u"origem_identificacao"_s);
    return lote;
}

// Takes the response besides the object because its three nested lists need it for their errors.
// That gives it one parameter more than the other element readers, so its caller has to wrap it.
TVendaRastreabilidadeItem LerRastreabilidadeItem(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TVendaRastreabilidadeItem item;
    // The key of the line in both directions: EscreverSaidaItem sends the chosen lots and serials
    // under this same member, so the number read here must be carried unchanged into the
    // finishing.
    item.Sequencia = LerInteiroSeTipadoJSON(AObjeto, u"sequencia"_s);
    item.DescricaoProduto = LerTextoSeTipadoJSON(AObjeto, u"descricao_produto"_s);
    item.DescricaoApresentacao = LerTextoSeTipadoJSON(AObjeto, u"descricao_apresentacao"_s);
    LerNumeroDecimalJSON(AObjeto, u"quantidade_base"_s, CasasQuantidadeLinhaVenda, item.QuantidadeBase);
    item.CasasDecimaisQuantidade = LerInteiroSeTipadoJSON(AObjeto, u"casas_decimais_quantidade"_s);
    item.ControlaLote = LerBooleanoSeTipadoJSON(AObjeto, u"controla_lote"_s);
    item.ControlaNumeroSerie = LerBooleanoSeTipadoJSON(AObjeto, u"controla_numero_serie"_s);
    item.LotesDisponiveis = LerListaToleranteDaResposta<TVendaLoteDisponivel>(
        AResposta, AObjeto, u"lotes_disponiveis"_s, CPreparacaoInvalida, LerLoteDisponivel);
    item.SeriesDisponiveis = LerListaToleranteDaResposta<TVendaSerieDisponivel>(
        AResposta, AObjeto, u"series_disponiveis"_s, CPreparacaoInvalida, LerSerieDisponivel);
    item.LotesSugeridos = LerListaToleranteDaResposta<TVendaLoteSaida>(
        AResposta, AObjeto, u"lotes_sugeridos"_s, CPreparacaoInvalida, LerLoteSugerido);
    return item;
}

// Writes the five names that LerConsumidor reads. A name changed on one side only would lose that
// text when a sale is read and saved again. Empty texts go out too, so a cleared field reaches the
// server as empty instead of going missing.
TJSONValor EscreverConsumidor(const TVendaConsumidor &AConsumidor)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"nome"_s, TJSONValor::Texto(AConsumidor.Nome));
    objeto.AdicionarMembro(u"cpf_cnpj"_s, TJSONValor::Texto(AConsumidor.CPFouCNPJ));
    objeto.AdicionarMembro(u"documento_estrangeiro"_s, TJSONValor::Texto(AConsumidor.DocumentoEstrangeiro));
    objeto.AdicionarMembro(u"telefone"_s, TJSONValor::Texto(AConsumidor.Telefone));
    objeto.AdicionarMembro(u"email"_s, TJSONValor::Texto(AConsumidor.Email));
    return objeto;
}

// The presentation's id is written whatever its value, while the stock location and the order line
// go only when above 0. The item's own id_venda_item is not added here, so nothing in this
// function ties a line to the stored one it came from.
TJSONValor EscreverItem(const TVendaGravacaoItem &AItem)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"id_produto_apresentacao"_s, TJSONValor::Inteiro(AItem.IdProdutoApresentacao));
    AdicionarIdSePositivoJSON(objeto, u"id_local_estoque"_s, AItem.IdLocalEstoque);
    AdicionarValoresDaLinhaVendaJSON(objeto, AItem);
    AdicionarIdSePositivoJSON(objeto, u"id_venda_pedido_item"_s, AItem.IdVendaPedidoItem);
    AdicionarBonificacaoDaLinhaVendaJSON(objeto, AItem);
    return objeto;
}

// Sends number, due date and value, fewer members than LerParcela reads. A change to what the user
// may edit in an instalment has to be made here as well as in the reader.
TJSONValor EscreverParcela(const TVendaParcela &AParcela)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"numero_parcela"_s, TJSONValor::Inteiro(AParcela.Numero));
    objeto.AdicionarMembro(u"vencimento"_s, TJSONValor::Texto(TextoDataApi(AParcela.Vencimento)));
    AdicionarNumeroDecimalJSON(objeto, u"valor_parcela"_s, AParcela.Valor, CasasValorVenda);
    return objeto;
}

// Only the lot's id, code and quantity, and the serial's id and number: the server knows the rest.
TJSONValor EscreverSaidaItem(const TVendaSaidaItem &AItem)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"sequencia"_s, TJSONValor::Inteiro(AItem.Sequencia));
    TJSONValor lotes = TJSONValor::Lista();
    for (const TVendaLoteSaida &saida : AItem.Lotes) {
        TJSONValor lote = TJSONValor::Objeto();
        lote.AdicionarMembro(u"id_produto_lote"_s, TJSONValor::Inteiro(saida.Lote.Id));
        lote.AdicionarMembro(u"codigo_lote"_s, TJSONValor::Texto(saida.Lote.Codigo));
        // The quantity goes in base units, as LerLoteSugerido read it, not in the line's
        // presentation. A box of 12 taken whole from one lot is sent as 12, not as 1.
        AdicionarNumeroDecimalJSON(lote, u"quantidade_base"_s, saida.Lote.QuantidadeBase,
                                   CasasQuantidadeLinhaVenda);
        lotes.AdicionarItem(lote);
    }
    objeto.AdicionarMembro(u"lotes"_s, lotes);
    TJSONValor series = TJSONValor::Lista();
    // A serial is sent without a quantity member, unlike a lot: its id and number are the whole
    // entry.
    for (const TVendaSerieSaida &saida : AItem.Series) {
        TJSONValor serie = TJSONValor::Objeto();
        serie.AdicionarMembro(u"id_produto_numero_serie"_s, TJSONValor::Inteiro(saida.Id));
        serie.AdicionarMembro(u"numero_serie"_s, TJSONValor::Texto(saida.Numero));
        series.AdicionarItem(serie);
    }
    objeto.AdicionarMembro(u"series"_s, series);
    return objeto;
}

// {"nome": id}, the body of the calls that name one document.
QString CorpoComId(const QString &ANome, qint64 AId)
{
    TJSONValor corpo = TJSONValor::Objeto();
    corpo.AdicionarMembro(ANome, TJSONValor::Inteiro(AId));
    return TextoCorpoJSON(corpo);
}

} // namespace

// Fills a local sale and returns it at the end, so an exception from a decimal or a nested list
// leaves the caller with no half-read sale. The kit receives this function in the constructor and
// uses it wherever an answer is a sale.
TVenda LerVendaJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TVenda venda;
    venda.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda"_s);
    venda.UUID = LerTextoSeTipadoJSON(AObjeto, u"uuid_venda"_s);
    venda.IdEmpresa = LerInteiroSeTipadoJSON(AObjeto, u"id_empresa"_s);
    venda.IdUnidade = LerInteiroSeTipadoJSON(AObjeto, u"id_unidade_operacional"_s);
    venda.Numero = LerInteiro64SeTipadoJSON(AObjeto, u"numero_venda"_s);
    // Puts the header members that are not named in this function into the same sale, such as
    // those a sale has in common with other documents.
    LerCabecalhoDocumentoVendaJSON(AObjeto, venda);
    venda.IdExterno = LerTextoSeTipadoJSON(AObjeto, u"id_externo"_s);
    venda.IdVendaPedido = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_pedido"_s);
    venda.NumeroPedido = LerInteiro64SeTipadoJSON(AObjeto, u"numero_pedido"_s);
    venda.IdentificacaoTerminal = LerTextoSeTipadoJSON(AObjeto, u"identificacao_terminal"_s);
    venda.PessoaPossuiPapelCliente = LerBooleanoSeTipadoJSON(AObjeto, u"pessoa_possui_papel_cliente"_s);
    LerNumeroDecimalJSON(AObjeto, u"subtotal_produtos"_s, CasasValorVenda, venda.SubtotalProdutos);
    venda.DescontoForma = LerTextoSeTipadoJSON(AObjeto, u"desconto_forma"_s);
    // A percentage has 4 decimals and the value below it 2, the same scales EscreverVendaJSON
    // writes, so 12.3456 survives being read and saved without rounding.
    LerNumeroDecimalJSON(AObjeto, u"desconto_percentual"_s, CasasPrecoVenda, venda.DescontoPercentual);
    LerNumeroDecimalJSON(AObjeto, u"desconto_valor"_s, CasasValorVenda, venda.DescontoValor);
    LerNumeroDecimalJSON(AObjeto, u"total_venda"_s, CasasValorVenda, venda.TotalVenda);
    venda.IdUsuarioFinalizacao = LerInteiroSeTipadoJSON(AObjeto, u"id_usuario_finalizacao"_s);
    venda.NomeUsuarioFinalizacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_finalizacao"_s);
    venda.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    venda.ParcelasAjustadas = LerBooleanoSeTipadoJSON(AObjeto, u"parcelas_ajustadas"_s);
    venda.NomeUsuarioAjusteParcelas = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_ajuste_parcelas"_s);
    venda.UsaEtapaRetirada = LerBooleanoSeTipadoJSON(AObjeto, u"usa_etapa_retirada"_s);
    venda.IdVendaEstorno = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_estorno"_s);
    venda.NumeroEstorno = LerInteiro64SeTipadoJSON(AObjeto, u"numero_estorno"_s);
    venda.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    venda.AlteradoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"alterado_em_utc"_s);
    venda.Consumidor = LerConsumidor(AObjeto);
    venda.Itens =
        LerListaToleranteDaResposta<TVendaItem>(AResposta, AObjeto, u"itens"_s, CVendaInvalida, LerItem);
    venda.Parcelas = LerListaToleranteDaResposta<TVendaParcela>(AResposta, AObjeto, u"parcelas"_s,
                                                                CVendaInvalida, LerParcela);
    venda.Orcamentos = LerListaToleranteDaResposta<TVendaOrigemOrcamento>(AResposta, AObjeto, u"orcamentos"_s,
                                                                          CVendaInvalida, LerOrigemOrcamento);
    return venda;
}

namespace {

// The constructor and LerVendaPaginaJSON both take the sentences from here, so the same broken
// page gives the same message whichever way it was read.
TMensagensListaAPI MensagensListaVendas()
{
    return MensagensListaVenda(CListaVendasInvalida, u"A API não retornou a lista de vendas."_s);
}

} // namespace

// LerPaginaDoCorpo yields a general page of rows, which Como then turns into the sale's own page
// type.
TVendaPagina LerVendaPaginaJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    return LerPaginaDoCorpo<TVendaItemListagem>(AResposta, AObjeto, MensagensListaVendas(), LerItemListagem)
        .Como<TVendaPagina>();
}

// The proposed instalments go through the same LerParcela as stored ones, so each must bring
// valor_liquidado as well: a proposal without it would raise, even though nothing has been settled
// yet.
TVendaPreparacaoFinalizacao LerVendaPreparacaoFinalizacaoJSON(const THTTPResposta &AResposta,
                                                              const TJSONValor &AObjeto)
{
    TVendaPreparacaoFinalizacao preparacao;
    preparacao.IdCondicaoPagamento = LerInteiroSeTipadoJSON(AObjeto, u"id_condicao_pagamento"_s);
    preparacao.DescricaoCondicaoPagamento = LerTextoSeTipadoJSON(AObjeto, u"descricao_condicao_pagamento"_s);
    preparacao.DiasTolerancia = LerInteiroSeTipadoJSON(AObjeto, u"dias_tolerancia"_s);
    preparacao.PodeAlterarParcelas = LerBooleanoSeTipadoJSON(AObjeto, u"pode_alterar_parcelas"_s);
    LerNumeroDecimalJSON(AObjeto, u"total_venda"_s, CasasValorVenda, preparacao.TotalVenda);
    preparacao.Parcelas = LerListaToleranteDaResposta<TVendaParcela>(AResposta, AObjeto, u"parcelas"_s,
                                                                     CPreparacaoInvalida, LerParcela);
    // The list calls its reader with the element alone, so the lambda adds the response. It holds
    // it by reference, which is enough because the list is read within this call.
    preparacao.Itens = LerListaToleranteDaResposta<TVendaRastreabilidadeItem>(
        AResposta, AObjeto, u"itens"_s, CPreparacaoInvalida,
        [&AResposta](const TJSONValor &AItem) { return LerRastreabilidadeItem(AResposta, AItem); });
    return preparacao;
}

// One body for both creating and updating: what tells them apart here is the version. No subtotal
// or total is written, only the lines and the discount from which they follow.
TJSONValor EscreverVendaJSON(const TVendaGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    AdicionarIdSePositivoJSON(objeto, u"id_canal_venda"_s, ADados.IdCanalVenda);
    // An empty number is left out instead of being sent as an empty text.
    // TCabecalhoVenda::IdExterno counts on a save without the member erasing the stored number,
    // which is why it hands over a number that has to stay.
    if (!ADados.IdExterno.isEmpty())
        objeto.AdicionarMembro(u"id_externo"_s, TJSONValor::Texto(ADados.IdExterno));
    AdicionarIdSePositivoJSON(objeto, u"id_pessoa"_s, ADados.IdPessoa);
    AdicionarIdSePositivoJSON(objeto, u"id_vendedor"_s, ADados.IdVendedor);
    AdicionarIdSePositivoJSON(objeto, u"id_tabela_preco"_s, ADados.IdTabelaPreco);
    AdicionarIdSePositivoJSON(objeto, u"id_condicao_pagamento"_s, ADados.IdCondicaoPagamento);
    objeto.AdicionarMembro(u"observacao"_s, TJSONValor::Texto(ADados.Observacao));
    objeto.AdicionarMembro(u"desconto_forma"_s, TJSONValor::Texto(ADados.DescontoForma));
    // Both forms of the discount are sent, and desconto_forma tells which one was typed, "P" for
    // the percentage or "V" for the value. The header must have brought the two into step before
    // the save.
    AdicionarNumeroDecimalJSON(objeto, u"desconto_percentual"_s, ADados.DescontoPercentual, CasasPrecoVenda);
    AdicionarNumeroDecimalJSON(objeto, u"desconto_valor"_s, ADados.DescontoValor, CasasValorVenda);
    // A new sale has no version yet.
    AdicionarIdSePositivoJSON(objeto, u"versao"_s, ADados.Versao);
    objeto.AdicionarMembro(u"consumidor"_s, EscreverConsumidor(ADados.Consumidor));
    objeto.AdicionarMembro(u"itens"_s, EscreverListaJSON(ADados.Itens, EscreverItem));
    return objeto;
}

// The version goes out even at 0, unlike in EscreverVendaJSON, because only a stored sale can be
// finished and it is the state being finished that the number names.
TJSONValor EscreverVendaFinalizacaoJSON(const TVendaFinalizacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(ADados.Versao));
    // Only the answer to the server's warning: a first attempt never says false.
    if (ADados.ConfirmaMercadoriaReservada)
        objeto.AdicionarMembro(u"confirma_mercadoria_reservada"_s, TJSONValor::Booleano(true));
    objeto.AdicionarMembro(u"parcelas"_s, EscreverListaJSON(ADados.Parcelas, EscreverParcela));
    objeto.AdicionarMembro(u"itens"_s, EscreverListaJSON(ADados.Itens, EscreverSaidaItem));
    return objeto;
}

// The values for the kit are given by position: route, id member, error sentence, list sentences,
// reader, writer and row reader. The two sentences before the functions are easily mixed up with
// other texts of the same type. AContexto is moved on, so nothing may use it after the base is
// built.
TVendaAcessoRemoto::TVendaAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoDocumento(AHTTP, std::move(AContexto),
                             {CRota, u"id_venda"_s, CVendaInvalida, MensagensListaVendas(), LerVendaJSON,
                              EscreverVendaJSON, LerItemListagem})
{}

// Only gathers the filters. Paging and the request belong to the kit, which reads the rows with
// the LerItemListagem given at construction.
TVendaPagina TVendaAcessoRemoto::Listar(const QString &APesquisa, const QString &ASituacao, int APagina,
                                        int ATamanhoPagina) const
{
    return ListarPagina(APagina, ATamanhoPagina,
                        TFiltrosLista().Membro(u"situacao"_s, ASituacao).Pesquisa(APesquisa));
}

// Makes its own request instead of using the kit's record calls, because those read a sale and the
// answer here is another type of object. Any status but 200 ends as an error before the body is
// read as a preparation.
TVendaPreparacaoFinalizacao TVendaAcessoRemoto::PrepararFinalizacao(qint64 AId) const
{
    return LerObjetoDaResposta(
        Requisitar(TVerboAPI::Get, CaminhoDoRegistro(AId) + u"/preparar-finalizacao"_s, 200),
        CPreparacaoInvalida, LerVendaPreparacaoFinalizacaoJSON);
}

// Keeps nothing between attempts. When the user confirms the reserved goods, the second call
// builds the whole body again, so ADados must still hold the instalments, lots and serials and not
// just the confirmation.
TVenda TVendaAcessoRemoto::Finalizar(qint64 AId, const TVendaFinalizacao &ADados) const
{
    return Acao(AId, u"finalizar"_s, TextoCorpoJSON(EscreverVendaFinalizacaoJSON(ADados)));
}

// Asks under the sales route but reads rows and error sentences with the quote's own functions, so
// a change to how quotes are listed shows up here as well.
TVendaOrcamentoPagina TVendaAcessoRemoto::ListarOrcamentos(const QString &APesquisa, int APagina,
                                                           int ATamanhoPagina, int AIdPessoa) const
{
    TFiltrosLista filtros;
    filtros.Pesquisa(APesquisa);
    // The limit is 0 and not 1, unlike the ids in the bodies: -1 sends no client filter, while 0
    // is sent as a filter of its own.
    if (AIdPessoa >= 0)
        filtros.Membro(u"id_pessoa"_s, QString::number(AIdPessoa));
    // The kit's ListarPagina is bound to rows of sales, so the row type and its reader are given
    // explicitly here.
    return RequisitarPagina<TVendaOrcamentoItemListagem>(
               CaminhoDaPagina(Rota() + u"/opcoes-orcamentos"_s, APagina, ATamanhoPagina, filtros),
               MensagensListaOrcamentos(), LerVendaOrcamentoItemListagemJSON)
        .Como<TVendaOrcamentoPagina>();
}

// Goes to the collection's route and not to a record's, as there is no sale yet to name. The body
// holds the quote's id alone, without a version.
TVenda TVendaAcessoRemoto::GerarDeOrcamento(qint64 AIdOrcamento) const
{
    return LerRegistro(TVerboAPI::Post, Rota() + u"/gerar-de-orcamento"_s, 201,
                       CorpoComId(u"id_venda_orcamento"_s, AIdOrcamento));
}

// Works like GerarDeOrcamento. Only the end of the path and the member's name differ, and the two
// must change together, since the body's member names the kind of source document.
TVenda TVendaAcessoRemoto::GerarDePedido(qint64 AIdVendaPedido) const
{
    return LerRegistro(TVerboAPI::Post, Rota() + u"/gerar-de-pedido"_s, 201,
                       CorpoComId(u"id_venda_pedido"_s, AIdVendaPedido));
}

// The version is the sale's, not the quote's, as it is the sale that changes. The first two ids
// have the same type, so exchanging them would compile and address the wrong sale.
TVenda TVendaAcessoRemoto::TrazerOrcamento(qint64 AIdVenda, qint64 AIdOrcamento, qint64 AVersao) const
{
    TJSONValor corpo = TJSONValor::Objeto();
    corpo.AdicionarMembro(u"id_venda_orcamento"_s, TJSONValor::Inteiro(AIdOrcamento));
    corpo.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(AVersao));
    return Acao(AIdVenda, u"trazer-orcamento"_s, TextoCorpoJSON(corpo));
}

// Both ids go in the path, ending for example in "/orcamentos/7", and neither a body nor a version
// is sent. The expected status is 200 and not an empty answer, because the changed sale comes back
// and is read from it.
TVenda TVendaAcessoRemoto::DesvincularOrcamento(qint64 AIdVenda, qint64 AIdOrcamento) const
{
    return LerRegistro(TVerboAPI::Delete,
                       CaminhoDoRegistro(AIdVenda) + u"/orcamentos/"_s + QString::number(AIdOrcamento), 200);
}
