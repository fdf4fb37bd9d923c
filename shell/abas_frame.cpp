/*
 * Keeps several forms open as tabs, one page per key, with the active page's form shown in the
 * content panel. AbrirPagina takes the form over, builds its tab and activates it; activation
 * swaps the visible form, recolours the tabs and lays out the row, where tabs that do not fit go
 * to a menu. Closing asks the form first through a close event, and one event filter brings tab
 * clicks, row resizes and forms closing themselves to the same methods. A form's answer may run
 * other code, so pages are looked up again by their form afterwards.
 */
#include "shell/abas_frame.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/ui/botao.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "shell/form_base_acesso.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int AlturaLinhaAbas = 48;
constexpr int AlturaSublinhado = 3;
constexpr int LarguraBotaoFechar = 30;

const QColor CorFundoAbas(0xF5, 0xF7, 0xF7);
const QColor CorTituloAtivo(0x2B, 0x2F, 0x33);
const QColor CorTituloInativo(0x65, 0x6B, 0x72);
const QColor CorSublinhado(0x15, 0x9B, 0x64);

} // namespace

// The title's width plus 28 is held between 120 and 400, and the 30 of the close button are added
// after that. A closable tab with a 200 pixel title gets 258, one with a 50 pixel title gets 150.
int CalcularLarguraAba(int ALarguraTitulo, bool AFechavel)
{
    // 230 pixels held every page name in the font the tabs were first drawn in; in the carried font the
    // longer names ("Motivos de Encerramento do Pedido") need more, and a tab that cuts its page's name
    // leaves the person guessing which page it is. The ceiling only stops a runaway title from taking the
    // row.
    const int largura = std::clamp(ALarguraTitulo + 28, 120, 400);
    return AFechavel ? largura + LarguraBotaoFechar : largura;
}

// Works on the widths alone and touches no widget. With three tabs of 150, the third active and
// 360 left beside the overflow button, the first is dropped (450 is too much, 300 fits) and the
// others land at 0 and 150. A left of -1 means the tab is hidden.
TAbasDisposicao CalcularDisposicaoAbas(const QList<int> &ALarguras, int AIndiceAtivo, int ALarguraLinha,
                                       int ARecuoDireito, int APrimeiraAbaVisivel)
{
    TAbasDisposicao disposicao;
    disposicao.PrimeiraAbaVisivel = APrimeiraAbaVisivel;
    const int quantidade = static_cast<int>(ALarguras.size());
    if (quantidade == 0)
        return disposicao;

    qint64 total = 0;
    for (const int largura : ALarguras)
        total += largura;
    int disponivel = std::max(0, ALarguraLinha - ARecuoDireito);
    disposicao.BotaoAbasEscondidasVisivel = disponivel < total;
    // On a very narrow row this can take the space below zero; the clamp further down turns that
    // into a width of 0.
    if (disposicao.BotaoAbasEscondidasVisivel)
        disponivel -= LarguraBotaoAbasEscondidas;
    disposicao.LarguraDisponivel = disponivel;

    const bool ativoValido = AIndiceAtivo >= 0 && AIndiceAtivo < quantidade;
    const int ativo = ativoValido ? AIndiceAtivo : 0;
    // When everything fits, the row goes back to its first tab; otherwise the earlier starting
    // point is kept, so the tabs do not jump at each layout.
    int primeira = disposicao.BotaoAbasEscondidasVisivel ? std::max(0, APrimeiraAbaVisivel) : 0;
    if (ativo < primeira)
        primeira = ativo;
    const auto larguraAteAtivo = [&](int ADe) {
        qint64 soma = 0;
        for (int i = ADe; i <= ativo; ++i)
            soma += ALarguras.at(i);
        return soma;
    };
    // Drops tabs from the left until the active one fits whole, stopping at the active tab itself,
    // which may still be wider than the row.
    while (primeira < ativo && larguraAteAtivo(primeira) > disponivel)
        ++primeira;
    disposicao.PrimeiraAbaVisivel = primeira;

    qint64 esquerda = 0;
    for (int i = 0; i < quantidade; ++i) {
        const int largura = ALarguras.at(i);
        // The active tab is placed even when it does not fit, cut to the space left. A skipped tab
        // does not advance the left edge, so a narrower one after it may take the room: with 360
        // free, the first active and widths 200, 200 and 120, the second is hidden and the third
        // lands at 200.
        if (i >= primeira && (esquerda + largura <= disponivel || (ativoValido && i == AIndiceAtivo))) {
            const int colocada = static_cast<int>(std::clamp<qint64>(disponivel - esquerda, 0, largura));
            disposicao.Esquerdas.append(static_cast<int>(esquerda));
            disposicao.Larguras.append(colocada);
            esquerda += colocada;
        } else {
            disposicao.Esquerdas.append(-1);
            disposicao.Larguras.append(-1);
        }
    }
    return disposicao;
}

// -----------------------------------------------------------------------------------------------------------

TAbasPagina::TAbasPagina(const QString &AChave, const QString &ATitulo, QWidget *AConteudo, bool AFechavel)
    : FChave(AChave)
    , FConteudo(AConteudo)
    , FFechavel(AFechavel)
    , FTitulo(ATitulo)
{}

// The page owns its form and its tab. The filter comes off first, so events sent while the form is
// being destroyed do not reach the frame through it.
TAbasPagina::~TAbasPagina()
{
    if (FConteudo && FObservadorFechamento)
        FConteudo->removeEventFilter(FObservadorFechamento);
    delete FConteudo.data();
    if (FAba) {
        // The tab may be going away from inside its own close button's click: it leaves the row at once
        // and is freed when control is back in the event loop.
        FAba->hide();
        FAba->deleteLater();
    }
}

// -----------------------------------------------------------------------------------------------------------

TAbasFrame::TAbasFrame(QWidget *AOwner)
    : QWidget(AOwner)
{
    setObjectName(QStringLiteral("WorkspaceFrame"));
    resize(900, 620);

    auto *layoutFrame = new QVBoxLayout(this);
    layoutFrame->setContentsMargins(0, 0, 0, 0);
    layoutFrame->setSpacing(0);
    FpnlContainer = new QWidget(this);
    FpnlContainer->setObjectName(QStringLiteral("pnlContainer"));
    layoutFrame->addWidget(FpnlContainer);

    auto *layoutContainer = new QVBoxLayout(FpnlContainer);
    layoutContainer->setContentsMargins(0, 0, 0, 0);
    layoutContainer->setSpacing(0);
    FpnlAbas = new TPainelSuperficie(FpnlContainer);
    FpnlAbas->setObjectName(QStringLiteral("pnlAbas"));
    FpnlAbas->setFixedHeight(AlturaLinhaAbas);
    FpnlAbas->DefinirFundoDoPai(false);
    FpnlAbas->DefinirCor(Qt::white);
    layoutContainer->addWidget(FpnlAbas);
    FpnlConteudo = new TPainelSuperficie(FpnlContainer);
    FpnlConteudo->setObjectName(QStringLiteral("pnlConteudo"));
    FpnlConteudo->DefinirFundoDoPai(false);
    // The forms share one cell of this grid, so each can fill the panel, and showing or hiding
    // decides which one is seen.
    auto *layoutConteudo = new QGridLayout(FpnlConteudo);
    layoutConteudo->setContentsMargins(0, 0, 0, 0);
    layoutContainer->addWidget(FpnlConteudo, 1);

    DefinirCorDeFundo(this, CorFundoAbas);
    DefinirCorDeFundo(FpnlContainer, CorFundoAbas);
    FpnlConteudo->DefinirCor(CorFundoAbas);

    FBotaoAbasEscondidas = new TBotao(FpnlAbas);
    FBotaoAbasEscondidas->setObjectName(QStringLiteral("btnAbasEscondidas"));
    FBotaoAbasEscondidas->DefinirEstiloVisual(bsDiscreto);
    FBotaoAbasEscondidas->setFocusPolicy(Qt::NoFocus);
    ConfigurarBotaoSomenteIcone(FBotaoAbasEscondidas,
                                QStringLiteral("DESKTOP_ICONE_NAVEGACAO_SUBMENU_ABERTO"),
                                QStringLiteral("Abas que não couberam"));
    FBotaoAbasEscondidas->hide();
    connect(FBotaoAbasEscondidas, &QPushButton::clicked, this, [this] { MostrarAbasEscondidas(); });

    FMenuAbasEscondidas = new QMenu(this);
    FMenuAbasEscondidas->setObjectName(QStringLiteral("mnuAbasEscondidas"));
    AplicarPadraoVisualMenu(FMenuAbasEscondidas);

    // The row may sit outside the frame, so its own resizes are watched rather than the frame's.
    FpnlAbas->installEventFilter(this);
}

TAbasFrame::~TAbasFrame()
{
    if (FpnlAbas)
        FpnlAbas->removeEventFilter(this);
    // The pages go before the row, because each page's destructor still hides its tab, a child of
    // that row.
    FPaginaAtiva = nullptr;
    FPaginas.clear();
    // The tab row may have been moved into the host's header; it goes with the frame wherever it is.
    delete FpnlAbas.data();
}

void TAbasFrame::AplicarAzulDeAcao()
{
    FAzulDeAcao = true;
    DefinirCorDeFundo(this, CorPaleta(0));
    DefinirCorDeFundo(FpnlContainer, CorPaleta(0));
    FpnlConteudo->DefinirCor(CorPaleta(0));
    AtualizarCoresAbas();
}

// --- Finding pages -----------------------------------------------------------------------------------------

TAbasPagina *TAbasFrame::PaginaPorChave(const QString &AChave) const
{
    for (const auto &pagina : FPaginas)
        if (MesmoTextoASCII(pagina->Chave(), AChave))
            return pagina.get();
    return nullptr;
}

TAbasPagina *TAbasFrame::PaginaPorConteudo(const QObject *AConteudo) const
{
    // A page whose form was already destroyed holds null, so comparing a null argument would match
    // that page. The queued and menu handlers rely on this when the form they remember is gone.
    if (!AConteudo)
        return nullptr;
    for (const auto &pagina : FPaginas)
        if (pagina->Conteudo() == AConteudo)
            return pagina.get();
    return nullptr;
}

// Matches the tab panel or its title label, whose clicks activate the page; the close button has
// its own handler.
TAbasPagina *TAbasFrame::PaginaPorControle(const QObject *AControle) const
{
    for (const auto &pagina : FPaginas)
        if (pagina->FAba == AControle || pagina->FRotuloTitulo == AControle)
            return pagina.get();
    return nullptr;
}

int TAbasFrame::IndicePagina(const TAbasPagina *APagina) const
{
    for (std::size_t i = 0; i < FPaginas.size(); ++i)
        if (FPaginas[i].get() == APagina)
            return static_cast<int>(i);
    return -1;
}

const TAbasPagina *TAbasFrame::Pagina(int AIndice) const
{
    if (AIndice < 0 || AIndice >= QuantidadePaginas())
        throw EArgumentOutOfRangeException(QStringLiteral("AIndice"));
    return FPaginas[static_cast<std::size_t>(AIndice)].get();
}

QWidget *TAbasFrame::ConteudoPagina(const QString &AChave) const
{
    const TAbasPagina *pagina = PaginaPorChave(AChave);
    return pagina ? pagina->Conteudo() : nullptr;
}

QWidget *TAbasFrame::ConteudoPorIndice(int AIndice) const
{
    return Pagina(AIndice)->Conteudo();
}

QWidget *TAbasFrame::PaginaAtiva() const
{
    return FPaginaAtiva ? FPaginaAtiva->Conteudo() : nullptr;
}

QString TAbasFrame::ChavePaginaAtiva() const
{
    return FPaginaAtiva ? FPaginaAtiva->Chave() : QString();
}

// --- Opening -----------------------------------------------------------------------------------------------

void TAbasFrame::AbrirPagina(const QString &AChave, const QString &ATitulo, QWidget *AConteudo,
                             bool AFechavel)
{
    // A refused argument leaves the form with the caller. Past these checks the frame owns it,
    // even if building the tab then fails.
    if (Trim(AChave).isEmpty())
        throw EArgumentException(QStringLiteral("A chave da pagina deve ser informada."));
    if (Trim(ATitulo).isEmpty())
        throw EArgumentException(QStringLiteral("O titulo da pagina deve ser informado."));
    if (!AConteudo)
        throw EArgumentNilException(QStringLiteral("AConteudo"));

    if (TAbasPagina *existente = PaginaPorChave(AChave)) {
        // The same form handed in again is the open page's own: it must survive.
        if (existente->Conteudo() != AConteudo)
            delete AConteudo;
        AtivarPaginaInterna(existente);
        return;
    }

    // The page enters the list before its tab is built, because the colour refresh at the end of
    // ConstruirAba walks the list. On a failure, removing the entry destroys the form and whatever
    // part of the tab exists.
    FPaginas.push_back(std::make_unique<TAbasPagina>(AChave, ATitulo, AConteudo, AFechavel));
    TAbasPagina &pagina = *FPaginas.back();
    try {
        ConstruirAba(pagina);

        // Hidden and then reparented as a plain child widget, so a form made as a window joins the
        // panel without appearing before its activation.
        AConteudo->hide();
        AConteudo->setParent(FpnlConteudo, Qt::Widget);
        static_cast<QGridLayout *>(FpnlConteudo->layout())->addWidget(AConteudo, 0, 0);
        AConteudo->installEventFilter(this);
        pagina.FObservadorFechamento = this;
    } catch (...) {
        FPaginas.pop_back();
        throw;
    }

    OrganizarAbas();
    AtivarPaginaInterna(&pagina);
}

void TAbasFrame::ConstruirAba(TAbasPagina &APagina)
{
    auto *aba = new TPainelSuperficie(FpnlAbas);
    // Recorded right away, so that a failure in the steps below still lets the page's destructor
    // free the tab.
    APagina.FAba = aba;
    aba->setObjectName(QStringLiteral("pnlAba"));
    aba->DefinirFundoDoPai(false);
    aba->setCursor(Qt::PointingHandCursor);
    aba->hide();
    auto *layoutAba = new QVBoxLayout(aba);
    layoutAba->setContentsMargins(14, 0, 4, 0);
    layoutAba->setSpacing(0);
    auto *linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    layoutAba->addLayout(linha, 1);

    APagina.FSublinhado = new TPainelSuperficie(aba);
    APagina.FSublinhado->setObjectName(QStringLiteral("pnlSublinhado"));
    APagina.FSublinhado->DefinirFundoDoPai(false);
    APagina.FSublinhado->setFixedHeight(AlturaSublinhado);
    APagina.FSublinhado->hide();
    layoutAba->addWidget(APagina.FSublinhado);

    APagina.FRotuloTitulo = new TRotuloReticencias(aba);
    APagina.FRotuloTitulo->setObjectName(QStringLiteral("lblTitulo"));
    APagina.FRotuloTitulo->setText(APagina.FTitulo);
    APagina.FRotuloTitulo->setMinimumWidth(0);
    // With its size hint ignored, a long title gives way to the close button instead of pushing it
    // out of the tab.
    APagina.FRotuloTitulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    APagina.FRotuloTitulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    APagina.FRotuloTitulo->installEventFilter(this);
    linha->addWidget(APagina.FRotuloTitulo, 1);

    auto *colunaBotao = new QVBoxLayout;
    colunaBotao->setContentsMargins(0, 10, 0, 10);
    APagina.FBotaoFechar = new TBotao(aba);
    APagina.FBotaoFechar->setObjectName(QStringLiteral("btnFechar"));
    APagina.FBotaoFechar->DefinirEstiloVisual(bsDiscreto);
    APagina.FBotaoFechar->setFixedWidth(LarguraBotaoFechar);
    APagina.FBotaoFechar->setMinimumHeight(0);
    APagina.FBotaoFechar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    APagina.FBotaoFechar->setFocusPolicy(Qt::NoFocus);
    ConfigurarBotaoSomenteIcone(APagina.FBotaoFechar, QStringLiteral("DESKTOP_ICONE_ACAO_CANCELAR"),
                                QStringLiteral("Fechar esta aba"));
    APagina.FBotaoFechar->setVisible(APagina.FFechavel);
    colunaBotao->addWidget(APagina.FBotaoFechar);
    linha->addLayout(colunaBotao);
    // The page is found again through its form, so a click never reaches a page that is gone.
    const QPointer<QWidget> conteudo(APagina.FConteudo);
    connect(APagina.FBotaoFechar, &QPushButton::clicked, this,
            [this, conteudo] { FecharPaginaInterna(PaginaPorConteudo(conteudo.data()), true); });

    aba->installEventFilter(this);
    AtualizarLarguraAba(APagina);
    AtualizarCoresAbas();
}

void TAbasFrame::AtualizarLarguraAba(TAbasPagina &APagina)
{
    // Measured in bold even for an inactive tab, since the active one is drawn bold: the width
    // then stays the same when the page is activated.
    QFont fonte = APagina.FRotuloTitulo->font();
    fonte.setBold(true);
    APagina.FLargura =
        CalcularLarguraAba(QFontMetrics(fonte).horizontalAdvance(APagina.FTitulo), APagina.FFechavel);
}

// --- Activation and look -----------------------------------------------------------------------------------

bool TAbasFrame::AtivarPagina(const QString &AChave)
{
    TAbasPagina *pagina = PaginaPorChave(AChave);
    if (!pagina)
        return false;
    AtivarPaginaInterna(pagina);
    return true;
}

void TAbasFrame::AtivarPaginaInterna(TAbasPagina *APagina)
{
    // Asking for the page already active does nothing, so OnAtivarPagina is not emitted for it.
    if (!APagina || APagina == FPaginaAtiva)
        return;
    if (FPaginaAtiva && FPaginaAtiva->Conteudo())
        FPaginaAtiva->Conteudo()->hide();
    FPaginaAtiva = APagina;
    if (QWidget *conteudo = APagina->Conteudo()) {
        conteudo->show();
        conteudo->raise();
        // While the frame is not on screen the form is not visible even after show, and the focus
        // is left where it is. Otherwise it returns to the control that last had it inside the
        // form, or goes to the form itself.
        if (conteudo->isVisible() && conteudo->isEnabled()) {
            QWidget *alvo = conteudo->focusWidget();
            (alvo ? alvo : conteudo)->setFocus(Qt::OtherFocusReason);
        }
    }
    AtualizarCoresAbas();
    // The new active tab may have been hidden or cut, so the row is laid out again. The signal
    // comes last, when the form, the colours and the row are already settled for whoever listens.
    OrganizarAbas();
    emit OnAtivarPagina();
}

void TAbasFrame::AtualizarCoresAbas()
{
    for (const auto &pagina : FPaginas) {
        if (!pagina->FAba)
            continue;
        const bool ativa = pagina.get() == FPaginaAtiva;
        QColor corAba;
        QColor corTitulo;
        QColor corSublinhado;
        if (FAzulDeAcao) {
            corAba = ativa ? CorPaleta(0) : CorPaleta(1);
            corTitulo = ativa ? CorPaleta(4) : CorPaleta(5);
            corSublinhado = CorPaleta(11);
            pagina->FBotaoFechar->DefinirCorFundo(corAba);
            pagina->FBotaoFechar->DefinirCorTexto(CorPaleta(5));
        } else {
            corAba = ativa ? CorFundoAbas : QColor(Qt::white);
            corTitulo = ativa ? CorTituloAtivo : CorTituloInativo;
            corSublinhado = CorSublinhado;
        }
        pagina->FAba->DefinirCor(corAba);
        DefinirCorDoTexto(pagina->FRotuloTitulo, corTitulo);
        QFont fonte = pagina->FRotuloTitulo->font();
        fonte.setBold(ativa);
        pagina->FRotuloTitulo->setFont(fonte);
        pagina->FSublinhado->DefinirCor(corSublinhado);
        pagina->FSublinhado->setVisible(ativa);
        pagina->FAba->update();
    }
}

void TAbasFrame::InvalidarTitulos()
{
    for (const auto &pagina : FPaginas) {
        // A closable page follows its form's window title; a fixed page keeps the title it was
        // opened with, and an empty window title leaves the current one in place.
        if (!pagina->FFechavel || !pagina->Conteudo())
            continue;
        const QString legenda = pagina->Conteudo()->windowTitle();
        if (legenda.isEmpty() || legenda == pagina->FTitulo)
            continue;
        pagina->FTitulo = legenda;
        pagina->FRotuloTitulo->setText(legenda);
        pagina->FRotuloTitulo->setToolTip(legenda);
        AtualizarLarguraAba(*pagina);
    }
    // New widths move the tabs that follow.
    OrganizarAbas();
}

void TAbasFrame::DefinirRecuoDireito(int AValor)
{
    // A negative value counts as 0. With a row of 1000 pixels and a reserve of 200, the tabs and
    // the overflow button share the first 800.
    FRecuoDireito = std::max(0, AValor);
    OrganizarAbas();
}

// --- Layout and overflow -----------------------------------------------------------------------------------

void TAbasFrame::OrganizarAbas()
{
    if (!FpnlAbas)
        return;
    if (FPaginas.empty()) {
        FBotaoAbasEscondidas->hide();
        return;
    }
    QList<int> larguras;
    for (const auto &pagina : FPaginas)
        larguras.append(pagina->FLargura);
    const int largura = FpnlAbas->width();
    const int altura = FpnlAbas->height();
    const TAbasDisposicao disposicao = CalcularDisposicaoAbas(larguras, IndicePagina(FPaginaAtiva), largura,
                                                              FRecuoDireito, FPrimeiraAbaVisivel);
    // Kept for the next layout, which starts from this tab and moves only as far as the active one
    // requires.
    FPrimeiraAbaVisivel = disposicao.PrimeiraAbaVisivel;
    for (std::size_t i = 0; i < FPaginas.size(); ++i) {
        TAbasPagina &pagina = *FPaginas[i];
        const int esquerda = disposicao.Esquerdas.at(static_cast<int>(i));
        if (esquerda < 0) {
            pagina.FAba->hide();
            continue;
        }
        pagina.FAba->setGeometry(esquerda, 0, disposicao.Larguras.at(static_cast<int>(i)), altura);
        pagina.FAba->show();
    }
    FBotaoAbasEscondidas->setGeometry(largura - FRecuoDireito - LarguraBotaoAbasEscondidas, 0,
                                      LarguraBotaoAbasEscondidas, altura);
    FBotaoAbasEscondidas->setVisible(disposicao.BotaoAbasEscondidasVisivel);
    FBotaoAbasEscondidas->raise();
}

void TAbasFrame::MostrarAbasEscondidas()
{
    FMenuAbasEscondidas->clear();
    for (const auto &pagina : FPaginas) {
        // isHidden picks the tabs that OrganizarAbas hid, and not those merely unseen because the
        // row itself is not on screen.
        if (!pagina->FAba->isHidden())
            continue;
        QAction *acao = FMenuAbasEscondidas->addAction(pagina->FTitulo);
        // If the form is destroyed while the menu is open, this pointer becomes null, the lookup
        // finds no page and the activation does nothing.
        const QPointer<QWidget> conteudo(pagina->Conteudo());
        connect(acao, &QAction::triggered, this,
                [this, conteudo] { AtivarPaginaInterna(PaginaPorConteudo(conteudo.data())); });
    }
    FMenuAbasEscondidas->popup(FBotaoAbasEscondidas->mapToGlobal(QPoint(0, FBotaoAbasEscondidas->height())));
}

// --- Closing -----------------------------------------------------------------------------------------------

bool TAbasFrame::PerguntarFechamento(QWidget *AConteudo)
{
    if (!AConteudo)
        return true;
    // Questions may nest, since a form's answer can lead to another one, so the earlier form is
    // put back afterwards. This mark is what lets the event below pass through the frame's own
    // filter.
    QWidget *anterior = FConteudoPerguntado;
    FConteudoPerguntado = AConteudo;
    QCloseEvent evento;
    // Sent straight to the form instead of calling close, so an accepted answer neither hides nor
    // deletes it and the caller decides what follows. The event starts out accepted: a form that
    // does not object agrees.
    QCoreApplication::sendEvent(AConteudo, &evento);
    FConteudoPerguntado = anterior;
    return evento.isAccepted();
}

void TAbasFrame::FecharPagina(const QString &AChave)
{
    FecharPaginaInterna(PaginaPorChave(AChave), true);
}

void TAbasFrame::FecharPaginaPorConteudo(QWidget *AConteudo)
{
    FecharPaginaInterna(PaginaPorConteudo(AConteudo), true);
}

void TAbasFrame::FecharPaginaInterna(TAbasPagina *APagina, bool APerguntar)
{
    if (!APagina || !APagina->FFechavel || FConsultandoFechamento)
        return;
    // The question is skipped for a form that closed itself, which has already answered in
    // TratarFechamentoDoConteudo.
    if (APerguntar) {
        const QPointer<QWidget> conteudo(APagina->Conteudo());
        if (!PerguntarFechamento(conteudo))
            return;
        // The form's answer may have run anything, even closing this very page.
        APagina = PaginaPorConteudo(conteudo.data());
        if (!APagina || FConsultandoFechamento)
            return;
    }
    const int indice = IndicePagina(APagina);
    if (indice < 0)
        return;
    const bool eraAtiva = APagina == FPaginaAtiva;
    // Cleared, and the page then taken out of the list, before the form is destroyed: code that
    // runs during the destruction finds neither an active page that is going away nor its entry.
    if (eraAtiva)
        FPaginaAtiva = nullptr;
    std::unique_ptr<TAbasPagina> removida = std::move(FPaginas[static_cast<std::size_t>(indice)]);
    FPaginas.erase(FPaginas.begin() + indice);
    removida.reset();
    // The page that moved into the freed position becomes active, or the new last one. Of A, B and
    // C, closing an active B (index 1) activates C, and closing an active C (index 2) activates B.
    if (eraAtiva && !FPaginas.empty())
        AtivarPaginaInterna(
            FPaginas[std::min<std::size_t>(static_cast<std::size_t>(indice), FPaginas.size() - 1)].get());
    OrganizarAbas();
    // With no page left there is no activation to emit the signal, so it is emitted here to tell
    // that the active page is gone.
    if (eraAtiva && FPaginas.empty())
        emit OnAtivarPagina();
}

bool TAbasFrame::PodeFechar()
{
    if (FConsultandoFechamento)
        return false;
    // Lowers the flag at whichever exit is taken, exceptions included; left raised, it would block
    // every later close.
    struct TGuarda
    {
        bool &Flag;
        ~TGuarda() { Flag = false; }
    } guarda{FConsultandoFechamento};
    FConsultandoFechamento = true;

    // A form's answer may open or close pages; the list is walked through a copy of its forms.
    QList<QPointer<QWidget>> conteudos;
    for (const auto &pagina : FPaginas)
        conteudos.append(pagina->Conteudo());
    for (const QPointer<QWidget> &conteudo : conteudos) {
        if (!conteudo || !PaginaPorConteudo(conteudo.data()))
            continue;
        // Agreeing closes nothing here, so forms asked earlier stay open when a later one refuses.
        // The first refusal ends the round and brings that page forward, so the person sees what
        // is holding the close.
        if (!PerguntarFechamento(conteudo.data())) {
            if (conteudo)
                AtivarPaginaInterna(PaginaPorConteudo(conteudo.data()));
            return false;
        }
    }
    return true;
}

// Returning true keeps the event from the form. A form's own close is ignored at first, then put
// to it as a question by a second close event, and only an accepted answer queues the removal.
bool TAbasFrame::TratarFechamentoDoConteudo(QWidget *AConteudo, QEvent *AEvento)
{
    // The frame's own question goes to the form untouched.
    if (AConteudo == FConteudoPerguntado)
        return false;
    TAbasPagina *pagina = PaginaPorConteudo(AConteudo);
    if (!pagina)
        return false;
    // The form closed itself. It stays where it is; a page that cannot be closed simply stays.
    AEvento->ignore();
    if (!pagina->FFechavel)
        return true;
    const QPointer<QWidget> conteudo(AConteudo);
    if (!PerguntarFechamento(AConteudo) || !conteudo)
        return true;
    pagina = PaginaPorConteudo(conteudo.data());
    // One removal is queued at a time, however often the form closes itself before it runs.
    if (!pagina || pagina->FFechamentoAgendado)
        return true;
    pagina->FFechamentoAgendado = true;
    // Removed later, once the form's own handler has returned.
    QMetaObject::invokeMethod(
        this, [this, conteudo] { FecharPaginaAgendada(conteudo); }, Qt::QueuedConnection);
    return true;
}

void TAbasFrame::FecharPaginaAgendada(const QPointer<QWidget> &AConteudo)
{
    TAbasPagina *pagina = PaginaPorConteudo(AConteudo.data());
    if (!pagina || !pagina->FFechamentoAgendado)
        return;
    // Once the page is removed its form is destroyed and the pointer is null, so the lookup below
    // finds a page only if the close was refused.
    FecharPaginaInterna(pagina, false);
    // Refused while a close query was running: a later self-close of the form must be able to ask again.
    if (TAbasPagina *restante = PaginaPorConteudo(AConteudo.data()))
        restante->FFechamentoAgendado = false;
}

// --- Events ------------------------------------------------------------------------------------------------

bool TAbasFrame::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    switch (AEvento->type()) {
    case QEvent::Close:
        if (AObjeto->isWidgetType() && PaginaPorConteudo(AObjeto))
            return TratarFechamentoDoConteudo(static_cast<QWidget *>(AObjeto), AEvento);
        break;
    case QEvent::Resize:
        if (AObjeto == FpnlAbas)
            OrganizarAbas();
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(AEvento);
        if (mouse->button() != Qt::LeftButton || !AObjeto->isWidgetType())
            break;
        auto *controle = static_cast<QWidget *>(AObjeto);
        // The release goes to the widget that was pressed even after the mouse has left it, so
        // dragging off the tab before letting go cancels the click.
        if (!controle->rect().contains(mouse->position().toPoint()))
            break;
        if (TAbasPagina *pagina = PaginaPorControle(AObjeto)) {
            AtivarPaginaInterna(pagina);
            // Consumed here, so a release on the title label does not travel on to the tab beneath
            // it and get handled twice.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(AObjeto, AEvento);
}
