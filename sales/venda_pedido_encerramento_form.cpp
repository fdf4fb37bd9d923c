/*
 * Collects the reasons for closing an order in one of two modes: finishing, with a reason for each
 * line that still has a balance, or reversing, with a single reason for the whole order. The two
 * static methods are the way in: they reset the caller's output, prepare the dialog for the mode
 * and read the choice back from it. Both modes share the same widgets, and whether grdItens is
 * hidden tells them apart in the validation, the focus and the combo box handler. FItens and
 * FMotivoDoItem run in parallel, one entry per grid row, with 0 for a line without a reason yet.
 * The server is not called here; the caller gets the choices.
 */
#include "sales/venda_pedido_encerramento_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/validacao.h"
#include "sales/regras_venda.h"
#include "sales/venda_exibicao.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int AlturaLinhaEncerramento = 32;
// Item, Saldo and Motivo: the header labels, the widths and the cases in TextoCelula all follow
// this count and this order.
constexpr int ColunasEncerramento = 3;
// The grid shows this many lines before it scrolls.
constexpr int LinhasVisiveisEncerramento = 8;
constexpr int LarguraBotaoConfirmarEncerramento = 190;

// What is left of the line, in the presentation it was sold in as the screens show a base quantity: 1 UN left
// of a box of 12 reads "1 UN", never a rounded fraction of a box.
QString TextoSaldoEncerramento(const TVendaPedidoItem &AItem)
{
    return TextoBaseNaApresentacaoVenda(AItem.SaldoBase, AItem);
}

} // namespace

TVendaPedidoEncerramentoForm::TVendaPedidoEncerramentoForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(u"Encerrar o pedido"_s);
}

bool TVendaPedidoEncerramentoForm::ExecutarFinalizacao(QWidget *AOwner, const TVendaPedido &APedido,
                                                       const QList<TVendaOpcaoCabecalho> &AMotivos,
                                                       QList<TVendaPedidoEncerramentoItem> &AEncerramentos)
{
    // Cleared first so that nothing from an earlier run survives. An empty list does not mean the
    // dialog was cancelled, since an order without balances gives one too; the caller must go by
    // the returned bool.
    AEncerramentos.clear();
    return ExecutarFormulario<TVendaPedidoEncerramentoForm>(
        AOwner, [&](auto &ADialogo) { ADialogo.MostrarFinalizacao(APedido, AMotivos); },
        [&](auto &ADialogo) { AEncerramentos = ADialogo.Encerramentos(); });
}

bool TVendaPedidoEncerramentoForm::ExecutarEstorno(QWidget *AOwner, const TVendaPedido &APedido,
                                                   const QList<TVendaOpcaoCabecalho> &AMotivos,
                                                   int &AIdMotivo)
{
    // 0 means no reason, the same value IdMotivoSelecionado gives when nothing is chosen.
    AIdMotivo = 0;
    return ExecutarFormulario<TVendaPedidoEncerramentoForm>(
        AOwner, [&](auto &ADialogo) { ADialogo.MostrarEstorno(APedido, AMotivos); },
        [&](auto &ADialogo) { AIdMotivo = ADialogo.IdMotivoSelecionado(); });
}

void TVendaPedidoEncerramentoForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    setFixedSize(640, height());
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    QVBoxLayout *leiaute = CriarLeiauteConteudo();

    lblAjuda = Nomeado(new QLabel(conteudo), "lblAjuda");
    lblAjuda->setWordWrap(true);
    leiaute->addWidget(lblAjuda);

    grdItens = Nomeado(new QTableWidget(conteudo), "grdItens");
    grdItens->setColumnCount(ColunasEncerramento);
    grdItens->setHorizontalHeaderLabels({u"Item"_s, u"Saldo"_s, u"Motivo"_s});
    ConfigurarGradeSelecaoLinhas(grdItens);
    // The starting widths add up to 572 of the dialog's 640, leaving room for the margins.
    const int larguras[ColunasEncerramento] = {252, 120, 200};
    for (int coluna = 0; coluna < ColunasEncerramento; ++coluna)
        grdItens->setColumnWidth(coluna, larguras[coluna]);
    leiaute->addWidget(grdItens);

    lblMotivo = Nomeado(new QLabel(u"Motivo"_s, conteudo), "lblMotivo");
    leiaute->addWidget(lblMotivo);
    auto *linhaMotivo = new QHBoxLayout();
    linhaMotivo->setSpacing(8);
    cmbMotivo = Nomeado(new TCampoLista(conteudo), "cmbMotivo");
    cmbMotivo->setMinimumHeight(36);
    btnAplicarItem = Nomeado(new TBotao(conteudo), "btnAplicarItem");
    btnAplicarItem->setText(u"Aplicar ao item"_s);
    btnAplicarTodos = Nomeado(new TBotao(conteudo), "btnAplicarTodos");
    btnAplicarTodos->setText(u"Aplicar a todos"_s);
    // The stretch of 1 gives the combo box all the width the two buttons leave.
    linhaMotivo->addWidget(cmbMotivo, 1);
    linhaMotivo->addWidget(btnAplicarItem);
    linhaMotivo->addWidget(btnAplicarTodos);
    leiaute->addLayout(linhaMotivo);
    setTabOrder(grdItens, cmbMotivo);
    setTabOrder(cmbMotivo, btnAplicarItem);
    setTabOrder(btnAplicarItem, btnAplicarTodos);

    // The lambda drops the index the signal carries, because the handler reads the combo box
    // itself.
    connect(cmbMotivo, &QComboBox::currentIndexChanged, this, [this] { cmbMotivoChange(); });
    connect(btnAplicarItem, &QPushButton::clicked, this, [this] { btnAplicarItemClick(); });
    connect(btnAplicarTodos, &QPushButton::clicked, this, [this] { btnAplicarTodosClick(); });
}

void TVendaPedidoEncerramentoForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(QString());
    lblSubtitulo()->hide();
    ConfigurarAjusteGrade(grdItens, 0, {1}, {});
    // The reason, a name, shares the room with the item when both are long.
    DefinirColunasDeNomesGrade(grdItens, {2});
    AplicarAzulDeAcaoGrade(grdItens, {});
    grdItens->verticalHeader()->setDefaultSectionSize(AlturaLinhaEncerramento);
    DefinirCorDoTexto(lblAjuda, CorTextoCinza());
    for (TBotao *botao : {btnAplicarItem, btnAplicarTodos}) {
        AplicarVisualBotao(botao, false, false);
        // Takes the larger of the two widths, so a long caption is not cut and a short one does
        // not shrink the button.
        botao->setFixedWidth(std::max(botao->width(), botao->LarguraIdeal()));
    }
    btnConfirmar()->setFixedWidth(LarguraBotaoConfirmarEncerramento);
}

void TVendaPedidoEncerramentoForm::MostrarFinalizacao(const TVendaPedido &APedido,
                                                      const QList<TVendaOpcaoCabecalho> &AMotivos)
{
    setWindowTitle(Formatar(u"Finalizar o pedido nº %d"_s, APedido.Numero));
    btnConfirmar()->setText(u"Finalizar pedido"_s);
    FItens.clear();
    // Keeps only the lines with a balance above zero, in the order's own sequence. Balances of 5,
    // 0 and 2 give two rows, the first and the third line, and two reasons starting at 0.
    for (const TVendaPedidoItem &item : APedido.Itens)
        if (item.SaldoBase > TNumeroDecimal::Zero())
            FItens.append(item);
    FMotivoDoItem = QList<int>(FItens.size(), 0);
    // Has to come before AtualizarGrade, which looks up the reason texts in the list stored here.
    PreencherMotivos(AMotivos);
    lblAjuda->setText(
        u"Estes itens não foram atendidos por inteiro. Finalizar encerra o saldo de cada um com o "
        u"motivo escolhido, solta a reserva que sobrou e o pedido não muda mais."_s);
    // The show is what sets the finishing mode: it clears the hidden flag even though the dialog
    // is not on screen yet. That is why the rest of the code asks isHidden(); isVisible() would
    // still answer false here.
    for (QWidget *controle : {static_cast<QWidget *>(grdItens), static_cast<QWidget *>(btnAplicarItem),
                              static_cast<QWidget *>(btnAplicarTodos)})
        controle->show();
    AtualizarGrade();
    // Between 1 and 8 rows are made visible: no lines still take the room of one, 3 take three,
    // and 20 take eight and scroll.
    DefinirLinhasVisiveisGrade(grdItens, std::clamp(int(FItens.size()), 1, LinhasVisiveisEncerramento));
    AjustarAlturaAoConteudo();
}

void TVendaPedidoEncerramentoForm::MostrarEstorno(const TVendaPedido &APedido,
                                                  const QList<TVendaOpcaoCabecalho> &AMotivos)
{
    setWindowTitle(Formatar(u"Estornar o pedido nº %d"_s, APedido.Numero));
    btnConfirmar()->setText(u"Estornar pedido"_s);
    FItens.clear();
    FMotivoDoItem.clear();
    PreencherMotivos(AMotivos);
    lblAjuda->setText(u"O pedido é cancelado e a reserva dele é solta. Só se estorna o pedido que ninguém "
                      u"atendeu; o que já teve venda se finaliza."_s);
    // Hiding the grid sets the reversing mode. The combo box stays and its choice is the reason
    // for the whole order, so the apply buttons have no use.
    for (QWidget *controle : {static_cast<QWidget *>(grdItens), static_cast<QWidget *>(btnAplicarItem),
                              static_cast<QWidget *>(btnAplicarTodos)})
        controle->hide();
    AjustarAlturaAoConteudo();
}

void TVendaPedidoEncerramentoForm::PreencherMotivos(const QList<TVendaOpcaoCabecalho> &AMotivos)
{
    FMotivos = AMotivos;
    // Qt makes the first item added to an empty combo box the current one. With the signals
    // blocked, filling the list does not run cmbMotivoChange as if a person had chosen.
    const QSignalBlocker bloqueio(cmbMotivo);
    cmbMotivo->clear();
    for (const TVendaOpcaoCabecalho &motivo : FMotivos)
        cmbMotivo->addItem(motivo.Descricao, motivo.Id);
    // Undoes that automatic selection, so the reason has to be picked on purpose.
    cmbMotivo->setCurrentIndex(-1);
    // Every reason reads whole once chosen: the dialog widens to the list beside its two buttons.
    cmbMotivo->setMinimumWidth(cmbMotivo->LarguraParaOsItens());
}

QList<TVendaPedidoEncerramentoItem> TVendaPedidoEncerramentoForm::Encerramentos() const
{
    QList<TVendaPedidoEncerramentoItem> encerramentos;
    // Row i pairs with reason i, which holds because both lists are set together and neither
    // changes size afterwards. A line without a reason would go out with 0; the validation rule
    // for the grid is what prevents it.
    for (int i = 0; i < FItens.size(); ++i)
        encerramentos.append({FItens.at(i).Id, FMotivoDoItem.at(i)});
    return encerramentos;
}

int TVendaPedidoEncerramentoForm::IdMotivoSelecionado() const
{
    return cmbMotivo->currentIndex() < 0 ? 0 : cmbMotivo->currentData().toInt();
}

void TVendaPedidoEncerramentoForm::ExigirMotivoSelecionado() const
{
    // Both apply buttons call this first, so the exception leaves the reasons already given
    // untouched.
    if (cmbMotivo->currentIndex() < 0)
        throw EInvalidOperation(u"Escolha o motivo."_s);
}

void TVendaPedidoEncerramentoForm::btnAplicarItemClick()
{
    ExigirMotivoSelecionado();
    const int linha = grdItens->currentRow();
    // currentRow() is -1 when no cell is current. Otherwise the row is also the index in FItens,
    // as the grid is filled in that order.
    if (linha < 0 || linha >= FItens.size())
        return;
    FMotivoDoItem[linha] = IdMotivoSelecionado();
    AtualizarGrade();
}

void TVendaPedidoEncerramentoForm::btnAplicarTodosClick()
{
    ExigirMotivoSelecionado();
    // Replaces reasons already given too: 7, 0 and 4 become 9, 9 and 9 when reason 9 is applied.
    std::fill(FMotivoDoItem.begin(), FMotivoDoItem.end(), IdMotivoSelecionado());
    AtualizarGrade();
}

// With two or more lines a choice changes nothing until an apply button is pressed, and when
// reversing it is read only at the end.
void TVendaPedidoEncerramentoForm::cmbMotivoChange()
{
    // A single line needs no apply button: the reason chosen is its reason.
    if (grdItens->isHidden() || FItens.size() != 1 || cmbMotivo->currentIndex() < 0)
        return;
    FMotivoDoItem[0] = IdMotivoSelecionado();
    AtualizarGrade();
}

void TVendaPedidoEncerramentoForm::AtualizarGrade()
{
    // Remembered before the refill so the person stays on the same line after applying a reason.
    const int atual = grdItens->currentRow();
    PreencherGradeTextos(grdItens, int(FItens.size()), ColunasEncerramento,
                         [this](int ALinha, int AColuna) { return TextoCelula(ALinha, AColuna); });
    // With no row current, -1 becomes 0 and the first line is selected. The empty case is left out
    // because std::clamp needs its upper limit not to be below the lower one, and here it would be
    // -1.
    if (!FItens.isEmpty())
        grdItens->setCurrentCell(std::clamp(atual, 0, int(FItens.size()) - 1), 0);
    // A reason applied widens the dialog, within the screen, so item and reason read whole.
    if (isVisible())
        AjustarAlturaAoConteudo();
}

QString TVendaPedidoEncerramentoForm::TextoCelula(int ALinha, int AColuna) const
{
    const TVendaPedidoItem &item = FItens.at(ALinha);
    switch (AColuna) {
    case 0:
        return Formatar(u"%d. %s"_s, item.Sequencia, item.DescricaoProduto);
    case 1:
        return TextoSaldoEncerramento(item);
    default: {
        const int idMotivo = FMotivoDoItem.at(ALinha);
        const auto motivo =
            std::find_if(FMotivos.cbegin(), FMotivos.cend(),
                         [idMotivo](const TVendaOpcaoCabecalho &AMotivo) { return AMotivo.Id == idMotivo; });
        // The cell is blank for a line without a reason and also for an id that is not in
        // FMotivos, where the end iterator must not be read.
        return idMotivo != 0 && motivo != FMotivos.cend() ? motivo->Descricao : QString();
    }
    }
}

void TVendaPedidoEncerramentoForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    // Each rule passes at once in the other mode, so only one of the two really tests anything. An
    // empty list also passes, which lets an order without balances be finished with no reason to
    // choose.
    Validacao()->Regra(grdItens, u"Escolha o motivo de cada item que ficou com saldo."_s, [this] {
        return grdItens->isHidden() ||
               std::all_of(FMotivoDoItem.cbegin(), FMotivoDoItem.cend(), [](int AId) { return AId >= 1; });
    });
    Validacao()->Regra(cmbMotivo, u"Escolha o motivo do estorno."_s,
                       [this] { return !grdItens->isHidden() || IdMotivoSelecionado() >= 1; });
}

// The focus goes to where the work starts: the combo box when reversing, the grid when finishing.
// The cast gives both branches of the conditional the common type QWidget.
void TVendaPedidoEncerramentoForm::AoMostrar()
{
    (grdItens->isHidden() ? static_cast<QWidget *>(cmbMotivo) : grdItens)->setFocus(Qt::OtherFocusReason);
    AjustarConteudoAoLeiaute();
}
