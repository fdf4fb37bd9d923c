/*
 * Paints a rounded frame over the edge of an input field while the field goes on drawing its own
 * contents. AnexarMoldura lays a transparent child widget over the field, which follows its size
 * and repaints when its focus, enablement, palette or style changes. Each repaint asks
 * MolduraPermitida first, then DesenharMoldura works out colour and thickness afresh through
 * EstadoMoldura, so no look is stored that could go stale. The drawing is clipped to a strip along
 * the edge, which leaves the middle of the field untouched.
 */
#include "framework/ui/campo_moldura.h"

#include "framework/ui/padrao_visual.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegion>
#include <QStyle>
#include <QTextEdit>

#include <algorithm>

namespace {

constexpr int RaioMoldura = 4;
// As wide as the focus border, so over a thin native border the strip stays 2 pixels whether or
// not the field has the focus.
constexpr int FaixaMinima = 2;
constexpr int EspessuraRepouso = 1;
constexpr int EspessuraFoco = 2;
constexpr int EntradaBordaRepouso = 7;
constexpr int EntradaBordaDesabilitada = 6;
constexpr int EntradaBordaFoco = 11;

bool EhCaixaEdicao(const QWidget *ACampo)
{
    return qobject_cast<const QLineEdit *>(ACampo) || qobject_cast<const QPlainTextEdit *>(ACampo) ||
           qobject_cast<const QTextEdit *>(ACampo);
}

// Parent by parent, across window boundaries: the list a combo box drops down is a window of its own whose
// parent is the combo box, and the field keeps its focus look while it is open.
bool DentroDoCampo(const QWidget *ACampo, const QWidget *AWidget)
{
    if (!ACampo)
        return false;
    for (const QWidget *w = AWidget; w; w = w->parentWidget()) {
        if (w == ACampo)
            return true;
    }
    return false;
}

// The colour that shows outside the rounded corners, taken from the role the parent paints its
// background with, so the corners blend into it.
QColor CorDoPai(const QWidget *ACampo)
{
    const QWidget *pai = ACampo->parentWidget();
    if (!pai)
        return ACampo->palette().color(QPalette::Window);
    return pai->palette().color(pai->backgroundRole());
}

// The field's frame, a child laid over the field: an event filter on the field tells it the field's size,
// focus and enablement changed, and being the field's child it dies with it, so no filter outlives the field.
class TMolduraCampo final : public QWidget
{
public:
    explicit TMolduraCampo(QWidget *ACampo)
        : QWidget(ACampo)
        , FCampo(ACampo)
    {
        setObjectName(QStringLiteral("qv_moldura_campo"));
        // The frame covers the whole field, so without this it would take the clicks meant for the
        // field below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(ACampo->rect());
        ACampo->installEventFilter(this);
        // Focus moving into or out of an inner widget (the edit part of a combo box or a date field) reaches
        // the field as no event of its own.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *AAnterior, QWidget *AAtual) {
            // Both ends of the move are tested: the field losing the focus must repaint as well as
            // the one gaining it.
            if (DentroDoCampo(FCampo, AAnterior) || DentroDoCampo(FCampo, AAtual))
                update();
        });
        raise();
        // A child added to a parent already on screen stays hidden until it is shown explicitly.
        show();
    }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override
    {
        if (AObjeto != FCampo)
            return false;
        switch (AEvento->type()) {
        case QEvent::Resize:
            setGeometry(FCampo->rect());
            break;
        case QEvent::ChildAdded:
            // Inner widgets created later (the edit part of a combo box made editable) must stay below.
            raise();
            break;
        case QEvent::EnabledChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            update();
            break;
        default:
            break;
        }
        // The filter only watches: returning true would keep the event from the field.
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        // Asked at each paint, so a field that loses its native frame or enters high contrast is
        // left as Qt draws it.
        if (!MolduraPermitida(FCampo))
            return;
        QPainter pintor(this);
        DesenharMoldura(FCampo, pintor, 0, 0, EspessuraBordaNativa(FCampo));
    }

private:
    QWidget *FCampo = nullptr;
};

} // namespace

QPainterPath CaminhoRetanguloArredondado(const QRectF &ARetangulo, qreal ARaio)
{
    QPainterPath caminho;
    if (ARaio <= 0) {
        caminho.addRect(ARetangulo);
        return caminho;
    }
    const qreal d = 2 * ARaio;
    const qreal x = ARetangulo.x();
    const qreal y = ARetangulo.y();
    const qreal w = ARetangulo.width();
    const qreal h = ARetangulo.height();
    // Angles count counterclockwise from three o'clock, so the negative sweeps run clockwise from
    // the left end of the top-left corner. arcTo joins each arc to the previous one with a
    // straight line, which forms the sides. The radius is not reduced to fit, so each side should
    // be at least twice as long.
    caminho.arcMoveTo(QRectF(x, y, d, d), 180);
    caminho.arcTo(QRectF(x, y, d, d), 180, -90);
    caminho.arcTo(QRectF(x + w - d, y, d, d), 90, -90);
    caminho.arcTo(QRectF(x + w - d, y + h - d, d, d), 0, -90);
    caminho.arcTo(QRectF(x, y + h - d, d, d), 270, -90);
    caminho.closeSubpath();
    return caminho;
}

int EspessuraBordaNativa(const QWidget *ACampo)
{
    if (!ACampo)
        return 0;
    const QStyle *estilo = ACampo->style();
    if (const auto *edicao = qobject_cast<const QLineEdit *>(ACampo))
        return edicao->hasFrame() ? estilo->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, ACampo) : 0;
    if (const auto *lista = qobject_cast<const QComboBox *>(ACampo))
        return lista->hasFrame() ? estilo->pixelMetric(QStyle::PM_ComboBoxFrameWidth, nullptr, ACampo) : 0;
    if (const auto *giro = qobject_cast<const QAbstractSpinBox *>(ACampo))
        return giro->hasFrame() ? estilo->pixelMetric(QStyle::PM_SpinBoxFrameWidth, nullptr, ACampo) : 0;
    // Reached by the long text fields, which are QFrame descendants; a widget of none of these
    // kinds counts as having no border.
    if (const auto *quadro = qobject_cast<const QFrame *>(ACampo))
        return quadro->frameWidth();
    return 0;
}

bool MolduraPermitida(const QWidget *ACampo)
{
    if (!ACampo || !ACampo->parentWidget() || AltoContrasteAtivo())
        return false;
    // An edit box without a native border was made frameless and stays so. Combo boxes and spin
    // boxes get the frame even when theirs is 0 wide.
    return !(EhCaixaEdicao(ACampo) && EspessuraBordaNativa(ACampo) == 0);
}

bool CampoComFoco(const QWidget *ACampo)
{
    return DentroDoCampo(ACampo, QApplication::focusWidget());
}

TEstadoMoldura EstadoMoldura(const QWidget *ACampo)
{
    TEstadoMoldura estado;
    estado.Permitida = MolduraPermitida(ACampo);
    if (!ACampo)
        return estado;
    estado.Cor = CorPaleta(EntradaBordaRepouso);
    estado.Espessura = EspessuraRepouso;
    // Disabled is tested before focus, so a disabled field never gets the focus look.
    if (!ACampo->isEnabled()) {
        estado.Cor = CorPaleta(EntradaBordaDesabilitada);
    } else if (CampoComFoco(ACampo)) {
        estado.Cor = CorPaleta(EntradaBordaFoco);
        estado.Espessura = EspessuraFoco;
    }
    // The strip must cover the widest of the minimum, the native border and the drawn one: a
    // native border of 3 under a focus border of 2 gives 3.
    estado.Faixa = std::max({FaixaMinima, EspessuraBordaNativa(ACampo), estado.Espessura});
    return estado;
}

// Does not consult MolduraPermitida itself, so the caller must do so first. The offsets place the
// field's top-left corner in the painter's coordinates.
void DesenharMoldura(const QWidget *ACampo, QPainter &APintor, qreal ADeslocamentoX, qreal ADeslocamentoY,
                     int AEspessuraBordaNativa)
{
    if (!ACampo)
        return;
    const TEstadoMoldura estado = EstadoMoldura(ACampo);
    const int faixa = std::max({FaixaMinima, AEspessuraBordaNativa, estado.Espessura});
    const int largura = ACampo->width();
    const int altura = ACampo->height();
    const qreal caneta = estado.Espessura;

    APintor.save();
    APintor.setRenderHint(QPainter::Antialiasing, true);
    APintor.translate(ADeslocamentoX, ADeslocamentoY);
    const QRegion todo(0, 0, largura, altura);
    // Only the strip may be painted: a 100 by 24 field with a strip of 2 keeps its inner 96 by 20
    // untouched. Intersecting preserves any clip already set on the painter.
    APintor.setClipRegion(todo.subtracted(QRegion(faixa, faixa, largura - 2 * faixa, altura - 2 * faixa)),
                          Qt::IntersectClip);

    // The order matters: the parent's colour first wipes the native square border, the field's own
    // colour then fills the rounded shape, and the border goes on top.
    APintor.fillRect(QRect(0, 0, largura, altura), CorDoPai(ACampo));
    APintor.setPen(Qt::NoPen);
    APintor.setBrush(ACampo->palette().color(QPalette::Base));
    APintor.drawPath(CaminhoRetanguloArredondado(QRectF(0, 0, largura, altura), RaioMoldura));

    APintor.setBrush(Qt::NoBrush);
    APintor.setPen(QPen(estado.Cor, caneta));
    // Inset by half the pen, with the radius reduced as much, so the stroke's outer edge follows
    // the filled shape: a pen of 2 runs 1 pixel in with radius 3, reaching the edge at radius 4.
    APintor.drawPath(
        CaminhoRetanguloArredondado(QRectF(caneta / 2, caneta / 2, largura - caneta, altura - caneta),
                                    std::max(RaioMoldura - caneta / 2, 0.0)));
    APintor.restore();
}

// The field owns the frame as its Qt parent, so nothing is returned to delete. Each call adds
// another frame, so call it once per field; null is ignored.
void AnexarMoldura(QWidget *ACampo)
{
    if (ACampo)
        new TMolduraCampo(ACampo);
}
