#include "framework/ui/lista_filhos.h"

#include "framework/ui/botao.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

TGradeFilhosBase::TGradeFilhosBase(QTableWidget *AGrade, TBotao *AAdicionar, TBotao *AAlterar,
                                   TBotao *AExcluir)
    : FGrade(AGrade)
    , FAdicionar(AAdicionar)
    , FAlterar(AAlterar)
    , FExcluir(AExcluir)
{
    if (!AGrade)
        throw EArgumentNilException(QStringLiteral("AGrade"));
    // The lambdas run while the binding lives: the destructor disconnects them before the page's widgets go.
    FConexoes.append(QObject::connect(AGrade, &QTableWidget::currentCellChanged, AGrade,
                                      [this](int, int, int, int) { LinhaSelecionadaPelaPessoa(); }));
    FConexoes.append(
        QObject::connect(AGrade, &QTableWidget::cellDoubleClicked, AGrade, [this](int, int) { Alterar(); }));
    if (AAdicionar)
        FConexoes.append(
            QObject::connect(AAdicionar, &QAbstractButton::clicked, AAdicionar, [this] { Adicionar(); }));
    if (AAlterar)
        FConexoes.append(
            QObject::connect(AAlterar, &QAbstractButton::clicked, AAlterar, [this] { Alterar(); }));
    if (AExcluir)
        FConexoes.append(
            QObject::connect(AExcluir, &QAbstractButton::clicked, AExcluir, [this] { Remover(); }));
}

TGradeFilhosBase::~TGradeFilhosBase()
{
    for (const QMetaObject::Connection &conexao : std::as_const(FConexoes))
        QObject::disconnect(conexao);
}

void TGradeFilhosBase::PrepararGrade(const QList<TColunaGradeCadastro> &AColunas)
{
    FGrade->setColumnCount(static_cast<int>(AColunas.size()));
    QStringList titulos;
    for (const TColunaGradeCadastro &coluna : AColunas)
        titulos.append(coluna.Titulo);
    FGrade->setHorizontalHeaderLabels(titulos);
    for (int coluna = 0; coluna < AColunas.size(); ++coluna)
        FGrade->setColumnWidth(coluna, AColunas.at(coluna).Largura);
    FGrade->setRowCount(1);
    FGrade->verticalHeader()->hide();
    FGrade->verticalHeader()->setDefaultSectionSize(34);
    FGrade->setShowGrid(true);
    FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrade->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrade->verticalScrollBar()->setTracking(true);
    FGrade->horizontalScrollBar()->setTracking(true);
}

void TGradeFilhosBase::AplicarVisualBase(int AColunaPrincipal, const QList<int> &AColunasADireita,
                                         const QList<int> &AColunasCentralizadas,
                                         std::function<void(int, int, TGradeCelulaVisual &)> AConfigurar)
{
    ConfigurarAjusteGrade(FGrade, AColunaPrincipal, AColunasADireita, AColunasCentralizadas);
    AplicarAzulDeAcaoGrade(FGrade, std::move(AConfigurar));
    if (FAdicionar) {
        AplicarVisualBotao(FAdicionar, false, false);
        FAdicionar->DefinirCorFundo(CorPaleta(12));
        FAdicionar->DefinirCorTexto(CorPaleta(11));
    }
    if (FAlterar)
        AplicarVisualBotao(FAlterar, false, false);
    if (FExcluir)
        AplicarVisualBotao(FExcluir, false, true);
}

void TGradeFilhosBase::PreencherLinhas(const QList<QStringList> &ALinhas, int ALinhaSelecionada)
{
    const QSignalBlocker bloqueio(FGrade);
    FGrade->clearContents();
    FGrade->setRowCount(std::max(1, static_cast<int>(ALinhas.size())));
    for (int linha = 0; linha < ALinhas.size(); ++linha)
        for (int coluna = 0; coluna < ALinhas.at(linha).size(); ++coluna)
            FGrade->setItem(linha, coluna, new QTableWidgetItem(ALinhas.at(linha).at(coluna)));
    FGrade->setCurrentCell(std::clamp(ALinhaSelecionada, 0, FGrade->rowCount() - 1), 0);
}

void TGradeFilhosBase::DefinirHabilitados(bool AAdicionar, bool AAlterar, bool AExcluir)
{
    if (FAdicionar)
        FAdicionar->setEnabled(AAdicionar);
    if (FAlterar)
        FAlterar->setEnabled(AAlterar);
    if (FExcluir)
        FExcluir->setEnabled(AExcluir);
}

int TGradeFilhosBase::LinhaAtual() const
{
    return FGrade ? FGrade->currentRow() : -1;
}

void TGradeFilhosBase::Recusar(TRecusaListaFilhos ATipo, const QString &AMensagem)
{
    if (ATipo == TRecusaListaFilhos::EstadoInvalido)
        throw EInvalidOpException(AMensagem);
    throw EInvalidOperation(AMensagem);
}

bool TGradeFilhosBase::ConfirmarRemocao(QWidget *APai, const QString &APergunta)
{
    return Confirmar(APai, APergunta);
}
