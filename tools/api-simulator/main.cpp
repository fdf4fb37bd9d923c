// quelvora-api-simulador: the ERP API in memory, with demo data, for running the client without a server.

#include "tools/api-simulator/dados_demonstracao.h"
#include "tools/api-simulator/servidor_atualizacoes.h"
#include "tools/api-simulator/simulador_api.h"

#include <csignal>
#include <pthread.h>

#include <charconv>
#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int GPortaPadrao = 8080;
// Thirty days, 2592000 seconds, is the longest lifetime either token option accepts. The product
// still fits an int, the type Inteiro parses into.
constexpr int GSegundosMaximos = 30 * 24 * 60 * 60;
// The client renews its access token this long before it expires.
constexpr int GAntecedenciaRenovacaoCliente = 60;
// Enough for any list a person scrolls; each generated record costs the simulator a few hundred bytes.
constexpr int GLinhasCadastroMaximas = 1000000;

// Holds the defaults until LerArgumentos overwrites the fields whose options appear on the command
// line. Opcoes goes to the simulator as it stands, after main has added the log callback to it;
// the other fields steer main itself.
struct TArgumentos
{
    int Porta = GPortaPadrao;
    TOpcoesSimulador Opcoes;
    std::string PastaAtualizacoes; // empty: no download server
    // Handed over only when the download server is created, so it has an effect only together with
    // PastaAtualizacoes.
    std::string PacoteAtualizacao; // empty: the download server's small installer image
    bool Ajuda = false;
};

// The stream is a parameter because the same text serves two outcomes: standard output for a help
// request and standard error after a bad argument. The options and limits are written out by hand,
// so a change in LerArgumentos needs one here too.
void MostrarUso(std::ostream &ASaida)
{
    ASaida << "Uso: quelvora-api-simulador [--porta=N] [--expira-acesso=SEGUNDOS] "
              "[--expira-renovacao=SEGUNDOS]\n"
              "                             [--pasta-atualizacoes=PASTA] [--pacote-atualizacao=ARQUIVO]\n"
              "                             [--linhas-cadastro=N] [--desconto-vendas=item|total]\n"
              "  --porta=N                   porta em 127.0.0.1 (padrão 8080; 0 = qualquer porta livre)\n"
              "  --expira-acesso=SEGUNDOS    validade do token de acesso (padrão 300)\n"
              "  --expira-renovacao=SEGUNDOS validade do token de renovação (padrão 28800, 8 h)\n"
              "  --pasta-atualizacoes=PASTA  também atende o servidor de atualizações (HTTPS, outra porta\n"
              "                              livre) e grava na pasta a origem e a autoridade certificadora\n"
              "                              que o cliente de demonstração usa\n"
              "  --pacote-atualizacao=ARQUIVO o servidor de atualizações oferece este pacote da versão\n"
              "                              seguinte (um instalador Linux de verdade) em vez da imagem\n"
              "                              pequena que só passa nas conferências do cliente\n"
              "  --linhas-cadastro=N         as marcas de produto de cada empresa passam a ser N registros\n"
              "                              (as de demonstração e, depois delas, registros gerados), para\n"
              "                              ver e medir uma lista grande; sem ele, só as de demonstração\n"
              "  --desconto-vendas=total     as vendas dão desconto sobre o total do documento em vez de\n"
              "                              item a item (padrão: item)\n";
}

// The whole text must be one number within the inclusive limits. from_chars stops at the first
// character it can't use, so "8080x" leaves the end pointer short of the text's end and gives
// none. "70000" parses but fails a maximum of 65535, and a number too big for int comes back as an
// error code.
std::optional<int> Inteiro(std::string_view ATexto, int AMinimo, int AMaximo)
{
    int valor = 0;
    const auto [fim, erro] = std::from_chars(ATexto.data(), ATexto.data() + ATexto.size(), valor);
    if (ATexto.empty() || erro != std::errc() || fim != ATexto.data() + ATexto.size() || valor < AMinimo ||
        valor > AMaximo)
        return std::nullopt;
    return valor;
}

// Returns an error text, empty when every argument was understood.
std::string LerArgumentos(int argc, char **argv, TArgumentos &AArgumentos)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argumento = argv[i];
        // Yields what follows the prefix, or none when the argument doesn't start with it.
        // "--porta=9090" gives "9090", while "--porta=" gives an empty but present value, so it
        // reaches that option's own error message instead of the unknown-argument one. The view
        // points into argv, which lasts as long as the program.
        const auto Valor = [&argumento](std::string_view APrefixo) -> std::optional<std::string_view> {
            if (argumento.substr(0, APrefixo.size()) == APrefixo)
                return argumento.substr(APrefixo.size());
            return std::nullopt;
        };
        if (argumento == "--ajuda" || argumento == "-h" || argumento == "--help") {
            // Parsing goes on after a help request, so a bad argument later on the line still wins
            // and ends the program with the error.
            AArgumentos.Ajuda = true;
        } else if (const auto porta = Valor("--porta=")) {
            // Zero is allowed here because it asks for any free port; the address printed at
            // startup tells which one was taken.
            const auto valor = Inteiro(*porta, 0, 65535);
            if (!valor)
                return "Porta inválida: " + std::string(*porta) + " (use de 0 a 65535).";
            AArgumentos.Porta = *valor;
        } else if (const auto acesso = Valor("--expira-acesso=")) {
            const auto valor = Inteiro(*acesso, 1, GSegundosMaximos);
            if (!valor)
                return "Validade do token de acesso inválida: " + std::string(*acesso) + ".";
            AArgumentos.Opcoes.SegundosExpiraAcesso = *valor;
        } else if (const auto renovacao = Valor("--expira-renovacao=")) {
            const auto valor = Inteiro(*renovacao, 1, GSegundosMaximos);
            if (!valor)
                return "Validade do token de renovação inválida: " + std::string(*renovacao) + ".";
            AArgumentos.Opcoes.SegundosExpiraRenovacao = *valor;
        } else if (const auto pasta = Valor("--pasta-atualizacoes=")) {
            if (pasta->empty())
                return "Informe a pasta em --pasta-atualizacoes=.";
            AArgumentos.PastaAtualizacoes = std::string(*pasta);
        } else if (const auto pacote = Valor("--pacote-atualizacao=")) {
            if (pacote->empty())
                return "Informe o arquivo em --pacote-atualizacao=.";
            AArgumentos.PacoteAtualizacao = std::string(*pacote);
        } else if (const auto linhas = Valor("--linhas-cadastro=")) {
            const auto valor = Inteiro(*linhas, 1, GLinhasCadastroMaximas);
            if (!valor)
                return "Número de linhas inválido: " + std::string(*linhas) + " (use de 1 a " +
                       std::to_string(GLinhasCadastroMaximas) + ").";
            AArgumentos.Opcoes.LinhasCadastro = *valor;
        } else if (const auto desconto = Valor("--desconto-vendas=")) {
            // Both words are checked before the comparison below, which would otherwise turn any
            // misspelling into the per-item discount.
            if (*desconto != "item" && *desconto != "total")
                return "Forma de desconto inválida: " + std::string(*desconto) + " (use item ou total).";
            AArgumentos.Opcoes.DescontoVendasNoTotal = *desconto == "total";
        } else {
            return "Argumento desconhecido: " + std::string(argumento) + ".";
        }
    }
    return {};
}

// localtime_r fills a structure owned by this call, unlike localtime, whose result is shared
// between threads. The text takes eight characters plus the terminator, well within the buffer.
std::string HoraLocal()
{
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    char texto[16] = {};
    std::strftime(texto, sizeof(texto), "%H:%M:%S", &local);
    return texto;
}

} // namespace

// Reads the arguments, prepares signals and logging, starts the servers, prints how to reach them
// and then sleeps until SIGINT or SIGTERM. The exit code is 0 after a normal stop or a help
// request, 1 when an exception reaches the handler at the end, and 2 for a bad argument.
int main(int argc, char **argv)
{
    TArgumentos argumentos;
    const std::string erro = LerArgumentos(argc, argv, argumentos);
    if (!erro.empty()) {
        std::cerr << erro << '\n';
        MostrarUso(std::cerr);
        return 2;
    }
    if (argumentos.Ajuda) {
        MostrarUso(std::cout);
        return 0;
    }

    // Blocked before any thread starts, so every thread inherits the mask and only sigwait below sees them.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    // A client that hangs up mid-answer must cost that answer, not the process.
    std::signal(SIGPIPE, SIG_IGN);

    // Guards standard output, which the log callback and main both write to. Being static, it can
    // be used by the callback without a capture and outlives both servers.
    static std::mutex saida;
    // Set before the servers are built, because each receives it through its options. The time is
    // taken under the lock, so the printed times follow the order of the lines, and endl flushes
    // each line at once even when the output is piped.
    argumentos.Opcoes.Registro = [](const std::string &ALinha) {
        std::lock_guard<std::mutex> bloqueio(saida);
        std::cout << "[" << HoraLocal() << "] " << ALinha << std::endl;
    };

    try {
        TSimuladorAPI simulador(argumentos.Opcoes);
        simulador.Iniciar(argumentos.Porta);
        // Stays null when no folder was given, which the later checks rely on. Declared after the
        // simulator, it is also destroyed before it, including when an exception unwinds the
        // block.
        std::unique_ptr<TServidorAtualizacoesSimulador> atualizacoes;
        if (!argumentos.PastaAtualizacoes.empty()) {
            atualizacoes = std::make_unique<TServidorAtualizacoesSimulador>(TOpcoesServidorAtualizacoes{
                QUELVORA_VERSAO_CLIENTE, QUELVORA_BUILD_CLIENTE, argumentos.PastaAtualizacoes,
                argumentos.Opcoes.Registro, argumentos.PacoteAtualizacao});
            atualizacoes->Iniciar();
        }
        {
            // Taken only after both servers have started and released at the end of this block.
            // Log lines wait meanwhile, so requests that arrive early can't split the banner, and
            // a log line written during startup doesn't meet a mutex main already holds.
            std::lock_guard<std::mutex> bloqueio(saida);
            const TOpcoesSimulador &opcoes = argumentos.Opcoes;
            // The address is asked of the running simulator rather than built from the argument,
            // since with --porta=0 the argument doesn't say which port is in use.
            std::cout << "Simulador da API do Quelvora ERP atendendo em " << simulador.Origem() << "\n\n"
                      << "Logins de demonstração:\n";
            for (const TLoginDemonstracao &login : LoginsDemonstracao())
                std::cout << "  " << login.Login << " / " << login.Senha << "  (" << login.Descricao << ")\n";
            std::cout << "\nInicie o cliente com:\n"
                      << "  Quelvora.ERP --api-local=" << simulador.Origem() << "\n\n"
                      << "Token de acesso: " << opcoes.SegundosExpiraAcesso
                      << " s; token de renovação: " << opcoes.SegundosExpiraRenovacao << " s.\n";
            // At 60 seconds or less, a new token is already inside the client's renewal window.
            // With 90 the client renews after about 30 seconds, which makes a single renewal easy
            // to watch.
            if (opcoes.SegundosExpiraAcesso <= GAntecedenciaRenovacaoCliente)
                std::cout << "Aviso: o cliente renova o token " << GAntecedenciaRenovacaoCliente
                          << " s antes de expirar; com " << opcoes.SegundosExpiraAcesso
                          << " s ele renovará a cada chamada. Para ver uma renovação, use por exemplo "
                             "--expira-acesso=90.\n";
            if (opcoes.LinhasCadastro > 0)
                std::cout << "Marcas de produto: " << opcoes.LinhasCadastro << " registros por empresa.\n";
            if (opcoes.DescontoVendasNoTotal)
                std::cout << "Vendas: desconto sobre o total do documento.\n";
            if (atualizacoes)
                std::cout << "\nServidor de atualizações atendendo em " << atualizacoes->Origem()
                          << ": oferece a versão " << atualizacoes->VersaoOferecida() << " build "
                          << atualizacoes->BuildOferecido() << " (origem e autoridade certificadora em "
                          << argumentos.PastaAtualizacoes << ").\n";
            std::cout << "Ctrl+C encerra." << std::endl;
        }

        int sinal = 0;
        // Both signals are blocked, so one that arrives during startup stays pending and is
        // collected here, ending the program right after the banner. Waiting this way lets the
        // shutdown run as ordinary code, free of the limits on what a signal handler may call.
        sigwait(&sinais, &sinal);
        if (atualizacoes)
            atualizacoes->Parar();
        simulador.Parar();
        // Locked only after both servers were told to stop: a log line written while they stop
        // needs this same mutex, and holding it earlier could leave both sides waiting.
        std::lock_guard<std::mutex> bloqueio(saida);
        std::cout << "Simulador encerrado." << std::endl;
    } catch (const std::exception &falha) {
        // Reached when building, starting or running the servers throws in this thread. Leaving
        // the try block has already destroyed whatever had been created.
        std::cerr << falha.what() << std::endl;
        return 1;
    }
    return 0;
}
