/*
 * Turns the base's plain item dialog into two titled cards with the total in a panel of its own.
 * CriarControles lets the base build its controls, then shifts and reparents them; AplicarLayout,
 * which the base calls after its own styling, lays this look's fonts, colours and captions over
 * it. Because ExibirTotalItem is overridden, the base's Recalcular writes into the new panel.
 * Descendants place the detail card's rows with EmpilharLinhasDetalhe.
 */
#include "sales/venda_linha_cartoes_form.h"

#include "framework/domain/exibicao_numero.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "sales/venda_exibicao.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// The height of one row of the detail card: caption, field and the gap to the next caption.
constexpr int AlturaLinhaDetalhe = 76;
// The card's title row above its first field's caption.
constexpr int AlturaTituloCartao = 32;

} // namespace

TVendaLinhaCartoesForm::TVendaLinhaCartoesForm(QWidget *AOwner)
    : TVendaLinhaProdutoForm(AOwner)
{}

// The base goes first because the code here moves controls it has just created. From the base's
// 308 and 176, the cards end up 368 and 208 high.
void TVendaLinhaCartoesForm::CriarControles()
{
    TVendaLinhaProdutoForm::CriarControles();
    // Each card opens with its title: the base's fields move down under it.
    for (TPainelSuperficie *cartao : {pnlConteudoPrincipal(), pnlDetalhe}) {
        // Direct children alone are moved: a nested control follows its parent and would otherwise
        // shift twice. The titles are created after this loop, so they stay at the top.
        for (QWidget *controle : cartao->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            controle->move(controle->x(), controle->y() + AlturaTituloCartao);
        cartao->setFixedHeight(cartao->height() + AlturaTituloCartao);
    }
    pnlProdutoValoresCabecalho =
        Nomeado(new QLabel(u"Produto e valores"_s, pnlConteudoPrincipal()), "pnlProdutoValoresCabecalho");
    pnlProdutoValoresCabecalho->setGeometry(24, 10, 772, 24);
    pnlInformacoesCabecalho =
        Nomeado(new QLabel(u"Informações do item"_s, pnlDetalhe), "pnlInformacoesCabecalho");
    pnlInformacoesCabecalho->setGeometry(24, 10, 772, 24);

    // The total is the card's highlight: a taller panel under the prices, the warning below it.
    pnlConteudoPrincipal()->setFixedHeight(pnlConteudoPrincipal()->height() + 28);
    pnlTotalItemDestaque = Nomeado(new TPainelSuperficie(pnlConteudoPrincipal()), "pnlTotalItemDestaque");
    // Runs from 272 to 320; the warning goes from 300 down to 328 to clear it, which uses up the
    // 28 added to the card.
    pnlTotalItemDestaque->setGeometry(292, 240 + AlturaTituloCartao, 504, 48);
    lblAvisoDesconto->move(lblAvisoDesconto->x(), 296 + AlturaTituloCartao);
    lblTotalItem->setFixedHeight(40);
    auto *leiaute = new QHBoxLayout(pnlTotalItemDestaque);
    leiaute->setContentsMargins(12, 0, 12, 0);
    lblTotalItemCaption =
        Nomeado(new QLabel(u"Total do item"_s, pnlTotalItemDestaque), "lblTotalItemCaption");
    lblTotalItem->setParent(pnlTotalItemDestaque);
    leiaute->addWidget(lblTotalItemCaption);
    leiaute->addStretch();
    leiaute->addWidget(lblTotalItem);
}

void TVendaLinhaCartoesForm::AoFicarPronto()
{
    TVendaLinhaProdutoForm::AoFicarPronto();
    ConfigurarBotaoSomenteIcone(fraProduto->BotaoPesquisar(), u"DESKTOP_ICONE_ACAO_PESQUISAR"_s,
                                u"Pesquisar produto"_s);
}

void TVendaLinhaCartoesForm::AplicarLayout()
{
    TVendaLinhaProdutoForm::AplicarLayout();
    for (QLabel *titulo : {pnlProdutoValoresCabecalho, pnlInformacoesCabecalho}) {
        titulo->setFont(FonteSemibold(12));
        DefinirCorDoTexto(titulo, CorPaleta(4));
    }
    lblSubtitulo()->hide();
    lblPrecoTabela->setText(u"Preço de tabela (R$)"_s);
    lblPrecoVendido->setText(u"Preço praticado (R$)"_s);
    lblDesconto->setText(u"Desconto (%)"_s);
    for (QLabel *rotulo : {lblProduto, lblApresentacao, lblQuantidade, lblPrecoTabela, lblDesconto,
                           lblPrecoVendido, lblComplemento, lblObservacao}) {
        DefinirTamanhoFonte(rotulo, 12);
        DefinirCorDoTexto(rotulo, CorPaleta(5));
    }
    DefinirTamanhoFonte(lblAvisoDesconto, 12);
    DefinirCorDoTexto(lblAvisoDesconto, CorPaleta(15));
    pnlTotalItemDestaque->DefinirFundoDoPai(false);
    pnlTotalItemDestaque->DefinirCor(CorPaleta(14));
    pnlTotalItemDestaque->DefinirCorFundo(pnlConteudoPrincipal()->Cor());
    pnlTotalItemDestaque->DefinirRaio(8);
    DefinirCorDoTexto(lblTotalItemCaption, CorPaleta(13));
    lblTotalItem->setFont(FonteSemibold(22));
    DefinirCorDoTexto(lblTotalItem, CorPaleta(13));
    // Replaces the base's initial text, which includes a caption of its own, before the first
    // Recalcular.
    ExibirTotalItem(TNumeroDecimal::Zero());
}

void TVendaLinhaCartoesForm::ExibirTotalItem(const TNumeroDecimal &ATotal)
{
    lblTotalItem->setText(u"R$ "_s + TextoValorVenda(ATotal));
}

int TVendaLinhaCartoesForm::TopoPrimeiraLinhaDetalhe()
{
    return 12 + AlturaTituloCartao;
}

// Must run after the base's AoMostrar, which puts the note back at its recorded place and resets
// the card's height. It hides nothing: the caller hides the widgets of a row whose Visivel is
// false.
void TVendaLinhaCartoesForm::EmpilharLinhasDetalhe(const QList<TLinhaDetalhe> &ALinhas)
{
    // Measured before anything moves, so the gap under the note survives repeated calls: 208 -
    // (144 + 36) = 28 with the base's geometry.
    const int margemInferior = pnlDetalhe->height() - (edtObservacao->y() + edtObservacao->height());
    int topo = TopoPrimeiraLinhaDetalhe();
    QList<TLinhaDetalhe> linhas = ALinhas;
    linhas.append({{lblObservacao}, {edtObservacao}, true});
    for (const TLinhaDetalhe &linha : std::as_const(linhas)) {
        if (!linha.Visivel)
            continue;
        for (QWidget *rotulo : linha.Rotulos)
            rotulo->move(rotulo->x(), topo);
        for (QWidget *campo : linha.Campos)
            campo->move(campo->x(), topo + 24);
        topo += AlturaLinhaDetalhe;
    }
    // With one visible row above it the note's field lands at 144 and the card is 208 high; with
    // none it lands at 68 and the card is 132.
    pnlDetalhe->setFixedHeight(edtObservacao->y() + edtObservacao->height() + margemInferior);
    AjustarAlturaAoConteudo();
}
