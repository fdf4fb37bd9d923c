/*
 * Runs Qt Test cases against the lookups of the common, per-user and program folders and against
 * the reader of a machine registry kept in a text file. Apart from the program folder check, the
 * cases steer the code through environment variables: a row sets them, calls one function and
 * compares the answer. init and cleanup surround every row with a saved environment and a
 * temporary folder, so rows do not depend on each other. Each _data slot supplies the rows that
 * the slot of the same name fetches.
 */
#include "tests/support/ambiente_salvo.h"

#include "framework/base/excecoes.h"
#include "platform/pastas_sistema.h"
#include "platform/registro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <vector>

#include <pwd.h>
#include <unistd.h>

// Must already hold the program folder when pastaDoPrograma runs, which compares it with the
// folder Qt reports through the application object.
extern QString GPastaDoProgramaSemAplicacao;

namespace tst_pastas_registro {

namespace {

// Stands for the account database's home folder in the table, which differs from machine to machine.
const QString PastaDaConta = QStringLiteral("<conta>");

// Looks up the home folder by real user id, so the answer does not depend on the HOME variable
// that the cases change. An empty result means the lookup failed or gave no folder, and pastaLocal
// then skips the row.
QString PastaPessoalDaConta()
{
    // The strings of the entry are stored in this buffer and pw_dir points into it, so it has to
    // live until decodeName has made its own string.
    std::vector<char> buffer(65536, '\0');
    passwd conta{};
    passwd *resultado = nullptr;
    // A return of 0 is not enough: an id without an entry also returns 0 and only leaves the
    // result pointer null.
    if (::getpwuid_r(::getuid(), &conta, buffer.data(), buffer.size(), &resultado) != 0 ||
        resultado == nullptr)
        return {};
    // Cleaning drops a trailing slash, so "/home/ana/" becomes "/home/ana" and the suffix that
    // pastaLocal adds does not produce a double slash.
    return QDir::cleanPath(QFile::decodeName(resultado->pw_dir));
}

// Each line serves a row of lerValor_data: an empty value, one made only of blanks and a tab, and
// one with a two-byte UTF-8 letter. The lines end in CRLF, which must not show up in the values.
// The child key comes before its parent, so "Canal" belongs to the parent alone.
const QByteArray RegistroExemplo = QByteArrayLiteral("[Software\\Quelvora\\Desktop]\r\n"
                                                     "UrlApi=https://api.quelvora.com.br\r\n"
                                                     "Vazio=\r\n"
                                                     "Branco= \t \r\n"
                                                     "Cidade=S\xC3\xA3o Paulo\r\n"
                                                     "[Software\\Quelvora]\r\n"
                                                     "Canal=beta\r\n");

} // namespace

class TTestePastasRegistro : public QObject
{
    Q_OBJECT

private:
    // Both fields are optional so that init can build them afresh for each row and cleanup can
    // destroy them at a chosen moment.
    std::optional<TAmbienteSalvo> FAmbiente;
    std::optional<QTemporaryDir> FPasta;

    // Valid only between init and cleanup, because it dereferences FPasta. It joins the path and
    // creates nothing.
    QString Caminho(const QString &ANome) const { return FPasta->filePath(ANome); }

    // The file is closed when the local object goes out of scope, so the content is on disk for
    // the reader once this returns. A failed check leaves only this helper; the calling slot
    // carries on with the failure recorded.
    void Gravar(const QString &ACaminho, const QByteArray &AConteudo)
    {
        QFile arquivo(ACaminho);
        QVERIFY2(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(ACaminho));
        QCOMPARE(arquivo.write(AConteudo), AConteudo.size());
    }

private slots:
    // Qt Test calls this before every row, not once per slot. The list has to name each variable
    // that a case changes; add to it when a new case sets another one.
    void init()
    {
        FAmbiente.emplace(std::initializer_list<const char *>{"ProgramData", "LOCALAPPDATA", "XDG_DATA_HOME",
                                                              "HOME", "QUELVORA_REGISTRO"});
        FPasta.emplace();
        QVERIFY(FPasta->isValid());
    }

    // Runs after a failed or skipped row too. Destroying the QTemporaryDir removes the folder with
    // whatever the row wrote in it.
    void cleanup()
    {
        FPasta.reset();
        FAmbiente.reset();
    }

    void pastaComum_data()
    {
        QTest::addColumn<QString>("programData");
        QTest::addColumn<QString>("esperada");

        QTest::newRow("definida") << "/srv/dados"
                                  << "/srv/dados";
        QTest::newRow("barra no fim") << "/srv/dados/"
                                      << "/srv/dados";
        QTest::newRow("vazia") << ""
                               << "/var/lib";
        // VariavelAusente marks a variable to be left unset, as opposed to the empty text of the
        // row above; both must give the default.
        QTest::newRow("ausente") << VariavelAusente << "/var/lib";
    }

    void pastaComum()
    {
        QFETCH(QString, programData);
        QFETCH(QString, esperada);

        DefinirVariavel("ProgramData", programData);
        QCOMPARE(PastaDadosAplicativosComum(), esperada);
    }

    // The rows fix the order of precedence: LOCALAPPDATA, then XDG_DATA_HOME, then HOME with
    // "/.local/share" added, then the account's home with the same suffix. An empty or relative
    // value is passed over as if it were unset.
    void pastaLocal_data()
    {
        QTest::addColumn<QString>("localAppData");
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("esperada");

        QTest::newRow("LOCALAPPDATA vem primeiro") << "/dados/local"
                                                   << "/xdg"
                                                   << "/home/ana"
                                                   << "/dados/local";
        QTest::newRow("barra no fim") << "/dados/local/" << VariavelAusente << "/home/ana"
                                      << "/dados/local";
        QTest::newRow("LOCALAPPDATA vazia") << ""
                                            << "/xdg"
                                            << "/home/ana"
                                            << "/xdg";
        QTest::newRow("LOCALAPPDATA relativa") << "dados/local"
                                               << "/xdg"
                                               << "/home/ana"
                                               << "/xdg";
        QTest::newRow("LOCALAPPDATA ausente") << VariavelAusente << "/xdg"
                                              << "/home/ana"
                                              << "/xdg";
        QTest::newRow("XDG_DATA_HOME relativa") << VariavelAusente << "xdg"
                                                << "/home/ana"
                                                << "/home/ana/.local/share";
        QTest::newRow("ambas vazias") << ""
                                      << ""
                                      << "/home/ana"
                                      << "/home/ana/.local/share";
        // Relative forms with a leading dot are not resolved against the current folder; they are
        // skipped, and HOME decides.
        QTest::newRow("ambas relativas") << "."
                                         << "./xdg"
                                         << "/home/ana"
                                         << "/home/ana/.local/share";
        QTest::newRow("HOME relativa") << VariavelAusente << VariavelAusente << "ana" << PastaDaConta;
        QTest::newRow("HOME ausente")
            << VariavelAusente << VariavelAusente << VariavelAusente << PastaDaConta;
    }

    void pastaLocal()
    {
        QFETCH(QString, localAppData);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, home);
        QFETCH(QString, esperada);

        // The placeholder is resolved here and not in the data slot, so that an account without a
        // home folder skips just the rows that need it.
        if (esperada == PastaDaConta) {
            const QString pessoal = PastaPessoalDaConta();
            if (pessoal.isEmpty())
                QSKIP("a conta do usuário não tem pasta pessoal no banco de contas");
            esperada = pessoal + QStringLiteral("/.local/share");
        }
        DefinirVariavel("LOCALAPPDATA", localAppData);
        DefinirVariavel("XDG_DATA_HOME", xdgDataHome);
        DefinirVariavel("HOME", home);
        QCOMPARE(PastaDadosAplicativosLocal(), esperada);
    }

    void pastaDoPrograma()
    {
        const QString esperada = QCoreApplication::applicationDirPath();
        // Without an application object Qt returns an empty path. This check keeps empty strings
        // from matching each other in the comparisons below.
        QVERIFY(QFileInfo(esperada).isAbsolute());
        QCOMPARE(PastaDoPrograma(), esperada);
        QCOMPARE(GPastaDoProgramaSemAplicacao, esperada);
    }

    void arquivoRegistro_data()
    {
        QTest::addColumn<QString>("variavel");
        QTest::addColumn<QString>("esperado");

        QTest::newRow("definida") << "/opt/quelvora/registro.ini"
                                  << "/opt/quelvora/registro.ini";
        // As with the folders, an empty variable counts as unset and the fixed path under /etc
        // applies.
        QTest::newRow("vazia") << ""
                               << "/etc/quelvora/registro.ini";
        QTest::newRow("ausente") << VariavelAusente << "/etc/quelvora/registro.ini";
    }

    void arquivoRegistro()
    {
        QFETCH(QString, variavel);
        QFETCH(QString, esperado);

        DefinirVariavel("QUELVORA_REGISTRO", variavel);
        QCOMPARE(ArquivoRegistroMaquina(), esperado);
    }

    // The value is empty for both Vazio and Ausente, so the state column is what tells a value
    // that is present but blank from one that is not there.
    void lerValor_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<TEstadoValorRegistro>("estado");
        QTest::addColumn<QString>("valor");

        QTest::newRow("definido") << "Software\\Quelvora\\Desktop"
                                  << "UrlApi" << TEstadoValorRegistro::Definido
                                  << "https://api.quelvora.com.br";
        // Key and value names are matched without regard to case, although the file spells them
        // "Software\Quelvora\Desktop" and "UrlApi".
        QTest::newRow("caixa da chave e do nome")
            << "SOFTWARE\\quelvora\\DESKTOP"
            << "urlapi" << TEstadoValorRegistro::Definido << "https://api.quelvora.com.br";
        QTest::newRow("UTF-8") << "Software\\Quelvora\\Desktop"
                               << "Cidade" << TEstadoValorRegistro::Definido << "São Paulo";
        QTest::newRow("vazio") << "Software\\Quelvora\\Desktop"
                               << "Vazio" << TEstadoValorRegistro::Vazio << "";
        QTest::newRow("só brancos") << "Software\\Quelvora\\Desktop"
                                    << "Branco" << TEstadoValorRegistro::Vazio << "";
        QTest::newRow("nome ausente") << "Software\\Quelvora\\Desktop"
                                      << "Porta" << TEstadoValorRegistro::Ausente << "";
        // A value of the parent key is not seen from the child, nor the other way round.
        QTest::newRow("valor de outra chave") << "Software\\Quelvora\\Desktop"
                                              << "Canal" << TEstadoValorRegistro::Ausente << "";
        QTest::newRow("chave ausente") << "Software\\Quelvora\\Atualizador"
                                       << "UrlApi" << TEstadoValorRegistro::Ausente << "";
        // The key is compared as text with backslashes; a slash is not taken as another way to
        // write the separator.
        QTest::newRow("barras normais não equivalem") << "Software/Quelvora/Desktop"
                                                      << "UrlApi" << TEstadoValorRegistro::Ausente << "";
    }

    void lerValor()
    {
        QFETCH(QString, chave);
        QFETCH(QString, nome);
        QFETCH(TEstadoValorRegistro, estado);
        QFETCH(QString, valor);

        // The file is written again for each row, since the temporary folder is new each time, and
        // the variable then directs the reader to it.
        const QString arquivo = Caminho(QStringLiteral("registro.ini"));
        Gravar(arquivo, RegistroExemplo);
        DefinirVariavel("QUELVORA_REGISTRO", arquivo);

        const TValorRegistro lido = LerValorRegistroMaquina(chave, nome);
        QCOMPARE(lido.Estado, estado);
        QCOMPARE(lido.Valor, valor);
    }

    void semArquivoTudoAusente_data()
    {
        QTest::addColumn<QString>("arquivo");

        QTest::newRow("arquivo ausente") << "registro.ini";
        QTest::newRow("pasta ausente") << "quelvora/registro.ini";
        // Here "comum" is a regular file used as if it were a folder, so opening the path fails
        // with a different system error from the other two rows. It still has to count as absent.
        QTest::newRow("pasta é um arquivo") << "comum/registro.ini";
    }

    void semArquivoTudoAusente()
    {
        QFETCH(QString, arquivo);

        // This file holds the very value that is asked for, so a reader that used it by mistake
        // would return "x" instead of Ausente.
        Gravar(Caminho(QStringLiteral("comum")), "[Software\\Quelvora\\Desktop]\nUrlApi=x\n");
        DefinirVariavel("QUELVORA_REGISTRO", Caminho(arquivo));
        const TValorRegistro lido =
            LerValorRegistroMaquina(QStringLiteral("Software\\Quelvora\\Desktop"), QStringLiteral("UrlApi"));
        QCOMPARE(lido.Estado, TEstadoValorRegistro::Ausente);
        QCOMPARE(lido.Valor, QString());
    }

    // The counterpart of semArquivoTudoAusente: a registry that exists but cannot be read must
    // raise an error, never pass for an absent value.
    void arquivoIlegivelFalha_data()
    {
        QTest::addColumn<QString>("tipo");

        QTest::newRow("UTF-8 inválido") << "utf8";
        QTest::newRow("pasta no lugar do arquivo") << "pasta";
        QTest::newRow("maior que 1 MiB") << "grande";
        QTest::newRow("sem permissão de leitura") << "permissao";
    }

    void arquivoIlegivelFalha()
    {
        QFETCH(QString, tipo);

        const QString arquivo = Caminho(QStringLiteral("registro.ini"));
        if (tipo == QStringLiteral("utf8")) {
            // The byte E3 opens a three-byte UTF-8 sequence, but the letter "o" that follows
            // cannot continue it. The value requested is another one, so the whole file has to be
            // validated.
            Gravar(arquivo, "[Software\\Quelvora\\Desktop]\nCidade=S\xE3o Paulo\n");
        } else if (tipo == QStringLiteral("pasta")) {
            QVERIFY(QDir().mkdir(arquivo));
        } else if (tipo == QStringLiteral("grande")) {
            // The filler alone is 1048576 bytes, so the lines before it push the file past 1 MiB.
            // UrlApi sits at the start, which means that reading only the first part would find it
            // and fail the test.
            Gravar(arquivo, "[Software\\Quelvora\\Desktop]\nUrlApi=x\n;" + QByteArray(1024 * 1024, 'x'));
        } else {
            // Permission bits do not stop the superuser from reading, so the error could not be
            // provoked.
            if (::geteuid() == 0)
                QSKIP("o superusuário lê qualquer arquivo");
            Gravar(arquivo, RegistroExemplo);
            QVERIFY(QFile::setPermissions(arquivo, QFileDevice::Permissions()));
        }
        DefinirVariavel("QUELVORA_REGISTRO", arquivo);

        // QFAIL is reached only if nothing was thrown. The message must quote the full path, and
        // the error code must be nonzero for every kind, including bad UTF-8 and excessive size.
        try {
            LerValorRegistroMaquina(QStringLiteral("Software\\Quelvora\\Desktop"), QStringLiteral("UrlApi"));
            QFAIL("um arquivo de registro ilegível foi aceito");
        } catch (const EOSError &E) {
            QVERIFY2(E.Message().contains(QLatin1Char('"') + arquivo + QLatin1Char('"')),
                     qPrintable(E.Message()));
            QVERIFY(E.ErrorCode() != 0);
        }
    }
};

} // namespace tst_pastas_registro

// The application object must exist before this call, because pastaDoPrograma reads its folder.
// The result is 0 when every case passes.
int ExecutarTestesPastasRegistro(int argc, char **argv)
{
    using namespace tst_pastas_registro;
    TTestePastasRegistro teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_pastas_registro.moc"
