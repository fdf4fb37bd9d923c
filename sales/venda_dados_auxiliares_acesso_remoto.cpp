/*
 * Asks the API for the context of a sale and for pages of products to put in it, and turns the
 * JSON answers into plain structures. Both calls take the same path: build the address on the base
 * route, GET it with 200 as the expected status, take the body as an object and pass it to a free
 * reader. The answer travels beside the JSON so that list errors can be raised with it. The base
 * route is the only state added to the base class, and neither call changes it, so they may come
 * in either order.
 */
#include "sales/venda_dados_auxiliares_acesso_remoto.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/domain/json_numero_decimal.h"
#include "framework/session/acesso_remoto_paginado.h"
#include "sales/regras_venda.h"
#include "sales/venda_json.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Scales of the members: factors 6, prices and discount limits 4, available quantities 6.

const QString CContextoInvalido = u"A API retornou um contexto de venda inválido."_s;
// The same sentence as the context's, word for word, with "uma lista de produtos" in it.
const QString CProdutosInvalidos = u"A API retornou uma lista de produtos inválido."_s;

// A header option list: the id member depends on the list, the text is always "descricao".
QList<TVendaOpcaoCabecalho> LerCabecalhos(const THTTPResposta &AResposta, const TJSONValor &AObjeto,
                                          const QString &ANome, const QString &AMembroId)
{
    // The lambda holds AMembroId by reference, which is valid only until this function returns; a
    // list reader that kept it for later would be left with a dangling reference.
    return LerListaToleranteDaResposta<TVendaOpcaoCabecalho>(
        AResposta, AObjeto, ANome, CContextoInvalido, [&AMembroId](const TJSONValor &AElemento) {
            // With AMembroId "id_tabela_preco", {"id_tabela_preco": 3, "descricao": "Varejo"}
            // becomes {3, "Varejo"}. An id sent as the text "3" gives 0, and the option still
            // stays in the list.
            return TVendaOpcaoCabecalho{LerInteiroSeTipadoJSON(AElemento, AMembroId),
                                        LerTextoSeTipadoJSON(AElemento, u"descricao"_s)};
        });
}

TVendaOpcaoLocal LerLocal(const TJSONValor &AObjeto)
{
    TVendaOpcaoLocal local;
    local.IdLocalEstoque = LerInteiroSeTipadoJSON(AObjeto, u"id_local_estoque"_s);
    local.Codigo = LerTextoSeTipadoJSON(AObjeto, u"codigo"_s);
    local.DescricaoLocalEstoque = LerTextoSeTipadoJSON(AObjeto, u"descricao_local_estoque"_s);
    local.Principal = LerBooleanoSeTipadoJSON(AObjeto, u"principal"_s);
    return local;
}

// Mixes two kinds of reading: a flag or text of the wrong type falls back quietly, while a bad
// decimal raises and, through the enclosing list and product, fails the whole page.
TVendaOpcaoApresentacao LerApresentacao(const TJSONValor &AObjeto)
{
    TVendaOpcaoApresentacao apresentacao;
    apresentacao.IdProdutoApresentacao = LerInteiroSeTipadoJSON(AObjeto, u"id_produto_apresentacao"_s);
    apresentacao.DescricaoApresentacao = LerTextoSeTipadoJSON(AObjeto, u"descricao_apresentacao"_s);
    apresentacao.SiglaUnidadeMedida = LerTextoSeTipadoJSON(AObjeto, u"sigla_unidade_medida"_s);
    apresentacao.CasasDecimaisQuantidade = LerInteiroSeTipadoJSON(AObjeto, u"casas_decimais_quantidade"_s);
    apresentacao.ApresentacaoBase = LerBooleanoSeTipadoJSON(AObjeto, u"apresentacao_base"_s);
    LerNumeroDecimalJSON(AObjeto, u"fator_conversao"_s, CasasQuantidadeLinhaVenda,
                         apresentacao.FatorConversao);
    // Must come before the price, since it decides whether "preco_venda" is looked at. Sent as the
    // text "true" it reads as false, and PrecoVenda then keeps its initial value.
    apresentacao.PossuiPreco = LerBooleanoSeTipadoJSON(AObjeto, u"possui_preco"_s);
    // Without a price in the table the member may be absent or anything: it is not read.
    if (apresentacao.PossuiPreco)
        LerNumeroDecimalJSON(AObjeto, u"preco_venda"_s, CasasPrecoVenda, apresentacao.PrecoVenda);
    // Read outside the condition above, so it has to be a valid decimal even for a presentation
    // without a price.
    LerNumeroDecimalJSON(AObjeto, u"desconto_maximo"_s, CasasPrecoVenda, apresentacao.DescontoMaximo);
    return apresentacao;
}

// Takes the answer as well as the object, unlike the other element readers, because a product
// holds a list of its own whose errors need it.
TVendaOpcaoProduto LerProduto(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TVendaOpcaoProduto produto;
    produto.IdProduto = LerInteiroSeTipadoJSON(AObjeto, u"id_produto"_s);
    produto.CodigoInterno = LerTextoSeTipadoJSON(AObjeto, u"codigo_interno"_s);
    produto.DescricaoProduto = LerTextoSeTipadoJSON(AObjeto, u"descricao_produto"_s);
    produto.ControlaEstoque = LerBooleanoSeTipadoJSON(AObjeto, u"controla_estoque"_s);
    produto.ControlaLote = LerBooleanoSeTipadoJSON(AObjeto, u"controla_lote"_s);
    produto.ControlaValidade = LerBooleanoSeTipadoJSON(AObjeto, u"controla_validade"_s);
    produto.ControlaNumeroSerie = LerBooleanoSeTipadoJSON(AObjeto, u"controla_numero_serie"_s);
    // Does not depend on ControlaEstoque: products that don't control stock must bring a valid
    // decimal here too.
    LerNumeroDecimalJSON(AObjeto, u"quantidade_disponivel_base"_s, CasasQuantidadeLinhaVenda,
                         produto.QuantidadeDisponivelBase);
    // A product without this list is kept, with no presentations; one element that is not an
    // object rejects the whole page.
    produto.Apresentacoes = LerListaToleranteDaResposta<TVendaOpcaoApresentacao>(
        AResposta, AObjeto, u"apresentacoes"_s, CProdutosInvalidos, LerApresentacao);
    return produto;
}

} // namespace

// Fills the chosen channel, price table and payment condition, and the options for each. Nothing
// checks that a chosen id is among its options, so a caller must allow for one that isn't.
TVendaOpcoesEPadroes LerVendaOpcoesEPadroesJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    TVendaOpcoesEPadroes contexto;
    contexto.IdCanalVenda = LerInteiroSeTipadoJSON(AObjeto, u"id_canal_venda"_s);
    contexto.DescricaoCanalVenda = LerTextoSeTipadoJSON(AObjeto, u"descricao_canal_venda"_s);
    contexto.ExigeIdExterno = LerBooleanoSeTipadoJSON(AObjeto, u"exige_id_externo"_s);
    contexto.PodeTrocarCanal = LerBooleanoSeTipadoJSON(AObjeto, u"pode_trocar_canal"_s);
    // The same member name is read at two levels: above, in the context itself, for the chosen
    // channel; here, inside each element, for the options.
    contexto.Canais = LerCabecalhos(AResposta, AObjeto, u"canais"_s, u"id_canal_venda"_s);
    contexto.IdTabelaPreco = LerInteiroSeTipadoJSON(AObjeto, u"id_tabela_preco"_s);
    contexto.DescricaoTabelaPreco = LerTextoSeTipadoJSON(AObjeto, u"descricao_tabela_preco"_s);
    contexto.PermiteTrocarTabelaPreco = LerBooleanoSeTipadoJSON(AObjeto, u"permite_trocar_tabela_preco"_s);
    contexto.TabelasPreco = LerCabecalhos(AResposta, AObjeto, u"tabelas_preco"_s, u"id_tabela_preco"_s);
    contexto.IdCondicaoPagamento = LerInteiroSeTipadoJSON(AObjeto, u"id_condicao_pagamento"_s);
    contexto.DescricaoCondicaoPagamento = LerTextoSeTipadoJSON(AObjeto, u"descricao_condicao_pagamento"_s);
    contexto.PermiteTrocarCondicao = LerBooleanoSeTipadoJSON(AObjeto, u"permite_trocar_condicao"_s);
    contexto.Condicoes = LerCabecalhos(AResposta, AObjeto, u"condicoes"_s, u"id_condicao_pagamento"_s);
    // Kept as the integer received, with no range check; a value of another type arrives as 0.
    contexto.FormaAplicacaoDesconto = LerInteiroSeTipadoJSON(AObjeto, u"forma_aplicacao_desconto"_s);
    contexto.PodeDarDescontoAcimaDoLimite =
        LerBooleanoSeTipadoJSON(AObjeto, u"pode_dar_desconto_acima_do_limite"_s);
    contexto.PodeBonificar = LerBooleanoSeTipadoJSON(AObjeto, u"pode_bonificar"_s);
    contexto.MotivosBonificacao =
        LerCabecalhos(AResposta, AObjeto, u"motivos_bonificacao"_s, u"id_motivo_bonificacao_venda"_s);
    contexto.UsaComplementoItem = LerBooleanoSeTipadoJSON(AObjeto, u"usa_complemento_item"_s);
    contexto.DiasValidadeOrcamento = LerInteiroSeTipadoJSON(AObjeto, u"dias_validade_orcamento"_s);
    // These elements carry more than an id and a description, so they have their own reader
    // instead of LerCabecalhos.
    contexto.Locais = LerListaToleranteDaResposta<TVendaOpcaoLocal>(AResposta, AObjeto, u"locais"_s,
                                                                    CContextoInvalido, LerLocal);
    return contexto;
}

TVendaPaginaProdutos LerVendaPaginaProdutosJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto)
{
    // Comes first, so an invalid page raises before any of the result is filled.
    const TPaginaAPI<TVendaOpcaoProduto> lida = LerPaginaDoCorpo<TVendaOpcaoProduto>(
        AResposta, AObjeto,
        MensagensListaVenda(CProdutosInvalidos, u"A API não retornou a lista de produtos."_s), LerProduto);
    TVendaPaginaProdutos pagina;
    // The price table stands beside the products, once for the page. It is the one the server
    // answered, which may differ from the one asked for.
    pagina.IdTabelaPreco = LerInteiroSeTipadoJSON(AObjeto, u"id_tabela_preco"_s);
    pagina.DescricaoTabelaPreco = LerTextoSeTipadoJSON(AObjeto, u"descricao_tabela_preco"_s);
    pagina.Produtos = lida.Dados;
    pagina.TemProximaPagina = lida.TemProximaPagina;
    return pagina;
}

TVendaDadosAuxiliaresAcessoRemoto::TVendaDadosAuxiliaresAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto, const QString &ARotaBase)
    : TAcessoRemotoBase(AHTTP, std::move(AContexto))
    , FRotaBase(ARotaBase)
{
    // Trimmed only for the test: "/vendas/" passes and would later give "/vendas//contexto".
    // Throwing here means no object exists with a blank route, so the calls don't check it again.
    if (Trim(FRotaBase).isEmpty())
        throw EArgumentException(u"ARotaBase"_s);
}

TVendaOpcoesEPadroes TVendaDadosAuxiliaresAcessoRemoto::ObterContexto(int AIdCanalVenda, int AIdPessoa) const
{
    // With "/vendas", 2 and 15 this gives "/vendas/contexto?id_canal_venda=2&id_pessoa=15". Zeros
    // are sent too, not left out. The numbers need no escaping, but the route must not bring a
    // query of its own.
    const QString caminho = FRotaBase + u"/contexto?id_canal_venda="_s + QString::number(AIdCanalVenda) +
                            u"&id_pessoa="_s + QString::number(AIdPessoa);
    const THTTPResposta resposta = Requisitar(TVerboAPI::Get, caminho, 200);
    return LerVendaOpcoesEPadroesJSON(resposta, LerObjetoDaResposta(resposta, CContextoInvalido));
}

TVendaPaginaProdutos TVendaDadosAuxiliaresAcessoRemoto::ListarProdutos(const QString &APesquisa,
                                                                       int AIdCanalVenda, int AIdPessoa,
                                                                       int AIdTabelaPreco, int APagina,
                                                                       int ATamanhoPagina,
                                                                       int AIdProduto) const
{
    // The search text goes through the filter builder instead of being joined by hand like the
    // numbers in ObterContexto. It is passed on even when AIdProduto is above 0; nothing here
    // clears one for the other.
    const QString caminho = CaminhoDaPagina(FRotaBase + u"/opcoes-produtos"_s, APagina, ATamanhoPagina,
                                            TFiltrosLista()
                                                .Membro(u"id_canal_venda"_s, QString::number(AIdCanalVenda))
                                                .Membro(u"id_pessoa"_s, QString::number(AIdPessoa))
                                                .Membro(u"id_tabela_preco"_s, QString::number(AIdTabelaPreco))
                                                .Membro(u"id_produto"_s, QString::number(AIdProduto))
                                                .Pesquisa(APesquisa));
    const THTTPResposta resposta = Requisitar(TVerboAPI::Get, caminho, 200);
    return LerVendaPaginaProdutosJSON(resposta, LerObjetoDaResposta(resposta, CProdutosInvalidos));
}
