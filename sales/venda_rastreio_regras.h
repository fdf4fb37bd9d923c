#pragma once

#include "framework/domain/numero_decimal.h"
#include "sales/venda_documento_tipos.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What leaves the stock for a traced line of a sale being finished: the judgement and description of a line
// that the finishing dialog shows, and the rules of the lot and serial picking dialog, without any widget.
//
// The lot grid is held as the text typed in its "Quantidade que sai" column, one entry per available lot in
// the server's order (so a row is an index into LotesDisponiveis).

// The line is picked by lots; a line with serial numbers takes the lot from each serial number.
bool ControlaSomenteLote(const TVendaRastreabilidadeItem &AItem);
// A serial-number line has exactly one serial number per base unit; any other line has lots given, or
// the server suggested some.
bool SaidaCompleta(const TVendaRastreabilidadeItem &AItem, const TVendaSaidaItem &ASaida);
// "%d de %s série(s) lida(s)", "Informado: " + lots, "Sugestão: " + lots, or "Falta lote com saldo".
QString ResumoSaida(const TVendaRastreabilidadeItem &AItem, const TVendaSaidaItem &ASaida);
// "code (quantity)" for each lot, joined with ", ".
QString DescreverLotes(const QList<TVendaLoteSaida> &ALotes);

// A quantity as this dialog writes it: canonical, with the user's decimal separator.
QString TextoQuantidadeRastreio(const TNumeroDecimal &AValor);

// The quantity of one grid row: blank is 0; otherwise a number ≥ 0 in the user's format with at most the
// six decimals the finishing sends (more would be accepted here and refused when the body is written).
// Nothing for an invalid row.
std::optional<TNumeroDecimal> LerQuantidadeLote(const QString &ATexto);
// The sum of the grid; nothing as soon as one row is invalid.
std::optional<TNumeroDecimal> SomarQuantidadesLotes(const QStringList &AQuantidades);

// The grid's texts filled from ALotes: for each available lot the quantity of the last entry of ALotes with
// its id, else empty.
QStringList QuantidadesDosLotes(const TVendaRastreabilidadeItem &AItem, const QList<TVendaLoteSaida> &ALotes);

// The lot grid as the dialog holds it: the typed quantities and whether they are the user's (not the
// server's suggestion).
struct TGradeLotesRastreio
{
    QStringList Quantidades;
    bool Informado = false;
};

// The check shown under the grid after every change. Palette entries as in the visual standard.
struct TConferenciaLotes
{
    QString Origem;   // where the lots came from
    QString Soma;     // "Saem %s de %s", or the invalid-quantity text
    QString Situacao; // "Quantidades conferem" or "Confira as quantidades"
    int PaletaSituacao = 15;
    bool UsarSugestao = false; // "Usar a sugestão" enabled
};
TConferenciaLotes ConferirLotes(const TVendaRastreabilidadeItem &AItem, const TGradeLotesRastreio &AGrade);

// What a reading does to the reading field.
enum class TDesfechoLeitura
{
    dlNada,     // blank text: nothing changes, the warning stays
    dlRecusada, // the text stays, selected
    dlLida      // the field is emptied
};

struct TLeituraLote
{
    TDesfechoLeitura Desfecho = TDesfechoLeitura::dlNada;
    int Linha = -1; // the lot's row, to be selected (dlLida only)
    QString Aviso;  // empty: the warning is cleared (dlNada keeps it)
};
// A lot code read by a scanner or typed, with its effect on AGrade.
TLeituraLote LerLote(const TVendaRastreabilidadeItem &AItem, TGradeLotesRastreio &AGrade,
                     const QString &ATexto);

struct TLeituraSerie
{
    TDesfechoLeitura Desfecho = TDesfechoLeitura::dlNada;
    QString Aviso; // empty: the warning is cleared (dlNada keeps it)
};
// A serial number read; accepted ones are appended to ASeries. A lot valid until AHoje still leaves.
TLeituraSerie LerSerie(const TVendaRastreabilidadeItem &AItem, QList<TVendaSerieDisponivel> &ASeries,
                       const QString &ATexto, const QDate &AHoje);

// The serial numbers of ASaida that are still available, in its order, as the dialog starts with them.
QList<TVendaSerieDisponivel> SeriesDaSaida(const TVendaRastreabilidadeItem &AItem,
                                           const TVendaSaidaItem &ASaida);
// One entry of the list of serial numbers read.
QString TextoSerieLida(const TVendaRastreabilidadeItem &AItem, const TVendaSerieDisponivel &ASerie);

struct TConferenciaSeries
{
    QString Contagem; // "Lidas %d de %s"
    QString Situacao; // "Séries conferidas" or "Falta conferir séries"
    int PaletaSituacao = 15;
};
TConferenciaSeries ConferirSeries(const TVendaRastreabilidadeItem &AItem, int ALidas);

// Why the dialog may not be confirmed (empty: it may), and whether the focus goes to the lot grid (else to
// the reading field of the line).
struct TRecusaConfirmacao
{
    QString Mensagem;
    bool NaGrade = false;
};
TRecusaConfirmacao RecusaConfirmacaoRastreio(const TVendaRastreabilidadeItem &AItem,
                                             const TGradeLotesRastreio &AGrade, int ASeriesLidas);

// The lots given: none while they are the server's suggestion (the server applies its own), else one per row
// with a valid quantity other than zero, origin "I".
QList<TVendaLoteSaida> LotesDaGrade(const TVendaRastreabilidadeItem &AItem,
                                    const TGradeLotesRastreio &AGrade);
QList<TVendaSerieSaida> SeriesSaida(const QList<TVendaSerieDisponivel> &ASeries);
