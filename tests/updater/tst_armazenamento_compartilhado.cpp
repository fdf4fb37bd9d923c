#include "framework/base/arquivo_atomico.h"
#include "framework/base/caminho_nativo.h"
#include "framework/base/descritor_arquivo.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/processo_filho.h"
#include "tests/update-client/servidor_atualizacoes_teste.h"
#include "tests/updater/cenario_instalacao.h"
#include "tools/release-installer/armazenamento_atualizacoes.h"
#include "update-client/coordenacao.h"
#include "update-client/manifesto_aceitacao.h"
#include "update-client/manifesto_json.h"
#include "update-client/pacote_download.h"
#include "update-client/registro_operacao.h"
#include "updater/coordenacao.h"

#include <QDirIterator>
#include <QTest>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tst_armazenamento_compartilhado {

namespace {

// The user whose update must go on; the other one is TCenarioInstalacao::COutroUsuario.
constexpr uid_t CUsuario = 61001;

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

} // namespace

// What the other user leaves in the stable channel's folder (ANome below it), and what the log says of it
// when the user comes across it.
struct TCasoAlheio
{
    enum TTipo
    {
        VinculoDoSistema,     // a hard link to root's file that everyone may write, written through
        ArquivoProprio,       // a file of the other user's own
        OperacaoEmOutroCanal, // an operation under a channel the machine's policy does not name
    };
    TTipo Tipo = VinculoDoSistema;
    QString Nome;
    QByteArray Conteudo;
    QString Aviso;
};

} // namespace tst_armazenamento_compartilhado

Q_DECLARE_METATYPE(tst_armazenamento_compartilhado::TCasoAlheio)

namespace tst_armazenamento_compartilhado {

// The machine-wide update storage as the release installer lays it, shared by two ordinary users and root.
// Whatever one user leaves there is ignored (and said in the log) by the others, whose updates go on, and
// root installs only from the channel the machine's policy names; nothing the programs make there can be
// written by another user.
class TTesteArmazenamentoCompartilhado final : public QObject
{
    Q_OBJECT

private slots:
    void OQueOutroUsuarioDeixaNaoDetemNinguem_data()
    {
        QTest::addColumn<TCasoAlheio>("caso");
        using C = TCasoAlheio;
        const QByteArray maior = IniEstado("9223372036854775807");
        const QString link = u"\" não é confiável: tem mais de um link físico."_s;
        QTest::newRow("hard link to root's 0666 file as estado.ini")
            << C{C::VinculoDoSistema, u"estado.ini"_s, maior, link};
        QTest::newRow("hard link to root's 0666 file as falha.ini")
            << C{C::VinculoDoSistema, u"falha.ini"_s, "[PACOTE]\r\nSHA256={sha256}\r\nCODIGO=1\r\n", link};
        QTest::newRow("hard link to root's 0666 file as estado.ini.bak")
            << C{C::VinculoDoSistema, u"estado.ini.bak"_s, maior, link};
        QTest::newRow("hard link to root's 0666 file as the package")
            << C{C::VinculoDoSistema, u"pacotes/{pacote}"_s, "MZ", link};
        QTest::newRow("another user's estado.ini.bak")
            << C{C::ArquivoProprio, u"estado.ini.bak"_s, IniEstado("5"),
                 u"\" não pôde ser removido: Operação não permitida."_s};
        QTest::newRow("an operation under a channel the policy does not name")
            << C{C::OperacaoEmOutroCanal, {}, {}, {}};
    }

    void OQueOutroUsuarioDeixaNaoDetemNinguem()
    {
        QFETCH(TCasoAlheio, caso);
        if (::geteuid() != 0)
            QSKIP("Dois usuários comuns e o administrador no mesmo computador exigem root.");
        TCenarioInstalacao cenario;
        const TAmbienteSalvo salvo({"PKEXEC_UID"});
        const QString raiz = cenario.Raiz.Raiz();
        for (const QString &pasta : {cenario.Ambiente.Raiz(), raiz})
            QCOMPARE(::chmod(QFile::encodeName(pasta).constData(), 0755), 0);
        PrepararArmazenamentoAtualizacoes(raiz, CProduto, [](const QString &) {});
        cenario.ApontarPastaInstalacao(cenario.PastaInstalacao());
        const QString canal = cenario.PastaExecucao();
        const QString sistema = cenario.Raiz.Caminho(CArquivoDoSistema);
        Criar(sistema, QByteArray());
        QCOMPARE(::chmod(QFile::encodeName(sistema).constData(), 0666), 0);

        TServidorAtualizacoesTeste servidor;
        // The user's client trusts the fake's certificate too: it is public.
        const QString ca = servidor.Servidor().ArquivoCA();
        QCOMPARE(::chmod(QFile::encodeName(QFileInfo(ca).path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(ca).constData(), 0644), 0);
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

        // The other user leaves its thing, the way that user could.
        const QString plantado =
            caso.Nome.isEmpty()
                ? QString()
                : canal + u'/' +
                      QString(caso.Nome).replace(u"{pacote}"_s, NomeArquivoPacote(manifesto.Pacote));
        const QByteArray conteudo =
            QByteArray(caso.Conteudo).replace("{sha256}", manifesto.Pacote.Sha256.toLatin1());
        QString idAlheio;
        if (caso.Tipo == TCasoAlheio::OperacaoEmOutroCanal) {
            const QByteArray desenvolvimento = servidor.Manifesto(instalador)
                                                   .Com("canal", "\"desenvolvimento\"")
                                                   .Com("sequencia", "7")
                                                   .Json();
            servidor.Servidor().Rotear("GET", TServidorAtualizacoesTeste::CaminhoManifesto("desenvolvimento"),
                                       TRespostaRoteirizada::Texto(200, desenvolvimento, "application/json"));
            TAtualizacaoManifesto outro;
            LerManifestoAtualizacao(desenvolvimento, outro);
            const QString pacote = PastaPacotesOperacoes(registro, TAtualizacaoCanal::caDesenvolvimento) +
                                   u'/' + NomeArquivoPacote(outro.Pacote);
            Criar(pacote, instalador);
            idAlheio =
                CriarOperacao(registro, TAtualizacaoCanal::caDesenvolvimento, quint32(::getpid()), pacote,
                              outro, desenvolvimento, u"0.2.0"_s, 3, cenario.PastaInstalacao());
            const QString pasta = PastaCanalOperacoes(registro, TAtualizacaoCanal::caDesenvolvimento) +
                                  u"/operacoes/"_s + idAlheio;
            TCenarioInstalacao::EntregarAOutroUsuario(pasta);
            TCenarioInstalacao::EntregarAOutroUsuario(pacote);
        } else {
            TProcessoFilho outro(
                [&] {
                    const QByteArray nome = Nativo(plantado);
                    if (caso.Tipo == TCasoAlheio::VinculoDoSistema &&
                        ::link(Nativo(sistema).constData(), nome.constData()) != 0)
                        return u"o vínculo não foi criado: "_s + MensagemErroSistema(errno);
                    const TDescritor arquivo(::open(nome.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
                    if (!arquivo.Valido() || ::write(arquivo.Valor(), conteudo.constData(),
                                                     size_t(conteudo.size())) != conteudo.size())
                        return u"o arquivo não foi escrito: "_s + MensagemErroSistema(errno);
                    return QString();
                },
                TCenarioInstalacao::COutroUsuario);
            QCOMPARE(outro.Resultado(), QString());
        }

        // The user's update goes on, whatever its umask: it accepts the manifest, finds the package not
        // blocked, downloads it and hands the operation over as the updater will read it.
        const QString propria = cenario.Ambiente.Pasta(u"usuario"_s);
        QVERIFY(QDir().mkpath(propria));
        QCOMPARE(::chown(QFile::encodeName(propria).constData(), CUsuario, CUsuario), 0);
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
                if (!caso.Aviso.isEmpty() && avisos.filter(u"Ignorado: "_s).filter(caso.Aviso).isEmpty())
                    return u"o que foi ignorado não foi dito no log: "_s + avisos.join(u'|');
                return QString();
            },
            CUsuario);
        QCOMPARE(usuario.Resultado(), QString());
        // Ignored, never adopted, written through or removed.
        if (!plantado.isEmpty())
            QCOMPARE(Conteudo(plantado), conteudo);
        QCOMPARE(Conteudo(sistema), caso.Tipo == TCasoAlheio::VinculoDoSistema ? conteudo : QByteArray());

        // Root believes only what it wrote itself, and installs only from the policy's channel.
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
            if (caso.Tipo == TCasoAlheio::OperacaoEmOutroCanal) {
                qputenv("PKEXEC_UID", QByteArray::number(TCenarioInstalacao::COutroUsuario));
                DefinirOrigemAtualizacoesAtualizador(servidor.Origem());
                const QString falha = MensagemDaFalha(
                    [&] { Avisos([&] { ExecutarAtualizacao(ConfiguracaoDoAtualizador(), idAlheio); }); });
                DefinirOrigemAtualizacoesAtualizador({});
                QCOMPARE(falha,
                         u"A operação foi pedida em um canal de atualização diferente do definido para "
                         u"este computador."_s);
                const QString outroCanal =
                    PastaCanalOperacoes(registro, TAtualizacaoCanal::caDesenvolvimento);
                QCOMPARE(Itens(outroCanal + u"/operacoes/"_s + idAlheio),
                         (QStringList{u"manifesto.json"_s, u"operacao.ini"_s}));
                QCOMPARE(Itens(outroCanal + u"/instaladores"_s), QStringList());
                QVERIFY(!QFileInfo::exists(outroCanal + u"/estado.ini"_s));
            }
        }

        // Nothing is left behind, and nothing the programs made can be changed by another user.
        QDirIterator todos(raiz, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (todos.hasNext()) {
            const QString caminho = todos.next();
            if (caminho == plantado || caminho == sistema)
                continue;
            const QString nome = todos.fileName();
            QVERIFY2(!nome.endsWith(u".tmp"_s) && !nome.endsWith(u".part"_s) && !nome.endsWith(u".bak"_s),
                     qPrintable(caminho));
            struct stat dados
            {
            };
            QCOMPARE(::lstat(QFile::encodeName(caminho).constData(), &dados), 0);
            if (!S_ISDIR(dados.st_mode) || (dados.st_mode & S_ISVTX) == 0)
                QVERIFY2((dados.st_mode & (S_IWGRP | S_IWOTH)) == 0,
                         qPrintable(caminho + u" pode ser alterado por outros usuários"_s));
        }
    }
};

} // namespace tst_armazenamento_compartilhado

int ExecutarTestesArmazenamentoCompartilhado(int argc, char **argv)
{
    using namespace tst_armazenamento_compartilhado;
    TTesteArmazenamentoCompartilhado teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_armazenamento_compartilhado.moc"
