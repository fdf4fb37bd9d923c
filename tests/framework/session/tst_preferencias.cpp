/*
 * Exercises three pieces of local persistence: protecting and recovering small byte contents, an
 * INI file of preferences per scope, and a protected file that remembers one destination per
 * central origin. Operations that should fail are run through a helper that turns the exception
 * into "class: message" text, so one comparison checks both, and files are read back as raw bytes
 * to show whether a refused write changed them. A companion process holds locks or writes in a
 * loop until it is killed, which brings in a second writer the tests can stop at will. The test
 * classes share no files: the file-based ones get a new temporary folder per test, while the
 * user's key lives in a folder chosen by the main function before the first test runs.
 */
#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_ini.h"
#include "framework/base/excecoes.h"
#include "framework/domain/uuid.h"
#include "framework/session/conexoes_preferencias.h"
#include "framework/session/destino_local.h"
#include "framework/session/segredo_windows.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/programa_testes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>

#include <sys/resource.h>

namespace tst_preferencias {

namespace {

// Already in normalised form (lower case, no trailing slash), because the tests compare it with
// what the classes make of looser spellings and hash it to predict file names.
const QString OrigemCentral = QStringLiteral("https://central.exemplo.com.br");
const QString OutraOrigem = QStringLiteral("https://outra.exemplo.com.br");
// Lower case and without braces, the form in which identifiers are stored. The rows derive
// upper-case and braced variants from it, but one JSON row in conteudoDoArquivo_data spells the
// upper-case value out by hand and has to change with it.
const QString Ambiente = QStringLiteral("3f2b8c1e-6a47-4d2e-9b1a-5c7e8f9a0b1c");
// Has to match the prefix TDestinoLocal puts before the origin: lembrarERecuperar opens its file
// directly with this entropy, and conteudoDoArquivo makes files that it must be able to open.
const QString PrefixoEntropiaDestino = QStringLiteral("KelbrumTosh.Vargeni.q9:");

// The messages are compared in full, so rewording one in the tested code means changing it here
// too.
const QString MensagemConteudoInvalido = QStringLiteral("O conteúdo protegido é inválido.");
const QString MensagemProtecaoFalhou =
    QStringLiteral("Não foi possível proteger ou recuperar o conteúdo local.");
const QString MensagemDestinoNaoRecuperado =
    QStringLiteral("Não foi possível recuperar o cliente lembrado. O arquivo foi preservado.");
const QString MensagemDestinoNaoLembrado =
    QStringLiteral("Não foi possível lembrar este cliente. O destino anterior foi preservado.");

// A missing file yields a marker instead of an empty array, so a file that disappeared does not
// compare equal to one that is empty.
QByteArray LerBytes(const QString &ACaminho)
{
    QFile arquivo(ACaminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<ausente>");
    return arquivo.readAll();
}

// The checks return from this helper alone, so after a failure the calling test is marked as
// failed but keeps running. The bytes are on disk for other readers once the local QFile is
// destroyed.
void GravarBytes(const QString &ACaminho, const QByteArray &ABytes)
{
    // Needed because building a TConexoesPreferencias or TDestinoLocal does not create its folder;
    // mkpath also succeeds when the folder exists.
    QVERIFY(QDir().mkpath(QFileInfo(ACaminho).absolutePath()));
    QFile arquivo(ACaminho);
    QVERIFY2(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(ACaminho));
    QCOMPARE(arquivo.write(ABytes), ABytes.size());
}

// Computes the expected file name independently of the tested code: the SHA-256 of the UTF-8 text
// as 64 lower-case hexadecimal digits.
QString Resumo(const QString &ATexto)
{
    return QString::fromLatin1(QCryptographicHash::hash(ATexto.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// A quantity of zero gives an empty array, which the rows for empty input rely on. The loop
// overwrites the uninitialised buffer completely, with values from 0 to 255.
QByteArray BytesAleatorios(int AQuantidade)
{
    QByteArray bytes(AQuantidade, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// The most derived class the tests tell apart, so a row can say which exception it expects.
QString ClasseDe(const Exception &AExcecao)
{
    // A cast also succeeds for classes derived from the one named, so a class must be tested
    // before its base. Add a new exception above the one it derives from, or its rows will report
    // the base name.
    if (dynamic_cast<const EDestinoLocal *>(&AExcecao))
        return QStringLiteral("EDestinoLocal");
    if (dynamic_cast<const ESegredoWindows *>(&AExcecao))
        return QStringLiteral("ESegredoWindows");
    if (dynamic_cast<const EUUIDInvalido *>(&AExcecao))
        return QStringLiteral("EUUIDInvalido");
    if (dynamic_cast<const EArgumentException *>(&AExcecao))
        return QStringLiteral("EArgumentException");
    if (dynamic_cast<const EInvalidOpException *>(&AExcecao))
        return QStringLiteral("EInvalidOpException");
    if (dynamic_cast<const EOSError *>(&AExcecao))
        return QStringLiteral("EOSError");
    // Reached for an Exception of a class not listed above, so a row expecting a specific class
    // fails with a readable difference.
    return QStringLiteral("Exception");
}

// "Classe: mensagem" of what AOperacao raised, so one comparison shows both when a row fails.
QString Falha(const std::function<void()> &AOperacao)
{
    // Only Exception and what derives from it is turned into text; anything else thrown passes
    // through to the test runner.
    try {
        AOperacao();
    } catch (const Exception &e) {
        return ClasseDe(e) + QStringLiteral(": ") + e.Message();
    }
    // Cannot be mistaken for a failure, since those start with a class name. Tests that accept
    // whatever exception comes compare against this text with "!=".
    return QStringLiteral("<nenhuma exceção>");
}

// Must build the same layout as Falha: "EUUIDInvalido" and "UUID inválido." give "EUUIDInvalido:
// UUID inválido.".
QString Esperada(const QString &AClasse, const QString &AMensagem)
{
    return AClasse + QStringLiteral(": ") + AMensagem;
}

// JSON written with single quotes, for legibility; "%O" stands for the central origin and "%U" for the
// environment.
QByteArray Json(const char *ATexto)
{
    // Bytes, not text, so rows can carry invalid UTF-8.
    QByteArray bytes(ATexto);
    bytes.replace('\'', '"');
    bytes.replace("%O", OrigemCentral.toUtf8());
    bytes.replace("%U", Ambiente.toUtf8());
    return bytes;
}

// Without ANome the customer name stays empty, which suits the rows that look only at the
// identifier and the URL.
TPlataformaVinculoDescobertaDestino Destino(const QString &AUUID, const QString &AURLLogin,
                                            const QString &ANome = {})
{
    TPlataformaVinculoDescobertaDestino destino;
    destino.UUIDAmbiente = AUUID;
    destino.URLLogin = AURLLogin;
    destino.NomeCliente = ANome;
    return destino;
}

// The companion process (auxiliar_preferencias.cpp), started and waited on until it says it is ready.
class TAuxiliar final
{
public:
    explicit TAuxiliar(const QStringList &AArgumentos)
    {
        // Starting does not wait. A program that could not be started shows up in EsperarPronto,
        // which finds the process not running.
        FProcesso.start(QStringLiteral(QUELVORA_AUXILIAR_PREFERENCIAS), AArgumentos);
    }
    // A failed check returns from the test early, so the process is killed here if it is still
    // running. Otherwise it could keep its lock or go on writing into a folder that is being
    // removed.
    ~TAuxiliar()
    {
        if (FProcesso.state() != QProcess::NotRunning) {
            FProcesso.kill();
            FProcesso.waitForFinished();
        }
    }

    // Returns true once the first complete output line is exactly "pronto". If the process ends or
    // 60 seconds pass before a line arrives, its error output goes to the test log and the result
    // is false. Tests must call this before relying on the lock or on the writer being at work.
    bool EsperarPronto()
    {
        QElapsedTimer relogio;
        relogio.start();
        // Testing for a whole line avoids reading half of "pronto\n" when the output arrives in
        // pieces. It also comes before the state test, so a line already received counts even if
        // the process has ended since.
        while (!FProcesso.canReadLine()) {
            if (FProcesso.state() == QProcess::NotRunning || relogio.hasExpired(60000)) {
                qWarning("%s", FProcesso.readAllStandardError().constData());
                return false;
            }
            // Short waits let the loop look again at the state and the clock; the call also
            // processes the pending process notifications, as no event loop is running here.
            FProcesso.waitForReadyRead(100);
        }
        return FProcesso.readLine() == "pronto\n";
    }

    // SIGKILL: the process gets no chance to finish the write it is in.
    bool Matar()
    {
        FProcesso.kill();
        // CrashExit is how a process ended by a signal is reported. A writer that had already
        // finished on its own gives false, so the test cannot pass without having interrupted
        // anything.
        return FProcesso.waitForFinished(60000) && FProcesso.exitStatus() == QProcess::CrashExit;
    }

    // Closes the companion's standard input and expects it to end by itself with exit code 0, in
    // contrast to Matar. This is how a test has the lock released in an orderly way.
    bool Encerrar()
    {
        FProcesso.closeWriteChannel();
        return FProcesso.waitForFinished(60000) && FProcesso.exitStatus() == QProcess::NormalExit &&
               FProcesso.exitCode() == 0;
    }

private:
    QProcess FProcesso;
};

// Lowers the largest file this process may write, so a write fails half-way (EFBIG) even for root, whom no
// permission stops.
class TLimiteTamanhoArquivo final
{
public:
    explicit TLimiteTamanhoArquivo(rlim_t ALimite)
    {
        ::getrlimit(RLIMIT_FSIZE, &FAnterior);
        // The default action of SIGXFSZ ends the process. Ignoring it before the limit goes down
        // lets the write return an error that the tested code can handle.
        FSinalAnterior = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = FAnterior;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges.
        limite.rlim_cur = ALimite;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    // The limit is restored before the signal handling, so there is no moment with the low limit
    // and the default action together. The limit holds for the whole process, which is why the
    // tests keep this object in a small block and inspect the files after it.
    ~TLimiteTamanhoArquivo()
    {
        ::setrlimit(RLIMIT_FSIZE, &FAnterior);
        std::signal(SIGXFSZ, FSinalAnterior);
    }
    // A copy would restore the limit a second time, possibly while another object still needs it
    // lowered.
    TLimiteTamanhoArquivo(const TLimiteTamanhoArquivo &) = delete;
    TLimiteTamanhoArquivo &operator=(const TLimiteTamanhoArquivo &) = delete;

private:
    rlimit FAnterior{};
    void (*FSinalAnterior)(int) = SIG_DFL;
};

// Only the file, its lock and temporary files of the file's own form ("<name>.<UUID>.tmp") may be in the
// folder.
void VerificarSoArquivoBloqueioETemporarios(const QString &AArquivo)
{
    const QString nome = QFileInfo(AArquivo).fileName();
    // The name is escaped because the dots in it would otherwise match any character, and the
    // pattern is anchored so that extra text before or after is refused. The identifier part
    // accepts version 4 UUIDs in lower case: a 4 opens the third group and 8, 9, a or b the
    // fourth.
    const QRegularExpression temporario(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(nome) +
        QStringLiteral("\\.[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.tmp")));
    for (const QString &item : Itens(QFileInfo(AArquivo).absolutePath()))
        QVERIFY2(item == nome || item == nome + QStringLiteral(".lock") || temporario.match(item).hasMatch(),
                 qPrintable(item));
}

// Scoped LOCALAPPDATA, put back afterwards: the protection layer keeps the user's key under it.
class TDadosLocais final
{
public:
    // The old value is read in the initialiser, before the body replaces it. The main function
    // sets the variable before the tests start, so there is a value to put back.
    explicit TDadosLocais(const QByteArray &AValor)
        : FAnterior(qgetenv("LOCALAPPDATA"))
    {
        qputenv("LOCALAPPDATA", AValor);
    }
    ~TDadosLocais() { qputenv("LOCALAPPDATA", FAnterior); }
    TDadosLocais(const TDadosLocais &) = delete;
    TDadosLocais &operator=(const TDadosLocais &) = delete;

private:
    QByteArray FAnterior;
};

} // namespace

// Checks the protection functions without any file format on top: round trip, binding to the
// entropy text, size bounds, wiping of buffers and generated credentials. A slot ending in "_data"
// supplies rows to the slot of the same name, which runs once per row; the column names and types
// must agree with the QFETCH lines.
class TTesteSegredoWindows : public QObject
{
    Q_OBJECT

private slots:
    void protegerERecuperar_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("entropia");
        // A single zero byte shows that content is handled by length and not as null-terminated
        // text.
        QTest::newRow("um byte") << QByteArrayLiteral("\x00") << OrigemCentral;
        QTest::newRow("texto acentuado")
            << QStringLiteral("senha çãõ é segredo").toUtf8() << QStringLiteral("escopo-ação:");
        QTest::newRow("8000 bytes") << BytesAleatorios(8000) << PrefixoEntropiaDestino + OrigemCentral;
    }

    // Recovers the content with the same entropy, then changes one thing at a time and expects the
    // same failure for each: entropy one character longer, entropy one shorter, one flipped bit,
    // last byte cut off.
    void protegerERecuperar()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, entropia);
        const QByteArray protegido = ProtegerConteudoLocal(conteudo, entropia);
        QVERIFY(!protegido.isEmpty());
        // A short content could turn up in the protected bytes by chance, so absence is checked
        // from 8 bytes upwards. In the present rows this exempts the single-byte one.
        QVERIFY(conteudo.size() < 8 || !protegido.contains(conteudo));
        QCOMPARE(RecuperarConteudoLocal(protegido, entropia), conteudo);

        QByteArray adulterado = protegido;
        // Flipping the lowest bit guarantees a different byte whatever its value, while the length
        // stays the same, so the size alone cannot give the damage away.
        adulterado[adulterado.size() / 2] = char(adulterado.at(adulterado.size() / 2) ^ 0x01);
        // One message covers wrong entropy and damaged bytes, so callers cannot tell the two apart
        // by it.
        const QString falhou = Esperada(QStringLiteral("ESegredoWindows"), MensagemProtecaoFalhou);
        QCOMPARE(Falha([&] { RecuperarConteudoLocal(protegido, entropia + QLatin1Char('x')); }), falhou);
        QCOMPARE(Falha([&] { RecuperarConteudoLocal(protegido, entropia.left(entropia.size() - 1)); }),
                 falhou);
        QCOMPARE(Falha([&] { RecuperarConteudoLocal(adulterado, entropia); }), falhou);
        QCOMPARE(Falha([&] { RecuperarConteudoLocal(protegido.left(protegido.size() - 1), entropia); }),
                 falhou);
    }

    // Two kinds of refusal are kept apart by message. Input that is empty, larger than 16384 bytes
    // or without entropy is reported as invalid content; input within those bounds that cannot be
    // processed is reported as a protection failure.
    void entradaRecusada_data()
    {
        QTest::addColumn<bool>("proteger");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("entropia");
        QTest::addColumn<QString>("falha");
        const QString invalido = Esperada(QStringLiteral("ESegredoWindows"), MensagemConteudoInvalido);
        // Both directions have to apply the same bounds, so the three rows are made once for each.
        for (const bool proteger : {true, false}) {
            const char *operacao = proteger ? "proteger" : "recuperar";
            QTest::addRow("%s vazio", operacao) << proteger << 0 << OrigemCentral << invalido;
            QTest::addRow("%s 16385 bytes", operacao) << proteger << 16385 << OrigemCentral << invalido;
            // Ten bytes are within the bounds, so the missing entropy is the one reason left for
            // the refusal.
            QTest::addRow("%s sem entropia", operacao) << proteger << 10 << QString() << invalido;
        }
        // The blob is larger than its content, so content at the limit makes a blob beyond it.
        QTest::newRow("proteger 16384 bytes")
            << true << 16384 << OrigemCentral
            << Esperada(QStringLiteral("ESegredoWindows"), MensagemProtecaoFalhou);
        // 300 bytes pass the size check, so the refusal has to come from trying to open them.
        QTest::newRow("recuperar bytes que não são um blob")
            << false << 300 << OrigemCentral
            << Esperada(QStringLiteral("ESegredoWindows"), MensagemProtecaoFalhou);
    }

    void entradaRecusada()
    {
        QFETCH(bool, proteger);
        QFETCH(int, tamanho);
        QFETCH(QString, entropia);
        QFETCH(QString, falha);
        // Random bytes serve in the recovering direction as well: in the rows that break a bound,
        // the size or the entropy must be rejected whatever the bytes are.
        const QByteArray conteudo = BytesAleatorios(tamanho);
        QCOMPARE(Falha([&] {
                     if (proteger)
                         ProtegerConteudoLocal(conteudo, entropia);
                     else
                         RecuperarConteudoLocal(conteudo, entropia);
                 }),
                 falha);
    }

    // Shows that DescartarBytes overwrites the memory itself instead of merely emptying the
    // variable, and that it copes with arrays that own no buffer.
    void descartarBytesZeraOBufferCompartilhado()
    {
        QByteArray segredo = QByteArrayLiteral("credencial-muito-secreta");
        // The literal macro refers to static data, which would take the other path tested below.
        // Detaching gives the array a heap buffer of its own.
        segredo.detach();
        const QByteArray copia = segredo; // shares the buffer (implicit sharing)
        DescartarBytes(segredo);
        QVERIFY(segredo.isEmpty());
        // The second array still refers to the same buffer, so the 24 zeros, one per character of
        // the text, prove it was wiped in place. An ordinary write would have made a private copy
        // and left these bytes readable here.
        QCOMPARE(copia, QByteArray(24, '\0'));

        // Bytes the array does not own (here read-only literal data) are let go, not written.
        QByteArray literal = QByteArrayLiteral("literal");
        DescartarBytes(literal);
        QVERIFY(literal.isEmpty());
        QByteArray vazio;
        DescartarBytes(vazio);
        QVERIFY(vazio.isEmpty());
    }

    // Expects 32 bytes in URL-safe Base64 without padding: 256 bits at 6 bits per character need
    // 43 characters. Two hundred credentials must all differ, which exposes a constant or badly
    // seeded source.
    void credencialSegura()
    {
        const QRegularExpression alfabeto(
            QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{43}")));
        QSet<QString> vistas;
        for (int i = 0; i < 200; ++i) {
            const QString credencial = GerarCredencialSegura();
            QVERIFY2(alfabeto.match(credencial).hasMatch(), qPrintable(credencial));
            // The abort flag makes decoding fail on a bad character instead of skipping it, so the
            // size check that follows looks at a fully valid text.
            const auto decodificada = QByteArray::fromBase64Encoding(
                credencial.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals |
                                           QByteArray::AbortOnBase64DecodingErrors);
            QVERIFY(decodificada);
            QCOMPARE(decodificada.decoded.size(), 32);
            vistas.insert(credencial);
        }
        QCOMPARE(vistas.size(), 200);
    }
};

// Covers the preferences file from its name to its behaviour under competing and interrupted
// writes. Preference objects made by the tests communicate through the file on disk alone, so
// building another one for the same scope is how a test looks at what was really saved.
class TTesteConexoesPreferencias : public QObject
{
    Q_OBJECT

private:
    // Held in an optional so that init can create a new folder and cleanup can delete it, with its
    // contents, around every test. Pasta and Preferencias may be used only between the two.
    std::optional<QTemporaryDir> FPasta;

    QString Pasta() const { return FPasta->path(); }
    TConexoesPreferencias Preferencias() const { return TConexoesPreferencias(OrigemCentral, Pasta(), {}); }

private slots:
    // Runs before each row too, so checks for an empty folder or for exactly two entries are not
    // disturbed by earlier rows.
    void init()
    {
        FPasta.emplace();
        QVERIFY(FPasta->isValid());
    }

    void cleanup() { FPasta.reset(); }

    // The file name comes from a scope text. With a central origin it is that origin after
    // trimming, lower-casing and dropping the final slash; without one it is "local:" followed by
    // the fixed destination exactly as given, capitals and slash included. The central origin wins
    // when both are present.
    void arquivoDoEscopo_data()
    {
        QTest::addColumn<QString>("central");
        QTest::addColumn<QString>("destinoFixo");
        QTest::addColumn<QString>("escopo");
        QTest::newRow("origem normalizada") << OrigemCentral << QString() << OrigemCentral;
        QTest::newRow("maiúsculas e barra final")
            << QStringLiteral("  HTTPS://Central.Exemplo.COM.br/ ") << QString() << OrigemCentral;
        QTest::newRow("loopback") << QStringLiteral("http://localhost:8080/") << QString()
                                  << QStringLiteral("http://localhost:8080");
        QTest::newRow("central prevalece sobre destino fixo")
            << OrigemCentral << QStringLiteral("https://erp.exemplo.com.br") << OrigemCentral;
        QTest::newRow("destino fixo como foi dado")
            << QString() << QStringLiteral("HTTPS://ERP.exemplo.com.br/api/")
            << QStringLiteral("local:HTTPS://ERP.exemplo.com.br/api/");
    }

    void arquivoDoEscopo()
    {
        QFETCH(QString, central);
        QFETCH(QString, destinoFixo);
        QFETCH(QString, escopo);
        // The folder is given with a trailing slash and the expected path has a single one, so the
        // join must not double it.
        const TConexoesPreferencias preferencias(central, Pasta() + QStringLiteral("/sub/"), destinoFixo);
        QCOMPARE(preferencias.Arquivo(),
                 Pasta() + QStringLiteral("/sub/") + Resumo(escopo) + QStringLiteral(".ini"));
        // Not even "sub" may exist yet: creating the object and asking for its path leave the disk
        // alone.
        QVERIFY(Itens(Pasta()).isEmpty());
    }

    void pastaPadrao()
    {
        // Must be set before the object below is created, because an empty folder argument makes
        // it look up LOCALAPPDATA. The path is encoded since the environment holds bytes.
        const TDadosLocais dados(QFile::encodeName(Pasta()));
        const TConexoesPreferencias preferencias(OrigemCentral, {}, {});
        QCOMPARE(preferencias.Arquivo(), Pasta() + QStringLiteral("/Quelvora/Desktop/Preferencias/") +
                                             Resumo(OrigemCentral) + QStringLiteral(".ini"));
        QVERIFY(Itens(Pasta()).isEmpty());
    }

    void criacaoRecusada_data()
    {
        QTest::addColumn<QString>("central");
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("falha");
        const QString pastaInvalida =
            Esperada(QStringLiteral("EArgumentException"), QStringLiteral("Pasta de preferências inválida."));
        QTest::newRow("pasta relativa") << OrigemCentral << QStringLiteral("relativa/pasta") << pastaInvalida;
        // Folder and origin are both wrong here, and the folder error is expected, which fixes the
        // order of the checks. TDestinoLocal checks in the opposite order; see its own
        // criacaoRecusada_data.
        QTest::newRow("pasta antes da origem")
            << QStringLiteral("ftp://central") << QStringLiteral("relativa") << pastaInvalida;
        QTest::newRow("origem sem HTTPS")
            << QStringLiteral("http://central.exemplo.com.br") << QStringLiteral("/tmp")
            << Esperada(QStringLiteral("EArgumentException"),
                        QStringLiteral("Informe uma origem HTTPS válida."));
        QTest::newRow("sem central e sem destino fixo")
            << QString() << QStringLiteral("/tmp")
            << Esperada(QStringLiteral("EArgumentException"),
                        QStringLiteral("Preferência sem destino de login."));
    }

    void criacaoRecusada()
    {
        QFETCH(QString, central);
        QFETCH(QString, pasta);
        QFETCH(QString, falha);
        // The fixed destination is empty in all rows, so the row without a central origin has
        // nothing left to name its scope.
        QCOMPARE(Falha([&] { (void)TConexoesPreferencias(central, pasta, QString()); }), falha);
    }

    // Follows several values through one file: identifiers are normalised, logins trimmed, and
    // each value lands in its own section so that changing one leaves the others alone.
    void loginsPorAmbiente()
    {
        TConexoesPreferencias preferencias = Preferencias();
        // Reading before anything was saved gives an empty text and must not create the file.
        QCOMPARE(preferencias.Login(Ambiente), QString());
        QVERIFY(!QFile::exists(preferencias.Arquivo()));

        // Braces and capitals in the identifier and blanks and a tab around the login are dropped
        // on saving, so the plain lower-case identifier finds "maria.souza" afterwards.
        preferencias.SalvarLogin(QLatin1Char('{') + Ambiente.toUpper() + QLatin1Char('}'),
                                 QStringLiteral("  maria.souza \t"), true);
        // An empty environment is a valid key of its own, stored in the LOGIN_LOCAL section.
        preferencias.SalvarLogin(QString(), QStringLiteral(" local "), true);
        preferencias.SalvarPedido(QStringLiteral("A1B2C3D4-0000-4000-8000-00000000000F"));
        QCOMPARE(preferencias.Login(Ambiente), QStringLiteral("maria.souza"));
        QCOMPARE(preferencias.Login(Ambiente.toUpper()), QStringLiteral("maria.souza"));
        QCOMPARE(preferencias.Login(QString()), QStringLiteral("local"));
        QCOMPARE(preferencias.Pedido(), QStringLiteral("a1b2c3d4-0000-4000-8000-00000000000f"));

        const QByteArray bytes = LerBytes(preferencias.Arquivo());
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        const TArquivoIni ini = TArquivoIni::DeBytes(bytes);
        // Sections appear in the order of their first write, and the environment section carries
        // the normalised identifier without braces.
        QCOMPARE(ini.Secoes(),
                 (QStringList{Ambiente, QStringLiteral("LOGIN_LOCAL"), QStringLiteral("CADASTRO")}));
        QCOMPARE(ini.LerTexto(QStringLiteral("LOGIN_LOCAL"), QStringLiteral("LOGIN")),
                 QStringLiteral("local"));

        // Forgetting one login leaves the others, and another reader of the same scope sees every change.
        preferencias.SalvarLogin(Ambiente, QStringLiteral("maria.souza"), false);
        // A different spelling of the same origin must lead to the same file, or the reader would
        // find none of the saved values.
        const TConexoesPreferencias outra(QStringLiteral("HTTPS://CENTRAL.exemplo.com.br/"), Pasta(), {});
        QCOMPARE(outra.Login(Ambiente), QString());
        QCOMPARE(outra.Login(QString()), QStringLiteral("local"));
        QCOMPARE(outra.Pedido(), QStringLiteral("a1b2c3d4-0000-4000-8000-00000000000f"));
        // The lock file remains after the writes by design of this check; what may not remain is a
        // temporary file.
        QCOMPARE(Itens(Pasta()),
                 (QStringList{QFileInfo(preferencias.Arquivo()).fileName(),
                              QFileInfo(preferencias.Arquivo()).fileName() + QStringLiteral(".lock")}));
    }

    // Clearing the request keeps the key with an empty value instead of removing it, and reading
    // then gives the same result as when nothing was ever saved.
    void pedidoLimpo()
    {
        TConexoesPreferencias preferencias = Preferencias();
        QCOMPARE(preferencias.Pedido(), QString());
        preferencias.SalvarPedido(Ambiente);
        preferencias.SalvarPedido(QString());
        QCOMPARE(preferencias.Pedido(), QString());
        const TArquivoIni ini = TArquivoIni::DeBytes(LerBytes(preferencias.Arquivo()));
        QVERIFY(ini.ExisteChave(QStringLiteral("CADASTRO"), QStringLiteral("PEDIDO")));
    }

    void uuidInvalidoNaoGrava_data()
    {
        QTest::addColumn<int>("operacao");
        QTest::newRow("SalvarPedido") << 0;
        QTest::newRow("SalvarLogin") << 1;
        QTest::newRow("Login") << 2;
    }

    void uuidInvalidoNaoGrava()
    {
        QFETCH(int, operacao);
        TConexoesPreferencias preferencias = Preferencias();
        // The last group has 11 digits instead of 12, so a check that looks only at the general
        // shape would let it through.
        const QString naoUUID = QStringLiteral("3f2b8c1e-6a47-4d2e-9b1a-5c7e8f9a0b1");
        QCOMPARE(Falha([&] {
                     if (operacao == 0)
                         preferencias.SalvarPedido(naoUUID);
                     else if (operacao == 1)
                         preferencias.SalvarLogin(naoUUID, QStringLiteral("maria"), true);
                     else
                         preferencias.Login(naoUUID);
                 }),
                 Esperada(QStringLiteral("EUUIDInvalido"), QStringLiteral("UUID inválido.")));
        // Neither a file nor a lock appears, so the identifier must be validated before the lock
        // is taken.
        QVERIFY(Itens(Pasta()).isEmpty());
    }

    // A filled "falhaLeitura" marks a file that is readable as a whole but holds a bad request
    // value. An empty one marks a file that cannot be read at all, where the test takes the
    // stricter path.
    void arquivoGuardadoRecusado_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("falhaLeitura");
        QTest::newRow("pedido que não é UUID")
            << QByteArrayLiteral("[CADASTRO]\r\nPEDIDO=nao-e-uuid\r\n")
            << Esperada(QStringLiteral("EUUIDInvalido"), QStringLiteral("UUID inválido."));
        // 0xC3 announces a two-byte sequence, but 0x28 is not a continuation byte.
        QTest::newRow("UTF-8 inválido")
            << QByteArrayLiteral("[CADASTRO]\r\nPEDIDO=\xC3\x28\r\n") << QString();
        // The 13 bytes of header plus 1048576 make 1048589, just past the limit. The filler sits
        // on a line starting with a semicolon, which keeps it from being a key.
        QTest::newRow("acima de 1 MiB")
            << (QByteArrayLiteral("[CADASTRO]\r\n;") + QByteArray(1024 * 1024, 'x')) << QString();
    }

    // A file that does not read is never replaced by one holding only the value being written.
    void arquivoGuardadoRecusado()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, falhaLeitura);
        TConexoesPreferencias preferencias = Preferencias();
        GravarBytes(preferencias.Arquivo(), bytes);
        // Reads through the request on purpose: this is the value that is bad in the first row,
        // and in the others the failure comes from the file before any value is reached.
        const QString falha = Falha([&] { preferencias.Pedido(); });
        if (!falhaLeitura.isEmpty()) {
            QCOMPARE(falha, falhaLeitura);
            // The pending request can still be cleared or replaced: the rest of the file reads.
            preferencias.SalvarPedido(QString());
            QCOMPARE(preferencias.Pedido(), QString());
            return;
        }
        // Class and message are left open here; what counts is that reading and both kinds of
        // saving are refused and that the bytes stay as they were.
        QVERIFY(falha != QStringLiteral("<nenhuma exceção>"));
        QVERIFY(Falha([&] { preferencias.SalvarLogin(Ambiente, QStringLiteral("maria"), true); }) !=
                QStringLiteral("<nenhuma exceção>"));
        QVERIFY(Falha([&] { preferencias.SalvarPedido(QString()); }) != QStringLiteral("<nenhuma exceção>"));
        QCOMPARE(LerBytes(preferencias.Arquivo()), bytes);
    }

    // If the line breaks were written as they are, the rest of the login would be read back as a
    // CADASTRO section with another request. The login must be refused, and the request saved
    // before must still be the one returned.
    void loginComQuebraDeLinhaRecusado()
    {
        TConexoesPreferencias preferencias = Preferencias();
        preferencias.SalvarPedido(Ambiente);
        const QByteArray antes = LerBytes(preferencias.Arquivo());
        const QString injecao =
            QStringLiteral("maria\r\n[CADASTRO]\r\nPEDIDO=a1b2c3d4-0000-4000-8000-00000000000f");
        QVERIFY(Falha([&] {
                    preferencias.SalvarLogin(Ambiente, injecao, true);
                }).startsWith(QStringLiteral("EArgumentException: ")));
        QCOMPARE(LerBytes(preferencias.Arquivo()), antes);
        QCOMPARE(preferencias.Pedido(), Ambiente);
    }

    // While another process holds the lock, saving has to give up after a limited wait and leave
    // the file as it was, whereas reading goes on. After the lock is released the same object must
    // be able to save again.
    void bloqueioDeOutroProcesso()
    {
        TConexoesPreferencias preferencias = Preferencias();
        preferencias.SalvarLogin(Ambiente, QStringLiteral("maria"), true);
        const QByteArray antes = LerBytes(preferencias.Arquivo());

        TAuxiliar auxiliar({QStringLiteral("bloquear"), preferencias.Arquivo()});
        QVERIFY(auxiliar.EsperarPronto());
        const QString falhou = Esperada(
            QStringLiteral("EInvalidOpException"),
            QStringLiteral("Não foi possível salvar a preferência deste usuário Windows: o arquivo está "
                           "em uso por outra gravação."));
        // Started after the companion is ready, so its start-up time does not count towards the
        // wait being measured.
        QElapsedTimer relogio;
        relogio.start();
        QCOMPARE(Falha([&] { preferencias.SalvarLogin(Ambiente, QStringLiteral("joao"), true); }), falhou);
        QCOMPARE(Falha([&] { preferencias.SalvarPedido(Ambiente); }), falhou);
        // Two saves are refused one after the other, so at least twice the wait must have passed;
        // the upper bound adds 10 seconds for a slow machine.
        QVERIFY2(relogio.elapsed() >= 2 * EsperaBloqueioGravacaoMs, "a writer waits for the lock");
        QVERIFY2(relogio.elapsed() < 2 * EsperaBloqueioGravacaoMs + 10000, "the wait is bounded");
        // Reads take no lock.
        QCOMPARE(preferencias.Login(Ambiente), QStringLiteral("maria"));
        QCOMPARE(LerBytes(preferencias.Arquivo()), antes);

        QVERIFY(auxiliar.Encerrar());
        preferencias.SalvarLogin(Ambiente, QStringLiteral("joao"), true);
        QCOMPARE(preferencias.Login(Ambiente), QStringLiteral("joao"));
    }

    // Makes the write fail part of the way and checks that the previous file survives, which
    // requires the new content to be complete elsewhere before it takes the file's place.
    void falhaDeGravacaoPreservaArquivo()
    {
        TConexoesPreferencias preferencias = Preferencias();
        preferencias.SalvarLogin(Ambiente, QStringLiteral("maria"), true);
        const QByteArray antes = LerBytes(preferencias.Arquivo());
        {
            // The old content plus 16 bytes is allowed, but replacing the 5 letters of "maria" by
            // 200 adds 195 bytes, so the new content cannot fit. The block ends before the checks,
            // which lifts the limit again.
            const TLimiteTamanhoArquivo limite(rlim_t(antes.size() + 16));
            QVERIFY(Falha([&] {
                        // Only the class is compared, since the rest of the message may carry text
                        // from the operating system.
                        preferencias.SalvarLogin(Ambiente, QString(200, QLatin1Char('m')), true);
                    }).startsWith(QStringLiteral("EOSError: ")));
        }
        QCOMPARE(LerBytes(preferencias.Arquivo()), antes);
        QCOMPARE(Itens(Pasta()).size(), 2); // the file and its lock: the temporary file went away
    }

    // A writer killed at random moments leaves the previous file or a new one, whole; never a torn file,
    // and never a leftover that a reader takes for the file. The kernel drops a dead holder's lock.
    void gravacaoInterrompida()
    {
        TConexoesPreferencias preferencias = Preferencias();
        preferencias.SalvarLogin(Ambiente, QStringLiteral("inicial"), true);
        // The companion's logins have the form "n<i>:" followed by a run of x whose length depends
        // on i. The number therefore predicts the length, and a shortened value gives itself away.
        const QRegularExpression gravado(
            QRegularExpression::anchoredPattern(QStringLiteral("n([0-9]+):(x+)")));
        QString anterior = QStringLiteral("inicial");
        for (int rodada = 0; rodada < 10; ++rodada) {
            TAuxiliar auxiliar({QStringLiteral("preferencias"), Pasta(), OrigemCentral, Ambiente});
            QVERIFY(auxiliar.EsperarPronto());
            // A random delay of 0 to 39 ms moves the kill to different points of the write from
            // round to round.
            QThread::msleep(QRandomGenerator::global()->bounded(40));
            QVERIFY(auxiliar.Matar());

            const QByteArray bytes = LerBytes(preferencias.Arquivo());
            const QString valor = TArquivoIni::DeBytes(bytes).LerTexto(Ambiente, QStringLiteral("LOGIN"));
            const QRegularExpressionMatch partes = gravado.match(valor);
            // The old value is legitimate when the kill came before the first completed save.
            // Otherwise the run must have 3000 + i % 997 characters: for i = 1000 that is 3003.
            QVERIFY2(valor == anterior || (partes.hasMatch() && partes.capturedLength(2) ==
                                                                    3000 + partes.captured(1).toInt() % 997),
                     qPrintable(valor.left(40)));
            // The file holds this one login and nothing else, so building it again from the value
            // must give identical bytes. This catches leftovers or damage that reading the single
            // key would miss.
            TArquivoIni esperado;
            esperado.EscreverTexto(Ambiente, QStringLiteral("LOGIN"), valor);
            QCOMPARE(bytes, esperado.ParaBytes());
            QCOMPARE(preferencias.Login(Ambiente), valor);
            // Temporary files of killed writers are accepted during the rounds; the count after
            // the final save is what requires them to be gone.
            VerificarSoArquivoBloqueioETemporarios(preferencias.Arquivo());
            anterior = valor;
        }
        preferencias.SalvarLogin(Ambiente, QStringLiteral("depois"), true);
        QCOMPARE(preferencias.Login(Ambiente), QStringLiteral("depois"));
        // The next writer removed what the killed ones left.
        QCOMPARE(Itens(Pasta()).size(), 2);
    }

    // Two writers saving at the same time both succeed: each waits for the other's lock. Each pauses briefly
    // between its saves, as programs do, so the other finds the lock free within its wait.
    void escritoresSimultaneos()
    {
        constexpr int Rodadas = 20;
        // Every call builds its own preference object, so the two writers meet at the file and its
        // lock and share no state in memory.
        const auto Escrever = [this](const QString &AAmbiente) {
            TConexoesPreferencias preferencias = Preferencias();
            for (int i = 0; i < Rodadas; ++i) {
                preferencias.SalvarLogin(AAmbiente, QStringLiteral("usuario%1").arg(i), true);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        const QString outroAmbiente = QStringLiteral("00000000-0000-4000-8000-000000000077");
        QString falha;
        // The exception is caught inside the thread because one leaving a thread function ends the
        // program. The text is read only after join, so it needs no lock.
        std::thread outro([&] {
            try {
                Escrever(outroAmbiente);
            } catch (const Exception &e) {
                falha = e.Message();
            }
        });
        Escrever(Ambiente);
        outro.join();
        QCOMPARE(falha, QString());
        const TConexoesPreferencias preferencias = Preferencias();
        // Each writer changes its own section of the same file. Finding "usuario19" in both shows
        // that neither wrote back an older copy over the other's save, so reading and writing must
        // happen under one lock.
        QCOMPARE(preferencias.Login(Ambiente), QStringLiteral("usuario%1").arg(Rodadas - 1));
        QCOMPARE(preferencias.Login(outroAmbiente), QStringLiteral("usuario%1").arg(Rodadas - 1));
    }
};

// Covers the protected destination file: what is stored, which inputs and which stored contents
// are refused, and that an unreadable file is reported and kept. Many tests pass a result that is
// already filled, because loading must clear it even when it finds nothing or fails.
class TTesteDestinoLocal : public QObject
{
    Q_OBJECT

private:
    std::optional<QTemporaryDir> FPasta;
    // The customer name is given although it is not stored; loading is expected to return it
    // empty.
    const TPlataformaVinculoDescobertaDestino FDestino =
        Destino(Ambiente, QStringLiteral("https://erp.exemplo.com.br"), QStringLiteral("Cliente"));

    QString Pasta() const { return FPasta->path(); }
    TDestinoLocal DestinoLocal() const { return TDestinoLocal(OrigemCentral, Pasta()); }

private slots:
    void init()
    {
        FPasta.emplace();
        QVERIFY(FPasta->isValid());
    }

    void cleanup() { FPasta.reset(); }

    // Follows a destination through save, load from a second object and replacement, and also
    // opens the stored bytes directly to fix the exact format.
    void lembrarERecuperar()
    {
        TDestinoLocal destinoLocal(QStringLiteral(" HTTPS://Central.Exemplo.com.br/"),
                                   Pasta() + QStringLiteral("/d"));
        QCOMPARE(destinoLocal.Origem(), OrigemCentral);
        QCOMPARE(destinoLocal.Arquivo(),
                 Pasta() + QStringLiteral("/d/") + Resumo(OrigemCentral) + QStringLiteral(".dpapi"));
        TPlataformaVinculoDescobertaDestino lido = FDestino;
        // A missing file is an ordinary outcome, reported by false and not by an exception, and
        // the three old values must have been cleared.
        QVERIFY(!destinoLocal.TentarCarregar(lido));
        QCOMPARE(lido.UUIDAmbiente, QString());
        QCOMPARE(lido.URLLogin, QString());
        QCOMPARE(lido.NomeCliente, QString());

        destinoLocal.Salvar(FDestino);
        const QByteArray bytes = LerBytes(destinoLocal.Arquivo());
        // "exemplo" occurs in both the origin and the login URL, so its absence shows that neither
        // is stored as plain text.
        QVERIFY(!bytes.contains("exemplo"));
        // Fixes the stored form byte by byte: compact, members in this order, no customer name.
        // The protection depends on the origin through the entropy.
        QCOMPARE(RecuperarConteudoLocal(bytes, PrefixoEntropiaDestino + OrigemCentral),
                 Json("{'versao':1,'url_central':'%O','uuid_ambiente':'%U','url_login':'https://"
                      "erp.exemplo.com.br'}"));

        QVERIFY(DestinoLocal().Arquivo() != destinoLocal.Arquivo());
        const TDestinoLocal mesmaOrigem(OrigemCentral, Pasta() + QStringLiteral("/d"));
        QVERIFY(mesmaOrigem.TentarCarregar(lido));
        QCOMPARE(lido.UUIDAmbiente, Ambiente);
        QCOMPARE(lido.URLLogin, QStringLiteral("https://erp.exemplo.com.br"));
        QCOMPARE(lido.NomeCliente, QString());

        destinoLocal.Salvar(Destino(QStringLiteral("a1b2c3d4-0000-4000-8000-00000000000f"),
                                    QStringLiteral("https://outro-erp.exemplo.com.br")));
        QVERIFY(destinoLocal.TentarCarregar(lido));
        QCOMPARE(lido.UUIDAmbiente, QStringLiteral("a1b2c3d4-0000-4000-8000-00000000000f"));
        QCOMPARE(lido.URLLogin, QStringLiteral("https://outro-erp.exemplo.com.br"));
        const QString nome = QFileInfo(destinoLocal.Arquivo()).fileName();
        QCOMPARE(Itens(Pasta() + QStringLiteral("/d")), (QStringList{nome, nome + QStringLiteral(".lock")}));
    }

    // Plain http is accepted for a central origin on the loopback address. The login URL still has
    // to be an https one, as FDestino's is.
    void loopbackPermitido()
    {
        TDestinoLocal destinoLocal(QStringLiteral("http://127.0.0.1:8080"), Pasta());
        destinoLocal.Salvar(FDestino);
        TPlataformaVinculoDescobertaDestino lido;
        QVERIFY(destinoLocal.TentarCarregar(lido));
        QCOMPARE(lido.UUIDAmbiente, Ambiente);
    }

    void pastaPadrao()
    {
        const TDadosLocais dados(QFile::encodeName(Pasta()));
        const TDestinoLocal destinoLocal(OrigemCentral, {});
        QCOMPARE(destinoLocal.Arquivo(), Pasta() + QStringLiteral("/Quelvora/Desktop/Destinos/") +
                                             Resumo(OrigemCentral) + QStringLiteral(".dpapi"));
        QVERIFY(Itens(Pasta()).isEmpty());
    }

    void criacaoRecusada_data()
    {
        QTest::addColumn<QString>("central");
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("falha");
        const QString origemInvalida = Esperada(QStringLiteral("EArgumentException"),
                                                QStringLiteral("Informe uma origem HTTPS válida."));
        const QString naoAbsoluta = Esperada(QStringLiteral("EDestinoLocal"),
                                             QStringLiteral("O diretório do destino deve ser absoluto."));
        QTest::newRow("origem vazia") << QString() << QStringLiteral("/tmp") << origemInvalida;
        QTest::newRow("origem com caminho") << QStringLiteral("https://central.exemplo.com.br/api")
                                            << QStringLiteral("/tmp") << origemInvalida;
        // With both arguments wrong the origin is reported, the reverse of the order
        // TConexoesPreferencias uses.
        QTest::newRow("origem antes da pasta")
            << QStringLiteral("ftp://central") << QStringLiteral("relativa") << origemInvalida;
        QTest::newRow("pasta relativa") << OrigemCentral << QStringLiteral("relativa") << naoAbsoluta;
    }

    void criacaoRecusada()
    {
        QFETCH(QString, central);
        QFETCH(QString, pasta);
        QFETCH(QString, falha);
        QCOMPARE(Falha([&] { (void)TDestinoLocal(central, pasta); }), falha);
    }

    // Nothing is normalised here, unlike SalvarLogin: an identifier with capitals, braces or a
    // blank is refused, as is the all-zero one. The URL must be a bare lower-case https origin, so
    // a port or a final slash is enough to reject it.
    void destinoRecusado_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("falha");
        const QString url = QStringLiteral("https://erp.exemplo.com.br");
        const QString ambienteInvalido =
            Esperada(QStringLiteral("EDestinoLocal"), QStringLiteral("O ambiente lembrado é inválido."));
        const QString urlInvalida = Esperada(QStringLiteral("EArgumentException"),
                                             QStringLiteral("O destino deve ser uma origem HTTPS válida."));
        QTest::newRow("uuid em maiúsculas") << Ambiente.toUpper() << url << ambienteInvalido;
        QTest::newRow("uuid entre chaves")
            << QLatin1Char('{') + Ambiente + QLatin1Char('}') << url << ambienteInvalido;
        QTest::newRow("uuid com brancos") << QLatin1Char(' ') + Ambiente << url << ambienteInvalido;
        QTest::newRow("uuid nulo") << QStringLiteral("00000000-0000-0000-0000-000000000000") << url
                                   << ambienteInvalido;
        QTest::newRow("uuid vazio") << QString() << url << ambienteInvalido;
        // Both values are wrong and the environment is the one reported, which fixes the order of
        // the two checks.
        QTest::newRow("uuid antes da url")
            << QStringLiteral("x") << QStringLiteral("http://x") << ambienteInvalido;
        QTest::newRow("url http") << Ambiente << QStringLiteral("http://erp.exemplo.com.br") << urlInvalida;
        QTest::newRow("url com barra final") << Ambiente << url + QLatin1Char('/') << urlInvalida;
        QTest::newRow("url com porta") << Ambiente << url + QStringLiteral(":8443") << urlInvalida;
        QTest::newRow("url em maiúsculas")
            << Ambiente << QStringLiteral("https://ERP.exemplo.com.br") << urlInvalida;
        QTest::newRow("url vazia") << Ambiente << QString() << urlInvalida;
    }

    // Refused before the lock: nothing on disk is created or changed.
    void destinoRecusado()
    {
        QFETCH(QString, uuid);
        QFETCH(QString, url);
        QFETCH(QString, falha);
        TDestinoLocal destinoLocal(OrigemCentral, Pasta() + QStringLiteral("/d"));
        QCOMPARE(Falha([&] { destinoLocal.Salvar(Destino(uuid, url)); }), falha);
        // The subfolder "d" would be the first thing created, so an empty parent proves that the
        // refusal came before any disk access that writes.
        QVERIFY(Itens(Pasta()).isEmpty());
    }

    void conteudoDoArquivo_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<bool>("proteger");
        QTest::addColumn<bool>("legivel");
        // These rows are protected properly before being written, so what gets them accepted or
        // refused is the JSON inside and not the protection.
        const auto protegido = [](const char *ANome, const char *AJson, bool ALegivel) {
            QTest::newRow(ANome) << Json(AJson) << true << ALegivel;
        };
        protegido("válido",
                  "{'versao':1,'url_central':'%O','uuid_ambiente':'%U','url_login':'https://e.com'}", true);
        // Order of members and blanks around the object do not matter, although Salvar itself
        // writes one fixed form.
        protegido("membros em outra ordem",
                  " {'url_login':'https://e.com','uuid_ambiente':'%U','url_central':'%O','versao':1} ", true);
        QTest::newRow("arquivo vazio") << QByteArray() << false << false;
        // One byte above the 16384 that the protection functions accept.
        QTest::newRow("arquivo de 16385 bytes") << BytesAleatorios(16385) << false << false;
        QTest::newRow("bytes que não são um blob") << BytesAleatorios(300) << false << false;
        protegido("lista", "[1,'%O','%U','https://e.com']", false);
        protegido(
            "quinto membro",
            "{'versao':1,'url_central':'%O','uuid_ambiente':'%U','url_login':'https://e.com','nome':'x'}",
            false);
        protegido("faltando url_login", "{'versao':1,'url_central':'%O','uuid_ambiente':'%U'}", false);
        // There are four members, as in a valid file, but the identifier comes twice and url_login
        // is missing. Counting members alone would not notice.
        protegido("membro repetido",
                  "{'versao':1,'url_central':'%O','uuid_ambiente':'%U','uuid_ambiente':'%U'}", false);
        protegido("versão 2",
                  "{'versao':2,'url_central':'%O','uuid_ambiente':'%U','url_login':'https://e.com'}", false);
        // Numerically equal to 1, yet refused: the version has to be written as an integer.
        protegido("versão 1.0",
                  "{'versao':1.0,'url_central':'%O','uuid_ambiente':'%U','url_login':'https://e.com'}",
                  false);
        protegido("versão como texto",
                  "{'versao':'1','url_central':'%O','uuid_ambiente':'%U','url_login':'https://e.com'}",
                  false);
        // The protection uses the right origin while the content names another, so the stored
        // origin has to be compared as well.
        protegido("url_central de outra origem",
                  "{'versao':1,'url_central':'https://outra.exemplo.com.br','uuid_ambiente':'%U',"
                  "'url_login':'https://e.com'}",
                  false);
        protegido("url_central com barra final",
                  "{'versao':1,'url_central':'%O/','uuid_ambiente':'%U','url_login':'https://e.com'}", false);
        protegido("url_central não é texto",
                  "{'versao':1,'url_central':null,'uuid_ambiente':'%U','url_login':'https://e.com'}", false);
        protegido("uuid em maiúsculas",
                  "{'versao':1,'url_central':'%O','uuid_ambiente':'3F2B8C1E-6A47-4D2E-9B1A-5C7E8F9A0B1C',"
                  "'url_login':'https://e.com'}",
                  false);
        protegido("uuid nulo",
                  "{'versao':1,'url_central':'%O','uuid_ambiente':'00000000-0000-0000-0000-000000000000',"
                  "'url_login':'https://e.com'}",
                  false);
        protegido("uuid não é texto",
                  "{'versao':1,'url_central':'%O','uuid_ambiente':1,'url_login':'https://e.com'}", false);
        protegido("url_login http",
                  "{'versao':1,'url_central':'%O','uuid_ambiente':'%U','url_login':'http://e.com'}", false);
        protegido("url_login com caminho",
                  "{'versao':1,'url_central':'%O','uuid_ambiente':'%U','url_login':'https://e.com/v1'}",
                  false);
        protegido("url_login nula", "{'versao':1,'url_central':'%O','uuid_ambiente':'%U','url_login':null}",
                  false);
        protegido("UTF-8 inválido",
                  "{'versao':1,'url_central':'%O','uuid_ambiente':'%U','url_login':'https://e\xff.com'}",
                  false);
        // A parser that stops after the first complete object would accept this one.
        protegido("conteúdo depois do objeto",
                  "{'versao':1,'url_central':'%O','uuid_ambiente':'%U','url_login':'https://e.com'}{}",
                  false);
        protegido(
            "marca de ordem de bytes",
            "\xEF\xBB\xBF{'versao':1,'url_central':'%O','uuid_ambiente':'%U','url_login':'https://e.com'}",
            false);
    }

    // A file that does not read is reported and kept: a later Salvar does not replace it either, so a file
    // written by a newer version survives an older one.
    void conteudoDoArquivo()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(bool, proteger);
        QFETCH(bool, legivel);
        TDestinoLocal destinoLocal = DestinoLocal();
        // Uses the entropy the class itself uses for this origin. Rows that are not protected
        // reach the disk as they are and fail earlier, when they are opened.
        const QByteArray bytes =
            proteger ? ProtegerConteudoLocal(conteudo, PrefixoEntropiaDestino + OrigemCentral) : conteudo;
        GravarBytes(destinoLocal.Arquivo(), bytes);

        TPlataformaVinculoDescobertaDestino lido = FDestino;
        if (legivel) {
            QVERIFY(destinoLocal.TentarCarregar(lido));
            QCOMPARE(lido.UUIDAmbiente, Ambiente);
            QCOMPARE(lido.URLLogin, QStringLiteral("https://e.com"));
            QCOMPARE(lido.NomeCliente, QString());
            return;
        }
        // The same message is expected for every unreadable row, whether the size, the protection
        // or the JSON is at fault, and the result must come back cleared.
        QCOMPARE(Falha([&] { destinoLocal.TentarCarregar(lido); }),
                 Esperada(QStringLiteral("EDestinoLocal"), MensagemDestinoNaoRecuperado));
        QCOMPARE(lido.UUIDAmbiente, QString());
        QCOMPARE(lido.URLLogin, QString());
        QCOMPARE(Falha([&] { destinoLocal.Salvar(FDestino); }),
                 Esperada(QStringLiteral("EDestinoLocal"), MensagemDestinoNaoLembrado));
        QCOMPARE(LerBytes(destinoLocal.Arquivo()), bytes);
    }

    // The origin is part of the entropy, so a file copied under the name belonging to another
    // origin must not open there. It is then treated like any unreadable file: reported, kept and
    // not replaced, while the original goes on loading.
    void arquivoDeOutraOrigem()
    {
        TDestinoLocal outra(OutraOrigem, Pasta());
        outra.Salvar(FDestino);
        TDestinoLocal destinoLocal = DestinoLocal();
        QVERIFY(QFile::copy(outra.Arquivo(), destinoLocal.Arquivo()));
        const QByteArray bytes = LerBytes(destinoLocal.Arquivo());

        TPlataformaVinculoDescobertaDestino lido;
        QCOMPARE(Falha([&] { destinoLocal.TentarCarregar(lido); }),
                 Esperada(QStringLiteral("EDestinoLocal"), MensagemDestinoNaoRecuperado));
        QCOMPARE(Falha([&] { destinoLocal.Salvar(FDestino); }),
                 Esperada(QStringLiteral("EDestinoLocal"), MensagemDestinoNaoLembrado));
        QCOMPARE(LerBytes(destinoLocal.Arquivo()), bytes);
        QVERIFY(outra.TentarCarregar(lido));
    }

    void arquivoQueNaoEArquivo()
    {
        TDestinoLocal destinoLocal = DestinoLocal();
        // Creates a directory under the very name of the file, so something exists at the path
        // that can be neither read nor replaced as a file.
        QVERIFY(QDir().mkpath(destinoLocal.Arquivo()));
        TPlataformaVinculoDescobertaDestino lido;
        QCOMPARE(Falha([&] { destinoLocal.TentarCarregar(lido); }),
                 Esperada(QStringLiteral("EDestinoLocal"), MensagemDestinoNaoRecuperado));
        QCOMPARE(Falha([&] { destinoLocal.Salvar(FDestino); }),
                 Esperada(QStringLiteral("EDestinoLocal"), MensagemDestinoNaoLembrado));
        QVERIFY(QFileInfo(destinoLocal.Arquivo()).isDir());
    }

    // The parent of the wanted folder is a regular file, so the folder cannot be created whatever
    // the permissions. This has its own message, different from that of an unreadable file.
    void pastaInacessivel()
    {
        GravarBytes(Pasta() + QStringLiteral("/arquivo"), QByteArrayLiteral("x"));
        TDestinoLocal destinoLocal(OrigemCentral, Pasta() + QStringLiteral("/arquivo/destinos"));
        TPlataformaVinculoDescobertaDestino lido;
        const QString falhou = Esperada(QStringLiteral("EDestinoLocal"),
                                        QStringLiteral("Não foi possível acessar o destino local."));
        QCOMPARE(Falha([&] { destinoLocal.TentarCarregar(lido); }), falhou);
        QCOMPARE(Falha([&] { destinoLocal.Salvar(FDestino); }), falhou);
    }

    // Differs from the preferences test of the same name in that loading waits for the lock too
    // and fails when it stays taken. The lower time bound therefore counts one refused save and
    // one refused load.
    void bloqueioDeOutroProcesso()
    {
        TDestinoLocal destinoLocal = DestinoLocal();
        destinoLocal.Salvar(FDestino);
        const QByteArray antes = LerBytes(destinoLocal.Arquivo());

        TAuxiliar auxiliar({QStringLiteral("bloquear"), destinoLocal.Arquivo()});
        QVERIFY(auxiliar.EsperarPronto());
        const QString ocupado = Esperada(QStringLiteral("EDestinoLocal"),
                                         QStringLiteral("O destino local está em uso por outra gravação."));
        TPlataformaVinculoDescobertaDestino lido = FDestino;
        QElapsedTimer relogio;
        relogio.start();
        QCOMPARE(Falha([&] {
                     destinoLocal.Salvar(Destino(Ambiente, QStringLiteral("https://novo.exemplo.com")));
                 }),
                 ocupado);
        QCOMPARE(Falha([&] { destinoLocal.TentarCarregar(lido); }), ocupado);
        QVERIFY2(relogio.elapsed() >= 2 * EsperaBloqueioGravacaoMs, "a writer waits for the lock");
        QVERIFY2(relogio.elapsed() < 2 * EsperaBloqueioGravacaoMs + 10000, "the wait is bounded");
        // The result was filled before the call, so an empty identifier shows that it is cleared
        // even when the lock was never obtained.
        QCOMPARE(lido.UUIDAmbiente, QString());
        QCOMPARE(LerBytes(destinoLocal.Arquivo()), antes);

        QVERIFY(auxiliar.Encerrar());
        QVERIFY(destinoLocal.TentarCarregar(lido));
        QCOMPARE(lido.URLLogin, FDestino.URLLogin);
    }

    void falhaDeGravacaoPreservaArquivo()
    {
        TDestinoLocal destinoLocal = DestinoLocal();
        destinoLocal.Salvar(FDestino);
        const QByteArray antes = LerBytes(destinoLocal.Arquivo());
        {
            // The replacement has nearly the same length as the stored destination, so half of the
            // present file size is too little for it and the write must stop part of the way.
            const TLimiteTamanhoArquivo limite(rlim_t(antes.size() / 2));
            QCOMPARE(Falha([&] {
                         destinoLocal.Salvar(Destino(Ambiente, QStringLiteral("https://novo.exemplo.com")));
                     }),
                     Esperada(QStringLiteral("EDestinoLocal"), MensagemDestinoNaoLembrado));
        }
        QCOMPARE(LerBytes(destinoLocal.Arquivo()), antes);
        QCOMPARE(Itens(Pasta()).size(), 2); // the file and its lock: the temporary file went away
        TPlataformaVinculoDescobertaDestino lido;
        QVERIFY(destinoLocal.TentarCarregar(lido));
        QCOMPARE(lido.URLLogin, FDestino.URLLogin);
    }

    // Kills a companion that saves destinations without pause and checks that each following load
    // finds either the destination seen before or a complete new one. Loading takes the lock, so
    // it also depends on the dead process no longer holding it.
    void gravacaoInterrompida()
    {
        TDestinoLocal destinoLocal = DestinoLocal();
        destinoLocal.Salvar(FDestino);
        const QRegularExpression gravado(
            QRegularExpression::anchoredPattern(QStringLiteral("https://n([0-9]+)\\.exemplo\\.com\\.br")));
        QString anterior = FDestino.URLLogin;
        for (int rodada = 0; rodada < 10; ++rodada) {
            TAuxiliar auxiliar({QStringLiteral("destino"), Pasta(), OrigemCentral});
            QVERIFY(auxiliar.EsperarPronto());
            QThread::msleep(QRandomGenerator::global()->bounded(40));
            QVERIFY(auxiliar.Matar());

            TPlataformaVinculoDescobertaDestino lido;
            bool carregou = false;
            QCOMPARE(Falha([&] { carregou = destinoLocal.TentarCarregar(lido); }),
                     QStringLiteral("<nenhuma exceção>"));
            QVERIFY(carregou);
            const QRegularExpressionMatch partes = gravado.match(lido.URLLogin);
            QVERIFY2(
                lido.URLLogin == anterior ||
                    (partes.hasMatch() &&
                     lido.UUIDAmbiente == QStringLiteral("00000000-0000-4000-8000-%1")
                                              .arg(partes.captured(1).toInt(), 12, 10, QLatin1Char('0'))),
                qPrintable(lido.URLLogin));
            VerificarSoArquivoBloqueioETemporarios(destinoLocal.Arquivo());
            anterior = lido.URLLogin;
        }
        destinoLocal.Salvar(FDestino);
        TPlataformaVinculoDescobertaDestino lido;
        QVERIFY(destinoLocal.TentarCarregar(lido));
        QCOMPARE(lido.URLLogin, FDestino.URLLogin);
        QCOMPARE(Itens(Pasta()).size(), 2); // the next writer removed what the killed ones left
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_preferencias)
{
    // Created before the tests so that Qt's process and event facilities have an application
    // object.
    QCoreApplication aplicacao(argc, argv);
    // The protection layer keeps the user's key in the local application-data folder: one of its own per run.
    QTemporaryDir dadosLocais;
    if (!dadosLocais.isValid())
        return 1;
    // Has to happen before the first test protects anything. Companion processes inherit the
    // environment, so what they protect can be opened by the tests.
    qputenv("LOCALAPPDATA", QFile::encodeName(dadosLocais.path()));

    int falhas = 0;
    TTesteSegredoWindows segredo;
    TTesteConexoesPreferencias preferencias;
    TTesteDestinoLocal destino;
    // All three objects run even after a failure, so one run reports everything. What is counted
    // is classes with failures, and the exit code is reduced to 0 or 1.
    for (QObject *teste : std::initializer_list<QObject *>{&segredo, &preferencias, &destino}) {
        if (QTest::qExec(teste, argc, argv) != 0)
            ++falhas;
    }
    return falhas == 0 ? 0 : 1;
}

} // namespace tst_preferencias

#include "tst_preferencias.moc"
