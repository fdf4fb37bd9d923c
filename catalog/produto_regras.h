#pragma once

#include "catalog/produto_tipos.h"

#include <QString>

struct TFormatSettings;

// The arithmetic and checks the product dialogs share, apart from any widget.

// The GS1 modulo-10 rule: 8, 12, 13 or 14 digits 0 to 9 whose last is the check digit of the others.
bool GTINValido(const QString &ACodigo);

// The price a formation gives on ACusto, 4 decimals half to even: mark-up ACusto × (100 + p) / 100, margin
// ACusto × 100 / (100 − p) (p of 100 or more raises EInvalidOperation "A margem deve ser menor que 100%."),
// any other type 0.
TNumeroDecimal PrecoDaFormacao(int ATipoFormacao, const TNumeroDecimal &APercentual,
                               const TNumeroDecimal &ACusto);
// (P − C) × 100 / C and (P − C) × 100 / P, 4 decimals half to even; ACusto and APreco above zero.
TNumeroDecimal AcrescimoDoPreco(const TNumeroDecimal &APreco, const TNumeroDecimal &ACusto);
TNumeroDecimal MargemDoPreco(const TNumeroDecimal &APreco, const TNumeroDecimal &ACusto);

// A quantity, an amount or a percentage a person types (a price, a cost, a mark-up, a discount) under
// AFormato with at most ACasas decimals, blank refused, as every typed number reads (TentarLerNumeroDigitado:
// "1.500,00" is 1500 under pt-BR, "1.500" is refused, "2.5" is 2,5). AValor is zero when refused.
bool LerDecimalDigitado(const QString &ATexto, const TFormatSettings &AFormato, int ACasas,
                        TNumeroDecimal &AValor);
inline bool LerValorDigitado(const QString &ATexto, const TFormatSettings &AFormato, int ACasas,
                             TNumeroDecimal &AValor)
{
    return LerDecimalDigitado(ATexto, AFormato, ACasas, AValor);
}

// The state an edited item gets: new when the caller says so; else changed, unless it still is new.
template<class TEstado>
TEstado EstadoAposEdicao(TEstado AAtual, bool ANovo, TEstado ANovoValor, TEstado AAlterado)
{
    if (ANovo)
        return ANovoValor;
    return AAtual == ANovoValor ? AAtual : AAlterado;
}

// The cost of a presentation: the product's reference cost (one base unit) × the presentation's base units,
// 8 decimals half to even.
TNumeroDecimal CustoDaApresentacao(const TNumeroDecimal &ACustoReferencia, const TNumeroDecimal &AQuantidade);
// The reference cost a presentation cost typed in the page's cost field gives: blank is 0; otherwise the
// text must read as LerValorDigitado reads an amount, with at most 8 decimals ("Informe um custo válido."),
// must not be negative
// ("O custo de referência não pode ser negativo.") and the presentation must hold more than zero base units
// ("A apresentação possui um fator de conversão inválido."); then cost ÷ quantity, 8 decimals half to even.
// Every refusal is EInvalidOperation.
TNumeroDecimal CustoReferenciaDigitado(const QString &ATexto, const TFormatSettings &AFormato,
                                       const TNumeroDecimal &AQuantidade);

// The code types a person gives in the code dialog, GTIN / EAN and Alternativo. The others come from the
// system (the internal code) or from elsewhere (a scale's code): the dialog cannot show them, so they are
// never changed through it.
bool TipoCodigoDigitavel(int ATipoCodigo);

// Two codes of a presentation are the same when they are equal once trimmed, the letters A to Z compared
// without regard to case.
bool CodigosProdutoIguais(const QString &ACodigo, const QString &AOutro);
