#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The one reader of executable files, standing in for Windows' file-version functions and its PE loader. It
// chooses by the first bytes: "MZ" files are read as PE images (resource tree → version block, header and
// machine); ELF files carry the same version block in the section ".qvversao" written at build time, and
// their machine answers as the PE machine value; anything else has no version information.

// PE machine values.
inline constexpr quint16 CMaquinaPEI386 = 0x014C;
inline constexpr quint16 CMaquinaPEAMD64 = 0x8664;

enum class TLeituraBlocoVersao
{
    SemInformacao, // the file holds no version block (or is not an executable we know)
    Lido,
    FalhaLeitura // a version block is announced but cannot be read whole
};

// The version block of the file at ACaminho (the bytes of the VS_VERSIONINFO structure). A file that cannot
// be opened or mapped answers FalhaLeitura. The file is mapped, not read whole, and never locked for others.
TLeituraBlocoVersao LerBlocoVersaoExecutavel(const QString &ACaminho, QByteArray &ABloco);
// The same over bytes already in memory (a PE or ELF image).
TLeituraBlocoVersao LerBlocoVersaoDeImagem(const QByteArray &AImagem, QByteArray &ABloco);

// What VerQueryValue answers for a path in a version block: "\VarFileInfo\Translation" (binary) or
// "\StringFileInfo\<language><code page>\<name>" (text, without its terminating NULs). False when the path
// is not in the block or the block is malformed on the way.
bool ConsultarValorBinarioVersao(const QByteArray &ABloco, const QString &ACaminho, QByteArray &AValor);
bool ConsultarTextoVersao(const QByteArray &ABloco, const QString &ACaminho, QString &AValor);

// A version block with one translation (language and code page) and the given string values, laid out as
// Windows' resource compiler does; the build writes it into both programs and the tests into their PE files.
struct TDadosBlocoVersao
{
    quint16 Idioma = 0x0416;                   // Portuguese (Brazil)
    quint16 PaginaCodigo = 1200;               // UTF-16
    QList<std::pair<QString, QString>> Textos; // name and value, in order
};
QByteArray MontarBlocoVersao(const TDadosBlocoVersao &ADados);

// Where a PE image keeps what the readers need, as file positions: the optional header, its checksum and its
// data directories. False when the DOS and PE headers do not hold together.
struct TCabecalhosPE
{
    qint64 PosicaoOpcional = 0;
    quint16 TamanhoOpcional = 0;
    quint16 QuantidadeSecoes = 0;
    qint64 PosicaoSomaVerificacao = 0;
    qint64 PosicaoDiretorios = 0;
    quint32 QuantidadeDiretorios = 0;

    // The position of data directory AIndice's entry (RVA or file position, then size), or -1 when the image
    // has no such entry inside its optional header.
    qint64 PosicaoDiretorio(int AIndice) const;
};
bool LerCabecalhosPE(const QByteArray &AImagem, TCabecalhosPE &ACabecalhos);

// The header as the PE loader sees it: PE files are checked literally; ELF files answer Valido with their
// machine mapped (i386 → 0x014C, x86-64 → 0x8664, anything else 0).
enum class TCabecalhoExecutavel
{
    CurtoDemais,          // fewer than 64 bytes
    SemAssinaturaMZ,      // neither "MZ" nor ELF
    DeslocamentoInvalido, // the PE header offset below 64 or too close to the end of the file
    SemAssinaturaPE,      // no "PE\0\0" there
    Valido
};
// A file that cannot be opened or read answers CurtoDemais, as an empty one would.
TCabecalhoExecutavel LerCabecalhoExecutavel(const QString &ACaminho, quint16 &AMaquina);
TCabecalhoExecutavel LerCabecalhoDeImagem(const QByteArray &AImagem, quint16 &AMaquina);
