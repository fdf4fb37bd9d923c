/*
 * Checks the objects that processes share by name: mutexes, marked by files in a lock folder, and
 * events, which are FIFOs in the runtime folder; the run-once entry is checked only for its file
 * name. Tests create holders in this process and, through TProcessoAuxiliar, in a companion that
 * can be killed, then look at who still counts as a holder, what state the event has and which
 * files remain. EsperarPronto has to answer before the companion's objects are examined. Variables
 * set by init keep the files inside a temporary folder.
 */
#include "tests/support/ambiente_salvo.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/processo_auxiliar.h"

#include "framework/base/excecoes.h"
#include "platform/evento_nomeado.h"
#include "platform/execucao_unica.h"
#include "platform/mutex_nomeado.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_objetos_nomeados {

using TResultadoEspera = TEventoNomeado::TResultadoEspera;
} // namespace tst_objetos_nomeados

Q_DECLARE_METATYPE(tst_objetos_nomeados::TResultadoEspera)

namespace tst_objetos_nomeados {

namespace {

const QString NomeMutex = QStringLiteral("Global\\Quelvora.Aplicativo.quelvora-erp-desktop");
const QString NomeEvento = QStringLiteral(
    "Local\\Quelvora.Atualizacao.quelvora-erp-desktop.0f8fad5b-d9cb-469f-a165-70867728950e.Preparado");

// Long enough for a loaded machine with sanitizers; every wait ends as soon as what it waits for happens.
constexpr int EsperaLonga = 10000;

// The companion process (auxiliar_objetos.cpp).
const QString Auxiliar = QStringLiteral(QUELVORA_AUXILIAR_OBJETOS);

// Ends a process that is not our child (the companion's orphan) however the test ends.
class TProcessoOrfao final
{
public:
    explicit TProcessoOrfao(pid_t APid)
        : FPid(APid)
    {}
    ~TProcessoOrfao()
    {
        // Zero and negative numbers would make kill signal whole groups of processes instead of
        // one.
        if (FPid > 0)
            ::kill(FPid, SIGKILL);
    }
    // A copy would signal the same number again after the first destructor, when it could already
    // belong to another process.
    TProcessoOrfao(const TProcessoOrfao &) = delete;
    TProcessoOrfao &operator=(const TProcessoOrfao &) = delete;

private:
    pid_t FPid;
};

// Uses lstat so that a link counts as present by itself, even when its target is gone.
bool Existe(const QString &ACaminho)
{
    struct stat dados
    {
    };
    return ::lstat(QFile::encodeName(ACaminho).constData(), &dados) == 0;
}

// Bytes waiting in the FIFO, read through an open of our own.
int BytesNaFifo(const QString &ACaminho)
{
    // Without O_NONBLOCK this open would wait for a writer. FIONREAD below counts the bytes
    // without taking them, so the state being examined stays as it was. The result -1 means that
    // no count could be had, which differs from the 0 of an empty FIFO.
    const int descritor = ::open(QFile::encodeName(ACaminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descritor < 0)
        return -1;
    int bytes = -1;
    if (::ioctl(descritor, FIONREAD, &bytes) != 0)
        bytes = -1;
    ::close(descritor);
    return bytes;
}

} // namespace

class TTesteObjetosNomeados : public QObject
{
    Q_OBJECT

private:
    std::optional<TAmbienteSalvo> FAmbiente;
    std::optional<QTemporaryDir> FPasta;

    QString Caminho(const QString &ANome) const { return FPasta->filePath(ANome); }
    QString PastaBloqueios() const { return Caminho(QStringLiteral("bloqueios")); }
    QString PastaExecucao() const { return Caminho(QStringLiteral("execucao")); }
    QString PastaConfiguracao() const { return Caminho(QStringLiteral("configuracao")); }

private slots:
    // Runs before every data row. The lock and runtime folders are created here; the
    // configuration, home and temporary folders are only named, so a test that needs one has to
    // make it or have the code under test make it.
    void init()
    {
        // Names every variable set below and comes before the first change. XDG_RUNTIME_DIR
        // matters twice, since in some rows of pastaDeExecucao the code under test changes it as
        // well.
        FAmbiente.emplace(std::initializer_list<const char *>{"QUELVORA_PASTA_BLOQUEIOS", "XDG_RUNTIME_DIR",
                                                              "XDG_CONFIG_HOME", "HOME", "TMPDIR"});
        FPasta.emplace();
        QVERIFY(FPasta->isValid());
        QVERIFY(QDir().mkdir(PastaBloqueios()));
        QVERIFY(QDir().mkdir(PastaExecucao()));
        DefinirVariavel("QUELVORA_PASTA_BLOQUEIOS", PastaBloqueios());
        DefinirVariavel("XDG_RUNTIME_DIR", PastaExecucao());
        DefinirVariavel("XDG_CONFIG_HOME", PastaConfiguracao());
        DefinirVariavel("HOME", Caminho(QStringLiteral("casa")));
        DefinirVariavel("TMPDIR", Caminho(QStringLiteral("temporaria")));
    }

    // The objects a test holds are locals and are gone by now, so their destructors still found
    // the folder and the variables in place.
    void cleanup()
    {
        FPasta.reset();
        FAmbiente.reset();
    }

    // One mapping serves the three kinds of names.
    void nomesDeArquivo_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("mutex global")
            << NomeMutex << QStringLiteral("Global%5CQuelvora.Aplicativo.quelvora-erp-desktop");
        QTest::newRow("evento local") << NomeEvento
                                      << QStringLiteral("Local%5CQuelvora.Atualizacao.quelvora-erp-desktop."
                                                        "0f8fad5b-d9cb-469f-a165-70867728950e.Preparado");
        QTest::newRow("valor de execução única")
            << QStringLiteral("!Quelvora.Atualizacao.quelvora-erp-desktop")
            << QStringLiteral("!Quelvora.Atualizacao.quelvora-erp-desktop");
        // Only a leading dot is escaped. That is enough to keep "." and ".." from meaning folders
        // and a name from being hidden; the dots after it stay.
        QTest::newRow("subida de pasta")
            << QStringLiteral("../../etc/passwd") << QStringLiteral("%2E.%2F..%2Fetc%2Fpasswd");
        QTest::newRow("ponto") << QStringLiteral(".") << QStringLiteral("%2E");
        QTest::newRow("ponto ponto") << QStringLiteral("..") << QStringLiteral("%2E.");
        QTest::newRow("oculto") << QStringLiteral(".bashrc") << QStringLiteral("%2Ebashrc");
        // "%" is escaped too, so "a/b" and "a%2Fb" keep apart.
        QTest::newRow("barra") << QStringLiteral("a/b") << QStringLiteral("a%2Fb");
        QTest::newRow("porcentagem") << QStringLiteral("a%2Fb") << QStringLiteral("a%252Fb");
        QTest::newRow("espaço, nulo e curinga")
            << (QStringLiteral("a b") + QChar(u'\0') + QStringLiteral("*")) << QStringLiteral("a%20b%00%2A");
        QTest::newRow("não ASCII") << QStringLiteral("Ação 😀")
                                   << QStringLiteral("A%C3%A7%C3%A3o%20%F0%9F%98%80");
    }

    void nomesDeArquivo()
    {
        QFETCH(QString, nome);
        QFETCH(QString, arquivo);

        QCOMPARE(TMutexNomeado::ArquivoDoNome(nome), PastaBloqueios() + QLatin1Char('/') + arquivo);
        QCOMPARE(TEventoNomeado::ArquivoDoNome(nome), PastaExecucao() + QLatin1Char('/') + arquivo);
        QCOMPARE(ArquivoValorExecucaoUnica(nome),
                 PastaConfiguracao() + QStringLiteral("/autostart/") + arquivo + QStringLiteral(".desktop"));
    }

    void nomesLongos()
    {
        const auto nomeArquivo = [](const QString &ANome) { return QFileInfo(ANome).fileName(); };

        // 255 bytes is the usual limit of a file name on Linux. Of these a marker gives up 44: a
        // dot, up to 10 digits of user id, another dot and 32 digits, which leaves 211.
        const QString cabe(255, QLatin1Char('a'));
        // A marker's name leaves room for its holders' ".<uid>.<32 hexadecimal digits>".
        const QString cabeMarcador(255 - 44, QLatin1Char('a'));
        QCOMPARE(nomeArquivo(TMutexNomeado::ArquivoDoNome(cabeMarcador)), cabeMarcador);
        // At 212 characters the plain name no longer fits beside the holders' suffix, so a
        // different, shortened one has to take its place.
        QVERIFY(nomeArquivo(TMutexNomeado::ArquivoDoNome(cabeMarcador + QLatin1Char('a'))) !=
                cabeMarcador + QLatin1Char('a'));
        // The same name leaves no room for ".desktop".
        const QString entrada = nomeArquivo(ArquivoValorExecucaoUnica(cabe));
        // 255 plus the 8 characters of ".desktop" would make 263, so the name has to be cut while
        // the suffix stays whole.
        QVERIFY2(entrada.toUtf8().size() <= 255 && entrada.endsWith(QStringLiteral(".desktop")),
                 qPrintable(entrada));

        // A shortened name is a start made of plain characters and whole escapes, then "~" and 64
        // hexadecimal digits.
        const QRegularExpression resumido(
            QStringLiteral("\\A((?:[A-Za-z0-9!_.-]|%[0-9A-F]{2})*)~[0-9a-f]{64}\\z"));
        // All of these pass the limit once escaped: 120 percent signs give 360 characters, and 200
        // "ç", two UTF-8 bytes each, give 1200. The second and third names share their first 299
        // characters, so only the digits after "~" can tell them apart.
        const QStringList nomes = {
            QString(256, QLatin1Char('a')), QString(299, QLatin1Char('a')) + QLatin1Char('b'),
            QString(300, QLatin1Char('a')), QString(120, QLatin1Char('%')),
            QString(121, QLatin1Char('%')), QString(200, QChar(u'ç'))};
        QStringList arquivos;
        for (const QString &nome : nomes) {
            for (const QString &arquivo : {nomeArquivo(TMutexNomeado::ArquivoDoNome(nome)),
                                           nomeArquivo(TEventoNomeado::ArquivoDoNome(nome)),
                                           nomeArquivo(ArquivoValorExecucaoUnica(nome)).chopped(8)}) {
                QVERIFY2(arquivo.toUtf8().size() <= 255, qPrintable(arquivo));
                // Cut on an escape's boundary: no stray "%" before the digest.
                QVERIFY2(resumido.match(arquivo).hasMatch(), qPrintable(arquivo));
            }
            arquivos.append(nomeArquivo(TMutexNomeado::ArquivoDoNome(nome)));
        }
        // Different names must not meet in one file, or a holder of one would count as a holder of
        // the other.
        arquivos.removeDuplicates();
        QCOMPARE(arquivos.size(), nomes.size());
    }

    void nomeVazioRecusado()
    {
        // The braces make this an expression that builds an object; with parentheses the same text
        // could be read as a declaration.
        QVERIFY_THROWS_EXCEPTION(EArgumentException, TMutexNomeado{QString()});
        QVERIFY_THROWS_EXCEPTION(EArgumentException, TMutexNomeado::PossuiDetentor(QString()));
        QVERIFY_THROWS_EXCEPTION(EArgumentException, TEventoNomeado::Criar(QString()));
        QVERIFY_THROWS_EXCEPTION(EArgumentException, TEventoNomeado::Abrir(QString()));
        QVERIFY_THROWS_EXCEPTION(EArgumentException, ArquivoValorExecucaoUnica(QString()));
        QCOMPARE(Itens(PastaBloqueios()), QStringList());
        QCOMPARE(Itens(PastaExecucao()), QStringList());
    }

    void mutexNoProprioProcesso()
    {
        QVERIFY(!TMutexNomeado::PossuiDetentor(NomeMutex));
        {
            TMutexNomeado primeiro(NomeMutex);
            QVERIFY(TMutexNomeado::PossuiDetentor(NomeMutex));
            {
                // Holders share the name.
                TMutexNomeado segundo(NomeMutex);
                QVERIFY(TMutexNomeado::PossuiDetentor(NomeMutex));
            }
            // The end of the inner holder must take away only its own mark; the outer one still
            // holds the name.
            QVERIFY(TMutexNomeado::PossuiDetentor(NomeMutex));
            // The holders' files start with the name itself, so a longer name that begins the same
            // way must not be confused with it.
            QVERIFY(!TMutexNomeado::PossuiDetentor(NomeMutex + QLatin1Char('2')));
        }
        QVERIFY(!TMutexNomeado::PossuiDetentor(NomeMutex));
        // Each holder took its own file away.
        QCOMPARE(Itens(PastaBloqueios()), QStringList());
    }

    void mutexEmOutroProcesso()
    {
        TProcessoAuxiliar auxiliar(Auxiliar, {QStringLiteral("mutex"), NomeMutex});
        // The companion holds the mutex by the time it reports ready; asking earlier could find no
        // holder yet.
        QVERIFY(auxiliar.EsperarPronto());
        QVERIFY(TMutexNomeado::PossuiDetentor(NomeMutex));
        {
            TMutexNomeado proprio(NomeMutex);
        }
        QVERIFY(TMutexNomeado::PossuiDetentor(NomeMutex));

        // A killed process runs no destructor, so its file may remain. The answer must still turn
        // to false, which a test of the file's presence alone would not give.
        QVERIFY(auxiliar.Matar());
        QVERIFY(!TMutexNomeado::PossuiDetentor(NomeMutex));
    }

    // Whatever lies under the name, or under a name a holder of this user could have had, neither stops a
    // holder nor is taken for one.
    void mutexSobreAlgoQueNaoEArquivo()
    {
        const QString nome = TMutexNomeado::ArquivoDoNome(NomeMutex);
        QVERIFY(QDir().mkdir(nome));
        QVERIFY(QDir().mkdir(nome + QStringLiteral(".%1.").arg(::geteuid()) + QString(32, QLatin1Char('a'))));
        // A plain open of a FIFO waits for the other end, so a search for holders that opened this
        // one in blocking mode would hang the test.
        QVERIFY(::mkfifo(QFile::encodeName(nome + QStringLiteral(".%1.").arg(::geteuid()) +
                                           QString(32, QLatin1Char('b')))
                             .constData(),
                         0600) == 0);
        QVERIFY(!TMutexNomeado::PossuiDetentor(NomeMutex));
        {
            TMutexNomeado mutex(NomeMutex);
            QVERIFY(TMutexNomeado::PossuiDetentor(NomeMutex));
        }
        QVERIFY(!TMutexNomeado::PossuiDetentor(NomeMutex));
    }

    void aguardar_data()
    {
        QTest::addColumn<bool>("definidoAntes");
        // "": no companion; "definir": a companion sets the event during the wait; "encerrar": the
        // companion ends during the wait; "encerrado": it has ended (and been reaped) before the wait.
        QTest::addColumn<QString>("auxiliar");
        // Whose end also ends the wait: 0 none, 1 this process, 2 the companion.
        QTest::addColumn<int>("processo");
        // In milliseconds: 0 only looks at the current state and -1 waits without limit.
        QTest::addColumn<int>("espera");
        QTest::addColumn<TResultadoEspera>("esperado");

        const QString nenhum;
        const QString definir = QStringLiteral("definir");
        const QString encerrar = QStringLiteral("encerrar");
        const QString encerrado = QStringLiteral("encerrado");
        QTest::newRow("definido antes") << true << nenhum << 0 << 0 << TResultadoEspera::Definido;
        QTest::newRow("definido antes, sem limite")
            << true << nenhum << 1 << -1 << TResultadoEspera::Definido;
        QTest::newRow("tempo esgotado") << false << nenhum << 0 << 100 << TResultadoEspera::TempoEsgotado;
        QTest::newRow("tempo esgotado, processo vivo")
            << false << nenhum << 1 << 100 << TResultadoEspera::TempoEsgotado;
        QTest::newRow("definido por outro processo")
            << false << definir << 0 << EsperaLonga << TResultadoEspera::Definido;
        QTest::newRow("definido por outro processo, sem limite")
            << false << definir << 2 << -1 << TResultadoEspera::Definido;
        QTest::newRow("processo encerrado")
            << false << encerrar << 2 << EsperaLonga << TResultadoEspera::ProcessoEncerrado;
        QTest::newRow("processo já encerrado")
            << false << encerrado << 2 << EsperaLonga << TResultadoEspera::ProcessoEncerrado;
        // Both conditions hold before the wait begins. The event has to win, so a signal given
        // just before its sender ended is not lost.
        QTest::newRow("definido vence processo já encerrado")
            << true << encerrado << 2 << EsperaLonga << TResultadoEspera::Definido;
    }

    void aguardar()
    {
        QFETCH(bool, definidoAntes);
        QFETCH(QString, auxiliar);
        QFETCH(int, processo);
        QFETCH(int, espera);
        QFETCH(TResultadoEspera, esperado);

        // Created before the companion starts, so that the companion finds the event under its
        // name.
        const auto evento = TEventoNomeado::Criar(NomeEvento);
        QVERIFY(!evento->EstaDefinido());
        if (definidoAntes)
            evento->Definir();

        std::optional<TProcessoAuxiliar> outro;
        if (auxiliar == QStringLiteral("definir"))
            outro.emplace(Auxiliar,
                          QStringList{QStringLiteral("definir"), NomeEvento, QStringLiteral("100")});
        else if (auxiliar == QStringLiteral("encerrar"))
            outro.emplace(Auxiliar, QStringList{QStringLiteral("esperar"), QStringLiteral("100")});
        else if (auxiliar == QStringLiteral("encerrado"))
            outro.emplace(Auxiliar, QStringList{QStringLiteral("esperar"), QStringLiteral("0")});
        pid_t pid = processo == 1 ? ::getpid() : 0;
        if (outro) {
            QVERIFY(outro->EsperarPronto());
            // The number is read before TerminarCom sees the end, so in the "encerrado" rows the
            // wait receives the pid of a process that is already gone.
            if (processo == 2)
                pid = pid_t(outro->Pid());
            if (auxiliar == QStringLiteral("encerrado"))
                QVERIFY(outro->TerminarCom(0));
        }

        QElapsedTimer relogio;
        relogio.start();
        QCOMPARE(evento->Aguardar(espera, pid), esperado);
        // Five milliseconds of slack allow for clocks that round differently: a wait of 100 must
        // last at least 95. The upper limit below shows that a wait ended by its cause and not by
        // its time.
        if (esperado == TResultadoEspera::TempoEsgotado)
            QVERIFY2(relogio.elapsed() >= espera - 5, qPrintable(QString::number(relogio.elapsed())));
        else if (!definidoAntes)
            QVERIFY2(relogio.elapsed() < EsperaLonga, qPrintable(QString::number(relogio.elapsed())));
        if (outro && auxiliar != QStringLiteral("encerrado"))
            QVERIFY(outro->TerminarCom(0));
        // Waiting leaves the state alone: a set event stays set after the wait, and neither a
        // timeout nor the end of a process sets it.
        QCOMPARE(evento->EstaDefinido(), esperado == TResultadoEspera::Definido);
    }

    void definirEIdempotente()
    {
        const auto evento = TEventoNomeado::Criar(NomeEvento);
        const auto outro = TEventoNomeado::Abrir(NomeEvento);
        QVERIFY(outro);
        QCOMPARE(BytesNaFifo(TEventoNomeado::ArquivoDoNome(NomeEvento)), 0);
        for (int i = 0; i < 3; ++i) {
            evento->Definir();
            outro->Definir();
        }
        // Manual reset: the state is one byte nobody reads, however many times it was set.
        QCOMPARE(BytesNaFifo(TEventoNomeado::ArquivoDoNome(NomeEvento)), 1);
        QVERIFY(evento->EstaDefinido());
        QVERIFY(outro->EstaDefinido());
        // Asked twice because a wait that consumed the byte would succeed only the first time.
        QCOMPARE(outro->Aguardar(0), TResultadoEspera::Definido);
        QCOMPARE(outro->Aguardar(0), TResultadoEspera::Definido);
    }

    void abrirSemEvento_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::newRow("nada com o nome") << QStringLiteral("nada");
        // What a process that died holding the event leaves behind.
        QTest::newRow("FIFO sem detentores") << QStringLiteral("fifo");
    }

    void abrirSemEvento()
    {
        QFETCH(QString, situacao);

        const QString arquivo = TEventoNomeado::ArquivoDoNome(NomeEvento);
        if (situacao == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0);

        // A FIFO nobody holds is not an event: Abrir answers null and also removes the file, which
        // the next check sees.
        QVERIFY(!TEventoNomeado::Abrir(NomeEvento));
        QVERIFY(!Existe(arquivo));

        const auto evento = TEventoNomeado::Criar(NomeEvento);
        QVERIFY(!evento->EstaDefinido());
        QCOMPARE(Permissoes(arquivo), 0600u);
        QVERIFY(TEventoNomeado::Abrir(NomeEvento));
    }

    // A FIFO left by a crash is joined by Criar as it stands: the kernel dropped its byte with its last open.
    void criarSobreFifoSemDetentores()
    {
        const QString arquivo = TEventoNomeado::ArquivoDoNome(NomeEvento);
        {
            TProcessoAuxiliar auxiliar(Auxiliar,
                                       {QStringLiteral("evento"), NomeEvento, QStringLiteral("definir")});
            QVERIFY(auxiliar.EsperarPronto());
            QVERIFY(auxiliar.Matar());
        }
        QVERIFY(Existe(arquivo));
        // Unlike Abrir, Criar keeps the leftover FIFO and becomes its holder. The companion had
        // set the event before it was killed, and that state must not come back.
        const auto evento = TEventoNomeado::Criar(NomeEvento);
        QVERIFY(!evento->EstaDefinido());
        QVERIFY(Existe(arquivo));
    }

    void eventoSobreAlgoQueNaoEFifo()
    {
        const QString arquivo = TEventoNomeado::ArquivoDoNome(NomeEvento);
        Criar(arquivo, "x");
        // Both throw, where a name with nothing under it would give null from Abrir. The file
        // belongs to something else, so it is neither used nor removed.
        QVERIFY_THROWS_EXCEPTION(EOSError, TEventoNomeado::Criar(NomeEvento));
        QVERIFY_THROWS_EXCEPTION(EOSError, TEventoNomeado::Abrir(NomeEvento));
        QCOMPARE(Conteudo(arquivo), QByteArray("x"));
    }

    // The event is handed to another user through the descriptor held: a link put under its name in that
    // user's folder meanwhile leads nowhere, and the file it points to keeps its owner.
    void entregaAoUsuarioPeloDescritor()
    {
        if (::geteuid() != 0)
            QSKIP("só o superusuário pode entregar um arquivo a outro usuário");
        const QString arquivo = TEventoNomeado::ArquivoDoNome(NomeEvento);
        const auto evento = TEventoNomeado::Criar(NomeEvento);
        const QString fifo = Caminho(QStringLiteral("fifo"));
        const QString alvo = Caminho(QStringLiteral("do-root"));
        Criar(alvo, "x");
        // From here the name leads to alvo while the object still holds the FIFO. A change of
        // owner by path would follow the link and give alvo away; through the descriptor it
        // reaches the FIFO, now called fifo.
        QVERIFY(QFile::rename(arquivo, fifo) && QFile::link(alvo, arquivo));
        evento->EntregarAoUsuario(65534, 65534);
        QCOMPARE(QFileInfo(fifo).ownerId(), 65534u);
        QCOMPARE(QFileInfo(alvo).ownerId(), 0u);
        // Puts the FIFO back under its name before evento is destroyed at the end of the test.
        QVERIFY(QFile::remove(arquivo) && QFile::rename(fifo, arquivo));
    }

    void ultimoDetentorNoProcesso()
    {
        const QString arquivo = TEventoNomeado::ArquivoDoNome(NomeEvento);
        auto primeiro = TEventoNomeado::Criar(NomeEvento);
        auto segundo = TEventoNomeado::Abrir(NomeEvento);
        QVERIFY(segundo);
        segundo->Definir();

        // The holder that created the event leaves first. Creating it gives no special claim: the
        // file and the state stay with segundo.
        primeiro.reset();
        QVERIFY(Existe(arquivo));
        QVERIFY(segundo->EstaDefinido());
        // Criar of a live event joins it, set as it is.
        auto terceiro = TEventoNomeado::Criar(NomeEvento);
        QVERIFY(terceiro->EstaDefinido());

        // Only the last of the two remaining holders ends the event. Its file goes and the state
        // with it, so a later Criar starts unset.
        segundo.reset();
        terceiro.reset();
        QVERIFY(!Existe(arquivo));
        QVERIFY(!TEventoNomeado::Abrir(NomeEvento));
        QVERIFY(!TEventoNomeado::Criar(NomeEvento)->EstaDefinido());
    }

    void ultimoDetentorEmOutroProcesso()
    {
        const QString arquivo = TEventoNomeado::ArquivoDoNome(NomeEvento);
        TProcessoAuxiliar auxiliar(Auxiliar,
                                   {QStringLiteral("evento"), NomeEvento, QStringLiteral("definir")});
        QVERIFY(auxiliar.EsperarPronto());
        {
            // This holder comes and goes inside the block, and the block below opens the event
            // again: the first release must have removed neither the name nor the state.
            const auto evento = TEventoNomeado::Abrir(NomeEvento);
            QVERIFY(evento);
            QVERIFY(evento->EstaDefinido());
        }
        // This process was not the last holder: the event lives on, still set.
        QVERIFY(Existe(arquivo));
        {
            const auto evento = TEventoNomeado::Abrir(NomeEvento);
            QVERIFY(evento);
            QVERIFY(evento->EstaDefinido());
        }

        // The killed companion cannot remove its FIFO, so the name is cleared by the Abrir that
        // finds no holder. The check that the file is gone therefore has to come after it.
        QVERIFY(auxiliar.Matar());
        QVERIFY(!TEventoNomeado::Abrir(NomeEvento));
        QVERIFY(!Existe(arquivo));
    }

    // The companion holds both and starts a child of its own; once the companion is killed, nothing the child
    // might have inherited may keep either alive.
    void filhoNaoHerdaDescritores()
    {
        TProcessoAuxiliar auxiliar(Auxiliar, {QStringLiteral("reter"), NomeMutex, NomeEvento});
        const std::optional<QString> filho = auxiliar.EsperarPronto();
        QVERIFY(filho);
        bool ok = false;
        const pid_t pidFilho = pid_t(filho->toInt(&ok));
        QVERIFY(ok && pidFilho > 0);
        // Built before the checks that follow, since a failed QVERIFY returns from the test at
        // once and the child would live on.
        const TProcessoOrfao orfao(pidFilho);

        QVERIFY(TMutexNomeado::PossuiDetentor(NomeMutex));
        // The object returned lives only for this statement, so this process holds nothing when
        // the companion dies.
        QVERIFY(TEventoNomeado::Abrir(NomeEvento));

        QVERIFY(auxiliar.Matar());
        // Signal 0 sends nothing and only asks whether the process exists. If the child had ended
        // too, the two checks below would prove nothing about inherited descriptors.
        QCOMPARE(::kill(pidFilho, 0), 0);
        QVERIFY(!TMutexNomeado::PossuiDetentor(NomeMutex));
        QVERIFY(!TEventoNomeado::Abrir(NomeEvento));
    }

    void pastaDeExecucao_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("existente") << QStringLiteral("existente") << QStringLiteral("execucao");
        QTest::newRow("ausente: criada") << QStringLiteral("ausente") << QStringLiteral("nova");
        QTest::newRow("impossível de criar: reserva")
            << QStringLiteral("impossivel") << QStringLiteral("temporaria/quelvora-%1").arg(::geteuid());
        QTest::newRow("reserva aberta demais: fechada")
            << QStringLiteral("reserva-aberta") << QStringLiteral("temporaria/quelvora-%1").arg(::geteuid());
        // Another user took the name first, or put a link there: a folder nobody could name first takes its
        // place, and the programs this one starts are told where.
        QTest::newRow("reserva de outro usuário: outra pasta")
            << QStringLiteral("reserva-alheia") << QString();
        QTest::newRow("reserva é um link: outra pasta") << QStringLiteral("reserva-link") << QString();
    }

    void pastaDeExecucao()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, esperada);

        const QString reserva = Caminho(QStringLiteral("temporaria/quelvora-%1").arg(::geteuid()));
        QVERIFY(QDir().mkdir(Caminho(QStringLiteral("temporaria"))));
        // A path below a regular file cannot be created, not even by the superuser, so setting
        // XDG_RUNTIME_DIR to arquivo/execucao forces the fallback.
        Criar(Caminho(QStringLiteral("arquivo")), "x");
        if (situacao == QStringLiteral("ausente"))
            DefinirVariavel("XDG_RUNTIME_DIR", Caminho(QStringLiteral("nova")));
        else if (situacao != QStringLiteral("existente"))
            DefinirVariavel("XDG_RUNTIME_DIR", Caminho(QStringLiteral("arquivo/execucao")));
        if (situacao == QStringLiteral("reserva-aberta")) {
            QVERIFY(QDir().mkdir(reserva));
            // The mode is set separately because the one mkdir leaves depends on the umask; 0755
            // has to have become 0700 at the end.
            QCOMPARE(::chmod(QFile::encodeName(reserva).constData(), 0755), 0);
        } else if (situacao == QStringLiteral("reserva-alheia")) {
            if (::geteuid() != 0)
                QSKIP("só o superusuário dá uma pasta a outro usuário");
            QVERIFY(QDir().mkdir(reserva));
            QCOMPARE(::chown(QFile::encodeName(reserva).constData(), 54321, 54321), 0);
            // With the mode already private, the owner is the only reason left to refuse the
            // folder.
            QCOMPARE(::chmod(QFile::encodeName(reserva).constData(), 0700), 0);
        } else if (situacao == QStringLiteral("reserva-link")) {
            // The target is a folder of this same user, so it must be the link itself that is
            // refused.
            QVERIFY(QDir().mkdir(Caminho(QStringLiteral("alvo"))));
            QVERIFY(QFile::link(Caminho(QStringLiteral("alvo")), reserva));
        }

        if (esperada.isEmpty()) {
            // Registered before Criar, which has to give this warning; the test fails if the
            // message does not come.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^Ignorado: a pasta de eventos")));
            const auto evento = TEventoNomeado::Criar(NomeEvento);
            const QString pasta = QFileInfo(TEventoNomeado::ArquivoDoNome(NomeEvento)).path();
            QVERIFY2(QRegularExpression(QStringLiteral("\\A") + QRegularExpression::escape(reserva) +
                                        QStringLiteral("-[A-Za-z0-9]{6}\\z"))
                         .match(pasta)
                         .hasMatch(),
                     qPrintable(pasta));
            QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), pasta);
            QCOMPARE(Permissoes(pasta), 0700u);
            QVERIFY(Existe(TEventoNomeado::ArquivoDoNome(NomeEvento)));
            // Nothing was written through the link. In the row with another user's folder alvo
            // does not exist, and the list is empty as well.
            QCOMPARE(Itens(Caminho(QStringLiteral("alvo"))), QStringList());
            return;
        }
        const auto evento = TEventoNomeado::Criar(NomeEvento);
        const QString arquivo = TEventoNomeado::ArquivoDoNome(NomeEvento);
        QCOMPARE(QFileInfo(arquivo).path(), Caminho(esperada));
        QVERIFY(Existe(arquivo));
        // The existing folder is left out: init made it with a plain mkdir, whose mode depends on
        // the umask.
        if (situacao != QStringLiteral("existente"))
            QCOMPARE(Permissoes(Caminho(esperada)), 0700u);
    }
};

} // namespace tst_objetos_nomeados

int ExecutarTestesObjetosNomeados(int argc, char **argv)
{
    using namespace tst_objetos_nomeados;
    TTesteObjetosNomeados teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_objetos_nomeados.moc"
