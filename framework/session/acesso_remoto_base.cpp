#include "framework/session/acesso_remoto_base.h"

#include "framework/base/excecoes.h"

void ExigirSessaoComContexto(const std::shared_ptr<ISessaoContextoAutenticado> &AContexto)
{
    if (!AContexto)
        throw EArgumentNilException(QStringLiteral("AContexto"));
    if (!AContexto->EstaAutenticado())
        throw EInvalidOpException(QStringLiteral("Não existe uma sessão autenticada."));
    if (!AContexto->PossuiAcessoEContexto())
        throw EInvalidOpException(QStringLiteral("Empresa e unidade de trabalho não foram selecionadas."));
}

TAcessoRemotoBase::TAcessoRemotoBase(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : FContexto(std::move(AContexto))
    , FHTTP(AHTTP)
{
    if (!FHTTP)
        throw EArgumentNilException(QStringLiteral("AHTTP"));
    if (!FContexto)
        throw EArgumentNilException(QStringLiteral("AContexto"));
}

void TAcessoRemotoBase::ExigirContexto() const
{
    ExigirSessaoComContexto(FContexto);
}

TCredenciaisAcesso TAcessoRemotoBase::LerCredenciais() const
{
    TCredenciaisAcesso credenciais;
    credenciais.Token = FContexto->ObterTokenAcesso();
    credenciais.IdEmpresa = FContexto->ObterIdEmpresa();
    credenciais.IdUnidadeOp = FContexto->ObterIdUnidadeOper();
    return credenciais;
}
