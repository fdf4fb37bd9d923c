/*
 * Sets up the generic simple-register client for contact types. The configuration is static, so
 * the form can pass the same route, field names and wording to its own base without creating this
 * client.
 */
#include "catalog/tipo_contato_acesso_remoto.h"

TTipoContatoAcessoRemoto::TTipoContatoAcessoRemoto(THTTP *AHTTP,
                                                   std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TCadastroSimplesAcessoRemoto(AHTTP, std::move(AContexto), Configuracao())
{}

TCadastroSimplesConfiguracao TTipoContatoAcessoRemoto::Configuracao()
{
    return TCadastroSimplesConfiguracao::Criar(
        QStringLiteral("/tipos-contato"), QStringLiteral("id_tipo_contato"),
        QStringLiteral("descricao_tipo_contato"), QStringLiteral("tipo de contato"),
        QStringLiteral("tipos de contato"), QStringLiteral("tipo_contato_padrao"));
}
