#pragma once

#include "catalog/canal_venda_acesso_remoto.h"
#include "catalog/tabela_preco_acesso_remoto.h"
#include "framework/ui/form_base_cadastro.h"
#include "shell/janela_principal_criacao_paginas.h"

class QLabel;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;

// The sales channels: the buyer presence the invoice requires, the marketplace that intermediates a sale
// (its CNPJ and the company's shop there, editable only while the box is ticked) and an optional price table
// of the channel, picked among the active tables loaded once for the life of the page.
class TCanalVendaForm final : public TfrmCadastro<TCanalVenda>
{
    Q_OBJECT

public:
    TCanalVendaForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    static TDescritorPagina Descritor();

    // The form definition, by name.
    TSecaoEdicao FSecaoDados;
    QLabel *lblDescricao = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;
    TCampoMarcacao *chkCanalPadrao = nullptr;
    QLabel *lblIndicadorPresenca = nullptr;
    TCampoLista *cmbIndicadorPresenca = nullptr;
    QLabel *lblAjudaIndicadorPresenca = nullptr;
    TCampoMarcacao *chkIntermediado = nullptr;
    QLabel *lblCNPJIntermediador = nullptr;
    TCampoTexto *edtCNPJIntermediador = nullptr;
    QLabel *lblIdentificacaoIntermediador = nullptr;
    TCampoTexto *edtIdentificacaoIntermediador = nullptr;
    QLabel *lblTabelaPreco = nullptr;
    TCampoLista *cmbTabelaPreco = nullptr;
    QLabel *lblAjudaTabelaPreco = nullptr;
    TCampoMarcacao *chkExigeIdExterno = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void CarregarRegistro() override;
    void PrepararNovo() override;
    void PrepararEdicao() override;

    QList<TCanalVenda> ListarRegistros(bool &ATemProximaPagina) override;
    TCanalVenda ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TCanalVenda GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TCanalVenda &ACanal) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TCanalVenda &ACanal) const override { return ACanal.Descricao; }

private:
    // The active price tables, asked once; a failure leaves them to the next attempt.
    void CarregarTabelas();
    // "(sem tabela própria)" and the active tables, then the channel's own table when it is not among them
    // (fetched on its own and marked " (inativa)" when inactive; ADescricaoTabela, as the channel read it,
    // when the API no longer finds it), so a channel keeps its table when saved; AIdTabela is selected.
    void PreencherListaTabelas(int AIdTabela, const QString &ADescricaoTabela);
    // Unticking the marketplace box while editing empties its two fields; both are editable only while it is
    // ticked.
    void AplicarIntermediado();

    TCanalVendaAcessoRemoto FAPI;
    TTabelaPrecoAcessoRemoto FAPITabelaPreco;
    bool FListasCarregadas = false;
    QList<TTabelaPreco> FTabelasDisponiveis;
};
