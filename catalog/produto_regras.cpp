/*
 * Works out product prices, costs and code checks from plain arguments, holding no state between
 * calls. Typed numbers go through one reader with different options, and the price and cost
 * formulas multiply first and divide or round once at the end, so a single half-to-even rounding
 * touches each result. Bad input either comes back as false or raises EInvalidOperation with text
 * for the user.
 */
#include "catalog/produto_regras.h"

#include "catalog/percentual.h"
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/leitura_numero.h"

namespace {

// Both readers answer zero with a refusal, so a caller that ignores the answer never sees a stale value.
bool LerDigitadoCom(const QString &ATexto, const TFormatSettings &AFormato,
                    const TOpcoesLeituraNumero &AOpcoes, TNumeroDecimal &AValor)
{
    // Stays empty when the text is refused, and value_or turns that into the zero the caller gets.
    std::optional<TNumeroDecimal> valor;
    const bool lido = TentarLerNumeroDigitado(ATexto, AFormato, AOpcoes, valor);
    AValor = valor.value_or(TNumeroDecimal::Zero());
    return lido;
}

} // namespace

bool GTINValido(const QString &ACodigo)
{
    const qsizetype tamanho = ACodigo.size();
    if (tamanho != 8 && tamanho != 12 && tamanho != 13 && tamanho != 14)
        return false;
    for (QChar caractere : ACodigo)
        if (caractere < QLatin1Char('0') || caractere > QLatin1Char('9'))
            return false;
    int soma = 0;
    int peso = 3; // the digit next to the check digit weighs 3
    // Walks leftwards from the digit before the check digit, so the weights fit every accepted
    // length without padding. For 40170725 the sum is 2×3 + 7 + 0 + 7 + 1×3 + 0 + 4×3 = 35.
    for (qsizetype i = tamanho - 2; i >= 0; --i) {
        soma += (ACodigo.at(i).unicode() - u'0') * peso;
        peso = peso == 3 ? 1 : 3;
    }
    // A sum of 35 asks for check digit 5. The outer remainder matters when the sum is a multiple
    // of ten: 10 − 0 would be 10, which no single digit can equal, and becomes 0.
    return (10 - soma % 10) % 10 == ACodigo.at(tamanho - 1).unicode() - u'0';
}

TNumeroDecimal PrecoDaFormacao(int ATipoFormacao, const TNumeroDecimal &APercentual,
                               const TNumeroDecimal &ACusto)
{
    switch (ATipoFormacao) {
    case TipoFormacaoAcrescimo:
        // A cost of 10 with 25 percent gives 10 × 125 / 100 = 12.5.
        return (ACusto * (Cem() + APercentual)).Dividir(Cem(), CasasPrecoProduto, maMeioParaPar);
    case TipoFormacaoMargem:
        // Keeps the divisor below above zero: at 100 it would be zero, and past 100 the price
        // would turn negative.
        if (APercentual >= Cem())
            throw EInvalidOperation(QStringLiteral("A margem deve ser menor que 100%."));
        // A cost of 10 with a margin of 25 gives 1000 / 75 = 13.3333, more than the 12.5 of an
        // equal mark-up.
        return (ACusto * Cem()).Dividir(Cem() - APercentual, CasasPrecoProduto, maMeioParaPar);
    default:
        return TNumeroDecimal::Zero();
    }
}

TNumeroDecimal AcrescimoDoPreco(const TNumeroDecimal &APreco, const TNumeroDecimal &ACusto)
{
    return ((APreco - ACusto) * Cem()).Dividir(ACusto, CasasPrecoProduto, maMeioParaPar);
}

TNumeroDecimal MargemDoPreco(const TNumeroDecimal &APreco, const TNumeroDecimal &ACusto)
{
    return ((APreco - ACusto) * Cem()).Dividir(APreco, CasasPrecoProduto, maMeioParaPar);
}

bool LerDecimalDigitado(const QString &ATexto, const TFormatSettings &AFormato, int ACasas,
                        TNumeroDecimal &AValor)
{
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = ACasas;
    return LerDigitadoCom(ATexto, AFormato, opcoes, AValor);
}

TNumeroDecimal CustoDaApresentacao(const TNumeroDecimal &ACustoReferencia, const TNumeroDecimal &AQuantidade)
{
    return (ACustoReferencia * AQuantidade).Arredondar(CasasCustoProduto, maMeioParaPar);
}

TNumeroDecimal CustoReferenciaDigitado(const QString &ATexto, const TFormatSettings &AFormato,
                                       const TNumeroDecimal &AQuantidade)
{
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = CasasCustoProduto;
    // Makes a blank field read as zero, where LerDecimalDigitado leaves this option at its
    // default.
    opcoes.Vazio = nvZero;
    std::optional<TNumeroDecimal> lido;
    if (!TentarLerNumeroDigitado(ATexto, AFormato, opcoes, lido))
        throw EInvalidOperation(QStringLiteral("Informe um custo válido."));
    // Negatives read, so that they get a message of their own.
    const TNumeroDecimal custo = *lido;
    if (custo.EhNegativo())
        throw EInvalidOperation(QStringLiteral("O custo de referência não pode ser negativo."));
    // Must come before the division, which has no result for a zero quantity.
    if (AQuantidade <= TNumeroDecimal::Zero())
        throw EInvalidOperation(QStringLiteral("A apresentação possui um fator de conversão inválido."));
    // The inverse of CustoDaApresentacao up to rounding: 10 typed for 3 base units stores
    // 3.33333333, which multiplies back to 9.99999999.
    return custo.Dividir(AQuantidade, CasasCustoProduto, maMeioParaPar);
}

bool TipoCodigoDigitavel(int ATipoCodigo)
{
    return ATipoCodigo == TipoCodigoGTIN || ATipoCodigo == TipoCodigoAlternativo;
}

bool CodigosProdutoIguais(const QString &ACodigo, const QString &AOutro)
{
    return MesmoTextoASCII(Trim(ACodigo), Trim(AOutro));
}
