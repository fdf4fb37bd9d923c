/*
 * Turns the server's JSON for pick-ups into the sales structures and back, and sends the requests
 * around them. Reading is built in layers: the readers of a line feed the reader of a sale, which
 * feeds the reader of a pick-up, and the constructor hands the outermost ones to the document kit.
 * Writing goes the other way through one function, shared by the kit and DadosJSON. The sales
 * still to be delivered have a route of their own below the pick-ups, so their list and their
 * single read are requested here directly and not through the kit.
 */
#include "sales/venda_retirada_acesso_remoto.h"

#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "framework/domain/json_numero_decimal.h"
#include "sales/venda_json.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Has to stay above CRotaVendasRetirada: constants of one source file are initialised in the order
// they are written, and the next one is built from this one.
const QString CRotaRetirada = u"/vendas-retiradas"_s;
const QString CRotaVendasRetirada = CRotaRetirada + u"/opcoes-vendas"_s;

// "A API retornou " + what + " inválido.", the ending fixed whatever the noun.
const QString CRetiradaInvalida = u"A API retornou uma retirada inválido."_s;
const QString CListaRetiradasInvalida = u"A API retornou uma lista de retiradas inválido."_s;
const QString CVendasRetiradaInvalidas = u"A API retornou uma lista de vendas inválido."_s;
const QString CVendaRetiradaInvalida = u"A API retornou uma venda inválido."_s;

// The members a line of the pick-up and a line of the sale share, under the same names.
template<class TLinha>
void LerProdutoDaLinhaRetiradaJSON(const TJSONValor &AObjeto, TLinha &ALinha)
{
    // TLinha is bound by field names alone: a type used here needs all six of these fields, or the
    // template does not compile. A member that only one of the two kinds of line carries belongs
    // in that line's own reader.
    ALinha.IdVendaItem = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_item"_s);
    ALinha.Sequencia = LerInteiroSeTipadoJSON(AObjeto, u"sequencia"_s);
    ALinha.DescricaoProduto = LerTextoSeTipadoJSON(AObjeto, u"descricao_produto"_s);
    ALinha.DescricaoApresentacao = LerTextoSeTipadoJSON(AObjeto, u"descricao_apresentacao"_s);
    ALinha.SiglaUnidadeMedida = LerTextoSeTipadoJSON(AObjeto, u"sigla_unidade_medida"_s);
    ALinha.CasasDecimaisQuantidade = LerInteiroSeTipadoJSON(AObjeto, u"casas_decimais_quantidade"_s);
}

// Reads with the same number of decimals that EscreverRetiradaJSON writes with, so a quantity read
// and sent back unchanged keeps its scale. The conversion factor goes through here too.
void LerQuantidadeRetirada(const TJSONValor &AObjeto, const QString &ANome, TNumeroDecimal &AValor)
{
    LerNumeroDecimalJSON(AObjeto, ANome, CasasQuantidadeLinhaVenda, AValor);
}

// A line as the pick-up recorded it. It says how much was taken but not how much is left; for that
// the form matches it by IdVendaItem with the line of the sale.
TVendaRetiradaItem LerItemRetirada(const TJSONValor &AObjeto)
{
    TVendaRetiradaItem item;
    LerProdutoDaLinhaRetiradaJSON(AObjeto, item);
    LerQuantidadeRetirada(AObjeto, u"quantidade_apresentacao"_s, item.QuantidadeApresentacao);
    LerQuantidadeRetirada(AObjeto, u"quantidade_base"_s, item.QuantidadeBase);
    return item;
}

// A line of the sale with what is needed to work out its balance. Sold, delivered and set-aside
// quantities come in base units, and the factor takes them to the presentation; only the sold
// quantity also comes in the presentation.
TVendaRetiradaItemVenda LerItemVendaRetirada(const TJSONValor &AObjeto)
{
    TVendaRetiradaItemVenda item;
    LerProdutoDaLinhaRetiradaJSON(AObjeto, item);
    LerQuantidadeRetirada(AObjeto, u"fator_conversao"_s, item.FatorConversao);
    LerQuantidadeRetirada(AObjeto, u"quantidade_vendida_apresentacao"_s, item.QuantidadeVendidaApresentacao);
    LerQuantidadeRetirada(AObjeto, u"quantidade_vendida_base"_s, item.QuantidadeVendidaBase);
    LerQuantidadeRetirada(AObjeto, u"quantidade_entregue_base"_s, item.QuantidadeEntregueBase);
    LerQuantidadeRetirada(AObjeto, u"quantidade_separada_base"_s, item.QuantidadeSeparadaBase);
    item.SiglaUnidadeBase = LerTextoSeTipadoJSON(AObjeto, u"sigla_unidade_base"_s);
    return item;
}

} // namespace

// AInvalida names what was being read, so a bad line in the sale of a pick-up blames the pick-up.
TVendaRetiradaVenda LerVendaRetiradaVendaJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto,
                                              const QString &AInvalida)
{
    TVendaRetiradaVenda venda;
    venda.IdVenda = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda"_s);
    venda.NumeroVenda = LerInteiro64SeTipadoJSON(AObjeto, u"numero_venda"_s);
    venda.SituacaoVenda = LerTextoSeTipadoJSON(AObjeto, u"situacao_venda"_s);
    venda.UsaEtapaRetirada = LerBooleanoSeTipadoJSON(AObjeto, u"usa_etapa_retirada"_s);
    venda.NomeCliente = LerTextoSeTipadoJSON(AObjeto, u"nome_cliente"_s);
    venda.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    LerNumeroDecimalJSON(AObjeto, u"total_venda"_s, CasasValorVenda, venda.TotalVenda);
    venda.QuantidadeItensAEntregar = LerInteiroSeTipadoJSON(AObjeto, u"quantidade_itens_a_entregar"_s);
    // The message travels down to the list reader because the same sale is read in three places:
    // inside a pick-up, in the list of sales and alone. Each caller passes its own text.
    venda.Itens = LerListaToleranteDaResposta<TVendaRetiradaItemVenda>(AResposta, AObjeto, u"itens"_s,
                                                                       AInvalida, LerItemVendaRetirada);
    // The server's own words on why the sale takes no pick-up. The form shows the text as it
    // comes, and blank means there is nothing to show.
    venda.Impedimento = LerTextoSeTipadoJSON(AObjeto, u"impedimento"_s);
    return venda;
}

namespace {

// Serves both the kit, through the constructor, and LerVendaRetiradaDaResposta, so a new member of
// the pick-up is read in this one place.
TVendaRetirada LerRetirada(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TVendaRetirada retirada;
    retirada.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_retirada"_s);
    retirada.UUID = LerTextoSeTipadoJSON(AObjeto, u"uuid_venda_retirada"_s);
    retirada.Numero = LerInteiro64SeTipadoJSON(AObjeto, u"numero_retirada"_s);
    retirada.Situacao = LerTextoSeTipadoJSON(AObjeto, u"situacao"_s);
    // The sale is read only when the member holds an object. This test is also what allows the
    // pointer from Membro to be dereferenced; without it an answer with no sale, or a null one,
    // would break here. In that case Venda keeps its default values.
    if (ConsultarMembroJSON(AObjeto, u"venda"_s, TTipoJSON::Objeto) == TMembroOpcionalJSON::Valor)
        retirada.Venda = LerVendaRetiradaVendaJSON(AResposta, *AObjeto.Membro(u"venda"_s), CRetiradaInvalida);
    retirada.Observacao = LerTextoSeTipadoJSON(AObjeto, u"observacao"_s);
    // These are the quantities of this pick-up, apart from the "itens" inside "venda", which are
    // the lines of the whole sale. Both lists use the same member name at different levels.
    retirada.Itens = LerListaToleranteDaResposta<TVendaRetiradaItem>(AResposta, AObjeto, u"itens"_s,
                                                                     CRetiradaInvalida, LerItemRetirada);
    retirada.IdUsuarioCriacao = LerInteiroSeTipadoJSON(AObjeto, u"id_usuario_criacao"_s);
    retirada.NomeUsuarioCriacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_criacao"_s);
    retirada.IdUsuarioFinalizacao = LerInteiroSeTipadoJSON(AObjeto, u"id_usuario_finalizacao"_s);
    retirada.NomeUsuarioFinalizacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_finalizacao"_s);
    retirada.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    retirada.AlteradoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"alterado_em_utc"_s);
    retirada.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    // Kept because changing and finishing the pick-up send this number back to the server.
    retirada.Versao = LerInteiro64SeTipadoJSON(AObjeto, u"versao"_s);
    return retirada;
}

} // namespace

TVendaRetirada LerVendaRetiradaDaResposta(const THTTPResposta &AResposta)
{
    return LerObjetoDaResposta(AResposta, CRetiradaInvalida, LerRetirada);
}

// A row of the list is flat: the sale comes as an id and a number and the items only as a count,
// so opening a pick-up takes a separate read.
TVendaRetiradaItemListagem LerVendaRetiradaItemListagemJSON(const TJSONValor &AObjeto)
{
    TVendaRetiradaItemListagem linha;
    linha.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_retirada"_s);
    linha.Numero = LerInteiro64SeTipadoJSON(AObjeto, u"numero_retirada"_s);
    linha.Situacao = LerTextoSeTipadoJSON(AObjeto, u"situacao"_s);
    linha.IdVenda = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda"_s);
    linha.NumeroVenda = LerInteiro64SeTipadoJSON(AObjeto, u"numero_venda"_s);
    linha.NomeCliente = LerTextoSeTipadoJSON(AObjeto, u"nome_cliente"_s);
    linha.QuantidadeItens = LerInteiroSeTipadoJSON(AObjeto, u"quantidade_itens"_s);
    linha.NomeUsuarioCriacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_criacao"_s);
    linha.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    linha.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    linha.Versao = LerInteiro64SeTipadoJSON(AObjeto, u"versao"_s);
    return linha;
}

namespace {

// Blank is no note at all, but a note typed goes as typed, its spaces kept.
TJSONValor EscreverRetiradaJSON(const TVendaRetiradaGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"id_venda"_s, TJSONValor::Inteiro(ADados.IdVenda));
    objeto.AdicionarMembro(u"observacao"_s, Trim(ADados.Observacao).isEmpty()
                                                ? TJSONValor::Nulo()
                                                : TJSONValor::Texto(ADados.Observacao));
    // Goes in the body for a new pick-up as well, where the form gives 0.
    objeto.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(ADados.Versao));
    // With quantities 2, 0 and 5 the list gets two entries. When no line qualifies the member
    // still goes, as an empty list; the form refuses that case before it gets here.
    TJSONValor itens = TJSONValor::Lista();
    for (const TVendaRetiradaGravacaoItem &item : ADados.Itens) {
        // A line the client is not taking now is no line of the pick-up: the server refuses a quantity of 0.
        if (item.QuantidadeApresentacao.EhZero() || item.QuantidadeApresentacao.EhNegativo())
            continue;
        TJSONValor linha = TJSONValor::Objeto();
        // The line is named by its id in the sale and carries the quantity in the presentation
        // only. The base quantity is not sent, which is why the form must keep out fractions the
        // presentation cannot express.
        linha.AdicionarMembro(u"id_venda_item"_s, TJSONValor::Inteiro(item.IdVendaItem));
        AdicionarNumeroDecimalJSON(linha, u"quantidade_apresentacao"_s, item.QuantidadeApresentacao,
                                   CasasQuantidadeLinhaVenda);
        itens.AdicionarItem(linha);
    }
    objeto.AdicionarMembro(u"itens"_s, itens);
    return objeto;
}

} // namespace

// The three functions at the end are how the kit reads a pick-up, writes one and reads a list row.
// A member the user can change therefore needs its place in both LerRetirada and
// EscreverRetiradaJSON, or it is lost on one of the ways.
TVendaRetiradaAcessoRemoto::TVendaRetiradaAcessoRemoto(THTTP *AHTTP,
                                                       std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoDocumento(
          AHTTP, std::move(AContexto),
          {CRotaRetirada, u"id_venda_retirada"_s, CRetiradaInvalida,
           MensagensListaVenda(CListaRetiradasInvalida, u"A API não retornou a lista de retiradas."_s),
           LerRetirada, EscreverRetiradaJSON, LerVendaRetiradaItemListagemJSON})
{}

// Static, so the body can be had without a session or a request.
QString TVendaRetiradaAcessoRemoto::DadosJSON(const TVendaRetiradaGravacao &ADados)
{
    return TextoCorpoJSON(EscreverRetiradaJSON(ADados));
}

// The filter is taken as it stands: trimming the search and turning the chosen option into a
// situation code are left to the caller.
TVendaRetiradaPagina TVendaRetiradaAcessoRemoto::Listar(const TVendaRetiradaFiltro &AFiltro, int APagina,
                                                        int ATamanhoPagina) const
{
    TFiltrosLista filtros;
    filtros.Membro(u"situacao"_s, AFiltro.Situacao).Pesquisa(AFiltro.Pesquisa);
    filtros.Periodo(AFiltro.DataInicial, AFiltro.DataFinal);
    return ListarPagina(APagina, ATamanhoPagina, filtros);
}

// Sends the version the caller holds and gives back the pick-up from the server's answer, read by
// the same reader as the others.
TVendaRetirada TVendaRetiradaAcessoRemoto::Finalizar(qint64 AId, qint64 AVersao) const
{
    return AcaoNaVersao(AId, u"finalizar"_s, AVersao);
}

TVendaRetiradaPaginaVendas TVendaRetiradaAcessoRemoto::ListarVendas(const QString &APesquisa, int APagina,
                                                                    int ATamanhoPagina) const
{
    const TPaginaAPI<TVendaRetiradaVenda> lida = RequisitarPagina<TVendaRetiradaVenda>(
        CaminhoDaPagina(CRotaVendasRetirada, APagina, ATamanhoPagina, TFiltrosLista().Pesquisa(APesquisa)),
        MensagensListaVenda(CVendasRetiradaInvalidas, u"A API não retornou a lista de vendas."_s),
        [](const THTTPResposta &AResposta, const TJSONValor &AObjeto) {
            // Wraps the reader to fix the message, since the page reader passes only the answer
            // and the object.
            return LerVendaRetiradaVendaJSON(AResposta, AObjeto, CVendasRetiradaInvalidas);
        });
    // The flag about the company stands beside the list in the body, not in a sale, so it is read
    // apart from the page's own Corpo once the page has been converted to the type that has the
    // field.
    TVendaRetiradaPaginaVendas pagina = lida.Como<TVendaRetiradaPaginaVendas>();
    pagina.EmpresaUsaEtapaRetirada = LerBooleanoSeTipadoJSON(lida.Corpo, u"empresa_usa_etapa_retirada"_s);
    return pagina;
}

TVendaRetiradaVenda TVendaRetiradaAcessoRemoto::ObterVenda(qint64 AIdVenda) const
{
    // For sale 42 the path is "/vendas-retiradas/opcoes-vendas/42", by the sale's id and not by
    // the number the user sees. The answer expected is 200.
    return LerObjetoDaResposta(
        Requisitar(TVerboAPI::Get, CRotaVendasRetirada + u'/' + QString::number(AIdVenda), 200),
        CVendaRetiradaInvalida, [](const THTTPResposta &AResposta, const TJSONValor &AObjeto) {
            return LerVendaRetiradaVendaJSON(AResposta, AObjeto, CVendaRetiradaInvalida);
        });
}
