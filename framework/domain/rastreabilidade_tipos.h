#pragma once

#include "framework/domain/numero_decimal.h"

#include <QDate>
#include <QString>

struct TFormatSettings;

// Lots and serial numbers of products, as stock documents, goods receipts, counting and sales carry them.

enum TRastreabilidadePrecisaoDataParcial : quint8
{
    pdpAusente,
    pdpAno,
    pdpMes,
    pdpDia
};

// A date known only to the year, the month or the day, as manufacturers print them on packages ("2026",
// "03/2026", "15/03/2026"). Always one of: absent (all zero), a year (month and day 0), a month (day 0) or an
// existing day; a zero-filled record is the absent date.
//
// The API carries it as a date plus a one-letter precision (DoBanco, CodigoPrecisao) and as text
// (ParaTextoInvariante, TentarDeTextoInvariante); screens show and read it in the user's format.
struct TRastreabilidadeDataParcial
{
    static TRastreabilidadeDataParcial Ausente() { return TRastreabilidadeDataParcial(); }
    // AAno outside 1 to 9999 raises EArgumentOutOfRangeException "AAno".
    static TRastreabilidadeDataParcial DeAno(int AAno);
    // A month or a day that does not exist raises EConvertError, as encoding such a date would.
    static TRastreabilidadeDataParcial DeMes(int AAno, int AMes);
    static TRastreabilidadeDataParcial DeDia(int AAno, int AMes, int ADia);
    // The parts of AData that APrecisao keeps; pdpAusente ignores AData (which may then be null).
    static TRastreabilidadeDataParcial DeData(const QDate &AData,
                                              TRastreabilidadePrecisaoDataParcial APrecisao);
    // DeData with the precision code "A", "M" or "D" in either case; any other code raises EConvertError
    // "Precisão de data parcial inválida.".
    static TRastreabilidadeDataParcial DoBanco(const QDate &AData, const QString &ACodigoPrecisao);

    // "2026", "2026-03" or "2026-03-15" (blanks around are ignored; the empty text is the absent date).
    // Only ASCII digits count: "+202" or "$7EA" are not years, whatever an integer conversion makes of them.
    // AData is the absent date whenever the answer is false.
    static bool TentarDeTextoInvariante(const QString &ATexto, TRastreabilidadeDataParcial &AData);
    // What a user types: the invariant forms; a month as MM/AA or MM/AAAA (with "/", "-" or "." between
    // them; a two-digit year counts from 2000); or a day in the format's short date pattern. AData is the
    // absent date whenever the answer is false.
    static bool TentarDeTextoFormatado(const QString &ATexto, const TFormatSettings &AFormatSettings,
                                       TRastreabilidadeDataParcial &AData);

    int Ano() const { return FAno; }
    int Mes() const { return FMes; }
    int Dia() const { return FDia; }
    TRastreabilidadePrecisaoDataParcial Precisao() const { return FPrecisao; }

    // "A", "M", "D", or empty for the absent date.
    QString CodigoPrecisao() const;
    bool TemValor() const { return FPrecisao != pdpAusente; }
    // First and last day the date may stand for (the null QDate for the absent date).
    QDate InicioDoPeriodo() const;
    QDate FimDoPeriodo() const;
    // Same precision and same parts: the year 2026 is not the month 2026-01.
    bool MesmoValor(const TRastreabilidadeDataParcial &AOutro) const;
    // Both have a value and their periods share at least one day, so March 2026 fits 15/03/2026.
    bool PeriodoCompativelCom(const TRastreabilidadeDataParcial &AOutro) const;
    // "2026", "2026-03", "2026-03-15", or empty for the absent date.
    QString ParaTextoInvariante() const;
    // "2026", "03/2026", "15/03/2026" (as the lots' hint writes a date, whatever the regional format, which
    // TentarDeTextoFormatado also reads), or empty for the absent date.
    QString ParaTextoFormatado(const TFormatSettings &AFormatSettings) const;

private:
    quint16 FAno = 0;
    quint16 FMes = 0;
    quint16 FDia = 0;
    TRastreabilidadePrecisaoDataParcial FPrecisao = pdpAusente;
};

static_assert(sizeof(TRastreabilidadeDataParcial) == 8);

// One lot share of a document line.
struct TRastreabilidadeLote
{
    qint64 Id = 0; // 0: a lot the server does not know yet
    QString Codigo;
    TRastreabilidadeDataParcial FabricadoEm;
    TRastreabilidadeDataParcial ValidoAte;
    TNumeroDecimal QuantidadeBase; // in the product's base unit
};

// One serial number of a document line.
struct TRastreabilidadeSerie
{
    qint64 Id = 0; // 0: new
    QString Numero;
    qint64 IdLote = 0;  // 0: unknown
    QString CodigoLote; // empty when the product has no lots
};

// How a product is traced.
struct TRastreabilidadeConfiguracaoProduto
{
    bool ControlaLote = false;
    bool ControlaValidade = false;
    bool ControlaNumeroSerie = false;
};
