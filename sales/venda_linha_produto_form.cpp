/*
 * Runs the dialog that edits one product line, keeping the typed values in the editors themselves
 * and parsing them again whenever they are needed. Configurar must come before a stored line is
 * loaded, since CarregarLinha and ProdutoSelecionado look products up in FProdutoFonte. A change
 * of product or presentation resets the sold price, SincronizarPreco then aligns price and
 * discount, and Recalcular refreshes the total and the warning. The position in the presentation
 * list is also the index into the product's Apresentacoes, so both must keep the same order.
 * LerLinha builds the result from the same readers that feed the total on screen.
 */
#include "sales/venda_linha_produto_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/leitura_numero.h"
#include "framework/domain/regras_quantidade.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"
#include "sales/regras_venda.h"
#include "sales/venda_exibicao.h"
#include "sales/venda_produto_fonte_pesquisa.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The decimals a typed quantity may have before the unit's own limit is checked.
constexpr int CasasLeituraQuantidade = 6;

// Captions are 20 high and sit 24 above their field, as in 12 and 36 or 88 and 112; code that
// moves a row has to keep that distance.
QLabel *Rotulo(QWidget *APai, const char *ANome, const QString &ATexto, int AX, int AY, int ALargura)
{
    QLabel *rotulo = Nomeado(new QLabel(ATexto, APai), ANome);
    rotulo->setGeometry(AX, AY, ALargura, 20);
    return rotulo;
}

TCampoTexto *Campo(QWidget *APai, const char *ANome, int AX, int AY, int ALargura,
                   Qt::Alignment AAlinhamento = Qt::AlignLeft)
{
    TCampoTexto *campo = Nomeado(new TCampoTexto(APai), ANome);
    campo->setGeometry(AX, AY, ALargura, 36);
    // setAlignment replaces both axes at once, so the vertical centring has to be added to
    // whatever horizontal side is asked for.
    campo->setAlignment(AAlinhamento | Qt::AlignVCenter);
    return campo;
}

bool TentarLerDecimal(const QString &ATexto, int ACasasMaximas, TNumeroDecimal &AValor)
{
    return TentarLerDecimalDeLinha(ATexto, FormatSettings(), ACasasMaximas, AValor);
}

// Drops the answer of the read, so an empty text and a typed zero look the same here. Code that
// must tell them apart, such as SincronizarPreco and the rules, calls TentarLerDecimal itself.
TNumeroDecimal LerOuZero(const TCampoTexto *ACampo, int ACasasMaximas)
{
    TNumeroDecimal valor;
    TentarLerDecimal(ACampo->text(), ACasasMaximas, valor);
    return valor;
}

} // namespace

TVendaLinhaProdutoForm::TVendaLinhaProdutoForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(u"Item"_s);
}

bool TVendaLinhaProdutoForm::Executar(std::unique_ptr<TVendaLinhaProdutoForm> ADialogo,
                                      std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                                      const TVendaOpcoesEPadroes &AContexto, const QString &ATitulo,
                                      TVendaLinhaProduto &ALinha)
{
    // ExecutarDialogo calls Configurar before the first callback, so CarregarLinha finds its
    // source. ALinha is assigned in the second callback alone, which is what keeps it untouched on
    // a cancelled run.
    return ExecutarDialogo(
        std::move(ADialogo), std::move(AProdutoFonte), AContexto,
        [&](TVendaLinhaProdutoForm &ADialogoAberto) {
            ADialogoAberto.setWindowTitle(ATitulo);
            ADialogoAberto.CarregarLinha(ALinha);
        },
        [&](const TVendaLinhaProdutoForm &ADialogoAberto) { ALinha = ADialogoAberto.LerLinha(); });
}

void TVendaLinhaProdutoForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    // The fields span 24 to 796, leaving 24 free on both sides of the 820. The three columns are
    // 236 wide with 32 between them: 24 to 260, 292 to 528 and 560 to 796.
    setFixedSize(820, height());
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(296 + 12);
    lblProduto = Rotulo(conteudo, "lblProduto", u"Produto"_s, 24, 12, 400);
    fraProduto = Nomeado(new TPesquisaFrame(conteudo), "fraProduto");
    fraProduto->setGeometry(24, 36, 772, 36);
    lblApresentacao = Rotulo(conteudo, "lblApresentacao", u"Apresentação"_s, 24, 88, 504);
    cmbApresentacao = Nomeado(new TCampoLista(conteudo), "cmbApresentacao");
    cmbApresentacao->setGeometry(24, 112, 504, 36);
    lblQuantidade = Rotulo(conteudo, "lblQuantidade", u"Quantidade"_s, 560, 88, 236);
    edtQuantidade = Campo(conteudo, "edtQuantidade", 560, 112, 236, Qt::AlignRight);
    lblPrecoTabela = Rotulo(conteudo, "lblPrecoTabela", u"Preço de tabela"_s, 24, 164, 236);
    edtPrecoTabela = Campo(conteudo, "edtPrecoTabela", 24, 188, 236, Qt::AlignRight);
    lblDesconto = Rotulo(conteudo, "lblDesconto", u"Desconto %"_s, 292, 164, 236);
    edtDesconto = Campo(conteudo, "edtDesconto", 292, 188, 236, Qt::AlignRight);
    lblPrecoVendido = Rotulo(conteudo, "lblPrecoVendido", u"Preço praticado"_s, 560, 164, 236);
    edtPrecoVendido = Campo(conteudo, "edtPrecoVendido", 560, 188, 236, Qt::AlignRight);
    lblTotalItem = Rotulo(conteudo, "lblTotalItem", u"Total do item: 0,00"_s, 292, 240, 504);
    lblTotalItem->setFixedHeight(24);
    lblTotalItem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblAvisoDesconto = Rotulo(conteudo, "lblAvisoDesconto", QString(), 24, 268, 772);
    lblAvisoDesconto->setWordWrap(true);

    pnlDetalhe = Nomeado(new TPainelSuperficie(this), "pnlDetalhe");
    pnlDetalhe->setContentsMargins(10, 6, 10, 6);
    pnlDetalhe->setFixedHeight(164 + 12);
    lblComplemento = Rotulo(pnlDetalhe, "lblComplemento", u"Complemento"_s, 24, 12, 772);
    edtComplemento = Campo(pnlDetalhe, "edtComplemento", 24, 36, 772);
    edtComplemento->DefinirLimiteDigitacao(120);
    lblObservacao = Rotulo(pnlDetalhe, "lblObservacao", u"Observação"_s, 24, 88, 772);
    edtObservacao = Campo(pnlDetalhe, "edtObservacao", 24, 112, 772);
    edtObservacao->DefinirLimiteDigitacao(250);
    // The detail panel goes right below the main one, wherever that stands in the form's vertical
    // layout.
    if (auto *leiaute = qobject_cast<QVBoxLayout *>(layout()))
        leiaute->insertWidget(leiaute->indexOf(conteudo) + 1, pnlDetalhe);

    // textChanged also fires when code calls setText, not just on typing. That is why the discount
    // and price handlers test FSincronizandoPreco before doing anything.
    connect(cmbApresentacao, &QComboBox::currentIndexChanged, this, [this] { cmbApresentacaoChange(); });
    connect(edtQuantidade, &QLineEdit::textChanged, this, [this] { edtQuantidadeChange(); });
    connect(edtDesconto, &QLineEdit::textChanged, this, [this] { edtDescontoChange(); });
    connect(edtPrecoVendido, &QLineEdit::textChanged, this, [this] { edtPrecoVendidoChange(); });
}

// The order matters: common styling first, then the descendant's AplicarLayout so that its fonts
// and colours win, and last the recording of the positions that AoMostrar works from.
void TVendaLinhaProdutoForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    // The table price comes from the selected presentation and is written by SincronizarPreco;
    // without focus, the Tab key passes over it.
    edtPrecoTabela->setReadOnly(true);
    edtPrecoTabela->setFocusPolicy(Qt::NoFocus);
    AplicarAzulDeAcao(u"Informe o produto, a quantidade e o preço do item."_s);
    // The detail card is the main card's second half: the same colours, whichever look the dialog has.
    pnlDetalhe->DefinirFundoDoPai(false);
    pnlDetalhe->DefinirCor(pnlConteudoPrincipal()->Cor());
    pnlDetalhe->DefinirCorFundo(pnlConteudoPrincipal()->CorFundo());
    pnlDetalhe->DefinirRaio(8);
    // The search takes in labels that a descendant added to the card in CriarControles as well;
    // one that needs another look sets it in AplicarLayout.
    for (QLabel *rotulo : pnlDetalhe->findChildren<QLabel *>()) {
        DefinirTamanhoFonte(rotulo, 12);
        DefinirCorDoTexto(rotulo, CorPaleta(5));
    }
    AtualizarVisualCampos(pnlDetalhe);
    QFont negrito = lblTotalItem->font();
    negrito.setBold(true);
    lblTotalItem->setFont(negrito);
    DefinirCorDoTexto(lblAvisoDesconto, CorTextoCinza());
    AplicarLayout();
    CriarReguaConteudo();
    CriarRegua(pnlDetalhe);
    // Taken after AplicarLayout so that geometry changed there is included. With the geometry
    // built in CriarControles these are 176, 88 and 112.
    FAlturaDetalhe = pnlDetalhe->height();
    FTopoRotuloObservacao = lblObservacao->y();
    FTopoCampoObservacao = edtObservacao->y();
}

void TVendaLinhaProdutoForm::Configurar(std::shared_ptr<TVendaProdutoFontePesquisa> AProdutoFonte,
                                        const TVendaOpcoesEPadroes &AContexto)
{
    // Checked before anything is assigned, so a refused call leaves the earlier context and source
    // in place.
    if (!AProdutoFonte)
        throw EArgumentNilException(u"AProdutoFonte"_s);
    FContexto = AContexto;
    FProdutoFonte = std::move(AProdutoFonte);
    // Takes the member, not the parameter, which is empty after the move above.
    fraProduto->Configurar(FProdutoFonte,
                           TConfiguracaoPesquisa::CriarComColunas(
                               u"Pesquisar produtos"_s, u"produto"_s,
                               {TColunaPesquisa::Criar(u"descricao"_s, u"Produto"_s, 440),
                                TColunaPesquisa::Criar(u"apresentacoes"_s, u"Apresentações"_s, 140, apCentro),
                                TColunaPesquisa::Criar(u"disponivel"_s, u"Disponível"_s, 140, apDireita)},
                               true, 50, 1000, 620));
    // Drops the connection of an earlier Configurar; otherwise a second call would make
    // fraProdutoChange run twice per change.
    disconnect(fraProduto, &TPesquisaFrame::OnChange, this, nullptr);
    connect(fraProduto, &TPesquisaFrame::OnChange, this, [this] { fraProdutoChange(); });
    lblComplemento->setVisible(FContexto.UsaComplementoItem);
    edtComplemento->setVisible(FContexto.UsaComplementoItem);
    // When the discount is not applied per item the field is disabled but still shows the figure
    // derived from the price. The rule on its format skips it then, and another rule keeps the
    // price from going below the table price.
    edtDesconto->setEnabled(FContexto.FormaAplicacaoDesconto == CFormaDescontoPorItem);
}

void TVendaLinhaProdutoForm::CarregarLinha(const TVendaLinhaProduto &ALinha)
{
    // Cleared first, so a presentation kept for a previously loaded line cannot turn up in this
    // one.
    FIdProdutoDaApresentacaoGuardada = 0;
    FApresentacaoGuardada.reset();
    FIdProdutoDaLinhaGuardada = ALinha.IdProduto;
    FSiglaUnidadeBaseGuardada = ALinha.SiglaUnidadeBase;
    // A line without product returns before the source is checked, so it loads even without one.
    // Recalcular is called explicitly because setText emits nothing when the field already holds
    // 1.
    if (ALinha.IdProduto <= 0) {
        edtQuantidade->setText(u"1"_s);
        Recalcular();
        return;
    }
    if (!FProdutoFonte)
        throw EInvalidOperation(u"O item não foi configurado com a fonte de produtos."_s);

    // The stored presentation rebuilt as if it were on offer. PossuiPreco is set so that the
    // missing-price rule accepts it, and the stored table price takes the place of the current
    // one.
    TVendaOpcaoApresentacao guardada;
    guardada.IdProdutoApresentacao = ALinha.IdProdutoApresentacao;
    guardada.DescricaoApresentacao = ALinha.DescricaoApresentacao;
    guardada.SiglaUnidadeMedida = ALinha.SiglaUnidadeMedida;
    guardada.CasasDecimaisQuantidade = ALinha.CasasDecimaisQuantidade;
    guardada.FatorConversao = ALinha.FatorConversao;
    guardada.PossuiPreco = true;
    guardada.PrecoVenda = ALinha.PrecoTabela;
    guardada.DescontoMaximo = ALinha.DescontoMaximo;

    TVendaOpcaoProduto produto;
    if (!FProdutoFonte->ObterProduto(ALinha.IdProduto, produto)) {
        // No longer offered under this channel, client or table: the line stays editable at its stored
        // table price.
        produto = {};
        produto.IdProduto = ALinha.IdProduto;
        produto.CodigoInterno = ALinha.CodigoInterno;
        produto.DescricaoProduto = ALinha.DescricaoProduto;
        produto.ControlaEstoque = ALinha.ControlaEstoque;
        produto.Apresentacoes = {guardada};
        // ProdutoSelecionado finds products through the source, so the rebuilt one has to be put
        // there or the line would count as having no product.
        FProdutoFonte->AdicionarProduto(produto);
    } else if (ALinha.IdProdutoApresentacao > 0 &&
               std::none_of(produto.Apresentacoes.cbegin(), produto.Apresentacoes.cend(),
                            [&ALinha](const TVendaOpcaoApresentacao &A) {
                                return A.IdProdutoApresentacao == ALinha.IdProdutoApresentacao;
                            })) {
        // Kept in this dialog only: a new line must not be offered a presentation the table withdrew.
        FIdProdutoDaApresentacaoGuardada = ALinha.IdProduto;
        FApresentacaoGuardada = guardada;
    }

    TItemPesquisa item;
    item.Id = ALinha.IdProduto;
    item.Codigo = ALinha.CodigoInterno;
    item.Descricao = ALinha.DescricaoProduto;
    item.Complemento = ALinha.CodigoInterno;
    // The product must be set before the presentations are filled, because PreencherApresentacoes
    // reads it back from this frame. The stored price is written after both, so that nothing done
    // for the product replaces it.
    fraProduto->DefinirItem(item);
    PreencherApresentacoes(ALinha.IdProdutoApresentacao);

    // The stored quantity as it is, even with more decimals than its unit allows now: the quantity's rule
    // then asks for a valid one instead of the line failing to open.
    edtQuantidade->setText(
        TextoExibicao(ALinha.QuantidadeApresentacao, ALinha.CasasDecimaisQuantidade, FormatSettings()));
    edtPrecoVendido->setText(TextoPrecoVenda(ALinha.PrecoVendido));
    edtComplemento->setText(ALinha.Complemento);
    edtObservacao->setText(ALinha.Observacao);
    // Works the discount out from the stored sold price against the presentation's present table
    // price. A line sold at 90 when the table said 90 opens, once the table says 100, still at 90
    // but with a discount measured against 100.
    SincronizarPreco(false);
    Recalcular();
}

// Does not validate: text that does not read comes out as 0, and without a selected product the
// product and presentation members keep their defaults. The rules of ConfigurarValidacao are what
// make the result fit to store.
TVendaLinhaProduto TVendaLinhaProdutoForm::LerLinha() const
{
    TVendaLinhaProduto linha;
    TVendaOpcaoProduto produto;
    if (ProdutoSelecionado(produto)) {
        linha.IdProduto = produto.IdProduto;
        linha.CodigoInterno = produto.CodigoInterno;
        linha.DescricaoProduto = produto.DescricaoProduto;
        linha.ControlaEstoque = produto.ControlaEstoque;
        // The base unit of the product the line now holds, never the one of the product it held before: the
        // offer's base presentation, else the stored line's for its own product, else unknown (the base
        // quantity is then counted in base units by name).
        if (const TVendaOpcaoApresentacao *base = ApresentacaoBaseDoProduto(produto))
            linha.SiglaUnidadeBase = base->SiglaUnidadeMedida;
        else if (produto.IdProduto == FIdProdutoDaLinhaGuardada)
            linha.SiglaUnidadeBase = FSiglaUnidadeBaseGuardada;
    }
    const TVendaOpcaoApresentacao apresentacao = ApresentacaoSelecionada();
    linha.IdProdutoApresentacao = apresentacao.IdProdutoApresentacao;
    linha.DescricaoApresentacao = apresentacao.DescricaoApresentacao;
    linha.SiglaUnidadeMedida = apresentacao.SiglaUnidadeMedida;
    linha.CasasDecimaisQuantidade = apresentacao.CasasDecimaisQuantidade;
    linha.FatorConversao = apresentacao.FatorConversao;
    linha.QuantidadeApresentacao = LerQuantidade();
    linha.QuantidadeBase = QuantidadeBaseLinhaVenda(linha.QuantidadeApresentacao, linha.FatorConversao);
    // Taken from the presentation and not from the text of edtPrecoTabela, so the formatting of
    // the field has no say in the stored value.
    linha.PrecoTabela = apresentacao.PrecoVenda;
    linha.PrecoVendido = EhBonificacao() ? TNumeroDecimal::Zero() : LerPrecoVendido();
    // The same calculation that Recalcular displays, so the stored total is the one shown.
    linha.TotalItem = CalcularTotal();
    linha.DescontoMaximo = apresentacao.DescontoMaximo;
    linha.Complemento = Trim(edtComplemento->text());
    linha.Observacao = Trim(edtObservacao->text());
    return linha;
}

void TVendaLinhaProdutoForm::ExibirTotalItem(const TNumeroDecimal &ATotal)
{
    lblTotalItem->setText(u"Total do item: "_s + TextoExibicao(ATotal, CasasValorVenda, FormatSettings()));
}

// Takes the id from the search frame and fetches the record from the source on each call, so
// nothing about the product is cached here. The id is 64 bits wide there and an int here:
// 2147483648 is refused instead of wrapping to a negative id.
bool TVendaLinhaProdutoForm::ProdutoSelecionado(TVendaOpcaoProduto &AProduto) const
{
    AProduto = {};
    const qint64 id = fraProduto->ItemSelecionado().Id;
    if (!FProdutoFonte || id <= 0 || id > std::numeric_limits<int>::max() ||
        !FProdutoFonte->ObterProduto(int(id), AProduto))
        return false;
    // Appended to the caller's copy, after the offered ones. Because this happens on each lookup,
    // its index stays the same between filling the list and reading the selection.
    if (FApresentacaoGuardada && AProduto.IdProduto == FIdProdutoDaApresentacaoGuardada)
        AProduto.Apresentacoes.append(*FApresentacaoGuardada);
    return true;
}

// With three presentations offered and a stored one kept, index 3 is the stored one. The empty
// record returned otherwise has id 0, which the warning and the rules test for.
TVendaOpcaoApresentacao TVendaLinhaProdutoForm::ApresentacaoSelecionada() const
{
    TVendaOpcaoProduto produto;
    const int indice = cmbApresentacao->currentIndex();
    if (!ProdutoSelecionado(produto) || indice < 0 || indice >= produto.Apresentacoes.size())
        return {};
    return produto.Apresentacoes.at(indice);
}

void TVendaLinhaProdutoForm::PreencherApresentacoes(int AIdProdutoApresentacao)
{
    TVendaOpcaoProduto produto;
    ProdutoSelecionado(produto);
    // Clearing the list and adding its first entry both change the current index, and the handler
    // would then overwrite the sold price. Callers therefore set the price themselves afterwards.
    const QSignalBlocker bloqueio(cmbApresentacao);
    cmbApresentacao->clear();
    int selecionado = -1;
    for (int i = 0; i < produto.Apresentacoes.size(); ++i) {
        const TVendaOpcaoApresentacao &apresentacao = produto.Apresentacoes.at(i);
        QString texto =
            Formatar(u"%s (%s)"_s, apresentacao.DescricaoApresentacao, apresentacao.SiglaUnidadeMedida);
        // An entry without price is labelled but can still be selected; the rule on
        // cmbApresentacao rejects it on confirming.
        if (!apresentacao.PossuiPreco)
            texto += u" - sem preço nesta tabela"_s;
        cmbApresentacao->addItem(texto);
        if (selecionado < 0 && apresentacao.IdProdutoApresentacao == AIdProdutoApresentacao)
            selecionado = i;
    }
    // Falls back to the first presentation when the wanted id is not in the list, which is how
    // fraProdutoChange, passing 0, gets its default.
    if (selecionado < 0 && !produto.Apresentacoes.isEmpty())
        selecionado = 0;
    // Set even when it is -1 or 0, since the combo box picks an entry of its own while the list is
    // being filled.
    cmbApresentacao->setCurrentIndex(selecionado);
}

void TVendaLinhaProdutoForm::fraProdutoChange()
{
    PreencherApresentacoes(0);
    AposTrocarProduto();
    // Called directly because the list was filled with its signals blocked.
    cmbApresentacaoChange();
}

void TVendaLinhaProdutoForm::cmbApresentacaoChange()
{
    // A presentation chosen starts at its table price, with no discount.
    edtPrecoVendido->setText(TextoPrecoVenda(ApresentacaoSelecionada().PrecoVenda));
    // Not redundant with the signal of setText, which stays silent when the text is the same. Sold
    // at 90 on a table price of 100, then switched to a presentation priced at 90, the field does
    // not change, yet the table price and the discount must.
    SincronizarPreco(false);
    Recalcular();
}

void TVendaLinhaProdutoForm::edtQuantidadeChange()
{
    // The quantity has no part in the price or the discount, so no synchronising is needed.
    Recalcular();
}

void TVendaLinhaProdutoForm::edtDescontoChange()
{
    if (FSincronizandoPreco)
        return;
    SincronizarPreco(true);
    Recalcular();
}

void TVendaLinhaProdutoForm::edtPrecoVendidoChange()
{
    if (FSincronizandoPreco)
        return;
    SincronizarPreco(false);
    Recalcular();
}

// Rewrites the table price, then derives one of the two linked fields from the other: the sold
// price from the discount when APartirDoDesconto is true, the discount from the sold price
// otherwise. The field being typed in is left alone.
void TVendaLinhaProdutoForm::SincronizarPreco(bool APartirDoDesconto)
{
    // Writing one field fires its change handler, which would synchronise back and rewrite the
    // field under the person's cursor. The destructor lowers the flag on leaving the scope,
    // including when the product lookup throws; a flag left up would silence both handlers for
    // good.
    struct TSincronizando
    {
        bool &Valor;
        explicit TSincronizando(bool &AValor)
            : Valor(AValor)
        {
            Valor = true;
        }
        ~TSincronizando() { Valor = false; }
    } sincronizando(FSincronizandoPreco);

    const TNumeroDecimal tabela = PrecoTabelaSelecionado();
    edtPrecoTabela->setText(TextoPrecoVenda(tabela));
    TNumeroDecimal vendido;
    // A blank or unreadable discount counts as 0 here, so clearing the field recalculates the
    // price as for no discount.
    if (APartirDoDesconto)
        edtPrecoVendido->setText(TextoPrecoVenda(PrecoVendidoPeloDesconto(tabela, LerDesconto())));
    // A price that does not read (or nothing typed yet) is no price: read as zero it would show the whole
    // table price as a discount, and the notice that it was authorised.
    else if (Trim(edtPrecoVendido->text()).isEmpty() ||
             !TentarLerDecimal(edtPrecoVendido->text(), CasasPrecoVenda, vendido))
        edtDesconto->clear();
    else
        edtDesconto->setText(TextoExibicao(DescontoPeloPrecoVendido(tabela, vendido), CasasPercentualDesconto,
                                           FormatSettings()));
}

TNumeroDecimal TVendaLinhaProdutoForm::CalcularTotal() const
{
    return TotalLinhaVenda(LerPrecoVendido(), LerQuantidade(), EhBonificacao());
}

// Has to follow SincronizarPreco when the price or the discount changed, because the warning is
// judged by what the discount field holds.
void TVendaLinhaProdutoForm::Recalcular()
{
    ExibirTotalItem(CalcularTotal());
    AtualizarAvisoDesconto();
}

void TVendaLinhaProdutoForm::AtualizarAvisoDesconto()
{
    // Emptied first, so the early returns below leave no warning from a previous state.
    lblAvisoDesconto->clear();
    if (EhBonificacao() || cmbApresentacao->currentIndex() < 0)
        return;
    const TVendaOpcaoApresentacao apresentacao = ApresentacaoSelecionada();
    if (apresentacao.IdProdutoApresentacao == 0 ||
        !DescontoPassaDoLimite(LerDesconto(), apresentacao.DescontoMaximo))
        return;
    const QString limite =
        TextoExibicao(apresentacao.DescontoMaximo, CasasPercentualDesconto, FormatSettings());
    // With permission the warning is just a notice and the line can be confirmed. Without it, the
    // last rule of ConfigurarValidacao blocks the line on the same comparison.
    lblAvisoDesconto->setText(
        FContexto.PodeDarDescontoAcimaDoLimite
            ? Formatar(
                  u"Acima do limite de %s%% deste produto. O documento vai registrar que você autorizou."_s,
                  limite)
            : Formatar(u"Acima do limite de %s%% deste produto, e você não tem permissão para passar do "
                       u"limite."_s,
                       limite));
}

TNumeroDecimal TVendaLinhaProdutoForm::LerQuantidade() const
{
    // Reads up to 6 decimals whatever the unit allows, so the total keeps following the typing.
    // For a unit with 2 decimals, 1,2345 still yields a total, and RegraQuantidade refuses it on
    // confirming.
    return LerOuZero(edtQuantidade, CasasLeituraQuantidade);
}

TNumeroDecimal TVendaLinhaProdutoForm::LerPrecoVendido() const
{
    return LerOuZero(edtPrecoVendido, CasasPrecoVenda);
}

TNumeroDecimal TVendaLinhaProdutoForm::LerDesconto() const
{
    return LerOuZero(edtDesconto, CasasPercentualDesconto);
}

TNumeroDecimal TVendaLinhaProdutoForm::PrecoTabelaSelecionado() const
{
    return ApresentacaoSelecionada().PrecoVenda;
}

bool TVendaLinhaProdutoForm::RegraQuantidade() const
{
    TNumeroDecimal quantidade;
    // Judged by the decimals of the presentation now selected, so switching presentation can make
    // the same text valid or invalid. The parsed value is not used.
    return QuantidadeDeLinhaValida(edtQuantidade->text(), FormatSettings(),
                                   ApresentacaoSelecionada().CasasDecimaisQuantidade, qaPositiva, quantidade);
}

// The rules overlap as little as possible: a case already covered by another rule passes here, so
// the person gets the message that fits. They read the editors when they run, not when they are
// registered.
void TVendaLinhaProdutoForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    Validacao()->Regra(fraProduto, u"Selecione o produto."_s, [this] {
        TVendaOpcaoProduto produto;
        return ProdutoSelecionado(produto) && produto.IdProduto > 0;
    });
    Validacao()->Regra(cmbApresentacao, u"Selecione a apresentação."_s,
                       [this] { return ApresentacaoSelecionada().IdProdutoApresentacao > 0; });
    Validacao()->Regra(cmbApresentacao,
                       u"Esta apresentação não tem preço na tabela de preço escolhida. Escolha outra ou "
                       u"cadastre o preço."_s,
                       [this] {
                           const TVendaOpcaoApresentacao apresentacao = ApresentacaoSelecionada();
                           // Passes when no presentation is selected, which the rule before it
                           // reports.
                           return apresentacao.IdProdutoApresentacao <= 0 || apresentacao.PossuiPreco;
                       });
    Validacao()->Regra(
        edtQuantidade,
        u"Informe uma quantidade maior que zero, com as casas decimais permitidas pela unidade."_s,
        [this] { return RegraQuantidade(); });
    Validacao()->Regra(edtPrecoVendido, u"Informe um preço praticado válido e maior que zero."_s, [this] {
        TNumeroDecimal preco;
        return EhBonificacao() || (TentarLerDecimal(edtPrecoVendido->text(), CasasPrecoVenda, preco) &&
                                   preco > TNumeroDecimal::Zero());
    });
    Validacao()->Regra(
        edtPrecoVendido,
        u"A empresa aplica o desconto no total, então o preço do item não pode ficar abaixo do "
        u"preço de tabela."_s,
        [this] {
            // Only a lower price is refused; one above the table price passes. A bonus line is
            // exempt because it is stored with a sold price of 0.
            return EhBonificacao() || FContexto.FormaAplicacaoDesconto == CFormaDescontoPorItem ||
                   LerPrecoVendido() >= PrecoTabelaSelecionado();
        });
    // A discount that does not read would count as none, and the person would confirm a price they did not
    // mean; blank is no discount.
    Validacao()->Regra(edtDesconto, u"Informe um percentual de desconto válido."_s, [this] {
        TNumeroDecimal desconto;
        return EhBonificacao() || !edtDesconto->isEnabled() || Trim(edtDesconto->text()).isEmpty() ||
               (TentarLerDecimal(edtDesconto->text(), CasasPercentualDesconto, desconto) &&
                !desconto.EhNegativo());
    });
    Validacao()->Regra(edtDesconto,
                       u"O desconto passa do limite deste produto e você não tem permissão para "
                       u"autorizar."_s,
                       [this] {
                           // Discount text that does not read counts as 0 and passes here, leaving
                           // the complaint to the rule above.
                           return EhBonificacao() || FContexto.PodeDarDescontoAcimaDoLimite ||
                                  !DescontoPassaDoLimite(LerDesconto(),
                                                         ApresentacaoSelecionada().DescontoMaximo);
                       });
}

// Works from the positions recorded in AoCriar and not from the current ones, so showing the
// dialog again does not raise the note twice. With the complement hidden and nothing else above,
// the rise is 88 - 12 = 76: caption at 12, field at 36, panel 100 high.
void TVendaLinhaProdutoForm::AoMostrar()
{
    TfrmFormBaseAuxiliar::AoMostrar();
    bool algoAcima = false;
    // isHidden tells whether a control was itself hidden; isVisible would also be false merely
    // because the dialog is not on screen yet. A visible control that a descendant put above the
    // note, even a title, keeps the note where it was recorded.
    for (QWidget *controle : pnlDetalhe->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (controle != lblObservacao && controle != edtObservacao && !controle->isHidden() &&
            controle->y() < FTopoRotuloObservacao)
            algoAcima = true;
    const int subida = algoAcima ? 0 : FTopoRotuloObservacao - lblComplemento->y();
    lblObservacao->move(lblObservacao->x(), FTopoRotuloObservacao - subida);
    edtObservacao->move(edtObservacao->x(), FTopoCampoObservacao - subida);
    pnlDetalhe->setFixedHeight(FAlturaDetalhe - subida);
    AjustarAlturaAoConteudo();
}
