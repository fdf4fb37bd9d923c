#pragma once

#include "framework/session/acesso_remoto_base.h"
#include "people/places/geografia_tipos.h"

// The company's countries ("/paises"), states ("/estados") and cities ("/cidades"), company-scoped and
// synchronous. The three levels are built alike; the list operations refuse a page below 1 and a page size
// outside 1..200 before anything is sent.

class TPaisAcessoRemoto final : public TAcessoRemotoBase
{
public:
    using TAcessoRemotoBase::TAcessoRemotoBase;

    TPais Criar(const TPaisGravacao &ADados);
    TPais Atualizar(int AId, const TPaisGravacao &ADados);
    void Excluir(int AId);
    TPais Obter(int AId);
    TPaisPagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa,
                       TPaisFiltroSituacao ASituacao);

    static QString DadosJSON(const TPaisGravacao &ADados);
};

class TEstadoAcessoRemoto final : public TAcessoRemotoBase
{
public:
    using TAcessoRemotoBase::TAcessoRemotoBase;

    TEstado Criar(const TEstadoGravacao &ADados);
    TEstado Atualizar(int AId, const TEstadoGravacao &ADados);
    void Excluir(int AId);
    TEstado Obter(int AId);
    TEstadoPagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa,
                         TEstadoFiltroSituacao ASituacao);

    static QString DadosJSON(const TEstadoGravacao &ADados);
};

class TCidadeAcessoRemoto final : public TAcessoRemotoBase
{
public:
    using TAcessoRemotoBase::TAcessoRemotoBase;

    TCidade Criar(const TCidadeGravacao &ADados);
    TCidade Atualizar(int AId, const TCidadeGravacao &ADados);
    void Excluir(int AId);
    // An id below 1 raises "A cidade deve ser informada." before anything is sent.
    TCidade Obter(int AIdCidade);
    // The register's view of one city, whatever its situation.
    TCidade ObterCadastro(int AIdCidade);
    // The lookup list: the server's own choice of cities, no situation sent.
    TCidadePagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa);
    TCidadePagina ListarCadastro(int APagina, int ATamanhoPagina, const QString &APesquisa,
                                 TCidadeFiltroSituacao ASituacao);

    static QString DadosJSON(const TCidadeGravacao &ADados);
};

// The filter texts of the register lists: "ativos", "inativos", "todos" for every level.
QString TextoFiltroSituacao(TPaisFiltroSituacao ASituacao);
QString TextoFiltroSituacao(TEstadoFiltroSituacao ASituacao);
QString TextoFiltroSituacao(TCidadeFiltroSituacao ASituacao);
