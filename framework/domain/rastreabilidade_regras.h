#pragma once

#include "framework/domain/numero_decimal.h"
#include "framework/domain/rastreabilidade_tipos.h"
#include "framework/domain/regras_quantidade.h"

#include <QList>
#include <QString>

struct TFormatSettings;

// The rules of lots and serial numbers that every traced document line shares, without widgets: what the
// lot grid's cells and the serial memo's lines read as, and whether what was read closes with the line's
// quantity. The stock item dialog, sale picking, counting and the goods receipt line all read through here.

// One row of a lot grid, as its cells hold it.
struct TLinhaLoteTexto
{
    QString Codigo;
    QString Fabricacao;
    QString Validade;
    QString QuantidadeBase;
};

// The lots of ALinhas in their order, Id 0. A row whose trimmed code is empty is skipped whatever its other
// cells hold. Dates read with TRastreabilidadeDataParcial::TentarDeTextoFormatado (empty: absent); the
// quantity is the trimmed text in AFormato (no separator retry), above 0 and with at most
// CasasQuantidadeBase decimals besides trailing zeros, since the API keeps no more and a share it would
// round could no longer add up to the line. False at the first row that does not read, with AErro naming
// its lot: "A fabricação do lote %s é inválida.", "A validade do lote %s é inválida." or "Informe uma
// quantidade-base positiva para o lote %s."; ALotes is then empty.
bool TentarLerLotes(const QList<TLinhaLoteTexto> &ALinhas, const TFormatSettings &AFormato,
                    QList<TRastreabilidadeLote> &ALotes, QString &AErro);
// TentarLerLotes that raises EInvalidOperation with AErro.
QList<TRastreabilidadeLote> LerLotes(const QList<TLinhaLoteTexto> &ALinhas, const TFormatSettings &AFormato);

// One serial per line of ATexto whose trimmed text is not empty: "SÉRIE" or "SÉRIE;LOTE", both parts
// trimmed (anything after a second ";" is ignored), Id and IdLote 0. Duplicates and lot codes are left to
// whoever knows the lots.
QList<TRastreabilidadeSerie> LerSeries(const QString &ATexto);

// Whether what an editor read back is what it was shown, as a person sees it: lots with the same codes,
// dates (at the same precision) and quantities, serials with the same numbers and lot codes, in the same
// order. The server's ids, which no editor shows, are not compared, so an untouched editor tells its caller
// to keep the lots and serials it was handed, ids and all.
bool MesmosLotesVistos(const QList<TRastreabilidadeLote> &ALidos,
                       const QList<TRastreabilidadeLote> &AMostrados);
bool MesmasSeriesVistas(const QList<TRastreabilidadeSerie> &ALidas,
                        const QList<TRastreabilidadeSerie> &AMostradas);

enum TFalhaRastreabilidade
{
    frNenhuma,
    frSemLote,                 // the product controls lots and none was given
    frValidadeAusente,         // a lot without expiry while the product controls expiry
    frValidadeAntesFabricacao, // a lot that expires before it was made
    frSomaLotesDiferente,      // the lots do not add up to the base quantity exactly
    frSeriesDiferentes         // not one serial per base unit
};

struct TOpcoesConferenciaRastreabilidade
{
    // What the lots and serials must add up to: the line's base quantity with or without its sign.
    TSinalQuantidadeBase Sinal = sqbValorAbsoluto;
    // Refuse a lot whose expiry period ends before its manufacture period starts.
    bool ConfereOrdemDatas = true;
};

struct TConferenciaRastreabilidade
{
    TNumeroDecimal QuantidadeBase;
    // Lots and serials are separate rules, each answered on its own so a screen can mark its own field.
    TFalhaRastreabilidade FalhaLotes = frNenhuma;
    qsizetype IndiceLote = -1; // the lot of frValidadeAusente and frValidadeAntesFabricacao
    TFalhaRastreabilidade FalhaSeries = frNenhuma;

    bool Aprovada() const { return FalhaLotes == frNenhuma && FalhaSeries == frNenhuma; }
};

// Whether ALotes and ASeries close a line of AQuantidade in a presentation of factor AFator for a product
// traced as AProduto. Lots, when the product controls them: at least one; then, lot by lot, an expiry when
// the product controls expiry and, when asked, ValidoAte not ending before FabricadoEm starts; then their
// sum equal to the base quantity (QuantidadeBase with AOpcoes.Sinal) exactly. Serials, when the product
// controls them: as many as the base quantity, so a base quantity with decimals never closes. What the
// product does not control is not looked at.
TConferenciaRastreabilidade ConferirRastreabilidade(const TRastreabilidadeConfiguracaoProduto &AProduto,
                                                    const TNumeroDecimal &AQuantidade,
                                                    const TNumeroDecimal &AFator,
                                                    const QList<TRastreabilidadeLote> &ALotes,
                                                    const QList<TRastreabilidadeSerie> &ASeries,
                                                    const TOpcoesConferenciaRastreabilidade &AOpcoes = {});
