/*
 * Qt Test cases for matching a whole text against a regular expression. The same work is reached
 * in two ways: a TExpressaoRegular object built once from a pattern, and the free function
 * CorrespondeTextoInteiro, which takes the pattern on each call. The cases cover a strict
 * web-origin pattern, matching without anchors, text outside ASCII, the error for a bad pattern
 * and use from several threads. ExecutarTestesExpressaoRegular runs the class.
 */
#include "framework/base/excecoes.h"
#include "framework/base/expressao_regular.h"

#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

namespace tst_expressao_regular {

namespace {

// Lower-case scheme and host, then an optional port that needs at least one digit. "\\A" and "\\z"
// tie it to the very start and end of the text.
const QString PadraoOrigem = QStringLiteral("\\Ahttps://[a-z0-9.-]+(?::[0-9]+)?\\z");

QString TextoComSurrogateIsolado()
{
    QString texto = QStringLiteral("https://a");
    texto += QChar(0xD800);
    return texto;
}

} // namespace

class TTesteExpressaoRegular : public QObject
{
    Q_OBJECT

private slots:
    void origem_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceita");

        QTest::newRow("domínio") << QStringLiteral("https://erp.quelvora.com.br") << true;
        QTest::newRow("com porta") << QStringLiteral("https://localhost:8443") << true;
        QTest::newRow("http") << QStringLiteral("http://erp.quelvora.com.br") << false;
        QTest::newRow("maiúsculas") << QStringLiteral("https://ERP.com") << false;
        // "$" would accept this one; "\z" must not.
        QTest::newRow("quebra de linha no fim") << QStringLiteral("https://erp.com\n") << false;
        QTest::newRow("quebra de linha no meio") << QStringLiteral("https://erp.com\nhttps://b") << false;
        QTest::newRow("barra no fim") << QStringLiteral("https://erp.com/") << false;
        QTest::newRow("porta vazia") << QStringLiteral("https://erp.com:") << false;
        QTest::newRow("duas portas") << QStringLiteral("https://erp.com:1:2") << false;
        QTest::newRow("prefixo") << QStringLiteral("xhttps://erp.com") << false;
        // QStringLiteral takes its length from the array, so the NUL counts and the text has 16
        // units. Code that stopped at the NUL would see a valid 15-character origin and accept it.
        QTest::newRow("NUL no fim") << QStringLiteral("https://erp.com\x00") << false;
        QTest::newRow("não ASCII") << QStringLiteral("https://açaí.com") << false;
        // A null QString must give a plain false, not an exception.
        QTest::newRow("vazio") << QString() << false;
        QTest::newRow("surrogate isolado") << TextoComSurrogateIsolado() << false;
    }

    void origem()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceita);

        const TExpressaoRegular expressao(PadraoOrigem);
        // The object and the free function must agree on each row, so a difference between the two
        // paths shows up here.
        QCOMPARE(expressao.CorrespondeInteiro(texto), aceita);
        QCOMPARE(CorrespondeTextoInteiro(PadraoOrigem, texto), aceita);
    }

    // The match is anchored at both ends by the wrapper, not only by the pattern's own anchors.
    void semAncorasAindaExigeTextoInteiro_data()
    {
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceita");

        QTest::newRow("inteiro") << QStringLiteral("[0-9]+") << QStringLiteral("123") << true;
        QTest::newRow("sobra no fim") << QStringLiteral("[0-9]+") << QStringLiteral("123a") << false;
        QTest::newRow("sobra no início") << QStringLiteral("[0-9]+") << QStringLiteral("a123") << false;
        // "ab" matches first and leaves "c" over. The engine must then go back and try "abc";
        // taking the first match and comparing its length would wrongly give false.
        QTest::newRow("alternativa curta") << QStringLiteral("ab|abc") << QStringLiteral("abc") << true;
    }

    void semAncorasAindaExigeTextoInteiro()
    {
        QFETCH(QString, padrao);
        QFETCH(QString, texto);
        QFETCH(bool, aceita);

        QCOMPARE(TExpressaoRegular(padrao).CorrespondeInteiro(texto), aceita);
    }

    void textoNaoASCII_data()
    {
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceita");

        QTest::newRow("literal acentuado")
            << QStringLiteral("\\ASão Paulo\\z") << QStringLiteral("São Paulo") << true;
        // Matching is case-sensitive, for accented letters too.
        QTest::newRow("caixa conta") << QStringLiteral("\\AAção\\z") << QStringLiteral("AÇÃO") << false;
        // In UTF mode "." is one character, whether it takes two UTF-8 bytes or a UTF-16 surrogate pair.
        QTest::newRow("um caractere acentuado") << QStringLiteral("\\A.\\z") << QStringLiteral("ç") << true;
        QTest::newRow("um caractere fora do plano básico")
            << QStringLiteral("\\A.\\z") << QStringLiteral("\U0001F600") << true;
        // "{2}" counts characters. Read byte by byte, "õã" would be four units and the class would
        // hold halves of letters.
        QTest::newRow("classe com acento") << QStringLiteral("\\A[ãõ]{2}\\z") << QStringLiteral("õã") << true;
    }

    void textoNaoASCII()
    {
        QFETCH(QString, padrao);
        QFETCH(QString, texto);
        QFETCH(bool, aceita);

        QCOMPARE(CorrespondeTextoInteiro(padrao, texto), aceita);
    }

    void padraoInvalido()
    {
        // The group opened by "(" is not closed. The pattern is 8 characters long and the error is
        // found at its end, hence position 8 in the message.
        const QString padrao = QStringLiteral("\\A(abc\\z");
        try {
            TExpressaoRegular expressao(padrao);
            QFAIL("o padrão inválido foi aceito");
        } catch (const EArgumentException &E) {
            QVERIFY2(E.Message().contains(padrao), qPrintable(E.Message()));
            QVERIFY2(E.Message().contains(QStringLiteral("missing closing parenthesis")),
                     qPrintable(E.Message()));
            QVERIFY2(E.Message().contains(QStringLiteral("(posição 8)")), qPrintable(E.Message()));
        }
        // The cache must not keep anything for a pattern that failed, so it fails every time.
        QVERIFY_THROWS_EXCEPTION(EArgumentException, CorrespondeTextoInteiro(padrao, QStringLiteral("abc")));
        QVERIFY_THROWS_EXCEPTION(EArgumentException, CorrespondeTextoInteiro(padrao, QStringLiteral("abc")));
    }

    void usoSimultaneo()
    {
        const TExpressaoRegular expressao(PadraoOrigem);
        // The threads only count failures, because a QCOMPARE inside the lambda would return from
        // the lambda and not from the case.
        std::atomic<int> erros = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            // t is captured by value because the loop goes on changing it while the threads run;
            // the rest is shared by reference, including the single expressao.
            threads.emplace_back([&, t] {
                const QString valida = QStringLiteral("https://h%1.com:%2").arg(t);
                for (int i = 0; i < 200; ++i) {
                    const QString texto = valida.arg(i);
                    if (!expressao.CorrespondeInteiro(texto) ||
                        !CorrespondeTextoInteiro(PadraoOrigem, texto) ||
                        CorrespondeTextoInteiro(PadraoOrigem, texto + QLatin1Char('\n')))
                        ++erros;
                }
            });
        }
        // Joining comes before the count is read and before the objects the threads refer to go
        // out of scope. Destroying a thread that is still joinable would end the program.
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(erros.load(), 0);
    }
};

} // namespace tst_expressao_regular

// Returns the qExec result, 0 when the cases pass.
int ExecutarTestesExpressaoRegular(int argc, char **argv)
{
    using namespace tst_expressao_regular;
    TTesteExpressaoRegular teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_expressao_regular.moc"
