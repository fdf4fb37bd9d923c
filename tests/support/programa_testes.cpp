#include "tests/support/programa_testes.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, TPrincipalDeTeste> &Registro()
{
    // Filled by the tests' static initializers, whatever their order.
    static std::map<std::string, TPrincipalDeTeste> registro;
    return registro;
}

void ListarTestes(const char *APrograma)
{
    std::fprintf(stderr, "Uso: %s <teste> [opções do QtTest]\nTestes deste programa:\n", APrograma);
    for (const auto &[nome, principal] : Registro())
        std::fprintf(stderr, "  %s\n", nome.c_str());
}

} // namespace

bool RegistrarPrincipalDeTeste(const char *ANome, TPrincipalDeTeste APrincipal)
{
    if (!Registro().emplace(ANome, APrincipal).second) {
        std::fprintf(stderr, "Teste registrado duas vezes: %s\n", ANome);
        std::abort();
    }
    return true;
}

int main(int argc, char **argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        ListarTestes(argv[0]);
        return 2;
    }
    const auto teste = Registro().find(argv[1]);
    if (teste == Registro().end()) {
        std::fprintf(stderr, "Teste desconhecido: %s\n", argv[1]);
        ListarTestes(argv[0]);
        return 2;
    }
    // The test sees itself as the program it used to be: its name (the application's name, which names the
    // folders and settings it may write to) is the test's, so tests run side by side by CTest stay apart.
    std::string nomePrograma = argv[0];
    const auto barra = nomePrograma.rfind('/');
    nomePrograma = (barra == std::string::npos ? std::string() : nomePrograma.substr(0, barra + 1)) + argv[1];
    std::vector<char *> argumentos{nomePrograma.data()};
    for (int i = 2; i < argc; ++i)
        argumentos.push_back(argv[i]);
    argumentos.push_back(nullptr);
    return teste->second(static_cast<int>(argumentos.size()) - 1, argumentos.data());
}
