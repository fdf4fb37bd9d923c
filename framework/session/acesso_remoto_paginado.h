#pragma once

#include "framework/http/resposta_api.h"
#include "framework/session/acesso_remoto_cadastro.h"

#include <QDate>
#include <QList>
#include <QString>

#include <utility>

// The situation filter of the registers listed by pages, sent as "ativos", "inativos" or "todos". Each
// register's own filter enum lists the same three in this order.
enum class TSituacaoLista
{
    Ativos,
    Inativos,
    Todos
};

QString TextoSituacaoLista(TSituacaoLista ASituacao);

// A register's own situation enum (active, inactive, all, in this order) as the paged lists' filter.
template<class TEnum>
TSituacaoLista ComoSituacaoLista(TEnum ASituacao)
{
    return static_cast<TSituacaoLista>(ASituacao);
}

// The members a paged list sends after its page and size, in the order they are added; every value goes
// URL-encoded.
class TFiltrosLista
{
public:
    // "pesquisa", sent even when blank.
    TFiltrosLista &Pesquisa(const QString &ATexto);
    // "situacao".
    TFiltrosLista &Situacao(TSituacaoLista ASituacao);
    TFiltrosLista &Membro(const QString &ANome, const QString &AValor);
    // "data_inicial" and "data_final", each only when given: a blank date leaves that end of the period open.
    TFiltrosLista &Periodo(const QDate &AInicial, const QDate &AFinal);

    // "&nome=valor" for each member, in order.
    QString Consulta() const;

private:
    QList<std::pair<QString, QString>> FMembros;
};

// "route?pagina=P&tamanho_pagina=S" followed by the filters in their order.
QString CaminhoDaPagina(const QString &ARota, int APagina, int ATamanhoPagina, const TFiltrosLista &AFiltros);

// A register whose list the server pages: the record's four calls and one page of the list with its
// "tem_proxima_pagina" flag. TPagina is the register's page, built from the records and the flag in this
// order; TFiltroSituacao the register's own situation enum (active, inactive, all, in this order). Each
// register's client derives from it and passes its definition (FiltroAtivos unused); one whose list takes
// other filters declares its own list over ListarPagina.
template<class T, class TGravacao, class TPagina, class TFiltroSituacao = TSituacaoLista>
class TAcessoRemotoPaginado : public TAcessoRemotoRegistro<T, TGravacao>
{
public:
    // The registers' usual list: the search text, then the situation.
    TPagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa, TFiltroSituacao ASituacao) const
    {
        return ListarPagina(APagina, ATamanhoPagina,
                            TFiltrosLista().Pesquisa(APesquisa).Situacao(ComoSituacaoLista(ASituacao)));
    }

protected:
    using TAcessoRemotoRegistro<T, TGravacao>::TAcessoRemotoRegistro;

    // The session is checked first, then the page (APagina below 1, a size outside 1..200: see
    // ExigirPaginacao), before anything is sent; the list answer's messages are the definition's.
    TPagina ListarPagina(int APagina, int ATamanhoPagina, const TFiltrosLista &AFiltros) const
    {
        const TDefinicaoAcessoRemotoCadastro<T, TGravacao> &definicao = this->Definicao();
        const TPaginaAPI<T> lida = this->template RequisitarPagina<T>(
            CaminhoDaPagina(definicao.Rota, APagina, ATamanhoPagina, AFiltros), APagina, ATamanhoPagina,
            definicao.Lista, definicao.Ler);
        return TPagina{lida.Dados, lida.TemProximaPagina};
    }
};
