#pragma once

#include "framework/ui/botao.h"
#include "framework/ui/campo_senha.h"
#include "framework/ui/cursor_ampulheta.h"
#include "framework/ui/form_base.h"
#include "framework/ui/painel.h"
#include "framework/ui/rotulo_reticencias.h"
#include "framework/ui/selo.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

class QShowEvent;
class QSvgRenderer;
class TSessaoGerenciador;

// A picture drawn from an SVG, stretched to the control with its proportions kept and anchored at the
// top-left corner unless it is centred.
class TImagemSvg final : public QWidget
{
    Q_OBJECT

public:
    explicit TImagemSvg(QWidget *AOwner = nullptr);

    // Load the picture into it; the control repaints by itself.
    QSvgRenderer *Figura() const { return FFigura; }
    // Where the picture lands inside the control; empty while nothing is loaded.
    QRectF AreaDesenho() const;
    // Centred in the control instead of anchored at the top-left corner.
    bool Centralizada() const { return FCentralizada; }
    void DefinirCentralizada(bool AValor);

protected:
    void paintEvent(QPaintEvent *AEvento) override;

private:
    QSvgRenderer *FFigura = nullptr; // a child
    bool FCentralizada = false;
};

// The process-wide session every access dialog works through; raises EInvalidOpException "Não existe uma
// sessão autenticada." while there is none, rather than letting a dialog reach through a null pointer.
TSessaoGerenciador &SessaoDoAcesso();

// The frame every access dialog shares: a dark header with the logo, a white rounded content card with a
// status line at its foot, and a footer with Confirmar and Cancelar. Enter presses Confirmar (Enter does not
// move between fields here); Esc presses Cancelar.
//
// A dialog builds on it in the two phases of TfrmFormBase: its CriarControles calls this one first, then puts
// its own controls into pnlConteudo at the card's client coordinates (PosicionarNoConteudo) and gives the
// card its height (DefinirAlturaConteudo). This AoCriar then lays the card's controls on the 12-column ruler
// and fits the height, so the dialog's own AoCriar (calling this one first) sees a finished frame. A dialog
// that later shows or hides a control or changes the card's height calls AjustarAlturaAoConteudo again.
//
// The panels are the items of the form's vertical layout, top to bottom; a panel's margins are its
// contentsMargins, so its height includes them.
class TfrmFormBaseAcesso : public TfrmFormBase
{
    Q_OBJECT

public:
    explicit TfrmFormBaseAcesso(QWidget *AOwner = nullptr);

    // The client height becomes the sum of the visible panels' heights (margins included) and the form's own
    // top and bottom padding.
    void AjustarAlturaAoConteudo();

    // Gives the status line its text (empty clears it) in the tone of what it says: the line is where the
    // access dialogs say a failure or a refusal, so danger unless the caller says the message is a success
    // or a piece of information. At the card's foot the line is 25 px, one line of text; a longer message (a
    // remote error and its "Código de suporte" line) makes the line, the card and the dialog taller so every
    // line is read whole, and a shorter one gives the room back.
    void DefinirStatus(const QString &ATexto, TSeloTom ATom = stPerigo);

protected:
    void CriarControles() override;
    void AoCriar() override;
    void showEvent(QShowEvent *AEvento) override;
    void keyPressEvent(QKeyEvent *AEvento) override;

    // The card's own height, without its margins: they are added to it.
    void DefinirAlturaConteudo(int AAltura);
    // Runs after the status line at the card's foot changed its height; a dialog that stacks its panels by
    // hand lays them out again here. Fits the dialog's height by default.
    virtual void AoMudarAlturaStatus();
    // The fixed height of a panel laid out by hand: AAlturaCliente plus its top and bottom margins.
    static void DefinirAlturaPainel(QWidget *APainel, int AAlturaCliente);
    // Places a control of the card at the card's client coordinates (inside its margins).
    void PosicionarNoConteudo(QWidget *AControle, int AEsquerda, int ATopo, int ALargura, int AAltura);

    // Whether Esc presses btnCancelar (on by default).
    bool CancelarComEsc() const { return FCancelarComEsc; }
    void DefinirCancelarComEsc(bool AValor) { FCancelarComEsc = AValor; }
    // Whether a click on btnCancelar closes the dialog with QDialog::Rejected (on by default). Off, the click
    // does only what the dialog connects to it.
    bool CancelarFechaDialogo() const { return FCancelarFechaDialogo; }
    void DefinirCancelarFechaDialogo(bool AValor) { FCancelarFechaDialogo = AValor; }
    // Centred over the owner's window instead of the screen (off by default).
    bool CentralizarNoDono() const { return FCentralizarNoDono; }
    void DefinirCentralizarNoDono(bool AValor) { FCentralizarNoDono = AValor; }

    // While it lives: the controls given disabled, the hourglass up and the form repainted. On destruction,
    // whatever the call did, each control gets back the enabled state it had and the cursor comes down.
    class TOcupado final
    {
    public:
        TOcupado(QWidget *AForm, const QList<QWidget *> &AControles);
        ~TOcupado();
        TOcupado(const TOcupado &) = delete;
        TOcupado &operator=(const TOcupado &) = delete;

    private:
        TCursorAmpulheta FCursor;
        QList<QPair<QPointer<QWidget>, bool>> FEstados;
    };

    TPainelSuperficie *pnlCabecalho = nullptr;
    TImagemSvg *imgMarca = nullptr;
    QLabel *lblTitulo = nullptr;
    QLabel *lblSubtitulo = nullptr;
    TPainelSuperficie *pnlConteudo = nullptr;
    QLabel *lblStatus = nullptr;
    TPainelSuperficie *pnlRodape = nullptr;
    TBotao *btnConfirmar = nullptr;
    TBotao *btnCancelar = nullptr;

private:
    void Centralizar();
    // The status line's height for its text when it stands at the card's foot; true when it changed.
    bool AjustarAlturaStatus();
    // What the status line adds to the card beyond its one-line height.
    int AcrescimoStatus() const;

    int FAlturaConteudo = 0;

    bool FCancelarComEsc = true;
    bool FCancelarFechaDialogo = true;
    bool FCentralizarNoDono = false;
};
