#pragma once

#include "framework/base/excecoes.h"
#include "framework/ui/dialogos.h"

#include <QDialog>

#include <memory>
#include <utility>

class QKeyEvent;
class QShowEvent;
class QLabel;
class TValidacao;

// The base of the program's own forms. It owns the form's validation, applies the visual standard and makes
// Enter act as Tab.
//
// A control with its object name, as a form definition names every control (tests and styling find them so).
template<class T>
T *Nomeado(T *AControle, const char *ANome)
{
    AControle->setObjectName(QString::fromLatin1(ANome));
    return AControle;
}

// A named control placed at design coordinates, 36 high as every field of a form.
template<class T>
T *NomeadoEm(T *AControle, const char *ANome, int AX, int AY, int ALargura, int AAltura = 36)
{
    Nomeado(AControle, ANome);
    AControle->setGeometry(AX, AY, ALargura, AAltura);
    return AControle;
}
// A field's caption named ANome, 20 high, at design coordinates in APai.
QLabel *RotuloEm(QWidget *APai, const char *ANome, const QString &ATexto, int AX, int AY, int ALargura);

// Forms are created in two phases: construct, then Inicializar() (CriarFormulario does both). Inicializar
// runs CriarControles (the form's definition), applies the visual standard to what it built, then AoCriar
// (the form's own settings, which need the controls and the visual standard in place). Overrides call the
// inherited step first.
//
// A form shown inside another window (a page in a tab) is given the Qt::Widget window flag by whoever embeds
// it.
//
// Keyboard, on every show: grids give Tab back to the form (Qt walks their cells and wraps), and a form shown
// inside another window takes its tab stops in the order of its containers, so Tab from a page's filter goes
// through the page's own controls before it leaves the page (Qt's chain is the order of creation, and a page
// builds its filters after the base's footer).
class TfrmFormBase : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFormBase(QWidget *AParent = nullptr);
    ~TfrmFormBase() override;

    // The second phase; runs once, later calls do nothing.
    void Inicializar();
    // True once every level's AoCriar has run: from then on a form's overrides may rely on all of its own
    // controls and settings.
    bool Pronto() const { return FPronto; }

    bool EnterComoTab() const { return FEnterComoTab; }
    void DefinirEnterComoTab(bool AValor) { FEnterComoTab = AValor; }

    // Registers the rules on the first call (again after a failed registration), then validates. On a
    // refusal the first refused control that can take the focus gets it, scrolled into sight.
    bool ValidarCampos();
    void LimparErrosValidacao();

protected:
    virtual void CriarControles() {}
    virtual void AoCriar() {}
    // The one ready point, after the whole creation (every level's AoCriar): where a form applies what
    // depends on its own settings, so no form keeps flags of its own about how far its creation went.
    // Overrides call the inherited one first.
    virtual void AoFicarPronto() {}
    // Registers the form's rules on Validacao(); runs once, before the first validation. Overrides call the
    // inherited one first.
    virtual void ConfigurarValidacao() {}

    // Sees every key pressed in the form before the control that has the focus (key preview).
    // Accepting the event consumes the key. Overrides call the inherited one first.
    virtual void KeyDown(QKeyEvent *AEvento);

    TValidacao *Validacao() const { return FValidacao; }

    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;
    void keyPressEvent(QKeyEvent *AEvento) override;
    void showEvent(QShowEvent *AEvento) override;

    // The control of this form that has (or, while the window is inactive, last had) the focus.
    QWidget *ControleAtivo() const;

private:
    // The next (or, backwards, previous) control of this form in tab order that takes focus by Tab, wrapping
    // around; null when there is none.
    QWidget *ProximoControle(QWidget *AAtual, bool AParaFrente) const;

    bool FEnterComoTab = true;
    bool FPronto = false;
    TValidacao *FValidacao = nullptr; // a child of the form
    bool FValidacaoConfigurada = false;
    bool FInicializado = false;
};

// Builds a form in both phases. A failure in Inicializar deletes the half-built form before it propagates.
template<class TForm, class... TArgs>
TForm *CriarFormulario(TArgs &&...AArgs)
{
    std::unique_ptr<TForm> form(new TForm(std::forward<TArgs>(AArgs)...));
    form->Inicializar();
    return form.release();
}

// A modal form's whole run, as every dialog that edits a value runs: AMostrar(form) shows what it edits, the
// dialog seam runs it (ExecutarModal) and, only when it was accepted, ALer(form) reads the result back. True
// when accepted; the form is deleted on return either way. A null AFormulario raises EArgumentNilException.
template<class TForm, class FMostrar, class FLer>
bool ExecutarFormulario(std::unique_ptr<TForm> AFormulario, FMostrar &&AMostrar, FLer &&ALer)
{
    if (!AFormulario)
        throw EArgumentNilException(QStringLiteral("AFormulario"));
    AMostrar(*AFormulario);
    if (ExecutarModal(AFormulario.get()) != QDialog::Accepted)
        return false;
    ALer(*AFormulario);
    return true;
}

// The same over a TForm built for AOwner (CriarFormulario).
template<class TForm, class FMostrar, class FLer>
bool ExecutarFormulario(QWidget *AOwner, FMostrar &&AMostrar, FLer &&ALer)
{
    return ExecutarFormulario(std::unique_ptr<TForm>(CriarFormulario<TForm>(AOwner)),
                              std::forward<FMostrar>(AMostrar), std::forward<FLer>(ALer));
}

// The keyboard every form gets on show: Tab leaves a grid instead of walking its cells; with
// AOrdenarTabulacao the form's tab stops also follow its containers, each container's children in order.
void PrepararTeclado(QWidget *AForm, bool AOrdenarTabulacao);

// The first field under AContainer in tab order: a control a person types into or chooses with (a text,
// list, date or check box, a grid), that takes the focus by Tab, enabled, shown and not read-only; push
// buttons are actions, not fields. Null when there is none.
QWidget *PrimeiroCampo(QWidget *AContainer);

// The tallest AJanela may be and still stand whole in the work area of its screen, frame included (before
// the window has its frame, the style's title bar stands for it).
int AlturaMaximaNaTela(const QWidget *AJanela);

// The word-wrapping labels every form places by hand grow, never shrink, to the height their text needs at
// their width, now and whenever their width changes: the designed heights count the lines of the standard
// family, and the carried one's lines are a little taller, which cut the last line of a help text.
void AjustarRotulosQuebrados(QWidget *AForm);
