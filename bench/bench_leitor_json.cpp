#include "framework/json/json.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The answer reader against QJsonDocument on the same bytes: a 20,000-row register list (the shape of a
// product or price-table page) and the worst shape for a tree, 16 MiB of "[0,0,...]". Time is one read plus
// the destruction of what it built, as median of interleaved runs (ours, then QJsonDocument) with the first
// pair thrown away. Peak memory is measured in a child process forked per reader: the growth of its peak
// resident set (VmHWM) over its resident set just before reading, so the answer's own bytes (already held)
// are not in it; "÷ answer" divides that growth by the answer's size. Run it from a Release tree.

namespace {

constexpr int Rodadas = 11;

QByteArray ListaDeCadastros(int ALinhas)
{
    QByteArray bytes = "{\"itens\":[";
    for (int i = 1; i <= ALinhas; ++i) {
        if (i > 1)
            bytes += ',';
        const QByteArray n = QByteArray::number(i);
        bytes += "{\"id\":" + n + ",\"uuid\":\"3f2c9a1e-7b4d-4c2a-9e8f-" + n.rightJustified(12, '0') +
                 "\",\"codigo\":\"P" + n.rightJustified(6, '0') +
                 "\",\"descricao\":\"Produto de limpeza n\xC2\xBA " + n +
                 " \xE2\x80\x94 embalagem econ\xC3\xB4mica\",\"ativo\":" + (i % 7 ? "true" : "false") +
                 ",\"preco_venda\":\"" + QByteArray::number(i % 5000) + "." +
                 QByteArray::number(10 + i % 90) +
                 "\",\"unidade\":\"UN\",\"id_marca\":" + QByteArray::number(i % 40 + 1) +
                 ",\"observacao\":null,\"alterado_em\":\"2026-12-13T07:00:00.000Z\"}";
    }
    bytes += "],\"total\":" + QByteArray::number(ALinhas) + ",\"pagina\":1}";
    return bytes;
}

QByteArray ZerosDe16MiB()
{
    // Odd-sized, so it ends on a value: "[0,0,...,0]".
    QByteArray bytes(16 * 1024 * 1024 - 1, ',');
    bytes[0] = '[';
    for (qsizetype i = 1; i < bytes.size(); i += 2)
        bytes[i] = '0';
    bytes[bytes.size() - 1] = ']';
    return bytes;
}

double MilissegundosDe(const std::function<void()> &ATrabalho)
{
    const auto inicio = std::chrono::steady_clock::now();
    ATrabalho();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
}

double Mediana(std::vector<double> AValores)
{
    std::sort(AValores.begin(), AValores.end());
    return AValores[AValores.size() / 2];
}

qint64 KiBDoStatus(const char *ACampo)
{
    FILE *arquivo = std::fopen("/proc/self/status", "r");
    char linha[256];
    qint64 kib = -1;
    while (arquivo && std::fgets(linha, sizeof linha, arquivo)) {
        if (std::strncmp(linha, ACampo, std::strlen(ACampo)) == 0)
            kib = std::atoll(linha + std::strlen(ACampo));
    }
    if (arquivo)
        std::fclose(arquivo);
    return kib;
}

// The peak resident growth, in bytes, while a child process runs ATrabalho once.
qint64 PicoEmFilho(const std::function<void()> &ATrabalho)
{
    int canal[2];
    if (pipe(canal) != 0)
        return -1;
    malloc_trim(0);
    const pid_t filho = fork();
    if (filho == 0) {
        close(canal[0]);
        const qint64 antes = KiBDoStatus("VmRSS:");
        ATrabalho();
        const qint64 pico = (KiBDoStatus("VmHWM:") - antes) * 1024;
        [[maybe_unused]] const auto escritos = write(canal[1], &pico, sizeof pico);
        _exit(0);
    }
    close(canal[1]);
    qint64 pico = -1;
    if (read(canal[0], &pico, sizeof pico) != sizeof pico)
        pico = -1;
    close(canal[0]);
    waitpid(filho, nullptr, 0);
    return pico;
}

void Medir(const char *ANome, const QByteArray &AResposta)
{
    const auto nosso = [&AResposta] {
        TJSONValor valor;
        try {
            valor = LerJSON(AResposta);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "O leitor recusou a resposta: %s\n", e.what());
            std::abort();
        }
    };
    const auto qt = [&AResposta] {
        QJsonParseError erro{};
        const QJsonDocument documento = QJsonDocument::fromJson(AResposta, &erro);
        if (erro.error != QJsonParseError::NoError) {
            std::fprintf(stderr, "QJsonDocument recusou a resposta: %s\n", qPrintable(erro.errorString()));
            std::abort();
        }
    };
    const qint64 picoNosso = PicoEmFilho(nosso);
    const qint64 picoQt = PicoEmFilho(qt);

    std::vector<double> tempoNosso;
    std::vector<double> tempoQt;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        const double n = MilissegundosDe(nosso);
        const double q = MilissegundosDe(qt);
        if (rodada == 0)
            continue;
        tempoNosso.push_back(n);
        tempoQt.push_back(q);
    }
    const double tamanho = double(AResposta.size());
    const double mNosso = Mediana(tempoNosso);
    const double mQt = Mediana(tempoQt);
    std::printf("| %s | %.2f MiB | %.1f ms | %.1f ms | %.2f | %.1f MiB (%.2f×) | %.1f MiB (%.2f×) |\n", ANome,
                tamanho / 1048576.0, mNosso, mQt, mNosso / mQt, double(picoNosso) / 1048576.0,
                double(picoNosso) / tamanho, double(picoQt) / 1048576.0, double(picoQt) / tamanho);
}

} // namespace

// An argument "lista" or "zeros" runs that answer alone (for a profiler).
int main(int AArgc, char **AArgv)
{
    const QByteArray so = AArgc > 1 ? QByteArray(AArgv[1]) : QByteArray();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf(
        "| answer | size | ours (median) | QJsonDocument (median) | time ratio | ours peak (÷ answer) | "
        "QJsonDocument peak (÷ answer) |\n|---|---|---|---|---|---|---|\n");
    if (so.isEmpty() || so == "lista")
        Medir("20,000-row register list", ListaDeCadastros(20000));
    if (so.isEmpty() || so == "zeros")
        Medir("16 MiB of [0,0,...]", ZerosDe16MiB());
    return 0;
}
