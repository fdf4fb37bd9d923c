/*
 * Serves two kinds of stock document, adjustments and opening stock, through one set of routes
 * whose differences come from a table of family settings. A request body passes
 * AplicarCorpoDocumentoEstoque, which checks it line by line and derives the product data, and the
 * document then stays pending until it is finished. No balance is stored: the balance, lot and
 * serial queries at the end add up finished documents and subtract finished sales on each call.
 * Documents, locations and lot codes share one area of the simulator's state, and the catalogue
 * must be loaded before the demo data.
 */
#include "tools/api-simulator/rotas_estoque.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_simulador.h"
#include "tools/api-simulator/vendas_documentos_simulador.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A quantity of 2.5 is held as 2500000. Sums and comparisons on these integers are exact, which
// the lot check needs because it tests for equality.
constexpr std::int64_t GEscala = 1000000; // quantities and factors carry 6 decimals

// What sets the two families apart; everything else is one store.
struct TFamiliaDocumentoEstoque
{
    // Used both as the HTTP path and as the key in TEstoqueSimulado::Familias, so the routes, the
    // demo data and the generator reach the same documents through it.
    const char *Rota;
    // First half of the permission name; SessaoDocumentosEstoque joins it to the action, as in
    // "AJUSTE_ESTOQUE.CRIAR".
    const char *Entidade;
    const char *MembroId;
    const char *MembroUuid;
    const char *MembroNumero;
    // The JSON member that carries Texto, both in the request body and in the answers.
    const char *MembroTexto;
    const char *TextoObrigatorioMensagem; // nullptr: the text may be empty
    // When true, zero and negative quantities are refused. When false, zero alone is refused, so a
    // line of -3 can take stock out.
    bool QuantidadePositiva;
    // When false, a line without a cost is kept with a null cost. A cost that is given must not be
    // negative in either family.
    bool CustoObrigatorio;
    const char *Nome;       // "ajuste de estoque": messages
    const char *Finalizado; // "Este ajuste de estoque já foi finalizado."
};

// Adjustments take signed quantities and may leave the cost out, but the reason is required.
const TFamiliaDocumentoEstoque GAjuste{
    "/ajustes-estoque",
    "AJUSTE_ESTOQUE",
    "id_ajuste_estoque",
    "uuid_ajuste_estoque",
    "numero_ajuste_estoque",
    "justificativa",
    "Informe a justificativa do ajuste.",
    false,
    false,
    "Ajuste de estoque",
    "Este ajuste de estoque já foi finalizado e não pode mais ser alterado."};
// Opening stock is the reverse of an adjustment: quantities above zero and a cost on each line,
// while the text may be empty.
const TFamiliaDocumentoEstoque GEstoqueInicial{
    "/estoques-iniciais",
    "ESTOQUE_INICIAL",
    "id_estoque_inicial",
    "uuid_estoque_inicial",
    "numero_estoque_inicial",
    "observacao",
    nullptr,
    true,
    true,
    "Estoque inicial",
    "Este estoque inicial já foi finalizado e não pode mais ser alterado."};

// One document of either family. It does not record which family it belongs to; that follows from
// the TDocumentosFamilia holding it, so functions that build answers or messages also need the
// family settings.
struct TDocumentoEstoqueSimulado
{
    std::int64_t Id = 0;
    std::string Uuid;
    int IdEmpresa = 0;
    int IdUnidade = 0;
    int IdLocal = 0;
    std::int64_t Numero = 0;
    // "P" while pending, "F" once finished. The balance queries count "F" alone, and a document in
    // "F" can no longer be changed, deleted or finished again through the routes.
    std::string Situacao = "P";
    TInstanteSimulador OcorridoEm;
    std::string Texto;
    int IdUsuarioCriacao = 0;
    // A copy taken when the document is created, so the answer needs no user lookup.
    std::string NomeUsuarioCriacao;
    int IdUsuarioFinalizacao = 0; // 0 while pending
    std::string NomeUsuarioFinalizacao;
    TInstanteSimulador CriadoEm;
    TInstanteSimulador AlteradoEm;
    TInstanteSimulador FinalizadoEm;
    // Starts at 1 and goes up by one with each accepted change and with the finishing. Callers
    // send back the version they read, and ConferirVersao compares the two.
    std::int64_t Versao = 1;
    // Holds the lines built by LinhaDocumentoDoCorpo, not the ones received. The balance queries
    // read their members back by name, so renaming a member there must be matched in those
    // queries.
    TJSON Itens = TJSON::array(); // as answered
};

// Counters and documents of one family. Demo documents draw ids from a counter of their own, so
// the number of demo documents does not shift the ids given to documents created through the API.
// Both kinds share one number sequence.
struct TDocumentosFamilia
{
    // Counters are raised before use, so starting one below the first id makes the first document
    // receive exactly GPrimeiroIdDocumento.
    std::int64_t UltimoId = GPrimeiroIdDocumento - 1;
    std::int64_t UltimoIdDemonstracao = GPrimeiroIdDemonstracao - 1;
    std::int64_t UltimoNumero = 0;
    std::vector<TDocumentoEstoqueSimulado> Documentos;
};

// A stock location of one unit. The demo loader fills these fields by position up to Principal, so
// inserting or reordering fields above that point changes what it stores.
struct TLocalEstoqueSimulado
{
    int Id = 0;
    int IdEmpresa = 0;
    int IdUnidade = 0;
    std::string Codigo;
    std::string Descricao;
    bool Ativo = true;
    bool Principal = false;
    // What the register of locations keeps besides (rotas_locais_estoque.cpp gives the demo's their type).
    int IdTipo = 0;
    bool PermiteVenda = true;
    std::string Uuid = {};
    std::int64_t Versao = 1;
};

// The whole stock state of one simulator, reached through Estoque(). Indexing Familias with a
// route creates an empty family on first use, so no set-up step is needed.
struct TEstoqueSimulado
{
    std::map<std::string, TDocumentosFamilia> Familias; // by route
    std::vector<TLocalEstoqueSimulado> Locais;
    // A lot or serial number is one record of the company's product, whichever document names it first.
    std::int64_t UltimoIdLote = 0;
    std::int64_t UltimoIdSerie = 0;
    // Maps a code to its lot id. Ids start at 1, so the 0 that a missing key yields means the code
    // has not been seen yet.
    std::map<std::tuple<int, int, std::string>, std::int64_t> Lotes;  // company, product, code
    std::map<std::tuple<int, int, std::string>, std::int64_t> Series; // company, product, number
};

// Every access to the stock goes through this reference, so handlers, demo data and queries work
// on the same store.
TEstoqueSimulado &Estoque(TEstadoSimulador &AEstado)
{
    return AEstado.Area<TEstoqueSimulado>();
}

// Null when the id is unknown or belongs to another company, so one company can't use another's
// location. The pointer leads into the Locais vector and must not be kept across a call that adds
// or deletes locations.
const TLocalEstoqueSimulado *LocalPorId(TEstoqueSimulado &AEstoque, int AIdEmpresa, int AId)
{
    for (const TLocalEstoqueSimulado &local : AEstoque.Locais)
        if (local.Id == AId && local.IdEmpresa == AIdEmpresa)
            return &local;
    return nullptr;
}

// An instant has no null value of its own, so the user id tells whether the event happened: 0
// gives null, and an id above 0 gives the instant as text.
TJSON InstanteOuNulo(int AIdUsuario, TInstanteSimulador AInstante)
{
    return AIdUsuario > 0 ? TJSON(TextoInstanteUtcSimulador(AInstante)) : TJSON(nullptr);
}

// Builds the full answer. The location's code and description are looked up now, so a renamed
// location shows its new name, while the product data in the lines stays as it was when the
// document was saved.
TJSON DocumentoEstoqueJSON(TEstoqueSimulado &AEstoque, const TFamiliaDocumentoEstoque &AFamilia,
                           const TDocumentoEstoqueSimulado &ADocumento)
{
    // Null once the location has been deleted; the code and description are then answered as empty
    // text and the id is kept.
    const TLocalEstoqueSimulado *local = LocalPorId(AEstoque, ADocumento.IdEmpresa, ADocumento.IdLocal);
    return TJSON{
        {AFamilia.MembroId, ADocumento.Id},
        {AFamilia.MembroUuid, ADocumento.Uuid},
        {"id_empresa", ADocumento.IdEmpresa},
        {"id_unidade_operacional", ADocumento.IdUnidade},
        {"id_local_estoque", ADocumento.IdLocal},
        {"codigo_local_estoque", local ? local->Codigo : std::string()},
        {"descricao_local_estoque", local ? local->Descricao : std::string()},
        {AFamilia.MembroNumero, ADocumento.Numero},
        {"situacao", ADocumento.Situacao},
        {"ocorrido_em_utc", TextoInstanteUtcSimulador(ADocumento.OcorridoEm)},
        {AFamilia.MembroTexto, ADocumento.Texto},
        {"id_usuario_criacao", ADocumento.IdUsuarioCriacao},
        {"nome_usuario_criacao", ADocumento.NomeUsuarioCriacao},
        {"id_usuario_finalizacao",
         ADocumento.IdUsuarioFinalizacao > 0 ? TJSON(ADocumento.IdUsuarioFinalizacao) : TJSON(nullptr)},
        {"nome_usuario_finalizacao", ADocumento.NomeUsuarioFinalizacao},
        {"criado_em_utc", TextoInstanteUtcSimulador(ADocumento.CriadoEm)},
        {"alterado_em_utc", TextoInstanteUtcSimulador(ADocumento.AlteradoEm)},
        {"finalizado_em_utc", InstanteOuNulo(ADocumento.IdUsuarioFinalizacao, ADocumento.FinalizadoEm)},
        {"versao", ADocumento.Versao},
        {"itens", ADocumento.Itens}};
}

// The row of a list page: it gives the number of lines instead of the lines, so a long document
// does not weigh on the list.
TJSON LinhaListaDocumentoJSON(TEstoqueSimulado &AEstoque, const TFamiliaDocumentoEstoque &AFamilia,
                              const TDocumentoEstoqueSimulado &ADocumento)
{
    const TLocalEstoqueSimulado *local = LocalPorId(AEstoque, ADocumento.IdEmpresa, ADocumento.IdLocal);
    return TJSON{{AFamilia.MembroId, ADocumento.Id},
                 {AFamilia.MembroNumero, ADocumento.Numero},
                 {"id_local_estoque", ADocumento.IdLocal},
                 {"codigo_local_estoque", local ? local->Codigo : std::string()},
                 {"descricao_local_estoque", local ? local->Descricao : std::string()},
                 {"situacao", ADocumento.Situacao},
                 {"ocorrido_em_utc", TextoInstanteUtcSimulador(ADocumento.OcorridoEm)},
                 {AFamilia.MembroTexto, ADocumento.Texto},
                 {"quantidade_itens", ADocumento.Itens.size()},
                 {"versao", ADocumento.Versao}};
}

// round-6(AQuantidade x AFator), half to even: the line's quantity in the product's base unit.
std::int64_t QuantidadeBase(std::int64_t AQuantidade, std::int64_t AFator)
{
    // Both operands carry 6 decimals, so the product carries 12 and is divided by GEscala once.
    // The demo's 10 packs of 12 give 10000000 x 12000000 / 1000000 = 120000000, which is 120. The
    // product needs 128 bits: 10000 with a factor of 1000 already gives 10^19, beyond a 64-bit
    // integer.
    return DividirArredondandoPar(__int128(AQuantidade) * AFator, GEscala);
}

// "YYYY", "YYYY-MM" or "YYYY-MM-DD" (month and day in range), or null when absent.
TJSON DataParcial(const TJSON &ALote, const char *ANome, const std::string &ALoteCodigo)
{
    // A missing member and an explicit null mean the same: no date was informed. Whether that is
    // acceptable is decided by the caller, which requires a validity for products that track it.
    const auto membro = ALote.find(ANome);
    if (membro == ALote.end() || membro->is_null())
        return nullptr;
    // A value that is not text becomes an empty string, which fails the length test below and is
    // refused as an invalid date.
    const std::string texto = membro->is_string() ? membro->get<std::string>() : std::string();
    // Does no bounds check of its own, so the length of the text must be tested before each call.
    const auto digitos = [&texto](std::size_t AInicio, std::size_t ATamanho) {
        return std::all_of(texto.begin() + std::ptrdiff_t(AInicio),
                           texto.begin() + std::ptrdiff_t(AInicio + ATamanho),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    // The length picks the form: 4 for a year, 7 for a year and month, 10 for a whole date. The
    // length test stands first so that digitos never reads past the end.
    bool valido = (texto.size() == 4 || texto.size() == 7 || texto.size() == 10) && digitos(0, 4);
    if (valido && texto.size() >= 7) {
        // A wrong separator or a non-digit turns the month into 0, so the range test refuses
        // "2026/11" and "2026-1a" alike.
        const int mes = texto[4] == '-' && digitos(5, 2) ? std::atoi(texto.substr(5, 2).c_str()) : 0;
        valido = mes >= 1 && mes <= 12;
        if (valido && texto.size() == 10) {
            const int dia = texto[7] == '-' && digitos(8, 2) ? std::atoi(texto.substr(8, 2).c_str()) : 0;
            // Month and day ranges alone would let 2026-02-30 through; the calendar check refuses
            // it, and it also refuses the day 0 left by a bad separator.
            valido = std::chrono::year_month_day{std::chrono::year(std::atoi(texto.substr(0, 4).c_str())),
                                                 std::chrono::month(unsigned(mes)),
                                                 std::chrono::day(unsigned(dia))}
                         .ok();
        }
    }
    if (!valido)
        throw Invalido("LOTE_INVALIDO",
                       std::string(ANome == std::string("fabricado_em") ? "A fabricação do lote "
                                                                        : "A validade do lote ") +
                           ALoteCodigo + " não é uma data válida.");
    // The text goes back as received and is not completed, so a lot dated "2026-11" keeps showing
    // only its month. UltimoDiaDaDataParcial completes it where a full date is needed.
    return texto;
}

// One line as the API keeps it: the product's data derived from the presentation, the quantity and cost
// checked against the family's rules, lots and serial numbers against the product's tracing.
TJSON LinhaDocumentoDoCorpo(TEstadoSimulador &AEstado, const TFamiliaDocumentoEstoque &AFamilia,
                            int AIdEmpresa, const std::vector<TProdutoReferenciaSimulado> &AProdutos,
                            const TJSON &AItem, int ASequencia)
{
    if (!AItem.is_object())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Cada item deve ser um objeto JSON.");
    // Filled in by the lookup through its last argument, and read only after produto is known to
    // be non-null. Both pointers lead into the caller's AProdutos, which must outlive this call.
    const TApresentacaoReferenciaSimulada *apresentacao = nullptr;
    const TProdutoReferenciaSimulado *produto =
        ProdutoDaApresentacaoSimulado(AProdutos, LerInteiro(AItem, "id_produto_apresentacao"), apresentacao);
    // The product and the presentation must both be active; an unknown id gets the same answer as
    // an inactive one.
    if (!produto || !produto->Ativo || !apresentacao->Ativo)
        throw Invalido("APRESENTACAO_INVALIDA", "Apresentação de produto não encontrada ou inativa.");
    const std::string descricao = produto->Descricao;

    LerDecimal(AItem, "quantidade_apresentacao", 6);
    const std::int64_t quantidade = *LerDecimalEscalado(AItem, "quantidade_apresentacao", 6, true);
    if (AFamilia.QuantidadePositiva ? quantidade <= 0 : quantidade == 0)
        throw Invalido("QUANTIDADE_INVALIDA",
                       AFamilia.QuantidadePositiva
                           ? "A quantidade de " + descricao + " deve ser maior que zero."
                           : "A quantidade de " + descricao + " deve ser diferente de zero.");
    // The smallest step the presentation allows, in millionths. With 2 decimals the loop
    // multiplies four times and gives 10000: 0.25 is 250000 and divides evenly, while 0.125 is
    // 125000, leaves 5000 and is refused. A negative quantity leaves a non-zero remainder in the
    // same cases.
    std::int64_t passo = 1;
    for (int i = apresentacao->CasasDecimaisQuantidade; i < 6; ++i)
        passo *= 10;
    if (quantidade % passo != 0)
        throw Invalido("QUANTIDADE_INVALIDA", "A quantidade de " + descricao + " admite no máximo " +
                                                  std::to_string(apresentacao->CasasDecimaisQuantidade) +
                                                  " casa(s) decimal(is).");

    // Stays null when the member is absent or null and the family does not require a cost, which
    // keeps "no cost informed" apart from a cost of zero.
    TJSON custo = nullptr;
    if (const auto membro = AItem.find("custo_apresentacao"); membro != AItem.end() && !membro->is_null()) {
        LerDecimal(AItem, "custo_apresentacao", 8);
        const std::int64_t valor = *LerDecimalEscalado(AItem, "custo_apresentacao", 8, true);
        if (valor < 0)
            throw Invalido("CUSTO_INVALIDO", "O custo de " + descricao + " não pode ser negativo.");
        // Written back from the scaled number, so equal costs are stored as the same text however
        // the body spelled them.
        custo = TextoDecimalEscalado(valor, 8);
    } else if (AFamilia.CustoObrigatorio) {
        throw Invalido("CUSTO_OBRIGATORIO", "Informe o custo de " + descricao + ".");
    }

    // LerDecimalEscalado reads a named member of an object, so the factor is wrapped in a
    // one-member object to pass through the same conversion as the body's numbers.
    const std::int64_t fatorEscalado =
        *LerDecimalEscalado(TJSON{{"fator", apresentacao->FatorConversao}}, "fator", 6);
    const std::int64_t base = QuantidadeBase(quantidade, fatorEscalado);
    // Lots and serial numbers are listed without a sign; the direction belongs to the line. The
    // demo's adjustment of -3 therefore names a lot with 3, and the checks below compare against
    // the absolute quantity.
    const std::int64_t baseAbsoluta = base < 0 ? -base : base;

    TEstoqueSimulado &estoque = Estoque(AEstado);
    // Both lists must be present even for a product without tracing, which sends them empty. The
    // presence test comes before the indexing because a const JSON object may not be indexed by a
    // member it lacks.
    if (!AItem.contains("lotes") || !AItem["lotes"].is_array() || !AItem.contains("series") ||
        !AItem["series"].is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            "Os membros \"lotes\" e \"series\" devem ser listas.");
    TJSON lotes = TJSON::array();
    // The lot codes of this line with their ids. It detects a repeated code here and lets the
    // serial numbers further down find the lot they name.
    std::map<std::string, std::int64_t> idsLotes;
    std::int64_t somaLotes = 0;
    for (const TJSON &lote : AItem["lotes"]) {
        // Tested inside the loop, so an empty list is accepted for a product without lot control
        // and the first entry is what gets refused.
        if (!produto->ControlaLote)
            throw Invalido("LOTE_NAO_CONTROLADO", "O produto " + descricao + " não controla lote.");
        if (!lote.is_object())
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Cada lote deve ser um objeto JSON.");
        // Trimmed before the duplicate check and the id lookup, so surrounding blanks do not make
        // a second lot out of the same code.
        const std::string codigo(SemBrancosNasPontas(LerTexto(lote, "codigo_lote")));
        if (codigo.empty())
            throw Invalido("LOTE_INVALIDO", "Informe o código de cada lote de " + descricao + ".");
        if (idsLotes.count(codigo))
            throw Invalido("LOTE_INVALIDO", "O lote " + codigo + " foi informado mais de uma vez.");
        LerDecimal(lote, "quantidade_base", 6);
        const std::int64_t quantidadeLote = *LerDecimalEscalado(lote, "quantidade_base", 6, true);
        if (quantidadeLote <= 0)
            throw Invalido("LOTE_INVALIDO", "A quantidade do lote " + codigo + " deve ser maior que zero.");
        const TJSON fabricado = DataParcial(lote, "fabricado_em", codigo);
        const TJSON validade = DataParcial(lote, "valido_ate", codigo);
        // For a product that controls lots but not validity, the date is optional and is kept when
        // given.
        if (produto->ControlaValidade && validade.is_null())
            throw Invalido("LOTE_INVALIDO", "Informe a validade do lote " + codigo + ".");
        // Indexing creates the entry with 0 when the code is new for this company and product, and
        // writing through the reference stores the new id. A known code reuses its id, so several
        // documents feed the same lot.
        std::int64_t &id = estoque.Lotes[{AIdEmpresa, produto->Id, codigo}];
        if (id == 0) {
            id = ++estoque.UltimoIdLote;
            // Runs for a new code alone, so the lot record takes its dates from the first document
            // that names it. Dates sent by a later document go into that document's line.
            RegistrarLoteSimulado(AEstado,
                                  {id, AIdEmpresa, produto->Id, codigo,
                                   fabricado.is_null() ? std::string() : fabricado.get<std::string>(),
                                   validade.is_null() ? std::string() : validade.get<std::string>()});
        }
        idsLotes[codigo] = id;
        somaLotes += quantidadeLote;
        lotes.push_back(TJSON{{"id_produto_lote", id},
                              {"codigo_lote", codigo},
                              {"fabricado_em", fabricado},
                              {"valido_ate", validade},
                              {"quantidade_base", TextoDecimalEscalado(quantidadeLote, 6)}});
    }
    if (produto->ControlaLote && lotes.empty())
        throw Invalido("LOTE_OBRIGATORIO", "Informe os lotes de " + descricao + ".");
    // Compared in the base unit, not in the presentation's: a line of 10 packs with factor 12
    // needs lots adding up to 120.
    if (produto->ControlaLote && somaLotes != baseAbsoluta)
        throw Invalido("LOTES_DIVERGENTES",
                       "A soma dos lotes de " + descricao + " (" + TextoDecimalEscalado(somaLotes, 6) +
                           ") difere da quantidade do item (" + TextoDecimalEscalado(baseAbsoluta, 6) + ").");

    TJSON series = TJSON::array();
    // Serial numbers already seen in this line; a failed insert reveals the repeated one.
    std::set<std::string> numeros;
    for (const TJSON &serie : AItem["series"]) {
        if (!produto->ControlaNumeroSerie)
            throw Invalido("SERIE_NAO_CONTROLADA",
                           "O produto " + descricao + " não controla número de série.");
        if (!serie.is_object())
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Cada número de série deve ser um objeto JSON.");
        const std::string numero(SemBrancosNasPontas(LerTexto(serie, "numero_serie")));
        const std::string codigoLote(SemBrancosNasPontas(LerTexto(serie, "codigo_lote")));
        if (numero.empty())
            throw Invalido("SERIE_INVALIDA", "Informe cada número de série de " + descricao + ".");
        if (!numeros.insert(numero).second)
            throw Invalido("SERIE_INVALIDA",
                           "O número de série " + numero + " foi informado mais de uma vez.");
        TJSON idLote = nullptr;
        // With lot control, the serial number must name a lot of the same line, which is why the
        // lots are handled first. Without it, naming a lot is refused and the lot id stays null.
        if (produto->ControlaLote) {
            const auto lote = idsLotes.find(codigoLote);
            if (lote == idsLotes.end())
                throw Invalido("SERIE_INVALIDA",
                               "O número de série " + numero + " deve pertencer a um dos lotes do item.");
            idLote = lote->second;
        } else if (!codigoLote.empty()) {
            throw Invalido("SERIE_INVALIDA", "O número de série " + numero + " não pode indicar lote.");
        }
        // Same pattern as the lot ids: 0 marks a number new to this company and product, and a
        // known number keeps its id across documents.
        std::int64_t &id = estoque.Series[{AIdEmpresa, produto->Id, numero}];
        if (id == 0)
            id = ++estoque.UltimoIdSerie;
        series.push_back(TJSON{{"id_produto_numero_serie", id},
                               {"numero_serie", numero},
                               {"id_produto_lote", idLote},
                               {"codigo_lote", codigoLote}});
    }
    // One serial number stands for one base unit, so the quantity must be whole. A quantity of 2
    // needs exactly two numbers, and 1.5 is refused whatever the list holds, because 1500000
    // leaves a remainder of 500000.
    if (produto->ControlaNumeroSerie &&
        (baseAbsoluta % GEscala != 0 || std::int64_t(series.size()) != baseAbsoluta / GEscala))
        throw Invalido("SERIES_DIVERGENTES", "Informe um número de série para cada unidade de " + descricao +
                                                 " (" + TextoDecimalEscalado(baseAbsoluta, 6) + ").");

    // The product's and presentation's data are copied into the line, so later catalogue changes
    // leave saved documents alone. The factor is copied too, and SaldosEstoqueSimulados multiplies
    // by this copy, so a finished document's effect on the balance does not move.
    return TJSON{{"sequencia", ASequencia},
                 {"id_produto", produto->Id},
                 {"codigo_interno", produto->CodigoInterno},
                 {"descricao_produto", descricao},
                 {"id_produto_apresentacao", apresentacao->Id},
                 {"descricao_apresentacao", apresentacao->Descricao},
                 {"sigla_unidade_medida", apresentacao->SiglaUnidadeMedida},
                 {"casas_decimais_quantidade", apresentacao->CasasDecimaisQuantidade},
                 {"fator_conversao", TextoDecimalEscalado(fatorEscalado, 6)},
                 {"quantidade_apresentacao", TextoDecimalEscalado(quantidade, 6)},
                 {"custo_apresentacao", custo},
                 {"controla_lote", produto->ControlaLote},
                 {"controla_validade", produto->ControlaValidade},
                 {"controla_numero_serie", produto->ControlaNumeroSerie},
                 {"lotes", lotes},
                 {"series", series}};
}

// The body of a create or change applied to ADocumento, all or nothing: a refusal leaves it as it was.
void AplicarCorpoDocumentoEstoque(TEstadoSimulador &AEstado, const TFamiliaDocumentoEstoque &AFamilia,
                                  TDocumentoEstoqueSimulado &ADocumento, const TJSON &ACorpo)
{
    TEstoqueSimulado &estoque = Estoque(AEstado);
    // Everything from the body is read and checked into local variables first; ADocumento is not
    // written until no check is left. Keep new validations above that point.
    const int idLocal = LerInteiro(ACorpo, "id_local_estoque");
    const auto ocorrido = LerInstanteUtcSimulador(LerTexto(ACorpo, "ocorrido_em_utc"));
    if (!ocorrido)
        throw Invalido("CAMPO_INVALIDO", "Campo inválido: ocorrido_em_utc.");
    const std::string texto =
        AFamilia.TextoObrigatorioMensagem
            ? TextoObrigatorio(ACorpo, AFamilia.MembroTexto, AFamilia.TextoObrigatorioMensagem)
            : LerTexto(ACorpo, AFamilia.MembroTexto);
    // The lookup is limited to the document's company and the unit is compared next, so ADocumento
    // must already carry both when this runs. A new document has IdLocal 0, so the exception for
    // an inactive location does not apply to it.
    const TLocalEstoqueSimulado *local = LocalPorId(estoque, ADocumento.IdEmpresa, idLocal);
    // A document may keep the location it already had after that location was deactivated.
    if (!local || local->IdUnidade != ADocumento.IdUnidade ||
        (!local->Ativo && idLocal != ADocumento.IdLocal))
        throw Invalido("LOCAL_ESTOQUE_INVALIDO", "Local de estoque não encontrado ou inativo na unidade.");
    if (!ACorpo.contains("itens") || !ACorpo["itens"].is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O membro \"itens\" deve ser uma lista.");
    // Fetched once for the whole body and kept alive during the loop, since each line works with
    // pointers into this vector.
    const std::vector<TProdutoReferenciaSimulado> produtos = ProdutosSimulados(AEstado, ADocumento.IdEmpresa);
    TJSON itens = TJSON::array();
    // The sequence is the position in the body, starting at 1. Sequences sent by the caller are
    // not read, so a change renumbers the lines.
    for (const TJSON &item : ACorpo["itens"])
        itens.push_back(LinhaDocumentoDoCorpo(AEstado, AFamilia, ADocumento.IdEmpresa, produtos, item,
                                              int(itens.size()) + 1));
    // No check follows from here on, so the four fields change together.
    ADocumento.IdLocal = idLocal;
    ADocumento.OcorridoEm = *ocorrido;
    ADocumento.Texto = texto;
    ADocumento.Itens = std::move(itens);
}

// Gives an empty name for an unknown user. The callers store the result in the document as a copy.
std::string NomeUsuario(TEstadoSimulador &AEstado, int AIdUsuario)
{
    const TUsuarioSimulado *usuario = AEstado.UsuarioPorId(AIdUsuario);
    return usuario ? usuario->NomeExibicao : std::string();
}

// Creates a pending document for the POST route and for the demo data alike. The reference
// returned leads into the family's vector, so it holds only until the next document is added or
// removed.
TDocumentoEstoqueSimulado &CriarDocumento(TEstadoSimulador &AEstado, const TFamiliaDocumentoEstoque &AFamilia,
                                          int AIdEmpresa, int AIdUnidade, int AIdUsuario, const TJSON &ACorpo,
                                          bool ADemonstracao)
{
    TDocumentoEstoqueSimulado novo;
    // Company and unit come from the caller, not from the body, and are set first because the
    // location is checked against them.
    novo.IdEmpresa = AIdEmpresa;
    novo.IdUnidade = AIdUnidade;
    AplicarCorpoDocumentoEstoque(AEstado, AFamilia, novo, ACorpo);
    // Ids and numbers are drawn after the body was accepted, so a refused request leaves no gap in
    // either sequence.
    TDocumentosFamilia &familia = Estoque(AEstado).Familias[AFamilia.Rota];
    novo.Id = ADemonstracao ? ++familia.UltimoIdDemonstracao : ++familia.UltimoId;
    novo.Uuid = NovoUUIDSimulador();
    novo.Numero = ++familia.UltimoNumero;
    novo.IdUsuarioCriacao = AIdUsuario;
    novo.NomeUsuarioCriacao = NomeUsuario(AEstado, AIdUsuario);
    novo.CriadoEm = novo.AlteradoEm = AEstado.Agora();
    familia.Documentos.push_back(std::move(novo));
    return familia.Documentos.back();
}

// Does not check that the document is still pending; the route does that first. Finishing needs no
// stock posting, because the balances are computed from documents in "F" and include this one from
// the next query on.
void FinalizarDocumentoEstoque(TEstadoSimulador &AEstado, TDocumentoEstoqueSimulado &ADocumento,
                               int AIdUsuario)
{
    if (ADocumento.Itens.empty())
        throw Invalido("DOCUMENTO_SEM_ITENS", "Informe ao menos um item antes de finalizar.");
    ADocumento.Situacao = "F";
    ADocumento.IdUsuarioFinalizacao = AIdUsuario;
    ADocumento.NomeUsuarioFinalizacao = NomeUsuario(AEstado, AIdUsuario);
    // One reading of the clock for both fields, so the finishing and the last change carry the
    // same instant.
    ADocumento.FinalizadoEm = ADocumento.AlteradoEm = AEstado.Agora();
    ++ADocumento.Versao;
}

// The caller's session once the context and the permission for the action are checked.
const TSessaoSimulada &SessaoDocumentosEstoque(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                               const TFamiliaDocumentoEstoque &AFamilia, const char *AAcao)
{
    const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
    // The entity and the action form the permission, as in "ESTOQUE_INICIAL.FINALIZAR". The two
    // families are therefore granted separately.
    ExigirPermissao(AEstado, sessao, std::string(AFamilia.Entidade) + "." + AAcao);
    return sessao;
}

// A document of another company or unit answers 404 just like one that does not exist, so a caller
// learns nothing about it. The reference leads into the vector and must not be used after an erase
// or an insertion.
TDocumentoEstoqueSimulado &DocumentoDoCaminho(TEstadoSimulador &AEstado,
                                              const TFamiliaDocumentoEstoque &AFamilia,
                                              const TSessaoSimulada &ASessao, const httplib::Request &APedido)
{
    const std::int64_t id = Id64DoCaminho(APedido);
    for (TDocumentoEstoqueSimulado &documento : Estoque(AEstado).Familias[AFamilia.Rota].Documentos)
        if (documento.Id == id && documento.IdEmpresa == ASessao.IdEmpresa &&
            documento.IdUnidade == ASessao.IdUnidade)
            return documento;
    throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                        std::string(AFamilia.Nome) + " " + APedido.matches[1].str() + " não encontrado.");
}

// Called before the version check in the change, delete and finish routes. Finishing raises the
// version, so the other order would answer a version conflict where the real reason is that the
// document is finished.
void ExigirDocumentoPendente(const TFamiliaDocumentoEstoque &AFamilia,
                             const TDocumentoEstoqueSimulado &ADocumento)
{
    if (ADocumento.Situacao != "P")
        throw ERespostaErro(409, "DOCUMENTO_FINALIZADO", AFamilia.Finalizado);
}

// Registers the same eight routes for a family. A difference between families belongs in
// TFamiliaDocumentoEstoque, not in a branch here.
void RegistrarFamilia(TRotasSimulador &ARotas, const TFamiliaDocumentoEstoque &AFamilia)
{
    const std::string rota = AFamilia.Rota;
    // The handlers capture this pointer and run long after this function returns, so AFamilia must
    // be an object that lives as long as the routes. GAjuste and GEstoqueInicial do, being
    // namespace constants.
    const TFamiliaDocumentoEstoque *familia = &AFamilia;

    ARotas.Get(rota, [familia](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                               httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoDocumentosEstoque(AEstado, APedido, *familia, "CONSULTAR");
        const int pagina = LerParametroInteiro(APedido, "pagina", 1, 1, 1000000);
        const int tamanho = LerParametroInteiro(APedido, "tamanho_pagina", 50, 1, 200);
        const std::string situacao = APedido.get_param_value("situacao");
        if (!situacao.empty() && situacao != "P" && situacao != "F")
            throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                                "O parâmetro \"situacao\" deve ser P, F ou vazio.");
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        TEstoqueSimulado &estoque = Estoque(AEstado);
        // Pointers avoid copying documents with all their lines. They stay valid because this
        // handler does not add or remove any.
        std::vector<const TDocumentoEstoqueSimulado *> encontrados;
        for (const TDocumentoEstoqueSimulado &documento : estoque.Familias[familia->Rota].Documentos) {
            if (documento.IdEmpresa != sessao.IdEmpresa || documento.IdUnidade != sessao.IdUnidade ||
                (!situacao.empty() && documento.Situacao != situacao))
                continue;
            // May be null after the location was deleted; the document can then still be found by
            // its number or its text.
            const TLocalEstoqueSimulado *local = LocalPorId(estoque, documento.IdEmpresa, documento.IdLocal);
            if (pesquisa.empty() || Contem(std::to_string(documento.Numero), pesquisa) ||
                (local && (Contem(local->Codigo, pesquisa) || Contem(local->Descricao, pesquisa))) ||
                Contem(documento.Texto, pesquisa))
                encontrados.push_back(&documento);
        }
        // The newest document first, as a person looks for what was just recorded.
        std::sort(encontrados.begin(), encontrados.end(),
                  [](const TDocumentoEstoqueSimulado *A, const TDocumentoEstoqueSimulado *B) {
                      return A->Numero > B->Numero;
                  });
        TJSON dados = TJSON::array();
        // Pages count from 1: page 3 with 50 rows starts at index 100. A page beyond the end runs
        // no iteration and answers an empty list, not an error.
        const std::size_t inicio = std::size_t(pagina - 1) * std::size_t(tamanho);
        for (std::size_t i = inicio; i < encontrados.size() && i < inicio + std::size_t(tamanho); ++i)
            dados.push_back(LinhaListaDocumentoJSON(estoque, *familia, *encontrados[i]));
        // With 120 documents and 50 per page, page 2 compares 120 > 100 and reports a next page,
        // while page 3 compares 120 > 150 and does not.
        ResponderJSON(AResposta,
                      TJSON{{"dados", dados},
                            {"tem_proxima_pagina", encontrados.size() > inicio + std::size_t(tamanho)}});
    });

    // Choices for the location box, limited to active locations of the caller's unit. A document
    // that kept an inactive location will not find it in this list, although saving it unchanged
    // is accepted.
    ARotas.Get(rota + "/opcoes-locais", [familia](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                  httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoDocumentosEstoque(AEstado, APedido, *familia, "CONSULTAR");
        TJSON dados = TJSON::array();
        for (const TLocalEstoqueSimulado &local : Estoque(AEstado).Locais)
            if (local.IdEmpresa == sessao.IdEmpresa && local.IdUnidade == sessao.IdUnidade && local.Ativo)
                dados.push_back(TJSON{{"id_local_estoque", local.Id},
                                      {"codigo", local.Codigo},
                                      {"descricao_local_estoque", local.Descricao}});
        ResponderJSON(AResposta, TJSON{{"dados", dados}});
    });

    ARotas.Get(rota + "/opcoes-produtos", [familia](TEstadoSimulador &AEstado,
                                                    const httplib::Request &APedido,
                                                    httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoDocumentosEstoque(AEstado, APedido, *familia, "CONSULTAR");
        // The product box of the line dialog sends the product id it was given as the search text.
        const std::string texto(SemBrancosNasPontas(APedido.get_param_value("pesquisa")));
        // Two forms of the search are used: the trimmed text must equal the product id in full,
        // while the normalised key may match part of the description or internal code. Searching
        // "12" finds product 12 but not product 120 by id.
        const std::string pesquisa = ChavePesquisaSimulador(texto);
        TJSON dados = TJSON::array();
        for (const TProdutoReferenciaSimulado &produto : ProdutosSimulados(AEstado, sessao.IdEmpresa)) {
            if (!produto.Ativo ||
                !(pesquisa.empty() || texto == std::to_string(produto.Id) ||
                  Contem(produto.Descricao, pesquisa) || Contem(produto.CodigoInterno, pesquisa)))
                continue;
            // Inactive presentations are left out because a line naming one is refused. The factor
            // is converted exactly as in LinhaDocumentoDoCorpo, so the choice and the saved line
            // show it in the same form.
            TJSON apresentacoes = TJSON::array();
            for (const TApresentacaoReferenciaSimulada &apresentacao : produto.Apresentacoes)
                if (apresentacao.Ativo)
                    apresentacoes.push_back(TJSON{
                        {"id_produto_apresentacao", apresentacao.Id},
                        {"descricao_apresentacao", apresentacao.Descricao},
                        {"sigla_unidade_medida", apresentacao.SiglaUnidadeMedida},
                        {"casas_decimais_quantidade", apresentacao.CasasDecimaisQuantidade},
                        {"fator_conversao",
                         TextoDecimalEscalado(
                             *LerDecimalEscalado(TJSON{{"fator", apresentacao.FatorConversao}}, "fator", 6),
                             6)}});
            dados.push_back(TJSON{{"id_produto", produto.Id},
                                  {"codigo_interno", produto.CodigoInterno},
                                  {"descricao_produto", produto.Descricao},
                                  {"controla_lote", produto.ControlaLote},
                                  {"controla_validade", produto.ControlaValidade},
                                  {"controla_numero_serie", produto.ControlaNumeroSerie},
                                  {"apresentacoes", apresentacoes}});
        }
        ResponderJSON(AResposta, TJSON{{"dados", dados}});
    });

    ARotas.Get(rota + "/(\\d+)", [familia](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                           httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoDocumentosEstoque(AEstado, APedido, *familia, "CONSULTAR");
        ResponderJSON(AResposta,
                      DocumentoEstoqueJSON(Estoque(AEstado), *familia,
                                           DocumentoDoCaminho(AEstado, *familia, sessao, APedido)));
    });

    ARotas.Post(rota, [familia](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoDocumentosEstoque(AEstado, APedido, *familia, "CRIAR");
        const TJSON corpo = LerCorpoJSON(APedido);
        // A version of 0 is accepted like an absent one, so a client can send the same body shape
        // for new and existing documents.
        if (corpo.contains("versao") && LerInteiro64(corpo, "versao") != 0)
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Um documento novo não tem versão.");
        const TDocumentoEstoqueSimulado &documento = CriarDocumento(
            AEstado, *familia, sessao.IdEmpresa, sessao.IdUnidade, sessao.IdUsuario, corpo, false);
        ResponderJSON(AResposta, DocumentoEstoqueJSON(Estoque(AEstado), *familia, documento), 201);
    });

    ARotas.Put(rota + "/(\\d+)", [familia](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                           httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoDocumentosEstoque(AEstado, APedido, *familia, "ALTERAR");
        TDocumentoEstoqueSimulado &documento = DocumentoDoCaminho(AEstado, *familia, sessao, APedido);
        const TJSON corpo = LerCorpoJSON(APedido);
        ExigirDocumentoPendente(*familia, documento);
        ConferirVersao(corpo, documento.Versao);
        // The change is prepared on a copy, and the stored document is replaced once lines,
        // version and instant are all set. If anything throws before the move, the stored document
        // keeps its former content and version.
        TDocumentoEstoqueSimulado copia = documento;
        AplicarCorpoDocumentoEstoque(AEstado, *familia, copia, corpo);
        ++copia.Versao;
        copia.AlteradoEm = AEstado.Agora();
        documento = std::move(copia);
        ResponderJSON(AResposta, DocumentoEstoqueJSON(Estoque(AEstado), *familia, documento));
    });

    ARotas.Delete(rota + "/(\\d+)", [familia](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                              httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoDocumentosEstoque(AEstado, APedido, *familia, "EXCLUIR");
        TDocumentoEstoqueSimulado &documento = DocumentoDoCaminho(AEstado, *familia, sessao, APedido);
        // The version of a deletion travels in the query string, unlike in the change and finish
        // routes, which read it from the body.
        if (!APedido.has_param("versao"))
            throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O parâmetro \"versao\" é obrigatório.");
        ExigirDocumentoPendente(*familia, documento);
        const std::string versao = APedido.get_param_value("versao");
        // Wrapped in an object because ConferirVersao reads the version from a JSON body. Text
        // without leading digits converts to 0, a version no document has, since versions start at
        // 1 and only grow.
        ConferirVersao(TJSON{{"versao", std::strtoll(versao.c_str(), nullptr, 10)}}, documento.Versao);
        // Copied first because documento refers to an element of the very vector being erased
        // from, and that element moves or disappears during the erase.
        const std::int64_t id = documento.Id;
        std::erase_if(Estoque(AEstado).Familias[familia->Rota].Documentos,
                      [id](const TDocumentoEstoqueSimulado &AOutro) { return AOutro.Id == id; });
        ResponderSemConteudo(AResposta);
    });

    // The body is needed for the version alone; lines are not accepted here, so pending edits must
    // be saved with a change before finishing.
    ARotas.Post(
        rota + "/(\\d+)/finalizar",
        [familia](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
            const TSessaoSimulada &sessao = SessaoDocumentosEstoque(AEstado, APedido, *familia, "FINALIZAR");
            TDocumentoEstoqueSimulado &documento = DocumentoDoCaminho(AEstado, *familia, sessao, APedido);
            const TJSON corpo = LerCorpoJSON(APedido);
            ExigirDocumentoPendente(*familia, documento);
            ConferirVersao(corpo, documento.Versao);
            FinalizarDocumentoEstoque(AEstado, documento, sessao.IdUsuario);
            ResponderJSON(AResposta, DocumentoEstoqueJSON(Estoque(AEstado), *familia, documento));
        });
}

// --- Demo data

TJSON LinhaDemonstracaoEstoque(const std::vector<TProdutoReferenciaSimulado> &AProdutos,
                               const std::string &ADescricao, std::size_t AApresentacao,
                               const char *AQuantidade, TJSON ACusto, TJSON ALotes = TJSON::array(),
                               TJSON ASeries = TJSON::array())
{
    // Finds the product by its exact description and builds a line in the shape a client would
    // send. A description missing from the catalogue throws, and so does a presentation index out
    // of range, so a mismatch with the catalogue's demo data shows up at start-up.
    for (const TProdutoReferenciaSimulado &produto : AProdutos)
        if (produto.Descricao == ADescricao)
            return TJSON{{"id_produto_apresentacao", produto.Apresentacoes.at(AApresentacao).Id},
                         {"quantidade_apresentacao", AQuantidade},
                         {"custo_apresentacao", std::move(ACusto)},
                         {"lotes", std::move(ALotes)},
                         {"series", std::move(ASeries)}};
    throw std::runtime_error("Produto de demonstração ausente: " + ADescricao);
}

// AQuantidade is in the product's base unit, not in the presentation of the line that will hold
// the lot.
TJSON Lote(const char *ACodigo, TJSON AFabricado, TJSON AValidade, const char *AQuantidade)
{
    return TJSON{{"codigo_lote", ACodigo},
                 {"fabricado_em", std::move(AFabricado)},
                 {"valido_ate", std::move(AValidade)},
                 {"quantidade_base", AQuantidade}};
}

// For a product with lot control, ALote must repeat the code of a lot in the same line, or the
// document is refused.
TJSON Serie(const char *ANumero, const char *ALote = "")
{
    return TJSON{{"numero_serie", ANumero}, {"codigo_lote", ALote}};
}

// Works in a fixed order: locations, then documents that refer to them by code, then the
// deactivation of "09". The documents go through the same checks as a request, so inconsistent
// demo data throws here.
void CarregarDemonstracaoEstoque(TEstadoSimulador &AEstado)
{
    TEstoqueSimulado &estoque = Estoque(AEstado);
    int ultimoIdLocal = 0;
    for (const TEmpresaSimulada &empresa : AEstado.Empresas)
        for (const TUnidadeSimulada &unidade : empresa.Unidades) {
            const auto local = [&](const char *ACodigo, const std::string &ADescricao, bool APrincipal) {
                // Location ids run on across all units and companies, so one id never names two
                // locations.
                estoque.Locais.push_back(
                    {++ultimoIdLocal, empresa.Id, unidade.Id, ACodigo, ADescricao, true, APrincipal});
            };
            local("01", "Depósito principal", true);
            local("02", "Área de vendas", false);
            local("09", "Avarias", false); // made inactive below, once a finished document names it
        }

    // The demo's documents, in the default company's first unit, made by the administrator during the week
    // before the demo's day.
    const TEmpresaSimulada &empresa = AEstado.Empresas.at(0);
    const TUnidadeSimulada &unidade = empresa.Unidades.at(0);
    const std::vector<TProdutoReferenciaSimulado> produtos = ProdutosSimulados(AEstado, empresa.Id);
    // Codes repeat in every unit, so the search is limited to the demo's unit. The result 0
    // matches no location, and the document using it would be refused.
    const auto idLocal = [&](const char *ACodigo) {
        for (const TLocalEstoqueSimulado &local : estoque.Locais)
            if (local.IdUnidade == unidade.Id && local.Codigo == ACodigo)
                return local.Id;
        return 0;
    };
    // Builds a request body and passes it to CriarDocumento, so lots, serial numbers and line data
    // are derived exactly as for a real request.
    const auto documento = [&](const TFamiliaDocumentoEstoque &AFamilia, const char *ALocal, int ADiasAntes,
                               const char *ATexto, TJSON AItens, bool AFinalizado) {
        const TInstanteSimulador ocorrido = InstanteDemonstracaoSimulador() - std::chrono::days(ADiasAntes);
        const TJSON corpo{{"id_local_estoque", idLocal(ALocal)},
                          {"ocorrido_em_utc", TextoInstanteUtcSimulador(ocorrido)},
                          {AFamilia.MembroTexto, ATexto},
                          {"itens", std::move(AItens)}};
        TDocumentoEstoqueSimulado &novo =
            CriarDocumento(AEstado, AFamilia, empresa.Id, unidade.Id, 1, corpo, true);
        // CriarDocumento stamped the document with the current clock. The instants are replaced so
        // that the document looks recorded on its own day, and FinalizarDocumentoEstoque's
        // instants are likewise replaced below, one hour later.
        novo.CriadoEm = novo.AlteradoEm = ocorrido;
        if (AFinalizado) {
            FinalizarDocumentoEstoque(AEstado, novo, 1);
            novo.FinalizadoEm = novo.AlteradoEm = ocorrido + std::chrono::hours(1);
        }
    };
    const char *const cafe = "Café torrado e moído 500 g";
    const char *const acucar = "Açúcar cristal a granel";
    const char *const furadeira = "Furadeira de impacto 650 W";
    const char *const medidor = "Medidor de glicose digital";
    const char *const caneta = "Caneta esferográfica azul";

    // The coffee line shows the conversion: 10 of presentation 1 match a lot of 120 base units.
    // The sugar is sold loose and has neither lots nor serial numbers.
    documento(
        GEstoqueInicial, "01", 9, "Saldo da implantação do sistema",
        TJSON::array({LinhaDemonstracaoEstoque(produtos, cafe, 1, "10", "96.00000000",
                                               TJSON::array({Lote("L2611", "2026-11", "2027-05", "120")})),
                      LinhaDemonstracaoEstoque(produtos, acucar, 0, "250.5", "4.35000000"),
                      LinhaDemonstracaoEstoque(produtos, furadeira, 0, "2", "289.90000000", TJSON::array(),
                                               TJSON::array({Serie("FUR-0001"), Serie("FUR-0002")})),
                      LinhaDemonstracaoEstoque(produtos, caneta, 1, "5", "24.00000000")}),
        true);
    // Finished while "09" is still active. This leaves a document that refers to a location
    // deactivated afterwards.
    documento(GEstoqueInicial, "09", 8, "Mercadoria avariada encontrada no inventário",
              TJSON::array({LinhaDemonstracaoEstoque(produtos, acucar, 0, "12", "4.35000000")}), true);
    // Left pending, so these two meters and their lot do not enter any balance until someone
    // finishes the document.
    documento(GEstoqueInicial, "02", 1, "",
              TJSON::array({LinhaDemonstracaoEstoque(
                  produtos, medidor, 0, "2", "59.90000000",
                  TJSON::array({Lote("GL-01", "2026-10-01", "2028-10", "2")}),
                  TJSON::array({Serie("MG-1001", "GL-01"), Serie("MG-1002", "GL-01")}))}),
              false);

    // Takes 3 out of lot L2611, the one the opening stock created with 120, so before sales both
    // the lot and the coffee balance stand at 117.
    documento(
        GAjuste, "01", 5, "Quebra no recebimento",
        TJSON::array({LinhaDemonstracaoEstoque(produtos, cafe, 0, "-3", nullptr,
                                               TJSON::array({Lote("L2611", "2026-11", "2027-05", "3")}))}),
        true);
    documento(GAjuste, "02", 2, "Contagem da área de vendas",
              TJSON::array({LinhaDemonstracaoEstoque(produtos, acucar, 0, "-1.25", nullptr),
                            LinhaDemonstracaoEstoque(produtos, furadeira, 0, "1", "289.90000000",
                                                     TJSON::array(), TJSON::array({Serie("FUR-0003")}))}),
              false);

    // Applies to every unit of every company, not just to the one holding the demo documents.
    for (TLocalEstoqueSimulado &local : estoque.Locais)
        if (local.Codigo == "09")
            local.Ativo = false;
}

} // namespace

// Adds a pending opening stock with ALinhas lines and returns its id. The document is filled in
// directly instead of through CriarDocumento, because its products are not in the catalogue and
// the lines would be refused. The result must therefore keep the shape of LinhaDocumentoDoCorpo by
// hand.
std::int64_t GerarEstoqueInicialSimulado(TEstadoSimulador &AEstado, int ALinhas)
{
    TEstoqueSimulado &estoque = Estoque(AEstado);
    const TEmpresaSimulada &empresa = AEstado.Empresas.at(0);
    const TUnidadeSimulada &unidade = empresa.Unidades.at(0);
    TDocumentosFamilia &familia = estoque.Familias[GEstoqueInicial.Rota];
    TDocumentoEstoqueSimulado novo;
    novo.Id = ++familia.UltimoIdDemonstracao;
    novo.Uuid = NovoUUIDSimulador();
    novo.IdEmpresa = empresa.Id;
    novo.IdUnidade = unidade.Id;
    // Takes the first active location of the unit, so the locations have to be loaded before this
    // is called.
    for (const TLocalEstoqueSimulado &local : estoque.Locais)
        if (local.IdUnidade == unidade.Id && local.Ativo) {
            novo.IdLocal = local.Id;
            break;
        }
    novo.Numero = ++familia.UltimoNumero;
    novo.OcorridoEm = novo.CriadoEm = novo.AlteradoEm = InstanteDemonstracaoSimulador();
    novo.Texto = "Implantação gerada";
    novo.IdUsuarioCriacao = 1;
    novo.NomeUsuarioCriacao = NomeUsuario(AEstado, 1);
    // Ids far above the catalogue's, so no generated line names a real product.
    constexpr int primeiroIdGerado = 900000;
    for (int linha = 1; linha <= ALinhas; ++linha) {
        // The number is padded to five digits but may grow longer. Even a ten-digit line number
        // fits both buffers, with 15 and 26 characters including the terminator.
        char codigo[16];
        char descricao[32];
        std::snprintf(codigo, sizeof codigo, "GER-%05d", linha);
        std::snprintf(descricao, sizeof descricao, "Produto gerado %05d", linha);
        novo.Itens.push_back(TJSON{{"sequencia", linha},
                                   {"id_produto", primeiroIdGerado + linha},
                                   {"codigo_interno", codigo},
                                   {"descricao_produto", descricao},
                                   {"id_produto_apresentacao", primeiroIdGerado + linha},
                                   {"descricao_apresentacao", "Unidade"},
                                   {"sigla_unidade_medida", "UN"},
                                   {"casas_decimais_quantidade", 2},
                                   {"fator_conversao", "1.000000"},
                                   {"quantidade_apresentacao", TextoDecimalEscalado(linha * 250000LL, 6)},
                                   {"custo_apresentacao", "12.50000000"},
                                   {"controla_lote", false},
                                   {"controla_validade", false},
                                   {"controla_numero_serie", false},
                                   {"lotes", TJSON::array()},
                                   {"series", TJSON::array()}});
    }
    familia.Documentos.push_back(std::move(novo));
    return familia.Documentos.back().Id;
}

// Call it once, after the catalogue's products are in the state: the demo documents look products
// up by description, and a second call would load the demo data again.
void RegistrarRotasEstoque(TRotasSimulador &ARotas)
{
    CarregarDemonstracaoEstoque(ARotas.Estado());
    RegistrarFamilia(ARotas, GAjuste);
    RegistrarFamilia(ARotas, GEstoqueInicial);
}

// Includes inactive locations with their flag, unlike the choices offered by the document routes,
// so the caller decides what to do with them.
std::vector<TLocalEstoqueReferenciaSimulado> LocaisEstoqueSimulados(TEstadoSimulador &AEstado, int AIdEmpresa,
                                                                    int AIdUnidade)
{
    std::vector<TLocalEstoqueReferenciaSimulado> locais;
    for (const TLocalEstoqueSimulado &local : Estoque(AEstado).Locais)
        if (local.IdEmpresa == AIdEmpresa && local.IdUnidade == AIdUnidade)
            locais.push_back({local.Id, local.Codigo, local.Descricao, local.Principal, local.Ativo});
    return locais;
}

// Returns the balance per product for a whole unit, all locations together, in millionths of the
// base unit. A product without finished movements has no entry, and a balance may be negative when
// more went out than came in.
std::map<int, std::int64_t> SaldosEstoqueSimulados(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdUnidade)
{
    std::map<int, std::int64_t> saldos;
    for (const auto &[rota, familia] : Estoque(AEstado).Familias)
        for (const TDocumentoEstoqueSimulado &documento : familia.Documentos) {
            if (documento.IdEmpresa != AIdEmpresa || documento.IdUnidade != AIdUnidade ||
                documento.Situacao != "F")
                continue;
            // Recomputes the base quantity from the stored quantity and factor with the same
            // rounding the line was checked with, so the balance agrees with the lot totals.
            // Negative adjustment lines subtract by their own sign.
            for (const TJSON &item : documento.Itens)
                saldos[item["id_produto"].get<int>()] +=
                    QuantidadeBase(*LerDecimalEscalado(item, "quantidade_apresentacao", 6, true),
                                   *LerDecimalEscalado(item, "fator_conversao", 6));
        }
    // Sales are subtracted for the whole unit too, and lines marked as not controlling stock are
    // skipped.
    for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas)
        if (venda.IdEmpresa == AIdEmpresa && venda.IdUnidade == AIdUnidade && venda.Situacao == "F")
            for (const TLinhaVendaSimulada &linha : venda.Itens)
                if (linha.ControlaEstoque)
                    saldos[linha.IdProduto] -= linha.QuantidadeBase;
    return saldos;
}

namespace {

// "YYYY" and "YYYY-MM" at the last day they cover; a whole date as it is; null as empty.
std::string UltimoDiaDaDataParcial(const TJSON &AData)
{
    // Turns a partial validity into a full date: "2027-05" becomes "2027-05-31" and "2028" becomes
    // "2028-12-31". It expects text that DataParcial accepted and does not validate it again.
    if (!AData.is_string())
        return {};
    const std::string texto = AData.get<std::string>();
    if (texto.size() == 10)
        return texto;
    using namespace std::chrono;
    const int ano = std::atoi(texto.substr(0, 4).c_str());
    const unsigned mes = texto.size() == 7 ? unsigned(std::atoi(texto.substr(5, 2).c_str())) : 12;
    // The calendar supplies the last day, so "2028-02" ends on the 29th and "2027-02" on the 28th.
    const year_month_day_last ultimo{year(ano), month_day_last{month(mes)}};
    char data[16];
    std::snprintf(data, sizeof data, "%04d-%02u-%02u", ano, mes, unsigned(ultimo.day()));
    return data;
}

// The finished sales' lines of one location and product, for what they took out.
template<class F>
void ParaCadaLinhaVendida(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdUnidade, int AIdLocal,
                          int AIdProduto, F &&AFuncao)
{
    // AFuncao receives the sale and the line's sequence instead of the line, because a sale keeps
    // its lots and serial numbers in lists of its own that refer to lines by sequence.
    for (const TVendaDocumentoSimulada &venda : DocumentosVendaSimulados(AEstado).Vendas) {
        if (venda.IdEmpresa != AIdEmpresa || venda.IdUnidade != AIdUnidade || venda.Situacao != "F")
            continue;
        for (const TLinhaVendaSimulada &linha : venda.Itens)
            if (linha.IdLocalEstoque == AIdLocal && linha.IdProduto == AIdProduto)
                AFuncao(venda, linha.Sequencia);
    }
}

// The finished stock documents' lines of one location and product, with the sign of their quantity.
template<class F>
void ParaCadaLinhaDeEstoque(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdUnidade, int AIdLocal,
                            int AIdProduto, F &&AFuncao)
{
    // Both families are visited, and the sign goes to AFuncao separately because the lots inside a
    // line carry absolute quantities.
    for (const auto &[rota, familia] : Estoque(AEstado).Familias)
        for (const TDocumentoEstoqueSimulado &documento : familia.Documentos) {
            if (documento.IdEmpresa != AIdEmpresa || documento.IdUnidade != AIdUnidade ||
                documento.IdLocal != AIdLocal || documento.Situacao != "F")
                continue;
            for (const TJSON &item : documento.Itens)
                if (item["id_produto"].get<int>() == AIdProduto)
                    AFuncao(item, *LerDecimalEscalado(item, "quantidade_apresentacao", 6, true) < 0 ? -1 : 1);
        }
}

} // namespace

// Adds up each lot of one product at one location from finished documents, subtracts the finished
// sales and returns those with something left. Quantities are in millionths of the base unit, and
// the lots come in the order they were first met.
std::vector<TLoteComSaldoSimulado> LotesComSaldoSimulados(TEstadoSimulador &AEstado, int AIdEmpresa,
                                                          int AIdUnidade, int AIdLocal, int AIdProduto)
{
    std::vector<TLoteComSaldoSimulado> lotes;
    // Finds the lot's entry or adds one with balance 0. Adding may move the vector's elements, so
    // the reference must be used before the next call.
    const auto lote = [&lotes](std::int64_t AId) -> TLoteComSaldoSimulado & {
        for (TLoteComSaldoSimulado &outro : lotes)
            if (outro.IdProdutoLote == AId)
                return outro;
        lotes.push_back({AId, {}, {}, 0});
        return lotes.back();
    };
    ParaCadaLinhaDeEstoque(
        AEstado, AIdEmpresa, AIdUnidade, AIdLocal, AIdProduto, [&lote](const TJSON &AItem, int ASinal) {
            for (const TJSON &entrada : AItem["lotes"]) {
                TLoteComSaldoSimulado &registro = lote(entrada["id_produto_lote"].get<std::int64_t>());
                registro.Codigo = entrada["codigo_lote"].get<std::string>();
                registro.ValidoAte = UltimoDiaDaDataParcial(entrada["valido_ate"]);
                // The line's sign is applied to the lot's absolute quantity: the demo's L2611 gets
                // +120 from the opening stock and -3 from the adjustment.
                registro.SaldoBase += ASinal * *LerDecimalEscalado(entrada, "quantidade_base", 6);
            }
        });
    ParaCadaLinhaVendida(AEstado, AIdEmpresa, AIdUnidade, AIdLocal, AIdProduto,
                         [&lote](const TVendaDocumentoSimulada &AVenda, int ASequencia) {
                             for (const TSaidaLoteVendaSimulada &saida : AVenda.Lotes)
                                 if (saida.Sequencia == ASequencia)
                                     lote(saida.IdProdutoLote).SaldoBase -= saida.QuantidadeBase;
                         });
    // Done last, because a lot's running total can pass through zero or below while movements are
    // still being added.
    std::erase_if(lotes, [](const TLoteComSaldoSimulado &ALote) { return ALote.SaldoBase <= 0; });
    return lotes;
}

// A serial number is either present or gone, so this keeps a list instead of sums: a line with
// positive quantity puts its numbers in, and a negative line or a finished sale takes them out.
std::vector<TSerieComSaldoSimulada> SeriesComSaldoSimuladas(TEstadoSimulador &AEstado, int AIdEmpresa,
                                                            int AIdUnidade, int AIdLocal, int AIdProduto)
{
    std::vector<TSerieComSaldoSimulada> series;
    const auto retirar = [&series](std::int64_t AId) {
        std::erase_if(series, [AId](const TSerieComSaldoSimulada &ASerie) {
            return ASerie.IdProdutoNumeroSerie == AId;
        });
    };
    ParaCadaLinhaDeEstoque(
        AEstado, AIdEmpresa, AIdUnidade, AIdLocal, AIdProduto, [&](const TJSON &AItem, int ASinal) {
            for (const TJSON &entrada : AItem["series"]) {
                const std::int64_t id = entrada["id_produto_numero_serie"].get<std::int64_t>();
                // Removed before it is possibly added again, so a number named by several incoming
                // lines appears once, with the data of the last one visited.
                retirar(id);
                if (ASinal < 0)
                    continue;
                TSerieComSaldoSimulada serie{id,
                                             entrada["numero_serie"].get<std::string>(),
                                             0,
                                             entrada["codigo_lote"].get<std::string>(),
                                             {}};
                // The serial entry stores only the lot's code, so the lot id and validity come
                // from the lot of that code in the same line. For a product without lots nothing
                // matches, and the id stays 0.
                for (const TJSON &lote : AItem["lotes"])
                    if (lote["codigo_lote"] == serie.CodigoLote) {
                        serie.IdProdutoLote = lote["id_produto_lote"].get<std::int64_t>();
                        serie.LoteValidoAte = UltimoDiaDaDataParcial(lote["valido_ate"]);
                    }
                series.push_back(std::move(serie));
            }
        });
    ParaCadaLinhaVendida(AEstado, AIdEmpresa, AIdUnidade, AIdLocal, AIdProduto,
                         [&retirar](const TVendaDocumentoSimulada &AVenda, int ASequencia) {
                             for (const TSaidaSerieVendaSimulada &saida : AVenda.Series)
                                 if (saida.Sequencia == ASequencia)
                                     retirar(saida.IdProdutoNumeroSerie);
                         });
    return series;
}

// The complete record of every location of the company, across its units and including inactive
// ones, with the version the register needs for its own conflict check.
std::vector<TLocalEstoqueCadastroSimulado> LocaisEstoqueCadastroSimulados(TEstadoSimulador &AEstado,
                                                                          int AIdEmpresa)
{
    std::vector<TLocalEstoqueCadastroSimulado> locais;
    for (const TLocalEstoqueSimulado &local : Estoque(AEstado).Locais)
        if (local.IdEmpresa == AIdEmpresa)
            locais.push_back({local.Id, local.IdEmpresa, local.IdUnidade, local.Uuid, local.Codigo,
                              local.Descricao, local.IdTipo, local.Principal, local.PermiteVenda, local.Ativo,
                              local.Versao});
    return locais;
}

// Creates or replaces a location. An Id of 0 creates one, and so does an Id that is not found,
// which is then replaced by the next free one. The return value carries the final Id, so the
// caller should go on with it and not with its own copy.
TLocalEstoqueCadastroSimulado GravarLocalEstoqueSimulado(TEstadoSimulador &AEstado,
                                                         TLocalEstoqueCadastroSimulado ALocal)
{
    std::vector<TLocalEstoqueSimulado> &locais = Estoque(AEstado).Locais;
    auto guardado =
        std::find_if(locais.begin(), locais.end(), [&ALocal](const TLocalEstoqueSimulado &ALocalGuardado) {
            return ALocal.Id > 0 && ALocalGuardado.Id == ALocal.Id;
        });
    if (guardado == locais.end()) {
        // The highest id is sought over all companies, because location ids form a single
        // sequence.
        int ultimoId = 0;
        for (const TLocalEstoqueSimulado &local : locais)
            ultimoId = std::max(ultimoId, local.Id);
        ALocal.Id = ultimoId + 1;
        locais.emplace_back();
        // Taken again because adding an element may move the vector, which would leave the earlier
        // iterator dangling.
        guardado = std::prev(locais.end());
    }
    // Every field is overwritten, Uuid and Versao included. The caller therefore hands over a
    // complete record with the version already raised; a field left at its default would wipe the
    // stored value.
    guardado->Id = ALocal.Id;
    guardado->IdEmpresa = ALocal.IdEmpresa;
    guardado->IdUnidade = ALocal.IdUnidade;
    guardado->Codigo = ALocal.Codigo;
    guardado->Descricao = ALocal.Descricao;
    guardado->Ativo = ALocal.Ativo;
    guardado->Principal = ALocal.Principal;
    guardado->IdTipo = ALocal.IdTipo;
    guardado->PermiteVenda = ALocal.PermiteVenda;
    guardado->Uuid = ALocal.Uuid;
    guardado->Versao = ALocal.Versao;
    return ALocal;
}

// Removes the location without looking at documents, and does nothing when no location matches.
// LocalEstoqueEmDocumentoSimulado answers beforehand whether a document still names it.
void ExcluirLocalEstoqueSimulado(TEstadoSimulador &AEstado, int AIdEmpresa, int AId)
{
    std::erase_if(Estoque(AEstado).Locais, [&](const TLocalEstoqueSimulado &ALocal) {
        return ALocal.IdEmpresa == AIdEmpresa && ALocal.Id == AId;
    });
}

// Pending documents count as well as finished ones, in both families, since a pending one would
// also lose the location it shows.
bool LocalEstoqueEmDocumentoSimulado(TEstadoSimulador &AEstado, int AIdEmpresa, int AId)
{
    for (const auto &[rota, familia] : Estoque(AEstado).Familias)
        for (const TDocumentoEstoqueSimulado &documento : familia.Documentos)
            if (documento.IdEmpresa == AIdEmpresa && documento.IdLocal == AId)
                return true;
    return false;
}

// --- Lot records: what the lots page lists and corrects

namespace {

// The lot records themselves, in an area apart from TEstoqueSimulado. There, Lotes is merely an
// index from code to id; the id is what ties the two together.
struct TLotesRegistradosSimulados
{
    std::vector<TLoteSimulado> Lotes; // in the order they were created
};

} // namespace

// Adds a record under an id the caller has already drawn, and does not check for duplicates.
// LinhaDocumentoDoCorpo calls it once per new code, which keeps index and records in step.
void RegistrarLoteSimulado(TEstadoSimulador &AEstado, const TLoteNovoSimulado &ALote)
{
    TLoteSimulado lote;
    lote.Id = ALote.Id;
    lote.UUID = NovoUUIDSimulador();
    lote.IdEmpresa = ALote.IdEmpresa;
    lote.IdProduto = ALote.IdProduto;
    lote.Codigo = ALote.Codigo;
    lote.FabricadoEm = ALote.FabricadoEm;
    lote.ValidoAte = ALote.ValidoAte;
    AEstado.Area<TLotesRegistradosSimulados>().Lotes.push_back(std::move(lote));
}

// Hands out the stored vector itself, so edits through it take effect directly. A changed code
// must also go through RenomearLoteSimulado, or the index keeps the old one.
std::vector<TLoteSimulado> &LotesSimulados(TEstadoSimulador &AEstado)
{
    return AEstado.Area<TLotesRegistradosSimulados>().Lotes;
}

// Moves the index entry to the new code and leaves the lot record alone. Without this step, the
// next document naming the new code would open a second lot.
void RenomearLoteSimulado(TEstadoSimulador &AEstado, const TLoteSimulado &ALote,
                          const std::string &ACodigoNovo)
{
    auto &codigos = Estoque(AEstado).Lotes;
    // The old key is built from ALote, so it must still hold the old code at this point; if the
    // record were renamed first, the old entry would stay and keep leading to this lot.
    codigos.erase({ALote.IdEmpresa, ALote.IdProduto, ALote.Codigo});
    // Replaces an entry that already exists for the new code, so the caller has to rule out
    // another lot of the same product with that code first.
    codigos[{ALote.IdEmpresa, ALote.IdProduto, ACodigoNovo}] = ALote.Id;
}
