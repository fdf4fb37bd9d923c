#include "catalog/motivo_encerramento_pedido_venda_form.h"

#include "catalog/motivo_encerramento_pedido_venda_acesso_remoto.h"

TMotivoEncerramentoPedidoVendaForm::TMotivoEncerramentoPedidoVendaForm(
    QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmBaseCadastroSimples(AOwner)
{
    Configurar(AHTTP, std::move(AContexto), ConfiguracaoMotivoEncerramentoPedidoVenda(),
               QStringLiteral("Motivos de Encerramento do Pedido"),
               QStringLiteral("Motivo de encerramento do pedido"),
               QStringLiteral("Descrição do motivo de encerramento do pedido"));
}
