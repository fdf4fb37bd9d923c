#pragma once

#include "sales/venda_linha_produto_form.h"

#include <QList>

class QLabel;
class QWidget;
class TPainelSuperficie;

// A document line (sale, quote, order: any type with TVendaItem's product members) as the line base edits it.
// A line without stock control carries none.
template<class T>
TVendaLinhaProduto LinhaProdutoDoItem(const T &AItem)
{
    TVendaLinhaProduto linha;
    linha.IdProduto = AItem.IdProduto;
    linha.CodigoInterno = AItem.CodigoInterno;
    linha.DescricaoProduto = AItem.DescricaoProduto;
    if constexpr (requires { AItem.ControlaEstoque; })
        linha.ControlaEstoque = AItem.ControlaEstoque;
    linha.IdProdutoApresentacao = AItem.IdProdutoApresentacao;
    linha.DescricaoApresentacao = AItem.DescricaoApresentacao;
    linha.SiglaUnidadeMedida = AItem.SiglaUnidadeMedida;
    linha.CasasDecimaisQuantidade = AItem.CasasDecimaisQuantidade;
    linha.FatorConversao = AItem.FatorConversao;
    if constexpr (requires { AItem.SiglaUnidadeBase; })
        linha.SiglaUnidadeBase = AItem.SiglaUnidadeBase;
    linha.QuantidadeApresentacao = AItem.QuantidadeApresentacao;
    linha.QuantidadeBase = AItem.QuantidadeBase;
    linha.PrecoTabela = AItem.PrecoTabela;
    linha.PrecoVendido = AItem.PrecoVendido;
    linha.TotalItem = AItem.TotalItem;
    linha.DescontoMaximo = AItem.DescontoMaximo;
    linha.Complemento = AItem.Complemento;
    linha.Observacao = AItem.Observacao;
    return linha;
}

// The edited line's product members written back into AItem; its id, sequence and everything else stay.
template<class T>
void CopiarLinhaProdutoParaItem(const TVendaLinhaProduto &ALinha, T &AItem)
{
    AItem.IdProduto = ALinha.IdProduto;
    AItem.CodigoInterno = ALinha.CodigoInterno;
    AItem.DescricaoProduto = ALinha.DescricaoProduto;
    if constexpr (requires { AItem.ControlaEstoque; })
        AItem.ControlaEstoque = ALinha.ControlaEstoque;
    AItem.IdProdutoApresentacao = ALinha.IdProdutoApresentacao;
    AItem.DescricaoApresentacao = ALinha.DescricaoApresentacao;
    AItem.SiglaUnidadeMedida = ALinha.SiglaUnidadeMedida;
    AItem.CasasDecimaisQuantidade = ALinha.CasasDecimaisQuantidade;
    AItem.FatorConversao = ALinha.FatorConversao;
    if constexpr (requires { AItem.SiglaUnidadeBase; })
        AItem.SiglaUnidadeBase = ALinha.SiglaUnidadeBase;
    AItem.QuantidadeApresentacao = ALinha.QuantidadeApresentacao;
    AItem.QuantidadeBase = ALinha.QuantidadeBase;
    AItem.PrecoTabela = ALinha.PrecoTabela;
    AItem.PrecoVendido = ALinha.PrecoVendido;
    AItem.TotalItem = ALinha.TotalItem;
    AItem.DescontoMaximo = ALinha.DescontoMaximo;
    AItem.Complemento = ALinha.Complemento;
    AItem.Observacao = ALinha.Observacao;
}

// The look the document line dialogs share on top of the line base: each card opens with its title
// ("Produto e valores", "Informações do item"), the line total is the highlight of the first card, written
// as money ("R$ 1.234,50"), and the product's search button is an icon. The detail card's rows are stacked
// on show from the rows each dialog declares, so a hidden row leaves no gap.
class TVendaLinhaCartoesForm : public TVendaLinhaProdutoForm
{
    Q_OBJECT

public:
    explicit TVendaLinhaCartoesForm(QWidget *AOwner = nullptr);

    QLabel *pnlProdutoValoresCabecalho = nullptr;
    QLabel *pnlInformacoesCabecalho = nullptr;
    TPainelSuperficie *pnlTotalItemDestaque = nullptr;
    QLabel *lblTotalItemCaption = nullptr;

protected:
    // One row of the detail card: its captions on top, its fields below them; a row whose Visivel is false
    // takes no room.
    struct TLinhaDetalhe
    {
        QList<QWidget *> Rotulos;
        QList<QWidget *> Campos;
        bool Visivel = true;
    };

    void CriarControles() override;
    void AoFicarPronto() override;
    void AplicarLayout() override;
    void ExibirTotalItem(const TNumeroDecimal &ATotal) override;

    // The card's top where its first row starts, under the title.
    static int TopoPrimeiraLinhaDetalhe();
    // Lays ALinhas out from the card's top, the note last, and fits the card and the dialog to them.
    void EmpilharLinhasDetalhe(const QList<TLinhaDetalhe> &ALinhas);
};
