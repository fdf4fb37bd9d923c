/*
 * Builds and reads the small dialog in which one instalment is typed. Execute opens it, fills the
 * fields from the caller's instalment and, at the end, writes the typed values back into that same
 * object. The text fields hold the data in between: MostrarParcela turns numbers into text,
 * ParcelaDigitada turns text into numbers, and the rules of ConfigurarValidacao read the fields
 * through the same parsing functions. Those parsers report bad text with a fallback value, so a
 * fallback and the rule that refuses it have to change together.
 */
#include "catalog/condicao_pagamento_parcela_form.h"

#include "catalog/condicao_pagamento_regras.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/digitacao.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"

#include <QLabel>

#include <memory>

TCondicaoPagamentoParcelaForm::TCondicaoPagamentoParcelaForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(QStringLiteral("Parcela da condição"));
}

bool TCondicaoPagamentoParcelaForm::Execute(QWidget *AOwner, TCondicaoPagamentoParcela &AParcela, bool ANova,
                                            const TNumeroDecimal &APercentualRestante)
{
    // The first function prepares the dialog before it is shown and the second collects the
    // result. Both capture by reference, so the result lands directly in the caller's AParcela,
    // which is read for its number before it is overwritten.
    return ExecutarFormulario<TCondicaoPagamentoParcelaForm>(
        AOwner,
        [&](auto &ADialogo) {
            ADialogo.setWindowTitle(ANova ? QStringLiteral("Nova parcela")
                                          : QStringLiteral("Parcela da condição"));
            ADialogo.lblSubtitulo()->setText(
                QStringLiteral("Quantos dias depois da venda ela vence e quanto do total ela leva."));
            ADialogo.MostrarParcela(AParcela, APercentualRestante);
        },
        [&](auto &ADialogo) { AParcela = ADialogo.ParcelaDigitada(AParcela); });
}

void TCondicaoPagamentoParcelaForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(196);
    // Creates a label with its editor right below and stores both pointers in the members passed
    // by reference. The label ends at 12 + 20 = 32, which leaves 4 pixels before the editor at 36.
    // The last column ends at 512 + 152 = 664, the same right edge as the help text (24 + 640).
    const auto campo = [conteudo](const char *ARotulo, const char *ACampo, const QString &ATexto, int AX,
                                  int ALargura, QLabel *&ALabel, TCampoTexto *&AEdit) {
        ALabel = Nomeado(new QLabel(ATexto, conteudo), ARotulo);
        ALabel->setGeometry(AX, 12, ALargura, 20);
        AEdit = Nomeado(new TCampoTexto(conteudo), ACampo);
        AEdit->setGeometry(AX, 36, ALargura, 36);
    };
    campo("lblNumero", "edtNumero", QStringLiteral("Parcela"), 24, 100, lblNumero, edtNumero);
    campo("lblDiasVencimento", "edtDiasVencimento", QStringLiteral("Dias até o vencimento"), 140, 180,
          lblDiasVencimento, edtDiasVencimento);
    campo("lblPercentual", "edtPercentual", QStringLiteral("Percentual (%)"), 344, 152, lblPercentual,
          edtPercentual);
    campo("lblDiaFixo", "edtDiaFixo", QStringLiteral("Dia fixo do mês"), 512, 152, lblDiaFixo, edtDiaFixo);
    // The number is for reading and cannot be reached by keyboard or click; ParcelaDigitada takes
    // it from the original instalment, not from this field.
    edtNumero->setReadOnly(true);
    edtNumero->setFocusPolicy(Qt::NoFocus);
    SomenteDigitosAoDigitar(edtDiasVencimento, 5);
    edtPercentual->DefinirLimiteDigitacao(12);
    SomenteDigitosAoDigitar(edtDiaFixo, 2);
    lblAjuda =
        Nomeado(new QLabel(QStringLiteral("Zero dia é a venda à vista, que vence no próprio dia. O dia "
                                          "fixo substitui o dia do mês calculado, para atender o "
                                          "\"30/60/90, mas sempre dia 10\". Deixe vazio para não usar."),
                           conteudo),
                "lblAjuda");
    lblAjuda->setWordWrap(true);
    lblAjuda->setGeometry(24, 84, 640, 60);
}

void TCondicaoPagamentoParcelaForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(QStringLiteral("Informe o vencimento e o percentual da parcela."));
    CriarReguaConteudo();
}

void TCondicaoPagamentoParcelaForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    // The fallback -1 makes an empty or unreadable text fail the same test as a negative number,
    // while a typed 0 passes as a sale due on the day.
    Validacao()->Regra(edtDiasVencimento, QStringLiteral("Informe os dias de vencimento, a partir de zero."),
                       [this] { return LerInteiroDigitado(edtDiasVencimento->text(), -1) >= 0; });
    Validacao()->Regra(
        edtPercentual, QStringLiteral("Informe um percentual maior que zero e no máximo 100."), [this] {
            // Unreadable text, or more than 4 decimal places, comes back as zero, so the lower
            // bound refuses it too. Exactly 100 is accepted, for a range with a single instalment.
            const TNumeroDecimal percentual = LerPercentualDigitado(edtPercentual->text(), FormatSettings());
            return percentual > TNumeroDecimal::Zero() && percentual <= TNumeroDecimal::DeInteiro(100);
        });
    Validacao()->Regra(edtDiaFixo, QStringLiteral("O dia fixo deve ficar entre 1 e 31, ou vazio."), [this] {
        // Blank has to be accepted before parsing: the parser would give the fallback 0, which the
        // 1 to 31 test refuses.
        if (TextoVazioOuBranco(edtDiaFixo->text()))
            return true;
        const int dia = LerInteiroDigitado(edtDiaFixo->text(), 0);
        return dia >= 1 && dia <= 31;
    });
}

void TCondicaoPagamentoParcelaForm::MostrarParcela(const TCondicaoPagamentoParcela &AParcela,
                                                   const TNumeroDecimal &APercentualRestante)
{
    edtNumero->setText(QString::number(AParcela.Numero));
    edtDiasVencimento->setText(QString::number(AParcela.DiasVencimento));
    // With two instalments of 33,3333 already in the range, a new one with zero opens showing
    // 33,3334. If nothing remains, the value is zero and TextoPercentualCampo leaves the field
    // empty.
    const TNumeroDecimal percentual =
        AParcela.Percentual > TNumeroDecimal::Zero() ? AParcela.Percentual : APercentualRestante;
    edtPercentual->setText(TextoPercentualCampo(percentual, FormatSettings()));
    edtDiaFixo->setText(AParcela.DiaFixoVencimento > 0 ? QString::number(AParcela.DiaFixoVencimento)
                                                       : QString());
}

TCondicaoPagamentoParcela
TCondicaoPagamentoParcelaForm::ParcelaDigitada(const TCondicaoPagamentoParcela &AOriginal) const
{
    // Starting from a copy keeps Numero, which the dialog does not edit.
    TCondicaoPagamentoParcela parcela = AOriginal;
    parcela.DiasVencimento = LerInteiroDigitado(edtDiasVencimento->text(), -1);
    parcela.Percentual = LerPercentualDigitado(edtPercentual->text(), FormatSettings());
    // Blank becomes 0, the value that means no fixed day, and MostrarParcela shows 0 as blank
    // again.
    parcela.DiaFixoVencimento = LerInteiroDigitado(edtDiaFixo->text(), 0);
    return parcela;
}
