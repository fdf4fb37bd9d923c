/*
 * Lets a person add or edit one purchase order line in a modal dialog and hands the result back to
 * the caller. Execute connects the product lookup, copies the line into the editors and, once the
 * dialog is confirmed, builds a fresh line from what they hold. The product and its presentation
 * are chosen through FEscolha, which the lookup, the presentation list, the validation rules and
 * LerItem share, so ConfigurarProdutos has to run before a line with a product is loaded. Changes
 * in product, quantity or price refresh the displayed total, while reading and arithmetic are left
 * to the line's rule functions.
 */
#include "purchasing-stock/compra_pedido_item_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"
#include "purchasing-stock/campo_dialogo.h"
#include "purchasing-stock/compra_pedido_item_regras.h"
#include "purchasing-stock/compra_pedido_produto_fonte_pesquisa.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TCompraPedidoItemForm::TCompraPedidoItemForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(u"Item do pedido"_s);
}

bool TCompraPedidoItemForm::Execute(QWidget *AOwner, const TCompraPedidoAcessoRemoto *AAPI,
                                    TCompraPedidoItem &AItem, bool ANovo)
{
    // Checked before the dialog is built, so a missing API raises here rather than halfway through
    // preparing the window.
    if (!AAPI)
        throw EArgumentNilException(u"AAPI"_s);
    return ExecutarFormulario<TCompraPedidoItemForm>(
        AOwner,
        [&](auto &ADialogo) {
            // Must precede CarregarItem, which needs the product source for a stored line and
            // raises EInvalidOperation without one.
            ADialogo.ConfigurarProdutos(AAPI);
            ADialogo.setWindowTitle(ANovo ? u"Novo item do pedido"_s : u"Item do pedido"_s);
            ADialogo.CarregarItem(AItem);
        },
        [&](auto &ADialogo) { AItem = ADialogo.LerItem(); });
}

void TCompraPedidoItemForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    // The width follows from the grid below: 24 of margin, 691 of content and 24 of margin make
    // 739. The second row fills the same 691 with fields of 315, 164 and 164 and two gaps of 24,
    // so a change to one width has to be balanced in the others.
    setFixedSize(739, height());
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(200);
    lblProduto = RotuloEm(conteudo, "lblProduto", u"Produto"_s, 24, 12, 400);
    fraProduto = Nomeado(new TPesquisaFrame(conteudo), "fraProduto");
    fraProduto->setGeometry(24, 36, 691, 36);
    lblApresentacao = RotuloEm(conteudo, "lblApresentacao", u"Apresentação"_s, 24, 88, 315);
    cmbApresentacao = Nomeado(new TCampoLista(conteudo), "cmbApresentacao");
    cmbApresentacao->setGeometry(24, 112, 315, 36);
    lblPrecoUnitario = RotuloEm(conteudo, "lblPrecoUnitario", u"Preço unitário"_s, 363, 88, 164);
    edtPrecoUnitario = Campo(conteudo, "edtPrecoUnitario", 363, 112, 164, Qt::AlignRight);
    lblQuantidade = RotuloEm(conteudo, "lblQuantidade", u"Quantidade"_s, 551, 88, 164);
    edtQuantidade = Campo(conteudo, "edtQuantidade", 551, 112, 164, Qt::AlignRight);
    lblTotalItem = RotuloEm(conteudo, "lblTotalItem", u"Total do item: 0,00"_s, 24, 164, 691);
    lblTotalItem->setFixedHeight(24);
    lblTotalItem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    pnlDetalhe = Nomeado(new TPainelSuperficie(this), "pnlDetalhe");
    pnlDetalhe->setContentsMargins(10, 6, 10, 6);
    pnlDetalhe->setFixedHeight(164 + 12);
    lblPrevistoPara = RotuloEm(pnlDetalhe, "lblPrevistoPara", u"Previsão de entrega"_s, 24, 12, 400);
    chkPrevistoPara = Nomeado(new TCampoMarcacao(u"Informar previsão"_s, pnlDetalhe), "chkPrevistoPara");
    chkPrevistoPara->setGeometry(24, 36, 200, 36);
    dtpPrevistoPara = Nomeado(new TCampoData(pnlDetalhe), "dtpPrevistoPara");
    dtpPrevistoPara->setGeometry(248, 36, 200, 36);
    lblObservacao = RotuloEm(pnlDetalhe, "lblObservacao", u"Observação"_s, 24, 88, 691);
    edtObservacao = Campo(pnlDetalhe, "edtObservacao", 24, 112, 691);
    edtObservacao->DefinirLimiteDigitacao(250);
    // Puts the detail panel right below the main card, ahead of whatever follows it in the layout.
    // If the layout does not hold the card directly, indexOf gives -1 and the panel goes in at
    // position 0. Without a vertical box layout the panel remains a child of the dialog but no
    // layout places it.
    if (auto *leiaute = qobject_cast<QVBoxLayout *>(layout()))
        leiaute->insertWidget(leiaute->indexOf(conteudo) + 1, pnlDetalhe);

    // The signals are connected once all the editors exist, because the handlers touch other
    // controls than the sender: a product change, for one, refills cmbApresentacao and rewrites
    // the total.
    connect(fraProduto, &TPesquisaFrame::OnChange, this, [this] { fraProdutoChange(); });
    connect(chkPrevistoPara, &QAbstractButton::toggled, this, [this] { chkPrevistoParaClick(); });
    // The total follows every key typed in either field, so it is always the line's.
    connect(edtQuantidade, &QLineEdit::textChanged, this, [this] { AtualizarTotal(); });
    connect(edtPrecoUnitario, &QLineEdit::textChanged, this, [this] { AtualizarTotal(); });
}

void TCompraPedidoItemForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    // Today is just a starting point for the date editor. It stays disabled until the box is
    // ticked, and LerItem ignores it while the box is clear.
    dtpPrevistoPara->setDate(QDate::currentDate());
    dtpPrevistoPara->setEnabled(false);
    AplicarAzulDeAcao(u"Informe o produto e as condições negociadas."_s);
    // The detail card is the main card's second half: the same colours, whichever look the dialog has.
    pnlDetalhe->DefinirFundoDoPai(false);
    pnlDetalhe->DefinirCor(pnlConteudoPrincipal()->Cor());
    pnlDetalhe->DefinirCorFundo(pnlConteudoPrincipal()->CorFundo());
    pnlDetalhe->DefinirRaio(8);
    for (QLabel *rotulo : {lblPrevistoPara, lblObservacao}) {
        DefinirTamanhoFonte(rotulo, 12);
        DefinirCorDoTexto(rotulo, CorPaleta(5));
    }
    AtualizarVisualCampos(pnlDetalhe);
    QFont negrito = lblTotalItem->font();
    negrito.setBold(true);
    lblTotalItem->setFont(negrito);
    CriarReguaConteudo();
    CriarRegua(pnlDetalhe);
}

void TCompraPedidoItemForm::AoFicarPronto()
{
    TfrmFormBaseAuxiliar::AoFicarPronto();
    AplicarVisualBotao(fraProduto->BotaoPesquisar(), false, false);
    ConfigurarBotaoSomenteIcone(fraProduto->BotaoPesquisar(), u"DESKTOP_ICONE_ACAO_PESQUISAR"_s,
                                u"Pesquisar produto"_s);
}

void TCompraPedidoItemForm::ConfigurarProdutos(const TCompraPedidoAcessoRemoto *AAPI)
{
    // FEscolha supplies the source that the lookup searches and keeps the frame and the combo to
    // read the choice from later. The column name quantidade_apresentacoes has to match the field
    // that ItemPesquisaDoProdutoCompra adds to each result.
    fraProduto->Configurar(
        FEscolha.Configurar(AAPI, fraProduto, cmbApresentacao),
        TConfiguracaoPesquisa::CriarComColunas(
            u"Pesquisar produtos"_s, u"produto"_s,
            {TColunaPesquisa::Criar(u"codigo"_s, u"ID"_s, 90),
             TColunaPesquisa::Criar(u"descricao"_s, u"Produto"_s, 550),
             TColunaPesquisa::Criar(u"quantidade_apresentacoes"_s, u"Apresentações"_s, 140)},
            true, 50, 1000, 620));
}

// Restores the product first, then its presentation, and then the typed values. The order matters
// because the list of presentations comes from the product chosen in FEscolha.
void TCompraPedidoItemForm::CarregarItem(const TCompraPedidoItem &AItem)
{
    // A reference, so the assignments below change FEscolha itself. It is cleared first so that a
    // line without a product does not inherit the one from an earlier load.
    TCompraPedidoOpcaoProduto &daLinha = FEscolha.ProdutoDaLinha;
    daLinha = {};
    if (AItem.IdProduto > 0) {
        if (!FEscolha.Fonte())
            throw EInvalidOperation(u"O item não foi configurado com a fonte de produtos."_s);
        // Rebuilt from the line before the product is selected, because FEscolha turns to it when
        // the source lacks the product or the presentation.
        daLinha = ProdutoDaLinhaCompra<TCompraPedidoOpcaoProduto>(AItem);
        TCompraPedidoOpcaoProduto oferecido;
        if (!FEscolha.Fonte()->ObterProduto(AItem.IdProduto, oferecido) ||
            oferecido.Apresentacoes.isEmpty()) {
            // No longer offered: the line can still be opened and confirmed as it is.
            oferecido = daLinha;
            // Placed in the source's cache so that a later lookup by this id finds the rebuilt
            // product instead of asking the server again.
            FEscolha.Fonte()->AdicionarProduto(oferecido);
        }
        fraProduto->DefinirItem(ItemPesquisaDoProdutoCompra(oferecido));
        // Comes after DefinirItem because it lists the presentations of the product now selected.
        // It also selects the stored presentation, where fraProdutoChange would settle for the
        // first one.
        PreencherApresentacoes(AItem.IdProdutoApresentacao);
        // The stored quantity as it is, even with more decimals than its presentation allows now: the
        // quantity's rule then asks for a valid one instead of the line failing to open.
        edtQuantidade->setText(
            TextoExibicao(AItem.QuantidadeApresentacao, AItem.CasasDecimaisQuantidade, FormatSettings()));
        edtPrecoUnitario->setText(TextoExibicao(AItem.PrecoUnitario, CasasPrecoCompra, FormatSettings()));
        edtObservacao->setText(AItem.Observacao);
        chkPrevistoPara->setChecked(AItem.PrevistoPara.isValid());
        if (AItem.PrevistoPara.isValid())
            dtpPrevistoPara->setDate(AItem.PrevistoPara);
    }
    // Called directly because toggled is emitted only when the state changes: loading a line
    // without a forecast into a clear box would send no signal.
    chkPrevistoParaClick();
    // Called directly for the same reason: setText with an unchanged text emits no textChanged,
    // and a line without a product sets no text at all.
    AtualizarTotal();
}

// Starts from an empty line and fills in what the editors and FEscolha provide. If no product or
// presentation is chosen, the related fields keep their initial values.
TCompraPedidoItem TCompraPedidoItemForm::LerItem() const
{
    TCompraPedidoItem item;
    TCompraPedidoOpcaoProduto produto;
    if (FEscolha.Produto(produto)) {
        item.IdProduto = produto.Id;
        item.CodigoInterno = produto.CodigoInterno;
        item.DescricaoProduto = produto.Descricao;
    }
    TCompraPedidoOpcaoApresentacao apresentacao;
    if (FEscolha.Apresentacao(apresentacao)) {
        item.IdProdutoApresentacao = apresentacao.Id;
        item.DescricaoApresentacao = apresentacao.Descricao;
        item.SiglaUnidadeMedida = apresentacao.SiglaUnidadeMedida;
        item.CasasDecimaisQuantidade = apresentacao.CasasDecimaisQuantidade;
        // Has to be set before QuantidadeBase is computed below. With a factor of 12, a typed
        // quantity of 2.5 becomes 30 in the base unit.
        item.FatorConversao = apresentacao.FatorConversao;
    }
    item.QuantidadeApresentacao = LerQuantidadeCompra(edtQuantidade->text(), FormatSettings());
    item.QuantidadeBase = QuantidadeBaseCompra(item.QuantidadeApresentacao, item.FatorConversao);
    item.PrecoUnitario = LerPrecoCompra(edtPrecoUnitario->text(), FormatSettings());
    item.ValorTotal = CalcularTotal();
    // With the box clear, PrevistoPara stays an invalid date, which CarregarItem later reads back
    // as a clear box.
    if (chkPrevistoPara->isChecked())
        item.PrevistoPara = dtpPrevistoPara->date();
    item.Observacao = Trim(edtObservacao->text());
    return item;
}

// Reads both editors just as LerItem does, so the total on the label and the total stored in the
// line agree.
TNumeroDecimal TCompraPedidoItemForm::CalcularTotal() const
{
    return TotalItemCompra(LerQuantidadeCompra(edtQuantidade->text(), FormatSettings()),
                           LerPrecoCompra(edtPrecoUnitario->text(), FormatSettings()));
}

void TCompraPedidoItemForm::AtualizarTotal()
{
    lblTotalItem->setText(u"Total do item: "_s +
                          TextoExibicao(CalcularTotal(), CasasValorCompra, FormatSettings()));
}

void TCompraPedidoItemForm::fraProdutoChange()
{
    // The previous presentation belonged to another product, so none is requested and the first
    // one offered is selected. The quantity and price already typed are kept.
    PreencherApresentacoes(0);
    AtualizarTotal();
}

void TCompraPedidoItemForm::chkPrevistoParaClick()
{
    dtpPrevistoPara->setEnabled(chkPrevistoPara->isChecked());
}

// Rebuilds the combo from the chosen product and selects the requested presentation. When that id
// is not in the list, the first entry is taken; when the product has no presentations, nothing is
// selected.
void TCompraPedidoItemForm::PreencherApresentacoes(int AIdProdutoApresentacao)
{
    TCompraPedidoOpcaoProduto produto;
    // The answer is not checked: a product left as constructed has no presentations, so the loop
    // adds nothing and the combo is emptied.
    FEscolha.Produto(produto);
    QList<TComboSelecaoPorIdItem> itens;
    for (const TCompraPedidoOpcaoApresentacao &apresentacao : std::as_const(produto.Apresentacoes))
        itens.append({apresentacao.Id,
                      Formatar(u"%s (%s)"_s, apresentacao.Descricao, apresentacao.SiglaUnidadeMedida)});
    PreencherComboPorId(cmbApresentacao, itens);
    SelecionarComboPorId(cmbApresentacao, AIdProdutoApresentacao);
    if (cmbApresentacao->currentIndex() < 0 && cmbApresentacao->count() > 0)
        cmbApresentacao->setCurrentIndex(0);
}

void TCompraPedidoItemForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    // The product and presentation rules come from FEscolha, which knows both controls; just the
    // quantity and price rules are added here.
    FEscolha.RegistrarRegras(*Validacao());
    Validacao()->Regra(
        edtQuantidade,
        u"Informe uma quantidade maior que zero, com as casas decimais permitidas pela unidade."_s, [this] {
            // Fetched at each check rather than when the rule is registered, because the decimal
            // limit follows the current selection: 1.5 passes for a presentation with one decimal
            // and fails for one with none.
            TCompraPedidoOpcaoApresentacao apresentacao;
            FEscolha.Apresentacao(apresentacao);
            return QuantidadeCompraValida(edtQuantidade->text(), apresentacao.CasasDecimaisQuantidade,
                                          FormatSettings());
        });
    Validacao()->Regra(edtPrecoUnitario, u"Informe um preço unitário válido e não negativo."_s,
                       [this] { return PrecoCompraValido(edtPrecoUnitario->text(), FormatSettings()); });
}
