/*
 * Reads product lots with their correction history from the API and sends corrections to them.
 * Listar, Obter and Corrigir all build their lots through LerProdutoLoteJSON, so a list row, a
 * single lot and the answer to a correction must share one shape, history included. The only write
 * is a correction with its reason and the version it was based on.
 */
#include "purchasing-stock/produto_lote_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/domain/instante_utc.h"
#include "framework/domain/rastreabilidade_json.h"
#include "framework/session/acesso_remoto_paginado.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString CRotaProdutoLote = u"/produtos-lotes"_s;

// Lot 15 gives "/produtos-lotes/15", which Obter requests as it is and Corrigir extends to
// "/produtos-lotes/15/correcoes".
QString CaminhoDoLote(qint64 AId)
{
    return CRotaProdutoLote + u'/' + QString::number(AId);
}

// Each entry holds the code, both dates and the version before and after the correction, so a
// change can be shown without comparing it with neighbouring entries.
TProdutoLoteCorrecao LerCorrecaoLoteJSON(const TJSONValor &AObjeto)
{
    TProdutoLoteCorrecao correcao;
    correcao.Id = LerInteiro64JSON(AObjeto, u"id_produto_lote_correcao"_s);
    correcao.UUID = LerTextoJSON(AObjeto, u"uuid_produto_lote_correcao"_s);
    correcao.IdUsuario = LerInteiroJSON(AObjeto, u"id_usuario"_s);
    correcao.NomeUsuario = LerTextoJSON(AObjeto, u"nome_usuario"_s);
    correcao.CodigoAnterior = LerTextoJSON(AObjeto, u"codigo_anterior"_s);
    correcao.CodigoNovo = LerTextoJSON(AObjeto, u"codigo_novo"_s);
    correcao.FabricadoEmAnterior = LerDataParcialJSON(AObjeto, u"fabricado_em_anterior"_s);
    correcao.FabricadoEmNovo = LerDataParcialJSON(AObjeto, u"fabricado_em_novo"_s);
    correcao.ValidoAteAnterior = LerDataParcialJSON(AObjeto, u"valido_ate_anterior"_s);
    correcao.ValidoAteNovo = LerDataParcialJSON(AObjeto, u"valido_ate_novo"_s);
    correcao.VersaoAnterior = LerInteiro64JSON(AObjeto, u"versao_anterior"_s);
    correcao.VersaoNova = LerInteiro64JSON(AObjeto, u"versao_nova"_s);
    correcao.Motivo = LerTextoJSON(AObjeto, u"motivo"_s);
    correcao.CorrigidoEmUtc = LerInstanteUtcJSON(AObjeto, u"corrigido_em_utc"_s);
    return correcao;
}

} // namespace

TProdutoLote LerProdutoLoteJSON(const TJSONValor &AObjeto)
{
    TProdutoLote lote;
    lote.Id = LerInteiro64JSON(AObjeto, u"id_produto_lote"_s);
    lote.UUID = LerTextoJSON(AObjeto, u"uuid_produto_lote"_s);
    lote.IdProduto = LerInteiroJSON(AObjeto, u"id_produto"_s);
    lote.CodigoInternoProduto = LerTextoJSON(AObjeto, u"codigo_interno_produto"_s);
    lote.DescricaoProduto = LerTextoJSON(AObjeto, u"descricao_produto"_s);
    lote.ControlaValidade = LerBooleanoJSON(AObjeto, u"controla_validade"_s);
    lote.Codigo = LerTextoJSON(AObjeto, u"codigo_lote"_s);
    lote.FabricadoEm = LerDataParcialJSON(AObjeto, u"fabricado_em"_s);
    lote.ValidoAte = LerDataParcialJSON(AObjeto, u"valido_ate"_s);
    lote.Versao = LerInteiro64JSON(AObjeto, u"versao"_s);
    // The history is mandatory: an absent member or one that is not a list refuses the whole lot.
    // An empty list is accepted and leaves Correcoes empty. The pointer refers into AObjeto and is
    // used only while that lives.
    const TJSONValor *correcoes = AObjeto.Membro(u"correcoes"_s);
    if (!correcoes || !correcoes->EhLista())
        throw EInvalidOpException(u"A API não retornou o histórico de correções do lote."_s);
    for (const TJSONValor &correcao : correcoes->Itens()) {
        // One malformed entry throws out of the function, so a lot is never returned with part of
        // its history. Accepted entries keep the order of the answer.
        if (!correcao.EhObjeto())
            throw EInvalidOpException(u"A API retornou uma correção de lote inválida."_s);
        lote.Correcoes.append(LerCorrecaoLoteJSON(correcao));
    }
    return lote;
}

TJSONValor EscreverProdutoLoteCorrecaoJSON(const TProdutoLoteGravacaoCorrecao &ADados)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"codigo_lote"_s, TJSONValor::Texto(ADados.Codigo));
    // Both date members are added unconditionally, so a date left blank travels as null instead of
    // being missing from the body.
    objeto.AdicionarMembro(u"fabricado_em"_s, DataParcialOuNuloJSON(ADados.FabricadoEm));
    objeto.AdicionarMembro(u"valido_ate"_s, DataParcialOuNuloJSON(ADados.ValidoAte));
    objeto.AdicionarMembro(u"motivo"_s, TJSONValor::Texto(ADados.Motivo));
    // The server refuses a correction made over a copy someone else has corrected since.
    objeto.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(ADados.Versao));
    return objeto;
}

TProdutoLotePagina TProdutoLoteAcessoRemoto::Listar(int APagina, int ATamanhoPagina,
                                                    const QString &APesquisa) const
{
    // The page number and size are given twice, once to build the address and once to read the
    // answer, and the two pairs must match. The three texts go by position: malformed list, absent
    // list, malformed lot.
    const TPaginaAPI<TProdutoLote> pagina = RequisitarPagina<TProdutoLote>(
        CaminhoDaPagina(CRotaProdutoLote, APagina, ATamanhoPagina, TFiltrosLista().Pesquisa(APesquisa)),
        APagina, ATamanhoPagina,
        {u"A API retornou uma lista inválida de lotes."_s, u"A API não retornou a lista de lotes."_s,
         u"A API retornou um lote inválido."_s},
        LerProdutoLoteJSON);
    return {pagina.Dados, pagina.TemProximaPagina};
}

TProdutoLote TProdutoLoteAcessoRemoto::Obter(qint64 AId) const
{
    return LerProdutoLoteJSON(RequisitarObjeto(TVerboAPI::Get, CaminhoDoLote(AId), 200,
                                               u"A API retornou dados inválidos para o lote."_s));
}

TProdutoLote TProdutoLoteAcessoRemoto::Corrigir(qint64 AId, const TProdutoLoteGravacaoCorrecao &ADados) const
{
    // The answer is read as the whole lot, not as the correction just made. The caller thus
    // receives the lot's current version and history without another request, and must base any
    // further correction on that version, not on the one it sent.
    return LerProdutoLoteJSON(
        RequisitarObjeto(TVerboAPI::Post, CaminhoDoLote(AId) + u"/correcoes"_s, 200,
                         u"A API retornou dados inválidos para o lote."_s,
                         QString::fromLatin1(EscreverJSON(EscreverProdutoLoteCorrecaoJSON(ADados)))));
}
