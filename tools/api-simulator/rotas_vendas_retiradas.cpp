/*
 * Serves the "/vendas-retiradas" routes, which set goods of a finished sale aside in a pending
 * pick-up and later record them as handed over. Pick-ups live in an area of the simulator's state,
 * while the sales they point to stay in the sales documents' store and are found by id. What a
 * sale line can still give is worked out afresh on each request from its sold and delivered
 * quantities and the pending pick-ups, so no running balance has to be kept in step. A create or
 * change passes through AplicarCorpo, which weighs the body against that rest, and Finalizar then
 * moves the quantities onto the sale's lines. The demo pick-up goes through the same creation
 * path, so the sales must be loaded before RegistrarRotasVendasRetiradas is called.
 */
#include "tools/api-simulator/rotas_vendas_retiradas.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_condicoes_configuracoes.h"
#include "tools/api-simulator/rotas_simulador.h"
#include "tools/api-simulator/vendas_documentos_simulador.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string GRotaRetiradas = "/vendas-retiradas";

// One sale line's share in a pick-up, in both units as integers of 10^-6: 2 boxes of 12 are kept
// as 2000000 and 24000000. Sums and comparisons use the base quantity; the presentation one is
// kept to be answered as it was typed.
struct TLinhaRetiradaSimulada
{
    std::int64_t IdVendaItem = 0;
    std::int64_t QuantidadeApresentacao = 0; // 6
    std::int64_t QuantidadeBase = 0;         // 6
};

// "P" pending, "F" finished.
struct TRetiradaSimulada
{
    std::int64_t Id = 0;
    std::string UUID;
    int IdEmpresa = 0;
    int IdUnidade = 0;
    std::int64_t Numero = 0;
    std::string Situacao = "P";
    // Zero until AplicarCorpo accepts a first body; from then on a change must name the same sale.
    std::int64_t IdVenda = 0;
    std::string Observacao;
    std::vector<TLinhaRetiradaSimulada> Itens;
    int IdUsuarioCriacao = 0;
    std::string NomeUsuarioCriacao;
    int IdUsuarioFinalizacao = 0;
    std::string NomeUsuarioFinalizacao;
    TInstanteSimulador CriadoEm{};
    TInstanteSimulador AlteradoEm{};
    // Stays at its initial value, with IdUsuarioFinalizacao at 0, until Finalizar fills both.
    TInstanteSimulador FinalizadoEm{};
    // Raised by a change and by finishing; a writer must send the value it read, which
    // ConferirVersao compares.
    std::int64_t Versao = 1;
};

// The pick-ups of every company and unit together, so readers filter by the session or by the
// sale. They sit by value in a vector: adding or erasing one can invalidate references and
// pointers to the others.
struct TRetiradasSimuladas
{
    std::vector<TRetiradaSimulada> Retiradas;
    // Starts one below the first id because CriarRetirada increments before use, so the first
    // pick-up gets GPrimeiroIdDocumentoVenda itself. The demo's counter below works the same way.
    std::int64_t UltimoId = GPrimeiroIdDocumentoVenda - 1;
    std::int64_t UltimoIdDemonstracao = GPrimeiroIdDemonstracaoVenda - 1;
    // A company not yet in the map starts from 0, so its first pick-up is number 1. The counter
    // does not go back on a delete, so a number is not given twice.
    std::map<int, std::int64_t> UltimoNumero; // by company
};

TRetiradasSimuladas &Retiradas(TEstadoSimulador &AEstado)
{
    return AEstado.Area<TRetiradasSimuladas>();
}

// Formats sale numbers as well as pick-up numbers in the messages below.
std::string NumeroRetirada(std::int64_t ANumero)
{
    return "nº " + std::to_string(ANumero);
}

// Gives null for a sale of another company or unit just as for an unknown id, so callers answer
// both alike. The pointer leads into the store itself: Finalizar writes the delivered quantities
// through it.
TVendaDocumentoSimulada *VendaDaUnidade(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                        std::int64_t AId)
{
    for (TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
        if (venda.Id == AId && venda.IdEmpresa == ASessao.IdEmpresa && venda.IdUnidade == ASessao.IdUnidade)
            return &venda;
    return nullptr;
}

// The reference leads into the stored vector, so changes made through it are kept, and it must not
// be used after a pick-up is added or erased. A pick-up of another unit answers the same 404 as
// one that does not exist.
TRetiradaSimulada &RetiradaDoCaminho(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                     const httplib::Request &APedido)
{
    const std::int64_t id = Id64DoCaminho(APedido);
    for (TRetiradaSimulada &retirada : Retiradas(AEstado).Retiradas)
        if (retirada.Id == id && retirada.IdEmpresa == ASessao.IdEmpresa &&
            retirada.IdUnidade == ASessao.IdUnidade)
            return retirada;
    throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                        "Retirada " + APedido.matches[1].str() + " não encontrada.");
}

// AAcao is the participle that ends the sentence, such as "alterada" or "excluída", and has to
// agree with "retirada".
void ExigirRetiradaPendente(const TRetiradaSimulada &ARetirada, const char *AAcao)
{
    if (ARetirada.Situacao != "P")
        throw ERespostaErro(409, "SITUACAO_RETIRADA_INVALIDA",
                            "A retirada " + NumeroRetirada(ARetirada.Numero) +
                                " já foi finalizada e não pode mais ser " + AAcao + ".");
}

// What the pending pick-ups of a sale hold of each of its lines, AExcetoId's own left out: a pick-up saved
// again weighs against what the others separated, never against itself.
std::map<std::int64_t, std::int64_t> SeparadoPorLinha(TEstadoSimulador &AEstado, std::int64_t AIdVenda,
                                                      std::int64_t AExcetoId)
{
    // Sums base quantities by sale line across pick-ups. A line nobody holds has no entry, so
    // readers must take a missing key as zero. Finished pick-ups are skipped because Finalizar has
    // already added theirs to the line's QuantidadeRetiradaBase; counting them here would subtract
    // them twice.
    std::map<std::int64_t, std::int64_t> separado;
    for (const TRetiradaSimulada &retirada : Retiradas(AEstado).Retiradas)
        if (retirada.IdVenda == AIdVenda && retirada.Situacao == "P" && retirada.Id != AExcetoId)
            for (const TLinhaRetiradaSimulada &linha : retirada.Itens)
                separado[linha.IdVendaItem] += linha.QuantidadeBase;
    return separado;
}

// Sold less delivered less held by the pick-ups counted in ASeparado, in base units. With 10 sold,
// 4 delivered and 3 held elsewhere, 3 are left. Finishing a pick-up moves its quantity from held
// to delivered, so this result stays the same.
std::int64_t RestanteLinha(const TLinhaVendaSimulada &ALinha,
                           const std::map<std::int64_t, std::int64_t> &ASeparado)
{
    const auto separado = ASeparado.find(ALinha.Id);
    return ALinha.QuantidadeBase - ALinha.QuantidadeRetiradaBase -
           (separado == ASeparado.end() ? 0 : separado->second);
}

// Counts lines, not units: a sale with 5 left on one line and nothing on another gives 1.
int LinhasAEntregar(const TVendaDocumentoSimulada &AVenda,
                    const std::map<std::int64_t, std::int64_t> &ASeparado)
{
    return int(
        std::count_if(AVenda.Itens.begin(), AVenda.Itens.end(), [&](const TLinhaVendaSimulada &ALinha) {
            return RestanteLinha(ALinha, ASeparado) > 0;
        }));
}

// Why the sale takes no pick-up now; empty when it does.
std::string ImpedimentoRetirada(const TVendaDocumentoSimulada &AVenda,
                                const std::map<std::int64_t, std::int64_t> &ASeparado)
{
    // The first reason that applies is the one told, so a sale not finished says so before its
    // lines are looked at.
    if (AVenda.Situacao != "F")
        return "A venda " + NumeroRetirada(AVenda.Numero) + " não está finalizada.";
    if (!AVenda.UsaEtapaRetirada)
        return "A venda " + NumeroRetirada(AVenda.Numero) + " não passa pela etapa de retirada.";
    // Goods held by other pending pick-ups count as gone here, so a sale can be refused although
    // nothing has left the shelf yet. Deleting one of those pick-ups makes the sale eligible
    // again.
    if (LinhasAEntregar(AVenda, ASeparado) == 0)
        return "A venda " + NumeroRetirada(AVenda.Numero) + " não tem itens a entregar.";
    return {};
}

// A quantity as a person reads it: comma for decimals, no trailing zeros.
std::string QuantidadeLegivel(std::int64_t AValor)
{
    std::string texto = TextoDecimalEscalado(AValor, GCasasQuantidadeVenda);
    // Cutting zeros relies on the decimals being written out: "10.000000" is cut back to "10." and
    // no further, because the point stops it, and so the zero of the ten survives. The point
    // itself goes next, giving "10", while "1.500000" ends as "1,5".
    texto.erase(texto.find_last_not_of('0') + 1);
    if (texto.back() == '.')
        texto.pop_back();
    std::replace(texto.begin(), texto.end(), '.', ',');
    return texto;
}

// What is left of a line as a person reads it: a quantity of its presentation when it is one at the
// presentation's decimals; else the whole part of it and the base units left ("1 CX e 7 UN"), never a rounded
// fraction of the presentation.
std::string RestanteLegivel(std::int64_t ARestante, const TLinhaVendaSimulada &ALinha,
                            const std::string &ASiglaBase)
{
    // Also keeps a zero conversion factor from reaching the division below.
    if (ALinha.FatorConversao <= 0 || ARestante <= 0)
        return "0 " + ALinha.SiglaUnidadeMedida;
    // One step of the presentation in units of 10^-6: 1000000 for a unit without decimals, 10000
    // for one with two. AplicarCorpo accepts multiples of this same step, so the quantity shown is
    // one that can be typed.
    const std::int64_t passo = PotenciaDez(GCasasQuantidadeVenda - ALinha.CasasDecimaisQuantidade);
    // The product needs 128 bits: a rest of ten million base units is 10^13 here, and times 10^6
    // it passes the range of a 64-bit integer. For 19 units left in boxes of 12 the division gives
    // 1583333.
    std::int64_t quantidade =
        std::int64_t(__int128(ARestante) * PotenciaDez(GCasasQuantidadeVenda) / ALinha.FatorConversao);
    // Cuts down to a whole step and never up, so the text cannot offer more than is left: 1583333
    // becomes 1000000, one box.
    quantidade -= quantidade % passo;
    // Turns the cut quantity back into base units with the rounding AplicarCorpo uses, so both
    // agree on what that quantity takes. In the example one box is 12000000, which leaves 7000000,
    // read as "1 CX e 7 UN". The result is not negative, since the quantity was cut down.
    const std::int64_t resto =
        ARestante - DividirArredondandoPar(__int128(quantidade) * ALinha.FatorConversao,
                                           PotenciaDez(GCasasQuantidadeVenda));
    const std::string apresentacao = QuantidadeLegivel(quantidade) + " " + ALinha.SiglaUnidadeMedida;
    if (resto == 0)
        return apresentacao;
    const std::string base = QuantidadeLegivel(resto) + " " + ASiglaBase;
    // With 7 units left of a box of 12 no whole box remains, so the text is just "7 UN" rather
    // than "0 CX e 7 UN".
    return quantidade == 0 ? base : apresentacao + " e " + base;
}

// --- Answers

TJSON VendaRetiradaJSON(TEstadoSimulador &AEstado, const TVendaDocumentoSimulada &AVenda,
                        std::int64_t AExcetoId)
{
    // AExcetoId is the pick-up whose answer embeds this sale, or 0 when the sale is offered on its
    // own. The separated quantities, the count of lines to deliver and the impediment are all
    // drawn from this one map, so they agree with each other.
    const std::map<std::int64_t, std::int64_t> separado = SeparadoPorLinha(AEstado, AVenda.Id, AExcetoId);
    const std::map<int, TUnidadeBaseProdutoSimulada> unidades =
        UnidadesBaseProdutosSimuladas(AEstado, AVenda.IdEmpresa);
    TJSON itens = TJSON::array();
    for (const TLinhaVendaSimulada &linha : AVenda.Itens) {
        const auto outras = separado.find(linha.Id);
        const auto unidade = unidades.find(linha.IdProduto);
        // Quantities and the factor go out as decimal text, not as JSON numbers, so no digit is
        // lost in a floating-point conversion by the reader.
        itens.push_back(TJSON{
            {"id_venda_item", linha.Id},
            {"sequencia", linha.Sequencia},
            {"descricao_produto", linha.DescricaoProduto},
            {"descricao_apresentacao", linha.DescricaoApresentacao},
            {"sigla_unidade_medida", linha.SiglaUnidadeMedida},
            {"casas_decimais_quantidade", linha.CasasDecimaisQuantidade},
            {"fator_conversao", TextoDecimalEscalado(linha.FatorConversao, GCasasQuantidadeVenda)},
            {"quantidade_vendida_apresentacao",
             TextoDecimalEscalado(linha.QuantidadeApresentacao, GCasasQuantidadeVenda)},
            {"quantidade_vendida_base", TextoDecimalEscalado(linha.QuantidadeBase, GCasasQuantidadeVenda)},
            {"quantidade_entregue_base",
             TextoDecimalEscalado(linha.QuantidadeRetiradaBase, GCasasQuantidadeVenda)},
            {"quantidade_separada_base",
             TextoDecimalEscalado(outras == separado.end() ? 0 : outras->second, GCasasQuantidadeVenda)},
            // Beyond what a pick-up's sale names elsewhere: the unit a rest under one step of the
            // presentation is counted in.
            {"sigla_unidade_base", unidade != unidades.end() ? unidade->second.Sigla : std::string()}});
    }
    return TJSON{{"id_venda", AVenda.Id},
                 {"numero_venda", AVenda.Numero},
                 {"situacao_venda", AVenda.Situacao},
                 {"usa_etapa_retirada", AVenda.UsaEtapaRetirada},
                 {"nome_cliente", NomeClienteVendaSimulado(AVenda.Cabecalho, AVenda.Consumidor)},
                 {"finalizado_em_utc", InstanteVendaOuNulo(AVenda.FinalizadoEm)},
                 {"total_venda", TextoDecimalEscalado(AVenda.Totais.Total, GCasasValorVenda)},
                 {"quantidade_itens_a_entregar", LinhasAEntregar(AVenda, separado)},
                 {"itens", std::move(itens)},
                 {"impedimento", ImpedimentoRetirada(AVenda, separado)}};
}

// Looks in the given sale alone, so null also means the id belongs to a line of some other sale;
// AplicarCorpo relies on that to refuse it.
const TLinhaVendaSimulada *LinhaDaVenda(const TVendaDocumentoSimulada &AVenda, std::int64_t AId)
{
    for (const TLinhaVendaSimulada &linha : AVenda.Itens)
        if (linha.Id == AId)
            return &linha;
    return nullptr;
}

// Joins the stored pick-up with its sale as it is now. Should the sale not be found, "venda" goes
// out as null and the items carry just their id and quantities.
TJSON RetiradaJSON(TEstadoSimulador &AEstado, const TRetiradaSimulada &ARetirada)
{
    const TVendaDocumentoSimulada *venda = nullptr;
    for (const TVendaDocumentoSimulada &outra : DocumentosVendaSimulados(AEstado).Vendas)
        if (outra.Id == ARetirada.IdVenda)
            venda = &outra;
    TJSON itens = TJSON::array();
    for (const TLinhaRetiradaSimulada &linha : ARetirada.Itens) {
        const TLinhaVendaSimulada *daVenda = venda ? LinhaDaVenda(*venda, linha.IdVendaItem) : nullptr;
        TJSON item{{"id_venda_item", linha.IdVendaItem}};
        if (daVenda) {
            item["sequencia"] = daVenda->Sequencia;
            item["descricao_produto"] = daVenda->DescricaoProduto;
            item["descricao_apresentacao"] = daVenda->DescricaoApresentacao;
            item["sigla_unidade_medida"] = daVenda->SiglaUnidadeMedida;
            item["casas_decimais_quantidade"] = daVenda->CasasDecimaisQuantidade;
        }
        item["quantidade_apresentacao"] =
            TextoDecimalEscalado(linha.QuantidadeApresentacao, GCasasQuantidadeVenda);
        item["quantidade_base"] = TextoDecimalEscalado(linha.QuantidadeBase, GCasasQuantidadeVenda);
        itens.push_back(std::move(item));
    }
    return TJSON{{"id_venda_retirada", ARetirada.Id},
                 {"uuid_venda_retirada", ARetirada.UUID},
                 {"numero_retirada", ARetirada.Numero},
                 {"situacao", ARetirada.Situacao},
                 {"venda", venda ? VendaRetiradaJSON(AEstado, *venda, ARetirada.Id) : TJSON(nullptr)},
                 {"observacao", TextoOuNulo(ARetirada.Observacao)},
                 {"itens", std::move(itens)},
                 {"id_usuario_criacao", ARetirada.IdUsuarioCriacao},
                 {"nome_usuario_criacao", ARetirada.NomeUsuarioCriacao},
                 {"id_usuario_finalizacao", IdOuNulo(ARetirada.IdUsuarioFinalizacao)},
                 {"nome_usuario_finalizacao", ARetirada.NomeUsuarioFinalizacao},
                 {"criado_em_utc", TextoInstanteUtcSimulador(ARetirada.CriadoEm)},
                 {"alterado_em_utc", TextoInstanteUtcSimulador(ARetirada.AlteradoEm)},
                 {"finalizado_em_utc", InstanteVendaOuNulo(ARetirada.FinalizadoEm)},
                 {"versao", ARetirada.Versao}};
}

// Empty when the sale is not found, which simply leaves the name out of the search.
std::string NomeCliente(TEstadoSimulador &AEstado, std::int64_t AIdVenda)
{
    for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
        if (venda.Id == AIdVenda)
            return NomeClienteVendaSimulado(venda.Cabecalho, venda.Consumidor);
    return {};
}

// Zero when the sale is not found.
std::int64_t NumeroVenda(TEstadoSimulador &AEstado, std::int64_t AIdVenda)
{
    for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
        if (venda.Id == AIdVenda)
            return venda.Numero;
    return 0;
}

TJSON ListagemRetiradaJSON(TEstadoSimulador &AEstado, const TRetiradaSimulada &ARetirada)
{
    return TJSON{{"id_venda_retirada", ARetirada.Id},
                 {"numero_retirada", ARetirada.Numero},
                 {"situacao", ARetirada.Situacao},
                 {"id_venda", ARetirada.IdVenda},
                 {"numero_venda", NumeroVenda(AEstado, ARetirada.IdVenda)},
                 {"nome_cliente", NomeCliente(AEstado, ARetirada.IdVenda)},
                 {"quantidade_itens", ARetirada.Itens.size()},
                 {"nome_usuario_criacao", ARetirada.NomeUsuarioCriacao},
                 {"criado_em_utc", TextoInstanteUtcSimulador(ARetirada.CriadoEm)},
                 {"finalizado_em_utc", InstanteVendaOuNulo(ARetirada.FinalizadoEm)},
                 {"versao", ARetirada.Versao}};
}

// An absent parameter comes back empty, which the caller takes as no limit on that side. Text that
// is not a valid day is refused here, since the caller goes on to compare the dates as plain
// strings.
std::string ParametroData(const httplib::Request &APedido, const char *ANome)
{
    const std::string texto = APedido.get_param_value(ANome);
    if (!texto.empty() && !DiaValidoSimulador(texto))
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O parâmetro \"") + ANome + "\" deve ser uma data AAAA-MM-DD.");
    return texto;
}

void ResponderListaRetiradas(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                             const httplib::Request &APedido, httplib::Response &AResposta)
{
    const std::string situacao = APedido.get_param_value("situacao");
    if (!situacao.empty() && situacao != "P" && situacao != "F")
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O parâmetro \"situacao\" deve ser P, F ou vazio.");
    const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
    const std::string dataInicial = ParametroData(APedido, "data_inicial");
    const std::string dataFinal = ParametroData(APedido, "data_final");
    // Pointers into the store, so filtering and sorting copy no pick-up; they hold because nothing
    // is added or erased while the list is answered.
    std::vector<const TRetiradaSimulada *> encontradas;
    for (const TRetiradaSimulada &retirada : Retiradas(AEstado).Retiradas) {
        if (retirada.IdEmpresa != ASessao.IdEmpresa || retirada.IdUnidade != ASessao.IdUnidade ||
            (!situacao.empty() && retirada.Situacao != situacao))
            continue;
        // The day the pick-up was written, in the shop's calendar.
        const std::string criado = DataLocalVendaSimulada(retirada.CriadoEm);
        // Year, month and day in that order make string order the same as calendar order. Both
        // ends are included: a pick-up written on the day given as start and end is listed.
        if ((!dataInicial.empty() && criado < dataInicial) || (!dataFinal.empty() && criado > dataFinal))
            continue;
        // One match is enough among the pick-up's number, the sale's number and the client's name.
        if (pesquisa.empty() || Contem(std::to_string(retirada.Numero), pesquisa) ||
            Contem(std::to_string(NumeroVenda(AEstado, retirada.IdVenda)), pesquisa) ||
            Contem(NomeCliente(AEstado, retirada.IdVenda), pesquisa))
            encontradas.push_back(&retirada);
    }
    // The newest number comes first. Numbers do not repeat within a company, so the order is the
    // same on each call and pages do not overlap because of ties.
    std::sort(encontradas.begin(), encontradas.end(),
              [](const TRetiradaSimulada *A, const TRetiradaSimulada *B) { return A->Numero > B->Numero; });
    ResponderPaginaSimulada(AResposta, APedido, encontradas, [&AEstado](const TRetiradaSimulada *ARetirada) {
        return ListagemRetiradaJSON(AEstado, *ARetirada);
    });
}

void ResponderVendas(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                     const httplib::Request &APedido, httplib::Response &AResposta)
{
    const int pagina = LerParametroInteiro(APedido, "pagina", 1, 1, 1000000);
    const int tamanho = LerParametroInteiro(APedido, "tamanho_pagina", 50, 1, 200);
    const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
    std::vector<const TVendaDocumentoSimulada *> encontradas;
    for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas) {
        // Uses the same test AplicarCorpo applies to a new pick-up, so a sale listed here is one
        // that a create would take at this moment. It must run before paging, or pages would come
        // out short.
        if (venda.IdEmpresa != ASessao.IdEmpresa || venda.IdUnidade != ASessao.IdUnidade ||
            !ImpedimentoRetirada(venda, SeparadoPorLinha(AEstado, venda.Id, 0)).empty())
            continue;
        if (pesquisa.empty() || Contem(std::to_string(venda.Numero), pesquisa) ||
            Contem(NomeClienteVendaSimulado(venda.Cabecalho, venda.Consumidor), pesquisa))
            encontradas.push_back(&venda);
    }
    // The oldest sale first: its client has waited the longest.
    std::sort(encontradas.begin(), encontradas.end(),
              [](const TVendaDocumentoSimulada *A, const TVendaDocumentoSimulada *B) {
                  return A->Numero < B->Numero;
              });
    TJSON dados = TJSON::array();
    // Page 3 of 50 starts at index 100 and ends at 149; a next page exists when more than 150 were
    // found. A page past the end gives an empty list rather than an error.
    const std::size_t inicio = std::size_t(pagina - 1) * std::size_t(tamanho);
    for (std::size_t i = inicio; i < encontradas.size() && i < inicio + std::size_t(tamanho); ++i)
        dados.push_back(VendaRetiradaJSON(AEstado, *encontradas[i], 0));
    // The company's setting is sent beside the list but does not filter it: a sale is judged by
    // its own UsaEtapaRetirada.
    ResponderJSON(
        AResposta,
        TJSON{{"empresa_usa_etapa_retirada", UsaEtapaRetiradaVendaSimulada(AEstado, ASessao.IdEmpresa)},
              {"dados", std::move(dados)},
              {"tem_proxima_pagina", encontradas.size() > inicio + std::size_t(tamanho)}});
}

// The body of a create or change applied to ARetirada, which the caller stores only when nothing was refused.
void AplicarCorpo(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao, const TJSON &ACorpo,
                  TRetiradaSimulada &ARetirada)
{
    // Everything is read and checked before the first write to ARetirada further down, so a
    // refused body leaves it as it came.
    const std::int64_t idVenda = LerInteiro64(ACorpo, "id_venda");
    if (ARetirada.IdVenda != 0 && idVenda != ARetirada.IdVenda)
        throw Invalido("VENDA_INVALIDA", "A venda de uma retirada não pode ser trocada.");
    const TVendaDocumentoSimulada *venda = VendaDaUnidade(AEstado, ASessao, idVenda);
    if (!venda)
        throw Invalido("VENDA_INVALIDA", "Venda " + std::to_string(idVenda) + " não encontrada.");
    // A new pick-up still has id 0 at this point, while a changed one brings its own id and is
    // left out. On a line of 5 where it already holds 3, it can therefore be raised to 5; counted
    // against itself it would find just 2 left.
    const std::map<std::int64_t, std::int64_t> separado = SeparadoPorLinha(AEstado, venda->Id, ARetirada.Id);
    if (const std::string impedimento = ImpedimentoRetirada(*venda, separado); !impedimento.empty())
        throw Invalido("VENDA_SEM_RETIRADA", impedimento);

    const std::map<int, TUnidadeBaseProdutoSimulada> unidades =
        UnidadesBaseProdutosSimuladas(AEstado, venda->IdEmpresa);
    std::vector<TLinhaRetiradaSimulada> linhas;
    std::set<std::int64_t> vistas;
    for (const TJSON &item : ListaDoCorpo(ACorpo, "itens")) {
        if (!item.is_object())
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Cada item deve ser um objeto.");
        const std::int64_t idItem = LerInteiro64(item, "id_venda_item");
        const TLinhaVendaSimulada *daVenda = LinhaDaVenda(*venda, idItem);
        if (!daVenda)
            throw Invalido("ITEM_INVALIDO", "O item " + std::to_string(idItem) + " não pertence à venda " +
                                                NumeroRetirada(venda->Numero) + ".");
        // Each item is weighed alone against the rest of its line, so repeats have to be refused:
        // two entries of 3 would both fit a rest of 5 and together take 6.
        if (!vistas.insert(idItem).second)
            throw Invalido("ITEM_REPETIDO", "O item " + std::to_string(daVenda->Sequencia) +
                                                " foi informado mais de uma vez.");
        const std::int64_t quantidade =
            LerDecimalExigido(item, "quantidade_apresentacao", GCasasQuantidadeVenda);
        const std::string rotulo =
            "O item " + std::to_string(daVenda->Sequencia) + " (" + daVenda->DescricaoProduto + ")";
        if (quantidade <= 0)
            throw Invalido("QUANTIDADE_INVALIDA", rotulo + " deve ter quantidade maior que zero.");
        // The remainder shows decimals beyond what the unit takes. For a unit without decimals,
        // 1.5 is 1500000 and leaves 500000 over 1000000, so it is refused; with one decimal the
        // step is 100000 and it passes.
        if (quantidade % PotenciaDez(GCasasQuantidadeVenda - daVenda->CasasDecimaisQuantidade) != 0)
            throw Invalido("QUANTIDADE_INVALIDA", rotulo + " aceita no máximo " +
                                                      std::to_string(daVenda->CasasDecimaisQuantidade) +
                                                      " casas decimais.");
        // Both factors are scaled by 10^6, so one scale is divided out: 2 boxes of 12 are 2000000
        // times 12000000 over 1000000, or 24000000. The product is held in 128 bits because it can
        // outgrow 64.
        const std::int64_t base = DividirArredondandoPar(__int128(quantidade) * daVenda->FatorConversao,
                                                         PotenciaDez(GCasasQuantidadeVenda));
        const std::int64_t restante = RestanteLinha(*daVenda, separado);
        // Compared in base units, the unit in which deliveries and other pick-ups are summed.
        // Taking exactly what is left is allowed.
        if (base > restante) {
            const auto unidade = unidades.find(daVenda->IdProduto);
            throw Invalido("QUANTIDADE_ACIMA_DO_SALDO",
                           rotulo + " tem apenas " +
                               RestanteLegivel(restante, *daVenda,
                                               unidade != unidades.end() ? unidade->second.Sigla : "") +
                               " a retirar.");
        }
        linhas.push_back({idItem, quantidade, base});
    }
    if (linhas.empty())
        throw Invalido("ITENS_OBRIGATORIOS", "Informe ao menos um item a retirar.");
    // From here on nothing is refused; the new lines replace the old ones as a whole, so an item
    // missing from the body is dropped from the pick-up.
    ARetirada.IdVenda = venda->Id;
    ARetirada.Observacao = TextoOpcional(ACorpo, "observacao");
    ARetirada.Itens = std::move(linhas);
}

// Returns a reference to the stored pick-up, good until the next one is added or erased. AQuando
// lets the demo write one in the past.
TRetiradaSimulada &CriarRetirada(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                 const TJSON &ACorpo, TInstanteSimulador AQuando, bool ADemonstracao)
{
    TRetiradaSimulada nova;
    nova.IdEmpresa = ASessao.IdEmpresa;
    nova.IdUnidade = ASessao.IdUnidade;
    // Comes before the counters, so a refused body uses up neither an id nor a number.
    AplicarCorpo(AEstado, ASessao, ACorpo, nova);
    TRetiradasSimuladas &retiradas = Retiradas(AEstado);
    // Demo pick-ups draw ids from a counter of their own and do not shift those of created ones;
    // the number below comes from the company's one sequence for both.
    nova.Id = ADemonstracao ? ++retiradas.UltimoIdDemonstracao : ++retiradas.UltimoId;
    nova.Numero = ++retiradas.UltimoNumero[nova.IdEmpresa];
    nova.UUID = NovoUUIDSimulador();
    nova.IdUsuarioCriacao = ASessao.IdUsuario;
    nova.NomeUsuarioCriacao = NomeUsuarioVendaSimulado(AEstado, ASessao.IdUsuario);
    nova.CriadoEm = nova.AlteradoEm = AQuando;
    retiradas.Retiradas.push_back(std::move(nova));
    return retiradas.Retiradas.back();
}

// The goods leave: each line's base quantity joins what its sale line delivered, which is what keeps a sale
// with goods handed over from being reversed.
void Finalizar(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao, TRetiradaSimulada &ARetirada)
{
    // Expects a pick-up already checked as pending, since a second run would add its quantities to
    // the sale again. The sale is looked up anew because it may have left situation "F" after the
    // pick-up was saved, and the refusal comes before anything is written.
    TVendaDocumentoSimulada *venda = VendaDaUnidade(AEstado, ASessao, ARetirada.IdVenda);
    if (!venda || venda->Situacao != "F")
        throw Invalido("VENDA_SEM_RETIRADA", "A venda desta retirada não está mais finalizada.");
    for (const TLinhaRetiradaSimulada &linha : ARetirada.Itens)
        for (TLinhaVendaSimulada &daVenda : venda->Itens)
            if (daVenda.Id == linha.IdVendaItem)
                daVenda.QuantidadeRetiradaBase += linha.QuantidadeBase;
    // Belongs together with the additions above: as "F" the pick-up stops counting in
    // SeparadoPorLinha just as its goods enter the delivered quantity. Doing one without the other
    // would count them twice or not at all.
    ARetirada.Situacao = "F";
    ARetirada.IdUsuarioFinalizacao = ASessao.IdUsuario;
    ARetirada.NomeUsuarioFinalizacao = NomeUsuarioVendaSimulado(AEstado, ASessao.IdUsuario);
    ARetirada.FinalizadoEm = ARetirada.AlteradoEm = AEstado.Agora();
    ++ARetirada.Versao;
}

// In each handler SessaoPermitida runs before any lookup, with the permission code of that
// operation, and its session limits the search to one company and unit.
void RegistrarRotasRetiradas(TRotasSimulador &ARotas)
{
    using TPedidoHTTP = const httplib::Request;
    using TResposta = httplib::Response;

    ARotas.Get(GRotaRetiradas, [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
        ResponderListaRetiradas(AEstado, SessaoPermitida(AEstado, APedido, "VENDA_RETIRADA.CONSULTAR"),
                                APedido, AResposta);
    });

    ARotas.Get(GRotaRetiradas + "/opcoes-vendas",
               [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
                   ResponderVendas(AEstado, SessaoPermitida(AEstado, APedido, "VENDA_RETIRADA.CONSULTAR"),
                                   APedido, AResposta);
               });

    // Unlike the list, this answers a sale that takes no pick-up too; "impedimento" then tells the
    // reason instead of an error.
    ARotas.Get(GRotaRetiradas + "/opcoes-vendas/(\\d+)", [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido,
                                                            TResposta &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_RETIRADA.CONSULTAR");
        const TVendaDocumentoSimulada *venda = VendaDaUnidade(AEstado, sessao, Id64DoCaminho(APedido));
        if (!venda)
            throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                                "Venda " + APedido.matches[1].str() + " não encontrada.");
        ResponderJSON(AResposta, VendaRetiradaJSON(AEstado, *venda, 0));
    });

    ARotas.Get(GRotaRetiradas + "/(\\d+)", [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido,
                                              TResposta &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_RETIRADA.CONSULTAR");
        ResponderJSON(AResposta, RetiradaJSON(AEstado, RetiradaDoCaminho(AEstado, sessao, APedido)));
    });

    ARotas.Post(GRotaRetiradas, [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_RETIRADA.CRIAR");
        const TJSON corpo = LerCorpoJSON(APedido);
        // Absent or zero is accepted, since stored versions start at 1.
        if (corpo.contains("versao") && LerInteiro64(corpo, "versao") != 0)
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Uma retirada nova não tem versão.");
        ResponderJSON(AResposta,
                      RetiradaJSON(AEstado, CriarRetirada(AEstado, sessao, corpo, AEstado.Agora(), false)),
                      201);
    });

    ARotas.Put(GRotaRetiradas + "/(\\d+)", [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido,
                                              TResposta &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_RETIRADA.ALTERAR");
        TRetiradaSimulada &retirada = RetiradaDoCaminho(AEstado, sessao, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        // The situation is checked before the version, so a stale reader of a finished pick-up is
        // told it is finished rather than that the version differs.
        ExigirRetiradaPendente(retirada, "alterada");
        ConferirVersao(corpo, retirada.Versao);
        // The body is applied to a copy that replaces the stored pick-up in one step, so a refusal
        // midway leaves the stored one and its version untouched. The copy keeps the id, which
        // AplicarCorpo needs to leave the pick-up's own goods out.
        TRetiradaSimulada copia = retirada;
        AplicarCorpo(AEstado, sessao, corpo, copia);
        ++copia.Versao;
        copia.AlteradoEm = AEstado.Agora();
        retirada = std::move(copia);
        ResponderJSON(AResposta, RetiradaJSON(AEstado, retirada));
    });

    ARotas.Delete(GRotaRetiradas + "/(\\d+)", [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido,
                                                 TResposta &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_RETIRADA.EXCLUIR");
        TRetiradaSimulada &retirada = RetiradaDoCaminho(AEstado, sessao, APedido);
        // The version travels in the query on a delete, not in a body as for the other writes.
        if (!APedido.has_param("versao"))
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O parâmetro \"versao\" é obrigatório.");
        ExigirRetiradaPendente(retirada, "excluída");
        const std::string versao = APedido.get_param_value("versao");
        // Wrapped in an object because ConferirVersao reads the version from JSON. Text that does
        // not begin with a number is read as 0, a version no pick-up has.
        ConferirVersao(TJSON{{"versao", std::strtoll(versao.c_str(), nullptr, 10)}}, retirada.Versao);
        // Copied out because the reference points into the vector being erased from: while
        // elements shift, it would come to read another pick-up's id.
        const std::int64_t id = retirada.Id;
        // Nothing on the sale has to be undone: the held quantities are summed from the stored
        // pick-ups, so they are free again once this one is gone.
        std::erase_if(Retiradas(AEstado).Retiradas,
                      [id](const TRetiradaSimulada &AOutra) { return AOutra.Id == id; });
        ResponderSemConteudo(AResposta);
    });

    ARotas.Post(GRotaRetiradas + "/(\\d+)/finalizar", [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido,
                                                         TResposta &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_RETIRADA.FINALIZAR");
        TRetiradaSimulada &retirada = RetiradaDoCaminho(AEstado, sessao, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        ExigirRetiradaPendente(retirada, "finalizada");
        ConferirVersao(corpo, retirada.Versao);
        // Throws if the sale is no longer finished, and the pick-up then stays pending with its
        // version unchanged.
        Finalizar(AEstado, sessao, retirada);
        ResponderJSON(AResposta, RetiradaJSON(AEstado, retirada));
    });
}

// --- Demo data

// One of the gift wraps still owed on the demo's sale partly picked up, set aside yesterday.
void CarregarDemonstracao(TEstadoSimulador &AEstado)
{
    // Stops after the first line that fits and adds nothing when no sale has one.
    const TSessaoSimulada sessao = SessaoDemonstracaoVendas(AEstado);
    for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas) {
        if (venda.IdEmpresa != sessao.IdEmpresa || venda.IdUnidade != sessao.IdUnidade ||
            !ImpedimentoRetirada(venda, SeparadoPorLinha(AEstado, venda.Id, 0)).empty())
            continue;
        // FatorConversao is the base quantity of one presentation, so the second test asks for at
        // least one whole presentation not yet delivered, enough for the quantity "1" sent below.
        for (const TLinhaVendaSimulada &linha : venda.Itens)
            if (linha.DescricaoProduto == "Papel & laço para presente" &&
                linha.QuantidadeBase - linha.QuantidadeRetiradaBase >= linha.FatorConversao) {
                CriarRetirada(AEstado, sessao,
                              TJSON{{"id_venda", venda.Id},
                                    {"observacao", "Cliente volta amanhã para o restante."},
                                    {"itens", TJSON::array({TJSON{{"id_venda_item", linha.Id},
                                                                  {"quantidade_apresentacao", "1"}}})}},
                              InstanteDemonstracaoSimulador() - std::chrono::days(1), true);
                return;
            }
    }
}

} // namespace

// Pending and finished pick-ups both count unless ASomentePendentes is set. Deleted ones leave no
// trace in the count.
int RetiradasDaVendaSimuladas(TEstadoSimulador &AEstado, std::int64_t AIdVenda, bool ASomentePendentes)
{
    int quantidade = 0;
    for (const TRetiradaSimulada &retirada : Retiradas(AEstado).Retiradas)
        if (retirada.IdVenda == AIdVenda && (!ASomentePendentes || retirada.Situacao == "P"))
            ++quantidade;
    return quantidade;
}

// The demo pick-up is looked for among the sales already in the state, so called before they are
// loaded this would register the routes without it.
void RegistrarRotasVendasRetiradas(TRotasSimulador &ARotas)
{
    CarregarDemonstracao(ARotas.Estado());
    RegistrarRotasRetiradas(ARotas);
}
