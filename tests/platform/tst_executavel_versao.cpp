/*
 * Checks how version blocks and machine types are read from executable images built in memory.
 * BlocoPadrao supplies the version block, EscreverPE wraps it in a PE image and ImagemELF in an
 * ELF one, and the reading functions must find it again or tell what is wrong. Broken images come
 * from Alterado, which overwrites bytes in place, or from cutting a whole image short. The tests
 * share no state, so their order does not matter.
 */
#include "platform/executavel_versao.h"
#include "tools/support/escritor_pe.h"

#include <QTest>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace tst_executavel_versao {

namespace {

QByteArray BlocoPadrao()
{
    TDadosBlocoVersao dados;
    dados.Textos = {{u"ProductName"_s, u"Quelvora ERP"_s},
                    {u"ProductVersion"_s, u"0.2.0.3"_s},
                    {u"FileVersion"_s, u"0.2.0.3"_s},
                    {u"Comments"_s, u"Versão com acentuação"_s}};
    return MontarBlocoVersao(dados);
}

// Replaces as many bytes as ABytes has, so no later offset moves. The image is taken by value,
// which leaves the caller's copy whole for the next row.
QByteArray Alterado(QByteArray AImagem, qsizetype APosicao, const QByteArray &ABytes)
{
    AImagem.replace(APosicao, ABytes.size(), ABytes);
    return AImagem;
}

QByteArray U32(quint32 AValor)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(AValor, bytes.data());
    return bytes;
}

// A 64-bit little-endian ELF image with a section table of three entries: none, ".qvversao" and the section
// names.
QByteArray ImagemELF(const QByteArray &ABloco, quint16 AMaquina, const QByteArray &ANomeSecao = ".qvversao")
{
    QByteArray imagem(64, '\0');
    // The magic is split into two literals because E is a hexadecimal digit and would join the
    // escape \x7f. The bytes 02 and 01 after it mark a 64-bit, little-endian file.
    imagem.replace(0, 6,
                   QByteArray("\x7f"
                              "ELF\x02\x01",
                              6));
    qToLittleEndian<quint16>(AMaquina, imagem.data() + 18);
    // Offset 0 is the empty name of the first section. With ".qvversao", nine characters, that
    // name starts at 1, its null is at 10 and ".shstrtab" starts at 11, which is the size plus 2
    // used below.
    const QByteArray nomes = '\0' + ANomeSecao + '\0' + ".shstrtab" + '\0';
    const qsizetype posicaoBloco = imagem.size();
    imagem += ABloco;
    const qsizetype posicaoNomes = imagem.size();
    imagem += nomes;
    // The section table starts on a multiple of 8. With an empty block and the default name, the
    // names take the 21 bytes from 64 up to 85, three zeros follow and the table starts at 88.
    while (imagem.size() % 8 != 0)
        imagem += '\0';
    const qsizetype tabela = imagem.size();
    imagem += QByteArray(3 * 64, '\0');
    // Fills one 64-byte section header with name offset, type, position and size. It writes into
    // the image in place, so the bytes of the table must have been appended before the first call.
    const auto secao = [&](int AIndice, quint32 ANome, quint32 ATipo, quint64 APosicao, quint64 ATamanho) {
        char *entrada = imagem.data() + tabela + 64 * AIndice;
        qToLittleEndian(ANome, entrada);
        qToLittleEndian(ATipo, entrada + 4);
        qToLittleEndian(APosicao, entrada + 0x18);
        qToLittleEndian(ATamanho, entrada + 0x20);
    };
    secao(1, 1, 1, posicaoBloco, ABloco.size());
    secao(2, quint32(ANomeSecao.size() + 2), 3, posicaoNomes, nomes.size());
    // These header fields come last because the table's position is known only now: position,
    // entry size 64, three entries, and the section names in entry 2.
    qToLittleEndian<quint64>(tabela, imagem.data() + 0x28);
    qToLittleEndian<quint16>(64, imagem.data() + 0x3A);
    qToLittleEndian<quint16>(3, imagem.data() + 0x3C);
    qToLittleEndian<quint16>(2, imagem.data() + 0x3E);
    return imagem;
}

} // namespace

} // namespace tst_executavel_versao

// The declarations have to stand at global scope and before the first addColumn or QFETCH that
// uses the types, so the namespace is closed before them and opened again after.
Q_DECLARE_METATYPE(TCabecalhoExecutavel)
Q_DECLARE_METATYPE(TLeituraBlocoVersao)

namespace tst_executavel_versao {

class TTesteExecutavelVersao : public QObject
{
    Q_OBJECT

private slots:
    void BlocoMontadoEhLidoDeVolta()
    {
        const QByteArray bloco = BlocoPadrao();
        QByteArray traducao;
        QVERIFY(ConsultarValorBinarioVersao(bloco, u"\\VarFileInfo\\Translation"_s, traducao));
        // Two little-endian words, 0x0416 and 0x04B0; written as hexadecimal text they form the
        // 041604b0 in the paths below.
        QCOMPARE(traducao, QByteArray("\x16\x04\xb0\x04", 4));
        QString valor;
        QVERIFY(ConsultarTextoVersao(bloco, u"\\StringFileInfo\\041604b0\\ProductName"_s, valor));
        QCOMPARE(valor, u"Quelvora ERP"_s);
        // Paths compare without regard to case, as Windows' version functions do.
        QVERIFY(ConsultarTextoVersao(bloco, u"\\stringfileinfo\\041604B0\\comments"_s, valor));
        QCOMPARE(valor, u"Versão com acentuação"_s);
        QVERIFY(!ConsultarTextoVersao(bloco, u"\\StringFileInfo\\040904b0\\ProductName"_s, valor));
        QVERIFY(!ConsultarTextoVersao(bloco, u"\\StringFileInfo\\041604b0\\CompanyName"_s, valor));
        // Every truncation of the block reads as absent values, never past its end.
        for (qsizetype tamanho = 0; tamanho < bloco.size(); ++tamanho)
            ConsultarTextoVersao(bloco.left(tamanho), u"\\StringFileInfo\\041604b0\\Comments"_s, valor);
    }

    void BlocoDaImagem_data()
    {
        QTest::addColumn<QByteArray>("imagem");
        QTest::addColumn<TLeituraBlocoVersao>("leitura");

        const QByteArray bloco = BlocoPadrao();
        TOpcoesPE pe;
        pe.BlocoVersao = bloco;
        QTest::newRow("PE32") << EscreverPE(pe) << TLeituraBlocoVersao::Lido;
        TOpcoesPE pe64 = pe;
        pe64.PE32Mais = true;
        pe64.Maquina = CMaquinaPEAMD64;
        QTest::newRow("PE32+") << EscreverPE(pe64) << TLeituraBlocoVersao::Lido;
        QTest::newRow("PE sem recursos") << EscreverPE({}) << TLeituraBlocoVersao::SemInformacao;
        // Two results are kept apart: resource data that lies outside the file is a failed read,
        // while an image with no block to be found has no information.
        TOpcoesPE fora = pe;
        fora.RecursoForaDoArquivo = true;
        QTest::newRow("dados do recurso fora do arquivo")
            << EscreverPE(fora) << TLeituraBlocoVersao::FalhaLeitura;
        QTest::newRow("PE sem assinatura PE")
            << Alterado(EscreverPE(pe), CPosicaoCabecalhoPE, "PX") << TLeituraBlocoVersao::SemInformacao;
        QTest::newRow("PE truncado") << EscreverPE(pe).left(0x210) << TLeituraBlocoVersao::SemInformacao;
        QTest::newRow("ELF") << ImagemELF(bloco, 62) << TLeituraBlocoVersao::Lido;
        // One letter longer than the expected name, so a comparison by prefix would take this
        // section for the right one.
        QTest::newRow("ELF sem a seção")
            << ImagemELF(bloco, 62, ".qvversaox") << TLeituraBlocoVersao::SemInformacao;
        // The header and the first 8 bytes of the block survive and 200 zeros follow, so the
        // section table that the header points to is lost.
        QTest::newRow("ELF com seção fora do arquivo")
            << ImagemELF(bloco, 62).left(64 + 8) + QByteArray(200, '\0')
            << TLeituraBlocoVersao::SemInformacao;
        QTest::newRow("texto") << QByteArray("#!/bin/sh\necho ola\n") << TLeituraBlocoVersao::SemInformacao;
        QTest::newRow("vazio") << QByteArray() << TLeituraBlocoVersao::SemInformacao;
    }

    void BlocoDaImagem()
    {
        QFETCH(QByteArray, imagem);
        QFETCH(TLeituraBlocoVersao, leitura);
        QByteArray bloco;
        QCOMPARE(LerBlocoVersaoDeImagem(imagem, bloco), leitura);
        if (leitura == TLeituraBlocoVersao::Lido)
            QCOMPARE(bloco, BlocoPadrao());
    }

    // The results are ignored: the calls only have to return without reading outside. Steps of 7
    // shorten the run and, as 7 and 8 share no factor, the sizes still pass through every
    // remainder of 8.
    void TruncamentosNuncaLeemForaDaImagem()
    {
        TOpcoesPE pe;
        pe.BlocoVersao = BlocoPadrao();
        for (const QByteArray &imagem : {EscreverPE(pe), ImagemELF(BlocoPadrao(), 62)}) {
            for (qsizetype tamanho = 0; tamanho <= imagem.size(); tamanho += 7) {
                // A copy of exactly that size, so the sanitizer sees any read past its end.
                const QByteArray parte(imagem.constData(), tamanho);
                QByteArray bloco;
                quint16 maquina = 0;
                LerBlocoVersaoDeImagem(parte, bloco);
                LerCabecalhoDeImagem(parte, maquina);
            }
        }
    }

    // The PE rows follow the checks in turn: size, MZ, offset of the PE header, PE signature. The
    // machine given for a refused image is a filler that Cabecalho does not compare.
    void Cabecalho_data()
    {
        QTest::addColumn<QByteArray>("imagem");
        QTest::addColumn<TCabecalhoExecutavel>("cabecalho");
        QTest::addColumn<int>("maquina");

        const QByteArray pe = EscreverPE({});
        QTest::newRow("PE i386") << pe << TCabecalhoExecutavel::Valido << int(CMaquinaPEI386);
        TOpcoesPE opcoes64;
        opcoes64.Maquina = CMaquinaPEAMD64;
        opcoes64.PE32Mais = true;
        QTest::newRow("PE x86-64") << EscreverPE(opcoes64) << TCabecalhoExecutavel::Valido
                                   << int(CMaquinaPEAMD64);
        QTest::newRow("63 bytes") << pe.left(63) << TCabecalhoExecutavel::CurtoDemais << 0;
        QTest::newRow("sem MZ") << Alterado(pe, 0, "ZM") << TCabecalhoExecutavel::SemAssinaturaMZ << 0;
        // The offset stored at byte 60 may not point into the first 64 bytes: 63 is refused, while
        // 64 passes and the image then fails only for want of the signature.
        QTest::newRow("deslocamento 63")
            << Alterado(pe, 60, U32(63)) << TCabecalhoExecutavel::DeslocamentoInvalido << 0;
        QTest::newRow("deslocamento 64 é aceito como posição")
            << Alterado(pe, 60, U32(64)) << TCabecalhoExecutavel::SemAssinaturaPE << 0;
        // Six bytes must remain from the offset on, four of signature and two of machine type:
        // size minus 5 leaves one too few, size minus 6 just fits.
        QTest::newRow("deslocamento sem 6 bytes depois") << Alterado(pe, 60, U32(quint32(pe.size() - 5)))
                                                         << TCabecalhoExecutavel::DeslocamentoInvalido << 0;
        QTest::newRow("deslocamento com 6 bytes depois")
            << Alterado(pe, 60, U32(quint32(pe.size() - 6))) << TCabecalhoExecutavel::SemAssinaturaPE << 0;
        QTest::newRow("deslocamento enorme")
            << Alterado(pe, 60, U32(0xFFFFFFFFu)) << TCabecalhoExecutavel::DeslocamentoInvalido << 0;
        QTest::newRow("PE sem zeros")
            << Alterado(pe, CPosicaoCabecalhoPE, "PE\x01") << TCabecalhoExecutavel::SemAssinaturaPE << 0;
        // ELF machine numbers are answered as PE constants, 62 as AMD64 and 3 as i386; 183 is
        // still a valid header, but its machine comes back as 0.
        QTest::newRow("ELF x86-64") << ImagemELF({}, 62) << TCabecalhoExecutavel::Valido
                                    << int(CMaquinaPEAMD64);
        QTest::newRow("ELF i386") << ImagemELF({}, 3) << TCabecalhoExecutavel::Valido << int(CMaquinaPEI386);
        QTest::newRow("ELF ARM") << ImagemELF({}, 183) << TCabecalhoExecutavel::Valido << 0;
    }

    void Cabecalho()
    {
        QFETCH(QByteArray, imagem);
        QFETCH(TCabecalhoExecutavel, cabecalho);
        QFETCH(int, maquina);
        quint16 lida = 0;
        QCOMPARE(LerCabecalhoDeImagem(imagem, lida), cabecalho);
        if (cabecalho == TCabecalhoExecutavel::Valido)
            QCOMPARE(int(lida), maquina);
    }
};

} // namespace tst_executavel_versao

int ExecutarTestesExecutavelVersao(int argc, char **argv)
{
    using namespace tst_executavel_versao;
    TTesteExecutavelVersao teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_executavel_versao.moc"
