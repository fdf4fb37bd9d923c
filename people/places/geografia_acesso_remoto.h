#pragma once

#include "framework/session/acesso_remoto_paginado.h"
#include "people/places/geografia_tipos.h"

// The company's countries ("/paises"), states ("/estados") and cities ("/cidades"), company-scoped and
// synchronous, each a register listed by pages: Criar, Atualizar, Excluir, Obter, DadosJSON and the list by
// search text and situation are the kit's. The list operations refuse a page below 1 and a page size outside
// 1..200 before anything is sent.

class TPaisAcessoRemoto final
    : public TAcessoRemotoPaginado<TPais, TPaisGravacao, TPaisPagina, TPaisFiltroSituacao>
{
public:
    TPaisAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};

class TEstadoAcessoRemoto final
    : public TAcessoRemotoPaginado<TEstado, TEstadoGravacao, TEstadoPagina, TEstadoFiltroSituacao>
{
public:
    TEstadoAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
};

class TCidadeAcessoRemoto final
    : public TAcessoRemotoPaginado<TCidade, TCidadeGravacao, TCidadePagina, TCidadeFiltroSituacao>
{
public:
    TCidadeAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // After the session's check, an id below 1 raises "A cidade deve ser informada." before anything is sent.
    TCidade Obter(qint64 AIdCidade) const;
    // The register's view of one city, whatever its situation.
    TCidade ObterCadastro(qint64 AIdCidade) const;
    // The lookup list: the server's own choice of cities, no situation sent.
    TCidadePagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa) const;
    // The register's list, by situation.
    TCidadePagina ListarCadastro(int APagina, int ATamanhoPagina, const QString &APesquisa,
                                 TCidadeFiltroSituacao ASituacao) const;
};

// The filter texts of the register lists: "ativos", "inativos", "todos" for every level.
QString TextoFiltroSituacao(TPaisFiltroSituacao ASituacao);
QString TextoFiltroSituacao(TEstadoFiltroSituacao ASituacao);
QString TextoFiltroSituacao(TCidadeFiltroSituacao ASituacao);

// The readers of one country, state and city of the answers, each member as the JSON reader's rules say.
TPais LerPaisJSON(const TJSONValor &AObjeto);
TEstado LerEstadoJSON(const TJSONValor &AObjeto);
TCidade LerCidadeJSON(const TJSONValor &AObjeto);
