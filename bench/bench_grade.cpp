// The register grid alone, offscreen at 1366x768: filling 200, 2,000 and 20,000 rows of seven columns and
// painting them, the fitting, and one scroll step, against a plain QTableWidget with the same texts, columns
// and row height. "leitura antiga" is the reading of every cell a paint used to make (the content signature)
// and "medida antiga" the measuring of every cell's text a fitting used to make, timed here on the same grid
// so a change can be compared with them. Medians of 7 runs after one thrown away, in milliseconds.
#include "framework/ui/grade.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// TextosColunas must give as many functions as this: Rodada calls textos.at(coluna) for each
// column below it, and at() throws past the end.
constexpr int CColunas = 7;
const int CLarguras[CColunas] = {80, 260, 140, 120, 110, 90, 70};

// Registros fills this by position, so a reordered or inserted field must be matched there.
struct TRegistroBench
{
    qint64 Id = 0;
    QString Nome;
    QString Documento;
    QString Cidade;
    QString Telefone;
    QString Valor;
    bool Ativo = true;
};

// Texts depend only on the index, so every round with the same row count fills its grid with
// identical content. For i = 7: Id 8, Documento "17.107.7/0001-7" (no zero padding), Valor 7 * 37
// = 259, giving "2.59", and Ativo false because 7 is a multiple of 7.
QList<TRegistroBench> Registros(int AQuantidade)
{
    QList<TRegistroBench> registros;
    registros.reserve(AQuantidade);
    for (int i = 0; i < AQuantidade; ++i)
        registros.append(
            {i + 1, QStringLiteral("Cliente de teste número %1").arg(i + 1),
             QStringLiteral("%1.%2.%3/0001-%4").arg(10 + i % 89).arg(100 + i % 899).arg(i % 997).arg(i % 97),
             QStringLiteral("Cidade %1").arg(i % 300), QStringLiteral("(11) 9%1").arg(10000000 + i),
             QString::number((i * 37) % 100000 / 100.0, 'f', 2), i % 7 != 0});
    return registros;
}

// The texts as the register pages give them: one std::function per column.
std::vector<std::function<QString(const TRegistroBench &)>> TextosColunas()
{
    // The order here is the column order: it pairs with CLarguras, and GradeDoPrograma treats
    // index 6, the Sim/Não text, specially.
    return {[](const TRegistroBench &R) { return QString::number(R.Id); },
            [](const TRegistroBench &R) { return R.Nome; },
            [](const TRegistroBench &R) { return R.Documento; },
            [](const TRegistroBench &R) { return R.Cidade; },
            [](const TRegistroBench &R) { return R.Telefone; },
            [](const TRegistroBench &R) { return R.Valor; },
            [](const TRegistroBench &R) { return R.Ativo ? QStringLiteral("Sim") : QStringLiteral("Não"); }};
}

// Both kinds of grid start from this one, so widths, titles and outer size can't drift apart
// between them. The caller owns the result.
std::unique_ptr<QTableWidget> GradeBase()
{
    auto grade = std::make_unique<QTableWidget>(1, CColunas);
    QStringList titulos;
    for (int j = 0; j < CColunas; ++j) {
        titulos.append(QStringLiteral("Coluna %1").arg(j));
        grade->setColumnWidth(j, CLarguras[j]);
    }
    grade->setHorizontalHeaderLabels(titulos);
    grade->resize(1366, 768);
    return grade;
}

std::unique_ptr<QTableWidget> GradeDoPrograma()
{
    auto grade = GradeBase();
    ConfigurarGradeSelecaoLinhas(grade.get());
    ConfigurarAjusteGrade(grade.get(), 1, {0, 5}, {6});
    // Called with the column first; the row is ignored, and columns other than 6 leave AVisual as
    // it came.
    AplicarAzulDeAcaoGrade(grade.get(), [](int AColuna, int, TGradeCelulaVisual &AVisual) {
        if (AColuna == 6) {
            AVisual.Selo = true;
            AVisual.TamanhoFonte = 11;
        }
    });
    return grade;
}

std::unique_ptr<QTableWidget> GradeSimples()
{
    auto grade = GradeBase();
    grade->verticalHeader()->hide();
    // At 44 pixels a row, only about 17 rows fit in the 768-pixel height, so a paint covers much
    // the same number of cells whether the grid holds 200 rows or 20,000.
    grade->verticalHeader()->setDefaultSectionSize(44);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grade;
}

// Counts only what AAcao does before returning; work it leaves for the event loop is missed.
// 2,500,000 ns comes back as 2.5.
double Medir(const std::function<void()> &AAcao)
{
    QElapsedTimer relogio;
    relogio.start();
    AAcao();
    return double(relogio.nsecsElapsed()) / 1e6;
}

// Sorts its own copy, so the caller's order stays. Seven values give index 3, the true middle; an
// even count gives the upper of the two middle ones. An empty vector makes at() throw, so main
// checks the vectors that may be empty.
double Mediana(std::vector<double> AValores)
{
    std::sort(AValores.begin(), AValores.end());
    return AValores.at(AValores.size() / 2);
}

// Each Rodada appends one time per vector, except that the last two stay empty for the plain grid.
struct TResultado
{
    std::vector<double> Preenchimento;
    std::vector<double> Pintura;
    std::vector<double> Rolagem;
    std::vector<double> RepinturaIgual;
    std::vector<double> LeituraAntiga;
    std::vector<double> MedidaAntiga;
};

// One round on a new grid. The steps build on each other: the paints need the filled rows, and the
// scroll needs the grid already painted at its middle. ASimples takes precedence over AAntigo.
void Rodada(int ALinhas, bool AAntigo, bool ASimples, TResultado &AResultado)
{
    const QList<TRegistroBench> registros = Registros(ALinhas);
    const auto textos = TextosColunas();
    auto grade = ASimples ? GradeSimples() : GradeDoPrograma();
    grade->show();
    // Handles the events that showing the grid queued, so they don't fall inside the fill's time.
    QApplication::processEvents();
    AResultado.Preenchimento.push_back(Medir([&] {
        if (ASimples) {
            grade->setRowCount(ALinhas);
            for (int linha = 0; linha < ALinhas; ++linha)
                for (int coluna = 0; coluna < CColunas; ++coluna)
                    grade->setItem(linha, coluna,
                                   new QTableWidgetItem(textos.at(coluna)(registros.at(linha))));
        } else if (AAntigo) {
            grade->clearContents();
            // Keeps one row even when ALinhas is 0.
            grade->setRowCount(std::max(1, ALinhas));
            for (int linha = 0; linha < ALinhas; ++linha)
                for (int coluna = 0; coluna < CColunas; ++coluna)
                    grade->setItem(linha, coluna,
                                   new QTableWidgetItem(textos.at(coluna)(registros.at(linha))));
        } else
            PreencherGradeTextos(grade.get(), ALinhas, CColunas, [&](int ALinha, int AColuna) {
                return textos.at(AColuna)(registros.at(ALinha));
            });
        // Inside the timed block, so all three ways of filling pay for selecting the first cell.
        grade->setCurrentCell(0, 0);
    }));
    // repaint() paints before it returns, whereas update() would only queue the paint and Medir
    // would time almost nothing.
    AResultado.Pintura.push_back(Medir([&] { grade->viewport()->repaint(); }));
    // Nothing changed since the last paint, so this is the cost of painting the same content
    // again.
    AResultado.RepinturaIgual.push_back(Medir([&] { grade->viewport()->repaint(); }));
    // The jump to the middle and its paint go untimed; otherwise the single step below would be
    // charged for them.
    grade->verticalScrollBar()->setValue(grade->verticalScrollBar()->maximum() / 2);
    grade->viewport()->repaint();
    AResultado.Rolagem.push_back(Medir([&] {
        grade->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        grade->viewport()->repaint();
    }));
    if (!ASimples) {
        AResultado.LeituraAntiga.push_back(Medir([&] { (void)AssinaturaConteudoGrade(grade.get()); }));
        AResultado.MedidaAntiga.push_back(Medir([&] {
            int maior = 0;
            // Cells without an item are skipped. The font metrics are built anew for each cell, so
            // that cost is part of the time.
            for (int coluna = 0; coluna < CColunas; ++coluna)
                for (int linha = 0; linha < grade->rowCount(); ++linha)
                    if (const QTableWidgetItem *item = grade->item(linha, coluna))
                        maior = std::max(
                            maior,
                            int(std::ceil(QFontMetricsF(grade->font()).horizontalAdvance(item->text()))));
            (void)maior;
        }));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    std::printf("%-7s %-12s %10s %10s %10s %10s %10s %10s\n", "linhas", "grade", "preencher", "pintar",
                "repintar", "rolar", "leit.ant.", "med.ant.");
    for (const int linhas : {200, 2000, 20000}) {
        TResultado antigo, novo, simples;
        // Round 0 goes to descarte, leaving seven values for each grid. The three grids take turns
        // within a round, so a slowdown of the machine tends to touch them all rather than one.
        for (int i = 0; i < 8; ++i) {
            TResultado descarte;
            Rodada(linhas, true, false, i == 0 ? descarte : antigo);
            Rodada(linhas, false, false, i == 0 ? descarte : novo);
            Rodada(linhas, false, true, i == 0 ? descarte : simples);
        }
        // Prints 0.00 for a measurement the grid doesn't have, as in the last two columns of
        // "simples".
        const auto linha = [&](const char *ANome, const TResultado &AResultado) {
            std::printf("%-7d %-12s %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f\n", linhas, ANome,
                        Mediana(AResultado.Preenchimento), Mediana(AResultado.Pintura),
                        Mediana(AResultado.RepinturaIgual), Mediana(AResultado.Rolagem),
                        AResultado.LeituraAntiga.empty() ? 0.0 : Mediana(AResultado.LeituraAntiga),
                        AResultado.MedidaAntiga.empty() ? 0.0 : Mediana(AResultado.MedidaAntiga));
        };
        linha("laco antigo", antigo);
        linha("preencher", novo);
        linha("simples", simples);
    }
    return 0;
}
