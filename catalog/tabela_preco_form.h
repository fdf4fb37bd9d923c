#pragma once

#include "catalog/tabela_preco_acesso_remoto.h"
#include "framework/ui/form_base_cadastro.h"
#include "shell/janela_principal_criacao_paginas.h"

class QLabel;
class TCampoMarcacao;
class TCampoTexto;

// The price tables. The company's default table cannot be switched off, deactivated or deleted on its own
// page; another table takes the role by being saved with "Tabela padrão", and a table made the default is
// always sent active.
class TTabelaPrecoForm final : public TfrmCadastro<TTabelaPreco>
{
    Q_OBJECT

public:
    TTabelaPrecoForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();

    // The form definition, by name.
    TSecaoEdicao FSecaoDados;
    QLabel *lblDescricao = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    TCampoMarcacao *chkTabelaPadrao = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;

    QList<TTabelaPreco> ListarRegistros(bool &ATemProximaPagina) override;
    TTabelaPreco ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TTabelaPreco GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TTabelaPreco &ATabela) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TTabelaPreco &ATabela) const override { return ATabela.Descricao; }
    QString MotivoRecusaExclusao(const TTabelaPreco &ATabela) const override;
    void AposCarregarRegistro(const TTabelaPreco &ATabela) override;

private:
    // The table as last read is the company's default.
    bool PadraoAtual() const { return RegistroAtual() && RegistroAtual()->TabelaPadrao; }
    // The default-table box: checking it checks Ativa; Ativa is free only while editing a table that is not
    // (and is not being made) the default.
    void AplicarRegraTabelaPadrao();

    TTabelaPrecoAcessoRemoto FAPI;
};
