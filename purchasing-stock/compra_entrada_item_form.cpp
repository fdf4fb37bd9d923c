/*
 * Runs the dialog that edits one line of a goods receipt: product, presentation, quantity
 * received, invoice price, stock location, purchase order item, CFOP, tax amounts, lots and
 * serials. The caller hands in the line with the lists of locations and pending order items; the
 * lists are stored and the combos filled before the line is shown. A copy of the original line
 * stays beside the editors, and both the result and the checks on the received side compare
 * against it. Choosing a product resets what hangs on it, and choosing an order item may fill
 * quantity and price. Confirming ends any grid edit, runs the rules, then closes or moves to the
 * tab that was refused.
 */
#include "purchasing-stock/compra_entrada_item_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/leitura_numero.h"
#include "framework/domain/rastreabilidade_regras.h"
#include "framework/domain/regras_quantidade.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/editor_rastreabilidade.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/validacao.h"
#include "purchasing-stock/campo_dialogo.h"
#include "purchasing-stock/compra_entrada_produto_fonte_pesquisa.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The most decimals the entry's body carries: a price of the document and a tax amount.
constexpr int CasasPreco = 4;
constexpr int CasasTributo = 2;

// The height is fixed at 36 for every list, the same as the product search frame, so only position
// and width vary by call.
TCampoLista *Lista(QWidget *APai, const char *ANome, int AX, int AY, int ALargura)
{
    TCampoLista *lista = Nomeado(new TCampoLista(APai), ANome);
    lista->setGeometry(AX, AY, ALargura, 36);
    return lista;
}

// A value of the document as typed: blank is 0, trailing zeros are no decimals; false for text that does
// not read, has more than ACasas decimals or is negative, so the field refuses what the save would.
bool TentarLerValorNota(const QString &ATexto, int ACasas, TNumeroDecimal &AValor)
{
    // The sign is tested after the text reads, so a false result covers both unreadable and
    // negative text, and callers cannot tell which one it was.
    return TentarLerDecimalDeLinha(ATexto, FormatSettings(), ACasas, AValor) && !AValor.EhNegativo();
}

// Turns refused text into zero, so the result alone does not separate a blank, a typed 0 and a bad
// value. Code that needs the difference calls TentarLerValorNota, as the rules and cmbPedidoChange
// do.
TNumeroDecimal ValorNota(const QString &ATexto, int ACasas)
{
    TNumeroDecimal valor;
    return TentarLerValorNota(ATexto, ACasas, valor) ? valor : TNumeroDecimal::Zero();
}

// A tax amount shown only when there is one.
QString TextoTributo(const TNumeroDecimal &AValor)
{
    // Hiding the zero loses nothing: the empty field reads back as 0 when the line is rebuilt from
    // the editors.
    return AValor.EhZero() ? QString() : TextoExibicao(AValor, CasasTributo, FormatSettings());
}

// AParte points to the flag to test, so one function answers for lots and for serials. A product
// that does not control stock counts as untracked even when the flag itself is set.
bool Rastreado(const TCompraEntradaOpcaoProduto &AProduto, bool TRastreabilidadeConfiguracaoProduto::*AParte)
{
    return AProduto.ControlaEstoque && AProduto.Rastreabilidade.*AParte;
}

} // namespace

// This title is provisional: MostrarLinha replaces it according to the kind of line being shown.
TfrmCompraEntradaItem::TfrmCompraEntradaItem(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(u"Linha da entrada de compra"_s);
}

// ALinha goes both ways: the first callback fills the editors from it and the second replaces it
// with the confirmed line. Configurar has to come before MostrarLinha, because showing a line
// selects entries in combos built from the lists that Configurar stores.
bool TfrmCompraEntradaItem::Execute(QWidget *AOwner, const TCompraEntradaAcessoRemoto *AAPI,
                                    const QList<TCompraEntradaOpcaoLocal> &ALocais,
                                    const QList<TCompraEntradaItemPendentePedido> &AItensPendentes,
                                    TCompraEntradaLinha &ALinha, bool ANovo)
{
    // Refused here, before any dialog is built, since Configurar passes the pointer on to the
    // product search.
    if (!AAPI)
        throw EArgumentNilException(u"AAPI"_s);
    return ExecutarFormulario<TfrmCompraEntradaItem>(
        AOwner,
        [&](auto &ADialogo) {
            ADialogo.Configurar(AAPI, ALocais, AItensPendentes);
            ADialogo.MostrarLinha(ALinha, ANovo);
        },
        [&](auto &ADialogo) { ALinha = ADialogo.LinhaDigitada(); });
}

void TfrmCompraEntradaItem::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    // Only the width is set by this form; the height is the one the base class left, so the base
    // CriarControles must run first.
    setFixedSize(848, height());
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(440);
    auto *leiaute = new QVBoxLayout(conteudo);
    leiaute->setContentsMargins(0, 0, 0, 0);
    pgcLinha = Nomeado(new QTabWidget(conteudo), "pgcLinha");
    leiaute->addWidget(pgcLinha);
    tabItem = Nomeado(new QWidget(pgcLinha), "tabItem");
    tabRastreio = Nomeado(new QWidget(pgcLinha), "tabRastreio");
    pgcLinha->addTab(tabItem, u"Item"_s);
    pgcLinha->addTab(tabRastreio, u"Lotes e séries"_s);

    lblProduto = RotuloEm(tabItem, "lblProduto", u"Produto"_s, 16, 12, 400);
    fraProduto = Nomeado(new TPesquisaFrame(tabItem), "fraProduto");
    fraProduto->setGeometry(16, 36, 788, 36);
    lblApresentacao = RotuloEm(tabItem, "lblApresentacao", u"Apresentação"_s, 16, 88, 300);
    cmbApresentacao = Lista(tabItem, "cmbApresentacao", 16, 112, 300);
    lblQuantidade = RotuloEm(tabItem, "lblQuantidade", u"Quantidade recebida"_s, 340, 88, 220);
    edtQuantidade = Campo(tabItem, "edtQuantidade", 340, 112, 220, Qt::AlignRight);
    lblPrecoUnitario = RotuloEm(tabItem, "lblPrecoUnitario", u"Preço da nota"_s, 584, 88, 220);
    edtPrecoUnitario = Campo(tabItem, "edtPrecoUnitario", 584, 112, 220, Qt::AlignRight);
    lblLocalEstoque = RotuloEm(tabItem, "lblLocalEstoque", u"Local de estoque"_s, 16, 164, 300);
    cmbLocalEstoque = Lista(tabItem, "cmbLocalEstoque", 16, 188, 300);
    lblPedido = RotuloEm(tabItem, "lblPedido", u"Pedido"_s, 340, 164, 340);
    cmbPedido = Lista(tabItem, "cmbPedido", 340, 188, 340);
    lblCFOP = RotuloEm(tabItem, "lblCFOP", u"CFOP"_s, 704, 164, 100);
    edtCFOP = Campo(tabItem, "edtCFOP", 704, 188, 100);
    // Four is also the length the validation rule demands, so the two have to change together.
    edtCFOP->DefinirLimiteDigitacao(4);
    lblTributos = RotuloEm(tabItem, "lblTributos", u"Tributos"_s, 16, 244, 400);
    lblIPI = RotuloEm(tabItem, "lblIPI", u"IPI"_s, 16, 272, 180);
    edtIPI = Campo(tabItem, "edtIPI", 16, 296, 180, Qt::AlignRight);
    lblICMS = RotuloEm(tabItem, "lblICMS", u"ICMS"_s, 220, 272, 180);
    edtICMS = Campo(tabItem, "edtICMS", 220, 296, 180, Qt::AlignRight);
    lblICMSST = RotuloEm(tabItem, "lblICMSST", u"ICMS-ST"_s, 424, 272, 180);
    edtICMSST = Campo(tabItem, "edtICMSST", 424, 296, 180, Qt::AlignRight);
    lblAjudaTributos =
        RotuloEm(tabItem, "lblAjudaTributos",
                 u"Informe os valores como vieram na nota. O Quelvora classifica o que entra no "
                 u"custo, mas não calcula tributo."_s,
                 16, 340, 788);
    lblAjudaTributos->setWordWrap(true);
    lblAjudaTributos->setFixedHeight(36);

    // The lots and serials are the kit's traceability editor, laid on its own tab.
    auto *leiauteRastreio = new QVBoxLayout(tabRastreio);
    // No margins here, because the editor brings its own layout; the stretch added below it keeps
    // it at the top of the tab.
    leiauteRastreio->setContentsMargins(0, 0, 0, 0);
    pnlRastreabilidade = new TEditorRastreabilidade(tabRastreio);
    leiauteRastreio->addWidget(pnlRastreabilidade);
    leiauteRastreio->addStretch();
    // Copies the editor's set of controls into the form's own base part, so this must come after
    // the editor is created and before code that uses those controls through the form.
    TControlesRastreabilidade::operator=(pnlRastreabilidade->Controles());

    connect(fraProduto, &TPesquisaFrame::OnChange, this, &TfrmCompraEntradaItem::fraProdutoChange);
    // Only a person's choice fills the quantity and the price; the line shown selects its item quietly.
    connect(cmbPedido, &QComboBox::activated, this, &TfrmCompraEntradaItem::cmbPedidoChange);
}

// Adjusts the look after the base class has styled the form. The base call and AplicarAzulDeAcao
// come first because the fonts and colours set below would otherwise be overwritten by the general
// style.
void TfrmCompraEntradaItem::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    edtQuantidade->setToolTip(u"Quantidade que chegou de verdade."_s);
    edtCFOP->setToolTip(u"O CFOP diz para que o item foi comprado e decide o crédito dos tributos."_s);
    AplicarAzulDeAcao(u"Informe os dados do item recebido."_s);
    // The content's labels took the field captions' look; the section title and the help texts keep theirs.
    QFont titulo = FonteSemibold(12);
    lblTributos->setFont(titulo);
    DefinirCorDoTexto(lblTributos, CorPaleta(4));
    for (QLabel *ajuda : {lblAjudaTributos, lblAjudaSeries}) {
        DefinirTamanhoFonte(ajuda, 11);
        DefinirCorDoTexto(ajuda, CorTextoCinza());
    }
    pgcLinha->setCurrentWidget(tabItem);
}

void TfrmCompraEntradaItem::AoFicarPronto()
{
    TfrmFormBaseAuxiliar::AoFicarPronto();
    AplicarVisualBotao(fraProduto->BotaoPesquisar(), false, false);
    ConfigurarBotaoSomenteIcone(fraProduto->BotaoPesquisar(), u"DESKTOP_ICONE_ACAO_PESQUISAR"_s,
                                u"Pesquisar produto"_s);
}

// Focus goes to the first field of whichever tab is current, so it follows the tab selected while
// the line was being prepared.
void TfrmCompraEntradaItem::AoMostrar()
{
    TfrmFormBaseAuxiliar::AoMostrar();
    if (QWidget *campo = PrimeiroCampo(pgcLinha->currentWidget()))
        campo->setFocus(Qt::OtherFocusReason);
}

// Prepares the dialog for any line. FLocais and FItensPendentes are stored before the two fill
// calls, which read them; the zero passed to each means that no stored choice has to be selected
// yet.
void TfrmCompraEntradaItem::Configurar(const TCompraEntradaAcessoRemoto *AAPI,
                                       const QList<TCompraEntradaOpcaoLocal> &ALocais,
                                       const QList<TCompraEntradaItemPendentePedido> &AItensPendentes)
{
    // The chooser receives both the search frame and the presentation combo, which is why the rest
    // of the form asks FEscolha for the product and presentation instead of reading those
    // controls.
    fraProduto->Configurar(FEscolha.Configurar(AAPI, fraProduto, cmbApresentacao),
                           TConfiguracaoPesquisa::Criar(u"Pesquisar produtos"_s, u"ID"_s, u"Produto"_s,
                                                        QString(), true, 800, 560));
    FLocais = ALocais;
    FItensPendentes = AItensPendentes;
    PreencherLocais(0);
    PreencherPedidos(0);
    DisporRastreabilidade();
}

// Handles three cases: a new line leaves the value editors as they were created, an invoice line
// without a product shows its values but no product, and a matched line also restores its product,
// presentation, order, lots and serials. The tracking tab is laid out last in each case, since it
// depends on the product chosen.
void TfrmCompraEntradaItem::MostrarLinha(const TCompraEntradaLinha &ALinha, bool ANovo)
{
    // Kept whole because LinhaDosEditores starts from it and RecebidoIntocado compares with it; it
    // must not be changed while the dialog is open.
    FLinhaOriginal = ALinha;
    FNovo = ANovo;
    // This is a reference, so clearing or assigning daLinha changes the product held inside
    // FEscolha, not a local copy.
    TCompraEntradaOpcaoProduto &daLinha = FEscolha.ProdutoDaLinha;
    daLinha = {};
    if (ANovo) {
        setWindowTitle(u"Nova linha da entrada"_s);
        lblSubtitulo()->setText(u"Informe o produto, o que chegou e o que a nota cobrou."_s);
        PreencherLocais(0);
        PreencherPedidos(0);
        DisporRastreabilidade();
        return;
    }
    if (ALinha.SemProduto()) {
        setWindowTitle(u"Linha da nota sem produto"_s);
        lblSubtitulo()->setText(Formatar(u"O fornecedor chamou de \"%s\". Escolha o produto do catálogo que "
                                         u"corresponde a essa linha."_s,
                                         ALinha.DescricaoFornecedor));
    } else {
        setWindowTitle(u"Linha da entrada"_s);
        lblSubtitulo()->setText(u"Revise a quantidade recebida, o local e os valores da nota."_s);
        // The line's own product and presentation, so an edit opens without asking the server; picking the
        // product again after a search brings all its presentations.
        daLinha = ProdutoDaLinhaCompra<TCompraEntradaOpcaoProduto>(ALinha);
        FEscolha.Fonte()->AdicionarProduto(daLinha);
        // Selecting the product comes before the presentation, order, lots and serials are filled.
        // fraProdutoChange clears all four, so a change signalled after them would wipe what the
        // stored line has just put there.
        fraProduto->DefinirItem(ItemPesquisaDoProdutoCompra(daLinha));
        PreencherComboApresentacoes(cmbApresentacao, daLinha.Apresentacoes, ALinha.IdProdutoApresentacao);
        PreencherPedidos(ALinha.IdCompraPedidoItem);
        pnlRastreabilidade->MostrarLotes(ALinha.Lotes, FormatSettings());
        pnlRastreabilidade->MostrarSeries(ALinha.Series, ALinha.Rastreabilidade.ControlaLote);
    }
    // A line with no location yet carries 0 here and so gets the default location.
    PreencherLocais(ALinha.IdLocalEstoque);
    // What arrived, even when nothing did (a line counted as missing); only an invoice line nobody matched
    // to a product yet offers what the document charged, since nothing of it could arrive before.
    const TNumeroDecimal &quantidade = ALinha.SemProduto() ? ALinha.Quantidade : ALinha.QuantidadeRecebida;
    // For example, a matched line charged for 10 with 0 received shows 0, while an unmatched line
    // charged for 10 shows 10.
    edtQuantidade->setText(TextoExibicao(quantidade, ALinha.CasasDecimaisQuantidade, FormatSettings()));
    edtPrecoUnitario->setText(TextoExibicao(ALinha.PrecoUnitario, CasasPreco, FormatSettings()));
    edtCFOP->setText(ALinha.CFOP);
    edtIPI->setText(TextoTributo(ALinha.ValorIPI));
    edtICMS->setText(TextoTributo(ALinha.ValorICMS));
    edtICMSST->setText(TextoTributo(ALinha.ValorICMSST));
    DisporRastreabilidade();
}

// Passes on the original line as well as the edited one, so what the single quantity field cannot
// express is still at hand when the confirmed line is composed.
TCompraEntradaLinha TfrmCompraEntradaItem::LinhaDigitada() const
{
    return LinhaConfirmadaEntrada(FLinhaOriginal, LinhaDosEditores());
}

// Tells whether the received side still stands as it was stored. A new line never qualifies, nor
// does one with nothing stored as received. The quantity, lot and serial rules rely on it to
// accept stored data that typed data could not match. It rebuilds the line from the editors on
// each call, so the answer follows the typing.
bool TfrmCompraEntradaItem::RecebidoIntocado() const
{
    return !FNovo && RecebidoGuardado(FLinhaOriginal) &&
           RecebidoComoMostrado(FLinhaOriginal, LinhaDosEditores());
}

// Starts from the original line so that fields without an editor here, such as the supplier's
// description, survive. The results of the lookups are ignored on purpose: a missing choice leaves
// default values in the line, and refusing it is the work of the validation rules. It can
// therefore be called while the fields are still incomplete.
TCompraEntradaLinha TfrmCompraEntradaItem::LinhaDosEditores() const
{
    TCompraEntradaLinha linha = FLinhaOriginal;
    // Emptied first, because the code below refills them only for a product that tracks them;
    // otherwise the old product's lots or serials would stay on the line.
    linha.Lotes.clear();
    linha.Series.clear();
    TCompraEntradaItemPendentePedido pedido;
    PedidoSelecionado(pedido);
    linha.IdCompraPedidoItem = pedido.IdCompraPedidoItem;
    linha.NumeroPedido = pedido.NumeroPedido;
    TCompraEntradaOpcaoLocal local;
    LocalSelecionado(local);
    linha.IdLocalEstoque = local.Id;
    linha.CodigoLocalEstoque = local.Codigo;
    linha.DescricaoLocalEstoque = local.Descricao;
    TCompraEntradaOpcaoProduto produto;
    FEscolha.Produto(produto);
    linha.IdProduto = produto.Id;
    linha.CodigoInterno = produto.CodigoInterno;
    linha.DescricaoProduto = produto.Descricao;
    linha.ControlaEstoque = produto.ControlaEstoque;
    linha.Rastreabilidade = produto.Rastreabilidade;
    TCompraEntradaOpcaoApresentacao apresentacao;
    FEscolha.Apresentacao(apresentacao);
    linha.IdProdutoApresentacao = apresentacao.Id;
    linha.DescricaoApresentacao = apresentacao.Descricao;
    linha.SiglaUnidadeMedida = apresentacao.SiglaUnidadeMedida;
    linha.CasasDecimaisQuantidade = apresentacao.CasasDecimaisQuantidade;
    linha.FatorConversao = apresentacao.FatorConversao;
    TNumeroDecimal quantidade;
    LerQuantidade(quantidade);
    linha.Quantidade = quantidade;
    // The dialog has one quantity field, so the typed value fills both the charged and the
    // received quantity at this stage.
    linha.QuantidadeRecebida = quantidade;
    linha.PrecoUnitario = ValorNota(edtPrecoUnitario->text(), CasasPreco);
    linha.CFOP = Trim(edtCFOP->text());
    linha.ValorIPI = ValorNota(edtIPI->text(), CasasTributo);
    linha.ValorICMS = ValorNota(edtICMS->text(), CasasTributo);
    linha.ValorICMSST = ValorNota(edtICMSST->text(), CasasTributo);
    // The message is dropped here; RegraLotes reads the same grid and turns a failed reading into
    // a refused field.
    QString erro;
    if (Rastreado(produto, &TRastreabilidadeConfiguracaoProduto::ControlaLote))
        pnlRastreabilidade->TentarLerLotes(FormatSettings(), linha.Lotes, erro);
    if (Rastreado(produto, &TRastreabilidadeConfiguracaoProduto::ControlaNumeroSerie))
        linha.Series = pnlRastreabilidade->LerSeries();
    return linha;
}

// Whatever belonged to the previous product is reset: presentation, order item, lots and serials.
// Quantity, price, CFOP and taxes stay as typed. The combos are refilled after the new product is
// read, because their entries come from it.
void TfrmCompraEntradaItem::fraProdutoChange()
{
    TCompraEntradaOpcaoProduto produto;
    FEscolha.Produto(produto);
    PreencherComboApresentacoes(cmbApresentacao, produto.Apresentacoes, 0);
    PreencherPedidos(0);
    pnlRastreabilidade->ReiniciarLotes();
    pnlRastreabilidade->LimparSeries();
    DisporRastreabilidade();
}

// Choosing "Sem pedido" ends at the first check, so quantity and price keep what an earlier order
// item may have filled in.
void TfrmCompraEntradaItem::cmbPedidoChange()
{
    TCompraEntradaItemPendentePedido item;
    if (!PedidoSelecionado(item))
        return;
    TCompraEntradaOpcaoProduto produto;
    FEscolha.Produto(produto);
    TDigitadoLinhaEntrada digitado;
    FEscolha.Apresentacao(digitado.Apresentacao);
    if (TNumeroDecimal quantidade; LerQuantidade(quantidade))
        digitado.Quantidade = quantidade;
    // Kept apart from the quantity so that an empty field differs from one with unreadable text:
    // both may leave the quantity unset, but only the empty one is marked as blank.
    digitado.QuantidadeEmBranco = Trim(edtQuantidade->text()).isEmpty();
    if (TNumeroDecimal preco; TentarLerValorNota(edtPrecoUnitario->text(), CasasPreco, preco))
        digitado.Preco = preco;
    // Needed because a blank price reads successfully as 0; without this flag an empty field would
    // look like a typed price of zero.
    digitado.PrecoEmBranco = Trim(edtPrecoUnitario->text()).isEmpty();
    // The link to the order item is in base units: what is typed keeps its meaning, quantity and price in
    // their presentation or converted together exactly, and an empty field takes the order's.
    const TEscolhaPendenteEntrada escolha = EscolhaDoItemPendente(item, produto.Apresentacoes, digitado);
    // The combo moves only when a real presentation was picked that differs from the current one;
    // an id of 0 leaves the choice alone.
    if (escolha.Apresentacao.Id > 0 && escolha.Apresentacao.Id != digitado.Apresentacao.Id)
        SelecionarComboPorId(cmbApresentacao, escolha.Apresentacao.Id);
    // An unset quantity or price means the field keeps its text. The decimals come from the
    // presentation in the result, which may not be the one that was selected when the order item
    // was chosen.
    if (escolha.Quantidade)
        edtQuantidade->setText(TextoExibicao(*escolha.Quantidade,
                                             escolha.Apresentacao.CasasDecimaisQuantidade, FormatSettings()));
    if (escolha.Preco)
        edtPrecoUnitario->setText(TextoExibicao(*escolha.Preco, CasasPreco, FormatSettings()));
}

// AItem is reset first, so on false it holds defaults rather than a previous value, and
// LinhaDosEditores can use it without checking. The "Sem pedido" entry has id 0 and counts as no
// selection.
bool TfrmCompraEntradaItem::PedidoSelecionado(TCompraEntradaItemPendentePedido &AItem) const
{
    AItem = {};
    const qint64 id = LerIdSelecionadoCombo(cmbPedido);
    if (id <= 0)
        return false;
    for (const TCompraEntradaItemPendentePedido &item : FItensPendentes)
        if (item.IdCompraPedidoItem == id) {
            AItem = item;
            return true;
        }
    return false;
}

// Follows the same contract as PedidoSelecionado: the output is reset before the search. The id >
// 0 test keeps an empty combo from matching a location whose id is 0.
bool TfrmCompraEntradaItem::LocalSelecionado(TCompraEntradaOpcaoLocal &ALocal) const
{
    ALocal = {};
    const qint64 id = LerIdSelecionadoCombo(cmbLocalEstoque);
    for (const TCompraEntradaOpcaoLocal &local : FLocais)
        if (id > 0 && local.Id == id) {
            ALocal = local;
            return true;
        }
    return false;
}

// Rebuilds the list and then selects the given location, or the default one when AIdSelecionado is
// 0 or less. An id that is not in the list does not fall back to the default. The entries must
// keep the order of FLocais, because the default is chosen by its index there.
void TfrmCompraEntradaItem::PreencherLocais(int AIdSelecionado)
{
    QList<TComboSelecaoPorIdItem> itens;
    for (const TCompraEntradaOpcaoLocal &local : std::as_const(FLocais))
        itens.append({local.Id, local.Codigo + u" - "_s + local.Descricao});
    PreencherComboPorId(cmbLocalEstoque, itens);
    if (AIdSelecionado > 0)
        SelecionarComboPorId(cmbLocalEstoque, AIdSelecionado);
    else if (const int padrao = IndiceLocalPadraoEntrada(FLocais); padrao >= 0)
        cmbLocalEstoque->setCurrentIndex(padrao);
}

// Lists the pending items of the chosen product after a "Sem pedido" entry with id 0; with no
// product, that entry stands alone. It must run again whenever the product changes, as the filter
// uses the product chosen at that moment.
void TfrmCompraEntradaItem::PreencherPedidos(qint64 AIdSelecionado)
{
    TCompraEntradaOpcaoProduto produto;
    const bool comProduto = FEscolha.Produto(produto);
    QList<TComboSelecaoPorIdItem> itens{{0, u"Sem pedido"_s}};
    // The balance as a person reads it ("11 UN", "1 CX e 7 UN"), in the product's base unit where the
    // item's presentation does not hold it whole: the one the item names, else the product's own (its
    // presentation of one base unit), so a stored line, which knows only its own presentation, reads the
    // same as a new one.
    QString siglaDoProduto;
    // With presentations of factor 12 (CX) and 1 (UN), the loop passes over CX and keeps UN. If
    // none has factor 1, the unit stays empty.
    for (const TCompraEntradaOpcaoApresentacao &apresentacao : std::as_const(produto.Apresentacoes))
        if (apresentacao.FatorConversao == TNumeroDecimal::DeInteiro(1)) {
            siglaDoProduto = apresentacao.SiglaUnidadeMedida;
            break;
        }
    // A balance of 19 base units in a presentation of factor 12 is 1 x 12 + 7, which reads as "1
    // CX e 7 UN".
    for (const TCompraEntradaItemPendentePedido &item : std::as_const(FItensPendentes))
        if (comProduto && item.IdProduto == produto.Id)
            itens.append(
                {item.IdCompraPedidoItem,
                 Formatar(u"Pedido %d - saldo %s"_s, item.NumeroPedido,
                          TextoQuantidadeNaApresentacao(
                              item.QuantidadeSaldoBase,
                              {item.FatorConversao, item.CasasDecimaisQuantidade, item.SiglaUnidadeMedida,
                               item.SiglaUnidadeBase.isEmpty() ? siglaDoProduto : item.SiglaUnidadeBase},
                              FormatSettings()))});
    PreencherComboPorId(cmbPedido, itens);
    // A link to an item no longer pending selects nothing, and the line confirmed goes without it.
    if (AIdSelecionado > 0)
        SelecionarComboPorId(cmbPedido, AIdSelecionado);
}

// Shows the lot and serial parts the product calls for and hides the whole tab when it calls for
// neither. Must be called after each change of product, as the confirmation uses the tab's
// visibility to decide whether tracking needs checking.
void TfrmCompraEntradaItem::DisporRastreabilidade()
{
    TCompraEntradaOpcaoProduto produto;
    FEscolha.Produto(produto);
    const bool lotes = Rastreado(produto, &TRastreabilidadeConfiguracaoProduto::ControlaLote);
    const bool series = Rastreado(produto, &TRastreabilidadeConfiguracaoProduto::ControlaNumeroSerie);
    pnlRastreabilidade->Dispor(lotes, series);
    pgcLinha->setTabVisible(pgcLinha->indexOf(tabRastreio), lotes || series);
    // The tab being hidden may be the current one, so the item tab is brought forward.
    if (!lotes && !series)
        pgcLinha->setCurrentWidget(tabItem);
}

// Only reads the text: it is given no presentation, so the limit on decimals is left to
// RegraQuantidade.
bool TfrmCompraEntradaItem::LerQuantidade(TNumeroDecimal &AQuantidade) const
{
    return TentarLerQuantidadeDigitada(edtQuantidade->text(), FormatSettings(), AQuantidade);
}

// Registers the rules that ValidarCampos runs on confirmation. The rules are closures that read
// the editors when they run, so they see the values current at that time. Those for lots and
// serials are always registered and pass by themselves when the product does not track them.
void TfrmCompraEntradaItem::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    FEscolha.RegistrarRegras(*Validacao());
    Validacao()->Regra(cmbLocalEstoque, u"Selecione o local de estoque."_s, [this] {
        TCompraEntradaOpcaoLocal local;
        return LocalSelecionado(local);
    });
    Validacao()->Regra(
        edtQuantidade,
        u"Informe uma quantidade positiva, com as casas decimais permitidas pela apresentação."_s,
        [this] { return RegraQuantidade(); });
    // The blank test is separate because an empty text would read as 0 and pass. So an empty field
    // is refused, a typed 0 is accepted, and a negative price or one with five significant
    // decimals is refused.
    Validacao()->Regra(edtPrecoUnitario, u"Informe o preço unitário da nota, sem valor negativo."_s, [this] {
        TNumeroDecimal preco;
        return !Trim(edtPrecoUnitario->text()).isEmpty() &&
               TentarLerValorNota(edtPrecoUnitario->text(), CasasPreco, preco);
    });
    // Optional, but complete when given: an empty field and "1102" pass, "110" and "11a2" do not.
    Validacao()->Regra(edtCFOP, u"O CFOP deve ter quatro dígitos."_s, [this] {
        const QString cfop = Trim(edtCFOP->text());
        return cfop.isEmpty() ||
               (cfop.size() == 4 && std::all_of(cfop.cbegin(), cfop.cend(), [](QChar ACaractere) {
                    // Compares with '0' to '9' directly, since a Unicode digit test would also let
                    // in digits of other scripts.
                    return ACaractere >= u'0' && ACaractere <= u'9';
                }));
    });
    const auto regraTributo = [this](TCampoTexto *ACampo, const QString &AMensagem) {
        // The field pointer is captured by value because the rule runs long after this function
        // has returned. A blank tax passes, as it reads as 0.
        Validacao()->Regra(ACampo, AMensagem, [ACampo] {
            TNumeroDecimal valor;
            return TentarLerValorNota(ACampo->text(), CasasTributo, valor);
        });
    };
    regraTributo(edtIPI, u"Informe um valor de IPI válido e não negativo."_s);
    regraTributo(edtICMS, u"Informe um valor de ICMS válido e não negativo."_s);
    regraTributo(edtICMSST, u"Informe um valor de ICMS-ST válido e não negativo."_s);
    Validacao()->Regra(grdLotes,
                       u"Informe lotes válidos, com quantidades que totalizem a quantidade-base recebida."_s,
                       [this] { return RegraLotes(); });
    Validacao()->Regra(memSeries, u"Informe um número de série para cada unidade-base recebida."_s,
                       [this] { return RegraSeries(); });
}

// Ends the cell edit in progress, so a value still being typed in the lots grid is there when the
// rules and LinhaDosEditores read it.
void TfrmCompraEntradaItem::AntesDeConfirmar()
{
    TfrmFormBaseAuxiliar::AntesDeConfirmar();
    grdLotes->ConcluirEdicao();
}

// Closes the dialog only when every field passes. On refusal it must switch tabs before looking
// for a field to focus, because a control on the hidden tab cannot take the focus.
void TfrmCompraEntradaItem::ConfirmarDialogo()
{
    AntesDeConfirmar();
    if (ValidarCampos()) {
        done(QDialog::Accepted);
        return;
    }
    // The two tracking rules run again because ValidarCampos tells only that something failed, not
    // on which tab. A hidden tab counts as approved. With errors on both tabs, the tracking tab is
    // the one shown.
    const bool rastreioAprovado =
        !pgcLinha->isTabVisible(pgcLinha->indexOf(tabRastreio)) || (RegraLotes() && RegraSeries());
    pgcLinha->setCurrentWidget(rastreioAprovado ? tabItem : tabRastreio);
    // The tab shown now holds the first refused field that can take the focus.
    if (QWidget *recusado = Validacao()->PrimeiroControleRecusado())
        recusado->setFocus(Qt::OtherFocusReason);
}

// An untouched received side passes at once, which lets a stored quantity of zero through although
// a typed one must be positive. Otherwise the decimals allowed come from the chosen presentation,
// with -1 handed over when there is none.
bool TfrmCompraEntradaItem::RegraQuantidade() const
{
    if (RecebidoIntocado())
        return true;
    TCompraEntradaOpcaoApresentacao apresentacao;
    const int casas = FEscolha.Apresentacao(apresentacao) ? apresentacao.CasasDecimaisQuantidade : -1;
    TNumeroDecimal quantidade;
    return QuantidadeDeLinhaValida(edtQuantidade->text(), FormatSettings(), casas, qaPositiva, quantidade);
}

// Passes when there is no product, no lot control or nothing received, so a missing product is
// marked on its own field and not here as well. Otherwise the lots must close with the quantity in
// base units: 2 received in a presentation of factor 12 need lots adding up to 24.
bool TfrmCompraEntradaItem::RegraLotes() const
{
    TCompraEntradaOpcaoProduto produto;
    if (!FEscolha.Produto(produto) ||
        !Rastreado(produto, &TRastreabilidadeConfiguracaoProduto::ControlaLote) || NadaRecebidoIntocado())
        return true;
    TNumeroDecimal quantidade;
    TNumeroDecimal fator;
    QList<TRastreabilidadeLote> lotes;
    QString erro;
    // A quantity that cannot be read refuses the lots too, as there is no total to check them
    // against.
    if (!LerRecebido(quantidade, fator) || !pnlRastreabilidade->TentarLerLotes(FormatSettings(), lotes, erro))
        return false;
    // Lots are checked on their own, so their mark is theirs; the dates' order is checked too.
    TRastreabilidadeConfiguracaoProduto somenteLotes = produto.Rastreabilidade;
    somenteLotes.ControlaNumeroSerie = false;
    return ConferirRastreabilidade(somenteLotes, quantidade, fator, lotes, {}, {sqbComSinal, true})
               .FalhaLotes == frNenhuma;
}

// Mirrors RegraLotes for serials, starting from an empty configuration with only serial control
// on, so a lot problem cannot mark this field. With 2 received at factor 12, it expects 24
// serials.
bool TfrmCompraEntradaItem::RegraSeries() const
{
    TCompraEntradaOpcaoProduto produto;
    if (!FEscolha.Produto(produto) ||
        !Rastreado(produto, &TRastreabilidadeConfiguracaoProduto::ControlaNumeroSerie) ||
        NadaRecebidoIntocado())
        return true;
    TNumeroDecimal quantidade;
    TNumeroDecimal fator;
    if (!LerRecebido(quantidade, fator))
        return false;
    TRastreabilidadeConfiguracaoProduto somenteSeries;
    somenteSeries.ControlaNumeroSerie = true;
    return ConferirRastreabilidade(somenteSeries, quantidade, fator, {}, pnlRastreabilidade->LerSeries(),
                                   {sqbComSinal, true})
               .FalhaSeries == frNenhuma;
}

// A line counted as not arrived, confirmed so: there is nothing to give lots or serials to.
bool TfrmCompraEntradaItem::NadaRecebidoIntocado() const
{
    // A zero typed into a new line is not covered, since RecebidoIntocado is false there;
    // RegraQuantidade refuses that zero.
    return RecebidoIntocado() && FLinhaOriginal.QuantidadeBaseRecebida().EhZero();
}

// What the lots and serials must close with: the stored received lines' own base quantities while the
// received side is as shown (a line received in another presentation is not rounded through this one),
// else the quantity typed in the chosen presentation.
bool TfrmCompraEntradaItem::LerRecebido(TNumeroDecimal &AQuantidade, TNumeroDecimal &AFator) const
{
    // The stored quantity is already in base units, hence the factor of 1. For example, 30 base
    // units shown in a presentation of 12 would be 2.5 and could be rounded by its decimals;
    // returning 30 with factor 1 keeps the total exact.
    if (RecebidoIntocado()) {
        AQuantidade = FLinhaOriginal.QuantidadeBaseRecebida();
        AFator = TNumeroDecimal::DeInteiro(1);
        return true;
    }
    // A typed quantity goes out with its presentation's factor, so 3 at factor 12 stands for 36
    // base units. On false the outputs must not be used, as one of them may already have been
    // written.
    TCompraEntradaOpcaoApresentacao apresentacao;
    if (!FEscolha.Apresentacao(apresentacao) || !LerQuantidade(AQuantidade))
        return false;
    AFator = apresentacao.FatorConversao;
    return true;
}
