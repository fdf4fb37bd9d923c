/*
 * Builds the header buttons, summary label, arrow and item grid of a collapsible section, and
 * turns clicks into signals for the page that keeps the items. The constructor creates the
 * controls, Montar later styles them and hands the section to the collapsing helper, and Preencher
 * refills the grid. The shared count FQuantidade tells item rows from the blank row kept for an
 * empty list; the grid's signals and LinhaAtual both check it.
 */
#include "catalog/secao_lista_itens.h"

#include "framework/ui/botao.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/grade.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/secao_recolhivel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>

// The section's header must already have a QHBoxLayout, because the cast result is used directly.
// Widgets join it left to right: buttons, summary, arrow.
TSecaoListaItens::TSecaoListaItens(const TSecaoCadastro &ASecao, const QString &ANome,
                                   const QList<TColunaListaItens> &AColunas, int AColunaPrincipal,
                                   const QStringList &ADicas, QObject *AParent)
    : QObject(AParent)
    , FSecao(ASecao)
    , FColunas(AColunas)
    , FColunaPrincipal(AColunaPrincipal)
{
    auto *layoutCabecalho = qobject_cast<QHBoxLayout *>(FSecao.Cabecalho->layout());
    if (!ADicas.isEmpty()) {
        FPainelBotoes = new QWidget(FSecao.Cabecalho);
        FPainelBotoes->setObjectName(QStringLiteral("pnlBotoes") + ANome);
        auto *layoutBotoes = new QHBoxLayout(FPainelBotoes);
        layoutBotoes->setContentsMargins(0, 0, 8, 0);
        layoutBotoes->setSpacing(4);
        // Both arrays and ADicas run in step: 0 adds, 1 changes, 2 removes. The connects below and
        // the header's accessors read FBotoes by these same positions, so a reordering must touch
        // them all.
        const QString acoes[] = {QStringLiteral("Adicionar"), QStringLiteral("Alterar"),
                                 QStringLiteral("Remover")};
        const QString icones[] = {QStringLiteral("DESKTOP_ICONE_ACAO_ADICIONAR"),
                                  QStringLiteral("DESKTOP_ICONE_ACAO_EDITAR"),
                                  QStringLiteral("DESKTOP_ICONE_ACAO_EXCLUIR")};
        for (int i = 0; i < 3; ++i) {
            auto *botao = new TBotao(FPainelBotoes);
            botao->setObjectName(QStringLiteral("btn") + acoes[i] + ANome);
            botao->DefinirEstiloVisual(bsApoio);
            botao->setFixedSize(32, 32);
            ConfigurarBotaoSomenteIcone(botao, icones[i], ADicas.value(i));
            layoutBotoes->addWidget(botao);
            FBotoes.append(botao);
        }
        connect(FBotoes.at(0), &QPushButton::clicked, this, &TSecaoListaItens::Adicionar);
        connect(FBotoes.at(1), &QPushButton::clicked, this, &TSecaoListaItens::Alterar);
        connect(FBotoes.at(2), &QPushButton::clicked, this, &TSecaoListaItens::Remover);
        layoutCabecalho->addWidget(FPainelBotoes);
    }
    FResumo = new QLabel(FSecao.Cabecalho);
    FResumo->setObjectName(QStringLiteral("lblResumo") + ANome);
    FSeta = new QLabel(FSecao.Cabecalho);
    FSeta->setObjectName(QStringLiteral("lblSeta") + ANome);
    FSeta->setFixedWidth(24);
    FSeta->setAlignment(Qt::AlignCenter);
    layoutCabecalho->addWidget(FResumo);
    layoutCabecalho->addWidget(FSeta);

    if (!FColunas.isEmpty()) {
        // Set up like the result grid: one header row, whole-row selection, rows 34 high.
        FGrade = new QTableWidget(FSecao.Conteudo);
        FGrade->setObjectName(QStringLiteral("grdSecao") + ANome);
        // Leaves 24 pixels at each side and 8 above and below: a body of 800 by 200 gives a grid
        // of 752 by 184.
        FGrade->setGeometry(24, 8, FSecao.Conteudo->width() - 48, FSecao.Conteudo->height() - 16);
        FGrade->setColumnCount(static_cast<int>(FColunas.size()));
        QStringList titulos;
        for (int coluna = 0; coluna < FColunas.size(); ++coluna) {
            titulos.append(FColunas.at(coluna).Titulo);
            FGrade->setColumnWidth(coluna, FColunas.at(coluna).Largura);
        }
        FGrade->setHorizontalHeaderLabels(titulos);
        ConfigurarGradeSelecaoLinhas(FGrade);
        // With no items the grid still has row 0, but 0 < 0 fails, so the blank row is never
        // announced as a selection.
        connect(FGrade, &QTableWidget::currentCellChanged, this, [this](int ALinha, int, int, int) {
            if (ALinha >= 0 && ALinha < FQuantidade)
                Q_EMIT LinhaSelecionada(ALinha);
        });
        connect(FGrade, &QTableWidget::cellDoubleClicked, this, [this](int ALinha, int) {
            if (ALinha >= 0 && ALinha < FQuantidade)
                Q_EMIT Alterar();
        });
    }
}

// Defined here, where TSecaoRecolhivel is a complete type; the class header only forward-declares
// it, and unique_ptr needs the full type to delete it.
TSecaoListaItens::~TSecaoListaItens() = default;

// Fixes the section's height before creating the collapsing helper, which therefore receives a
// section already at its full open height. Grid steps are skipped when there are no columns, and
// the button loop does nothing when there are no hints.
void TSecaoListaItens::Montar(bool AIniciarRecolhida)
{
    if (FGrade) {
        QList<int> aDireita;
        for (int coluna = 0; coluna < FColunas.size(); ++coluna)
            if (FColunas.at(coluna).ADireita)
                aDireita.append(coluna);
        ConfigurarAjusteGrade(FGrade, FColunaPrincipal, aDireita, {});
        AplicarAzulDeAcaoGrade(FGrade, {});
    }
    // Index 2 is the remove button, the one styled with the last flag true.
    for (int i = 0; i < FBotoes.size(); ++i)
        AplicarVisualBotao(FBotoes.at(i), false, i == 2);
    FResumo->setStyleSheet(QStringLiteral("color: %1;").arg(CorPaleta(5).name()));
    // The height the section opens to: its header, line and body as laid out.
    FSecao.Secao->setFixedHeight(FSecao.Secao->sizeHint().height());
    FRecolhivel =
        std::make_unique<TSecaoRecolhivel>(FSecao.Secao, FSecao.Cabecalho, FSecao.Conteudo, FSecao.Titulo,
                                           FSecao.Linha, FSeta, FResumo, FPainelBotoes, AIniciarRecolhida);
}

// Needs the grid, so the section must have been built with columns. Rows shorter than the column
// list leave blank cells, and surplus values are dropped.
void TSecaoListaItens::Preencher(const QList<QStringList> &ALinhas, int ALinha)
{
    FQuantidade = static_cast<int>(ALinhas.size());
    // Silences the grid until the method returns, so neither the refill nor the selection made
    // below emits LinhaSelecionada; a caller that needs the new row must read LinhaAtual.
    const QSignalBlocker bloqueio(FGrade);
    FGrade->clearContents();
    FGrade->setRowCount(std::max(1, FQuantidade));
    for (int linha = 0; linha < FQuantidade; ++linha)
        for (int coluna = 0; coluna < ALinhas.at(linha).size() && coluna < FColunas.size(); ++coluna) {
            auto *item = new QTableWidgetItem(ALinhas.at(linha).at(coluna));
            if (FColunas.at(coluna).ADireita)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            FGrade->setItem(linha, coluna, item);
        }
    // An index outside the items, such as 3 in a list of three, clears the current cell.
    if (ALinha >= 0 && ALinha < FQuantidade)
        FGrade->setCurrentCell(ALinha, 0);
    else
        FGrade->setCurrentCell(-1, -1);
}

int TSecaoListaItens::LinhaAtual() const
{
    // Of three items, current row 2 gives 2; in an empty list the blank row 0 gives -1, as does a
    // section without a grid.
    const int linha = FGrade ? FGrade->currentRow() : -1;
    return linha >= 0 && linha < FQuantidade ? linha : -1;
}

void TSecaoListaItens::AtualizarResumo(const QString &ATexto)
{
    // The helper exists only after Montar; until then the text goes straight to the label.
    if (FRecolhivel)
        FRecolhivel->AtualizarResumo(ATexto);
    else
        FResumo->setText(ATexto);
}

void TSecaoListaItens::DefinirBotoesHabilitados(bool AHabilitados)
{
    for (TBotao *botao : std::as_const(FBotoes))
        botao->setEnabled(AHabilitados);
}
