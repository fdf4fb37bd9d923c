/*
 * Supplies the route, JSON field names and display wording with which the shared simple-register
 * code serves sale reversal reasons.
 */
#include "catalog/motivo_estorno_venda_acesso_remoto.h"

TCadastroSimplesConfiguracao ConfiguracaoMotivoEstornoVenda()
{
    return TCadastroSimplesConfiguracao::Criar(
        QStringLiteral("/motivos-estorno-venda"), QStringLiteral("id_motivo_estorno_venda"),
        QStringLiteral("descricao_motivo_estorno"), QStringLiteral("motivo de estorno de venda"),
        QStringLiteral("motivos de estorno de venda"), QString());
}
