#include "framework/domain/regras_quantidade.h"

#include "framework/domain/leitura_numero.h"

#include <optional>

TNumeroDecimal QuantidadeBase(const TNumeroDecimal &AQuantidade, const TNumeroDecimal &AFator,
                              TSinalQuantidadeBase ASinal)
{
    const TNumeroDecimal base = (AQuantidade * AFator).Arredondar(CasasQuantidadeBase, maMeioParaPar);
    return ASinal == sqbValorAbsoluto && base.EhNegativo() ? -base : base;
}

TQuantidadeNaApresentacao QuantidadeNaApresentacao(const TNumeroDecimal &ABase, const TNumeroDecimal &AFator,
                                                   int ACasas)
{
    if (!ABase.EhPositivo())
        return {};
    if (!AFator.EhPositivo())
        return {TNumeroDecimal::Zero(), ABase};
    // Rounded down, its base is never above ABase, whose decimals are a base quantity's: the rounding of
    // that base to those decimals cannot pass it.
    const TNumeroDecimal quantidade = ABase.Dividir(AFator, ACasas, maParaMenosInfinito);
    return {quantidade, ABase - QuantidadeBase(quantidade, AFator, sqbComSinal)};
}

bool TentarLerQuantidadeDigitada(const QString &ATexto, const TFormatSettings &AFormato,
                                 TNumeroDecimal &AValor)
{
    TOpcoesLeituraNumero opcoes;
    std::optional<TNumeroDecimal> valor;
    if (!TentarLerNumeroDigitado(ATexto, AFormato, opcoes, valor))
        return false;
    AValor = *valor;
    return true;
}

bool QuantidadeDeLinhaValida(const QString &ATexto, const TFormatSettings &AFormato, int ACasasApresentacao,
                             TQuantidadeAceita AAceita, TNumeroDecimal &AValor)
{
    TNumeroDecimal valor;
    if (!TentarLerQuantidadeDigitada(ATexto, AFormato, valor) || valor.Escala() > CasasQuantidadeBase ||
        (ACasasApresentacao >= 0 && valor.Escala() > ACasasApresentacao))
        return false;
    const bool aceita = AAceita == qaPositiva      ? valor > TNumeroDecimal::Zero()
                        : AAceita == qaNaoNegativa ? !valor.EhNegativo()
                                                   : !valor.EhZero();
    if (!aceita)
        return false;
    AValor = valor;
    return true;
}
