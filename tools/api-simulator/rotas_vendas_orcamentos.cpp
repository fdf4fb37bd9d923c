/*
 * Serves the sales quotes of the simulator over HTTP and fills the store with demo quotes before
 * the routes are registered. A quote lives in the shared sales documents store; handlers find it
 * there by reference and change it in place. A write checks the permission first, then, for an
 * existing quote, its situation and version, and changes fields once those have passed. Create,
 * change and demo data go through AplicarCorpoOrcamento, which builds a full copy from the JSON
 * body and swaps it in at the end. Refusals are thrown as ERespostaErro, so a handler that reaches
 * its last line has succeeded.
 */
#include "tools/api-simulator/rotas_vendas_orcamentos.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_condicoes_configuracoes.h"
#include "tools/api-simulator/rotas_pessoas.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Shared by the list and the single read; each write handler names its own permission.
const char *const GPermissaoConsultar = "VENDA.CONSULTAR";

// The day is compared as plain text with validity dates and list bounds, which works because year,
// month and day come in that order with fixed widths.
std::string Hoje(const TEstadoSimulador &AEstado)
{
    return DataLocalVendaSimulada(AEstado.Agora());
}

// "YYYY-MM-DD" naming a day of the calendar.
bool DataValida(const std::string &ATexto)
{
    // The length test keeps out a text that already carries a time; the added midnight then lets
    // the instant parser judge whether the day exists, so "2026-02-30" is left for it to refuse.
    return ATexto.size() == 10 && LerInstanteUtcSimulador(ATexto + "T00:00:00Z").has_value();
}

// Finds the quote by the id in the path, within the session's company and unit. A quote of another
// unit gets the same 404 as one that does not exist, so its existence is not revealed. The result
// refers to the stored element itself: edits through it are kept, and it must not be used once
// that element is erased.
TOrcamentoSimulado &OrcamentoDoCaminho(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                       const httplib::Request &APedido)
{
    const std::int64_t id = Id64DoCaminho(APedido);
    for (TOrcamentoSimulado &orcamento : DocumentosVendaSimulados(AEstado).Orcamentos)
        if (orcamento.Id == id && orcamento.IdEmpresa == ASessao.IdEmpresa &&
            orcamento.IdUnidade == ASessao.IdUnidade)
            return orcamento;
    throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                        "Orçamento " + APedido.matches[1].str() + " não encontrado.");
}

// An absent or null member reads as empty text. Since a change replaces the whole content of the
// quote, leaving a text member out of the body clears the stored one.
std::string TextoDoCorpo(const TJSON &AObjeto, const char *ANome)
{
    const auto membro = AObjeto.find(ANome);
    if (membro == AObjeto.end() || membro->is_null())
        return {};
    return std::string(SemBrancosNasPontas(LerTexto(AObjeto, ANome)));
}

// Without a "consumidor" member the result is a freshly built consumer, not the stored one, so a
// change that omits the member drops the consumer the quote had.
TConsumidorVendaSimulado LerConsumidor(const TJSON &ACorpo)
{
    TConsumidorVendaSimulado consumidor;
    const auto membro = ACorpo.find("consumidor");
    if (membro == ACorpo.end() || membro->is_null())
        return consumidor;
    // A find on a JSON value that is not an object comes up empty, so without this check a plain
    // text or number would pass as a consumer with blank fields.
    if (!membro->is_object())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O membro \"consumidor\" deve ser um objeto JSON.");
    consumidor.Nome = TextoDoCorpo(*membro, "nome");
    consumidor.Telefone = TextoDoCorpo(*membro, "telefone");
    consumidor.Email = TextoDoCorpo(*membro, "email");
    return consumidor;
}

// The validity of the body: none when absent or null. A new date may not be before today; a quote may keep
// the one it has.
std::string LerDataValidade(const TJSON &ACorpo, const std::string &AAtual, const std::string &AHoje)
{
    const std::string data = TextoDoCorpo(ACorpo, "data_validade");
    if (data.empty())
        return data;
    // Must come before the comparison below, since comparing as text puts dates in order only when
    // both have the full year-month-day form.
    if (!DataValida(data))
        throw ERespostaErro(422, "CAMPO_INVALIDO", "Campo inválido: data_validade.");
    // With today "2026-12-10" and a stored validity of "2026-12-09", sending "2026-12-09" back
    // passes, so an expired quote can still have its other fields edited, while "2026-12-08" is
    // refused.
    if (data < AHoje && data != AAtual)
        throw ERespostaErro(422, "VALIDADE_INVALIDA",
                            "A validade do orçamento não pode ser anterior a hoje.");
    return data;
}

// The body of a create or change applied to AOrcamento, all or nothing: a refusal leaves it as it was.
void AplicarCorpoOrcamento(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                           TOrcamentoSimulado &AOrcamento, const TJSON &ACorpo)
{
    // Starting from a copy keeps what the body does not set, such as id, number, situation,
    // version and creation data, and lets any of the reads below throw without touching the quote.
    TOrcamentoSimulado lido = AOrcamento;
    // Read ahead of the lines because they are read against the price table this header ends up
    // with.
    lido.Cabecalho = LerCabecalhoVendaDoCorpo(AEstado, ASessao, ACorpo);
    // The date passed as current is the one of the untouched quote. For a new quote it is empty,
    // so no past date gets through.
    lido.DataValidade = LerDataValidade(ACorpo, AOrcamento.DataValidade, Hoje(AEstado));
    lido.Observacao = TextoDoCorpo(ACorpo, "observacao");
    lido.Consumidor = LerConsumidor(ACorpo);
    const TDescontoVendaSimulado desconto = LerDescontoVendaDoCorpo(ACorpo);
    // The lines of the body replace the stored ones as a whole; nothing is merged with the earlier
    // list.
    lido.Itens = LerLinhasVendaDoCorpo(AEstado, ASessao, lido.Cabecalho.IdTabelaPreco, ACorpo);
    for (const TLinhaVendaSimulada &linha : lido.Itens)
        if (linha.Bonificacao)
            throw ERespostaErro(422, "BONIFICACAO_INVALIDA",
                                "Orçamento não leva item bonificado: informe o preço de " +
                                    linha.DescricaoProduto + ".");
    // Totals are worked out here from the lines just read and the requested discount, under the
    // company's setting on whether the discount goes on the total, so totals sent by the caller
    // are not used.
    lido.Totais = CalcularTotaisVenda(lido.Itens, desconto,
                                      ConfiguracaoVendaSimulada(AEstado, lido.IdEmpresa).DescontoNoTotal);
    // Runs on the copy once lines and totals are in place and before the swap, so a refusal over
    // the limit also leaves the quote as it was.
    ConferirLimiteDescontoVenda(AEstado, ASessao, lido.Itens, lido);
    // The one place where the quote changes. Any new check belongs above this line to keep the all
    // or nothing rule. Version and change time are left to the caller.
    AOrcamento = std::move(lido);
}

// Builds a draft and stores it, for both the route and the demo data. IniciarDocumentoVenda has to
// run before the body is applied, because the company id of the document selects the sale settings
// used there. The result refers to the stored quote, which the demo loader goes on to adjust.
TOrcamentoSimulado &CriarOrcamento(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                   const TJSON &ACorpo, bool ADemonstracao)
{
    TOrcamentoSimulado novo;
    IniciarDocumentoVenda(AEstado, ASessao, novo, AEstado.Agora());
    novo.Situacao = "R";
    AplicarCorpoOrcamento(AEstado, ASessao, novo, ACorpo);
    TDocumentosVendaSimulados &documentos = DocumentosVendaSimulados(AEstado);
    // The id and number counters are handed over only now, after the body was accepted, so a
    // refused body uses up neither here.
    return GuardarDocumentoVenda(documentos, documentos.Orcamentos, documentos.UltimoIdOrcamento,
                                 documentos.UltimoNumeroOrcamento, std::move(novo), ADemonstracao);
}

// Turns the quote into an issued one. Both refusals come before the first assignment, so a failed
// issue changes nothing. The situation and version are not checked here: the caller must have made
// sure it is a draft.
void Emitir(TEstadoSimulador &AEstado, TOrcamentoSimulado &AOrcamento, int AIdUsuario)
{
    if (AOrcamento.Itens.empty())
        throw ERespostaErro(422, "ORCAMENTO_SEM_ITENS",
                            "Informe ao menos um item antes de emitir o orçamento.");
    // A quote without a validity date passes, and so does one valid until today.
    if (!OrcamentoVigenteSimulado(AOrcamento, Hoje(AEstado)))
        throw ERespostaErro(422, "VALIDADE_INVALIDA",
                            "A validade do orçamento já passou: altere-a antes de emitir.");
    AOrcamento.Situacao = "A";
    AOrcamento.IdUsuarioEmissao = AIdUsuario;
    AOrcamento.NomeUsuarioEmissao = NomeUsuarioVendaSimulado(AEstado, AIdUsuario);
    AOrcamento.EmitidoEm = AOrcamento.AlteradoEm = AEstado.Agora();
    // Issuing counts as a change, so a caller still holding the draft's version has to read the
    // quote again before writing.
    ++AOrcamento.Versao;
}

// An id of zero means nobody has done the act yet; the name is then answered as null instead of an
// empty text, in step with the id beside it.
TJSON TextoDoIdOuNulo(int AId, const std::string &ATexto)
{
    return AId > 0 ? TJSON(ATexto) : TJSON(nullptr);
}

// The sales of the store that brought the quote in, in the order they were made.
TJSON VendasDoOrcamentoJSON(TEstadoSimulador &AEstado, const TOrcamentoSimulado &AOrcamento)
{
    // Begins as an array so that a quote with no sales answers an empty list and not null.
    TJSON vendas = TJSON::array();
    for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas) {
        // Only the company is compared, not the unit, so a sale made in another unit of the same
        // company is listed too.
        if (venda.IdEmpresa != AOrcamento.IdEmpresa)
            continue;
        for (const TOrcamentoDaVendaSimulado &vinculo : venda.Orcamentos)
            if (vinculo.IdVendaOrcamento == AOrcamento.Id)
                vendas.push_back(TJSON{{"id_venda", venda.Id},
                                       {"numero_venda", venda.Numero},
                                       {"situacao_venda", venda.Situacao},
                                       {"vinculado_em_utc", InstanteVendaOuNulo(vinculo.VinculadoEm)}});
    }
    return vendas;
}

// A sale still holding the quote, which a deletion would leave pointing at nothing.
const TVendaDocumentoSimulada *VendaVinculada(TEstadoSimulador &AEstado, const TOrcamentoSimulado &AOrcamento)
{
    // Any link counts, whatever the situation of the sale. The first match in store order is
    // returned, as one is enough to refuse the deletion and name the sale; the pointer looks into
    // the store and is meant for immediate use.
    for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
        for (const TOrcamentoDaVendaSimulado &vinculo : venda.Orcamentos)
            if (vinculo.IdVendaOrcamento == AOrcamento.Id)
                return &venda;
    return nullptr;
}

// The full answer shared by read, create, change and issue, so a caller gets the new "versao" and
// the recalculated totals right after a write. Amounts go out as decimal text with a fixed number
// of places, which spares them binary rounding. The state is needed only to look up the linked
// sales.
TJSON OrcamentoJSON(TEstadoSimulador &AEstado, const TOrcamentoSimulado &AOrcamento)
{
    TJSON objeto{{"id_venda_orcamento", AOrcamento.Id},
                 {"uuid_venda_orcamento", AOrcamento.UUID},
                 {"numero_orcamento", AOrcamento.Numero},
                 {"situacao", AOrcamento.Situacao}};
    EscreverCabecalhoVendaJSON(AOrcamento.Cabecalho, objeto);
    const TTotaisVendaSimulados &totais = AOrcamento.Totais;
    objeto["data_validade"] = DataVendaOuNula(AOrcamento.DataValidade);
    objeto["observacao"] = AOrcamento.Observacao;
    objeto["subtotal_produtos"] = TextoDecimalEscalado(totais.Subtotal, GCasasValorVenda);
    // An empty form means no discount was given and is answered as null; the percentage and value
    // are still written.
    objeto["desconto_forma"] = totais.Desconto.Forma.empty() ? TJSON(nullptr) : TJSON(totais.Desconto.Forma);
    // The percentage carries the decimal places of a price, not those of an amount.
    objeto["desconto_percentual"] = TextoDecimalEscalado(totais.Desconto.Percentual, GCasasPrecoVenda);
    objeto["desconto_valor"] = TextoDecimalEscalado(totais.Desconto.Valor, GCasasValorVenda);
    objeto["total_orcamento"] = TextoDecimalEscalado(totais.Total, GCasasValorVenda);
    objeto["desconto_acima_do_limite"] = AOrcamento.DescontoAcimaDoLimite;
    objeto["id_usuario_autorizacao_desconto"] = IdOuNulo(AOrcamento.IdUsuarioAutorizacaoDesconto);
    objeto["nome_usuario_autorizacao_desconto"] =
        TextoDoIdOuNulo(AOrcamento.IdUsuarioAutorizacaoDesconto, AOrcamento.NomeUsuarioAutorizacaoDesconto);
    objeto["id_usuario_criacao"] = AOrcamento.IdUsuarioCriacao;
    objeto["nome_usuario_criacao"] = AOrcamento.NomeUsuarioCriacao;
    objeto["id_usuario_emissao"] = IdOuNulo(AOrcamento.IdUsuarioEmissao);
    objeto["nome_usuario_emissao"] =
        TextoDoIdOuNulo(AOrcamento.IdUsuarioEmissao, AOrcamento.NomeUsuarioEmissao);
    objeto["criado_em_utc"] = TextoInstanteUtcSimulador(AOrcamento.CriadoEm);
    objeto["alterado_em_utc"] = TextoInstanteUtcSimulador(AOrcamento.AlteradoEm);
    objeto["emitido_em_utc"] = InstanteVendaOuNulo(AOrcamento.EmitidoEm);
    objeto["ganho_em_utc"] = InstanteVendaOuNulo(AOrcamento.GanhoEm);
    objeto["versao"] = AOrcamento.Versao;
    objeto["consumidor"] = TJSON{{"nome", AOrcamento.Consumidor.Nome},
                                 {"telefone", AOrcamento.Consumidor.Telefone},
                                 {"email", AOrcamento.Consumidor.Email}};
    TJSON itens = TJSON::array();
    for (const TLinhaVendaSimulada &linha : AOrcamento.Itens) {
        // The line starts with its id alone, and the two shared writers then add the product and
        // the values to the same object.
        TJSON item{{"id_venda_orcamento_item", linha.Id}};
        EscreverProdutoDaLinhaVendaJSON(linha, item);
        EscreverValoresDaLinhaVendaJSON(linha, item);
        itens.push_back(std::move(item));
    }
    objeto["itens"] = std::move(itens);
    objeto["vendas"] = VendasDoOrcamentoJSON(AEstado, AOrcamento);
    return objeto;
}

// "data_inicial"/"data_final" of the list: empty when absent, 400 when not a day.
std::string ParametroDataOrcamento(const httplib::Request &APedido, const char *ANome)
{
    // An absent parameter comes back as empty text, so absent and blank both mean no bound on that
    // side.
    const std::string data = APedido.get_param_value(ANome);
    if (!data.empty() && !DataValida(data))
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O parâmetro \"") + ANome + "\" deve ser uma data AAAA-MM-DD.");
    return data;
}

// Reads and checks all parameters first, then filters the stored quotes, sorts the matches and
// cuts out the page. A wrong parameter is therefore refused even when there are no quotes at all.
void ResponderListaOrcamentos(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                              httplib::Response &AResposta)
{
    const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, GPermissaoConsultar);
    const int pagina = LerParametroInteiro(APedido, "pagina", 1, 1, 1000000);
    const int tamanho = LerParametroInteiro(APedido, "tamanho_pagina", 50, 1, 200);
    const std::string situacao = APedido.get_param_value("situacao");
    if (!situacao.empty() && situacao != "R" && situacao != "A" && situacao != "G")
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            "O parâmetro \"situacao\" deve ser R, A, G ou vazio.");
    const bool somenteVigentes = LerFiltroAtivos(APedido, "somente_vigentes");
    const std::string dataInicial = ParametroDataOrcamento(APedido, "data_inicial");
    const std::string dataFinal = ParametroDataOrcamento(APedido, "data_final");
    const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
    // Taken once, so that all rows are judged against the same day.
    const std::string hoje = Hoje(AEstado);

    // Holds pointers into the store to sort without copying quotes; the store must not change
    // while they are in use.
    std::vector<const TOrcamentoSimulado *> encontrados;
    for (const TOrcamentoSimulado &orcamento : DocumentosVendaSimulados(AEstado).Orcamentos) {
        // The day of creation is the local one, like today's: a quote written at 01:30 UTC on the
        // 11th belongs to the 10th in Brasília. Both bounds below include their own day.
        const std::string criadoNoDia = DataLocalVendaSimulada(orcamento.CriadoEm);
        if (orcamento.IdEmpresa != sessao.IdEmpresa || orcamento.IdUnidade != sessao.IdUnidade ||
            (!situacao.empty() && orcamento.Situacao != situacao) ||
            (somenteVigentes && !OrcamentoVigenteSimulado(orcamento, hoje)) ||
            (!dataInicial.empty() && criadoNoDia < dataInicial) ||
            (!dataFinal.empty() && criadoNoDia > dataFinal))
            continue;
        // The number is searched as decimal text, so part of it is enough. An empty search lets
        // through whatever passed the filters.
        if (pesquisa.empty() || Contem(std::to_string(orcamento.Numero), pesquisa) ||
            Contem(NomeClienteVendaSimulado(orcamento.Cabecalho, orcamento.Consumidor), pesquisa) ||
            Contem(orcamento.Cabecalho.NomeVendedor, pesquisa) || Contem(orcamento.Observacao, pesquisa))
            encontrados.push_back(&orcamento);
    }
    // The newest quote first, as a person looks for what was just written.
    std::sort(encontrados.begin(), encontrados.end(),
              [](const TOrcamentoSimulado *A, const TOrcamentoSimulado *B) { return A->Numero > B->Numero; });
    TJSON dados = TJSON::array();
    // Page 2 with 50 rows starts at index 50 and ends at 99. Widening before the multiplication
    // keeps the product out of int arithmetic.
    const std::size_t inicio = std::size_t(pagina - 1) * std::size_t(tamanho);
    for (std::size_t i = inicio; i < encontrados.size() && i < inicio + std::size_t(tamanho); ++i)
        dados.push_back(OrcamentoListagemSimuladoJSON(*encontrados[i]));
    // With 100 matches, page 2 of 50 reports no next page; with 101 it does. A page beyond the end
    // answers an empty list and false, not an error.
    ResponderJSON(
        AResposta,
        TJSON{{"dados", dados}, {"tem_proxima_pagina", encontrados.size() > inicio + std::size_t(tamanho)}});
}

// --- Demo data

TJSON LinhaDemonstracaoOrcamento(const std::vector<TProdutoReferenciaSimulado> &AProdutos,
                                 const std::string &ADescricao, std::size_t AApresentacao,
                                 const char *AQuantidade, const char *APreco)
{
    // Looks the product up by its exact description because ids are given by the catalogue. The
    // object has the shape of a line in a request body, with quantity and price as text, so it
    // goes through the same reading as a real one. A presentation index that does not exist throws
    // through at().
    for (const TProdutoReferenciaSimulado &produto : AProdutos)
        if (produto.Descricao == ADescricao)
            return TJSON{{"id_produto_apresentacao", produto.Apresentacoes.at(AApresentacao).Id},
                         {"complemento", ""},
                         {"observacao", ""},
                         {"quantidade_apresentacao", AQuantidade},
                         {"preco_vendido", APreco}};
    // Not an HTTP refusal: it leaves the loader and the route registration, so a renamed demo
    // product shows up at start instead of as a quote with a line less.
    throw std::runtime_error("Produto de demonstração ausente: " + ADescricao);
}

// Quotes of the default company's first unit, written by the administrator in the weeks before the demo's
// day: issued ones still valid, expired long ago and expired yesterday; drafts valid until today and with no
// validity at all. Their numbers leave gaps, as older quotes were deleted, so that a search for "12" finds
// 112 and 120 and not 7. Two of them were given a discount: on the total where the company gives it there,
// else on the lines (the same amount), so the totals do not depend on how the demo was started.
void CarregarDemonstracaoOrcamentos(TEstadoSimulador &AEstado)
{
    const TSessaoSimulada sessao = SessaoDemonstracaoVendas(AEstado);
    const TEmpresaSimulada &empresa = AEstado.Empresas.at(0);
    const std::vector<TProdutoReferenciaSimulado> produtos = ProdutosSimulados(AEstado, empresa.Id);
    const std::vector<TPessoaReferenciaSimulada> pessoas = PessoasSimuladas(AEstado, empresa.Id);
    // Resolves a person's id by exact name, taking the first match and throwing when there is
    // none.
    const auto idPessoa = [&pessoas](const std::string &ANome) {
        for (const TPessoaReferenciaSimulada &pessoa : pessoas)
            if (pessoa.Nome == ANome)
                return pessoa.Id;
        throw std::runtime_error("Pessoa de demonstração ausente: " + ANome);
    };
    // Unlike a product or a person, a missing table does not throw: the id stays 0 and goes into
    // the body like that.
    int idAtacado = 0;
    for (const TTabelaPrecoReferenciaSimulada &tabela : TabelasPrecoSimuladas(AEstado, empresa.Id))
        if (tabela.Descricao == "Tabela Atacado")
            idAtacado = tabela.Id;

    const bool descontoNoTotal = ConfiguracaoVendaSimulada(AEstado, empresa.Id).DescontoNoTotal;
    // Picks the price for the way the discount is given. In quote 112, 9.0000 less 2.5% is 8.7750
    // and 3.2000 less 2.5% is 3.1200; both ways, 25.5 and 48 units come to 373.52. In quote 120,
    // 118.0000 becomes 115.0000 on one unit, the same 3.00 that is otherwise taken off the total.
    const auto preco = [descontoNoTotal](const char *ANoTotal, const char *ANasLinhas) {
        return descontoNoTotal ? ANoTotal : ANasLinhas;
    };

    struct TOrcamentoDemonstracao
    {
        std::int64_t Numero;
        const char *Situacao;
        int DiasAntes; // created that many days before the demo's day
        // Kept apart from the body because a date already past would be refused there; empty means
        // no validity.
        const char *Validade;
        TJSON Corpo;
        // Empty by default, so merging it into the body of a quote without a discount adds
        // nothing.
        TJSON DescontoNoTotal = TJSON::object(); // the body's discount members, when given on the total
    };
    const char *const cafe = "Café torrado e moído 500 g";
    // Keep the rows in ascending order of number, since the last one loaded sets the company's
    // last used number.
    const TOrcamentoDemonstracao orcamentos[] = {
        {7, "A", 40, "2026-11-07",
         TJSON{{"id_pessoa", idPessoa("João da Silva Sauro")},
               {"id_vendedor", idPessoa("Carlos Eduardo Lima")},
               {"observacao", "Proposta para o café da recepção"},
               {"itens", TJSON::array({LinhaDemonstracaoOrcamento(produtos, cafe, 1, "2", "120.0000")})}}},
        {112, "A", 3, "2026-12-17",
         TJSON{{"id_pessoa", idPessoa("Atacadão Paulista Comércio Ltda.")},
               {"id_vendedor", idPessoa("Maria Aparecida Souza")},
               {"id_tabela_preco", idAtacado},
               {"observacao", "Reposição mensal da cantina"},
               {"itens", TJSON::array({LinhaDemonstracaoOrcamento(produtos, "Açúcar cristal a granel", 0,
                                                                  "25.5", preco("9.0000", "8.7750")),
                                       LinhaDemonstracaoOrcamento(produtos, "Sabonete neutro 90 g", 0, "48",
                                                                  preco("3.2000", "3.1200"))})}},
         TJSON{{"desconto_forma", "P"}, {"desconto_percentual", "2.5000"}}},
        {115, "A", 10, "2026-12-09",
         TJSON{{"id_pessoa", idPessoa("Maria Aparecida Souza")},
               {"itens", TJSON::array({LinhaDemonstracaoOrcamento(produtos, cafe, 0, "6", "9.5000")})}}},
        {119, "R", 1, "",
         TJSON{
             {"observacao", "Cesta de presentes"},
             {"consumidor", TJSON{{"nome", "Pedro Almeida"}, {"telefone", "(11) 98877-6655"}, {"email", ""}}},
             {"itens",
              TJSON::array(
                  {LinhaDemonstracaoOrcamento(produtos, "Papel & laço para presente", 0, "3", "2.0000"),
                   LinhaDemonstracaoOrcamento(produtos, "Sabonete neutro 90 g", 0, "4", "3.5000")})}}},
        {120, "R", 0, "2026-12-10",
         TJSON{{"id_pessoa", idPessoa("John Smith")},
               {"id_vendedor", idPessoa("Carlos Eduardo Lima")},
               {"observacao", "Entrega combinada para sexta-feira"},
               {"itens",
                TJSON::array(
                    {LinhaDemonstracaoOrcamento(produtos, cafe, 1, "1", preco("118.0000", "115.0000")),
                     LinhaDemonstracaoOrcamento(produtos, "Açúcar cristal a granel", 0, "2.5", "10.0000")})}},
         TJSON{{"desconto_forma", "V"}, {"desconto_valor", "3.00"}}},
    };
    TDocumentosVendaSimulados &documentos = DocumentosVendaSimulados(AEstado);
    for (const TOrcamentoDemonstracao &demonstracao : orcamentos) {
        // A copy, because the row is constant and the discount members may be merged into it.
        TJSON corpo = demonstracao.Corpo;
        if (descontoNoTotal)
            corpo.update(demonstracao.DescontoNoTotal);
        // Going through the normal creation gives the demo quotes the same reading of lines,
        // totals and discount limit as a posted one. The reference is used only within this turn
        // of the loop, as the next creation adds to the same container.
        TOrcamentoSimulado &orcamento = CriarOrcamento(AEstado, sessao, corpo, true);
        // Replaces the number given at creation with the planned one, which leaves the gaps.
        orcamento.Numero = demonstracao.Numero;
        // Written straight to the quote, past the check against today, so that expired quotes can
        // exist.
        orcamento.DataValidade = demonstracao.Validade;
        // The two hours leave room for the issue one hour later: even a quote of zero days before
        // is written and issued ahead of the demo's instant.
        orcamento.CriadoEm = orcamento.AlteradoEm = InstanteDemonstracaoSimulador() -
                                                    std::chrono::days(demonstracao.DiasAntes) -
                                                    std::chrono::hours(2);
        // Issued an hour after written, whatever the clock says now: the expired ones were valid then.
        if (std::string(demonstracao.Situacao) == "A") {
            // Sets by hand the fields Emitir would set, since Emitir tests the validity against
            // the current day and would stamp the current time.
            orcamento.Situacao = "A";
            orcamento.IdUsuarioEmissao = sessao.IdUsuario;
            // The same session wrote and issues the quote, so the creator's name serves for both.
            orcamento.NomeUsuarioEmissao = orcamento.NomeUsuarioCriacao;
            orcamento.EmitidoEm = orcamento.AlteradoEm = orcamento.CriadoEm + std::chrono::hours(1);
            ++orcamento.Versao;
        }
        // Brings the counter in line with the replaced number; after the last row it stands at
        // 120, and numbering goes on from there.
        documentos.UltimoNumeroOrcamento[empresa.Id] = demonstracao.Numero;
    }
}

} // namespace

// Gives the number of lines instead of the lines and leaves out the linked sales, so a row can be
// built from the quote alone, without a search through the store.
TJSON OrcamentoListagemSimuladoJSON(const TOrcamentoSimulado &AOrcamento)
{
    return TJSON{{"id_venda_orcamento", AOrcamento.Id},
                 {"numero_orcamento", AOrcamento.Numero},
                 {"situacao", AOrcamento.Situacao},
                 {"nome_cliente", NomeClienteVendaSimulado(AOrcamento.Cabecalho, AOrcamento.Consumidor)},
                 {"nome_vendedor", AOrcamento.Cabecalho.NomeVendedor},
                 {"data_validade", DataVendaOuNula(AOrcamento.DataValidade)},
                 {"total_orcamento", TextoDecimalEscalado(AOrcamento.Totais.Total, GCasasValorVenda)},
                 {"quantidade_itens", AOrcamento.Itens.size()},
                 {"nome_usuario_criacao", AOrcamento.NomeUsuarioCriacao},
                 {"criado_em_utc", TextoInstanteUtcSimulador(AOrcamento.CriadoEm)},
                 {"emitido_em_utc", InstanteVendaOuNulo(AOrcamento.EmitidoEm)},
                 {"versao", AOrcamento.Versao}};
}

// On "2026-12-10" a validity of "2026-12-10" is in force and "2026-12-09" is not. The situation
// plays no part, so a draft or a won quote can be in force as well. AHoje must be in the same date
// form, as the comparison is by text.
bool OrcamentoVigenteSimulado(const TOrcamentoSimulado &AOrcamento, const std::string &AHoje)
{
    return AOrcamento.DataValidade.empty() || AOrcamento.DataValidade >= AHoje;
}

void RegistrarRotasVendasOrcamentos(TRotasSimulador &ARotas)
{
    // Needs the demo products and people to be loaded already, since the loader looks them up by
    // name and throws when one is absent.
    CarregarDemonstracaoOrcamentos(ARotas.Estado());

    ARotas.Get("/vendas-orcamentos", ResponderListaOrcamentos);

    ARotas.Get("/vendas-orcamentos/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                               httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, GPermissaoConsultar);
        ResponderJSON(AResposta, OrcamentoJSON(AEstado, OrcamentoDoCaminho(AEstado, sessao, APedido)));
    });

    ARotas.Post("/vendas-orcamentos", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                         httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_ORCAMENTO.CRIAR");
        const TJSON corpo = LerCorpoJSON(APedido);
        // The version may be left out of a new quote; when present it must be 0, which catches a
        // caller posting a quote it had read as if it were new.
        if (corpo.contains("versao") && LerInteiro64(corpo, "versao") != 0)
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Um orçamento novo tem versão 0.");
        ResponderJSON(AResposta, OrcamentoJSON(AEstado, CriarOrcamento(AEstado, sessao, corpo, false)), 201);
    });

    ARotas.Put("/vendas-orcamentos/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                               httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_ORCAMENTO.ALTERAR");
        TOrcamentoSimulado &orcamento = OrcamentoDoCaminho(AEstado, sessao, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        // Tested before the version so that the caller learns the lasting reason, which reading
        // the quote again would not cure. An issued quote may be changed, and applying the body
        // leaves it issued.
        if (orcamento.Situacao == "G")
            throw ERespostaErro(409, "ORCAMENTO_GANHO",
                                "O orçamento ganho não pode ser alterado: ele virou venda.");
        ConferirVersao(corpo, orcamento.Versao);
        AplicarCorpoOrcamento(AEstado, sessao, orcamento, corpo);
        // Reached only when the body was accepted, so a refused change keeps both the version and
        // the time of the last change.
        ++orcamento.Versao;
        orcamento.AlteradoEm = AEstado.Agora();
        ResponderJSON(AResposta, OrcamentoJSON(AEstado, orcamento));
    });

    ARotas.Delete("/vendas-orcamentos/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                  httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_ORCAMENTO.EXCLUIR");
        TOrcamentoSimulado &orcamento = OrcamentoDoCaminho(AEstado, sessao, APedido);
        // The version comes in the query instead of a body. Its absence is refused here, because
        // the read further down would turn it into empty text and then into 0.
        if (!APedido.has_param("versao"))
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O parâmetro \"versao\" é obrigatório.");
        if (orcamento.Situacao != "R")
            throw ERespostaErro(
                409, "ORCAMENTO_EMITIDO",
                "Só o rascunho pode ser excluído. O orçamento emitido fica no histórico, mesmo que "
                "o cliente não compre.");
        const std::string versao = APedido.get_param_value("versao");
        // The query value is wrapped in a small object so that the same version rule as for a body
        // applies.
        ConferirVersao(TJSON{{"versao", std::strtoll(versao.c_str(), nullptr, 10)}}, orcamento.Versao);
        // The last check before erasing; a draft already brought into a sale is kept, and the
        // message names that sale.
        if (const TVendaDocumentoSimulada *venda = VendaVinculada(AEstado, orcamento))
            throw ERespostaErro(409, "ORCAMENTO_VINCULADO",
                                "O orçamento nº " + std::to_string(orcamento.Numero) + " está na venda nº " +
                                    std::to_string(venda->Numero) + " e não pode ser excluído.");
        // The id is copied first because erasing moves and destroys elements of the container:
        // read through the reference in the middle of it, the id could be that of another quote.
        const std::int64_t id = orcamento.Id;
        std::erase_if(DocumentosVendaSimulados(AEstado).Orcamentos,
                      [id](const TOrcamentoSimulado &AOutro) { return AOutro.Id == id; });
        ResponderSemConteudo(AResposta);
    });

    ARotas.Post("/vendas-orcamentos/(\\d+)/emitir", [](TEstadoSimulador &AEstado,
                                                       const httplib::Request &APedido,
                                                       httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_ORCAMENTO.EMITIR");
        TOrcamentoSimulado &orcamento = OrcamentoDoCaminho(AEstado, sessao, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        // Anything but a draft stops here, so a won quote gets this same answer.
        if (orcamento.Situacao != "R")
            throw ERespostaErro(409, "ORCAMENTO_JA_EMITIDO",
                                "O orçamento nº " + std::to_string(orcamento.Numero) + " já foi emitido.");
        ConferirVersao(corpo, orcamento.Versao);
        // May still refuse for lack of lines or a past validity, in which case the quote stays a
        // draft with its version unchanged.
        Emitir(AEstado, orcamento, sessao.IdUsuario);
        ResponderJSON(AResposta, OrcamentoJSON(AEstado, orcamento));
    });
}
