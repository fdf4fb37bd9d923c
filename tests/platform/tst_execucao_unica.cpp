/*
 * Checks the functions that write, read and remove a run-once command, which is kept as one
 * .desktop entry in the autostart folder under the configuration folder. Each test row points
 * XDG_CONFIG_HOME and HOME into a new temporary folder, so the user's own entries are not touched.
 * Round-trip tests write through GravarValorExecucaoUnica and read back through Ler; the tests of
 * edited entries place raw bytes in the file, which examines the reader apart from the writer. The
 * variables must be set before any of these functions runs, and init does that.
 */
#include "tests/support/ambiente_salvo.h"
#include "tests/support/arquivos_teste.h"

#include "framework/base/excecoes.h"
#include "platform/execucao_unica.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace tst_execucao_unica {

namespace {

const QString NomeValor = QStringLiteral("!Quelvora.Atualizacao.quelvora-erp-desktop");
const QString Ausente = QStringLiteral("<ausente>");

} // namespace

// Qt Test calls init and cleanup around every data row, not once per slot, so no row sees an entry
// left by the row before it.
class TTesteExecucaoUnica : public QObject
{
    Q_OBJECT

private:
    std::optional<TAmbienteSalvo> FAmbiente;
    std::optional<QTemporaryDir> FPasta;

    QString Caminho(const QString &ANome) const { return FPasta->filePath(ANome); }
    QString PastaAutostart() const { return Caminho(QStringLiteral("configuracao/autostart")); }
    // Builds the path by plain concatenation, which holds only because no character of NomeValor
    // needs escaping in a file name. Names that do need it must go through
    // ArquivoValorExecucaoUnica, as in nomeComCaracteresDeCaminho.
    QString ArquivoValor() const
    {
        return PastaAutostart() + QLatin1Char('/') + NomeValor + QStringLiteral(".desktop");
    }

    // The command read back, or Ausente.
    static QString Ler(const QString &ANome)
    {
        // Seeded with junk so that a read that finds nothing is also seen to clear its output:
        // false with an empty string gives Ausente, false with text still there gives a result no
        // test expects.
        QString comando = QStringLiteral("<lixo>");
        if (LerValorExecucaoUnica(ANome, comando))
            return comando;
        return comando.isEmpty() ? Ausente : QStringLiteral("<comando não limpo>");
    }

private slots:
    void init()
    {
        FAmbiente.emplace(std::initializer_list<const char *>{"XDG_CONFIG_HOME", "HOME"});
        FPasta.emplace();
        QVERIFY(FPasta->isValid());
        // Neither folder is created here, so the first write has to make the whole path, autostart
        // included.
        DefinirVariavel("XDG_CONFIG_HOME", Caminho(QStringLiteral("configuracao")));
        DefinirVariavel("HOME", Caminho(QStringLiteral("casa")));
    }

    void cleanup()
    {
        FPasta.reset();
        FAmbiente.reset();
    }

    // Commands that would come back changed if one layer of escaping were lost: spaces at the
    // ends, line breaks, backslashes, percent signs, and text that looks like a group header or a
    // comment.
    void idaEVolta_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("simples") << QStringLiteral("/opt/quelvora/Quelvora.ERP.Atualizador --retomar");
        QTest::newRow("aspas e espaços")
            << QStringLiteral("\"/opt/Quelvora ERP/Quelvora.ERP.Atualizador\" --retomar \"a  b\" \"\"");
        QTest::newRow("barras invertidas") << QStringLiteral(
            "\"C:\\Program Files\\Quelvora\\Atualizador.exe\" \\\\servidor\\pasta\\ \"x\\\\\"y\" \\");
        QTest::newRow("escapes do Exec") << QStringLiteral("\"/opt/q/a\\\"b\\`c\\$d\\\\e\" --x");
        QTest::newRow("porcentagem") << QStringLiteral("/opt/q/a --taxa=100% %u %%f %");
        QTest::newRow("não ASCII") << QStringLiteral("\"/opt/Ação Çedilha/日本語\" --emoji=😀");
        QTest::newRow("espaços nas pontas") << QStringLiteral("  /opt/q/a --x  ");
        QTest::newRow("só um espaço") << QStringLiteral(" ");
        QTest::newRow("tabulação e quebras") << QStringLiteral("\t/opt/q/a\n--x\r\n--y\t");
        // These are backslashes followed by letters, not the characters they stand for inside an
        // entry. A writer that left the backslash single would have \s read back as a space.
        QTest::newRow("sequências de escape literais")
            << QStringLiteral("/opt/q/a \\s \\n \\t \\r \\\\s \\x");
        QTest::newRow("sinais do INI") << QStringLiteral("/opt/q/a [Desktop Entry] # ; Exec=x =");
    }

    void idaEVolta()
    {
        QFETCH(QString, comando);

        GravarValorExecucaoUnica(NomeValor, comando);
        QCOMPARE(Ler(NomeValor), comando);
        // Written through a temporary file that is gone, and kept private.
        QCOMPARE(Itens(PastaAutostart()), QStringList{NomeValor + QStringLiteral(".desktop")});
        QCOMPARE(Permissoes(ArquivoValor()), 0600u);

        // A replaced value reads as the new command.
        GravarValorExecucaoUnica(NomeValor, comando + QStringLiteral(" --outro"));
        QCOMPARE(Ler(NomeValor), comando + QStringLiteral(" --outro"));
        QCOMPARE(Itens(PastaAutostart()), QStringList{NomeValor + QStringLiteral(".desktop")});
    }

    // The entry as a session manager reads it: a string value with its own escapes, "%" doubled in Exec.
    void conteudoDaEntrada()
    {
        // One command with a leading space, a backslash and a percent sign: the space becomes \s,
        // C:\dados becomes C:\\dados and 100% becomes 100%%, while the quotes and the inner spaces
        // stay as they are.
        GravarValorExecucaoUnica(
            NomeValor,
            QStringLiteral(" \"/opt/Quelvora ERP/Quelvora.ERP.Atualizador\" --dados \"C:\\dados\" 100%"));
        QCOMPARE(Conteudo(ArquivoValor()),
                 QByteArray(
                     "[Desktop Entry]\n"
                     "Type=Application\n"
                     "Name=!Quelvora.Atualizacao.quelvora-erp-desktop\n"
                     "Exec=\\s\"/opt/Quelvora ERP/Quelvora.ERP.Atualizador\" --dados \"C:\\\\dados\" 100%%\n"
                     "X-GNOME-Autostart-enabled=true\n"));
    }

    // Entries the program did not write itself. The key must be exactly Exec and stand in the
    // [Desktop Entry] group; Exec[pt_BR] and exec are other keys, and an entry without the right
    // one reads as Ausente.
    void leituraDeEntradaEditada_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("outro grupo antes")
            << QByteArray("[Outro]\nExec=errado\n[Desktop Entry]\nExec=certo\n") << QStringLiteral("certo");
        QTest::newRow("comentários, espaços em volta do igual, chave traduzida")
            << QByteArray(
                   "# comentário\n\n[Desktop Entry]\nName=x\nExec[pt_BR]=errado\nexec=errado\nExec = a b\n")
            << QStringLiteral("a b");
        QTest::newRow("CR LF") << QByteArray("[Desktop Entry]\r\nExec=a\\sb\r\n") << QStringLiteral("a b");
        // %u is kept because it is not an escaped percent sign, while %% becomes one %, so "prog
        // %u %%" reads as "prog %u %".
        QTest::newRow("código de campo de terceiros")
            << QByteArray("[Desktop Entry]\nExec=prog %u %%\n") << QStringLiteral("prog %u %");
        QTest::newRow("UTF-8") << QByteArray("[Desktop Entry]\nName=S\xC3\xA3o\nExec=S\xC3\xA3o\n")
                               << QStringLiteral("São");
        QTest::newRow("sem Exec") << QByteArray("[Desktop Entry]\nName=x\n") << Ausente;
        QTest::newRow("Exec fora do grupo") << QByteArray("Exec=x\n[Outro]\nExec=y\n") << Ausente;
        QTest::newRow("vazia") << QByteArray() << Ausente;
    }

    void leituraDeEntradaEditada()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, esperado);

        Criar(ArquivoValor(), conteudo);
        QCOMPARE(Ler(NomeValor), esperado);
    }

    void entradaQueNaoEUtf8Falha()
    {
        // In UTF-8 the byte E3 opens a three-byte sequence, which the letter o cannot continue.
        // The read must throw instead of returning false, so damaged content is not taken for an
        // absent value.
        Criar(ArquivoValor(), "[Desktop Entry]\nExec=S\xE3o\n");
        QString comando;
        QVERIFY_THROWS_EXCEPTION(EOSError, LerValorExecucaoUnica(NomeValor, comando));
    }

    void remover_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::newRow("sem pasta") << QStringLiteral("sem-pasta");
        QTest::newRow("sem o valor") << QStringLiteral("sem-valor");
        QTest::newRow("com o valor") << QStringLiteral("com-valor");
    }

    void remover()
    {
        QFETCH(QString, situacao);

        // The neighbour creates the folder for two of the situations and shows that removal takes
        // only the named entry.
        const QString vizinho = PastaAutostart() + QStringLiteral("/outro.desktop");
        if (situacao != QStringLiteral("sem-pasta"))
            Criar(vizinho, "[Desktop Entry]\nExec=outro\n");
        if (situacao == QStringLiteral("com-valor"))
            GravarValorExecucaoUnica(NomeValor, QStringLiteral("/opt/q/a"));

        RemoverValorExecucaoUnica(NomeValor);
        QCOMPARE(Ler(NomeValor), Ausente);
        QCOMPARE(Itens(PastaAutostart()), situacao == QStringLiteral("sem-pasta")
                                              ? QStringList()
                                              : QStringList{QStringLiteral("outro.desktop")});
        // Removing twice is as good as once.
        RemoverValorExecucaoUnica(NomeValor);
    }

    void pastaDeConfiguracao_data()
    {
        QTest::addColumn<QString>("configuracao");
        QTest::addColumn<QString>("pasta");
        QTest::newRow("XDG_CONFIG_HOME")
            << QStringLiteral("configuracao") << QStringLiteral("configuracao/autostart");
        QTest::newRow("sem XDG_CONFIG_HOME") << VariavelAusente << QStringLiteral("casa/.config/autostart");
        QTest::newRow("XDG_CONFIG_HOME vazia") << QString() << QStringLiteral("casa/.config/autostart");
        QTest::newRow("XDG_CONFIG_HOME relativa: ignorada")
            << QStringLiteral("relativa") << QStringLiteral("casa/.config/autostart");
    }

    void pastaDeConfiguracao()
    {
        QFETCH(QString, configuracao);
        QFETCH(QString, pasta);

        // Only the first row becomes an absolute path inside the temporary folder. The others are
        // passed as they are, since joining them to the folder would make an empty or relative
        // value absolute.
        const bool absoluta = configuracao != VariavelAusente && !configuracao.isEmpty() &&
                              configuracao != QStringLiteral("relativa");
        DefinirVariavel("XDG_CONFIG_HOME", absoluta ? Caminho(configuracao) : configuracao);
        QCOMPARE(ArquivoValorExecucaoUnica(NomeValor),
                 Caminho(pasta) + QLatin1Char('/') + NomeValor + QStringLiteral(".desktop"));

        GravarValorExecucaoUnica(NomeValor, QStringLiteral("/opt/q/a"));
        QCOMPARE(Ler(NomeValor), QStringLiteral("/opt/q/a"));
        // Folders the entry needed were made private, as the XDG base-directory rules ask.
        QCOMPARE(Permissoes(Caminho(pasta)), 0700u);
        // The parent is checked too: configuracao itself in the first row, casa/.config in the
        // others. The write had to create both levels.
        QCOMPARE(Permissoes(QFileInfo(Caminho(pasta)).path()), 0700u);
    }

    // A line break is refused in a name but accepted in a command, as idaEVolta shows with tabs,
    // CR and LF; the control character 01 and the null are refused in a command.
    void argumentosRecusados_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("comando");
        QTest::newRow("nome vazio") << QString() << QStringLiteral("/opt/q/a");
        QTest::newRow("nome com quebra de linha") << QStringLiteral("a\nb") << QStringLiteral("/opt/q/a");
        QTest::newRow("comando vazio") << NomeValor << QString();
        QTest::newRow("comando com controle") << NomeValor << QStringLiteral("/opt/q/a \x01");
        QTest::newRow("comando com nulo") << NomeValor << (QStringLiteral("/opt/q/a") + QChar(u'\0'));
    }

    void argumentosRecusados()
    {
        QFETCH(QString, nome);
        QFETCH(QString, comando);

        QVERIFY_THROWS_EXCEPTION(EArgumentException, GravarValorExecucaoUnica(nome, comando));
        QCOMPARE(Itens(PastaAutostart()), QStringList());
    }

    // The value name never leads outside the folder, and the entry's Name is the value name as given.
    void nomeComCaracteresDeCaminho()
    {
        const QString nome = QStringLiteral("../../.bashrc ção");
        GravarValorExecucaoUnica(nome, QStringLiteral("/opt/q/a"));
        // Only the first dot is escaped, as %2E, along with the slashes, the space and each UTF-8
        // byte of the accented letters, so "ç" gives %C3%A7. With no slash left, the result is a
        // single file name.
        QCOMPARE(Itens(PastaAutostart()),
                 QStringList{QStringLiteral("%2E.%2F..%2F.bashrc%20%C3%A7%C3%A3o.desktop")});
        QVERIFY(Conteudo(ArquivoValorExecucaoUnica(nome)).contains("\nName=../../.bashrc ção\n"));
        QCOMPARE(Ler(nome), QStringLiteral("/opt/q/a"));
        QCOMPARE(Ler(NomeValor), Ausente);
        RemoverValorExecucaoUnica(nome);
        QCOMPARE(Itens(PastaAutostart()), QStringList());
    }
};

} // namespace tst_execucao_unica

int ExecutarTestesExecucaoUnica(int argc, char **argv)
{
    using namespace tst_execucao_unica;
    TTesteExecucaoUnica teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_execucao_unica.moc"
