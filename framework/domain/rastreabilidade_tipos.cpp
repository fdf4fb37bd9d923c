/*
 * Builds, reads, compares and writes dates that may be known only to the year or the month. DeAno,
 * DeMes and DeDia check the parts and leave the finer ones at zero; DeData, DoBanco and both text
 * readers end in one of these three or in the absent date. The period and writing methods switch
 * on FPrecisao and rely on those parts without checking them again. The factories raise on a bad
 * date, while the text readers test the parts first and answer false.
 */
#include "framework/domain/rastreabilidade_tipos.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"

#include <QStringView>

namespace {

bool DataExiste(int AAno, int AMes, int ADia)
{
    // QDate also knows years before 1 and after 9999; the dates of this program do not.
    return AAno >= 1 && AAno <= 9999 && QDate::isValid(AAno, AMes, ADia);
}

void ExigirData(int AAno, int AMes, int ADia)
{
    if (!DataExiste(AAno, AMes, ADia))
        throw EConvertError(QStringLiteral("Argumento inválido para codificação de data."));
}

// The whole text as a number of ASCII digits only: no sign, blanks, hexadecimal prefix or other scripts'
// digits. At most four digits are ever asked for, so the value cannot overflow.
bool LerNatural(QStringView ATexto, int &AValor)
{
    if (ATexto.isEmpty() || ATexto.size() > 4)
        return false;
    // Changed digit by digit from here on ("2026" goes 2, 20, 202, 2026), so after a false answer
    // it may hold a partial number: "12x" leaves 12. Callers use it only after true.
    AValor = 0;
    for (const QChar c : ATexto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        AValor = AValor * 10 + (c.unicode() - u'0');
    }
    return true;
}

} // namespace

TRastreabilidadeDataParcial TRastreabilidadeDataParcial::DeAno(int AAno)
{
    // Tested before the narrowing to quint16, which would turn 65537 into the year 1.
    if (AAno < 1 || AAno > 9999)
        throw EArgumentOutOfRangeException(QStringLiteral("AAno"));
    TRastreabilidadeDataParcial data;
    data.FAno = quint16(AAno);
    data.FPrecisao = pdpAno;
    return data;
}

TRastreabilidadeDataParcial TRastreabilidadeDataParcial::DeMes(int AAno, int AMes)
{
    // Day 1 exists in every month, so this tests only the year and the month.
    ExigirData(AAno, AMes, 1);
    TRastreabilidadeDataParcial data;
    data.FAno = quint16(AAno);
    data.FMes = quint16(AMes);
    data.FPrecisao = pdpMes;
    return data;
}

TRastreabilidadeDataParcial TRastreabilidadeDataParcial::DeDia(int AAno, int AMes, int ADia)
{
    // Leap years count: 29 February is accepted for 2024 and refused for 2026.
    ExigirData(AAno, AMes, ADia);
    TRastreabilidadeDataParcial data;
    data.FAno = quint16(AAno);
    data.FMes = quint16(AMes);
    data.FDia = quint16(ADia);
    data.FPrecisao = pdpDia;
    return data;
}

TRastreabilidadeDataParcial TRastreabilidadeDataParcial::DeData(const QDate &AData,
                                                                TRastreabilidadePrecisaoDataParcial APrecisao)
{
    // From 15 March 2026, pdpAno keeps 2026 and pdpMes keeps 2026-03. A null QDate has year 0, so
    // with any precision but pdpAusente the factory called raises.
    switch (APrecisao) {
    case pdpAno:
        return DeAno(AData.year());
    case pdpMes:
        return DeMes(AData.year(), AData.month());
    case pdpDia:
        return DeDia(AData.year(), AData.month(), AData.day());
    case pdpAusente:
        break;
    }
    return Ausente();
}

TRastreabilidadeDataParcial TRastreabilidadeDataParcial::DoBanco(const QDate &AData,
                                                                 const QString &ACodigoPrecisao)
{
    // No code stands for the absent date and an empty one raises, so a caller with no date must
    // use Ausente itself.
    if (MesmoTextoASCII(ACodigoPrecisao, u"A"))
        return DeData(AData, pdpAno);
    if (MesmoTextoASCII(ACodigoPrecisao, u"M"))
        return DeData(AData, pdpMes);
    if (MesmoTextoASCII(ACodigoPrecisao, u"D"))
        return DeData(AData, pdpDia);
    throw EConvertError(QStringLiteral("Precisão de data parcial inválida."));
}

bool TRastreabilidadeDataParcial::TentarDeTextoInvariante(const QString &ATexto,
                                                          TRastreabilidadeDataParcial &AData)
{
    // TentarDeTextoFormatado relies on this reset too: it calls this method first and does not
    // clear AData itself before answering false.
    AData = Ausente();
    const QString texto = Trim(ATexto);
    const QStringView v(texto);
    int ano = 0;
    int mes = 0;
    int dia = 0;
    // The trimmed length alone picks the form, which keeps the fixed positions below within the
    // text. "2026-3" has six characters and is refused.
    switch (texto.size()) {
    case 0:
        return true;
    case 4:
        // "0000" passes LerNatural but would make DeAno raise, so the year is tested here to get a
        // plain false.
        if (!LerNatural(v, ano) || ano < 1)
            return false;
        AData = DeAno(ano);
        return true;
    case 7:
        // The tests stop at the first failure, so DataExiste sees the parts only after both have
        // been read. "2026-13" is refused there, before DeMes could raise.
        if (v.at(4) != QLatin1Char('-') || !LerNatural(v.mid(0, 4), ano) || !LerNatural(v.mid(5, 2), mes) ||
            !DataExiste(ano, mes, 1))
            return false;
        AData = DeMes(ano, mes);
        return true;
    case 10:
        // "2026-02-30" has the right shape and digits and fails only at DataExiste.
        if (v.at(4) != QLatin1Char('-') || v.at(7) != QLatin1Char('-') || !LerNatural(v.mid(0, 4), ano) ||
            !LerNatural(v.mid(5, 2), mes) || !LerNatural(v.mid(8, 2), dia) || !DataExiste(ano, mes, dia))
            return false;
        AData = DeDia(ano, mes, dia);
        return true;
    default:
        return false;
    }
}

bool TRastreabilidadeDataParcial::TentarDeTextoFormatado(const QString &ATexto,
                                                         const TFormatSettings &AFormatSettings,
                                                         TRastreabilidadeDataParcial &AData)
{
    const QString texto = Trim(ATexto);
    // Blank text ends here as the absent date, and "2026-03" as a month, before the separators are
    // looked at.
    if (TentarDeTextoInvariante(texto, AData))
        return true;

    // Month and year, whichever separator the user reached for, the format's own among them (the one the
    // program shows a month with, whatever it is).
    const auto separador = [&AFormatSettings](QChar AC) {
        return AC == QLatin1Char('/') || AC == QLatin1Char('-') || AC == QLatin1Char('.') ||
               AC == AFormatSettings.DateSeparator;
    };
    QList<QStringView> partes;
    qsizetype inicio = 0;
    // Goes one step past the last character so that the final part is closed too: "03/2026" gives
    // "03" and "2026". Two separators in a row give an empty part, so "03//2026" has three parts
    // and is not taken for a month.
    for (qsizetype i = 0; i <= texto.size(); ++i) {
        if (i == texto.size() || separador(texto.at(i))) {
            partes.append(QStringView(texto).mid(inicio, i - inicio));
            inicio = i + 1;
        }
    }
    int mes = 0;
    int ano = 0;
    // The count is tested first because at(1) needs a second part. The month may have one digit,
    // so "3/26" is March 2026; "13/2026" fails the range and goes on to the day readings.
    if (partes.size() == 2 && (partes.at(1).size() == 2 || partes.at(1).size() == 4) &&
        LerNatural(partes.at(0), mes) && LerNatural(partes.at(1), ano) && mes >= 1 && mes <= 12) {
        // The number of digits decides, not the value: "03/26" is 2026, while "03/0026" stays the
        // year 26.
        if (partes.at(1).size() == 2)
            ano += 2000;
        // Reached by "03/0000", for which DeMes would raise instead of answering false.
        if (ano < 1)
            return false;
        AData = DeMes(ano, mes);
        return true;
    }

    // A day as the program shows it and the lots' hint writes it (DD/MM/AAAA), else in the regional short
    // date ("3/5/2024" is the 3rd of May: the program never shows a day month first).
    QDate dia;
    TFormatSettings formaDica = AFormatSettings;
    formaDica.DateSeparator = QLatin1Char('/');
    formaDica.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    // The regional pattern is tried only when the first reading fails, so a text that both accept
    // keeps its day-first meaning.
    if (!TentarLerDataCurta(texto, formaDica, dia) && !TentarLerDataCurta(texto, AFormatSettings, dia))
        return false;
    AData = DeDia(dia.year(), dia.month(), dia.day());
    return true;
}

QString TRastreabilidadeDataParcial::CodigoPrecisao() const
{
    // Gives back the codes DoBanco takes, except for the absent date, whose empty code DoBanco
    // refuses.
    switch (FPrecisao) {
    case pdpAno:
        return QStringLiteral("A");
    case pdpMes:
        return QStringLiteral("M");
    case pdpDia:
        return QStringLiteral("D");
    case pdpAusente:
        break;
    }
    return QString();
}

QDate TRastreabilidadeDataParcial::InicioDoPeriodo() const
{
    // Unknown parts count as their first value: 2026 starts on 2026-01-01 and 2026-03 on
    // 2026-03-01.
    switch (FPrecisao) {
    case pdpAno:
        return QDate(FAno, 1, 1);
    case pdpMes:
        return QDate(FAno, FMes, 1);
    case pdpDia:
        return QDate(FAno, FMes, FDia);
    case pdpAusente:
        break;
    }
    return QDate();
}

QDate TRastreabilidadeDataParcial::FimDoPeriodo() const
{
    switch (FPrecisao) {
    case pdpAno:
        return QDate(FAno, 12, 31);
    case pdpMes: {
        // Asking QDate for the length follows leap years: 2024-02 ends on the 29th, 2026-02 on the
        // 28th.
        const QDate inicio(FAno, FMes, 1);
        return QDate(FAno, FMes, inicio.daysInMonth());
    }
    case pdpDia:
        return QDate(FAno, FMes, FDia);
    case pdpAusente:
        break;
    }
    return QDate();
}

bool TRastreabilidadeDataParcial::MesmoValor(const TRastreabilidadeDataParcial &AOutro) const
{
    // Comparing every field works because the factories leave unused parts at zero; a stray month
    // in a year-only date would make equal years differ.
    return FPrecisao == AOutro.FPrecisao && FAno == AOutro.FAno && FMes == AOutro.FMes && FDia == AOutro.FDia;
}

bool TRastreabilidadeDataParcial::PeriodoCompativelCom(const TRastreabilidadeDataParcial &AOutro) const
{
    // Two periods overlap when each ends on or after the day the other starts: 2026 and 2026-03
    // do, 2026-02 and 2026-03-01 do not. The TemValor tests are needed because the null dates of
    // two absent values compare equal and would pass.
    return TemValor() && AOutro.TemValor() && AOutro.FimDoPeriodo() >= InicioDoPeriodo() &&
           FimDoPeriodo() >= AOutro.InicioDoPeriodo();
}

QString TRastreabilidadeDataParcial::ParaTextoInvariante() const
{
    // The zero padding is needed for reading back, since TentarDeTextoInvariante goes by length:
    // the year 26 must be "0026".
    switch (FPrecisao) {
    case pdpAno:
        return Formatar(QStringLiteral("%.4d"), FAno);
    case pdpMes:
        return Formatar(QStringLiteral("%.4d-%.2d"), FAno, FMes);
    case pdpDia:
        return Formatar(QStringLiteral("%.4d-%.2d-%.2d"), FAno, FMes, FDia);
    case pdpAusente:
        break;
    }
    return QString();
}

QString TRastreabilidadeDataParcial::ParaTextoFormatado(const TFormatSettings &) const
{
    // As the lots' hint writes it (DD/MM/AAAA), whatever the regional settings, which only the reader
    // follows: under C.UTF-8 a day had read "1 10 2026" beneath that hint.
    switch (FPrecisao) {
    // Four digits keep early years apart from short ones: "03/0026" reads back as the year 26,
    // "03/26" as 2026.
    case pdpAno:
        return Formatar(QStringLiteral("%.4d"), FAno);
    case pdpMes:
        return Formatar(QStringLiteral("%.2d/%.4d"), FMes, FAno);
    case pdpDia:
        return Formatar(QStringLiteral("%.2d/%.2d/%.4d"), FDia, FMes, FAno);
    case pdpAusente:
        break;
    }
    return QString();
}
