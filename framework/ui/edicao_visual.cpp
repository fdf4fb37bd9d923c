/*
 * Paints edit areas, editors, buttons and action bars with the palette entries of padrao_visual.
 * The area and bar functions work from general to particular: they give every label or button the
 * common look, then repaint the titles or danger buttons on top, so the order of their loops
 * matters. Editor colours depend on the enabled and read-only state at the moment of the call and
 * are not followed afterwards, which is why AtualizarVisualCampos can be called on its own.
 */
#include "framework/ui/edicao_visual.h"

#include "framework/ui/botao.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>

namespace {

// Starts from the control's current palette, so the roles not set here keep their colours. The
// background is set for every colour group, the text only for the active and inactive ones.
void DefinirCoresEditor(QWidget *AControle, const QColor &ACor, const QColor &ATexto)
{
    QPalette Paleta = AControle->palette();
    // Base is what edit boxes paint; Button is what a style paints a closed combo box with.
    for (QPalette::ColorRole Papel : {QPalette::Base, QPalette::Button})
        Paleta.setColor(Papel, ACor);
    // A disabled editor keeps the style's grey text, as Windows draws it whatever the font colour says.
    for (QPalette::ColorGroup Grupo : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole Papel : {QPalette::Text, QPalette::ButtonText})
            Paleta.setColor(Grupo, Papel, ATexto);
    AControle->setPalette(Paleta);
}

void DefinirCorTexto(QWidget *AControle, const QColor &ACor)
{
    QPalette Paleta = AControle->palette();
    Paleta.setColor(QPalette::WindowText, ACor);
    AControle->setPalette(Paleta);
}

// Goes down the tree one level of children at a time, passing through plain containers such as
// panels. A read-only line edit in an enabled panel gets entry 2, and an editable one beside it
// entry 1; the text is entry 4 for both. Spin boxes are neither coloured nor entered.
void AtualizarVisualControles(QWidget *AContainer)
{
    for (QObject *Filho : AContainer->children()) {
        auto *Controle = qobject_cast<QWidget *>(Filho);
        if (!Controle)
            continue;
        // isEnabled() is already false when any parent is disabled.
        const bool Habilitado = Controle->isEnabled();
        if (qobject_cast<QLineEdit *>(Controle) || qobject_cast<QPlainTextEdit *>(Controle) ||
            qobject_cast<QTextEdit *>(Controle)) {
            DefinirCoresEditor(Controle, CorPaleta(Habilitado && !EhSomenteLeitura(Controle) ? 1 : 2),
                               CorPaleta(4));
        } else if (qobject_cast<QComboBox *>(Controle)) {
            DefinirCoresEditor(Controle, CorPaleta(Habilitado ? 1 : 2), CorPaleta(4));
        }
        // The edit box inside a combo or spin box belongs to it, not to the screen.
        if (!qobject_cast<QComboBox *>(Controle) && !qobject_cast<QAbstractSpinBox *>(Controle))
            AtualizarVisualControles(Controle);
    }
}

} // namespace

// Each cast gives null for another type and for a null pointer, so a null control, or one with no
// read-only state of its own such as a combo box, answers false.
bool EhSomenteLeitura(const QWidget *AControle)
{
    if (auto *Edicao = qobject_cast<const QLineEdit *>(AControle))
        return Edicao->isReadOnly();
    if (auto *Memo = qobject_cast<const QPlainTextEdit *>(AControle))
        return Memo->isReadOnly();
    if (auto *Memo = qobject_cast<const QTextEdit *>(AControle))
        return Memo->isReadOnly();
    if (auto *Giro = qobject_cast<const QAbstractSpinBox *>(AControle))
        return Giro->isReadOnly();
    return false;
}

void AtualizarVisualCampos(QWidget *AContainer)
{
    if (AContainer)
        AtualizarVisualControles(AContainer);
}

void AplicarVisualAreaEdicao(QScrollArea *AArea, const QList<TPainelSuperficie *> &APaineis,
                             const QList<QLabel *> &ATitulos, const QList<TForma *> &ALinhas)
{
    if (!AArea)
        return;
    QPalette Paleta = AArea->palette();
    Paleta.setColor(QPalette::Window, CorPaleta(0));
    AArea->setPalette(Paleta);
    AArea->setAutoFillBackground(true);
    // The viewport covers the inside of the scroll area, so it has to fill itself with the same
    // role for the page colour to show behind the cards.
    AArea->viewport()->setBackgroundRole(QPalette::Window);
    AArea->viewport()->setAutoFillBackground(true);

    bool Primeiro = true;
    for (TPainelSuperficie *Painel : APaineis) {
        if (!Painel)
            continue;
        Painel->DefinirCorFundo(CorPaleta(0));
        // Only the first panel present gets 16 on top, the later ones 6. A null entry is skipped
        // before this point, so it does not use up the first place.
        Painel->setContentsMargins(16, Primeiro ? 16 : 6, 16, 6);
        Primeiro = false;
    }
    // Reaches the labels at any depth, section titles included, so it has to run before the loop
    // over ATitulos: the other way round, titles would end at size 12 in entry 5.
    for (QLabel *Rotulo : AArea->findChildren<QLabel *>()) {
        QFont Fonte = Rotulo->font();
        Fonte.setPointSize(12);
        Rotulo->setFont(Fonte);
        DefinirCorTexto(Rotulo, CorPaleta(5));
    }
    for (QLabel *Titulo : ATitulos) {
        if (!Titulo)
            continue;
        Titulo->setFont(FonteSemibold(15));
        DefinirCorTexto(Titulo, CorPaleta(4));
    }
    for (TForma *Linha : ALinhas) {
        if (!Linha)
            continue;
        Linha->DefinirCorCaneta(CorPaleta(6));
        Linha->DefinirCorPincel(CorPaleta(6));
    }
    // The walk starts at the area and reaches the editors through its viewport.
    AtualizarVisualCampos(AArea);
}

// Sets the plain look first and then changes what differs, so a button can be restyled from any
// earlier look. When both flags are true the primary look wins.
void AplicarVisualBotao(TBotao *ABotao, bool APrincipal, bool APerigo)
{
    if (!ABotao)
        return;
    ABotao->DefinirRaio(6);
    ABotao->DefinirPlano(APrincipal);
    ABotao->DefinirCorFundo(CorPaleta(1));
    ABotao->DefinirCorTexto(CorPaleta(4));
    if (APrincipal) {
        ABotao->DefinirCorFundo(CorPaleta(11));
        ABotao->DefinirCorTexto(CorPaleta(1));
    } else if (APerigo) {
        ABotao->DefinirCorTexto(CorPaleta(17));
    }
}

void AplicarVisualBarraAcoes(TPainelSuperficie *APainel, TBotao *ABotaoPrincipal,
                             const QList<TBotao *> &ABotoesPerigo)
{
    if (!APainel)
        return;
    APainel->DefinirCor(CorPaleta(0));
    APainel->DefinirCorFundo(CorPaleta(0));
    APainel->DefinirRaio(0);
    APainel->setContentsMargins(16, 8, 16, 8);
    // The bar's padding is its layout's margin; the buttons' left margin of 8, which Qt widgets cannot
    // carry, is the layout's spacing.
    if (QLayout *Leiaute = APainel->layout()) {
        QMargins Margens = Leiaute->contentsMargins();
        // Only the left margin is replaced; the layout's other three stay as they were.
        Margens.setLeft(12);
        Leiaute->setContentsMargins(Margens);
        Leiaute->setSpacing(8);
    }
    // Buttons inside a nested panel are left alone, since only direct children are listed.
    for (TBotao *Botao : APainel->findChildren<TBotao *>(QString(), Qt::FindDirectChildrenOnly))
        AplicarVisualBotao(Botao, Botao == ABotaoPrincipal, false);
    // Runs last because the loop above has given these buttons the plain look. A button that is
    // both ABotaoPrincipal and in this list therefore ends with the danger look.
    for (TBotao *Botao : ABotoesPerigo)
        AplicarVisualBotao(Botao, false, true);
}
