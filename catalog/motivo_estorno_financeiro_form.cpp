/*
 * Builds the financial reversal reason page by handing its register configuration and labels to
 * the shared simple-register form.
 */
#include "catalog/motivo_estorno_financeiro_form.h"

#include "catalog/motivo_estorno_financeiro_acesso_remoto.h"

TMotivoEstornoFinanceiroForm::TMotivoEstornoFinanceiroForm(
    QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBaseCadastroSimples(AOwner)
{
    // The title is taken from Descritor(), which is static and needs no finished page, so its
    // wording is kept once.
    Configurar(AHTTP, std::move(AContexto), ConfiguracaoMotivoEstornoFinanceiro(), Descritor().Titulo,
               QStringLiteral("Motivo de estorno financeiro"),
               QStringLiteral("Descrição do motivo de estorno financeiro"));
}

TDescritorPagina TMotivoEstornoFinanceiroForm::Descritor()
{
    return {QStringLiteral("motivos-estorno-financeiro"), QStringLiteral("Motivos de Estorno Financeiro"),
            QStringLiteral("MOTIVO_ESTORNO_FINANCEIRO")};
}
