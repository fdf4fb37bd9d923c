/*
 * Finds the version block inside a PE or ELF image, reads values out of that block and builds new
 * blocks of the same layout. LerBlocoVersaoExecutavel maps a file and passes it to
 * LerBlocoVersaoDeImagem, which picks the PE or the ELF path by the first bytes. The block found
 * is a tree of nodes that the Consultar functions walk by path, and MontarBlocoVersao writes the
 * same kind of tree from the leaves up. Separately, LerCabecalhoExecutavel checks only the headers
 * and tells the machine. Offsets and sizes come from the image itself, so they are checked against
 * its bounds before data is taken from them.
 */
#include "platform/executavel_versao.h"

#include "platform/leitor_bytes.h"

#include <QFile>
#include <QStringList>

#include <cstring>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

bool EhELF(const QByteArray &AImagem)
{
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, the "E" would become part of the escape.
    return AImagem.startsWith(QByteArrayView("\x7f"
                                             "ELF"));
}

// --- PE: resource tree → RT_VERSION → first name → first language → data ---

constexpr quint32 CTipoRecursoVersao = 16;
// This bit has two uses in a directory entry: in the offset it marks a subdirectory rather than a
// leaf, and in the name field it marks a text name rather than a numeric id.
constexpr quint32 CBitSubdiretorio = 0x80000000u;

struct TSecaoPE
{
    quint32 EnderecoVirtual = 0;
    quint32 TamanhoVirtual = 0;
    quint32 TamanhoBruto = 0;
    quint32 PosicaoBruta = 0;
};

struct TImagemPE
{
    QList<TSecaoPE> Secoes;
    // Stays 0 when the image has no resource directory, which LerBlocoVersaoPE takes as having no
    // version information.
    quint32 RecursosRVA = 0;
    quint32 RecursosTamanho = 0;
};

// Collects what is needed to turn an RVA into a file position. An image without a resource
// directory still succeeds; a section table cut short does not.
bool LerImagemPE(const QByteArray &AImagem, TImagemPE &APE)
{
    TCabecalhosPE cabecalhos;
    if (!LerCabecalhosPE(AImagem, cabecalhos))
        return false;
    const TLeitorBytes leitor(AImagem);
    // Directory 2 is the resource table. Its entry holds an RVA and a size, four bytes each.
    if (const qint64 recursos = cabecalhos.PosicaoDiretorio(2); recursos >= 0) {
        if (!leitor.U32(recursos, APE.RecursosRVA) || !leitor.U32(recursos + 4, APE.RecursosTamanho))
            return false;
    }
    // The section table starts where the optional header ends, so the declared header size is
    // used; it differs between images. Each section header takes 40 bytes.
    const quint64 tabela = cabecalhos.PosicaoOpcional + cabecalhos.TamanhoOpcional;
    for (quint16 i = 0; i < cabecalhos.QuantidadeSecoes; ++i) {
        TSecaoPE secao;
        const quint64 inicio = tabela + 40ull * i;
        if (!leitor.U32(inicio + 8, secao.TamanhoVirtual) ||
            !leitor.U32(inicio + 12, secao.EnderecoVirtual) || !leitor.U32(inicio + 16, secao.TamanhoBruto) ||
            !leitor.U32(inicio + 20, secao.PosicaoBruta))
            return false;
        APE.Secoes.append(secao);
    }
    return true;
}

// The file position of an RVA range that lies in one section's raw data; false otherwise.
bool PosicaoDoRVA(const TImagemPE &APE, quint32 ARVA, quint32 ATamanho, quint64 &APosicao)
{
    for (const TSecaoPE &secao : APE.Secoes) {
        if (ARVA < secao.EnderecoVirtual)
            continue;
        const quint64 deslocamento = static_cast<quint64>(ARVA) - secao.EnderecoVirtual;
        // Compared with the raw size because bytes past it exist only in memory, not in the file.
        // The sum is made in 64 bits, so it cannot wrap. With a section at RVA 0x3000, raw size
        // 0x200 and raw position 0x1000, RVA 0x3010 with size 0x20 gives 0x30 <= 0x200 and
        // position 0x1010.
        if (deslocamento + ATamanho <= secao.TamanhoBruto) {
            APosicao = secao.PosicaoBruta + deslocamento;
            return true;
        }
    }
    return false;
}

// One entry of a resource directory: the entry whose id is AId, or the first entry when AId is negative.
bool EntradaDoDiretorio(const TLeitorBytes &AImagem, quint64 ARaiz, quint64 ADiretorio, qint64 AId,
                        quint32 &ADeslocamento)
{
    quint16 nomeadas = 0;
    quint16 numeradas = 0;
    // A directory has a 16-byte header ending in two counts, named entries and numbered ones; the
    // 8-byte entries of both kinds follow in a single run.
    if (!AImagem.U16(ARaiz + ADiretorio + 12, nomeadas) || !AImagem.U16(ARaiz + ADiretorio + 14, numeradas))
        return false;
    const quint32 total = static_cast<quint32>(nomeadas) + numeradas;
    for (quint32 i = 0; i < total; ++i) {
        quint32 nome = 0;
        quint32 dado = 0;
        const quint64 entrada = ARaiz + ADiretorio + 16 + 8ull * i;
        if (!AImagem.U32(entrada, nome) || !AImagem.U32(entrada + 4, dado))
            return false;
        // An entry with a text name has the high bit set and can never match an id, but it does
        // count as the first entry when AId is negative.
        if (AId < 0 || ((nome & CBitSubdiretorio) == 0 && nome == static_cast<quint64>(AId))) {
            ADeslocamento = dado;
            return true;
        }
    }
    return false;
}

// Until the data entry is reached, any problem means SemInformacao; from then on the resource is
// known to exist, so a problem means FalhaLeitura.
TLeituraBlocoVersao LerBlocoVersaoPE(const TLeitorBytes &AImagem, QByteArray &ABloco)
{
    TImagemPE pe;
    if (!LerImagemPE(AImagem.Bytes(), pe) || pe.RecursosRVA == 0)
        return TLeituraBlocoVersao::SemInformacao;
    quint64 raiz = 0;
    // Only the 16-byte header of the root directory is asked for here. Offsets inside the tree
    // count from this position, not from the start of the file.
    if (!PosicaoDoRVA(pe, pe.RecursosRVA, 16, raiz))
        return TLeituraBlocoVersao::SemInformacao;
    // Three levels: type, name, language. Only the type level must be a directory of ours to go on; a leaf
    // where a directory belongs means there is no version resource.
    quint32 entrada = 0;
    if (!EntradaDoDiretorio(AImagem, raiz, 0, CTipoRecursoVersao, entrada) ||
        (entrada & CBitSubdiretorio) == 0)
        return TLeituraBlocoVersao::SemInformacao;
    // The same variable gives the offset and receives the next one; this works because the offset
    // is passed by value. The first name is taken, then the first language, whatever they are.
    if (!EntradaDoDiretorio(AImagem, raiz, entrada & ~CBitSubdiretorio, -1, entrada) ||
        (entrada & CBitSubdiretorio) == 0)
        return TLeituraBlocoVersao::SemInformacao;
    if (!EntradaDoDiretorio(AImagem, raiz, entrada & ~CBitSubdiretorio, -1, entrada) ||
        (entrada & CBitSubdiretorio) != 0)
        return TLeituraBlocoVersao::SemInformacao;
    quint32 rva = 0;
    quint32 tamanho = 0;
    // Unlike the offsets of the tree, the leaf's data address is an RVA, so it goes through the
    // section table again.
    if (!AImagem.U32(raiz + entrada, rva) || !AImagem.U32(raiz + entrada + 4, tamanho))
        return TLeituraBlocoVersao::FalhaLeitura;
    quint64 posicao = 0;
    // The section table may promise more bytes than a truncated file has, hence the second check
    // against the image itself.
    if (tamanho == 0 || !PosicaoDoRVA(pe, rva, tamanho, posicao) || !AImagem.Cabe(posicao, tamanho))
        return TLeituraBlocoVersao::FalhaLeitura;
    ABloco = AImagem.Trecho(posicao, tamanho);
    return TLeituraBlocoVersao::Lido;
}

// --- ELF: the section ".qvversao" ---

constexpr QByteArrayView CSecaoVersao(".qvversao");

// Looks through the section headers for the one named ".qvversao" and takes its content as the
// block. A malformed table counts as no information; a matching section that cannot be read counts
// as a failure.
TLeituraBlocoVersao LerBlocoVersaoELF(const TLeitorBytes &AImagem, QByteArray &ABloco)
{
    // Reads two one-byte fields at once: the low byte is the class (1 for 32 bits, 2 for 64) and
    // the high byte the byte order. A 64-bit little-endian image gives 0x0102.
    quint16 classe = 0;
    if (!AImagem.U16(4, classe))
        return TLeituraBlocoVersao::SemInformacao;
    const bool elf64 = (classe & 0xFF) == 2;
    if ((classe & 0xFF) != 1 && !elf64)
        return TLeituraBlocoVersao::SemInformacao;
    if ((classe >> 8) != 1) // only little-endian images
        return TLeituraBlocoVersao::SemInformacao;
    quint64 tabela = 0;
    quint16 tamanhoEntrada = 0;
    quint16 quantidade = 0;
    quint16 indiceNomes = 0;
    bool ok = true;
    if (elf64) {
        ok = AImagem.U64(0x28, tabela) && AImagem.U16(0x3A, tamanhoEntrada) &&
             AImagem.U16(0x3C, quantidade) && AImagem.U16(0x3E, indiceNomes);
    } else {
        quint32 tabela32 = 0;
        ok = AImagem.U32(0x20, tabela32) && AImagem.U16(0x2E, tamanhoEntrada) &&
             AImagem.U16(0x30, quantidade) && AImagem.U16(0x32, indiceNomes);
        tabela = tabela32;
    }
    // Entries larger than the known header are accepted, since the declared size is the step
    // between them. The index test also refuses an image with no sections, as 0 >= 0.
    if (!ok || tamanhoEntrada < (elf64 ? 64 : 40) || indiceNomes >= quantidade)
        return TLeituraBlocoVersao::SemInformacao;
    struct TSecaoELF
    {
        quint32 Nome = 0;
        quint32 Tipo = 0;
        quint64 Posicao = 0;
        quint64 Tamanho = 0;
    };
    const auto secao = [&](quint16 AIndice, TSecaoELF &ASecao) {
        const quint64 inicio = tabela + static_cast<quint64>(tamanhoEntrada) * AIndice;
        // The table position is any 64-bit number the file gives; a sum that wraps round would
        // point back to the start of the image.
        if (inicio < tabela)
            return false;
        if (elf64)
            return AImagem.U32(inicio, ASecao.Nome) && AImagem.U32(inicio + 4, ASecao.Tipo) &&
                   AImagem.U64(inicio + 0x18, ASecao.Posicao) && AImagem.U64(inicio + 0x20, ASecao.Tamanho);
        // The 32-bit header has narrower position and size fields at other offsets, so they are
        // read into 32-bit variables and then widened.
        quint32 posicao = 0;
        quint32 tamanho = 0;
        const bool lida = AImagem.U32(inicio, ASecao.Nome) && AImagem.U32(inicio + 4, ASecao.Tipo) &&
                          AImagem.U32(inicio + 0x10, posicao) && AImagem.U32(inicio + 0x14, tamanho);
        ASecao.Posicao = posicao;
        ASecao.Tamanho = tamanho;
        return lida;
    };
    TSecaoELF nomes;
    // The whole name table must lie inside the image, because the names are later compared through
    // a plain pointer.
    if (!secao(indiceNomes, nomes) || !AImagem.Cabe(nomes.Posicao, nomes.Tamanho))
        return TLeituraBlocoVersao::SemInformacao;
    for (quint16 i = 0; i < quantidade; ++i) {
        TSecaoELF atual;
        if (!secao(i, atual))
            return TLeituraBlocoVersao::SemInformacao;
        // The first test keeps the subtraction from going below zero. Ten bytes must remain: the
        // nine characters of the name and its null.
        if (atual.Nome >= nomes.Tamanho ||
            nomes.Tamanho - atual.Nome < static_cast<quint64>(CSecaoVersao.size()) + 1)
            continue;
        const char *nome = AImagem.Dados() + nomes.Posicao + atual.Nome;
        // The terminating null is compared too, so a longer name such as ".qvversao2" does not
        // match.
        if (std::memcmp(nome, CSecaoVersao.data(), static_cast<std::size_t>(CSecaoVersao.size()) + 1) != 0)
            continue;
        constexpr quint32 CSemBits = 8; // SHT_NOBITS: a section without bytes in the file
        if (atual.Tipo == CSemBits || atual.Tamanho == 0 || !AImagem.Cabe(atual.Posicao, atual.Tamanho))
            return TLeituraBlocoVersao::FalhaLeitura;
        ABloco = AImagem.Trecho(atual.Posicao, atual.Tamanho);
        return TLeituraBlocoVersao::Lido;
    }
    return TLeituraBlocoVersao::SemInformacao;
}

// --- the version block's tree ---

struct TNoVersao
{
    QString Chave;
    // Counted in 16-bit units when Tipo is 1 (text) and in bytes otherwise; LerNo cuts it down
    // when it would run past the node.
    quint16 TamanhoValor = 0;
    quint16 Tipo = 0;
    // This position and the two below count from the start of the block, not of the node.
    qint64 InicioValor = 0;
    qint64 InicioFilhos = 0;
    qint64 Fim = 0;
};

// Rounds up to a multiple of four: 38 becomes 40, and 40 stays 40.
qint64 Alinhar4(qint64 AValor)
{
    return (AValor + 3) & ~qint64(3);
}

// Reads the node at AInicio, which must end by ALimite, normally the end of its parent. False when
// the node is cut short or its key has no terminating null inside it; ANo may then be partly
// filled.
bool LerNo(const TLeitorBytes &ABloco, qint64 AInicio, qint64 ALimite, TNoVersao &ANo)
{
    quint16 tamanho = 0;
    if (!ABloco.U16(AInicio, tamanho) || !ABloco.U16(AInicio + 2, ANo.TamanhoValor) ||
        !ABloco.U16(AInicio + 4, ANo.Tipo) || tamanho < 6 || AInicio + tamanho > ALimite)
        return false;
    ANo.Fim = AInicio + tamanho;
    qint64 posicao = AInicio + 6;
    ANo.Chave.clear();
    for (;;) {
        quint16 caractere = 0;
        if (posicao + 2 > ANo.Fim || !ABloco.U16(posicao, caractere))
            return false;
        posicao += 2;
        if (caractere == 0)
            break;
        ANo.Chave.append(QChar(caractere));
    }
    // For the key "VS_VERSION_INFO" at position 0, the header takes 6 bytes and the key with its
    // null 32, so the value starts at 38 rounded up to 40.
    ANo.InicioValor = Alinhar4(posicao);
    const qint64 bytesValor = ANo.Tipo == 1 ? 2 * qint64(ANo.TamanhoValor) : ANo.TamanhoValor;
    // Computed from the declared length before it is cut down, so a node whose value claims to
    // pass its end is left without children.
    ANo.InicioFilhos = Alinhar4(ANo.InicioValor + bytesValor);
    // With 10 bytes left and a text length of 10, the 20 bytes claimed do not fit and the length
    // becomes 5 units. The lower limit of 0 covers a node that ends before the padding after its
    // key.
    if (ANo.InicioValor + bytesValor > ANo.Fim) // a text's length is sometimes given in bytes; keep it inside
        ANo.TamanhoValor =
            static_cast<quint16>(qMax<qint64>(0, ANo.Fim - ANo.InicioValor) / (ANo.Tipo == 1 ? 2 : 1));
    return true;
}

// The node at ACaminho ("\A\B"), compared without regard to case as VerQueryValue does.
bool EncontrarNo(const QByteArray &ABloco, const QString &ACaminho, TNoVersao &ANo)
{
    const TLeitorBytes leitor(ABloco);
    // The root's own key is not compared: paths start below it, and "\" alone gives the root,
    // whose value is the fixed part. On failure ANo may hold a node passed on the way.
    if (!LerNo(leitor, 0, ABloco.size(), ANo))
        return false;
    const QStringList partes = ACaminho.split(u'\\', Qt::SkipEmptyParts);
    for (const QString &parte : partes) {
        bool achou = false;
        qint64 filho = ANo.InicioFilhos;
        const qint64 fim = ANo.Fim;
        while (filho + 6 <= fim) {
            TNoVersao no;
            if (!LerNo(leitor, filho, fim, no))
                return false;
            if (no.Chave.compare(parte, Qt::CaseInsensitive) == 0) {
                ANo = no;
                achou = true;
                break;
            }
            // A node read with success has at least 8 bytes (header and the key's null), so this
            // moves forward each time and the loop ends.
            filho = Alinhar4(no.Fim);
        }
        if (!achou)
            return false;
    }
    return true;
}

// Writes the low byte first whatever the machine's own order; ConsultarTextoVersao joins the bytes
// the same way.
QByteArray UTF16ComNulo(const QString &ATexto)
{
    QByteArray bytes;
    for (const QChar c : ATexto) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

// Pads by the buffer's own length. That agrees with positions in the finished block only because
// MontarNo puts each child at a multiple of four within its parent.
void Preencher4(QByteArray &ABytes)
{
    while (ABytes.size() % 4 != 0)
        ABytes.append('\0');
}

void AcrescentarU16(QByteArray &ABytes, quint32 AValor)
{
    ABytes.append(static_cast<char>(AValor & 0xFF));
    ABytes.append(static_cast<char>((AValor >> 8) & 0xFF));
}

void AcrescentarU32(QByteArray &ABytes, quint32 AValor)
{
    AcrescentarU16(ABytes, AValor & 0xFFFF);
    AcrescentarU16(ABytes, AValor >> 16);
}

// One node: header, key, value and children, each started on a 32-bit boundary. Its length leaves out the
// padding after it, which the parent adds before the next sibling.
QByteArray MontarNo(const QString &AChave, const QByteArray &AValor, quint16 ATipo, quint16 ATamanhoValor,
                    const QList<QByteArray> &AFilhos)
{
    // The header is reserved now and filled in at the end, when the length is known. "Translation"
    // with a 4-byte value takes 6 + 24 bytes, padded to 32, plus 4: length 36.
    QByteArray no(6, '\0');
    no.append(UTF16ComNulo(AChave));
    Preencher4(no);
    no.append(AValor);
    for (const QByteArray &filho : AFilhos) {
        Preencher4(no);
        no.append(filho);
    }
    // The length field has 16 bits, so a node has to stay below 65536 bytes. ATipo is 0 or 1 in
    // the calls here, so its high byte stays zero.
    no[0] = static_cast<char>(no.size() & 0xFF);
    no[1] = static_cast<char>((no.size() >> 8) & 0xFF);
    no[2] = static_cast<char>(ATamanhoValor & 0xFF);
    no[3] = static_cast<char>(ATamanhoValor >> 8);
    no[4] = static_cast<char>(ATipo);
    return no;
}

QString HexadecimalMinusculo(quint32 AValor, int ADigitos)
{
    return u"%1"_s.arg(AValor, ADigitos, 16, QLatin1Char('0'));
}

} // namespace

qint64 TCabecalhosPE::PosicaoDiretorio(int AIndice) const
{
    const qint64 posicao = PosicaoDiretorios + 8 * qint64(AIndice);
    // The count of directories and the size of the optional header are separate fields that may
    // disagree, so an entry has to satisfy both.
    if (AIndice < 0 || quint32(AIndice) >= QuantidadeDiretorios ||
        posicao + 8 > PosicaoOpcional + TamanhoOpcional)
        return -1;
    return posicao;
}

// Fills in the header positions that the PE code works from. ACabecalhos may be partly filled when
// the answer is false, so it is to be used only after true.
bool LerCabecalhosPE(const QByteArray &AImagem, TCabecalhosPE &ACabecalhos)
{
    const TLeitorBytes leitor(AImagem);
    quint32 posicaoPE = 0;
    // The order matters: the 24 bytes of signature and file header must be known to fit before the
    // signature is compared.
    if (!AImagem.startsWith("MZ") || !leitor.U32(60, posicaoPE) || !leitor.Cabe(posicaoPE, 24) ||
        std::memcmp(AImagem.constData() + posicaoPE, "PE\0\0", 4) != 0)
        return false;
    quint16 magico = 0;
    ACabecalhos.PosicaoOpcional = qint64(posicaoPE) + 24;
    if (!leitor.U16(posicaoPE + 6, ACabecalhos.QuantidadeSecoes) ||
        !leitor.U16(posicaoPE + 20, ACabecalhos.TamanhoOpcional) ||
        !leitor.U16(ACabecalhos.PosicaoOpcional, magico))
        return false;
    // PE32 and PE32+ differ in the width of five fields before the data directories.
    const qint64 largura = magico == 0x10B ? 0 : magico == 0x20B ? 16 : -1;
    if (largura < 0)
        return false;
    // The checksum has the same offset in both formats, because the 16 extra bytes of PE32+ come
    // from the four stack and heap sizes after it.
    ACabecalhos.PosicaoSomaVerificacao = ACabecalhos.PosicaoOpcional + 64;
    ACabecalhos.PosicaoDiretorios = ACabecalhos.PosicaoOpcional + 96 + largura;
    return leitor.U32(ACabecalhos.PosicaoOpcional + 92 + largura, ACabecalhos.QuantidadeDiretorios);
}

TLeituraBlocoVersao LerBlocoVersaoDeImagem(const QByteArray &AImagem, QByteArray &ABloco)
{
    const TLeitorBytes leitor(AImagem);
    if (AImagem.startsWith("MZ"))
        return LerBlocoVersaoPE(leitor, ABloco);
    if (EhELF(AImagem))
        return LerBlocoVersaoELF(leitor, ABloco);
    return TLeituraBlocoVersao::SemInformacao;
}

TLeituraBlocoVersao LerBlocoVersaoExecutavel(const QString &ACaminho, QByteArray &ABloco)
{
    QFile arquivo(ACaminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return TLeituraBlocoVersao::FalhaLeitura;
    // Answered before mapping, since a mapping of zero bytes fails and would be reported as a read
    // failure.
    if (arquivo.size() == 0)
        return TLeituraBlocoVersao::SemInformacao;
    uchar *mapa = arquivo.map(0, arquivo.size());
    if (mapa == nullptr)
        return TLeituraBlocoVersao::FalhaLeitura;
    // Wraps the mapping without copying it, so the array is valid only while the file object keeps
    // the mapping.
    const QByteArray imagem = QByteArray::fromRawData(reinterpret_cast<const char *>(mapa), arquivo.size());
    QByteArray bloco;
    const TLeituraBlocoVersao resultado = LerBlocoVersaoDeImagem(imagem, bloco);
    ABloco = QByteArray(bloco.constData(), bloco.size()); // a deep copy: the mapping goes with the file
    return resultado;
}

// Gives the raw bytes of a node's value, for text including its null when the length counts it.
// AValor is left alone when the path is not found.
bool ConsultarValorBinarioVersao(const QByteArray &ABloco, const QString &ACaminho, QByteArray &AValor)
{
    TNoVersao no;
    if (!EncontrarNo(ABloco, ACaminho, no))
        return false;
    const qint64 bytes = no.Tipo == 1 ? 2 * qint64(no.TamanhoValor) : no.TamanhoValor;
    AValor = ABloco.mid(no.InicioValor, bytes);
    return true;
}

bool ConsultarTextoVersao(const QByteArray &ABloco, const QString &ACaminho, QString &AValor)
{
    QByteArray bytes;
    if (!ConsultarValorBinarioVersao(ABloco, ACaminho, bytes))
        return false;
    QString texto;
    // An odd last byte is ignored. The unsigned casts matter where char is signed: a low byte such
    // as 0xE9 would otherwise set all the bits of the high byte.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        texto.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8))));
    // Stored lengths usually count the terminating null: "1.2" is kept as 4 units and must come
    // back as 3 characters.
    while (texto.endsWith(QChar(u'\0')))
        texto.chop(1);
    AValor = texto;
    return true;
}

// Builds the tree from the leaves up, because MontarNo copies finished children into the parent
// and needs their final sizes. The root holds the fixed part and two branches, one for the texts
// and one for the translation.
QByteArray MontarBlocoVersao(const TDadosBlocoVersao &ADados)
{
    // The fixed part carries the file and product version as four numbers, taken from "FileVersion" and
    // "ProductVersion" when they are dotted numbers.
    const auto numeros = [&ADados](QLatin1StringView ANome) {
        quint32 alto = 0;
        quint32 baixo = 0;
        // A name that is missing gives zeros, and when it appears twice the later text wins.
        for (const auto &[nome, valor] : ADados.Textos) {
            if (nome != ANome)
                continue;
            const QStringList partes = valor.split(u'.');
            QList<quint16> n;
            for (const QString &parte : partes)
                n.append(parte.toUShort());
            while (n.size() < 4)
                n.append(0);
            alto = (quint32(n[0]) << 16) | n[1];
            baixo = (quint32(n[2]) << 16) | n[3];
        }
        return std::pair{alto, baixo};
    };
    QByteArray fixo;
    // The fixed part follows VS_FIXEDFILEINFO: 13 fields of 32 bits, 52 bytes in all, so the order
    // of the values below matters.
    AcrescentarU32(fixo, 0xFEEF04BDu);
    AcrescentarU32(fixo, 0x00010000u);
    const auto [arquivoAlto, arquivoBaixo] = numeros(QLatin1StringView("FileVersion"));
    const auto [produtoAlto, produtoBaixo] = numeros(QLatin1StringView("ProductVersion"));
    for (const quint32 valor :
         {arquivoAlto, arquivoBaixo, produtoAlto, produtoBaixo, 0x3Fu, 0u, 0x40004u, 1u, 0u, 0u, 0u})
        AcrescentarU32(fixo, valor);

    QList<QByteArray> textos;
    for (const auto &[nome, valor] : ADados.Textos) {
        // The length of a text is in 16-bit units and includes the null, so "1.0" is given as 4.
        textos.append(MontarNo(nome, UTF16ComNulo(valor), 1, static_cast<quint16>(valor.size() + 1), {}));
    }
    // The key is the language and code page as eight hex digits: 1033 and 1200 give "040904b0".
    // The same pair goes into "Translation", from which a reader can form this key.
    const QString tabela =
        HexadecimalMinusculo(ADados.Idioma, 4) + HexadecimalMinusculo(ADados.PaginaCodigo, 4);
    const QByteArray tabelaTextos = MontarNo(tabela, {}, 1, 0, textos);
    const QByteArray informacoesTexto = MontarNo(u"StringFileInfo"_s, {}, 1, 0, {tabelaTextos});
    QByteArray traducao;
    AcrescentarU16(traducao, ADados.Idioma);
    AcrescentarU16(traducao, ADados.PaginaCodigo);
    const QByteArray variavel = MontarNo(u"Translation"_s, traducao, 0, 4, {});
    const QByteArray informacoesVariaveis = MontarNo(u"VarFileInfo"_s, {}, 1, 0, {variavel});
    return MontarNo(u"VS_VERSION_INFO"_s, fixo, 0, static_cast<quint16>(fixo.size()),
                    {informacoesTexto, informacoesVariaveis});
}

// Checks just enough of the image to name its machine in PE terms. AMaquina is written only when
// the answer is Valido.
TCabecalhoExecutavel LerCabecalhoDeImagem(const QByteArray &AImagem, quint16 &AMaquina)
{
    const TLeitorBytes leitor(AImagem);
    // With 64 bytes present, the fixed-offset reads at 18 and 60 below are within the image, so
    // their results are not tested.
    if (AImagem.size() < 64)
        return TCabecalhoExecutavel::CurtoDemais;
    if (EhELF(AImagem)) {
        quint16 maquina = 0;
        leitor.U16(18, maquina);
        constexpr quint16 CELFi386 = 3;
        constexpr quint16 CELFx8664 = 62;
        // Any other ELF machine gives 0 and still counts as Valido, so callers have to look at
        // AMaquina as well.
        AMaquina = maquina == CELFi386 ? CMaquinaPEI386 : maquina == CELFx8664 ? CMaquinaPEAMD64 : 0;
        return TCabecalhoExecutavel::Valido;
    }
    if (!AImagem.startsWith("MZ"))
        return TCabecalhoExecutavel::SemAssinaturaMZ;
    quint32 posicao = 0;
    leitor.U32(60, posicao);
    // The PE header may not overlap the 64-byte DOS header, and six bytes are needed: the
    // signature and the machine.
    if (posicao < 64 || !leitor.Cabe(posicao, 6))
        return TCabecalhoExecutavel::DeslocamentoInvalido;
    if (std::memcmp(AImagem.constData() + posicao, "PE\0\0", 4) != 0)
        return TCabecalhoExecutavel::SemAssinaturaPE;
    leitor.U16(posicao + 4, AMaquina);
    return TCabecalhoExecutavel::Valido;
}

// A file that cannot be opened or mapped gives the same answer as one that is too short, so the
// caller cannot tell these cases apart.
TCabecalhoExecutavel LerCabecalhoExecutavel(const QString &ACaminho, quint16 &AMaquina)
{
    QFile arquivo(ACaminho);
    if (!arquivo.open(QIODevice::ReadOnly) || arquivo.size() == 0)
        return TCabecalhoExecutavel::CurtoDemais;
    uchar *mapa = arquivo.map(0, arquivo.size());
    if (mapa == nullptr)
        return TCabecalhoExecutavel::CurtoDemais;
    return LerCabecalhoDeImagem(QByteArray::fromRawData(reinterpret_cast<const char *>(mapa), arquivo.size()),
                                AMaquina);
}
