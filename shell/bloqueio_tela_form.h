#pragma once

#include "shell/form_base_acesso.h"

class QCloseEvent;
class TCampoTexto;

// The screen lock, and the same dialog when an expired session asks for the password again. It leaves only
// by a successful unlock or by "Encerrar sessão": Esc, the window manager and Alt+F4 are refused, and the
// window has no close box. The dialog never logs out itself; its caller does when asked to.
class TBloqueioTelaForm final : public TfrmFormBaseAcesso
{
    Q_OBJECT

public:
    explicit TBloqueioTelaForm(QWidget *AOwner = nullptr);

    // True when the user unlocked; ASolicitouEncerrarSessao tells whether "Encerrar sessão" was chosen.
    static bool Executar(bool &ASolicitouEncerrarSessao);
    // The same, but the password logs the user in again (the session had expired).
    static bool ExecutarReautenticacao(bool &ASolicitouEncerrarSessao);

    bool SolicitouEncerrarSessao() const { return FSolicitouEncerrarSessao; }
    bool ReautenticacaoNecessaria() const { return FReautenticacaoNecessaria; }
    // Switches the texts and the road the password takes; set before showing.
    void DefinirReautenticacaoNecessaria(bool AValor);

    void reject() override;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void showEvent(QShowEvent *AEvento) override;
    void closeEvent(QCloseEvent *AEvento) override;

private:
    static bool ExecutarNoModo(bool AReautenticacao, bool &ASolicitouEncerrarSessao);
    void AplicarTextos();
    bool PodeFechar() const;
    void btnDesbloquearClick();
    void btnEncerrarSessaoClick();

    QLabel *lblRotuloUsuario = nullptr;
    TRotuloReticencias *lblRotuloContexto = nullptr;
    QLabel *lblRotuloSenha = nullptr;
    TCampoTexto *txtSenha = nullptr;

    bool FSolicitouEncerrarSessao = false;
    bool FReautenticacaoNecessaria = false;
};
