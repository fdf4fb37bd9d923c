/*
 * Runs CriarOperacao, CarregarOperacao, CarregarOperacaoParaRetorno and LerCanalPolitica against a
 * temporary data root and checks the files they leave and the text of their refusals. A typical
 * test takes valid arguments from Argumentos, creates an operation through CriarCom, damages
 * something on disk or in the configuration, and loads it again by id. The configuration, its
 * clock and the root are shared through the fixture, and init rebuilds them before each test or
 * table row, so a row may spoil them freely. Accepting a manifest also leaves state on disk, which
 * later loads are judged against.
 */
#include "framework/base/descritor_arquivo.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/update-client/ambiente_atualizacao.h"
#include "tests/update-client/manifesto_teste.h"
#include "update-client/configuracao_canal.h"
#include "update-client/manifesto_aceitacao.h"
#include "update-client/registro_operacao.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tst_operacao_atualizacao {

namespace {

// The clock is fixed so that manifest validity does not depend on the day the tests run. The test
// manifest is current at this instant and has expired by 2026-03-01, the other instant the tests
// use.
const QDateTime CAgora(QDate(2026, 1, 20), QTime(8, 0), Qt::UTC);
const QString CProduto = u"quelvora-erp-desktop"_s;
// Only the file name goes into the operation's record. The folder is derived from the product and
// the channel when the operation is loaded.
const QString CNomePacote = u"pacote-1024-aaaaaaaaaaaa.exe"_s;

// What CriarOperacao receives, so a row of a table changes one argument.
struct TArgumentosCriacao
{
    // These defaults agree with the target used in Argumentos (stable channel, version 0.2.0,
    // build 3). Changing one of them alone makes the arguments disagree with the accepted
    // manifest.
    TAtualizacaoCanal Canal = TAtualizacaoCanal::caEstavel;
    quint32 Pid = 4321;
    QString Pacote;
    TAtualizacaoManifesto Manifesto;
    QByteArray Bytes;
    QString Versao = u"0.2.0"_s;
    int Build = 3;
    QString Instalacao;
};

} // namespace

// Holds the fixture and the tests of operations and channel policy. The class is declared in a
// .cpp file, so the generated .moc has to be included at the end of it or the meta-object would
// not link.
class TTesteOperacaoAtualizacao : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary common-data root. It has to exist before the configuration is created,
    // since Create takes its storage root from the ProgramData environment variable.
    std::unique_ptr<TRaizDadosComuns> FRaiz;
    // Tests move AgoraUtc in this object to make a manifest expire. Because init assigns a new
    // configuration, such a change does not reach the next test.
    TAtualizacaoRegistroOperacaoConfiguracao FConfiguracao;

    // Package, operation and state files live under the channel, so the same id or package name
    // can exist in two channels without the paths colliding.
    QString PastaCanal(const QString &ACanal) const
    {
        return FRaiz->Caminho(u"Quelvora/Atualizacao/quelvora-erp-desktop/"_s + ACanal);
    }
    QString PastaOperacoes() const { return PastaCanal(u"estavel"_s) + u"/operacoes"_s; }

    // A valid set of arguments: an accepted manifest, its package in "pacotes", an existing installation.
    TArgumentosCriacao Argumentos()
    {
        // The order matters little here, but the side effects do: the manifest is accepted as a
        // client would do it, and its sequence, 10, is remembered on disk. A later load of a
        // different manifest with sequence 10, or of this one after 11 was accepted, is refused
        // because of that.
        TArgumentosCriacao argumentos;
        argumentos.Bytes = TManifestoTeste().Json();
        AceitarManifesto(argumentos.Bytes, {},
                         TAtualizacaoAlvo::Create(CProduto, TAtualizacaoCanal::caEstavel,
                                                  TAtualizacaoArquitetura::aaWin32, u"0.2.0"_s, 3),
                         argumentos.Manifesto, TAtualizacaoModalidade::amSemAssinatura, CAgora);
        argumentos.Pacote = PastaCanal(u"estavel"_s) + u"/pacotes/"_s + CNomePacote;
        // The content is arbitrary and does not match the digest in the manifest, which is 64
        // times "a". Creating and loading succeed all the same, so these two steps check where the
        // package is and that it exists, not its bytes.
        Criar(argumentos.Pacote, "instalador");
        argumentos.Instalacao = FRaiz->Caminho(u"instalacao"_s);
        // CriarOperacao refuses an installation folder that does not exist, so it has to be made
        // even though nothing is put in it.
        QDir().mkpath(argumentos.Instalacao);
        return argumentos;
    }

    // Passes the fields on unchanged and lets exceptions through, so the caller can check both the
    // type and the message of a refusal.
    QString CriarCom(const TArgumentosCriacao &A)
    {
        return CriarOperacao(FConfiguracao, A.Canal, A.Pid, A.Pacote, A.Manifesto, A.Bytes, A.Versao, A.Build,
                             A.Instalacao);
    }

    // Gives the refusal's message, or SemExcecao() when the load succeeded, so one QCOMPARE covers
    // either outcome. The loaded operation is dropped; tests that need its fields call
    // CarregarOperacao themselves.
    QString Carregar(const QString &AId)
    {
        return MensagemDaFalha([&] { CarregarOperacao(FConfiguracao, AId); });
    }

private slots:
    void init()
    {
        // The root comes first: Create, called next, fails when ProgramData is blank and otherwise
        // uses it as RaizArmazenamento. With the two swapped, the configuration would not point
        // into the temporary root.
        FRaiz = std::make_unique<TRaizDadosComuns>();
        FConfiguracao = TAtualizacaoRegistroOperacaoConfiguracao::Create(
            CProduto, u"Quelvora.ERP.exe"_s,
            TAtualizacaoPacoteIdentidade::Create(u"Quelvora ERP"_s, {},
                                                 TAtualizacaoModalidade::amSemAssinatura),
            TAtualizacaoArquitetura::aaWin32);
        // Replaces the clock of the configuration with the instant at which Argumentos had the
        // manifest accepted.
        FConfiguracao.AgoraUtc = CAgora;
    }

    void cleanup() { FRaiz.reset(); }

    void ConfiguracaoConferida()
    {
        // Confirms that the configuration points at the temporary root before the tests write
        // through it, and that validation without a revocation check is off unless asked for.
        QCOMPARE(FConfiguracao.RaizArmazenamento, FRaiz->Raiz());
        QCOMPARE(FConfiguracao.ValidarSemRevogacao, false);
        // Each row breaks one field of an otherwise valid configuration, so the message can only
        // come from that field. Both kinds of slash are tried in the executable name, because a
        // name containing either one would be a path and could lead out of the installation
        // folder.
        const struct
        {
            const char *Nome;
            std::function<void(TAtualizacaoRegistroOperacaoConfiguracao &)> Mudar;
            QString Mensagem;
        } casos[] = {
            {"raiz em branco", [](auto &C) { C.RaizArmazenamento = u"  "_s; },
             u"A raiz das operações de atualização não foi informada."_s},
            {"produto", [](auto &C) { C.Produto = u"Quelvora ERP"_s; },
             u"O produto das operações de atualização é inválido."_s},
            {"executável em pasta", [](auto &C) { C.NomeExecutavel = u"bin/Quelvora.ERP.exe"_s; },
             u"O nome do executável do produto é inválido."_s},
            {"executável com \\", [](auto &C) { C.NomeExecutavel = u"bin\\Quelvora.ERP.exe"_s; },
             u"O nome do executável do produto é inválido."_s},
            {"executável vazio", [](auto &C) { C.NomeExecutavel.clear(); },
             u"O nome do executável do produto é inválido."_s},
            {"nome Windows", [](auto &C) { C.Identidade.NomeProdutoWindows = u" "_s; },
             u"A identidade do produto não foi informada."_s},
            {"assinada sem publicador",
             [](auto &C) { C.Identidade.Modalidade = TAtualizacaoModalidade::amAssinada; },
             u"A identidade do produto não foi informada."_s},
        };
        for (const auto &caso : casos) {
            // Works on a copy, otherwise the broken field of one row would still be broken in the
            // next and would hide its message.
            auto configuracao = FConfiguracao;
            caso.Mudar(configuracao);
            // The row's name is added to both sides only so that a failed comparison tells which
            // row it was.
            QCOMPARE(MensagemDaFalha([&] { configuracao.Conferir(); }) + u" / "_s + QLatin1String(caso.Nome),
                     caso.Mensagem + u" / "_s + QLatin1String(caso.Nome));
        }
        // A blank ProgramData is reported as a missing folder. The variable belongs to the whole
        // process, so this step is the last of the method; init sets up a new root before the next
        // test.
        qputenv("ProgramData", " ");
        QCOMPARE(MensagemDaFalha([] {
                     TAtualizacaoRegistroOperacaoConfiguracao::Create(
                         CProduto, u"Quelvora.ERP.exe"_s,
                         TAtualizacaoPacoteIdentidade::Create(u"Quelvora ERP"_s, {},
                                                              TAtualizacaoModalidade::amSemAssinatura),
                         TAtualizacaoArquitetura::aaWin32);
                 }),
                 u"O diretório ProgramData não foi encontrado."_s);
    }

    void CriaOperacaoComOIniPorUltimoECarrega()
    {
        const TArgumentosCriacao argumentos = Argumentos();
        const QString id = CriarCom(argumentos);
        // Normalizing the returned id changes nothing, so the id is already in the lower-case form
        // that names its folder.
        QCOMPARE(NormalizarIdOperacao(id), id);
        const QString pasta = PastaOperacoes() + u'/' + id;
        QCOMPARE(Itens(PastaOperacoes()), QStringList{id});
        // The exact listing also proves that no ".tmp" file stays behind once creation has
        // finished.
        QCOMPARE(Itens(pasta), (QStringList{u"manifesto.json"_s, u"operacao.ini"_s}));
        // The manifest is stored byte for byte as it was received, not written anew from the
        // parsed fields. Loading accepts it again, and the same sequence with other content is
        // refused.
        QCOMPARE(Conteudo(pasta + u"/manifesto.json"_s), argumentos.Bytes);
        // The record is compared as bytes: section, key order, CRLF line ends and encoding are all
        // part of the format. MANIFESTO does more than name a file, since its value also tells the
        // signed from the unsigned mode when the record is read.
        QCOMPARE(Conteudo(pasta + u"/operacao.ini"_s),
                 "[OPERACAO]\r\nVERSAO_FORMATO=1\r\nPRODUTO=quelvora-erp-desktop\r\nCANAL=estavel\r\n"
                 "APLICATIVO_PID=4321\r\nDIRETORIO_INSTALACAO=" +
                     QFile::encodeName(argumentos.Instalacao) +
                     "\r\nVERSAO_ATUAL=0.2.0\r\nBUILD_ATUAL=3\r\nPACOTE=" + CNomePacote.toLatin1() +
                     "\r\nMANIFESTO=manifesto.json\r\n");

        // An upper-case id still finds the folder and comes back in lower case. Without
        // normalizing, the lookup would miss on a file system that distinguishes case.
        const TAtualizacaoOperacao operacao = CarregarOperacao(FConfiguracao, id.toUpper());
        QCOMPARE(operacao.Id, id);
        QCOMPARE(operacao.Canal, TAtualizacaoCanal::caEstavel);
        QCOMPARE(operacao.AplicativoPid, 4321u);
        QCOMPARE(operacao.DiretorioInstalacao, argumentos.Instalacao);
        // The record has no key for the executable: its path is the installation folder joined
        // with the configuration's NomeExecutavel.
        QCOMPARE(operacao.ExecutavelInstalado, argumentos.Instalacao + u"/Quelvora.ERP.exe"_s);
        QCOMPARE(operacao.VersaoAtual, u"0.2.0"_s);
        QCOMPARE(operacao.BuildAtual, 3);
        QCOMPARE(operacao.ArquivoPacote, argumentos.Pacote);
        QCOMPARE(operacao.ManifestoAssinado, argumentos.Bytes);
        QCOMPARE(operacao.Manifesto.Sequencia, qint64(10));
        QCOMPARE(operacao.Diretorio, pasta);

        // A folder whose "operacao.ini" never arrived is no operation.
        QVERIFY(QFile::remove(pasta + u"/operacao.ini"_s));
        QCOMPARE(Carregar(id), u"A operação de atualização não foi encontrada."_s);
    }

    void CriacaoRecusadaNaoDeixaPasta()
    {
        // One argument is changed per row, and the message shows which check spoke first. With the
        // pilot channel, for example, the package too lies in the wrong channel, yet the manifest
        // is what gets reported, so it is checked before the package. The second parameter of
        // Mudar is the temporary root, for the row that needs a path outside the channel.
        const struct
        {
            const char *Nome;
            std::function<void(TArgumentosCriacao &, const QString &)> Mudar;
            QString Mensagem;
        } casos[] = {
            {"canal fora da enumeração", [](auto &A, auto &) { A.Canal = static_cast<TAtualizacaoCanal>(7); },
             u"O canal da operação de atualização é inválido."_s},
            {"processo 0", [](auto &A, auto &) { A.Pid = 0; },
             u"O processo do aplicativo não foi informado."_s},
            {"instalação ausente", [](auto &A, auto &) { A.Instalacao += u"/nada"_s; },
             u"A pasta de instalação do aplicativo não existe."_s},
            {"instalação vazia", [](auto &A, auto &) { A.Instalacao.clear(); },
             u"A pasta de instalação do aplicativo não existe."_s},
            {"versão", [](auto &A, auto &) { A.Versao = u"0.2"_s; },
             u"A versão atual do aplicativo é inválida."_s},
            {"build 0", [](auto &A, auto &) { A.Build = 0; }, u"A versão atual do aplicativo é inválida."_s},
            {"manifesto vazio", [](auto &A, auto &) { A.Bytes.clear(); },
             u"O manifesto da operação está vazio."_s},
            {"manifesto de outro canal", [](auto &A, auto &) { A.Canal = TAtualizacaoCanal::caPiloto; },
             u"O manifesto não pertence à operação solicitada."_s},
            {"manifesto de outra arquitetura",
             [](auto &A, auto &) { A.Manifesto.Arquitetura = TAtualizacaoArquitetura::aaWin64; },
             u"O manifesto não pertence à operação solicitada."_s},
            {"pacote fora de pacotes", [](auto &A, auto &R) { A.Pacote = R + u"/pacote.exe"_s; },
             u"O pacote não está na pasta validada deste produto e canal."_s},
            {"pacote numa subpasta",
             [](auto &A, auto &) { A.Pacote.replace(u"/pacotes/"_s, u"/pacotes/sub/"_s); },
             u"O pacote não está na pasta validada deste produto e canal."_s},
            {"pacote ausente", [](auto &A, auto &) { A.Pacote += u".outro"_s; },
             u"O pacote validado da operação não foi encontrado."_s},
            {"pacote é a pasta", [](auto &A, auto &) { A.Pacote = QFileInfo(A.Pacote).path(); },
             u"O pacote não está na pasta validada deste produto e canal."_s},
        };
        const TArgumentosCriacao validos = Argumentos();
        // The package really exists in the subfolder, so that row is refused for its location and
        // not because the file is missing.
        Criar(QString(validos.Pacote).replace(u"/pacotes/"_s, u"/pacotes/sub/"_s), "instalador");
        for (const auto &caso : casos) {
            TArgumentosCriacao argumentos = validos;
            caso.Mudar(argumentos, FRaiz->Raiz());
            QCOMPARE(MensagemDaFalha<EAtualizacaoOperacaoInvalida>([&] { CriarCom(argumentos); }) + u" / "_s +
                         QLatin1String(caso.Nome),
                     caso.Mensagem + u" / "_s + QLatin1String(caso.Nome));
            // Checked after each row, since a folder left by a refused creation would otherwise be
            // blamed on a later one.
            QCOMPARE(Itens(PastaOperacoes()), QStringList());
        }
    }

    void FalhaAoGravarNaoDeixaOperacao()
    {
        // "operacoes" taken by a file: the operation's folder cannot be made, whoever runs the test.
        const TArgumentosCriacao argumentos = Argumentos();
        Criar(PastaOperacoes(), "ocupado");
        // The text of a system error varies with the platform and its language, so the test asks
        // only for the exception type and for a failure.
        QVERIFY(MensagemDaFalha<EOSError>([&] { CriarCom(argumentos); }) != SemExcecao());
        // The file in the way must survive with its content: creation may neither replace nor
        // delete it to make room for the folder.
        QCOMPARE(Conteudo(PastaOperacoes()), "ocupado"_ba);
        QCOMPARE(Itens(PastaCanal(u"estavel"_s)),
                 (QStringList{u"estado.ini"_s, u"operacoes"_s, u"pacotes"_s}));
    }

    // A client killed while it wrote an operation leaves a folder without "operacao.ini" that nothing will
    // ever load. The next creation or load removes it, unless its writer still holds it (a writer locks the
    // folder itself until "operacao.ini" is in place); a complete operation is never touched.
    void OperacoesAbandonadasSaoRemovidas_data()
    {
        QTest::addColumn<QStringList>("arquivos");
        QTest::addColumn<bool>("escritorVivo");
        QTest::addColumn<bool>("porCarregamento");
        QTest::addColumn<bool>("removida");

        // The names are listed in the order Itens returns them, because rows whose folder survives
        // compare the whole list.
        const QStringList temporarios{u"manifesto.json.tmp"_s, u"operacao.ini.tmp"_s};
        const QStringList meioCaminho{u"manifesto.json"_s, u"operacao.ini.tmp"_s};
        QTest::newRow("temporários, na criação seguinte") << temporarios << false << false << true;
        QTest::newRow("temporários, no carregamento seguinte") << temporarios << false << true << true;
        QTest::newRow("manifesto sem registro") << meioCaminho << false << false << true;
        QTest::newRow("pasta vazia") << QStringList() << false << true << true;
        QTest::newRow("escritor vivo, na criação") << temporarios << true << false << false;
        QTest::newRow("escritor vivo, no carregamento") << temporarios << true << true << false;
        // The files of this row contain only "x", so it would not load either. It is kept because
        // "operacao.ini" is present, which is the sole thing that marks an operation as complete
        // for the cleanup.
        QTest::newRow("operação completa")
            << QStringList{u"manifesto.json"_s, u"operacao.ini"_s} << false << false << false;
    }

    void OperacoesAbandonadasSaoRemovidas()
    {
        QFETCH(QStringList, arquivos);
        QFETCH(bool, escritorVivo);
        QFETCH(bool, porCarregamento);
        QFETCH(bool, removida);

        const TArgumentosCriacao argumentos = Argumentos();
        // The folder's name is a well-formed id, as that of a real operation would be, so the row
        // is decided by its contents and its lock.
        const QString abandonada = PastaOperacoes() + u"/0f8e2c1a-3b4d-4e5f-9a6b-7c8d9e0f1a2b"_s;
        QVERIFY(QDir().mkpath(abandonada));
        for (const QString &arquivo : arquivos)
            Criar(abandonada + u'/' + arquivo, "x");
        // The descriptor plays the living writer and has to stay open until the checks below are
        // done, since closing it releases the lock. A flock belongs to the open file description,
        // not to the process, so it also conflicts with another open of the folder from this same
        // process.
        const TDescritor escritor(
            escritorVivo ? ::open(QFile::encodeName(abandonada).constData(), O_RDONLY | O_DIRECTORY) : -1);
        // Should the open above have failed, flock gets -1 and returns an error, so the row fails
        // here instead of running without a lock.
        if (escritorVivo)
            QCOMPARE(::flock(escritor.Valor(), LOCK_EX), 0);

        // The load asks for a third id that does not exist. The cleanup therefore has to happen
        // even when the load itself ends in "not found".
        if (porCarregamento) {
            QCOMPARE(Carregar(u"9b2e8c1a-5d3f-4e7b-8a6c-1f0e2d3c4b5a"_s),
                     u"A operação de atualização não foi encontrada."_s);
        } else {
            const QString id = CriarCom(argumentos);
            // The cleanup during a creation must spare the operation being created, so both of its
            // files are expected in place.
            QCOMPARE(Itens(PastaOperacoes() + u'/' + id),
                     (QStringList{u"manifesto.json"_s, u"operacao.ini"_s}));
        }
        QCOMPARE(QFileInfo::exists(abandonada), !removida);
        // Surviving is not enough: a cleanup that emptied the folder but failed to remove it would
        // be caught here.
        if (!removida)
            QCOMPARE(Itens(abandonada), arquivos);
    }

    // Each row replaces or removes one key of a valid record. The messages are grouped as the
    // loader reports them: a bad folder, version or build all count as an invalid current
    // installation.
    void CarregamentoConfereORegistro_data()
    {
        QTest::addColumn<QByteArray>("chave");
        QTest::addColumn<QByteArray>("valor"); // "<sem>": the key removed
        QTest::addColumn<QString>("mensagem");

        const QString pacoteInvalido = u"O nome do pacote registrado na operação é inválido."_s;
        const QString instalacao = u"A instalação atual registrada na operação é inválida."_s;
        QTest::newRow("formato 2") << "VERSAO_FORMATO"_ba
                                   << "2"_ba << u"A versão do arquivo da operação não é reconhecida."_s;
        QTest::newRow("formato ausente")
            << "VERSAO_FORMATO"_ba
            << "<sem>"_ba << u"A versão do arquivo da operação não é reconhecida."_s;
        QTest::newRow("modalidade assinada")
            << "MANIFESTO"_ba
            << "manifesto.p7"_ba << u"A modalidade registrada não corresponde ao atualizador."_s;
        // A record without the key is taken for a signed one, which does not fit the unsigned
        // configuration of these tests. It must not fall back silently to the unsigned mode.
        QTest::newRow("modalidade ausente é a assinada")
            << "MANIFESTO"_ba
            << "<sem>"_ba << u"A modalidade registrada não corresponde ao atualizador."_s;
        QTest::newRow("produto") << "PRODUTO"_ba
                                 << "outro"_ba << u"A operação pertence a outro produto."_s;
        QTest::newRow("canal desconhecido") << "CANAL"_ba
                                            << "beta"_ba << u"O canal registrado na operação é inválido."_s;
        // "piloto" is a valid channel by itself. It is refused because the record was found under
        // "estavel", so a record cannot claim another channel than the one that holds it.
        QTest::newRow("canal de outra pasta")
            << "CANAL"_ba
            << "piloto"_ba << u"O canal registrado não corresponde à pasta da operação."_s;
        QTest::newRow("processo 0") << "APLICATIVO_PID"_ba
                                    << "0"_ba << u"O processo registrado na operação é inválido."_s;
        QTest::newRow("processo texto") << "APLICATIVO_PID"_ba
                                        << "abc"_ba << u"O processo registrado na operação é inválido."_s;
        QTest::newRow("instalação ausente") << "DIRETORIO_INSTALACAO"_ba
                                            << "/nao/existe"_ba << instalacao;
        QTest::newRow("versão") << "VERSAO_ATUAL"_ba
                                << "0.2.0.1"_ba << instalacao;
        QTest::newRow("build 0") << "BUILD_ATUAL"_ba
                                 << "0"_ba << instalacao;
        QTest::newRow("build negativo") << "BUILD_ATUAL"_ba
                                        << "-3"_ba << instalacao;
        QTest::newRow("pacote com \\") << "PACOTE"_ba
                                       << "sub\\pacote.exe"_ba << pacoteInvalido;
        QTest::newRow("pacote com /") << "PACOTE"_ba
                                      << "sub/pacote.exe"_ba << pacoteInvalido;
        // Contains no separator, so a check for slashes alone would let it through and the package
        // path would become the channel folder.
        QTest::newRow("pacote ..") << "PACOTE"_ba
                                   << ".."_ba << pacoteInvalido;
        QTest::newRow("pacote vazio") << "PACOTE"_ba
                                      << "<sem>"_ba << pacoteInvalido;
        QTest::newRow("pacote ausente")
            << "PACOTE"_ba
            << "outro.exe"_ba << u"O pacote registrado na operação não foi encontrado."_s;
    }

    void CarregamentoConfereORegistro()
    {
        QFETCH(QByteArray, chave);
        QFETCH(QByteArray, valor);
        QFETCH(QString, mensagem);
        const QString id = CriarCom(Argumentos());
        const QString arquivo = PastaOperacoes() + u'/' + id + u"/operacao.ini"_s;
        // Splitting at the line feed leaves the carriage return at the end of each line, which is
        // why the replacement puts one back. With BUILD_ATUAL and "0", the line "BUILD_ATUAL=3\r"
        // becomes "BUILD_ATUAL=0\r". A removed key leaves an empty line, which the reader has to
        // skip.
        QByteArrayList linhas = Conteudo(arquivo).split('\n');
        for (QByteArray &linha : linhas) {
            // The equals sign is part of the match so that a key which merely begins with the same
            // letters is left alone.
            if (linha.startsWith(chave + '='))
                linha = valor == "<sem>" ? QByteArray() : chave + '=' + valor + '\r';
        }
        Criar(arquivo, linhas.join('\n'));
        QCOMPARE(Carregar(id), mensagem);
    }

    void CarregamentoProcuraEmTodosOsCanais()
    {
        const QString id = CriarCom(Argumentos());
        QCOMPARE(Carregar(id), SemExcecao());
        // A well-formed id without a folder is "not found", while the braced one below is
        // "invalid": the form is judged before the disk is searched.
        QCOMPARE(Carregar(NovoIdAusente()), u"A operação de atualização não foi encontrada."_s);
        QCOMPARE(Carregar(u"{"_s + id + u'}'), u"O identificador da operação de atualização é inválido."_s);

        // The same id under a second channel: which one holds the operation cannot be told.
        Criar(PastaCanal(u"desenvolvimento"_s) + u"/operacoes/"_s + id + u"/operacao.ini"_s,
              Conteudo(PastaOperacoes() + u'/' + id + u"/operacao.ini"_s));
        // The second folder holds a record but no manifest, so the ambiguity is reported from the
        // presence of "operacao.ini" alone, without first trying which of the two would load.
        QCOMPARE(Carregar(id), u"A operação aparece em mais de um canal de atualização."_s);
    }

    // Another user who learnt the id (it is in a command line) and put a folder of that id in another channel
    // neither takes the operation's place nor makes it ambiguous: it is ignored and logged.
    void OperacaoDeOutroUsuarioEmOutroCanalIgnorada()
    {
        // Giving a folder to another user takes the superuser's rights, so for anyone else the
        // test is skipped, not failed.
        if (::geteuid() != 0)
            QSKIP("só o superusuário pode agir como outro usuário");
        const QString id = CriarCom(Argumentos());
        const QString plantada = PastaCanal(u"desenvolvimento"_s) + u"/operacoes/"_s + id;
        Criar(plantada + u"/operacao.ini"_s, Conteudo(PastaOperacoes() + u'/' + id + u"/operacao.ini"_s));
        // Only the folder changes owner; the record inside stays with the current user. The owner
        // of the folder is thus what decides.
        QCOMPARE(::chown(QFile::encodeName(plantada).constData(), 65534, 65534), 0);
        // Has to be set before the load. It covers one occurrence of the exact text, and Qt Test
        // fails the test if the warning never comes, so this also proves that the ignored folder
        // is logged.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(u"Ignorado: A pasta da operação \""_s + plantada +
                                                      u"\" pertence a outro usuário."_s));
        QCOMPARE(Carregar(id), SemExcecao());
        QCOMPARE(CarregarOperacao(FConfiguracao, id).Diretorio, PastaOperacoes() + u'/' + id);
    }

    void CarregamentoAceitaOManifestoDeNovo()
    {
        const QString id = CriarCom(Argumentos());
        const QString manifesto = PastaOperacoes() + u'/' + id + u"/manifesto.json"_s;

        // Loading happens later than creating: a manifest that has expired meanwhile is refused.
        FConfiguracao.AgoraUtc = QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
        QCOMPARE(
            MensagemDaFalha<EAtualizacaoManifestoNaoAceito>([&] { CarregarOperacao(FConfiguracao, id); }),
            u"O manifesto de atualização está vencido."_s);
        // Puts the clock back, otherwise the expiry could be reported in place of the two faults
        // tried next.
        FConfiguracao.AgoraUtc = CAgora;

        // The replacement still has sequence 10 but different notes. The accepted state on disk
        // remembers the content of that sequence, so a manifest exchanged after creation is
        // noticed.
        Criar(manifesto, TManifestoTeste().Com("notas", "\"outras\"").Json());
        QCOMPARE(Carregar(id), u"A mesma sequência do manifesto apareceu com outro conteúdo."_s);

        QVERIFY(QFile::remove(manifesto));
        QCOMPARE(Carregar(id), u"O manifesto da operação não foi encontrado."_s);
    }

    // An operation under way can always be taken back: its expired or superseded manifest is still read for
    // the rollback (and said to be no longer current), but a copy that does not describe this installation
    // is refused as before.
    void CarregamentoParaRetornoSemManifestoVigente()
    {
        const QString id = CriarCom(Argumentos());
        // Starts as false so that the first check shows the call really set it.
        bool vigente = false;
        QCOMPARE(CarregarOperacaoParaRetorno(FConfiguracao, id, vigente).Manifesto.VersaoPublica, u"0.3.0"_s);
        QVERIFY(vigente);

        FConfiguracao.AgoraUtc = QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
        const TAtualizacaoOperacao operacao = CarregarOperacaoParaRetorno(FConfiguracao, id, vigente);
        QVERIFY(!vigente);
        // The expired manifest is not just tolerated but fully read, so the rollback has the
        // package data at hand.
        QCOMPARE(operacao.Manifesto.Pacote.Sha256, QString(64, u'a'));
        FConfiguracao.AgoraUtc = CAgora;

        // Accepting sequence 11 moves the state on disk past the operation's 10. The normal load
        // refuses the operation from then on, while the rollback still gets it, marked as no
        // longer current.
        TAtualizacaoManifesto seguinte;
        AceitarManifesto(TManifestoTeste().Com("sequencia", "11").Json(), {},
                         TAtualizacaoAlvo::Create(CProduto, TAtualizacaoCanal::caEstavel,
                                                  TAtualizacaoArquitetura::aaWin32, u"0.2.0"_s, 3),
                         seguinte, TAtualizacaoModalidade::amSemAssinatura, CAgora);
        QCOMPARE(Carregar(id), u"O manifesto é anterior ao último já aceito."_s);
        CarregarOperacaoParaRetorno(FConfiguracao, id, vigente);
        QVERIFY(!vigente);

        // Here the copy names win64 while the configuration is for win32. That is a mismatch with
        // the installation and not a matter of age, so the rollback refuses it too.
        Criar(PastaOperacoes() + u'/' + id + u"/manifesto.json"_s,
              TManifestoTeste().Com("arquitetura", "\"win64\"").Json());
        QCOMPARE(MensagemDaFalha([&] { CarregarOperacaoParaRetorno(FConfiguracao, id, vigente); }),
                 u"O manifesto pertence a outra arquitetura."_s);
    }

    // Section, key and value are matched without regard to case, and blanks around the value are
    // dropped. What is not a known channel, an empty value and a missing key included, is an
    // error; no default channel is assumed.
    void PoliticaDeCanal_data()
    {
        QTest::addColumn<QByteArray>("conteudo"); // "<ausente>": no file
        QTest::addColumn<QString>("esperado");    // a channel text, or the message

        const QString invalido = u"O canal da política de atualização é inválido."_s;
        QTest::newRow("estável") << "[ATUALIZACAO]\nCANAL=estavel\n"_ba << u"estavel"_s;
        QTest::newRow("brancos e maiúsculas") << "[ATUALIZACAO]\r\nCANAL= Piloto \r\n"_ba << u"piloto"_s;
        QTest::newRow("seção e chave sem caixa")
            << "[atualizacao]\ncanal=DESENVOLVIMENTO"_ba << u"desenvolvimento"_s;
        QTest::newRow("canal desconhecido") << "[ATUALIZACAO]\nCANAL=beta\n"_ba << invalido;
        QTest::newRow("chave ausente") << "[ATUALIZACAO]\nOUTRA=estavel\n"_ba << invalido;
        QTest::newRow("valor vazio") << "[ATUALIZACAO]\nCANAL=\n"_ba << invalido;
        QTest::newRow("outra seção") << "[GERAL]\nCANAL=estavel\n"_ba << invalido;
        QTest::newRow("arquivo ausente")
            << "<ausente>"_ba << u"A política de atualização deste produto não foi encontrada."_s;
        // The byte FF never occurs in UTF-8, so decoding has to fail. The expected text ends after
        // the colon because the cause that follows it is not fixed by the test.
        QTest::newRow("não é UTF-8") << "[ATUALIZACAO]\nCANAL=est\xff\n"_ba
                                     << u"A política de atualização não pôde ser lida: "_s;
    }

    void PoliticaDeCanal()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, esperado);
        // The policy lies in the product's folder, above the channels, since it is what chooses
        // between them.
        if (conteudo != "<ausente>")
            Criar(FRaiz->Caminho(u"Quelvora/Atualizacao/quelvora-erp-desktop/politica.ini"_s), conteudo);
        QString obtido;
        // The channel goes through the enumeration and back to text, so " Piloto " has to come out
        // as "piloto".
        const QString falha = MensagemDaFalha<EAtualizacaoConfiguracaoCanalErro>(
            [&] { obtido = TextoCanal(LerCanalPolitica(CProduto)); });
        // A row that expects a message but gets a channel fails in the first branch, where the
        // channel's text is compared with the message. The second branch compares only the
        // beginning, for messages that end in a variable cause.
        if (falha == SemExcecao())
            QCOMPARE(obtido, esperado);
        else
            QVERIFY2(falha.startsWith(esperado), qPrintable(falha));
    }

    void PoliticaDeProdutoInvalido()
    {
        // The product becomes part of the path of the policy file, so "../x" would lead out of the
        // update folder. It must be refused as a product and not merely end as a missing file.
        QCOMPARE(MensagemDaFalha<EAtualizacaoConfiguracaoCanalErro>([] { LerCanalPolitica(u"../x"_s); }),
                 u"O produto da política de atualização é inválido."_s);
    }

private:
    // Well formed and in canonical case, so a load gets past the check of the id and really
    // searches the channels.
    static QString NovoIdAusente() { return u"0f8e2c1a-3b4d-4e5f-9a6b-7c8d9e0f1a2b"_s; }
};

} // namespace tst_operacao_atualizacao

// Returns the result of qExec, which is 0 when no test failed, so a caller can combine several
// suites into one exit code.
int ExecutarTestesOperacaoAtualizacao(int argc, char **argv)
{
    using namespace tst_operacao_atualizacao;
    TTesteOperacaoAtualizacao teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_operacao_atualizacao.moc"
