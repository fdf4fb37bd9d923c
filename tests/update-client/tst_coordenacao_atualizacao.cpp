/*
 * Drives the start of an update against a temporary data root and a helper updater program, and
 * checks what remains on disk and in the run-once value. The init slot builds the folders,
 * configuration, accepted manifest and package file; a test then changes FConfiguracao or the
 * QUELVORA_DUPLO_RESULTADO variable and calls Iniciar, which hands that shared state to
 * IniciarAtualizacao. Environment variables must be set before Iniciar, because the helper takes
 * its answer from them. Expected messages are compared word for word, so rewording one in the
 * program means changing it here too.
 */
#include "platform/execucao_unica.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/update-client/ambiente_atualizacao.h"
#include "tests/update-client/manifesto_teste.h"
#include "update-client/coordenacao.h"
#include "update-client/manifesto_aceitacao.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <functional>
#include <memory>
#include <sys/wait.h>

using namespace Qt::Literals::StringLiterals;

namespace tst_coordenacao_atualizacao {

namespace {

// A fixed clock, given both to the manifest acceptance and to the operation settings, so the
// outcome does not depend on the day the tests run.
const QDateTime CAgora(QDate(2026, 1, 20), QTime(8, 0), Qt::UTC);
const QString CProduto = u"quelvora-erp-desktop"_s;
// Ends with the same text as CProduto; changing the product there without changing it here would
// make RetomadaRegistrada look for the wrong value.
const QString CValorRetomada = u"!Quelvora.Atualizacao.quelvora-erp-desktop"_s;

// Answers from whether the value can be read and drops the command itself;
// SegundaOperacaoPendenteRecusada reads the command separately because it needs the text.
bool RetomadaRegistrada()
{
    QString comando;
    return LerValorExecucaoUnica(CValorRetomada, comando);
}

} // namespace

// The class is declared in a .cpp with Q_OBJECT, so the moc include at the end of the file has to
// stay for the slots to be found and run.
class TTesteCoordenacaoAtualizacao : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TAmbienteAtualizacao> FAmbiente;
    std::unique_ptr<TRaizDadosComuns> FRaiz;
    TAtualizacaoCoordenacaoConfiguracao FConfiguracao;
    // Filled by AceitarManifesto in init from FBytes; Iniciar passes both, so a test that changes
    // one must keep the other in step.
    TAtualizacaoManifesto FManifesto;
    QByteArray FBytes;
    QString FPacote;

    // Spelled out by hand instead of asking the program for it, so that a change in the folder
    // layout shows up as a failure here.
    QString PastaOperacoes() const
    {
        return FRaiz->Caminho(u"Quelvora/Atualizacao/quelvora-erp-desktop/estavel/operacoes"_s);
    }

    // Version 0.2.0 and build 3 are the same pair given as the target when init accepts the
    // manifest; the two calls have to agree.
    TAtualizacaoCoordenacaoInicioResultado Iniciar()
    {
        return IniciarAtualizacao(FConfiguracao, TAtualizacaoCanal::caEstavel, u"0.2.0"_s, 3, FPacote,
                                  FManifesto, FBytes);
    }

private slots:
    // QtTest runs this before each data row as well, so the five rows of Desfecho start without
    // operations or run-once values from one another.
    void init()
    {
        FAmbiente = std::make_unique<TAmbienteAtualizacao>();
        FRaiz = std::make_unique<TRaizDadosComuns>();
        // The stand-in answers at once and lingers only briefly.
        qputenv("QUELVORA_DUPLO_ESPERA_MS", "100");
        // No storage root is passed here, yet ConfiguracaoConferida expects the one of FRaiz, so
        // FRaiz has to exist before this call.
        FConfiguracao = TAtualizacaoCoordenacaoConfiguracao::Create(
            CProduto, u"Quelvora.ERP.exe"_s, u"Quelvora.ERP.Atualizador"_s,
            TAtualizacaoPacoteIdentidade::Create(u"Quelvora ERP"_s, {},
                                                 TAtualizacaoModalidade::amSemAssinatura),
            TAtualizacaoArquitetura::aaWin32, 300000);
        FConfiguracao.Operacao.AgoraUtc = CAgora;
        // The updater is looked up by NomeAtualizador inside this folder, which is why later tests
        // can swap the folder or the name to provoke a failure.
        FConfiguracao.PastaAplicativo = QFileInfo(QStringLiteral(QUELVORA_ATUALIZADOR_DUPLO)).absolutePath();
        FBytes = TManifestoTeste().Json();
        AceitarManifesto(FBytes, {},
                         TAtualizacaoAlvo::Create(CProduto, TAtualizacaoCanal::caEstavel,
                                                  TAtualizacaoArquitetura::aaWin32, u"0.2.0"_s, 3),
                         FManifesto, TAtualizacaoModalidade::amSemAssinatura, CAgora);
        // Has the size-and-hash-prefix form of a package name, here 1024 and twelve digits. The
        // ten bytes written below are no real installer, and the "preparado" row still expects the
        // start to succeed with them.
        FPacote = PastaPacotesOperacoes(FConfiguracao.Operacao, TAtualizacaoCanal::caEstavel) +
                  u"/pacote-1024-aaaaaaaaaaaa.exe"_s;
        Criar(FPacote, "instalador");
    }

    // Releases in the reverse order of init, so the environment outlives the data root created
    // after it.
    void cleanup()
    {
        FRaiz.reset();
        FAmbiente.reset();
    }

    // Checks the defaults that Create leaves first, then breaks one field at a time and expects
    // the matching message.
    void ConfiguracaoConferida()
    {
        QCOMPARE(FConfiguracao.RaizArmazenamento, FRaiz->Raiz());
        QCOMPARE(FConfiguracao.PreparoTimeoutMs, 60000);
        QVERIFY(FConfiguracao.ElevarExecutor && FConfiguracao.AbrirAplicativoComoUsuarioDesktop);
        QVERIFY(!FConfiguracao.UsarConfiguracaoTeste);
        const struct
        {
            const char *Nome;
            // Takes the configuration by reference and spoils a single field; the first case uses
            // one blank, which shows that blanks count as no product at all.
            std::function<void(TAtualizacaoCoordenacaoConfiguracao &)> Mudar;
            QString Mensagem;
        } casos[] = {
            {"produto vazio", [](auto &C) { C.Produto = u" "_s; },
             u"A identificação do atualizador não foi informada."_s},
            {"atualizador vazio", [](auto &C) { C.NomeAtualizador.clear(); },
             u"A identificação do atualizador não foi informada."_s},
            {"executável em pasta", [](auto &C) { C.NomeExecutavel = u"bin/Quelvora.ERP.exe"_s; },
             u"O nome de um executável do atualizador é inválido."_s},
            {"atualizador com \\", [](auto &C) { C.NomeAtualizador = u"..\\Atualizador.exe"_s; },
             u"O nome de um executável do atualizador é inválido."_s},
            {"confirmação 0", [](auto &C) { C.ConfirmacaoTimeoutMs = 0; },
             u"O prazo de confirmação da atualização é inválido."_s},
        };
        for (const auto &caso : casos) {
            // A new copy for each case, otherwise the field broken by one case would still be
            // broken in the next and could answer first.
            TAtualizacaoCoordenacaoConfiguracao configuracao = FConfiguracao;
            caso.Mudar(configuracao);
            // The case name is appended to both sides so that a mismatch prints which case failed.
            QCOMPARE(MensagemDaFalha<EAtualizacaoCoordenacaoErro>(
                         [&] { ValidarConfiguracaoCoordenacao(configuracao); }) +
                         u" / "_s + QLatin1String(caso.Nome),
                     caso.Mensagem + u" / "_s + QLatin1String(caso.Nome));
        }
    }

    // The program is quoted even when its path has no blank, the arguments follow unchanged after
    // one space, and empty arguments leave no trailing space.
    void LinhaDeComando()
    {
        QCOMPARE(MontarLinhaComando(u"/opt/Quelvora/Quelvora.ERP.Atualizador"_s, u"/OPERACAOATUALIZACAO=x"_s),
                 u"\"/opt/Quelvora/Quelvora.ERP.Atualizador\" /OPERACAOATUALIZACAO=x"_s);
        QCOMPARE(MontarLinhaComando(u"/opt/a b/x"_s, {}), u"\"/opt/a b/x\""_s);
        // A quote in the path would end the quoting early, and a null character would cut the line
        // where it stands, so both are refused instead of escaped.
        const QString invalidos = u"Os dados para iniciar o processo são inválidos."_s;
        QCOMPARE(
            MensagemDaFalha<EAtualizacaoWindowsProcessoErro>([] { MontarLinhaComando(u"/opt/\"x"_s, {}); }),
            invalidos);
        QCOMPARE(MensagemDaFalha<EAtualizacaoWindowsProcessoErro>(
                     [] { MontarLinhaComando(u"/opt/x"_s, u"a"_s + QChar(0) + u"b"_s); }),
                 invalidos);
    }

    void Desfecho_data()
    {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<bool>("iniciada");
        QTest::addColumn<bool>("cancelada");
        QTest::addColumn<QString>("mensagem");
        // The run-once value goes away when the updater gives a definite no, cancelled or failed.
        // It stays when the updater is ready, left no result or did not answer in time, since the
        // operation may still have to be resumed.
        QTest::addColumn<bool>("retomadaMantida");

        QTest::newRow("preparado") << "preparado"_ba << true << false
                                   << u"O atualizador está aguardando o encerramento do aplicativo."_s
                                   << true;
        QTest::newRow("cancelado")
            << "cancelado"_ba << false << true
            << u"A permissão de administrador para instalar a atualização foi recusada."_s << false;
        QTest::newRow("falhou") << "falhou"_ba << false << false
                                << u"O atualizador não conseguiu preparar a instalação."_s << false;
        QTest::newRow("sem resultado") << "sem-resultado"_ba << false << false
                                       << u"O atualizador não registrou o resultado inicial."_s << true;
        QTest::newRow("nunca responde")
            << "nunca"_ba << false << false << u"O atualizador não ficou pronto dentro do prazo permitido."_s
            << true;
    }

    // Starts one update per row and compares the result, the run-once value and the operation file
    // with what the row expects.
    void Desfecho()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(bool, iniciada);
        QFETCH(bool, cancelada);
        QFETCH(QString, mensagem);
        QFETCH(bool, retomadaMantida);
        qputenv("QUELVORA_DUPLO_RESULTADO", resposta);
        // Only the updater that never answers is waited for to the end.
        FConfiguracao.PreparoTimeoutMs = resposta == "nunca" ? 300 : 60000;

        const TAtualizacaoCoordenacaoInicioResultado resultado = Iniciar();
        // The updater was never our child: whether it ended or still runs, nothing is left to reap.
        siginfo_t info{};
        // WNOHANG keeps the call from blocking: with a child still running it would return 0, so
        // -1 together with ECHILD means there is no child whatsoever. The errno check has to
        // follow directly, before another call can change it.
        QCOMPARE(::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT), -1);
        QCOMPARE(errno, ECHILD);
        QCOMPARE(resultado.Mensagem, mensagem);
        QCOMPARE(resultado.Iniciada, iniciada);
        QCOMPARE(resultado.Cancelada, cancelada);
        // Normalising must give back the same text, which shows the id is already in its normal
        // form when it is returned and can be used as a folder name below.
        QCOMPARE(NormalizarIdOperacao(resultado.OperacaoId), resultado.OperacaoId);
        QCOMPARE(RetomadaRegistrada(), retomadaMantida);
        // The operation stays for the updater whatever happened.
        QVERIFY(QFileInfo(PastaOperacoes() + u'/' + resultado.OperacaoId + u"/operacao.ini"_s).isFile());
    }

    // The first start times out after 300 ms and stays pending, so the second must be refused. The
    // stored command still has to end with the first id, proving the refused start did not
    // overwrite it.
    void SegundaOperacaoPendenteRecusada()
    {
        qputenv("QUELVORA_DUPLO_RESULTADO", "nunca");
        FConfiguracao.PreparoTimeoutMs = 300;
        const QString primeira = Iniciar().OperacaoId;
        QVERIFY(RetomadaRegistrada());
        QCOMPARE(MensagemDaFalha<EInOutError>([&] { Iniciar(); }),
                 u"Já existe uma atualização pendente para este produto."_s);
        QString comando;
        QVERIFY(LerValorExecucaoUnica(CValorRetomada, comando));
        QVERIFY(comando.endsWith(u"/RETOMARATUALIZACAO="_s + primeira));
    }

    // The missing program has to be noticed before anything is recorded, hence no operations
    // folder and no run-once value.
    void AtualizadorAusenteNaoCriaOperacao()
    {
        FConfiguracao.NomeAtualizador = u"Quelvora.ERP.Ausente"_s;
        QCOMPARE(MensagemDaFalha<EAtualizacaoCoordenacaoErro>([&] { Iniciar(); }),
                 u"O atualizador instalado não foi encontrado."_s);
        QVERIFY(!QFileInfo::exists(PastaOperacoes()));
        QVERIFY(!RetomadaRegistrada());
    }

    void AtualizadorQueNaoIniciaRemoveARetomada()
    {
        // Present but not executable: the start fails with the system's reason.
        const QString pasta = FAmbiente->Pasta(u"programa"_s);
        QVERIFY(
            QFile::copy(QStringLiteral(QUELVORA_ATUALIZADOR_DUPLO), pasta + u"/Quelvora.ERP.Atualizador"_s));
        // With no execute bit set for anyone, the system refuses to run the file even for root.
        QVERIFY(QFile::setPermissions(pasta + u"/Quelvora.ERP.Atualizador"_s,
                                      QFile::ReadOwner | QFile::WriteOwner));
        FConfiguracao.PastaAplicativo = pasta;
        const TAtualizacaoCoordenacaoInicioResultado resultado = Iniciar();
        QVERIFY2(resultado.Mensagem.startsWith(u"O atualizador não iniciou. "_s),
                 qPrintable(resultado.Mensagem));
        // The system's reason varies with the machine, so the test asks just for some text after
        // the prefix.
        QVERIFY(resultado.Mensagem.size() > u"O atualizador não iniciou. "_s.size());
        QVERIFY(!resultado.Iniciada && !resultado.Cancelada);
        QVERIFY(!RetomadaRegistrada());
    }

    // A folder name may contain quotes on this platform, but the command line cannot carry them.
    // The error is the one seen in LinhaDeComando, and it must come before the operation is
    // written.
    void CaminhoComAspasRecusadoAntesDeIniciar()
    {
        const QString pasta = FAmbiente->Pasta(u"programa \"novo\""_s);
        QVERIFY(QDir().mkpath(pasta));
        QVERIFY(
            QFile::copy(QStringLiteral(QUELVORA_ATUALIZADOR_DUPLO), pasta + u"/Quelvora.ERP.Atualizador"_s));
        FConfiguracao.PastaAplicativo = pasta;
        QCOMPARE(MensagemDaFalha<EAtualizacaoWindowsProcessoErro>([&] { Iniciar(); }),
                 u"Os dados para iniciar o processo são inválidos."_s);
        QVERIFY(!QFileInfo::exists(PastaOperacoes()));
        QVERIFY(!RetomadaRegistrada());
    }
};

} // namespace tst_coordenacao_atualizacao

// Stands outside the namespace so that other code can call it; the result is zero when the tests
// pass.
int ExecutarTestesCoordenacaoAtualizacao(int argc, char **argv)
{
    using namespace tst_coordenacao_atualizacao;
    TTesteCoordenacaoAtualizacao teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_coordenacao_atualizacao.moc"
