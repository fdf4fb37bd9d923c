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

// What tells one company-scoped register's client from another: its route, the name of its "active only"
// filter, its record's reader and writer and the messages of its invalid answers.
template<class T, class TGravacao>
struct TDefinicaoAcessoRemotoCadastro
{
    QString Rota;                                            // "/tabelas-preco"
    QString FiltroAtivos = QStringLiteral("somente_ativos"); // the query member of the "active only" filter
    QString DadosInvalidos;                                  // a record answer that is not a JSON object
    TMensagensListaAPI Lista;                                // the list answer's messages
    std::function<T(const TJSONValor &)> Ler;
    std::function<TJSONValor(const TGravacao &)> Escrever;
};

// The five calls of a register listed whole ("dados" not paged): list with a search text and the active
// filter, read one, create (201), change and delete (204). Each register's client derives from it and only
// passes its definition.
template<class T, class TGravacao>
class TAcessoRemotoCadastro : public TAcessoRemotoBase
{
public:
    QList<T> Listar(const QString &APesquisa, bool ASomenteAtivos) const
    {
        const QString caminho = Formatar(
            QStringLiteral("%s?%s=%s&pesquisa=%s"), FDefinicao.Rota, FDefinicao.FiltroAtivos,
            ASomenteAtivos ? QStringLiteral("true") : QStringLiteral("false"), CodificarURL(APesquisa));
        return LerListaEnvelopeDaResposta<T>(Requisitar(TVerboAPI::Get, caminho, 200), FDefinicao.Lista,
                                             FDefinicao.Ler);
    }
    T Obter(int AId) const { return LerRegistro(TVerboAPI::Get, CaminhoDoRegistro(AId), 200); }
    T Criar(const TGravacao &ADados) const
    {
        return LerRegistro(TVerboAPI::Post, FDefinicao.Rota, 201, Escrever(ADados));
    }
    T Atualizar(int AId, const TGravacao &ADados) const
    {
        return LerRegistro(TVerboAPI::Put, CaminhoDoRegistro(AId), 200, Escrever(ADados));
    }
    void Excluir(int AId) const { Requisitar(TVerboAPI::Delete, CaminhoDoRegistro(AId), 204); }

protected:
    TAcessoRemotoCadastro(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                          TDefinicaoAcessoRemotoCadastro<T, TGravacao> ADefinicao)
        : TAcessoRemotoBase(AHTTP, std::move(AContexto))
        , FDefinicao(std::move(ADefinicao))
    {}

    // A register listed by pages declares its own Listar with the definition's list messages.
    const TDefinicaoAcessoRemotoCadastro<T, TGravacao> &Definicao() const { return FDefinicao; }

private:
    QString CaminhoDoRegistro(int AId) const
    {
        return FDefinicao.Rota + QLatin1Char('/') + QString::number(AId);
    }
    // The writer's output is pure ASCII.
    QString Escrever(const TGravacao &ADados) const
    {
        return QString::fromLatin1(EscreverJSON(FDefinicao.Escrever(ADados)));
    }
    T LerRegistro(TVerboAPI AVerbo, const QString &ACaminho, int AStatus,
                  const QString &AJSON = QString()) const
    {
        return FDefinicao.Ler(RequisitarObjeto(AVerbo, ACaminho, AStatus, FDefinicao.DadosInvalidos, AJSON));
    }

    TDefinicaoAcessoRemotoCadastro<T, TGravacao> FDefinicao;
};
