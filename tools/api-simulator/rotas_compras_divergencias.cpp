/*
 * Simulates the register of supplier divergences: the shortages and surpluses recorded for a
 * finished purchase entry, settled by the client in one or more steps. Finished entries come in
 * through RegistrarDivergenciasEntradaSimulada, which keeps each entry as a possible origin of
 * settlements and copies it into its divergences; the routes then list, read and settle them. All
 * of this works on one TDivergenciasSimuladas kept in the simulator's state. Client settlements
 * and demo ones both pass through Resolver, the one place where the settling rules are checked.
 * The demo's finished entry must already be registered when RegistrarRotasComprasDivergencias
 * runs, because that call settles two of its divergences before it adds the routes.
 */
#include "tools/api-simulator/rotas_compras_divergencias.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_simulador.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string GRotaDivergencias = "/compras/divergencias";

// Amounts are whole numbers of 10^-scale: quantities 6, money 2.
struct TAcertoSimulado
{
    std::int64_t Id = 0;
    // Counts from 1 within the divergence; Resolver assigns it.
    int Sequencia = 0;
    std::string Motivo;
    // At these scales 2.5 units are held as 2500000 and 12.34 of money as 1234.
    std::int64_t Quantidade = 0;
    std::int64_t Valor = 0;
    std::int64_t IdEntradaOrigem = 0; // 0: none
    // Copied from the origin when settling, so the answer can still show it after that entry has
    // been reversed and dropped from Finalizadas.
    std::int64_t NumeroEntradaOrigem = 0;
    std::string Observacao;
    TUsuarioAcaoSimulada Resolucao;
};

struct TDivergenciaFornecedorSimulada
{
    std::int64_t Id = 0;
    // A copy of the entry, not a link to it: a later change to the entry has to be written here
    // too, as DatarDivergenciasEntradaSimulada does.
    TEntradaFinalizadaSimulada Entrada;
    int Sequencia = 0; // within the entry
    // What was found when the entry was finished. Settling leaves it untouched, and the open
    // balances are worked out from it.
    TDivergenciaApuradaSimulada Apurada;
    std::vector<TAcertoSimulado> Acertos;

    // What was settled is the settlements' sum, never a second figure to keep in step.
    std::int64_t QuantidadeResolvida() const
    {
        std::int64_t soma = 0;
        for (const TAcertoSimulado &acerto : Acertos)
            soma += acerto.Quantidade;
        return soma;
    }
    std::int64_t ValorResolvido() const
    {
        std::int64_t soma = 0;
        for (const TAcertoSimulado &acerto : Acertos)
            soma += acerto.Valor;
        return soma;
    }
    // This balance alone decides whether the divergence is open, both for the list's filter and
    // for Resolver. With a base of 10000000 and settlements of 4000000 the answer is 6000000.
    std::int64_t QuantidadePendente() const
    {
        // The template argument is spelled out because the literal 0 is an int and std::max could
        // not deduce one common type.
        return std::max<std::int64_t>(0, Apurada.QuantidadeBase - QuantidadeResolvida());
    }
    std::int64_t ValorPendente() const { return std::max<std::int64_t>(0, Apurada.Valor - ValorResolvido()); }
};

struct TDivergenciasSimuladas
{
    // Each counter starts one below its first id because it is incremented before use. Demo
    // records and client records count apart, so the amount of demo data does not shift the ids a
    // client sees.
    std::int64_t UltimoId = GPrimeiroIdDocumento - 1;
    std::int64_t UltimoIdDemonstracao = GPrimeiroIdDemonstracao - 1;
    std::int64_t UltimoIdAcerto = GPrimeiroIdDocumento - 1;
    std::int64_t UltimoIdAcertoDemonstracao = GPrimeiroIdDemonstracao - 1;
    std::vector<TDivergenciaFornecedorSimulada> Divergencias;
    std::vector<TEntradaFinalizadaSimulada> Finalizadas; // the entries a settlement may name as its origin
};

// Answers a reference into the state, so what one request changes is there for the next.
TDivergenciasSimuladas &Dados(TEstadoSimulador &AEstado)
{
    return AEstado.Area<TDivergenciasSimuladas>();
}

// The settlement motives and the divergence types they settle, in the order the client offers them.
struct TMotivoAcertoSimulado
{
    const char *Codigo;
    bool Falta;
    bool Sobra;
    bool ExigeEntradaOuObservacao; // new goods or a new document: the settlement must say which
};

// DESFAZIMENTO is the only motive that settles both a shortage and a surplus. A code missing from
// this table is refused by Resolver.
constexpr TMotivoAcertoSimulado GMotivos[] = {
    {"COMPLEMENTO", true, false, true},  {"ABATIMENTO", true, false, false},
    {"CREDITO", true, false, false},     {"REEMBOLSO", true, false, false},
    {"SUBSTITUICAO", true, false, true}, {"NOTA_COMPLEMENTAR", false, true, true},
    {"DEVOLUCAO", false, true, false},   {"DESFAZIMENTO", true, true, true},
};

// The match is exact, including upper case: "abatimento" finds nothing. The pointer leads into the
// constant table, so nobody has to free it; nullptr means an unknown code.
const TMotivoAcertoSimulado *Motivo(const std::string &ACodigo)
{
    const auto motivo =
        std::find_if(std::begin(GMotivos), std::end(GMotivos),
                     [&ACodigo](const TMotivoAcertoSimulado &A) { return ACodigo == A.Codigo; });
    return motivo == std::end(GMotivos) ? nullptr : motivo;
}

// --- Answers.

TJSON LinhaDivergenciaJSON(const TDivergenciaFornecedorSimulada &ADivergencia)
{
    const TDivergenciaApuradaSimulada &apurada = ADivergencia.Apurada;
    // These fields serve both as a row of the list and as the start of the full answer, so a field
    // added here appears in both.
    return TJSON{{"id_compra_divergencia", ADivergencia.Id},
                 {"id_compra_entrada", ADivergencia.Entrada.Id},
                 {"numero_entrada", ADivergencia.Entrada.Numero},
                 {"id_fornecedor", ADivergencia.Entrada.IdFornecedor},
                 {"nome_fornecedor", ADivergencia.Entrada.NomeFornecedor},
                 {"id_produto", apurada.IdProduto},
                 {"codigo_interno", apurada.CodigoInterno},
                 {"descricao_produto", apurada.DescricaoProduto},
                 {"sigla_unidade_medida", apurada.SiglaUnidadeMedida},
                 {"casas_decimais_quantidade", apurada.CasasDecimaisQuantidade},
                 {"tipo_divergencia", apurada.Tipo},
                 {"quantidade_base", TextoDecimalEscalado(apurada.QuantidadeBase, 6)},
                 {"valor_divergente", TextoDecimalEscalado(apurada.Valor, 2)},
                 {"quantidade_resolvida", TextoDecimalEscalado(ADivergencia.QuantidadeResolvida(), 6)},
                 {"valor_resolvido", TextoDecimalEscalado(ADivergencia.ValorResolvido(), 2)},
                 {"reconhecido_em_utc", TextoInstanteUtcSimulador(ADivergencia.Entrada.FinalizadaEm)}};
}

// An origin of 0 means none, which is why both origin fields go through IdOuNulo.
TJSON AcertoJSON(const TAcertoSimulado &AAcerto)
{
    return TJSON{{"id_compra_divergencia_resolucao", AAcerto.Id},
                 {"sequencia", AAcerto.Sequencia},
                 {"motivo", AAcerto.Motivo},
                 {"quantidade_base", TextoDecimalEscalado(AAcerto.Quantidade, 6)},
                 {"valor_resolvido", TextoDecimalEscalado(AAcerto.Valor, 2)},
                 {"id_compra_entrada_origem", IdOuNulo(AAcerto.IdEntradaOrigem)},
                 {"numero_entrada_origem", IdOuNulo(AAcerto.NumeroEntradaOrigem)},
                 {"observacao", AAcerto.Observacao},
                 {"id_usuario", AAcerto.Resolucao.Id},
                 {"nome_usuario", AAcerto.Resolucao.Nome},
                 {"resolvido_em_utc", TextoInstanteUtcSimulador(AAcerto.Resolucao.Em)}};
}

// Extends the list's row with the entry's and document's details and the settlements, in the order
// they were made.
TJSON DivergenciaRegistradaJSON(const TDivergenciaFornecedorSimulada &ADivergencia)
{
    const TDivergenciaApuradaSimulada &apurada = ADivergencia.Apurada;
    TJSON acertos = TJSON::array();
    for (const TAcertoSimulado &acerto : ADivergencia.Acertos)
        acertos.push_back(AcertoJSON(acerto));
    TJSON divergencia = LinhaDivergenciaJSON(ADivergencia);
    divergencia["id_empresa"] = ADivergencia.Entrada.IdEmpresa;
    divergencia["id_unidade_operacional"] = ADivergencia.Entrada.IdUnidade;
    divergencia["cpf_cnpj_fornecedor"] = ADivergencia.Entrada.CPFouCNPJFornecedor;
    divergencia["sequencia"] = ADivergencia.Sequencia;
    divergencia["id_compra_documento_item"] = apurada.IdItemDocumento;
    divergencia["id_compra_entrada_item"] = IdOuNulo(apurada.IdItemEntrada);
    divergencia["numero_documento"] = apurada.NumeroDocumento;
    divergencia["id_usuario_reconhecimento"] = ADivergencia.Entrada.IdUsuario;
    divergencia["nome_usuario_reconhecimento"] = ADivergencia.Entrada.NomeUsuario;
    // A divergence keeps no note of its own; notes belong to the settlements, so this field is
    // sent empty.
    divergencia["observacao"] = std::string();
    divergencia["resolucoes"] = std::move(acertos);
    return divergencia;
}

// --- Settling.

// A settlement as the client writes it; amounts as text with at most 6 and 2 decimals.
struct TPedidoAcertoSimulado
{
    std::string Motivo;
    std::int64_t Quantidade = 0;
    std::int64_t Valor = 0;
    // Stays 0 when the field is absent or null, and Resolver reads 0 as no origin.
    std::int64_t IdEntradaOrigem = 0;
    std::string Observacao;
};

// Accepts a negative amount on purpose, so that Resolver can refuse it with its own code,
// QUANTIDADE_INVALIDA or VALOR_INVALIDO, instead of a general field error.
std::int64_t DecimalComSinal(const TJSON &ACorpo, const char *ANome, int ACasas)
{
    // Called only for its checks, since the result is dropped; the scaled whole number comes from
    // the next call.
    LerDecimal(ACorpo, ANome, std::size_t(ACasas));
    const auto valor = LerDecimalEscalado(ACorpo, ANome, ACasas, true);
    if (!valor)
        throw Invalido("CAMPO_INVALIDO", std::string("Campo inválido: ") + ANome + ".");
    return *valor;
}

// Checks only the form of the fields. Whether the motive, amounts and origin suit the divergence
// is left to Resolver, which knows the balances.
TPedidoAcertoSimulado AcertoDoCorpo(const TJSON &ACorpo)
{
    TPedidoAcertoSimulado pedido;
    pedido.Motivo = LerTexto(ACorpo, "motivo");
    pedido.Quantidade = DecimalComSinal(ACorpo, "quantidade_base", 6);
    pedido.Valor = DecimalComSinal(ACorpo, "valor_resolvido", 2);
    const auto origem = ACorpo.find("id_compra_entrada_origem");
    if (origem != ACorpo.end() && !origem->is_null()) {
        // Text such as "5" and a fraction such as 5.0 are both refused, as neither is a JSON
        // integer.
        if (!origem->is_number_integer())
            throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                                "O campo \"id_compra_entrada_origem\" deve ser um número inteiro ou nulo.");
        pedido.IdEntradaOrigem = origem->get<std::int64_t>();
    }
    pedido.Observacao = TextoOpcional(ACorpo, "observacao");
    return pedido;
}

// Company, unit and supplier must all match those of the divergence, so another supplier's entry
// gives nullptr just like an unknown id. The pointer leads into Finalizadas and holds only until
// that list changes.
const TEntradaFinalizadaSimulada *OrigemDoAcerto(const TDivergenciasSimuladas &ADados,
                                                 const TDivergenciaFornecedorSimulada &ADivergencia,
                                                 std::int64_t AIdEntrada)
{
    for (const TEntradaFinalizadaSimulada &entrada : ADados.Finalizadas)
        if (entrada.Id == AIdEntrada && entrada.IdEmpresa == ADivergencia.Entrada.IdEmpresa &&
            entrada.IdUnidade == ADivergencia.Entrada.IdUnidade &&
            entrada.IdFornecedor == ADivergencia.Entrada.IdFornecedor)
            return &entrada;
    return nullptr;
}

// Every rule is checked before anything changes, so a refused settlement leaves the divergence as it was.
// ADemonstracao: a settlement of the demo's, numbered with the demo's ids.
void Resolver(TDivergenciasSimuladas &ADados, TDivergenciaFornecedorSimulada &ADivergencia,
              const TPedidoAcertoSimulado &APedido, const TUsuarioAcaoSimulada &AUsuario, bool ADemonstracao)
{
    // Comes first, so a divergence with nothing left answers 409 whatever motive or amounts were
    // sent.
    if (ADivergencia.QuantidadePendente() == 0)
        throw ERespostaErro(409, "DIVERGENCIA_RESOLVIDA", "Esta divergência já foi totalmente acertada.");
    const TMotivoAcertoSimulado *motivo = Motivo(APedido.Motivo);
    if (!motivo)
        throw Invalido("MOTIVO_INVALIDO", "Motivo de acerto desconhecido: \"" + APedido.Motivo + "\".");
    // Only "F" counts as a shortage; any other type is treated as a surplus here.
    const bool falta = ADivergencia.Apurada.Tipo == "F";
    // Looks at the one column that fits the type: DEVOLUCAO on a shortage is refused because its
    // Falta is false, while DESFAZIMENTO passes for both.
    if (falta ? !motivo->Falta : !motivo->Sobra)
        throw Invalido("MOTIVO_NAO_PERMITIDO",
                       "O motivo " + APedido.Motivo + " não acerta uma " + (falta ? "falta" : "sobra") + ".");
    // Zero is refused as well, so every settlement brings the quantity balance down.
    if (APedido.Quantidade <= 0)
        throw Invalido("QUANTIDADE_INVALIDA", "Informe quanto está sendo acertado.");
    // Keeps the settled sum from passing the base quantity. With 10000000 found and 4000000
    // settled, 6000000 is accepted and closes the divergence, while 6000001 is refused.
    if (APedido.Quantidade > ADivergencia.QuantidadePendente())
        throw Invalido("QUANTIDADE_ACIMA_DO_SALDO",
                       "O acerto é maior do que o saldo em aberto da divergência.");
    // Unlike the quantity, a value of zero is allowed.
    if (APedido.Valor < 0)
        throw Invalido("VALOR_INVALIDO", "O valor acertado não pode ser negativo.");
    // The value has its own balance and need not be in proportion to the quantity being settled.
    if (APedido.Valor > ADivergencia.ValorPendente())
        throw Invalido("VALOR_ACIMA_DO_SALDO", "O valor acertado é maior do que o valor em aberto.");
    const TEntradaFinalizadaSimulada *origem = nullptr;
    if (APedido.IdEntradaOrigem != 0) {
        origem = OrigemDoAcerto(ADados, ADivergencia, APedido.IdEntradaOrigem);
        if (!origem)
            throw Invalido("ENTRADA_ORIGEM_INVALIDA",
                           "A entrada que resolveu deve ser uma entrada finalizada do mesmo fornecedor.");
    }
    // Either one is enough: a valid origin entry or a written note.
    if (motivo->ExigeEntradaOuObservacao && !origem && APedido.Observacao.empty())
        throw Invalido("ENTRADA_OU_OBSERVACAO_OBRIGATORIA",
                       "Esse motivo pressupõe mercadoria ou nota nova. Aponte a entrada que resolveu, ou "
                       "escreva o que aconteceu.");
    TAcertoSimulado acerto;
    // The id is taken only after all the checks, so a refused settlement uses up no number.
    acerto.Id = ADemonstracao ? ++ADados.UltimoIdAcertoDemonstracao : ++ADados.UltimoIdAcerto;
    // Settlements are only ever appended, so the size plus one cannot repeat a sequence.
    acerto.Sequencia = int(ADivergencia.Acertos.size()) + 1;
    acerto.Motivo = APedido.Motivo;
    acerto.Quantidade = APedido.Quantidade;
    acerto.Valor = APedido.Valor;
    acerto.IdEntradaOrigem = origem ? origem->Id : 0;
    acerto.NumeroEntradaOrigem = origem ? origem->Numero : 0;
    acerto.Observacao = APedido.Observacao;
    // The moment comes from the caller inside AUsuario, which lets the demo date its settlements
    // in the past.
    acerto.Resolucao = AUsuario;
    ADivergencia.Acertos.push_back(std::move(acerto));
}

// --- Routes.

TDivergenciaFornecedorSimulada &DivergenciaDoCaminho(TEstadoSimulador &AEstado,
                                                     const TSessaoSimulada &ASessao,
                                                     const httplib::Request &APedido)
{
    const std::int64_t id = Id64DoCaminho(APedido);
    // A divergence of another company or unit gets the same 404 as an id that does not exist.
    for (TDivergenciaFornecedorSimulada &divergencia : Dados(AEstado).Divergencias)
        if (divergencia.Id == id && divergencia.Entrada.IdEmpresa == ASessao.IdEmpresa &&
            divergencia.Entrada.IdUnidade == ASessao.IdUnidade)
            return divergencia;
    // matches[1] is the id as written in the path, so a route that uses this method needs the id
    // as its first capture group.
    throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                        "Divergência " + APedido.matches[1].str() + " não encontrada.");
}

// An optional one-letter filter of the list: empty, or one of AValidos (400 otherwise).
std::string Filtro(const httplib::Request &APedido, const char *ANome, const std::string &AValidos)
{
    const std::string valor = APedido.get_param_value(ANome);
    // The length is tested because find alone would accept "PR" as a piece of itself. The message
    // names the first and last letters, so AValidos is expected to hold exactly two.
    if (!valor.empty() && (valor.size() != 1 || AValidos.find(valor) == std::string::npos))
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O parâmetro \"") + ANome + "\" deve ser " + AValidos.front() + ", " +
                                AValidos.back() + " ou vazio.");
    return valor;
}

void ListarDivergencias(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                        httplib::Response &AResposta)
{
    const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "COMPRA_DIVERGENCIA.CONSULTAR");
    // P keeps the divergences with an open quantity, R those without, and empty keeps both. A bad
    // filter answers 400 before any record is looked at.
    const std::string situacao = Filtro(APedido, "situacao", "PR");
    const std::string tipo = Filtro(APedido, "tipo", "FS");
    // The default of 0 means any supplier.
    const int idFornecedor = LerParametroInteiro(APedido, "id_fornecedor", 0, 0, GIdMaximo);
    const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
    // Pointers avoid copying each divergence with its settlements; they hold because nothing is
    // added to the list while this request is answered.
    std::vector<const TDivergenciaFornecedorSimulada *> encontradas;
    for (const TDivergenciaFornecedorSimulada &divergencia : Dados(AEstado).Divergencias) {
        const TDivergenciaApuradaSimulada &apurada = divergencia.Apurada;
        // The tests that drop a record come first; a filter left empty drops nothing.
        if (divergencia.Entrada.IdEmpresa != sessao.IdEmpresa ||
            divergencia.Entrada.IdUnidade != sessao.IdUnidade ||
            (situacao == "P" && divergencia.QuantidadePendente() == 0) ||
            (situacao == "R" && divergencia.QuantidadePendente() > 0) ||
            (!tipo.empty() && apurada.Tipo != tipo) ||
            (idFornecedor > 0 && divergencia.Entrada.IdFornecedor != idFornecedor))
            continue;
        // One match among supplier name, product description and internal code is enough.
        if (pesquisa.empty() || Contem(divergencia.Entrada.NomeFornecedor, pesquisa) ||
            Contem(apurada.DescricaoProduto, pesquisa) || Contem(apurada.CodigoInterno, pesquisa))
            encontradas.push_back(&divergencia);
    }
    // The most recently recognised first; an entry's divergences in their own order.
    std::sort(encontradas.begin(), encontradas.end(),
              [](const TDivergenciaFornecedorSimulada *A, const TDivergenciaFornecedorSimulada *B) {
                  // The entry's id breaks a tie between entries finished at the same instant,
                  // which keeps the rows of each entry together and the page order stable between
                  // requests.
                  if (A->Entrada.FinalizadaEm != B->Entrada.FinalizadaEm)
                      return A->Entrada.FinalizadaEm > B->Entrada.FinalizadaEm;
                  if (A->Entrada.Id != B->Entrada.Id)
                      return A->Entrada.Id > B->Entrada.Id;
                  return A->Sequencia < B->Sequencia;
              });
    ResponderPaginaSimulada(
        AResposta, APedido, encontradas,
        [](const TDivergenciaFornecedorSimulada *ADivergencia) {
            return LinhaDivergenciaJSON(*ADivergencia);
        },
        "divergencias");
}

void RegistrarRotasDivergencias(TRotasSimulador &ARotas)
{
    ARotas.Get(GRotaDivergencias, ListarDivergencias);

    ARotas.Get(GRotaDivergencias + "/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                 httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "COMPRA_DIVERGENCIA.CONSULTAR");
        ResponderJSON(AResposta, DivergenciaRegistradaJSON(DivergenciaDoCaminho(AEstado, sessao, APedido)));
    });

    ARotas.Post(GRotaDivergencias + "/(\\d+)/resolver", [](TEstadoSimulador &AEstado,
                                                           const httplib::Request &APedido,
                                                           httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoPermitida(AEstado, APedido, "COMPRA_DIVERGENCIA.RESOLVER");
        // The order sets which error wins: permission, then 404 for the divergence, then the form
        // of the body, then the settling rules.
        TDivergenciaFornecedorSimulada &divergencia = DivergenciaDoCaminho(AEstado, sessao, APedido);
        const TPedidoAcertoSimulado pedido = AcertoDoCorpo(LerCorpoJSON(APedido));
        Resolver(Dados(AEstado), divergencia, pedido, UsuarioAcaoSimulada(AEstado, sessao.IdUsuario), false);
        // Sends the whole divergence back, so the client gets the new settled sums without a
        // second request.
        ResponderJSON(AResposta, DivergenciaRegistradaJSON(divergencia), 201);
    });
}

// --- Demo: of the demo's finished entry, the last shortage is settled in part and the last surplus whole, a
// day and two after it was finished; the others stay open.
void CarregarDemonstracaoDivergencias(TEstadoSimulador &AEstado)
{
    TDivergenciasSimuladas &dados = Dados(AEstado);
    std::vector<TDivergenciaFornecedorSimulada *> faltas, sobras;
    for (TDivergenciaFornecedorSimulada &divergencia : dados.Divergencias)
        if (divergencia.Entrada.Demonstracao)
            (divergencia.Apurada.Tipo == "F" ? faltas : sobras).push_back(&divergencia);
    // Two of each type are required so that one shortage and one surplus stay open after the last
    // of each is settled. Too few stops the registration of the routes with an exception.
    if (faltas.size() < 2 || sobras.size() < 2)
        throw std::runtime_error("Dados de demonstração de divergências incompletos.");
    // The references stay good through both calls, because Resolver appends to a divergence's
    // settlements and never to the list of divergences.
    TDivergenciaFornecedorSimulada &falta = *faltas.back();
    TDivergenciaFornecedorSimulada &sobra = *sobras.back();
    TUsuarioAcaoSimulada usuario = UsuarioAcaoSimulada(AEstado, 1);
    TPedidoAcertoSimulado abatimento;
    abatimento.Motivo = "ABATIMENTO";
    // Two fifths of the shortage, multiplied before dividing so that little is lost to
    // whole-number division: 10000000 gives 4000000.
    abatimento.Quantidade = falta.Apurada.QuantidadeBase * 2 / 5;
    // The same share of the value: 5000 * 4000000 / 10000000 is 2000, or 20.00. The product is
    // taken in 128 bits because money times a quantity scaled by a million can exceed 64.
    abatimento.Valor = DividirArredondandoPar(__int128(falta.Apurada.Valor) * abatimento.Quantidade,
                                              falta.Apurada.QuantidadeBase);
    abatimento.Observacao = "Abatimento combinado por telefone com o representante.";
    // Has to be set before each call, since Resolver copies the user together with the moment.
    usuario.Em = falta.Entrada.FinalizadaEm + std::chrono::days(1);
    Resolver(dados, falta, abatimento, usuario, true);
    TPedidoAcertoSimulado devolucao;
    devolucao.Motivo = "DEVOLUCAO";
    // The whole base quantity is accepted only while this surplus has no earlier settlement.
    devolucao.Quantidade = sobra.Apurada.QuantidadeBase;
    devolucao.Valor = sobra.Apurada.Valor;
    devolucao.Observacao = "Excedente devolvido na coleta seguinte.";
    usuario.Em = sobra.Entrada.FinalizadaEm + std::chrono::days(2);
    Resolver(dados, sobra, devolucao, usuario, true);
}

} // namespace

void RegistrarRotasComprasDivergencias(TRotasSimulador &ARotas)
{
    CarregarDemonstracaoDivergencias(ARotas.Estado());
    RegistrarRotasDivergencias(ARotas);
}

// Files what was found when an entry was finished. It may enlarge the list of divergences, so
// pointers or references into that list must not be kept across this call.
void RegistrarDivergenciasEntradaSimulada(TEstadoSimulador &AEstado,
                                          const TEntradaFinalizadaSimulada &AEntrada,
                                          const std::vector<TDivergenciaApuradaSimulada> &ADivergencias)
{
    TDivergenciasSimuladas &dados = Dados(AEstado);
    // Done even when no divergence was found, because an entry without any can still be the origin
    // that settles an earlier one.
    dados.Finalizadas.push_back(AEntrada);
    int sequencia = 0;
    for (const TDivergenciaApuradaSimulada &apurada : ADivergencias) {
        TDivergenciaFornecedorSimulada divergencia;
        divergencia.Id = AEntrada.Demonstracao ? ++dados.UltimoIdDemonstracao : ++dados.UltimoId;
        divergencia.Entrada = AEntrada;
        // Follows the order of ADivergencias, starting at 1 for each entry; the list uses it to
        // order the divergences of one entry.
        divergencia.Sequencia = ++sequencia;
        divergencia.Apurada = apurada;
        dados.Divergencias.push_back(std::move(divergencia));
    }
}

// Undoes an entry's registration, except for what was already settled: a divergence with at least
// one settlement stays, with its history. The entry itself always leaves Finalizadas, so new
// settlements can no longer name it as their origin.
void EstornarDivergenciasEntradaSimulada(TEstadoSimulador &AEstado, std::int64_t AIdEntrada)
{
    TDivergenciasSimuladas &dados = Dados(AEstado);
    std::erase_if(dados.Divergencias, [AIdEntrada](const TDivergenciaFornecedorSimulada &A) {
        return A.Entrada.Id == AIdEntrada && A.Acertos.empty();
    });
    std::erase_if(dados.Finalizadas,
                  [AIdEntrada](const TEntradaFinalizadaSimulada &A) { return A.Id == AIdEntrada; });
}

// Changes the finishing moment in every copy of the entry, the one in Finalizadas and those inside
// its divergences; missing the latter would leave the list ordered by the old moment. Settlements
// keep their own dates, so the demo's, worked out from this moment, do not follow a later change.
// An unknown id changes nothing.
void DatarDivergenciasEntradaSimulada(TEstadoSimulador &AEstado, std::int64_t AIdEntrada,
                                      TInstanteSimulador AFinalizadaEm)
{
    TDivergenciasSimuladas &dados = Dados(AEstado);
    for (TDivergenciaFornecedorSimulada &divergencia : dados.Divergencias)
        if (divergencia.Entrada.Id == AIdEntrada)
            divergencia.Entrada.FinalizadaEm = AFinalizadaEm;
    for (TEntradaFinalizadaSimulada &entrada : dados.Finalizadas)
        if (entrada.Id == AIdEntrada)
            entrada.FinalizadaEm = AFinalizadaEm;
}
