#pragma once

#include "catalog/instituicao_financeira_acesso_remoto.h"
#include "framework/ui/form_base_cadastro.h"
#include "shell/janela_principal_criacao_paginas.h"

class QLabel;
class TCampoMarcacao;
class TCampoTexto;

// The banks, paged by the server. Banks of the central bank's list change only through the system's updates:
// only the company's own (origin "U") are edited or deleted, and never one an account uses.
class TInstituicaoFinanceiraForm final : public TfrmCadastro<TInstituicaoFinanceira>
{
    Q_OBJECT

public:
    TInstituicaoFinanceiraForm(QWidget *AOwner, THTTP *AHTTP,
                               std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();
    // The situation list: "Ativos" (the start), "Inativos", "Todos".
    TInstituicaoFinanceiraFiltroSituacao SituacaoDaConsulta() const;

    // The form definition, by name.
    TSecaoEdicao FSecaoDados;
    QLabel *lblCodigoCompensacao = nullptr;
    TCampoTexto *edtCodigoCompensacao = nullptr;
    QLabel *lblISPB = nullptr;
    TCampoTexto *edtISPB = nullptr;
    QLabel *lblNomeReduzido = nullptr;
    TCampoTexto *edtNomeReduzido = nullptr;
    QLabel *lblNomeInstituicao = nullptr;
    TCampoTexto *edtNomeInstituicao = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;

    QList<TInstituicaoFinanceira> ListarRegistros(bool &ATemProximaPagina) override;
    TInstituicaoFinanceira ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TInstituicaoFinanceira GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TInstituicaoFinanceira &ABanco) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TInstituicaoFinanceira &ABanco) const override
    {
        return ABanco.NomeReduzido;
    }
    QString MotivoRecusaExclusao(const TInstituicaoFinanceira &ABanco) const override;
    void AposCarregarRegistro(const TInstituicaoFinanceira &ABanco) override;
    bool PermiteEditar(const TInstituicaoFinanceira &ABanco) const override { return ABanco.DaEmpresa(); }
    bool PermiteExcluir(const TInstituicaoFinanceira &ABanco) const override
    {
        return ABanco.DaEmpresa() && !ABanco.EmUso;
    }

private:
    TInstituicaoFinanceiraAcessoRemoto FAPI;
};
