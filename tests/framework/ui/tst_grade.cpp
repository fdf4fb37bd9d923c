#include "framework/base/excecoes.h"
#include "framework/ui/campo.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "tests/support/programa_testes.h"
#include "tests/support/telas_teste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <memory>

namespace tst_grade {

using namespace Qt::StringLiterals;

namespace {

QList<TGradeMedidaColuna> Medidas(const QList<int> &APreferidas, const QList<int> &ACabecalhos,
                                  const QList<int> &AConteudos)
{
    QList<TGradeMedidaColuna> medidas;
    for (qsizetype i = 0; i < APreferidas.size(); ++i)
        medidas.append({APreferidas.at(i), ACabecalhos.at(i), AConteudos.at(i)});
    return medidas;
}

std::unique_ptr<QTableWidget> CriarGrade(const QList<int> &ALarguras)
{
    auto grade = std::make_unique<QTableWidget>(0, int(ALarguras.size()));
    QStringList titulos;
    for (int i = 0; i < ALarguras.size(); ++i) {
        titulos.append(QString(QChar(u'A' + i)));
        grade->setColumnWidth(i, ALarguras.at(i));
    }
    grade->setHorizontalHeaderLabels(titulos);
    grade->verticalHeader()->hide();
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grade->resize(600, 300);
    return grade;
}

void AdicionarLinha(QTableWidget *AGrade, const QStringList &ATextos)
{
    const int linha = AGrade->rowCount();
    AGrade->insertRow(linha);
    for (int i = 0; i < ATextos.size(); ++i)
        AGrade->setItem(linha, i, new QTableWidgetItem(ATextos.at(i)));
}

// The width the fitting must give a column of a grid with no main column, its texts measured here afresh.
int LarguraEsperada(const QTableWidget *AGrade, const TGradeAjuste *AAjuste, int AColuna)
{
    QList<TGradeMedidaColuna> medidas;
    for (int j = 0; j < AGrade->columnCount(); ++j) {
        int maior = 0;
        for (int linha = 0; linha < AGrade->rowCount(); ++linha)
            if (const QTableWidgetItem *item = AGrade->item(linha, j))
                maior = std::max(
                    maior, int(std::ceil(QFontMetricsF(AGrade->font()).horizontalAdvance(item->text()))));
        medidas.append({AAjuste->Preferidas().at(j), AAjuste->LarguraCabecalho(j),
                        maior > 0 ? maior + 2 + 2 * AAjuste->Preenchimento() : 0});
    }
    return CalcularLargurasGrade(medidas, ModoConteudoGrade(medidas, false), AGrade->viewport()->width(), 0,
                                 -1)
        .at(AColuna);
}

// The ways a grid's texts change; each leaves the widest text of column 0 other than it was.
struct TAlteracaoGrade
{
    const char *Nome;
    void (*Alterar)(QTableWidget *AGrade);
};

const TAlteracaoGrade CAlteracoesGrade[] = {
    {"celula escrita",
     [](QTableWidget *AGrade) {
         AGrade->setItem(1, 0, new QTableWidgetItem(QStringLiteral("um texto escrito ainda mais longo")));
     }},
    {"texto da celula trocado",
     [](QTableWidget *AGrade) { AGrade->item(1, 0)->setText(QStringLiteral("x")); }},
    // The same lengths ("um pouco mais longo" has 19 characters) in wider letters: a record renamed, then
    // the list searched again.
    {"mesmo comprimento em letras mais largas",
     [](QTableWidget *AGrade) { AGrade->item(1, 0)->setText(QString(19, u'W')); }},
    {"preenchida de novo com os mesmos comprimentos",
     [](QTableWidget *AGrade) {
         const QStringList textos = {QStringLiteral("curto"), QStringLiteral("b"), QString(19, u'W'),
                                     QStringLiteral("c")};
         PreencherGradeTextos(AGrade, 2, 2,
                              [&textos](int ALinha, int AColuna) { return textos.at(ALinha * 2 + AColuna); });
     }},
    {"linhas acrescentadas",
     [](QTableWidget *AGrade) {
         AdicionarLinha(AGrade, {QStringLiteral("uma linha nova e longa"), {}});
     }},
    {"linha mais larga removida", [](QTableWidget *AGrade) { AGrade->removeRow(1); }},
    {"grade limpa", [](QTableWidget *AGrade) { AGrade->clearContents(); }},
    {"fonte trocada",
     [](QTableWidget *AGrade) {
         QFont fonte = AGrade->font();
         fonte.setPointSize(fonte.pointSize() + 4);
         AGrade->setFont(fonte);
     }},
};

} // namespace

class TTesteGrade final : public QObject
{
    Q_OBJECT

private slots:
    void Ajuste_data();
    void ValoresNuncaCortados_data();
    void ValoresNuncaCortados();
    void Ajuste();
    void ArredondamentoDoCorte();
    void TitulosEmDuasLinhas_data();
    void TitulosEmDuasLinhas();
    void CabecalhoQuebraOsTitulosQueNaoCabem();
    void LinhasDoTitulo_data();
    void LinhasDoTitulo();
    void AlturaDoCabecalho_data();
    void AlturaDoCabecalho();
    void Matriz();
    void Assinatura();
    void Regua_data();
    void Regua();
    void AjusteSegueRedimensionamentoEConteudo();
    void AjusteSegueAlteracaoDoConteudo_data();
    void AjusteSegueAlteracaoDoConteudo();
    void RolagemNaoReleAsCelulas();
    void PaginaNovaNaoRemedeNemRele();
    void DicaMostraTextoTruncado();
    void AjusteSaiComAGrade();
    void RotinasSemAjusteFalham();
    void ReguaPosicionaESegueLargura();
    void ReguaNaoDeixaCobrirOProximo();
    void AlturaListaMarcacao_();
    void SeloCabeOTextoInteiro();
    void Galeria();
};

void TTesteGrade::Ajuste_data()
{
    QTest::addColumn<QList<int>>("preferidas");
    QTest::addColumn<QList<int>>("cabecalhos");
    QTest::addColumn<QList<int>>("conteudos");
    QTest::addColumn<bool>("editavel");
    QTest::addColumn<int>("cliente");
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("principal");
    QTest::addColumn<QList<int>>("esperadas");
    // The columns besides the main one that give up their room.
    QTest::addColumn<QList<int>>("cedem");

    // Every column at max(2/3 P, header), the main one at max(1/2 P, header); column 2's header (80) is above
    // 2/3 of 90 and wins.
    QTest::newRow("estreita: todas no minimo")
        << QList<int>{100, 200, 90} << QList<int>{30, 40, 80} << QList<int>{0, 0, 0} << false << 150 << 1 << 1
        << QList<int>{66, 100, 80} << QList<int>{};
    // Showing rows with no names: the columns give up their room alike down to their titles, the long one
    // first counted at 1.5 times its design (150).
    QTest::newRow("estreita com conteudo e sem nomes: as colunas cedem por igual")
        << QList<int>{100, 100} << QList<int>{20, 20} << QList<int>{40, 300} << false << 50 << 0 << -1
        << QList<int>{25, 25} << QList<int>{};
    QTest::newRow("mais estreita que os titulos: a grade rola")
        << QList<int>{100, 100} << QList<int>{20, 20} << QList<int>{40, 300} << false << 30 << 0 << -1
        << QList<int>{20, 20} << QList<int>{};
    QTest::newRow("conteudo curto estreita ate o conteudo")
        << QList<int>{100, 100} << QList<int>{30, 30} << QList<int>{50, 0} << false << 1000 << 0 << -1
        << QList<int>{50, 30} << QList<int>{};
    QTest::newRow("conteudo curto nunca abaixo do cabecalho")
        << QList<int>{100} << QList<int>{40} << QList<int>{20} << false << 1000 << 0 << -1 << QList<int>{40}
        << QList<int>{};
    // A name wider than its column's design is shown whole while the grid has the room; any other column
    // shows up to 1.5 times its design (one long status or fantasy name never takes a row's room), its
    // longer texts ending in an ellipsis with a tooltip.
    QTest::newRow("nome longo inteiro enquanto cabe")
        << QList<int>{100, 100} << QList<int>{30, 30} << QList<int>{400, 60} << false << 1000 << 0 << -1
        << QList<int>{400, 60} << QList<int>{0};
    QTest::newRow("outra coluna ate 1,5 vez o desenho")
        << QList<int>{100, 100} << QList<int>{30, 30} << QList<int>{400, 60} << false << 1000 << 0 << -1
        << QList<int>{150, 60} << QList<int>{};
    QTest::newRow("outra coluna longa: a sobra vai para a principal")
        << QList<int>{100, 100} << QList<int>{30, 30} << QList<int>{50, 400} << false << 1000 << 0 << 0
        << QList<int>{850, 150} << QList<int>{};
    // Too wide: the other columns give up their room first, alike (100 pixels, 50 each), and the main
    // column's name reads whole; their texts end in an ellipsis with a tooltip.
    QTest::newRow("estreita: as outras cedem antes da principal")
        << QList<int>{100, 100, 100} << QList<int>{30, 30, 30} << QList<int>{150, 300, 150} << false << 400
        << 0 << 1 << QList<int>{50, 300, 50} << QList<int>{};
    // The others at their titles, the main column takes what is left.
    QTest::newRow("estreita: as outras no titulo, a principal com o resto")
        << QList<int>{100, 100, 100} << QList<int>{30, 30, 30} << QList<int>{150, 300, 150} << false << 300
        << 0 << 1 << QList<int>{30, 240, 30} << QList<int>{};
    // A name column the page marks keeps its whole text with the main one: the other columns go to their
    // titles (30 each) before the names, which then share the rest (410) at one level (240, the short one
    // whole).
    QTest::newRow("estreita: os nomes marcados inteiros antes das outras")
        << QList<int>{100, 200, 100, 100} << QList<int>{30, 40, 30, 50} << QList<int>{150, 300, 150, 170}
        << false << 470 << 0 << 1 << QList<int>{30, 240, 30, 170} << QList<int>{3};
    // 100 pixels more: the names whole, the others share the rest.
    QTest::newRow("os nomes inteiros, as outras com o resto")
        << QList<int>{100, 200, 100, 100} << QList<int>{30, 40, 30, 50} << QList<int>{150, 300, 150, 170}
        << false << 570 << 0 << 1 << QList<int>{50, 300, 50, 170} << QList<int>{3};
    // A short name keeps its whole text; the long ones share the rest alike, the pixel left over to the
    // first (of 371: 60 whole, 156 and 155).
    QTest::newRow("estreita: o nome curto inteiro, os longos no mesmo nivel")
        << QList<int>{100, 200, 100, 100} << QList<int>{30, 40, 30, 50} << QList<int>{60, 300, 150, 170}
        << false << 401 << 0 << 1 << QList<int>{60, 156, 30, 155} << QList<int>{0, 3};
    // Never below a name's title: with every column at its title the grid scrolls.
    QTest::newRow("estreita: os nomes no mesmo nivel com as outras no titulo")
        << QList<int>{100, 200, 100} << QList<int>{30, 40, 80} << QList<int>{150, 300, 170} << false << 200
        << 0 << 1 << QList<int>{30, 85, 85} << QList<int>{2};
    QTest::newRow("estreita: todas no titulo, a grade rola")
        << QList<int>{100, 200, 100} << QList<int>{30, 40, 80} << QList<int>{150, 300, 170} << false << 100
        << 0 << 1 << QList<int>{30, 40, 80} << QList<int>{2};
    QTest::newRow("estreita sem conteudo: os nomes marcados nao cedem alem do previsto")
        << QList<int>{100, 100, 100} << QList<int>{30, 30, 30} << QList<int>{0, 0, 0} << false << 200 << 0
        << 1 << QList<int>{75, 50, 75} << QList<int>{2};
    QTest::newRow("estreita: a principal inteira, as outras por igual")
        << QList<int>{100, 200, 100} << QList<int>{30, 30, 30} << QList<int>{150, 250, 150} << false << 400
        << 0 << 1 << QList<int>{75, 250, 75} << QList<int>{};
    // Without rows (or editing) the designed widths still share the shortfall.
    QTest::newRow("estreita sem conteudo: a principal cede, depois todas")
        << QList<int>{100, 100, 100} << QList<int>{30, 30, 30} << QList<int>{0, 0, 0} << false << 200 << 0
        << 1 << QList<int>{75, 50, 75} << QList<int>{};
    QTest::newRow("conteudo com principal")
        << QList<int>{100, 100} << QList<int>{30, 30} << QList<int>{50, 120} << false << 1000 << 0 << 0
        << QList<int>{880, 120} << QList<int>{};
    // Typed in and too narrow: the shortfall comes first from the room the texts do not use (column 0 would
    // hold its 90, the main column its 150, column 2 go to 66); still too wide, the free texts are cut alike
    // towards their titles rather than push a column typed in out of view.
    QTest::newRow("grade editavel estreita corta os textos livres em vez de rolar")
        << QList<int>{100, 200, 100} << QList<int>{30, 30, 30} << QList<int>{90, 150, 40} << true << 250 << 0
        << 1 << QList<int>{74, 119, 57} << QList<int>{};
    // Typed in, the designed widths stay but for a text wider than its column's design, which widens it.
    QTest::newRow("grade editavel usa as preferidas, alargando o texto que nao cabe")
        << QList<int>{100, 100} << QList<int>{30, 30} << QList<int>{50, 400} << true << 1000 << 0 << -1
        << QList<int>{100, 400} << QList<int>{};
    QTest::newRow("grade editavel: a principal cede ao texto que nao cabia")
        << QList<int>{100, 300, 100} << QList<int>{30, 30, 30} << QList<int>{50, 100, 185} << true << 500 << 0
        << 1 << QList<int>{100, 215, 185} << QList<int>{};
    QTest::newRow("grade vazia: principal fica com a sobra")
        << QList<int>{100, 200} << QList<int>{30, 30} << QList<int>{0, 0} << false << 500 << 1 << 1
        << QList<int>{100, 397} << QList<int>{};
    QTest::newRow("coluna oculta intocada, principal oculta sem sobra")
        << QList<int>{0, 100} << QList<int>{30, 30} << QList<int>{0, 0} << false << 500 << 0 << 0
        << QList<int>{-1, 100} << QList<int>{};
    QTest::newRow("principal invalida") << QList<int>{100} << QList<int>{30} << QList<int>{0} << false << 500
                                        << 0 << 5 << QList<int>{100} << QList<int>{};
}

void TTesteGrade::Ajuste()
{
    QFETCH(QList<int>, preferidas);
    QFETCH(QList<int>, cabecalhos);
    QFETCH(QList<int>, conteudos);
    QFETCH(bool, editavel);
    QFETCH(int, cliente);
    QFETCH(int, linha);
    QFETCH(int, principal);
    QFETCH(QList<int>, esperadas);
    QFETCH(QList<int>, cedem);
    QList<TGradeMedidaColuna> medidas = Medidas(preferidas, cabecalhos, conteudos);
    for (const int coluna : std::as_const(cedem))
        medidas[coluna].Nome = true;
    QCOMPARE(CalcularLargurasGrade(medidas, ModoConteudoGrade(medidas, editavel), cliente, linha, principal),
             esperadas);
}

// A value (a date, a total, a code, a badge) is as wide as its widest value and its title, whatever its
// design and whatever room is left: only the free texts share what is left, the row's name first. Columns 0
// (a date designed at 60) and 3 (a total designed at 60) are values, 1 the row's name, 2 another free text.
void TTesteGrade::ValoresNuncaCortados_data()
{
    QTest::addColumn<QList<int>>("preferidas");
    QTest::addColumn<QList<int>>("conteudos");
    QTest::addColumn<bool>("editavel");
    QTest::addColumn<int>("cliente");
    QTest::addColumn<QList<int>>("esperadas");

    // Room for all: the values whole past 1.5 times their design, the free text up to its 1.5 times, the
    // spare to the name.
    QTest::newRow("com sobra") << QList<int>{60, 200, 100, 60} << QList<int>{100, 300, 200, 120} << false
                               << 800 << QList<int>{100, 430, 150, 120};
    // Narrower: the free text gives up its room down to its title before the name, the values none.
    QTest::newRow("o texto livre cede, o nome e os valores inteiros")
        << QList<int>{60, 200, 100, 60} << QList<int>{100, 300, 200, 120} << false << 600
        << QList<int>{100, 300, 80, 120};
    QTest::newRow("o texto livre no titulo, o nome cortado")
        << QList<int>{60, 200, 100, 60} << QList<int>{100, 300, 200, 120} << false << 420
        << QList<int>{100, 170, 30, 120};
    // Narrower than the values and the titles: the grid scrolls, the values still whole.
    QTest::newRow("mais estreita que valores e titulos: a grade rola")
        << QList<int>{60, 200, 100, 60} << QList<int>{100, 300, 200, 120} << false << 250
        << QList<int>{100, 40, 30, 120};
    // Typed in: a value wider than its design widens it and is never cut; the free texts are cut (the one
    // wider than its design back to it first, then both towards their titles) before a column typed in is
    // pushed out of view.
    QTest::newRow("grade editavel: o valor inteiro, os textos livres cortados")
        << QList<int>{60, 200, 200, 60} << QList<int>{100, 150, 300, 120} << true << 500
        << QList<int>{100, 122, 158, 120};
    QTest::newRow("grade editavel: o texto livre no desenho quando cabe")
        << QList<int>{60, 200, 200, 60} << QList<int>{100, 150, 300, 120} << true << 570
        << QList<int>{100, 150, 200, 120};
}

void TTesteGrade::ValoresNuncaCortados()
{
    QFETCH(QList<int>, preferidas);
    QFETCH(QList<int>, conteudos);
    QFETCH(bool, editavel);
    QFETCH(int, cliente);
    QFETCH(QList<int>, esperadas);
    QList<TGradeMedidaColuna> medidas = Medidas(preferidas, {30, 40, 30, 30}, conteudos);
    medidas[0].Valor = true;
    medidas[3].Valor = true;
    QCOMPARE(CalcularLargurasGrade(medidas, ModoConteudoGrade(medidas, editavel), cliente, 0, 1), esperadas);
}

void TTesteGrade::ArredondamentoDoCorte()
{
    // Cuts 16.67 -> 17, 16.5 -> 17 (MulDiv rounds halves up), then the left-over 16 falls on the last column.
    const QList<TGradeMedidaColuna> medidas = Medidas({100, 100, 100}, {10, 10, 10}, {0, 0, 0});
    QCOMPARE(CalcularLargurasGrade(medidas, false, 250, 0, -1), (QList<int>{83, 83, 84}));
    QCOMPARE(MulDivArredondado(1, 1, 2), 1);
    QCOMPARE(MulDivArredondado(2000000000, 3, 4), 1500000000);
}

namespace {

// A grid's measures with its titles breakable: preferred, one-line title, two-line title and content widths.
struct TCasoTitulos
{
    QList<int> Preferidas;
    QList<int> Cabecalhos;
    QList<int> Quebrados;
    QList<int> Conteudos;
    int Cliente = 0;
    int Principal = -1;
    QList<int> Esperadas;
    bool DuasLinhas = false;
};

} // namespace

void TTesteGrade::TitulosEmDuasLinhas_data()
{
    QTest::addColumn<TCasoTitulos>("caso");
    QTest::newRow("os titulos cabem numa linha")
        << TCasoTitulos{{100, 100}, {90, 90}, {50, 50}, {0, 0}, 300, -1, {100, 100}, false};
    // Titles wider than their columns' design and texts, 360 pixels on one line in 250: broken, they fit.
    QTest::newRow("os titulos longos quebram e cabem")
        << TCasoTitulos{{60, 60, 60}, {120, 120, 120}, {70, 70, 70}, {0, 0, 0}, 250, -1, {70, 70, 70}, true};
    // Showing rows, the titles break before any text is cut; then the other column gives up its room down to
    // its broken title before the main column: it keeps 170 of its 200.
    QTest::newRow("os titulos quebram, a outra coluna cede antes da principal")
        << TCasoTitulos{{100, 100}, {150, 60}, {80, 60}, {90, 200}, 250, 1, {80, 170}, true};
    // Only as many titles break as the texts need, those that give back the most room first.
    QTest::newRow("so quebra o titulo que basta") << TCasoTitulos{
        {100, 100, 100}, {150, 120, 60}, {80, 70, 60}, {90, 60, 200}, 420, 2, {90, 120, 210}, true};
    // Still too wide with every title broken: the others at their broken titles, and the main column takes
    // what is left.
    QTest::newRow("os titulos quebram, as outras no titulo") << TCasoTitulos{
        {100, 100, 100}, {150, 150, 60}, {80, 80, 60}, {90, 90, 200}, 300, 2, {80, 80, 140}, true};
    // At the one-line width exactly nothing breaks; a pixel less and the titles break.
    QTest::newRow("no limite, uma linha")
        << TCasoTitulos{{60, 60}, {100, 100}, {60, 60}, {0, 0}, 200, -1, {100, 100}, false};
    QTest::newRow("um pixel a menos, duas linhas")
        << TCasoTitulos{{60, 60}, {100, 100}, {60, 60}, {0, 0}, 199, -1, {60, 60}, true};
    // Broken titles would not narrow the grid: they stay on one line, the columns at their titles, and the
    // grid scrolls.
    QTest::newRow("quebrar nao estreita: uma linha")
        << TCasoTitulos{{100, 100}, {80, 80}, {80, 80}, {90, 90}, 150, -1, {80, 80}, false};
}

void TTesteGrade::TitulosEmDuasLinhas()
{
    QFETCH(TCasoTitulos, caso);
    QList<TGradeMedidaColuna> medidas = Medidas(caso.Preferidas, caso.Cabecalhos, caso.Conteudos);
    for (qsizetype j = 0; j < medidas.size(); ++j)
        medidas[j].CabecalhoQuebrado = caso.Quebrados.at(j);
    bool duasLinhas = !caso.DuasLinhas;
    QCOMPARE(CalcularLargurasGradeComTitulos(medidas, ModoConteudoGrade(medidas, false), caso.Cliente, 0,
                                             caso.Principal, duasLinhas),
             caso.Esperadas);
    QCOMPARE(duasLinhas, caso.DuasLinhas);
}

// A grid too narrow for its titles on one line breaks them between words and takes two lines' height for its
// header: every column in view, every title whole; given the room again, the titles go back to one line.
void TTesteGrade::CabecalhoQuebraOsTitulosQueNaoCabem()
{
    auto grade = CriarGrade({60, 60, 60, 60});
    grade->setHorizontalHeaderLabels({QStringLiteral("Preço praticado"), QStringLiteral("Local de estoque"),
                                      QStringLiteral("Preço tabela"), QStringLiteral("Estoque livre")});
    AdicionarLinha(grade.get(), {QStringLiteral("10,00"), QStringLiteral("Loja"), QStringLiteral("9,00"),
                                 QStringLiteral("3 UN")});
    ConfigurarAjusteGrade(grade.get(), -1, {0, 2, 3}, {});
    AplicarAzulDeAcaoGrade(grade.get(), {});
    TGradeAjuste *ajuste = AjusteDaGrade(grade.get());
    int umaLinha = 0;
    for (int coluna = 0; coluna < 4; ++coluna)
        umaLinha += ajuste->LarguraCabecalho(coluna);
    grade->resize(umaLinha - 40, 300);
    grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(grade.get()));
    QTRY_VERIFY(ajuste->CabecalhoEmDuasLinhas());
    QVERIFY(grade->horizontalHeader()->height() > 40);
    int fim = 0;
    for (int coluna = 0; coluna < 4; ++coluna) {
        QVERIFY2(!ajuste->CelulaTruncada(coluna, -1), qPrintable(QString::number(coluna)));
        fim += grade->columnWidth(coluna);
    }
    QVERIFY(fim <= grade->viewport()->width());

    grade->resize(umaLinha + 40, 300);
    QTRY_VERIFY(!ajuste->CabecalhoEmDuasLinhas());
    QCOMPARE(grade->horizontalHeader()->height(), 40);
    for (int coluna = 0; coluna < 4; ++coluna)
        QVERIFY(!ajuste->CelulaTruncada(coluna, -1));
}

namespace {

// A title drawn in the room of the widest of AMedida (plus AAjuste pixels), and the lines it must show;
// none given: two lines, broken where the wider one is narrowest.
struct TCasoLinhasTitulo
{
    QString Titulo;
    QStringList Medida;
    int Ajuste = 0;
    QStringList Esperadas;
};

} // namespace

void TTesteGrade::LinhasDoTitulo_data()
{
    QTest::addColumn<TCasoLinhasTitulo>("caso");
    QTest::newRow("cabe numa linha") << TCasoLinhasTitulo{
        u"Preço praticado"_s, {u"Preço praticado"_s}, 0, {u"Preço praticado"_s}};
    QTest::newRow("um pixel a menos quebra entre as palavras")
        << TCasoLinhasTitulo{u"Preço praticado"_s, {u"Preço praticado"_s}, -1, {u"Preço"_s, u"praticado"_s}};
    // The first line keeps as many words as fit beside the last.
    QTest::newRow("a primeira linha leva o que cabe")
        << TCasoLinhasTitulo{u"Quantidade em estoque livre"_s,
                             {u"Quantidade em estoque"_s, u"livre"_s},
                             0,
                             {u"Quantidade em estoque"_s, u"livre"_s}};
    QTest::newRow("uma palavra nunca se parte")
        << TCasoLinhasTitulo{u"Quantidade"_s, {u"Q"_s}, 0, {u"Quantidade"_s}};
    QTest::newRow("nenhuma quebra cabe: a mais estreita")
        << TCasoLinhasTitulo{u"Local de estoque"_s, {u"L"_s}, 0, {}};
}

// Whatever the room, a title shows whole words, on one line where it fits and on two where it does not.
void TTesteGrade::LinhasDoTitulo()
{
    QFETCH(TCasoLinhasTitulo, caso);
    const QFont fonte = QApplication::font();
    const QFontMetricsF medidas(fonte);
    qreal maior = 0;
    for (const QString &texto : std::as_const(caso.Medida))
        maior = std::max(maior, medidas.horizontalAdvance(texto));
    const QStringList linhas = LinhasTituloGrade(fonte, caso.Titulo, int(std::ceil(maior)) + caso.Ajuste);
    QCOMPARE(linhas.join(u' '), caso.Titulo);
    if (!caso.Esperadas.isEmpty()) {
        QCOMPARE(linhas, caso.Esperadas);
        return;
    }
    QCOMPARE(linhas.size(), 2);
    qreal larga = 0;
    for (const QString &linha : linhas)
        larga = std::max(larga, medidas.horizontalAdvance(linha));
    QCOMPARE(int(std::ceil(larga)), LarguraTituloEmDuasLinhas(fonte, caso.Titulo));
}

namespace {

// A grid of four long titles shown AFolga pixels wider than its titles on one line need, in either look.
struct TCasoAlturaCabecalho
{
    bool AzulDeAcao = false;
    int Folga = 0;
    bool DuasLinhas = false;
};

} // namespace

void TTesteGrade::AlturaDoCabecalho_data()
{
    QTest::addColumn<TCasoAlturaCabecalho>("caso");
    QTest::newRow("azul, com folga") << TCasoAlturaCabecalho{true, 40, false};
    QTest::newRow("azul, justa") << TCasoAlturaCabecalho{true, 0, false};
    QTest::newRow("azul, estreita") << TCasoAlturaCabecalho{true, -40, true};
    QTest::newRow("plana, com folga") << TCasoAlturaCabecalho{false, 40, false};
    QTest::newRow("plana, justa") << TCasoAlturaCabecalho{false, 0, false};
    QTest::newRow("plana, estreita") << TCasoAlturaCabecalho{false, -40, true};
}

// The header takes one line of titles while they fit on one line, one line's spacing more while some title
// is broken, and its one-line height again once the grid is given the room back; every title shows whole.
void TTesteGrade::AlturaDoCabecalho()
{
    QFETCH(TCasoAlturaCabecalho, caso);
    auto grade = CriarGrade({60, 60, 60, 60});
    grade->setHorizontalHeaderLabels(
        {u"Preço praticado"_s, u"Local de estoque"_s, u"Preço tabela"_s, u"Estoque livre"_s});
    AdicionarLinha(grade.get(), {u"10,00"_s, u"Loja"_s, u"9,00"_s, u"3 UN"_s});
    if (!caso.AzulDeAcao)
        AplicarDesenhoGrade(grade.get());
    ConfigurarAjusteGrade(grade.get(), -1, {0, 2, 3}, {});
    if (caso.AzulDeAcao)
        AplicarAzulDeAcaoGrade(grade.get(), {});
    TGradeAjuste *ajuste = AjusteDaGrade(grade.get());
    grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(grade.get()));
    QTRY_VERIFY(!ajuste->CabecalhoEmDuasLinhas());
    const int umaLinha = grade->horizontalHeader()->height();
    int titulos = 0;
    for (int coluna = 0; coluna < 4; ++coluna)
        titulos += ajuste->LarguraCabecalho(coluna);
    const int moldura = grade->width() - grade->viewport()->width();

    grade->resize(titulos + caso.Folga + moldura, 300);
    QTRY_COMPARE(grade->viewport()->width(), titulos + caso.Folga);
    QTRY_COMPARE(ajuste->CabecalhoEmDuasLinhas(), caso.DuasLinhas);
    QTRY_COMPARE(grade->horizontalHeader()->height(),
                 caso.DuasLinhas ? umaLinha + QFontMetrics(ajuste->FonteCabecalho(0)).lineSpacing()
                                 : umaLinha);
    int fim = 0;
    for (int coluna = 0; coluna < 4; ++coluna) {
        QVERIFY2(!ajuste->CelulaTruncada(coluna, -1), qPrintable(QString::number(coluna)));
        fim += grade->columnWidth(coluna);
    }
    QVERIFY(fim <= grade->viewport()->width());

    grade->resize(titulos + 40 + moldura, 300);
    QTRY_VERIFY(!ajuste->CabecalhoEmDuasLinhas());
    QTRY_COMPARE(grade->horizontalHeader()->height(), umaLinha);
}

void TTesteGrade::Matriz()
{
    QCOMPARE(CalcularLargurasMatriz(4, 150, 60, 700, 1), (QList<int>{150, 182, 182, 182}));
    QCOMPARE(CalcularLargurasMatriz(4, 150, 60, 300, 1), (QList<int>{150, 96, 96, 96}));
    QCOMPARE(CalcularLargurasMatriz(1, 10, 60, 700, 1), (QList<int>{60}));
}

void TTesteGrade::Assinatura()
{
    const int comprimentos[2][2] = {{1, 2}, {3, 4}};
    const auto comprimento = [&](int AColuna, int ALinha) { return comprimentos[ALinha][AColuna]; };
    QCOMPARE(AssinaturaConteudoGrade(2, 2, comprimento), qint64(1878852));
    // Large enough to wrap: stays below the modulus.
    const qint64 grande = AssinaturaConteudoGrade(50, 20, [](int, int) { return 1000; });
    QVERIFY(grande >= 0 && grande < 1000000007);
}

void TTesteGrade::Regua_data()
{
    QTest::addColumn<int>("cliente");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("colunas");
    QTest::addColumn<int>("novoLeft");
    QTest::addColumn<int>("novaLargura");

    QTest::newRow("painel de 1024") << 1024 << 24 << 400 << 1 << 5 << 24 << 393;
    QTest::newRow("ultima coluna termina a 24 da borda") << 1024 << 940 << 60 << 12 << 1 << 941 << 59;
    QTest::newRow("vao limitado ao que resta") << 1024 << 600 << 900 << 8 << 5 << 607 << 393;
    QTest::newRow("a esquerda da calha vai para a coluna 1") << 1024 << 0 << 10 << 1 << 1 << 24 << 59;
    // 1224: C = 100 exactly, so neighbours are 24 apart: 24..100, 124..
    QTest::newRow("meios vao para o par") << 1224 << 74 << 126 << 1 << 2 << 24 << 176;
    QTest::newRow("coluna inteira") << 1224 << 124 << 176 << 2 << 2 << 124 << 176;
}

void TTesteGrade::Regua()
{
    QFETCH(int, cliente);
    QFETCH(int, left);
    QFETCH(int, largura);
    QFETCH(int, coluna);
    QFETCH(int, colunas);
    QFETCH(int, novoLeft);
    QFETCH(int, novaLargura);
    const double c = LarguraColunaRegua(cliente);
    const TReguaItem item = ColunasDaPosicaoRegua(left, largura, c);
    QCOMPARE(item.Coluna, coluna);
    QCOMPARE(item.Colunas, colunas);
    const QRect posicao = PosicaoDaColunaRegua(item, c);
    QCOMPARE(posicao.left(), novoLeft);
    QCOMPARE(posicao.width(), novaLargura);
}

void TTesteGrade::AjusteSegueRedimensionamentoEConteudo()
{
    auto grade = CriarGrade({80, 120, 100});
    grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(grade.get()));
    ConfigurarAjusteGrade(grade.get(), 1, {2}, {});
    TGradeAjuste *ajuste = AjusteDaGrade(grade.get());
    QVERIFY(ajuste);
    ConfigurarAjusteGrade(grade.get(), 1, {2}, {});
    QCOMPARE(grade->findChildren<TGradeAjuste *>().size(), 1);
    // The drawn header replaces Qt's after the grid is shown, and must show as the old one did.
    QVERIFY(grade->horizontalHeader()->isVisible());

    // Empty grid: preferred widths, the main column takes the rest.
    const auto restante = [&] { return grade->viewport()->width() - 80 - 100; };
    QCOMPARE(grade->columnWidth(0), 80);
    QCOMPARE(grade->columnWidth(2), 100);
    QCOMPARE(grade->columnWidth(1), restante());

    grade->resize(800, 300);
    QTRY_COMPARE(grade->columnWidth(1), restante());
    QCOMPARE(ajuste->Preferidas(), (QList<int>{80, 120, 100}));

    // Longer rows and a repaint fit again, content mode now; the column fits its measured content, up to 1.5
    // times its design (it is not the main column, a name).
    AdicionarLinha(grade.get(), {QStringLiteral("um texto bem mais longo que a coluna"), QStringLiteral("b"),
                                 QStringLiteral("c")});
    grade->viewport()->repaint();
    const int esperada0 =
        std::max(std::min(ajuste->LarguraConteudo(0), 80 * 3 / 2), ajuste->LarguraCabecalho(0));
    QCOMPARE(grade->columnWidth(0), esperada0);
    QCOMPARE(grade->columnWidth(2), std::max(ajuste->LarguraConteudo(2), ajuste->LarguraCabecalho(2)));
    QCOMPARE(ajuste->Assinatura(), AssinaturaConteudoGrade(grade.get()));

    const int ajustes = ajuste->QuantidadeAjustes();
    grade->viewport()->repaint();
    QCOMPARE(ajuste->QuantidadeAjustes(), ajustes);

    // A width the page sets becomes the preferred one.
    grade->setColumnWidth(2, 200);
    ajuste->Ajustar();
    QCOMPARE(ajuste->Preferidas().at(2), 200);
}

void TTesteGrade::AjusteSegueAlteracaoDoConteudo_data()
{
    QTest::addColumn<int>("alteracao");
    QTest::addColumn<bool>("porPintura");
    for (int i = 0; i < int(std::size(CAlteracoesGrade)); ++i) {
        QTest::addRow("%s, pintura", CAlteracoesGrade[i].Nome) << i << true;
        QTest::addRow("%s, redimensionamento", CAlteracoesGrade[i].Nome) << i << false;
    }
}

// The grid learns of a change from the model, not from a reading at each paint: whatever changed the texts,
// the next paint fits them, and a fitting for another reason (a resize) does not use widths gone stale.
void TTesteGrade::AjusteSegueAlteracaoDoConteudo()
{
    QFETCH(int, alteracao);
    QFETCH(bool, porPintura);
    auto grade = CriarGrade({100, 100});
    AdicionarLinha(grade.get(), {QStringLiteral("curto"), QStringLiteral("b")});
    AdicionarLinha(grade.get(), {QStringLiteral("um pouco mais longo"), QStringLiteral("c")});
    grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(grade.get()));
    ConfigurarAjusteGrade(grade.get(), -1, {}, {});
    TGradeAjuste *ajuste = AjusteDaGrade(grade.get());
    grade->viewport()->repaint();
    const int antes = grade->columnWidth(0);
    QCOMPARE(antes, LarguraEsperada(grade.get(), ajuste, 0));

    const int ajustes = ajuste->QuantidadeAjustes();
    CAlteracoesGrade[alteracao].Alterar(grade.get());
    if (porPintura)
        grade->viewport()->repaint();
    else
        grade->resize(620, 300);
    QTRY_VERIFY(ajuste->QuantidadeAjustes() > ajustes);
    const int esperada = LarguraEsperada(grade.get(), ajuste, 0);
    QVERIFY(esperada != antes);
    QCOMPARE(grade->columnWidth(0), esperada);
    QCOMPARE(ajuste->Assinatura(), AssinaturaConteudoGrade(grade.get()));
}

// 20,000 rows: their texts are read once after the fill and each distinct text measured once; scrolling,
// repainting and resizing read none again, and a written cell costs the reading of its row alone, whether its
// text widens its column or was the widest and narrows it back.
void TTesteGrade::RolagemNaoReleAsCelulas()
{
    constexpr int CLinhas = 20000;
    auto grade = CriarGrade({100, 100, 100});
    grade->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grade->setRowCount(CLinhas);
    for (int linha = 0; linha < CLinhas; ++linha)
        for (int coluna = 0; coluna < 3; ++coluna)
            grade->setItem(
                linha, coluna,
                new QTableWidgetItem(QStringLiteral("Registro %1").arg((linha * (coluna + 1)) % 50)));
    grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(grade.get()));
    ConfigurarAjusteGrade(grade.get(), -1, {}, {});
    TGradeAjuste *ajuste = AjusteDaGrade(grade.get());
    grade->viewport()->repaint();
    QCOMPARE(ajuste->QuantidadeLargurasMedidas(), 50);
    QCOMPARE(ajuste->Assinatura(), AssinaturaConteudoGrade(grade.get()));

    const qint64 lidos = ajuste->QuantidadeTextosLidos();
    const int ajustes = ajuste->QuantidadeAjustes();
    grade->verticalScrollBar()->setValue(grade->verticalScrollBar()->maximum() / 2);
    grade->viewport()->repaint();
    grade->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    grade->viewport()->repaint();
    QCOMPARE(ajuste->QuantidadeTextosLidos(), lidos);
    QCOMPARE(ajuste->QuantidadeAjustes(), ajustes);
    grade->resize(700, 300);
    QTRY_VERIFY(ajuste->QuantidadeAjustes() > ajustes);
    QCOMPARE(ajuste->QuantidadeTextosLidos(), lidos);

    const int larguraAntes = grade->columnWidth(1);
    grade->item(7, 1)->setText(QStringLiteral("Um registro com um nome muito maior"));
    grade->viewport()->repaint();
    QCOMPARE(ajuste->QuantidadeTextosLidos(), lidos + 3);
    QCOMPARE(ajuste->QuantidadeLargurasMedidas(), 51);
    QCOMPARE(grade->columnWidth(1), LarguraEsperada(grade.get(), ajuste, 1));
    QVERIFY(grade->columnWidth(1) > larguraAntes);
    QCOMPARE(ajuste->Assinatura(), AssinaturaConteudoGrade(grade.get()));

    EscreverLinhaGrade(grade.get(), 7, 3, [](int AColuna) { return QStringLiteral("R%1").arg(AColuna); });
    grade->viewport()->repaint();
    QCOMPARE(ajuste->QuantidadeTextosLidos(), lidos + 6);
    QCOMPARE(grade->item(7, 1)->text(), QStringLiteral("R1"));
    QCOMPARE(grade->columnWidth(1), larguraAntes);
    QCOMPARE(grade->columnWidth(1), LarguraEsperada(grade.get(), ajuste, 1));
    QCOMPARE(ajuste->Assinatura(), AssinaturaConteudoGrade(grade.get()));
}

// A page opened anew: the fill's texts are taken as written, none read back from the cells, and a width an
// earlier grid in the same font measured is not measured again; the widths are the rule's all the same.
void TTesteGrade::PaginaNovaNaoRemedeNemRele()
{
    constexpr int CLinhas = 300;
    const auto Texto = [](int ALinha, int AColuna) {
        return QStringLiteral("Página nova, registro %1").arg((ALinha * (AColuna + 3)) % 97);
    };
    const auto Preenchida = [&Texto] {
        auto grade = CriarGrade({90, 90});
        grade->show();
        if (!QTest::qWaitForWindowExposed(grade.get()))
            qWarning("the grid was not exposed");
        ConfigurarAjusteGrade(grade.get(), -1, {}, {});
        PreencherGradeTextos(grade.get(), CLinhas, 2, Texto);
        grade->viewport()->repaint();
        return grade;
    };
    auto primeira = Preenchida();
    TGradeAjuste *ajuste = AjusteDaGrade(primeira.get());
    QCOMPARE(ajuste->QuantidadeTextosLidos(), 0);
    QVERIFY(ajuste->QuantidadeLargurasMedidas() > 0);
    QCOMPARE(primeira->columnWidth(0), LarguraEsperada(primeira.get(), ajuste, 0));
    QCOMPARE(ajuste->Assinatura(), AssinaturaConteudoGrade(primeira.get()));
    primeira.reset();

    auto segunda = Preenchida();
    ajuste = AjusteDaGrade(segunda.get());
    QCOMPARE(ajuste->QuantidadeLargurasMedidas(), 0);
    QCOMPARE(ajuste->QuantidadeTextosLidos(), 0);
    for (int coluna = 0; coluna < 2; ++coluna)
        QCOMPARE(segunda->columnWidth(coluna), LarguraEsperada(segunda.get(), ajuste, coluna));
    QCOMPARE(ajuste->Assinatura(), AssinaturaConteudoGrade(segunda.get()));

    // A cell written after the fill is read from the cells again, with the texts the fill handed over gone.
    segunda->item(5, 1)->setText(QStringLiteral("Um texto escrito depois do preenchimento, mais largo"));
    segunda->viewport()->repaint();
    QCOMPARE(segunda->columnWidth(1), LarguraEsperada(segunda.get(), ajuste, 1));
    QCOMPARE(ajuste->Assinatura(), AssinaturaConteudoGrade(segunda.get()));
}

void TTesteGrade::DicaMostraTextoTruncado()
{
    // The main column of a grid narrower than its texts: its long text is cut.
    auto grade = CriarGrade({60, 300});
    grade->resize(220, 200);
    const QString longo = QStringLiteral("um texto comprido demais para sessenta pixels");
    AdicionarLinha(grade.get(), {longo, QStringLiteral("x")});
    grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(grade.get()));
    ConfigurarAjusteGrade(grade.get(), 0, {}, {});
    TGradeAjuste *ajuste = AjusteDaGrade(grade.get());
    QVERIFY(ajuste->CelulaTruncada(0, 0));
    QVERIFY(!ajuste->CelulaTruncada(1, 0));

    const QPoint ponto = grade->visualRect(grade->model()->index(0, 0)).center();
    QHelpEvent dica(QEvent::ToolTip, ponto, grade->viewport()->mapToGlobal(ponto));
    QApplication::sendEvent(grade->viewport(), &dica);
    QTRY_COMPARE(QToolTip::text(), longo);
    QToolTip::hideText();
}

void TTesteGrade::AjusteSaiComAGrade()
{
    auto grade = CriarGrade({80, 120});
    grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(grade.get()));
    ConfigurarAjusteGrade(grade.get(), 1, {}, {});
    QPointer<TGradeAjuste> ajuste = AjusteDaGrade(grade.get());

    // The fitter alone goes: the grid keeps working and no longer follows its width.
    delete ajuste.data();
    const int antes = grade->columnWidth(1);
    grade->resize(900, 300);
    QApplication::processEvents();
    grade->viewport()->repaint();
    QCOMPARE(grade->columnWidth(1), antes);

    ConfigurarAjusteGrade(grade.get(), 1, {}, {});
    ajuste = AjusteDaGrade(grade.get());
    QVERIFY(ajuste);
    grade.reset();
    QVERIFY(ajuste.isNull());
}

void TTesteGrade::RotinasSemAjusteFalham()
{
    QTableWidget grade(1, 2);
    try {
        DistribuirMatrizGrade(&grade, 100);
        QFAIL("sem exceção");
    } catch (const EInvalidOpException &AErro) {
        QCOMPARE(AErro.Message(),
                 QStringLiteral("Configure o ajuste da grade antes de distribuir a matriz."));
    }
    try {
        AplicarAzulDeAcaoGrade(&grade, {});
        QFAIL("sem exceção");
    } catch (const EInvalidOpException &AErro) {
        QCOMPARE(AErro.Message(), QStringLiteral("Configure o ajuste da grade antes de aplicar a consulta."));
    }
    AplicarDesenhoGrade(&grade);
    AplicarDesenhoGrade(&grade);
    QCOMPARE(grade.findChildren<TGradeDesenho *>().size(), 1);
}

void TTesteGrade::ReguaPosicionaESegueLargura()
{
    QWidget painel;
    painel.resize(1024, 400);
    auto *campo = new QLineEdit(&painel);
    campo->setGeometry(24, 10, 400, 30);
    auto *marcacao = new QCheckBox(QStringLiteral("Ativo"), &painel);
    marcacao->setGeometry(450, 10, 150, 30);
    auto *botao = new QPushButton(QStringLiteral("OK"), &painel);
    botao->setGeometry(700, 10, 60, 30);
    auto *ignorado = new QLineEdit(&painel);
    ignorado->setGeometry(3, 50, 77, 30);

    TRegua *regua = CriarReguaIgnorando(&painel, {ignorado});
    QCOMPARE(regua->Itens().size(), 3);
    QCOMPARE(campo->geometry(), QRect(24, 10, 393, 30));
    QCOMPARE(marcacao->width(), 150);

    // A hidden widget gets its resize event only when shown.
    painel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&painel));
    painel.resize(1224, 400);
    QCOMPARE(campo->geometry(), QRect(24, 10, 476, 30));
    QCOMPARE(marcacao->geometry(), QRect(524, 10, 150, 30));
    QCOMPARE(botao->geometry(), QRect(824, 10, 60, 30));
    QCOMPARE(ignorado->geometry(), QRect(3, 50, 77, 30));

    delete campo;
    QCOMPARE(regua->Itens().size(), 2);
    painel.resize(1024, 400);
    QCOMPARE(marcacao->x(), 441);
}

// A control the ruler does not size (a check box, a label) keeps its design width while it has the room, and
// at a narrower width stops where the next control of its row starts instead of reaching over it.
void TTesteGrade::ReguaNaoDeixaCobrirOProximo()
{
    QWidget painel;
    painel.resize(848, 100);
    auto *campo = new QLineEdit(&painel);
    campo->setGeometry(24, 41, 250, 40);
    auto *marcacao = new QCheckBox(QStringLiteral("Somente vigentes"), &painel);
    marcacao->setGeometry(299, 41, 250, 40);
    auto *lista = new QComboBox(&painel);
    lista->setGeometry(573, 41, 251, 40);
    auto *abaixo = new QLineEdit(&painel);
    abaixo->setGeometry(573, 86, 251, 30);
    CriarRegua(&painel);
    QCOMPARE(marcacao->width(), 250);

    painel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&painel));
    painel.resize(700, 100);
    QCOMPARE(marcacao->geometry().right() + 1, lista->x());
    painel.resize(1000, 100);
    QCOMPARE(marcacao->width(), 250);
}

void TTesteGrade::AlturaListaMarcacao_()
{
    // Non-client 4, one column of 7 items of 20.
    QCOMPARE(AlturaListaMarcacao(100, 96, false, 17, 0, 7, 20), 144);
    // A horizontal bar counted in the non-client part drops out; 3 columns of 7 items = 3 rows plus a bar.
    QCOMPARE(AlturaListaMarcacao(100, 79, true, 17, 3, 7, 20), 4 + 60 + 17);
    QCOMPARE(AlturaListaMarcacao(100, 96, false, 17, 0, 0, 20), 24);

    TPainelSuperficie painel;
    painel.resize(300, 200);
    auto *lista = new TCampoListaMarcacao(&painel);
    lista->setGeometry(10, 10, 200, 40);
    for (int i = 0; i < 5; ++i)
        lista->addItem(QStringLiteral("Item %1").arg(i));
    painel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&painel));
    AjustarAlturaListaMarcacao(lista, &painel);
    QApplication::processEvents();
    QCOMPARE(lista->viewport()->height(), 5 * lista->sizeHintForRow(0));
    QCOMPARE(painel.height() - lista->height(), 200 - 40);
}

void TTesteGrade::SeloCabeOTextoInteiro()
{
    // Fonts measure in fractions of a pixel; a badge sized by the rounded-down advance elided its own text.
    auto grade = CriarGrade({80, 200});
    AdicionarLinha(grade.get(), {QStringLiteral("Sim"), QStringLiteral("Não")});
    ConfigurarAjusteGrade(grade.get(), 1, {}, {});
    QFont fonteSelo = grade->font();
    fonteSelo.setPointSize(11);
    AplicarAzulDeAcaoGrade(grade.get(), [](int, int, TGradeCelulaVisual &AVisual) {
        AVisual.Selo = true;
        AVisual.TamanhoFonte = 11;
    });
    const TGradeAjuste *ajuste = AjusteDaGrade(grade.get());
    QVERIFY(ajuste);
    for (int coluna : {0, 1}) {
        const QString texto = grade->item(0, coluna)->text();
        const qreal exata = QFontMetricsF(fonteSelo).horizontalAdvance(texto);
        QVERIFY2(ajuste->LarguraTextoCelula(coluna, 0) >= exata + 2 * 7,
                 qPrintable(QStringLiteral("%1: %2 < %3")
                                .arg(texto)
                                .arg(ajuste->LarguraTextoCelula(coluna, 0))
                                .arg(exata + 2 * 7)));
    }
}

void TTesteGrade::Galeria()
{
    auto grade = CriarGrade({80, 200, 120, 90});
    grade->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"),
                                      QStringLiteral("Situação"), QStringLiteral("Total")});
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdicionarLinha(grade.get(), {QStringLiteral("1"), QStringLiteral("Parafuso sextavado"),
                                 QStringLiteral("Ativo"), QStringLiteral("12,50")});
    AdicionarLinha(grade.get(),
                   {QStringLiteral("2"), QStringLiteral("Arruela lisa de aço inoxidável de 8 mm"),
                    QStringLiteral("Inativo"), QStringLiteral("1.234,00")});
    AdicionarLinha(grade.get(),
                   {QStringLiteral("3"), QStringLiteral("Porca"), QString(), QStringLiteral("0,90")});
    grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(grade.get()));
    ConfigurarAjusteGrade(grade.get(), 1, {3}, {2});
    AplicarAzulDeAcaoGrade(grade.get(), [](int AColuna, int ALinha, TGradeCelulaVisual &AVisual) {
        if (AColuna == 2) {
            AVisual.Selo = true;
            AVisual.Semibold = true;
            AVisual.TamanhoFonte = 11;
            AVisual.CorSelo = CorPaleta(ALinha == 0 ? 13 : 17);
            AVisual.CorTexto = CorPaleta(ALinha == 0 ? 14 : 18);
        }
    });
    grade->selectRow(1);
    grade->viewport()->repaint();
    const QString pasta = PastaGaleria();
    QVERIFY(grade->grab().save(pasta + QStringLiteral("grade_azul_de_acao.png")));

    auto plana = CriarGrade({80, 200});
    AdicionarLinha(plana.get(), {QStringLiteral("1"), QStringLiteral("Plano")});
    AplicarDesenhoGrade(plana.get());
    plana->show();
    QVERIFY(QTest::qWaitForWindowExposed(plana.get()));
    QVERIFY(plana->grab().save(pasta + QStringLiteral("grade_plana.png")));
}

QUELVORA_TESTE_MAIN(tst_grade, TTesteGrade)

} // namespace tst_grade

#include "tst_grade.moc"
