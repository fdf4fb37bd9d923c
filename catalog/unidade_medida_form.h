/*
 * Declares the page for units of measure. The generic register form drives the work and reaches
 * this type through the overrides, which list, read, save and delete through the client held in
 * FAPI and move values to and from the widgets.
 */
#pragma once

#include "catalog/unidade_medida_acesso_remoto.h"
#include "framework/ui/form_base_cadastro.h"
#include "shell/janela_principal_criacao_paginas.h"

// Only pointers to these appear here, so the full types are needed just where the widgets are
// used.
class QLabel;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;

// The units of measure. A unit in use keeps its symbol and its decimal places: only the description and the
// active flag change, and it cannot be deleted.
class TUnidadeMedidaForm final : public TfrmCadastro<TUnidadeMedida>
{
    Q_OBJECT

public:
    TUnidadeMedidaForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();

    // The form definition, by name.
    TSecaoEdicao FSecaoDados;
    // Null until CriarControles runs. The widgets are children of the section's content panel, so
    // Qt deletes them with it and the form must not.
    QLabel *lblDescricao = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    QLabel *lblSigla = nullptr;
    TCampoTexto *edtSigla = nullptr;
    QLabel *lblCasasDecimais = nullptr;
    TCampoLista *cmbCasasDecimais = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;
    TCampoMarcacao *chkEmUso = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;

    QList<TUnidadeMedida> ListarRegistros(bool &ATemProximaPagina) override;
    TUnidadeMedida ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TUnidadeMedida GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TUnidadeMedida &AUnidade) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TUnidadeMedida &AUnidade) const override { return AUnidade.Descricao; }
    QString MotivoRecusaExclusao(const TUnidadeMedida &AUnidade) const override;
    void AposCarregarRegistro(const TUnidadeMedida &AUnidade) override;

private:
    // Tests for a current record before reading its flag, so with none loaded the answer is false
    // and AplicarSomenteLeitura locks nothing on this account.
    bool EmUsoAtual() const { return RegistroAtual() && RegistroAtual()->EmUso; }

    TUnidadeMedidaAcessoRemoto FAPI;
};
