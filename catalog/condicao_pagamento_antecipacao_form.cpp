/*
 * Edits one early-payment discount in a dialog with two number fields, a help text and rules that
 * refuse values out of range. Execute is the way in: it fills the fields from the caller's
 * discount, runs the dialog and, once confirmed, replaces that discount with what
 * AntecipacaoDigitada reads. The fields' text is the only state, and the rules parse it with the
 * same functions as the final read, so the value checked is the value handed back.
 */
#include "catalog/condicao_pagamento_antecipacao_form.h"

#include "catalog/condicao_pagamento_regras.h"
#include "framework/base/formato_regional.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/digitacao.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"

#include <QLabel>

#include <memory>

TCondicaoPagamentoAntecipacaoForm::TCondicaoPagamentoAntecipacaoForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(QStringLiteral("Desconto por antecipação"));
}

bool TCondicaoPagamentoAntecipacaoForm::Execute(QWidget *AOwner,
                                                TCondicaoPagamentoDescontoAntecipacao &AAntecipacao,
                                                bool ANova)
{
    // The first callback prepares the dialog and the second reads it back on Confirmar. Cancelling
    // leaves AAntecipacao as it was.
    return ExecutarFormulario<TCondicaoPagamentoAntecipacaoForm>(
        AOwner,
        [&](auto &ADialogo) {
            // Replaces the title set by the constructor, which serves for changing an existing
            // discount.
            ADialogo.setWindowTitle(ANova ? QStringLiteral("Novo desconto por antecipação")
                                          : QStringLiteral("Desconto por antecipação"));
            ADialogo.lblSubtitulo()->setText(
                QStringLiteral("Quem paga antes do vencimento recebe este desconto no caixa."));
            ADialogo.MostrarAntecipacao(AAntecipacao);
        },
        [&](auto &ADialogo) { AAntecipacao = ADialogo.AntecipacaoDigitada(AAntecipacao); });
}

void TCondicaoPagamentoAntecipacaoForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(196);
    lblDias = Nomeado(new QLabel(QStringLiteral("Dias antes do vencimento"), conteudo), "lblDias");
    lblDias->setGeometry(24, 12, 240, 20);
    edtDias = Nomeado(new TCampoTexto(conteudo), "edtDias");
    edtDias->setGeometry(24, 36, 240, 36);
    SomenteDigitosAoDigitar(edtDias, 4);
    lblPercentual = Nomeado(new QLabel(QStringLiteral("Desconto (%)"), conteudo), "lblPercentual");
    lblPercentual->setGeometry(288, 12, 200, 20);
    edtPercentual = Nomeado(new TCampoTexto(conteudo), "edtPercentual");
    edtPercentual->setGeometry(288, 36, 200, 36);
    edtPercentual->DefinirLimiteDigitacao(12);
    lblAjuda =
        Nomeado(new QLabel(QStringLiteral("O desconto não altera a parcela: ela continua valendo o valor "
                                          "cheio, e o caixa a liquida recebendo menos, com a diferença "
                                          "registrada como desconto concedido. Como o caixa ainda não "
                                          "existe, esta definição fica gravada e sem uso."),
                           conteudo),
                "lblAjuda");
    lblAjuda->setWordWrap(true);
    lblAjuda->setGeometry(24, 84, 640, 80);
}

void TCondicaoPagamentoAntecipacaoForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(QStringLiteral("Informe o desconto por antecipação."));
    CriarReguaConteudo();
}

void TCondicaoPagamentoAntecipacaoForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    // Text that is not a whole number falls back to 0, so an empty field fails the same test as a
    // typed 0.
    Validacao()->Regra(edtDias, QStringLiteral("Informe quantos dias antes do vencimento o desconto vale."),
                       [this] { return LerInteiroDigitado(edtDias->text(), 0) > 0; });
    // Both limits are excluded: 0 and 100 are refused, while 0.5 and 99.99 pass. The text is read
    // with the regional format used to show it.
    Validacao()->Regra(
        edtPercentual, QStringLiteral("Informe um desconto maior que zero e menor que 100."), [this] {
            const TNumeroDecimal percentual = LerPercentualDigitado(edtPercentual->text(), FormatSettings());
            return percentual > TNumeroDecimal::Zero() && percentual < TNumeroDecimal::DeInteiro(100);
        });
}

void TCondicaoPagamentoAntecipacaoForm::MostrarAntecipacao(
    const TCondicaoPagamentoDescontoAntecipacao &AAntecipacao)
{
    // A new discount starts with 0 days and shows an empty field, so the user has no 0 to erase
    // first.
    edtDias->setText(AAntecipacao.DiasAntecipacao > 0 ? QString::number(AAntecipacao.DiasAntecipacao)
                                                      : QString());
    edtPercentual->setText(TextoPercentualCampo(AAntecipacao.PercentualDesconto, FormatSettings()));
}

TCondicaoPagamentoDescontoAntecipacao TCondicaoPagamentoAntecipacaoForm::AntecipacaoDigitada(
    const TCondicaoPagamentoDescontoAntecipacao &AOriginal) const
{
    // Starting from a copy keeps the fields this dialog does not edit, such as Sequencia, which
    // the calling page sets; only the days and the percentage are replaced.
    TCondicaoPagamentoDescontoAntecipacao antecipacao = AOriginal;
    antecipacao.DiasAntecipacao = LerInteiroDigitado(edtDias->text(), 0);
    antecipacao.PercentualDesconto = LerPercentualDigitado(edtPercentual->text(), FormatSettings());
    return antecipacao;
}
