// The package download against curl's command-line tool, on the loopback, over TLS: both fetch the same
// installer-sized body from the tests' TLS server into a file, each in a process of its own, so the wall time
// and the peak memory (the child's maximum resident set) are measured alike. The body is a real signed
// installer (a small PE with its version block, grown to the size asked and signed with Authenticode by a
// code-signing root made for the run with openssl and osslsigncode), and the client does what its download
// does before offering the package: the transfer, then the size, SHA-256, signature and version checks
// (ValidarPacote). The time compared is what each reports (curl's "time_total"; the client's from the start
// of its request to the package accepted, its checks shown apart), so the start of the two processes (the
// client's loads Qt) is shown apart, not charged. Several pairs in one run, the order alternating (curl
// first, then the client first), each pair printed with its ratio (client ÷ curl, above 1 = slower) and the
// medians at the end, so a busy moment of a shared machine weighs on one pair rather than on the verdict.
// The client is also run once on a tenth of the size to show that its memory does not follow the package's
// size.
//
//     bench_download_pacote [megabytes] [pairs]     (200 and 9 by default)

#include "framework/http/http.h"
#include "platform/assinatura_digital.h"
#include "platform/executavel_versao.h"
#include "tests/support/servidor_http_falso.h"
#include "tools/support/escritor_pe.h"
#include "update-client/pacote_download.h"
#include "update-client/pacote_validacao.h"
#include "update-client/transferencia_atualizacao.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct TMedida
{
    double Segundos = 0;      // the process, start to end
    double Transferencia = 0; // the transfer and, for the client, its checks, as the process reports them
    double Conferencia = 0;   // the client's checks alone
    long PicoKiB = 0;
    int Saida = -1;
};

const QString GOrganizacao = QStringLiteral("Quelvora Sistemas Ltda");
const QString GNomeProduto = QStringLiteral("Quelvora ERP");
const QString GVersao = QStringLiteral("0.3.0");
constexpr int GBuild = 4;

// The package the client checks: its size, digest and identity, as the accepted manifest would give them.
TAtualizacaoManifesto ManifestoDoPacote(qint64 ATamanho, const QString &ASha256)
{
    TAtualizacaoManifesto manifesto;
    manifesto.VersaoPublica = GVersao;
    manifesto.Build = GBuild;
    manifesto.Pacote.TamanhoBytes = ATamanho;
    manifesto.Pacote.Sha256 = ASha256;
    return manifesto;
}

// A code-signing root with its revocation list in a trust folder, and a certificate of the organisation
// issued by it, in APasta; then the installer of ATamanho bytes signed by it. Answers the signed file, empty
// when a tool failed (its output on standard error).
QString InstaladorAssinado(const QString &APasta, qint64 ATamanho)
{
    const auto Executar = [&APasta](const QString &APrograma, const QStringList &AArgumentos) {
        QProcess processo;
        processo.setWorkingDirectory(APasta);
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.start(APrograma, AArgumentos);
        const bool ok = processo.waitForFinished(600000) && processo.exitStatus() == QProcess::NormalExit &&
                        processo.exitCode() == 0;
        if (!ok)
            std::fprintf(stderr, "%s: %s\n", qPrintable(APrograma), processo.readAll().constData());
        return ok;
    };
    const auto Escrever = [&APasta](const char *ANome, const QByteArray &AConteudo) {
        QFile arquivo(QDir(APasta).filePath(QString::fromLatin1(ANome)));
        return arquivo.open(QIODevice::WriteOnly) && arquivo.write(AConteudo) == AConteudo.size();
    };
    const QString sujeito = QStringLiteral("/O=") + GOrganizacao + QStringLiteral("/CN=Assinatura");
    const bool certificados =
        Escrever("ca.cnf", "[ca]\ndefault_ca=d\n[d]\ndatabase=index.txt\ncrlnumber=crlnumber\n"
                           "default_md=sha256\ndefault_crl_days=1\n") &&
        Escrever("index.txt", {}) && Escrever("crlnumber", "01\n") &&
        Escrever("assinatura.ext", "basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                                   "extendedKeyUsage=codeSigning\n") &&
        QDir(APasta).mkpath(QStringLiteral("confianca")) &&
        Executar(QStringLiteral("openssl"),
                 {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                  QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                  QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.pem"),
                  QStringLiteral("-subj"), QStringLiteral("/O=Quelvora Raiz de Medidas/CN=Raiz"),
                  QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-addext"),
                  QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                  QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}) &&
        Executar(QStringLiteral("openssl"),
                 {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                  QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("assinante.key"),
                  QStringLiteral("-out"), QStringLiteral("assinante.csr"), QStringLiteral("-subj"),
                  sujeito}) &&
        Executar(QStringLiteral("openssl"),
                 {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                  QStringLiteral("assinante.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                  QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-set_serial"),
                  QStringLiteral("17"), QStringLiteral("-days"), QStringLiteral("1"),
                  QStringLiteral("-sha256"), QStringLiteral("-extfile"), QStringLiteral("assinatura.ext"),
                  QStringLiteral("-out"), QStringLiteral("assinante.pem")}) &&
        Executar(QStringLiteral("openssl"),
                 {QStringLiteral("ca"), QStringLiteral("-config"), QStringLiteral("ca.cnf"),
                  QStringLiteral("-gencrl"), QStringLiteral("-keyfile"), QStringLiteral("ca.key"),
                  QStringLiteral("-cert"), QStringLiteral("ca.pem"), QStringLiteral("-out"),
                  QStringLiteral("ca.crl")}) &&
        QFile::copy(QDir(APasta).filePath(QStringLiteral("ca.pem")),
                    QDir(APasta).filePath(QStringLiteral("confianca/raiz.pem"))) &&
        QFile::copy(QDir(APasta).filePath(QStringLiteral("ca.crl")),
                    QDir(APasta).filePath(QStringLiteral("confianca/raiz.crl")));
    if (!certificados)
        return {};

    // The image with its version block, then bytes after it up to the size, less the signature's room
    // (osslsigncode adds it at the end).
    TDadosBlocoVersao dados;
    const QString versao = GVersao + QLatin1Char('.') + QString::number(GBuild);
    dados.Textos = {{QStringLiteral("ProductName"), GNomeProduto},
                    {QStringLiteral("ProductVersion"), versao},
                    {QStringLiteral("FileVersion"), versao}};
    TOpcoesPE opcoes;
    opcoes.BlocoVersao = MontarBlocoVersao(dados);
    QByteArray imagem = EscreverPE(opcoes);
    {
        QFile arquivo(QDir(APasta).filePath(QStringLiteral("instalador.exe")));
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(imagem) != imagem.size())
            return {};
        const QByteArray bloco(1024 * 1024, 'q');
        for (qint64 restante = std::max<qint64>(0, ATamanho - imagem.size() - 8192); restante > 0;) {
            const qint64 parte = std::min<qint64>(restante, bloco.size());
            if (arquivo.write(bloco.constData(), parte) != parte)
                return {};
            restante -= parte;
        }
    }
    if (!Executar(QStringLiteral("osslsigncode"),
                  {QStringLiteral("sign"), QStringLiteral("-certs"), QStringLiteral("assinante.pem"),
                   QStringLiteral("-key"), QStringLiteral("assinante.key"), QStringLiteral("-h"),
                   QStringLiteral("sha256"), QStringLiteral("-in"), QStringLiteral("instalador.exe"),
                   QStringLiteral("-out"), QStringLiteral("assinado.exe")}))
        return {};
    QFile::remove(QDir(APasta).filePath(QStringLiteral("instalador.exe")));
    return QDir(APasta).filePath(QStringLiteral("assinado.exe"));
}

// Runs the program with its arguments and waits: wall time, the times it prints (seconds: the whole, then the
// client's checks; the only thing on its output), the child's peak resident set, its exit code.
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
    const QList<QByteArray> numeros = texto.trimmed().split(' ');
    medida.Transferencia = numeros.value(0).toDouble();
    medida.Conferencia = numeros.value(1).toDouble();
    medida.PicoKiB = uso.ru_maxrss;
    medida.Saida = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return medida;
}

// The child: our transfer of the package into a limited ".part"-style file, then the checks the download
// makes before it offers the package, with the trust folder the signature is checked against.
int BaixarComoFilho(const QStringList &AArgumentos)
{
    const QString &endereco = AArgumentos.at(0);
    const QString &destino = AArgumentos.at(2);
    const qint64 tamanho = AArgumentos.at(3).toLongLong();
    THTTP::DefinirSubstituicaoTransporte(TSubstituicaoTransporteHTTP{AArgumentos.at(1), {}});
    DefinirPastaConfiancaAssinaturas(AArgumentos.at(5));
    try {
        TAtualizacaoPacoteArquivoLimitado arquivo(destino, tamanho);
        QElapsedTimer relogio;
        relogio.start();
        TTransferenciaAtualizacao transferencia;
        transferencia.URL = endereco;
        transferencia.Aceitar = "application/octet-stream";
        transferencia.ConexaoTimeoutMs = 10000;
        transferencia.RespostaTimeoutMs = 30000;
        transferencia.TotalTimeoutMs = 1800000;
        transferencia.Destino = &arquivo;
        const THTTPResposta resposta = ExecutarTransferenciaAtualizacao(transferencia);
        arquivo.close();
        if (resposta.CodigoStatus() != 200 || QFile(destino).size() != tamanho)
            return 2;
        QElapsedTimer conferencia;
        conferencia.start();
        ValidarPacote(ManifestoDoPacote(tamanho, AArgumentos.at(4)),
                      TAtualizacaoPacoteIdentidade::Create(GNomeProduto, GOrganizacao,
                                                           TAtualizacaoModalidade::amAssinada),
                      destino);
        // As curl's "time_total": from the start of the connection to the package accepted; then the checks.
        std::printf("%.6f %.6f\n", double(relogio.nsecsElapsed()) / 1e9,
                    double(conferencia.nsecsElapsed()) / 1e9);
        return 0;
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
    if (argumentos.size() == 8 && argumentos.at(1) == QStringLiteral("--filho"))
        return BaixarComoFilho(argumentos.mid(2));

    const qint64 megabytes = argumentos.size() > 1 ? argumentos.at(1).toLongLong() : 200;
    const int pares = argumentos.size() > 2 ? argumentos.at(2).toInt() : 9;
    if (megabytes <= 0 || pares <= 0) {
        std::fprintf(stderr, "uso: bench_download_pacote [megabytes] [pares]\n");
        return 2;
    }
    QTemporaryDir pasta;
    QTemporaryDir assinaturas;
    QTemporaryDir assinaturasDecimo;
    // The package and a tenth of it, each signed, served from memory as the release's download.
    // The body is the signed file mapped and kept out of the children: a child's peak resident set counts
    // what it inherited at its start, and 200 MB of this process's memory would stand in every peak.
    struct TPacoteServido
    {
        QString Alvo;
        qint64 Tamanho = 0;
        QString Sha256;
        QString Confianca;
        std::shared_ptr<QFile> Arquivo; // mapped while served
    };
    TServidorHTTPFalso servidor{TOpcoesTLSServidorFalso{}};
    const auto Servir = [&servidor](const QTemporaryDir &APasta, const QByteArray &AAlvo, qint64 ATamanho) {
        TPacoteServido pacote;
        const QString arquivo = InstaladorAssinado(APasta.path(), ATamanho);
        auto leitura = std::make_shared<QFile>(arquivo);
        if (arquivo.isEmpty() || !leitura->open(QIODevice::ReadOnly))
            return pacote;
        uchar *mapa = leitura->map(0, leitura->size());
        if (!mapa || madvise(mapa, std::size_t(leitura->size()), MADV_DONTFORK) != 0)
            return pacote;
        const QByteArray corpo =
            QByteArray::fromRawData(reinterpret_cast<const char *>(mapa), leitura->size());
        pacote.Arquivo = leitura;
        servidor.Rotear("GET", AAlvo, TRespostaRoteirizada::Texto(200, corpo, "application/octet-stream"));
        pacote.Alvo = servidor.Origem() + QString::fromLatin1(AAlvo);
        pacote.Tamanho = corpo.size();
        pacote.Sha256 =
            QString::fromLatin1(QCryptographicHash::hash(corpo, QCryptographicHash::Sha256).toHex());
        pacote.Confianca = QDir(APasta.path()).filePath(QStringLiteral("confianca"));
        return pacote;
    };
    const TPacoteServido pacote = Servir(assinaturas, "/pacote.exe", megabytes * 1024 * 1024);
    const TPacoteServido decimo =
        Servir(assinaturasDecimo, "/pacote-decimo.exe", megabytes * 1024 * 1024 / 10);
    if (pacote.Tamanho == 0 || decimo.Tamanho == 0) {
        std::fprintf(stderr, "falha ao montar o instalador assinado\n");
        return 1;
    }

    // Each fetch writes a file of its own and removes it once measured, so the disk holds one package.
    const auto MedirCurl = [&] {
        const QString arquivo = pasta.filePath(QStringLiteral("curl.bin"));
        TMedida medida = Medir({QStringLiteral("curl"), QStringLiteral("-sS"), QStringLiteral("-w"),
                                QStringLiteral("%{time_total}"), QStringLiteral("--cacert"),
                                servidor.ArquivoCA(), QStringLiteral("-o"), arquivo, pacote.Alvo});
        if (medida.Saida == 0 && QFile(arquivo).size() != pacote.Tamanho)
            medida.Saida = 3;
        QFile::remove(arquivo);
        return medida;
    };
    const auto MedirCliente = [&](const TPacoteServido &APacote) {
        const QString arquivo = pasta.filePath(QStringLiteral("cliente.part"));
        const TMedida medida = Medir({QCoreApplication::applicationFilePath(), QStringLiteral("--filho"),
                                      APacote.Alvo, servidor.ArquivoCA(), arquivo,
                                      QString::number(APacote.Tamanho), APacote.Sha256, APacote.Confianca});
        QFile::remove(arquivo);
        return medida;
    };

    const double mb = double(pacote.Tamanho) / (1024 * 1024);
    std::printf(
        "pacote assinado de %.1f MiB por TLS no loopback, %d pares (o cliente confere tamanho, SHA-256, "
        "assinatura e versão)\n",
        mb, pares);
    std::vector<double> razoes;
    std::vector<double> temposCurl;
    std::vector<double> temposCliente;
    std::vector<double> conferencias;
    for (int par = 1; par <= pares; ++par) {
        TMedida curl;
        TMedida nosso;
        if (par % 2 == 1) {
            curl = MedirCurl();
            nosso = MedirCliente(pacote);
        } else {
            nosso = MedirCliente(pacote);
            curl = MedirCurl();
        }
        if (curl.Saida != 0 || nosso.Saida != 0) {
            std::fprintf(stderr, "falha no par %d: curl %d, cliente %d\n", par, curl.Saida, nosso.Saida);
            return 1;
        }
        const double razao = nosso.Transferencia / curl.Transferencia;
        razoes.push_back(razao);
        temposCurl.push_back(curl.Transferencia);
        temposCliente.push_back(nosso.Transferencia);
        conferencias.push_back(nosso.Conferencia);
        std::printf(
            "par %d (%s primeiro): curl %5.2f s %6.1f MiB/s (processo %5.2f s, pico %6ld KiB) | cliente "
            "%5.2f s, das quais conferência %5.2f s (processo %5.2f s, pico %6ld KiB) | cliente / curl "
            "%.2f\n",
            par, par % 2 == 1 ? "curl" : "cliente", curl.Transferencia, mb / curl.Transferencia,
            curl.Segundos, curl.PicoKiB, nosso.Transferencia, nosso.Conferencia, nosso.Segundos,
            nosso.PicoKiB, razao);
    }
    const TMedida medidaDecimo = MedirCliente(decimo);
    if (medidaDecimo.Saida != 0) {
        std::fprintf(stderr, "falha: cliente (1/10) %d\n", medidaDecimo.Saida);
        return 1;
    }
    std::printf("cliente, 1/10 do tamanho: pico %ld KiB\n", medidaDecimo.PicoKiB);
    const auto Mediana = [](std::vector<double> AValores) {
        std::sort(AValores.begin(), AValores.end());
        const std::size_t meio = AValores.size() / 2;
        return AValores.size() % 2 == 1 ? AValores[meio] : (AValores[meio - 1] + AValores[meio]) / 2;
    };
    std::printf(
        "medianas: curl %.2f s, cliente %.2f s (conferência %.2f s); cliente / curl %.2f (de %.2f a %.2f; "
        "acima de 1 = mais lento)\n",
        Mediana(temposCurl), Mediana(temposCliente), Mediana(conferencias), Mediana(razoes),
        *std::min_element(razoes.begin(), razoes.end()), *std::max_element(razoes.begin(), razoes.end()));
    return 0;
}
