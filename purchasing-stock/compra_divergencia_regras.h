#pragma once

#include "purchasing-stock/compra_divergencia_tipos.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the divergence page and its settlement dialog decide on plain values: which settlements a divergence
// allows, their names and help, the sentences shown, and the checks of a settlement as typed.

// A settlement code with the names a person reads and what it means.
struct TMotivoAcerto
{
    QString Codigo;
    QString RotuloDialogo;
    QString RotuloHistorico;
    QString Ajuda;
};

// Every settlement code in the order the dialog offers them.
const QList<TMotivoAcerto> &MotivosAcerto();

// "DESFAZIMENTO" fits every divergence; "NOTA_COMPLEMENTAR" and "DEVOLUCAO" only a surplus; the other five
// anything that is not a surplus. An unknown code fits nothing.
bool AcertoPermitidoParaTipo(const QString &AMotivo, const QString &ATipoDivergencia);
// The codes a divergence of ATipoDivergencia allows, in the dialog's order.
QStringList MotivosPermitidosParaTipo(const QString &ATipoDivergencia);
// Settlements that presuppose new goods or a new document: they need an origin entry or an observation.
bool AcertoExigeEntradaOuObservacao(const QString &AMotivo);

// The history's name of a code (any other code as it came), the dialog's, and the help texts.
QString RotuloHistoricoAcerto(const QString &AMotivo);
QString RotuloDialogoAcerto(const QString &AMotivo);
QString AjudaMotivoAcerto(const QString &AMotivo); // empty for no or an unknown code
QString AjudaEntradaAcerto(const QString &AMotivo);

// A base quantity with the product's quantity decimals, or all of its own when it has more: what a person
// reads is never rounded.
QString TextoQuantidadeDivergencia(const TNumeroDecimal &AQuantidade, int ACasasDecimais);

// The detail of a selected divergence, in the user's format and local time.
QString TextoDetalheDivergencia(const TCompraDivergencia &ADivergencia);
// The settlement dialog's subtitle and open balance.
QString SubtituloAcertoDivergencia(const TCompraDivergencia &ADivergencia);
QString TextoPendenteAcerto(const TCompraDivergencia &ADivergencia);

// A settlement as typed in the dialog.
struct TAcertoDigitado
{
    QString Motivo; // empty: none chosen
    QString Quantidade;
    QString Valor;
    qint64 IdCompraEntradaOrigem = 0;
    QString Observacao;
};

enum class TCampoAcerto
{
    Motivo,
    Quantidade,
    Valor,
    Observacao
};

struct TRecusaAcerto
{
    TCampoAcerto Campo = TCampoAcerto::Motivo;
    QString Mensagem;
};

// The dialog's four checks in order, the first that fails answered; without a refusal ADados holds the
// settlement to send (trimmed texts, the quantity and value as read).
std::optional<TRecusaAcerto> VerificarAcerto(const TCompraDivergencia &ADivergencia,
                                             const TAcertoDigitado &ADigitado,
                                             TCompraDivergenciaGravacaoAcerto &ADados);
