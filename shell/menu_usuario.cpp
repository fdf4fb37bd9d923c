/*
 * Shows a user pop-up with name, profile, unit and the available actions, and reports the chosen
 * one through OnAcao. Exibir stacks the rows in a layout while FProximoTopo adds up their heights.
 * Action rows carry their action in a property, which the event filter reads when the mouse is
 * released. The choice is stored, the pop-up is closed, and FlutuanteFechado then sends the action
 * on through the event queue.
 */
#include "shell/menu_usuario.h"

#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/rotulo_reticencias.h"
#include "shell/menu_flutuante_form.h"
#include "shell/menu_tag.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int EspacoSuperior = 8;
constexpr int MargemTexto = 16;
constexpr int AlturaAcao = 40;
constexpr int MargemSeparador = 4;

const QColor CorSeparador(0xEE, 0xF0, 0xF3);
const QColor CorAcaoSobMouse(0xF5, 0xF7, 0xF7);

QFont FonteLinha(int ATamanho, bool ANegrito)
{
    QFont Fonte = FontePadrao();
    Fonte.setPointSize(ATamanho);
    Fonte.setBold(ANegrito);
    return Fonte;
}

} // namespace

TMenuUsuario::TMenuUsuario(QObject *AOwner)
    : QObject(AOwner)
{}

TMenuUsuario::~TMenuUsuario()
{
    // Disconnected before the deletion so that a closing signal from the pop-up cannot call
    // FlutuanteFechado on an object being destroyed.
    if (FFlutuante) {
        disconnect(FFlutuante, nullptr, this, nullptr);
        delete FFlutuante.data();
    }
}

void TMenuUsuario::Exibir(QWidget *AOrigem, const QString &ANome, const QString &APerfil,
                          const QString &AUnidade)
{
    // One pop-up at a time. The interval test also keeps a pop-up that has just closed from
    // opening again at once.
    if (!AOrigem || FFlutuante || DentroDoIntervaloReabertura(FFechadoEm))
        return;
    // A fresh pop-up starts without a choice, so closing it without picking an action fires
    // nothing.
    FAcaoEscolhida = false;
    auto *Flutuante = new TMenuFlutuanteForm(AOrigem, QString());
    FFlutuante = Flutuante;
    connect(Flutuante, &TMenuFlutuanteForm::AoFechar, this, &TMenuUsuario::FlutuanteFechado);

    auto *Conteudo = new QWidget;
    auto *Layout = new QVBoxLayout(Conteudo);
    Layout->setContentsMargins(0, EspacoSuperior, 0, 0);
    Layout->setSpacing(0);
    // The member outlives the pop-up, so without this reset the heights of the former opening
    // would be added to the new ones.
    FProximoTopo = 0;
    AdicionarTexto(Conteudo, 30, ANome, 13, true, CorTextoPadrao());
    AdicionarTexto(Conteudo, 24, APerfil, 11, false, CorTextoCinza());
    AdicionarSeparador(Conteudo);
    AdicionarTexto(Conteudo, 32, AUnidade, 11, false, CorTextoCinza());
    AdicionarSeparador(Conteudo);
    AdicionarAcao(Conteudo, muAlterarSenha, QStringLiteral("Alterar senha"), CorTextoPadrao());
    AdicionarAcao(Conteudo, muBloquearTela, QStringLiteral("Bloquear tela"), CorTextoPadrao());
    AdicionarSeparador(Conteudo);
    AdicionarAcao(Conteudo, muEncerrarSessao, QStringLiteral("Encerrar sessão"), CorTextoEnfase());
    Layout->addStretch(1);

    Flutuante->AdicionarConteudo(Conteudo);
    Flutuante->ExibirAbaixo(AOrigem, LarguraFlutuante, FProximoTopo);
}

QWidget *TMenuUsuario::AdicionarTexto(QWidget *AConteudo, int AAltura, const QString &ATexto,
                                      int ATamanhoFonte, bool ANegrito, const QColor &ACor)
{
    auto *Rotulo = new TRotuloReticencias(ATexto, AConteudo);
    Rotulo->setFixedHeight(AAltura);
    Rotulo->setContentsMargins(MargemTexto, 0, MargemTexto, 0);
    Rotulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Rotulo->setFont(FonteLinha(ATamanhoFonte, ANegrito));
    DefinirCorDoTexto(Rotulo, ACor);
    // The width hint is ignored because the pop-up opens at LarguraFlutuante; a long name must not
    // push it wider.
    Rotulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    static_cast<QVBoxLayout *>(AConteudo->layout())->addWidget(Rotulo);
    FProximoTopo += AAltura;
    return Rotulo;
}

void TMenuUsuario::AdicionarSeparador(QWidget *AConteudo)
{
    auto *Layout = static_cast<QVBoxLayout *>(AConteudo->layout());
    auto *Linha = new QWidget(AConteudo);
    Linha->setObjectName(QStringLiteral("SeparadorMenuUsuario"));
    Linha->setFixedHeight(1);
    DefinirCorDeFundo(Linha, CorSeparador);
    Layout->addSpacing(MargemSeparador);
    Layout->addWidget(Linha);
    Layout->addSpacing(MargemSeparador);
    // Mirrors the spacing and line added above: 1 + 2 * 4 = 9. A change to one has to be made in
    // the other.
    FProximoTopo += 1 + 2 * MargemSeparador;
}

void TMenuUsuario::AdicionarAcao(QWidget *AConteudo, TMenuUsuarioAcao AAcao, const QString &ATexto,
                                 const QColor &ACor)
{
    // An action that is not available adds neither a row nor height.
    if (!FAcoesDisponiveis.contains(AAcao))
        return;
    auto *Painel = new TPainelSuperficie(AConteudo);
    Painel->DefinirFundoDoPai(false);
    Painel->DefinirCor(Qt::white);
    Painel->setFixedHeight(AlturaAcao);
    Painel->setCursor(Qt::PointingHandCursor);
    Painel->setProperty(PropriedadeTag, static_cast<int>(AAcao));
    auto *LayoutPainel = new QHBoxLayout(Painel);
    LayoutPainel->setContentsMargins(MargemTexto, 0, MargemTexto, 0);
    auto *Rotulo = new TRotuloReticencias(ATexto, Painel);
    Rotulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Rotulo->setFont(FonteLinha(12, false));
    DefinirCorDoTexto(Rotulo, ACor);
    // The label covers part of the panel and may be the one to get the mouse, so both carry the
    // tag and both are filtered.
    Rotulo->setProperty(PropriedadeTag, static_cast<int>(AAcao));
    LayoutPainel->addWidget(Rotulo);
    static_cast<QVBoxLayout *>(AConteudo->layout())->addWidget(Painel);
    Painel->installEventFilter(this);
    Rotulo->installEventFilter(this);
    FProximoTopo += AlturaAcao;
}

bool TMenuUsuario::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    auto *Controle = qobject_cast<QWidget *>(AObjeto);
    const QVariant Tag = AObjeto->property(PropriedadeTag);
    // Objects without the tag are not menu rows and get the default handling.
    if (!Controle || !Tag.isValid())
        return QObject::eventFilter(AObjeto, AEvento);
    auto *Painel = qobject_cast<TPainelSuperficie *>(Controle);
    // For an event on the label, the panel to colour is its parent.
    if (!Painel)
        Painel = qobject_cast<TPainelSuperficie *>(Controle->parentWidget());
    switch (AEvento->type()) {
    case QEvent::Enter:
        if (Painel)
            Painel->DefinirCor(CorAcaoSobMouse);
        break;
    case QEvent::Leave:
        // Moving from the panel onto its own label is not leaving it.
        if (Painel && !Painel->rect().contains(Painel->mapFromGlobal(QCursor::pos())))
            Painel->DefinirCor(Qt::white);
        break;
    case QEvent::MouseButtonRelease: {
        auto *Mouse = static_cast<QMouseEvent *>(AEvento);
        // Qt sends the release to the widget that was pressed, even with the pointer elsewhere.
        // The position test lets the user cancel by dragging off before letting go.
        if (Mouse->button() == Qt::LeftButton && Controle->rect().contains(Mouse->position().toPoint())) {
            EscolherAcao(static_cast<TMenuUsuarioAcao>(Tag.toInt()));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(AObjeto, AEvento);
}

void TMenuUsuario::EscolherAcao(TMenuUsuarioAcao AAcao)
{
    // Once closing has begun the choice is settled; a second release must not overwrite it.
    if (!FFlutuante || FFlutuante->Fechando())
        return;
    // Stored before Fechar, because FlutuanteFechado reads both fields and may run before that
    // call returns.
    FAcao = AAcao;
    FAcaoEscolhida = true;
    FFlutuante->Fechar();
}

void TMenuUsuario::FlutuanteFechado(TMenuFlutuanteForm *AFlutuante)
{
    // A late signal from a pop-up that is no longer the current one must not clear the current
    // one.
    if (AFlutuante != FFlutuante)
        return;
    FFlutuante = nullptr;
    FFechadoEm = TiqueMenu();
    // This runs inside the pop-up's own signal, so deleting it right away would destroy the object
    // while its code is still on the stack.
    AFlutuante->deleteLater();
    if (FAcaoEscolhida) {
        // Cleared before firing so that one choice is sent once.
        FAcaoEscolhida = false;
        DispararAcao(FAcao);
    }
}

void TMenuUsuario::DispararAcao(TMenuUsuarioAcao AAcao)
{
    // Queued even on the GUI thread: the action (a dialog, a logout) runs after the pop-up's close path.
    QMetaObject::invokeMethod(
        this, [this, AAcao] { emit OnAcao(AAcao); }, Qt::QueuedConnection);
}
