/*
 * Builds and runs the frame the access dialogs share, along with an SVG picture control, access to
 * the current session and a guard for blocking work. CriarControles stacks header, card and footer
 * with fixed heights; AoCriar then colours them, lays the ruler and fits the dialog's height. A
 * status message is set by DefinirStatus, measured by AjustarAlturaStatus and, when the line's
 * height changes, carried through DefinirAlturaConteudo and AoMudarAlturaStatus to the dialog.
 * FAlturaConteudo holds the card's height without that growth, so a later message starts again
 * from the same base.
 */
#include "shell/form_base_acesso.h"

#include "framework/base/excecoes.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/botao_acoes.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {

constexpr int LarguraCliente = 560;
constexpr int AlturaCabecalho = 124;
// The footer's height without its margins, equal to the height of its buttons.
constexpr int AlturaRodape = 40;
constexpr int MargemCartao = 24;
constexpr int LarguraBotao = 160;
constexpr int AlturaBotao = 40;
constexpr int MargemBotao = 16;
constexpr int AlturaLinhaStatus = 25;
// The status line's horizontal margins inside the card.
constexpr int MargemStatus = 24;

} // namespace

// ---------------------------------------------------------------------------------------------------------

TImagemSvg::TImagemSvg(QWidget *AOwner)
    : QWidget(AOwner)
    , FFigura(new QSvgRenderer(this))
{
    // The renderer emits repaintNeeded after a load, so whoever fills Figura() need not call
    // update(). qOverload<> picks the update() without arguments.
    connect(FFigura, &QSvgRenderer::repaintNeeded, this, qOverload<>(&QWidget::update));
}

QRectF TImagemSvg::AreaDesenho() const
{
    if (!FFigura->isValid())
        return {};
    // The view box gives the proportions; a picture without a usable one falls back to its default
    // size.
    QSizeF Tamanho = FFigura->viewBoxF().size();
    if (Tamanho.isEmpty())
        Tamanho = FFigura->defaultSize();
    if (Tamanho.isEmpty())
        return {};
    // The largest size that fits with the proportions kept: a 200 x 100 picture in a 300 x 60
    // control becomes 120 x 60. Centred, it starts at x = (300 - 120) / 2 = 90; otherwise at x =
    // 0.
    Tamanho.scale(size(), Qt::KeepAspectRatio);
    if (FCentralizada)
        return QRectF(QPointF((width() - Tamanho.width()) / 2, (height() - Tamanho.height()) / 2), Tamanho);
    return QRectF(QPointF(0, 0), Tamanho);
}

void TImagemSvg::DefinirCentralizada(bool AValor)
{
    if (FCentralizada == AValor)
        return;
    FCentralizada = AValor;
    update();
}

void TImagemSvg::paintEvent(QPaintEvent *)
{
    const QRectF Area = AreaDesenho();
    if (Area.isEmpty())
        return;
    QPainter Pintor(this);
    Pintor.setRenderHint(QPainter::Antialiasing);
    FFigura->render(&Pintor, Area);
}

// ---------------------------------------------------------------------------------------------------------

TSessaoGerenciador &SessaoDoAcesso()
{
    // Looked up again on each call, so nothing here holds on to a session that has ended.
    TSessaoGerenciador *Sessao = SessaoGerenciador();
    if (!Sessao)
        throw EInvalidOpException(QStringLiteral("Não existe uma sessão autenticada."));
    return *Sessao;
}

// ---------------------------------------------------------------------------------------------------------

TfrmFormBaseAcesso::TOcupado::TOcupado(QWidget *AForm, const QList<QWidget *> &AControles)
{
    for (QWidget *Controle : AControles) {
        if (!Controle)
            continue;
        // The state is read before the control is disabled. With nested guards the inner one
        // records false and restores false, and the outer one then gives back the original state.
        FEstados.append(qMakePair(QPointer<QWidget>(Controle), Controle->isEnabled()));
        Controle->setEnabled(false);
    }
    // repaint() draws at once, whereas update() would wait for the event loop, which does not run
    // while a blocking call holds the thread.
    if (AForm)
        AForm->repaint();
}

TfrmFormBaseAcesso::TOcupado::~TOcupado()
{
    for (const auto &Estado : std::as_const(FEstados)) {
        // The pointer is null when the control was destroyed while the guard lived; that entry is
        // skipped.
        if (Estado.first)
            Estado.first->setEnabled(Estado.second);
    }
}

// ---------------------------------------------------------------------------------------------------------

TfrmFormBaseAcesso::TfrmFormBaseAcesso(QWidget *AOwner)
    : TfrmFormBase(AOwner)
{
    // A fixed dialog frame with only the system menu: no minimise, maximise or help buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Quelvora"));
}

void TfrmFormBaseAcesso::CriarControles()
{
    TfrmFormBase::CriarControles();
    auto *Leiaute = new QVBoxLayout(this);
    Leiaute->setContentsMargins(0, 0, 0, 0);
    Leiaute->setSpacing(0);

    pnlCabecalho = new TPainelSuperficie(this);
    pnlCabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    pnlCabecalho->setFixedHeight(AlturaCabecalho);

    imgMarca = new TImagemSvg(pnlCabecalho);
    imgMarca->setObjectName(QStringLiteral("imgMarca"));
    // The header has no layout, so its three controls are placed by fixed coordinates.
    imgMarca->setGeometry(40, 4, 300, 60);
    imgMarca->setToolTip(QStringLiteral("Quelvora"));

    lblTitulo = new QLabel(pnlCabecalho);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    // This rectangle (y from 20 to 64) crosses the logo's (y from 4 to 64), which is why the title
    // starts hidden. Its width is the client width less 48 on each side: 560 - 96 = 464.
    lblTitulo->setGeometry(48, 20, 464, 44);
    lblTitulo->hide();

    lblSubtitulo = new QLabel(pnlCabecalho);
    lblSubtitulo->setObjectName(QStringLiteral("lblSubtitulo"));
    // Fills what is left under the title, less 4 pixels at the bottom: 124 - 68 - 4 = 52.
    lblSubtitulo->setGeometry(48, 68, 464, AlturaCabecalho - 68 - 4);
    lblSubtitulo->setFixedWidth(464);
    lblSubtitulo->setWordWrap(true);
    lblSubtitulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    pnlConteudo = new TPainelSuperficie(this);
    pnlConteudo->setObjectName(QStringLiteral("pnlConteudo"));
    pnlConteudo->setContentsMargins(MargemCartao, MargemCartao, MargemCartao, 0);
    // The status line is the card's only bottom-aligned control; the dialogs place the rest by hand.
    auto *LeiauteConteudo = new QVBoxLayout(pnlConteudo);
    LeiauteConteudo->setContentsMargins(MargemStatus, 0, MargemStatus, 16);
    LeiauteConteudo->setSpacing(0);
    // The stretch takes the free height and so keeps the status line at the bottom, whatever
    // height the card is given.
    LeiauteConteudo->addStretch();
    lblStatus = new QLabel(pnlConteudo);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFixedHeight(AlturaLinhaStatus);
    lblStatus->setWordWrap(true);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LeiauteConteudo->addWidget(lblStatus);
    // A starting height until the dialog gives its own: 200 plus the 24 pixel top margin makes a
    // panel of 224.
    DefinirAlturaConteudo(200);

    pnlRodape = new TPainelSuperficie(this);
    pnlRodape->setObjectName(QStringLiteral("pnlRodape"));
    pnlRodape->setContentsMargins(24, 24, 24, 24);
    // The margins count in a widget's height: 40 for the buttons plus 24 above and 24 below gives
    // 88.
    pnlRodape->setFixedHeight(AlturaRodape + 48);
    auto *LeiauteRodape = new QHBoxLayout(pnlRodape);
    LeiauteRodape->setContentsMargins(0, 0, 0, 0);
    // Right-aligned buttons, each with a left margin: the spacing stands between them and drops out with a
    // hidden one.
    LeiauteRodape->setSpacing(MargemBotao);
    LeiauteRodape->addStretch();
    btnCancelar = new TBotao(pnlRodape);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setText(QStringLiteral("Cancelar"));
    btnCancelar->setFixedSize(LarguraBotao, AlturaBotao);
    btnConfirmar = new TBotao(pnlRodape);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnConfirmar->setText(QStringLiteral("Confirmar"));
    btnConfirmar->setFixedSize(LarguraBotao, AlturaBotao);
    btnConfirmar->DefinirEstiloVisual(bsPrincipal);
    btnConfirmar->setDefault(true);
    LeiauteRodape->addWidget(btnCancelar);
    LeiauteRodape->addWidget(btnConfirmar);

    Leiaute->addWidget(pnlCabecalho);
    Leiaute->addWidget(pnlConteudo);
    Leiaute->addWidget(pnlRodape);
    Leiaute->addStretch();

    // The flag is read at each click, so a dialog may change it after the controls exist.
    // btnConfirmar is not connected here: its action belongs to the dialog.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        if (FCancelarFechaDialogo)
            done(QDialog::Rejected);
    });
    // AjustarAlturaStatus wraps the message by this width, so it has to stay fixed.
    setFixedWidth(LarguraCliente);
}

void TfrmFormBaseAcesso::AoCriar()
{
    TfrmFormBase::AoCriar();
    // Enter must not move the focus here, so that it can press the default button, btnConfirmar.
    DefinirEnterComoTab(false);
    CarregarLogomarcaAcesso(*imgMarca->Figura());

    QPalette Paleta = palette();
    Paleta.setColor(QPalette::Window, CorPaleta(0));
    setPalette(Paleta);
    pnlCabecalho->DefinirFundoDoPai(false);
    pnlCabecalho->DefinirCor(CorPaleta(9));
    pnlCabecalho->DefinirCorFundo(CorPaleta(9));

    ConfigurarBotaoCrud(btnConfirmar, 10, bsPrincipal, true);
    ConfigurarBotaoCrud(btnCancelar, 3, bsSecundario, true);
    AplicarVisualBotao(btnConfirmar, true, false);
    AplicarVisualBotao(btnCancelar, false, false);

    {
        QFont FonteTitulo = lblTitulo->font();
        FonteTitulo.setPointSize(24);
        FonteTitulo.setBold(true);
        lblTitulo->setFont(FonteTitulo);
    }
    DefinirCorDoTexto(lblTitulo, CorPaleta(10));
    DefinirTamanhoFonte(lblSubtitulo, 12);
    DefinirCorDoTexto(lblSubtitulo, CorPaleta(10));
    DefinirTamanhoFonte(lblStatus, 11);
    DefinirCorDoTexto(lblStatus, CorTextoDoTom(stPerigo));

    pnlConteudo->DefinirFundoDoPai(false);
    pnlConteudo->DefinirCor(CorPaleta(1));
    pnlConteudo->DefinirCorFundo(CorPaleta(0));
    pnlConteudo->DefinirRaio(8);
    {
        // The card's text colour, inherited by the labels that do not set their own.
        QPalette PaletaCartao = pnlConteudo->palette();
        PaletaCartao.setColor(QPalette::WindowText, CorPaleta(4));
        pnlConteudo->setPalette(PaletaCartao);
    }
    pnlRodape->DefinirFundoDoPai(false);
    pnlRodape->DefinirCor(CorPaleta(0));
    pnlRodape->DefinirCorFundo(CorPaleta(0));

    AtualizarVisualCampos(pnlConteudo);
    // The ruler reads where the controls stand in the card, so the card must have its real width first.
    layout()->activate();
    CriarRegua(pnlConteudo);
    // Last, because it adds up panel heights that are settled only by now.
    AjustarAlturaAoConteudo();
}

void TfrmFormBaseAcesso::DefinirAlturaConteudo(int AAltura)
{
    // Kept without the status line's growth. With 200 and a message 40 pixels high, the growth is
    // 40 - 25 = 15 and the panel gets 200 + 15 + 24 = 239; when the message is cleared it returns
    // to 224.
    FAlturaConteudo = AAltura;
    DefinirAlturaPainel(pnlConteudo, AAltura + AcrescimoStatus());
}

int TfrmFormBaseAcesso::AcrescimoStatus() const
{
    // A dialog may take the status line out of the card's layout and place it by hand; its height
    // then adds nothing to the card.
    const QLayout *LeiauteCartao = pnlConteudo->layout();
    if (!LeiauteCartao || LeiauteCartao->indexOf(lblStatus) < 0)
        return 0;
    return qMax(0, lblStatus->minimumHeight() - AlturaLinhaStatus);
}

bool TfrmFormBaseAcesso::AjustarAlturaStatus()
{
    const QLayout *LeiauteCartao = pnlConteudo->layout();
    if (!LeiauteCartao || LeiauteCartao->indexOf(lblStatus) < 0)
        return false;
    // The line's width is fixed by the frame: the client width less the card's and the line's margins.
    const int Largura = width() - 2 * MargemCartao - 2 * MargemStatus;
    // An empty text goes straight back to one line. Otherwise the wrapped text is measured at 560
    // - 48 - 48 = 464 pixels, and never gives less than 25.
    const int Altura = lblStatus->text().isEmpty()
                           ? AlturaLinhaStatus
                           : qMax(AlturaLinhaStatus, lblStatus->heightForWidth(Largura));
    // The line has a fixed height, so its minimum height is its current one. Stopping here spares
    // a new layout when nothing changed.
    if (Altura == lblStatus->minimumHeight())
        return false;
    lblStatus->setFixedHeight(Altura);
    // The same base height is applied again, so that the card takes in the line's new height.
    DefinirAlturaConteudo(FAlturaConteudo);
    return true;
}

void TfrmFormBaseAcesso::AoMudarAlturaStatus()
{
    AjustarAlturaAoConteudo();
}

void TfrmFormBaseAcesso::DefinirAlturaPainel(QWidget *APainel, int AAlturaCliente)
{
    const QMargins Margens = APainel->contentsMargins();
    APainel->setFixedHeight(AAlturaCliente + Margens.top() + Margens.bottom());
}

void TfrmFormBaseAcesso::PosicionarNoConteudo(QWidget *AControle, int AEsquerda, int ATopo, int ALargura,
                                              int AAltura)
{
    if (!AControle)
        return;
    // The card's margins shift the origin: a control asked for at (0, 0) lands at (24, 24) of the
    // panel.
    const QPoint Origem = pnlConteudo->contentsRect().topLeft();
    AControle->setGeometry(Origem.x() + AEsquerda, Origem.y() + ATopo, ALargura, AAltura);
}

void TfrmFormBaseAcesso::DefinirStatus(const QString &ATexto, TSeloTom ATom)
{
    // The text goes in first because the height is measured from it.
    DefinirTextoComTom(lblStatus, ATexto, ATom);
    // A line at the card's foot is fitted here; one that a dialog placed by hand is fitted by that dialog.
    const QLayout *LeiauteCartao = pnlConteudo->layout();
    const bool NoRodapeDoCartao = LeiauteCartao && LeiauteCartao->indexOf(lblStatus) >= 0;
    // At the card's foot the hook runs only when the height changed. For a line placed elsewhere
    // it runs on every call, since nothing was measured here and the dialog has to do it.
    if (!NoRodapeDoCartao || AjustarAlturaStatus())
        AoMudarAlturaStatus();
}

void TfrmFormBaseAcesso::AjustarAlturaAoConteudo()
{
    if (const QLayout *Leiaute = layout())
        setFixedHeight(AlturaDosPaineis(Leiaute));
}

void TfrmFormBaseAcesso::showEvent(QShowEvent *AEvento)
{
    TfrmFormBase::showEvent(AEvento);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; centring then would undo a move made by the person.
    if (!AEvento->spontaneous())
        Centralizar();
}

void TfrmFormBaseAcesso::keyPressEvent(QKeyEvent *AEvento)
{
    if (AEvento->key() == Qt::Key_Escape && AEvento->modifiers() == Qt::NoModifier) {
        // Esc is the Cancel button's key, not a way of its own to close the dialog.
        if (FCancelarComEsc && btnCancelar->isVisible() && btnCancelar->isEnabled())
            btnCancelar->click();
        // Accepted even when Cancelar is hidden, disabled or switched off for Esc, so the key goes
        // no further and cannot close the dialog by another path. Esc with a modifier is left to
        // the base class.
        AEvento->accept();
        return;
    }
    TfrmFormBase::keyPressEvent(AEvento);
}

void TfrmFormBaseAcesso::Centralizar()
{
    QWidget *Dono = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *Tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!Tela)
        return;
    // The available area leaves out the space taken by system bars. It also serves when centring
    // on the owner was asked for but the owner is absent or hidden.
    QRect Referencia = Tela->availableGeometry();
    if (FCentralizarNoDono && Dono && Dono->isVisible())
        Referencia = Dono->frameGeometry();
    // The frame's size includes the title bar, so the whole window is centred: a 560 x 400 frame
    // in a 1920 x 1040 area at (0, 0) goes to (680, 320).
    const QSize Tamanho = frameGeometry().size();
    move(Referencia.left() + (Referencia.width() - Tamanho.width()) / 2,
         Referencia.top() + (Referencia.height() - Tamanho.height()) / 2);
}
