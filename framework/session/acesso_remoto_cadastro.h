#pragma once

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/http/resposta_api.h"
#include "framework/json/json.h"
#include "framework/session/acesso_remoto_base.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

// A record's reader as a definition holds it: made from a function of the JSON object, or of the answer and
// the object (a reader that refuses a nested element with the answer's status), and always called with both.
template<class T>
class TLeitorRegistroAPI
{
public:
    TLeitorRegistroAPI() = default;
    template<class FLeitor>
    requires(!std::is_same_v<std::remove_cvref_t<FLeitor>, TLeitorRegistroAPI>)
        TLeitorRegistroAPI(FLeitor ALer)
        : FLer([ALer = std::move(ALer)](const THTTPResposta &AResposta, const TJSONValor &AObjeto) {
            return T(LerElementoDaResposta(ALer, AResposta, AObjeto));
        })
    {}

    T operator()(const THTTPResposta &AResposta, const TJSONValor &AObjeto) const
    {
        return FLer(AResposta, AObjeto);
    }

private:
    std::function<T(const THTTPResposta &, const TJSONValor &)> FLer;
};

// What tells one company-scoped register's client from another: its route, the name of its "active only"
// filter, its record's reader and writer and the messages of its invalid answers.
template<class T, class TGravacao>
struct TDefinicaoAcessoRemotoCadastro
{
    QString Rota;                                            // "/tabelas-preco"
    QString FiltroAtivos = QStringLiteral("somente_ativos"); // the query member of the "active only" filter
    QString DadosInvalidos;                                  // a record answer that is not a JSON object
    TMensagensListaAPI Lista; // the list answer's messages and how strictly its envelope is read
    TLeitorRegistroAPI<T> Ler;
    std::function<TJSONValor(const TGravacao &)> Escrever;
    // Set for documents: what a write answers must carry this id and "versao" as whole numbers
    // (ExigirIdEVersaoGravados), else DadosInvalidos.
    QString MembroIdGravado = {};
};

// The four calls on one record of a register: read one, create (201), change and delete (204), each record
// at "route/id". The registers listed whole (TAcessoRemotoCadastro) and those listed by pages
// (TAcessoRemotoPaginado) add their list to it.
template<class T, class TGravacao>
class TAcessoRemotoRegistro : public TAcessoRemotoBase
{
public:
    T Obter(qint64 AId) const { return LerRegistro(TVerboAPI::Get, CaminhoDoRegistro(AId), 200); }
    // The session is checked before the body is written: without one, a value the writer refuses is not the
    // error the user sees.
    T Criar(const TGravacao &ADados) const
    {
        ExigirContexto();
        return LerRegistro(TVerboAPI::Post, FDefinicao.Rota, 201, DadosJSON(ADados));
    }
    T Atualizar(qint64 AId, const TGravacao &ADados) const
    {
        ExigirContexto();
        return LerRegistro(TVerboAPI::Put, CaminhoDoRegistro(AId), 200, DadosJSON(ADados));
    }
    void Excluir(qint64 AId) const { Requisitar(TVerboAPI::Delete, CaminhoDoRegistro(AId), 204); }
    // The body Criar and Atualizar send; the writer's output is pure ASCII.
    QString DadosJSON(const TGravacao &ADados) const { return TextoCorpoJSON(FDefinicao.Escrever(ADados)); }

protected:
    TAcessoRemotoRegistro(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                          TDefinicaoAcessoRemotoCadastro<T, TGravacao> ADefinicao)
        : TAcessoRemotoBase(AHTTP, std::move(AContexto))
        , FDefinicao(std::move(ADefinicao))
    {}

    const TDefinicaoAcessoRemotoCadastro<T, TGravacao> &Definicao() const { return FDefinicao; }

    // The one place a record's path is built.
    QString CaminhoDoRegistro(qint64 AId) const
    {
        return FDefinicao.Rota + QLatin1Char('/') + QString::number(AId);
    }
    // One record answered by ACaminho, an answer that is not an object being the definition's invalid data.
    // What a write answers (any verb but GET) is held to the stored id and version where the definition asks.
    T LerRegistro(TVerboAPI AVerbo, const QString &ACaminho, int AStatus,
                  const QString &AJSON = QString()) const
    {
        const THTTPResposta resposta = Requisitar(AVerbo, ACaminho, AStatus, AJSON);
        const TJSONValor objeto = LerObjetoDaResposta(resposta, FDefinicao.DadosInvalidos);
        if (AVerbo != TVerboAPI::Get && !FDefinicao.MembroIdGravado.isEmpty())
            ExigirIdEVersaoGravados(resposta, objeto, FDefinicao.MembroIdGravado, FDefinicao.DadosInvalidos);
        return FDefinicao.Ler(resposta, objeto);
    }

private:
    TDefinicaoAcessoRemotoCadastro<T, TGravacao> FDefinicao;
};

// The five calls of a register listed whole ("dados" not paged): list with a search text and the active
// filter, and the record's four. Each register's client derives from it and only passes its definition.
template<class T, class TGravacao>
class TAcessoRemotoCadastro : public TAcessoRemotoRegistro<T, TGravacao>
{
public:
    QList<T> Listar(const QString &APesquisa, bool ASomenteAtivos) const
    {
        const TDefinicaoAcessoRemotoCadastro<T, TGravacao> &definicao = this->Definicao();
        const QString caminho = Formatar(
            QStringLiteral("%s?%s=%s&pesquisa=%s"), definicao.Rota, definicao.FiltroAtivos,
            ASomenteAtivos ? QStringLiteral("true") : QStringLiteral("false"), CodificarURL(APesquisa));
        return LerListaEnvelopeDaResposta<T>(this->Requisitar(TVerboAPI::Get, caminho, 200), definicao.Lista,
                                             definicao.Ler);
    }

protected:
    using TAcessoRemotoRegistro<T, TGravacao>::TAcessoRemotoRegistro;
};
