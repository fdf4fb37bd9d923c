#pragma once

#include "framework/ui/lista_filhos.h"
#include "framework/ui/pesquisa_tipos.h"
#include "purchasing-stock/compra_documento_form.h"
#include "purchasing-stock/compra_pedido_acesso_remoto.h"
#include "purchasing-stock/compra_pedido_tipos.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <QTime>

#include <memory>

class QLabel;
class QPushButton;
class TCampoData;
class TCampoMarcacao;
class TCampoTexto;
class TCampoTextoLongo;
class TPesquisaFrame;
class TSecaoLinhas;
class TSecaoRecolhivel;
struct TEditoresDesconto;
struct TEncargosPedido;

// The purchase orders of the unit: the list (search text, situation) and one order's card: supplier, date
// and delivery forecast, the negotiated lines through the line dialog, the payment terms and predicted
// instalments (typed or generated from the terms), the discount kept in step between percentage and value,
// the charges and the total, the history and the observation. Only a draft is changed or deleted. From the
// footer a draft is released, an open order finished or reversed, and any order duplicated into a new
// draft opened for editing; the server decides every situation and the page shows what it answers.
class TCompraPedidoForm final : public TfrmDocumentoCompra<TCompraPedido, TCompraPedidoItemListagem,
                                                           TCompraPedidoItem, TCompraPedidoParcela>
{
    Q_OBJECT

public:
    TCompraPedidoForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    ~TCompraPedidoForm() override;

    static TDescritorPagina Descritor();

    // The lines and instalments being edited or shown, in grid order.
    const QList<TCompraPedidoItem> &Itens() const;
    const QList<TCompraPedidoParcela> &Parcelas() const;
    // "P" or "V": the discount editor typed in last, the one the other follows.
    const QString &FormaDesconto() const { return FFormaDesconto; }

    // The form definition, by name.
    QLabel *lblData = nullptr;
    TCampoData *dtpData = nullptr;
    QLabel *lblPrevistoPara = nullptr;
    TCampoMarcacao *chkPrevistoPara = nullptr;
    TCampoData *dtpPrevistoPara = nullptr;

    QLabel *lblCondicaoPagamento = nullptr;
    TCampoTexto *edtCondicaoPagamento = nullptr;

    QLabel *lblPercentualDesconto = nullptr;
    TCampoTexto *edtPercentualDesconto = nullptr;
    QLabel *lblValorDesconto = nullptr;
    TCampoTexto *edtValorDesconto = nullptr;
    QLabel *lblTotalPedido = nullptr;

    TBotao *btnAcaoDocumento = nullptr;
    TBotao *btnDuplicar = nullptr;

public Q_SLOTS:
    void btnGerarParcelasClick() override;
    void chkPrevistoParaClick();
    void edtPercentualDescontoChange();
    void edtValorDescontoChange();
    // Freight, insurance and other charges.
    void edtValorChange() override;
    void btnAdicionarItensClick();
    void btnAlterarItensClick();
    void btnRemoverItensClick();
    void btnAdicionarPagamentoClick();
    void btnAlterarPagamentoClick();
    void btnRemoverPagamentoClick();
    // A draft shown is released, an open one finished.
    void btnAcaoDocumentoClick();
    void btnEstornarClick();
    void btnDuplicarClick();

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void PrepararNovo() override;
    void PrepararEdicao() override;
    void AposMostrarRegistro(const TCompraPedido &APedido) override;

    QList<TCompraPedidoItemListagem> ListarRegistros(bool &ATemProximaPagina) override;
    TCompraPedido ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TCompraPedido GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId, VersaoDoAlvo(AId)); }
    void MostrarRegistro(const TCompraPedido &APedido) override;
    void LimparEditores() override;

private:
    void CriarSecaoDados();
    void CriarSecaoItens();
    void CriarSecaoPagamento();
    void CriarSecaoTotais();
    void CriarAcoes();

    // The order's products, discount editors and charges as typed.
    TEditoresDesconto EditoresDesconto() const;
    TEncargosPedido Encargos() const;
    // The discount kept in step, then the products, the total and the sections' summaries.
    void AtualizarTotais();
    void AtualizarResumoItens();
    void AtualizarAuditoria(const TCompraPedido &APedido);
    void AtualizarCamposPrevisao();
    // Writes the discount editors without their change counting as the person's typing.
    void EscreverDesconto(const QString &APercentual, const QString &AValor);
    // The life-cycle state of the footer's buttons, for the order shown.
    TEstadoAcaoDocumento EstadoBotao(int ABotao) const override;
    TCompraPedidoGravacao DadosGravacao(bool AInclusao) const;
    void Finalizar(const TCompraPedido &APedido);

    TCompraPedidoAcessoRemoto FAPI;
    // The order's time of day, kept while the date field shows only its day.
    QTime FHoraPedido;
    QString FFormaDesconto = CFormaDescontoCompraValor;
    bool FAtualizandoDesconto = false;
};
