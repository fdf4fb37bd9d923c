/*
 * The page for reasons for closing a sales order; it only configures the generic register form and
 * describes itself to the shell.
 */
#include "catalog/motivo_encerramento_pedido_venda_form.h"

#include "catalog/motivo_encerramento_pedido_venda_acesso_remoto.h"

TMotivoEncerramentoPedidoVendaForm::TMotivoEncerramentoPedidoVendaForm(
    QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBaseCadastroSimples(AOwner)
{
    // Descritor() is static, so its title can be read here while the form is still being
    // constructed.
    Configurar(AHTTP, std::move(AContexto), ConfiguracaoMotivoEncerramentoPedidoVenda(), Descritor().Titulo,
               QStringLiteral("Motivo de encerramento do pedido"),
               QStringLiteral("Descrição do motivo de encerramento do pedido"));
}

TDescritorPagina TMotivoEncerramentoPedidoVendaForm::Descritor()
{
    return {QStringLiteral("motivos-encerramento-pedido-venda"),
            QStringLiteral("Motivos de Encerramento do Pedido"),
            QStringLiteral("MOTIVO_ENCERRAMENTO_PEDIDO_VENDA")};
}
