/*
 * Edits one product presentation in a dialog, copying a value object into the controls and
 * building a new one from them on confirmation. Execute drives the cycle: MostrarApresentacao
 * fills the unit combo and the fields, then ApresentacaoDigitada takes the original and lays the
 * edited values over it. The code relies on combo rows and FUnidades having the same order, since
 * the combo's index is what finds the chosen unit. FCarregando marks the loading phase, when combo
 * changes must not touch the description. The base presentation is forced to quantity 1 and active
 * both on display and on reading.
 */
#include "catalog/produto_apresentacao_form.h"

#include "catalog/produto_regras.h"
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"

#include <QLabel>

#include <memory>

TProdutoApresentacaoForm::TProdutoApresentacaoForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(QStringLiteral("Apresentação do produto"));
}

bool TProdutoApresentacaoForm::Execute(QWidget *AOwner, TProdutoApresentacao &AApresentacao, bool ANova,
                                       const QList<TUnidadeMedida> &AUnidades, const QString &ADescricaoBase)
{
    // The second lambda reads AApresentacao as the original before overwriting it, so values the
    // dialog does not edit carry over. If ApresentacaoDigitada throws, the assignment does not
    // happen and the caller's object keeps its old content.
    return ExecutarFormulario<TProdutoApresentacaoForm>(
        AOwner,
        [&](auto &ADialogo) { ADialogo.MostrarApresentacao(AApresentacao, AUnidades, ADescricaoBase); },
        [&](auto &ADialogo) { AApresentacao = ADialogo.ApresentacaoDigitada(AApresentacao, ANova); });
}

void TProdutoApresentacaoForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    // The lowest control, chkAtivo, ends at 240 + 24 = 264, which leaves 28 pixels below it. A new
    // row of fields needs a larger height here.
    conteudo->setFixedHeight(292);
    lblDescricao = Nomeado(new QLabel(QStringLiteral("Descrição"), conteudo), "lblDescricao");
    lblDescricao->setGeometry(24, 12, 400, 20);
    edtDescricao = Nomeado(new TCampoTexto(conteudo), "edtDescricao");
    edtDescricao->setGeometry(24, 36, 400, 36);
    lblUnidade = Nomeado(new QLabel(QStringLiteral("Unidade de medida"), conteudo), "lblUnidade");
    lblUnidade->setGeometry(456, 12, 208, 20);
    cbxUnidade = Nomeado(new TCampoLista(conteudo), "cbxUnidade");
    cbxUnidade->setGeometry(456, 36, 208, 36);
    lblQuantidade = Nomeado(new QLabel(QStringLiteral("Quantidade contida"), conteudo), "lblQuantidade");
    lblQuantidade->setGeometry(24, 88, 200, 20);
    edtQuantidade = Nomeado(new TCampoTexto(conteudo), "edtQuantidade");
    edtQuantidade->setGeometry(24, 112, 200, 36);
    lblAjudaQuantidade = Nomeado(new QLabel(conteudo), "lblAjudaQuantidade");
    lblAjudaQuantidade->setWordWrap(true);
    lblAjudaQuantidade->setGeometry(24, 152, 400, 36);
    lblCodigoInterno =
        Nomeado(new QLabel(QStringLiteral("SKU / código interno"), conteudo), "lblCodigoInterno");
    lblCodigoInterno->setGeometry(456, 88, 208, 20);
    edtCodigoInterno = Nomeado(new TCampoTexto(conteudo), "edtCodigoInterno");
    edtCodigoInterno->setGeometry(456, 112, 208, 36);
    // Display only: ApresentacaoDigitada does not read this field back, so the text shown for a
    // blank code cannot end up stored as a code.
    edtCodigoInterno->setReadOnly(true);
    edtCodigoInterno->setEnabled(false);
    lblNotaCodigoInterno = Nomeado(
        new QLabel(QStringLiteral("O Quelvora gera um SKU próprio para cada apresentação."), conteudo),
        "lblNotaCodigoInterno");
    lblNotaCodigoInterno->setWordWrap(true);
    lblNotaCodigoInterno->setGeometry(456, 152, 208, 36);
    chkPrincipal =
        Nomeado(new TCampoMarcacao(QStringLiteral("Apresentação principal"), conteudo), "chkPrincipal");
    chkPrincipal->setGeometry(24, 204, 240, 24);
    // Which presentation is the principal one is not decided here; the result keeps the flag of
    // the original.
    chkPrincipal->setEnabled(false);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativa"), conteudo), "chkAtivo");
    chkAtivo->setGeometry(24, 240, 120, 24);
    // The signal also fires when code changes the index, not just the user, which is why
    // UnidadeAlterada checks FCarregando.
    connect(cbxUnidade, &QComboBox::currentIndexChanged, this, &TProdutoApresentacaoForm::UnidadeAlterada);
}

void TProdutoApresentacaoForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(QStringLiteral("Defina a unidade e o conteúdo desta apresentação."));
    CriarReguaConteudo();
}

void TProdutoApresentacaoForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    Validacao()->SelecaoObrigatoria(cbxUnidade,
                                    QStringLiteral("Informe a unidade de medida da apresentação."));
    Validacao()->CampoObrigatorio(edtDescricao, QStringLiteral("Informe a descrição da apresentação."));
    // Parses with the same function, format settings and decimal limit as ApresentacaoDigitada, so
    // text accepted here also parses there. The test for zero and negative values exists only in
    // this rule; the later reading checks just that the text is a number.
    Validacao()->Regra(edtQuantidade,
                       QStringLiteral("Informe uma quantidade maior que zero, com até seis casas decimais."),
                       [this] {
                           TNumeroDecimal quantidade;
                           return LerDecimalDigitado(edtQuantidade->text(), FormatSettings(),
                                                     CasasQuantidadeProduto, quantidade) &&
                                  quantidade > TNumeroDecimal::Zero();
                       });
}

void TProdutoApresentacaoForm::AntesDeConfirmar()
{
    TfrmFormBaseAuxiliar::AntesDeConfirmar();
    // FUnidades is filled by MostrarApresentacao, so confirming a form that was not loaded through
    // it is refused as well.
    if (FUnidades.isEmpty())
        throw EInvalidOperation(QStringLiteral("Não há unidades de medida disponíveis."));
}

void TProdutoApresentacaoForm::MostrarApresentacao(const TProdutoApresentacao &AApresentacao,
                                                   const QList<TUnidadeMedida> &AUnidades,
                                                   const QString &ADescricaoBase)
{
    // Filling the combo and selecting a unit can emit currentIndexChanged. With the flag set
    // UnidadeAlterada returns at once, and the default description is decided a single time at the
    // end, when the unit is final.
    FCarregando = true;
    FUnidades = AUnidades;
    QList<TComboSelecaoPorIdItem> itens;
    // Zero means that no unit "UN" was offered. The comparison ignores case but takes the whole
    // text: "un" matches, "UND" does not. With several matches the last one wins.
    int idUN = 0;
    for (const TUnidadeMedida &unidade : AUnidades) {
        itens.append({unidade.Id, unidade.Sigla + QStringLiteral(" - ") + unidade.Descricao});
        if (unidade.Sigla.compare(QStringLiteral("UN"), Qt::CaseInsensitive) == 0)
            idUN = unidade.Id;
    }
    PreencherComboPorId(cbxUnidade, itens);
    // The stored unit goes first, and "UN" is only the default for a presentation without a unit.
    // With neither, the combo stays as PreencherComboPorId left it.
    if (AApresentacao.IdUnidadeMedida > 0)
        SelecionarComboPorId(cbxUnidade, AApresentacao.IdUnidadeMedida);
    else if (idUN != 0)
        SelecionarComboPorId(cbxUnidade, idUN);

    edtDescricao->setText(AApresentacao.Descricao);
    edtQuantidade->setText(AApresentacao.QuantidadeUnidadeBase.ParaTextoFormatado(FormatSettings()));
    edtCodigoInterno->setText(Trim(AApresentacao.CodigoInterno).isEmpty() ? QStringLiteral("Gerado ao salvar")
                                                                          : AApresentacao.CodigoInterno);
    chkPrincipal->setChecked(AApresentacao.ApresentacaoBase);
    chkAtivo->setChecked(AApresentacao.Ativo);
    // A principal presentation shows 1 whatever quantity was stored, and both editors are locked.
    // ApresentacaoDigitada applies the same values without looking at the controls.
    if (AApresentacao.ApresentacaoBase) {
        edtQuantidade->setText(QStringLiteral("1"));
        edtQuantidade->setReadOnly(true);
        chkAtivo->setChecked(true);
        chkAtivo->setEnabled(false);
        lblAjudaQuantidade->setText(
            QStringLiteral("A apresentação principal sempre representa uma unidade."));
    } else {
        // Releases the locks of the other branch, in case the same form instance showed a
        // principal presentation before.
        edtQuantidade->setReadOnly(false);
        chkAtivo->setEnabled(true);
        const QString base = Trim(ADescricaoBase);
        lblAjudaQuantidade->setText(
            base.isEmpty()
                ? QStringLiteral("Quantidade da apresentação principal contida nesta apresentação.")
                : QStringLiteral("Quantidade de \"") + base +
                      QStringLiteral("\" contida nesta apresentação."));
    }
    // Must run after the unit is selected, because it borrows that unit's description for a
    // presentation that has none.
    if (Trim(edtDescricao->text()).isEmpty())
        if (const TUnidadeMedida *unidade = UnidadeSelecionada())
            edtDescricao->setText(unidade->Descricao);
    FCarregando = false;
}

// Answers a pointer into FUnidades, valid only while that list is unchanged, or null when nothing
// is selected. The index is a list position, not a unit Id.
const TUnidadeMedida *TProdutoApresentacaoForm::UnidadeSelecionada() const
{
    const int indice = cbxUnidade->currentIndex();
    return indice >= 0 && indice < FUnidades.size() ? &FUnidades.at(indice) : nullptr;
}

void TProdutoApresentacaoForm::UnidadeAlterada()
{
    // Existing text is left alone, including a description that came from an earlier unit: after
    // the first unit has filled the field, choosing a second one does not replace it.
    if (FCarregando || !Trim(edtDescricao->text()).isEmpty())
        return;
    if (const TUnidadeMedida *unidade = UnidadeSelecionada())
        edtDescricao->setText(unidade->Descricao);
}

TProdutoApresentacao TProdutoApresentacaoForm::ApresentacaoDigitada(const TProdutoApresentacao &AOriginal,
                                                                    bool ANova) const
{
    // Starting from a copy keeps the fields that have no editor here, and the unit fields too when
    // no unit is selected.
    TProdutoApresentacao apresentacao = AOriginal;
    if (const TUnidadeMedida *unidade = UnidadeSelecionada()) {
        apresentacao.IdUnidadeMedida = unidade->Id;
        apresentacao.DescricaoUnidadeMedida = unidade->Descricao;
        apresentacao.SiglaUnidadeMedida = unidade->Sigla;
    }
    apresentacao.Descricao = Trim(edtDescricao->text());
    // The decision rests on the original and not on chkPrincipal, and the text of edtQuantidade is
    // ignored for a principal presentation.
    if (AOriginal.ApresentacaoBase) {
        apresentacao.QuantidadeUnidadeBase = TNumeroDecimal::DeInteiro(1);
        apresentacao.Ativo = true;
    } else {
        if (!LerDecimalDigitado(edtQuantidade->text(), FormatSettings(), CasasQuantidadeProduto,
                                apresentacao.QuantidadeUnidadeBase))
            throw EInvalidOperation(QStringLiteral("Informe uma quantidade válida para a apresentação."));
        apresentacao.Ativo = chkAtivo->isChecked();
    }
    apresentacao.Estado = EstadoAposEdicao(AOriginal.Estado, ANova, earNova, earAlterada);
    return apresentacao;
}
