/*
 * Joins a bar section's header buttons, summary, arrow and line grid into one object that reports
 * through signals. The constructor builds the controls, and Montar, called later, styles them and
 * makes the section collapsible. Preencher fills the grid and records the number of real lines in
 * FQuantidade; the signals and LinhaAtual check rows against that count, because the empty row
 * shown for an empty list is a grid row but not a line.
 */
#include "framework/ui/secao_linhas.h"

#include "framework/ui/botao.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/secao_recolhivel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

void PrepararGradeLinhas(QTableWidget *AGrade, const QList<TColunaGradeCadastro> &AColunas)
{
    AGrade->setColumnCount(static_cast<int>(AColunas.size()));
    QStringList titulos;
    for (const TColunaGradeCadastro &coluna : AColunas)
        titulos.append(coluna.Titulo);
    AGrade->setHorizontalHeaderLabels(titulos);
    for (int coluna = 0; coluna < AColunas.size(); ++coluna)
        AGrade->setColumnWidth(coluna, AColunas.at(coluna).Largura);
    ConfigurarGradeSelecaoLinhas(AGrade);
}

void PreencherGradeLinhas(QTableWidget *AGrade, const QList<QStringList> &ALinhas, int ALinhaSelecionada)
{
    // Blocks the grid's own signals until the function returns, so refilling and reselecting do
    // not reach currentCellChanged and raise LinhaSelecionada.
    const QSignalBlocker bloqueio(AGrade);
    // A line with fewer texts than the grid has columns leaves the rest blank, since value()
    // answers an empty string past the end.
    PreencherGradeTextos(AGrade, static_cast<int>(ALinhas.size()), AGrade->columnCount(),
                         [&ALinhas](int ALinha, int AColuna) { return ALinhas.at(ALinha).value(AColuna); });
    if (ALinhaSelecionada >= 0 && ALinhaSelecionada < AGrade->rowCount())
        AGrade->setCurrentCell(ALinhaSelecionada, 0);
    else
        AGrade->setCurrentCell(-1, -1);
}

TSecaoLinhas::TSecaoLinhas(const TSecaoEdicao &ASecao, const QString &ANome,
                           const QList<TColunaGradeCadastro> &AColunas, int AColunaPrincipal,
                           const QStringList &ADicas, QObject *AParent)
    : QObject(AParent)
    , FSecao(ASecao)
    , FColunas(AColunas)
    , FColunaPrincipal(AColunaPrincipal)
{
    // Any non-empty list creates all three buttons; a hint missing from it comes out as an empty
    // string. The positions 0, 1 and 2 are fixed as add, change and remove, and the connections,
    // Montar and the accessors rely on that order.
    if (!ADicas.isEmpty()) {
        FBotoes = AdicionarBotoesCabecalho(FSecao, ANome,
                                           {{QStringLiteral("btnAdicionar") + ANome,
                                             QStringLiteral("DESKTOP_ICONE_ACAO_ADICIONAR"), ADicas.value(0)},
                                            {QStringLiteral("btnAlterar") + ANome,
                                             QStringLiteral("DESKTOP_ICONE_ACAO_EDITAR"), ADicas.value(1)},
                                            {QStringLiteral("btnRemover") + ANome,
                                             QStringLiteral("DESKTOP_ICONE_ACAO_EXCLUIR"), ADicas.value(2)}});
        FPainelBotoes = FBotoes.first()->parentWidget();
        connect(FBotoes.at(0), &QPushButton::clicked, this, &TSecaoLinhas::Adicionar);
        connect(FBotoes.at(1), &QPushButton::clicked, this, &TSecaoLinhas::Alterar);
        connect(FBotoes.at(2), &QPushButton::clicked, this, &TSecaoLinhas::Remover);
    }
    // Summary and arrow are made here, after the buttons, which settles their order in the header.
    // Montar passes both on, so TornarSecaoRecolhivel creates neither again.
    FResumo = new QLabel(FSecao.Cabecalho);
    FResumo->setObjectName(QStringLiteral("lblResumo") + ANome);
    FSecao.Cabecalho->layout()->addWidget(FResumo);
    FSeta = CriarSetaSecao(FSecao, QStringLiteral("lblSeta") + ANome);

    if (!FColunas.isEmpty()) {
        FGrade = new QTableWidget(FSecao.Conteudo);
        FGrade->setObjectName(QStringLiteral("grdSecao") + ANome);
        // The grid is placed by hand in the body: a body of 848 × 200 gives a grid of 800 × 184 at
        // (24, 8).
        FGrade->setGeometry(24, 8, FSecao.Conteudo->width() - 48, FSecao.Conteudo->height() - 16);
        PrepararGradeLinhas(FGrade, FColunas);
        connect(FGrade, &QTableWidget::currentCellChanged, this, [this](int ALinha, int, int, int) {
            // Lets through only rows that hold a line: -1 means no current cell, and with no lines
            // the empty row 0 fails 0 < 0.
            if (ALinha >= 0 && ALinha < FQuantidade)
                Q_EMIT LinhaSelecionada(ALinha);
        });
        connect(FGrade, &QTableWidget::cellDoubleClicked, this, [this](int ALinha, int) {
            if (ALinha >= 0 && ALinha < FQuantidade)
                Q_EMIT Alterar();
        });
    }
}

// Defined here because freeing FRecolhivel needs the full TSecaoRecolhivel, which the header only
// declares.
TSecaoLinhas::~TSecaoLinhas() = default;

void TSecaoLinhas::Montar(bool AIniciarRecolhida)
{
    if (FGrade) {
        ConfigurarAjusteColunasCadastro(FGrade, FColunas, FColunaPrincipal);
        AplicarAzulDeAcaoGrade(FGrade, {});
    }
    for (int i = 0; i < FBotoes.size(); ++i)
        AplicarVisualBotao(FBotoes.at(i), false, i == 2);
    FResumo->setStyleSheet(QStringLiteral("color: %1;").arg(CorPaleta(5).name()));
    // From here on AtualizarResumo goes through the collapsible object; before this it writes
    // straight to the label.
    FRecolhivel = TornarSecaoRecolhivel(FSecao, FResumo, FPainelBotoes, AIniciarRecolhida, FSeta);
}

// Needs a section built with columns, since it writes to the grid. The count is stored first and
// limits the selection: with 3 lines, ALinha 3 becomes -1, and with none, ALinha 0 does too, so
// the empty row is not selected as PreencherGradeLinhas alone would allow.
void TSecaoLinhas::Preencher(const QList<QStringList> &ALinhas, int ALinha)
{
    FQuantidade = static_cast<int>(ALinhas.size());
    PreencherGradeLinhas(FGrade, ALinhas, ALinha < FQuantidade ? ALinha : -1);
}

int TSecaoLinhas::LinhaAtual() const
{
    const int linha = FGrade ? FGrade->currentRow() : -1;
    return linha >= 0 && linha < FQuantidade ? linha : -1;
}

void TSecaoLinhas::AtualizarResumo(const QString &ATexto)
{
    if (FRecolhivel)
        FRecolhivel->AtualizarResumo(ATexto);
    else
        FResumo->setText(ATexto);
}

void TSecaoLinhas::DefinirBotoesHabilitados(bool AHabilitados)
{
    // Without buttons the list is empty and the call does nothing.
    for (TBotao *botao : std::as_const(FBotoes))
        botao->setEnabled(AHabilitados);
}
