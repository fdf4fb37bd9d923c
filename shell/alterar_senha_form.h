#pragma once

#include "shell/form_base_acesso.h"

class TCampoTexto;

// Password change, in two modes. Normal (from the user menu): the current password is proven and the session
// stays. First access (opened by the login dialog): the new password replaces a provisional one and the
// session is cleared, so the user logs in again with it. The length rule is the server's; the dialog only
// announces it.
class TfrmAlterarSenha final : public TfrmFormBaseAcesso
{
    Q_OBJECT

public:
    // Created this way (CriarFormulario), the dialog is in the first-access mode.
    explicit TfrmAlterarSenha(QWidget *AOwner = nullptr);

    // Normal mode, owned by (and centred on) AOwner; true when the password was changed.
    static bool AlterarSenhaSessaoAtual(QWidget *AOwner);
    // First-access mode, as the login shows it: owned by (and centred on) AOwner, run through the dialog
    // seam; true when the password was changed (the session is then cleared).
    static bool AlterarSenhaPrimeiroAcesso(QWidget *AOwner);

    // True in the normal mode.
    bool ManterSessaoAtual() const { return FManterSessaoAtual; }
    // Sets the mode and its texts; set before showing.
    void DefinirManterSessaoAtual(bool AValor);

protected:
    void CriarControles() override;
    void AoCriar() override;
    void showEvent(QShowEvent *AEvento) override;

private:
    static bool Executar(QWidget *AOwner, bool AManterSessaoAtual);
    void AplicarTextosModo();
    void Recusar(const QString &AMensagem, TCampoTexto *ACampo, bool ASelecionar);
    void btnAlterarSenhaClick();

    QLabel *lblRotuloSenhaAtual = nullptr;
    TCampoTexto *edtSenhaAtual = nullptr;
    QLabel *lblRotuloNovaSenha = nullptr;
    TCampoTexto *edtNovaSenha = nullptr;
    QLabel *lblRotuloConfirmacaoSenha = nullptr;
    TCampoTexto *edtConfirmacaoSenha = nullptr;

    bool FManterSessaoAtual = false;
};
