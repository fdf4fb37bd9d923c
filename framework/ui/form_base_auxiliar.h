#pragma once

#include "framework/ui/form_base.h"

#include <QString>

class QLabel;
class QScrollArea;
class QShowEvent;
class QVBoxLayout;
class TBotao;
class TPainelSuperficie;
class TRegua;
class TSelo;

// The base of the modal dialogs that edit one line, instalment or option of a page: header, content card,
// Confirmar/Cancelar footer, height fitted to the content, centred over the main window.
//
// The top- and bottom-aligned panels (header, content, footer) are the items of the form's vertical layout,
// in that order; a panel's outer margins are its contentsMargins (so its height includes them) and the form's
// padding is the layout's margins. A dialog puts its fields in pnlConteudoPrincipal() and gives that panel
// the height it needs (a fixed height, or none, and then the panel's size hint counts).
class TfrmFormBaseAuxiliar : public TfrmFormBase
{
    Q_OBJECT

public:
    explicit TfrmFormBaseAuxiliar(QWidget *AOwner = nullptr);
    ~TfrmFormBaseAuxiliar() override;

    // The action-blue look; dialogs call it from AoCriar.
    void AplicarAzulDeAcao(const QString &ASubtitulo);
    bool VisualAzulDeAcao() const { return FVisualAzulDeAcao; }

    // The header of the checking dialogs, after AplicarAzulDeAcao: the program icon AIcone (24 pixels, action
    // blue) at the left of the title and subtitle, and the badge ASelo in the action-blue look at the right.
    // Answers the badge, named "FSeloConferencia".
    TSelo *AplicarCabecalhoComIcone(const QString &AIcone, const QString &ASelo);

    // The height of the visible panels, up to what the work area of the dialog's screen holds; beyond that
    // the panels between header and footer scroll, at their own heights, in one box ("sbxConteudo"). The
    // width grows (within the screen) to what the laid-out controls need, never shrinks.
    void AjustarAlturaAoConteudo();
    // The client height the dialog may take on its screen: the work area less the window's frame.
    int AlturaMaximaNaTela() const;
    void Centralizar();
    // The content panel laid out top to bottom inside the dialog's content margins, its height whatever its
    // rows ask for (called from CriarControles); AjustarConteudoAoLeiaute fits it once shown.
    QVBoxLayout *CriarLeiauteConteudo();
    // A wrapped text knows its height only at the width it has once shown: the content takes exactly the
    // height its layout needs at that width, and the dialog follows (called from AoMostrar).
    void AjustarConteudoAoLeiaute();

    TPainelSuperficie *pnlCabecalho() const { return FpnlCabecalho; }
    QLabel *lblTitulo() const { return FlblTitulo; }
    QLabel *lblSubtitulo() const { return FlblSubtitulo; }
    TPainelSuperficie *pnlConteudoPrincipal() const { return FpnlConteudoPrincipal; }
    // The content panel's 12-column ruler (called from AoCriar, once the panel holds its controls at their
    // design places).
    TRegua *CriarReguaConteudo();
    TPainelSuperficie *pnlRodape() const { return FpnlRodape; }
    TBotao *btnConfirmar() const { return FbtnConfirmar; }
    TBotao *btnCancelar() const { return FbtnCancelar; }

protected:
    void CriarControles() override;

    // Runs AntesDeConfirmar, then closes with Accepted when the fields validate. An exception of
    // AntesDeConfirmar leaves the dialog open and reaches the application's error box.
    virtual void ConfirmarDialogo();
    // Dialogs override it to refuse with an EInvalidOperation whose message the user reads.
    virtual void AntesDeConfirmar() {}
    // The dialog's own show step, run each time it is shown: after the height is fitted and the focus is
    // put on the content panel's first field (PrimeiroCampo; a dialog that starts elsewhere moves it here),
    // before the dialog is centred.
    virtual void AoMostrar() {}

    void showEvent(QShowEvent *AEvento) override;
    // In the action-blue look the header's title is the window's title, whenever that is set: a dialog
    // names its run by setting the window title, before or after it is shown.
    void changeEvent(QEvent *AEvento) override;
    // Esc does not cancel the dialog: only Cancelar does, so a half-filled dialog is never lost by a key.
    void keyPressEvent(QKeyEvent *AEvento) override;

private:
    void btnConfirmarClick();
    void RolarConteudo();

    TPainelSuperficie *FpnlCabecalho = nullptr;
    QLabel *FlblTitulo = nullptr;
    QLabel *FlblSubtitulo = nullptr;
    TPainelSuperficie *FpnlConteudoPrincipal = nullptr;
    TPainelSuperficie *FpnlRodape = nullptr;
    TBotao *FbtnConfirmar = nullptr;
    TBotao *FbtnCancelar = nullptr;
    QScrollArea *FsbxConteudo = nullptr;
    bool FVisualAzulDeAcao = false;
};

// The application's main form, the reference Centralizar centres on. The shell sets it when it creates its
// main window (Qt has no Application.MainForm); it is forgotten when that window dies.
QWidget *FormularioPrincipal();
void DefinirFormularioPrincipal(QWidget *AFormulario);
