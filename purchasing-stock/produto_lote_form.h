#pragma once

#include "framework/ui/form_base_cadastro.h"
#include "purchasing-stock/produto_lote_acesso_remoto.h"
#include "purchasing-stock/produto_lote_regras.h"
#include "shell/janela_principal_criacao_paginas.h"

class QLabel;
class QTableWidget;
class TCampoTexto;
class TCampoTextoLongo;

// The lots of the company's products: listed by pages, opened read-only and corrected (code, manufacturing
// and expiry) with a reason; the server keeps every correction in the lot's history, shown under the
// editors. Lots are created by stock documents and goods receipts, so Novo and Excluir never show, and the
// one right "PRODUTO_LOTE.CORRIGIR" stands for all three operations.
class TProdutoLoteForm final : public TfrmCadastro<TProdutoLote>
{
    Q_OBJECT

public:
    TProdutoLoteForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();

    // The form definition, by name.
    TSecaoEdicao FSecaoDados;
    QLabel *lblProduto = nullptr;
    TCampoTexto *edtProduto = nullptr;
    QLabel *lblCodigo = nullptr;
    TCampoTexto *edtCodigo = nullptr;
    QLabel *lblFabricacao = nullptr;
    TCampoTexto *edtFabricacao = nullptr;
    QLabel *lblValidade = nullptr;
    TCampoTexto *edtValidade = nullptr;
    QLabel *lblAjudaDatas = nullptr;
    QLabel *lblMotivo = nullptr;
    TCampoTextoLongo *memMotivo = nullptr;
    QLabel *lblHistorico = nullptr;
    QTableWidget *grdHistorico = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void PrepararEdicao() override;

    QList<TProdutoLote> ListarRegistros(bool &ATemProximaPagina) override;
    TProdutoLote ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TProdutoLote GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override;
    void MostrarRegistro(const TProdutoLote &ALote) override;
    QString DescricaoRegistro(const TProdutoLote &ALote) const override;
    bool PermiteExcluir(const TProdutoLote &ALote) const override;

private:
    TCorrecaoLoteTexto TextoDigitado() const;
    // Whether the correction as typed breaks ARegra (the lot shown says whether expiry is required).
    bool Quebra(TRegraCorrecaoLote ARegra) const;
    void PreencherHistorico(const TProdutoLote &ALote);

    TProdutoLoteAcessoRemoto FAPI;
};
