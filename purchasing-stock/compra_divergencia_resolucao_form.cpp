/*
 * Asks how a divergence was settled with the supplier and hands the checked settlement back to the
 * caller. Execute fills the dialog through Mostrar and collects the result through Dados; in
 * between, a change of motive refreshes the help texts, and confirming sends the typed fields to
 * VerificarAcerto, which either fills FDados or names the field to correct. The motive combo and
 * FMotivos run in parallel by position, so they must be filled together and in the same order. The
 * controls have to exist before AoCriar, which styles them and stretches the help labels to their
 * longest text.
 */
#include "purchasing-stock/compra_divergencia_resolucao_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "purchasing-stock/campo_dialogo.h"
#include "purchasing-stock/compra_divergencia_regras.h"
#include "purchasing-stock/compra_exibicao.h"

#include <QLabel>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int CLarguraDialogo = 700;

// A grey help text, wrapped to its place.
QLabel *Ajuda(QWidget *APai, const char *ANome, int AY, int AAltura)
{
    // Margins of 24 on both sides leave 700 - 48 = 652 for the text. Word wrap also matters to
    // DarAlturaAAjuda, because a label without it has no height that depends on width.
    auto *ajuda = NomeadoEm(new QLabel(APai), ANome, 24, AY, CLarguraDialogo - 48, AAltura);
    ajuda->setWordWrap(true);
    ajuda->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return ajuda;
}

} // namespace

TfrmCompraDivergenciaResolucao::TfrmCompraDivergenciaResolucao(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(u"Acerto com o fornecedor"_s);
}

bool TfrmCompraDivergenciaResolucao::Execute(QWidget *AOwner, const TCompraDivergencia &ADivergencia,
                                             const QList<TCompraEntradaItemListagem> &AEntradas,
                                             TCompraDivergenciaGravacaoAcerto &ADados)
{
    // Emptied up front, so the caller holds default data unless the second callback runs and
    // copies the dialog's result.
    ADados = TCompraDivergenciaGravacaoAcerto();
    return ExecutarFormulario<TfrmCompraDivergenciaResolucao>(
        AOwner, [&](auto &ADialogo) { ADialogo.Mostrar(ADivergencia, AEntradas); },
        [&](auto &ADialogo) { ADados = ADialogo.Dados(); });
}

void TfrmCompraDivergenciaResolucao::CriarControles()
{
    // The base goes first: the confirm button and the content panel used below belong to it.
    TfrmFormBaseAuxiliar::CriarControles();
    setFixedSize(CLarguraDialogo, height());
    btnConfirmar()->setText(u"Registrar acerto"_s);
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    constexpr int esquerda = 24;
    constexpr int largura = CLarguraDialogo - 48;

    lblPendente = NomeadoEm(new QLabel(conteudo), "lblPendente", esquerda, 12, largura, 24);

    lblMotivo = RotuloEm(conteudo, "lblMotivo", u"O que aconteceu"_s, esquerda, 48, largura);
    cmbMotivo = NomeadoEm(new TCampoLista(conteudo), "cmbMotivo", esquerda, 72, largura);
    lblAjudaMotivo = Ajuda(conteudo, "lblAjudaMotivo", 114, 40);

    // Quantity four columns with the unit beside it in two, the value in the other six.
    lblQuantidade = RotuloEm(conteudo, "lblQuantidade", u"Quantidade"_s, esquerda, 162, 201);
    edtQuantidade = Campo(conteudo, "edtQuantidade", esquerda, 186, 201, Qt::AlignRight);
    lblUnidade = NomeadoEm(new QLabel(conteudo), "lblUnidade", 249, 186, 89);
    // The unit ends at 249 + 89 = 338, a gap of 24 leads to 362, and 362 + 314 = 676 is the right
    // edge of the full-width fields.
    lblValor = RotuloEm(conteudo, "lblValor", u"Valor"_s, 362, 162, 314);
    edtValor = Campo(conteudo, "edtValor", 362, 186, 314, Qt::AlignRight);

    lblEntrada = RotuloEm(conteudo, "lblEntrada", u"Entrada que resolveu"_s, esquerda, 234, largura);
    cmbEntrada = NomeadoEm(new TCampoLista(conteudo), "cmbEntrada", esquerda, 258, largura);
    lblAjudaEntrada = Ajuda(conteudo, "lblAjudaEntrada", 300, 40);

    lblObservacao = RotuloEm(conteudo, "lblObservacao", u"Observação"_s, esquerda, 348, largura);
    memObservacao = NomeadoEm(new TCampoTextoLongo(conteudo), "memObservacao", esquerda, 372, largura, 80);
    memObservacao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Top of the observation, its height and a margin: 464. DarAlturaAAjuda adds to this when a
    // help text needs more room.
    conteudo->setFixedHeight(372 + 80 + 12);

    setTabOrder(cmbMotivo, edtQuantidade);
    setTabOrder(edtQuantidade, edtValor);
    setTabOrder(edtValor, cmbEntrada);
    setTabOrder(cmbEntrada, memObservacao);
    connect(cmbMotivo, &QComboBox::currentIndexChanged, this,
            &TfrmCompraDivergenciaResolucao::cmbMotivoChange);
}

void TfrmCompraDivergenciaResolucao::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(u"Informe como a divergência foi acertada."_s);
    CriarReguaConteudo();
    QFont negrito = lblPendente->font();
    negrito.setBold(true);
    lblPendente->setFont(negrito);
    DefinirCorDoTexto(lblAjudaMotivo, CorTextoCinza());
    DefinirCorDoTexto(lblAjudaEntrada, CorTextoCinza());
    // Each motive's help under the motive, and what it asks of the entry under the entry.
    QStringList ajudasMotivo;
    // Starts with the text for no motive, which Mostrar displays before anything is chosen and
    // which must fit as well.
    QStringList ajudasEntrada{AjudaEntradaAcerto(QString())};
    for (const TMotivoAcerto &motivo : MotivosAcerto()) {
        ajudasMotivo.append(motivo.Ajuda);
        ajudasEntrada.append(AjudaEntradaAcerto(motivo.Codigo));
    }
    DarAlturaAAjuda(lblAjudaMotivo, ajudasMotivo);
    DarAlturaAAjuda(lblAjudaEntrada, ajudasEntrada);
}

void TfrmCompraDivergenciaResolucao::DarAlturaAAjuda(QLabel *AAjuda, const QStringList &ATextos)
{
    // Two lines were kept for each help, and the longest take three: their last line was cut. Measured as
    // the label lays it out, in its letter and width, for every text a choice may put in it.
    const QString mostrada = AAjuda->text();
    // Starting from the present height means a label can grow but never shrink.
    int precisa = AAjuda->height();
    for (const QString &texto : ATextos) {
        AAjuda->setText(texto);
        precisa = std::max(precisa, AAjuda->heightForWidth(AAjuda->width()));
    }
    // The measuring wrote each candidate into the label, so the text it had is put back.
    AAjuda->setText(mostrada);
    const int acrescimo = precisa - AAjuda->height();
    if (acrescimo <= 0)
        return;
    // Read before the resize, because the old bottom edge decides what lies below. For the motive
    // help at 114 with height 40 it is 153; if 54 were needed, the quantity label at 162 would
    // move to 176 and the panel would grow from 464 to 478.
    const int abaixo = AAjuda->geometry().bottom();
    AAjuda->resize(AAjuda->width(), precisa);
    QWidget *conteudo = AAjuda->parentWidget();
    // Direct children only: their y is measured in this panel, while anything nested inside them
    // moves along with its parent.
    for (QWidget *controle : conteudo->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (controle->y() > abaixo)
            controle->move(controle->x(), controle->y() + acrescimo);
    conteudo->setFixedHeight(conteudo->height() + acrescimo);
}

void TfrmCompraDivergenciaResolucao::Mostrar(const TCompraDivergencia &ADivergencia,
                                             const QList<TCompraEntradaItemListagem> &AEntradas)
{
    FDivergencia = ADivergencia;
    FEntradas = AEntradas;
    setWindowTitle(u"Acerto com o fornecedor"_s);
    lblSubtitulo()->setText(SubtituloAcertoDivergencia(FDivergencia));
    lblPendente->setText(TextoPendenteAcerto(FDivergencia));
    lblUnidade->setText(FDivergencia.SiglaUnidadeMedida);

    FMotivos = MotivosPermitidosParaTipo(FDivergencia.TipoDivergencia);
    {
        // Adding the first item to an empty combo selects it, which would run cmbMotivoChange on a
        // half-filled list. The block ends with this scope, and the handler is called by hand at
        // the end of the method.
        const QSignalBlocker bloqueio(cmbMotivo);
        cmbMotivo->clear();
        for (const QString &codigo : std::as_const(FMotivos))
            cmbMotivo->addItem(RotuloDialogoAcerto(codigo));
        // No motive is preselected, so confirming without a choice is refused by VerificarAcerto.
        cmbMotivo->setCurrentIndex(-1);
    }
    // Entry ids are 64 bits: the combo keeps them whole.
    QList<TComboSelecaoPorIdItem> entradas{{0, u"(nenhuma)"_s}};
    for (const TCompraEntradaItemListagem &entrada : std::as_const(FEntradas))
        entradas.append(
            {entrada.Id, Formatar(u"Entrada %d \u2014 %s"_s, entrada.Numero, entrada.NomeFornecedor)});
    PreencherComboPorId(cmbEntrada, entradas);
    // Id 0 is the "(nenhuma)" row, which VerificarAcerto reads as no origin entry.
    SelecionarComboPorId(cmbEntrada, 0);

    // Both amounts start at the open balance, so confirming them untouched settles all of it. The
    // quantity must not be rounded up for display: 1.2345 shown as 1.235 would exceed the balance
    // and be refused.
    edtQuantidade->setText(
        TextoQuantidadeDivergencia(FDivergencia.QuantidadePendente(), FDivergencia.CasasDecimaisQuantidade));
    edtValor->setText(TextoExibicao(FDivergencia.ValorPendente(), 2, FormatSettings()));
    memObservacao->clear();
    // Set here because cmbMotivoChange leaves this label alone while no motive is chosen;
    // otherwise the text of an earlier choice would remain.
    lblAjudaEntrada->setText(AjudaEntradaAcerto(QString()));
    cmbMotivoChange();
}

QString TfrmCompraDivergenciaResolucao::MotivoSelecionado() const
{
    const int indice = cmbMotivo->currentIndex();
    // The range test turns the combo's -1 for no selection into an empty code.
    return indice >= 0 && indice < FMotivos.size() ? FMotivos.at(indice) : QString();
}

void TfrmCompraDivergenciaResolucao::cmbMotivoChange()
{
    const QString motivo = MotivoSelecionado();
    lblAjudaMotivo->setText(AjudaMotivoAcerto(motivo));
    if (!motivo.isEmpty())
        lblAjudaEntrada->setText(AjudaEntradaAcerto(motivo));
}

void TfrmCompraDivergenciaResolucao::AntesDeConfirmar()
{
    TAcertoDigitado digitado;
    digitado.Motivo = MotivoSelecionado();
    digitado.Quantidade = edtQuantidade->text();
    digitado.Valor = edtValor->text();
    digitado.IdCompraEntradaOrigem = LerIdSelecionadoCombo(cmbEntrada);
    digitado.Observacao = memObservacao->Texto();
    // FDados is written by this call in both outcomes: the full settlement when accepted, default
    // data when refused.
    const std::optional<TRecusaAcerto> recusa = VerificarAcerto(FDivergencia, digitado, FDados);
    if (!recusa)
        return;
    QWidget *campo = nullptr;
    // Each value needs its own case, since campo is used right after the switch. A missing origin
    // entry is reported on the observation, the field where an explanation can replace it.
    switch (recusa->Campo) {
    case TCampoAcerto::Motivo:
        campo = cmbMotivo;
        break;
    case TCampoAcerto::Quantidade:
        campo = edtQuantidade;
        break;
    case TCampoAcerto::Valor:
        campo = edtValor;
        break;
    case TCampoAcerto::Observacao:
        campo = memObservacao;
        break;
    }
    // Focus moves before the throw, as nothing after it in this method would run.
    campo->setFocus();
    throw EInvalidOperation(recusa->Mensagem);
}
