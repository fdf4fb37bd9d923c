#pragma once

#include <QByteArray>
#include <QList>

#include <memory>

// A throw-away certificate authority for TLS tests. Keys and certificates are made when the test runs, so
// nothing in the tree can expire or leak a usable private key. EC P-256 keys, SHA-256 signatures, valid from
// an hour ago (tolerates clock skew between the test and the verifier) to a day ahead.

struct TCertificadoServidorTeste
{
    QByteArray CertificadoPEM;
    QByteArray ChavePrivadaPEM; // PKCS #8, unencrypted
};

class TAutoridadeCertificadoraTeste final
{
public:
    TAutoridadeCertificadoraTeste();
    ~TAutoridadeCertificadoraTeste();

    TAutoridadeCertificadoraTeste(const TAutoridadeCertificadoraTeste &) = delete;
    TAutoridadeCertificadoraTeste &operator=(const TAutoridadeCertificadoraTeste &) = delete;

    // The self-signed CA certificate, for the client's trust file.
    QByteArray CertificadoPEM() const;

    // A TLS server certificate issued by this CA. Names that parse as IP addresses become IP entries of
    // subjectAltName, the others DNS entries; nothing else is trusted for the host name.
    TCertificadoServidorTeste EmitirCertificadoServidor(const QList<QByteArray> &ANomesHost) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
