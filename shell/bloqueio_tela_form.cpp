/*
 * Runs the modal password prompt that covers a locked screen or an expired session. Both static
 * entries go through ExecutarNoModo, which builds the form, picks the mode, shows it and turns the
 * dialog result and FSolicitouEncerrarSessao into the two answers for the caller. The mode flag
 * selects the texts and the session method that receives the password. The closing paths, reject
 * and closeEvent, ask PodeFechar, so a handler must record its outcome before the dialog can go.
 */
#include "shell/bloqueio_tela_form.h"

#include "framework/base/formatar.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"

#include <QCloseEvent>

#include <memory>

TBloqueioTelaForm::TBloqueioTelaForm(QWidget *AOwner)
    : TfrmFormBaseAcesso(AOwner)
{
    // No system menu and no close box: the only ways out are the two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

bool TBloqueioTelaForm::Executar(bool &ASolicitouEncerrarSessao)
{
    return ExecutarNoModo(false, ASolicitouEncerrarSessao);
}

bool TBloqueioTelaForm::ExecutarReautenticacao(bool &ASolicitouEncerrarSessao)
{
    return ExecutarNoModo(true, ASolicitouEncerrarSessao);
}

bool TBloqueioTelaForm::ExecutarNoModo(bool AReautenticacao, bool &ASolicitouEncerrarSessao)
{
    // Cleared before the form is created, so an exception on the way never leaves the caller with
    // an old request to end the session.
    ASolicitouEncerrarSessao = false;
    std::unique_ptr<TBloqueioTelaForm> Form(CriarFormulario<TBloqueioTelaForm>());
    // Comes after creation because the switch rewrites labels and button texts through
    // AplicarTextos, which needs the controls to exist.
    if (AReautenticacao)
        Form->DefinirReautenticacaoNecessaria(true);
    const int Resultado = ExecutarModal(Form.get());
    // Read while the form is still alive; it is destroyed on return. An unlock answers true with
    // the flag false, "Encerrar sessão" answers false with the flag true.
    ASolicitouEncerrarSessao = Form->SolicitouEncerrarSessao();
    return Resultado == QDialog::Accepted;
}

void TBloqueioTelaForm::CriarControles()
{
    TfrmFormBaseAcesso::CriarControles();

    lblRotuloUsuario = new QLabel(QStringLiteral("Usuário:"), pnlConteudo);
    lblRotuloUsuario->setObjectName(QStringLiteral("lblRotuloUsuario"));
    PosicionarNoConteudo(lblRotuloUsuario, 24, 16, 464, 24);

    lblRotuloContexto = new TRotuloReticencias(QStringLiteral("Contexto:"), pnlConteudo);
    lblRotuloContexto->setObjectName(QStringLiteral("lblRotuloContexto"));
    PosicionarNoConteudo(lblRotuloContexto, 24, 44, 464, 24);
    lblRotuloContexto->setFixedWidth(464);

    lblRotuloSenha = new QLabel(QStringLiteral("Senha"), pnlConteudo);
    lblRotuloSenha->setObjectName(QStringLiteral("lblRotuloSenha"));
    PosicionarNoConteudo(lblRotuloSenha, 24, 80, 464, 24);

    txtSenha = new TCampoTexto(pnlConteudo);
    txtSenha->setObjectName(QStringLiteral("txtSenha"));
    PosicionarNoConteudo(txtSenha, 24, 106, 464, 40);
    ConfigurarCampoSenha(txtSenha);

    // The password field ends at 106 + 40 = 146, which leaves 54 below it within the 200.
    DefinirAlturaConteudo(200);

    // "Encerrar sessão" is neither the Esc button nor a way to close by itself: its click decides.
    DefinirCancelarComEsc(false);
    DefinirCancelarFechaDialogo(false);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnDesbloquearClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnEncerrarSessaoClick(); });
}

void TBloqueioTelaForm::AoCriar()
{
    TfrmFormBaseAcesso::AoCriar();
    btnCancelar->setText(QStringLiteral("Encerrar sessão"));
    btnCancelar->setToolTip(QStringLiteral("Encerrar a sessão e voltar ao login"));

    const TSessaoGerenciador &Sessao = SessaoDoAcesso();
    lblRotuloUsuario->setText(QStringLiteral("Usuário: ") + Sessao.NomeUsuario());
    lblRotuloContexto->setText(Formatar(QStringLiteral("Contexto: %s / %s - %s"), Sessao.NomeEmpresa(),
                                        Sessao.CodigoUnidadeOper(), Sessao.NomeUnidadeOper()));
    // The flag starts false, so this gives the locked-screen texts;
    // DefinirReautenticacaoNecessaria applies them again when the mode changes.
    AplicarTextos();
}

void TBloqueioTelaForm::DefinirReautenticacaoNecessaria(bool AValor)
{
    FReautenticacaoNecessaria = AValor;
    AplicarTextos();
}

void TBloqueioTelaForm::AplicarTextos()
{
    if (FReautenticacaoNecessaria) {
        setWindowTitle(QStringLiteral("Sessão expirada - Quelvora ERP"));
        lblTitulo->setText(QStringLiteral("Sessão expirada"));
        lblSubtitulo->setText(QStringLiteral("Confirme sua senha para continuar no mesmo contexto."));
        btnConfirmar->setText(QStringLiteral("Continuar"));
    } else {
        setWindowTitle(QStringLiteral("Tela bloqueada - Quelvora ERP"));
        lblTitulo->setText(QStringLiteral("Tela bloqueada"));
        lblSubtitulo->setText(QStringLiteral("Informe sua senha para continuar usando o Quelvora ERP."));
        btnConfirmar->setText(QStringLiteral("Desbloquear"));
    }
}

void TBloqueioTelaForm::showEvent(QShowEvent *AEvento)
{
    TfrmFormBaseAcesso::showEvent(AEvento);
    txtSenha->setFocus();
}

// A new dialog's result is Rejected, so that value alone cannot mean a decision: leaving takes
// Accepted or the explicit flag.
bool TBloqueioTelaForm::PodeFechar() const
{
    return result() == QDialog::Accepted || FSolicitouEncerrarSessao;
}

void TBloqueioTelaForm::closeEvent(QCloseEvent *AEvento)
{
    // An ignored close event keeps the window open; this guards closes that do not pass through
    // reject.
    if (!PodeFechar()) {
        AEvento->ignore();
        return;
    }
    TfrmFormBaseAcesso::closeEvent(AEvento);
}

void TBloqueioTelaForm::reject()
{
    // Whoever asks (Esc, the window manager, Alt+F4), the lock stays until it is unlocked or the session is
    // ended on purpose.
    if (PodeFechar())
        TfrmFormBaseAcesso::reject();
}

void TBloqueioTelaForm::btnDesbloquearClick()
{
    DefinirStatus(QString());
    // Blanks are part of a password: only an empty field is refused.
    const QString Senha = txtSenha->text();
    if (Senha.isEmpty()) {
        DefinirStatus(QStringLiteral("Informe a senha."));
        txtSenha->setFocus();
        return;
    }
    try {
        // Scoped to the try block, so it is released before a catch handler touches the field and
        // before accept runs.
        TOcupado Ocupado(this, {txtSenha, btnConfirmar, btnCancelar});
        if (FReautenticacaoNecessaria)
            SessaoDoAcesso().Reautenticar(Senha);
        else
            SessaoDoAcesso().ValidarSenhaDesbloqueio(Senha);
    } catch (const EHTTPErro &E) {
        DefinirStatus(E.Message());
        // Selecting the refused password lets the next typing replace it; after other failures the
        // text stays unselected, ready for another attempt.
        txtSenha->selectAll();
        txtSenha->setFocus();
        return;
    } catch (...) {
        DefinirStatus(MensagemDaExcecao(std::current_exception()));
        txtSenha->setFocus();
        return;
    }
    // Reached only when the session call returned without throwing.
    accept();
}

void TBloqueioTelaForm::btnEncerrarSessaoClick()
{
    // Set before done, so PodeFechar already agrees if closing the dialog raises a close event.
    FSolicitouEncerrarSessao = true;
    done(QDialog::Rejected);
}
