/*
 * Checks atomic writing, locking, replacing, moving, copying and limited reading of files against
 * a real file system. Qt Test drives one class: before each test function or data row a new
 * temporary folder is made, and afterwards it is deleted, so rows share no files. A typical test
 * sets up files with the support helpers, calls one routine, then compares contents, permission
 * bits and the folder's whole listing, which also exposes leftovers. Failures are checked by
 * exception type, error code and Portuguese message. Some cases need a particular user: one is
 * skipped for the superuser, another for everybody else.
 */
#include "framework/base/arquivo_atomico.h"
#include "framework/base/excecoes.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/processo_filho.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tst_arquivo_atomico {

namespace {

// The two identifier shapes that temporary names carry in these tests: a hyphenated UUID here, and
// 32 plain hexadecimal digits in GHex. The digits themselves mean nothing to the tests; only the
// shape decides whether a file counts as an abandoned temporary.
const QString GUUID = QStringLiteral("0f8e2c1a-5b3d-4e6f-8a9b-0c1d2e3f4a5b");
const QString GHex = QStringLiteral("0123456789abcdef0123456789abcdef");

} // namespace

// Qt Test finds the private slots through the meta-object, so a new test only has to be declared
// among them. A slot whose name ends in "_data" is not a test: it fills the table for the slot of
// the same name, which then runs once per row. The class is declared in a source file, hence the
// moc include at the end.
class TTesteArquivoAtomico : public QObject
{
    Q_OBJECT

private:
    // Optional because the one test object outlives many folders: init fills it and cleanup
    // empties it, and destroying the QTemporaryDir deletes the folder with its contents. It is
    // still empty while a "_data" slot runs, since those run before init, so the tables cannot
    // hold real paths.
    std::optional<QTemporaryDir> FPasta;

    // Only builds the path and creates nothing. It dereferences FPasta, so it may be called from
    // test bodies but not from the "_data" slots.
    QString Caminho(const QString &ANome) const { return FPasta->filePath(ANome); }

private slots:
    void init()
    {
        // A folder that could not be created makes isValid false, and a failure recorded in init
        // keeps Qt Test from running the test body on a path that does not exist.
        FPasta.emplace();
        QVERIFY(FPasta->isValid());
    }

    // Qt Test calls this after a failed row too, so leftovers of one row cannot change the listing
    // that the next one compares.
    void cleanup() { FPasta.reset(); }

    void escreverSubstituirELer()
    {
        const QString alvo = Caminho(QStringLiteral("config.ini"));
        // The long text comes first on purpose: if the next write reused the file without cutting
        // it, the end of this text would still follow "curto".
        EscreverArquivoAtomico(alvo, QByteArrayLiteral("primeiro conteúdo, mais longo"));
        QCOMPARE(LerArquivoLimitado(alvo, 1024), QByteArrayLiteral("primeiro conteúdo, mais longo"));
        // No mode was passed, so this pins the default: readable and writable by the owner alone.
        QCOMPARE(Permissoes(alvo), 0600u);

        EscreverArquivoAtomico(alvo, QByteArrayLiteral("curto"));
        QCOMPARE(LerArquivoLimitado(alvo, 1024), QByteArrayLiteral("curto"));
        EscreverArquivoAtomico(alvo, QByteArray());
        // A limit of zero is a valid limit and accepts exactly the empty file, so neither the
        // empty write nor the empty read counts as an error.
        QCOMPARE(LerArquivoLimitado(alvo, 0), QByteArray());
        // No temporary file is left behind by a write that succeeded.
        QCOMPARE(Itens(FPasta->path()), QStringList{QStringLiteral("config.ini")});
    }

    void temporarioInformadoEModo()
    {
        const QString alvo = Caminho(QStringLiteral("programa"));
        // Here the caller chooses both the temporary name and the mode. The listing below must
        // hold "programa" alone, which shows that "programa.novo" was moved over the target and
        // not copied.
        EscreverArquivoAtomico(alvo, QByteArrayLiteral("x"), Caminho(QStringLiteral("programa.novo")), 0700);
        QCOMPARE(Conteudo(alvo), QByteArrayLiteral("x"));
        QCOMPARE(Permissoes(alvo), 0700u);
        QCOMPARE(Itens(FPasta->path()), QStringList{QStringLiteral("programa")});
    }

    void falhaNaEscritaPreservaOAntigo_data()
    {
        // Both columns are names relative to the temporary folder. An empty temporary name makes
        // the test pass a null QString, which leaves the choice of the name to the writer.
        QTest::addColumn<QString>("alvo");
        QTest::addColumn<QString>("temporario");

        // rename fails after the temporary file was fully written: it must be removed.
        QTest::newRow("alvo é uma pasta") << "pasta"
                                          << "";
        // With its folder missing there is nowhere to create the temporary file, so this row fails
        // at the first step, while the row above fails at the last one.
        QTest::newRow("pasta do alvo ausente") << "ausente/config.ini"
                                               << "";
        // The temporary name is taken: the file there belongs to someone else and must survive.
        QTest::newRow("temporário já existe") << "config.ini"
                                              << "alheio.tmp";
    }

    void falhaNaEscritaPreservaOAntigo()
    {
        QFETCH(QString, alvo);
        QFETCH(QString, temporario);

        QVERIFY(QDir(FPasta->path()).mkdir(QStringLiteral("pasta")));
        // The folder must not be empty: rename may replace an empty folder only by another folder,
        // and the file inside lets the final check prove that nothing in there was touched.
        Criar(Caminho(QStringLiteral("pasta/dentro")), "dentro");
        Criar(Caminho(QStringLiteral("config.ini")), "antigo");
        Criar(Caminho(QStringLiteral("alheio.tmp")), "alheio");
        // Taken after the whole setup and before the write, so a single comparison catches both a
        // temporary file left behind and an existing file that vanished.
        const QStringList antes = Itens(FPasta->path());

        try {
            EscreverArquivoAtomico(Caminho(alvo), QByteArrayLiteral("novo"),
                                   temporario.isEmpty() ? QString() : Caminho(temporario));
            // QFAIL records the failure and returns from the test; it is not an exception of the
            // kind caught below, so a write that wrongly succeeds cannot pass as the expected
            // error.
            QFAIL("a escrita deveria falhar");
        } catch (const EOSError &E) {
            const QString inicio =
                QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(Caminho(alvo));
            QVERIFY2(E.Message().startsWith(inicio), qPrintable(E.Message()));
            // The prefix ends with a colon and a space, so a message of just that length would
            // give no reason. Something has to follow it.
            QVERIFY(E.Message().size() > inicio.size());
            QVERIFY(E.ErrorCode() != 0);
        }
        QCOMPARE(Itens(FPasta->path()), antes);
        QCOMPARE(Conteudo(Caminho(QStringLiteral("config.ini"))), QByteArrayLiteral("antigo"));
        QCOMPARE(Conteudo(Caminho(QStringLiteral("alheio.tmp"))), QByteArrayLiteral("alheio"));
        QCOMPARE(Itens(Caminho(QStringLiteral("pasta"))), QStringList{QStringLiteral("dentro")});
    }

    void pastaSomenteLeitura()
    {
        // Permission bits do not hold the superuser back, so the write would succeed and the
        // expected exception would never come.
        if (::geteuid() == 0)
            QSKIP("o administrador grava mesmo em pastas sem permissão de escrita");
        const QString alvo = Caminho(QStringLiteral("config.ini"));
        Criar(alvo, "antigo");
        // Without write permission on the folder no entry can be created, renamed or removed in
        // it, whatever the mode of config.ini itself. The atomic writer needs a new entry, so it
        // must fail before the old content is at risk.
        QVERIFY(QFile::setPermissions(FPasta->path(), QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY_THROWS_EXCEPTION(EOSError, EscreverArquivoAtomico(alvo, QByteArrayLiteral("novo")));
        // Write permission comes back before the remaining checks, because QTemporaryDir could not
        // delete the files of a read-only folder in cleanup.
        QVERIFY(
            QFile::setPermissions(FPasta->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(Conteudo(alvo), QByteArrayLiteral("antigo"));
        QCOMPARE(Itens(FPasta->path()), QStringList{QStringLiteral("config.ini")});
    }

    void temporarioEmOutraPasta()
    {
        QVERIFY(QDir(FPasta->path()).mkdir(QStringLiteral("outra")));
        // A rename is atomic only within one file system, and another folder may be on a different
        // one, so a temporary name outside the target's folder is refused as a wrong argument and
        // not as a system error. The listing shows that a.ini never appeared.
        QVERIFY_THROWS_EXCEPTION(EArgumentException,
                                 EscreverArquivoAtomico(Caminho(QStringLiteral("a.ini")), "x",
                                                        Caminho(QStringLiteral("outra/a.ini.tmp"))));
        QCOMPARE(Itens(FPasta->path()), QStringList{QStringLiteral("outra")});
    }

    void bloqueioExcluiNoMesmoProcesso()
    {
        const QString alvo = Caminho(QStringLiteral("dados.json"));
        {
            // The inner scope ends the life of this lock, so that "depois" can take it again after
            // the closing brace.
            const TBloqueioArquivo bloqueio(alvo);
            QCOMPARE(bloqueio.CaminhoBloqueio(), alvo + QStringLiteral(".lock"));
            QCOMPARE(Permissoes(bloqueio.CaminhoBloqueio()), 0600u);
            try {
                // The second attempt comes from the same process on purpose. POSIX record locks
                // never conflict inside one process, so a lock built on them would be granted here
                // and fail the test. The message must name the protected file, not the ".lock"
                // beside it.
                const TBloqueioArquivo segundo(alvo);
                QFAIL("o segundo bloqueio foi concedido");
            } catch (const EArquivoBloqueado &E) {
                QCOMPARE(E.Message(),
                         QStringLiteral("O arquivo \"%1\" está bloqueado por outra operação em andamento.")
                             .arg(alvo));
            }
            // Another file's lock is independent.
            const TBloqueioArquivo outro(Caminho(QStringLiteral("outro.json")));
        }
        const TBloqueioArquivo depois(alvo);
        // Left in place: removing it would race with a holder that opened it just before.
        QVERIFY(QFile::exists(alvo + QStringLiteral(".lock")));
    }

    // A writer waits a bounded time for the holder: it gets the lock once the holder lets go within the
    // wait, and gives up with the lock message when the holder keeps it.
    void bloqueioEsperaLimitada()
    {
        const QString alvo = Caminho(QStringLiteral("dados.json"));
        // Held in an optional so that the other thread can release it at a chosen moment by
        // resetting it; std::in_place builds the lock directly inside.
        std::optional<TBloqueioArquivo> primeiro(std::in_place, alvo);
        // The thread captures "primeiro" by reference, so this function must not touch or leave
        // that variable before the join further down.
        std::thread liberar([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            primeiro.reset();
        });
        QElapsedTimer relogio;
        relogio.start();
        {
            // The 30000 ms are only a ceiling for slow machines; the lock should arrive after
            // about 150. The clock starts slightly after the thread, so part of its sleep may
            // already be over, and the check asks for 100 ms instead of the full 150.
            const TBloqueioArquivo segundo(alvo, 30000);
            QVERIFY(relogio.elapsed() >= 100);
        }
        liberar.join();

        // Both earlier locks are gone by now, so this one is granted at once and then kept to the
        // end of the function. The attempt below must therefore use up its whole 300 ms before
        // giving up.
        const TBloqueioArquivo preso(alvo);
        relogio.restart();
        QVERIFY_THROWS_EXCEPTION(EArquivoBloqueado, TBloqueioArquivo(alvo, 300));
        QVERIFY(relogio.elapsed() >= 300);
    }

    // The writers under a lock name their temporary files "<file>.<32 hexadecimal digits or a UUID>.tmp";
    // the next writer removes those a killed writer left, and nothing else.
    void bloqueioRemoveTemporariosAbandonados()
    {
        const QString alvo = Caminho(QStringLiteral("dados.json"));
        // One name of each identifier shape. The first mixes lower and upper case digits, so
        // matching must accept both.
        const QStringList abandonados = {
            QStringLiteral("dados.json.0123456789abcdef0123456789ABCDEF.tmp"),
            QStringLiteral("dados.json.0f8e2c1a-5b3d-4e6f-8a9b-0c1d2e3f4a5b.tmp")};
        // Each name misses the pattern in one way: the file itself, a word in place of the
        // identifier, 32 characters whose last is "g" and so not hexadecimal, the right shape but
        // for another file, and another ending.
        const QStringList mantidos = {QStringLiteral("dados.json"), QStringLiteral("dados.json.meu.tmp"),
                                      QStringLiteral("dados.json.0123456789abcdef0123456789abcdeg.tmp"),
                                      QStringLiteral("outro.json.0123456789abcdef0123456789abcdef.tmp"),
                                      QStringLiteral("dados.json.bak")};
        for (const QString &nome : abandonados + mantidos)
            Criar(Caminho(nome), "x");
        // The names of this folder and of the link below fit the pattern exactly, yet both must
        // stay: only regular files are removed. The link also points to a kept file, which must
        // not disappear through it.
        QDir(FPasta->path()).mkdir(QStringLiteral("dados.json.ffffffffffffffffffffffffffffffff.tmp"));
        QVERIFY(QFile::link(Caminho(QStringLiteral("outro.json.0123456789abcdef0123456789abcdef.tmp")),
                            Caminho(QStringLiteral("dados.json.eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee.tmp"))));

        // Taking the lock is the only action here; no write follows, so whatever disappears was
        // removed by the constructor.
        const TBloqueioArquivo bloqueio(alvo);
        QStringList esperados = mantidos;
        // The lock file is created by the line above, and the folder and the link survive, so
        // these three join the kept names. Both lists are sorted so that the order of the listing
        // does not matter.
        esperados << QStringLiteral("dados.json.lock")
                  << QStringLiteral("dados.json.ffffffffffffffffffffffffffffffff.tmp")
                  << QStringLiteral("dados.json.eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee.tmp");
        esperados.sort();
        QStringList itens = Itens(FPasta->path());
        itens.sort();
        QCOMPARE(itens, esperados);
    }

    // A holder whose writers name their temporary files otherwise lists the forms; a file of a form, or the
    // atomic writer's own temporary file of one, goes when the lock is taken, and nothing else does.
    void bloqueioRemoveTemporariosDasFormas_data()
    {
        // Each row puts one file in the folder, and the second column tells whether taking the
        // lock on "estado.ini" must remove it.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("removido");

        QTest::newRow("da forma do registro") << u"estado."_s + GUUID + u".tmp"_s << true;
        // A temporary file can itself be the target of an atomic write, which appends its own
        // identifier and ".tmp" to the name. A writer killed at that point leaves
        // "estado.<UUID>.tmp.<32 digits>.tmp", so the match has to see through the outer layer.
        QTest::newRow("temporário de um temporário")
            << u"estado."_s + GUUID + u".tmp."_s + GHex + u".tmp"_s << true;
        QTest::newRow("do escritor atômico") << u"estado.ini."_s + GHex + u".tmp"_s << true;
        QTest::newRow("o próprio arquivo") << u"estado.ini"_s << false;
        QTest::newRow("a cópia de segurança") << u"estado.ini.bak"_s << false;
        // Prefix and suffix both fit, but "novo" is no identifier; a person may have chosen that
        // name, so the file stays.
        QTest::newRow("sem identificador") << u"estado.novo.tmp"_s << false;
        QTest::newRow("outro sufixo") << u"estado."_s + GUUID + u".part"_s << false;
        QTest::newRow("de outro arquivo") << u"outro."_s + GUUID + u".tmp"_s << false;
        // The outer layer looks like the atomic writer's own, but what remains without it ends in
        // ".part", which is not a listed form.
        QTest::newRow("interno de outro sufixo")
            << u"estado."_s + GUUID + u".part."_s + GHex + u".tmp"_s << false;
    }

    void bloqueioRemoveTemporariosDasFormas()
    {
        QFETCH(QString, nome);
        QFETCH(bool, removido);
        Criar(Caminho(nome), "x");
        {
            // Each pair is a prefix and a suffix around an identifier. The prefixes overlap, yet
            // both are needed: with "estado." alone, "estado.ini.<32 digits>.tmp" would leave
            // "ini.<32 digits>" in the middle, which is not a bare identifier. The wait of 0 and
            // the mode 0600 are spelled out only to reach the last parameter.
            const TBloqueioArquivo bloqueio(Caminho(QStringLiteral("estado.ini")), 0, 0600,
                                            {{QStringLiteral("estado.ini."), QStringLiteral(".tmp")},
                                             {QStringLiteral("estado."), QStringLiteral(".tmp")}});
        }
        QCOMPARE(QFileInfo::exists(Caminho(nome)), !removido);
    }

    // A writer that takes no lock names its temporary file after its process: the file of a process that has
    // ended goes, that of a live one (of any user) stays, and a name without a process is not looked at.
    void temporariosDeProcessosEncerrados_data()
    {
        // The first column is a tag that the test body turns into a file name, because process
        // numbers are known only at run time.
        QTest::addColumn<QString>("dono");
        QTest::addColumn<bool>("removido");

        QTest::newRow("processo vivo") << u"vivo"_s << false;
        QTest::newRow("processo encerrado") << u"encerrado"_s << true;
        // Signalling a process of another user without privilege fails with EPERM and not ESRCH,
        // an answer that still proves the process exists. Taking every failure for an ended
        // process would delete a file in use.
        QTest::newRow("processo de outro usuário") << u"init"_s << false;
        QTest::newRow("sem processo no nome") << u"nenhum"_s << false;
    }

    void temporariosDeProcessosEncerrados()
    {
        QFETCH(QString, dono);
        QFETCH(bool, removido);
        const QString alvo = Caminho(QStringLiteral("chave"));
        QString temporario;
        if (dono == u"vivo"_s) {
            // The name comes from the routine that writers use, so this row also ties its format
            // to what the cleanup recognises: the number in it belongs to this running test.
            temporario = NomeTemporarioDoProcesso(alvo);
        } else if (dono == u"nenhum"_s) {
            // This is the form used under a lock, without a process number. Nothing in the name
            // tells whether its writer still runs, so this cleanup must leave it alone.
            temporario = alvo + u'.' + GHex + u".tmp"_s;
        } else {
            // Process 1 exists for as long as the system runs, so it serves as a live process that
            // this test did not start.
            const pid_t pid = dono == u"encerrado"_s ? PidDeProcessoEncerrado() : 1;
            QVERIFY(pid > 0);
            // Written out by hand to fix the format from outside: for process 1 the name is
            // "chave.1-0123456789abcdef0123456789abcdef.tmp".
            temporario = alvo + u'.' + QString::number(pid) + u'-' + GHex + u".tmp"_s;
        }
        Criar(temporario, "x");
        Criar(alvo, "chave");
        RemoverTemporariosDeProcessosEncerrados(alvo);
        QCOMPARE(QFileInfo::exists(temporario), !removido);
        // The target shares the prefix of its temporary files, so its survival is checked as well.
        QVERIFY(QFileInfo::exists(alvo));
    }

    // A lock file is never writable by anyone but its owner, whatever the mode asked and the umask: one
    // shared by the users of the machine is readable by all, which is all taking it needs. A lock file that
    // was there is taken only as the trust rule accepts it and is never given a mode: one an earlier version
    // left writable by others, or a second name for another file (a hard link someone made to a file they
    // may not read), is refused and keeps its mode, so the file behind it is never opened up.
    void bloqueioNuncaGravavelPorOutros_data()
    {
        QTest::addColumn<int>("existente"); // the mode of a lock file already there; -1: none
        QTest::addColumn<bool>("vinculo");  // the lock file is a second name of another file
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("esperado");
        QTest::addColumn<bool>("recusado");

        // Taking the write bits of group and others (0022) out of 0666 leaves 0644.
        QTest::newRow("novo, compartilhado") << -1 << false << 0666 << 0644 << false;
        QTest::newRow("novo, do usuário") << -1 << false << 0600 << 0600 << false;
        // The existing 0600 stays although 0644 is asked: a stricter file is accepted as it is and
        // not opened up to the requested mode.
        QTest::newRow("deixado, do usuário") << 0600 << false << 0644 << 0600 << false;
        QTest::newRow("deixado gravável por todos") << 0666 << false << 0666 << 0666 << true;
        // The mode asked, 0600, would be harmless, so the refusal must come from the group write
        // bit that the file already has.
        QTest::newRow("deixado gravável pelo grupo, do usuário") << 0660 << false << 0600 << 0660 << true;
        // A mode of 0600 is accepted two rows above, so here only the second name can be the cause
        // of the refusal.
        QTest::newRow("vínculo a um arquivo que só o dono lê") << 0600 << true << 0644 << 0600 << true;
    }

    void bloqueioNuncaGravavelPorOutros()
    {
        QFETCH(int, existente);
        QFETCH(bool, vinculo);
        QFETCH(int, modo);
        QFETCH(int, esperado);
        QFETCH(bool, recusado);
        // With a mask of zero the umask clears no bits, so the missing write bits of a new lock
        // file must come from the lock code itself. Under a usual mask of 022 the first row would
        // pass even without that protection.
        const TMascaraTemporaria mascara(0);
        const QString alvo = Caminho(QStringLiteral("Quelvora.Desktop.ini"));
        const QString bloqueio = alvo + QStringLiteral(".lock");
        const QString segredo = Caminho(QStringLiteral("segredo"));
        if (existente >= 0) {
            // In the link rows the file is made under "segredo" and then gets the lock's name as a
            // hard link. Both names lead to the same file, so its mode and content can be checked
            // through either of them.
            Criar(vinculo ? segredo : bloqueio, QByteArrayLiteral("segredo"));
            QCOMPARE(::chmod(QFile::encodeName(vinculo ? segredo : bloqueio).constData(), mode_t(existente)),
                     0);
            if (vinculo)
                QCOMPARE(
                    ::link(QFile::encodeName(segredo).constData(), QFile::encodeName(bloqueio).constData()),
                    0);
        }
        if (recusado) {
            QVERIFY_THROWS_EXCEPTION(EArquivoRecusado, TBloqueioArquivo(alvo, 0, unsigned(modo)));
            // A refusal must not change anything: the mode is still the one set above, and for a
            // link the content behind it is also compared.
            QCOMPARE(Permissoes(bloqueio), unsigned(esperado));
            if (vinculo)
                QCOMPARE(Conteudo(segredo), QByteArrayLiteral("segredo"));
            return;
        }
        {
            const TBloqueioArquivo tomado(alvo, 0, unsigned(modo));
            QCOMPARE(Permissoes(tomado.CaminhoBloqueio()), unsigned(esperado));
            // With a wait of 0 the second attempt fails at once, which proves that the first lock
            // is really held whichever mode its file has.
            QVERIFY_THROWS_EXCEPTION(EArquivoBloqueado, TBloqueioArquivo(alvo, 0, unsigned(modo)));
        }
        // By now the lock file exists in every row that gets here, including those that started
        // without one. A lock file that the class created must therefore pass its own acceptance
        // rule the next time.
        const TBloqueioArquivo depois(alvo, 0, unsigned(modo));
    }

    void bloqueioEmPastaAusente()
    {
        // The lock file lies beside its target, and taking the lock does not create folders, so
        // the caller has to make the folder first.
        QVERIFY_THROWS_EXCEPTION(EOSError, TBloqueioArquivo(Caminho(QStringLiteral("ausente/dados.json"))));
    }

    void moverSemSubstituir()
    {
        const QString origem = Caminho(QStringLiteral("origem"));
        const QString destino = Caminho(QStringLiteral("destino"));
        Criar(origem, "origem");
        MoverSemSubstituir(origem, destino);
        // The listing shows that the old name is gone, so this was a move and not a copy.
        QCOMPARE(Itens(FPasta->path()), QStringList{QStringLiteral("destino")});
        QCOMPARE(Conteudo(destino), QByteArrayLiteral("origem"));

        Criar(origem, "segunda");
        try {
            MoverSemSubstituir(origem, destino);
            QFAIL("o destino existente foi substituído");
        } catch (const EArquivoJaExiste &E) {
            // The refusal must leave both files as they were, which the two comparisons below
            // confirm: the source is still there to be retried or discarded.
            QCOMPARE(E.ErrorCode(), EEXIST);
        }
        QCOMPARE(Conteudo(origem), QByteArrayLiteral("segunda"));
        QCOMPARE(Conteudo(destino), QByteArrayLiteral("origem"));

        // Any other failure is a plain EOSError, not EArquivoJaExiste.
        try {
            // C++ takes the first handler that matches, so the narrow type stands ahead of
            // EOSError. In the other order a missing source reported as an existing target could
            // go unnoticed.
            MoverSemSubstituir(Caminho(QStringLiteral("ausente")), Caminho(QStringLiteral("novo")));
            QFAIL("uma origem ausente foi movida");
        } catch (const EArquivoJaExiste &) {
            QFAIL("origem ausente tratada como destino existente");
        } catch (const EOSError &E) {
            QCOMPARE(E.ErrorCode(), ENOENT);
        }
    }

    void substituirMantendoBackup_data()
    {
        // The first column decides whether there is an old file to replace, the second whether a
        // ".bak" from an earlier run is in the way.
        QTest::addColumn<bool>("existeAntigo");
        QTest::addColumn<bool>("existeBackupVelho");

        QTest::newRow("substitui o antigo") << true << false;
        QTest::newRow("remove um .bak esquecido") << true << true;
        QTest::newRow("sem arquivo antigo") << false << false;
    }

    void substituirMantendoBackup()
    {
        QFETCH(bool, existeAntigo);
        QFETCH(bool, existeBackupVelho);

        const QString destino = Caminho(QStringLiteral("Quelvora.ERP"));
        const QString novo = Caminho(QStringLiteral("Quelvora.ERP.novo"));
        if (existeAntigo)
            Criar(destino, "antigo");
        if (existeBackupVelho)
            Criar(destino + QStringLiteral(".bak"), "esquecido");
        Criar(novo, "novo");

        SubstituirMantendoBackup(novo, destino);
        QCOMPARE(Conteudo(destino), QByteArrayLiteral("novo"));
        // The backup lives only while the replacement is under way. After a success neither the
        // ".novo" file nor any ".bak" remains, not even the forgotten one.
        QCOMPARE(Itens(FPasta->path()), QStringList{QStringLiteral("Quelvora.ERP")});
    }

    void substituirSemNovoPreservaOAntigo()
    {
        const QString destino = Caminho(QStringLiteral("Quelvora.ERP"));
        Criar(destino, "antigo");
        // The new file is missing, so the replacement cannot finish. The old content must be back
        // under its own name with no ".bak" beside it, even if a backup was begun.
        QVERIFY_THROWS_EXCEPTION(EOSError,
                                 SubstituirMantendoBackup(Caminho(QStringLiteral("ausente")), destino));
        QCOMPARE(Conteudo(destino), QByteArrayLiteral("antigo"));
        QCOMPARE(Itens(FPasta->path()), QStringList{QStringLiteral("Quelvora.ERP")});
    }

    // A link under the file's name is replaced, never followed nor kept as the backup.
    void substituirLinkSemSeguirOAlvo()
    {
        const QString alvo = Caminho(QStringLiteral("alvo"));
        const QString destino = Caminho(QStringLiteral("resultado.ini"));
        const QString novo = Caminho(QStringLiteral("resultado.novo"));
        Criar(alvo, "alvo");
        QVERIFY(QFile::link(alvo, destino));
        Criar(novo, "novo");
        // The destination is a symbolic link. Following it would overwrite "alvo", so the checks
        // below want a regular file under the link's name and the old content in its former
        // target.
        SubstituirMantendoBackup(novo, destino);
        QCOMPARE(Conteudo(destino), QByteArrayLiteral("novo"));
        QVERIFY(!QFileInfo(destino).isSymLink());
        QCOMPARE(Conteudo(alvo), QByteArrayLiteral("alvo"));
        // The parentheses around the list are needed: the preprocessor does not treat braces as
        // grouping, so the comma between the two names would otherwise split the macro's
        // arguments.
        QCOMPARE(Itens(FPasta->path()),
                 (QStringList{QStringLiteral("alvo"), QStringLiteral("resultado.ini")}));
    }

    // Another user of the machine replaces a file of its own or of another owner (in a shared folder): the
    // old content is kept as the ".bak" by a copy, so the file never shows two links under its name, and a
    // replacement that fails leaves the old file and nothing else. A ".bak" of another user that the sticky
    // bit keeps this one from removing stops nothing: the replacement goes on without a backup and says so.
    void substituirArquivoDeOutroUsuario_data()
    {
        // Setup for each row: whether a ".bak" is already there, whether the new file exists, and
        // whether the folder has the sticky bit.
        QTest::addColumn<bool>("backupEsquecido");
        QTest::addColumn<bool>("novoPresente");
        QTest::addColumn<bool>("pastaFixa"); // the sticky bit, as in the machine's update storage

        QTest::newRow("substitui") << false << true << false;
        QTest::newRow("com .bak esquecido do outro usuário") << true << true << false;
        QTest::newRow("novo ausente preserva o antigo") << false << false << false;
        QTest::newRow("com .bak do outro usuário que não pode ser removido") << true << true << true;
    }

    void substituirArquivoDeOutroUsuario()
    {
        QFETCH(bool, backupEsquecido);
        QFETCH(bool, novoPresente);
        QFETCH(bool, pastaFixa);
        // Giving files to other users and running as one of them both need the superuser, the
        // opposite of the read-only folder test.
        if (::geteuid() != 0)
            QSKIP("só o superusuário pode agir como outro usuário");
        // Two different users without privilege: the files are handed to Dono and the replacement
        // runs as Segundo. Neither owns the folder, which matters for the sticky bit.
        constexpr uid_t Dono = 61001;
        constexpr uid_t Segundo = 65534;
        // Under 0777 anyone may rename or delete any entry. The sticky bit in 01777 limits that to
        // the owner of the entry, the owner of the folder and the superuser.
        QCOMPARE(::chmod(QFile::encodeName(FPasta->path()).constData(), pastaFixa ? 01777 : 0777), 0);
        const QString destino = Caminho(QStringLiteral("estado.ini"));
        Criar(destino, "antigo");
        // With 0644 the second user can read the old file, which is enough to copy it as a backup,
        // but cannot write into it.
        QCOMPARE(::chmod(QFile::encodeName(destino).constData(), 0644), 0);
        QCOMPARE(::chown(QFile::encodeName(destino).constData(), Dono, Dono), 0);
        if (backupEsquecido) {
            Criar(destino + u".bak"_s, "esquecido");
            QCOMPARE(::chown(QFile::encodeName(destino + u".bak"_s).constData(), Dono, Dono), 0);
        }
        // In the sticky row the old file changes hands to Segundo below, while its ".bak" still
        // belongs to Dono. Segundo may thus replace the one but not remove the other.
        const QString novo = Caminho(QStringLiteral("estado.novo"));
        // In a sticky folder a user replaces only its own file.
        if (pastaFixa)
            QCOMPARE(::chown(QFile::encodeName(destino).constData(), Segundo, Segundo), 0);
        // The work runs in a child process under the second user's id, and only the returned text
        // comes back. When the replacement throws, that text is expected to be the error's
        // message, as the row without a new file checks.
        TProcessoFilho segundo(
            [&] {
                // Written inside the child so that the new file belongs to the second user, as it
                // would in real use. Skipping it gives the row in which the replacement must fail.
                if (novoPresente)
                    EscreverArquivoNovo(novo, "novo", 0644);
                QString ignorado;
                // The callback receives the notice that no backup could be kept. Without such a
                // notice the text stays empty, which the ordinary rows compare further down.
                SubstituirMantendoBackup(novo, destino,
                                         [&](const QString &AMensagem) { ignorado = AMensagem; });
                return ignorado;
            },
            Segundo);
        const QString resultado = segundo.Resultado();
        if (pastaFixa) {
            // QString::arg replaces each occurrence of %1, so the one argument fills both paths.
            // The reason given is the text for EPERM, the error for deleting another user's entry
            // in a sticky folder.
            QCOMPARE(resultado, QStringLiteral("O arquivo \"%1.bak\" não pôde ser removido: Operação não "
                                               "permitida. \"%1\" foi substituído sem cópia de segurança.")
                                    .arg(destino));
            QCOMPARE(Conteudo(destino), QByteArrayLiteral("novo"));
            QCOMPARE(Conteudo(destino + u".bak"_s), QByteArrayLiteral("esquecido"));
            QCOMPARE(Itens(FPasta->path()),
                     (QStringList{QStringLiteral("estado.ini"), QStringLiteral("estado.ini.bak")}));
            return;
        }
        if (novoPresente) {
            QCOMPARE(resultado, QString());
            QCOMPARE(Conteudo(destino), QByteArrayLiteral("novo"));
        } else {
            // Only the beginning is compared, because the system's reason follows the colon.
            QVERIFY2(resultado.startsWith(
                         QStringLiteral("Não foi possível substituir o arquivo \"%1\":").arg(destino)),
                     qPrintable(resultado));
            QCOMPARE(Conteudo(destino), QByteArrayLiteral("antigo"));
        }
        // Holds after success and after failure alike: one file under the final name, with neither
        // a backup nor a partial copy beside it.
        QCOMPARE(Itens(FPasta->path()), QStringList{QStringLiteral("estado.ini")});
    }

    void sincronizarPasta()
    {
        // Whether the entries really reached the disk cannot be seen from here. The test covers
        // only that an existing folder is accepted and that a missing one is reported.
        SincronizarPasta(FPasta->path());
        QVERIFY_THROWS_EXCEPTION(EOSError, SincronizarPasta(Caminho(QStringLiteral("ausente"))));
    }

    void garantirDentroDaRaiz_data()
    {
        // The placeholder is needed because this table is filled before init creates the folder;
        // the test body puts the real path in its place.
        QTest::addColumn<QString>("caminho");  // "{pasta}" stands for the temporary folder
        QTest::addColumn<QString>("esperado"); // empty: refused

        QTest::newRow("relativo existente") << "dados/a.json"
                                            << "{pasta}/raiz/dados/a.json";
        QTest::newRow("ponto e barras repetidas") << "./dados//./a.json"
                                                  << "{pasta}/raiz/dados/a.json";
        // The path need not exist, so it can be checked before anything is created under it.
        QTest::newRow("ainda não existe") << "novo/sub/a.json"
                                          << "{pasta}/raiz/novo/sub/a.json";
        // An empty path names the root itself, which counts as inside.
        QTest::newRow("a própria raiz") << ""
                                        << "{pasta}/raiz";
        QTest::newRow("absoluto dentro") << "{pasta}/raiz/dados/a.json"
                                         << "{pasta}/raiz/dados/a.json";
        QTest::newRow("pai") << "../fora/a.json"
                             << "";
        QTest::newRow("pai no meio") << "dados/../../fora"
                                     << "";
        // Refused even though it would end up inside: ".." is never resolved.
        QTest::newRow("pai que volta para dentro") << "dados/../dados/a.json"
                                                   << "";
        QTest::newRow("pai no absoluto") << "{pasta}/raiz/../raiz/a.json"
                                         << "";
        QTest::newRow("absoluto fora") << "{pasta}/fora/a.json"
                                       << "";
        // "raizes" starts with the letters of "raiz", so comparing plain text prefixes would
        // accept it. The match has to end at a separator.
        QTest::newRow("vizinho com o mesmo prefixo") << "{pasta}/raizes/a.json"
                                                     << "";
        QTest::newRow("link para fora") << "fuga/a.json"
                                        << "";
        QTest::newRow("o próprio link") << "fuga"
                                        << "";
        // Refused although the link leads back inside: a link below the root is rejected for being
        // one, wherever it points.
        QTest::newRow("link para dentro") << "atalho/a.json"
                                          << "";
        QTest::newRow("link no absoluto") << "{pasta}/raiz/fuga/a.json"
                                          << "";
        // QStringLiteral keeps the text after the embedded NUL, whereas a plain char pointer would
        // stop at "dados/a". The system's calls stop there as well, so the path checked and the
        // path opened would differ.
        QTest::newRow("NUL no nome") << QStringLiteral("dados/a\x00/b") << "";
    }

    void garantirDentroDaRaiz()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, esperado);

        QDir pasta(FPasta->path());
        QVERIFY(pasta.mkpath(QStringLiteral("raiz/dados")));
        QVERIFY(pasta.mkpath(QStringLiteral("raizes")));
        QVERIFY(pasta.mkpath(QStringLiteral("fora")));
        // One link leads out of the root and the other to a folder inside it; the rows expect both
        // to be refused. "raizes" and "fora" are neighbours of the root.
        QVERIFY(QFile::link(Caminho(QStringLiteral("fora")), Caminho(QStringLiteral("raiz/fuga"))));
        QVERIFY(QFile::link(Caminho(QStringLiteral("raiz/dados")), Caminho(QStringLiteral("raiz/atalho"))));
        caminho.replace(QStringLiteral("{pasta}"), FPasta->path());
        esperado.replace(QStringLiteral("{pasta}"), FPasta->path());

        const QString raiz = Caminho(QStringLiteral("raiz"));
        if (esperado.isEmpty()) {
            try {
                GarantirDentroDaRaiz(raiz, caminho);
                QFAIL("o caminho foi aceito");
            } catch (const ECaminhoForaDaRaiz &E) {
                // The message quotes the path as the caller gave it, relative or absolute, not a
                // resolved form.
                QCOMPARE(E.Message(),
                         QStringLiteral("O caminho \"%1\" sai da pasta permitida.").arg(caminho));
            }
        } else {
            // The result is always absolute, with "." and repeated separators gone:
            // "./dados//./a.json" comes back as the root followed by "/dados/a.json".
            QCOMPARE(GarantirDentroDaRaiz(raiz, caminho), esperado);
            // A root given with a trailing separator is the same root.
            QCOMPARE(GarantirDentroDaRaiz(raiz + QLatin1Char('/'), caminho), esperado);
        }
    }

    // The system's errors read in Portuguese whatever the machine's locale, alone and after their context.
    void mensagensDoSistemaEmPortugues_data()
    {
        QTest::addColumn<int>("erro");
        QTest::addColumn<QString>("texto");

        QTest::newRow("EACCES") << EACCES << QStringLiteral("Permissão negada.");
        QTest::newRow("EPERM") << EPERM << QStringLiteral("Operação não permitida.");
        QTest::newRow("ENOENT") << ENOENT << QStringLiteral("Arquivo ou pasta não encontrado.");
        QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("Não há espaço livre no dispositivo.");
        QTest::newRow("EROFS") << EROFS << QStringLiteral("O sistema de arquivos é somente leitura.");
        QTest::newRow("EDQUOT") << EDQUOT << QStringLiteral("A cota de disco foi excedida.");
        // Stands for a number without a sentence of its own: the fallback still reads as
        // Portuguese and keeps the number for whoever has to look it up.
        QTest::newRow("sem texto próprio") << 4000 << QStringLiteral("Erro do sistema número 4000.");
    }

    void mensagensDoSistemaEmPortugues()
    {
        QFETCH(int, erro);
        QFETCH(QString, texto);

        QCOMPARE(MensagemErroSistema(erro), texto);
        try {
            // The context is passed with its colon but without a space after it; the expected
            // message shows that the space is added when the two parts are joined.
            LevantarErroSistema(QStringLiteral("Não foi possível gravar o arquivo \"x\":"), erro);
            QFAIL("a falha não foi levantada");
        } catch (const EOSError &E) {
            QCOMPARE(E.Message(), QStringLiteral("Não foi possível gravar o arquivo \"x\": ") + texto);
            QCOMPARE(E.ErrorCode(), erro);
        }
    }

    // No error number the system knows reaches the person in the C library's (English) words.
    void nenhumErroDoSistemaEmIngles()
    {
        // Zero is included, so even the number that means no error needs a text of its own.
        // Passing on the wording of strerror fails the first check, and a text without a final
        // full stop fails the second.
        for (int erro = 0; erro <= 133; ++erro) {
            const QString texto = MensagemErroSistema(erro);
            QVERIFY2(texto != QString::fromLocal8Bit(std::strerror(erro)), qPrintable(texto));
            QVERIFY2(texto.endsWith(QLatin1Char('.')), qPrintable(texto));
        }
    }

    // Real failures of the file routines, as their messages read.
    void falhasDeArquivoEmPortugues_data()
    {
        // The first column is a tag that the test body maps to a call, as a table cannot easily
        // hold the calls themselves.
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("mensagem"); // %1: the temporary folder

        const QString naoPasta = QStringLiteral("Um item do caminho não é uma pasta.");
        QTest::newRow("gravar dentro de um arquivo")
            << QStringLiteral("gravar")
            << QStringLiteral("Não foi possível gravar o arquivo \"%1/arquivo/dados.json\": ") + naoPasta;
        QTest::newRow("ler um arquivo ausente")
            << QStringLiteral("ler")
            << QStringLiteral("Não foi possível ler o arquivo \"%1/ausente.json\": Arquivo ou pasta não "
                              "encontrado.");
        // The call asks for "arquivo/pasta", yet the message must name "arquivo", the item that
        // stands in the way, and not the folder that was wanted.
        QTest::newRow("criar pasta dentro de um arquivo")
            << QStringLiteral("criar")
            << QStringLiteral("Não foi possível criar a pasta \"%1/arquivo\": ") + naoPasta;
        // The name exists, so creating it is not simply done already: what is there is a file, and
        // the reason given must say so.
        QTest::newRow("criar pasta onde há um arquivo")
            << QStringLiteral("criar no lugar")
            << QStringLiteral("Não foi possível criar a pasta \"%1/arquivo\": ") + naoPasta;
    }

    void falhasDeArquivoEmPortugues()
    {
        QFETCH(QString, operacao);
        QFETCH(QString, mensagem);

        Criar(Caminho(QStringLiteral("arquivo")), "não é uma pasta");
        // Stays empty when nothing is thrown, so an operation that wrongly succeeds fails the
        // comparison at the end without a separate check.
        QString obtida;
        try {
            if (operacao == QStringLiteral("gravar"))
                EscreverArquivoAtomico(Caminho(QStringLiteral("arquivo/dados.json")), "x");
            else if (operacao == QStringLiteral("ler"))
                LerArquivoLimitado(Caminho(QStringLiteral("ausente.json")), 10);
            else if (operacao == QStringLiteral("criar"))
                CriarPastaComPais(Caminho(QStringLiteral("arquivo/pasta")));
            else
                CriarPastaComPais(Caminho(QStringLiteral("arquivo")));
        } catch (const EOSError &E) {
            obtida = E.Message();
        }
        QCOMPARE(obtida, mensagem.arg(FPasta->path()));
    }

    // Folders and files meant for every user of the machine take their modes exactly, whatever the umask of
    // whoever made them first; what was already there keeps its own.
    void modosExatosApesarDaMascara()
    {
        // A mask of 077 would cut both 0777 and 0755 down to 0700, so the exact modes expected
        // below cannot come from the creating call alone.
        const TMascaraTemporaria mascara(077);

        QVERIFY(QDir(FPasta->path()).mkdir(QStringLiteral("existente")));
        QVERIFY(QFile::setPermissions(Caminho(QStringLiteral("existente")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The first mode is for the last folder, the second for the parents that have to be
        // created on the way. "existente" was there before and keeps its 0700.
        CriarPastaComPais(Caminho(QStringLiteral("existente/meio/comum")), 0777, 0755);
        QCOMPARE(Permissoes(Caminho(QStringLiteral("existente"))), 0700u);
        QCOMPARE(Permissoes(Caminho(QStringLiteral("existente/meio"))), 0755u);
        QCOMPARE(Permissoes(Caminho(QStringLiteral("existente/meio/comum"))), 0777u);
        // Again, over folders that now exist: nothing changes and nothing fails.
        QVERIFY(QFile::setPermissions(Caminho(QStringLiteral("existente/meio/comum")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The last folder was narrowed to 0700 by hand just above. Asking for 0777 again must not
        // widen it, since the modes apply only to folders that the call creates.
        CriarPastaComPais(Caminho(QStringLiteral("existente/meio/comum")), 0777, 0755);
        QCOMPARE(Permissoes(Caminho(QStringLiteral("existente/meio/comum"))), 0700u);

        const QString arquivo = Caminho(QStringLiteral("existente/meio/lista.json"));
        // The empty braces stand for the temporary name and leave its choice to the writer; they
        // are there only to reach the mode.
        EscreverArquivoAtomico(arquivo, "{}", {}, 0644);
        QCOMPARE(Permissoes(arquivo), 0644u);
        // The mode comes from each call and is not taken over from the file being replaced:
        // without one, the 0644 just set falls back to 0600.
        EscreverArquivoAtomico(arquivo, "{}");
        QCOMPARE(Permissoes(arquivo), 0600u);
    }

    // A FIFO under a file's name (anyone can put one in a shared folder) reads as nothing, at once, instead
    // of holding the reader until something writes to it; a reader that checks what it opens refuses it.
    void fifoNaoPrendeALeitura()
    {
        const QString fifo = Caminho(QStringLiteral("conexoes.json"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        QElapsedTimer relogio;
        relogio.start();
        // Opening a FIFO to read normally blocks until a writer appears. Opened without blocking
        // and with no writer, it reports its end at once, which the reader returns as empty
        // content.
        QCOMPARE(LerArquivoLimitado(fifo, 10), QByteArray());
        // The predicate receives the file's data and decides whether it may be read. It accepts
        // only regular files, so the same FIFO now raises an error instead of passing for an empty
        // file.
        QVERIFY_THROWS_EXCEPTION(
            EArquivoRecusado,
            LerArquivoLimitado(fifo, 10, [](const struct stat &ADados) { return S_ISREG(ADados.st_mode); }));
        QVERIFY(relogio.elapsed() < 5000);
    }

    void lerArquivoLimitado_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<qint64>("limite");
        QTest::addColumn<bool>("aceito");

        // The limit is inclusive: 10 bytes pass a limit of 10 and fail a limit of 9.
        QTest::newRow("no limite") << QByteArray(10, 'a') << qint64(10) << true;
        QTest::newRow("um byte acima") << QByteArray(10, 'a') << qint64(9) << false;
        QTest::newRow("vazio com limite zero") << QByteArray() << qint64(0) << true;
        // Content larger than one read must arrive whole and in order, so this row fails if the
        // reader stops after its first block.
        QTest::newRow("maior que um bloco de leitura") << QByteArray(200000, 'b') << qint64(200000) << true;
    }

    void lerArquivoLimitado()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(qint64, limite);
        QFETCH(bool, aceito);

        const QString arquivo = Caminho(QStringLiteral("arquivo"));
        Criar(arquivo, conteudo);
        if (aceito) {
            QCOMPARE(LerArquivoLimitado(arquivo, limite), conteudo);
        } else {
            try {
                LerArquivoLimitado(arquivo, limite);
                QFAIL("o arquivo grande demais foi lido");
            } catch (const EArquivoGrandeDemais &E) {
                // The message carries the limit and not the file's size, which need not be known
                // when reading stops.
                QCOMPARE(
                    E.Message(),
                    QStringLiteral("O arquivo \"%1\" excede o limite de %2 bytes.").arg(arquivo).arg(limite));
            }
        }
    }

    // A copy reads at most one byte past its limit, whatever its source holds: one that holds more, even
    // without end, is refused and leaves nothing under the new name, which is never a link followed.
    void copiaLimitada_data()
    {
        // The ordinary source cannot be named here because the folder does not exist yet, so an
        // empty name tells the test body to create it.
        QTest::addColumn<QString>("origem"); // "" for a file of 10 bytes in the test's folder
        QTest::addColumn<qint64>("limite");
        QTest::addColumn<bool>("copiada");
        QTest::newRow("no limite") << QString() << qint64(10) << true;
        QTest::newRow("abaixo do limite") << QString() << qint64(11) << true;
        QTest::newRow("um byte acima") << QString() << qint64(9) << false;
        QTest::newRow("origem sem fim") << QStringLiteral("/dev/zero") << qint64(100000) << false;
    }

    void copiaLimitada()
    {
        QFETCH(QString, origem);
        QFETCH(qint64, limite);
        QFETCH(bool, copiada);
        if (origem.isEmpty()) {
            origem = Caminho(QStringLiteral("origem"));
            Criar(origem, QByteArray(10, 'o'));
        }
        const QString destino = Caminho(QStringLiteral("destino"));
        QFile arquivo(origem);
        // Unbuffered, because the copy reads from the descriptor itself: buffering in QFile could
        // move the file position ahead of what the copy should see.
        QVERIFY(arquivo.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        if (copiada) {
            // The content is read from the descriptor; a path for the source is passed along with
            // it. The mode 0700 is given here, while the refused copies below leave it at its
            // default.
            CopiarDescritorLimitado(arquivo.handle(), origem, destino, limite, 0700);
            QCOMPARE(Conteudo(destino), QByteArray(10, 'o'));
            QCOMPARE(Permissoes(destino), 0700u);
            return;
        }
        QVERIFY_THROWS_EXCEPTION(EArquivoGrandeDemais,
                                 CopiarDescritorLimitado(arquivo.handle(), origem, destino, limite));
        // The bytes read before the limit was passed may already have been written, so the
        // unfinished copy has to be removed.
        QVERIFY(!QFileInfo::exists(destino));

        // A link put under the new name is never written through.
        const QString alvo = Caminho(QStringLiteral("alvo"));
        Criar(alvo, QByteArrayLiteral("intacto"));
        QVERIFY(QFile::link(alvo, destino));
        // 1 << 20 is 1048576 bytes, far above the 10-byte source, so in that row the size cannot
        // be what stops the copy: the name already taken by the link is.
        QVERIFY_THROWS_EXCEPTION(EOSError,
                                 CopiarDescritorLimitado(arquivo.handle(), origem, destino, 1 << 20));
        QCOMPARE(Conteudo(alvo), QByteArrayLiteral("intacto"));
    }

    void lerArquivoSemTamanhoConhecido()
    {
        // A device reports no size, so only the limit on reading stops this endless file.
        QVERIFY_THROWS_EXCEPTION(EArquivoGrandeDemais,
                                 LerArquivoLimitado(QStringLiteral("/dev/zero"), 100000));
    }

    void lerArquivoAusente()
    {
        try {
            LerArquivoLimitado(Caminho(QStringLiteral("ausente")), 10);
            QFAIL("um arquivo ausente foi lido");
        } catch (const EOSError &E) {
            // The code survives beside the translated text, so a caller can tell a missing file
            // from one it may not read without parsing the message.
            QCOMPARE(E.ErrorCode(), ENOENT);
            QVERIFY(E.Message().startsWith(QStringLiteral("Não foi possível ler o arquivo \"%1\": ")
                                               .arg(Caminho(QStringLiteral("ausente")))));
        }
    }

    // Only "nothing there" answers no content; every other failure still raises, as the plain reader's.
    void lerArquivoSeExistir_data()
    {
        QTest::addColumn<QString>("relativo");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<int>("erro"); // 0: read; else the EOSError's code

        QTest::newRow("arquivo presente") << QStringLiteral("presente") << true << 0;
        QTest::newRow("arquivo ausente") << QStringLiteral("ausente") << false << 0;
        QTest::newRow("pasta ausente no caminho") << QStringLiteral("sem-pasta/arquivo") << false << 0;
        // A file in the middle of the path gives ENOTDIR instead of ENOENT, yet the answer is the
        // same: nothing can exist under that name.
        QTest::newRow("arquivo no lugar de uma pasta") << QStringLiteral("presente/arquivo") << false << 0;
        // Something does exist under this name, so answering "no content" would mislead the
        // caller; it must raise.
        QTest::newRow("pasta no lugar do arquivo") << QStringLiteral("pasta") << false << int(EISDIR);
        // Exceeding the limit is caught as an EOSError too, with EFBIG as its code, so callers can
        // handle it along with the system's failures.
        QTest::newRow("grande demais") << QStringLiteral("grande") << false << int(EFBIG);
    }

    void lerArquivoSeExistir()
    {
        QFETCH(QString, relativo);
        QFETCH(bool, existe);
        QFETCH(int, erro);
        Criar(Caminho(QStringLiteral("presente")), QByteArrayLiteral("conteúdo"));
        // One byte more than the limit of 10 used by both calls below.
        Criar(Caminho(QStringLiteral("grande")), QByteArray(11, 'g'));
        QVERIFY(QDir().mkpath(Caminho(QStringLiteral("pasta"))));

        const QString arquivo = Caminho(relativo);
        if (erro != 0) {
            try {
                LerArquivoLimitadoSeExistir(arquivo, 10);
                QFAIL("a falha não foi levantada");
            } catch (const EOSError &E) {
                QCOMPARE(E.ErrorCode(), erro);
            }
            return;
        }
        // The optional keeps a missing file apart from an empty one: the first gives no value, the
        // second a value with no bytes.
        const std::optional<QByteArray> lidos = LerArquivoLimitadoSeExistir(arquivo, 10);
        QCOMPARE(lidos.has_value(), existe);
        if (existe)
            QCOMPARE(*lidos, QByteArrayLiteral("conteúdo"));
    }
};

} // namespace tst_arquivo_atomico

// Called by the main function of the test program, which creates the QCoreApplication first and
// keeps it alive for the whole run.
int ExecutarTestesArquivoAtomico(int argc, char **argv)
{
    using namespace tst_arquivo_atomico;
    TTesteArquivoAtomico teste;
    // qExec returns 0 only when no test failed, and the caller counts any other value as one
    // failed class.
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_arquivo_atomico.moc"
