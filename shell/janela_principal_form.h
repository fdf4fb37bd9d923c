#pragma once

#include "framework/session/sessao.h"
#include "framework/ui/form_base.h"
#include "shell/menu_usuario.h"

#include <QPointer>
#include <QString>

class QCloseEvent;
class QDialog;
class QKeyEvent;
class QLabel;
class QPainter;
class QSpacerItem;
class TAbasFrame;
class TBotao;
class TImagemSvg;
class TMenuLateralFrame;
class TPainelSuperficie;
class TSelo;

// The profile line of the user area: "Administrador do sistema" or "Usuário do sistema".
QString TextoPerfilUsuario(bool AAdministradorSistema);
// The letter in the avatar: the first character of the trimmed name in upper case; empty for a blank name.
QString InicialUsuario(const QString &ANome);

// The window the user works in: a header (logo, the tab row, the operating-unit badge, the user area), the
// side menu and the pages in tabs. Pages are opened by menu key through the page registry; the window also
// runs the user menu's actions, the logout with a new login, and the session's request for
// re-authentication.
//
// It requires an authenticated session with a company and unit when it is created (AoCriar).
class TJanelaPrincipalForm : public TfrmFormBase
{
    Q_OBJECT

public:
    explicit TJanelaPrincipalForm(QWidget *AOwner = nullptr);
    ~TJanelaPrincipalForm() override;

    // The window may close when every page agrees. After a logout whose new login was abandoned the window
    // closes without asking: the session is gone and nothing is left to save.
    virtual bool CloseQuery();

    // "verificar-atualizacoes" runs the update command; an open page is activated; otherwise the registry
    // builds the page (a key nobody registered opens nothing). A failure of the page's factory or of the tab
    // strip passes on, with the new form freed.
    void AbrirPaginaDoMenu(const QString &AChave);
    // Ends the session (telling the API when it still can), hides the window and asks for a new login: a
    // successful one rebuilds the work area, anything else closes the window and ends the program.
    void EncerrarSessaoEEntrarNovamente();

    TAbasFrame *Workspace() const { return FWorkspace; }
    TMenuLateralFrame *MenuLateral() const { return FMenuLateral; }
    TMenuUsuario *MenuUsuario() const { return FMenuUsuario; }
    TSelo *SeloUnidade() const { return FSeloUnidade; }
    TBotao *BotaoUsuario() const { return FBotaoUsuario; }
    QWidget *AvatarUsuario() const { return FAvatarUsuario; }
    bool MenuLateralRecolhido() const { return FMenuLateralRecolhido; }
    // The space kept right of the badge: 8 while it shows a unit, else 0.
    int MargemDireitaSelo() const;
    // What the user menu shows under the name.
    QString TextoPerfil() const;
    QString TextoContexto() const;

    TPainelSuperficie *pnlCabecalho() const { return FpnlCabecalho; }
    TPainelSuperficie *pnlLogomarca() const { return FpnlLogomarca; }
    TImagemSvg *imgLogomarca() const { return FimgLogomarca; }
    QLabel *lblProduto() const { return FlblProduto; }
    TPainelSuperficie *pnlUsuario() const { return FpnlUsuario; }
    TPainelSuperficie *pnlAbasCabecalho() const { return FpnlAbasCabecalho; }
    TPainelSuperficie *pnlSidebar() const { return FpnlSidebar; }
    TPainelSuperficie *pnlConteudo() const { return FpnlConteudo; }

protected:
    void CriarControles() override;
    void AoCriar() override;
    void closeEvent(QCloseEvent *AEvento) override;
    void keyPressEvent(QKeyEvent *AEvento) override;

    // The login dialog of a new login, owned by the window; run through the dialog seam, accepted means a
    // user logged in. Tests put a dialog of their own in its place.
    virtual QDialog *CriarFormularioLogin();
    // The menu key "verificar-atualizacoes".
    virtual void ExecutarVerificacaoAtualizacoes();
    // The window closed for good after a logout: the program ends (a hidden window's close does not end Qt's
    // event loop by itself).
    virtual void EncerrarPrograma();

private:
    void AplicarVisual();
    void CriarAreaUsuario();
    void AtualizarAreaUsuario();
    void DesenharAvatar(QPainter &APintor);
    void ExibirMenuUsuario();
    void MenuUsuarioAcao(TMenuUsuarioAcao AAcao);
    void CriarWorkspace();
    void CriarMenuLateral();
    void ConfigurarMenuLateral();
    void AplicarLarguraMenuLateral();
    void AlternarMenuLateral();
    void MenuLateralSelecionar(const QString &ACodigoMenu);
    void ReiniciarAreaTrabalho();
    bool EntrarNovamente();
    TSessaoResultadoReautenticacao SolicitarReautenticacao();
    TSessaoResultadoReautenticacao ReautenticarNaTela();
    void ReautenticarForaDaChamada();
    // The user chose to end the session while re-authenticating (posted, so the dialog and the interrupted
    // operation have unwound first).
    void EncerrarSessaoSolicitada();

    QWidget *FAvatarUsuario = nullptr;
    TBotao *FBotaoUsuario = nullptr;
    TMenuUsuario *FMenuUsuario = nullptr;
    TSelo *FSeloUnidade = nullptr;
    TMenuLateralFrame *FMenuLateral = nullptr;
    bool FMenuLateralRecolhido = false;
    TAbasFrame *FWorkspace = nullptr;

    bool FReautenticacaoConectada = false;
    bool FReautenticacaoPendente = false;
    bool FFecharSemPerguntar = false;
    QSpacerItem *FEspacoSelo = nullptr;

    QWidget *FpnlContainer = nullptr;
    TPainelSuperficie *FpnlCabecalho = nullptr;
    TPainelSuperficie *FpnlLogomarca = nullptr;
    TImagemSvg *FimgLogomarca = nullptr;
    QLabel *FlblProduto = nullptr;
    TPainelSuperficie *FpnlCabecalhoLinha = nullptr;
    TPainelSuperficie *FpnlUsuario = nullptr;
    TPainelSuperficie *FpnlAbasCabecalho = nullptr;
    TPainelSuperficie *FpnlSidebar = nullptr;
    TPainelSuperficie *FpnlConteudo = nullptr;
};
