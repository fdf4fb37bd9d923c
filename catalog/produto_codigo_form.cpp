/*
 * Edits one additional code of a presentation in a dialog, with a type list that steers both the
 * help line and the validation. Execute fills the editors through MostrarCodigo and, on
 * confirmation, replaces the caller's code with what CodigoDigitado builds. Nothing is saved here:
 * the state set on the code carries the change to the later save of the product.
 */
#include "catalog/produto_codigo_form.h"

#include "catalog/produto_regras.h"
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

namespace {

// Kept equal to the number written in the validation message below.
constexpr int TamanhoMaximoCodigo = 50;

} // namespace

TProdutoCodigoForm::TProdutoCodigoForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(QStringLiteral("Código da apresentação"));
}

bool TProdutoCodigoForm::Execute(QWidget *AOwner, TProdutoCodigo &ACodigo, bool ANovo,
                                 const QString &ADescricaoApresentacao)
{
    return ExecutarFormulario<TProdutoCodigoForm>(
        AOwner, [&](auto &ADialogo) { ADialogo.MostrarCodigo(ACodigo, ADescricaoApresentacao); },
        [&](auto &ADialogo) { ACodigo = ADialogo.CodigoDigitado(ACodigo, ANovo); });
}

void TProdutoCodigoForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(184);
    lblTipo = Nomeado(new QLabel(QStringLiteral("Tipo de código"), conteudo), "lblTipo");
    lblTipo->setGeometry(24, 12, 200, 20);
    cbxTipo = Nomeado(new TCampoLista(conteudo), "cbxTipo");
    cbxTipo->setGeometry(24, 36, 200, 36);
    // These two types are the whole choice; MostrarCodigo and the check digit rule count on it.
    PreencherComboPorId(cbxTipo, {{TipoCodigoGTIN, TextoTipoCodigo(TipoCodigoGTIN)},
                                  {TipoCodigoAlternativo, TextoTipoCodigo(TipoCodigoAlternativo)}});
    lblCodigo = Nomeado(new QLabel(QStringLiteral("Código"), conteudo), "lblCodigo");
    lblCodigo->setGeometry(248, 12, 416, 20);
    edtCodigo = Nomeado(new TCampoTexto(conteudo), "edtCodigo");
    edtCodigo->setGeometry(248, 36, 416, 36);
    lblAjuda = Nomeado(new QLabel(conteudo), "lblAjuda");
    lblAjuda->setWordWrap(true);
    lblAjuda->setGeometry(24, 80, 640, 36);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), conteudo), "chkAtivo");
    chkAtivo->setGeometry(24, 132, 120, 24);
    // Connected after the list is filled, so filling it does not run AtualizarAjuda.
    connect(cbxTipo, &QComboBox::currentIndexChanged, this, &TProdutoCodigoForm::AtualizarAjuda);
}

void TProdutoCodigoForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(QStringLiteral("Informe um código adicional da apresentação."));
    CriarReguaConteudo();
}

void TProdutoCodigoForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    Validacao()->SelecaoObrigatoria(cbxTipo, QStringLiteral("Informe o tipo do código."));
    Validacao()->CampoObrigatorio(edtCodigo, QStringLiteral("Informe o código."));
    // Measures the trimmed text, as CodigoDigitado stores it: 50 characters followed by two blanks
    // still pass.
    Validacao()->Regra(edtCodigo, QStringLiteral("O código deve possuir no máximo 50 caracteres."),
                       [this] { return Trim(edtCodigo->text()).size() <= TamanhoMaximoCodigo; });
    Validacao()->Regra(
        edtCodigo, QStringLiteral("Informe um GTIN válido, incluindo o dígito verificador."), [this] {
            // An empty code passes here so that the required field rule alone reports it. The
            // check digit matters for a GTIN; an alternative code passes whatever its form.
            const QString codigo = Trim(edtCodigo->text());
            return LerIdSelecionadoCombo(cbxTipo) != TipoCodigoGTIN || codigo.isEmpty() || GTINValido(codigo);
        });
}

void TProdutoCodigoForm::MostrarCodigo(const TProdutoCodigo &ACodigo, const QString &ADescricaoApresentacao)
{
    if (!ADescricaoApresentacao.isEmpty())
        lblSubtitulo()->setText(ADescricaoApresentacao);
    // A type other than the alternative one is shown as GTIN, and confirming would then store it
    // as GTIN. The caller has to keep codes of other types out of this dialog.
    SelecionarComboPorId(cbxTipo, ACodigo.TipoCodigo == TipoCodigoAlternativo ? TipoCodigoAlternativo
                                                                              : TipoCodigoGTIN);
    edtCodigo->setText(ACodigo.Codigo);
    chkAtivo->setChecked(ACodigo.Ativo);
    // Called directly because the list emits no change when the wanted type was already the
    // current one.
    AtualizarAjuda();
}

void TProdutoCodigoForm::AtualizarAjuda()
{
    lblAjuda->setText(
        LerIdSelecionadoCombo(cbxTipo) == TipoCodigoAlternativo
            ? QStringLiteral("Use um código próprio do fornecedor, integrador ou sistema anterior.")
            : QStringLiteral("Informe o código numérico completo. O dígito verificador será validado."));
}

TProdutoCodigo TProdutoCodigoForm::CodigoDigitado(const TProdutoCodigo &AOriginal, bool ANovo) const
{
    TProdutoCodigo codigo = AOriginal;
    codigo.TipoCodigo = LerIdSelecionadoCombo(cbxTipo);
    codigo.Codigo = Trim(edtCodigo->text());
    // A code edited here is an additional one, so a main mark on the original is dropped.
    codigo.Principal = false;
    codigo.Ativo = chkAtivo->isChecked();
    // Judged from the original's state, so that a code not stored yet stays new when it is edited
    // again.
    codigo.Estado = EstadoAposEdicao(AOriginal.Estado, ANovo, ecrNovo, ecrAlterado);
    return codigo;
}
