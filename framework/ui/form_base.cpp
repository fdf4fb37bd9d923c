#include "framework/ui/form_base.h"

#include "framework/ui/edicao_visual.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/validacao.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace {

// Controls where Enter keeps its own meaning: multi-line text, buttons and check boxes, grids. A cell editor
// inside a grid counts as the grid, so Enter still commits the cell.
bool EnterTemSignificadoProprio(const QWidget *AControle, const QWidget *AForm)
{
    if (qobject_cast<const QTextEdit *>(AControle) || qobject_cast<const QPlainTextEdit *>(AControle) ||
        qobject_cast<const QAbstractButton *>(AControle))
        return true;
    for (const QWidget *w = AControle; w && w != AForm; w = w->parentWidget()) {
        if (qobject_cast<const QTableView *>(w))
            return true;
    }
    return false;
}

// A control Tab stops at as a whole: it takes Tab itself, or hands the focus to a part of its own (a date
// field's editor). Its inner parts keep the order Qt gave them. A scroll area's viewport hands the focus up
// to the area: it is walked, so the fields inside an edit card are stops of their own.
bool ParadaTabulacao(const QWidget *AControle)
{
    const QWidget *procurador = AControle->focusProxy();
    return (procurador && AControle->isAncestorOf(procurador)) ||
           (AControle->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The tab stops under AContainer, each container's children in their order, depth first.
void ColetarParadas(QWidget *AContainer, QList<QWidget *> &AParadas)
{
    for (QObject *filho : AContainer->children()) {
        auto *controle = qobject_cast<QWidget *>(filho);
        if (!controle || controle->isWindow())
            continue;
        if (ParadaTabulacao(controle))
            AParadas.append(controle);
        else
            ColetarParadas(controle, AParadas);
    }
}

// Makes room under ARotulo, grown down from AFimAntes (its bottom before): when it now reaches a control
// below it in its columns, every control of its panel that lay below its old bottom moves down as far, and a
// panel of fixed height grows as much, so the rows below keep their order and nothing is drawn over.
void AfastarOsDeBaixo(QLabel *ARotulo, int AFimAntes)
{
    // A hidden help takes no room.
    QWidget *painel = ARotulo->parentWidget();
    if (!painel || ARotulo->isHidden())
        return;
    const QRect area = ARotulo->geometry();
    QList<QWidget *> abaixo;
    int topo = std::numeric_limits<int>::max();
    for (QObject *filho : painel->children()) {
        auto *controle = qobject_cast<QWidget *>(filho);
        if (!controle || controle == ARotulo || controle->isWindow() || ColocadoPorLeiaute(controle) ||
            qobject_cast<TValidacaoIndicadorErro *>(controle) || controle->y() <= AFimAntes)
            continue;
        abaixo.append(controle);
        if (!controle->isHidden() && controle->x() <= area.right() &&
            controle->geometry().right() >= area.left())
            topo = std::min(topo, controle->y());
    }
    const int deslocamento = area.bottom() + 1 - topo;
    if (abaixo.isEmpty() || deslocamento <= 0)
        return;
    for (QWidget *controle : std::as_const(abaixo))
        controle->move(controle->x(), controle->y() + deslocamento);
    if (painel->minimumHeight() == painel->maximumHeight())
        painel->setFixedHeight(painel->height() + deslocamento);
}

// Keeps one hand-placed word-wrapping label as tall as its text at its width, making room below it.
class TAjusteAlturaRotulo final : public QObject
{
public:
    explicit TAjusteAlturaRotulo(QLabel *ARotulo)
        : QObject(ARotulo)
        , FRotulo(ARotulo)
    {
        ARotulo->installEventFilter(this);
        Ajustar();
    }

    void Ajustar()
    {
        if (FRotulo->text().isEmpty() || FRotulo->maximumHeight() == FRotulo->minimumHeight())
            return;
        const int altura = FRotulo->heightForWidth(FRotulo->width());
        if (altura <= FRotulo->height())
            return;
        const int fimAntes = FRotulo->geometry().bottom();
        FRotulo->resize(FRotulo->width(), altura);
        AfastarOsDeBaixo(FRotulo, fimAntes);
    }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override
    {
        if (AObjeto == FRotulo && AEvento->type() == QEvent::Resize)
            Ajustar();
        return false;
    }

private:
    QLabel *FRotulo;
};

} // namespace

int AlturaMaximaNaTela(const QWidget *AJanela)
{
    const QScreen *tela = AJanela->screen();
    if (!tela)
        return QWIDGETSIZE_MAX;
    const int moldura = std::max(AJanela->frameGeometry().height() - AJanela->geometry().height(),
                                 AJanela->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, AJanela));
    return tela->availableGeometry().height() - moldura;
}

QWidget *PrimeiroCampo(QWidget *AContainer)
{
    const QWidget *janela = AContainer->window();
    for (QWidget *controle = AContainer->nextInFocusChain(); controle && controle != AContainer;
         controle = controle->nextInFocusChain()) {
        // A control that hands its focus to a part of its own is met again at that part.
        if (!AContainer->isAncestorOf(controle) || controle->focusProxy() ||
            (controle->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !controle->isEnabled() ||
            !controle->isVisibleTo(janela))
            continue;
        if (qobject_cast<const QPushButton *>(controle) || qobject_cast<const QToolButton *>(controle) ||
            qobject_cast<const QScrollArea *>(controle) || EhSomenteLeitura(controle))
            continue;
        return controle;
    }
    return nullptr;
}

void AjustarRotulosQuebrados(QWidget *AForm)
{
    for (QLabel *rotulo : AForm->findChildren<QLabel *>()) {
        // A label a layout manages already gets its height for its width.
        if (!rotulo->wordWrap() || ColocadoPorLeiaute(rotulo) ||
            rotulo->findChild<TAjusteAlturaRotulo *>(QString(), Qt::FindDirectChildrenOnly))
            continue;
        new TAjusteAlturaRotulo(rotulo);
    }
}

void PrepararTeclado(QWidget *AForm, bool AOrdenarTabulacao)
{
    for (QAbstractItemView *grade : AForm->findChildren<QAbstractItemView *>())
        grade->setTabKeyNavigation(false);
    if (!AOrdenarTabulacao)
        return;
    QList<QWidget *> paradas;
    ColetarParadas(AForm, paradas);
    for (qsizetype i = 1; i < paradas.size(); ++i)
        QWidget::setTabOrder(paradas.at(i - 1), paradas.at(i));
}

TfrmFormBase::TfrmFormBase(QWidget *AParent)
    : QDialog(AParent)
    , FValidacao(new TValidacao(this))
{
    // Key preview: the form sees each key before the control that has the focus. Qt delivers
    // keys to the focused widget first, so the form watches them at the application.
    qApp->installEventFilter(this);
}

TfrmFormBase::~TfrmFormBase()
{
    qApp->removeEventFilter(this);
}

void TfrmFormBase::Inicializar()
{
    if (FInicializado)
        return;
    FInicializado = true;
    AplicarFontePadraoFormulario(this, true);
    CriarControles();
    AplicarPadraoVisual(this, true);
    AoCriar();
    FPronto = true;
    AoFicarPronto();
}

bool TfrmFormBase::ValidarCampos()
{
    if (!FValidacaoConfigurada) {
        try {
            ConfigurarValidacao();
        } catch (...) {
            // Half-registered rules never stay; the next validation registers them from the start.
            FValidacao->LimparRegras();
            throw;
        }
        FValidacaoConfigurada = true;
    }
    if (FValidacao->Validar())
        return true;
    // The person is taken to what was refused: the first refused field gets the focus, brought into sight
    // in every scroll area around it, so typing mends it at once.
    if (QWidget *recusado = FValidacao->PrimeiroControleRecusado(); recusado && isAncestorOf(recusado)) {
        for (QWidget *acima = recusado->parentWidget(); acima && acima != this;
             acima = acima->parentWidget()) {
            if (auto *rolagem = qobject_cast<QScrollArea *>(acima))
                rolagem->ensureWidgetVisible(recusado);
        }
        recusado->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

void TfrmFormBase::LimparErrosValidacao()
{
    FValidacao->LimparErros();
}

QWidget *TfrmFormBase::ControleAtivo() const
{
    QWidget *foco = QApplication::focusWidget();
    if (foco && isAncestorOf(foco))
        return foco;
    foco = focusWidget();
    return foco && foco != this ? foco : nullptr;
}

void TfrmFormBase::KeyDown(QKeyEvent *AEvento)
{
    if (AEvento->key() != Qt::Key_Return && AEvento->key() != Qt::Key_Enter)
        return;
    if (AEvento->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return;
    if (!FEnterComoTab)
        return;
    QWidget *ativo = ControleAtivo();
    if (!ativo || EnterTemSignificadoProprio(ativo, this))
        return;
    const bool paraFrente = !(AEvento->modifiers() & Qt::ShiftModifier);
    if (QWidget *proximo = ProximoControle(ativo, paraFrente))
        proximo->setFocus(paraFrente ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // One key event carries both the key and its character, so consuming it here also keeps the CR from the
    // control that now has the focus, with no flag kept between a key and its character.
    AEvento->accept();
}

QWidget *TfrmFormBase::ProximoControle(QWidget *AAtual, bool AParaFrente) const
{
    // The window's focus chain is circular; only this form's part of it counts, so a form shown in a tab
    // keeps the focus among its own controls.
    QWidget *candidato = AAtual;
    for (;;) {
        candidato = AParaFrente ? candidato->nextInFocusChain() : candidato->previousInFocusChain();
        if (!candidato || candidato == AAtual)
            return nullptr;
        if (isAncestorOf(candidato) && (candidato->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            !candidato->focusProxy() && candidato->isEnabled() && candidato->isVisibleTo(this))
            return candidato;
    }
}

bool TfrmFormBase::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    if (AEvento->type() != QEvent::KeyPress || !AObjeto->isWidgetType())
        return QDialog::eventFilter(AObjeto, AEvento);
    // Only the first delivery, to the control with the focus (or the form itself without one); a key the
    // control ignores travels on to its parents and must not be previewed again.
    QWidget *ativo = ControleAtivo();
    if (AObjeto != (ativo ? ativo : static_cast<QWidget *>(this)))
        return QDialog::eventFilter(AObjeto, AEvento);
    auto *tecla = static_cast<QKeyEvent *>(AEvento);
    tecla->ignore();
    KeyDown(tecla);
    if (tecla->isAccepted())
        return true;
    tecla->accept();
    return QDialog::eventFilter(AObjeto, AEvento);
}

void TfrmFormBase::keyPressEvent(QKeyEvent *AEvento)
{
    // QDialog closes on Esc; a form shown inside another window (a page in a tab) must not hide itself.
    if (AEvento->key() == Qt::Key_Escape && !isWindow()) {
        AEvento->ignore();
        return;
    }
    QDialog::keyPressEvent(AEvento);
}

void TfrmFormBase::showEvent(QShowEvent *AEvento)
{
    QDialog::showEvent(AEvento);
    PrepararTeclado(this, !isWindow());
    AjustarRotulosQuebrados(this);
}

QLabel *RotuloEm(QWidget *APai, const char *ANome, const QString &ATexto, int AX, int AY, int ALargura)
{
    return NomeadoEm(new QLabel(ATexto, APai), ANome, AX, AY, ALargura, 20);
}
