#pragma once

// The table of paired timings the benchmarks print: each row runs the program and its reference in
// interleaved pairs (the order alternating, the first pair thrown away) and gives both medians and the ratio.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// One pair of the table: a run of the program and a run of its reference, each answering what a person
// waits for (milliseconds) or, for a memory row, kilobytes. A run that fails throws.
struct TParMedido
{
    QString Caso;
    const char *Unidade;
    std::function<double()> Programa;
    std::function<double()> Referencia;
    std::function<void()> Preparar = {}; // before the pairs, untimed
    // A row whose runs answer several figures (ProgramaPartes and ReferenciaPartes in place of Programa and
    // Referencia): the row's own first, then one line for each of Partes; NaN where a side has no such part.
    QStringList Partes = {};
    std::function<std::vector<double>()> ProgramaPartes = {};
    std::function<std::vector<double>()> ReferenciaPartes = {};
    int Pares = 0; // the row's own number of pairs, in place of the table's, when not 0
};

class EMedidaFalhou final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

inline double Mediana(std::vector<double> AValores)
{
    std::sort(AValores.begin(), AValores.end());
    const std::size_t meio = AValores.size() / 2;
    return AValores.size() % 2 == 1 ? AValores[meio] : (AValores[meio - 1] + AValores[meio]) / 2;
}

inline double MilissegundosDesde(const QElapsedTimer &ARelogio)
{
    return static_cast<double>(ARelogio.nsecsElapsed()) / 1e6;
}

// One line of the table: both medians and their ratio; a side without the figure (NaN) prints a dash.
inline void ImprimirLinhaTabela(const QString &ACaso, const char *AUnidade, double APrograma,
                                double AReferencia)
{
    const auto figura = [](double AValor) {
        return std::isnan(AValor) ? std::string("—") : QString::number(AValor, 'f', 2).toStdString();
    };
    const std::string razao = std::isnan(APrograma) || std::isnan(AReferencia) || AReferencia == 0
                                  ? std::string("—")
                                  : QString::number(APrograma / AReferencia, 'f', 2).toStdString();
    std::printf("%-64s %-4s %10s %10s %10s\n", qPrintable(ACaso), AUnidade, figura(APrograma).c_str(),
                figura(AReferencia).c_str(), razao.c_str());
}

// The median of each figure over the runs (every run answers as many).
inline std::vector<double> MedianasPorFigura(const std::vector<std::vector<double>> &AExecucoes)
{
    std::vector<double> medianas;
    for (std::size_t figura = 0; !AExecucoes.empty() && figura < AExecucoes.front().size(); ++figura) {
        std::vector<double> valores;
        for (const std::vector<double> &execucao : AExecucoes)
            valores.push_back(execucao.at(figura));
        medianas.push_back(Mediana(valores));
    }
    return medianas;
}

// Runs every pair AVezes + 1 times (or its own Pares + 1), the program first in odd pairs and the reference
// first in even ones, and prints the table of medians with the first pair thrown away (the caches and the
// server's first answer warm there); only the pairs whose case contains AFiltro run. Answers whether every
// pair ran.
inline bool ImprimirTabela(const std::vector<TParMedido> &APares, int AVezes, const QString &AFiltro)
{
    std::printf("%-64s %-4s %10s %11s %10s\n", "caso", "", "programa", "referência", "prog./ref.");
    bool tudo = true;
    for (const TParMedido &par : APares) {
        if (!par.Caso.contains(AFiltro))
            continue;
        const std::size_t figuras = std::size_t(par.Partes.size()) + 1;
        const auto executar = [&figuras](const std::function<double()> &AUma,
                                         const std::function<std::vector<double>()> &AVarias) {
            std::vector<double> valores = AVarias ? AVarias() : std::vector<double>{AUma()};
            if (valores.size() != figuras)
                throw EMedidaFalhou("a run answered another number of figures");
            return valores;
        };
        std::vector<std::vector<double>> programa;
        std::vector<std::vector<double>> referencia;
        try {
            if (par.Preparar)
                par.Preparar();
            const int vezes = par.Pares > 0 ? par.Pares : AVezes;
            for (int vez = 0; vez <= vezes; ++vez) {
                std::vector<double> p;
                std::vector<double> r;
                if (vez % 2 == 1) {
                    p = executar(par.Programa, par.ProgramaPartes);
                    r = executar(par.Referencia, par.ReferenciaPartes);
                } else {
                    r = executar(par.Referencia, par.ReferenciaPartes);
                    p = executar(par.Programa, par.ProgramaPartes);
                }
                if (vez == 0)
                    continue;
                programa.push_back(std::move(p));
                referencia.push_back(std::move(r));
            }
        } catch (const std::exception &falha) {
            std::printf("%-64s falhou: %s\n", qPrintable(par.Caso), falha.what());
            std::fflush(stdout);
            tudo = false;
            continue;
        }
        const std::vector<double> p = MedianasPorFigura(programa);
        const std::vector<double> r = MedianasPorFigura(referencia);
        for (std::size_t figura = 0; figura < figuras; ++figura)
            ImprimirLinhaTabela(figura == 0 ? par.Caso
                                            : QStringLiteral("    ") + par.Partes.at(qsizetype(figura - 1)),
                                par.Unidade, p.at(figura), r.at(figura));
        std::fflush(stdout);
    }
    return tudo;
}
