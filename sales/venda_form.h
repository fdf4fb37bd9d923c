#pragma once

#include "framework/ui/lista_filhos.h"
#include "sales/venda_acesso_remoto.h"
#include "sales/venda_cabecalho.h"
#include "sales/venda_documento_form.h"
#include "sales/venda_documento_tipos.h"
#include "sales/venda_pedido_acesso_remoto.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class TCampoLista;
class TVendaOrcamentoFontePesquisa;
class TVendaOrigemFontePesquisa;
class TVendaPedidoFontePesquisa;
class TCampoTexto;
class TCampoTextoLongo;
class TPainelSuperficie;
class TPesquisaFrame;
class TSecaoLinhas;

// The sales page: the unit's sales (search text, situation) and one sale's card: its header (channel,
// client, seller, price table, condition: the shared sales header), its lines through the sale's line
// dialog, the consumer without a registered client, the discount and totals, the instalments and the
// history. Only a pending sale is changed or deleted; one made from an order keeps the order's header. A
// pending sale is finished, and takes in or lets go of quotes, from the footer; a new one may be made from a
// quote or an open order.
class TVendaForm final : public TfrmDocumentoVenda<TVenda, TVendaItemListagem, TVendaItem>
{
    Q_OBJECT

public:
    TVendaForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    ~TVendaForm() override;

    static TDescritorPagina Descritor();

    // The finishing dialog: the server's preparation in, the instalments and the traced lines out; false
    // when cancelled. Tests put their own answer in place; a null one restores the dialog. Answers the one
    // that was in place.
    using TDialogoFinalizacao = std::function<bool(QWidget *AOwner, const TVendaPreparacaoFinalizacao &,
                                                   QList<TVendaParcela> &, QList<TVendaSaidaItem> &)>;
    static TDialogoFinalizacao DefinirDialogoFinalizacao(TDialogoFinalizacao ADialogo);

    // The consumer document is taken as a foreign one.
    bool ConsumidorEstrangeiro() const { return FConsumidorEstrangeiro; }

    // The form definition, by name.
    QLabel *lblIdExterno = nullptr;
    TCampoTexto *edtIdExterno = nullptr;

    QLabel *lblItensAjuda = nullptr;

    QLabel *lblConsumidorNome = nullptr;
    TCampoTexto *edtConsumidorNome = nullptr;
    QLabel *lblConsumidorDocumento = nullptr;
    TCampoTexto *edtConsumidorDocumento = nullptr;
    QLabel *lblConsumidorTelefone = nullptr;
    TCampoTexto *edtConsumidorTelefone = nullptr;

    TSecaoLinhas *FSecaoPagamento = nullptr;
    QLabel *lblParcelasAjuda = nullptr;

    TBotao *btnFinalizar = nullptr;
    TBotao *btnMaisAcoes = nullptr;
    QMenu *FMenuNovo = nullptr;
    QMenu *FMenuMaisAcoes = nullptr;

public Q_SLOTS:
    void edtConsumidorDocumentoExit();
    void btnFinalizarClick() { FinalizarVenda(); }
    void FItemMenuOrcamentoClick();
    void FItemMenuPedidoClick();
    void FItemTrazerOrcamentoClick();
    void FItemTirarOrcamentoClick();

protected:
    void CriarControles() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;
    void AposMostrarRegistro(const TVenda &AVenda) override;

    QList<TVendaItemListagem> ListarRegistros(bool &ATemProximaPagina) override;
    TVenda ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TVenda GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId, VersaoDoAlvo(AId)); }
    void MostrarCamposDaPagina(const TVenda &AVenda) override;
    void MostrarHistorico() override;
    // A sale made from an order keeps the order's header.
    bool CabecalhoFixo() const override { return FDocumentoAtual.IdVendaPedido > 0; }

private:
    void CriarSecaoDados();
    void CriarSecaoItens();
    void CriarSecaoConsumidor();
    void CriarSecaoPagamento();
    void CriarCabecalho();
    void CriarAcoes();

    // The sale's life cycle.
    bool PodeFinalizar() const;
    bool PodeAlterarVenda() const;
    bool PendenteMostrada() const;
    void FinalizarVenda();
    // The quote AId, chosen in the open quotes' dialog: when the last page found it past its validity, the
    // person is asked with AFinal ("Gerar a venda mesmo assim?") whether to go on.
    bool ConfirmarOrcamentoVencido(qint64 AId, const QString &AFinal);
    // The sale's attached quote to detach: the only one, or the one chosen in the dialog; 0 when cancelled.
    qint64 EscolherOrcamentoAnexado();

    void MostrarConsumidor(const TVendaConsumidor &AConsumidor);
    void MostrarParcelas();
    void AtualizarColunaRetirado();
    void AtualizarRotuloDocumento();
    void DocumentoConsumidorAlterado();
    // The key the document was last checked under: "E:" and the foreign text normalised, or "B:" and the
    // cleaned CPF/CNPJ.
    QString ChaveDocumentoConsumidor() const;
    // False when the person declines to take an invalid CPF/CNPJ as a foreign document; a foreign document
    // outside its rules raises EInvalidOpException.
    bool VerificarDocumentoConsumidor();
    TVendaGravacao DadosGravacao(bool AInclusao) const;

    TVendaAcessoRemoto FAPI;
    TVendaPedidoAcessoRemoto FPedidoAPI;
    std::shared_ptr<TVendaOrcamentoFontePesquisa> FOrcamentoFonte;
    std::shared_ptr<TVendaOrigemFontePesquisa> FOrigemFonte;
    std::shared_ptr<TVendaPedidoFontePesquisa> FPedidoFonte;
    std::unique_ptr<TGradeFilhos<TVendaParcela>> FParcelas;
    bool FConsumidorEstrangeiro = false;
    bool FVerificandoDocumento = false;
    QString FDocumentoConsumidorVerificado;
};
