#pragma once

#include "catalog/categoria_produto_acesso_remoto.h"
#include "framework/ui/form_base_cadastro.h"
#include "shell/janela_principal_criacao_paginas.h"

class QLabel;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;

// The product categories, a tree: each category may name a parent. A category with children or linked to
// products cannot be deleted (the children are checked first); every field stays editable.
class TCategoriaProdutoForm final : public TfrmCadastro<TCategoriaProduto>
{
    Q_OBJECT

public:
    TCategoriaProdutoForm(QWidget *AOwner, THTTP *AHTTP,
                          std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();

    // The form definition, by name.
    TSecaoEdicao FSecaoDados;
    QLabel *lblDescricao = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    QLabel *lblCategoriaPai = nullptr;
    TCampoLista *cmbCategoriaPai = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void PrepararNovo() override;
    void PrepararEdicao() override;

    QList<TCategoriaProduto> ListarRegistros(bool &ATemProximaPagina) override;
    TCategoriaProduto ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TCategoriaProduto GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    // Fills the parent list for the category (a remote call), then shows it.
    void MostrarRegistro(const TCategoriaProduto &ACategoria) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TCategoriaProduto &ACategoria) const override
    {
        return ACategoria.Descricao;
    }
    QString MotivoRecusaExclusao(const TCategoriaProduto &ACategoria) const override;

private:
    // The parent list of category AId (0 for a new one) whose parent is AIdPai: "Sem categoria pai", then
    // every active category but AId itself as "Pai > Filho", then an inactive parent fetched on its own and
    // marked " (inativa)"; AIdPai is selected.
    void PreencherListaPai(int AId, int AIdPai);

    TCategoriaProdutoAcessoRemoto FAPI;
};
