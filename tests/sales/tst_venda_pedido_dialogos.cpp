// The order's closing and line dialogs run as the order page runs them, answered through the dialog seam:
// the lines listed for finishing with their balances, the reasons applied to one row, to all or through the
// list alone, the refusals that keep the dialog open, the reversal's one reason; the order line's bonus box
// and reason, and the line written back or left as it came.
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/grade.h"
#include "framework/ui/pesquisa_frame.h"
#include "sales/venda_pedido_encerramento_form.h"
#include "sales/venda_pedido_item_form.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/sales/sessao_linhas_venda_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_venda_pedido_dialogos {

namespace {

// The ids differ from the positions in the list: index 0 carries id 4 and index 1 carries id 6.
// The steps below give indexes while the expected results give ids, so a dialog that returned the
// position instead of the id would fail the comparison.
const QList<TVendaOpcaoCabecalho> CMotivosEncerramento = {{4, u"Cliente desistiu"_s}, {6, u"Sem estoque"_s}};

// The balance is given in base units and the factor says how many of them one unit sold holds:
// balance 1 with factor 12 is a twelfth of a box. Fields not set here keep the defaults of the
// item, among them the decimals of the quantity and the symbol of the base unit, which two tests
// fill in themselves.
TVendaPedidoItem LinhaComSaldo(qint64 AId, int ASequencia, const QString &AProduto, const char *ASigla,
                               const char *AFator, const char *ASaldoBase)
{
    TVendaPedidoItem item;
    item.Id = AId;
    item.Sequencia = ASequencia;
    item.DescricaoProduto = AProduto;
    item.SiglaUnidadeMedida = QString::fromLatin1(ASigla);
    item.FatorConversao = D(AFator);
    item.SaldoBase = D(ASaldoBase);
    return item;
}

// Order 42: line 1 with 3 UN left, line 2 served whole, line 3 with 1 UN left of a box of 12 (the box has no
// decimals, the balance in boxes has six). Ids above 2^31.
TVendaPedido PedidoComSaldos()
{
    TVendaPedido pedido;
    pedido.Id = 5000000001;
    pedido.Numero = 42;
    pedido.Itens = {LinhaComSaldo(3000000011, 1, u"Parafuso"_s, "UN", "1", "3"),
                    LinhaComSaldo(3000000012, 2, u"Arruela"_s, "UN", "1", "0"),
                    LinhaComSaldo(3000000013, 3, u"Café"_s, "CX", "12", "1")};
    return pedido;
}

// The grid's rows, cells between " | ", rows between "; ".
QString Linhas(const QTableWidget *AGrade)
{
    return TextosLinhasGrade(AGrade).join(u"; "_s);
}

// Writes each closing as "line id:reason id", in the order received and without sorting, so a
// comparison checks the order too. A line whose reason was not chosen appears with reason 0.
QString Encerramentos(const QList<TVendaPedidoEncerramentoItem> &AEncerramentos)
{
    QStringList itens;
    for (const TVendaPedidoEncerramentoItem &item : AEncerramentos)
        itens.append(QString::number(item.IdVendaPedidoItem) + u':' +
                     QString::number(item.IdMotivoEncerramentoPedidoVenda));
    return itens.join(u"; "_s);
}

// The reason at AIndice chosen with the keyboard from a list with none selected.
void EscolherMotivo(TCampoLista *ALista, int AIndice)
{
    // Home goes to the first entry whatever was chosen before, and each Down moves one further:
    // index 1 is Home and one Down. That lets one case choose a reason for one line and then
    // another reason for the next.
    ALista->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ALista, Qt::Key_Home);
    for (int i = 0; i < AIndice; ++i)
        QTest::keyClick(ALista, Qt::Key_Down);
}

// What a person does in the closing dialog before Confirmar.
enum TPassoEncerramento
{
    peLinha,  // the grid's row given, selected with the arrow keys from the first
    peMotivo, // the reason at the index given chosen in the list
    peItem,   // "Aplicar ao item"
    peTodos,  // "Aplicar a todos"
};

// One script for the finishing dialog: the steps taken, the grid they must leave, and the outcome
// of pressing Confirmar.
struct TCasoFinalizacao
{
    const char *Nome;
    // The number beside each step is a grid row for peLinha and a list index for peMotivo. peItem
    // and peTodos ignore it, so the cases write 0 there.
    QList<QPair<TPassoEncerramento, int>> Passos;
    // The grid as read after the last step and before Confirmar, so it shows what the steps
    // themselves changed.
    QString Grade;
    // What comes back, or the marks that keep the dialog open.
    QString Esperado;
};

// The list is built at the first call and shared by finalizacao_data and finalizacao, which refer
// to a case by its position. Adding an entry is enough to add a test row.
const QList<TCasoFinalizacao> &CasosFinalizacao()
{
    // The case with one reason per line works backwards on purpose: row 1 (id 3000000013) gets
    // index 0, reason 4, then row 0 (id 3000000011) gets index 1, reason 6. The result must still
    // be "3000000011:6; 3000000013:4", in the order of the lines and not of the choices. Café
    // reads "1 unidade-base" because 1 / 12 of a box does not fit the decimals of the box.
    static const QList<TCasoFinalizacao> casos = {
        {"sem motivos: recusado",
         {},
         u"1. Parafuso | 3 UN | ; 3. Café | 1 unidade-base | "_s,
         u"grdItens: Escolha o motivo de cada item que ficou com saldo."_s},
        {"aplicar a todos preenche os dois",
         {{peMotivo, 1}, {peTodos, 0}},
         u"1. Parafuso | 3 UN | Sem estoque; 3. Café | 1 unidade-base | Sem estoque"_s,
         u"3000000011:6; 3000000013:6"_s},
        {"aplicar ao item só na linha escolhida: a outra ainda falta",
         {{peLinha, 1}, {peMotivo, 0}, {peItem, 0}},
         u"1. Parafuso | 3 UN | ; 3. Café | 1 unidade-base | Cliente desistiu"_s,
         u"grdItens: Escolha o motivo de cada item que ficou com saldo."_s},
        {"um motivo por linha, na ordem do pedido",
         {{peLinha, 1}, {peMotivo, 0}, {peItem, 0}, {peLinha, 0}, {peMotivo, 1}, {peItem, 0}},
         u"1. Parafuso | 3 UN | Sem estoque; 3. Café | 1 unidade-base | Cliente desistiu"_s,
         u"3000000011:6; 3000000013:4"_s},
        {"escolher na lista sem aplicar não preenche duas linhas",
         {{peMotivo, 0}},
         u"1. Parafuso | 3 UN | ; 3. Café | 1 unidade-base | "_s,
         u"grdItens: Escolha o motivo de cada item que ficou com saldo."_s},
    };
    return casos;
}

// What the dialog shows before confirming: bonus box | reasons | sold price | discount | total.
QString VistosPedido(const TVendaPedidoItemForm *ADialogo)
{
    // Joins the state of the controls into one text, so a case compares them all at once. In the
    // lists of reasons the entry chosen ends in an asterisk, and " marcada" is added when the
    // bonus box is checked.
    return QStringList{EstadoControleVenda(ADialogo->chkBonificacao) +
                           (ADialogo->chkBonificacao->isChecked() ? u" marcada"_s : u""_s),
                       EstadoControleVenda(ADialogo->lblMotivoBonificacao) + u" / "_s +
                           EstadoControleVenda(ADialogo->cmbMotivoBonificacao) + u": "_s +
                           EntradasListaVenda(ADialogo->cmbMotivoBonificacao),
                       EstadoControleVenda(ADialogo->edtPrecoVendido),
                       EstadoControleVenda(ADialogo->edtDesconto), ADialogo->lblTotalItem->text()}
        .join(u" | "_s);
}

// The line written back: product | quantity x sold price = total | bonus | what the dialog must keep.
QString ResumoPedido(const TVendaPedidoItem &AItem)
{
    // The id, sequence and the three base quantities are not edited in the dialog, and are written
    // out so that losing one shows up in the comparison. The space before
    // DescricaoMotivoEncerramento stays when that text is empty, which is why the expected texts
    // end in "encerrado 0 ".
    return QStringList{ResumoValoresLinhaVenda(AItem), ResumoBonificacaoLinhaVenda(AItem),
                       u"id "_s + QString::number(AItem.Id) + u" seq "_s + QString::number(AItem.Sequencia) +
                           u" reservado "_s + AItem.QuantidadeReservadaBase.ParaTextoInvariante() +
                           u" saldo "_s + AItem.SaldoBase.ParaTextoInvariante() + u" encerrado "_s +
                           AItem.QuantidadeEncerradaBase.ParaTextoInvariante() + u' ' +
                           AItem.DescricaoMotivoEncerramento}
        .join(u" | "_s);
}

enum TGuardadoPedido
{
    gpNovo,        // a new line
    gpNormal,      // product 10, 5 sold at 9,0000
    gpBonificacao, // the same line given as a bonus, reason 7 "Brinde de feira" (no longer offered) by user 4
};

// One run of the line dialog: the right to give bonuses, the line it opens with, what is done in
// it, and what must be seen before and after confirming.
struct TCasoItemPedido
{
    const char *Nome;
    bool PodeBonificar;
    TGuardadoPedido Guardado;
    // What the person does: a product code typed, the bonus box clicked, a reason picked with the arrow keys
    // (the count of Down presses).
    QByteArray Codigo;
    // A click toggles the box, so its effect depends on the line: it marks a normal line and
    // unmarks one that came as a bonus.
    bool ClicarBonificacao;
    // Zero leaves the reason as it is. With none chosen, two presses reach the second entry,
    // Troca, id 2.
    int DescerMotivo;
    // Compared through Num, unlike Esperado, whose quantities and prices are written in the
    // invariant format.
    QString Vistos;
    // The line written back, or the marks of a refusal.
    QString Esperado;
};

// Shared by item_data and item through the position in the list, as CasosFinalizacao is.
const QList<TCasoItemPedido> &CasosItemPedido()
{
    // Prices trace the bonus rule. The normal line is 5 x 9 = 45; marked as a bonus it becomes 5 x
    // 0 = 0, with price and discount closed; a bonus line unmarked becomes 5 x 10 = 50. After
    // unmarking, the closed list still shows Brinde de feira chosen, yet the line written back has
    // reason 0, so the box decides and not the list. A bonus marked here comes back with
    // authorizer 0, while one that came stored keeps user 4.
    static const QList<TCasoItemPedido> casos = {
        {"sem direito, linha nova: sem a caixa", false, gpNovo, "1010", false, 0,
         u"oculto | oculto / oculto: Amostra; Troca | aberto | aberto | R$ 10,00"_s,
         u"10/100 | 1 x 10 = 10 | normal 0  por 0  | id 0 seq 0 reservado 0 saldo 0 encerrado 0 "_s},
        {"com direito, linha normal: caixa aberta, motivo fechado",
         true,
         gpNormal,
         {},
         false,
         0,
         u"aberto | aberto / fechado: Amostra; Troca | aberto | aberto | R$ 45,00"_s,
         u"10/100 | 5 x 9 = 45 | normal 0  por 0  | id 3000000021 seq 2 reservado 4 saldo 5 encerrado 0 "_s},
        {"sem direito, bonificação: vista, sem poder desfazer",
         false,
         gpBonificacao,
         {},
         false,
         0,
         u"fechado marcada | aberto / fechado: Amostra; Troca; Brinde de feira* | fechado | fechado | R$ 0,00"_s,
         u"10/100 | 5 x 0 = 0 | bonificação 7 Brinde de feira por 4 Ana | id 3000000021 seq 2 reservado 4 "
         u"saldo 5 encerrado 0 "_s},
        {"motivo que já não é oferecido fica, escolhido, e volta igual",
         true,
         gpBonificacao,
         {},
         false,
         0,
         u"aberto marcada | aberto / aberto: Amostra; Troca; Brinde de feira* | fechado | fechado | R$ 0,00"_s,
         u"10/100 | 5 x 0 = 0 | bonificação 7 Brinde de feira por 4 Ana | id 3000000021 seq 2 reservado 4 "
         u"saldo 5 encerrado 0 "_s},
        {"desmarcar limpa motivo, texto e quem autorizou",
         true,
         gpBonificacao,
         {},
         true,
         0,
         u"aberto | aberto / fechado: Amostra; Troca; Brinde de feira* | aberto | aberto | R$ 50,00"_s,
         u"10/100 | 5 x 10 = 50 | normal 0  por 0  | id 3000000021 seq 2 reservado 4 saldo 5 encerrado 0 "_s},
        {"marcar sem motivo é recusado",
         true,
         gpNormal,
         {},
         true,
         0,
         u"aberto marcada | aberto / aberto: Amostra; Troca | fechado | fechado | R$ 0,00"_s,
         u"cmbMotivoBonificacao: Escolha o motivo da bonificação."_s},
        {"marcar com motivo: preço vendido 0 e total 0",
         true,
         gpNormal,
         {},
         true,
         2,
         u"aberto marcada | aberto / aberto: Amostra; Troca* | fechado | fechado | R$ 0,00"_s,
         u"10/100 | 5 x 0 = 0 | bonificação 2 Troca por 0  | id 3000000021 seq 2 reservado 4 saldo 5 "
         u"encerrado 0 "_s},
    };
    return casos;
}

} // namespace

// The dialog tests share one shape. A script is installed before the dialog is executed, runs
// while the dialog is open and copies what it sees into local variables; the comparisons come
// after the call returns. They cannot sit inside the script, because QCOMPARE and QVERIFY leave
// with a plain return and the script must return an int.
class TTesteVendaPedidoDialogos final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoLinhasVenda> FSessao;

    // Builds the line a case starts from: an empty one for gpNovo, otherwise the stored line with
    // id 3000000021, as a bonus when gpBonificacao is asked for.
    static TVendaPedidoItem ItemGuardado(TGuardadoPedido AGuardado)
    {
        if (AGuardado == gpNovo)
            return {};
        auto item = LinhaParafusoGuardada<TVendaPedidoItem>(3000000021, AGuardado == gpBonificacao);
        // Reserved 4, balance 5 and closed 0 are different from one another, so two of them
        // exchanged by the dialog would show in ResumoPedido.
        item.QuantidadeReservadaBase = D("4");
        item.SaldoBase = D("5");
        item.QuantidadeEncerradaBase = D("0");
        return item;
    }

    // The context is the same for all the line cases except for the right to give bonuses.
    static TVendaOpcoesEPadroes Contexto(bool APodeBonificar)
    {
        TVendaOpcoesEPadroes contexto;
        contexto.IdCanalVenda = 3;
        contexto.IdTabelaPreco = 5;
        contexto.FormaAplicacaoDesconto = CFormaDescontoPorItem;
        contexto.PodeBonificar = APodeBonificar;
        // The order's reasons come from its own list, not from the context.
        contexto.MotivosBonificacao = {{9, u"Do contexto"_s}};
        return contexto;
    }

private Q_SLOTS:
    // The session is created once and serves all the tests; init puts its routes back to a known
    // state between them.
    void initTestCase() { FSessao = std::make_unique<TSessaoLinhasVenda>(); }

    // Qt Test calls this before each test function and each data row, so a route left by one row
    // does not reach the next.
    void init()
    {
        // Clearing has to come first, or it would remove the product route added right after it.
        // The case for a new line types the code 1010 and depends on that route.
        FSessao->LimparRotas();
        FSessao->RotearProduto("1010", CParafusoVenda, 10);
    }

    // Releases the session when the run ends, without waiting for the test object to be destroyed.
    void cleanupTestCase() { FSessao.reset(); }

    // The column holds just the position of the case; its name becomes the row's tag, which is
    // what a failure prints.
    void finalizacao_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosFinalizacao().size(); ++i)
            QTest::newRow(CasosFinalizacao().at(i).Nome) << i;
    }

    void finalizacao()
    {
        QFETCH(int, caso);
        const TCasoFinalizacao &c = CasosFinalizacao().at(caso);
        TDialogosRoteirizadosInstalados dialogos;
        QString abertura;
        QString grade;
        QString marcas;
        // The answer has to be registered before ExecutarFinalizacao, which opens the dialog and
        // waits for it. The script captures by reference, so the variables it fills are declared
        // outside it.
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaPedidoEncerramentoForm *>(ADialogo);
            // Another kind of dialog, or one that could not be activated, is rejected at once. The
            // texts then stay empty and the comparison of abertura fails, so the test does not
            // pass without having run the steps.
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            // Taken before the first step. The reasons appear without an asterisk, which shows
            // that the dialog opens with none chosen.
            abertura = QStringList{dialogo->windowTitle(), dialogo->btnConfirmar()->text(),
                                   EntradasListaVenda(dialogo->cmbMotivo), Linhas(dialogo->grdItens)}
                           .join(u" | "_s);
            for (const auto &[passo, valor] : c.Passos) {
                switch (passo) {
                case peLinha:
                    dialogo->grdItens->setFocus(Qt::TabFocusReason);
                    // Ctrl+Home goes to the first cell of the table, where Home alone would stay
                    // in the current row. The Down presses then count from row 0 whatever row was
                    // selected before.
                    QTest::keyClick(dialogo->grdItens, Qt::Key_Home, Qt::ControlModifier);
                    for (int i = 0; i < valor; ++i)
                        QTest::keyClick(dialogo->grdItens, Qt::Key_Down);
                    break;
                case peMotivo:
                    EscolherMotivo(dialogo->cmbMotivo, valor);
                    break;
                case peItem:
                    QTest::mouseClick(dialogo->btnAplicarItem, Qt::LeftButton);
                    break;
                case peTodos:
                    QTest::mouseClick(dialogo->btnAplicarTodos, Qt::LeftButton);
                    break;
                }
            }
            grade = Linhas(dialogo->grdItens);
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            // Still visible after Confirmar means the dialog refused. The marks have to be read
            // now, while it is open, and returning Rejected then ends the run.
            if (dialogo->isVisible()) {
                marcas = MarcasComMensagens(dialogo);
                return int(QDialog::Rejected);
            }
            // Once closed, the dialog's own result is passed on, so the outcome is the one it
            // decided and not one imposed by the script.
            return dialogo->result();
        });
        // Starts with an entry that belongs to no line of the order. A call that left the list
        // alone or appended to it would show "1:1" in the result, or fail the check for an empty
        // list after a refusal.
        QList<TVendaPedidoEncerramentoItem> encerramentos = {{1, 1}};
        const bool confirmado = TVendaPedidoEncerramentoForm::ExecutarFinalizacao(
            nullptr, PedidoComSaldos(), CMotivosEncerramento, encerramentos);

        QCOMPARE(abertura, u"Finalizar o pedido nº 42 | Finalizar pedido | Cliente desistiu; Sem estoque | "
                           u"1. Parafuso | 3 UN | ; 3. Café | 1 unidade-base | "_s);
        QCOMPARE(grade, QString(c.Grade));
        // Esperado serves both outcomes. If a case that should be refused were confirmed, the
        // pairs would be compared with the text of the marks and fail.
        QCOMPARE(confirmado ? Encerramentos(encerramentos) : marcas, c.Esperado);
        if (!confirmado)
            QVERIFY(encerramentos.isEmpty());
    }

    // One line listed: the reason chosen in the list is its reason, with no apply button.
    void finalizacao_uma_linha()
    {
        TVendaPedido pedido = PedidoComSaldos();
        pedido.Itens.removeLast();
        TDialogosRoteirizadosInstalados dialogos;
        QString grade;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaPedidoEncerramentoForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            EscolherMotivo(dialogo->cmbMotivo, 1);
            // Read before Confirmar, to show that the choice alone already wrote the reason into
            // the row.
            grade = Linhas(dialogo->grdItens);
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            return dialogo->isVisible() ? int(QDialog::Rejected) : dialogo->result();
        });
        QList<TVendaPedidoEncerramentoItem> encerramentos;
        QVERIFY(TVendaPedidoEncerramentoForm::ExecutarFinalizacao(nullptr, pedido, CMotivosEncerramento,
                                                                  encerramentos));
        QCOMPARE(grade, u"1. Parafuso | 3 UN | Sem estoque"_s);
        QCOMPARE(Encerramentos(encerramentos), u"3000000011:6"_s);
    }

    // The demonstration's long item and reason applied to every line: the dialog widens, within its screen,
    // until the grid reads item and reason whole (it had cut both after "Aplicar a todos").
    void finalizacao_le_item_e_motivo_inteiros()
    {
        TVendaPedido pedido = PedidoComSaldos();
        pedido.Itens[0].DescricaoProduto = u"Café torrado e moído 500 g"_s;
        // As the server sends the lines: the box's balance reads "1 UN".
        for (auto &item : pedido.Itens)
            item.SiglaUnidadeBase = u"UN"_s;
        const QList<TVendaOpcaoCabecalho> motivos = {{4, u"Cliente desistiu"_s},
                                                     {9, u"Prazo de entrega não atendido"_s}};
        TDialogosRoteirizadosInstalados dialogos;
        QStringList cortadas;
        // The widths start at 0 so that a script leaving early cannot pass: no cell would be
        // listed as cut, but 0 is not greater than 0 and the last check fails.
        int larguraAntes = 0;
        int larguraDepois = 0;
        int tela = 0;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaPedidoEncerramentoForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            larguraAntes = dialogo->width();
            EscolherMotivo(dialogo->cmbMotivo, 1);
            QTest::mouseClick(dialogo->btnAplicarTodos, Qt::LeftButton);
            // Lets the events posted by the click be handled before the new width and the cut
            // cells are read.
            QCoreApplication::processEvents();
            larguraDepois = dialogo->width();
            tela = dialogo->screen()->availableGeometry().width();
            const TGradeAjuste *ajuste = AjusteDaGrade(dialogo->grdItens);
            for (int linha = 0; linha < dialogo->grdItens->rowCount(); ++linha)
                for (const int coluna : {0, 2})
                    if (ajuste->CelulaTruncada(coluna, linha))
                        cortadas.append(dialogo->grdItens->item(linha, coluna)->text());
            // Confirming is not what is tested here, so the script ends with Rejected, and
            // ExecutarFinalizacao must return false.
            return int(QDialog::Rejected);
        });
        QList<TVendaPedidoEncerramentoItem> encerramentos;
        QVERIFY(!TVendaPedidoEncerramentoForm::ExecutarFinalizacao(nullptr, pedido, motivos, encerramentos));
        QVERIFY2(cortadas.isEmpty(), qPrintable(cortadas.join(u"; "_s)));
        QVERIFY2(
            larguraDepois > larguraAntes && larguraDepois <= tela,
            qPrintable(Formatar(u"%d -> %d pixels numa tela de %d"_s, larguraAntes, larguraDepois, tela)));
    }

    // Nothing left to close: an empty grid, confirmed with nothing to send; cancelled: nothing either.
    void finalizacao_sem_saldo_e_cancelada()
    {
        TVendaPedido pedido = PedidoComSaldos();
        pedido.Itens = {pedido.Itens.at(1)};
        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaPedidoEncerramentoForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            return dialogo->isVisible() ? int(QDialog::Rejected) : dialogo->result();
        });
        QList<TVendaPedidoEncerramentoItem> encerramentos = {{1, 1}};
        QVERIFY(TVendaPedidoEncerramentoForm::ExecutarFinalizacao(nullptr, pedido, CMotivosEncerramento,
                                                                  encerramentos));
        QVERIFY(encerramentos.isEmpty());

        // A plain result instead of a script: this dialog is answered Rejected with nothing done
        // in it.
        dialogos->ResponderModal(int(QDialog::Rejected));
        // The list is filled again because the first call emptied it; otherwise the last check
        // would hold even if cancelling did not clear it.
        encerramentos = {{1, 1}};
        QVERIFY(!TVendaPedidoEncerramentoForm::ExecutarFinalizacao(nullptr, PedidoComSaldos(),
                                                                   CMotivosEncerramento, encerramentos));
        QVERIFY(encerramentos.isEmpty());
    }

    // The apply buttons without a reason chosen refuse, and change nothing.
    void aplicar_sem_motivo()
    {
        // The form is created without being executed and its click methods are called directly, so
        // the exception reaches MensagemDaFalha instead of having to cross Qt's event delivery.
        std::unique_ptr<TVendaPedidoEncerramentoForm> dialogo(
            CriarFormulario<TVendaPedidoEncerramentoForm>(nullptr));
        dialogo->MostrarFinalizacao(PedidoComSaldos(), CMotivosEncerramento);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->btnAplicarItemClick(); }),
                 u"Escolha o motivo."_s);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { dialogo->btnAplicarTodosClick(); }),
                 u"Escolha o motivo."_s);
        // Both lines with balance are still listed, each with reason 0, so neither failed call
        // applied anything.
        QCOMPARE(Encerramentos(dialogo->Encerramentos()), u"3000000011:0; 3000000013:0"_s);
    }

    // Balances in the presentation sold, shown whole in the user's format: finer than its decimals (1 UN of a
    // box of 12), with its decimals padded, and a line without a factor in base units rather than a failure
    // (without the base unit's symbol, counted by name).
    void saldos_na_apresentacao_vendida()
    {
        std::unique_ptr<TVendaPedidoEncerramentoForm> dialogo(
            CriarFormulario<TVendaPedidoEncerramentoForm>(nullptr));
        TVendaPedido pedido;
        pedido.Numero = 7;
        // Café: 1 / 12 does not fit the box's decimals, so it is shown in base units. Açúcar: 13.5
        // / 6 = 2.25, which fits the two decimals set below. Caneta: a factor of 0 cannot divide,
        // so its 2 base units are shown as they are, with the name in the plural.
        pedido.Itens = {LinhaComSaldo(1, 1, u"Café"_s, "CX", "12", "1"),
                        LinhaComSaldo(2, 2, u"Açúcar"_s, "FD", "6", "13.5"),
                        LinhaComSaldo(3, 3, u"Caneta"_s, "UN", "0", "2")};
        pedido.Itens[1].CasasDecimaisQuantidade = 2;
        dialogo->MostrarFinalizacao(pedido, CMotivosEncerramento);
        // Num wraps just the one number that has a decimal separator, since that part depends on
        // the regional format.
        QCOMPARE(Linhas(dialogo->grdItens), u"1. Café | "_s + u"1 unidade-base | ; 2. Açúcar | "_s +
                                                Num(u"2,25"_s) + u" FD | ; 3. Caneta | 2 unidades-base | "_s);
    }

    void estorno_data()
    {
        QTest::addColumn<int>("motivo");
        QTest::addColumn<QString>("esperado");
        // Minus one means that no reason is picked. The other row picks index 1 and expects 6, the
        // id at that position.
        QTest::newRow("sem motivo: recusado") << -1 << u"cmbMotivo: Escolha o motivo do estorno."_s;
        QTest::newRow("com motivo: o id dele") << 1 << u"6"_s;
    }

    void estorno()
    {
        QFETCH(int, motivo);
        QFETCH(QString, esperado);
        TDialogosRoteirizadosInstalados dialogos;
        QString abertura;
        QString marcas;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaPedidoEncerramentoForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            // The reversal uses the same form as the finishing, so the grid and both apply buttons
            // must be hidden and the focus must already be on the reason list. focusWidget returns
            // null when no widget has the focus, hence the test before asking for its name.
            abertura = QStringList{dialogo->windowTitle(),
                                   dialogo->btnConfirmar()->text(),
                                   EstadoControleVenda(dialogo->grdItens),
                                   EstadoControleVenda(dialogo->btnAplicarItem),
                                   EstadoControleVenda(dialogo->btnAplicarTodos),
                                   EntradasListaVenda(dialogo->cmbMotivo),
                                   QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                               : QString()}
                           .join(u" | "_s);
            // The guard is needed because EscolherMotivo presses Home even when it has no Down to
            // press, so calling it with -1 would choose the first reason.
            if (motivo >= 0)
                EscolherMotivo(dialogo->cmbMotivo, motivo);
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            if (dialogo->isVisible()) {
                marcas = MarcasComMensagens(dialogo);
                return int(QDialog::Rejected);
            }
            return dialogo->result();
        });
        // Starts at -1 so that the 0 expected after a refusal can only have been written by
        // ExecutarEstorno.
        int idMotivo = -1;
        const bool confirmado = TVendaPedidoEncerramentoForm::ExecutarEstorno(nullptr, PedidoComSaldos(),
                                                                              CMotivosEncerramento, idMotivo);
        QCOMPARE(abertura, u"Estornar o pedido nº 42 | Estornar pedido | oculto | oculto | oculto | "
                           u"Cliente desistiu; Sem estoque | cmbMotivo"_s);
        QCOMPARE(confirmado ? QString::number(idMotivo) : marcas, esperado);
        if (!confirmado)
            QCOMPARE(idMotivo, 0);
    }

    void item_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosItemPedido().size(); ++i)
            QTest::newRow(CasosItemPedido().at(i).Nome) << i;
    }

    void item()
    {
        QFETCH(int, caso);
        const TCasoItemPedido &c = CasosItemPedido().at(caso);
        // Executar receives item and may change it, so an untouched copy is kept for comparison
        // when the dialog refuses.
        const TVendaPedidoItem guardado = ItemGuardado(c.Guardado);
        TVendaPedidoItem item = guardado;

        TDialogosRoteirizadosInstalados dialogos;
        QString vistos;
        QString marcas;
        QString titulos;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaPedidoItemForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            titulos = dialogo->windowTitle() + u" / "_s + dialogo->lblTitulo()->text();
            // The actions come first and the controls are read after them, so Vistos describes the
            // dialog just before confirming. ConfirmarOuMarcas then supplies either the dialog's
            // result or the marks that kept it open.
            ConduzirLinhaBonificavel(dialogo, {c.Codigo, QString(), c.ClicarBonificacao, c.DescerMotivo});
            vistos = VistosPedido(dialogo);
            return ConfirmarOuMarcas(dialogo, marcas);
        });
        // The order's own reasons are ids 1 and 2. The stored bonus has reason 7, outside this
        // list, and the dialog has to add it for the line to come back unchanged. The last
        // argument says whether the line is new, which also decides the title.
        const bool confirmado =
            TVendaPedidoItemForm::Executar(nullptr, FSessao->NovaFonte(), Contexto(c.PodeBonificar),
                                           {{1, u"Amostra"_s}, {2, u"Troca"_s}}, item, c.Guardado == gpNovo);

        QCOMPARE(titulos, c.Guardado == gpNovo ? u"Novo item do pedido / Novo item do pedido"_s
                                               : u"Item do pedido / Item do pedido"_s);
        QCOMPARE(vistos, Num(c.Vistos));
        QCOMPARE(confirmado ? ResumoPedido(item) : marcas, c.Esperado);
        // A refusal must leave the caller's line as it was, even though the box had been marked in
        // the dialog.
        if (!confirmado)
            QCOMPARE(ResumoPedido(item), ResumoPedido(guardado));
    }

    // Cancelar after changing the quantity and the bonus: the line stays as it came.
    void item_cancelado()
    {
        // A stored bonus is used so that one click changes a lot: unmarking it would clear the
        // reason and the authorizer and bring the price back.
        const TVendaPedidoItem guardado = ItemGuardado(gpBonificacao);
        TVendaPedidoItem item = guardado;
        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = qobject_cast<TVendaPedidoItemForm *>(ADialogo);
            if (!dialogo || !Ativar(dialogo))
                return int(QDialog::Rejected);
            Redigitar(dialogo->edtQuantidade, u"8"_s);
            // A click goes to the centre of the widget by default, and a check box ignores clicks
            // beyond its box and text when it is wider than them. Eight pixels from the left, at
            // half the height, falls on the box itself.
            QTest::mouseClick(dialogo->chkBonificacao, Qt::LeftButton, {},
                              QPoint(8, dialogo->chkBonificacao->height() / 2));
            QTest::mouseClick(dialogo->btnCancelar(), Qt::LeftButton);
            return dialogo->result();
        });
        QVERIFY(
            !TVendaPedidoItemForm::Executar(nullptr, FSessao->NovaFonte(), Contexto(true), {}, item, false));
        QCOMPARE(ResumoPedido(item), ResumoPedido(guardado));
    }
};

// The class with Q_OBJECT is declared in this source, so the generated moc file is included below,
// after the class is complete and outside the namespace.
QUELVORA_TESTE_MAIN(tst_venda_pedido_dialogos, TTesteVendaPedidoDialogos)

} // namespace tst_venda_pedido_dialogos

#include "tst_venda_pedido_dialogos.moc"
