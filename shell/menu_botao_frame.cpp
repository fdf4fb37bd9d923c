/*
 * Draws one entry of the navigation menu: a single page, or a group whose submenu holds further
 * entries of the same type. Setters change the state and then call AtualizarVisual and
 * AtualizarAltura, so colours, caption and fixed height follow it. Height flows upwards: a child
 * that changes size emits OnSubMenuAlterado, and its group sums its children again and passes the
 * notice on. OnSelecionar climbs the same chain with the page's code. While the bar is collapsed
 * the submenu panel is lent to a pop-up and taken back on closing. FAjustando silences notices
 * while the width, the collapsed state or the children are being set from outside.
 */
#include "shell/menu_botao_frame.h"

#include "framework/base/texto.h"
#include "framework/ui/botao.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "shell/menu_flutuante_form.h"

#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int EspacoCabecalho = 8;
// Left margin of a child's header in place of the usual 8 pixels, so children look indented
// although they are as wide as their group.
constexpr int RecuoFilho = 52;
constexpr int LarguraBotaoSubMenu = 42;
// Serves both as the spacing between children and as the margin under the last one, which is why
// the height sum can count it once per child.
constexpr int MargemInferiorSubBotao = 2;
constexpr int TamanhoFonteEntrada = 14;
constexpr int TamanhoFonteFilho = 13;
constexpr int LinhasMaximasLegenda = 3;
// The main button's image margins: the icon keeps 8 pixels to the caption.
const QMargins MargensIcone(0, 0, 8, 0);

const QColor CorCabecalhoSelecionado(0xE6, 0xF7, 0xEF);
const QColor CorLegendaSelecionada(0x10, 0x28, 0x2E);

QFont FonteEntrada(int ATamanho, QFont::Weight APeso)
{
    QFont Fonte = FontePadrao();
    Fonte.setPointSize(ATamanho);
    Fonte.setWeight(APeso);
    return Fonte;
}

} // namespace

TMenuBotaoFrame::TMenuBotaoFrame(QWidget *AOwner)
    : QWidget(AOwner)
{
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);

    pnlCabecalho = new TPainelSuperficie(this);
    pnlCabecalho->DefinirFundoDoPai(false);
    pnlCabecalho->DefinirCor(Qt::white);
    pnlCabecalho->DefinirCorFundo(Qt::white);
    pnlCabecalho->DefinirRaio(8);
    pnlCabecalho->setFixedHeight(AlturaCabecalho);
    auto *LayoutCabecalho = new QHBoxLayout(pnlCabecalho);
    LayoutCabecalho->setContentsMargins(EspacoCabecalho, 0, EspacoCabecalho, 0);
    LayoutCabecalho->setSpacing(0);

    btnPrincipal = new TBotao(pnlCabecalho);
    btnPrincipal->DefinirEstiloVisual(bsDiscreto);
    btnPrincipal->DefinirAlinhamento(Qt::AlignLeft);
    btnPrincipal->DefinirMargensImagem(MargensIcone);
    btnPrincipal->setFont(FonteEntrada(TamanhoFonteEntrada, QFont::Normal));
    // Ignored in both directions: a long caption must not widen the bar or stretch the header,
    // whose height is set by AtualizarAlturaCabecalho.
    btnPrincipal->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The font sizes stay as designed: a caption longer than one line breaks between words over up to three
    // (the longest sub-entries of the ERP tree need them at 1366 x 768); the bar is made wide enough for the
    // longest word (LarguraSemCortarPalavras).
    btnPrincipal->DefinirLinhasMaximas(LinhasMaximasLegenda);
    LayoutCabecalho->addWidget(btnPrincipal, 1);

    btnSubMenu = new TBotao(pnlCabecalho);
    btnSubMenu->DefinirEstiloVisual(bsDiscreto);
    // Tab passes over the arrow, since on a group the main button already does the same thing.
    btnSubMenu->setFocusPolicy(Qt::ClickFocus);
    btnSubMenu->setFixedWidth(LarguraBotaoSubMenu);
    btnSubMenu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    btnSubMenu->DefinirAlinhamentoImagem(Qt::AlignCenter);
    btnSubMenu->hide();
    LayoutCabecalho->addWidget(btnSubMenu);
    FLayout->addWidget(pnlCabecalho);

    pnlSubMenu = new QWidget(this);
    DefinirCorDeFundo(pnlSubMenu, Qt::white);
    FLayoutSubMenu = new QVBoxLayout(pnlSubMenu);
    // Every child keeps 2 pixels under it.
    FLayoutSubMenu->setContentsMargins(0, 0, 0, MargemInferiorSubBotao);
    FLayoutSubMenu->setSpacing(MargemInferiorSubBotao);
    FLayoutSubMenu->setAlignment(Qt::AlignTop);
    pnlSubMenu->hide();
    FLayout->addWidget(pnlSubMenu);

    connect(btnPrincipal, &QAbstractButton::clicked, this, &TMenuBotaoFrame::btnPrincipalClick);
    connect(btnSubMenu, &QAbstractButton::clicked, this, &TMenuBotaoFrame::btnSubMenuClick);

    // Comes last because it refreshes the colours, caption and height of the widgets created
    // above.
    Simples();
}

TMenuBotaoFrame::~TMenuBotaoFrame()
{
    // The pop-up (holding the submenu) goes with the entry, without calling back into it.
    if (FFlutuante) {
        disconnect(FFlutuante, nullptr, this, nullptr);
        delete FFlutuante.data();
    }
}

// The entry has no parent yet: it belongs to the caller until it is put in a layout or given to
// AdicionarSubBotao.
TMenuBotaoFrame *TMenuBotaoFrame::Novo()
{
    return new TMenuBotaoFrame(nullptr);
}

TMenuBotaoFrame *TMenuBotaoFrame::CodigoMenu(const QString &AValor)
{
    FCodigoMenu = AValor;
    return this;
}

TMenuBotaoFrame *TMenuBotaoFrame::Descricao(const QString &AValor)
{
    // The tooltip keeps the whole caption, which is the only place to read it while the bar is
    // collapsed and the button has no text.
    FDescricao = AValor;
    btnPrincipal->setToolTip(AValor);
    AtualizarVisual();
    return this;
}

TMenuBotaoFrame *TMenuBotaoFrame::Icone(const QString &ANome)
{
    FNomeIcone = ANome;
    AtualizarIcone();
    return this;
}

TMenuBotaoFrame *TMenuBotaoFrame::Icones(const TListaIcones *ALista)
{
    // Only the pointer is kept, and it is read again when the icon is refreshed, so the list must
    // outlive that use.
    FIcones = ALista;
    AtualizarIcone();
    return this;
}

TMenuBotaoFrame *TMenuBotaoFrame::Simples()
{
    FBotaoComposto = false;
    FecharSubMenu();
    AtualizarVisual();
    AtualizarAltura();
    return this;
}

TMenuBotaoFrame *TMenuBotaoFrame::Composto()
{
    FBotaoComposto = true;
    AtualizarVisual();
    AtualizarAltura();
    return this;
}

TMenuBotaoFrame *TMenuBotaoFrame::ComoFilho()
{
    if (FFilho)
        return this;
    FFilho = true;
    AtualizarIcone();
    AtualizarVisual();
    AtualizarAltura();
    return this;
}

// Takes the child into the submenu panel, which becomes its Qt parent and deletes it. A null child
// is ignored, and any other turns this entry into a group.
TMenuBotaoFrame *TMenuBotaoFrame::AdicionarSubBotao(TMenuBotaoFrame *ABotao)
{
    if (!ABotao)
        return this;
    FBotaoComposto = true;
    FLayoutSubMenu->addWidget(ABotao);
    ABotao->show();
    if (!ABotao->BotaoComposto())
        ABotao->Simples();
    // Must come before the height is read below: becoming a child changes the font and indent, and
    // so perhaps the number of caption lines.
    ABotao->ComoFilho();
    FSubBotoes.append(ABotao);
    // Signal to signal: a page's code and caption reach the top of the tree unchanged, through any
    // number of groups.
    connect(ABotao, &TMenuBotaoFrame::OnSelecionar, this, &TMenuBotaoFrame::OnSelecionar);
    connect(ABotao, &TMenuBotaoFrame::OnSubMenuAlterado, this, &TMenuBotaoFrame::SubBotaoAlterado);
    FAlturaSubMenu += ABotao->height() + MargemInferiorSubBotao;
    AtualizarVisual();
    AtualizarAltura();
    return this;
}

// The group shows its arrow at once, but ACriar runs only when the children are first needed.
// Until then ACodigos is all that Selecionar and DefinirHabilitado know of them, so it has to name
// the codes of deeper descendants too. A second call before that replaces the earlier codes and
// factory.
TMenuBotaoFrame *TMenuBotaoFrame::SubBotoesSobDemanda(const QStringList &ACodigos, TCriarSubBotoes ACriar)
{
    if (!ACriar)
        return this;
    FBotaoComposto = true;
    FCodigosPendentes = ACodigos;
    FCriarSubBotoes = std::move(ACriar);
    AtualizarVisual();
    AtualizarAltura();
    return this;
}

QList<TMenuBotaoFrame *> TMenuBotaoFrame::SubBotoes() const
{
    // Reading the children is a use of them: they are built as the group would build them when opened.
    const_cast<TMenuBotaoFrame *>(this)->CriarSubBotoesPendentes();
    return FSubBotoes;
}

void TMenuBotaoFrame::CriarSubBotoesPendentes()
{
    if (!FCriarSubBotoes)
        return;
    // The factory is taken out before it runs, so a nested call finds nothing pending and the
    // children cannot be built twice.
    const TCriarSubBotoes Criar = std::exchange(FCriarSubBotoes, {});
    FCodigosPendentes.clear();
    const QScopedValueRollback<bool> Ajustando(FAjustando, true);
    // The children take the state the group gave the ones it already had: width, bar collapsed, colours.
    for (TMenuBotaoFrame *SubBotao : Criar()) {
        AdicionarSubBotao(SubBotao);
        SubBotao->DefinirRecolhido(FRecolhido);
        if (FAzulDeAcao)
            SubBotao->AplicarAzulDeAcao();
        if (FLargura > 0)
            SubBotao->AjustarLargura(FLargura);
    }
    SomarAlturaSubMenu();
    AtualizarAltura();
}

bool TMenuBotaoFrame::TemCodigoPendente(const QString &ACodigoMenu) const
{
    for (const QString &Codigo : FCodigosPendentes)
        if (MesmoTextoASCII(Codigo, ACodigoMenu))
            return true;
    return false;
}

void TMenuBotaoFrame::AbrirSubMenu()
{
    if (FRecolhido || !FBotaoComposto || FSubMenuAberto)
        return;
    // Built before the flag is set, so the height worked out below already counts them.
    CriarSubBotoesPendentes();
    FSubMenuAberto = true;
    AtualizarVisual();
    AtualizarAltura();
    // Sent after the height is fixed, so a listener that lays the bar out reads the new size.
    emit OnSubMenuAlterado(true);
}

void TMenuBotaoFrame::FecharSubMenu()
{
    if (!FSubMenuAberto)
        return;
    FSubMenuAberto = false;
    AtualizarVisual();
    AtualizarAltura();
    emit OnSubMenuAlterado(false);
}

// Only a collapsed entry uses the pop-up. Children shown inside one are set as not collapsed, so a
// group among them opens inline there.
void TMenuBotaoFrame::AlternarSubMenu()
{
    if (FRecolhido)
        AbrirSubMenuFlutuante();
    else if (FSubMenuAberto)
        FecharSubMenu();
    else
        AbrirSubMenu();
}

void TMenuBotaoFrame::AbrirSubMenuFlutuante()
{
    // One pop-up at a time, and none while the reopening interval counted from the last closing
    // still runs.
    if (!FBotaoComposto || FFlutuante || DentroDoIntervaloReabertura(FFechadoEm))
        return;
    CriarSubBotoesPendentes();
    auto *Flutuante = new TMenuFlutuanteForm(this, FDescricao);
    FFlutuante = Flutuante;
    connect(Flutuante, &TMenuFlutuanteForm::AoFechar, this, &TMenuBotaoFrame::FlutuanteFechado);
    // In the pop-up the children show their captions, at the pop-up's width.
    for (TMenuBotaoFrame *SubBotao : std::as_const(FSubBotoes)) {
        SubBotao->DefinirRecolhido(false);
        SubBotao->AjustarLargura(LarguraFlutuante);
    }
    // Summed again because the pop-up's width may break captions differently, and Exibir is given
    // this height.
    SomarAlturaSubMenu();
    Flutuante->AdicionarConteudo(pnlSubMenu, TMenuFlutuanteForm::EspacoAdicional);
    pnlSubMenu->show();
    Flutuante->Exibir(this, LarguraFlutuante, FAlturaSubMenu);
}

void TMenuBotaoFrame::FlutuanteFechado(TMenuFlutuanteForm *AFlutuante)
{
    // A notice from a pop-up other than the current one must not pull the panel back.
    if (AFlutuante != FFlutuante)
        return;
    FFlutuante = nullptr;
    FFechadoEm = TiqueMenu();
    // The panel returns to this entry before the pop-up is deleted; otherwise the pop-up would
    // destroy it together with the children.
    pnlSubMenu->setParent(this);
    FLayout->addWidget(pnlSubMenu);
    pnlSubMenu->hide();
    for (TMenuBotaoFrame *SubBotao : std::as_const(FSubBotoes))
        SubBotao->DefinirRecolhido(FRecolhido);
    SomarAlturaSubMenu();
    // Deferred, because this runs inside a signal of the pop-up itself.
    AFlutuante->deleteLater();
}

void TMenuBotaoFrame::FecharSubMenuFlutuante()
{
    if (FFlutuante)
        FFlutuante->Fechar();
}

void TMenuBotaoFrame::btnPrincipalClick()
{
    if (FBotaoComposto)
        AlternarSubMenu();
    else
        emit OnSelecionar(FCodigoMenu, FDescricao);
}

void TMenuBotaoFrame::btnSubMenuClick()
{
    AlternarSubMenu();
}

// A child group that opens or closes inline changes the room this submenu needs.
void TMenuBotaoFrame::SubBotaoAlterado()
{
    SomarAlturaSubMenu();
    AtualizarAltura();
    // Reports this group's own open state, not the child's: listeners above see only that this
    // entry changed size.
    if (!FAjustando)
        emit OnSubMenuAlterado(FSubMenuAberto);
}

// Matches the panel's layout: three children of 40 pixels give 3 x (40 + 2) = 126, that is 120 of
// entries, two gaps of 2 and the bottom margin of 2.
void TMenuBotaoFrame::SomarAlturaSubMenu()
{
    int Altura = 0;
    for (const TMenuBotaoFrame *SubBotao : std::as_const(FSubBotoes))
        Altura += SubBotao->height() + MargemInferiorSubBotao;
    FAlturaSubMenu = Altura;
}

void TMenuBotaoFrame::AjustarLargura(int ALargura)
{
    // Whoever gives the width lays the entry out: no notice.
    const QScopedValueRollback<bool> Ajustando(FAjustando, true);
    FLargura = ALargura;
    // The children share the submenu's width, which is the entry's.
    for (TMenuBotaoFrame *SubBotao : std::as_const(FSubBotoes))
        SubBotao->AjustarLargura(ALargura);
    // Follows the children's adjustment, since a narrower width can add caption lines and make
    // them taller.
    SomarAlturaSubMenu();
    AtualizarAlturaCabecalho();
    AtualizarAltura();
}

// The header holds the caption's lines at the width last given (collapsed: the icon only). A change of height
// is told upwards so the group and the bar make room.
void TMenuBotaoFrame::AtualizarAlturaCabecalho()
{
    int Altura = AlturaCabecalho;
    if (!FRecolhido && FLargura > 0) {
        const QMargins Margens = pnlCabecalho->layout()->contentsMargins();
        // The room really left for the caption. A child group 240 wide has 240 - 52 - 8 - 42 = 138
        // pixels; a top-level page of the same width has 240 - 8 - 8 = 224.
        const int LarguraBotao =
            FLargura - Margens.left() - Margens.right() - (FBotaoComposto ? LarguraBotaoSubMenu : 0);
        Altura = std::max(AlturaCabecalho, btnPrincipal->AlturaLegenda(LarguraBotao));
    }
    // Stopping when nothing changed spares the groups above a needless new layout on each visual
    // refresh.
    if (Altura == FAlturaBotao)
        return;
    FAlturaBotao = Altura;
    pnlCabecalho->setFixedHeight(Altura);
    AtualizarAltura();
    if (!FAjustando)
        emit OnSubMenuAlterado(FSubMenuAberto);
}

void TMenuBotaoFrame::DefinirRecolhido(bool AValor)
{
    if (FRecolhido == AValor)
        return;
    // Done first, so the submenu panel can come back before the children take the new state.
    FecharSubMenuFlutuante();
    const QScopedValueRollback<bool> Ajustando(FAjustando, true);
    FRecolhido = AValor;
    // The bar lays itself out after a collapse: no notice needed.
    if (FRecolhido)
        FSubMenuAberto = false;
    AtualizarVisual();
    for (TMenuBotaoFrame *SubBotao : std::as_const(FSubBotoes))
        SubBotao->DefinirRecolhido(AValor);
    SomarAlturaSubMenu();
    AtualizarAltura();
}

void TMenuBotaoFrame::DefinirSelecionado(bool AValor)
{
    if (FSelecionado == AValor)
        return;
    FSelecionado = AValor;
    AtualizarVisual();
}

// Marks the entry with this code and clears the others, returning whether it is here or below.
// Pending children are built only if their codes include it, so selecting a page elsewhere leaves
// this group unbuilt.
bool TMenuBotaoFrame::Selecionar(const QString &ACodigoMenu)
{
    if (TemCodigoPendente(ACodigoMenu))
        CriarSubBotoesPendentes();
    const bool Proprio = MesmoTextoASCII(FCodigoMenu, ACodigoMenu);
    DefinirSelecionado(Proprio);
    bool EmFilho = false;
    for (TMenuBotaoFrame *SubBotao : std::as_const(FSubBotoes)) {
        // No early exit: the remaining children must still be visited to lose an earlier
        // selection.
        if (SubBotao->Selecionar(ACodigoMenu))
            EmFilho = true;
    }
    // Inner groups have opened by now, so the path to the page unfolds from the inside out. In a
    // collapsed bar AbrirSubMenu does nothing.
    if (EmFilho)
        AbrirSubMenu();
    return Proprio || EmFilho;
}

// Smallest width at which the longest word of the caption stays whole. With a 90-pixel word, a
// child page needs 52 + 8 + 90 = 150, and a top-level group with a 20-pixel icon needs 8 + 8 + 42
// + (20 + 8) + 90 = 176.
int TMenuBotaoFrame::LarguraSemCortarPalavras(const QString &ADescricao, bool AFilho, bool AComposto,
                                              const TListaIcones *AIcones, const QString &ANomeIcone)
{
    // A page's entry is drawn bold while selected; a group is never selected.
    const QFont Fonte = FonteEntrada(AFilho ? TamanhoFonteFilho : TamanhoFonteEntrada,
                                     AComposto ? QFont::Normal : QFont::Bold);
    int Palavra = 0;
    for (const QString &Texto : ADescricao.split(u' ', Qt::SkipEmptyParts))
        Palavra = std::max(Palavra, TBotao::LarguraLegenda(Texto, Fonte));
    const bool Icone = !AFilho && AIcones && AIcones->IndicePorNome(ANomeIcone) >= 0;
    return (AFilho ? RecuoFilho : EspacoCabecalho) + EspacoCabecalho + (AComposto ? LarguraBotaoSubMenu : 0) +
           (Icone ? AIcones->Tamanho() + MargensIcone.left() + MargensIcone.right() : 0) + Palavra;
}

// Stops at the first entry with the code and returns false if there is none. Pending children have
// to be built when they include it, as there is no widget to carry the state before that.
bool TMenuBotaoFrame::DefinirHabilitado(const QString &ACodigoMenu, bool AHabilitado)
{
    if (MesmoTextoASCII(FCodigoMenu, ACodigoMenu)) {
        setEnabled(AHabilitado);
        return true;
    }
    if (TemCodigoPendente(ACodigoMenu))
        CriarSubBotoesPendentes();
    for (TMenuBotaoFrame *SubBotao : std::as_const(FSubBotoes)) {
        if (SubBotao->DefinirHabilitado(ACodigoMenu, AHabilitado))
            return true;
    }
    return false;
}

void TMenuBotaoFrame::AplicarAzulDeAcao()
{
    // The flag is kept so that children built later on demand receive the same colours.
    FAzulDeAcao = true;
    for (TMenuBotaoFrame *SubBotao : std::as_const(FSubBotoes))
        SubBotao->AplicarAzulDeAcao();
    AtualizarVisual();
}

void TMenuBotaoFrame::AtualizarIcone()
{
    // Children show no icon.
    const TListaIcones *Lista = FFilho ? nullptr : FIcones;
    DefinirIconeBotao(btnPrincipal, Lista, FNomeIcone);
}

void TMenuBotaoFrame::AtualizarVisual()
{
    const int TamanhoFonte = FFilho ? TamanhoFonteFilho : TamanhoFonteEntrada;
    if (FAzulDeAcao) {
        pnlCabecalho->DefinirCor(CorPaleta(1));
        btnPrincipal->DefinirRaio(6);
        btnPrincipal->DefinirCorFundo(FSelecionado ? CorPaleta(12) : CorPaleta(1));
        btnPrincipal->DefinirCorTexto(FSelecionado ? CorPaleta(11) : CorPaleta(5));
        btnPrincipal->setFont(FSelecionado ? FonteSemibold(TamanhoFonte)
                                           : FonteEntrada(TamanhoFonte, QFont::Normal));
        btnSubMenu->DefinirCorFundo(CorPaleta(1));
        btnSubMenu->DefinirCorTexto(CorPaleta(5));
    } else {
        // Only a top-level entry tints its header when selected; a selected child shows it by text
        // colour and weight alone.
        pnlCabecalho->DefinirCor(FSelecionado && !FFilho ? CorCabecalhoSelecionado : QColor(Qt::white));
        btnPrincipal->DefinirCorTexto(FSelecionado ? CorLegendaSelecionada : CorTextoPadrao());
        btnPrincipal->setFont(FonteEntrada(TamanhoFonte, FSelecionado ? QFont::Bold : QFont::Normal));
    }

    auto *LayoutCabecalho = static_cast<QHBoxLayout *>(pnlCabecalho->layout());
    if (FRecolhido) {
        LayoutCabecalho->setContentsMargins(EspacoCabecalho, 0, EspacoCabecalho, 0);
        btnPrincipal->setText(QString());
        btnPrincipal->DefinirAlinhamentoImagem(Qt::AlignCenter);
        btnSubMenu->hide();
    } else {
        LayoutCabecalho->setContentsMargins(FFilho ? RecuoFilho : EspacoCabecalho, 0, EspacoCabecalho, 0);
        btnPrincipal->setText(FDescricao);
        btnPrincipal->DefinirAlinhamentoImagem(Qt::AlignLeft);
        btnSubMenu->setVisible(FBotaoComposto);
    }

    if (FBotaoComposto) {
        btnSubMenu->setText(QString());
        DefinirIconeBotao(btnSubMenu, ObterListaIconesPequena(),
                          FSubMenuAberto ? QStringLiteral("DESKTOP_ICONE_NAVEGACAO_SUBMENU_ABERTO")
                                         : QStringLiteral("DESKTOP_ICONE_NAVEGACAO_SUBMENU_FECHADO"));
        btnSubMenu->setToolTip(FSubMenuAberto ? QStringLiteral("Recolher submenu")
                                              : QStringLiteral("Abrir submenu"));
    }

    // While the submenu is in a pop-up, the pop-up shows it.
    if (!FFlutuante)
        pnlSubMenu->setVisible(FBotaoComposto && FSubMenuAberto);
    // Laid out now, as an aligned control is, so the caption's room is right before the next event.
    LayoutCabecalho->activate();
    // A selected caption is drawn bolder and may need a second line.
    AtualizarAlturaCabecalho();
}

void TMenuBotaoFrame::AtualizarAltura()
{
    // With a header of 40 and a submenu of 126, the entry is 40 closed and 166 open. Collapsing
    // clears FSubMenuAberto, so a submenu shown in the pop-up takes no room in the bar.
    setFixedHeight(FAlturaBotao + (FSubMenuAberto ? FAlturaSubMenu : 0));
}
