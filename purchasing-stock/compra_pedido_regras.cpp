/*
 * Works out what the purchase order page shows and permits: situation texts and badges, discount
 * and total, instalments, the checks before saving, the footer buttons and the history lines. The
 * functions take values and editor texts and return results, keeping no state beyond constant
 * tables. Editor text is read strictly through LerEditor where a bad entry must be noticed, and
 * through ValorEditorPedido where a total is computed. VerificarPedido brings these together,
 * taking its messages from ChecagensPedido by position and comparing the instalments with
 * CalcularTotalPedido.
 */
#include "purchasing-stock/compra_pedido_regras.h"

#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/instante_utc.h"
#include "framework/domain/leitura_numero.h"
#include "framework/domain/regras_documento.h"
#include "framework/domain/regras_quantidade.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const TNumeroDecimal &Cem()
{
    // A local static is built on first use, so it does not depend on the order in which the
    // program's global objects are initialised.
    static const TNumeroDecimal cem = TNumeroDecimal::DeInteiro(100);
    return cem;
}

// A totals editor as the checks read it: trimmed, blank refused.
std::optional<TNumeroDecimal> LerEditor(const QString &ATexto, const TFormatSettings &AFormato,
                                        int ACasasMaximas, bool APermiteNegativo = true)
{
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = ACasasMaximas;
    opcoes.PermiteNegativo = APermiteNegativo;
    // A text that does not read and a blank one both reach the caller as an empty optional, so a
    // single test covers the two.
    std::optional<TNumeroDecimal> valor;
    if (!TentarLerNumeroDigitado(ATexto, AFormato, opcoes, valor))
        return std::nullopt;
    return valor;
}

// Begins with a separator because it is appended to "Aberto", as in "Aberto · recebido em parte".
// A progress value that is neither partial nor complete reads as awaiting delivery.
QString TextoAndamentoAberto(const QString &AAndamento)
{
    if (AAndamento == CAndamentoCompraPedidoParcial)
        return u" · recebido em parte"_s;
    if (AAndamento == CAndamentoCompraPedidoCompleto)
        return u" · recebido integralmente"_s;
    return u" · aguardando entrega"_s;
}

QString TextoFinalizado(const QString &AAndamento)
{
    if (AAndamento == CAndamentoCompraPedidoParcial)
        return u"Finalizado com saldo"_s;
    if (AAndamento == CAndamentoCompraPedidoCompleto)
        return u"Finalizado · recebido integralmente"_s;
    // The fallback for a progress value that is neither partial nor complete.
    return u"Finalizado sem entrada"_s;
}

// Falls back from the name to the id and then to a generic text: a blank name with id 7 gives
// "Usuário #7", and with id 0 the user is described as unidentified.
QString NomeUsuario(int AId, const QString &ANome)
{
    if (!ANome.trimmed().isEmpty())
        return ANome.trimmed();
    if (AId > 0)
        return u"Usuário #%1"_s.arg(AId);
    return u"usuário não identificado"_s;
}

} // namespace

TNumeroDecimal ValorEditorPedido(const QString &ATexto, const TFormatSettings &AFormato)
{
    return ValorEncargoDigitado(ATexto, AFormato);
}

QString TextoSituacaoPedido(const QString &ASituacao, const QString &AAndamento)
{
    if (ASituacao == CSituacaoCompraPedidoRascunho)
        return u"Rascunho"_s;
    if (ASituacao == CSituacaoCompraPedidoAberto)
        return u"Aberto"_s + TextoAndamentoAberto(AAndamento);
    if (ASituacao == CSituacaoCompraPedidoFinalizado)
        return TextoFinalizado(AAndamento);
    if (ASituacao == CSituacaoCompraPedidoEstornado)
        return u"Estornado"_s;
    // An unknown situation is shown as received, so the page still displays something for it.
    return ASituacao;
}

TSeloPedido SeloPedido(const QString &ASituacao, const QString &AAndamento)
{
    if (ASituacao == CSituacaoCompraPedidoRascunho)
        return {u"Rascunho"_s, tspAlerta, u"Ainda pode ser alterado ou excluído."_s};
    if (ASituacao == CSituacaoCompraPedidoAberto)
        return {TextoSituacaoPedido(ASituacao, AAndamento), tspInformacao,
                u"Pedido liberado ao fornecedor e imutável."_s};
    if (ASituacao == CSituacaoCompraPedidoFinalizado)
        return {TextoSituacaoPedido(ASituacao, AAndamento), tspInformacao, u"Pedido finalizado."_s};
    // Reached by every situation not matched above, unlike TextoSituacaoPedido, which returns an
    // unknown one unchanged. A new situation therefore needs its own branch here.
    return {u"Estornado"_s, tspPerigo, u"Pedido estornado."_s};
}

// Adds the line totals already rounded to money instead of multiplying again, so the sum matches
// the lines on screen: two lines of 1.005 rounded to 1.00 give 2.00, not 2.01. An empty list gives
// zero.
TNumeroDecimal ValorProdutosPedido(const QList<TCompraPedidoItem> &AItens)
{
    TNumeroDecimal produtos;
    for (const TCompraPedidoItem &item : AItens)
        produtos = produtos + item.ValorTotal;
    return produtos;
}

QString TextoRecebidoPedido(const TCompraPedidoItem &AItem)
{
    return TextoQuantidadeNaApresentacao(AItem.QuantidadeBaseRecebida,
                                         {AItem.FatorConversao, AItem.CasasDecimaisQuantidade,
                                          AItem.SiglaUnidadeMedida, AItem.SiglaUnidadeBase},
                                         FormatSettings());
}

TDescontoPedido SincronizarDescontoPedido(const TDescontoPedido &AEditores, const QString &AFormaDesconto,
                                          const TNumeroDecimal &AProdutos, const TFormatSettings &AFormato)
{
    const bool porPercentual = AFormaDesconto == CFormaDescontoCompraPercentual;
    // Reads just the editor that leads, with the decimal limit that belongs to it; a form other
    // than the percentage one counts as value. If its text does not read, the synchronisation
    // receives an empty optional instead of a number.
    const auto digitado = porPercentual ? LerEditor(AEditores.Percentual, AFormato, CasasPercentualDocumento)
                                        : LerEditor(AEditores.Valor, AFormato, CasasValorDocumento);
    return SincronizarEditoresDesconto(AEditores, porPercentual, digitado, AProdutos, AFormato, u"0"_s);
}

TNumeroDecimal CalcularTotalPedido(const TNumeroDecimal &AProdutos, const TEncargosPedido &AEncargos,
                                   const TFormatSettings &AFormato)
{
    // The discount enters as a value, never as a percentage, so the two editors must be in step
    // before this is called. Products of 100.00 with a discount of 10.00, freight of 15.00 and
    // insurance of 2.50 give 107.50. Nothing stops the result from going below zero when the
    // discount exceeds the rest.
    return AProdutos - ValorEditorPedido(AEncargos.ValorDesconto, AFormato) +
           ValorEditorPedido(AEncargos.Frete, AFormato) + ValorEditorPedido(AEncargos.Seguro, AFormato) +
           ValorEditorPedido(AEncargos.OutrasDespesas, AFormato);
}

// Splits the order total over the payment terms, with due dates counted from the order's date.
// Both refusals come before any instalment is built, so a failure gives the caller no partial
// list.
QList<TCompraPedidoParcela> GerarParcelasPedido(const QString &APrazos, const TNumeroDecimal &ATotal,
                                                const QDate &ADataPedido)
{
    const QStringList partes = SepararPrazos(APrazos);
    if (partes.isEmpty())
        throw EInvalidOperation(CMensagemPrazosAusentes);
    // A zero or negative total leaves nothing to divide, so the items and charges have to be
    // filled in first.
    if (ATotal <= TNumeroDecimal())
        throw EInvalidOperation(CMensagemTotalAntesDasParcelas);
    const QList<TParcelaDoPrazo> prazos = ParcelasDosPrazos(partes, ATotal, ADataPedido);
    QList<TCompraPedidoParcela> parcelas;
    // Sequencia counts from 1 while the index counts from 0, in the order of the terms.
    for (qsizetype i = 0; i < prazos.size(); ++i)
        parcelas.append({static_cast<int>(i + 1), prazos.at(i).Vencimento, prazos.at(i).Valor});
    return parcelas;
}

// The positions in this list are fixed: VerificarPedido refers to entries by index, so inserting
// or moving one means renumbering its calls. Two entries share cpValorDesconto, at 3 and 4, so
// that identifier alone does not tell which check failed.
const QList<TFalhaPedido> &ChecagensPedido()
{
    static const QList<TFalhaPedido> checagens{
        {cpFornecedor, u"Selecione o fornecedor do pedido."_s},
        {cpItens, u"Informe ao menos um item no pedido."_s},
        {cpPercentualDesconto, u"Informe um percentual entre 0 e 100, com até 4 casas decimais."_s},
        {cpValorDesconto, u"Informe um desconto válido e não negativo, com até 2 casas decimais."_s},
        {cpValorDesconto, u"O desconto não pode superar o valor dos produtos."_s},
        {cpFrete, u"Informe um frete válido e não negativo, com até 2 casas decimais."_s},
        {cpSeguro, u"Informe um seguro válido e não negativo, com até 2 casas decimais."_s},
        {cpOutrasDespesas, u"Informe outras despesas válidas e não negativas, com até 2 casas decimais."_s},
        {cpParcelas, u"A soma das parcelas previstas deve ser igual ao total do pedido."_s}};
    return checagens;
}

// Collects all the failures it finds instead of stopping at the first, in the order of
// ChecagensPedido. An empty list means that the order passed.
QList<TFalhaPedido> VerificarPedido(const TDadosVerificacaoPedido &ADados, const TFormatSettings &AFormato)
{
    const QList<TFalhaPedido> &checagens = ChecagensPedido();
    QList<TFalhaPedido> falhas;
    const auto falhar = [&](int AChecagem) { falhas.append(checagens.at(AChecagem)); };
    if (!ADados.TemFornecedor)
        falhar(0);
    if (ADados.Itens.isEmpty())
        falhar(1);

    // Remembered so that the test further down looks at totals failures alone. With just the
    // supplier missing, the count is 1 both here and there, and the instalments are still
    // compared.
    const qsizetype falhasAntesDosTotais = falhas.size();
    const auto percentual = LerEditor(ADados.PercentualDesconto, AFormato, CasasPercentualDocumento);
    // Negative text is allowed to be read and is then refused by the range, so it gets the same
    // message as unreadable text. Both ends are accepted: 0 and 100 pass.
    if (!percentual || *percentual < TNumeroDecimal() || *percentual > Cem())
        falhar(2);
    const TEncargosPedido &encargos = ADados.Encargos;
    if (!LerEditor(encargos.ValorDesconto, AFormato, CasasValorDocumento, false))
        falhar(3);
    const TNumeroDecimal produtos = ValorProdutosPedido(ADados.Itens);
    // Read separately from the format check above. A text that does not read is left to that
    // check's message, and a discount equal to the products passes: with products of 50.00, 50.00
    // is accepted and 50.01 is not. With no items the products are zero, so any positive discount
    // fails here as well.
    const auto desconto = LerEditor(encargos.ValorDesconto, AFormato, -1);
    if (desconto && *desconto > produtos)
        falhar(4);
    if (!LerEditor(encargos.Frete, AFormato, CasasValorDocumento, false))
        falhar(5);
    if (!LerEditor(encargos.Seguro, AFormato, CasasValorDocumento, false))
        falhar(6);
    if (!LerEditor(encargos.OutrasDespesas, AFormato, CasasValorDocumento, false))
        falhar(7);
    // A comparison based on a faulty discount or charge would add a misleading instalment error,
    // so it waits until those pass. An order without instalments is accepted.
    if (falhas.size() != falhasAntesDosTotais || ADados.Parcelas.isEmpty())
        return falhas;

    TNumeroDecimal soma;
    for (const TCompraPedidoParcela &parcela : ADados.Parcelas)
        soma = soma + parcela.ValorPrevisto;
    // Compared exactly, without tolerance: three instalments of 33.33 add up to 99.99 and fail
    // against a total of 100.00, so one of them has to be 33.34.
    if (soma != CalcularTotalPedido(produtos, encargos, AFormato))
        falhar(8);
    return falhas;
}

// Decides which footer buttons appear and which can be pressed. While the order is being edited,
// or before it has an id, all of them are hidden.
TBotoesCicloPedido BotoesCicloPedido(qint64 AId, const QString &ASituacao, const QString &AAndamento,
                                     bool AVisualizando, const TDireitosCicloPedido &ADireitos)
{
    const bool existe = AId > 0;
    const bool rascunho = existe && ASituacao == CSituacaoCompraPedidoRascunho;
    const bool aberto = existe && ASituacao == CSituacaoCompraPedidoAberto;
    const bool aguardando = AAndamento == CAndamentoCompraPedidoAguardando;
    // Visibility depends on the order, and enabling also depends on the right. A person without
    // the right still sees the button, disabled, with a tip that explains why.
    const auto botao = [AVisualizando](bool AMostra, bool ADireito, const QString &ALegenda,
                                       const QString &ADica, const QString &ADicaSemDireito) {
        return TBotaoCicloPedido{AVisualizando && AMostra, AVisualizando && AMostra && ADireito, ALegenda,
                                 ADireito ? ADica : ADicaSemDireito};
    };

    TBotoesCicloPedido botoes;
    // One button serves two actions. A draft makes it "Liberar"; otherwise it is "Finalizar",
    // which stays hidden unless the order is open and its progress is no longer awaiting delivery.
    if (rascunho)
        botoes.Acao = botao(true, ADireitos.Liberar, u"Liberar"_s,
                            u"Libera o pedido ao fornecedor. Depois disso ele não muda mais."_s,
                            u"Você não tem permissão para liberar pedidos de compra."_s);
    else
        botoes.Acao =
            botao(aberto && !aguardando, ADireitos.Finalizar, u"Finalizar"_s, u"Encerra o pedido."_s,
                  u"Você não tem permissão para finalizar pedidos de compra."_s);
    // The reverse condition of Finalizar for an open order: while delivery is awaited it can be
    // reversed, and afterwards it can be finished, so the two are never offered together.
    botoes.Estornar = botao(aberto && aguardando, ADireitos.Estornar, u"Estornar"_s, QString(),
                            u"Você não tem permissão para estornar pedidos de compra."_s);
    // Available for a saved order in whatever situation. It depends on the right to create because
    // the copy becomes a new draft.
    botoes.Duplicar = botao(existe, ADireitos.Criar, u"Duplicar"_s, QString(),
                            u"Você não tem permissão para criar pedidos de compra."_s);
    return botoes;
}

// Matches the button rules: an order still awaiting delivery cannot be finished. A complete one
// needs just a confirmation, and everything else, partial receipt included, requires a written
// reason.
TFinalizacaoPedido FinalizacaoPedido(const QString &AAndamento)
{
    if (AAndamento == CAndamentoCompraPedidoAguardando)
        return fpRecusada;
    if (AAndamento == CAndamentoCompraPedidoCompleto)
        return fpConfirmacao;
    return fpComMotivo;
}

// Spaces alone count as no reason and raise AMessage's counterpart given by the caller; otherwise
// the trimmed text is returned for use.
QString ExigirMotivo(const QString &ATexto, const QString &AMensagem)
{
    const QString motivo = ATexto.trimmed();
    if (motivo.isEmpty())
        throw EInvalidOperation(AMensagem);
    return motivo;
}

QStringList LinhasAuditoriaPedido(const TCompraPedido &APedido, const QTimeZone &AFuso)
{
    // An order that has not been saved has no events yet, so a single explanatory line replaces
    // the history.
    if (APedido.Id <= 0)
        return {u"O histórico será registrado depois que o rascunho for salvo."_s};
    // Converts the stored UTC instant to the given time zone. An invalid instant becomes an empty
    // text, so the line is still written, without a date.
    const auto instante = [&AFuso](const QDateTime &AInstante) {
        return AInstante.isValid() ? HoraLocalDeInstante(AInstante, AFuso).toString(u"dd/MM/yyyy HH:mm"_s)
                                   : QString();
    };
    QStringList linhas;
    // Both values go into a single arg call, which replaces them together. With chained calls, a
    // user name containing "%2" would itself be treated as a placeholder.
    linhas.append(u"Criado em %1 por %2."_s.arg(
        instante(APedido.CriadoEmUtc), NomeUsuario(APedido.IdUsuarioCriacao, APedido.NomeUsuarioCriacao)));
    linhas.append(u"Última alteração em %1."_s.arg(instante(APedido.AlteradoEmUtc)));
    // Each later event is listed because its instant is valid, not because of the current
    // situation, so a reversed order still shows when it was released.
    if (APedido.LiberadoEmUtc.isValid())
        linhas.append(u"Liberado em %1 por %2."_s.arg(
            instante(APedido.LiberadoEmUtc),
            NomeUsuario(APedido.IdUsuarioLiberacao, APedido.NomeUsuarioLiberacao)));
    if (APedido.FinalizadoEmUtc.isValid())
        linhas.append(u"Finalizado em %1 por %2."_s.arg(
            instante(APedido.FinalizadoEmUtc),
            NomeUsuario(APedido.IdUsuarioFinalizacao, APedido.NomeUsuarioFinalizacao)));
    // Tested apart from the event's instant, so a recorded reason appears even without a date.
    // Trimming is used just for the test; the text is shown as stored.
    if (!APedido.MotivoFinalizacao.trimmed().isEmpty())
        linhas.append(u"Motivo da finalização: "_s + APedido.MotivoFinalizacao);
    if (APedido.EstornadoEmUtc.isValid())
        linhas.append(u"Estornado em %1 por %2."_s.arg(
            instante(APedido.EstornadoEmUtc),
            NomeUsuario(APedido.IdUsuarioEstorno, APedido.NomeUsuarioEstorno)));
    if (!APedido.MotivoEstorno.trimmed().isEmpty())
        linhas.append(u"Motivo do estorno: "_s + APedido.MotivoEstorno);
    return linhas;
}
