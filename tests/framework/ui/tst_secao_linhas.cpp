/*
 * Tests a grid of child lines edited in place, and the column kinds that turn a record into cell
 * text, alignment and badge colours. The keyboard cases build a fresh page each, play a script of
 * keys into whichever widget has the focus, then compare cell texts, line states, callbacks, focus
 * and current cell. Two other tests build their own grid, one without edit states to prove it
 * refuses edits, one with counting getters to prove how often texts are made. The column cases
 * need no grid at all: they ask the column for its text and look directly. Expected numbers go
 * through Num, so they follow the format settings in force.
 */
#include "framework/base/formato_regional.h"
#include "framework/ui/campo.h"
#include "framework/ui/grade.h"
#include "framework/ui/lista_filhos.h"
#include "framework/ui/padrao_visual.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_secao_linhas {

namespace {

// Local states that the page's grid maps to TEstadoFilho through PorMembro, which receives the
// four values in this same order. A grid built without that mapping treats the member as plain
// data.
enum TEstadoLinhaTeste
{
    eltSemAlteracao,
    eltNovo,
    eltAlterado,
    eltExcluido
};

// A document line: a product shown, a quantity, a note and a gift flag edited in place.
struct TLinhaTeste
{
    QString Produto;
    TNumeroDecimal Quantidade;
    QString Observacao;
    bool Brinde = false;
    TEstadoLinhaTeste Estado = eltSemAlteracao;
};

// A number as the user's format settings write it: ',' the decimal and '.' the thousands separator here.
QString Num(const QString &ATexto)
{
    QString texto;
    // Each character is mapped once, in a single pass, so swapped separators cannot be converted
    // twice. With '.' as decimal and ',' as thousands, "1.234,000" becomes "1,234.000"; two
    // replacements in a row would mix the two. Letters and digits pass unchanged, which lets
    // Teclar send notes through here as well.
    for (const QChar c : ATexto)
        texto += c == u','   ? FormatSettings().DecimalSeparator
                 : c == u'.' ? FormatSettings().ThousandSeparator
                             : c;
    return texto;
}

// The order matters: the tests address cells by these indexes. Column 0 only shows its text, and
// columns 1 to 3 are editable, so "0:1" is the first line's quantity. The quantity has three
// decimals, hence "5,000" for 5.
QList<TColunaCadastro<TLinhaTeste>> ColunasLinha()
{
    using C = TColunaCadastro<TLinhaTeste>;
    return {C::TextoDe(u"Produto"_s, 200, &TLinhaTeste::Produto),
            C::NumeroEditavel(u"Quantidade"_s, 120, &TLinhaTeste::Quantidade, 3),
            C::TextoEditavel(u"Observação"_s, 200, &TLinhaTeste::Observacao),
            C::MarcacaoEditavel(u"Brinde"_s, 80, &TLinhaTeste::Brinde)};
}

// Both lines start unaltered, so any other state found after a script comes from the keys played.
QList<TLinhaTeste> DuasLinhas()
{
    return {{u"P1"_s, TNumeroDecimal::DeInteiro(5), u"obs1"_s, false, eltSemAlteracao},
            {u"P2"_s, TNumeroDecimal::DeInteiro(8), u"obs2"_s, false, eltSemAlteracao}};
}

// Counts the Esc keys the form's preview would see: it watches at the application, installed before any
// cell editor opens, as a page's is.
class TEspiaoEsc final : public QObject
{
public:
    int Vistos = 0;

protected:
    bool eventFilter(QObject *, QEvent *AEvento) override
    {
        // Only the key press counts. Qt may also send a shortcut override and a release for the
        // same key, and these must not be taken for further Esc keys.
        if (AEvento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(AEvento)->key() == Qt::Key_Escape)
            ++Vistos;
        // Never consumes the event, so watching does not change where the keys go.
        return false;
    }
};

// A page with a field before and after a lines grid of two stored lines; the grid has the focus on the first
// line's quantity.
struct TPaginaLinhas
{
    // Declared first, so it is destroyed last: Linhas, the last member, is gone before the page
    // deletes the grid widget it was built on. The three widgets are children of the page and need
    // no delete of their own.
    QWidget Pagina;
    TCampoTexto *Antes = new TCampoTexto(&Pagina);
    QTableWidget *Grade = new QTableWidget(&Pagina);
    TCampoTexto *Depois = new TCampoTexto(&Pagina);
    TEspiaoEsc Espiao;
    // Calls of AoAlterar. The keyboard test expects as many of these as there are entries in
    // Celulas, one notice for each cell changed.
    int Avisos = 0;
    QStringList Celulas;
    std::unique_ptr<TGradeFilhos<TLinhaTeste>> Linhas;

    TPaginaLinhas()
    {
        // Qt runs the filter installed last first. Being installed before any editor opens, the
        // spy sees an Esc only if no filter added later has consumed it.
        qApp->installEventFilter(&Espiao);
        Antes->setObjectName(u"edtAntes"_s);
        Grade->setObjectName(u"grdLinhas"_s);
        Depois->setObjectName(u"edtDepois"_s);
        auto *layout = new QVBoxLayout(&Pagina);
        layout->addWidget(Antes);
        layout->addWidget(Grade);
        layout->addWidget(Depois);
        TDefinicaoGradeFilhos<TLinhaTeste> definicao;
        definicao.Colunas = ColunasLinha();
        definicao.Textos.ResumoVarios = u"%d linhas"_s;
        // Both callbacks hold this, so the page has to stay where it was built for as long as
        // Linhas lives.
        definicao.AoAlterar = [this] { ++Avisos; };
        definicao.AposEditarCelula = [this](int AIndice, int AColuna) {
            Celulas.append(QString::number(AIndice) + u':' + QString::number(AColuna));
        };
        Linhas = std::make_unique<TGradeFilhos<TLinhaTeste>>(
            Grade, nullptr, nullptr, nullptr,
            TEstadosFilho<TLinhaTeste>::PorMembro(&TLinhaTeste::Estado, eltSemAlteracao, eltNovo, eltAlterado,
                                                  eltExcluido),
            std::move(definicao));
        // The lines are loaded before Atualizar, so the rows exist by the time a current cell is
        // chosen below.
        Linhas->Lista().Carregar(DuasLinhas());
        Linhas->AplicarVisual();
        Linhas->Atualizar();
        Pagina.resize(700, 400);
        Pagina.show();
        // Qt reports a focus widget only while one of the application's windows is active, and
        // Teclar depends on it.
        QApplication::setActiveWindow(&Pagina);
        Grade->setFocus();
        // Row 0, column 1: the first editable cell, where each script starts.
        Grade->setCurrentCell(0, 1);
    }
    // Removes the filter while the spy is still whole, before the members are destroyed.
    ~TPaginaLinhas() { qApp->removeEventFilter(&Espiao); }

    // One token a key: "[Tab]", "[ShiftTab]", "[Enter]", "[Esc]", "[Espaco]", "[F2]"; anything else is typed
    // (a number as Num writes it), each character where the focus is then.
    void Teclar(const QString &ARoteiro)
    {
        for (const QString &passo : ARoteiro.split(u' ', Qt::SkipEmptyParts)) {
            // The target is looked up again for each step, because the key before may have opened
            // an editor or moved the focus. Typed text looks it up for each character: in "12" the
            // '1' goes to the grid and opens the editor, and the '2' must reach that editor. Steps
            // are split at spaces, so a space can only be sent as "[Espaco]".
            QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &Pagina;
            if (passo == u"[Tab]"_s)
                QTest::keyClick(alvo, Qt::Key_Tab);
            else if (passo == u"[ShiftTab]"_s)
                QTest::keyClick(alvo, Qt::Key_Tab, Qt::ShiftModifier);
            else if (passo == u"[Enter]"_s)
                QTest::keyClick(alvo, Qt::Key_Return);
            else if (passo == u"[Esc]"_s)
                QTest::keyClick(alvo, Qt::Key_Escape);
            else if (passo == u"[Espaco]"_s)
                QTest::keyClick(alvo, Qt::Key_Space);
            else if (passo == u"[F2]"_s)
                QTest::keyClick(alvo, Qt::Key_F2);
            else
                for (const QChar c : Num(passo))
                    QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
    }

    // "P1|5,000|obs1|Não" for each row.
    QStringList Textos() const
    {
        // A cell without an item gives an empty text, so the columns stay in place in the joined
        // row.
        QStringList linhas;
        for (int linha = 0; linha < Grade->rowCount(); ++linha) {
            QStringList celulas;
            for (int coluna = 0; coluna < Grade->columnCount(); ++coluna)
                celulas.append(Grade->item(linha, coluna) ? Grade->item(linha, coluna)->text() : QString());
            linhas.append(celulas.join(u'|'));
        }
        return linhas;
    }
    QList<TEstadoFilho> Estados() const
    {
        // Asks the list for each state rather than reading the lines' member, so the mapping given
        // to the constructor is tested too.
        QList<TEstadoFilho> estados;
        for (int indice = 0; indice < Linhas->Lista().Itens().size(); ++indice)
            estados.append(Linhas->Lista().Estado(indice));
        return estados;
    }
};

// One script and everything expected after it. Foco is an object name, and Celulas holds
// "row:column" for each cell changed, in order, while Atual is column first.
struct TCasoTeclado
{
    QString Roteiro;
    QStringList Textos;
    QList<TEstadoFilho> Estados;
    QString Foco;
    QPoint Atual; // column, row
    QStringList Celulas;
};

// A code badge of a document's situation, a date-time, a decimal with thousands and a right-aligned text.
struct TDocumentoTeste
{
    QString Situacao;
    QDateTime Emissao;
    TNumeroDecimal Total;
    QString Numero;
};

// What one column must give for one document. The two palette indexes are compared only when the
// cell has a badge; a negative PaletaTexto says that none is expected.
struct TCasoColuna
{
    TColunaCadastro<TDocumentoTeste> Coluna;
    TDocumentoTeste Documento;
    QString Texto;
    Qt::Alignment Alinhamento;
    int PaletaTexto = -1; // -1: no badge
    int PaletaSelo = -1;
};

// Each entry is the code, the text shown, then the palette indexes of the text and of the badge:
// "P" reads "Pendente" with 15 on 16.
const QList<TSeloCodigo> SituacoesTeste = {
    {u"P"_s, u"Pendente"_s, 15, 16}, {u"F"_s, u"Finalizado"_s, 13, 14}, {u"E"_s, u"Estornado"_s, 17, 18}};

} // namespace

} // namespace tst_secao_linhas

// The macro must stand at global scope, hence the namespace closed above and reopened below. It
// must also come before addColumn and QFETCH use the types.
Q_DECLARE_METATYPE(tst_secao_linhas::TCasoTeclado)
Q_DECLARE_METATYPE(tst_secao_linhas::TCasoColuna)

namespace tst_secao_linhas {

// Qt Test runs initTestCase first and pairs each slot with the one of the same name ending in
// _data. Since Q_OBJECT is used in a source file, the .moc include at the end is needed to build
// it.
class TTesteSecaoLinhas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void celulasPeloTeclado_data();
    void celulasPeloTeclado();
    void somenteLeitura();
    void colunasAuxiliares_data();
    void colunasAuxiliares();
    void textosFeitosUmaVez();
};

void TTesteSecaoLinhas::initTestCase()
{
    // The instants below are read three hours behind UTC.
    qputenv("TZ", "<-03>3");
}

void TTesteSecaoLinhas::celulasPeloTeclado_data()
{
    using E = TEstadoFilho;
    // The second line as loaded, for the cases that must leave it alone.
    const QString p2 = u"P2|"_s + Num(u"8,000"_s) + u"|obs2|Não"_s;
    QTest::addColumn<TCasoTeclado>("caso");
    QTest::newRow("quantidade digitada, Tab para a célula seguinte")
        << TCasoTeclado{u"12 [Tab]"_s,
                        {u"P1|"_s + Num(u"12,000"_s) + u"|obs1|Não"_s, p2},
                        {E::Alterado, E::SemAlteracao},
                        u"edtCelula"_s,
                        {2, 0},
                        {u"0:1"_s}};
    // Tab on the last editable cell leaves the grid even though another line follows, and the
    // current cell stays at column 3 of row 0. The space toggles the gift flag, which counts as a
    // change of its own: "0:3".
    QTest::newRow("Tab após a última célula editável sai da grade")
        << TCasoTeclado{u"1234 [Tab] nota [Tab] [Espaco] [Tab]"_s,
                        {u"P1|"_s + Num(u"1.234,000"_s) + u"|nota|Sim"_s, p2},
                        {E::Alterado, E::SemAlteracao},
                        u"edtDepois"_s,
                        {3, 0},
                        {u"0:1"_s, u"0:2"_s, u"0:3"_s}};
    // Unlike Tab, Enter goes on to the next line, skipping the product column. The third Enter
    // passes over the gift flag without changing it, so there is no "0:3" among the cells.
    QTest::newRow("Enter percorre a linha e passa à seguinte") << TCasoTeclado{
        u"1 [Enter] a [Enter] [Enter] 2 [Enter]"_s,
        {u"P1|"_s + Num(u"1,000"_s) + u"|a|Não"_s, u"P2|"_s + Num(u"2,000"_s) + u"|obs2|Não"_s},
        {E::Alterado, E::Alterado},
        u"edtCelula"_s,
        {2, 1},
        {u"0:1"_s, u"0:2"_s, u"1:1"_s}};
    // The typed 99 is dropped: no callback, no altered state, and the focus returns to the grid
    // itself.
    QTest::newRow("Esc restaura a célula e não chega à página")
        << TCasoTeclado{u"99 [Esc]"_s,
                        {u"P1|"_s + Num(u"5,000"_s) + u"|obs1|Não"_s, p2},
                        {E::SemAlteracao, E::SemAlteracao},
                        u"grdLinhas"_s,
                        {1, 0},
                        {}};
    // Going back also stores the cell being left, so "0:2" is expected. The typed "x" replaces the
    // whole note instead of being added to "obs1".
    QTest::newRow("Shift+Tab volta à célula anterior")
        << TCasoTeclado{u"7 [Tab] x [ShiftTab]"_s,
                        {u"P1|"_s + Num(u"7,000"_s) + u"|x|Não"_s, p2},
                        {E::Alterado, E::SemAlteracao},
                        u"edtCelula"_s,
                        {1, 0},
                        {u"0:1"_s, u"0:2"_s}};
    // F2 opens the editor with its value untouched, and leaving it that way must not mark the line
    // as altered.
    QTest::newRow("Shift+Tab antes da primeira sai para trás sem alterar")
        << TCasoTeclado{u"[F2] [ShiftTab]"_s,
                        {u"P1|"_s + Num(u"5,000"_s) + u"|obs1|Não"_s, p2},
                        {E::SemAlteracao, E::SemAlteracao},
                        u"edtAntes"_s,
                        {1, 0},
                        {}};
}

void TTesteSecaoLinhas::celulasPeloTeclado()
{
    QFETCH(TCasoTeclado, caso);
    TPaginaLinhas pagina;
    // Without an active window there would be no focus widget and the keys would go to the page
    // instead of the grid.
    QVERIFY(QTest::qWaitForWindowActive(&pagina.Pagina));
    pagina.Teclar(caso.Roteiro);
    QCOMPARE(pagina.Textos(), caso.Textos);
    QCOMPARE(pagina.Estados(), caso.Estados);
    QCOMPARE(pagina.Celulas, caso.Celulas);
    QCOMPARE(pagina.Avisos, static_cast<int>(caso.Celulas.size()));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), caso.Foco);
    QCOMPARE(QPoint(pagina.Grade->currentColumn(), pagina.Grade->currentRow()), caso.Atual);
    // Holds for every script, but has weight in the one that presses Esc: the key must be consumed
    // before the spy sees it.
    QCOMPARE(pagina.Espiao.Vistos, 0);
}

void TTesteSecaoLinhas::somenteLeitura()
{
    QWidget pagina;
    auto *grade = new QTableWidget(&pagina);
    int dialogos = 0;
    int avisos = 0;
    TDefinicaoGradeFilhos<TLinhaTeste> definicao;
    definicao.Colunas = ColunasLinha();
    definicao.Textos.ResumoVarios = u"%d linhas"_s;
    // Would accept any dialog and count it, so a count of zero proves that none was asked for.
    definicao.Editar = [&dialogos](TLinhaTeste &, bool) { return ++dialogos > 0; };
    definicao.AoAlterar = [&avisos] { ++avisos; };
    // No edit states are given here. That alone must make the grid read-only, although its columns
    // are editable and Editar is set.
    TGradeFilhos<TLinhaTeste> linhas(grade, std::move(definicao));
    QList<TLinhaTeste> lidas = DuasLinhas();
    // A state other than the default, so the check at the end can tell an untouched member from
    // one that was reset.
    lidas[1].Estado = eltNovo;
    linhas.Lista().Carregar(lidas);
    linhas.Atualizar();
    pagina.show();
    QApplication::setActiveWindow(&pagina);
    QVERIFY(QTest::qWaitForWindowActive(&pagina));
    grade->setFocus();
    grade->setCurrentCell(0, 1);

    QVERIFY(linhas.SomenteLeitura());
    QCOMPARE(grade->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Typing and F2 are the two ways the keyboard cases open an editor; here the focus must stay
    // on the grid and the text must not change.
    QTest::keyClicks(grade, u"9"_s);
    QTest::keyClick(grade, Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), grade);
    QCOMPARE(grade->item(0, 1)->text(), Num(u"5,000"_s));
    linhas.Adicionar();
    linhas.Alterar();
    linhas.Remover();
    QCOMPARE(dialogos, 0);
    QCOMPARE(avisos, 0);
    // The states stay as read: a list without edit states marks nothing.
    QCOMPARE(linhas.Lista().Itens().size(), 2);
    QCOMPARE(linhas.Lista().Itens().at(1).Estado, eltNovo);
    QCOMPARE(linhas.Resumo(), u"2 linhas"_s);
}

void TTesteSecaoLinhas::colunasAuxiliares_data()
{
    using C = TColunaCadastro<TDocumentoTeste>;
    const C situacao = C::SeloPorCodigo(
        u"Situação"_s, 100, [](const TDocumentoTeste &ADoc) { return ADoc.Situacao; }, SituacoesTeste);
    // The getter returns the instant as stored; turning it into local time is left to the column.
    const C emissao =
        C::DataHoraDe(u"Emissão"_s, 140, [](const TDocumentoTeste &ADoc) { return ADoc.Emissao; });
    const C total = C::DecimalDe(
        u"Total"_s, 120, [](const TDocumentoTeste &ADoc) { return ADoc.Total; }, 2);
    const C numero = C::ADireita(u"Número"_s, 80, [](const TDocumentoTeste &ADoc) { return ADoc.Numero; });
    const auto documento = [](const char *ASituacao) {
        TDocumentoTeste doc;
        doc.Situacao = QString::fromLatin1(ASituacao);
        return doc;
    };
    TDocumentoTeste emitido;
    // 17:07 in UTC is 14:07 three hours behind, the text expected below.
    emitido.Emissao = QDateTime(QDate(2024, 3, 5), QTime(17, 7), Qt::UTC);
    TDocumentoTeste somado;
    somado.Total = TNumeroDecimal::DeTextoInvariante(u"1234567.8"_s);
    // A stored value with more decimals than its column shows them all rather than failing the paint.
    TDocumentoTeste miudo;
    miudo.Total = TNumeroDecimal::DeTextoInvariante(u"1234.083333"_s);
    TDocumentoTeste numerado;
    numerado.Numero = u"000123"_s;

    QTest::addColumn<TCasoColuna>("caso");
    QTest::newRow("situação pendente")
        << TCasoColuna{situacao, documento("P"), u"Pendente"_s, Qt::AlignHCenter, 15, 16};
    QTest::newRow("situação finalizada")
        << TCasoColuna{situacao, documento("F"), u"Finalizado"_s, Qt::AlignHCenter, 13, 14};
    // Codes match whatever their case: "f" takes the text and colours of "F".
    QTest::newRow("situação em minúscula")
        << TCasoColuna{situacao, documento("f"), u"Finalizado"_s, Qt::AlignHCenter, 13, 14};
    QTest::newRow("situação estornada")
        << TCasoColuna{situacao, documento("E"), u"Estornado"_s, Qt::AlignHCenter, 17, 18};
    // A code missing from the list is still shown as a badge, with the code itself as text and the
    // palette pair 5 and 2.
    QTest::newRow("situação desconhecida: o código, apagado")
        << TCasoColuna{situacao, documento("X"), u"X"_s, Qt::AlignHCenter, 5, 2};
    QTest::newRow("instante em hora local")
        << TCasoColuna{emissao, emitido, u"05/03/2024 14:07"_s, Qt::AlignLeft};
    // An invalid date-time gives an empty text, while a default decimal, below, is written as
    // "0,00".
    QTest::newRow("sem instante") << TCasoColuna{emissao, TDocumentoTeste(), QString(), Qt::AlignLeft};
    QTest::newRow("decimal com milhares")
        << TCasoColuna{total, somado, Num(u"1.234.567,80"_s), Qt::AlignRight};
    QTest::newRow("decimal com mais casas que a coluna")
        << TCasoColuna{total, miudo, Num(u"1.234,083333"_s), Qt::AlignRight};
    QTest::newRow("decimal zero") << TCasoColuna{total, TDocumentoTeste(), Num(u"0,00"_s), Qt::AlignRight};
    QTest::newRow("texto à direita") << TCasoColuna{numero, numerado, u"000123"_s, Qt::AlignRight};
}

void TTesteSecaoLinhas::colunasAuxiliares()
{
    QFETCH(TCasoColuna, caso);
    const QString texto = caso.Coluna.Texto(caso.Documento);
    QCOMPARE(texto, caso.Texto);

    QList<int> aDireita;
    QList<int> centralizadas;
    // With a single column, index 0 is the only one that can be listed; when it is in neither list
    // the column is left-aligned.
    SepararColunasPorAlinhamento({caso.Coluna.Grade}, aDireita, centralizadas);
    const Qt::Alignment alinhamento = centralizadas.contains(0) ? Qt::AlignHCenter
                                      : aDireita.contains(0)    ? Qt::AlignRight
                                                                : Qt::AlignLeft;
    QCOMPARE(alinhamento, caso.Alinhamento);

    TGradeCelulaVisual visual;
    AplicarVisualColunaCadastro(caso.Coluna.Grade, true, false, visual, [&texto] { return texto; });
    QCOMPARE(visual.Selo, caso.PaletaTexto >= 0);
    if (visual.Selo) {
        QCOMPARE(visual.CorTexto, CorPaleta(caso.PaletaTexto));
        QCOMPARE(visual.CorSelo, CorPaleta(caso.PaletaSelo));
    }
}

// A line's texts are made once, when its row is filled: fitting the columns and painting the rows ask each
// cell's look, which needs no text but a code badge's (its tone follows the code the cell shows).
void TTesteSecaoLinhas::textosFeitosUmaVez()
{
    // More rows than the small page can show, so a text made again on painting or fitting would
    // push the count past one a line.
    constexpr int CLinhas = 60;
    int numeros = 0;
    int situacoes = 0;
    using C = TColunaCadastro<TDocumentoTeste>;
    TDefinicaoGradeFilhos<TDocumentoTeste> definicao;
    definicao.Colunas = {C::ADireita(u"Número"_s, 80,
                                     [&numeros](const TDocumentoTeste &ADoc) {
                                         ++numeros;
                                         return ADoc.Numero;
                                     }),
                         C::SeloPorCodigo(
                             u"Situação"_s, 100,
                             [&situacoes](const TDocumentoTeste &ADoc) {
                                 ++situacoes;
                                 return ADoc.Situacao;
                             },
                             SituacoesTeste)};
    QWidget pagina;
    auto *grade = new QTableWidget(&pagina);
    auto *layout = new QVBoxLayout(&pagina);
    layout->addWidget(grade);
    TGradeFilhos<TDocumentoTeste> linhas(grade, std::move(definicao));
    QList<TDocumentoTeste> documentos;
    // Every third row from row 0 is "E" and the others "P", so rows 0 and 1 have different badges
    // to compare.
    for (int i = 0; i < CLinhas; ++i)
        documentos.append({i % 3 ? u"P"_s : u"E"_s, {}, {}, QString::number(100000 + i)});
    linhas.Lista().Carregar(documentos);
    linhas.AplicarVisual();
    linhas.Atualizar();
    pagina.resize(500, 300);
    pagina.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pagina));
    // Repaints at once rather than on a later event, so the painting is over before the counters
    // are read.
    grade->viewport()->repaint();

    // Exactly one call a line for the plain text. The badge's getter must run more often, since
    // its look is worked out from the code again. The counters are read before VisualCelula is
    // called below, which may ask for the code once more.
    QCOMPARE(numeros, CLinhas);
    QVERIFY(situacoes > CLinhas);
    QCOMPARE(grade->item(1, 1)->text(), u"Pendente"_s);
    QCOMPARE(AjusteDaGrade(grade)->VisualCelula(1, 1).CorSelo, CorPaleta(16));
    // VisualCelula takes the column before the row, the reverse of item(): (1, 0) is the situation
    // of row 0, an "E", whose badge is palette 18.
    QCOMPARE(AjusteDaGrade(grade)->VisualCelula(1, 0).CorSelo, CorPaleta(18));
}

QUELVORA_TESTE_MAIN(tst_secao_linhas, TTesteSecaoLinhas)

} // namespace tst_secao_linhas

#include "tst_secao_linhas.moc"
