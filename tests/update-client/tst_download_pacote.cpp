/*
 * Checks the settings and building blocks of the package download without opening a connection.
 * Conferir turns the creation of a configuration into a message that can be compared; the other
 * tests create a valid configuration and use it to judge addresses and to build folders, while
 * package names and the size-limited file are tried directly. Each test gets a new data root from
 * init, which supplies both the expected paths and the place for the files.
 */
#include "tests/support/arquivos_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/update-client/ambiente_atualizacao.h"
#include "update-client/pacote_download.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_download_pacote {

namespace {

const QString COrigem = u"https://downloads.quelvora.com.br"_s;

// Returns the failure message, or the text of SemExcecao when the values are accepted. The
// defaults form a valid set, so a check passes just the arguments up to the one it breaks.
QString Conferir(const QStringList &AOrigens, qint64 ALimite = LimiteMaximoPacoteBytes, int AConexao = 10000,
                 int AResposta = 30000, int ATotal = 1800000)
{
    return MensagemDaFalha<EAtualizacaoPacoteDownloadErro>([&] {
        TAtualizacaoPacoteDownloadConfiguracao::Create(AOrigens, ALimite, AConexao, AResposta, ATotal);
    });
}

} // namespace

class TTesteDownloadPacote : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TRaizDadosComuns> FRaiz;

private slots:
    // A new root per test matters here: ConfiguracaoConferida ends by blanking ProgramData, and
    // the tests after it need a usable value again.
    void init() { FRaiz = std::make_unique<TRaizDadosComuns>(); }

    void cleanup() { FRaiz.reset(); }

    void ConfiguracaoConferida()
    {
        const QString origemInvalida = u"Uma origem oficial de pacotes é inválida."_s;
        const QString prazos = u"Os prazos do download do pacote são inválidos."_s;
        QCOMPARE(Conferir({COrigem}), SemExcecao());
        // A closing slash and an explicit port still count as a bare origin, and 1 byte is the
        // smallest limit accepted.
        QCOMPARE(Conferir({COrigem + u'/', u"https://localhost:8443"_s}, 1), SemExcecao());
        QCOMPARE(Conferir({}), u"Nenhuma origem oficial de pacotes foi configurada."_s);
        // Each bad address is listed after a good one, so a single invalid origin must spoil the
        // whole list. The forms cover a wrong scheme, a path, a query, an empty fragment, a user,
        // a leading blank, an empty text and a missing host.
        for (const QString &origem :
             {u"http://a.com.br"_s, u"https://a.com.br/erp"_s, u"https://a.com.br?x=1"_s,
              u"https://a.com.br#"_s, u"https://eu@a.com.br"_s, u" https://a.com.br"_s, u""_s, u"https://"_s})
            QCOMPARE(Conferir({COrigem, origem}) + u" / "_s + origem, origemInvalida + u" / "_s + origem);
        // With the next check this fixes the range as 1 to LimiteMaximoPacoteBytes: the default,
        // exactly the maximum, passed above, while 0 and one byte more are refused.
        QCOMPARE(Conferir({COrigem}, 0), u"O limite dos pacotes de atualização é inválido."_s);
        QCOMPARE(Conferir({COrigem}, LimiteMaximoPacoteBytes + 1),
                 u"O limite dos pacotes de atualização é inválido."_s);
        // Each deadline is broken in turn, connection, response and total, with the earlier ones
        // held at 1 so that they cannot be the cause.
        QCOMPARE(Conferir({COrigem}, 1, 0), prazos);
        QCOMPARE(Conferir({COrigem}, 1, 1, 0), prazos);
        QCOMPARE(Conferir({COrigem}, 1, 1, 1, -1), prazos);
        // Has to stay last in this test, because from here on even a valid set of arguments is
        // refused.
        qputenv("ProgramData", " ");
        QCOMPARE(Conferir({COrigem}), u"O diretório ProgramData não foi encontrado."_s);
    }

    // The origin is compared by scheme, host and port, while the path and the query of the package
    // are free. Host case is ignored and a written :443 equals no port. Parent domains and
    // subdomains do not match, and a user, a fragment or a trailing blank is refused even on the
    // right origin.
    void EnderecoOficial_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("oficial");

        QTest::newRow("mesma origem") << COrigem + u"/erp/setup.exe"_s << true;
        QTest::newRow("host em maiúsculas") << u"https://DOWNLOADS.quelvora.com.br/setup.exe"_s << true;
        QTest::newRow("porta padrão escrita") << u"https://downloads.quelvora.com.br:443/setup.exe"_s << true;
        QTest::newRow("parâmetros no pacote") << COrigem + u"/setup.exe?v=4"_s << true;
        QTest::newRow("outra porta") << u"https://downloads.quelvora.com.br:8443/setup.exe"_s << false;
        QTest::newRow("outro host") << u"https://quelvora.com.br/setup.exe"_s << false;
        QTest::newRow("subdomínio") << u"https://x.downloads.quelvora.com.br/setup.exe"_s << false;
        QTest::newRow("http") << u"http://downloads.quelvora.com.br/setup.exe"_s << false;
        QTest::newRow("credenciais") << u"https://eu@downloads.quelvora.com.br/setup.exe"_s << false;
        QTest::newRow("fragmento") << COrigem + u"/setup.exe#x"_s << false;
        QTest::newRow("brancos") << COrigem + u"/setup.exe "_s << false;
    }

    void EnderecoOficial()
    {
        QFETCH(QString, endereco);
        QFETCH(bool, oficial);
        const auto configuracao =
            TAtualizacaoPacoteDownloadConfiguracao::Create({COrigem}, LimiteMaximoPacoteBytes, 1, 1, 1);
        QCOMPARE(EhEnderecoOficial(configuracao, endereco), oficial);
    }

    // Covers the folder, which depends on product and channel, and then the file name, which
    // depends on size and hash.
    void PastaENomeDoPacote()
    {
        const auto configuracao = TAtualizacaoPacoteDownloadConfiguracao::Create({COrigem}, 1, 1, 1, 1);
        QCOMPARE(PastaPacotesDownload(configuracao, u"quelvora-erp-desktop"_s, TAtualizacaoCanal::caPiloto),
                 FRaiz->Raiz() + u"/Quelvora/Atualizacao/quelvora-erp-desktop/piloto/pacotes"_s);
        // Such a product would climb out of its own folder once joined to the path, so it is
        // refused as a name.
        QCOMPARE(MensagemDaFalha(
                     [&] { PastaPacotesDownload(configuracao, u"../x"_s, TAtualizacaoCanal::caPiloto); }),
                 u"O produto do pacote de atualização é inválido."_s);
        // The cast makes a channel with no folder name of its own, which must end in an error and
        // not in some default folder.
        QCOMPARE(MensagemDaFalha(
                     [&] { PastaPacotesDownload(configuracao, u"x"_s, static_cast<TAtualizacaoCanal>(3)); }),
                 u"O canal do pacote de atualização é inválido."_s);
        QVERIFY(QDir().mkpath(FRaiz->Caminho(u"fora"_s)));
        QVERIFY(QDir().mkpath(FRaiz->Caminho(u"Quelvora/Atualizacao/x"_s)));
        // The path reads as if it were inside the update tree, but the link leads to a sibling of
        // Quelvora. The refusal therefore depends on where the folder really is, not on its text.
        QVERIFY(QFile::link(FRaiz->Caminho(u"fora"_s), FRaiz->Caminho(u"Quelvora/Atualizacao/x/estavel"_s)));
        QCOMPARE(MensagemDaFalha(
                     [&] { PastaPacotesDownload(configuracao, u"x"_s, TAtualizacaoCanal::caEstavel); }),
                 u"A pasta do pacote saiu da raiz permitida."_s);

        TAtualizacaoManifestoPacote pacote;
        pacote.TamanhoBytes = 52428800;
        // Twelve digits plus 52 make the 64 of a SHA-256; the file name keeps the size and just
        // those first twelve.
        pacote.Sha256 = u"0123456789ab"_s + QString(52, u'f');
        QCOMPARE(NomeArquivoPacote(pacote), u"pacote-52428800-0123456789ab.exe"_s);
        // A zero size, a hash one digit short and one in capitals. The pairs copy the valid hash
        // before the loop starts overwriting pacote.
        for (const auto &[tamanho, sha] :
             {std::pair(qint64(0), pacote.Sha256), std::pair(qint64(1), pacote.Sha256.left(63)),
              std::pair(qint64(1), pacote.Sha256.toUpper())}) {
            pacote.TamanhoBytes = tamanho;
            pacote.Sha256 = sha;
            QCOMPARE(MensagemDaFalha([&] { NomeArquivoPacote(pacote); }),
                     u"A identificação do pacote de atualização é inválida."_s);
        }
    }

    // With a limit of 10, 6 bytes fit, 5 more would make 11 and are refused as a whole, 4 more
    // reach exactly 10, and then a single byte is too many.
    void ArquivoLimitado()
    {
        const QString caminho = FRaiz->Caminho(u"pacote.part"_s);
        {
            TAtualizacaoPacoteArquivoLimitado arquivo(caminho, 10);
            QCOMPARE(arquivo.write("123456"), qint64(6));
            QCOMPARE(MensagemDaFalha<EAtualizacaoPacoteTamanhoExcedido>([&] { arquivo.write("12345"); }),
                     u"O conteúdo recebido excedeu o limite permitido."_s);
            QCOMPARE(arquivo.write("1234"), qint64(4));
            QCOMPARE(MensagemDaFalha<EAtualizacaoPacoteTamanhoExcedido>([&] { arquivo.write("1"); }),
                     u"O conteúdo recebido excedeu o limite permitido."_s);
        }
        // Read after the inner scope has closed the file: 123456 followed by 1234, with nothing
        // kept from the refused writes.
        QCOMPARE(Conteudo(caminho), "1234561234"_ba);
        // Never an existing file: another download's part or a planted link stays as it was.
        QCOMPARE(MensagemDaFalha<EAtualizacaoPacoteDownloadErro>(
                     [&] { TAtualizacaoPacoteArquivoLimitado(caminho, 10); }),
                 u"Não foi possível criar o arquivo do download "_s + caminho + u": "_s +
                     MensagemErroSistema(EEXIST));
        // The failed creation must not have truncated or changed the file that was there.
        QCOMPARE(Conteudo(caminho), "1234561234"_ba);
    }
};

} // namespace tst_download_pacote

// Returns the QtTest result, zero when the tests pass, for the caller to combine or report.
int ExecutarTestesDownloadPacote(int argc, char **argv)
{
    using namespace tst_download_pacote;
    TTesteDownloadPacote teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_download_pacote.moc"
