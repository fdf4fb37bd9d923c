/*
 * Supplies the path, field names and wording that the generic simple-register client needs for
 * stock location types. Configuracao is static, so the constructor can call it before the base
 * exists, and the form reuses it.
 */
#include "purchasing-stock/tipo_local_estoque_acesso_remoto.h"

TTipoLocalEstoqueAcessoRemoto::TTipoLocalEstoqueAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TCadastroSimplesAcessoRemoto(AHTTP, std::move(AContexto), Configuracao())
{}

TCadastroSimplesConfiguracao TTipoLocalEstoqueAcessoRemoto::Configuracao()
{
    return TCadastroSimplesConfiguracao::Criar(
        QStringLiteral("/tipos-local-estoque"), QStringLiteral("id_tipo_local_estoque"),
        QStringLiteral("descricao_tipo_local_estoque"), QStringLiteral("tipo de local de estoque"),
        QStringLiteral("tipos de local de estoque"), QString());
}
