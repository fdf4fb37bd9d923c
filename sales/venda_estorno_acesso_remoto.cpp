/*
 * Turns sale reversals into requests to the API and its JSON answers into plain values. The
 * constructor gives the document kit a route, messages, readers and a writer for the common
 * operations; the methods add the filtered list, the finishing, the reasons and the sales on
 * offer. One sale reader serves a reversal's nested sale, the page of sales and the single sale,
 * so a change to it reaches all three. The class adds no fields of its own: each call builds its
 * path and filters from its arguments.
 */
#include "sales/venda_estorno_acesso_remoto.h"

#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "framework/domain/json_numero_decimal.h"
#include "sales/venda_json.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString CRotaEstorno = u"/vendas-estornos"_s;

// The answers' words: "A API retornou " + what + " inválido.", the ending fixed whatever the noun.
const QString CEstornoInvalido = u"A API retornou um estorno de venda inválido."_s;
const QString CListaEstornosInvalida = u"A API retornou uma lista de estornos inválido."_s;
const QString CMotivosEstornoInvalidos = u"A API retornou uma lista de motivos inválido."_s;
const QString CVendasEstornoInvalidas = u"A API retornou uma lista de vendas inválido."_s;
const QString CVendaEstornoInvalida = u"A API retornou uma venda inválido."_s;

} // namespace

// IdVenda decides how the result is used: the form treats a value of 0 or less as no sale chosen,
// and anything above as a sale to show.
TVendaEstornoVenda LerVendaEstornoVendaJSON(const TJSONValor &AObjeto)
{
    TVendaEstornoVenda venda;
    venda.IdVenda = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda"_s);
    venda.NumeroVenda = LerInteiro64SeTipadoJSON(AObjeto, u"numero_venda"_s);
    venda.SituacaoVenda = LerTextoSeTipadoJSON(AObjeto, u"situacao_venda"_s);
    venda.NomeCliente = LerTextoSeTipadoJSON(AObjeto, u"nome_cliente"_s);
    // The amount goes into the last argument, at the scale CasasValorVenda sets. valor_liquidado
    // is read at the same scale.
    LerNumeroDecimalJSON(AObjeto, u"total_venda"_s, CasasValorVenda, venda.TotalVenda);
    venda.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    venda.QuantidadeItens = LerInteiroSeTipadoJSON(AObjeto, u"quantidade_itens"_s);
    LerNumeroDecimalJSON(AObjeto, u"valor_liquidado"_s, CasasValorVenda, venda.ValorLiquidado);
    venda.QuantidadeRetiradas = LerInteiroSeTipadoJSON(AObjeto, u"quantidade_retiradas"_s);
    // Inside a sale, these two name the reversal tied to it; in LerEstorno the same member names
    // are the reversal's own identity.
    venda.IdVendaEstorno = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_estorno"_s);
    venda.NumeroEstorno = LerInteiro64SeTipadoJSON(AObjeto, u"numero_estorno"_s);
    // Text for the user, not a code: the form shows it as it came, in red, when it is not blank.
    venda.Impedimento = LerTextoSeTipadoJSON(AObjeto, u"impedimento"_s);
    return venda;
}

namespace {

// The reversal's members are flat and its sale is a nested object. When that object is missing,
// Venda keeps its default value, the same one the form shows when its fields are cleared.
TVendaEstorno LerEstorno(const TJSONValor &AObjeto)
{
    TVendaEstorno estorno;
    estorno.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_estorno"_s);
    estorno.UUID = LerTextoSeTipadoJSON(AObjeto, u"uuid_venda_estorno"_s);
    estorno.Numero = LerInteiro64SeTipadoJSON(AObjeto, u"numero_estorno"_s);
    estorno.Situacao = LerTextoSeTipadoJSON(AObjeto, u"situacao"_s);
    // A sale of another JSON type is no sale, not a malformed answer.
    if (const TJSONValor *venda = AObjeto.Membro(u"venda"); venda && venda->EhObjeto())
        estorno.Venda = LerVendaEstornoVendaJSON(*venda);
    estorno.IdMotivo = LerInteiroSeTipadoJSON(AObjeto, u"id_motivo_estorno_venda"_s);
    estorno.DescricaoMotivo = LerTextoSeTipadoJSON(AObjeto, u"descricao_motivo_estorno"_s);
    estorno.TextoComplementar = LerTextoSeTipadoJSON(AObjeto, u"texto_complementar"_s);
    estorno.IdUsuarioCriacao = LerInteiroSeTipadoJSON(AObjeto, u"id_usuario_criacao"_s);
    estorno.NomeUsuarioCriacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_criacao"_s);
    estorno.IdUsuarioFinalizacao = LerInteiroSeTipadoJSON(AObjeto, u"id_usuario_finalizacao"_s);
    estorno.NomeUsuarioFinalizacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_finalizacao"_s);
    estorno.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    estorno.AlteradoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"alterado_em_utc"_s);
    estorno.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    // Has to survive until the next write: Atualizar and Finalizar send it back as the version the
    // user saw.
    estorno.Versao = LerInteiro64SeTipadoJSON(AObjeto, u"versao"_s);
    return estorno;
}

} // namespace

// A list row is flat: the sale's id, number, client and total stand beside the reversal's members,
// not inside "venda". It has no impediment and no settled amount, so those need the full reversal
// or ObterVenda.
TVendaEstornoItemListagem LerVendaEstornoItemListagemJSON(const TJSONValor &AObjeto)
{
    TVendaEstornoItemListagem linha;
    linha.Id = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda_estorno"_s);
    linha.Numero = LerInteiro64SeTipadoJSON(AObjeto, u"numero_estorno"_s);
    linha.Situacao = LerTextoSeTipadoJSON(AObjeto, u"situacao"_s);
    linha.IdVenda = LerInteiro64SeTipadoJSON(AObjeto, u"id_venda"_s);
    linha.NumeroVenda = LerInteiro64SeTipadoJSON(AObjeto, u"numero_venda"_s);
    linha.NomeCliente = LerTextoSeTipadoJSON(AObjeto, u"nome_cliente"_s);
    LerNumeroDecimalJSON(AObjeto, u"total_venda"_s, CasasValorVenda, linha.TotalVenda);
    linha.DescricaoMotivo = LerTextoSeTipadoJSON(AObjeto, u"descricao_motivo_estorno"_s);
    linha.NomeUsuarioCriacao = LerTextoSeTipadoJSON(AObjeto, u"nome_usuario_criacao"_s);
    linha.CriadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"criado_em_utc"_s);
    linha.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    linha.Versao = LerInteiro64SeTipadoJSON(AObjeto, u"versao"_s);
    return linha;
}

// Reads an answer the caller already holds, with the same reader and message the kit is given in
// the constructor.
TVendaEstorno LerVendaEstornoDaResposta(const THTTPResposta &AResposta)
{
    return LerObjetoDaResposta(AResposta, CEstornoInvalido, LerEstorno);
}

namespace {

// Blanks alone are no text: the server keeps none rather than spaces.
TJSONValor EscreverEstornoJSON(const TVendaEstornoGravacao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"id_venda"_s, TJSONValor::Inteiro(ADados.IdVenda));
    objeto.AdicionarMembro(u"id_motivo_estorno_venda"_s, TJSONValor::Inteiro(ADados.IdMotivo));
    // Trim only decides between null and text; the text itself goes as given. Three blanks become
    // null, while " abc " keeps its outer blanks unless the caller trimmed it, as the form does.
    objeto.AdicionarMembro(u"texto_complementar"_s, Trim(ADados.TextoComplementar).isEmpty()
                                                        ? TJSONValor::Nulo()
                                                        : TJSONValor::Texto(ADados.TextoComplementar));
    // Sent on creation too, where the form sets 0; on an update it is the version that was read.
    objeto.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(ADados.Versao));
    return objeto;
}

} // namespace

// The settings are positional: route, id member, message for a bad reversal, messages for the
// list, then the reader of one reversal, the writer of the body and the reader of a list row.
TVendaEstornoAcessoRemoto::TVendaEstornoAcessoRemoto(THTTP *AHTTP,
                                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TAcessoRemotoDocumento(
          AHTTP, std::move(AContexto),
          {CRotaEstorno, u"id_venda_estorno"_s, CEstornoInvalido,
           MensagensListaVenda(CListaEstornosInvalida, u"A API não retornou a lista de estornos."_s),
           LerEstorno, EscreverEstornoJSON, LerVendaEstornoItemListagemJSON})
{}

// Shares the writer handed to the kit, so a member added there appears in both.
QString TVendaEstornoAcessoRemoto::DadosJSON(const TVendaEstornoGravacao &ADados)
{
    return TextoCorpoJSON(EscreverEstornoJSON(ADados));
}

TVendaEstornoPagina TVendaEstornoAcessoRemoto::Listar(const TVendaEstornoFiltro &AFiltro, int APagina,
                                                      int ATamanhoPagina) const
{
    TFiltrosLista filtros;
    filtros.Membro(u"situacao"_s, AFiltro.Situacao).Pesquisa(AFiltro.Pesquisa);
    // 0 stands for all reasons and is left out rather than sent as an id: 7 adds the member with
    // "7", 0 adds nothing.
    if (AFiltro.IdMotivo > 0)
        filtros.Membro(u"id_motivo_estorno_venda"_s, QString::number(AFiltro.IdMotivo));
    filtros.Periodo(AFiltro.DataInicial, AFiltro.DataFinal);
    return ListarPagina(APagina, ATamanhoPagina, filtros);
}

// The answer is read as a whole reversal, so the caller gets the new status and version without a
// second request.
TVendaEstorno TVendaEstornoAcessoRemoto::Finalizar(qint64 AId, qint64 AVersao) const
{
    return AcaoNaVersao(AId, u"finalizar"_s, AVersao);
}

QList<TVendaEstornoOpcaoMotivo> TVendaEstornoAcessoRemoto::ListarMotivos() const
{
    return RequisitarLista<TVendaEstornoOpcaoMotivo>(
        Rota() + u"/opcoes-motivos"_s,
        MensagensListaVenda(CMotivosEstornoInvalidos, u"A API não retornou a lista de motivos."_s),
        [](const TJSONValor &AObjeto) {
            // Filled by position, id first and description second, so the type's fields must keep
            // that order.
            return TVendaEstornoOpcaoMotivo{LerInteiroSeTipadoJSON(AObjeto, u"id_motivo_estorno_venda"_s),
                                            LerTextoSeTipadoJSON(AObjeto, u"descricao_motivo_estorno"_s)};
        });
}

TVendaEstornoPaginaVendas TVendaEstornoAcessoRemoto::ListarVendas(const QString &APesquisa, int APagina,
                                                                  int ATamanhoPagina) const
{
    // The rows use the same reader as ObterVenda, so a sale picked from the page and one fetched
    // by id have the same fields. Como then turns the generic page into the type this method
    // returns.
    return RequisitarPagina<TVendaEstornoVenda>(
               CaminhoDaPagina(Rota() + u"/opcoes-vendas"_s, APagina, ATamanhoPagina,
                               TFiltrosLista().Pesquisa(APesquisa)),
               MensagensListaVenda(CVendasEstornoInvalidas, u"A API não retornou a lista de vendas."_s),
               LerVendaEstornoVendaJSON)
        .Como<TVendaEstornoPaginaVendas>();
}

TVendaEstornoVenda TVendaEstornoAcessoRemoto::ObterVenda(qint64 AIdVenda) const
{
    return LerObjetoDaResposta(
        Requisitar(TVerboAPI::Get, Rota() + u"/opcoes-vendas/"_s + QString::number(AIdVenda), 200),
        CVendaEstornoInvalida, LerVendaEstornoVendaJSON);
}
