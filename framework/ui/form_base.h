#pragma once

#include <QDialog>

#include <memory>
#include <utility>

class QKeyEvent;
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

// Forms are created in two phases: construct, then Inicializar() (CriarFormulario does both). Inicializar
// runs CriarControles (the form's definition), applies the visual standard to what it built, then AoCriar
// (the form's own settings, which need the controls and the visual standard in place). Overrides call the
// inherited step first.
//
// A form shown inside another window (a page in a tab) is given the Qt::Widget window flag by whoever embeds
// it.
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

    // Registers the rules on the first call (again after a failed registration), then validates.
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

private:
    // The control of this form that has (or, while the window is inactive, last had) the focus.
    QWidget *ControleAtivo() const;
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
