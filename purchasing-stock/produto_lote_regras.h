#pragma once

#include "purchasing-stock/produto_lote_tipos.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TFormatSettings;

// What the lots page decides without widgets: whether a correction as typed may be sent, the correction it
// sends, and how the results and the history read.

// A correction as the editors hold it.
struct TCorrecaoLoteTexto
{
    QString Codigo;
    QString Fabricacao;
    QString Validade;
    QString Motivo;
};

// The rules of a correction, in the order they are checked; each belongs to one editor (the date order to
// the expiry).
enum class TRegraCorrecaoLote
{
    Codigo,     // "Informe o código do lote."
    Fabricacao, // readable (empty: none)
    Validade,   // readable, and present when the product controls expiry
    OrdemDatas, // the expiry period does not end before the manufacturing period starts
    Motivo      // "Informe o motivo da correção."
};

QString MensagemRegraCorrecaoLote(TRegraCorrecaoLote ARegra);

// The rules ATexto breaks, in order. Dates read with TRastreabilidadeDataParcial::TentarDeTextoFormatado in
// AFormato; the order is checked only when both dates read and are present, comparing the last day the
// expiry may stand for with the first day of manufacture, so a year made in 2024 fits an expiry of 03/2024.
QList<TRegraCorrecaoLote> ConferirCorrecaoLote(const TCorrecaoLoteTexto &ATexto, bool AControlaValidade,
                                               const TFormatSettings &AFormato);

// What is sent: code and reason trimmed, both dates read again (a date that does not read raises
// EInvalidOpException "Existem datas inválidas no lote."), at the version AVersao read.
TProdutoLoteGravacaoCorrecao LerCorrecaoLote(const TCorrecaoLoteTexto &ATexto, qint64 AVersao,
                                             const TFormatSettings &AFormato);

// A value of the history: the new one alone when it did not change, else "old → new".
QString TextoAlteracaoLote(const QString &AAnterior, const QString &ANovo);
// The history grid's row of ACorrecao: local "dd/mm/yyyy hh:nn", user, code, manufacturing, expiry (dates in
// AFormato), reason and the new version.
QStringList LinhaHistoricoLote(const TProdutoLoteCorrecao &ACorrecao, const TFormatSettings &AFormato);
// The results grid's row of ALote: product code, description, lot code, manufacturing and expiry.
QStringList LinhaResultadoLote(const TProdutoLote &ALote, const TFormatSettings &AFormato);
// The product as the edit card names it: "code — description" ("description" alone without a code).
QString TextoProdutoLote(const TProdutoLote &ALote);
