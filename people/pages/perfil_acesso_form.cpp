/*
 * Edits an access profile: its name, description, active flag and granted permissions. The
 * constructor reads the grantable options once and derives the action columns, the permission
 * matrix and the grid rows from them, in that order. From then on FMatrizPermissoes holds the
 * marks, while the grid and the side list of other actions only display it. Loading or clearing a
 * record marks the matrix and redraws the grid; a click or Space changes the matrix only while the
 * page is being edited; saving collects the marked ids from the matrix, not from the widgets.
 */
#include "people/pages/perfil_acesso_form.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/ui/campo.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "people/pages/editores_pagina.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column 0 holds the screen's name and columns 1 to QuantidadeAcoesFixas the fixed actions, so
// grid column c shows action c - 1. With four fixed actions, for example, this column would be 5,
// out of 6 in total.
constexpr int ColunaOutras = QuantidadeAcoesFixas + 1;
constexpr int QuantidadeColunasPermissao = QuantidadeAcoesFixas + 2;
// The row the item data role marks as a module header.
constexpr int PapelCabecalhoModulo = Qt::UserRole + 1;
// Role under which a side-list item keeps the index of its action, the same index that serves
// FAcoesPermissao, Ids and Selecionado.
constexpr int PapelColunaAcao = Qt::UserRole + 2;

// The size is set on a local copy of the default font, so other users of FontePadrao keep theirs.
QFont FontePermissao(int ATamanho)
{
    QFont fonte = FontePadrao();
    fonte.setPointSize(ATamanho);
    return fonte;
}

// The permission cells: "Segoe UI" 14 pt, main text on the surface; a module header semibold on the muted
// fill; the selected cell on the selection fill; a line along each cell's bottom; the text on one line with
// an ellipsis, 10 pixels in from both sides, left in the first column and centred in the others.
class TDelegadoPermissao final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *APintor, const QStyleOptionViewItem &AOpcao,
               const QModelIndex &AIndice) const override
    {
        // The header test comes before the selection test, so a selected module header keeps its
        // muted fill and semibold font.
        const bool cabecalho = AIndice.data(PapelCabecalhoModulo).toBool();
        const bool selecionada = AOpcao.state.testFlag(QStyle::State_Selected);
        QColor fundo = CorPaleta(1);
        QFont fonte = FontePermissao(TamanhoFontePadrao);
        if (cabecalho) {
            fundo = CorPaleta(2);
            fonte = FonteSemibold(TamanhoFontePadrao);
        } else if (selecionada) {
            fundo = CorPaleta(12);
        }
        APintor->save();
        APintor->fillRect(AOpcao.rect, fundo);
        APintor->setPen(CorPaleta(6));
        // The grid's own lines are turned off in CriarControles, so this line is what separates
        // the rows.
        APintor->drawLine(AOpcao.rect.bottomLeft(), AOpcao.rect.bottomRight());
        APintor->setFont(fonte);
        APintor->setPen(CorPaleta(4));
        // The margin follows the screen's resolution: 10 pixels at 96 dpi, 15 at 144 dpi.
        const int margem = qRound(10 * AOpcao.widget->logicalDpiX() / 96.0);
        const QRect area = AOpcao.rect.adjusted(margem, 0, -margem, 0);
        // Measured with the same font the painter was given; another font would cut the text too
        // early or let it run past the area.
        const QString texto = QFontMetrics(fonte).elidedText(AIndice.data(Qt::DisplayRole).toString(),
                                                             Qt::ElideRight, area.width());
        APintor->drawText(area,
                          Qt::TextSingleLine | Qt::AlignVCenter |
                              (AIndice.column() == 0 ? Qt::AlignLeft : Qt::AlignHCenter),
                          texto);
        APintor->restore();
    }
};

// The permission grid: a left press on a cell and Space without modifiers on the current cell ask the page to
// toggle that cell (the key is consumed).
class TGradePermissao final : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;

    // Takes the column first and the row second, the reverse of QTableWidget's usual order. While
    // it is empty, clicks and Space keep their default behaviour.
    std::function<void(int AColuna, int ALinha)> AoAlternar;

protected:
    void mousePressEvent(QMouseEvent *AEvento) override
    {
        // The base runs first, so the pressed cell is already current, and the side list already
        // follows its row, when the toggle is asked for. A press outside the cells gives an
        // invalid index and toggles nothing.
        QTableWidget::mousePressEvent(AEvento);
        const QModelIndex indice = indexAt(AEvento->position().toPoint());
        if (AEvento->button() == Qt::LeftButton && indice.isValid() && AoAlternar)
            AoAlternar(indice.column(), indice.row());
    }
    void keyPressEvent(QKeyEvent *AEvento) override
    {
        // The key is consumed even when the page refuses the toggle. With no current cell both
        // positions are -1, which AlternarPermissao turns away.
        if (AEvento->key() == Qt::Key_Space && AEvento->modifiers() == Qt::NoModifier && AoAlternar) {
            AoAlternar(currentColumn(), currentRow());
            AEvento->accept();
            return;
        }
        QTableWidget::keyPressEvent(AEvento);
    }
};

} // namespace

TPerfilAcessoForm::TPerfilAcessoForm(QWidget *AOwner, THTTP *AHTTP,
                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TPerfilAcesso>(AOwner)
    , FAPI(AHTTP, std::move(AContexto))
{
    setWindowTitle(QStringLiteral("Cadastro de Perfis de Acesso"));
    TTextosCadastro textos;
    textos.TituloSingular = QStringLiteral("Perfil");
    textos.NovoRegistro = QStringLiteral("Novo perfil");
    textos.SelecioneRegistro = QStringLiteral("Selecione um perfil.");
    textos.SelecioneParaAbrir = QStringLiteral("Selecione um perfil para abrir.");
    textos.ConfirmarExclusao = QStringLiteral("Deseja realmente excluir o perfil \"%s\"?");
    textos.Excluido = QStringLiteral("Perfil excluído com sucesso.");
    textos.CarregadosNaPagina = QStringLiteral("%d perfil(is) carregado(s) na página %d.");
    textos.NenhumEncontrado = QStringLiteral("Nenhum perfil encontrado.");
    DefinirTextos(textos);
    // The matrix wants the width: its five action columns and the side list beside the screens' names.
    DefinirLarguraMaximaSecoes(1160);
    using C = TColunaCadastro<TPerfilAcesso>;
    DefinirColunas({C::Codigo(QStringLiteral("ID"), 80),
                    C::TextoDe(QStringLiteral("Nome"), 260, &TPerfilAcesso::Nome),
                    C::TextoDe(QStringLiteral("Descrição"), 580, &TPerfilAcesso::Descricao),
                    C::SeloDe(QStringLiteral("Ativo"), 90, &TPerfilAcesso::Ativo)},
                   1);
    // What may be granted is read once; an error here stops the page from opening.
    FOpcoesPermissao = FAPI.ListarOpcoesPermissao();
    // Each step needs the result of the one before. The grid rows point into the matrix by index,
    // so inserting, removing or reordering matrix items without rebuilding FLinhasGrade would
    // attach rows to the wrong screens.
    FAcoesPermissao = MontarAcoesPermissao(FOpcoesPermissao);
    FMatrizPermissoes = MontarMatrizPermissoes(FOpcoesPermissao, FAcoesPermissao);
    FLinhasGrade = MontarLinhasGrade(FMatrizPermissoes);
}

// Static, so the page can be described without running the constructor and its reading of the
// permission options.
TDescritorPagina TPerfilAcessoForm::Descritor()
{
    return {QStringLiteral("perfis-acesso"), QStringLiteral("Perfis de Acesso"),
            QStringLiteral("PERFIL_ACESSO")};
}

void TPerfilAcessoForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    CriarFiltrosCadastro(QStringLiteral("Pesquisar"),
                         QStringLiteral("Informe um texto e pressione F5 para pesquisar."), 0, false);

    FSecaoDados = CriarSecaoEdicao(QStringLiteral("Dados"), QStringLiteral("Dados do perfil"), 112);
    QWidget *dados = FSecaoDados.Conteudo;
    edtNome = CriarEditor(dados, "edtNome", QStringLiteral("Nome"), 24, 8, 300);
    edtDescricao = CriarEditor(dados, "edtDescricao", QStringLiteral("Descrição"), 348, 8, 476);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), dados), "chkAtivo");
    chkAtivo->setGeometry(24, 76, 160, 24);

    FSecaoPermissao =
        CriarSecaoEdicao(QStringLiteral("Permissao"), QStringLiteral("Permissões do perfil"), 480);
    auto *layout = new QHBoxLayout(FSecaoPermissao.Conteudo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *grade = Nomeado(new TGradePermissao(FSecaoPermissao.Conteudo), "grdPermissao");
    // The page, not the grid, decides whether a cell may change; the grid only reports the
    // position.
    grade->AoAlternar = [this](int AColuna, int ALinha) { AlternarPermissao(AColuna, ALinha); };
    grdPermissao = grade;
    grdPermissao->setColumnCount(QuantidadeColunasPermissao);
    QStringList titulos{QStringLiteral("Tela/Cadastro")};
    // Relies on FAcoesPermissao starting with the fixed actions, at least QuantidadeAcoesFixas of
    // them; the actions after those go to the side list.
    for (int coluna = 0; coluna < QuantidadeAcoesFixas; ++coluna)
        titulos.append(FormatarAcao(FAcoesPermissao.at(coluna)));
    titulos.append(QStringLiteral("Outras"));
    grdPermissao->setHorizontalHeaderLabels(titulos);
    grdPermissao->verticalHeader()->hide();
    grdPermissao->verticalHeader()->setDefaultSectionSize(44);
    grdPermissao->horizontalHeader()->setFixedHeight(40);
    grdPermissao->horizontalHeader()->setFont(FontePermissao(12));
    // The header row: secondary text on the muted fill, no borders.
    grdPermissao->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: %2; border: none; }")
            .arg(CorPaleta(2).name(), CorPaleta(5).name()));
    // The user cannot drag the columns: AjustarColunasPermissao sets every width and would
    // overwrite a manual one at the next resize or refill.
    grdPermissao->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdPermissao->horizontalHeader()->setHighlightSections(false);
    grdPermissao->setShowGrid(false);
    grdPermissao->setFrameShape(QFrame::NoFrame);
    grdPermissao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPermissao->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPermissao->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdPermissao->setItemDelegate(new TDelegadoPermissao(grdPermissao));
    // The viewport is watched rather than the table, since its width is the space the columns
    // really have, without a vertical scroll bar. See eventFilter.
    grdPermissao->viewport()->installEventFilter(this);
    auto *margemGrade = new QVBoxLayout;
    margemGrade->setContentsMargins(24, 16, 0, 24);
    margemGrade->addWidget(grdPermissao);
    layout->addLayout(margemGrade, 1);

    pnlOutrasAcoes = Nomeado(new TPainelSuperficie(FSecaoPermissao.Conteudo), "pnlOutrasAcoes");
    // 240 pixels of content plus the 24-pixel left and right margins set below, 288 in all. The
    // panel is fixed, so the grid takes any extra width.
    pnlOutrasAcoes->setFixedWidth(240 + 48);
    auto *lateral = new QVBoxLayout(pnlOutrasAcoes);
    lateral->setContentsMargins(24, 16, 24, 24);
    lateral->setSpacing(4);
    lblOutrasAcoesTitulo =
        Nomeado(new QLabel(QStringLiteral("Outras ações da tela"), pnlOutrasAcoes), "lblOutrasAcoesTitulo");
    lblOutrasAcoesTela = Nomeado(new QLabel(pnlOutrasAcoes), "lblOutrasAcoesTela");
    lblOutrasAcoesVazio = Nomeado(new QLabel(QStringLiteral("Selecione uma tela na lista."), pnlOutrasAcoes),
                                  "lblOutrasAcoesVazio");
    lblOutrasAcoesVazio->setWordWrap(true);
    for (QLabel *rotulo : {lblOutrasAcoesTela, lblOutrasAcoesVazio})
        DefinirCorDoTexto(rotulo, CorTextoCinza());
    clbOutrasAcoes = Nomeado(new TCampoListaMarcacao(pnlOutrasAcoes), "clbOutrasAcoes");
    clbOutrasAcoes->hide();
    lateral->addWidget(lblOutrasAcoesTitulo);
    lateral->addWidget(lblOutrasAcoesTela);
    lateral->addWidget(lblOutrasAcoesVazio);
    lateral->addWidget(clbOutrasAcoes, 1);
    lateral->addStretch(0);
    layout->addWidget(pnlOutrasAcoes);

    // Moving along a row leaves the side list alone, because its content depends only on the
    // screen, not on the column.
    connect(grdPermissao, &QTableWidget::currentCellChanged, this,
            [this](int ALinha, int, int ALinhaAnterior, int) {
                if (ALinha != ALinhaAnterior)
                    MostrarOutrasAcoes(ALinha);
            });
    connect(clbOutrasAcoes, &TCampoListaMarcacao::CliqueMarcacao, this,
            [this](QListWidgetItem *AItem) { clbOutrasAcoesClickCheck(clbOutrasAcoes->row(AItem)); });
    DefinirCampoInicial(edtNome);
    // Kept after the side panel is built: the fill ends in MostrarOutrasAcoes, which uses the list
    // and both labels.
    PreencherGradePermissoes();
}

void TPerfilAcessoForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    CriarRegua(PainelFiltros());
    CriarRegua(FSecaoDados.Conteudo);
    // The list speaks of its records, not in the page's caption; the first words given are the ones kept.
    ConfigurarVisualConsulta(QStringLiteral("Perfis de acesso"), QStringLiteral("perfis"));
}

bool TPerfilAcessoForm::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    // The resize is not consumed; the widths are adjusted and the base class still decides the
    // result.
    if (grdPermissao && AObjeto == grdPermissao->viewport() && AEvento->type() == QEvent::Resize)
        AjustarColunasPermissao();
    return TfrmCadastro::eventFilter(AObjeto, AEvento);
}

// Gives null for a row out of range, such as -1 when there is no current cell, and for a module
// header, whose matrix index is negative. Otherwise the pointer leads into FMatrizPermissoes
// itself, so writing through it changes the marks; do not keep it across a change to the list's
// size.
TPermissaoMatrizItem *TPerfilAcessoForm::ItemDaLinha(int ALinha)
{
    if (ALinha < 0 || ALinha >= FLinhasGrade.size())
        return nullptr;
    const int indice = FLinhasGrade.at(ALinha).IndiceMatriz;
    return indice >= 0 ? &FMatrizPermissoes[indice] : nullptr;
}

// Common end of the mouse and Space paths. It ignores the name column, the "Outras" column, and
// actions the screen does not offer, which have an id of 0 or less. Grid column 1 is action 0,
// hence the - 1 in each access.
void TPerfilAcessoForm::AlternarPermissao(int AColuna, int ALinha)
{
    TPermissaoMatrizItem *item = ItemDaLinha(ALinha);
    if (!Editando() || !item || AColuna < 1 || AColuna > QuantidadeAcoesFixas ||
        item->Ids.at(AColuna - 1) <= 0)
        return;
    item->Selecionado[AColuna - 1] = !item->Selecionado.at(AColuna - 1);
    PreencherGradePermissoes();
    // The refill replaces the cells, so the toggled one is made current again and a second Space
    // acts on the same cell.
    grdPermissao->setCurrentCell(ALinha, AColuna);
}

// Rebuilds every cell from FLinhasGrade and the matrix, so it must be called after any change to
// the fixed marks. The grid's signals are blocked meanwhile, which is why the side list is
// refreshed explicitly at the end.
void TPerfilAcessoForm::PreencherGradePermissoes()
{
    const QSignalBlocker bloqueio(grdPermissao);
    // Read before the contents are cleared, so that the current cell can be put back after the
    // refill.
    const int linhaAtual = grdPermissao->currentRow();
    const int colunaAtual = grdPermissao->currentColumn();
    grdPermissao->clearContents();
    // With no options to grant, one empty row remains; ItemDaLinha gives null for it, so it cannot
    // be toggled.
    grdPermissao->setRowCount(std::max(1, static_cast<int>(FLinhasGrade.size())));
    for (int linha = 0; linha < FLinhasGrade.size(); ++linha) {
        const TPermissaoLinhaGrade &definicao = FLinhasGrade.at(linha);
        QStringList textos;
        if (definicao.IndiceMatriz < 0) {
            textos = QStringList{definicao.Modulo};
        } else {
            const TPermissaoMatrizItem &item = FMatrizPermissoes.at(definicao.IndiceMatriz);
            textos.append(item.Recurso);
            for (int coluna = 0; coluna < QuantidadeAcoesFixas; ++coluna)
                textos.append(TextoCelulaPermissao(item, coluna));
            textos.append(ResumoOutrasAcoes(item));
        }
        for (int coluna = 0; coluna < QuantidadeColunasPermissao; ++coluna) {
            // A module header has a single text; value() returns an empty string past the end of
            // the list, which leaves its other cells blank.
            auto *celula = new QTableWidgetItem(textos.value(coluna));
            // Set on each cell of the row, because the delegate paints cell by cell and reads the
            // mark from the cell it is painting.
            celula->setData(PapelCabecalhoModulo, definicao.IndiceMatriz < 0);
            grdPermissao->setItem(linha, coluna, celula);
        }
    }
    if (linhaAtual >= 0 && linhaAtual < grdPermissao->rowCount())
        grdPermissao->setCurrentCell(linhaAtual, std::max(0, colunaAtual));
    AjustarColunasPermissao();
    MostrarOutrasAcoes(grdPermissao->currentRow());
}

void TPerfilAcessoForm::AjustarColunasPermissao()
{
    if (!grdPermissao)
        return;
    const double escala = grdPermissao->logicalDpiX() / 96.0;
    const QFontMetrics medidas(FontePermissao(12));
    int outras = 0;
    for (int coluna = 1; coluna < QuantidadeColunasPermissao; ++coluna) {
        // The header's own measure of its title (its style's margins and font included), so no title is cut.
        const QTableWidgetItem *titulo = grdPermissao->horizontalHeaderItem(coluna);
        // The widest of three measures wins. At 96 dpi a title 70 pixels wide asks for 70 + 20 =
        // 90, which beats the minimum of 82 unless the header's own hint is larger.
        const int largura =
            std::max({qRound(82 * escala),
                      medidas.horizontalAdvance(titulo ? titulo->text() : QString()) + qRound(20 * escala),
                      grdPermissao->horizontalHeader()->sectionSizeHint(coluna)});
        grdPermissao->setColumnWidth(coluna, largura);
        outras += largura;
    }
    // The name column takes what the others leave, but never less than 200 pixels at 96 dpi. In a
    // viewport of 800, others adding up to 500 leave it 300; if they add up to 650 it gets 200
    // instead of 150, and the columns exceed the viewport.
    grdPermissao->setColumnWidth(0,
                                 std::max(qRound(200 * escala), grdPermissao->viewport()->width() - outras));
}

// Rebuilds the side list for one grid row, with the list's signals blocked so that setting the
// check states is not taken for a user's click. A module header or a missing row empties the list
// and asks for a screen to be selected.
void TPerfilAcessoForm::MostrarOutrasAcoes(int ALinha)
{
    const QSignalBlocker bloqueio(clbOutrasAcoes);
    clbOutrasAcoes->clear();
    const TPermissaoMatrizItem *item = ItemDaLinha(ALinha);
    if (item) {
        // Starts after the fixed actions, which already have their own grid columns.
        for (int coluna = QuantidadeAcoesFixas; coluna < FAcoesPermissao.size(); ++coluna) {
            if (item->Ids.at(coluna) <= 0)
                continue;
            auto *acao = new QListWidgetItem(FormatarAcao(FAcoesPermissao.at(coluna)));
            acao->setFlags(acao->flags() | Qt::ItemIsUserCheckable);
            acao->setCheckState(item->Selecionado.at(coluna) ? Qt::Checked : Qt::Unchecked);
            // Actions the screen lacks are skipped, so a list row is not an action index: if
            // actions 5 and 7 exist and 6 does not, list row 1 stands for action 7.
            acao->setData(PapelColunaAcao, coluna);
            clbOutrasAcoes->addItem(acao);
        }
        lblOutrasAcoesTela->setText(item->Recurso);
        lblOutrasAcoesVazio->setText(QStringLiteral("Esta tela não tem outras ações."));
    } else {
        lblOutrasAcoesTela->clear();
        lblOutrasAcoesVazio->setText(QStringLiteral("Selecione uma tela na lista."));
    }
    // The list and the label share the same place, and exactly one of them is visible.
    clbOutrasAcoes->setVisible(clbOutrasAcoes->count() > 0);
    lblOutrasAcoesVazio->setVisible(clbOutrasAcoes->count() == 0);
}

// Applies a click on side-list row AItem to the screen of the grid's current row. This holds only
// while the list shows that same row, which the currentCellChanged connection and the refill keep
// true.
void TPerfilAcessoForm::clbOutrasAcoesClickCheck(int AItem)
{
    TPermissaoMatrizItem *item = ItemDaLinha(grdPermissao->currentRow());
    QListWidgetItem *acao = clbOutrasAcoes->item(AItem);
    if (!item || !acao)
        return;
    const int coluna = acao->data(PapelColunaAcao).toInt();
    if (!Editando()) {
        // Outside editing the check mark is put back to what the matrix holds, with signals
        // blocked so that the correction does not come back here as another change.
        const QSignalBlocker bloqueio(clbOutrasAcoes);
        acao->setCheckState(item->Selecionado.at(coluna) ? Qt::Checked : Qt::Unchecked);
        return;
    }
    item->Selecionado[coluna] = acao->checkState() == Qt::Checked;
    // Only the summary cell is rewritten. A full refill would also rebuild the side list and
    // destroy the item whose click is still being handled.
    if (QTableWidgetItem *outras = grdPermissao->item(grdPermissao->currentRow(), ColunaOutras))
        outras->setText(ResumoOutrasAcoes(*item));
}

// The side list is disabled together with the editors, whereas the grid stays enabled and depends
// on the Editando() test in AlternarPermissao to refuse changes.
void TPerfilAcessoForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    for (QWidget *controle :
         std::initializer_list<QWidget *>{edtNome, edtDescricao, chkAtivo, clbOutrasAcoes})
        controle->setEnabled(!ASomenteLeitura);
    // The matrix is browsed while viewing; its marks change only while including or editing.
    grdPermissao->setEnabled(true);
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

QList<TPerfilAcesso> TPerfilAcessoForm::ListarRegistros(bool &ATemProximaPagina)
{
    const TPerfilAcessoPagina pagina = FAPI.Listar(PaginaAtual(), TamanhoPagina(), TextoPesquisa());
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Perfis;
}

void TPerfilAcessoForm::MostrarRegistro(const TPerfilAcesso &APerfil)
{
    edtNome->setText(APerfil.Nome);
    edtDescricao->setText(APerfil.Descricao);
    chkAtivo->setChecked(APerfil.Ativo);
    // A permission the option list does not offer has no cell: it is neither shown nor sent back.
    MarcarPermissoes(FMatrizPermissoes, APerfil.Permissoes);
    // Comes after the marking, because the cells take their texts from the matrix.
    PreencherGradePermissoes();
}

void TPerfilAcessoForm::LimparEditores()
{
    edtNome->clear();
    edtDescricao->clear();
    chkAtivo->setChecked(false);
    // Marks from an empty permission list, then redraws, so that the grid and side list show the
    // same state as the cleared editors.
    MarcarPermissoes(FMatrizPermissoes, {});
    PreencherGradePermissoes();
}

void TPerfilAcessoForm::PrepararNovo()
{
    TfrmCadastro::PrepararNovo();
    // Set after the base call, so that nothing done there to the editors undoes it; LimparEditores
    // leaves the box unticked, while a new profile starts active.
    chkAtivo->setChecked(true);
}

void TPerfilAcessoForm::CancelarEdicao()
{
    // Clears when a new profile is abandoned or there is no saved id; when a saved profile was
    // being edited, the editors are left to the base. The state is tested before the base call,
    // which may change it.
    if (FEstadoCrud != ecEditando || IdAtual() <= 0)
        LimparEditores();
    TfrmCadastro::CancelarEdicao();
}

// Checks the name and the permissions before anything is sent. There is no return after a refusal,
// so the method counts on RecusarNoCampo not coming back. A name made only of blanks is refused
// like an empty one.
TPerfilAcesso TPerfilAcessoForm::GravarRegistro(bool AInclusao)
{
    if (Trim(edtNome->text()).isEmpty())
        RecusarNoCampo(edtNome, QStringLiteral("Informe o nome do perfil."));
    TPerfilAcessoGravacao dados;
    // Collected from the matrix, so marks from the grid and from the side list arrive together,
    // whichever row is current.
    dados.IdsPermissoes = IdsMarcados(FMatrizPermissoes);
    if (dados.IdsPermissoes.isEmpty())
        RecusarNoCampo(grdPermissao, QStringLiteral("Informe ao menos uma permissão para o perfil."));
    dados.Nome = edtNome->text();
    dados.Descricao = edtDescricao->text();
    dados.Ativo = chkAtivo->isChecked();
    dados.Versao = VersaoLida();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}
