#include "framework/ui/lista_filhos.h"

#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_decimal.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/grade.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/secao_linhas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

TEditorNumeroCelula TEditorNumeroCelula::Padrao()
{
    TEditorNumeroCelula editor;
    editor.Criar = [](QWidget *APai, int ACasas) {
        auto *campo = new TCampoDecimal(APai);
        TOpcoesLeituraNumero opcoes;
        opcoes.CasasMaximas = ACasas;
        // Blank is zero.
        opcoes.Vazio = nvZero;
        campo->DefinirOpcoes(opcoes);
        campo->DefinirCasasExibidas(ACasas);
        campo->DefinirMilhares(true);
        campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return campo;
    };
    editor.Mostrar = [](QWidget *AEditor, const TNumeroDecimal &AValor, int) {
        static_cast<TCampoDecimal *>(AEditor)->DefinirValor(AValor);
    };
    editor.Ler = [](QWidget *AEditor, int, TNumeroDecimal &AValor) {
        const auto *campo = static_cast<TCampoDecimal *>(AEditor);
        if (!campo->Valido())
            return false;
        AValor = campo->Valor().value_or(TNumeroDecimal::Zero());
        return true;
    };
    return editor;
}

// The editor of the editable cells of a child grid. Painting stays the grid's own look. While an editor is
// open its keys are this delegate's: Enter and Tab commit and walk the row's editable cells (Enter goes on to
// the next row's first one, Tab after the last leaves the grid, Shift with either walks back) and Esc closes
// the editor leaving the cell as it was. The form previews keys at the application (Esc would cancel the
// record's edit), so the editor's watcher is installed there too while it lives: the filter installed last
// is asked first.
class TDelegadoEdicaoLinhas;

// The watcher of an open cell editor's keys at the application; the delegate's own filter on the editor
// stays Qt's (its commit when the focus leaves the editor).
class TVigiaTeclasCelula final : public QObject
{
public:
    explicit TVigiaTeclasCelula(TDelegadoEdicaoLinhas *ADelegado);

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

private:
    TDelegadoEdicaoLinhas *FDelegado;
};

class TDelegadoEdicaoLinhas final : public QStyledItemDelegate
{
public:
    TDelegadoEdicaoLinhas(TGradeFilhosBase &AVinculo, QTableWidget *AGrade)
        : QStyledItemDelegate(AGrade)
        , FVinculo(AVinculo)
        , FGrade(AGrade)
        , FVigia(new TVigiaTeclasCelula(this))
    {}
    ~TDelegadoEdicaoLinhas() override { qApp->removeEventFilter(FVigia); }

    void paint(QPainter *APintor, const QStyleOptionViewItem &AOpcao,
               const QModelIndex &AIndice) const override
    {
        FGrade->itemDelegate()->paint(APintor, AOpcao, AIndice);
    }

    QWidget *createEditor(QWidget *APai, const QStyleOptionViewItem &,
                          const QModelIndex &AIndice) const override
    {
        if (!FVinculo.CelulaEditavel(AIndice.row(), AIndice.column()))
            return nullptr;
        QWidget *editor = nullptr;
        switch (FVinculo.TipoEdicao(AIndice.column())) {
        case TTipoEdicaoCelula::Numero:
            editor = FVinculo.EditorNumero().Criar(APai, FVinculo.CasasEdicao(AIndice.column()));
            break;
        case TTipoEdicaoCelula::Texto:
            editor = new TCampoTexto(APai);
            break;
        case TTipoEdicaoCelula::Marcacao:
            editor = new TCampoMarcacao(QString(), APai);
            editor->setAutoFillBackground(true);
            break;
        case TTipoEdicaoCelula::Nenhuma:
            return nullptr;
        }
        editor->setObjectName(QStringLiteral("edtCelula"));
        const_cast<TDelegadoEdicaoLinhas *>(this)->FEditor = editor;
        qApp->installEventFilter(FVigia);
        return editor;
    }

    void destroyEditor(QWidget *AEditor, const QModelIndex &AIndice) const override
    {
        qApp->removeEventFilter(FVigia);
        QStyledItemDelegate::destroyEditor(AEditor, AIndice);
    }

    void setEditorData(QWidget *AEditor, const QModelIndex &AIndice) const override
    {
        const TValorCelula valor = FVinculo.ValorCelula(AIndice.row(), AIndice.column());
        switch (FVinculo.TipoEdicao(AIndice.column())) {
        case TTipoEdicaoCelula::Numero:
            FVinculo.EditorNumero().Mostrar(AEditor, valor.Numero, FVinculo.CasasEdicao(AIndice.column()));
            break;
        case TTipoEdicaoCelula::Texto:
            static_cast<QLineEdit *>(AEditor)->setText(valor.Texto);
            break;
        case TTipoEdicaoCelula::Marcacao:
            static_cast<QAbstractButton *>(AEditor)->setChecked(valor.Marcado);
            break;
        case TTipoEdicaoCelula::Nenhuma:
            break;
        }
        // What is typed replaces the value, as the key that opened the editor does.
        if (auto *campo = qobject_cast<QLineEdit *>(AEditor))
            campo->selectAll();
    }

    // A commit the view asks for (the focus left the editor): written once the view is done with it.
    void setModelData(QWidget *AEditor, QAbstractItemModel *, const QModelIndex &AIndice) const override
    {
        TValorCelula valor;
        if (!LerEditor(AEditor, AIndice.column(), valor) ||
            MesmoValor(valor, FVinculo.ValorCelula(AIndice.row(), AIndice.column()),
                       FVinculo.TipoEdicao(AIndice.column())))
            return;
        QPointer<QTableWidget> grade(FGrade);
        TGradeFilhosBase *vinculo = &FVinculo;
        QPointer<const TDelegadoEdicaoLinhas> delegado(this);
        const int linha = AIndice.row();
        const int coluna = AIndice.column();
        QMetaObject::invokeMethod(
            FGrade,
            [delegado, vinculo, linha, coluna, valor] {
                if (delegado)
                    vinculo->GravarCelula(linha, coluna, valor);
            },
            Qt::QueuedConnection);
    }

    // The keys of the open editor, as the watcher at the application sees them first.
    bool TeclaDoEditor(QObject *AObjeto, QEvent *AEvento)
    {
        if (AEvento->type() != QEvent::KeyPress)
            return false;
        QWidget *editor = FEditor;
        const auto *alvo = qobject_cast<QWidget *>(AObjeto);
        if (!editor || !alvo || (alvo != editor && !editor->isAncestorOf(alvo)))
            return false;
        auto *tecla = static_cast<QKeyEvent *>(AEvento);
        const bool recuar = tecla->modifiers().testFlag(Qt::ShiftModifier);
        switch (tecla->key()) {
        case Qt::Key_Escape:
            Q_EMIT closeEditor(editor, NoHint);
            FGrade->setFocus();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            Concluir(editor, tecla->key() == Qt::Key_Backtab || recuar, false);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Concluir(editor, recuar, true);
            return true;
        default:
            return false;
        }
    }

private:
    bool LerEditor(QWidget *AEditor, int AColuna, TValorCelula &AValor) const
    {
        switch (FVinculo.TipoEdicao(AColuna)) {
        case TTipoEdicaoCelula::Numero:
            return FVinculo.EditorNumero().Ler(AEditor, FVinculo.CasasEdicao(AColuna), AValor.Numero);
        case TTipoEdicaoCelula::Texto:
            AValor.Texto = static_cast<QLineEdit *>(AEditor)->text();
            return true;
        case TTipoEdicaoCelula::Marcacao:
            AValor.Marcado = static_cast<QAbstractButton *>(AEditor)->isChecked();
            return true;
        case TTipoEdicaoCelula::Nenhuma:
            break;
        }
        return false;
    }

    static bool MesmoValor(const TValorCelula &AValor, const TValorCelula &AAtual, TTipoEdicaoCelula ATipo)
    {
        switch (ATipo) {
        case TTipoEdicaoCelula::Numero:
            return AValor.Numero == AAtual.Numero;
        case TTipoEdicaoCelula::Texto:
            return AValor.Texto == AAtual.Texto;
        case TTipoEdicaoCelula::Marcacao:
            return AValor.Marcado == AAtual.Marcado;
        case TTipoEdicaoCelula::Nenhuma:
            break;
        }
        return true;
    }

    // Commits the editor's cell and walks on: to the row's next (or previous) editable cell; past the row's
    // end, Enter goes to the next row's first one and Tab leaves the grid.
    void Concluir(QWidget *AEditor, bool ARecuar, bool AEnter)
    {
        const QModelIndex indice = FGrade->currentIndex();
        const int linha = indice.row();
        const int coluna = indice.column();
        TValorCelula valor;
        const bool mudou =
            LerEditor(AEditor, coluna, valor) &&
            !MesmoValor(valor, FVinculo.ValorCelula(linha, coluna), FVinculo.TipoEdicao(coluna));
        Q_EMIT closeEditor(AEditor, NoHint);
        FGrade->setFocus();
        // Walking through a cell without changing it leaves its child as it was.
        if (mudou) {
            FVinculo.GravarCelula(linha, coluna, valor);
            // The refresh selected the row from its start; the walk goes on from the cell just edited.
            FGrade->setCurrentCell(linha, coluna);
        }
        const int passo = ARecuar ? -1 : 1;
        for (int proxima = coluna + passo; proxima >= 0 && proxima < FGrade->columnCount(); proxima += passo)
            if (FVinculo.CelulaEditavel(linha, proxima)) {
                Editar(linha, proxima);
                return;
            }
        if (AEnter) {
            const int outraLinha = linha + passo;
            for (int c = 0; c < FGrade->columnCount(); ++c) {
                const int proxima = ARecuar ? FGrade->columnCount() - 1 - c : c;
                if (FVinculo.CelulaEditavel(outraLinha, proxima)) {
                    Editar(outraLinha, proxima);
                    return;
                }
            }
            return;
        }
        // Grids pass Tab on: the grid hands the focus to the next (or previous) control of the form.
        QKeyEvent tab(QEvent::KeyPress, ARecuar ? Qt::Key_Backtab : Qt::Key_Tab,
                      ARecuar ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(FGrade, &tab);
    }

    void Editar(int ALinha, int AColuna)
    {
        FGrade->setCurrentCell(ALinha, AColuna);
        FGrade->editItem(FGrade->item(ALinha, AColuna));
    }

    TGradeFilhosBase &FVinculo;
    QTableWidget *FGrade;
    TVigiaTeclasCelula *FVigia;
    QPointer<QWidget> FEditor;
};

TVigiaTeclasCelula::TVigiaTeclasCelula(TDelegadoEdicaoLinhas *ADelegado)
    : QObject(ADelegado)
    , FDelegado(ADelegado)
{}

bool TVigiaTeclasCelula::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    return FDelegado->TeclaDoEditor(AObjeto, AEvento);
}

TGradeFilhosBase::TGradeFilhosBase(QTableWidget *AGrade, TBotao *AAdicionar, TBotao *AAlterar,
                                   TBotao *AExcluir)
    : FGrade(AGrade)
    , FAdicionar(AAdicionar)
    , FAlterar(AAlterar)
    , FExcluir(AExcluir)
    , FEditorNumero(TEditorNumeroCelula::Padrao())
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
    // The cell editor asks this binding for every value: it goes with it, and the grid edits nothing more.
    if (FDelegado) {
        if (FGrade) {
            for (int coluna = 0; coluna < FGrade->columnCount(); ++coluna)
                if (FGrade->itemDelegateForColumn(coluna) == FDelegado)
                    FGrade->setItemDelegateForColumn(coluna, nullptr);
            FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        }
        delete FDelegado.data();
    }
}

void TGradeFilhosBase::PrepararGrade(const QList<TColunaGradeCadastro> &AColunas, bool AEditarCelulas)
{
    FColunas = AColunas;
    PrepararGradeLinhas(FGrade, AColunas);
    if (!AEditarCelulas)
        return;
    for (int coluna = 0; coluna < AColunas.size(); ++coluna) {
        if (AColunas.at(coluna).Edicao == TTipoEdicaoCelula::Nenhuma)
            continue;
        if (!FDelegado) {
            FDelegado = new TDelegadoEdicaoLinhas(*this, FGrade);
            // Typing on an editable cell (or F2) opens its editor; a double-click still opens the dialog.
            FGrade->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
            FGrade->setTabKeyNavigation(false);
        }
        FGrade->setItemDelegateForColumn(coluna, FDelegado);
    }
}

TTipoEdicaoCelula TGradeFilhosBase::TipoEdicao(int AColuna) const
{
    return AColuna >= 0 && AColuna < FColunas.size() ? FColunas.at(AColuna).Edicao
                                                     : TTipoEdicaoCelula::Nenhuma;
}

int TGradeFilhosBase::CasasEdicao(int AColuna) const
{
    return AColuna >= 0 && AColuna < FColunas.size() ? FColunas.at(AColuna).CasasEdicao : 0;
}

void TGradeFilhosBase::AplicarVisualBase(const QList<TColunaGradeCadastro> &AColunas, int AColunaPrincipal,
                                         std::function<void(int, int, TGradeCelulaVisual &)> AConfigurar)
{
    ConfigurarAjusteColunasCadastro(FGrade, AColunas, AColunaPrincipal);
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
    PreencherGradeLinhas(FGrade, ALinhas,
                         std::clamp(ALinhaSelecionada, 0, std::max(0, int(ALinhas.size()) - 1)));
}

bool TGradeFilhosBase::ReescreverLinha(int ALinha, const QStringList &ATextos, int ALinhaSelecionada,
                                       int AQuantidadeLinhas)
{
    if (!FGrade || FGrade->isSortingEnabled() || FGrade->rowCount() != AQuantidadeLinhas || ALinha < 0 ||
        ALinha >= AQuantidadeLinhas)
        return false;
    const QSignalBlocker bloqueio(FGrade);
    EscreverLinhaGrade(FGrade, ALinha, FGrade->columnCount(),
                       [&ATextos](int AColuna) { return ATextos.value(AColuna); });
    FGrade->setCurrentCell(std::clamp(ALinhaSelecionada, 0, AQuantidadeLinhas - 1), 0);
    return true;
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
    // A list without a question removes at once (an instalment typed again in a moment).
    if (APergunta.isEmpty())
        return true;
    return Confirmar(APai, APergunta);
}

TBotoesListaFilhos CriarBotoesListaFilhos(QWidget *APai, const QString &ANome, const QString &ADicaAdicionar,
                                          const QString &ADicaAlterar, const QString &ADicaExcluir, int AX,
                                          int AY)
{
    const auto criar = [&](const QString &APrefixo, const QString &AIcone, const QString &ADica, int AOrdem) {
        auto *botao = new TBotao(APai);
        botao->setObjectName(APrefixo + ANome);
        botao->DefinirEstiloVisual(bsApoio);
        botao->setGeometry(AX + AOrdem * 48, AY, 40, 40);
        ConfigurarBotaoSomenteIcone(botao, AIcone, ADica);
        return botao;
    };
    return {
        criar(QStringLiteral("btnAdicionar"), QStringLiteral("DESKTOP_ICONE_ACAO_ADICIONAR"), ADicaAdicionar,
              0),
        criar(QStringLiteral("btnAlterar"), QStringLiteral("DESKTOP_ICONE_ACAO_EDITAR"), ADicaAlterar, 1),
        criar(QStringLiteral("btnExcluir"), QStringLiteral("DESKTOP_ICONE_ACAO_EXCLUIR"), ADicaExcluir, 2)};
}
