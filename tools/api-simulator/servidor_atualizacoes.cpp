/*
 * Runs a local HTTPS server that offers a client one release newer than its own, as a manifest per
 * channel and the installer those manifests point to. The constructor settles everything that does
 * not need a port: version, package source, certificate and routes. Iniciar then binds, starts the
 * listening thread, writes the folder and starts a second thread that hashes the package and
 * builds the manifests. Manifest requests wait on a condition variable until that thread reports
 * its result, while installer downloads do not wait for it. Parar wakes the waiters and joins both
 * threads, and it must finish before the shared TImpl goes away.
 */
#include "tools/api-simulator/servidor_atualizacoes.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/excecoes.h"
#include "platform/executavel_versao.h"
#include "tools/support/autoridade_certificadora_local.h"
#include "tools/support/escritor_pe.h"
#include "tools/support/pasta_atualizacoes_simulador.h"
#include "update-client/manifesto_tipos.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QStringList>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Goes into the manifest route, the installer path and the manifest's own "produto" field, which
// therefore agree.
const std::string CProduto = "quelvora-erp-desktop";

std::string Texto(const QString &ATexto)
{
    return ATexto.toStdString();
}

// "a.b.c" with its last number plus one; the client's own version is always three numbers.
std::string VersaoSeguinte(const std::string &AVersao)
{
    // Split gives "0.2.9" as three parts, and the last is raised as a number, so the result is
    // "0.2.10". Only that last part is parsed; the first two pass through as text.
    QStringList partes = QString::fromStdString(AVersao).split(QLatin1Char('.'));
    bool ok = partes.size() == 3;
    // Parsed only when there are three parts; toInt then reuses the flag, so one test below covers
    // a wrong count and a last part that is not a number.
    const int ultima = ok ? partes.last().toInt(&ok) : 0;
    if (!ok || ultima < 0)
        throw std::invalid_argument("Versão do cliente inválida: " + AVersao + ".");
    partes.last() = QString::number(ultima + 1);
    return Texto(partes.join(QLatin1Char('.')));
}

} // namespace

QByteArray ImagemInstaladorSimulador(const std::string &AVersao, int ABuild)
{
    const QString versao = QString::fromStdString(AVersao) + QLatin1Char('.') + QString::number(ABuild);
    TDadosBlocoVersao dados;
    dados.Textos = {{QStringLiteral("ProductName"), QStringLiteral("Quelvora ERP")},
                    {QStringLiteral("ProductVersion"), versao},
                    {QStringLiteral("FileVersion"), versao}};
    TOpcoesPE opcoes;
    opcoes.BlocoVersao = MontarBlocoVersao(dados);
    // The image has to match the architecture named in the manifest, which comes from the same
    // function. On any other architecture the defaults of TOpcoesPE stay.
    if (ArquiteturaDestaCompilacao() == TAtualizacaoArquitetura::aaWin64) {
        opcoes.Maquina = CMaquinaPEAMD64;
        opcoes.PE32Mais = true;
    }
    return EscreverPE(opcoes);
}

// State shared by the listening server's threads, the hashing thread and the owner. Options,
// version, build and package source are fixed in the constructor and the port before any thread
// starts, so those are read without a lock; BloqueioPacote guards the package's state, its error
// and the manifests.
struct TServidorAtualizacoesSimulador::TImpl
{
    // How long a manifest request waits for the package's digest before it answers 503: the client's own
    // limits are longer, and a person who asks that early is told to try again in a moment.
    static constexpr std::chrono::seconds CEsperaPacote{20};

    // Starts as Preparando and changes at most once, to Pronto or Falhou. A stop during the
    // hashing leaves it at Preparando.
    enum class TEstadoPacote
    {
        Preparando,
        Pronto,
        Falhou
    };

    TOpcoesServidorAtualizacoes Opcoes;
    std::string Versao;
    int Build = 0;
    // Signs the server's certificate and also supplies the PEM written to the folder, so a client
    // that trusts that file can verify this server.
    TAutoridadeCertificadoraLocal Autoridade;
    std::unique_ptr<httplib::SSLServer> Servidor;
    std::thread Servico;
    // Set when the listening call returns, so that Iniciar's wait for a running server also ends
    // if listening fails at once.
    std::atomic<bool> ServicoTerminou{false};
    bool Iniciado = false;
    // Zero until Iniciar binds; Origem, and with it the manifests, has a usable address only after
    // that.
    int Porta = 0;
    // The small image, or nothing when a package file is served: that one is read from its descriptor at
    // every download instead of being held whole (the sanitized build's package is over 400 MB).
    QByteArray Instalador;
    int DescritorPacote = -1;
    // Taken once when the package is opened. The hash, the manifest and the downloads all use this
    // length, so bytes appended to the file later are not offered.
    qint64 TamanhoPacote = 0;

    // The package's digest is read on a thread of its own after the server listens, so the simulator's
    // banner (and the login window that waits on it) never waits for it; the manifests name the digest, so
    // they are built when it is known.
    std::thread Preparo;
    // Written under BloqueioPacote for the sake of the waiting requests, and atomic because the
    // hashing loop reads it without the lock.
    std::atomic<bool> Parando{false};
    std::mutex BloqueioPacote;
    std::condition_variable PacoteMudou;
    TEstadoPacote EstadoPacote = TEstadoPacote::Preparando;
    std::string ErroPacote;
    std::map<std::string, std::string> Manifestos; // by channel text, built once: the client records each
                                                   // accepted manifest's hash with its sequence

    TImpl() = default;
    TImpl(const TImpl &) = delete;
    TImpl &operator=(const TImpl &) = delete;
    // Also closes the package when the outer constructor throws after opening it, since FImpl is
    // already built by then. In the normal case Parar has joined the threads that read the
    // descriptor.
    ~TImpl()
    {
        if (DescritorPacote >= 0)
            ::close(DescritorPacote);
    }

    std::string Origem() const { return "https://127.0.0.1:" + std::to_string(Porta); }
    std::string CaminhoInstalador() const
    {
        // For version "0.2.1" and build 4:
        // "/pacotes/quelvora-erp-desktop/Quelvora.ERP.Instalador-0.2.1.4.exe".
        return "/pacotes/" + CProduto + "/Quelvora.ERP.Instalador-" + Versao + "." + std::to_string(Build) +
               ".exe";
    }

    // The hashing thread calls this while serving threads may be logging requests through the same
    // callback, so the callback must accept concurrent calls.
    void Registrar(const std::string &ALinha) const
    {
        if (Opcoes.Registro)
            Opcoes.Registro(ALinha);
    }

    void AbrirPacote()
    {
        // O_NONBLOCK keeps the open from hanging when the path is a FIFO with no writer; the file
        // type test below then rejects it. Type and size are read from the descriptor, so they
        // describe the very file that will be served.
        DescritorPacote = ::open(Opcoes.Pacote.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat dados = {};
        if (DescritorPacote < 0 || ::fstat(DescritorPacote, &dados) != 0)
            throw std::runtime_error("Não foi possível ler o pacote " + Opcoes.Pacote + ".");
        if (!S_ISREG(dados.st_mode))
            throw std::runtime_error("O pacote " + Opcoes.Pacote + " não é um arquivo comum.");
        TamanhoPacote = dados.st_size;
    }

    // Reads [AInicio, AInicio + ATamanho) of the package into ADestino; false on a read error or a file that
    // got shorter.
    bool LerPacote(qint64 AInicio, char *ADestino, size_t ATamanho) const
    {
        size_t lidos = 0;
        while (lidos < ATamanho) {
            // pread takes its own offset and leaves the descriptor's position alone, which lets
            // the hashing thread and several downloads share one descriptor. It may return fewer
            // bytes than asked, hence the loop.
            const ssize_t n = ::pread(DescritorPacote, ADestino + lidos, ATamanho - lidos,
                                      static_cast<off_t>(AInicio + static_cast<qint64>(lidos)));
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means end of file before the requested range was complete, which counts as a
            // failure just like a read error.
            if (n <= 0)
                return false;
            lidos += static_cast<size_t>(n);
        }
        return true;
    }

    // Body of the Preparo thread: hashes what is offered, then publishes either the manifests or
    // the error, and wakes the waiting requests.
    void PrepararPacote()
    {
        const auto inicio = std::chrono::steady_clock::now();
        QCryptographicHash sha(QCryptographicHash::Sha256);
        std::string erro;
        if (Instalador.isEmpty() && DescritorPacote >= 0) {
            QByteArray bloco(1 << 20, Qt::Uninitialized);
            // Reads in 1 MiB blocks, so a stop is noticed between blocks. A package of 2,500,000
            // bytes takes blocks of 1,048,576, 1,048,576 and 402,848.
            for (qint64 inicioBloco = 0; inicioBloco < TamanhoPacote && !Parando;) {
                const size_t tamanho =
                    static_cast<size_t>(std::min<qint64>(bloco.size(), TamanhoPacote - inicioBloco));
                if (!LerPacote(inicioBloco, bloco.data(), tamanho)) {
                    erro = "Não foi possível ler o pacote " + Opcoes.Pacote + ".";
                    break;
                }
                // Only the bytes just read are hashed; the last block usually leaves old data in
                // the rest of the buffer.
                sha.addData(QByteArrayView(bloco.constData(), static_cast<qsizetype>(tamanho)));
                inicioBloco += static_cast<qint64>(tamanho);
            }
        } else {
            sha.addData(Instalador);
        }
        // After a stop the digest may cover only part of the package, so nothing is published;
        // Parar wakes the waiting requests itself.
        if (Parando)
            return;
        // Said before a waiting manifest request is let go, so the log reads in the order things happened.
        if (!Opcoes.Pacote.empty()) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - inicio)
                                .count();
            Registrar(erro.empty() ? "Pacote da atualização pronto: " + std::to_string(TamanhoPacote) +
                                         " bytes, SHA-256 lido em " + std::to_string(ms) + " ms."
                                   : erro);
        }
        {
            // Manifests and state change under one lock, so a request that sees Pronto also sees
            // the complete map.
            std::lock_guard<std::mutex> bloqueio(BloqueioPacote);
            if (erro.empty()) {
                MontarManifestos(sha.result().toHex().toStdString());
                EstadoPacote = TEstadoPacote::Pronto;
            } else {
                ErroPacote = erro;
                EstadoPacote = TEstadoPacote::Falhou;
            }
        }
        PacoteMudou.notify_all();
    }

    qint64 TamanhoOferecido() const { return Instalador.isEmpty() ? TamanhoPacote : Instalador.size(); }

    // Called with BloqueioPacote held and after the port is known, because each manifest carries
    // the full installer address.
    void MontarManifestos(const std::string &ASha256)
    {
        // A new sequence every start: the client refuses a sequence it accepted before with other content,
        // and every start has another port and another publication time.
        const QDateTime agora = QDateTime::currentDateTimeUtc();
        const auto data = [](const QDateTime &AData) { return Texto(AData.toString(Qt::ISODate)); };
        const std::string arquitetura = Texto(TextoArquitetura(ArquiteturaDestaCompilacao()));
        for (const TAtualizacaoCanal canal : {TAtualizacaoCanal::caDesenvolvimento,
                                              TAtualizacaoCanal::caPiloto, TAtualizacaoCanal::caEstavel}) {
            // Publication is set one day before the start and expiry 30 days after it. The three
            // channels share one instant, so they have the same sequence and differ only in
            // "canal".
            nlohmann::ordered_json manifesto = {
                {"formato", 1},
                {"produto", CProduto},
                {"canal", Texto(TextoCanal(canal))},
                {"sistema", "windows"},
                {"arquitetura", arquitetura},
                {"versao", Versao},
                {"build", Build},
                {"sequencia", agora.toMSecsSinceEpoch()},
                {"publicado_em", data(agora.addDays(-1))},
                {"vence_em", data(agora.addDays(30))},
                {"pacote",
                 {{"url", Origem() + CaminhoInstalador()},
                  {"tamanho_bytes", TamanhoOferecido()},
                  {"sha256", ASha256}}},
                {"contratos_api", {"v1"}},
                {"atualizador_minimo", {{"versao", Opcoes.VersaoCliente}, {"build", 1}}},
                {"obrigatoria", false},
                {"motivo", ""},
                {"notas", "Versão de demonstração servida pelo simulador da API.\n"
                          "- Correções no cadastro de produtos.\n"
                          "- Pesquisa de clientes mais rápida.\n"
                          "- Nova opção de impressão do pedido de venda."},
                {"situacao", "ativo"}};
            // Stored as finished text, so repeated requests for a channel get identical bytes
            // during the server's life.
            Manifestos[Texto(TextoCanal(canal))] = manifesto.dump();
        }
    }

    void EscreverPasta() const
    {
        if (Opcoes.Pasta.empty())
            return;
        const QString pasta = QString::fromStdString(Opcoes.Pasta);
        if (!QDir().mkpath(pasta))
            throw std::runtime_error("Não foi possível criar a pasta " + Opcoes.Pasta + ".");
        try {
            EscreverArquivoAtomico(QDir(pasta).filePath(QLatin1String(CArquivoAutoridadeAtualizacoes)),
                                   Autoridade.CertificadoPEM(), {}, 0644);
            // Written after the authority, so a reader that finds this run's origin also finds the
            // certificate that goes with it.
            EscreverArquivoAtomico(QDir(pasta).filePath(QLatin1String(CArquivoOrigemAtualizacoes)),
                                   QByteArray::fromStdString(Origem() + "\n"), {}, 0644);
        } catch (const Exception &e) {
            // Turns the framework's exception into the std::runtime_error that Iniciar promises
            // its callers.
            throw std::runtime_error(e.Message().toStdString());
        }
    }
};

TServidorAtualizacoesSimulador::TServidorAtualizacoesSimulador(TOpcoesServidorAtualizacoes AOpcoes)
    : FImpl(std::make_unique<TImpl>())
{
    FImpl->Opcoes = std::move(AOpcoes);
    // A client at "0.2.0" build 3 is offered "0.2.1" build 4. This comes before the image and the
    // routes, which contain both values.
    FImpl->Versao = VersaoSeguinte(FImpl->Opcoes.VersaoCliente);
    FImpl->Build = FImpl->Opcoes.BuildCliente + 1;
    if (FImpl->Opcoes.Pacote.empty())
        FImpl->Instalador = ImagemInstaladorSimulador(FImpl->Versao, FImpl->Build);
    else
        FImpl->AbrirPacote();

    // Only the loopback names the client may be pointed at.
    const TCertificadoServidorLocal certificado =
        FImpl->Autoridade.EmitirCertificadoServidor({"127.0.0.1", "localhost"});
    const TCertificadoServidorCarregado carregado = CarregarCertificadoServidor(certificado);
    // The server context takes its own references to both.
    FImpl->Servidor =
        std::make_unique<httplib::SSLServer>(carregado.Certificado.get(), carregado.Chave.get());
    if (!FImpl->Servidor->is_valid())
        throw std::runtime_error("Não foi possível preparar o TLS do servidor de atualizações.");

    httplib::SSLServer &servidor = *FImpl->Servidor;
    // Only SO_REUSEADDR, as the API's listener: a port in use must fail, not be shared.
    servidor.set_socket_options([](socket_t ASocket) {
        int sim = 1;
        setsockopt(ASocket, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof(sim));
    });
    // An idle kept-alive connection occupies a serving thread; two seconds frees it soon.
    servidor.set_keep_alive_timeout(2);
    servidor.set_tcp_nodelay(true);

    const std::string arquitetura = Texto(TextoArquitetura(ArquiteturaDestaCompilacao()));
    // The group captures the channel. Product, system and architecture are fixed in the pattern,
    // so a request for another architecture matches no route.
    servidor.Get("/manifestos/v1/" + CProduto + "/([a-z]+)/windows/" + arquitetura + "/manifesto.json",
                 [this](const httplib::Request &APedido, httplib::Response &AResposta) {
                     TImpl &impl = *FImpl;
                     std::unique_lock<std::mutex> bloqueio(impl.BloqueioPacote);
                     // The lock is released while waiting, so the hashing thread can publish. The
                     // wait ends on success, failure, stop or timeout, and the state has to be
                     // examined afterwards to tell them apart.
                     impl.PacoteMudou.wait_for(bloqueio, TImpl::CEsperaPacote, [&impl] {
                         return impl.EstadoPacote != TImpl::TEstadoPacote::Preparando || impl.Parando;
                     });
                     if (impl.EstadoPacote != TImpl::TEstadoPacote::Pronto) {
                         AResposta.status = 503;
                         AResposta.set_content(impl.EstadoPacote == TImpl::TEstadoPacote::Falhou
                                                   ? impl.ErroPacote + "\n"
                                                   : "O pacote da atualização ainda está sendo preparado; "
                                                     "tente de novo em instantes.\n",
                                               "text/plain; charset=utf-8");
                         return;
                     }
                     // The pattern accepts any lowercase word as a channel, so one without a
                     // manifest is turned away here.
                     const auto manifesto = impl.Manifestos.find(APedido.matches[1].str());
                     if (manifesto == impl.Manifestos.end()) {
                         AResposta.status = 404;
                         return;
                     }
                     // A restarted server has another port and sequence, so a cached manifest
                     // would point to an address that no longer answers.
                     AResposta.set_header("Cache-Control", "no-store");
                     AResposta.set_content(manifesto->second, "application/json");
                 });
    servidor.Get(FImpl->CaminhoInstalador(), [this](const httplib::Request &, httplib::Response &AResposta) {
        if (!FImpl->Instalador.isEmpty()) {
            AResposta.set_content(FImpl->Instalador.constData(),
                                  static_cast<size_t>(FImpl->Instalador.size()), "application/octet-stream");
            return;
        }
        // The library calls the provider repeatedly with the current offset and the bytes still
        // due. Each call sends at most 1 MiB, so memory per download stays small whatever the
        // package's size.
        AResposta.set_content_provider(
            static_cast<size_t>(FImpl->TamanhoPacote), "application/octet-stream",
            [this](size_t AInicio, size_t ATamanho, httplib::DataSink &ASaida) {
                QByteArray bloco(static_cast<qsizetype>(std::min<size_t>(ATamanho, 1 << 20)),
                                 Qt::Uninitialized);
                // Returning false aborts the transfer, since the announced length can no longer be
                // met.
                if (!FImpl->LerPacote(static_cast<qint64>(AInicio), bloco.data(),
                                      static_cast<size_t>(bloco.size())))
                    return false;
                return ASaida.write(bloco.constData(), static_cast<size_t>(bloco.size()));
            });
    });
    servidor.set_error_handler([](const httplib::Request &APedido, httplib::Response &AResposta) {
        AResposta.set_content("Arquivo não encontrado: " + APedido.path + "\n", "text/plain; charset=utf-8");
    });
    if (FImpl->Opcoes.Registro) {
        // The logger keeps its own copy of the callback and runs on the serving threads.
        servidor.set_logger([registro = FImpl->Opcoes.Registro](const httplib::Request &APedido,
                                                                const httplib::Response &AResposta) {
            registro(APedido.method + " " + APedido.path + " " + std::to_string(AResposta.status));
        });
    }
}

TServidorAtualizacoesSimulador::~TServidorAtualizacoesSimulador()
{
    // The threads use FImpl through this object, so they must be joined before the members are
    // destroyed.
    Parar();
}

int TServidorAtualizacoesSimulador::Iniciar()
{
    // Stays refused after Parar too, because Parando is never cleared. A failed bind leaves
    // Iniciado false, so that attempt does not count.
    if (FImpl->Iniciado)
        throw std::logic_error("O servidor de atualizações atende uma única vez.");
    const int porta = FImpl->Servidor->bind_to_any_port("127.0.0.1");
    if (porta <= 0)
        throw std::runtime_error("Não foi possível escutar em 127.0.0.1 para o servidor de atualizações.");
    // Set before either thread is created, which makes it visible to both without a lock.
    FImpl->Porta = porta;
    FImpl->Iniciado = true;
    FImpl->ServicoTerminou = false;
    FImpl->Servico = std::thread([this] {
        FImpl->Servidor->listen_after_bind();
        FImpl->ServicoTerminou = true;
    });
    // As the API's listener: cpp-httplib's stop does nothing before its accept loop has started.
    while (!FImpl->Servidor->is_running() && !FImpl->ServicoTerminou)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Written last: a client that finds the folder finds a server that answers (a manifest request waits
    // for the package's digest).
    FImpl->EscreverPasta();
    // The manifests name the installer at this server's origin, known only now.
    FImpl->Preparo = std::thread([this] { FImpl->PrepararPacote(); });
    return porta;
}

// May be called more than once, or without Iniciar: each join happens only if its thread is still
// joinable.
void TServidorAtualizacoesSimulador::Parar()
{
    {
        std::lock_guard<std::mutex> bloqueio(FImpl->BloqueioPacote);
        // Changed under the lock so that a request which has just tested the condition, but is not
        // yet asleep, cannot miss the notification below.
        FImpl->Parando = true;
    }
    FImpl->PacoteMudou.notify_all();
    // Ends at the next block boundary at the latest, without waiting for the whole package to be
    // hashed.
    if (FImpl->Preparo.joinable())
        FImpl->Preparo.join();
    if (!FImpl->Servico.joinable())
        return;
    // Makes the listening call return, so the join that follows can finish.
    FImpl->Servidor->stop();
    FImpl->Servico.join();
}

std::string TServidorAtualizacoesSimulador::Origem() const
{
    return FImpl->Origem();
}

std::string TServidorAtualizacoesSimulador::VersaoOferecida() const
{
    return FImpl->Versao;
}

int TServidorAtualizacoesSimulador::BuildOferecido() const
{
    return FImpl->Build;
}

std::string TServidorAtualizacoesSimulador::CaminhoInstalador() const
{
    // Usable before Iniciar, since the path depends on the version and build but not on the port.
    return FImpl->CaminhoInstalador();
}
