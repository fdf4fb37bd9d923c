/*
 * Gives the generic simple-register client its settings for address types: the route, the member
 * names and the display texts. The constructor passes the same static configuration that the
 * address type form uses, so both agree.
 */
#include "catalog/tipo_endereco_acesso_remoto.h"

TTipoEnderecoAcessoRemoto::TTipoEnderecoAcessoRemoto(THTTP *AHTTP,
                                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TCadastroSimplesAcessoRemoto(AHTTP, std::move(AContexto), Configuracao())
{}

TCadastroSimplesConfiguracao TTipoEnderecoAcessoRemoto::Configuracao()
{
    return TCadastroSimplesConfiguracao::Criar(
        QStringLiteral("/tipos-endereco"), QStringLiteral("id_tipo_endereco"),
        QStringLiteral("descricao_tipo_endereco"), QStringLiteral("tipo de endereço"),
        QStringLiteral("tipos de endereço"), QStringLiteral("tipo_endereco_padrao"));
}
