#include "framework/domain/regras_quantidade.h"

#include "framework/domain/leitura_numero.h"

#include <optional>

TNumeroDecimal QuantidadeBase(const TNumeroDecimal &AQuantidade, const TNumeroDecimal &AFator,
                              TSinalQuantidadeBase ASinal)
{
    const TNumeroDecimal base = (AQuantidade * AFator).Arredondar(CasasQuantidadeBase, maMeioParaPar);
    return ASinal == sqbValorAbsoluto && base.EhNegativo() ? -base : base;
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
