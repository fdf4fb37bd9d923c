#pragma once

#include "framework/ui/lista_filhos.h"
#include "sales/venda_cabecalho.h"
#include "sales/venda_documento_form.h"
#include "sales/venda_orcamento_acesso_remoto.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <memory>

class QLabel;
class TCampoData;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;
class TCampoTextoLongo;
class TPainelSuperficie;
class TPesquisaFrame;
class TSecaoLinhas;

// The sales quotes page: the unit's quotes (search text, situation, only the valid ones) and one quote's
// card: its header (validity, channel, client, seller, price table, condition: the shared sales header), its
// lines through the quote's line dialog, the consumer without a registered client, the discount and totals,
// the note and the history. A draft is changed, deleted and issued; an issued quote is only changed; a won
// one only looked at.
class TVendaOrcamentoForm final
    : public TfrmDocumentoVenda<TVendaOrcamento, TVendaOrcamentoItemListagem, TVendaOrcamentoItem>
{
    Q_OBJECT

public:
    TVendaOrcamentoForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    ~TVendaOrcamentoForm() override;

    static TDescritorPagina Descritor();

    // The form definition, by name.
    TCampoMarcacao *chkSomenteVigentes = nullptr;

    QLabel *lblValidade = nullptr;
    TCampoData *dtpValidade = nullptr;

    QLabel *lblAjudaItens = nullptr;

    QLabel *lblConsumidorNome = nullptr;
    TCampoTexto *edtConsumidorNome = nullptr;
    QLabel *lblConsumidorTelefone = nullptr;
    TCampoTexto *edtConsumidorTelefone = nullptr;
    QLabel *lblConsumidorEmail = nullptr;
    TCampoTexto *edtConsumidorEmail = nullptr;

    TBotao *btnEmitir = nullptr;

public Q_SLOTS:
    void btnEmitirClick() { EmitirOrcamento(); }

protected:
    void CriarControles() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void PrepararNovo() override;
    void AposMostrarRegistro(const TVendaOrcamento &AOrcamento) override;

    QList<TVendaOrcamentoItemListagem> ListarRegistros(bool &ATemProximaPagina) override;
    TVendaOrcamento ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TVendaOrcamento GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId, VersaoDoAlvo(AId)); }
    void MostrarCamposDaPagina(const TVendaOrcamento &AOrcamento) override;
    void LimparCamposDaPagina() override;
    void MostrarHistorico() override;

private:
    void CriarSecaoDados();
    void CriarSecaoItens();
    void CriarSecaoConsumidor();
    void CriarCabecalho();

    void EmitirOrcamento();
    TVendaOrcamentoGravacao DadosGravacao(bool AInclusao) const;
    void MostrarValidade();

    TVendaOrcamentoAcessoRemoto FAPI;
    // The day the validity field shows for a stored quote without a validity date (today when it was shown);
    // null for a quote with one. While the field still shows it, the save sends no date.
    QDate FValidadeMostradaSemData;
};
