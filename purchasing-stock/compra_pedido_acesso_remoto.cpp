/*
 * Translates purchase orders between the API's JSON and the program's records, and offers the
 * remote operations on them. An answer goes from the HTTP response to a reader of the whole order,
 * which calls the readers of its items and instalments; a save goes the other way through the
 * writers. The constructor hands the order's reader, its writer and the list row's reader to
 * TAcessoRemotoDocumento, whose ListarPagina, Acao and AcaoNaVersao then carry the listing and the
 * steps. The products an order may take are requested and read here, on a path below the order's
 * own route.
 */
#include "purchasing-stock/compra_pedido_acesso_remoto.h"

#include "framework/domain/instante_utc.h"
#include "framework/domain/json_numero_decimal.h"
#include "framework/http/resposta_api.h"
#include "purchasing-stock/linha_produto_json.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The user of a step not taken yet (release, finish, reversal) may come as null: nobody, as 0 says. The
// member itself stays required, like every other of the order.
qint32 LerIdUsuarioEtapa(const TJSONValor &AObjeto, const QString &ANome)
{
    // Null has to be caught before LerInteiroJSON, which wants a number. Null gives 0 and 17 gives
    // 17, while a missing member is left for the strict reader to refuse.
    if (ConsultarMembroJSON(AObjeto, ANome, TTipoJSON::Numero) == TMembroOpcionalJSON::Nulo)
        return 0;
    return LerInteiroJSON(AObjeto, ANome);
}

const QString CRotaPedido = u"/compras/pedidos"_s;

// Scales of the members: quantities and factors 6, prices and the discount percentage 4, money 2.
constexpr int CCasasQuantidadePedido = 6;
// At four places a price moves in steps of 0.0001, while money at two places moves in steps of
// 0.01, so a unit price can be finer than the total of its line.
constexpr int CCasasPrecoPedido = 4;
constexpr int CCasasPercentual = 4;
constexpr int CCasasValorPedido = 2;

// Used for the order and for its nested lists, so a bad item or instalment refuses the order in
// the same words.
const QString CPedidoInvalido = u"A API retornou um pedido de compra inválido."_s;
const QString CListaPedidosInvalida = u"A API retornou uma lista de pedidos inválida."_s;
const QString CProdutosPedidoInvalidos = u"A API retornou uma lista de produtos inválida."_s;

// A required list member: missing, null or of another type is the JSON reader's own error; an element that
// is not an object refuses the whole answer in the reader's words.
template<class T, class FLeitor>
QList<T> LerListaExigida(const THTTPResposta &AResposta, const TJSONValor &AObjeto, const QString &ANome,
                         const QString &AMensagem, FLeitor ALer)
{
    // One message fills all three places of the set, so whichever fault the list reader finds is
    // told in the caller's words.
    return LerItensDaResposta<T>(AResposta, LerListaJSON(AObjeto, ANome), {AMensagem, AMensagem, AMensagem},
                                 ALer);
}

} // namespace

// A row is a summary without items or instalments, but it brings Id and Versao, the pair that
// Liberar, Finalizar and Estornar need, so a step can be asked for without first loading the whole
// order.
TCompraPedidoItemListagem LerCompraPedidoItemListagemJSON(const TJSONValor &AObjeto)
{
    TCompraPedidoItemListagem linha;
    linha.Id = LerInteiro64JSON(AObjeto, u"id_compra_pedido"_s);
    linha.Numero = LerInteiro64JSON(AObjeto, u"numero_pedido"_s);
    linha.IdFornecedor = LerInteiroJSON(AObjeto, u"id_fornecedor"_s);
    linha.NomeFornecedor = LerTextoJSON(AObjeto, u"nome_fornecedor"_s);
    linha.Situacao = LerTextoJSON(AObjeto, u"situacao"_s);
    linha.Andamento = LerTextoJSON(AObjeto, u"andamento"_s);
    linha.PedidoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"pedido_em_utc"_s);
    linha.PrevistoPara = LerDataApiJSON(AObjeto, u"previsto_para"_s);
    // The decimal reader fills its last argument instead of returning a value; the scale passed
    // must be that of the member.
    LerNumeroDecimalJSON(AObjeto, u"valor_total"_s, CCasasValorPedido, linha.ValorTotal);
    linha.QuantidadeItens = LerInteiroJSON(AObjeto, u"quantidade_itens"_s);
    linha.Versao = LerInteiro64JSON(AObjeto, u"versao"_s);
    return linha;
}

namespace {

TCompraPedidoItem LerItem(const TJSONValor &AObjeto)
{
    TCompraPedidoItem item;
    item.Sequencia = LerInteiroJSON(AObjeto, u"sequencia"_s);
    // The shared line readers fill the item in place. TMembrosExigidosJSON selects the reading
    // with required members, the same choice made for the presentations of the product page.
    LerProdutoDaLinhaJSON<TMembrosExigidosJSON>(AObjeto, item);
    LerQuantidadeDaLinhaJSON(AObjeto, item);
    // Ordered and received base quantities share one scale, so they can be compared directly:
    // 10.000000 ordered and 4.000000 received differ by exactly 6.000000.
    LerNumeroDecimalJSON(AObjeto, u"quantidade_base"_s, CCasasQuantidadePedido, item.QuantidadeBase);
    LerNumeroDecimalJSON(AObjeto, u"quantidade_base_recebida"_s, CCasasQuantidadePedido,
                         item.QuantidadeBaseRecebida);
    LerNumeroDecimalJSON(AObjeto, u"preco_unitario"_s, CCasasPrecoPedido, item.PrecoUnitario);
    LerNumeroDecimalJSON(AObjeto, u"valor_total"_s, CCasasValorPedido, item.ValorTotal);
    item.PrevistoPara = LerDataApiJSON(AObjeto, u"previsto_para"_s);
    item.Observacao = LerTextoJSON(AObjeto, u"observacao"_s);
    // Read as optional, unlike the note just before it, so an item without this text is still
    // accepted.
    item.SiglaUnidadeBase = LerTextoOpcionalJSON(AObjeto, u"sigla_unidade_base"_s);
    return item;
}

// Sequencia is read here, but EscreverParcelaPedidoJSON does not send it back.
TCompraPedidoParcela LerParcelaPedido(const TJSONValor &AObjeto)
{
    TCompraPedidoParcela parcela;
    parcela.Sequencia = LerInteiroJSON(AObjeto, u"sequencia"_s);
    parcela.VencimentoPrevisto = LerDataApiJSON(AObjeto, u"vencimento_previsto"_s);
    LerNumeroDecimalJSON(AObjeto, u"valor_previsto"_s, CCasasValorPedido, parcela.ValorPrevisto);
    return parcela;
}

} // namespace

namespace {

// The single reader of a whole order: LerCompraPedidoDaResposta uses it and the base class
// receives it, so an order follows the same rules by either way. AResposta is needed only for the
// nested lists.
TCompraPedido LerPedidoCompra(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TCompraPedido pedido;
    pedido.Id = LerInteiro64JSON(AObjeto, u"id_compra_pedido"_s);
    pedido.UUID = LerTextoJSON(AObjeto, u"uuid_compra_pedido"_s);
    pedido.IdEmpresa = LerInteiroJSON(AObjeto, u"id_empresa"_s);
    pedido.IdUnidade = LerInteiroJSON(AObjeto, u"id_unidade_operacional"_s);
    pedido.IdFornecedor = LerInteiroJSON(AObjeto, u"id_fornecedor"_s);
    pedido.NomeFornecedor = LerTextoJSON(AObjeto, u"nome_fornecedor"_s);
    pedido.CPFouCNPJFornecedor = LerTextoJSON(AObjeto, u"cpf_cnpj_fornecedor"_s);
    pedido.Numero = LerInteiro64JSON(AObjeto, u"numero_pedido"_s);
    pedido.Situacao = LerTextoJSON(AObjeto, u"situacao"_s);
    pedido.Andamento = LerTextoJSON(AObjeto, u"andamento"_s);
    pedido.PedidoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"pedido_em_utc"_s);
    pedido.PrevistoPara = LerDataApiJSON(AObjeto, u"previsto_para"_s);
    pedido.CondicaoPagamento = LerTextoJSON(AObjeto, u"condicao_pagamento"_s);
    pedido.Observacao = LerTextoJSON(AObjeto, u"observacao"_s);
    // The amounts are taken as the server states them; the total is not recomputed here from
    // products, discount, freight, insurance and other expenses.
    LerNumeroDecimalJSON(AObjeto, u"valor_produtos"_s, CCasasValorPedido, pedido.ValorProdutos);
    pedido.FormaDesconto = LerTextoJSON(AObjeto, u"forma_desconto"_s);
    LerNumeroDecimalJSON(AObjeto, u"percentual_desconto"_s, CCasasPercentual, pedido.PercentualDesconto);
    LerNumeroDecimalJSON(AObjeto, u"valor_desconto"_s, CCasasValorPedido, pedido.ValorDesconto);
    LerNumeroDecimalJSON(AObjeto, u"valor_frete"_s, CCasasValorPedido, pedido.ValorFrete);
    LerNumeroDecimalJSON(AObjeto, u"valor_seguro"_s, CCasasValorPedido, pedido.ValorSeguro);
    LerNumeroDecimalJSON(AObjeto, u"valor_outras_despesas"_s, CCasasValorPedido, pedido.ValorOutrasDespesas);
    LerNumeroDecimalJSON(AObjeto, u"valor_total"_s, CCasasValorPedido, pedido.ValorTotal);
    pedido.IdUsuarioCriacao = LerInteiroJSON(AObjeto, u"id_usuario_criacao"_s);
    pedido.NomeUsuarioCriacao = LerTextoJSON(AObjeto, u"nome_usuario_criacao"_s);
    // The creator's id is read strictly, since an order cannot exist without having been created.
    // The three later steps go through LerIdUsuarioEtapa, so 0 means that the step has no user.
    pedido.IdUsuarioLiberacao = LerIdUsuarioEtapa(AObjeto, u"id_usuario_liberacao"_s);
    pedido.NomeUsuarioLiberacao = LerTextoJSON(AObjeto, u"nome_usuario_liberacao"_s);
    pedido.IdUsuarioFinalizacao = LerIdUsuarioEtapa(AObjeto, u"id_usuario_finalizacao"_s);
    pedido.NomeUsuarioFinalizacao = LerTextoJSON(AObjeto, u"nome_usuario_finalizacao"_s);
    pedido.IdUsuarioEstorno = LerIdUsuarioEtapa(AObjeto, u"id_usuario_estorno"_s);
    pedido.NomeUsuarioEstorno = LerTextoJSON(AObjeto, u"nome_usuario_estorno"_s);
    pedido.MotivoFinalizacao = LerTextoJSON(AObjeto, u"motivo_finalizacao"_s);
    pedido.MotivoEstorno = LerTextoJSON(AObjeto, u"motivo_estorno"_s);
    // These instants use the optional reader, so an order not yet released, finished or reversed
    // can still be read.
    pedido.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    pedido.AlteradoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"alterado_em_utc"_s);
    pedido.LiberadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"liberado_em_utc"_s);
    pedido.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    pedido.EstornadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"estornado_em_utc"_s);
    // Keep this value with the record: a later save sends it back in "versao", and the step
    // actions take it as AVersao.
    pedido.Versao = LerInteiro64JSON(AObjeto, u"versao"_s);
    // The list itself is required, so an order without items has to bring an empty array rather
    // than leave the member out.
    pedido.Itens =
        LerListaExigida<TCompraPedidoItem>(AResposta, AObjeto, u"itens"_s, CPedidoInvalido, LerItem);
    pedido.Parcelas = LerListaExigida<TCompraPedidoParcela>(AResposta, AObjeto, u"parcelas"_s,
                                                            CPedidoInvalido, LerParcelaPedido);
    return pedido;
}

// The products an order may take: "dados" and "tem_proxima_pagina" required, each presentation list too.
TMensagensListaAPI MensagensProdutosPedido()
{
    // The middle message is left empty, as in the set the constructor gives for the order list;
    // LerListaExigida fills all three instead.
    return {CProdutosPedidoInvalidos, QString(), CProdutosPedidoInvalidos};
}

} // namespace

TCompraPedido LerCompraPedidoDaResposta(const THTTPResposta &AResposta)
{
    return LerObjetoDaResposta(AResposta, CPedidoInvalido, LerPedidoCompra);
}

// Reads in three levels: the page calls lerProduto for each product, which in turn calls
// lerApresentacao for each presentation.
TCompraPedidoPaginaProdutos LerCompraPedidoPaginaProdutosDaResposta(const THTTPResposta &AResposta)
{
    // Gives the template instance a name for the product reader, which captures it by reference;
    // lerProduto must therefore not be kept beyond this call.
    const auto lerApresentacao =
        LerOpcaoApresentacaoJSON<TMembrosExigidosJSON, TCompraPedidoOpcaoApresentacao>;
    const auto lerProduto = [&lerApresentacao](const THTTPResposta &AResposta, const TJSONValor &AObjeto) {
        TCompraPedidoOpcaoProduto produto;
        produto.Id = LerInteiroJSON(AObjeto, u"id_produto"_s);
        produto.CodigoInterno = LerTextoJSON(AObjeto, u"codigo_interno"_s);
        produto.Descricao = LerTextoJSON(AObjeto, u"descricao_produto"_s);
        // A product without its presentation list refuses the page instead of appearing with
        // nothing to select.
        produto.Apresentacoes = LerListaExigida<TCompraPedidoOpcaoApresentacao>(
            AResposta, AObjeto, u"apresentacoes"_s, CProdutosPedidoInvalidos, lerApresentacao);
        return produto;
    };
    // Como turns the generic page into the type that callers use, with its Produtos list.
    return LerPaginaDaResposta<TCompraPedidoOpcaoProduto>(AResposta, MensagensProdutosPedido(), lerProduto)
        .Como<TCompraPedidoPaginaProdutos>();
}

namespace {

// Sends what is entered for a line. The sequence, the base quantities and the line total are left
// out, and LerItem reads them from the server's answer.
TJSONValor EscreverItemPedidoJSON(const TCompraPedidoGravacaoItem &AItem)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"id_produto_apresentacao"_s, TJSONValor::Inteiro(AItem.IdProdutoApresentacao));
    AdicionarNumeroDecimalJSON(objeto, u"quantidade_apresentacao"_s, AItem.QuantidadeApresentacao,
                               CCasasQuantidadePedido);
    AdicionarNumeroDecimalJSON(objeto, u"preco_unitario"_s, AItem.PrecoUnitario, CCasasPrecoPedido);
    // An item without a date of its own sends null, so the member is present in every item.
    objeto.AdicionarMembro(u"previsto_para"_s, DataApiOuNuloJSON(AItem.PrevistoPara));
    objeto.AdicionarMembro(u"observacao"_s, TJSONValor::Texto(AItem.Observacao));
    return objeto;
}

TJSONValor EscreverParcelaPedidoJSON(const TCompraPedidoGravacaoParcela &AParcela)
{
    TJSONValor objeto = TJSONValor::Objeto();
    // Written as text with no null form, unlike the item's "previsto_para", so the caller must
    // supply a due date.
    objeto.AdicionarMembro(u"vencimento_previsto"_s,
                           TJSONValor::Texto(TextoDataApi(AParcela.VencimentoPrevisto)));
    AdicionarNumeroDecimalJSON(objeto, u"valor_previsto"_s, AParcela.ValorPrevisto, CCasasValorPedido);
    return objeto;
}

} // namespace

namespace {

// Builds the body for a new order and for a changed one alike; the presence of "versao" is the
// only difference in its members.
TJSONValor EscreverPedidoCompraJSON(const TCompraPedidoGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"id_fornecedor"_s, TJSONValor::Inteiro(ADados.IdFornecedor));
    // Milliseconds are written even when they are zero, so a whole second such as 10:15:00 still
    // carries its three decimal digits.
    objeto.AdicionarMembro(u"pedido_em_utc"_s, TJSONValor::Texto(TextoInstanteUtc(
                                                   ADados.PedidoEmUtc, TMilissegundosInstante::Sempre)));
    objeto.AdicionarMembro(u"previsto_para"_s, DataApiOuNuloJSON(ADados.PrevistoPara));
    objeto.AdicionarMembro(u"condicao_pagamento"_s, TJSONValor::Texto(ADados.CondicaoPagamento));
    objeto.AdicionarMembro(u"observacao"_s, TJSONValor::Texto(ADados.Observacao));
    objeto.AdicionarMembro(u"forma_desconto"_s, TJSONValor::Texto(ADados.FormaDesconto));
    // The form, percentage and value of the discount are all sent as given. None is derived from
    // another here, so the caller must make them agree.
    AdicionarNumeroDecimalJSON(objeto, u"percentual_desconto"_s, ADados.PercentualDesconto, CCasasPercentual);
    AdicionarNumeroDecimalJSON(objeto, u"valor_desconto"_s, ADados.ValorDesconto, CCasasValorPedido);
    AdicionarNumeroDecimalJSON(objeto, u"valor_frete"_s, ADados.ValorFrete, CCasasValorPedido);
    AdicionarNumeroDecimalJSON(objeto, u"valor_seguro"_s, ADados.ValorSeguro, CCasasValorPedido);
    AdicionarNumeroDecimalJSON(objeto, u"valor_outras_despesas"_s, ADados.ValorOutrasDespesas,
                               CCasasValorPedido);
    // A new order has no version yet.
    if (ADados.Versao > 0)
        objeto.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(ADados.Versao));
    // Both lists go out in full, not just the lines that changed.
    objeto.AdicionarMembro(u"itens"_s, EscreverListaJSON(ADados.Itens, EscreverItemPedidoJSON));
    objeto.AdicionarMembro(u"parcelas"_s, EscreverListaJSON(ADados.Parcelas, EscreverParcelaPedidoJSON));
    return objeto;
}

} // namespace

// The description is filled by position, so its order must be kept. It holds two readers for
// different shapes: LerPedidoCompra for a whole order and LerCompraPedidoItemListagemJSON for a
// list row, which lacks most of the order's members.
TCompraPedidoAcessoRemoto::TCompraPedidoAcessoRemoto(THTTP *AHTTP,
                                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoDocumento(AHTTP, std::move(AContexto),
                             {CRotaPedido,
                              u"id_compra_pedido"_s,
                              CPedidoInvalido,
                              {CListaPedidosInvalida, QString(), CListaPedidosInvalida},
                              LerPedidoCompra,
                              EscreverPedidoCompraJSON,
                              LerCompraPedidoItemListagemJSON})
{}

// Uses the same writer the base class was given, so the text has the members of a save, and
// nothing is sent.
QString TCompraPedidoAcessoRemoto::DadosJSON(const TCompraPedidoGravacao &ADados)
{
    return TextoCorpoJSON(EscreverPedidoCompraJSON(ADados));
}

TCompraPedidoPagina TCompraPedidoAcessoRemoto::Listar(int APagina, int ATamanhoPagina,
                                                      const QString &APesquisa,
                                                      const QString &ASituacao) const
{
    // An empty filter is left out instead of being sent without a value: searching "abc" with no
    // situation adds "pesquisa" alone.
    TFiltrosLista filtros;
    if (!APesquisa.isEmpty())
        filtros.Membro(u"pesquisa"_s, APesquisa);
    if (!ASituacao.isEmpty())
        filtros.Membro(u"situacao"_s, ASituacao);
    return ListarPagina(APagina, ATamanhoPagina, filtros);
}

// Takes no version, unlike the steps below: the body is an empty JSON object, and the expected
// status is 201 because a new order is created. The order returned is the one in the answer.
TCompraPedido TCompraPedidoAcessoRemoto::Duplicar(qint64 AId) const
{
    return Acao(AId, u"duplicar"_s, u"{}"_s, 201);
}

// AVersao should be the version last read with this order; sending it lets the server tell a step
// asked for on an old copy from one on the current order.
TCompraPedido TCompraPedidoAcessoRemoto::Liberar(qint64 AId, qint64 AVersao) const
{
    return AcaoNaVersao(AId, u"liberar"_s, AVersao);
}

// Takes the same path as Liberar with a reason added. The order read back keeps that kind of text
// in MotivoFinalizacao, apart from the reversal's.
TCompraPedido TCompraPedidoAcessoRemoto::Finalizar(qint64 AId, qint64 AVersao, const QString &AMotivo) const
{
    return AcaoNaVersao(AId, u"finalizar"_s, AVersao, AMotivo);
}

TCompraPedido TCompraPedidoAcessoRemoto::Estornar(qint64 AId, qint64 AVersao, const QString &AMotivo) const
{
    return AcaoNaVersao(AId, u"estornar"_s, AVersao, AMotivo);
}

// Products are not orders, so ListarPagina and its row reader do not serve here: the path is built
// on the order's route and the answer goes to the product page reader.
TCompraPedidoPaginaProdutos
TCompraPedidoAcessoRemoto::ListarProdutosCompraveis(int APagina, int ATamanhoPagina,
                                                    const QString &APesquisa) const
{
    TFiltrosLista filtros;
    if (!APesquisa.isEmpty())
        filtros.Membro(u"pesquisa"_s, APesquisa);
    return LerCompraPedidoPaginaProdutosDaResposta(
        Requisitar(TVerboAPI::Get,
                   CaminhoDaPagina(Rota() + u"/opcoes-produtos"_s, APagina, ATamanhoPagina, filtros), 200));
}

// AProduto is emptied before anything else, so no earlier product remains in it when the answer is
// false or the request throws. An id of 0, as a line without product has, returns false without a
// request.
bool TCompraPedidoAcessoRemoto::ObterProdutoCompravel(int AIdProduto,
                                                      TCompraPedidoOpcaoProduto &AProduto) const
{
    AProduto = TCompraPedidoOpcaoProduto();
    if (AIdProduto <= 0)
        return false;
    // Asks by id on the same path as the search, and the answer is again a page, so the same
    // reader serves both.
    const TCompraPedidoPaginaProdutos pagina = LerCompraPedidoPaginaProdutosDaResposta(Requisitar(
        TVerboAPI::Get, Rota() + u"/opcoes-produtos?id_produto="_s + QString::number(AIdProduto), 200));
    // None or several: the server did not name one product, so none is taken.
    if (pagina.Produtos.size() != 1)
        return false;
    AProduto = pagina.Produtos.first();
    return true;
}
