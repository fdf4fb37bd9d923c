/*
 * Checks how signed manifests and signed installers are accepted or refused, comparing the exact
 * message of each failure. One fixture set, made in initTestCase, supplies the certificates, the
 * trust folder and the signed files; the data functions build their rows from it, and the tests
 * feed each row to the verification calls through small helpers that turn an exception into its
 * text. The trust folder and the signed installers are shared between tests, so a test that moves
 * or replaces something there has to put it back.
 */
#include "platform/executavel_versao.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/excecao_teste.h"
#include "tests/update-client/assinaturas_teste.h"
#include "tests/update-client/manifesto_teste.h"
#include "tools/support/escritor_pe.h"
#include "update-client/manifesto_aceitacao.h"
#include "update-client/manifesto_json.h"
#include "update-client/manifesto_registro_aceitacao.h"
#include "update-client/manifesto_verificacao_assinatura.h"
#include "update-client/pacote_validacao.h"
#include "update-client/verificacao_assinaturas.h"

#include <QCryptographicHash>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_assinaturas {

namespace {

// The organisation in the subject of every fixture certificate except "outra", which names
// another, and "sem_org", which names none.
const QString COrganizacao = TFabricaAssinaturas::COrganizacao;

// Answers the message of the refusal, or SemExcecao() when the manifest is accepted, so one
// QCOMPARE covers both outcomes.
QString FalhaManifesto(const QByteArray &AArquivo, const QString &APublicador = COrganizacao)
{
    return MensagemDaFalha<EAtualizacaoManifestoAssinadoInvalido>(
        [&] { LerManifestoAssinado(AArquivo, APublicador); });
}

QString FalhaAuthenticode(const QString &ACaminho, const QString &APublicador = COrganizacao)
{
    return MensagemDaFalha<EAtualizacaoWindowsAssinaturaAuthenticodeInvalida>(
        [&] { VerificarAssinaturaAuthenticode(ACaminho, APublicador); });
}

// ACodigo comes without its prefix: "800B0101" ends the text with "(0x800B0101).".
QString RecusaCertificado(const char *ACodigo)
{
    return u"O certificado do publicador não foi aceito pelo Windows (0x"_s + QLatin1String(ACodigo) +
           u")."_s;
}

QString RecusaInstalador(const char *ACodigo)
{
    return u"A assinatura do instalador não foi aceita pelo Windows (0x"_s + QLatin1String(ACodigo) + u")."_s;
}

// An unsigned PE whose version block matches the manifest of the package test: version 0.3.0 with
// build 4 is written as 0.3.0.4.
QByteArray Instalador()
{
    TDadosBlocoVersao dados;
    dados.Textos = {{u"ProductName"_s, u"Quelvora ERP"_s},
                    {u"ProductVersion"_s, u"0.3.0.4"_s},
                    {u"FileVersion"_s, u"0.3.0.4"_s}};
    TOpcoesPE opcoes;
    opcoes.BlocoVersao = MontarBlocoVersao(dados);
    return EscreverPE(opcoes);
}

} // namespace

// The fixtures take a few seconds to make, so one set serves every test of the class.
class TTesteAssinaturas : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and not with the test object, because its constructor uses QVERIFY
    // and so needs a running test.
    std::unique_ptr<TFabricaAssinaturas> FFabrica;
    QString FSemAssinatura;

    // Signs on first use and then reuses the file, named after signer and digest, such as
    // instalador-valido-sha1.exe. Callers share the result, so a test that needs altered bytes
    // writes them to a file of another name.
    QString Assinado(const char *AAssinante, const char *AResumo = "sha256")
    {
        const QString destino = FFabrica->Caminho("instalador-") + QLatin1String(AAssinante) + u'-' +
                                QLatin1String(AResumo) + u".exe"_s;
        if (!QFileInfo::exists(destino))
            FFabrica->AssinarExecutavel(FSemAssinatura, destino, AAssinante, AResumo);
        return destino;
    }

private slots:
    void initTestCase()
    {
        FFabrica = std::make_unique<TFabricaAssinaturas>();
        FSemAssinatura = FFabrica->Caminho("instalador.exe");
        Criar(FSemAssinatura, Instalador());
    }

    // Destroying the fixtures here puts the earlier trust folder back before the next test class
    // runs.
    void cleanupTestCase() { FFabrica.reset(); }

    void ManifestoAssinadoLido()
    {
        const QByteArray json = TManifestoTeste().Json();
        const QByteArray assinado = FFabrica->AssinarManifesto(json, {"valido"});
        const TAtualizacaoManifesto manifesto = LerManifestoAssinado(assinado, COrganizacao);
        QCOMPARE(manifesto.Produto, u"quelvora-erp-desktop"_s);
        // The organisation is compared without regard to case.
        QCOMPARE(LerManifestoAssinado(assinado, COrganizacao.toUpper()).Sequencia, Q_INT64_C(10));
        // The lower-case name is accepted, yet Publicador comes back as the certificate spells it,
        // not as the caller wrote it.
        const TAtualizacaoWindowsPKCS7Verificado verificado =
            VerificarPKCS7(assinado, u"quelvora sistemas ltda"_s);
        QCOMPARE(verificado.Conteudo, json);
        QCOMPARE(verificado.Publicador, COrganizacao);
    }

    // The rows are built after initTestCase, so the fixtures exist. They go roughly from outside
    // in: arguments and size, PKCS #7 structure, signature, certificate, and last the publisher's
    // name.
    void ManifestoAssinadoRecusado_data()
    {
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QString>("publicador");
        QTest::addColumn<QString>("mensagem");

        const QByteArray json = TManifestoTeste().Json();
        const QByteArray valido = FFabrica->AssinarManifesto(json, {"valido"});
        // The content "x" would be refused as PKCS #7 too; getting the identity message shows that
        // the publisher is checked first.
        QTest::newRow("publicador com branco no fim, antes de qualquer leitura")
            << QByteArray("x") << COrganizacao + u' ' << u"A identidade esperada do publicador é inválida."_s;
        QTest::newRow("arquivo vazio")
            << QByteArray() << COrganizacao << u"O arquivo do manifesto está vazio."_s;
        // 256 KiB is 262144 bytes, so this is one byte over the limit.
        QTest::newRow("arquivo acima de 256 KiB")
            << QByteArray(262145, '0') << COrganizacao << u"O arquivo do manifesto ultrapassa 256 KiB."_s;
        QTest::newRow("não é PKCS #7")
            << json << COrganizacao << u"O pacote PKCS #7 não pôde ser interpretado."_s;
        // A single byte after an otherwise valid package is enough to refuse it.
        QTest::newRow("bytes a mais no fim")
            << valido + '\0' << COrganizacao << u"O pacote PKCS #7 não pôde ser interpretado."_s;
        // Both signatures come from certificates of the trusted root; the number of signers alone
        // causes the refusal.
        QTest::newRow("dois assinantes")
            << FFabrica->AssinarManifesto(json, {"valido", "outra"}) << COrganizacao
            << u"O manifesto deve possuir exatamente um assinante."_s;
        QTest::newRow("destacado") << FFabrica->AssinarManifesto(json, {"valido"}, true) << COrganizacao
                                   << u"O manifesto assinado não contém o JSON incorporado."_s;
        // The JSON sits unencoded inside the DER, so the text can be found and changed in place.
        // Swapping one byte for another keeps the lengths, so the package still parses and only
        // the signature check can notice.
        QByteArray alterado = valido;
        const qsizetype posicao = alterado.indexOf("quelvora-erp-desktop");
        // indexOf answers -1 when the text is absent, which must not be used as an index.
        QVERIFY(posicao > 0);
        alterado[posicao] = 'Q';
        QTest::newRow("conteúdo alterado")
            << alterado << COrganizacao << u"A assinatura do manifesto é inválida."_s;
        QTest::newRow("resumo SHA-1") << FFabrica->AssinarManifesto(json, {"valido"}, false, "sha1")
                                      << COrganizacao << u"A assinatura do manifesto é inválida."_s;
        // The 1024-bit key gets the general signature message here, while the same certificate on
        // an installer gets a code of its own, 80096004.
        QTest::newRow("chave fraca") << FFabrica->AssinarManifesto(json, {"fraco"}) << COrganizacao
                                     << u"A assinatura do manifesto é inválida."_s;
        // The value of "notas" alone fills 65536 bytes, so the JSON exceeds 64 KiB while the
        // signed file stays well under 256 KiB. This reaches the inner limit and not the one on
        // the file.
        QTest::newRow("JSON acima de 64 KiB")
            << FFabrica->AssinarManifesto(
                   TManifestoTeste().Com("notas", '"' + QByteArray(65536, 'n') + '"').Json(), {"valido"})
            << COrganizacao << u"A assinatura do manifesto é inválida."_s;
        QTest::newRow("sem uso de assinatura de código")
            << FFabrica->AssinarManifesto(json, {"sem_uso"}) << COrganizacao << RecusaCertificado("800B0110");
        QTest::newRow("vencido") << FFabrica->AssinarManifesto(json, {"vencido"}) << COrganizacao
                                 << RecusaCertificado("800B0101");
        QTest::newRow("revogado") << FFabrica->AssinarManifesto(json, {"revogado"}) << COrganizacao
                                  << RecusaCertificado("80092010");
        QTest::newRow("sem organização") << FFabrica->AssinarManifesto(json, {"sem_org"}) << COrganizacao
                                         << u"O certificado não informa a empresa publicadora."_s;
        QTest::newRow("outra organização") << FFabrica->AssinarManifesto(json, {"outra"}) << COrganizacao
                                           << u"O manifesto foi assinado por um publicador diferente."_s;
        // "Quelvora Sistemas" is the start of the certificate's "Quelvora Sistemas Ltda": the
        // whole name must match, not a prefix.
        QTest::newRow("publicador esperado diferente")
            << valido << u"Quelvora Sistemas"_s << u"O manifesto foi assinado por um publicador diferente."_s;
    }

    void ManifestoAssinadoRecusado()
    {
        QFETCH(QByteArray, arquivo);
        QFETCH(QString, publicador);
        QFETCH(QString, mensagem);
        QCOMPARE(FalhaManifesto(arquivo, publicador), mensagem);
    }

    void ConfiancaFalhaFechada()
    {
        const QByteArray assinado = FFabrica->AssinarManifesto(TManifestoTeste().Json(), {"valido"});
        const QString pasta = FFabrica->PastaConfianca();
        // Without the CRL in the folder the signer's revocation cannot be checked.
        QVERIFY(QFile::rename(pasta + u"/raiz.crl"_s, FFabrica->Caminho("raiz.crl")));
        QCOMPARE(FalhaManifesto(assinado), RecusaCertificado("80092012"));
        // The CRL goes back first, so the next refusal comes from the missing folder alone.
        QVERIFY(QFile::rename(FFabrica->Caminho("raiz.crl"), pasta + u"/raiz.crl"_s));
        // A missing folder trusts nothing.
        DefinirPastaConfiancaAssinaturas(pasta + u"/ausente"_s);
        QCOMPARE(FalhaManifesto(assinado), RecusaCertificado("800B0109"));
        // Later tests use the same trust folder, so it has to be in place again.
        DefinirPastaConfiancaAssinaturas(pasta);
        // The same bytes pass once the folder is restored, which ties both refusals to the
        // folder's state and shows that neither was remembered.
        QCOMPARE(FalhaManifesto(assinado), SemExcecao());
    }

    // The signature is good, but the JSON has an unknown member. The refusal therefore comes in
    // the manifest reader's exception class, not the signed file's: a valid signature does not
    // relax the rules for the content.
    void JSONIncorporadoLidoPeloLeitorDoManifesto()
    {
        const QByteArray assinado =
            FFabrica->AssinarManifesto(TManifestoTeste().Mais("extra", "1").Json(), {"valido"});
        QCOMPARE(MensagemDaFalha<EAtualizacaoManifestoInvalido>(
                     [&] { LerManifestoAssinado(assinado, COrganizacao); }),
                 u"Campo inválido: extra (campo desconhecido)."_s);
    }

    void AceitacaoAssinadaGuardaOHashDoArquivo()
    {
        // Accepting a manifest records it in the update storage, so ProgramData points at a
        // temporary folder during this test and goes back afterwards.
        TAmbienteSalvo ambiente({"ProgramData"});
        QTemporaryDir raiz;
        qputenv("ProgramData", QFile::encodeName(raiz.path()));
        const QByteArray assinado = FFabrica->AssinarManifesto(TManifestoTeste().Json(), {"valido"});
        // The target fits the default manifest: same product, channel and architecture, and 0.2.0
        // build 3 is older than the offered 0.3.0 build 4 but not below the required minimum,
        // 0.2.0 build 1.
        const TAtualizacaoAlvo alvo =
            TAtualizacaoAlvo::Create(u"quelvora-erp-desktop"_s, TAtualizacaoCanal::caEstavel,
                                     TAtualizacaoArquitetura::aaWin32, u"0.2.0"_s, 3);
        TAtualizacaoManifesto manifesto;
        // A fixed moment between publicado_em (10 January 2026) and vence_em (10 February 2026),
        // so the acceptance does not depend on the machine's clock.
        AceitarManifesto(assinado, COrganizacao, alvo, manifesto, TAtualizacaoModalidade::amAssinada,
                         QDateTime(QDate(2026, 1, 20), QTime(0, 0), Qt::UTC));
        QCOMPARE(manifesto.Sequencia, Q_INT64_C(10));
        // The recorded hash covers the signed file as received, not the JSON embedded in it.
        QCOMPARE(LerManifestoAceito(alvo.Produto, alvo.Canal).Sha256,
                 QString::fromLatin1(QCryptographicHash::hash(assinado, QCryptographicHash::Sha256).toHex()));
        // The same file was accepted just above; with another expected publisher it is refused all
        // the same, so an earlier acceptance does not replace the signature check.
        QCOMPARE(MensagemDaFalha<EAtualizacaoManifestoAssinadoInvalido>([&] {
                     AceitarManifesto(assinado, u"Outra Empresa S.A."_s, alvo, manifesto,
                                      TAtualizacaoModalidade::amAssinada, QDateTime::currentDateTimeUtc());
                 }),
                 u"O manifesto foi assinado por um publicador diferente."_s);
    }

    void InstaladorAssinadoAceito()
    {
        const QString caminho = Assinado("valido");
        QCOMPARE(VerificarAssinaturaAuthenticode(caminho, COrganizacao.toLower()).Publicador, COrganizacao);

        // Size and hash are taken after signing, because the signature becomes part of the file.
        const QByteArray bytes = Conteudo(caminho);
        TAtualizacaoManifesto manifesto;
        manifesto.VersaoPublica = u"0.3.0"_s;
        manifesto.Build = 4;
        manifesto.Pacote.TamanhoBytes = bytes.size();
        manifesto.Pacote.Sha256 =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        const auto identidade = TAtualizacaoPacoteIdentidade::Create(u"Quelvora ERP"_s, COrganizacao,
                                                                     TAtualizacaoModalidade::amAssinada);
        QCOMPARE(ValidarPacote(manifesto, identidade, caminho).Publicador, COrganizacao);

        // The unsigned installer in the signed modality: the signature's message, in the package's class.
        const QByteArray semAssinatura = Conteudo(FSemAssinatura);
        // Size and hash now describe the unsigned file, so the package checks on them pass and the
        // missing signature is what fails.
        manifesto.Pacote.TamanhoBytes = semAssinatura.size();
        manifesto.Pacote.Sha256 =
            QString::fromLatin1(QCryptographicHash::hash(semAssinatura, QCryptographicHash::Sha256).toHex());
        QCOMPARE(MensagemDaFalha<EAtualizacaoPacoteInvalido>(
                     [&] { ValidarPacote(manifesto, identidade, FSemAssinatura); }),
                 RecusaInstalador("800B0100"));
    }

    void InstaladorRecusado_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("publicador");
        QTest::addColumn<QString>("mensagem");

        const QString valido = Assinado("valido");
        // No file has this name either, but the expected message is the one for an invalid path:
        // the text is judged before the file is looked for.
        QTest::newRow("caminho com branco")
            << valido + u' ' << COrganizacao << u"O caminho do instalador é inválido."_s;
        QTest::newRow("caminho vazio")
            << QString() << COrganizacao << u"O caminho do instalador é inválido."_s;
        QTest::newRow("inexistente") << FFabrica->Caminho("ausente.exe") << COrganizacao
                                     << u"O instalador que será validado não existe."_s;
        QTest::newRow("publicador com branco no fim")
            << valido << COrganizacao + u' ' << u"A identidade esperada do publicador é inválida."_s;
        QTest::newRow("sem assinatura") << FSemAssinatura << COrganizacao << RecusaInstalador("800B0100");

        // Looks for "Quel" as UTF-16 little-endian, as the version block stores it. The explicit
        // length 8 is needed because the text contains zero bytes: the eighth is the literal's own
        // terminator, and without a length the search would stop at "Q".
        QByteArray alterado = Conteudo(valido);
        const qsizetype posicao = alterado.indexOf(QByteArray("Q\0u\0e\0l", 8));
        QVERIFY(posicao > 0);
        alterado[posicao] = 'q';
        const QString caminhoAlterado = FFabrica->Caminho("alterado.exe");
        Criar(caminhoAlterado, alterado);
        QTest::newRow("um byte trocado") << caminhoAlterado << COrganizacao << RecusaInstalador("80096010");
        // The original bytes are untouched here; adding eight zeros after them gives the same code
        // as changing one inside.
        const QString caminhoEstendido = FFabrica->Caminho("estendido.exe");
        Criar(caminhoEstendido, Conteudo(valido) + QByteArray(8, '\0'));
        QTest::newRow("bytes depois da assinatura")
            << caminhoEstendido << COrganizacao << RecusaInstalador("80096010");

        // The certificate is the valid one, so only the digest differs, and it has its own message
        // instead of a code.
        QTest::newRow("resumo SHA-1")
            << Assinado("valido", "sha1") << COrganizacao << u"A assinatura do instalador não usa SHA-256."_s;
        QTest::newRow("sem uso de assinatura de código")
            << Assinado("sem_uso") << COrganizacao << RecusaInstalador("800B0110");
        QTest::newRow("chave fraca") << Assinado("fraco") << COrganizacao << RecusaInstalador("80096004");
        QTest::newRow("vencido") << Assinado("vencido") << COrganizacao << RecusaInstalador("800B0101");
        QTest::newRow("revogado") << Assinado("revogado") << COrganizacao << RecusaInstalador("80092010");
        QTest::newRow("sem organização")
            << Assinado("sem_org") << COrganizacao << u"O certificado não informa a empresa publicadora."_s;
        // The signature and the chain are good; the organisation alone does not match.
        QTest::newRow("outra organização") << Assinado("outra") << COrganizacao
                                           << u"O instalador foi assinado por um publicador diferente."_s;
    }

    void InstaladorRecusado()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, publicador);
        QFETCH(QString, mensagem);
        QCOMPARE(FalhaAuthenticode(caminho, publicador), mensagem);
    }
};

} // namespace tst_assinaturas

// Answers nonzero when any test of the class failed; main.cpp counts that as one failed class and
// goes on.
int ExecutarTestesAssinaturas(int argc, char **argv)
{
    using namespace tst_assinaturas;
    TTesteAssinaturas teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_assinaturas.moc"
