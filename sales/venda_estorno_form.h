#pragma once

#include "sales/venda_documento_finalizada_form.h"
#include "sales/venda_estorno_acesso_remoto.h"
#include "sales/venda_estorno_venda_fonte_pesquisa.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <memory>

class QLabel;
class TBotao;
class TCampoData;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;
class TCampoTextoLongo;
class TPesquisaFrame;

// The sale reversals: a pending reversal names a finished sale and a reason, may be changed or deleted, and
// is finished on purpose, when the server gives the goods back to stock at their cost, cancels the
// receivables and marks the sale reversed. The page shows, for the sale chosen, either why it can no longer
// be reversed (the server's impediment) or what finishing will do, and saves or finishes nothing while an
// impediment stands.
class TVendaEstornoForm final
    : public TfrmDocumentoVendaFinalizada<TVendaEstorno, TVendaEstornoItemListagem, TVendaEstornoVenda>
{
    Q_OBJECT

public:
    TVendaEstornoForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    ~TVendaEstornoForm() override;

    static TDescritorPagina Descritor();

    // The form definition, by name.
    TCampoLista *cmbMotivoConsulta = nullptr;

    TCampoLista *cmbMotivo = nullptr;
    TCampoTexto *edtTextoComplementar = nullptr;

protected:
    void CriarControles() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void PrepararNovo() override;
    void PrepararEdicao() override;

    QList<TVendaEstornoItemListagem> ListarRegistros(bool &ATemProximaPagina) override;
    TVendaEstorno ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TVendaEstorno GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId, VersaoDoAlvo(AId)); }
    void MostrarCamposDaPagina(const TVendaEstorno &AEstorno) override;
    void LimparCamposDaPagina() override;
    void MostrarVendaEscolhida(const TVendaEstornoVenda &AVenda) override { MostrarVenda(AVenda); }
    QString DescricaoLinha(const TVendaEstornoItemListagem &ALinha) const override;

private:
    void CriarFiltros();
    void CriarSecaoDados();

    void CarregarMotivos();
    void PreencherMotivos(int AIdMotivo, const QString &ADescricao);
    int IdMotivoEscolhido() const;
    void MostrarVenda(const TVendaEstornoVenda &AVenda);

    TVendaEstornoAcessoRemoto FAPI;
    std::shared_ptr<TVendaEstornoVendaFontePesquisa> FVendaFonte;
    QList<TVendaEstornoOpcaoMotivo> FMotivos;
    bool FMotivosCarregados = false;
};
