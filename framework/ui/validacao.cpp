/*
 * Checks controls against registered rules and marks the refused ones with an error icon. Regra
 * stores a rule and starts watching its control; Validar runs the rules, gathers the messages by
 * control and keeps one indicator for each refused control. Between validations, a change in a
 * watched control leads to ReverMarcas, which only takes marks away. FIndicadores holds the icons
 * on show and FRecusados the refused controls in order of failure, the order in which
 * PrimeiroControleRecusado looks for one to focus. Controls may be destroyed at any time:
 * ControleDestruido then drops their rules and icons.
 */
#include "framework/ui/validacao.h"

#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/leitura_numero.h"
#include "framework/ui/campo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <utility>

namespace {

// The columns of APai that it and its ancestors up to the window leave in sight, in APai's coordinates: a
// child is clipped by every ancestor, a scroll area's content by the viewport. Only the width counts: the
// icon is centred on its control, so it is in sight up and down whenever the control is.
std::pair<int, int> FaixaVisivel(const QWidget *APai)
{
    int esquerda = 0;
    int direita = APai->width();
    // The window itself is included as the last ancestor. A parent 400 wide, placed at x -50 in a
    // viewport 200 wide, is in sight from 50 to 250.
    for (const QWidget *acima = APai; !acima->isWindow() && acima->parentWidget();) {
        acima = acima->parentWidget();
        const int x = APai->mapTo(acima, QPoint(0, 0)).x();
        esquerda = std::max(esquerda, -x);
        direita = std::min(direita, acima->width() - x);
    }
    return {esquerda, direita};
}

// Where the text area of a control ends on the right, in the control's coordinates: before a list's or a
// date's button and before a scroll bar.
int FimAreaTexto(const QWidget *AControle)
{
    // QRect::right is the last column inside the rectangle, so one is added here and below to get
    // the column where the text area ends.
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(AControle))
        return area->viewport()->geometry().right() + 1;
    // The inner editor of a spin box, date field or editable list already stops before the
    // buttons.
    if (qobject_cast<const QAbstractSpinBox *>(AControle) ||
        (qobject_cast<const QComboBox *>(AControle) &&
         static_cast<const QComboBox *>(AControle)->isEditable())) {
        if (const auto *editor = AControle->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
            return editor->geometry().right() + 1;
    }
    // A list that cannot be edited has no inner editor, so the style is asked where it draws the
    // text.
    if (const auto *lista = qobject_cast<const QComboBox *>(AControle)) {
        QStyleOptionComboBox opcao;
        opcao.initFrom(lista);
        opcao.editable = lista->isEditable();
        return lista->style()
                   ->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, lista)
                   .right() +
               1;
    }
    return AControle->width();
}

} // namespace

TValidacaoRegra::TValidacaoRegra(QWidget *AControle, const QString &AMensagem, TValidacaoFuncao AFuncao)
    : FControle(AControle)
    , FFuncao(std::move(AFuncao))
    , FMensagem(AMensagem)
{}

TValidacaoRegra &TValidacaoRegra::Quando(TValidacaoFuncao ACondicao)
{
    // While the condition answers false the rule is skipped, which counts as passing. Returning
    // the rule lets the call be chained to the one that registered it.
    FCondicao = std::move(ACondicao);
    return *this;
}

TValidacaoFalha::TValidacaoFalha(QWidget *AControle)
    : FControle(AControle)
{}

void TValidacaoFalha::AdicionarMensagem(const QString &AMensagem)
{
    // Two rules of one control with the same words show them once.
    if (!FMensagens.contains(AMensagem))
        FMensagens.append(AMensagem);
}

void TValidacaoFalha::SubstituirMensagens(const QString &AMensagem)
{
    FMensagens = QStringList{AMensagem};
}

QString TValidacaoFalha::Mensagem() const
{
    return FMensagens.join(QStringLiteral("\r\n"));
}

// The icon is a child of the control's parent, not of the control, so that it can lie beside it.
// AControle must not be null. FIdentidadeControle is what TValidacao compares to find a control's
// icon, including while that control is being destroyed.
TValidacaoIndicadorErro::TValidacaoIndicadorErro(QWidget *AControle)
    : QWidget(AControle->parentWidget())
    , FControle(AControle)
    , FIdentidadeControle(AControle)
{
    hide();
    AControle->installEventFilter(this);
    Posicionar();
}

TValidacaoIndicadorErro::~TValidacaoIndicadorErro()
{
    // Gives the text field back its original margins if the icon was lying inside it.
    ReservarMargem(false);
}

void TValidacaoIndicadorErro::Atualizar(const QString &AMensagem)
{
    setToolTip(AMensagem);
    Posicionar();
    // Without a parent the icon would become a window of its own, so it stays hidden.
    if (!parentWidget())
        return;
    // setParent hides a widget, so show comes after Posicionar. Raising matters when the icon lies
    // over its control, which is a sibling.
    show();
    raise();
    update();
}

void TValidacaoIndicadorErro::Posicionar()
{
    QWidget *controle = FControle.data();
    if (!controle)
        return;
    if (parentWidget() != controle->parentWidget())
        setParent(controle->parentWidget());
    ObservarPai();
    const QRect area = controle->geometry();
    const int topo = area.y() + (area.height() - Tamanho) / 2;
    // The icon goes to the right of the control if it fits whole in the visible columns, otherwise
    // inside, at the end of the text area. Supposing Tamanho 16 and Distancia 4, a control at x 10
    // and 200 wide puts it at 214, ending at 230. If only 220 columns are in sight it moves in:
    // with the text ending at 210, it starts at 210 - 4 - 16 = 190.
    int esquerda = area.x() + area.width() + Distancia;
    bool dentro = false;
    if (const QWidget *pai = parentWidget()) {
        const auto [inicioVisivel, fimVisivel] = FaixaVisivel(pai);
        if (esquerda < inicioVisivel || esquerda + Tamanho > fimVisivel) {
            dentro = true;
            const int fimTexto = std::min(area.x() + FimAreaTexto(controle), fimVisivel);
            // In a control too narrow for the icon, it starts at the control's left edge and not
            // before it.
            esquerda = std::max(area.x(), fimTexto - Distancia - Tamanho);
        }
    }
    ReservarMargem(dentro);
    setGeometry(esquerda, topo, Tamanho, Tamanho);
}

// The parent is watched because its width decides whether the icon fits beside the control. After
// a change of parent the old one is released, so one parent is watched at a time.
void TValidacaoIndicadorErro::ObservarPai()
{
    QWidget *pai = parentWidget();
    if (FPaiObservado == pai)
        return;
    if (FPaiObservado)
        FPaiObservado->removeEventFilter(this);
    FPaiObservado = pai;
    if (pai)
        pai->installEventFilter(this);
}

QLineEdit *TValidacaoIndicadorErro::CampoTexto() const
{
    QWidget *controle = FControle.data();
    if (auto *linha = qobject_cast<QLineEdit *>(controle))
        return linha;
    // Spin boxes, date fields and editable lists write in an inner line editor, and that is where
    // the margin goes. Other controls give null, so no room is reserved in them.
    if (qobject_cast<QAbstractSpinBox *>(controle) || qobject_cast<QComboBox *>(controle))
        return controle->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

void TValidacaoIndicadorErro::ReservarMargem(bool AReservar)
{
    QLineEdit *campo = AReservar ? CampoTexto() : nullptr;
    // Posicionar calls this at every move or resize. Without this return, each call would restore
    // and set the same margins again for nothing.
    if (campo == FCampoComMargem)
        return;
    // The previous field gets its margins back before FMargensOriginais is overwritten with those
    // of the next one.
    if (FCampoComMargem)
        FCampoComMargem->setTextMargins(FMargensOriginais);
    FCampoComMargem = campo;
    if (!campo)
        return;
    // Saved before the icon's room is added on the right, so that what is restored later is the
    // field's own margin.
    FMargensOriginais = campo->textMargins();
    campo->setTextMargins(FMargensOriginais + QMargins(0, 0, Tamanho + Distancia, 0));
}

void TValidacaoIndicadorErro::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).paint(&pintor, rect());
}

bool TValidacaoIndicadorErro::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    // Qt sends these events after the geometry or parent has changed, so Posicionar reads the new
    // values. The events are not consumed.
    if (AObjeto == FControle && (AEvento->type() == QEvent::Move || AEvento->type() == QEvent::Resize ||
                                 AEvento->type() == QEvent::ParentChange))
        Posicionar();
    else if (AObjeto == FPaiObservado && AObjeto == parentWidget() && AEvento->type() == QEvent::Resize)
        Posicionar();
    return QWidget::eventFilter(AObjeto, AEvento);
}

TValidacao::TValidacao(QObject *AOwner)
    : QObject(AOwner)
{}

TValidacao::~TValidacao()
{
    // The icons belong to the controls' parents, not to this object, so they would stay on the
    // form if they were not deleted here.
    LimparErros();
}

// Both arguments are checked before anything is stored, so a refused call leaves no rule behind.
TValidacaoRegra &TValidacao::Regra(QWidget *AControle, const QString &AMensagem, TValidacaoFuncao AFuncao)
{
    if (!AControle)
        throw EArgumentNilException(QStringLiteral("AControle"));
    if (!AFuncao)
        throw EArgumentNilException(QStringLiteral("AFuncao"));
    // Each rule has its own allocation, so the reference returned stays valid while the vector
    // grows, until the rule itself is removed.
    FRegras.push_back(std::make_unique<TValidacaoRegra>(AControle, AMensagem, std::move(AFuncao)));
    // One connection serves all the rules of a control. It is what removes them when the control
    // dies, since the rules and their functions hold plain pointers to it.
    connect(AControle, &QObject::destroyed, this, &TValidacao::ControleDestruido, Qt::UniqueConnection);
    ObservarControle(AControle);
    return *FRegras.back();
}

TValidacaoRegra &TValidacao::CampoObrigatorio(QLineEdit *AControle, const QString &AMensagem)
{
    return Regra(AControle, AMensagem, [AControle] { return !Trim(AControle->text()).isEmpty(); });
}

TValidacaoRegra &TValidacao::CampoObrigatorio(QPlainTextEdit *AControle, const QString &AMensagem)
{
    // The long field answers without copying its text, which the rule reads at each key while marked.
    if (auto *longo = qobject_cast<TCampoTextoLongo *>(AControle))
        return Regra(AControle, AMensagem, [longo] { return !longo->EmBranco(); });
    return Regra(AControle, AMensagem, [AControle] { return !Trim(AControle->toPlainText()).isEmpty(); });
}

TValidacaoRegra &TValidacao::SelecaoObrigatoria(QComboBox *AControle, const QString &AMensagem)
{
    // A list with nothing chosen has index -1; the first item, 0, is a valid choice.
    return Regra(AControle, AMensagem, [AControle] { return AControle->currentIndex() >= 0; });
}

bool TValidacao::Validar()
{
    // In order of each control's first failure.
    std::vector<TValidacaoFalha> falhas;
    // Finds the failure already opened for a control, so that several failed rules share one icon.
    const auto falhaDe = [&falhas](const QObject *AControle) {
        return std::find_if(falhas.begin(), falhas.end(), [AControle](const TValidacaoFalha &AFalha) {
            return AFalha.Controle() == AControle;
        });
    };

    // No stop at the first failure: a control with two failed rules shows both messages, in the
    // order the rules were registered.
    for (const auto &regra : FRegras) {
        if (regra->FCondicao && !regra->FCondicao())
            continue;
        if (regra->FFuncao())
            continue;
        auto falha = falhaDe(regra->FControle);
        if (falha == falhas.end()) {
            // Adding may move the vector's items and invalidate iterators, so the position is
            // taken again from the end.
            falhas.emplace_back(regra->FControle);
            falha = std::prev(falhas.end());
        }
        falha->AdicionarMensagem(regra->FMensagem);
    }

    // Icons of controls that now pass go away. The walk is backwards because LiberarIndicador
    // removes the item from the list, which shifts only the positions already visited.
    for (qsizetype i = FIndicadores.size() - 1; i >= 0; --i) {
        if (falhaDe(FIndicadores.at(i)->FIdentidadeControle) == falhas.end())
            LiberarIndicador(FIndicadores.at(i));
    }

    // A number field (right-aligned, as every one is) refused for a number too long to read says so, instead
    // of its rules' words about decimals or a sign the person would look for in vain.
    for (TValidacaoFalha &falha : falhas)
        if (const auto *campo = qobject_cast<const QLineEdit *>(falha.Controle());
            campo && (campo->alignment() & Qt::AlignRight) &&
            NumeroDigitadoLongoDemais(campo->text(), FormatSettings()))
            falha.SubstituirMensagens(MensagemNumeroLongoDemais());

    FRecusados.clear();
    for (const TValidacaoFalha &falha : falhas) {
        FRecusados.append(falha.Controle());
        const auto existente = std::find_if(FIndicadores.cbegin(), FIndicadores.cend(),
                                            [&falha](TValidacaoIndicadorErro *AIndicador) {
                                                return AIndicador->FIdentidadeControle == falha.Controle();
                                            });
        TValidacaoIndicadorErro *indicador = existente != FIndicadores.cend() ? *existente : nullptr;
        if (!indicador) {
            // The icon's parent can delete it on its own, so its destroyed signal takes the
            // pointer out of FIndicadores.
            indicador = new TValidacaoIndicadorErro(falha.Controle());
            connect(indicador, &QObject::destroyed, this, &TValidacao::IndicadorDestruido);
            FIndicadores.append(indicador);
        }
        // An icon kept from an earlier validation gets the new messages and its position is
        // computed again.
        indicador->Atualizar(falha.Mensagem());
    }

    return falhas.empty();
}

void TValidacao::ObservarControle(QWidget *AControle)
{
    // Connections to a lambda cannot be made unique by Qt, so this list keeps a second rule on the
    // same control from connecting everything twice.
    if (FObservados.contains(AControle))
        return;
    FObservados.append(AControle);
    const auto rever = [this] { ReverMarcas(); };
    // A composite control (a lookup field) changes through the editors it holds.
    QList<QWidget *> editores{AControle};
    // Takes the descendants that exist now, so a composite control should hold its editors before
    // its first rule is added. A spin box is followed through its inner line editor.
    editores += AControle->findChildren<QWidget *>();
    for (QWidget *editor : std::as_const(editores)) {
        if (auto *texto = qobject_cast<QLineEdit *>(editor))
            connect(texto, &QLineEdit::textChanged, this, rever);
        else if (auto *longo = qobject_cast<QPlainTextEdit *>(editor))
            connect(longo, &QPlainTextEdit::textChanged, this, rever);
        else if (auto *lista = qobject_cast<QComboBox *>(editor))
            connect(lista, &QComboBox::currentIndexChanged, this, rever);
        else if (auto *botao = qobject_cast<QAbstractButton *>(editor))
            connect(botao, &QAbstractButton::toggled, this, rever);
        else if (auto *data = qobject_cast<QDateTimeEdit *>(editor))
            connect(data, &QDateTimeEdit::dateTimeChanged, this, rever);
    }
    // The connections go to the model the grid has at this moment, so the model must be set before
    // the grid's first rule is registered.
    if (auto *grade = qobject_cast<QAbstractItemView *>(AControle); grade && grade->model()) {
        QAbstractItemModel *modelo = grade->model();
        connect(modelo, &QAbstractItemModel::rowsInserted, this, rever);
        connect(modelo, &QAbstractItemModel::rowsRemoved, this, rever);
        connect(modelo, &QAbstractItemModel::dataChanged, this, rever);
        connect(modelo, &QAbstractItemModel::modelReset, this, rever);
    }
}

// Tests every marked control, not just the one that changed, because a rule or condition may
// depend on another control. One that still fails keeps the messages of the last Validar.
void TValidacao::ReverMarcas()
{
    for (qsizetype i = FIndicadores.size() - 1; i >= 0; --i) {
        TValidacaoIndicadorErro *indicador = FIndicadores.at(i);
        QWidget *controle = indicador->Controle();
        if (!controle || !ControleAprovado(controle))
            continue;
        // Removed here too, so that PrimeiroControleRecusado no longer offers a control that has
        // been put right.
        FRecusados.removeAll(controle);
        LiberarIndicador(indicador);
    }
}

bool TValidacao::ControleAprovado(const QWidget *AControle) const
{
    // Rules of other controls and rules whose condition is false count as passed. The rule's
    // function is not called in either case.
    return std::all_of(FRegras.cbegin(), FRegras.cend(), [AControle](const auto &ARegra) {
        return ARegra->FControle != AControle || (ARegra->FCondicao && !ARegra->FCondicao()) ||
               ARegra->FFuncao();
    });
}

QWidget *TValidacao::PrimeiroControleRecusado() const
{
    for (const QPointer<QWidget> &controle : FRecusados) {
        // Skips controls that cannot take the focus now. A composite control without a focus
        // policy of its own still counts if it hands the focus to a proxy. Null means none
        // qualifies.
        if (controle && controle->isVisible() && controle->isEnabled() &&
            (controle->focusPolicy() != Qt::NoFocus || controle->focusProxy()))
            return controle;
    }
    return nullptr;
}

void TValidacao::LimparErros()
{
    FRecusados.clear();
    // Ends because LiberarIndicador takes each icon out of the list.
    while (!FIndicadores.isEmpty())
        LiberarIndicador(FIndicadores.last());
}

void TValidacao::LimparRegras()
{
    LimparErros();
    // FObservados is kept, since the controls' signals are still connected; rules added afterwards
    // on the same controls use those connections.
    FRegras.clear();
}

void TValidacao::LiberarIndicador(TValidacaoIndicadorErro *AIndicador)
{
    // Removed and disconnected before the delete, so that the icon's own destroyed signal does not
    // come back to IndicadorDestruido.
    FIndicadores.removeOne(AIndicador);
    disconnect(AIndicador, nullptr, this, nullptr);
    delete AIndicador;
}

void TValidacao::ControleDestruido(QObject *AControle)
{
    for (qsizetype i = FIndicadores.size() - 1; i >= 0; --i) {
        TValidacaoIndicadorErro *indicador = FIndicadores.at(i);
        if (indicador->FIdentidadeControle != AControle)
            continue;
        // The control is half destroyed: its margins are no longer given back.
        indicador->FControle.clear();
        indicador->FCampoComMargem.clear();
        LiberarIndicador(indicador);
    }
    // The rules' functions captured the control's pointer, so none may remain to be called.
    std::erase_if(FRegras, [AControle](const std::unique_ptr<TValidacaoRegra> &ARegra) {
        return ARegra->FControle == AControle;
    });
    // A new control could be created at the same address and would otherwise be taken as already
    // watched.
    FObservados.removeAll(AControle);
}

void TValidacao::IndicadorDestruido(QObject *AIndicador)
{
    // Reached when something other than LiberarIndicador deletes the icon, such as its parent. The
    // icon is already being destroyed, so only its address is compared.
    FIndicadores.removeIf([AIndicador](TValidacaoIndicadorErro *AItem) { return AItem == AIndicador; });
}
