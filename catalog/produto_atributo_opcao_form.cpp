/*
 * Edits one option of a product attribute in a dialog and hands the result back as a whole value.
 * Execute is the way in: MostrarOpcao copies the option into the editors, and on confirmation
 * OpcaoDigitada builds the edited option from the original plus the editors. The dialog saves
 * nothing itself; the state it sets tells the later save what happened to the option. Duplicates
 * are not looked for here, because the dialog knows a single option and not its list.
 */
#include "catalog/produto_atributo_opcao_form.h"

#include "catalog/produto_atributo_opcoes.h"
#include "framework/base/texto.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"

#include <QLabel>

#include <memory>

TProdutoAtributoOpcaoForm::TProdutoAtributoOpcaoForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(QStringLiteral("Opção do atributo"));
}

bool TProdutoAtributoOpcaoForm::Execute(QWidget *AOwner, TProdutoAtributoOpcao &AOpcao, bool ANova)
{
    return ExecutarFormulario<TProdutoAtributoOpcaoForm>(
        AOwner,
        [&](auto &ADialogo) {
            // Replaces the constructor's title, which suits an option that already exists.
            ADialogo.setWindowTitle(ANova ? QStringLiteral("Nova opção do atributo")
                                          : QStringLiteral("Opção do atributo"));
            ADialogo.MostrarOpcao(AOpcao);
        },
        [&](auto &ADialogo) { AOpcao = ADialogo.OpcaoDigitada(AOpcao, ANova); });
}

void TProdutoAtributoOpcaoForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(200);
    lblAjuda = Nomeado(new QLabel(conteudo), "lblAjuda");
    lblAjuda->setWordWrap(true);
    lblAjuda->setGeometry(24, 12, 640, 36);
    lblCodigo = Nomeado(new QLabel(QStringLiteral("Código"), conteudo), "lblCodigo");
    lblCodigo->setGeometry(24, 56, 200, 20);
    edtCodigo = Nomeado(new TCampoTexto(conteudo), "edtCodigo");
    edtCodigo->setGeometry(24, 80, 200, 36);
    edtCodigo->DefinirLimiteDigitacao(20);
    lblDescricao = Nomeado(new QLabel(QStringLiteral("Descrição"), conteudo), "lblDescricao");
    lblDescricao->setGeometry(248, 56, 300, 20);
    edtDescricao = Nomeado(new TCampoTexto(conteudo), "edtDescricao");
    edtDescricao->setGeometry(248, 80, 416, 36);
    edtDescricao->DefinirLimiteDigitacao(100);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativa"), conteudo), "chkAtivo");
    chkAtivo->setGeometry(24, 132, 100, 24);
    chkAtivo->setChecked(true);
}

void TProdutoAtributoOpcaoForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(QStringLiteral("Defina o código e a descrição desta opção."));
    CriarReguaConteudo();
}

void TProdutoAtributoOpcaoForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    Validacao()->CampoObrigatorio(edtCodigo, QStringLiteral("Informe o código da opção."));
    Validacao()->CampoObrigatorio(edtDescricao, QStringLiteral("Informe a descrição da opção."));
}

void TProdutoAtributoOpcaoForm::MostrarOpcao(const TProdutoAtributoOpcao &AOpcao)
{
    edtCodigo->setText(AOpcao.Codigo);
    edtDescricao->setText(AOpcao.Descricao);
    chkAtivo->setChecked(AOpcao.Ativo);
    // Set for both cases, so the lock follows the option shown and not an earlier one.
    edtCodigo->setReadOnly(AOpcao.EmUso);
    lblAjuda->setText(
        AOpcao.EmUso
            ? QStringLiteral("Esta opção já participa de um modelo. Seu código não pode ser alterado.")
            : QStringLiteral("O código identifica a opção nas integrações e será salvo em maiúsculas."));
}

TProdutoAtributoOpcao TProdutoAtributoOpcaoForm::OpcaoDigitada(const TProdutoAtributoOpcao &AOriginal,
                                                               bool ANova) const
{
    // Starts from the original so that the fields without an editor here (Id, UUID, Ordem, Versao,
    // EmUso) come back unchanged.
    TProdutoAtributoOpcao opcao = AOriginal;
    opcao.Codigo = NormalizarCodigoOpcao(edtCodigo->text());
    opcao.Descricao = Trim(edtDescricao->text());
    opcao.Ativo = chkAtivo->isChecked();
    // An option added in this edit and opened again arrives with ANova false but Estado still
    // eopNova. It has to stay eopNova, because it has no stored row that a change could apply to.
    if (ANova)
        opcao.Estado = eopNova;
    else if (opcao.Estado != eopNova)
        opcao.Estado = eopAlterada;
    return opcao;
}
