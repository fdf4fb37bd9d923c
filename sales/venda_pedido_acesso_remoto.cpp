/*
 * Talks to the server about sales orders: its JSON answers become order structures, and the
 * structures become request bodies. The constructor hands the route, the messages and the reader
 * and writer functions to the base class, so loading and saving rest largely on the free functions
 * here. Steps on one order go through Acao and return an order, while the portfolio, the reason
 * lists and the general distribution have routes and answers of their own. Release, finish and
 * reversal need the order's version from the caller; distribution does not.
 */
#include "sales/venda_pedido_acesso_remoto.h"

#include "framework/domain/instante_utc.h"
#include "framework/domain/json_numero_decimal.h"
#include "sales/venda_json.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString CRotaPedido = u"/vendas-pedidos"_s;

// Scales of the members: quantities and factors 6, prices and discount limits 4, money 2.

// The answers' words: "A API retornou " + what + " inválido.", the ending fixed whatever the noun.
const QString CPedidoInvalido = u"A API retornou um pedido inválido."_s;
const QString CListaInvalida = u"A API retornou uma lista de pedidos inválido."_s;
// Serves both the portfolio page and the list of lines inside each of its orders, so a failure in
// either reads the same to the user.
const QString CCarteiraInvalida = u"A API retornou a carteira de pedidos inválido."_s;
const QString CMotivosInvalidos = u"A API retornou uma lista de motivos inválido."_s;
const QString CDistribuicaoInvalida = u"A API retornou o resultado da distribuição inválido."_s;

// For the two distribution calls, which have nothing to tell the server: an object without members
// is still valid JSON, while an empty text is not.
const QString CCorpoVazio = u"{}"_s;

// The members that an order line shares with other sale lines are filled in place by the helpers
// of sales/venda_json.h; only those read by name here belong to the order line itself. A new
// shared member therefore goes into a helper, and a new order member goes here.
TVendaPedidoItem LerItemPedido(const TJSONValor &AObjeto)
{
    TVendaPedidoItem item;
    item.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_pedido_item"_s);
    LerProdutoDaLinhaVendaJSON(AObjeto, item);
    LerValoresDaLinhaVendaJSON(AObjeto, item);
    // Decimals come back through the last argument, and each read names its scale: the quantity
    // scale here, the money scale for the order totals.
    LerNumeroDecimalJSON(AObjeto, u"quantidade_reservada_base"_s, CasasQuantidadeLinhaVenda,
                         item.QuantidadeReservadaBase);
    item.SiglaUnidadeBase = LerTextoSeTipadoJSON(AObjeto, u"sigla_unidade_base"_s);
    LerBonificacaoDaLinhaVendaJSON(AObjeto, item);
    LerNumeroDecimalJSON(AObjeto, u"saldo_base"_s, CasasQuantidadeLinhaVenda, item.SaldoBase);
    LerNumeroDecimalJSON(AObjeto, u"quantidade_encerrada_base"_s, CasasQuantidadeLinhaVenda,
                         item.QuantidadeEncerradaBase);
    item.DescricaoMotivoEncerramento = LerTextoSeTipadoJSON(AObjeto, u"descricao_motivo_encerramento"_s);
    return item;
}

// The quantities are taken as the server sends them. None is derived from another here, so
// ordered, served, balance, reserved and pending are not compared with one another.
TVendaPedidoItemCarteira LerItemCarteira(const TJSONValor &AObjeto)
{
    TVendaPedidoItemCarteira item;
    item.Sequencia = LerInteiroSeTipadoJSON(AObjeto, u"sequencia"_s);
    item.IdProduto = LerInteiroSeTipadoJSON(AObjeto, u"id_produto"_s);
    item.CodigoInterno = LerTextoSeTipadoJSON(AObjeto, u"codigo_interno"_s);
    item.DescricaoProduto = LerTextoSeTipadoJSON(AObjeto, u"descricao_produto"_s);
    item.SiglaUnidadeBase = LerTextoSeTipadoJSON(AObjeto, u"sigla_unidade_base"_s);
    item.CasasDecimaisQuantidade = LerInteiroSeTipadoJSON(AObjeto, u"casas_decimais_quantidade"_s);
    item.Bonificacao = LerBooleanoSeTipadoJSON(AObjeto, u"bonificacao"_s);
    LerNumeroDecimalJSON(AObjeto, u"quantidade_pedida_base"_s, CasasQuantidadeLinhaVenda,
                         item.QuantidadePedidaBase);
    LerNumeroDecimalJSON(AObjeto, u"quantidade_atendida_base"_s, CasasQuantidadeLinhaVenda,
                         item.QuantidadeAtendidaBase);
    LerNumeroDecimalJSON(AObjeto, u"saldo_base"_s, CasasQuantidadeLinhaVenda, item.SaldoBase);
    LerNumeroDecimalJSON(AObjeto, u"quantidade_reservada_base"_s, CasasQuantidadeLinhaVenda,
                         item.QuantidadeReservadaBase);
    LerNumeroDecimalJSON(AObjeto, u"quantidade_pendente_base"_s, CasasQuantidadeLinhaVenda,
                         item.QuantidadePendenteBase);
    LerNumeroDecimalJSON(AObjeto, u"disponivel_base"_s, CasasQuantidadeLinhaVenda, item.DisponivelBase);
    return item;
}

} // namespace

// Stands outside the unnamed namespace, so other sources can use it too; the constructor gives it
// to the base as the reader of one list row.
TVendaPedidoItemListagem LerVendaPedidoItemListagemJSON(const TJSONValor &AObjeto)
{
    TVendaPedidoItemListagem linha;
    linha.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_pedido"_s);
    linha.Numero = LerInteiro64SeTipadoJSON(AObjeto, u"numero_pedido"_s);
    linha.Situacao = LerTextoSeTipadoJSON(AObjeto, u"situacao"_s);
    linha.Andamento = LerTextoSeTipadoJSON(AObjeto, u"andamento"_s);
    linha.NomeCliente = LerTextoSeTipadoJSON(AObjeto, u"nome_cliente"_s);
    linha.NomeVendedor = LerTextoSeTipadoJSON(AObjeto, u"nome_vendedor"_s);
    linha.NumeroPedidoCliente = LerTextoSeTipadoJSON(AObjeto, u"numero_pedido_cliente"_s);
    // A plain calendar day, unlike the creation and release instants below, which are in UTC:
    // shifting it between time zones could move it to the day before or after.
    linha.DataPedidaCliente = LerDataApiJSON(AObjeto, u"data_pedida_cliente"_s);
    LerNumeroDecimalJSON(AObjeto, u"total_pedido"_s, CasasValorVenda, linha.TotalPedido);
    linha.QuantidadeItens = LerInteiroSeTipadoJSON(AObjeto, u"quantidade_itens"_s);
    linha.NomeUsuarioCriacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_criacao"_s);
    linha.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    linha.LiberadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"liberado_em_utc"_s);
    linha.Versao = LerInteiro64SeTipadoJSON(AObjeto, u"versao"_s);
    return linha;
}

namespace {

// The presentation id is written whatever its value, unlike the ids of the order header, which are
// added only when positive.
TJSONValor EscreverItemJSON(const TVendaPedidoGravacaoItem &AItem)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"id_produto_apresentacao"_s, TJSONValor::Inteiro(AItem.IdProdutoApresentacao));
    AdicionarValoresDaLinhaVendaJSON(objeto, AItem);
    AdicionarBonificacaoDaLinhaVendaJSON(objeto, AItem);
    return objeto;
}

// The common start of the release, finish and reversal bodies, to which each adds its own members.
// For version 7 it is {"versao":7}.
TJSONValor CorpoComVersao(qint64 AVersao)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(AVersao));
    return objeto;
}

} // namespace

// AObjeto holds the order; AResposta is needed only for reading the list of lines, which takes the
// whole answer along with the error message.
TVendaPedido LerVendaPedidoJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TVendaPedido pedido;
    pedido.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_pedido"_s);
    pedido.UUID = LerTextoSeTipadoJSON(AObjeto, u"uuid_venda_pedido"_s);
    pedido.Numero = LerInteiro64SeTipadoJSON(AObjeto, u"numero_pedido"_s);
    pedido.Andamento = LerTextoSeTipadoJSON(AObjeto, u"andamento"_s);
    // Fills the header members common to sale documents, so a header field that is not set by name
    // in this function is to be looked for there.
    LerCabecalhoDocumentoVendaJSON(AObjeto, pedido);
    pedido.DataPedidaCliente = LerDataApiJSON(AObjeto, u"data_pedida_cliente"_s);
    pedido.NumeroPedidoCliente = LerTextoSeTipadoJSON(AObjeto, u"numero_pedido_cliente"_s);
    pedido.FretePorConta = LerTextoSeTipadoJSON(AObjeto, u"frete_por_conta"_s);
    LerNumeroDecimalJSON(AObjeto, u"total_pedido"_s, CasasValorVenda, pedido.TotalPedido);
    pedido.IdUsuarioLiberacao = LerInteiroSeTipadoJSON(AObjeto, u"id_usuario_liberacao"_s);
    pedido.NomeUsuarioLiberacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_liberacao"_s);
    pedido.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    pedido.AlteradoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"alterado_em_utc"_s);
    pedido.LiberadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"liberado_em_utc"_s);
    pedido.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    pedido.EstornadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"estornado_em_utc"_s);
    pedido.DescricaoMotivoEstorno = LerTextoSeTipadoJSON(AObjeto, u"descricao_motivo_estorno"_s);
    // The message goes along so that a list the reader refuses is reported as an invalid order,
    // not as an error of its own.
    pedido.Itens = LerListaToleranteDaResposta<TVendaPedidoItem>(AResposta, AObjeto, u"itens"_s,
                                                                 CPedidoInvalido, LerItemPedido);
    return pedido;
}

TVendaPedidoNaCarteira LerVendaPedidoNaCarteiraJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TVendaPedidoNaCarteira pedido;
    pedido.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_pedido"_s);
    pedido.Numero = LerInteiro64SeTipadoJSON(AObjeto, u"numero_pedido"_s);
    pedido.NomeCliente = LerTextoSeTipadoJSON(AObjeto, u"nome_cliente"_s);
    pedido.NomeVendedor = LerTextoSeTipadoJSON(AObjeto, u"nome_vendedor"_s);
    pedido.NumeroPedidoCliente = LerTextoSeTipadoJSON(AObjeto, u"numero_pedido_cliente"_s);
    pedido.DataPedidaCliente = LerDataApiJSON(AObjeto, u"data_pedida_cliente"_s);
    pedido.Observacao = LerTextoSeTipadoJSON(AObjeto, u"observacao"_s);
    pedido.LiberadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"liberado_em_utc"_s);
    // The days open and the two line counts are taken as sent, not worked out from LiberadoEmUtc
    // or Itens, so the local clock has no part in them.
    pedido.DiasEmAberto = LerInteiroSeTipadoJSON(AObjeto, u"dias_em_aberto"_s);
    pedido.ItensComSaldo = LerInteiroSeTipadoJSON(AObjeto, u"itens_com_saldo"_s);
    pedido.ItensSemReserva = LerInteiroSeTipadoJSON(AObjeto, u"itens_sem_reserva"_s);
    pedido.Itens = LerListaToleranteDaResposta<TVendaPedidoItemCarteira>(AResposta, AObjeto, u"itens"_s,
                                                                         CCarteiraInvalida, LerItemCarteira);
    return pedido;
}

namespace {

// Members follow two rules. The header ids, the wished date and the freight are left out when not
// set; the client's order number and the note are always written, so a text that the user cleared
// reaches the server as empty. An order with IdPessoa 0 and no note sends no id_pessoa, but does
// send "observacao":"".
TJSONValor EscreverPedidoVendaJSON(const TVendaPedidoGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    AdicionarIdSePositivoJSON(objeto, u"id_canal_venda"_s, ADados.IdCanalVenda);
    AdicionarIdSePositivoJSON(objeto, u"id_pessoa"_s, ADados.IdPessoa);
    AdicionarIdSePositivoJSON(objeto, u"id_vendedor"_s, ADados.IdVendedor);
    AdicionarIdSePositivoJSON(objeto, u"id_tabela_preco"_s, ADados.IdTabelaPreco);
    AdicionarIdSePositivoJSON(objeto, u"id_condicao_pagamento"_s, ADados.IdCondicaoPagamento);
    // An invalid date stands for none chosen, and the member is then absent instead of holding an
    // empty text.
    if (ADados.DataPedidaCliente.isValid())
        objeto.AdicionarMembro(u"data_pedida_cliente"_s,
                               TJSONValor::Texto(TextoDataApi(ADados.DataPedidaCliente)));
    objeto.AdicionarMembro(u"numero_pedido_cliente"_s, TJSONValor::Texto(ADados.NumeroPedidoCliente));
    // No choice leaves the freight to the company's default.
    if (!ADados.FretePorConta.isEmpty())
        objeto.AdicionarMembro(u"frete_por_conta"_s, TJSONValor::Texto(ADados.FretePorConta));
    objeto.AdicionarMembro(u"observacao"_s, TJSONValor::Texto(ADados.Observacao));
    // Written whatever its value, zero included, unlike the ids above.
    objeto.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(ADados.Versao));
    objeto.AdicionarMembro(u"itens"_s, EscreverListaJSON(ADados.Itens, EscreverItemJSON));
    return objeto;
}

// A reason list: its id member and its description.
TMensagensListaAPI MensagensMotivos()
{
    // Both reason lists use these messages, so the text shown does not tell which of the two
    // failed.
    return MensagensListaVenda(CMotivosInvalidos, u"A API não retornou a lista de motivos."_s);
}

// The two reason routes differ in the name of the id member, so a reader is built for the name
// given. With "id_motivo_bonificacao_venda", the object
// {"id_motivo_bonificacao_venda":3,"descricao":"Brinde"} gives the option 3, "Brinde". The lambda
// keeps its own copy of the name and so does not depend on how long the argument lives.
auto LeitorMotivo(const QString &AMembroId)
{
    return [AMembroId](const TJSONValor &AObjeto) {
        return TVendaOpcaoCabecalho{LerInteiroSeTipadoJSON(AObjeto, AMembroId),
                                    LerTextoSeTipadoJSON(AObjeto, u"descricao"_s)};
    };
}

} // namespace

// The braces are matched by position: route, id member, message for an invalid order, list
// messages, then order reader, order writer and row reader. The first three are all texts, so
// swapping two of them would still compile and show up only when a request is made.
TVendaPedidoAcessoRemoto::TVendaPedidoAcessoRemoto(THTTP *AHTTP,
                                                   std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoDocumento(
          AHTTP, std::move(AContexto),
          {CRotaPedido, u"id_venda_pedido"_s, CPedidoInvalido,
           MensagensListaVenda(CListaInvalida, u"A API não retornou a lista de pedidos."_s),
           LerVendaPedidoJSON, EscreverPedidoVendaJSON, LerVendaPedidoItemListagemJSON})
{}

// Uses the same writer that the constructor gives to the base, so a member added to the order's
// body appears here as well. No request is made.
QString TVendaPedidoAcessoRemoto::DadosJSON(const TVendaPedidoGravacao &ADados)
{
    return TextoCorpoJSON(EscreverPedidoVendaJSON(ADados));
}

// Situation, search text and period are handed over as they are, leaving TFiltrosLista to deal
// with empty ones; the client's order number, the client and the seller are tested here. With
// IdPessoa 0 and IdVendedor 12, id_vendedor is added as "12" and id_pessoa is not added.
TVendaPedidoPagina TVendaPedidoAcessoRemoto::Listar(const TVendaPedidoFiltro &AFiltro, int APagina,
                                                    int ATamanhoPagina) const
{
    TFiltrosLista filtros;
    filtros.Membro(u"situacao"_s, AFiltro.Situacao).Pesquisa(AFiltro.Pesquisa);
    if (!AFiltro.NumeroPedidoCliente.isEmpty())
        filtros.Membro(u"numero_pedido_cliente"_s, AFiltro.NumeroPedidoCliente);
    if (AFiltro.IdPessoa > 0)
        filtros.Membro(u"id_pessoa"_s, QString::number(AFiltro.IdPessoa));
    if (AFiltro.IdVendedor > 0)
        filtros.Membro(u"id_vendedor"_s, QString::number(AFiltro.IdVendedor));
    filtros.Periodo(AFiltro.DataInicial, AFiltro.DataFinal);
    return ListarPagina(APagina, ATamanhoPagina, filtros);
}

// An empty AFaltaEstoque leaves its member out, so the body holds only the version and no choice
// is not mistaken for a choice with an empty text.
TVendaPedido TVendaPedidoAcessoRemoto::Liberar(qint64 AId, qint64 AVersao, const QString &AFaltaEstoque) const
{
    TJSONValor corpo = CorpoComVersao(AVersao);
    if (!AFaltaEstoque.isEmpty())
        corpo.AdicionarMembro(u"falta_estoque"_s, TJSONValor::Texto(AFaltaEstoque));
    return Acao(AId, u"liberar"_s, TextoCorpoJSON(corpo));
}

TVendaPedido
TVendaPedidoAcessoRemoto::Finalizar(qint64 AId, qint64 AVersao,
                                    const QList<TVendaPedidoEncerramentoItem> &AEncerramentos) const
{
    TJSONValor corpo = CorpoComVersao(AVersao);
    // Always present: an empty list tells the server that nothing is left to close.
    TJSONValor encerramentos = TJSONValor::Lista();
    for (const TVendaPedidoEncerramentoItem &encerramento : AEncerramentos) {
        // A new object on each pass: with a shared one, the members of earlier entries would pile
        // up in the later ones.
        TJSONValor objeto = TJSONValor::Objeto();
        objeto.AdicionarMembro(u"id_venda_pedido_item"_s,
                               TJSONValor::Inteiro(encerramento.IdVendaPedidoItem));
        objeto.AdicionarMembro(u"id_motivo_encerramento_pedido_venda"_s,
                               TJSONValor::Inteiro(encerramento.IdMotivoEncerramentoPedidoVenda));
        encerramentos.AdicionarItem(objeto);
    }
    corpo.AdicionarMembro(u"encerramentos"_s, encerramentos);
    return Acao(AId, u"finalizar"_s, TextoCorpoJSON(corpo));
}

// The reason has the same member name as in the entries of Finalizar, but stands beside the
// version, one for the whole order. It is written even when zero, so the caller has to have a
// reason chosen before calling.
TVendaPedido TVendaPedidoAcessoRemoto::Estornar(qint64 AId, qint64 AVersao, int AIdMotivo) const
{
    TJSONValor corpo = CorpoComVersao(AVersao);
    corpo.AdicionarMembro(u"id_motivo_encerramento_pedido_venda"_s, TJSONValor::Inteiro(AIdMotivo));
    return Acao(AId, u"estornar"_s, TextoCorpoJSON(corpo));
}

// Sends no version, unlike the other steps on one order, so the id alone is enough to call it.
TVendaPedido TVendaPedidoAcessoRemoto::Distribuir(qint64 AId) const
{
    return Acao(AId, u"distribuir"_s, CCorpoVazio);
}

// Concerns no single order, so it posts to a route directly under the orders' root instead of
// going through Acao. The answer brings only the number of items served, not the orders, so a page
// that shows them has to read them again to see the effect.
int TVendaPedidoAcessoRemoto::DistribuirTudo() const
{
    return LerInteiroSeTipadoJSON(
        RequisitarObjeto(TVerboAPI::Post, Rota() + u"/distribuir"_s, 200, CDistribuicaoInvalida, CCorpoVazio),
        u"itens_atendidos"_s);
}

TVendaPedidoPaginaCarteira TVendaPedidoAcessoRemoto::Carteira(const TVendaPedidoFiltroCarteira &AFiltro,
                                                              int APagina, int ATamanhoPagina) const
{
    TFiltrosLista filtros;
    filtros.Pesquisa(AFiltro.Pesquisa);
    // Only true is ever sent; without the choice the member is left out rather than written as
    // "false".
    if (AFiltro.SomentePendentes)
        filtros.Membro(u"somente_pendentes"_s, u"true"_s);
    // The rows here are portfolio orders with their lines, not the list rows whose reader the base
    // was given, so the call names its own row type, messages and reader. Como then turns the
    // general page into the page type that this method returns.
    return RequisitarPagina<TVendaPedidoNaCarteira>(
               CaminhoDaPagina(Rota() + u"/carteira"_s, APagina, ATamanhoPagina, filtros),
               MensagensListaVenda(CCarteiraInvalida, u"A API não retornou a carteira de pedidos."_s),
               LerVendaPedidoNaCarteiraJSON)
        .Como<TVendaPedidoPaginaCarteira>();
}

// These ids are the ones that Finalizar sends for each line and Estornar for the whole order: all
// three use the same member name.
QList<TVendaOpcaoCabecalho> TVendaPedidoAcessoRemoto::ListarMotivosEncerramento() const
{
    return RequisitarLista<TVendaOpcaoCabecalho>(Rota() + u"/opcoes-motivos-encerramento"_s,
                                                 MensagensMotivos(),
                                                 LeitorMotivo(u"id_motivo_encerramento_pedido_venda"_s));
}

// Differs from the closing reasons in route and id member only. Both return the same option type,
// so the compiler will not notice if an id from one list is used where the other is expected.
QList<TVendaOpcaoCabecalho> TVendaPedidoAcessoRemoto::ListarMotivosBonificacao() const
{
    return RequisitarLista<TVendaOpcaoCabecalho>(Rota() + u"/opcoes-motivos-bonificacao"_s,
                                                 MensagensMotivos(),
                                                 LeitorMotivo(u"id_motivo_bonificacao_venda"_s));
}
