#include "framework/base/excecoes.h"
#include "platform/aleatorio.h"
#include "platform/biblioteca_criptografica.h"

#include <QTest>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>

// What BibliotecaCriptograficaSemTextosDeErro answered when main called it, before anything else used
// OpenSSL.
extern bool GBibliotecaCriptograficaPreparada;

namespace tst_aleatorio_criptografia {

class TTesteAleatorioCriptografia final : public QObject
{
    Q_OBJECT

private slots:
    void geraExatamenteOsBytesPedidos_data()
    {
        QTest::addColumn<int>("quantidade");
        QTest::newRow("nada") << 0;
        QTest::newRow("um byte") << 1;
        QTest::newRow("um identificador") << 16;
        // Above 256 bytes the kernel may answer in parts; every byte must still be filled.
        QTest::newRow("acima de uma leitura garantida") << 257;
        QTest::newRow("grande") << (1 << 20);
    }

    void geraExatamenteOsBytesPedidos()
    {
        QFETCH(int, quantidade);
        const QByteArray primeiro = GerarBytesAleatorios(quantidade);
        const QByteArray segundo = GerarBytesAleatorios(quantidade);
        QCOMPARE(primeiro.size(), quantidade);
        QCOMPARE(segundo.size(), quantidade);
        if (quantidade >= 16) {
            QVERIFY(primeiro != segundo);
            // A buffer left as allocated would keep long runs of one value at its end.
            QVERIFY(primeiro.right(16) != QByteArray(16, primeiro.back()));
        }
    }

    void quantidadeNegativaERecusada()
    {
        QVERIFY_THROWS_EXCEPTION(EArgumentOutOfRangeException, GerarBytesAleatorios(-1));
    }

    // The TLS library started later the way the HTTP client starts it (texts asked for, configuration read)
    // still holds no reason texts; a failure keeps its code.
    void textosDeErroNaoSaoCarregadosNemPeloInicioDoTls()
    {
        QVERIFY(GBibliotecaCriptograficaPreparada);
        QCOMPARE(OPENSSL_init_ssl(OPENSSL_INIT_LOAD_CONFIG, nullptr), 1);
        const unsigned long codigo = ERR_PACK(ERR_LIB_EVP, 0, EVP_R_BAD_DECRYPT);
        QCOMPARE(ERR_reason_error_string(codigo), nullptr);
        char texto[256] = {};
        ERR_error_string_n(codigo, texto, sizeof texto);
        const QByteArray lido(texto);
        QVERIFY2(lido.startsWith("error:") && lido.contains("reason(100)"), texto);
        QVERIFY(BibliotecaCriptograficaSemTextosDeErro());
    }

    // A library that cannot be loaded, or lacks a function the platform calls, is a failure worded in
    // Portuguese (a clause the callers put after their own "Não foi possível ...: "), never a crash.
    void bibliotecaCriptograficaIndisponivel_data()
    {
        QTest::addColumn<QByteArray>("nome");
        QTest::addColumn<QString>("inicioMensagem");
        QTest::newRow("ausente") << QByteArray("libquelvora-sem-crypto.so.3")
                                 << QStringLiteral(
                                        "a biblioteca de criptografia (libquelvora-sem-crypto.so.3) "
                                        "não está instalada ou não pôde ser carregada (");
        QTest::newRow("sem as funcoes")
            << QByteArray("libz.so.1")
            << QStringLiteral("a biblioteca de criptografia (libz.so.1) instalada "
                              "não oferece a função OPENSSL_init_crypto.");
    }

    void bibliotecaCriptograficaIndisponivel()
    {
        QFETCH(QByteArray, nome);
        QFETCH(QString, inicioMensagem);
        try {
            CarregarBibliotecaCriptografica(nome.constData());
            QFAIL("EBibliotecaCriptografica esperada");
        } catch (const EBibliotecaCriptografica &erro) {
            QVERIFY2(erro.Message().startsWith(inicioMensagem), qPrintable(erro.Message()));
            QVERIFY2(erro.Message().endsWith(QLatin1Char('.')), qPrintable(erro.Message()));
        }
    }
};

} // namespace tst_aleatorio_criptografia

int ExecutarTestesAleatorioCriptografia(int argc, char **argv)
{
    using namespace tst_aleatorio_criptografia;
    TTesteAleatorioCriptografia teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_aleatorio_criptografia.moc"
