/*
 * Lists the supplier divergences under a filter bar, shows the chosen one with its settlements,
 * and registers a new settlement. Pesquisar loads FDivergencias and empties FSelecionada; a change
 * of row then fetches the whole record into FSelecionada, from which the detail text, the
 * settlements grid and the button's state are drawn. Grid row n stands for item n of
 * FDivergencias, so the two must be changed together. CriarControles has to run before AoCriar,
 * which styles its widgets and sets the initial filters, and both before AoFicarPronto, which runs
 * the first search. A registered settlement ends in a new search, so the page shows what the
 * server holds.
 */
#include "purchasing-stock/compra_divergencia_form.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/botao.h"
#include "framework/ui/botao_acoes.h"
#include "framework/ui/campo.h"
#include "framework/ui/cursor_ampulheta.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/form_base_crud.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "purchasing-stock/compra_divergencia_acesso_remoto.h"
#include "purchasing-stock/compra_divergencia_regras.h"
#include "purchasing-stock/compra_divergencia_resolucao_form.h"
#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "purchasing-stock/compra_exibicao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The form asks for page 1 of each list, so this is also the largest number of divergences, or of
// entries offered to the settlement dialog, that it requests at a time.
constexpr int CTamanhoPagina = 200;
// The width the filter bar is designed at, as the register pages are.
constexpr int CLarguraProjeto = 1054;
constexpr int CAlturaLinha = 28;

// The values are grid column indexes, so their order must match the titles and widths given to
// CriarGrade for grdDivergencias. The last name is no column: counting from 0 it comes out as 8,
// the number of columns, and must stay last.
enum TColunaListaDivergencia
{
    clEntrada,
    clFornecedor,
    clProduto,
    clTipo,
    clQuantidade,
    clValor,
    clEmAberto,
    clReconhecida,
    QuantidadeColunasLista
};

// Same arrangement for grdResolucoes: the order follows its titles and widths, and the closing
// name yields 7, the number of columns.
enum TColunaResolucao
{
    crSequencia,
    crMotivo,
    crQuantidade,
    crValor,
    crEntrada,
    crUsuario,
    crObservacao,
    QuantidadeColunasResolucao
};

// The filters' choices and the codes they send, in the lists' order.
const QStringList CSituacoes = {u"Todas"_s, u"Em aberto"_s, u"Resolvidas"_s};
// Paired by index with CSituacoes: "Em aberto" at index 1 sends "P". The empty code at index 0
// makes Listar leave the filter out, which is how "Todas" works. Insert or reorder entries in both
// lists together.
const QStringList CCodigosSituacao = {QString(), u"P"_s, u"R"_s};
const QStringList CTipos = {u"Falta e sobra"_s, u"Somente falta"_s, u"Somente sobra"_s};
// Paired with CTipos in the same way: "Somente sobra" at index 2 sends "S", and index 0 sends no
// type.
const QStringList CCodigosTipo = {QString(), u"F"_s, u"S"_s};

// A list box with nothing chosen has index -1. That, like an index past the codes, gives an empty
// code and so no filter, instead of an access outside the list.
QString CodigoDoFiltro(const TCampoLista *AFiltro, const QStringList &ACodigos)
{
    const int indice = AFiltro->currentIndex();
    return indice >= 0 && indice < ACodigos.size() ? ACodigos.at(indice) : QString();
}

QString TextoCelulaDivergencia(const TCompraDivergenciaItemListagem &AItem, int AColuna)
{
    switch (AColuna) {
    case clEntrada:
        return QString::number(AItem.NumeroEntrada);
    case clFornecedor:
        return AItem.NomeFornecedor;
    case clProduto:
        // Trim removes the two separating spaces when the product has no internal code, so the
        // description starts at the cell's edge.
        return Trim(AItem.CodigoInterno + u"  "_s + AItem.DescricaoProduto);
    case clTipo:
        return AItem.TipoDivergencia == u"F"_s ? u"Falta"_s : u"Sobra"_s;
    case clQuantidade:
        return TextoQuantidadeDivergencia(AItem.QuantidadeBase, AItem.CasasDecimaisQuantidade) + u' ' +
               AItem.SiglaUnidadeMedida;
    case clValor:
        return TextoValorCompra(AItem.ValorDivergente);
    // A divergence of 100.00 with 120.00 resolved gives -20.00 here.
    case clEmAberto:
        // The list shows what the supplier still owes as the server counts it, overpaid rows negative.
        return TextoValorCompra(AItem.ValorDivergente - AItem.ValorResolvido);
    default:
        // Serves clReconhecida, the one column without a case of its own. A new column needs its
        // own case, or it would show this date.
        return FormatarDataHoraLocal(AItem.ReconhecidoEmUtc);
    }
}

// Takes the divergence besides the settlement because the number of decimal places for quantities
// belongs to the divergence's product and is not repeated in each settlement.
QString TextoCelulaResolucao(const TCompraDivergencia &ADivergencia, const TCompraDivergenciaAcerto &AAcerto,
                             int AColuna)
{
    switch (AColuna) {
    case crSequencia:
        return QString::number(AAcerto.Sequencia);
    case crMotivo:
        return RotuloHistoricoAcerto(AAcerto.Motivo);
    case crQuantidade:
        return TextoQuantidadeDivergencia(AAcerto.QuantidadeBase, ADivergencia.CasasDecimaisQuantidade);
    case crValor:
        return TextoValorCompra(AAcerto.ValorResolvido);
    case crEntrada:
        // 0 means the settlement names no origin entry, so the cell stays blank instead of showing
        // a number that belongs to no entry.
        return AAcerto.NumeroEntradaOrigem > 0 ? QString::number(AAcerto.NumeroEntradaOrigem) : QString();
    case crUsuario:
        return AAcerto.NomeUsuario;
    default:
        return AAcerto.Observacao;
    }
}

QTableWidget *CriarGrade(QWidget *APai, const char *ANome, const QStringList &ATitulos,
                         const QList<int> &ALarguras)
{
    auto *grade = Nomeado(new QTableWidget(APai), ANome);
    // The columns must exist before the titles and widths are set: Qt ignores a header label or a
    // width for a column the table does not have yet.
    grade->setColumnCount(int(ATitulos.size()));
    grade->setHorizontalHeaderLabels(ATitulos);
    ConfigurarGradeSelecaoLinhas(grade);
    grade->verticalHeader()->setDefaultSectionSize(CAlturaLinha);
    for (int coluna = 0; coluna < ALarguras.size(); ++coluna)
        grade->setColumnWidth(coluna, ALarguras.at(coluna));
    return grade;
}

} // namespace

// AContexto is handed to both access objects and therefore not moved into the first, which would
// leave the second with an empty pointer. The right to settle is worked out once, here, so a
// permission changed later takes effect in a newly created form.
TCompraDivergenciaForm::TCompraDivergenciaForm(QWidget *AOwner, THTTP *AHTTP,
                                               std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                               const QStringList &APermissoes, bool AAdministradorSistema)
    : TfrmFormBase(AOwner)
    , FAPI(std::make_unique<TCompraDivergenciaAcessoRemoto>(AHTTP, AContexto))
    , FEntradaAPI(std::make_unique<TCompraEntradaAcessoRemoto>(AHTTP, AContexto))
    , FPodeResolver(DireitoConcedido(APermissoes, AAdministradorSistema, u"COMPRA_DIVERGENCIA.RESOLVER"_s))
{
    setWindowTitle(u"Divergências com Fornecedor"_s);
}

// Defined in this unit, where both access classes are complete types, as a unique_ptr requires in
// order to delete what it owns.
TCompraDivergenciaForm::~TCompraDivergenciaForm() = default;

// The permission entity is the same prefix as in the right "COMPRA_DIVERGENCIA.RESOLVER" tested by
// the constructor; rename them together.
TDescritorPagina TCompraDivergenciaForm::Descritor()
{
    return {.CodigoMenu = u"compras-divergencias"_s,
            .Titulo = u"Divergências"_s,
            .EntidadePermissao = u"COMPRA_DIVERGENCIA"_s};
}

void TCompraDivergenciaForm::CriarControles()
{
    TfrmFormBase::CriarControles();
    auto *leiaute = new QVBoxLayout(this);
    leiaute->setContentsMargins(0, 0, 0, 0);
    leiaute->setSpacing(0);

    pnlCabecalho = Nomeado(new TPainelSuperficie(this), "pnlCabecalho");
    pnlCabecalho->setFixedHeight(76);
    auto *leiauteCabecalho = new QVBoxLayout(pnlCabecalho);
    leiauteCabecalho->setContentsMargins(24, 12, 24, 12);
    leiauteCabecalho->setSpacing(2);
    lblTitulo = Nomeado(new QLabel(u"Divergências com fornecedor"_s, pnlCabecalho), "lblTitulo");
    lblSubtitulo = Nomeado(new QLabel(u"O que a nota cobrou e não chegou, e o que chegou sem a nota cobrir. "
                                      u"Acerte com o fornecedor quando acontecer."_s,
                                      pnlCabecalho),
                           "lblSubtitulo");
    leiauteCabecalho->addWidget(lblTitulo);
    leiauteCabecalho->addWidget(lblSubtitulo);

    // The filter bar, designed at the page's design width on the 12-column ruler: the search four columns,
    // situation and type three each, the button two.
    resize(CLarguraProjeto, 604);
    pnlFiltros = Nomeado(new TPainelSuperficie(this), "pnlFiltros");
    pnlFiltros->setFixedHeight(84);
    pnlFiltros->resize(CLarguraProjeto, 84);
    // Positions are worked out for a width of 1054 with side margins of 24. The search ends at 24
    // + 319 = 343 and the situation starts 24 further on, at 367; the button ends at 882 + 148 =
    // 1030, which leaves 24 on the right. Changing one width means recomputing the fields after
    // it.
    RotuloEm(pnlFiltros, "lblPesquisa", u"Pesquisar"_s, 24, 8, 319);
    edtPesquisa = NomeadoEm(new TCampoTexto(pnlFiltros), "edtPesquisa", 24, 32, 319);
    edtPesquisa->setPlaceholderText(u"Fornecedor ou produto"_s);
    RotuloEm(pnlFiltros, "lblSituacao", u"Situação"_s, 367, 8, 233);
    cmbSituacao = NomeadoEm(new TCampoLista(pnlFiltros), "cmbSituacao", 367, 32, 233);
    cmbSituacao->addItems(CSituacoes);
    RotuloEm(pnlFiltros, "lblTipo", u"Tipo"_s, 625, 8, 233);
    cmbTipo = NomeadoEm(new TCampoLista(pnlFiltros), "cmbTipo", 625, 32, 233);
    cmbTipo->addItems(CTipos);
    btnAtualizar = NomeadoEm(new TBotao(pnlFiltros), "btnAtualizar", 882, 32, 148);
    btnAtualizar->setText(u"Atualizar"_s);

    // Titles and widths are matched by position with TColunaListaDivergencia, eight of each.
    grdDivergencias = CriarGrade(this, "grdDivergencias",
                                 {u"Entrada"_s, u"Fornecedor"_s, u"Produto"_s, u"Tipo"_s, u"Quantidade"_s,
                                  u"Valor"_s, u"Em aberto"_s, u"Reconhecida em"_s},
                                 {100, 280, 300, 100, 140, 140, 140, 180});

    pnlDetalhe = Nomeado(new TPainelSuperficie(this), "pnlDetalhe");
    auto *leiauteDetalhe = new QVBoxLayout(pnlDetalhe);
    leiauteDetalhe->setContentsMargins(24, 12, 24, 12);
    leiauteDetalhe->setSpacing(6);
    lblDetalheTitulo = Nomeado(new QLabel(u"Pendência"_s, pnlDetalhe), "lblDetalheTitulo");
    shpDetalheLinha = Nomeado(new TForma(pnlDetalhe), "shpDetalheLinha");
    shpDetalheLinha->setFixedHeight(1);
    lblDetalhe = Nomeado(new QLabel(pnlDetalhe), "lblDetalhe");
    lblDetalhe->setWordWrap(true);
    lblDetalhe->setMinimumHeight(40);
    lblDetalhe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grdResolucoes = CriarGrade(pnlDetalhe, "grdResolucoes",
                               {u"#"_s, u"O que aconteceu"_s, u"Quantidade"_s, u"Valor"_s, u"Entrada"_s,
                                u"Quem acertou"_s, u"Observação"_s},
                               {48, 240, 140, 140, 120, 220, 320});
    // 28 × 4 + 34 = 146: four rows of settlements and 34 more. The height is fixed so that a long
    // history takes no room from the list above.
    grdResolucoes->setFixedHeight(CAlturaLinha * 4 + 34);
    leiauteDetalhe->addWidget(lblDetalheTitulo);
    leiauteDetalhe->addWidget(shpDetalheLinha);
    leiauteDetalhe->addWidget(lblDetalhe);
    leiauteDetalhe->addWidget(grdResolucoes);

    pnlRodape = Nomeado(new TPainelSuperficie(this), "pnlRodape");
    pnlRodape->setFixedHeight(64);
    auto *leiauteRodape = new QHBoxLayout(pnlRodape);
    leiauteRodape->setContentsMargins(24, 12, 24, 12);
    leiauteRodape->setSpacing(8);
    lblStatus = Nomeado(new QLabel(pnlRodape), "lblStatus");
    btnResolver = Nomeado(new TBotao(pnlRodape), "btnResolver");
    btnResolver->setText(u"Registrar acerto"_s);
    btnFechar = Nomeado(new TBotao(pnlRodape), "btnFechar");
    ConfigurarBotaoCrud(btnFechar, 9, bsSecundario, false);
    // The status text takes the stretch, which keeps the two buttons together at the right edge.
    leiauteRodape->addWidget(lblStatus, 1);
    leiauteRodape->addWidget(btnResolver);
    leiauteRodape->addWidget(btnFechar);
    shpRodapeLinha = Nomeado(new TForma(this), "shpRodapeLinha");
    shpRodapeLinha->setFixedHeight(1);

    leiaute->addWidget(pnlCabecalho);
    leiaute->addWidget(pnlFiltros);
    // The list is the one item here with a stretch factor, so extra window height goes to it.
    leiaute->addWidget(grdDivergencias, 1);
    leiaute->addWidget(pnlDetalhe);
    leiaute->addWidget(shpRodapeLinha);
    leiaute->addWidget(pnlRodape);

    connect(btnAtualizar, &QPushButton::clicked, this, &TCompraDivergenciaForm::btnAtualizarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TCompraDivergenciaForm::btnFecharClick);
    connect(btnResolver, &QPushButton::clicked, this, &TCompraDivergenciaForm::btnResolverClick);
    // The detail follows the row in focus, whether clicked or reached with the arrow keys.
    connect(grdDivergencias, &QTableWidget::currentCellChanged, this,
            [this](int ALinha, int, int ALinhaAnterior) {
                // The signal also fires when the focus moves along the columns of one row. Without
                // this test each such step would fetch the same divergence from the server again.
                if (ALinha != ALinhaAnterior)
                    grdDivergenciasClick();
            });
}

void TCompraDivergenciaForm::AoCriar()
{
    TfrmFormBase::AoCriar();
    // Field captions read as on every other page: smaller and grey.
    for (QLabel *rotulo : pnlFiltros->findChildren<QLabel *>()) {
        DefinirTamanhoFonte(rotulo, 12);
        DefinirCorDoTexto(rotulo, CorPaleta(5));
    }
    CriarRegua(pnlFiltros);
    // Index 1 is "Em aberto", so the first search asks for situation "P" and the page opens on
    // what is still to be settled.
    cmbSituacao->setCurrentIndex(1);
    cmbTipo->setCurrentIndex(0);
    ConfigurarAjusteGrade(grdDivergencias, clProduto, {clQuantidade, clValor, clEmAberto}, {});
    ConfigurarAjusteGrade(grdResolucoes, crObservacao, {crQuantidade, crValor}, {});
    // The supplier's name shares the room with the product when the list is narrow, as the reason and the
    // user do with the note.
    DefinirColunasDeNomesGrade(grdDivergencias, {clFornecedor});
    DefinirColunasDeNomesGrade(grdResolucoes, {crMotivo, crUsuario});
    DefinirColunasDeValoresGrade(grdDivergencias, {clEntrada, clTipo, clReconhecida});
    DefinirColunasDeValoresGrade(grdResolucoes, {crSequencia, crEntrada});
    AplicarAzulDeAcaoGrade(grdDivergencias, {});
    AplicarAzulDeAcaoGrade(grdResolucoes, {});

    pnlCabecalho->DefinirCor(Qt::white);
    pnlFiltros->DefinirCor(CorPaleta(0));
    pnlDetalhe->DefinirCor(Qt::white);
    pnlRodape->DefinirCor(CorPaleta(0));
    lblTitulo->setFont(FonteSemibold(15));
    DefinirCorDoTexto(lblTitulo, CorPaleta(4));
    DefinirCorDoTexto(lblSubtitulo, CorPaleta(5));
    DefinirCorDoTexto(lblStatus, CorPaleta(5));
    AplicarVisualTituloSecao(lblDetalheTitulo, shpDetalheLinha);
    AplicarVisualLinhaSecao(shpRodapeLinha);
    AplicarVisualBotao(btnAtualizar, true, false);
    AplicarVisualBotao(btnResolver, true, false);
    AplicarVisualBotao(btnFechar, false, false);
}

// The first search waits for this point because Pesquisar reads the filters that AoCriar sets.
void TCompraDivergenciaForm::AoFicarPronto()
{
    TfrmFormBase::AoFicarPronto();
    Pesquisar();
}

void TCompraDivergenciaForm::KeyDown(QKeyEvent *AEvento)
{
    // Enter in the search runs the search rather than moving on.
    if ((AEvento->key() == Qt::Key_Return || AEvento->key() == Qt::Key_Enter) && edtPesquisa->hasFocus()) {
        // Accepting the event keeps Qt from passing the key on to the parent widget, and the
        // return keeps it from the base form's handling.
        AEvento->accept();
        Pesquisar();
        return;
    }
    TfrmFormBase::KeyDown(AEvento);
}

void TCompraDivergenciaForm::btnAtualizarClick()
{
    Pesquisar();
}

void TCompraDivergenciaForm::btnFecharClick()
{
    close();
}

// Runs the filters as they stand and redraws everything from the answer. If the request raises,
// the function ends before a member is changed, so the grid, its list and the selection still
// belong together.
void TCompraDivergenciaForm::Pesquisar()
{
    {
        const TCursorAmpulheta ampulheta;
        // The inner block limits the wait cursor to the request. Supplier 0 means no supplier
        // filter, as the search text already covers supplier names.
        FDivergencias = FAPI->Listar(1, CTamanhoPagina, Trim(edtPesquisa->text()),
                                     CodigoDoFiltro(cmbSituacao, CCodigosSituacao),
                                     CodigoDoFiltro(cmbTipo, CCodigosTipo), 0)
                            .Divergencias;
    }
    // The new list may no longer hold the chosen divergence, so the choice is dropped.
    // MostrarSelecionada then clears the detail and disables the settlement button.
    FSelecionada = TCompraDivergencia();
    MostrarLista();
    MostrarSelecionada();
    lblStatus->setText(FDivergencias.isEmpty()
                           ? u"Nenhuma divergência com esse filtro."_s
                           : Formatar(u"%d divergência(s) listada(s)."_s, int(FDivergencias.size())));
}

void TCompraDivergenciaForm::MostrarLista()
{
    // Filling the grid moves no selection: the detail stays empty until a row is chosen.
    const QSignalBlocker bloqueio(grdDivergencias);
    PreencherGradeTextos(grdDivergencias, int(FDivergencias.size()), QuantidadeColunasLista,
                         [this](int ALinha, int AColuna) {
                             return TextoCelulaDivergencia(FDivergencias.at(ALinha), AColuna);
                         });
    // With no current row, a click on any row, the first included, counts as a change of row and
    // loads its detail. Had row 0 stayed current, clicking it would emit no change and the detail
    // would stay empty.
    grdDivergencias->setCurrentCell(-1, -1);
    // Qt keeps the selection apart from the current cell, so it is cleared as well.
    grdDivergencias->clearSelection();
}

// A list row carries no settlements, so the whole divergence is fetched by its id before it is
// shown. The row is checked first because the current row is -1 when there is none, and
// FDivergencias.at would then be called outside its range.
void TCompraDivergenciaForm::grdDivergenciasClick()
{
    const int linha = grdDivergencias->currentRow();
    if (linha < 0 || linha >= FDivergencias.size()) {
        FSelecionada = TCompraDivergencia();
    } else {
        const TCursorAmpulheta ampulheta;
        FSelecionada = FAPI->Obter(FDivergencias.at(linha).Id);
    }
    MostrarSelecionada();
}

// Id 0 stands for "nothing chosen", the state a freshly built TCompraDivergencia leaves. The same
// path then clears the text and gives the settlements grid no rows, so the callers need no
// separate clearing code.
void TCompraDivergenciaForm::MostrarSelecionada()
{
    const bool selecionada = FSelecionada.Id != 0;
    lblDetalhe->setText(selecionada ? TextoDetalheDivergencia(FSelecionada) : QString());
    PreencherGradeTextos(grdResolucoes, int(FSelecionada.Resolucoes.size()), QuantidadeColunasResolucao,
                         [this](int ALinha, int AColuna) {
                             return TextoCelulaResolucao(FSelecionada, FSelecionada.Resolucoes.at(ALinha),
                                                         AColuna);
                         });
    AtualizarBotaoResolver();
}

// The button needs the right to settle, a chosen divergence and something still pending. Call it
// after each change of FSelecionada, as MostrarSelecionada does, or the button would describe the
// previous choice.
void TCompraDivergenciaForm::AtualizarBotaoResolver()
{
    const bool selecionada = FSelecionada.Id != 0;
    btnResolver->setEnabled(FPodeResolver && selecionada && FSelecionada.Pendente());
    btnResolver->setToolTip(!selecionada              ? u"Selecione uma divergência."_s
                            : FSelecionada.Pendente() ? u"Registra o que foi acertado com o fornecedor."_s
                                                      : u"Esta divergência já foi totalmente acertada."_s);
}

// Repeats the button's conditions so that nothing is sent if the slot is reached while they do not
// hold. The flow is: fetch the entries, let the user fill in the settlement, send it, then reload.
void TCompraDivergenciaForm::btnResolverClick()
{
    if (!FPodeResolver || FSelecionada.Id == 0 || !FSelecionada.Pendente())
        return;
    QList<TCompraEntradaItemListagem> entradas;
    {
        // The wait cursor ends with this block, before the dialog opens, so the user does not fill
        // it in under an hourglass.
        const TCursorAmpulheta ampulheta;
        entradas =
            FEntradaAPI->Listar(1, CTamanhoPagina, QString(), u"F"_s, FSelecionada.IdFornecedor).Entradas;
    }
    TCompraDivergenciaGravacaoAcerto acerto;
    // When the dialog answers false, nothing is sent and the page stays as it was, selection
    // included.
    if (!TfrmCompraDivergenciaResolucao::Execute(this, FSelecionada, entradas, acerto))
        return;
    {
        const TCursorAmpulheta ampulheta;
        // The updated divergence in the answer is not used, because Pesquisar reads the list
        // again. If the request raises, neither the reload nor the success message is reached.
        FAPI->Resolver(FSelecionada.Id, acerto);
    }
    // Reloading comes before the message, so the list behind it is already up to date. Under the
    // "Em aberto" filter a divergence that is now fully settled can drop out, which redrawing the
    // old row would not show.
    Pesquisar();
    MostrarInformacao(this, u"Acerto registrado."_s);
}
