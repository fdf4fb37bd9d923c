#include "framework/domain/leitura_numero.h"

#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"

namespace {

// The decimal's own parser; with a limit on typed decimals it counts them as written.
bool Ler(const QString &ATexto, const TFormatSettings &AFormato, const TOpcoesLeituraNumero &AOpcoes,
         TNumeroDecimal &AValor)
{
    if (AOpcoes.ZerosFinaisContam && AOpcoes.CasasMaximas >= 0)
        return TNumeroDecimal::TentarDeTextoFormatado(ATexto, AFormato, AOpcoes.CasasMaximas, AValor);
    return TNumeroDecimal::TentarDeTextoFormatado(ATexto, AFormato, AValor);
}

bool TentarComOutroSeparador(const QString &ATexto, const TFormatSettings &AFormato,
                             const TOpcoesLeituraNumero &AOpcoes, TNumeroDecimal &AValor)
{
    const QChar decimal = AFormato.DecimalSeparator;
    const QChar outro = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    if (!ATexto.contains(outro))
        return false;
    return Ler(QString(ATexto).replace(outro, decimal), AFormato, AOpcoes, AValor);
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
    TNumeroDecimal valor;
    if (!Ler(texto, AFormato, AOpcoes, valor) &&
        !(AOpcoes.AceitaOutroSeparador && TentarComOutroSeparador(texto, AFormato, AOpcoes, valor)))
        return false;
    if (AOpcoes.CasasMaximas >= 0 && valor.Escala() > AOpcoes.CasasMaximas)
        return false;
    if (!AOpcoes.PermiteNegativo && valor.EhNegativo())
        return false;
    AValor = valor;
    return true;
}
