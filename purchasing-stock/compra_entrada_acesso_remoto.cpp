/*
 * Turns the purchase-entry answers of the API into structs and the data of a save, a count or a
 * filter into requests. Reading goes from the outside in: an entry reads its items and documents,
 * a document its lines and instalments, a line its taxes, lots and links, with one TLeitor
 * carrying the response and the error message down to the nested lists. Writing mirrors that path
 * with a smaller set of members, since sums, costs and names are read but not sent. The
 * remote-access class hands the route, messages, reader and writer to its base, which supplies the
 * request helpers the methods call. An entry's version is read with it and goes back with a save,
 * a count and the other actions, so callers must keep the one they last received.
 */
#include "purchasing-stock/compra_entrada_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/domain/instante_utc.h"
#include "framework/domain/json_numero_decimal.h"
#include "framework/domain/rastreabilidade_json.h"
#include "framework/http/resposta_api.h"
#include "purchasing-stock/linha_produto_json.h"

using namespace Qt::Literals::StringLiterals;

// The answers are read leniently, member by member (TMembrosLenientesJSON): a text from any scalar, an
// integer or a flag only from its own JSON type (anything else is 0 or false), instants and decimals
// strictly, and every list member required, null being an empty list. A divergence row is the exception: each
// of its members must be there.

namespace {

// Used by the constructor alone; the methods build their paths from Rota(), so the route is
// changed here and nowhere else.
const QString CRota = u"/compras/entradas"_s;

// Scales of the members: quantities, factors and rates 6, prices 4, money 2, the base-unit costs 8.
constexpr int CCasasQuantidade = 6;
// The scales serve both directions: a rate or price is written with the constant it was read with.
// Changing one therefore changes what is accepted from the server and what is sent to it.
constexpr int CCasasAliquota = 6;
constexpr int CCasasPreco = 4;
constexpr int CCasasValor = 2;
// Used for reading only. A cost per base unit needs more places than money: 10.00 over 3 units is
// 3.33333333, which times 3 rounds back to 10.00, while 3.33 times 3 gives 9.99.
constexpr int CCasasCustoBase = 8;

// Shared by LerCompraEntradaDaResposta, the nested lists of LerEntrada and the base class, so a
// malformed entry is reported with the same words at whatever depth the problem is found.
const QString CEntradaInvalida = u"A API retornou uma entrada de compra inválida."_s;
const QString CListaInvalida = u"A API retornou uma lista de entradas inválida."_s;
const QString CDivergenciasInvalidas = u"A API retornou uma apuração de divergências inválida."_s;
const QString CPendentesInvalidos = u"A API retornou itens pendentes inválidos."_s;
const QString CLocaisInvalidos = u"A API retornou locais de estoque inválidos."_s;
const QString CProdutosInvalidos = u"A API retornou uma lista de produtos inválida."_s;
const QString CProdutoInvalido = u"A API retornou um produto inválido."_s;

// One reading of an answer: the response the list members refer to when an element is not an object.
class TLeitor final
{
public:
    // Keeps a reference to the response but its own copy of the message. The response must outlive
    // the reader, so callers hold it in a named variable or receive it as a parameter.
    TLeitor(const THTTPResposta &AResposta, const QString &AMensagem)
        : FResposta(AResposta)
        , FMensagem(AMensagem)
    {}

    // Reads the body again at each call, so callers take it once and work on the result.
    // LerEntrada does not need it, as it is handed an object that has already been read.
    TJSONValor Corpo() const { return LerObjetoDaResposta(FResposta, FMensagem); }

    // ALer gets just the element. A flat row passes its function directly; a row that has lists of
    // its own passes a lambda that also brings the reader along.
    template<class T, class FLeitor>
    QList<T> Lista(const TJSONValor &AObjeto, const QString &ANome, FLeitor ALer) const
    {
        // The response and message go with every list, so a bad element three levels down is still
        // refused in terms of the whole answer.
        return LerListaOuNuloDaResposta<T>(FResposta, AObjeto, ANome, FMensagem, ALer);
    }

    // A list a server may leave out: missing is empty, anything else as Lista.
    template<class T, class FLeitor>
    QList<T> ListaOpcional(const TJSONValor &AObjeto, const QString &ANome, FLeitor ALer) const
    {
        // Membro gives a null pointer for a missing member, and that case alone is settled here. A
        // member present with null, or with something that is not a list, still goes through Lista
        // and its rules.
        return AObjeto.Membro(ANome) ? Lista<T>(AObjeto, ANome, ALer) : QList<T>();
    }

private:
    // A reference, not a copy: a reader must not be stored beyond the call that owns the response.
    const THTTPResposta &FResposta;
    QString FMensagem;
};

// This wrapper and the ones for integers and flags fix the lenient policy in one place. A missing
// text gives no error here, so a member that must exist needs TextoExigido instead.
QString Texto(const TJSONValor &AObjeto, const QString &ANome)
{
    return TMembrosLenientesJSON::Texto(AObjeto, ANome);
}

int Inteiro(const TJSONValor &AObjeto, const QString &ANome)
{
    return TMembrosLenientesJSON::Inteiro(AObjeto, ANome);
}

// For entry, document, order, lot and serial ids, and for numbers and versions. Supplier, product,
// user and stock-location ids use Inteiro. The choice must suit the width of the field, since an
// int ends at 2147483647.
qint64 Inteiro64(const TJSONValor &AObjeto, const QString &ANome)
{
    return LerInteiro64SeTipadoJSON(AObjeto, ANome);
}

bool Booleano(const TJSONValor &AObjeto, const QString &ANome)
{
    return TMembrosLenientesJSON::Booleano(AObjeto, ANome);
}

// Goes past the lenient members on purpose: a quantity or an amount silently read as zero would
// look like a real value. The caller passes the scale of the member, one of the constants above.
TNumeroDecimal Decimal(const TJSONValor &AObjeto, const QString &ANome, int ACasas)
{
    return LerNumeroDecimalJSON(AObjeto, ANome, ACasas);
}

// A lot's date is stock data: one the client cannot read refuses the answer (as the lot page and the stock
// documents do) instead of going back to the server as no date. Missing, null or empty is no date.
TRastreabilidadeDataParcial DataParcial(const TJSONValor &AObjeto, const QString &ANome)
{
    return LerDataParcialJSON(AObjeto, ANome);
}

// An invoice lot's date, "yyyy-mm-dd", as strictly.
QDate DataLoteNota(const TJSONValor &AObjeto, const QString &ANome)
{
    // The three ways of sending no date are settled first. After this test an invalid result can
    // no longer mean "no date", so it can be treated as an error.
    const TJSONValor *membro = AObjeto.Membro(ANome);
    if (!membro || membro->EhNulo() || (membro->EhTexto() && membro->ValorTexto().isEmpty()))
        return QDate();
    // Anything else that is present gets here, a number included, not just a text. For example ""
    // has already returned an empty QDate, while a text that yields no valid date ends in the
    // exception below.
    const QDate data = LerDataApiJSON(AObjeto, ANome);
    if (!data.isValid())
        throw EInvalidOpException(Formatar(u"A API retornou uma data inválida em %s."_s, ANome));
    return data;
}

// A lot of the received goods, whose dates may be partial. The lots of an invoice line share the
// member names but have full dates and their own reader, LerLoteDocumento.
TRastreabilidadeLote LerLote(const TJSONValor &AObjeto)
{
    TRastreabilidadeLote lote;
    lote.Id = Inteiro64(AObjeto, u"id_produto_lote"_s);
    lote.Codigo = Texto(AObjeto, u"codigo_lote"_s);
    lote.FabricadoEm = DataParcial(AObjeto, u"fabricado_em"_s);
    lote.ValidoAte = DataParcial(AObjeto, u"valido_ate"_s);
    lote.QuantidadeBase = Decimal(AObjeto, u"quantidade_base"_s, CCasasQuantidade);
    return lote;
}

// A serial number names its lot by id and by code; without a lot, the id comes out as 0.
TRastreabilidadeSerie LerSerie(const TJSONValor &AObjeto)
{
    TRastreabilidadeSerie serie;
    serie.Id = Inteiro64(AObjeto, u"id_produto_numero_serie"_s);
    serie.Numero = Texto(AObjeto, u"numero_serie"_s);
    serie.IdLote = Inteiro64(AObjeto, u"id_produto_lote"_s);
    serie.CodigoLote = Texto(AObjeto, u"codigo_lote"_s);
    return serie;
}

// Reads one received line. The reader is needed just for the two lists at the end; the other
// members come straight from the object.
TCompraEntradaItem LerItemEntrada(const TLeitor &ALeitor, const TJSONValor &AObjeto)
{
    TCompraEntradaItem item;
    item.Id = Inteiro64(AObjeto, u"id_compra_entrada_item"_s);
    item.Sequencia = Inteiro(AObjeto, u"sequencia"_s);
    item.IdCompraPedidoItem = Inteiro64(AObjeto, u"id_compra_pedido_item"_s);
    item.IdCompraPedido = Inteiro64(AObjeto, u"id_compra_pedido"_s);
    item.NumeroPedido = Inteiro64(AObjeto, u"numero_pedido"_s);
    item.IdLocalEstoque = Inteiro(AObjeto, u"id_local_estoque"_s);
    item.CodigoLocalEstoque = Texto(AObjeto, u"codigo_local_estoque"_s);
    item.DescricaoLocalEstoque = Texto(AObjeto, u"descricao_local_estoque"_s);
    // Fills the product members of the struct it is given. The invoice lines and the pending order
    // lines go through the same helper, so a change to those field names has to be made in all
    // three structs.
    LerProdutoDaLinhaJSON<TMembrosLenientesJSON>(AObjeto, item);
    item.ControlaEstoque = Booleano(AObjeto, u"controla_estoque"_s);
    item.Rastreabilidade = LerRastreabilidadeDaLinhaJSON<TMembrosLenientesJSON>(AObjeto);
    LerQuantidadeDaLinhaJSON(AObjeto, item);
    item.QuantidadeBase = Decimal(AObjeto, u"quantidade_base"_s, CCasasQuantidade);
    // The linked quantity and cost are taken as sent. They are not added up from the links of the
    // documents, so they do not follow edits made to those links on the client.
    item.QuantidadeBaseVinculada = Decimal(AObjeto, u"quantidade_base_vinculada"_s, CCasasQuantidade);
    item.ValorCustoVinculado = Decimal(AObjeto, u"valor_custo_vinculado"_s, CCasasValor);
    item.Observacao = Texto(AObjeto, u"observacao"_s);
    item.SiglaUnidadeBase = Texto(AObjeto, u"sigla_unidade_base"_s);
    // Both lists must be in the answer, if only as null. An invoice line is more tolerant about
    // its "lotes".
    item.Lotes = ALeitor.Lista<TRastreabilidadeLote>(AObjeto, u"lotes"_s, LerLote);
    item.Series = ALeitor.Lista<TRastreabilidadeSerie>(AObjeto, u"series"_s, LerSerie);
    return item;
}

// Taxes and invoice lots come back in the form they were written, so a reopened line saves what it had.
TCompraDocumentoTributo LerTributo(const TJSONValor &AObjeto)
{
    TCompraDocumentoTributo tributo;
    tributo.TipoTributo = Texto(AObjeto, u"tipo_tributo"_s);
    // Text, not a number, so a code such as "060" keeps its leading zero when the line is saved
    // again.
    tributo.CodigoSituacao = Texto(AObjeto, u"codigo_situacao"_s);
    tributo.BaseCalculo = Decimal(AObjeto, u"base_calculo"_s, CCasasValor);
    tributo.Aliquota = Decimal(AObjeto, u"aliquota"_s, CCasasAliquota);
    // The amount is taken as sent and not worked out from base and rate: for 100.00 at 18 the
    // server's own figure stands, even where its rounding differs by a cent.
    tributo.ValorTributo = Decimal(AObjeto, u"valor_tributo"_s, CCasasValor);
    tributo.ValorCredito = Decimal(AObjeto, u"valor_credito"_s, CCasasValor);
    return tributo;
}

// The sequence is read, but EscreverLoteDocumentoJSON does not send it back. The other four
// members make the round trip.
TCompraDocumentoLote LerLoteDocumento(const TJSONValor &AObjeto)
{
    TCompraDocumentoLote lote;
    lote.Sequencia = Inteiro(AObjeto, u"sequencia"_s);
    lote.CodigoLote = Texto(AObjeto, u"codigo_lote"_s);
    lote.QuantidadeLote = Decimal(AObjeto, u"quantidade_lote"_s, CCasasQuantidade);
    lote.FabricadoEm = DataLoteNota(AObjeto, u"fabricado_em"_s);
    lote.ValidoAte = DataLoteNota(AObjeto, u"valido_ate"_s);
    return lote;
}

// Ties an invoice line to a received line by the sequence of that line, not by its id: 2 stands
// for the entry item whose Sequencia is 2. The cost is read only; a save sends just the sequence
// and the quantity.
TCompraDocumentoVinculo LerVinculo(const TJSONValor &AObjeto)
{
    TCompraDocumentoVinculo vinculo;
    vinculo.SequenciaItemEntrada = Inteiro(AObjeto, u"sequencia_item_entrada"_s);
    vinculo.QuantidadeBase = Decimal(AObjeto, u"quantidade_base"_s, CCasasQuantidade);
    vinculo.ValorCusto = Decimal(AObjeto, u"valor_custo"_s, CCasasValor);
    return vinculo;
}

// Only the members the server sends; the rest of the breakdown stays zero.
TCompraDocumentoCustoItem LerCusto(const TJSONValor &AObjeto)
{
    TCompraDocumentoCustoItem custo;
    // The whole cost is money with two places, while the two values per base unit below have
    // eight. Swapping the scales would lose digits in the unit costs.
    custo.ValorCustoAquisicao = Decimal(AObjeto, u"custo_aquisicao"_s, CCasasValor);
    custo.CustoAquisicaoBase = Decimal(AObjeto, u"custo_aquisicao_base"_s, CCasasCustoBase);
    custo.PrecoLiquidoBase = Decimal(AObjeto, u"preco_liquido_base"_s, CCasasCustoBase);
    custo.ValorTributosNaoRecuperaveis = Decimal(AObjeto, u"valor_tributos_nao_recuperaveis"_s, CCasasValor);
    custo.ValorTributosRecuperaveis = Decimal(AObjeto, u"valor_tributos_recuperaveis"_s, CCasasValor);
    return custo;
}

// Reads an invoice line: the product as registered here next to the supplier's own code,
// description and unit. The sequence, conversion factor, base quantity, product value, total and
// cost come from the server and are not part of what EscreverItemDocumentoJSON sends.
TCompraDocumentoItem LerItemDocumento(const TLeitor &ALeitor, const TJSONValor &AObjeto)
{
    TCompraDocumentoItem item;
    item.Sequencia = Inteiro(AObjeto, u"sequencia"_s);
    LerProdutoDaLinhaJSON<TMembrosLenientesJSON>(AObjeto, item);
    item.CodigoFornecedor = Texto(AObjeto, u"codigo_fornecedor"_s);
    item.DescricaoFornecedor = Texto(AObjeto, u"descricao_fornecedor"_s);
    item.GTIN = Texto(AObjeto, u"gtin"_s);
    item.UnidadeFornecedor = Texto(AObjeto, u"unidade_fornecedor"_s);
    item.QuantidadeDocumento = Decimal(AObjeto, u"quantidade_documento"_s, CCasasQuantidade);
    // The factor shares the scale of quantities. The base quantity on the next line is read rather
    // than multiplied here: a line of 2 with factor 12 shows whatever base quantity the server
    // sent for it.
    item.FatorConversao = Decimal(AObjeto, u"fator_conversao"_s, CCasasQuantidade);
    item.QuantidadeBase = Decimal(AObjeto, u"quantidade_base"_s, CCasasQuantidade);
    item.PrecoUnitario = Decimal(AObjeto, u"preco_unitario"_s, CCasasPreco);
    item.ValorProduto = Decimal(AObjeto, u"valor_produto"_s, CCasasValor);
    item.ValorDesconto = Decimal(AObjeto, u"valor_desconto"_s, CCasasValor);
    item.ValorFrete = Decimal(AObjeto, u"valor_frete"_s, CCasasValor);
    item.ValorSeguro = Decimal(AObjeto, u"valor_seguro"_s, CCasasValor);
    item.ValorOutrasDespesas = Decimal(AObjeto, u"valor_outras_despesas"_s, CCasasValor);
    item.ValorTotal = Decimal(AObjeto, u"valor_total"_s, CCasasValor);
    // The fiscal codes stay text throughout. An NCM can begin with 0, and a number would drop that
    // digit.
    item.NCM = Texto(AObjeto, u"ncm"_s);
    item.CEST = Texto(AObjeto, u"cest"_s);
    item.CFOP = Texto(AObjeto, u"cfop"_s);
    item.OrigemMercadoria = Texto(AObjeto, u"origem_mercadoria"_s);
    item.Bonificacao = Booleano(AObjeto, u"bonificacao"_s);
    item.Observacao = Texto(AObjeto, u"observacao"_s);
    item.Custo = LerCusto(AObjeto);
    // A server that keeps no taxes or invoice lots of its own leaves them out.
    item.Tributos = ALeitor.ListaOpcional<TCompraDocumentoTributo>(AObjeto, u"tributos"_s, LerTributo);
    // Same member name as in a received line, but another struct and reader: these are the lots
    // printed on the invoice, with full dates.
    item.Lotes = ALeitor.ListaOpcional<TCompraDocumentoLote>(AObjeto, u"lotes"_s, LerLoteDocumento);
    // Required on the way in, though the writer leaves the member out for a line without links. A
    // server must therefore answer with a list or null even when it was sent nothing.
    item.Vinculos = ALeitor.Lista<TCompraDocumentoVinculo>(AObjeto, u"vinculos"_s, LerVinculo);
    return item;
}

// The settled amount and the sequence are information for the client; a save sends the number, due
// date and value of the instalment.
TCompraDocumentoParcela LerParcela(const TJSONValor &AObjeto)
{
    TCompraDocumentoParcela parcela;
    parcela.Sequencia = Inteiro(AObjeto, u"sequencia"_s);
    parcela.NumeroParcela = Texto(AObjeto, u"numero_parcela"_s);
    parcela.Vencimento = LerDataApiJSON(AObjeto, u"vencimento"_s);
    parcela.ValorParcela = Decimal(AObjeto, u"valor_parcela"_s, CCasasValor);
    parcela.ValorLiquidado = Decimal(AObjeto, u"valor_liquidado"_s, CCasasValor);
    return parcela;
}

// Reads one invoice of the entry with its lines and instalments. The order of the last steps
// matters, because the payment flag can depend on the instalments.
TCompraDocumento LerDocumento(const TLeitor &ALeitor, const TJSONValor &AObjeto)
{
    TCompraDocumento documento;
    documento.Id = Inteiro64(AObjeto, u"id_compra_documento"_s);
    documento.UUID = Texto(AObjeto, u"uuid_compra_documento"_s);
    documento.TipoDocumento = Texto(AObjeto, u"tipo_documento"_s);
    documento.OrigemDocumento = Texto(AObjeto, u"origem_documento"_s);
    documento.ModeloDocumento = Texto(AObjeto, u"modelo_documento"_s);
    documento.SerieDocumento = Texto(AObjeto, u"serie_documento"_s);
    documento.NumeroDocumento = Texto(AObjeto, u"numero_documento"_s);
    documento.ChaveAcesso = Texto(AObjeto, u"chave_acesso"_s);
    // An optional instant, like the others in this struct: a document that was not finalized or
    // reversed has no such moment, and that must not refuse the answer.
    documento.EmitidoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"emitido_em_utc"_s);
    documento.Situacao = Texto(AObjeto, u"situacao"_s);
    documento.ValorProdutos = Decimal(AObjeto, u"valor_produtos"_s, CCasasValor);
    documento.ValorFrete = Decimal(AObjeto, u"valor_frete"_s, CCasasValor);
    documento.ValorSeguro = Decimal(AObjeto, u"valor_seguro"_s, CCasasValor);
    documento.ValorDesconto = Decimal(AObjeto, u"valor_desconto"_s, CCasasValor);
    documento.ValorOutrasDespesas = Decimal(AObjeto, u"valor_outras_despesas"_s, CCasasValor);
    documento.ValorTotal = Decimal(AObjeto, u"valor_total"_s, CCasasValor);
    documento.Observacao = Texto(AObjeto, u"observacao"_s);
    documento.IdUsuarioCriacao = Inteiro(AObjeto, u"id_usuario_criacao"_s);
    documento.NomeUsuarioCriacao = Texto(AObjeto, u"nome_usuario_criacao"_s);
    documento.IdUsuarioFinalizacao = Inteiro(AObjeto, u"id_usuario_finalizacao"_s);
    documento.NomeUsuarioFinalizacao = Texto(AObjeto, u"nome_usuario_finalizacao"_s);
    documento.IdUsuarioEstorno = Inteiro(AObjeto, u"id_usuario_estorno"_s);
    documento.NomeUsuarioEstorno = Texto(AObjeto, u"nome_usuario_estorno"_s);
    documento.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    documento.AlteradoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"alterado_em_utc"_s);
    documento.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    documento.EstornadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"estornado_em_utc"_s);
    documento.Versao = Inteiro64(AObjeto, u"versao"_s);
    // The lambda is there because a list reader takes one argument, while a document line also
    // needs the reader for its own lists. Capturing by reference is enough, as the finished list
    // is returned before ALeitor goes out of scope.
    documento.Itens =
        ALeitor.Lista<TCompraDocumentoItem>(AObjeto, u"itens"_s, [&ALeitor](const TJSONValor &AItem) {
            return LerItemDocumento(ALeitor, AItem);
        });
    // Must be read before the payment flag below, whose fallback asks whether this list is empty.
    // Moved after it, every document without the flag would count as having no payment.
    documento.Parcelas = ALeitor.Lista<TCompraDocumentoParcela>(AObjeto, u"parcelas"_s, LerParcela);
    // Read back, so that saving a document without instalments keeps what the user chose; a server that
    // does not keep the choice leaves it out, and a document without instalments is then one without
    // payment, never one that turns payable on the next save.
    const TJSONValor *semPagamento = AObjeto.Membro(u"sem_pagamento"_s);
    // A flag that is present wins: false with no instalments stays false. Missing or null falls
    // back to the list: two instalments give false, none gives true. The null test is needed
    // because the lenient reader would turn null into false and so skip the fallback.
    documento.SemPagamento = semPagamento && !semPagamento->EhNulo() ? Booleano(AObjeto, u"sem_pagamento"_s)
                                                                     : documento.Parcelas.isEmpty();
    return documento;
}

// Takes the response as well as the object, the shape that both LerObjetoDaResposta and the base
// class are given it for. The response is needed only to build the reader for the nested lists.
TCompraEntrada LerEntrada(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    // One reader for the whole entry; items and documents share it through the lambdas below,
    // which run while it is still alive.
    const TLeitor leitor(AResposta, CEntradaInvalida);
    TCompraEntrada entrada;
    entrada.Id = Inteiro64(AObjeto, u"id_compra_entrada"_s);
    entrada.UUID = Texto(AObjeto, u"uuid_compra_entrada"_s);
    entrada.IdEmpresa = Inteiro(AObjeto, u"id_empresa"_s);
    entrada.IdUnidade = Inteiro(AObjeto, u"id_unidade_operacional"_s);
    entrada.IdFornecedor = Inteiro(AObjeto, u"id_fornecedor"_s);
    entrada.NomeFornecedor = Texto(AObjeto, u"nome_fornecedor"_s);
    entrada.CPFouCNPJFornecedor = Texto(AObjeto, u"cpf_cnpj_fornecedor"_s);
    entrada.Numero = Inteiro64(AObjeto, u"numero_entrada"_s);
    entrada.Situacao = Texto(AObjeto, u"situacao"_s);
    entrada.RecebidoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"recebido_em_utc"_s);
    entrada.Observacao = Texto(AObjeto, u"observacao"_s);
    entrada.MotivoEstorno = Texto(AObjeto, u"motivo_estorno"_s);
    entrada.IdUsuarioCriacao = Inteiro(AObjeto, u"id_usuario_criacao"_s);
    entrada.NomeUsuarioCriacao = Texto(AObjeto, u"nome_usuario_criacao"_s);
    entrada.IdUsuarioFinalizacao = Inteiro(AObjeto, u"id_usuario_finalizacao"_s);
    entrada.NomeUsuarioFinalizacao = Texto(AObjeto, u"nome_usuario_finalizacao"_s);
    // The last count; absent members mean the goods were never counted.
    entrada.IdUsuarioConferencia = Inteiro(AObjeto, u"id_usuario_conferencia"_s);
    entrada.NomeUsuarioConferencia = Texto(AObjeto, u"nome_usuario_conferencia"_s);
    entrada.ConferidoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"conferido_em_utc"_s);
    entrada.IdUsuarioEstorno = Inteiro(AObjeto, u"id_usuario_estorno"_s);
    entrada.NomeUsuarioEstorno = Texto(AObjeto, u"nome_usuario_estorno"_s);
    entrada.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    entrada.AlteradoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"alterado_em_utc"_s);
    entrada.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    entrada.EstornadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"estornado_em_utc"_s);
    // Finalizar, Estornar, Conferir and a save carry this number back. After any of them, the
    // version in the returned entry replaces this one.
    entrada.Versao = Inteiro64(AObjeto, u"versao"_s);
    entrada.Itens = leitor.Lista<TCompraEntradaItem>(
        AObjeto, u"itens"_s, [&leitor](const TJSONValor &AItem) { return LerItemEntrada(leitor, AItem); });
    // Links inside the documents are kept as sequences and not resolved to items here, so it makes
    // no difference that items are read first.
    entrada.Documentos = leitor.Lista<TCompraDocumento>(
        AObjeto, u"documentos"_s, [&leitor](const TJSONValor &ADoc) { return LerDocumento(leitor, ADoc); });
    return entrada;
}

// The lists of the entry screens: "dados" required, null as none, and a page's "tem_proxima_pagina" read
// leniently.
TMensagensListaAPI MensagensListaEntrada(const QString &AMensagem)
{
    // Filled by position, so a reordering of the members of TMensagensListaAPI would put the texts
    // in the wrong places. The two options are set by name afterwards.
    TMensagensListaAPI mensagens{AMensagem, QString(), AMensagem};
    mensagens.NuloComoVazio = true;
    mensagens.ProximaPaginaTolerante = true;
    return mensagens;
}

} // namespace

// The way in for code outside this unit that holds a response with an entry. It uses the same
// reader and message as the base class, so an entry looks the same whichever request brought it.
TCompraEntrada LerCompraEntradaDaResposta(const THTTPResposta &AResposta)
{
    return LerObjetoDaResposta(AResposta, CEntradaInvalida, LerEntrada);
}

// A row of the list is a summary with a document number, a total and a count of items, not the
// items themselves. The full entry has to be fetched before it can be edited. The version comes
// along with the row.
TCompraEntradaItemListagem LerCompraEntradaItemListagemJSON(const TJSONValor &AObjeto)
{
    TCompraEntradaItemListagem linha;
    linha.Id = Inteiro64(AObjeto, u"id_compra_entrada"_s);
    linha.Numero = Inteiro64(AObjeto, u"numero_entrada"_s);
    linha.IdFornecedor = Inteiro(AObjeto, u"id_fornecedor"_s);
    linha.NomeFornecedor = Texto(AObjeto, u"nome_fornecedor"_s);
    linha.Situacao = Texto(AObjeto, u"situacao"_s);
    linha.RecebidoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"recebido_em_utc"_s);
    linha.NumeroDocumento = Texto(AObjeto, u"numero_documento"_s);
    linha.ValorTotal = Decimal(AObjeto, u"valor_total"_s, CCasasValor);
    linha.QuantidadeItens = Inteiro(AObjeto, u"quantidade_itens"_s);
    linha.Versao = Inteiro64(AObjeto, u"versao"_s);
    return linha;
}

namespace {

// Every member of a row is required: a row that lost one would record a divergence on the wrong line.
QString TextoExigido(const TJSONValor &AObjeto, const QString &ANome)
{
    // Called for its check, with the result dropped. The lenient read that follows could not tell
    // a missing member from an empty text.
    LerMembroExigidoJSON(AObjeto, ANome);
    return Texto(AObjeto, ANome);
}

int InteiroExigido(const TJSONValor &AObjeto, const QString &ANome)
{
    // Enforces that the member exists, not that it has the right type: the lenient read still
    // gives 0 for a product id sent as the text "7".
    LerMembroExigidoJSON(AObjeto, ANome);
    return Inteiro(AObjeto, ANome);
}

// Reads one difference found between invoice and received goods. Texts and integers go through the
// required readers, so a new member added here should do the same.
TCompraDivergenciaApurada LerDivergencia(const TJSONValor &AObjeto)
{
    TCompraDivergenciaApurada divergencia;
    divergencia.TipoDivergencia = TextoExigido(AObjeto, u"tipo_divergencia"_s);
    divergencia.IdProduto = InteiroExigido(AObjeto, u"id_produto"_s);
    divergencia.CodigoInterno = TextoExigido(AObjeto, u"codigo_interno"_s);
    divergencia.DescricaoProduto = TextoExigido(AObjeto, u"descricao_produto"_s);
    divergencia.SiglaUnidadeMedida = TextoExigido(AObjeto, u"sigla_unidade_medida"_s);
    // Says how many places the unit has. It does not affect the reading below, where the quantity
    // is taken with six places even for a unit that has none.
    divergencia.CasasDecimaisQuantidade = InteiroExigido(AObjeto, u"casas_decimais_quantidade"_s);
    // Two separate positions: the line in the document and the line in the entry. They are not
    // interchangeable, as the two lists are numbered on their own.
    divergencia.SequenciaDocumento = InteiroExigido(AObjeto, u"sequencia_documento"_s);
    divergencia.SequenciaEntrada = InteiroExigido(AObjeto, u"sequencia_entrada"_s);
    // The decimals use the strict reader directly; there is no lenient step in front of which a
    // presence check would be needed.
    divergencia.QuantidadeBase = Decimal(AObjeto, u"quantidade_base"_s, CCasasQuantidade);
    divergencia.ValorDivergente = Decimal(AObjeto, u"valor_divergente"_s, CCasasValor);
    return divergencia;
}

// Reads an order line that still has goods to come. It has no nested list, so RequisitarLista can
// take this function as it is.
TCompraEntradaItemPendentePedido LerPendente(const TJSONValor &AObjeto)
{
    TCompraEntradaItemPendentePedido item;
    item.IdCompraPedidoItem = Inteiro64(AObjeto, u"id_compra_pedido_item"_s);
    item.IdCompraPedido = Inteiro64(AObjeto, u"id_compra_pedido"_s);
    item.NumeroPedido = Inteiro64(AObjeto, u"numero_pedido"_s);
    item.PedidoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"pedido_em_utc"_s);
    item.Sequencia = Inteiro(AObjeto, u"sequencia"_s);
    LerProdutoDaLinhaJSON<TMembrosLenientesJSON>(AObjeto, item);
    item.ControlaEstoque = Booleano(AObjeto, u"controla_estoque"_s);
    item.Rastreabilidade = LerRastreabilidadeDaLinhaJSON<TMembrosLenientesJSON>(AObjeto);
    item.FatorConversao = Decimal(AObjeto, u"fator_conversao"_s, CCasasQuantidade);
    item.PrecoUnitario = Decimal(AObjeto, u"preco_unitario"_s, CCasasPreco);
    // Ordered, received and open quantities are three values from the server; the balance is not
    // subtracted here. With 120 ordered and 48 received, 72 is expected in base units, and at
    // factor 12 that is 6 in the unit of the order line.
    item.QuantidadePedidaBase = Decimal(AObjeto, u"quantidade_pedida_base"_s, CCasasQuantidade);
    item.QuantidadeRecebidaBase = Decimal(AObjeto, u"quantidade_recebida_base"_s, CCasasQuantidade);
    item.QuantidadeSaldoBase = Decimal(AObjeto, u"quantidade_saldo_base"_s, CCasasQuantidade);
    item.QuantidadeSaldoApresentacao = Decimal(AObjeto, u"quantidade_saldo_apresentacao"_s, CCasasQuantidade);
    item.SiglaUnidadeBase = Texto(AObjeto, u"sigla_unidade_base"_s);
    return item;
}

// The id read here is the kind that a received line or a count sends back as "id_local_estoque".
TCompraEntradaOpcaoLocal LerLocal(const TJSONValor &AObjeto)
{
    TCompraEntradaOpcaoLocal local;
    local.Id = Inteiro(AObjeto, u"id_local_estoque"_s);
    local.Codigo = Texto(AObjeto, u"codigo"_s);
    local.Descricao = Texto(AObjeto, u"descricao_local_estoque"_s);
    local.Principal = Booleano(AObjeto, u"principal"_s);
    return local;
}

// Needs the reader because each product brings the list of its presentations. It serves both the
// page of products and the single product, each with its own error message.
TCompraEntradaOpcaoProduto LerProduto(const TLeitor &ALeitor, const TJSONValor &AObjeto)
{
    TCompraEntradaOpcaoProduto produto;
    produto.Id = Inteiro(AObjeto, u"id_produto"_s);
    produto.CodigoInterno = Texto(AObjeto, u"codigo_interno"_s);
    produto.Descricao = Texto(AObjeto, u"descricao_produto"_s);
    produto.ControlaEstoque = Booleano(AObjeto, u"controla_estoque"_s);
    produto.Rastreabilidade = LerRastreabilidadeDaLinhaJSON<TMembrosLenientesJSON>(AObjeto);
    // The template arguments pick the lenient policy and the row type, which leaves a plain
    // function of one object. The presentations matter for saving: lines are sent with a
    // presentation id and no product id.
    produto.Apresentacoes = ALeitor.Lista<TCompraEntradaOpcaoApresentacao>(
        AObjeto, u"apresentacoes"_s,
        LerOpcaoApresentacaoJSON<TMembrosLenientesJSON, TCompraEntradaOpcaoApresentacao>);
    return produto;
}

// Reverses the reading, where a null id became 0: 15 is written as 15, while 0 or a negative id is
// written as null and not as a reference to a record 0.
TJSONValor IdOuNuloJSON(qint64 AId)
{
    return AId > 0 ? TJSONValor::Inteiro(AId) : TJSONValor::Nulo();
}

// Writes what the user can set on a received line. No sequence is sent, although the links of the
// documents name lines by sequence, so the order of the list is what ties a link to its line. Do
// not sort or filter the items before writing.
TJSONValor EscreverItemEntradaJSON(const TCompraEntradaGravacaoItem &AItem)
{
    TJSONValor objeto = TJSONValor::Objeto();
    // A line received without an order still carries the member, as null.
    objeto.AdicionarMembro(u"id_compra_pedido_item"_s, IdOuNuloJSON(AItem.IdCompraPedidoItem));
    objeto.AdicionarMembro(u"id_local_estoque"_s, TJSONValor::Inteiro(AItem.IdLocalEstoque));
    objeto.AdicionarMembro(u"id_produto_apresentacao"_s, TJSONValor::Inteiro(AItem.IdProdutoApresentacao));
    AdicionarNumeroDecimalJSON(objeto, u"quantidade_apresentacao"_s, AItem.QuantidadeApresentacao,
                               CCasasQuantidade);
    objeto.AdicionarMembro(u"observacao"_s, TJSONValor::Texto(AItem.Observacao));
    // The same call and mode as in DadosConferenciaJSON, so lots and serial numbers have one form
    // in a save and in a count.
    AdicionarRastreabilidadeJSON(objeto, AItem.Lotes, AItem.Series, TDesconhecidoJSON::Nulo);
    return objeto;
}

// The counterpart of LerTributo, member for member and with the same scales. A member added to one
// belongs in the other, or a reopened document would lose it on the next save.
TJSONValor EscreverTributoJSON(const TCompraDocumentoGravacaoTributo &ATributo)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"tipo_tributo"_s, TJSONValor::Texto(ATributo.TipoTributo));
    objeto.AdicionarMembro(u"codigo_situacao"_s, TJSONValor::Texto(ATributo.CodigoSituacao));
    AdicionarNumeroDecimalJSON(objeto, u"base_calculo"_s, ATributo.BaseCalculo, CCasasValor);
    AdicionarNumeroDecimalJSON(objeto, u"aliquota"_s, ATributo.Aliquota, CCasasAliquota);
    AdicionarNumeroDecimalJSON(objeto, u"valor_tributo"_s, ATributo.ValorTributo, CCasasValor);
    AdicionarNumeroDecimalJSON(objeto, u"valor_credito"_s, ATributo.ValorCredito, CCasasValor);
    return objeto;
}

TJSONValor EscreverLoteDocumentoJSON(const TCompraDocumentoGravacaoLote &ALote)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"codigo_lote"_s, TJSONValor::Texto(ALote.CodigoLote));
    AdicionarNumeroDecimalJSON(objeto, u"quantidade_lote"_s, ALote.QuantidadeLote, CCasasQuantidade);
    // The counterpart of DataLoteNota: a lot without a date has an empty QDate in memory and goes
    // out as null.
    objeto.AdicionarMembro(u"fabricado_em"_s, DataApiOuNuloJSON(ALote.FabricadoEm));
    objeto.AdicionarMembro(u"valido_ate"_s, DataApiOuNuloJSON(ALote.ValidoAte));
    return objeto;
}

// Sends the invoice line as entered. Totals, base quantity, factor and cost are left to the
// server, so a value the client shows for them is not taken over by saving.
TJSONValor EscreverItemDocumentoJSON(const TCompraDocumentoGravacaoItem &AItem)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"id_produto_apresentacao"_s, TJSONValor::Inteiro(AItem.IdProdutoApresentacao));
    objeto.AdicionarMembro(u"codigo_fornecedor"_s, TJSONValor::Texto(AItem.CodigoFornecedor));
    objeto.AdicionarMembro(u"descricao_fornecedor"_s, TJSONValor::Texto(AItem.DescricaoFornecedor));
    objeto.AdicionarMembro(u"gtin"_s, TJSONValor::Texto(AItem.GTIN));
    objeto.AdicionarMembro(u"unidade_fornecedor"_s, TJSONValor::Texto(AItem.UnidadeFornecedor));
    AdicionarNumeroDecimalJSON(objeto, u"quantidade_documento"_s, AItem.QuantidadeDocumento,
                               CCasasQuantidade);
    // Prices have four places and the amounts after it two, as in LerItemDocumento: a price of
    // 1.2345 is not cut to cents before the server multiplies it.
    AdicionarNumeroDecimalJSON(objeto, u"preco_unitario"_s, AItem.PrecoUnitario, CCasasPreco);
    AdicionarNumeroDecimalJSON(objeto, u"valor_desconto"_s, AItem.ValorDesconto, CCasasValor);
    AdicionarNumeroDecimalJSON(objeto, u"valor_frete"_s, AItem.ValorFrete, CCasasValor);
    AdicionarNumeroDecimalJSON(objeto, u"valor_seguro"_s, AItem.ValorSeguro, CCasasValor);
    AdicionarNumeroDecimalJSON(objeto, u"valor_outras_despesas"_s, AItem.ValorOutrasDespesas, CCasasValor);
    objeto.AdicionarMembro(u"cfop"_s, TJSONValor::Texto(AItem.CFOP));
    objeto.AdicionarMembro(u"ncm"_s, TJSONValor::Texto(AItem.NCM));
    objeto.AdicionarMembro(u"cest"_s, TJSONValor::Texto(AItem.CEST));
    objeto.AdicionarMembro(u"origem_mercadoria"_s, TJSONValor::Texto(AItem.OrigemMercadoria));
    objeto.AdicionarMembro(u"bonificacao"_s, TJSONValor::Booleano(AItem.Bonificacao));
    objeto.AdicionarMembro(u"observacao"_s, TJSONValor::Texto(AItem.Observacao));
    // Taxes and lots are written even when there are none, unlike the links below. An emptied list
    // therefore reaches the server as a list and not as silence.
    objeto.AdicionarMembro(u"tributos"_s, EscreverListaJSON(AItem.Tributos, EscreverTributoJSON));
    objeto.AdicionarMembro(u"lotes"_s, EscreverListaJSON(AItem.Lotes, EscreverLoteDocumentoJSON));
    // A line not matched to any received line yet carries no member at all.
    if (!AItem.Vinculos.isEmpty()) {
        // Each row is completed before it joins the list, and the list before it joins the line.
        // Keep that order, since a value added first and changed later might not show the change.
        TJSONValor vinculos = TJSONValor::Lista();
        for (const TCompraDocumentoGravacaoVinculo &vinculo : AItem.Vinculos) {
            TJSONValor linha = TJSONValor::Objeto();
            linha.AdicionarMembro(u"sequencia_item_entrada"_s,
                                  TJSONValor::Inteiro(vinculo.SequenciaItemEntrada));
            AdicionarNumeroDecimalJSON(linha, u"quantidade_base"_s, vinculo.QuantidadeBase, CCasasQuantidade);
            vinculos.AdicionarItem(linha);
        }
        objeto.AdicionarMembro(u"vinculos"_s, vinculos);
    }
    return objeto;
}

TJSONValor EscreverParcelaJSON(const TCompraDocumentoGravacaoParcela &AParcela)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"numero_parcela"_s, TJSONValor::Texto(AParcela.NumeroParcela));
    // There is no null form for a due date here, in contrast to the lot dates, so the caller must
    // set a valid date on each instalment before saving.
    objeto.AdicionarMembro(u"vencimento"_s, TJSONValor::Texto(TextoDataApi(AParcela.Vencimento)));
    AdicionarNumeroDecimalJSON(objeto, u"valor_parcela"_s, AParcela.ValorParcela, CCasasValor);
    return objeto;
}

// Writes one invoice of the entry. Its id, status, version and the product and grand totals are
// not sent; the version that counts for a save is that of the entry around it.
TJSONValor EscreverDocumentoJSON(const TCompraDocumentoGravacao &ADocumento)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"tipo_documento"_s, TJSONValor::Texto(ADocumento.TipoDocumento));
    objeto.AdicionarMembro(u"origem_documento"_s, TJSONValor::Texto(ADocumento.OrigemDocumento));
    objeto.AdicionarMembro(u"modelo_documento"_s, TJSONValor::Texto(ADocumento.ModeloDocumento));
    objeto.AdicionarMembro(u"serie_documento"_s, TJSONValor::Texto(ADocumento.SerieDocumento));
    objeto.AdicionarMembro(u"numero_documento"_s, TJSONValor::Texto(ADocumento.NumeroDocumento));
    // An empty access key goes out as null, whereas an empty series or number stays an empty text.
    // A document without a key must not look as if it had one that is blank.
    objeto.AdicionarMembro(u"chave_acesso"_s, ADocumento.ChaveAcesso.isEmpty()
                                                  ? TJSONValor::Nulo()
                                                  : TJSONValor::Texto(ADocumento.ChaveAcesso));
    // Milliseconds are asked for even when they are zero, as for the receipt instant of the entry,
    // so instants have one form in the request.
    objeto.AdicionarMembro(
        u"emitido_em_utc"_s,
        TJSONValor::Texto(TextoInstanteUtc(ADocumento.EmitidoEmUtc, TMilissegundosInstante::Sempre)));
    AdicionarNumeroDecimalJSON(objeto, u"valor_frete"_s, ADocumento.ValorFrete, CCasasValor);
    AdicionarNumeroDecimalJSON(objeto, u"valor_seguro"_s, ADocumento.ValorSeguro, CCasasValor);
    AdicionarNumeroDecimalJSON(objeto, u"valor_desconto"_s, ADocumento.ValorDesconto, CCasasValor);
    AdicionarNumeroDecimalJSON(objeto, u"valor_outras_despesas"_s, ADocumento.ValorOutrasDespesas,
                               CCasasValor);
    // Sent whether true or false. Were it left out when false, a document without instalments
    // could come back through the fallback in LerDocumento as one without payment.
    objeto.AdicionarMembro(u"sem_pagamento"_s, TJSONValor::Booleano(ADocumento.SemPagamento));
    objeto.AdicionarMembro(u"observacao"_s, TJSONValor::Texto(ADocumento.Observacao));
    objeto.AdicionarMembro(u"itens"_s, EscreverListaJSON(ADocumento.Itens, EscreverItemDocumentoJSON));
    objeto.AdicionarMembro(u"parcelas"_s, EscreverListaJSON(ADocumento.Parcelas, EscreverParcelaJSON));
    return objeto;
}

// Builds the body of a save. The base class gets this same function and DadosJSON calls it too, so
// the text a caller sees is built from the same members as the one that is sent.
TJSONValor EscreverEntradaJSON(const TCompraEntradaGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"id_fornecedor"_s, TJSONValor::Inteiro(ADados.IdFornecedor));
    objeto.AdicionarMembro(u"recebido_em_utc"_s, TJSONValor::Texto(TextoInstanteUtc(
                                                     ADados.RecebidoEmUtc, TMilissegundosInstante::Sempre)));
    objeto.AdicionarMembro(u"observacao"_s, TJSONValor::Texto(ADados.Observacao));
    // A new entry has no version yet.
    if (ADados.Versao > 0)
        objeto.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(ADados.Versao));
    // The items set the order that the links in "documentos" refer to, so the two lists must come
    // from the same state of the entry.
    objeto.AdicionarMembro(u"itens"_s, EscreverListaJSON(ADados.Itens, EscreverItemEntradaJSON));
    objeto.AdicionarMembro(u"documentos"_s, EscreverListaJSON(ADados.Documentos, EscreverDocumentoJSON));
    return objeto;
}

} // namespace

// The settings in braces are filled by position: route, id member, error message, list messages,
// entry reader, entry writer and row reader. An inserted or swapped value can still compile, above
// all among the texts. The session context is moved on to the base, which leaves the parameter
// empty.
TCompraEntradaAcessoRemoto::TCompraEntradaAcessoRemoto(THTTP *AHTTP,
                                                       std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoDocumento(AHTTP, std::move(AContexto),
                             {CRota, u"id_compra_entrada"_s, CEntradaInvalida,
                              MensagensListaEntrada(CListaInvalida), LerEntrada, EscreverEntradaJSON,
                              LerCompraEntradaItemListagemJSON})
{}

// Gives the body of a save as text without making a request.
QString TCompraEntradaAcessoRemoto::DadosJSON(const TCompraEntradaGravacao &ADados)
{
    return TextoCorpoJSON(EscreverEntradaJSON(ADados));
}

// Builds the body for Conferir. A count refers to lines that already exist, so it names them by
// sequence and sends just what was counted, not the whole entry.
QString TCompraEntradaAcessoRemoto::DadosConferenciaJSON(qint64 AVersao,
                                                         const QList<TCompraEntradaItemConferencia> &AItens)
{
    TJSONValor objeto = TJSONValor::Objeto();
    // Written without a test for zero, unlike in EscreverEntradaJSON: a count is made on a saved
    // entry, which has a version.
    objeto.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(AVersao));
    TJSONValor itens = TJSONValor::Lista();
    for (const TCompraEntradaItemConferencia &item : AItens) {
        TJSONValor linha = TJSONValor::Objeto();
        linha.AdicionarMembro(u"sequencia"_s, TJSONValor::Inteiro(item.Sequencia));
        // 0 keeps the line where it was received.
        if (item.IdLocalEstoque > 0)
            linha.AdicionarMembro(u"id_local_estoque"_s, TJSONValor::Inteiro(item.IdLocalEstoque));
        // The quantity is sent even when it is zero, since a count of nothing is a result too. For
        // sequence 3 with location 0 and no note, the row holds the sequence, this quantity and
        // the lot and serial data.
        AdicionarNumeroDecimalJSON(linha, u"quantidade_apresentacao"_s, item.QuantidadeApresentacao,
                                   CCasasQuantidade);
        if (!item.Observacao.isEmpty())
            linha.AdicionarMembro(u"observacao"_s, TJSONValor::Texto(item.Observacao));
        // The lots and serial numbers counted travel with the count, so the server stores what was checked.
        AdicionarRastreabilidadeJSON(linha, item.Lotes, item.Series, TDesconhecidoJSON::Nulo);
        itens.AdicionarItem(linha);
    }
    objeto.AdicionarMembro(u"itens"_s, itens);
    return TextoCorpoJSON(objeto);
}

// An empty text or a supplier id of 0 or less means no restriction and adds no filter. With empty
// search and status and supplier 7, the request is filtered by supplier alone.
TCompraEntradaPagina TCompraEntradaAcessoRemoto::Listar(int APagina, int ATamanhoPagina,
                                                        const QString &APesquisa, const QString &ASituacao,
                                                        int AIdFornecedor) const
{
    TFiltrosLista filtros;
    if (!APesquisa.isEmpty())
        filtros.Membro(u"pesquisa"_s, APesquisa);
    if (!ASituacao.isEmpty())
        filtros.Membro(u"situacao"_s, ASituacao);
    if (AIdFornecedor > 0)
        filtros.Membro(u"id_fornecedor"_s, QString::number(AIdFornecedor));
    return ListarPagina(APagina, ATamanhoPagina, filtros);
}

// Returns the entry as the server answered it, with its new state and version; the caller should
// go on with that one and drop its old copy.
TCompraEntrada TCompraEntradaAcessoRemoto::Finalizar(qint64 AId, qint64 AVersao) const
{
    return AcaoNaVersao(AId, u"finalizar"_s, AVersao);
}

// The reason travels with the version and comes back in the entry as MotivoEstorno. It is passed
// on as given, so a rule about its length or presence has to be applied before this call.
TCompraEntrada TCompraEntradaAcessoRemoto::Estornar(qint64 AId, qint64 AVersao, const QString &AMotivo) const
{
    return AcaoNaVersao(AId, u"estornar"_s, AVersao, AMotivo);
}

TCompraEntrada TCompraEntradaAcessoRemoto::Conferir(qint64 AId, qint64 AVersao,
                                                    const QList<TCompraEntradaItemConferencia> &AItens) const
{
    // Uses Acao with a body of its own, because the helper for the other two actions takes a
    // version and a text but no rows. The version is therefore put into the body by
    // DadosConferenciaJSON.
    return Acao(AId, u"conferir"_s, DadosConferenciaJSON(AVersao, AItens));
}

QList<TCompraDivergenciaApurada> TCompraEntradaAcessoRemoto::ApurarDivergencias(qint64 AId) const
{
    // Kept in a named variable because the reader below refers to it until the rows have been
    // read.
    const THTTPResposta resposta =
        Requisitar(TVerboAPI::Get, CaminhoDoRegistro(AId) + u"/divergencias"_s, 200);
    const TLeitor leitor(resposta, CDivergenciasInvalidas);
    // Taken once and kept, as both the test for the member and the list need the same object.
    const TJSONValor corpo = leitor.Corpo();
    // Nothing to record: the server may leave the list out.
    if (!corpo.Membro(u"divergencias"))
        return {};
    // Here the member exists, so null gives an empty list and a row without one of its members
    // refuses the whole answer, not just that row.
    return leitor.Lista<TCompraDivergenciaApurada>(corpo, u"divergencias"_s, LerDivergencia);
}

QList<TCompraEntradaItemPendentePedido>
TCompraEntradaAcessoRemoto::ListarItensPendentes(int AIdFornecedor) const
{
    // The supplier id goes into the query as it is, without the "0 means no filter" rule of
    // Listar. The answer is a plain list without pages.
    return RequisitarLista<TCompraEntradaItemPendentePedido>(
        Rota() + u"/itens-pendentes?id_fornecedor="_s + QString::number(AIdFornecedor),
        MensagensListaEntrada(CPendentesInvalidos), LerPendente);
}

QList<TCompraEntradaOpcaoLocal> TCompraEntradaAcessoRemoto::ListarLocaisAtivos() const
{
    // The choice of active locations is made by the server behind this route; the rows are not
    // filtered again here.
    return RequisitarLista<TCompraEntradaOpcaoLocal>(Rota() + u"/opcoes-locais"_s,
                                                     MensagensListaEntrada(CLocaisInvalidos), LerLocal);
}

// Pages through the products that can be bought, with the search text added only when there is
// one.
TCompraEntradaPaginaProdutos
TCompraEntradaAcessoRemoto::ListarProdutosCompraveis(int APagina, int ATamanhoPagina,
                                                     const QString &APesquisa) const
{
    TFiltrosLista filtros;
    if (!APesquisa.isEmpty())
        filtros.Membro(u"pesquisa"_s, APesquisa);
    // The generic page is converted at the end to the page type of this screen, so callers do not
    // depend on the template.
    return RequisitarPagina<TCompraEntradaOpcaoProduto>(
               CaminhoDaPagina(Rota() + u"/opcoes-produtos"_s, APagina, ATamanhoPagina, filtros),
               MensagensListaEntrada(CProdutosInvalidos),
               [](const THTTPResposta &AResposta, const TJSONValor &AProduto) {
                   // A reader is made for each product because the lambda receives the response
                   // with each row. The temporary lives until LerProduto has returned, which
                   // covers the reading of the presentations.
                   return LerProduto(TLeitor(AResposta, CProdutosInvalidos), AProduto);
               })
        .Como<TCompraEntradaPaginaProdutos>();
}

// Reports through the result whether the product was found and delivers it in AProduto, so a
// product that does not exist is an ordinary answer and not an error for the caller.
bool TCompraEntradaAcessoRemoto::ObterProdutoCompravel(int AIdProduto,
                                                       TCompraEntradaOpcaoProduto &AProduto) const
{
    // Cleared before the request, so a caller that reuses its variable does not keep the previous
    // product when this one is not found or the request fails.
    AProduto = TCompraEntradaOpcaoProduto();
    return LerSeEncontrado([&] {
        const THTTPResposta resposta =
            Requisitar(TVerboAPI::Get, Rota() + u"/opcoes-produtos/"_s + QString::number(AIdProduto), 200);
        const TLeitor leitor(resposta, CProdutoInvalido);
        // The product is assigned after it has been read completely. If reading throws halfway,
        // AProduto stays in its cleared state and is not left partly filled.
        AProduto = LerProduto(leitor, leitor.Corpo());
    });
}
