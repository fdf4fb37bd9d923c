/*
 * Exercises the validation on real Qt controls: a test registers rules on fields, calls Validar(),
 * and reads the outcome from its return value and from the marks in Indicadores(). Nearly all the
 * tests share that path and then change one thing, such as a text, a geometry, a parent or a
 * lifetime, to see how the marks respond. Some changes must act at once, with no new Validar(),
 * while others count only at the next call, and each test shows which by calling it or not. The
 * tables of cases hold functions that build a control, so one test body can serve several kinds of
 * field. ExecutarTestesValidacao runs the whole set.
 */
#include "framework/base/excecoes.h"
#include "framework/ui/campo.h"
#include "framework/ui/validacao.h"
#include "tests/support/marcas_validacao_teste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace tst_validacao {

namespace {

// A control that fills its panel, the way a layout without margins gives it the panel's width.
struct TCasoMarcaAVista
{
    const char *Nome;
    // Makes the control as a child of the panel it receives; the test gives it its name and
    // geometry afterwards.
    std::function<QWidget *(QWidget *)> Criar;
    // The panel is wider than the scroll area that shows it, so the area's viewport clips the control.
    bool Rolagem = false;
};

// Where the text of a control ends on the right: before a list's button, a date's button, a scroll bar.
int FimDoTexto(const QWidget *AControle)
{
    // The result is the first x past the text, in the control's own coordinates. QRect::right() is
    // the last pixel inside, hence the + 1.
    if (const auto *longo = qobject_cast<const QPlainTextEdit *>(AControle))
        return longo->viewport()->geometry().right() + 1;
    // Must come before the search for a line edit: an editable list has one too, but its limit is
    // the arrow, whose place only the style knows.
    if (const auto *lista = qobject_cast<const QComboBox *>(AControle)) {
        QStyleOptionComboBox opcao;
        opcao.initFrom(lista);
        return lista->style()
            ->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxArrow, lista)
            .left();
    }
    // A date field keeps its text in a line edit of its own, so that child's right edge is where
    // the button begins. Only direct children are searched.
    if (const auto *editor = AControle->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
        return editor->geometry().right() + 1;
    // Nothing stands to the right of the text, so it may use the full width.
    return AControle->width();
}

// Built on the first call and shared by the data function and the test, which exchange only an
// index.
const QList<TCasoMarcaAVista> &CasosMarcaAVista()
{
    static const QList<TCasoMarcaAVista> casos = {
        {"texto que ocupa o painel", [](QWidget *APai) -> QWidget * { return new TCampoTexto(APai); }},
        {"lista que ocupa o painel, antes do botão",
         [](QWidget *APai) -> QWidget * {
             auto *lista = new TCampoLista(APai);
             lista->addItem(QStringLiteral("Matriz"));
             return lista;
         }},
        {"data que ocupa o painel, antes do botão",
         [](QWidget *APai) -> QWidget * { return new TCampoData(APai); }},
        {"texto longo, antes da barra de rolagem",
         [](QWidget *APai) -> QWidget * {
             auto *longo = new TCampoTextoLongo(APai);
             // An empty text would show no scroll bar, and the case would then have nothing for
             // the mark to avoid.
             longo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
             return longo;
         }},
        {"texto num painel mais largo que a área rolável",
         [](QWidget *APai) -> QWidget * { return new TCampoTexto(APai); }, true},
    };
    return casos;
}

} // namespace

class TestValidacao : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs a slot once for each row of the slot with the same name plus _data; a slot
    // without such a pair runs once.
    void mensagensPorControle_data();
    void mensagensPorControle();
    void quandoSubstituiACondicao();
    void numeroLongoDemais_data();
    void numeroLongoDemais();
    void camposObrigatorios_data();
    void camposObrigatorios();
    void argumentosNulos();
    void posicaoDaMarca_data();
    void posicaoDaMarca();
    void marcaSempreAVista_data();
    void marcaSempreAVista();
    void marcaVoltaAoLadoQuandoHaEspaco();
    void primeiroControleRecusado();
    void marcaAcompanhaOControle();
    void marcaNaFrenteDosIrmaos();
    void controleSemPaiNaoGanhaJanela();
    void corrigirCampoTiraSoASuaMarca();
    void marcaSaiQuandoOCampoPassa_data();
    void marcaSaiQuandoOCampoPassa();
    void controleDestruidoLevaMarcaERegras();
    void marcaDestruidaPorOutroSaiDaLista();
    void limparErrosELimparRegras();
};

void TestValidacao::mensagensPorControle_data()
{
    // One rule per entry, all on one control, in registration order.
    QTest::addColumn<QStringList>("mensagens");
    // Position i of this list and of the next belongs to the rule that uses message i, so the
    // three lists must have the same length.
    QTest::addColumn<QList<bool>>("resultados");
    QTest::addColumn<QList<int>>("condicoes"); // -1 none, 0 false, 1 true
    QTest::addColumn<QString>("dica");         // empty: valid, no mark

    const QString a = QStringLiteral("Informe o nome.");
    const QString b = QStringLiteral("O nome deve ter até 60 caracteres.");
    // Two failing rules with one message give a single line, not the text twice.
    QTest::newRow("mesma mensagem aparece uma vez")
        << QStringList{a, a} << QList<bool>{false, false} << QList<int>{-1, -1} << a;
    // The messages are registered as b, a so that sorting them or showing the newest first would
    // give a different text.
    QTest::newRow("mensagens diferentes, uma por linha, na ordem de registro")
        << QStringList{b, a} << QList<bool>{false, false} << QList<int>{-1, -1}
        << b + QStringLiteral("\r\n") + a;
    // a, b, a becomes "a, b": the repeated message keeps the place of its first appearance.
    QTest::newRow("repetida entre outras") << QStringList{a, b, a} << QList<bool>{false, false, false}
                                           << QList<int>{-1, -1, -1} << a + QStringLiteral("\r\n") + b;
    QTest::newRow("regra válida não marca")
        << QStringList{a, b} << QList<bool>{true, false} << QList<int>{-1, -1} << b;
    QTest::newRow("condição falsa nunca falha")
        << QStringList{a} << QList<bool>{false} << QList<int>{0} << QString();
    QTest::newRow("condição verdadeira avalia") << QStringList{a} << QList<bool>{false} << QList<int>{1} << a;
}

void TestValidacao::mensagensPorControle()
{
    QFETCH(QStringList, mensagens);
    QFETCH(QList<bool>, resultados);
    QFETCH(QList<int>, condicoes);
    QFETCH(QString, dica);
    QWidget pai;
    auto *campo = new QLineEdit(&pai);
    TValidacao validacao(nullptr);
    int avaliadasSemCondicao = 0;
    for (int i = 0; i < mensagens.size(); ++i) {
        const bool resultado = resultados.at(i);
        // The result is captured by value because it belongs to one turn of the loop, the counter
        // by reference because it adds up over all the rules.
        TValidacaoRegra &regra = validacao.Regra(campo, mensagens.at(i), [&avaliadasSemCondicao, resultado] {
            ++avaliadasSemCondicao;
            return resultado;
        });
        // -1 leaves the rule without any Quando, which must behave like a condition that is true.
        if (condicoes.at(i) >= 0) {
            const bool aplicavel = condicoes.at(i) == 1;
            regra.Quando([aplicavel] { return aplicavel; });
        }
    }
    QCOMPARE(validacao.Validar(), dica.isEmpty());
    // Each applicable rule runs exactly once, even after an earlier one has failed: a, b, a gives
    // 3. A rule whose condition is false is not run at all, so that row gives 0.
    QCOMPARE(avaliadasSemCondicao, int(condicoes.count(-1) + condicoes.count(1)));
    if (dica.isEmpty()) {
        QVERIFY(validacao.Indicadores().isEmpty());
        return;
    }
    // However many rules fail on a control, it gets one mark, which carries all the messages.
    QCOMPARE(validacao.Indicadores().size(), 1);
    QCOMPARE(validacao.Indicadores().constFirst()->Controle(), campo);
    QCOMPARE(validacao.Indicadores().constFirst()->toolTip(), dica);
}

void TestValidacao::numeroLongoDemais_data()
{
    // Right alignment is the only thing that sets a number field apart from a text field in these
    // rows; both use the same class.
    QTest::addColumn<bool>("direita");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("dica");
    const QString regra =
        QStringLiteral("Informe uma quantidade maior que zero.\r\nUse até 3 casas decimais.");
    const QString longo = QStringLiteral("Informe no máximo 15 dígitos. Um número mais longo não é lido.");
    QTest::newRow("número de 16 dígitos") << true << QStringLiteral("1234567890123456") << longo;
    // 10 digits before the comma and 6 after it make 16: the decimals count, the comma does not.
    QTest::newRow("16 dígitos com casas") << true << QStringLiteral("1234567890,123456") << longo;
    // The text has 16 characters but 15 digits; the sign is not counted, so the number is still
    // read and the rules' own messages appear.
    QTest::newRow("15 dígitos: a regra") << true << QStringLiteral("-123456789012345") << regra;
    // It has 16 digits, but the final letter means it is no number, so its length is not what gets
    // reported.
    QTest::newRow("texto que não é número: a regra") << true << QStringLiteral("1234567890123456x") << regra;
    // A field of text (a key, a code) is no number field, however many digits it holds.
    QTest::newRow("campo de texto: a regra")
        << false << QStringLiteral("35260112345678000195550010000000011") << regra;
}

// A number field refused for a number too long to read says how many digits are read, in place of every
// message of its rules.
void TestValidacao::numeroLongoDemais()
{
    QFETCH(bool, direita);
    QFETCH(QString, texto);
    QFETCH(QString, dica);
    QWidget pai;
    auto *campo = new TCampoTexto(&pai);
    campo->setAlignment(direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    campo->setText(texto);
    TValidacao validacao(nullptr);
    // Both rules always fail, so only the text and the alignment decide which message appears.
    // With two of them registered, the row also shows that the long-number message replaces both.
    validacao.Regra(campo, QStringLiteral("Informe uma quantidade maior que zero."), [] { return false; });
    validacao.Regra(campo, QStringLiteral("Use até 3 casas decimais."), [] { return false; });
    QVERIFY(!validacao.Validar());
    QCOMPARE(validacao.Indicadores().size(), 1);
    QCOMPARE(validacao.Indicadores().constFirst()->toolTip(), dica);
}

void TestValidacao::quandoSubstituiACondicao()
{
    QWidget pai;
    auto *campo = new QLineEdit(&pai);
    TValidacao validacao(nullptr);
    TValidacaoRegra &regra = validacao.Regra(campo, QStringLiteral("Falhou."), [] { return false; });
    // Quando gives back the same rule, so calls can be chained.
    QCOMPARE(&regra.Quando([] { return false; }), &regra);
    QVERIFY(validacao.Validar());
    // The second condition takes the place of the first. If the two were combined, the earlier
    // false would still hold the rule back and Validar() would go on passing.
    regra.Quando([] { return true; });
    QVERIFY(!validacao.Validar());
}

void TestValidacao::camposObrigatorios_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::newRow("vazio") << QString() << false;
    // U+0001 is not white space, so QString::trimmed() would leave it and the field would look
    // filled. The rule must count control characters as blank too.
    QTest::newRow("só brancos e controles") << QStringLiteral(" \t\r\n\u0001 ") << false;
    QTest::newRow("texto entre brancos") << QStringLiteral("  a  ") << true;
}

void TestValidacao::camposObrigatorios()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QWidget pai;
    auto *linha = new QLineEdit(&pai);
    // The same text goes through three kinds of field, so each form of CampoObrigatorio must agree
    // on what blank means.
    auto *longo = new QPlainTextEdit(&pai);
    auto *campoLongo = new TCampoTextoLongo(&pai);
    linha->setText(texto);
    longo->setPlainText(texto);
    campoLongo->DefinirTexto(texto);
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(linha, QStringLiteral("Informe o nome."));
    validacao.CampoObrigatorio(longo, QStringLiteral("Informe a observação."));
    validacao.CampoObrigatorio(campoLongo, QStringLiteral("Informe a justificativa."));
    QCOMPARE(validacao.Validar(), valido);
    // One mark for each of the three refused fields, none when the text is accepted.
    QCOMPARE(validacao.Indicadores().size(), valido ? 0 : 3);

    auto *lista = new QComboBox(&pai);
    // A validation of its own, so the three text rules above cannot influence the result for the
    // list.
    TValidacao selecao(nullptr);
    selecao.SelecaoObrigatoria(lista, QStringLiteral("Selecione a unidade."));
    QVERIFY(!selecao.Validar());
    lista->addItem(QStringLiteral("Matriz"));
    lista->setCurrentIndex(0);
    QVERIFY(selecao.Validar());
    // The rule reads the list again at each Validar(): with the item still there, going back to -1
    // is enough to be refused.
    lista->setCurrentIndex(-1);
    QVERIFY(!selecao.Validar());
}

void TestValidacao::argumentosNulos()
{
    QWidget campo;
    TValidacao validacao(nullptr);
    // Gives the exception's message, which is the name of the offending argument, or an empty text
    // when nothing was thrown, so a missing exception fails the comparison.
    const auto mensagemDe = [](const std::function<void()> &AChamada) {
        try {
            AChamada();
        } catch (const EArgumentNilException &e) {
            return e.Message();
        }
        return QString();
    };
    // Control and function are both null here, and the control is the one reported: it is checked
    // first.
    QCOMPARE(mensagemDe([&] { validacao.Regra(nullptr, QString(), {}); }), QStringLiteral("AControle"));
    QCOMPARE(mensagemDe([&] { validacao.Regra(&campo, QString(), {}); }), QStringLiteral("AFuncao"));
    // The cast chooses among the forms of CampoObrigatorio, since a bare nullptr would fit more
    // than one pointer type.
    QCOMPARE(mensagemDe([&] { validacao.CampoObrigatorio(static_cast<QLineEdit *>(nullptr), QString()); }),
             QStringLiteral("AControle"));
    // A refused call must leave no half-registered rule behind.
    QCOMPARE(validacao.QuantidadeRegras(), 0);
}

// Beside the control while that spot is in the parent; else inside the control, 4 pixels from the right
// edge of what shows of it, with the text kept clear of the icon (16 + 4 pixels of right margin).
void TestValidacao::posicaoDaMarca_data()
{
    QTest::addColumn<QRect>("controle");
    QTest::addColumn<QRect>("marca");
    QTest::addColumn<int>("margemTexto");
    // x = 10 + 100 + 4 = 114 and y = 20 + (30 - 16) / 2 = 27.
    QTest::newRow("altura par") << QRect(10, 20, 100, 30) << QRect(114, 27, 16, 16) << 0;
    // (25 - 16) / 2 is 4.5 and is cut to 4, so y = 24.
    QTest::newRow("metade truncada") << QRect(10, 20, 100, 25) << QRect(114, 24, 16, 16) << 0;
    // (9 - 16) / 2 is -3.5, cut towards zero to -3, so y = 50 - 3 = 47. Rounding down would give
    // 46.
    QTest::newRow("controle mais baixo que a marca trunca para zero")
        << QRect(0, 50, 40, 9) << QRect(44, 47, 16, 16) << 0;
    // 200 + 80 + 4 = 284, and the 16 pixels of the mark end at 300, exactly the parent's width: it
    // still counts as room.
    QTest::newRow("cabe rente à borda do pai") << QRect(200, 20, 80, 30) << QRect(284, 27, 16, 16) << 0;
    // Nothing is left beside the control, so x = 300 - 4 - 16 = 280, inside it.
    QTest::newRow("ocupa a largura do pai") << QRect(0, 20, 300, 30) << QRect(280, 27, 16, 16) << 20;
    // Beside it, the mark would end at 200 + 90 + 4 + 16 = 310, past 300. Inside, it is measured
    // from the control's own edge: 290 - 20 = 270.
    QTest::newRow("perto demais da borda do pai") << QRect(200, 20, 90, 30) << QRect(270, 27, 16, 16) << 20;
    // The control reaches 350 but only shows up to 300, so the mark is measured from 300 and lands
    // at 280.
    QTest::newRow("passa da borda do pai") << QRect(100, 20, 250, 30) << QRect(280, 27, 16, 16) << 20;
}

void TestValidacao::posicaoDaMarca()
{
    QFETCH(QRect, controle);
    QFETCH(QRect, marca);
    QFETCH(int, margemTexto);
    QWidget pai;
    // Each row's arithmetic depends on this width of 300.
    pai.resize(300, 200);
    auto *campo = new QLineEdit(&pai);
    campo->setGeometry(controle);
    // The indicator's isVisible() is true only when its parent is shown as well.
    pai.show();
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(campo, QStringLiteral("Informe o nome."));
    QVERIFY(!validacao.Validar());
    TValidacaoIndicadorErro *indicador = validacao.Indicadores().constFirst();
    QCOMPARE(indicador->parentWidget(), &pai);
    QCOMPARE(indicador->geometry(), marca);
    QVERIFY(indicador->isVisible());
    QCOMPARE(campo->textMargins().right(), margemTexto);
    // Corrected, the field gets its own margins back.
    campo->setText(QStringLiteral("Ana"));
    QVERIFY(validacao.Validar());
    QCOMPARE(campo->textMargins(), QMargins());
}

// Whatever the kind of field, a refused one that fills its panel is marked where the window shows the mark,
// over the field's own text area and not over its button or scroll bar.
void TestValidacao::marcaSempreAVista_data()
{
    QTest::addColumn<int>("caso");
    for (int i = 0; i < CasosMarcaAVista().size(); ++i)
        QTest::newRow(CasosMarcaAVista().at(i).Nome) << i;
}

void TestValidacao::marcaSempreAVista()
{
    QFETCH(int, caso);
    const TCasoMarcaAVista &Caso = CasosMarcaAVista().at(caso);
    QWidget janela;
    janela.setObjectName(QStringLiteral("janela"));
    janela.resize(300, 200);
    // Made without a parent because the case decides who takes it: the scroll area through
    // setWidget, or the window itself.
    auto *painel = new QWidget;
    painel->setObjectName(QStringLiteral("painel"));
    if (Caso.Rolagem) {
        auto *rolagem = new QScrollArea(&janela);
        rolagem->setGeometry(0, 0, 300, 200);
        // The panel is 420 wide inside an area of 300, so a mark placed at the control's own right
        // edge would be cut off by the viewport.
        painel->resize(420, 180);
        rolagem->setWidget(painel);
    } else {
        painel->setParent(&janela);
        painel->setGeometry(0, 0, 300, 200);
    }
    QWidget *campo = Caso.Criar(painel);
    campo->setObjectName(QStringLiteral("campo"));
    // As wide as the panel, so there is no room beside the control in any case and the mark has to
    // go inside.
    campo->setGeometry(0, 40, painel->width(), 36);
    janela.show();
    TValidacao validacao(nullptr);
    validacao.Regra(campo, QStringLiteral("Informe o campo."), [] { return false; });
    QVERIFY(!validacao.Validar());

    // The object names make a failure readable: the helper gives back the names of the marked
    // controls.
    QCOMPARE(ControlesMarcados(&janela), QStringList{QStringLiteral("campo")});
    // This is the check that matters in the scrolling case; the comparison further down knows the
    // control's width but not the viewport's limit.
    QCOMPARE(MarcasForaDeVista(&janela), QStringList());
    const QRect marca = validacao.Indicadores().constFirst()->geometry();
    const QRect area = campo->geometry();
    // FimDoTexto is the first pixel past the text, counted from the control, so it is shifted by
    // the control's left edge and the mark's last pixel must stay strictly below it.
    QVERIFY2(marca.left() >= area.left() && marca.right() < area.left() + FimDoTexto(campo),
             qPrintable(QStringLiteral("marca de %1 a %2, texto até %3")
                            .arg(marca.left())
                            .arg(marca.right())
                            .arg(area.left() + FimDoTexto(campo))));
    // Centred in height: 40 + (36 - 16) / 2 = 50.
    QCOMPARE(marca.top(), area.top() + (area.height() - marca.height()) / 2);
}

// A parent that grows makes room beside the control again: the mark goes back there and the text field gets
// its own margins back; a parent that shrinks takes the mark inside again.
void TestValidacao::marcaVoltaAoLadoQuandoHaEspaco()
{
    QWidget pai;
    pai.resize(300, 200);
    auto *campo = new QLineEdit(&pai);
    // Margins other than zero on both sides show that the field gets its own values back and not
    // simply zero.
    campo->setTextMargins(2, 0, 3, 0);
    campo->setGeometry(10, 20, 290, 30);
    pai.show();
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(campo, QStringLiteral("Informe o nome."));
    QVERIFY(!validacao.Validar());
    const TValidacaoIndicadorErro *indicador = validacao.Indicadores().constFirst();
    QCOMPARE(indicador->geometry(), QRect(280, 27, 16, 16));
    // The mark's 20 pixels are added to the field's own 3 on the right; the left margin of 2 is
    // untouched.
    QCOMPARE(campo->textMargins(), QMargins(2, 0, 23, 0));
    // Only the parent is resized, with no new Validar(), so the mark must follow by itself: 10 +
    // 290 + 4 = 304, which fits in 400.
    pai.resize(400, 200);
    QCOMPARE(indicador->geometry(), QRect(304, 27, 16, 16));
    QCOMPARE(campo->textMargins(), QMargins(2, 0, 3, 0));
    pai.resize(300, 200);
    QCOMPARE(indicador->geometry(), QRect(280, 27, 16, 16));
    // Cleared while the mark is inside the field, where the extra margin would otherwise stay
    // behind.
    validacao.LimparErros();
    QCOMPARE(campo->textMargins(), QMargins(2, 0, 3, 0));
}

// The control a refusal takes the person to: the first refused in rule order that can take the focus now, not
// a hidden or disabled one; none after a validation that passed or after the marks were cleared.
void TestValidacao::primeiroControleRecusado()
{
    QWidget pai;
    auto *oculto = new QLineEdit(&pai);
    auto *inativo = new QLineEdit(&pai);
    auto *nome = new QLineEdit(&pai);
    auto *cidade = new QLineEdit(&pai);
    oculto->hide();
    inativo->setEnabled(false);
    pai.show();
    TValidacao validacao(nullptr);
    // cidade is registered before nome though it was created after it, so the answer shows that
    // the order of the rules counts, not that of creation.
    for (QLineEdit *campo : {oculto, inativo, cidade, nome})
        validacao.CampoObrigatorio(campo, QStringLiteral("Informe."));
    QVERIFY(!validacao.Validar());
    QCOMPARE(validacao.PrimeiroControleRecusado(), cidade);
    cidade->setText(QStringLiteral("Recife"));
    QVERIFY(!validacao.Validar());
    QCOMPARE(validacao.PrimeiroControleRecusado(), nome);
    // The hidden and the disabled field are still refused, so Validar() fails and yet there is no
    // control to take the person to.
    nome->setText(QStringLiteral("Ana"));
    QVERIFY(!validacao.Validar());
    QCOMPARE(validacao.PrimeiroControleRecusado(), nullptr);
    // Gives the validation a control to report again, so the null after LimparErros() comes from
    // the clearing.
    nome->clear();
    QVERIFY(!validacao.Validar());
    validacao.LimparErros();
    QCOMPARE(validacao.PrimeiroControleRecusado(), nullptr);
}

void TestValidacao::marcaAcompanhaOControle()
{
    QWidget pai;
    pai.resize(300, 200);
    auto *campo = new QLineEdit(&pai);
    campo->setGeometry(10, 20, 100, 30);
    pai.show();
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(campo, QStringLiteral("Informe o nome."));
    QVERIFY(!validacao.Validar());
    TValidacaoIndicadorErro *indicador = validacao.Indicadores().constFirst();
    // With no new Validar(), the mark follows both the move and the resize: 50 + 150 + 4 = 204 and
    // 60 + (20 - 16) / 2 = 62.
    campo->setGeometry(50, 60, 150, 20);
    QCOMPARE(indicador->geometry(), QRect(204, 62, 16, 16));
    // A control moved to another parent takes its mark along at the next validation.
    QWidget outroPai;
    campo->setParent(&outroPai);
    QVERIFY(!validacao.Validar());
    // The pointer taken before the move is still the one checked, so the mark is carried over to
    // the new parent, not replaced.
    QCOMPARE(indicador->parentWidget(), &outroPai);
}

void TestValidacao::marcaNaFrenteDosIrmaos()
{
    QWidget pai;
    pai.resize(300, 200);
    auto *campo = new QLineEdit(&pai);
    campo->setGeometry(10, 20, 100, 30);
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(campo, QStringLiteral("Informe o nome."));
    QVERIFY(!validacao.Validar());
    // A sibling created later covers the mark until the next validation brings it to the front.
    auto *vizinho = new QWidget(&pai);
    vizinho->setGeometry(100, 0, 100, 100);
    // The parent is never shown here, and childAt skips hidden children, so the sibling needs its
    // own show() to be able to cover the mark.
    vizinho->show();
    QVERIFY(!validacao.Validar());
    // The point lies inside both: the mark covers x 114 to 129 and y 27 to 42, the sibling x 100
    // to 199 and y 0 to 99. The one in front is the one found.
    QCOMPARE(pai.childAt(120, 35), validacao.Indicadores().constFirst());
}

void TestValidacao::controleSemPaiNaoGanhaJanela()
{
    QLineEdit campo;
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(&campo, QStringLiteral("Informe o nome."));
    QVERIFY(!validacao.Validar());
    TValidacaoIndicadorErro *indicador = validacao.Indicadores().constFirst();
    QCOMPARE(indicador->parentWidget(), nullptr);
    // A widget without a parent becomes a window of its own when shown, so this mark must stay
    // hidden while still being listed with its message.
    QVERIFY(!indicador->isVisible());
    QCOMPARE(indicador->toolTip(), QStringLiteral("Informe o nome."));
}

void TestValidacao::corrigirCampoTiraSoASuaMarca()
{
    QWidget pai;
    auto *nome = new QLineEdit(&pai);
    auto *email = new QLineEdit(&pai);
    auto *cidade = new QLineEdit(&pai);
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(nome, QStringLiteral("Informe o nome."));
    validacao.CampoObrigatorio(email, QStringLiteral("Informe o e-mail."));
    validacao.CampoObrigatorio(cidade, QStringLiteral("Informe a cidade."));
    QVERIFY(!validacao.Validar());
    QCOMPARE(validacao.Indicadores().size(), 3);
    // QPointer turns null when the mark is deleted, so the checks below can ask about a mark that
    // may be gone without touching freed memory.
    const QPointer<TValidacaoIndicadorErro> marcaNome = validacao.Indicadores().at(0);
    const QPointer<TValidacaoIndicadorErro> marcaEmail = validacao.Indicadores().at(1);
    const QPointer<TValidacaoIndicadorErro> marcaCidade = validacao.Indicadores().at(2);

    email->setText(QStringLiteral("ana@exemplo.com.br"));
    QVERIFY(!validacao.Validar());
    QVERIFY(!marcaEmail);
    // The other two must be the same objects as before, in the same order, and not marks made
    // anew.
    QCOMPARE(validacao.Indicadores(), (QList<TValidacaoIndicadorErro *>{marcaNome, marcaCidade}));

    email->clear();
    QVERIFY(!validacao.Validar());
    QCOMPARE(validacao.Indicadores().size(), 3);
    // Refused again, the e-mail gets a new mark at the end of the list: the order is that of the
    // marks' creation, not of the rules.
    QCOMPARE(validacao.Indicadores().at(2)->Controle(), email);
}

namespace {

// A refused control and what changes afterwards: its rule reads AControle's state, and AAlterar changes it
// (by the person or by the program).
struct TCasoMarcaQueSai
{
    const char *Nome;
    // Creates the control, registers its rule and gives back the control whose mark is watched.
    // The rule must refuse the control as it is built.
    std::function<QWidget *(QWidget *APai, TValidacao &AValidacao)> Montar;
    std::function<void(QWidget *AControle)> Alterar;
    // True when the change leaves the control still refused, so its mark must survive.
    bool MarcaFica = false;
};

// The discount's value, refused above a subtotal of 200, rewritten by the program when a percentage is typed.
QWidget *DescontoValor(QWidget *APai, TValidacao &AValidacao)
{
    auto *percentual = new QLineEdit(APai);
    percentual->setObjectName(QStringLiteral("edtDescontoPercentual"));
    // Starts above the limit of 200, so the first validation refuses it.
    auto *valor = new QLineEdit(QStringLiteral("300"), APai);
    AValidacao.Regra(valor, QStringLiteral("O desconto não pode passar do subtotal dos produtos."),
                     [valor] { return valor->text().toInt() <= 200; });
    // textEdited is sent for typing but not for setText, so the case has to press real keys.
    // Typing "10" writes 2 and then 20 into the value, both within 200.
    QObject::connect(percentual, &QLineEdit::textEdited, valor,
                     [valor](const QString &ATexto) { valor->setText(QString::number(ATexto.toInt() * 2)); });
    return valor;
}

const QList<TCasoMarcaQueSai> &CasosMarcaQueSai()
{
    static const QList<TCasoMarcaQueSai> casos{
        {"valor reescrito por um percentual válido", DescontoValor,
         [](QWidget *AControle) {
             // Typed into the neighbour, not into the refused field: the value changes only
             // through the connection made by DescontoValor.
             QTest::keyClicks(
                 AControle->parentWidget()->findChild<QLineEdit *>(QStringLiteral("edtDescontoPercentual")),
                 QStringLiteral("10"));
         }},
        {"valor ainda acima do subtotal", DescontoValor,
         [](QWidget *AControle) { static_cast<QLineEdit *>(AControle)->setText(QStringLiteral("250")); },
         true},
        {"grade que ganha a primeira linha",
         [](QWidget *APai, TValidacao &AValidacao) -> QWidget * {
             // Starts with no rows, the state its rule refuses; insertRow then changes the table's
             // model and not any text.
             auto *grade = new QTableWidget(0, 2, APai);
             AValidacao.Regra(grade, QStringLiteral("O orçamento precisa de pelo menos um item."),
                              [grade] { return grade->rowCount() > 0; });
             return grade;
         },
         [](QWidget *AControle) { static_cast<QTableWidget *>(AControle)->insertRow(0); }},
        {"lista que ganha uma escolha",
         [](QWidget *APai, TValidacao &AValidacao) -> QWidget * {
             auto *lista = new TCampoLista(APai);
             lista->addItems({QStringLiteral("Varejo"), QStringLiteral("Atacado")});
             // States the refused starting point outright, so the case does not depend on how the
             // list behaves when filled.
             lista->setCurrentIndex(-1);
             AValidacao.SelecaoObrigatoria(lista, QStringLiteral("Selecione a tabela."));
             return lista;
         },
         [](QWidget *AControle) { static_cast<QComboBox *>(AControle)->setCurrentIndex(1); }},
    };
    return casos;
}

} // namespace

void TestValidacao::marcaSaiQuandoOCampoPassa_data()
{
    QTest::addColumn<int>("caso");
    for (int i = 0; i < CasosMarcaQueSai().size(); ++i)
        QTest::newRow(CasosMarcaQueSai().at(i).Nome) << i;
}

// A mark says the field is refused: once the field's rules pass, whoever changed it, the mark goes without
// waiting for the next Salvar; a field still refused keeps it.
void TestValidacao::marcaSaiQuandoOCampoPassa()
{
    QFETCH(int, caso);
    const TCasoMarcaQueSai &Caso = CasosMarcaQueSai().at(caso);
    QWidget pai;
    TValidacao validacao(nullptr);
    QWidget *controle = Caso.Montar(&pai, validacao);
    // Shown before validating, so the marks appear in a visible window as they would in use.
    pai.show();
    QVERIFY(!validacao.Validar());
    QCOMPARE(validacao.Indicadores().size(), 1);
    const QPointer<TValidacaoIndicadorErro> marca = validacao.Indicadores().constFirst();
    QCOMPARE(marca->Controle(), controle);

    // No Validar() follows: the mark has to react to the change on its own.
    Caso.Alterar(controle);
    QCOMPARE(!marca.isNull(), Caso.MarcaFica);
    QCOMPARE(validacao.Indicadores().size(), Caso.MarcaFica ? 1 : 0);
    // Looks in the widgets as well as in the validation's list, so a mark that was dropped from
    // the list but left on screen is noticed.
    QCOMPARE(ControlesMarcados(&pai).size(), Caso.MarcaFica ? 1 : 0);
}

void TestValidacao::controleDestruidoLevaMarcaERegras()
{
    QWidget pai;
    auto *nome = new QLineEdit(&pai);
    auto *email = new QLineEdit(&pai);
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(nome, QStringLiteral("Informe o nome."));
    validacao.CampoObrigatorio(email, QStringLiteral("Informe o e-mail."));
    // The function keeps a bare pointer to the field, so this rule must disappear with it, or the
    // next Validar() would read a deleted object.
    validacao.Regra(email, QStringLiteral("E-mail inválido."),
                    [email] { return email->text().contains(u'@'); });
    QVERIFY(!validacao.Validar());
    // Three rules but two marks, since e-mail's two rules share one; its mark is therefore at
    // position 1.
    const QPointer<TValidacaoIndicadorErro> marcaEmail = validacao.Indicadores().at(1);

    delete email;

    QVERIFY(!marcaEmail);
    // Both rules of the deleted field are gone and the name's one is left.
    QCOMPARE(validacao.QuantidadeRegras(), 1);
    QCOMPARE(validacao.Indicadores().size(), 1);
    nome->setText(QStringLiteral("Ana"));
    QVERIFY(validacao.Validar());
}

void TestValidacao::marcaDestruidaPorOutroSaiDaLista()
{
    QWidget pai;
    auto *nome = new QLineEdit(&pai);
    TValidacao validacao(nullptr);
    validacao.CampoObrigatorio(nome, QStringLiteral("Informe o nome."));
    QVERIFY(!validacao.Validar());
    delete validacao.Indicadores().constFirst();
    // The list must drop the mark the moment it dies, before any new validation, so that nobody is
    // handed a deleted pointer.
    QVERIFY(validacao.Indicadores().isEmpty());
    QCOMPARE(validacao.QuantidadeRegras(), 1);
    // The rule outlives its mark, so validating again creates a new one.
    QVERIFY(!validacao.Validar());
    QCOMPARE(validacao.Indicadores().size(), 1);
}

void TestValidacao::limparErrosELimparRegras()
{
    // Both objects are held by pointers so the test can choose which dies first; here the parent
    // goes before the validation.
    auto pai = std::make_unique<QWidget>();
    auto *nome = new QLineEdit(pai.get());
    auto *email = new QLineEdit(pai.get());
    auto validacao = std::make_unique<TValidacao>(nullptr);
    validacao->CampoObrigatorio(nome, QStringLiteral("Informe o nome."));
    validacao->CampoObrigatorio(email, QStringLiteral("Informe o e-mail."));
    QVERIFY(!validacao->Validar());
    validacao->LimparErros();
    QVERIFY(validacao->Indicadores().isEmpty());
    // The marks are really deleted from the parent and not only forgotten by the list, while the
    // rules stay in place.
    QCOMPARE(pai->findChildren<TValidacaoIndicadorErro *>().size(), 0);
    QCOMPARE(validacao->QuantidadeRegras(), 2);
    validacao->LimparRegras();
    QCOMPARE(validacao->QuantidadeRegras(), 0);
    // With no rules there is nothing to refuse, even though both fields are still empty.
    QVERIFY(validacao->Validar());
    // Marks that outlive their parent: the parent's death takes them, the validation only forgets them.
    validacao->CampoObrigatorio(nome, QStringLiteral("Informe o nome."));
    QVERIFY(!validacao->Validar());
    // Takes the field and its mark along, which must also remove the field's rule from the
    // validation.
    pai.reset();
    QVERIFY(validacao->Indicadores().isEmpty());
    QCOMPARE(validacao->QuantidadeRegras(), 0);
    // Destroyed last, when the mark is already gone: its destructor must not delete that mark a
    // second time.
    validacao.reset();
}

} // namespace tst_validacao

// Creates no QApplication, which widgets need, so the caller must have one before calling this.
// The result is QtTest's: zero when everything passed.
int ExecutarTestesValidacao(int argc, char **argv)
{
    using namespace tst_validacao;
    TestValidacao teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_validacao.moc"
