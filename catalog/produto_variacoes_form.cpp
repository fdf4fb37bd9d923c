/*
 * Lets the user pick attributes and options, expands them into every combination and marks which
 * ones become products. FModelo holds the working copy, and FCombinacoesSelecionadas runs parallel
 * to FModelo.Combinacoes, one flag per index, so both must be replaced or cleared together.
 * Changing the attributes discards the combinations, which then have to be generated again before
 * confirming. One attribute shows as a check list; two or more show as a matrix of the first
 * against the second, with a filter for each further attribute. FAtualizandoSelecao silences the
 * widget signals while code, not the user, fills these controls.
 */
#include "catalog/produto_variacoes_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QResizeEvent>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int AlturaFiltros = 49;
constexpr int LarguraFiltro = 294;
constexpr int EspacoFiltros = 16;
constexpr int EspacoMatriz = 6;
// Wider than the other item dialogs: the option list, the buttons and the attribute list each take a third
// of the row, so "GG - Extra grande" and "Remover selecionado" read whole.
constexpr int LarguraDialogo = 860;
// The header row and two whole rows of the action-blue grid; the matrix below, under its filters, shows two
// as well.
constexpr int AlturaGradeAtributos = 40 + 2 * 44;

// Runs AAoMudar whenever the watched widget's width changes; a child of it, so it goes with it.
class TObservadorLargura final : public QObject
{
public:
    // Being a child ties only the lifetime; the caller still has to install the object as an event
    // filter on the same widget.
    TObservadorLargura(QWidget *AObservado, std::function<void()> AAoMudar)
        : QObject(AObservado)
        , FAoMudar(std::move(AAoMudar))
    {}

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override
    {
        // The type is tested before the casts, which are valid for resize events only. Changes of
        // height alone are ignored, since the callback lays things out by width.
        if (AObjeto == parent() && AEvento->type() == QEvent::Resize &&
            static_cast<QResizeEvent *>(AEvento)->size().width() !=
                static_cast<QResizeEvent *>(AEvento)->oldSize().width())
            FAoMudar();
        // Lets the event go on to the widget, which still handles its own resize.
        return false;
    }

private:
    std::function<void()> FAoMudar;
};

// The check mark is both what a selected cell shows and what the grid's painter compares against,
// so both must take it from here.
const QString &Marca()
{
    static const QString marca = QString(QChar(0x2713));
    return marca;
}

} // namespace

// Counts through the options like an odometer, with one index per attribute. Options P and M
// against AZ and VD give the keys P.AZ, P.VD, M.AZ and M.VD. IdsOpcoes follows the order of the
// attributes, and the matrix relies on that order to find a combination again.
QList<TProdutoModeloCombinacao> GerarCombinacoesModelo(const QList<TProdutoModeloAtributo> &AAtributos,
                                                       const QString &ADescricaoModelo)
{
    QList<TProdutoModeloCombinacao> combinacoes;
    if (AAtributos.isEmpty())
        return combinacoes;
    // One attribute without options leaves nothing to combine, and the loop below would read a
    // first option that does not exist.
    for (const TProdutoModeloAtributo &atributo : AAtributos)
        if (atributo.Opcoes.isEmpty())
            return combinacoes;
    const QString descricao = Trim(ADescricaoModelo);
    QList<qsizetype> indices(AAtributos.size(), 0);
    while (true) {
        // Tested before another combination is built, so a selection that gives exactly the
        // maximum returns normally and only one more raises. Stopping here also bounds the memory
        // a large selection can take.
        if (combinacoes.size() >= MaximoCombinacoesModelo)
            throw EInvalidOperation(
                QStringLiteral("A seleção gera mais de 2.000 combinações. Reduza as opções."));
        TProdutoModeloCombinacao combinacao;
        QStringList codigos;
        QStringList descricoes{descricao};
        for (qsizetype a = 0; a < AAtributos.size(); ++a) {
            const TProdutoModeloOpcao &opcao = AAtributos.at(a).Opcoes.at(indices.at(a));
            combinacao.IdsOpcoes.append(opcao.Id);
            codigos.append(opcao.Codigo);
            descricoes.append(opcao.Descricao);
        }
        combinacao.Chave = codigos.join(QLatin1Char('.'));
        combinacao.DescricaoProduto = descricoes.join(QStringLiteral(" - "));
        combinacoes.append(combinacao);
        // The last attribute varies fastest.
        qsizetype a = AAtributos.size() - 1;
        // Advances the last index and carries to the left whenever one reaches the end of its
        // options. With two options each, indices 0,1 become 1,0; from 1,1 both wrap to zero and a
        // drops to -1, which means every combination has been produced.
        while (a >= 0 && ++indices[a] == AAtributos.at(a).Opcoes.size()) {
            indices[a] = 0;
            --a;
        }
        if (a < 0)
            return combinacoes;
    }
}

// Shares the strip among the filters in three ways: the designed width when all fit in it, the
// needed width plus an equal part of the spare room, or a proportional cut when the needs exceed
// the room. The gaps between filters are taken off first, so the widths add up to the remaining
// room except in the first case.
QList<int> LargurasFiltrosVariacoes(const QList<int> &ANecessarias, int ALarguraFaixa)
{
    const int quantidade = int(ANecessarias.size());
    if (quantidade == 0)
        return {};
    const int espaco = std::max(0, ALarguraFaixa - (quantidade - 1) * EspacoFiltros);
    if (quantidade * LarguraFiltro <= espaco &&
        std::all_of(ANecessarias.cbegin(), ANecessarias.cend(),
                    [](int ANecessaria) { return ANecessaria <= LarguraFiltro; }))
        return QList<int>(quantidade, LarguraFiltro);
    // Counting each need as at least 1 keeps the total above zero for the division below.
    qint64 total = 0;
    for (const int necessaria : ANecessarias)
        total += std::max(necessaria, 1);
    QList<int> larguras;
    int restante = espaco;
    for (int i = 0; i < quantidade; ++i) {
        const int necessaria = std::max(ANecessarias.at(i), 1);
        // The last one takes what is left, so the strip is filled to the pixel.
        const int largura = i == quantidade - 1 ? restante
                            : total <= espaco   ? necessaria + (espaco - int(total)) / quantidade
                                                : int(qint64(espaco) * necessaria / total);
        larguras.append(largura);
        restante -= largura;
    }
    return larguras;
}

TProdutoVariacoesForm::TProdutoVariacoesForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(QStringLiteral("Configurar variações"));
}

bool TProdutoVariacoesForm::Execute(QWidget *AOwner, const QString &ADescricaoModelo,
                                    const QList<TProdutoAtributo> &AAtributosDisponiveis,
                                    TProdutoModeloGravacao &AModelo)
{
    // The dialog edits its own copy of the model. AModelo is read by the first callback and
    // written only by the second, so edits do not reach the caller as they are made.
    return ExecutarFormulario<TProdutoVariacoesForm>(
        AOwner,
        [&](auto &ADialogo) { ADialogo.MostrarModelo(ADescricaoModelo, AAtributosDisponiveis, AModelo); },
        [&](auto &ADialogo) { AModelo = ADialogo.ModeloConfirmado(); });
}

void TProdutoVariacoesForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    setFixedWidth(LarguraDialogo);
    // Placed for the content panel of the wider dialog (840 pixels) on its 12-column ruler: lists and buttons
    // four columns each, the grids all twelve.
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(600);
    lblAtributosDisponiveis =
        Nomeado(new QLabel(QStringLiteral("Atributos disponíveis"), conteudo), "lblAtributosDisponiveis");
    lblAtributosDisponiveis->setGeometry(24, 12, 248, 20);
    lstAtributos = Nomeado(new QListWidget(conteudo), "lstAtributos");
    lstAtributos->setGeometry(24, 36, 248, 120);
    QuebrarItensLista(lstAtributos);
    lblOpcoes = Nomeado(new QLabel(QStringLiteral("Opções do atributo"), conteudo), "lblOpcoes");
    lblOpcoes->setGeometry(296, 12, 248, 20);
    lstOpcoes = Nomeado(new TCampoListaMarcacao(conteudo), "lstOpcoes");
    lstOpcoes->setGeometry(296, 36, 248, 120);
    btnAdicionarAtributo = Nomeado(new TBotao(conteudo), "btnAdicionarAtributo");
    btnAdicionarAtributo->setText(QStringLiteral("Adicionar atributo"));
    btnAdicionarAtributo->setGeometry(568, 36, 248, 32);
    btnRemoverAtributo = Nomeado(new TBotao(conteudo), "btnRemoverAtributo");
    btnRemoverAtributo->setText(QStringLiteral("Remover selecionado"));
    btnRemoverAtributo->setGeometry(568, 76, 248, 32);
    btnGerarCombinacoes = Nomeado(new TBotao(conteudo), "btnGerarCombinacoes");
    btnGerarCombinacoes->setText(QStringLiteral("Gerar combinações"));
    btnGerarCombinacoes->setGeometry(568, 116, 248, 32);
    lblAtributosGrade =
        Nomeado(new QLabel(QStringLiteral("Atributos da grade"), conteudo), "lblAtributosGrade");
    lblAtributosGrade->setGeometry(24, 168, 300, 20);
    grdAtributos = Nomeado(new QTableWidget(0, 2, conteudo), "grdAtributos");
    grdAtributos->setGeometry(24, 192, 792, AlturaGradeAtributos);
    grdAtributos->setHorizontalHeaderLabels({QStringLiteral("Atributo"), QStringLiteral("Opções usadas")});
    // A third of the grid for the attribute's name; the options used, the longer text, take the rest.
    grdAtributos->setColumnWidth(0, 264);
    grdAtributos->setColumnWidth(1, 528);
    grdAtributos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAtributos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAtributos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAtributos->verticalHeader()->hide();
    lblCombinacoes =
        Nomeado(new QLabel(QStringLiteral("Produtos que serão criados"), conteudo), "lblCombinacoes");
    lblCombinacoes->setGeometry(24, 332, 300, 20);
    pnlFiltros = Nomeado(new QWidget(conteudo), "pnlFiltros");
    pnlFiltros->setGeometry(24, 356, 792, AlturaFiltros);
    pnlFiltros->hide();
    // The ruler widens the strip with the dialog: the filters take the new room.
    pnlFiltros->installEventFilter(new TObservadorLargura(pnlFiltros, [this] { DisporFiltros(); }));
    lstCombinacoes = Nomeado(new TCampoListaMarcacao(conteudo), "lstCombinacoes");
    lstCombinacoes->setGeometry(24, 356, 792, 186);
    grdMatriz = Nomeado(new QTableWidget(conteudo), "grdMatriz");
    // The list and the matrix occupy the same place, and DesenharCombinacoes shows one of them at
    // a time. The list's rectangle remains the reference for the matrix even while the list is
    // hidden.
    grdMatriz->setGeometry(lstCombinacoes->geometry());
    grdMatriz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMatriz->setSelectionMode(QAbstractItemView::NoSelection);
    grdMatriz->verticalHeader()->hide();
    grdMatriz->hide();
    lblAjuda =
        Nomeado(new QLabel(QStringLiteral("Marque na lista ou clique nas células da matriz. Cada "
                                          "combinação selecionada será um produto independente com SKU "
                                          "próprio."),
                           conteudo),
                "lblAjuda");
    lblAjuda->setWordWrap(true);
    // Two lines of the carried font, above the panel's foot.
    lblAjuda->setGeometry(24, 550, 792, 44);

    connect(lstAtributos, &QListWidget::currentRowChanged, this, &TProdutoVariacoesForm::PreencherOpcoes);
    connect(btnAdicionarAtributo, &QPushButton::clicked, this, &TProdutoVariacoesForm::AdicionarAtributo);
    connect(btnRemoverAtributo, &QPushButton::clicked, this, &TProdutoVariacoesForm::RemoverAtributo);
    connect(btnGerarCombinacoes, &QPushButton::clicked, this, &TProdutoVariacoesForm::GerarCombinacoes);
    // Copies a check the user changed into the parallel flags. The signal also fires when code
    // sets a check state, hence the guard; the range test covers items that have no flag.
    connect(lstCombinacoes, &QListWidget::itemChanged, this, [this](QListWidgetItem *AItem) {
        const int indice = lstCombinacoes->row(AItem);
        if (FAtualizandoSelecao || indice < 0 || indice >= FCombinacoesSelecionadas.size())
            return;
        FCombinacoesSelecionadas[indice] = AItem->checkState() == Qt::Checked;
    });
    connect(grdMatriz, &QTableWidget::cellClicked, this, &TProdutoVariacoesForm::ClicarCelulaMatriz);
}

void TProdutoVariacoesForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(QStringLiteral("Escolha os atributos e marque as combinações que existem."));
    CriarReguaConteudo();
}

void TProdutoVariacoesForm::AoFicarPronto()
{
    TfrmFormBaseAuxiliar::AoFicarPronto();
    AplicarVisualBotao(btnAdicionarAtributo, false, false);
    AplicarVisualBotao(btnRemoverAtributo, false, true);
    AplicarVisualBotao(btnGerarCombinacoes, true, false);
    ConfigurarAjusteGrade(grdAtributos, 1, {}, {});
    AplicarAzulDeAcaoGrade(grdAtributos, {});
    ConfigurarAjusteGrade(grdMatriz, 0, {}, {1});
    AplicarAzulDeAcaoGrade(grdMatriz, [this](int AColuna, int ALinha, TGradeCelulaVisual &AVisual) {
        // Column 0 holds option names, so it is left out even if a name equals the mark. The item
        // is tested first because a cell may have none while the grid is being rebuilt.
        if (AColuna > 0 && ALinha >= 0 && grdMatriz->item(ALinha, AColuna) &&
            grdMatriz->item(ALinha, AColuna)->text() == Marca()) {
            AVisual.Semibold = true;
            AVisual.CorTexto = CorPaleta(13);
        }
    });
    DistribuirMatrizGrade(grdMatriz, 180);
}

void TProdutoVariacoesForm::MostrarModelo(const QString &ADescricaoModelo,
                                          const QList<TProdutoAtributo> &AAtributosDisponiveis,
                                          const TProdutoModeloGravacao &AModelo)
{
    FModelo = AModelo;
    FDescricaoModelo = ADescricaoModelo;
    FAtributosDisponiveis = AAtributosDisponiveis;
    // Combinations that arrive with the model start selected, since the model itself carries no
    // flag for them.
    FCombinacoesSelecionadas = QList<bool>(FModelo.Combinacoes.size(), true);
    lstAtributos->clear();
    for (const TProdutoAtributo &atributo : FAtributosDisponiveis)
        lstAtributos->addItem(atributo.Codigo + QStringLiteral(" - ") + atributo.Descricao);
    if (lstAtributos->count() > 0)
        lstAtributos->setCurrentRow(0);
    // Selecting the first row may already have filled the options through the signal. The direct
    // call covers an empty attribute list, where no row changes and old options would otherwise
    // stay; filling twice is harmless because the list is cleared first.
    PreencherOpcoes();
    DesenharAtributos();
    DesenharCombinacoes();
}

// Rows of the list match indices of FAtributosDisponiveis. The pointer refers into that list, so
// it must not be kept after the list is replaced.
const TProdutoAtributo *TProdutoVariacoesForm::AtributoSelecionado() const
{
    const int linha = lstAtributos->currentRow();
    return linha >= 0 && linha < FAtributosDisponiveis.size() ? &FAtributosDisponiveis.at(linha) : nullptr;
}

void TProdutoVariacoesForm::PreencherOpcoes()
{
    lstOpcoes->clear();
    const TProdutoAtributo *atributo = AtributoSelecionado();
    if (!atributo)
        return;
    for (qsizetype i = 0; i < atributo->Opcoes.size(); ++i) {
        const TProdutoAtributoOpcao &opcao = atributo->Opcoes.at(i);
        if (!opcao.Ativo)
            continue;
        auto *item = new QListWidgetItem(opcao.Codigo + QStringLiteral(" - ") + opcao.Descricao, lstOpcoes);
        // Keeps the option's index in the full list, because skipped inactive options make it
        // differ from the row. If the second of three options is inactive, row 1 stores index 2,
        // and AdicionarAtributo uses it to fetch the right option.
        item->setData(Qt::UserRole, int(i));
        item->setCheckState(Qt::Checked);
    }
}

// Makes every check before touching FModelo, so a refusal leaves the attributes and the
// combinations already generated as they were.
void TProdutoVariacoesForm::AdicionarAtributo()
{
    const TProdutoAtributo *atributo = AtributoSelecionado();
    if (!atributo)
        throw EInvalidOperation(QStringLiteral("Selecione um atributo."));
    for (const TProdutoModeloAtributo &existente : FModelo.Atributos)
        if (existente.IdAtributo == atributo->Id)
            throw EInvalidOperation(QStringLiteral("Este atributo já foi selecionado."));
    if (FModelo.Atributos.size() >= MaximoAtributosModelo)
        throw EInvalidOperation(QStringLiteral("Uma grade pode usar no máximo cinco atributos."));
    TProdutoModeloAtributo novo;
    novo.IdAtributo = atributo->Id;
    novo.Codigo = atributo->Codigo;
    novo.Descricao = atributo->Descricao;
    // Order starts at 1 and follows the position in the list, which RemoverAtributo keeps true.
    novo.Ordem = int(FModelo.Atributos.size()) + 1;
    for (int i = 0; i < lstOpcoes->count(); ++i) {
        const QListWidgetItem *item = lstOpcoes->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const TProdutoAtributoOpcao &opcao = atributo->Opcoes.at(item->data(Qt::UserRole).toInt());
        // Copies the option's data, so the model does not depend on the list of available
        // attributes afterwards.
        novo.Opcoes.append({opcao.Id, opcao.Codigo, opcao.Descricao});
    }
    if (novo.Opcoes.isEmpty())
        throw EInvalidOperation(QStringLiteral("O atributo selecionado não possui opções ativas."));
    FModelo.Atributos.append(novo);
    // Existing combinations have no option of the new attribute, so their ids could no longer
    // match a matrix cell.
    LimparCombinacoes();
}

void TProdutoVariacoesForm::RemoverAtributo()
{
    const int linha = grdAtributos->currentRow();
    // The grid keeps one blank row when there are no attributes, so a selected row does not prove
    // that an attribute exists.
    if (linha < 0 || linha >= FModelo.Atributos.size())
        throw EInvalidOperation(QStringLiteral("Selecione o atributo a remover."));
    FModelo.Atributos.removeAt(linha);
    // Closes the gap in the order: removing the second of 1, 2, 3 leaves 1, 3, which becomes 1, 2.
    // Attributes before the removed one keep their numbers.
    for (qsizetype i = linha; i < FModelo.Atributos.size(); ++i)
        FModelo.Atributos[i].Ordem = int(i) + 1;
    LimparCombinacoes();
}

void TProdutoVariacoesForm::LimparCombinacoes()
{
    FModelo.Combinacoes.clear();
    FCombinacoesSelecionadas.clear();
    DesenharAtributos();
    DesenharCombinacoes();
}

void TProdutoVariacoesForm::GerarCombinacoes()
{
    if (FModelo.Atributos.isEmpty())
        throw EInvalidOperation(QStringLiteral("Adicione ao menos um atributo."));
    // The old result goes before the new one is attempted, so after a failure the form holds no
    // combinations instead of ones that may not match the attributes.
    FModelo.Combinacoes.clear();
    FCombinacoesSelecionadas.clear();
    try {
        FModelo.Combinacoes = GerarCombinacoesModelo(FModelo.Atributos, FDescricaoModelo);
    } catch (...) {
        // Redraws so the screen shows the emptied state, then passes the error on. Without this
        // the old marks would remain visible with nothing behind them.
        DesenharCombinacoes();
        throw;
    }
    FCombinacoesSelecionadas = QList<bool>(FModelo.Combinacoes.size(), true);
    DesenharCombinacoes();
}

void TProdutoVariacoesForm::DesenharAtributos()
{
    // At least one row stays, blank when there are no attributes. The header survives because only
    // the contents are cleared.
    grdAtributos->setRowCount(qMax<qsizetype>(1, FModelo.Atributos.size()));
    grdAtributos->clearContents();
    for (qsizetype i = 0; i < FModelo.Atributos.size(); ++i) {
        const TProdutoModeloAtributo &atributo = FModelo.Atributos.at(i);
        QStringList opcoes;
        for (const TProdutoModeloOpcao &opcao : atributo.Opcoes)
            opcoes.append(opcao.Descricao);
        grdAtributos->setItem(int(i), 0, new QTableWidgetItem(atributo.Descricao));
        grdAtributos->setItem(int(i), 1, new QTableWidgetItem(opcoes.join(QStringLiteral(", "))));
    }
}

// Chooses the view by the number of attributes, not of combinations, so a matrix with blank cells
// appears as soon as a second attribute is added, before anything is generated.
void TProdutoVariacoesForm::DesenharCombinacoes()
{
    const bool matriz = FModelo.Atributos.size() >= 2;
    lstCombinacoes->setVisible(!matriz);
    grdMatriz->setVisible(matriz);
    if (!matriz) {
        pnlFiltros->hide();
        // Each item joins the list on construction, so setting its check state raises itemChanged.
        // The guard keeps that handler from writing to the flags being read here.
        FAtualizandoSelecao = true;
        lstCombinacoes->clear();
        for (qsizetype i = 0; i < FModelo.Combinacoes.size(); ++i) {
            auto *item = new QListWidgetItem(FModelo.Combinacoes.at(i).DescricaoProduto, lstCombinacoes);
            item->setCheckState(FCombinacoesSelecionadas.value(i) ? Qt::Checked : Qt::Unchecked);
        }
        FAtualizandoSelecao = false;
        return;
    }
    // Filters come before the matrix because DesenharMatriz takes the third and later option ids
    // from their current items.
    ReconstruirFiltros();
    const bool comFiltros = FModelo.Atributos.size() > 2;
    pnlFiltros->setVisible(comFiltros);
    const QRect lista = lstCombinacoes->geometry();
    const int topo = comFiltros ? pnlFiltros->y() + AlturaFiltros + EspacoMatriz : lista.top();
    // The matrix ends where the list ends, whatever its top. QRect's bottom is the last pixel
    // inside, hence the + 1: with filters at the designed positions the top is 356 + 49 + 6 = 411
    // and the height 541 + 1 − 411 = 131.
    grdMatriz->setGeometry(lista.left(), topo, lista.width(), lista.bottom() + 1 - topo);
    DesenharMatriz();
}

void TProdutoVariacoesForm::ReconstruirFiltros()
{
    // The first two attributes are the matrix's rows and columns, so five attributes need three
    // filters and two need none.
    const qsizetype quantidade = qMax<qsizetype>(0, FModelo.Atributos.size() - 2);
    if (FFiltros.size() == quantidade) {
        // Same count: the options may still be another attribute's, so the items are refilled.
    } else {
        qDeleteAll(FFiltros);
        FFiltros.clear();
        for (qsizetype i = 0; i < quantidade; ++i) {
            auto *filtro = new TCampoLista(pnlFiltros);
            // A child created after its parent is already on screen stays hidden until it is shown
            // explicitly.
            filtro->show();
            connect(filtro, &QComboBox::currentIndexChanged, this, [this] {
                if (!FAtualizandoSelecao)
                    DesenharMatriz();
            });
            FFiltros.append(filtro);
        }
    }
    // Clearing and filling a combo changes its current index and raises the signal. Unguarded, the
    // matrix would be drawn while some filters still held another attribute's options.
    FAtualizandoSelecao = true;
    for (qsizetype i = 0; i < quantidade; ++i) {
        const TProdutoModeloAtributo &atributo = FModelo.Atributos.at(i + 2);
        TCampoLista *filtro = FFiltros.at(i);
        filtro->clear();
        filtro->setPlaceholderText(atributo.Descricao);
        filtro->setToolTip(atributo.Descricao);
        for (const TProdutoModeloOpcao &opcao : atributo.Opcoes)
            filtro->addItem(atributo.Descricao + QStringLiteral(": ") + opcao.Descricao, opcao.Id);
        // Starting on the first option gives the matrix a complete key at once. An index of -1
        // marks a filter without options, for which no cell can match.
        filtro->setCurrentIndex(filtro->count() > 0 ? 0 : -1);
    }
    FAtualizandoSelecao = false;
    // Three filters at their designed width do not fit the strip, and sharing it equally cut the long
    // "Atributo: opção" texts while the short ones had room to spare: each takes what its items need, and
    // where even that is wider than the strip the dialog widens (within the screen) until it holds them.
    int necessaria = std::max(0, int(FFiltros.size()) - 1) * EspacoFiltros;
    for (const TCampoLista *filtro : std::as_const(FFiltros))
        necessaria += filtro->LarguraParaOsItens();
    // Takes away whatever the dialog has already grown, giving the strip's width at the designed
    // size. Without this each rebuild would measure from an already widened strip. A dialog of 960
    // with a strip of 892 gives 792; needs of 892 then ask for 860 + 100 = 960 again.
    const int faixaNoDesenho = pnlFiltros->width() - (width() - LarguraDialogo);
    int largura = LarguraDialogo + std::max(0, necessaria - faixaNoDesenho);
    if (screen())
        largura = std::min(largura, screen()->availableGeometry().width());
    // Applied after the screen limit, so the designed width wins even on a narrower screen. When
    // the filters need less room, the dialog shrinks back to it.
    largura = std::max(largura, LarguraDialogo);
    if (largura != width()) {
        const int antes = width();
        setFixedWidth(largura);
        // Moves by half the difference to keep the dialog centred where it was: growing from 860
        // to 960 shifts it 50 pixels left.
        if (isVisible())
            move(x() - (largura - antes) / 2, y());
    }
    // Called directly because the resize observer stays silent when the width has not changed,
    // while the filters may be new or hold longer texts.
    DisporFiltros();
}

void TProdutoVariacoesForm::DisporFiltros()
{
    QList<int> necessarias;
    for (const TCampoLista *filtro : std::as_const(FFiltros))
        necessarias.append(filtro->LarguraParaOsItens());
    const QList<int> larguras = LargurasFiltrosVariacoes(necessarias, pnlFiltros->width());
    int esquerda = 0;
    for (qsizetype i = 0; i < FFiltros.size(); ++i) {
        FFiltros.at(i)->setGeometry(esquerda, 6, larguras.at(i), 36);
        esquerda += larguras.at(i) + EspacoFiltros;
    }
}

// Turns a clicked cell into an index of FModelo.Combinacoes, or -1 when it stands for none. Column
// 0 holds the row names, so option columns are shifted by one: column 1 is the first option of the
// second attribute.
int TProdutoVariacoesForm::CombinacaoDaCelula(int ALinha, int AColuna) const
{
    if (FModelo.Atributos.size() < 2 || AColuna < 1 || ALinha < 0)
        return -1;
    const QList<TProdutoModeloOpcao> &linhas = FModelo.Atributos.at(0).Opcoes;
    const QList<TProdutoModeloOpcao> &colunas = FModelo.Atributos.at(1).Opcoes;
    if (ALinha >= linhas.size() || AColuna - 1 >= colunas.size())
        return -1;
    // The ids must follow the order of the attributes, row first, column second, then the filters,
    // because the comparison with IdsOpcoes depends on order.
    QList<int> ids{linhas.at(ALinha).Id, colunas.at(AColuna - 1).Id};
    for (const TCampoLista *filtro : FFiltros) {
        if (filtro->currentIndex() < 0)
            return -1;
        ids.append(filtro->currentData().toInt());
    }
    for (qsizetype i = 0; i < FModelo.Combinacoes.size(); ++i)
        if (FModelo.Combinacoes.at(i).IdsOpcoes == ids)
            return int(i);
    return -1;
}

// Needs at least two attributes, which its callers ensure. It rebuilds the whole grid from the
// model and the flags, so the cells hold no selection state of their own.
void TProdutoVariacoesForm::DesenharMatriz()
{
    const TProdutoModeloAtributo &primeiro = FModelo.Atributos.at(0);
    const TProdutoModeloAtributo &segundo = FModelo.Atributos.at(1);
    // One look-up table per drawing: the cells ask for their combination by option ids.
    QHash<QList<int>, int> indices;
    indices.reserve(FModelo.Combinacoes.size());
    for (qsizetype i = 0; i < FModelo.Combinacoes.size(); ++i)
        indices.insert(FModelo.Combinacoes.at(i).IdsOpcoes, int(i));
    QList<int> chaveFiltros;
    bool filtrosCompletos = true;
    for (const TCampoLista *filtro : FFiltros) {
        if (filtro->currentIndex() < 0)
            filtrosCompletos = false;
        // A filter without a current item adds 0, which keeps the key at its full length;
        // filtrosCompletos then stops that key from being looked up.
        chaveFiltros.append(filtro->currentData().toInt());
    }

    FAtualizandoSelecao = true;
    grdMatriz->setUpdatesEnabled(false);
    grdMatriz->clear();
    grdMatriz->setRowCount(int(primeiro.Opcoes.size()));
    grdMatriz->setColumnCount(int(segundo.Opcoes.size()) + 1);
    QStringList cabecalhos{primeiro.Descricao + QStringLiteral(" / ") + segundo.Descricao};
    for (const TProdutoModeloOpcao &opcao : segundo.Opcoes)
        cabecalhos.append(opcao.Descricao);
    grdMatriz->setHorizontalHeaderLabels(cabecalhos);
    // One key serves all cells: the filter ids stay fixed from position 2 on, while the loops
    // overwrite position 0 for the row and position 1 for the column.
    QList<int> ids(2 + chaveFiltros.size());
    std::copy(chaveFiltros.cbegin(), chaveFiltros.cend(), ids.begin() + 2);
    for (qsizetype r = 0; r < primeiro.Opcoes.size(); ++r) {
        grdMatriz->setItem(int(r), 0, new QTableWidgetItem(primeiro.Opcoes.at(r).Descricao));
        ids[0] = primeiro.Opcoes.at(r).Id;
        for (qsizetype c = 0; c < segundo.Opcoes.size(); ++c) {
            ids[1] = segundo.Opcoes.at(c).Id;
            // A cell with no generated combination looks the same as an unselected one, both
            // blank, but clicking it does nothing.
            const int indice = filtrosCompletos ? indices.value(ids, -1) : -1;
            const bool marcada = indice >= 0 && FCombinacoesSelecionadas.value(indice);
            grdMatriz->setItem(int(r), int(c) + 1, new QTableWidgetItem(marcada ? Marca() : QString()));
        }
    }
    grdMatriz->setUpdatesEnabled(true);
    FAtualizandoSelecao = false;
}

void TProdutoVariacoesForm::ClicarCelulaMatriz(int ALinha, int AColuna)
{
    if (FAtualizandoSelecao)
        return;
    const int indice = CombinacaoDaCelula(ALinha, AColuna);
    if (indice < 0)
        return;
    // Flips the flag first, then redraws from it. Combinations hidden behind other filter choices
    // keep their flags, so changing a filter loses no selection.
    FCombinacoesSelecionadas[indice] = !FCombinacoesSelecionadas.at(indice);
    DesenharMatriz();
}

// The checks follow the order of the user's steps, so the message names the first one still
// missing. Adding or removing an attribute after generating empties the combinations and is caught
// by the second check.
void TProdutoVariacoesForm::AntesDeConfirmar()
{
    TfrmFormBaseAuxiliar::AntesDeConfirmar();
    if (FModelo.Atributos.isEmpty())
        throw EInvalidOperation(QStringLiteral("Adicione ao menos um atributo."));
    if (FModelo.Combinacoes.isEmpty())
        throw EInvalidOperation(QStringLiteral("Gere as combinações da grade."));
    if (!FCombinacoesSelecionadas.contains(true))
        throw EInvalidOperation(QStringLiteral("Selecione ao menos uma combinação para criar."));
}

// Builds the result in a copy with the selected combinations only, in the order they were
// generated. FModelo keeps them all, so its indices still match the flags after this call.
TProdutoModeloGravacao TProdutoVariacoesForm::ModeloConfirmado() const
{
    TProdutoModeloGravacao modelo = FModelo;
    modelo.Combinacoes.clear();
    for (qsizetype i = 0; i < FModelo.Combinacoes.size(); ++i)
        if (FCombinacoesSelecionadas.value(i))
            modelo.Combinacoes.append(FModelo.Combinacoes.at(i));
    modelo.Configurar = true;
    modelo.TrabalhaVariacoes = true;
    return modelo;
}
