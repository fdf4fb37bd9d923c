#pragma once

#include "catalog/produto_atributo_acesso_remoto.h"
#include "framework/ui/form_base_cadastro.h"
#include "shell/janela_principal_criacao_paginas.h"

class QLabel;
class QTableWidget;
class TBotao;
class TCampoMarcacao;
class TCampoTexto;

// The product attributes with their ordered options. The options are edited in a working list and go to the
// API with the attribute, each marked with what happened to it; nothing reaches the API before Salvar. An
// attribute or option in use keeps its code and cannot be deleted (an option in use may be made inactive).
class TProdutoAtributoForm final : public TfrmCadastro<TProdutoAtributo>
{
    Q_OBJECT

public:
    TProdutoAtributoForm(QWidget *AOwner, THTTP *AHTTP,
                         std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();

    // The working list, in display order, deleted options included.
    const QList<TProdutoAtributoOpcao> &Opcoes() const { return FOpcoes; }

    // The form definition, by name.
    TSecaoEdicao FSecaoDados;
    QLabel *lblCodigo = nullptr;
    TCampoTexto *edtCodigo = nullptr;
    QLabel *lblDescricao = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;
    QLabel *lblOpcoes = nullptr;
    QLabel *lblAjudaOpcoes = nullptr;
    TBotao *btnAdicionarOpcao = nullptr;
    TBotao *btnEditarOpcao = nullptr;
    TBotao *btnExcluirOpcao = nullptr;
    TBotao *btnSubirOpcao = nullptr;
    TBotao *btnDescerOpcao = nullptr;
    QTableWidget *grdOpcoes = nullptr;

public Q_SLOTS:
    void btnAdicionarOpcaoClick();
    void btnEditarOpcaoClick();
    void btnExcluirOpcaoClick();
    void btnSubirOpcaoClick();
    void btnDescerOpcaoClick();

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void PrepararNovo() override;

    QList<TProdutoAtributo> ListarRegistros(bool &ATemProximaPagina) override;
    TProdutoAtributo ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TProdutoAtributo GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TProdutoAtributo &AAtributo) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TProdutoAtributo &AAtributo) const override
    {
        return AAtributo.Descricao;
    }
    QString NomeParaExclusao(const TProdutoAtributo &AAtributo) const override;
    QString MotivoRecusaExclusao(const TProdutoAtributo &AAtributo) const override;

private:
    bool EditandoRegistro() const { return EstadoCrud() == ecIncluindo || EstadoCrud() == ecEditando; }
    int QuantidadeLinhasOpcoes() const { return static_cast<int>(FOpcoesGradeIndices.size()); }
    // The FOpcoes index of the option grid's current row; none: EInvalidOpException.
    int IndiceOpcaoSelecionada() const;
    // Fills the option grid from the working list and selects ALinha (clamped to the rows).
    void AtualizarGradeOpcoes(int ALinha);
    void AtualizarBotoesOpcoes(int ALinha);
    // Runs the option dialog until its values duplicate no other option; false when cancelled.
    bool EditarOpcaoSemDuplicar(TProdutoAtributoOpcao &AOpcao, int AIndice, bool ANova);
    void MoverOpcao(int ADeslocamento);

    TProdutoAtributoAcessoRemoto FAPI;
    bool FEditorSomenteLeitura = true;
    QList<TProdutoAtributoOpcao> FOpcoes;
    QList<int> FOpcoesGradeIndices; // option grid row i shows FOpcoes[FOpcoesGradeIndices[i]]
};
