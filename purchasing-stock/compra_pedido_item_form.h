#pragma once

#include "framework/ui/form_base_auxiliar.h"
#include "purchasing-stock/compra_escolha_produto.h"
#include "purchasing-stock/compra_pedido_tipos.h"

class QLabel;
class TCampoData;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;
class TCompraPedidoAcessoRemoto;
class TCompraPedidoProdutoFontePesquisa;
class TPainelSuperficie;
class TPesquisaFrame;

// The modal dialog that adds or edits one negotiated line of a purchase order: product, presentation,
// quantity, unit price, an optional delivery date and an observation. It asks the server only through its
// own product source, whose cache starts empty at each opening.
class TCompraPedidoItemForm final : public TfrmFormBaseAuxiliar
{
    Q_OBJECT

public:
    explicit TCompraPedidoItemForm(QWidget *AOwner = nullptr);

    // Shows AItem (ANovo: a line being added, every editor empty) over the products AAPI offers; on
    // Confirmar replaces AItem with the line typed and answers true; on Cancelar AItem stays as it was. A
    // null AAPI raises EArgumentNilException "AAPI".
    static bool Execute(QWidget *AOwner, const TCompraPedidoAcessoRemoto *AAPI, TCompraPedidoItem &AItem,
                        bool ANovo);

    // The product lookup over AAPI's products (not owned), through a source of this dialog's own.
    void ConfigurarProdutos(const TCompraPedidoAcessoRemoto *AAPI);
    // A stored line (IdProduto above 0) opens as stored: its product, and its presentation, rebuilt from the
    // line when the source no longer offers them; the quantity as stored, even with more decimals than the
    // presentation allows (the quantity's rule then asks for a valid one). A line without product leaves
    // the editors empty.
    void CarregarItem(const TCompraPedidoItem &AItem);
    // The line the editors hold, with its base quantity and total; Sequencia and QuantidadeBaseRecebida 0.
    TCompraPedidoItem LerItem() const;
    // The quantity typed x the price typed, rounded to money (what does not read counts 0).
    TNumeroDecimal CalcularTotal() const;

    QLabel *lblProduto = nullptr;
    TPesquisaFrame *fraProduto = nullptr;
    QLabel *lblApresentacao = nullptr;
    TCampoLista *cmbApresentacao = nullptr;
    QLabel *lblPrecoUnitario = nullptr;
    TCampoTexto *edtPrecoUnitario = nullptr;
    QLabel *lblQuantidade = nullptr;
    TCampoTexto *edtQuantidade = nullptr;
    QLabel *lblTotalItem = nullptr;
    TPainelSuperficie *pnlDetalhe = nullptr;
    QLabel *lblPrevistoPara = nullptr;
    TCampoMarcacao *chkPrevistoPara = nullptr;
    TCampoData *dtpPrevistoPara = nullptr;
    QLabel *lblObservacao = nullptr;
    TCampoTexto *edtObservacao = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;

private:
    void fraProdutoChange();
    void chkPrevistoParaClick();
    void AtualizarTotal();
    void PreencherApresentacoes(int AIdProdutoApresentacao);

    // Its ProdutoDaLinha: when the source no longer offers the line's product it is this; when it offers the
    // product without the line's presentation, that presentation is added to the offered ones, so the line
    // opens and saves as stored instead of falling on another presentation with its quantity and price.
    TEscolhaProdutoCompra<TCompraPedidoProdutoFontePesquisa, TCompraPedidoOpcaoProduto> FEscolha;
};
