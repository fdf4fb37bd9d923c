/*
 * Tests the protection of data with a master key kept in a file under the user's local folder.
 * init points LOCALAPPDATA at a folder not yet created, the first ProtegerDados makes the key
 * there, and later calls must find and reuse it. Two kinds of failure are kept apart: a blob that
 * does not open gives false and an empty result, while a key file or folder that is not acceptable
 * raises EProtecaoDados. Retrato is taken before and after an operation to show that nothing on
 * disk was touched.
 */
#include "tests/support/ambiente_salvo.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/processo_filho.h"

#include "platform/protecao_dados.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <latch>
#include <optional>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace tst_protecao_dados {

namespace {

// Any account other than the one running the tests, for the checks only the superuser can set up.
constexpr uid_t OutroUsuario = 65534;

// Everything about a path that a refusal must leave as it was: what it is, its owner, mode, identity and
// content (or link target).
QString Retrato(const QString &ACaminho)
{
    // The struct keyword is required, since stat is also the name of a function.
    struct stat dados
    {
    };
    // lstat describes a link itself instead of following it, so a broken link still gets a
    // portrait and only a path with nothing there gives "<ausente>".
    if (::lstat(QFile::encodeName(ACaminho).constData(), &dados) != 0)
        return QStringLiteral("<ausente>");
    // The mode is in octal with the file type included: a regular file with 0600 shows as 100600.
    // The inode reveals a file that was replaced by another with the same content.
    QString retrato = QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(dados.st_mode, 0, 8)
                          .arg(dados.st_uid)
                          .arg(dados.st_ino)
                          .arg(dados.st_size)
                          .arg(dados.st_nlink);
    if (S_ISLNK(dados.st_mode))
        retrato += QStringLiteral(" -> ") + QFile::symLinkTarget(ACaminho);
    else if (S_ISREG(dados.st_mode)) {
        // Only regular files are opened. Opening a FIFO for reading would wait for a writer and
        // hang the test.
        QFile arquivo(ACaminho);
        if (arquivo.open(QIODevice::ReadOnly))
            retrato += QLatin1Char(' ') + QString::fromLatin1(arquivo.readAll().toHex());
    }
    return retrato;
}

// Returns 0 for a missing path, so a comparison with 0600 or 0700 also fails when the file or
// folder does not exist.
unsigned int Modo(const QString &ACaminho)
{
    struct stat dados
    {
    };
    if (::lstat(QFile::encodeName(ACaminho).constData(), &dados) != 0)
        return 0;
    // Drops the file type and keeps the permission bits with setuid, setgid and sticky: 0100600
    // becomes 0600.
    return dados.st_mode & 07777;
}

// The same seed gives the same bytes on each run, so a failing case can be repeated.
QByteArray Aleatorios(qsizetype ATamanho, quint32 ASemente)
{
    QRandomGenerator gerador(ASemente);
    QByteArray bytes(ATamanho, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(gerador.bounded(256));
    return bytes;
}

// Long enough to reach the key, so only the key can decide the outcome.
QByteArray BlobBemFormado()
{
    // 34 bytes in the layout that idaEVolta checks: version, 12 of nonce, 5 of content and 16 of
    // authentication tag. The first byte must be 1, or the blob could be turned down before the
    // key is looked at.
    QByteArray blob(1 + 12 + 5 + 16, '\x5A');
    blob[0] = '\x01';
    return blob;
}

} // namespace

class TTesteProtecaoDados : public QObject
{
    Q_OBJECT

private:
    std::optional<TAmbienteSalvo> FAmbiente;
    std::optional<QTemporaryDir> FPasta;

    QString Caminho(const QString &ANome) const { return FPasta->filePath(ANome); }
    // A folder that does not exist yet, so the first use also creates every folder on the way.
    QString PastaLocal(const QString &ANome = QStringLiteral("local")) const
    {
        // For "local" this gives "local/dados" inside the temporary folder, and neither level
        // exists at the start.
        return Caminho(ANome + QStringLiteral("/dados"));
    }
    // The path is spelled out here instead of being asked of the tested code, so moving the key,
    // which would strand existing blobs, makes these tests fail.
    static QString PastaProtecao(const QString &APastaLocal)
    {
        return APastaLocal + QStringLiteral("/Quelvora/Protecao");
    }
    static QString ArquivoChave(const QString &APastaLocal)
    {
        return PastaProtecao(APastaLocal) + QStringLiteral("/chave-mestra");
    }

    // Changes which key the next call uses. The environment belongs to the whole process, so call
    // this only while no other thread is running.
    void UsarPastaLocal(const QString &APasta) { qputenv("LOCALAPPDATA", QFile::encodeName(APasta)); }

    // The permissions are applied after the content is written and closed, and they replace
    // whatever mode the umask gave the new file.
    void Gravar(const QString &ACaminho, const QByteArray &AConteudo, QFileDevice::Permissions APermissoes)
    {
        QFile arquivo(ACaminho);
        QVERIFY2(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(ACaminho));
        QCOMPARE(arquivo.write(AConteudo), AConteudo.size());
        arquivo.close();
        QVERIFY(arquivo.setPermissions(APermissoes));
    }

private slots:
    // Every row starts without a key, as the temporary folder is new. A case that needs a
    // particular key has to write it before the first call to ProtegerDados.
    void init()
    {
        FAmbiente.emplace(std::initializer_list<const char *>{"LOCALAPPDATA", "XDG_DATA_HOME"});
        FPasta.emplace();
        QVERIFY(FPasta->isValid());
        UsarPastaLocal(PastaLocal());
    }

    void cleanup()
    {
        FPasta.reset();
        FAmbiente.reset();
    }

    void idaEVolta_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QByteArray>("entropia");

        QByteArray todosOsBytes(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            todosOsBytes[i] = char(i);

        QTest::newRow("vazio") << QByteArray() << QByteArray();
        QTest::newRow("texto") << QByteArrayLiteral("senha do banco: s3gr3d0!")
                               << QByteArrayLiteral("conexao");
        // The explicit length of 3 keeps the NUL and the "b" after it; without a length the text
        // would end at the NUL.
        QTest::newRow("binário, entropia com NUL") << todosOsBytes << QByteArray("a\0b", 3);
        // 5242883 bytes of content leave 3 over after the last full 16-byte block, so a partial
        // block is covered as well.
        QTest::newRow("grande") << Aleatorios(5 * 1024 * 1024 + 3, 7) << Aleatorios(300, 8);
    }

    void idaEVolta()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QByteArray, entropia);

        const QByteArray protegido = ProtegerDados(conteudo, entropia);
        // Version, nonce, encrypted content and tag. Encryption adds no padding: empty content
        // gives 29 bytes, and the 24 bytes of the text row give 53.
        QCOMPARE(protegido.size(), 1 + 12 + conteudo.size() + 16);
        QCOMPARE(protegido.at(0), '\x01');
        // Short content is left out because an empty array is found in any array, which would fail
        // the "vazio" row.
        if (conteudo.size() >= 8)
            QVERIFY(!protegido.contains(conteudo.left(8)));
        // A fresh nonce every time: the same content never gives the same blob.
        QVERIFY(ProtegerDados(conteudo, entropia) != protegido);

        // The earlier content must be replaced completely; the empty row would expose a result
        // that was merely left alone.
        QByteArray recuperado = QByteArrayLiteral("lixo anterior");
        QVERIFY(TentarRecuperarDados(protegido, entropia, recuperado));
        QCOMPARE(recuperado, conteudo);

        // The result may be written over the blob it comes from.
        QByteArray mesmo = protegido;
        QVERIFY(TentarRecuperarDados(mesmo, entropia, mesmo));
        QCOMPARE(mesmo, conteudo);
    }

    // Each pair differs in a way that a careless comparison could miss: one a prefix of the other,
    // only the case, or a NUL at the end that C string handling would drop.
    void entropiaDiferenteFalha_data()
    {
        QTest::addColumn<QByteArray>("protecao");
        QTest::addColumn<QByteArray>("recuperacao");

        QTest::newRow("outra") << QByteArrayLiteral("conexao:producao")
                               << QByteArrayLiteral("conexao:testes");
        QTest::newRow("vazia na recuperação") << QByteArrayLiteral("x") << QByteArray();
        QTest::newRow("vazia na proteção") << QByteArray() << QByteArrayLiteral("x");
        QTest::newRow("prefixo") << QByteArrayLiteral("abc") << QByteArrayLiteral("ab");
        QTest::newRow("estendida") << QByteArrayLiteral("ab") << QByteArrayLiteral("abc");
        QTest::newRow("caixa") << QByteArrayLiteral("Conexao") << QByteArrayLiteral("conexao");
        QTest::newRow("NUL no fim") << QByteArrayLiteral("a") << QByteArray("a\0", 2);
    }

    void entropiaDiferenteFalha()
    {
        QFETCH(QByteArray, protecao);
        QFETCH(QByteArray, recuperacao);

        const QByteArray protegido = ProtegerDados(QByteArrayLiteral("segredo"), protecao);
        QByteArray recuperado = QByteArrayLiteral("lixo anterior");
        QVERIFY(!TentarRecuperarDados(protegido, recuperacao, recuperado));
        // A failed recovery has to clear the output, so a caller that overlooks the result does
        // not go on with old data.
        QCOMPARE(recuperado, QByteArray());
        // Opening the same blob with the right entropy shows that the entropy alone caused the
        // failure.
        QVERIFY(TentarRecuperarDados(protegido, protecao, recuperado));
    }

    // The blob has 1 + 12 + 7 + 16 = 36 bytes. Flipping the lowest and then the highest bit of
    // each makes 72 variants, which reach the version, the nonce, the content and the tag.
    void qualquerByteAlteradoFalha()
    {
        const QByteArray entropia = QByteArrayLiteral("escopo");
        const QByteArray protegido = ProtegerDados(QByteArrayLiteral("segredo"), entropia);
        for (qsizetype posicao = 0; posicao < protegido.size(); ++posicao) {
            for (const char mascara : {'\x01', '\x80'}) {
                QByteArray alterado = protegido;
                // The operator promotes to int, hence the cast back. With mask 1 the version byte
                // turns from 1 into 0.
                alterado[posicao] = char(alterado.at(posicao) ^ mascara);
                QByteArray recuperado = QByteArrayLiteral("lixo anterior");
                QVERIFY2(
                    !TentarRecuperarDados(alterado, entropia, recuperado),
                    qPrintable(QStringLiteral("byte %1, máscara %2").arg(posicao).arg(int(uchar(mascara)))));
                QCOMPARE(recuperado, QByteArray());
            }
        }
    }

    void blobMalformadoFalha()
    {
        const QByteArray entropia = QByteArrayLiteral("escopo");
        const QByteArray protegido = ProtegerDados(QByteArrayLiteral("segredo"), entropia);
        QList<QByteArray> malformados;
        // Every proper prefix, from nothing up to 35 of the 36 bytes, so a cut at any field
        // boundary is included.
        for (qsizetype tamanho = 0; tamanho < protegido.size(); ++tamanho)
            malformados.append(protegido.left(tamanho));
        // One byte too many must fail as well, and so must a blob that lost its version byte and
        // begins with the nonce.
        malformados.append(protegido + '\0');
        malformados.append(protegido.mid(1));
        // Arbitrary bytes, including ones that start like a version 1 blob.
        for (quint32 semente = 0; semente < 200; ++semente) {
            // Lengths run from 0 to 69, on both sides of the 29-byte minimum. Even seeds get the
            // version byte: seed 40 gives 40 bytes starting with 1, which pass for a blob until
            // the tag is checked.
            QByteArray lixo = Aleatorios(qsizetype(semente % 70), semente);
            if (semente % 2 == 0 && !lixo.isEmpty())
                lixo[0] = '\x01';
            malformados.append(lixo);
        }

        for (const QByteArray &blob : std::as_const(malformados)) {
            QByteArray recuperado = QByteArrayLiteral("lixo anterior");
            QVERIFY2(!TentarRecuperarDados(blob, entropia, recuperado), blob.toHex().constData());
            QCOMPARE(recuperado, QByteArray());
        }
    }

    // Another user (or the same user on another machine) has another key file; pointing the local folder
    // elsewhere is the same situation as far as the key goes.
    void chaveDeOutroUsuarioFalha()
    {
        const QString pastaA = PastaLocal(QStringLiteral("a"));
        const QString pastaB = PastaLocal(QStringLiteral("b"));
        UsarPastaLocal(pastaA);
        const QByteArray deA = ProtegerDados(QByteArrayLiteral("segredo de A"), QByteArrayLiteral("escopo"));

        UsarPastaLocal(pastaB);
        QByteArray recuperado;
        // Without a key of its own nothing can be recovered, and nothing is created by trying.
        QVERIFY(!TentarRecuperarDados(deA, QByteArrayLiteral("escopo"), recuperado));
        // Recovery must not create the folder or a key; only protection does, as the next line
        // needs.
        QVERIFY(!QFileInfo::exists(pastaB));
        const QByteArray deB = ProtegerDados(QByteArrayLiteral("segredo de B"), QByteArrayLiteral("escopo"));
        QVERIFY(Retrato(ArquivoChave(pastaA)) != Retrato(ArquivoChave(pastaB)));
        QVERIFY(!TentarRecuperarDados(deA, QByteArrayLiteral("escopo"), recuperado));
        QCOMPARE(recuperado, QByteArray());

        // Going back to the first folder must bring back its key within the same process, so a key
        // remembered without regard to the folder would fail here.
        UsarPastaLocal(pastaA);
        QVERIFY(TentarRecuperarDados(deA, QByteArrayLiteral("escopo"), recuperado));
        QCOMPARE(recuperado, QByteArrayLiteral("segredo de A"));
        QVERIFY(!TentarRecuperarDados(deB, QByteArrayLiteral("escopo"), recuperado));
    }

    // Checks what the first use leaves on disk: a 32-byte regular file readable by its owner only,
    // in folders closed to others, with no temporary file beside it.
    void chaveMestraPrivadaEReutilizada()
    {
        const QString arquivo = ArquivoChave(PastaLocal());
        const QByteArray primeiro = ProtegerDados(QByteArrayLiteral("um"), {});

        QCOMPARE(Modo(arquivo), 0600u);
        QCOMPARE(QFileInfo(arquivo).size(), 32);
        QVERIFY(QFileInfo(arquivo).isFile() && !QFileInfo(arquivo).isSymLink());
        for (const QString &pasta :
             {PastaLocal(), PastaLocal() + QStringLiteral("/Quelvora"), PastaProtecao(PastaLocal())})
            QVERIFY2(Modo(pasta) == 0700u, qPrintable(pasta));
        QCOMPARE(Itens(PastaProtecao(PastaLocal())), QStringList{QStringLiteral("chave-mestra")});

        // Equal portraits mean the same inode and content, so the second call read the key and did
        // not write it again.
        const QString antes = Retrato(arquivo);
        const QByteArray segundo = ProtegerDados(QByteArrayLiteral("dois"), {});
        QCOMPARE(Retrato(arquivo), antes);
        QCOMPARE(Itens(PastaProtecao(PastaLocal())), QStringList{QStringLiteral("chave-mestra")});
        QByteArray recuperado;
        QVERIFY(TentarRecuperarDados(primeiro, {}, recuperado));
        QCOMPARE(recuperado, QByteArrayLiteral("um"));
        QVERIFY(TentarRecuperarDados(segundo, {}, recuperado));
        QCOMPARE(recuperado, QByteArrayLiteral("dois"));
    }

    // A creation of the key killed mid-write leaves its temporary file, named after its process; the next use
    // of the key removes it once that process has ended, and never while it runs.
    void temporarioDeCriacaoAbandonado_data()
    {
        QTest::addColumn<bool>("processoVivo");
        QTest::newRow("processo encerrado") << false;
        QTest::newRow("processo vivo") << true;
    }

    void temporarioDeCriacaoAbandonado()
    {
        QFETCH(bool, processoVivo);
        // Creates the folder and a valid key first, so the temporary file planted below is a
        // leftover beside a finished key.
        ProtegerDados(QByteArrayLiteral("um"), {});
        // The test's own process serves as the one that is still running.
        const pid_t pid = processoVivo ? ::getpid() : PidDeProcessoEncerrado();
        QVERIFY(pid > 0);
        // The name has to match the form that the cleaning recognizes: key name, process id, 32
        // hexadecimal digits and ".tmp", as in "chave-mestra.123-abab...ab.tmp".
        const QString temporario =
            ArquivoChave(PastaLocal()) +
            QStringLiteral(".%1-%2.tmp").arg(pid).arg(QStringLiteral("ab").repeated(16));
        Gravar(temporario, QByteArray(32, 'k'), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // The key already exists here, so the cleaning has to happen on ordinary use and not just
        // on creation.
        ProtegerDados(QByteArrayLiteral("dois"), {});
        QStringList esperados{QStringLiteral("chave-mestra")};
        if (processoVivo)
            esperados << QFileInfo(temporario).fileName();
        QCOMPARE(Itens(PastaProtecao(PastaLocal())), esperados);
    }

    // Blobs already stored by users must keep opening after any change here; this one was made by an
    // independent AES-GCM implementation from the documented layout.
    void formatoEstavel_data()
    {
        QTest::addColumn<int>("modo");

        QTest::newRow("0600") << 0600;
        QTest::newRow("0400, mais restrito") << 0400;
    }

    void formatoEstavel()
    {
        QFETCH(int, modo);

        const QString arquivo = ArquivoChave(PastaLocal());
        // The folder and the key are prepared by hand, with the bytes 0 to 31 as key, because a
        // blob made in advance opens only with the key it was made with.
        QVERIFY(QDir().mkpath(PastaProtecao(PastaLocal())));
        QByteArray chave(32, Qt::Uninitialized);
        for (int i = 0; i < 32; ++i)
            chave[i] = char(i);
        Gravar(arquivo, chave, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(::chmod(QFile::encodeName(arquivo).constData(), mode_t(modo)) == 0);
        // 46 bytes: 1 + 12 + 17 + 16, where 17 is the UTF-8 length of the expected text, whose
        // accented letter takes two bytes. If this stops opening, the format has changed; do not
        // regenerate the blob to make the test pass.
        const QByteArray blob =
            QByteArray::fromHex("01a0a1a2a3a4a5a6a7a8a9aaab957d124524eb66d04210f4a6c4dbb2b71f"
                                "f841f2e1d973cbcba5432cc87f8b0a85");

        QByteArray recuperado;
        QVERIFY(TentarRecuperarDados(blob, QStringLiteral("conexão:produção").toUtf8(), recuperado));
        QCOMPARE(QString::fromUtf8(recuperado), QStringLiteral("senha do usuário"));

        // An existing key is used as it stands, never replaced.
        const QString antes = Retrato(arquivo);
        const QByteArray novo = ProtegerDados(QByteArrayLiteral("x"), {});
        QCOMPARE(Retrato(arquivo), antes);
        QVERIFY(TentarRecuperarDados(novo, {}, recuperado));
    }

    // The first column selects the setup in chaveMestraRecusada, which also parses the number out
    // of it. The second says whether the error must quote the path of the key or that of its
    // folder.
    void chaveMestraRecusada_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("citado");

        QTest::newRow("legível pelo grupo") << "modo 0640"
                                            << "chave";
        QTest::newRow("legível por todos") << "modo 0604"
                                           << "chave";
        QTest::newRow("executável") << "modo 0700"
                                    << "chave";
        QTest::newRow("vazia") << "tamanho 0"
                               << "chave";
        QTest::newRow("31 bytes") << "tamanho 31"
                                  << "chave";
        QTest::newRow("33 bytes") << "tamanho 33"
                                  << "chave";
        QTest::newRow("vínculo para uma chave válida") << "vínculo"
                                                       << "chave";
        QTest::newRow("vínculo quebrado") << "vínculo quebrado"
                                          << "chave";
        QTest::newRow("pasta") << "pasta"
                               << "chave";
        QTest::newRow("FIFO") << "fifo"
                              << "chave";
        QTest::newRow("de outro usuário") << "dono"
                                          << "chave";
        QTest::newRow("pasta aberta a outros") << "pasta 0777"
                                               << "pasta";
        QTest::newRow("pasta de outro usuário") << "pasta dono"
                                                << "pasta";
    }

    void chaveMestraRecusada()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, citado);

        const QString pasta = PastaProtecao(PastaLocal());
        const QString arquivo = ArquivoChave(PastaLocal());
        const QString alvo = Caminho(QStringLiteral("alvo"));
        QVERIFY(QDir().mkpath(pasta));
        // mkpath leaves a mode that depends on the umask. Setting 0700 makes the folder
        // acceptable, so that only the defect under test can cause the refusal.
        QVERIFY(::chmod(QFile::encodeName(pasta).constData(), 0700) == 0);
        const QFileDevice::Permissions privado = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const QByteArray chaveValida(32, 'k');

        if (tipo.startsWith(QStringLiteral("modo "))) {
            Gravar(arquivo, chaveValida, privado);
            // The digits after "modo " are read in base 8, so "modo 0640" sets 0640 on a key that
            // is otherwise valid.
            QVERIFY(::chmod(QFile::encodeName(arquivo).constData(), mode_t(tipo.mid(5).toUInt(nullptr, 8))) ==
                    0);
        } else if (tipo.startsWith(QStringLiteral("tamanho "))) {
            Gravar(arquivo, QByteArray(tipo.mid(8).toInt(), 'k'), privado);
        } else if (tipo == QStringLiteral("vínculo")) {
            // The target is a valid private key, so the link itself is the only reason to refuse.
            Gravar(alvo, chaveValida, privado);
            QVERIFY(QFile::link(alvo, arquivo));
        } else if (tipo == QStringLiteral("vínculo quebrado")) {
            // The target is never created. Its portrait must still be "<ausente>" at the end,
            // which shows that no key was written through the link.
            QVERIFY(QFile::link(alvo, arquivo));
        } else if (tipo == QStringLiteral("pasta")) {
            QVERIFY(QDir().mkdir(arquivo));
        } else if (tipo == QStringLiteral("fifo")) {
            // Opening a FIFO without care would block until a writer appears, so this row also
            // checks that the refusal comes back at all.
            QVERIFY(::mkfifo(QFile::encodeName(arquivo).constData(), 0600) == 0);
        } else if (tipo == QStringLiteral("pasta 0777")) {
            Gravar(arquivo, chaveValida, privado);
            QVERIFY(::chmod(QFile::encodeName(pasta).constData(), 0777) == 0);
        } else {
            // Covers "dono" and "pasta dono", since only the superuser can give files away. Any
            // new kind without a branch above would land here too.
            if (::geteuid() != 0)
                QSKIP("só o superusuário pode dar um arquivo a outro usuário");
            Gravar(arquivo, chaveValida, privado);
            const QString alheio = tipo == QStringLiteral("dono") ? arquivo : pasta;
            QVERIFY(::chown(QFile::encodeName(alheio).constData(), OutroUsuario, OutroUsuario) == 0);
        }

        // Taken after the setup and before the first attempt, for the comparison at the end.
        const QString retratoArquivo = Retrato(arquivo);
        const QString retratoAlvo = Retrato(alvo);
        const QStringList itens = Itens(pasta);
        const QString esperado = QLatin1Char('"') + (citado == QStringLiteral("pasta") ? pasta : arquivo) +
                                 QStringLiteral("\" foi recusada");

        try {
            ProtegerDados(QByteArrayLiteral("segredo"), {});
            QFAIL("uma chave mestra insegura foi usada para proteger");
        } catch (const EProtecaoDados &E) {
            QVERIFY2(E.Message().contains(esperado), qPrintable(E.Message()));
        }
        // Recovery must raise the error too and not answer false, which would look like a wrong
        // blob or entropy. The blob is well formed so that the attempt gets as far as the key.
        try {
            QByteArray recuperado;
            TentarRecuperarDados(BlobBemFormado(), {}, recuperado);
            QFAIL("uma chave mestra insegura foi usada para recuperar");
        } catch (const EProtecaoDados &E) {
            QVERIFY2(E.Message().contains(esperado), qPrintable(E.Message()));
        }

        // A refusal repairs nothing: the key, the link target and the folder listing stay as they
        // were, with no new key and no temporary file.
        QCOMPARE(Retrato(arquivo), retratoArquivo);
        QCOMPARE(Retrato(alvo), retratoAlvo);
        QCOMPARE(Itens(pasta), itens);
    }

    // Two windows of the program starting together both find no key; whoever creates it first wins and the
    // other must end up using the same key, or half of what was protected becomes unrecoverable.
    void criacaoSimultaneaDaChave()
    {
        // Each round uses a folder of its own, so the threads race to create a key ten times and
        // not just once.
        constexpr int Rodadas = 10;
        constexpr int Linhas = 4;
        for (int rodada = 0; rodada < Rodadas; ++rodada) {
            const QString pastaLocal = PastaLocal(QStringLiteral("rodada-%1").arg(rodada));
            UsarPastaLocal(pastaLocal);

            // Holds the threads until all four have arrived, which makes their first look for the
            // key overlap as much as possible.
            std::latch largada(Linhas);
            // Sized beforehand, with one element per thread, so the threads write without a lock
            // and no element moves.
            std::vector<QByteArray> protegidos(Linhas);
            std::vector<QString> erros(Linhas);
            std::vector<std::thread> linhas;
            for (int i = 0; i < Linhas; ++i) {
                linhas.emplace_back([&, i] {
                    largada.arrive_and_wait();
                    // An exception leaving a thread would end the process, so the message is
                    // stored and checked after the join.
                    try {
                        protegidos[size_t(i)] =
                            ProtegerDados(QByteArray::number(i), QByteArrayLiteral("escopo"));
                    } catch (const Exception &E) {
                        erros[size_t(i)] = E.Message();
                    }
                });
            }
            // The joins must come before the results are read and before the next round changes
            // the environment.
            for (std::thread &linha : linhas)
                linha.join();

            for (int i = 0; i < Linhas; ++i) {
                QVERIFY2(erros[size_t(i)].isEmpty(), qPrintable(erros[size_t(i)]));
                QByteArray recuperado;
                // This uses the key that stayed on disk. A thread that had encrypted with a key of
                // its own that lost the race would fail here.
                QVERIFY2(TentarRecuperarDados(protegidos[size_t(i)], QByteArrayLiteral("escopo"), recuperado),
                         qPrintable(QStringLiteral("rodada %1, linha %2").arg(rodada).arg(i)));
                QCOMPARE(recuperado, QByteArray::number(i));
            }
            // The threads that lost the race must have removed their temporary files as well.
            QCOMPARE(Itens(PastaProtecao(pastaLocal)), QStringList{QStringLiteral("chave-mestra")});
            QCOMPARE(Modo(ArquivoChave(pastaLocal)), 0600u);
        }
    }
};

} // namespace tst_protecao_dados

// Runs every case on one object; init and cleanup renew its state between rows. The result is 0
// when all pass, and skipped rows do not count as failures.
int ExecutarTestesProtecaoDados(int argc, char **argv)
{
    using namespace tst_protecao_dados;
    TTesteProtecaoDados teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_protecao_dados.moc"
