#include "framework/ui/form_base_auxiliar.h"

#include "framework/ui/regua.h"

#include "framework/ui/botao.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/grade.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/selo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A dialog limited by its screen still shows this much of its content.
constexpr int AlturaMinimaRolagem = 120;

QPointer<QWidget> &FormularioPrincipalGuardado()
{
    static QPointer<QWidget> Formulario;
    return Formulario;
}

} // namespace

QWidget *FormularioPrincipal()
{
    return FormularioPrincipalGuardado().data();
}

void DefinirFormularioPrincipal(QWidget *AFormulario)
{
    FormularioPrincipalGuardado() = AFormulario;
}

TfrmFormBaseAuxiliar::TfrmFormBaseAuxiliar(QWidget *AOwner)
    : TfrmFormBase(AOwner)
{}

void TfrmFormBaseAuxiliar::CriarControles()
{
    TfrmFormBase::CriarControles();
    auto *Leiaute = new QVBoxLayout(this);
    Leiaute->setContentsMargins(0, 0, 0, 0);
    Leiaute->setSpacing(0);

    FpnlCabecalho = new TPainelSuperficie(this);
    FpnlCabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    FpnlCabecalho->setContentsMargins(6, 6, 6, 6);
    FpnlCabecalho->setFixedHeight(60 + 12);
    FpnlCabecalho->DefinirCor(Qt::white);
    auto *LeiauteCabecalho = new QVBoxLayout(FpnlCabecalho);
    LeiauteCabecalho->setContentsMargins(0, 0, 0, 0);
    LeiauteCabecalho->setSpacing(0);
    // The designed 24 and 15 pixels are the least: a line of the carried font is taller, and a fixed height
    // cut the subtitle's descenders.
    FlblTitulo = new QLabel(QStringLiteral("Registro"), FpnlCabecalho);
    FlblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    FlblTitulo->setMinimumHeight(24);
    FlblSubtitulo = new QLabel(QStringLiteral("Preencha os dados principais"), FpnlCabecalho);
    FlblSubtitulo->setObjectName(QStringLiteral("lblSubtitulo"));
    FlblSubtitulo->setMinimumHeight(15);
    LeiauteCabecalho->addWidget(FlblTitulo);
    LeiauteCabecalho->addWidget(FlblSubtitulo);
    LeiauteCabecalho->addStretch();

    FpnlConteudoPrincipal = new TPainelSuperficie(this);
    FpnlConteudoPrincipal->setObjectName(QStringLiteral("pnlConteudoPrincipal"));
    FpnlConteudoPrincipal->setContentsMargins(10, 6, 10, 6);
    FpnlConteudoPrincipal->setFixedHeight(300 + 12);

    FpnlRodape = new TPainelSuperficie(this);
    FpnlRodape->setObjectName(QStringLiteral("pnlRodape"));
    FpnlRodape->setContentsMargins(6, 10, 6, 6);
    FpnlRodape->setFixedHeight(50 + 16);
    FpnlRodape->DefinirCor(Qt::white);
    auto *LeiauteRodape = new QHBoxLayout(FpnlRodape);
    LeiauteRodape->setContentsMargins(0, 0, 0, 0);
    LeiauteRodape->setSpacing(0);
    LeiauteRodape->addStretch();
    FbtnConfirmar = new TBotao(FpnlRodape);
    FbtnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    FbtnConfirmar->setText(QStringLiteral("Confirmar"));
    FbtnConfirmar->setFixedSize(160, 40);
    FbtnCancelar = new TBotao(FpnlRodape);
    FbtnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    FbtnCancelar->setText(QStringLiteral("Cancelar"));
    FbtnCancelar->setFixedSize(160, 40);
    // The footer's right-aligned buttons stack from the right edge in creation order, each followed by its
    // right margin: Confirmar, 50, Cancelar, 30, edge. The margins are spacers here.
    LeiauteRodape->addWidget(FbtnConfirmar);
    LeiauteRodape->addSpacing(50);
    LeiauteRodape->addWidget(FbtnCancelar);
    LeiauteRodape->addSpacing(30);

    Leiaute->addWidget(FpnlCabecalho);
    Leiaute->addWidget(FpnlConteudoPrincipal);
    Leiaute->addStretch();
    Leiaute->addWidget(FpnlRodape);

    FbtnConfirmar->DefinirEstiloVisual(bsPrincipal);
    FbtnCancelar->DefinirEstiloVisual(bsSecundario);
    FpnlConteudoPrincipal->DefinirFundoDoPai(false);
    FpnlConteudoPrincipal->DefinirCor(Qt::white);
    FpnlConteudoPrincipal->DefinirCorFundo(CorFormulario());
    FpnlConteudoPrincipal->DefinirRaio(8);

    connect(FbtnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(FbtnCancelar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    setFixedSize(710, 447);
}

// A dialog freed while shown (its window closed under it) hides in QDialog's destructor, and a field losing
// the focus then says "editing finished" to handlers of the dialog's own class, which is already gone by
// then: its fields stop speaking to it first.
TfrmFormBaseAuxiliar::~TfrmFormBaseAuxiliar()
{
    for (QWidget *Campo : findChildren<QWidget *>())
        Campo->disconnect(this);
}

void TfrmFormBaseAuxiliar::btnConfirmarClick()
{
    ConfirmarDialogo();
}

void TfrmFormBaseAuxiliar::ConfirmarDialogo()
{
    AntesDeConfirmar();
    if (ValidarCampos())
        done(QDialog::Accepted);
}

void TfrmFormBaseAuxiliar::AplicarAzulDeAcao(const QString &ASubtitulo)
{
    FVisualAzulDeAcao = true;
    QPalette Paleta = palette();
    Paleta.setColor(QPalette::Window, CorPaleta(0));
    setPalette(Paleta);
    FpnlCabecalho->DefinirCor(CorPaleta(1));

    FlblTitulo->setText(windowTitle());
    FlblTitulo->setFont(FonteSemibold(16));
    DefinirCorDoTexto(FlblTitulo, CorPaleta(4));
    FlblSubtitulo->setText(ASubtitulo);
    DefinirTamanhoFonte(FlblSubtitulo, 12);
    DefinirCorDoTexto(FlblSubtitulo, CorPaleta(5));

    FpnlConteudoPrincipal->DefinirCor(CorPaleta(1));
    FpnlConteudoPrincipal->DefinirCorFundo(CorPaleta(0));
    FpnlRodape->DefinirCor(CorPaleta(0));
    const int AlturaRodape =
        FpnlRodape->height() - FpnlRodape->contentsMargins().top() - FpnlRodape->contentsMargins().bottom();
    FpnlRodape->setContentsMargins(16, 8, 16, 8);
    FpnlRodape->setFixedHeight(AlturaRodape + 16);

    // The spacers after each button are their right margins: Confirmar 0, Cancelar 8.
    if (auto *LeiauteRodape = qobject_cast<QHBoxLayout *>(FpnlRodape->layout())) {
        const int IndiceConfirmar = LeiauteRodape->indexOf(FbtnConfirmar);
        const int IndiceCancelar = LeiauteRodape->indexOf(FbtnCancelar);
        if (QSpacerItem *Espaco = LeiauteRodape->itemAt(IndiceConfirmar + 1)->spacerItem())
            Espaco->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        if (QSpacerItem *Espaco = LeiauteRodape->itemAt(IndiceCancelar + 1)->spacerItem())
            Espaco->changeSize(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        LeiauteRodape->invalidate();
    }
    AplicarVisualBotao(FbtnConfirmar, true, false);
    AplicarVisualBotao(FbtnCancelar, false, false);

    for (QLabel *Rotulo : FpnlConteudoPrincipal->findChildren<QLabel *>()) {
        DefinirTamanhoFonte(Rotulo, 12);
        DefinirCorDoTexto(Rotulo, CorPaleta(5));
    }
    for (QCheckBox *Marcacao : FpnlConteudoPrincipal->findChildren<QCheckBox *>())
        DefinirCorDoTexto(Marcacao, CorPaleta(4));
    AtualizarVisualCampos(FpnlConteudoPrincipal);
}

TSelo *TfrmFormBaseAuxiliar::AplicarCabecalhoComIcone(const QString &AIcone, const QString &ASelo)
{
    auto *cabecalho = qobject_cast<QVBoxLayout *>(FpnlCabecalho->layout());
    auto *linha = new QHBoxLayout();
    linha->setSpacing(12);
    auto *icone = new QLabel(FpnlCabecalho);
    icone->setObjectName(QStringLiteral("imgCabecalho"));
    // A collection of its own: the shared lists hold the desktop's action icons, not the program's menu ones.
    TColecaoIcones colecao(CorPaleta(11));
    colecao.Adicionar(AIcone, LerRecursoIcone(AIcone));
    icone->setPixmap(colecao.Icone(0).pixmap(QSize(24, 24)));
    icone->setFixedSize(24, 24);
    cabecalho->removeWidget(FlblTitulo);
    cabecalho->removeWidget(FlblSubtitulo);
    auto *textos = new QVBoxLayout();
    textos->setSpacing(0);
    textos->addWidget(FlblTitulo);
    textos->addWidget(FlblSubtitulo);
    linha->addWidget(icone, 0, Qt::AlignVCenter);
    linha->addLayout(textos, 1);
    auto *selo = new TSelo(FpnlCabecalho);
    selo->setObjectName(QStringLiteral("FSeloConferencia"));
    selo->AplicarAzulDeAcao();
    selo->DefinirTexto(ASelo);
    linha->addWidget(selo, 0, Qt::AlignVCenter);
    cabecalho->insertLayout(0, linha);
    return selo;
}

namespace {

// Whether ALeiaute, or a layout inside it, places AControle: a control placed by hand keeps its width.
bool NoLeiaute(const QLayout *ALeiaute, const QWidget *AControle)
{
    if (!ALeiaute)
        return false;
    for (int i = 0; i < ALeiaute->count(); ++i) {
        QLayoutItem *item = ALeiaute->itemAt(i);
        if (item->widget() == AControle || NoLeiaute(item->layout(), AControle))
            return true;
    }
    return false;
}

} // namespace

void TfrmFormBaseAuxiliar::AjustarAlturaAoConteudo()
{
    const QLayout *Leiaute = layout();
    if (!Leiaute)
        return;
    // The box as tall as what it holds, then as much shorter as the screen asks.
    if (FsbxConteudo)
        FsbxConteudo->setFixedHeight(AlturaDosPaineis(FsbxConteudo->widget()->layout()));
    int Altura = AlturaDosPaineis(Leiaute);
    const int Limite = AlturaMaximaNaTela();
    if (Altura > Limite) {
        if (!FsbxConteudo) {
            RolarConteudo();
            FsbxConteudo->setFixedHeight(AlturaDosPaineis(FsbxConteudo->widget()->layout()));
        }
        FsbxConteudo->setFixedHeight(
            std::max(AlturaMinimaRolagem, FsbxConteudo->minimumHeight() - (Altura - Limite)));
        Altura = AlturaDosPaineis(Leiaute);
    }
    // Never narrower than what its laid-out controls need (a list holding its longest item beside its
    // buttons, a grid showing rows its texts whole), within the screen: the designed width squeezed them, and
    // a reason read cut.
    int Largura = std::max(width(), Leiaute->totalMinimumSize().width());
    for (const QTableWidget *Grade : findChildren<QTableWidget *>())
        if (const int Precisa = LarguraGradeSemCortes(Grade);
            Precisa > Grade->width() && Grade->isVisibleTo(this) &&
            NoLeiaute(Grade->parentWidget()->layout(), Grade))
            Largura = std::max(Largura, width() + Precisa - Grade->width());
    if (screen())
        Largura = std::min(Largura, std::max(width(), screen()->availableGeometry().width()));
    // A list holding an item wider than the screen leaves it would be drawn under the buttons beside it: the
    // widest list gives up the width the screen lacks, its item ending in an ellipsis.
    if (const int Falta = Leiaute->totalMinimumSize().width() - Largura; Falta > 0) {
        QComboBox *MaisLarga = nullptr;
        for (QComboBox *Lista : findChildren<QComboBox *>())
            if (Lista->isVisibleTo(this) &&
                (!MaisLarga || Lista->minimumSizeHint().width() > MaisLarga->minimumSizeHint().width()))
                MaisLarga = Lista;
        if (MaisLarga && MaisLarga->minimumSizeHint().width() > Falta)
            MaisLarga->setMinimumWidth(MaisLarga->minimumSizeHint().width() - Falta);
    }
    const bool Alargou = Largura != width();
    setFixedSize(Largura, Altura);
    if (Alargou && isVisible())
        Centralizar();
}

int TfrmFormBaseAuxiliar::AlturaMaximaNaTela() const
{
    return ::AlturaMaximaNaTela(this);
}

// The panels between header and footer move, in order and as they are shown or hidden, into a box that
// scrolls, in their place in the dialog's layout.
void TfrmFormBaseAuxiliar::RolarConteudo()
{
    auto *Leiaute = qobject_cast<QBoxLayout *>(layout());
    // A field moved to another parent loses the focus: it gets it back once in the box.
    const QPointer<QWidget> Foco = focusWidget();
    FsbxConteudo = new QScrollArea(this);
    FsbxConteudo->setObjectName(QStringLiteral("sbxConteudo"));
    FsbxConteudo->setFrameShape(QFrame::NoFrame);
    FsbxConteudo->setWidgetResizable(true);
    FsbxConteudo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *Interior = new QWidget(FsbxConteudo);
    Interior->setObjectName(QStringLiteral("pnlRolagem"));
    DefinirCorDeFundo(Interior, palette().color(QPalette::Window));
    auto *LeiauteInterior = new QVBoxLayout(Interior);
    LeiauteInterior->setContentsMargins(0, 0, 0, 0);
    LeiauteInterior->setSpacing(0);
    const int Inicio = Leiaute->indexOf(FpnlCabecalho) + 1;
    while (Inicio < Leiaute->count() && Leiaute->itemAt(Inicio)->widget() != FpnlRodape) {
        QLayoutItem *Item = Leiaute->takeAt(Inicio);
        if (QWidget *Movido = Item->widget()) {
            const bool Oculto = Movido->isHidden();
            Movido->setParent(Interior);
            LeiauteInterior->addWidget(Movido);
            Movido->setHidden(Oculto);
        }
        delete Item;
    }
    FsbxConteudo->setWidget(Interior);
    Leiaute->insertWidget(Inicio, FsbxConteudo);
    // Made while the dialog may already show: a new child stays hidden until asked.
    FsbxConteudo->show();
    if (Foco && Interior->isAncestorOf(Foco))
        Foco->setFocus(Qt::OtherFocusReason);
}

void TfrmFormBaseAuxiliar::Centralizar()
{
    QWidget *Principal = FormularioPrincipal();
    QRect Referencia;
    QRect AreaTrabalho;
    if (Principal && Principal != this && Principal->isVisible()) {
        Referencia = Principal->frameGeometry();
        AreaTrabalho = Principal->screen()->availableGeometry();
    } else {
        AreaTrabalho = screen()->availableGeometry();
        Referencia = AreaTrabalho;
    }
    const QSize Tamanho = frameGeometry().size();
    int Esquerda = Referencia.left() + (Referencia.width() - Tamanho.width()) / 2;
    int Topo = Referencia.top() + (Referencia.height() - Tamanho.height()) / 2;
    // Clamped against the right/bottom edge first, then the left/top, so a dialog larger than the work area
    // keeps its title bar reachable.
    Esquerda = qMax(qMin(Esquerda, AreaTrabalho.left() + AreaTrabalho.width() - Tamanho.width()),
                    AreaTrabalho.left());
    Topo =
        qMax(qMin(Topo, AreaTrabalho.top() + AreaTrabalho.height() - Tamanho.height()), AreaTrabalho.top());
    move(Esquerda, Topo);
}

QVBoxLayout *TfrmFormBaseAuxiliar::CriarLeiauteConteudo()
{
    FpnlConteudoPrincipal->setMinimumHeight(0);
    FpnlConteudoPrincipal->setMaximumHeight(QWIDGETSIZE_MAX);
    auto *leiaute = new QVBoxLayout(FpnlConteudoPrincipal);
    leiaute->setContentsMargins(24, 12, 24, 12);
    leiaute->setSpacing(8);
    return leiaute;
}

void TfrmFormBaseAuxiliar::AjustarConteudoAoLeiaute()
{
    // A layout without a row whose height follows its width answers no height for a width (-1 plus the
    // margins), and its size hint is then the height it needs.
    if (const QLayout *leiaute = FpnlConteudoPrincipal->layout())
        FpnlConteudoPrincipal->setFixedHeight(
            leiaute->hasHeightForWidth() ? leiaute->totalHeightForWidth(FpnlConteudoPrincipal->width())
                                         : leiaute->totalSizeHint().height());
    AjustarAlturaAoConteudo();
}

TRegua *TfrmFormBaseAuxiliar::CriarReguaConteudo()
{
    // The ruler reads its columns from the panel's width when it is made. A panel not laid out yet still
    // has a new widget's 100 pixels, and every control would snap to the wrong columns (the fields spread
    // over the whole dialog, the ones on the right piled at its edge), so the dialog's layout runs first.
    if (layout())
        layout()->activate();
    return CriarRegua(FpnlConteudoPrincipal);
}

void TfrmFormBaseAuxiliar::showEvent(QShowEvent *AEvento)
{
    if (FVisualAzulDeAcao) {
        AtualizarVisualCampos(FpnlConteudoPrincipal);
        AjustarAlturaAoConteudo();
    }
    TfrmFormBase::showEvent(AEvento);
    // A person starts typing in the first field, and an Enter at once never confirms an untouched item:
    // left to Qt, the focus would go to the first control made, and the footer's buttons are made before
    // the fields. Set during the show, it is kept; a window restored by the system keeps the focus it had.
    if (!AEvento->spontaneous())
        if (QWidget *Campo = PrimeiroCampo(FpnlConteudoPrincipal))
            Campo->setFocus(Qt::TabFocusReason);
    AoMostrar();
    Centralizar();
}

void TfrmFormBaseAuxiliar::changeEvent(QEvent *AEvento)
{
    TfrmFormBase::changeEvent(AEvento);
    if (AEvento->type() == QEvent::WindowTitleChange && FVisualAzulDeAcao)
        FlblTitulo->setText(windowTitle());
}

void TfrmFormBaseAuxiliar::keyPressEvent(QKeyEvent *AEvento)
{
    if (AEvento->key() == Qt::Key_Escape) {
        AEvento->accept();
        return;
    }
    TfrmFormBase::keyPressEvent(AEvento);
}
