#pragma once

#include "framework/ui/form_base_auxiliar.h"
#include "purchasing-stock/compra_entrada_edicao.h"
#include "purchasing-stock/compra_entrada_tipos.h"
#include "purchasing-stock/compra_escolha_produto.h"

#include <QList>

class QLabel;
class QTabWidget;
class TBotao;
class TCampoLista;
class TCampoTexto;
class TCampoTextoLongo;
class TCompraEntradaAcessoRemoto;
class TCompraEntradaProdutoFontePesquisa;
class TEditorRastreabilidade;
class TGradeCelulasEditaveis;
class TPainelSuperficie;
class TPesquisaFrame;

// The modal dialog that adds or edits one line of a goods receipt's document: the product and presentation,
// what really arrived, the price the document charged, the receiving location, the purchase order item it
// fulfils, the CFOP and the taxes as the invoice shows them, and the lots and serial numbers of a traced
// product (tab "Lotes e séries"). It is also where an invoice line the server did not match gets its
// catalogue product. What it does not edit (the supplier's code and description, fiscal codes, tax records,
// invoice lots, the line's charges, remarks) passes through from the line handed in.
class TfrmCompraEntradaItem final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TfrmCompraEntradaItem(QWidget *AOwner = nullptr);

    // Shows ALinha (ANovo: a line being added) over the products AAPI offers, the locations ALocais and the
    // supplier's pending order items AItensPendentes; on Confirmar replaces ALinha with the line typed and
    // answers true; on Cancelar ALinha stays as it was. A null AAPI raises EArgumentNilException "AAPI".
    static bool Execute(QWidget *AOwner, const TCompraEntradaAcessoRemoto *AAPI,
                        const QList<TCompraEntradaOpcaoLocal> &ALocais,
                        const QList<TCompraEntradaItemPendentePedido> &AItensPendentes,
                        TCompraEntradaLinha &ALinha, bool ANovo);

    // The product lookup over AAPI's products (not owned), through a source of this dialog's own, and the
    // options the page read.
    void Configurar(const TCompraEntradaAcessoRemoto *AAPI, const QList<TCompraEntradaOpcaoLocal> &ALocais,
                    const QList<TCompraEntradaItemPendentePedido> &AItensPendentes);
    // A new line, an invoice line without product, or a stored line: its product with only the line's
    // presentation until the product is picked again, then its location, order item, values, lots and
    // serials.
    void MostrarLinha(const TCompraEntradaLinha &ALinha, bool ANovo);
    // The line handed in with what the editors hold, as LinhaConfirmadaEntrada makes it: what arrived
    // changes only when the quantity, presentation, lots or serials were edited, and a typed quantity is
    // what was charged too only while nothing told the two apart; lots and serials only where the product
    // controls stock and them; a link to an order item no longer pending is dropped. What does not read
    // counts 0.
    TCompraEntradaLinha LinhaDigitada() const;

    QTabWidget *pgcLinha = nullptr;
    QWidget *tabItem = nullptr;
    QWidget *tabRastreio = nullptr;
    QLabel *lblProduto = nullptr;
    TPesquisaFrame *fraProduto = nullptr;
    QLabel *lblApresentacao = nullptr;
    TCampoLista *cmbApresentacao = nullptr;
    QLabel *lblQuantidade = nullptr;
    TCampoTexto *edtQuantidade = nullptr;
    QLabel *lblPrecoUnitario = nullptr;
    TCampoTexto *edtPrecoUnitario = nullptr;
    QLabel *lblLocalEstoque = nullptr;
    TCampoLista *cmbLocalEstoque = nullptr;
    QLabel *lblPedido = nullptr;
    TCampoLista *cmbPedido = nullptr;
    QLabel *lblCFOP = nullptr;
    TCampoTexto *edtCFOP = nullptr;
    QLabel *lblTributos = nullptr;
    QLabel *lblIPI = nullptr;
    TCampoTexto *edtIPI = nullptr;
    QLabel *lblICMS = nullptr;
    TCampoTexto *edtICMS = nullptr;
    QLabel *lblICMSST = nullptr;
    TCampoTexto *edtICMSST = nullptr;
    QLabel *lblAjudaTributos = nullptr;
    TEditorRastreabilidade *pnlRastreabilidade = nullptr;
    TPainelSuperficie *pnlLotes = nullptr;
    TGradeCelulasEditaveis *grdLotes = nullptr;
    TBotao *btnAdicionarLote = nullptr;
    TBotao *btnExcluirLote = nullptr;
    TPainelSuperficie *pnlSeries = nullptr;
    TCampoTextoLongo *memSeries = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    // The focus starts on the shown tab's first field, not on the tabs themselves.
    void AoMostrar() override;
    void ConfigurarValidacao() override;
    // A lot cell still being typed keeps its text before the rules read the grid.
    void AntesDeConfirmar() override;
    // A refusal shows the tab that holds what to mend: the traceability tab while its rules fail.
    void ConfirmarDialogo() override;

private:
    void fraProdutoChange();
    void cmbPedidoChange();
    bool PedidoSelecionado(TCompraEntradaItemPendentePedido &AItem) const;
    bool LocalSelecionado(TCompraEntradaOpcaoLocal &ALocal) const;
    void PreencherLocais(int AIdSelecionado);
    void PreencherPedidos(qint64 AIdSelecionado);
    void DisporRastreabilidade();
    bool LerQuantidade(TNumeroDecimal &AQuantidade) const;
    // The line handed in with every editor's value as read, before LinhaConfirmadaEntrada.
    TCompraEntradaLinha LinhaDosEditores() const;
    // A line whose received side is the entry's (RecebidoGuardado) and still as shown: its quantity is what
    // the entry holds (a count of 0 included), not for the quantity's rule to refuse, and its lots and
    // serials close with its received lines' own base quantities.
    bool RecebidoIntocado() const;
    bool NadaRecebidoIntocado() const;
    bool LerRecebido(TNumeroDecimal &AQuantidade, TNumeroDecimal &AFator) const;
    bool RegraQuantidade() const;
    bool RegraLotes() const;
    bool RegraSeries() const;

    QList<TCompraEntradaOpcaoLocal> FLocais;
    QList<TCompraEntradaItemPendentePedido> FItensPendentes;
    TCompraEntradaLinha FLinhaOriginal;
    bool FNovo = false;
    // Its ProdutoDaLinha lets the line open without asking the server and keep its presentation after a
    // search replaces the source's cache.
    TEscolhaProdutoCompra<TCompraEntradaProdutoFontePesquisa, TCompraEntradaOpcaoProduto> FEscolha;
};
