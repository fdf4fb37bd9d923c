#include "platform/biblioteca_criptografica.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

bool PrepararBibliotecaCriptografica()
{
    if (OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr) != 1)
        return false;
    // Whoever started the library first decided; a reason text present means it loaded them.
    return ERR_reason_error_string(ERR_PACK(ERR_LIB_EVP, 0, EVP_R_BAD_DECRYPT)) == nullptr;
}
