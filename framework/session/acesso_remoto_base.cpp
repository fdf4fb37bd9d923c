/*
 * Carries a company-scoped HTTP call from the session check to the parsed answer. RequisitarObjeto
 * goes through Requisitar, which checks the session, reads the credentials and hands them with the
 * client to RequisitarComEmpresaUnidade, where the verb is chosen and the status compared. That
 * last step makes no session check of its own, so a caller entering there must already hold valid
 * credentials. The class keeps just the session context and a borrowed client pointer, which must
 * outlive the object.
 */
#include "framework/session/acesso_remoto_base.h"

#include "framework/base/excecoes.h"
#include "framework/http/resposta_api.h"

QString TextoCorpoJSON(const TJSONValor &ACorpo)
{
    return QString::fromLatin1(EscreverJSON(ACorpo));
}

QString CorpoAcaoVersaoJSON(qint64 AVersao, const QString &AMotivo)
{
    TJSONValor corpo = TJSONValor::Objeto();
    corpo.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(AVersao));
    // Version 3 with an empty reason gives {"versao":3}; with the reason "x" it gives
    // {"versao":3,"motivo":"x"}.
    if (!AMotivo.isEmpty())
        corpo.AdicionarMembro(QStringLiteral("motivo"), TJSONValor::Texto(AMotivo));
    return TextoCorpoJSON(corpo);
}

void ExigirSessaoComContexto(const std::shared_ptr<ISessaoContextoAutenticado> &AContexto)
{
    if (!AContexto)
        throw EArgumentNilException(QStringLiteral("AContexto"));
    // The order decides the error: a signed-out session is reported as such, not as a missing
    // company or unit.
    if (!AContexto->EstaAutenticado())
        throw EInvalidOpException(QStringLiteral("Não existe uma sessão autenticada."));
    if (!AContexto->PossuiAcessoEContexto())
        throw EInvalidOpException(QStringLiteral("Empresa e unidade de trabalho não foram selecionadas."));
}

TAcessoRemotoBase::TAcessoRemotoBase(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : FContexto(std::move(AContexto))
    , FHTTP(AHTTP)
{
    // The tests read the fields because AContexto was moved from in the initialiser list and is
    // already empty here. Later methods dereference both without testing again.
    if (!FHTTP)
        throw EArgumentNilException(QStringLiteral("AHTTP"));
    if (!FContexto)
        throw EArgumentNilException(QStringLiteral("AContexto"));
}

void TAcessoRemotoBase::ExigirContexto() const
{
    ExigirSessaoComContexto(FContexto);
}

TCredenciaisAcesso LerCredenciaisAcesso(ISessaoContextoAutenticado &AContexto)
{
    TCredenciaisAcesso credenciais;
    credenciais.Token = AContexto.ObterTokenAcesso();
    credenciais.IdEmpresa = AContexto.ObterIdEmpresa();
    credenciais.IdUnidadeOp = AContexto.ObterIdUnidadeOper();
    return credenciais;
}

TCredenciaisAcesso TAcessoRemotoBase::LerCredenciais() const
{
    return LerCredenciaisAcesso(*FContexto);
}

void TAcessoRemotoBase::ExigirPaginacao(int APagina, int ATamanhoPagina)
{
    if (APagina < 1)
        throw EArgumentOutOfRangeException(QStringLiteral("APagina"));
    // Sizes 1 and 200 pass, 0 and 201 raise; page 0 with size 0 names APagina, which is tested
    // first.
    if (ATamanhoPagina < 1 || ATamanhoPagina > 200)
        throw EArgumentOutOfRangeException(QStringLiteral("ATamanhoPagina"));
}

THTTPResposta RequisitarComEmpresaUnidade(THTTP &AHTTP, TVerboAPI AVerbo, const QString &ACaminho,
                                          const TCredenciaisAcesso &ACredenciais, int AStatusEsperado,
                                          const QString &AJSON)
{
    THTTPResposta resposta;
    // AJSON reaches only Post and Put; a body given with Get or Delete is dropped without an
    // error.
    switch (AVerbo) {
    case TVerboAPI::Get:
        resposta = AHTTP.GetComEmpresaUnidadeOp(ACaminho, ACredenciais.Token, ACredenciais.IdEmpresa,
                                                ACredenciais.IdUnidadeOp);
        break;
    case TVerboAPI::Post:
        resposta = AHTTP.PostComEmpresaUnidadeOp(ACaminho, AJSON, ACredenciais.Token, ACredenciais.IdEmpresa,
                                                 ACredenciais.IdUnidadeOp);
        break;
    case TVerboAPI::Put:
        resposta = AHTTP.PutComEmpresaUnidadeOp(ACaminho, AJSON, ACredenciais.Token, ACredenciais.IdEmpresa,
                                                ACredenciais.IdUnidadeOp);
        break;
    case TVerboAPI::Delete:
        resposta = AHTTP.DeleteComEmpresaUnidadeOp(ACaminho, ACredenciais.Token, ACredenciais.IdEmpresa,
                                                   ACredenciais.IdUnidadeOp);
        break;
    }
    ExigirStatus(resposta, AStatusEsperado);
    return resposta;
}

THTTPResposta TAcessoRemotoBase::Requisitar(TVerboAPI AVerbo, const QString &ACaminho, int AStatusEsperado,
                                            const QString &AJSON) const
{
    // Runs before the credentials are read, and again for callers such as Criar that have already
    // checked.
    ExigirContexto();
    return RequisitarComEmpresaUnidade(*FHTTP, AVerbo, ACaminho, LerCredenciais(), AStatusEsperado, AJSON);
}

TJSONValor TAcessoRemotoBase::RequisitarObjeto(TVerboAPI AVerbo, const QString &ACaminho, int AStatusEsperado,
                                               const QString &AMensagemInvalida, const QString &AJSON) const
{
    // The status is settled before the body is parsed, so AMensagemInvalida concerns only answers
    // with the expected status.
    return LerObjetoDaResposta(Requisitar(AVerbo, ACaminho, AStatusEsperado, AJSON), AMensagemInvalida);
}
