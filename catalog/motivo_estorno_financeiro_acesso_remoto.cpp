/*
 * Supplies the route, JSON field names and display wording with which the shared simple-register
 * code serves financial reversal reasons.
 */
#include "catalog/motivo_estorno_financeiro_acesso_remoto.h"

TCadastroSimplesConfiguracao ConfiguracaoMotivoEstornoFinanceiro()
{
    return TCadastroSimplesConfiguracao::Criar(
        QStringLiteral("/motivos-estorno-financeiro"), QStringLiteral("id_motivo_estorno_financeiro"),
        QStringLiteral("descricao_motivo_estorno"), QStringLiteral("motivo de estorno financeiro"),
        QStringLiteral("motivos de estorno financeiro"), QString());
}
