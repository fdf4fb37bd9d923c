/*
 * Keeps sale reversals in the simulator's state and answers the HTTP routes that list, read, write
 * and finish them. A request yields its session first, the reversal or sale it names is then
 * looked up within that session's company and unit, and the answer is built as JSON from the
 * stored records. ImpedimentoEstorno is the shared rule: writing, finishing and the sale options
 * ask it whether a sale can be reversed. A reversal starts as "P", can be changed or deleted while
 * pending, and becomes "F" in FinalizarEstorno, which sets its sale to "E" in the same call. The
 * sales live in a separate store, which must be filled before the demo reversals are seeded.
 */
#include "tools/api-simulator/rotas_vendas_estornos.h"

#include "tools/api-simulator/rotas_vendas_retiradas.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_cadastros_simples.h"
#include "tools/api-simulator/rotas_simulador.h"
#include "tools/api-simulator/vendas_documentos_simulador.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// A std::string, so that the route registrations can append their suffixes with +.
const std::string GRotaEstornos = "/vendas-estornos";
const char *const GRotaMotivosEstorno = "/motivos-estorno-venda";

// One reversal of one whole sale: it holds no lines or amounts of its own, so the answers read the
// total, client and instalments from the sale each time.
struct TEstornoVendaSimulado
{
    // Stays 0 until CriarEstorno stores the reversal; ImpedimentoEstorno relies on that to tell a
    // new reversal from a stored one.
    std::int64_t Id = 0;
    std::string UUID;
    int IdEmpresa = 0;
    int IdUnidade = 0;
    std::int64_t Numero = 0;
    std::string Situacao; // "P" pending, "F" finished
    // Points to the sale by id, not by address. ImpedimentoEstorno refuses a sale that another
    // reversal already names, which keeps this to one reversal for a sale.
    std::int64_t IdVenda = 0;
    int IdMotivo = 0;
    // Copied from the reason when the reversal is written, so renaming the reason later leaves the
    // reversal's text as it was.
    std::string DescricaoMotivo;
    std::string TextoComplementar;
    TUsuarioAcaoSimulada Criacao;
    // Keeps its default value while the reversal is pending; FinalizarEstorno fills it.
    TUsuarioAcaoSimulada Finalizacao;
    TInstanteSimulador AlteradoEm{};
    // Starts at 1 and goes up by one with each change and with finishing. Callers send back the
    // version they read, and ConferirVersao compares it with this one.
    std::int64_t Versao = 1;
};

// Ids are global, numbers run per company.
struct TEstornosVendaSimulados
{
    // In order of creation. Adding or erasing may move the elements, so a reference or pointer
    // into it must not be used after either.
    std::vector<TEstornoVendaSimulado> Estornos;
    // One below the first id, because CriarEstorno increments before it assigns: the first
    // reversal gets exactly GPrimeiroIdDocumento.
    std::int64_t UltimoId = GPrimeiroIdDocumento - 1;
    // Demo reversals draw from their own id range, so seeding them does not shift the ids given to
    // reversals created through the API.
    std::int64_t UltimoIdDemonstracao = GPrimeiroIdDemonstracao - 1;
    // Last number by company id. A company not yet in the map starts at 0, so its first reversal
    // is number 1. Deleting a reversal does not lower the counter, so its number is not given out
    // again.
    std::map<int, std::int64_t> UltimoNumero;
};

// Returns the stored list itself, of all companies and units; callers that answer a request filter
// it with DaSessao.
std::vector<TEstornoVendaSimulado> &Estornos(TEstadoSimulador &AEstado)
{
    return AEstado.Area<TEstornosVendaSimulados>().Estornos;
}

// Both ids must match: a record of the same company but another unit counts as foreign.
bool DaSessao(const TSessaoSimulada &ASessao, int AIdEmpresa, int AIdUnidade)
{
    return AIdEmpresa == ASessao.IdEmpresa && AIdUnidade == ASessao.IdUnidade;
}

// Finds the reversal named in the path. One of another company or unit gets the same 404 as one
// that does not exist, so the answer does not reveal it. The reference points into the stored
// list, so writing through it changes the store.
TEstornoVendaSimulado &EstornoDoCaminho(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                        const httplib::Request &APedido)
{
    const std::int64_t id = Id64DoCaminho(APedido);
    for (TEstornoVendaSimulado &estorno : Estornos(AEstado))
        if (estorno.Id == id && DaSessao(ASessao, estorno.IdEmpresa, estorno.IdUnidade))
            return estorno;
    // Throwing spares the callers a null check: whatever comes back is a stored reversal of the
    // session's unit.
    throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                        "Estorno de venda " + APedido.matches[1].str() + " não encontrado.");
}

// A sale of the session's unit, or none.
TVendaDocumentoSimulada *VendaDaSessao(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                       std::int64_t AIdVenda)
{
    // Hands out a pointer into the sales store, not a copy, because FinalizarEstorno changes the
    // sale through it.
    for (TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
        if (venda.Id == AIdVenda && DaSessao(ASessao, venda.IdEmpresa, venda.IdUnidade))
            return &venda;
    return nullptr;
}

// The reversal that names the sale, pending or finished, leaving AExcetoIdEstorno out.
const TEstornoVendaSimulado *EstornoDaVenda(TEstadoSimulador &AEstado, std::int64_t AIdVenda,
                                            std::int64_t AExcetoIdEstorno)
{
    // Searches all units, since the sale id alone identifies the sale. A change passes its own id
    // to skip itself: reversal 7 rechecking its own sale finds nothing, while reversal 8 asking
    // for the same sale finds 7.
    for (const TEstornoVendaSimulado &estorno : Estornos(AEstado))
        if (estorno.IdVenda == AIdVenda && estorno.Id != AExcetoIdEstorno)
            return &estorno;
    return nullptr;
}

// Lines whose goods were handed over at least in part.
int LinhasRetiradas(const TVendaDocumentoSimulada &AVenda)
{
    // Counts lines, not units: a line sold as 10 with 1 picked up counts as one, and that is
    // enough to block the reversal.
    return int(std::count_if(AVenda.Itens.begin(), AVenda.Itens.end(), [](const TLinhaVendaSimulada &ALinha) {
        return ALinha.QuantidadeRetiradaBase > 0;
    }));
}

// Why the sale cannot be reversed by the reversal AIdEstorno (0: a new one); empty when it can. Goods handed
// over are outside the store: restocking them would count goods the shop no longer has.
std::string ImpedimentoEstorno(TEstadoSimulador &AEstado, const TVendaDocumentoSimulada &AVenda,
                               std::int64_t AIdEstorno)
{
    // The beginning shared by the messages below. They go to the user unchanged, as error text or
    // as "impedimento".
    const std::string venda = "A venda nº " + std::to_string(AVenda.Numero);
    // Must come before the test for "F": a reversed sale is not "F" either and would otherwise be
    // reported as not finished.
    if (AVenda.Situacao == "E")
        return venda + " já foi estornada.";
    if (AVenda.Situacao != "F")
        return venda + " não está finalizada.";
    // Pending reversals block too, so two of them cannot be open for one sale and then compete to
    // finish it.
    if (const TEstornoVendaSimulado *outro = EstornoDaVenda(AEstado, AVenda.Id, AIdEstorno))
        return venda + " já está no estorno nº " + std::to_string(outro->Numero) + ".";
    if (LinhasRetiradas(AVenda) > 0)
        return venda + " já teve mercadoria retirada e não pode ser estornada.";
    // Comes after the test of the lines, so a sale with goods already handed over gets that final
    // answer, not the advice to settle a pickup first.
    if (RetiradasDaVendaSimuladas(AEstado, AVenda.Id, true) > 0)
        return venda + " tem retirada pendente: finalize ou exclua a retirada antes de estornar.";
    return {};
}

// --- Answers

TJSON VendaOfertadaJSON(TEstadoSimulador &AEstado, const TVendaDocumentoSimulada &AVenda,
                        std::int64_t AIdEstorno)
{
    // Summed as scaled integers, and turned into decimal text only in the answer, so no rounding
    // creeps in.
    std::int64_t liquidado = 0;
    for (const TParcelaVendaSimulada &parcela : AVenda.Parcelas)
        liquidado += parcela.ValorLiquidado;
    // Passes 0 here but AIdEstorno to ImpedimentoEstorno below, on purpose: reading pending
    // reversal 7 shows 7 as the sale's reversal, yet does not report 7 as an impediment to itself.
    const TEstornoVendaSimulado *estorno = EstornoDaVenda(AEstado, AVenda.Id, 0);
    return TJSON{{"id_venda", AVenda.Id},
                 {"numero_venda", AVenda.Numero},
                 {"situacao_venda", AVenda.Situacao},
                 {"nome_cliente", NomeClienteVendaSimulado(AVenda.Cabecalho, AVenda.Consumidor)},
                 {"total_venda", TextoDecimalEscalado(AVenda.Totais.Total, GCasasValorVenda)},
                 {"finalizado_em_utc", InstanteVendaOuNulo(AVenda.FinalizadoEm)},
                 {"quantidade_itens", AVenda.Itens.size()},
                 {"valor_liquidado", TextoDecimalEscalado(liquidado, GCasasValorVenda)},
                 {"quantidade_retiradas", RetiradasDaVendaSimuladas(AEstado, AVenda.Id, false)},
                 {"id_venda_estorno", IdOuNulo(estorno ? estorno->Id : 0)},
                 {"numero_estorno", IdOuNulo(estorno ? estorno->Numero : 0)},
                 {"impedimento", ImpedimentoEstorno(AEstado, AVenda, AIdEstorno)}};
}

// The full reversal, given by reading, creating, changing and finishing alike, so a client can
// replace its copy, version included, after each write. The sale inside it is built from its
// current state: once finished, its "impedimento" says the sale is already reversed.
TJSON EstornoJSON(TEstadoSimulador &AEstado, const TEstornoVendaSimulado &AEstorno)
{
    // Stays null when no sale has the id, and "venda" is then null in the answer. The session is
    // not checked here, because the callers pass a reversal already matched to it or just written
    // under it.
    const TVendaDocumentoSimulada *venda = nullptr;
    for (const TVendaDocumentoSimulada &outra : DocumentosVendaSimulados(AEstado).Vendas)
        if (outra.Id == AEstorno.IdVenda)
            venda = &outra;
    return TJSON{{"id_venda_estorno", AEstorno.Id},
                 {"uuid_venda_estorno", AEstorno.UUID},
                 {"numero_estorno", AEstorno.Numero},
                 {"situacao", AEstorno.Situacao},
                 {"venda", venda ? VendaOfertadaJSON(AEstado, *venda, AEstorno.Id) : TJSON(nullptr)},
                 {"id_motivo_estorno_venda", AEstorno.IdMotivo},
                 {"descricao_motivo_estorno", AEstorno.DescricaoMotivo},
                 {"texto_complementar", TextoOuNulo(AEstorno.TextoComplementar)},
                 {"id_usuario_criacao", IdOuNulo(AEstorno.Criacao.Id)},
                 {"nome_usuario_criacao", AEstorno.Criacao.Nome},
                 {"id_usuario_finalizacao", IdOuNulo(AEstorno.Finalizacao.Id)},
                 {"nome_usuario_finalizacao", AEstorno.Finalizacao.Nome},
                 {"criado_em_utc", InstanteAcaoOuNulo(AEstorno.Criacao)},
                 {"alterado_em_utc", InstanteVendaOuNulo(AEstorno.AlteradoEm)},
                 {"finalizado_em_utc", InstanteAcaoOuNulo(AEstorno.Finalizacao)},
                 {"versao", AEstorno.Versao}};
}

// The shorter row for the list: no impediment, instalments or complementary text, which would cost
// further searches for each row.
TJSON ListagemEstornoJSON(TEstadoSimulador &AEstado, const TEstornoVendaSimulado &AEstorno)
{
    // The sale's members start with neutral values and are overwritten when the sale is found, so
    // a row has the same members either way.
    TJSON linha{{"id_venda_estorno", AEstorno.Id},
                {"numero_estorno", AEstorno.Numero},
                {"situacao", AEstorno.Situacao},
                {"id_venda", AEstorno.IdVenda},
                {"numero_venda", nullptr},
                {"nome_cliente", ""},
                {"total_venda", TextoDecimalEscalado(0, GCasasValorVenda)}};
    for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
        if (venda.Id == AEstorno.IdVenda) {
            linha["numero_venda"] = venda.Numero;
            linha["nome_cliente"] = NomeClienteVendaSimulado(venda.Cabecalho, venda.Consumidor);
            linha["total_venda"] = TextoDecimalEscalado(venda.Totais.Total, GCasasValorVenda);
        }
    linha["descricao_motivo_estorno"] = AEstorno.DescricaoMotivo;
    linha["nome_usuario_criacao"] = AEstorno.Criacao.Nome;
    linha["criado_em_utc"] = InstanteAcaoOuNulo(AEstorno.Criacao);
    linha["finalizado_em_utc"] = InstanteAcaoOuNulo(AEstorno.Finalizacao);
    linha["versao"] = AEstorno.Versao;
    return linha;
}

// --- Requests

void ExigirEstornoPendente(const TEstornoVendaSimulado &AEstorno, const char *AAcao)
{
    // Callers run this before ConferirVersao, so a finished reversal is refused for its state even
    // when the version sent is old. AAcao completes the sentence shown to the user, as in
    // "finalizado" or "excluído".
    if (AEstorno.Situacao != "P")
        throw ERespostaErro(409, "ESTORNO_NAO_PENDENTE",
                            "O estorno nº " + std::to_string(AEstorno.Numero) +
                                " já foi finalizado e não pode mais ser " + AAcao + ".");
}

// The body of a create or change applied to AEstorno, which the caller stores only when nothing was refused.
void AplicarCorpoEstorno(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao, const TJSON &ACorpo,
                         TEstornoVendaSimulado &AEstorno)
{
    // Everything that can be refused is read and checked before the first assignment to AEstorno
    // below.
    const std::int64_t idVenda = LerInteiro64(ACorpo, "id_venda");
    const TVendaDocumentoSimulada *venda = VendaDaSessao(AEstado, ASessao, idVenda);
    if (!venda)
        throw Invalido("VENDA_INVALIDA", "Informe uma venda finalizada desta unidade.");
    // AEstorno.Id is 0 for a new reversal and the stored id for a change, so a change that keeps
    // its sale is not blocked by itself.
    if (const std::string impedimento = ImpedimentoEstorno(AEstado, *venda, AEstorno.Id);
        !impedimento.empty())
        throw Invalido("VENDA_NAO_ESTORNAVEL", impedimento);
    const int idMotivo = LerInteiro(ACorpo, "id_motivo_estorno_venda");
    // Held in a local vector because the iterator found below points into it until the description
    // has been copied.
    const std::vector<TCadastroSimplesReferenciaSimulada> motivos =
        CadastrosSimplesSimulados(AEstado, GRotaMotivosEstorno, ASessao.IdEmpresa);
    // The reason must be active at every write: a change that keeps a reason deactivated since
    // then is refused until another is chosen.
    const auto motivo = std::find_if(motivos.begin(), motivos.end(), [idMotivo](const auto &AMotivo) {
        return AMotivo.Id == idMotivo && AMotivo.Ativo;
    });
    if (motivo == motivos.end())
        throw Invalido("MOTIVO_ESTORNO_INVALIDO", "Escolha um motivo de estorno ativo.");
    // Missing and null both pass as no text; a number, an object or a list is refused with 400.
    const auto texto = ACorpo.find("texto_complementar");
    if (texto != ACorpo.end() && !texto->is_null() && !texto->is_string())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O membro \"texto_complementar\" deve ser texto.");
    AEstorno.IdVenda = idVenda;
    AEstorno.IdMotivo = idMotivo;
    AEstorno.DescricaoMotivo = motivo->Descricao;
    AEstorno.TextoComplementar = TextoOpcional(ACorpo, "texto_complementar");
}

// Checks the body first and touches the counters only afterwards, so a refused request uses up
// neither an id nor a number. The reference returned holds until the list next grows or shrinks.
TEstornoVendaSimulado &CriarEstorno(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                    const TJSON &ACorpo, bool ADemonstracao)
{
    TEstornoVendaSimulado novo;
    AplicarCorpoEstorno(AEstado, ASessao, ACorpo, novo);
    TEstornosVendaSimulados &area = AEstado.Area<TEstornosVendaSimulados>();
    // Only the id range depends on ADemonstracao. The number below comes from one sequence, so two
    // demo reversals numbered 1 and 2 make the next one of that company 3.
    novo.Id = ADemonstracao ? ++area.UltimoIdDemonstracao : ++area.UltimoId;
    novo.UUID = NovoUUIDSimulador();
    novo.IdEmpresa = ASessao.IdEmpresa;
    novo.IdUnidade = ASessao.IdUnidade;
    novo.Numero = ++area.UltimoNumero[ASessao.IdEmpresa];
    novo.Situacao = "P";
    novo.Criacao = UsuarioAcaoSimulada(AEstado, ASessao.IdUsuario);
    // Takes the creation instant instead of asking the clock again, so a reversal never changed
    // shows equal creation and change times.
    novo.AlteradoEm = novo.Criacao.Em;
    area.Estornos.push_back(std::move(novo));
    return area.Estornos.back();
}

// The reversal and its sale change together, or neither: the sale's goods come back into the unit's stock
// because the stock counts finished sales only. The receivables are the sale's instalments, which go with
// the reversed sale.
void FinalizarEstorno(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                      TEstornoVendaSimulado &AEstorno, const TJSON &ACorpo)
{
    // This, the version, the sale and its impediment are all tested before the first write, so a
    // refusal leaves both the reversal and the sale untouched.
    ExigirEstornoPendente(AEstorno, "finalizado");
    ConferirVersao(ACorpo, AEstorno.Versao);
    TVendaDocumentoSimulada *venda = VendaDaSessao(AEstado, ASessao, AEstorno.IdVenda);
    if (!venda)
        throw Invalido("VENDA_INVALIDA", "A venda do estorno não foi encontrada.");
    // Goods may have been picked up since the reversal was written.
    if (const std::string impedimento = ImpedimentoEstorno(AEstado, *venda, AEstorno.Id);
        !impedimento.empty())
        throw Invalido("VENDA_NAO_ESTORNAVEL", impedimento);
    // From here on the reversal is closed: ExigirEstornoPendente refuses a later change, deletion
    // or second finish.
    AEstorno.Situacao = "F";
    AEstorno.Finalizacao = UsuarioAcaoSimulada(AEstado, ASessao.IdUsuario);
    AEstorno.AlteradoEm = AEstorno.Finalizacao.Em;
    ++AEstorno.Versao;
    // This state is what takes the sale out of the finished ones, and what makes
    // ImpedimentoEstorno refuse it from now on.
    venda->Situacao = "E";
    // The link back to the reversal, kept on the sale. The demo seeding also reads it, to
    // recognise a reversed sale that still has no reversal.
    venda->IdVendaEstorno = AEstorno.Id;
    venda->NumeroEstorno = AEstorno.Numero;
    venda->AlteradoEm = AEstorno.Finalizacao.Em;
    // The sale has changed as well, so a client holding its former version no longer matches.
    ++venda->Versao;
}

// Filters the stored reversals in one pass, sorts what is left and hands it over for paging. The
// cheap tests on the reversal's own fields come first; the sale is looked up only for rows that
// pass them.
void ResponderListaEstornos(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                            const httplib::Request &APedido, httplib::Response &AResposta)
{
    // A parameter that was not sent reads as an empty string, which here means both states.
    const std::string situacao = APedido.get_param_value("situacao");
    if (!situacao.empty() && situacao != "P" && situacao != "F")
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O parâmetro \"situacao\" deve ser P, F ou vazio.");
    const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
    const int idMotivo = LerParametroInteiro(APedido, "id_motivo_estorno_venda", 0, 0, GIdMaximo);
    const std::string dataInicial = LerParametroDiaSimulador(APedido, "data_inicial");
    const std::string dataFinal = LerParametroDiaSimulador(APedido, "data_final");

    // Pointers into the stored list, so nothing is copied while filtering and sorting; they hold
    // because nothing is added or erased before the answer is written.
    std::vector<const TEstornoVendaSimulado *> encontrados;
    for (const TEstornoVendaSimulado &estorno : Estornos(AEstado)) {
        // An idMotivo of 0 stands for no filter by reason.
        if (!DaSessao(ASessao, estorno.IdEmpresa, estorno.IdUnidade) ||
            (!situacao.empty() && estorno.Situacao != situacao) ||
            (idMotivo > 0 && estorno.IdMotivo != idMotivo))
            continue;
        // The dates are the day the reversal was created, in the shop's calendar.
        const std::string criado = DataLocalVendaSimulada(estorno.Criacao.Em);
        // Compared as text, which gives calendar order only while both sides are written year
        // first with padded months and days. Both ends are included: a reversal created on
        // data_final itself stays in.
        if ((!dataInicial.empty() && criado < dataInicial) || (!dataFinal.empty() && criado > dataFinal))
            continue;
        // When the sale is not found, the row can still match by the reversal's own number.
        const TVendaDocumentoSimulada *venda = VendaDaSessao(AEstado, ASessao, estorno.IdVenda);
        if (pesquisa.empty() || Contem(std::to_string(estorno.Numero), pesquisa) ||
            (venda && (Contem(std::to_string(venda->Numero), pesquisa) ||
                       Contem(NomeClienteVendaSimulado(venda->Cabecalho, venda->Consumidor), pesquisa))))
            encontrados.push_back(&estorno);
    }
    // Newest first. Numbers come from one counter per company and the rows belong to one company,
    // so no two are equal and the order is stable between pages.
    std::sort(encontrados.begin(), encontrados.end(),
              [](const auto *A, const auto *B) { return A->Numero > B->Numero; });
    ResponderPaginaSimulada(AResposta, APedido, encontrados,
                            [&AEstado](const TEstornoVendaSimulado *AEstorno) {
                                return ListagemEstornoJSON(AEstado, *AEstorno);
                            });
}

// The unit's sales that were finished (reversed ones too, with their impediment), newest number first.
void ResponderVendasOfertadas(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                              const httplib::Request &APedido, httplib::Response &AResposta)
{
    const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
    std::vector<const TVendaDocumentoSimulada *> encontradas;
    // A sale in any other state is left out of this list, although asking for it by id still
    // answers.
    for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
        if (DaSessao(ASessao, venda.IdEmpresa, venda.IdUnidade) &&
            (venda.Situacao == "F" || venda.Situacao == "E") &&
            (pesquisa.empty() || Contem(std::to_string(venda.Numero), pesquisa) ||
             Contem(NomeClienteVendaSimulado(venda.Cabecalho, venda.Consumidor), pesquisa)))
            encontradas.push_back(&venda);
    std::sort(encontradas.begin(), encontradas.end(),
              [](const auto *A, const auto *B) { return A->Numero > B->Numero; });
    // Passes 0, so a reversal that names the sale counts as an impediment even while pending: a
    // sale in pending reversal 4 is listed with "já está no estorno nº 4".
    ResponderPaginaSimulada(
        AResposta, APedido, encontradas,
        [&AEstado](const TVendaDocumentoSimulada *AVenda) { return VendaOfertadaJSON(AEstado, *AVenda, 0); });
}

// Each handler resolves the session with its own permission code before it touches the data. Ids
// are matched by digits only, so "/opcoes-motivos" and "/opcoes-vendas" cannot be taken for an id.
void RegistrarRotasEstornos(TRotasSimulador &ARotas)
{
    using TPedidoHTTP = const httplib::Request;
    using TResposta = httplib::Response;
    // Captured by value, as the handlers outlive this function; the pointer stays good because a
    // string literal lasts as long as the program.
    const char *const consultar = "VENDA_ESTORNO.CONSULTAR";

    ARotas.Get(
        GRotaEstornos, [consultar](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
            ResponderListaEstornos(AEstado, SessaoPermitida(AEstado, APedido, consultar), APedido, AResposta);
        });

    ARotas.Get(GRotaEstornos + "/opcoes-motivos",
               [consultar](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
                   const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, consultar);
                   // Starts as an array so that a company without active reasons answers an empty
                   // list and not null.
                   TJSON dados = TJSON::array();
                   for (const TCadastroSimplesReferenciaSimulada &motivo :
                        CadastrosSimplesSimulados(AEstado, GRotaMotivosEstorno, sessao.IdEmpresa))
                       if (motivo.Ativo)
                           dados.push_back(TJSON{{"id_motivo_estorno_venda", motivo.Id},
                                                 {"descricao_motivo_estorno", motivo.Descricao}});
                   ResponderJSON(AResposta, TJSON{{"dados", std::move(dados)}});
               });

    ARotas.Get(GRotaEstornos + "/opcoes-vendas", [consultar](TEstadoSimulador &AEstado, TPedidoHTTP &APedido,
                                                             TResposta &AResposta) {
        ResponderVendasOfertadas(AEstado, SessaoPermitida(AEstado, APedido, consultar), APedido, AResposta);
    });

    // Any sale of the unit answers, pending ones with their impediment; another unit's is not offered.
    ARotas.Get(GRotaEstornos + "/opcoes-vendas/(\\d+)",
               [consultar](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
                   const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, consultar);
                   const TVendaDocumentoSimulada *venda =
                       VendaDaSessao(AEstado, sessao, Id64DoCaminho(APedido));
                   // One answer for a sale that does not exist and for one of another unit.
                   if (!venda)
                       throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                                           "Venda " + APedido.matches[1].str() + " não encontrada.");
                   ResponderJSON(AResposta, VendaOfertadaJSON(AEstado, *venda, 0));
               });

    ARotas.Get(GRotaEstornos + "/(\\d+)",
               [consultar](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
                   const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, consultar);
                   ResponderJSON(AResposta, EstornoJSON(AEstado, EstornoDoCaminho(AEstado, sessao, APedido)));
               });

    ARotas.Post(GRotaEstornos, [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_ESTORNO.CRIAR");
        const TJSON corpo = LerCorpoJSON(APedido);
        // A missing, null or 0 version passes, so a client may send the same form for new and
        // existing reversals; a version of 3, for example, means it believes the record exists,
        // and is refused.
        if (corpo.contains("versao") && !corpo["versao"].is_null() && LerInteiro64(corpo, "versao") != 0)
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Um estorno novo não tem versão.");
        ResponderJSON(AResposta, EstornoJSON(AEstado, CriarEstorno(AEstado, sessao, corpo, false)), 201);
    });

    ARotas.Put(GRotaEstornos + "/(\\d+)",
               [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
                   const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_ESTORNO.ALTERAR");
                   TEstornoVendaSimulado &estorno = EstornoDoCaminho(AEstado, sessao, APedido);
                   const TJSON corpo = LerCorpoJSON(APedido);
                   ExigirEstornoPendente(estorno, "alterado");
                   ConferirVersao(corpo, estorno.Versao);
                   // The body is applied to a copy, which replaces the stored reversal only once
                   // nothing was refused. Changing the stored one directly could leave it half
                   // altered when a check throws.
                   TEstornoVendaSimulado copia = estorno;
                   AplicarCorpoEstorno(AEstado, sessao, corpo, copia);
                   // Raised by the server and not read from the body, so a client that sends
                   // version 2 gets 3 back and must use that next.
                   ++copia.Versao;
                   copia.AlteradoEm = AEstado.Agora();
                   estorno = std::move(copia);
                   ResponderJSON(AResposta, EstornoJSON(AEstado, estorno));
               });

    ARotas.Delete(
        GRotaEstornos + "/(\\d+)", [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido, TResposta &AResposta) {
            const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_ESTORNO.EXCLUIR");
            TEstornoVendaSimulado &estorno = EstornoDoCaminho(AEstado, sessao, APedido);
            // The version comes as a request parameter here, and is wrapped in a small JSON object
            // below so that ConferirVersao applies the same rule as for the writes with a body.
            const std::int64_t versao = LerParametroVersao(APedido);
            ExigirEstornoPendente(estorno, "excluído");
            ConferirVersao(TJSON{{"versao", versao}}, estorno.Versao);
            // Copied out first: erase_if shifts elements while it runs, so the reference could
            // name another reversal before the comparison is over.
            const std::int64_t id = estorno.Id;
            std::erase_if(Estornos(AEstado),
                          [id](const TEstornoVendaSimulado &AOutro) { return AOutro.Id == id; });
            ResponderSemConteudo(AResposta);
        });

    ARotas.Post(GRotaEstornos + "/(\\d+)/finalizar", [](TEstadoSimulador &AEstado, TPedidoHTTP &APedido,
                                                        TResposta &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "VENDA_ESTORNO.FINALIZAR");
        TEstornoVendaSimulado &estorno = EstornoDoCaminho(AEstado, sessao, APedido);
        // Only the version is used from this body; the sale and the reason stay those written
        // before.
        FinalizarEstorno(AEstado, sessao, estorno, LerCorpoJSON(APedido));
        ResponderJSON(AResposta, EstornoJSON(AEstado, estorno));
    });
}

// --- Demo data

// The demo's reversed sale gets the finished reversal that reversed it; its first finished sale with nothing
// picked up a pending one.
void CarregarDemonstracaoEstornos(TEstadoSimulador &AEstado)
{
    const TSessaoSimulada sessao = SessaoDemonstracaoVendas(AEstado);
    int idMotivo = 0;
    for (const TCadastroSimplesReferenciaSimulada &motivo :
         CadastrosSimplesSimulados(AEstado, GRotaMotivosEstorno, sessao.IdEmpresa))
        if (motivo.Ativo && idMotivo == 0)
            idMotivo = motivo.Id;
    TVendaDocumentoSimulada *estornada = nullptr;
    TVendaDocumentoSimulada *finalizada = nullptr;
    // Picks both sales before creating anything, since the first reversal changes states. No sale
    // can be both, as one test wants "E" and the other "F".
    for (TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas) {
        if (!DaSessao(sessao, venda.IdEmpresa, venda.IdUnidade))
            continue;
        // An IdVendaEstorno of 0 means that no reversal is linked to the sale yet.
        if (!estornada && venda.Situacao == "E" && venda.IdVendaEstorno == 0)
            estornada = &venda;
        if (!finalizada && venda.Situacao == "F" && LinhasRetiradas(venda) == 0)
            finalizada = &venda;
    }
    // Without an active reason AplicarCorpoEstorno would refuse both reversals, so nothing is
    // seeded.
    if (idMotivo == 0)
        return;
    if (estornada) {
        // Written while the sale was still finished, then finished with it.
        estornada->Situacao = "F";
        TEstornoVendaSimulado &estorno =
            CriarEstorno(AEstado, sessao,
                         TJSON{{"id_venda", estornada->Id},
                               {"id_motivo_estorno_venda", idMotivo},
                               {"texto_complementar", "Cliente devolveu o produto lacrado."}},
                         true);
        // Dated one day after the sale was finished, so the demo's history reads in a believable
        // order.
        estorno.Criacao.Em = estornada->FinalizadoEm + std::chrono::days(1);
        // Goes through the same path as a request, which sets the sale back to "E" and links it to
        // the reversal; the reversal ends at version 2.
        FinalizarEstorno(AEstado, sessao, estorno, TJSON{{"versao", estorno.Versao}});
        // Replaces the instants that finishing has just stamped, so the reversal and its sale show
        // one common moment.
        estorno.Finalizacao.Em = estorno.AlteradoEm = estornada->AlteradoEm = estorno.Criacao.Em;
    }
    if (finalizada) {
        // May move the stored list, which is harmless to the reversal above because its reference
        // is no longer used.
        TEstornoVendaSimulado &estorno =
            CriarEstorno(AEstado, sessao,
                         TJSON{{"id_venda", finalizada->Id}, {"id_motivo_estorno_venda", idMotivo}}, true);
        estorno.Criacao.Em = estorno.AlteradoEm = InstanteDemonstracaoSimulador();
    }
}

} // namespace

// Seeds before registering the routes, so the first request already finds the demo reversals. With
// no suitable sale in the store, seeding adds nothing and the routes still work.
void RegistrarRotasVendasEstornos(TRotasSimulador &ARotas)
{
    CarregarDemonstracaoEstornos(ARotas.Estado());
    RegistrarRotasEstornos(ARotas);
}
