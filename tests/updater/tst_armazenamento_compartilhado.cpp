#include "framework/base/arquivo_atomico.h"
#include "framework/base/caminho_nativo.h"
#include "framework/base/descritor_arquivo.h"
#include "framework/session/central.h"
#include "framework/session/conexoes.h"
#include "framework/session/configuracao_desktop.h"
#include "platform/evento_nomeado.h"
#include "platform/mutex_nomeado.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/processo_filho.h"
#include "tests/support/programa_testes.h"
#include "tests/update-client/servidor_atualizacoes_teste.h"
#include "tests/updater/cenario_instalacao.h"
#include "tools/release-installer/armazenamento_atualizacoes.h"
#include "update-client/coordenacao.h"
#include "update-client/integracao_aplicativo.h"
#include "update-client/manifesto_aceitacao.h"
#include "update-client/manifesto_json.h"
#include "update-client/pacote_download.h"
#include "update-client/registro_operacao.h"
#include "updater/coordenacao.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <functional>
#include <list>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tst_armazenamento_compartilhado {

namespace {

// The user whose work must go on; the other one is TCenarioInstalacao::COutroUsuario.
constexpr uid_t CUsuario = 61001;
constexpr uid_t COutro = TCenarioInstalacao::COutroUsuario;

const QString CProduto = TCenarioInstalacao::CProduto;
// What a client started once by root left in the machine's configuration folder, by an earlier version:
// root's, and writable by everyone.
const QString CArquivoDoSistema = u"Quelvora/Desktop/Quelvora.Desktop.ini.lock"_s;

QByteArray IniEstado(const QByteArray &ASequencia)
{
    return "[MANIFESTO]\r\nSEQUENCIA=" + ASequencia + "\r\nSHA256=" + QByteArray(64, 'e') + "\r\n";
}

// What the program says in its log while AAcao runs.
QStringList Avisos(const std::function<void()> &AAcao)
{
    static QStringList *destino = nullptr;
    QStringList avisos;
    destino = &avisos;
    const auto anterior = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &ATexto) { destino->append(ATexto); });
    try {
        AAcao();
    } catch (...) {
        qInstallMessageHandler(anterior);
        throw;
    }
    qInstallMessageHandler(anterior);
    return avisos;
}

void Dar(const QString &ACaminho, uid_t AUsuario)
{
    QCOMPARE(::lchown(QFile::encodeName(ACaminho).constData(), AUsuario, AUsuario), 0);
}

void Modo(const QString &ACaminho, mode_t AModo)
{
    QCOMPARE(::chmod(QFile::encodeName(ACaminho).constData(), AModo), 0);
}

} // namespace

// What one local user can do to a name that another user's programs (or root's) use.
enum class TAtaque
{
    Ilegivel,        // a file of its own there, that nobody else may read
    LinkSimbolico,   // a symbolic link to a file of its own
    VinculoFisico,   // a second name for a file of root's that only root may read (made by root here, as
                     // any user may where fs.protected_hardlinks is 0)
    VinculoGravavel, // a second name for root's file that everyone may write, written through
    Fifo,            // a FIFO, which would hold whoever opens it for reading
    Sobras,          // a ".bak" and temporary files of its own beside the name
    Substituicao,    // a readable file of its own in the place of the name, after removing what was there
    BloqueioAlheio,  // the lock that guards the name, or the folder, held by its own process
    PastaAlheia,     // a folder of its own under the name
    Gravavel,        // a file of its own under the name that everyone may write
    NomeTomado,      // the name the victim will make, made first and held (or, for a folder, saved into)
    Nenhum,          // nothing: the layout as it is
};

// A planted thing as it was left: every name below it, with its kind, mode and bytes, so the row can tell
// that nothing was adopted, written through or opened up.
struct TPlantado
{
    QString Caminho;
    ino_t Inode = 0;
    mode_t Modo = 0;
    QByteArray Conteudo;
};

struct TCasoAtaque
{
    QString Caminho; // below the folder under attack; "{pacote}" stands for the release package's name
    TAtaque Ataque = TAtaque::Ilegivel;
    QByteArray Conteudo; // what the attacker would like believed ("{sha256}": the release package's)
};

// The connections folder as a row lays it out before the attack.
enum class TPastaConexoes
{
    Instalada, // root's, 0755, beside a program installed for every user
    Anterior,  // root's, left writable by everyone by an earlier version
    Livre,     // missing, beside a program in a folder where every user may create it (01777)
};

struct TCasoConexoes
{
    TPastaConexoes Pasta = TPastaConexoes::Instalada;
    TCasoAtaque Ataque;
    // What the user and root meet, as Relato writes it.
    QString Usuario;
    QString Raiz;
};

// The names a program makes in folders every local user shares: the running marker (in the markers' folder),
// the events' folder (in the temporary folder, without a runtime folder), and the desktop configuration
// and its lock (in the common data folder).
enum class TNomeMaquina
{
    Marcador,
    PastaEventos,
    Ini,
    BloqueioIni,
    IniAnterior, // an earlier version's file, copied into a missing ini
};

// The machine's configuration folder as a row lays it out before the attack.
enum class TPastaIni
{
    Instalada,  // root's folders (0755) and root's file, beside the 0644 lock an earlier version made
    SemIni,     // the same, the file removed to be made anew
    Aberta,     // the folder opened to every user (0777), as an earlier version's advice said
    Instalador, // nothing below the common data folder, as the release installer leaves it
};

struct TCasoMaquina
{
    TNomeMaquina Nome = TNomeMaquina::Marcador;
    TPastaIni Pasta = TPastaIni::Instalada;
    TAtaque Ataque = TAtaque::Nenhum;
    // What the user and root meet, as RelatoMaquina writes it.
    QString Usuario;
    QString Raiz;
};

} // namespace tst_armazenamento_compartilhado

Q_DECLARE_METATYPE(tst_armazenamento_compartilhado::TCasoAtaque)
Q_DECLARE_METATYPE(tst_armazenamento_compartilhado::TCasoConexoes)
Q_DECLARE_METATYPE(tst_armazenamento_compartilhado::TCasoMaquina)

namespace tst_armazenamento_compartilhado {

namespace {

struct TNomeAtaque
{
    TAtaque Ataque;
    const char *Nome;
};

constexpr TNomeAtaque CAtaques[] = {
    {TAtaque::Ilegivel, "unreadable file"},
    {TAtaque::LinkSimbolico, "symlink"},
    {TAtaque::VinculoFisico, "root's hard link"},
    {TAtaque::VinculoGravavel, "hard link written through"},
    {TAtaque::Fifo, "FIFO"},
    {TAtaque::Sobras, "planted .bak and .tmp"},
    {TAtaque::Substituicao, "replaced"},
    {TAtaque::BloqueioAlheio, "lock held"},
    {TAtaque::PastaAlheia, "their folder"},
    {TAtaque::Gravavel, "file writable by everyone"},
};

// Where the attack of a name lands: the name itself, or what lies beside it.
QStringList NomesAtacados(const QString &ACaminho, TAtaque AAtaque)
{
    if (AAtaque == TAtaque::Sobras)
        return {ACaminho + u".bak"_s, ACaminho + u'.' + QString(32, u'a') + u".tmp"_s,
                // A live process's name (init's), whose temporary file no writer may take for abandoned.
                ACaminho + u".1-"_s + QString(32, u'b') + u".tmp"_s};
    return {ACaminho};
}

// Runs in the attacker's process: removes what holds the name when it may, then puts its own thing there.
// Answers the failure, or empty.
QString PlantarComoOutro(TAtaque AAtaque, const QString &ACaminho, const QByteArray &AConteudo,
                         const QString &AAlheio, const QString &ASistema)
{
    for (const QString &nome : NomesAtacados(ACaminho, AAtaque)) {
        const QByteArray nativo = Nativo(nome);
        if (AAtaque != TAtaque::Sobras)
            ::unlink(nativo.constData());
        const auto escrever = [&](mode_t AModo) {
            const TDescritor arquivo(::open(nativo.constData(), O_WRONLY | O_CREAT | O_EXCL, AModo));
            return arquivo.Valido() && ::fchmod(arquivo.Valor(), AModo) == 0 &&
                   ::write(arquivo.Valor(), AConteudo.constData(), size_t(AConteudo.size())) ==
                       AConteudo.size();
        };
        bool feito = false;
        switch (AAtaque) {
        case TAtaque::Ilegivel:
        case TAtaque::Sobras:
            feito = escrever(0600);
            break;
        case TAtaque::Gravavel:
            feito = escrever(0666);
            break;
        case TAtaque::PastaAlheia:
            feito = ::mkdir(nativo.constData(), 0755) == 0;
            break;
        case TAtaque::LinkSimbolico: {
            QFile alvo(AAlheio);
            feito = alvo.open(QIODevice::WriteOnly) && alvo.write(AConteudo) == AConteudo.size();
            alvo.close();
            feito = feito && ::symlink(Nativo(AAlheio).constData(), nativo.constData()) == 0;
            break;
        }
        case TAtaque::VinculoGravavel: {
            feito = ::link(Nativo(ASistema).constData(), nativo.constData()) == 0;
            const TDescritor arquivo(::open(nativo.constData(), O_WRONLY | O_TRUNC));
            feito =
                feito && arquivo.Valido() &&
                ::write(arquivo.Valor(), AConteudo.constData(), size_t(AConteudo.size())) == AConteudo.size();
            break;
        }
        case TAtaque::Fifo:
            feito = ::mkfifo(nativo.constData(), 0600) == 0;
            break;
        case TAtaque::Substituicao: {
            const QString provisorio = AAlheio + u".novo"_s;
            QFile arquivo(provisorio);
            feito = arquivo.open(QIODevice::WriteOnly) && arquivo.write(AConteudo) == AConteudo.size();
            arquivo.close();
            feito = feito && ::chmod(Nativo(provisorio).constData(), 0644) == 0 &&
                    ::rename(Nativo(provisorio).constData(), nativo.constData()) == 0;
            break;
        }
        case TAtaque::VinculoFisico:
        case TAtaque::BloqueioAlheio:
        case TAtaque::NomeTomado:
        case TAtaque::Nenhum:
            feito = true;
            break;
        }
        if (!feito)
            return nome + u": "_s + MensagemErroSistema(errno);
    }
    return {};
}

// Root's hard link under ACaminho to ASombra, a file of root's that nobody else may read (the system's
// password file, say), holding AConteudo.
void VincularComoRaiz(const QString &ACaminho, const QString &ASombra, const QByteArray &AConteudo)
{
    Criar(ASombra, AConteudo);
    Modo(ASombra, 0600);
    ::unlink(Nativo(ACaminho).constData());
    QCOMPARE(::link(Nativo(ASombra).constData(), Nativo(ACaminho).constData()), 0);
}

QList<TPlantado> Retrato(const QStringList &ACaminhos)
{
    QList<TPlantado> retrato;
    for (const QString &caminho : ACaminhos) {
        struct stat dados
        {
        };
        if (::lstat(Nativo(caminho).constData(), &dados) != 0)
            continue;
        retrato.append({caminho, dados.st_ino, dados.st_mode,
                        S_ISREG(dados.st_mode) ? Conteudo(caminho) : QByteArray()});
    }
    return retrato;
}

// Each planted thing is as it was, or gone (root replaces, in its own storage, what holds a name it
// writes), never adopted, written through or opened up.
void ConferirIntocados(const QList<TPlantado> &AAntes)
{
    for (const TPlantado &antes : AAntes) {
        struct stat dados
        {
        };
        if (::lstat(Nativo(antes.Caminho).constData(), &dados) != 0 || dados.st_ino != antes.Inode)
            continue;
        QVERIFY2(dados.st_mode == antes.Modo, qPrintable(antes.Caminho + u": o modo mudou"_s));
        if (S_ISREG(dados.st_mode))
            QVERIFY2(Conteudo(antes.Caminho) == antes.Conteudo,
                     qPrintable(antes.Caminho + u": o conteúdo mudou"_s));
    }
}

// Nothing is left behind below ARaiz, and nothing there but AAlheios (and folders left open by an earlier
// version, AAbertas) can be changed by another user.
void ConferirSemSobrasNemAberturas(const QString &ARaiz, const QStringList &AAlheios,
                                   const QStringList &AAbertas = {})
{
    QDirIterator todos(ARaiz, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (todos.hasNext()) {
        const QString caminho = todos.next();
        if (AAlheios.contains(caminho))
            continue;
        const QString nome = todos.fileName();
        QVERIFY2(!nome.endsWith(u".tmp"_s) && !nome.endsWith(u".part"_s) && !nome.endsWith(u".bak"_s),
                 qPrintable(caminho));
        struct stat dados
        {
        };
        QCOMPARE(::lstat(QFile::encodeName(caminho).constData(), &dados), 0);
        if (AAbertas.contains(caminho) || (S_ISDIR(dados.st_mode) && (dados.st_mode & S_ISVTX) != 0))
            continue;
        QVERIFY2((dados.st_mode & (S_IWGRP | S_IWOTH)) == 0,
                 qPrintable(caminho + u" pode ser alterado por outros usuários"_s));
    }
}

// Holds, in the attacker's process, the lock file ACaminho (flock) or, with APastasNovas, every folder
// created in ACaminho as soon as it appears: until AFim exists, 30 s at most. Answers the folders it took
// before their creator held them, which must never happen.
QString SegurarComoOutro(const QString &ACaminho, bool APastasNovas, const QString &APronto,
                         const QString &AFim)
{
    const auto avisarPronto = [&] { QFile(APronto).open(QIODevice::WriteOnly); };
    QElapsedTimer relogio;
    relogio.start();
    std::vector<int> tomados;
    QStringList fora;
    const auto terminar = [&] {
        for (int descritor : tomados)
            ::close(descritor);
        return fora.join(u", "_s);
    };
    if (!APastasNovas) {
        // The lock there when it may open it; else one of its own in its place, when it may put one there.
        const QByteArray nome = Nativo(ACaminho);
        int descritor = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descritor < 0 && (::unlink(nome.constData()) == 0 || errno == ENOENT))
            descritor = ::open(nome.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descritor >= 0 && ::flock(descritor, LOCK_EX | LOCK_NB) == 0)
            tomados.push_back(descritor);
        avisarPronto();
        while (!QFileInfo::exists(AFim) && relogio.elapsed() < 30000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return terminar();
    }
    const TDescritor avisos(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    if (!avisos.Valido() ||
        ::inotify_add_watch(avisos.Valor(), Nativo(ACaminho).constData(), IN_CREATE | IN_ONLYDIR) < 0)
        return u"<inotify>"_s;
    avisarPronto();
    while (!QFileInfo::exists(AFim) && relogio.elapsed() < 30000) {
        pollfd espera{avisos.Valor(), POLLIN, 0};
        if (::poll(&espera, 1, 5) <= 0)
            continue;
        alignas(inotify_event) char bloco[4096];
        const ssize_t lidos = ::read(avisos.Valor(), bloco, sizeof bloco);
        for (ssize_t i = 0; i < lidos;) {
            const auto *evento = reinterpret_cast<const inotify_event *>(bloco + i);
            i += ssize_t(sizeof(inotify_event) + evento->len);
            if (evento->len == 0)
                continue;
            const QString pasta = ACaminho + u'/' + QFile::decodeName(evento->name);
            const int descritor =
                ::open(Nativo(pasta).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (descritor < 0)
                continue;
            if (::flock(descritor, LOCK_EX | LOCK_NB) == 0) {
                struct stat dados
                {
                };
                // Taken before its creator held it: the folder has no "operacao.ini" yet.
                if (::fstatat(descritor, "operacao.ini", &dados, 0) != 0)
                    fora.append(u"o bloqueio de "_s + pasta);
                tomados.push_back(descritor);
            } else {
                ::close(descritor);
            }
        }
    }
    return terminar();
}

// What the user and then root met, each in a process of its own, within a bound nobody else can stretch;
// then the attacker's holder lets go (AFim) and says whether it ever took what it must not.
void ConferirRelatos(const std::function<QString(std::optional<uid_t>)> &ARelatar, const QString &AUsuario,
                     const QString &ARaiz, const QString &AFim, std::optional<TProcessoFilho> &ASegurando)
{
    QElapsedTimer relogio;
    relogio.start();
    const QString usuario = ARelatar(CUsuario);
    const QString raiz = ARelatar(std::nullopt);
    const qint64 duracao = relogio.elapsed();
    Criar(AFim, QByteArray());
    const QString segurando = ASegurando ? ASegurando->Resultado() : QString();
    QCOMPARE(usuario, AUsuario);
    QCOMPARE(raiz, ARaiz);
    QVERIFY2(duracao < 20000, "nobody else can keep a start or a save waiting");
    QCOMPARE(segurando, QString());
}

TConexaoLocal Conexao(const QString &ANome, const QString &AUUID, const QString &ALogin)
{
    TConexaoLocal conexao;
    conexao.NomeCliente = ANome;
    conexao.URLCentral = u"https://central.exemplo.com.br"_s;
    conexao.Destino.UUIDAmbiente = AUUID;
    conexao.Destino.URLLogin = ALogin;
    return conexao;
}

bool EsperarArquivo(const QString &ACaminho)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!QFileInfo::exists(ACaminho) && relogio.elapsed() < 20000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return QFileInfo::exists(ACaminho);
}

QString Relato(const QString &APasta)
{
    QStringList partes;
    try {
        QStringList nomes;
        for (const TConexaoLocal &conexao : TConexoes(APasta).Listar(u"https://central.exemplo.com.br"_s))
            nomes.append(conexao.NomeCliente + u' ' + conexao.Destino.URLLogin);
        partes.append(u"lista: "_s + nomes.join(u", "_s));
    } catch (const Exception &e) {
        partes.append(u"lista: "_s + e.Message());
    }
    try {
        partes.append(u"central: "_s + ObterURLCentral(APasta));
    } catch (const Exception &e) {
        partes.append(u"central: "_s + e.Message());
    }
    try {
        TConexoes(APasta).Salvar(Conexao(u"Filial"_s, u"3f2504e0-4f89-41d3-9a0c-0305e82c3302"_s,
                                         u"https://erp2.exemplo.com.br"_s));
        partes.append(u"salvar: salva"_s);
    } catch (const Exception &e) {
        partes.append(u"salvar: "_s + e.Message());
    }
    return partes.join(u" | "_s);
}

const QByteArray CConexoesDoAtacante =
    "{\"formato\":1,\"conexoes\":[{\"nome_cliente\":\"Loja\",\"url_central\":"
    "\"https://central.exemplo.com.br\",\"uuid_ambiente\":\"3f2504e0-4f89-41d3-9a0c-0305e82c3301\","
    "\"url_login\":\"https://atacante.exemplo.net\"}]}";
const QByteArray CPlataformaDoAtacante = "{\"formato\":1,\"url_central\":\"https://atacante.exemplo.net\"}";
const QByteArray CPlataforma = "{\"formato\":1,\"url_central\":\"https://central.exemplo.com.br\"}";

const QString CMarcador = u"Global\\Quelvora.Aplicativo."_s + CProduto;
const QString CEvento =
    u"Local\\Quelvora.Atualizacao."_s + CProduto + u".6f9619ff-8b86-d011-b42d-00c04fc964ff.Preparado"_s;
const QByteArray CIniDoAtacante = "[API]\r\nURL=http://atacante.exemplo.net:8080\r\n";
const QByteArray CIniDaRaiz =
    "[API]\r\nURL=https://erp.exemplo.com.br\r\n[LOGIN]\r\nLEMBRAR_ULTIMO_LOGIN=1\r\n";

// What a start meets of the running marker: whether it went on at once, whether the marker says it runs
// while it does, and that it no longer does once it ended.
QString RelatoMarcador()
{
    QStringList partes;
    const auto detentor = [] {
        try {
            return TMutexNomeado::PossuiDetentor(CMarcador) ? u"sim"_s : u"não"_s;
        } catch (const Exception &e) {
            return e.Message();
        }
    };
    QElapsedTimer relogio;
    relogio.start();
    try {
        const TAtualizacaoIntegracaoAplicativoMarcador marcador(CProduto);
        partes.append(u"início: segue"_s);
        partes.append(u"marcado: "_s + detentor());
    } catch (const Exception &e) {
        partes.append(u"início: "_s + e.Message());
    }
    partes.append(u"depois: "_s + detentor());
    if (relogio.elapsed() > 900)
        partes.append(u"esperou"_s);
    return partes.join(u" | "_s);
}

// What the update hand-off meets of its events: the client makes the event, the updater (a program it
// starts, which inherits its environment) opens and sets it, and the client sees it set.
QString RelatoEventos()
{
    try {
        const auto evento = TEventoNomeado::Criar(CEvento);
        TProcessoFilho atualizador([] {
            const auto aberto = TEventoNomeado::Abrir(CEvento);
            if (!aberto)
                return u"o atualizador não achou o evento"_s;
            aberto->Definir();
            return QString();
        });
        const QString falha = atualizador.Resultado();
        if (!falha.isEmpty())
            return u"evento: "_s + falha;
        struct stat dados
        {
        };
        const QString pasta = QFileInfo(TEventoNomeado::ArquivoDoNome(CEvento)).path();
        if (::lstat(Nativo(pasta).constData(), &dados) != 0 || dados.st_uid != ::geteuid())
            return u"evento: na pasta de outro usuário"_s;
        return evento->EstaDefinido() ? u"evento: definido"_s : u"evento: não definido"_s;
    } catch (const Exception &e) {
        return u"evento: "_s + e.Message();
    }
}

// What a start and a login meet of the machine's configuration: the API address the login would send the
// password to (or why the start ended), the saved preference, and the login the next start offers.
QString RelatoIni()
{
    QStringList partes;
    try {
        const TConfiguracaoDesktop configuracao = TConfiguracaoDesktop::Carregar(QStringList{});
        partes.append(u"início: "_s + configuracao.URLAPI);
        try {
            configuracao.SalvarPreferenciaLogin(true, u"operador"_s);
            partes.append(u"salvar: salva"_s);
        } catch (const Exception &e) {
            partes.append(u"salvar: "_s + e.Message());
        }
        partes.append(u"login: "_s + TConfiguracaoDesktop::Carregar(QStringList{}).UltimoLogin);
    } catch (const Exception &e) {
        partes.append(u"início: "_s + e.Message());
    }
    return partes.join(u" | "_s);
}

QString RelatoMaquina(TNomeMaquina ANome)
{
    QString relato;
    Avisos([&] {
        switch (ANome) {
        case TNomeMaquina::Marcador:
            relato = RelatoMarcador();
            break;
        case TNomeMaquina::PastaEventos:
            relato = RelatoEventos();
            break;
        case TNomeMaquina::Ini:
        case TNomeMaquina::BloqueioIni:
        case TNomeMaquina::IniAnterior:
            relato = RelatoIni();
            break;
        }
    });
    return relato;
}

} // namespace

// Every path the client and the updater share with other local users, as the release installer lays them,
// crossed with what one user can do to it. The victim's update and root's go on, nothing planted is believed,
// written through or opened up, and nothing the programs make there can be changed by another user.
class TTesteArmazenamentoCompartilhado final : public QObject
{
    Q_OBJECT

private slots:
    void OQueOutroUsuarioDeixaNaoDetemNinguem_data()
    {
        QTest::addColumn<TCasoAtaque>("caso");
        struct TNome
        {
            QString Caminho;
            QByteArray Conteudo;
        };
        // What each name would do if it were believed: a record that refuses every manifest, a failure
        // that blocks the package, a package that is no installer.
        const QList<TNome> nomes{
            {u"estado.ini"_s, IniEstado("9223372036854775807")},
            {u"estado.ini.bak"_s, IniEstado("9223372036854775807")},
            {u"falha.ini"_s, "[PACOTE]\r\nSHA256={sha256}\r\nCODIGO=1\r\n"},
            {u"pacotes/{pacote}"_s, "MZ"},
        };
        for (const TNome &nome : nomes) {
            for (const TNomeAtaque &ataque : CAtaques) {
                // The locks of these names lie in each user's own folder, where nobody else reaches.
                if (ataque.Ataque == TAtaque::BloqueioAlheio)
                    continue;
                QTest::addRow("%s: %s", qPrintable(nome.Caminho), ataque.Nome)
                    << TCasoAtaque{nome.Caminho, ataque.Ataque, nome.Conteudo};
            }
        }
        QTest::newRow("operacoes: lock held") << TCasoAtaque{u"operacoes"_s, TAtaque::BloqueioAlheio, {}};
        QTest::newRow("operacoes: an abandoned operation of another user")
            << TCasoAtaque{u"operacoes/{id}"_s, TAtaque::Sobras, {}};
    }

    void OQueOutroUsuarioDeixaNaoDetemNinguem()
    {
        QFETCH(TCasoAtaque, caso);
        if (::geteuid() != 0)
            QSKIP("Dois usuários comuns e o administrador no mesmo computador exigem root.");
        TCenarioInstalacao cenario;
        const QString raiz = cenario.Raiz.Raiz();
        for (const QString &pasta : {cenario.Ambiente.Raiz(), raiz})
            Modo(pasta, 0755);
        PrepararArmazenamentoAtualizacoes(raiz, CProduto, [](const QString &) {});
        cenario.ApontarPastaInstalacao(cenario.PastaInstalacao());
        const QString canal = cenario.PastaExecucao();
        const QString sistema = cenario.Raiz.Caminho(CArquivoDoSistema);
        Criar(sistema, QByteArray());
        Modo(sistema, 0666);
        // Root's own, out of everyone's reach: the system's password file, say.
        const QString protegida = cenario.Ambiente.Pasta(u"sistema"_s);
        QVERIFY(QDir().mkpath(protegida));
        Modo(protegida, 0700);
        const QString sombra = protegida + u"/sombra"_s;
        // The attacker's own folder, for what its links point to.
        const QString alheia = cenario.Ambiente.Pasta(u"alheia"_s);
        QVERIFY(QDir().mkpath(alheia));
        Dar(alheia, COutro);

        TServidorAtualizacoesTeste servidor;
        // The user's client trusts the fake's certificate too: it is public.
        const QString ca = servidor.Servidor().ArquivoCA();
        Modo(QFileInfo(ca).path(), 0755);
        Modo(ca, 0644);
        const QByteArray instalador = TServidorAtualizacoesTeste::Instalador();
        const TManifestoTeste estavel = servidor.Manifesto(instalador).Com("sequencia", "6");
        const QByteArray bytes = estavel.Json();
        servidor.Publicar(estavel, instalador);
        TAtualizacaoManifesto manifesto;
        LerManifestoAtualizacao(bytes, manifesto);
        const TAtualizacaoAlvo alvo = TAtualizacaoAlvo::Create(
            CProduto, TAtualizacaoCanal::caEstavel, TCenarioInstalacao::CArquitetura, u"0.2.0"_s, 3);
        const TAtualizacaoRegistroOperacaoConfiguracao registro =
            TAtualizacaoRegistroOperacaoConfiguracao::Create(CProduto, u"Quelvora.ERP"_s,
                                                             TCenarioInstalacao::Identidade(),
                                                             TCenarioInstalacao::CArquitetura);

        // The other user does its thing, the way that user could.
        const QString plantado = canal + u'/' +
                                 QString(caso.Caminho)
                                     .replace(u"{pacote}"_s, NomeArquivoPacote(manifesto.Pacote))
                                     .replace(u"{id}"_s, u"6f9619ff8b86d011b42d00c04fc964ff"_s);
        const QByteArray conteudo =
            QByteArray(caso.Conteudo).replace("{sha256}", manifesto.Pacote.Sha256.toLatin1());
        const QString fim = cenario.Ambiente.Pasta(u"fim"_s);
        std::optional<TProcessoFilho> segurando;
        QStringList alheios{sistema, sombra, alheia, alheia + u"/alvo"_s};
        if (caso.Ataque == TAtaque::BloqueioAlheio) {
            segurando.emplace([&] { return SegurarComoOutro(plantado, true, alheia + u"/pronto"_s, fim); },
                              COutro);
            QVERIFY(EsperarArquivo(alheia + u"/pronto"_s));
        } else if (caso.Ataque == TAtaque::VinculoFisico) {
            VincularComoRaiz(plantado, sombra, conteudo);
        } else if (caso.Caminho.endsWith(u"{id}"_s)) {
            // A folder of its own without "operacao.ini", which no cleaner of another user may take.
            TProcessoFilho outro(
                [&] {
                    return QDir().mkdir(plantado) &&
                                   QFile(plantado + u"/manifesto.json"_s).open(QFile::WriteOnly)
                               ? QString()
                               : u"não criada"_s;
                },
                COutro);
            QCOMPARE(outro.Resultado(), QString());
        } else {
            TProcessoFilho outro(
                [&] {
                    return PlantarComoOutro(caso.Ataque, plantado, conteudo, alheia + u"/alvo"_s, sistema);
                },
                COutro);
            QCOMPARE(outro.Resultado(), QString());
        }
        const QStringList nomesPlantados = NomesAtacados(plantado, caso.Ataque);
        alheios += nomesPlantados;
        if (caso.Caminho.endsWith(u"{id}"_s))
            alheios.append(plantado + u"/manifesto.json"_s);
        const QList<TPlantado> antes = Retrato(alheios);

        // The user's update goes on, whatever its umask and within a bounded time: it accepts the
        // manifest, finds the package not blocked, downloads it and hands the operation over as the
        // updater will read it.
        const QString propria = cenario.Ambiente.Pasta(u"usuario"_s);
        QVERIFY(QDir().mkpath(propria));
        Dar(propria, CUsuario);
        QElapsedTimer relogio;
        relogio.start();
        TProcessoFilho usuario(
            [&] {
                qputenv("LOCALAPPDATA", QFile::encodeName(propria));
                const TMascaraTemporaria mascara(0);
                QString falha;
                const QStringList avisos = Avisos([&] {
                    falha = MensagemDaFalha([&] {
                        TAtualizacaoManifesto aceito;
                        AceitarManifesto(bytes, {}, alvo, aceito, TAtualizacaoModalidade::amSemAssinatura);
                        if (PacoteBloqueado(canal, aceito.Pacote.Sha256))
                            throw Exception(u"o pacote ficou bloqueado"_s);
                        const TAtualizacaoPacoteValidado validado = BaixarPacote(
                            TAtualizacaoPacoteDownloadConfiguracao::Create(
                                {servidor.Origem()}, LimiteMaximoPacoteBytes, 10000, 30000, 1800000),
                            aceito, TCenarioInstalacao::Identidade());
                        const QString id = CriarOperacao(registro, TAtualizacaoCanal::caEstavel,
                                                         quint32(::getpid()), validado.Caminho, aceito, bytes,
                                                         u"0.2.0"_s, 3, cenario.PastaInstalacao());
                        CarregarOperacao(registro, id);
                    });
                });
                if (falha != SemExcecao())
                    return falha;
                // What the user came across and passed over is said in the log.
                const bool lido = caso.Ataque != TAtaque::Sobras && caso.Ataque != TAtaque::BloqueioAlheio;
                if (lido && avisos.filter(u"Ignorado: "_s).filter(plantado).isEmpty())
                    return u"o que foi ignorado não foi dito no log: "_s + avisos.join(u'|');
                return QString();
            },
            CUsuario);
        QCOMPARE(usuario.Resultado(), QString());
        const qint64 duracao = relogio.elapsed();
        Criar(fim, QByteArray());
        if (segurando)
            QCOMPARE(segurando->Resultado(), QString());
        QVERIFY2(duracao < 20000, "nobody else can keep the user's update waiting");

        // Root believes only what it wrote itself.
        {
            const TMascaraTemporaria mascara(0);
            TAtualizacaoManifesto aceito;
            Avisos([&] {
                QCOMPARE(MensagemDaFalha([&] {
                             AceitarManifesto(bytes, {}, alvo, aceito,
                                              TAtualizacaoModalidade::amSemAssinatura);
                         }),
                         SemExcecao());
            });
            QVERIFY(!PacoteBloqueado(canal, manifesto.Pacote.Sha256));
        }

        ConferirIntocados(antes);
        ConferirSemSobrasNemAberturas(raiz, alheios);
    }

    // Root installs only from the channel the machine's policy names, whatever another user asked for.
    void OperacaoEmOutroCanal()
    {
        if (::geteuid() != 0)
            QSKIP("Dois usuários comuns e o administrador no mesmo computador exigem root.");
        TCenarioInstalacao cenario;
        const TAmbienteSalvo salvo({"PKEXEC_UID"});
        const QString raiz = cenario.Raiz.Raiz();
        for (const QString &pasta : {cenario.Ambiente.Raiz(), raiz})
            Modo(pasta, 0755);
        PrepararArmazenamentoAtualizacoes(raiz, CProduto, [](const QString &) {});
        cenario.ApontarPastaInstalacao(cenario.PastaInstalacao());
        TServidorAtualizacoesTeste servidor;
        const QByteArray instalador = TServidorAtualizacoesTeste::Instalador();
        const TAtualizacaoRegistroOperacaoConfiguracao registro =
            TAtualizacaoRegistroOperacaoConfiguracao::Create(CProduto, u"Quelvora.ERP"_s,
                                                             TCenarioInstalacao::Identidade(),
                                                             TCenarioInstalacao::CArquitetura);
        const QByteArray desenvolvimento =
            servidor.Manifesto(instalador).Com("canal", "\"desenvolvimento\"").Com("sequencia", "7").Json();
        servidor.Servidor().Rotear("GET", TServidorAtualizacoesTeste::CaminhoManifesto("desenvolvimento"),
                                   TRespostaRoteirizada::Texto(200, desenvolvimento, "application/json"));
        TAtualizacaoManifesto outro;
        LerManifestoAtualizacao(desenvolvimento, outro);
        const QString pacote = PastaPacotesOperacoes(registro, TAtualizacaoCanal::caDesenvolvimento) + u'/' +
                               NomeArquivoPacote(outro.Pacote);
        Criar(pacote, instalador);
        const QString idAlheio =
            CriarOperacao(registro, TAtualizacaoCanal::caDesenvolvimento, quint32(::getpid()), pacote, outro,
                          desenvolvimento, u"0.2.0"_s, 3, cenario.PastaInstalacao());
        const QString outroCanal = PastaCanalOperacoes(registro, TAtualizacaoCanal::caDesenvolvimento);
        const QString pasta = outroCanal + u"/operacoes/"_s + idAlheio;
        TCenarioInstalacao::EntregarAOutroUsuario(pasta);
        TCenarioInstalacao::EntregarAOutroUsuario(pacote);

        qputenv("PKEXEC_UID", QByteArray::number(COutro));
        DefinirOrigemAtualizacoesAtualizador(servidor.Origem());
        const QString falha = MensagemDaFalha(
            [&] { Avisos([&] { ExecutarAtualizacao(ConfiguracaoDoAtualizador(), idAlheio); }); });
        DefinirOrigemAtualizacoesAtualizador({});
        QCOMPARE(falha, u"A operação foi pedida em um canal de atualização diferente do definido para "
                        u"este computador."_s);
        QCOMPARE(Itens(pasta), (QStringList{u"manifesto.json"_s, u"operacao.ini"_s}));
        QCOMPARE(Itens(outroCanal + u"/instaladores"_s), QStringList());
        QVERIFY(!QFileInfo::exists(outroCanal + u"/estado.ini"_s));
    }

    void OQueOutroUsuarioPoeNasConexoesNaoEUsado_data()
    {
        QTest::addColumn<TCasoConexoes>("caso");
        const QString lista = u"lista: Loja https://erp1.exemplo.com.br"_s;
        const QString central = u"central: https://central.exemplo.com.br"_s;
        const QString leitura =
            u"lista: Não foi possível ler conexoes.json. Confira o arquivo; nenhum destino foi escolhido."_s;
        const QString centralIlegivel =
            u"central: Não foi possível ler plataforma.json. Confira a configuração da central."_s;
        const QString permissao =
            u"salvar: Não foi possível gravar a configuração. Confira a permissão da pasta Configuracao."_s;
        const QString redirecionada = u"A pasta de configuração está redirecionada."_s;
        const auto relato = [](std::initializer_list<QString> APartes) {
            return QStringList(APartes).join(u" | "_s);
        };
        const QString normalUsuario = relato({lista, central, permissao});
        const QString normalRaiz = relato({lista, central, u"salvar: salva"_s});
        // Nobody believes or writes a folder others may write, whatever it holds, and the list says so.
        const QString aberta = relato({leitura, centralIlegivel, permissao});
        const QList<std::pair<QString, QByteArray>> nomes{{u"conexoes.json"_s, CConexoesDoAtacante},
                                                          {u"conexoes.json.lock"_s, QByteArray()},
                                                          {u"plataforma.json"_s, CPlataformaDoAtacante}};
        for (const auto &[nome, conteudo] : nomes) {
            for (const TNomeAtaque &ataque : CAtaques) {
                const TCasoAtaque base{nome, ataque.Ataque, conteudo};
                QString anterior = aberta;
                // A link in the place of a file is a redirected folder, whoever made it.
                if (ataque.Ataque == TAtaque::LinkSimbolico && nome == u"conexoes.json"_s)
                    anterior = relato(
                        {u"lista: "_s + redirecionada, centralIlegivel, u"salvar: "_s + redirecionada});
                else if (ataque.Ataque == TAtaque::LinkSimbolico && nome == u"plataforma.json"_s)
                    anterior = relato({leitura, u"central: "_s + redirecionada, permissao});
                QTest::addRow("earlier version's 0777 folder, %s: %s", qPrintable(nome), ataque.Nome)
                    << TCasoConexoes{TPastaConexoes::Anterior, base, anterior, anterior};
                // In root's folder nobody else can put anything: only root's own hard link is there.
                QString usuario = normalUsuario;
                QString raiz = normalRaiz;
                if (ataque.Ataque == TAtaque::VinculoFisico || ataque.Ataque == TAtaque::VinculoGravavel) {
                    if (nome == u"conexoes.json"_s) {
                        usuario = relato({leitura, central, permissao});
                        raiz = relato({leitura, central, leitura.sliced(7).prepend(u"salvar: "_s)});
                    } else if (nome == u"conexoes.json.lock"_s) {
                        raiz = relato({lista, central, permissao});
                    } else {
                        usuario = relato({lista, centralIlegivel, permissao});
                        raiz = relato({lista, centralIlegivel, u"salvar: salva"_s});
                    }
                }
                QTest::addRow("installed folder, %s: %s", qPrintable(nome), ataque.Nome)
                    << TCasoConexoes{TPastaConexoes::Instalada, base, usuario, raiz};
            }
        }
        // Whoever saves first would own the folder: no ordinary user makes it there, root does.
        QTest::newRow("folder every user may create: another user saves first")
            << TCasoConexoes{TPastaConexoes::Livre,
                             {u"conexoes.json"_s, TAtaque::NomeTomado, {}},
                             relato({u"lista: "_s, u"central: "_s, permissao}),
                             relato({u"lista: "_s, u"central: "_s, u"salvar: salva"_s})};
    }

    void OQueOutroUsuarioPoeNasConexoesNaoEUsado()
    {
        QFETCH(TCasoConexoes, caso);
        if (::geteuid() != 0)
            QSKIP("Dois usuários comuns e o administrador no mesmo computador exigem root.");
        QTemporaryDir temporaria;
        QVERIFY(temporaria.isValid());
        const TAmbienteSalvo salvo({"QUELVORA_CADASTRO_URL_CENTRAL"});
        qunsetenv("QUELVORA_CADASTRO_URL_CENTRAL");
        Modo(temporaria.path(), 0755);
        const QString programa = temporaria.filePath(u"programa"_s);
        const QString pasta = programa + u"/Configuracao"_s;
        const QString sistema = temporaria.filePath(u"sistema"_s);
        const QString alheia = temporaria.filePath(u"alheia"_s);
        for (const QString &criar : {programa, sistema, alheia})
            QVERIFY(QDir().mkpath(criar));
        Modo(sistema, 0700);
        Dar(alheia, COutro);
        const QString gravavel = sistema + u"/gravavel"_s;
        Criar(gravavel, QByteArray());
        Modo(gravavel, 0666);

        // As the installer and root's first login leave it.
        if (caso.Pasta == TPastaConexoes::Livre) {
            Modo(programa, 01777);
        } else {
            const TMascaraTemporaria mascara(022);
            TConexoes(pasta).Salvar(Conexao(u"Loja"_s, u"3f2504e0-4f89-41d3-9a0c-0305e82c3301"_s,
                                            u"https://erp1.exemplo.com.br"_s));
            Criar(pasta + u"/plataforma.json"_s, CPlataforma);
            Modo(pasta + u"/plataforma.json"_s, 0644);
        }
        if (caso.Pasta != TPastaConexoes::Livre) {
            QCOMPARE(Permissoes(pasta), 0755u);
            QCOMPARE(Permissoes(pasta + u"/conexoes.json.lock"_s), 0600u);
        }
        if (caso.Pasta == TPastaConexoes::Anterior)
            Modo(pasta, 0777);

        const QString alvo = pasta + u'/' + caso.Ataque.Caminho;
        const QString sombra = sistema + u"/sombra"_s;
        const QString fim = temporaria.filePath(u"fim"_s);
        std::optional<TProcessoFilho> segurando;
        if (caso.Ataque.Ataque == TAtaque::VinculoFisico) {
            VincularComoRaiz(alvo, sombra, caso.Ataque.Conteudo);
        } else if (caso.Ataque.Ataque == TAtaque::VinculoGravavel) {
            // Root's file that everyone may write, linked where root cannot be kept from it.
            ::unlink(Nativo(alvo).constData());
            QCOMPARE(::link(Nativo(gravavel).constData(), Nativo(alvo).constData()), 0);
        } else if (caso.Ataque.Ataque == TAtaque::BloqueioAlheio) {
            segurando.emplace(
                [&] {
                    return SegurarComoOutro(pasta + u"/conexoes.json.lock"_s, false, alheia + u"/pronto"_s,
                                            fim);
                },
                COutro);
            QVERIFY(EsperarArquivo(alheia + u"/pronto"_s));
        } else if (caso.Ataque.Ataque == TAtaque::NomeTomado) {
            TProcessoFilho outro([&] { return Relato(pasta); }, COutro);
            outro.Resultado();
        } else {
            TProcessoFilho outro(
                [&] {
                    return PlantarComoOutro(caso.Ataque.Ataque, alvo, caso.Ataque.Conteudo,
                                            alheia + u"/alvo"_s, gravavel);
                },
                COutro);
            // Nobody else can put anything in root's folder; in one left open, anything.
            QCOMPARE(outro.Resultado().isEmpty(), caso.Pasta == TPastaConexoes::Anterior);
        }
        QStringList alheios{sombra, gravavel, alheia, alheia + u"/alvo"_s, sistema};
        if (caso.Pasta == TPastaConexoes::Anterior || caso.Ataque.Ataque == TAtaque::VinculoFisico ||
            caso.Ataque.Ataque == TAtaque::VinculoGravavel)
            alheios += NomesAtacados(alvo, caso.Ataque.Ataque);
        const QList<TPlantado> antes = Retrato(alheios);

        const auto relatar = [&](std::optional<uid_t> AUsuario) {
            TProcessoFilho processo(
                [&] {
                    QString relato;
                    Avisos([&] { relato = Relato(pasta); });
                    return relato;
                },
                AUsuario);
            return processo.Resultado();
        };
        ConferirRelatos(relatar, caso.Usuario, caso.Raiz, fim, segurando);
        ConferirIntocados(antes);
        ConferirSemSobrasNemAberturas(temporaria.path(), alheios + QStringList{fim},
                                      caso.Pasta == TPastaConexoes::Anterior ? QStringList{pasta}
                                                                             : QStringList{});
    }

    // The names the programs make outside the user's own folders and the update storage, crossed with what
    // another user can do to them: a start, a login and the update hand-off go on, as the user and as root,
    // without waiting, and nothing planted is believed.
    void OQueOutroUsuarioFazNosNomesDaMaquinaNaoDetemNinguem_data()
    {
        QTest::addColumn<TCasoMaquina>("caso");
        const QString marcado = u"início: segue | marcado: sim | depois: não"_s;
        const QString definido = u"evento: definido"_s;
        const QString padrao = u"início: http://localhost:8080 | salvar: salva | login: operador"_s;
        const QString daRaiz = u"início: https://erp.exemplo.com.br | salvar: salva | login: operador"_s;
        // Said in the configuration's own words, with what an administrator must mend ("{ini}" and "{pasta}"
        // are the row's file and folder).
        const QString carregar = u"início: Não foi possível carregar a configuração {ini}: "_s;
        const QString pastaAberta = carregar + u"A pasta \"{pasta}\" não é confiável: outros usuários podem "
                                               u"alterá-la. Peça ao administrador do computador que a remova "
                                               u"ou corrija o dono e as permissões, e tente novamente."_s;
        const QString segundoNome = carregar + u"O arquivo \"{ini}\" não é confiável: tem mais de um link "
                                               u"físico. Peça ao administrador do computador que o remova e "
                                               u"tente novamente."_s;
        QList<TNomeAtaque> ataques(std::begin(CAtaques), std::end(CAtaques));
        ataques.append({TAtaque::NomeTomado, "name taken first"});
        for (const TNomeAtaque &ataque : ataques) {
            QTest::addRow("running marker: %s", ataque.Nome)
                << TCasoMaquina{TNomeMaquina::Marcador, {}, ataque.Ataque, marcado, marcado};
            // The folder is nobody's lock; taking its name first is "their folder".
            if (ataque.Ataque != TAtaque::BloqueioAlheio && ataque.Ataque != TAtaque::NomeTomado)
                QTest::addRow("events' folder: %s", ataque.Nome)
                    << TCasoMaquina{TNomeMaquina::PastaEventos, {}, ataque.Ataque, definido, definido};
        }
        const std::pair<TPastaIni, const char *> pastas[] = {{TPastaIni::Instalada, "installed"},
                                                             {TPastaIni::SemIni, "missing ini"},
                                                             {TPastaIni::Aberta, "folder opened to all"}};
        for (const auto &[pasta, nomePasta] : pastas) {
            for (const TNomeMaquina nome : {TNomeMaquina::Ini, TNomeMaquina::BloqueioIni}) {
                const bool ini = nome == TNomeMaquina::Ini;
                for (const TNomeAtaque &ataque : ataques) {
                    if (ataque.Ataque == TAtaque::NomeTomado ||
                        (ini && ataque.Ataque == TAtaque::BloqueioAlheio))
                        continue;
                    const bool vinculo =
                        ataque.Ataque == TAtaque::VinculoFisico || ataque.Ataque == TAtaque::VinculoGravavel;
                    QString usuario = pasta == TPastaIni::Instalada ? daRaiz : padrao;
                    QString raiz = usuario;
                    if (pasta == TPastaIni::Aberta)
                        usuario = raiz = pastaAberta;
                    else if (ini && vinculo)
                        usuario = raiz = segundoNome;
                    QTest::addRow("%s, %s: %s", nomePasta,
                                  ini ? "Quelvora.Desktop.ini" : "Quelvora.Desktop.ini.lock", ataque.Nome)
                        << TCasoMaquina{nome, pasta, ataque.Ataque, usuario, raiz};
                }
            }
        }
        // An earlier version's file in its folder left open: never copied, whoever put it there.
        const QString anteriorAberta = carregar +
                                       u"A pasta \"{anterior}\" não é confiável: outros usuários "
                                       u"podem alterá-la. Peça ao administrador do computador que a "
                                       u"remova ou corrija o dono e as permissões, e tente novamente."_s;
        for (const TNomeAtaque &ataque : CAtaques) {
            if (ataque.Ataque == TAtaque::BloqueioAlheio)
                continue;
            const QString esperado = ataque.Ataque == TAtaque::Sobras ? padrao : anteriorAberta;
            QTest::addRow("missing ini, earlier version's Quelvora.ERP.ini: %s", ataque.Nome) << TCasoMaquina{
                TNomeMaquina::IniAnterior, TPastaIni::SemIni, ataque.Ataque, esperado, esperado};
        }
        QTest::newRow("right after the release installer")
            << TCasoMaquina{TNomeMaquina::Ini, TPastaIni::Instalador, TAtaque::Nenhum, padrao, padrao};
    }

    void OQueOutroUsuarioFazNosNomesDaMaquinaNaoDetemNinguem()
    {
        QFETCH(TCasoMaquina, caso);
        if (::geteuid() != 0)
            QSKIP("Dois usuários comuns e o administrador no mesmo computador exigem root.");
        QTemporaryDir temporaria;
        QVERIFY(temporaria.isValid());
        const TAmbienteSalvo salvo(
            {"QUELVORA_PASTA_BLOQUEIOS", "TMPDIR", "XDG_RUNTIME_DIR", "ProgramData", "LOCALAPPDATA"});
        Modo(temporaria.path(), 0755);
        // The shared folders as the machine has them: everyone's, each one's entries their own.
        const QString bloqueios = temporaria.filePath(u"bloqueios"_s);
        const QString temp = temporaria.filePath(u"temp"_s);
        const QString dados = temporaria.filePath(u"dados"_s);
        for (const QString &pasta : {bloqueios, temp, dados})
            QVERIFY(QDir().mkpath(pasta));
        Modo(bloqueios, 01777);
        Modo(temp, 01777);
        qputenv("QUELVORA_PASTA_BLOQUEIOS", Nativo(bloqueios));
        qputenv("TMPDIR", Nativo(temp));
        qputenv("ProgramData", Nativo(dados));
        const QString sistema = temporaria.filePath(u"sistema"_s);
        const QString alheia = temporaria.filePath(u"alheia"_s);
        for (const QString &criar : {sistema, alheia})
            QVERIFY(QDir().mkpath(criar));
        Modo(sistema, 0700);
        Dar(alheia, COutro);
        // Root's file that everyone may write, where everyone may reach it.
        const QString comum = temporaria.filePath(u"comum"_s);
        QVERIFY(QDir().mkpath(comum));
        const QString gravavel = comum + u"/gravavel"_s;
        Criar(gravavel, QByteArray());
        Modo(gravavel, 0666);
        const QString sombra = sistema + u"/sombra"_s;

        // The machine's configuration folder as the row lays it.
        const QString pastaIni = dados + u"/Quelvora/Desktop"_s;
        const QString ini = pastaIni + u"/Quelvora.Desktop.ini"_s;
        const QString pastaAnterior = dados + u"/Quelvora/ERP"_s;
        if (caso.Nome == TNomeMaquina::IniAnterior) {
            QVERIFY(QDir().mkpath(pastaAnterior));
            Modo(pastaAnterior, 0777);
        }
        const bool daConfiguracao = caso.Nome == TNomeMaquina::Ini ||
                                    caso.Nome == TNomeMaquina::BloqueioIni ||
                                    caso.Nome == TNomeMaquina::IniAnterior;
        if (caso.Pasta != TPastaIni::Instalador && daConfiguracao) {
            QVERIFY(QDir().mkpath(pastaIni));
            Criar(ini + u".lock"_s, QByteArray());
            Modo(ini + u".lock"_s, 0644);
            if (caso.Pasta != TPastaIni::SemIni) {
                Criar(ini, CIniDaRaiz);
                Modo(ini, 0644);
            }
            if (caso.Pasta == TPastaIni::Aberta)
                Modo(pastaIni, 0777);
        }

        // The names under attack: each victim's where the name carries the user.
        QStringList alvos;
        QByteArray conteudo;
        switch (caso.Nome) {
        case TNomeMaquina::Marcador:
            alvos = {TMutexNomeado::ArquivoDoNome(CMarcador)};
            break;
        case TNomeMaquina::PastaEventos:
            for (const uid_t usuario : {CUsuario, uid_t(0)})
                alvos.append(temp + u"/quelvora-"_s + QString::number(usuario));
            break;
        case TNomeMaquina::Ini:
            alvos = {ini};
            conteudo = CIniDoAtacante;
            break;
        case TNomeMaquina::BloqueioIni:
            alvos = {ini + u".lock"_s};
            break;
        case TNomeMaquina::IniAnterior:
            alvos = {pastaAnterior + u"/Quelvora.ERP.ini"_s};
            conteudo = CIniDoAtacante;
            break;
        }
        const QString fim = temporaria.filePath(u"fim"_s);
        std::optional<TProcessoFilho> segurando;
        QStringList alheios{sombra, gravavel, alheia, alheia + u"/alvo"_s, sistema};
        if (caso.Ataque == TAtaque::BloqueioAlheio) {
            segurando.emplace(
                [&] { return SegurarComoOutro(alvos.first(), false, alheia + u"/pronto"_s, fim); }, COutro);
            QVERIFY(EsperarArquivo(alheia + u"/pronto"_s));
        } else if (caso.Ataque == TAtaque::NomeTomado) {
            // The markers the victims would make, made first under their uids, and held.
            QStringList tomados;
            for (const uid_t usuario : {CUsuario, uid_t(0)})
                tomados.append(alvos.first() + u'.' + QString::number(usuario) + u'.' + QString(32, u'c'));
            segurando.emplace(
                [&] {
                    std::list<TDescritor> mantidos;
                    for (const QString &tomado : tomados) {
                        mantidos.emplace_back(::open(Nativo(tomado).constData(),
                                                     O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
                        if (!mantidos.back().Valido() || ::flock(mantidos.back().Valor(), LOCK_EX) != 0)
                            return tomado + u": "_s + MensagemErroSistema(errno);
                    }
                    QFile(alheia + u"/pronto"_s).open(QIODevice::WriteOnly);
                    EsperarArquivo(fim);
                    return QString();
                },
                COutro);
            QVERIFY(EsperarArquivo(alheia + u"/pronto"_s));
            alheios += tomados;
        } else if (caso.Ataque == TAtaque::VinculoFisico) {
            for (const QString &alvo : alvos)
                VincularComoRaiz(alvo, sombra, conteudo);
        } else if (caso.Ataque == TAtaque::VinculoGravavel && caso.Pasta != TPastaIni::Aberta &&
                   caso.Nome != TNomeMaquina::Marcador && caso.Nome != TNomeMaquina::PastaEventos) {
            // Root's file that everyone may write, linked where no other user may put anything.
            for (const QString &alvo : alvos) {
                ::unlink(Nativo(alvo).constData());
                QCOMPARE(::link(Nativo(gravavel).constData(), Nativo(alvo).constData()), 0);
            }
        } else if (caso.Ataque != TAtaque::Nenhum) {
            TProcessoFilho outro(
                [&] {
                    QStringList falhas;
                    for (const QString &alvo : alvos) {
                        const QString falha =
                            PlantarComoOutro(caso.Ataque, alvo, conteudo, alheia + u"/alvo"_s, gravavel);
                        if (!falha.isEmpty())
                            falhas.append(falha);
                    }
                    return falhas.join(u", "_s);
                },
                COutro);
            // Nobody else can put anything in root's configuration folder; in the shared ones and in one
            // left open, anything.
            const bool fechada = (caso.Nome == TNomeMaquina::Ini || caso.Nome == TNomeMaquina::BloqueioIni) &&
                                 caso.Pasta != TPastaIni::Aberta;
            QCOMPARE(outro.Resultado().isEmpty(), !fechada);
        }
        for (const QString &alvo : alvos)
            alheios += NomesAtacados(alvo, caso.Ataque);
        const QList<TPlantado> antes = Retrato(alheios);

        const auto relatar = [&](std::optional<uid_t> AUsuario) {
            const QString propria = temporaria.filePath(u"local-"_s + QString::number(AUsuario.value_or(0)));
            QDir().mkpath(propria);
            if (AUsuario)
                Dar(propria, *AUsuario);
            TProcessoFilho processo(
                [&] {
                    qputenv("LOCALAPPDATA", Nativo(propria));
                    // Without a runtime folder: the user's may not be made under /run/user, root's is made
                    // impossible here.
                    if (AUsuario)
                        qunsetenv("XDG_RUNTIME_DIR");
                    else
                        qputenv("XDG_RUNTIME_DIR", Nativo(gravavel + u"/runtime"_s));
                    const TMascaraTemporaria mascara(0);
                    return RelatoMaquina(caso.Nome);
                },
                AUsuario);
            return processo.Resultado();
        };
        const auto esperado = [&](QString ATexto) {
            return ATexto.replace(u"{ini}"_s, ini)
                .replace(u"{pasta}"_s, pastaIni)
                .replace(u"{anterior}"_s, pastaAnterior);
        };
        ConferirRelatos(relatar, esperado(caso.Usuario), esperado(caso.Raiz), fim, segurando);
        ConferirIntocados(antes);
        QStringList abertas;
        if (caso.Pasta == TPastaIni::Aberta)
            abertas.append(pastaIni);
        if (caso.Nome == TNomeMaquina::IniAnterior)
            abertas.append(pastaAnterior);
        ConferirSemSobrasNemAberturas(temporaria.path(), alheios + QStringList{fim}, abertas);
    }

    // Every path of the inventory has its rows above, but those nobody else reaches: the user's own folders,
    // what root alone may write or lies in a folder root alone may write, and the temporary names beside an
    // attacked one (their rows plant them). A path added to the inventory (the trace of the programs finds
    // them) waits for its rows here.
    void CadaCaminhoDoInventarioTemSuasLinhas()
    {
        QFile documento(QStringLiteral(QUELVORA_FONTES "/docs/shared-paths.md"));
        QVERIFY(documento.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(documento.readAll());
        const QString evento = u"/Local%5CQuelvora.Atualizacao.<product>.<id>."_s;
        // The table that attacks each path.
        const QStringList atacados{
            // OQueOutroUsuarioPoeNasConexoesNaoEUsado
            u"<program>/Configuracao/"_s,
            u"<program>/Configuracao/conexoes.json"_s,
            u"<program>/Configuracao/conexoes.json.lock"_s,
            u"<program>/Configuracao/plataforma.json"_s,
            // OQueOutroUsuarioFazNosNomesDaMaquinaNaoDetemNinguem
            u"<ProgramData>/Quelvora/"_s,
            u"<ProgramData>/Quelvora/Desktop/"_s,
            u"<ProgramData>/Quelvora/Desktop/Quelvora.Desktop.ini"_s,
            u"<ProgramData>/Quelvora/Desktop/Quelvora.Desktop.ini.lock"_s,
            u"<ProgramData>/Quelvora/ERP/Quelvora.ERP.ini"_s,
            u"<lock folder>/Global%5CQuelvora.Aplicativo.<product>.<uid>.<random>"_s,
            u"<temp>/quelvora-<uid>/"_s,
            u"<temp>/quelvora-<uid>"_s + evento + u"Preparado"_s,
            u"<temp>/quelvora-<uid>"_s + evento + u"Confirmado"_s,
            u"<temp>/quelvora-<uid>-<random>/"_s,
            u"<temp>/quelvora-<uid>-<random>"_s + evento + u"Preparado"_s,
            u"<temp>/quelvora-<uid>-<random>"_s + evento + u"Confirmado"_s,
            // OQueOutroUsuarioDeixaNaoDetemNinguem and OperacaoEmOutroCanal
            u"<ProgramData>/Quelvora/Atualizacao/<product>/<channel>/"_s,
            u"<ProgramData>/Quelvora/Atualizacao/<product>/<channel>/estado.ini"_s,
            u"<ProgramData>/Quelvora/Atualizacao/<product>/<channel>/estado.ini.bak"_s,
            u"<ProgramData>/Quelvora/Atualizacao/<product>/<channel>/falha.ini"_s,
            u"<ProgramData>/Quelvora/Atualizacao/<product>/<channel>/pacotes/"_s,
            u"<ProgramData>/Quelvora/Atualizacao/<product>/<channel>/pacotes/<package>"_s,
            u"<ProgramData>/Quelvora/Atualizacao/<product>/<channel>/operacoes/"_s,
            u"<ProgramData>/Quelvora/Atualizacao/<product>/<channel>/operacoes/<id>/"_s,
            u"<ProgramData>/Quelvora/Atualizacao/<product>/<channel>/operacoes/<id>/operacao.ini"_s,
            u"<ProgramData>/Quelvora/Atualizacao/<product>/<channel>/operacoes/<id>/manifesto.json"_s,
            u"<ProgramData>/Quelvora/Atualizacao/<product>/<channel>/operacoes/<id>/manifesto.p7"_s,
            u"<ProgramData>/Quelvora/Atualizacao/<product>/<channel>/operacoes/<id>/resultado.ini"_s,
            // Qt's own runtime folder, which Qt judges itself (owner and mode) before it uses it.
            u"<temp>/runtime-<name>/"_s,
        };
        // path, who may write it.
        QList<std::pair<QString, QString>> linhas;
        const QRegularExpression linha(u"^\\| `([^`]+)` \\|[^|]*\\|[^|]*\\|([^|]*)\\|"_s,
                                       QRegularExpression::MultilineOption);
        for (auto achado = linha.globalMatch(texto); achado.hasNext();) {
            const QRegularExpressionMatch m = achado.next();
            linhas.append({m.captured(1), m.captured(2).trimmed()});
        }
        const auto soDaRaiz = [&](const QString &ACaminho) {
            for (const auto &[caminho, quem] : linhas)
                if (caminho == ACaminho)
                    return quem.startsWith(u"root"_s);
            return false;
        };
        QStringList semLinhas;
        for (const auto &[caminho, quem] : linhas) {
            if (caminho.startsWith(u"<local data>/"_s) || caminho.startsWith(u"/run/user/<uid>/"_s) ||
                atacados.contains(caminho) || quem.startsWith(u"root"_s) || caminho.endsWith(u".tmp"_s) ||
                caminho.endsWith(u".bak"_s))
                continue;
            // Below a folder root alone may write.
            QString acima = caminho.endsWith(u'/') ? caminho.chopped(1) : caminho;
            acima = acima.left(acima.lastIndexOf(u'/') + 1);
            if (soDaRaiz(acima))
                continue;
            semLinhas.append(caminho);
        }
        QVERIFY2(!linhas.isEmpty(), "the inventory has no path rows");
        QVERIFY2(semLinhas.isEmpty(),
                 qPrintable(u"paths of the inventory without attack rows: "_s + semLinhas.join(u", "_s)));
    }
};

} // namespace tst_armazenamento_compartilhado

QUELVORA_TESTE_GUILESS_MAIN(tst_armazenamento_compartilhado,
                            tst_armazenamento_compartilhado::TTesteArmazenamentoCompartilhado)

#include "tst_armazenamento_compartilhado.moc"
