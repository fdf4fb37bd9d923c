/*
 * Checks how decimal numbers typed in the pt-BR style are read, shown and edited, over a table of
 * texts, in a window with focus moving between fields, and in a grid cell. Each table row goes
 * through the plain reader and then through the field, and both must give the same validity and
 * value. Expected numbers, and the numbers kept in grid cells, are invariant text with a point as
 * decimal mark, while the field shows a comma. The delegate converts between the two forms, and a
 * cell changes only when the field holds a valid, present number.
 */
#include "framework/domain/leitura_numero.h"
#include "framework/ui/campo_decimal.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace tst_campo_decimal {

namespace {

// One typed text read under some options, by the reader and by the field.
struct TCasoNumero
{
    QString Texto;
    TOpcoesLeituraNumero Opcoes;
    bool Valido = false;
    QString Valor;          // invariant text; empty: no value
    QString Exibido;        // the field's text once the focus has left it
    // With -1 the shown decimals follow the value, so "2,50" comes back as "2,5". A count is a
    // minimum, not a rounding: with 2, "1234,5" becomes "1234,50" but "0,125" keeps its three
    // decimals.
    int CasasExibidas = -1; // the field's display
    bool Milhares = true;
};

// Builds the options by assignment, so fields not named here keep their defaults.
TOpcoesLeituraNumero Opcoes(int ACasas, bool ANegativo, TNumeroVazio AVazio)
{
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = ACasas;
    opcoes.PermiteNegativo = ANegativo;
    opcoes.Vazio = AVazio;
    return opcoes;
}

// Under -1 the rows meet no limit on decimals: "0,125" is read with GLivre, while GUmaCasa refuses
// "2,55".
const TOpcoesLeituraNumero GLivre = Opcoes(-1, true, nvRecusado);
const TOpcoesLeituraNumero GEstoque = Opcoes(4, true, nvRecusado);
const TOpcoesLeituraNumero GPositivoEstoque = Opcoes(4, false, nvRecusado);
const TOpcoesLeituraNumero GUmaCasa = Opcoes(1, true, nvRecusado);
const TOpcoesLeituraNumero GValor = Opcoes(4, true, nvRecusado);

// Empty text stands for no value and never reaches the parser, so an absent number stays distinct
// from "0".
std::optional<TNumeroDecimal> Valor(const QString &AInvariante)
{
    if (AInvariante.isEmpty())
        return std::nullopt;
    return TNumeroDecimal::DeTextoInvariante(AInvariante);
}

// Compared as text, so a failure shows both numbers.
QString Texto(const std::optional<TNumeroDecimal> &AValor)
{
    // An absent value becomes a null QString, which compares equal to the empty text of a row
    // expecting no value.
    return AValor ? AValor->ParaTextoInvariante() : QString();
}

// The format is set explicitly, so results don't depend on the locale of the machine running the
// tests. The parent owns the returned field.
TCampoDecimal *CriarCampo(const TOpcoesLeituraNumero &AOpcoes, QWidget *APai)
{
    auto *campo = new TCampoDecimal(APai);
    campo->DefinirFormato(TFormatSettings::PtBR());
    campo->DefinirOpcoes(AOpcoes);
    return campo;
}

// The editor of the first column, as a document's lines set one up: the cell holds the invariant text.
class TDelegadoQuantidade final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Thousands separators are on here, yet the focused editor must still open without them, which
    // editorDeGrade checks with "1234,5".
    QWidget *createEditor(QWidget *APai, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *campo = CriarCampo(GEstoque, APai);
        campo->DefinirMilhares(true);
        return campo;
    }
    void setEditorData(QWidget *AEditor, const QModelIndex &AIndice) const override
    {
        // The cast is unchecked: it holds because createEditor makes nothing but TCampoDecimal. An
        // empty cell gives the field no value instead of zero.
        static_cast<TCampoDecimal *>(AEditor)->DefinirValor(Valor(AIndice.data(Qt::EditRole).toString()));
    }
    void setModelData(QWidget *AEditor, QAbstractItemModel *AModelo,
                      const QModelIndex &AIndice) const override
    {
        // Both tests are needed, since a blank field can be valid and still have no value,
        // depending on its options. If either fails, the cell keeps its previous text.
        const auto *campo = static_cast<TCampoDecimal *>(AEditor);
        if (campo->Valido() && campo->Valor())
            AModelo->setData(AIndice, campo->Valor()->ParaTextoInvariante());
    }
};

} // namespace

} // namespace tst_campo_decimal

// The metatype has to be declared at global scope and before addColumn and QFETCH use the type, so
// the namespace closes above and reopens below.
Q_DECLARE_METATYPE(tst_campo_decimal::TCasoNumero)

namespace tst_campo_decimal {

// Qt Test pairs leitura with leitura_data by the name suffix and runs it once per row; the other
// two slots run once each. Because a Q_OBJECT class defined in a .cpp needs its moc output in the
// same unit, the .moc is included at the end.
class TTesteCampoDecimal : public QObject
{
    Q_OBJECT

private slots:
    // pt-BR throughout: "," decimals, "." thousands.
    void leitura_data()
    {
        // The column name must match the variable named in QFETCH, or the fetch fails at run time.
        QTest::addColumn<TCasoNumero>("caso");
        // Rows may leave out the last members, which then take the struct's defaults: decimals as
        // the value has them, thousands separators on.
        const auto linha = [](const char *ANome, const TCasoNumero &ACaso) { QTest::newRow(ANome) << ACaso; };
        linha("virgula", {u"2,5"_s, GLivre, true, u"2.5"_s, u"2,5"_s});
        linha("ponto que não é milhar", {u"2.5"_s, GLivre, true, u"2.5"_s, u"2,5"_s});
        linha("ponto antes de zero", {u"0.25"_s, GEstoque, true, u"0.25"_s, u"0,25"_s});
        // Three digits after a point look like a group, but no thousands group follows a lone
        // zero, so this reads as a fraction. The value drops the trailing zero: 0.25.
        linha("ponto com três casas após zero", {u"0.250"_s, GEstoque, true, u"0.25"_s, u"0,25"_s});
        linha("negativo com ponto", {u"-2.5"_s, GEstoque, true, u"-2.5"_s, u"-2,5"_s});
        linha("negativo recusado", {u"-2,5"_s, GPositivoEstoque, false, {}, u"-2,5"_s});
        linha("negativo recusado com ponto", {u"-2.5"_s, GPositivoEstoque, false, {}, u"-2.5"_s});
        // "1.000" could mean one thousand or one, so it is refused, not guessed. The refused text
        // stays exactly as typed after the focus leaves.
        linha("mil pode ser milhar ou fração", {u"1.000"_s, GEstoque, false, {}, u"1.000"_s});
        linha("doze mil pode ser milhar ou fração", {u"12.000"_s, GLivre, false, {}, u"12.000"_s});
        // Repeated points can't be a decimal mark, yet without a comma the text is refused too.
        linha("milhões sem decimais", {u"1.234.567"_s, GLivre, false, {}, u"1.234.567"_s});
        linha("negativo que pode ser milhar", {u"-1.000"_s, GEstoque, false, {}, u"-1.000"_s});
        linha("dois pontos", {u"1.2.5"_s, GLivre, false, {}, u"1.2.5"_s});
        linha("expoente", {u"1e3"_s, GLivre, false, {}, u"1e3"_s});
        linha("algarismo árabe", {u"٣"_s, GLivre, false, {}, u"٣"_s});
        linha("sinal de mais", {u"+3"_s, GLivre, false, {}, u"+3"_s});
        linha("dois separadores", {u"1,2.5"_s, GEstoque, false, {}, u"1,2.5"_s});
        // The comma settles which mark is the decimal one, so the point before a full group of
        // three is accepted as a thousands separator.
        linha("milhar digitado", {u"1.234,5"_s, GEstoque, true, u"1234.5"_s, u"1.234,5"_s});
        linha("milhar com decimais", {u"-1.234,5"_s, GValor, true, u"-1234.5"_s, u"-1.234,5"_s});
        linha("milhões com decimais", {u"1.234.567,5"_s, GValor, true, u"1234567.5"_s, u"1.234.567,5"_s});
        linha("milhar sem decimais", {u"1.500"_s, GValor, false, {}, u"1.500"_s});
        linha("grupo incompleto", {u"1.50,0"_s, GValor, false, {}, u"1.50,0"_s});
        linha("milhar depois da virgula", {u"1,500.0"_s, GValor, false, {}, u"1,500.0"_s});
        linha("brancos em volta", {u"  1234567,5 "_s, GLivre, true, u"1234567.5"_s, u"1.234.567,5"_s});
        linha("casas fixas e milhares", {u"1234,5"_s, GLivre, true, u"1234.5"_s, u"1.234,50"_s, 2});
        linha("casas fixas sem milhares", {u"1234,5"_s, GLivre, true, u"1234.5"_s, u"1234,50"_s, 2, false});
        linha("mais casas que as fixas", {u"0,125"_s, GLivre, true, u"0.125"_s, u"0,125"_s, 2});
        // The limit applies to significant decimals: "2,50" fits a limit of one because its last
        // zero adds nothing.
        linha("zero final não conta", {u"2,50"_s, GUmaCasa, true, u"2.5"_s, u"2,5"_s});
        linha("milhar com zeros finais",
              {u"1.500,00"_s, Opcoes(0, true, nvRecusado), true, u"1500"_s, u"1.500"_s});
        // A typed number holds at most 15 digits: one of 37 is refused as it is typed (with two fixed
        // decimals it would pass the decimal's 38 digits), shown as typed, never raising.
        const QString trintaESete = u"1234567890123456789012345678901234567"_s;
        linha("37 digitos recusados", {trintaESete, GLivre, false, {}, trintaESete, 2, false});
        linha("38 noves recusados", {QString(38, u'9'), GLivre, false, {}, QString(38, u'9'), 2, false});
        // The two zeros added for display don't count against the 15 digits: the field must stay
        // valid after showing them.
        linha("casas fixas nos 15 digitos",
              {u"123456789012345"_s, GLivre, true, u"123456789012345"_s, u"123456789012345,00"_s, 2, false});
        // Digits on both sides of the comma count together: 13 plus 3 makes 16, one too many.
        linha("16 digitos recusados", {u"1234567890123,456"_s, GLivre, false, {}, u"1234567890123,456"_s});
        linha("casas demais", {u"2,55"_s, GUmaCasa, false, {}, u"2,55"_s});
        linha("casas demais pela segunda leitura", {u"0.12345"_s, GEstoque, false, {}, u"0.12345"_s});
        linha("letras", {u"2a"_s, GEstoque, false, {}, u"2a"_s});
        linha("separador sem casas", {u"12,"_s, GLivre, false, {}, u"12,"_s});
        linha("vazio recusado", {u" "_s, GLivre, false, {}, u" "_s});
        // A blank read as zero is valid with value 0, but the field keeps showing the blank and
        // doesn't write "0,00".
        linha("vazio como zero", {u" "_s, Opcoes(2, false, nvZero), true, u"0"_s, u" "_s});
        // Here a blank is valid and has no value, so validity alone doesn't mean there is a number
        // to use.
        linha("vazio ausente", {QString(), Opcoes(2, false, nvAusente), true, {}, QString()});
        linha("zero digitado com casas fixas",
              {u"0"_s, Opcoes(2, false, nvAusente), true, u"0"_s, u"0,00"_s, 2});
    }
    void leitura()
    {
        QFETCH(TCasoNumero, caso);
        // Starting from 99 proves that the reader clears the result: a refused or absent number
        // that left it untouched would show up as "99".
        std::optional<TNumeroDecimal> lido = TNumeroDecimal::DeInteiro(99);
        QCOMPARE(TentarLerNumeroDigitado(caso.Texto, TFormatSettings::PtBR(), caso.Opcoes, lido),
                 caso.Valido);
        QCOMPARE(Texto(lido), caso.Valor);

        TCampoDecimal campo;
        campo.DefinirFormato(TFormatSettings::PtBR());
        campo.DefinirCasasExibidas(caso.CasasExibidas);
        campo.DefinirMilhares(caso.Milhares);
        campo.DefinirOpcoes(caso.Opcoes);
        campo.setText(caso.Texto);
        QCOMPARE(campo.Valido(), caso.Valido);
        QCOMPARE(Texto(campo.Valor()), caso.Valor);
        // The field is never shown and so never gains real focus; the event is sent directly to
        // trigger the formatting. sendEvent delivers before returning, so a stack event is fine.
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&campo, &saida);
        QCOMPARE(campo.text(), caso.Exibido);
        // The display reads back as the same number: it never feeds a thousands separator to the reader.
        QCOMPARE(campo.Valido(), caso.Valido);
        QCOMPARE(Texto(campo.Valor()), caso.Valor);
    }

    // Typing signals each change of validity; the focus leaving shows the number formatted and coming back
    // gives the text to edit without thousands separators.
    void digitacaoEFoco()
    {
        // The window is on the stack and owns both fields and the layout, which are destroyed with
        // it.
        QWidget janela;
        auto *layout = new QVBoxLayout(&janela);
        auto *campo = CriarCampo(Opcoes(2, false, nvRecusado), &janela);
        campo->DefinirMilhares(true);
        campo->DefinirCasasExibidas(2);
        // Gives Tab somewhere to go, and Backtab somewhere to come back from.
        auto *depois = new QLineEdit(&janela);
        layout->addWidget(campo);
        layout->addWidget(depois);
        janela.show();
        janela.activateWindow();
        // Keyboard focus only works in an active window, so the test stops here if activation
        // fails.
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        campo->setFocus();
        // The empty field starts invalid under nvRecusado, which is why the first digit counts as
        // a change of validity below.
        QVERIFY(!campo->Valido());

        QSignalSpy validade(campo, &TCampoDecimal::ValidadeAlterada);
        QSignalSpy valor(campo, &TCampoDecimal::ValorAlterado);
        QTest::keyClicks(campo, u"1234,567"_s);
        QCOMPARE(validade.count(), 4); // "1", "1234,", "1234,5", "1234,567"
        QCOMPARE(validade.at(0).at(0).toBool(), true);
        QCOMPARE(validade.at(1).at(0).toBool(), false);
        QCOMPARE(validade.at(2).at(0).toBool(), true);
        QCOMPARE(validade.at(3).at(0).toBool(), false);
        // Values in order: 1, 12, 123, 1234, none, 1234.5, 1234.56, none. Unlike validity, the
        // value signals even when the field stays valid from one key to the next.
        QCOMPARE(valor.count(), 8); // each digit of "1234", gone at ",", "1234,5", "1234,56", gone
        QVERIFY(!campo->Valor());
        // Removing the "7" returns to two decimals, within the limit, so validity changes a fifth
        // time.
        QTest::keyClick(campo, Qt::Key_Backspace);
        QCOMPARE(validade.count(), 5);
        QCOMPARE(Texto(campo->Valor()), u"1234.56"_s);

        QTest::keyClick(campo, Qt::Key_Tab);
        QVERIFY(depois->hasFocus());
        QCOMPARE(campo->text(), u"1.234,56"_s);
        QTest::keyClick(depois, Qt::Key_Backtab);
        QVERIFY(campo->hasFocus());
        QCOMPARE(campo->text(), u"1234,56"_s);
        QCOMPARE(campo->selectedText(), u"1234,56"_s);
        // Formatting on leaving and unformatting on return replace the text without signalling a
        // change of validity.
        QCOMPARE(validade.count(), 5);
        QCOMPARE(Texto(campo->Valor()), u"1234.56"_s);
    }

    // As a grid's editor: it opens on the number to edit with the text selected, the first key replaces it,
    // Enter and Tab commit through the delegate (Tab moving on) and Esc leaves the cell as it was.
    void editorDeGrade()
    {
        // The second column exists so that Tab has a next cell to move to.
        QStandardItemModel modelo(1, 2);
        modelo.setData(modelo.index(0, 0), u"1234.5"_s);
        QTableView grade;
        grade.setModel(&modelo);
        // The view doesn't take ownership of the delegate, so it has to live as long as the grid
        // is being edited.
        TDelegadoQuantidade delegado;
        grade.setItemDelegateForColumn(0, &delegado);
        grade.show();
        grade.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grade));
        grade.setCurrentIndex(modelo.index(0, 0));

        QTest::keyClick(grade.viewport(), Qt::Key_F2);
        // The editor is created by the delegate inside the view, so it is reached through the
        // focus it receives on opening.
        auto *editor = qobject_cast<TCampoDecimal *>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), u"1234,5"_s);
        QCOMPARE(editor->selectedText(), u"1234,5"_s);
        // Typed over the selected "1234,5"; without that selection the keys would be added to the
        // old text. The point is read as a decimal mark, since two digits can't form a group.
        QTest::keyClicks(editor, u"7.25"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits after the editor has had the key, from the event loop.
        QTRY_COMPARE(modelo.data(modelo.index(0, 0)).toString(), u"7.25"_s);
        // The closed editor is deleted later by the event loop; waiting for that keeps the next F2
        // from meeting the old one.
        QTRY_VERIFY(!grade.findChild<TCampoDecimal *>());

        QTest::keyClick(grade.viewport(), Qt::Key_F2);
        editor = qobject_cast<TCampoDecimal *>(QApplication::focusWidget());
        QVERIFY(editor);
        // "9" is a valid number, so only Escape can be what keeps it out of the cell.
        QTest::keyClicks(editor, u"9"_s);
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!grade.findChild<TCampoDecimal *>());
        QCOMPARE(modelo.data(modelo.index(0, 0)).toString(), u"7.25"_s);

        QTest::keyClick(grade.viewport(), Qt::Key_F2);
        editor = qobject_cast<TCampoDecimal *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, u"3,5"_s);
        QTest::keyClick(editor, Qt::Key_Tab);
        QTRY_COMPARE(modelo.data(modelo.index(0, 0)).toString(), u"3.5"_s);
        // The comma typed in the editor reached the model as a point, and the current cell is now
        // the one to the right.
        QCOMPARE(grade.currentIndex(), modelo.index(0, 1));
    }
};

QUELVORA_TESTE_MAIN(tst_campo_decimal, TTesteCampoDecimal)

} // namespace tst_campo_decimal

#include "tst_campo_decimal.moc"
