// The sales line bench over the in-process API simulator, in each discount mode, as a person uses it with
// the keyboard: a product found by typing its name (the search dialog opened from the code field), another
// by its code, the line dialog's prices and refusals, a line changed with F2, and a line of a product the new
// price table does not price opened again after the table changed.
#include "framework/base/formato_regional.h"
#include "framework/domain/plataforma.h"
#include "framework/session/configuracao_desktop.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/pesquisa_form.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/validacao.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"
#include "sales/venda_linha_produto_form.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"
#include "tools/sales-bench/bancada_linhas_venda.h"

#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_bancada_vendas {

namespace {

// Expected texts are written with a decimal comma, and this turns every comma into the separator
// of the current format settings, so "2,8000" still matches where the separator is a point. Text
// with a comma in its prose must stay out of it, which is why the refusal "no total, então" is
// compared as written.
QString Local(const QString &ATexto)
{
    return QString(ATexto).replace(u',', FormatSettings().DecimalSeparator);
}

// The key goes to whichever widget holds the focus, not to a named one, so a wrong tab order shows
// up as a failed check. Some window of the program must be active first; see Ativar.
void Tecla(Qt::Key ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), ATecla, AModificadores);
}

void Digitar(const QString &ATexto)
{
    QTest::keyClicks(QApplication::focusWidget(), ATexto);
}

// The field emptied with the keyboard, then ATexto typed.
void Redigitar(QLineEdit *ACampo, const QString &ATexto)
{
    // ACampo must be in the active window, since the keys that follow go to the focused widget.
    // Focus gained by Tab selects the text of a line edit; End drops that selection and puts the
    // cursor last, so Backspace removes one character at a time. The loop ends only when the text
    // is empty, so it suits fields that Backspace can empty.
    ACampo->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_End);
    while (!ACampo->text().isEmpty())
        Tecla(Qt::Key_Backspace);
    Digitar(ATexto);
}

// Focus exists only in an active window, so each window goes through here before any key is sent
// to it. Returns false if the window does not become active within Qt's default wait.
bool Ativar(QWidget *AJanela)
{
    AJanela->show();
    QApplication::setActiveWindow(AJanela);
    return QTest::qWaitForWindowActive(AJanela);
}

// A cell without an item counts as empty text, so the columns after it keep their place in the
// joined string.
QString LinhaDaGrade(const QTableWidget *AGrade, int ALinha)
{
    QStringList celulas;
    for (int coluna = 0; coluna < AGrade->columnCount(); ++coluna)
        celulas.append(AGrade->item(ALinha, coluna) ? AGrade->item(ALinha, coluna)->text() : QString());
    return celulas.join(u" | "_s);
}

// Searches the joined row, so ATexto may be in any column. Returns the first match, or -1 when
// there is none.
int LinhaComTexto(const QTableWidget *AGrade, const QString &ATexto)
{
    for (int linha = 0; linha < AGrade->rowCount(); ++linha)
        if (LinhaDaGrade(AGrade, linha).contains(ATexto))
            return linha;
    return -1;
}

// These must match the simulator's product descriptions letter for letter: CodigoDe compares them
// for equality, and the grid rows are checked against them.
const QString CSabonete = u"Sabonete neutro 90 g"_s;
const QString CCafe = u"Café torrado e moído 500 g"_s;

} // namespace

// The temporary folders last for the whole run, while the simulator and the session are made anew
// by Iniciar for each data row and dropped in cleanup. No line, login or discount mode passes from
// one row to the next.
class TTesteBancadaVendas final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TPastasProgramaTemporarias> FPastas;
    std::unique_ptr<TSimuladorAPI> FSimulador;

    // The simulator in the row's discount mode and the process's session logged in as ALogin.
    void Iniciar(bool ANoTotal, const QString &ALogin, const QString &ASenha)
    {
        TOpcoesSimulador opcoes;
        // Set before the simulator is built, because the options go in through its constructor.
        opcoes.DescontoVendasNoTotal = ANoTotal;
        FSimulador = std::make_unique<TSimuladorAPI>(opcoes);
        // A failed QVERIFY returns from this helper only, so the caller has to look at
        // currentTestFailed before going on.
        QVERIFY(FSimulador->Iniciar(0) > 0);
        // The session is pointed at the simulator through the same kind of argument a command line
        // would give, so the simulator must already be running when its origin is read here.
        CriarSessaoGerenciador(
            TConfiguracaoDesktop::Carregar(
                {u"--api-local="_s + QString::fromStdString(FSimulador->Origem())}),
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        EntrarNoSimulador(*SessaoGerenciador(), ALogin, ASenha);
    }

    // The internal code the sales options give the product described ADescricao.
    static QString CodigoDe(const QString &ADescricao)
    {
        // Needs the session made by Iniciar. The listing may bring other products for the same
        // text, so only an equal description counts; with none, the result is empty and the caller
        // checks for that.
        const TVendaDadosAuxiliaresAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(),
                                                    SessaoContextoAutenticado(), u"/vendas"_s);
        for (const TVendaOpcaoProduto &produto : api.ListarProdutos(ADescricao, 0, 0, 0, 1, 10, 0).Produtos)
            if (produto.DescricaoProduto == ADescricao)
                return produto.CodigoInterno;
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The bench window goes away at the end of each row; without this, closing the last window
        // could ask the application to quit before the next row.
        QApplication::setQuitOnLastWindowClosed(false);
        FPastas = std::make_unique<TPastasProgramaTemporarias>();
    }

    void cleanup()
    {
        // The session goes before the simulator it is connected to. This runs after each row, also
        // after a failed one, so the next Iniciar starts with neither.
        LiberarSessaoGerenciador();
        FSimulador.reset();
    }

    void cleanupTestCase() { FPastas.reset(); }

    // Mode and user change together: the administrator may pass the discount limit per item, the
    // operator may not when the discount is on the total. The expected rules label, tab order,
    // prices and refusal all follow from noTotal.
    void linhasComTeclado_data()
    {
        QTest::addColumn<bool>("noTotal");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("senha");
        QTest::newRow("desconto por item, administrador") << false << u"admin"_s << u"admin123"_s;
        QTest::newRow("desconto no total, operador") << true << u"operador"_s << u"operador123"_s;
    }

    // Each dialog is answered by a handler registered before the key that opens it. The key click
    // returns only when the modal dialog has closed, so the handlers can capture locals by
    // reference and what they stored is compared afterwards.
    void linhasComTeclado()
    {
        QFETCH(bool, noTotal);
        QFETCH(QString, login);
        QFETCH(QString, senha);
        Iniciar(noTotal, login, senha);
        if (QTest::currentTestFailed())
            return;
        TBancadaLinhasVendaForm bancada;
        QVERIFY(Ativar(&bancada));
        // Sections 0 and 1 are the text up to the second semicolon; whatever the label says after
        // it is not checked.
        QCOMPARE(bancada.lblRegras->text().section(u';', 0, 1),
                 noTotal ? u"Desconto no total do documento; não pode passar do limite de desconto"_s
                         : u"Desconto por item; pode passar do limite de desconto"_s);
        QCOMPARE(bancada.cmbCanal->currentText(), u"Loja física"_s);
        QCOMPARE(bancada.cmbTabela->currentText(), u"Tabela Varejo"_s);
        bancada.grdLinhas->setFocus();

        // Insert: "Sab" typed in the code field opens the search with it; Enter searches, Enter on the row
        // picks it.
        TDialogosRoteirizadosInstalados dialogos;
        // Filled while the dialogs are open and compared once they have closed, since their
        // widgets are no longer at hand by then.
        QString linhaPesquisa;
        QString recusaAbaixoDaTabela;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *item = qobject_cast<TVendaLinhaProdutoForm *>(ADialogo);
            if (!item || !Ativar(item))
                return int(QDialog::Rejected);
            // QCOMPARE and QVERIFY leave with a plain return, which a handler returning int cannot
            // contain. Inside this inner lambda a failure skips the remaining steps only, and the
            // handler still gives the dialog an answer.
            [&] {
                QCOMPARE(QApplication::focusWidget(), item->fraProduto->CampoCodigo());
                // This letter opens the search, and the call returns only after the search's
                // handler below has run and picked the soap, so the next line already sees the
                // selection.
                Digitar(u"S"_s);
                QCOMPARE(item->fraProduto->ItemSelecionado().Descricao, CSabonete);
                // The search's window gone, the item's is active again, the focus where it was.
                QVERIFY(Ativar(item));
                QCOMPARE(QApplication::focusWidget(), item->fraProduto->CampoCodigo());
                Tecla(Qt::Key_Tab);
                QCOMPARE(item->cmbApresentacao->currentText(), u"Unidade (UN)"_s);
                Tecla(Qt::Key_Tab);
                Digitar(u"4"_s);
                Tecla(Qt::Key_Tab);
                // The third Tab shows the mode: it lands on the discount when discounts are per
                // item, and passes it by for the sold price when they are on the total.
                if (!noTotal) {
                    QCOMPARE(QApplication::focusWidget(), item->edtDesconto);
                    // 3,5000 less 20 %: past the 10 % limit, which the administrator may pass.
                    Redigitar(item->edtDesconto, u"20"_s);
                    // Read with no Tab in between, so the price must follow the discount as it is
                    // typed: 3,5000 x 0,80 = 2,8000.
                    QCOMPARE(item->edtPrecoVendido->text(), Local(u"2,8000"_s));
                    QCOMPARE(
                        item->lblAvisoDesconto->text(),
                        Local(u"Acima do limite de 10,0000% deste produto. O documento vai registrar que "
                              u"você autorizou."_s));
                } else {
                    QCOMPARE(QApplication::focusWidget(), item->edtPrecoVendido);
                    // 3,4 is below the table's 3,5000, so the first click is refused and the
                    // dialog stays open with its message, which is kept; 3,6 is above it and the
                    // second click goes through.
                    Redigitar(item->edtPrecoVendido, Local(u"3,4"_s));
                    QTest::mouseClick(item->btnConfirmar(), Qt::LeftButton);
                    recusaAbaixoDaTabela = MarcasComMensagens(item);
                    Redigitar(item->edtPrecoVendido, Local(u"3,6"_s));
                }
                QTest::mouseClick(item->btnConfirmar(), Qt::LeftButton);
            }();
            // Still visible means Confirmar was refused or a check failed. Rejected then closes
            // the dialog, so the run does not hang and the line count below reports the problem.
            return item->isVisible() ? int(QDialog::Rejected) : item->result();
        });
        // Registered second because the search opens second, from inside the handler above, but
        // before Insert, since both run during that one key click.
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *pesquisa = qobject_cast<TPesquisaForm *>(ADialogo);
            if (!pesquisa || !Ativar(pesquisa))
                return int(QDialog::Rejected);
            [&] {
                auto *campo = pesquisa->findChild<QLineEdit *>(u"edtPesquisa"_s);
                auto *grade = pesquisa->findChild<QTableWidget *>(u"grdResultado"_s);
                QCOMPARE(campo->text(), u"S"_s);
                campo->setFocus();
                // The search already holds the "S"; End makes "ab" follow it, giving "Sab",
                // whatever the focus did to the selection.
                Tecla(Qt::Key_End);
                Digitar(u"ab"_s);
                Tecla(Qt::Key_Return);
                // The grid is read straight after Enter, so the results must be there when the key
                // returns. If the soap is missing, the row is -1 and linhaPesquisa stays empty,
                // which the comparison after the dialogs reports.
                const int linha = LinhaComTexto(grade, CSabonete);
                linhaPesquisa = linha < 0 ? QString() : LinhaDaGrade(grade, linha);
                grade->setCurrentCell(linha, 0);
                grade->setFocus();
                Tecla(Qt::Key_Return);
            }();
            return pesquisa->isVisible() ? int(QDialog::Rejected) : pesquisa->result();
        });
        QTest::keyClick(bancada.grdLinhas, Qt::Key_Insert);
        // A dialog that opened without a handler waiting for it would be counted here.
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
        // The search's row: the product, its one presentation and no stock in the unit.
        QCOMPARE(linhaPesquisa, CSabonete + u" | 1 | 0 UN"_s);
        if (noTotal)
            QCOMPARE(recusaAbaixoDaTabela,
                     u"edtPrecoVendido: A empresa aplica o desconto no total, então o preço do item não "
                     u"pode ficar abaixo do preço de tabela."_s);
        QCOMPARE(bancada.Linhas().size(), 1);
        // The code and name replace the X after Local has run, so their own characters are left
        // alone. The totals are 4 x 3,60 = 14,40 and 4 x 2,80 = 11,20.
        QCOMPARE(LinhaDaGrade(bancada.grdLinhas, 0),
                 Local(noTotal ? u"X | Unidade (UN) | 4 | 3,5000 | 3,6000 | 14,40"_s
                               : u"X | Unidade (UN) | 4 | 3,5000 | 2,8000 | 11,20"_s)
                     .replace(u"X"_s, bancada.Linhas().at(0).CodigoInterno + u" - "_s + CSabonete));

        // Insert again: the coffee by its code, as a scanner gives it whole; two boxes of 12.
        const QString codigoCafe = CodigoDe(CCafe);
        QVERIFY(!codigoCafe.isEmpty());
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *item = qobject_cast<TVendaLinhaProdutoForm *>(ADialogo);
            if (!item || !Ativar(item))
                return int(QDialog::Rejected);
            [&] {
                // Set whole, because typing it key by key would open the search at the first
                // character. Tab then leaves the field, and the product is expected to be resolved
                // without a search dialog.
                item->fraProduto->CampoCodigo()->setText(codigoCafe);
                Tecla(Qt::Key_Tab);
                QCOMPARE(item->fraProduto->ItemSelecionado().Descricao, CCafe);
                QCOMPARE(QApplication::focusWidget(), item->cmbApresentacao);
                Tecla(Qt::Key_Down);
                QCOMPARE(item->cmbApresentacao->currentText(), u"Caixa com 12 (CX)"_s);
                Tecla(Qt::Key_Tab);
                Digitar(u"2"_s);
                QTest::mouseClick(item->btnConfirmar(), Qt::LeftButton);
            }();
            return item->isVisible() ? int(QDialog::Rejected) : item->result();
        });
        QTest::keyClick(bancada.grdLinhas, Qt::Key_Insert);
        QCOMPARE(bancada.Linhas().size(), 2);
        // Built by joining, not with the X used above, because "(CX)" has an X of its own. Two
        // boxes at 120,0000 make 240,00.
        QCOMPARE(LinhaDaGrade(bancada.grdLinhas, 1),
                 codigoCafe + u" - "_s + CCafe +
                     Local(u" | Caixa com 12 (CX) | 2 | 120,0000 | 120,0000 | 240,00"_s));
        // The quantity in base units: 2 boxes x 12 = 24.
        QCOMPARE(bancada.Linhas().at(1).QuantidadeBase, TNumeroDecimal::DeInteiro(24));

        // F2 on the soap: it opens as stored, and 5 replace the 4.
        QString abertoComo;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *item = qobject_cast<TVendaLinhaProdutoForm *>(ADialogo);
            if (!item || !Ativar(item))
                return int(QDialog::Rejected);
            // Taken before the quantity is retyped, so it shows what the stored line loaded.
            abertoComo = item->cmbApresentacao->currentText() + u" | "_s + item->edtQuantidade->text() +
                         u" | "_s + item->edtDesconto->text() + u" | "_s + item->edtPrecoVendido->text();
            Redigitar(item->edtQuantidade, u"5"_s);
            QTest::mouseClick(item->btnConfirmar(), Qt::LeftButton);
            return item->isVisible() ? int(QDialog::Rejected) : item->result();
        });
        bancada.grdLinhas->setCurrentCell(0, 0);
        QTest::keyClick(bancada.grdLinhas, Qt::Key_F2);
        // With the discount on the total, a sold price of 3,6000 over a table price of 3,5000
        // shows a discount of zero, not a negative one.
        QCOMPARE(abertoComo, Local(noTotal ? u"Unidade (UN) | 4 | 0,0000 | 3,6000"_s
                                           : u"Unidade (UN) | 4 | 20,0000 | 2,8000"_s));
        QCOMPARE(LinhaDaGrade(bancada.grdLinhas, 0).section(u" | "_s, 2),
                 Local(noTotal ? u"5 | 3,5000 | 3,6000 | 18,00"_s : u"5 | 3,5000 | 2,8000 | 14,00"_s));
        // The soap's new total plus the coffee's 240,00: 18,00 gives 258,00 and 14,00 gives
        // 254,00. The discount is 5 x (3,5000 - 2,8000) = 3,50; a price above the table's adds
        // nothing to it.
        QCOMPARE(bancada.lblTotais->text(),
                 Local(noTotal ? u"Subtotal: 258,00   Desconto nas linhas: 0,00"_s
                               : u"Subtotal: 254,00   Desconto nas linhas: 3,50"_s));

        // The wholesale table prices the soap but not the coffee: the coffee's line opens in its own box,
        // now without a price, and Confirmar says so; the soap's opens at the new table price.
        QVERIFY(bancada.cmbTabela->isEnabled());
        bancada.cmbTabela->setFocus();
        Tecla(Qt::Key_Down);
        QCOMPARE(bancada.cmbTabela->currentText(), u"Tabela Atacado"_s);
        QString recusa;
        // No price means Confirmar is refused, so the dialog is still visible once the message is
        // read and the handler answers Rejected.
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *item = qobject_cast<TVendaLinhaProdutoForm *>(ADialogo);
            if (!item || !Ativar(item))
                return int(QDialog::Rejected);
            abertoComo = item->cmbApresentacao->currentText() + u" | "_s + item->edtQuantidade->text() +
                         u" | "_s + item->edtPrecoTabela->text();
            QTest::mouseClick(item->btnConfirmar(), Qt::LeftButton);
            recusa = MarcasComMensagens(item);
            return item->isVisible() ? int(QDialog::Rejected) : item->result();
        });
        bancada.grdLinhas->setCurrentCell(1, 0);
        QTest::keyClick(bancada.grdLinhas, Qt::Key_F2);
        QCOMPARE(abertoComo, Local(u"Caixa com 12 (CX) - sem preço nesta tabela | 2 | 0,0000"_s));
        QCOMPARE(recusa, u"cmbApresentacao: Esta apresentação não tem preço na tabela de preço escolhida. "
                         u"Escolha outra ou cadastre o preço."_s);
        // The refused edit and the change of table leave the stored line as it was, with the 120
        // from the retail table.
        QCOMPARE(bancada.Linhas().at(1).PrecoTabela, TNumeroDecimal::DeInteiro(120));
    }
};

QUELVORA_TESTE_MAIN(tst_bancada_vendas, TTesteBancadaVendas)

} // namespace tst_bancada_vendas

#include "tst_bancada_vendas.moc"
