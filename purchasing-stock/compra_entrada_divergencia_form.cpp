/*
 * Shows the differences between what arrived and what the supplier's invoice charged, before a
 * receipt is finished, and asks whether to go on. Execute builds the form, hands the list to
 * MostrarDivergencias and turns the dialog's result into a yes or no. MostrarDivergencias keeps
 * its own copy of the list, fills the grid from it cell by cell through TextoCelula and puts the
 * sentence with the summed values underneath. Nothing is recorded or changed here; the caller acts
 * on the answer.
 */
#include "purchasing-stock/compra_entrada_divergencia_form.h"

#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/ui/botao.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "purchasing-stock/compra_exibicao.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Column order of the grid. The header labels and the widths in CriarControles are listed in this
// same order, so a column added or moved here has to be added or moved there too.
enum TColunaDivergencia
{
    cdTipo,
    cdProduto,
    cdQuantidade,
    cdValor,
    cdLinha,
    QuantidadeColunasDivergencia
};

constexpr int AlturaLinhaDivergencia = 34;
// Rows the grid shows before it scrolls.
constexpr int LinhasVisiveis = 6;

// The quantity is shown in base units. The last column, reached through default, points to the
// side where the difference can be found: a shortage names the invoice's item, a surplus the
// receipt's item.
QString TextoCelula(const TCompraDivergenciaApurada &AApurada, int AColuna)
{
    switch (AColuna) {
    case cdTipo:
        return AApurada.EhFalta() ? u"Falta"_s : u"Sobra"_s;
    case cdProduto:
        return Trim(AApurada.CodigoInterno + u"  "_s + AApurada.DescricaoProduto);
    case cdQuantidade:
        return TextoExibicao(AApurada.QuantidadeBase, AApurada.CasasDecimaisQuantidade, FormatSettings()) +
               u' ' + AApurada.SiglaUnidadeMedida;
    case cdValor:
        return TextoValorCompra(AApurada.ValorDivergente);
    default:
        return AApurada.EhFalta() ? Formatar(u"Nota, item %d"_s, AApurada.SequenciaDocumento)
                                  : Formatar(u"Recebido, item %d"_s, AApurada.SequenciaEntrada);
    }
}

} // namespace

// Shortages and surpluses are never netted: 30,00 missing and 10,00 extra are told as two amounts,
// not as 20,00. The surpluses are tested first, so an empty list gets the sentence about shortages
// with a value of zero.
QString TextoTotaisDivergencias(const QList<TCompraDivergenciaApurada> &AApuradas)
{
    TNumeroDecimal faltas = TNumeroDecimal::Zero();
    TNumeroDecimal sobras = TNumeroDecimal::Zero();
    for (const TCompraDivergenciaApurada &apurada : AApuradas) {
        if (apurada.EhFalta())
            faltas = faltas + apurada.ValorDivergente;
        else
            sobras = sobras + apurada.ValorDivergente;
    }
    if (sobras.EhZero())
        return Formatar(u"A nota cobrou %s que não chegaram."_s, TextoValorCompra(faltas));
    if (faltas.EhZero())
        return Formatar(u"Chegaram %s que a nota do fornecedor não cobriu."_s, TextoValorCompra(sobras));
    return Formatar(u"A nota cobrou %s que não chegaram, e chegaram %s que ela não cobriu."_s,
                    TextoValorCompra(faltas), TextoValorCompra(sobras));
}

TfrmCompraEntradaDivergencia::TfrmCompraEntradaDivergencia(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(u"Divergência com a nota do fornecedor"_s);
}

// The dialog lives only for this call: the unique_ptr destroys it on return, after the modal
// result has been read. Closing it in a way that does not accept counts as going back.
bool TfrmCompraEntradaDivergencia::Execute(QWidget *AOwner, qint64 ANumeroEntrada,
                                           const QList<TCompraDivergenciaApurada> &AApuradas)
{
    if (AApuradas.isEmpty())
        return true;
    std::unique_ptr<TfrmCompraEntradaDivergencia> dialogo(
        CriarFormulario<TfrmCompraEntradaDivergencia>(AOwner));
    dialogo->MostrarDivergencias(ANumeroEntrada, AApuradas);
    return ExecutarModal(dialogo.get()) == QDialog::Accepted;
}

void TfrmCompraEntradaDivergencia::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    setFixedSize(940, height());
    btnConfirmar()->setText(u"Finalizar assim mesmo"_s);
    btnCancelar()->setText(u"Voltar"_s);

    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    QVBoxLayout *leiaute = CriarLeiauteConteudo();
    lblAviso = Nomeado(new QLabel(u"Faltar mercadoria em relação à nota não é perda: é divergência com o "
                                  u"fornecedor, e alguém precisa resolvê-la com ele."_s,
                                  conteudo),
                       "lblAviso");
    lblAviso->setWordWrap(true);
    leiaute->addWidget(lblAviso);

    grdDivergencias = Nomeado(new QTableWidget(conteudo), "grdDivergencias");
    grdDivergencias->setColumnCount(QuantidadeColunasDivergencia);
    grdDivergencias->setHorizontalHeaderLabels(
        {u"Tipo"_s, u"Produto"_s, u"Quantidade"_s, u"Valor"_s, u"Linha"_s});
    ConfigurarGradeSelecaoLinhas(grdDivergencias);
    // The widths add up to 880, inside the dialog's fixed 940. A column added to the enum without
    // a width here would get 0 and stay hidden.
    const int larguras[QuantidadeColunasDivergencia] = {90, 360, 150, 150, 130};
    for (int coluna = 0; coluna < QuantidadeColunasDivergencia; ++coluna)
        grdDivergencias->setColumnWidth(coluna, larguras[coluna]);
    leiaute->addWidget(grdDivergencias);

    lblTotais = Nomeado(new QLabel(conteudo), "lblTotais");
    lblTotais->setWordWrap(true);
    leiaute->addWidget(lblTotais);
    lblNota = Nomeado(new QLabel(u"O estoque e o custo seguem o que chegou. A diferença fica registrada como "
                                 u"pendência com o fornecedor, em Divergências com Fornecedor, e o valor da "
                                 u"nota não muda."_s,
                                 conteudo),
                      "lblNota");
    lblNota->setWordWrap(true);
    leiaute->addWidget(lblNota);
}

void TfrmCompraEntradaDivergencia::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(u"Confira as diferenças antes de finalizar."_s);
    ConfigurarAjusteGrade(grdDivergencias, cdProduto, {cdQuantidade, cdValor}, {});
    DefinirColunasDeValoresGrade(grdDivergencias, {cdTipo, cdLinha});
    AplicarAzulDeAcaoGrade(grdDivergencias, {});
    grdDivergencias->verticalHeader()->setDefaultSectionSize(AlturaLinhaDivergencia);
    // font() returns a copy, so the bold version has to be set back on the label to take effect.
    QFont negrito = lblTotais->font();
    negrito.setBold(true);
    lblTotais->setFont(negrito);
    DefinirCorDoTexto(lblNota, CorTextoCinza());
}

void TfrmCompraEntradaDivergencia::MostrarDivergencias(qint64 ANumeroEntrada,
                                                       const QList<TCompraDivergenciaApurada> &AApuradas)
{
    // Stored before the grid is filled, because the cell function reads FApuradas and not the
    // parameter.
    FApuradas = AApuradas;
    setWindowTitle(Formatar(u"O que chegou não confere com a nota \u2014 entrada %d"_s, ANumeroEntrada));
    lblSubtitulo()->setText(u"Confira as diferenças antes de finalizar a entrada."_s);
    PreencherGradeTextos(
        grdDivergencias, int(FApuradas.size()), QuantidadeColunasDivergencia,
        [this](int ALinha, int AColuna) { return TextoCelula(FApuradas.at(ALinha), AColuna); });
    // The height follows the rows within limits: 0 rows still take the height of 1, 4 take 4, and
    // 20 take 6 and scroll.
    DefinirLinhasVisiveisGrade(grdDivergencias, std::clamp(int(FApuradas.size()), 1, LinhasVisiveis));
    lblTotais->setText(TextoTotaisDivergencias(FApuradas));
    // Comes last, since the grid's height and the wrapped totals sentence both change how tall the
    // content is.
    AjustarAlturaAoConteudo();
}

void TfrmCompraEntradaDivergencia::AoMostrar()
{
    AjustarConteudoAoLeiaute();
}
