/*
 * Describes the register of reasons for closing a sales order to the generic client.
 */
#include "catalog/motivo_encerramento_pedido_venda_acesso_remoto.h"

TCadastroSimplesConfiguracao ConfiguracaoMotivoEncerramentoPedidoVenda()
{
    // The arguments are positional texts, so swapping two of them would still compile: path, id
    // field, description field, singular name, plural name.
    return TCadastroSimplesConfiguracao::Criar(QStringLiteral("/motivos-encerramento-pedido-venda"),
                                               QStringLiteral("id_motivo_encerramento_pedido_venda"),
                                               QStringLiteral("descricao_motivo_encerramento_pedido_venda"),
                                               QStringLiteral("motivo de encerramento do pedido"),
                                               QStringLiteral("motivos de encerramento do pedido"),
                                               QString());
}
