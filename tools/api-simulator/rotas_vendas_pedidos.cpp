/*
 * Serves sales orders over simulated HTTP routes, keeping them in the state's sales documents. An
 * order starts as a draft ("R"), becomes open ("A") on release, and ends finished ("F") or
 * reversed ("E"). Open orders hold stock: free stock is the unit's balance minus what open orders
 * reserve, and both release and distribution hand it out line by line. A handler checks the
 * permission, finds the order within the session's company and unit, applies the action and
 * answers with JSON. Registration loads the demo orders first, through the same create, release
 * and finish functions that the requests use.
 */
#include "tools/api-simulator/rotas_vendas_pedidos.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_cadastros_simples.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_estoque.h"
#include "tools/api-simulator/rotas_pessoas.h"
#include "tools/api-simulator/rotas_simulador.h"
#include "tools/api-simulator/vendas_documentos_simulador.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A std::string, unlike the two register routes below, because the route registration builds
// longer paths from it with +.
const std::string GRotaPedidosVenda = "/vendas-pedidos";
const char *const GRotaMotivosEncerramento = "/motivos-encerramento-pedido-venda";
const char *const GRotaMotivosBonificacao = "/motivos-bonificacao-venda";

// The answer to the release's stock question: release with what there is, the rest waiting.
const char *const GFaltaEstoqueLiberarAssim = "D";

// The reference goes straight to the stored vector. Adding or erasing an order can invalidate
// references and pointers to orders obtained from it.
std::vector<TPedidoSimulado> &Pedidos(TEstadoSimulador &AEstado)
{
    return DocumentosVendaSimulados(AEstado).Pedidos;
}

// Looks up the order named by the path's first capture group, so the route's pattern must have
// one. The session's company and unit take part in the match: an order of another unit gets the
// same 404 as an id that does not exist. The result is the stored order itself, so what a caller
// writes to it takes effect at once.
TPedidoSimulado &PedidoVendaDoCaminho(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                      const httplib::Request &APedido)
{
    const std::int64_t id = Id64DoCaminho(APedido);
    for (TPedidoSimulado &pedido : Pedidos(AEstado))
        if (pedido.Id == id && pedido.IdEmpresa == ASessao.IdEmpresa && pedido.IdUnidade == ASessao.IdUnidade)
            return pedido;
    throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                        "Pedido de venda " + APedido.matches[1].str() + " não encontrado.");
}

std::string Numero(const TPedidoSimulado &APedido)
{
    return "nº " + std::to_string(APedido.Numero);
}

// The state guard shared by ExigirRascunho and ExigirAberto. A wrong state is a 409, as the
// request is well formed but conflicts with where the order stands.
void ExigirSituacaoPedidoVenda(const TPedidoSimulado &APedido, const char *ASituacao,
                               const std::string &AMensagem)
{
    if (APedido.Situacao != ASituacao)
        throw ERespostaErro(409, "SITUACAO_PEDIDO_INVALIDA", AMensagem);
}

void ExigirRascunho(const TPedidoSimulado &APedido, const char *AAcao)
{
    ExigirSituacaoPedidoVenda(
        APedido, "R", "O pedido " + Numero(APedido) + " já foi liberado e não pode mais ser " + AAcao + ".");
}

void ExigirAberto(const TPedidoSimulado &APedido, const char *AAcao)
{
    ExigirSituacaoPedidoVenda(APedido, "A",
                              "Somente um pedido aberto (liberado) pode ser " + std::string(AAcao) + ".");
}

// A line's reservation as it stands: only an open order holds goods, and never more than the line still
// owes (a sale that served it took those goods).
std::int64_t ReservaLinha(const TPedidoSimulado &APedido, const TLinhaVendaSimulada &ALinha)
{
    // Drafts, finished and reversed orders count as holding nothing, whatever the field says. Code
    // that reserves must therefore set "A" before it asks for a reservation.
    if (APedido.Situacao != "A")
        return 0;
    // With 10 ordered, 6 reserved and 7 served, the balance is 3 and the reservation counts as 3,
    // not 6. Reading QuantidadeReservadaBase directly would keep counting goods that already left.
    return std::min(ALinha.QuantidadeReservadaBase, SaldoBaseLinhaPedidoSimulado(ALinha));
}

// What the line owes and has no goods set aside for. A balance of 3 with 2 reserved leaves 1;
// outside the open state the whole balance is pending, since ReservaLinha gives 0.
std::int64_t PendenteLinha(const TPedidoSimulado &APedido, const TLinhaVendaSimulada &ALinha)
{
    return SaldoBaseLinhaPedidoSimulado(ALinha) - ReservaLinha(APedido, ALinha);
}

// "P" once a sale served part of the order, "I" once sales served every line; nothing before.
std::string Andamento(const TPedidoSimulado &APedido)
{
    // A draft has no progress to show, so it answers an empty text before looking at the lines.
    if (APedido.Situacao == "R")
        return {};
    bool algum = false;
    // Starting from "has lines" keeps an order without lines from coming out as "I", which the
    // loop alone would leave true.
    bool todos = !APedido.Itens.empty();
    for (const TLinhaVendaSimulada &linha : APedido.Itens) {
        algum = algum || linha.QuantidadeAtendidaBase > 0;
        // Compares with the ordered quantity, not the balance, so closed quantities do not count
        // as served. An order finished with 8 of 10 served and 2 closed still shows "P".
        todos = todos && linha.QuantidadeAtendidaBase >= linha.QuantidadeBase;
    }
    return todos ? "I" : algum ? "P" : "";
}

// The unit's stock not yet promised to an open order, per product with stock control (negative when the
// shelf holds less than the orders were promised).
std::map<int, std::int64_t> EstoqueLivre(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdUnidade)
{
    // Starts from the shelf balances and takes off the open orders' reservations. A product with a
    // reservation but no balance entry is created at 0 by operator[] and goes negative. The
    // reservations include those of the order a caller may be about to top up, which fits
    // ReservarLivre, as it takes just the part still pending.
    std::map<int, std::int64_t> livre = SaldosEstoqueSimulados(AEstado, AIdEmpresa, AIdUnidade);
    for (const auto &[produto, reservado] : ReservasPedidosVendaSimuladas(AEstado, AIdEmpresa, AIdUnidade))
        livre[produto] -= reservado;
    return livre;
}

// Each line still short of its reservation takes what its product has free, in the order's sequence, and
// the free stock goes down by it. Answers the lines that got something.
int ReservarLivre(TPedidoSimulado &APedido, std::map<int, std::int64_t> &ALivre)
{
    // The order must already be "A". In another state ReservaLinha gives 0, and the line would
    // take its full balance again on top of what it holds. ALivre is changed in place, so passing
    // the same map for several orders makes them compete for the same goods.
    int atendidas = 0;
    for (TLinhaVendaSimulada &linha : APedido.Itens) {
        const std::int64_t reservada = ReservaLinha(APedido, linha);
        const std::int64_t pendente = SaldoBaseLinhaPedidoSimulado(linha) - reservada;
        if (pendente <= 0)
            continue;
        // A product without stock control never waits for goods.
        std::int64_t tomada = pendente;
        if (linha.ControlaEstoque) {
            // Lines of the same product share this entry, so a later line sees what an earlier one
            // took. A product missing from the map starts at 0 and gives nothing.
            std::int64_t &livre = ALivre[linha.IdProduto];
            // The lower bound matters when free stock is negative: -4 free gives 0 taken and stays
            // -4. With 2 free and 3 pending the line takes 2 and still waits for 1.
            tomada = std::clamp<std::int64_t>(livre, 0, pendente);
            livre -= tomada;
        }
        // Written from the effective reservation, not added to the stored field, so a part already
        // used up by a sale is dropped here instead of being reserved again.
        linha.QuantidadeReservadaBase = reservada + tomada;
        // A line whose product had nothing free passes through here unchanged in effect and is not
        // counted, which lets callers leave the order's version alone.
        if (tomada > 0)
            ++atendidas;
    }
    return atendidas;
}

// --- Answers

TJSON LinhaJSON(const TPedidoSimulado &APedido, const TLinhaVendaSimulada &ALinha)
{
    TJSON objeto{{"id_venda_pedido_item", ALinha.Id}};
    EscreverProdutoDaLinhaVendaJSON(ALinha, objeto);
    EscreverValoresDaLinhaVendaJSON(ALinha, objeto);
    // Goes through ReservaLinha, so the answer shows the effective reservation and not the stored
    // one. The base quantities are integers with six decimals: 8000000 stands for 8.
    objeto["quantidade_reservada_base"] = TextoDecimalEscalado(ReservaLinha(APedido, ALinha), 6);
    objeto["bonificacao"] = ALinha.Bonificacao;
    // The bonus ids are null on an ordinary line, so that a client does not take a leftover 0 for
    // a record's id. The descriptions next to them are written as the line has them.
    objeto["id_motivo_bonificacao_venda"] =
        ALinha.Bonificacao ? TJSON(ALinha.IdMotivoBonificacaoVenda) : TJSON(nullptr);
    objeto["descricao_motivo_bonificacao_venda"] = ALinha.DescricaoMotivoBonificacao;
    objeto["id_usuario_autorizacao_bonificacao"] =
        ALinha.Bonificacao ? TJSON(ALinha.IdUsuarioAutorizacaoBonificacao) : TJSON(nullptr);
    objeto["nome_usuario_autorizacao_bonificacao"] = ALinha.NomeUsuarioAutorizacaoBonificacao;
    objeto["quantidade_atendida_base"] = TextoDecimalEscalado(ALinha.QuantidadeAtendidaBase, 6);
    objeto["saldo_base"] = TextoDecimalEscalado(SaldoBaseLinhaPedidoSimulado(ALinha), 6);
    objeto["quantidade_encerrada_base"] = TextoDecimalEscalado(ALinha.QuantidadeEncerradaBase, 6);
    objeto["descricao_motivo_encerramento"] = ALinha.DescricaoMotivoEncerramento;
    return objeto;
}

// The full order with its lines, which the read of one order, creation, change and the actions on
// one order answer with. Clients take from it the versao to send back with the next change.
TJSON PedidoVendaJSON(const TPedidoSimulado &APedido)
{
    TJSON objeto{{"id_venda_pedido", APedido.Id},   {"uuid_venda_pedido", APedido.UUID},
                 {"id_empresa", APedido.IdEmpresa}, {"id_unidade_operacional", APedido.IdUnidade},
                 {"numero_pedido", APedido.Numero}, {"situacao", APedido.Situacao},
                 {"andamento", Andamento(APedido)}};
    EscreverCabecalhoVendaJSON(APedido.Cabecalho, objeto);
    // User ids use 0 for "nobody yet", as a draft has no releaser; the answer turns that into
    // null.
    const auto usuario = [](int AId) { return AId > 0 ? TJSON(AId) : TJSON(nullptr); };
    objeto["data_pedida_cliente"] = DataVendaOuNula(APedido.DataPedidaCliente);
    objeto["numero_pedido_cliente"] = APedido.NumeroPedidoCliente;
    objeto["frete_por_conta"] = APedido.FretePorConta;
    objeto["observacao"] = APedido.Observacao;
    objeto["total_pedido"] = TextoDecimalEscalado(APedido.TotalPedido, GCasasValorVenda);
    objeto["desconto_acima_do_limite"] = APedido.DescontoAcimaDoLimite;
    objeto["id_usuario_autorizacao_desconto"] = usuario(APedido.IdUsuarioAutorizacaoDesconto);
    objeto["nome_usuario_autorizacao_desconto"] = APedido.NomeUsuarioAutorizacaoDesconto;
    objeto["id_usuario_criacao"] = usuario(APedido.IdUsuarioCriacao);
    objeto["nome_usuario_criacao"] = APedido.NomeUsuarioCriacao;
    objeto["id_usuario_liberacao"] = usuario(APedido.IdUsuarioLiberacao);
    objeto["nome_usuario_liberacao"] = APedido.NomeUsuarioLiberacao;
    objeto["criado_em_utc"] = InstanteVendaOuNulo(APedido.CriadoEm);
    objeto["alterado_em_utc"] = InstanteVendaOuNulo(APedido.AlteradoEm);
    objeto["liberado_em_utc"] = InstanteVendaOuNulo(APedido.LiberadoEm);
    objeto["finalizado_em_utc"] = InstanteVendaOuNulo(APedido.FinalizadoEm);
    objeto["estornado_em_utc"] = InstanteVendaOuNulo(APedido.EstornadoEm);
    objeto["descricao_motivo_estorno"] = APedido.DescricaoMotivoEstorno;
    objeto["versao"] = APedido.Versao;
    TJSON itens = TJSON::array();
    for (const TLinhaVendaSimulada &linha : APedido.Itens)
        itens.push_back(LinhaJSON(APedido, linha));
    objeto["itens"] = std::move(itens);
    return objeto;
}

// The short form for the list: it carries the number of lines instead of the lines, so the full
// order has to be fetched by its id.
TJSON ListagemJSON(const TPedidoSimulado &APedido)
{
    return TJSON{{"id_venda_pedido", APedido.Id},
                 {"numero_pedido", APedido.Numero},
                 {"situacao", APedido.Situacao},
                 {"andamento", Andamento(APedido)},
                 {"nome_cliente", APedido.Cabecalho.NomePessoa},
                 {"nome_vendedor", APedido.Cabecalho.NomeVendedor},
                 {"numero_pedido_cliente", APedido.NumeroPedidoCliente},
                 {"data_pedida_cliente", DataVendaOuNula(APedido.DataPedidaCliente)},
                 {"total_pedido", TextoDecimalEscalado(APedido.TotalPedido, GCasasValorVenda)},
                 {"quantidade_itens", APedido.Itens.size()},
                 {"nome_usuario_criacao", APedido.NomeUsuarioCriacao},
                 {"criado_em_utc", InstanteVendaOuNulo(APedido.CriadoEm)},
                 {"liberado_em_utc", InstanteVendaOuNulo(APedido.LiberadoEm)},
                 {"versao", APedido.Versao}};
}

// The unit the book counts a product in: its base presentation's symbol and decimals.
// Whole days between the release and today, both as the shop's calendar (Brasília) reads them.
int DiasEmAberto(TInstanteSimulador ALiberadoEm, TInstanteSimulador AAgora)
{
    // Moves the instant three hours back before cutting it to a day, so the day turns at local
    // midnight. A release at 02:00 UTC on the 10th belongs to the 9th; seen at 12:00 UTC on the
    // 10th it counts 1 day open, though only ten hours went by.
    const auto dia = [](TInstanteSimulador AInstante) {
        return std::chrono::floor<std::chrono::days>(AInstante - std::chrono::hours(3));
    };
    // A release dated after AAgora counts as 0 days instead of a negative number.
    return std::max(0, int((dia(AAgora) - dia(ALiberadoEm)).count()));
}

// One order of the open-orders book. The units and the free stock come from the caller, which
// works them out once for the page instead of once per order.
TJSON CarteiraJSON(const TPedidoSimulado &APedido,
                   const std::map<int, TUnidadeBaseProdutoSimulada> &AUnidades,
                   const std::map<int, std::int64_t> &ALivre, TInstanteSimulador AAgora)
{
    int comSaldo = 0;
    int semReserva = 0;
    TJSON itens = TJSON::array();
    for (const TLinhaVendaSimulada &linha : APedido.Itens) {
        const std::int64_t saldo = SaldoBaseLinhaPedidoSimulado(linha);
        const std::int64_t pendente = PendenteLinha(APedido, linha);
        // Both counters are in lines, not quantities. A line can raise both: 3 owed with 2
        // reserved has a balance and also lacks a reservation.
        comSaldo += saldo > 0 ? 1 : 0;
        semReserva += pendente > 0 ? 1 : 0;
        // A product without a unit entry still gets its line, with an empty symbol and 0 decimals.
        const auto unidade = AUnidades.find(linha.IdProduto);
        // disponivel_base is what the unit has free beyond the reservations, this order's own
        // included, and can be negative. Lines without stock control and products missing from the
        // map show 0.
        const auto livre = ALivre.find(linha.IdProduto);
        itens.push_back(TJSON{
            {"sequencia", linha.Sequencia},
            {"id_produto", linha.IdProduto},
            {"codigo_interno", linha.CodigoInterno},
            {"descricao_produto", linha.DescricaoProduto},
            {"sigla_unidade_base", unidade != AUnidades.end() ? unidade->second.Sigla : std::string()},
            {"casas_decimais_quantidade", unidade != AUnidades.end() ? unidade->second.Casas : 0},
            {"bonificacao", linha.Bonificacao},
            {"quantidade_pedida_base", TextoDecimalEscalado(linha.QuantidadeBase, 6)},
            {"quantidade_atendida_base", TextoDecimalEscalado(linha.QuantidadeAtendidaBase, 6)},
            {"saldo_base", TextoDecimalEscalado(saldo, 6)},
            {"quantidade_reservada_base", TextoDecimalEscalado(ReservaLinha(APedido, linha), 6)},
            {"quantidade_pendente_base", TextoDecimalEscalado(pendente, 6)},
            {"disponivel_base",
             TextoDecimalEscalado(linha.ControlaEstoque && livre != ALivre.end() ? livre->second : 0, 6)}});
    }
    return TJSON{{"id_venda_pedido", APedido.Id},
                 {"numero_pedido", APedido.Numero},
                 {"nome_cliente", APedido.Cabecalho.NomePessoa},
                 {"nome_vendedor", APedido.Cabecalho.NomeVendedor},
                 {"numero_pedido_cliente", APedido.NumeroPedidoCliente},
                 {"data_pedida_cliente", DataVendaOuNula(APedido.DataPedidaCliente)},
                 {"observacao", APedido.Observacao},
                 {"liberado_em_utc", InstanteVendaOuNulo(APedido.LiberadoEm)},
                 {"dias_em_aberto", DiasEmAberto(APedido.LiberadoEm, AAgora)},
                 {"itens_com_saldo", comSaldo},
                 {"itens_sem_reserva", semReserva},
                 {"itens", std::move(itens)}};
}

// --- Requests

// "YYYY-MM-DD" naming a day of the calendar.
bool DataISOValida(const std::string &ATexto)
{
    int ano = 0;
    unsigned mes = 0, dia = 0;
    char resto = 0;
    // The length and the hyphen positions fix the shape, and the %c catches a leftover character,
    // since a full match must stop at 3 fields. The calendar test comes last: "2026-02-30" gets
    // through the others and is refused by ok().
    return ATexto.size() == 10 && ATexto[4] == '-' && ATexto[7] == '-' &&
           std::all_of(ATexto.begin(), ATexto.end(),
                       [](char c) { return c == '-' || (c >= '0' && c <= '9'); }) &&
           std::sscanf(ATexto.c_str(), "%4d-%2u-%2u%c", &ano, &mes, &dia, &resto) == 3 &&
           std::chrono::year_month_day{std::chrono::year(ano), std::chrono::month(mes), std::chrono::day(dia)}
               .ok();
}

// A date filter of the list: absent or empty not set, otherwise a day.
std::string ParametroDataPedido(const httplib::Request &APedido, const char *ANome)
{
    // An absent parameter reads as empty here, so both cases mean "no limit". The text is returned
    // as it came, because the list compares dates as text.
    const std::string texto = APedido.get_param_value(ANome);
    if (!texto.empty() && !DataISOValida(texto))
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O parâmetro \"") + ANome + "\" deve ser uma data AAAA-MM-DD.");
    return texto;
}

// The body of a create or change applied to APedido, which the caller stores only when nothing was refused.
void AplicarCorpoPedidoVenda(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao, const TJSON &ACorpo,
                             TPedidoSimulado &APedido)
{
    // Needs a new order or a working copy in APedido: the assignments further down still read
    // members from the body, and a refusal there would leave a stored order half changed. The
    // header comes first because the lines are read against its price table.
    const TCabecalhoVendaSimulado cabecalho = LerCabecalhoVendaDoCorpo(AEstado, ASessao, ACorpo);
    const std::string data = TextoOpcional(ACorpo, "data_pedida_cliente");
    if (!data.empty() && !DataISOValida(data))
        throw Invalido("CAMPO_INVALIDO", "Campo inválido: data_pedida_cliente.");
    // An empty text is accepted as "not stated"; otherwise the code must be one of the three named
    // in the message.
    const std::string frete = TextoOpcional(ACorpo, "frete_por_conta");
    if (!frete.empty() && frete != "E" && frete != "C" && frete != "S")
        throw Invalido("FRETE_INVALIDO",
                       "O frete deve ser por conta da empresa (E), do cliente (C) ou sem frete (S).");
    std::vector<TLinhaVendaSimulada> linhas =
        LerLinhasVendaDoCorpo(AEstado, ASessao, cabecalho.IdTabelaPreco, ACorpo);
    const std::string autor = NomeUsuarioVendaSimulado(AEstado, ASessao.IdUsuario);
    for (TLinhaVendaSimulada &linha : linhas)
        if (linha.Bonificacao) {
            // Whoever saves the draft stands as authoriser of its bonus lines. The lines are
            // rebuilt from the body on each change, so a later save by another user replaces the
            // name on them.
            linha.IdUsuarioAutorizacaoBonificacao = ASessao.IdUsuario;
            linha.NomeUsuarioAutorizacaoBonificacao = autor;
        }

    APedido.Cabecalho = cabecalho;
    APedido.DataPedidaCliente = data;
    APedido.NumeroPedidoCliente = TextoOpcional(ACorpo, "numero_pedido_cliente");
    APedido.FretePorConta = frete;
    APedido.Observacao = TextoOpcional(ACorpo, "observacao");
    // The order has no discount of its own: its total is the lines'.
    APedido.TotalPedido = CalcularTotaisVenda(linhas, {}, false).Total;
    // A draft may go past a limit; whoever releases it authorises the discount.
    APedido.DescontoAcimaDoLimite = std::any_of(linhas.begin(), linhas.end(), LinhaVendaPassaDoLimite);
    // An earlier discount authorisation covered other contents, so applying a body clears it.
    APedido.IdUsuarioAutorizacaoDesconto = 0;
    APedido.NomeUsuarioAutorizacaoDesconto.clear();
    // Comes last because the total and the limit test above still read linhas, which is empty to
    // them once moved.
    APedido.Itens = std::move(linhas);
}

// Builds the order aside and stores it at the end, so a refused body adds nothing to the list.
// ADemonstracao tells the storing call whether this is demo data. The returned reference points at
// the stored order and is good until the list changes.
TPedidoSimulado &CriarPedido(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao, const TJSON &ACorpo,
                             bool ADemonstracao)
{
    TPedidoSimulado novo;
    IniciarDocumentoVenda(AEstado, ASessao, novo, AEstado.Agora());
    novo.Situacao = "R";
    AplicarCorpoPedidoVenda(AEstado, ASessao, ACorpo, novo);
    TDocumentosVendaSimulados &documentos = DocumentosVendaSimulados(AEstado);
    // The id and number counters are handed over just here, after the body was accepted.
    return GuardarDocumentoVenda(documentos, documentos.Pedidos, documentos.UltimoIdPedido,
                                 documentos.UltimoNumeroPedido, std::move(novo), ADemonstracao);
}

// Releases a draft: checks it, reserves stock for it and records who released it. The work is done
// on a copy that replaces the order at the end, so a refusal at any step leaves the draft as it
// was.
void LiberarPedidoVenda(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao, TPedidoSimulado &APedido,
                        const TJSON &ACorpo)
{
    ExigirRascunho(APedido, "liberado de novo");
    ConferirVersao(ACorpo, APedido.Versao);
    // Two-step exchange: without the member, a shortage is answered with a question (409); the
    // client then repeats the release with "D" to accept it. Another value is a malformed request,
    // refused before stock is looked at.
    const std::string falta = TextoOpcional(ACorpo, "falta_estoque");
    if (!falta.empty() && falta != GFaltaEstoqueLiberarAssim)
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O membro \"falta_estoque\" só aceita \"D\".");
    // A draft may be saved without lines, so the demand for at least one is made at release.
    if (APedido.Itens.empty())
        throw Invalido("PEDIDO_SEM_ITENS", "Informe ao menos um item antes de liberar o pedido.");

    TPedidoSimulado liberado = APedido;
    // It is given the copy, so whatever it records there about the discount is dropped too if the
    // stock question stops the release.
    ConferirLimiteDescontoVenda(AEstado, ASessao, liberado.Itens, liberado);
    // Must come before ReservarLivre and PendenteLinha. With "R" still set, ReservaLinha would
    // answer 0 and the lines would be reported as lacking stock even right after being served from
    // it.
    liberado.Situacao = "A";
    for (TLinhaVendaSimulada &linha : liberado.Itens)
        linha.QuantidadeReservadaBase = 0;
    // The stored order is still a draft at this point, so it adds nothing to the reservations
    // being subtracted.
    std::map<int, std::int64_t> livre = EstoqueLivre(AEstado, APedido.IdEmpresa, APedido.IdUnidade);
    ReservarLivre(liberado, livre);
    // Collects the products left waiting, for the message; one that appears on two lines is named
    // once. With 3 drills ordered and 2 free, 1 is pending and the drill is listed.
    std::string faltam;
    for (const TLinhaVendaSimulada &linha : liberado.Itens)
        if (PendenteLinha(liberado, linha) > 0 && faltam.find(linha.DescricaoProduto) == std::string::npos)
            faltam += (faltam.empty() ? "" : ", ") + linha.DescricaoProduto;
    if (!faltam.empty() && falta != GFaltaEstoqueLiberarAssim)
        throw ERespostaErro(409, "VENDA_PEDIDO_FALTA_ESTOQUE_PERGUNTA",
                            "Não há mercadoria livre para reservar todo o pedido " + Numero(APedido) +
                                ". Falta estoque de: " + faltam + ".");
    liberado.IdUsuarioLiberacao = ASessao.IdUsuario;
    liberado.NomeUsuarioLiberacao = NomeUsuarioVendaSimulado(AEstado, ASessao.IdUsuario);
    liberado.LiberadoEm = liberado.AlteradoEm = AEstado.Agora();
    // The new version makes a client that still holds the draft's version fail its next
    // ConferirVersao instead of overwriting the release.
    ++liberado.Versao;
    APedido = std::move(liberado);
}

// The active record AId of a company's simple register, or a 422 with AMensagem.
TCadastroSimplesReferenciaSimulada MotivoAtivo(TEstadoSimulador &AEstado, const char *ARota, int AIdEmpresa,
                                               int AId, const std::string &AMensagem)
{
    // An inactive reason is refused just like an unknown id or one of another company. The error
    // code is the same for finishing and reversing; the caller's message tells them apart.
    for (const TCadastroSimplesReferenciaSimulada &motivo :
         CadastrosSimplesSimulados(AEstado, ARota, AIdEmpresa))
        if (motivo.Id == AId && motivo.Ativo)
            return motivo;
    throw Invalido("MOTIVO_ENCERRAMENTO_INVALIDO", AMensagem);
}

// Ends an open order by closing what its lines still owe, with a reason for each such line. The
// closings are applied to a copy, so one bad entry discards those before it and the order stays
// open.
void FinalizarPedidoVenda(TEstadoSimulador &AEstado, TPedidoSimulado &APedido, const TJSON &ACorpo)
{
    ExigirAberto(APedido, "finalizado");
    ConferirVersao(ACorpo, APedido.Versao);
    // The list must be present even when there is nothing to close; for an order served in full an
    // empty list is enough.
    const auto encerramentos = ACorpo.find("encerramentos");
    if (encerramentos == ACorpo.end() || !encerramentos->is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O membro \"encerramentos\" deve ser uma lista.");

    TPedidoSimulado finalizado = APedido;
    std::set<std::int64_t> encerradas;
    for (const TJSON &encerramento : *encerramentos) {
        if (!encerramento.is_object())
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Cada encerramento deve ser um objeto JSON.");
        const std::int64_t idItem = LerInteiro64(encerramento, "id_venda_pedido_item");
        const auto linha =
            std::find_if(finalizado.Itens.begin(), finalizado.Itens.end(),
                         [idItem](const TLinhaVendaSimulada &AOutra) { return AOutra.Id == idItem; });
        if (linha == finalizado.Itens.end())
            throw Invalido("ENCERRAMENTO_INVALIDO", "O item " + std::to_string(idItem) +
                                                        " não pertence ao pedido " + Numero(APedido) + ".");
        const std::string item =
            "item " + std::to_string(linha->Sequencia) + " (" + linha->DescricaoProduto + ")";
        // Tested before the balance, since the first closing has already brought the balance to 0
        // and a repeated item would get the less helpful "no balance" message.
        if (!encerradas.insert(idItem).second)
            throw Invalido("ENCERRAMENTO_INVALIDO", "O " + item + " foi encerrado mais de uma vez.");
        const std::int64_t saldo = SaldoBaseLinhaPedidoSimulado(*linha);
        if (saldo <= 0)
            throw Invalido("ENCERRAMENTO_INVALIDO", "O " + item + " não tem saldo a encerrar.");
        const TCadastroSimplesReferenciaSimulada motivo =
            MotivoAtivo(AEstado, GRotaMotivosEncerramento, APedido.IdEmpresa,
                        LerInteiro(encerramento, "id_motivo_encerramento_pedido_venda"),
                        "Escolha um motivo de encerramento ativo para o " + item + ".");
        // Closes the whole balance, as there is no partial closing. With 10 ordered and 8 served
        // the balance is 2; adding it to the closed quantity makes the balance 0.
        linha->QuantidadeEncerradaBase += saldo;
        linha->DescricaoMotivoEncerramento = motivo.Descricao;
    }
    // Runs after the closings, so a balance found here belongs to a line the request left out. The
    // first one stops the request.
    for (const TLinhaVendaSimulada &linha : finalizado.Itens)
        if (SaldoBaseLinhaPedidoSimulado(linha) > 0)
            throw Invalido("ENCERRAMENTO_OBRIGATORIO", "Informe o motivo de encerramento do saldo do item " +
                                                           std::to_string(linha.Sequencia) + " (" +
                                                           linha.DescricaoProduto + ").");
    // Finishing lets go of whatever the order still held.
    finalizado.Situacao = "F";
    // ReservaLinha already gives 0 once the order leaves "A"; clearing the field keeps the stored
    // figure in line with that.
    for (TLinhaVendaSimulada &linha : finalizado.Itens)
        linha.QuantidadeReservadaBase = 0;
    finalizado.FinalizadoEm = finalizado.AlteradoEm = AEstado.Agora();
    ++finalizado.Versao;
    APedido = std::move(finalizado);
}

// Reverses an open order that no sale has touched. It writes straight to the stored order, so the
// refusals must all stay above the first assignment; a check added below it could leave a
// half-reversed order.
void EstornarPedidoVenda(TEstadoSimulador &AEstado, TPedidoSimulado &APedido, const TJSON &ACorpo)
{
    ExigirAberto(APedido, "estornado");
    ConferirVersao(ACorpo, APedido.Versao);
    const TCadastroSimplesReferenciaSimulada motivo =
        MotivoAtivo(AEstado, GRotaMotivosEncerramento, APedido.IdEmpresa,
                    LerInteiro(ACorpo, "id_motivo_encerramento_pedido_venda"),
                    "Escolha um motivo ativo para estornar o pedido.");
    const bool atendido =
        std::any_of(APedido.Itens.begin(), APedido.Itens.end(),
                    [](const TLinhaVendaSimulada &ALinha) { return ALinha.QuantidadeAtendidaBase > 0; });
    // Served quantities do not tell everything: a sale that points to this order blocks the
    // reversal even if no line shows goods served. Sales in state "E" are left aside.
    const std::vector<TVendaDocumentoSimulada> &vendas = DocumentosVendaSimulados(AEstado).Vendas;
    const bool comVendas = std::any_of(vendas.begin(), vendas.end(), [&APedido](const auto &AVenda) {
        return AVenda.IdVendaPedido == APedido.Id && AVenda.Situacao != "E";
    });
    if (atendido || comVendas)
        throw ERespostaErro(409, "PEDIDO_COM_VENDAS",
                            "O pedido " + Numero(APedido) +
                                " já tem vendas e não pode ser estornado. Finalize-o, encerrando o saldo.");
    // Leaving "A" is what frees the goods: the order drops out of ReservasPedidosVendaSimuladas,
    // and the next reading of free stock has them back.
    APedido.Situacao = "E";
    for (TLinhaVendaSimulada &linha : APedido.Itens)
        linha.QuantidadeReservadaBase = 0;
    APedido.DescricaoMotivoEstorno = motivo.Descricao;
    APedido.EstornadoEm = APedido.AlteradoEm = AEstado.Agora();
    ++APedido.Versao;
}

// The open orders of one unit, oldest release first: the order in which they get free stock.
std::vector<TPedidoSimulado *> AbertosPorLiberacao(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdUnidade)
{
    // Holds pointers into the stored orders so that the distribution can change them through this
    // list. Orders must not be added or erased while it is in use.
    std::vector<TPedidoSimulado *> abertos;
    for (TPedidoSimulado &pedido : Pedidos(AEstado))
        if (pedido.IdEmpresa == AIdEmpresa && pedido.IdUnidade == AIdUnidade && pedido.Situacao == "A")
            abertos.push_back(&pedido);
    std::stable_sort(abertos.begin(), abertos.end(), [](const TPedidoSimulado *A, const TPedidoSimulado *B) {
        // Orders released at the same instant go by number, which keeps the queue's order fixed
        // between calls.
        return A->LiberadoEm != B->LiberadoEm ? A->LiberadoEm < B->LiberadoEm : A->Numero < B->Numero;
    });
    return abertos;
}

// One function for both reason registers: AMembroId is the name the id gets in the answer.
// Inactive reasons are left out, which matches MotivoAtivo refusing them later.
TJSON MotivosJSON(TEstadoSimulador &AEstado, const char *ARota, const char *AMembroId, int AIdEmpresa)
{
    TJSON dados = TJSON::array();
    for (const TCadastroSimplesReferenciaSimulada &motivo :
         CadastrosSimplesSimulados(AEstado, ARota, AIdEmpresa))
        if (motivo.Ativo)
            dados.push_back(TJSON{{AMembroId, motivo.Id}, {"descricao", motivo.Descricao}});
    return TJSON{{"dados", std::move(dados)}};
}

TJSON ListaJSON(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao, const httplib::Request &APedido)
{
    const int pagina = LerParametroInteiro(APedido, "pagina", 1, 1, 1000000);
    // Pages start at 1 and have 50 orders unless the request says otherwise.
    const int tamanho = LerParametroInteiro(APedido, "tamanho_pagina", 50, 1, 200);
    const std::string situacao = APedido.get_param_value("situacao");
    if (!situacao.empty() && situacao != "R" && situacao != "A" && situacao != "F" && situacao != "E")
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            "O parâmetro \"situacao\" deve ser R, A, F, E ou vazio.");
    const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
    const std::string numeroCliente =
        ChavePesquisaSimulador(APedido.get_param_value("numero_pedido_cliente"));
    // 0 means "no filter" for both ids.
    const int idPessoa = LerParametroInteiro(APedido, "id_pessoa", 0, 0, GIdMaximo);
    const int idVendedor = LerParametroInteiro(APedido, "id_vendedor", 0, 0, GIdMaximo);
    const std::string dataInicial = ParametroDataPedido(APedido, "data_inicial");
    const std::string dataFinal = ParametroDataPedido(APedido, "data_final");

    // Collects pointers, so the orders are neither copied nor reordered in storage when this list
    // is sorted.
    std::vector<const TPedidoSimulado *> encontrados;
    for (const TPedidoSimulado &pedido : Pedidos(AEstado)) {
        // The company and unit tests come from the session and apply whatever the filters are. The
        // other filters add up: an order must pass each one that was given.
        if (pedido.IdEmpresa != ASessao.IdEmpresa || pedido.IdUnidade != ASessao.IdUnidade ||
            (!situacao.empty() && pedido.Situacao != situacao) ||
            (idPessoa > 0 && pedido.Cabecalho.IdPessoa != idPessoa) ||
            (idVendedor > 0 && pedido.Cabecalho.IdVendedor != idVendedor) ||
            (!numeroCliente.empty() && !Contem(pedido.NumeroPedidoCliente, numeroCliente)))
            continue;
        // The dates are the day the order was created, in the shop's calendar.
        const std::string criado = DataLocalVendaSimulada(pedido.CriadoEm);
        // Both ends are inclusive: an order created on data_final itself stays in the list.
        if ((!dataInicial.empty() && criado < dataInicial) || (!dataFinal.empty() && criado > dataFinal))
            continue;
        // The free search is an "or" over number, client, seller and the client's own order
        // number, on top of the filters already passed.
        if (pesquisa.empty() || Contem(std::to_string(pedido.Numero), pesquisa) ||
            Contem(pedido.Cabecalho.NomePessoa, pesquisa) ||
            Contem(pedido.Cabecalho.NomeVendedor, pesquisa) || Contem(pedido.NumeroPedidoCliente, pesquisa))
            encontrados.push_back(&pedido);
    }
    // The newest order first, as a person looks for what was just written.
    std::sort(encontrados.begin(), encontrados.end(),
              [](const TPedidoSimulado *A, const TPedidoSimulado *B) { return A->Numero > B->Numero; });
    TJSON dados = TJSON::array();
    // Page 3 of 50 starts at index 100 and goes up to 149. A start past the end is not an error:
    // the answer has an empty list and no next page.
    const std::size_t inicio = std::size_t(pagina - 1) * std::size_t(tamanho);
    for (std::size_t i = inicio; i < encontrados.size() && i < inicio + std::size_t(tamanho); ++i)
        dados.push_back(ListagemJSON(*encontrados[i]));
    return TJSON{{"dados", std::move(dados)},
                 {"tem_proxima_pagina", encontrados.size() > inicio + std::size_t(tamanho)}};
}

// The book of open orders that still owe goods, in the queue's order instead of newest first, so
// it reads in the sequence in which distribution serves them.
TJSON CarteiraPaginaJSON(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                         const httplib::Request &APedido)
{
    const int pagina = LerParametroInteiro(APedido, "pagina", 1, 1, 1000000);
    const int tamanho = LerParametroInteiro(APedido, "tamanho_pagina", 50, 1, 200);
    const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
    const bool somentePendentes = LerFiltroAtivos(APedido, "somente_pendentes");

    std::vector<const TPedidoSimulado *> encontrados;
    for (const TPedidoSimulado *pedido : AbertosPorLiberacao(AEstado, ASessao.IdEmpresa, ASessao.IdUnidade)) {
        // Tells whether some line has a positive amount by the given measure, which lets the
        // balance test and the pending test share one loop.
        const auto com = [pedido](auto AQuantidade) {
            return std::any_of(pedido->Itens.begin(), pedido->Itens.end(),
                               [&](const TLinhaVendaSimulada &ALinha) { return AQuantidade(ALinha) > 0; });
        };
        // An open order served in full owes nothing and is left out even without the filter. With
        // somente_pendentes, one whose whole balance is reserved goes too, as it waits for no
        // goods.
        if (!com(SaldoBaseLinhaPedidoSimulado) ||
            (somentePendentes &&
             !com([pedido](const TLinhaVendaSimulada &ALinha) { return PendenteLinha(*pedido, ALinha); })))
            continue;
        if (pesquisa.empty() || Contem(std::to_string(pedido->Numero), pesquisa) ||
            Contem(pedido->Cabecalho.NomePessoa, pesquisa) ||
            Contem(pedido->Cabecalho.NomeVendedor, pesquisa) || Contem(pedido->NumeroPedidoCliente, pesquisa))
            encontrados.push_back(pedido);
    }
    const std::map<int, TUnidadeBaseProdutoSimulada> unidades =
        UnidadesBaseProdutosSimuladas(AEstado, ASessao.IdEmpresa);
    // Read once, after the reservations of the whole unit, so the orders on a page show the same
    // free figure for the same product.
    const std::map<int, std::int64_t> livre = EstoqueLivre(AEstado, ASessao.IdEmpresa, ASessao.IdUnidade);
    TJSON dados = TJSON::array();
    const std::size_t inicio = std::size_t(pagina - 1) * std::size_t(tamanho);
    for (std::size_t i = inicio; i < encontrados.size() && i < inicio + std::size_t(tamanho); ++i)
        dados.push_back(CarteiraJSON(*encontrados[i], unidades, livre, AEstado.Agora()));
    return TJSON{{"dados", std::move(dados)},
                 {"tem_proxima_pagina", encontrados.size() > inicio + std::size_t(tamanho)}};
}

// Binds the functions above to their paths. The fixed paths such as /carteira cannot be taken for
// an order id, since the id pattern accepts digits alone.
void RegistrarRotasPedidosVenda(TRotasSimulador &ARotas)
{
    using TPedidoHTTP = const httplib::Request;
    using TResposta = httplib::Response;

    ARotas.Get(GRotaPedidosVenda, [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA.CONSULTAR");
        ResponderJSON(AResposta, ListaJSON(AEstado, sessao, APedido));
    });

    ARotas.Get(GRotaPedidosVenda + "/carteira",
               [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
                   const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA.CONSULTAR");
                   ResponderJSON(AResposta, CarteiraPaginaJSON(AEstado, sessao, APedido));
               });

    ARotas.Get(GRotaPedidosVenda + "/opcoes-motivos-encerramento",
               [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
                   const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA.CONSULTAR");
                   ResponderJSON(AResposta,
                                 MotivosJSON(AEstado, GRotaMotivosEncerramento,
                                             "id_motivo_encerramento_pedido_venda", sessao.IdEmpresa));
               });

    ARotas.Get(GRotaPedidosVenda + "/opcoes-motivos-bonificacao",
               [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
                   const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA.CONSULTAR");
                   ResponderJSON(AResposta, MotivosJSON(AEstado, GRotaMotivosBonificacao,
                                                        "id_motivo_bonificacao_venda", sessao.IdEmpresa));
               });

    ARotas.Get(GRotaPedidosVenda + "/(\\d+)",
               [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
                   const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA.CONSULTAR");
                   ResponderJSON(AResposta, PedidoVendaJSON(PedidoVendaDoCaminho(AEstado, sessao, APedido)));
               });

    ARotas.Post(GRotaPedidosVenda, [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_PEDIDO.CRIAR");
        const TJSON corpo = LerCorpoJSON(APedido);
        // A create may carry versao 0, so a client can send the same body shape for new and
        // existing orders; another number suggests an order that already exists.
        if (corpo.contains("versao") && LerInteiro64(corpo, "versao") != 0)
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Um pedido novo não tem versão.");
        ResponderJSON(AResposta, PedidoVendaJSON(CriarPedido(AEstado, sessao, corpo, false)), 201);
    });

    // Replaces a draft's contents. The state and version are checked on the stored order, the body
    // is applied to a copy, and the copy is put in place once it was accepted.
    ARotas.Put(GRotaPedidosVenda + "/(\\d+)",
               [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
                   const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_PEDIDO.ALTERAR");
                   TPedidoSimulado &pedido = PedidoVendaDoCaminho(AEstado, sessao, APedido);
                   const TJSON corpo = LerCorpoJSON(APedido);
                   ExigirRascunho(pedido, "alterado");
                   ConferirVersao(corpo, pedido.Versao);
                   TPedidoSimulado copia = pedido;
                   AplicarCorpoPedidoVenda(AEstado, sessao, corpo, copia);
                   ++copia.Versao;
                   copia.AlteradoEm = AEstado.Agora();
                   pedido = std::move(copia);
                   ResponderJSON(AResposta, PedidoVendaJSON(pedido));
               });

    ARotas.Delete(GRotaPedidosVenda + "/(\\d+)", [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido,
                                                    TResposta &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_PEDIDO.EXCLUIR");
        TPedidoSimulado &pedido = PedidoVendaDoCaminho(AEstado, sessao, APedido);
        // The version travels in the query string here, and leaving it out is refused before the
        // order's state is looked at.
        if (!APedido.has_param("versao"))
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O parâmetro \"versao\" é obrigatório.");
        ExigirRascunho(pedido, "excluído");
        const std::string versao = APedido.get_param_value("versao");
        // Wrapped in a JSON object so that deletion goes through the same version check as the
        // requests with a body.
        ConferirVersao(TJSON{{"versao", std::strtoll(versao.c_str(), nullptr, 10)}}, pedido.Versao);
        // The id is copied out first because pedido refers to an element of the vector that
        // erase_if shifts; comparing with pedido.Id during the removal could read another order's
        // id.
        const std::int64_t id = pedido.Id;
        std::erase_if(Pedidos(AEstado), [id](const TPedidoSimulado &AOutro) { return AOutro.Id == id; });
        ResponderSemConteudo(AResposta);
    });

    // An action on one order at the version read: AAcao changes it (or refuses, leaving it whole).
    const auto acao = [&ARotas](const char *ASufixo, const char *APermissao,
                                void (*AAcao)(TEstadoSimulador &, const TSessaoSimulada &, TPedidoSimulado &,
                                              const TJSON &)) {
        // The handler outlives this call, so it captures the permission and the function pointer
        // by value. AAcao being a plain function pointer means the lambdas passed below cannot
        // capture anything.
        ARotas.Post(
            GRotaPedidosVenda + "/(\\d+)/" + ASufixo,
            [APermissao, AAcao](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
                const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, APermissao);
                TPedidoSimulado &pedido = PedidoVendaDoCaminho(AEstado, sessao, APedido);
                // The action changes the stored order in place, and the answer is then built from
                // that same order, new version included.
                AAcao(AEstado, sessao, pedido, LerCorpoJSON(APedido));
                ResponderJSON(AResposta, PedidoVendaJSON(pedido));
            });
    };
    acao("liberar", "VENDA_PEDIDO.LIBERAR", LiberarPedidoVenda);
    // The lambda only adapts the signature: finishing does not use the session, but the shared
    // function pointer type has it.
    acao("finalizar", "VENDA_PEDIDO.FINALIZAR",
         [](TEstadoSimulador &AEstado, const TSessaoSimulada &, TPedidoSimulado &APedido,
            const TJSON &ACorpo) { FinalizarPedidoVenda(AEstado, APedido, ACorpo); });
    acao("estornar", "VENDA_PEDIDO.ESTORNAR",
         [](TEstadoSimulador &AEstado, const TSessaoSimulada &, TPedidoSimulado &APedido,
            const TJSON &ACorpo) { EstornarPedidoVenda(AEstado, APedido, ACorpo); });
    // Tops up one chosen order from the free stock, without regard to older orders that may be
    // waiting for the same product.
    acao("distribuir", "VENDA_PEDIDO.DISTRIBUIR",
         [](TEstadoSimulador &AEstado, const TSessaoSimulada &, TPedidoSimulado &APedido, const TJSON &) {
             ExigirAberto(APedido, "distribuído");
             std::map<int, std::int64_t> livre = EstoqueLivre(AEstado, APedido.IdEmpresa, APedido.IdUnidade);
             // The version and change time move only when some line gained goods, so a call that
             // finds nothing free does not make other clients' copies stale.
             if (ReservarLivre(APedido, livre) > 0) {
                 APedido.AlteradoEm = AEstado.Agora();
                 ++APedido.Versao;
             }
         });

    // Distributes the unit's free stock over its open orders, oldest release first.
    ARotas.Post(GRotaPedidosVenda + "/distribuir", [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido,
                                                      TResposta &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_PEDIDO.DISTRIBUIR");
        // The body is read but its contents are not used.
        LerCorpoJSON(APedido);
        // One map for the whole run: what an order takes is gone for the next. With 5 free, the
        // oldest lacking 4 and the next lacking 3, the first gets 4 and the second 1.
        std::map<int, std::int64_t> livre = EstoqueLivre(AEstado, sessao.IdEmpresa, sessao.IdUnidade);
        int atendidos = 0;
        for (TPedidoSimulado *pedido : AbertosPorLiberacao(AEstado, sessao.IdEmpresa, sessao.IdUnidade))
            if (const int linhas = ReservarLivre(*pedido, livre); linhas > 0) {
                // Adds up lines, not orders, which is what itens_atendidos reports.
                atendidos += linhas;
                pedido->AlteradoEm = AEstado.Agora();
                ++pedido->Versao;
            }
        ResponderJSON(AResposta, TJSON{{"itens_atendidos", atendidos}});
    });
}

// --- Demo data

void CarregarDemonstracaoPedidosVenda(TEstadoSimulador &AEstado)
{
    // The demo orders are created and released in the name of this session, so they carry its user
    // like orders made by requests.
    const TSessaoSimulada sessao = SessaoDemonstracaoVendas(AEstado);
    const TEmpresaSimulada &empresa = AEstado.Empresas.at(0);

    const std::vector<TProdutoReferenciaSimulado> produtos = ProdutosSimulados(AEstado, empresa.Id);
    // Finds products by description because their ids are set elsewhere. A missing one throws, so
    // a renamed demo product shows up while loading instead of as an order with a wrong line. The
    // index picks one of the product's presentations.
    const auto apresentacao = [&produtos](const std::string &ADescricao, std::size_t AIndice) {
        for (const TProdutoReferenciaSimulado &produto : produtos)
            if (produto.Descricao == ADescricao)
                return produto.Apresentacoes.at(AIndice).Id;
        throw std::runtime_error("Produto de demonstração ausente: " + ADescricao);
    };
    // Quantities and prices are text, since these lines go through the same body reader as a
    // request's.
    const auto linha = [&](const char *AProduto, std::size_t AApresentacao, const char *AQuantidade,
                           const char *APreco) {
        return TJSON{{"id_produto_apresentacao", apresentacao(AProduto, AApresentacao)},
                     {"complemento", ""},
                     {"observacao", ""},
                     {"quantidade_apresentacao", AQuantidade},
                     {"preco_vendido", APreco}};
    };
    const auto pessoa = [&](const std::string &ANome) {
        for (const TPessoaReferenciaSimulada &outra : PessoasSimuladas(AEstado, empresa.Id))
            if (outra.Nome == ANome)
                return outra.Id;
        throw std::runtime_error("Pessoa de demonstração ausente: " + ANome);
    };
    int idBrinde = 0;
    for (const TCadastroSimplesReferenciaSimulada &motivo :
         CadastrosSimplesSimulados(AEstado, GRotaMotivosBonificacao, empresa.Id))
        if (motivo.Descricao == "Brinde ao cliente")
            idBrinde = motivo.Id;

    const char *const cafe = "Café torrado e moído 500 g";
    const char *const acucar = "Açúcar cristal a granel";
    const char *const furadeira = "Furadeira de impacto 650 W";
    const char *const sabonete = "Sabonete neutro 90 g";
    const char *const presente = "Papel & laço para presente";
    const int joao = pessoa("João da Silva Sauro");
    const int atacadao = pessoa("Atacadão Paulista Comércio Ltda.");
    const int john = pessoa("John Smith");
    const int maria = pessoa("Maria Aparecida Souza");
    const int carlos = pessoa("Carlos Eduardo Lima");

    // Created ADiasAntes the demo's day; released a day later when AFalta is given ("D": whatever the
    // shelf holds).
    const auto pedido = [&](int ADiasAntes, TJSON ACorpo, bool ALiberar) -> TPedidoSimulado & {
        TPedidoSimulado &novo = CriarPedido(AEstado, sessao, ACorpo, true);
        // CriarPedido stamps the current time, so the dates are moved afterwards to sit relative
        // to the demo's day.
        novo.CriadoEm = novo.AlteradoEm = InstanteDemonstracaoSimulador() - std::chrono::days(ADiasAntes);
        if (ALiberar) {
            // Accepting the shortage with "D" keeps missing stock from stopping the load. The
            // calls run in sequence, so an order released by an earlier call reserves before a
            // later one, whatever dates they are given.
            LiberarPedidoVenda(AEstado, sessao, novo, TJSON{{"versao", novo.Versao}, {"falta_estoque", "D"}});
            // Replaces the release time set by LiberarPedidoVenda; the queue and the days open are
            // worked out from this date.
            novo.LiberadoEm = novo.AlteradoEm = novo.CriadoEm + std::chrono::days(1);
        }
        // Points into the stored list, which the next call may reallocate, so the callers below
        // finish with one order before creating another.
        return novo;
    };
    const auto corpo = [](int AIdPessoa, int AIdVendedor, const char *ANumeroCliente, const char *AData,
                          const char *AObservacao, TJSON AItens) {
        TJSON objeto{{"id_pessoa", AIdPessoa}, {"id_vendedor", AIdVendedor}};
        // A null date leaves the member out altogether, which the body reader takes as no date
        // asked for.
        if (AData)
            objeto["data_pedida_cliente"] = AData;
        objeto["numero_pedido_cliente"] = ANumeroCliente;
        objeto["observacao"] = AObservacao;
        objeto["itens"] = std::move(AItens);
        return objeto;
    };

    // Released first, the oldest in the book: two drills for the two on the shelf, and soap there is none of.
    pedido(7,
           corpo(atacadao, maria, "ATC-2026-118", "2026-12-14", "Entregar na doca 3.",
                 TJSON::array({linha(furadeira, 0, "3", "10.0000"), linha(sabonete, 0, "48", "3.3250")})),
           true);
    // Fully reserved: two boxes of coffee and 50 kg of sugar.
    pedido(4,
           corpo(joao, carlos, "", "2026-12-11", "",
                 TJSON::array({linha(cafe, 1, "2", "120.0000"), linha(acucar, 0, "50.000", "9.9000")})),
           true);
    // Served in full by sales (the book leaves it out), still open.
    TPedidoSimulado &atendido =
        pedido(3, corpo(john, 0, "", nullptr, "", TJSON::array({linha(presente, 0, "2", "2.0000")})), true);
    // Served directly on the lines, with no sale document behind it. The order stays "A" while its
    // progress becomes "I" and its balance 0.
    for (TLinhaVendaSimulada &item : atendido.Itens)
        item.QuantidadeAtendidaBase = item.QuantidadeBase;
    // Finished: 8 of 10 kg of sugar served, the rest closed because the client gave up.
    TPedidoSimulado &finalizado = pedido(
        6, corpo(joao, maria, "JS-77", nullptr, "", TJSON::array({linha(acucar, 0, "10.000", "10.0000")})),
        true);
    // 8 kg at six decimals. It has to be set before finishing, which closes the balance it finds:
    // 10 - 8 = 2 kg.
    finalizado.Itens.at(0).QuantidadeAtendidaBase = 8000000;
    for (const TCadastroSimplesReferenciaSimulada &motivo :
         CadastrosSimplesSimulados(AEstado, GRotaMotivosEncerramento, empresa.Id))
        if (motivo.Descricao == "Cliente desistiu da compra")
            FinalizarPedidoVenda(
                AEstado, finalizado,
                TJSON{{"versao", finalizado.Versao},
                      {"encerramentos",
                       TJSON::array({TJSON{{"id_venda_pedido_item", finalizado.Itens.at(0).Id},
                                           {"id_motivo_encerramento_pedido_venda", motivo.Id}}})}});
    // Created 6 days before the demo's day, released 5 before and finished 3 before; without this
    // the finish would carry the time of loading.
    finalizado.FinalizadoEm = finalizado.AlteradoEm = finalizado.LiberadoEm + std::chrono::days(2);
    // A draft: soap at 15% off (past the 10% limit, for whoever releases it to authorise) and a gift wrap.
    TJSON brinde = linha(presente, 0, "1", "0.0000");
    // The common line builder knows nothing of bonuses, so the two members are added to the
    // finished object.
    brinde["bonificacao"] = true;
    brinde["id_motivo_bonificacao_venda"] = idBrinde;
    pedido(1,
           corpo(joao, maria, "", nullptr, "Cliente pediu para confirmar o preço.",
                 TJSON::array({linha(sabonete, 0, "12", "2.9750"), std::move(brinde)})),
           false);
}

} // namespace

// What the line still owes: ordered minus served minus closed. 10 ordered with 8 served leaves 2,
// and closing those 2 gives 0. Serving 12 of 10 would come to -2 and is held at 0, so extra goods
// on one line do not show up as a negative debt.
std::int64_t SaldoBaseLinhaPedidoSimulado(const TLinhaVendaSimulada &ALinha)
{
    return std::max<std::int64_t>(0, ALinha.QuantidadeBase - ALinha.QuantidadeAtendidaBase -
                                         ALinha.QuantidadeEncerradaBase);
}

// Adds up, per product, what the unit's open orders hold, counting only lines with stock control.
// The order AExcetoIdPedido is skipped, which lets a caller see the stock as if that order held
// nothing. Amounts pass through ReservaLinha, so goods already taken by sales are not subtracted
// twice.
std::map<int, std::int64_t> ReservasPedidosVendaSimuladas(TEstadoSimulador &AEstado, int AIdEmpresa,
                                                          int AIdUnidade, std::int64_t AExcetoIdPedido)
{
    std::map<int, std::int64_t> reservas;
    for (const TPedidoSimulado &pedido : Pedidos(AEstado))
        if (pedido.IdEmpresa == AIdEmpresa && pedido.IdUnidade == AIdUnidade && pedido.Situacao == "A" &&
            pedido.Id != AExcetoIdPedido)
            for (const TLinhaVendaSimulada &linha : pedido.Itens)
                if (linha.ControlaEstoque)
                    reservas[linha.IdProduto] += ReservaLinha(pedido, linha);
    return reservas;
}

// The entry point for this group of routes. The demo load looks up products, people and reasons by
// name and throws when a product or person is missing, so those must be available before this is
// called.
void RegistrarRotasVendasPedidos(TRotasSimulador &ARotas)
{
    CarregarDemonstracaoPedidosVenda(ARotas.Estado());
    RegistrarRotasPedidosVenda(ARotas);
}
