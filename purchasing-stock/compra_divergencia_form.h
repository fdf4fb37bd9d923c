#pragma once

#include "framework/ui/form_base.h"
#include "purchasing-stock/compra_divergencia_tipos.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <QList>
#include <QStringList>

#include <memory>

class ISessaoContextoAutenticado;
class QLabel;
class QTableWidget;
class TBotao;
class TCampoLista;
class TCampoTexto;
class TCompraDivergenciaAcessoRemoto;
class TCompraEntradaAcessoRemoto;
class TForma;
class THTTP;
class TPainelSuperficie;

// "Divergências com Fornecedor": the shortages and surpluses finished goods receipts left with their
// suppliers, one of them shown with its settlements, and new settlements registered. Not a register page:
// nothing here is created or deleted, and the list is always the first 200 rows of the filter.
class TCompraDivergenciaForm final : public TfrmFormBase
{
    Q_OBJECT

public:
    TCompraDivergenciaForm(QWidget *AOwner, THTTP *AHTTP,
                           std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                           const QStringList &APermissoes, bool AAdministradorSistema);
    ~TCompraDivergenciaForm() override;

    static TDescritorPagina Descritor();

    const QList<TCompraDivergenciaItemListagem> &Divergencias() const { return FDivergencias; }
    // Id 0 when nothing is selected.
    const TCompraDivergencia &Selecionada() const { return FSelecionada; }
    bool PodeResolver() const { return FPodeResolver; }

    TPainelSuperficie *pnlCabecalho = nullptr;
    QLabel *lblTitulo = nullptr;
    QLabel *lblSubtitulo = nullptr;
    TPainelSuperficie *pnlFiltros = nullptr;
    TCampoTexto *edtPesquisa = nullptr;
    TCampoLista *cmbSituacao = nullptr;
    TCampoLista *cmbTipo = nullptr;
    TBotao *btnAtualizar = nullptr;
    QTableWidget *grdDivergencias = nullptr;
    TPainelSuperficie *pnlDetalhe = nullptr;
    QLabel *lblDetalheTitulo = nullptr;
    TForma *shpDetalheLinha = nullptr;
    QLabel *lblDetalhe = nullptr;
    QTableWidget *grdResolucoes = nullptr;
    TPainelSuperficie *pnlRodape = nullptr;
    TForma *shpRodapeLinha = nullptr;
    QLabel *lblStatus = nullptr;
    TBotao *btnResolver = nullptr;
    TBotao *btnFechar = nullptr;

public Q_SLOTS:
    void btnAtualizarClick();
    void btnFecharClick();
    // Loads the divergence of the grid's current row, or clears the detail when it holds none.
    void grdDivergenciasClick();
    void btnResolverClick();

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void KeyDown(QKeyEvent *AEvento) override;

private:
    void Pesquisar();
    void MostrarLista();
    void MostrarSelecionada();
    void AtualizarBotaoResolver();

    std::unique_ptr<TCompraDivergenciaAcessoRemoto> FAPI;
    std::unique_ptr<TCompraEntradaAcessoRemoto> FEntradaAPI;
    QList<TCompraDivergenciaItemListagem> FDivergencias;
    TCompraDivergencia FSelecionada;
    bool FPodeResolver = false;
};
