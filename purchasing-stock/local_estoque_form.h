#pragma once

#include "framework/ui/form_base_cadastro.h"
#include "purchasing-stock/local_estoque_acesso_remoto.h"
#include "purchasing-stock/tipo_local_estoque_acesso_remoto.h"
#include "shell/janela_principal_criacao_paginas.h"

class QLabel;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;

// The stock locations of the current unit. A main location is always active: checking "Local principal"
// checks "Ativo" and unchecking "Ativo" unchecks "Local principal". Whether the unit keeps one main location
// only, and whether a location may be deleted, is the API's to decide.
class TLocalEstoqueForm final : public TfrmCadastro<TLocalEstoque>
{
    Q_OBJECT

public:
    TLocalEstoqueForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();

    // The form definition, by name.
    TSecaoEdicao FSecaoDados;
    QLabel *lblCodigo = nullptr;
    TCampoTexto *edtCodigo = nullptr;
    QLabel *lblDescricao = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;
    QLabel *lblTipo = nullptr;
    TCampoLista *cmbTipo = nullptr;
    TCampoMarcacao *chkPrincipal = nullptr;
    TCampoMarcacao *chkPermiteVenda = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void PrepararNovo() override;

    QList<TLocalEstoque> ListarRegistros(bool &ATemProximaPagina) override;
    TLocalEstoque ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TLocalEstoque GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TLocalEstoque &ALocal) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TLocalEstoque &ALocal) const override { return ALocal.Descricao; }
    QString NomeParaExclusao(const TLocalEstoque &ALocal) const override;
    void AposCarregarRegistro(const TLocalEstoque &ALocal) override;

private:
    // The active types, then the location's own type marked " (inativo)" when it is no longer among them;
    // AIdTipo selected (0: the first type).
    void PreencherTipos(int AIdTipo, const QString &ADescricaoTipo);

    TLocalEstoqueAcessoRemoto FAPI;
    TTipoLocalEstoqueAcessoRemoto FAPITipo;
};
