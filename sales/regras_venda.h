#pragma once

#include "framework/domain/numero_decimal.h"
#include "framework/domain/regras_documento.h"

#include <QList>
#include <QString>

#include <optional>

// The arithmetic of sales lines and of the discount on a sales document, shared by the sale, the quote and
// the order: plain values in, plain values out, every rounding half to even. The screens read what a person
// typed and write what comes back; none of them computes a price on its own.

// Decimals of unit prices and of discount percentages.
// Decimals of a line's quantities and conversion factor.
inline constexpr int CasasQuantidadeLinhaVenda = 6;
inline constexpr int CasasPrecoVenda = 4;
inline constexpr int CasasPercentualDesconto = CasasPercentualDocumento;
// Decimals of money: line totals and the document's discount value.
inline constexpr int CasasValorVenda = CasasValorDocumento;

// The values of one line that prices, discounts and totals depend on.
struct TValoresLinhaVenda
{
    QString DescricaoProduto;
    QString DescricaoApresentacao;
    bool Bonificacao = false;
    TNumeroDecimal QuantidadeApresentacao;
    TNumeroDecimal PrecoTabela;
    TNumeroDecimal PrecoVendido;
    TNumeroDecimal TotalItem;
    TNumeroDecimal DescontoMaximo; // percent
};

// What a price table says of a line's presentation.
struct TPrecoApresentacaoVenda
{
    TNumeroDecimal PrecoVenda;
    TNumeroDecimal DescontoMaximo;
};

// The price charged for a discount typed in percent: the table price less the discount rounded to the
// price's decimals. A discount above 100 gives a negative price, which the line's rules then refuse.
TNumeroDecimal PrecoVendidoPeloDesconto(const TNumeroDecimal &APrecoTabela, const TNumeroDecimal &ADesconto);

// The percent discount shown for a price typed: 0 when the table price is 0 or the price is not below it,
// so a price at or above the table never shows a negative discount.
TNumeroDecimal DescontoPeloPrecoVendido(const TNumeroDecimal &APrecoTabela,
                                        const TNumeroDecimal &APrecoVendido);

// The line total: 0 for a bonus line, else price x quantity rounded to money.
TNumeroDecimal TotalLinhaVenda(const TNumeroDecimal &APrecoVendido, const TNumeroDecimal &AQuantidade,
                               bool ABonificacao);

// A line's quantity in the product's base unit (see QuantidadeBase): sales lines carry no sign.
TNumeroDecimal QuantidadeBaseLinhaVenda(const TNumeroDecimal &AQuantidade, const TNumeroDecimal &AFator);

// What a pick-up may still take of a sale's line. RestanteBase: sold - delivered - separated, in base units;
// nothing left, or a factor of 0 (a line the server sent broken), gives 0, so a pick-up is never offered
// more than the sale holds. A pick-up carries the line's presentation only, so what it can take is split
// (QuantidadeNaApresentacao): Apresentacao, the most of the presentation within its decimals, and
// ForaDaApresentacaoBase, the base units left under one step of it (7 units of a box of 12), which no
// pick-up can carry: sent as a fraction of the presentation, they would stand for another base quantity.
struct TSaldoRetirada
{
    TNumeroDecimal RestanteBase;
    TNumeroDecimal Apresentacao;
    TNumeroDecimal ForaDaApresentacaoBase;
};

TSaldoRetirada SaldoRetirada(const TNumeroDecimal &AVendidaBase, const TNumeroDecimal &AEntregueBase,
                             const TNumeroDecimal &ASeparadaBase, const TNumeroDecimal &AFator,
                             int ACasasApresentacao);

// The warning and the refusal on a line being edited compare the discount as shown, at its 4 decimals, with
// the limit: a discount equal to the limit is within it, and a limit of 0 allows no discount at all.
bool DescontoPassaDoLimite(const TNumeroDecimal &ADesconto, const TNumeroDecimal &ADescontoMaximo);

// Whether a stored line's discount goes past its limit, compared exactly, without the rounding of the shown
// percentage: (table - sold) x 100 > limit x table. A discount shown equal to its limit can still pass it, so
// releasing a document asks for the authorisation the line editor did not. Never for a bonus line.
bool LinhaPassaDoLimiteExato(const TValoresLinhaVenda &ALinha);
// Whether the line dialog would find the line's discount past its limit: the percentage it shows (4
// decimals) above the limit. Never for a bonus line.
bool LinhaPassaDoLimite(const TValoresLinhaVenda &ALinha);
bool AlgumaLinhaPassaDoLimiteExato(const QList<TValoresLinhaVenda> &ALinhas);

// The sum of the line totals (bonus lines count 0).
TNumeroDecimal SubtotalLinhasVenda(const QList<TValoresLinhaVenda> &ALinhas);

// The discount the lines carry when the company applies it item by item: over the lines that are not a bonus
// and are sold below the table, (table - sold) x quantity, each rounded to money.
TNumeroDecimal DescontoDasLinhas(const QList<TValoresLinhaVenda> &ALinhas);

// The document's discount (ValorDescontoPeloPercentual, PercentualDescontoPeloValor) is the one every
// commercial document shares (framework/domain/regras_documento.h).

// A line moved to another price table at the same percent discount it had in the old one (0 when the old
// table price was 0; negative, and kept so, when it was sold above the table). A bonus line takes only the
// new table price and limit: it stays free.
TValoresLinhaVenda ReprecificarLinha(const TValoresLinhaVenda &ALinha,
                                     const TPrecoApresentacaoVenda &ANovoPreco);

struct TResultadoReprecificacao
{
    // Every line repriced; empty when some line has no price in the new table.
    QList<TValoresLinhaVenda> Linhas;
    // "  - product (presentation)" for each line without a price, one a line (CR LF between them).
    QString ItensSemPreco;

    bool Sucesso() const { return ItensSemPreco.isEmpty(); }
};

// All or nothing: ANovosPrecos holds, for each line in order, its presentation's price in the new table,
// empty when it has none there. The lines are repriced only when every one has a price; otherwise the
// document keeps its table and the person is told which lines stop the change. Raises EArgumentException
// when the two lists differ in size.
TResultadoReprecificacao
ReprecificarLinhas(const QList<TValoresLinhaVenda> &ALinhas,
                   const QList<std::optional<TPrecoApresentacaoVenda>> &ANovosPrecos);
