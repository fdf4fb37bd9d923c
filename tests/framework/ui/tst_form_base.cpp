/*
 * Exercises the base form through real widgets and simulated input, using small forms derived from
 * it that hold just the controls a test needs. CriarFormulario hands each test a form whose
 * creation steps have already run, and the test then shows it, presses keys or calls ValidarCampos
 * and checks focus, geometry or recorded calls. Validation rules are registered on the first
 * ValidarCampos, not at creation. The modal tests go through ExecutarFormulario, with a scripted
 * dialog object answering in place of a person. ExecutarTestesFormBase runs the whole set.
 */
#include "framework/base/excecoes.h"
#include "framework/ui/form_base.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/validacao.h"
#include "tests/support/dialogos_roteirizados.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_form_base {

namespace {

// Controls in tab order: a disabled field and a label that takes no focus sit between B and the memo.
class TFormTeclas final : public TfrmFormBase
{
public:
    using TfrmFormBase::TfrmFormBase;

protected:
    void CriarControles() override
    {
        // The base step comes first, as in the other overrides here; the controls are added after
        // it.
        TfrmFormBase::CriarControles();
        auto *layout = new QVBoxLayout(this);
        // The object name is what the tests look controls up by and compare the focus against, so
        // a name changed here must change in the data rows too. Creation order matters as well:
        // Qt's focus chain follows it, and the rows of enterComoTab spell out that chain.
        const auto adicionar = [&](QWidget *AControle, const char *ANome) {
            AControle->setObjectName(QString::fromLatin1(ANome));
            layout->addWidget(AControle);
        };
        adicionar(new QLineEdit(this), "edtA");
        adicionar(new QLineEdit(this), "edtB");
        auto *inativo = new QLineEdit(this);
        // Disabled, so moving the focus from edtB has to step over it; the label added next has no
        // focus policy and must be skipped in the same way.
        inativo->setEnabled(false);
        adicionar(inativo, "edtInativo");
        adicionar(new QLabel(QStringLiteral("Rótulo"), this), "lblRotulo");
        adicionar(new QPlainTextEdit(this), "memo");
        adicionar(new QCheckBox(QStringLiteral("Ativo"), this), "chk");
        adicionar(new QPushButton(QStringLiteral("Botão"), this), "btn");
        auto *grade = new QTableWidget(2, 2, this);
        adicionar(grade, "grade");
        auto *lista = new QComboBox(this);
        lista->addItems({QStringLiteral("Um"), QStringLiteral("Dois")});
        adicionar(lista, "cbo");
        adicionar(new QSpinBox(this), "spin");
        // Has to stay the last control that takes the focus: the wrap-around rows expect
        // Shift+Enter on edtA to land here and Enter here to return to edtA.
        adicionar(new QLineEdit(this), "edtC");
    }
};

// Counts the key presses that reach a control, to tell a consumed key from one the control saw.
class TContadorTeclas final : public QObject
{
public:
    int Teclas = 0;

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override
    {
        // QTest also presses the modifier keys themselves; only Enter counts.
        if (AEvento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(AEvento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
                ++Teclas;
        }
        // The base filter returns false, so the key is counted and still goes on to the control.
        // Returning true would swallow it, and the checks on returnPressed and on the memo's text
        // would fail.
        return QObject::eventFilter(AObjeto, AEvento);
    }
};

// Records what the base class calls and when: Passos holds the creation steps in order,
// Configuracoes the number of rule registrations. The override bodies add a different text when
// Pronto() is not in the expected state, so one list comparison checks both order and readiness.
class TFormRegistro final : public TfrmFormBase
{
public:
    using TfrmFormBase::TfrmFormBase;

    QLineEdit *edtNome = nullptr;
    QLineEdit *edtEmail = nullptr;
    int Configuracoes = 0;
    int Regras() const { return Validacao()->QuantidadeRegras(); }
    // Makes the first ConfigurarValidacao throw after one of its two rules is registered; the
    // second run goes through. Set it after creation and before the first ValidarCampos.
    bool FalharNaPrimeira = false;
    QStringList Passos;
    QFont FonteAoNascer;

protected:
    void CriarControles() override
    {
        TfrmFormBase::CriarControles();
        Passos.append(QStringLiteral("CriarControles"));
        edtNome = new QLineEdit(this);
        // Copied at once, before any later step can restyle the control, so the test can tell a
        // font present from birth from one applied afterwards.
        FonteAoNascer = edtNome->font();
        edtEmail = new QLineEdit(this);
        edtEmail->move(0, 40);
    }

    void AoCriar() override
    {
        TfrmFormBase::AoCriar();
        // AoCriar must run while the form is not yet ready; if Pronto() were already true, the
        // other text would be recorded and the comparison in criacaoEmDuasFases would fail.
        Passos.append(Pronto() ? QStringLiteral("AoCriar já pronto") : QStringLiteral("AoCriar"));
    }

    void AoFicarPronto() override
    {
        TfrmFormBase::AoFicarPronto();
        Passos.append(Pronto() ? QStringLiteral("AoFicarPronto") : QStringLiteral("AoFicarPronto antes"));
    }

    void ConfigurarValidacao() override
    {
        TfrmFormBase::ConfigurarValidacao();
        ++Configuracoes;
        Validacao()->CampoObrigatorio(edtNome, QStringLiteral("Informe o nome."));
        // Thrown between the two rules on purpose: at this point edtNome has its rule and edtEmail
        // has none, the half-done state that must not survive.
        if (FalharNaPrimeira && Configuracoes == 1)
            throw EInvalidOpException(QStringLiteral("Configuração incompleta."));
        Validacao()->CampoObrigatorio(edtEmail, QStringLiteral("Informe o e-mail."));
    }
};

// Fields in a scroll area that shows 200 pixels of them: a hidden one registered first, the name at the top
// and the city far below; the save button outside the area.
class TFormRolagem final : public TfrmFormBase
{
public:
    using TfrmFormBase::TfrmFormBase;

    QScrollArea *Rolagem = nullptr;
    QLineEdit *edtOculto = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtCidade = nullptr;
    QPushButton *btnSalvar = nullptr;

protected:
    void CriarControles() override
    {
        TfrmFormBase::CriarControles();
        resize(400, 260);
        Rolagem = new QScrollArea(this);
        Rolagem->setGeometry(0, 0, 400, 200);
        // Created without a parent because setWidget below gives it to the scroll area, which then
        // owns it and deletes it.
        auto *conteudo = new QWidget;
        conteudo->resize(380, 1000);
        edtOculto = new QLineEdit(conteudo);
        // An explicit hide keeps the field hidden when the form is shown. Its rule still applies,
        // and as no test fills it, ValidarCampos refuses this form in all the rows.
        edtOculto->hide();
        edtNome = new QLineEdit(conteudo);
        edtNome->setGeometry(10, 10, 200, 30);
        edtCidade = new QLineEdit(conteudo);
        // At y 900 in an area 200 pixels high, the field is out of sight until the area scrolls,
        // so focus alone would not be enough to make it visible.
        edtCidade->setGeometry(10, 900, 200, 30);
        Rolagem->setWidget(conteudo);
        btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
        btnSalvar->setGeometry(10, 220, 100, 30);
    }

    void ConfigurarValidacao() override
    {
        TfrmFormBase::ConfigurarValidacao();
        Validacao()->CampoObrigatorio(edtOculto, QStringLiteral("Informe o código."));
        Validacao()->CampoObrigatorio(edtNome, QStringLiteral("Informe o nome."));
        Validacao()->CampoObrigatorio(edtCidade, QStringLiteral("Informe a cidade."));
    }
};

} // namespace

// Qt Test runs the private slots in declaration order and calls a test once for each row of the
// slot with the same name plus _data. The class is declared in a .cpp file, so the moc output has
// to be included at the end of it.
class TestFormBase : public QObject
{
    Q_OBJECT

private slots:
    void enterComoTab_data();
    void enterComoTab();
    void enterComoTabDesligado();
    void criacaoEmDuasFases();
    void regrasRegistradasUmaVezAntesDaPrimeiraValidacao();
    void configuracaoQueFalhaNaoDeixaRegras();
    void recusaLevaOFocoAoCampo_data();
    void recusaLevaOFocoAoCampo();
    void rotuloQueCresceAfastaOsDeBaixo_data();
    void rotuloQueCresceAfastaOsDeBaixo();
    void rotulosQuebradosCrescem_data();
    void rotulosQuebradosCrescem();
    void execucaoModalLeSoOAceito_data();
    void execucaoModalLeSoOAceito();
    void execucaoModalSemFormularioRecusa();
};

void TestFormBase::enterComoTab_data()
{
    QTest::addColumn<QString>("origem");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<Qt::KeyboardModifiers>("modificadores");
    QTest::addColumn<QString>("destino");
    QTest::addColumn<bool>("controleViuATecla");

    // Held as the flags type, not the plain enum, because a value streamed into a row must have
    // exactly its column's type. The other rows wrap their modifier in Qt::KeyboardModifiers for
    // the same reason.
    const Qt::KeyboardModifiers nenhum = Qt::NoModifier;
    QTest::newRow("Enter no texto avança") << "edtA" << int(Qt::Key_Return) << nenhum << "edtB" << false;
    QTest::newRow("Enter do teclado numérico avança")
        << "edtA" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "edtB" << false;
    QTest::newRow("pula desabilitado e rótulo") << "edtB" << int(Qt::Key_Return) << nenhum << "memo" << false;
    QTest::newRow("Shift+Enter volta")
        << "edtB" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "edtA" << false;
    QTest::newRow("Shift+Enter no primeiro vai ao último")
        << "edtA" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "edtC" << false;
    QTest::newRow("Enter no último volta ao primeiro")
        << "edtC" << int(Qt::Key_Return) << nenhum << "edtA" << false;
    QTest::newRow("Ctrl+Enter não move o foco")
        << "edtA" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << "edtA" << true;
    QTest::newRow("Alt+Enter não move o foco")
        << "edtA" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << "edtA" << true;
    QTest::newRow("Enter no texto longo quebra a linha")
        << "memo" << int(Qt::Key_Return) << nenhum << "memo" << true;
    QTest::newRow("Shift+Enter no texto longo também")
        << "memo" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "memo" << true;
    QTest::newRow("Enter na marcação") << "chk" << int(Qt::Key_Return) << nenhum << "chk" << true;
    QTest::newRow("Enter no botão") << "btn" << int(Qt::Key_Return) << nenhum << "btn" << true;
    QTest::newRow("Enter na grade") << "grade" << int(Qt::Key_Return) << nenhum << "grade" << true;
    QTest::newRow("Enter na lista avança") << "cbo" << int(Qt::Key_Return) << nenhum << "spin" << false;
    QTest::newRow("Enter no número avança") << "spin" << int(Qt::Key_Return) << nenhum << "edtC" << false;
}

void TestFormBase::enterComoTab()
{
    QFETCH(QString, origem);
    QFETCH(int, tecla);
    QFETCH(Qt::KeyboardModifiers, modificadores);
    QFETCH(QString, destino);
    QFETCH(bool, controleViuATecla);

    std::unique_ptr<TFormTeclas> form(CriarFormulario<TFormTeclas>());
    form->show();
    // Focus exists only in the active window, so the form must be active before setFocus can be
    // checked through QApplication::focusWidget.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto *controle = form->findChild<QWidget *>(origem);
    QVERIFY(controle);
    controle->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), controle);
    TContadorTeclas contador;
    // Filters on one object run last installed first, so this one sees a key before any filter put
    // on the control earlier. A count of zero therefore means the key was stopped before it got to
    // the control at all.
    controle->installEventFilter(&contador);
    std::unique_ptr<QSignalSpy> enterNaLinha;
    if (auto *linha = qobject_cast<QLineEdit *>(controle))
        enterNaLinha = std::make_unique<QSignalSpy>(linha, &QLineEdit::returnPressed);

    QTest::keyClick(controle, Qt::Key(tecla), modificadores);

    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), destino);
    QCOMPARE(contador.Teclas > 0, controleViuATecla);
    // A second witness for line edits: when Enter is used as Tab the field must not emit
    // returnPressed, while Ctrl+Enter and Alt+Enter still reach it and emit it once.
    if (enterNaLinha)
        QCOMPARE(enterNaLinha->count(), controleViuATecla ? 1 : 0);
    // The memo starts empty, so one line break is its whole text. The Shift+Enter row gives the
    // same result, because toPlainText turns a line separator into a newline too.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(controle))
        QCOMPARE(memo->toPlainText(), QStringLiteral("\n"));
}

void TestFormBase::enterComoTabDesligado()
{
    std::unique_ptr<TFormTeclas> form(CriarFormulario<TFormTeclas>());
    // The behaviour is on by default; this test turns it off before showing the form and expects
    // Enter to leave the focus alone and reach the line edit as an ordinary key.
    QVERIFY(form->EnterComoTab());
    form->DefinirEnterComoTab(false);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto *edtA = form->findChild<QLineEdit *>(QStringLiteral("edtA"));
    edtA->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edtA);
    QSignalSpy enter(edtA, &QLineEdit::returnPressed);
    QTest::keyClick(edtA, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edtA);
    QCOMPARE(enter.count(), 1);
}

void TestFormBase::criacaoEmDuasFases()
{
    std::unique_ptr<TFormRegistro> form(CriarFormulario<TFormRegistro>());
    // The ready point comes once, after the whole creation, and only then is the form ready.
    QCOMPARE(form->Passos, (QStringList{QStringLiteral("CriarControles"), QStringLiteral("AoCriar"),
                                        QStringLiteral("AoFicarPronto")}));
    QVERIFY(form->Pronto());
    // The visual standard reached the controls built in the first step, and they were born in its font: what
    // a form measures while it builds them (a size hint, a caption's width) is measured in the font they
    // show.
    QCOMPARE(form->edtNome->font().pointSize(), TamanhoFontePadrao);
    QCOMPARE(form->FonteAoNascer.pointSize(), TamanhoFontePadrao);
    QCOMPARE(form->FonteAoNascer.families(), FamiliasFontePadrao());
    // A second call must do nothing: the list keeps its three steps instead of growing to six.
    form->Inicializar();
    QCOMPARE(form->Passos.size(), 3);
}

void TestFormBase::regrasRegistradasUmaVezAntesDaPrimeiraValidacao()
{
    std::unique_ptr<TFormRegistro> form(CriarFormulario<TFormRegistro>());
    // Creation registers no rules. The first ValidarCampos does, and the second reuses them, so
    // the count goes from 0 to 1 and stays there.
    QCOMPARE(form->Configuracoes, 0);
    QVERIFY(!form->ValidarCampos());
    QVERIFY(!form->ValidarCampos());
    QCOMPARE(form->Configuracoes, 1);
    form->edtNome->setText(QStringLiteral("Ana"));
    form->edtEmail->setText(QStringLiteral("ana@exemplo.com.br"));
    QVERIFY(form->ValidarCampos());
    // findChildren also returns hidden objects, so the indicators left by the two refusals must be
    // gone from the form, not merely hidden, when ValidarCampos accepts.
    QCOMPARE(form->findChildren<TValidacaoIndicadorErro *>().size(), 0);
}

void TestFormBase::configuracaoQueFalhaNaoDeixaRegras()
{
    std::unique_ptr<TFormRegistro> form(CriarFormulario<TFormRegistro>());
    form->FalharNaPrimeira = true;
    QVERIFY_THROWS_EXCEPTION(EInvalidOpException, form->ValidarCampos());
    // The rule registered before the exception must be dropped. If it stayed, the retry would
    // register both again and end with 3 rules instead of 2, and edtNome would be checked twice.
    QCOMPARE(form->Regras(), 0);
    QCOMPARE(form->findChildren<TValidacaoIndicadorErro *>().size(), 0);

    // A failed configuration does not count as done, so this call runs it again and it completes.
    // The call after that finds the rules in place, which keeps Configuracoes at 2. Both fields
    // are empty, hence two indicators.
    QVERIFY(!form->ValidarCampos());
    QCOMPARE(form->Configuracoes, 2);
    QCOMPARE(form->Regras(), 2);
    QCOMPARE(form->findChildren<TValidacaoIndicadorErro *>().size(), 2);
    QVERIFY(!form->ValidarCampos());
    QCOMPARE(form->Configuracoes, 2);
    QCOMPARE(form->Regras(), 2);
}

// A refusal takes the person to the first refused field that can take the focus, scrolled into sight; with
// only a hidden field refused the focus stays where it was.
void TestFormBase::recusaLevaOFocoAoCampo_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cidade");
    QTest::addColumn<QString>("foco");
    // Both fields are empty here and the hidden one, registered first, is refused as well; the
    // focus must pass over it to edtNome.
    QTest::newRow("o primeiro recusado visível") << QString() << QString() << QStringLiteral("edtNome");
    QTest::newRow("abaixo do que a área mostra")
        << QStringLiteral("Ana") << QString() << QStringLiteral("edtCidade");
    QTest::newRow("só um campo oculto recusado")
        << QStringLiteral("Ana") << QStringLiteral("Recife") << QStringLiteral("btnSalvar");
}

void TestFormBase::recusaLevaOFocoAoCampo()
{
    QFETCH(QString, nome);
    QFETCH(QString, cidade);
    QFETCH(QString, foco);
    std::unique_ptr<TFormRolagem> form(CriarFormulario<TFormRolagem>());
    form->edtNome->setObjectName(QStringLiteral("edtNome"));
    form->edtCidade->setObjectName(QStringLiteral("edtCidade"));
    form->btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    form->show();
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Starting from the button gives the last row its meaning: with nothing focusable refused, the
    // focus must still be here after ValidarCampos.
    form->btnSalvar->setFocus();
    form->edtNome->setText(nome);
    form->edtCidade->setText(cidade);

    QVERIFY(!form->ValidarCampos());

    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    if (auto *campo = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
        // Mapping to the viewport takes the scroll position into account, so the whole field must
        // lie inside the visible part. When the button has the focus the cast gives null and this
        // check is skipped.
        const QRect naArea(campo->mapTo(form->Rolagem->viewport(), QPoint(0, 0)), campo->size());
        QVERIFY(form->Rolagem->viewport()->rect().contains(naArea));
    }
}

namespace {

// A control under a help label that grows on show: its place, and whether it must move down.
struct TCasoAbaixoDoRotulo
{
    QRect Abaixo;
    bool Desce = false;
};

} // namespace

void TestFormBase::rotuloQueCresceAfastaOsDeBaixo_data()
{
    QTest::addColumn<TCasoAbaixoDoRotulo>("caso");
    // The label covers x 10 to 309 and y 10 to 29. The first two controls share some of those
    // columns, the second by only ten pixels (300 to 309); the third starts at x 320 and so is
    // beside it; the fourth starts at y 300, beyond the grown label.
    QTest::newRow("logo abaixo, nas colunas do rótulo") << TCasoAbaixoDoRotulo{{10, 34, 500, 24}, true};
    QTest::newRow("logo abaixo, a cobrir só o fim") << TCasoAbaixoDoRotulo{{300, 34, 100, 24}, true};
    QTest::newRow("abaixo, ao lado do rótulo") << TCasoAbaixoDoRotulo{{320, 34, 100, 24}, false};
    QTest::newRow("bem abaixo, com lugar") << TCasoAbaixoDoRotulo{{10, 300, 500, 24}, false};
}

// A help label grown to its text's height reaching the control below it: that control and every other below
// the label's old bottom move down as far as it reached, the control beside the label stays, and the panel
// of fixed height grows by as much. With room below, nothing moves.
void TestFormBase::rotuloQueCresceAfastaOsDeBaixo()
{
    QFETCH(TCasoAbaixoDoRotulo, caso);
    std::unique_ptr<TfrmFormBase> form(CriarFormulario<TfrmFormBase>());
    form->resize(600, 500);
    auto *painel = new QWidget(form.get());
    painel->setGeometry(0, 0, 600, 400);
    painel->setFixedHeight(400);
    auto *rotulo = new QLabel(QStringLiteral("Uma ajuda longa que ocupa mais de uma linha quando o rótulo é "
                                             "estreito, como as ajudas ao lado dos campos."),
                              painel);
    rotulo->setWordWrap(true);
    rotulo->setGeometry(10, 10, 300, 20);
    auto *abaixo = new QCheckBox(QStringLiteral("A venda usa complemento no item"), painel);
    abaixo->setGeometry(caso.Abaixo);
    // Outside the label's columns but below its old bottom, so it must move with the rest whenever
    // the control above it is reached, keeping the distance between them.
    auto *depois = new QLineEdit(painel);
    depois->setGeometry(400, 340, 100, 30);
    auto *aoLado = new QLineEdit(painel);
    aoLado->setGeometry(320, 10, 100, 30);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(rotulo->height(), rotulo->heightForWidth(300));
    // The text's height depends on the font, so the shift is computed from the grown label.
    // QRect::bottom is the last row inside, hence the + 1. If the text needed 48 pixels, the label
    // would end at 10 + 48 = 58 and a control at y 34 would move down 24.
    const int deslocamento = caso.Desce ? rotulo->geometry().bottom() + 1 - caso.Abaixo.top() : 0;
    // Guards the test itself: if the text fitted above the control there would be no shift, and
    // the comparisons below would pass without proving anything.
    QVERIFY(!caso.Desce || deslocamento > 0);
    QCOMPARE(abaixo->geometry(), caso.Abaixo.translated(0, deslocamento));
    QCOMPARE(depois->y(), 340 + deslocamento);
    QCOMPARE(aoLado->y(), 10);
    QCOMPARE(painel->height(), 400 + deslocamento);
}

// A hand-placed word-wrapping label as tall as its text on show and after its width shrinks; one that is tall
// enough, fixed in height, managed by a layout or not wrapping keeps its height.
void TestFormBase::rotulosQuebradosCrescem_data()
{
    QTest::addColumn<int>("altura");
    QTest::addColumn<bool>("quebra");
    QTest::addColumn<bool>("fixo");
    QTest::addColumn<bool>("noLeiaute");
    QTest::addColumn<bool>("cresce");
    QTest::newRow("baixo demais") << 20 << true << false << false << true;
    QTest::newRow("alto o bastante") << 400 << true << false << false << false;
    QTest::newRow("altura fixa") << 20 << true << true << false << false;
    QTest::newRow("num leiaute") << 20 << true << false << true << false;
    QTest::newRow("num leiaute aninhado") << 20 << true << false << true << false;
    QTest::newRow("sem quebra") << 20 << false << false << false << false;
}

void TestFormBase::rotulosQuebradosCrescem()
{
    QFETCH(int, altura);
    QFETCH(bool, quebra);
    QFETCH(bool, fixo);
    QFETCH(bool, noLeiaute);
    QFETCH(bool, cresce);
    std::unique_ptr<TfrmFormBase> form(CriarFormulario<TfrmFormBase>());
    form->resize(600, 500);
    auto *painel = new QWidget(form.get());
    painel->setGeometry(0, 0, 600, 500);
    auto *rotulo = new QLabel(QStringLiteral("Uma ajuda longa que ocupa mais de uma linha quando o rótulo é "
                                             "estreito, como as ajudas ao lado dos campos."),
                              painel);
    rotulo->setWordWrap(quebra);
    rotulo->setGeometry(10, 10, 300, altura);
    if (fixo)
        rotulo->setFixedHeight(altura);
    if (noLeiaute) {
        // A panel too low for the text: the layout decides the label's height, shorter than its text.
        painel->setGeometry(0, 0, 600, 30);
        auto *leiaute = new QVBoxLayout(painel);
        // The nested case differs from the plain layout one only by its row name, so renaming that
        // row without the word "aninhado" would silently turn it into a copy of the other. Nested,
        // the label belongs to an inner layout and not directly to the panel's own.
        if (QByteArray(QTest::currentDataTag()).contains("aninhado")) {
            auto *linha = new QHBoxLayout;
            linha->addWidget(rotulo);
            leiaute->addLayout(linha);
        } else {
            leiaute->addWidget(rotulo);
        }
        leiaute->addStretch();
        leiaute->activate();
    }
    // Taken after the layout or the fixed height has been applied, so the rows that must not grow
    // are compared with the height really in force before the show.
    const int antes = rotulo->height();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (!cresce) {
        QCOMPARE(rotulo->height(), antes);
        return;
    }
    QCOMPARE(rotulo->height(), rotulo->heightForWidth(300));
    QVERIFY(rotulo->height() > altura);
    // The window is visible, so the resize event is delivered at once and the new height can be
    // checked without waiting.
    rotulo->resize(150, rotulo->height());
    QCOMPARE(rotulo->height(), rotulo->heightForWidth(150));
    const int estreito = rotulo->height();
    rotulo->resize(300, rotulo->height());
    // Growth is one way: widening the label back to 300 keeps the height it needed at 150.
    QCOMPARE(rotulo->height(), estreito);
}

namespace {

// A modal run's outcome and what it read back.
struct TCasoExecucaoModal
{
    const char *Nome;
    // The code the dialog closes with. Only QDialog::Accepted counts as acceptance; the row with 7
    // shows that another non-zero code is treated like a cancel.
    int Resultado;
    bool Aceito;
    QString Lido; // empty when nothing was read
};

// The person types "Bia" over the "Ana" shown, then closes the form with the row's result.
const TCasoExecucaoModal CCasosExecucaoModal[] = {
    {"aceito", QDialog::Accepted, true, QStringLiteral("Bia")},
    {"cancelado", QDialog::Rejected, false, QString()},
    {"outro código", 7, false, QString()},
};

} // namespace

void TestFormBase::execucaoModalLeSoOAceito_data()
{
    // A row carries just an index into the case table; the test looks the case up there.
    QTest::addColumn<int>("caso");
    for (int i = 0; i < int(std::size(CCasosExecucaoModal)); ++i)
        QTest::newRow(CCasosExecucaoModal[i].Nome) << i;
}

void TestFormBase::execucaoModalLeSoOAceito()
{
    QFETCH(int, caso);
    const TCasoExecucaoModal &esperado = CCasosExecucaoModal[caso];
    TDialogosRoteirizadosInstalados dialogos;
    QPointer<QDialog> aberto;
    QString mostrado;
    // Runs in place of the person while the dialog is open, and its return value becomes the
    // dialog's result. The cast holds because the one dialog opened in this test is a
    // TFormRegistro.
    dialogos->ResponderModal([&](QDialog *ADialogo) {
        aberto = ADialogo;
        auto *form = static_cast<TFormRegistro *>(ADialogo);
        mostrado = form->edtNome->text();
        form->edtNome->setText(QStringLiteral("Bia"));
        return esperado.Resultado;
    });
    QString lido;
    // The first function fills the form before it is shown, and the second reads it back only
    // after acceptance. On a cancel lido keeps its initial empty value, although the field already
    // says "Bia".
    const bool aceito = ExecutarFormulario<TFormRegistro>(
        nullptr, [](TFormRegistro &AForm) { AForm.edtNome->setText(QStringLiteral("Ana")); },
        [&lido](TFormRegistro &AForm) { lido = AForm.edtNome->text(); });
    QCOMPARE(aceito, esperado.Aceito);
    QCOMPARE(mostrado, QStringLiteral("Ana"));
    QCOMPARE(lido, esperado.Lido);
    // The QPointer turns null when the dialog is destroyed, so this shows that ExecutarFormulario
    // does not leave the form alive after returning.
    QVERIFY(aberto.isNull());
    QCOMPARE(dialogos->RespostasPendentes(), 0);
}

void TestFormBase::execucaoModalSemFormularioRecusa()
{
    TDialogosRoteirizadosInstalados dialogos;
    bool mostrou = false;
    // An empty pointer must be refused before anything else happens: the checks below show that
    // the preparing function was not called and no dialog was asked for.
    QVERIFY_THROWS_EXCEPTION(EArgumentNilException,
                             ExecutarFormulario(
                                 std::unique_ptr<TFormRegistro>(),
                                 [&mostrou](TFormRegistro &) { mostrou = true; }, [](TFormRegistro &) {}));
    QVERIFY(!mostrou);
    QVERIFY(dialogos->Chamadas().isEmpty());
}

} // namespace tst_form_base

// Needs an existing QApplication, as the tests build widgets and qExec does not create one. The
// arguments go on to Qt Test, so its usual options work, and a result other than zero means a test
// failed.
int ExecutarTestesFormBase(int argc, char **argv)
{
    using namespace tst_form_base;
    TestFormBase teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_form_base.moc"
