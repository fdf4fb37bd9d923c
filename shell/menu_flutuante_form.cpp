/*
 * Implements the pop-up window of the menus, its placement on the screen and the clock behind the
 * re-open guard. An owner creates the window, adds content and calls one of the two show methods,
 * which turn a widget's corner into a global anchor that Posicionar fits into the work area. Esc,
 * lost focus, a close or a hide from outside all end in Fechar, whose flag lets AoFechar out once
 * per window. That flag is never cleared, so each opening needs a new window.
 */
#include "shell/menu_flutuante_form.h"

#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// The static inside the function is built at the first call, so it is ready even for code that
// runs during static initialisation. It starts empty, which means the system clock.
TFonteTiquesMenu &FonteTiques()
{
    static TFonteTiquesMenu Fonte;
    return Fonte;
}

// The timer starts at the first call, so values count from there and only differences between them
// mean anything.
qint64 TiqueDoSistema()
{
    static QElapsedTimer Relogio = [] {
        QElapsedTimer Novo;
        Novo.start();
        return Novo;
    }();
    return Relogio.elapsed();
}

} // namespace

qint64 TiqueMenu()
{
    const TFonteTiquesMenu &Fonte = FonteTiques();
    return Fonte ? Fonte() : TiqueDoSistema();
}

void DefinirFonteTiquesMenu(TFonteTiquesMenu AFonte)
{
    FonteTiques() = std::move(AFonte);
}

// False when nothing has closed yet. With a close at 1000, a click at 1249 is still inside the
// interval and one at 1250 is not.
bool DentroDoIntervaloReabertura(const std::optional<qint64> &AFechadoEm)
{
    return AFechadoEm && TiqueMenu() - *AFechadoEm < IntervaloReaberturaMenu;
}

// In a 1920 x 1040 area at the origin, a 260 x 300 pop-up anchored at (1800, 900) would end at
// 2060 and 1200, so it moves to (1660, 740).
QRect CalcularGeometriaMenuFlutuante(const QPoint &AAncora, int ALargura, int AAltura,
                                     const QRect &AAreaTrabalho)
{
    int Esquerda = AAncora.x();
    int Topo = AAncora.y();
    // Sums instead of QRect::right() and bottom(), which answer one pixel less than position plus
    // size.
    const int Direita = AAreaTrabalho.x() + AAreaTrabalho.width();
    const int Base = AAreaTrabalho.y() + AAreaTrabalho.height();
    if (Esquerda + ALargura > Direita)
        Esquerda = Direita - ALargura;
    if (Topo + AAltura > Base)
        Topo = Base - AAltura;
    // Runs after the shifts above so that top and left win: a pop-up larger than the area keeps
    // its start visible and overflows at the far end.
    if (Topo < AAreaTrabalho.y())
        Topo = AAreaTrabalho.y();
    if (Esquerda < AAreaTrabalho.x())
        Esquerda = AAreaTrabalho.x();
    return QRect(Esquerda, Topo, ALargura, AAltura);
}

QScreen *TelaMaisProxima(const QPoint &APonto)
{
    if (QScreen *Tela = QGuiApplication::screenAt(APonto))
        return Tela;
    QScreen *Melhor = QGuiApplication::primaryScreen();
    qint64 MenorDistancia = std::numeric_limits<qint64>::max();
    for (QScreen *Tela : QGuiApplication::screens()) {
        const QRect Area = Tela->geometry();
        // Zero when the point lies within the screen's span on that axis, else the distance to the
        // nearer edge: for a screen spanning 0 to 1919, x = 2000 gives 81. The 64-bit type keeps
        // the squares from overflowing.
        const qint64 Dx = std::max({Area.left() - APonto.x(), 0, APonto.x() - Area.right()});
        const qint64 Dy = std::max({Area.top() - APonto.y(), 0, APonto.y() - Area.bottom()});
        const qint64 Distancia = Dx * Dx + Dy * Dy;
        if (Distancia < MenorDistancia) {
            MenorDistancia = Distancia;
            Melhor = Tela;
        }
    }
    return Melhor;
}

TMenuFlutuanteForm::TMenuFlutuanteForm(QWidget *AOwner, const QString &ATitulo)
    : QWidget(AOwner, Qt::Popup | Qt::FramelessWindowHint)
{
    DefinirCorDeFundo(this, Qt::white);
    setFont(FontePadrao());

    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);

    pnlTitulo = new TPainelSuperficie(this);
    pnlTitulo->DefinirFundoDoPai(false);
    pnlTitulo->DefinirCor(Qt::white);
    pnlTitulo->setFixedHeight(AlturaPainelTitulo);
    auto *LayoutTitulo = new QVBoxLayout(pnlTitulo);
    LayoutTitulo->setContentsMargins(16, 10, 12, 4);
    LayoutTitulo->setSpacing(0);
    lblTitulo = new QLabel(ATitulo, pnlTitulo);
    QFont FonteTitulo = FontePadrao();
    FonteTitulo.setPointSize(12);
    lblTitulo->setFont(FonteTitulo);
    DefinirCorDoTexto(lblTitulo, CorTextoCinza());
    LayoutTitulo->addWidget(lblTitulo);
    FLayout->addWidget(pnlTitulo);
    pnlTitulo->setVisible(!ATitulo.isEmpty());

    // Switching to another application is losing focus too.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState AEstado) {
        // The visibility test matters before the first show: closing then would spend the window's
        // only close.
        if (AEstado != Qt::ApplicationActive && isVisible())
            Fechar();
    });
}

// Nothing is signalled from here: the owner is either the one freeing the window or already gone.
TMenuFlutuanteForm::~TMenuFlutuanteForm()
{
    FFechando = true;
}

QString TMenuFlutuanteForm::Titulo() const
{
    return lblTitulo->text();
}

int TMenuFlutuanteForm::AlturaTitulo() const
{
    // Goes by the text, not by the panel's visibility, because Posicionar asks before the window
    // is shown, when no child counts as visible yet.
    return lblTitulo->text().isEmpty() ? 0 : AlturaPainelTitulo;
}

void TMenuFlutuanteForm::AdicionarConteudo(QWidget *AConteudo, int AMargemInferior)
{
    if (!AConteudo)
        return;
    AConteudo->setParent(this);
    // The stretch of 1 gives the content the height left over by the title and the margin.
    FLayout->addWidget(AConteudo, 1);
    if (AMargemInferior > 0)
        FLayout->addSpacing(AMargemInferior);
}

void TMenuFlutuanteForm::Exibir(QWidget *AOrigem, int ALargura, int AAlturaConteudo)
{
    if (!AOrigem)
        return;
    Posicionar(AOrigem->mapToGlobal(QPoint(AOrigem->width(), 0)), ALargura, AAlturaConteudo);
}

void TMenuFlutuanteForm::ExibirAbaixo(QWidget *AOrigem, int ALargura, int AAlturaConteudo)
{
    if (!AOrigem)
        return;
    // The offset is negative when the pop-up is wider than its origin: 200 - 260 starts it 60
    // pixels to the left.
    Posicionar(AOrigem->mapToGlobal(QPoint(AOrigem->width() - ALargura, AOrigem->height())), ALargura,
               AAlturaConteudo);
}

void TMenuFlutuanteForm::Posicionar(const QPoint &AAncora, int ALargura, int AAlturaConteudo)
{
    const int Altura = AAlturaConteudo + AlturaTitulo() + EspacoAdicional;
    const QScreen *Tela = TelaMaisProxima(AAncora);
    // Without a screen the area equals the pop-up's own rectangle, so the anchor is kept
    // unchanged.
    const QRect Area = Tela ? Tela->availableGeometry() : QRect(AAncora, QSize(ALargura, Altura));
    setGeometry(CalcularGeometriaMenuFlutuante(AAncora, ALargura, Altura, Area));
    show();
}

void TMenuFlutuanteForm::Fechar()
{
    if (FFechando)
        return;
    // Must come before hide(), which runs hideEvent at once and so re-enters this method;
    // otherwise AoFechar would be sent twice.
    FFechando = true;
    hide();
    emit AoFechar(this);
}

bool TMenuFlutuanteForm::event(QEvent *AEvento)
{
    // Only a window that really got the focus can lose it: a pop-up the platform never activates must not
    // close at its first deactivation notice.
    if (AEvento->type() == QEvent::WindowActivate)
        FAtivada = true;
    else if (AEvento->type() == QEvent::WindowDeactivate && FAtivada)
        Fechar();
    return QWidget::event(AEvento);
}

void TMenuFlutuanteForm::keyPressEvent(QKeyEvent *AEvento)
{
    if (AEvento->key() == Qt::Key_Escape) {
        AEvento->accept();
        Fechar();
        return;
    }
    QWidget::keyPressEvent(AEvento);
}

// A click outside the pop-up makes Qt close it: that is the pop-up losing focus.
void TMenuFlutuanteForm::closeEvent(QCloseEvent *AEvento)
{
    AEvento->accept();
    Fechar();
}

void TMenuFlutuanteForm::hideEvent(QHideEvent *AEvento)
{
    // Catches a hide that did not start in Fechar, so the owner is still told.
    QWidget::hideEvent(AEvento);
    Fechar();
}
