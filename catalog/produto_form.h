#pragma once

#include "catalog/categoria_produto_acesso_remoto.h"
#include "catalog/marca_produto_acesso_remoto.h"
#include "catalog/produto_acesso_remoto.h"
#include "catalog/tabela_preco_acesso_remoto.h"
#include "catalog/unidade_medida_acesso_remoto.h"
#include "framework/ui/form_base_cadastro.h"
#include "framework/ui/lista_filhos.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <memory>

class QLabel;
class QTableWidget;
class TBotao;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;
class TCampoTextoLongo;
class TSecaoRecolhivel;

// The product register. The list shows search rows (the base presentation's unit and internal code, the
// company's situation); a product is shown with all of its parts and saved whole: its presentations, the
// prices and codes of each presentation and the reference cost are edited in a working copy (child lists of
// the register kit) and sent, each item with its edit state, only when Salvar is pressed. A product that
// belongs to a variation grid changes only its description, company settings and items here.
class TProdutoForm final : public TfrmCadastro<TProduto, TProdutoItemListagem>
{
    Q_OBJECT

public:
    TProdutoForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    ~TProdutoForm() override;

    static TDescritorPagina Descritor();

    // The working copy: presentations with their codes and prices (deleted items included), the reference
    // cost and the variation model; the presentation whose prices and codes are shown (-1 for none).
    const QList<TProdutoApresentacao> &Apresentacoes() const;
    const TProdutoCustoReferencia &Custo() const { return FCusto; }
    const TProdutoModeloGravacao &ModeloGravacao() const { return FModeloGravacao; }
    int IndiceApresentacaoDetalhe() const { return FIndiceApresentacaoDetalhe; }
    const QList<TTabelaPreco> &TabelasPrecoAtivas() const { return FTabelasPrecoAtivas; }
    const QList<TUnidadeMedida> &UnidadesDisponiveis() const { return FUnidadesDisponiveis; }

    TGradeFilhos<TProdutoApresentacao> &GradeApresentacoes() { return *FGradeApresentacoes; }
    TGradeFilhos<TProdutoPreco> &GradePrecos() { return *FGradePrecos; }
    TGradeFilhos<TProdutoCodigo> &GradeCodigos() { return *FGradeCodigos; }
    TSecaoRecolhivel *SecaoApresentacoes() const { return FSecaoApresentacoes.get(); }
    TSecaoRecolhivel *SecaoPrecos() const { return FSecaoPrecos.get(); }
    TSecaoRecolhivel *SecaoCodigos() const { return FSecaoCodigos.get(); }
    TSecaoRecolhivel *SecaoObservacao() const { return FSecaoObservacao.get(); }

    // The cost field: leaving it applies what was typed (the save does it first too); each refusal raises
    // EInvalidOperation with the focus back on the field.
    void AplicarCustoPendente();
    void AtualizarEditorCusto();
    bool CustoEditorModificado() const { return FCustoEditorModificado; }
    // "Configurar variações".
    void ConfigurarVariacoes();

    // The form definition, by name.
    TCampoLista *cmbCategoriaFiltro = nullptr;
    TCampoLista *cmbMarcaFiltro = nullptr;
    TSecaoEdicao FSecaoDados;
    TCampoTexto *edtDescricao = nullptr;
    TCampoTexto *edtDescricaoReduzida = nullptr;
    TCampoTexto *edtAplicacao = nullptr;
    TCampoLista *cbxCategoria = nullptr;
    TCampoLista *cbxMarca = nullptr;
    TBotao *btnAdicionarApresentacao = nullptr;
    TBotao *btnAlterarApresentacao = nullptr;
    TBotao *btnExcluirApresentacao = nullptr;
    QTableWidget *grdApresentacoes = nullptr;
    QLabel *lblContextoPreco = nullptr;
    TCampoTexto *edtCustoApresentacao = nullptr;
    QLabel *lblCustoReferencia = nullptr;
    TBotao *btnAdicionarPreco = nullptr;
    TBotao *btnAlterarPreco = nullptr;
    TBotao *btnExcluirPreco = nullptr;
    QTableWidget *grdPrecos = nullptr;
    QLabel *lblContextoCodigo = nullptr;
    TBotao *btnAdicionarCodigo = nullptr;
    TBotao *btnAlterarCodigo = nullptr;
    TBotao *btnExcluirCodigo = nullptr;
    QTableWidget *grdCodigos = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;
    TCampoMarcacao *chkPermiteCompra = nullptr;
    TCampoMarcacao *chkPermiteVenda = nullptr;
    TCampoMarcacao *chkControlaEstoque = nullptr;
    TCampoMarcacao *chkControlaLote = nullptr;
    TCampoMarcacao *chkControlaValidade = nullptr;
    TCampoMarcacao *chkControlaNumeroSerie = nullptr;
    TCampoMarcacao *chkTrabalharVariacoes = nullptr;
    QLabel *lblResumoVariacoes = nullptr;
    TBotao *btnConfigurarVariacoes = nullptr;
    TCampoTextoLongo *mmoObservacao = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void CarregarRegistro() override;
    void PrepararNovo() override;
    void PrepararEdicao() override;

    QList<TProdutoItemListagem> ListarRegistros(bool &ATemProximaPagina) override;
    TProduto ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TProduto GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TProduto &AProduto) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TProduto &AProduto) const override { return AProduto.Descricao; }
    QString DescricaoLinha(const TProdutoItemListagem &AItem) const override { return AItem.Descricao; }

private:
    bool EditandoRegistro() const { return EstadoCrud() == ecIncluindo || EstadoCrud() == ecEditando; }
    void CriarGrades();
    void PreencherFiltros();
    // "Sem categoria"/"Sem marca", the active ones and, for an id among none of them, that record fetched
    // and marked " (inativa)"; then the ids selected.
    void PreencherListasEdicao(int AIdCategoria, int AIdMarca);
    void CarregarTabelasPrecoAtivas();
    void CarregarUnidadesOferecidas();
    TProdutoApresentacao *ApresentacaoDetalhe();
    const TProdutoApresentacao *ApresentacaoDetalhe() const;
    QString DescricaoBase() const;
    void ApresentacaoSelecionada(int AIndice);
    void AtualizarContextos();
    void AtualizarResumoVariacoes();
    void TrabalharVariacoesAlterado();
    void DescricaoAlterada();

    TProdutoAcessoRemoto FAPI;
    TCategoriaProdutoAcessoRemoto FCategorias;
    TMarcaProdutoAcessoRemoto FMarcas;
    TUnidadeMedidaAcessoRemoto FUnidades;
    TTabelaPrecoAcessoRemoto FTabelas;
    THTTP *FHTTP = nullptr;
    std::shared_ptr<ISessaoContextoAutenticado> FContexto;

    TProdutoCustoReferencia FCusto;
    TProdutoModeloGravacao FModeloGravacao;
    QList<TTabelaPreco> FTabelasPrecoAtivas;
    QList<TUnidadeMedida> FUnidadesDisponiveis;
    QList<TCategoriaProduto> FCategoriasAtivas;
    QList<TCadastroSimplesItem> FMarcasAtivas;
    int FIndiceApresentacaoDetalhe = -1;
    bool FCustoEditorModificado = false;
    bool FCustoEditorAtualizando = false;
    bool FCarregando = false;

    std::unique_ptr<TGradeFilhos<TProdutoApresentacao>> FGradeApresentacoes;
    std::unique_ptr<TGradeFilhos<TProdutoPreco>> FGradePrecos;
    std::unique_ptr<TGradeFilhos<TProdutoCodigo>> FGradeCodigos;
    TSecaoEdicao FSecaoItensApresentacoes;
    TSecaoEdicao FSecaoItensPrecos;
    TSecaoEdicao FSecaoItensCodigos;
    TSecaoEdicao FSecaoEmpresa;
    TSecaoEdicao FSecaoVariacoes;
    TSecaoEdicao FSecaoItensObservacao;
    QLabel *FResumoApresentacoes = nullptr;
    QLabel *FResumoPrecos = nullptr;
    QLabel *FResumoCodigos = nullptr;
    QLabel *FResumoObservacao = nullptr;
    std::unique_ptr<TSecaoRecolhivel> FSecaoApresentacoes;
    std::unique_ptr<TSecaoRecolhivel> FSecaoPrecos;
    std::unique_ptr<TSecaoRecolhivel> FSecaoCodigos;
    std::unique_ptr<TSecaoRecolhivel> FSecaoObservacao;
};
