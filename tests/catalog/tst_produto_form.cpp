/*
 * Drives the product page through keys, clicks and scripted dialogs while it talks to an API
 * simulator over HTTP, then compares both what the page shows and the request bytes the simulator
 * got. Before each test a new simulator, an administrator session and a page are built in that
 * order, since each depends on the one before it. A test queues its dialog answers first and only
 * then does what opens the dialog. Requests reach a shared list through the simulator's callback,
 * under a mutex, and tests filter that list by HTTP method. Data-driven tests keep typed text in
 * Brazilian form and most expected numbers in invariant form.
 */
#include "catalog/paginas_catalogo.h"
#include "catalog/produto_apresentacao_form.h"
#include "catalog/produto_codigo_form.h"
#include "catalog/produto_form.h"
#include "catalog/produto_preco_form.h"
#include "catalog/produto_regras.h"
#include "catalog/produto_variacoes_form.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/estilo_consulta.h"
#include "framework/ui/secao_recolhivel.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/rotas_catalogo_produtos.h"
#include "tools/api-simulator/simulador_api.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace tst_produto_form {

namespace {

// One request as raw bytes, with the query string still in the target, so that a comparison sees
// key order, escapes and trailing zeros exactly as they were sent.
struct TPedidoRecebido
{
    QByteArray Metodo;
    QByteArray Alvo;
    QByteArray Corpo;
};

// Reads test data with the point as the decimal separator, whatever the regional settings: "2.5"
// is two and a half here, while the same amount is typed on the page as "2,5".
TNumeroDecimal Decimal(const QString &ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(ATexto);
}

// What the person confirms in the presentation dialog: a unit, a description and the base units it holds.
void ResponderApresentacao(TDialogosRoteirizados &ADialogos, const QString &AUnidade,
                           const QString &ADescricao, const QString &AQuantidade)
{
    // Nothing runs yet: the answer is queued and called when the page opens its dialog, so this
    // must come before the click. The texts are captured by copy because the caller's temporaries
    // are gone by then.
    ADialogos.ResponderModal([=](QDialog *ADialogo) {
        // The cast is unchecked, so the queue must follow the order in which the page opens its
        // dialogs; an answer meant for another dialog would treat it as the wrong class.
        auto *dialogo = static_cast<TProdutoApresentacaoForm *>(ADialogo);
        // The text must match an item whole, as in "UN - Unidade"; findText gives -1 otherwise,
        // which leaves the list with no selection.
        dialogo->cbxUnidade->setCurrentIndex(dialogo->cbxUnidade->findText(AUnidade));
        dialogo->edtDescricao->setText(ADescricao);
        // setText writes even to a field the person could not type in, so the quantity is set only
        // when the dialog lets it be edited and a value it has fixed is left alone.
        if (dialogo->edtQuantidade->isEnabled() && !dialogo->edtQuantidade->isReadOnly())
            dialogo->edtQuantidade->setText(AQuantidade);
        // A field that does not validate ends the dialog as Rejected, like a person giving up,
        // instead of failing the test at this point; the checks on the page that follow have to
        // notice it.
        return dialogo->ValidarCampos() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}

// The type is chosen by its number, not by the text shown. The code goes in untouched, blanks
// included, which the duplicate check in codigoInternoProtegido depends on with "  abc ".
void ResponderCodigo(TDialogosRoteirizados &ADialogos, int ATipo, const QString &ACodigo)
{
    ADialogos.ResponderModal([=](QDialog *ADialogo) {
        auto *dialogo = static_cast<TProdutoCodigoForm *>(ADialogo);
        SelecionarComboPorId(dialogo->cbxTipo, ATipo);
        dialogo->edtCodigo->setText(ACodigo);
        return dialogo->ValidarCampos() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}

// A price typed by hand; ATabela, when given, is the table the dialog must come with (the page's choice).
void ResponderPreco(TDialogosRoteirizados &ADialogos, const QString &APreco, const QString &ATabela,
                    QString *ATabelaOferecida = nullptr)
{
    // Unlike the other two helpers this one has no Rejected path: AntesDeConfirmar refuses by
    // throwing, so Accepted is reached only when the price was taken. A test that expects a
    // refusal has to catch the exception.
    ADialogos.ResponderModal([=](QDialog *ADialogo) {
        auto *dialogo = static_cast<TProdutoPrecoForm *>(ADialogo);
        // Read before the table is changed below, so it tells which table the page proposed. The
        // pointer is written when the dialog opens, so the caller's variable must still exist
        // then.
        if (ATabelaOferecida)
            *ATabelaOferecida = dialogo->cbxTabela->currentText();
        // A text given here is selected in the list; an empty one keeps the table the dialog came
        // with.
        if (!ATabela.isEmpty())
            dialogo->cbxTabela->setCurrentIndex(dialogo->cbxTabela->findText(ATabela));
        dialogo->edtPreco->setText(APreco);
        // setText moves no focus, so the step for leaving the field is called by hand, ahead of
        // confirming, in the order a person would cause them.
        dialogo->SairPreco();
        dialogo->AntesDeConfirmar();
        return int(QDialog::Accepted);
    });
}

} // namespace

// The product page against the API simulator: what a person does with the keyboard and the item buttons,
// and the bytes each save sends.
class TTesteProdutoForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    // Sole owner of the session. The pointers handed out by Contexto do not keep it alive, so
    // whatever holds one has to go first.
    std::unique_ptr<TSessaoGerenciador> FSessao;
    // Uses the session's HTTP client, which in turn talks to the simulator; it is therefore the
    // first of the three to be destroyed.
    std::unique_ptr<TProdutoForm> FPagina;
    // Guards FPedidos between the simulator's callback, which appends, and the tests, which read.
    std::mutex FBloqueio;
    // Requests in order of arrival. Recording begins with the simulator, before the session and
    // the page exist, so tests look at the last entry or at how much the list grew instead of
    // expecting it to start empty.
    QList<TPedidoRecebido> FPedidos;

    std::shared_ptr<ISessaoContextoAutenticado> Contexto() const
    {
        // The deleter does nothing because FSessao keeps the ownership; a normal shared_ptr made
        // from the same raw pointer would delete the session a second time.
        return std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(),
                                                           [](ISessaoContextoAutenticado *) {});
    }

    // Returns a copy of the matching requests in order of arrival. Callers often take last() of
    // it, which needs at least one match, so the action that sends the request has to come first.
    QList<TPedidoRecebido> Pedidos(const QByteArray &AMetodo)
    {
        // Held for the whole walk, since an append by the callback could move the list's storage
        // in the middle of it. The copy is then read without the lock.
        const std::lock_guard<std::mutex> bloqueio(FBloqueio);
        QList<TPedidoRecebido> pedidos;
        for (const TPedidoRecebido &pedido : std::as_const(FPedidos))
            if (pedido.Metodo == AMetodo)
                pedidos.append(pedido);
        return pedidos;
    }

    // Keys go to the page as a whole. In these tests F2 starts a product, F5 searches, F4 edits
    // the selected or open one, Ctrl+S saves and Escape goes from the open product back to the
    // list.
    void Tecla(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }

    // Gives one text per row, top to bottom, so comparing the result checks the number and order
    // of rows as well as their contents.
    QStringList Coluna(QTableWidget *AGrade, int AColuna) const
    {
        QStringList textos;
        // A cell with no item counts as empty text instead of being skipped, which keeps each
        // position in the list equal to its row.
        for (int linha = 0; linha < AGrade->rowCount(); ++linha)
            textos.append(AGrade->item(linha, AColuna) ? AGrade->item(linha, AColuna)->text() : QString());
        return textos;
    }

    // Types in the cost field as a person does, then leaves it.
    void DigitarCusto(const QString &ATexto)
    {
        TCampoTexto *campo = FPagina->edtCustoApresentacao;
        // With everything selected the first key replaces the old cost; otherwise the new digits
        // would be added to it.
        campo->selectAll();
        if (ATexto.isEmpty())
            QTest::keyClick(campo, Qt::Key_Backspace);
        else
            QTest::keyClicks(campo, ATexto);
        // The page takes the cost in when the field loses focus. The event is sent directly and
        // handled before sendEvent returns, so the new cost or the warning is already there for
        // the next check. The real focus does not move.
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(campo, &saida);
    }

    // Opens the product of the first search row that holds ATexto, for editing (F5, the row, F4).
    void EditarProduto(const QString &ATexto)
    {
        // A check that fails in here returns from this helper only; the calling test is marked as
        // failed but its body goes on with whatever state the page is in.
        FPagina->Filtros().edtPesquisa->setText(ATexto);
        Tecla(Qt::Key_F5);
        // F4 acts on the selected row, so the search must have found something and selected it
        // before the next key.
        QVERIFY(FPagina->RegistroSelecionado());
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
    }

private Q_SLOTS:
    // QtTest runs this once, before any test, and runs none of them if a check in here fails.
    void initTestCase()
    {
        // Set through a static call, so one setting serves the whole run and it is in place before
        // init creates the first session.
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        // Expected texts such as "9,99999999" and typed amounts such as "4,5" need the decimal
        // comma. With other regional settings the run stops here instead of failing in many tests
        // with confusing differences.
        QCOMPARE(FormatSettings().DecimalSeparator, QLatin1Char(','));
    }

    // Runs before each test and again before each data row, so every row starts from the
    // simulator's initial data and nothing saved by one row reaches the next.
    void init()
    {
        TOpcoesSimulador opcoes;
        // Captures this object, so the list and the mutex must be there for as long as the
        // simulator can call. The strings are turned into byte arrays of their own, which stay
        // valid after the call.
        opcoes.Pedido = [this](const std::string &AMetodo, const std::string &AAlvo,
                               const std::string &ACorpo) {
            const std::lock_guard<std::mutex> bloqueio(FBloqueio);
            FPedidos.append({QByteArray::fromStdString(AMetodo), QByteArray::fromStdString(AAlvo),
                             QByteArray::fromStdString(ACorpo)});
        };
        FSimulador = std::make_unique<TSimuladorAPI>(opcoes);
        // The simulator has to be running before the next line, because the session signs in at
        // the origin it reports.
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());

        // The page registry is static and outlives each test, so it is emptied before registering
        // and again in cleanup, leaving just the product page known to it.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaProdutos();
        TJanelaPrincipalPagina pagina;
        // The page is made through the registry by its key, so its registration and title are
        // tested along with it.
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"produtos"_s, nullptr, FSessao->ClienteHTTP(), Contexto(), {}, true, pagina));
        QCOMPARE(pagina.Titulo, u"Produtos"_s);
        // Takes ownership of the raw pointer. The cast holds because "produtos" is the key
        // RegistrarPaginaProdutos has just registered.
        FPagina.reset(static_cast<TProdutoForm *>(pagina.Formulario));
        // A fixed size, because criacaoEFiltros checks positions in pixels and a status text that
        // wraps at the width of the strip.
        FPagina->resize(1280, 900);
        FPagina->show();
        // Focus belongs to the active window, so tests that check hasFocus need this one active;
        // the wait covers the time the window system takes to do it.
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
    }

    // QtTest calls this after a failed test too, so a failure does not leave its page or simulator
    // to the next one. The order is the reverse of init: page, session, simulator.
    void cleanup()
    {
        FPagina.reset();
        FSessao.reset();
        FSimulador.reset();
        // No lock is needed, as the simulator that calls back was destroyed on the line above.
        FPedidos.clear();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }

    // Creation fills the filters and reads the active tables; the situation list sends -1, 1 and 0.
    void criacaoEFiltros_data()
    {
        // The position in the situation list, not the value sent: positions 0, 1 and 2 go out as
        // -1, 1 and 0.
        QTest::addColumn<int>("situacao");
        // The whole target is compared, so the order of the parameters counts, and so does sending
        // the filters left alone as an empty search and zero ids.
        QTest::addColumn<QByteArray>("alvo");
        QTest::newRow("Todas") << 0
                               << QByteArray("/v1/produtos?pagina=1&tamanho_pagina=50&pesquisa=&id_marca=0"
                                             "&id_categoria=0&situacao=-1");
        QTest::newRow("Ativos") << 1
                                << QByteArray("/v1/produtos?pagina=1&tamanho_pagina=50&pesquisa=&id_marca=0"
                                              "&id_categoria=0&situacao=1");
        QTest::newRow("Inativos") << 2
                                  << QByteArray("/v1/produtos?pagina=1&tamanho_pagina=50&pesquisa=&id_marca=0"
                                                "&id_categoria=0&situacao=0");
    }
    void criacaoEFiltros()
    {
        QFETCH(int, situacao);
        QFETCH(QByteArray, alvo);
        QCOMPARE(FPagina->Filtros().cmbSituacao->currentText(), u"Todas"_s);
        QCOMPARE(FPagina->cmbCategoriaFiltro->itemText(0), u"Todas"_s);
        // More than zero, not just found: findText gives -1 for a missing text, and position 0
        // belongs to "Todas".
        QCOMPARE(FPagina->cmbCategoriaFiltro->findText(u"Bebidas > Refrigerantes"_s) > 0, true);
        QCOMPARE(FPagina->cmbMarcaFiltro->itemText(0), u"Todas"_s);
        QCOMPARE(FPagina->TabelasPrecoAtivas().size(), 2);
        QCOMPARE(FPagina->TamanhoPagina(), 50);
        // The second row of filters lies inside the strip, the search button beside it.
        const auto *faixa = FPagina->findChild<QWidget *>(u"pnlTopoConsulta"_s);
        // Heights and positions in pixels hold at the 96 dpi set in the main function and the
        // window size set in init.
        QCOMPARE(faixa->height(), 220);
        QVERIFY(FPagina->cmbMarcaFiltro->isVisible());
        // Maps the bottom edge of the brand list into the strip's coordinates; a value beyond the
        // strip's height would mean that its lower part is cut off.
        QVERIFY(FPagina->cmbMarcaFiltro->mapTo(faixa, QPoint(0, FPagina->cmbMarcaFiltro->height())).y() <=
                faixa->height());
        QCOMPARE(FPagina->findChild<QWidget *>(u"btnPesquisar"_s)->y(), 125);
        // Below them the status line holds its text whole (it wraps at the strip's width), none of it cut by
        // the strip.
        const QLabel *status = FPagina->Filtros().lblStatusConsulta;
        QVERIFY(status->wordWrap());
        // heightForWidth gives the height the wrapped text needs at the current width; a label
        // lower than that would lose its last lines.
        QVERIFY(status->height() >= status->heightForWidth(status->width()));
        // The visible region leaves out whatever a parent clips, so it equals the full rectangle
        // only when the strip cuts nothing off.
        QCOMPARE(status->visibleRegion().boundingRect(), status->rect());
        FPagina->Filtros().cmbSituacao->setCurrentIndex(situacao);
        Tecla(Qt::Key_F5);
        QCOMPARE(Pedidos("GET").last().Alvo, alvo);
        // "Todas" and "Ativos" both find the same seven products, so the demo data has no inactive
        // one and the third row is held to its request alone.
        if (situacao != 2) {
            QCOMPARE(FPagina->Registros().size(), 7); // the demo's products
            QCOMPARE(FPagina->findChild<QTableWidget *>(u"grdResultados"_s)->item(0, 5)->text(), u"UN"_s);
        }
    }

    // The cost arithmetic: presentation cost = reference cost × base units; a typed cost sets the reference
    // cost to cost ÷ base units, 8 decimals, half to even.
    void regrasDoCusto_data()
    {
        // Quantity and reference cost are in invariant form, the typed and the shown cost in
        // Brazilian form. A row with a message is a refusal and leaves both results null.
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<QString>("exibido");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("36 na caixa de 12") << u"12"_s << u"36"_s << u"3"_s << u"36"_s << QString();
        // 10 ÷ 3 is cut to 3.33333333, and 3 times that is 9.99999999, so the cost shown
        // afterwards is not the 10 that was typed.
        QTest::newRow("10 em 3 unidades")
            << u"3"_s << u"10"_s << u"3.33333333"_s << u"9,99999999"_s << QString();
        // 0.00000001 ÷ 2 is 0.000000005, halfway between zero and one unit of the eighth decimal;
        // the even neighbour is zero, so the cost vanishes.
        QTest::newRow("meio para par, abaixo") << u"2"_s << u"0,00000001"_s << u"0"_s << u"0"_s << QString();
        // 0.00000003 ÷ 2 is 0.000000015, halfway between one and two units of the eighth decimal.
        // The even neighbour is two, and twice 0.00000002 shows as 0.00000004, more than was
        // typed.
        QTest::newRow("meio para par, acima")
            << u"2"_s << u"0,00000003"_s << u"0.00000002"_s << u"0,00000004"_s << QString();
        // The comma settles that the point groups thousands. The value is shown again without the
        // group separator, as 1500,5.
        QTest::newRow("milhares com decimais")
            << u"1"_s << u"1.500,5"_s << u"1500.5"_s << u"1500,5"_s << QString();
        // A point that cannot be a thousands group is the decimal separator; "1.500" could be either.
        QTest::newRow("ponto que não é milhar") << u"1"_s << u"2.5"_s << u"2.5"_s << u"2,5"_s << QString();
        QTest::newRow("ponto de milhar sem decimais")
            << u"1"_s << u"1.500"_s << QString() << QString() << u"Informe um custo válido."_s;
        // Blanks alone are a cost of zero, not a refusal.
        QTest::newRow("em branco é zero") << u"12"_s << u"  "_s << u"0"_s << u"0"_s << QString();
        QTest::newRow("texto") << u"1"_s << u"abc"_s << QString() << QString()
                               << u"Informe um custo válido."_s;
        // More than eight decimals are refused, not rounded; rounding applies to the division
        // only.
        QTest::newRow("nove casas") << u"1"_s << u"1,123456789"_s << QString() << QString()
                                    << u"Informe um custo válido."_s;
        // The text reads as a number, so the refusal is about its sign and has a message of its
        // own.
        QTest::newRow("negativo") << u"1"_s << u"-1"_s << QString() << QString()
                                  << u"O custo de referência não pode ser negativo."_s;
        // The typed 5 is valid, but dividing by zero base units has no result, so the message
        // speaks of the conversion factor and not of the cost.
        QTest::newRow("sem unidades base") << u"0"_s << u"5"_s << QString() << QString()
                                           << u"A apresentação possui um fator de conversão inválido."_s;
    }
    void regrasDoCusto()
    {
        QFETCH(QString, quantidade);
        QFETCH(QString, digitado);
        QFETCH(QString, referencia);
        QFETCH(QString, exibido);
        QFETCH(QString, mensagem);
        // Does not depend on the row: 2.5 × 12 = 30, the multiplication that the end of this test
        // relies on.
        QCOMPARE(CustoDaApresentacao(Decimal(u"2.5"_s), Decimal(u"12"_s)), TNumeroDecimal::DeInteiro(30));
        TNumeroDecimal lida;
        // A refusal comes back as the exception's text and success as SemExcecao(). When it
        // throws, nothing is assigned to lida, so refused rows return before reading it.
        const QString falha = MensagemDaFalha<EInvalidOperation>(
            [&] { lida = CustoReferenciaDigitado(digitado, TFormatSettings::PtBR(), Decimal(quantidade)); });
        if (!mensagem.isEmpty()) {
            QCOMPARE(falha, mensagem);
            return;
        }
        QCOMPARE(falha, SemExcecao());
        QCOMPARE(lida.ParaTextoInvariante(), referencia);
        // Goes back from the rounded reference cost to the presentation's, which is how a
        // difference such as 9,99999999 against 10 comes to light.
        QCOMPARE(CustoDaApresentacao(lida, Decimal(quantidade)).ParaTextoFormatado(TFormatSettings::PtBR()),
                 exibido);
    }

    // The worked examples on the page: the cost typed on one presentation shows on the other, and the line
    // beside the field speaks of the reference cost per base unit.
    void custoNaPagina_data()
    {
        // An empty custoBase means that no cost is typed on the base presentation, so the other
        // one starts with an empty field.
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("custoBase");
        QTest::addColumn<QString>("exibidoAntes");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<QString>("exibidoDepois");
        QTest::addColumn<QString>("linha");
        // The base costs 2.5, so the box of 12 shows 30; typing 36 on the box sets the reference
        // to 36 ÷ 12 = 3.
        QTest::newRow("2,5 × 12 = 30; 36 dá 3") << u"12"_s << u"2,5"_s << u"30"_s << u"36"_s << u"3"_s
                                                << u"36"_s << u"Equivale a R$ 3 por Unidade."_s;
        // No cost exists before the 10 is typed on the second presentation, so a presentation
        // other than the base can set the first reference cost.
        QTest::newRow("10 em 3 unidades") << u"3"_s << QString() << QString() << u"10"_s << u"3.33333333"_s
                                          << u"9,99999999"_s << u"Equivale a R$ 3,33333333 por Unidade."_s;
    }
    void custoNaPagina()
    {
        QFETCH(QString, quantidade);
        QFETCH(QString, custoBase);
        QFETCH(QString, exibidoAntes);
        QFETCH(QString, digitado);
        QFETCH(QString, referencia);
        QFETCH(QString, exibidoDepois);
        QFETCH(QString, linha);
        // Created before anything that can open a dialog. Answers are queued on it, and it records
        // every call so that the warnings can be counted afterwards.
        TDialogosRoteirizadosInstalados dialogos;
        Tecla(Qt::Key_F2);
        // With no presentation there are no base units to divide by, so the cost cannot be typed
        // yet.
        QCOMPARE(FPagina->lblCustoReferencia->text(), u"Selecione uma apresentação."_s);
        QVERIFY(!FPagina->edtCustoApresentacao->isEnabled());

        // The first presentation is the base with one base unit; the second is not.
        ResponderApresentacao(*dialogos, u"UN - Unidade"_s, u"Unidade"_s, u"1"_s);
        FPagina->btnAdicionarApresentacao->click();
        ResponderApresentacao(*dialogos, u"CX - Caixa"_s, u"Caixa"_s, quantidade);
        FPagina->btnAdicionarApresentacao->click();
        // Counts dialogs that opened with no answer queued; zero shows that each click opened just
        // the dialog expected.
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
        const QList<TProdutoApresentacao> &apresentacoes = FPagina->Apresentacoes();
        QCOMPARE(apresentacoes.size(), 2);
        QVERIFY(apresentacoes.at(0).ApresentacaoBase);
        QVERIFY(!apresentacoes.at(1).ApresentacaoBase);
        QCOMPARE(apresentacoes.at(0).QuantidadeUnidadeBase, TNumeroDecimal::DeInteiro(1));
        // The base shows a bare 1, the other its factor and the base's description, such as "12 ×
        // Unidade".
        QCOMPARE(Coluna(FPagina->grdApresentacoes, 2), (QStringList{u"1"_s, quantidade + u" × Unidade"_s}));
        // Internal codes come from the server, so until the first save the column holds this
        // placeholder.
        QCOMPARE(Coluna(FPagina->grdApresentacoes, 4),
                 (QStringList{u"Gerado ao salvar"_s, u"Gerado ao salvar"_s}));
        // A presentation just added becomes the current row. Tests that go on to type a cost or
        // add a price without choosing a row depend on it.
        QCOMPARE(FPagina->grdApresentacoes->currentRow(), 1);
        QCOMPARE(FPagina->lblCustoReferencia->text(), u"Custo ainda não informado."_s);

        // Back on the base, which holds one base unit, a typed cost is the reference cost itself.
        FPagina->grdApresentacoes->setCurrentCell(0, 0);
        if (!custoBase.isEmpty()) {
            DigitarCusto(custoBase);
            QCOMPARE(FPagina->lblCustoReferencia->text(),
                     u"Custo de referência da apresentação principal."_s);
        }
        FPagina->grdApresentacoes->setCurrentCell(1, 0);
        // The field now shows the same reference cost multiplied by this row's quantity, or stays
        // empty while no cost is known.
        QCOMPARE(FPagina->edtCustoApresentacao->text(), exibidoAntes);
        DigitarCusto(digitado);
        QCOMPARE(FPagina->Custo().CustoReferenciaBase.ParaTextoInvariante(), referencia);
        QCOMPARE(FPagina->edtCustoApresentacao->text(), exibidoDepois);
        QCOMPARE(FPagina->lblCustoReferencia->text(), linha);
        // An accepted cost is written back to the field, which then no longer counts as edited.
        QVERIFY(!FPagina->CustoEditorModificado());
        // Has to come before the refused cost below, which adds a warning of its own.
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);

        // A refused cost keeps what was typed and the reference cost as it was, with the focus back.
        DigitarCusto(u"-1"_s);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).last().Texto,
                 u"O custo de referência não pode ser negativo."_s);
        QCOMPARE(FPagina->edtCustoApresentacao->text(), u"-1"_s);
        QCOMPARE(FPagina->Custo().CustoReferenciaBase.ParaTextoInvariante(), referencia);
        // A refusal leaves the field marked as edited, since its text no longer stands for the
        // stored cost; acceptance cleared the mark above.
        QVERIFY(FPagina->CustoEditorModificado());
    }

    // Amounts on the page, the price in its dialog and the cost in its field, read as every typed number: a
    // point beside the comma is a thousands separator, alone it is the decimal one unless it could be a
    // thousands group ("1.500" is refused); what reads is saved.
    void valorDigitadoEstrito_data()
    {
        QTest::addColumn<bool>("preco");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("enviado"); // empty: refused
        // Each amount is tried twice, as a price sent with four decimals and as a cost sent with
        // eight, so it carries two expected texts. Both empty means refused.
        struct TLinha
        {
            const char *Nome;
            QString Texto;
            QByteArray Preco;
            QByteArray Custo;
        };
        // "12.345,6789" shows both rules at once: the point groups thousands, the comma starts the
        // decimals, and it goes out as 12345.6789 and 12345.67890000.
        const TLinha linhas[] = {
            {"1.500", u"1.500"_s, {}, {}},
            {"1.000", u"1.000"_s, {}, {}},
            {"2.5", u"2.5"_s, "2.5000", "2.50000000"},
            {"1.500,00", u"1.500,00"_s, "1500.0000", "1500.00000000"},
            {"1,5", u"1,5"_s, "1.5000", "1.50000000"},
            {"12.345,6789", u"12.345,6789"_s, "12345.6789", "12345.67890000"},
        };
        for (const TLinha &linha : linhas) {
            // The prefix keeps the row names distinct, as each amount gives two rows.
            QTest::addRow("preço %s", linha.Nome) << true << linha.Texto << linha.Preco;
            QTest::addRow("custo %s", linha.Nome) << false << linha.Texto << linha.Custo;
        }
    }
    void valorDigitadoEstrito()
    {
        QFETCH(bool, preco);
        QFETCH(QString, texto);
        QFETCH(QByteArray, enviado);
        TDialogosRoteirizadosInstalados dialogos;
        EditarProduto(u"café"_s);
        // Starts as success and is replaced only by a refusal, so the price and the cost branches
        // can share the checks that follow.
        QString falha = SemExcecao();
        if (preco) {
            // Capturing by reference works here because the click below runs the dialog to its end
            // while these variables still exist.
            dialogos->ResponderModal([&](QDialog *ADialogo) {
                auto *dialogo = static_cast<TProdutoPrecoForm *>(ADialogo);
                dialogo->edtPreco->selectAll();
                QTest::keyClicks(dialogo->edtPreco, texto);
                // The exception is caught inside the dialog's answer, so it does not pass through
                // the click, and its text decides between Accepted and Rejected.
                falha = MensagemDaFalha<EInvalidOperation>([&] { dialogo->AntesDeConfirmar(); });
                return falha == SemExcecao() ? int(QDialog::Accepted) : int(QDialog::Rejected);
            });
            FPagina->btnAlterarPreco->click();
        } else {
            // The cost field does not throw to the test: its refusal is a warning dialog, so the
            // text is taken from the recorded calls.
            DigitarCusto(texto);
            const QList<TChamadaDialogo> avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
            if (!avisos.isEmpty())
                falha = avisos.last().Texto;
        }
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
        const TProdutoApresentacao &unidade = FPagina->Apresentacoes().at(0);
        if (enviado.isEmpty()) {
            QCOMPARE(falha,
                     preco ? u"Informe um preço de venda maior que zero."_s : u"Informe um custo válido."_s);
            // The product starts with a price and a cost of 10, and a refused amount must leave
            // both as they were, whichever of the two was tried.
            QCOMPARE(unidade.Precos.at(0).PrecoVenda, TNumeroDecimal::DeInteiro(10));
            QCOMPARE(FPagina->Custo().CustoReferenciaBase, TNumeroDecimal::DeInteiro(10));
            return;
        }
        QCOMPARE(falha, SemExcecao());
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        const QByteArray corpo = Pedidos("PUT").last().Corpo;
        // Begins after the item's id, so the test does not depend on it. A changed price is marked
        // "alterado", while the cost is sent with its version alone.
        const QByteArray esperado =
            preco ? "\"id_tabela_preco\":1,\"preco_venda\":\"" + enviado +
                        "\",\"tipo_formacao\":1,\"percentual_formacao\":\"0.0000\","
                        "\"custo_apresentacao_formacao\":\"10.00000000\",\"desconto_maximo\":null,"
                        "\"versao\":1,\"estado\":\"alterado\"}"
                  : "\"custo\":{\"custo_referencia_base\":\"" + enviado + "\",\"versao\":1}";
        // The body is given as the failure text, since a search that finds nothing would not show
        // what was sent.
        QVERIFY2(corpo.contains(esperado), corpo.constData());
    }

    // A refused price, mark-up or margin left with Tab tells its message once, and the focus stays in the
    // field to be mended.
    void recusaAoSairDitaUmaVez_data()
    {
        // The field's object name, used both to find it in the dialog and to recognise it when the
        // focus is read.
        QTest::addColumn<QByteArray>("campo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("preço") << QByteArray("edtPreco") << u"Informe um preço de venda maior que zero."_s;
        QTest::newRow("acréscimo") << QByteArray("edtAcrescimo")
                                   << u"Informe um acréscimo maior ou igual a zero."_s;
        QTest::newRow("margem") << QByteArray("edtMargem")
                                << u"Informe uma margem maior ou igual a zero e menor que 100%."_s;
    }
    void recusaAoSairDitaUmaVez()
    {
        QFETCH(QByteArray, campo);
        QFETCH(QString, mensagem);
        TDialogosRoteirizadosInstalados dialogos;
        EditarProduto(u"café"_s);
        QString foco;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            // Real Tab handling needs an active window. If that fails the dialog is rejected, foco
            // stays empty and the final checks fail.
            if (!AtivarDialogo(ADialogo))
                return int(QDialog::Rejected);
            auto *edicao = Controle<QLineEdit>(ADialogo, campo.constData());
            edicao->setFocus(Qt::TabFocusReason);
            edicao->selectAll();
            // An amount with an ambiguous point; all three fields refuse it, each with its own
            // message.
            QTest::keyClicks(edicao, u"1.500"_s);
            QTest::keyClick(edicao, Qt::Key_Tab);
            // Work put off until after the key press runs here, so a second message or a late move
            // of the focus happens before the check.
            QCoreApplication::processEvents();
            // Read while the dialog is still on screen, because hiding it takes the focus away
            // from the field.
            foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // Closed with the refused text still in the field. A message repeated on the way out
            // would also be recorded and would break the comparison below.
            ADialogo->hide();
            return int(QDialog::Rejected);
        });
        FPagina->btnAlterarPreco->click();
        QStringList mensagens;
        // The price dialog is itself a recorded call, so modal calls are skipped; anything else,
        // whatever its kind, must add up to the one message.
        for (const TChamadaDialogo &chamada : dialogos->Chamadas())
            if (chamada.Tipo != TTipoChamadaDialogo::tcModal)
                mensagens.append(chamada.Texto);
        QCOMPARE(mensagens, QStringList{mensagem});
        QCOMPARE(foco, QString::fromLatin1(campo));
    }
    // A price set in a table deactivated since then stays in it: listed marked and selected, it is changed
    // and saved in that table, and the active tables still without a price can be priced.
    void precoEmTabelaInativa()
    {
        TDialogosRoteirizadosInstalados dialogos;
        EditarProduto(u"café"_s);
        // The price has to be stored while the table is still active; deactivating it comes
        // afterwards.
        ResponderPreco(*dialogos, u"9,5"_s, u"Tabela Atacado"_s);
        FPagina->btnAdicionarPreco->click();
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);

        // A second client on the same session changes the tables without the page taking part, as
        // another user would.
        const TTabelaPrecoAcessoRemoto tabelas(FSessao->ClienteHTTP(), Contexto());
        const TTabelaPreco atacado = tabelas.Obter(2);
        QCOMPARE(atacado.Descricao, u"Tabela Atacado"_s);
        // The version just read goes back with the change, so this update is made against the
        // stored state.
        tabelas.Atualizar(atacado.Id, {atacado.Descricao, false, false, atacado.Versao});
        const TTabelaPreco nova = tabelas.Criar({u"Tabela Nova"_s, false, true, 0});

        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        // Still two, but no longer the same two: Tabela Atacado left the active tables and Tabela
        // Nova came in, read again when the editing began.
        QCOMPARE(FPagina->TabelasPrecoAtivas().size(), 2);
        // The grid shows the plain name; the mark "(inativa)" appears only in the dialog's list.
        QCOMPARE(Coluna(FPagina->grdPrecos, 0), (QStringList{u"Tabela Varejo"_s, u"Tabela Atacado"_s}));
        // Two prices and two active tables, but Tabela Nova has none.
        QVERIFY(FPagina->btnAdicionarPreco->isEnabled());

        FPagina->grdPrecos->setCurrentCell(1, 0);
        QString oferecida;
        // The two flags start with the opposite of what is expected, so a dialog that never opened
        // could not pass the checks.
        bool listaHabilitada = true;
        bool listaVisivel = false;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            auto *dialogo = static_cast<TProdutoPrecoForm *>(ADialogo);
            oferecida = dialogo->cbxTabela->currentText();
            listaHabilitada = dialogo->cbxTabela->isEnabled();
            // isHidden tells whether the list was hidden on purpose, without depending on the
            // dialog already being on screen.
            listaVisivel = !dialogo->cbxTabela->isHidden();
            dialogo->edtPreco->setText(u"11,25"_s);
            dialogo->AntesDeConfirmar();
            return int(QDialog::Accepted);
        });
        FPagina->btnAlterarPreco->click();
        QCOMPARE(oferecida, u"Tabela Atacado (inativa)"_s);
        QVERIFY(!listaHabilitada);
        QVERIFY(listaVisivel);
        QCOMPARE(Coluna(FPagina->grdPrecos, 1), (QStringList{u"R$ 10"_s, u"R$ 11,25"_s}));

        ResponderPreco(*dialogos, u"8"_s, QString(), &oferecida);
        FPagina->btnAdicionarPreco->click();
        // Varejo and the inactive Atacado already have their prices, which leaves Tabela Nova as
        // the one free active table.
        QCOMPARE(oferecida, u"Tabela Nova"_s);
        QVERIFY(!FPagina->btnAdicionarPreco->isEnabled());
        // Called past the disabled button, to show that the method refuses by itself and does not
        // count on the button's state.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { FPagina->GradePrecos().Adicionar(); }),
                 u"A apresentação já possui preço em todas as tabelas ativas."_s);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);

        // This price got its id in the first save; it is read now to build the body the next save
        // must send.
        const QByteArray id = QByteArray::number(FPagina->Apresentacoes().at(0).Precos.at(1).Id);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        // The changed price carries its id and version, the new one a null id and no version. The
        // closing bracket also proves that no other price follows them.
        const QByteArray esperado =
            "{\"id_produto_apresentacao_preco\":" + id +
            ",\"id_tabela_preco\":2,\"preco_venda\":\"11.2500\",\"tipo_formacao\":1,"
            "\"percentual_formacao\":\"0.0000\",\"custo_apresentacao_formacao\":\"10.00000000\","
            "\"desconto_maximo\":null,\"versao\":1,\"estado\":\"alterado\"},"
            "{\"id_produto_apresentacao_preco\":null,\"id_tabela_preco\":" +
            QByteArray::number(nova.Id) +
            ",\"preco_venda\":\"8.0000\",\"tipo_formacao\":1,\"percentual_formacao\":\"0.0000\","
            "\"custo_apresentacao_formacao\":\"10.00000000\",\"desconto_maximo\":null,"
            "\"estado\":\"novo\"}]";
        const QByteArray corpo = Pedidos("PUT").last().Corpo;
        QVERIFY2(corpo.contains(esperado), corpo.constData());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(Coluna(FPagina->grdPrecos, 0),
                 (QStringList{u"Tabela Varejo"_s, u"Tabela Atacado"_s, u"Tabela Nova"_s}));
    }

    // A code of a type the code dialog does not offer (a scale's, one the program does not know) is never
    // opened in it, where it would come back as a GTIN; it is saved as read, and it can be removed.
    void codigoDeTipoNaoOferecido_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        // Two ways of not being offered: a type that has a name, and below it the number 7, for
        // which the page shows "Desconhecido".
        QTest::newRow("balança") << int(TipoCodigoBalanca) << u"Balança"_s;
        QTest::newRow("desconhecido") << 7 << u"Desconhecido"_s;
    }
    void codigoDeTipoNaoOferecido()
    {
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        TDialogosRoteirizadosInstalados dialogos;
        const TProdutoAcessoRemoto produtos(FSessao->ClienteHTTP(), Contexto());
        // Product 1 is the one that the search for "café" opens further down; its first
        // presentation receives the code.
        const int idApresentacao = produtos.Obter(1).Apresentacoes.at(0).Id;
        // Written straight into the simulator's state, because the page offers no way to create a
        // code of these types. It must come before the product is opened, or the page would not
        // have read it.
        const int idCodigo = FSimulador->ComEstado([&](TEstadoSimulador &AEstado) {
            return GravarCodigoExternoSimulado(AEstado, FSessao->IdEmpresa(), idApresentacao, tipo,
                                               "2001234");
        });

        EditarProduto(u"café"_s);
        // The double click below needs the grid laid out on screen, so the section is opened
        // first.
        FPagina->SecaoCodigos()->Expandir();
        QCOMPARE(Coluna(FPagina->grdCodigos, 0), (QStringList{u"Interno"_s, texto}));
        FPagina->grdCodigos->setCurrentCell(1, 0);
        QVERIFY(!FPagina->btnAlterarCodigo->isEnabled());
        QVERIFY(FPagina->btnExcluirCodigo->isEnabled());
        // The disabled button is bypassed to reach the refusal itself, whose message names the
        // type.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { FPagina->GradeCodigos().Alterar(); }),
                 u"Códigos do tipo \"%1\" não podem ser alterados."_s.arg(texto));
        // Item views get their mouse events in the viewport, and visualItemRect is in the
        // viewport's coordinates, so the click lands in the middle of the code's row.
        QTest::mouseDClick(FPagina->grdCodigos->viewport(), Qt::LeftButton, {},
                           FPagina->grdCodigos->visualItemRect(FPagina->grdCodigos->item(1, 0)).center());
        // Had the double click opened the code dialog, it would be counted here, as no answer was
        // queued for it.
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);

        // Everything up to the state, so that both saves can be compared with the same text. The
        // version is 1 in both because the first save left the code unchanged.
        const QByteArray codigo = "{\"id_produto_codigo\":" + QByteArray::number(idCodigo) +
                                  ",\"tipo_codigo\":" + QByteArray::number(tipo) +
                                  ",\"codigo\":\"2001234\",\"principal\":false,\"ativo\":true,\"versao\":1,"
                                  "\"estado\":\"";
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        QVERIFY2(Pedidos("PUT").last().Corpo.contains(codigo + "sem_alteracao\"}]"),
                 Pedidos("PUT").last().Corpo.constData());

        Tecla(Qt::Key_F4);
        FPagina->grdCodigos->setCurrentCell(1, 0);
        // Queued before the click, since removing asks for confirmation.
        dialogos->ResponderSim();
        FPagina->btnExcluirCodigo->click();
        QCOMPARE(Coluna(FPagina->grdCodigos, 0), QStringList{u"Interno"_s});
        // A stored code leaves the grid but stays in the data, marked, because the save has to
        // tell the server to delete it.
        QCOMPARE(FPagina->Apresentacoes().at(0).Codigos.at(1).Estado, ecrExcluido);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(Pedidos("PUT").last().Corpo.contains(codigo + "excluido\"}]"),
                 Pedidos("PUT").last().Corpo.constData());
    }

    // Removing a stored presentation hides it and the save sends it deleted; one added since the product
    // was read simply leaves. The base presentation is never removed.
    void removerApresentacaoGuardadaOuNova()
    {
        TDialogosRoteirizadosInstalados dialogos;
        EditarProduto(u"café"_s);
        QCOMPARE(Coluna(FPagina->grdApresentacoes, 0), (QStringList{u"Unidade"_s, u"Caixa com 12"_s}));
        QCOMPARE(FPagina->SecaoApresentacoes()->Recolhida(), false);

        // The added presentation is of the new kind, so its removal can be compared with that of
        // the stored one below.
        ResponderApresentacao(*dialogos, u"L - Litro"_s, u"Garrafa"_s, u"2"_s);
        FPagina->btnAdicionarApresentacao->click();
        QCOMPARE(FPagina->Apresentacoes().size(), 3);
        QCOMPARE(FPagina->grdApresentacoes->currentRow(), 2);
        dialogos->ResponderSim();
        FPagina->btnExcluirApresentacao->click();
        QCOMPARE(FPagina->Apresentacoes().size(), 2);
        // The stored box is untouched by the removal of the new row after it.
        QCOMPARE(FPagina->Apresentacoes().at(1).Estado, earSemAlteracao);

        FPagina->grdApresentacoes->setCurrentCell(1, 0);
        dialogos->ResponderSim();
        FPagina->btnExcluirApresentacao->click();
        // The count does not fall this time: the row is hidden, not dropped. An index in this list
        // and a row of the grid can therefore differ once something was removed.
        QCOMPARE(FPagina->Apresentacoes().size(), 2);
        QCOMPARE(FPagina->Apresentacoes().at(1).Estado, earExcluida);
        QCOMPARE(Coluna(FPagina->grdApresentacoes, 0), QStringList{u"Unidade"_s});
        QCOMPARE(FPagina->GradeApresentacoes().Resumo(), u"1 apresentação"_s);
        // The detail goes back to the base, so prices, codes and cost do not stay on a removed
        // presentation.
        QCOMPARE(FPagina->IndiceApresentacaoDetalhe(), 0);
        const QList<TChamadaDialogo> perguntas = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta);
        QCOMPARE(perguntas.size(), 2);
        QCOMPARE(perguntas.last().Texto, u"Deseja remover a apresentação selecionada da lista?"_s);

        // The exception class differs from the one the price and code grids throw, and the
        // template argument has to name it.
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { FPagina->GradeApresentacoes().Remover(); }),
                 u"A apresentação principal não pode ser removida."_s);
        // Still the two questions from before: the base presentation is refused before the person
        // is asked anything.
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta).size(), 2);

        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const QByteArray corpo = Pedidos("PUT").last().Corpo;
        QVERIFY(corpo.contains("\"descricao_apresentacao\":\"Caixa com 12\",\"quantidade_unidade_base\":"
                               "\"12.000000\",\"apresentacao_base\":false,\"ativo\":true,\"versao\":1,"
                               "\"estado\":\"excluido\""));
        QVERIFY(!corpo.contains("Garrafa"));
        // After the save the page holds the product without the deleted presentation, so the mark
        // is gone as well.
        QCOMPARE(FPagina->RegistroAtual()->Apresentacoes.size(), 1);
    }

    // A presentation priced in every active table cannot take another price; a new price comes with the
    // default table while it is free, else with the first free one; a table is priced once.
    void tabelasDePreco()
    {
        TDialogosRoteirizadosInstalados dialogos;
        EditarProduto(u"café"_s);
        // The prices belong to the current presentation, named above the grid by its description
        // and internal code.
        QCOMPARE(FPagina->lblContextoPreco->text(), FPagina->Apresentacoes().at(0).Descricao + u" · "_s +
                                                        FPagina->Apresentacoes().at(0).CodigoInterno);
        QCOMPARE(Coluna(FPagina->grdPrecos, 0), QStringList{u"Tabela Varejo"_s});
        QCOMPARE(Coluna(FPagina->grdPrecos, 1), QStringList{u"R$ 10"_s});
        QCOMPARE(Coluna(FPagina->grdPrecos, 2), QStringList{u"Padrão da empresa"_s});
        QVERIFY(FPagina->btnAdicionarPreco->isEnabled());

        QString oferecida;
        ResponderPreco(*dialogos, u"9,5"_s, QString(), &oferecida);
        FPagina->btnAdicionarPreco->click();
        // The default table, Varejo, already has a price, so the dialog offers the first free one.
        QCOMPARE(oferecida, u"Tabela Atacado"_s);
        QCOMPARE(Coluna(FPagina->grdPrecos, 0), (QStringList{u"Tabela Varejo"_s, u"Tabela Atacado"_s}));
        QCOMPARE(FPagina->GradePrecos().Resumo(), u"2 preços"_s);
        QVERIFY(!FPagina->btnAdicionarPreco->isEnabled());
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { FPagina->GradePrecos().Adicionar(); }),
                 u"A apresentação já possui preço em todas as tabelas ativas."_s);

        // Moving the new price onto the table the other one uses is refused; the price stays as it was.
        FPagina->grdPrecos->setCurrentCell(1, 0);
        ResponderPreco(*dialogos, u"9,5"_s, u"Tabela Varejo"_s);
        // Alterar is called directly so that its exception can be caught here; the scripted dialog
        // has chosen the table of the other price.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { FPagina->GradePrecos().Alterar(); }),
                 u"A apresentação já possui preço nessa tabela."_s);
        QCOMPARE(FPagina->Apresentacoes().at(0).Precos.at(1).DescricaoTabelaPreco, u"Tabela Atacado"_s);

        // A new presentation has no price: the default table comes first.
        ResponderApresentacao(*dialogos, u"L - Litro"_s, u"Garrafa"_s, u"2"_s);
        FPagina->btnAdicionarApresentacao->click();
        // The new presentation became the current one, so the price grid is empty although the
        // first presentation has two prices.
        QCOMPARE(FPagina->GradePrecos().Resumo(), u"Nenhum preço informado"_s);
        ResponderPreco(*dialogos, u"20"_s, QString(), &oferecida);
        FPagina->btnAdicionarPreco->click();
        QCOMPARE(oferecida, u"Tabela Varejo"_s);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
        // With no dialog left unanswered and no answer left over, each queued answer met exactly
        // one dialog.
        QCOMPARE(dialogos->RespostasPendentes(), 0);
    }

    // The internal code is the system's: neither changed nor removed, its buttons off; a duplicate is a
    // code equal once trimmed, A to Z in either case.
    void codigoInternoProtegido()
    {
        TDialogosRoteirizadosInstalados dialogos;
        EditarProduto(u"café"_s);
        FPagina->SecaoCodigos()->Expandir();
        QCOMPARE(Coluna(FPagina->grdCodigos, 0), QStringList{u"Interno"_s});
        QVERIFY(FPagina->btnAdicionarCodigo->isEnabled());
        QVERIFY(!FPagina->btnAlterarCodigo->isEnabled());
        QVERIFY(!FPagina->btnExcluirCodigo->isEnabled());
        // The methods refuse on their own, each with its message, even when the disabled buttons
        // are bypassed.
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { FPagina->GradeCodigos().Alterar(); }),
                 u"O SKU interno é gerado e protegido pelo Quelvora."_s);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { FPagina->GradeCodigos().Remover(); }),
                 u"O SKU interno não pode ser removido."_s);

        ResponderCodigo(*dialogos, TipoCodigoAlternativo, u"ABC"_s);
        FPagina->btnAdicionarCodigo->click();
        QCOMPARE(FPagina->GradeCodigos().Resumo(), u"2 códigos"_s);
        // Unlike a presentation, a code just added does not become the current row, which is why
        // row 1 is chosen by hand further down.
        QCOMPARE(FPagina->grdCodigos->currentRow(), 0);
        // Trimmed and compared without regard to case, this is the "ABC" added above.
        ResponderCodigo(*dialogos, TipoCodigoAlternativo, u"  abc "_s);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { FPagina->GradeCodigos().Adicionar(); }),
                 u"Esse código já está na lista da apresentação."_s);
        QCOMPARE(FPagina->Apresentacoes().at(0).Codigos.size(), 2);

        // The new code may be changed and removed; removed, it leaves the list.
        FPagina->grdCodigos->setCurrentCell(1, 0);
        QVERIFY(FPagina->btnAlterarCodigo->isEnabled());
        QVERIFY(FPagina->btnExcluirCodigo->isEnabled());
        dialogos->ResponderSim();
        FPagina->btnExcluirCodigo->click();
        // Added since the product was read, the code leaves the data at once; a stored one would
        // stay, marked as removed.
        QCOMPARE(FPagina->Apresentacoes().at(0).Codigos.size(), 1);
        QCOMPARE(FPagina->GradeCodigos().Resumo(), u"1 código"_s);
    }

    // A product created with two presentations, their prices and a GTIN, edited and opened again, through
    // the keyboard and the item buttons; each save sends exactly these bytes.
    void produtoCriadoEditadoEReaberto()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Tecla(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        // The tests type into the description at once, as a person would after F2.
        QVERIFY(FPagina->edtDescricao->hasFocus());
        QCOMPARE(FPagina->TextoIdentificacao(), u"Novo produto"_s);
        // Typed keys are ASCII in QtTest; the accented letter is inserted as an input method would.
        QTest::keyClicks(FPagina->edtDescricao, u"Ch"_s);
        FPagina->edtDescricao->insert(u"á"_s);
        QTest::keyClicks(FPagina->edtDescricao, u" mate 250 g"_s);
        FPagina->cbxCategoria->setCurrentIndex(FPagina->cbxCategoria->findText(u"Alimentos"_s));
        QCOMPARE(FPagina->cbxCategoria->itemText(0), u"Sem categoria"_s);

        ResponderApresentacao(*dialogos, u"UN - Unidade"_s, u"Unidade"_s, u"1"_s);
        FPagina->btnAdicionarApresentacao->click();
        // Goes to the base presentation, current since it was added, and sets the reference cost
        // to 4.5.
        DigitarCusto(u"4,5"_s);
        ResponderPreco(*dialogos, u"7,9"_s, QString());
        FPagina->btnAdicionarPreco->click();

        ResponderApresentacao(*dialogos, u"CX - Caixa"_s, u"Caixa com 10"_s, u"10"_s);
        FPagina->btnAdicionarApresentacao->click();
        // 4.5 × 10 base units, with no cost typed on the box.
        QCOMPARE(FPagina->edtCustoApresentacao->text(), u"45"_s);
        // No table is named: the first price takes the default table and the second, 70, the one
        // still free. The order of the two calls decides which price goes where.
        ResponderPreco(*dialogos, u"75"_s, QString());
        FPagina->btnAdicionarPreco->click();
        ResponderPreco(*dialogos, u"70"_s, QString());
        FPagina->btnAdicionarPreco->click();
        // The code goes to the box, the current presentation, not to the base.
        ResponderCodigo(*dialogos, TipoCodigoGTIN, u"7891234567895"_s);
        FPagina->btnAdicionarCodigo->click();
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);

        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const TPedidoRecebido criacao = Pedidos("POST").last();
        QCOMPARE(criacao.Alvo, QByteArray("/v1/produtos"));
        // The whole body is compared, so a change in key order, number of decimals or escapes
        // fails here.
        QCOMPARE(criacao.Corpo, QByteArray(CorpoCriacao));
        const int id = FPagina->IdAtual();
        QVERIFY(id > 0);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Produto nº "_s + QString::number(id));
        QCOMPARE(Coluna(FPagina->grdApresentacoes, 0), (QStringList{u"Unidade"_s, u"Caixa com 10"_s}));
        // The placeholder has given way to the codes the server generated.
        QVERIFY(!Coluna(FPagina->grdApresentacoes, 4).contains(u"Gerado ao salvar"_s));

        // Editing: the box's price in the wholesale table and the short description change.
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QTest::keyClicks(FPagina->edtDescricaoReduzida, u"Mate 250"_s);
        FPagina->grdApresentacoes->setCurrentCell(1, 0);
        // Row 1 is the second table's price, 70; rows 0 and 1 follow the order in which the prices
        // were added.
        FPagina->grdPrecos->setCurrentCell(1, 0);
        ResponderPreco(*dialogos, u"68"_s, QString());
        FPagina->btnAlterarPreco->click();
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        const TPedidoRecebido alteracao = Pedidos("PUT").last();
        QCOMPARE(alteracao.Alvo, QByteArray("/v1/produtos/") + QByteArray::number(id));
        QCOMPARE(alteracao.Corpo, QByteArray(CorpoAlteracao));

        // Opened again from the list, as stored.
        Tecla(Qt::Key_Escape);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        FPagina->Filtros().edtPesquisa->setText(u"mate"_s);
        Tecla(Qt::Key_F5);
        QCOMPARE(FPagina->Registros().size(), 1);
        // Opens the row for viewing, not for editing.
        FPagina->grdResultadosDblClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(FPagina->edtDescricaoReduzida->text(), u"Mate 250"_s);
        QCOMPARE(FPagina->cbxCategoria->currentText(), u"Alimentos"_s);
        FPagina->grdApresentacoes->setCurrentCell(1, 0);
        QCOMPARE(Coluna(FPagina->grdPrecos, 1), (QStringList{u"R$ 75"_s, u"R$ 68"_s}));
        QCOMPARE(Coluna(FPagina->grdCodigos, 0), (QStringList{u"Interno"_s, u"GTIN / EAN"_s}));
        // Worked out again from the stored reference cost: 4.5 × 10.
        QCOMPARE(FPagina->edtCustoApresentacao->text(), u"45"_s);
        QCOMPARE(FPagina->Custo().CustoReferenciaBase.ParaTextoInvariante(), u"4.5"_s);
    }

    // A new product with variations needs its combinations and no code of its own; once stored, it belongs
    // to its grid and keeps what the grid shares.
    void produtoComVariacoes()
    {
        TDialogosRoteirizadosInstalados dialogos;
        // Saves and returns the last warning recorded so far, whenever it was given. It suits
        // saves that must be refused; one that succeeds would still return an older text.
        const auto avisoAoSalvar = [&] {
            Tecla(Qt::Key_S, Qt::ControlModifier);
            const QList<TChamadaDialogo> avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
            return avisos.isEmpty() ? QString() : avisos.last().Texto;
        };
        Tecla(Qt::Key_F2);
        QTest::keyClicks(FPagina->edtDescricao, u"Camiseta basica"_s);
        QCOMPARE(FPagina->lblResumoVariacoes->text(), u"Cadastro simples: será criado um único produto."_s);
        QVERIFY(!FPagina->btnConfigurarVariacoes->isEnabled());
        // Refusals come one at a time: first the missing presentation and, once there is one, the
        // missing combinations.
        QCOMPARE(avisoAoSalvar(), u"Adicione a apresentação principal do produto."_s);

        ResponderApresentacao(*dialogos, u"UN - Unidade"_s, u"Unidade"_s, u"1"_s);
        FPagina->btnAdicionarApresentacao->click();
        FPagina->chkTrabalharVariacoes->click();
        QVERIFY(FPagina->btnConfigurarVariacoes->isEnabled());
        QCOMPARE(FPagina->lblResumoVariacoes->text(),
                 u"Configure os atributos, opções e produtos que existem."_s);
        QCOMPARE(avisoAoSalvar(), u"Configure e selecione os produtos da grade."_s);

        dialogos->ResponderModal([](QDialog *ADialogo) {
            auto *dialogo = static_cast<TProdutoVariacoesForm *>(ADialogo);
            // Takes the first two attributes of the list, whatever they are; each must be current
            // before it is added.
            for (int linha = 0; linha < 2; ++linha) {
                dialogo->lstAtributos->setCurrentRow(linha);
                dialogo->AdicionarAtributo();
            }
            // Combinations are made from the attributes added so far, so this follows the loop and
            // precedes confirming.
            dialogo->GerarCombinacoes();
            dialogo->AntesDeConfirmar();
            return int(QDialog::Accepted);
        });
        FPagina->btnConfigurarVariacoes->click();
        QCOMPARE(FPagina->lblResumoVariacoes->text(), u"2 atributos e 9 produtos selecionados."_s);
        // Typed after the grid was configured, to show that the combinations follow later changes
        // to the description.
        QTest::keyClicks(FPagina->edtDescricao, u" lisa"_s);
        // An empty list would pass this loop unnoticed; the nine products checked above rule that
        // out.
        for (const TProdutoModeloCombinacao &combinacao : FPagina->ModeloGravacao().Combinacoes)
            QVERIFY2(combinacao.DescricaoProduto.startsWith(u"Camiseta basica lisa - "_s),
                     qPrintable(combinacao.DescricaoProduto));

        ResponderCodigo(*dialogos, TipoCodigoGTIN, u"7891234567895"_s);
        FPagina->btnAdicionarCodigo->click();
        QCOMPARE(avisoAoSalvar(),
                 u"Códigos GTIN e alternativos são individuais por variação. Informe-os depois "
                 u"em cada produto criado."_s);
        // The product is not stored and has no internal code yet, so the GTIN is the only code
        // there is to remove.
        dialogos->ResponderSim();
        FPagina->btnExcluirCodigo->click();
        // The lambda cannot tell a new warning from an old one, so the accepted save is recognised
        // by this number staying the same.
        const int avisos = static_cast<int>(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size());
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), avisos);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QVERIFY(Pedidos("POST").last().Corpo.contains("\"modelo\":{\"trabalha_variacoes\":true,"));
        QCOMPARE(FPagina->lblResumoVariacoes->text(),
                 u"Grade com 2 atributos e 9 produtos; este cadastro edita o produto concreto."_s);

        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        // The description belongs to this product alone. The short description, application, note,
        // category and brand are shared by the grid and locked, while lot control, presentations
        // and prices stay open.
        QVERIFY(!FPagina->edtDescricao->isReadOnly());
        QVERIFY(FPagina->edtDescricaoReduzida->isReadOnly());
        QVERIFY(FPagina->edtAplicacao->isReadOnly());
        QVERIFY(FPagina->mmoObservacao->isReadOnly());
        QVERIFY(!FPagina->cbxCategoria->isEnabled());
        QVERIFY(!FPagina->cbxMarca->isEnabled());
        QVERIFY(FPagina->chkControlaLote->isEnabled());
        QVERIFY(!FPagina->chkTrabalharVariacoes->isEnabled());
        QVERIFY(!FPagina->btnConfigurarVariacoes->isEnabled());
        QVERIFY(FPagina->btnAdicionarApresentacao->isEnabled());
        QVERIFY(FPagina->btnAdicionarPreco->isEnabled());
    }

    // Texts longer than the fields were ever meant for, once stored, come back whole: shown as read, and a
    // save that changes nothing sends them byte for byte, the note's no-break space and CR LF included.
    void textosLongosVoltamInteiros()
    {
        TDialogosRoteirizadosInstalados dialogos;
        // Builds a text of exactly ATamanho characters from a 25-character block and ends it with
        // a full stop. Three blocks make 75 characters and end in a blank, so without the stop a
        // trimmed text could not be told from a cut one.
        const auto texto = [](int ATamanho) {
            QString repetido;
            while (repetido.size() < ATamanho)
                repetido += u"Blend especial do lote 7 "_s;
            return repetido.left(ATamanho - 1) + u'.';
        };
        const QString descricao = texto(141), reduzida = texto(75), aplicacao = texto(130);
        EditarProduto(u"café"_s);
        FPagina->edtDescricao->setText(descricao);
        FPagina->edtDescricaoReduzida->setText(reduzida);
        FPagina->edtAplicacao->setText(aplicacao);
        // Blanks at both ends, a no-break space and a CR LF are each easy to lose in an editor or
        // when trimming, and all of them must survive.
        const QString observacao = u"  Port\u00E3o\u00A02\r\nfundos  "_s;
        FPagina->mmoObservacao->DefinirTexto(observacao);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        Tecla(Qt::Key_Escape);

        // The first 20 characters are enough to find the product by its new description.
        FPagina->Filtros().edtPesquisa->setText(descricao.left(20));
        Tecla(Qt::Key_F5);
        QCOMPARE(FPagina->Registros().size(), 1);
        FPagina->grdResultadosDblClick();
        QCOMPARE(FPagina->edtDescricao->text(), descricao);
        QCOMPARE(FPagina->edtDescricaoReduzida->text(), reduzida);
        QCOMPARE(FPagina->edtAplicacao->text(), aplicacao);
        QCOMPARE(FPagina->mmoObservacao->Texto(), observacao);
        // The first save already sent a PUT, so the second is proved by the count growing by one.
        const int antes = static_cast<int>(Pedidos("PUT").size());
        Tecla(Qt::Key_F4);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        // Saving with nothing changed still sends the product whole, which is what lets the stored
        // texts be compared.
        QCOMPARE(Pedidos("PUT").size(), antes + 1);
        const QByteArray textos = "\"descricao_produto\":\"" + descricao.toLatin1() +
                                  "\",\"descricao_reduzida\":\"" + reduzida.toLatin1() +
                                  "\",\"descricao_aplicacao\":\"" + aplicacao.toLatin1() +
                                  "\",\"observacao\":\"  Port\\u00E3o\\u00A02\\u000D\\u000Afundos  \",";
        QVERIFY2(Pedidos("PUT").last().Corpo.contains(textos), Pedidos("PUT").last().Corpo.constData());
    }

    // A category made inactive after the product took it stays in the edit list, marked, and a save keeps
    // it; Cancelar reads the product again and drops every change to its items.
    void categoriaInativaECancelar()
    {
        TDialogosRoteirizadosInstalados dialogos;
        const TCategoriaProdutoAcessoRemoto categorias(FSessao->ClienteHTTP(), Contexto());
        const TCategoriaProduto alimentos = categorias.Obter(1);
        // Made through another client before the product is opened, so the page reads a category
        // that is already inactive. The description and version just read go back unchanged.
        categorias.Atualizar(1, {0, alimentos.Descricao, false, alimentos.Versao});

        EditarProduto(u"café"_s);
        QCOMPARE(FPagina->cbxCategoria->currentText(), u"Alimentos (inativa)"_s);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Produto nº 1"_s);
        dialogos->ResponderSim();
        // Removing a stored presentation gives Cancelar something to undo.
        FPagina->grdApresentacoes->setCurrentCell(1, 0);
        FPagina->btnExcluirApresentacao->click();
        QCOMPARE(Coluna(FPagina->grdApresentacoes, 0), QStringList{u"Unidade"_s});
        FPagina->findChild<TBotao *>(u"btnCancelar"_s)->click();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(Coluna(FPagina->grdApresentacoes, 0), (QStringList{u"Unidade"_s, u"Caixa com 12"_s}));
        // The mark of removal went too, so the next save sends the presentation as unchanged.
        QCOMPARE(FPagina->Apresentacoes().at(1).Estado, earSemAlteracao);

        Tecla(Qt::Key_F4);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso).size(), 0);
        // The id at the start of the body shows that the inactive category was neither cleared nor
        // replaced.
        QVERIFY(Pedidos("PUT").last().Corpo.startsWith("{\"id_categoria_produto\":1,"));
        QCOMPARE(FPagina->cbxCategoria->currentText(), u"Alimentos (inativa)"_s);
    }

public:
    // Declared without a size, which comes from the text given after the class.
    static const char CorpoCriacao[];
    static const char CorpoAlteracao[];
};

const char TTesteProdutoForm::CorpoCriacao[] =
    R"json({"id_categoria_produto":1,"id_marca_produto":null,"descricao_produto":"Ch\u00E1 mate 250 g",)json"
    R"json("descricao_reduzida":"","descricao_aplicacao":"","observacao":"",)json"
    R"json("empresa":{"ativo":true,"permite_compra":true,"permite_venda":true,)json"
    R"json("controla_estoque":true,"controla_lote":false,"controla_validade":false,)json"
    R"json("controla_numero_serie":false},"custo":{"custo_referencia_base":"4.50000000"},)json"
    R"json("apresentacoes":[{"id_produto_apresentacao":null,"id_unidade_medida":1,)json"
    R"json("descricao_apresentacao":"Unidade","quantidade_unidade_base":"1.000000",)json"
    R"json("apresentacao_base":true,"ativo":true,"estado":"novo","codigos":[],)json"
    R"json("precos":[{"id_produto_apresentacao_preco":null,"id_tabela_preco":1,)json"
    R"json("preco_venda":"7.9000","tipo_formacao":1,"percentual_formacao":"0.0000",)json"
    R"json("custo_apresentacao_formacao":"4.50000000","desconto_maximo":null,)json"
    R"json("estado":"novo"}]},{"id_produto_apresentacao":null,"id_unidade_medida":4,)json"
    R"json("descricao_apresentacao":"Caixa com 10","quantidade_unidade_base":"10.000000",)json"
    R"json("apresentacao_base":false,"ativo":true,"estado":"novo","codigos":[{"id_produto_codigo":null,)json"
    R"json("tipo_codigo":2,"codigo":"7891234567895","principal":false,"ativo":true,)json"
    R"json("estado":"novo"}],"precos":[{"id_produto_apresentacao_preco":null,)json"
    R"json("id_tabela_preco":1,"preco_venda":"75.0000","tipo_formacao":1,)json"
    R"json("percentual_formacao":"0.0000","custo_apresentacao_formacao":"45.00000000",)json"
    R"json("desconto_maximo":null,"estado":"novo"},{"id_produto_apresentacao_preco":null,)json"
    R"json("id_tabela_preco":2,"preco_venda":"70.0000","tipo_formacao":1,)json"
    R"json("percentual_formacao":"0.0000","custo_apresentacao_formacao":"45.00000000",)json"
    R"json("desconto_maximo":null,"estado":"novo"}]}]})json";
// Ids and SKU numbers come from the simulator and hold only while its initial data and its order
// of storing a product stay the same: presentation 59 with code 60 and price 61, then 62 with 63
// to 66. Stored items carry a version; only price 66 is "alterado", beside the new short
// description.
const char TTesteProdutoForm::CorpoAlteracao[] =
    R"json({"id_categoria_produto":1,"id_marca_produto":null,"descricao_produto":"Ch\u00E1 mate 250 g",)json"
    R"json("descricao_reduzida":"Mate 250","descricao_aplicacao":"","observacao":"",)json"
    R"json("versao":1,"empresa":{"ativo":true,"permite_compra":true,"permite_venda":true,)json"
    R"json("controla_estoque":true,"controla_lote":false,"controla_validade":false,)json"
    R"json("controla_numero_serie":false,"versao":1},"custo":{"custo_referencia_base":"4.50000000",)json"
    R"json("versao":1},"apresentacoes":[{"id_produto_apresentacao":59,"id_unidade_medida":1,)json"
    R"json("descricao_apresentacao":"Unidade","quantidade_unidade_base":"1.000000",)json"
    R"json("apresentacao_base":true,"ativo":true,"versao":1,"estado":"sem_alteracao",)json"
    R"json("codigos":[{"id_produto_codigo":60,"tipo_codigo":1,"codigo":"SKU000019",)json"
    R"json("principal":true,"ativo":true,"versao":1,"estado":"sem_alteracao"}],)json"
    R"json("precos":[{"id_produto_apresentacao_preco":61,"id_tabela_preco":1,)json"
    R"json("preco_venda":"7.9000","tipo_formacao":1,"percentual_formacao":"0.0000",)json"
    R"json("custo_apresentacao_formacao":"4.50000000","desconto_maximo":null,)json"
    R"json("versao":1,"estado":"sem_alteracao"}]},{"id_produto_apresentacao":62,)json"
    R"json("id_unidade_medida":4,"descricao_apresentacao":"Caixa com 10",)json"
    R"json("quantidade_unidade_base":"10.000000","apresentacao_base":false,)json"
    R"json("ativo":true,"versao":1,"estado":"sem_alteracao","codigos":[{"id_produto_codigo":63,)json"
    R"json("tipo_codigo":1,"codigo":"SKU000020","principal":true,"ativo":true,)json"
    R"json("versao":1,"estado":"sem_alteracao"},{"id_produto_codigo":64,)json"
    R"json("tipo_codigo":2,"codigo":"7891234567895","principal":false,"ativo":true,)json"
    R"json("versao":1,"estado":"sem_alteracao"}],"precos":[{"id_produto_apresentacao_preco":65,)json"
    R"json("id_tabela_preco":1,"preco_venda":"75.0000","tipo_formacao":1,)json"
    R"json("percentual_formacao":"0.0000","custo_apresentacao_formacao":"45.00000000",)json"
    R"json("desconto_maximo":null,"versao":1,"estado":"sem_alteracao"},)json"
    R"json({"id_produto_apresentacao_preco":66,)json"
    R"json("id_tabela_preco":2,"preco_venda":"68.0000","tipo_formacao":1,)json"
    R"json("percentual_formacao":"0.0000","custo_apresentacao_formacao":"45.00000000",)json"
    R"json("desconto_maximo":null,"versao":1,"estado":"alterado"}]}]})json";

// The macro supplies the function's head, including the argc and argv used below.
QUELVORA_PRINCIPAL_DE_TESTE(tst_produto_form)
{
    // The numbers the page shows follow the regional settings; these tests read them as a Brazilian
    // machine shows them.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    // Created after the locale variable is set, so that nothing in the application reads the
    // machine's own settings first.
    TAplicacao aplicacao(argc, argv);
    // A fixed 96 dpi keeps font and widget sizes independent of the screen, which the pixel checks
    // on the filters need.
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    // Declared after the application, so it is destroyed before it; a page still held by the tests
    // needs a living application.
    TTesteProdutoForm testes;
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_produto_form

#include "tst_produto_form.moc"
