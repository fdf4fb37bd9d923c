#pragma once

#include "platform/liberador_openssl.h"

#include <QByteArray>
#include <QList>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

// A throw-away certificate authority for the loopback TLS servers (the tests' fake and the API simulator's
// download server). Keys and certificates are made when the program runs and live only in its memory, so
// nothing in the tree can expire or leak a usable private key. EC P-256 keys, SHA-256 signatures, valid from
// an hour ago (tolerates clock skew between the server and the verifier) to a day ahead.

struct TCertificadoServidorLocal
{
    QByteArray CertificadoPEM;
    QByteArray ChavePrivadaPEM; // PKCS #8, unencrypted
};

// A server certificate and its key read back into OpenSSL's objects, as a TLS server's context takes them.
struct TCertificadoServidorCarregado
{
    std::unique_ptr<X509, TLiberadorOpenSSL<X509_free>> Certificado;
    std::unique_ptr<EVP_PKEY, TLiberadorOpenSSL<EVP_PKEY_free>> Chave;
};

// Raises Exception when either PEM does not read.
TCertificadoServidorCarregado CarregarCertificadoServidor(const TCertificadoServidorLocal &ACertificado);

class TAutoridadeCertificadoraLocal final
{
public:
    TAutoridadeCertificadoraLocal();
    ~TAutoridadeCertificadoraLocal();

    TAutoridadeCertificadoraLocal(const TAutoridadeCertificadoraLocal &) = delete;
    TAutoridadeCertificadoraLocal &operator=(const TAutoridadeCertificadoraLocal &) = delete;

    // The self-signed CA certificate, for the client's trust file.
    QByteArray CertificadoPEM() const;

    // A TLS server certificate issued by this CA. Names that parse as IP addresses become IP entries of
    // subjectAltName, the others DNS entries; nothing else is trusted for the host name.
    TCertificadoServidorLocal EmitirCertificadoServidor(const QList<QByteArray> &ANomesHost) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
