/*
 * Runs openssl and osslsigncode in one temporary folder to build a small certificate authority,
 * then signs manifests and installers with what it issued. The constructor works in a fixed order:
 * configuration files, root, certificates, revocation, CRL, and last the switch of the trust
 * folder. Each program has the temporary folder as its working directory, so the steps hand files
 * to each other by bare name, such as valido.pem and valido.key. The signing methods pick a
 * certificate by that same short name.
 */
#pragma once

#include "platform/assinatura_digital.h"
#include "tests/support/arquivos_teste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Signing fixtures made when the test runs, with the openssl and osslsigncode programs: a code-signing root
// with its CRL in a trust folder of its own, and certificates issued by it (valid; without the code-signing
// usage; with a weak key; expired; from another organisation; without organisation; revoked). Nothing is
// committed, so nothing expires in the tree. The trust folder is put in place for the object's life.
class TFabricaAssinaturas final
{
public:
    static inline const QString COrganizacao = QStringLiteral("Quelvora Sistemas Ltda");

    TFabricaAssinaturas()
        : FPastaAnterior(PastaConfiancaAssinaturas())
    {
        QVERIFY(FPasta.isValid());
        QVERIFY(QDir(FPasta.path()).mkpath(QStringLiteral("confianca")));
        Criar(Caminho("ca.cnf"), "[ca]\ndefault_ca=d\n[d]\ndatabase=index.txt\ncrlnumber=crlnumber\n"
                                 "default_md=sha256\ndefault_crl_days=1\n");
        // The database starts empty: certificates issued through "openssl x509" are not recorded
        // in it, and only the later "ca -revoke" adds an entry.
        Criar(Caminho("index.txt"), {});
        Criar(Caminho("crlnumber"), "01\n");
        Criar(Caminho("assinatura.ext"),
              "basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\n"
              "extendedKeyUsage=codeSigning\n");
        // Differs from assinatura.ext only in the extended usage, so a refusal of this certificate
        // can come from nothing else.
        Criar(Caminho("servidor.ext"),
              "basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\n"
              "extendedKeyUsage=serverAuth\n");
        Executar("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out",
                             "ca.pem", "-subj", "/O=Quelvora Raiz de Testes/CN=Raiz de assinatura de código",
                             "-days", "2", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                             "keyUsage=critical,keyCertSign,cRLSign"});
        Emitir("valido", "/O=" + COrganizacao.toUtf8() + "/CN=Assinatura");
        Emitir("sem_uso", "/O=" + COrganizacao.toUtf8() + "/CN=Servidor", "servidor.ext");
        Emitir("fraco", "/O=" + COrganizacao.toUtf8() + "/CN=Fraco", "assinatura.ext", "rsa:1024");
        // Minus one day puts the end of validity before the moment of issue, so the certificate is
        // expired from the start and the test need not wait.
        Emitir("vencido", "/O=" + COrganizacao.toUtf8() + "/CN=Vencido", "assinatura.ext", "rsa:2048", "-1");
        Emitir("outra", "/O=Outra Empresa S.A./CN=Assinatura");
        Emitir("sem_org", "/CN=Sem organização");
        Emitir("revogado", "/O=" + COrganizacao.toUtf8() + "/CN=Revogado");
        // The revocation must come before -gencrl: the CRL lists what the database holds at that
        // moment.
        Executar("openssl", {"ca", "-config", "ca.cnf", "-revoke", "revogado.pem", "-keyfile", "ca.key",
                             "-cert", "ca.pem"});
        Executar("openssl", {"ca", "-config", "ca.cnf", "-gencrl", "-keyfile", "ca.key", "-cert", "ca.pem",
                             "-out", "ca.crl"});
        // Only the root certificate and the CRL enter the trust folder; keys and issued
        // certificates stay one level above it.
        QVERIFY(QFile::copy(Caminho("ca.pem"), PastaConfianca() + QStringLiteral("/raiz.pem")));
        QVERIFY(QFile::copy(Caminho("ca.crl"), PastaConfianca() + QStringLiteral("/raiz.crl")));
        DefinirPastaConfiancaAssinaturas(PastaConfianca());
    }

    // Runs before FPasta is destroyed, so the setting no longer points at the temporary folder
    // when that is deleted.
    ~TFabricaAssinaturas() { DefinirPastaConfiancaAssinaturas(FPastaAnterior); }

    TFabricaAssinaturas(const TFabricaAssinaturas &) = delete;
    TFabricaAssinaturas &operator=(const TFabricaAssinaturas &) = delete;

    QString Caminho(const char *ANome) const { return FPasta.filePath(QString::fromUtf8(ANome)); }
    QString PastaConfianca() const { return FPasta.filePath(QStringLiteral("confianca")); }

    // AConteudo signed with PKCS #7 by each named certificate, the content embedded unless ADestacado.
    QByteArray AssinarManifesto(const QByteArray &AConteudo, const QList<const char *> &AAssinantes,
                                bool ADestacado = false, const char *AResumo = "sha256")
    {
        Criar(Caminho("manifesto.json"), AConteudo);
        // -binary keeps the content byte for byte, without line-end conversion, so the embedded
        // JSON equals AConteudo.
        QList<QByteArray> argumentos{"cms", "-sign", "-binary",      "-in", "manifesto.json", "-outform",
                                     "DER", "-out",  "manifesto.p7", "-md", AResumo};
        // "openssl cms -sign" leaves the content out by default.
        if (!ADestacado)
            argumentos << "-nodetach";
        // Each -inkey belongs to the -signer before it. {"valido", "outra"} gives valido.pem,
        // valido.key, outra.pem, outra.key: one message with two signers.
        for (const char *assinante : AAssinantes)
            argumentos << "-signer" << QByteArray(assinante) + ".pem"
                       << "-inkey" << QByteArray(assinante) + ".key";
        Executar("openssl", argumentos);
        return ::Conteudo(Caminho("manifesto.p7"));
    }

    // The PE at AOrigem signed by the named certificate into ADestino (Authenticode, with the given digest).
    void AssinarExecutavel(const QString &AOrigem, const QString &ADestino, const char *AAssinante,
                           const char *AResumo = "sha256")
    {
        // osslsigncode does not write over an existing output file.
        QFile::remove(ADestino);
        Executar("osslsigncode",
                 {"sign", "-certs", QByteArray(AAssinante) + ".pem", "-key", QByteArray(AAssinante) + ".key",
                  "-h", AResumo, "-in", QFile::encodeName(AOrigem), "-out", QFile::encodeName(ADestino)});
    }

private:
    QTemporaryDir FPasta;
    QString FPastaAnterior;
    // Last serial given out, raised before use: the first certificate gets 17 and "revogado", the
    // seventh, gets 23. Serials must differ because a CRL names certificates by serial, and a
    // shared one would revoke others too.
    int FSerie = 0x10;

    void Emitir(const QByteArray &ANome, const QByteArray &ASujeito,
                const char *AExtensoes = "assinatura.ext", const char *AChave = "rsa:2048",
                const char *ADias = "1")
    {
        Executar("openssl", {"req", "-newkey", AChave, "-nodes", "-keyout", ANome + ".key", "-out",
                             ANome + ".csr", "-subj", ASujeito});
        // The extensions come from AExtensoes and not from the request, which carries only the key
        // and the subject.
        Executar("openssl", {"x509", "-req", "-in", ANome + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                             "-set_serial", QByteArray::number(++FSerie), "-days", ADias, "-sha256",
                             "-extfile", AExtensoes, "-out", ANome + ".pem"});
    }

    void Executar(const char *APrograma, const QList<QByteArray> &AArgumentos)
    {
        QStringList argumentos;
        for (const QByteArray &argumento : AArgumentos)
            argumentos << QString::fromUtf8(argumento);
        QProcess processo;
        processo.setWorkingDirectory(FPasta.path());
        // Merged so that the failure message below also shows what the program wrote to stderr.
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.start(QString::fromUtf8(APrograma), argumentos);
        // Also false when the program could not be started, so a missing tool is reported by its
        // name.
        QVERIFY2(processo.waitForFinished(60000), APrograma);
        QVERIFY2(processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0,
                 qPrintable(QString::fromUtf8(APrograma) + u' ' + argumentos.join(u' ') + u'\n' +
                            QString::fromLocal8Bit(processo.readAll())));
    }
};
