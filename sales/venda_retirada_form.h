#pragma once

#include "framework/ui/lista_filhos.h"
#include "sales/venda_documento_finalizada_form.h"
#include "sales/venda_retirada_acesso_remoto.h"
#include "sales/venda_retirada_venda_fonte_pesquisa.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <QStringList>

#include <memory>

class QLabel;
class TBotao;
class TCampoData;
class TCampoMarcacao;
class TCampoTexto;
class TCampoTextoLongo;
class TPesquisaFrame;
class TSecaoLinhas;

// One line of the sale being delivered, as the page's grid holds it: the sale's line and what the person
// typed in "Levando" (kept as typed, so a text that is not a number is told as such when saving).
struct TLinhaRetiradaTela
{
    TVendaRetiradaItemVenda Item;
    QString Levando;
};

// The pick-ups: the goods of a finished sale that the client takes away, when the company uses the pick-up
// step. A pending pick-up keeps them reserved for the client; finishing it makes them delivered, after which
// the sale can no longer be reversed. The person chooses the sale, types how much of each line is leaving now
// (every line starts at what is still to separate), and saves; nothing is saved or finished while the server
// names an impediment.
class TVendaRetiradaForm final
    : public TfrmDocumentoVendaFinalizada<TVendaRetirada, TVendaRetiradaItemListagem, TVendaRetiradaVenda>
{
    Q_OBJECT

public:
    TVendaRetiradaForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    ~TVendaRetiradaForm() override;

    static TDescritorPagina Descritor();

    const QList<TLinhaRetiradaTela> &Linhas() const { return FLinhas->Lista().Itens(); }

    // The form definition, by name.

    TCampoTexto *edtObservacao = nullptr;
    TSecaoLinhas *FSecaoItens = nullptr;
    QLabel *lblAjudaItens = nullptr;

protected:
    void CriarControles() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void PrepararNovo() override;

    QList<TVendaRetiradaItemListagem> ListarRegistros(bool &ATemProximaPagina) override;
    TVendaRetirada ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TVendaRetirada GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId, VersaoDoAlvo(AId)); }
    void MostrarCamposDaPagina(const TVendaRetirada &ARetirada) override;
    void MostrarVendaEscolhida(const TVendaRetiradaVenda &AVenda) override { MostrarVenda(AVenda, true); }
    QString DescricaoLinha(const TVendaRetiradaItemListagem &ALinha) const override;
    // A save that left a line's rest under one step of its presentation out says why.
    void AposGravar() override;

private:
    void CriarFiltros();
    void CriarSecaoDados();
    void CriarSecaoItens();

    // The sale part: its fields and message, and its lines, each at its whole "A separar" when
    // APreencherComSaldo, else at what the pick-up shown takes of it.
    void MostrarVenda(const TVendaRetiradaVenda &AVenda, bool APreencherComSaldo);
    void DefinirMensagem(const QString &ATexto, int APaleta);
    void AtualizarAjudaItens();
    // The line checks before a save, in order; the first failure raises EInvalidOperation.
    void ValidarQuantidades() const;

    TVendaRetiradaAcessoRemoto FAPI;
    std::shared_ptr<TVendaRetiradaVendaFontePesquisa> FVendaFonte;
    std::unique_ptr<TGradeFilhos<TLinhaRetiradaTela>> FLinhas;
    // What the save being made leaves out of the pick-up, told once it went through.
    QStringList FRestosForaDaRetirada;
};
