/*
 * Verifies PKCS#7 signatures through OpenSSL, in two forms: a message that carries its own
 * content, and the Authenticode signature embedded in a PE file. Both reach VerificarAssinante,
 * which checks the signature alone, and extract the signer's certificates as DER copies that
 * outlive the OpenSSL objects. The certificate chain is a separate step: the Authenticode path
 * runs it itself, while a caller of VerificarMensagemAssinada has to ask for it. The chain is
 * judged against the certificates and revocation lists of a configurable folder, read anew each
 * time. That folder's path is the shared state here, guarded by a mutex.
 */
#include "platform/assinatura_digital.h"

#include "platform/biblioteca_criptografica.h"
#include "platform/executavel_versao.h"
#include "platform/leitor_bytes.h"
#include "platform/liberador_openssl.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using TBiblioteca = TBibliotecaCriptografica;
using TBio = std::unique_ptr<BIO, TLiberadorOpenSSL<&TBiblioteca::BIO_free_all>>;
using TPKCS7 = std::unique_ptr<PKCS7, TLiberadorOpenSSL<&TBiblioteca::PKCS7_free>>;
using TX509 = std::unique_ptr<X509, TLiberadorOpenSSL<&TBiblioteca::X509_free>>;
using TX509Sig = std::unique_ptr<X509_SIG, TLiberadorOpenSSL<&TBiblioteca::X509_SIG_free>>;
using TLoja = std::unique_ptr<X509_STORE, TLiberadorOpenSSL<&TBiblioteca::X509_STORE_free>>;
using TContextoLoja = std::unique_ptr<X509_STORE_CTX, TLiberadorOpenSSL<&TBiblioteca::X509_STORE_CTX_free>>;
using TResumo = std::unique_ptr<EVP_MD_CTX, TLiberadorOpenSSL<&TBiblioteca::EVP_MD_CTX_free>>;
using TAlgoritmo = std::unique_ptr<EVP_MD, TLiberadorOpenSSL<&TBiblioteca::EVP_MD_free>>;

// The library's typed stacks (STACK_OF(X509), ...) are its one untyped stack under the header's macros; these
// stand for sk_<type>_num, sk_<type>_value and sk_<type>_pop_free.
template<typename TPilha>
int TamanhoPilha(const TPilha *APilha)
{
    // OpenSSL answers -1 for a null stack, so the loops below that run while i is less than the
    // size simply do nothing when a message has no certificates.
    return BibliotecaCriptografica().OPENSSL_sk_num(reinterpret_cast<const OPENSSL_STACK *>(APilha));
}

// The pointer is borrowed from the stack and is null when the index is out of range. TItem is not
// checked against the stack's real element type, so the caller must name the right one.
template<typename TItem, typename TPilha>
TItem *ItemPilha(const TPilha *APilha, int AIndice)
{
    return static_cast<TItem *>(
        BibliotecaCriptografica().OPENSSL_sk_value(reinterpret_cast<const OPENSSL_STACK *>(APilha), AIndice));
}

// Frees the stack and every item in it. It is only for stacks that own their items; the signers'
// stack in VerificarAssinante does not.
template<typename TItem, typename TPilha>
void LiberarPilha(TPilha *APilha, void (*ALiberarItem)(TItem *))
{
    BibliotecaCriptografica().OPENSSL_sk_pop_free(reinterpret_cast<OPENSSL_STACK *>(APilha),
                                                  reinterpret_cast<OPENSSL_sk_freefunc>(ALiberarItem));
}

// Owns the certificates as well as the stack, so whatever is pushed onto a TPilhaX509 must be
// handed over and not freed elsewhere.
struct TLiberadorPilhaX509
{
    void operator()(STACK_OF(X509) * APilha) const
    {
        LiberarPilha(APilha, BibliotecaCriptografica().X509_free);
    }
};
using TPilhaX509 = std::unique_ptr<STACK_OF(X509), TLiberadorPilhaX509>;

// PKCS7_type_is_signed, PKCS7_type_is_data and PKCS7_get_detached.
bool TipoPKCS7(int ANid, const PKCS7 *AMensagem)
{
    return BibliotecaCriptografica().OBJ_obj2nid(AMensagem->type) == ANid;
}

bool DestacadaPKCS7(PKCS7 *AMensagem)
{
    return BibliotecaCriptografica().PKCS7_ctrl(AMensagem, PKCS7_OP_GET_DETACHED_SIGNATURE, 0, nullptr) != 0;
}

// Guards GPastaConfianca, which is read and written only through the two functions below that lock
// it.
QMutex GPastaMutex;
QString GPastaConfianca = u"/etc/quelvora/confianca-assinaturas"_s;

// OpenSSL keeps its errors per thread; a verification leaves none behind for the next caller to misread.
// It loads the library's table first, so its destructor cannot raise.
struct TLimpezaErros
{
    const TBiblioteca &Cripto = BibliotecaCriptografica();
    ~TLimpezaErros() { Cripto.ERR_clear_error(); }
};

// Given a null output pointer, i2d_X509 allocates the buffer itself. The bytes are copied into the
// QByteArray and the buffer goes back to the library's own allocator. A certificate that cannot be
// encoded gives an empty array.
QByteArray ParaDER(X509 *ACertificado)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    unsigned char *dados = nullptr;
    const int tamanho = cripto.i2d_X509(ACertificado, &dados);
    if (tamanho <= 0)
        return {};
    QByteArray der(reinterpret_cast<const char *>(dados), tamanho);
    cripto.CRYPTO_free(dados, OPENSSL_FILE, OPENSSL_LINE);
    return der;
}

TX509 DeDER(const QByteArray &ADER)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    // d2i_X509 advances the pointer it receives, so it gets a local one. Bytes that do not parse
    // give null, which callers test.
    const auto *dados = reinterpret_cast<const unsigned char *>(ADER.constData());
    return TX509(cripto.d2i_X509(nullptr, &dados, ADER.size()));
}

// A DER structure that fills exactly AImagem; trailing bytes make it something else.
TPKCS7 LerPKCS7(const unsigned char *ADados, qint64 ATamanho)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    const unsigned char *cursor = ADados;
    TPKCS7 mensagem(cripto.d2i_PKCS7(nullptr, &cursor, static_cast<long>(ATamanho)));
    // The parser moves the cursor to the end of what it read: for a 900-byte structure inside a
    // 904-byte blob it stops at 900, and the message is dropped.
    if (mensagem != nullptr && cursor != ADados + ATamanho)
        mensagem.reset();
    // The type must be settled here, because callers go on to read d.sign, which is valid only for
    // signed data.
    if (mensagem != nullptr && !TipoPKCS7(NID_pkcs7_signed, mensagem.get()))
        mensagem.reset();
    return mensagem;
}

// The final argument 1 asks for the dotted numeric form even when the library knows a name for the
// object, so the result can be compared with a literal identifier. A failure gives an empty text.
QString OID(const ASN1_OBJECT *AObjeto)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    char texto[128] = {};
    if (cripto.OBJ_obj2txt(texto, sizeof(texto), AObjeto, 1) <= 0)
        return {};
    return QString::fromLatin1(texto);
}

// Other digests are refused, and so is NID_undef, so an algorithm that could not be determined
// counts as a refusal.
bool EhResumoSHA2(int ANid)
{
    return ANid == NID_sha256 || ANid == NID_sha384 || ANid == NID_sha512;
}

// Strong keys: RSA of at least 2048 bits or an elliptic curve of at least 256 bits.
bool ChaveForte(X509 *ACertificado)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    // The key is borrowed from the certificate and must not be freed.
    EVP_PKEY *chave = cripto.X509_get0_pubkey(ACertificado);
    if (chave == nullptr)
        return false;
    const int bits = cripto.EVP_PKEY_get_bits(chave);
    switch (cripto.EVP_PKEY_get_base_id(chave)) {
    case EVP_PKEY_RSA:
        return bits >= 2048;
    case EVP_PKEY_EC:
        return bits >= 256;
    // Key types other than RSA and elliptic curves are refused whatever their size, because bit
    // counts of different families cannot be compared.
    default:
        return false;
    }
}

// Splits the message's certificates into the signer's own and the others. The others are kept
// because they may hold the intermediates needed to build the chain later. The signer is left out
// of them by comparison, since it sits in the same stack.
TCertificadosAssinante CertificadosDe(PKCS7 *AMensagem, X509 *AAssinante)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    TCertificadosAssinante certificados;
    certificados.Certificado = ParaDER(AAssinante);
    STACK_OF(X509) *todos = AMensagem->d.sign->cert;
    for (int i = 0; i < TamanhoPilha(todos); ++i) {
        X509 *certificado = ItemPilha<X509>(todos, i);
        if (cripto.X509_cmp(certificado, AAssinante) != 0)
            certificados.Adicionais.append(ParaDER(certificado));
    }
    return certificados;
}

// The signature of signer 0 over AConteudo, its signed attributes included; the signer's certificate must
// travel in the message. On success ASigner is that certificate (owned by the message).
bool VerificarAssinante(PKCS7 *AMensagem, const QByteArray &AConteudo, X509 *&AAssinante)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    TBio conteudo(cripto.BIO_new_mem_buf(AConteudo.constData(), static_cast<int>(AConteudo.size())));
    // PKCS7_NOVERIFY leaves the certificate chain out of this call, which is why no store is
    // given; VerificarCadeiaAssinaturaCodigo judges the chain. The signature itself is still
    // checked against the content passed in.
    if (conteudo == nullptr || cripto.PKCS7_verify(AMensagem, nullptr, nullptr, conteudo.get(), nullptr,
                                                   PKCS7_NOVERIFY | PKCS7_BINARY) != 1)
        return false;
    STACK_OF(X509) *assinantes = cripto.PKCS7_get0_signers(AMensagem, nullptr, 0);
    // Exactly one signer is accepted, so there is no doubt about whose certificate is returned.
    if (assinantes == nullptr || TamanhoPilha(assinantes) != 1) {
        cripto.OPENSSL_sk_free(reinterpret_cast<OPENSSL_STACK *>(assinantes));
        return false;
    }
    AAssinante = ItemPilha<X509>(assinantes, 0);
    // Only the stack is freed. Its certificates belong to the message, so AAssinante stays valid
    // as long as the message does and must not be freed by the caller.
    cripto.OPENSSL_sk_free(reinterpret_cast<OPENSSL_STACK *>(assinantes));
    return true;
}

// Reads the digest algorithm of signer 0. The message must have at least one signer; both
// verifications check the count before calling.
int NidResumoAssinante(PKCS7 *AMensagem)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    PKCS7_SIGNER_INFO *informacao = ItemPilha<PKCS7_SIGNER_INFO>(cripto.PKCS7_get_signer_info(AMensagem), 0);
    X509_ALGOR *resumo = nullptr;
    cripto.PKCS7_SIGNER_INFO_get0_algs(informacao, nullptr, &resumo, nullptr);
    return resumo == nullptr ? NID_undef : cripto.OBJ_obj2nid(resumo->algorithm);
}

// Every certificate and CRL of the trust folder. Unreadable files add nothing (the chain then fails).
TLoja LojaConfianca()
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    TLoja loja(cripto.X509_STORE_new());
    const QDir pasta(PastaConfiancaAssinaturas());
    // Sorting by name makes the loading order the same on each run, and subfolders are not
    // entered.
    for (const QFileInfo &item : pasta.entryInfoList(QDir::Files | QDir::Readable, QDir::Name)) {
        QFile arquivo(item.absoluteFilePath());
        // Files above 16 MiB are passed over, as are those that cannot be opened.
        if (item.size() > 16 * 1024 * 1024 || !arquivo.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = arquivo.readAll();
        // The content decides the format, not the file name: with a PEM marker the file may hold
        // many certificates and lists, otherwise it is read as a single DER object.
        if (bytes.contains("-----BEGIN")) {
            TBio bio(cripto.BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size())));
            STACK_OF(X509_INFO) *itens = cripto.PEM_X509_INFO_read_bio(bio.get(), nullptr, nullptr, nullptr);
            for (int i = 0; i < TamanhoPilha(itens); ++i) {
                X509_INFO *info = ItemPilha<X509_INFO>(itens, i);
                // One entry may hold a certificate, a revocation list or both, so the two are
                // tested independently. The store takes its own reference, which is why the
                // entries can be freed after the loop.
                if (info->x509 != nullptr)
                    cripto.X509_STORE_add_cert(loja.get(), info->x509);
                if (info->crl != nullptr)
                    cripto.X509_STORE_add_crl(loja.get(), info->crl);
            }
            LiberarPilha(itens, cripto.X509_INFO_free);
        } else {
            const auto *dados = reinterpret_cast<const unsigned char *>(bytes.constData());
            if (X509 *certificado = cripto.d2i_X509(nullptr, &dados, bytes.size())) {
                cripto.X509_STORE_add_cert(loja.get(), certificado);
                cripto.X509_free(certificado);
            } else {
                // The pointer is set back to the start before the bytes are tried as a revocation
                // list, since the parser may have moved it.
                dados = reinterpret_cast<const unsigned char *>(bytes.constData());
                if (X509_CRL *lista = cripto.d2i_X509_CRL(nullptr, &dados, bytes.size())) {
                    cripto.X509_STORE_add_crl(loja.get(), lista);
                    cripto.X509_CRL_free(lista);
                }
            }
        }
        // Trying a file as the wrong kind leaves errors queued, so they are cleared before the
        // next file.
        cripto.ERR_clear_error();
    }
    return loja;
}

// Groups OpenSSL's chain errors into the codes callers know. No usable revocation list (unknown)
// is kept apart from a list outside its validity dates (unavailable). Errors not named here fall
// to the invalid chain code, so a new one is never taken for success.
quint32 CodigoDoErroCadeia(int AErro)
{
    switch (AErro) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return CCertificadoVencido;
    case X509_V_ERR_CERT_REVOKED:
        return CCertificadoRevogado;
    case X509_V_ERR_UNABLE_TO_GET_CRL:
    case X509_V_ERR_UNABLE_TO_GET_CRL_ISSUER:
    case X509_V_ERR_CRL_SIGNATURE_FAILURE:
    case X509_V_ERR_UNABLE_TO_DECRYPT_CRL_SIGNATURE:
        return CCertificadoRevogacaoDesconhecida;
    case X509_V_ERR_CRL_HAS_EXPIRED:
    case X509_V_ERR_CRL_NOT_YET_VALID:
        return CCertificadoRevogacaoIndisponivel;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_CERT_UNTRUSTED:
        return CCertificadoRaizNaoConfiavel;
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
    case X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE:
        return CCertificadoAssinaturaFraca;
    default:
        return CCertificadoCadeiaInvalida;
    }
}

// Checks the extended key usage. The signer's certificate (AExigirUso true) must name code signing
// explicitly. For the certificates above it, a missing extension means no restriction, and "any
// usage" is accepted too.
bool PermiteAssinaturaCodigo(X509 *ACertificado, bool AExigirUso)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    if ((cripto.X509_get_extension_flags(ACertificado) & EXFLAG_XKUSAGE) == 0)
        return !AExigirUso;
    const uint32_t usos = cripto.X509_get_extended_key_usage(ACertificado);
    return (usos & XKU_CODE_SIGN) != 0 || (!AExigirUso && (usos & XKU_ANYEKU) != 0);
}

// The image digest of a PE file: everything before the certificate table except the checksum and the
// certificate table's directory entry.
struct TLeiautePE
{
    qint64 PosicaoSomaVerificacao = 0;
    qint64 PosicaoDiretorioCertificados = 0;
    quint32 PosicaoCertificados = 0;
    quint32 TamanhoCertificados = 0;
};

// Gets the positions the digest needs from the PE headers. Directory 4 is the certificate table,
// and unlike the other directories its address is a position in the file. Each directory entry is
// two 32-bit values, address then size, hence the + 4.
bool LerLeiautePE(const QByteArray &AImagem, TLeiautePE &ALeiaute)
{
    TCabecalhosPE cabecalhos;
    if (!LerCabecalhosPE(AImagem, cabecalhos))
        return false;
    const TLeitorBytes leitor(AImagem);
    ALeiaute.PosicaoSomaVerificacao = cabecalhos.PosicaoSomaVerificacao;
    ALeiaute.PosicaoDiretorioCertificados = cabecalhos.PosicaoDiretorio(4);
    return ALeiaute.PosicaoDiretorioCertificados >= 0 &&
           leitor.U32(ALeiaute.PosicaoDiretorioCertificados, ALeiaute.PosicaoCertificados) &&
           leitor.U32(ALeiaute.PosicaoDiretorioCertificados + 4, ALeiaute.TamanhoCertificados);
}

// Hashes three ranges, skipping the 4 bytes of the checksum and the 8 bytes of the directory
// entry, both of which change when a file is signed. With the checksum at 216, the entry at 296
// and the table at 10000, it covers 0 to 215, 220 to 295 and 304 to 9999. The caller must already
// have checked that the table starts at or after the end of the entry, or the last length would be
// negative. Failure gives an empty array.
QByteArray ResumoImagem(const QByteArray &AImagem, const TLeiautePE &ALeiaute, const EVP_MD *AAlgoritmo)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    TResumo contexto(cripto.EVP_MD_CTX_new());
    if (contexto == nullptr || cripto.EVP_DigestInit_ex(contexto.get(), AAlgoritmo, nullptr) != 1)
        return {};
    const char *dados = AImagem.constData();
    const qint64 fim = ALeiaute.PosicaoCertificados;
    const bool ok = cripto.EVP_DigestUpdate(contexto.get(), dados, ALeiaute.PosicaoSomaVerificacao) == 1 &&
                    cripto.EVP_DigestUpdate(contexto.get(), dados + ALeiaute.PosicaoSomaVerificacao + 4,
                                            ALeiaute.PosicaoDiretorioCertificados -
                                                ALeiaute.PosicaoSomaVerificacao - 4) == 1 &&
                    cripto.EVP_DigestUpdate(contexto.get(), dados + ALeiaute.PosicaoDiretorioCertificados + 8,
                                            fim - ALeiaute.PosicaoDiretorioCertificados - 8) == 1;
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (!ok || cripto.EVP_DigestFinal_ex(contexto.get(), resumo, &tamanho) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char *>(resumo), tamanho);
}

// The bytes inside a DER element's header (what Authenticode signs of the indirect data).
bool ConteudoDER(const unsigned char *AInicio, long ATamanho, const unsigned char *&AConteudo,
                 long &ATamanhoConteudo)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    const unsigned char *cursor = AInicio;
    int etiqueta = 0;
    int classe = 0;
    // ASN1_get_object moves the cursor past the header and reports an error through bit 0x80.
    if (cripto.ASN1_get_object(&cursor, &ATamanhoConteudo, &etiqueta, &classe, ATamanho) & 0x80)
        return false;
    // Header and content must fill the given range exactly: an element of 5 bytes with a header of
    // 2 must declare a length of 3.
    if (cursor + ATamanhoConteudo != AInicio + ATamanho)
        return false;
    AConteudo = cursor;
    return true;
}

// NID_undef stands both for an identifier the library does not know and for a signer whose digest
// algorithm could not be read, so neither goes further.
bool AlgoritmoRecusado(int ANid)
{
    return ANid == NID_md2 || ANid == NID_md4 || ANid == NID_undef;
}

} // namespace

QString PastaConfiancaAssinaturas()
{
    // The copy is made under the lock, so the caller can use it while another thread sets a new
    // folder.
    QMutexLocker bloqueio(&GPastaMutex);
    return GPastaConfianca;
}

// Takes effect from the next chain verification, because the folder is read each time and nothing
// is cached.
void DefinirPastaConfiancaAssinaturas(const QString &APasta)
{
    QMutexLocker bloqueio(&GPastaMutex);
    GPastaConfianca = APasta;
}

// Answers in steps from coarse to fine: structure, number of signers, presence of content, then
// the signature. Conteudo and Assinante are filled only when the situation is Verificada, so they
// stay empty after any failure.
TMensagemAssinada VerificarMensagemAssinada(const QByteArray &ABlob, qint64 ALimiteConteudo)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    // Declared before the OpenSSL objects so that it is destroyed after them and also clears
    // errors raised while they are freed.
    TLimpezaErros limpeza;
    TMensagemAssinada resultado;
    const TPKCS7 mensagem =
        LerPKCS7(reinterpret_cast<const unsigned char *>(ABlob.constData()), ABlob.size());
    if (mensagem == nullptr)
        return resultado;
    resultado.QuantidadeAssinantes = TamanhoPilha(cripto.PKCS7_get_signer_info(mensagem.get()));
    if (resultado.QuantidadeAssinantes != 1) {
        resultado.Situacao = TSituacaoMensagemAssinada::AssinanteNaoUnico;
        return resultado;
    }
    PKCS7 *conteudo = mensagem->d.sign->contents;
    if (DestacadaPKCS7(mensagem.get()) || !TipoPKCS7(NID_pkcs7_data, conteudo) ||
        conteudo->d.data == nullptr || conteudo->d.data->length == 0) {
        // A message of plain data that is detached or empty has no content; any other content type
        // is reported as an invalid signature.
        resultado.Situacao = TipoPKCS7(NID_pkcs7_data, conteudo)
                                 ? TSituacaoMensagemAssinada::SemConteudo
                                 : TSituacaoMensagemAssinada::AssinaturaInvalida;
        return resultado;
    }
    // Set ahead of the checks that follow, so each early return below already carries the right
    // answer.
    resultado.Situacao = TSituacaoMensagemAssinada::AssinaturaInvalida;
    // The limit is tested before the content is copied. Content of exactly ALimiteConteudo bytes
    // is still accepted.
    if (conteudo->d.data->length > ALimiteConteudo)
        return resultado;
    // The same copy is verified and then returned, so the caller receives exactly the bytes the
    // signature covers.
    const QByteArray dados(reinterpret_cast<const char *>(conteudo->d.data->data), conteudo->d.data->length);
    X509 *assinante = nullptr;
    // The order matters: assinante is set only when VerificarAssinante succeeds, and ChaveForte
    // reads it.
    if (!VerificarAssinante(mensagem.get(), dados, assinante) ||
        !EhResumoSHA2(NidResumoAssinante(mensagem.get())) || !ChaveForte(assinante))
        return resultado;
    // This speaks for the signature, the digest and the key strength, not for the chain. Who
    // signed is settled only by passing Assinante to VerificarCadeiaAssinaturaCodigo.
    resultado.Situacao = TSituacaoMensagemAssinada::Verificada;
    resultado.Conteudo = dados;
    resultado.Assinante = CertificadosDe(mensagem.get(), assinante);
    return resultado;
}

// Returns 0 when the chain is accepted, otherwise the code of the first check that failed.
// Validity dates are judged at the current time, since no other time is set in the context.
quint32 VerificarCadeiaAssinaturaCodigo(const TCertificadosAssinante &AAssinante)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    TLimpezaErros limpeza;
    const TX509 assinante = DeDER(AAssinante.Certificado);
    if (assinante == nullptr)
        return CCertificadoCadeiaInvalida;
    // These come from the message and only help to link the signer to a root; the root itself has
    // to come from the folder.
    TPilhaX509 adicionais(reinterpret_cast<STACK_OF(X509) *>(cripto.OPENSSL_sk_new_null()));
    for (const QByteArray &der : AAssinante.Adicionais) {
        // One that does not parse is skipped; if it was needed, building the chain fails. release
        // hands the certificate to the stack, whose deleter frees it.
        if (TX509 certificado = DeDER(der))
            cripto.OPENSSL_sk_push(reinterpret_cast<OPENSSL_STACK *>(adicionais.get()),
                                   certificado.release());
    }
    const TLoja loja = LojaConfianca();
    // The context borrows the store, the signer and the extra certificates, so it is declared last
    // and therefore destroyed first.
    TContextoLoja contexto(cripto.X509_STORE_CTX_new());
    if (loja == nullptr || contexto == nullptr ||
        cripto.X509_STORE_CTX_init(contexto.get(), loja.get(), assinante.get(), adicionais.get()) != 1)
        return CCertificadoCadeiaInvalida;
    // Revocation is checked for the whole chain, not just the signer, so the folder must also hold
    // a current revocation list for each issuer. Without one the verification fails instead of
    // skipping the check.
    cripto.X509_STORE_CTX_set_flags(contexto.get(), X509_V_FLAG_CRL_CHECK | X509_V_FLAG_CRL_CHECK_ALL);
    if (cripto.X509_verify_cert(contexto.get()) != 1)
        return CodigoDoErroCadeia(cripto.X509_STORE_CTX_get_error(contexto.get()));
    // The chain belongs to the context and runs from the signer at index 0 to the root at the end.
    STACK_OF(X509) *cadeia = cripto.X509_STORE_CTX_get0_chain(contexto.get());
    for (int i = 0; i < TamanhoPilha(cadeia); ++i) {
        // Only index 0, the signer, must name code signing explicitly. This loop runs in full
        // before the strength checks, so wrong usage is reported ahead of a weak signature.
        if (!PermiteAssinaturaCodigo(ItemPilha<X509>(cadeia, i), i == 0))
            return CCertificadoUsoIncorreto;
    }
    for (int i = 0; i < TamanhoPilha(cadeia); ++i) {
        X509 *certificado = ItemPilha<X509>(cadeia, i);
        int resumo = NID_undef;
        // The root's own signature is not examined, because its place in the folder is what makes
        // it accepted; its key must still be strong. In a chain of one certificate, index 0 is
        // also the root.
        const bool raiz = i == TamanhoPilha(cadeia) - 1;
        if (!ChaveForte(certificado) ||
            (!raiz && (cripto.X509_get_signature_info(certificado, &resumo, nullptr, nullptr, nullptr) != 1 ||
                       !EhResumoSHA2(resumo))))
            return CCertificadoAssinaturaFraca;
    }
    return 0;
}

// Gives an empty text when the certificate does not parse, has no organization or holds one that
// cannot be converted. No signature or chain is checked here, so the name is only what the
// certificate says.
QString OrganizacaoDoCertificado(const QByteArray &ACertificadoDER)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    TLimpezaErros limpeza;
    const TX509 certificado = DeDER(ACertificadoDER);
    if (certificado == nullptr)
        return {};
    const X509_NAME *nome = cripto.X509_get_subject_name(certificado.get());
    // Starting from -1 searches from the beginning, so the first organization is used if the
    // subject has several.
    const int indice = cripto.X509_NAME_get_index_by_NID(nome, NID_organizationName, -1);
    if (indice < 0)
        return {};
    const ASN1_STRING *valor = cripto.X509_NAME_ENTRY_get_data(cripto.X509_NAME_get_entry(nome, indice));
    unsigned char *utf8 = nullptr;
    // Converts whatever string type the certificate uses to UTF-8 in a buffer the library
    // allocates, which is why it is released with CRYPTO_free below.
    const int tamanho = cripto.ASN1_STRING_to_UTF8(&utf8, valor);
    if (tamanho < 0)
        return {};
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(utf8), tamanho);
    cripto.CRYPTO_free(utf8, OPENSSL_FILE, OPENSSL_LINE);
    return texto;
}

TAssinaturaAuthenticode VerificarAuthenticode(const QString &ACaminho)
{
    QFile arquivo(ACaminho);
    TAssinaturaAuthenticode resultado;
    // An empty file is turned away here because there would be nothing to map.
    if (!arquivo.open(QIODevice::ReadOnly) || arquivo.size() == 0) {
        resultado.Resultado = CAssinaturaFormatoDesconhecido;
        return resultado;
    }
    uchar *mapa = arquivo.map(0, arquivo.size());
    if (mapa == nullptr) {
        resultado.Resultado = CAssinaturaFormatoDesconhecido;
        return resultado;
    }
    // fromRawData does not copy, so the array is valid only while arquivo keeps the mapping. That
    // holds for this call, and the result carries its own copies of the certificates.
    return VerificarAuthenticodeDeImagem(
        QByteArray::fromRawData(reinterpret_cast<const char *>(mapa), arquivo.size()));
}

// Two links have to hold: the image must match the digest declared in the signed structure, and
// the signature must cover that structure. Only then is the signer's chain judged, and its code
// becomes the result.
TAssinaturaAuthenticode VerificarAuthenticodeDeImagem(const QByteArray &AImagem)
{
    const TBiblioteca &cripto = BibliotecaCriptografica();
    TLimpezaErros limpeza;
    TAssinaturaAuthenticode resultado;
    TLeiautePE leiaute;
    if (!LerLeiautePE(AImagem, leiaute)) {
        resultado.Resultado = CAssinaturaFormatoDesconhecido;
        return resultado;
    }
    // The table must lie after the headers' fields that the digest skips and reach the end of the file: bytes
    // after it would be covered by no signature.
    if (leiaute.TamanhoCertificados < 8 ||
        leiaute.PosicaoCertificados < leiaute.PosicaoDiretorioCertificados + 8 ||
        qint64(leiaute.PosicaoCertificados) + leiaute.TamanhoCertificados != AImagem.size()) {
        // A size of 0 means the file was never signed. A table that is there but too small,
        // misplaced or not at the end of the file is reported as a digest mismatch.
        resultado.Resultado =
            leiaute.TamanhoCertificados == 0 ? CAssinaturaAusente : CAssinaturaResumoDiferente;
        return resultado;
    }
    quint32 tamanhoEntrada = 0;
    quint32 revisaoETipo = 0;
    const TLeitorBytes leitor(AImagem);
    // The results of these two reads need no test: the checks above guarantee at least 8 bytes at
    // this position.
    leitor.U32(leiaute.PosicaoCertificados, tamanhoEntrada);
    leitor.U32(leiaute.PosicaoCertificados + 4, revisaoETipo);
    // The second word holds the revision in its low half and the type in its high half, and type 2
    // is PKCS#7 signed data: 0x00020200 shifted by 16 gives 2. The entry's length includes its own
    // 8-byte header.
    if (tamanhoEntrada < 8 || tamanhoEntrada > leiaute.TamanhoCertificados || (revisaoETipo >> 16) != 2) {
        resultado.Resultado = CAssinaturaAusente;
        return resultado;
    }
    const auto *inicio =
        reinterpret_cast<const unsigned char *>(AImagem.constData()) + leiaute.PosicaoCertificados + 8;
    // The entry is padded to eight bytes; the structure itself says where it ends.
    const unsigned char *cursor = inicio;
    TPKCS7 mensagem(cripto.d2i_PKCS7(nullptr, &cursor, tamanhoEntrada - 8));
    if (mensagem == nullptr || !TipoPKCS7(NID_pkcs7_signed, mensagem.get()) ||
        TamanhoPilha(cripto.PKCS7_get_signer_info(mensagem.get())) < 1) {
        resultado.Resultado = CAssinaturaAusente;
        return resultado;
    }
    // The signed content: SpcIndirectDataContent { data, DigestInfo } under its own object identifier.
    PKCS7 *conteudo = mensagem->d.sign->contents;
    // The content is a union, so the tag must be confirmed as a sequence before value.sequence is
    // read.
    if (conteudo == nullptr || OID(conteudo->type) != u"1.3.6.1.4.1.311.2.1.4"_s ||
        conteudo->d.other == nullptr || conteudo->d.other->type != V_ASN1_SEQUENCE) {
        resultado.Resultado = CAssinaturaAusente;
        return resultado;
    }
    const ASN1_STRING *sequencia = conteudo->d.other->value.sequence;
    const unsigned char *interno = nullptr;
    long tamanhoInterno = 0;
    // The stored string includes the sequence's own header. What lies inside is needed twice: to
    // find the declared digest and, further down, as the bytes the signature covers.
    if (!ConteudoDER(sequencia->data, sequencia->length, interno, tamanhoInterno)) {
        resultado.Resultado = CAssinaturaAusente;
        return resultado;
    }
    // Skip "data" (the first element), then read the DigestInfo.
    const unsigned char *cursorInterno = interno;
    long tamanhoPrimeiro = 0;
    int etiqueta = 0;
    int classe = 0;
    if (cripto.ASN1_get_object(&cursorInterno, &tamanhoPrimeiro, &etiqueta, &classe, tamanhoInterno) & 0x80) {
        resultado.Resultado = CAssinaturaAusente;
        return resultado;
    }
    // The cursor stands at the first element's content, so adding its length leads to the element
    // after it. If nothing follows, restante is 0 and the signature counts as absent.
    cursorInterno += tamanhoPrimeiro;
    const long restante = static_cast<long>(interno + tamanhoInterno - cursorInterno);
    // X509_SIG has the same shape as a DigestInfo, an algorithm followed by an octet string, so
    // its parser serves here.
    TX509Sig informacaoResumo(restante > 0 ? cripto.d2i_X509_SIG(nullptr, &cursorInterno, restante)
                                           : nullptr);
    if (informacaoResumo == nullptr) {
        resultado.Resultado = CAssinaturaAusente;
        return resultado;
    }
    const X509_ALGOR *algoritmoImagem = nullptr;
    const ASN1_OCTET_STRING *resumoDeclarado = nullptr;
    // Both pointers are borrowed from informacaoResumo, which must live until the comparison below
    // is done.
    cripto.X509_SIG_get0(informacaoResumo.get(), &algoritmoImagem, &resumoDeclarado);
    const int nidImagem = cripto.OBJ_obj2nid(algoritmoImagem->algorithm);
    const int nidAssinante = NidResumoAssinante(mensagem.get());
    // Filled in before the checks that follow, so the caller can name the algorithm even when the
    // result is a refusal.
    resultado.AlgoritmoResumoAssinante = OID([&] {
        X509_ALGOR *resumo = nullptr;
        cripto.PKCS7_SIGNER_INFO_get0_algs(
            ItemPilha<PKCS7_SIGNER_INFO>(cripto.PKCS7_get_signer_info(mensagem.get()), 0), nullptr, &resumo,
            nullptr);
        return resumo->algorithm;
    }());
    if (AlgoritmoRecusado(nidImagem) || AlgoritmoRecusado(nidAssinante)) {
        resultado.Resultado = CAssinaturaAlgoritmoRecusado;
        return resultado;
    }
    // An algorithm the library cannot supply gives null, then an empty digest, and ends as a
    // digest mismatch.
    TAlgoritmo algoritmo(cripto.EVP_MD_fetch(nullptr, cripto.OBJ_nid2sn(nidImagem), nullptr));
    const QByteArray resumo =
        algoritmo == nullptr ? QByteArray() : ResumoImagem(AImagem, leiaute, algoritmo.get());
    // An empty digest means the calculation failed. It is tested on its own so that it can never
    // equal a declared digest of length zero.
    if (resumo.isEmpty() || resumo != QByteArrayView(reinterpret_cast<const char *>(resumoDeclarado->data),
                                                     resumoDeclarado->length)) {
        resultado.Resultado = CAssinaturaResumoDiferente;
        return resultado;
    }
    X509 *assinante = nullptr;
    // The signature covers the inside of the sequence, without its header. This is what ties the
    // digest compared above to the signer.
    if (!VerificarAssinante(mensagem.get(),
                            QByteArray(reinterpret_cast<const char *>(interno), tamanhoInterno), assinante)) {
        resultado.Resultado = CAssinaturaResumoDiferente;
        return resultado;
    }
    // Stored before the chain is judged, so the caller still learns who signed when the chain is
    // refused.
    resultado.Assinante = CertificadosDe(mensagem.get(), assinante);
    resultado.Resultado = VerificarCadeiaAssinaturaCodigo(resultado.Assinante);
    return resultado;
}
