// Every path the client, the updater and the release installer make or open outside the user's own folders is
// a row of the inventory in docs/shared-paths.md. The release installer lays out the machine (the common data
// folder, the program's folder, the lock folder and the temporary folder each a folder of the test's,
// standing for the machine's), and the programs run their roads under strace there, the update road through
// the next release's installation; every path a traced call names is mapped to the inventory's roots and must
// match one row's pattern. The rows are read from the page itself: there is no second list.
#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_ini.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/programa_testes.h"
#include "tools/api-simulator/servidor_atualizacoes.h"
#include "tools/api-simulator/simulador_api.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <map>
#include <memory>
#include <set>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tst_caminhos_rastreados {

namespace {

const QString CProduto = u"quelvora-erp-desktop"_s;

// One row of the inventory: its pattern as written and the expression it stands for.
struct TLinhaInventario
{
    QString Padrao;
    QRegularExpression Expressao;
};

// The roots a pattern may start from. "<local data>" is the user's own: its rows never match a traced path,
// since the user's folders are not checked.
const QStringList CRaizes = {u"<ProgramData>"_s, u"<program>"_s,       u"<lock folder>"_s,
                             u"<temp>"_s,        u"/run/user/<uid>"_s, u"<local data>"_s};

// The inventory's rows, or the reason the page cannot be read as one.
QList<TLinhaInventario> LerInventario(QString &AFalha)
{
    QFile arquivo(QStringLiteral(QUELVORA_INVENTARIO));
    if (!arquivo.open(QIODevice::ReadOnly)) {
        AFalha = u"não foi possível ler "_s + arquivo.fileName();
        return {};
    }
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(u'\n');
    QList<TLinhaInventario> inventario;
    bool naSecao = false;
    for (const QString &linha : linhas) {
        if (linha.startsWith(u"## "_s))
            naSecao = linha == u"## Inventory"_s;
        if (!naSecao || !linha.startsWith(u'|') || linha.startsWith(u"|---"_s) ||
            linha.startsWith(u"| path |"_s))
            continue;
        const QString celula = linha.section(u'|', 1, 1).trimmed();
        static const QRegularExpression CCelula(u"^`([^`]+)`$"_s);
        const QRegularExpressionMatch celulaLida = CCelula.match(celula);
        if (!celulaLida.hasMatch()) {
            AFalha = u"a primeira coluna deve ter só o padrão do caminho, entre crases: "_s + linha;
            return {};
        }
        const QString padrao = celulaLida.captured(1);
        const auto raiz = std::find_if(CRaizes.cbegin(), CRaizes.cend(),
                                       [&padrao](const QString &ARaiz) { return padrao.startsWith(ARaiz); });
        if (raiz == CRaizes.cend()) {
            AFalha =
                u"o caminho não parte de uma raiz conhecida ("_s + CRaizes.join(u", "_s) + u"): "_s + padrao;
            return {};
        }
        // The root stays literal; below it "<uid>" and "<pid>" are numbers, "<channel>" one of the three
        // channels and any other "<name>" one name without "/".
        // Literal text goes between \Q and \E (no pattern holds "\E").
        const auto literal = [](const QString &ATexto) { return u"\\Q"_s + ATexto + u"\\E"_s; };
        QString expressao = literal(*raiz == u"/run/user/<uid>"_s ? u"/run/user/"_s : *raiz);
        if (*raiz == u"/run/user/<uid>"_s)
            expressao += u"[0-9]+"_s;
        static const QRegularExpression CMarcador(u"<([^<>/]+)>"_s);
        const QString resto = padrao.mid(raiz->size());
        qsizetype inicio = 0;
        for (auto marcadores = CMarcador.globalMatch(resto); marcadores.hasNext();) {
            const QRegularExpressionMatch marcador = marcadores.next();
            expressao += literal(resto.mid(inicio, marcador.capturedStart() - inicio));
            const QString nome = marcador.captured(1);
            if (nome == u"uid"_s || nome == u"pid"_s)
                expressao += u"[0-9]+"_s;
            else if (nome == u"channel"_s)
                expressao += u"(?:desenvolvimento|piloto|estavel)"_s;
            else
                expressao += u"[^/]+"_s;
            inicio = marcador.capturedEnd();
        }
        QString final = resto.mid(inicio);
        while (final.endsWith(u'/'))
            final.chop(1);
        expressao += literal(final);
        inventario.append({padrao, QRegularExpression(QRegularExpression::anchoredPattern(expressao))});
    }
    if (inventario.isEmpty())
        AFalha = u"a seção \"## Inventory\" não tem linhas"_s;
    return inventario;
}

// The calls that make or open a name, and which of their arguments are names (a "dirfd" argument precedes
// the name it anchors).
const std::map<QString, QList<int>> &CChamadas()
{
    static const std::map<QString, QList<int>> Chamadas = {
        {u"open"_s, {0}},        {u"creat"_s, {0}},        {u"mkdir"_s, {0}},     {u"mknod"_s, {0}},
        {u"unlink"_s, {0}},      {u"rmdir"_s, {0}},        {u"chmod"_s, {0}},     {u"chown"_s, {0}},
        {u"lchown"_s, {0}},      {u"truncate"_s, {0}},     {u"rename"_s, {0, 1}}, {u"link"_s, {0, 1}},
        {u"symlink"_s, {1}},     {u"openat"_s, {1}},       {u"openat2"_s, {1}},   {u"mkdirat"_s, {1}},
        {u"mknodat"_s, {1}},     {u"unlinkat"_s, {1}},     {u"fchmodat"_s, {1}},  {u"fchownat"_s, {1}},
        {u"renameat"_s, {1, 3}}, {u"renameat2"_s, {1, 3}}, {u"linkat"_s, {1, 3}}, {u"symlinkat"_s, {2}},
    };
    return Chamadas;
}

// strace's quoted string without its quotes, its escapes read back.
QString LerTextoRastreado(const QString &ATexto)
{
    QByteArray bytes;
    const QByteArray origem = ATexto.toUtf8();
    for (qsizetype i = 1; i + 1 < origem.size(); ++i) {
        if (origem.at(i) != '\\' || i + 2 >= origem.size()) {
            bytes.append(origem.at(i));
            continue;
        }
        const char c = origem.at(++i);
        if (c == 'x' && i + 2 < origem.size()) {
            bytes.append(char(origem.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else if (c >= '0' && c <= '7') {
            qsizetype fim = i;
            while (fim < i + 3 && fim + 1 < origem.size() && origem.at(fim) >= '0' && origem.at(fim) <= '7')
                ++fim;
            bytes.append(char(origem.mid(i, fim - i).toInt(nullptr, 8)));
            i = fim - 1;
        } else {
            static const QByteArray CDe = "nrtvf", CPara = "\n\r\t\v\f";
            const qsizetype indice = CDe.indexOf(c);
            bytes.append(indice >= 0 ? CPara.at(indice) : c);
        }
    }
    return QFile::decodeName(bytes);
}

// The top-level arguments of a traced call ("AT_FDCWD</x>", "\"name\"", "O_RDONLY|O_CLOEXEC", "{...}").
QStringList Argumentos(const QString &ATexto)
{
    QStringList argumentos;
    QString atual;
    int nivel = 0;
    bool aspas = false;
    for (qsizetype i = 0; i < ATexto.size(); ++i) {
        const QChar c = ATexto.at(i);
        if (aspas) {
            atual += c;
            if (c == u'\\' && i + 1 < ATexto.size())
                atual += ATexto.at(++i);
            else if (c == u'"')
                aspas = false;
            continue;
        }
        if (c == u'"')
            aspas = true;
        else if (c == u'{' || c == u'[' || c == u'(' || c == u'<')
            ++nivel;
        else if (c == u'}' || c == u']' || c == u')' || c == u'>')
            --nivel;
        if (c == u',' && nivel == 0) {
            argumentos.append(atual.trimmed());
            atual.clear();
        } else {
            atual += c;
        }
    }
    if (!atual.trimmed().isEmpty())
        argumentos.append(atual.trimmed());
    return argumentos;
}

// The folder a "dirfd" argument stands for, as strace -y writes it ("AT_FDCWD</home/x>", "5</tmp/y>").
QString PastaDoDescritor(const QString &AArgumento)
{
    const qsizetype inicio = AArgumento.indexOf(u'<');
    return inicio >= 0 && AArgumento.endsWith(u'>')
               ? AArgumento.mid(inicio + 1, AArgumento.size() - inicio - 2)
               : QString();
}

// One traced name: the call and what it answered, for the report.
struct TCaminhoRastreado
{
    QString Caminho;
    QString Chamada;
};

// Every name the calls of one trace folder's files named, made absolute.
QList<TCaminhoRastreado> LerRastros(const QString &APasta)
{
    static const QRegularExpression CLinha(u"^([a-z0-9_]+)\\((.*)\\) += (.*)$"_s);
    QList<TCaminhoRastreado> caminhos;
    for (const QString &nome : QDir(APasta).entryList(QDir::Files)) {
        QFile arquivo(QDir(APasta).filePath(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &bruta : arquivo.readAll().split('\n')) {
            const QRegularExpressionMatch linha = CLinha.match(QString::fromUtf8(bruta));
            if (!linha.hasMatch())
                continue;
            const auto chamada = CChamadas().find(linha.captured(1));
            if (chamada == CChamadas().end())
                continue;
            const QStringList argumentos = Argumentos(linha.captured(2));
            for (int indice : chamada->second) {
                if (indice >= argumentos.size() || !argumentos.at(indice).startsWith(u'"'))
                    continue;
                QString caminho = LerTextoRastreado(argumentos.at(indice));
                if (!caminho.startsWith(u'/')) {
                    const QString pasta =
                        indice > 0 ? PastaDoDescritor(argumentos.at(indice - 1)) : QString();
                    if (pasta.isEmpty())
                        continue;
                    caminho = pasta + u'/' + caminho;
                }
                caminhos.append({QDir::cleanPath(caminho),
                                 linha.captured(1) + u" = "_s + linha.captured(3).section(u' ', 0, 1)});
            }
        }
    }
    return caminhos;
}

bool DentroDe(const QString &ACaminho, const QString &APasta)
{
    return ACaminho == APasta || ACaminho.startsWith(APasta + u'/');
}

} // namespace

// The client's start and login, its saves, the update's check, download and hand-off and the updater's modes,
// each traced; what they name outside the user's own folders and the system's read-only places must be a row
// of the inventory.
class TTesteCaminhosRastreados final : public QObject
{
    Q_OBJECT

    QTemporaryDir FRaiz;
    QString FStrace;
    QList<TLinhaInventario> FInventario;
    std::unique_ptr<TSimuladorAPI> FSimulador;
    std::unique_ptr<TServidorAtualizacoesSimulador> FDownloads;
    // Each stand-in folder and the inventory's root it stands for; the user's own folders map to nothing.
    QList<std::pair<QString, QString>> FRaizes;

    // Who runs the roads of the current row: root, or an ordinary user (setpriv to its uid before the
    // program).
    uid_t FUid = 0;
    gid_t FGid = 0;
    // The new client the update road installs ends without confirming its start (estradas_rastreadas).
    bool FSemConfirmacao = false;
    std::pair<uid_t, gid_t> FComum;

    // The rows of every road: who runs it and the exit codes of a road that went to its end.
    void Usuarios(const QList<int> &ARoot, const QList<int> &AComum, bool AComumPrimeiro = false)
    {
        QTest::addColumn<bool>("comum");
        QTest::addColumn<QList<int>>("aceitos");
        if (!AComumPrimeiro)
            QTest::newRow("root") << false << ARoot;
        QTest::newRow("usuário comum") << true << AComum;
        if (AComumPrimeiro)
            QTest::newRow("root") << false << ARoot;
    }

    // Takes the row's user; answers the trace's name for the road.
    QString Quem(const QString &AEstrada)
    {
        QFETCH(bool, comum);
        FUid = comum ? FComum.first : 0;
        FGid = comum ? FComum.second : 0;
        return AEstrada + (comum ? u"-comum"_s : u"-root"_s);
    }

    QString Pasta(const QString &ANome) const { return FRaiz.filePath(ANome); }
    // Each user's own folders (HOME, the XDG folders) lie under "usuarios/<uid>".
    QString Usuario() const { return Pasta(u"usuarios/%1"_s.arg(FUid)); }
    QString Programa() const { return Pasta(u"programa"_s); }
    QString ArquivoIni() const { return Pasta(u"ProgramData/Quelvora/Desktop/Quelvora.Desktop.ini"_s); }
    QString Armazenamento() const
    {
        return Pasta(u"ProgramData/Quelvora/Atualizacao/"_s) + CProduto + u"/estavel"_s;
    }

    QProcessEnvironment Ambiente() const
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // Without a runtime folder of the session, as under su, sudo or pkexec: the events find their own.
        for (const QString &nome : ambiente.keys())
            if (nome.startsWith(u"QUELVORA_"_s) || nome.startsWith(u"XDG_"_s))
                ambiente.remove(nome);
        ambiente.remove(u"LOCALAPPDATA"_s);
        ambiente.insert(u"HOME"_s, Usuario());
        ambiente.insert(u"XDG_CONFIG_HOME"_s, Usuario() + u"/.config"_s);
        ambiente.insert(u"XDG_DATA_HOME"_s, Usuario() + u"/.local/share"_s);
        ambiente.insert(u"XDG_CACHE_HOME"_s, Usuario() + u"/.cache"_s);
        ambiente.insert(u"ProgramData"_s, Pasta(u"ProgramData"_s));
        ambiente.insert(u"QUELVORA_REGISTRO"_s, Pasta(u"registro.ini"_s));
        ambiente.insert(u"QUELVORA_PASTA_BLOQUEIOS"_s, Pasta(u"bloqueios"_s));
        ambiente.insert(u"QUELVORA_SIMULADOR_ATUALIZACOES"_s, Pasta(u"simulador"_s));
        ambiente.insert(u"TMPDIR"_s, Pasta(u"tmp"_s));
        ambiente.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        if (FSemConfirmacao)
            ambiente.insert(u"QUELVORA_ESTRADAS_SEM_CONFIRMAR"_s, u"1"_s);
        // LeakSanitizer stops the world with ptrace, which a traced process cannot: the other tests look for
        // leaks.
        ambiente.insert(u"ASAN_OPTIONS"_s, ambiente.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        return ambiente;
    }

    // Runs the program with its arguments under the trace; answers its exit code (-1: it did not end in time,
    // and every traced process was killed) and fills its standard error and the trace folder.
    int Rastrear(const QString &ANome, const QString &APrograma, const QStringList &AArgumentos,
                 QString &ASaida)
    {
        const QString pasta = Pasta(u"rastros/"_s + ANome);
        QDir().mkpath(pasta);
        QProcess processo;
        processo.setProcessEnvironment(Ambiente());
        processo.setWorkingDirectory(Usuario());
        processo.setProcessChannelMode(QProcess::MergedChannels);
        QStringList chamadas;
        for (const auto &[nome, indices] : CChamadas())
            chamadas.append(nome);
        // -ff: a file per process, so no line is split by another's; -y: a descriptor's path beside it.
        const QStringList argumentos{u"-f"_s,
                                     u"--seccomp-bpf"_s,
                                     u"-qq"_s,
                                     u"-y"_s,
                                     u"-s"_s,
                                     u"4096"_s,
                                     u"-e"_s,
                                     u"signal=none"_s,
                                     u"-e"_s,
                                     u"trace="_s + chamadas.join(u','),
                                     u"-ff"_s,
                                     u"-o"_s,
                                     pasta + u"/rastro"_s};
        QStringList comoUsuario;
        if (FUid != 0)
            comoUsuario = {u"setpriv"_s, u"--reuid=%1"_s.arg(FUid), u"--regid=%1"_s.arg(FGid),
                           u"--clear-groups"_s, u"--"_s};
        processo.start(FStrace, argumentos + comoUsuario + QStringList{APrograma} + AArgumentos);
        // The update road installs a release: the package (the whole client) is downloaded, copied and hashed
        // several times.
        const bool terminou = processo.waitForFinished(240000);
        if (!terminou) {
            // Every traced process has a file named after its id.
            for (const QString &arquivo : QDir(pasta).entryList(QDir::Files))
                ::kill(arquivo.section(u'.', -1).toInt(), SIGKILL);
            processo.waitForFinished(10000);
        }
        ASaida = QString::fromUtf8(processo.readAll());
        return terminou && processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    }

    // The traced names no row of the inventory holds, one line each with its calls.
    QStringList ForaDoInventario(const QString &ANome) const
    {
        static const QStringList CSistema = {u"/usr"_s,
                                             u"/lib"_s,
                                             u"/lib32"_s,
                                             u"/lib64"_s,
                                             u"/libx32"_s,
                                             u"/bin"_s,
                                             u"/sbin"_s,
                                             u"/etc"_s,
                                             u"/proc"_s,
                                             u"/sys"_s,
                                             u"/dev"_s,
                                             u"/var/cache/fontconfig"_s,
                                             QStringLiteral(QUELVORA_FONTES),
                                             QStringLiteral(QUELVORA_ARVORE)};
        std::map<QString, std::set<QString>> fora;
        for (const TCaminhoRastreado &rastreado : LerRastros(Pasta(u"rastros/"_s + ANome))) {
            QString caminho = rastreado.Caminho;
            // The machine's own folders above the stand-ins, and the stand-ins themselves, are not the
            // programs'.
            if (DentroDe(FRaiz.path(), caminho) || DentroDe(caminho, Pasta(u"usuarios"_s)) ||
                DentroDe(caminho, Pasta(u"rastros"_s)) || DentroDe(caminho, Pasta(u"simulador"_s)) ||
                caminho == Pasta(u"registro.ini"_s))
                continue;
            if (std::any_of(CSistema.cbegin(), CSistema.cend(),
                            [&caminho](const QString &APasta) { return DentroDe(caminho, APasta); }))
                continue;
            if (std::any_of(FRaizes.cbegin(), FRaizes.cend(),
                            [&caminho](const auto &ARaiz) { return caminho == ARaiz.first; }))
                continue;
            for (const auto &[pasta, raiz] : FRaizes)
                if (DentroDe(caminho, pasta)) {
                    caminho = raiz + caminho.mid(pasta.size());
                    break;
                }
            if (caminho.isEmpty() || std::any_of(FInventario.cbegin(), FInventario.cend(),
                                                 [&caminho](const TLinhaInventario &ALinha) {
                                                     return ALinha.Expressao.match(caminho).hasMatch();
                                                 }))
                continue;
            fora[caminho].insert(rastreado.Chamada);
        }
        QStringList linhas;
        for (const auto &[caminho, chamadas] : fora)
            linhas.append(caminho + u"  ("_s + QStringList(chamadas.begin(), chamadas.end()).join(u"; "_s) +
                          u')');
        return linhas;
    }

    // AAceitos: the exit codes of a road that went to its end (the updater's 1 is an error it reported).
    void Verificar(const QString &ANome, int ACodigo, const QString &ASaida, const QList<int> &AAceitos = {0})
    {
        const QStringList fora = ForaDoInventario(ANome);
        // One line each, whole: the failure's own message is cut short.
        for (const QString &caminho : fora)
            qInfo().noquote() << u"fora do inventário:"_s << caminho;
        if (!fora.isEmpty()) {
            qInfo().noquote() << u"saída do programa:\n"_s + ASaida;
            // The traces stay for whoever looks into the failure.
            FRaiz.setAutoRemove(false);
            qInfo().noquote() << u"rastros em"_s << Pasta(u"rastros/"_s + ANome);
        }
        QVERIFY2(fora.isEmpty(),
                 qPrintable(u"%1 caminho(s) fora do inventário de docs/shared-paths.md"_s.arg(fora.size())));
        // A road that stopped early leaves paths untraced.
        QVERIFY2(AAceitos.contains(ACodigo), qPrintable(u"código %1\n"_s.arg(ACodigo) + ASaida));
    }

    QStringList Operacoes() const
    {
        return QDir(Armazenamento() + u"/operacoes"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // The operations the hand-offs left for the updater's later modes: the ordinary user's (nothing installed
    // it) and root's restored one.
    QString FOperacaoComum;
    QString FOperacaoRoot;

    // The release installer's fresh installation, as root, traced: what initTestCase met, checked by
    // instalacao().
    int FCodigoInstalacao = -1;
    QString FSaidaInstalacao;

private Q_SLOTS:
    void initTestCase()
    {
        QString falha;
        FInventario = LerInventario(falha);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
        if (::geteuid() != 0)
            QSKIP("Roda como root (CI): a entrega da atualização eleva o executor, e só root o faz sem "
                  "pkexec.");
        FStrace = QStandardPaths::findExecutable(u"strace"_s);
        if (FStrace.isEmpty())
            QSKIP("strace não está instalado (scripts/install-deps o instala).");
        QProcess prova;
        // The roads' own options: a container may refuse ptrace, or the seccomp filter strace installs.
        prova.start(FStrace, {u"-f"_s, u"--seccomp-bpf"_s, u"-qq"_s, u"-e"_s, u"trace=openat"_s, u"-o"_s,
                              u"/dev/null"_s, u"true"_s});
        if (!prova.waitForFinished(10000) || prova.exitCode() != 0)
            QSKIP("strace não consegue rastrear nesta máquina (ptrace recusado).");

        QVERIFY(FRaiz.isValid());
        for (const QString &pasta :
             {u"ProgramData"_s, u"programa"_s, u"bloqueios"_s, u"tmp"_s, u"simulador"_s})
            QVERIFY(QDir(FRaiz.path()).mkpath(pasta));
        // Each user's own folders, theirs.
        const passwd *comum = ::getpwnam("nobody");
        QVERIFY2(comum, "o usuário comum \"nobody\" não existe");
        FComum = {comum->pw_uid, comum->pw_gid};
        for (const auto &[uid, gid] : {std::pair<uid_t, gid_t>{0, 0}, FComum}) {
            const QString pasta = Pasta(u"usuarios/%1"_s.arg(uid));
            for (const QString &sub : {u".config"_s, u".local/share"_s, u".cache"_s})
                QVERIFY(QDir(pasta).mkpath(sub));
            for (const QString &caminho : {pasta, pasta + u"/.config"_s, pasta + u"/.local"_s,
                                           pasta + u"/.local/share"_s, pasta + u"/.cache"_s})
                QCOMPARE(::chown(QFile::encodeName(caminho).constData(), uid, gid), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(Pasta(u"usuarios"_s)).constData(), 0755), 0);
        // As on a machine: the lock and temporary folders are every user's, with the sticky bit; the rest is
        // root's, as the release installer leaves it.
        for (const QString &pasta : {u"bloqueios"_s, u"tmp"_s})
            QCOMPARE(::chmod(QFile::encodeName(Pasta(pasta)).constData(), 01777), 0);
        QCOMPARE(::chmod(QFile::encodeName(FRaiz.path()).constData(), 0755), 0);
        FRaizes = {{Pasta(u"ProgramData"_s), u"<ProgramData>"_s},
                   {Programa(), u"<program>"_s},
                   {Pasta(u"bloqueios"_s), u"<lock folder>"_s},
                   {Pasta(u"tmp"_s), u"<temp>"_s}};

        // The installation, by this release's package as a person runs it (root, with no switch: a fresh
        // installation), traced: the client (the roads' program) and the updater in the folder the registry
        // names, the update storage, its policy and the recovery store. Then the administrator's central
        // address in the connections' folder.
        TArquivoIni registro;
        registro.EscreverTexto(u"Software\\Quelvora\\Desktop"_s, u"PastaInstalacao"_s, Programa());
        EscreverArquivoAtomico(Pasta(u"registro.ini"_s), registro.ParaBytes(), {}, 0644);
        FCodigoInstalacao =
            Rastrear(u"instalacao-root"_s, QStringLiteral(QUELVORA_PACOTE_ESTRADAS),
                     {u"/VERYSILENT"_s, u"/LOG="_s + Usuario() + u"/instalacao.log"_s}, FSaidaInstalacao);
        QVERIFY(QDir(Programa()).mkpath(u"Configuracao"_s));
        EscreverArquivoAtomico(Programa() + u"/Configuracao/plataforma.json"_s,
                               "{\"formato\":1,\"url_central\":\"https://central.exemplo.com.br\"}", {},
                               0644);

        FSimulador = std::make_unique<TSimuladorAPI>();
        FSimulador->Iniciar(0);
        // The next release's package, the roads' program one step newer: the update road installs it.
        FDownloads = std::make_unique<TServidorAtualizacoesSimulador>(
            TOpcoesServidorAtualizacoes{QUELVORA_VERSAO_PROJETO,
                                        QUELVORA_BUILD_PROJETO,
                                        Pasta(u"simulador"_s).toStdString(),
                                        {},
                                        QStringLiteral(QUELVORA_PACOTE_ESTRADAS_SEGUINTE).toStdString()});
        FDownloads->Iniciar();
    }

    void cleanupTestCase()
    {
        FDownloads.reset();
        FSimulador.reset();
    }

    // The release installer's fresh installation (initTestCase ran it, so every road finds the machine it
    // leaves): the storage made ready, the programs put in place, the installer kept in the recovery store.
    void instalacao()
    {
        const QString conteudoLog = QString::fromUtf8(Conteudo(Usuario() + u"/instalacao.log"_s));
        Verificar(u"instalacao-root"_s, FCodigoInstalacao, FSaidaInstalacao + conteudoLog);
        QVERIFY2(QFile::exists(Pasta(u"ProgramData/Quelvora/Atualizacao/"_s) + CProduto +
                               u"/recuperacao/recuperacao.ini"_s),
                 qPrintable(conteudoLog));
    }

    // The program's first start on the machine: the running marker and the desktop configuration made; the
    // login cancelled. The ordinary user comes first, right after the release installer.
    void primeiroInicio_data()
    {
        // Today an ordinary user's first start cannot make the configuration's folder and ends with an error.
        Usuarios({0}, {0, 1}, true);
    }
    void primeiroInicio()
    {
        QFETCH(QList<int>, aceitos);
        const QString nome = Quem(u"primeiro-inicio"_s);
        QString saida;
        const int codigo = Rastrear(nome, Programa() + u"/Quelvora.ERP"_s, {}, saida);
        Verificar(nome, codigo, saida, aceitos);
    }

    // A start on the configuration an administrator pointed at the API (the simulator): the login through the
    // login dialog and the company's choice, up to the main window.
    void inicioELogin_data() { Usuarios({0}, {0}); }
    void inicioELogin()
    {
        QFETCH(QList<int>, aceitos);
        const QString nome = Quem(u"inicio"_s);
        TArquivoIni ini = TArquivoIni::DeBytes(Conteudo(ArquivoIni()));
        ini.EscreverTexto(u"API"_s, u"URL"_s, QString::fromStdString(FSimulador->Origem()));
        EscreverArquivoAtomico(ArquivoIni(), ini.ParaBytes(), {}, 0644);
        QString saida;
        const int codigo = Rastrear(nome, Programa() + u"/Quelvora.ERP"_s, {u"inicio"_s}, saida);
        Verificar(nome, codigo, saida, aceitos);
    }

    // What the login dialog saves: the connections, the central's address, the login's preference and the
    // remembered destination.
    void conexoesEPreferencias_data() { Usuarios({0}, {0}); }
    void conexoesEPreferencias()
    {
        QFETCH(QList<int>, aceitos);
        const QString nome = Quem(u"conexoes"_s);
        QString saida;
        const int codigo = Rastrear(nome, Programa() + u"/Quelvora.ERP"_s,
                                    {u"conexoes"_s, u"https://central.exemplo.com.br"_s}, saida);
        Verificar(nome, codigo, saida, aceitos);
    }

    // The update dialog's check, download and hand-off; the updater it starts is traced with it: its first
    // mode, the executor it elevates, the next release's installer the executor runs and the new client. An
    // ordinary user's updater asks pkexec to elevate the executor, which a machine without a person to answer
    // refuses, so nothing is installed; that user comes first, while this release is still the one installed.
    // Then root's, twice: a new client that ends without confirming its start, so the executor restores this
    // release with the installer the recovery store kept (and blocks the package, which the administrator
    // unblocks by removing "falha.ini"); and one that confirms, the installation kept.
    void consultaDownloadEEntrega_data()
    {
        QTest::addColumn<bool>("comum");
        QTest::addColumn<QList<int>>("aceitos");
        QTest::addColumn<bool>("confirma");
        // The operation's final state, and its message where it does not depend on the machine (how pkexec
        // refuses).
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("usuário comum") << true << QList<int>{0, 1} << true << u"falhou"_s << QString();
        QTest::newRow("root, a versão nova não confirma")
            << false << QList<int>{0} << false << u"falhou"_s
            << u"A versão nova não confirmou o início. A versão anterior foi restaurada."_s;
        QTest::newRow("root") << false << QList<int>{0} << true << u"concluido"_s
                              << u"A versão nova iniciou e foi confirmada."_s;
    }
    void consultaDownloadEEntrega()
    {
        QFETCH(QList<int>, aceitos);
        QFETCH(bool, comum);
        QFETCH(bool, confirma);
        QFETCH(QString, estado);
        QFETCH(QString, mensagem);
        const QString nome = Quem(confirma ? u"atualizacao"_s : u"atualizacao-sem-confirmacao"_s);
        QFile::remove(Armazenamento() + u"/falha.ini"_s);
        const QStringList antes = Operacoes();
        FSemConfirmacao = !confirma;
        QString saida;
        const int codigo = Rastrear(nome, Programa() + u"/Quelvora.ERP"_s, {u"atualizacao"_s}, saida);
        FSemConfirmacao = false;
        Verificar(nome, codigo, saida, aceitos);
        QStringList novas = Operacoes();
        for (const QString &id : antes)
            novas.removeAll(id);
        QVERIFY2(novas.size() == 1, qPrintable(saida));
        if (comum)
            FOperacaoComum = novas.constFirst();
        else if (!confirma)
            FOperacaoRoot = novas.constFirst();
        const TArquivoIni resultado = TArquivoIni::DeBytes(
            Conteudo(Armazenamento() + u"/operacoes/"_s + novas.constFirst() + u"/resultado.ini"_s));
        const QString mensagemLida = resultado.LerTexto(u"RESULTADO"_s, u"MENSAGEM"_s);
        QVERIFY2(resultado.LerTexto(u"RESULTADO"_s, u"ESTADO"_s) == estado,
                 qPrintable(mensagemLida + u'\n' + saida));
        if (!mensagem.isEmpty())
            QCOMPARE(mensagemLida, mensagem);
    }

    // The updater's resumption after a restart, on an operation of the user's own (root's: the restored one),
    // found "interrompido" as a machine restarted during an installation leaves it (the test writes it, as
    // root): its own mode and, as root, the executor's ("/EXECUTARRETOMADAATUALIZACAO="), which holds no
    // manifest of its own for an operation that ended, so it reopens the client to finish
    // ("/FINALIZARRETOMADAATUALIZACAO=") and ends the operation. An ordinary user's updater asks pkexec for
    // the executor, which is refused: its errors end it with 1.
    void retomadaDoAtualizador_data() { Usuarios({0}, {0, 1}); }
    void retomadaDoAtualizador()
    {
        QFETCH(QList<int>, aceitos);
        QFETCH(bool, comum);
        const QString nome = Quem(u"retomada"_s);
        const QString id = comum ? FOperacaoComum : FOperacaoRoot;
        if (id.isEmpty())
            QSKIP("A entrega não deixou operação (veja consultaDownloadEEntrega).");
        const QString arquivoResultado = Armazenamento() + u"/operacoes/"_s + id + u"/resultado.ini"_s;
        EscreverArquivoAtomico(arquivoResultado, "[RESULTADO]\r\nESTADO=interrompido\r\nMENSAGEM=\r\n", {},
                               0644);
        QString saida;
        const int codigo = Rastrear(nome, Programa() + u"/Quelvora.ERP.Atualizador"_s,
                                    {u"/RETOMARATUALIZACAO="_s + id}, saida);
        Verificar(nome, codigo, saida, aceitos);
        if (comum)
            return;
        const TArquivoIni resultado = TArquivoIni::DeBytes(Conteudo(arquivoResultado));
        QCOMPARE(resultado.LerTexto(u"RESULTADO"_s, u"MENSAGEM"_s),
                 u"A atualização foi interrompida antes de alterar o aplicativo."_s);
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_caminhos_rastreados, TTesteCaminhosRastreados)

} // namespace tst_caminhos_rastreados

#include "tst_caminhos_rastreados.moc"
