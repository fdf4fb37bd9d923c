#include "framework/domain/leitura_numero.h"

#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"

#include <QStringList>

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

// ATexto without its thousands separators when they sit between whole groups of three integer digits and
// the decimal separator follows them; false (ASemMilhares untouched) for any other text, which the decimal's
// parser then judges as it stands.
bool TirarMilhares(const QString &ATexto, const TFormatSettings &AFormato, QString &ASemMilhares)
{
    const QChar milhar = AFormato.ThousandSeparator;
    const QChar decimal = AFormato.DecimalSeparator;
    if (milhar.isNull() || milhar == decimal || !ATexto.contains(milhar))
        return false;
    const qsizetype posicaoDecimal = ATexto.indexOf(decimal);
    if (posicaoDecimal < 0)
        return false;
    QString inteiros = ATexto.left(posicaoDecimal);
    const bool negativo = inteiros.startsWith(QLatin1Char('-'));
    if (negativo)
        inteiros.remove(0, 1);
    const QStringList grupos = inteiros.split(milhar);
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const qsizetype tamanho = grupos.at(i).size();
        if (i == 0 ? (tamanho < 1 || tamanho > 3) : tamanho != 3)
            return false;
    }
    ASemMilhares =
        (negativo ? QStringLiteral("-") : QString()) + grupos.join(QString()) + ATexto.mid(posicaoDecimal);
    return true;
}

} // namespace

bool TentarLerNumeroDigitado(const QString &ATexto, const TFormatSettings &AFormato,
                             const TOpcoesLeituraNumero &AOpcoes, std::optional<TNumeroDecimal> &AValor)
{
    AValor.reset();
    QString texto = Trim(ATexto);
    if (texto.isEmpty()) {
        if (AOpcoes.Vazio == nvZero)
            AValor = TNumeroDecimal::Zero();
        return AOpcoes.Vazio != nvRecusado;
    }
    if (AOpcoes.AceitaMilhares)
        TirarMilhares(QString(texto), AFormato, texto);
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

bool TentarLerDecimalDeLinha(const QString &ATexto, const TFormatSettings &AFormato, int ACasasMaximas,
                             TNumeroDecimal &AValor)
{
    AValor = TNumeroDecimal::Zero();
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = ACasasMaximas;
    opcoes.ZerosFinaisContam = false;
    opcoes.Vazio = nvZero;
    std::optional<TNumeroDecimal> valor;
    if (!TentarLerNumeroDigitado(ATexto, AFormato, opcoes, valor))
        return false;
    AValor = valor.value_or(TNumeroDecimal::Zero());
    return true;
}
