#pragma once

#include <QString>

#include <dlfcn.h>

// A system library the program loads by name on its first use instead of linking it (libcurl, OpenSSL's
// libcrypto): each loader fills a table of the library's functions. E is the exception its callers expect;
// its messages are clauses meant to follow the callers' "Não foi possível ...: ", ADescricao naming the
// library ("a biblioteca de comunicação HTTP (libcurl.so.4)").
template<typename E>
class TBibliotecaDinamica final
{
public:
    // Every symbol is bound now (RTLD_NOW), so a broken installation fails here with a message, not in the
    // middle of a call; RTLD_LOCAL keeps the library's names out of the symbols other libraries see.
    TBibliotecaDinamica(const char *ANome, const QString &ADescricao)
        : FDescricao(ADescricao)
        , FBiblioteca(dlopen(ANome, RTLD_NOW | RTLD_LOCAL))
    {
        if (!FBiblioteca) {
            const char *detalhe = dlerror();
            throw E(QStringLiteral("%1 não está instalada ou não pôde ser carregada (%2).")
                        .arg(FDescricao, detalhe ? QString::fromLocal8Bit(detalhe) : QStringLiteral("?")));
        }
    }

    // Unloaded unless kept.
    ~TBibliotecaDinamica()
    {
        if (FBiblioteca)
            dlclose(FBiblioteca);
    }

    TBibliotecaDinamica(const TBibliotecaDinamica &) = delete;
    TBibliotecaDinamica &operator=(const TBibliotecaDinamica &) = delete;

    template<typename F>
    void Resolver(const char *ANomeFuncao, F &AFuncao) const
    {
        AFuncao = reinterpret_cast<F>(dlsym(FBiblioteca, ANomeFuncao));
        if (!AFuncao)
            throw E(QStringLiteral("%1 instalada não oferece a função %2.")
                        .arg(FDescricao, QString::fromLatin1(ANomeFuncao)));
    }

    // Raises E for a library that loaded but did not start.
    [[noreturn]] void RecusarInicio() const
    {
        throw E(QStringLiteral("%1 não pôde ser iniciada.").arg(FDescricao));
    }

    // Loaded for good: the handle and the library's state live until the process ends.
    void Manter() { FBiblioteca = nullptr; }

private:
    QString FDescricao;
    void *FBiblioteca;
};

// The outcome of a library's load, kept for the rest of the process: the table, or the failure's message,
// raised again on every later call (the process never retries). Held in a function-local static, so the first
// caller loads and concurrent callers wait for it.
template<typename T, typename E>
class TCargaUnica final
{
public:
    template<typename FCarregar>
    explicit TCargaUnica(FCarregar ACarregar)
    {
        try {
            FFuncoes = ACarregar();
        } catch (const E &e) {
            FFalha = e.Message();
        }
    }

    const T &Funcoes() const
    {
        if (!FFalha.isEmpty())
            throw E(FFalha);
        return FFuncoes;
    }

private:
    T FFuncoes;
    QString FFalha;
};
