#pragma once

#include "catalog/condicao_pagamento_acesso_remoto.h"
#include "catalog/configuracao_form_base.h"
#include "catalog/configuracao_venda_acesso_remoto.h"
#include "catalog/funcao_operacional_acesso_remoto.h"
#include "framework/ui/combo_selecao_por_id.h"

class QLabel;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;

// The sale settings of the current company: discounts, quotes and due dates, the seller, the sale screen and
// the sales order. A seller function or default payment term that became inactive stays in its list, marked
// " (inativa)" and selected, so saving the settings does not change it.
class TConfiguracaoVendaForm final : public TfrmConfiguracaoBase
{
    Q_OBJECT

public:
    TConfiguracaoVendaForm(QWidget *AOwner, THTTP *AHTTP,
                           std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                           const QStringList &APermissoes, bool AAdministradorSistema);

    static TDescritorPagina Descritor();

    const TConfiguracaoVenda &Configuracao() const { return FConfiguracao; }

    // The form definition, by name.
    TSecaoEdicao FSecaoDesconto;
    TSecaoEdicao FSecaoOrcamento;
    TSecaoEdicao FSecaoVendedor;
    TSecaoEdicao FSecaoVenda;
    TSecaoEdicao FSecaoPedido;
    TCampoLista *cmbFormaDesconto = nullptr;
    QLabel *lblAjudaFormaDesconto = nullptr;
    TCampoTexto *edtDescontoMaximo = nullptr;
    TCampoTexto *edtValidadeOrcamento = nullptr;
    TCampoLista *cmbAjusteVencimento = nullptr;
    TCampoLista *cmbFuncaoVendedor = nullptr;
    TCampoMarcacao *chkPermiteTrocarTabelaPreco = nullptr;
    TCampoMarcacao *chkPermiteTrocarCondicao = nullptr;
    TCampoLista *cmbCondicaoPadrao = nullptr;
    TCampoMarcacao *chkUsaComplementoItem = nullptr;
    TCampoLista *cmbImpressaoComplemento = nullptr;
    TCampoMarcacao *chkUsaEtapaRetirada = nullptr;
    TCampoLista *cmbFaltaEstoque = nullptr;
    TCampoLista *cmbReservadoBalcao = nullptr;
    TCampoLista *cmbDistribuicao = nullptr;
    TCampoLista *cmbFretePadrao = nullptr;

protected:
    void CriarControles() override;
    void Carregar() override;
    void Salvar() override;
    QString MensagemGravada() const override;
    void AplicarSomenteLeitura() override;

private:
    void Mostrar(const TConfiguracaoVenda &AConfiguracao);
    void AtualizarAjudaDesconto();
    void AtualizarImpressao();

    TConfiguracaoVendaAcessoRemoto FAPI;
    TFuncaoOperacionalAcessoRemoto FFuncaoAPI;
    TCondicaoPagamentoAcessoRemoto FCondicaoAPI;
    TConfiguracaoVenda FConfiguracao;
    QList<TComboSelecaoPorIdItem> FFuncoesAtivas;   // the "none" item first
    QList<TComboSelecaoPorIdItem> FCondicoesAtivas; // the "none" item first
};
