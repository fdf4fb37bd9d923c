#pragma once

#include "framework/domain/numero_decimal.h"
#include "framework/domain/regras_documento.h"
#include "purchasing-stock/compra_pedido_tipos.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

struct TFormatSettings;

// What the purchase order page decides without a widget: the texts of a situation, the discount kept in step,
// the totals, the instalments generated from the terms, the checks before saving, the life-cycle buttons,
// the finishing step and the audit lines. The page reads its editors into these values and writes back what
// comes out.

// "Aberto · recebido em parte", "Finalizado com saldo"...; an unknown situation reads as its code.
QString TextoSituacaoPedido(const QString &ASituacao, const QString &AAndamento);

enum TTomSeloPedido
{
    tspAlerta,
    tspInformacao,
    tspPerigo
};

struct TSeloPedido
{
    QString Texto;
    TTomSeloPedido Tom = tspAlerta;
    QString Dica;
};

// The badge of the order on the edit card: a draft warns that it may still change, an open or finished order
// informs, and any other situation reads as reversed.
TSeloPedido SeloPedido(const QString &ASituacao, const QString &AAndamento);

// The order's products: the sum of its lines' totals.
TNumeroDecimal ValorProdutosPedido(const QList<TCompraPedidoItem> &AItens);

// What a line received, as every screen shows a base quantity in a presentation
// (TextoQuantidadeNaApresentacao): "2 CX", "2 CX e 6 UN", never a rounded fraction of the presentation.
QString TextoRecebidoPedido(const TCompraPedidoItem &AItem);

// The texts of the discount editors.
using TDescontoPedido = TEditoresDesconto;

// The discount kept in step on every refresh of the totals, from the editor typed last (AFormaDesconto "P":
// the percentage, anything else: the value): the other editor is rewritten from the products, the value with
// 2 decimals, the percentage with 4, or "0" when there are no products. A source that does not read (yet:
// "1.500" is a thousands group or a fraction, never guessed) leaves the other editor blank, never showing the
// value of what was typed before it.
TDescontoPedido SincronizarDescontoPedido(const TDescontoPedido &AEditores, const QString &AFormaDesconto,
                                          const TNumeroDecimal &AProdutos, const TFormatSettings &AFormato);

// The texts of the four editors that change the order's total.
struct TEncargosPedido
{
    QString ValorDesconto;
    QString Frete;
    QString Seguro;
    QString OutrasDespesas;
};

// A totals editor's text as the order's total and the save read it: any number of decimals, unreadable as 0.
TNumeroDecimal ValorEditorPedido(const QString &ATexto, const TFormatSettings &AFormato);

// products − discount + freight + insurance + other, each editor read whole, an unreadable one as 0, never
// rounded.
TNumeroDecimal CalcularTotalPedido(const TNumeroDecimal &AProdutos, const TEncargosPedido &AEncargos,
                                   const TFormatSettings &AFormato);

// The instalments of "Gerar parcelas": one per term, in the terms' order, due on the order's date plus the
// term's days, the total split by DividirEmParcelas. Raises EInvalidOperation, before anything is built, for
// no terms, a total of 0 or less, or a term that is not a whole number of days.
QList<TCompraPedidoParcela> GerarParcelasPedido(const QString &APrazos, const TNumeroDecimal &ATotal,
                                                const QDate &ADataPedido);

// The controls the checks before saving mark.
enum TCampoPedido
{
    cpFornecedor,
    cpItens,
    cpPercentualDesconto,
    cpValorDesconto,
    cpFrete,
    cpSeguro,
    cpOutrasDespesas,
    cpParcelas
};

struct TFalhaPedido
{
    TCampoPedido Campo = cpFornecedor;
    QString Mensagem;

    friend bool operator==(const TFalhaPedido &, const TFalhaPedido &) = default;
};

// What the checks read: the page's editors as typed.
struct TDadosVerificacaoPedido
{
    bool TemFornecedor = false;
    QList<TCompraPedidoItem> Itens;
    QString PercentualDesconto;
    TEncargosPedido Encargos;
    QList<TCompraPedidoParcela> Parcelas;
};

// The nine checks, each with its control and message, in the order the page shows them.
const QList<TFalhaPedido> &ChecagensPedido();

// Every failing check, in the order the page shows them. The instalments' sum is compared with the total
// only when every totals check passed: a total made of refused values is no total to compare with.
QList<TFalhaPedido> VerificarPedido(const TDadosVerificacaoPedido &ADados, const TFormatSettings &AFormato);

// The life-cycle rights of the person on the page (the page's rights, see DireitoConcedidoPagina); Criar is
// also the right of "Duplicar", which creates a draft.
struct TDireitosCicloPedido
{
    bool Liberar = false;
    bool Finalizar = false;
    bool Estornar = false;
    bool Criar = false;
};

struct TBotaoCicloPedido
{
    bool Visivel = false;
    bool Habilitado = false;
    QString Legenda;
    QString Dica;

    friend bool operator==(const TBotaoCicloPedido &, const TBotaoCicloPedido &) = default;
};

struct TBotoesCicloPedido
{
    TBotaoCicloPedido Acao; // "Liberar" or "Finalizar"
    TBotaoCicloPedido Estornar;
    TBotaoCicloPedido Duplicar;
};

// The footer's life-cycle buttons for the order shown (AId 0: none). They show only while an order is
// viewed; without its right a button stays shown, disabled, with a hint that says why.
TBotoesCicloPedido BotoesCicloPedido(qint64 AId, const QString &ASituacao, const QString &AAndamento,
                                     bool AVisualizando, const TDireitosCicloPedido &ADireitos);

enum TFinalizacaoPedido
{
    fpRecusada,  // nothing received yet: the order is reversed, not finished
    fpComMotivo, // received in part: finishing leaves a balance, which needs a reason
    fpConfirmacao
};

TFinalizacaoPedido FinalizacaoPedido(const QString &AAndamento);

inline const QString CMensagemFinalizacaoSemEntrada = QStringLiteral(
    "O pedido ainda não possui entrada finalizada. Estorne-o se o fornecedor não realizará a entrega.");
inline const QString CMensagemMotivoFinalizacao =
    QStringLiteral("Informe o motivo da finalização com saldo.");
inline const QString CMensagemMotivoEstorno = QStringLiteral("Informe o motivo do estorno.");

// A reason typed in an input box, trimmed; blank raises EInvalidOperation with AMensagem, so nothing is sent.
QString ExigirMotivo(const QString &ATexto, const QString &AMensagem);

// The audit lines of the order, instants in AFuso as "dd/MM/yyyy HH:mm"; one line that says the history
// begins when the draft is saved for an order not yet stored.
QStringList LinhasAuditoriaPedido(const TCompraPedido &APedido,
                                  const QTimeZone &AFuso = QTimeZone::systemTimeZone());
