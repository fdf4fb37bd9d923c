/*
 * Converts a discount between percentage and amount, splits a total into instalments and reads
 * payment terms and charges from typed text. SepararPrazos cuts the text of the terms, and
 * ParcelasDosPrazos reads each piece through TentarLerPrazoEmDias and pairs it with a share from
 * DividirEmParcelas. SincronizarEditoresDesconto uses the two discount conversions to refresh the
 * field the user did not type in.
 */
#include "framework/domain/regras_documento.h"

#include "framework/base/excecoes.h"
#include "framework/domain/leitura_numero.h"

#include <QRegularExpression>

#include <optional>

namespace {

const TNumeroDecimal &Cem()
{
    static const TNumeroDecimal cem = TNumeroDecimal::DeInteiro(100);
    return cem;
}

} // namespace

TNumeroDecimal ValorDescontoPeloPercentual(const TNumeroDecimal &ASubtotal, const TNumeroDecimal &APercentual)
{
    // Multiplying first leaves a single rounding at the end: 10% of 250,00 is 2500 / 100 = 25,00.
    return (ASubtotal * APercentual).Dividir(Cem(), CasasValorDocumento, maMeioParaPar);
}

TNumeroDecimal PercentualDescontoPeloValor(const TNumeroDecimal &ASubtotal, const TNumeroDecimal &AValor)
{
    // No percentage can be derived from a zero subtotal; answering zero avoids the division.
    if (ASubtotal.EhZero())
        return TNumeroDecimal();
    return (AValor * Cem()).Dividir(ASubtotal, CasasPercentualDocumento, maMeioParaPar);
}

TEditoresDesconto SincronizarEditoresDesconto(const TEditoresDesconto &AEditores, bool APorPercentual,
                                              const std::optional<TNumeroDecimal> &ADigitado,
                                              const TNumeroDecimal &ASubtotal,
                                              const TFormatSettings &AFormato,
                                              const QString &APercentualSemSubtotal)
{
    // Working on a copy returns the field being typed in as it was passed; only the other one is
    // replaced.
    TEditoresDesconto editores = AEditores;
    if (APorPercentual) {
        editores.Valor = ADigitado ? ValorDescontoPeloPercentual(ASubtotal, *ADigitado)
                                         .ParaTextoFormatado(CasasValorDocumento, AFormato)
                                   : QString();
    } else if (!ADigitado) {
        editores.Percentual.clear();
    } else if (ASubtotal.EhZero() && !APercentualSemSubtotal.isEmpty()) {
        // Without a replacement text from the caller, a zero subtotal falls to the next branch and
        // shows a formatted zero.
        editores.Percentual = APercentualSemSubtotal;
    } else {
        editores.Percentual = PercentualDescontoPeloValor(ASubtotal, *ADigitado)
                                  .ParaTextoFormatado(CasasPercentualDocumento, AFormato);
    }
    return editores;
}

QList<TNumeroDecimal> DividirEmParcelas(const TNumeroDecimal &ATotal, int AQuantidade)
{
    // Zero would divide by zero and ask for a list of -1 items below.
    if (AQuantidade < 1)
        throw EArgumentException(QStringLiteral("AQuantidade"));
    const TNumeroDecimal quantidade = TNumeroDecimal::DeInteiro(AQuantidade);
    const TNumeroDecimal parcela = ATotal.Dividir(quantidade, CasasValorDocumento, maMeioParaPar);
    QList<TNumeroDecimal> parcelas(AQuantidade - 1, parcela);
    // The last instalment takes what is left instead of the rounded share, so the sum is exactly
    // ATotal. At two decimals, 100,00 in three gives 33,33, 33,33 and 33,34; 200,00 gives 66,67
    // twice and 66,66.
    parcelas.append(ATotal - TNumeroDecimal::DeInteiro(AQuantidade - 1) * parcela);
    return parcelas;
}

QStringList SepararPrazos(const QString &ATexto)
{
    // A run of separators counts as one: "30/ 60; 90" gives 30, 60 and 90. Blank text gives an
    // empty list.
    static const QRegularExpression separadores(QStringLiteral("[/;,\\s]+"));
    return ATexto.trimmed().split(separadores, Qt::SkipEmptyParts);
}

bool TentarLerPrazoEmDias(const QString &AParte, int &ADias)
{
    // Five digits reach far beyond any payment term and keep a typed run of digits from overflowing a date.
    const QString parte = AParte.trimmed();
    if (parte.isEmpty() || parte.size() > 5)
        return false;
    for (const QChar caractere : parte)
        if (caractere < u'0' || caractere > u'9')
            return false;
    // Only one to five ASCII digits get here, so the conversion cannot fail or meet a sign.
    ADias = parte.toInt();
    return true;
}

QList<TParcelaDoPrazo> ParcelasDosPrazos(const QStringList &APartes, const TNumeroDecimal &ATotal,
                                         const QDate &ABase)
{
    QList<int> prazos;
    for (const QString &parte : APartes) {
        int dias = 0;
        if (!TentarLerPrazoEmDias(parte, dias))
            throw EInvalidOperation(
                QStringLiteral("O prazo \"%1\" não é um número de dias válido.").arg(parte));
        prazos.append(dias);
    }
    // With no terms the count is 0 and DividirEmParcelas raises EArgumentException, so callers
    // need at least one. At two decimals, 0,02 in three gives 0,01, 0,01 and 0,00, which the loop
    // below refuses.
    const QList<TNumeroDecimal> valores = DividirEmParcelas(ATotal, int(prazos.size()));
    // An instalment of 0,00 is none at all: no instalment dialog would accept it, nor a supplier charge it.
    for (const TNumeroDecimal &valor : valores)
        if (valor <= TNumeroDecimal())
            throw EInvalidOperation(QStringLiteral("O total não dá %1 parcelas de pelo menos 0,01. Informe "
                                                   "menos prazos.")
                                        .arg(prazos.size()));
    QList<TParcelaDoPrazo> parcelas;
    // Terms keep the order given, neither sorted nor merged, so the rounding difference falls on
    // the last one given. From 10 March, 30 and 60 days fall on 9 April and 9 May.
    for (qsizetype i = 0; i < prazos.size(); ++i)
        parcelas.append({ABase.addDays(prazos.at(i)), valores.at(i)});
    return parcelas;
}

TNumeroDecimal ValorEncargoDigitado(const QString &ATexto, const TFormatSettings &AFormato)
{
    std::optional<TNumeroDecimal> valor;
    // Text that does not read counts as zero, with no error to tell it from a typed 0.
    if (!TentarLerNumeroDigitado(ATexto, AFormato, TOpcoesLeituraNumero(), valor))
        return TNumeroDecimal();
    return valor.value_or(TNumeroDecimal());
}
