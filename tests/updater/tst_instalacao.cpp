/*
 * Drives the updater's install, rollback and recovery-store code through Qt Test, with a new
 * scenario built in each test that needs storage. A scenario holds the storage root, an installed
 * client, a downloaded package and a script of exit codes; the installers it runs leave a record
 * of their folder and arguments. The table tests set up one row's case, call Instalar or
 * RestaurarEBloquear, then compare the message, the situation, the blocked package and that
 * record. The rollback tests need the recovery store filled before the call, since a restore runs
 * what is kept there. The interruption test uses a child process, because the store it checks is
 * cut short by a kill.
 */
#include "platform/processo.h"
#include "tests/support/excecao_teste.h"
#include "tests/updater/cenario_instalacao.h"

#include <QProcess>
#include <QTest>

#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_instalacao {

using S = TAtualizacaoInstalacaoSituacao;
} // namespace tst_instalacao

// Needed before the enum can be a column type in QTest::addColumn and QFETCH. The macro
// specializes a Qt template and has to stand at global scope, which is why the namespace is closed
// above it and opened again below.
Q_DECLARE_METATYPE(TAtualizacaoInstalacaoSituacao)

namespace tst_instalacao {

// A layout of the storage the updater must trust before it runs anything from it.
struct TCasoConfianca
{
    bool SomenteRoot = false; // giving a file to another user needs root
    bool Restaurar = true;    // the restore from the recovery store; else the install through "instaladores"
    // Changes the scenario's storage and says the refusal expected, left empty when it must be accepted.
    std::function<void(TCenarioInstalacao &, QString &)> Preparar;
};
} // namespace tst_instalacao

// The macro needs the complete struct and global scope, so it comes after the definition and
// outside the namespace. Qt copies the value into the data table, so what Preparar captures has to
// be copyable too.
Q_DECLARE_METATYPE(tst_instalacao::TCasoConfianca)

namespace tst_instalacao {

namespace {

// The id stands without braces: ErrosAntesDoInstalador passes the same id inside braces and
// expects it to be refused. It also forms part of the log names, so the tests can work out those
// paths beforehand.
const QString CId = QStringLiteral("6f1c1e0e-3b7a-4c2e-9d55-0a1b2c3d4e5f");
// The changes of the store's files while a new pair takes the current names, over a store that holds one.
constexpr int CPassosGuarda = 8;
// The trailing space matters: LinhaDoInstalador appends the next switch directly to this text.
// ArgumentosEsperados splits at the spaces, so no switch in here may contain one.
const QString CSwitches = QStringLiteral("/VERYSILENT /SUPPRESSMSGBOXES /NORESTART /RESTARTEXITCODE=3010 "
                                         "/NOCLOSEAPPLICATIONS /NORESTARTAPPLICATIONS /SP- /NOICONS ");

// What the installer must receive as its arguments.
QStringList ArgumentosEsperados(const QString &AChave, const QString &ALog)
{
    // One line for each argument, in the order of the command line: "/SP- /NOICONS " gives
    // "arg=/SP-" and "arg=/NOICONS". The empty part after the last space is skipped, or an
    // argument that was never passed would be expected.
    QStringList linhas;
    for (const QString &parte : CSwitches.split(u' ', Qt::SkipEmptyParts))
        linhas.append(QStringLiteral("arg=") + parte);
    // The key already ends in "=", so key and id make a single argument, such as
    // "/RESTAURARVERSAO=" followed by the id.
    linhas.append(QStringLiteral("arg=") + AChave + CId);
    // No quotes here, although the command line has them around the path: they are consumed when
    // the line is split into arguments, so the installer receives the bare path.
    linhas.append(QStringLiteral("arg=/LOG=") + ALog);
    return linhas;
}

} // namespace

// Each private slot is a test that Qt Test finds through the meta-object, and a slot named with
// "_data" fills the table of the test without that suffix. As the class with Q_OBJECT lives in a
// .cpp, the moc output has to be included at the end, after the class is complete.
class TTesteInstalacao final : public QObject
{
    Q_OBJECT

private slots:
    // Pins the exact text of the command line: the last parameter picks the key,
    // /INSTALARATUALIZACAO= for false and /RESTAURARVERSAO= for true, and the rest stays the same.
    void LinhaDoInstalador()
    {
        // The path has a space in it, so this case would break if the quotes around the log path
        // were dropped: the installer would receive "/LOG=/l/a" and "b.log" as two arguments.
        QCOMPARE(MontarLinhaInstalador(CId, QStringLiteral("/l/a b.log"), false),
                 CSwitches + QStringLiteral("/INSTALARATUALIZACAO=") + CId +
                     QStringLiteral(" /LOG=\"/l/a b.log\""));
        QCOMPARE(MontarLinhaInstalador(CId, QStringLiteral("/l/r.log"), true),
                 CSwitches + QStringLiteral("/RESTAURARVERSAO=") + CId +
                     QStringLiteral(" /LOG=\"/l/r.log\""));
        // A quote inside the path would end the quoted part early and let the rest be read as more
        // arguments, so the path is refused with an exception instead of being escaped.
        QCOMPARE(MensagemDaFalha<EAtualizacaoInstalacaoErro>(
                     [] { MontarLinhaInstalador(CId, QStringLiteral("/l/\"x.log"), false); }),
                 QStringLiteral("O caminho do log da atualização é inválido."));
    }

    // One table for the installer's exit codes, the restore's included: the outcome, its message, what is
    // blocked and which release ends up installed. 194 is how a Linux installer says 3010.
    void CodigosDeSaida_data()
    {
        // QFETCH finds a column by the name and type of its variable, so a change here has to be
        // repeated in CodigosDeSaida. The value -1 in "restaurar" means that the recovery store
        // stays empty and no restore is expected to run.
        QTest::addColumn<int>("instalar");
        QTest::addColumn<bool>("instalarCopia");
        QTest::addColumn<int>("restaurar");
        QTest::addColumn<S>("situacao");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("bloqueio");
        QTest::addColumn<QString>("instalado");
        QTest::addColumn<quint32>("codigoRetorno");
        const QString antigo = TCenarioInstalacao::CAntigo;
        const QString novo = TCenarioInstalacao::CNovo;
        QTest::newRow("0: awaits confirmation")
            << 0 << true << -1 << S::arAguardandoConfirmacao
            << QStringLiteral("A atualização foi instalada e aguarda a confirmação do aplicativo.")
            << QString() << novo << 0U;
        // The old release is still the installed one here: the change only takes effect after the
        // restart. Nothing is blocked, and the message is that of 3010 although the process itself
        // ended with 194.
        QTest::newRow("194: restart")
            << 194 << true << -1 << S::arReinicioPendente
            << QStringLiteral("A atualização será concluída depois de reiniciar o Windows.") << QString()
            << antigo << 0U;
        // Codes 2 and 8 mean that the client was not touched, so there is no rollback, and the
        // package is not blocked: it may be tried again later. The code appears only in the
        // message and in CodigoInstalacao.
        QTest::newRow("2: unchanged")
            << 2 << true << -1 << S::arFalhouSemAlteracao
            << QStringLiteral("O instalador terminou antes de alterar o aplicativo, com código 2.")
            << QString() << antigo << 0U;
        QTest::newRow("8: unchanged")
            << 8 << true << -1 << S::arFalhouSemAlteracao
            << QStringLiteral("O instalador terminou antes de alterar o aplicativo, com código 8.")
            << QString() << antigo << 0U;
        QTest::newRow("5: restored") << 5 << true << 0 << S::arRetornoConcluido
                                     << QStringLiteral("A versão anterior foi restaurada.")
                                     << QStringLiteral("5") << antigo << 0U;
        // Exit code 0 is not enough to count as installed: this installer leaves the old
        // executable in place, the version does not match the manifest, and the engine rolls back.
        // The package is then blocked with the code that the installer returned, which is 0.
        QTest::newRow("0, wrong version: restored")
            << 0 << false << 0 << S::arRetornoConcluido << QStringLiteral("A versão anterior foi restaurada.")
            << QStringLiteral("0") << antigo << 0U;
        // The restore's 194 is reported as 3010 in CodigoRetorno, just as for an install, while
        // the blocked package keeps the install's code 5. The package is blocked even though the
        // rollback still waits for a restart.
        QTest::newRow("5, restore 194")
            << 5 << true << 194 << S::arRetornoPendenteReinicio
            << QStringLiteral("A recuperação será concluída depois de reiniciar o Windows.")
            << QStringLiteral("5") << antigo << 3010U;
        // The two codes must not be mixed up: 6 from the install goes to the block list, and 4
        // from the restore goes to CodigoRetorno and the message.
        QTest::newRow("6, restore 4") << 6 << true << 4 << S::arRetornoFalhou
                                      << QStringLiteral("O instalador de recuperação terminou com código 4.")
                                      << QStringLiteral("6") << antigo << 4U;
        // Nothing filled the recovery store: nothing runs to restore, and the result says so.
        QTest::newRow("5, empty store")
            << 5 << true << -1 << S::arRetornoFalhou
            << QStringLiteral("Não existe um instalador recuperável válido. O instalador recuperável não foi "
                              "encontrado. O instalador recuperável não foi encontrado.")
            << QStringLiteral("5") << antigo << 0U;
    }
    void CodigosDeSaida()
    {
        QFETCH(int, instalar);
        QFETCH(bool, instalarCopia);
        QFETCH(int, restaurar);
        QFETCH(S, situacao);
        QFETCH(QString, mensagem);
        QFETCH(QString, bloqueio);
        QFETCH(QString, instalado);
        QFETCH(quint32, codigoRetorno);
        TCenarioInstalacao cenario;
        // A restore runs the installer kept in the recovery store, so the store must be filled
        // before Instalar is called. Rows with -1 skip this, and "5, empty store" depends on that.
        if (restaurar >= 0)
            cenario.GuardarInstalacaoInicial();
        cenario.Roteiro(QStringLiteral("CODIGO_INSTALAR"), QString::number(instalar));
        cenario.Roteiro(QStringLiteral("CODIGO_RESTAURAR"), QString::number(restaurar));
        // An installer that fails has changed the client: it left the new release there.
        const bool alterou = instalar != 0 && restaurar >= 0;
        // The copy is removed first because QFile::copy does not overwrite an existing file. With
        // the new client in place, finding the old one afterwards proves that the restore ran and
        // did its work, not that nothing had happened.
        if (alterou)
            QVERIFY(QFile::remove(cenario.ExecutavelInstalado()) &&
                    QFile::copy(TCenarioInstalacao::CNovo, cenario.ExecutavelInstalado()));
        // With copying switched off the install ends with 0 but leaves the old client, which is
        // the wrong version. The restore does not need to copy either, since the old client is
        // already there.
        if (!instalarCopia) {
            cenario.Roteiro(QStringLiteral("NAO_COPIAR_INSTALAR"), QStringLiteral("1"));
            cenario.Roteiro(QStringLiteral("NAO_COPIAR_RESTAURAR"), QStringLiteral("1"));
        }
        // A restore that ends with 194 or 4 has not put the old client back, so the scripted one
        // must not copy it. The new client stays, and the check of the installed file below is
        // skipped for these rows.
        if (restaurar != 0 && restaurar >= 0)
            cenario.Roteiro(QStringLiteral("NAO_COPIAR_RESTAURAR"), QStringLiteral("1"));

        TAtualizacaoInstalacaoResultado resultado;
        Instalar(cenario.Configuracao, TCenarioInstalacao::ManifestoNovo(), cenario.Pacote(), resultado, CId);
        QCOMPARE(resultado.Mensagem, mensagem);
        QCOMPARE(resultado.Situacao, situacao);
        // The result holds the code as Windows defines it: 194 becomes 3010 because a Linux exit
        // status has only 8 bits and cannot carry 3010. Other codes pass unchanged.
        QCOMPARE(resultado.CodigoInstalacao, static_cast<quint32>(instalar == 194 ? 3010 : instalar));
        QCOMPARE(resultado.CodigoRetorno, codigoRetorno);
        // The flag is for a rollback that found nothing to run. It stays false when a kept
        // installer ran and failed, as in "6, restore 4", and when no rollback was needed, as in
        // "2: unchanged".
        QCOMPARE(resultado.SemInstaladorRecuperavel, restaurar < 0 && situacao == S::arRetornoFalhou);
        // Hash and code are written together: both are empty when nothing is blocked, and a
        // blocked row must name the hash of the new package, not that of the restored one.
        const auto [sha, codigo] = cenario.Falha();
        QCOMPARE(codigo, bloqueio);
        QCOMPARE(sha, bloqueio.isEmpty() ? QString() : TCenarioInstalacao::ManifestoNovo().Pacote.Sha256);
        // Left out when the installer changed the client and the restore did not finish, as for 5
        // then 194: the new client is still there, so the "instalado" column says nothing about
        // the file at that moment.
        if (restaurar == 0 || !alterou)
            QCOMPARE(TCenarioInstalacao::Conteudo(cenario.ExecutavelInstalado()),
                     TCenarioInstalacao::Conteudo(instalado));

        // The installer ran from the protected copy's folder with the exact switches and its log.
        const QString logs = cenario.PastaExecucao() + QStringLiteral("/logs/");
        // The record keeps the runs in order, so the whole list is compared: a second run, a
        // missing one or a run from another folder would all show here.
        QStringList esperado{QStringLiteral("cwd=") + cenario.PastaExecucao() +
                             QStringLiteral("/instaladores")};
        esperado += ArgumentosEsperados(QStringLiteral("/INSTALARATUALIZACAO="),
                                        logs + QStringLiteral("instalacao-") + CId + QStringLiteral(".log"));
        // The restore is a second run, started from the recovery folder and not from the
        // installers' folder, with its own key and its own log name, "retorno-" instead of
        // "instalacao-".
        if (restaurar >= 0 && situacao != S::arAguardandoConfirmacao) {
            esperado.append(QStringLiteral("cwd=") + cenario.PastaRecuperacao());
            esperado += ArgumentosEsperados(QStringLiteral("/RESTAURARVERSAO="),
                                            logs + QStringLiteral("retorno-") + CId + QStringLiteral(".log"));
        }
        QCOMPARE(cenario.Registro(), esperado);
        QCOMPARE(
            TCenarioInstalacao::Conteudo(logs + QStringLiteral("instalacao-") + CId + QStringLiteral(".log")),
            QByteArray("instalar\n"));
        // The protected copy is gone once it ran; the executors' lock stays, as every lock file does.
        QCOMPARE(QDir(cenario.PastaExecucao() + QStringLiteral("/instaladores"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("instalador.lock")});
    }

    // Root runs only what no other user could have put there or changed: the recovery store, the installers'
    // folder, the folders above them and the files run from them. Whatever is refused runs nothing.
    void SoRodaOQueOutroUsuarioNaoAltera_data()
    {
        using C = TCenarioInstalacao;
        QTest::addColumn<TCasoConfianca>("caso");
        // These helpers and texts are locals of this function, which has returned by the time a
        // row's Preparar runs. The rows that use them therefore capture by value with [=]; a
        // capture by reference would point at dead objects.
        const auto produto = [](C &c) {
            return c.Raiz.Caminho(QStringLiteral("Quelvora/Atualizacao/") + C::CProduto);
        };
        const auto instaladores = [](C &c) { return c.PastaExecucao() + QStringLiteral("/instaladores"); };
        // A failed QCOMPARE leaves only this lambda, and the row's Preparar would go on. That is
        // why the test function asks QTest::currentTestFailed() after Preparar.
        const auto modo = [](const QString &APasta, mode_t AModo) {
            QCOMPARE(::chmod(QFile::encodeName(APasta).constData(), AModo), 0);
        };
        const QString outroUsuario = QStringLiteral("pertence a outro usuário");
        const QString alteravel = QStringLiteral("outros usuários podem alterá-la");
        const QString semPar = QStringLiteral(" O instalador recuperável não foi encontrado.");
        const QString semValido = QStringLiteral("Não existe um instalador recuperável válido. ");

        // The unchanged scenario must be accepted. Without this row the refusals below could come
        // from the scenario itself, such as the place where its folders are made.
        QTest::newRow("store as kept") << TCasoConfianca{false, true, [](C &, QString &) {}};
        // A link above the storage root (a system's /var/run) is followed when it is the user's or root's.
        QTest::newRow("storage root through a link")
            << TCasoConfianca{false, true, [](C &c, QString &) {
                                  const QString link = c.Ambiente.Pasta(QStringLiteral("raiz"));
                                  QVERIFY(QFile::link(c.Raiz.Raiz(), link));
                                  // The storage root is held twice, in the configuration and in
                                  // its recovery part, and both have to go through the link. With
                                  // only one changed, part of the run would still use the direct
                                  // path.
                                  c.Configuracao.RaizArmazenamento = link;
                                  c.Configuracao.Recuperacao.RaizArmazenamento = link;
                              }};
        QTest::newRow("store of another user")
            << TCasoConfianca{true, true, [=](C &c, QString &ARecusa) {
                                  C::EntregarAOutroUsuario(c.PastaRecuperacao());
                                  ARecusa = C::PastaRecusada(c.PastaRecuperacao(), outroUsuario);
                              }};
        QTest::newRow("store's files of another user") << TCasoConfianca{
            true, true, [=](C &c, QString &ARecusa) {
                // Folder and backup names are left alone: only the pair in use is given away. The
                // expected text joins one reason for each pair, the owner of "atual" for the first
                // and a missing file for the backup, because a freshly filled store has no backup.
                for (const char *nome : {"/atual", "/recuperacao.ini"})
                    C::EntregarAOutroUsuario(c.PastaRecuperacao() + QLatin1String(nome));
                ARecusa = semValido +
                          C::ArquivoRecusado(c.PastaRecuperacao() + QStringLiteral("/atual"), outroUsuario) +
                          semPar;
            }};
        QTest::newRow("folder above the store of another user")
            << TCasoConfianca{true, true, [=](C &c, QString &ARecusa) {
                                  // lchown changes this one folder and nothing below it, so the
                                  // store keeps its own owner. The refusal must therefore come
                                  // from checking the folders above the store, which decide who
                                  // can rename or replace it.
                                  QCOMPARE(::lchown(QFile::encodeName(produto(c)).constData(),
                                                    C::COutroUsuario, C::COutroUsuario),
                                           0);
                                  ARecusa = C::PastaRecusada(produto(c), outroUsuario);
                              }};
        QTest::newRow("store writable by others")
            << TCasoConfianca{false, true, [=](C &c, QString &ARecusa) {
                                  modo(c.PastaRecuperacao(), 0777);
                                  ARecusa = C::PastaRecusada(c.PastaRecuperacao(), alteravel);
                              }};
        QTest::newRow("folder above the store writable by its group")
            << TCasoConfianca{false, true, [=](C &c, QString &ARecusa) {
                                  // Mode 0775 gives write access to the group but not to everyone
                                  // else, so this row breaks if only the last digit of the mode is
                                  // looked at.
                                  modo(produto(c), 0775);
                                  ARecusa = C::PastaRecusada(produto(c), alteravel);
                              }};
        QTest::newRow("store's installer is a link") << TCasoConfianca{
            false, true, [=](C &c, QString &ARecusa) {
                // The real installer is moved out and linked from its old name, so content, size
                // and hash still match the record. The link alone is the reason for the refusal.
                const QString atual = c.PastaRecuperacao() + QStringLiteral("/atual");
                const QString fora = c.Ambiente.Pasta(QStringLiteral("atual"));
                QVERIFY(QFile::rename(atual, fora) && QFile::link(fora, atual));
                ARecusa =
                    semValido + C::ArquivoRecusado(atual, QStringLiteral("é um link simbólico")) + semPar;
            }};
        QTest::newRow("store is a link") << TCasoConfianca{
            false, true, [](C &c, QString &ARecusa) {
                // The whole store is moved away intact and linked back. The message is a different
                // one from a linked file's, because the check here is that the resolved folder
                // still lies under the storage root.
                const QString fora = c.Ambiente.Pasta(QStringLiteral("recuperacao"));
                QVERIFY(QFile::rename(c.PastaRecuperacao(), fora) && QFile::link(fora, c.PastaRecuperacao()));
                ARecusa = QStringLiteral("A pasta de recuperação saiu da raiz permitida.");
            }};
        QTest::newRow("installers' folder made by another user")
            << TCasoConfianca{true, false, [=](C &c, QString &ARecusa) {
                                  // Made ahead of the install, so that the engine finds a folder
                                  // that already exists and has to check it instead of creating
                                  // its own.
                                  QVERIFY(QDir().mkpath(instaladores(c)));
                                  C::EntregarAOutroUsuario(instaladores(c));
                                  ARecusa = C::PastaRecusada(instaladores(c), outroUsuario);
                              }};
        QTest::newRow("installers' folder writable by others")
            << TCasoConfianca{false, false, [=](C &c, QString &ARecusa) {
                                  QVERIFY(QDir().mkpath(instaladores(c)));
                                  modo(instaladores(c), 0777);
                                  ARecusa = C::PastaRecusada(instaladores(c), alteravel);
                              }};
        QTest::newRow("installers' folder is a link") << TCasoConfianca{
            false, false, [=](C &c, QString &ARecusa) {
                // The link needs its parent folder to exist, hence the second mkpath. The target
                // is an ordinary folder, so only the link can be what is refused.
                const QString fora = c.Ambiente.Pasta(QStringLiteral("instaladores"));
                QVERIFY(QDir().mkpath(fora) && QDir().mkpath(c.PastaExecucao()) &&
                        QFile::link(fora, instaladores(c)));
                ARecusa = C::PastaRecusada(instaladores(c), QStringLiteral("é um link simbólico"));
            }};
        QTest::newRow("logs' folder is a link") << TCasoConfianca{
            false, false, [](C &c, QString &ARecusa) {
                // The logs' folder is checked as strictly as the one that installers run from: the
                // log is written by root, and through a link it would land in a folder of someone
                // else's choice.
                const QString fora = c.Ambiente.Pasta(QStringLiteral("logs"));
                const QString logs = c.PastaExecucao() + QStringLiteral("/logs");
                QVERIFY(QDir().mkpath(fora) && QDir().mkpath(c.PastaExecucao()) && QFile::link(fora, logs));
                ARecusa = C::PastaRecusada(logs, QStringLiteral("é um link simbólico"));
            }};
        QTest::newRow("channel folder writable by all")
            << TCasoConfianca{false, false, [=](C &c, QString &ARecusa) {
                                  // Nothing below the channel folder is made here: its own mode is
                                  // enough for the refusal. The next row differs only in the
                                  // sticky bit, 01777 against 0777, and is accepted, so the two
                                  // rows fix that border together.
                                  QVERIFY(QDir().mkpath(c.PastaExecucao()));
                                  modo(c.PastaExecucao(), 0777);
                                  ARecusa = C::PastaRecusada(c.PastaExecucao(), alteravel);
                              }};
        // The sticky bit keeps everyone from renaming or removing what others own in it.
        QTest::newRow("channel folder shared with the sticky bit")
            << TCasoConfianca{false, false, [=](C &c, QString &) {
                                  QVERIFY(QDir().mkpath(c.PastaExecucao()));
                                  modo(c.PastaExecucao(), 01777);
                              }};
    }
    void SoRodaOQueOutroUsuarioNaoAltera()
    {
        QFETCH(TCasoConfianca, caso);
        // Skipped here rather than in the table, so the rows that need root still appear as
        // skipped in the results of an ordinary user.
        if (caso.SomenteRoot && !EhAdministrador())
            QSKIP("Entregar arquivos a outro usuário exige direitos de administrador (root).");
        TCenarioInstalacao cenario;
        // Both codes are 0, so an installer that did run would succeed. An empty record can then
        // only mean that the engine refused before starting it.
        cenario.Roteiro(QStringLiteral("CODIGO_INSTALAR"), QStringLiteral("0"));
        cenario.Roteiro(QStringLiteral("CODIGO_RESTAURAR"), QStringLiteral("0"));
        // A restore needs a store to be refused: the one a fresh installation leaves.
        if (caso.Restaurar)
            cenario.GuardarInstalacaoInicial();
        QString recusa;
        caso.Preparar(cenario, recusa);
        // A failed check inside Preparar ends only that lambda. Without this test the case would
        // go on with storage that is half prepared and report a second, misleading failure.
        if (QTest::currentTestFailed())
            return;
        TAtualizacaoInstalacaoResultado resultado;
        if (caso.Restaurar) {
            // The two ways report a refusal differently: the restore puts it in the result, with
            // the situation arRetornoFalhou, while the install throws before any result counts.
            // Hence the separate checks in each branch.
            RestaurarEBloquear(cenario.Configuracao, TCenarioInstalacao::ManifestoNovo(), CId, resultado,
                               9002);
            QCOMPARE(resultado.Mensagem,
                     recusa.isEmpty() ? QStringLiteral("A versão anterior foi restaurada.") : recusa);
            QCOMPARE(resultado.Situacao, recusa.isEmpty() ? S::arRetornoConcluido : S::arRetornoFalhou);
        } else {
            QCOMPARE(MensagemDaFalha<EAtualizacaoInstalacaoErro>([&] {
                         Instalar(cenario.Configuracao, TCenarioInstalacao::ManifestoNovo(), cenario.Pacote(),
                                  resultado, CId);
                     }),
                     recusa.isEmpty() ? SemExcecao() : recusa);
        }
        // Refused and not run must go together: with a text in "recusa" the record is empty, and
        // without one the installer must have left its lines.
        QCOMPARE(cenario.Registro().isEmpty(), !recusa.isEmpty());
    }

    // The package lies in a folder every user writes to, so what root copies from it is only a regular file
    // of root or of the user who asked for the update, never through a link, never waiting on what lies
    // under the name and never past the manifest's size. Whatever is refused runs nothing and leaves no copy.
    void SoCopiaOPacoteEntregue_data()
    {
        using C = TCenarioInstalacao;
        QTest::addColumn<TCasoConfianca>("caso");
        // The package has to be removed first, because QFile::link does not replace an existing
        // file. A row that wants to link to a copy of the package must make that copy before
        // calling this.
        const auto porLink = [](C &c, const QString &AAlvo) {
            QVERIFY(QFile::remove(c.Pacote()) && QFile::link(AAlvo, c.Pacote()));
        };
        QTest::newRow("package as downloaded") << TCasoConfianca{false, false, [](C &, QString &) {}};
        QTest::newRow("link to a valid package")
            << TCasoConfianca{false, false, [=](C &c, QString &ARecusa) {
                                  const QString fora = c.Ambiente.Pasta(QStringLiteral("fora"));
                                  // The target holds the exact bytes of the package, so size and
                                  // hash would pass if the link were followed. That leaves the
                                  // link as the only ground for refusal.
                                  QVERIFY(QFile::copy(c.Pacote(), fora));
                                  porLink(c, fora);
                                  ARecusa =
                                      C::ArquivoRecusado(c.Pacote(), QStringLiteral("é um link simbólico"));
                              }};
        QTest::newRow("link to an endless device")
            << TCasoConfianca{false, false, [=](C &c, QString &ARecusa) {
                                  // Reading this device never reaches an end of file, so a copy
                                  // that followed the link and waited for the end would not
                                  // finish.
                                  porLink(c, QStringLiteral("/dev/zero"));
                                  ARecusa =
                                      C::ArquivoRecusado(c.Pacote(), QStringLiteral("é um link simbólico"));
                              }};
        // A FIFO with a writer that feeds it and ends only later: read as a file, it would be copied.
        QTest::newRow("FIFO fed by another process") << TCasoConfianca{
            false, false, [](C &c, QString &ARecusa) {
                const QByteArray fifo = QFile::encodeName(c.Pacote());
                QVERIFY(QFile::remove(c.Pacote()) && ::mkfifo(fifo.constData(), 0644) == 0);
                // On Linux, opening a FIFO with O_RDWR does not wait for the other side, so the
                // test can hold both ends without a reader. The 4096 bytes fit in the pipe's
                // buffer, and O_NONBLOCK makes the write fail instead of hanging should they not.
                const int escritor = ::open(fifo.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                QVERIFY(escritor >= 0);
                QCOMPARE(::write(escritor, QByteArray(4096, 'x').constData(), 4096), 4096);
                // The open descriptor keeps a reader from seeing the end of the file for one
                // second. The thread is detached and may outlive this function, so it takes the
                // descriptor by value and closes it itself.
                std::thread([escritor] {
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                    ::close(escritor);
                }).detach();
                ARecusa = C::ArquivoRecusado(c.Pacote(), QStringLiteral("não é um arquivo comum"));
            }};
        // The requester's own regular file that another process keeps feeding (as from /dev/zero, here up to
        // 16 MiB in a second): refused, nothing run and no copy left (that the copy reads at most one byte
        // past the manifest's size is tst_arquivo_atomico's copiaLimitada).
        QTest::newRow("package fed past the manifest's size") << TCasoConfianca{
            false, false, [](C &c, QString &ARecusa) {
                // Opened for appending, so the original bytes of the package stay at the start and
                // the file only grows. It remains a regular file with the same owner, which means
                // that the type and owner checks pass and the size has to stop it.
                const int escritor =
                    ::open(QFile::encodeName(c.Pacote()).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
                QVERIFY(escritor >= 0);
                const QByteArray bloco(64 * 1024, '\0');
                // This first block is written before the thread starts, so the file is already 64
                // KiB past its original size when the install begins. The result does not depend
                // on how soon the thread gets to run.
                QCOMPARE(::write(escritor, bloco.constData(), bloco.size()), ssize_t(bloco.size()));
                std::thread([escritor, bloco] {
                    // The loop has three ends: one second, 256 blocks (256 times 64 KiB is 16 MiB)
                    // or a write that falls short, as on a full disk. This bounds the disk space
                    // even if the install is slow.
                    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                    for (int blocos = 0; blocos < 256 && std::chrono::steady_clock::now() < fim &&
                                         ::write(escritor, bloco.constData(), bloco.size()) == bloco.size();
                         ++blocos)
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    ::close(escritor);
                }).detach();
                ARecusa = QStringLiteral("O tamanho do instalador é diferente do manifesto.");
            }};
        QTest::newRow("package of another user") << TCasoConfianca{
            true, false, [](C &c, QString &ARecusa) {
                // Only the owner changes; the bytes still match the manifest. The next row gives
                // the package to the same user but names that user as Solicitante, and there it is
                // accepted.
                C::EntregarAOutroUsuario(c.Pacote());
                ARecusa = C::ArquivoRecusado(c.Pacote(), QStringLiteral("pertence a outro usuário"));
            }};
        QTest::newRow("package of the user who asked")
            << TCasoConfianca{true, false, [](C &c, QString &) {
                                  C::EntregarAOutroUsuario(c.Pacote());
                                  c.Configuracao.Solicitante = C::COutroUsuario;
                              }};
    }
    void SoCopiaOPacoteEntregue()
    {
        QFETCH(TCasoConfianca, caso);
        if (caso.SomenteRoot && !EhAdministrador())
            QSKIP("Entregar arquivos a outro usuário exige direitos de administrador (root).");
        TCenarioInstalacao cenario;
        cenario.Roteiro(QStringLiteral("CODIGO_INSTALAR"), QStringLiteral("0"));
        QString recusa;
        caso.Preparar(cenario, recusa);
        if (QTest::currentTestFailed())
            return;
        TAtualizacaoInstalacaoResultado resultado;
        // SemExcecao() stands for a call that threw nothing, so one comparison covers both
        // accepted and refused rows, and an accepted row that throws shows its message in the
        // failure.
        QCOMPARE(MensagemDaFalha<EAtualizacaoInstalacaoErro>([&] {
                     Instalar(cenario.Configuracao, TCenarioInstalacao::ManifestoNovo(), cenario.Pacote(),
                              resultado, CId);
                 }),
                 recusa.isEmpty() ? SemExcecao() : recusa);
        QCOMPARE(cenario.Registro().isEmpty(), !recusa.isEmpty());
        // Checked for refused rows as well: a copy that was begun and then given up, as with the
        // package that is too long, must be removed before the exception leaves Instalar. The lock
        // file is expected to remain.
        QCOMPARE(QDir(cenario.PastaExecucao() + QStringLiteral("/instaladores"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("instalador.lock")});
    }

    // An executor killed while its installer ran left its copy, as large as a package: the next install
    // removes it. While another executor installs, its copy stays and this one stops before running anything.
    void CopiasAbandonadasRemovidas()
    {
        TCenarioInstalacao cenario;
        cenario.Roteiro(QStringLiteral("CODIGO_INSTALAR"), QStringLiteral("0"));
        const QString instaladores = cenario.PastaExecucao() + QStringLiteral("/instaladores");
        QVERIFY(QDir().mkpath(instaladores));
        // The id in this name is not CId, so the cleanup cannot depend on the copy carrying the id
        // of the current run. It has to find leftovers by the form of their names.
        const QString copia =
            instaladores + QStringLiteral("/instalador.0b6f3c1e-5d2a-4f7e-9c8b-1a2b3c4d5e6f.tmp");
        TAtualizacaoInstalacaoResultado resultado;
        const auto instalar = [&] {
            Instalar(cenario.Configuracao, TCenarioInstalacao::ManifestoNovo(), cenario.Pacote(), resultado,
                     CId);
        };
        {
            // Stands for another executor at work: the lock lasts until the end of this block. It
            // needs a name, because an unnamed object would be destroyed, and the lock released,
            // in the same statement.
            const TBloqueioArquivo outroExecutor(instaladores + QStringLiteral("/instalador"));
            EscreverArquivoAtomico(copia, TCenarioInstalacao::Conteudo(TCenarioInstalacao::CNovo), {}, 0700);
            QCOMPARE(
                MensagemDaFalha<EAtualizacaoInstalacaoErro>(instalar),
                QStringLiteral("Outra atualização está sendo instalada neste computador. Aguarde a conclusão "
                               "e tente novamente."));
            // The order inside Instalar matters: the lock must be taken before leftovers are
            // removed. Cleaning first would delete the installer that the other executor is
            // running.
            QVERIFY(QFile::exists(copia));
            QVERIFY(cenario.Registro().isEmpty());
        }
        // That executor was killed: its copy stays until the next install.
        QVERIFY(QFile::exists(copia));
        // Called without MensagemDaFalha, since nothing may be thrown now that the lock is free.
        // The abandoned copy must be gone afterwards, and this run's own copy as well, which
        // leaves only the lock file.
        instalar();
        QCOMPARE(resultado.Situacao, S::arAguardandoConfirmacao);
        QCOMPARE(QDir(instaladores)
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("instalador.lock")});
    }

    // The list of failed packages is read before anything else, whatever the case of the hash it holds.
    void PacoteBloqueadoNaoRoda()
    {
        TCenarioInstalacao cenario;
        const TAtualizacaoManifesto manifesto = TCenarioInstalacao::ManifestoNovo();
        // Blocked with an upper-case hash and read back in lower case, as the manifest has it. If
        // the two forms were not brought together, the comparison would miss and the package would
        // run again.
        BloquearPacote(cenario.Configuracao, manifesto.Pacote.Sha256.toUpper(), 9001);
        QCOMPARE(cenario.Falha().first, manifesto.Pacote.Sha256);
        // The list is written to a temporary name and then renamed, so no such file may be left
        // once the call has returned.
        QVERIFY(!QFile::exists(cenario.PastaExecucao() + QStringLiteral("/falha.ini.tmp")));
        TAtualizacaoInstalacaoResultado resultado;
        QCOMPARE(MensagemDaFalha<EAtualizacaoInstalacaoErro>([&] {
                     // The package path does not exist, on purpose: getting the message about the
                     // earlier failure, and not one about a missing file, proves that the list is
                     // checked before the package is opened.
                     Instalar(cenario.Configuracao, manifesto, QStringLiteral("/nao/existe"), resultado, CId);
                 }),
                 QStringLiteral("Este pacote falhou anteriormente e não será repetido automaticamente."));
        QVERIFY(cenario.Registro().isEmpty());
    }

    // Only a list the updater (root) wrote blocks a package: one another user put in the shared channel
    // folder is ignored, and the package installs; the next failure replaces it.
    void SoBloqueiaAListaDoAtualizador_data()
    {
        QTest::addColumn<bool>("outroUsuario");
        QTest::newRow("the updater's list") << false;
        QTest::newRow("planted by another user") << true;
    }
    void SoBloqueiaAListaDoAtualizador()
    {
        QFETCH(bool, outroUsuario);
        if (outroUsuario && !EhAdministrador())
            QSKIP("Entregar arquivos a outro usuário exige direitos de administrador (root).");
        TCenarioInstalacao cenario;
        cenario.Roteiro(QStringLiteral("CODIGO_INSTALAR"), QStringLiteral("0"));
        const TAtualizacaoManifesto manifesto = TCenarioInstalacao::ManifestoNovo();
        BloquearPacote(cenario.Configuracao, manifesto.Pacote.Sha256, 9001);
        const QString lista = cenario.PastaExecucao() + QStringLiteral("/falha.ini");
        if (outroUsuario) {
            // The list is written by the updater first and only then changes owner, so its content
            // is valid and names this very package. The owner is the only thing that differs
            // between the two rows.
            TCenarioInstalacao::EntregarAOutroUsuario(lista);
            // Has to be registered before the install that logs the warning. It is also a check:
            // Qt Test fails the case if the announced message does not arrive.
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(QStringLiteral("Ignorado: ") +
                                            TCenarioInstalacao::ArquivoRecusado(
                                                lista, QStringLiteral("pertence a outro usuário"))));
        }
        TAtualizacaoInstalacaoResultado resultado;
        QCOMPARE(MensagemDaFalha<EAtualizacaoInstalacaoErro>(
                     [&] { Instalar(cenario.Configuracao, manifesto, cenario.Pacote(), resultado, CId); }),
                 outroUsuario ? SemExcecao()
                              : QStringLiteral(
                                    "Este pacote falhou anteriormente e não será repetido automaticamente."));
        QCOMPARE(cenario.Registro().isEmpty(), !outroUsuario);
        if (!outroUsuario)
            return;
        // The other user's file is still in place at this point. A new failure must replace it, so
        // that reading the list gives this hash and the code 5 and nothing of the ignored content.
        BloquearPacote(cenario.Configuracao, QString(64, u'a'), 5);
        QCOMPARE(cenario.Falha(), (std::pair{QString(64, u'a'), QStringLiteral("5")}));
    }

    // In these cases Instalar throws before an installer starts. Each row changes one thing and
    // leaves the others valid, so the expected message can come from one check only.
    void ErrosAntesDoInstalador_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("outroProduto");
        QTest::addColumn<bool>("pacoteAlterado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("bad id") << QStringLiteral("{") + CId + QStringLiteral("}") << false << false
                                << QStringLiteral("O identificador da execução da atualização é inválido.");
        QTest::newRow("other product")
            << CId << true << false << QStringLiteral("O pacote não pertence a esta instalação.");
        QTest::newRow("changed package")
            << CId << false << true << QStringLiteral("O SHA-256 do instalador é diferente do manifesto.");
    }
    void ErrosAntesDoInstalador()
    {
        QFETCH(QString, id);
        QFETCH(bool, outroProduto);
        QFETCH(bool, pacoteAlterado);
        QFETCH(QString, mensagem);
        TCenarioInstalacao cenario;
        TAtualizacaoManifesto manifesto = TCenarioInstalacao::ManifestoNovo();
        if (outroProduto)
            manifesto.Produto = QStringLiteral("outro-produto");
        if (pacoteAlterado) {
            QByteArray bytes = TCenarioInstalacao::Conteudo(cenario.Pacote());
            // Flipping the lowest bit of the last byte keeps the length the same: 0x41 would
            // become 0x40. The size check then passes, and the hash is what has to notice the
            // change.
            bytes[bytes.size() - 1] = static_cast<char>(bytes.back() ^ 1);
            EscreverArquivoAtomico(cenario.Pacote(), bytes, {}, 0755);
        }
        TAtualizacaoInstalacaoResultado resultado;
        QCOMPARE(MensagemDaFalha<EAtualizacaoInstalacaoErro>(
                     [&] { Instalar(cenario.Configuracao, manifesto, cenario.Pacote(), resultado, id); }),
                 mensagem);
        QVERIFY(cenario.Registro().isEmpty());
    }

    // "atual" holds the confirmed release's installer, byte for byte, in a folder only we may enter.
    void RecuperacaoGuardadaEProtegida()
    {
        TCenarioInstalacao cenario;
        // Stored into an empty recovery folder, so no backup pair comes into play and the listing
        // below must show exactly the installer and its record, without temporary files.
        GuardarInstaladorRecuperavel(cenario.Configuracao, TCenarioInstalacao::ManifestoNovo(),
                                     cenario.Pacote());
        const QString pasta = cenario.PastaRecuperacao();
        QCOMPARE(TCenarioInstalacao::Conteudo(pasta + QStringLiteral("/atual")),
                 TCenarioInstalacao::Conteudo(cenario.Pacote()));
        QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("atual"), QStringLiteral("recuperacao.ini")}));
        // The keyword "struct" is needed because a function has the same name. The braces set all
        // fields to zero.
        struct stat dados
        {
        };
        QCOMPARE(::stat(QFile::encodeName(pasta).constData(), &dados), 0);
        // The mask drops the file type and the special bits that st_mode also carries and leaves
        // the permissions: 0700 is full access for the owner and none for group or others.
        QCOMPARE(dados.st_mode & 0777, 0700U);
        const TAtualizacaoInstaladorRecuperacaoPacote pacote =
            CarregarInstaladorRecuperavel(cenario.Configuracao.Recuperacao);
        QCOMPARE(pacote.VersaoPublica, QStringLiteral("0.2.1"));
        QCOMPARE(pacote.Build, 4);

        // The product is checked before anything is stored. The message is the general one for a
        // store that failed, followed by the particular reason.
        TAtualizacaoManifesto outro = TCenarioInstalacao::ManifestoNovo();
        outro.Produto = QStringLiteral("outro");
        QCOMPARE(MensagemDaFalha<EAtualizacaoInstaladorRecuperacaoInvalido>(
                     [&] { GuardarInstaladorRecuperavel(cenario.Configuracao, outro, cenario.Pacote()); }),
                 QStringLiteral("Não foi possível guardar o instalador recuperável: O pacote confirmado não "
                                "pertence a esta instalação."));
    }

    // A damaged "atual" falls back to the backup pair; an upper-case SHA-256 is read lowered; a record beside
    // the backup of its own installer (a store stopped between its two renames by an earlier version) still
    // loads; nothing valid gives both reasons.
    void CarregarRecuperacao()
    {
        TCenarioInstalacao cenario;
        cenario.GuardarInstalacaoInicial();
        const QString pasta = cenario.PastaRecuperacao();
        const QString ini = pasta + QStringLiteral("/recuperacao.ini");
        QByteArray registro = TCenarioInstalacao::Conteudo(ini);
        // Only the hash of this manifest is used, so the empty version and the build 0 have no
        // effect.
        const QString sha = TCenarioInstalacao::Manifesto(TCenarioInstalacao::CAntigo, {}, 0).Pacote.Sha256;
        // Puts the same hash in the record in upper case. The loaded package must give it in lower
        // case, the form in which it is compared with the hash computed from the file.
        registro.replace(sha.toLatin1(), sha.toUpper().toLatin1());
        EscreverArquivoAtomico(ini, registro);
        QCOMPARE(CarregarInstaladorRecuperavel(cenario.Configuracao.Recuperacao).Sha256, sha);

        // Now the record has its normal name while its installer is found only under the backup
        // name. No record exists under a backup name, so the loader has to try the current record
        // with the other file.
        QVERIFY(QFile::rename(pasta + QStringLiteral("/atual"), pasta + QStringLiteral("/atual.bak")));
        QCOMPARE(CarregarInstaladorRecuperavel(cenario.Configuracao.Recuperacao).Caminho,
                 pasta + QStringLiteral("/atual.bak"));
        // Builds a store with two full pairs, both of the old release, and then damages the
        // current installer. Without the copy of the record, this would be the previous case
        // again.
        QVERIFY(QFile::copy(pasta + QStringLiteral("/atual.bak"), pasta + QStringLiteral("/atual")));
        QVERIFY(QFile::copy(ini, ini + QStringLiteral(".bak")));
        EscreverArquivoAtomico(pasta + QStringLiteral("/atual"), "danificado");
        const TAtualizacaoInstaladorRecuperacaoPacote pacote =
            CarregarInstaladorRecuperavel(cenario.Configuracao.Recuperacao);
        QCOMPARE(pacote.Caminho, pasta + QStringLiteral("/atual.bak"));

        // With the backup installer gone both attempts fail, and the message gives the reasons in
        // the order tried: the damaged "atual" has the wrong size, because the size is checked
        // before the hash, and the backup file is missing.
        QVERIFY(QFile::remove(pasta + QStringLiteral("/atual.bak")));
        QCOMPARE(MensagemDaFalha<EAtualizacaoInstaladorRecuperacaoInvalido>(
                     [&] { CarregarInstaladorRecuperavel(cenario.Configuracao.Recuperacao); }),
                 QStringLiteral("Não existe um instalador recuperável válido. O tamanho do instalador é "
                                "diferente do manifesto. O instalador recuperável não foi encontrado."));
    }

    // The Linux release installer installs the client it carries by the switches the engine passes, writes
    // its log, and is kept and run again for a restore; without its folder it changes nothing and says 2.
    void InstaladorLinuxDaVersao()
    {
        TCenarioInstalacao cenario;
        const auto apontarPasta = [&cenario](const QString &APasta) {
            cenario.ApontarPastaInstalacao(APasta);
        };
        const QString pacote = QStringLiteral(QUELVORA_PACOTE_LINUX);
        // The manifest describes the real package with the version and build of this project. They
        // must match those in the client that it carries, or the engine would take the install for
        // a wrong version and roll back.
        const TAtualizacaoManifesto manifesto = TCenarioInstalacao::Manifesto(
            pacote, QStringLiteral(QUELVORA_VERSAO_PROJETO), QUELVORA_BUILD_PROJETO);
        const QByteArray cliente = TCenarioInstalacao::Conteudo(QStringLiteral(QUELVORA_CLIENTE));

        // Points the installer at a folder that does not exist. It then ends with code 2, which
        // the engine treats as a client that was not touched.
        apontarPasta(cenario.Ambiente.Pasta(QStringLiteral("nao-existe")));
        TAtualizacaoInstalacaoResultado resultado;
        Instalar(cenario.Configuracao, manifesto, pacote, resultado, CId);
        QCOMPARE(resultado.Mensagem,
                 QStringLiteral("O instalador terminou antes de alterar o aplicativo, com código 2."));

        apontarPasta(cenario.PastaInstalacao());
        // The same package with the same hash may run again because an end with code 2 does not
        // block it. If it did, this call would throw the message about an earlier failure.
        Instalar(cenario.Configuracao, manifesto, pacote, resultado, CId);
        QCOMPARE(resultado.Mensagem,
                 QStringLiteral("A atualização foi instalada e aguarda a confirmação do aplicativo."));
        QCOMPARE(TCenarioInstalacao::Conteudo(cenario.ExecutavelInstalado()), cliente);
        const QString log =
            cenario.PastaExecucao() + QStringLiteral("/logs/instalacao-") + CId + QStringLiteral(".log");
        QVERIFY(TCenarioInstalacao::Conteudo(log).contains("Aplicativo instalado em"));

        GuardarInstaladorRecuperavel(cenario.Configuracao, manifesto, pacote);
        // Another client is put in place first, since the installed one already equals "cliente":
        // without this step the last comparison would hold even if the restore did nothing.
        QVERIFY(QFile::remove(cenario.ExecutavelInstalado()) &&
                QFile::copy(TCenarioInstalacao::CNovo, cenario.ExecutavelInstalado()));
        RestaurarEBloquear(cenario.Configuracao, manifesto, CId, resultado, 9001);
        QCOMPARE(resultado.Mensagem, QStringLiteral("A versão anterior foi restaurada."));
        QCOMPARE(TCenarioInstalacao::Conteudo(cenario.ExecutavelInstalado()), cliente);
    }

    // A rollback ordered from outside restores the stored release and blocks the package with its code.
    void RestaurarEBloquearComCodigo()
    {
        TCenarioInstalacao cenario;
        cenario.GuardarInstalacaoInicial();
        // With no executable left, the file found at the end can only have come from the restore.
        QVERIFY(QFile::remove(cenario.ExecutavelInstalado()));
        cenario.Roteiro(QStringLiteral("CODIGO_RESTAURAR"), QStringLiteral("0"));
        TAtualizacaoInstalacaoResultado resultado;
        RestaurarEBloquear(cenario.Configuracao, TCenarioInstalacao::ManifestoNovo(), CId, resultado, 9002);
        QCOMPARE(resultado.Mensagem, QStringLiteral("A versão anterior foi restaurada."));
        QCOMPARE(resultado.Situacao, S::arRetornoConcluido);
        // No installer ran here, so CodigoInstalacao takes the code given by the caller, and the
        // same 9002 goes to the list of blocked packages.
        QCOMPARE(resultado.CodigoInstalacao, 9002U);
        QCOMPARE(cenario.Falha().second, QStringLiteral("9002"));
        QCOMPARE(TCenarioInstalacao::Conteudo(cenario.ExecutavelInstalado()),
                 TCenarioInstalacao::Conteudo(TCenarioInstalacao::CAntigo));
        QString motivo;
        // The old release is back, so the question whether the new one is installed must be
        // answered with no, and the reason given must be the version and not a missing file.
        QVERIFY(!VersaoNovaInstalada(cenario.Configuracao, TCenarioInstalacao::ManifestoNovo(), motivo));
        QCOMPARE(motivo, QStringLiteral("A versão do produto no executável é diferente da esperada."));
    }

    // A process killed right after any step of the store (by SIGKILL, in a child process) leaves a store that
    // loads a whole pair, the confirmed release's once its record is in place and the previous one before,
    // and restores it. "completed" is the store that was not interrupted.
    void GuardaInterrompidaEmCadaPasso_data()
    {
        // Step 6 is the turning point, because it puts the new record in place. After step 5
        // "atual" is already the new installer, but the record still describes the old one, so the
        // old pair has to load through atual.bak, which step 2 created. Hence "nova" is true from
        // 6 on.
        QTest::addColumn<int>("passo");
        QTest::addColumn<bool>("nova");
        // The names follow the order of the steps and are read with passo - 1, so there must be as
        // many as CPassosGuarda: a step added to the store needs a name here and a new look at the
        // limit of 6.
        const char *nomes[] = {"atual.bak removed",
                               "atual linked to atual.bak",
                               "recuperacao.ini.bak removed",
                               "recuperacao.ini linked to .bak",
                               "atual.tmp renamed to atual",
                               "recuperacao.ini.tmp renamed",
                               "atual.bak removed at the end",
                               "recuperacao.ini.bak removed at the end"};
        for (int passo = 1; passo <= CPassosGuarda; ++passo)
            QTest::newRow(nomes[passo - 1]) << passo << (passo >= 6);
        QTest::newRow("completed") << 0 << true;
    }
    void GuardaInterrompidaEmCadaPasso()
    {
        QFETCH(int, passo);
        QFETCH(bool, nova);
        TCenarioInstalacao cenario;
        cenario.GuardarInstalacaoInicial();
        // The store runs in a separate process because the kill would otherwise end the test
        // program itself. The last argument is the step after which it dies, and 0 lets it finish.
        QProcess guarda;
        guarda.start(TCenarioInstalacao::CNovo,
                     {QStringLiteral("guardar"), cenario.Pacote(), QStringLiteral("0.2.1"),
                      QStringLiteral("4"), QString::number(passo)});
        QVERIFY(guarda.waitForFinished(60000));
        // Compared before the exit status, so that an error message of the child appears in the
        // failure instead of a bare difference in status.
        QCOMPARE(guarda.readAllStandardError(), QByteArray());
        // QProcess reports a process ended by a signal as CrashExit. This makes sure that the kill
        // did happen: a child that finished normally would leave a complete store and the row
        // would test nothing.
        QCOMPARE(guarda.exitStatus(), passo > 0 ? QProcess::CrashExit : QProcess::NormalExit);

        const QString esperado = nova ? TCenarioInstalacao::CNovo : TCenarioInstalacao::CAntigo;
        const TAtualizacaoInstaladorRecuperacaoPacote pacote =
            CarregarInstaladorRecuperavel(cenario.Configuracao.Recuperacao);
        // Version and content are checked together: a record of one release beside the installer
        // of the other would be half of each pair, and that is what the order of the steps must
        // prevent.
        QCOMPARE(pacote.VersaoPublica, nova ? QStringLiteral("0.2.1") : QStringLiteral("0.2.0"));
        QCOMPARE(TCenarioInstalacao::Conteudo(pacote.Caminho), TCenarioInstalacao::Conteudo(esperado));

        QVERIFY(QFile::remove(cenario.ExecutavelInstalado()));
        cenario.Roteiro(QStringLiteral("CODIGO_RESTAURAR"), QStringLiteral("0"));
        TAtualizacaoInstalacaoResultado resultado;
        RestaurarEBloquear(cenario.Configuracao, TCenarioInstalacao::ManifestoNovo(), CId, resultado, 9001);
        QCOMPARE(resultado.Mensagem, QStringLiteral("A versão anterior foi restaurada."));
        QCOMPARE(TCenarioInstalacao::Conteudo(cenario.ExecutavelInstalado()),
                 TCenarioInstalacao::Conteudo(esperado));

        // The next store starts from whatever the interrupted one left and ends with one pair.
        int ultimo = 0;
        // The hook is told the number of each step as it is done, so "ultimo" ends with the last
        // one. It holds a reference to a local variable and must be taken off before this function
        // returns, or a store in a later test would write through it.
        DefinirPassoGuardaRecuperacao([&ultimo](int APasso) { ultimo = APasso; });
        GuardarInstaladorRecuperavel(cenario.Configuracao, TCenarioInstalacao::ManifestoNovo(),
                                     cenario.Pacote());
        DefinirPassoGuardaRecuperacao({});
        QCOMPARE(QDir(cenario.PastaRecuperacao()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("atual"), QStringLiteral("recuperacao.ini")}));
        // Checked for the uninterrupted row only: there the store holds one clean pair, the
        // condition that CPassosGuarda is defined for. After a kill, leftovers may change which
        // steps are needed.
        if (passo == 0)
            QCOMPARE(ultimo, CPassosGuarda);
    }

    // A person installs the release with its Linux release package: the installer keeps itself in the
    // recovery store, so the first update, whose new client does not confirm, rolls back to this release.
    void PrimeiraAtualizacaoAposInstalacaoInicialVolta()
    {
        TCenarioInstalacao cenario;
        // Returns the path of the release package that it ran, which is compared with the store
        // below. An empty path means that the installation did not work, and the rest of the test
        // would have nothing to compare.
        const QString pacote = cenario.InstalarPeloInstaladorDaVersao();
        QVERIFY(!pacote.isEmpty());
        QCOMPARE(TCenarioInstalacao::Conteudo(cenario.ExecutavelInstalado()),
                 TCenarioInstalacao::Conteudo(TCenarioInstalacao::CAntigo));
        // The store keeps the package itself and not the client that it installed: a rollback runs
        // this file again with the restore key, so it has to be the whole installer.
        QCOMPARE(TCenarioInstalacao::Conteudo(cenario.PastaRecuperacao() + QStringLiteral("/atual")),
                 TCenarioInstalacao::Conteudo(pacote));
        QVERIFY(TCenarioInstalacao::Conteudo(cenario.Ambiente.Pasta(QStringLiteral("inicial.log")))
                    .contains("Instalador guardado para recuperação."));

        // Only the install gets a scripted code, as the new package is the scripted one. The
        // restore further down runs the release package kept in the store.
        cenario.Roteiro(QStringLiteral("CODIGO_INSTALAR"), QStringLiteral("0"));
        TAtualizacaoInstalacaoResultado resultado;
        Instalar(cenario.Configuracao, TCenarioInstalacao::ManifestoNovo(), cenario.Pacote(), resultado, CId);
        QCOMPARE(resultado.Situacao, S::arAguardandoConfirmacao);
        // Makes sure that the new client really took the place of the old one, so that finding the
        // old one after the rollback means something.
        QCOMPARE(TCenarioInstalacao::Conteudo(cenario.ExecutavelInstalado()),
                 TCenarioInstalacao::Conteudo(TCenarioInstalacao::CNovo));
        // What the executor does when the new client does not confirm its start.
        RestaurarEBloquear(cenario.Configuracao, TCenarioInstalacao::ManifestoNovo(), CId, resultado, 9001);
        QCOMPARE(resultado.Mensagem, QStringLiteral("A versão anterior foi restaurada."));
        QCOMPARE(resultado.Situacao, S::arRetornoConcluido);
        QCOMPARE(TCenarioInstalacao::Conteudo(cenario.ExecutavelInstalado()),
                 TCenarioInstalacao::Conteudo(TCenarioInstalacao::CAntigo));
        QCOMPARE(cenario.Falha().second, QStringLiteral("9001"));
    }
};

} // namespace tst_instalacao

// Entry point for the program that runs the test groups. The arguments go on to Qt Test, so its
// own options, such as the name of a single test, work here; the result is 0 when no test failed.
int ExecutarTestesInstalacao(int argc, char **argv)
{
    using namespace tst_instalacao;
    TTesteInstalacao teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_instalacao.moc"
