#pragma once

#include "framework/ui/form_base_cadastro.h"
#include "framework/ui/lista_filhos.h"
#include "sales/venda_pedido_acesso_remoto.h"
#include "shell/janela_principal_criacao_paginas.h"

#include <memory>

class QLabel;
class TBotao;
class TCampoMarcacao;
class TCampoTexto;
class TCampoTextoLongo;
class TSecaoLinhas;

// The order book: the released orders that still owe goods, oldest release first, each with what its lines
// ordered, got, still owe, hold reserved and wait for without reservation, and what the unit has free. The
// page only reads; with the distribution right a person asks the server to reserve free stock for the order
// shown or to share it among every waiting order. An entry is opened from the list: the detail is the book's
// row itself.
class TVendaPedidoCarteiraForm final : public TfrmCadastro<TVendaPedidoNaCarteira>
{
    Q_OBJECT

public:
    TVendaPedidoCarteiraForm(QWidget *AOwner, THTTP *AHTTP,
                             std::shared_ptr<ISessaoContextoAutenticado> AContexto);
    ~TVendaPedidoCarteiraForm() override;

    static TDescritorPagina Descritor();

    // The form definition, by name.
    TCampoMarcacao *chkSomentePendentes = nullptr;
    TBotao *btnDistribuirTudo = nullptr;

    TSecaoEdicao FSecaoDados;
    TCampoTexto *edtCliente = nullptr;
    TCampoTexto *edtVendedor = nullptr;
    TCampoTexto *edtNumeroPedidoCliente = nullptr;
    TCampoTexto *edtDataPedida = nullptr;
    TCampoTexto *edtLiberadoEm = nullptr;
    TCampoTexto *edtDiasEmAberto = nullptr;
    TSecaoLinhas *FSecaoItens = nullptr;
    QLabel *lblAjudaItens = nullptr;
    TSecaoEdicao FSecaoObservacao;
    TCampoTextoLongo *memObservacao = nullptr;

    TBotao *btnDistribuir = nullptr;

public Q_SLOTS:
    void btnDistribuirClick();
    void btnDistribuirTudoClick();

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void AtualizarAcoes() override;
    QString IdentificacaoDoRegistro() const override;
    void AposMostrarRegistro(const TVendaPedidoNaCarteira &APedido) override;

    QList<TVendaPedidoNaCarteira> ListarRegistros(bool &ATemProximaPagina) override;
    TVendaPedidoNaCarteira ObterRegistro(qint64 AId) override;
    TVendaPedidoNaCarteira GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override;
    void MostrarRegistro(const TVendaPedidoNaCarteira &APedido) override;
    QString DescricaoRegistro(const TVendaPedidoNaCarteira &APedido) const override;

private:
    void CriarSecaoDados();
    void CriarSecaoItens();
    bool PodeDistribuir() const;

    TVendaPedidoAcessoRemoto FAPI;
    std::unique_ptr<TGradeFilhos<TVendaPedidoItemCarteira>> FItens;
};
