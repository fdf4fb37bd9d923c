/*
 * Exercises the small screen helpers the forms share: combo boxes whose items carry an id,
 * sections that collapse under a header, the base dialog with its header, content and footer, and
 * the reading mode that lays a text view over an editor. Most tests build real widgets, act on
 * them by mouse, key or direct call, and compare geometry in exact pixels, text, focus policies or
 * painted colours. The reading tests mostly share one edit area, switch the mode on with
 * Aplicar(true), look up the view of a control and, where restoring matters, switch it off again.
 * The main function at the end creates the application object before the test object runs, as
 * widgets need it.
 */
#include "framework/base/excecoes.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/form_base_auxiliar.h"
#include "framework/ui/modo_leitura.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_recolhivel.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"

#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace tst_auxiliares {

namespace {

using TItens = QList<TComboSelecaoPorIdItem>;

// An edit area with one editor of every kind the presentation knows, laid out so each has its own place.
struct TAreaEdicao
{
    // Root of the widget tree, held by value: destroying it destroys the controls below through
    // their Qt parents, so the pointers that follow are borrowed and a test may also delete one of
    // them itself.
    QWidget Area;
    TCampoTexto *Texto = nullptr;
    TCampoTexto *Senha = nullptr;
    // Holds three spaces, not an empty string, so that blank text has to be treated as no value.
    TCampoTexto *Vazio = nullptr;
    TCampoLista *Lista = nullptr;
    TCampoData *Data = nullptr;
    TCampoTextoLongo *Memo = nullptr;
    TCampoMarcacao *Marcacao = nullptr;
    TCampoListaMarcacao *ListaMarcacao = nullptr;
    QTableWidget *Grade = nullptr;
    // Editor placed inside a grid cell, there to show that the reading mode does not go into
    // grids.
    QLineEdit *EditorNaGrade = nullptr;

    // Builds, fills and shows the area in one go. The tests compare view geometry and visibility
    // with those of the controls, so they need the area laid out and on screen before the mode is
    // applied.
    TAreaEdicao()
    {
        auto *Leiaute = new QVBoxLayout(&Area);
        auto *Cartao = new QWidget(&Area); // a nested container, walked in turn
        auto *LeiauteCartao = new QVBoxLayout(Cartao);
        Texto = new TCampoTexto(Cartao);
        Texto->setText(QStringLiteral("Parafuso sextavado"));
        Senha = new TCampoTexto(Cartao);
        Senha->setEchoMode(QLineEdit::Password);
        Senha->setText(QStringLiteral("s3gr3do"));
        Vazio = new TCampoTexto(Cartao);
        Vazio->setText(QStringLiteral("   "));
        Lista = new TCampoLista(Cartao);
        Lista->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
        // The second item is chosen so that a view reading the first item instead of the current
        // one gives the wrong text.
        Lista->setCurrentIndex(1);
        Data = new TCampoData(Cartao);
        Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // A one-digit day and a one-digit month that differ: the expected 09/03/2026 then shows
        // both the zero padding and the day-month order of the display format.
        Data->setDate(QDate(2026, 3, 9));
        Memo = new TCampoTextoLongo(Cartao);
        Memo->DefinirTexto(QStringLiteral("linha 1\nlinha 2"));
        for (QWidget *W :
             {static_cast<QWidget *>(Texto), static_cast<QWidget *>(Senha), static_cast<QWidget *>(Vazio),
              static_cast<QWidget *>(Lista), static_cast<QWidget *>(Data), static_cast<QWidget *>(Memo)})
            LeiauteCartao->addWidget(W);
        Leiaute->addWidget(Cartao);
        Marcacao = new TCampoMarcacao(QStringLiteral("Ativo"), &Area);
        ListaMarcacao = new TCampoListaMarcacao(&Area);
        ListaMarcacao->addItems({QStringLiteral("Um"), QStringLiteral("Dois")});
        // Gives the list a current row to start from, so an arrow key that got through would move
        // to row 1 and raise a change signal.
        ListaMarcacao->setCurrentRow(0);
        Grade = new QTableWidget(2, 2, &Area);
        EditorNaGrade = new QLineEdit(Grade);
        Grade->setCellWidget(0, 0, EditorNaGrade);
        Leiaute->addWidget(Marcacao);
        Leiaute->addWidget(ListaMarcacao);
        Leiaute->addWidget(Grade);
        Area.resize(500, 700);
        Area.show();
    }

    // Finds the view by the identity of the control it covers. Returns null when the control has
    // no view, which one test relies on for the editor in the grid. The view belongs to the mode
    // and is gone after Aplicar(false), so the pointer must not be kept past that.
    TModoLeituraValor *ValorDe(const TModoLeitura &AModo, const QWidget *AControle) const
    {
        for (TModoLeituraValor *Valor : AModo.Valores()) {
            if (Valor->Controle() == AControle)
                return Valor;
        }
        return nullptr;
    }
};

// The kinds of input sent to a locked control, as a test data column.
enum class TEntrada
{
    Clique,
    DuploClique,
    Espaco,
    Seta,
    Roda
};

// Delivers one input straight to the given widget, so the keys do not depend on which widget has
// the focus. The mouse position (8, 8) is near the top left corner, which on the list's viewport
// falls on the first row.
void Enviar(QWidget *AAlvo, TEntrada AEntrada)
{
    switch (AEntrada) {
    case TEntrada::Clique:
        QTest::mouseClick(AAlvo, Qt::LeftButton, {}, QPoint(8, 8));
        break;
    case TEntrada::DuploClique:
        QTest::mouseDClick(AAlvo, Qt::LeftButton, {}, QPoint(8, 8));
        break;
    case TEntrada::Espaco:
        QTest::keyClick(AAlvo, Qt::Key_Space);
        break;
    case TEntrada::Roda: {
        // One wheel notch downwards (an angle delta of -120). Downwards matters: the list starts
        // at scroll value 0, where an upward turn would change nothing even without a lock.
        QWheelEvent Roda(QPointF(8, 8), AAlvo->mapToGlobal(QPointF(8, 8)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(AAlvo, &Roda);
        break;
    }
    case TEntrada::Seta:
        QTest::keyClick(AAlvo, Qt::Key_Down);
        break;
    }
}

// Lets a test stand for a monitor change: Qt's logical pixels never change with the monitor.
class TSecaoComPPI final : public TSecaoRecolhivel
{
public:
    using TSecaoRecolhivel::TSecaoRecolhivel;
    // Public so that a test can change it between collapsing and expanding, which is when the
    // remembered height has to be converted.
    int PPI = 96;

protected:
    int PixelsPorPolegada() const override { return PPI; }
};

// Smallest concrete dialog: one labelled field in the content panel and a switch that makes
// confirmation fail. It also makes ConfirmarDialogo public, so a test can call it directly and
// catch what it throws.
class TDialogoTeste final : public TfrmFormBaseAuxiliar
{
public:
    using TfrmFormBaseAuxiliar::TfrmFormBaseAuxiliar;
    // While true, AntesDeConfirmar throws and the dialog must stay open.
    bool Recusar = false;
    QLineEdit *Campo = nullptr;
    using TfrmFormBaseAuxiliar::ConfirmarDialogo;

protected:
    // The base version has to run first, because the label and the field are created inside its
    // content panel.
    void CriarControles() override
    {
        TfrmFormBaseAuxiliar::CriarControles();
        auto *Leiaute = new QVBoxLayout(pnlConteudoPrincipal());
        Campo = new TCampoTexto(pnlConteudoPrincipal());
        Leiaute->addWidget(new QLabel(QStringLiteral("Quantidade"), pnlConteudoPrincipal()));
        Leiaute->addWidget(Campo);
    }
    // Refusal is signalled by throwing, not by a return value: the exception passes through
    // ConfirmarDialogo to its caller, and the accepting step is not reached.
    void AntesDeConfirmar() override
    {
        if (Recusar)
            throw EInvalidOperation(QStringLiteral("Informe a quantidade."));
    }
};

} // namespace

// The private slots are the tests, run by Qt Test in order of declaration; a slot ending in _data
// supplies the rows for the slot of the same name. The tests build their own widgets, so what they
// share is limited to application-wide state such as the registered main form and the clipboard.
class TstAuxiliares final : public QObject
{
    Q_OBJECT

private slots:
    // Rows for choosing by id. Zero and negative ids mean the first item, a repeated id means its
    // first occurrence, and an unknown id leaves nothing selected, read back as index -1, id 0 and
    // an empty text.
    void Combo_SelecionarPorId_data()
    {
        QTest::addColumn<TItens>("Itens");
        QTest::addColumn<qint64>("Id");
        QTest::addColumn<int>("IndiceEsperado");
        QTest::addColumn<qint64>("IdEsperado");
        QTest::addColumn<QString>("TextoEsperado");
        const TItens Tres{
            {7, QStringLiteral("Sete")}, {3, QStringLiteral("Três")}, {3, QStringLiteral("Outro")}};
        // Turns a plain integer literal into a qint64. Qt Test checks the type of each streamed
        // value against its column, so a bare 7 would be rejected as an int.
        const auto id = [](qint64 AId) { return AId; };
        QTest::newRow("zero seleciona o primeiro") << Tres << id(0) << 0 << id(7) << QStringLiteral("Sete");
        QTest::newRow("negativo seleciona o primeiro")
            << Tres << id(-4) << 0 << id(7) << QStringLiteral("Sete");
        QTest::newRow("id presente") << Tres << id(7) << 0 << id(7) << QStringLiteral("Sete");
        QTest::newRow("id repetido: o primeiro") << Tres << id(3) << 1 << id(3) << QStringLiteral("Três");
        QTest::newRow("id ausente: nenhum") << Tres << id(99) << -1 << id(0) << QString();
        // With no items there is no first one to fall back to, so id 0 gives -1 here and not 0.
        QTest::newRow("lista vazia") << TItens{} << id(0) << -1 << id(0) << QString();
        // A document's 64-bit id is kept whole; 4294967373 is no item, not the 77 its low 32 bits name.
        const TItens Largos{{77, QStringLiteral("Setenta e sete")},
                            {Q_INT64_C(3000000001), QStringLiteral("Longe")}};
        // 3000000001 does not fit a signed 32-bit integer. Cut to 32 bits it would become
        // -1294967295, and a negative id selects the first item: index 0 instead of the expected
        // 1.
        QTest::newRow("id de 64 bits")
            << Largos << Q_INT64_C(3000000001) << 1 << Q_INT64_C(3000000001) << QStringLiteral("Longe");
        QTest::newRow("64 bits ausente: nenhum")
            << Largos << Q_INT64_C(4294967373) << -1 << id(0) << QString();
    }

    // Fills the combo, moves it away from its initial choice, selects by id, and then reads the
    // result through the three reading functions, which have to agree with each other.
    void Combo_SelecionarPorId()
    {
        QFETCH(TItens, Itens);
        QFETCH(qint64, Id);
        QFETCH(int, IndiceEsperado);
        QFETCH(qint64, IdEsperado);
        QFETCH(QString, TextoEsperado);
        TCampoLista Combo;
        PreencherComboPorId(&Combo, Itens);
        QCOMPARE(Combo.count(), Itens.size());
        // Filling already selects the first item; an empty list stays at -1.
        QCOMPARE(Combo.currentIndex(), Itens.isEmpty() ? -1 : 0);
        // Moves to the last item first, so that a selection that did nothing cannot pass for one
        // that chose index 0. With the list of three this is index 2, which none of its rows
        // expects. On an empty combo it is setCurrentIndex(-1), which is harmless.
        Combo.setCurrentIndex(Combo.count() - 1);
        SelecionarComboPorId(&Combo, Id);
        QCOMPARE(Combo.currentIndex(), IndiceEsperado);
        QCOMPARE(LerIdSelecionadoCombo(&Combo), IdEsperado);
        QCOMPARE(LerTextoSelecionadoCombo(&Combo), TextoEsperado);
        const TComboSelecaoPorIdItem Item = LerItemSelecionadoCombo(&Combo);
        QCOMPARE(Item.Id, IdEsperado);
        QCOMPARE(Item.Descricao, TextoEsperado);
    }

    // A refill replaces the old items and turns painting back on.
    void Combo_PreencherSubstitui()
    {
        TCampoLista Combo;
        PreencherComboPorId(&Combo, {{1, QStringLiteral("A")}, {2, QStringLiteral("B")}});
        PreencherComboPorId(&Combo, {{5, QStringLiteral("C")}});
        QCOMPARE(Combo.count(), 1);
        // The selection belongs to the new list: the first item's id is 5, with nothing left of
        // ids 1 and 2.
        QCOMPARE(LerIdSelecionadoCombo(&Combo), 5);
        QVERIFY(Combo.updatesEnabled());
    }

    // A presentation names its unit in parentheses, trimmed, and leaves out a blank one.
    void Combo_ItemApresentacao()
    {
        QStringList textos;
        for (const QString &sigla : {QStringLiteral("CX"), QStringLiteral(" UN "), QStringLiteral("  ")})
            textos.append(ItemApresentacaoPorId(7, QStringLiteral("Caixa"), sigla).Descricao);
        QCOMPARE(textos, (QStringList{QStringLiteral("Caixa (CX)"), QStringLiteral("Caixa (UN)"),
                                      QStringLiteral("Caixa")}));
        // A null unit counts as blank, and the id passes through unchanged.
        QCOMPARE(ItemApresentacaoPorId(7, QStringLiteral("Caixa"), QString()).Id, 7);
    }

    // The record's reference is asked for its description only when no active item carries it, and listed
    // after them, marked; a blank description names it by its id.
    void Combo_ComGuardado_data()
    {
        // Pedidos is the number of times the description may be asked for. In the rows that expect
        // 0, the description is X, a text that would show up in the list if it were used.
        QTest::addColumn<int>("Id");
        QTest::addColumn<QString>("Descricao");
        QTest::addColumn<int>("Pedidos");
        QTest::addColumn<QStringList>("Textos");
        QTest::addColumn<int>("Selecionado");
        const QStringList Ativos{QStringLiteral("Sem marca"), QStringLiteral("Sete")};
        // Id 0 is not a special case here: it matches the item "Sem marca", which has id 0, so
        // that item is selected and no description is requested.
        QTest::newRow("nenhuma") << 0 << QStringLiteral("X") << 0 << Ativos << 0;
        QTest::newRow("ativa") << 7 << QStringLiteral("X") << 0 << Ativos << 7;
        QTest::newRow("inativa") << 9 << QStringLiteral("Nove") << 1
                                 << (Ativos + QStringList{QStringLiteral("Nove (inativa)")}) << 9;
        // The pattern "Marca %d" becomes "Marca 9" when the description is blank, and the inactive
        // mark follows it as it does a real description.
        QTest::newRow("inativa sem descrição")
            << 9 << QStringLiteral("  ") << 1 << (Ativos + QStringList{QStringLiteral("Marca 9 (inativa)")})
            << 9;
    }

    void Combo_ComGuardado()
    {
        QFETCH(int, Id);
        QFETCH(QString, Descricao);
        QFETCH(int, Pedidos);
        QFETCH(QStringList, Textos);
        QFETCH(int, Selecionado);
        TCampoLista Combo;
        int pedidos = 0;
        // The description comes from a callback instead of a plain string, so the cost of looking
        // it up is paid only when the id is missing from the active items. The counter makes that
        // visible to the test.
        PreencherComboComGuardado(
            &Combo, {{0, QStringLiteral("Sem marca")}, {7, QStringLiteral("Sete")}}, Id,
            [&] {
                ++pedidos;
                return Descricao;
            },
            QStringLiteral("Marca %d"));
        QCOMPARE(pedidos, Pedidos);
        QStringList textos;
        for (int i = 0; i < Combo.count(); ++i)
            textos.append(Combo.itemText(i));
        QCOMPARE(textos, Textos);
        QCOMPARE(LerIdSelecionadoCombo(&Combo), Selecionado);
    }

    // Takes a section with its optional parts, except the header line, through one collapse by the
    // title and one expansion by the header, with a change of monitor resolution in between.
    void Secao_RecolherEExpandir()
    {
        QWidget Container;
        auto *Leiaute = new QVBoxLayout(&Container);
        // Top and bottom margins differ, 6 and 10, so using one of them twice would give a wrong
        // collapsed height.
        Leiaute->setContentsMargins(4, 6, 4, 10);
        auto *Cabecalho = new QWidget(&Container);
        Cabecalho->setFixedHeight(30);
        auto *Titulo = new QLabel(QStringLiteral("Endereço"), Cabecalho);
        auto *Seta = new QLabel(Cabecalho);
        Seta->setGeometry(400, 0, 20, 30);
        auto *Resumo = new QLabel(Cabecalho);
        auto *Botoes = new QWidget(Cabecalho);
        // Placed at the left on purpose, far from the arrow, so the position checked after
        // expanding can come only from the section moving the buttons.
        Botoes->setGeometry(10, 0, 90, 30);
        auto *Conteudo = new QWidget(&Container);
        Leiaute->addWidget(Cabecalho);
        Leiaute->addWidget(Conteudo);
        Container.setFixedSize(480, 240);
        Container.show();

        // After the container, header and content come the optional parts: title, header line
        // (none here), arrow, summary and buttons. The last argument says whether to start
        // collapsed.
        TSecaoComPPI Secao(&Container, Cabecalho, Conteudo, Titulo, nullptr, Seta, Resumo, Botoes, false);
        QVERIFY(!Secao.Recolhida());
        QCOMPARE(Seta->text(), QStringLiteral("▼"));
        QCOMPARE(Titulo->cursor().shape(), Qt::PointingHandCursor);

        // A summary given while expanded is kept but not shown; it appears when the section
        // collapses.
        Secao.AtualizarResumo(QStringLiteral("Rua A, 10"));
        QVERIFY(!Resumo->isVisible());
        QTest::mouseClick(Titulo, Qt::LeftButton);
        QVERIFY(Secao.Recolhida());
        // Collapsed height is the header plus the layout's vertical margins: 30 + 6 + 10 = 46.
        QCOMPARE(Container.height(), 30 + 6 + 10);
        QVERIFY(Conteudo->isHidden());
        QCOMPARE(Seta->text(), QStringLiteral("▶"));
        QVERIFY(Resumo->isVisible());
        QVERIFY(Botoes->isHidden());
        // An empty summary hides its label even while the section is collapsed.
        Secao.AtualizarResumo(QString());
        QVERIFY(!Resumo->isVisible());

        // Collapsed at 96 dpi, expanded at 144: 1.5 times the remembered height.
        Secao.PPI = 144;
        QTest::mouseClick(Cabecalho, Qt::LeftButton);
        QVERIFY(!Secao.Recolhida());
        // The height remembered at 96 dpi was 240, and 240 * 144 / 96 = 360.
        QCOMPARE(Container.height(), 360);
        QVERIFY(!Conteudo->isHidden());
        QVERIFY(!Botoes->isHidden());
        // The buttons end one pixel before the arrow: the arrow is at 400 and they are 90 wide,
        // which puts them at 309.
        QCOMPARE(Botoes->x(), 400 - 90 - 1);
        // Expanding an expanded section must do nothing; applying the 1.5 scale again would make
        // the height 540.
        Secao.Expandir();
        QCOMPARE(Container.height(), 360);
    }

    // The title, line, arrow, summary and buttons may be null, and the container need not be
    // shown. Starting collapsed must still remember the height it had, 200, for the first
    // expansion.
    void Secao_IniciarRecolhidaSemOpcionais()
    {
        QWidget Container;
        auto *Leiaute = new QVBoxLayout(&Container);
        Leiaute->setContentsMargins(0, 0, 0, 0);
        auto *Cabecalho = new QWidget(&Container);
        Cabecalho->setFixedHeight(24);
        auto *Conteudo = new QWidget(&Container);
        Leiaute->addWidget(Cabecalho);
        Leiaute->addWidget(Conteudo);
        Container.resize(300, 200);
        TSecaoRecolhivel Secao(&Container, Cabecalho, Conteudo, nullptr, nullptr, nullptr, nullptr, nullptr,
                               true);
        QVERIFY(Secao.Recolhida());
        // With zero margins and no header line, what remains is the 24 pixels of the header.
        QCOMPARE(Container.height(), 24);
        Secao.Alternar();
        QCOMPARE(Container.height(), 200);
    }

    // A header line laid out under the header keeps its room when the section collapses.
    void Secao_RecolhidaComLinhaDoCabecalho()
    {
        QWidget Container;
        auto *Leiaute = new QVBoxLayout(&Container);
        Leiaute->setContentsMargins(8, 8, 8, 8);
        auto *Cabecalho = new QWidget(&Container);
        Cabecalho->setFixedHeight(40);
        auto *Titulo = new QLabel(QStringLiteral("Códigos"), Cabecalho);
        auto *Linha = new TForma(&Container);
        Linha->setFixedHeight(1);
        auto *Conteudo = new QWidget(&Container);
        Leiaute->addWidget(Cabecalho);
        Leiaute->addWidget(Linha);
        Leiaute->addWidget(Conteudo);
        Container.setFixedHeight(300);
        Container.show();
        TSecaoRecolhivel Secao(&Container, Cabecalho, Conteudo, Titulo, Linha, nullptr, nullptr, nullptr,
                               true);
        // The one-pixel line adds to the header and the margins: 8 + 40 + 1 + 8 = 57. Leaving it
        // out of the sum would squeeze the header by a pixel.
        QCOMPARE(Container.height(), 8 + 40 + 1 + 8);
        // The container's height changes at once, but its children are moved when the layout next
        // runs, hence a check that retries while events are processed.
        QTRY_COMPARE(Linha->y(), 8 + 40);
        Secao.Expandir();
        QCOMPARE(Container.height(), 300);
    }

    // A page styles its cards (their outer margins) after making them collapsible, the section starting
    // either way: both heights follow, so the line stays under the header while collapsed and the content
    // keeps its room while expanded.
    void Secao_MargensDoCartaoDadasDepois_data()
    {
        QTest::addColumn<bool>("IniciarRecolhida");
        QTest::newRow("iniciada recolhida") << true;
        QTest::newRow("iniciada expandida") << false;
    }

    void Secao_MargensDoCartaoDadasDepois()
    {
        QFETCH(bool, IniciarRecolhida);
        QWidget Container;
        auto *Leiaute = new QVBoxLayout(&Container);
        Leiaute->setContentsMargins(8, 8, 8, 8);
        // No spacing between the parts, so the expected heights below are plain sums of margins
        // and parts.
        Leiaute->setSpacing(0);
        auto *Cabecalho = new QWidget(&Container);
        Cabecalho->setFixedHeight(40);
        auto *Titulo = new QLabel(QStringLiteral("Endereço Principal"), Cabecalho);
        auto *Linha = new TForma(&Container);
        Linha->setFixedHeight(1);
        auto *Conteudo = new QWidget(&Container);
        Conteudo->setFixedHeight(100);
        Leiaute->addWidget(Cabecalho);
        Leiaute->addWidget(Linha);
        Leiaute->addWidget(Conteudo);
        Container.setFixedHeight(8 + 40 + 1 + 100 + 8);
        Container.show();
        TSecaoRecolhivel Secao(&Container, Cabecalho, Conteudo, Titulo, Linha, nullptr, nullptr, nullptr,
                               IniciarRecolhida);
        // These are the widget's own margins, which Qt adds outside those of its layout: the
        // content starts at 16 + 8 horizontally and 6 + 8 vertically. They change after the
        // section has already worked out its heights.
        Container.setContentsMargins(16, 6, 16, 6);
        // Two passes with a toggle at the end of each, so both states are checked whichever one
        // the section started in.
        for (int Vez = 0; Vez < 2; ++Vez) {
            if (Secao.Recolhida()) {
                // Both pairs of vertical margins around header and line: 6 + 8 + 40 + 1 + 8 + 6 =
                // 69. The header's width loses 2 * (16 + 8) = 48 pixels.
                QCOMPARE(Container.height(), 6 + 8 + 40 + 1 + 8 + 6);
                QTRY_COMPARE(Cabecalho->geometry(), QRect(16 + 8, 6 + 8, Container.width() - 48, 40));
                QCOMPARE(Linha->y(), 6 + 8 + 40);
            } else {
                // The collapsed 69 plus the 100 of the content gives 169; keeping the old 157
                // would take 12 pixels from the content.
                QCOMPARE(Container.height(), 6 + 8 + 40 + 1 + 100 + 8 + 6);
                QTRY_COMPARE(Conteudo->y(), 6 + 8 + 40 + 1);
                QCOMPARE(Conteudo->height(), 100);
            }
            Secao.Alternar();
        }
    }

    // Pins down the defaults a derived dialog starts from: texts, button styles, corner radius and
    // width. Derived dialogs that do not set these depend on them.
    void Auxiliar_Definicao()
    {
        std::unique_ptr<TDialogoTeste> Dialogo(CriarFormulario<TDialogoTeste>());
        QCOMPARE(Dialogo->lblTitulo()->text(), QStringLiteral("Registro"));
        QCOMPARE(Dialogo->lblSubtitulo()->text(), QStringLiteral("Preencha os dados principais"));
        QCOMPARE(Dialogo->btnConfirmar()->text(), QStringLiteral("Confirmar"));
        QCOMPARE(Dialogo->btnCancelar()->text(), QStringLiteral("Cancelar"));
        QCOMPARE(Dialogo->btnConfirmar()->EstiloVisual(), bsPrincipal);
        QCOMPARE(Dialogo->btnCancelar()->EstiloVisual(), bsSecundario);
        QCOMPARE(Dialogo->pnlConteudoPrincipal()->Raio(), 8);
        QCOMPARE(Dialogo->width(), 710);
    }

    // The height is the layout's padding plus every visible panel with its margins.
    void Auxiliar_AjustarAltura()
    {
        std::unique_ptr<TDialogoTeste> Dialogo(CriarFormulario<TDialogoTeste>());
        Dialogo->pnlConteudoPrincipal()->setFixedHeight(140);
        Dialogo->AjustarAlturaAoConteudo();
        // Header, content and footer: 72 + 140 + 66 = 278.
        QCOMPARE(Dialogo->height(), 72 + 140 + 66);
        Dialogo->pnlCabecalho()->hide();
        // With the header hidden its 72 pixels leave the sum, and unequal paddings of 5 and 7 show
        // that top and bottom are both counted: 5 + 140 + 66 + 7 = 218.
        Dialogo->layout()->setContentsMargins(0, 5, 0, 7);
        Dialogo->AjustarAlturaAoConteudo();
        QCOMPARE(Dialogo->height(), 5 + 140 + 66 + 7);
        // Restyling sets the subtitle but must not bring the hidden header back into the height,
        // which stays at 218.
        Dialogo->AplicarAzulDeAcao(QStringLiteral("Dados do item"));
        Dialogo->AjustarAlturaAoConteudo();
        QCOMPARE(Dialogo->height(), 5 + 140 + 66 + 7);
        QCOMPARE(Dialogo->lblSubtitulo()->text(), QStringLiteral("Dados do item"));
    }

    // Content taller than the work area: the dialog stops at the screen's edge with its footer whole, and
    // the content, at its own height, scrolls between header and footer.
    void Auxiliar_LimitadoATela()
    {
        std::unique_ptr<TDialogoTeste> Dialogo(CriarFormulario<TDialogoTeste>());
        const QRect Trabalho = Dialogo->screen()->availableGeometry();
        // 200 pixels more than the work area for the content alone, so the dialog cannot fit on
        // any screen the test runs on.
        Dialogo->pnlConteudoPrincipal()->setFixedHeight(Trabalho.height() + 200);
        Dialogo->AplicarAzulDeAcao(QStringLiteral("Dados do item"));
        Dialogo->show();
        QVERIFY(QTest::qWaitForWindowExposed(Dialogo.get()));
        // Compares the frame, not just the client area, because a window title bar also has to fit
        // in the work area.
        QVERIFY2(Trabalho.contains(Dialogo->frameGeometry()),
                 qPrintable(QStringLiteral("%1 a %2")
                                .arg(Dialogo->frameGeometry().top())
                                .arg(Dialogo->frameGeometry().bottom())));
        const QRect Confirmar(Dialogo->btnConfirmar()->mapTo(Dialogo.get(), QPoint(0, 0)),
                              Dialogo->btnConfirmar()->size());
        QVERIFY(Dialogo->rect().contains(Confirmar));
        QCOMPARE(Dialogo->pnlConteudoPrincipal()->height(), Trabalho.height() + 200);
        QScrollArea *Rolagem = nullptr;
        // Climbs from the content panel to the nearest enclosing scroll area. The panel is not
        // necessarily its direct child, as Qt places at least a viewport in between.
        for (QWidget *Acima = Dialogo->pnlConteudoPrincipal()->parentWidget(); Acima && !Rolagem;
             Acima = Acima->parentWidget())
            Rolagem = qobject_cast<QScrollArea *>(Acima);
        QVERIFY(Rolagem);
        // The range exceeds the extra 200 pixels because header and footer take 72 + 66 of the
        // height the content could otherwise use.
        QVERIFY(Rolagem->verticalScrollBar()->maximum() > 200);
        // Fitted again with a shorter content (a hidden part), the scrolling goes and the height follows.
        Dialogo->pnlConteudoPrincipal()->setFixedHeight(140);
        Dialogo->AjustarAlturaAoConteudo();
        QCOMPARE(Dialogo->height(), 72 + 140 + 66);
    }

    // Expected positions are computed from the real work area, so the rows hold on a screen of any
    // size and origin.
    void Auxiliar_Centralizar_data()
    {
        QTest::addColumn<QRect>("Principal");
        QTest::addColumn<QSize>("Tamanho");
        QTest::addColumn<QPoint>("Esperado");
        const QRect Trabalho = QGuiApplication::primaryScreen()->availableGeometry();
        // Centring a 200 x 100 dialog on a 400 x 300 window adds (400 - 200) / 2 = 100 and (300 -
        // 100) / 2 = 100 to the window's corner: 100 + 100 = 200 across and 50 + 100 = 150 down.
        QTest::newRow("sobre a janela principal")
            << QRect(Trabalho.left() + 100, Trabalho.top() + 50, 400, 300) << QSize(200, 100)
            << QPoint(Trabalho.left() + 200, Trabalho.top() + 150);
        // Centred on the small window this dialog would start left of and above the work area, so
        // both coordinates are held at its corner.
        QTest::newRow("maior que a principal, empurrado para a área de trabalho")
            << QRect(Trabalho.left() + 10, Trabalho.top() + 10, 100, 100)
            << QSize(Trabalho.width() - 20, Trabalho.height() - 20)
            << QPoint(Trabalho.left(), Trabalho.top());
        // QRect's right() is the last pixel inside, left + width - 1, hence the 199 and the + 1.
        // Plain centring would give right - 249 and run 50 pixels past the edge; it is pulled back
        // to right + 1 - 300, that is, right - 299.
        QTest::newRow("junto à borda direita")
            << QRect(Trabalho.right() - 199, Trabalho.bottom() - 199, 200, 200) << QSize(300, 300)
            << QPoint(Trabalho.right() + 1 - 300, Trabalho.bottom() + 1 - 300);
        QTest::newRow("sem janela principal") << QRect() << QSize(200, 100)
                                              << QPoint(Trabalho.left() + (Trabalho.width() - 200) / 2,
                                                        Trabalho.top() + (Trabalho.height() - 100) / 2);
    }

    void Auxiliar_Centralizar()
    {
        QFETCH(QRect, Principal);
        QFETCH(QSize, Tamanho);
        QFETCH(QPoint, Esperado);
        QWidget Janela;
        // The row without a main window passes a null rectangle, which is not valid, so nothing is
        // registered and the dialog centres on the work area.
        if (Principal.isValid()) {
            Janela.setGeometry(Principal);
            Janela.show();
            DefinirFormularioPrincipal(&Janela);
        }
        std::unique_ptr<TDialogoTeste> Dialogo(CriarFormulario<TDialogoTeste>());
        Dialogo->setFixedSize(Tamanho);
        Dialogo->Centralizar();
        QCOMPARE(Dialogo->pos(), Esperado);
        // The main form is application-wide state and Janela is a local about to be destroyed, so
        // the registration is dropped; later tests expect dialogs centred on the screen.
        DefinirFormularioPrincipal(nullptr);
    }

    // Showing (non-modally) widens the footer buttons to their caption and centres the dialog; the focus is
    // on the first field, and the header keeps the title the window is given, before or after the show.
    void Auxiliar_Mostrar()
    {
        std::unique_ptr<TDialogoTeste> Dialogo(CriarFormulario<TDialogoTeste>());
        Dialogo->setWindowTitle(QStringLiteral("Parcela"));
        Dialogo->btnConfirmar()->setText(QStringLiteral("Confirmar e incluir a próxima parcela do pedido"));
        Dialogo->pnlConteudoPrincipal()->setFixedHeight(100);
        Dialogo->AplicarAzulDeAcao(QStringLiteral("Dados da parcela"));
        Dialogo->setWindowTitle(QStringLiteral("Nova parcela"));
        Dialogo->show();
        QCOMPARE(Dialogo->lblTitulo()->text(), QStringLiteral("Nova parcela"));
        // Asks the dialog for its focus widget instead of testing hasFocus(), which would also
        // need the window to be active on the desktop.
        QCOMPARE(Dialogo->focusWidget(), static_cast<QWidget *>(Dialogo->Campo));
        Dialogo->setWindowTitle(QStringLiteral("Parcela"));
        QCOMPARE(Dialogo->height(), 72 + 100 + 66);
        QCOMPARE(Dialogo->btnConfirmar()->width(), qMax(160, Dialogo->btnConfirmar()->LarguraIdeal()));
        // Makes sure the caption really is too long for 160 pixels; otherwise the comparison above
        // would pass without any widening.
        QVERIFY(Dialogo->btnConfirmar()->width() > 160);
        // A button whose caption fits keeps the base width, so one long caption does not widen its
        // neighbour.
        QCOMPARE(Dialogo->btnCancelar()->width(), 160);
        const QRect Trabalho = Dialogo->screen()->availableGeometry();
        const int Largura = Dialogo->frameGeometry().width();
        // Centring uses the frame's width. A dialog wider than the work area is aligned to its
        // left edge instead of starting off screen.
        QCOMPARE(Dialogo->x(), qMax(Trabalho.left(), Trabalho.left() + (Trabalho.width() - Largura) / 2));
    }

    // The header's title and subtitle are never shorter than their text: the designed 24 and 15 pixels are
    // less than a line of the carried font, and the subtitle lost its descenders.
    void Auxiliar_TitulosInteiros()
    {
        std::unique_ptr<TDialogoTeste> Dialogo(CriarFormulario<TDialogoTeste>());
        Dialogo->setWindowTitle(QStringLiteral("Preço da apresentação"));
        Dialogo->AplicarAzulDeAcao(QStringLiteral("Informe a parcela, o prazo e a forma de pagamento"));
        Dialogo->show();
        QVERIFY(QTest::qWaitForWindowExposed(Dialogo.get()));
        for (QLabel *Rotulo : {Dialogo->lblTitulo(), Dialogo->lblSubtitulo()}) {
            QVERIFY2(Rotulo->height() >= Rotulo->sizeHint().height(), qPrintable(Rotulo->text()));
            QVERIFY2(Rotulo->width() >= Rotulo->sizeHint().width(), qPrintable(Rotulo->text()));
            // Labels made taller must still lie inside the header panel, or the panel itself would
            // cut them.
            QVERIFY(Dialogo->pnlCabecalho()->contentsRect().contains(Rotulo->geometry()));
        }
    }

    // Goes through a refused confirmation, an accepted one and a cancellation on the same dialog
    // object, so state left by one round would show in the next.
    void Auxiliar_Confirmar()
    {
        TDialogosRoteirizadosInstalados Dialogos;
        std::unique_ptr<TDialogoTeste> Dialogo(CriarFormulario<TDialogoTeste>());
        Dialogo->show();
        Dialogo->Recusar = true;
        // Called directly and not by a click, because an exception leaving a click handler is
        // taken by the application object and would not reach this check.
        QVERIFY_THROWS_EXCEPTION(EInvalidOperation, Dialogo->ConfirmarDialogo());
        QVERIFY(Dialogo->isVisible());
        QCOMPARE(Dialogo->result(), int(QDialog::Rejected));
        Dialogo->Recusar = false;
        QSignalSpy Aceito(Dialogo.get(), &QDialog::accepted);
        QTest::mouseClick(Dialogo->btnConfirmar(), Qt::LeftButton);
        QCOMPARE(Aceito.size(), 1);
        QVERIFY(!Dialogo->isVisible());

        Dialogo->show();
        QSignalSpy Recusado(Dialogo.get(), &QDialog::rejected);
        QTest::mouseClick(Dialogo->btnCancelar(), Qt::LeftButton);
        QCOMPARE(Recusado.size(), 1);
        // The previous round ended accepted; cancelling has to replace that result.
        QCOMPARE(Dialogo->result(), int(QDialog::Rejected));
    }

    // Campo names the member of the edit area to look at. The password row expects seven dots for
    // the seven characters of the stored text, so the view gives away its length but not its
    // content.
    void Leitura_Textos_data()
    {
        QTest::addColumn<QString>("Campo");
        QTest::addColumn<QString>("Esperado");
        QTest::newRow("texto") << QStringLiteral("Texto") << QStringLiteral("Parafuso sextavado");
        QTest::newRow("senha: um ponto por caractere")
            << QStringLiteral("Senha") << QStringLiteral("•••••••");
        QTest::newRow("lista") << QStringLiteral("Lista") << QStringLiteral("Inativo");
        QTest::newRow("data") << QStringLiteral("Data") << QStringLiteral("09/03/2026");
        QTest::newRow("memo") << QStringLiteral("Memo") << QStringLiteral("linha 1\nlinha 2");
    }

    void Leitura_Textos()
    {
        QFETCH(QString, Campo);
        QFETCH(QString, Esperado);
        TAreaEdicao Area;
        // Declared before the mode so that it is destroyed after it: the mode works on the widgets
        // of this area until its own destruction.
        TModoLeitura Modo(nullptr, &Area.Area);
        Modo.Aplicar(true);
        // The casts give the branches one common pointer type. A name not listed falls through to
        // the memo.
        QWidget *Controle = Campo == QLatin1String("Texto")   ? static_cast<QWidget *>(Area.Texto)
                            : Campo == QLatin1String("Senha") ? static_cast<QWidget *>(Area.Senha)
                            : Campo == QLatin1String("Lista") ? static_cast<QWidget *>(Area.Lista)
                            : Campo == QLatin1String("Data")  ? static_cast<QWidget *>(Area.Data)
                                                              : static_cast<QWidget *>(Area.Memo);
        TModoLeituraValor *Valor = Area.ValorDe(Modo, Controle);
        QVERIFY(Valor);
        QCOMPARE(Valor->Texto(), Esperado);
        // The view has to cover its editor exactly; a smaller one would leave part of the editor
        // visible and clickable.
        QCOMPARE(Valor->geometry(), Controle->geometry());
        QVERIFY(Valor->isVisible());
    }

    // A memo of a megabyte with nowhere to break a line is shown from its beginning, broken anywhere, its
    // last line ending in an ellipsis: painted as the same memo holding only its first twenty thousand
    // characters, not as one whose text ends inside the box. The view keeps the text whole.
    void Leitura_MemoLongo()
    {
        TAreaEdicao Area;
        // 524288 characters of two bytes each make 1048576 bytes, with no space at which a line
        // could be broken.
        const QString Longo(524288, QChar(0xE9));
        QList<QImage> Pinturas;
        for (const QString &Texto : {Longo, Longo.left(20000), Longo.left(20)}) {
            Area.Memo->DefinirTexto(Texto);
            // Created anew on each pass, so its destruction removes the previous view before the
            // memo gets its next text.
            TModoLeitura Modo(nullptr, &Area.Area);
            Modo.Aplicar(true);
            TModoLeituraValor *Valor = Area.ValorDe(Modo, Area.Memo);
            QVERIFY(Valor);
            QCOMPARE(Valor->Texto(), Texto);
            Pinturas.append(Valor->grab().toImage());
        }
        QCOMPARE(Pinturas.at(0), Pinturas.at(1));
        // Keeps the equality above meaningful: if the views painted nothing, or the text made no
        // difference, the twenty-character image would be equal too.
        QVERIFY(Pinturas.at(0) != Pinturas.at(2));
    }

    // A note viewed in a box of three lines at the program's letter, 400 pixels wide: one that fits shows
    // whole without a tooltip; one of four lines or more, or one long paragraph the box breaks into more
    // lines than it shows, ends in "…" there and is read whole in the tooltip, broken into lines as a
    // tooltip of rich text is (its line breaks and its markup-like characters kept as text). A note
    // replaced by a short one leaves no tooltip behind.
    void Leitura_NotaInteiraNaDica_data()
    {
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<bool>("Cortada");
        QTest::newRow("duas linhas") << QStringLiteral("Entregar pela manhã\nPortão 2") << false;
        // Mixes both kinds of line break with a tag and an ampersand, so the tooltip has to keep
        // breaks and escape markup at the same time.
        QTest::newRow("quatro linhas")
            << QStringLiteral("Conferido por Ana\r\nCaixa 3 amassada\nFalta 1 UN\nNota <b>& 7</b>") << true;
        QTest::newRow("um parágrafo de 250 letras") << QString(250, u'W') << true;
        // Five lines, more than the box holds, but blank: there is nothing to read in a tooltip,
        // so the note does not count as cut.
        QTest::newRow("em branco") << QStringLiteral("  \n \n \n \n ") << false;
    }

    void Leitura_NotaInteiraNaDica()
    {
        QFETCH(QString, Texto);
        QFETCH(bool, Cortada);
        QWidget Pai;
        auto *Memo = new TCampoTextoLongo(&Pai);
        Memo->setFont(FontePadrao());
        // Height is taken from the font's own line spacing, three lines plus 8 pixels, so the
        // limit stays at three lines whatever font the machine provides.
        Memo->setGeometry(24, 32, 400, 3 * QFontMetrics(FontePadrao()).lineSpacing() + 8);
        Memo->DefinirTexto(Texto);
        Pai.show();
        TModoLeitura Modo(nullptr, &Pai);
        Modo.Aplicar(true);
        // value(0) gives null on an empty list, where at(0) would stop the program; the next check
        // then reports it as a failure.
        TModoLeituraValor *Valor = Modo.Valores().value(0);
        QVERIFY(Valor && Valor->Controle() == Memo);
        // TextoNaDica returns the text as typed, carriage return included, while the tooltip holds
        // its rich text form.
        QCOMPARE(Valor->TextoNaDica(), Cortada ? Texto : QString());
        QCOMPARE(Valor->toolTip().isEmpty(), !Cortada);
        if (Cortada) {
            // Reads the tooltip back as Qt would render it. Unescaped, the <b> would vanish as a
            // tag and the plain text would differ from the note.
            QTextDocument Dica;
            Dica.setHtml(Valor->toolTip());
            QString Esperado = Texto;
            Esperado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            QCOMPARE(Dica.toPlainText(), Esperado);
        }
        Memo->DefinirTexto(QStringLiteral("Sem observações"));
        // Synchronises the view directly, since the test does not wait for the mode's timer.
        Valor->Sincronizar();
        QCOMPARE(Valor->TextoNaDica(), QString());
        QCOMPARE(Valor->toolTip(), QString());
    }

    // A one-line value viewed in a box of 251 pixels at the program's letter: a twenty-letter code of wide
    // letters reads whole in a smaller letter (never below the floor); a text that cannot fit even so shows
    // its start, and the whole text is in the tooltip for as long as it is cut.
    void Leitura_TextoLargoNumaLinha_data()
    {
        // Inteiro says whether the whole text is shown, Menor whether the letter had to shrink.
        // The last row has both false: a text that would not fit even in the smallest letter is
        // cut in the editor's normal size, not shrunk as well.
        QTest::addColumn<QString>("Texto");
        QTest::addColumn<bool>("Inteiro");
        QTest::addColumn<bool>("Menor");
        QTest::newRow("descrição do simulador") << QStringLiteral("Depósito principal") << true << false;
        QTest::newRow("código de 20 letras largas") << QString(20, u'W') << true << true;
        QTest::newRow("descrição de 160 letras largas") << QString(160, u'W') << false << false;
    }

    void Leitura_TextoLargoNumaLinha()
    {
        QFETCH(QString, Texto);
        QFETCH(bool, Inteiro);
        QFETCH(bool, Menor);
        QWidget Pai;
        auto *Campo = new TCampoTexto(&Pai);
        Campo->setFont(FontePadrao());
        Campo->setGeometry(24, 32, 251, 36);
        Campo->setText(Texto);
        Pai.show();
        TModoLeitura Modo(nullptr, &Pai);
        Modo.Aplicar(true);
        TModoLeituraValor *Valor = nullptr;
        for (TModoLeituraValor *V : Modo.Valores())
            if (V->Controle() == Campo)
                Valor = V;
        QVERIFY(Valor);
        QCOMPARE(Valor->TextoMostrado() == Texto, Inteiro);
        QCOMPARE(Valor->toolTip(), Inteiro ? QString() : Texto);
        QCOMPARE(Valor->FonteMostrada().pointSizeF() < Campo->font().pointSizeF(), Menor);
        // Holds for the three rows, whether or not the letter was reduced.
        QVERIFY(Valor->FonteMostrada().pointSizeF() >= TModoLeituraValor::CTamanhoMinimoLeitura);
        // The record shown next holds a short text: whole, in the editor's letter, no tooltip left behind.
        Campo->setText(QStringLiteral("DEP-01"));
        Valor->Sincronizar();
        QCOMPARE(Valor->TextoMostrado(), QStringLiteral("DEP-01"));
        QCOMPARE(Valor->toolTip(), QString());
        QCOMPARE(Valor->FonteMostrada(), Campo->font());
    }

    // Reads controls through the static TextoDoControle, with no mode or view involved. A date at
    // its minimum displays the special value text, here a space, and must be read as no date, not
    // as the minimum date itself.
    void Leitura_DataOpcionalEHora()
    {
        QWidget Pai;
        auto *Data = new QDateEdit(&Pai);
        Data->setSpecialValueText(QStringLiteral(" "));
        Data->setDate(Data->minimumDate());
        QCOMPARE(TModoLeituraValor::TextoDoControle(Data), QString());
        auto *Hora = new QTimeEdit(&Pai);
        Hora->setDisplayFormat(QStringLiteral("HH:mm"));
        Hora->setTime(QTime(7, 5));
        // 7:05 appears as 07:05 because the text follows the control's own display format.
        QCOMPARE(TModoLeituraValor::TextoDoControle(Hora), QStringLiteral("07:05"));
    }

    // Both parts are trimmed, and the separator appears only when both have text: a blank
    // description gives "12", not "12 - ".
    void Leitura_CampoPesquisa_data()
    {
        QTest::addColumn<QString>("Codigo");
        QTest::addColumn<QString>("Descricao");
        QTest::addColumn<QString>("Esperado");
        QTest::newRow("código e descrição")
            << QStringLiteral(" 12 ") << QStringLiteral(" Caixa ") << QStringLiteral("12 - Caixa");
        QTest::newRow("só o código") << QStringLiteral("12") << QStringLiteral("  ") << QStringLiteral("12");
        QTest::newRow("só a descrição") << QString() << QStringLiteral("Caixa") << QStringLiteral("Caixa");
    }

    // The lookup field is covered whole and none of its inner controls keeps a tab stop.
    void Leitura_CampoPesquisa()
    {
        QFETCH(QString, Codigo);
        QFETCH(QString, Descricao);
        QFETCH(QString, Esperado);
        QWidget Area;
        auto *Pesquisa = new TPesquisaFrame(&Area);
        Pesquisa->CampoCodigo()->setText(Codigo);
        Pesquisa->CampoDescricao()->setText(Descricao);
        // Remembered to check that switching the mode off gives back this policy and not a fixed
        // one.
        const Qt::FocusPolicy Antes = Pesquisa->CampoCodigo()->focusPolicy();
        TModoLeitura Modo(nullptr, &Area);
        Modo.Aplicar(true);
        // One view for the whole frame. Going into it would give separate views for the code and
        // description fields.
        QCOMPARE(Modo.Valores().size(), 1);
        QCOMPARE(Modo.Valores().constFirst()->Controle(), Pesquisa);
        QCOMPARE(Modo.Valores().constFirst()->Texto(), Esperado);
        for (QWidget *Interno : {static_cast<QWidget *>(Pesquisa->CampoCodigo()),
                                 static_cast<QWidget *>(Pesquisa->CampoDescricao()),
                                 static_cast<QWidget *>(Pesquisa->BotaoPesquisar())})
            QCOMPARE(Interno->focusPolicy(), Qt::NoFocus);
        Modo.Aplicar(false);
        QCOMPARE(Pesquisa->CampoCodigo()->focusPolicy(), Antes);
    }

    // An empty value paints the dash in grey; the text colour never appears.
    void Leitura_VazioEmCinza()
    {
        TAreaEdicao Area;
        QFont Fonte = Area.Vazio->font(); // the view copies it; unsmoothed glyphs keep the exact colour
        Fonte.setStyleStrategy(QFont::NoAntialias);
        Area.Vazio->setFont(Fonte);
        TModoLeitura Modo(nullptr, &Area.Area);
        Modo.Aplicar(true);
        TModoLeituraValor *Valor = Area.ValorDe(Modo, Area.Vazio);
        QVERIFY(Valor);
        // Renders the view to an image, as the colours can be checked only in what is actually
        // painted.
        const QImage Imagem = Valor->grab().toImage();
        bool Cinza = false;
        bool Escuro = false;
        // Stops before the last pixel row, which holds the line under the value in a colour of its
        // own and is checked separately below.
        for (int Y = 0; Y < Imagem.height() - 1; ++Y) {
            for (int X = 0; X < Imagem.width(); ++X) {
                Cinza = Cinza || Imagem.pixelColor(X, Y).rgb() == QColor(QStringLiteral("#656B72")).rgb();
                Escuro = Escuro || Imagem.pixelColor(X, Y).rgb() == QColor(QStringLiteral("#2B2F33")).rgb();
            }
        }
        QVERIFY(Cinza);
        QVERIFY(!Escuro);
        QCOMPARE(Imagem.pixelColor(Imagem.width() / 2, Imagem.height() - 1),
                 QColor(QStringLiteral("#D4D8DC")));
    }

    // The Lista column picks the list or the check box as the target. The arrow, the wheel and the
    // double click are tried on the list alone.
    void Leitura_TravaIgnoraEntradas_data()
    {
        QTest::addColumn<bool>("Lista");
        QTest::addColumn<TEntrada>("Entrada");
        QTest::newRow("marcação: clique") << false << TEntrada::Clique;
        QTest::newRow("marcação: espaço") << false << TEntrada::Espaco;
        QTest::newRow("lista: clique") << true << TEntrada::Clique;
        QTest::newRow("lista: duplo clique") << true << TEntrada::DuploClique;
        QTest::newRow("lista: espaço") << true << TEntrada::Espaco;
        QTest::newRow("lista: seta") << true << TEntrada::Seta;
        QTest::newRow("lista: roda") << true << TEntrada::Roda;
    }

    // Locked controls ignore the input (no change signal, no scrolling); released, a click works again.
    void Leitura_TravaIgnoraEntradas()
    {
        QFETCH(bool, Lista);
        QFETCH(TEntrada, Entrada);
        TAreaEdicao Area;
        // Far more items than 80 pixels can show. Without room to scroll, the scroll bar would
        // stay at 0 whether the lock worked or not.
        for (int I = 0; I < 40; ++I)
            Area.ListaMarcacao->addItem(QStringLiteral("Item %1").arg(I));
        Area.ListaMarcacao->setFixedHeight(80);
        QApplication::processEvents(); // lays out the list so it can scroll
        // In a Qt item view the mouse arrives at the viewport and the keys at the view itself.
        // Here the viewport is the target, and below the same input also goes to the list, so both
        // ways in are tried.
        QWidget *Alvo = Lista ? Area.ListaMarcacao->viewport() : static_cast<QWidget *>(Area.Marcacao);
        QSignalSpy Marcou(Area.Marcacao, &QCheckBox::toggled);
        QSignalSpy ItemMudou(Area.ListaMarcacao, &QListWidget::itemChanged);
        QSignalSpy LinhaMudou(Area.ListaMarcacao, &QListWidget::currentRowChanged);
        TModoLeitura Modo(nullptr, &Area.Area);
        Modo.Aplicar(true);
        // One lock for the check box and one for the list. These two are locked in place, while
        // the other editors are covered by views.
        QCOMPARE(Modo.Travas().size(), 2);
        Enviar(Alvo, Entrada);
        if (Lista)
            Enviar(Area.ListaMarcacao, Entrada);
        QCOMPARE(Marcou.size() + ItemMudou.size() + LinhaMudou.size(), 0);
        QCOMPARE(Area.ListaMarcacao->verticalScrollBar()->value(), 0);

        Modo.Aplicar(false);
        QVERIFY(Modo.Travas().isEmpty());
        Enviar(Alvo, TEntrada::Clique);
        // Exactly one change from the target: the spies were still at zero, so this also shows
        // that blocked input was discarded and not held back for later.
        QCOMPARE(Lista ? ItemMudou.size() : Marcou.size(), 1);
    }

    // A locked control is kept enabled so that it is not drawn in grey, even if the page disables
    // it before or while the mode is on. The page's choice returns when the mode is switched off.
    void Leitura_TravaNaoAcinzenta()
    {
        TAreaEdicao Area;
        Area.Marcacao->setEnabled(false);
        TModoLeitura Modo(nullptr, &Area.Area);
        Modo.Aplicar(true);
        QVERIFY(Area.Marcacao->isEnabled());
        QVERIFY(Modo.Relogio()->isActive());
        QCOMPARE(Modo.Relogio()->interval(), 200);
        Area.Marcacao->setEnabled(false); // the page disables it meanwhile
        // Called directly instead of waiting out the 200 ms interval, which keeps the test fast
        // and independent of timing.
        Modo.SincronizarTudo();           // the timer's tick
        QVERIFY(Area.Marcacao->isEnabled());
        Modo.Aplicar(false);
        QVERIFY(!Area.Marcacao->isEnabled());
        // The list was enabled all along, so switching off must not leave it disabled along with
        // the check box.
        QVERIFY(Area.ListaMarcacao->isEnabled());
        QVERIFY(!Modo.Relogio()->isActive());
    }

    // No covered editor takes the focus while on; every focus policy comes back exactly.
    void Leitura_ParadasTab()
    {
        TAreaEdicao Area;
        // Policies set by hand on two editors, so that restoring some standard value instead of
        // the recorded one would be noticed.
        Area.Texto->setFocusPolicy(Qt::ClickFocus);
        Area.Memo->setFocusPolicy(Qt::TabFocus);
        QList<QWidget *> Editores{Area.Texto, Area.Senha, Area.Vazio,    Area.Lista,
                                  Area.Data,  Area.Memo,  Area.Marcacao, Area.ListaMarcacao};
        QList<Qt::FocusPolicy> Antes;
        for (QWidget *Editor : Editores)
            Antes.append(Editor->focusPolicy());
        Area.Area.activateWindow();
        // The mode starts while an editor it will cover has the focus: changing the policy alone
        // does not take the focus away, so the mode has to clear it.
        Area.Senha->setFocus();
        TModoLeitura Modo(nullptr, &Area.Area);
        Modo.Aplicar(true);
        // A second record would store NoFocus as the policy to restore, and the editors would stay
        // unreachable by keyboard after switching off.
        Modo.Aplicar(true); // unchanged and on: no second record of the policies
        for (QWidget *Editor : Editores)
            QCOMPARE(Editor->focusPolicy(), Qt::NoFocus);
        QVERIFY(!Area.Senha->hasFocus());
        // Clicks whatever widget is on top at that point, as a user's mouse would. Clicking
        // Area.Texto directly would bypass the view covering it.
        QTest::mouseClick(Area.Area.childAt(Area.Texto->mapTo(&Area.Area, QPoint(10, 5))), Qt::LeftButton);
        QVERIFY(!Area.Texto->hasFocus());
        QGuiApplication::clipboard()->setText(QStringLiteral("colado"));
        // Tries to paste into whichever widget still has the focus, if there is one; the text must
        // not change either way.
        if (QWidget *Foco = QApplication::focusWidget())
            QTest::keyClick(Foco, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Area.Texto->text(), QStringLiteral("Parafuso sextavado"));
        QCOMPARE(Area.EditorNaGrade->focusPolicy(), Qt::StrongFocus); // grids are neither covered nor walked
        QVERIFY(!Area.ValorDe(Modo, Area.EditorNaGrade));
        Modo.Aplicar(false);
        for (qsizetype I = 0; I < Editores.size(); ++I)
            QCOMPARE(Editores.at(I)->focusPolicy(), Antes.at(I));
        QVERIFY(Modo.Valores().isEmpty());
        // The views must be destroyed, not just dropped from the list: one left as a child would
        // still cover its editor.
        QVERIFY(Area.Area.findChildren<TModoLeituraValor *>().isEmpty());
    }

    // The tick follows the page's changes; a control destroyed while on takes its view with it.
    void Leitura_Sincronizacao()
    {
        TAreaEdicao Area;
        TModoLeitura Modo(nullptr, &Area.Area);
        // Applied before the mode is on, so the views created afterwards have to pick the setting
        // up.
        Modo.AplicarAzulDeAcao();
        Modo.Aplicar(true);
        TModoLeituraValor *Valor = Area.ValorDe(Modo, Area.Texto);
        QVERIFY(Valor->AzulDeAcao());
        Area.Texto->setText(QStringLiteral("Porca"));
        // Moved without going through the layout, as a page might do. The view learns of it at the
        // next synchronisation.
        Area.Texto->setGeometry(Area.Texto->geometry().translated(3, 4));
        Modo.SincronizarTudo();
        QCOMPARE(Valor->Texto(), QStringLiteral("Porca"));
        QCOMPARE(Valor->geometry(), Area.Texto->geometry());
        Area.Texto->hide();
        Modo.SincronizarTudo();
        QVERIFY(Valor->isHidden());

        const int Quantos = Modo.Valores().size();
        delete Area.Memo;
        delete Area.Marcacao;
        // Objects released with deleteLater() go when their deferred delete event is delivered. No
        // event loop runs here, so the events are sent by hand before counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Two controls are gone but the count drops by one: the memo had a view, while the check
        // box had a lock, which is not in Valores().
        QCOMPARE(Modo.Valores().size(), Quantos - 1);
        // Synchronising and switching off after the deletions must not touch the two destroyed
        // controls, whose entries would otherwise be dangling pointers.
        Modo.SincronizarTudo();
        Modo.Aplicar(false);
    }
};

// The application object comes first because widgets and fonts need it. The 96 dpi setting keeps
// font sizes in pixels independent of the desktop's resolution, which the exact measurements above
// assume. The exit code is Qt Test's result, zero when nothing failed.
QUELVORA_PRINCIPAL_DE_TESTE(tst_auxiliares)
{
    TAplicacao Aplicacao(argc, argv);
    Aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TstAuxiliares Testes;
    return QTest::qExec(&Testes, argc, argv);
}

} // namespace tst_auxiliares

#include "tst_auxiliares.moc"
