/*
 * Calls the client's manifest query and package download directly, with no dialog, against a
 * server whose answers a test scripts by route. A download test usually reads a manifest through
 * ManifestoAceito, scripts the installer's route and calls BaixarPacote. The result is judged by
 * the exception's message, by what lies in the package folder and by the server's counts of
 * requests and body bytes. The cases include redirected, slow, cut and endless answers, files
 * planted by another user, abandoned parts and memory use. init supplies a new data root and
 * server, so neither files nor counts carry over.
 */
#include "framework/base/arquivo_atomico.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/pico_memoria.h"
#include "tests/update-client/ambiente_atualizacao.h"
#include "tests/update-client/servidor_atualizacoes_teste.h"
#include "update-client/manifesto_consulta.h"
#include "update-client/pacote_download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tst_transferencias_atualizacao {

namespace {

// Stands for an installed 0.2.0 build 3, older than the 0.3.0 build 4 that the test server's
// manifest offers.
TAtualizacaoAlvo Alvo()
{
    return TAtualizacaoAlvo::Create(u"quelvora-erp-desktop"_s, TAtualizacaoCanal::caEstavel,
                                    ArquiteturaDestaCompilacao(), u"0.2.0"_s, 3);
}

// Uses the same unsigned mode as ConfiguracaoConsulta, so that query and download agree on how the
// release is checked.
TAtualizacaoPacoteIdentidade Identidade()
{
    return TAtualizacaoPacoteIdentidade::Create(u"Quelvora ERP"_s, {},
                                                TAtualizacaoModalidade::amSemAssinatura);
}

// Repeats a block of 4096 bytes up to the largest qint64, in practice without end. No length is
// announced, so the client cannot refuse by the header and has to stop by counting what it
// receives.
TRespostaRoteirizada CorpoSemFim()
{
    TRespostaRoteirizada resposta = TRespostaRoteirizada::Texto(200, QByteArray(4096, 'x'));
    resposta.TamanhoCorpoRepetido = std::numeric_limits<qint64>::max();
    resposta.AdicionarTamanho = false;
    return resposta;
}

// Data keeps arriving, with pauses of 40 ms, so it is the total time that has to end the transfer.
// Against a limit of 300 ms about seven pauses fit (300 / 40 = 7.5).
TRespostaRoteirizada Gotejando(const QByteArray &ACorpo)
{
    TRespostaRoteirizada resposta = TRespostaRoteirizada::Texto(200, ACorpo);
    resposta.GotejarMs = 40;
    return resposta;
}

// What another user (or nobody's process) left where this user's package goes.
struct TCasoPacotePlantado
{
    // Chooses what is planted. The owner is a separate field, since a link or a held lock must be
    // dealt with even when it belongs to this very user.
    enum TTipo
    {
        Valido,
        Invalido,
        Fifo,
        Link,
        Bloqueio, // the downloads' lock file that all users shared, held
    };
    // When true, the planted file is given to another owner, which takes the superuser's rights;
    // the row is skipped without them.
    bool OutroUsuario = false;
    TTipo Tipo = Valido;
};

} // namespace

} // namespace tst_transferencias_atualizacao

// The macro specialises a template of the global namespace, so the namespace is closed around it
// and opened again below. It has to come before the test that uses the type as a data column.
Q_DECLARE_METATYPE(tst_transferencias_atualizacao::TCasoPacotePlantado)

namespace tst_transferencias_atualizacao {

// QtTest runs init and cleanup around each data row, so the root and the server are new for it and
// the request counts below start from zero.
class TTesteTransferenciasAtualizacao : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TRaizDadosComuns> FRaiz;
    std::unique_ptr<TServidorAtualizacoesTeste> FServidor;

    // An empty origin means the running test server; tests pass another one to add a final slash
    // or to reach no server at all. The last argument is the total limit in milliseconds,
    // shortened to 300 where a deadline is tested.
    TAtualizacaoManifestoConsultaConfiguracao ConfiguracaoConsulta(const QString &AOrigem = {},
                                                                   int ATotalMs = 30000) const
    {
        return TAtualizacaoManifestoConsultaConfiguracao::Create(
            AOrigem.isEmpty() ? FServidor->Origem() : AOrigem, 5000, 15000, ATotalMs,
            TAtualizacaoModalidade::amSemAssinatura);
    }

    // Follows the same rule for an empty origin. The default total limit of 1800000 ms is 30
    // minutes, long enough not to interfere with the tests that send slowly.
    TAtualizacaoPacoteDownloadConfiguracao ConfiguracaoDownload(const QString &AOrigem = {},
                                                                int ATotalMs = 1800000) const
    {
        return TAtualizacaoPacoteDownloadConfiguracao::Create(
            {AOrigem.isEmpty() ? FServidor->Origem() : AOrigem}, LimiteMaximoPacoteBytes, 10000, 30000,
            ATotalMs);
    }

    QString PastaPacotes() const
    {
        return FRaiz->Caminho(u"Quelvora/Atualizacao/quelvora-erp-desktop/estavel/pacotes"_s);
    }

    // The files of the package folder (the downloads' lock lies in each user's own folder).
    QStringList ArquivosDaPasta() const
    {
        // Hidden and system entries are listed too, so a leftover with a dot name or of a special
        // kind cannot slip past a comparison with an empty list. QDir sorts by name, which lets
        // the result be compared with a list written in that order.
        return QDir(PastaPacotes()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // The manifest of AInstalador as read by the client (the package download starts from it).
    TAtualizacaoManifesto ManifestoAceito(const QByteArray &AInstalador, qint64 ATamanho = -1)
    {
        // Scripts the manifest's route alone; the caller still has to script the installer's
        // before it downloads. With -1 the manifest announces the real size of AInstalador;
        // another value lets it announce a size the content does not have.
        FServidor->Servidor().Rotear(
            "GET", TServidorAtualizacoesTeste::CaminhoManifesto(),
            TRespostaRoteirizada::Texto(200, FServidor->Manifesto(AInstalador, ATamanho).Json()));
        TAtualizacaoManifesto manifesto;
        QByteArray bytes;
        // This counts as one request at the server, which is why the tests that count downloads
        // note the number after this method has run.
        ConsultarManifesto(ConfiguracaoConsulta(), {}, Alvo(), manifesto, bytes);
        return manifesto;
    }

private slots:
    void init()
    {
        FRaiz = std::make_unique<TRaizDadosComuns>();
        FServidor = std::make_unique<TServidorAtualizacoesTeste>();
    }

    void cleanup()
    {
        // The server is stopped before the data root is taken away, the reverse of the order in
        // init.
        FServidor.reset();
        FRaiz.reset();
    }

    // Besides the parsed manifest, the query must hand back the body byte for byte as it was
    // served, and the request is checked as the server recorded it.
    void ManifestoConsultado()
    {
        const QByteArray instalador = TServidorAtualizacoesTeste::Instalador();
        const QByteArray json = FServidor->Manifesto(instalador).Json();
        FServidor->Publicar(FServidor->Manifesto(instalador), instalador);

        TAtualizacaoManifesto manifesto;
        QByteArray bytes;
        // The origin ends with a slash here. The recorded target must still equal the plain path,
        // so the client may not join the two into a double slash.
        ConsultarManifesto(ConfiguracaoConsulta(FServidor->Origem() + u'/'), {}, Alvo(), manifesto, bytes);
        QCOMPARE(bytes, json);
        QCOMPARE(manifesto.VersaoPublica, u"0.3.0"_s);
        QCOMPARE(manifesto.Build, 4);

        const TRequisicaoGravada pedido = FServidor->Servidor().UltimaRequisicao();
        QCOMPARE(pedido.Alvo, TServidorAtualizacoesTeste::CaminhoManifesto());
        QCOMPARE(pedido.Cabecalho("Accept"), "application/json"_ba);
        QCOMPARE(pedido.Cabecalho("Cache-Control"), "no-cache"_ba);
        QCOMPARE(pedido.Cabecalho("User-Agent"), "Quelvora-Atualizador"_ba);
        // These three have to be absent: the request neither offers to take a compressed body nor
        // carries a cookie or credentials.
        QVERIFY(!pedido.PossuiCabecalho("Accept-Encoding"));
        QVERIFY(!pedido.PossuiCabecalho("Cookie"));
        QVERIFY(!pedido.PossuiCabecalho("Authorization"));
    }

    void ManifestoRecusado_data()
    {
        QTest::addColumn<TRespostaRoteirizada>("resposta");
        QTest::addColumn<int>("totalMs");
        QTest::addColumn<QString>("mensagem");

        const QString excede = u"O manifesto excede o limite de 256 KiB."_s;
        QTest::newRow("redirecionamento") << TRespostaRoteirizada::Redirecionar(302, "/outro/manifesto.json")
                                          << 30000 << u"A consulta do manifesto respondeu com HTTP 302."_s;
        QTest::newRow("não encontrado") << TRespostaRoteirizada::Texto(404, "{}") << 30000
                                        << u"A consulta do manifesto respondeu com HTTP 404."_s;
        // The limit is 256 × 1024 = 262144 bytes, so this is the shortest body that is too long.
        // As its length is not announced, the excess shows only while the bytes are counted.
        TRespostaRoteirizada umAMais =
            TRespostaRoteirizada::Texto(200, QByteArray(LimiteManifestoBytes + 1, ' '));
        umAMais.AdicionarTamanho = false;
        QTest::newRow("262145 bytes sem tamanho") << umAMais << 30000 << excede;
        // The body is just two bytes and the header claims 262145, so this refusal rests on the
        // announced length alone.
        QTest::newRow("tamanho anunciado acima")
            << TRespostaRoteirizada::Texto(200, "{}").ComCabecalho("Content-Length", "262145") << 30000
            << excede;
        QTest::newRow("corpo sem fim") << CorpoSemFim() << 30000 << excede;
        QTest::newRow("vazio") << TRespostaRoteirizada::Texto(200, {}) << 30000
                               << u"A consulta do manifesto devolveu um arquivo vazio."_s;
        // The 200 blanks are far below the size limit and keep arriving, which leaves the 300 ms
        // as the reason to stop.
        QTest::newRow("prazo total") << Gotejando(QByteArray(200, ' ')) << 300
                                     << u"A consulta do manifesto excedeu o prazo total permitido."_s;
        // The length is still announced, so the early close reads as a broken answer and not as
        // the end of a shorter body.
        TRespostaRoteirizada cortada = TRespostaRoteirizada::Texto(200, QByteArray(100, ' '));
        cortada.FecharNoMeioDoCorpo = true;
        QTest::newRow("conexão cortada") << cortada << 30000
                                         << u"Não foi possível consultar o manifesto por HTTPS: a conexão "
                                            u"foi encerrada antes de a resposta "
                                            u"chegar completa."_s;
    }

    void ManifestoRecusado()
    {
        QFETCH(TRespostaRoteirizada, resposta);
        QFETCH(int, totalMs);
        QFETCH(QString, mensagem);
        FServidor->Servidor().Rotear("GET", TServidorAtualizacoesTeste::CaminhoManifesto(), resposta);
        TAtualizacaoManifesto manifesto;
        QByteArray bytes;
        // The template argument names the exception type the client has to throw for a refusal;
        // the message is compared in full.
        QCOMPARE(MensagemDaFalha<EAtualizacaoManifestoConsultaErro>([&] {
                     ConsultarManifesto(ConfiguracaoConsulta({}, totalMs), {}, Alvo(), manifesto, bytes);
                 }),
                 mensagem);
        // A refused answer must leave the output empty, so that a caller cannot take a partial
        // body for a manifest.
        QVERIFY(bytes.isEmpty());
        // Nothing followed a redirect, and an endless body was stopped near the limit.
        QCOMPARE(FServidor->Servidor().QuantidadeRequisicoes(), 1);
        // Far looser than the 256 KiB limit, because the server counts what it has sent, and that
        // includes bytes still in the socket buffers when the client closes.
        QVERIFY(FServidor->Servidor().BytesCorpoEnviados() < 16 * 1024 * 1024);
    }

    // Nobody listens at the address and the total limit is a short 300 ms, yet query and download
    // must both report that they could not connect, not that the time ran out.
    void PrazoTotalDistintoDaFalhaDeConexao()
    {
        TAtualizacaoManifesto manifesto;
        QByteArray bytes;
        const QString semServidor = TServidorAtualizacoesTeste::OrigemSemServidor();
        QCOMPARE(
            MensagemDaFalha<EAtualizacaoManifestoConsultaErro>([&] {
                ConsultarManifesto(ConfiguracaoConsulta(semServidor, 300), {}, Alvo(), manifesto, bytes);
            }),
            u"Não foi possível consultar o manifesto por HTTPS: não foi possível conectar ao servidor."_s);

        // Filled in by hand, as there is no server to read a manifest from. The values only have
        // to get the download as far as connecting: 64 letters "a" have the length of a SHA-256 in
        // hex.
        TAtualizacaoManifesto pacote;
        pacote.Produto = u"quelvora-erp-desktop"_s;
        pacote.Canal = TAtualizacaoCanal::caEstavel;
        pacote.Pacote.URL = semServidor + u"/setup.exe"_s;
        pacote.Pacote.TamanhoBytes = 10;
        pacote.Pacote.Sha256 = QString(64, u'a');
        QCOMPARE(MensagemDaFalha<EAtualizacaoPacoteDownloadErro>(
                     [&] { BaixarPacote(ConfiguracaoDownload(semServidor, 300), pacote, Identidade()); }),
                 u"Não foi possível baixar o instalador por HTTPS: não foi possível conectar ao servidor."_s);
    }

    // Three calls with the same manifest: the first downloads, the second finds the valid file and
    // the third meets an altered one. The request count tells them apart: it rises by one, stays,
    // and rises by one again.
    void PacoteBaixadoEReaproveitado()
    {
        const QByteArray instalador = TServidorAtualizacoesTeste::Instalador();
        const TAtualizacaoManifesto manifesto = ManifestoAceito(instalador);
        FServidor->Servidor().Rotear(
            "GET", TServidorAtualizacoesTeste::CaminhoInstalador(),
            TRespostaRoteirizada::Texto(200, instalador, "application/octet-stream"));
        const QString nome = NomeArquivoPacote(manifesto.Pacote);

        TAtualizacaoPacoteValidado validado = BaixarPacote(ConfiguracaoDownload(), manifesto, Identidade());
        QCOMPARE(validado.Caminho, QDir(PastaPacotes()).filePath(nome));
        QCOMPARE(validado.TamanhoBytes, instalador.size());
        QCOMPARE(Conteudo(validado.Caminho), instalador);
        // A single entry under the final name means that the part used while downloading is gone.
        QCOMPARE(ArquivosDaPasta(), QStringList{nome});
        const TRequisicaoGravada pedido = FServidor->Servidor().UltimaRequisicao();
        QCOMPARE(pedido.Alvo, TServidorAtualizacoesTeste::CaminhoInstalador());
        QCOMPARE(pedido.Cabecalho("Accept"), "application/octet-stream"_ba);
        QCOMPARE(pedido.Cabecalho("Cache-Control"), "no-cache"_ba);
        QCOMPARE(pedido.Cabecalho("User-Agent"), "Quelvora-Atualizador"_ba);

        // A valid package already there is used as it is.
        const int pedidos = FServidor->Servidor().QuantidadeRequisicoes();
        validado = BaixarPacote(ConfiguracaoDownload(), manifesto, Identidade());
        QCOMPARE(validado.Caminho, QDir(PastaPacotes()).filePath(nome));
        // BaixarPacote does not ask for the manifest again either, so an unchanged count means
        // that nothing at all was fetched.
        QCOMPARE(FServidor->Servidor().QuantidadeRequisicoes(), pedidos);

        // One with the right name and the wrong content is replaced by a new download.
        QFile adulterado(validado.Caminho);
        // ReadWrite keeps the content, while WriteOnly alone would cut the file to nothing. Only
        // the last byte changes, so name and length still fit and it takes the digest to notice.
        QVERIFY(adulterado.open(QIODevice::ReadWrite));
        QVERIFY(adulterado.seek(adulterado.size() - 1));
        QCOMPARE(adulterado.write("!"), qint64(1));
        // Closing writes out the buffered byte; before that, the download could still read the old
        // content.
        adulterado.close();
        validado = BaixarPacote(ConfiguracaoDownload(), manifesto, Identidade());
        QCOMPARE(FServidor->Servidor().QuantidadeRequisicoes(), pedidos + 1);
        QCOMPARE(Conteudo(validado.Caminho), instalador);
        QCOMPARE(ArquivosDaPasta(), QStringList{nome});
    }

    // The package folder is shared by every user: what another user put under the release's name (a valid
    // package, one that fails validation, a FIFO) is ignored, logged and left as it is, a link is never
    // followed, and a lock file another holds there stops nobody; this user downloads its own package, under
    // the release's name with a random part when that name is taken.
    void PacoteDeOutroUsuarioNaoEhAdotado_data()
    {
        QTest::addColumn<TCasoPacotePlantado>("caso");
        QTest::newRow("valid package of another user")
            << TCasoPacotePlantado{true, TCasoPacotePlantado::Valido};
        QTest::newRow("invalid package of another user")
            << TCasoPacotePlantado{true, TCasoPacotePlantado::Invalido};
        QTest::newRow("FIFO of another user") << TCasoPacotePlantado{true, TCasoPacotePlantado::Fifo};
        // The link belongs to this user and points to a valid package, so the owner and the
        // content give no reason to refuse it: being a link has to be enough.
        QTest::newRow("link to a valid package") << TCasoPacotePlantado{false, TCasoPacotePlantado::Link};
        QTest::newRow("shared lock file held") << TCasoPacotePlantado{false, TCasoPacotePlantado::Bloqueio};
    }

    void PacoteDeOutroUsuarioNaoEhAdotado()
    {
        QFETCH(TCasoPacotePlantado, caso);
        // Changing a file's owner needs the superuser. The rows with a link and with a held lock
        // run for an ordinary user as well.
        if (caso.OutroUsuario && ::geteuid() != 0)
            QSKIP("só o superusuário pode agir como outro usuário");
        const QByteArray instalador = TServidorAtualizacoesTeste::Instalador();
        const TAtualizacaoManifesto manifesto = ManifestoAceito(instalador);
        FServidor->Servidor().Rotear(
            "GET", TServidorAtualizacoesTeste::CaminhoInstalador(),
            TRespostaRoteirizada::Texto(200, instalador, "application/octet-stream"));
        QVERIFY(QDir().mkpath(PastaPacotes()));
        // Mode 1777, as on /tmp: everybody may create files, and the sticky bit keeps ordinary
        // users from removing those of others. It is set by chmod because the process's umask
        // would cut a mode given at creation.
        QCOMPARE(::chmod(QFile::encodeName(PastaPacotes()).constData(), 01777), 0);
        const QString plantado = QDir(PastaPacotes()).filePath(NomeArquivoPacote(manifesto.Pacote));
        // Declared outside the switch so that the lock is held during both downloads, until the
        // test ends.
        std::optional<TBloqueioArquivo> bloqueio;
        // The reason expected in the client's warning. It stays empty where no warning is due, as
        // with the held lock.
        QString motivo;
        switch (caso.Tipo) {
        case TCasoPacotePlantado::Valido:
            Criar(plantado, instalador);
            break;
        case TCasoPacotePlantado::Invalido:
            // Same length with another last byte, so the content fails validation although the
            // name and the size fit.
            Criar(plantado, instalador.chopped(1) + '!');
            break;
        case TCasoPacotePlantado::Fifo:
            // Opening a FIFO for reading waits until somebody writes to it. The client has to
            // notice the file's kind before it reads, or this row would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(plantado).constData(), 0666), 0);
            motivo = u"não é um arquivo comum"_s;
            break;
        case TCasoPacotePlantado::Link:
            Criar(FRaiz->Caminho(u"valido"_s), instalador);
            QVERIFY(QFile::link(FRaiz->Caminho(u"valido"_s), plantado));
            motivo = u"é um link simbólico"_s;
            break;
        case TCasoPacotePlantado::Bloqueio:
            bloqueio.emplace(QDir(PastaPacotes()).filePath(u"pacote"_s), 0, 0644, u".part"_s);
            break;
        }
        if (caso.OutroUsuario) {
            // lchown acts on the entry itself and would not follow a link. The number 65534 is by
            // convention the user nobody.
            QCOMPARE(::lchown(QFile::encodeName(plantado).constData(), 65534, 65534), 0);
            // The FIFO keeps the reason it already has: its kind is reported even though it
            // belongs to another user as well.
            if (motivo.isEmpty())
                motivo = u"pertence a outro usuário"_s;
        }
        // Has to be registered before the download. QtTest also fails the test when an announced
        // message does not appear, so this checks that the warning is written and not merely hides
        // it.
        if (!motivo.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(u"Ignorado: O arquivo \""_s + plantado +
                                                          u"\" não é confiável: "_s + motivo +
                                                          u". Peça ao administrador do computador que o "
                                                          u"remova e tente novamente."_s));
        // A FIFO is never read, here either.
        const bool comConteudo =
            caso.Tipo != TCasoPacotePlantado::Bloqueio && caso.Tipo != TCasoPacotePlantado::Fifo;
        // With the held lock nothing lies under the release's name, so there is nothing to read or
        // to compare later.
        const QByteArray antes = comConteudo ? Conteudo(plantado) : QByteArray();
        const int pedidos = FServidor->Servidor().QuantidadeRequisicoes();

        const TAtualizacaoPacoteValidado validado =
            BaixarPacote(ConfiguracaoDownload(), manifesto, Identidade());
        // One more request even in the row with a valid package: the right content is not enough
        // to adopt another user's file.
        QCOMPARE(FServidor->Servidor().QuantidadeRequisicoes(), pedidos + 1);
        QCOMPARE(Conteudo(validado.Caminho), instalador);
        QCOMPARE(QFileInfo(validado.Caminho).ownerId(), ::geteuid());
        QVERIFY(!QFileInfo(validado.Caminho).isSymLink());
        // The lock does not occupy the release's name, so the checks for a different name apply to
        // the other rows only.
        if (caso.Tipo != TCasoPacotePlantado::Bloqueio) {
            QVERIFY(validado.Caminho != plantado);
            // chopped(4) takes off ".exe": for pacote-10-0123456789ab.exe the new name has to
            // begin with "pacote-10-0123456789ab.", and the random part comes after that dot.
            QVERIFY(QFileInfo(validado.Caminho)
                        .fileName()
                        .startsWith(NomeArquivoPacote(manifesto.Pacote).chopped(4) + u'.'));
            if (comConteudo)
                QCOMPARE(Conteudo(plantado), antes);
        }
        // The next check uses this user's own package and downloads nothing.
        if (!motivo.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Ignorado: "_s));
        // The package saved under the name with a random part has to be found again, hence the
        // same path and no further request. The planted file is still there and is met once more,
        // which is why a second warning was announced.
        QCOMPARE(BaixarPacote(ConfiguracaoDownload(), manifesto, Identidade()).Caminho, validado.Caminho);
        QCOMPARE(FServidor->Servidor().QuantidadeRequisicoes(), pedidos + 1);
    }

    void PacoteRecusado_data()
    {
        QTest::addColumn<TRespostaRoteirizada>("resposta");
        QTest::addColumn<int>("totalMs");
        QTest::addColumn<QString>("mensagem");

        const QByteArray instalador = TServidorAtualizacoesTeste::Instalador();
        QTest::newRow("redirecionamento") << TRespostaRoteirizada::Redirecionar(302, "/outro/setup.exe")
                                          << 1800000 << u"O download do instalador respondeu com HTTP 302."_s;
        QTest::newRow("erro do servidor") << TRespostaRoteirizada::Texto(503, "") << 1800000
                                          << u"O download do instalador respondeu com HTTP 503."_s;
        // The body really is one byte short, and the header says so. Together with the row below,
        // this checks that the announced length must match exactly, in both directions.
        QTest::newRow("tamanho anunciado menor")
            << TRespostaRoteirizada::Texto(200, instalador.chopped(1)) << 1800000
            << u"O tamanho anunciado pelo servidor é diferente do manifesto."_s;
        QTest::newRow("tamanho anunciado maior")
            << TRespostaRoteirizada::Texto(200, instalador + 'x') << 1800000
            << u"O tamanho anunciado pelo servidor é diferente do manifesto."_s;
        // Ten bytes are missing and no length is announced, so the shortfall can be seen only when
        // the body ends.
        TRespostaRoteirizada incompleto = TRespostaRoteirizada::Texto(200, instalador.chopped(10));
        incompleto.AdicionarTamanho = false;
        QTest::newRow("menos bytes sem tamanho")
            << incompleto << 1800000 << u"O instalador recebido está incompleto."_s;
        QTest::newRow("corpo sem fim")
            << CorpoSemFim() << 1800000 << u"O instalador recebido excedeu o tamanho informado."_s;
        QTest::newRow("prazo total") << Gotejando(instalador) << 300
                                     << u"O download do instalador excedeu o prazo total permitido."_s;
        // The length is right and only the last byte differs. No size check can catch it, so the
        // refusal has to come from the digest of the complete file.
        QByteArray outro = instalador;
        outro[outro.size() - 1] = '!';
        QTest::newRow("conteúdo diferente") << TRespostaRoteirizada::Texto(200, outro) << 1800000
                                            << u"O SHA-256 do instalador é diferente do manifesto."_s;
    }

    void PacoteRecusado()
    {
        QFETCH(TRespostaRoteirizada, resposta);
        QFETCH(int, totalMs);
        QFETCH(QString, mensagem);
        // The manifest describes the right installer in every row; what its route then serves is
        // the row's faulty answer.
        const TAtualizacaoManifesto manifesto = ManifestoAceito(TServidorAtualizacoesTeste::Instalador());
        FServidor->Servidor().Rotear("GET", TServidorAtualizacoesTeste::CaminhoInstalador(), resposta);
        QCOMPARE(MensagemDaFalha<EAtualizacaoPacoteDownloadErro>(
                     [&] { BaixarPacote(ConfiguracaoDownload({}, totalMs), manifesto, Identidade()); }),
                 mensagem);
        // Neither the ".part" file nor anything under the release's name stays behind.
        QCOMPARE(ArquivosDaPasta(), QStringList());
        // In the row with the endless body this shows that the client closed the connection near
        // the size in the manifest instead of reading on.
        QVERIFY(FServidor->Servidor().BytesCorpoEnviados() < 16 * 1024 * 1024);
    }

    // A client killed mid-download leaves its ".part" behind, as large as a package: the next check removes
    // it. The part of a download still running stays, and so does every file that is not a part.
    void PartesAbandonadasRemovidas()
    {
        const QByteArray instalador = TServidorAtualizacoesTeste::Instalador();
        const TAtualizacaoManifesto manifesto = ManifestoAceito(instalador);
        QVERIFY(QDir().mkpath(PastaPacotes()));
        // None of these has the form of a part: the first lacks the "pacote." prefix, the second
        // is a finished package and the third has no UUID in its name. They are written in QDir's
        // order, where "-" comes before ".", as the list is compared directly.
        const QStringList mantidos{u"notas.part"_s, u"pacote-10-0123456789ab.exe"_s, u"pacote.x.part"_s};
        for (const QString &nome :
             mantidos + QStringList{u"pacote.0b6f3c1e-5d2a-4f7e-9c8b-1a2b3c4d5e6f.part"_s,
                                    u"pacote.7d1e2f3a-4b5c-4d6e-8f90-a1b2c3d4e5f6.part"_s})
            EscreverArquivoAtomico(QDir(PastaPacotes()).filePath(nome), QByteArray(1024, 'x'));
        const auto verificar = [this] {
            RemoverDownloadsAbandonados(ConfiguracaoDownload(), u"quelvora-erp-desktop"_s,
                                        TAtualizacaoCanal::caEstavel);
        };
        // With no download running, the two parts with a UUID must go and the three other files
        // must stay.
        verificar();
        QCOMPARE(ArquivosDaPasta(), mantidos);

        // The 1 ms pauses stretch the download, so that it is still running while the checks below
        // are made.
        TRespostaRoteirizada lenta = TRespostaRoteirizada::Texto(200, instalador, "application/octet-stream");
        lenta.GotejarMs = 1;
        FServidor->Servidor().Rotear("GET", TServidorAtualizacoesTeste::CaminhoInstalador(), lenta);
        TAtualizacaoPacoteValidado validado;
        QString falha;
        // BaixarPacote blocks until it is done, so it needs a thread of its own. That thread
        // writes falha and validado, which may not be read here before the join.
        std::thread download([&] {
            falha = MensagemDaFalha(
                [&] { validado = BaixarPacote(ConfiguracaoDownload(), manifesto, Identidade()); });
        });
        // A failed comparison returns early: the download still ends before the test does.
        const auto juntar = qScopeGuard([&download] {
            // After the join further down the thread is no longer joinable, and a second join
            // would be an error. The guard is declared after the thread and so runs before its
            // destructor, which would end the program if the thread were still joinable.
            if (download.joinable())
                download.join();
        });
        // The pattern asks for a dash after "pacote.", so the kept files, pacote.x.part among
        // them, do not match and the running download's part does.
        const auto partes = [this] {
            return QDir(PastaPacotes()).entryList({u"pacote.*-*.part"_s}, QDir::Files);
        };
        // Waits for the part to appear. Without this the clean-up could run before the download
        // has begun and would prove nothing.
        QTRY_COMPARE(partes().size(), 1);
        const QStringList viva = partes();
        verificar();
        // The same name is still there: the clean-up told a part in use from an abandoned one.
        QCOMPARE(partes(), viva);
        // A second download in the same process is refused while the first one runs, and the
        // comparison after it shows that the refusal left the first one's part in place.
        QCOMPARE(MensagemDaFalha<EAtualizacaoPacoteDownloadErro>(
                     [&] { BaixarPacote(ConfiguracaoDownload(), manifesto, Identidade()); }),
                 u"Outro download de atualização está em andamento neste computador. Aguarde a conclusão e "
                 u"tente novamente."_s);
        QCOMPARE(partes(), viva);
        // From here on the thread's results can be read: no exception, the whole installer saved
        // and its part gone.
        download.join();
        QCOMPARE(falha, SemExcecao());
        QCOMPARE(Conteudo(validado.Caminho), instalador);
        QCOMPARE(partes(), QStringList());
    }

    void CorpoSemFimComMemoriaLimitada()
    {
        // A release of 64 MiB whose server never stops sending: the download ends at the announced size,
        // and the memory it took does not grow with what arrived.
        constexpr qint64 tamanho = 64 * 1024 * 1024;
        // The manifest announces 64 MiB although the content it was made from has 4096 bytes. The
        // digest does not matter, since the size ends the download before it could be compared.
        const TAtualizacaoManifesto manifesto = ManifestoAceito(QByteArray(4096, 'x'), tamanho);
        FServidor->Servidor().Rotear("GET", TServidorAtualizacoesTeste::CaminhoInstalador(), CorpoSemFim());
        qint64 crescimento = 0;
        {
            // The block limits the measurement to the download, and the growth is read while the
            // object still exists.
            const TPicoMemoria pico;
            QCOMPARE(MensagemDaFalha<EAtualizacaoPacoteDownloadErro>(
                         [&] { BaixarPacote(ConfiguracaoDownload(), manifesto, Identidade()); }),
                     u"O instalador recebido excedeu o tamanho informado."_s);
            crescimento = pico.Crescimento();
        }
        // 8 MiB is an eighth of the announced size, so a client that kept the body in memory would
        // fail here by a wide margin.
        QVERIFY2(crescimento < 8 * 1024 * 1024, qPrintable(QString::number(crescimento)));
        // The lower bound shows that the client read up to the announced 64 MiB and did not give
        // up early. The upper bound leaves 16 MiB for what was already on its way when it closed
        // the connection.
        QVERIFY(FServidor->Servidor().BytesCorpoEnviados() >= tamanho);
        QVERIFY(FServidor->Servidor().BytesCorpoEnviados() < tamanho + 16 * 1024 * 1024);
        QCOMPARE(ArquivosDaPasta(), QStringList());
    }
};

} // namespace tst_transferencias_atualizacao

// Creates no application object of its own and leaves that to the caller. The result is QtTest's
// count of failures, where zero means that the tests passed.
int ExecutarTestesTransferenciasAtualizacao(int argc, char **argv)
{
    using namespace tst_transferencias_atualizacao;
    TTesteTransferenciasAtualizacao teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_transferencias_atualizacao.moc"
