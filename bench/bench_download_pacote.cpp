// The package download against curl's command-line tool, on the loopback, over TLS: both fetch the same
// installer-sized body from the tests' TLS server into a file, each in a process of its own, so the wall time
// and the peak memory (the child's maximum resident set) are measured alike. The throughput is the transfer
// time each reports (curl's "time_total"; the client's from the start of its request to the file closed),
// so the start of the two processes (the client's loads Qt) is shown apart, not charged. Several pairs in one
// run, the order alternating (curl first, then the client first), each pair printed with its ratio and the
// median ratio at the end, so a busy moment of a shared machine weighs on one pair rather than on the
// verdict. The client is also run once on a tenth of the size to show that its memory does not follow the
// package's size.
//
//     bench_download_pacote [megabytes] [pairs]     (200 and 9 by default)

#include "framework/http/http.h"
#include "tests/support/servidor_http_falso.h"
#include "update-client/pacote_download.h"
#include "update-client/transferencia_atualizacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct TMedida
{
    double Segundos = 0;      // the process, start to end
    double Transferencia = 0; // the transfer alone, as the process reports it on its output
    long PicoKiB = 0;
    int Saida = -1;
};

// Runs the program with its arguments and waits: wall time, the transfer time it prints (seconds, the only
// thing on its output), the child's peak resident set, its exit code.
TMedida Medir(const QStringList &AComando)
{
    std::vector<QByteArray> textos;
    for (const QString &parte : AComando)
        textos.push_back(parte.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &texto : textos)
        argv.push_back(texto.data());
    argv.push_back(nullptr);

    int saida[2];
    if (pipe(saida) != 0)
        return {};
    QElapsedTimer relogio;
    relogio.start();
    const pid_t filho = fork();
    if (filho == 0) {
        dup2(saida[1], STDOUT_FILENO);
        close(saida[0]);
        close(saida[1]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(saida[1]);
    QByteArray texto;
    char bloco[256];
    for (ssize_t lidos; (lidos = read(saida[0], bloco, sizeof bloco)) > 0;)
        texto.append(bloco, lidos);
    close(saida[0]);
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    TMedida medida;
    medida.Segundos = double(relogio.nsecsElapsed()) / 1e9;
    medida.Transferencia = texto.trimmed().toDouble();
    medida.PicoKiB = uso.ru_maxrss;
    medida.Saida = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return medida;
}

// The child: our transfer of the package into a limited ".part"-style file.
int BaixarComoFilho(const QString &AEndereco, const QString &AArquivoCA, const QString &ADestino,
                    qint64 ATamanho)
{
    THTTP::DefinirSubstituicaoTransporte(TSubstituicaoTransporteHTTP{AArquivoCA, {}});
    try {
        TAtualizacaoPacoteArquivoLimitado arquivo(ADestino, ATamanho);
        QElapsedTimer relogio;
        relogio.start();
        TTransferenciaAtualizacao transferencia;
        transferencia.URL = AEndereco;
        transferencia.Aceitar = "application/octet-stream";
        transferencia.ConexaoTimeoutMs = 10000;
        transferencia.RespostaTimeoutMs = 30000;
        transferencia.TotalTimeoutMs = 1800000;
        transferencia.Destino = &arquivo;
        const THTTPResposta resposta = ExecutarTransferenciaAtualizacao(transferencia);
        arquivo.close();
        // As curl's "time_total": from the start of the connection to the last byte in the file.
        std::printf("%.6f\n", double(relogio.nsecsElapsed()) / 1e9);
        return resposta.CodigoStatus() == 200 && QFile(ADestino).size() == ATamanho ? 0 : 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() == 6 && argumentos.at(1) == QStringLiteral("--filho"))
        return BaixarComoFilho(argumentos.at(2), argumentos.at(3), argumentos.at(4),
                               argumentos.at(5).toLongLong());

    const qint64 megabytes = argumentos.size() > 1 ? argumentos.at(1).toLongLong() : 200;
    const int pares = argumentos.size() > 2 ? argumentos.at(2).toInt() : 9;
    if (megabytes <= 0 || pares <= 0) {
        std::fprintf(stderr, "uso: bench_download_pacote [megabytes] [pares]\n");
        return 2;
    }
    const qint64 tamanho = megabytes * 1024 * 1024;
    TServidorHTTPFalso servidor{TOpcoesTLSServidorFalso{}};
    const auto Rotear = [&servidor](const QByteArray &AAlvo, qint64 ATamanho) {
        TRespostaRoteirizada resposta =
            TRespostaRoteirizada::Texto(200, QByteArray(64 * 1024, 'q'), "application/octet-stream");
        resposta.TamanhoCorpoRepetido = ATamanho;
        servidor.Rotear("GET", AAlvo, resposta);
    };
    Rotear("/pacote.exe", tamanho);
    Rotear("/pacote-decimo.exe", tamanho / 10);
    QTemporaryDir pasta;
    const QString endereco = servidor.Origem() + QStringLiteral("/pacote.exe");

    // Each fetch writes a file of its own and removes it once measured, so the disk holds one package.
    const auto MedirCurl = [&] {
        const QString arquivo = pasta.filePath(QStringLiteral("curl.bin"));
        TMedida medida = Medir({QStringLiteral("curl"), QStringLiteral("-sS"), QStringLiteral("-w"),
                                QStringLiteral("%{time_total}"), QStringLiteral("--cacert"),
                                servidor.ArquivoCA(), QStringLiteral("-o"), arquivo, endereco});
        if (medida.Saida == 0 && QFile(arquivo).size() != tamanho)
            medida.Saida = 3;
        QFile::remove(arquivo);
        return medida;
    };
    const auto MedirCliente = [&](const QString &AEndereco, qint64 ATamanho) {
        const QString arquivo = pasta.filePath(QStringLiteral("cliente.part"));
        const TMedida medida = Medir({QCoreApplication::applicationFilePath(), QStringLiteral("--filho"),
                                      AEndereco, servidor.ArquivoCA(), arquivo, QString::number(ATamanho)});
        QFile::remove(arquivo);
        return medida;
    };

    const double mb = double(megabytes);
    std::printf("pacote de %lld MiB por TLS no loopback, %d pares\n", static_cast<long long>(megabytes),
                pares);
    std::vector<double> razoes;
    for (int par = 1; par <= pares; ++par) {
        TMedida curl;
        TMedida nosso;
        if (par % 2 == 1) {
            curl = MedirCurl();
            nosso = MedirCliente(endereco, tamanho);
        } else {
            nosso = MedirCliente(endereco, tamanho);
            curl = MedirCurl();
        }
        if (curl.Saida != 0 || nosso.Saida != 0) {
            std::fprintf(stderr, "falha no par %d: curl %d, cliente %d\n", par, curl.Saida, nosso.Saida);
            return 1;
        }
        const double razao = curl.Transferencia / nosso.Transferencia;
        razoes.push_back(razao);
        std::printf(
            "par %d (%s primeiro): curl %5.2f s %6.1f MiB/s (processo %5.2f s, pico %6ld KiB) | cliente "
            "%5.2f s %6.1f MiB/s (processo %5.2f s, pico %6ld KiB) | cliente / curl %.2f\n",
            par, par % 2 == 1 ? "curl" : "cliente", curl.Transferencia, mb / curl.Transferencia,
            curl.Segundos, curl.PicoKiB, nosso.Transferencia, mb / nosso.Transferencia, nosso.Segundos,
            nosso.PicoKiB, razao);
    }
    const TMedida decimo =
        MedirCliente(servidor.Origem() + QStringLiteral("/pacote-decimo.exe"), tamanho / 10);
    if (decimo.Saida != 0) {
        std::fprintf(stderr, "falha: cliente (1/10) %d\n", decimo.Saida);
        return 1;
    }
    std::printf("cliente, 1/10 do tamanho: pico %ld KiB\n", decimo.PicoKiB);
    std::sort(razoes.begin(), razoes.end());
    const std::size_t meio = razoes.size() / 2;
    const double mediana = razoes.size() % 2 == 1 ? razoes[meio] : (razoes[meio - 1] + razoes[meio]) / 2;
    std::printf("vazão cliente / curl: mediana %.2f, de %.2f a %.2f (meta >= 0,90)\n", mediana,
                razoes.front(), razoes.back());
    return 0;
}
