#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Linux stand-ins for Windows' signature services, on OpenSSL: the signed-message functions (a PKCS #7 signed
// manifest), the Authenticode trust provider (a PE file's certificate table) and the chain engine. Trust
// comes only from one dedicated folder of code-signing roots and their CRLs, never from the TLS bundle, and
// fails closed: a missing or empty folder trusts nothing, and a certificate whose issuer has no CRL there is
// refused. Results are Windows-style codes, so the messages that show them read the same on both systems.
// The checks load OpenSSL on their first call (platform/biblioteca_criptografica.h); each raises
// EBibliotecaCriptografica when the library cannot be loaded.

// Codes of the trust provider and the chain policy (their Windows names in the comments).
inline constexpr quint32 CAssinaturaAusente = 0x800B0100u;                // TRUST_E_NOSIGNATURE
inline constexpr quint32 CAssinaturaFormatoDesconhecido = 0x800B0003u;    // TRUST_E_SUBJECT_FORM_UNKNOWN
inline constexpr quint32 CAssinaturaResumoDiferente = 0x80096010u;        // TRUST_E_BAD_DIGEST
inline constexpr quint32 CAssinaturaAlgoritmoRecusado = 0x80090008u;      // NTE_BAD_ALGID
inline constexpr quint32 CCertificadoRaizNaoConfiavel = 0x800B0109u;      // CERT_E_UNTRUSTEDROOT
inline constexpr quint32 CCertificadoVencido = 0x800B0101u;               // CERT_E_EXPIRED
inline constexpr quint32 CCertificadoRevogado = 0x80092010u;              // CRYPT_E_REVOKED
inline constexpr quint32 CCertificadoRevogacaoDesconhecida = 0x80092012u; // CRYPT_E_NO_REVOCATION_CHECK
inline constexpr quint32 CCertificadoRevogacaoIndisponivel = 0x80092013u; // CRYPT_E_REVOCATION_OFFLINE
inline constexpr quint32 CCertificadoUsoIncorreto = 0x800B0110u;          // CERT_E_WRONG_USAGE
inline constexpr quint32 CCertificadoAssinaturaFraca = 0x80096004u;       // TRUST_E_CERT_SIGNATURE
inline constexpr quint32 CCertificadoCadeiaInvalida = 0x800B010Au;        // CERT_E_CHAINING

// The folder of trusted code-signing roots and CRLs (PEM or DER files): "/etc/quelvora/confianca-assinaturas"
// unless code chose another. Only code can change it (tests do); no switch or environment variable reaches
// it.
QString PastaConfiancaAssinaturas();
void DefinirPastaConfiancaAssinaturas(const QString &APasta);

// The signer's certificate and the other certificates the signature carries, DER-encoded.
struct TCertificadosAssinante
{
    QByteArray Certificado;
    QList<QByteArray> Adicionais;
};

enum class TSituacaoMensagemAssinada
{
    NaoInterpretada,    // not a PKCS #7 signed message
    AssinanteNaoUnico,  // QuantidadeAssinantes says how many
    SemConteudo,        // detached, or the embedded content is empty
    AssinaturaInvalida, // the signature does not verify, is not strong (SHA-2, RSA 2048 / EC 256 bits), or
                        // the content is larger than the limit
    Verificada
};

struct TMensagemAssinada
{
    TSituacaoMensagemAssinada Situacao = TSituacaoMensagemAssinada::NaoInterpretada;
    int QuantidadeAssinantes = 0;
    QByteArray Conteudo;
    TCertificadosAssinante Assinante;
};

// Decodes and verifies the signature of a signed message (not its chain: VerificarCadeiaAssinaturaCodigo).
TMensagemAssinada VerificarMensagemAssinada(const QByteArray &ABlob, qint64 ALimiteConteudo);

// The chain of AAssinante up to a root of the trust folder, at the current time: revocation of every
// certificate below the root by the folder's CRLs, the code-signing usage (1.3.6.1.5.5.7.3.3) on the signer
// and on every certificate that restricts its usages, and strong keys and SHA-2 signatures throughout. 0 when
// it is accepted, else one of the codes above.
quint32 VerificarCadeiaAssinaturaCodigo(const TCertificadosAssinante &AAssinante);

// The organisation (O, 2.5.4.10) of a DER certificate's subject; empty when it has none or cannot be read.
QString OrganizacaoDoCertificado(const QByteArray &ACertificadoDER);

struct TAssinaturaAuthenticode
{
    quint32 Resultado = CAssinaturaAusente; // 0 when the file's signature and chain were accepted
    QString AlgoritmoResumoAssinante; // object identifier of the signer's digest ("2.16.840.1.101.3.4.2.1")
    TCertificadosAssinante Assinante;
};

// The Authenticode signature of a PE file: the first entry of its certificate table, the image digest
// recomputed and compared, the signature verified, then the chain as above. MD2 and MD4 are refused.
TAssinaturaAuthenticode VerificarAuthenticode(const QString &ACaminho);
// The same over an image in memory (what the file reader feeds it).
TAssinaturaAuthenticode VerificarAuthenticodeDeImagem(const QByteArray &AImagem);
