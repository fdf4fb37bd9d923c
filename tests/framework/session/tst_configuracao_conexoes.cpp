/*
 * Checks the settings the desktop program keeps on disk: the ini file with the API address and
 * login preference, the central's address in plataforma.json and the connection list in
 * conexoes.json. Each test gets a temporary folder, and the environment variables are pointed into
 * it before any configuration is read. The usual path is to put bytes, links or permissions on
 * disk, call the reader or writer, and compare the value or failure message, often followed by the
 * file's bytes and the folder's contents. The three classes share the builders at the top and run
 * one after another in a single process.
 */
#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_ini.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/json/json.h"
#include "framework/session/central.h"
#include "framework/session/conexoes.h"
#include "framework/session/configuracao_desktop.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/processo_auxiliar.h"
#include "tests/support/programa_testes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace tst_configuracao_conexoes {

namespace {

// Already in the normalised form (lower case, no final slash), so it can be compared directly with
// what comes back after a differently written address was saved.
const QString GCentral = QStringLiteral("https://central.exemplo.com.br");
const QString GOutraCentral = QStringLiteral("https://outra.exemplo.com.br");
// Lower case and without braces, the form in which identifiers are stored; tests that write it in
// capitals with braces expect this one back.
const QString GUUID1 = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
const QString GUUID2 = QStringLiteral("9b2e8c1a-5d3f-4e7b-8a6c-1f0e2d3c4b5a");
const QString GLogin = QStringLiteral("https://erp1.exemplo.com.br");
// One message covers every kind of unreadable content, so the tables of refused files need no
// message column.
const QString GMensagemLeitura =
    QStringLiteral("Não foi possível ler conexoes.json. Confira o arquivo; nenhum destino foi escolhido.");
const QString GMensagemPermissao =
    QStringLiteral("Não foi possível gravar a configuração. Confira a permissão da pasta Configuracao.");
// Expected from both the central and the connections tests, since a link in the path is refused in
// the same words by each.
const QString GMensagemRedirecionada = QStringLiteral("A pasta de configuração está redirecionada.");
const QString GMensagemPlataforma =
    QStringLiteral("Não foi possível ler plataforma.json. Confira a configuração da central.");
// The three bytes of the UTF-8 byte order mark. One at the start of a file is accepted by the
// readers tested here, while the files the program creates are compared without it.
const QByteArray GBOM = QByteArrayLiteral("\xEF\xBB\xBF");

// Adds spaces after the content to reach an exact size; white space after a JSON value is legal,
// so only the size changes. For example, 61 bytes brought to 4096 receive 4035 spaces. The content
// must not be longer than the size asked for.
QByteArray Preencher(QByteArray AConteudo, qsizetype ATamanho)
{
    return AConteudo + QByteArray(ATamanho - AConteudo.size(), ' ');
}

// The variables belong to the whole process, so each init calls this again for its new folder
// before anything is loaded. The folders are only named here, not created, because some tests
// check that nothing created them.
void IsolarAmbiente(const QTemporaryDir &APasta)
{
    qputenv("ProgramData", QFile::encodeName(APasta.filePath(QStringLiteral("dados"))));
    // The user's own login preference, read over the machine's file.
    qputenv("LOCALAPPDATA", QFile::encodeName(APasta.filePath(QStringLiteral("local"))));
    // Names an ini file that plays the part of the registry. It does not exist until a test writes
    // it, so the default is a machine with no registry value.
    qputenv("QUELVORA_REGISTRO", QFile::encodeName(APasta.filePath(QStringLiteral("registro.ini"))));
    // A value left in the environment of whoever runs the tests would otherwise decide the
    // central's address.
    qunsetenv("QUELVORA_CADASTRO_URL_CENTRAL");
}

// Values are stored exactly as given, without validation or normalisation, so tests can hand over
// bad or unusual ones. Destino.NomeCliente is left empty, and the listing test expects it to come
// back empty too.
TConexaoLocal Conexao(const QString &ANome, const QString &ACentral, const QString &AUUID,
                      const QString &ALogin = GLogin)
{
    TConexaoLocal conexao;
    conexao.NomeCliente = ANome;
    conexao.URLCentral = ACentral;
    conexao.Destino.UUIDAmbiente = AUUID;
    conexao.Destino.URLLogin = ALogin;
    return conexao;
}

// Writes the number in decimal with zeros up to 12 digits: 50 gives
// 00000000-0000-4000-8000-000000000050. Decimal digits are also hexadecimal ones, so the result is
// a valid identifier and different numbers give different ones.
QString UUIDNumerado(int ANumero)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(ANumero, 12, 10, QLatin1Char('0'));
}

// The texts go in without escaping, so a caller can place JSON escapes or break the value
// deliberately. Members follow the order used when the program writes the file, which lets a
// result be compared byte by byte as long as the text is plain ASCII.
QByteArray Entrada(const QString &ANome, const QString &ACentral, const QString &AUUID,
                   const QString &ALogin = GLogin)
{
    return QStringLiteral("{\"nome_cliente\":\"%1\",\"url_central\":\"%2\",\"uuid_ambiente\":\"%3\","
                          "\"url_login\":\"%4\"}")
        .arg(ANome, ACentral, AUUID, ALogin)
        .toUtf8();
}

// AFormato is inserted raw, so the caller chooses its JSON type as well: 1 is an integer, 1.0 a
// fraction and "1" with quotes a text. No entries give an empty list, not a missing one.
QByteArray ArquivoConexoes(const QList<QByteArray> &AEntradas, const QByteArray &AFormato = "1")
{
    // The comma goes before each entry except the first, recognised by the list still being empty.
    QByteArray lista;
    for (const QByteArray &entrada : AEntradas)
        lista += (lista.isEmpty() ? "" : ",") + entrada;
    return "{\"formato\":" + AFormato + ",\"conexoes\":[" + lista + "]}";
}

// Entry i has the name "Cliente i" and the identifier numbered i, so no two collide and the
// position in the file tells which one it is. The limit tests rely on this when they replace
// number 50.
QList<QByteArray> EntradasNumeradas(int AQuantidade)
{
    QList<QByteArray> entradas;
    for (int i = 0; i < AQuantidade; ++i)
        entradas.append(Entrada(QStringLiteral("Cliente %1").arg(i), GCentral, UUIDNumerado(i)));
    return entradas;
}

// Keeps the order of the list, so comparing names also checks the order of the connections.
QStringList Nomes(const QList<TConexaoLocal> &AConexoes)
{
    QStringList nomes;
    for (const TConexaoLocal &conexao : AConexoes)
        nomes.append(conexao.NomeCliente);
    return nomes;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------

class TTesteConfiguracaoDesktop final : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> FPasta;

    // This folder does not exist after init. The tests of the local API mode depend on that to
    // show that nothing was written.
    QString ProgramData() const { return FPasta->filePath(QStringLiteral("dados")); }
    QString ArquivoIni() const
    {
        return ProgramData() + QStringLiteral("/Quelvora/Desktop/Quelvora.Desktop.ini");
    }
    // The login preference of the user running the test, in their own folder.
    QString ArquivoDoUsuario() const
    {
        // Reads the variable instead of repeating the path, so it follows whatever IsolarAmbiente
        // set for the current folder.
        return qEnvironmentVariable("LOCALAPPDATA") +
               QStringLiteral("/Quelvora/Desktop/Quelvora.Desktop.ini");
    }
    QString ArquivoAnterior() const
    {
        // The older location: it is read only while the new file does not exist.
        return ProgramData() + QStringLiteral("/Quelvora/ERP/Quelvora.ERP.ini");
    }
    // The file and the lock its writers share, which stays.
    static QStringList ItensDaConfiguracao()
    {
        // Listed in name order, since the folder's contents are compared as a sorted list.
        return {QStringLiteral("Quelvora.Desktop.ini"), QStringLiteral("Quelvora.Desktop.ini.lock")};
    }

private slots:
    void init()
    {
        // emplace drops a previous folder, if there is one, and makes a new one, so every row of a
        // table starts from an empty disk.
        FPasta.emplace();
        QVERIFY(FPasta->isValid());
        IsolarAmbiente(*FPasta);
    }

    // Destroying the object removes the folder with everything the test left in it.
    void cleanup() { FPasta.reset(); }

    void apiLocal_data()
    {
        // Each row fills either the address or the error; an empty error means that the arguments
        // must be accepted.
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("erro");

        const QString caminho =
            QStringLiteral("A API local deve usar HTTP em 127.0.0.1 ou localhost, sem caminho.");
        const QString porta = QStringLiteral("A porta da API local deve estar entre 1 e 65535.");
        const QString informe = QStringLiteral("Informe --api-local=http://127.0.0.1:8080.");
        const QString repetido = QStringLiteral("O parâmetro --api-local foi repetido.");

        // The option's name, the scheme and the host are accepted in capitals and come out in
        // lower case, without the final slash.
        QTest::newRow("maiúsculas, porta e barra")
            << QStringList{QStringLiteral("--API-LOCAL=HTTP://LOCALHOST:8080/")}
            << QStringLiteral("http://localhost:8080") << QString();
        QTest::newRow("sem porta, várias barras")
            << QStringList{QStringLiteral("--api-local=http://127.0.0.1//")}
            << QStringLiteral("http://127.0.0.1") << QString();
        QTest::newRow("porta 1") << QStringList{QStringLiteral("--api-local=http://127.0.0.1:1")}
                                 << QStringLiteral("http://127.0.0.1:1") << QString();
        QTest::newRow("porta 65535") << QStringList{QStringLiteral("--api-local=http://localhost:65535")}
                                     << QStringLiteral("http://localhost:65535") << QString();
        // "--api-localhost" begins with the option's text but is another argument, so a comparison
        // by prefix alone would fail this row.
        QTest::newRow("outros argumentos ignorados")
            << QStringList{QStringLiteral("--api-localhost"), QStringLiteral("-v"),
                           QStringLiteral("--api-local=http://localhost:3000")}
            << QStringLiteral("http://localhost:3000") << QString();

        // Port 0 and port 65536 have the right shape and only fall outside the range, which gives
        // the message about the port.
        QTest::newRow("porta 0") << QStringList{QStringLiteral("--api-local=http://127.0.0.1:0")} << QString()
                                 << porta;
        QTest::newRow("porta 65536") << QStringList{QStringLiteral("--api-local=http://localhost:65536")}
                                     << QString() << porta;
        // Six digits are refused as a malformed address before the range is considered, so 123456
        // gets the general message while 65536 gets the one about the port.
        QTest::newRow("porta de seis dígitos")
            << QStringList{QStringLiteral("--api-local=http://localhost:123456")} << QString() << caminho;
        QTest::newRow("caminho") << QStringList{QStringLiteral("--api-local=http://127.0.0.1:8080/v1")}
                                 << QString() << caminho;
        QTest::newRow("https") << QStringList{QStringLiteral("--api-local=https://127.0.0.1:8080")}
                               << QString() << caminho;
        QTest::newRow("outro endereço")
            << QStringList{QStringLiteral("--api-local=http://192.168.0.10:8080")} << QString() << caminho;
        // The space is part of the argument and is not trimmed, unlike the values read from the
        // ini file.
        QTest::newRow("branco não é aparado")
            << QStringList{QStringLiteral("--api-local= http://127.0.0.1")} << QString() << caminho;
        QTest::newRow("valor vazio") << QStringList{QStringLiteral("--api-local=")} << QString() << caminho;
        QTest::newRow("sem valor") << QStringList{QStringLiteral("--API-Local")} << QString() << informe;
        // A valid occurrence does not excuse a later one without a value: all the arguments are
        // examined.
        QTest::newRow("sem valor depois de um válido")
            << QStringList{QStringLiteral("--api-local=http://localhost"), QStringLiteral("--api-local")}
            << QString() << informe;
        // The repetition is an error even with the same address and with the name in different
        // case.
        QTest::newRow("repetido") << QStringList{QStringLiteral("--api-local=http://localhost:1"),
                                                 QStringLiteral("--API-LOCAL=http://localhost:1")}
                                  << QString() << repetido;
        // The second occurrence is reported as repeated before its value is judged. In the next
        // row the bad value comes first and fails on its own, so the repetition is not reached.
        QTest::newRow("repetido com valor inválido")
            << QStringList{QStringLiteral("--api-local=http://localhost"), QStringLiteral("--api-local=lixo")}
            << QString() << repetido;
        QTest::newRow("primeiro inválido")
            << QStringList{QStringLiteral("--api-local=lixo"), QStringLiteral("--api-local=http://localhost")}
            << QString() << caminho;
    }

    void apiLocal()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, url);
        QFETCH(QString, erro);

        // Accepted and refused arguments share this test, and both end at the check that no
        // ProgramData folder appeared.
        if (erro.isEmpty()) {
            const TConfiguracaoDesktop configuracao = TConfiguracaoDesktop::Carregar(argumentos);
            QVERIFY(configuracao.APILocal);
            QCOMPARE(configuracao.URLAPI, url);
            // An empty file name goes with the local mode, where no file was read and the timeouts
            // keep their defaults.
            QCOMPARE(configuracao.NomeArquivo, QString());
            QCOMPARE(configuracao.TempoLimiteConexaoMs, 5000);
            QCOMPARE(configuracao.TempoLimiteRespostaMs, 15000);
            QVERIFY(configuracao.LembrarUltimoLogin);
            QCOMPARE(configuracao.UltimoLogin, QString());
            // The preference has nowhere to go in this mode.
            configuracao.SalvarPreferenciaLogin(true, QStringLiteral("maria"));
        } else {
            // The helper returns the message of the expected exception class, so the type is
            // checked along with the text.
            QCOMPARE(MensagemDaFalha<EConfiguracaoDesktopErro>(
                         [&] { TConfiguracaoDesktop::Carregar(argumentos); }),
                     erro);
        }
        // The ini file would live under this folder, so its absence proves that the local mode,
        // the attempt to save the preference included, leaves the machine's file alone.
        QVERIFY(!QFileInfo::exists(ProgramData()));
    }

    // With neither the new nor the older file on disk, loading creates one with the default values
    // and returns those same values.
    void primeiraExecucaoGravaPadroes()
    {
        const TConfiguracaoDesktop configuracao = TConfiguracaoDesktop::Carregar(QStringList{});
        QCOMPARE(configuracao.NomeArquivo, ArquivoIni());
        QVERIFY(!configuracao.APILocal);
        QCOMPARE(configuracao.URLAPI, QStringLiteral("http://localhost:8080"));
        QCOMPARE(configuracao.TempoLimiteConexaoMs, 5000);
        QCOMPARE(configuracao.TempoLimiteRespostaMs, 15000);
        QVERIFY(configuracao.LembrarUltimoLogin);
        QCOMPARE(configuracao.UltimoLogin, QString());

        // The bytes are checked for the mark first, because a reader that skips it would hide its
        // presence.
        const QByteArray bytes = Conteudo(ArquivoIni());
        QVERIFY(!bytes.startsWith(GBOM));
        const TArquivoIni ini = TArquivoIni::DeBytes(bytes);
        QCOMPARE(ini.Secoes(), (QStringList{QStringLiteral("API"), QStringLiteral("LOGIN")}));
        // Order matters here: the keys must appear in the file exactly in this sequence.
        QCOMPARE(ini.Chaves(QStringLiteral("API")),
                 (QStringList{QStringLiteral("URL"), QStringLiteral("CONNECTION_TIMEOUT_MS"),
                              QStringLiteral("RESPONSE_TIMEOUT_MS")}));
        QCOMPARE(ini.LerTexto(QStringLiteral("API"), QStringLiteral("URL")),
                 QStringLiteral("http://localhost:8080"));
        QCOMPARE(ini.LerTexto(QStringLiteral("API"), QStringLiteral("CONNECTION_TIMEOUT_MS")),
                 QStringLiteral("5000"));
        QCOMPARE(ini.LerTexto(QStringLiteral("API"), QStringLiteral("RESPONSE_TIMEOUT_MS")),
                 QStringLiteral("15000"));
        QCOMPARE(ini.Chaves(QStringLiteral("LOGIN")),
                 (QStringList{QStringLiteral("LEMBRAR_ULTIMO_LOGIN"), QStringLiteral("ULTIMO_LOGIN")}));
        QCOMPARE(ini.LerTexto(QStringLiteral("LOGIN"), QStringLiteral("LEMBRAR_ULTIMO_LOGIN")),
                 QStringLiteral("1"));
        // The default "?" separates a key that is present and empty from one that is missing: a
        // missing key would give "?".
        QCOMPARE(ini.LerTexto(QStringLiteral("LOGIN"), QStringLiteral("ULTIMO_LOGIN"), QStringLiteral("?")),
                 QString());

        // Nothing but the file and its writers' lock is left, and the older folder is not invented.
        QCOMPARE(Itens(QFileInfo(ArquivoIni()).absolutePath()), ItensDaConfiguracao());
        QVERIFY(!QFileInfo::exists(QFileInfo(ArquivoAnterior()).absolutePath()));
    }

    void migracaoDoArquivoAnterior()
    {
        // The older file holds everything a rewrite would lose or change: the mark, a comment,
        // spaces around the equals sign, a hexadecimal number and a missing RESPONSE_TIMEOUT_MS.
        const QByteArray anterior =
            GBOM + QByteArrayLiteral("; configurado na instalação\r\n"
                                     "[API]\r\nURL = https://erp.exemplo.com.br/api/\r\n"
                                     "CONNECTION_TIMEOUT_MS=0x10\r\n"
                                     "[LOGIN]\r\nLEMBRAR_ULTIMO_LOGIN=0\r\n"
                                     "ULTIMO_LOGIN=  ana  \r\n");
        Criar(ArquivoAnterior(), anterior);

        TConfiguracaoDesktop configuracao = TConfiguracaoDesktop::Carregar(QStringList{});
        // The new file is a byte-for-byte copy, and the older one stays as it was. Values are
        // normalised only in memory: the address loses its final slash, 0x10 becomes 16, the login
        // is trimmed and the missing timeout takes 15000.
        QCOMPARE(Conteudo(ArquivoIni()), anterior);
        QCOMPARE(Conteudo(ArquivoAnterior()), anterior);
        QCOMPARE(configuracao.URLAPI, QStringLiteral("https://erp.exemplo.com.br/api"));
        QCOMPARE(configuracao.TempoLimiteConexaoMs, 16);
        QCOMPARE(configuracao.TempoLimiteRespostaMs, 15000);
        QVERIFY(!configuracao.LembrarUltimoLogin);
        QCOMPARE(configuracao.UltimoLogin, QStringLiteral("ana"));

        // Once the new file exists the older one no longer counts.
        Criar(ArquivoAnterior(), QByteArrayLiteral("[API]\r\nURL=https://antigo.exemplo.com.br\r\n"));
        configuracao = TConfiguracaoDesktop::Carregar(QStringList{});
        QCOMPARE(configuracao.URLAPI, QStringLiteral("https://erp.exemplo.com.br/api"));
        // The second load must not copy again: the new file still holds the content of the first
        // migration.
        QCOMPARE(Conteudo(ArquivoIni()), anterior);
    }

    // Rows with an error fill the middle columns with values that are not looked at, because
    // loading throws before there is anything to compare.
    void valoresDoArquivo_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("conexao");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("lembrar");
        QTest::addColumn<QString>("ultimo");
        QTest::addColumn<QString>("erro");

        // 0x1F4 is 500 (256 + 240 + 4) and 0XffFF is 65535: both the prefix and the digits may be
        // in either case. Blanks around the values and all the final slashes of the address are
        // dropped.
        QTest::newRow("hexadecimal, barras e brancos")
            << QByteArrayLiteral(
                   "[API]\nURL=  http://srv:9000//  \nCONNECTION_TIMEOUT_MS=0x1F4\n"
                   "RESPONSE_TIMEOUT_MS=0XffFF\n[LOGIN]\nLEMBRAR_ULTIMO_LOGIN=0\nULTIMO_LOGIN=  joao  \n")
            << QStringLiteral("http://srv:9000") << 500 << 65535 << false << QStringLiteral("joao")
            << QString();
        // Text that is not entirely a number falls back to the default instead of failing, and
        // "12abc" is not read as 12. For the preference, the fallback is to remember the login.
        QTest::newRow("texto não numérico usa o padrão")
            << QByteArrayLiteral("[API]\nCONNECTION_TIMEOUT_MS=cinco mil\nRESPONSE_TIMEOUT_MS=12abc\n"
                                 "[LOGIN]\nLEMBRAR_ULTIMO_LOGIN=talvez\n")
            << QStringLiteral("http://localhost:8080") << 5000 << 15000 << true << QString() << QString();
        // An empty value, "0x" without digits and "0.0" are not integers. The last one shows that
        // the preference is not switched off by something that merely looks like zero.
        QTest::newRow("vazio, prefixo sem dígitos, fração")
            << QByteArrayLiteral("[API]\nCONNECTION_TIMEOUT_MS=\nRESPONSE_TIMEOUT_MS=0x\n"
                                 "[LOGIN]\nLEMBRAR_ULTIMO_LOGIN=0.0\n")
            << QStringLiteral("http://localhost:8080") << 5000 << 15000 << true << QString() << QString();
        // The same largest value in decimal and in hexadecimal; one more, in the next row, already
        // falls back to the defaults.
        QTest::newRow("maior inteiro de 32 bits")
            << QByteArrayLiteral("[API]\nCONNECTION_TIMEOUT_MS=2147483647\nRESPONSE_TIMEOUT_MS=0x7FFFFFFF\n")
            << QStringLiteral("http://localhost:8080") << 2147483647 << 2147483647 << true << QString()
            << QString();
        QTest::newRow("além de 32 bits usa o padrão")
            << QByteArrayLiteral("[API]\nCONNECTION_TIMEOUT_MS=2147483648\nRESPONSE_TIMEOUT_MS=0x80000000\n")
            << QStringLiteral("http://localhost:8080") << 5000 << 15000 << true << QString() << QString();
        // What counts is the value, not the number of digits: the long hexadecimal with leading
        // zeros is simply 16. 0x10000000000000000 is 2 to the 64th, whose lower 64 bits are zero,
        // so a conversion that wrapped round would read 0 and switch the preference off; the
        // expected result is true.
        QTest::newRow("dígitos demais, zeros à esquerda")
            << QByteArrayLiteral("[API]\nCONNECTION_TIMEOUT_MS=99999999999999999999999999999999\n"
                                 "RESPONSE_TIMEOUT_MS=0x00000000000000000000000000000010\n"
                                 "[LOGIN]\nLEMBRAR_ULTIMO_LOGIN=0x10000000000000000\n")
            << QStringLiteral("http://localhost:8080") << 5000 << 16 << true << QString() << QString();
        // Section and key names ignore case, and a plus sign is accepted. For the preference, any
        // integer other than zero means yes, so -2 gives true.
        QTest::newRow("seções e chaves em minúsculas, sinal")
            << QByteArrayLiteral(
                   "[api]\nurl=http://a:1\nconnection_timeout_ms=+7\n[login]\nlembrar_ultimo_login=-2\n")
            << QStringLiteral("http://a:1") << 7 << 15000 << true << QString() << QString();
        QTest::newRow("lembrar zero em hexadecimal")
            << QByteArrayLiteral("[LOGIN]\nLEMBRAR_ULTIMO_LOGIN=0x0\n")
            << QStringLiteral("http://localhost:8080") << 5000 << 15000 << false << QString() << QString();

        QTest::newRow("conexão zero")
            << QByteArrayLiteral("[API]\nCONNECTION_TIMEOUT_MS=0\n") << QString() << 0 << 0 << false
            << QString() << QStringLiteral("CONNECTION_TIMEOUT_MS deve ser maior que zero.");
        // The sign may come before the hexadecimal prefix: -0x1 is -1, a valid number that is
        // refused for not being positive, not replaced by the default.
        QTest::newRow("conexão negativa em hexadecimal")
            << QByteArrayLiteral("[API]\nCONNECTION_TIMEOUT_MS=-0x1\n") << QString() << 0 << 0 << false
            << QString() << QStringLiteral("CONNECTION_TIMEOUT_MS deve ser maior que zero.");
        QTest::newRow("resposta zero")
            << QByteArrayLiteral("[API]\nRESPONSE_TIMEOUT_MS=0\n") << QString() << 0 << 0 << false
            << QString() << QStringLiteral("RESPONSE_TIMEOUT_MS deve ser maior que zero.");
        // Both timeouts are wrong and the response comes first in the file, yet the error names
        // the connection: the order of the checks is fixed and does not follow the file.
        QTest::newRow("conexão antes de resposta")
            << QByteArrayLiteral("[API]\nRESPONSE_TIMEOUT_MS=0\nCONNECTION_TIMEOUT_MS=0\n") << QString() << 0
            << 0 << false << QString() << QStringLiteral("CONNECTION_TIMEOUT_MS deve ser maior que zero.");
        // Once the blanks and the slash are removed nothing is left of the address, and it is
        // judged before the timeouts. A missing URL key, by contrast, takes the default.
        QTest::newRow("URL só com barra, antes dos tempos")
            << QByteArrayLiteral("[API]\nURL= / \nCONNECTION_TIMEOUT_MS=0\n") << QString() << 0 << 0 << false
            << QString() << QStringLiteral("A URL da API deve ser informada na configuração.");
    }

    void valoresDoArquivo()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, url);
        QFETCH(int, conexao);
        QFETCH(int, resposta);
        QFETCH(bool, lembrar);
        QFETCH(QString, ultimo);
        QFETCH(QString, erro);

        // Writing the file beforehand avoids both the creation of the defaults and the migration,
        // so only the row's content is read.
        Criar(ArquivoIni(), conteudo);
        if (!erro.isEmpty()) {
            QCOMPARE(MensagemDaFalha<EConfiguracaoDesktopErro>(
                         [] { TConfiguracaoDesktop::Carregar(QStringList{}); }),
                     erro);
        } else {
            const TConfiguracaoDesktop configuracao = TConfiguracaoDesktop::Carregar(QStringList{});
            QCOMPARE(configuracao.URLAPI, url);
            QCOMPARE(configuracao.TempoLimiteConexaoMs, conexao);
            QCOMPARE(configuracao.TempoLimiteRespostaMs, resposta);
            QCOMPARE(configuracao.LembrarUltimoLogin, lembrar);
            QCOMPARE(configuracao.UltimoLogin, ultimo);
        }
        // Reading never rewrites the file.
        QCOMPARE(Conteudo(ArquivoIni()), conteudo);
    }

    void falhaAoCarregarCitaArquivoECausa_data()
    {
        // The first column names how the disk is prepared, since the failures come from the state
        // of files and folders as well as from their content.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("causa");

        QTest::newRow("UTF-8 inválido")
            << QStringLiteral("utf8")
            << QStringLiteral("O arquivo de configuração não está em UTF-8 válido.");
        // The system's causes in the program's own words; %1 is the ProgramData folder.
        QTest::newRow("pasta impossível de criar")
            << QStringLiteral("pasta")
            << QStringLiteral("Não foi possível criar a pasta \"%1/Quelvora\": Um item do caminho não é uma "
                              "pasta.");
        // Whatever is not a file of root or of this user that nobody else may write is never believed: the
        // cause says what an administrator must mend.
        QTest::newRow("arquivo é uma pasta")
            << QStringLiteral("diretorio")
            << QStringLiteral("O arquivo \"%1/Quelvora/Desktop/Quelvora.Desktop.ini\" não é confiável: não é "
                              "um arquivo comum. Peça ao administrador do computador que o remova e tente "
                              "novamente.");
        QTest::newRow("arquivo que todos podem alterar")
            << QStringLiteral("aberto")
            << QStringLiteral(
                   "O arquivo \"%1/Quelvora/Desktop/Quelvora.Desktop.ini\" não é confiável: outros "
                   "usuários podem alterá-lo. Peça ao administrador do computador que o remova e "
                   "tente novamente.");
        QTest::newRow("pasta que todos podem alterar")
            << QStringLiteral("pastaAberta")
            << QStringLiteral(
                   "A pasta \"%1/Quelvora/Desktop\" não é confiável: outros usuários podem "
                   "alterá-la. Peça ao administrador do computador que a remova ou corrija o dono e "
                   "as permissões, e tente novamente.");
        QTest::newRow("segundo nome do arquivo")
            << QStringLiteral("vinculo")
            << QStringLiteral(
                   "O arquivo \"%1/Quelvora/Desktop/Quelvora.Desktop.ini\" não é confiável: tem "
                   "mais de um link físico. Peça ao administrador do computador que o remova e tente "
                   "novamente.");
    }

    void falhaAoCarregarCitaArquivoECausa()
    {
        QFETCH(QString, caso);
        QFETCH(QString, causa);

        // In the invalid text, 0xC3 announces a two-byte character but 0x28 cannot be its second
        // byte.
        if (caso == QStringLiteral("utf8"))
            Criar(ArquivoIni(), QByteArrayLiteral("[API]\nURL=http://a\xC3\x28\n"));
        else if (caso == QStringLiteral("pasta"))
            Criar(ProgramData() + QStringLiteral("/Quelvora"), QByteArrayLiteral("um arquivo no caminho"));
        else if (caso == QStringLiteral("diretorio"))
            QVERIFY(QDir().mkpath(ArquivoIni()));
        else {
            // The remaining cases start from a well-formed file, so only the permission or the
            // second link can cause the refusal. The address in it is one the program must not
            // come to use.
            Criar(ArquivoIni(), QByteArrayLiteral("[API]\r\nURL=http://outro.exemplo.net:8080\r\n"));
            if (caso == QStringLiteral("aberto"))
                QVERIFY(::chmod(QFile::encodeName(ArquivoIni()).constData(), 0666) == 0);
            else if (caso == QStringLiteral("pastaAberta"))
                QVERIFY(::chmod(QFile::encodeName(QFileInfo(ArquivoIni()).path()).constData(), 0777) == 0);
            else
                QVERIFY(::link(QFile::encodeName(ArquivoIni()).constData(),
                               QFile::encodeName(FPasta->filePath(QStringLiteral("segundo"))).constData()) ==
                        0);
        }

        const QString mensagem =
            MensagemDaFalha<EConfiguracaoDesktopErro>([] { TConfiguracaoDesktop::Carregar(QStringList{}); });
        const QString prefixo =
            Formatar(QStringLiteral("Não foi possível carregar a configuração %s: "), ArquivoIni());
        // The path is filled in only where the cause has a place for it, because QString::arg
        // prints a warning when there is no marker to replace.
        QCOMPARE(mensagem,
                 prefixo + (causa.contains(QStringLiteral("%1")) ? causa.arg(ProgramData()) : causa));
    }

    // Whoever starts the program first, with whatever umask, leaves a configuration every user of the machine
    // can read (and only its owner can change), and a lock only its owner can open, so nobody else can hold
    // it.
    void primeiraExecucaoLegivelPorTodos_data()
    {
        QTest::addColumn<int>("mascara");
        // With 077 in force, files created in the ordinary way would be closed to everyone but the
        // owner; with 000 they could be open for writing to all. The expected permissions are the
        // same in both rows.
        QTest::newRow("umask 077") << 077;
        QTest::newRow("umask 000") << 0;
    }

    void primeiraExecucaoLegivelPorTodos()
    {
        QFETCH(int, mascara);
        // The mask has to be in place before the load, since that is when the folders, the file
        // and the lock are created.
        const TMascaraTemporaria temporaria(static_cast<mode_t>(mascara));
        TConfiguracaoDesktop::Carregar(QStringList{});
        // Both folders created under ProgramData are checked, because a closed one higher up would
        // hide a readable file below it.
        QCOMPARE(Permissoes(ProgramData() + QStringLiteral("/Quelvora")), 0755u);
        QCOMPARE(Permissoes(ProgramData() + QStringLiteral("/Quelvora/Desktop")), 0755u);
        QCOMPARE(Permissoes(ArquivoIni()), 0644u);
        QCOMPARE(Permissoes(ArquivoIni() + QStringLiteral(".lock")), 0600u);
    }

    // The preference goes to the user's own file, which the next start reads over the machine's; the
    // machine's file, which holds the address every user sends their password to, is never changed by it.
    void salvarPreferenciaLogin()
    {
        // A timeout of 700 and the https address differ from the defaults, so finding them after
        // the saves proves that they still come from the machine's file.
        const QByteArray inicial =
            QByteArrayLiteral("[API]\r\nURL=https://erp.exemplo.com.br\r\nCONNECTION_TIMEOUT_MS=700\r\n"
                              "[LOGIN]\r\nLEMBRAR_ULTIMO_LOGIN=1\r\nULTIMO_LOGIN=ana\r\n");
        Criar(ArquivoIni(), inicial);
        const TConfiguracaoDesktop configuracao = TConfiguracaoDesktop::Carregar(QStringList{});
        QCOMPARE(configuracao.UltimoLogin, QStringLiteral("ana"));

        configuracao.SalvarPreferenciaLogin(true, QStringLiteral("  maria  "));
        QCOMPARE(Conteudo(ArquivoIni()), inicial);
        // The user's file and its folder are closed to everybody else, in contrast with the
        // machine's file, which others may read.
        QCOMPARE(Permissoes(ArquivoDoUsuario()), 0600u);
        QCOMPARE(Permissoes(QFileInfo(ArquivoDoUsuario()).path()), 0700u);
        TArquivoIni ini = TArquivoIni::DeBytes(Conteudo(ArquivoDoUsuario()));
        // Only the LOGIN section is written: copying the address here would give the user's file a
        // say in where the password is sent.
        QCOMPARE(ini.Secoes(), QStringList{QStringLiteral("LOGIN")});
        QCOMPARE(ini.LerTexto(QStringLiteral("LOGIN"), QStringLiteral("LEMBRAR_ULTIMO_LOGIN")),
                 QStringLiteral("1"));
        QCOMPARE(ini.LerTexto(QStringLiteral("LOGIN"), QStringLiteral("ULTIMO_LOGIN")),
                 QStringLiteral("maria"));
        // The record belongs to the session, which updates its own copy.
        QCOMPARE(configuracao.UltimoLogin, QStringLiteral("ana"));
        // A new load puts the user's file over the machine's, which still says ana.
        QCOMPARE(TConfiguracaoDesktop::Carregar(QStringList{}).UltimoLogin, QStringLiteral("maria"));

        // Saving with false discards the login that was passed. The next load gives an empty one,
        // and the machine's ana does not come back in its place.
        configuracao.SalvarPreferenciaLogin(false, QStringLiteral("maria"));
        const TConfiguracaoDesktop relida = TConfiguracaoDesktop::Carregar(QStringList{});
        QVERIFY(!relida.LembrarUltimoLogin);
        QCOMPARE(relida.UltimoLogin, QString());
        QCOMPARE(relida.URLAPI, QStringLiteral("https://erp.exemplo.com.br"));
        QCOMPARE(relida.TempoLimiteConexaoMs, 700);

        // A line break inside the login would plant keys of its own in the file.
        const QByteArray antes = Conteudo(ArquivoDoUsuario());
        const QString mensagem = MensagemDaFalha<EConfiguracaoDesktopErro>([&] {
            configuracao.SalvarPreferenciaLogin(true, QStringLiteral("maria\r\n[API]\r\nURL=http://x"));
        });
        QVERIFY2(mensagem.startsWith(Formatar(QStringLiteral("Não foi possível salvar a configuração %s: "),
                                              ArquivoDoUsuario())),
                 qPrintable(mensagem));
        // The refused save must leave both files exactly as they were, so the login is judged
        // before anything is replaced.
        QCOMPARE(Conteudo(ArquivoDoUsuario()), antes);
        QCOMPARE(Conteudo(ArquivoIni()), inicial);
        // There is not even a lock beside the machine's file, which shows that none of these saves
        // opened it for writing.
        QCOMPARE(Itens(QFileInfo(ArquivoIni()).absolutePath()),
                 QStringList{QStringLiteral("Quelvora.Desktop.ini")});
    }

    // Only a user without a folder of their own to be had saves in the machine's file, and only as its owner:
    // the rewrite keeps its mode, never open to others.
    void preferenciaSemPastaPropriaVaiAoArquivoDaMaquina()
    {
        Criar(ArquivoIni(), QByteArrayLiteral("[API]\r\nURL=https://erp.exemplo.com.br\r\n"));
        // 0640 is neither the 0644 of a newly created file nor the 0600 of the user's own, so
        // finding it afterwards shows that the mode was kept.
        QVERIFY(::chmod(QFile::encodeName(ArquivoIni()).constData(), 0640) == 0);
        const QString local = qEnvironmentVariable("LOCALAPPDATA");
        // An ordinary file where the folder should be makes it impossible to create the user's
        // folder, even for root.
        Criar(local, QByteArrayLiteral("um arquivo no lugar da pasta"));
        const TConfiguracaoDesktop configuracao = TConfiguracaoDesktop::Carregar(QStringList{});
        // Must be registered before the save. QtTest then swallows the warning, and it fails the
        // test if the warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Ignorado: ")));
        configuracao.SalvarPreferenciaLogin(true, QStringLiteral("maria"));
        QCOMPARE(Permissoes(ArquivoIni()), 0640u);
        // The new load finds the login in the machine's file, with the address beside it still
        // intact.
        const TConfiguracaoDesktop relida = TConfiguracaoDesktop::Carregar(QStringList{});
        QCOMPARE(relida.UltimoLogin, QStringLiteral("maria"));
        QCOMPARE(relida.URLAPI, QStringLiteral("https://erp.exemplo.com.br"));
    }

    // A writer killed mid-write leaves its temporary file beside the file it wrote: the user's own, or the
    // machine's while it was made; the next save, or the creation of the file, removes it once it holds the
    // file's lock. A writer that holds the lock is alive: the save waits for it (here in vain) and its files
    // stay.
    void temporariosAbandonadosDaConfiguracao_data()
    {
        // The two flags make three situations; a living writer during the first creation is not
        // among them.
        QTest::addColumn<bool>("primeiraExecucao");
        QTest::addColumn<bool>("escritorVivo");

        QTest::newRow("na gravação da preferência") << false << false;
        QTest::newRow("na criação do arquivo") << true << false;
        QTest::newRow("escritor vivo") << false << true;
    }

    void temporariosAbandonadosDaConfiguracao()
    {
        QFETCH(bool, primeiraExecucao);
        QFETCH(bool, escritorVivo);

        // On the first run the leftovers lie beside the machine's file, which loading creates; in
        // the other rows they lie beside the user's file, which the save rewrites.
        const QString arquivo = primeiraExecucao ? ArquivoIni() : ArquivoDoUsuario();
        const QString pasta = QFileInfo(arquivo).absolutePath();
        QVERIFY(QDir().mkpath(pasta));
        // Both files must exist in these rows: without the machine's file the load would create
        // it, and the test would no longer be about the save alone.
        if (!primeiraExecucao) {
            Criar(ArquivoIni(), QByteArrayLiteral("[LOGIN]\r\nULTIMO_LOGIN=ana\r\n"));
            Criar(arquivo, QByteArrayLiteral("[LOGIN]\r\nULTIMO_LOGIN=ana\r\n"));
        }
        // Holds the same lock the writers use, for as long as the object lives, which here is
        // until the end of the test.
        std::optional<TBloqueioArquivo> escritor;
        if (escritorVivo)
            escritor.emplace(arquivo);
        const QString uuid = QStringLiteral("0f8e2c1a-5b3d-4e6f-8a9b-0c1d2e3f4a5b");
        const QString hex = QStringLiteral("0123456789abcdef0123456789abcdef");
        const QString prefixo = QStringLiteral("Quelvora.Desktop.ini.");
        // The names cover each form of leftover: hexadecimal digits with .tmp, a UUID with .novo,
        // a temporary of that .novo file, and a UUID with .tmp.
        const QStringList temporarios{
            prefixo + hex + QStringLiteral(".tmp"), prefixo + uuid + QStringLiteral(".novo"),
            prefixo + uuid + QStringLiteral(".novo.") + hex + QStringLiteral(".tmp"),
            prefixo + uuid + QStringLiteral(".tmp")};
        for (const QString &nome : temporarios)
            Criar(pasta + QLatin1Char('/') + nome, "x");

        // Load and save run together because either may do the cleaning: the load when it creates
        // the machine's file, the save when it rewrites the user's.
        const QString falha = MensagemDaFalha<EConfiguracaoDesktopErro>([] {
            TConfiguracaoDesktop::Carregar(QStringList{})
                .SalvarPreferenciaLogin(true, QStringLiteral("maria"));
        });
        if (escritorVivo) {
            QVERIFY2(falha.startsWith(
                         Formatar(QStringLiteral("Não foi possível salvar a configuração %s: "), arquivo)),
                     qPrintable(falha));
            // Nothing may be missing while the lock is held: the four leftovers, the file and the
            // lock are all still there. Sorting matches the order in which the folder is listed.
            QStringList esperados = temporarios + ItensDaConfiguracao();
            esperados.sort();
            QCOMPARE(Itens(pasta), esperados);
            return;
        }
        // Comparing with the value for "no exception" makes a failure show its message in the
        // test's output.
        QCOMPARE(falha, SemExcecao());
        QCOMPARE(Itens(pasta), ItensDaConfiguracao());
        QCOMPARE(TConfiguracaoDesktop::Carregar(QStringList{}).UltimoLogin, QStringLiteral("maria"));
    }
};

// ---------------------------------------------------------------------------------------------------------

class TTesteCentral final : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> FPasta;

    QString Pasta() const { return FPasta->filePath(QStringLiteral("cfg")); }
    // The file is looked for directly under the folder passed to ObterURLCentral.
    QString Plataforma() const { return Pasta() + QStringLiteral("/plataforma.json"); }

private slots:
    void init()
    {
        FPasta.emplace();
        QVERIFY(FPasta->isValid());
        IsolarAmbiente(*FPasta);
        // Unlike the connections tests, the folder exists from the start here; the row that needs
        // a missing one names a subfolder.
        QVERIFY(QDir().mkpath(Pasta()));
    }

    void cleanup()
    {
        // The variable outlives the test, and the connections class runs later in the same
        // process.
        qunsetenv("QUELVORA_CADASTRO_URL_CENTRAL");
        FPasta.reset();
    }

    // None of these rows creates plataforma.json, so the answer depends only on the variable.
    void semArquivoUsaVariavel_data()
    {
        QTest::addColumn<bool>("definida");
        QTest::addColumn<QString>("variavel");
        QTest::addColumn<bool>("pastaAusente");
        QTest::addColumn<QString>("esperado");

        QTest::newRow("sem variável") << false << QString() << false << QString();
        // A variable holding only blanks counts as undefined: the result is an empty address, not
        // an error.
        QTest::newRow("variável em branco") << true << QStringLiteral("  \t ") << false << QString();
        // HTTP is accepted from the variable when the host is loopback, and the result is trimmed,
        // put in lower case and stripped of its slash. The file is stricter: the same kind of
        // address is refused there.
        QTest::newRow("loopback HTTP") << true << QStringLiteral(" HTTP://LocalHost:8080/ ") << false
                                       << QStringLiteral("http://localhost:8080");
        QTest::newRow("HTTPS, pasta ausente") << true << QStringLiteral("https://Central.Exemplo.com.br")
                                              << true << QStringLiteral("https://central.exemplo.com.br");
        // The prefix is what the helper adds when the exception is not of the class asked for: the
        // refusal of the origin is not an ECentral.
        QTest::newRow("HTTP remoto recusado")
            << true << QStringLiteral("http://central.exemplo.com.br") << false
            << QStringLiteral("outra classe: Informe uma origem HTTPS válida.");
    }

    void semArquivoUsaVariavel()
    {
        QFETCH(bool, definida);
        QFETCH(QString, variavel);
        QFETCH(bool, pastaAusente);
        QFETCH(QString, esperado);

        // In the first row the variable must be truly absent, not empty, so it is set only when
        // the row says so.
        if (definida)
            qputenv("QUELVORA_CADASTRO_URL_CENTRAL", variavel.toUtf8());
        const QString pasta = pastaAusente ? Pasta() + QStringLiteral("/ausente") : Pasta();
        QString obtido;
        const QString falha = MensagemDaFalha<ECentral>([&] { obtido = ObterURLCentral(pasta); });
        // One column holds either the address or the failure, so a row that unexpectedly throws
        // shows the message in place of the address.
        QCOMPARE(falha == SemExcecao() ? obtido : falha, esperado);
    }

    void arquivoDecide_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("esperado"); // empty: the one reading message

        const QByteArray valido =
            QByteArrayLiteral("{\"formato\":1,\"url_central\":\"https://Central.Exemplo.com.br/\"}");
        const QString origem = QStringLiteral("https://central.exemplo.com.br");

        QTest::newRow("válido") << valido << origem;
        QTest::newRow("com BOM") << GBOM + valido << origem;
        QTest::newRow("outra ordem")
            << QByteArrayLiteral("{\"url_central\":\"https://central.exemplo.com.br\",\"formato\":1}")
            << origem;
        // 4096 bytes is the largest file accepted. The same content with one more space, in the
        // next row, is refused, so the size alone decides.
        QTest::newRow("4096 bytes") << Preencher(valido, 4096) << origem;

        QTest::newRow("4097 bytes") << Preencher(valido, 4097) << QString();
        QTest::newRow("vazio") << QByteArray() << QString();
        QTest::newRow("terceiro membro")
            << QByteArrayLiteral("{\"formato\":1,\"url_central\":\"https://central.exemplo.com.br\",\"x\":1}")
            << QString();
        QTest::newRow("sem url_central") << QByteArrayLiteral("{\"formato\":1}") << QString();
        // The right number of members is not enough: here one name appears twice and the other is
        // missing. The next row does the same with the address.
        QTest::newRow("formato repetido") << QByteArrayLiteral("{\"formato\":1,\"formato\":1}") << QString();
        QTest::newRow("url_central repetido")
            << QByteArrayLiteral("{\"url_central\":\"https://a.com\",\"url_central\":\"https://b.com\"}")
            << QString();
        QTest::newRow("formato 2") << QByteArrayLiteral("{\"formato\":2,\"url_central\":\"https://a.com\"}")
                                   << QString();
        // 1.0 equals 1 as a number but is not the integer the format asks for.
        QTest::newRow("formato 1.0") << QByteArrayLiteral(
                                            "{\"formato\":1.0,\"url_central\":\"https://a.com\"}")
                                     << QString();
        QTest::newRow("formato em texto")
            << QByteArrayLiteral("{\"formato\":\"1\",\"url_central\":\"https://a.com\"}") << QString();
        QTest::newRow("url_central número")
            << QByteArrayLiteral("{\"formato\":1,\"url_central\":1}") << QString();
        // Loopback over HTTP is good in the variable but not in the file, which accepts only
        // HTTPS.
        QTest::newRow("origem HTTP de loopback")
            << QByteArrayLiteral("{\"formato\":1,\"url_central\":\"http://localhost:8080\"}") << QString();
        QTest::newRow("origem com caminho")
            << QByteArrayLiteral("{\"formato\":1,\"url_central\":\"https://a.com/v1\"}") << QString();
        QTest::newRow("UTF-8 inválido")
            << QByteArrayLiteral("{\"formato\":1,\"url_central\":\"https://a\xC3\x28.com\"}") << QString();
        QTest::newRow("lista") << QByteArrayLiteral("[1,\"https://a.com\"]") << QString();
        // Only the closing brace is missing; all the values are already there, and still nothing
        // is taken from them.
        QTest::newRow("truncado") << QByteArrayLiteral("{\"formato\":1,\"url_central\":\"https://a.com\"")
                                  << QString();
    }

    void arquivoDecide()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, esperado);

        // With the file present the variable is not consulted, even when it would be refused.
        qputenv("QUELVORA_CADASTRO_URL_CENTRAL", "http://não é uma origem");
        // Created after the variable was set to an unusable text, so an accepted row proves that
        // the variable was ignored, and a refused row that it is no fallback either.
        Criar(Plataforma(), conteudo);
        if (esperado.isEmpty())
            QCOMPARE(MensagemDaFalha<ECentral>([&] { ObterURLCentral(Pasta()); }), GMensagemPlataforma);
        else
            QCOMPARE(ObterURLCentral(Pasta()), esperado);
    }

    void arquivoIlegivel()
    {
        // A folder under the file's name exists but cannot be read as one.
        QVERIFY(QDir().mkpath(Plataforma()));
        // The message is the one for a bad file: since the name exists, the variable is not used
        // in its place.
        QCOMPARE(MensagemDaFalha<ECentral>([&] { ObterURLCentral(Pasta()); }), GMensagemPlataforma);

        // A name the system refuses to look up is neither "found" nor "not found".
        const QString longa = Pasta() + u'/' + QString(300, u'a');
        // Common file systems limit a name to 255 bytes, so looking up 300 letters fails with an
        // error other than "not found". That case has its own message and does not fall through to
        // the variable.
        QCOMPARE(MensagemDaFalha<ECentral>([&] { ObterURLCentral(longa); }),
                 QStringLiteral("Não foi possível consultar plataforma.json."));
    }

    // The shared folder lets every operator create files in it; the central address is read only from a file
    // of the administrator or of the user running the program, and one that others may change, or a second
    // name of a file (a hard link another operator made to it), is refused.
    void arquivoDeQuemPodeAlterar_data()
    {
        // The content is the same valid JSON in every row with a regular file, so only the owner,
        // the mode or the links decide.
        QTest::addColumn<int>("dono"); // -1: the user running the test
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("segundoLink");
        QTest::addColumn<bool>("aceito");

        QTest::newRow("do próprio usuário") << -1 << 0644 << false << true;
        QTest::newRow("do administrador") << 0 << 0644 << false << true;
        QTest::newRow("de outro operador") << 61001 << 0644 << false << false;
        // Nobody has write permission, but the owner could give it back with chmod, so the owner
        // alone is reason enough to refuse.
        QTest::newRow("de outro operador, só leitura") << 61001 << 0444 << false << false;
        QTest::newRow("gravável por todos") << -1 << 0666 << false << false;
        // Write permission for the group counts the same as write permission for everyone.
        QTest::newRow("gravável pelo grupo") << -1 << 0664 << false << false;
        QTest::newRow("com um segundo link físico") << -1 << 0644 << true << false;
        // The mode -1 asks for a FIFO in place of the file. An ordinary open for reading would
        // wait there for a writer, whereas the expected result is the usual message.
        QTest::newRow("um FIFO no lugar") << -1 << -1 << false << false;
    }

    void arquivoDeQuemPodeAlterar()
    {
        QFETCH(int, dono);
        QFETCH(int, modo);
        QFETCH(bool, segundoLink);
        QFETCH(bool, aceito);

        // Applies to the rows with an explicit owner, administrator included; those with -1 run
        // under any user.
        if (dono >= 0 && ::geteuid() != 0)
            QSKIP("giving the file to another owner needs root");
        if (modo < 0) {
            QCOMPARE(::mkfifo(QFile::encodeName(Plataforma()).constData(), 0644), 0);
        } else {
            Criar(Plataforma(), QByteArrayLiteral("{\"formato\":1,\"url_central\":\"https://a.com\"}"));
            // Set with chmod after creation, because the process's mask would remove bits such as
            // the write permission for others.
            QCOMPARE(::chmod(QFile::encodeName(Plataforma()).constData(), mode_t(modo)), 0);
        }
        if (dono >= 0)
            QCOMPARE(::chown(QFile::encodeName(Plataforma()).constData(), uid_t(dono), gid_t(dono)), 0);
        // The second name is in the same folder, and the file's own name, content and mode stay
        // the same; only the number of links changes.
        if (segundoLink)
            QCOMPARE(::link(QFile::encodeName(Plataforma()).constData(),
                            QFile::encodeName(Pasta() + QStringLiteral("/outro.json")).constData()),
                     0);
        if (aceito)
            QCOMPARE(ObterURLCentral(Pasta()), QStringLiteral("https://a.com"));
        else
            QCOMPARE(MensagemDaFalha<ECentral>([&] { ObterURLCentral(Pasta()); }), GMensagemPlataforma);
    }

    void pastaRedirecionada_data()
    {
        QTest::addColumn<QString>("link");

        QTest::newRow("a pasta") << QStringLiteral("cfg");
        QTest::newRow("uma pasta acima") << QStringLiteral("acima");
        QTest::newRow("o arquivo") << QStringLiteral("arquivo");
    }

    void pastaRedirecionada()
    {
        QFETCH(QString, link);

        // The real folder holds a valid file, so without the refusal each of these paths would
        // lead to an address.
        const QString real = FPasta->filePath(QStringLiteral("real"));
        Criar(real + QStringLiteral("/plataforma.json"),
              QByteArrayLiteral("{\"formato\":1,\"url_central\":\"https://a.com\"}"));
        QString pasta;
        if (link == QStringLiteral("cfg")) {
            pasta = FPasta->filePath(QStringLiteral("link"));
            QVERIFY(QFile::link(real, pasta));
        } else if (link == QStringLiteral("acima")) {
            // The link points to the temporary folder itself, so acima/real reaches the real
            // folder and only an upper part of the path is a link.
            QVERIFY(QFile::link(FPasta->path(), FPasta->filePath(QStringLiteral("acima"))));
            pasta = FPasta->filePath(QStringLiteral("acima/real"));
        } else {
            pasta = Pasta();
            QVERIFY(QFile::link(real + QStringLiteral("/plataforma.json"), Plataforma()));
        }
        // The exception is EConexoes, not ECentral as in the other failures of this class.
        QCOMPARE(MensagemDaFalha<EConexoes>([&] { ObterURLCentral(pasta); }), GMensagemRedirecionada);
    }
};

// ---------------------------------------------------------------------------------------------------------

class TTesteConexoes final : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> FPasta;

    // Not created beforehand: writing must create it, reading must not.
    QString Pasta() const { return FPasta->filePath(QStringLiteral("cfg")); }
    QString Arquivo() const { return Pasta() + QStringLiteral("/conexoes.json"); }

    // Declared outside the private slots so that QtTest does not run it as a test. A lock file may
    // be present; what is refused is a changed list or a leftover temporary. A failed check
    // returns only from here, and the calling test goes on.
    void ConferirArquivoIntocado(const QByteArray &AConteudo)
    {
        QCOMPARE(Conteudo(Arquivo()), AConteudo);
        for (const QString &item : Itens(Pasta()))
            QVERIFY2(!item.endsWith(QStringLiteral(".tmp")), qPrintable(item));
    }

private slots:
    void init()
    {
        FPasta.emplace();
        QVERIFY(FPasta->isValid());
        IsolarAmbiente(*FPasta);
    }

    void cleanup() { FPasta.reset(); }

    void diretorioDasConexoes_data()
    {
        // A row fills either the resulting folder or the error, and the constructor must agree
        // with the function in both cases.
        QTest::addColumn<QString>("argumento");
        QTest::addColumn<QByteArray>("registro"); // null: no registry file
        QTest::addColumn<QString>("esperado");    // "<programa>" stands for the program's folder
        QTest::addColumn<QString>("erro");

        // The registry key is written as an ini section, so each row only adds the value's line.
        const QByteArray chave = QByteArrayLiteral("[Software\\Quelvora\\Desktop]\r\n");
        const QString absoluta = QStringLiteral("A pasta de configuração deve ser absoluta.");
        const QString vazio = QStringLiteral("O local comum das conexões está vazio.");

        // The path is normalised: "./" disappears, "conf/.." cancels out and the final slash goes.
        // The registry value is blank, which by itself would be an error, so the row also shows
        // that it is not consulted.
        QTest::newRow("argumento prevalece sobre o registro")
            << QStringLiteral("/srv/quelvora/./conf/../cfg/") << chave + "DiretorioConexoes=   \r\n"
            << QStringLiteral("/srv/quelvora/cfg") << QString();
        QTest::newRow("registro") << QString() << chave + "DiretorioConexoes=/srv/comum\r\n"
                                  << QStringLiteral("/srv/comum") << QString();
        // A value that exists but is blank is an error. Only when the value or the whole registry
        // is missing does the program's own folder apply, as the last rows show.
        QTest::newRow("registro em branco") << QString() << chave + "DiretorioConexoes=   \r\n"
                                            << QString() << vazio;
        QTest::newRow("registro vazio") << QString() << chave + "DiretorioConexoes=\r\n"
                                        << QString() << vazio;
        QTest::newRow("registro relativo") << QString() << chave + "DiretorioConexoes=dados/cfg\r\n"
                                           << QString() << absoluta;
        QTest::newRow("argumento relativo") << QStringLiteral("cfg") << QByteArray() << QString() << absoluta;
        QTest::newRow("sem o valor no registro") << QString() << chave + "Outro=/srv/x\r\n"
                                                 << QStringLiteral("<programa>/Configuracao") << QString();
        QTest::newRow("sem registro")
            << QString() << QByteArray() << QStringLiteral("<programa>/Configuracao") << QString();
    }

    void diretorioDasConexoes()
    {
        QFETCH(QString, argumento);
        QFETCH(QByteArray, registro);
        QFETCH(QString, esperado);
        QFETCH(QString, erro);

        // Null means no registry file, which is different from a file without the value.
        if (!registro.isNull())
            Criar(FPasta->filePath(QStringLiteral("registro.ini")), registro);
        if (!erro.isEmpty()) {
            QCOMPARE(MensagemDaFalha<EConexoes>([&] { ObterDiretorioConexoes(argumento); }), erro);
            // The constructor resolves the folder at once, so a bad argument fails there and not
            // at the first use.
            QCOMPARE(MensagemDaFalha<EConexoes>([&] { TConexoes conexoes(argumento); }), erro);
            return;
        }
        // The program's folder is known only while running, so it takes the place of the marker
        // here and not in the table.
        esperado.replace(QStringLiteral("<programa>"), QCoreApplication::applicationDirPath());
        QCOMPARE(ObterDiretorioConexoes(argumento), esperado);
        QCOMPARE(TConexoes(argumento).Arquivo(), esperado + QStringLiteral("/conexoes.json"));
    }

    void salvarListarRemover()
    {
        TConexoes conexoes(Pasta());
        QCOMPARE(conexoes.Arquivo(), Arquivo());
        // With no file yet, listing gives an empty list and creates nothing on disk.
        QVERIFY(!conexoes.Existe());
        QVERIFY(conexoes.Listar(GCentral).isEmpty());
        QVERIFY(!QFileInfo::exists(Pasta()));

        // Every field except the login comes in an unnormalised form: blanks around the name,
        // capitals and a slash in the address, capitals and braces in the identifier.
        conexoes.Salvar(Conexao(QStringLiteral("  Padaria São João  "),
                                QStringLiteral("HTTPS://Central.Exemplo.com.br/"),
                                QStringLiteral("{3F2504E0-4F89-41D3-9A0C-0305E82C3301}")));
        QVERIFY(conexoes.Existe());
        // Compact, members in order, normalised values, every non-ASCII character escaped, no BOM.
        QCOMPARE(Conteudo(Arquivo()),
                 QByteArrayLiteral(
                     "{\"formato\":1,\"conexoes\":[{\"nome_cliente\":\"Padaria S\\u00E3o Jo\\u00E3o\","
                     "\"url_central\":\"https://central.exemplo.com.br\","
                     "\"uuid_ambiente\":\"3f2504e0-4f89-41d3-9a0c-0305e82c3301\","
                     "\"url_login\":\"https://erp1.exemplo.com.br\"}]}"));

        // The same identifier under another central is a separate connection: the key is the pair
        // of origin and environment.
        conexoes.Salvar(Conexao(QStringLiteral("Outra central"), GOutraCentral, GUUID1));
        conexoes.Salvar(Conexao(QStringLiteral("Café \U0001F370"), GCentral, GUUID2));
        // The address used to query is normalised like the saved ones, so capitals and extra
        // slashes still find both entries.
        QCOMPARE(Nomes(conexoes.Listar(QStringLiteral("https://CENTRAL.exemplo.com.br///"))),
                 (QStringList{QStringLiteral("Padaria São João"), QStringLiteral("Café \U0001F370")}));
        QCOMPARE(Nomes(conexoes.Listar(GOutraCentral)), QStringList{QStringLiteral("Outra central")});
        // An origin with no connections gives an empty list, not an error.
        QVERIFY(conexoes.Listar(QStringLiteral("http://localhost:8080")).isEmpty());

        // Same origin and environment: replaced where it stood.
        conexoes.Salvar(Conexao(QStringLiteral("Padaria Nova"), GCentral, GUUID1,
                                QStringLiteral("https://erp9.exemplo.com.br")));
        const QList<TConexaoLocal> lista = conexoes.Listar(GCentral);
        // The new entry takes the first position, where the old one stood, and the second stays
        // put: a removal followed by an append would reverse them.
        QCOMPARE(Nomes(lista),
                 (QStringList{QStringLiteral("Padaria Nova"), QStringLiteral("Café \U0001F370")}));
        QCOMPARE(lista.at(0).URLCentral, GCentral);
        QCOMPARE(lista.at(0).Destino.UUIDAmbiente, GUUID1);
        QCOMPARE(lista.at(0).Destino.URLLogin, QStringLiteral("https://erp9.exemplo.com.br"));
        // The client's name is returned in the connection itself; the field of the same name
        // inside Destino stays empty.
        QCOMPARE(lista.at(0).Destino.NomeCliente, QString());
        QCOMPARE(Nomes(conexoes.Listar(GOutraCentral)), QStringList{QStringLiteral("Outra central")});

        conexoes.Remover(QStringLiteral("HTTPS://CENTRAL.EXEMPLO.COM.BR/"),
                         QStringLiteral("{3F2504E0-4F89-41D3-9A0C-0305E82C3301}"));
        QCOMPARE(Nomes(conexoes.Listar(GCentral)), QStringList{QStringLiteral("Café \U0001F370")});
        // Removing from one central leaves the entry with the same identifier under the other.
        QCOMPARE(Nomes(conexoes.Listar(GOutraCentral)), QStringList{QStringLiteral("Outra central")});
        conexoes.Remover(GCentral, GUUID2);
        QVERIFY(conexoes.Listar(GCentral).isEmpty());

        // A fresh object reads the same file; nothing but the file and its lock is left behind.
        QCOMPARE(Nomes(TConexoes(Pasta()).Listar(GOutraCentral)),
                 QStringList{QStringLiteral("Outra central")});
        QCOMPARE(Itens(Pasta()),
                 (QStringList{QStringLiteral("conexoes.json"), QStringLiteral("conexoes.json.lock")}));
    }

    void removerSemAlvoReescreveNormalizado()
    {
        // Valid content in an unusual form: byte order mark, members in another order, extra white
        // space, braces, and blanks around the name.
        Criar(Arquivo(),
              GBOM + QByteArrayLiteral(" { \"conexoes\" : [ {\"url_login\":\"https://erp1.exemplo.com.br\","
                                       "\"uuid_ambiente\":\"{3F2504E0-4F89-41D3-9A0C-0305E82C3301}\","
                                       "\"url_central\":\"HTTPS://CENTRAL.EXEMPLO.COM.BR/\","
                                       "\"nome_cliente\":\" Loja \"} ] , \"formato\" : 1 }\r\n"));
        // The identifier is not in the list, so nothing is removed, yet the file is still written
        // again in its normal form.
        TConexoes(Pasta()).Remover(GCentral, GUUID2);
        QCOMPARE(Conteudo(Arquivo()), ArquivoConexoes({Entrada(QStringLiteral("Loja"), GCentral, GUUID1)}));
    }

    void leituraAceita_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<int>("quantidade");

        const QByteArray uma = ArquivoConexoes({Entrada(QStringLiteral("Loja"), GCentral, GUUID1)});
        QTest::newRow("com BOM") << GBOM + uma << 1;
        // 131072 bytes, or 128 KiB, is the largest file accepted; the table of refused files has
        // the same content with one byte more.
        QTest::newRow("131072 bytes") << Preencher(uma, 131072) << 1;
        QTest::newRow("lista vazia") << ArquivoConexoes({}) << 0;
        QTest::newRow("100 entradas") << ArquivoConexoes(EntradasNumeradas(100)) << 100;
        QTest::newRow("nome com 200 caracteres")
            << ArquivoConexoes({Entrada(QString(200, u'x'), GCentral, GUUID1)}) << 1;
        // The file holds two entries, but the listing asks for one central, so 1 is expected. The
        // row checks that sharing an identifier does not count as a duplicate.
        QTest::newRow("mesmo ambiente em outra central")
            << ArquivoConexoes(
                   {Entrada(QStringLiteral("A"), GCentral, GUUID1),
                    Entrada(QStringLiteral("B"), QStringLiteral("http://127.0.0.1:9000"), GUUID1)})
            << 1;
    }

    void leituraAceita()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(int, quantidade);

        Criar(Arquivo(), conteudo);
        QCOMPARE(TConexoes(Pasta()).Listar(GCentral).size(), quantidade);
    }

    void leituraRecusada_data()
    {
        QTest::addColumn<QByteArray>("conteudo");

        const QByteArray entrada = Entrada(QStringLiteral("Loja"), GCentral, GUUID1);
        const QByteArray uma = ArquivoConexoes({entrada});
        // Wraps one entry's text in an otherwise valid file, so the defect is limited to that
        // entry.
        const auto comEntrada = [](const QByteArray &ATexto) { return ArquivoConexoes({ATexto}); };

        QTest::newRow("vazio") << QByteArray();
        QTest::newRow("131073 bytes") << Preencher(uma, 131073);
        // The bad bytes are put in after the conversion to UTF-8, since a QString could not carry
        // them through.
        QTest::newRow("UTF-8 inválido")
            << comEntrada(Entrada(QStringLiteral("Loja"), GCentral, GUUID1).replace("Loja", "Lo\xC3\x28ja"));
        // Only one mark is removed; the second is left in front of the JSON and makes it invalid.
        QTest::newRow("dois BOMs") << GBOM + GBOM + uma;
        // chopped(1) takes away the root's closing brace and nothing else.
        QTest::newRow("truncado") << uma.chopped(1);
        QTest::newRow("conteúdo depois do objeto") << uma + "{}";
        QTest::newRow("lista na raiz") << QByteArrayLiteral("[]");
        QTest::newRow("formato 2") << ArquivoConexoes({entrada}, "2");
        QTest::newRow("formato 1.0") << ArquivoConexoes({entrada}, "1.0");
        QTest::newRow("formato em texto") << ArquivoConexoes({entrada}, "\"1\"");
        QTest::newRow("sem formato") << QByteArrayLiteral("{\"conexoes\":[]}");
        QTest::newRow("terceiro membro na raiz")
            << QByteArrayLiteral("{\"formato\":1,\"conexoes\":[],\"x\":null}");
        QTest::newRow("formato repetido") << QByteArrayLiteral("{\"formato\":1,\"formato\":1}");
        QTest::newRow("conexoes não é lista") << QByteArrayLiteral("{\"formato\":1,\"conexoes\":{}}");
        QTest::newRow("101 entradas") << ArquivoConexoes(EntradasNumeradas(101));
        QTest::newRow("entrada não é objeto") << comEntrada("\"Loja\"");
        // The entry loses its closing brace to make room for one more member, and the added text
        // closes it again.
        QTest::newRow("quinto membro") << comEntrada(entrada.chopped(1) + ",\"extra\":\"x\"}");
        QTest::newRow("membro ausente") << comEntrada(
            QByteArrayLiteral("{\"nome_cliente\":\"Loja\",\"url_central\":\"https://central.exemplo.com.br\","
                              "\"url_login\":\"https://erp1.exemplo.com.br\"}"));
        // There are four members, as required, but a repeated one hides the missing identifier;
        // counting them would not be enough.
        QTest::newRow("url_login repetido no lugar de outro") << comEntrada(
            QByteArrayLiteral("{\"nome_cliente\":\"Loja\",\"url_central\":\"https://central.exemplo.com.br\","
                              "\"url_login\":\"https://erp1.exemplo.com.br\","
                              "\"url_login\":\"https://erp1.exemplo.com.br\"}"));
        QTest::newRow("nome número") << comEntrada(
            QByteArrayLiteral("{\"nome_cliente\":1,\"url_central\":\"https://central.exemplo.com.br\","
                              "\"uuid_ambiente\":\"3f2504e0-4f89-41d3-9a0c-0305e82c3301\","
                              "\"url_login\":\"https://erp1.exemplo.com.br\"}"));
        QTest::newRow("login nulo") << comEntrada(
            QByteArrayLiteral("{\"nome_cliente\":\"Loja\",\"url_central\":\"https://central.exemplo.com.br\","
                              "\"uuid_ambiente\":\"3f2504e0-4f89-41d3-9a0c-0305e82c3301\","
                              "\"url_login\":null}"));
        // The C++ text holds a backslash and an n, so the file contains a legal JSON escape, and
        // the line break appears only once it is decoded.
        QTest::newRow("nome com quebra de linha")
            << comEntrada(Entrada(QStringLiteral("Lo\\nja"), GCentral, GUUID1));
        // 200 characters are accepted and 201 refused, the same limit that applies when saving.
        QTest::newRow("nome com 201 caracteres") << comEntrada(Entrada(QString(201, u'x'), GCentral, GUUID1));
        QTest::newRow("nome em branco") << comEntrada(Entrada(QStringLiteral("   "), GCentral, GUUID1));
        // The identifier is well formed but all zeros, which does not name an environment.
        QTest::newRow("UUID nulo") << comEntrada(Entrada(
            QStringLiteral("Loja"), GCentral, QStringLiteral("00000000-0000-0000-0000-000000000000")));
        QTest::newRow("UUID inválido")
            << comEntrada(Entrada(QStringLiteral("Loja"), GCentral, QStringLiteral("3f2504e0")));
        QTest::newRow("central HTTP remota") << comEntrada(
            Entrada(QStringLiteral("Loja"), QStringLiteral("http://central.exemplo.com.br"), GUUID1));
        QTest::newRow("login HTTP") << comEntrada(
            Entrada(QStringLiteral("Loja"), GCentral, GUUID1, QStringLiteral("http://erp1.exemplo.com.br")));
        // Duplicates are looked for after normalisation, so two spellings of one origin clash. The
        // next row does the same with the identifier.
        QTest::newRow("origens iguais a menos de maiúsculas")
            << ArquivoConexoes({entrada, Entrada(QStringLiteral("Outra"),
                                                 QStringLiteral("HTTPS://Central.Exemplo.com.br"), GUUID1)});
        QTest::newRow("UUIDs iguais a menos de chaves")
            << ArquivoConexoes({entrada, Entrada(QStringLiteral("Outra"), GCentral,
                                                 QStringLiteral("{3F2504E0-4F89-41D3-9A0C-0305E82C3301}"))});
    }

    // A file that cannot be read blocks listing and, above all, is never replaced by a write.
    void leituraRecusada()
    {
        QFETCH(QByteArray, conteudo);

        Criar(Arquivo(), conteudo);
        TConexoes conexoes(Pasta());
        // Existe only says that the file is there; it stays true however bad the content is.
        QVERIFY(conexoes.Existe());
        QCOMPARE(MensagemDaFalha<EConexoes>([&] { conexoes.Listar(GCentral); }), GMensagemLeitura);
        // Saving and removing read the current list first, and a failed read stops them before
        // anything is written.
        QCOMPARE(MensagemDaFalha<EConexoes>(
                     [&] { conexoes.Salvar(Conexao(QStringLiteral("Nova"), GCentral, GUUID2)); }),
                 GMensagemLeitura);
        QCOMPARE(MensagemDaFalha<EConexoes>([&] { conexoes.Remover(GCentral, GUUID1); }), GMensagemLeitura);
        ConferirArquivoIntocado(conteudo);
    }

    void limiteDeEntradas()
    {
        // A full file: with 100 entries the next different connection is the one too many.
        const QByteArray cem = ArquivoConexoes(EntradasNumeradas(100));
        Criar(Arquivo(), cem);
        TConexoes conexoes(Pasta());

        // GUUID1 is none of the numbered identifiers, so this save would add an entry, and it must
        // fail without touching the file.
        QCOMPARE(MensagemDaFalha<EConexoes>(
                     [&] { conexoes.Salvar(Conexao(QStringLiteral("Nova"), GCentral, GUUID1)); }),
                 QStringLiteral("Há conexões demais na configuração."));
        ConferirArquivoIntocado(cem);

        // Replacing one of the hundred is not adding a 101st.
        conexoes.Salvar(Conexao(QStringLiteral("Renomeada"), GCentral, UUIDNumerado(50)));
        const QList<TConexaoLocal> lista = conexoes.Listar(GCentral);
        QCOMPARE(lista.size(), 100);
        // The renamed entry is still at position 50 and the last one at 99, so the replacement
        // happened in place.
        QCOMPARE(lista.at(50).NomeCliente, QStringLiteral("Renomeada"));
        QCOMPARE(lista.at(99).NomeCliente, QStringLiteral("Cliente 99"));
    }

    void limiteDeTamanhoNaGravacao()
    {
        // Names of 200 accented characters take 6 bytes each once escaped: fewer than 100 entries fill the
        // file.
        const QString nome(200, u'é');
        TJSONValor lista = TJSONValor::Lista();
        QByteArray conteudo;
        // Adds one entry at a time until the file would pass the limit. Each compact entry takes
        // 1363 bytes, so 96 of them give 130970 bytes, and the 97th would give 132334, above
        // 131072.
        for (int i = 0;; ++i) {
            TJSONValor entrada = TJSONValor::Objeto();
            entrada.AdicionarMembro(QStringLiteral("nome_cliente"), TJSONValor::Texto(nome));
            entrada.AdicionarMembro(QStringLiteral("url_central"), TJSONValor::Texto(GCentral));
            entrada.AdicionarMembro(QStringLiteral("uuid_ambiente"), TJSONValor::Texto(UUIDNumerado(i)));
            entrada.AdicionarMembro(QStringLiteral("url_login"), TJSONValor::Texto(GLogin));
            // The larger list is tried on a copy. lista and conteudo advance only when the result
            // fits, so after the break they still describe the last file within the limit.
            TJSONValor maior = lista;
            maior.AdicionarItem(entrada);
            TJSONValor raiz = TJSONValor::Objeto();
            raiz.AdicionarMembro(QStringLiteral("formato"), TJSONValor::Inteiro(1));
            raiz.AdicionarMembro(QStringLiteral("conexoes"), maior);
            const QByteArray bytes = EscreverJSON(raiz);
            if (bytes.size() > 131072)
                break;
            lista = maior;
            conteudo = bytes;
        }
        // With 100 entries or more, the limit on their number would answer first and the one on
        // size would go untested.
        QVERIFY(lista.Itens().size() < 100);
        Criar(Arquivo(), conteudo);

        TConexoes conexoes(Pasta());
        // The file is readable as it stands, so the failure of the save below comes from the size
        // of the new content.
        QCOMPARE(conexoes.Listar(GCentral).size(), lista.Itens().size());
        QCOMPARE(MensagemDaFalha<EConexoes>([&] { conexoes.Salvar(Conexao(nome, GCentral, GUUID1)); }),
                 QStringLiteral("Configuração de conexões excede o limite."));
        ConferirArquivoIntocado(conteudo);
    }

    void validacaoDaEntrada_data()
    {
        // One field is wrong in each refused row; the others are good, so the message identifies
        // the check that failed.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("central");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("erro");

        const QString nomeInvalido = QStringLiteral("O nome da conexão é inválido.");
        const QString loja = QStringLiteral("Loja");

        QTest::newRow("central de loopback aceita")
            << loja << QStringLiteral("http://127.0.0.1:9000") << GUUID1 << GLogin << QString();
        // Blanks are trimmed before the length is measured, so 202 characters with one blank on
        // each side are accepted as 200.
        QTest::newRow("nome de 200 caracteres entre brancos")
            << QStringLiteral(" ") + QString(200, u'n') + u'\t' << GCentral << GUUID1 << GLogin << QString();
        QTest::newRow("central HTTP remota")
            << loja << QStringLiteral("http://central.exemplo.com.br") << GUUID1 << GLogin
            << QStringLiteral("Informe uma origem HTTPS válida.");
        QTest::newRow("central com caminho")
            << loja << QStringLiteral("https://central.exemplo.com.br/v1") << GUUID1 << GLogin
            << QStringLiteral("Informe uma origem HTTPS válida.");
        // All zeros is well formed, so it gets the message about the client; text that is not an
        // identifier, in the next row, gets another.
        QTest::newRow("UUID nulo") << loja << GCentral
                                   << QStringLiteral("{00000000-0000-0000-0000-000000000000}") << GLogin
                                   << QStringLiteral("O cliente configurado é inválido.");
        QTest::newRow("UUID inválido")
            << loja << GCentral << QStringLiteral("xyz") << GLogin << QStringLiteral("UUID inválido.");
        // The login address must be HTTPS, and the message is not the one used for the central's
        // address.
        QTest::newRow("login HTTP") << loja << GCentral << GUUID1
                                    << QStringLiteral("http://erp.exemplo.com.br")
                                    << QStringLiteral("O destino deve ser uma origem HTTPS válida.");
        QTest::newRow("login com caminho")
            << loja << GCentral << GUUID1 << QStringLiteral("https://erp.exemplo.com.br/v1")
            << QStringLiteral("O destino deve ser uma origem HTTPS válida.");
        QTest::newRow("nome em branco")
            << QStringLiteral(" \t ") << GCentral << GUUID1 << GLogin << nomeInvalido;
        QTest::newRow("nome com 201 caracteres")
            << QString(201, u'n') << GCentral << GUUID1 << GLogin << nomeInvalido;
        QTest::newRow("nome com LF") << QStringLiteral("Lo\nja") << GCentral << GUUID1 << GLogin
                                     << nomeInvalido;
        QTest::newRow("nome com CR") << QStringLiteral("Lo\rja") << GCentral << GUUID1 << GLogin
                                     << nomeInvalido;
        // Built from pieces so that the NUL is an explicit character in the middle of the name,
        // where a C string would have ended.
        QTest::newRow("nome com NUL") << QStringLiteral("Lo") + QChar(u'\0') + QStringLiteral("ja")
                                      << GCentral << GUUID1 << GLogin << nomeInvalido;
        // Written as an escape the reader refuses, it would make the whole file unreadable.
        QTest::newRow("nome com surrogate isolado")
            << QStringLiteral("Lo") + QChar(0xD800) + QStringLiteral("ja") << GCentral << GUUID1 << GLogin
            << nomeInvalido;
    }

    // Arguments are judged before the lock is taken: a refused entry leaves no trace on disk.
    void validacaoDaEntrada()
    {
        QFETCH(QString, nome);
        QFETCH(QString, central);
        QFETCH(QString, uuid);
        QFETCH(QString, login);
        QFETCH(QString, erro);

        TConexoes conexoes(Pasta());
        const TConexaoLocal conexao = Conexao(nome, central, uuid, login);
        if (erro.isEmpty()) {
            conexoes.Salvar(conexao);
            const QList<TConexaoLocal> lista = conexoes.Listar(central);
            QCOMPARE(lista.size(), 1);
            // ValidarConexaoLocal returns the normalised connection, and what was saved must match
            // it; the next line confirms that for the name this means trimming.
            QCOMPARE(lista.at(0).NomeCliente, ValidarConexaoLocal(conexao).NomeCliente);
            QCOMPARE(lista.at(0).NomeCliente, nome.trimmed());
            return;
        }
        // The base class is used because the refusals do not all come from one exception type. The
        // function alone and the save must give the same message.
        QCOMPARE(MensagemDaFalha<Exception>([&] { ValidarConexaoLocal(conexao); }), erro);
        QCOMPARE(MensagemDaFalha<Exception>([&] { conexoes.Salvar(conexao); }), erro);
        // The folder was not there before, so its absence shows that neither a lock nor a file was
        // created.
        QVERIFY(!QFileInfo::exists(Pasta()));
    }

    void removerValidaAntesDoBloqueio()
    {
        TConexoes conexoes(Pasta());
        // An incomplete identifier and an address with another scheme fail before the disk is
        // touched, so no folder is left behind.
        QCOMPARE(MensagemDaFalha<Exception>([&] { conexoes.Remover(GCentral, QStringLiteral("3f2504e0")); }),
                 QStringLiteral("UUID inválido."));
        QCOMPARE(
            MensagemDaFalha<Exception>([&] { conexoes.Remover(QStringLiteral("ftp://central"), GUUID1); }),
            QStringLiteral("Informe uma origem HTTPS válida."));
        QVERIFY(!QFileInfo::exists(Pasta()));
    }

    void bloqueioDeOutroEscritor_data()
    {
        // A lock taken inside the same process and one held by another must both keep the writer
        // out.
        QTest::addColumn<bool>("outroProcesso");

        QTest::newRow("no mesmo processo") << false;
        QTest::newRow("em outro processo") << true;
    }

    void bloqueioDeOutroEscritor()
    {
        QFETCH(bool, outroProcesso);

        const QByteArray inicial = ArquivoConexoes({Entrada(QStringLiteral("Loja"), GCentral, GUUID1)});
        Criar(Arquivo(), inicial);
        TConexoes conexoes(Pasta());

        // Declared outside the branch so that the lock lasts until it is released further down.
        std::optional<TBloqueioArquivo> bloqueio;
        QProcess processo;
        if (outroProcesso) {
            const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
            if (flock.isEmpty())
                QSKIP("the flock program is needed to hold the lock from another process");
            // Without forking, so the process that holds the lock is the one ended below.
            processo.start(flock, {QStringLiteral("--no-fork"), QStringLiteral("--exclusive"),
                                   QStringLiteral("--nonblock"), Arquivo() + QStringLiteral(".lock"),
                                   QStringLiteral("sh"), QStringLiteral("-c"),
                                   QStringLiteral("echo pronto; exec sleep 60")});
            // The word is printed only after flock has taken the lock, so waiting for it removes
            // the race with the saves below. The shell then becomes the sleep, so a single process
            // holds the lock.
            QVERIFY(processo.waitForReadyRead(10000));
            QCOMPARE(processo.readAllStandardOutput(), QByteArrayLiteral("pronto\n"));
        } else {
            // Takes the same lock that Salvar and Remover take, so the writer is blocked by its
            // own process.
            bloqueio.emplace(Arquivo());
        }

        // A writer waits a bounded time for the other one, then says the file is in use (not that the folder
        // has the wrong permissions).
        const QString emUso = QStringLiteral(
            "Não foi possível gravar a configuração: o arquivo de conexões está em uso por outra gravação.");
        // One timer covers the save and the removal, which is why the limits below are twice the
        // wait of a single writer.
        QElapsedTimer relogio;
        relogio.start();
        QCOMPARE(MensagemDaFalha<EConexoes>(
                     [&] { conexoes.Salvar(Conexao(QStringLiteral("Nova"), GCentral, GUUID2)); }),
                 emUso);
        QCOMPARE(MensagemDaFalha<EConexoes>([&] { conexoes.Remover(GCentral, GUUID1); }), emUso);
        QVERIFY2(relogio.elapsed() >= 2 * EsperaBloqueioGravacaoMs, "a writer waits for the lock");
        // The extra ten seconds allow for a slow machine and still catch a wait without end.
        QVERIFY2(relogio.elapsed() < 2 * EsperaBloqueioGravacaoMs + 10000, "the wait is bounded");
        ConferirArquivoIntocado(inicial);
        // Readers take no lock.
        QCOMPARE(conexoes.Listar(GCentral).size(), 1);

        if (outroProcesso) {
            // The system releases the lock when the process that holds it ends, even when it is
            // killed.
            processo.kill();
            QVERIFY(processo.waitForFinished(10000));
        } else {
            bloqueio.reset();
        }
        // The same save that failed before now succeeds, so it was the lock and nothing else that
        // stopped it.
        conexoes.Salvar(Conexao(QStringLiteral("Nova"), GCentral, GUUID2));
        QCOMPARE(conexoes.Listar(GCentral).size(), 2);
        // The lock file stays after use. It is the lock on it that matters, so its presence does
        // not mean that someone is writing.
        QVERIFY(QFileInfo::exists(Arquivo() + QStringLiteral(".lock")));
    }

    // The folder the program creates for the list belongs to its maker, whatever the umask: every other user
    // reads the list and nobody else may add, replace or remove a file in it. The lock is the maker's alone:
    // nobody else needs it, so nobody else can hold it.
    void pastaCriadaParaQuemACria()
    {
        // The most closed mask: without explicit permissions the folders would come out as 0700
        // and the list as 0600, unreadable to other users.
        const TMascaraTemporaria mascara(077);
        // Two levels are missing, so the permissions of the intermediate folder are checked as
        // well.
        const QString pasta = FPasta->filePath(QStringLiteral("programa/Configuracao"));
        TConexoes(pasta).Salvar(Conexao(QStringLiteral("Loja"), GCentral, GUUID1));
        QCOMPARE(Permissoes(pasta), 0755u);
        QCOMPARE(Permissoes(FPasta->filePath(QStringLiteral("programa"))), 0755u);
        QCOMPARE(Permissoes(pasta + QStringLiteral("/conexoes.json")), 0644u);
        QCOMPARE(Permissoes(pasta + QStringLiteral("/conexoes.json.lock")), 0600u);
    }

    // Two operators of one machine: the folder is the first one's (the program installed for that user), and
    // the second one, who may not write it, gets the permission message and does not believe what it holds;
    // nor does root. A folder an earlier version left writable by everyone is believed by nobody and written
    // by nobody. Switching users needs root; elsewhere the documented manual check stands in.
    void outroUsuarioSalvaConexoes_data()
    {
        QTest::addColumn<bool>("pastaAnterior");

        QTest::newRow("pasta do primeiro operador") << false;
        QTest::newRow("pasta 0777 deixada por uma versão anterior") << true;
    }

    void outroUsuarioSalvaConexoes()
    {
        QFETCH(bool, pastaAnterior);

        // Both rows run the helper as other users and change owners or rely on being root, so
        // neither makes sense without it.
        if (::geteuid() != 0)
            QSKIP("switching to another user needs root");
        const QByteArray programa = QFile::encodeName(FPasta->path());
        if (pastaAnterior) {
            // QTemporaryDir creates a folder only its owner can enter; without this the other
            // users could not even reach the one inside, and the refusal would have another cause.
            QCOMPARE(::chmod(programa.constData(), 0755), 0);
            QVERIFY(QDir().mkpath(Pasta()));
            // A separate chmod because the mask would have removed the write bits when the folder
            // was created.
            QCOMPARE(::chmod(QFile::encodeName(Pasta()).constData(), 0777), 0);
        } else {
            // The program installed for the first operator alone: its folder is theirs.
            QCOMPARE(::chown(programa.constData(), 61001, 61001), 0);
            QCOMPARE(::chmod(programa.constData(), 0755), 0);
        }
        const QString auxiliar = QStringLiteral(QUELVORA_AUXILIAR_CONEXOES);
        // Runs the helper program with the user's number first, then the folder, the command and
        // the connection's fields. It prints either "salva" or the failure message, so one
        // comparison covers both results.
        const auto salvar = [&](const char *AUid, const QString &ANome, const QString &AUUID) {
            QProcess processo;
            processo.start(auxiliar, {QString::fromLatin1(AUid), Pasta(), QStringLiteral("salvar"), ANome,
                                      GCentral, AUUID, GLogin});
            // The fixed text cannot match an expected answer, so a helper that hangs fails the
            // comparison that called it.
            if (!processo.waitForFinished(60000))
                return QStringLiteral("<sem resposta>");
            // What it says in its log is not its answer.
            return QString::fromUtf8(processo.readAllStandardOutput()).trimmed();
        };

        if (pastaAnterior) {
            QCOMPARE(salvar("61001", QStringLiteral("Primeira"), GUUID1), GMensagemPermissao);
            // Nothing was saved, so the list is empty; as there is no file to doubt, reading does
            // not fail here.
            QCOMPARE(Nomes(TConexoes(Pasta()).Listar(GCentral)), QStringList());
            QCOMPARE(Itens(Pasta()), QStringList());
            // The refused save does not correct the folder's permissions and leaves nothing in it,
            // not even a lock.
            QCOMPARE(Permissoes(Pasta()), 0777u);
            return;
        }
        // The first operator owns the parent folder, so the save creates the inner one with the
        // usual 0755, which keeps the second operator from writing in it.
        QCOMPARE(salvar("61001", QStringLiteral("Primeira"), GUUID1), QStringLiteral("salva"));
        QCOMPARE(Permissoes(Pasta()), 0755u);
        QCOMPARE(salvar("61002", QStringLiteral("Segunda"), GUUID2), GMensagemPermissao);
        // The first one again: its list holds only its own connection.
        QCOMPARE(salvar("61001", QStringLiteral("Primeira Loja"), GUUID1), QStringLiteral("salva"));
        // Root does not believe a folder another user could have filled, and says so in the file's words.
        QCOMPARE(MensagemDaFalha<EConexoes>([&] { TConexoes(Pasta()).Listar(GCentral); }), GMensagemLeitura);

        // The owner's process holds the lock: root, who may open anything, refuses a lock that is not its
        // own rather than waiting on it, and the owner saves again once the holder is gone.
        TProcessoAuxiliar dono(auxiliar, {QStringLiteral("61001"), Pasta(), QStringLiteral("bloquear")});
        // The helper has to hold the lock before root tries, otherwise the save would meet a free
        // one and prove nothing.
        QVERIFY(dono.EsperarPronto().has_value());
        QElapsedTimer relogio;
        relogio.start();
        QCOMPARE(MensagemDaFalha<EConexoes>(
                     [&] { TConexoes(Pasta()).Salvar(Conexao(QStringLiteral("Raiz"), GCentral, GUUID2)); }),
                 GMensagemPermissao);
        // The answer must arrive in less than the wait of a single attempt, which separates an
        // immediate refusal from a lock that was waited for.
        QVERIFY2(relogio.elapsed() < EsperaBloqueioGravacaoMs, "a lock of another user is never waited on");
        // Ends the holder before the owner's last save, which would otherwise find the lock taken.
        QCOMPARE(dono.Encerrar(), QString());
        QCOMPARE(salvar("61001", QStringLiteral("Primeira"), GUUID1), QStringLiteral("salva"));
    }

    // Two writers saving at the same time both succeed: each waits for the other's lock.
    void escritoresSimultaneos()
    {
        // Enough rounds for the two writers to overlap repeatedly, while their total of 30 stays
        // under the limit of 100 entries.
        constexpr int Rodadas = 15;
        const auto Escrever = [this](int AEscritor) {
            TConexoes conexoes(Pasta());
            for (int i = 0; i < Rodadas; ++i) {
                // The number starts at 100 for the first writer and at 200 for the second, so they
                // use 100 to 114 and 200 to 214. No save replaces another, and each must add one
                // entry.
                const QString uuid = QStringLiteral("00000000-0000-4000-8000-%1")
                                         .arg(AEscritor * 100 + i, 12, 10, QLatin1Char('0'));
                conexoes.Salvar(Conexao(QStringLiteral("Loja %1").arg(i), GCentral, uuid));
                std::this_thread::sleep_for(std::chrono::milliseconds(1)); // as programs do between saves
            }
        };
        QString falha;
        // An exception that left the thread's function would end the whole program, so it is kept
        // as text and compared afterwards.
        std::thread outro([&] {
            try {
                Escrever(1);
            } catch (const Exception &e) {
                falha = e.Message();
            }
        });
        Escrever(2);
        // The join comes before falha is read: until then the other thread may still write to it.
        outro.join();
        QCOMPARE(falha, QString());
        // Each save reads the list and writes it all back. If two did so at once, one would erase
        // the other's entry and fewer than 30 would remain.
        QCOMPARE(TConexoes(Pasta()).Listar(GCentral).size(), 2 * Rodadas);
    }

    void pastaRedirecionada_data()
    {
        QTest::addColumn<QString>("link");

        QTest::newRow("a pasta") << QStringLiteral("cfg");
        QTest::newRow("uma pasta acima") << QStringLiteral("acima");
        QTest::newRow("o arquivo, plantado depois") << QStringLiteral("arquivo");
    }

    void pastaRedirecionada()
    {
        QFETCH(QString, link);

        const QString real = FPasta->filePath(QStringLiteral("real"));
        const QByteArray conteudo = ArquivoConexoes({Entrada(QStringLiteral("Loja"), GCentral, GUUID1)});
        // The file behind the link is valid, so only the redirection can explain the refusals, and
        // its content is compared at the end.
        Criar(real + QStringLiteral("/conexoes.json"), conteudo);

        // With a link in the folder's own path the constructor already refuses, and there is no
        // object to test further.
        if (link != QStringLiteral("arquivo")) {
            QString pasta = Pasta();
            if (link == QStringLiteral("cfg")) {
                QVERIFY(QFile::link(real, Pasta()));
            } else {
                QVERIFY(QFile::link(FPasta->path(), FPasta->filePath(QStringLiteral("acima"))));
                pasta = FPasta->filePath(QStringLiteral("acima/real"));
            }
            QCOMPARE(MensagemDaFalha<EConexoes>([&] { TConexoes conexoes(pasta); }), GMensagemRedirecionada);
            return;
        }

        // Built while the path is still free of links, so the refusals below come from a check
        // made again at each operation and not only in the constructor.
        TConexoes conexoes(Pasta());
        QVERIFY(QDir().mkpath(Pasta()));
        QVERIFY(QFile::link(real + QStringLiteral("/conexoes.json"), Arquivo()));
        QCOMPARE(MensagemDaFalha<EConexoes>([&] { TConexoes outra(Pasta()); }), GMensagemRedirecionada);
        QCOMPARE(MensagemDaFalha<EConexoes>([&] { conexoes.Existe(); }), GMensagemRedirecionada);
        QCOMPARE(MensagemDaFalha<EConexoes>([&] { conexoes.Listar(GCentral); }), GMensagemRedirecionada);
        QCOMPARE(MensagemDaFalha<EConexoes>(
                     [&] { conexoes.Salvar(Conexao(QStringLiteral("Nova"), GCentral, GUUID2)); }),
                 GMensagemRedirecionada);
        QCOMPARE(MensagemDaFalha<EConexoes>([&] { conexoes.Remover(GCentral, GUUID1); }),
                 GMensagemRedirecionada);
        // Neither write went through the link to the real file.
        QCOMPARE(Conteudo(real + QStringLiteral("/conexoes.json")), conteudo);
        // No lock was left beside the link, so the check comes before the lock is created.
        QCOMPARE(Itens(Pasta()), QStringList{QStringLiteral("conexoes.json")});
    }

    void existeEConsulta()
    {
        // A file where a folder of the path should be: the path is "not found".
        Criar(Pasta(), QByteArrayLiteral("não é uma pasta"));
        // The constructor accepts the path, and the query treats a path that cannot exist the same
        // as a missing file.
        QVERIFY(!TConexoes(Pasta() + QStringLiteral("/dentro")).Existe());

        // A name the system refuses to look up is neither.
        TConexoes longa(FPasta->path() + u'/' + QString(300, u'a'));
        const QString consulta = QStringLiteral("Não foi possível consultar a configuração das conexões.");
        // The 300-letter name exceeds what common file systems accept, so the system answers with
        // an error. Existe reports it instead of returning false, and Listar does the same instead
        // of giving an empty list.
        QCOMPARE(MensagemDaFalha<EConexoes>([&] { longa.Existe(); }), consulta);
        QCOMPARE(MensagemDaFalha<EConexoes>([&] { longa.Listar(GCentral); }), consulta);
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_configuracao)
{
    // Created before the tests because they ask for the program's folder and start other
    // processes.
    QCoreApplication aplicacao(argc, argv);
    // Every class runs even after a failure, so one run reports all of them.
    int falhas = 0;
    {
        // Each object lives in its own block, so it is destroyed before the next class starts with
        // the shared environment.
        TTesteConfiguracaoDesktop teste;
        // Adds at most 1 per class, whatever number of tests failed in it.
        falhas += QTest::qExec(&teste, argc, argv) != 0;
    }
    {
        TTesteCentral teste;
        falhas += QTest::qExec(&teste, argc, argv) != 0;
    }
    {
        TTesteConexoes teste;
        falhas += QTest::qExec(&teste, argc, argv) != 0;
    }
    // Reduced to 0 or 1 because a system may keep only the low 8 bits of the exit code, where a
    // large count such as 256 would look like success.
    return falhas == 0 ? 0 : 1;
}

} // namespace tst_configuracao_conexoes

#include "tst_configuracao_conexoes.moc"
