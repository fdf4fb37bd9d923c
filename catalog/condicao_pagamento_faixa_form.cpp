/*
 * Asks for the last day of the month that a range of sale days covers. Execute passes the current
 * day and the days already taken to MostrarDia, and on confirmation DiaDigitado supplies the day
 * written back to the caller. The validation rules call the same DiaDigitado, so the check and the
 * result cannot read the text differently.
 */
#include "catalog/condicao_pagamento_faixa_form.h"

#include "catalog/condicao_pagamento_regras.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/digitacao.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"

#include <QLabel>

#include <memory>

TCondicaoPagamentoFaixaForm::TCondicaoPagamentoFaixaForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(QStringLiteral("Faixa por dia da venda"));
}

bool TCondicaoPagamentoFaixaForm::Execute(QWidget *AOwner, int &ADiaLimite, const QList<int> &ADiasUsados)
{
    return ExecutarFormulario<TCondicaoPagamentoFaixaForm>(
        AOwner,
        [&](auto &ADialogo) {
            ADialogo.lblSubtitulo()->setText(
                QStringLiteral("Vendas feitas até este dia do mês usam as parcelas desta faixa."));
            ADialogo.MostrarDia(ADiaLimite, ADiasUsados);
        },
        [&](auto &ADialogo) { ADiaLimite = ADialogo.DiaDigitado(); });
}

void TCondicaoPagamentoFaixaForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(176);
    lblDiaLimite = Nomeado(new QLabel(QStringLiteral("Vendas até o dia"), conteudo), "lblDiaLimite");
    lblDiaLimite->setGeometry(24, 12, 200, 20);
    edtDiaLimite = Nomeado(new TCampoTexto(conteudo), "edtDiaLimite");
    edtDiaLimite->setGeometry(24, 36, 160, 36);
    SomenteDigitosAoDigitar(edtDiaLimite, 2);
    lblAjuda =
        Nomeado(new QLabel(QStringLiteral(
                               "A mesma condição pode gerar vencimentos diferentes conforme o dia em que a "
                               "venda aconteceu: comprou até o dia 15 vence dia 30, comprou depois vence no "
                               "mês seguinte. O restante do mês fica sempre na última faixa, que a tela "
                               "mantém sozinha."),
                           conteudo),
                "lblAjuda");
    lblAjuda->setWordWrap(true);
    lblAjuda->setGeometry(24, 84, 640, 80);
}

void TCondicaoPagamentoFaixaForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(QStringLiteral("Informe o dia limite da faixa."));
    CriarReguaConteudo();
}

void TCondicaoPagamentoFaixaForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    // Empty or unreadable text reads as 0 and fails here too. Day 31 is refused because the final
    // range covers the rest of the month.
    Validacao()->Regra(edtDiaLimite,
                       QStringLiteral("Informe um dia entre 1 e 30. O restante do mês fica na última faixa."),
                       [this] { return DiaDigitado() >= 1 && DiaDigitado() <= 30; });
    // With 10 and 20 already used, typing 20 is refused and 15 passes. The list is read when the
    // rule runs, so it is the one MostrarDia stored last. The caller leaves out the day of the
    // range being changed; otherwise confirming it unchanged would be refused.
    Validacao()->Regra(edtDiaLimite, QStringLiteral("Já existe uma faixa com esse dia limite."),
                       [this] { return !FDiasUsados.contains(DiaDigitado()); });
}

void TCondicaoPagamentoFaixaForm::MostrarDia(int ADiaLimite, const QList<int> &ADiasUsados)
{
    FDiasUsados = ADiasUsados;
    edtDiaLimite->setText(ADiaLimite > 0 ? QString::number(ADiaLimite) : QString());
}

int TCondicaoPagamentoFaixaForm::DiaDigitado() const
{
    return LerInteiroDigitado(edtDiaLimite->text(), 0);
}
