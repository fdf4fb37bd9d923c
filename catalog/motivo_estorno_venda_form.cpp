/*
 * Builds the sale reversal reason page by handing its register configuration and labels to the
 * shared simple-register form.
 */
#include "catalog/motivo_estorno_venda_form.h"

#include "catalog/motivo_estorno_venda_acesso_remoto.h"

TMotivoEstornoVendaForm::TMotivoEstornoVendaForm(QWidget *AOwner, THTTP *AHTTP,
                                                 std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBaseCadastroSimples(AOwner)
{
    // AContexto was received by value and is moved on here, so it must not be used after this
    // call.
    Configurar(AHTTP, std::move(AContexto), ConfiguracaoMotivoEstornoVenda(), Descritor().Titulo,
               QStringLiteral("Motivo de estorno de venda"),
               QStringLiteral("Descrição do motivo de estorno de venda"));
}

TDescritorPagina TMotivoEstornoVendaForm::Descritor()
{
    return {QStringLiteral("motivos-estorno-venda"), QStringLiteral("Motivos de Estorno de Venda"),
            QStringLiteral("MOTIVO_ESTORNO_VENDA")};
}
