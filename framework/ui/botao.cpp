#include "framework/ui/botao.h"

#include "framework/base/excecoes.h"
#include "framework/ui/botao_desenho.h"
#include "framework/ui/desenho.h"
#include "framework/ui/padrao_visual.h"

#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

constexpr int LarguraPadrao = 150;
constexpr int AlturaPadrao = 40;
constexpr int LarguraMinimaDivisao = 18;
// The width of a split button's native drop-down part; the strip takes the larger of the two.
constexpr int TamanhoDivisaoNativa = 30;
constexpr int MargemLegenda = 12;

template<typename T>
bool Atribuir(T &ACampo, const T &AValor)
{
    if (ACampo == AValor)
        return false;
    ACampo = AValor;
    return true;
}

Qt::Alignment NormalizarAlinhamento(Qt::Alignment AValor)
{
    if (AValor & Qt::AlignLeft)
        return Qt::AlignLeft;
    if (AValor & Qt::AlignRight)
        return Qt::AlignRight;
    return Qt::AlignHCenter;
}

Qt::Alignment NormalizarAlinhamentoImagem(Qt::Alignment AValor)
{
    if (AValor & Qt::AlignLeft)
        return Qt::AlignLeft;
    if (AValor & Qt::AlignRight)
        return Qt::AlignRight;
    if (AValor & Qt::AlignTop)
        return Qt::AlignTop;
    if (AValor & Qt::AlignBottom)
        return Qt::AlignBottom;
    return Qt::AlignCenter;
}

} // namespace

TBotao::TBotao(QWidget *AOwner)
    : QPushButton(AOwner)
{
    resize(LarguraPadrao, AlturaPadrao);
    setFont(FontePadrao());
    // Qt makes every push button of a dialog auto-default, so Enter anywhere in the dialog (a check box, a
    // grid) pressed the first of them. Here only a button made default on purpose answers Enter from
    // elsewhere, and a focused button answers its own Enter (keyPressEvent).
    setAutoDefault(false);
}

void TBotao::keyPressEvent(QKeyEvent *AEvento)
{
    const bool enter = AEvento->key() == Qt::Key_Return || AEvento->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modificadores = AEvento->modifiers() & ~Qt::KeypadModifier;
    if (enter && modificadores == Qt::NoModifier && !AEvento->isAutoRepeat()) {
        if (isEnabled())
            click();
        AEvento->accept();
        return;
    }
    QPushButton::keyPressEvent(AEvento);
}

void TBotao::DefinirCorFundo(const QColor &AValor)
{
    if (Atribuir(FCorFundo, AValor))
        update();
}

void TBotao::DefinirCorTexto(const QColor &AValor)
{
    if (Atribuir(FCorTexto, AValor))
        update();
}

void TBotao::DefinirAlinhamento(Qt::Alignment AValor)
{
    if (Atribuir(FAlinhamento, NormalizarAlinhamento(AValor)))
        update();
}

void TBotao::DefinirEstiloVisual(TBotaoEstilo AValor)
{
    if (Atribuir(FEstiloVisual, AValor))
        update();
}

void TBotao::DefinirRaio(int AValor)
{
    if (AValor < 0)
        throw EArgumentOutOfRangeException(QStringLiteral("O raio deve ser maior ou igual a zero."));
    if (Atribuir(FRaio, AValor))
        update();
}

void TBotao::DefinirArredondado(bool AValor)
{
    if (Atribuir(FArredondado, AValor))
        update();
}

void TBotao::DefinirPlano(bool AValor)
{
    if (Atribuir(FFlat, AValor))
        update();
}

void TBotao::DefinirIconeMonocromatico(bool AValor)
{
    if (Atribuir(FIconeMonocromatico, AValor))
        update();
}

void TBotao::DefinirAlinhamentoImagem(Qt::Alignment AValor)
{
    if (Atribuir(FAlinhamentoImagem, NormalizarAlinhamentoImagem(AValor)))
        update();
}

void TBotao::DefinirMargensImagem(const QMargins &AValor)
{
    if (Atribuir(FMargensImagem, AValor))
        update();
}

void TBotao::DefinirDividido(bool AValor)
{
    if (!Atribuir(FDividido, AValor))
        return;
    if (!FDividido)
        FecharSuspenso();
    update();
}

void TBotao::DefinirMenuSuspenso(QMenu *AMenu)
{
    if (FMenuSuspenso == AMenu)
        return;
    if (FMenuSuspenso)
        disconnect(FMenuSuspenso, &QMenu::aboutToHide, this, &TBotao::FecharSuspenso);
    FMenuSuspenso = AMenu;
    if (FMenuSuspenso)
        connect(FMenuSuspenso, &QMenu::aboutToHide, this, &TBotao::FecharSuspenso);
}

int TBotao::LarguraDivisao() const
{
    return FDividido ? std::max(LarguraMinimaDivisao, TamanhoDivisaoNativa) : 0;
}

QRect TBotao::AreaLegenda() const
{
    return rect().adjusted(0, 0, -LarguraDivisao(), 0);
}

int TBotao::LarguraLegenda(const QString &ALegenda, const QFont &AFonte)
{
    // A layout asks a button for its size many times while it settles (after each change of font, caption or
    // icon, and for each pass), and each answer shaped the caption anew: the widths are kept per font and
    // caption for the program's life. The captions are the program's own, a few hundred; the table starts
    // afresh should it ever pass its bound.
    static QHash<QFont, QHash<QString, int>> medidas;
    constexpr qsizetype LimiteMedidas = 4096;
    auto porFonte = medidas.find(AFonte);
    if (porFonte != medidas.end()) {
        const auto medida = porFonte->constFind(ALegenda);
        if (medida != porFonte->constEnd())
            return *medida;
    } else {
        if (medidas.size() >= LimiteMedidas)
            medidas.clear();
        porFonte = medidas.insert(AFonte, {});
    }
    if (porFonte->size() >= LimiteMedidas)
        porFonte->clear();
    // Rounded up: the integer advance rounds down, and a caption given exactly that width would be elided.
    const int largura =
        int(std::ceil(QFontMetricsF(AFonte).horizontalAdvance(RemoverMarcadorAtalho(ALegenda)))) +
        2 * MargemLegenda;
    porFonte->insert(ALegenda, largura);
    return largura;
}

int TBotao::LarguraIdeal() const
{
    const QString legenda = text();
    int largura = LarguraLegenda(legenda, font()) + LarguraDivisao();
    // An image above, below or behind the caption takes none of its width.
    const bool imagemAoLado = FAlinhamentoImagem == Qt::AlignLeft || FAlinhamentoImagem == Qt::AlignRight;
    if (!legenda.isEmpty() && imagemAoLado && !icon().isNull() && !iconSize().isEmpty())
        largura += EspacoIconeLegenda(*this) + iconSize().width();
    return largura;
}

void TBotao::setText(const QString &ATexto)
{
    QPushButton::setText(ATexto);
    AcomodarLegenda();
}

void TBotao::AcomodarLegenda()
{
    // A layout reads the size hint; a caption of several lines breaks instead of widening.
    const bool fixa = minimumWidth() == maximumWidth();
    if (FLinhasMaximas > 1 || (!fixa && ColocadoPorLeiaute(this)))
        return;
    const int atual = fixa ? maximumWidth() : width();
    if (atual != FLarguraAcomodada)
        FLarguraDesenho = atual;
    const int largura = std::max(FLarguraDesenho, LarguraIdeal());
    FLarguraAcomodada = largura;
    if (largura == atual)
        return;
    if (fixa)
        setFixedWidth(largura);
    else
        resize(largura, height());
}

void TBotao::DefinirLinhasMaximas(int AValor)
{
    if (Atribuir(FLinhasMaximas, std::max(1, AValor)))
        update();
}

QStringList TBotao::LinhasLegenda() const
{
    return LinhasLegendaBotao(*this, QFontMetrics(font(), this), width());
}

int TBotao::AlturaLegenda(int ALargura) const
{
    return AlturaLegendaBotao(*this, QFontMetrics(font(), this), ALargura);
}

TBotaoEstadoInteracao TBotao::EstadoInteracao() const
{
    TBotaoEstadoInteracao estado;
    estado.Pressionado = isDown() || FSuspensoPressionado;
    estado.Quente = underMouse();
    estado.Focado = hasFocus();
    return estado;
}

QSize TBotao::sizeHint() const
{
    return QSize(std::max(LarguraPadrao, LarguraIdeal()), std::max(AlturaPadrao, minimumSizeHint().height()));
}

QSize TBotao::minimumSizeHint() const
{
    const int largura = LarguraIdeal();
    return QSize(largura, AlturaLegenda(largura));
}

void TBotao::paintEvent(QPaintEvent *AEvento)
{
    if (AltoContrasteAtivo()) {
        QPushButton::paintEvent(AEvento);
        return;
    }
    QPainter pintor(this);
    DesenharBotao(*this, pintor, EstadoInteracao());
}

void TBotao::mousePressEvent(QMouseEvent *AEvento)
{
    if (FDividido && AEvento->button() == Qt::LeftButton &&
        AEvento->position().x() >= width() - LarguraDivisao()) {
        AEvento->accept();
        AbrirSuspenso();
        return;
    }
    QPushButton::mousePressEvent(AEvento);
}

void TBotao::mouseReleaseEvent(QMouseEvent *AEvento)
{
    if (FSuspensoPressionado && !(FMenuSuspenso && FMenuSuspenso->isVisible()))
        FecharSuspenso();
    QPushButton::mouseReleaseEvent(AEvento);
}

void TBotao::enterEvent(QEnterEvent *AEvento)
{
    QPushButton::enterEvent(AEvento);
    update();
}

void TBotao::leaveEvent(QEvent *AEvento)
{
    QPushButton::leaveEvent(AEvento);
    update();
}

void TBotao::showEvent(QShowEvent *AEvento)
{
    QPushButton::showEvent(AEvento);
    AcomodarLegenda();
}

void TBotao::resizeEvent(QResizeEvent *AEvento)
{
    QPushButton::resizeEvent(AEvento);
    AcomodarLegenda();
}

void TBotao::changeEvent(QEvent *AEvento)
{
    QPushButton::changeEvent(AEvento);
    if (AEvento->type() == QEvent::FontChange)
        AcomodarLegenda();
}

void TBotao::AbrirSuspenso()
{
    FSuspensoPressionado = true;
    update();
    // A handler may free the button (closing its screen): nothing of it is touched after that.
    const QPointer<TBotao> guarda(this);
    emit CliqueSuspenso();
    if (guarda && FMenuSuspenso)
        AbrirMenuJuntoDe(this, FMenuSuspenso);
}

void TBotao::FecharSuspenso()
{
    if (!FSuspensoPressionado)
        return;
    FSuspensoPressionado = false;
    update();
}

void AbrirMenuJuntoDe(QWidget *AControle, QMenu *AMenu)
{
    const QPoint abaixo = AControle->mapToGlobal(QPoint(0, AControle->height()));
    QPoint posicao = abaixo;
    if (const QScreen *tela = AControle->screen()) {
        const QRect area = tela->availableGeometry();
        const int altura = AMenu->sizeHint().height();
        const int topoAcima = AControle->mapToGlobal(QPoint(0, 0)).y() - altura;
        if (abaixo.y() + altura - 1 > area.bottom() && topoAcima >= area.top())
            posicao.setY(topoAcima);
    }
    AMenu->popup(posicao);
}
