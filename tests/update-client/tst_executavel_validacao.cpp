/*
 * Checks how an installer is accepted, using small executables built in memory. Bloco makes the
 * version metadata, PE wraps it in an executable, Gravar writes it to a shared temporary folder,
 * and ManifestoDe describes the same bytes as a manifest would. The tests then go from the
 * executable alone, to the expected identity, to the complete package, which combines size, hash
 * and executable checks. Programs made by the real build are checked as well, so the metadata step
 * of the build is covered together with the reader.
 */
#include "platform/executavel_versao.h"
#include "shell/caminho_inicial.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/excecao_teste.h"
#include "tools/support/escritor_pe.h"
#include "update-client/executavel_validacao.h"
#include "update-client/pacote_validacao.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace tst_executavel_validacao {

namespace {

const QString CNomeProduto = u"Quelvora ERP"_s;

QByteArray Bloco(const QString &ANome = CNomeProduto, const QString &AVersaoProduto = u"0.2.0.3"_s,
                 const QString &AVersaoArquivo = u"0.2.0.3"_s)
{
    TDadosBlocoVersao dados;
    // A null name leaves the ProductName entry out entirely; an empty but non-null text would
    // still add the entry, which is a different case.
    if (!ANome.isNull())
        dados.Textos.append({u"ProductName"_s, ANome});
    dados.Textos.append({u"ProductVersion"_s, AVersaoProduto});
    dados.Textos.append({u"FileVersion"_s, AVersaoArquivo});
    return MontarBlocoVersao(dados);
}

QByteArray PE(const QByteArray &ABloco, quint16 AMaquina = CMaquinaPEI386)
{
    TOpcoesPE opcoes;
    opcoes.BlocoVersao = ABloco;
    opcoes.Maquina = AMaquina;
    // Derived from the machine so that the header format and the machine field agree; AMD64 needs
    // the PE32+ layout.
    opcoes.PE32Mais = AMaquina == CMaquinaPEAMD64;
    return EscreverPE(opcoes);
}

// The UTF-16 text of a key inside a version block, to break it in place.
QByteArray UTF16(const QString &ATexto)
{
    // Two bytes per character and no terminator, so "Translation" gives 22 bytes. A replacement
    // must have the same length, or the sizes and offsets recorded in the block would no longer
    // fit.
    return QByteArray(reinterpret_cast<const char *>(ATexto.utf16()), ATexto.size() * 2);
}

// Size and hash are taken from the given bytes, so the manifest matches its installer and a test
// can reach the checks that come later.
TAtualizacaoManifesto ManifestoDe(const QByteArray &AInstalador)
{
    TAtualizacaoManifesto manifesto;
    manifesto.VersaoPublica = u"0.2.0"_s;
    manifesto.Build = 3;
    manifesto.Arquitetura = TAtualizacaoArquitetura::aaWin32;
    manifesto.Pacote.TamanhoBytes = AInstalador.size();
    // Written in capitals on purpose of the comparison: PacoteSemAssinatura expects the package to
    // be accepted and the hash to come back in lower case.
    manifesto.Pacote.Sha256 = QString::fromLatin1(
        QCryptographicHash::hash(AInstalador, QCryptographicHash::Sha256).toHex().toUpper());
    return manifesto;
}

} // namespace

} // namespace tst_executavel_validacao

// Has to be at global scope and ahead of the test table that uses the type, which is why the
// namespace is closed above and opened again below.
Q_DECLARE_METATYPE(TAtualizacaoArquitetura)

namespace tst_executavel_validacao {

class TTesteExecutavelValidacao : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole class, not emptied between tests; it is removed with the test
    // object.
    QTemporaryDir FPasta;

    // The default name is used again by each row, so the latest content replaces the previous one.
    // A test that needs two files at once must give the second its own name.
    QString Gravar(const QByteArray &AConteudo, const QString &ANome = u"setup.exe"_s)
    {
        const QString caminho = FPasta.filePath(ANome);
        Criar(caminho, AConteudo);
        return caminho;
    }

private slots:
    // An empty message marks a row that must be accepted. The other rows each spoil one thing, so
    // the message also shows which check answered.
    void ValidarExecutavel_data()
    {
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<TAtualizacaoArquitetura>("arquitetura");
        QTest::addColumn<QString>("mensagem");

        const auto a32 = TAtualizacaoArquitetura::aaWin32;
        const auto a64 = TAtualizacaoArquitetura::aaWin64;
        QTest::newRow("aceito") << PE(Bloco()) << a32 << QString();
        QTest::newRow("64 bits aceito") << PE(Bloco(), CMaquinaPEAMD64) << a64 << QString();
        // Blanks around the stored values are ignored, unlike blanks in the expected name, which
        // ArgumentosDoValidarExecutavel sees refused.
        QTest::newRow("valores com brancos em volta")
            << PE(Bloco(u" Quelvora ERP"_s, u"0.2.0.3 "_s)) << a32 << QString();
        QTest::newRow("32 bits esperado como 64")
            << PE(Bloco()) << a64 << u"A arquitetura do executável é diferente da esperada."_s;
        // The cast carries a value that is neither of the two architectures; the complaint must be
        // about the argument, not about the file.
        QTest::newRow("arquitetura esperada inválida")
            << PE(Bloco()) << static_cast<TAtualizacaoArquitetura>(5)
            << u"A arquitetura esperada do executável é inválida."_s;
        QTest::newRow("sem bloco de versão, antes do cabeçalho")
            << EscreverPE({}) << a32 << u"O executável não possui informações de versão do Windows."_s;
        // Overwrites the first two bytes of the PE header. The version block is looked for first,
        // so a damaged header is reported as missing version information and not as a wrong
        // architecture.
        QTest::newRow("PE quebrado sem bloco legível")
            << PE(Bloco()).replace(CPosicaoCabecalhoPE, 2, "XX") << a32
            << u"O executável não possui informações de versão do Windows."_s;
        QTest::newRow("texto") << QByteArray("nada de executável aqui") << a32
                               << u"O executável não possui informações de versão do Windows."_s;
        TOpcoesPE fora;
        fora.BlocoVersao = Bloco();
        // The block is described but its data lies beyond the end of the file, so it is found and
        // then cannot be read, which has a message of its own.
        fora.RecursoForaDoArquivo = true;
        QTest::newRow("bloco fora do arquivo")
            << EscreverPE(fora) << a32 << u"Não foi possível ler a versão Windows do executável."_s;
        // Both words have 11 characters, so the entry disappears under another name while the rest
        // of the block keeps its layout.
        QTest::newRow("sem tradução") << PE(Bloco().replace(UTF16(u"Translation"_s), UTF16(u"Traducao___"_s)))
                                      << a32 << u"O executável não informa a tradução dos seus metadados."_s;
        // Renames the string table while the translation entry still points to 041604b0. The texts
        // exist but not under the declared language, so ProductName, the first one asked for,
        // counts as missing.
        QTest::newRow("tradução de outra tabela")
            << PE(Bloco().replace(UTF16(u"041604b0"_s), UTF16(u"040904b0"_s))) << a32
            << u"O executável não informa ProductName."_s;
        QTest::newRow("sem ProductName")
            << PE(Bloco(QString())) << a32 << u"O executável não informa ProductName."_s;
        // A name of a single character is treated like an absent one, not like another product.
        QTest::newRow("ProductName de um caractere")
            << PE(Bloco(u"Q"_s)) << a32 << u"O executável não informa ProductName."_s;
        QTest::newRow("sem FileVersion")
            << PE(Bloco().replace(UTF16(u"FileVersion"_s), UTF16(u"FileVersiox"_s))) << a32
            << u"O executável não informa FileVersion."_s;
        QTest::newRow("outro produto")
            << PE(Bloco(u"Quelvora PDV"_s)) << a32 << u"O executável pertence a outro produto."_s;
        // The product name is compared with regard to case.
        QTest::newRow("produto em outra caixa")
            << PE(Bloco(u"quelvora erp"_s)) << a32 << u"O executável pertence a outro produto."_s;
        QTest::newRow("versão sem o build")
            << PE(Bloco(CNomeProduto, u"0.2.0"_s)) << a32
            << u"A versão do produto no executável é diferente da esperada."_s;
        // The product version is right here, so the answer has to come from the separate
        // comparison of the file version.
        QTest::newRow("versão do arquivo diferente")
            << PE(Bloco(CNomeProduto, u"0.2.0.3"_s, u"0.2.0.4"_s)) << a32
            << u"A versão do arquivo executável é diferente da esperada."_s;
    }

    void ValidarExecutavel()
    {
        QFETCH(QByteArray, arquivo);
        QFETCH(TAtualizacaoArquitetura, arquitetura);
        QFETCH(QString, mensagem);
        const QString caminho = Gravar(arquivo);
        // The leading :: is needed because this slot has the same name as the function under test
        // and would hide it.
        QCOMPARE(MensagemDaFalha<EAtualizacaoExecutavelInvalido>(
                     [&] { ::ValidarExecutavel(caminho, CNomeProduto, u"0.2.0"_s, 3, arquitetura); }),
                 mensagem.isEmpty() ? SemExcecao() : mensagem);
    }

    // Keeps the file valid and varies the arguments, so each refusal concerns what the caller
    // asked for.
    void ArgumentosDoValidarExecutavel()
    {
        const QString caminho = Gravar(PE(Bloco()));
        const auto validar = [](const QString &ACaminho, const QString &ANome, const QString &AVersao,
                                int ABuild) {
            return MensagemDaFalha<EAtualizacaoExecutavelInvalido>([&] {
                ::ValidarExecutavel(ACaminho, ANome, AVersao, ABuild, TAtualizacaoArquitetura::aaWin32);
            });
        };
        const QString naoEncontrado = u"O executável não foi encontrado."_s;
        QCOMPARE(validar(FPasta.filePath(u"ausente.exe"_s), CNomeProduto, u"0.2.0"_s, 3), naoEncontrado);
        // The path is taken as written: a trailing blank is not trimmed away, and the folder
        // itself in the next check is not accepted as a file.
        QCOMPARE(validar(caminho + u' ', CNomeProduto, u"0.2.0"_s, 3), naoEncontrado);
        QCOMPARE(validar(FPasta.path(), CNomeProduto, u"0.2.0"_s, 3), naoEncontrado);
        const QString nomeInvalido = u"O nome esperado do produto Windows é inválido."_s;
        // The expected name must come without blanks around it, must not be blank and may not
        // reach 201 characters.
        QCOMPARE(validar(caminho, u" Quelvora ERP"_s, u"0.2.0"_s, 3), nomeInvalido);
        QCOMPARE(validar(caminho, QString(201, u'Q'), u"0.2.0"_s, 3), nomeInvalido);
        QCOMPARE(validar(caminho, u"  "_s, u"0.2.0"_s, 3), nomeInvalido);
        // A blank version and a build of 0 share one message, as both make the expected version
        // unusable.
        QCOMPARE(validar(caminho, CNomeProduto, u" "_s, 3), u"A versão esperada do executável é inválida."_s);
        QCOMPARE(validar(caminho, CNomeProduto, u"0.2.0"_s, 0),
                 u"A versão esperada do executável é inválida."_s);
    }

    // Runs the check on real programs, so it fails if the build stops writing the version block or
    // writes other numbers than the application reports.
    void ProgramasConstruidosTrazemSeuBloco()
    {
        // The client carries the identity it sends with every request.
        const QString cliente = QStringLiteral(QUELVORA_CLIENTE);
        QCOMPARE(MensagemDaFalha([&] {
                     ::ValidarExecutavel(cliente, CNomeProduto, VersaoPublicaAplicativo(), BuildAplicativo(),
                                         TAtualizacaoArquitetura::aaWin64);
                 }),
                 SemExcecao());
        // Same file and same arguments except for the architecture, which shows that the success
        // above depended on the 64-bit header.
        QCOMPARE(MensagemDaFalha([&] {
                     ::ValidarExecutavel(cliente, CNomeProduto, VersaoPublicaAplicativo(), BuildAplicativo(),
                                         TAtualizacaoArquitetura::aaWin32);
                 }),
                 u"A arquitetura do executável é diferente da esperada."_s);
        // So does the updater's program, through the same build step.
        QCOMPARE(MensagemDaFalha([&] {
                     ::ValidarExecutavel(QStringLiteral(QUELVORA_ATUALIZADOR_DUPLO), CNomeProduto,
                                         VersaoPublicaAplicativo(), BuildAplicativo(),
                                         TAtualizacaoArquitetura::aaWin64);
                 }),
                 SemExcecao());
        // A program built without the step has none.
        QCOMPARE(MensagemDaFalha([&] {
                     ::ValidarExecutavel(QStringLiteral(QUELVORA_AUXILIAR_INTEGRACAO), CNomeProduto,
                                         u"0.2.0"_s, 3, TAtualizacaoArquitetura::aaWin64);
                 }),
                 u"O executável não possui informações de versão do Windows."_s);
    }

    // Create accepts a signed package with a publisher or an unsigned one without; the remaining
    // rows break one part of that rule.
    void IdentidadeDoPacote_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("publicador");
        // Kept as an int so that the table can also carry 7, which is no known mode; the test
        // casts it back.
        QTest::addColumn<int>("modalidade");
        QTest::addColumn<QString>("mensagem");

        const int assinada = int(TAtualizacaoModalidade::amAssinada);
        const int semAssinatura = int(TAtualizacaoModalidade::amSemAssinatura);
        QTest::newRow("assinada") << CNomeProduto << u"Quelvora Sistemas Ltda"_s << assinada << QString();
        QTest::newRow("sem assinatura") << CNomeProduto << QString() << semAssinatura << QString();
        QTest::newRow("nome com branco") << u"Quelvora ERP "_s << QString() << semAssinatura
                                         << u"O nome esperado do produto Windows é inválido."_s;
        // A publisher without a signature could not be verified, so it is refused and not ignored.
        QTest::newRow("sem assinatura com publicador")
            << CNomeProduto << u"Quelvora Sistemas Ltda"_s << semAssinatura
            << u"A modalidade sem assinatura não informa publicador."_s;
        QTest::newRow("publicador com branco no fim")
            << CNomeProduto << u"Quelvora Sistemas Ltda "_s << assinada
            << u"A identidade esperada do publicador é inválida."_s;
        QTest::newRow("publicador vazio")
            << CNomeProduto << QString() << assinada << u"A identidade esperada do publicador é inválida."_s;
        // One of the publisher limits: 201 characters are too many, answered with the same message
        // as an empty or padded name.
        QTest::newRow("publicador longo") << CNomeProduto << QString(201, u'Q') << assinada
                                          << u"A identidade esperada do publicador é inválida."_s;
        QTest::newRow("modalidade desconhecida")
            << CNomeProduto << QString() << 7 << u"A modalidade da atualização é inválida."_s;
    }

    void IdentidadeDoPacote()
    {
        QFETCH(QString, nome);
        QFETCH(QString, publicador);
        QFETCH(int, modalidade);
        QFETCH(QString, mensagem);
        // Also checks the class of the exception, which belongs to the package and not to the
        // executable, although the product name message is the same in both.
        QCOMPARE(MensagemDaFalha<EAtualizacaoPacoteInvalido>([&] {
                     TAtualizacaoPacoteIdentidade::Create(nome, publicador,
                                                          static_cast<TAtualizacaoModalidade>(modalidade));
                 }),
                 mensagem.isEmpty() ? SemExcecao() : mensagem);
    }

    // Accepts a correct unsigned package first, then changes one input at a time from that known
    // good state.
    void PacoteSemAssinatura()
    {
        const QByteArray instalador = PE(Bloco());
        const QString caminho = Gravar(instalador);
        const TAtualizacaoManifesto manifesto = ManifestoDe(instalador);
        const TAtualizacaoPacoteIdentidade identidade =
            TAtualizacaoPacoteIdentidade::Create(CNomeProduto, {}, TAtualizacaoModalidade::amSemAssinatura);
        const TAtualizacaoPacoteValidado validado = ValidarPacote(manifesto, identidade, caminho);
        QCOMPARE(validado.Caminho, caminho);
        QCOMPARE(validado.TamanhoBytes, instalador.size());
        QCOMPARE(validado.Sha256, manifesto.Pacote.Sha256.toLower());
        // Without a signature there is no publisher to report, so the field stays empty.
        QCOMPARE(validado.Publicador, QString());

        // Takes the three inputs in full so that each check shows which one departs from the
        // accepted set.
        const auto falha = [&](const TAtualizacaoManifesto &AManifesto, const QString &ACaminho,
                               const TAtualizacaoPacoteIdentidade &AIdentidade) {
            return MensagemDaFalha<EAtualizacaoPacoteInvalido>(
                [&] { ValidarPacote(AManifesto, AIdentidade, ACaminho); });
        };
        // The identity is checked again, whoever built it.
        TAtualizacaoPacoteIdentidade comPublicador = identidade;
        // Set directly on the copy, past the check in Create, so ValidarPacote has to find the
        // contradiction by itself.
        comPublicador.PublicadorEsperado = u"Quelvora Sistemas Ltda"_s;
        QCOMPARE(falha(manifesto, caminho, comPublicador),
                 u"A modalidade sem assinatura não informa publicador."_s);
        QCOMPARE(falha(manifesto, FPasta.filePath(u"ausente.exe"_s), identidade),
                 u"O arquivo do instalador não foi encontrado."_s);
        // As with the executable, a blank in front of the path makes it a different path and is
        // not trimmed.
        QCOMPARE(falha(manifesto, u" "_s + caminho, identidade),
                 u"O arquivo do instalador não foi encontrado."_s);

        TAtualizacaoManifesto outroHash = manifesto;
        // The size still matches, so the refusal has to come from the hash comparison.
        outroHash.Pacote.Sha256 = QString(64, u'0');
        QCOMPARE(falha(outroHash, caminho, identidade),
                 u"O SHA-256 do instalador é diferente do manifesto."_s);

        // One byte longer than the manifest says: refused on size, before any hashing matters.
        const QString maior = Gravar(instalador + '\0', u"maior.exe"_s);
        // The file is a valid executable with one null byte added, and the message must name the
        // size even though the hash differs too.
        QCOMPARE(falha(manifesto, maior, identidade), u"O tamanho do instalador é diferente do manifesto."_s);

        // The executable checks answer in the package's own class.
        const QByteArray semBuild = PE(Bloco(CNomeProduto, u"0.2.0"_s));
        // The manifest is made from these same bytes, so size and hash agree and the version is
        // what fails: 0.2.0 against the expected 0.2.0.3.
        QCOMPARE(falha(ManifestoDe(semBuild), Gravar(semBuild, u"sem-build.exe"_s), identidade),
                 u"A versão do produto no executável é diferente da esperada."_s);
    }
};

} // namespace tst_executavel_validacao

// Same form as the other test runners: builds the test object, passes the arguments on to QtTest
// and returns its result.
int ExecutarTestesExecutavelValidacao(int argc, char **argv)
{
    using namespace tst_executavel_validacao;
    TTesteExecutavelValidacao teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_executavel_validacao.moc"
