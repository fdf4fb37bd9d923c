/*
 * Computes sale line prices, discounts, totals, pick-up balances and repricing with decimal
 * numbers. Discounts are percentages, so 25 means 25%. Prices, amounts and percentages each round
 * to their own number of places, always with maMeioParaPar. Bonus lines total zero and are left
 * out of discounts and limit checks.
 */
#include "sales/regras_venda.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/domain/regras_quantidade.h"

#include <algorithm>

namespace {

const TNumeroDecimal &Cem()
{
    static const TNumeroDecimal cem = TNumeroDecimal::DeInteiro(100);
    return cem;
}

// The percent discount from table to sold, negative when sold above the table.
TNumeroDecimal PercentualEntre(const TNumeroDecimal &APrecoTabela, const TNumeroDecimal &APrecoVendido)
{
    // A zero table price has no percentage, and the division below would have a zero divisor.
    if (APrecoTabela.EhZero())
        return TNumeroDecimal();
    // Multiplies before dividing, so rounding happens once: table 80 and sold 60 give 20 * 100 /
    // 80 = 25.
    return ((APrecoTabela - APrecoVendido) * Cem())
        .Dividir(APrecoTabela, CasasPercentualDesconto, maMeioParaPar);
}

} // namespace

TNumeroDecimal PrecoVendidoPeloDesconto(const TNumeroDecimal &APrecoTabela, const TNumeroDecimal &ADesconto)
{
    // The discount amount is rounded, then subtracted: 80 at 25 gives 80 - 20 = 60. A negative
    // discount raises the price: 80 at -10 gives 88.
    return APrecoTabela - (APrecoTabela * ADesconto).Dividir(Cem(), CasasPrecoVenda, maMeioParaPar);
}

TNumeroDecimal DescontoPeloPrecoVendido(const TNumeroDecimal &APrecoTabela,
                                        const TNumeroDecimal &APrecoVendido)
{
    return APrecoVendido < APrecoTabela ? PercentualEntre(APrecoTabela, APrecoVendido) : TNumeroDecimal();
}

TNumeroDecimal TotalLinhaVenda(const TNumeroDecimal &APrecoVendido, const TNumeroDecimal &AQuantidade,
                               bool ABonificacao)
{
    if (ABonificacao)
        return TNumeroDecimal();
    return (APrecoVendido * AQuantidade).Arredondar(CasasValorVenda, maMeioParaPar);
}

TNumeroDecimal QuantidadeBaseLinhaVenda(const TNumeroDecimal &AQuantidade, const TNumeroDecimal &AFator)
{
    return QuantidadeBase(AQuantidade, AFator, sqbComSinal);
}

TSaldoRetirada SaldoRetirada(const TNumeroDecimal &AVendidaBase, const TNumeroDecimal &AEntregueBase,
                             const TNumeroDecimal &ASeparadaBase, const TNumeroDecimal &AFator,
                             int ACasasApresentacao)
{
    // Quantities are in the base unit: 10 sold, 4 delivered and 1 set aside leave 5. With nothing
    // left, or a factor that is not positive, the balance is empty and no conversion is tried.
    const TNumeroDecimal restante = AVendidaBase - AEntregueBase - ASeparadaBase;
    if (!AFator.EhPositivo() || !restante.EhPositivo())
        return {};
    const TQuantidadeNaApresentacao naApresentacao =
        QuantidadeNaApresentacao(restante, AFator, ACasasApresentacao);
    return {restante, naApresentacao.Quantidade, naApresentacao.RestoBase};
}

bool DescontoPassaDoLimite(const TNumeroDecimal &ADesconto, const TNumeroDecimal &ADescontoMaximo)
{
    // A discount equal to the maximum is within the limit.
    return ADesconto > ADescontoMaximo;
}

// Cross-multiplies instead of dividing, so no rounding hides an excess: table 3, sold 2 and
// maximum 33.33 compare 100 with 99.99, and the line is over. LinhaPassaDoLimite compares the
// rounded percentage, which may equal the maximum for the same line.
bool LinhaPassaDoLimiteExato(const TValoresLinhaVenda &ALinha)
{
    return !ALinha.Bonificacao && ALinha.PrecoVendido < ALinha.PrecoTabela &&
           (ALinha.PrecoTabela - ALinha.PrecoVendido) * Cem() > ALinha.DescontoMaximo * ALinha.PrecoTabela;
}

bool LinhaPassaDoLimite(const TValoresLinhaVenda &ALinha)
{
    return !ALinha.Bonificacao &&
           DescontoPassaDoLimite(DescontoPeloPrecoVendido(ALinha.PrecoTabela, ALinha.PrecoVendido),
                                 ALinha.DescontoMaximo);
}

bool AlgumaLinhaPassaDoLimiteExato(const QList<TValoresLinhaVenda> &ALinhas)
{
    return std::any_of(ALinhas.cbegin(), ALinhas.cend(), LinhaPassaDoLimiteExato);
}

TNumeroDecimal SubtotalLinhasVenda(const QList<TValoresLinhaVenda> &ALinhas)
{
    TNumeroDecimal subtotal;
    for (const TValoresLinhaVenda &linha : ALinhas)
        subtotal = subtotal + linha.TotalItem;
    return subtotal;
}

TNumeroDecimal DescontoDasLinhas(const QList<TValoresLinhaVenda> &ALinhas)
{
    TNumeroDecimal desconto;
    for (const TValoresLinhaVenda &linha : ALinhas) {
        if (linha.Bonificacao || linha.PrecoVendido >= linha.PrecoTabela)
            continue;
        // Each line is rounded before it is added, so the sum matches the lines' rounded
        // discounts.
        desconto = desconto + ((linha.PrecoTabela - linha.PrecoVendido) * linha.QuantidadeApresentacao)
                                  .Arredondar(CasasValorVenda, maMeioParaPar);
    }
    return desconto;
}

TValoresLinhaVenda ReprecificarLinha(const TValoresLinhaVenda &ALinha,
                                     const TPrecoApresentacaoVenda &ANovoPreco)
{
    TValoresLinhaVenda linha = ALinha;
    linha.PrecoTabela = ANovoPreco.PrecoVenda;
    linha.DescontoMaximo = ANovoPreco.DescontoMaximo;
    // A bonus line takes the new table price and limit but keeps its sold price and total.
    if (ALinha.Bonificacao)
        return linha;
    // Keeps the percentage, not the price: 60 on a table of 80 is 25%, so a new table of 100 gives
    // 75. PercentualEntre also keeps a markup, as 88 on 80 is -10% and becomes 110. The new
    // maximum is not checked here.
    const TNumeroDecimal percentual = PercentualEntre(ALinha.PrecoTabela, ALinha.PrecoVendido);
    linha.PrecoVendido = PrecoVendidoPeloDesconto(ANovoPreco.PrecoVenda, percentual);
    linha.TotalItem = TotalLinhaVenda(linha.PrecoVendido, linha.QuantidadeApresentacao, false);
    return linha;
}

TResultadoReprecificacao ReprecificarLinhas(const QList<TValoresLinhaVenda> &ALinhas,
                                            const QList<std::optional<TPrecoApresentacaoVenda>> &ANovosPrecos)
{
    // Lines and prices are paired by index, so the sizes must match before the loop reads both
    // lists.
    if (ALinhas.size() != ANovosPrecos.size()) {
        throw EArgumentException(
            Formatar(QStringLiteral("%d linhas e %d preços: cada linha precisa do seu preço."),
                     int(ALinhas.size()), int(ANovosPrecos.size())));
    }
    TResultadoReprecificacao resultado;
    QList<TValoresLinhaVenda> linhas;
    linhas.reserve(ALinhas.size());
    for (qsizetype i = 0; i < ALinhas.size(); ++i) {
        const TValoresLinhaVenda &linha = ALinhas.at(i);
        // A line without a price is named in the message and the loop goes on, so one run reports
        // all of them.
        if (!ANovosPrecos.at(i)) {
            if (!resultado.ItensSemPreco.isEmpty())
                resultado.ItensSemPreco += QStringLiteral("\r\n");
            resultado.ItensSemPreco += QStringLiteral("  - ") + linha.DescricaoProduto +
                                       QStringLiteral(" (") + linha.DescricaoApresentacao +
                                       QStringLiteral(")");
            continue;
        }
        linhas.append(ReprecificarLinha(linha, *ANovosPrecos.at(i)));
    }
    // All or nothing: the repriced lines are handed over only on success, never as a partial list.
    if (resultado.Sucesso())
        resultado.Linhas = linhas;
    return resultado;
}
