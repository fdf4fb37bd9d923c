#pragma once

#include "framework/http/http.h"
#include "framework/http/resposta_api.h"
#include "framework/json/json.h"
#include "framework/session/sessao_interfaces.h"

#include <memory>

#include <QString>

// What every company-scoped request carries, read from the session in this order: the token first (reading it
// may renew it), then the company and the unit.
struct TCredenciaisAcesso
{
    QString Token;
    int IdEmpresa = 0;
    int IdUnidadeOp = 0;
};

// The credentials of the next request, read from the session in the order above.
TCredenciaisAcesso LerCredenciaisAcesso(ISessaoContextoAutenticado &AContexto);

// The verbs of a company-scoped call.
enum class TVerboAPI
{
    Get,
    Post,
    Put,
    Delete
};

// One company-scoped call with credentials already read: the verb (AJSON is the body of POST and PUT) with
// the token, company and unit headers, and the expected status, anything else being the response's own error.
// Clients that receive the credentials from their caller use it directly; TAcessoRemotoBase reads them first.
THTTPResposta RequisitarComEmpresaUnidade(THTTP &AHTTP, TVerboAPI AVerbo, const QString &ACaminho,
                                          const TCredenciaisAcesso &ACredenciais, int AStatusEsperado,
                                          const QString &AJSON = QString());

// The body of a life-cycle action taken at the version the user saw: {"versao":n}, with "motivo" after it
// only when AMotivo is not empty (sent as given).
QString CorpoAcaoVersaoJSON(qint64 AVersao, const QString &AMotivo = QString());

// A request body as it goes: the JSON writer escapes everything beyond ASCII, so Latin-1 is exact.
QString TextoCorpoJSON(const TJSONValor &ACorpo);

// Refuses a remote call unless the session is authenticated and has a company and unit.
void ExigirSessaoComContexto(const std::shared_ptr<ISessaoContextoAutenticado> &AContexto);

// Base of every per-entity remote-access class. Every operation starts with ExigirContexto, then takes the
// token, company and unit from the session, calls one company-scoped verb of the session's THTTP, compares
// the status with the one it expects and reads the answer.
class TAcessoRemotoBase
{
public:
    TAcessoRemotoBase(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // The paged lists' guards: APagina below 1 raises EArgumentOutOfRangeException "APagina", a page size
    // outside 1..200 the same with "ATamanhoPagina".
    static void ExigirPaginacao(int APagina, int ATamanhoPagina);

protected:
    // One company-scoped call, the steps every operation takes: ExigirContexto, the credentials in order,
    // the verb with the company and unit headers (AJSON is the body of POST and PUT), and the expected
    // status, anything else being the response's own error.
    THTTPResposta Requisitar(TVerboAPI AVerbo, const QString &ACaminho, int AStatusEsperado,
                             const QString &AJSON = QString()) const;
    // The same, answered by a JSON object; another body is "RESPOSTA_INVALIDA" with AMensagemInvalida.
    TJSONValor RequisitarObjeto(TVerboAPI AVerbo, const QString &ACaminho, int AStatusEsperado,
                                const QString &AMensagemInvalida, const QString &AJSON = QString()) const;

    // A paged list: GET ACaminho (expected 200) read by the one envelope reader, LerPaginaDaResposta, as
    // strictly as AMensagens say. The page and size in ACaminho go as given: the server answers for them.
    template<class T, class FLeitor>
    TPaginaAPI<T> RequisitarPagina(const QString &ACaminho, const TMensagensListaAPI &AMensagens,
                                   FLeitor ALer) const
    {
        return LerPaginaDaResposta<T>(Requisitar(TVerboAPI::Get, ACaminho, 200), AMensagens, ALer);
    }
    // The same with the paged lists' guards: ExigirContexto, then ExigirPaginacao, before anything is sent.
    template<class T, class FLeitor>
    TPaginaAPI<T> RequisitarPagina(const QString &ACaminho, int APagina, int ATamanhoPagina,
                                   const TMensagensListaAPI &AMensagens, FLeitor ALer) const
    {
        ExigirContexto();
        ExigirPaginacao(APagina, ATamanhoPagina);
        return RequisitarPagina<T>(ACaminho, AMensagens, ALer);
    }
    // A list answered whole: GET ACaminho (expected 200) read by LerListaEnvelopeDaResposta.
    template<class T, class FLeitor>
    QList<T> RequisitarLista(const QString &ACaminho, const TMensagensListaAPI &AMensagens,
                             FLeitor ALer) const
    {
        return LerListaEnvelopeDaResposta<T>(Requisitar(TVerboAPI::Get, ACaminho, 200), AMensagens, ALer);
    }

    void ExigirContexto() const;
    // Read into one record before the request: the order of a call's arguments is unspecified in C++.
    TCredenciaisAcesso LerCredenciais() const;
    ISessaoContextoAutenticado &Contexto() const { return *FContexto; }
    THTTP &HTTP() const { return *FHTTP; }

private:
    std::shared_ptr<ISessaoContextoAutenticado> FContexto;
    THTTP *FHTTP = nullptr; // the session's client, not owned
};
