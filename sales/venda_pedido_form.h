#pragma once

#include "sales/venda_documento_form.h"
#include "sales/venda_pedido_acesso_remoto.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <memory>

class QLabel;
class TBotao;
class TCampoData;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;

// The sales orders page: the unit's orders (search text, situation) and one order's card: its header (the
// date the client asked for, the client's own order number, who pays the freight, and the shared sales
// header: channel, client, seller, price table, condition), its lines through the order's line dialog (with
// bonus), the total, the note and the history. Only a draft is changed and deleted; a draft is released,
// and an open order is finished (what was left closed with a reason each) or reversed.
class TVendaPedidoForm final
    : public TfrmDocumentoVenda<TVendaPedido, TVendaPedidoItemListagem, TVendaPedidoItem>
{
    Q_OBJECT

public:
    TVendaPedidoForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    ~TVendaPedidoForm() override;

    static TDescritorPagina Descritor();

    // The form definition, by name.
    TCampoMarcacao *chkDataPedidaCliente = nullptr;
    TCampoData *dtpDataPedidaCliente = nullptr;
    QLabel *lblNumeroPedidoCliente = nullptr;
    TCampoTexto *edtNumeroPedidoCliente = nullptr;
    QLabel *lblFrete = nullptr;
    TCampoLista *cmbFrete = nullptr;

    QLabel *lblAjudaItens = nullptr;

    TBotao *btnLiberar = nullptr;
    TBotao *btnFinalizar = nullptr;
    TBotao *btnEstornar = nullptr;

public Q_SLOTS:
    void btnLiberarClick() { LiberarPedido(); }
    void btnFinalizarClick() { FinalizarPedido(); }
    void btnEstornarClick() { EstornarPedido(); }

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void AposMostrarRegistro(const TVendaPedido &APedido) override;

    QList<TVendaPedidoItemListagem> ListarRegistros(bool &ATemProximaPagina) override;
    TVendaPedido ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TVendaPedido GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId, VersaoDoAlvo(AId)); }
    void MostrarCamposDaPagina(const TVendaPedido &APedido) override;
    void MostrarHistorico() override;

private:
    void CriarSecaoDados();
    void CriarSecaoItens();
    void CriarAcoes();

    void LiberarPedido();
    void FinalizarPedido();
    void EstornarPedido();
    // The shown order, when it is stored and in ASituacao, the right ADireito is held and nothing runs.
    const TVendaPedido *PedidoParaAcao(const QString &ASituacao, const QString &ADireito) const;
    // The closing reasons, read from the server the first time they are needed.
    const QList<TVendaOpcaoCabecalho> &MotivosEncerramento();
    void CarregarMotivosBonificacao();

    void AtualizarDataPedida();
    TVendaPedidoGravacao DadosGravacao(bool AInclusao) const;

    TVendaPedidoAcessoRemoto FAPI;
    QList<TVendaOpcaoCabecalho> FMotivos;
    QList<TVendaOpcaoCabecalho> FMotivosEncerramento;
};
