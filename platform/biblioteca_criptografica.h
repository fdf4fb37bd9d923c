#pragma once

#include "framework/base/excecoes.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/rand.h>
#include <openssl/stack.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

// OpenSSL's libcrypto, loaded on its first use rather than with the program. The login window needs no
// cryptography, and loading and relocating the library took about 4 ms of the program's start and 1.4 MB of
// its memory; the first request (libcurl's TLS needs it), the first protected secret or the first signature
// check pays it instead.
// Only this table names the library's functions: the platform calls them through it, so no library of the
// program links libcrypto (the headers still give the types and constants). The library's macros over real
// functions (OPENSSL_free, sk_X509_num, PKCS7_get_detached, ...) are written at the call as the real function
// with the arguments the macro would pass.
#define QUELVORA_FUNCOES_CRIPTOGRAFICAS(F)                                                                   \
    F(OPENSSL_init_crypto)                                                                                   \
    F(OPENSSL_cleanse)                                                                                       \
    F(CRYPTO_free)                                                                                           \
    F(ERR_clear_error)                                                                                       \
    F(ERR_reason_error_string)                                                                               \
    F(OPENSSL_sk_num)                                                                                        \
    F(OPENSSL_sk_value)                                                                                      \
    F(OPENSSL_sk_new_null)                                                                                   \
    F(OPENSSL_sk_push)                                                                                       \
    F(OPENSSL_sk_free)                                                                                       \
    F(OPENSSL_sk_pop_free)                                                                                   \
    F(EVP_aes_256_gcm)                                                                                       \
    F(EVP_CIPHER_CTX_new)                                                                                    \
    F(EVP_CIPHER_CTX_free)                                                                                   \
    F(EVP_CIPHER_CTX_ctrl)                                                                                   \
    F(EVP_EncryptInit_ex2)                                                                                   \
    F(EVP_EncryptUpdate)                                                                                     \
    F(EVP_EncryptFinal_ex)                                                                                   \
    F(EVP_DecryptInit_ex2)                                                                                   \
    F(EVP_DecryptUpdate)                                                                                     \
    F(EVP_DecryptFinal_ex)                                                                                   \
    F(EVP_MD_fetch)                                                                                          \
    F(EVP_MD_free)                                                                                           \
    F(EVP_MD_CTX_new)                                                                                        \
    F(EVP_MD_CTX_free)                                                                                       \
    F(EVP_DigestInit_ex)                                                                                     \
    F(EVP_DigestUpdate)                                                                                      \
    F(EVP_DigestFinal_ex)                                                                                    \
    F(EVP_PKEY_get_bits)                                                                                     \
    F(EVP_PKEY_get_base_id)                                                                                  \
    F(BIO_new_mem_buf)                                                                                       \
    F(BIO_free_all)                                                                                          \
    F(ASN1_get_object)                                                                                       \
    F(ASN1_STRING_to_UTF8)                                                                                   \
    F(OBJ_obj2nid)                                                                                           \
    F(OBJ_obj2txt)                                                                                           \
    F(OBJ_nid2sn)                                                                                            \
    F(PEM_X509_INFO_read_bio)                                                                                \
    F(d2i_PKCS7)                                                                                             \
    F(PKCS7_free)                                                                                            \
    F(PKCS7_ctrl)                                                                                            \
    F(PKCS7_verify)                                                                                          \
    F(PKCS7_get0_signers)                                                                                    \
    F(PKCS7_get_signer_info)                                                                                 \
    F(PKCS7_SIGNER_INFO_get0_algs)                                                                           \
    F(d2i_X509)                                                                                              \
    F(i2d_X509)                                                                                              \
    F(X509_free)                                                                                             \
    F(X509_cmp)                                                                                              \
    F(X509_get0_pubkey)                                                                                      \
    F(X509_get_extension_flags)                                                                              \
    F(X509_get_extended_key_usage)                                                                           \
    F(X509_get_signature_info)                                                                               \
    F(X509_get_subject_name)                                                                                 \
    F(X509_NAME_get_index_by_NID)                                                                            \
    F(X509_NAME_get_entry)                                                                                   \
    F(X509_NAME_ENTRY_get_data)                                                                              \
    F(X509_INFO_free)                                                                                        \
    F(d2i_X509_CRL)                                                                                          \
    F(X509_CRL_free)                                                                                         \
    F(d2i_X509_SIG)                                                                                          \
    F(X509_SIG_get0)                                                                                         \
    F(X509_SIG_free)                                                                                         \
    F(X509_STORE_new)                                                                                        \
    F(X509_STORE_free)                                                                                       \
    F(X509_STORE_add_cert)                                                                                   \
    F(X509_STORE_add_crl)                                                                                    \
    F(X509_STORE_CTX_new)                                                                                    \
    F(X509_STORE_CTX_free)                                                                                   \
    F(X509_STORE_CTX_init)                                                                                   \
    F(X509_STORE_CTX_set_flags)                                                                              \
    F(X509_STORE_CTX_get_error)                                                                              \
    F(X509_STORE_CTX_get0_chain)                                                                             \
    F(X509_verify_cert)

// One member per function, named as the function: c.X509_free(certificado).
struct TBibliotecaCriptografica
{
#define QUELVORA_MEMBRO_CRIPTOGRAFICO(nome) decltype(&::nome) nome = nullptr;
    QUELVORA_FUNCOES_CRIPTOGRAFICAS(QUELVORA_MEMBRO_CRIPTOGRAFICO)
#undef QUELVORA_MEMBRO_CRIPTOGRAFICO
};

// The library's system name, as the dynamic loader looks it up.
inline constexpr const char *NomeBibliotecaCriptografica = "libcrypto.so.3";

// The library could not be loaded or lacks one of the functions. The message is a clause meant to follow a
// caller's "Não foi possível ...: " (data protection, signature checks and the HTTP transport each word their
// own sentence around it).
QUELVORA_DECLARAR_EXCECAO(EBibliotecaCriptografica, Exception);

// libcrypto loaded, its functions resolved and the library started: once per process, by whichever thread
// asks first while the others wait. A library that cannot be loaded or lacks one of the functions raises
// EBibliotecaCriptografica on this call and on every later one; the process never retries.
//
// The start settles, for the whole process, what the library keeps in memory: its table of error reason
// texts is never loaded (about half a megabyte of the library's pages and heap). The program shows none of
// those texts: the HTTP client turns every TLS failure into a message of its own, and the platform reports
// OpenSSL failures by code. A failure that still carries the library's text reads
// "error:<code>:lib(<n>)::reason(<n>)", which names the same reason. Only the first start of the library
// counts, so nothing may use it before this table: libcurl, which brings the library along and starts it with
// the texts, loads the table first (framework/http/biblioteca_curl.cpp).
const TBibliotecaCriptografica &BibliotecaCriptografica();

// The same steps for a library of another name (tests use it to see the failures worded).
TBibliotecaCriptografica CarregarBibliotecaCriptografica(const char *ANome);

// Loads the table when not loaded yet and answers whether the library runs without its error reason texts:
// false when something started it with them before the table did.
bool BibliotecaCriptograficaSemTextosDeErro();
