/*
 * Answers the lots of the caller's company and corrects a lot's code and dates, keeping each
 * correction as history inside the lot. A request passes its permission check first, then the lot
 * and its product are found by plain scans, and LoteJSON writes the answer. CorrigirLote runs its
 * checks before it changes anything, so a refusal by them leaves the lot and the counter of
 * correction ids as they were. Dates stay text of three precisions, empty for none, and are
 * compared by the first or last day they stand for.
 */
#include "tools/api-simulator/rotas_produtos_lotes.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_estoque.h"
#include "tools/api-simulator/rotas_simulador.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Kept as an area of the state, reached by its type, so the counter lasts between requests.
struct TCorrecoesLotesSimuladas
{
    // One sequence shared by the corrections of all lots; it is raised before use, so the first id
    // is 1.
    std::int64_t UltimoId = 0;
};

// An absent date is empty text in the state and null in the answer.
TJSON DataLoteOuNulo(const std::string &AData)
{
    return AData.empty() ? TJSON(nullptr) : TJSON(AData);
}

// "YYYY", "YYYY-MM" or "YYYY-MM-DD" of a real month or day; null or absent is none (""). 422 otherwise.
std::string DataLoteDoCorpo(const TJSON &ACorpo, const char *ANome, const char *AMensagem)
{
    const auto membro = ACorpo.find(ANome);
    // CorrigirLote stores what comes back, so a member left out clears the date just as null does.
    if (membro == ACorpo.end() || membro->is_null())
        return std::string();
    // A value that is not text becomes empty and fails the size test below, so a number gets the
    // same 422 as a malformed date.
    const std::string texto = membro->is_string() ? membro->get<std::string>() : std::string();
    const auto digitos = [&texto](std::size_t AInicio, std::size_t ATamanho) {
        return std::all_of(texto.begin() + std::ptrdiff_t(AInicio),
                           texto.begin() + std::ptrdiff_t(AInicio + ATamanho),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    // The size is tested first because digitos indexes the text without checking its length; the
    // last test refuses the year 0000.
    bool valido = (texto.size() == 4 || texto.size() == 7 || texto.size() == 10) && digitos(0, 4) &&
                  std::atoi(texto.substr(0, 4).c_str()) >= 1;
    if (valido && texto.size() >= 7)
        valido = texto[4] == '-' && digitos(5, 2);
    if (valido && texto.size() == 10)
        valido = texto[7] == '-' && digitos(8, 2);
    if (valido) {
        const std::chrono::year ano(std::atoi(texto.substr(0, 4).c_str()));
        const unsigned mes = texto.size() >= 7 ? unsigned(std::atoi(texto.substr(5, 2).c_str())) : 1;
        const unsigned dia = texto.size() == 10 ? unsigned(std::atoi(texto.substr(8, 2).c_str())) : 1;
        // Missing parts count as 1, so a partial date is tested by its first day: "2024-13" fails
        // by its month, "2023-02-29" by its day, and "2024-02" passes as the first of February.
        valido = std::chrono::year_month_day{ano, std::chrono::month(mes), std::chrono::day(dia)}.ok();
    }
    if (!valido)
        throw Invalido("LOTE_INVALIDO", AMensagem);
    return texto;
}

// First and last day a partial date stands for, as "YYYY-MM-DD" (which compare as text).
std::string InicioDataLote(const std::string &AData)
{
    // Only the size tells the precision, which relies on the forms DataLoteDoCorpo lets through:
    // "2025" gives "2025-01-01" and "2025-03" gives "2025-03-01".
    return AData.size() == 4 ? AData + "-01-01" : AData.size() == 7 ? AData + "-01" : AData;
}

std::string FimDataLote(const std::string &AData)
{
    if (AData.size() == 4)
        return AData + "-12-31";
    if (AData.size() == 7) {
        // The calendar knows the month's length, leap years included: "2024-02" gives
        // "2024-02-29".
        const std::chrono::year_month_day_last ultimo{
            std::chrono::year(std::atoi(AData.substr(0, 4).c_str())),
            std::chrono::month_day_last(std::chrono::month(unsigned(std::atoi(AData.substr(5, 2).c_str()))))};
        const unsigned dia = unsigned(ultimo.day());
        return AData + (dia < 10 ? "-0" : "-") + std::to_string(dia);
    }
    return AData;
}

// The pointer is into AProdutos, so the caller must keep that vector alive while using it. Null
// when the lot's product is not there.
const TProdutoReferenciaSimulado *ProdutoDoLote(const std::vector<TProdutoReferenciaSimulado> &AProdutos,
                                                const TLoteSimulado &ALote)
{
    for (const TProdutoReferenciaSimulado &produto : AProdutos)
        if (produto.Id == ALote.IdProduto)
            return &produto;
    return nullptr;
}

// With AProduto null the lot is still answered, with empty product texts and controla_validade
// false.
TJSON LoteJSON(const TLoteSimulado &ALote, const TProdutoReferenciaSimulado *AProduto)
{
    TJSON correcoes = TJSON::array();
    for (const TLoteCorrecaoSimulada &correcao : ALote.Correcoes)
        correcoes.push_back(TJSON{{"id_produto_lote_correcao", correcao.Id},
                                  {"uuid_produto_lote_correcao", correcao.UUID},
                                  {"id_usuario", correcao.IdUsuario},
                                  {"nome_usuario", correcao.NomeUsuario},
                                  {"codigo_anterior", correcao.CodigoAnterior},
                                  {"codigo_novo", correcao.CodigoNovo},
                                  {"fabricado_em_anterior", DataLoteOuNulo(correcao.FabricadoEmAnterior)},
                                  {"fabricado_em_novo", DataLoteOuNulo(correcao.FabricadoEmNovo)},
                                  {"valido_ate_anterior", DataLoteOuNulo(correcao.ValidoAteAnterior)},
                                  {"valido_ate_novo", DataLoteOuNulo(correcao.ValidoAteNovo)},
                                  {"versao_anterior", correcao.VersaoAnterior},
                                  {"versao_nova", correcao.VersaoNova},
                                  {"motivo", correcao.Motivo},
                                  {"corrigido_em_utc", correcao.CorrigidoEmUtc}});
    return TJSON{{"id_produto_lote", ALote.Id},
                 {"uuid_produto_lote", ALote.UUID},
                 {"id_produto", ALote.IdProduto},
                 {"codigo_interno_produto", AProduto ? AProduto->CodigoInterno : std::string()},
                 {"descricao_produto", AProduto ? AProduto->Descricao : std::string()},
                 {"controla_validade", AProduto && AProduto->ControlaValidade},
                 {"codigo_lote", ALote.Codigo},
                 {"fabricado_em", DataLoteOuNulo(ALote.FabricadoEm)},
                 {"valido_ate", DataLoteOuNulo(ALote.ValidoAte)},
                 {"versao", ALote.Versao},
                 {"correcoes", std::move(correcoes)}};
}

// A lot of another company gets the same 404 as an unknown id. The reference is to the stored lot,
// which CorrigirLote changes through it.
TLoteSimulado &LoteDoCaminho(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                             const httplib::Request &APedido)
{
    const std::int64_t id = Id64DoCaminho(APedido);
    for (TLoteSimulado &lote : LotesSimulados(AEstado))
        if (lote.Id == id && lote.IdEmpresa == ASessao.IdEmpresa)
            return lote;
    throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO", "Lote não encontrado.");
}

void CorrigirLote(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao, TLoteSimulado &ALote,
                  const TProdutoReferenciaSimulado *AProduto, const TJSON &ACorpo)
{
    // Comes before the fields are read, so a body with an old version is refused for that and not
    // for its contents.
    ConferirVersao(ACorpo, ALote.Versao);
    const std::string codigo = TextoObrigatorio(ACorpo, "codigo_lote", "Informe o código do lote.");
    const std::string fabricado =
        DataLoteDoCorpo(ACorpo, "fabricado_em", "A fabricação informada não é uma data válida.");
    const std::string validade =
        DataLoteDoCorpo(ACorpo, "valido_ate", "A validade informada não é uma data válida.");
    const std::string motivo = TextoObrigatorio(ACorpo, "motivo", "Informe o motivo da correção.");
    // Skipped when the product was not found, since nothing then says that it controls expiry.
    if (AProduto && AProduto->ControlaValidade && validade.empty())
        throw Invalido("LOTE_INVALIDO", "Informe a validade do lote: o produto controla validade.");
    // Compares the widest reading of both dates: made on "2025-03-15" and valid until "2025-03"
    // passes, because the expiry reaches 2025-03-31.
    if (!fabricado.empty() && !validade.empty() && FimDataLote(validade) < InicioDataLote(fabricado))
        throw Invalido("LOTE_INVALIDO", "A fabricação não pode ser posterior à validade.");
    // The lot itself is left out of the search, so a correction of the dates alone may repeat its
    // present code.
    for (const TLoteSimulado &outro : LotesSimulados(AEstado))
        if (outro.Id != ALote.Id && outro.IdEmpresa == ALote.IdEmpresa &&
            outro.IdProduto == ALote.IdProduto && outro.Codigo == codigo)
            throw ERespostaErro(409, "LOTE_DUPLICADO", "Já existe outro lote " + codigo + " deste produto.");

    // The checks are over: from here the correction is written, taking the old values from ALote
    // before they are replaced.
    const TUsuarioAcaoSimulada usuario = UsuarioAcaoSimulada(AEstado, ASessao.IdUsuario);
    TLoteCorrecaoSimulada correcao;
    correcao.Id = ++AEstado.Area<TCorrecoesLotesSimuladas>().UltimoId;
    correcao.UUID = NovoUUIDSimulador();
    correcao.IdUsuario = usuario.Id;
    correcao.NomeUsuario = usuario.Nome;
    correcao.CodigoAnterior = ALote.Codigo;
    correcao.CodigoNovo = codigo;
    correcao.FabricadoEmAnterior = ALote.FabricadoEm;
    correcao.FabricadoEmNovo = fabricado;
    correcao.ValidoAteAnterior = ALote.ValidoAte;
    correcao.ValidoAteNovo = validade;
    correcao.VersaoAnterior = ALote.Versao;
    correcao.VersaoNova = ALote.Versao + 1;
    correcao.Motivo = motivo;
    correcao.CorrigidoEmUtc = TextoInstanteUtcSimulador(usuario.Em);

    // Runs while ALote still has its old code, so both codes are at hand for the call; the
    // assignment below comes after it.
    if (codigo != ALote.Codigo)
        RenomearLoteSimulado(AEstado, ALote, codigo);
    ALote.Codigo = codigo;
    ALote.FabricadoEm = fabricado;
    ALote.ValidoAte = validade;
    ALote.Versao = correcao.VersaoNova;
    // Last, because the move empties the correction that the version above is read from.
    ALote.Correcoes.push_back(std::move(correcao));
}

} // namespace

void RegistrarRotasProdutosLotes(TRotasSimulador &ARotas)
{
    ARotas.Get("/produtos-lotes", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                     httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "PRODUTO_LOTE.CONSULTAR");
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        // Held for the whole handler: the pairs collected below point into this vector and into
        // the state's lots.
        const std::vector<TProdutoReferenciaSimulado> produtos = ProdutosSimulados(AEstado, sessao.IdEmpresa);
        std::vector<std::pair<const TLoteSimulado *, const TProdutoReferenciaSimulado *>> achados;
        for (const TLoteSimulado &lote : LotesSimulados(AEstado)) {
            if (lote.IdEmpresa != sessao.IdEmpresa)
                continue;
            const TProdutoReferenciaSimulado *produto = ProdutoDoLote(produtos, lote);
            if (pesquisa.empty() || Contem(lote.Codigo, pesquisa) ||
                (produto &&
                 (Contem(produto->Descricao, pesquisa) || Contem(produto->CodigoInterno, pesquisa))))
                achados.emplace_back(&lote, produto);
        }
        // Lots without a known product count as having an empty description and so come first;
        // equal pairs keep the order of the store.
        std::stable_sort(achados.begin(), achados.end(), [](const auto &A, const auto &B) {
            const std::string descricaoA = A.second ? A.second->Descricao : std::string();
            const std::string descricaoB = B.second ? B.second->Descricao : std::string();
            return descricaoA != descricaoB ? descricaoA < descricaoB : A.first->Codigo < B.first->Codigo;
        });
        ResponderPaginaSimulada(AResposta, APedido, achados,
                                [](const auto &AAchado) { return LoteJSON(*AAchado.first, AAchado.second); });
    });

    ARotas.Get("/produtos-lotes/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                            httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "PRODUTO_LOTE.CONSULTAR");
        const TLoteSimulado &lote = LoteDoCaminho(AEstado, sessao, APedido);
        // The product list is a temporary that lives until this whole statement ends, so the
        // pointer into it is still valid while LoteJSON runs.
        ResponderJSON(AResposta,
                      LoteJSON(lote, ProdutoDoLote(ProdutosSimulados(AEstado, sessao.IdEmpresa), lote)));
    });

    ARotas.Post("/produtos-lotes/(\\d+)/correcoes",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    const TSessaoSimulada &sessao =
                        SessaoPermitida(AEstado, APedido, "PRODUTO_LOTE.CORRIGIR");
                    TLoteSimulado &lote = LoteDoCaminho(AEstado, sessao, APedido);
                    // Needs a name here, unlike in the read above, because the product pointer is
                    // used by two statements: the correction and the answer.
                    const std::vector<TProdutoReferenciaSimulado> produtos =
                        ProdutosSimulados(AEstado, sessao.IdEmpresa);
                    const TProdutoReferenciaSimulado *produto = ProdutoDoLote(produtos, lote);
                    CorrigirLote(AEstado, sessao, lote, produto, LerCorpoJSON(APedido));
                    ResponderJSON(AResposta, LoteJSON(lote, produto));
                });
}
