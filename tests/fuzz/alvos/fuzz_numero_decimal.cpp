#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/numero_decimal.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"

// The decimal's text forms: whatever text is accepted, invariant or formatted (pt-BR), prints to a form that
// reads back as the same number, and every printed form of it reads back
// equal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    const TEntradaFuzz entrada = DividirEntrada(ADados, ATamanho);
    const QString texto = QString::fromUtf8(entrada.Carga);
    const int casas = entrada.Escolha % (TNumeroDecimal::EscalaMaxima + 1);
    const bool comLimite = (entrada.Escolha & 0x40) != 0;
    const bool formatado = (entrada.Escolha & 0x80) != 0;

    TFormatSettings formato;
    formato.DecimalSeparator = QLatin1Char(',');
    formato.ThousandSeparator = QLatin1Char('.');

    TNumeroDecimal numero;
    bool lido = false;
    if (formatado)
        lido = comLimite ? TNumeroDecimal::TentarDeTextoFormatado(texto, formato, casas, numero)
                         : TNumeroDecimal::TentarDeTextoFormatado(texto, formato, numero);
    else
        lido = comLimite ? TNumeroDecimal::TentarDeTextoInvariante(texto, casas, numero)
                         : TNumeroDecimal::TentarDeTextoInvariante(texto, numero);
    if (!lido)
        return 0;
    if (comLimite)
        EXIGIR_PROPRIEDADE(numero.Escala() <= casas);

    const QString invariante = numero.ParaTextoInvariante();
    EXIGIR_PROPRIEDADE(TNumeroDecimal::DeTextoInvariante(invariante) == numero);
    const QString comEscala = numero.ParaTextoComEscala(numero.Escala());
    EXIGIR_PROPRIEDADE(TNumeroDecimal::DeTextoInvariante(comEscala) == numero);
    const QString emPtBr = numero.ParaTextoFormatado(numero.Escala(), formato);
    EXIGIR_PROPRIEDADE(TNumeroDecimal::DeTextoFormatado(emPtBr, formato) == numero);
    // The formatted parser takes no thousands separators: without them the grouped text is the plain one.
    QString comMilhares = numero.ParaTextoFormatadoComMilhares(numero.Escala(), formato);
    EXIGIR_PROPRIEDADE(comMilhares.remove(formato.ThousandSeparator) == emPtBr);
    return 0;
}
