#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The records every part of the update machinery shares, in both programs: what a manifest says about a
// release, which installation a manifest is checked against, and how a release is distributed.

enum class TAtualizacaoCanal
{
    caDesenvolvimento,
    caPiloto,
    caEstavel
};

enum class TAtualizacaoArquitetura
{
    aaWin32,
    aaWin64
};

// The architecture of this build's installation, which the client asks manifests for and hands over, and
// the updater installs: the executables of a Linux build carry this machine's header, which the checks
// compare with the architecture, so an x86-64 build is the 64-bit installation.
constexpr TAtualizacaoArquitetura ArquiteturaDestaCompilacao()
{
#if defined(__x86_64__)
    return TAtualizacaoArquitetura::aaWin64;
#else
    return TAtualizacaoArquitetura::aaWin32;
#endif
}

enum class TAtualizacaoManifestoSituacao
{
    smAtivo,
    smSuspenso
};

// How releases are distributed: a signed manifest ("manifesto.p7") and Authenticode-signed installers from a
// named publisher, or the plain JSON manifest ("manifesto.json") without any signature.
enum class TAtualizacaoModalidade
{
    amAssinada,
    amSemAssinatura
};

// The texts that stand for each value in JSON and ini files ("desenvolvimento", "win32", "ativo", ...).
QString TextoCanal(TAtualizacaoCanal ACanal);
QString TextoArquitetura(TAtualizacaoArquitetura AArquitetura);
QString TextoSituacao(TAtualizacaoManifestoSituacao ASituacao);
// Exact comparison with the texts above (lower case); false leaves AValor untouched.
bool TentarLerCanal(const QString &ATexto, TAtualizacaoCanal &AValor);
bool TentarLerArquitetura(const QString &ATexto, TAtualizacaoArquitetura &AValor);
bool TentarLerSituacao(const QString &ATexto, TAtualizacaoManifestoSituacao &AValor);
// True for the named values only (an enumeration can hold any number cast into it).
bool EhCanalValido(TAtualizacaoCanal ACanal);

// Only 0-9 and a-f (an empty text answers true): the form of every SHA-256 the update files keep.
bool EhHexadecimalMinusculo(const QString &ATexto);

struct TAtualizacaoManifestoPacote
{
    QString URL;
    qint64 TamanhoBytes = 0;
    QString Sha256; // 64 lower-case hexadecimal digits
};

struct TAtualizacaoManifestoVersaoMinima
{
    QString VersaoPublica;
    int Build = 0;
};

struct TAtualizacaoManifesto
{
    int Formato = 0;
    QString Produto;
    TAtualizacaoCanal Canal = TAtualizacaoCanal::caDesenvolvimento;
    QString Sistema;
    TAtualizacaoArquitetura Arquitetura = TAtualizacaoArquitetura::aaWin32;
    QString VersaoPublica;
    int Build = 0;
    qint64 Sequencia = 0;
    QDateTime PublicadoEmUtc; // UTC
    QDateTime VenceEmUtc;     // UTC
    TAtualizacaoManifestoPacote Pacote;
    QStringList ContratosAPI;
    TAtualizacaoManifestoVersaoMinima AtualizadorMinimo;
    bool Obrigatoria = false;
    QString Motivo;
    QString Notas;
    TAtualizacaoManifestoSituacao Situacao = TAtualizacaoManifestoSituacao::smAtivo;
};

// The installation a manifest is checked against.
struct TAtualizacaoAlvo
{
    QString Produto; // slug
    TAtualizacaoCanal Canal = TAtualizacaoCanal::caDesenvolvimento;
    TAtualizacaoArquitetura Arquitetura = TAtualizacaoArquitetura::aaWin32;
    QString VersaoPublica;
    int Build = 0;

    // Only stores the values; the acceptance rules check them.
    static TAtualizacaoAlvo Create(const QString &AProduto, TAtualizacaoCanal ACanal,
                                   TAtualizacaoArquitetura AArquitetura, const QString &AVersaoPublica,
                                   int ABuild);
};

// The last manifest this machine accepted for one product and channel.
struct TAtualizacaoManifestoAceito
{
    qint64 Sequencia = 0;
    QString Sha256; // of the manifest file as received

    bool EstaVazio() const { return Sequencia == 0 && Sha256.isEmpty(); }
};
