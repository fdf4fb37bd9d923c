/*
 * Tests the functions that split and build command lines, start programs (plain, elevated, as the
 * desktop user, detached) and follow or close a running one. Most starts run the program in
 * CAuxiliar, whose first argument picks its job: "sonda" writes its working folder and arguments
 * to a file that LinhasDe reads back, "aguardar" stays alive until asked to end. A start reports
 * through a result record, so tests check its fields, while bad input to the other functions is
 * checked by the message of the exception it raises.
 */
#include "framework/base/arquivo_atomico.h"
#include "platform/evento_nomeado.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/processo_filho.h"
#include "tests/update-client/ambiente_atualizacao.h"
#include "updater/processos_atualizador.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tst_processos_atualizador {

namespace {

// QStringLiteral takes only a string literal, so the build must define the macro as a quoted path
// to the helper program.
const QString CAuxiliar = QStringLiteral(QUELVORA_AUXILIAR_ANTIGO);

// Writes an executable shell script standing for the elevation helper.
QString EscreverAuxiliarElevacao(const QString &APasta, const QByteArray &ACorpo)
{
    const QString caminho = APasta + QStringLiteral("/pkexec-teste");
    // The mode needs the execute bits because the file is run as a program. The body follows the
    // shebang line, so "exit 126" becomes a script that only ends with that code.
    EscreverArquivoAtomico(caminho, "#!/bin/sh\n" + ACorpo + '\n', {}, 0755);
    return caminho;
}

QStringList LinhasDe(const QString &AArquivo)
{
    QFile arquivo(AArquivo);
    // A file that cannot be opened gives an empty list, so a probe that wrote nothing shows up as
    // a failed comparison in the test.
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(arquivo.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The elevation helper goes back to the default whatever the test did.
struct TElevacaoRestaurada
{
    // A failed QCOMPARE or QVERIFY returns from the test function at once, so the reset sits in a
    // destructor, which runs on that path too.
    ~TElevacaoRestaurada() { DefinirProgramaElevacao({}); }
};

} // namespace

// QTest runs the private slots as tests; a slot ending in _data fills the table over which its
// partner runs, once per row. Q_OBJECT in a .cpp file also needs the .moc include at the end.
class TTesteProcessosAtualizador final : public QObject
{
    Q_OBJECT

private slots:
    void DividirLinhaComando_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("blanks and tabs")
            << QStringLiteral("  a\tb  c ") << QStringList{u"a"_s, u"b"_s, u"c"_s};
        // Quotes may open in the middle of an argument: they protect the blank inside and are then
        // dropped, while the text before them stays attached.
        QTest::newRow("quoted blank")
            << QStringLiteral("/LOG=\"/a b/x.log\" z") << QStringList{u"/LOG=/a b/x.log"_s, u"z"_s};
        // A pair of quotes with nothing inside still counts as an argument, so the list has two
        // items, the first one empty.
        QTest::newRow("empty quotes") << QStringLiteral("\"\" x") << QStringList{u""_s, u"x"_s};
        // A backslash before a quote makes it an ordinary character: a\"b is the single argument
        // a"b and no quoted part begins.
        QTest::newRow("escaped quote") << QStringLiteral("a\\\"b") << QStringList{u"a\"b"_s};
        // Two backslashes before a quote give one backslash and leave the quote its closing role,
        // so b becomes a second argument.
        QTest::newRow("even backslashes") << QStringLiteral("\"a\\\\\" b") << QStringList{u"a\\"_s, u"b"_s};
        // Backslashes that no quote follows stand for themselves, which keeps Windows paths whole.
        QTest::newRow("plain backslashes") << QStringLiteral("c:\\x\\y") << QStringList{u"c:\\x\\y"_s};
        QTest::newRow("nothing") << QString() << QStringList{};
    }
    void DividirLinhaComando()
    {
        QFETCH(QString, linha);
        QFETCH(QStringList, argumentos);
        // The leading :: is needed because this slot has the same name as the function under test
        // and would hide it.
        QCOMPARE(::DividirLinhaComando(linha), argumentos);
    }

    void MontarLinhaComandoRecusaAspasENul()
    {
        // The program is put in quotes even when it has no blank, and the arguments follow
        // untouched after one blank. With no arguments, as in the next check, no trailing blank is
        // left.
        QCOMPARE(MontarLinhaComando(QStringLiteral("/a b/x"), QStringLiteral("/Y=1")),
                 QStringLiteral("\"/a b/x\" /Y=1"));
        QCOMPARE(MontarLinhaComando(QStringLiteral("/x"), QString()), QStringLiteral("\"/x\""));
        // A quote inside the program path would end its quoted part early, and a NUL would cut the
        // text wherever a C string is expected. QString(QChar(0)) is a string of length one, not
        // an empty one.
        for (const auto &[executavel, argumentos] : {std::pair{QStringLiteral("/a\"b"), QString()},
                                                     std::pair{QStringLiteral("/x"), QString(QChar(0))}})
            QCOMPARE(MensagemDaFalha<EAtualizacaoWindowsProcessoErro>(
                         [&] { MontarLinhaComando(executavel, argumentos); }),
                     QStringLiteral("Os dados para iniciar o processo são inválidos."));
    }

    // The child gets its arguments split as Windows splits them, the given working folder, and none of our
    // descriptors: neither one a library left inheritable nor a named event we hold.
    void InicioSemVazarDescritores()
    {
        TAmbienteAtualizacao ambiente;
        const QString saida = ambiente.Pasta(QStringLiteral("sonda.txt"));
        // Opened without O_CLOEXEC on purpose: the descriptor would survive into the child unless
        // the start itself keeps it out.
        const int vazado = ::open("/dev/null", O_RDONLY);
        // Descriptors 0 to 2 are the standard streams, so only a higher number can show a leak.
        // The check also catches a failed open, which gives -1.
        QVERIFY(vazado > 2);
        const auto evento = TEventoNomeado::Criar(QStringLiteral("Local\\Teste.Vazamento"));
        TAtualizacaoWindowsProcessoInicioResultado resultado;
        // The output path is quoted so that it stays one argument even when the temporary folder
        // has a blank in its name.
        IniciarProcesso(CAuxiliar, QStringLiteral("sonda \"") + saida + QStringLiteral("\" \"a b\" c"),
                        ambiente.Pasta(QStringLiteral("programa")), resultado);
        ::close(vazado);
        QVERIFY2(resultado.Iniciado, qPrintable(resultado.Erro));
        // The output file is read only after the probe has ended, so it is complete by then.
        QVERIFY(resultado.Handle->Aguardar(-1));
        QCOMPARE(resultado.Handle->CodigoSaida(), 0U);
        QCOMPARE(resultado.Id, static_cast<quint32>(resultado.Handle->Id()));
        // The whole list is compared, so any further line from the probe fails the test, not just
        // a wrong argument or folder.
        QCOMPARE(LinhasDe(saida),
                 (QStringList{QStringLiteral("cwd=") + ambiente.Pasta(QStringLiteral("programa")),
                              QStringLiteral("arg=sonda"), QStringLiteral("arg=") + saida,
                              QStringLiteral("arg=a b"), QStringLiteral("arg=c")}));
    }

    void InicioQueFalhaNaoLevanta()
    {
        TAtualizacaoWindowsProcessoInicioResultado resultado;
        // A missing program is an ordinary failure: the call returns with no handle, the cancelled
        // flag off and the system's text for ENOENT. An exception here would fail the test.
        IniciarProcesso(QStringLiteral("/nao/existe/programa"), QString(), QString(), resultado);
        QVERIFY(!resultado.Iniciado);
        QVERIFY(!resultado.Cancelado);
        QVERIFY(resultado.Handle == nullptr);
        QCOMPARE(resultado.Erro, MensagemErroSistema(ENOENT));
    }

    // The helper ends with 126 when the user dismisses the request (cancelled), 127 when it is refused
    // (an ordinary failure), and becomes the program when authorised.
    void InicioElevado_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("iniciado");
        QTest::addColumn<bool>("cancelado");
        QTest::addColumn<QString>("erro");
        // exec replaces the shell with the program, so the process that was started as the helper
        // is the one waited for later. The quotes around $@ keep each argument whole.
        QTest::newRow("authorised") << QByteArray("exec \"$@\"") << true << false << QString();
        QTest::newRow("dismissed") << QByteArray("exit 126") << false << true
                                   << MensagemErroSistema(ECANCELED);
        QTest::newRow("refused") << QByteArray("exit 127") << false << false << MensagemErroSistema(EACCES);
    }
    void InicioElevado()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(bool, iniciado);
        QFETCH(bool, cancelado);
        QFETCH(QString, erro);
        TAmbienteAtualizacao ambiente;
        // Declared after ambiente and so destroyed before it: the setting stops pointing at the
        // script before the object that supplied its folder goes away.
        TElevacaoRestaurada restaurada;
        DefinirProgramaElevacao(EscreverAuxiliarElevacao(ambiente.Raiz(), corpo));
        const QString saida = ambiente.Pasta(QStringLiteral("sonda.txt"));
        TAtualizacaoWindowsProcessoInicioResultado resultado;
        // The path goes unquoted here, so the folder name must hold no blank or tab, or it would
        // be split into several arguments.
        IniciarProcessoElevado(CAuxiliar, QStringLiteral("sonda ") + saida, ambiente.Raiz(), resultado);
        QCOMPARE(resultado.Iniciado, iniciado);
        QCOMPARE(resultado.Cancelado, cancelado);
        QCOMPARE(resultado.Erro, erro);
        // Only the authorised row has a program to wait for; the other two rows end with the
        // checks above.
        if (iniciado) {
            QVERIFY(resultado.Handle->Aguardar(-1));
            QCOMPARE(resultado.Handle->CodigoSaida(), 0U);
            QVERIFY(LinhasDe(saida).contains(QStringLiteral("arg=") + saida));
        }
    }

    // An ordinary user on a machine without the elevation helper is told what is missing and who can act,
    // never a bare "file not found".
    void InicioElevadoSemAuxiliar()
    {
        TAmbienteAtualizacao ambiente;
        // The folder exists but is empty, so a search through a PATH made of it alone finds no
        // program at all.
        const QString vazia = ambiente.Pasta(QStringLiteral("sem-programas"));
        QVERIFY(QDir().mkpath(vazia));
        // Both outcomes come back as one string. The placeholder for an unexpected start cannot
        // equal the expected message, so the single comparison below catches it.
        const auto iniciar = [&] {
            qputenv("PATH", QFile::encodeName(vazia));
            DefinirProgramaElevacao({});
            TAtualizacaoWindowsProcessoInicioResultado resultado;
            IniciarProcessoElevado(CAuxiliar, QString(), ambiente.Raiz(), resultado);
            return resultado.Iniciado || resultado.Cancelado ? QStringLiteral("<iniciado ou cancelado>")
                                                             : resultado.Erro;
        };
        // Root needs no helper: the request runs as another user.
        TProcessoFilho usuario(iniciar, EhAdministrador() ? std::optional<uid_t>(65534) : std::nullopt);
        QCOMPARE(
            usuario.Resultado(),
            QStringLiteral("Este computador não tem como pedir a autorização de administrador: o programa "
                           "pkexec não está instalado. Peça ao administrador do computador que o instale "
                           "ou que faça a atualização."));
    }

    // Without anyone to drop to (no PKEXEC_UID, SUDO_UID or login uid) the client starts as we are.
    void InicioComoUsuarioDesktop()
    {
        TAmbienteAtualizacao ambiente;
        TAmbienteSalvo salvo({"PKEXEC_UID", "SUDO_UID"});
        qunsetenv("PKEXEC_UID");
        qunsetenv("SUDO_UID");
        // With both variables removed, the login uid is the one source left. The test does not
        // clear it, so a session that has one is skipped.
        if (UsuarioAreaDeTrabalho().has_value())
            QSKIP("Esta sessão tem um usuário de login; o teste precisa de uma sem usuário da área de "
                  "trabalho.");
        const QString saida = ambiente.Pasta(QStringLiteral("sonda.txt"));
        TAtualizacaoWindowsProcessoInicioResultado resultado;
        IniciarProcessoComoUsuarioDesktop(CAuxiliar, QStringLiteral("sonda ") + saida, ambiente.Raiz(),
                                          resultado);
        QVERIFY2(resultado.Iniciado, qPrintable(resultado.Erro));
        QVERIFY(resultado.Handle->Aguardar(-1));
        // value(0) gives an empty string when the list is empty, so missing output fails the
        // comparison instead of reading past the end.
        QCOMPARE(LinhasDe(saida).value(0), QStringLiteral("cwd=") + ambiente.Raiz());
    }

    void AbrirAplicativoValidaOProcesso()
    {
        QCOMPARE(MensagemDaFalha<EAtualizacaoWindowsProcessoErro>([] { AbrirProcessoAplicativo(0); }),
                 QStringLiteral("O processo que deve ser aguardado é inválido."));

        // A process that really ran and ended supplies an id that has just become free, while a
        // made-up number could belong to something running.
        TAtualizacaoWindowsProcessoInicioResultado encerrado;
        IniciarProcesso(CAuxiliar, QStringLiteral("x y z"), QString(), encerrado);
        QVERIFY(encerrado.Iniciado);
        encerrado.Handle->CodigoSaida(); // reaped: the id is free
        // A zombie still holds its id, so ESRCH can be expected only because the exit code was
        // collected first.
        QCOMPARE(
            MensagemDaFalha<EAtualizacaoWindowsProcessoErro>([&] { AbrirProcessoAplicativo(encerrado.Id); }),
            QStringLiteral("Não foi possível acompanhar o aplicativo em execução: ") +
                MensagemErroSistema(ESRCH));
    }

    // The client's start of the updater: the program is not our child (nothing to reap, no zombie when it
    // ends before us), runs in its own session with its input from the null device, and a program that
    // cannot be executed is a failed start, not a program that ends at once.
    void InicioDesanexado()
    {
        TAtualizacaoWindowsProcessoInicioResultado resultado;
        IniciarProcessoDesanexado(CAuxiliar, QStringLiteral("aguardar"), QString(), resultado);
        QVERIFY2(resultado.Iniciado, qPrintable(resultado.Erro));
        // The caller is not the parent, so the start hands back only an id; the test follows the
        // program by opening that id itself, while it is still running.
        QVERIFY(resultado.Handle == nullptr);
        const auto pid = static_cast<pid_t>(resultado.Id);
        const auto programa = TProcesso::Abrir(pid);
        // Ends the waiting program even when a check below fails and returns early; otherwise it
        // would outlive the test.
        struct TEncerrar
        {
            pid_t Pid;
            ~TEncerrar() { PedirEncerramentoProcesso(Pid); }
        } encerrar{pid};
        siginfo_t info{};
        // For a child that is still running, waitid with WNOHANG would return 0. The result -1
        // with ECHILD shows that the program is not our child at all.
        QCOMPARE(::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG), -1);
        QCOMPARE(errno, ECHILD);
        QVERIFY(::getsid(pid) != ::getsid(0));
        // The link for descriptor 0 under /proc names the file that the program's standard input
        // is open on.
        QCOMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/0").arg(pid)), QStringLiteral("/dev/null"));
        PedirEncerramentoProcesso(pid);
        QVERIFY(programa->Aguardar(-1));

        TAmbienteAtualizacao ambiente;
        const QString naoExecutavel = ambiente.Pasta(QStringLiteral("nao-executavel"));
        // The file exists but has no execute bit, so running it fails with EACCES, where the
        // missing path gives ENOENT.
        EscreverArquivoAtomico(naoExecutavel, "#!/bin/sh\n", {}, 0644);
        for (const auto &[executavel, erro] :
             {std::pair{QStringLiteral("/nao/existe/programa"), ENOENT}, std::pair{naoExecutavel, EACCES}}) {
            // The record still holds the earlier successful start on the first pass, so these
            // checks also prove that a failed start clears the old flag and id.
            IniciarProcessoDesanexado(executavel, QString(), QString(), resultado);
            QVERIFY(!resultado.Iniciado && !resultado.Cancelado);
            QCOMPARE(resultado.Id, 0U);
            QCOMPARE(resultado.Erro, MensagemErroSistema(erro));
        }
    }

    // The running client is found by its program file and asked to close; its end is seen through the handle.
    void CaminhoDaImagemEFechamento()
    {
        TAtualizacaoWindowsProcessoInicioResultado filho;
        IniciarProcesso(CAuxiliar, QStringLiteral("aguardar"), QString(), filho);
        QVERIFY(filho.Iniciado);
        const auto aplicativo = AbrirProcessoAplicativo(filho.Id);
        // The expected path is made canonical because the image path of a running process has its
        // symbolic links resolved.
        QCOMPARE(ObterCaminhoImagemProcesso(*aplicativo), QFileInfo(CAuxiliar).canonicalFilePath());
        // A wait of 0 only asks: false means the program is still running, so the end seen below
        // comes after the request to close.
        QVERIFY(!aplicativo->Aguardar(0));
        FecharJanelasVisiveis(filho.Id);
        QVERIFY(aplicativo->Aguardar(-1));
        filho.Handle->CodigoSaida();
        FecharJanelasVisiveis(0); // nothing to close
    }
};

} // namespace tst_processos_atualizador

// The class is usable only in this file, so this function is the way in for a common test program.
// It returns the qExec result, which is 0 when no test failed.
int ExecutarTestesProcessosAtualizador(int argc, char **argv)
{
    using namespace tst_processos_atualizador;
    TTesteProcessosAtualizador teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_processos_atualizador.moc"
