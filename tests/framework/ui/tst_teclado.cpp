// The keyboard of the auxiliary dialog and the CRUD page, worked as a person does: keys sent to whatever
// control has the focus, on real fields, with the page inside a window that has controls of its own around
// it.

#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/form_base_auxiliar.h"
#include "framework/ui/form_base_crud.h"
#include "framework/ui/painel.h"
#include "framework/ui/validacao.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace tst_teclado {

namespace {

// Name, marks, type, a 2 x 2 grid, notes: one control of every kind that treats Enter or Tab its own way.
class TDialogoTeclado final : public TfrmFormBaseAuxiliar
{
public:
    using TfrmFormBaseAuxiliar::TfrmFormBaseAuxiliar;

    // Raised by AntesDeConfirmar alone, so a case can tell a dialog confirmed once from one not
    // confirmed or confirmed twice.
    int Confirmacoes = 0;

protected:
    // The order in which the fields are added is part of the test: from grdItens, Tab is expected
    // on memObs (added after it) and Shift+Tab on cboTipo (added before it). Moving a field means
    // changing those cases too.
    void CriarControles() override
    {
        TfrmFormBaseAuxiliar::CriarControles();
        setWindowTitle(QStringLiteral("Item"));
        auto *leiaute = new QVBoxLayout(pnlConteudoPrincipal());
        leiaute->addWidget(Nomeado(new TCampoTexto, "edtNome"));
        leiaute->addWidget(Nomeado(new TCampoMarcacao(QStringLiteral("Ativo")), "chkAtivo"));
        auto *tipo = Nomeado(new TCampoLista, "cboTipo");
        tipo->addItems({QStringLiteral("Unidade"), QStringLiteral("Caixa")});
        leiaute->addWidget(tipo);
        auto *grade = Nomeado(new QTableWidget(2, 2), "grdItens");
        // On the first of four cells, Qt's usual Tab handling still has a next cell to go to, so
        // focus on memObs after a single Tab proves that the grid gave the key up.
        grade->setCurrentCell(0, 0);
        leiaute->addWidget(grade);
        leiaute->addWidget(Nomeado(new TCampoTextoLongo, "memObs"));
    }
    void AntesDeConfirmar() override { ++Confirmacoes; }
};

// A register over a list of names: a filter, one section with a name, notes and a mark.
class TPaginaTeclado final : public TfrmBaseCrud
{
public:
    using TfrmBaseCrud::MudarEstado;
    using TfrmBaseCrud::TfrmBaseCrud;

    // The page's whole store: searching lists it, saving appends to it and deleting takes the
    // first name off. Each case builds a new page, so no change reaches the next case.
    QStringList Registros{QStringLiteral("Primeiro"), QStringLiteral("Segundo")};
    // Counts searches from any source. The F5 case expects exactly 2, one from its preparation and
    // one from the key, so a search started by Voltar itself would fail it.
    int Pesquisas = 0;

protected:
    // The filter goes straight into the filter panel with fixed geometry, while the fields go in
    // as one section. chkAtivo is added last because a case starts there to see where Tab goes
    // after the last field.
    void CriarControles() override
    {
        TfrmBaseCrud::CriarControles();
        auto *filtro = Nomeado(new TCampoTexto(pnlFiltros), "edtFiltro");
        filtro->setGeometry(8, 40, 300, 32);
        auto *secao = new QWidget(AreaEdicao());
        auto *leiaute = new QVBoxLayout(secao);
        leiaute->addWidget(Nomeado(new TCampoTexto, "edtNome"));
        leiaute->addWidget(Nomeado(new TCampoTextoLongo, "memObs"));
        leiaute->addWidget(Nomeado(new TCampoMarcacao(QStringLiteral("Ativo")), "chkAtivo"));
        AdicionarSecaoEdicao(secao);
    }
    // Must run once the fields exist: findChild gives null for a name not found, and
    // CampoObrigatorio answers a null control with an exception. Because of this rule, Incluindo
    // has to type a name before a case can save.
    void ConfigurarValidacao() override
    {
        TfrmBaseCrud::ConfigurarValidacao();
        Validacao()->CampoObrigatorio(findChild<QLineEdit *>(QStringLiteral("edtNome")),
                                      QStringLiteral("Informe o nome."));
    }
    // Fills only column 1 and leaves column 0 without items. On a repeated search setItem replaces
    // the earlier items, which the table deletes itself.
    void PesquisarPagina() override
    {
        ++Pesquisas;
        grdResultados->setRowCount(static_cast<int>(Registros.size()));
        for (int i = 0; i < Registros.size(); ++i)
            grdResultados->setItem(i, 1, new QTableWidgetItem(Registros.at(i)));
        // Leaves a current row behind, so the double click that Visualizando imitates has a record
        // to open.
        grdResultados->setCurrentCell(0, 1);
    }
    // Loads the first record whatever row is current; value(0) gives an empty text instead of
    // failing when the list is empty.
    void CarregarRegistro() override
    {
        findChild<QLineEdit *>(QStringLiteral("edtNome"))->setText(Registros.value(0));
    }
    // Appends whatever edtNome holds: after Incluindo, the two starting names become three, with
    // "Terceiro" at the end.
    void SalvarRegistro() override
    {
        Registros.append(findChild<QLineEdit *>(QStringLiteral("edtNome"))->text());
    }
    // Removes the same record that CarregarRegistro shows, the first one, and needs a list that is
    // not empty. The page goes back to browsing before the search, so the list is filled again in
    // the state that displays it.
    void ExcluirRegistro() override
    {
        Registros.removeFirst();
        MudarEstado(ecNavegando);
        btnPesquisarClick();
    }
};

// The window around the page: a field before it (as the side menu stands before the tabs), so focus that
// leaves the page lands somewhere a key means nothing to the page.
struct TJanelaComPagina
{
    // Owns the rest: the field and the page become its children, so destroying this struct deletes
    // both and the two pointers below must not be deleted by hand.
    QWidget Janela;
    QLineEdit *Fora = nullptr;
    TPaginaTeclado *Pagina = nullptr;

    TJanelaComPagina()
    {
        auto *leiaute = new QHBoxLayout(&Janela);
        // Created and laid out before the page, so it also comes first in the window's focus
        // order. A Tab that runs out of the page can land here, and the test then fails.
        Fora = Nomeado(new QLineEdit(&Janela), "edtFora");
        leiaute->addWidget(Fora);
        Pagina = CriarFormulario<TPaginaTeclado>();
        // Makes the form a plain child widget instead of a window, so it shares one window, and
        // one focus, with edtFora.
        Pagina->setWindowFlags(Qt::Widget);
        leiaute->addWidget(Pagina, 1);
        Janela.resize(1200, 700);
    }
};

enum class TTela
{
    Dialogo,
    Pagina
};

// One key press. The modifiers default to none, which lets a case write just {Qt::Key_F4}.
struct TTecla
{
    int Tecla = 0;
    Qt::KeyboardModifiers Modificadores = Qt::NoModifier;
};

// What a case's functions work on. Just one of the two pointers is set, according to the case's
// screen, and neither owns its object; Pagina() gives null in a dialog case.
struct TCenario
{
    TDialogoTeclado *Dialogo = nullptr;
    TJanelaComPagina *Janela = nullptr;
    TPaginaTeclado *Pagina() const { return Janela ? Janela->Pagina : nullptr; }
};

// One row of the table, played in this order: Preparar, focus on Inicio, the keys, FocoEsperado,
// then Conferir. An empty function or a null focus name skips that step.
struct TCasoTeclado
{
    const char *Nome;
    TTela Tela;
    // Brings the page to the state of the case (nothing for the dialog).
    std::function<void(TCenario &)> Preparar;
    // Object name of the control that gets the focus before the first key. It is looked up inside
    // the dialog or the page, so edtFora cannot be named here.
    const char *Inicio;
    // Each key goes to the control focused at that moment, so in {Enter, Esc} the Esc is received
    // wherever the Enter left the focus.
    QList<TTecla> Teclas;
    // The control that has the focus after the keys; null when the case looks at something else.
    const char *FocoEsperado;
    // Empty when the outcome is right, else what is wrong.
    std::function<QString(TCenario &)> Conferir;
};

const TTecla Enter{Qt::Key_Return};
const TTecla Esc{Qt::Key_Escape};
const TTecla Tab{Qt::Key_Tab};
// Qt reports Shift+Tab as its own key, Key_Backtab, with Shift still set; Key_Tab with Shift would
// not be what a keyboard sends.
const TTecla ShiftTab{Qt::Key_Backtab, Qt::ShiftModifier};

// Turns a condition into the answer Conferir must give: an empty text when it holds, the message
// when it does not.
QString Exigir(bool ACondicao, const char *AMensagem)
{
    return ACondicao ? QString() : QString::fromUtf8(AMensagem);
}

// Both halves are needed: a cancelled dialog has no confirmation but is closed, and one that ran
// its confirmation without closing is still visible.
QString DialogoAbertoSemConfirmar(TCenario &ACenario)
{
    return Exigir(ACenario.Dialogo->isVisible() && ACenario.Dialogo->Confirmacoes == 0,
                  "the dialog must stay open and unconfirmed");
}

// Looks at the state after the last key only. In "Ctrl+S, F4" the first key may leave the focus
// anywhere, and ecEditando shows that the page still heard the second.
QString EstadoFinal(TCenario &ACenario, TEstadoCrud AEstado)
{
    return Exigir(ACenario.Pagina()->EstadoCrud() == AEstado, "the page's key did not act");
}

// Types the name because it is required: with it empty, Ctrl+S or Enter on Salvar would be refused
// and the keys after it would start from the wrong state.
void Incluindo(TCenario &ACenario)
{
    ACenario.Pagina()->btnNovoClick();
    ACenario.Pagina()->findChild<QLineEdit *>(QStringLiteral("edtNome"))->setText(QStringLiteral("Terceiro"));
}

// Searches first so there is a row to open. This counts as one search in Pesquisas.
void Visualizando(TCenario &ACenario)
{
    ACenario.Pagina()->btnPesquisarClick();
    ACenario.Pagina()->grdResultadosDblClick();
}

// Goes through Visualizando, since a record is edited after it has been opened.
void Editando(TCenario &ACenario)
{
    Visualizando(ACenario);
    ACenario.Pagina()->btnEditarClick();
}

// Built once, on the first call. The data function and the test both read this list, so an index
// given by one is valid in the other.
const QList<TCasoTeclado> &CasosTeclado()
{
    static const QList<TCasoTeclado> Casos = {
        {"diálogo: Enter na marcação não confirma",
         TTela::Dialogo,
         {},
         "chkAtivo",
         {Enter},
         "chkAtivo",
         DialogoAbertoSemConfirmar},
        {"diálogo: Enter na grade não confirma",
         TTela::Dialogo,
         {},
         "grdItens",
         {Enter},
         "grdItens",
         DialogoAbertoSemConfirmar},
        {"diálogo: Esc não cancela",
         TTela::Dialogo,
         {},
         "edtNome",
         {Esc},
         "edtNome",
         DialogoAbertoSemConfirmar},
        {"diálogo: Enter em Confirmar confirma",
         TTela::Dialogo,
         {},
         "btnConfirmar",
         {Enter},
         nullptr,
         [](TCenario &C) {
             // Three signs together: closed, accepted, and counted once, so an Enter handled both
             // by the button and by the dialog would show up as 2.
             return Exigir(!C.Dialogo->isVisible() && C.Dialogo->result() == QDialog::Accepted &&
                               C.Dialogo->Confirmacoes == 1,
                           "Enter on Confirmar must confirm once");
         }},
        {"diálogo: Enter em Cancelar cancela",
         TTela::Dialogo,
         {},
         "btnCancelar",
         {Enter},
         nullptr,
         [](TCenario &C) {
             // result() is already Rejected in a dialog that was never closed, so isVisible() is
             // what proves that the key acted.
             return Exigir(!C.Dialogo->isVisible() && C.Dialogo->result() == QDialog::Rejected &&
                               C.Dialogo->Confirmacoes == 0,
                           "Enter on Cancelar must cancel");
         }},
        {"diálogo: Tab sai da grade", TTela::Dialogo, {}, "grdItens", {Tab}, "memObs", {}},
        {"diálogo: Shift+Tab sai da grade", TTela::Dialogo, {}, "grdItens", {ShiftTab}, "cboTipo", {}},
        {"diálogo: Tab no texto longo passa ao próximo",
         TTela::Dialogo,
         {},
         "memObs",
         {Tab},
         "btnConfirmar",
         [](TCenario &C) {
             // The focus alone would not reveal a tab character inserted before the focus moved
             // on, so the text is checked as well.
             return Exigir(!C.Dialogo->findChild<QPlainTextEdit *>(QStringLiteral("memObs"))
                                ->toPlainText()
                                .contains(QLatin1Char('\t')),
                           "a tab character was typed");
         }},
        {"página: Tab do filtro segue pelos controles da página",
         TTela::Pagina,
         {},
         "edtFiltro",
         {Tab},
         "btnPesquisar",
         {}},
        {"página: Tab sai da grade de resultados",
         TTela::Pagina,
         [](TCenario &C) { C.Pagina()->btnPesquisarClick(); },
         "grdResultados",
         {Tab},
         "btnNovo",
         {}},
        {"página: Tab do último campo não para na área de rolagem",
         TTela::Pagina,
         Incluindo,
         "chkAtivo",
         {Tab},
         "btnSalvar",
         {}},
        {"página: Ctrl+S salva e F4 edita sem clique",
         TTela::Pagina,
         Incluindo,
         "edtNome",
         {{Qt::Key_S, Qt::ControlModifier}, {Qt::Key_F4}},
         nullptr,
         [](TCenario &C) { return EstadoFinal(C, ecEditando); }},
        {"página: Enter em Salvar, Esc volta e F2 inclui",
         TTela::Pagina,
         Incluindo,
         "btnSalvar",
         {Enter, Esc, {Qt::Key_F2}},
         nullptr,
         [](TCenario &C) { return EstadoFinal(C, ecIncluindo); }},
        {"página: Enter em Cancelar e Esc volta à lista",
         TTela::Pagina,
         Editando,
         "btnCancelar",
         {Enter, Esc},
         nullptr,
         [](TCenario &C) { return EstadoFinal(C, ecNavegando); }},
        {"página: Enter em Voltar e F5 pesquisa",
         TTela::Pagina,
         Visualizando,
         "btnVoltar",
         {Enter, {Qt::Key_F5}},
         nullptr,
         [](TCenario &C) {
             // The preparation searched once and F5 must add one more: 1 + 1 = 2.
             return Exigir(C.Pagina()->EstadoCrud() == ecNavegando && C.Pagina()->Pesquisas == 2,
                           "F5 did not search after Voltar");
         }},
        {"página: Enter em Excluir e F2 inclui",
         TTela::Pagina,
         Visualizando,
         "btnExcluir",
         {Enter, {Qt::Key_F2}},
         nullptr,
         [](TCenario &C) { return EstadoFinal(C, ecIncluindo); }},
    };
    return Casos;
}

} // namespace

class TTesteTeclado final : public QObject
{
    Q_OBJECT

private slots:
    // Only the index travels through QtTest's table; teclado() picks the functions and key lists
    // from the same static list.
    void teclado_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosTeclado().size(); ++i)
            QTest::newRow(CasosTeclado().at(i).Nome) << i;
    }

    void teclado()
    {
        QFETCH(int, caso);
        const TCasoTeclado &Caso = CasosTeclado().at(caso);

        TCenario cenario;
        // These own the screen, so it is deleted on every way out, including a failed check, which
        // returns from the middle of the function.
        std::unique_ptr<TDialogoTeclado> dialogo;
        std::unique_ptr<TJanelaComPagina> janela;
        QWidget *tela = nullptr;
        QWidget *raiz = nullptr; // where the controls are looked up
        if (Caso.Tela == TTela::Dialogo) {
            dialogo.reset(CriarFormulario<TDialogoTeclado>());
            cenario.Dialogo = dialogo.get();
            tela = raiz = dialogo.get();
        } else {
            janela = std::make_unique<TJanelaComPagina>();
            cenario.Janela = janela.get();
            tela = &janela->Janela;
            raiz = janela->Pagina;
        }
        // The window must be shown and active before any focus is set, because focusWidget()
        // reports a control only in the active window.
        tela->show();
        QApplication::setActiveWindow(tela);
        QVERIFY(QTest::qWaitForWindowActive(tela));
        if (Caso.Preparar)
            Caso.Preparar(cenario);

        auto *inicio = raiz->findChild<QWidget *>(QString::fromLatin1(Caso.Inicio));
        QVERIFY(inicio);
        inicio->setFocus(Qt::OtherFocusReason);
        // Waits for the focus to arrive, and fails here when the control cannot take it, so keys
        // are not sent to the wrong control.
        QTRY_COMPARE(QApplication::focusWidget(), inicio);

        for (const TTecla &tecla : Caso.Teclas) {
            // Asked again for every key, because the previous one may have moved the focus. With
            // no focused control the key goes to the window.
            QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : tela;
            QTest::keyClick(alvo, static_cast<Qt::Key>(tecla.Tecla), tecla.Modificadores);
        }

        if (Caso.FocoEsperado) {
            QWidget *foco = QApplication::focusWidget();
            QVERIFY2(foco, "nothing has the focus");
            QCOMPARE(foco->objectName(), QString::fromLatin1(Caso.FocoEsperado));
        }
        // Holds for every page case, even one that names no expected focus. isAncestorOf is false
        // for the page itself, so that is accepted separately; edtFora or no focus at all fails.
        if (Caso.Tela == TTela::Pagina) {
            QWidget *foco = QApplication::focusWidget();
            QVERIFY2(foco && (foco == raiz || raiz->isAncestorOf(foco)),
                     qPrintable(QStringLiteral("the focus left the page for %1")
                                    .arg(foco ? foco->objectName() : QStringLiteral("nothing"))));
        }
        if (Caso.Conferir) {
            const QString falha = Caso.Conferir(cenario);
            QVERIFY2(falha.isEmpty(), qPrintable(falha));
        }
    }

    // A list filled by adding items waits for a choice, editable or not, so a required choice is never made
    // unasked; a filler that selects on purpose keeps its selection.
    void listaSemSelecaoInicial_data()
    {
        QTest::addColumn<bool>("editavel");
        QTest::addColumn<bool>("porId");
        QTest::addColumn<int>("indice");

        QTest::newRow("itens adicionados") << false << false << -1;
        QTest::newRow("itens adicionados, editável") << true << false << -1;
        QTest::newRow("PreencherComboPorId seleciona o primeiro") << false << true << 0;
        QTest::newRow("PreencherComboPorId, editável") << true << true << 0;
    }

    void listaSemSelecaoInicial()
    {
        QFETCH(bool, editavel);
        QFETCH(bool, porId);
        QFETCH(int, indice);

        // The list lives in a real dialog's panel, and the same dialog is handed to the validation
        // further down.
        TDialogoTeclado dialogo;
        dialogo.Inicializar();
        auto *lista = new TCampoLista(dialogo.pnlConteudoPrincipal());
        // Set before the items are added, because an editable list must also come out of the
        // filling with nothing chosen and an empty text.
        lista->setEditable(editavel);
        if (porId)
            PreencherComboPorId(lista, {{7, QStringLiteral("Caixa")}, {9, QStringLiteral("Fardo")}});
        else
            lista->addItems({QStringLiteral("Caixa"), QStringLiteral("Fardo")});
        QCOMPARE(lista->currentIndex(), indice);
        QCOMPARE(lista->currentText(), indice < 0 ? QString() : QStringLiteral("Caixa"));

        TValidacao validacao(&dialogo);
        validacao.SelecaoObrigatoria(lista, QStringLiteral("Selecione a unidade."));
        // Ties both behaviours together: the required choice is refused exactly when the filling
        // left index -1.
        QCOMPARE(validacao.Validar(), indice >= 0);
        // Emptying and filling again must also wait for a choice, even where PreencherComboPorId
        // had selected an item before.
        lista->clear();
        lista->addItem(QStringLiteral("Pacote"));
        QCOMPARE(lista->currentIndex(), -1);
    }
};

QUELVORA_TESTE_MAIN(tst_teclado, TTesteTeclado)

} // namespace tst_teclado

#include "tst_teclado.moc"
