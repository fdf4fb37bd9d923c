#pragma once

#include "catalog/configuracao_compra_acesso_remoto.h"
#include "catalog/configuracao_compra_tipos.h"
#include "framework/ui/lista_filhos.h"
#include "framework/ui/pesquisa_tipos.h"
#include "purchasing-stock/compra_documento_form.h"
#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "purchasing-stock/compra_entrada_edicao.h"
#include "purchasing-stock/compra_nfe_acesso_remoto.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <QTime>

#include <memory>

class QLabel;
class QMenu;
class QTableWidget;
class TCampoData;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;
class TCampoTextoLongo;
class TPesquisaFrame;
class TSecaoLinhas;
class TSecaoRecolhivel;

// The goods receipts of the unit: the list (search text, situation) and one entry's card: the supplier and
// the receipt date, the documents that came with the goods (each with its lines and instalments, edited one
// at a time), the totals, the history and the observation. Only a pending entry is changed or deleted. From
// the footer a pending entry is counted (when the unit counts) and finished through the divergences it would
// record, and a finished one reversed with a reason; "Novo" also creates an entry from a supplier's NF-e
// XML. The server decides every situation and the page shows what it answers.
class TCompraEntradaForm final
    : public TfrmDocumentoCompra<TCompraEntrada, TCompraEntradaItemListagem, TCompraEntradaLinha,
                                 TCompraDocumentoGravacaoParcela>
{
    Q_OBJECT

public:
    TCompraEntradaForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    ~TCompraEntradaForm() override;

    static TDescritorPagina Descritor();

    // The unit's receiving mode, read once when the page was made (empty when it could not be read: no
    // counting).
    const TConfiguracaoCompra &ModoEntrada() const { return FModoEntrada; }
    // The documents as the editor holds them (the one on screen as last stored), and the one on screen.
    const QList<TCompraEntradaDocumento> &Documentos() const { return FDocumentos; }
    int IndiceDocumento() const { return FIndiceDocumento; }
    // The lines and instalments of the document on screen.
    const QList<TCompraEntradaLinha> &Linhas() const { return FLinhas; }
    const QList<TCompraDocumentoGravacaoParcela> &Parcelas() const { return FParcelas; }
    const QList<TCompraEntradaOpcaoLocal> &Locais() const { return FLocais; }
    const QList<TCompraEntradaItemPendentePedido> &ItensPendentes() const { return FItensPendentes; }

    // The form definition, by name.
    QLabel *lblRecebidoEm = nullptr;
    TCampoData *dtpRecebidoEm = nullptr;

    TSecaoEdicao FSecaoDocumento;
    QTableWidget *grdSecaoDocumento = nullptr;
    TBotao *btnAdicionarDocumento = nullptr;
    TBotao *btnRemoverDocumento = nullptr;
    QLabel *lblTipoDocumento = nullptr;
    TCampoLista *cmbTipoDocumento = nullptr;
    QLabel *lblSerieDocumento = nullptr;
    TCampoTexto *edtSerieDocumento = nullptr;
    QLabel *lblNumeroDocumento = nullptr;
    TCampoTexto *edtNumeroDocumento = nullptr;
    QLabel *lblEmitidoEm = nullptr;
    TCampoData *dtpEmitidoEm = nullptr;
    QLabel *lblChaveAcesso = nullptr;
    TCampoTexto *edtChaveAcesso = nullptr;

    TBotao *btnTrazerItensPedidos = nullptr;

    TCampoMarcacao *chkSemPagamento = nullptr;

    QLabel *lblDesconto = nullptr;
    TCampoTexto *edtDesconto = nullptr;
    QLabel *lblTotalDocumento = nullptr;
    QLabel *lblTotalEntrada = nullptr;

    TBotao *btnConferir = nullptr;
    TBotao *btnFinalizar = nullptr;
    QMenu *FMenuNovo = nullptr;

public Q_SLOTS:
    void btnFinalizarClick();
    void btnEstornarClick();
    void btnConferirClick();
    void FItemImportarXMLClick();
    void fraFornecedorChange();
    void btnAdicionarDocumentoClick();
    void btnRemoverDocumentoClick();
    void cmbTipoDocumentoChange();
    void btnTrazerItensPedidosClick();
    void btnGerarParcelasClick() override;
    void chkSemPagamentoClick();
    // Discount, freight, insurance and other charges.
    void edtValorChange() override;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void PrepararNovo() override;
    void PrepararEdicao() override;

    QList<TCompraEntradaItemListagem> ListarRegistros(bool &ATemProximaPagina) override;
    TCompraEntrada ObterRegistro(qint64 AId) override;
    TCompraEntrada GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId, VersaoDoAlvo(AId)); }
    void MostrarRegistro(const TCompraEntrada &AEntrada) override;
    void AposCarregarRegistro(const TCompraEntrada &AEntrada) override;
    void LimparEditores() override;

private:
    void CriarSecaoDados();
    void CriarSecaoDocumentos();
    void CriarSecaoItens();
    void CriarSecaoPagamento();
    void CriarSecaoTotais();
    void CriarAcoes();

    void CarregarLocais();
    void CarregarItensPendentes();
    // Puts document AIndice on screen (its editors, lines and instalments) and selects it.
    void MostrarDocumento(int AIndice);
    // The editors into the document on screen.
    void GuardarDocumento();
    // Another document selected: the one on screen is kept first.
    void SelecionarDocumento(int AIndice);
    TEncargosEntrada Encargos() const;
    QString TipoDocumentoSelecionado() const;
    TDadosVerificacaoDocumentoEntrada DadosDocumentoNaTela() const;
    void AtualizarTotais();
    void AtualizarBotoesDocumento();
    void AtualizarAuditoria(const TCompraEntrada &AEntrada);
    TEstadoAcaoDocumento EstadoBotao(int ABotao) const override;
    // Reads the unit's purchase settings unless already read; a failure leaves them empty (no counting) and,
    // with AAvisar, is told once.
    void LerModoEntrada(bool AAvisar);
    TCompraEntradaGravacao DadosGravacao(bool AInclusao);

    TCompraEntradaAcessoRemoto FAPI;
    TCompraNFeAcessoRemoto FAPINFe;
    TConfiguracaoCompraAcessoRemoto FConfiguracaoAPI;
    TConfiguracaoCompra FModoEntrada;
    bool FModoEntradaLido = false;
    bool FFalhaModoAvisada = false;

    QList<TCompraEntradaDocumento> FDocumentos;
    int FIndiceDocumento = 0;
    QList<TCompraEntradaLinha> FLinhas;
    QList<TCompraDocumentoGravacaoParcela> FParcelas;
    QList<TCompraEntradaOpcaoLocal> FLocais;
    bool FLocaisCarregados = false;
    QList<TCompraEntradaItemPendentePedido> FItensPendentes;
    bool FCarregandoDocumento = false;
    bool FMostrandoEntrada = false;
    // The supplier the lines' order items belong to.
    int FIdFornecedor = 0;
    // The times of day kept while the date fields show only the day.
    QTime FHoraRecebimento;
    QTime FHoraEmissao;

    std::unique_ptr<TGradeFilhos<TCompraEntradaDocumento>> FGradeDocumentos;
};
