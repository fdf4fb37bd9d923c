/*
 * Binds the generic simple-register client to product brands by giving it their API path, field
 * names and display names.
 */
#include "catalog/marca_produto_acesso_remoto.h"

TMarcaProdutoAcessoRemoto::TMarcaProdutoAcessoRemoto(THTTP *AHTTP,
                                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TCadastroSimplesAcessoRemoto(AHTTP, std::move(AContexto), Configuracao())
{}

// Needs no object, so the brand page can take the same configuration without building this client,
// and the constructor can use it before its base exists.
TCadastroSimplesConfiguracao TMarcaProdutoAcessoRemoto::Configuracao()
{
    return TCadastroSimplesConfiguracao::Criar(QStringLiteral("/marcas-produto"),
                                               QStringLiteral("id_marca_produto"),
                                               QStringLiteral("descricao_marca_produto"),
                                               QStringLiteral("marca"), QStringLiteral("marcas"), QString());
}
