#include "purchasing-stock/documento_estoque_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "framework/domain/json_numero_decimal.h"
#include "framework/domain/rastreabilidade_json.h"
#include "purchasing-stock/linha_produto_json.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Scales of the members: quantities and factors 6, costs 8.
constexpr int CCasasQuantidadeEstoque = 6;
constexpr int CCasasCusto = 8;

// Both families offer the same locations and products, in the same words.
const TMensagensListaAPI &MensagensLocais()
{
    static const TMensagensListaAPI mensagens{u"A API retornou locais de estoque inválidos."_s,
                                              u"A API não retornou os locais de estoque."_s,
                                              u"A API retornou locais de estoque inválidos."_s};
    return mensagens;
}

const TMensagensListaAPI &MensagensProdutos()
{
    static const TMensagensListaAPI mensagens{u"A API retornou produtos de estoque inválidos."_s,
                                              u"A API não retornou os produtos de estoque."_s,
                                              u"A API retornou produtos de estoque inválidos."_s};
    return mensagens;
}

// A one-letter code; any other text is no situation this client knows.
QChar LerSituacaoJSON(const TJSONValor &AObjeto)
{
    const QString texto = LerTextoJSON(AObjeto, u"situacao"_s);
    return texto.size() == 1 ? texto.at(0) : QChar();
}

// A lot's date as "YYYY", "YYYY-MM" or "YYYY-MM-DD"; missing or null is the absent date.
TRastreabilidadeDataParcial LerDataLoteJSON(const TJSONValor &AObjeto, const QString &ANome,
                                            const QString &AMensagemInvalida)
{
    TRastreabilidadeDataParcial data;
    QString texto;
    if (LerTextoOpcionalJSON(AObjeto, ANome, texto) &&
        !TRastreabilidadeDataParcial::TentarDeTextoInvariante(texto, data))
        throw EInvalidOpException(AMensagemInvalida);
    return data;
}

TRastreabilidadeLote LerLoteJSON(const TJSONValor &AObjeto)
{
    TRastreabilidadeLote lote;
    lote.Id = LerInteiro64JSON(AObjeto, u"id_produto_lote"_s);
    lote.Codigo = LerTextoJSON(AObjeto, u"codigo_lote"_s);
    lote.FabricadoEm =
        LerDataLoteJSON(AObjeto, u"fabricado_em"_s, u"A API retornou uma fabricação de lote inválida."_s);
    lote.ValidoAte =
        LerDataLoteJSON(AObjeto, u"valido_ate"_s, u"A API retornou uma validade de lote inválida."_s);
    LerNumeroDecimalJSON(AObjeto, u"quantidade_base"_s, CCasasQuantidadeEstoque, lote.QuantidadeBase);
    return lote;
}

TRastreabilidadeSerie LerSerieJSON(const TJSONValor &AObjeto)
{
    TRastreabilidadeSerie serie;
    serie.Id = LerInteiro64JSON(AObjeto, u"id_produto_numero_serie"_s);
    serie.Numero = LerTextoJSON(AObjeto, u"numero_serie"_s);
    LerInteiro64OpcionalJSON(AObjeto, u"id_produto_lote"_s, serie.IdLote);
    serie.CodigoLote = LerTextoJSON(AObjeto, u"codigo_lote"_s);
    return serie;
}

TRastreabilidadeConfiguracaoProduto LerRastreabilidadeJSON(const TJSONValor &AObjeto)
{
    TRastreabilidadeConfiguracaoProduto rastreabilidade;
    rastreabilidade.ControlaLote = LerBooleanoJSON(AObjeto, u"controla_lote"_s);
    rastreabilidade.ControlaValidade = LerBooleanoJSON(AObjeto, u"controla_validade"_s);
    rastreabilidade.ControlaNumeroSerie = LerBooleanoJSON(AObjeto, u"controla_numero_serie"_s);
    return rastreabilidade;
}

TDocumentoEstoqueItem LerItemJSON(const TJSONValor &AObjeto,
                                  const TDefinicaoDocumentoEstoqueAcesso &ADefinicao)
{
    TDocumentoEstoqueItem item;
    LerInteiroOpcionalJSON(AObjeto, u"sequencia"_s, item.Sequencia);
    LerProdutoDaLinhaJSON(AObjeto, item);
    if (ADefinicao.CustoObrigatorio)
        item.CustoApresentacao = TNumeroDecimalOpcional::DeValor(
            LerNumeroDecimalJSON(AObjeto, u"custo_apresentacao"_s, CCasasCusto));
    else
        LerNumeroDecimalOpcionalJSON(AObjeto, u"custo_apresentacao"_s, CCasasCusto, item.CustoApresentacao);
    item.Rastreabilidade = LerRastreabilidadeJSON(AObjeto);
    for (const TJSONValor &lote : LerListaJSON(AObjeto, u"lotes"_s).Itens())
        item.Lotes.append(LerLoteJSON(lote));
    for (const TJSONValor &serie : LerListaJSON(AObjeto, u"series"_s).Itens())
        item.Series.append(LerSerieJSON(serie));
    return item;
}

TDocumentoEstoqueOpcaoLocal LerOpcaoLocalJSON(const TJSONValor &AObjeto)
{
    TDocumentoEstoqueOpcaoLocal local;
    local.Id = LerInteiroJSON(AObjeto, u"id_local_estoque"_s);
    local.Codigo = LerTextoJSON(AObjeto, u"codigo"_s);
    local.Descricao = LerTextoJSON(AObjeto, u"descricao_local_estoque"_s);
    return local;
}

TDocumentoEstoqueOpcaoApresentacao LerOpcaoApresentacaoJSON(const TJSONValor &AObjeto)
{
    TDocumentoEstoqueOpcaoApresentacao apresentacao;
    apresentacao.Id = LerInteiroJSON(AObjeto, u"id_produto_apresentacao"_s);
    apresentacao.Descricao = LerTextoJSON(AObjeto, u"descricao_apresentacao"_s);
    apresentacao.SiglaUnidadeMedida = LerTextoJSON(AObjeto, u"sigla_unidade_medida"_s);
    apresentacao.CasasDecimaisQuantidade = LerInteiroJSON(AObjeto, u"casas_decimais_quantidade"_s);
    LerNumeroDecimalJSON(AObjeto, u"fator_conversao"_s, CCasasQuantidadeEstoque, apresentacao.FatorConversao);
    return apresentacao;
}

} // namespace

TDocumentoEstoqueOpcaoProduto LerDocumentoEstoqueOpcaoProdutoJSON(const TJSONValor &AObjeto)
{
    TDocumentoEstoqueOpcaoProduto produto;
    produto.Id = LerInteiroJSON(AObjeto, u"id_produto"_s);
    produto.CodigoInterno = LerTextoJSON(AObjeto, u"codigo_interno"_s);
    produto.Descricao = LerTextoJSON(AObjeto, u"descricao_produto"_s);
    produto.Rastreabilidade = LerRastreabilidadeJSON(AObjeto);
    const TJSONValor *apresentacoes = AObjeto.Membro(u"apresentacoes");
    if (!apresentacoes || !apresentacoes->EhLista())
        throw EInvalidOpException(u"A API não retornou as apresentações do produto."_s);
    for (const TJSONValor &apresentacao : apresentacoes->Itens())
        produto.Apresentacoes.append(LerOpcaoApresentacaoJSON(apresentacao));
    return produto;
}

namespace {

// Only what the server cannot derive from the presentation.
TJSONValor EscreverItemJSON(const TDocumentoEstoqueItem &AItem,
                            const TDefinicaoDocumentoEstoqueAcesso &ADefinicao)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"id_produto_apresentacao"_s, TJSONValor::Inteiro(AItem.IdProdutoApresentacao));
    AdicionarNumeroDecimalJSON(objeto, u"quantidade_apresentacao"_s, AItem.QuantidadeApresentacao,
                               CCasasQuantidadeEstoque);
    // A family whose cost is required never sends null: a line without one costs zero.
    if (ADefinicao.CustoObrigatorio && !AItem.CustoApresentacao.TemValor())
        AdicionarNumeroDecimalJSON(objeto, u"custo_apresentacao"_s, TNumeroDecimal::Zero(), CCasasCusto);
    else
        AdicionarNumeroDecimalOpcionalJSON(objeto, u"custo_apresentacao"_s, AItem.CustoApresentacao,
                                           CCasasCusto);
    AdicionarRastreabilidadeJSON(objeto, AItem.Lotes, AItem.Series, TDesconhecidoJSON::Omitir);
    return objeto;
}

TDocumentoEstoqueAcessoRemoto::TDefinicao
DefinicaoClienteEstoque(const TDefinicaoDocumentoEstoqueAcesso &ADefinicao)
{
    return {ADefinicao.Rota,
            ADefinicao.MembroId,
            ADefinicao.DocumentoInvalido,
            {ADefinicao.ListaInvalida, ADefinicao.LinhasAusentes, ADefinicao.ListaInvalida},
            [ADefinicao](const TJSONValor &AObjeto) { return LerDocumentoEstoqueJSON(AObjeto, ADefinicao); },
            [ADefinicao](const TDocumentoEstoqueEdicao &ADados) {
                return EscreverDocumentoEstoqueJSON(ADados, ADefinicao);
            },
            [ADefinicao](const TJSONValor &AObjeto) {
                return LerDocumentoEstoqueListagemJSON(AObjeto, ADefinicao);
            }};
}

} // namespace

TDocumentoEstoque LerDocumentoEstoqueJSON(const TJSONValor &AObjeto,
                                          const TDefinicaoDocumentoEstoqueAcesso &ADefinicao)
{
    TDocumentoEstoque documento;
    documento.Id = LerInteiro64JSON(AObjeto, ADefinicao.MembroId);
    documento.UUID = LerTextoJSON(AObjeto, ADefinicao.MembroUUID);
    LerInteiroOpcionalJSON(AObjeto, u"id_empresa"_s, documento.IdEmpresa);
    LerInteiroOpcionalJSON(AObjeto, u"id_unidade_operacional"_s, documento.IdUnidade);
    documento.IdLocalEstoque = LerInteiroJSON(AObjeto, u"id_local_estoque"_s);
    documento.CodigoLocalEstoque = LerTextoJSON(AObjeto, u"codigo_local_estoque"_s);
    documento.DescricaoLocalEstoque = LerTextoJSON(AObjeto, u"descricao_local_estoque"_s);
    documento.Numero = LerInteiro64JSON(AObjeto, ADefinicao.MembroNumero);
    documento.Situacao = LerSituacaoJSON(AObjeto);
    documento.OcorridoEmUtc = LerInstanteUtcJSON(AObjeto, u"ocorrido_em_utc"_s);
    documento.Texto = LerTextoJSON(AObjeto, ADefinicao.MembroTexto);
    documento.IdUsuarioCriacao = LerInteiroJSON(AObjeto, u"id_usuario_criacao"_s);
    documento.NomeUsuarioCriacao = LerTextoJSON(AObjeto, u"nome_usuario_criacao"_s);
    LerInteiroOpcionalJSON(AObjeto, u"id_usuario_finalizacao"_s, documento.IdUsuarioFinalizacao);
    documento.NomeUsuarioFinalizacao = LerTextoJSON(AObjeto, u"nome_usuario_finalizacao"_s);
    documento.CriadoEmUtc = LerInstanteUtcJSON(AObjeto, u"criado_em_utc"_s);
    documento.AlteradoEmUtc = LerInstanteUtcJSON(AObjeto, u"alterado_em_utc"_s);
    documento.FinalizadoEmUtc = LerInstanteUtcOpcionalJSON(AObjeto, u"finalizado_em_utc"_s);
    documento.Versao = LerInteiro64JSON(AObjeto, u"versao"_s);
    const TJSONValor *itens = AObjeto.Membro(u"itens");
    if (!itens || !itens->EhLista())
        throw EInvalidOpException(ADefinicao.ItensAusentes);
    documento.Itens.reserve(itens->Itens().size());
    for (const TJSONValor &item : itens->Itens()) {
        if (!item.EhObjeto())
            throw EInvalidOpException(ADefinicao.ItemInvalido);
        documento.Itens.append(LerItemJSON(item, ADefinicao));
    }
    return documento;
}

TDocumentoEstoqueItemListagem
LerDocumentoEstoqueListagemJSON(const TJSONValor &AObjeto, const TDefinicaoDocumentoEstoqueAcesso &ADefinicao)
{
    TDocumentoEstoqueItemListagem linha;
    linha.Id = LerInteiro64JSON(AObjeto, ADefinicao.MembroId);
    linha.Numero = LerInteiro64JSON(AObjeto, ADefinicao.MembroNumero);
    linha.IdLocalEstoque = LerInteiroJSON(AObjeto, u"id_local_estoque"_s);
    linha.CodigoLocalEstoque = LerTextoJSON(AObjeto, u"codigo_local_estoque"_s);
    linha.DescricaoLocalEstoque = LerTextoJSON(AObjeto, u"descricao_local_estoque"_s);
    linha.Situacao = LerSituacaoJSON(AObjeto);
    linha.OcorridoEmUtc = LerInstanteUtcJSON(AObjeto, u"ocorrido_em_utc"_s);
    linha.Texto = LerTextoJSON(AObjeto, ADefinicao.MembroTexto);
    linha.QuantidadeItens = LerInteiroJSON(AObjeto, u"quantidade_itens"_s);
    linha.Versao = LerInteiro64JSON(AObjeto, u"versao"_s);
    return linha;
}

TJSONValor EscreverDocumentoEstoqueJSON(const TDocumentoEstoqueEdicao &ADados,
                                        const TDefinicaoDocumentoEstoqueAcesso &ADefinicao)
{
    TJSONValor objeto = TJSONValor::Objeto();
    objeto.AdicionarMembro(u"id_local_estoque"_s, TJSONValor::Inteiro(ADados.IdLocalEstoque));
    objeto.AdicionarMembro(u"ocorrido_em_utc"_s, TJSONValor::Texto(TextoInstanteUtc(
                                                     ADados.OcorridoEmUtc, TMilissegundosInstante::Sempre)));
    objeto.AdicionarMembro(ADefinicao.MembroTexto, TJSONValor::Texto(ADados.Texto));
    // A new document has no version yet.
    if (ADados.Versao > 0)
        objeto.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(ADados.Versao));
    objeto.AdicionarMembro(u"itens"_s,
                           EscreverListaJSON(ADados.Itens, [&ADefinicao](const TDocumentoEstoqueItem &AItem) {
                               return EscreverItemJSON(AItem, ADefinicao);
                           }));
    return objeto;
}

TDocumentoEstoqueAcessoRemoto::TDocumentoEstoqueAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
    const TDefinicaoDocumentoEstoqueAcesso &ADefinicao)
    : TAcessoRemotoDocumento(AHTTP, std::move(AContexto), DefinicaoClienteEstoque(ADefinicao))
    , FAcesso(ADefinicao)
{}

TDocumentoEstoquePagina TDocumentoEstoqueAcessoRemoto::Listar(int APagina, int ATamanhoPagina,
                                                              const QString &APesquisa,
                                                              const QString &ASituacao) const
{
    return ListarPagina(APagina, ATamanhoPagina,
                        TFiltrosLista().Pesquisa(APesquisa).Membro(u"situacao"_s, ASituacao));
}

TDocumentoEstoque TDocumentoEstoqueAcessoRemoto::Finalizar(qint64 AId, qint64 AVersao) const
{
    return AcaoNaVersao(AId, u"finalizar"_s, AVersao);
}

QList<TDocumentoEstoqueOpcaoLocal> TDocumentoEstoqueAcessoRemoto::ListarLocaisAtivos() const
{
    return RequisitarLista<TDocumentoEstoqueOpcaoLocal>(Rota() + u"/opcoes-locais"_s, MensagensLocais(),
                                                        LerOpcaoLocalJSON);
}

QList<TDocumentoEstoqueOpcaoProduto>
TDocumentoEstoqueAcessoRemoto::ListarProdutosAtivos(const QString &APesquisa) const
{
    return RequisitarLista<TDocumentoEstoqueOpcaoProduto>(
        Rota() + u"/opcoes-produtos?pesquisa="_s + CodificarURL(APesquisa), MensagensProdutos(),
        LerDocumentoEstoqueOpcaoProdutoJSON);
}

TAjusteEstoqueAcessoRemoto::TAjusteEstoqueAcessoRemoto(THTTP *AHTTP,
                                                       std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TDocumentoEstoqueAcessoRemoto(AHTTP, std::move(AContexto), DefinicaoAjusteEstoque().Acesso)
{}

TEstoqueInicialAcessoRemoto::TEstoqueInicialAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TDocumentoEstoqueAcessoRemoto(AHTTP, std::move(AContexto), DefinicaoEstoqueInicial().Acesso)
{}
