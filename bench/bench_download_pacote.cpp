// The package download against curl's command-line tool, on the loopback, over TLS: both fetch the same
// installer-sized body from the tests' TLS server into a file, each in a process of its own, so the wall time
// and the peak memory (the child's maximum resident set) are measured alike. One run, no repetitions; the
// client is also run on a tenth of the size to show that its memory does not follow the package's size.
//
//     bench_download_pacote [megabytes]     (200 by default)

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

#include <cstdio>
#include <vector>

namespace {

struct TMedida
{
    double Segundos = 0;
    long PicoKiB = 0;
    int Saida = -1;
};

// Runs the program with its arguments and waits: wall time, the child's peak resident set, its exit code.
TMedida Medir(const QStringList &AComando)
{
    std::vector<QByteArray> textos;
    for (const QString &parte : AComando)
        textos.push_back(parte.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &texto : textos)
        argv.push_back(texto.data());
    argv.push_back(nullptr);

    QElapsedTimer relogio;
    relogio.start();
    const pid_t filho = fork();
    if (filho == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    TMedida medida;
    medida.Segundos = double(relogio.nsecsElapsed()) / 1e9;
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
        TTransferenciaAtualizacao transferencia;
        transferencia.URL = AEndereco;
        transferencia.Aceitar = "application/octet-stream";
        transferencia.ConexaoTimeoutMs = 10000;
        transferencia.RespostaTimeoutMs = 30000;
        transferencia.TotalTimeoutMs = 1800000;
        transferencia.Destino = &arquivo;
        const THTTPResposta resposta = ExecutarTransferenciaAtualizacao(transferencia);
        return resposta.CodigoStatus() == 200 && arquivo.size() == ATamanho ? 0 : 2;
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

    const TMedida curl = Medir({QStringLiteral("curl"), QStringLiteral("-sS"), QStringLiteral("--cacert"),
                                servidor.ArquivoCA(), QStringLiteral("-o"),
                                pasta.filePath(QStringLiteral("curl.bin")), endereco});
    const TMedida nosso =
        Medir({QCoreApplication::applicationFilePath(), QStringLiteral("--filho"), endereco,
               servidor.ArquivoCA(), pasta.filePath(QStringLiteral("nosso.part")), QString::number(tamanho)});
    const TMedida decimo =
        Medir({QCoreApplication::applicationFilePath(), QStringLiteral("--filho"),
               servidor.Origem() + QStringLiteral("/pacote-decimo.exe"), servidor.ArquivoCA(),
               pasta.filePath(QStringLiteral("decimo.part")), QString::number(tamanho / 10)});
    if (curl.Saida != 0 || nosso.Saida != 0 || decimo.Saida != 0 ||
        QFile(pasta.filePath(QStringLiteral("curl.bin"))).size() != tamanho) {
        std::fprintf(stderr, "falha: curl %d, cliente %d, cliente (1/10) %d\n", curl.Saida, nosso.Saida,
                     decimo.Saida);
        return 1;
    }
    const double mb = double(megabytes);
    std::printf("pacote de %lld MiB por TLS no loopback\n", static_cast<long long>(megabytes));
    std::printf("curl:    %7.2f s  %8.1f MiB/s  pico %7ld KiB\n", curl.Segundos, mb / curl.Segundos,
                curl.PicoKiB);
    std::printf("cliente: %7.2f s  %8.1f MiB/s  pico %7ld KiB\n", nosso.Segundos, mb / nosso.Segundos,
                nosso.PicoKiB);
    std::printf("cliente, 1/10 do tamanho: pico %ld KiB\n", decimo.PicoKiB);
    std::printf("vazão cliente / curl: %.2f (meta >= 0,90)\n", curl.Segundos / nosso.Segundos);
    return 0;
}
