/*
 * Binds the generic simple-register client to the operational functions by handing it their API
 * path, JSON field names and display names.
 */
#include "catalog/funcao_operacional_acesso_remoto.h"

TFuncaoOperacionalAcessoRemoto::TFuncaoOperacionalAcessoRemoto(
    THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TCadastroSimplesAcessoRemoto(AHTTP, std::move(AContexto), Configuracao())
{}

TCadastroSimplesConfiguracao TFuncaoOperacionalAcessoRemoto::Configuracao()
{
    // Static and free of object state, so the constructor can call it before the base exists.
    return TCadastroSimplesConfiguracao::Criar(
        QStringLiteral("/funcoes-operacionais"), QStringLiteral("id_funcao_operacional"),
        QStringLiteral("descricao_funcao_operacional"), QStringLiteral("função operacional"),
        QStringLiteral("funções operacionais"), QString());
}
