/*
 * Gives CRUD pages their common frame: a list card and an edit card that take turns in crpCrud,
 * over a footer of action buttons. Controls are built in CriarControles and must exist before
 * AoCriar styles them and sets the starting state. From then on FEstadoCrud drives the page:
 * MudarEstado swaps the cards, the read-only mode and the badges, and AtualizarAcoes derives what
 * the buttons show and allow from state, permissions and the busy flag. Clicks and KeyDown
 * shortcuts meet in the same handlers, which call the page's own steps, such as CarregarRegistro,
 * PesquisarPagina and SalvarRegistro. Small scope objects restore the focus and the busy flag even
 * when a step throws.
 */
#include "framework/ui/form_base_crud.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/http/http.h"
#include "framework/ui/botao.h"
#include "framework/ui/botao_acoes.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/estilo_consulta.h"
#include "framework/ui/form_base.h"
#include "framework/ui/grade.h"
#include "framework/ui/icones.h"
#include "framework/ui/modo_leitura.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/rolagem.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayoutItem>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Indices of the CRUD action catalogue.
constexpr int AcaoNovo = 0;
constexpr int AcaoEditar = 1;
constexpr int AcaoSalvar = 2;
constexpr int AcaoCancelar = 3;
constexpr int AcaoExcluir = 4;
constexpr int AcaoPesquisar = 5;
constexpr int AcaoFechar = 9;
// The values are catalogue positions handed to ConfigurarBotaoCrud, not a running count or the
// footer order, so closing the gaps between them would select other entries.
constexpr int AcaoVoltar = 11;

constexpr int MargemSelo = 8;
// Name of the dynamic property that keeps a control's left margin on the control itself.
// MontarGrupoIdentificacao can therefore throw the layout away and rebuild it with the same
// spacings.
const char *const PropriedadeMargemEsquerda = "MargemEsquerda";

TPainelSuperficie *NovoPainel(QWidget *APai, const char *ANome)
{
    return Nomeado(new TPainelSuperficie(APai), ANome);
}

QFont FonteBotoes()
{
    QFont fonte;
    fonte.setFamilies(FamiliasFontePadrao());
    // Set in pixels, the same unit as the fixed height of 40 in NovoBotao, so caption and button
    // keep their proportion.
    fonte.setPixelSize(19);
    return fonte;
}

TBotao *NovoBotao(QWidget *APai, const char *ANome, const QString &ALegenda, int ALargura)
{
    auto *botao = Nomeado(new TBotao(APai), ANome);
    botao->setText(ALegenda);
    botao->setFixedSize(ALargura, 40);
    botao->setFont(FonteBotoes());
    botao->DefinirMargensImagem(QMargins(0, 0, 8, 0));
    return botao;
}

// The page's cards (the list and the edit card): the card shown is the only one its size depends on. A
// QStackedWidget asks every card for its size hints, so a page opened on its list would lay out its whole
// edit card (every section's labels and fields measured, their fonts loaded) only to learn a size nothing
// uses while that card is hidden: the page fills its tab and the cards take whatever the page gives them.
class TCartoesPagina final : public QStackedWidget
{
public:
    explicit TCartoesPagina(QWidget *APai)
        : QStackedWidget(APai)
    {
        // The hints follow the card shown.
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }

    // As the stacked layout takes the card shown: a direction its policy ignores counts as none.
    QSize sizeHint() const override
    {
        const QWidget *cartao = currentWidget();
        if (!cartao)
            return QStackedWidget::sizeHint();
        // Example: a card hinting 600x400 with an Ignored horizontal policy counts as 0x400, and
        // only then are the margins of the stack added.
        QSize tamanho = cartao->sizeHint();
        if (cartao->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            tamanho.setWidth(0);
        if (cartao->sizePolicy().verticalPolicy() == QSizePolicy::Ignored)
            tamanho.setHeight(0);
        return ComMargens(tamanho);
    }
    QSize minimumSizeHint() const override
    {
        QWidget *cartao = currentWidget();
        // The temporary QWidgetItem applies Qt's own layout rules for a minimum (explicit minimum,
        // size hint, policy) instead of repeating them here. It does not own the widget, so its
        // end leaves the card alone.
        return cartao ? ComMargens(QWidgetItem(cartao).minimumSize()) : QStackedWidget::minimumSizeHint();
    }
    bool hasHeightForWidth() const override
    {
        const QWidget *cartao = currentWidget();
        return cartao && cartao->hasHeightForWidth();
    }
    int heightForWidth(int ALargura) const override
    {
        const QWidget *cartao = currentWidget();
        if (!cartao || !cartao->hasHeightForWidth())
            return -1;
        const QMargins margens = contentsMargins();
        // The card is narrower than the stack by the side margins. With margins of 10 all round, a
        // width of 500 asks the card for its height at 480 and adds 20 to the answer.
        return cartao->heightForWidth(ALargura - margens.left() - margens.right()) + margens.top() +
               margens.bottom();
    }

private:
    QSize ComMargens(QSize ATamanho) const
    {
        const QMargins margens = contentsMargins();
        // An invalid hint is -1x-1. Raising it to 0x0 first keeps the -1 out of the sum: with side
        // margins of 3 and 3 the width is 6, not 5.
        return ATamanho.expandedTo(QSize(0, 0)) +
               QSize(margens.left() + margens.right(), margens.top() + margens.bottom());
    }
};

// Hiding or disabling the focused control (a footer button hidden by a state change, any button disabled
// while the page is busy) makes Qt hand the focus to the next control of the whole window, often outside the
// page, and the page's keys stop answering. When the action is over the focus is put back inside: where it
// was, else on the first control of the card shown, else on the page itself.
class TFocoNaPagina final
{
public:
    // The focus is noted at construction, so the object has to be declared before the action
    // changes any control. Being the first local of a handler it is also destroyed last, after a
    // TProcessamento inside has enabled the buttons again; otherwise the earlier control could
    // still be disabled when it is tested.
    TFocoNaPagina(QWidget *APagina, const QStackedWidget *ACartoes)
        : FPagina(APagina)
        , FCartoes(ACartoes)
        , FAnterior(QApplication::focusWidget())
    {}
    TFocoNaPagina(const TFocoNaPagina &) = delete;
    TFocoNaPagina &operator=(const TFocoNaPagina &) = delete;

    // Runs also while an action's exception passes by; nothing may leave it then.
    ~TFocoNaPagina()
    {
        try {
            Restaurar();
        } catch (...) {
        }
    }

private:
    void Restaurar()
    {
        // The pointers are QPointer because an action may destroy the page or its cards; they are
        // then null and there is nothing to give the focus to.
        if (!FPagina || !FCartoes)
            return;
        // A usable control inside the page already has the focus, perhaps put there by the action
        // itself, so it stays.
        if (Utilizavel(QApplication::focusWidget()))
            return;
        if (Utilizavel(FAnterior)) {
            FAnterior->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (QWidget *cartao = FCartoes->currentWidget()) {
            // The focus chain is a ring through the whole window. The walk starts at the card and
            // ends when it comes round to it, and isAncestorOf drops the controls met outside it.
            // Controls with a focus proxy are passed over, since they would hand the focus to
            // another widget.
            for (QWidget *w = cartao->nextInFocusChain(); w && w != cartao; w = w->nextInFocusChain()) {
                if (cartao->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
                    !w->focusProxy() && Utilizavel(w)) {
                    w->setFocus(Qt::TabFocusReason);
                    return;
                }
            }
        }
        FPagina->setFocus(Qt::OtherFocusReason);
    }

    bool Utilizavel(const QWidget *AControle) const
    {
        // isAncestorOf is false for the page itself, so focus resting on the page counts as not
        // usable and Restaurar looks for a control. isVisible also needs every parent visible,
        // which rules out controls on the card not shown. A null control is simply not usable.
        return AControle && FPagina->isAncestorOf(AControle) && AControle->isVisible() &&
               AControle->isEnabled();
    }

    QPointer<QWidget> FPagina;
    QPointer<const QStackedWidget> FCartoes;
    QPointer<QWidget> FAnterior;
};

} // namespace

// A blank code stands for an operation that needs no permission and is granted to everyone, as
// everything is to an administrator. Otherwise one match in the list is enough, and an empty list
// refuses.
bool DireitoConcedido(const QStringList &APermissoes, bool AAdministrador, const QString &ACodigo)
{
    if (AAdministrador || Trim(ACodigo).isEmpty())
        return true;
    for (const QString &permissao : APermissoes)
        if (MesmoTextoASCII(permissao, ACodigo))
            return true;
    return false;
}

TfrmBaseCrud::TfrmBaseCrud(QWidget *AParent)
    : TfrmFormBase(AParent)
{}

TfrmBaseCrud::~TfrmBaseCrud()
{
    // The query styling is a child, so it would go with the page anyway; it is cleared first so nothing it
    // triggers while dying sees a dangling field.
    delete std::exchange(FVisualConsulta, nullptr);
    // Released while the scroll area and the cards its callback reads still exist; Qt destroys the
    // child widgets later, in the base destructor. The override cursor belongs to the whole
    // application, so a page destroyed while busy must also give it back or every window would
    // keep the wait cursor.
    FRolagemEditor.reset();
    if (FCursorOcupado)
        QApplication::restoreOverrideCursor();
}

void TfrmBaseCrud::CriarControles()
{
    TfrmFormBase::CriarControles();
    resize(1054, 604);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The rest of the page hangs from this stack and from the footer below it. Stretch 1 gives the
    // cards all the height the fixed footer leaves.
    crpCrud = Nomeado(new TCartoesPagina(this), "crpCrud");
    layout->addWidget(crpCrud, 1);

    // Query card.
    crdConsulta = Nomeado(new QWidget(crpCrud), "crdConsulta");
    auto *layoutConsulta = new QVBoxLayout(crdConsulta);
    layoutConsulta->setContentsMargins(0, 0, 0, 0);
    layoutConsulta->setSpacing(0);
    pnlTopoConsulta = NovoPainel(crdConsulta, "pnlTopoConsulta");
    pnlTopoConsulta->setContentsMargins(6, 10, 15, 0);
    pnlTopoConsulta->setFixedHeight(112);
    pnlTopoConsulta->DefinirCor(Qt::white);
    auto *layoutTopo = new QHBoxLayout(pnlTopoConsulta);
    layoutTopo->setContentsMargins(0, 0, 0, 0);
    layoutTopo->setSpacing(0);
    pnlFiltros = NovoPainel(pnlTopoConsulta, "pnlFiltros");
    pnlPesquisa = NovoPainel(pnlTopoConsulta, "pnlPesquisa");
    pnlPesquisa->setFixedWidth(185);
    btnPesquisar = NovoBotao(pnlPesquisa, "btnPesquisar", QStringLiteral("Pesquisar"), 167);
    // pnlPesquisa has no layout here, so the button is placed by hand: from x 10 with a width of
    // 167 it ends at 177, inside the panel's 185.
    btnPesquisar->move(10, 40);
    layoutTopo->addWidget(pnlFiltros, 1);
    layoutTopo->addWidget(pnlPesquisa);
    layoutConsulta->addWidget(pnlTopoConsulta);

    pnlConteudoConsulta = NovoPainel(crdConsulta, "pnlConteudoConsulta");
    pnlConteudoConsulta->setContentsMargins(6, 10, 15, 0);
    pnlConteudoConsulta->DefinirCor(Qt::white);
    auto *layoutConteudo = new QVBoxLayout(pnlConteudoConsulta);
    layoutConteudo->setContentsMargins(0, 0, 0, 0);
    layoutConteudo->setSpacing(0);
    grdResultados = Nomeado(new QTableWidget(pnlConteudoConsulta), "grdResultados");
    grdResultados->setColumnCount(2);
    grdResultados->setColumnWidth(0, 120);
    grdResultados->setColumnWidth(1, 800);
    layoutConteudo->addWidget(grdResultados, 1);
    pnlPaginacao = NovoPainel(pnlConteudoConsulta, "pnlPaginacao");
    pnlPaginacao->setFixedHeight(52);
    auto *layoutPaginacao = new QHBoxLayout(pnlPaginacao);
    layoutPaginacao->setContentsMargins(0, 6, 0, 6);
    lblPagina = Nomeado(new QLabel(QStringLiteral("Página 1"), pnlPaginacao), "lblPagina");
    btnPaginaAnterior = NovoBotao(pnlPaginacao, "btnPaginaAnterior", QStringLiteral("Anterior"), 130);
    btnProximaPagina = NovoBotao(pnlPaginacao, "btnProximaPagina", QStringLiteral("Próximo"), 130);
    layoutPaginacao->addStretch(1);
    layoutPaginacao->addWidget(lblPagina);
    layoutPaginacao->addWidget(btnPaginaAnterior);
    layoutPaginacao->addWidget(btnProximaPagina);
    layoutConteudo->addWidget(pnlPaginacao);
    layoutConsulta->addWidget(pnlConteudoConsulta, 1);
    crpCrud->addWidget(crdConsulta);

    // Edit card. The spacer stays the last section because sections are inserted above it.
    crdEdicao = Nomeado(new QWidget(crpCrud), "crdEdicao");
    auto *layoutEdicaoCartao = new QVBoxLayout(crdEdicao);
    layoutEdicaoCartao->setContentsMargins(0, 0, 0, 0);
    sbxEdicao = Nomeado(new QScrollArea(crdEdicao), "sbxEdicao");
    sbxEdicao->setFrameShape(QFrame::NoFrame);
    // Lets the content widget follow the viewport's size, so sections use the available width and
    // scrolling starts only when their minimum no longer fits.
    sbxEdicao->setWidgetResizable(true);
    sbxEdicao->setContentsMargins(3, 10, 3, 0);
    // A place to scroll, not a control: Tab goes from the last field of a section to the next one.
    sbxEdicao->setFocusPolicy(Qt::NoFocus);
    auto *conteudoEdicao = Nomeado(new QWidget(sbxEdicao), "sbxEdicaoConteudo");
    FLayoutEdicao = new QVBoxLayout(conteudoEdicao);
    FLayoutEdicao->setContentsMargins(0, 0, 0, 0);
    pnlEspacadorRodape = NovoPainel(conteudoEdicao, "pnlEspacadorRodape");
    pnlEspacadorRodape->setFixedHeight(32);
    pnlEspacadorRodape->setContentsMargins(6, 6, 6, 6);
    FLayoutEdicao->addWidget(pnlEspacadorRodape);
    // Takes the height left over when the sections are shorter than the viewport, so they stay
    // together at the top instead of being spread out.
    FLayoutEdicao->addStretch(1);
    sbxEdicao->setWidget(conteudoEdicao);
    layoutEdicaoCartao->addWidget(sbxEdicao);
    crpCrud->addWidget(crdEdicao);
    crpCrud->setCurrentWidget(crdConsulta);

    // Footer: the left group, a stretch, the right group; a hidden button drops out of the layout, so the
    // design order holds whatever is shown.
    pnlRodapeCrud = NovoPainel(this, "pnlRodapeCrud");
    pnlRodapeCrud->setContentsMargins(6, 10, 15, 3);
    pnlRodapeCrud->setFixedHeight(50);
    pnlRodapeCrud->DefinirCor(Qt::white);
    auto *layoutRodape = new QHBoxLayout(pnlRodapeCrud);
    layoutRodape->setContentsMargins(30, 0, 30, 0);
    layoutRodape->setSpacing(20);
    btnNovo = NovoBotao(pnlRodapeCrud, "btnNovo", QStringLiteral("Novo"), 130);
    btnEditar = NovoBotao(pnlRodapeCrud, "btnEditar", QStringLiteral("Editar"), 130);
    btnExcluir = NovoBotao(pnlRodapeCrud, "btnExcluir", QStringLiteral("Excluir"), 130);
    btnSalvar = NovoBotao(pnlRodapeCrud, "btnSalvar", QStringLiteral("Salvar"), 130);
    btnCancelar = NovoBotao(pnlRodapeCrud, "btnCancelar", QStringLiteral("Cancelar"), 130);
    btnVoltar = NovoBotao(pnlRodapeCrud, "btnVoltar", QStringLiteral("Voltar"), 130);
    btnFechar = NovoBotao(pnlRodapeCrud, "btnFechar", QStringLiteral("Fechar"), 130);
    for (TBotao *botao : {btnNovo, btnEditar, btnExcluir, btnSalvar, btnCancelar})
        layoutRodape->addWidget(botao);
    // This stretch is more than spacing: AdicionarAcaoRodape looks for the first spacer item in
    // the layout to find where the left group ends. Another spacer added before it would move that
    // point.
    layoutRodape->addStretch(1);
    layoutRodape->addWidget(btnVoltar);
    layoutRodape->addWidget(btnFechar);
    layout->addWidget(pnlRodapeCrud);

    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmBaseCrud::btnPesquisarClick);
    connect(btnPaginaAnterior, &QPushButton::clicked, this, &TfrmBaseCrud::btnPaginaAnteriorClick);
    connect(btnProximaPagina, &QPushButton::clicked, this, &TfrmBaseCrud::btnProximaPaginaClick);
    connect(btnNovo, &QPushButton::clicked, this, &TfrmBaseCrud::btnNovoClick);
    connect(btnEditar, &QPushButton::clicked, this, &TfrmBaseCrud::btnEditarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmBaseCrud::btnExcluirClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmBaseCrud::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmBaseCrud::btnCancelarClick);
    connect(btnVoltar, &QPushButton::clicked, this, &TfrmBaseCrud::btnVoltarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmBaseCrud::btnFecharClick);
    // The signal carries row and column while the handler takes neither; Qt drops the extra
    // arguments. The record opened is therefore the one the page regards as selected, not a row
    // passed along.
    connect(grdResultados, &QTableWidget::cellDoubleClicked, this, &TfrmBaseCrud::grdResultadosDblClick);
}

void TfrmBaseCrud::AoCriar()
{
    TfrmFormBase::AoCriar();

    ConfigurarBotaoCrud(btnPesquisar, AcaoPesquisar, bsSecundario, true);
    ConfigurarBotaoCrud(btnNovo, AcaoNovo, bsPrincipal, true);
    ConfigurarBotaoCrud(btnEditar, AcaoEditar, bsSecundario, true);
    ConfigurarBotaoCrud(btnExcluir, AcaoExcluir, bsPerigo, true);
    ConfigurarBotaoCrud(btnSalvar, AcaoSalvar, bsPrincipal, true);
    ConfigurarBotaoCrud(btnCancelar, AcaoCancelar, bsSecundario, true);
    ConfigurarBotaoCrud(btnVoltar, AcaoVoltar, bsSecundario, true);
    ConfigurarBotaoCrud(btnFechar, AcaoFechar, bsSecundario, true);

    const TListaIcones *pequena = ObterListaIconesPequena();
    DefinirIconeBotao(btnPaginaAnterior, pequena, QStringLiteral("DESKTOP_ICONE_NAVEGACAO_ANTERIOR"));
    btnPaginaAnterior->DefinirMargensImagem(QMargins(0, 0, 8, 0));
    DefinirIconeBotao(btnProximaPagina, pequena, QStringLiteral("DESKTOP_ICONE_NAVEGACAO_PROXIMO"));
    // The arrow follows the caption on this button, so its gap of 8 is on the left, the mirror of
    // btnPaginaAnterior.
    btnProximaPagina->DefinirAlinhamentoImagem(Qt::AlignRight);
    btnProximaPagina->DefinirMargensImagem(QMargins(8, 0, 0, 0));

    // Not placed yet: the page moves the group into a section header with PosicionarIdentificacao.
    FGrupoIdentificacao = Nomeado(new QWidget(this), "FGrupoIdentificacao");
    FGrupoIdentificacao->hide();
    FIdentificacaoRegistro = Nomeado(new QLabel(FGrupoIdentificacao), "FIdentificacaoRegistro");
    QFont fonte;
    fonte.setFamilies(FamiliasFontePadrao());
    fonte.setPointSize(14);
    FIdentificacaoRegistro->setFont(fonte);
    QPalette paleta = FIdentificacaoRegistro->palette();
    paleta.setColor(QPalette::WindowText, QColor(0x65, 0x6B, 0x72));
    FIdentificacaoRegistro->setPalette(paleta);
    FIdentificacaoRegistro->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FSeloSituacao = Nomeado(new TSelo(FGrupoIdentificacao), "FSeloSituacao");
    FSeloModo = Nomeado(new TSelo(FGrupoIdentificacao), "FSeloModo");
    // Needs the label and both badges to exist already, because it reads their margins and puts
    // all three in the layout.
    MontarGrupoIdentificacao();

    const QColor fundo(0xF5, 0xF7, 0xF7);
    // The cast gives the braced list one element type, since the page pointer has a type of its
    // own. A child widget does not paint its palette's Window colour by default, hence
    // setAutoFillBackground.
    for (QWidget *controle : {static_cast<QWidget *>(this), crdEdicao, crdConsulta}) {
        QPalette p = controle->palette();
        p.setColor(QPalette::Window, fundo);
        controle->setPalette(p);
        controle->setAutoFillBackground(true);
    }
    pnlFiltros->DefinirCor(Qt::white);
    pnlPesquisa->DefinirCor(Qt::white);
    AplicarVisualCartao(pnlRodapeCrud);
    AplicarVisualCartao(pnlTopoConsulta);
    pnlTopoConsulta->layout()->setContentsMargins(8, 8, 8, 8);
    // The extra 16 makes room for the 8 above and the 8 below just set as margins. It is added to
    // the current height, so running this step twice would make the panel grow twice.
    pnlTopoConsulta->setFixedHeight(pnlTopoConsulta->height() + 16);

    // The starting values are assigned directly, so no MudarEstado and no AposMudarEstado runs for
    // them. They come before AtualizarPaginacao and AtualizarAcoes, which read them.
    FEstadoCrud = ecNavegando;
    FPaginaAtual = 1;
    FTemProximaPagina = false;
    FPodeIncluir = FPodeAlterar = FPodeExcluir = true;
    crpCrud->setCurrentWidget(crdConsulta);

    AtualizarPaginacao();
    AtualizarAcoes();
    ConfigurarGrade();

    FModoLeitura = new TModoLeitura(this, sbxEdicao);
    FTextoDeLeitura = true;
    // The callback limits the wheel handling to the time the edit card is the one shown; over the
    // list it answers false.
    FRolagemEditor = std::make_unique<TRolagemPelaRoda>(
        sbxEdicao, [this] { return crpCrud && crpCrud->currentWidget() == crdEdicao; });
}

// The earlier busy value is remembered rather than assumed false, so these objects nest. An inner
// one created while the page is busy saves true and restores true; only the outer one, which saved
// false, ends the busy period.
TfrmBaseCrud::TProcessamento::TProcessamento(TfrmBaseCrud &APagina)
    : FPagina(APagina)
    , FAnterior(APagina.Processando())
{
    FPagina.DefinirProcessando(true);
}

TfrmBaseCrud::TProcessamento::~TProcessamento()
{
    FPagina.DefinirProcessando(FAnterior);
}

TBotao *TfrmBaseCrud::AdicionarAcaoRodape(const char *ANome, const QString &ALegenda, TBotaoEstilo AEstilo,
                                          TVisibilidadeAcao AVisivel, bool ADireita,
                                          std::function<bool()> AHabilitada)
{
    // Tested before anything is created, so a refused call leaves no stray button in the footer.
    // AHabilitada may be empty, which AtualizarAcoes reads as enabled whenever the page is not
    // busy.
    if (!AVisivel)
        throw EArgumentNilException(QStringLiteral("AVisivel"));
    TBotao *botao = NovoBotao(pnlRodapeCrud, ANome, ALegenda, 130);
    botao->DefinirEstiloVisual(AEstilo);
    auto *layout = static_cast<QBoxLayout *>(pnlRodapeCrud->layout());
    // The left group ends at the layout's stretch; the right group starts with Voltar.
    int posicao = layout->indexOf(btnVoltar);
    // Actions keep the order of the calls on both sides. At first the five left buttons are 0 to
    // 4, the stretch 5 and Voltar 6: a left action goes in at 5 and pushes the stretch to 6, where
    // the next one enters. A right action goes in at 6, just before Voltar, and the next at 7.
    if (!ADireita)
        for (int i = 0; i < layout->count(); ++i)
            if (layout->itemAt(i)->spacerItem()) {
                posicao = i;
                break;
            }
    layout->insertWidget(posicao, botao);
    FAcoesRodape.append({botao, std::move(AVisivel), std::move(AHabilitada)});
    // The footer is only rebuilt when the state changes or this flag is down, so a new button has
    // to lower it. If Pronto() does not hold yet, the next AtualizarAcoes does the work.
    FRodapeMontado = false;
    if (Pronto())
        AtualizarAcoes();
    return botao;
}

QWidget *TfrmBaseCrud::AreaEdicao() const
{
    return sbxEdicao ? sbxEdicao->widget() : nullptr;
}

void TfrmBaseCrud::AdicionarSecaoEdicao(QWidget *ASecao)
{
    // Each section enters just above the spacer, so sections appear in the order of the calls. The
    // layout is used without a test: CriarControles must have run.
    FLayoutEdicao->insertWidget(FLayoutEdicao->indexOf(pnlEspacadorRodape), ASecao);
}

void TfrmBaseCrud::ConfigurarPermissoesOperacao(const QStringList &APermissoes, bool ASystemAdministrator,
                                                const QString &APermissaoCriar,
                                                const QString &APermissaoAlterar,
                                                const QString &APermissaoExcluir)
{
    FPodeIncluir = DireitoConcedido(APermissoes, ASystemAdministrator, APermissaoCriar);
    FPodeAlterar = DireitoConcedido(APermissoes, ASystemAdministrator, APermissaoAlterar);
    FPodeExcluir = DireitoConcedido(APermissoes, ASystemAdministrator, APermissaoExcluir);
    AtualizarAcoes();
}

void TfrmBaseCrud::ConfigurarDireitosPagina(const QStringList &APermissoes, bool AAdministrador,
                                            const QString &AEntidade, const QStringList &AAcoes)
{
    FDireitosPaginaConfigurados = true;
    FDireitosPaginaConcedidos.clear();
    // Each right is looked up as entity, dot, action, but stored as the bare action. With entity
    // Pedido and action " Aprovar " the permission sought is "Pedido.Aprovar" and "Aprovar" is
    // kept. The dot means the code is never blank, so the free pass for blank codes does not apply
    // here.
    for (const QString &acao : AAcoes)
        if (DireitoConcedido(APermissoes, AAdministrador, AEntidade + QLatin1Char('.') + Trim(acao)))
            FDireitosPaginaConcedidos.append(Trim(acao));
    AtualizarAcoes();
}

bool TfrmBaseCrud::DireitoConcedidoPagina(const QString &AAcao) const
{
    // Rights never configured and rights configured with nothing granted are different cases: the
    // first allows every action, the second refuses every action. The flag tells them apart, as
    // the list is empty in both.
    if (!FDireitosPaginaConfigurados)
        return true;
    for (const QString &acao : FDireitosPaginaConcedidos)
        if (MesmoTextoASCII(acao, Trim(AAcao)))
            return true;
    return false;
}

void TfrmBaseCrud::AtualizarAcoesRodape()
{
    if (Pronto())
        AtualizarAcoes();
}

void TfrmBaseCrud::ConfigurarGrade()
{
    ConfigurarGradeSelecaoLinhas(grdResultados);
}

void TfrmBaseCrud::MudarEstado(TEstadoCrud AEstado)
{
    // Asking for the current state does nothing at all: no validation errors are cleared and
    // AposMudarEstado does not run.
    if (AEstado == FEstadoCrud)
        return;
    LimparErrosValidacao();
    // The state is stored before the steps below because AtualizarAcoes, MontarRodape and
    // AtualizarPaginacao read the field, not the parameter.
    FEstadoCrud = AEstado;
    if (AEstado != ecNavegando) {
        crpCrud->setCurrentWidget(crdEdicao);
        sbxEdicao->verticalScrollBar()->setValue(0);
    } else {
        crpCrud->setCurrentWidget(crdConsulta);
    }
    // Relies on the declaration order of the enum: browsing and viewing come before ecIncluindo,
    // editing after it. A state added before ecIncluindo would be read-only without further
    // notice.
    DefinirSomenteLeitura(AEstado < ecIncluindo);
    // The list and a new record have no record to identify. Moving between viewing and editing
    // keeps the label and the status badge, since the record is the same.
    if (AEstado == ecNavegando || AEstado == ecIncluindo) {
        LimparIdentificacao();
        LimparSituacao();
    }
    QString modo;
    switch (AEstado) {
    case ecVisualizando:
        modo = QStringLiteral("Visualizando");
        break;
    case ecIncluindo:
        modo = QStringLiteral("Novo");
        break;
    case ecEditando:
        modo = QStringLiteral("Editando");
        break;
    case ecNavegando:
        break;
    }
    FSeloModo->DefinirTexto(modo);
    DefinirMargemEsquerda(FSeloModo, modo.isEmpty() ? 0 : MargemSelo);
    AtualizarAcoes();
    if (FVisualConsulta)
        FVisualConsulta->AtivarRodape(AEstado == ecNavegando);
    AposMudarEstado();
    // Comes last, when the list card is shown, the footer matches it and AposMudarEstado has run,
    // so the search works on a page that is fully back in browsing.
    if (AEstado == ecNavegando && FListaDesatualizada)
        AtualizarListaAposGravar();
}

void TfrmBaseCrud::DefinirProcessando(bool AProcessando)
{
    if (AProcessando == FProcessando)
        return;
    FProcessando = AProcessando;
    // Qt's override cursor is a stack; the page's own pairing keeps it balanced, and the destructor pops
    // what a page left pushed.
    if (AProcessando && !FCursorOcupado) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FCursorOcupado = true;
    } else if (!AProcessando && FCursorOcupado) {
        QApplication::restoreOverrideCursor();
        FCursorOcupado = false;
    }
    // Buttons are enabled only while the page is not busy, so both ends of the busy period need
    // this refresh.
    AtualizarAcoes();
}

void TfrmBaseCrud::DefinirSomenteLeitura(bool ASomenteLeitura)
{
    FSomenteLeitura = ASomenteLeitura;
    // The two steps mirror each other. Reading mode is taken off before the fields become editable
    // and put on after they have become read-only. FModoLeitura is null until the end of AoCriar,
    // hence the tests.
    if (!ASomenteLeitura && FModoLeitura)
        FModoLeitura->Aplicar(false);
    AplicarSomenteLeitura(ASomenteLeitura);
    if (ASomenteLeitura && FTextoDeLeitura && FModoLeitura)
        FModoLeitura->Aplicar(true);
}

void TfrmBaseCrud::DefinirTemProximaPagina(bool ATemProximaPagina)
{
    if (ATemProximaPagina == FTemProximaPagina)
        return;
    FTemProximaPagina = ATemProximaPagina;
    AtualizarPaginacao();
}

void TfrmBaseCrud::OcultarAcao(TAcaoCrud AAcao)
{
    if (AcaoOculta(AAcao))
        return;
    // Hiding reaches the keyboard as well: btnNovoClick and btnEditarClick ask AcaoOculta again,
    // so F2 and F4 stop working along with their buttons.
    FAcoesOcultas.insert(AAcao);
    FRodapeMontado = false;
    AtualizarAcoes();
}

void TfrmBaseCrud::AtualizarAcoes()
{
    // Which standard buttons show depends on the state and on hidden actions, so that part is
    // rebuilt only when one of them changed. What is enabled also depends on permissions and the
    // busy flag and is worked out on every call.
    if (!FRodapeMontado || FRodapeEstado != FEstadoCrud) {
        MontarRodape();
        FRodapeEstado = FEstadoCrud;
        FRodapeMontado = true;
    }
    const bool livre = !FProcessando;
    btnPesquisar->setEnabled(FEstadoCrud == ecNavegando && livre);
    btnNovo->setEnabled(FPodeIncluir && livre);
    btnEditar->setEnabled(FPodeAlterar && livre);
    btnExcluir->setEnabled(FPodeExcluir && livre);
    // Saving needs the right that fits the state: inserting for a new record, altering for an
    // existing one. Someone who may only insert gets Salvar on a new record but not while editing.
    btnSalvar->setEnabled(livre && ((FEstadoCrud == ecIncluindo && FPodeIncluir) ||
                                    (FEstadoCrud == ecEditando && FPodeAlterar)));
    btnCancelar->setEnabled(livre);
    btnVoltar->setEnabled(livre);
    btnFechar->setEnabled(livre);
    for (const TAcaoRodape &acao : FAcoesRodape) {
        // What an action shows for may change with the record while the state stays.
        const bool oculta = !acao.Visivel(FEstadoCrud);
        // isHidden tells whether the button itself was hidden, whatever its parents do. isVisible
        // would be false for all of them while the page is not on screen, and the comparison would
        // be wrong.
        if (acao.Botao->isHidden() != oculta)
            acao.Botao->setHidden(oculta);
        acao.Botao->setEnabled(livre && (!acao.Habilitada || acao.Habilitada()));
    }
    AtualizarPaginacao();
}

void TfrmBaseCrud::MontarRodape()
{
    // Painting is held back while several buttons change, so the footer is redrawn once in its
    // final form. Browsing shows Novo, Editar, Excluir and Fechar; viewing shows Editar, Excluir,
    // Voltar and Fechar; inserting and editing show Salvar and Cancelar, before hidden actions are
    // taken out.
    pnlRodapeCrud->setUpdatesEnabled(false);
    const bool navegando = FEstadoCrud == ecNavegando;
    const bool visualizando = FEstadoCrud == ecVisualizando;
    const bool editando = FEstadoCrud == ecIncluindo || FEstadoCrud == ecEditando;
    // setVisible(false) before a first show would not stick as "hidden on purpose"; setHidden does.
    btnNovo->setHidden(!navegando || AcaoOculta(acNovo));
    btnEditar->setHidden(!(navegando || visualizando) || AcaoOculta(acEditar));
    btnExcluir->setHidden(!(navegando || visualizando) || AcaoOculta(acExcluir));
    btnSalvar->setHidden(!editando);
    btnCancelar->setHidden(!editando);
    btnVoltar->setHidden(!visualizando);
    btnFechar->setHidden(!(navegando || visualizando));
    for (const TAcaoRodape &acao : FAcoesRodape)
        acao.Botao->setHidden(!acao.Visivel(FEstadoCrud));
    pnlRodapeCrud->setUpdatesEnabled(true);
    pnlRodapeCrud->update();
}

void TfrmBaseCrud::AtualizarPaginacao()
{
    lblPagina->setText(Formatar(QStringLiteral("Página %d"), FPaginaAtual));
    // Paging works only while browsing and idle. On page 1 Anterior stays off; Próximo depends on
    // FTemProximaPagina, not on a known number of pages.
    const bool pode = !FProcessando && FEstadoCrud == ecNavegando;
    btnPaginaAnterior->setEnabled(pode && FPaginaAtual > 1);
    btnProximaPagina->setEnabled(pode && FTemProximaPagina);
}

void TfrmBaseCrud::btnNovoClick()
{
    const TFocoNaPagina foco(this, crpCrud);
    // F2 comes here without looking at the button, so the permission and the hidden action are
    // tested again.
    if (!FPodeIncluir || AcaoOculta(acNovo))
        return;
    try {
        // The state changes first, so PrepararNovo meets the edit card with its fields writable
        // and the previous identification cleared. AtualizarAcoes runs again afterwards because
        // added actions may depend on what was prepared. If anything throws, the page returns to
        // the list and the exception goes on to the caller.
        MudarEstado(ecIncluindo);
        PrepararNovo();
        AtualizarAcoes();
    } catch (...) {
        MudarEstado(ecNavegando);
        throw;
    }
}

void TfrmBaseCrud::btnEditarClick()
{
    const TFocoNaPagina foco(this, crpCrud);
    if (!FPodeAlterar || AcaoOculta(acEditar))
        return;
    if (!EdicaoPermitida()) {
        RecusarEdicao();
        return;
    }
    // From the list the record still has to be loaded; from the viewing state it is already on
    // screen and AntesDeEditar runs instead. If either throws, the state has not changed yet.
    if (FEstadoCrud == ecNavegando)
        CarregarRegistro();
    else if (FEstadoCrud == ecVisualizando)
        AntesDeEditar();
    // Stops when the page is in neither starting state, whether it was already inserting or
    // editing or one of the steps above moved it there.
    if (FEstadoCrud != ecNavegando && FEstadoCrud != ecVisualizando)
        return;
    try {
        MudarEstado(ecEditando);
        PrepararEdicao();
        AtualizarAcoes();
    } catch (...) {
        // By now the record is loaded, so a failed preparation falls back to viewing it rather
        // than to the list.
        MudarEstado(ecVisualizando);
        throw;
    }
}

void TfrmBaseCrud::btnExcluirClick()
{
    const TFocoNaPagina foco(this, crpCrud);
    if (FPodeExcluir && !AcaoOculta(acExcluir))
        ExcluirRegistro();
}

void TfrmBaseCrud::btnSalvarClick()
{
    const TFocoNaPagina foco(this, crpCrud);
    if ((FEstadoCrud == ecIncluindo && !FPodeIncluir) || (FEstadoCrud == ecEditando && !FPodeAlterar))
        return;
    if (!ValidarCampos() || !ConfirmarGravacao())
        return;
    try {
        {
            // The inner block ends the busy period before MudarEstado and AposGravar run, so they
            // meet an idle page with its buttons available.
            const TProcessamento processamento(*this);
            SalvarRegistro();
        }
        // The list is marked for a new read only if a search has filled it; MudarEstado acts on
        // the mark when the page goes back to browsing.
        FListaDesatualizada = FListaPesquisada;
        MudarEstado(ecVisualizando);
        AposGravar();
    } catch (const ERegistroGravadoTelaDesatualizada &E) {
        // Here the record was stored and only the screen could not follow, so the page moves to
        // viewing as after a normal save. Staying in editing would invite saving the same record
        // again. AposGravar is not called on this path.
        FListaDesatualizada = FListaPesquisada;
        MudarEstado(ecVisualizando);
        MostrarAvisoErro(E.Message());
    } catch (const EHTTPErro &E) {
        // When SalvarRegistro raises this or one of the next two, the state is unchanged: the page
        // stays in editing and the person can correct and save again. Exceptions of other types
        // pass on to the caller.
        MostrarAvisoErro(E.Message());
    } catch (const EInvalidOperation &E) {
        MostrarAvisoErro(E.Message());
    } catch (const EInvalidOpException &E) {
        MostrarAvisoErro(E.Message());
    }
}

// A record saved is in the list when the person goes back to it, as after F5: a new one among the rows (its
// current row), a changed one as it now reads. Read as the list shows again, not at the save itself: a list
// no search filled yet stays as it was, and nothing is asked of the server while the record is only looked
// at. The record is stored whatever happens here, so a list that cannot be read again is told as a warning.
void TfrmBaseCrud::AtualizarListaAposGravar()
{
    // Lowered before the search, so a failed read is reported once and not repeated at each return
    // to the list. The page number is not reset here, so the search runs for the page the person
    // had left.
    FListaDesatualizada = false;
    FRelendoAposGravar = true;
    try {
        const TProcessamento processamento(*this);
        PesquisarPagina();
    } catch (const Exception &E) {
        FRelendoAposGravar = false;
        MostrarAvisoErro(E.Message());
        return;
    }
    FRelendoAposGravar = false;
}

void TfrmBaseCrud::MostrarAvisoErro(const QString &AMensagem)
{
    MostrarAviso(this, AMensagem);
}

void TfrmBaseCrud::btnCancelarClick()
{
    const TFocoNaPagina foco(this, crpCrud);
    // Read before CancelarEdicao, which could change it. Giving up a new record leads to the list,
    // as there is nothing to view; giving up an edit leads back to viewing the record.
    const TEstadoCrud anterior = FEstadoCrud;
    CancelarEdicao();
    MudarEstado(anterior == ecIncluindo ? ecNavegando : ecVisualizando);
}

void TfrmBaseCrud::btnVoltarClick()
{
    const TFocoNaPagina foco(this, crpCrud);
    MudarEstado(ecNavegando);
}

void TfrmBaseCrud::btnFecharClick()
{
    close();
}

void TfrmBaseCrud::grdResultadosDblClick()
{
    // AtualizarAcoes disables buttons, not the grid, so rows can still be double-clicked while the
    // page is busy.
    if (!FProcessando)
        AbrirSelecionado();
}

void TfrmBaseCrud::AbrirSelecionado()
{
    // Loading comes before the state change: if it throws, the page is still on the list instead
    // of on an empty edit card.
    CarregarRegistro();
    MudarEstado(ecVisualizando);
}

void TfrmBaseCrud::btnPesquisarClick()
{
    if (FProcessando)
        return;
    // The old page and next-page flag are kept before the change, so ExecutarPesquisa can put them
    // back. A new search always starts from page 1.
    const int pagina = FPaginaAtual;
    const bool proxima = FTemProximaPagina;
    FPaginaAtual = 1;
    ExecutarPesquisa(pagina, proxima);
}

void TfrmBaseCrud::btnPaginaAnteriorClick()
{
    if (FProcessando || FPaginaAtual <= 1)
        return;
    const int pagina = FPaginaAtual;
    const bool proxima = FTemProximaPagina;
    // The page moves before the search because PesquisarPagina reads for the current page. Going
    // from 3 to 2, a failure restores 3, which is what the grid still stands for.
    --FPaginaAtual;
    ExecutarPesquisa(pagina, proxima);
}

void TfrmBaseCrud::btnProximaPaginaClick()
{
    if (FProcessando || !FTemProximaPagina)
        return;
    const int pagina = FPaginaAtual;
    const bool proxima = FTemProximaPagina;
    ++FPaginaAtual;
    ExecutarPesquisa(pagina, proxima);
}

void TfrmBaseCrud::ExecutarPesquisa(int APaginaAnterior, bool ATemProximaAnterior)
{
    const TFocoNaPagina foco(this, crpCrud);
    try {
        // Declared inside the try so that it is destroyed before the catch body runs; the paging
        // is then refreshed on a page that is no longer busy.
        const TProcessamento processamento(*this);
        // Starts from no next page: a search that does not call DefinirTemProximaPagina leaves
        // Próximo disabled instead of keeping the previous answer.
        FTemProximaPagina = false;
        PesquisarPagina();
        FListaPesquisada = true;
        FListaDesatualizada = false;
    } catch (...) {
        FPaginaAtual = APaginaAnterior;
        FTemProximaPagina = ATemProximaAnterior;
        // The end of the busy period already refreshed the buttons, but with the values of the
        // failed search, so they are worked out once more after the restore.
        AtualizarPaginacao();
        throw;
    }
}

void TfrmBaseCrud::KeyDown(QKeyEvent *AEvento)
{
    // Enter on a row of the list opens it, as a double-click does: the only way in by keyboard to a record
    // F4 may not edit (a finished document).
    if ((AEvento->key() == Qt::Key_Return || AEvento->key() == Qt::Key_Enter) &&
        (AEvento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && FEstadoCrud == ecNavegando &&
        !FProcessando && grdResultados) {
        const QWidget *ativo = ControleAtivo();
        // The focus may be on the table or on a widget inside it. The key is accepted even with no
        // current row, so Enter in an empty list goes no further.
        if (ativo && (ativo == grdResultados || grdResultados->isAncestorOf(ativo))) {
            AEvento->accept();
            if (grdResultados->currentRow() >= 0)
                grdResultadosDblClick();
            return;
        }
    }
    // The base form has first call on every other key; what it accepts never reaches the shortcuts
    // below, and none of them runs while the page is busy.
    TfrmFormBase::KeyDown(AEvento);
    if (AEvento->isAccepted() || FProcessando)
        return;
    // Keeps only the four real modifiers, so a keypad flag does not stop a shortcut from matching.
    const Qt::KeyboardModifiers modificadores =
        AEvento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool semModificadores = modificadores == Qt::NoModifier;
    const bool editando = FEstadoCrud == ecIncluindo || FEstadoCrud == ecEditando;
    switch (AEvento->key()) {
    case Qt::Key_F2:
        if (semModificadores && FEstadoCrud == ecNavegando) {
            AEvento->accept();
            btnNovoClick();
        }
        break;
    case Qt::Key_F4:
        if (semModificadores && (FEstadoCrud == ecNavegando || FEstadoCrud == ecVisualizando)) {
            AEvento->accept();
            btnEditarClick();
        }
        break;
    case Qt::Key_F5:
        if (semModificadores && FEstadoCrud == ecNavegando) {
            AEvento->accept();
            btnPesquisarClick();
        }
        break;
    case Qt::Key_S:
        if (modificadores.testFlag(Qt::ControlModifier) && editando) {
            AEvento->accept();
            btnSalvarClick();
        }
        break;
    case Qt::Key_Escape:
        // Each press steps back one level. From editing an existing record the first Escape
        // cancels to viewing, the second returns to the list and the third closes the page; a new
        // record needs one fewer, as cancelling it goes straight to the list.
        AEvento->accept();
        if (editando)
            btnCancelarClick();
        else if (FEstadoCrud == ecVisualizando)
            MudarEstado(ecNavegando);
        else
            close();
        break;
    default:
        break;
    }
}

void TfrmBaseCrud::wheelEvent(QWheelEvent *AEvento)
{
    if (FRolagemEditor && FRolagemEditor->TratarRodaDoFormulario(*AEvento))
        return;
    TfrmFormBase::wheelEvent(AEvento);
}

void TfrmBaseCrud::ConfigurarVisualConsulta(const QString &ATitulo, const QString &ANomeRegistros)
{
    // The styling is created once; later calls are ignored, even with another title. It takes
    // pointers to controls built in CriarControles, so it cannot be called before that.
    if (FVisualConsulta)
        return;
    TConsultaVisualControles controles;
    controles.Area = crdConsulta;
    controles.Topo = pnlTopoConsulta;
    controles.Filtros = pnlFiltros;
    controles.Pesquisa = pnlPesquisa;
    controles.Conteudo = pnlConteudoConsulta;
    controles.Paginacao = pnlPaginacao;
    controles.Rodape = pnlRodapeCrud;
    controles.Pagina = lblPagina;
    controles.Pesquisar = btnPesquisar;
    controles.Novo = btnNovo;
    controles.Abrir = btnEditar;
    controles.Excluir = btnExcluir;
    controles.Fechar = btnFechar;
    controles.Anterior = btnPaginaAnterior;
    controles.Proximo = btnProximaPagina;
    FVisualConsulta = new TConsultaVisual(this, controles, ATitulo, ANomeRegistros);
    FVisualConsulta->AtivarRodape(FEstadoCrud == ecNavegando);
}

void TfrmBaseCrud::AtualizarResumoConsulta(int AQuantidade, const QString &ASelecao)
{
    if (FVisualConsulta)
        FVisualConsulta->AtualizarResumo(AQuantidade, ASelecao);
}

int TfrmBaseCrud::MargemEsquerda(const QWidget *AControle)
{
    // A control that never had the property gives an invalid QVariant, which toInt turns into 0,
    // so no earlier setup is needed.
    return AControle->property(PropriedadeMargemEsquerda).toInt();
}

void TfrmBaseCrud::DefinirMargemEsquerda(QWidget *AControle, int AMargem)
{
    AControle->setProperty(PropriedadeMargemEsquerda, AMargem);
    // The margin is the spacing before the control in its group's layout.
    if (auto *caixa = AControle->parentWidget()
                          ? qobject_cast<QBoxLayout *>(AControle->parentWidget()->layout())
                          : nullptr) {
        // In the group's layout each control follows its own spacer. Without right-aligned badges
        // the items are spacer 0, label 1, spacer 2, FSeloSituacao 3, spacer 4, FSeloModo 5: a
        // margin for FSeloModo changes item 4. The new size shows only after invalidate. Outside
        // such a layout just the property is kept.
        const int indice = caixa->indexOf(AControle);
        if (indice > 0)
            if (QSpacerItem *espaco = caixa->itemAt(indice - 1)->spacerItem()) {
                espaco->changeSize(AMargem, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
                caixa->invalidate();
            }
    }
}

void TfrmBaseCrud::DefinirIdentificacao(const QString &ATexto)
{
    // Stored without the separator added for display, so PosicionarIdentificacao can apply the
    // same text again without doubling the bar.
    FTextoIdentificacao = ATexto;
    if (ATexto.isEmpty()) {
        FIdentificacaoRegistro->clear();
        DefinirMargemEsquerda(FIdentificacaoRegistro, 0);
    } else {
        FIdentificacaoRegistro->setText(QStringLiteral("|  ") + ATexto);
        DefinirMargemEsquerda(FIdentificacaoRegistro, MargemSelo);
    }
}

void TfrmBaseCrud::LimparIdentificacao()
{
    DefinirIdentificacao(QString());
}

void TfrmBaseCrud::DefinirSituacao(const QString &ATexto, TSeloTom ATom, const QString &ADica)
{
    FSeloSituacao->DefinirTexto(ATexto);
    FSeloSituacao->DefinirTom(ATom);
    FSeloSituacao->setToolTip(ADica);
    DefinirMargemEsquerda(FSeloSituacao, ATexto.isEmpty() ? 0 : MargemSelo);
}

void TfrmBaseCrud::LimparSituacao()
{
    DefinirSituacao(QString(), stNeutro, QString());
}

void TfrmBaseCrud::MontarGrupoIdentificacao()
{
    // The label and the badges travel together; their margins are the spacings before each of them.
    delete FGrupoIdentificacao->layout();
    auto *caixa = new QHBoxLayout(FGrupoIdentificacao);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addSpacing(MargemEsquerda(FIdentificacaoRegistro));
    caixa->addWidget(FIdentificacaoRegistro);
    if (FSelosADireita)
        caixa->addStretch(1);
    caixa->addSpacing(MargemEsquerda(FSeloSituacao));
    caixa->addWidget(FSeloSituacao);
    caixa->addSpacing(MargemEsquerda(FSeloModo));
    caixa->addWidget(FSeloModo);
    if (FSelosADireita)
        caixa->addSpacing(MargemSelo);
    else
        caixa->addStretch(1);
}

void TfrmBaseCrud::PosicionarIdentificacao(QWidget *APainel)
{
    if (!APainel)
        return;
    if (QLayout *anterior =
            FGrupoIdentificacao->parentWidget() ? FGrupoIdentificacao->parentWidget()->layout() : nullptr)
        anterior->removeWidget(FGrupoIdentificacao);
    // setParent also hides the widget, which is why show() is needed further down even if the
    // group was visible in its former place.
    FGrupoIdentificacao->setParent(APainel);
    if (auto *caixa = qobject_cast<QBoxLayout *>(APainel->layout())) {
        // Right after the left-aligned group: the last control before the layout's first stretch.
        int posicao = 0;
        for (int i = 0; i < caixa->count(); ++i) {
            QLayoutItem *item = caixa->itemAt(i);
            // Only a spacer that can expand ends the left group; fixed spacings are passed over.
            // With title, label, stretch, button the result is 2, just before the stretch; an
            // empty layout gives 0.
            if (item->spacerItem() && item->expandingDirections() != Qt::Orientations())
                break;
            if (item->widget())
                posicao = i + 1;
        }
        // With right-aligned badges the group takes a share of the panel's width, and its inner
        // stretch can then push the badges to the far side.
        caixa->insertWidget(posicao, FGrupoIdentificacao, FSelosADireita ? 1 : 0);
    } else {
        int direita = 0;
        for (QWidget *filho : APainel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (filho != FGrupoIdentificacao)
                direita = std::max(direita, filho->geometry().right() + 1);
        FGrupoIdentificacao->move(direita + 1, 0);
        FGrupoIdentificacao->resize(FGrupoIdentificacao->sizeHint().width(), APainel->height());
    }
    FGrupoIdentificacao->show();
    DefinirIdentificacao(FTextoIdentificacao);
    DefinirSituacao(FSeloSituacao->Texto(), FSeloSituacao->Tom(), FSeloSituacao->toolTip());
    DefinirMargemEsquerda(FSeloModo, FSeloModo->Texto().isEmpty() ? 0 : MargemSelo);
}

void TfrmBaseCrud::AplicarAzulDeAcao()
{
    if (FModoLeitura)
        FModoLeitura->AplicarAzulDeAcao();
    FSeloSituacao->AplicarAzulDeAcao();
    FSeloModo->AplicarAzulDeAcao();
    FSeloModo->DefinirTom(stInformacao);
    // Set before the group is rebuilt, since MontarGrupoIdentificacao chooses the place of the
    // stretch by it. PosicionarIdentificacao reads it only when it inserts the group, so call this
    // method first for the group to get its share of the width.
    FSelosADireita = true;
    MontarGrupoIdentificacao();
}
