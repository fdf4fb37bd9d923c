/*
 * Describes the bonus reasons register to the generic client: path, id field, description field,
 * then singular and plural names.
 */
#include "catalog/motivo_bonificacao_venda_acesso_remoto.h"

TCadastroSimplesConfiguracao ConfiguracaoMotivoBonificacaoVenda()
{
    return TCadastroSimplesConfiguracao::Criar(
        QStringLiteral("/motivos-bonificacao-venda"), QStringLiteral("id_motivo_bonificacao_venda"),
        QStringLiteral("descricao_motivo_bonificacao_venda"), QStringLiteral("motivo de bonificação"),
        QStringLiteral("motivos de bonificação"), QString());
}
