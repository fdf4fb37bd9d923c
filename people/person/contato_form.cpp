/*
 * Builds and runs the dialog for one contact row. Execute gives ExecutarFormulario two callbacks:
 * the first fills the fields through MostrarContato, the second replaces the caller's row with
 * what ContatoDigitado gathers. The field rules live in ConfigurarValidacao, while
 * AntesDeConfirmar refuses when the type list kept by MostrarContato is empty.
 */
#include "people/person/contato_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"
#include "people/person/pessoa_edicao_regras.h"

#include <QLabel>

#include <memory>

TContatoForm::TContatoForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(QStringLiteral("Contato"));
}

bool TContatoForm::Execute(QWidget *AOwner, TPessoaContato &AContato, bool ANovo,
                           const QList<TComboSelecaoPorIdItem> &ATiposContato)
{
    // AContato serves as the original for ContatoDigitado and is then overwritten with its result,
    // so row data without a field on the form survives the edit.
    return ExecutarFormulario<TContatoForm>(
        AOwner, [&](auto &ADialogo) { ADialogo.MostrarContato(AContato, ANovo, ATiposContato); },
        [&](auto &ADialogo) { AContato = ADialogo.ContatoDigitado(AContato, ANovo); });
}

void TContatoForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    setFixedSize(667, 457);
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(236);
    const auto rotulo = [conteudo](const char *ANome, const QString &ATexto, int AX, int AY, int ALargura) {
        auto *controle = Nomeado(new QLabel(ATexto, conteudo), ANome);
        controle->setGeometry(AX, AY, ALargura, 20);
        return controle;
    };
    // AY is the top of the label and the field sits 24 pixels below it. edtTelefone passes 88, as
    // its label does, and lands at 112.
    const auto campo = [conteudo](const char *ANome, int AX, int AY, int ALargura, int AMaximo) {
        auto *controle = Nomeado(new TCampoTexto(conteudo), ANome);
        controle->setGeometry(AX, AY + 24, ALargura, 36);
        controle->DefinirLimiteDigitacao(AMaximo);
        return controle;
    };
    lblTipoContato = rotulo("lblTipoContato", QStringLiteral("Tipo de contato"), 24, 12, 240);
    cmbTipoContato = Nomeado(new TCampoLista(conteudo), "cmbTipoContato");
    // The list box is not built by campo, so its top of 36 already includes the offset: 12 + 24.
    cmbTipoContato->setGeometry(24, 36, 240, 36);
    lblNome = rotulo("lblNome", QStringLiteral("Nome"), 288, 12, 331);
    edtNome = campo("edtNome", 288, 12, 331, 160);
    lblTelefone = rotulo("lblTelefone", QStringLiteral("Telefone"), 24, 88, 240);
    edtTelefone = campo("edtTelefone", 24, 88, 240, 20);
    lblEmail = rotulo("lblEmail", QStringLiteral("E-mail"), 288, 88, 331);
    edtEmail = campo("edtEmail", 288, 88, 331, 250);
    chkContatoPrincipal =
        Nomeado(new TCampoMarcacao(QStringLiteral("Principal"), conteudo), "chkContatoPrincipal");
    chkContatoPrincipal->setGeometry(24, 172, 160, 24);
    chkContatoAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), conteudo), "chkContatoAtivo");
    chkContatoAtivo->setGeometry(200, 172, 160, 24);
}

void TContatoForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(QString());
    CriarReguaConteudo();
}

void TContatoForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    Validacao()->SelecaoObrigatoria(cmbTipoContato, QStringLiteral("Informe o tipo do contato."));
    Validacao()->CampoObrigatorio(edtNome, QStringLiteral("Informe o nome do contato."));
    // The rule is attached to edtTelefone but reads both fields. It fails only when both are empty
    // after Trim, so a blank phone passes as long as the e-mail has text.
    Validacao()->Regra(edtTelefone, QStringLiteral("Informe o telefone ou o e-mail do contato."), [this] {
        return !Trim(edtTelefone->text()).isEmpty() || !Trim(edtEmail->text()).isEmpty();
    });
}

void TContatoForm::AntesDeConfirmar()
{
    TfrmFormBaseAuxiliar::AntesDeConfirmar();
    if (FTiposContato.isEmpty())
        throw EInvalidOperation(QStringLiteral("Não há tipos de contato disponíveis."));
}

void TContatoForm::MostrarContato(const TPessoaContato &AContato, bool ANovo,
                                  const QList<TComboSelecaoPorIdItem> &ATiposContato)
{
    // Kept because AntesDeConfirmar tests this list, not the combo box.
    FTiposContato = ATiposContato;
    setWindowTitle(ANovo ? QStringLiteral("Novo contato") : QStringLiteral("Contato"));
    lblSubtitulo()->setText(ANovo ? QStringLiteral("Informe o tipo, o nome e como falar com a pessoa.")
                                  : QStringLiteral("Revise o nome e as formas de contato informadas."));
    PreencherComboPorId(cmbTipoContato, ATiposContato);
    SelecionarComboPorId(cmbTipoContato, AContato.IdTipoContato);
    edtNome->setText(AContato.Nome);
    edtTelefone->setText(AContato.Telefone);
    edtEmail->setText(AContato.Email);
    chkContatoPrincipal->setChecked(AContato.Principal);
    chkContatoAtivo->setChecked(AContato.Ativo);
}

TPessoaContato TContatoForm::ContatoDigitado(const TPessoaContato &AOriginal, bool ANovo) const
{
    // Starting from the original keeps the Id and Versao that the API body needs and the form does
    // not show.
    TPessoaContato contato = AOriginal;
    const TComboSelecaoPorIdItem tipo = LerItemSelecionadoCombo(cmbTipoContato);
    // Id and description come from the same selected item, so the type shown in the row agrees
    // with the id that is sent.
    contato.IdTipoContato = tipo.Id;
    contato.Tipo = tipo.Descricao;
    contato.Nome = Trim(edtNome->text());
    contato.Telefone = Trim(edtTelefone->text());
    contato.Email = Trim(edtEmail->text());
    contato.Principal = chkContatoPrincipal->isChecked();
    contato.Ativo = chkContatoAtivo->isChecked();
    // The new state comes from the old state and ANovo. The fields are not compared here, so
    // confirming without a change takes the same path.
    contato.Estado = EstadoAposEdicaoPessoa(AOriginal.Estado, ANovo);
    return contato;
}
