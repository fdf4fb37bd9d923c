/*
 * Builds a certificate authority in memory and uses it to issue TLS server certificates, handing
 * them out as PEM. The constructor makes the CA key and its self-signed certificate; each issue
 * then makes a fresh key, fills a certificate through the same helpers and signs it with the CA
 * key. OpenSSL objects are held by owning pointers, and failed calls become exceptions through
 * Exigir. Extensions must be added before signing, because the signature covers them.
 * CarregarCertificadoServidor goes the other way, from PEM back to OpenSSL objects, and needs no
 * authority.
 */
#include "tools/support/autoridade_certificadora_local.h"

#include "framework/base/excecoes.h"
#include "platform/liberador_openssl.h"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

using TChave = std::unique_ptr<EVP_PKEY, TLiberadorOpenSSL<EVP_PKEY_free>>;
using TCertificado = std::unique_ptr<X509, TLiberadorOpenSSL<X509_free>>;
using TBio = std::unique_ptr<BIO, TLiberadorOpenSSL<BIO_free>>;
using TNumeroGrande = std::unique_ptr<BIGNUM, TLiberadorOpenSSL<BN_free>>;
using TExtensao = std::unique_ptr<X509_EXTENSION, TLiberadorOpenSSL<X509_EXTENSION_free>>;
using TNomesGerais = std::unique_ptr<GENERAL_NAMES, TLiberadorOpenSSL<GENERAL_NAMES_free>>;
using TNomeGeral = std::unique_ptr<GENERAL_NAME, TLiberadorOpenSSL<GENERAL_NAME_free>>;

// The OpenSSL error queue is per thread; it is emptied here so the next failure reports its own cause.
[[noreturn]] void FalharOpenSSL(const char *AEtapa)
{
    // ERR_get_error takes the oldest queued error, the one nearest the root cause. The text is cut
    // to fit the 256 bytes, terminator included.
    char LTexto[256] = {};
    ERR_error_string_n(ERR_get_error(), LTexto, sizeof(LTexto));
    ERR_clear_error();
    throw Exception(QStringLiteral("Autoridade certificadora local: %1 falhou (%2).")
                        .arg(QString::fromLatin1(AEtapa), QString::fromLatin1(LTexto)));
}

void Exigir(bool ACondicao, const char *AEtapa)
{
    // OpenSSL has no single success value, so callers spell out the comparison for each function:
    // == 1, > 0 or != nullptr.
    if (!ACondicao)
        FalharOpenSSL(AEtapa);
}

TChave GerarChave()
{
    TChave LChave(EVP_EC_gen("P-256"));
    Exigir(LChave != nullptr, "EVP_EC_gen");
    return LChave;
}

QByteArray TextoDoBio(BIO *ABio)
{
    // The memory still belongs to the BIO. QByteArray copies it, so the result stays valid after
    // the BIO is freed.
    BUF_MEM *LMemoria = nullptr;
    BIO_get_mem_ptr(ABio, &LMemoria);
    return QByteArray(LMemoria->data, static_cast<qsizetype>(LMemoria->length));
}

void AdicionarExtensao(X509 *ACertificado, X509V3_CTX *AContexto, int ANid, const char *AValor)
{
    // AContexto supplies the issuer and subject that values such as "hash" and "keyid:always" are
    // computed from. X509_add_ext stores a copy, so LExtensao still frees its own object; -1
    // appends at the end.
    TExtensao LExtensao(X509V3_EXT_nconf_nid(nullptr, AContexto, ANid, AValor));
    Exigir(LExtensao != nullptr, "X509V3_EXT_nconf_nid");
    Exigir(X509_add_ext(ACertificado, LExtensao.get(), -1) == 1, "X509_add_ext");
}

// Built entry by entry rather than from a "DNS:a,IP:b" string, so a name is never reinterpreted.
void AdicionarNomesAlternativos(X509 *ACertificado, const QList<QByteArray> &ANomesHost)
{
    TNomesGerais LNomes(sk_GENERAL_NAME_new_null());
    Exigir(LNomes != nullptr, "sk_GENERAL_NAME_new_null");
    for (const QByteArray &LNome : ANomesHost) {
        TNomeGeral LGeral(GENERAL_NAME_new());
        Exigir(LGeral != nullptr, "GENERAL_NAME_new");
        if (ASN1_OCTET_STRING *LEndereco = a2i_IPADDRESS(LNome.constData())) {
            // set0 hands the value over to LGeral, which frees it from here on.
            GENERAL_NAME_set0_value(LGeral.get(), GEN_IPADD, LEndereco);
        } else {
            // Not being an address is no failure here, so whatever the attempt left in the queue
            // must not be reported as the cause of a later one.
            ERR_clear_error();
            ASN1_IA5STRING *LDns = ASN1_IA5STRING_new();
            Exigir(LDns != nullptr, "ASN1_IA5STRING_new");
            // LDns has no owner until set0 below, so this path must free it by hand before
            // throwing.
            if (ASN1_STRING_set(LDns, LNome.constData(), static_cast<int>(LNome.size())) != 1) {
                ASN1_IA5STRING_free(LDns);
                FalharOpenSSL("ASN1_STRING_set");
            }
            GENERAL_NAME_set0_value(LGeral.get(), GEN_DNS, LDns);
        }
        Exigir(sk_GENERAL_NAME_push(LNomes.get(), LGeral.get()) > 0, "sk_GENERAL_NAME_push");
        // Ownership moves to the list only once the push has succeeded. Releasing earlier would
        // leak the entry on failure; not releasing would free it twice.
        LGeral.release();
    }
    // The list is encoded into the certificate and stays ours to free. The 0 marks the extension
    // as not critical, and X509V3_ADD_DEFAULT refuses a second one of the same kind.
    Exigir(X509_add1_ext_i2d(ACertificado, NID_subject_alt_name, LNomes.get(), 0, X509V3_ADD_DEFAULT) == 1,
           "X509_add1_ext_i2d");
}

// Fields common to the CA and the server certificate. AEmissor null means self-signed.
TCertificado NovoCertificado(EVP_PKEY *AChavePublica, const QByteArray &ANomeComum, X509 *AEmissor)
{
    TCertificado LCertificado(X509_new());
    Exigir(LCertificado != nullptr, "X509_new");
    X509 *LX = LCertificado.get();
    Exigir(X509_set_version(LX, X509_VERSION_3) == 1, "X509_set_version");

    // Random positive serial: two runs never issue the same issuer/serial pair.
    TNumeroGrande LSerie(BN_new());
    // At most 127 random bits leave the top bit of a 16-byte integer clear, so the encoding needs
    // no extra leading zero byte.
    Exigir(LSerie != nullptr && BN_rand(LSerie.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1,
           "BN_rand");
    Exigir(BN_to_ASN1_INTEGER(LSerie.get(), X509_get_serialNumber(LX)) != nullptr, "BN_to_ASN1_INTEGER");

    Exigir(X509_gmtime_adj(X509_getm_notBefore(LX), -60 * 60) != nullptr, "X509_gmtime_adj");
    Exigir(X509_gmtime_adj(X509_getm_notAfter(LX), 24 * 60 * 60) != nullptr, "X509_gmtime_adj");
    Exigir(X509_set_pubkey(LX, AChavePublica) == 1, "X509_set_pubkey");

    // This points into the certificate itself, so entries added through it need no later set call.
    X509_NAME *LSujeito = X509_get_subject_name(LX);
    // The first -1 lets OpenSSL measure the literal; the second, with the final 0, appends the
    // entry as a new component, so O comes before CN.
    Exigir(X509_NAME_add_entry_by_txt(LSujeito, "O", MBSTRING_UTF8,
                                      reinterpret_cast<const unsigned char *>("Quelvora Local"), -1, -1,
                                      0) == 1,
           "X509_NAME_add_entry_by_txt");
    Exigir(X509_NAME_add_entry_by_txt(LSujeito, "CN", MBSTRING_UTF8,
                                      reinterpret_cast<const unsigned char *>(ANomeComum.constData()),
                                      static_cast<int>(ANomeComum.size()), -1, 0) == 1,
           "X509_NAME_add_entry_by_txt");
    // The name is copied, so for a self-signed certificate this must follow both subject entries.
    // Verifiers match a certificate's issuer to the CA's subject, which is why the CA's own name
    // is taken here.
    Exigir(X509_set_issuer_name(LX, AEmissor ? X509_get_subject_name(AEmissor) : LSujeito) == 1,
           "X509_set_issuer_name");
    return LCertificado;
}

QByteArray CertificadoEmPEM(X509 *ACertificado)
{
    TBio LBio(BIO_new(BIO_s_mem()));
    Exigir(LBio != nullptr && PEM_write_bio_X509(LBio.get(), ACertificado) == 1, "PEM_write_bio_X509");
    return TextoDoBio(LBio.get());
}

} // namespace

struct TAutoridadeCertificadoraLocal::TImpl
{
    TChave FChave;
    TCertificado FCertificado;
};

TAutoridadeCertificadoraLocal::TAutoridadeCertificadoraLocal()
    : FImpl(std::make_unique<TImpl>())
{
    // The key comes first because the certificate embeds its public half.
    FImpl->FChave = GerarChave();
    FImpl->FCertificado = NovoCertificado(FImpl->FChave.get(), "Quelvora Local CA", nullptr);
    X509 *LX = FImpl->FCertificado.get();

    X509V3_CTX LContexto;
    X509V3_set_ctx_nodb(&LContexto);
    // Issuer and subject are the same certificate, as the CA signs itself.
    X509V3_set_ctx(&LContexto, LX, LX, nullptr, nullptr, 0);
    AdicionarExtensao(LX, &LContexto, NID_basic_constraints, "critical,CA:TRUE");
    AdicionarExtensao(LX, &LContexto, NID_key_usage, "critical,keyCertSign,cRLSign");
    // The identifier is a hash of the public key, already set by NovoCertificado. Server
    // certificates need it for their authority key identifier.
    AdicionarExtensao(LX, &LContexto, NID_subject_key_identifier, "hash");
    // X509_sign returns the signature's length, hence > 0 instead of == 1.
    Exigir(X509_sign(LX, FImpl->FChave.get(), EVP_sha256()) > 0, "X509_sign");
}

// Defined here because destroying FImpl needs the complete TImpl, which the header only declares.
TAutoridadeCertificadoraLocal::~TAutoridadeCertificadoraLocal() = default;

QByteArray TAutoridadeCertificadoraLocal::CertificadoPEM() const
{
    return CertificadoEmPEM(FImpl->FCertificado.get());
}

TCertificadoServidorLocal
TAutoridadeCertificadoraLocal::EmitirCertificadoServidor(const QList<QByteArray> &ANomesHost) const
{
    // The first name also becomes the certificate's common name, so at least one is required.
    if (ANomesHost.isEmpty())
        throw EArgumentException(QStringLiteral("ANomesHost"));

    TChave LChave = GerarChave();
    TCertificado LCertificado = NovoCertificado(LChave.get(), ANomesHost.first(), FImpl->FCertificado.get());
    X509 *LX = LCertificado.get();

    X509V3_CTX LContexto;
    X509V3_set_ctx_nodb(&LContexto);
    // Unlike in the constructor, the issuer is the CA and the subject the new certificate, so the
    // two key identifiers below come from different keys.
    X509V3_set_ctx(&LContexto, FImpl->FCertificado.get(), LX, nullptr, nullptr, 0);
    AdicionarExtensao(LX, &LContexto, NID_basic_constraints, "critical,CA:FALSE");
    AdicionarExtensao(LX, &LContexto, NID_key_usage, "critical,digitalSignature");
    AdicionarExtensao(LX, &LContexto, NID_ext_key_usage, "serverAuth");
    AdicionarExtensao(LX, &LContexto, NID_subject_key_identifier, "hash");
    // "always" makes this fail, instead of omitting the identifier, if the CA certificate had no
    // subject key identifier.
    AdicionarExtensao(LX, &LContexto, NID_authority_key_identifier, "keyid:always");
    AdicionarNomesAlternativos(LX, ANomesHost);
    // Signed with the CA's key, not with LChave, whose public half is already inside the
    // certificate.
    Exigir(X509_sign(LX, FImpl->FChave.get(), EVP_sha256()) > 0, "X509_sign");

    TBio LBioChave(BIO_new(BIO_s_mem()));
    Exigir(LBioChave != nullptr && PEM_write_bio_PrivateKey(LBioChave.get(), LChave.get(), nullptr, nullptr,
                                                            0, nullptr, nullptr) == 1,
           "PEM_write_bio_PrivateKey");

    TCertificadoServidorLocal LResultado;
    LResultado.CertificadoPEM = CertificadoEmPEM(LX);
    LResultado.ChavePrivadaPEM = TextoDoBio(LBioChave.get());
    return LResultado;
}

TCertificadoServidorCarregado CarregarCertificadoServidor(const TCertificadoServidorLocal &ACertificado)
{
    // BIO_new_mem_buf reads APEM in place without copying, which works because the BIO ends with
    // this call while the parsed object stands alone. A failed BIO yields null, so the Exigir
    // after each read covers both cases.
    const auto ler = [](const QByteArray &APEM, auto ALeitor) {
        const TBio bio(BIO_new_mem_buf(APEM.constData(), static_cast<int>(APEM.size())));
        return bio ? ALeitor(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    };
    TCertificadoServidorCarregado carregado;
    carregado.Certificado.reset(ler(ACertificado.CertificadoPEM, PEM_read_bio_X509));
    Exigir(carregado.Certificado != nullptr, "PEM_read_bio_X509");
    carregado.Chave.reset(ler(ACertificado.ChavePrivadaPEM, PEM_read_bio_PrivateKey));
    Exigir(carregado.Chave != nullptr, "PEM_read_bio_PrivateKey");
    return carregado;
}
