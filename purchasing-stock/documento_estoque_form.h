#pragma once

#include "framework/ui/form_base_documento.h"
#include "framework/ui/lista_filhos.h"
#include "purchasing-stock/documento_estoque_acesso_remoto.h"
#include "purchasing-stock/documento_estoque_definicao.h"
#include "purchasing-stock/documento_estoque_tipos.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <memory>

class QLabel;
class TCampoData;
class TCampoHora;
class TCampoLista;
class TCampoTextoLongo;
class TSecaoLinhas;
class TSecaoRecolhivel;

// The page of one stock document family, given its definition: the list of the unit's documents (search
// text, situation), a document's date and time, location and text, its lines (added and changed through the
// line dialog, a product at most once), saving, deleting and finishing a pending document. A finished one is
// read-only and shows "Imprimir", disabled.
class TDocumentoEstoqueForm : public TfrmDocumento<TDocumentoEstoque, TDocumentoEstoqueItemListagem>
{
    Q_OBJECT

public:
    TDocumentoEstoqueForm(QWidget *AOwner, THTTP *AHTTP,
                          std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                          const TDefinicaoDocumentoEstoque &ADefinicao);
    ~TDocumentoEstoqueForm() override;

    const TDefinicaoDocumentoEstoque &Definicao() const { return FDefinicao; }
    // The lines being edited or shown.
    const QList<TDocumentoEstoqueItem> &Itens() const;

    // The form definition, by name.
    TSecaoEdicao FSecaoDadosGerais;
    QLabel *lblData = nullptr;
    TCampoData *dtpData = nullptr;
    TCampoHora *dtpHora = nullptr;
    QLabel *lblLocal = nullptr;
    TCampoLista *cmbLocal = nullptr;
    QLabel *lblTexto = nullptr;
    // memJustificativa in the general section, or memObservacao in the collapsed "Observação" section.
    TCampoTextoLongo *memTexto = nullptr;
    TSecaoLinhas *FSecaoItens = nullptr;
    QLabel *lblSecaoItensAjuda = nullptr;
    TSecaoEdicao FSecaoObservacao;
    TBotao *btnAcaoDocumento = nullptr;
    TBotao *btnImprimir = nullptr;

public Q_SLOTS:
    void btnAdicionarItensClick();
    void btnAlterarItensClick();
    void btnRemoverItensClick();
    // Finishes the pending document shown, after the question.
    void btnAcaoDocumentoClick();

protected:
    // A family's descriptor: its menu key, caption and rights entity, and the finish right.
    static TDescritorPagina DescritorDaFamilia(const TDefinicaoDocumentoEstoque &ADefinicao);

    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void PrepararNovo() override;

    QList<TDocumentoEstoqueItemListagem> ListarRegistros(bool &ATemProximaPagina) override;
    TDocumentoEstoque ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TDocumentoEstoque GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId, VersaoDoAlvo(AId)); }
    void MostrarRegistro(const TDocumentoEstoque &ADocumento) override;
    void LimparEditores() override;
    QString DescricaoLinha(const TDocumentoEstoqueItemListagem &ALinha) const override;

private:
    // The unit's active locations, AId selected; a location no longer active stays listed, marked.
    void PreencherLocais(int AId, const QString &ACodigo, const QString &ADescricao);
    void AtualizarResumoItens();
    void AtualizarResumoObservacao();
    bool Editando() const { return EstadoCrud() == ecIncluindo || EstadoCrud() == ecEditando; }

    TDefinicaoDocumentoEstoque FDefinicao;
    TDocumentoEstoqueAcessoRemoto FAPI;
    std::unique_ptr<TGradeFilhos<TDocumentoEstoqueItem>> FItens;
    std::unique_ptr<TSecaoRecolhivel> FSecaoObservacaoRecolhivel;
    QLabel *FResumoObservacao = nullptr;
};

// The stock adjustments: signed quantities, a required justification.
class TfrmAjusteEstoque final : public TDocumentoEstoqueForm
{
    Q_OBJECT

public:
    TfrmAjusteEstoque(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    static TDescritorPagina Descritor();
};

// The initial stock: positive quantities with their cost, an optional observation.
class TEstoqueInicialForm final : public TDocumentoEstoqueForm
{
    Q_OBJECT

public:
    TEstoqueInicialForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    static TDescritorPagina Descritor();
};
