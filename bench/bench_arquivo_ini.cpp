#include "framework/base/arquivo_ini.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

// Reading and writing a preferences-sized INI file: 1 MB in sections of 4000 keys each.

namespace {

QByteArray ArquivoDeUmMega()
{
    QByteArray bytes;
    int chaves = 0;
    for (int secao = 0; bytes.size() < 1024 * 1024; ++secao) {
        bytes += "[Secao" + QByteArray::number(secao) + "]\r\n";
        for (int i = 0; i < 4000 && bytes.size() < 1024 * 1024; ++i, ++chaves)
            bytes += "Chave" + QByteArray::number(i) + "=valor " + QByteArray::number(chaves) + "\r\n";
    }
    return bytes;
}

void LerUmMega(benchmark::State &AEstado)
{
    const QByteArray bytes = ArquivoDeUmMega();
    for (auto _ : AEstado)
        benchmark::DoNotOptimize(TArquivoIni::DeBytes(bytes));
    AEstado.SetBytesProcessed(AEstado.iterations() * bytes.size());
}
BENCHMARK(LerUmMega)->Unit(benchmark::kMillisecond);

void EscreverUmMega(benchmark::State &AEstado)
{
    const TArquivoIni ini = TArquivoIni::DeBytes(ArquivoDeUmMega());
    for (auto _ : AEstado) {
        TArquivoIni copia = ini;
        copia.EscreverTexto(QStringLiteral("Secao0"), QStringLiteral("Nova"), QStringLiteral("1"));
        benchmark::DoNotOptimize(copia.ParaBytes());
    }
}
BENCHMARK(EscreverUmMega)->Unit(benchmark::kMillisecond);

// One section growing from 128 KB to 1 MB: the reading must stay linear in the size (a key lookup per line
// must not scan the keys already read). Google Benchmark fits the times and prints the complexity it finds.
void LerUmaSecao(benchmark::State &AEstado)
{
    QByteArray bytes = "[Geral]\n";
    for (int i = 0; bytes.size() < AEstado.range(0); ++i)
        bytes += "Chave" + QByteArray::number(i) + "=valor " + QByteArray::number(i) + "\n";
    for (auto _ : AEstado)
        benchmark::DoNotOptimize(TArquivoIni::DeBytes(bytes));
    AEstado.SetComplexityN(bytes.size());
}
BENCHMARK(LerUmaSecao)
    ->RangeMultiplier(2)
    ->Range(128 * 1024, 1024 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
