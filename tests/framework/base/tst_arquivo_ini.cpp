/*
 * Qt Test cases that pin down how TArquivoIni reads, changes and writes INI text held in memory as
 * bytes. A case parses bytes with DeBytes or starts from an empty object, then looks at it through
 * the lookup methods or through the bytes that ParaBytes gives back. Slots ending in _data fill a
 * table, and the slot of the same name without that ending runs once per row. The cases share just
 * the constant sample ArquivoCompleto and build their own objects, so they do not depend on each
 * other's order. ExecutarTestesArquivoIni runs the whole class.
 */
#include "framework/base/arquivo_ini.h"
#include "framework/base/excecoes.h"

#include <QTest>

#include <algorithm>

namespace tst_arquivo_ini {

namespace {

// One file with every reading rule in it: byte-order mark, all three line ends, comments, blanks, text before
// the first section, a repeated section and a repeated key.
const QByteArray ArquivoCompleto = QByteArrayLiteral("\xEF\xBB\xBF"
                                                     "antes=ignorada\r\n"
                                                     "[Geral]\r\n"
                                                     "  Servidor =  https://erp.quelvora.com.br  \r\n"
                                                     "; Servidor=comentado\n"
                                                     "# Porta=1\n"
                                                     "Filtro=a=b;c\r"
                                                     "SemIgual\n"
                                                     "=semchave\n"
                                                     "Vazio=\n"
                                                     "Cidade=S\xC3\xA3o Paulo\n"
                                                     "servidor=repetido\n"
                                                     "\t[ Atualização ]\t\n"
                                                     "Canal=estável\n"
                                                     "[GERAL]\n"
                                                     "Extra=1");

} // namespace

// QTest finds the cases through the meta-object, so a new case has to be a private slot; a plain
// private method would compile and not be run.
class TTesteArquivoIni : public QObject
{
    Q_OBJECT

private slots:
    // Rows for leitura, each one a lookup in ArquivoCompleto. Where existe is false, valor holds
    // "padrão", the default that leitura passes to LerTexto.
    void leitura_data()
    {
        QTest::addColumn<QString>("secao");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QString>("valor");

        // The blanks before the key, around "=" and after the address are dropped. This row also
        // shows that the later "servidor=repetido" does not replace the first value.
        QTest::newRow("valor aparado") << "Geral"
                                       << "Servidor" << true << "https://erp.quelvora.com.br";
        QTest::newRow("caixa da seção e da chave") << "gERAL"
                                                   << "SERVIDOR" << true << "https://erp.quelvora.com.br";
        // "Filtro=a=b;c" splits at the first "=", so the rest, "a=b;c", is the value, and a ";"
        // inside a value starts no comment. The line ends in a lone CR; if that were not a line
        // end, "SemIgual" would be glued to the value.
        QTest::newRow("divide no primeiro igual") << "Geral"
                                                  << "Filtro" << true << "a=b;c";
        // A key with nothing after "=" exists, so LerTexto must return the empty text and not the
        // default.
        QTest::newRow("valor vazio") << "Geral"
                                     << "Vazio" << true << "";
        QTest::newRow("UTF-8") << "Geral"
                               << "Cidade" << true << "São Paulo";
        // "[GERAL]" comes after another section yet adds its key to "Geral". "Extra=1" is also the
        // last line and has no line end, so the final line must not be lost.
        QTest::newRow("seção repetida continua a primeira") << "geral"
                                                            << "Extra" << true << "1";
        // The tabs outside the brackets and the spaces inside them are not part of the name.
        QTest::newRow("nome de seção aparado") << "Atualização"
                                               << "Canal" << true << "estável";
        // If the comment line were split at "=" like a normal one, it would give exactly the key
        // "; Servidor"; the row proves that no such key is stored. The "# Porta" row does the same
        // for the other marker.
        QTest::newRow("comentário com ;") << "Geral"
                                          << "; Servidor" << false << "padrão";
        QTest::newRow("comentário com #") << "Geral"
                                          << "# Porta" << false << "padrão";
        QTest::newRow("linha sem igual") << "Geral"
                                         << "SemIgual" << false << "padrão";
        // Guards against storing "=semchave" under an empty key.
        QTest::newRow("chave vazia") << "Geral"
                                     << "" << false << "padrão";
        // "antes=ignorada" has no section above it and must not turn up under an empty section
        // name.
        QTest::newRow("antes da primeira seção") << ""
                                                 << "antes" << false << "padrão";
        QTest::newRow("chave em outra seção") << "Atualização"
                                              << "Servidor" << false << "padrão";
        QTest::newRow("seção ausente") << "Outra"
                                       << "Canal" << false << "padrão";
        // Case-insensitive only in ASCII: "ATUALIZAÇÃO" is another name.
        QTest::newRow("caixa fora do ASCII") << "ATUALIZAÇÃO"
                                             << "Canal" << false << "padrão";
    }

    void leitura()
    {
        QFETCH(QString, secao);
        QFETCH(QString, chave);
        QFETCH(bool, existe);
        QFETCH(QString, valor);

        // Each row parses the sample afresh. ExisteChave and LerTexto are both asked, because
        // LerTexto alone could not tell a missing key from one whose value equals the default.
        const TArquivoIni ini = TArquivoIni::DeBytes(ArquivoCompleto);
        QCOMPARE(ini.ExisteChave(secao, chave), existe);
        QCOMPARE(ini.LerTexto(secao, chave, QStringLiteral("padrão")), valor);
    }

    void secoesEChavesNaOrdemDoArquivo()
    {
        const TArquivoIni ini = TArquivoIni::DeBytes(ArquivoCompleto);
        // "[GERAL]" adds no third entry: a repeated section keeps the place and spelling of its
        // first header.
        QCOMPARE(ini.Secoes(), QStringList({QStringLiteral("Geral"), QStringLiteral("Atualização")}));
        // The repeated "servidor" keeps the first value and the first spelling.
        QCOMPARE(ini.Chaves(QStringLiteral("GERAL")),
                 QStringList({QStringLiteral("Servidor"), QStringLiteral("Filtro"), QStringLiteral("Vazio"),
                              QStringLiteral("Cidade"), QStringLiteral("Extra")}));
        // Asking for the keys of a section that does not exist gives an empty list and no
        // exception.
        QVERIFY(ini.Chaves(QStringLiteral("Outra")).isEmpty());
        // Against the stored "Atualização", this name differs just in ASCII letters and keeps "çã"
        // as they are, so it matches. The next one has "ÇÃ", which is not folded, so it does not.
        QVERIFY(ini.ExisteSecao(QStringLiteral("aTUALIZAção")));
        QVERIFY(!ini.ExisteSecao(QStringLiteral("ATUALIZAÇÃO")));
    }

    void utf8Invalido_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        // 0xC3 opens a two-byte sequence, but 0x28 is a plain "(" and not a continuation byte.
        QTest::newRow("continuação ausente") << QByteArray("[A]\nx=\xC3\x28");
        // 0xC0 0xAF is "/" (U+002F) spelled in two bytes, and UTF-8 allows just the shortest form.
        QTest::newRow("forma longa demais") << QByteArray("[A]\nx=\xC0\xAF");
        // These three bytes would decode to U+D800, a surrogate, which is not a character of its
        // own.
        QTest::newRow("surrogate codificado") << QByteArray("[A]\nx=\xED\xA0\x80");
        // Decodes to U+110000, one past the last code point.
        QTest::newRow("acima de U+10FFFF") << QByteArray("[A]\nx=\xF4\x90\x80\x80");
        // 0xE2 announces three bytes and the input ends after two, so the decoder must check the
        // end of the data too.
        QTest::newRow("cortado no fim") << QByteArray("[A]\nx=\xE2\x82");
        // In Latin-1 0xE3 is "ã", but in UTF-8 it opens a three-byte sequence, and "o" cannot
        // continue it.
        QTest::newRow("Latin-1") << QByteArray("[A]\nx=S\xE3o");
    }

    // Bad bytes must make DeBytes throw instead of being replaced. If it returns, QFAIL ends the
    // case; an exception of another type is not caught here and so cannot pass either.
    void utf8Invalido()
    {
        QFETCH(QByteArray, bytes);

        try {
            TArquivoIni::DeBytes(bytes);
            QFAIL("bytes inválidos foram aceitos");
        } catch (const EConvertError &E) {
            QCOMPARE(E.Message(), QStringLiteral("O arquivo de configuração não está em UTF-8 válido."));
        }
    }

    void escritaMantemPosicaoEGrafia()
    {
        TArquivoIni ini = TArquivoIni::DeBytes("[Geral]\nA=1\nB=2\n[Outra]\nC=3\n");
        // Three kinds of write: "GERAL"/"a" finds the existing key whatever its case and changes
        // only the value, "Novo" goes to the end of its own section and not of the file, and
        // "Nova" becomes a new last section.
        ini.EscreverTexto(QStringLiteral("GERAL"), QStringLiteral("a"), QStringLiteral("9"));
        ini.EscreverTexto(QStringLiteral("geral"), QStringLiteral("Novo"), QStringLiteral("x = y"));
        ini.EscreverTexto(QStringLiteral("Nova"), QStringLiteral("Cidade"), QStringLiteral("São Paulo"));

        // The input had LF and no blank lines; the output has CRLF and one empty line between
        // sections, with none after the last. The "=" in "x = y" is written as it is, since
        // reading splits at the first one.
        QCOMPARE(ini.ParaBytes(), QByteArray("[Geral]\r\nA=9\r\nB=2\r\nNovo=x = y\r\n"
                                             "\r\n[Outra]\r\nC=3\r\n"
                                             "\r\n[Nova]\r\nCidade=S\xC3\xA3o Paulo\r\n"));
    }

    void apagar()
    {
        // The first two deletions use another case and still hit "x" and "[B]". The three after
        // them name something absent and must do nothing: no exception, and no section created
        // along the way.
        TArquivoIni ini = TArquivoIni::DeBytes("[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nw=4\n");
        ini.ApagarChave(QStringLiteral("a"), QStringLiteral("X"));
        ini.ApagarSecao(QStringLiteral("b"));
        ini.ApagarChave(QStringLiteral("C"), QStringLiteral("ausente"));
        ini.ApagarChave(QStringLiteral("ausente"), QStringLiteral("w"));
        ini.ApagarSecao(QStringLiteral("ausente"));

        QCOMPARE(ini.ParaBytes(), QByteArray("[A]\r\ny=2\r\n\r\n[C]\r\nw=4\r\n"));
        // A section without keys is still a section.
        ini.ApagarChave(QStringLiteral("C"), QStringLiteral("w"));
        QVERIFY(ini.ExisteSecao(QStringLiteral("C")));
        QCOMPARE(ini.ParaBytes(), QByteArray("[A]\r\ny=2\r\n\r\n[C]\r\n"));
    }

    void idaEVolta()
    {
        // A new object has no sections and writes zero bytes, with no byte-order mark or stray
        // line end.
        TArquivoIni ini;
        QVERIFY(ini.ParaBytes().isEmpty());
        // The value is made of characters that mean something elsewhere in the format. They need
        // no escaping, because the line starts with the key and the rest after the first "=" is
        // taken as text.
        ini.EscreverTexto(QStringLiteral("Conexão"), QStringLiteral("Endereço"),
                          QStringLiteral("a=b; #c [d]"));
        ini.EscreverTexto(QStringLiteral("Conexão"), QStringLiteral("Vazio"), QString());
        // The section name has brackets of its own, so the reader must take off the outer pair and
        // leave the inner one.
        ini.EscreverTexto(QStringLiteral("[x]"), QStringLiteral("Emoji"), QStringLiteral("\U0001F600"));

        const TArquivoIni lido = TArquivoIni::DeBytes(ini.ParaBytes());
        QCOMPARE(lido.Secoes(), ini.Secoes());
        for (const QString &secao : ini.Secoes()) {
            QCOMPARE(lido.Chaves(secao), ini.Chaves(secao));
            for (const QString &chave : ini.Chaves(secao))
                QCOMPARE(lido.LerTexto(secao, chave), ini.LerTexto(secao, chave));
        }
        // Writing what was read back gives the same bytes, so repeated load and save does not make
        // a file drift.
        QCOMPARE(lido.ParaBytes(), ini.ParaBytes());
    }

    // Rows for escritaRecusada: section, key, value and the exact message expected. What they
    // refuse would be read back as something else; "x=y" with value "1", for instance, would
    // return as key "x" with value "y=1".
    void escritaRecusada_data()
    {
        QTest::addColumn<QString>("secao");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");

        const QString quebra = QStringLiteral("O valor não pode conter quebras de linha.");
        QTest::newRow("LF no valor") << "A"
                                     << "x"
                                     << "a\nb" << quebra;
        QTest::newRow("CR no valor") << "A"
                                     << "x"
                                     << "a\rb" << quebra;
        // A line break at the very end must be refused as well, not quietly trimmed off.
        QTest::newRow("CR LF no fim do valor") << "A"
                                               << "x"
                                               << "a\r\n"
                                               << quebra;
        QTest::newRow("chave com igual") << "A"
                                         << "x=y"
                                         << "1"
                                         << "O nome de chave \"x=y\" é inválido.";
        QTest::newRow("chave vazia") << "A"
                                     << ""
                                     << "1"
                                     << "O nome de chave \"\" é inválido.";
        // The reader trims names, so " x" would come back as "x"; it is refused rather than stored
        // under a different name.
        QTest::newRow("chave com espaço") << "A"
                                          << " x"
                                          << "1"
                                          << "O nome de chave \" x\" é inválido.";
        QTest::newRow("chave de comentário") << "A"
                                             << ";x"
                                             << "1"
                                             << "O nome de chave \";x\" é inválido.";
        QTest::newRow("chave com #") << "A"
                                     << "#x"
                                     << "1"
                                     << "O nome de chave \"#x\" é inválido.";
        QTest::newRow("chave com [") << "A"
                                     << "[x]"
                                     << "1"
                                     << "O nome de chave \"[x]\" é inválido.";
        QTest::newRow("seção vazia") << ""
                                     << "x"
                                     << "1"
                                     << "O nome de seção \"\" é inválido.";
        QTest::newRow("seção com espaço") << "A "
                                          << "x"
                                          << "1"
                                          << "O nome de seção \"A \" é inválido.";
        QTest::newRow("seção com quebra") << "A\nB"
                                          << "x"
                                          << "1"
                                          << "O nome de seção \"A\nB\" é inválido.";
        // UTF-8 cannot hold half of a surrogate pair: it would be stored as "?" and read back as another
        // text.
        const QString substituto =
            QStringLiteral("O texto contém um caractere inválido (um substituto UTF-16 isolado).");
        // 0xD83D and 0xDE00 in this order are the two halves of U+1F600. The rows below use them
        // alone or swapped, so that neither unit has its partner.
        const QChar alto(char16_t(0xD83D));
        const QChar baixo(char16_t(0xDE00));
        QTest::newRow("substituto alto no fim do valor") << "A"
                                                         << "x" << (QStringLiteral("a") + alto) << substituto;
        QTest::newRow("substituto baixo sozinho no valor")
            << "A"
            << "x" << (QString(baixo) + QStringLiteral("a")) << substituto;
        // Both halves are there but in the wrong order, so counting highs and lows is not enough;
        // the check has to look at neighbours.
        QTest::newRow("par invertido no valor") << "A"
                                                << "x" << (QString(baixo) + alto) << substituto;
        QTest::newRow("substituto na chave") << "A" << (QStringLiteral("x") + alto) << "1" << substituto;
        QTest::newRow("substituto na seção") << (QStringLiteral("A") + baixo) << "x"
                                             << "1" << substituto;
    }

    // Counterpart of the surrogate rows in escritaRecusada_data: a high half followed by its low
    // half is valid and must be written as one four-byte character, not as two separate three-byte
    // ones.
    void parSubstitutoGravado()
    {
        TArquivoIni ini;
        const QString rosto = QString::fromUtf8("\xF0\x9F\x98\x80");
        ini.EscreverTexto(QStringLiteral("A"), QStringLiteral("x"), rosto);
        QCOMPARE(ini.ParaBytes(), QByteArray("[A]\r\nx=\xF0\x9F\x98\x80\r\n"));
        QCOMPARE(TArquivoIni::DeBytes(ini.ParaBytes()).LerTexto(QStringLiteral("A"), QStringLiteral("x")),
                 rosto);
    }

    // A file of 1 MB (within what the preference files accept) with tens of thousands of keys in one section
    // is read whole and its keys found, changed and removed. Its reading time is the benchmark's
    // (bench_arquivo_ini, LerUmaSecao: linear in the size; a walk over the keys already read for each new
    // one took half a minute).
    void arquivoGrandeLido()
    {
        QByteArray grande = "[Geral]\n";
        // A line with a five-digit number takes 23 bytes, as in "Chave12345=valor 12345", so 1 MB
        // holds roughly 46,500 keys, well above the 30000 checked below.
        for (int i = 0; grande.size() < 1024 * 1024; ++i)
            grande += "Chave" + QByteArray::number(i) + "=valor " + QByteArray::number(i) + "\n";

        const TArquivoIni ini = TArquivoIni::DeBytes(grande);
        const int chaves = int(ini.Chaves(QStringLiteral("geral")).size());
        QVERIFY(chaves > 30000);
        // The numbers start at 0, so the last key is the count less one. Finding it in another
        // case shows that the file was read to its end.
        QCOMPARE(ini.LerTexto(QStringLiteral("GERAL"), QStringLiteral("CHAVE%1").arg(chaves - 1)),
                 QStringLiteral("valor %1").arg(chaves - 1));
        TArquivoIni copia = ini;
        // Removing the first key moves the others up by one, so whatever finds keys by name must
        // still lead "Chave1" to its own value and not to a neighbour's.
        copia.ApagarChave(QStringLiteral("Geral"), QStringLiteral("Chave0"));
        QVERIFY(!copia.ExisteChave(QStringLiteral("Geral"), QStringLiteral("Chave0")));
        QCOMPARE(copia.LerTexto(QStringLiteral("Geral"), QStringLiteral("Chave1")),
                 QStringLiteral("valor 1"));
        copia.ApagarSecao(QStringLiteral("geral"));
        QVERIFY(copia.Secoes().isEmpty());
    }

    // Takes its rows from escritaRecusada_data; QTest pairs the two by name, so the slots in
    // between do not matter.
    void escritaRecusada()
    {
        QFETCH(QString, secao);
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);

        TArquivoIni ini = TArquivoIni::DeBytes("[A]\nx=1\n");
        try {
            ini.EscreverTexto(secao, chave, valor);
            QFAIL("a escrita foi aceita");
        } catch (const EArgumentException &E) {
            QCOMPARE(E.Message(), mensagem);
        }
        // A refused write must leave the object as it was. The names therefore have to be checked
        // before anything is created, or a bad key or value could leave an empty section behind.
        QCOMPARE(ini.ParaBytes(), QByteArray("[A]\r\nx=1\r\n"));
    }
};

} // namespace tst_arquivo_ini

// Returns what qExec returns: 0 when the cases pass, otherwise a number other than zero. The
// arguments go through, so the usual QTest options work.
int ExecutarTestesArquivoIni(int argc, char **argv)
{
    using namespace tst_arquivo_ini;
    TTesteArquivoIni teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_arquivo_ini.moc"
