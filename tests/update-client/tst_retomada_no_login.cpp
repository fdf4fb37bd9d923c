/*
 * Checks how an interrupted update is registered to resume at the next login, and how that
 * registration is removed. RegistrarRetomadaNoLogin and RemoverRetomadaNoLogin act on one run-once
 * value per product, whose command names the updater and the operation's id. The tests put a value
 * in place, call one of the two and read the value back with Valor. The central rule is that a
 * pending value of another operation is neither overwritten nor removed. init gives each test or
 * row its own environment, so no value carries over.
 */
#include "update-client/retomada_no_login.h"

#include "framework/base/excecoes.h"
#include "platform/execucao_unica.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/update-client/ambiente_atualizacao.h"
#include "update-client/registro_operacao.h"

#include <QTest>

namespace tst_retomada_no_login {

namespace {

const QString Produto = QStringLiteral("quelvora-erp-desktop");
// The product is part of the name, so each product has one slot and two products can be pending
// side by side.
const QString NomeValor = QStringLiteral("!Quelvora.Atualizacao.quelvora-erp-desktop");
const QString IdA = QStringLiteral("0f8e2c1a-3b4d-4e5f-9a6b-7c8d9e0f1a2b");
const QString IdB = QStringLiteral("5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");

// Builds the expected command independently of the code under test. The path is quoted because it
// may contain blanks, and the id comes last, unquoted.
QString Comando(const QString &ACaminho, const QString &AId)
{
    return QLatin1Char('"') + ACaminho + QStringLiteral("\" /RETOMARATUALIZACAO=") + AId;
}

// Cannot be confused with a command, and keeps a missing value apart from one that exists but is
// empty.
const QString Ausente = QStringLiteral("<ausente>");

// The value's command, or "<ausente>" when the value does not exist.
QString Valor(const QString &ANome = NomeValor)
{
    QString comando;
    if (!LerValorExecucaoUnica(ANome, comando))
        return Ausente;
    return comando;
}

// The table's command with the updater's path in place of "%1".
QString ComCaminho(QString AComando, const QString &ACaminho)
{
    // Tables are built before the temporary folder of the row is known, hence the placeholder. A
    // command without "%1", such as "/bin/true", passes unchanged.
    return AComando.replace(QStringLiteral("%1"), ACaminho);
}

} // namespace

class TTesteRetomadaNoLogin : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary environment, including the "config" folder where the autostart entries
    // are written.
    std::unique_ptr<TAmbienteAtualizacao> FAmbiente;
    QString FAtualizador;

private slots:
    void init()
    {
        FAmbiente = std::make_unique<TAmbienteAtualizacao>();
        FAtualizador = FAmbiente->Pasta(QStringLiteral("programa/Quelvora.ERP.Atualizador"));
        // The updater has to exist as a file or registration refuses it. The literal is split
        // because "E" is a hexadecimal digit and would otherwise be read as part of the "\x7F"
        // escape.
        Criar(FAtualizador, QByteArrayLiteral("\x7F"
                                              "ELF"));
    }

    void cleanup() { FAmbiente.reset(); }

    void RegistraOComandoDeRetomada()
    {
        // The id is given in upper case and expected in lower case, so the stored command does not
        // depend on the caller's spelling.
        RegistrarRetomadaNoLogin(Produto, FAtualizador, IdA.toUpper());
        QCOMPARE(Valor(), Comando(FAtualizador, IdA));
        // The run-once value is the user's autostart entry of that name.
        QCOMPARE(ArquivoValorExecucaoUnica(NomeValor), FAmbiente->Pasta(QStringLiteral("config/autostart/")) +
                                                           NomeValor + QStringLiteral(".desktop"));
        QVERIFY(QFileInfo::exists(ArquivoValorExecucaoUnica(NomeValor)));
    }

    void CaminhoTornadoAbsoluto()
    {
        const QString indireto = FAmbiente->Pasta(QStringLiteral("programa/sub/../Quelvora.ERP.Atualizador"));
        // The folder "sub" must exist, since the system resolves "sub/.." only through a real
        // folder. The registered command is expected without the detour.
        QVERIFY(QDir().mkpath(FAmbiente->Pasta(QStringLiteral("programa/sub"))));
        RegistrarRetomadaNoLogin(Produto, indireto, IdA);
        QCOMPARE(Valor(), Comando(FAtualizador, IdA));
    }

    // An existing value is accepted only if it stands for the same updater and the same operation,
    // whatever the case of the id. Another updater's path counts as foreign even with the same id.
    void ValorExistente_data()
    {
        QTest::addColumn<QString>("existente"); // the "%1" is the updater's path
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("aceito");

        QTest::newRow("mesma operação") << Comando(QStringLiteral("%1"), IdA) << IdA << true;
        QTest::newRow("mesma operação em maiúsculas")
            << Comando(QStringLiteral("%1"), IdA.toUpper()) << IdA << true;
        QTest::newRow("outra operação") << Comando(QStringLiteral("%1"), IdB) << IdA << false;
        QTest::newRow("outro atualizador") << Comando(QStringLiteral("%1.antigo"), IdA) << IdA << false;
        QTest::newRow("comando estranho") << QStringLiteral("/bin/true") << IdA << false;
    }

    void ValorExistente()
    {
        QFETCH(QString, existente);
        QFETCH(QString, id);
        QFETCH(bool, aceito);
        const QString anterior = ComCaminho(existente, FAtualizador);
        GravarValorExecucaoUnica(NomeValor, anterior);

        const QString mensagem =
            MensagemDaFalha<EInOutError>([&] { RegistrarRetomadaNoLogin(Produto, FAtualizador, id); });
        if (aceito) {
            QCOMPARE(mensagem, SemExcecao());
            // The accepted value ends in canonical form: an id stored in upper case has been
            // rewritten in lower case.
            QCOMPARE(Valor(), Comando(FAtualizador, id));
        } else {
            QCOMPARE(mensagem, QStringLiteral("Já existe uma atualização pendente para este produto."));
            // The refusal must leave the earlier value untouched, or the update already pending
            // would lose its resumption.
            QCOMPARE(Valor(), anterior);
        }
    }

    void RegistrarDuasVezes()
    {
        // Registering the same operation twice is harmless, so a caller may repeat the step
        // without first looking for a value.
        RegistrarRetomadaNoLogin(Produto, FAtualizador, IdA);
        RegistrarRetomadaNoLogin(Produto, FAtualizador, IdA);
        QCOMPARE(Valor(), Comando(FAtualizador, IdA));
        QCOMPARE(MensagemDaFalha<EInOutError>([&] { RegistrarRetomadaNoLogin(Produto, FAtualizador, IdB); }),
                 QStringLiteral("Já existe uma atualização pendente para este produto."));
        QCOMPARE(Valor(), Comando(FAtualizador, IdA));
        // Another product has a value of its own.
        RegistrarRetomadaNoLogin(QStringLiteral("outro-produto"), FAtualizador, IdB);
        QCOMPARE(Valor(QStringLiteral("!Quelvora.Atualizacao.outro-produto")), Comando(FAtualizador, IdB));
    }

    void EntradasRecusadas_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("caminho"); // relative to the temporary root unless it is "<...>"
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("mensagem");

        const QString invalido = QStringLiteral("O caminho do atualizador da continuação é inválido.");
        const QString ausente = QStringLiteral("O atualizador da continuação não foi encontrado.");
        const QString atualizador = QStringLiteral("/programa/Quelvora.ERP.Atualizador");
        QTest::newRow("relativo") << Produto << QStringLiteral("<programa/Quelvora.ERP.Atualizador>") << IdA
                                  << invalido;
        QTest::newRow("vazio") << Produto << QStringLiteral("<>") << IdA << invalido;
        // A quote inside the path would end the quoted part of the command early and turn the rest
        // into arguments.
        QTest::newRow("aspas") << Produto << QStringLiteral("/programa/a\"b") << IdA << invalido;
        // The entry is a text file of lines, so a line break in the path could add a second "Exec"
        // line to it.
        QTest::newRow("quebra de linha")
            << Produto << QStringLiteral("/programa/a\nExec=/bin/sh") << IdA << invalido;
        QTest::newRow("inexistente") << Produto << QStringLiteral("/programa/nada") << IdA << ausente;
        // The path exists but is a folder, so checking for mere existence would not be enough.
        QTest::newRow("pasta") << Produto << QStringLiteral("/programa") << IdA << ausente;
        QTest::newRow("produto") << QStringLiteral("Quelvora") << atualizador << IdA
                                 << QStringLiteral("O produto da continuação da atualização é inválido.");
    }

    void EntradasRecusadas()
    {
        QFETCH(QString, produto);
        QFETCH(QString, caminho);
        QFETCH(QString, id);
        QFETCH(QString, mensagem);
        // The brackets mark a path to be passed as it stands, without the root in front. "<>" has
        // size 2, so mid(1, 0) yields the empty path.
        if (caminho.startsWith(QLatin1Char('<')))
            caminho = caminho.mid(1, caminho.size() - 2);
        else
            caminho = FAmbiente->Raiz() + caminho;

        QCOMPARE(MensagemDaFalha<EArgumentException>([&] { RegistrarRetomadaNoLogin(produto, caminho, id); }),
                 mensagem);
        // No entry of any name may be left, which is stricter than looking only at the product's
        // own value.
        QVERIFY(Itens(FAmbiente->Pasta(QStringLiteral("config/autostart"))).isEmpty());
    }

    void IdInvalido()
    {
        // A bad id raises the registry's own exception type, unlike the product and path errors,
        // so callers have to handle both.
        QCOMPARE(MensagemDaFalha<EAtualizacaoOperacaoInvalida>([&] {
                     RegistrarRetomadaNoLogin(Produto, FAtualizador,
                                              QLatin1Char('{') + IdA + QLatin1Char('}'));
                 }),
                 QStringLiteral("O identificador da operação de atualização é inválido."));
        QCOMPARE(Valor(), Ausente);
    }

    void LimiteDe260Caracteres_data()
    {
        QTest::addColumn<int>("comprimentoCaminho");
        QTest::addColumn<bool>("aceito");
        // Quotes, blank, switch and id add 59 characters to the path.
        QTest::newRow("260") << 201 << true;
        // 202 + 59 = 261, one character over the limit.
        QTest::newRow("261") << 202 << false;
    }

    void LimiteDe260Caracteres()
    {
        QFETCH(int, comprimentoCaminho);
        QFETCH(bool, aceito);
        const QString pasta = FAmbiente->Pasta(QStringLiteral("longo"));
        // What is left for the file name after the folder and the slash. With a folder of 50
        // characters and a path of 201, the name gets 201 - 50 - 1 = 150.
        const qsizetype resto = comprimentoCaminho - pasta.size() - 1;
        // The name must have at least one character and stay below the 255 bytes that common Linux
        // file systems allow. The length of the temporary folder varies between machines, so this
        // is checked and not assumed.
        QVERIFY2(resto > 0 && resto < 250, "a pasta temporária tem um caminho longo demais para o teste");
        const QString caminho = pasta + QLatin1Char('/') + QString(resto, QLatin1Char('a'));
        // Without the file, the row would be refused as a missing updater before its length
        // mattered.
        Criar(caminho, QByteArrayLiteral("x"));

        const QString mensagem =
            MensagemDaFalha<EArgumentException>([&] { RegistrarRetomadaNoLogin(Produto, caminho, IdA); });
        if (aceito) {
            QCOMPARE(mensagem, SemExcecao());
            QCOMPARE(Valor().size(), 260);
        } else {
            QCOMPARE(mensagem,
                     QStringLiteral("O caminho instalado é longo demais para retomar a atualização."));
            QCOMPARE(Valor(), Ausente);
        }
    }

    // Where the entry cannot be written, the registration fails instead of passing for done.
    void FalhaAoGravar()
    {
        // A file where the folder should be stops even the superuser, which removing write
        // permission would not.
        Criar(FAmbiente->Pasta(QStringLiteral("config/autostart")), QByteArrayLiteral("não é pasta"));
        QCOMPARE(MensagemDaFalha<EInOutError>([&] { RegistrarRetomadaNoLogin(Produto, FAtualizador, IdA); }),
                 QStringLiteral("Não foi possível registrar a continuação da atualização."));
    }

    // A value is removed only if its command ends in a blank, the switch and this id. Text after
    // the id, or a switch glued to what precedes it, makes the command foreign, and it stays.
    void Remover_data()
    {
        QTest::addColumn<QString>("existente"); // the "%1" is the updater's path; empty: no value
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("removido");

        QTest::newRow("mesma operação") << Comando(QStringLiteral("%1"), IdA) << IdA << true;
        QTest::newRow("id em maiúsculas") << Comando(QStringLiteral("%1"), IdA) << IdA.toUpper() << true;
        QTest::newRow("valor em maiúsculas") << Comando(QStringLiteral("%1"), IdA.toUpper()) << IdA << true;
        QTest::newRow("outra operação") << Comando(QStringLiteral("%1"), IdB) << IdA << false;
        QTest::newRow("id no meio") << Comando(QStringLiteral("%1"), IdA) + QStringLiteral(" x") << IdA
                                    << false;
        QTest::newRow("sem o espaço") << QStringLiteral("x/RETOMARATUALIZACAO=") + IdA << IdA << false;
        QTest::newRow("sem valor") << QString() << IdA << false;
    }

    void Remover()
    {
        QFETCH(QString, existente);
        QFETCH(QString, id);
        QFETCH(bool, removido);
        const QString outroProduto = QStringLiteral("!Quelvora.Atualizacao.outro");
        // Another product holds a value with the same id. It must survive, which shows that
        // removal goes by the product's name and not by the id alone.
        GravarValorExecucaoUnica(outroProduto, Comando(FAtualizador, IdA));
        if (!existente.isEmpty())
            GravarValorExecucaoUnica(NomeValor, ComCaminho(existente, FAtualizador));

        RemoverRetomadaNoLogin(Produto, id);
        // With nothing to remove, the call has to end quietly, so it can be made without knowing
        // whether a value was registered.
        if (existente.isEmpty() || removido)
            QCOMPARE(Valor(), Ausente);
        else
            QCOMPARE(Valor(), ComCaminho(existente, FAtualizador));
        QCOMPARE(Valor(outroProduto), Comando(FAtualizador, IdA));
    }

    void RemoverSemPasta()
    {
        QVERIFY(QDir(FAmbiente->Pasta(QStringLiteral("config"))).removeRecursively());
        RemoverRetomadaNoLogin(Produto, IdA);
        // Removing must not create the folder as a side effect of looking into it.
        QVERIFY(!QFileInfo::exists(FAmbiente->Pasta(QStringLiteral("config"))));
    }

    // Product and id are checked even when there is no value to remove, with the same messages as
    // on registering.
    void RemoverComEntradasInvalidas()
    {
        QCOMPARE(
            MensagemDaFalha<EArgumentException>([&] { RemoverRetomadaNoLogin(QStringLiteral("X"), IdA); }),
            QStringLiteral("O produto da continuação da atualização é inválido."));
        QCOMPARE(MensagemDaFalha<EAtualizacaoOperacaoInvalida>(
                     [&] { RemoverRetomadaNoLogin(Produto, QStringLiteral("x")); }),
                 QStringLiteral("O identificador da operação de atualização é inválido."));
    }
};

} // namespace tst_retomada_no_login

// Creates the suite on the stack and hands back qExec's result, 0 when no test failed.
int ExecutarTestesRetomadaNoLogin(int argc, char **argv)
{
    using namespace tst_retomada_no_login;
    TTesteRetomadaNoLogin teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_retomada_no_login.moc"
