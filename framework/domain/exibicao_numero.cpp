/*
 * Works out how many decimals a shown value can carry and writes it with that count, padding with
 * zeros where room allows and dropping none of its digits.
 */
#include "framework/domain/exibicao_numero.h"

#include <algorithm>

int CasasExibicao(const TNumeroDecimal &AValor, int ACasasMinimas)
{
    const int digitosInteiros = AValor.Precisao() - AValor.Escala();
    // With 37 integer digits and ACasasMinimas 2, one zero decimal fits.
    const int casasPossiveis = TNumeroDecimal::PrecisaoMaxima - digitosInteiros;
    return std::max(std::min(ACasasMinimas, casasPossiveis), AValor.Escala());
}

QString TextoExibicao(const TNumeroDecimal &AValor, int ACasasMinimas, const TFormatSettings &AFormato,
                      TMilharesExibicao AMilhares)
{
    const int casas = CasasExibicao(AValor, ACasasMinimas);
    return AMilhares == meComMilhares ? AValor.ParaTextoFormatadoComMilhares(casas, AFormato)
                                      : AValor.ParaTextoFormatado(casas, AFormato);
}
