#pragma once

#include <QByteArray>
#include <QtEndian>

#include <optional>

// A small PE image: DOS header, PE header, one ".rsrc" section holding a version resource (type 16, name 1,
// language 0x0416) when given. The tests of the executable reader, the package checks and Authenticode break
// it byte by byte afterwards (the constants say where things are); the API simulator's download server
// offers one as the installer of its release, which the client's package checks accept.
struct TOpcoesPE
{
    quint16 Maquina = 0x014C;
    bool PE32Mais = false;
    std::optional<QByteArray> BlocoVersao; // no resource directory when absent
    bool RecursoForaDoArquivo = false;     // the version data entry points past the end of the file
};

inline constexpr int CPosicaoCabecalhoPE = 0x80;

inline QByteArray EscreverPE(const TOpcoesPE &AOpcoes)
{
    const auto u16 = [](QByteArray &ABytes, qsizetype APosicao, quint16 AValor) {
        qToLittleEndian(AValor, ABytes.data() + APosicao);
    };
    const auto u32 = [](QByteArray &ABytes, qsizetype APosicao, quint32 AValor) {
        qToLittleEndian(AValor, ABytes.data() + APosicao);
    };

    // The resource section: three directories of one entry each, the data entry, then the block.
    constexpr quint32 CRVARecursos = 0x1000;
    QByteArray recursos;
    if (AOpcoes.BlocoVersao) {
        recursos = QByteArray(88, '\0');
        u16(recursos, 14, 1);
        u32(recursos, 16, 16);
        u32(recursos, 20, 0x80000000u | 24);
        u16(recursos, 24 + 14, 1);
        u32(recursos, 24 + 16, 1);
        u32(recursos, 24 + 20, 0x80000000u | 48);
        u16(recursos, 48 + 14, 1);
        u32(recursos, 48 + 16, 0x0416);
        u32(recursos, 48 + 20, 72);
        u32(recursos, 72, CRVARecursos + 88);
        u32(recursos, 76, AOpcoes.RecursoForaDoArquivo ? 0x100000u : quint32(AOpcoes.BlocoVersao->size()));
        recursos += *AOpcoes.BlocoVersao;
    } else {
        recursos = QByteArray(16, '\0');
    }
    const quint32 tamanhoBruto = (quint32(recursos.size()) + 0x1FF) & ~0x1FFu;
    recursos.resize(tamanhoBruto, '\0');

    const quint16 tamanhoOpcional = AOpcoes.PE32Mais ? 240 : 224;
    QByteArray imagem(0x200, '\0');
    imagem[0] = 'M';
    imagem[1] = 'Z';
    u32(imagem, 60, CPosicaoCabecalhoPE);
    const int pe = CPosicaoCabecalhoPE;
    imagem.replace(pe, 4, QByteArray("PE\0\0", 4));
    u16(imagem, pe + 4, AOpcoes.Maquina);
    u16(imagem, pe + 6, 1);
    u16(imagem, pe + 20, tamanhoOpcional);
    u16(imagem, pe + 22, AOpcoes.PE32Mais ? 0x0022 : 0x0102);
    const int opcional = pe + 24;
    u16(imagem, opcional, AOpcoes.PE32Mais ? 0x20B : 0x10B);
    u32(imagem, opcional + 8, tamanhoBruto);                                       // size of initialised data
    u32(imagem, opcional + 32, 0x1000);                                            // section alignment
    u32(imagem, opcional + 36, 0x200);                                             // file alignment
    u16(imagem, opcional + 40, 6);                                                 // operating system version
    u16(imagem, opcional + 48, 6);                                                 // subsystem version
    u32(imagem, opcional + 56, CRVARecursos + ((tamanhoBruto + 0xFFF) & ~0xFFFu)); // size of image
    u32(imagem, opcional + 60, 0x200);                                             // size of headers
    u16(imagem, opcional + 68, 2);                                                 // GUI subsystem
    const int diretorios = opcional + (AOpcoes.PE32Mais ? 112 : 96);
    u32(imagem, diretorios - 4, 16);
    if (AOpcoes.BlocoVersao) {
        u32(imagem, diretorios + 16, CRVARecursos);
        u32(imagem, diretorios + 20, quint32(88 + AOpcoes.BlocoVersao->size()));
    }
    const int secao = opcional + tamanhoOpcional;
    imagem.replace(secao, 5, QByteArray(".rsrc"));
    u32(imagem, secao + 8, tamanhoBruto);
    u32(imagem, secao + 12, CRVARecursos);
    u32(imagem, secao + 16, tamanhoBruto);
    u32(imagem, secao + 20, 0x200);
    u32(imagem, secao + 36, 0x40000040u); // initialised data, readable
    return imagem + recursos;
}
