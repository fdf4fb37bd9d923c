/*
 * Folds a section down to its header and back by fixing the container's height, and styles the
 * section cards of an edit area. Clicks reach eventFilter, which toggles through DefinirRecolhida;
 * that method measures or restores the height and leaves the header's widgets to
 * AtualizarCabecalho. The remembered height, its pixels per inch and the last seen margins are
 * shared with AcompanharMargens, which corrects them when the margins change. AplicarVisualSecoes
 * stands apart from the class and works on the panels directly.
 */
#include "framework/ui/secao_recolhivel.h"

#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QScrollArea>

TSecaoRecolhivel::TSecaoRecolhivel(QWidget *AContainer, QWidget *ACabecalho, QWidget *AConteudo,
                                   QLabel *ATitulo, TForma *ALinhaCabecalho, QLabel *ARotuloSeta,
                                   QLabel *ARotuloResumo, QWidget *APainelBotoes, bool AIniciarRecolhida)
    : FContainer(AContainer)
    , FCabecalho(ACabecalho)
    , FConteudo(AConteudo)
    , FTitulo(ATitulo)
    , FLinhaCabecalho(ALinhaCabecalho)
    , FRotuloSeta(ARotuloSeta)
    , FRotuloResumo(ARotuloResumo)
    , FPainelBotoes(APainelBotoes)
{
    if (FTitulo && FLinhaCabecalho)
        AplicarVisualTituloSecao(FTitulo, FLinhaCabecalho);
    for (QWidget *Controle : ControlesDeClique()) {
        Controle->installEventFilter(this);
        Controle->setCursor(Qt::PointingHandCursor);
    }
    // A first measure, so that a margin change arriving before the first collapse already has a
    // height and margins to correct.
    if (FContainer) {
        FAlturaExpandida = FContainer->height();
        FPPIAlturaExpandida = PixelsPorPolegada();
        FMargensContainer = FContainer->contentsMargins();
        FContainer->installEventFilter(this);
    }
    // DefinirRecolhida returns at once when the state does not change, so a section that starts
    // expanded gets its arrow and summary from this explicit call. One that starts collapsed then
    // goes through the full collapse.
    FRecolhida = false;
    AtualizarCabecalho(false);
    DefinirRecolhida(AIniciarRecolhida);
}

TSecaoRecolhivel::~TSecaoRecolhivel()
{
    for (QWidget *Controle : ControlesDeClique())
        Controle->removeEventFilter(this);
    if (FContainer)
        FContainer->removeEventFilter(this);
}

QList<QWidget *> TSecaoRecolhivel::ControlesDeClique() const
{
    QList<QWidget *> Controles;
    // Null and already destroyed controls are left out, so both the constructor and the destructor
    // can walk the list without checks of their own.
    for (QWidget *Controle :
         {FCabecalho.data(), static_cast<QWidget *>(FTitulo.data()),
          static_cast<QWidget *>(FRotuloResumo.data()), static_cast<QWidget *>(FRotuloSeta.data())}) {
        if (Controle)
            Controles.append(Controle);
    }
    return Controles;
}

int TSecaoRecolhivel::PixelsPorPolegada() const
{
    return FContainer ? FContainer->logicalDpiY() : 96;
}

bool TSecaoRecolhivel::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    // The event is only observed: it goes on to the container after the margins are followed.
    if (AObjeto == FContainer && AEvento->type() == QEvent::ContentsRectChange) {
        AcompanharMargens();
        return QObject::eventFilter(AObjeto, AEvento);
    }
    // A click on the header's panel or label counts on the left button's release over the control.
    if (AEvento->type() == QEvent::MouseButtonRelease) {
        auto *Evento = static_cast<QMouseEvent *>(AEvento);
        auto *Controle = qobject_cast<QWidget *>(AObjeto);
        // Qt sends the release to the control that was pressed, even with the pointer outside it,
        // so the rectangle test lets a press be cancelled by dragging away.
        if (Evento->button() == Qt::LeftButton && Controle &&
            Controle->rect().contains(Evento->position().toPoint())) {
            Alternar();
            // Consumes the release. Passed on, it could travel from a label to the header under
            // it, which has the same filter, and toggle the section back.
            return true;
        }
    }
    return QObject::eventFilter(AObjeto, AEvento);
}

void TSecaoRecolhivel::AcompanharMargens()
{
    const QMargins Margens = FContainer->contentsMargins();
    // Only top and bottom count towards the height. Margins going from 0 and 0 to 4 and 8 give 12:
    // a remembered height of 200 becomes 212, and a collapsed container fixed at 40 becomes 52.
    const int Diferenca =
        Margens.top() + Margens.bottom() - FMargensContainer.top() - FMargensContainer.bottom();
    FMargensContainer = Margens;
    if (Diferenca == 0)
        return;
    // Without the change the header was squeezed under the line while collapsed, and the content lost its
    // bottom padding while expanded.
    FAlturaExpandida += Diferenca;
    // Equal minimum and maximum mean the height is fixed, as DefinirRecolhida leaves it in both
    // states. A container that is still free to resize keeps its limits.
    if (FContainer->minimumHeight() == FContainer->maximumHeight())
        FContainer->setFixedHeight(FContainer->minimumHeight() + Diferenca);
}

void TSecaoRecolhivel::DefinirRecolhida(bool AValor)
{
    // Besides saving work, this protects the remembered height: a second collapse in a row would
    // record the collapsed height as the expanded one.
    if (FRecolhida == AValor)
        return;
    FRecolhida = AValor;
    bool PainelReapareceu = false;
    if (FContainer) {
        if (FRecolhida) {
            // Has to be read before setFixedHeight below replaces it.
            FAlturaExpandida = FContainer->height();
            FPPIAlturaExpandida = PixelsPorPolegada();
            if (FConteudo)
                FConteudo->hide();
            // The padding is the layout's margins plus the card's own outer margins (its height includes
            // them); without the latter the header was squeezed and the line ran through the title.
            const QMargins Preenchimento =
                (FContainer->layout() ? FContainer->layout()->contentsMargins() : QMargins()) +
                FContainer->contentsMargins();
            const int AlturaCabecalho = FCabecalho ? FCabecalho->height() : 0;
            // A header line laid out below the header stays with it; without its room the layout pushed it
            // over the title.
            const int AlturaLinha = FLinhaCabecalho && FLinhaCabecalho->parentWidget() == FContainer &&
                                            !FLinhaCabecalho->isHidden()
                                        ? FLinhaCabecalho->height()
                                        : 0;
            FContainer->setFixedHeight(AlturaCabecalho + AlturaLinha + Preenchimento.top() +
                                       Preenchimento.bottom());
        } else {
            if (FConteudo)
                FConteudo->show();
            const int PPI = PixelsPorPolegada();
            // Rescales a height measured at another density: 300 taken at 96 and restored at 144
            // gives 300 * 144 / 96 = 450. The product is made in 64 bits so that it cannot
            // overflow an int.
            const int Altura = FPPIAlturaExpandida > 0 && PPI != FPPIAlturaExpandida
                                   ? static_cast<int>(qint64(FAlturaExpandida) * PPI / FPPIAlturaExpandida)
                                   : FAlturaExpandida;
            FContainer->setFixedHeight(Altura);
        }
    }
    // Must be read before AtualizarCabecalho, which shows the panel and so erases the answer.
    if (FPainelBotoes && !FRecolhida && FPainelBotoes->isHidden())
        PainelReapareceu = true;
    AtualizarCabecalho(PainelReapareceu);
}

void TSecaoRecolhivel::AtualizarCabecalho(bool APainelBotoesReapareceu)
{
    if (FRotuloSeta)
        FRotuloSeta->setText(FRecolhida ? QStringLiteral("▶") : QStringLiteral("▼"));
    // An empty summary stays hidden even while collapsed; AtualizarResumo keeps the same rule when
    // the text changes.
    if (FRotuloResumo)
        FRotuloResumo->setVisible(FRecolhida && !FRotuloResumo->text().isEmpty());
    if (FPainelBotoes) {
        FPainelBotoes->setVisible(!FRecolhida);
        // Puts the panel one pixel to the left of the arrow, only when it comes back from hidden:
        // arrow at 300 and panel 80 wide give 219.
        if (APainelBotoesReapareceu && FRotuloSeta)
            FPainelBotoes->move(FRotuloSeta->x() - FPainelBotoes->width() - 1, FPainelBotoes->y());
    }
}

void TSecaoRecolhivel::Expandir()
{
    DefinirRecolhida(false);
}

void TSecaoRecolhivel::Recolher()
{
    DefinirRecolhida(true);
}

void TSecaoRecolhivel::Alternar()
{
    DefinirRecolhida(!FRecolhida);
}

void TSecaoRecolhivel::AtualizarResumo(const QString &ATexto)
{
    if (!FRotuloResumo)
        return;
    FRotuloResumo->setText(ATexto);
    FRotuloResumo->setVisible(FRecolhida && !ATexto.isEmpty());
}

namespace {

// Walks all descendants, but whitens only square panels that their parent's layout manages itself.
// Rounded panels and freely placed ones keep their look, and their children are still visited.
void TornarPaineisInternosBrancos(QWidget *APai)
{
    for (QObject *Filho : APai->children()) {
        auto *Widget = qobject_cast<QWidget *>(Filho);
        if (!Widget)
            continue;
        if (auto *Painel = qobject_cast<TPainelSuperficie *>(Widget)) {
            if (Painel->Raio() == 0 && APai->layout() && APai->layout()->indexOf(Painel) >= 0) {
                Painel->DefinirFundoDoPai(false);
                Painel->DefinirCor(Qt::white);
            }
        }
        TornarPaineisInternosBrancos(Widget);
    }
}

} // namespace

void AplicarVisualSecoes(QScrollArea *AArea, const QList<TPainelSuperficie *> &ASecoes)
{
    if (AArea) {
        // The area, its viewport and its content widget are separate widgets, each filling its own
        // background. The content widget may be missing.
        for (QWidget *Alvo : {static_cast<QWidget *>(AArea), AArea->viewport(), AArea->widget()}) {
            if (!Alvo)
                continue;
            QPalette Paleta = Alvo->palette();
            Paleta.setColor(QPalette::Window, CorFormulario());
            Alvo->setPalette(Paleta);
            Alvo->setAutoFillBackground(true);
        }
    }
    for (TPainelSuperficie *Secao : ASecoes) {
        if (!Secao)
            continue;
        AplicarVisualCartao(Secao);
        QLayout *Leiaute = Secao->layout();
        if (!Leiaute || Leiaute->count() == 0)
            continue;
        TornarPaineisInternosBrancos(Secao);
        Leiaute->setContentsMargins(8, 8, 8, 8);
        // 16 is the 8 of padding above plus the 8 below, added to the present height, so a second
        // call on the same section would add it again.
        const int Altura = Secao->height() + 16;
        // A fixed height has to be fixed anew, since resize cannot go beyond equal limits.
        if (Secao->minimumHeight() == Secao->maximumHeight())
            Secao->setFixedHeight(Altura);
        else
            Secao->resize(Secao->width(), Altura);
    }
}
