/*
 * Passes the "/fornecedores" route and the role's two texts to the base class, whose code does the
 * work.
 */
#include "people/person/fornecedor_acesso_remoto.h"

TFornecedorAcessoRemoto::TFornecedorAcessoRemoto(THTTP *AHTTP,
                                                 std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TPessoaPapelAcessoRemoto(AHTTP, std::move(AContexto), QStringLiteral("/fornecedores"),
                               QStringLiteral("O"), QStringLiteral("fornecedor"))
{}
