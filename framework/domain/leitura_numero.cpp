#include "framework/domain/leitura_numero.h"

#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"

#include <QStringList>

namespace {

QChar OutroSeparador(const TFormatSettings &AFormato)
{
    return AFormato.DecimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
}

// Whether ADigitos (no sign) are whole groups split by ASeparador: one to three digits, then groups of three.
// With ASemZeroInicial the first group cannot start with 0, as a thousands group never does ("0.250" is a
// fraction).
bool EmGruposDeMilhar(const QString &ADigitos, QChar ASeparador, bool ASemZeroInicial)
{
    const QStringList grupos = ADigitos.split(ASeparador);
    if (grupos.size() < 2)
        return false;
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const QString &grupo = grupos.at(i);
        if (i == 0 ? (grupo.size() < 1 || grupo.size() > 3) : grupo.size() != 3)
            return false;
        for (const QChar c : grupo)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
    }
    return !(ASemZeroInicial && grupos.first().startsWith(QLatin1Char('0')) && grupos.first().size() == 1);
}

// ATexto (trimmed, not blank) in the one form the decimal's parser reads: the format's decimal separator and
// no thousands separators. False for a text whose meaning is not certain (see the table in the header).
bool Normalizar(const QString &ATexto, const TFormatSettings &AFormato, QString &ANormal)
{
    const QChar decimal = AFormato.DecimalSeparator;
    const QChar milhar = AFormato.ThousandSeparator;
    const bool negativo = ATexto.startsWith(QLatin1Char('-'));
    const QString sinal = negativo ? QStringLiteral("-") : QString();
    const QString corpo = negativo ? ATexto.mid(1) : ATexto;
    const qsizetype posicaoDecimal = corpo.indexOf(decimal);
    if (posicaoDecimal >= 0) {
        // Thousands groups before the decimal separator are stripped only when whole; anything else is left
        // for the parser to refuse.
        const QString inteiros = corpo.left(posicaoDecimal);
        if (!milhar.isNull() && milhar != decimal && inteiros.contains(milhar) &&
            EmGruposDeMilhar(inteiros, milhar, false)) {
            ANormal = sinal + QString(inteiros).remove(milhar) + corpo.mid(posicaoDecimal);
            return true;
        }
        ANormal = ATexto;
        return true;
    }
    const QChar outro = OutroSeparador(AFormato);
    if (!corpo.contains(outro)) {
        ANormal = ATexto;
        return true;
    }
    // Without the decimal separator, the other one is a thousands group or a decimal fraction: groups of
    // three could be either, so they are refused; a single one that cannot be a group is the decimal
    // separator.
    if (EmGruposDeMilhar(corpo, outro, true) || corpo.count(outro) != 1)
        return false;
    ANormal = sinal + QString(corpo).replace(outro, decimal);
    return true;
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
    QString normal;
    TNumeroDecimal valor;
    if (!Normalizar(texto, AFormato, normal) ||
        !TNumeroDecimal::TentarDeTextoFormatado(normal, AFormato, valor) ||
        valor.Precisao() > DigitosMaximosNumeroDigitado)
        return false;
    if (AOpcoes.CasasMaximas >= 0 && valor.Escala() > AOpcoes.CasasMaximas)
        return false;
    if (!AOpcoes.PermiteNegativo && valor.EhNegativo())
        return false;
    AValor = valor;
    return true;
}

bool NumeroDigitadoLongoDemais(const QString &ATexto, const TFormatSettings &AFormato)
{
    const QString texto = Trim(ATexto);
    QString normal;
    if (texto.isEmpty() || !Normalizar(texto, AFormato, normal))
        return false;
    // The normal form is a sign, digits and at most one decimal separator; the digits that count are those
    // left once the zeros that say nothing (before the number, after its decimals) are gone.
    const QString corpo = normal.startsWith(QLatin1Char('-')) ? normal.mid(1) : normal;
    const QStringList partes = corpo.split(AFormato.DecimalSeparator);
    if (partes.size() > 2 || (partes.first().isEmpty() && partes.size() == 1))
        return false;
    for (const QString &parte : partes)
        for (const QChar c : parte)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
    QString inteiros = partes.first();
    QString decimais = partes.size() == 2 ? partes.at(1) : QString();
    if (inteiros.isEmpty() && decimais.isEmpty())
        return false;
    while (decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    QString digitos = inteiros + decimais;
    while (digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    return digitos.size() > DigitosMaximosNumeroDigitado;
}

QString MensagemNumeroLongoDemais()
{
    return QStringLiteral("Informe no máximo %1 dígitos. Um número mais longo não é lido.")
        .arg(DigitosMaximosNumeroDigitado);
}

bool TentarLerDecimalDeLinha(const QString &ATexto, const TFormatSettings &AFormato, int ACasasMaximas,
                             TNumeroDecimal &AValor)
{
    AValor = TNumeroDecimal::Zero();
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = ACasasMaximas;
    opcoes.Vazio = nvZero;
    std::optional<TNumeroDecimal> valor;
    if (!TentarLerNumeroDigitado(ATexto, AFormato, opcoes, valor))
        return false;
    AValor = valor.value_or(TNumeroDecimal::Zero());
    return true;
}
