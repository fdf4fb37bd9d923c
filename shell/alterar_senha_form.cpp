/*
 * Runs a modal dialog that takes the current password, a new one and its confirmation, checks them
 * locally and sends them through the access session. Executar creates the form, picks the mode and
 * turns the modal result into a bool. The mode flag selects both the texts shown and the session
 * call made on confirm. A refusal, local or from the server, leaves the dialog open with a status
 * message; accept() is reached only when the session call returns without throwing.
 */
#include "shell/alterar_senha_form.h"

#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"

#include <memory>

TfrmAlterarSenha::TfrmAlterarSenha(QWidget *AOwner)
    : TfrmFormBaseAcesso(AOwner)
{
    DefinirCentralizarNoDono(true);
}

bool TfrmAlterarSenha::AlterarSenhaSessaoAtual(QWidget *AOwner)
{
    return Executar(AOwner, true);
}

bool TfrmAlterarSenha::AlterarSenhaPrimeiroAcesso(QWidget *AOwner)
{
    return Executar(AOwner, false);
}

bool TfrmAlterarSenha::Executar(QWidget *AOwner, bool AManterSessaoAtual)
{
    // The form starts in first-access mode, so only the normal mode needs a switch, made before
    // the dialog is shown. The unique_ptr frees the form on return instead of leaving it to
    // AOwner.
    std::unique_ptr<TfrmAlterarSenha> Form(CriarFormulario<TfrmAlterarSenha>(AOwner));
    if (AManterSessaoAtual)
        Form->DefinirManterSessaoAtual(true);
    return ExecutarModal(Form.get()) == QDialog::Accepted;
}

void TfrmAlterarSenha::CriarControles()
{
    TfrmFormBaseAcesso::CriarControles();

    // Pairs sit 76 apart: with ATopo 92 the label covers 92 to 116 and the field 118 to 158, which
    // leaves 10 before the next label at 168. The pointers come by reference so that the members
    // themselves are set.
    const auto CriarPar = [this](const QString &ANomeRotulo, const QString &ATexto, const QString &ANomeCampo,
                                 int ATopo, QLabel *&ARotulo, TCampoTexto *&ACampo) {
        ARotulo = new QLabel(ATexto, pnlConteudo);
        ARotulo->setObjectName(ANomeRotulo);
        PosicionarNoConteudo(ARotulo, 24, ATopo, 464, 24);
        ACampo = new TCampoTexto(pnlConteudo);
        ACampo->setObjectName(ANomeCampo);
        PosicionarNoConteudo(ACampo, 24, ATopo + 26, 464, 40);
        ConfigurarCampoSenha(ACampo);
    };
    CriarPar(QStringLiteral("lblRotuloSenhaAtual"), QStringLiteral("Senha atual"),
             QStringLiteral("edtSenhaAtual"), 16, lblRotuloSenhaAtual, edtSenhaAtual);
    CriarPar(QStringLiteral("lblRotuloNovaSenha"), QStringLiteral("Nova senha"),
             QStringLiteral("edtNovaSenha"), 92, lblRotuloNovaSenha, edtNovaSenha);
    CriarPar(QStringLiteral("lblRotuloConfirmacaoSenha"), QStringLiteral("Confirme a nova senha"),
             QStringLiteral("edtConfirmacaoSenha"), 168, lblRotuloConfirmacaoSenha, edtConfirmacaoSenha);
    DefinirAlturaConteudo(288);

    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnAlterarSenhaClick(); });
}

void TfrmAlterarSenha::AoCriar()
{
    TfrmFormBaseAcesso::AoCriar();
    btnConfirmar->setText(QStringLiteral("Alterar senha"));
    AplicarTextosModo();
}

// Rewrites the texts at once, so the labels and buttons must already exist when this is called.
void TfrmAlterarSenha::DefinirManterSessaoAtual(bool AValor)
{
    FManterSessaoAtual = AValor;
    AplicarTextosModo();
}

void TfrmAlterarSenha::AplicarTextosModo()
{
    if (FManterSessaoAtual) {
        setWindowTitle(QStringLiteral("Alterar senha - Quelvora"));
        lblTitulo->setText(QStringLiteral("Alterar senha"));
        lblSubtitulo->setText(
            QStringLiteral("Informe sua senha atual e escolha uma nova senha entre 8 e 128 caracteres."));
    } else {
        setWindowTitle(QStringLiteral("Primeiro acesso - Quelvora"));
        lblTitulo->setText(QStringLiteral("Primeiro acesso"));
        lblSubtitulo->setText(
            QStringLiteral("Antes de continuar, escolha uma nova senha entre 8 e 128 caracteres."));
    }
    btnCancelar->setText(QStringLiteral("Cancelar"));
}

void TfrmAlterarSenha::showEvent(QShowEvent *AEvento)
{
    TfrmFormBaseAcesso::showEvent(AEvento);
    edtSenhaAtual->setFocus();
}

void TfrmAlterarSenha::Recusar(const QString &AMensagem, TCampoTexto *ACampo, bool ASelecionar)
{
    DefinirStatus(AMensagem);
    if (ASelecionar)
        ACampo->selectAll();
    ACampo->setFocus();
}

void TfrmAlterarSenha::btnAlterarSenhaClick()
{
    DefinirStatus(QString());
    // Every character counts, blanks included: the texts go as typed.
    const QString SenhaAtual = edtSenhaAtual->text();
    const QString NovaSenha = edtNovaSenha->text();
    const QString Confirmacao = edtConfirmacaoSenha->text();
    // The checks follow the field order and stop at the first failure, so one message shows at a
    // time. A password made only of blanks is not empty and passes.
    if (SenhaAtual.isEmpty())
        return Recusar(QStringLiteral("Informe a senha atual."), edtSenhaAtual, false);
    if (NovaSenha.isEmpty())
        return Recusar(QStringLiteral("Informe a nova senha."), edtNovaSenha, false);
    if (Confirmacao.isEmpty())
        return Recusar(QStringLiteral("Confirme a nova senha."), edtConfirmacaoSenha, false);
    // The comparison is exact, case included: "Senha1" and "senha1" differ. The confirmation is
    // selected so that typing replaces it.
    if (NovaSenha != Confirmacao)
        return Recusar(QStringLiteral("A confirmação da nova senha não confere."), edtConfirmacaoSenha, true);

    try {
        // Lives only inside the try block: unwinding destroys it before a catch handler runs, so
        // Recusar sets the focus after it has let go of the fields.
        TOcupado Ocupado(this, {edtSenhaAtual, edtNovaSenha, edtConfirmacaoSenha, btnConfirmar, btnCancelar});
        if (FManterSessaoAtual)
            SessaoDoAcesso().AlterarSenhaAtual(SenhaAtual, NovaSenha);
        else
            SessaoDoAcesso().AlterarSenha(SenhaAtual, NovaSenha, Confirmacao);
    } catch (const EHTTPErro &E) {
        // Only this code points at the current password; every other HTTP error sends the user to
        // the new one.
        if (E.CodigoErro() == QLatin1String("SENHA_ATUAL_INVALIDA"))
            Recusar(E.Message(), edtSenhaAtual, true);
        else
            Recusar(E.Message(), edtNovaSenha, true);
        return;
    } catch (...) {
        // Other failures concern no particular field, so the focus is not directed anywhere and
        // the typed texts stay for another try.
        DefinirStatus(MensagemDaExcecao(std::current_exception()));
        return;
    }
    accept();
}
