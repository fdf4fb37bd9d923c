/*
 * Simulates goods receipts: an entry holds the lines that arrived and the supplier's documents,
 * whose lines point at received lines by their position in the entry. Request bodies and NF-e XML
 * are parsed into these structures with amounts as scaled integers; totals, costs and divergences
 * are not stored but computed again from them when needed. An entry starts pending, when it can be
 * edited, counted or deleted, is then finished and may afterwards be reversed; those last two
 * steps also move the received quantity of the linked purchase order items and tell the supplier
 * divergences. Entries and their id counters live in one area of the simulator's state, shared by
 * the routes, the import, the demo and the generator. The demo entries pass through the same
 * parsing and life cycle as a client's, and need the purchase orders and stock locations to be
 * loaded first.
 */
#include "tools/api-simulator/rotas_compras_entradas.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/rotas_compras_divergencias.h"
#include "tools/api-simulator/rotas_compras_pedidos.h"
#include "tools/api-simulator/rotas_estoque.h"
#include "tools/api-simulator/rotas_pessoas.h"
#include "tools/api-simulator/rotas_simulador.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string GRotaEntradas = "/compras/entradas";

// Amounts are whole numbers of 10^-scale: quantities 6, prices 4, money 2, rates 6.
struct TItemEntradaSimulado
{
    // Drawn anew by NovosIds each time a body is applied, so an id read before an edit no longer
    // names the line after it. Links use the line's position instead.
    std::int64_t Id = 0;
    std::int64_t IdItemPedido = 0; // 0: none
    int IdLocal = 0;
    int IdApresentacao = 0;
    // Counted in the presentation, not in the base unit: 2.5 boxes are 2500000 here, and Base()
    // turns them into base units with the presentation's factor.
    std::int64_t Quantidade = 0; // 6
    std::string Observacao;
    // Parsed and checked once, when the body is read; EntradaJSON copies both lists into its
    // answer as they are.
    TJSON Lotes = TJSON::array(); // in the reading form
    TJSON Series = TJSON::array();
};

// One tax of a document line. Credito is the part of Valor that the company recovers: Valores()
// takes it off the cost, and adds Valor to the line's total unless the tax is ICMS, which the
// price already contains.
struct TTributoSimulado
{
    // "ICMS", "ICMS_ST" or "IPI": TributoDoCorpo refuses other texts and TributosXML produces just
    // these. Valores() tells ICMS from the rest by this text.
    std::string Tipo;
    std::string CodigoSituacao;
    std::int64_t Base = 0;     // 2
    std::int64_t Aliquota = 0; // 6
    std::int64_t Valor = 0;    // 2
    std::int64_t Credito = 0;  // 2
};

// A lot as the supplier's document states it. It is kept apart from the lots of the received line,
// which record what was registered on arrival, and the two are not compared here.
struct TLoteDocumentoSimulado
{
    std::string Codigo;
    std::int64_t Quantidade = 0; // 6
    std::string FabricadoEm;     // empty: none
    std::string ValidoAte;
};

// Ties the document line that holds it to one received line. A document line may have several
// links, and a received line may be linked from several document lines.
struct TVinculoSimulado
{
    // Position in the entry's Itens counted from 1, so index SequenciaEntrada - 1. It must stay
    // within the list: the readers use at() with it, and Conferir renumbers it when received lines
    // leave.
    int SequenciaEntrada = 0;
    // The base units this document line claims from the received line. It is a claim, not a proof
    // of arrival: Divergencias() hands out what really came.
    std::int64_t Base = 0; // 6
};

// One line of the supplier's document, with just what was typed or imported. Product value, total,
// cost and base quantity come from Valores().
struct TLinhaDocumentoSimulada
{
    std::int64_t Id = 0;
    int IdApresentacao = 0; // 0: a line of an imported invoice whose product was not recognised
    std::string CodigoFornecedor, DescricaoFornecedor, GTIN, UnidadeFornecedor;
    std::int64_t Quantidade = 0; // 6
    std::int64_t Preco = 0;      // 4
    // Amounts of this line at scale 2. They enter the line's total and cost in Valores(), while
    // TotalDocumento() uses the document's own charges and leaves these out.
    std::int64_t Desconto = 0, Frete = 0, Seguro = 0, Outras = 0;
    std::string CFOP, NCM, CEST, OrigemMercadoria;
    bool Bonificacao = false;
    std::string Observacao;
    std::vector<TTributoSimulado> Tributos;
    std::vector<TLoteDocumentoSimulado> Lotes;
    // Empty when nothing received matches the line, which Divergencias() then counts as wholly
    // missing, provided its product is identified.
    std::vector<TVinculoSimulado> Vinculos;
};

struct TParcelaDocumentoSimulada
{
    std::string Numero;
    std::string Vencimento;
    std::int64_t Valor = 0; // 2
};

// A supplier's document inside an entry. It has no situation, users or version of its own:
// DocumentoEntradaJSON answers the entry's.
struct TDocumentoSimulado
{
    std::int64_t Id = 0;
    std::string Uuid;
    // Chave is either empty or exactly 44 digits; both the body reader and the XML import see to
    // that, and the import compares it to find an NF-e entered before.
    std::string Tipo, Origem, Modelo, Serie, Numero, Chave;
    TInstanteSimulador EmitidoEm;
    // Charges of the document as a whole, at scale 2, on which TotalDocumento() and therefore the
    // check of the installments' sum rest.
    std::int64_t Frete = 0, Seguro = 0, Desconto = 0, Outras = 0;
    bool SemPagamento = false;
    std::string Observacao;
    std::vector<TLinhaDocumentoSimulada> Itens;
    std::vector<TParcelaDocumentoSimulada> Parcelas;
};

struct TEntradaSimulada
{
    std::int64_t Id = 0;
    std::string Uuid;
    int IdEmpresa = 0;
    int IdUnidade = 0;
    int IdFornecedor = 0;
    // Drawn from one counter for all companies and units. The number of a deleted entry is not
    // handed out again.
    std::int64_t Numero = 0;
    // "P" pending, "F" finished, "E" reversed. The moves are P to F and F to E; nothing leads back
    // to pending.
    std::string Situacao = "P";
    TInstanteSimulador RecebidoEm;
    std::string Observacao, MotivoEstorno;
    // An Id of 0 means the action has not taken place; EntradaJSON and the demo test it to know
    // whether there was a count or a reversal.
    TUsuarioAcaoSimulada Criacao, Finalizacao, Conferencia, Estorno;
    TInstanteSimulador AlteradoEm;
    // Goes up by one with an edit, a count, a finish and a reversal. The client sends back the
    // version it read, and ConferirVersao compares the two before the change.
    std::int64_t Versao = 1;
    std::vector<TItemEntradaSimulado> Itens;
    std::vector<TDocumentoSimulado> Documentos;
};

struct TEntradasSimuladas
{
    // Starts one below the first id, so that the first pre-increment yields exactly that id.
    std::int64_t UltimoId = GPrimeiroIdDocumento - 1;
    // Demo entries are numbered from a range of their own below GPrimeiroIdDocumento, which is how
    // EntregarDivergencias recognises them.
    std::int64_t UltimoIdDemonstracao = GPrimeiroIdDemonstracao - 1;
    // One counter for received lines, documents and document lines together, so an id is not
    // repeated among the three kinds.
    std::int64_t UltimoIdLinha = GPrimeiroIdDocumento - 1;
    std::int64_t UltimoNumero = 0;
    // Functions hand out references into this vector. Adding or erasing an entry may invalidate
    // them, so no reference may be kept across either.
    std::vector<TEntradaSimulada> Entradas;
};

// Returns the stored area itself and not a copy, since callers advance its counters and change its
// entries in place.
TEntradasSimuladas &Entradas(TEstadoSimulador &AEstado)
{
    return AEstado.Area<TEntradasSimuladas>();
}

// For a body or parameter of the wrong shape, answered with 400. A well-formed value that breaks a
// rule of the entry goes through Invalido instead.
ERespostaErro CorpoInvalido(const std::string &AMensagem)
{
    return ERespostaErro(400, "REQUISICAO_INVALIDA", AMensagem);
}

std::string D(std::int64_t AValor, int ACasas)
{
    return TextoDecimalEscalado(AValor, ACasas);
}

// --- Reading the body.

// A text member the client may leave out (or send as null): empty.
std::string TextoOpcionalEntrada(const TJSON &AObjeto, const char *ANome)
{
    const auto membro = AObjeto.find(ANome);
    if (membro == AObjeto.end() || membro->is_null())
        return {};
    if (!membro->is_string())
        throw CorpoInvalido(std::string("O campo \"") + ANome + "\" deve ser texto.");
    return membro->get<std::string>();
}

// Missing, null and a plain 0 all come back as 0, which the structures read as "none". A fraction
// or a text is refused.
std::int64_t IdOpcionalEntrada(const TJSON &AObjeto, const char *ANome)
{
    const auto membro = AObjeto.find(ANome);
    if (membro == AObjeto.end() || membro->is_null())
        return 0;
    if (!membro->is_number_integer())
        throw CorpoInvalido(std::string("O campo \"") + ANome + "\" deve ser um número inteiro ou nulo.");
    return membro->get<std::int64_t>();
}

// A list member: AObrigatoria refuses one left out; null reads as empty. Every element is an object.
TJSON Lista(const TJSON &AObjeto, const char *ANome, bool AObrigatoria)
{
    const auto membro = AObjeto.find(ANome);
    if (membro == AObjeto.end() || membro->is_null()) {
        if (AObrigatoria && membro == AObjeto.end())
            throw CorpoInvalido(std::string("O membro \"") + ANome + "\" deve ser uma lista.");
        return TJSON::array();
    }
    if (!membro->is_array())
        throw CorpoInvalido(std::string("O membro \"") + ANome + "\" deve ser uma lista.");
    // Checked here once, so that the callers can look up members of each element without asking
    // first whether it is an object.
    for (const TJSON &elemento : *membro)
        if (!elemento.is_object())
            throw CorpoInvalido(std::string("Cada elemento de \"") + ANome + "\" deve ser um objeto JSON.");
    // Returned by value because a missing member leaves nothing in the body to refer to. The
    // callers' range-for keeps the temporary list alive during its loop.
    return *membro;
}

// Reads a required UTC instant. A text that does not parse is refused with the member's name in
// the message.
TInstanteSimulador Instante(const TJSON &AObjeto, const char *ANome)
{
    const auto instante = LerInstanteUtcSimulador(LerTexto(AObjeto, ANome));
    if (!instante)
        throw Invalido("CAMPO_INVALIDO", std::string("Campo inválido: ") + ANome + ".");
    return *instante;
}

// The lots and serial numbers of a received line, kept in the form they are answered in.
TJSON LotesDoCorpo(const TJSON &AItem)
{
    TJSON lotes = TJSON::array();
    for (const TJSON &lote : Lista(AItem, "lotes", true)) {
        // Trimmed before the test, so a code made of blanks counts as empty.
        const std::string codigo(SemBrancosNasPontas(LerTexto(lote, "codigo_lote")));
        if (codigo.empty())
            throw Invalido("LOTE_INVALIDO", "Informe o código de cada lote.");
        // The quantity goes from text to a scaled integer and back to text. A malformed number is
        // thus refused while the body is read, and the answer has one form whatever the client
        // wrote.
        lotes.push_back(TJSON{{"id_produto_lote", IdOuNulo(IdOpcionalEntrada(lote, "id_produto_lote"))},
                              {"codigo_lote", codigo},
                              {"fabricado_em", TextoOuNulo(TextoOpcionalEntrada(lote, "fabricado_em"))},
                              {"valido_ate", TextoOuNulo(TextoOpcionalEntrada(lote, "valido_ate"))},
                              {"quantidade_base", D(LerDecimalExigido(lote, "quantidade_base", 6), 6)}});
    }
    return lotes;
}

// Follows LotesDoCorpo: the number itself may not be blank, while the lot it belongs to is
// optional.
TJSON SeriesDoCorpo(const TJSON &AItem)
{
    TJSON series = TJSON::array();
    for (const TJSON &serie : Lista(AItem, "series", true)) {
        const std::string numero(SemBrancosNasPontas(LerTexto(serie, "numero_serie")));
        if (numero.empty())
            throw Invalido("SERIE_INVALIDA", "Informe cada número de série.");
        series.push_back(
            TJSON{{"id_produto_numero_serie", IdOuNulo(IdOpcionalEntrada(serie, "id_produto_numero_serie"))},
                  {"numero_serie", numero},
                  {"id_produto_lote", IdOuNulo(IdOpcionalEntrada(serie, "id_produto_lote"))},
                  {"codigo_lote", TextoOpcionalEntrada(serie, "codigo_lote")}});
    }
    return series;
}

// What the entry's lines and documents refer to: the company's products and the unit's locations.
struct TReferenciasEntrada
{
    // Held by value. The product, presentation and location pointers handed out below point into
    // these vectors, so they are good only while this object lives and must not be kept after it.
    std::vector<TProdutoReferenciaSimulado> Produtos;
    std::vector<TLocalEstoqueReferenciaSimulado> Locais;

    TReferenciasEntrada(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdUnidade)
        : Produtos(ProdutosSimulados(AEstado, AIdEmpresa))
        , Locais(LocaisEstoqueSimulados(AEstado, AIdEmpresa, AIdUnidade))
    {}

    // The product is returned and its presentation comes out through AApresentacao. A null product
    // means the presentation was not found, so callers test it before they read the presentation.
    const TProdutoReferenciaSimulado *Produto(int AIdApresentacao,
                                              const TApresentacaoReferenciaSimulada *&AApresentacao) const
    {
        return ProdutoDaApresentacaoSimulado(Produtos, AIdApresentacao, AApresentacao);
    }
    // Looks among the locations of the entry's unit and returns null for an id that is not there.
    // Inactive locations are found too, because old lines must still show their names; whoever
    // accepts a new choice checks Ativo.
    const TLocalEstoqueReferenciaSimulado *Local(int AId) const
    {
        for (const TLocalEstoqueReferenciaSimulado &local : Locais)
            if (local.Id == AId)
                return &local;
        return nullptr;
    }
};

// The factor is kept as text in the product, and the wrapping object lets the common JSON decimal
// reader parse it. An unreadable factor gives 0, and so do the base quantities made from it, which
// is why the divisions by a base quantity are guarded.
std::int64_t Fator(const TApresentacaoReferenciaSimulada &AApresentacao)
{
    return LerDecimalEscalado(TJSON{{"fator", AApresentacao.FatorConversao}}, "fator", 6).value_or(0);
}

// Both operands have 6 places, so their product has 12 and is divided by 10^6 to return to 6.
// Example: 2.5 boxes of 12 are 2500000 * 12000000 / 1000000 = 30000000, thirty units. The 128-bit
// product is needed: a million such boxes would already give 1.2 * 10^19, beyond 64 bits.
std::int64_t Base(std::int64_t AQuantidade, std::int64_t AFator)
{
    return DividirArredondandoPar(__int128(AQuantidade) * AFator, PotenciaDez(6));
}

// A buyable presentation, or a 422.
const TProdutoReferenciaSimulado *ApresentacaoCompravel(const TReferenciasEntrada &AReferencias, int AId,
                                                        const TApresentacaoReferenciaSimulada *&AApresentacao)
{
    const TProdutoReferenciaSimulado *produto = AReferencias.Produto(AId, AApresentacao);
    // The product is tested first because AApresentacao has a meaning only when a product was
    // found; the order of these conditions must stay.
    if (!produto || !produto->Ativo || !produto->PermiteCompra || !AApresentacao->Ativo)
        throw Invalido("APRESENTACAO_INVALIDA", "Apresentação de produto não encontrada ou inativa.");
    return produto;
}

// Reads and checks one received line. AEntrada must already have the supplier of the new body,
// since the purchase order item is checked against it.
TItemEntradaSimulado ItemDoCorpo(TEstadoSimulador &AEstado, const TEntradaSimulada &AEntrada,
                                 const TReferenciasEntrada &AReferencias, const TJSON &AItem)
{
    TItemEntradaSimulado item;
    item.IdItemPedido = IdOpcionalEntrada(AItem, "id_compra_pedido_item");
    item.IdLocal = LerInteiro(AItem, "id_local_estoque");
    const TLocalEstoqueReferenciaSimulado *local = AReferencias.Local(item.IdLocal);
    if (!local || !local->Ativo)
        throw Invalido("LOCAL_INVALIDO", "Local de estoque não encontrado ou inativo.");
    const TApresentacaoReferenciaSimulada *apresentacao = nullptr;
    const TProdutoReferenciaSimulado *produto =
        ApresentacaoCompravel(AReferencias, LerInteiro(AItem, "id_produto_apresentacao"), apresentacao);
    item.IdApresentacao = apresentacao->Id;
    item.Quantidade = LerDecimalExigido(AItem, "quantidade_apresentacao", 6);
    if (item.Quantidade <= 0)
        throw Invalido("QUANTIDADE_INVALIDA",
                       "A quantidade de " + produto->Descricao + " deve ser maior que zero.");
    // Refuses more decimals than the presentation admits. With 2 places the divisor is 10^4: 2.5
    // is 2500000 and leaves no remainder, 2.505 is 2505000 and leaves 5000. The min() keeps the
    // exponent from going negative when a presentation declares more than 6 places.
    if (item.Quantidade % PotenciaDez(6 - std::min(6, apresentacao->CasasDecimaisQuantidade)) != 0)
        throw Invalido("QUANTIDADE_INVALIDA", "A quantidade de " + produto->Descricao + " admite no máximo " +
                                                  std::to_string(apresentacao->CasasDecimaisQuantidade) +
                                                  " casa(s) decimal(is).");
    // The order item must be open, of the same supplier and of the same product. The presentation
    // may differ, because receipts are credited to the order in base units: something ordered by
    // the box can be received by the unit.
    if (item.IdItemPedido > 0) {
        bool valido = false;
        for (const TItemPedidoCompraReferenciaSimulado &pedido :
             ItensPedidosCompraSimulados(AEstado, AEntrada.IdEmpresa, AEntrada.IdUnidade))
            valido =
                valido || (pedido.Id == item.IdItemPedido && pedido.Situacao == "A" &&
                           pedido.IdFornecedor == AEntrada.IdFornecedor && pedido.IdProduto == produto->Id);
        if (!valido)
            throw Invalido(
                "ITEM_PEDIDO_INVALIDO",
                "O item de pedido informado não pertence a um pedido aberto deste fornecedor com o "
                "mesmo produto.");
    }
    item.Observacao = LerTexto(AItem, "observacao");
    item.Lotes = LotesDoCorpo(AItem);
    item.Series = SeriesDoCorpo(AItem);
    return item;
}

// The values are listed in the field order of TTributoSimulado, each with the scale of its field.
// Moving a field there without changing this list would swap amounts without any compile error.
TTributoSimulado TributoDoCorpo(const TJSON &ATributo)
{
    TTributoSimulado tributo{LerTexto(ATributo, "tipo_tributo"),
                             LerTexto(ATributo, "codigo_situacao"),
                             LerDecimalExigido(ATributo, "base_calculo", 2),
                             LerDecimalExigido(ATributo, "aliquota", 6),
                             LerDecimalExigido(ATributo, "valor_tributo", 2),
                             LerDecimalExigido(ATributo, "valor_credito", 2)};
    if (tributo.Tipo != "IPI" && tributo.Tipo != "ICMS" && tributo.Tipo != "ICMS_ST")
        throw Invalido("CAMPO_INVALIDO", "Campo inválido: tipo_tributo.");
    return tributo;
}

// Reads and checks one document line. The entry's received lines must already be the new ones, as
// the links are checked against them by position.
TLinhaDocumentoSimulada LinhaDocumentoEntradaDoCorpo(const TEntradaSimulada &AEntrada,
                                                     const TReferenciasEntrada &AReferencias,
                                                     const TJSON &AItem)
{
    TLinhaDocumentoSimulada linha;
    // An imported invoice's line stays without a product (0 or null) until someone identifies it.
    linha.IdApresentacao = int(IdOpcionalEntrada(AItem, "id_produto_apresentacao"));
    // Stays null for an unidentified line. Such a line cannot have links: the comparison of
    // products further down refuses them.
    const TProdutoReferenciaSimulado *produto = nullptr;
    if (linha.IdApresentacao > 0) {
        const TApresentacaoReferenciaSimulada *apresentacao = nullptr;
        produto = ApresentacaoCompravel(AReferencias, linha.IdApresentacao, apresentacao);
    }
    linha.CodigoFornecedor = LerTexto(AItem, "codigo_fornecedor");
    linha.DescricaoFornecedor = LerTexto(AItem, "descricao_fornecedor");
    linha.GTIN = LerTexto(AItem, "gtin");
    linha.UnidadeFornecedor = LerTexto(AItem, "unidade_fornecedor");
    linha.Quantidade = LerDecimalExigido(AItem, "quantidade_documento", 6);
    if (linha.Quantidade <= 0)
        throw Invalido("QUANTIDADE_INVALIDA",
                       "A quantidade de cada item do documento deve ser maior que zero.");
    linha.Preco = LerDecimalExigido(AItem, "preco_unitario", 4);
    linha.Desconto = LerDecimalExigido(AItem, "valor_desconto", 2);
    linha.Frete = LerDecimalExigido(AItem, "valor_frete", 2);
    linha.Seguro = LerDecimalExigido(AItem, "valor_seguro", 2);
    linha.Outras = LerDecimalExigido(AItem, "valor_outras_despesas", 2);
    linha.CFOP = LerTexto(AItem, "cfop");
    linha.NCM = TextoOpcionalEntrada(AItem, "ncm");
    linha.CEST = TextoOpcionalEntrada(AItem, "cest");
    linha.OrigemMercadoria = TextoOpcionalEntrada(AItem, "origem_mercadoria");
    linha.Bonificacao = LerLogico(AItem, "bonificacao");
    linha.Observacao = LerTexto(AItem, "observacao");
    // The tax list must be there even if empty, whereas "lotes" and "vinculos" may be left out and
    // then read as empty.
    for (const TJSON &tributo : Lista(AItem, "tributos", true))
        linha.Tributos.push_back(TributoDoCorpo(tributo));
    for (const TJSON &lote : Lista(AItem, "lotes", false)) {
        TLoteDocumentoSimulado lido{
            LerTexto(lote, "codigo_lote"), LerDecimalExigido(lote, "quantidade_lote", 6),
            LerDiaSimulador(lote, "fabricado_em", false), LerDiaSimulador(lote, "valido_ate", false)};
        linha.Lotes.push_back(std::move(lido));
    }
    for (const TJSON &vinculo : Lista(AItem, "vinculos", false)) {
        const TVinculoSimulado lido{LerInteiro(vinculo, "sequencia_item_entrada"),
                                    LerDecimalExigido(vinculo, "quantidade_base", 6)};
        // Valid positions run from 1 to the number of received lines. Later code indexes with them
        // and does not test again.
        if (lido.SequenciaEntrada < 1 || std::size_t(lido.SequenciaEntrada) > AEntrada.Itens.size())
            throw Invalido("VINCULO_INVALIDO", "O vínculo aponta para um item da entrada que não existe.");
        const TApresentacaoReferenciaSimulada *recebida = nullptr;
        const TProdutoReferenciaSimulado *produtoRecebido = AReferencias.Produto(
            AEntrada.Itens.at(std::size_t(lido.SequenciaEntrada - 1)).IdApresentacao, recebida);
        // Comparing pointers is enough, since both products come out of the same AReferencias.
        // Only the product has to agree: a line invoiced by the box may be linked to one received
        // by the unit.
        if (!produto || produtoRecebido != produto)
            throw Invalido("VINCULO_INVALIDO", "O vínculo liga produtos diferentes.");
        linha.Vinculos.push_back(lido);
    }
    return linha;
}

// --- Derived amounts.

struct TValoresLinhaDocumento
{
    // Both stay null for an unidentified line, so Produto has to be tested before Apresentacao is
    // read.
    const TProdutoReferenciaSimulado *Produto = nullptr;
    const TApresentacaoReferenciaSimulada *Apresentacao = nullptr;
    std::int64_t Fator = 0, Base = 0;                   // 6
    // Produtos is quantity times price; Total adds the line's charges and the taxes outside the
    // price; Custo is Total less the recoverable taxes.
    std::int64_t Produtos = 0, Total = 0, Custo = 0;    // 2
    std::int64_t Recuperaveis = 0, NaoRecuperaveis = 0; // 2
    std::int64_t AcrescimosTributos = 0;                // 2: IPI and ICMS-ST, outside the price
    // Per base unit, with 8 places so that small units keep their precision. Both stay 0 when the
    // base quantity is 0.
    std::int64_t CustoBase = 0, PrecoLiquidoBase = 0;   // 8
};

// Computes everything that follows from a document line. An unidentified line still gets its money
// amounts, while its factor, base quantity and per-unit figures are 0.
TValoresLinhaDocumento Valores(const TReferenciasEntrada &AReferencias, const TLinhaDocumentoSimulada &ALinha)
{
    TValoresLinhaDocumento valores;
    valores.Produto = ALinha.IdApresentacao > 0
                          ? AReferencias.Produto(ALinha.IdApresentacao, valores.Apresentacao)
                          : nullptr;
    valores.Fator = valores.Produto ? Fator(*valores.Apresentacao) : 0;
    valores.Base = Base(ALinha.Quantidade, valores.Fator);
    // Scales 6 and 4 make 10, and dividing by 10^8 leaves cents. Example: 2.5 at 3.99 is 2500000 *
    // 39900 / 10^8 = 997.5, which rounds half to even to 998, or 9.98.
    valores.Produtos = DividirArredondandoPar(__int128(ALinha.Quantidade) * ALinha.Preco, PotenciaDez(8));
    // Every tax lowers the cost by its credit, but only taxes other than ICMS add to the total. An
    // IPI of 5.00 without credit adds 5.00 and is not recoverable; an ICMS of 18.00 with full
    // credit adds nothing and takes 18.00 off. The max() keeps a credit larger than its tax from
    // making the non-recoverable part negative.
    for (const TTributoSimulado &tributo : ALinha.Tributos) {
        valores.Recuperaveis += tributo.Credito;
        if (tributo.Tipo != "ICMS") {
            valores.AcrescimosTributos += tributo.Valor;
            valores.NaoRecuperaveis += std::max<std::int64_t>(0, tributo.Valor - tributo.Credito);
        }
    }
    // Example: products 100.00, discount 10.00, freight 5.00 and IPI 5.00 give a total of 100.00;
    // with an ICMS credit of 18.00 the cost is 82.00.
    valores.Total = valores.Produtos - ALinha.Desconto + ALinha.Frete + ALinha.Seguro + ALinha.Outras +
                    valores.AcrescimosTributos;
    valores.Custo = valores.Total - valores.Recuperaveis;
    // An unidentified line, or one whose factor could not be read, has base 0 and must not be
    // divided by.
    if (valores.Base > 0) {
        // Cents times 10^12 over a quantity with 6 places leaves 8 places: 82.00 for 10 units is
        // 8200 * 10^12 / 10000000 = 820000000, that is 8.2 each. From 100000.00 upwards the
        // product no longer fits 64 bits, hence the wider type.
        valores.CustoBase = DividirArredondandoPar(__int128(valores.Custo) * PotenciaDez(12), valores.Base);
        // The net price takes just the discount into account; charges and taxes are part of the
        // cost alone.
        valores.PrecoLiquidoBase = DividirArredondandoPar(
            __int128(valores.Produtos - ALinha.Desconto) * PotenciaDez(12), valores.Base);
    }
    return valores;
}

// The share of the line's cost that falls on one link, in proportion to base units: 82.00 for 10
// units gives a link of 4 units 32.80. Each link is rounded by itself, so the shares may miss the
// cost by a cent: 10.00 over three equal links is 3.33 each.
std::int64_t CustoVinculo(const TValoresLinhaDocumento &AValores, const TVinculoSimulado &AVinculo)
{
    return AValores.Base > 0 ? DividirArredondandoPar(__int128(AValores.Custo) * AVinculo.Base, AValores.Base)
                             : 0;
}

// Adds the lines' values after each was rounded to cents, so the sum agrees with the line values
// shown in the same answer.
std::int64_t ProdutosDocumento(const TReferenciasEntrada &AReferencias, const TDocumentoSimulado &ADocumento)
{
    std::int64_t soma = 0;
    for (const TLinhaDocumentoSimulada &linha : ADocumento.Itens)
        soma += Valores(AReferencias, linha).Produtos;
    return soma;
}

// Products less the discount plus the charges of the document, plus the lines' IPI and ICMS-ST.
std::int64_t TotalDocumento(const TReferenciasEntrada &AReferencias, const TDocumentoSimulado &ADocumento)
{
    // The lines' own discount and charges are left out on purpose: an NF-e states them both per
    // line and added up in its totals, and counting both would double them.
    std::int64_t total = ADocumento.Frete + ADocumento.Seguro + ADocumento.Outras - ADocumento.Desconto;
    for (const TLinhaDocumentoSimulada &linha : ADocumento.Itens) {
        const TValoresLinhaDocumento valores = Valores(AReferencias, linha);
        total += valores.Produtos + valores.AcrescimosTributos;
    }
    return total;
}

// Reads one document with its lines and installments. The charges and lines must be complete
// before the installments are compared, because the total is computed from them.
TDocumentoSimulado DocumentoDoCorpo(const TEntradaSimulada &AEntrada, const TReferenciasEntrada &AReferencias,
                                    const TJSON &ADocumento)
{
    TDocumentoSimulado documento;
    documento.Tipo = LerTexto(ADocumento, "tipo_documento");
    if (documento.Tipo != "NFE" && documento.Tipo != "NFCE" && documento.Tipo != "INTERNO")
        throw Invalido("CAMPO_INVALIDO", "Campo inválido: tipo_documento.");
    documento.Origem = TextoOpcionalEntrada(ADocumento, "origem_documento");
    documento.Modelo = TextoOpcionalEntrada(ADocumento, "modelo_documento");
    documento.Serie = TextoOpcionalEntrada(ADocumento, "serie_documento");
    documento.Numero = LerTexto(ADocumento, "numero_documento");
    documento.Chave = TextoOpcionalEntrada(ADocumento, "chave_acesso");
    // An empty key is accepted, since not every kind of document has one. A key that is given must
    // be 44 characters, all digits.
    if (!documento.Chave.empty() && (documento.Chave.size() != 44 ||
                                     documento.Chave.find_first_not_of("0123456789") != std::string::npos))
        throw Invalido("CHAVE_ACESSO_INVALIDA", "A chave de acesso deve ter 44 dígitos.");
    documento.EmitidoEm = Instante(ADocumento, "emitido_em_utc");
    documento.Frete = LerDecimalExigido(ADocumento, "valor_frete", 2);
    documento.Seguro = LerDecimalExigido(ADocumento, "valor_seguro", 2);
    documento.Desconto = LerDecimalExigido(ADocumento, "valor_desconto", 2);
    documento.Outras = LerDecimalExigido(ADocumento, "valor_outras_despesas", 2);
    documento.SemPagamento = LerLogico(ADocumento, "sem_pagamento");
    documento.Observacao = LerTexto(ADocumento, "observacao");
    for (const TJSON &item : Lista(ADocumento, "itens", true))
        documento.Itens.push_back(LinhaDocumentoEntradaDoCorpo(AEntrada, AReferencias, item));
    std::int64_t parcelas = 0;
    for (const TJSON &parcela : Lista(ADocumento, "parcelas", true)) {
        TParcelaDocumentoSimulada lida{LerTexto(parcela, "numero_parcela"),
                                       LerDiaSimulador(parcela, "vencimento", true),
                                       LerDecimalExigido(parcela, "valor_parcela", 2)};
        // Checked one by one, so that a negative installment cannot make up for one that is too
        // large in the sum below.
        if (lida.Valor <= 0)
            throw Invalido("PARCELA_INVALIDA", "O valor de cada parcela deve ser maior que zero.");
        parcelas += lida.Valor;
        documento.Parcelas.push_back(std::move(lida));
    }
    if (documento.SemPagamento && !documento.Parcelas.empty())
        throw Invalido("PARCELAS_SEM_PAGAMENTO", "Um documento sem pagamento não tem parcelas.");
    // The comparison is exact, in cents: 100.00 in three parts has to be 33.33, 33.33 and 33.34. A
    // document without installments passes even when it is to be paid.
    if (!documento.Parcelas.empty() && parcelas != TotalDocumento(AReferencias, documento))
        throw Invalido("PARCELAS_DIVERGENTES", "A soma das parcelas difere do total do documento.");
    return documento;
}

// --- Answers.

TJSON DocumentoEntradaJSON(const TEntradaSimulada &AEntrada, const TReferenciasEntrada &AReferencias,
                           const TDocumentoSimulado &ADocumento)
{
    TJSON itens = TJSON::array();
    for (const TLinhaDocumentoSimulada &linha : ADocumento.Itens) {
        const TValoresLinhaDocumento valores = Valores(AReferencias, linha);
        TJSON tributos = TJSON::array();
        for (const TTributoSimulado &tributo : linha.Tributos)
            tributos.push_back(TJSON{{"tipo_tributo", tributo.Tipo},
                                     {"codigo_situacao", tributo.CodigoSituacao},
                                     {"base_calculo", D(tributo.Base, 2)},
                                     {"aliquota", D(tributo.Aliquota, 6)},
                                     {"valor_tributo", D(tributo.Valor, 2)},
                                     {"valor_credito", D(tributo.Credito, 2)}});
        // The sequences in these lists come from the size of the list before the element is added,
        // so they run 1, 2, 3 in stored order.
        TJSON lotes = TJSON::array();
        for (const TLoteDocumentoSimulado &lote : linha.Lotes)
            lotes.push_back(TJSON{{"sequencia", int(lotes.size()) + 1},
                                  {"codigo_lote", lote.Codigo},
                                  {"quantidade_lote", D(lote.Quantidade, 6)},
                                  {"fabricado_em", TextoOuNulo(lote.FabricadoEm)},
                                  {"valido_ate", TextoOuNulo(lote.ValidoAte)}});
        TJSON vinculos = TJSON::array();
        // The cost of a link is worked out here for each answer, so it follows a change in the
        // line's amounts.
        for (const TVinculoSimulado &vinculo : linha.Vinculos)
            vinculos.push_back(TJSON{{"sequencia_item_entrada", vinculo.SequenciaEntrada},
                                     {"quantidade_base", D(vinculo.Base, 6)},
                                     {"valor_custo", D(CustoVinculo(valores, vinculo), 2)}});
        // For an unidentified line both are null. It is then answered with null ids, empty texts
        // and zero places, and the supplier's own code and description are what tells it apart.
        const TProdutoReferenciaSimulado *produto = valores.Produto;
        const TApresentacaoReferenciaSimulada *apresentacao = valores.Apresentacao;
        itens.push_back(
            TJSON{{"id_compra_documento_item", linha.Id},
                  {"sequencia", int(itens.size()) + 1},
                  {"id_produto", produto ? TJSON(produto->Id) : TJSON(nullptr)},
                  {"codigo_interno", produto ? produto->CodigoInterno : std::string()},
                  {"descricao_produto", produto ? produto->Descricao : std::string()},
                  {"id_produto_apresentacao", produto ? TJSON(apresentacao->Id) : TJSON(nullptr)},
                  {"descricao_apresentacao", produto ? apresentacao->Descricao : std::string()},
                  {"sigla_unidade_medida", produto ? apresentacao->SiglaUnidadeMedida : std::string()},
                  {"casas_decimais_quantidade", produto ? apresentacao->CasasDecimaisQuantidade : 0},
                  {"codigo_fornecedor", linha.CodigoFornecedor},
                  {"descricao_fornecedor", linha.DescricaoFornecedor},
                  {"gtin", linha.GTIN},
                  {"unidade_fornecedor", linha.UnidadeFornecedor},
                  {"quantidade_documento", D(linha.Quantidade, 6)},
                  {"fator_conversao", D(valores.Fator, 6)},
                  {"quantidade_base", D(valores.Base, 6)},
                  {"preco_unitario", D(linha.Preco, 4)},
                  {"valor_produto", D(valores.Produtos, 2)},
                  {"valor_desconto", D(linha.Desconto, 2)},
                  {"valor_frete", D(linha.Frete, 2)},
                  {"valor_seguro", D(linha.Seguro, 2)},
                  {"valor_outras_despesas", D(linha.Outras, 2)},
                  {"valor_total", D(valores.Total, 2)},
                  {"ncm", linha.NCM},
                  {"cest", linha.CEST},
                  {"cfop", linha.CFOP},
                  {"origem_mercadoria", linha.OrigemMercadoria},
                  {"bonificacao", linha.Bonificacao},
                  {"observacao", linha.Observacao},
                  {"preco_liquido_base", D(valores.PrecoLiquidoBase, 8)},
                  {"valor_tributos_nao_recuperaveis", D(valores.NaoRecuperaveis, 2)},
                  {"valor_tributos_recuperaveis", D(valores.Recuperaveis, 2)},
                  {"custo_aquisicao", D(valores.Custo, 2)},
                  {"custo_aquisicao_base", D(valores.CustoBase, 8)},
                  {"tributos", std::move(tributos)},
                  {"lotes", std::move(lotes)},
                  {"vinculos", std::move(vinculos)}});
    }
    // No payment is recorded on an installment here, so its settled amount is answered as zero.
    TJSON parcelas = TJSON::array();
    for (const TParcelaDocumentoSimulada &parcela : ADocumento.Parcelas)
        parcelas.push_back(TJSON{{"sequencia", int(parcelas.size()) + 1},
                                 {"numero_parcela", parcela.Numero},
                                 {"vencimento", parcela.Vencimento},
                                 {"valor_parcela", D(parcela.Valor, 2)},
                                 {"valor_liquidado", D(0, 2)}});
    // Situation, users, instants and version are those of the entry: a document is finished and
    // reversed together with the entry that holds it.
    return TJSON{{"id_compra_documento", ADocumento.Id},
                 {"uuid_compra_documento", ADocumento.Uuid},
                 {"tipo_documento", ADocumento.Tipo},
                 {"origem_documento", ADocumento.Origem},
                 {"modelo_documento", ADocumento.Modelo},
                 {"serie_documento", ADocumento.Serie},
                 {"numero_documento", ADocumento.Numero},
                 {"chave_acesso", TextoOuNulo(ADocumento.Chave)},
                 {"emitido_em_utc", TextoInstanteUtcSimulador(ADocumento.EmitidoEm)},
                 {"situacao", AEntrada.Situacao},
                 {"valor_produtos", D(ProdutosDocumento(AReferencias, ADocumento), 2)},
                 {"valor_frete", D(ADocumento.Frete, 2)},
                 {"valor_seguro", D(ADocumento.Seguro, 2)},
                 {"valor_desconto", D(ADocumento.Desconto, 2)},
                 {"valor_outras_despesas", D(ADocumento.Outras, 2)},
                 {"valor_total", D(TotalDocumento(AReferencias, ADocumento), 2)},
                 {"sem_pagamento", ADocumento.SemPagamento},
                 {"observacao", ADocumento.Observacao},
                 {"id_usuario_criacao", AEntrada.Criacao.Id},
                 {"nome_usuario_criacao", AEntrada.Criacao.Nome},
                 {"id_usuario_finalizacao", AEntrada.Finalizacao.Id},
                 {"nome_usuario_finalizacao", AEntrada.Finalizacao.Nome},
                 {"id_usuario_estorno", AEntrada.Estorno.Id},
                 {"nome_usuario_estorno", AEntrada.Estorno.Nome},
                 {"criado_em_utc", TextoInstanteUtcSimulador(AEntrada.Criacao.Em)},
                 {"alterado_em_utc", TextoInstanteUtcSimulador(AEntrada.AlteradoEm)},
                 {"finalizado_em_utc", InstanteAcaoOuNulo(AEntrada.Finalizacao)},
                 {"estornado_em_utc", InstanteAcaoOuNulo(AEntrada.Estorno)},
                 {"versao", AEntrada.Versao},
                 {"itens", std::move(itens)},
                 {"parcelas", std::move(parcelas)}};
}

// The result points into APessoas, so the caller has to keep that list while it uses the supplier.
// An inactive supplier is found as well, since entries that already have it must still show its
// name.
const TPessoaReferenciaSimulada *FornecedorEntrada(const std::vector<TPessoaReferenciaSimulada> &APessoas,
                                                   int AId)
{
    for (const TPessoaReferenciaSimulada &pessoa : APessoas)
        if (pessoa.Id == AId && pessoa.Fornecedor)
            return &pessoa;
    return nullptr;
}

// The product of a received or pending line, as both answer it: ids, codes, unit and tracing.
void AcrescentarProduto(TJSON &ALinha, int AIdProduto, int AIdApresentacao,
                        const TProdutoReferenciaSimulado *AProduto,
                        const TApresentacaoReferenciaSimulada *AApresentacao)
{
    // The ids come as arguments of their own, so the line keeps them in the answer even when the
    // product is not found. AProduto and AApresentacao are both set or both unusable, which is why
    // only the first is tested.
    ALinha["id_produto"] = AIdProduto;
    ALinha["codigo_interno"] = AProduto ? AProduto->CodigoInterno : std::string();
    ALinha["descricao_produto"] = AProduto ? AProduto->Descricao : std::string();
    ALinha["id_produto_apresentacao"] = AIdApresentacao;
    ALinha["descricao_apresentacao"] = AProduto ? AApresentacao->Descricao : std::string();
    ALinha["sigla_unidade_medida"] = AProduto ? AApresentacao->SiglaUnidadeMedida : std::string();
    ALinha["casas_decimais_quantidade"] = AProduto ? AApresentacao->CasasDecimaisQuantidade : 0;
    ALinha["controla_estoque"] = AProduto && AProduto->ControlaEstoque;
    ALinha["controla_lote"] = AProduto && AProduto->ControlaLote;
    ALinha["controla_validade"] = AProduto && AProduto->ControlaValidade;
    ALinha["controla_numero_serie"] = AProduto && AProduto->ControlaNumeroSerie;
    // The product's base unit, as the lines of sales and purchase orders carry it: the client shows a base
    // quantity its presentation does not hold whole in it ("1 CX e 7 UN").
    std::string siglaBase;
    // Stays empty when no presentation of the product is marked as the base.
    if (AProduto)
        for (const TApresentacaoReferenciaSimulada &apresentacao : AProduto->Apresentacoes)
            if (apresentacao.Base)
                siglaBase = apresentacao.SiglaUnidadeMedida;
    ALinha["sigla_unidade_base"] = siglaBase;
}

// Builds the full answer of an entry. The product, location and order lists are fetched once and
// serve all lines and documents.
TJSON EntradaJSON(TEstadoSimulador &AEstado, const TEntradaSimulada &AEntrada)
{
    const TReferenciasEntrada referencias(AEstado, AEntrada.IdEmpresa, AEntrada.IdUnidade);
    const std::vector<TPessoaReferenciaSimulada> pessoas = PessoasSimuladas(AEstado, AEntrada.IdEmpresa);
    const TPessoaReferenciaSimulada *fornecedor = FornecedorEntrada(pessoas, AEntrada.IdFornecedor);
    const std::vector<TItemPedidoCompraReferenciaSimulado> pedidos =
        ItensPedidosCompraSimulados(AEstado, AEntrada.IdEmpresa, AEntrada.IdUnidade);
    // What the documents' links matched to each received line.
    std::vector<std::int64_t> vinculada(AEntrada.Itens.size(), 0), custo(AEntrada.Itens.size(), 0);
    // Added up before the received lines are answered, because a line may be linked from several
    // documents. Links of 6 and 4 units to the same line give it 10 linked units and the sum of
    // both cost shares.
    for (const TDocumentoSimulado &documento : AEntrada.Documentos)
        for (const TLinhaDocumentoSimulada &linha : documento.Itens) {
            const TValoresLinhaDocumento valores = Valores(referencias, linha);
            for (const TVinculoSimulado &vinculo : linha.Vinculos) {
                vinculada.at(std::size_t(vinculo.SequenciaEntrada - 1)) += vinculo.Base;
                custo.at(std::size_t(vinculo.SequenciaEntrada - 1)) += CustoVinculo(valores, vinculo);
            }
        }
    TJSON itens = TJSON::array();
    for (std::size_t i = 0; i < AEntrada.Itens.size(); ++i) {
        const TItemEntradaSimulado &item = AEntrada.Itens[i];
        const TApresentacaoReferenciaSimulada *apresentacao = nullptr;
        const TProdutoReferenciaSimulado *produto = referencias.Produto(item.IdApresentacao, apresentacao);
        const TLocalEstoqueReferenciaSimulado *local = referencias.Local(item.IdLocal);
        const auto pedido = std::find_if(pedidos.begin(), pedidos.end(),
                                         [&item](const TItemPedidoCompraReferenciaSimulado &AItem) {
                                             return AItem.Id == item.IdItemPedido;
                                         });
        // An order item that is no longer found is answered like a line without one, with nulls.
        // The test for a positive id keeps a line without an order item from being looked up by 0.
        const bool comPedido = item.IdItemPedido > 0 && pedido != pedidos.end();
        // Without the product there is no factor, and the base quantity is answered as 0.
        const std::int64_t fator = produto ? Fator(*apresentacao) : 0;
        TJSON linha{{"id_compra_entrada_item", item.Id},
                    {"sequencia", int(i) + 1},
                    {"id_compra_pedido_item", comPedido ? TJSON(pedido->Id) : TJSON(nullptr)},
                    {"id_compra_pedido", comPedido ? TJSON(pedido->IdPedido) : TJSON(nullptr)},
                    {"numero_pedido", comPedido ? TJSON(pedido->NumeroPedido) : TJSON(nullptr)},
                    {"id_local_estoque", item.IdLocal},
                    {"codigo_local_estoque", local ? local->Codigo : std::string()},
                    {"descricao_local_estoque", local ? local->Descricao : std::string()}};
        AcrescentarProduto(linha, produto ? produto->Id : 0, item.IdApresentacao, produto, apresentacao);
        linha["fator_conversao"] = D(fator, 6);
        linha["quantidade_apresentacao"] = D(item.Quantidade, 6);
        linha["quantidade_base"] = D(Base(item.Quantidade, fator), 6);
        // What the documents claim for this line, next to what arrived. The two may differ, and
        // that difference is what the divergences are about.
        linha["quantidade_base_vinculada"] = D(vinculada[i], 6);
        linha["valor_custo_vinculado"] = D(custo[i], 2);
        linha["observacao"] = item.Observacao;
        linha["lotes"] = item.Lotes;
        linha["series"] = item.Series;
        itens.push_back(std::move(linha));
    }
    TJSON documentos = TJSON::array();
    for (const TDocumentoSimulado &documento : AEntrada.Documentos)
        documentos.push_back(DocumentoEntradaJSON(AEntrada, referencias, documento));
    TJSON entrada{{"id_compra_entrada", AEntrada.Id},
                  {"uuid_compra_entrada", AEntrada.Uuid},
                  {"id_empresa", AEntrada.IdEmpresa},
                  {"id_unidade_operacional", AEntrada.IdUnidade},
                  {"id_fornecedor", AEntrada.IdFornecedor},
                  {"nome_fornecedor", fornecedor ? fornecedor->Nome : std::string()},
                  {"cpf_cnpj_fornecedor", fornecedor ? fornecedor->CPFouCNPJ : std::string()},
                  {"numero_entrada", AEntrada.Numero},
                  {"situacao", AEntrada.Situacao},
                  {"recebido_em_utc", TextoInstanteUtcSimulador(AEntrada.RecebidoEm)},
                  {"observacao", AEntrada.Observacao},
                  {"motivo_estorno", AEntrada.MotivoEstorno},
                  {"id_usuario_criacao", AEntrada.Criacao.Id},
                  {"nome_usuario_criacao", AEntrada.Criacao.Nome},
                  {"id_usuario_finalizacao", AEntrada.Finalizacao.Id},
                  {"nome_usuario_finalizacao", AEntrada.Finalizacao.Nome}};
    // Only an entry that was counted says who counted it and when.
    if (AEntrada.Conferencia.Id > 0) {
        entrada["id_usuario_conferencia"] = AEntrada.Conferencia.Id;
        entrada["nome_usuario_conferencia"] = AEntrada.Conferencia.Nome;
        entrada["conferido_em_utc"] = TextoInstanteUtcSimulador(AEntrada.Conferencia.Em);
    }
    entrada["id_usuario_estorno"] = AEntrada.Estorno.Id;
    entrada["nome_usuario_estorno"] = AEntrada.Estorno.Nome;
    entrada["criado_em_utc"] = TextoInstanteUtcSimulador(AEntrada.Criacao.Em);
    entrada["alterado_em_utc"] = TextoInstanteUtcSimulador(AEntrada.AlteradoEm);
    entrada["finalizado_em_utc"] = InstanteAcaoOuNulo(AEntrada.Finalizacao);
    entrada["estornado_em_utc"] = InstanteAcaoOuNulo(AEntrada.Estorno);
    entrada["versao"] = AEntrada.Versao;
    entrada["itens"] = std::move(itens);
    entrada["documentos"] = std::move(documentos);
    return entrada;
}

// --- Divergences: each document line's base quantity against what its linked received lines brought. A
// received line linked from several document lines gives each link up to the link's quantity, in document
// order, and what it brought beyond every link to its last one.
struct TDivergenciaSimulada
{
    // "F" when less arrived than the document charged, "S" when more did. Base and Valor are then
    // magnitudes, with no sign.
    std::string Tipo;
    std::int64_t IdItemDocumento = 0;
    std::int64_t IdItemEntrada = 0;
    // Points into the references given to Divergencias(), which must outlive the rows. It is not
    // null, as lines without a product yield no row.
    const TProdutoReferenciaSimulado *Produto = nullptr;
    // The line's position within its own document, counted from 1 and starting again with each
    // document.
    int SequenciaDocumento = 0;
    // The received line of the first link, or 0 when the document line has none.
    int SequenciaEntrada = 0;
    std::int64_t Base = 0;  // 6
    std::int64_t Valor = 0; // 2
};

std::vector<TDivergenciaSimulada> Divergencias(const TReferenciasEntrada &AReferencias,
                                               const TEntradaSimulada &AEntrada)
{
    // For each received line, the base units not yet given to a link. A product that is not found
    // contributes 0.
    std::vector<std::int64_t> restante;
    std::vector<const TVinculoSimulado *> ultimoVinculo(AEntrada.Itens.size(), nullptr);
    for (const TItemEntradaSimulado &item : AEntrada.Itens) {
        const TApresentacaoReferenciaSimulada *apresentacao = nullptr;
        const TProdutoReferenciaSimulado *produto = AReferencias.Produto(item.IdApresentacao, apresentacao);
        restante.push_back(produto ? Base(item.Quantidade, Fator(*apresentacao)) : 0);
    }
    // Keyed by the link's address, because a link has no id. This holds since the entry is
    // constant here and its vectors do not move while the function runs.
    std::map<const TVinculoSimulado *, std::int64_t> atribuido;
    for (const TDocumentoSimulado &documento : AEntrada.Documentos)
        for (const TLinhaDocumentoSimulada &linha : documento.Itens)
            for (const TVinculoSimulado &vinculo : linha.Vinculos) {
                // A reference, so that what this link takes is gone for the links that follow.
                std::int64_t &sobra = restante.at(std::size_t(vinculo.SequenciaEntrada - 1));
                atribuido[&vinculo] = std::min(vinculo.Base, sobra);
                sobra -= atribuido[&vinculo];
                // Overwritten by each later link, and so it ends as the last one in document
                // order, which receives the leftover below.
                ultimoVinculo.at(std::size_t(vinculo.SequenciaEntrada - 1)) = &vinculo;
            }
    // A surplus has to show up on some document line, so the leftover goes to the last link. A
    // received line without links gives its quantity to nobody and produces no divergence by
    // itself.
    for (std::size_t i = 0; i < AEntrada.Itens.size(); ++i)
        if (ultimoVinculo[i])
            atribuido[ultimoVinculo[i]] += restante[i];
    std::vector<TDivergenciaSimulada> divergencias;
    for (const TDocumentoSimulado &documento : AEntrada.Documentos) {
        int sequencia = 0;
        for (const TLinhaDocumentoSimulada &linha : documento.Itens) {
            // Counted before the unidentified lines are skipped, so the number stays the line's
            // real position in the document.
            ++sequencia;
            const TValoresLinhaDocumento valores = Valores(AReferencias, linha);
            // Without a product there is no base quantity to compare. FinalizarEntrada refuses
            // such lines, so they are passed over here only when a pending entry is looked at.
            if (!valores.Produto)
                continue;
            std::int64_t recebido = 0;
            for (const TVinculoSimulado &vinculo : linha.Vinculos)
                recebido += atribuido[&vinculo];
            // Positive when something is missing. For a line without links nothing was received,
            // and its whole base quantity is the shortage.
            const std::int64_t diferenca = valores.Base - recebido;
            if (diferenca == 0)
                continue;
            TDivergenciaSimulada divergencia;
            divergencia.Tipo = diferenca > 0 ? "F" : "S";
            divergencia.IdItemDocumento = linha.Id;
            // A row names one received line; if the document line has several links, the first one
            // stands for them all.
            divergencia.SequenciaEntrada =
                linha.Vinculos.empty() ? 0 : linha.Vinculos.front().SequenciaEntrada;
            divergencia.IdItemEntrada =
                divergencia.SequenciaEntrada > 0
                    ? AEntrada.Itens.at(std::size_t(divergencia.SequenciaEntrada - 1)).Id
                    : 0;
            divergencia.Produto = valores.Produto;
            divergencia.SequenciaDocumento = sequencia;
            divergencia.Base = std::abs(diferenca);
            // The line's cost in proportion to the units that differ. A line that cost 25.00 for
            // 2.5 units with 0.5 missing gives 2500 * 500000 / 2500000 = 500, or 5.00.
            divergencia.Valor =
                valores.Base > 0
                    ? DividirArredondandoPar(__int128(valores.Custo) * divergencia.Base, valores.Base)
                    : 0;
            divergencias.push_back(divergencia);
        }
    }
    return divergencias;
}

// Divergences are in the product's base unit.
const TApresentacaoReferenciaSimulada *ApresentacaoBaseEntrada(const TProdutoReferenciaSimulado &AProduto)
{
    // The first presentation serves as a fallback until one marked as base replaces it. The result
    // is null only for a product without presentations, which the callers allow for.
    const TApresentacaoReferenciaSimulada *base = nullptr;
    for (const TApresentacaoReferenciaSimulada &apresentacao : AProduto.Apresentacoes)
        if (apresentacao.Base || !base)
            base = &apresentacao;
    return base;
}

TJSON DivergenciaJSON(const TDivergenciaSimulada &ADivergencia)
{
    // Reads the product without a test, relying on Divergencias() to leave out lines that have
    // none.
    const TApresentacaoReferenciaSimulada *base = ApresentacaoBaseEntrada(*ADivergencia.Produto);
    return TJSON{{"tipo_divergencia", ADivergencia.Tipo},
                 {"id_compra_documento_item", ADivergencia.IdItemDocumento},
                 {"id_compra_entrada_item", IdOuNulo(ADivergencia.IdItemEntrada)},
                 {"id_produto", ADivergencia.Produto->Id},
                 {"codigo_interno", ADivergencia.Produto->CodigoInterno},
                 {"descricao_produto", ADivergencia.Produto->Descricao},
                 {"sigla_unidade_medida", base ? base->SiglaUnidadeMedida : std::string()},
                 {"casas_decimais_quantidade", base ? base->CasasDecimaisQuantidade : 0},
                 {"sequencia_documento", ADivergencia.SequenciaDocumento},
                 {"sequencia_entrada", ADivergencia.SequenciaEntrada},
                 {"quantidade_base", D(ADivergencia.Base, 6)},
                 {"valor_divergente", D(ADivergencia.Valor, 2)}};
}

// Finishing hands what it found to the supplier divergences, which keep it from then on.
void EntregarDivergencias(TEstadoSimulador &AEstado, const TEntradaSimulada &AEntrada)
{
    // Must run after the finishing user and instant are set, since both are copied into the record
    // below. These local lists also have to live until the rows have been copied.
    const TReferenciasEntrada referencias(AEstado, AEntrada.IdEmpresa, AEntrada.IdUnidade);
    const std::vector<TPessoaReferenciaSimulada> pessoas = PessoasSimuladas(AEstado, AEntrada.IdEmpresa);
    const TPessoaReferenciaSimulada *fornecedor = FornecedorEntrada(pessoas, AEntrada.IdFornecedor);
    // Filled by position, in the field order of TEntradaFinalizadaSimulada. The third value marks
    // the demo by its id range.
    const TEntradaFinalizadaSimulada entrada{AEntrada.Id,
                                             AEntrada.Numero,
                                             AEntrada.Id < GPrimeiroIdDocumento,
                                             AEntrada.IdEmpresa,
                                             AEntrada.IdUnidade,
                                             AEntrada.IdFornecedor,
                                             fornecedor ? fornecedor->Nome : std::string(),
                                             fornecedor ? fornecedor->CPFouCNPJ : std::string(),
                                             AEntrada.Finalizacao.Id,
                                             AEntrada.Finalizacao.Nome,
                                             AEntrada.Finalizacao.Em};
    std::vector<TDivergenciaApuradaSimulada> apuradas;
    for (const TDivergenciaSimulada &divergencia : Divergencias(referencias, AEntrada)) {
        const TApresentacaoReferenciaSimulada *base = ApresentacaoBaseEntrada(*divergencia.Produto);
        // The row has only the line's id, so the document is found by searching for it. Line ids
        // are unique within the entry, because they come from one counter.
        std::string numeroDocumento;
        for (const TDocumentoSimulado &documento : AEntrada.Documentos)
            for (const TLinhaDocumentoSimulada &linha : documento.Itens)
                if (linha.Id == divergencia.IdItemDocumento)
                    numeroDocumento = documento.Numero;
        // Texts and numbers are copied out of the product, since the references that hold it end
        // with this function.
        apuradas.push_back({divergencia.Tipo, divergencia.IdItemDocumento, divergencia.IdItemEntrada,
                            numeroDocumento, divergencia.Produto->Id, divergencia.Produto->CodigoInterno,
                            divergencia.Produto->Descricao, base ? base->SiglaUnidadeMedida : std::string(),
                            base ? base->CasasDecimaisQuantidade : 0, divergencia.Base, divergencia.Valor});
    }
    RegistrarDivergenciasEntradaSimulada(AEstado, entrada, apuradas);
}

// --- The life cycle.

void NovosIds(TEstadoSimulador &AEstado, TEntradaSimulada &AEntrada)
{
    // Gives fresh ids to all lines and documents, unchanged ones included, and new UUIDs to the
    // documents. Links are not affected, as they go by position.
    std::int64_t &ultimo = Entradas(AEstado).UltimoIdLinha;
    for (TItemEntradaSimulado &item : AEntrada.Itens)
        item.Id = ++ultimo;
    for (TDocumentoSimulado &documento : AEntrada.Documentos) {
        documento.Id = ++ultimo;
        documento.Uuid = NovoUUIDSimulador();
        for (TLinhaDocumentoSimulada &linha : documento.Itens)
            linha.Id = ++ultimo;
    }
}

// The body of a create or change applied to AEntrada, all or nothing.
void AplicarCorpoEntrada(TEstadoSimulador &AEstado, TEntradaSimulada &AEntrada, const TJSON &ACorpo)
{
    // Works on a copy that replaces the entry at the very end, so an exception from any check
    // below leaves the stored entry as it was. Identity, creation and count data come along with
    // the copy.
    TEntradaSimulada nova = AEntrada;
    const std::vector<TPessoaReferenciaSimulada> pessoas = PessoasSimuladas(AEstado, AEntrada.IdEmpresa);
    const TPessoaReferenciaSimulada *fornecedor =
        FornecedorEntrada(pessoas, LerInteiro(ACorpo, "id_fornecedor"));
    // An inactive supplier is refused for a new choice but accepted when the entry already has it,
    // so an old pending entry can still be edited.
    if (!fornecedor || (!fornecedor->Ativo && fornecedor->Id != AEntrada.IdFornecedor))
        throw Invalido("FORNECEDOR_INVALIDO", "Fornecedor não encontrado ou inativo.");
    // Set before the lines are read, because ItemDoCorpo compares the order item's supplier with
    // this one.
    nova.IdFornecedor = fornecedor->Id;
    nova.RecebidoEm = Instante(ACorpo, "recebido_em_utc");
    nova.Observacao = LerTexto(ACorpo, "observacao");
    const TReferenciasEntrada referencias(AEstado, AEntrada.IdEmpresa, AEntrada.IdUnidade);
    // The received lines must be complete before the documents are read: the links in the
    // documents are checked against their positions.
    nova.Itens.clear();
    for (const TJSON &item : Lista(ACorpo, "itens", true))
        nova.Itens.push_back(ItemDoCorpo(AEstado, nova, referencias, item));
    nova.Documentos.clear();
    for (const TJSON &documento : Lista(ACorpo, "documentos", true))
        nova.Documentos.push_back(DocumentoDoCorpo(nova, referencias, documento));
    // Ids are drawn after the whole body has been accepted, so a refused body uses up none.
    NovosIds(AEstado, nova);
    AEntrada = std::move(nova);
}

// Adds an empty pending entry and returns a reference into the vector, good until the next entry
// is added or removed. Demo and ordinary entries have separate id counters but share the
// numbering.
TEntradaSimulada &NovaEntrada(TEstadoSimulador &AEstado, int AIdEmpresa, int AIdUnidade, int AIdUsuario,
                              bool ADemonstracao)
{
    TEntradasSimuladas &entradas = Entradas(AEstado);
    TEntradaSimulada nova;
    nova.Id = ADemonstracao ? ++entradas.UltimoIdDemonstracao : ++entradas.UltimoId;
    nova.Uuid = NovoUUIDSimulador();
    nova.IdEmpresa = AIdEmpresa;
    nova.IdUnidade = AIdUnidade;
    nova.Numero = ++entradas.UltimoNumero;
    nova.Criacao = UsuarioAcaoSimulada(AEstado, AIdUsuario);
    nova.AlteradoEm = nova.Criacao.Em;
    entradas.Entradas.push_back(std::move(nova));
    return entradas.Entradas.back();
}

// Each route calls this before it touches an entry. It demands the session's company and unit
// first and then the permission, which is put together from AAcao: "CRIAR" becomes
// "COMPRA_ENTRADA.CRIAR".
const TSessaoSimulada &SessaoEntradas(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                      const char *AAcao)
{
    const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
    ExigirPermissao(AEstado, sessao, std::string("COMPRA_ENTRADA.") + AAcao);
    return sessao;
}

// An entry of another company or unit is answered with the same 404 as one that does not exist.
// The reference points into the stored vector, so changes made through it are kept.
TEntradaSimulada &EntradaDoCaminho(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                   const httplib::Request &APedido)
{
    const std::int64_t id = Id64DoCaminho(APedido);
    for (TEntradaSimulada &entrada : Entradas(AEstado).Entradas)
        if (entrada.Id == id && entrada.IdEmpresa == ASessao.IdEmpresa &&
            entrada.IdUnidade == ASessao.IdUnidade)
            return entrada;
    throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO",
                        "Entrada de compra " + APedido.matches[1].str() + " não encontrada.");
}

// Answers 409 rather than a validation error, because the request is well formed and only the
// entry's situation stands in its way.
void ExigirEntradaPendente(const TEntradaSimulada &AEntrada, const char *AMensagem)
{
    if (AEntrada.Situacao != "P")
        throw ERespostaErro(409, "SITUACAO_INVALIDA", AMensagem);
}

// Replaces the expected quantities by the counted ones and then drops the lines that did not come.
// The body is checked in full against a copy of the lines, so a refused count changes nothing.
void Conferir(TEstadoSimulador &AEstado, TEntradaSimulada &AEntrada, int AIdUsuario, const TJSON &ACorpo)
{
    ExigirEntradaPendente(AEntrada, "Somente uma entrada pendente pode ser conferida.");
    const TReferenciasEntrada referencias(AEstado, AEntrada.IdEmpresa, AEntrada.IdUnidade);
    std::vector<TItemEntradaSimulado> itens = AEntrada.Itens;
    // Lines the body does not name keep their quantity. If one is named twice, the later element
    // wins.
    for (const TJSON &contado : Lista(ACorpo, "itens", true)) {
        const int sequencia = LerInteiro(contado, "sequencia");
        if (sequencia < 1 || std::size_t(sequencia) > itens.size())
            throw Invalido("ITEM_INVALIDO",
                           "Item " + std::to_string(sequencia) + " não encontrado na entrada.");
        TItemEntradaSimulado &item = itens.at(std::size_t(sequencia - 1));
        // A location is optional in a count: 0, null or a missing member keeps the one the line
        // has.
        const int local = int(IdOpcionalEntrada(contado, "id_local_estoque"));
        if (local > 0) {
            const TLocalEstoqueReferenciaSimulado *encontrado = referencias.Local(local);
            if (!encontrado || !encontrado->Ativo)
                throw Invalido("LOCAL_INVALIDO", "Local de estoque não encontrado ou inativo.");
            item.IdLocal = local;
        }
        item.Quantidade = LerDecimalExigido(contado, "quantidade_apresentacao", 6);
        // Zero is allowed here, unlike in a create or an edit, and means that the line did not
        // arrive.
        if (item.Quantidade < 0)
            throw Invalido("QUANTIDADE_INVALIDA", "A quantidade contada não pode ser negativa.");
        // For these three members a missing one keeps the stored value, whereas one sent as null
        // empties it.
        if (contado.contains("observacao"))
            item.Observacao = TextoOpcionalEntrada(contado, "observacao");
        if (contado.contains("lotes"))
            item.Lotes = LotesDoCorpo(contado);
        if (contado.contains("series"))
            item.Series = SeriesDoCorpo(contado);
    }
    // What did not arrive leaves the entry: its links go, the later lines move up, and a link takes what was
    // counted of its line.
    std::vector<int> novaSequencia(itens.size(), 0);
    std::vector<TItemEntradaSimulado> restantes;
    // Maps old positions to new ones, with 0 for a line that leaves. Counted quantities 5, 0 and 3
    // give 1, 0 and 2, so links to the third line later point at position 2.
    for (std::size_t i = 0; i < itens.size(); ++i)
        if (itens[i].Quantidade > 0) {
            restantes.push_back(itens[i]);
            novaSequencia[i] = int(restantes.size());
        }
    for (TDocumentoSimulado &documento : AEntrada.Documentos)
        for (TLinhaDocumentoSimulada &linha : documento.Itens) {
            std::vector<TVinculoSimulado> vinculos;
            // Taken by value, so the link can be changed before it goes into the new list.
            for (TVinculoSimulado vinculo : linha.Vinculos) {
                const int sequencia = vinculo.SequenciaEntrada;
                if (sequencia < 1 || std::size_t(sequencia) > itens.size() ||
                    novaSequencia[sequencia - 1] == 0)
                    continue;
                const TItemEntradaSimulado &item = itens[std::size_t(sequencia - 1)];
                const TApresentacaoReferenciaSimulada *apresentacao = nullptr;
                // Only a document line with a single link takes the counted quantity; with several
                // links each keeps its base. The document's quantity is not touched: if 2 of 2.5
                // units were counted, the link becomes 2 and the missing 0.5 remains a shortage.
                if (referencias.Produto(item.IdApresentacao, apresentacao) && linha.Vinculos.size() == 1)
                    vinculo.Base = Base(item.Quantidade, Fator(*apresentacao));
                vinculo.SequenciaEntrada = novaSequencia[sequencia - 1];
                vinculos.push_back(vinculo);
            }
            linha.Vinculos = std::move(vinculos);
        }
    // Has to change together with the renumbered links above, as the positions in them refer to
    // this shortened list. If nothing arrived the list is empty, and FinalizarEntrada will refuse
    // the entry.
    AEntrada.Itens = std::move(restantes);
    AEntrada.Conferencia = UsuarioAcaoSimulada(AEstado, AIdUsuario);
    AEntrada.AlteradoEm = AEntrada.Conferencia.Em;
    ++AEntrada.Versao;
}

// Runs all its checks before it credits any order, because there is no undo for an order already
// credited. The unnamed text is there so that finishing and reversing share the signature
// TRotaAcao calls.
void FinalizarEntrada(TEstadoSimulador &AEstado, TEntradaSimulada &AEntrada, int AIdUsuario,
                      const std::string &)
{
    ExigirEntradaPendente(AEntrada, "Somente uma entrada pendente pode ser finalizada.");
    if (AEntrada.Itens.empty())
        throw Invalido("ENTRADA_SEM_ITENS", "Informe ao menos um item antes de finalizar a entrada.");
    // A line without a product has no base quantity, so its divergence could not be worked out
    // once the entry is closed.
    for (const TDocumentoSimulado &documento : AEntrada.Documentos)
        for (std::size_t i = 0; i < documento.Itens.size(); ++i)
            if (documento.Itens[i].IdApresentacao <= 0)
                throw Invalido("ITEM_NAO_IDENTIFICADO", "O item " + std::to_string(i + 1) + " do documento " +
                                                            documento.Numero +
                                                            " não tem produto identificado.");
    const std::vector<TItemPedidoCompraReferenciaSimulado> pedidos =
        ItensPedidosCompraSimulados(AEstado, AEntrada.IdEmpresa, AEntrada.IdUnidade);
    // Checked again although ItemDoCorpo did so when the body was read: the order may have been
    // closed in the meantime.
    for (const TItemEntradaSimulado &item : AEntrada.Itens)
        if (item.IdItemPedido > 0 &&
            std::none_of(pedidos.begin(), pedidos.end(),
                         [&item](const TItemPedidoCompraReferenciaSimulado &APedido) {
                             return APedido.Id == item.IdItemPedido && APedido.Situacao == "A";
                         }))
            throw Invalido("PEDIDO_NAO_ABERTO", "O pedido de compra de um dos itens não está mais aberto.");
    const TReferenciasEntrada referencias(AEstado, AEntrada.IdEmpresa, AEntrada.IdUnidade);
    // Orders are credited in base units, whatever presentation was received: 2.5 boxes of 12
    // credit 30 units.
    for (const TItemEntradaSimulado &item : AEntrada.Itens)
        if (item.IdItemPedido > 0) {
            const TApresentacaoReferenciaSimulada *apresentacao = nullptr;
            if (referencias.Produto(item.IdApresentacao, apresentacao))
                ReceberItemPedidoCompraSimulado(AEstado, AEntrada.IdEmpresa, AEntrada.IdUnidade,
                                                item.IdItemPedido,
                                                Base(item.Quantidade, Fator(*apresentacao)));
        }
    AEntrada.Situacao = "F";
    // Must come before the divergences are handed over, as they record who finished the entry and
    // when.
    AEntrada.Finalizacao = UsuarioAcaoSimulada(AEstado, AIdUsuario);
    AEntrada.AlteradoEm = AEntrada.Finalizacao.Em;
    ++AEntrada.Versao;
    EntregarDivergencias(AEstado, AEntrada);
}

// Undoes a finish: the credits to the orders go back and the divergences are told. The lines and
// documents stay, so the reversed entry can still be read in full.
void EstornarEntrada(TEstadoSimulador &AEstado, TEntradaSimulada &AEntrada, int AIdUsuario,
                     const std::string &AMotivo)
{
    if (AEntrada.Situacao != "F")
        throw ERespostaErro(409, "SITUACAO_INVALIDA", "Somente uma entrada finalizada pode ser estornada.");
    const TReferenciasEntrada referencias(AEstado, AEntrada.IdEmpresa, AEntrada.IdUnidade);
    // The same quantities as in the finish, with the sign turned. They cancel exactly as long as
    // the presentation's factor has not changed in between.
    for (const TItemEntradaSimulado &item : AEntrada.Itens)
        if (item.IdItemPedido > 0) {
            const TApresentacaoReferenciaSimulada *apresentacao = nullptr;
            if (referencias.Produto(item.IdApresentacao, apresentacao))
                ReceberItemPedidoCompraSimulado(AEstado, AEntrada.IdEmpresa, AEntrada.IdUnidade,
                                                item.IdItemPedido,
                                                -Base(item.Quantidade, Fator(*apresentacao)));
        }
    EstornarDivergenciasEntradaSimulada(AEstado, AEntrada.Id);
    AEntrada.Situacao = "E";
    AEntrada.MotivoEstorno = AMotivo;
    AEntrada.Estorno = UsuarioAcaoSimulada(AEstado, AIdUsuario);
    AEntrada.AlteradoEm = AEntrada.Estorno.Em;
    ++AEntrada.Versao;
}

// --- What the entry screens offer.

bool Compravel(const TProdutoReferenciaSimulado &AProduto)
{
    // Concerns the product alone. Whether a presentation is active is a separate question that the
    // callers ask themselves.
    return AProduto.Ativo && AProduto.PermiteCompra;
}

TJSON ProdutoCompravelJSON(const TProdutoReferenciaSimulado &AProduto)
{
    TJSON apresentacoes = TJSON::array();
    // Inactive presentations are left out, since ApresentacaoCompravel would refuse them in an
    // entry.
    for (const TApresentacaoReferenciaSimulada &apresentacao : AProduto.Apresentacoes)
        if (apresentacao.Ativo)
            apresentacoes.push_back(TJSON{{"id_produto_apresentacao", apresentacao.Id},
                                          {"descricao_apresentacao", apresentacao.Descricao},
                                          {"sigla_unidade_medida", apresentacao.SiglaUnidadeMedida},
                                          {"casas_decimais_quantidade", apresentacao.CasasDecimaisQuantidade},
                                          {"fator_conversao", D(Fator(apresentacao), 6)}});
    return TJSON{{"id_produto", AProduto.Id},
                 {"codigo_interno", AProduto.CodigoInterno},
                 {"descricao_produto", AProduto.Descricao},
                 {"controla_estoque", AProduto.ControlaEstoque},
                 {"controla_lote", AProduto.ControlaLote},
                 {"controla_validade", AProduto.ControlaValidade},
                 {"controla_numero_serie", AProduto.ControlaNumeroSerie},
                 {"apresentacoes", std::move(apresentacoes)}};
}

// An order item as the entry screen offers it for receiving, with its open balance both in base
// units and in the ordered presentation.
TJSON ItemPendenteJSON(const TReferenciasEntrada &AReferencias,
                       const TItemPedidoCompraReferenciaSimulado &AItem)
{
    const TApresentacaoReferenciaSimulada *apresentacao = nullptr;
    const TProdutoReferenciaSimulado *produto = AReferencias.Produto(AItem.IdApresentacao, apresentacao);
    // What is still to come, in base units. The route passes in only items whose received quantity
    // is below the ordered one, so it is positive there.
    const std::int64_t saldo = AItem.PedidaBase - AItem.RecebidaBase;
    TJSON pendente{{"id_compra_pedido_item", AItem.Id},
                   {"id_compra_pedido", AItem.IdPedido},
                   {"numero_pedido", AItem.NumeroPedido},
                   {"pedido_em_utc", TextoInstanteUtcSimulador(AItem.PedidoEm)},
                   {"sequencia", AItem.Sequencia}};
    AcrescentarProduto(pendente, AItem.IdProduto, AItem.IdApresentacao, produto, apresentacao);
    pendente["fator_conversao"] = D(AItem.Fator, 6);
    pendente["preco_unitario"] = D(AItem.Preco, 4);
    pendente["quantidade_pedida_base"] = D(AItem.PedidaBase, 6);
    pendente["quantidade_recebida_base"] = D(AItem.RecebidaBase, 6);
    pendente["quantidade_saldo_base"] = D(saldo, 6);
    // Back from base units to the presentation, with the factor stored in the order item: 30 units
    // with factor 12 are 30000000 * 1000000 / 12000000 = 2500000, that is 2.5. A factor of 0 gives
    // 0 instead of a division by zero.
    pendente["quantidade_saldo_apresentacao"] =
        D(AItem.Fator > 0 ? DividirArredondandoPar(__int128(saldo) * PotenciaDez(6), AItem.Fator) : 0, 6);
    return pendente;
}

// --- The NF-e's XML: only what a pending entry needs, read from the first element of each name.

std::string DecodificarXML(std::string ATexto)
{
    // The ampersand has to come last: "&amp;lt;" stands for the text "&lt;", and decoding the
    // ampersand first would turn it into "<". For the same reason each search goes on behind the
    // character just put in.
    static const std::pair<const char *, const char *> entidades[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto &[entidade, caractere] : entidades)
        for (std::size_t posicao = ATexto.find(entidade); posicao != std::string::npos;
             posicao = ATexto.find(entidade, posicao + 1))
            ATexto.replace(posicao, std::string_view(entidade).size(), caractere);
    return ATexto;
}

// The inside of the first element ANome in AXML (from AInicio), with its end in AFim; none when absent.
std::optional<std::string_view> Elemento(std::string_view AXML, std::string_view ANome,
                                         std::size_t AInicio = 0, std::size_t *AFim = nullptr)
{
    // A plain text search, not an XML parser. The name must be followed by ">", a space or "/", so
    // that "det" does not stop at "<detPag>" nor "ICMS" at "<ICMSTot>".
    const std::string abertura = "<" + std::string(ANome);
    for (std::size_t posicao = AXML.find(abertura, AInicio); posicao != std::string_view::npos;
         posicao = AXML.find(abertura, posicao + 1)) {
        const std::size_t depois = posicao + abertura.size();
        if (depois >= AXML.size() || (AXML[depois] != '>' && AXML[depois] != ' ' && AXML[depois] != '/'))
            continue;
        const std::size_t fimAbertura = AXML.find('>', depois);
        if (fimAbertura == std::string_view::npos)
            return std::nullopt;
        // A self-closing element is present but empty, which differs from the nothing returned for
        // an absent one.
        if (AXML[fimAbertura - 1] == '/')
            return std::string_view();
        // The first closing tag of that name ends the element, which suits names that do not occur
        // inside themselves.
        const std::size_t fechamento = AXML.find("</" + std::string(ANome) + ">", fimAbertura);
        if (fechamento == std::string_view::npos)
            return std::nullopt;
        if (AFim)
            *AFim = fechamento;
        // A view into AXML, not a copy, so the text it was cut from must outlive it.
        return AXML.substr(fimAbertura + 1, fechamento - fimAbertura - 1);
    }
    return std::nullopt;
}

// An absent element and an empty one both give an empty text. Blanks are trimmed before the
// entities are decoded, so blanks written as entities are kept.
std::string TextoDoElemento(std::string_view AXML, std::string_view ANome)
{
    const auto elemento = Elemento(AXML, ANome);
    return elemento ? DecodificarXML(std::string(SemBrancosNasPontas(*elemento))) : std::string();
}

// A decimal of the XML ("12.5", "0.3333333333") as a whole number of 10^-ACasas, rounded half to even.
std::int64_t DecimalXML(std::string_view AXML, std::string_view ANome, int ACasas)
{
    const std::string texto = TextoDoElemento(AXML, ANome);
    const std::size_t ponto = texto.find('.');
    const std::string inteira = texto.substr(0, ponto);
    std::string fracao = ponto == std::string::npos ? std::string() : texto.substr(ponto + 1);
    // Absent, signed or malformed text counts as 0. The limit of 17 digits keeps the joined number
    // within 64 bits for stoll.
    if (texto.empty() || inteira.empty() || inteira.find_first_not_of("0123456789") != std::string::npos ||
        fracao.find_first_not_of("0123456789") != std::string::npos || inteira.size() + fracao.size() > 17)
        return 0;
    const int casas = int(fracao.size());
    const std::int64_t valor = std::stoll(inteira + fracao);
    // The digits are read as one integer and then moved to the wanted scale. "12.5" at 2 places is
    // 125 * 10 = 1250; "0.3333333333" at 4 places is 3333333333 / 10^6, rounded to 3333.
    return casas <= ACasas ? valor * PotenciaDez(ACasas - casas)
                           : DividirArredondandoPar(valor, PotenciaDez(casas - ACasas));
}

// "2026-12-09T10:15:00-03:00" as a UTC instant; none when it is not such a text.
std::optional<TInstanteSimulador> InstanteXML(const std::string &ATexto)
{
    // Only the 25-character form with an hour and minute offset is handled here; other texts go to
    // the ordinary UTC reader, which settles whether they are valid.
    if (ATexto.size() != 25 || (ATexto[19] != '-' && ATexto[19] != '+') || ATexto[22] != ':')
        return LerInstanteUtcSimulador(ATexto);
    // The wall-clock part is first read as if it were UTC, and the offset is put right below.
    const auto local = LerInstanteUtcSimulador(ATexto.substr(0, 19) + "Z");
    if (!local)
        return std::nullopt;
    const std::chrono::minutes deslocamento(std::atoi(ATexto.substr(20, 2).c_str()) * 60 +
                                            std::atoi(ATexto.substr(23, 2).c_str()));
    // A negative offset means local time is behind UTC, so it is added: 10:15 at -03:00 is 13:15
    // UTC. A positive one is taken off.
    return ATexto[19] == '-' ? *local + deslocamento : *local - deslocamento;
}

// Prefers the key in chNFe and otherwise takes the 44 characters after the Id attribute's "NFe"
// prefix; 7 is the length of the text searched for. A key that is cut short or has other
// characters comes back empty, which the import treats as an invalid file.
std::string ChaveAcessoXML(std::string_view AXML)
{
    std::string chave = TextoDoElemento(AXML, "chNFe");
    const std::size_t id = AXML.find("Id=\"NFe");
    if (chave.empty() && id != std::string_view::npos)
        chave = std::string(AXML.substr(id + 7, 44));
    return chave.size() == 44 && chave.find_first_not_of("0123456789") == std::string::npos ? chave
                                                                                            : std::string();
}

// Collects the issuer's data. The import looks up the supplier by its cpf_cnpj, and sends the
// whole object back when no supplier has that number.
TJSON EmitenteJSON(std::string_view AEmitente)
{
    // The address fields are searched within enderEmit alone. Without that element the view is
    // empty and so is each field.
    const std::string_view endereco = Elemento(AEmitente, "enderEmit").value_or(std::string_view());
    const std::string documento = TextoDoElemento(AEmitente, "CNPJ").empty()
                                      ? TextoDoElemento(AEmitente, "CPF")
                                      : TextoDoElemento(AEmitente, "CNPJ");
    return TJSON{{"cpf_cnpj", documento},
                 {"razao_social", TextoDoElemento(AEmitente, "xNome")},
                 {"nome_fantasia", TextoDoElemento(AEmitente, "xFant")},
                 {"inscricao_estadual", TextoDoElemento(AEmitente, "IE")},
                 {"logradouro", TextoDoElemento(endereco, "xLgr")},
                 {"numero", TextoDoElemento(endereco, "nro")},
                 {"complemento", TextoDoElemento(endereco, "xCpl")},
                 {"bairro", TextoDoElemento(endereco, "xBairro")},
                 {"codigo_ibge_cidade", std::atoi(TextoDoElemento(endereco, "cMun").c_str())},
                 {"nome_cidade", TextoDoElemento(endereco, "xMun")},
                 {"sigla_estado", TextoDoElemento(endereco, "UF")},
                 {"cep", TextoDoElemento(endereco, "CEP")},
                 {"telefone", TextoDoElemento(endereco, "fone")}};
}

// The line's taxes as the entry keeps them: ICMS (its value is recoverable), ICMS-ST and IPI when charged.
std::vector<TTributoSimulado> TributosXML(std::string_view AImposto)
{
    std::vector<TTributoSimulado> tributos;
    // The ICMS element wraps one group whose name varies with the tax situation. Since Elemento()
    // searches at any depth, the fields are found without knowing which group it is.
    if (const auto icms = Elemento(AImposto, "ICMS")) {
        // Issuers under the Simples Nacional regime state a CSOSN in place of the CST.
        const std::string situacao = TextoDoElemento(*icms, "CST").empty() ? TextoDoElemento(*icms, "CSOSN")
                                                                           : TextoDoElemento(*icms, "CST");
        // Used as both value and credit, so ICMS lowers the cost by its full amount in Valores().
        const std::int64_t valor = DecimalXML(*icms, "vICMS", 2);
        tributos.push_back(
            {"ICMS", situacao, DecimalXML(*icms, "vBC", 2), DecimalXML(*icms, "pICMS", 6), valor, valor});
        // Added only if its value is stated. The credit of 0 makes it part of the cost, as with
        // the IPI below.
        if (Elemento(*icms, "vICMSST"))
            tributos.push_back({"ICMS_ST", situacao, DecimalXML(*icms, "vBCST", 2),
                                DecimalXML(*icms, "pICMSST", 6), DecimalXML(*icms, "vICMSST", 2), 0});
    }
    if (const auto ipi = Elemento(AImposto, "IPITrib"))
        tributos.push_back({"IPI", TextoDoElemento(*ipi, "CST"), DecimalXML(*ipi, "vBC", 2),
                            DecimalXML(*ipi, "pIPI", 6), DecimalXML(*ipi, "vIPI", 2), 0});
    return tributos;
}

// The presentation a line of the supplier's invoice is: a presentation with the line's GTIN or supplier's
// code among its codes, or the one an earlier entry of the same supplier gave that supplier's code.
int ApresentacaoReconhecida(TEstadoSimulador &AEstado, const TReferenciasEntrada &AReferencias,
                            int AIdEmpresa, int AIdFornecedor, const std::string &AGTIN,
                            const std::string &ACodigo)
{
    // The GTIN is tried first over all buyable products, and the first active presentation that
    // has it wins. An empty GTIN matches nothing.
    for (const TProdutoReferenciaSimulado &produto : AReferencias.Produtos)
        if (Compravel(produto))
            for (const TApresentacaoReferenciaSimulada &apresentacao : produto.Apresentacoes)
                if (apresentacao.Ativo &&
                    std::any_of(apresentacao.Codigos.begin(), apresentacao.Codigos.end(),
                                [&](const std::string &ACodigoApresentacao) {
                                    return (!AGTIN.empty() && ACodigoApresentacao == AGTIN);
                                }))
                    return apresentacao.Id;
    // Then the company's earlier entries from this supplier are searched in the order they were
    // created, in all units and situations, pending and reversed ones included.
    for (const TEntradaSimulada &entrada : Entradas(AEstado).Entradas)
        if (entrada.IdEmpresa == AIdEmpresa && entrada.IdFornecedor == AIdFornecedor)
            for (const TDocumentoSimulado &documento : entrada.Documentos)
                for (const TLinhaDocumentoSimulada &linha : documento.Itens)
                    if (linha.IdApresentacao > 0 && !ACodigo.empty() && linha.CodigoFornecedor == ACodigo) {
                        const TApresentacaoReferenciaSimulada *apresentacao = nullptr;
                        const TProdutoReferenciaSimulado *produto =
                            AReferencias.Produto(linha.IdApresentacao, apresentacao);
                        // A presentation that can no longer be bought is passed over and the
                        // search goes on, since a later entry may have given the same code another
                        // one.
                        if (produto && Compravel(*produto) && apresentacao->Ativo)
                            return apresentacao->Id;
                    }
    // Leaves the line unidentified. It can be given a product by an edit and has to be before the
    // entry is finished.
    return 0;
}

// Turns an uploaded NF-e into a pending entry. The entry is put together in a local variable and
// stored only when all checks have passed, so a refused file takes no entry number.
void ImportarXML(TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta)
{
    const TSessaoSimulada &sessao = SessaoEntradas(AEstado, APedido, "IMPORTAR_XML");
    if (!APedido.has_file("id_local_estoque") || !APedido.has_file("arquivo"))
        throw CorpoInvalido("Envie os campos \"id_local_estoque\" e \"arquivo\".");
    const TReferenciasEntrada referencias(AEstado, sessao.IdEmpresa, sessao.IdUnidade);
    const int idLocal = std::atoi(APedido.get_file_value("id_local_estoque").content.c_str());
    const TLocalEstoqueReferenciaSimulado *local = referencias.Local(idLocal);
    if (!local || !local->Ativo)
        throw Invalido("LOCAL_INVALIDO", "Local de estoque não encontrado ou inativo.");
    // Holds the file's text for the whole function: the views taken from it below, elements and
    // lines alike, point into this string.
    const std::string conteudo = APedido.get_file_value("arquivo").content;
    const std::string_view xml(conteudo);
    const std::string chave = ChaveAcessoXML(xml);
    const auto emitente = Elemento(xml, "emit");
    const auto ide = Elemento(xml, "ide");
    // What makes the file readable here is a usable key, an issuer, an identification block and at
    // least one line.
    if (chave.empty() || !emitente || !ide || !Elemento(xml, "det"))
        throw Invalido("NFE_INVALIDA", "O arquivo não é o XML de uma NF-e válida.");
    // Looks through all units of the company, so the same NF-e cannot be entered in two of them. A
    // reversed entry does not count, and its invoice may be imported again.
    for (const TEntradaSimulada &entrada : Entradas(AEstado).Entradas)
        if (entrada.IdEmpresa == sessao.IdEmpresa && entrada.Situacao != "E")
            for (const TDocumentoSimulado &documento : entrada.Documentos)
                if (documento.Chave == chave)
                    throw ERespostaErro(409, "COMPRA_NFE_JA_IMPORTADA",
                                        "Esta NF-e já está na entrada " + std::to_string(entrada.Numero) +
                                            ".");
    const TJSON dadosEmitente = EmitenteJSON(*emitente);
    const std::vector<TPessoaReferenciaSimulada> pessoas = PessoasSimuladas(AEstado, sessao.IdEmpresa);
    const auto fornecedor =
        std::find_if(pessoas.begin(), pessoas.end(), [&](const TPessoaReferenciaSimulada &A) {
            return A.Fornecedor && !A.CPFouCNPJ.empty() &&
                   A.CPFouCNPJ == dadosEmitente["cpf_cnpj"].get<std::string>();
        });
    // Answered directly instead of thrown, because this answer carries the issuer's data besides
    // the code and message.
    if (fornecedor == pessoas.end()) {
        ResponderJSON(
            AResposta,
            TJSON{{"codigo", "COMPRA_NFE_FORNECEDOR_AUSENTE"},
                  {"mensagem", "O emitente da NF-e (" + dadosEmitente["cpf_cnpj"].get<std::string>() +
                                   ") não está cadastrado como fornecedor."},
                  {"emitente", dadosEmitente}},
            422);
        return;
    }
    if (!fornecedor->Ativo)
        throw Invalido("FORNECEDOR_INVALIDO", "O fornecedor da NF-e está inativo.");

    TEntradaSimulada entrada;
    entrada.IdEmpresa = sessao.IdEmpresa;
    entrada.IdUnidade = sessao.IdUnidade;
    entrada.IdFornecedor = fornecedor->Id;
    entrada.RecebidoEm = AEstado.Agora();
    // Charges, lines and lots are taken from the file, but installments are not, so the document
    // begins without any.
    TDocumentoSimulado documento;
    documento.Tipo = "NFE";
    documento.Origem = "XML";
    documento.Modelo = TextoDoElemento(*ide, "mod");
    documento.Serie = TextoDoElemento(*ide, "serie");
    documento.Numero = TextoDoElemento(*ide, "nNF");
    documento.Chave = chave;
    // Falls back on the moment of receipt when the issue date is missing or unreadable.
    documento.EmitidoEm = InstanteXML(TextoDoElemento(*ide, "dhEmi")).value_or(entrada.RecebidoEm);
    // The totals are searched inside ICMSTot because the lines use the same names and come earlier
    // in the file; a search of the whole text would find the first line's discount.
    const std::string_view totais = Elemento(xml, "ICMSTot").value_or(std::string_view());
    documento.Frete = DecimalXML(totais, "vFrete", 2);
    documento.Seguro = DecimalXML(totais, "vSeg", 2);
    documento.Desconto = DecimalXML(totais, "vDesc", 2);
    documento.Outras = DecimalXML(totais, "vOutro", 2);
    int reconhecidos = 0;
    std::size_t fim = 0;
    // fim is left at the closing tag of the line just read, and the next search starts there, so
    // each line is visited once and in file order.
    for (auto det = Elemento(xml, "det", 0, &fim); det; det = Elemento(xml, "det", fim, &fim)) {
        const std::string_view produto = Elemento(*det, "prod").value_or(std::string_view());
        TLinhaDocumentoSimulada linha;
        linha.CodigoFornecedor = TextoDoElemento(produto, "cProd");
        linha.GTIN = TextoDoElemento(produto, "cEAN");
        // Texts such as the one below stand where a number is missing. They are cleared so that
        // they cannot match a presentation's code.
        if (linha.GTIN.find_first_not_of("0123456789") != std::string::npos)
            linha.GTIN.clear(); // "SEM GTIN"
        linha.DescricaoFornecedor = TextoDoElemento(produto, "xProd");
        linha.UnidadeFornecedor = TextoDoElemento(produto, "uCom");
        linha.Quantidade = DecimalXML(produto, "qCom", 6);
        // Rounded to the 4 places an entry keeps. The product value is later computed from this
        // price and not taken from the file.
        linha.Preco = DecimalXML(produto, "vUnCom", 4);
        linha.Desconto = DecimalXML(produto, "vDesc", 2);
        linha.Frete = DecimalXML(produto, "vFrete", 2);
        linha.Seguro = DecimalXML(produto, "vSeg", 2);
        linha.Outras = DecimalXML(produto, "vOutro", 2);
        linha.NCM = TextoDoElemento(produto, "NCM");
        linha.CEST = TextoDoElemento(produto, "CEST");
        linha.CFOP = TextoDoElemento(produto, "CFOP");
        const std::string_view imposto = Elemento(*det, "imposto").value_or(std::string_view());
        linha.OrigemMercadoria =
            TextoDoElemento(Elemento(imposto, "ICMS").value_or(std::string_view()), "orig");
        linha.Tributos = TributosXML(imposto);
        std::size_t fimRastro = 0;
        // The same walk as over the lines, within this product. Manufacturing and expiry dates
        // that are not valid days are left empty instead of refusing the file.
        for (auto rastro = Elemento(produto, "rastro", 0, &fimRastro); rastro;
             rastro = Elemento(produto, "rastro", fimRastro, &fimRastro))
            linha.Lotes.push_back(
                {TextoDoElemento(*rastro, "nLote"), DecimalXML(*rastro, "qLote", 6),
                 DiaValidoSimulador(TextoDoElemento(*rastro, "dFab")) ? TextoDoElemento(*rastro, "dFab")
                                                                      : std::string(),
                 DiaValidoSimulador(TextoDoElemento(*rastro, "dVal")) ? TextoDoElemento(*rastro, "dVal")
                                                                      : std::string()});
        linha.IdApresentacao = ApresentacaoReconhecida(AEstado, referencias, sessao.IdEmpresa, fornecedor->Id,
                                                       linha.GTIN, linha.CodigoFornecedor);
        // An unrecognised line stays in the document without a received line or a link, because
        // without a product there is nothing to put in stock.
        if (linha.IdApresentacao > 0 && linha.Quantidade > 0) {
            // What the invoice says arrived, in the stock location chosen, until someone counts it.
            const TApresentacaoReferenciaSimulada *apresentacao = nullptr;
            // Looked up again just to obtain the presentation, whose factor is needed for the
            // link.
            referencias.Produto(linha.IdApresentacao, apresentacao);
            TItemEntradaSimulado item;
            item.IdLocal = idLocal;
            item.IdApresentacao = linha.IdApresentacao;
            item.Quantidade = linha.Quantidade;
            entrada.Itens.push_back(std::move(item));
            // Taken after the received line was added, so the size is that line's position counted
            // from 1. The link covers the full quantity, and the imported line starts without a
            // divergence.
            linha.Vinculos.push_back(
                {int(entrada.Itens.size()), Base(linha.Quantidade, Fator(*apresentacao))});
            ++reconhecidos;
        }
        documento.Itens.push_back(std::move(linha));
    }
    // Counted before the document is moved into the entry, after which its list may no longer be
    // read.
    const int itensDaNota = int(documento.Itens.size());
    entrada.Documentos.push_back(std::move(documento));

    TEntradaSimulada &nova =
        NovaEntrada(AEstado, sessao.IdEmpresa, sessao.IdUnidade, sessao.IdUsuario, false);
    // The identity and creation data drawn by NovaEntrada are copied over first, because the
    // assignment below replaces the stored record as a whole and would lose them.
    entrada.Id = nova.Id;
    entrada.Uuid = nova.Uuid;
    entrada.Numero = nova.Numero;
    entrada.Criacao = nova.Criacao;
    entrada.AlteradoEm = nova.AlteradoEm;
    entrada.Observacao = "Importada do XML da NF-e " + chave + ".";
    NovosIds(AEstado, entrada);
    nova = std::move(entrada);
    // Both counts are answered so that the client can tell how many lines still need a product.
    ResponderJSON(AResposta,
                  TJSON{{"id_entrada", nova.Id},
                        {"chave_acesso", chave},
                        {"itens_da_nota", itensDaNota},
                        {"itens_reconhecidos", reconhecidos}},
                  201);
}

// --- Routes.

void RegistrarRotasEntradas(TRotasSimulador &ARotas)
{
    ARotas.Get(GRotaEntradas, [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                 httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoEntradas(AEstado, APedido, "CONSULTAR");
        const std::string situacao = APedido.get_param_value("situacao");
        if (!situacao.empty() && situacao != "P" && situacao != "F" && situacao != "E")
            throw CorpoInvalido("O parâmetro \"situacao\" deve ser P, F, E ou vazio.");
        // Here 0, the default, means any supplier.
        const int idFornecedor = LerParametroInteiro(APedido, "id_fornecedor", 0, 0, 2147483647);
        const std::string pesquisa = ChavePesquisaSimulador(APedido.get_param_value("pesquisa"));
        const std::vector<TPessoaReferenciaSimulada> pessoas = PessoasSimuladas(AEstado, sessao.IdEmpresa);
        // Pointers into the stored entries. They hold for the whole request, since a listing adds
        // and removes nothing.
        std::vector<const TEntradaSimulada *> encontradas;
        for (const TEntradaSimulada &entrada : Entradas(AEstado).Entradas) {
            if (entrada.IdEmpresa != sessao.IdEmpresa || entrada.IdUnidade != sessao.IdUnidade ||
                (!situacao.empty() && entrada.Situacao != situacao) ||
                (idFornecedor > 0 && entrada.IdFornecedor != idFornecedor))
                continue;
            const TPessoaReferenciaSimulada *fornecedor = FornecedorEntrada(pessoas, entrada.IdFornecedor);
            // An empty search accepts all; otherwise it is enough that the entry's number, the
            // supplier's name, or the number or key of any document contains it.
            bool encontrada = pesquisa.empty() || Contem(std::to_string(entrada.Numero), pesquisa) ||
                              (fornecedor && Contem(fornecedor->Nome, pesquisa));
            for (const TDocumentoSimulado &documento : entrada.Documentos)
                encontrada =
                    encontrada || Contem(documento.Numero, pesquisa) || Contem(documento.Chave, pesquisa);
            if (encontrada)
                encontradas.push_back(&entrada);
        }
        // The newest entry first.
        std::sort(encontradas.begin(), encontradas.end(),
                  [](const TEntradaSimulada *A, const TEntradaSimulada *B) { return A->Numero > B->Numero; });
        // Fetched once for all rows, as the totals below need the product lists.
        const TReferenciasEntrada referencias(AEstado, sessao.IdEmpresa, sessao.IdUnidade);
        // The total of a row is added up over all documents of the entry, while the document
        // number shown is that of the first one.
        ResponderPaginaSimulada(AResposta, APedido, encontradas, [&](const TEntradaSimulada *AEntrada) {
            const TPessoaReferenciaSimulada *fornecedor = FornecedorEntrada(pessoas, AEntrada->IdFornecedor);
            std::int64_t total = 0;
            for (const TDocumentoSimulado &documento : AEntrada->Documentos)
                total += TotalDocumento(referencias, documento);
            return TJSON{{"id_compra_entrada", AEntrada->Id},
                         {"numero_entrada", AEntrada->Numero},
                         {"id_fornecedor", AEntrada->IdFornecedor},
                         {"nome_fornecedor", fornecedor ? fornecedor->Nome : std::string()},
                         {"situacao", AEntrada->Situacao},
                         {"recebido_em_utc", TextoInstanteUtcSimulador(AEntrada->RecebidoEm)},
                         {"numero_documento",
                          AEntrada->Documentos.empty() ? std::string() : AEntrada->Documentos.front().Numero},
                         {"valor_total", D(total, 2)},
                         {"quantidade_itens", AEntrada->Itens.size()},
                         {"versao", AEntrada->Versao}};
        });
    });

    ARotas.Get(GRotaEntradas + "/itens-pendentes",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TSessaoSimulada &sessao = SessaoEntradas(AEstado, APedido, "CONSULTAR");
                   // Unlike in the listing of entries, the supplier is compared as it is given, so
                   // a request has to name one to get rows.
                   const int idFornecedor = LerParametroInteiro(APedido, "id_fornecedor", 0, 0, 2147483647);
                   const TReferenciasEntrada referencias(AEstado, sessao.IdEmpresa, sessao.IdUnidade);
                   TJSON dados = TJSON::array();
                   for (const TItemPedidoCompraReferenciaSimulado &item :
                        ItensPedidosCompraSimulados(AEstado, sessao.IdEmpresa, sessao.IdUnidade))
                       if (item.Situacao == "A" && item.IdFornecedor == idFornecedor &&
                           item.RecebidaBase < item.PedidaBase)
                           dados.push_back(ItemPendenteJSON(referencias, item));
                   ResponderJSON(AResposta, TJSON{{"dados", std::move(dados)}});
               });

    ARotas.Get(GRotaEntradas + "/opcoes-locais",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TSessaoSimulada &sessao = SessaoEntradas(AEstado, APedido, "CONSULTAR");
                   TJSON dados = TJSON::array();
                   for (const TLocalEstoqueReferenciaSimulado &local :
                        LocaisEstoqueSimulados(AEstado, sessao.IdEmpresa, sessao.IdUnidade))
                       if (local.Ativo)
                           dados.push_back(TJSON{{"id_local_estoque", local.Id},
                                                 {"codigo", local.Codigo},
                                                 {"descricao_local_estoque", local.Descricao},
                                                 {"principal", local.Principal}});
                   ResponderJSON(AResposta, TJSON{{"dados", std::move(dados)}});
               });

    ARotas.Get(GRotaEntradas + "/opcoes-produtos",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TSessaoSimulada &sessao = SessaoEntradas(AEstado, APedido, "CONSULTAR");
                   // The trimmed text is kept beside the search key, because an id must match it
                   // entirely: "12" finds product 12 by id but not product 120.
                   const std::string texto(SemBrancosNasPontas(APedido.get_param_value("pesquisa")));
                   const std::string pesquisa = ChavePesquisaSimulador(texto);
                   std::vector<TProdutoReferenciaSimulado> encontrados;
                   for (const TProdutoReferenciaSimulado &produto :
                        ProdutosSimulados(AEstado, sessao.IdEmpresa))
                       if (Compravel(produto) &&
                           (pesquisa.empty() || texto == std::to_string(produto.Id) ||
                            Contem(produto.Descricao, pesquisa) || Contem(produto.CodigoInterno, pesquisa)))
                           encontrados.push_back(produto);
                   ResponderPaginaSimulada(AResposta, APedido, encontrados, ProdutoCompravelJSON);
               });

    ARotas.Get(
        GRotaEntradas + "/opcoes-produtos/(\\d+)",
        [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
            const TSessaoSimulada &sessao = SessaoEntradas(AEstado, APedido, "CONSULTAR");
            const int id = IdDoCaminho(APedido);
            for (const TProdutoReferenciaSimulado &produto : ProdutosSimulados(AEstado, sessao.IdEmpresa))
                if (produto.Id == id && Compravel(produto)) {
                    ResponderJSON(AResposta, ProdutoCompravelJSON(produto));
                    return;
                }
            // A product that exists but cannot be bought gets the same answer as an unknown one.
            throw ERespostaErro(404, "REGISTRO_NAO_ENCONTRADO", "Produto não encontrado ou não comprável.");
        });

    // The pattern takes digits only, so it does not compete with the paths that end in a word,
    // such as "/itens-pendentes".
    ARotas.Get(GRotaEntradas + "/(\\d+)",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TSessaoSimulada &sessao = SessaoEntradas(AEstado, APedido, "CONSULTAR");
                   ResponderJSON(AResposta, EntradaJSON(AEstado, EntradaDoCaminho(AEstado, sessao, APedido)));
               });

    // Computed from the entry as it stands, by the same function that finishing uses. For a
    // pending entry it therefore shows in advance what finishing would record.
    ARotas.Get(GRotaEntradas + "/(\\d+)/divergencias",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TSessaoSimulada &sessao = SessaoEntradas(AEstado, APedido, "CONSULTAR");
                   const TEntradaSimulada &entrada = EntradaDoCaminho(AEstado, sessao, APedido);
                   // The rows point at the products these references hold.
                   const TReferenciasEntrada referencias(AEstado, entrada.IdEmpresa, entrada.IdUnidade);
                   TJSON divergencias = TJSON::array();
                   for (const TDivergenciaSimulada &divergencia : Divergencias(referencias, entrada))
                       divergencias.push_back(DivergenciaJSON(divergencia));
                   ResponderJSON(AResposta, TJSON{{"divergencias", std::move(divergencias)}});
               });

    ARotas.Post(GRotaEntradas,
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    const TSessaoSimulada &sessao = SessaoEntradas(AEstado, APedido, "CRIAR");
                    const TJSON corpo = LerCorpoJSON(APedido);
                    // A trial run: the draft needs just the company and unit, which is all the
                    // body's checks read from a new entry.
                    TEntradaSimulada rascunho;
                    rascunho.IdEmpresa = sessao.IdEmpresa;
                    rascunho.IdUnidade = sessao.IdUnidade;
                    AplicarCorpoEntrada(AEstado, rascunho, corpo); // refused before a number is taken
                    TEntradaSimulada &nova =
                        NovaEntrada(AEstado, sessao.IdEmpresa, sessao.IdUnidade, sessao.IdUsuario, false);
                    // Applied a second time to the stored entry, which by now has its id, number
                    // and creation data. The reference stays good, as no entry is added in
                    // between.
                    AplicarCorpoEntrada(AEstado, nova, corpo);
                    ResponderJSON(AResposta, EntradaJSON(AEstado, nova), 201);
                });

    ARotas.Post(GRotaEntradas + "/importacoes-xml", ImportarXML);

    ARotas.Put(GRotaEntradas + "/(\\d+)",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   const TSessaoSimulada &sessao = SessaoEntradas(AEstado, APedido, "ALTERAR");
                   TEntradaSimulada &entrada = EntradaDoCaminho(AEstado, sessao, APedido);
                   const TJSON corpo = LerCorpoJSON(APedido);
                   // Asked before the version, so an entry finished by someone else is refused for
                   // its situation rather than for an outdated version.
                   ExigirEntradaPendente(entrada, "Somente uma entrada pendente pode ser alterada.");
                   ConferirVersao(corpo, entrada.Versao);
                   AplicarCorpoEntrada(AEstado, entrada, corpo);
                   // Reached only when the body was accepted; a refused edit leaves the version as
                   // the client knows it.
                   ++entrada.Versao;
                   entrada.AlteradoEm = AEstado.Agora();
                   ResponderJSON(AResposta, EntradaJSON(AEstado, entrada));
               });

    ARotas.Delete(GRotaEntradas + "/(\\d+)", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                httplib::Response &AResposta) {
        const TSessaoSimulada &sessao = SessaoEntradas(AEstado, APedido, "EXCLUIR");
        TEntradaSimulada &entrada = EntradaDoCaminho(AEstado, sessao, APedido);
        // The version comes as a query parameter here instead of in a body, and is wrapped in an
        // object so that ConferirVersao can serve this route too. A text that is not a number
        // reads as 0, which matches no entry, since versions start at 1.
        if (!APedido.has_param("versao"))
            throw CorpoInvalido("O parâmetro \"versao\" é obrigatório.");
        ExigirEntradaPendente(entrada, "Somente uma entrada pendente pode ser excluída.");
        ConferirVersao(
            TJSON{{"versao", std::strtoll(APedido.get_param_value("versao").c_str(), nullptr, 10)}},
            entrada.Versao);
        // Copied before the erase: entrada refers to an element of the very vector that erase_if
        // shifts, so the predicate must not read the id through it.
        const std::int64_t id = entrada.Id;
        std::erase_if(Entradas(AEstado).Entradas,
                      [id](const TEntradaSimulada &AOutra) { return AOutra.Id == id; });
        ResponderSemConteudo(AResposta);
    });

    ARotas.Post(GRotaEntradas + "/(\\d+)/conferir",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    const TSessaoSimulada &sessao = SessaoEntradas(AEstado, APedido, "CONFERIR");
                    TEntradaSimulada &entrada = EntradaDoCaminho(AEstado, sessao, APedido);
                    const TJSON corpo = LerCorpoJSON(APedido);
                    // The version is compared first here, and Conferir then checks that the entry
                    // is pending.
                    ConferirVersao(corpo, entrada.Versao);
                    Conferir(AEstado, entrada, sessao.IdUsuario, corpo);
                    ResponderJSON(AResposta, EntradaJSON(AEstado, entrada));
                });

    // Finishing and reversing differ only in path, permission and function, so one handler serves
    // both from this table.
    struct TRotaAcao
    {
        const char *Caminho;
        const char *Permissao;
        void (*Executar)(TEstadoSimulador &, TEntradaSimulada &, int, const std::string &);
    };
    // Has to be static: the handlers capture a reference to their row and run long after this
    // function has returned.
    static const TRotaAcao acoes[] = {{"/finalizar", "FINALIZAR", FinalizarEntrada},
                                      {"/estornar", "ESTORNAR", EstornarEntrada}};
    for (const TRotaAcao &acao : acoes)
        ARotas.Post(GRotaEntradas + "/(\\d+)" + acao.Caminho,
                    [&acao](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                            httplib::Response &AResposta) {
                        const TSessaoSimulada &sessao = SessaoEntradas(AEstado, APedido, acao.Permissao);
                        TEntradaSimulada &entrada = EntradaDoCaminho(AEstado, sessao, APedido);
                        const TJSON corpo = LerCorpoJSON(APedido);
                        ConferirVersao(corpo, entrada.Versao);
                        // The motive is read from the body for both actions and before either
                        // begins; finishing does not use it.
                        acao.Executar(AEstado, entrada, sessao.IdUsuario, LerMotivoSimulador(corpo));
                        ResponderJSON(AResposta, EntradaJSON(AEstado, entrada));
                    });
}

// --- Demo data: a pending, a finished and a reversed entry of the demo's supplier, made by the administrator
// in the days before the demo's day; the finished one received part of the open order that awaits goods.
// A line of the demo's bulk sugar invoice: AQuantidade as the invoice writes it, linked to received line
// ASequenciaEntrada with its base quantity ABase (6 places).
TJSON LinhaAcucarDemonstracao(const TItemPedidoCompraReferenciaSimulado &AItem,
                              const std::string &AQuantidade, int ASequenciaEntrada, std::int64_t ABase)
{
    // The ICMS row has a rate, but its base, value and credit are zero. With no charges either,
    // the line's cost is simply quantity times price, and the demo's divergence values follow from
    // that.
    return TJSON{{"id_produto_apresentacao", AItem.IdApresentacao},
                 {"codigo_fornecedor", "ATP-ACUCAR"},
                 {"descricao_fornecedor", "ACUCAR CRISTAL GRANEL KG"},
                 {"gtin", ""},
                 {"unidade_fornecedor", "UN"},
                 {"quantidade_documento", AQuantidade},
                 {"preco_unitario", D(AItem.Preco, 4)},
                 {"valor_desconto", "0.00"},
                 {"valor_frete", "0.00"},
                 {"valor_seguro", "0.00"},
                 {"valor_outras_despesas", "0.00"},
                 {"cfop", "1102"},
                 {"ncm", "17019900"},
                 {"cest", ""},
                 {"origem_mercadoria", "0"},
                 {"bonificacao", false},
                 {"observacao", ""},
                 {"tributos", TJSON::array({TJSON{{"tipo_tributo", "ICMS"},
                                                  {"codigo_situacao", "00"},
                                                  {"base_calculo", "0.00"},
                                                  {"aliquota", "18.000000"},
                                                  {"valor_tributo", "0.00"},
                                                  {"valor_credito", "0.00"}}})},
                 {"lotes", TJSON::array()},
                 {"vinculos", TJSON::array({TJSON{{"sequencia_item_entrada", ASequenciaEntrada},
                                                  {"quantidade_base", D(ABase, 6)}}})}};
}

// The access key of a demo invoice numbered ANumero of the demo NF-e's issuer: an NF-e without its key could
// not be saved again from the client.
std::string ChaveDemonstracao(int ANumero)
{
    // 25 fixed digits, the number in nine, a 1, the number in eight and a 0 make the 44 that
    // DocumentoDoCorpo demands, and the buffer has room for them and the terminator. The number
    // must be positive and have at most 8 digits to keep that length; different numbers give
    // different keys.
    char chave[48];
    std::snprintf(chave, sizeof chave, "3526121122233300018155001%09d1%08d0", ANumero, ANumero);
    return chave;
}

// Builds each entry as a request body and sends it through the same functions as a client's, so
// the demo meets the same checks. Only the instants are put in the past afterwards.
void CarregarDemonstracaoEntradas(TEstadoSimulador &AEstado)
{
    const TEmpresaSimulada &empresa = AEstado.Empresas.at(0);
    const TUnidadeSimulada &unidade = empresa.Unidades.at(0);
    // A copy taken before the loop. The entries below change what the orders have received, but
    // the item chosen from this list keeps its values throughout.
    const std::vector<TItemPedidoCompraReferenciaSimulado> pedidos =
        ItensPedidosCompraSimulados(AEstado, empresa.Id, unidade.Id);
    const std::vector<TLocalEstoqueReferenciaSimulado> locais =
        LocaisEstoqueSimulados(AEstado, empresa.Id, unidade.Id);
    // The demo's purchase orders start with the sugar, under the supplier's code the demo NF-e file uses.
    // An open order's item that received part of what was ordered: the finished entry brings a little more
    // of it (the reversed one brought some and took it back), and the pending one would complete it.
    const auto aguardando =
        std::find_if(pedidos.begin(), pedidos.end(), [](const TItemPedidoCompraReferenciaSimulado &A) {
            // The threshold is 5 base units at scale 6, enough for the 2 of the finished entry and
            // the 3 of the pending one where the factor is 1.
            return A.Situacao == "A" && A.RecebidaBase > 0 && A.PedidaBase - A.RecebidaBase >= 5000000;
        });
    const auto principal = std::find_if(locais.begin(), locais.end(),
                                        [](const TLocalEstoqueReferenciaSimulado &A) { return A.Principal; });
    // Stops the start of the simulator when the orders or locations it relies on are not there,
    // instead of going on with part of the demo.
    if (aguardando == pedidos.end() || principal == locais.end())
        throw std::runtime_error("Dados de demonstração de entradas incompletos.");
    struct TSemente
    {
        const char *Situacao;
        const char *Numero;
        const char *Quantidade;
        int DiasAntes;
    };
    // Listed from the oldest to the newest, so the entry numbers rise with the dates.
    const TSemente sementes[] = {{"E", "4498", "1", 8}, {"F", "4512", "2", 5}, {"P", "4530", "3", 1}};
    for (const TSemente &semente : sementes) {
        const TInstanteSimulador em = InstanteDemonstracaoSimulador() - std::chrono::days(semente.DiasAntes);
        const std::string situacao = semente.Situacao;
        const std::string quantidade = semente.Quantidade;
        // A received line in the main location; an order item of 0 makes it a loose line that
        // credits no order.
        const auto recebida = [&](const std::string &AQuantidade, std::int64_t AIdItemPedido) {
            return TJSON{{"id_compra_pedido_item", IdOuNulo(AIdItemPedido)},
                         {"id_local_estoque", principal->Id},
                         {"id_produto_apresentacao", aguardando->IdApresentacao},
                         {"quantidade_apresentacao", AQuantidade},
                         {"observacao", ""},
                         {"lotes", TJSON::array()},
                         {"series", TJSON::array()}};
        };
        // A document line linked to received line ASequencia (0: to none) for its whole quantity.
        const auto cobrada = [&](const std::string &AQuantidade, int ASequencia) {
            const std::int64_t base =
                Base(LerDecimalExigido(TJSON{{"q", AQuantidade}}, "q", 6), aguardando->Fator);
            TJSON linha = LinhaAcucarDemonstracao(*aguardando, AQuantidade, ASequencia, base);
            // The link to position 0 has to go, as the body reader accepts positions from 1 on.
            if (ASequencia == 0)
                linha["vinculos"] = TJSON::array();
            return linha;
        };
        TJSON itens = TJSON::array({recebida(quantidade, aguardando->Id)});
        TJSON linhas = TJSON::array({cobrada(quantidade, 1)});
        // The finished entry leaves every kind of supplier divergence: the invoice charged half a kilo more
        // than arrived on the ordered line, a quarter kilo arrived beyond its charge on a loose line, a kilo
        // it charged never arrived, and 200 g more arrived on another loose line (the last two are settled
        // by the divergences' demo).
        if (situacao == "F") {
            itens.push_back(recebida("3.75", 0));
            itens.push_back(recebida("1.2", 0));
            linhas = TJSON::array({cobrada("2.5", 1), cobrada("3.5", 2), cobrada("1", 0), cobrada("1", 3)});
        }
        const TJSON corpo{
            {"id_fornecedor", aguardando->IdFornecedor},
            {"recebido_em_utc", TextoInstanteUtcSimulador(em)},
            {"observacao", ""},
            {"itens", std::move(itens)},
            {"documentos",
             TJSON::array({TJSON{{"tipo_documento", "NFE"},
                                 {"origem_documento", "DIGITACAO"},
                                 {"modelo_documento", "55"},
                                 {"serie_documento", "1"},
                                 {"numero_documento", semente.Numero},
                                 {"chave_acesso", ChaveDemonstracao(std::stoi(semente.Numero))},
                                 {"emitido_em_utc", TextoInstanteUtcSimulador(em - std::chrono::hours(20))},
                                 {"valor_frete", "0.00"},
                                 {"valor_seguro", "0.00"},
                                 {"valor_desconto", "0.00"},
                                 {"valor_outras_despesas", "0.00"},
                                 {"sem_pagamento", false},
                                 {"observacao", ""},
                                 {"itens", std::move(linhas)},
                                 {"parcelas", TJSON::array()}}})}};
        // The reference is used up to the end of this round only, since the next round adds
        // another entry and may move the vector.
        TEntradaSimulada &entrada = NovaEntrada(AEstado, empresa.Id, unidade.Id, 1, true);
        AplicarCorpoEntrada(AEstado, entrada, corpo);
        // Creating the entry stamped it with the current time, which is replaced by the demo's
        // day.
        entrada.Criacao.Em = entrada.AlteradoEm = em;
        if (situacao == "P")
            continue;
        FinalizarEntrada(AEstado, entrada, 1, {});
        if (situacao == "E")
            EstornarEntrada(AEstado, entrada, 1, "Nota lançada com o fornecedor errado");
        // Finishing stamped the present too. The instants are moved to one hour after the receipt,
        // and the divergences already recorded have to be given the same date below.
        entrada.Finalizacao.Em = entrada.AlteradoEm = em + std::chrono::hours(1);
        DatarDivergenciasEntradaSimulada(AEstado, entrada.Id, entrada.Finalizacao.Em);
        // Another hour later, so that the last change of the reversed entry is its reversal and
        // its actions stand in order.
        if (entrada.Estorno.Id > 0)
            entrada.Estorno.Em = entrada.AlteradoEm = em + std::chrono::hours(2);
    }
}

} // namespace

// Loads the demo first, which throws when no suitable order item or main location is there. This
// must therefore be called after the purchase orders and the stock locations have been loaded.
void RegistrarRotasComprasEntradas(TRotasSimulador &ARotas)
{
    CarregarDemonstracaoEntradas(ARotas.Estado());
    RegistrarRotasEntradas(ARotas);
}

// Adds one pending entry with ADocumentos documents of ALinhas lines each, every document line
// linked to a received line of its own, and returns its id. This yields ADocumentos * ALinhas
// received lines, so large entries can be made at will.
std::int64_t GerarEntradaSimulada(TEstadoSimulador &AEstado, int ADocumentos, int ALinhas)
{
    const TEmpresaSimulada &empresa = AEstado.Empresas.at(0);
    const TUnidadeSimulada &unidade = empresa.Unidades.at(0);
    const std::vector<TItemPedidoCompraReferenciaSimulado> pedidos =
        ItensPedidosCompraSimulados(AEstado, empresa.Id, unidade.Id);
    const std::vector<TLocalEstoqueReferenciaSimulado> locais =
        LocaisEstoqueSimulados(AEstado, empresa.Id, unidade.Id);
    const auto principal = std::find_if(locais.begin(), locais.end(),
                                        [](const TLocalEstoqueReferenciaSimulado &A) { return A.Principal; });
    if (pedidos.empty() || principal == locais.end())
        throw std::runtime_error("Dados de demonstração de entradas incompletos.");
    // Only its product, price, factor and supplier are used. The generated lines name no order
    // item, so finishing the entry would credit no order.
    const TItemPedidoCompraReferenciaSimulado &acucar = pedidos.front();
    TJSON itens = TJSON::array();
    TJSON documentos = TJSON::array();
    for (int documento = 1; documento <= ADocumentos; ++documento) {
        TJSON linhas = TJSON::array();
        for (int linha = 1; linha <= ALinhas; ++linha) {
            // Each line's quantity is its number in the document: 1, 2, 3 and so on.
            const std::string quantidade = std::to_string(linha);
            itens.push_back(TJSON{{"id_compra_pedido_item", nullptr},
                                  {"id_local_estoque", principal->Id},
                                  {"id_produto_apresentacao", acucar.IdApresentacao},
                                  {"quantidade_apresentacao", quantidade},
                                  {"observacao", ""},
                                  {"lotes", TJSON::array()},
                                  {"series", TJSON::array()}});
            linhas.push_back(LinhaAcucarDemonstracao(acucar, quantidade, int(itens.size()),
                                                     Base(linha * PotenciaDez(6), acucar.Fator)));
        }
        // Numbers from 90001 on give each document its own number and access key.
        documentos.push_back(
            TJSON{{"tipo_documento", "NFE"},
                  {"origem_documento", "DIGITACAO"},
                  {"modelo_documento", "55"},
                  {"serie_documento", "1"},
                  {"numero_documento", std::to_string(90000 + documento)},
                  {"chave_acesso", ChaveDemonstracao(90000 + documento)},
                  {"emitido_em_utc", TextoInstanteUtcSimulador(InstanteDemonstracaoSimulador())},
                  {"valor_frete", "0.00"},
                  {"valor_seguro", "0.00"},
                  {"valor_desconto", "0.00"},
                  {"valor_outras_despesas", "0.00"},
                  {"sem_pagamento", true},
                  {"observacao", ""},
                  {"itens", std::move(linhas)},
                  {"parcelas", TJSON::array()}});
    }
    const TJSON corpo{{"id_fornecedor", acucar.IdFornecedor},
                      {"recebido_em_utc", TextoInstanteUtcSimulador(InstanteDemonstracaoSimulador())},
                      {"observacao", "Entrada gerada"},
                      {"itens", std::move(itens)},
                      {"documentos", std::move(documentos)}};
    // Not marked as demo, so it takes its id from the ordinary counter, like an entry a client
    // creates.
    TEntradaSimulada &entrada = NovaEntrada(AEstado, empresa.Id, unidade.Id, 1, false);
    AplicarCorpoEntrada(AEstado, entrada, corpo);
    return entrada.Id;
}
