// The Linux release installer as a program: the two programs its package carries, put in place as one change,
// and the machine-wide update storage it makes ready.

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_ini.h"
#include "framework/base/excecoes.h"
#include "platform/processo.h"
#include "tests/support/ambiente_salvo.h"
#include "tools/release-installer/programas_pacote.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tst_instalador_linux {

namespace {

const QString CPacote = QStringLiteral(QUELVORA_PACOTE_LINUX);
const QString CMensagemDanificado =
    u"O pacote está danificado: os programas que ele traz não podem ser lidos."_s;
const QString CProdutoArmazenamento = u"Quelvora/Atualizacao/quelvora-erp-desktop"_s;

QByteArray Conteudo(const QString &ACaminho)
{
    QFile arquivo(ACaminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// A payload written by hand, so a damaged one can be made: entries, then the size and the mark.
QByteArray PacoteManual(const QByteArray &ACarga)
{
    QByteArray tamanho(8, '\0');
    qToLittleEndian<quint64>(quint64(ACarga.size()), tamanho.data());
    return "ELF-do-instalador" + ACarga + tamanho + "QVPACOTE";
}

QByteArray Entrada(const QByteArray &ANome, const QByteArray &AConteudo, qint64 ATamanhoDeclarado = -1)
{
    QByteArray entrada(4, '\0');
    qToLittleEndian<quint32>(quint32(ANome.size()), entrada.data());
    entrada += ANome;
    QByteArray tamanho(8, '\0');
    qToLittleEndian<quint64>(quint64(ATamanhoDeclarado < 0 ? AConteudo.size() : ATamanhoDeclarado),
                             tamanho.data());
    return entrada + tamanho + AConteudo;
}

// Sets or clears the immutable flag: the one way to make root's own rename fail.
bool DefinirImutavel(const QString &ACaminho, bool AImutavel)
{
    const int descritor = ::open(QFile::encodeName(ACaminho).constData(), O_RDONLY | O_CLOEXEC);
    if (descritor < 0)
        return false;
    int atributos = 0;
    bool ok = ::ioctl(descritor, FS_IOC_GETFLAGS, &atributos) == 0;
    atributos = AImutavel ? (atributos | FS_IMMUTABLE_FL) : (atributos & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(descritor, FS_IOC_SETFLAGS, &atributos) == 0;
    ::close(descritor);
    return ok;
}

// Runs AAcao in a child process as the user "nobody" (65534) and answers whether it succeeded. The child only
// makes system calls, so the paths are encoded before the fork.
template<typename TAcao>
bool ComoNinguem(TAcao AAcao)
{
    const pid_t filho = ::fork();
    if (filho == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(AAcao() ? 0 : 1);
    }
    int estado = 0;
    return filho > 0 && ::waitpid(filho, &estado, 0) == filho && WIFEXITED(estado) &&
           WEXITSTATUS(estado) == 0;
}

struct TSituacaoPasta
{
    bool Existe = false;
    bool Pasta = false;
    uid_t Dono = 0;
    mode_t Modo = 0;
};

TSituacaoPasta Situacao(const QString &ACaminho)
{
    struct stat dados
    {
    };
    if (::lstat(QFile::encodeName(ACaminho).constData(), &dados) != 0)
        return {};
    return {true, S_ISDIR(dados.st_mode), dados.st_uid, mode_t(dados.st_mode & 07777)};
}

// A machine for the release package: the storage root ($ProgramData), the registry file naming the
// installation folder, and that folder with an older pair in it.
class TMaquinaInstalador final
{
public:
    TMaquinaInstalador()
    {
        QVERIFY(FPasta.isValid());
        // As /var/lib: every user passes through the root to the storage.
        QVERIFY(::chmod(QFile::encodeName(FPasta.path()).constData(), 0755) == 0);
        QVERIFY(QDir().mkpath(Raiz()) && QDir().mkpath(PastaInstalacao()));
        TArquivoIni registro;
        registro.EscreverTexto(u"Software\\Quelvora\\Desktop"_s, u"PastaInstalacao"_s, PastaInstalacao());
        EscreverArquivoAtomico(ArquivoRegistro(), registro.ParaBytes());
        EscreverArquivoAtomico(PastaInstalacao() + u"/Quelvora.ERP"_s, "cliente antigo", {}, 0755);
        EscreverArquivoAtomico(PastaInstalacao() + u"/Quelvora.ERP.Atualizador"_s, "atualizador antigo", {},
                               0755);
    }

    QString Raiz() const { return FPasta.filePath(u"ProgramData"_s); }
    QString Armazenamento(const QString &ARelativo = {}) const
    {
        return Raiz() + u'/' + CProdutoArmazenamento + (ARelativo.isEmpty() ? QString() : u'/' + ARelativo);
    }
    QString PastaInstalacao() const { return FPasta.filePath(u"instalacao"_s); }
    QString ArquivoRegistro() const { return FPasta.filePath(u"registro.ini"_s); }
    QString Log() const { return FPasta.filePath(u"instalador.log"_s); }

    // Runs the package with the updater's switches; answers its exit code.
    int Executar(const QString &ASwitch = u"/INSTALARATUALIZACAO="_s, const QString &ARaiz = {}) const
    {
        QProcess instalador;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(u"ProgramData"_s, ARaiz.isEmpty() ? Raiz() : ARaiz);
        ambiente.insert(u"QUELVORA_REGISTRO"_s, ArquivoRegistro());
        instalador.setProcessEnvironment(ambiente);
        instalador.start(CPacote, {u"/VERYSILENT"_s, ASwitch + u"0b7c1f1e-3d8a-4c55-9a57-2d0f5b9e7a10"_s,
                                   u"/LOG="_s + Log()});
        if (!instalador.waitForFinished(120000))
            return -1;
        return instalador.exitStatus() == QProcess::NormalExit ? instalador.exitCode() : -1;
    }

private:
    QTemporaryDir FPasta;
};

} // namespace

class TTesteInstaladorLinux final : public QObject
{
    Q_OBJECT

private slots:
    // The payload reads back as written; one that does not add up is refused whole, never half read.
    void ProgramasDoPacote_data()
    {
        QTest::addColumn<QByteArray>("pacote");
        QTest::addColumn<QString>("erro");
        struct TCaso
        {
            const char *Nome;
            QByteArray Pacote;
            QString Erro;
        };
        const QByteArray cliente = Entrada("Quelvora.ERP", "cliente");
        const QByteArray atualizador = Entrada("Quelvora.ERP.Atualizador", "atualizador");
        const QList<TCaso> casos{
            {"dois programas", PacoteManual(cliente + atualizador), {}},
            {"sem carga", "ELF-do-instalador", {}},
            {"nome além da carga", PacoteManual(cliente + QByteArray("\xff\x00\x00\x00Q", 5)),
             CMensagemDanificado},
            {"conteúdo além da carga", PacoteManual(cliente + Entrada("Quelvora.ERP.Atualizador", "a", 99)),
             CMensagemDanificado},
            {"nome com barra", PacoteManual(Entrada("../Quelvora.ERP", "x")), CMensagemDanificado},
            {"nome ponto-ponto", PacoteManual(Entrada("..", "x")), CMensagemDanificado},
            {"nome repetido", PacoteManual(cliente + cliente), CMensagemDanificado},
        };
        for (const TCaso &caso : casos)
            QTest::newRow(caso.Nome) << caso.Pacote << caso.Erro;
    }
    void ProgramasDoPacote()
    {
        QFETCH(QByteArray, pacote);
        QFETCH(QString, erro);
        try {
            const QList<TProgramaPacote> programas = ::ProgramasDoPacote(pacote);
            QCOMPARE(erro, QString());
            QCOMPARE(InstaladorSemCarga(pacote), QByteArray("ELF-do-instalador"));
            if (!programas.isEmpty()) {
                QCOMPARE(programas.size(), 2);
                QCOMPARE(programas.at(0).Nome, CNomeCliente);
                QCOMPARE(programas.at(0).Conteudo, QByteArray("cliente"));
                QCOMPARE(programas.at(1).Nome, CNomeAtualizador);
                QCOMPARE(programas.at(1).Conteudo, QByteArray("atualizador"));
                QCOMPARE(MontarPacote("ELF-do-instalador", programas), pacote);
            }
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), erro);
        }
    }

    // Both programs take their places, over an older pair or into an empty folder, and nothing of the
    // exchange is left beside them. When the client cannot take its place the updater already exchanged
    // goes back: the folder keeps the pair it had.
    void ProgramasPostosComoUmaMudanca()
    {
        TMaquinaInstalador maquina;
        const QString pasta = maquina.PastaInstalacao();
        const QList<TProgramaPacote> novos{{CNomeCliente, "cliente novo"},
                                           {CNomeAtualizador, "atualizador novo"}};
        const auto conteudoPar = [&pasta] {
            return std::pair{Conteudo(pasta + u"/Quelvora.ERP"_s),
                             Conteudo(pasta + u"/Quelvora.ERP.Atualizador"_s)};
        };
        const QStringList nomesPar{CNomeCliente, CNomeAtualizador};

        if (::geteuid() == 0 && DefinirImutavel(pasta + u"/Quelvora.ERP"_s, true)) {
            QString erro;
            try {
                InstalarProgramas(pasta, novos);
            } catch (const EOSError &e) {
                erro = e.Message();
            }
            QVERIFY(DefinirImutavel(pasta + u"/Quelvora.ERP"_s, false));
            QVERIFY2(erro.startsWith(u"Não foi possível pôr Quelvora.ERP em seu lugar:"_s), qPrintable(erro));
            QCOMPARE(conteudoPar(),
                     (std::pair{QByteArray("cliente antigo"), QByteArray("atualizador antigo")}));
            QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name), nomesPar);
        } else {
            qInfo("A troca recusada precisa de root e de um sistema de arquivos com o atributo imutável.");
        }

        InstalarProgramas(pasta, novos);
        QCOMPARE(conteudoPar(), (std::pair{QByteArray("cliente novo"), QByteArray("atualizador novo")}));
        QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name), nomesPar);
        QCOMPARE(Situacao(pasta + u"/Quelvora.ERP.Atualizador"_s).Modo, mode_t(0755));

        QVERIFY(QFile::remove(pasta + u"/Quelvora.ERP"_s) &&
                QFile::remove(pasta + u"/Quelvora.ERP.Atualizador"_s));
        InstalarProgramas(pasta, novos);
        QCOMPARE(conteudoPar(), (std::pair{QByteArray("cliente novo"), QByteArray("atualizador novo")}));
        QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name), nomesPar);
    }

    // The release package this build makes installs both programs of the build, and makes the update storage
    // ready: folders where every client writes (sticky, as /tmp), the updater's own folders for its user
    // alone, and a channel policy, so an ordinary user's client can check for updates at once.
    void PacoteDaVersaoInstalaOsDoisProgramasEPreparaAsPastas()
    {
        TMaquinaInstalador maquina;
        QCOMPARE(maquina.Executar(), 0);
        QCOMPARE(Conteudo(maquina.PastaInstalacao() + u"/Quelvora.ERP"_s),
                 Conteudo(QStringLiteral(QUELVORA_CLIENTE)));
        QCOMPARE(Conteudo(maquina.PastaInstalacao() + u"/Quelvora.ERP.Atualizador"_s),
                 Conteudo(QStringLiteral(QUELVORA_ATUALIZADOR)));

        struct TPastaEsperada
        {
            QString Relativo;
            mode_t Modo;
        };
        QList<TPastaEsperada> esperadas{
            {u"../.."_s, 0755}, {u".."_s, 0755}, {QString(), 0755}, {u"recuperacao"_s, 0700}};
        for (const QString &canal : {u"desenvolvimento"_s, u"piloto"_s, u"estavel"_s}) {
            esperadas.append({canal, 01777});
            esperadas.append({canal + u"/pacotes"_s, 01777});
            esperadas.append({canal + u"/operacoes"_s, 01777});
            esperadas.append({canal + u"/instaladores"_s, 0700});
            esperadas.append({canal + u"/logs"_s, 0755});
        }
        for (const TPastaEsperada &esperada : std::as_const(esperadas)) {
            const TSituacaoPasta situacao = Situacao(maquina.Armazenamento(esperada.Relativo));
            QVERIFY2(situacao.Pasta, qPrintable(esperada.Relativo));
            QCOMPARE(situacao.Dono, ::geteuid());
            QCOMPARE(situacao.Modo, esperada.Modo);
        }
        QCOMPARE(TArquivoIni::DeBytes(Conteudo(maquina.Armazenamento(u"politica.ini"_s)))
                     .LerTexto(u"ATUALIZACAO"_s, u"CANAL"_s),
                 u"estavel"_s);
        QCOMPARE(Situacao(maquina.Armazenamento(u"politica.ini"_s)).Modo, mode_t(0644));

        // A storage that cannot be made ready stops an install before anything changes; a restore goes on.
        const QString semRaiz = maquina.Raiz() + u"/nao-existe"_s;
        EscreverArquivoAtomico(maquina.PastaInstalacao() + u"/Quelvora.ERP"_s, "cliente antigo", {}, 0755);
        QCOMPARE(maquina.Executar(u"/INSTALARATUALIZACAO="_s, semRaiz), 2);
        QCOMPARE(Conteudo(maquina.PastaInstalacao() + u"/Quelvora.ERP"_s), QByteArray("cliente antigo"));
        QCOMPARE(maquina.Executar(u"/RESTAURARVERSAO="_s, semRaiz), 0);
        QCOMPARE(Conteudo(maquina.PastaInstalacao() + u"/Quelvora.ERP"_s),
                 Conteudo(QStringLiteral(QUELVORA_CLIENTE)));
        QVERIFY(Conteudo(maquina.Log()).contains("A pasta de atualizações não foi preparada: "));
    }

    // What another user put in the updater's places is set aside and never used; the folders every client
    // writes to are taken back; a policy already there is the machine's choice and stays.
    void ArmazenamentoNaoUsaOQueOutroUsuarioPlantou()
    {
        if (::geteuid() != 0)
            QSKIP("Dar pastas a outro usuário exige root.");
        constexpr uid_t CNinguem = 65534;
        TMaquinaInstalador maquina;
        const QString estavel = maquina.Armazenamento(u"estavel"_s);
        QVERIFY(QDir().mkpath(estavel + u"/instaladores"_s));
        EscreverArquivoAtomico(estavel + u"/instaladores/plantado"_s, "programa do usuário", {}, 0755);
        QVERIFY(::chown(QFile::encodeName(estavel + u"/instaladores"_s).constData(), CNinguem, CNinguem) ==
                0);
        QVERIFY(::chown(QFile::encodeName(estavel).constData(), CNinguem, CNinguem) == 0);
        QVERIFY(QFile::link(u"/etc"_s, estavel + u"/logs"_s));
        QVERIFY(QDir().mkpath(maquina.Armazenamento(u"recuperacao"_s)));
        QVERIFY(::chmod(QFile::encodeName(maquina.Armazenamento(u"recuperacao"_s)).constData(), 0777) == 0);
        EscreverArquivoAtomico(maquina.Armazenamento(u"politica.ini"_s), "[ATUALIZACAO]\r\nCANAL=piloto\r\n",
                               {}, 0644);

        QCOMPARE(maquina.Executar(), 0);
        const TSituacaoPasta canal = Situacao(estavel);
        QCOMPARE(canal.Dono, uid_t(0));
        QCOMPARE(canal.Modo, mode_t(01777));
        for (const QString &nome : {u"instaladores"_s, u"logs"_s}) {
            const TSituacaoPasta pasta = Situacao(estavel + u'/' + nome);
            QVERIFY2(pasta.Pasta && pasta.Dono == 0, qPrintable(nome));
            QCOMPARE(QDir(estavel + u'/' + nome).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                     QStringList());
            const QStringList deLado =
                QDir(estavel).entryList({nome + u".recusada.*"_s}, QDir::AllEntries | QDir::System);
            QCOMPARE(deLado.size(), 1);
        }
        QVERIFY(QFile::exists(estavel + u'/' +
                              QDir(estavel).entryList({u"instaladores.recusada.*"_s}).value(0) +
                              u"/plantado"_s));
        QCOMPARE(Situacao(maquina.Armazenamento(u"recuperacao"_s)).Modo, mode_t(0700));
        QCOMPARE(Conteudo(maquina.Armazenamento(u"politica.ini"_s)),
                 QByteArray("[ATUALIZACAO]\r\nCANAL=piloto\r\n"));
        QVERIFY(Conteudo(maquina.Log())
                    .contains("pertence a outro usuário; foi posta de lado como instaladores.recusada."));

        // An ordinary user writes where the client writes, and nowhere the updater trusts; nor can they move
        // the updater's folders out of a channel folder they may write to.
        const auto podeCriar = [](const QString &APasta) {
            const QByteArray arquivo = QFile::encodeName(APasta + u"/criado-por-ninguem"_s);
            return ComoNinguem([&arquivo] {
                return ::open(arquivo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644) >= 0;
            });
        };
        for (const QString &pasta : {estavel, estavel + u"/pacotes"_s, estavel + u"/operacoes"_s})
            QVERIFY2(podeCriar(pasta), qPrintable(pasta));
        for (const QString &pasta : {estavel + u"/instaladores"_s, estavel + u"/logs"_s,
                                     maquina.Armazenamento(u"recuperacao"_s), maquina.Armazenamento()})
            QVERIFY2(!podeCriar(pasta), qPrintable(pasta));
        const QByteArray instaladores = QFile::encodeName(estavel + u"/instaladores"_s);
        const QByteArray movido = QFile::encodeName(estavel + u"/movido-por-ninguem"_s);
        QVERIFY(!ComoNinguem([&] { return ::rename(instaladores.constData(), movido.constData()) == 0; }));
        QVERIFY(Situacao(estavel + u"/instaladores"_s).Pasta);
    }
};

} // namespace tst_instalador_linux

int ExecutarTestesInstaladorLinux(int argc, char **argv)
{
    using namespace tst_instalador_linux;
    TTesteInstaladorLinux teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_instalador_linux.moc"
