/*
 * Answers what a sales screen needs before and while lines are entered: the commercial context of
 * the session's company and unit, and pages of sellable products with price, discount limit and
 * stock. The same two handlers serve sales, quotes and orders. Both resolve the channel first and
 * take the price table from it, though a product request may name another active table. Nothing is
 * stored here; each answer is put together from the other registers at the time of the request.
 */
#include "tools/api-simulator/rotas_vendas_opcoes.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_cadastros_comerciais.h"
#include "tools/api-simulator/rotas_cadastros_simples.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_condicoes_configuracoes.h"
#include "tools/api-simulator/rotas_estoque.h"
#include "tools/api-simulator/rotas_simulador.h"
#include "tools/api-simulator/vendas_documentos_simulador.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// The documents that carry product lines share one commercial context.
const char *const GRotasBase[] = {"/vendas", "/vendas-orcamentos", "/vendas-pedidos"};

// Quotes and orders are checked against the sale's permission too, because the three bases share
// these handlers.
const TSessaoSimulada &SessaoOpcoesVenda(TEstadoSimulador &AEstado, const httplib::Request &APedido)
{
    const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
    ExigirPermissao(AEstado, sessao, "VENDA.CONSULTAR");
    return sessao;
}

// Collects the defaults together with the lists to choose from. The lists hold active records
// only, so a default can be checked against them on the client.
TJSON ContextoJSON(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao, int AIdCanal)
{
    const int idEmpresa = ASessao.IdEmpresa;
    // AIdCanal is 0 when the request names no channel; settling which one applies is left to
    // CanalVendaSimulado.
    const TCanalVendaReferenciaSimulado canal = CanalVendaSimulado(AEstado, idEmpresa, AIdCanal);
    TJSON canais = TJSON::array();
    for (const TCanalVendaReferenciaSimulado &outro : CanaisVendaSimulados(AEstado, idEmpresa))
        if (outro.Ativo)
            canais.push_back(TJSON{{"id_canal_venda", outro.Id}, {"descricao", outro.Descricao}});

    // Kept whole, inactive tables included, because TabelaDoCanalSimulada works on the full list;
    // the filter applies only to what is offered.
    const std::vector<TTabelaPrecoReferenciaSimulada> todasTabelas =
        TabelasPrecoSimuladas(AEstado, idEmpresa);
    const TTabelaPrecoReferenciaSimulada tabela = TabelaDoCanalSimulada(todasTabelas, canal);
    TJSON tabelas = TJSON::array();
    for (const TTabelaPrecoReferenciaSimulada &outra : todasTabelas)
        if (outra.Ativo)
            tabelas.push_back(TJSON{{"id_tabela_preco", outra.Id}, {"descricao", outra.Descricao}});

    // The settings' default term while it is active, else the first active one.
    const TConfiguracaoVendaReferenciaSimulada configuracao = ConfiguracaoVendaSimulada(AEstado, idEmpresa);
    // Its Id of 0 doubles as the mark that no term was chosen yet, and is what the answer carries
    // when the company has no active term.
    TCondicaoPagamentoReferenciaSimulada condicao;
    TJSON condicoes = TJSON::array();
    for (const TCondicaoPagamentoReferenciaSimulada &outra :
         CondicoesPagamentoSimuladas(AEstado, idEmpresa)) {
        if (!outra.Ativo)
            continue;
        condicoes.push_back(TJSON{{"id_condicao_pagamento", outra.Id}, {"descricao", outra.Descricao}});
        // With active terms 3, 5 and 8 and default 5, term 3 is taken first, 5 replaces it and 8
        // passes neither test. If 5 is inactive it was skipped above, so 3 stays.
        if (condicao.Id == 0 || outra.Id == configuracao.IdCondicaoPadrao)
            condicao = outra;
    }

    TJSON motivos = TJSON::array();
    for (const TCadastroSimplesReferenciaSimulada &motivo :
         CadastrosSimplesSimulados(AEstado, "/motivos-bonificacao-venda", idEmpresa))
        if (motivo.Ativo)
            motivos.push_back(
                TJSON{{"id_motivo_bonificacao_venda", motivo.Id}, {"descricao", motivo.Descricao}});

    // Limited to the session's unit, unlike the lists above, which belong to the whole company.
    TJSON locais = TJSON::array();
    for (const TLocalEstoqueReferenciaSimulado &local :
         LocaisEstoqueSimulados(AEstado, idEmpresa, ASessao.IdUnidade))
        if (local.Ativo)
            locais.push_back(TJSON{{"id_local_estoque", local.Id},
                                   {"codigo", local.Codigo},
                                   {"descricao_local_estoque", local.Descricao},
                                   {"principal", local.Principal}});

    // Only a system administrator may go past a product's discount limit (the sale records who did).
    const TUsuarioSimulado *usuario = AEstado.UsuarioPorId(ASessao.IdUsuario);
    // The flags follow from the lists already filtered: a company with three channels but one
    // active answers pode_trocar_canal false, and pode_bonificar needs at least one active reason.
    // A user that is not found gets no right to exceed the discount limit.
    return TJSON{{"id_canal_venda", canal.Id},
                 {"descricao_canal_venda", canal.Descricao},
                 {"exige_id_externo", canal.ExigeIdExterno},
                 {"pode_trocar_canal", canais.size() > 1},
                 {"canais", canais},
                 {"id_tabela_preco", tabela.Id},
                 {"descricao_tabela_preco", tabela.Descricao},
                 {"permite_trocar_tabela_preco", configuracao.PermiteTrocarTabela},
                 {"tabelas_preco", tabelas},
                 {"id_condicao_pagamento", condicao.Id},
                 {"descricao_condicao_pagamento", condicao.Descricao},
                 {"permite_trocar_condicao", configuracao.PermiteTrocarCondicao},
                 {"condicoes", condicoes},
                 {"forma_aplicacao_desconto", configuracao.DescontoNoTotal ? 2 : 1},
                 {"pode_dar_desconto_acima_do_limite", usuario && usuario->AdministradorSistema},
                 {"pode_bonificar", !motivos.empty()},
                 {"motivos_bonificacao", motivos},
                 {"usa_complemento_item", configuracao.UsaComplementoItem},
                 {"dias_validade_orcamento", configuracao.DiasValidadeOrcamento},
                 {"locais", locais}};
}

// A presentation priced in table AIdTabela: without a price there, "preco_venda" is left out. The discount
// limit is the price's own, else the sale settings' default.
TJSON ApresentacaoJSON(const TApresentacaoReferenciaSimulada &AApresentacao, int AIdTabela,
                       const std::string &ADescontoPadrao)
{
    // Stays null when the table has no price for this presentation, which is still listed, with
    // possui_preco false.
    const TPrecoReferenciaSimulado *preco = nullptr;
    for (const TPrecoReferenciaSimulado &outro : AApresentacao.Precos)
        if (outro.IdTabela == AIdTabela)
            preco = &outro;
    // LerDecimalEscalado reads a member of a JSON object, hence the one-member object around the
    // factor. Reading and writing it with 6 places gives every factor the same form; the result is
    // dereferenced unchecked, so the registered factor must be a readable decimal.
    TJSON objeto{{"id_produto_apresentacao", AApresentacao.Id},
                 {"descricao_apresentacao", AApresentacao.Descricao},
                 {"sigla_unidade_medida", AApresentacao.SiglaUnidadeMedida},
                 {"casas_decimais_quantidade", AApresentacao.CasasDecimaisQuantidade},
                 {"apresentacao_base", AApresentacao.Base},
                 {"fator_conversao",
                  TextoDecimalEscalado(
                      *LerDecimalEscalado(TJSON{{"fator", AApresentacao.FatorConversao}}, "fator", 6), 6)},
                 {"possui_preco", preco != nullptr}};
    if (preco)
        objeto["preco_venda"] = preco->PrecoVenda;
    // The null test must come first, as a presentation without a price has no limit to look at. A
    // price with a limit of 5 under a default of 10 gives 5; an empty limit gives 10.
    objeto["desconto_maximo"] =
        preco && !preco->DescontoMaximo.empty() ? preco->DescontoMaximo : ADescontoPadrao;
    return objeto;
}

// Uses the balances already read for the whole page, so a product costs one map search. A product
// with no active presentation still appears, with an empty list.
TJSON ProdutoOpcaoVendaJSON(const TProdutoReferenciaSimulado &AProduto, int AIdTabela,
                            const std::string &ADescontoPadrao, const std::map<int, std::int64_t> &ASaldos)
{
    const auto saldo = ASaldos.find(AProduto.Id);
    TJSON apresentacoes = TJSON::array();
    for (const TApresentacaoReferenciaSimulada &apresentacao : AProduto.Apresentacoes)
        if (apresentacao.Ativo)
            apresentacoes.push_back(ApresentacaoJSON(apresentacao, AIdTabela, ADescontoPadrao));
    // The balance is an integer with 6 implied decimals: 1500000 means 1.5 of the base unit. A
    // product without stock control, or with no balance recorded, shows 0.
    return TJSON{
        {"id_produto", AProduto.Id},
        {"codigo_interno", AProduto.CodigoInterno},
        {"descricao_produto", AProduto.Descricao},
        {"controla_estoque", AProduto.ControlaEstoque},
        {"controla_lote", AProduto.ControlaLote},
        {"controla_validade", AProduto.ControlaValidade},
        {"controla_numero_serie", AProduto.ControlaNumeroSerie},
        {"quantidade_disponivel_base",
         TextoDecimalEscalado(AProduto.ControlaEstoque && saldo != ASaldos.end() ? saldo->second : 0, 6)},
        {"apresentacoes", apresentacoes}};
}

TJSON PaginaProdutosJSON(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                         const httplib::Request &APedido)
{
    const int pagina = LerParametroInteiro(APedido, "pagina", 1, 1, 1000000);
    const int tamanho = LerParametroInteiro(APedido, "tamanho_pagina", 50, 1, 200);
    const int idCanal = LerParametroInteiro(APedido, "id_canal_venda", 0, 0, GIdMaximo);
    // The value is dropped: the client changes neither table nor prices here.
    LerParametroInteiro(APedido, "id_pessoa", 0, 0, GIdMaximo);
    const int idTabela = LerParametroInteiro(APedido, "id_tabela_preco", 0, 0, GIdMaximo);
    const int idProduto = LerParametroInteiro(APedido, "id_produto", 0, 0, GIdMaximo);
    const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));

    const int idEmpresa = ASessao.IdEmpresa;
    const TCanalVendaReferenciaSimulado canal = CanalVendaSimulado(AEstado, idEmpresa, idCanal);
    const std::vector<TTabelaPrecoReferenciaSimulada> tabelas = TabelasPrecoSimuladas(AEstado, idEmpresa);
    // Keeps Id 0 unless a table is found, which the test below turns into a 422. A table named in
    // the request must be active, and is not silently replaced by the channel's own.
    TTabelaPrecoReferenciaSimulada tabela;
    if (idTabela == 0)
        tabela = TabelaDoCanalSimulada(tabelas, canal);
    else
        for (const TTabelaPrecoReferenciaSimulada &outra : tabelas)
            if (outra.Id == idTabela && outra.Ativo)
                tabela = outra;
    if (tabela.Id == 0)
        throw ERespostaErro(422, "TABELA_INVALIDA", "Tabela de preço não encontrada ou inativa.");

    const std::string descontoPadrao = ConfiguracaoVendaSimulada(AEstado, idEmpresa).DescontoMaximoPadrao;
    // Read once for the unit before the loop, and not again for each product.
    const std::map<int, std::int64_t> saldos = SaldosEstoqueSimulados(AEstado, idEmpresa, ASessao.IdUnidade);
    std::vector<TProdutoReferenciaSimulado> encontrados;
    for (TProdutoReferenciaSimulado &produto : ProdutosSimulados(AEstado, idEmpresa)) {
        // Applies to a search by id as well, so asking for an inactive product gives an empty
        // page.
        if (!produto.Ativo || !produto.PermiteVenda)
            continue;
        // A product id asks for that product alone, whatever the text.
        if (idProduto > 0 ? produto.Id == idProduto
                          : pesquisa.empty() || Contem(produto.Descricao, pesquisa) ||
                                Contem(produto.CodigoInterno, pesquisa))
            encontrados.push_back(std::move(produto));
    }
    TJSON dados = TJSON::array();
    // Page 3 of 50 starts at index 100. With 120 products found it holds the rows 100 to 119, and
    // a page beyond the end is simply empty. Only the rows of the page are turned into JSON.
    const std::size_t inicio = std::size_t(pagina - 1) * std::size_t(tamanho);
    for (std::size_t i = inicio; i < encontrados.size() && i < inicio + std::size_t(tamanho); ++i)
        dados.push_back(ProdutoOpcaoVendaJSON(encontrados[i], tabela.Id, descontoPadrao, saldos));
    // Compares with the end of this page: 120 products against 100 on page 2 means there is a next
    // one, against 150 on page 3 there is not. The table is returned too, so the client knows
    // which one priced the rows.
    return TJSON{{"id_tabela_preco", tabela.Id},
                 {"descricao_tabela_preco", tabela.Descricao},
                 {"dados", dados},
                 {"tem_proxima_pagina", encontrados.size() > inicio + std::size_t(tamanho)}};
}

} // namespace

// Registers both routes under each base. The handlers capture nothing, so they do not depend on
// the loop's string, and which of the three documents asked makes no difference to the answer.
void RegistrarRotasVendasOpcoes(TRotasSimulador &ARotas)
{
    for (const std::string base : GRotasBase) {
        ARotas.Get(base + "/contexto", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                          httplib::Response &AResposta) {
            const TSessaoSimulada &sessao = SessaoOpcoesVenda(AEstado, APedido);
            const int idCanal = LerParametroInteiro(APedido, "id_canal_venda", 0, 0, GIdMaximo);
            // Every client buys with the same defaults here; 0 is the consumer without a register.
            LerParametroInteiro(APedido, "id_pessoa", 0, 0, GIdMaximo);
            ResponderJSON(AResposta, ContextoJSON(AEstado, sessao, idCanal));
        });
        ARotas.Get(base + "/opcoes-produtos", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                 httplib::Response &AResposta) {
            ResponderJSON(AResposta,
                          PaginaProdutosJSON(AEstado, SessaoOpcoesVenda(AEstado, APedido), APedido));
        });
    }
}
