#pragma once

#include "framework/ui/form_base_cadastro.h"
#include "people/places/geografia_acesso_remoto.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <memory>

class IFontePesquisa;
class QLabel;
class TCampoMarcacao;
class TCampoTexto;
class TPesquisaFrame;

// The company's countries, states and cities. A record in use (a country with states, a state with cities, a
// city in addresses) keeps its codes and its parent: only the name and the active flag change, and it cannot
// be deleted. The Brazilian codes (state abbreviation, IBGE codes) are demanded for Brazil and refused
// elsewhere.

class TPaisForm final : public TfrmCadastro<TPais>
{
    Q_OBJECT

public:
    TPaisForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();
    // The situation list: "Ativos" (the start), "Inativos", "Todos".
    TPaisFiltroSituacao SituacaoDaConsulta() const;

    // The form definition, by name.
    TSecaoEdicao FSecaoDados;
    TCampoTexto *edtNome = nullptr;
    TCampoTexto *edtCodigoBACEN = nullptr;
    TCampoTexto *edtCodigoISO2 = nullptr;
    TCampoTexto *edtCodigoISO3 = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;

    QList<TPais> ListarRegistros(bool &ATemProximaPagina) override;
    TPais ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TPais GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TPais &APais) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TPais &APais) const override { return APais.Nome; }
    QString MotivoRecusaExclusao(const TPais &APais) const override;
    void AposCarregarRegistro(const TPais &APais) override;
    bool PermiteExcluir(const TPais &APais) const override { return !APais.EmUso; }

private:
    bool EmUsoAtual() const { return RegistroAtual() && RegistroAtual()->EmUso; }

    TPaisAcessoRemoto FAPI;
};

class TEstadoForm final : public TfrmCadastro<TEstado>
{
    Q_OBJECT

public:
    TEstadoForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();
    TEstadoFiltroSituacao SituacaoDaConsulta() const;
    // Brazil is known by the BACEN code the country lookup shows.
    bool PaisBrasil() const;

    TSecaoEdicao FSecaoDados;
    TPesquisaFrame *fraPais = nullptr;
    TCampoTexto *edtNome = nullptr;
    TCampoTexto *edtSigla = nullptr;
    TCampoTexto *edtCodigoIBGE = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    // A state opened for editing starts at its name: its country may be locked.
    void PrepararEdicao() override;

    QList<TEstado> ListarRegistros(bool &ATemProximaPagina) override;
    TEstado ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TEstado GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TEstado &AEstado) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TEstado &AEstado) const override { return AEstado.Nome; }
    QString MotivoRecusaExclusao(const TEstado &AEstado) const override;
    void AposCarregarRegistro(const TEstado &AEstado) override;
    bool PermiteExcluir(const TEstado &AEstado) const override { return !AEstado.EmUso; }

private:
    bool EmUsoAtual() const { return RegistroAtual() && RegistroAtual()->EmUso; }

    TEstadoAcessoRemoto FAPI;
    std::shared_ptr<IFontePesquisa> FPaisFonte;
};

class TCidadeForm final : public TfrmCadastro<TCidade>
{
    Q_OBJECT

public:
    TCidadeForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();
    // The situation list: "Ativas" (the start), "Inativas", "Todas".
    TCidadeFiltroSituacao SituacaoDaConsulta() const;
    // A state of Brazil is known by its country's ISO code, the complement the state lookup shows.
    bool EstadoDoBrasil() const;

    TSecaoEdicao FSecaoDados;
    TPesquisaFrame *fraEstado = nullptr;
    TCampoTexto *edtNome = nullptr;
    TCampoTexto *edtCodigoIBGE = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    // A city opened for editing starts at its name: its state may be locked.
    void PrepararEdicao() override;

    QList<TCidade> ListarRegistros(bool &ATemProximaPagina) override;
    // Inactive cities open too.
    TCidade ObterRegistro(qint64 AId) override { return FAPI.ObterCadastro(AId); }
    TCidade GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TCidade &ACidade) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TCidade &ACidade) const override { return ACidade.Nome; }
    QString MotivoRecusaExclusao(const TCidade &ACidade) const override;
    void AposCarregarRegistro(const TCidade &ACidade) override;
    bool PermiteExcluir(const TCidade &ACidade) const override { return !ACidade.EmUso; }

private:
    bool EmUsoAtual() const { return RegistroAtual() && RegistroAtual()->EmUso; }

    TCidadeAcessoRemoto FAPI;
    std::shared_ptr<IFontePesquisa> FEstadoFonte;
};
