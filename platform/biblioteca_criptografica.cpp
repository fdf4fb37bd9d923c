#include "platform/biblioteca_criptografica.h"

#include <dlfcn.h>

namespace {

QString DescricaoBiblioteca(const char *ANome)
{
    return QStringLiteral("a biblioteca de criptografia (%1)").arg(QString::fromUtf8(ANome));
}

template<typename F>
void Resolver(void *ABiblioteca, const char *ANomeBiblioteca, const char *ANomeFuncao, F &AFuncao)
{
    AFuncao = reinterpret_cast<F>(dlsym(ABiblioteca, ANomeFuncao));
    if (!AFuncao)
        throw EBibliotecaCriptografica(
            QStringLiteral("%1 instalada não oferece a função %2.")
                .arg(DescricaoBiblioteca(ANomeBiblioteca), QString::fromLatin1(ANomeFuncao)));
}

struct TCargaCriptografica
{
    TBibliotecaCriptografica Funcoes;
    QString Falha;
};

} // namespace

TBibliotecaCriptografica CarregarBibliotecaCriptografica(const char *ANome)
{
    // Loaded for good: the handle and the library's state live until the process ends. Every symbol is
    // bound now, so a broken installation fails here with a message, not in the middle of a check.
    void *biblioteca = dlopen(ANome, RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
        const char *detalhe = dlerror();
        throw EBibliotecaCriptografica(
            QStringLiteral("%1 não está instalada ou não pôde ser carregada (%2).")
                .arg(DescricaoBiblioteca(ANome),
                     detalhe ? QString::fromLocal8Bit(detalhe) : QStringLiteral("?")));
    }
    TBibliotecaCriptografica f;
    try {
#define QUELVORA_RESOLVER_CRIPTOGRAFICO(nome) Resolver(biblioteca, ANome, #nome, f.nome);
        QUELVORA_FUNCOES_CRIPTOGRAFICAS(QUELVORA_RESOLVER_CRIPTOGRAFICO)
#undef QUELVORA_RESOLVER_CRIPTOGRAFICO
    } catch (...) {
        dlclose(biblioteca);
        throw;
    }
    // The start without the reason texts (see the header). A library another part of the process already
    // started keeps that start; BibliotecaCriptograficaSemTextosDeErro tells which happened.
    if (f.OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr) != 1)
        throw EBibliotecaCriptografica(
            QStringLiteral("%1 não pôde ser iniciada.").arg(DescricaoBiblioteca(ANome)));
    return f;
}

const TBibliotecaCriptografica &BibliotecaCriptografica()
{
    // A function-local static: the first caller loads, concurrent callers wait for it, and the outcome
    // (the table or the failure's message) stands for the rest of the process.
    static const TCargaCriptografica carga = [] {
        TCargaCriptografica resultado;
        try {
            resultado.Funcoes = CarregarBibliotecaCriptografica(NomeBibliotecaCriptografica);
        } catch (const EBibliotecaCriptografica &e) {
            resultado.Falha = e.Message();
        }
        return resultado;
    }();
    if (!carga.Falha.isEmpty())
        throw EBibliotecaCriptografica(carga.Falha);
    return carga.Funcoes;
}

bool BibliotecaCriptograficaSemTextosDeErro()
{
    // Whoever started the library first decided; a reason text present means it loaded them.
    return BibliotecaCriptografica().ERR_reason_error_string(ERR_PACK(ERR_LIB_EVP, 0, EVP_R_BAD_DECRYPT)) ==
           nullptr;
}
