#pragma once

#include "framework/ui/pesquisa_tipos.h"
#include "people/places/geografia_acesso_remoto.h"

#include <memory>

// The lookup fields' sources of the three levels. Each owns its remote-access object; a lookup by id that the
// server answers with 404 is "not found", every other failure propagates.

// Code = the BACEN code; only active countries are found by code, any country by id.
class TPaisFontePesquisa final : public IFontePesquisa
{
public:
    TPaisFontePesquisa(THTTP *AHTTP, const std::shared_ptr<ISessaoContextoAutenticado> &AContexto);

    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override;
    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override;
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override;

private:
    std::unique_ptr<TPaisAcessoRemoto> FAPI;
};

// Code = the abbreviation, compared ignoring case; only active states are found by code, any state by id.
class TEstadoFontePesquisa final : public IFontePesquisa
{
public:
    TEstadoFontePesquisa(THTTP *AHTTP, const std::shared_ptr<ISessaoContextoAutenticado> &AContexto);

    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override;
    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override;
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override;

private:
    std::unique_ptr<TEstadoAcessoRemoto> FAPI;
};

// Code = the city's id; the server decides which cities the lookup list offers.
class TCidadeFontePesquisa final : public IFontePesquisa
{
public:
    TCidadeFontePesquisa(THTTP *AHTTP, const std::shared_ptr<ISessaoContextoAutenticado> &AContexto);

    bool ObterPorCodigo(const QString &ACodigo, TItemPesquisa &AItem) override;
    bool ObterPorId(qint64 AId, TItemPesquisa &AItem) override;
    TPaginaPesquisa Pesquisar(int APagina, int ATamanhoPagina, const QString &APesquisa) override;

private:
    std::unique_ptr<TCidadeAcessoRemoto> FAPI;
};
