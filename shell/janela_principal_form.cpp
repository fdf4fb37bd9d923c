/*
 * Builds the main window and joins its header, side menu and tabbed pages to the current session.
 * CriarControles only lays out the panels; AoCriar then demands an authenticated session, fills
 * the panels and opens the first page. A menu key goes from the side menu to AbrirPaginaDoMenu,
 * which activates or creates a tab, and the active tab's key goes back to move the mark in the
 * menu. Logout, screen lock and re-authentication meet in EncerrarSessaoEEntrarNovamente when the
 * user gives up the session. The session manager is looked up again in each method, and work that
 * must wait for a running call to unwind is posted to the event loop.
 */
#include "shell/janela_principal_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/http/http.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/cursor_ampulheta.h"
#include "framework/ui/desenho.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base_auxiliar.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/selo.h"
#include "shell/abas_frame.h"
#include "shell/alterar_senha_form.h"
#include "shell/atualizacao_form.h"
#include "shell/bloqueio_tela_form.h"
#include "shell/caminho_inicial.h"
#include "shell/form_base_acesso.h"
#include "shell/icones_erp.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/login_form.h"
#include "shell/menu_erp.h"
#include "shell/menu_lateral_frame.h"
#include "shell/selecao_empresa_unidade_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QSpacerItem>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Marked and opened both at start and after a new login, so the key must exist in the menu as well
// as in the page registry.
const QString ChaveInicial = QStringLiteral("dashboard");
const QString ChaveVerificarAtualizacoes = QStringLiteral("verificar-atualizacoes");

// A floor, not a fixed size: AplicarLarguraMenuLateral widens the bar when the menu needs more.
constexpr int LarguraMenuExpandido = 240;
constexpr int LarguraMenuRecolhido = 72;
// The circle is drawn from x = 0 in a box of 40, so 6 pixels stay free between it and the name
// column.
constexpr int DiametroAvatar = 34;
constexpr int LarguraAvatar = 40;
constexpr int RecuoNomeUsuario = 4;
constexpr int MargemDireitaUsuario = 12;
// The user area and the unit badge grow with their texts up to these widths: at 1366 x 768, beside the logo
// (as wide as the side menu, about 273 pixels with the ERP tree), both at their widest still leave the tabs
// about 370 pixels. Beyond them the text ends in an ellipsis and the tooltip carries it whole.
constexpr int LarguraMinimaAreaUsuario = 220;
constexpr int LarguraMaximaAreaUsuario = 360;
constexpr int LarguraMaximaSeloUnidade = 360;
const QString DicaSeloUnidade = QStringLiteral("Unidade em que você está trabalhando.");

// A box the window paints itself and that reacts to a click (the avatar).
class TCaixaPintura final : public QWidget
{
public:
    using QWidget::QWidget;

    // Both callbacks are optional: without AoPintar nothing is drawn, without AoClicar a click
    // does nothing.
    std::function<void(QPainter &)> AoPintar;
    std::function<void()> AoClicar;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter pintor(this);
        if (AoPintar)
            AoPintar(pintor);
    }

    void mouseReleaseEvent(QMouseEvent *AEvento) override
    {
        // The click counts on release and only while the pointer is still inside, so dragging out
        // before letting go cancels it, as with a normal button.
        if (AEvento->button() == Qt::LeftButton && rect().contains(AEvento->position().toPoint()) && AoClicar)
            AoClicar();
    }
};

// Panels start with the parent's background switched off; the tab panel and the user panel switch
// it back on after creation.
TPainelSuperficie *NovoPainel(QWidget *APai, const QString &ANome)
{
    auto *painel = new TPainelSuperficie(APai);
    painel->setObjectName(ANome);
    painel->DefinirFundoDoPai(false);
    return painel;
}

} // namespace

QString TextoPerfilUsuario(bool AAdministradorSistema)
{
    return AAdministradorSistema ? QStringLiteral("Administrador do sistema")
                                 : QStringLiteral("Usuário do sistema");
}

QString InicialUsuario(const QString &ANome)
{
    const QString nome = Trim(ANome);
    if (nome.isEmpty())
        return QString();
    // A letter outside the basic plane takes two UTF-16 units; half of it would draw as garbage.
    const int tamanho =
        nome.at(0).isHighSurrogate() && nome.size() > 1 && nome.at(1).isLowSurrogate() ? 2 : 1;
    // Upper case is applied to the cut piece, so "  ana " gives "A", while a letter whose capital
    // is longer, such as "ß", gives two characters ("SS").
    return nome.left(tamanho).toUpper();
}

TJanelaPrincipalForm::TJanelaPrincipalForm(QWidget *AOwner)
    : TfrmFormBase(AOwner)
{
    // The application's main window, not a dialog over another one.
    setWindowFlags(Qt::Window);
}

TJanelaPrincipalForm::~TJanelaPrincipalForm()
{
    // The callback holds a pointer to this window and must not outlive it. The flag is set only
    // after AoCriar has installed it, so a window refused for lack of a session does not clear a
    // callback it never set.
    if (FReautenticacaoConectada) {
        if (TSessaoGerenciador *sessao = SessaoGerenciador())
            sessao->DefinirOnSolicitarReautenticacao(nullptr);
    }
    // Deleted here, while this class's members still exist; left to the QWidget base, the frame
    // would go only after they were destroyed.
    delete FWorkspace;
    FWorkspace = nullptr;
}

// --- Building ----------------------------------------------------------------------------------------------

void TJanelaPrincipalForm::CriarControles()
{
    // Creates the widgets and layouts that the steps of AoCriar look up and fill, such as the
    // layouts of the user, tab, side bar and content panels. Nothing here reads the session.
    TfrmFormBase::CriarControles();
    setObjectName(QStringLiteral("JanelaPrincipalForm"));
    setWindowTitle(QStringLiteral("Quelvora ERP"));
    resize(1220, 749);
    setMinimumSize(1100, 720);
    // The window opens maximized; the size set above is the one it returns to when the user
    // restores it.
    setWindowState(windowState() | Qt::WindowMaximized);

    auto *layoutJanela = new QVBoxLayout(this);
    layoutJanela->setContentsMargins(0, 0, 0, 0);
    layoutJanela->setSpacing(0);
    FpnlContainer = new QWidget(this);
    FpnlContainer->setObjectName(QStringLiteral("pnlContainer"));
    layoutJanela->addWidget(FpnlContainer);
    auto *layoutContainer = new QVBoxLayout(FpnlContainer);
    layoutContainer->setContentsMargins(0, 0, 0, 0);
    layoutContainer->setSpacing(0);

    // Header: logo at the left, user area at the right, the tab row in between, a line under all of them.
    FpnlCabecalho = NovoPainel(FpnlContainer, QStringLiteral("pnlCabecalho"));
    // The 52 pixels include the 1-pixel line at the bottom, which leaves 51 for the row with the
    // logo, tabs, badge and user area.
    FpnlCabecalho->setFixedHeight(52);
    layoutContainer->addWidget(FpnlCabecalho);
    auto *layoutCabecalho = new QVBoxLayout(FpnlCabecalho);
    layoutCabecalho->setContentsMargins(0, 0, 0, 0);
    layoutCabecalho->setSpacing(0);
    auto *linhaCabecalho = new QHBoxLayout;
    linhaCabecalho->setContentsMargins(0, 0, 0, 0);
    linhaCabecalho->setSpacing(0);
    layoutCabecalho->addLayout(linhaCabecalho, 1);
    FpnlCabecalhoLinha = NovoPainel(FpnlCabecalho, QStringLiteral("pnlCabecalhoLinha"));
    FpnlCabecalhoLinha->setFixedHeight(1);
    layoutCabecalho->addWidget(FpnlCabecalhoLinha);

    FpnlLogomarca = NovoPainel(FpnlCabecalho, QStringLiteral("pnlLogomarca"));
    // A provisional width: AplicarVisual sets 240 and AplicarLarguraMenuLateral then matches it to
    // the expanded side bar.
    FpnlLogomarca->setFixedWidth(292);
    linhaCabecalho->addWidget(FpnlLogomarca);
    auto *layoutLogomarca = new QHBoxLayout(FpnlLogomarca);
    layoutLogomarca->setContentsMargins(16, 6, 12, 6);
    layoutLogomarca->setSpacing(0);
    FimgLogomarca = new TImagemSvg(FpnlLogomarca);
    FimgLogomarca->setObjectName(QStringLiteral("imgLogomarca"));
    FimgLogomarca->DefinirCentralizada(true);
    FimgLogomarca->setToolTip(QStringLiteral("Quelvora ERP"));
    layoutLogomarca->addWidget(FimgLogomarca, 1);
    FlblProduto = new QLabel(QStringLiteral("ERP"), FpnlLogomarca);
    FlblProduto->setObjectName(QStringLiteral("lblProduto"));
    FlblProduto->setFixedWidth(36);
    FlblProduto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layoutLogomarca->addWidget(FlblProduto);

    FpnlAbasCabecalho = NovoPainel(FpnlCabecalho, QStringLiteral("pnlAbasCabecalho"));
    FpnlAbasCabecalho->DefinirFundoDoPai(true);
    auto *layoutAbas = new QVBoxLayout(FpnlAbasCabecalho);
    layoutAbas->setContentsMargins(0, 0, 0, 0);
    layoutAbas->setSpacing(0);
    // The only item of the row with a stretch factor, so the tabs take whatever width the logo,
    // the badge and the user area leave.
    linhaCabecalho->addWidget(FpnlAbasCabecalho, 1);

    FSeloUnidade = new TSelo(FpnlCabecalho);
    FSeloUnidade->setObjectName(QStringLiteral("SeloUnidade"));
    FSeloUnidade->DefinirLarguraMaxima(LarguraMaximaSeloUnidade);
    linhaCabecalho->addWidget(FSeloUnidade);
    // The layout owns the spacer once it is added; the field is kept only so that
    // AtualizarAreaUsuario can switch its width between 0 and 8.
    FEspacoSelo = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    linhaCabecalho->addSpacerItem(FEspacoSelo);

    FpnlUsuario = NovoPainel(FpnlCabecalho, QStringLiteral("pnlUsuario"));
    FpnlUsuario->setFixedWidth(LarguraMinimaAreaUsuario);
    FpnlUsuario->DefinirFundoDoPai(true);
    auto *layoutUsuario = new QHBoxLayout(FpnlUsuario);
    layoutUsuario->setContentsMargins(0, 0, MargemDireitaUsuario, 0);
    layoutUsuario->setSpacing(0);
    linhaCabecalho->addWidget(FpnlUsuario);

    // Body: the side bar and the content.
    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    layoutContainer->addLayout(corpo, 1);
    FpnlSidebar = NovoPainel(FpnlContainer, QStringLiteral("pnlSidebar"));
    auto *layoutSidebar = new QVBoxLayout(FpnlSidebar);
    layoutSidebar->setContentsMargins(0, 0, 0, 0);
    layoutSidebar->setSpacing(0);
    corpo->addWidget(FpnlSidebar);
    FpnlConteudo = NovoPainel(FpnlContainer, QStringLiteral("pnlConteudo"));
    auto *layoutConteudo = new QVBoxLayout(FpnlConteudo);
    layoutConteudo->setContentsMargins(0, 0, 0, 0);
    layoutConteudo->setSpacing(0);
    corpo->addWidget(FpnlConteudo, 1);
}

void TJanelaPrincipalForm::AoCriar()
{
    TfrmFormBase::AoCriar();
    // Checked before anything is connected or filled, because the steps below read the user, the
    // permissions and the unit from the session.
    TSessaoGerenciador *sessao = SessaoGerenciador();
    if (!sessao || !sessao->EstaAutenticado())
        throw EInvalidOpException(QStringLiteral("O formulário principal exige uma sessão autenticada."));
    // The lambda captures this window, so the destructor has to remove it; the flag below tells
    // the destructor that there is something to remove.
    sessao->DefinirOnSolicitarReautenticacao([this] { return SolicitarReautenticacao(); });
    FReautenticacaoConectada = true;

    // The order matters: the user area must exist before it is updated, the menu must exist before
    // it is configured, and both the work area and the configured menu must be there before the
    // first page is marked and opened.
    AplicarVisual();
    CriarAreaUsuario();
    AtualizarAreaUsuario();
    CriarWorkspace();
    FMenuLateralRecolhido = false;
    CriarMenuLateral();
    ConfigurarMenuLateral();
    FMenuLateral->Selecionar(ChaveInicial);
    AbrirPaginaDoMenu(ChaveInicial);
    // Comes last, so it is reached only when all the steps above have succeeded.
    DefinirFormularioPrincipal(this);
}

void TJanelaPrincipalForm::AplicarVisual()
{
    DefinirCorDeFundo(this, CorPaleta(0));
    DefinirCorDeFundo(FpnlContainer, CorPaleta(0));
    FpnlConteudo->DefinirCor(CorPaleta(0));
    FpnlSidebar->DefinirCor(CorPaleta(1));
    FpnlCabecalho->DefinirCor(CorPaleta(1));
    // Starting widths only; ConfigurarMenuLateral, later in AoCriar, replaces both through
    // AplicarLarguraMenuLateral.
    FpnlSidebar->setFixedWidth(LarguraMenuExpandido);
    FpnlLogomarca->setFixedWidth(LarguraMenuExpandido);
    FpnlConteudo->layout()->setContentsMargins(0, 0, 0, 0);
    FpnlLogomarca->DefinirCor(CorPaleta(9));
    FpnlCabecalhoLinha->DefinirCor(CorPaleta(6));

    QFont fonteProduto = FlblProduto->font();
    fonteProduto.setBold(true);
    fonteProduto.setPixelSize(16);
    FlblProduto->setFont(fonteProduto);
    DefinirCorDoTexto(FlblProduto, QColor(0x23, 0xC9, 0x83));

    CarregarLogomarca(*FimgLogomarca->Figura(), QStringLiteral("QUELVORA_LOGOMARCA_ERP"));
}

// --- User area ---------------------------------------------------------------------------------------------

void TJanelaPrincipalForm::CriarAreaUsuario()
{
    auto *avatar = new TCaixaPintura(FpnlUsuario);
    avatar->setObjectName(QStringLiteral("AvatarUsuario"));
    avatar->setFixedWidth(LarguraAvatar);
    avatar->setCursor(Qt::PointingHandCursor);
    // The box has no logic of its own: it calls back into the window, which reads the user's name
    // at each repaint.
    avatar->AoPintar = [this](QPainter &APintor) { DesenharAvatar(APintor); };
    avatar->AoClicar = [this] { ExibirMenuUsuario(); };
    FAvatarUsuario = avatar;
    FpnlUsuario->layout()->addWidget(avatar);

    auto *colunaBotao = new QVBoxLayout;
    colunaBotao->setContentsMargins(RecuoNomeUsuario, 8, 0, 8);
    FBotaoUsuario = new TBotao(FpnlUsuario);
    FBotaoUsuario->setObjectName(QStringLiteral("BotaoUsuario"));
    FBotaoUsuario->DefinirEstiloVisual(bsDiscreto);
    // Without a focus policy, a click on the name does not take the keyboard focus from the field
    // being edited in a page.
    FBotaoUsuario->setFocusPolicy(Qt::NoFocus);
    FBotaoUsuario->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Lets the layout squeeze the button below its natural width, which is needed when a long name
    // meets the maximum width of the user area.
    FBotaoUsuario->setMinimumSize(0, 0);
    DefinirIconeBotao(FBotaoUsuario, ObterListaIconesPequena(),
                      QStringLiteral("DESKTOP_ICONE_NAVEGACAO_SUBMENU_ABERTO"));
    FBotaoUsuario->DefinirAlinhamentoImagem(Qt::AlignRight);
    FBotaoUsuario->DefinirMargensImagem(QMargins(6, 0, 0, 0));
    connect(FBotaoUsuario, &QPushButton::clicked, this, [this] { ExibirMenuUsuario(); });
    colunaBotao->addWidget(FBotaoUsuario);
    // The cast relies on CriarControles having given pnlUsuario a horizontal layout; change both
    // together.
    static_cast<QHBoxLayout *>(FpnlUsuario->layout())->addLayout(colunaBotao, 1);

    FMenuUsuario = new TMenuUsuario(this);
    connect(FMenuUsuario, &TMenuUsuario::OnAcao, this,
            [this](TMenuUsuarioAcao AAcao) { MenuUsuarioAcao(AAcao); });
}

// Brings the name, the width, the avatar and the unit badge in line with the session. Runs at
// start, after a new login and after a re-authentication; without a session it leaves the last
// texts in place.
void TJanelaPrincipalForm::AtualizarAreaUsuario()
{
    const TSessaoGerenciador *sessao = SessaoGerenciador();
    if (!sessao)
        return;
    FBotaoUsuario->setText(sessao->NomeUsuario());
    FBotaoUsuario->setToolTip(sessao->NomeUsuario() + QStringLiteral("\r\n") + TextoPerfil());
    // The sum is avatar 40, gap 4, the button's ideal width and margin 12, held between 220 and
    // 360. A button of 100 sums to 156 and gets 220, one of 200 gets 256, and one of 400 sums to
    // 456 and gets 360.
    FpnlUsuario->setFixedWidth(
        std::clamp(LarguraAvatar + RecuoNomeUsuario + FBotaoUsuario->LarguraIdeal() + MargemDireitaUsuario,
                   LarguraMinimaAreaUsuario, LarguraMaximaAreaUsuario));
    // The painted letter is not a property of the widget, so a changed name shows only after a
    // repaint is requested.
    FAvatarUsuario->update();

    // With fewer than two units there is no choice to remind the user of, so text, tooltip and
    // spacing are all cleared; each must be reset, as an earlier session may have filled them.
    if (sessao->QuantidadeUnidadesDisponiveis() < 2) {
        FSeloUnidade->DefinirTexto(QString());
        FSeloUnidade->setToolTip(QString());
        FEspacoSelo->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    } else {
        // Code "01", unit "Centro" and company "Empresa A" give "01 - Centro · Empresa A".
        FSeloUnidade->DefinirTexto(sessao->CodigoUnidadeOper() + QStringLiteral(" - ") +
                                   sessao->NomeUnidadeOper() + QStringLiteral(" \u00B7 ") +
                                   sessao->NomeEmpresa());
        // A shortened badge tells its whole text in the tooltip.
        FSeloUnidade->setToolTip(FSeloUnidade->TextoVisivel() == FSeloUnidade->Texto()
                                     ? DicaSeloUnidade
                                     : FSeloUnidade->Texto() + QStringLiteral("\r\n") + DicaSeloUnidade);
        FEspacoSelo->changeSize(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    }
    // QSpacerItem::changeSize does not notify its layout; without this call the new spacing would
    // wait for the next unrelated relayout.
    FpnlCabecalho->layout()->invalidate();
}

int TJanelaPrincipalForm::MargemDireitaSelo() const
{
    return FEspacoSelo ? FEspacoSelo->sizeHint().width() : 0;
}

// A missing session counts as an ordinary user, never as an administrator.
QString TJanelaPrincipalForm::TextoPerfil() const
{
    const TSessaoGerenciador *sessao = SessaoGerenciador();
    return TextoPerfilUsuario(sessao && sessao->UsuarioEAdministradorSistema());
}

QString TJanelaPrincipalForm::TextoContexto() const
{
    const TSessaoGerenciador *sessao = SessaoGerenciador();
    if (!sessao)
        return QString();
    // The company comes first here, unlike in the badge: "Empresa A / 01 - Centro". It is given
    // whatever the number of units.
    return sessao->NomeEmpresa() + QStringLiteral(" / ") + sessao->CodigoUnidadeOper() +
           QStringLiteral(" - ") + sessao->NomeUnidadeOper();
}

void TJanelaPrincipalForm::DesenharAvatar(QPainter &APintor)
{
    const QRect caixa = FAvatarUsuario->rect();
    const QColor corCabecalho = FpnlCabecalho->Cor();
    APintor.fillRect(caixa, corCabecalho);
    const int diametro = DiametroAvatar;
    // In a box 51 pixels high the circle starts at y = (51 - 34) / 2 = 8, and the radius of 17
    // turns the square into a full circle.
    const QRect circulo(0, (caixa.height() - diametro) / 2, diametro, diametro);
    PreencherRetanguloArredondado(APintor, circulo, diametro / 2, corCabecalho, QColor(0xE6, 0xF7, 0xEF),
                                  true);

    const TSessaoGerenciador *sessao = SessaoGerenciador();
    const QString inicial = InicialUsuario(sessao ? sessao->NomeUsuario() : QString());
    // A blank name or a missing session leaves the coloured circle without a letter.
    if (inicial.isEmpty())
        return;
    QFont fonte;
    fonte.setFamilies(FamiliasFontePadrao());
    fonte.setPointSize(12);
    fonte.setBold(true);
    APintor.setFont(fonte);
    APintor.setPen(QColor(0x10, 0x28, 0x2E));
    APintor.drawText(circulo, Qt::AlignCenter | Qt::TextSingleLine, inicial);
}

void TJanelaPrincipalForm::ExibirMenuUsuario()
{
    const TSessaoGerenciador *sessao = SessaoGerenciador();
    // The texts are read from the session at each opening, so the menu needs no refresh when the
    // user or the unit changes.
    FMenuUsuario->Exibir(FpnlUsuario, sessao ? sessao->NomeUsuario() : QString(), TextoPerfil(),
                         TextoContexto());
}

void TJanelaPrincipalForm::MenuUsuarioAcao(TMenuUsuarioAcao AAcao)
{
    switch (AAcao) {
    case muAlterarSenha:
        if (TfrmAlterarSenha::AlterarSenhaSessaoAtual(this))
            MostrarInformacao(this, QStringLiteral("Senha alterada com sucesso."));
        break;
    case muBloquearTela: {
        bool solicitouEncerrar = false;
        // Both conditions are needed: the logout runs only when the lock screen returned false and
        // the user also asked there to end the session.
        if (!TBloqueioTelaForm::Executar(solicitouEncerrar) && solicitouEncerrar)
            EncerrarSessaoEEntrarNovamente();
        break;
    }
    case muEncerrarSessao:
        EncerrarSessaoEEntrarNovamente();
        break;
    }
}

// --- Side menu and work area -------------------------------------------------------------------------------

void TJanelaPrincipalForm::CriarWorkspace()
{
    // Called at start and again by ReiniciarAreaTrabalho, so everything tied to the frame,
    // including the signal connection, is made here.
    FWorkspace = new TAbasFrame(FpnlConteudo);
    FWorkspace->AplicarAzulDeAcao();
    FpnlConteudo->layout()->addWidget(FWorkspace);
    // The tab row lives in the header; the frame keeps laying it out where it is.
    TPainelSuperficie *linhaAbas = FWorkspace->pnlAbas();
    linhaAbas->setParent(FpnlAbasCabecalho);
    // The height limits the row brought along are lifted so that it fills the header instead.
    linhaAbas->setMinimumHeight(0);
    linhaAbas->setMaximumHeight(QWIDGETSIZE_MAX);
    FpnlAbasCabecalho->layout()->addWidget(linhaAbas);
    // Changing a widget's parent hides it, so the row has to be shown again.
    linhaAbas->show();
    // The side menu marks the page in view: a page closed, or another tab chosen, moves the mark with it.
    connect(FWorkspace, &TAbasFrame::OnAtivarPagina, this, [this] {
        // AoCriar creates the work area before the side menu, so the menu may still be null when a
        // page is activated.
        if (FMenuLateral && FWorkspace)
            FMenuLateral->Selecionar(FWorkspace->ChavePaginaAtiva());
    });
}

void TJanelaPrincipalForm::CriarMenuLateral()
{
    FMenuLateral = new TMenuLateralFrame(FpnlSidebar);
    FMenuLateral->setObjectName(QStringLiteral("MenuLateral"));
    FpnlSidebar->layout()->addWidget(FMenuLateral);
    connect(FMenuLateral, &TMenuLateralFrame::OnSelecionar, this,
            [this](const QString &ACodigoMenu, const QString &) { MenuLateralSelecionar(ACodigoMenu); });
    connect(FMenuLateral, &TMenuLateralFrame::OnAlternarRecolhida, this, [this] { AlternarMenuLateral(); });
}

// Rebuilds the whole menu from the session's current permissions. Runs at start, after a new login
// and, posted, after a re-authentication. Without a session it passes an empty permission list and
// no administrator right.
void TJanelaPrincipalForm::ConfigurarMenuLateral()
{
    const TSessaoGerenciador *sessao = SessaoGerenciador();
    const TMenuItensLista arvore = CriarMenuERP();
    FMenuLateral->AplicarAzulDeAcao();
    FMenuLateral->Configurar(&arvore, nullptr, sessao ? sessao->Permissoes() : QStringList(),
                             sessao && sessao->UsuarioEAdministradorSistema(), ObterListaIconesMenu(),
                             nullptr, QString());
    // Other permissions, other captions: the width follows them.
    AplicarLarguraMenuLateral();
}

void TJanelaPrincipalForm::AplicarLarguraMenuLateral()
{
    // Expanded, the bar is the designed 240 pixels, or as wide as its longest word needs; the logo above
    // keeps its edge.
    const int Expandida = std::max(LarguraMenuExpandido, FMenuLateral->LarguraExpandidaNecessaria());
    // If the longest word needs 273 pixels, the logo and the expanded bar both get max(240, 273) =
    // 273. Collapsed, the bar drops to 72 while the logo stays at 273, so the tabs do not shift.
    FpnlLogomarca->setFixedWidth(Expandida);
    FpnlSidebar->setFixedWidth(FMenuLateralRecolhido ? LarguraMenuRecolhido : Expandida);
    FMenuLateral->DefinirRecolhida(FMenuLateralRecolhido);
}

// AoCriar resets the flag but ReiniciarAreaTrabalho does not, so the user's collapsed menu
// survives a new login in the same window.
void TJanelaPrincipalForm::AlternarMenuLateral()
{
    FMenuLateralRecolhido = !FMenuLateralRecolhido;
    AplicarLarguraMenuLateral();
}

void TJanelaPrincipalForm::MenuLateralSelecionar(const QString &ACodigoMenu)
{
    // Marked while the page opens (its first search may take a moment), then the page in view: a key that
    // opens no page (a command, a page not registered) leaves the mark where it was.
    FMenuLateral->Selecionar(ACodigoMenu);
    // Opening a page may run code that destroys this window, so the scope guard tests the QPointer
    // before it touches any member. The guard also runs when AbrirPaginaDoMenu throws, which puts
    // the mark back after a failed opening.
    const QPointer<TJanelaPrincipalForm> guarda(this);
    const auto marcarPaginaAtiva = qScopeGuard([this, guarda] {
        if (guarda && FMenuLateral && FWorkspace)
            FMenuLateral->Selecionar(FWorkspace->ChavePaginaAtiva());
    });
    AbrirPaginaDoMenu(ACodigoMenu);
}

void TJanelaPrincipalForm::AbrirPaginaDoMenu(const QString &AChave)
{
    if (AChave == ChaveVerificarAtualizacoes) {
        ExecutarVerificacaoAtualizacoes();
        return;
    }
    // Tried before the registry, so choosing an entry whose page is already open goes to that tab
    // instead of building a second form.
    if (FWorkspace->AtivarPagina(AChave))
        return;
    TSessaoGerenciador *sessao = SessaoGerenciador();
    TJanelaPrincipalPagina pagina;
    // False means that no page was made, and there is then nothing to free. On success the page
    // data, with a form not yet owned by a tab, comes back in pagina.
    if (!TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            AChave, this, sessao ? sessao->ClienteHTTP() : nullptr, SessaoContextoAutenticado(),
            sessao ? sessao->Permissoes() : QStringList(), sessao && sessao->UsuarioEAdministradorSistema(),
            pagina))
        return;
    // The tab strip may already have freed the form when it fails; the guard knows.
    const QPointer<QWidget> formulario(pagina.Formulario);
    try {
        FWorkspace->AbrirPagina(pagina.CodigoMenu, pagina.Titulo, pagina.Formulario, pagina.Fechavel);
    } catch (...) {
        // If the form is already gone the pointer is null, and deleting null does nothing, so the
        // form is never freed twice.
        delete formulario.data();
        throw;
    }
}

void TJanelaPrincipalForm::ExecutarVerificacaoAtualizacoes()
{
    // An update ends the program: every open page is asked first, and a page that refuses keeps everything
    // as it was.
    if (!CloseQuery())
        return;
    // A false result leaves the program running with its pages open; only a true one goes on to
    // end it.
    if (!TAtualizacaoForm::Executar(this, ProdutoAplicativo(), QStringLiteral("Quelvora ERP"),
                                    ArquivoAplicativo(), ArquivoAtualizador(), VersaoPublicaAplicativo(),
                                    QStringLiteral("v1"), BuildAplicativo()))
        return;
    // The updater waits for this process to end before it installs.
    FFecharSemPerguntar = true;
    // The pages have already agreed above; with the flag set first, closeEvent does not ask them a
    // second time.
    close();
    EncerrarPrograma();
}

void TJanelaPrincipalForm::ReiniciarAreaTrabalho()
{
    delete FWorkspace;
    // Cleared before CriarWorkspace runs: if that throws, the destructor must not delete the old
    // frame again.
    FWorkspace = nullptr;
    CriarWorkspace();
    AtualizarAreaUsuario();
    ConfigurarMenuLateral();
    FMenuLateral->Selecionar(ChaveInicial);
    AbrirPaginaDoMenu(ChaveInicial);
}

// --- Logout and new login ----------------------------------------------------------------------------------

void TJanelaPrincipalForm::EncerrarSessaoEEntrarNovamente()
{
    // The messages are kept in variables and shown after the block below, once the hourglass is
    // gone and the user area is enabled again.
    QString aviso;
    QString erro;
    {
        // Keeps a second click on the user area from starting another logout should events be
        // handled during the call.
        FpnlUsuario->setEnabled(false);
        const TCursorAmpulheta ampulheta;
        try {
            if (TSessaoGerenciador *sessao = SessaoGerenciador())
                sessao->EncerrarSessao();
        } catch (const EHTTPErro &E) {
            aviso = QStringLiteral("Não foi possível avisar a API sobre o logout.\r\n"
                                   "A sessão local foi encerrada mesmo assim.\r\n") +
                    E.Message();
        } catch (const EAbort &) {
            // Nothing to tell; the local session is cleared all the same.
        } catch (...) {
            // The local session is already cleared: letting the error go on would leave this window open
            // without a session. The user reads it and logs in again.
            erro = MensagemDaExcecao(std::current_exception());
        }
        // Reached on every path, since the handlers above catch each exception and none rethrows.
        FpnlUsuario->setEnabled(true);
    }
    if (!aviso.isEmpty())
        MostrarAviso(this, aviso);
    if (!erro.isEmpty())
        MostrarErro(this, erro);

    // Hidden rather than destroyed: the same window is the parent of the login dialog and is shown
    // again, with a new work area, if the login succeeds.
    hide();
    if (EntrarNovamente()) {
        ReiniciarAreaTrabalho();
        show();
        return;
    }
    FFecharSemPerguntar = true;
    close();
    EncerrarPrograma();
}

QDialog *TJanelaPrincipalForm::CriarFormularioLogin()
{
    return CriarFormulario<TfrmLoginForm>(this);
}

void TJanelaPrincipalForm::EncerrarPrograma()
{
    QCoreApplication::quit();
}

// True only when the login, the choice of company and unit and the final check have all succeeded.
// With any other outcome the caller closes the window and ends the program.
bool TJanelaPrincipalForm::EntrarNovamente()
{
    {
        // The block destroys the login dialog before the unit selection opens. The window is also
        // its parent, but a child deleted early removes itself from the parent, so it is not freed
        // twice.
        const std::unique_ptr<QDialog> login(CriarFormularioLogin());
        if (ExecutarModal(login.get()) != QDialog::Accepted)
            return false;
    }
    TSessaoGerenciador *sessao = SessaoGerenciador();
    // An accepted dialog is not enough: the session must be authenticated and must not be a first
    // access.
    if (!sessao || !sessao->EstaAutenticado() || sessao->PrimeiroAcesso())
        return false;
    try {
        if (!TSelecaoEmpresaUnidadeForm::SelecionarContextoAcesso())
            return false;
    } catch (...) {
        MostrarErro(this, MensagemDaExcecao(std::current_exception()));
        // The login has already succeeded by now, so the session is cleared rather than left
        // authenticated without a company and unit.
        sessao->LimparSessao();
        return false;
    }
    return sessao->PossuiAcessoEContexto();
}

// --- Re-authentication -------------------------------------------------------------------------------------

TSessaoResultadoReautenticacao TJanelaPrincipalForm::SolicitarReautenticacao()
{
    if (QThread::currentThread() != thread()) {
        // A remote operation's worker thread found the session expired. No window may be shown from it, and
        // waiting there for the GUI would deadlock on the session's token lock, which the dialog's own call
        // needs: that operation is abandoned and the user is asked on the GUI thread.
        QMetaObject::invokeMethod(
            this, [this] { ReautenticarForaDaChamada(); }, Qt::QueuedConnection);
        // The worker gets this answer even if the user authenticates a moment later, so its
        // operation is not resumed and has to be started again.
        return rrsSessaoEncerrada;
    }
    return ReautenticarNaTela();
}

// Shows a dialog, so it must run on the GUI thread; SolicitarReautenticacao sees to that. The
// follow-ups are posted with the window as context object, so Qt drops them if the window is
// destroyed first.
TSessaoResultadoReautenticacao TJanelaPrincipalForm::ReautenticarNaTela()
{
    bool solicitouEncerrar = false;
    if (TBloqueioTelaForm::ExecutarReautenticacao(solicitouEncerrar)) {
        AtualizarAreaUsuario();
        // The permissions may have changed. The side menu is rebuilt once the interrupted call has unwound:
        // that call may have started from one of the menu's own entries, which the rebuild frees.
        QMetaObject::invokeMethod(
            this, [this] { ConfigurarMenuLateral(); }, Qt::QueuedConnection);
        return rrsReautenticado;
    }
    // The logout is posted as well, because it deletes or closes the very pages from which the
    // interrupted call may have come.
    if (solicitouEncerrar)
        QMetaObject::invokeMethod(
            this, [this] { EncerrarSessaoSolicitada(); }, Qt::QueuedConnection);
    return rrsSessaoEncerrada;
}

void TJanelaPrincipalForm::ReautenticarForaDaChamada()
{
    // Several operations may have failed at once: one question is enough.
    if (FReautenticacaoPendente)
        return;
    // Time passes between the posting and this call; if the session has been ended meanwhile,
    // there is nothing left to authenticate again.
    TSessaoGerenciador *sessao = SessaoGerenciador();
    if (!sessao || !sessao->EstaAutenticado())
        return;
    // If three workers fail together, the first posted call opens the dialog; the other two, when
    // handled in the dialog's event loop, find the flag set and return. It is used on the GUI
    // thread only, so a plain bool is enough.
    FReautenticacaoPendente = true;
    struct TLiberar
    {
        bool &Pendente;
        // Clearing in a destructor also covers an exception from the dialog; a flag left set would
        // silence every later request.
        ~TLiberar() { Pendente = false; }
    } liberar{FReautenticacaoPendente};
    // The result is dropped, because the worker that asked has already received its answer.
    ReautenticarNaTela();
}

void TJanelaPrincipalForm::EncerrarSessaoSolicitada()
{
    // The local session is cleared first, and then the path of the menu's own logout is taken, so
    // the new login and the rebuilding stay in one place.
    if (TSessaoGerenciador *sessao = SessaoGerenciador())
        sessao->LimparSessao();
    EncerrarSessaoEEntrarNovamente();
}

// --- Closing -----------------------------------------------------------------------------------------------

bool TJanelaPrincipalForm::CloseQuery()
{
    // Tested before the pages, so a close already decided by a logout or an update cannot be
    // refused by one of them.
    if (FFecharSemPerguntar)
        return true;
    // Without a work area there is no page to ask, and the window may close.
    return !FWorkspace || FWorkspace->PodeFechar();
}

void TJanelaPrincipalForm::closeEvent(QCloseEvent *AEvento)
{
    if (!CloseQuery()) {
        // Ignoring the event is what keeps the window open; the base class is not called in that
        // case.
        AEvento->ignore();
        return;
    }
    TfrmFormBase::closeEvent(AEvento);
}

void TJanelaPrincipalForm::keyPressEvent(QKeyEvent *AEvento)
{
    // A dialog hides itself on Esc; the main window must not vanish past its close query.
    if (AEvento->key() == Qt::Key_Escape) {
        AEvento->ignore();
        return;
    }
    TfrmFormBase::keyPressEvent(AEvento);
}
