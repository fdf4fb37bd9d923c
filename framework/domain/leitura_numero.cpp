#include "framework/domain/leitura_numero.h"

#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"

namespace {

bool TentarComOutroSeparador(const QString &ATexto, const TFormatSettings &AFormato, TNumeroDecimal &AValor)
{
    const QChar decimal = AFormato.DecimalSeparator;
    const QChar outro = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    if (!ATexto.contains(outro))
        return false;
    return TNumeroDecimal::TentarDeTextoFormatado(QString(ATexto).replace(outro, decimal), AFormato, AValor);
}

} // namespace

bool TentarLerNumeroDigitado(const QString &ATexto, const TFormatSettings &AFormato,
                             const TOpcoesLeituraNumero &AOpcoes, std::optional<TNumeroDecimal> &AValor)
{
    AValor.reset();
    const QString texto = Trim(ATexto);
    if (texto.isEmpty()) {
        if (AOpcoes.Vazio == nvZero)
            AValor = TNumeroDecimal::Zero();
        return AOpcoes.Vazio != nvRecusado;
    }
    // The scale is checked on the read number rather than by the parser, which counts the decimals as typed:
    // "2,50" fits one decimal, since no digit is lost.
    TNumeroDecimal valor;
    if (!TNumeroDecimal::TentarDeTextoFormatado(texto, AFormato, valor) &&
        !(AOpcoes.AceitaOutroSeparador && TentarComOutroSeparador(texto, AFormato, valor)))
        return false;
    if (AOpcoes.CasasMaximas >= 0 && valor.Escala() > AOpcoes.CasasMaximas)
        return false;
    if (!AOpcoes.PermiteNegativo && valor.EhNegativo())
        return false;
    AValor = valor;
    return true;
}
