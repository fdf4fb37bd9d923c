/*
 * Builds and runs a side menu that is either expanded, with headings and inline submenus, or
 * collapsed to a narrow bar. Configurar clears the content and refills FItensConteudo through
 * AdicionarSecao, and that list then feeds layout, selection, recolouring and keyboard order. The
 * content has no Qt layout: AtualizarLayoutMenu places it by hand after a rebuild, a viewport
 * resize, a submenu change or a collapse. The event filter takes wheel and resize events from the
 * viewport and keys from the entries' buttons. Choices and collapse clicks leave as signals.
 */
#include "shell/menu_lateral_frame.h"

#include "framework/base/texto.h"
#include "framework/ui/botao.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "shell/menu_botao_frame.h"
#include "shell/menu_tag.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int AlturaControle = 54;
constexpr int MargemSuperiorMenu = 12;
constexpr int AlturaTituloSecao = 20;
// Left, top, right, bottom. An entry 40 high therefore takes 0 + 40 + 2 = 42 of the content's
// height.
const QMargins MargensEntrada(8, 0, 8, 2);
const QMargins MargensTituloSecao(20, 18, 12, 6);

const QString IconeRecolher = QStringLiteral("DESKTOP_ICONE_NAVEGACAO_RECOLHER_SIDEBAR");
const QString IconeExpandir = QStringLiteral("DESKTOP_ICONE_NAVEGACAO_EXPANDIR_SIDEBAR");

// Depth first, a parent before its descendants, and without AItem's own code. A group holding B
// (which holds C) and D yields B, C, D.
void ColetarCodigos(const TMenuItensItem &AItem, QStringList &ACodigos)
{
    for (const auto &Filho : AItem.Filhos()) {
        // An item without a code adds nothing itself, but its children are still visited.
        if (!Filho->CodigoMenu().isEmpty())
            ACodigos.append(Filho->CodigoMenu());
        ColetarCodigos(*Filho, ACodigos);
    }
}

// The entry of AItem; a group's children are built when the group first needs them, from AItem's branch,
// which the builder keeps alive (AItem shares the ownership of the section's copy of the tree).
std::unique_ptr<TMenuBotaoFrame> CriarEntrada(std::shared_ptr<const TMenuItensItem> AItem,
                                              const TListaIcones *AIcones)
{
    std::unique_ptr<TMenuBotaoFrame> Botao(TMenuBotaoFrame::Novo());
    Botao->CodigoMenu(AItem->CodigoMenu())
        ->Descricao(AItem->Descricao())
        ->Icones(AIcones)
        ->Icone(AItem->NomeIcone());
    // Having children is enough to make an entry composite, whatever its type says. A mitComposto
    // item without children is composite too, but gets no submenu builder below.
    if (AItem->Tipo() == mitComposto || AItem->PossuiFilhos())
        Botao->Composto();
    else
        Botao->Simples();
    if (AItem->PossuiFilhos()) {
        QStringList Codigos;
        ColetarCodigos(*AItem, Codigos);
        // The codes of the whole branch are handed over now because the child buttons do not exist
        // until the builder runs. The lambda holds AItem by value, which keeps the branch alive as
        // long as the builder itself.
        Botao->SubBotoesSobDemanda(Codigos, [AItem, AIcones] {
            QList<TMenuBotaoFrame *> Filhos;
            // Builds one level; a child group gets its own deferred builder. The shared pointer
            // made here points at the child but counts as an owner of the parent's branch, so the
            // child is not deleted separately. The released buttons have no owner until the
            // receiver of the list adopts them.
            for (const auto &Filho : AItem->Filhos())
                Filhos.append(CriarEntrada(std::shared_ptr<const TMenuItensItem>(AItem, Filho.get()), AIcones)
                                  .release());
            return Filhos;
        });
    }
    return Botao;
}

// The entry width at which no caption of AItem's branch breaks inside a word.
int LarguraSemCortarPalavras(const TMenuItensItem &AItem, bool AFilho, const TListaIcones *AIcones)
{
    // Must stay the same test as in CriarEntrada, or the caption is measured for a different kind
    // of button than the one built.
    const bool Composto = AItem.Tipo() == mitComposto || AItem.PossuiFilhos();
    int Largura = TMenuBotaoFrame::LarguraSemCortarPalavras(AItem.Descricao(), AFilho, Composto, AIcones,
                                                            AItem.NomeIcone());
    // The widest caption wins, widths are not added: a group needing 180 with a child needing 210
    // gives 210. Closed submenus count as well, so opening one later does not call for a wider
    // bar.
    for (const auto &Filho : AItem.Filhos())
        Largura = std::max(Largura, LarguraSemCortarPalavras(*Filho, true, AIcones));
    return Largura;
}

} // namespace

TMenuLateralFrame::TMenuLateralFrame(QWidget *AOwner)
    : QWidget(AOwner)
{
    auto *LayoutFrame = new QVBoxLayout(this);
    LayoutFrame->setContentsMargins(0, 0, 0, 0);
    LayoutFrame->setSpacing(0);
    pnlContainer = new TPainelSuperficie(this);
    pnlContainer->DefinirFundoDoPai(false);
    pnlContainer->DefinirCor(Qt::white);
    LayoutFrame->addWidget(pnlContainer);
    auto *LayoutContainer = new QVBoxLayout(pnlContainer);
    LayoutContainer->setContentsMargins(0, 0, 0, 0);
    LayoutContainer->setSpacing(0);

    pnlControle = new TPainelSuperficie(pnlContainer);
    pnlControle->setFixedHeight(AlturaControle);
    auto *LayoutControle = new QHBoxLayout(pnlControle);
    LayoutControle->setContentsMargins(0, 0, 0, 0);
    LayoutControle->setSpacing(0);
    lblTitulo = new QLabel(pnlControle);
    lblTitulo->setContentsMargins(20, 14, 0, 12);
    lblTitulo->setFont(FonteSemibold(TamanhoFontePadrao));
    DefinirCorDoTexto(lblTitulo, CorTextoCinza());
    // An ignored horizontal size hint keeps a long title from forcing a minimum width on the bar.
    lblTitulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblTitulo->hide();
    LayoutControle->addWidget(lblTitulo, 1);
    LayoutControle->addSpacing(12);
    btnAlternarRecolhida = new TBotao(pnlControle);
    btnAlternarRecolhida->DefinirEstiloVisual(bsDiscreto);
    btnAlternarRecolhida->setFixedSize(44, 34);
    LayoutControle->addWidget(btnAlternarRecolhida, 0, Qt::AlignRight | Qt::AlignVCenter);
    LayoutControle->addSpacing(12);
    LayoutContainer->addWidget(pnlControle);
    LayoutContainer->addSpacing(MargemSuperiorMenu);

    sbxMenu = new QScrollArea(pnlContainer);
    sbxMenu->setFrameShape(QFrame::NoFrame);
    sbxMenu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbxMenu->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sbxMenu->verticalScrollBar()->setTracking(true);
    // AtualizarLayoutMenu sets the content's size itself; a resizable widget would have that size
    // overridden by the scroll area.
    sbxMenu->setWidgetResizable(false);
    DefinirCorDeFundo(sbxMenu->viewport(), Qt::white);
    // Made without a parent because setWidget below takes ownership of it.
    pnlConteudoMenu = new QWidget;
    DefinirCorDeFundo(pnlConteudoMenu, Qt::white);
    pnlConteudoMenu->resize(0, 0);
    sbxMenu->setWidget(pnlConteudoMenu);
    LayoutContainer->addWidget(sbxMenu, 1);
    // The viewport is where wheel events arrive and where a width change shows, including one
    // caused by the scroll bar appearing.
    sbxMenu->viewport()->installEventFilter(this);

    connect(btnAlternarRecolhida, &QAbstractButton::clicked, this,
            &TMenuLateralFrame::btnAlternarRecolhidaClick);
    AtualizarBotaoAlternar();
}

TMenuLateralFrame::~TMenuLateralFrame()
{
    // The child widgets are deleted later, by QWidget's destructor, when this class's members are
    // already gone. Removing the filter first keeps the viewport's last events from being routed
    // here.
    if (sbxMenu && sbxMenu->viewport())
        sbxMenu->viewport()->removeEventFilter(this);
}

// The old content has to go first, since the sections append to the list and only ever raise the
// needed width. Selection, collapsed state and the blue colouring survive the rebuild and are
// applied to the new entries as they are made.
void TMenuLateralFrame::Configurar(const TMenuItensLista *AMenuPrincipal,
                                   const TMenuItensLista *AAcoesRapidas, const QStringList &APermissoes,
                                   bool AAdministradorSistema, const TListaIcones *AIconesMenu,
                                   const TListaIcones *AIconesAcoes, const QString &ATitulo)
{
    lblTitulo->setText(ATitulo);
    AtualizarVisibilidadeTitulo();
    LimparConteudo();
    AdicionarSecao(AMenuPrincipal, QString(), AIconesMenu, APermissoes, AAdministradorSistema);
    AdicionarSecao(AAcoesRapidas, QStringLiteral("Ações rápidas"), AIconesAcoes, APermissoes,
                   AAdministradorSistema);
    AtualizarLayoutMenu();
}

void TMenuLateralFrame::LimparConteudo()
{
    // The list is emptied before the widgets are deleted, so code reached during a deletion finds
    // no half-removed items. A control already destroyed elsewhere reads as null, and deleting
    // null does nothing.
    const QList<TItemConteudo> Itens = std::exchange(FItensConteudo, {});
    for (const TItemConteudo &Item : Itens)
        delete Item.Controle.data();
    // The needed width grows through std::max, so without this reset a menu with shorter captions
    // would keep the width of the former one.
    FPosicaoRolagemRecolhida = 0;
    FAlturaConteudo = 0;
    FLarguraConteudoNecessaria = 0;
    pnlConteudoMenu->resize(pnlConteudoMenu->width(), 0);
    PosicionarRolagem(0);
}

void TMenuLateralFrame::AdicionarSecao(const TMenuItensLista *AItens, const QString &ATitulo,
                                       const TListaIcones *AIcones, const QStringList &APermissoes,
                                       bool AAdministradorSistema)
{
    // A filtered copy owned by this call. When nothing is left after filtering, the section adds
    // no heading either.
    TMenuItensLista Itens = FiltrarMenuPorPermissoes(AItens, APermissoes, AAdministradorSistema);
    if (Itens.empty())
        return;
    AdicionarTitulo(ATitulo);
    for (std::size_t Indice = 0; Indice < Itens.size(); ++Indice) {
        const TMenuItensItem &Item = *Itens[Indice];
        // Looks one item ahead: of heading, heading, entry the first heading is dropped and the
        // second kept, and a heading at the end of the list is dropped. The item ahead has not
        // been moved out yet, so reading it is valid.
        if (Item.Tipo() == mitTitulo) {
            // A heading with nothing of its own under it is left out.
            const bool SeguidoDeEntrada = Indice + 1 < Itens.size() && Itens[Indice + 1]->Tipo() != mitTitulo;
            if (SeguidoDeEntrada)
                AdicionarTitulo(Item.Descricao());
        } else {
            // Measured before the item is moved into its button: a leaf's button keeps no
            // reference to the item, so Item may be gone afterwards. A caption needing 180 raises
            // the width to at least 8 + 180 + 8 = 196.
            FLarguraConteudoNecessaria =
                std::max(FLarguraConteudoNecessaria, MargensEntrada.left() +
                                                         LarguraSemCortarPalavras(Item, false, AIcones) +
                                                         MargensEntrada.right());
            // The entry keeps its branch of this copy of the tree, for the children it builds later.
            AdicionarBotao(
                CriarBotao(std::shared_ptr<const TMenuItensItem>(std::move(Itens[Indice])), AIcones));
        }
    }
}

std::unique_ptr<TMenuBotaoFrame> TMenuLateralFrame::CriarBotao(std::shared_ptr<const TMenuItensItem> AItem,
                                                               const TListaIcones *AIcones)
{
    std::unique_ptr<TMenuBotaoFrame> Botao(CriarEntrada(std::move(AItem), AIcones));
    // Covers entries built after AplicarAzulDeAcao, so that call may come before or after
    // Configurar.
    if (FAzulDeAcao)
        Botao->AplicarAzulDeAcao();
    return Botao;
}

void TMenuLateralFrame::AdicionarBotao(std::unique_ptr<TMenuBotaoFrame> ABotao)
{
    // Ownership passes from the unique pointer to the Qt parent set on the next line.
    TMenuBotaoFrame *Botao = ABotao.release();
    Botao->setParent(pnlConteudoMenu);
    FItensConteudo.append({Botao, MargensEntrada, false});
    connect(Botao, &TMenuBotaoFrame::OnSelecionar, this, &TMenuLateralFrame::BotaoSelecionado);
    connect(Botao, &TMenuBotaoFrame::OnSubMenuAlterado, this, &TMenuLateralFrame::AtualizarLayoutMenu);
    // A new entry is brought to the bar's present state, since DefinirRecolhida and Selecionar
    // reached just the entries that existed when they were called.
    Botao->DefinirRecolhido(FRecolhida);
    Botao->Selecionar(FSelecionado);
    // setParent leaves a widget hidden, and the layout skips hidden controls, so without this the
    // entry would get no place.
    Botao->show();
}

void TMenuLateralFrame::AdicionarTitulo(const QString &ATexto)
{
    // A blank title leaves no label and no margins behind.
    if (TextoVazioOuBranco(ATexto))
        return;
    auto *Rotulo = new QLabel(QLocale().toUpper(ATexto), pnlConteudoMenu);
    Rotulo->setProperty(PropriedadeTag, TagTituloSecao);
    Rotulo->setFixedHeight(AlturaTituloSecao);
    QFont Fonte = FontePadrao();
    Fonte.setPointSize(9);
    Rotulo->setFont(Fonte);
    DefinirCorDoTexto(Rotulo, CorTextoCinza());
    Rotulo->setVisible(!FRecolhida);
    // The flag decides the later casts: true means the control is a QLabel, false a
    // TMenuBotaoFrame. A wrong value here would make those static_casts invalid.
    FItensConteudo.append({Rotulo, MargensTituloSecao, true});
    // Read after the font is set, because the size hint depends on it. Text 100 wide needs 20 +
    // 100 + 12 = 132.
    FLarguraConteudoNecessaria =
        std::max(FLarguraConteudoNecessaria,
                 MargensTituloSecao.left() + Rotulo->sizeHint().width() + MargensTituloSecao.right());
}

int TMenuLateralFrame::LarguraExpandidaNecessaria() const
{
    // The scroll bar's width is counted even while the bar is not showing, so the result does not
    // change when a submenu opens and makes the content scroll.
    return FLarguraConteudoNecessaria + sbxMenu->verticalScrollBar()->sizeHint().width();
}

void TMenuLateralFrame::BotaoSelecionado(const QString &ACodigoMenu, const QString &ADescricao)
{
    // Floating submenus close before the signal goes out, so they are not left open over whatever
    // the receiver shows. The selection mark is not touched here; FSelecionado changes in
    // Selecionar.
    for (TMenuBotaoFrame *Entrada : Entradas())
        Entrada->FecharSubMenuFlutuante();
    emit OnSelecionar(ACodigoMenu, ADescricao);
}

void TMenuLateralFrame::btnAlternarRecolhidaClick()
{
    emit OnAlternarRecolhida();
}

int TMenuLateralFrame::AlturaVisivel() const
{
    return sbxMenu->viewport()->height();
}

void TMenuLateralFrame::PosicionarRolagem(int APosicao)
{
    // With the bar hidden (collapsed) the scroll area still moves its content to -APosicao.
    sbxMenu->verticalScrollBar()->setValue(APosicao);
}

void TMenuLateralFrame::AtualizarLayoutMenu()
{
    // Resizing the content can change the viewport, and an entry can report a submenu change; both
    // lead back here. The flag makes such a nested call return at once instead of recursing.
    if (FAtualizandoLayoutMenu)
        return;
    FAtualizandoLayoutMenu = true;
    const int Largura = sbxMenu->viewport()->width();
    int Total = 0;
    for (const TItemConteudo &Item : std::as_const(FItensConteudo)) {
        // isHidden tells whether the control itself was hidden. isVisible would also be false
        // while the whole bar is not yet shown, and the layout would come out empty.
        if (!Item.Controle || Item.Controle->isHidden())
            continue;
        // An entry's height follows its width: a long caption takes a second line.
        if (!Item.Titulo)
            static_cast<TMenuBotaoFrame *>(Item.Controle.data())
                ->AjustarLargura(std::max(0, Largura - Item.Margens.left() - Item.Margens.right()));
        // First pass: heights are settled and summed. A heading takes 18 + 20 + 6 = 44 and an
        // entry 40 high takes 42, so the two give 86.
        Total += Item.Margens.top() + Item.Controle->height() + Item.Margens.bottom();
    }
    FAlturaConteudo = Total;
    pnlConteudoMenu->resize(Largura, Total);
    int Topo = 0;
    for (const TItemConteudo &Item : std::as_const(FItensConteudo)) {
        if (!Item.Controle || Item.Controle->isHidden())
            continue;
        // Second pass, with the same skips and margins so that it ends at Total: the heading sits
        // at 18, the entry after it at 44, and the sum ends at 86.
        Topo += Item.Margens.top();
        Item.Controle->setGeometry(Item.Margens.left(), Topo,
                                   std::max(0, Largura - Item.Margens.left() - Item.Margens.right()),
                                   Item.Controle->height());
        Topo += Item.Controle->height() + Item.Margens.bottom();
    }
    if (FRecolhida) {
        // The content may have shrunk since the last scroll: offset 300 with content 500 and 400
        // visible becomes 100. The inner max keeps the upper bound from going below 0, which
        // std::clamp requires.
        FPosicaoRolagemRecolhida =
            std::clamp(FPosicaoRolagemRecolhida, 0, std::max(0, Total - AlturaVisivel()));
        PosicionarRolagem(FPosicaoRolagemRecolhida);
    }
    EncadearTeclado();
    FAtualizandoLayoutMenu = false;
}

QList<TMenuBotaoFrame *> TMenuLateralFrame::EntradasAlcancaveis() const
{
    QList<TMenuBotaoFrame *> Lista;
    // A closed group's children may not be built yet: they are asked for only once it is open.
    const std::function<void(TMenuBotaoFrame *)> Acrescentar = [&](TMenuBotaoFrame *AEntrada) {
        Lista.append(AEntrada);
        // While collapsed, submenus are not shown inline, so the walk stays on the top-level
        // entries.
        if (AEntrada->SubMenuAberto() && !FRecolhida)
            for (TMenuBotaoFrame *Filho : AEntrada->SubBotoes())
                Acrescentar(Filho);
    };
    for (TMenuBotaoFrame *Entrada : Entradas())
        if (!Entrada->isHidden())
            Acrescentar(Entrada);
    return Lista;
}

void TMenuLateralFrame::EncadearTeclado()
{
    // Qt chains Tab in the order the buttons were made, and a group's entries are made when it first opens:
    // every group came before any entry. The chain is laid again as the entries show.
    QWidget *Anterior = nullptr;
    for (TMenuBotaoFrame *Entrada : EntradasAlcancaveis()) {
        QWidget *Botao = Entrada->BotaoPrincipal();
        // This runs on each layout, and installing the same filter again does not add a second
        // one: Qt just moves it to the front.
        Botao->installEventFilter(this);
        if (Anterior)
            QWidget::setTabOrder(Anterior, Botao);
        Anterior = Botao;
    }
}

// Returns true when the key is used up. An arrow with nowhere to go is used up too, so pressing
// Down on the last entry does not scroll or move focus elsewhere.
bool TMenuLateralFrame::TeclaNaEntrada(TMenuBotaoFrame *AEntrada, int ATecla)
{
    const QList<TMenuBotaoFrame *> Alcancaveis = EntradasAlcancaveis();
    const qsizetype Indice = Alcancaveis.indexOf(AEntrada);
    // While collapsed the view is not scrolled to the entry, since that would move the bar without
    // updating FPosicaoRolagemRecolhida.
    const auto focar = [this](TMenuBotaoFrame *ADestino) {
        ADestino->BotaoPrincipal()->setFocus(Qt::OtherFocusReason);
        if (!FRecolhida)
            sbxMenu->ensureWidgetVisible(ADestino->Cabecalho(), 0, 0);
    };
    // The group an entry is in: the entry whose submenu panel holds it.
    const auto grupo = [](TMenuBotaoFrame *AFilho) -> TMenuBotaoFrame * {
        // Starts at the parent, so a group inside a group finds the outer one and not itself.
        for (QWidget *Acima = AFilho->parentWidget(); Acima; Acima = Acima->parentWidget())
            if (auto *Grupo = qobject_cast<TMenuBotaoFrame *>(Acima))
                return Grupo;
        return nullptr;
    };
    switch (ATecla) {
    case Qt::Key_Down:
        // The index is -1 for an entry outside the reachable list; without the first test, -1 + 1
        // = 0 would send the focus to the first entry.
        if (Indice >= 0 && Indice + 1 < Alcancaveis.size())
            focar(Alcancaveis.at(Indice + 1));
        return true;
    case Qt::Key_Up:
        if (Indice > 0)
            focar(Alcancaveis.at(Indice - 1));
        return true;
    case Qt::Key_Right:
        if (!AEntrada->BotaoComposto())
            return true;
        // Expanded, Right takes one step per press: the first opens the group and leaves the focus
        // on it, the next moves to its first child.
        if (FRecolhida)
            AEntrada->AbrirSubMenuFlutuante();
        else if (!AEntrada->SubMenuAberto())
            AEntrada->AbrirSubMenu();
        else if (!AEntrada->SubBotoes().isEmpty())
            focar(AEntrada->SubBotoes().constFirst());
        return true;
    case Qt::Key_Left:
        // An open nested group closes on the first Left; the second Left, now finding it closed,
        // goes to the group around it.
        if (AEntrada->BotaoComposto() && AEntrada->SubMenuAberto())
            AEntrada->FecharSubMenu();
        else if (TMenuBotaoFrame *Grupo = AEntrada->Filho() ? grupo(AEntrada) : nullptr)
            focar(Grupo);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        AEntrada->BotaoPrincipal()->click();
        return true;
    default:
        return false;
    }
}

bool TMenuLateralFrame::RolarPelaRoda(int AAnguloRoda)
{
    // Content 500 high in a view of 400 can scroll by 100. At 0 or less there is nothing to
    // scroll, and the caller lets the event go on.
    const int Maximo = FAlturaConteudo - AlturaVisivel();
    if (Maximo <= 0)
        return false;
    // A positive angle scrolls up, hence the minus: 120 gives -46, and 30 gives 11.5, rounded to
    // -12.
    int Passo = -qRound(AAnguloRoda * PixelsPorEntalheRoda / 120.0);
    // Fine-grained devices send tiny angles: 1 would round to 0, so it moves one pixel in its
    // direction instead of being lost.
    if (Passo == 0 && AAnguloRoda != 0)
        Passo = AAnguloRoda > 0 ? -1 : 1;
    const int Atual = FRecolhida ? FPosicaoRolagemRecolhida : sbxMenu->verticalScrollBar()->value();
    const int Nova = std::clamp(Atual + Passo, 0, Maximo);
    if (FRecolhida)
        FPosicaoRolagemRecolhida = Nova;
    PosicionarRolagem(Nova);
    // True even at either end, where the position does not change, so the wheel is not passed on
    // to another widget.
    return true;
}

bool TMenuLateralFrame::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    if (AEvento->type() == QEvent::KeyPress && AObjeto != sbxMenu->viewport()) {
        const auto *Tecla = static_cast<QKeyEvent *>(AEvento);
        // Climbs from the object to its nearest entry and stops there, so a key on a nested entry
        // is not offered to the groups around it.
        for (auto *Acima = qobject_cast<QWidget *>(AObjeto); Acima && Acima != pnlConteudoMenu;
             Acima = Acima->parentWidget())
            if (auto *Entrada = qobject_cast<TMenuBotaoFrame *>(Acima)) {
                // The keypad flag is masked out so the keypad's arrows and Enter work like the
                // main ones. With Shift, Ctrl or Alt held the key goes on to the button.
                if (Entrada->BotaoPrincipal() == AObjeto &&
                    (Tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                    TeclaNaEntrada(Entrada, Tecla->key()))
                    return true;
                break;
            }
    }
    if (AObjeto == sbxMenu->viewport()) {
        if (AEvento->type() == QEvent::Wheel) {
            auto *Roda = static_cast<QWheelEvent *>(AEvento);
            if (RolarPelaRoda(Roda->angleDelta().y())) {
                Roda->accept();
                return true;
            }
        } else if (AEvento->type() == QEvent::Resize) {
            // The event is not consumed: the scroll area still needs its own resize handling.
            AtualizarLayoutMenu();
        }
    }
    return QWidget::eventFilter(AObjeto, AEvento);
}

void TMenuLateralFrame::AtualizarBotaoAlternar()
{
    // Icon and tooltip tell what a click leads to, not the present state: a collapsed bar offers
    // to expand.
    DefinirIconeBotao(btnAlternarRecolhida, ObterListaIconesPequena(),
                      FRecolhida ? IconeExpandir : IconeRecolher);
    btnAlternarRecolhida->setText(QString());
    btnAlternarRecolhida->DefinirAlinhamentoImagem(Qt::AlignCenter);
    btnAlternarRecolhida->setToolTip(FRecolhida ? QStringLiteral("Expandir menu")
                                                : QStringLiteral("Recolher menu"));
}

void TMenuLateralFrame::AtualizarVisibilidadeTitulo()
{
    lblTitulo->setVisible(!FRecolhida && !TextoVazioOuBranco(lblTitulo->text()));
}

void TMenuLateralFrame::DefinirRecolhida(bool AValor)
{
    if (FRecolhida == AValor)
        return;
    // Set before the calls below, since the helpers and the layout read it to choose what to show.
    FRecolhida = AValor;
    AtualizarBotaoAlternar();
    AtualizarVisibilidadeTitulo();
    // Either mode starts from the top, because an offset from one does not fit the other's content
    // height.
    FPosicaoRolagemRecolhida = 0;
    PosicionarRolagem(0);
    // Hiding or allowing the bar changes the viewport's width, so the policy is set before the
    // final layout measures it.
    sbxMenu->setVerticalScrollBarPolicy(FRecolhida ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    for (const TItemConteudo &Item : std::as_const(FItensConteudo)) {
        if (!Item.Controle)
            continue;
        if (Item.Titulo)
            Item.Controle->setVisible(!FRecolhida);
        else
            static_cast<TMenuBotaoFrame *>(Item.Controle.data())->DefinirRecolhido(FRecolhida);
    }
    // Comes last: it skips the headings just hidden and measures the entries in their new form.
    AtualizarLayoutMenu();
}

void TMenuLateralFrame::Selecionar(const QString &ACodigoMenu)
{
    // Kept for entries built later, which AdicionarBotao marks with this code.
    FSelecionado = ACodigoMenu;
    for (TMenuBotaoFrame *Entrada : Entradas())
        Entrada->Selecionar(ACodigoMenu);
}

// Unlike the selection, this state is not stored here, so it has to be applied again after
// Configurar builds new entries. False means that no entry took the code.
bool TMenuLateralFrame::DefinirItemHabilitado(const QString &ACodigoMenu, bool AHabilitado)
{
    for (TMenuBotaoFrame *Entrada : Entradas()) {
        if (Entrada->DefinirHabilitado(ACodigoMenu, AHabilitado))
            return true;
    }
    return false;
}

void TMenuLateralFrame::AplicarAzulDeAcao()
{
    // Nothing in this class clears the flag, so the colouring lasts for the bar's lifetime.
    // Section headings keep their grey.
    FAzulDeAcao = true;
    DefinirCorDoTexto(lblTitulo, CorPaleta(5));
    btnAlternarRecolhida->DefinirCorTexto(CorPaleta(5));
    for (TMenuBotaoFrame *Entrada : Entradas())
        Entrada->AplicarAzulDeAcao();
}

// Returns a new list, so callers may loop over it even if FItensConteudo changes meanwhile.
// Destroyed controls are left out.
QList<TMenuBotaoFrame *> TMenuLateralFrame::Entradas() const
{
    QList<TMenuBotaoFrame *> Lista;
    for (const TItemConteudo &Item : FItensConteudo) {
        if (Item.Controle && !Item.Titulo)
            Lista.append(static_cast<TMenuBotaoFrame *>(Item.Controle.data()));
    }
    return Lista;
}

QList<QLabel *> TMenuLateralFrame::TitulosSecao() const
{
    QList<QLabel *> Lista;
    for (const TItemConteudo &Item : FItensConteudo) {
        if (Item.Controle && Item.Titulo)
            Lista.append(static_cast<QLabel *>(Item.Controle.data()));
    }
    return Lista;
}
