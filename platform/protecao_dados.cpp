#include "platform/protecao_dados.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/descritor_arquivo.h"
#include "framework/base/formatar.h"
#include "platform/aleatorio.h"
#include "platform/biblioteca_criptografica.h"
#include "platform/liberador_openssl.h"
#include "platform/pastas_sistema.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A protected blob, version 1, is the concatenation of:
//   1 byte    the format version, 1;
//   12 bytes  a nonce drawn from the system generator for every blob (random 96-bit nonces are safe for up to
//   2^32
//             blobs under one key, far more than one user ever protects);
//   n bytes   the AES-256-GCM ciphertext, exactly as long as the content;
//   16 bytes  the GCM tag.
// The additional authenticated data is RotuloDadosAutenticados followed by the caller's entropy. The label
// names this program and this format, so a GCM blob made with the same key for any other purpose never
// authenticates here; its length is fixed, so label plus entropy is unambiguous.
//
// The master key is the 32 raw bytes of "<local application data>/Quelvora/Protecao/chave-mestra".

namespace {

constexpr unsigned char VersaoFormato = 1;
constexpr int TamanhoChave = 32;
constexpr int TamanhoNonce = 12;
constexpr int TamanhoEtiqueta = 16;
constexpr qsizetype TamanhoMinimoBlob = 1 + TamanhoNonce + TamanhoEtiqueta;
constexpr char RotuloDadosAutenticados[] = "Quelvora ERP Desktop/ProtecaoDados/1";

// Holds the library's table, which is loaded before any key byte is read, so the destructor cannot raise.
class TChaveMestra final
{
public:
    explicit TChaveMestra(const TBibliotecaCriptografica &ACripto)
        : FCripto(ACripto)
    {}
    ~TChaveMestra() { FCripto.OPENSSL_cleanse(FBytes.data(), FBytes.size()); }
    TChaveMestra(const TChaveMestra &) = delete;
    TChaveMestra &operator=(const TChaveMestra &) = delete;

    unsigned char *Dados() { return FBytes.data(); }
    const unsigned char *Dados() const { return FBytes.data(); }

private:
    const TBibliotecaCriptografica &FCripto;
    std::array<unsigned char, TamanhoChave> FBytes{};
};

using TContextoCifra =
    std::unique_ptr<EVP_CIPHER_CTX, TLiberadorOpenSSL<&TBibliotecaCriptografica::EVP_CIPHER_CTX_free>>;

QByteArray Nativo(const QString &ACaminho)
{
    return QFile::encodeName(ACaminho);
}

[[noreturn]] void FalharSistema(const QString &AContexto, int AErro)
{
    throw EProtecaoDados(AContexto + QLatin1Char(' ') + MensagemErroSistema(AErro), AErro);
}

[[noreturn]] void RecusarChave(const QString &AArquivo, const QString &AMotivo, int AErro)
{
    throw EProtecaoDados(
        Formatar(QStringLiteral("A chave mestra de proteção de dados \"%s\" foi recusada: %s."), AArquivo,
                 AMotivo),
        AErro);
}

// The library's error queue is per thread and shared with libcurl's TLS layer; an entry left here would turn
// up later in an unrelated TLS error report.
[[noreturn]] void FalharCriptografia(const TBibliotecaCriptografica &cripto)
{
    cripto.ERR_clear_error();
    throw EProtecaoDados(
        QStringLiteral("Não foi possível proteger os dados: a biblioteca de criptografia falhou."), EIO);
}

// Keys and nonces from the system's generator (platform/aleatorio.h), straight into their buffers.
void SortearBytes(unsigned char *ABytes, int ATamanho)
{
    try {
        PreencherBytesAleatorios(ABytes, ATamanho);
    } catch (const EOSError &E) {
        throw EProtecaoDados(E.Message(), E.ErrorCode());
    }
}

// Loads the library's table for one call, worded as that call's failure.
const TBibliotecaCriptografica &CarregarCriptografia(const QString &AOperacao)
{
    try {
        return BibliotecaCriptografica();
    } catch (const EBibliotecaCriptografica &E) {
        throw EProtecaoDados(Formatar(QStringLiteral("Não foi possível %s: %s"), AOperacao, E.Message()),
                             ELIBACC);
    }
}

struct TCaminhosChave
{
    QString Pasta;
    QString Arquivo;
};

TCaminhosChave CaminhosChave()
{
    QString raiz;
    try {
        raiz = PastaDadosAplicativosLocal();
    } catch (const EOSError &E) {
        throw EProtecaoDados(E.Message(), E.ErrorCode());
    }
    const QString pasta = raiz + QStringLiteral("/Quelvora/Protecao");
    return {pasta, pasta + QStringLiteral("/chave-mestra")};
}

// Folders that already exist keep their permissions; only the ones created here get 0700, as the local data
// folder itself would have on a fresh account.
void CriarPastas(const QString &APasta)
{
    QString caminho;
    for (const QString &componente : APasta.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        caminho += QLatin1Char('/') + componente;
        if (::mkdir(Nativo(caminho).constData(), 0700) != 0 && errno != EEXIST)
            FalharSistema(Formatar(QStringLiteral("Não foi possível criar a pasta \"%s\":"), caminho), errno);
    }
}

// The key is only as private as the folder it lives in: whoever may write there may swap or remove it. The
// folder may be reached through a link (a user moving it to another disk is no threat); what is checked is
// the folder it resolves to. Answers false when it does not exist.
bool VerificarPasta(const QString &APasta)
{
    struct stat dados
    {
    };
    if (::stat(Nativo(APasta).constData(), &dados) != 0) {
        if (errno == ENOENT)
            return false;
        FalharSistema(Formatar(QStringLiteral("Não foi possível verificar a pasta \"%s\":"), APasta), errno);
    }
    const auto recusar = [&](const QString &AMotivo, int AErro) {
        throw EProtecaoDados(
            Formatar(QStringLiteral("A pasta da chave mestra de proteção de dados \"%s\" foi recusada: %s."),
                     APasta, AMotivo),
            AErro);
    };
    if (!S_ISDIR(dados.st_mode))
        recusar(QStringLiteral("não é uma pasta"), ENOTDIR);
    if (dados.st_uid != ::geteuid())
        recusar(QStringLiteral("pertence a outro usuário"), EPERM);
    if ((dados.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        recusar(QStringLiteral("outros usuários podem alterá-la"), EPERM);
    return true;
}

// Reads the key without ever following a link or blocking on a FIFO planted under its name, and checks the
// file it actually opened rather than the name, so nothing can be swapped in between. Answers false when
// there is no key file.
bool LerChave(const QString &AArquivo, TChaveMestra &AChave)
{
    const TDescritor arquivo(
        ::open(Nativo(AArquivo).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (arquivo.Valor() < 0) {
        const int erro = errno;
        if (erro == ENOENT)
            return false;
        if (erro == ELOOP)
            RecusarChave(AArquivo, QStringLiteral("é um vínculo simbólico"), erro);
        FalharSistema(
            Formatar(QStringLiteral("Não foi possível ler a chave mestra de proteção de dados \"%s\":"),
                     AArquivo),
            erro);
    }
    struct stat dados
    {
    };
    if (::fstat(arquivo.Valor(), &dados) != 0)
        FalharSistema(
            Formatar(QStringLiteral("Não foi possível ler a chave mestra de proteção de dados \"%s\":"),
                     AArquivo),
            errno);
    if (!S_ISREG(dados.st_mode))
        RecusarChave(AArquivo, QStringLiteral("não é um arquivo comum"), EINVAL);
    if (dados.st_uid != ::geteuid())
        RecusarChave(AArquivo, QStringLiteral("pertence a outro usuário"), EPERM);
    if ((dados.st_mode & 07777 & ~mode_t(0600)) != 0)
        RecusarChave(AArquivo,
                     Formatar(QStringLiteral("as permissões %s dão acesso a outros usuários"),
                              QString::number(dados.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0'))),
                     EPERM);
    const auto tamanhoErrado = [&] {
        RecusarChave(AArquivo, Formatar(QStringLiteral("não tem exatamente %d bytes"), TamanhoChave), EINVAL);
    };
    if (dados.st_size != TamanhoChave)
        tamanhoErrado();

    // One byte past the key tells a file that grew after fstat from a whole key.
    unsigned char excedente = 0;
    size_t lidos = 0;
    for (;;) {
        const bool naChave = lidos < size_t(TamanhoChave);
        const ssize_t n = naChave ? ::read(arquivo.Valor(), AChave.Dados() + lidos, TamanhoChave - lidos)
                                  : ::read(arquivo.Valor(), &excedente, 1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FalharSistema(
                Formatar(QStringLiteral("Não foi possível ler a chave mestra de proteção de dados \"%s\":"),
                         AArquivo),
                errno);
        }
        if (n == 0)
            break;
        if (!naChave)
            tamanhoErrado();
        lidos += size_t(n);
    }
    if (lidos != size_t(TamanhoChave))
        tamanhoErrado();
    return true;
}

// The key reaches its name whole or not at all: written to a temporary file first, then moved without
// replacing. Creating the key file in place would let a crash leave a short key that is refused forever, and
// replacing would let two processes starting together each keep a different key. The loser of such a race
// discards its own key and reads the winner's.
void CriarChave(const TCaminhosChave &ACaminhos)
{
    const QString &arquivo = ACaminhos.Arquivo;
    const TBibliotecaCriptografica &cripto = BibliotecaCriptografica();
    TChaveMestra nova(cripto);
    SortearBytes(nova.Dados(), TamanhoChave);
    QString temporario;
    try {
        // Named after this process, so the next use of the key can tell a temporary file that a killed
        // creation left from one a running creation is writing.
        temporario = NomeTemporarioDoProcesso(arquivo);
        QByteArray conteudo(reinterpret_cast<const char *>(nova.Dados()), TamanhoChave);
        const auto apagar =
            qScopeGuard([&] { cripto.OPENSSL_cleanse(conteudo.data(), size_t(conteudo.size())); });
        EscreverArquivoNovo(temporario, conteudo, 0600);
    } catch (const EOSError &E) {
        throw EProtecaoDados(E.Message(), E.ErrorCode());
    }

    const QByteArray nomeTemporario = Nativo(temporario);
    try {
        MoverSemSubstituir(temporario, arquivo);
        return;
    } catch (const EArquivoJaExiste &) {
        ::unlink(nomeTemporario.constData());
        return;
    } catch (const EOSError &E) {
        // Some file systems (older network and FUSE ones) lack the no-replace rename; a hard link is just
        // as exclusive there.
        if (E.ErrorCode() != EINVAL && E.ErrorCode() != ENOSYS && E.ErrorCode() != EOPNOTSUPP) {
            ::unlink(nomeTemporario.constData());
            throw EProtecaoDados(E.Message(), E.ErrorCode());
        }
    }
    const int vinculo = ::link(nomeTemporario.constData(), Nativo(arquivo).constData());
    const int erro = errno;
    ::unlink(nomeTemporario.constData());
    if (vinculo != 0 && erro != EEXIST)
        FalharSistema(
            Formatar(QStringLiteral("Não foi possível criar a chave mestra de proteção de dados \"%s\":"),
                     arquivo),
            erro);
    try {
        SincronizarPasta(ACaminhos.Pasta);
    } catch (const EOSError &E) {
        throw EProtecaoDados(E.Message(), E.ErrorCode());
    }
}

// Answers false, without creating anything, when ACriar is false and the user has no key yet.
bool ObterChave(bool ACriar, TChaveMestra &AChave)
{
    const TCaminhosChave caminhos = CaminhosChave();
    if (ACriar)
        CriarPastas(caminhos.Pasta);
    if (!VerificarPasta(caminhos.Pasta))
        return false;
    if (ACriar)
        RemoverTemporariosDeProcessosEncerrados(caminhos.Arquivo);
    if (LerChave(caminhos.Arquivo, AChave))
        return true;
    if (!ACriar)
        return false;
    CriarChave(caminhos);
    if (LerChave(caminhos.Arquivo, AChave))
        return true;
    throw EProtecaoDados(
        Formatar(
            QStringLiteral("A chave mestra de proteção de dados \"%s\" foi removida logo após ser criada."),
            caminhos.Arquivo),
        ENOENT);
}

// The library counts lengths in int; contents beyond that go through in parts (GCM is a stream mode, so the
// parts join seamlessly). ASaida null feeds additional authenticated data.
bool Atualizar(EVP_CIPHER_CTX *AContexto, bool ACifrar, unsigned char *ASaida, const unsigned char *AEntrada,
               qsizetype ATamanho)
{
    const TBibliotecaCriptografica &cripto = BibliotecaCriptografica();
    constexpr qsizetype MaximoParte = qsizetype(1) << 30;
    while (ATamanho > 0) {
        const int parte = int(std::min(ATamanho, MaximoParte));
        int escritos = 0;
        const int ok = ACifrar ? cripto.EVP_EncryptUpdate(AContexto, ASaida, &escritos, AEntrada, parte)
                               : cripto.EVP_DecryptUpdate(AContexto, ASaida, &escritos, AEntrada, parte);
        if (ok != 1)
            return false;
        if (ASaida != nullptr) {
            if (escritos != parte)
                return false;
            ASaida += parte;
        }
        AEntrada += parte;
        ATamanho -= parte;
    }
    return true;
}

bool AutenticarEntropia(EVP_CIPHER_CTX *AContexto, bool ACifrar, const QByteArray &AEntropia)
{
    return Atualizar(AContexto, ACifrar, nullptr,
                     reinterpret_cast<const unsigned char *>(RotuloDadosAutenticados),
                     qsizetype(sizeof RotuloDadosAutenticados - 1)) &&
           Atualizar(AContexto, ACifrar, nullptr,
                     reinterpret_cast<const unsigned char *>(AEntropia.constData()), AEntropia.size());
}

} // namespace

QByteArray ProtegerDados(const QByteArray &AConteudo, const QByteArray &AEntropia)
{
    const TBibliotecaCriptografica &cripto = CarregarCriptografia(QStringLiteral("proteger os dados"));
    TChaveMestra chave(cripto);
    ObterChave(true, chave);

    const qsizetype tamanho = AConteudo.size();
    QByteArray protegido(TamanhoMinimoBlob + tamanho, Qt::Uninitialized);
    auto *saida = reinterpret_cast<unsigned char *>(protegido.data());
    saida[0] = VersaoFormato;
    unsigned char *nonce = saida + 1;
    unsigned char *cifrado = nonce + TamanhoNonce;
    unsigned char *etiqueta = cifrado + tamanho;
    SortearBytes(nonce, TamanhoNonce);

    const TContextoCifra contexto(cripto.EVP_CIPHER_CTX_new());
    int escritos = 0;
    if (!contexto ||
        cripto.EVP_EncryptInit_ex2(contexto.get(), cripto.EVP_aes_256_gcm(), chave.Dados(), nonce, nullptr) !=
            1 ||
        !AutenticarEntropia(contexto.get(), true, AEntropia) ||
        !Atualizar(contexto.get(), true, cifrado,
                   reinterpret_cast<const unsigned char *>(AConteudo.constData()), tamanho) ||
        cripto.EVP_EncryptFinal_ex(contexto.get(), etiqueta, &escritos) != 1 || escritos != 0 ||
        cripto.EVP_CIPHER_CTX_ctrl(contexto.get(), EVP_CTRL_GCM_GET_TAG, TamanhoEtiqueta, etiqueta) != 1)
        FalharCriptografia(cripto);
    return protegido;
}

bool TentarRecuperarDados(const QByteArray &AProtegido, const QByteArray &AEntropia, QByteArray &AConteudo)
{
    // AConteudo may be the same object as either argument, so it is only written once they have been read.
    if (AProtegido.size() < TamanhoMinimoBlob ||
        static_cast<unsigned char>(AProtegido.at(0)) != VersaoFormato) {
        AConteudo.clear();
        return false;
    }
    const TBibliotecaCriptografica &cripto =
        CarregarCriptografia(QStringLiteral("recuperar os dados protegidos"));
    TChaveMestra chave(cripto);
    if (!ObterChave(false, chave)) {
        AConteudo.clear();
        return false;
    }

    const auto *entrada = reinterpret_cast<const unsigned char *>(AProtegido.constData());
    const unsigned char *nonce = entrada + 1;
    const unsigned char *cifrado = nonce + TamanhoNonce;
    const qsizetype tamanho = AProtegido.size() - TamanhoMinimoBlob;
    // The library wants a writable buffer for the tag it only reads.
    std::array<unsigned char, TamanhoEtiqueta> etiqueta{};
    std::copy_n(cifrado + tamanho, TamanhoEtiqueta, etiqueta.begin());

    QByteArray conteudo(tamanho, Qt::Uninitialized);
    const TContextoCifra contexto(cripto.EVP_CIPHER_CTX_new());
    int escritos = 0;
    unsigned char resto[16];
    const bool autentico = contexto &&
                           cripto.EVP_DecryptInit_ex2(contexto.get(), cripto.EVP_aes_256_gcm(), chave.Dados(),
                                                      nonce, nullptr) == 1 &&
                           AutenticarEntropia(contexto.get(), false, AEntropia) &&
                           Atualizar(contexto.get(), false,
                                     reinterpret_cast<unsigned char *>(conteudo.data()), cifrado, tamanho) &&
                           cripto.EVP_CIPHER_CTX_ctrl(contexto.get(), EVP_CTRL_GCM_SET_TAG, TamanhoEtiqueta,
                                                      etiqueta.data()) == 1 &&
                           cripto.EVP_DecryptFinal_ex(contexto.get(), resto, &escritos) == 1 && escritos == 0;
    if (!autentico) {
        // GCM deciphers before it authenticates: under a wrong entropy this buffer holds the real content.
        cripto.OPENSSL_cleanse(conteudo.data(), size_t(conteudo.size()));
        cripto.ERR_clear_error();
        AConteudo.clear();
        return false;
    }
    AConteudo = std::move(conteudo);
    return true;
}
