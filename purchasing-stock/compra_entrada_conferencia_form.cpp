/*
 * Runs the dialog where the user types how much of each line of a goods receipt was counted, and a
 * second one that spreads one line's count over lots and serial numbers. MostrarItens loads the
 * lines, the Contado cells hold the typed counts as text, and the helpers read those cells again
 * whenever a total or a status is needed. FItens, FRastreio and the grid rows share one index, so
 * row n must mean the same line in all three. AntesDeConfirmar refuses by throwing, and Contagem
 * then builds the result from cells it has already checked. FAtualizando marks the code's own cell
 * writes, so they are not taken for typing.
 */
#include "purchasing-stock/compra_entrada_conferencia_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/rastreabilidade_regras.h"
#include "framework/domain/regras_quantidade.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/editor_rastreabilidade.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int AlturaLinhaConferencia = 34;
// Rows the counting grid shows before it scrolls.
constexpr int LinhasVisiveisConferencia = 8;

// Help for an open count. A blind count replaces it with its own wording in MostrarItens, so a
// change to the rule about zero has to be made in both texts.
const QString CAjudaConferencia = u"Informe o que foi contado em cada linha. Linha contada como zero sai da "
                                  u"entrada, porque o que não chegou não entra no estoque."_s;

// These texts are shown in the lot/serial column and also serve as the status itself:
// AtualizarResumo finds the pending lines by comparing with CSituacaoPendente, so the three must
// stay different from one another.
const QString CSituacaoNaoChegou = u"não chegou"_s;
const QString CSituacaoInformado = u"informado"_s;
const QString CSituacaoPendente = u"pendente"_s;

// The lot and serial flags count only for an item that controls stock. An item flagged for lots
// but without stock control asks for no detail, its button stays disabled and Contagem sends no
// lots for it.
bool PrecisaRastreio(const TCompraEntradaItem &AItem)
{
    return AItem.ControlaEstoque &&
           (AItem.Rastreabilidade.ControlaLote || AItem.Rastreabilidade.ControlaNumeroSerie);
}

// A count is read as quantities are typed everywhere, but no more decimals than the server keeps, and never
// below zero: a line that did not arrive is counted as 0, not left out.
bool LerQuantidadeContada(const QString &ATexto, TNumeroDecimal &AValor)
{
    return QuantidadeDeLinhaValida(ATexto, FormatSettings(), -1, qaNaoNegativa, AValor);
}

// Writes a quantity with the item's own decimals and the regional format. The copy button puts
// this text into Contado, where LerQuantidadeContada reads it back with the same FormatSettings,
// so both sides must keep using the same separators.
QString TextoQuantidadeItem(const TNumeroDecimal &AValor, const TCompraEntradaItem &AItem)
{
    return TextoExibicao(AValor, AItem.CasasDecimaisQuantidade, FormatSettings());
}

// Lots and serials are counted against the base quantity itself, so the factor is 1; a lot that expires
// before it was made never closes a line.
TConferenciaRastreabilidade ConferirContado(const TCompraEntradaItem &AItem,
                                            const TNumeroDecimal &AQuantidadeBase,
                                            const QList<TRastreabilidadeLote> &ALotes,
                                            const QList<TRastreabilidadeSerie> &ASeries)
{
    // The sign option is the one ContadoBase uses to convert the count, so the quantity and its
    // check follow the same sign rule.
    TOpcoesConferenciaRastreabilidade opcoes;
    opcoes.Sinal = sqbComSinal;
    opcoes.ConfereOrdemDatas = true;
    return ConferirRastreabilidade(AItem.Rastreabilidade, AQuantidadeBase, TNumeroDecimal::DeInteiro(1),
                                   ALotes, ASeries, opcoes);
}

// Adds the lots in base units. The dialog compares the result with the count without any
// tolerance: lots of 10 and 20 close a count of 30, while 10 and 19.5 do not.
TNumeroDecimal SomaLotes(const QList<TRastreabilidadeLote> &ALotes)
{
    TNumeroDecimal soma;
    for (const TRastreabilidadeLote &lote : ALotes)
        soma = soma + lote.QuantidadeBase;
    return soma;
}

// Gives the opening text of one cell. In a blind count the expected quantity is never put in the
// grid, rather than merely hidden there. Contado and the lot/serial status fall to the default and
// start empty: the user types the first, and AtualizarResumo writes the second.
QString TextoCelulaConferencia(const TCompraEntradaItem &AItem, bool ACega, int AColuna)
{
    switch (AColuna) {
    case TfrmCompraConferencia::ccSequencia:
        return QString::number(AItem.Sequencia);
    case TfrmCompraConferencia::ccProduto:
        return Trim(AItem.CodigoInterno + u"  "_s + AItem.DescricaoProduto);
    case TfrmCompraConferencia::ccApresentacao:
        return Formatar(u"%s (%s)"_s, AItem.DescricaoApresentacao, AItem.SiglaUnidadeMedida);
    case TfrmCompraConferencia::ccEsperado:
        return ACega ? QString() : TextoQuantidadeItem(AItem.QuantidadeApresentacao, AItem);
    case TfrmCompraConferencia::ccLocal:
        return AItem.DescricaoLocalEstoque;
    default:
        return QString();
    }
}

} // namespace

TfrmCompraConferencia::TfrmCompraConferencia(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(u"Conferência da entrada"_s);
}

// The result is emptied before anything can fail, so the lines of an earlier count never survive a
// refusal. An entry without lines is refused here because the dialog goes on to select the first
// row.
bool TfrmCompraConferencia::Execute(QWidget *AOwner, qint64 ANumeroEntrada,
                                    const QList<TCompraEntradaItem> &AItens, bool ACega,
                                    QList<TCompraEntradaItemConferencia> &AContagem)
{
    AContagem.clear();
    if (AItens.isEmpty())
        throw EInvalidOperation(u"A entrada não possui linhas para conferir."_s);
    return ExecutarFormulario<TfrmCompraConferencia>(
        AOwner, [&](auto &ADialogo) { ADialogo.MostrarItens(ANumeroEntrada, AItens, ACega); },
        [&](auto &ADialogo) { AContagem = ADialogo.Contagem(); });
}

void TfrmCompraConferencia::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    setFixedSize(1200, height());
    btnConfirmar()->setText(u"Confirmar contagem"_s);

    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    QVBoxLayout *leiaute = CriarLeiauteConteudo();
    lblAjuda = Nomeado(new QLabel(CAjudaConferencia, conteudo), "lblAjuda");
    lblAjuda->setWordWrap(true);
    leiaute->addWidget(lblAjuda);

    grdItens = Nomeado(new TGradeCelulasEditaveis(conteudo), "grdItens");
    grdItens->setColumnCount(QuantidadeColunasConferencia);
    // Labels and widths are given by position while the rest of the code addresses columns by
    // their cc constants, so a new or moved column needs the enumeration, this list and the widths
    // below changed together.
    grdItens->setHorizontalHeaderLabels({u"#"_s, u"Produto"_s, u"Apresentação"_s, u"A nota espera"_s,
                                         u"Contado"_s, u"Local"_s, u"Lote/série"_s});
    grdItens->verticalHeader()->hide();
    grdItens->setSelectionMode(QAbstractItemView::SingleSelection);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The grid allows editing by key, double click or a click on the selected cell, but a cell
    // must also carry the editable flag, which MostrarItens leaves on the Contado column alone.
    grdItens->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // The starting widths add up to 1158, which fits the dialog's fixed width of 1200. Widening
    // one column means taking the space from another or from the 42 left over.
    const int larguras[QuantidadeColunasConferencia] = {48, 340, 180, 140, 140, 180, 130};
    for (int coluna = 0; coluna < QuantidadeColunasConferencia; ++coluna)
        grdItens->setColumnWidth(coluna, larguras[coluna]);
    leiaute->addWidget(grdItens);
    // The lines are not known yet, so the grid is sized for one row; MostrarItens sizes it again
    // for the real number.
    DimensionarGrade(1);

    auto *rodape = new QHBoxLayout();
    rodape->setSpacing(12);
    lblResumo = Nomeado(new QLabel(conteudo), "lblResumo");
    lblResumo->setWordWrap(true);
    rodape->addWidget(lblResumo, 1);
    btnCopiarEsperado = Nomeado(new TBotao(conteudo), "btnCopiarEsperado");
    btnCopiarEsperado->setText(u"Copiar quantidades da nota"_s);
    btnCopiarEsperado->setFixedSize(230, 36);
    rodape->addWidget(btnCopiarEsperado);
    btnRastreio = Nomeado(new TBotao(conteudo), "btnRastreio");
    btnRastreio->setText(u"Lotes e séries"_s);
    btnRastreio->setFixedSize(150, 36);
    rodape->addWidget(btnRastreio);
    leiaute->addLayout(rodape);

    // QTableWidget emits cellChanged for writes made by code as well as for typing, which is why
    // the handler has to look at FAtualizando.
    connect(grdItens, &QTableWidget::cellChanged, this, &TfrmCompraConferencia::grdItensCellChanged);
    connect(grdItens, &QTableWidget::currentCellChanged, this, [this] { AtualizarBotaoRastreio(); });
    connect(btnCopiarEsperado, &QPushButton::clicked, this, &TfrmCompraConferencia::btnCopiarEsperadoClick);
    connect(btnRastreio, &QPushButton::clicked, this, &TfrmCompraConferencia::btnRastreioClick);
}

// Styles the controls that CriarControles made, so it depends on them existing. At this point
// FItens is still empty, and the last call leaves the lot button disabled with the hint to select
// a line.
void TfrmCompraConferencia::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(u"Confira os itens e informe as quantidades recebidas."_s);
    ConfigurarAjusteGrade(grdItens, ccProduto, {ccEsperado, ccContado}, {});
    DefinirColunasDeValoresGrade(grdItens, {ccSequencia, ccLocal, ccRastreio});
    AplicarAzulDeAcaoGrade(grdItens, {});
    grdItens->verticalHeader()->setDefaultSectionSize(AlturaLinhaConferencia);
    AplicarVisualBotao(btnCopiarEsperado, false, false);
    AplicarVisualBotao(btnRastreio, false, false);
    DefinirCorDoTexto(lblAjuda, CorTextoCinza());
    AtualizarBotaoRastreio();
}

// Loads the entry into the dialog. The lines, the blind flag and one FRastreio element per line
// are set before the grid is filled, because the cell texts, the summary and the lot button all
// look them up by row.
void TfrmCompraConferencia::MostrarItens(qint64 ANumeroEntrada, const QList<TCompraEntradaItem> &AItens,
                                         bool ACega)
{
    FItens = AItens;
    FCega = ACega;
    FRastreio.clear();
    // A blind count starts with no lots or serials: the ones the entry holds add up to what the documents
    // expect, and a line would read "informado" exactly when its count matched them.
    for (const TCompraEntradaItem &item : FItens)
        FRastreio.append(FCega ? TCompraEntradaConferenciaRastreioLinha()
                               : TCompraEntradaConferenciaRastreioLinha{item.Lotes, item.Series});

    setWindowTitle(Formatar(u"Conferência da entrada %d"_s, ANumeroEntrada));
    if (FCega) {
        lblSubtitulo()->setText(u"Conte a mercadoria e informe o que encontrou."_s);
        lblAjuda->setText(
            u"Esta unidade confere às cegas: as quantidades da nota não são mostradas. Linha "
            u"contada como zero sai da entrada, porque o que não chegou não entra no estoque."_s);
    } else {
        lblSubtitulo()->setText(u"Confira o que chegou contra o que a nota espera."_s);
        lblAjuda->setText(CAjudaConferencia);
    }
    // The copy button goes away in a blind count because it would write the expected quantities
    // into Contado. The empty header and the zero width below take the rest of that column out of
    // sight.
    btnCopiarEsperado->setVisible(!FCega);
    grdItens->horizontalHeaderItem(ccEsperado)->setText(FCega ? QString() : u"A nota espera"_s);
    grdItens->setColumnWidth(ccEsperado, FCega ? 0 : 140);

    // Filling the grid fires cellChanged many times. Without the flag, writes to Contado would
    // recount the lines while the grid is only partly built; the summary is made once, after the
    // rows are complete.
    FAtualizando = true;
    PreencherGradeTextos(grdItens, int(FItens.size()), QuantidadeColunasConferencia,
                         [this](int ALinha, int AColuna) {
                             return TextoCelulaConferencia(FItens.at(ALinha), FCega, AColuna);
                         });
    for (int linha = 0; linha < grdItens->rowCount(); ++linha)
        for (int coluna = 0; coluna < QuantidadeColunasConferencia; ++coluna) {
            // QTableWidget returns null for a cell that was never given an item. Each cell gets
            // one here, since alignment and flags are kept on the item and the later writes to
            // Contado and to the status skip a null cell.
            QTableWidgetItem *celula = grdItens->item(linha, coluna);
            if (!celula) {
                celula = new QTableWidgetItem();
                grdItens->setItem(linha, coluna, celula);
            }
            if (coluna == ccEsperado || coluna == ccContado)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A new item is editable by default, so the flag is removed everywhere but in Contado.
            // The expected quantity and the status can then be changed by code but not typed over.
            if (coluna != ccContado)
                celula->setFlags(celula->flags() & ~Qt::ItemIsEditable);
        }
    FAtualizando = false;

    const int linhas = int(FItens.size());
    // The grid height and the texts are settled first, and the dialog's own height is adjusted
    // last because it depends on them.
    DimensionarGrade(linhas);
    grdItens->setCurrentCell(0, ccContado);
    AtualizarResumo();
    AtualizarBotaoRastreio();
    AjustarAlturaAoConteudo();
}

void TfrmCompraConferencia::AoMostrar()
{
    AjustarConteudoAoLeiaute();
    // The count starts on the first line's "Contado" cell, the only one typed.
    grdItens->setFocus(Qt::OtherFocusReason);
    grdItens->setCurrentCell(0, ccContado);
}

void TfrmCompraConferencia::DimensionarGrade(int ALinhas)
{
    // Keeps the visible rows between 1 and 8: an entry of 5 lines shows 5, one of 20 shows 8 and
    // scrolls, and an empty grid still has room for one.
    DefinirLinhasVisiveisGrade(grdItens, std::clamp(ALinhas, 1, LinhasVisiveisConferencia));
}

// A missing cell and one holding only spaces both give an empty text, which means "not counted
// yet". That is different from a typed 0, which is a real count.
QString TfrmCompraConferencia::TextoContado(int ALinha) const
{
    const QTableWidgetItem *celula = grdItens->item(ALinha, ccContado);
    return celula ? Trim(celula->text()) : QString();
}

// Answers false both for a blank cell and for text that is not a valid quantity. A caller that
// needs to tell them apart, as AntesDeConfirmar does, must test TextoContado first.
bool TfrmCompraConferencia::LerContado(int ALinha, TNumeroDecimal &AValor) const
{
    const QString texto = TextoContado(ALinha);
    return !texto.isEmpty() && LerQuantidadeContada(texto, AValor);
}

// Converts the typed count, which is in the line's presentation, to base units: 2.5 boxes at a
// factor of 12 give 30. A blank or invalid cell gives zero, so the callers treat it like a line
// with nothing to trace.
TNumeroDecimal TfrmCompraConferencia::ContadoBase(int ALinha) const
{
    TNumeroDecimal contado;
    if (!LerContado(ALinha, contado))
        return TNumeroDecimal::Zero();
    return QuantidadeBase(contado, FItens.at(ALinha).FatorConversao, sqbComSinal);
}

// True means that lots and serials do not hold the line back, which includes a product that needs
// none and a count of zero. The check uses the stored detail against the present count, so
// changing the count afterwards opens the line again: lots adding up to 30 no longer close a count
// of 24.
bool TfrmCompraConferencia::RastreioFecha(int ALinha) const
{
    const TCompraEntradaItem &item = FItens.at(ALinha);
    const TNumeroDecimal base = ContadoBase(ALinha);
    if (!PrecisaRastreio(item) || base <= TNumeroDecimal::Zero())
        return true;
    const TCompraEntradaConferenciaRastreioLinha &rastreio = FRastreio.at(ALinha);
    return ConferirContado(item, base, rastreio.Lotes, rastreio.Series).Aprovada();
}

// The zero test has to come before RastreioFecha, which answers true for a count of zero and would
// make the line read "informado". An item without lot or serial control gets an empty status.
QString TfrmCompraConferencia::SituacaoRastreio(int ALinha) const
{
    if (!PrecisaRastreio(FItens.at(ALinha)))
        return QString();
    if (ContadoBase(ALinha) <= TNumeroDecimal::Zero())
        return CSituacaoNaoChegou;
    return RastreioFecha(ALinha) ? CSituacaoInformado : CSituacaoPendente;
}

// Recounts all lines from the cells on every call, so no running total can drift from what is
// typed. With 5 lines, 3 of them typed and 1 unlike the document, it reads "3 de 5 linhas
// contadas, 1 diferente(s) da nota."
void TfrmCompraConferencia::AtualizarResumo()
{
    int contadas = 0;
    int diferentes = 0;
    int pendentes = 0;
    FAtualizando = true;
    for (int linha = 0; linha < FItens.size(); ++linha) {
        TNumeroDecimal contado;
        if (LerContado(linha, contado)) {
            ++contadas;
            // Both sides are in the line's presentation unit, so no conversion is needed before
            // comparing.
            if (contado != FItens.at(linha).QuantidadeApresentacao)
                ++diferentes;
        }
        const QString situacao = SituacaoRastreio(linha);
        if (situacao == CSituacaoPendente)
            ++pendentes;
        // The status is written only when it changed, which spares a cellChanged signal and a
        // repaint for each line on every keyed count.
        if (QTableWidgetItem *celula = grdItens->item(linha, ccRastreio);
            celula && celula->text() != situacao)
            celula->setText(situacao);
    }
    FAtualizando = false;
    const int total = int(FItens.size());
    QString resumo;
    // A blind count leaves out how many lines differ, since that number would tell the user
    // whether the typed counts match the document.
    if (FCega)
        resumo = Formatar(u"%d de %d linhas contadas."_s, contadas, total);
    else if (diferentes == 0)
        resumo = Formatar(u"%d de %d linhas contadas, todas iguais à nota."_s, contadas, total);
    else
        resumo =
            Formatar(u"%d de %d linhas contadas, %d diferente(s) da nota."_s, contadas, total, diferentes);
    if (pendentes > 0)
        resumo += Formatar(u" %d linha(s) esperando lote ou série."_s, pendentes);
    lblResumo->setText(resumo);
}

// The row is checked against FItens because currentRow is -1 when nothing is selected. The tooltip
// tells the two disabled cases apart: no line selected, or a product without lot or serial
// control.
void TfrmCompraConferencia::AtualizarBotaoRastreio()
{
    const int linha = grdItens->currentRow();
    const bool selecionada = linha >= 0 && linha < FItens.size();
    const bool rastreada = selecionada && PrecisaRastreio(FItens.at(linha));
    btnRastreio->setEnabled(rastreada);
    if (!selecionada)
        btnRastreio->setToolTip(u"Selecione uma linha."_s);
    else if (rastreada)
        btnRastreio->setToolTip(u"Informa em quais lotes e séries a mercadoria contada chegou."_s);
    else
        btnRastreio->setToolTip(u"Este produto não controla lote nem número de série."_s);
}

// Reacts to the user's own changes in Contado. Code that writes many cells raises FAtualizando and
// calls AtualizarResumo itself once it is done.
void TfrmCompraConferencia::grdItensCellChanged(int, int AColuna)
{
    if (!FAtualizando && AColuna == ccContado)
        AtualizarResumo();
}

// Replaces the count of every line, including those already typed, with the expected quantity.
void TfrmCompraConferencia::btnCopiarEsperadoClick()
{
    // An editor still open on a cell is ended first; left open, its text could later land on top
    // of the copied value.
    grdItens->ConcluirEdicao();
    FAtualizando = true;
    for (int linha = 0; linha < FItens.size(); ++linha)
        if (QTableWidgetItem *celula = grdItens->item(linha, ccContado))
            celula->setText(TextoQuantidadeItem(FItens.at(linha).QuantidadeApresentacao, FItens.at(linha)));
    FAtualizando = false;
    AtualizarResumo();
}

void TfrmCompraConferencia::btnRastreioClick()
{
    // Ends the edit in progress, so that ContadoBase reads the number the user has just typed and
    // not the one before it.
    grdItens->ConcluirEdicao();
    const int linha = grdItens->currentRow();
    if (linha < 0 || linha >= FItens.size() || !PrecisaRastreio(FItens.at(linha)))
        return;
    const TCompraEntradaItem &item = FItens.at(linha);
    const TNumeroDecimal base = ContadoBase(linha);
    // Lots and serials are distributed over a counted quantity, so a blank, invalid or zero count
    // leaves nothing to distribute.
    if (base <= TNumeroDecimal::Zero()) {
        grdItens->setFocus(Qt::OtherFocusReason);
        throw EInvalidOperation(
            Formatar(u"Informe primeiro quanto foi contado da linha %d."_s, item.Sequencia));
    }
    // The second dialog works on copies, and FRastreio is replaced only after it is confirmed.
    // Cancelling leaves the detail the line already had.
    QList<TRastreabilidadeLote> lotes = FRastreio.at(linha).Lotes;
    QList<TRastreabilidadeSerie> series = FRastreio.at(linha).Series;
    if (!TfrmCompraConferenciaRastreio::Execute(this, item, base, lotes, series))
        return;
    FRastreio[linha] = {lotes, series};
    AtualizarResumo();
}

// Checks the lines from top to bottom and stops at the first one refused, leaving the cursor on
// the cell to correct. The edit in progress is ended before that, so the last typed value is
// checked too.
void TfrmCompraConferencia::AntesDeConfirmar()
{
    TfrmFormBaseAuxiliar::AntesDeConfirmar();
    grdItens->ConcluirEdicao();
    // This always throws, and the loop below relies on it: once the first two checks are past, the
    // count is known to be filled in and valid.
    const auto recusar = [this](int ALinha, int AColuna, const QString &AMensagem) {
        grdItens->setCurrentCell(ALinha, AColuna);
        grdItens->setFocus(Qt::OtherFocusReason);
        AtualizarBotaoRastreio();
        throw EInvalidOperation(Formatar(AMensagem, FItens.at(ALinha).Sequencia));
    };
    bool algumaContada = false;
    for (int linha = 0; linha < FItens.size(); ++linha) {
        TNumeroDecimal contado;
        if (TextoContado(linha).isEmpty())
            recusar(linha, ccContado,
                    u"Informe o que foi contado na linha %d. Se nada chegou, informe zero."_s);
        if (!LerContado(linha, contado))
            recusar(linha, ccContado, u"A quantidade contada da linha %d é inválida."_s);
        // Must follow the checks of the count, because RastreioFecha takes a blank or invalid one
        // for zero and would let the line through.
        if (!RastreioFecha(linha))
            recusar(linha, ccRastreio,
                    u"A linha %d controla lote ou número de série, e o detalhamento não fecha com o que foi "
                    u"contado. Use \"Lotes e séries\"."_s);
        if (contado > TNumeroDecimal::Zero())
            algumaContada = true;
    }
    // Zero is accepted on single lines but not on all of them at once, as every line would then
    // leave the entry.
    if (!algumaContada)
        throw EInvalidOperation(
            u"Nenhuma linha foi contada. Se a carga não chegou, exclua a entrada em vez de "
            u"conferi-la."_s);
}

// Gives one element per line in the entry's order, with zero counts included. The stock location
// and the note are carried over from the item, since this dialog does not edit them.
QList<TCompraEntradaItemConferencia> TfrmCompraConferencia::Contagem() const
{
    QList<TCompraEntradaItemConferencia> contagem;
    for (int linha = 0; linha < FItens.size(); ++linha) {
        const TCompraEntradaItem &item = FItens.at(linha);
        TCompraEntradaItemConferencia conferida;
        conferida.Sequencia = item.Sequencia;
        conferida.IdLocalEstoque = item.IdLocalEstoque;
        // The answer is not tested because AntesDeConfirmar has already read this same cell for
        // every line; calling Contagem without that check would lose this guarantee.
        LerContado(linha, conferida.QuantidadeApresentacao);
        conferida.Observacao = item.Observacao;
        // A line that did not arrive takes no lots with it: the ones it came with would no longer add up.
        if (PrecisaRastreio(item) && ContadoBase(linha) > TNumeroDecimal::Zero()) {
            // Only the kinds of detail the product controls are sent, even if the entry brought
            // others along.
            if (item.Rastreabilidade.ControlaLote)
                conferida.Lotes = FRastreio.at(linha).Lotes;
            if (item.Rastreabilidade.ControlaNumeroSerie)
                conferida.Series = FRastreio.at(linha).Series;
        }
        contagem.append(conferida);
    }
    return contagem;
}

TfrmCompraConferenciaRastreio::TfrmCompraConferenciaRastreio(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(u"Lotes e séries do que foi contado"_s);
}

// ALotes and ASeries go both ways: they fill the editor at the start and receive what was read
// from it at the end. AQuantidadeBase is already in base units and is not converted again.
bool TfrmCompraConferenciaRastreio::Execute(QWidget *AOwner, const TCompraEntradaItem &AItem,
                                            const TNumeroDecimal &AQuantidadeBase,
                                            QList<TRastreabilidadeLote> &ALotes,
                                            QList<TRastreabilidadeSerie> &ASeries)
{
    return ExecutarFormulario<TfrmCompraConferenciaRastreio>(
        AOwner, [&](auto &ADialogo) { ADialogo.MostrarItem(AItem, AQuantidadeBase, ALotes, ASeries); },
        [&](auto &ADialogo) {
            ALotes = ADialogo.LotesLidos();
            ASeries = ADialogo.SeriesLidas();
        });
}

void TfrmCompraConferenciaRastreio::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    setFixedSize(820, height());
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(100);
    // The labels start at 24 and are 772 wide, which leaves another 24 to the right edge of the
    // 820 dialog. They sit 28 apart inside the panel's fixed height of 100, and the editor is
    // created after that panel.
    lblProduto = RotuloEm(conteudo, "lblProduto", QString(), 24, 12, 772);
    lblContado = RotuloEm(conteudo, "lblContado", QString(), 24, 40, 772);
    lblResumo = RotuloEm(conteudo, "lblResumo", QString(), 24, 68, 772);

    pnlRastreabilidade = TEditorRastreabilidade::CriarApos(conteudo);
    pnlRastreabilidade->lblAjudaSeries->setText(
        u"Um número por linha. Quando o produto também controla lote, use número;lote."_s);

    const auto atualizar = [this] { AtualizarResumo(); };
    connect(pnlRastreabilidade->grdLotes, &QTableWidget::cellChanged, this, atualizar);
    connect(pnlRastreabilidade->memSeries, &QPlainTextEdit::textChanged, this, atualizar);
    // After the editor's own handler, which removes the row.
    connect(pnlRastreabilidade->btnExcluirLote, &QPushButton::clicked, this, atualizar);
}

void TfrmCompraConferenciaRastreio::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(u"Informe os lotes e números de série contados."_s);
    QFont negrito = lblProduto->font();
    negrito.setBold(true);
    lblProduto->setFont(negrito);
    DefinirCorDoTexto(lblResumo, CorTextoCinza());
    AtualizarVisualCampos(pnlRastreabilidade);
}

void TfrmCompraConferenciaRastreio::MostrarItem(const TCompraEntradaItem &AItem,
                                                const TNumeroDecimal &AQuantidadeBase,
                                                const QList<TRastreabilidadeLote> &ALotes,
                                                const QList<TRastreabilidadeSerie> &ASeries)
{
    // The item and the quantity are stored before the editor is filled, because filling it can
    // fire the signals that call AtualizarResumo, which reads both.
    FItem = AItem;
    FQuantidadeBase = AQuantidadeBase;
    lblSubtitulo()->setText(u"Distribua entre lotes e séries a quantidade que você contou."_s);
    lblProduto->setText(Trim(FItem.CodigoInterno + u"  "_s + FItem.DescricaoProduto));

    // The count is in base units; the presentation it was typed in is shown beside it, so "30" is not read
    // as thirty boxes.
    QString contado = Formatar(u"Contado: %s %s"_s, TextoQuantidade(FQuantidadeBase),
                               UnidadeBaseDaQuantidade(FQuantidadeBase, Trim(FItem.SiglaUnidadeBase)));
    // The same base quantity in the presentation, as every screen shows one: "2 CX e 6 UN", never a
    // rounded fraction of a box.
    if (FItem.FatorConversao.EhPositivo())
        contado +=
            u" ("_s +
            TextoQuantidadeNaApresentacao(FQuantidadeBase,
                                          {FItem.FatorConversao, FItem.CasasDecimaisQuantidade,
                                           Trim(FItem.SiglaUnidadeMedida), Trim(FItem.SiglaUnidadeBase)},
                                          FormatSettings()) +
            u')';
    lblContado->setText(contado);

    const TRastreabilidadeConfiguracaoProduto &rastreio = FItem.Rastreabilidade;
    pnlRastreabilidade->MostrarLotes(ALotes, FormatSettings());
    pnlRastreabilidade->MostrarSeries(ASeries, rastreio.ControlaLote);
    pnlRastreabilidade->Dispor(rastreio.ControlaLote, rastreio.ControlaNumeroSerie);
    // Called here as well as through the signals, so the summary is right even when there were no
    // lots or serials to load and nothing fired.
    AtualizarResumo();
    AjustarAlturaAoConteudo();
}

// Starts the cursor where the first entry is expected. A product that controls both kinds starts
// on the lots, and the serials get the focus only when there are no lots to give.
void TfrmCompraConferenciaRastreio::AoMostrar()
{
    if (FItem.Rastreabilidade.ControlaLote) {
        pnlRastreabilidade->grdLotes->setFocus(Qt::OtherFocusReason);
        pnlRastreabilidade->grdLotes->setCurrentCell(0, TEditorRastreabilidade::clCodigo);
    } else if (FItem.Rastreabilidade.ControlaNumeroSerie)
        pnlRastreabilidade->memSeries->setFocus(Qt::OtherFocusReason);
}

QString TfrmCompraConferenciaRastreio::TextoQuantidade(const TNumeroDecimal &AValor) const
{
    return TextoQuantidadeItem(AValor, FItem);
}

// Gives an empty list for a product without lot control, whatever the editor holds. The result is
// read after AntesDeConfirmar has gone through the same grid with TentarLerLotes.
QList<TRastreabilidadeLote> TfrmCompraConferenciaRastreio::LotesLidos() const
{
    return FItem.Rastreabilidade.ControlaLote ? pnlRastreabilidade->LerLotes(FormatSettings())
                                              : QList<TRastreabilidadeLote>();
}

QList<TRastreabilidadeSerie> TfrmCompraConferenciaRastreio::SeriesLidas() const
{
    return FItem.Rastreabilidade.ControlaNumeroSerie ? pnlRastreabilidade->LerSeries()
                                                     : QList<TRastreabilidadeSerie>();
}

// Shows progress while the user types and refuses nothing. With 20 of 30 units placed in lots and
// 2 serials it reads "lotes somam 20 de 30; 2 série(s) de 30". A lot that cannot be read yet gives
// a general remark here, and its exact error appears on confirming.
void TfrmCompraConferenciaRastreio::AtualizarResumo()
{
    if (!lblResumo)
        return;
    QStringList partes;
    if (FItem.Rastreabilidade.ControlaLote) {
        QList<TRastreabilidadeLote> lotes;
        QString erro;
        partes.append(pnlRastreabilidade->TentarLerLotes(FormatSettings(), lotes, erro)
                          ? Formatar(u"lotes somam %s de %s"_s, TextoQuantidade(SomaLotes(lotes)),
                                     TextoQuantidade(FQuantidadeBase))
                          : u"há lote com data ou quantidade inválida"_s);
    }
    if (FItem.Rastreabilidade.ControlaNumeroSerie)
        partes.append(Formatar(u"%d série(s) de %s"_s, pnlRastreabilidade->LerSeries().size(),
                               TextoQuantidade(FQuantidadeBase)));
    lblResumo->setText(partes.join(u"; "_s));
}

// Never returns, so the code after a call can rely on the condition that was tested. The focus
// moves only to a control that can take it; the message is raised either way.
void TfrmCompraConferenciaRastreio::Recusar(QWidget *AControle, const QString &AMensagem)
{
    if (AControle->isVisible() && AControle->isEnabled())
        AControle->setFocus(Qt::OtherFocusReason);
    throw EInvalidOperation(AMensagem);
}

// The lots are checked from the most basic problem to the finest: readable, present, then adding
// up to the count. Serials and dates come last, through ConferirContado, the same check the
// counting grid applies to the line, so both dialogs judge the detail by one rule.
void TfrmCompraConferenciaRastreio::AntesDeConfirmar()
{
    TfrmFormBaseAuxiliar::AntesDeConfirmar();
    TGradeCelulasEditaveis *grdLotes = pnlRastreabilidade->grdLotes;
    grdLotes->ConcluirEdicao();
    const TRastreabilidadeConfiguracaoProduto &rastreio = FItem.Rastreabilidade;
    QList<TRastreabilidadeLote> lotes;
    if (rastreio.ControlaLote) {
        QString erro;
        if (!pnlRastreabilidade->TentarLerLotes(FormatSettings(), lotes, erro))
            Recusar(grdLotes, erro);
        if (lotes.isEmpty())
            Recusar(grdLotes, u"Informe em quais lotes a mercadoria contada chegou."_s);
        if (SomaLotes(lotes) != FQuantidadeBase)
            Recusar(grdLotes,
                    Formatar(u"Os lotes somam %s, e você contou %s. A distribuição precisa fechar com "
                             u"a contagem."_s,
                             TextoQuantidade(SomaLotes(lotes)), TextoQuantidade(FQuantidadeBase)));
    }
    // For a product without lot control the lot list is still empty at this point, and
    // ConferirContado receives it that way.
    const QList<TRastreabilidadeSerie> series = SeriesLidas();
    const TConferenciaRastreabilidade conferencia = ConferirContado(FItem, FQuantidadeBase, lotes, series);
    if (conferencia.FalhaSeries != frNenhuma)
        Recusar(pnlRastreabilidade->memSeries,
                Formatar(u"Informe um número de série por unidade contada: são %s unidades e %d "
                         u"série(s)."_s,
                         TextoQuantidade(FQuantidadeBase), series.size()));
    // The date order has its own message and must be tested before the general case below.
    // Unreadable lots, an empty list and a wrong sum were refused earlier, which is why the
    // remaining lot failure is reported as a missing expiry date.
    if (conferencia.FalhaLotes == frValidadeAntesFabricacao)
        Recusar(grdLotes, u"A fabricação não pode ser posterior à validade."_s);
    if (conferencia.FalhaLotes != frNenhuma)
        Recusar(grdLotes, u"A validade é obrigatória nos lotes deste produto."_s);
}
