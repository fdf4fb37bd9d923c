/*
 * Drives the modal dialog for one stock document line, from opening it to handing the typed line
 * back. The Execute methods check the API, build the form and pass it to ExecutarDialogo, which
 * sets up the product source, shows the line, runs the dialog and copies the result out only on
 * acceptance. The product and presentation are not kept as state: layout, rules and ItemDigitado
 * look them up again from the editors through ProdutoSelecionado and ApresentacaoSelecionada.
 * FDefinicao supplies what differs between families, such as texts, the sign of the quantity and
 * whether a cost is required.
 */
#include "purchasing-stock/documento_estoque_item_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/leitura_numero.h"
#include "framework/domain/rastreabilidade_regras.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/editor_rastreabilidade.h"
#include "framework/ui/icones.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/validacao.h"
#include "purchasing-stock/documento_estoque_produto_fonte_pesquisa.h"

#include <QLabel>

#include <limits>

namespace {

// The costs of a stock line: unit cost of a presentation, as the API keeps it.
constexpr int CasasCusto = 8;

} // namespace

TDocumentoEstoqueItemForm::TDocumentoEstoqueItemForm(QWidget *AOwner,
                                                     const TDefinicaoDocumentoEstoqueItem &ADefinicao)
    : TfrmFormBaseAuxiliar(AOwner)
    , FDefinicao(ADefinicao)
{
    // The caption is the fallback title: MostrarItem replaces it only when the definition has a
    // title for a new or an existing line.
    setWindowTitle(FDefinicao.Caption);
}

bool TDocumentoEstoqueItemForm::Execute(QWidget *AOwner, const TDocumentoEstoqueAcessoRemoto *AAPI,
                                        const TDefinicaoDocumentoEstoqueItem &ADefinicao,
                                        TDocumentoEstoqueItem &AItem, bool ANovo)
{
    // Checked before the form is built, so a null API raises without creating a window.
    ExigirAPI(AAPI);
    return ExecutarDialogo(std::unique_ptr<TDocumentoEstoqueItemForm>(
                               CriarFormulario<TDocumentoEstoqueItemForm>(AOwner, ADefinicao)),
                           AAPI, AItem, ANovo);
}

void TDocumentoEstoqueItemForm::ExigirAPI(const TDocumentoEstoqueAcessoRemoto *AAPI)
{
    if (!AAPI)
        throw EArgumentNilException(QStringLiteral("AAPI"));
}

// The unique_ptr owns the dialog to the end of this function, so it is freed on acceptance, on
// cancel and when an exception passes through.
bool TDocumentoEstoqueItemForm::ExecutarDialogo(std::unique_ptr<TDocumentoEstoqueItemForm> ADialogo,
                                                const TDocumentoEstoqueAcessoRemoto *AAPI,
                                                TDocumentoEstoqueItem &AItem, bool ANovo)
{
    TDocumentoEstoqueItemForm *dialogo = ADialogo.get();
    // Products come before the item: ProdutoSelecionado finds nothing while FProdutoFonte is null,
    // so MostrarItem would lay out a traced line as if it had no lots or serials.
    dialogo->ConfigurarProdutos(AAPI);
    dialogo->MostrarItem(AItem, ANovo);
    if (ExecutarModal(dialogo) != QDialog::Accepted)
        return false;
    // ItemDigitado builds a whole new line before the assignment, so if it raises, AItem is still
    // the caller's. The assignment replaces every field, and those ItemDigitado does not fill take
    // their defaults instead of the old values.
    AItem = dialogo->ItemDigitado();
    return true;
}

void TDocumentoEstoqueItemForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    // The width follows from the fields: the second row runs 24 + 320 + 24 + 180 + 24 + 224 = 796,
    // the same right edge as the product lookup (24 + 772), and a margin of 24 makes 820. The
    // height is only provisional, since DisporRastreabilidade adjusts it to the content.
    setFixedSize(820, height());
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    // The last row ends at 112 + 36 = 148, and a bottom margin of 24 gives 172. Moving or adding a
    // row means changing this number too.
    conteudo->setFixedHeight(172);
    lblProduto = RotuloEm(conteudo, "lblProduto", QStringLiteral("Produto"), 24, 12, 400);
    fraProduto = Nomeado(new TPesquisaFrame(conteudo), "fraProduto");
    fraProduto->setGeometry(24, 36, 772, 36);
    lblApresentacao = RotuloEm(conteudo, "lblApresentacao", QStringLiteral("Apresentação"), 24, 88, 320);
    cmbApresentacao = Nomeado(new TCampoLista(conteudo), "cmbApresentacao");
    cmbApresentacao->setGeometry(24, 112, 320, 36);
    lblQuantidade = RotuloEm(conteudo, "lblQuantidade", QStringLiteral("Quantidade"), 368, 88, 180);
    edtQuantidade = Nomeado(new TCampoTexto(conteudo), "edtQuantidade");
    edtQuantidade->setGeometry(368, 112, 180, 36);
    edtQuantidade->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCusto = RotuloEm(conteudo, "lblCusto", QStringLiteral("Custo da apresentação"), 572, 88, 224);
    edtCusto = Nomeado(new TCampoTexto(conteudo), "edtCusto");
    edtCusto->setGeometry(572, 112, 224, 36);
    edtCusto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    pnlRastreabilidade = TEditorRastreabilidade::CriarApos(conteudo);
    // These members are shortcuts to the editor's own controls, not separate ones. The lot rule is
    // attached to grdLotes and the serial rule to memSeries.
    pnlLotes = pnlRastreabilidade->pnlLotes;
    grdLotes = pnlRastreabilidade->grdLotes;
    btnAdicionarLote = pnlRastreabilidade->btnAdicionarLote;
    btnExcluirLote = pnlRastreabilidade->btnExcluirLote;
    pnlSeries = pnlRastreabilidade->pnlSeries;
    memSeries = pnlRastreabilidade->memSeries;
    lblAjudaSeries = pnlRastreabilidade->lblAjudaSeries;

    connect(fraProduto, &TPesquisaFrame::OnChange, this, &TDocumentoEstoqueItemForm::fraProdutoChange);
}

void TDocumentoEstoqueItemForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    edtQuantidade->setToolTip(FDefinicao.DicaQuantidade);
    edtCusto->setPlaceholderText(FDefinicao.MarcadorCusto);
    edtCusto->setToolTip(FDefinicao.DicaCusto);
    AplicarAzulDeAcao(QStringLiteral("Informe os dados do produto."));
    CriarReguaConteudo();
    AtualizarVisualCampos(pnlRastreabilidade);
}

void TDocumentoEstoqueItemForm::AoFicarPronto()
{
    TfrmFormBaseAuxiliar::AoFicarPronto();
    AplicarVisualBotao(fraProduto->BotaoPesquisar(), false, false);
    ConfigurarBotaoSomenteIcone(fraProduto->BotaoPesquisar(), QStringLiteral("DESKTOP_ICONE_ACAO_PESQUISAR"),
                                QStringLiteral("Pesquisar produto"));
}

void TDocumentoEstoqueItemForm::ConfigurarProdutos(const TDocumentoEstoqueAcessoRemoto *AAPI)
{
    // Each call makes a new source, so answers cached by an earlier one are not reused. The source
    // works over the caller's API object, which must outlive the dialog.
    FProdutoFonte = std::make_shared<TDocumentoEstoqueProdutoFontePesquisa>(AAPI);
    fraProduto->Configurar(FProdutoFonte, TConfiguracaoPesquisa::Criar(
                                              QStringLiteral("Pesquisar produtos"), QStringLiteral("ID"),
                                              QStringLiteral("Produto"), QString(), true, 800, 560));
    pnlRastreabilidade->ReiniciarLotes();
    DisporRastreabilidade();
}

void TDocumentoEstoqueItemForm::MostrarItem(const TDocumentoEstoqueItem &AItem, bool ANovo)
{
    // A new line reads nothing from AItem: it starts with quantity 1 and the family's initial
    // cost. The branch does not clear a product or lots either, so it counts on a form just
    // created and configured.
    if (ANovo) {
        if (!FDefinicao.TituloNovo.isEmpty())
            setWindowTitle(FDefinicao.TituloNovo);
        if (!FDefinicao.SubtituloNovo.isEmpty())
            lblSubtitulo()->setText(FDefinicao.SubtituloNovo);
        edtQuantidade->setText(QStringLiteral("1"));
        edtCusto->setText(FDefinicao.CustoInicialNovo);
        DisporRastreabilidade();
        return;
    }
    if (!FDefinicao.TituloExistente.isEmpty())
        setWindowTitle(FDefinicao.TituloExistente);
    if (!FDefinicao.SubtituloExistente.isEmpty())
        lblSubtitulo()->setText(FDefinicao.SubtituloExistente);

    // The line's own product and presentation, so an edit opens without asking the server. It stays out of
    // the source's cache: the source answers a cached id at once, so a product typed again would keep
    // offering this one presentation; uncached, picking it again in any way brings all its presentations.
    TDocumentoEstoqueOpcaoProduto &produto = FProdutoDaLinha;
    // Emptied first so that the append below leaves exactly one presentation, even if an item was
    // shown before.
    produto = {};
    produto.Id = AItem.IdProduto;
    produto.CodigoInterno = AItem.CodigoInterno;
    produto.Descricao = AItem.DescricaoProduto;
    produto.Rastreabilidade = AItem.Rastreabilidade;
    // The values are matched by position, so their order must follow the fields of the
    // presentation struct.
    produto.Apresentacoes.append({AItem.IdProdutoApresentacao, AItem.DescricaoApresentacao,
                                  AItem.SiglaUnidadeMedida, AItem.CasasDecimaisQuantidade,
                                  AItem.FatorConversao});
    TItemPesquisa item;
    item.Id = AItem.IdProduto;
    // The lookup's code is the product id, in line with the "ID" caption given in
    // ConfigurarProdutos; the internal code goes in as the complement.
    item.Codigo = QString::number(AItem.IdProduto);
    item.Descricao = AItem.DescricaoProduto;
    item.Complemento = AItem.CodigoInterno;
    // Set after FProdutoDaLinha is filled and before the combo, lots and serials. Should this
    // raise OnChange, the handler can already find the product, and what it clears is filled again
    // below.
    fraProduto->DefinirItem(item);
    PreencherComboApresentacoes(cmbApresentacao, produto.Apresentacoes, AItem.IdProdutoApresentacao);

    edtQuantidade->setText(AItem.QuantidadeApresentacao.ParaTextoFormatado(FormatSettings()));
    // An absent cost shows as blank, which LerCusto reads back as absent, so it stays distinct
    // from a cost of zero.
    edtCusto->setText(AItem.CustoApresentacao.TemValor()
                          ? AItem.CustoApresentacao.Valor().ParaTextoFormatado(CasasCusto, FormatSettings())
                          : QString());
    // A copy, since AItem is const and the signs may change. In a family with signed quantities a
    // lot stored as -24 is shown as 24; the direction is given by the sign of the line's quantity
    // alone.
    QList<TRastreabilidadeLote> lotes = AItem.Lotes;
    if (Sinal() == sqbValorAbsoluto)
        for (TRastreabilidadeLote &lote : lotes)
            if (lote.QuantidadeBase < TNumeroDecimal::Zero())
                lote.QuantidadeBase = -lote.QuantidadeBase;
    pnlRastreabilidade->MostrarLotes(lotes, FormatSettings());
    pnlRastreabilidade->MostrarSeries(AItem.Series, AItem.Rastreabilidade.ControlaLote);
    DisporRastreabilidade();
}

// Lots and serials typed so far belong to the previous product, so they are dropped along with its
// presentations. The result of the lookup is ignored on purpose: with nothing selected, produto
// comes back empty and so does the list. The 0 asks for no particular presentation, as valid ids
// are above zero.
void TDocumentoEstoqueItemForm::fraProdutoChange()
{
    TDocumentoEstoqueOpcaoProduto produto;
    ProdutoSelecionado(produto);
    PreencherComboApresentacoes(cmbApresentacao, produto.Apresentacoes, 0);
    pnlRastreabilidade->ReiniciarLotes();
    pnlRastreabilidade->LimparSeries();
    DisporRastreabilidade();
}

bool TDocumentoEstoqueItemForm::ProdutoSelecionado(TDocumentoEstoqueOpcaoProduto &AProduto) const
{
    const qint64 id = fraProduto->ItemSelecionado().Id;
    // The lookup holds 64-bit ids but the source takes an int, so an id such as 2147483648 is
    // refused here instead of being narrowed to another product's number.
    if (!FProdutoFonte || id <= 0 || id > std::numeric_limits<int>::max()) {
        AProduto = {};
        return false;
    }
    // The source is asked first, so once it has the product, its full list of presentations wins
    // over the single one kept from the line.
    if (FProdutoFonte->ObterProduto(int(id), AProduto))
        return true;
    // The ids must match, or another product not yet found in the source would be taken for the
    // line's own, with the wrong presentation and tracing flags.
    if (FProdutoDaLinha.Id > 0 && FProdutoDaLinha.Id == id) {
        AProduto = FProdutoDaLinha;
        return true;
    }
    return false;
}

// The combo gives only an id, which is searched for in the current product's presentations. An id
// that is not among them counts as no selection, and AApresentacao is then left untouched.
bool TDocumentoEstoqueItemForm::ApresentacaoSelecionada(
    TDocumentoEstoqueOpcaoApresentacao &AApresentacao) const
{
    TDocumentoEstoqueOpcaoProduto produto;
    const qint64 id = LerIdSelecionadoCombo(cmbApresentacao);
    if (id <= 0 || !ProdutoSelecionado(produto))
        return false;
    for (const TDocumentoEstoqueOpcaoApresentacao &apresentacao : std::as_const(produto.Apresentacoes))
        if (apresentacao.Id == id) {
            AApresentacao = apresentacao;
            return true;
        }
    return false;
}

void TDocumentoEstoqueItemForm::DisporRastreabilidade()
{
    TDocumentoEstoqueOpcaoProduto produto;
    const bool selecionado = ProdutoSelecionado(produto);
    const int alturaAntes = height();
    // Without a product both flags are false, whatever the local variable holds.
    pnlRastreabilidade->Dispor(selecionado && produto.Rastreabilidade.ControlaLote,
                               selecionado && produto.Rastreabilidade.ControlaNumeroSerie);
    AjustarAlturaAoConteudo();
    // Centred again only when the height really changed, so switching between products with the
    // same tracing does not move the window.
    if (height() != alturaAntes)
        Centralizar();
}

// Only parses the text. Decimal places and sign are judged in RegraQuantidade, which ItemDigitado
// does not repeat.
bool TDocumentoEstoqueItemForm::LerQuantidade(TNumeroDecimal &AQuantidade) const
{
    return TentarLerQuantidadeDigitada(edtQuantidade->text(), FormatSettings(), AQuantidade);
}

TSinalQuantidadeBase TDocumentoEstoqueItemForm::Sinal() const
{
    // With signed quantities, -2 of a presentation with factor 12 is -24 base units, and its lots
    // and serials are compared with 24.
    return FDefinicao.QuantidadePositiva ? sqbComSinal : sqbValorAbsoluto;
}

// Each rule answers true when its field is acceptable. Without a presentation the quantity rule
// fails as well, while the lot and serial rules pass until a product that needs them is chosen.
void TDocumentoEstoqueItemForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    Validacao()->Regra(fraProduto, QStringLiteral("Selecione o produto."), [this] {
        TDocumentoEstoqueOpcaoProduto produto;
        return ProdutoSelecionado(produto);
    });
    Validacao()->Regra(cmbApresentacao, QStringLiteral("Selecione a apresentação."), [this] {
        TDocumentoEstoqueOpcaoApresentacao apresentacao;
        return ApresentacaoSelecionada(apresentacao);
    });
    Validacao()->Regra(edtQuantidade, FDefinicao.MensagemQuantidade, [this] { return RegraQuantidade(); });
    Validacao()->Regra(edtCusto, QStringLiteral("Informe um custo válido e não negativo."),
                       [this] { return RegraCusto(); });
    Validacao()->Regra(grdLotes,
                       QStringLiteral("Informe lotes válidos, com datas e quantidades que totalizem a "
                                      "quantidade-base."),
                       [this] { return RegraLotes(); });
    Validacao()->Regra(memSeries, QStringLiteral("Informe um número de série para cada unidade-base."),
                       [this] { return RegraSeries(); });
}

void TDocumentoEstoqueItemForm::AntesDeConfirmar()
{
    TfrmFormBaseAuxiliar::AntesDeConfirmar();
    pnlRastreabilidade->grdLotes->ConcluirEdicao();
}

bool TDocumentoEstoqueItemForm::RegraQuantidade() const
{
    TDocumentoEstoqueOpcaoApresentacao apresentacao;
    TNumeroDecimal quantidade;
    // The decimals allowed come from the presentation, so a quantity cannot be judged before one
    // is selected. With 0 decimals 1.5 is refused; a family with positive quantities refuses -2,
    // and the other accepts -2 but not 0.
    return ApresentacaoSelecionada(apresentacao) &&
           QuantidadeDeLinhaValida(
               edtQuantidade->text(), FormatSettings(), apresentacao.CasasDecimaisQuantidade,
               FDefinicao.QuantidadePositiva ? qaPositiva : qaDiferenteDeZero, quantidade);
}

bool TDocumentoEstoqueItemForm::LerCusto(std::optional<TNumeroDecimal> &ACusto) const
{
    TOpcoesLeituraNumero opcoes;
    // The same limit MostrarItem uses to format the cost, so a stored cost shown in the editor can
    // be read back.
    opcoes.CasasMaximas = CasasCusto;
    opcoes.Vazio = nvAusente;
    return TentarLerNumeroDigitado(edtCusto->text(), FormatSettings(), opcoes, ACusto);
}

bool TDocumentoEstoqueItemForm::RegraCusto() const
{
    std::optional<TNumeroDecimal> custo;
    if (!LerCusto(custo))
        return false;
    // A typed cost may be zero but not negative; a blank one passes only where the family does not
    // require a cost.
    return custo ? *custo >= TNumeroDecimal::Zero() : !FDefinicao.CustoObrigatorio;
}

bool TDocumentoEstoqueItemForm::RegraLotes() const
{
    TDocumentoEstoqueOpcaoProduto produto;
    // With no product there is nothing to check, and the product rule already reports that.
    if (!ProdutoSelecionado(produto) || !produto.Rastreabilidade.ControlaLote)
        return true;
    TDocumentoEstoqueOpcaoApresentacao apresentacao;
    TNumeroDecimal quantidade;
    QList<TRastreabilidadeLote> lotes;
    QString erro;
    // The detail in erro is not used: the user sees the fixed message registered in
    // ConfigurarValidacao.
    if (!ApresentacaoSelecionada(apresentacao) || !LerQuantidade(quantidade) ||
        !pnlRastreabilidade->TentarLerLotes(FormatSettings(), lotes, erro))
        return false;
    // The serials are passed empty and only FalhaLotes is read, so missing serials cannot mark the
    // lot grid.
    return ConferirRastreabilidade(produto.Rastreabilidade, quantidade, apresentacao.FatorConversao, lotes,
                                   {}, {Sinal(), true})
               .FalhaLotes == frNenhuma;
}

bool TDocumentoEstoqueItemForm::RegraSeries() const
{
    TDocumentoEstoqueOpcaoProduto produto;
    if (!ProdutoSelecionado(produto) || !produto.Rastreabilidade.ControlaNumeroSerie)
        return true;
    TDocumentoEstoqueOpcaoApresentacao apresentacao;
    TNumeroDecimal quantidade;
    // The number of serials depends on the conversion factor, so a presentation is needed: 2 units
    // of a presentation with factor 12 call for 24 serials.
    if (!ApresentacaoSelecionada(apresentacao) || !LerQuantidade(quantidade))
        return false;
    // Only the serials count here: the lots have their own rule and mark.
    TRastreabilidadeConfiguracaoProduto somenteSeries;
    somenteSeries.ControlaNumeroSerie = true;
    return ConferirRastreabilidade(somenteSeries, quantidade, apresentacao.FatorConversao, {},
                                   pnlRastreabilidade->LerSeries(), {Sinal(), true})
               .FalhaSeries == frNenhuma;
}

// Can be called without the validation having run, so each value that must be found or parsed is
// checked again and raises if it fails. The finer limits, such as a negative cost or lots that do
// not add up, are left to the rules.
TDocumentoEstoqueItem TDocumentoEstoqueItemForm::ItemDigitado() const
{
    TDocumentoEstoqueOpcaoProduto produto;
    if (!ProdutoSelecionado(produto))
        throw EInvalidOperation(QStringLiteral("Selecione o produto."));
    TDocumentoEstoqueOpcaoApresentacao apresentacao;
    if (!ApresentacaoSelecionada(apresentacao))
        throw EInvalidOperation(QStringLiteral("Selecione a apresentação."));
    TDocumentoEstoqueItem item;
    item.IdProduto = produto.Id;
    item.CodigoInterno = produto.CodigoInterno;
    item.DescricaoProduto = produto.Descricao;
    item.IdProdutoApresentacao = apresentacao.Id;
    item.DescricaoApresentacao = apresentacao.Descricao;
    // Unit, decimals and factor are copied into the line because MostrarItem rebuilds the
    // presentation from them when the line is edited again.
    item.SiglaUnidadeMedida = apresentacao.SiglaUnidadeMedida;
    item.CasasDecimaisQuantidade = apresentacao.CasasDecimaisQuantidade;
    item.FatorConversao = apresentacao.FatorConversao;
    if (!LerQuantidade(item.QuantidadeApresentacao))
        throw EInvalidOperation(QStringLiteral("Informe uma quantidade válida."));
    std::optional<TNumeroDecimal> custo;
    if (!LerCusto(custo) || (!custo && FDefinicao.CustoObrigatorio))
        throw EInvalidOperation(QStringLiteral("Informe um custo válido."));
    if (custo)
        item.CustoApresentacao = TNumeroDecimalOpcional::DeValor(*custo);
    item.Rastreabilidade = produto.Rastreabilidade;
    // Decided by the product's flags and not by what the editors hold, so lots and serials go only
    // into lines whose product controls them.
    if (produto.Rastreabilidade.ControlaLote)
        item.Lotes = pnlRastreabilidade->LerLotes(FormatSettings());
    if (produto.Rastreabilidade.ControlaNumeroSerie)
        item.Series = pnlRastreabilidade->LerSeries();
    return item;
}

// Only the line definition is specific to this class; the base keeps its own copy, and the
// behaviour is all in the base.
TfrmAjusteEstoqueItem::TfrmAjusteEstoqueItem(QWidget *AOwner)
    : TDocumentoEstoqueItemForm(AOwner, DefinicaoAjusteEstoque().Item)
{}

bool TfrmAjusteEstoqueItem::Execute(QWidget *AOwner, const TAjusteEstoqueAcessoRemoto *AAPI,
                                    TAjusteEstoqueItem &AItem, bool ANovo)
{
    // Repeats the check of the base Execute, which this path does not go through: it calls
    // ExecutarDialogo directly so that the form created is of this class.
    ExigirAPI(AAPI);
    return ExecutarDialogo(
        std::unique_ptr<TDocumentoEstoqueItemForm>(CriarFormulario<TfrmAjusteEstoqueItem>(AOwner)), AAPI,
        AItem, ANovo);
}

// Differs from the adjustment dialog only in the definition passed, from which the sign handling,
// cost requirement and texts follow.
TEstoqueInicialItemForm::TEstoqueInicialItemForm(QWidget *AOwner)
    : TDocumentoEstoqueItemForm(AOwner, DefinicaoEstoqueInicial().Item)
{}

bool TEstoqueInicialItemForm::Execute(QWidget *AOwner, const TEstoqueInicialAcessoRemoto *AAPI,
                                      TEstoqueInicialItem &AItem, bool ANovo)
{
    ExigirAPI(AAPI);
    // The form is created as the derived type but handed over as the base pointer, which is what
    // ExecutarDialogo takes and frees.
    return ExecutarDialogo(
        std::unique_ptr<TDocumentoEstoqueItemForm>(CriarFormulario<TEstoqueInicialItemForm>(AOwner)), AAPI,
        AItem, ANovo);
}
