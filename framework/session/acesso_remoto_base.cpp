#include "framework/session/acesso_remoto_base.h"

#include "framework/base/excecoes.h"
#include "framework/http/resposta_api.h"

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

void TAcessoRemotoBase::ExigirPaginacao(int APagina, int ATamanhoPagina)
{
    if (APagina < 1)
        throw EArgumentOutOfRangeException(QStringLiteral("APagina"));
    if (ATamanhoPagina < 1 || ATamanhoPagina > 200)
        throw EArgumentOutOfRangeException(QStringLiteral("ATamanhoPagina"));
}

THTTPResposta TAcessoRemotoBase::Requisitar(TVerboAPI AVerbo, const QString &ACaminho, int AStatusEsperado,
                                            const QString &AJSON) const
{
    ExigirContexto();
    const TCredenciaisAcesso credenciais = LerCredenciais();
    THTTPResposta resposta;
    switch (AVerbo) {
    case TVerboAPI::Get:
        resposta = FHTTP->GetComEmpresaUnidadeOp(ACaminho, credenciais.Token, credenciais.IdEmpresa,
                                                 credenciais.IdUnidadeOp);
        break;
    case TVerboAPI::Post:
        resposta = FHTTP->PostComEmpresaUnidadeOp(ACaminho, AJSON, credenciais.Token, credenciais.IdEmpresa,
                                                  credenciais.IdUnidadeOp);
        break;
    case TVerboAPI::Put:
        resposta = FHTTP->PutComEmpresaUnidadeOp(ACaminho, AJSON, credenciais.Token, credenciais.IdEmpresa,
                                                 credenciais.IdUnidadeOp);
        break;
    case TVerboAPI::Delete:
        resposta = FHTTP->DeleteComEmpresaUnidadeOp(ACaminho, credenciais.Token, credenciais.IdEmpresa,
                                                    credenciais.IdUnidadeOp);
        break;
    }
    ExigirStatus(resposta, AStatusEsperado);
    return resposta;
}

TJSONValor TAcessoRemotoBase::RequisitarObjeto(TVerboAPI AVerbo, const QString &ACaminho, int AStatusEsperado,
                                               const QString &AMensagemInvalida, const QString &AJSON) const
{
    return LerObjetoDaResposta(Requisitar(AVerbo, ACaminho, AStatusEsperado, AJSON), AMensagemInvalida);
}
