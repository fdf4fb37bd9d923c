#include "platform/biblioteca_criptografica.h"

#include "framework/base/biblioteca_dinamica.h"

TBibliotecaCriptografica CarregarBibliotecaCriptografica(const char *ANome)
{
    TBibliotecaDinamica<EBibliotecaCriptografica> biblioteca(
        ANome, QStringLiteral("a biblioteca de criptografia (%1)").arg(QString::fromUtf8(ANome)));
    TBibliotecaCriptografica f;
#define QUELVORA_RESOLVER_CRIPTOGRAFICO(nome) biblioteca.Resolver(#nome, f.nome);
    QUELVORA_FUNCOES_CRIPTOGRAFICAS(QUELVORA_RESOLVER_CRIPTOGRAFICO)
#undef QUELVORA_RESOLVER_CRIPTOGRAFICO
    // Loaded for good: the library's state lives until the process ends.
    biblioteca.Manter();
    // The start without the reason texts (see the header). A library another part of the process already
    // started keeps that start; BibliotecaCriptograficaSemTextosDeErro tells which happened.
    if (f.OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr) != 1)
        biblioteca.RecusarInicio();
    return f;
}

const TBibliotecaCriptografica &BibliotecaCriptografica()
{
    static const TCargaUnica<TBibliotecaCriptografica, EBibliotecaCriptografica> carga(
        [] { return CarregarBibliotecaCriptografica(NomeBibliotecaCriptografica); });
    return carga.Funcoes();
}

bool BibliotecaCriptograficaSemTextosDeErro()
{
    // Whoever started the library first decided; a reason text present means it loaded them.
    return BibliotecaCriptografica().ERR_reason_error_string(ERR_PACK(ERR_LIB_EVP, 0, EVP_R_BAD_DECRYPT)) ==
           nullptr;
}
