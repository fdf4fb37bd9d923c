#pragma once

// The table of paired timings the benchmarks print: each row runs the program and its reference in
// interleaved pairs (the order alternating, the first pair thrown away) and gives both medians and the ratio.
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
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

// Runs every pair AVezes + 1 times, the program first in odd pairs and the reference first in even ones, and
// prints the table of medians with the first pair thrown away (the caches and the server's first answer
// warm there); only the pairs whose case contains AFiltro run. Answers whether every pair ran.
inline bool ImprimirTabela(const std::vector<TParMedido> &APares, int AVezes, const QString &AFiltro)
{
    std::printf("%-64s %-4s %10s %11s %10s\n", "caso", "", "programa", "referência", "prog./ref.");
    bool tudo = true;
    for (const TParMedido &par : APares) {
        if (!par.Caso.contains(AFiltro))
            continue;
        std::vector<double> programa;
        std::vector<double> referencia;
        try {
            if (par.Preparar)
                par.Preparar();
            for (int vez = 0; vez <= AVezes; ++vez) {
                double p = 0;
                double r = 0;
                if (vez % 2 == 1) {
                    p = par.Programa();
                    r = par.Referencia();
                } else {
                    r = par.Referencia();
                    p = par.Programa();
                }
                if (vez == 0)
                    continue;
                programa.push_back(p);
                referencia.push_back(r);
            }
        } catch (const std::exception &falha) {
            std::printf("%-64s falhou: %s\n", qPrintable(par.Caso), falha.what());
            std::fflush(stdout);
            tudo = false;
            continue;
        }
        const double p = Mediana(programa);
        const double r = Mediana(referencia);
        std::printf("%-64s %-4s %10.2f %10.2f %10.2f\n", qPrintable(par.Caso), par.Unidade, p, r, p / r);
        std::fflush(stdout);
    }
    return tudo;
}
