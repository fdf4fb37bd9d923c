/*
 * Exercises the acceptance of update manifests: a manifest is parsed, checked against the
 * installed target and the clock, and compared with a stored record of the last accepted sequence
 * and its SHA-256, which may not go back. Many tests go through Aceitar, which turns the outcome
 * into text, and then inspect the record file under a temporary root that init makes anew for each
 * row. Others write or plant that record directly, to try damaged content, foreign owners, links,
 * leftover files and competing processes. The last group covers version comparison, availability
 * and compatibility, which need no record.
 */
#include "tests/support/arquivos_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/processo_filho.h"
#include "tests/update-client/ambiente_atualizacao.h"
#include "tests/update-client/manifesto_teste.h"
#include "update-client/disponibilidade.h"
#include "update-client/manifesto_aceitacao.h"
#include "update-client/manifesto_json.h"
#include "update-client/manifesto_registro_aceitacao.h"

#include "framework/base/arquivo_atomico.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tst_manifesto_aceitacao {

namespace {

// Fixed clock, about three weeks before the default manifest expires on 10 February 2026 at 12:00
// UTC, so results do not depend on the day the tests run.
const QDateTime CAgora(QDate(2026, 1, 20), QTime(8, 0), Qt::UTC);
const QString CProduto = u"quelvora-erp-desktop"_s;
// The record alone: each writer's lock lies in its own folder.
const QStringList CItensEstado{u"estado.ini"_s};

// The installed program the manifests are judged against: version 0.2.0, build 3 unless a row says
// otherwise. The expected refusals for a lower version or build are relative to these two numbers.
TAtualizacaoAlvo Alvo(const QString &AVersao = u"0.2.0"_s, int ABuild = 3)
{
    return TAtualizacaoAlvo::Create(CProduto, TAtualizacaoCanal::caEstavel, TAtualizacaoArquitetura::aaWin32,
                                    AVersao, ABuild);
}

// Gives the acceptance outcome as text: SemExcecao() when accepted, the bare message for
// EAtualizacaoManifestoNaoAceito, and the message with "outra classe: " in front for another
// exception type. That prefix is how tests tell a refused manifest from a record that could not be
// read or saved.
QString Aceitar(const QByteArray &AConteudo, const TAtualizacaoAlvo &AAlvo = Alvo(),
                const QDateTime &AAgora = CAgora,
                TAtualizacaoModalidade AModalidade = TAtualizacaoModalidade::amSemAssinatura)
{
    return MensagemDaFalha<EAtualizacaoManifestoNaoAceito>([&] {
        TAtualizacaoManifesto manifesto;
        AceitarManifesto(AConteudo, {}, AAlvo, manifesto, AModalidade, AAgora);
    });
}

QString Sha256(const QByteArray &ABytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(ABytes, QCryptographicHash::Sha256).toHex());
}

// Serves both to plant records and to compare written ones byte for byte, so the CRLF endings, the
// key order and the absence of other keys are part of what the tests fix.
QByteArray Ini(const QByteArray &ASequencia, const QByteArray &ASha256)
{
    return "[MANIFESTO]\r\nSEQUENCIA=" + ASequencia + "\r\nSHA256=" + ASha256 + "\r\n";
}

} // namespace

// A record another user left in the channel folder: the file, its ".bak" (none when empty), and whether
// root reads it rather than a second user.
struct TCasoRegistroAlheio
{
    QByteArray Plantado;
    QByteArray Backup;
    bool LidoPorRoot = false;
};

} // namespace tst_manifesto_aceitacao

// The macro must stand at global scope and before the type is used as a test column, which is why
// the namespace is closed above and opened again below.
Q_DECLARE_METATYPE(TAtualizacaoAlvo)
Q_DECLARE_METATYPE(tst_manifesto_aceitacao::TCasoRegistroAlheio)

namespace tst_manifesto_aceitacao {

class TTesteManifestoAceitacao : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TRaizDadosComuns> FRaiz;

    QString PastaEstado() const
    {
        return FRaiz->Caminho(u"Quelvora/Atualizacao/quelvora-erp-desktop/estavel"_s);
    }
    QString ArquivoEstado() const { return PastaEstado() + u"/estado.ini"_s; }

private slots:
    void init() { FRaiz = std::make_unique<TRaizDadosComuns>(); }

    void cleanup() { FRaiz.reset(); }

    void PrimeiroManifestoCriaOEstadoEORepeteSemGravar()
    {
        const QByteArray conteudo = TManifestoTeste().Json();
        QCOMPARE(Aceitar(conteudo), SemExcecao());
        QCOMPARE(Conteudo(ArquivoEstado()), Ini("10", Sha256(conteudo).toLatin1()));
        QCOMPARE(Itens(PastaEstado()), CItensEstado);

        // The same file fetched again: accepted, the record left as it was.
        const QDateTime gravado = QFileInfo(ArquivoEstado()).lastModified();
        QCOMPARE(Aceitar(conteudo), SemExcecao());
        QCOMPARE(QFileInfo(ArquivoEstado()).lastModified(), gravado);
        QCOMPARE(Itens(PastaEstado()), CItensEstado);
    }

    // Three cases relative to the stored sequence 10: the same number with other content is
    // refused, because one sequence may name one content only; 9 is refused as older; a larger one
    // replaces the record.
    void SequenciaSoAvanca()
    {
        QCOMPARE(Aceitar(TManifestoTeste().Com("sequencia", "10").Json()), SemExcecao());
        QCOMPARE(Aceitar(TManifestoTeste().Com("sequencia", "10").Com("notas", "\"Outro texto.\"").Json()),
                 u"A mesma sequência do manifesto apareceu com outro conteúdo."_s);
        QCOMPARE(Aceitar(TManifestoTeste().Com("sequencia", "9").Json()),
                 u"O manifesto é anterior ao último já aceito."_s);
        // This is 2^32 + 1. Cut to 32 bits it would become 1 and look older than 10, so the step
        // shows that the sequence keeps its 64 bits from the JSON to the record.
        const QByteArray novo = TManifestoTeste().Com("sequencia", "4294967297").Json();
        QCOMPARE(Aceitar(novo), SemExcecao());
        QCOMPARE(LerManifestoAceito(CProduto, TAtualizacaoCanal::caEstavel).Sequencia, Q_INT64_C(4294967297));
        QCOMPARE(LerManifestoAceito(CProduto, TAtualizacaoCanal::caEstavel).Sha256, Sha256(novo));
        // A refused manifest never touches the record.
        QCOMPARE(Aceitar(TManifestoTeste().Com("sequencia", "10").Json()),
                 u"O manifesto é anterior ao último já aceito."_s);
        QCOMPARE(LerManifestoAceito(CProduto, TAtualizacaoCanal::caEstavel).Sha256, Sha256(novo));
    }

    void Regras_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<TAtualizacaoAlvo>("alvo");
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<QString>("mensagem"); // empty: accepted

        using M = TManifestoTeste;
        // The instant the default manifest expires. The rows one second before, at and one second
        // after it show that the end is exclusive: at 12:00:00 the manifest is already expired.
        const QDateTime vence(QDate(2026, 2, 10), QTime(12, 0), Qt::UTC);
        const auto linha = [&](const char *ANome, const M &AManifesto, const TAtualizacaoAlvo &AAlvo,
                               const QString &AMensagem, const QDateTime &AAgora = CAgora) {
            QTest::newRow(ANome) << AManifesto.Json() << AAlvo << AAgora << AMensagem;
        };
        linha("aceito", M(), Alvo(), {});
        linha("produto do alvo inválido", M(),
              TAtualizacaoAlvo::Create(u"Quelvora"_s, TAtualizacaoCanal::caEstavel,
                                       TAtualizacaoArquitetura::aaWin32, u"0.2.0"_s, 3),
              u"O produto esperado para a atualização é inválido."_s);
        linha("versão instalada inválida", M(), Alvo(u"0.2"_s),
              u"A versão instalada informada ao atualizador é inválida."_s);
        linha("build instalado zero", M(), Alvo(u"0.2.0"_s, 0),
              u"O build instalado informado ao atualizador é inválido."_s);
        linha("outro produto", M().Com("produto", "\"quelvora-pdv\""), Alvo(),
              u"O manifesto pertence a outro produto."_s);
        linha("outro canal", M().Com("canal", "\"piloto\""), Alvo(),
              u"O manifesto pertence a outro canal de atualização."_s);
        linha("outra arquitetura", M().Com("arquitetura", "\"win64\""), Alvo(),
              u"O manifesto pertence a outra arquitetura."_s);
        linha("um segundo antes do vencimento", M(), Alvo(), {}, vence.addSecs(-1));
        linha("no instante do vencimento", M(), Alvo(), u"O manifesto de atualização está vencido."_s, vence);
        linha("vencido há um segundo", M(), Alvo(), u"O manifesto de atualização está vencido."_s,
              vence.addSecs(1));
        linha("versão menor", M().Com("versao", "\"0.1.9\"").Com("build", "9"), Alvo(),
              u"O manifesto tenta reduzir a versão instalada."_s);
        linha("mesma versão, build menor", M().Com("versao", "\"0.2.0\"").Com("build", "2"), Alvo(),
              u"O manifesto tenta reduzir o build instalado."_s);
        // Builds must not go down even when the version goes up: 0.3.0 is above 0.2.0, but build 2
        // is below 3.
        linha("versão maior, build menor", M().Com("versao", "\"0.3.0\"").Com("build", "2"), Alvo(),
              u"O manifesto tenta reduzir o build instalado."_s);
        // Parts are compared as numbers: 10 is above 9, although "10" sorts before "9" as text. An
        // equal build is allowed.
        linha("0.10.0 depois de 0.9.0", M().Com("versao", "\"0.10.0\"").Com("build", "3"), Alvo(u"0.9.0"_s),
              {});
        // Build 2 is below the installed 3, yet the suspended manifest passes, so the rule against
        // going back does not apply to it. The expiry rule still does, as the next row shows.
        linha("suspenso não é redução",
              M().Com("versao", "\"0.2.0\"")
                  .Com("build", "2")
                  .Com("situacao", "\"suspenso\"")
                  .Com("motivo", "\"Retirada.\""),
              Alvo(), {});
        linha("suspenso vencido", M().Com("situacao", "\"suspenso\"").Com("motivo", "\"Retirada.\""), Alvo(),
              u"O manifesto de atualização está vencido."_s, vence);
    }

    void Regras()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(TAtualizacaoAlvo, alvo);
        QFETCH(QDateTime, agora);
        QFETCH(QString, mensagem);
        QCOMPARE(Aceitar(conteudo, alvo, agora), mensagem.isEmpty() ? SemExcecao() : mensagem);
        // Only an accepted manifest leaves a record.
        QCOMPARE(QFileInfo::exists(ArquivoEstado()), mensagem.isEmpty());
    }

    void LeituraPelaModalidade()
    {
        // An empty file and one of 262145 bytes, one more than 256 KiB, fail with the size message
        // of the acceptance step, not with that of the JSON reader.
        QCOMPARE(Aceitar(QByteArray(), Alvo()), u"O tamanho do manifesto é inválido."_s);
        QCOMPARE(Aceitar(QByteArray(262145, ' '), Alvo()), u"O tamanho do manifesto é inválido."_s);
        // Within the file limit but above the JSON limit: the reader's own message.
        QCOMPARE(MensagemDaFalha<EAtualizacaoManifestoInvalido>([] {
                     TAtualizacaoManifesto manifesto;
                     AceitarManifesto(QByteArray(70000, ' '), {}, Alvo(), manifesto,
                                      TAtualizacaoModalidade::amSemAssinatura, CAgora);
                 }),
                 u"O manifesto excede o tamanho máximo permitido."_s);
        QCOMPARE(Aceitar(TManifestoTeste().Json(), Alvo(), CAgora, static_cast<TAtualizacaoModalidade>(7)),
                 u"A modalidade da atualização é inválida."_s);
    }

    // Rows write the raw record and expect either the values read or the error. On an error the
    // expected sequence is 0, as the receiving object is not assigned and keeps its initial value.
    void EstadoLido_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("soBackup");
        QTest::addColumn<qint64>("sequencia");
        QTest::addColumn<QString>("mensagem");

        const QByteArray sha(64, 'b');
        QTest::newRow("arquivo") << Ini("7", sha) << false << Q_INT64_C(7) << QString();
        QTest::newRow("só o .bak") << Ini("8", sha) << true << Q_INT64_C(8) << QString();
        // Reading is lenient with the hash: blanks are trimmed and the case lowered, since
        // EstadoLido compares with lower-case letters. Writing is strict and refuses upper case,
        // as GravacaoConfereERecuperaFalhas checks.
        QTest::newRow("sha256 em maiúsculas com brancos")
            << Ini("9", "  " + sha.toUpper() + " ") << false << Q_INT64_C(9) << QString();
        QTest::newRow("sequência não numérica")
            << Ini("sete", sha) << false << Q_INT64_C(0)
            << u"A sequência gravada no estado de atualização é inválida."_s;
        // A plus sign is refused although common number parsers take it. The value with a minus
        // sign does parse and is refused later, by the rule that a sequence must be positive,
        // hence its different message.
        QTest::newRow("sequência com sinal +")
            << Ini("+7", sha) << false << Q_INT64_C(0)
            << u"A sequência gravada no estado de atualização é inválida."_s;
        QTest::newRow("sequência ausente")
            << QByteArray("[MANIFESTO]\r\nSHA256=" + sha) << false << Q_INT64_C(0)
            << u"A sequência gravada no estado de atualização é inválida."_s;
        // 2^63, one above the largest signed 64-bit value; it must be refused rather than wrap to
        // a negative number.
        QTest::newRow("sequência acima de 64 bits")
            << Ini("9223372036854775808", sha) << false << Q_INT64_C(0)
            << u"A sequência gravada no estado de atualização é inválida."_s;
        QTest::newRow("sequência zero") << Ini("0", sha) << false << Q_INT64_C(0)
                                        << u"A sequência do estado de atualização deve ser positiva."_s;
        QTest::newRow("sequência negativa") << Ini("-4", sha) << false << Q_INT64_C(0)
                                            << u"A sequência do estado de atualização deve ser positiva."_s;
        QTest::newRow("sha256 curto") << Ini("7", QByteArray(63, 'b')) << false << Q_INT64_C(0)
                                      << u"O SHA-256 do estado de atualização é inválido."_s;
    }

    void EstadoLido()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, soBackup);
        QFETCH(qint64, sequencia);
        QFETCH(QString, mensagem);
        Criar(ArquivoEstado() + (soBackup ? u".bak"_s : QString()), ini);
        TAtualizacaoManifestoAceito aceito;
        QCOMPARE(MensagemDaFalha<EAtualizacaoManifestoRegistroAceitacaoInvalido>(
                     [&] { aceito = LerManifestoAceito(CProduto, TAtualizacaoCanal::caEstavel); }),
                 mensagem.isEmpty() ? SemExcecao() : mensagem);
        QCOMPARE(aceito.Sequencia, sequencia);
        if (mensagem.isEmpty())
            QCOMPARE(aceito.Sha256, QString(64, u'b'));
    }

    void EstadoAusenteEhVazioEIlegivelEhErro()
    {
        QVERIFY(LerManifestoAceito(CProduto, TAtualizacaoCanal::caEstavel).EstaVazio());
        // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte, so the text
        // cannot be decoded. An absent record gives an empty result; a present one that cannot be
        // read is an error, because treating it as empty would let an older manifest in.
        Criar(ArquivoEstado(), "[MANIFESTO]\r\nSEQUENCIA=\xC3\x28\r\n");
        const QString falha = MensagemDaFalha<EAtualizacaoManifestoRegistroAceitacaoInvalido>(
            [] { LerManifestoAceito(CProduto, TAtualizacaoCanal::caEstavel); });
        QVERIFY2(
            falha.startsWith(u"Não foi possível ler o estado de atualização "_s + ArquivoEstado() + u": "_s),
            qPrintable(falha));
        // A manifest is not accepted over a record that cannot be read.
        QVERIFY(Aceitar(TManifestoTeste().Json()).startsWith(u"outra classe: Não foi possível ler"_s));
    }

    // The link sits on a parent folder and not on the record itself, so the check has to cover the
    // path leading to it. The message alone is not enough: the target folder must also stay empty,
    // which shows that nothing was left behind through the link.
    void PastaPorLinkSimbolicoRecusada()
    {
        QTemporaryDir fora;
        QVERIFY(QDir().mkpath(FRaiz->Caminho(u"Quelvora"_s)));
        QVERIFY(QFile::link(fora.path(), FRaiz->Caminho(u"Quelvora/Atualizacao"_s)));
        TAtualizacaoManifestoAceito aceito{5, QString(64, u'c')};
        const QString falha = MensagemDaFalha<EAtualizacaoManifestoRegistroAceitacaoInvalido>(
            [&] { GravarManifestoAceito(CProduto, TAtualizacaoCanal::caEstavel, aceito); });
        QVERIFY2(falha.startsWith(u"Não foi possível salvar o estado de atualização "_s), qPrintable(falha));
        QCOMPARE(Itens(fora.path()), QStringList());
    }

    void GravacaoConfereERecuperaFalhas()
    {
        // A null root selects the overload that takes no root; the single blank is not null, so it
        // reaches the overload that takes one and is refused there. With isEmpty instead of
        // isNull, an empty root could not be passed on to that overload.
        const auto gravar = [](qint64 ASequencia, const QString &ASha256, const QString &ARaiz = {},
                               TAtualizacaoCanal ACanal = TAtualizacaoCanal::caEstavel,
                               const QString &AProduto = CProduto) {
            return MensagemDaFalha<EAtualizacaoManifestoRegistroAceitacaoInvalido>([&] {
                if (ARaiz.isNull())
                    GravarManifestoAceito(AProduto, ACanal, {ASequencia, ASha256});
                else
                    GravarManifestoAceito(ARaiz, AProduto, ACanal, {ASequencia, ASha256});
            });
        };
        const QString sha(64, u'd');
        QCOMPARE(gravar(0, sha), u"A sequência do estado de atualização deve ser positiva."_s);
        QCOMPARE(gravar(1, sha.toUpper()), u"O SHA-256 do estado de atualização é inválido."_s);
        QCOMPARE(gravar(1, sha, u" "_s), u"A raiz do estado de atualização não foi informada."_s);
        QCOMPARE(gravar(1, sha, {}, TAtualizacaoCanal::caEstavel, u"-erp"_s),
                 u"O produto do estado de atualização é inválido."_s);
        QCOMPARE(gravar(1, sha, {}, static_cast<TAtualizacaoCanal>(9)),
                 u"O canal de atualização é inválido."_s);

        // The second write replaces an existing record, and the folder still holds one item, so
        // neither a backup nor a temporary file stays behind.
        QCOMPARE(gravar(1, sha), SemExcecao());
        QCOMPARE(gravar(2, sha), SemExcecao());
        QCOMPARE(Conteudo(ArquivoEstado()), Ini("2", sha.toLatin1()));
        QCOMPARE(Itens(PastaEstado()), CItensEstado);

        // A folder that has taken the file's name (another user's, in the shared storage) is no record: it is
        // put aside whole, and the record is written in its place.
        QVERIFY(QFile::remove(ArquivoEstado()));
        // The inner folder makes it non-empty, so a file cannot simply be renamed over it, nor can
        // it be removed as an empty folder. Finding "ocupado" later under the new name shows that
        // its content went along.
        QVERIFY(QDir().mkpath(ArquivoEstado() + u"/ocupado"_s));
        QCOMPARE(gravar(3, sha), SemExcecao());
        QCOMPARE(Conteudo(ArquivoEstado()), Ini("3", sha.toLatin1()));
        const QStringList aparte = Itens(PastaEstado()).filter(u".recusado"_s);
        QCOMPARE(aparte.size(), 1);
        QVERIFY(QFileInfo::exists(PastaEstado() + u'/' + aparte.first() + u"/ocupado"_s));
        QCOMPARE(Itens(PastaEstado()).size(), CItensEstado.size() + 1);
    }

    // Two programs (the client and the updater, or two clients) accepting interleaved sequences at the same
    // time: each reads, checks and writes under the record's lock, so no one ever sees the record go back,
    // and the highest sequence accepted is the one that stays.
    void AceitacoesSimultaneasNuncaRecuam()
    {
        constexpr int Rodadas = 150;
        // Runs in a child process, so problems come back as text for the parent to compare; an
        // empty string means success. One child takes 1, 3, ... 299 and the other 2, 4, ... 300,
        // so no sequence is shared and a message about equal sequences with other content would be
        // a failure.
        const auto aceitarIntercalado = [](int APrimeira) {
            qint64 visto = 0;
            for (int i = 0; i < Rodadas; ++i) {
                const QByteArray sequencia = QByteArray::number(APrimeira + 2 * i);
                const QString falha = Aceitar(TManifestoTeste().Com("sequencia", sequencia).Json());
                // Being refused as older is normal here: the other process may already have stored
                // a higher number.
                if (falha != SemExcecao() && falha != u"O manifesto é anterior ao último já aceito."_s)
                    return falha;
                // The other process may write between the acceptance and this read, so the value
                // need not be the one just sent; it just may not be lower than one seen before.
                const qint64 gravado = LerManifestoAceito(CProduto, TAtualizacaoCanal::caEstavel).Sequencia;
                if (gravado < visto)
                    return u"o registro voltou de %1 para %2"_s.arg(visto).arg(gravado);
                visto = gravado;
            }
            return QString();
        };
        TProcessoFilho impares([&] { return aceitarIntercalado(1); });
        TProcessoFilho pares([&] { return aceitarIntercalado(2); });
        QCOMPARE(impares.Resultado(), QString());
        QCOMPARE(pares.Resultado(), QString());
        // 300 is the highest number offered, so it cannot be refused as older and must be the one
        // that remains, whichever child ends first.
        QCOMPARE(LerManifestoAceito(CProduto, TAtualizacaoCanal::caEstavel).Sequencia, qint64(2 * Rodadas));
        QCOMPARE(Itens(PastaEstado()), CItensEstado);
    }

    // The channel folder as the release installer lays it (01777): a record another user wrote there, even
    // one that would refuse every manifest (the highest sequence, or unreadable), is ignored, said in the
    // log, never a reason to stop. A second user keeps its own record, the first user's staying as it was;
    // root replaces it with the machine's.
    void RegistroDeOutroUsuarioNaoBloqueia_data()
    {
        QTest::addColumn<TCasoRegistroAlheio>("caso");
        const QByteArray sha(64, 'e');
        QTest::newRow("first user's record, read by a second")
            << TCasoRegistroAlheio{Ini("5", sha), QByteArray(), false};
        QTest::newRow("first user's record and forgotten backup, read by a second")
            << TCasoRegistroAlheio{Ini("5", sha), Ini("4", sha), false};
        // The planted number is the largest signed 64-bit value. Were it honoured, sequence 6 and
        // the ones after it would be refused as older.
        QTest::newRow("highest sequence planted, read by a second")
            << TCasoRegistroAlheio{Ini("9223372036854775807", sha), QByteArray(), false};
        QTest::newRow("unreadable record planted, read by a second")
            << TCasoRegistroAlheio{"SEQUENCIA=x", QByteArray(), false};
        QTest::newRow("highest sequence planted, read by root")
            << TCasoRegistroAlheio{Ini("9223372036854775807", sha), QByteArray(), true};
    }

    void RegistroDeOutroUsuarioNaoBloqueia()
    {
        QFETCH(TCasoRegistroAlheio, caso);
        if (::geteuid() != 0)
            QSKIP("só o superusuário pode agir como outro usuário");
        constexpr uid_t Primeiro = 61001;
        constexpr uid_t Segundo = 65534;
        QVERIFY(QDir().mkpath(PastaEstado()));
        // The root needs search permission for others, or the second user could not reach the
        // channel folder. The sticky bit in 01777 lets other users create files there while
        // keeping them from removing or renaming those of someone else; root is not bound by it.
        QCOMPARE(::chmod(QFile::encodeName(FRaiz->Raiz()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(PastaEstado()).constData(), 01777), 0);
        QStringList plantados{ArquivoEstado()};
        Criar(ArquivoEstado(), caso.Plantado);
        if (!caso.Backup.isEmpty()) {
            Criar(ArquivoEstado() + u".bak"_s, caso.Backup);
            plantados << ArquivoEstado() + u".bak"_s;
        }
        // Ownership is what makes the record foreign; until here the files belong to root, which
        // created them.
        for (const QString &arquivo : std::as_const(plantados))
            QCOMPARE(::chown(QFile::encodeName(arquivo).constData(), Primeiro, Primeiro), 0);
        // The second user's own folders, as its session has them.
        const QString propria = FRaiz->Caminho(u"segundo"_s);
        QVERIFY(QDir().mkpath(propria));
        QCOMPARE(::chown(QFile::encodeName(propria).constData(), Segundo, Segundo), 0);

        const QByteArray manifesto = TManifestoTeste().Com("sequencia", "6").Json();
        // Runs in the child or in this process, depending on the row, so it reports by text
        // instead of using test macros. It accepts the manifest with the log captured, then checks
        // that the ignored record was announced and that the record now read has sequence 6.
        const auto aceitarRegistrando = [&] {
            QStringList avisos;
            const auto anterior = qInstallMessageHandler(nullptr);
            // Qt takes a plain function pointer as handler, and a lambda with captures does not
            // convert to one. The static pointer carries the list instead.
            static QStringList *destino = nullptr;
            destino = &avisos;
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &ATexto) {
                destino->append(ATexto);
            });
            const QString falha = Aceitar(manifesto);
            // Put back before the first return, since the capturing handler writes through destino
            // to a list that lives only during this call.
            qInstallMessageHandler(anterior);
            if (falha != SemExcecao())
                return falha;
            const QString esperado = u"Ignorado: O arquivo \""_s + ArquivoEstado() +
                                     u"\" não é confiável: "_s + u"pertence a outro usuário."_s;
            if (avisos.filter(esperado).isEmpty())
                return u"o registro ignorado não foi dito no log: "_s + avisos.join(u'|');
            if (LerManifestoAceito(CProduto, TAtualizacaoCanal::caEstavel).Sequencia != 6)
                return u"o registro aceito não é o do manifesto"_s;
            return QString();
        };
        if (caso.LidoPorRoot) {
            QCOMPARE(aceitarRegistrando(), QString());
            QCOMPARE(Conteudo(ArquivoEstado()), Ini("6", Sha256(manifesto).toLatin1()));
            return;
        }
        TProcessoFilho segundo(
            [&] {
                qputenv("LOCALAPPDATA", QFile::encodeName(propria));
                return aceitarRegistrando();
            },
            Segundo);
        QCOMPARE(segundo.Resultado(), QString());
        QCOMPARE(Conteudo(ArquivoEstado()), caso.Plantado);
        QCOMPARE(Conteudo(propria + u"/Quelvora/Atualizacao/quelvora-erp-desktop/estavel/estado.ini"_s),
                 Ini("6", Sha256(manifesto).toLatin1()));
    }

    // A user who may read the record but not create its lock in its own folder is still checked
    // against it: the manifest already accepted is accepted again, a newer one is refused (it would have to
    // be written) and the record stays as it was.
    void LeitorSemPermissaoDeBloquear_data()
    {
        QTest::addColumn<QByteArray>("sequencia");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("o mesmo manifesto") << QByteArray("10") << true;
        QTest::newRow("um manifesto mais novo") << QByteArray("11") << false;
    }

    void LeitorSemPermissaoDeBloquear()
    {
        QFETCH(QByteArray, sequencia);
        QFETCH(bool, aceito);
        if (::geteuid() != 0)
            QSKIP("só o superusuário pode agir como outro usuário");
        // This process runs as root, so the record belongs to root. The other user honours it,
        // unlike the record of an ordinary user in the test above: if it were ignored, the
        // repeated manifest would have to be written and would fail.
        QCOMPARE(Aceitar(TManifestoTeste().Json()), SemExcecao());
        const QByteArray antes = Conteudo(ArquivoEstado());
        QCOMPARE(::chmod(QFile::encodeName(FRaiz->Raiz()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(PastaEstado()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(ArquivoEstado()).constData(), 0644), 0);

        // Its own folder is one it may read but not write to.
        const QString propria = FRaiz->Caminho(u"propria"_s);
        QVERIFY(QDir().mkpath(propria));
        TProcessoFilho leitor(
            [&] {
                qputenv("LOCALAPPDATA", QFile::encodeName(propria));
                // With "10" the JSON must equal that of the default manifest byte for byte, since
                // the hash is compared too.
                return Aceitar(TManifestoTeste().Com("sequencia", sequencia).Json());
            },
            65534);
        const QString falha = leitor.Resultado();
        if (aceito)
            QCOMPARE(falha, SemExcecao());
        else
            QVERIFY2(falha.startsWith(u"outra classe: Não foi possível salvar o estado de atualização "_s),
                     qPrintable(falha));
        QCOMPARE(Conteudo(ArquivoEstado()), antes);
    }

    // A writer killed mid-write leaves its temporary files beside the record; the next writer removes them
    // once it holds the lock. A writer that holds the lock is alive: the next one waits for it (here in vain)
    // and its files stay.
    void TemporariosAbandonadosDoEstado_data()
    {
        QTest::addColumn<bool>("escritorVivo");
        QTest::newRow("escritor morto") << false;
        QTest::newRow("escritor vivo") << true;
    }

    void TemporariosAbandonadosDoEstado()
    {
        QFETCH(bool, escritorVivo);
        QVERIFY(QDir().mkpath(PastaEstado()));
        // Empty in the dead-writer row. In the other row the lock is held until the function
        // returns, so it is still in force while Aceitar runs.
        std::optional<TBloqueioArquivo> escritor;
        if (escritorVivo) {
            const QString propria = FRaiz->Propria(u"Quelvora/Atualizacao/quelvora-erp-desktop/estavel"_s);
            QVERIFY(QDir().mkpath(propria));
            escritor.emplace(TArquivoDeBloqueio{propria + u"/estado.ini.lock"_s}, ArquivoEstado(), 0,
                             QList<TFormaTemporario>{});
        }
        const QString uuid = u"0f8e2c1a-5b3d-4e6f-8a9b-0c1d2e3f4a5b"_s;
        const QString hex = u"0123456789abcdef0123456789abcdef"_s;
        // Three name shapes: the record's base name with a UUID, that name with a further
        // hexadecimal suffix, and the record's file name with a hexadecimal suffix. The cleanup
        // has to recognise them all, since the dead-writer row expects nothing but the record
        // afterwards.
        const QStringList temporarios{u"estado."_s + uuid + u".tmp"_s,
                                      u"estado."_s + uuid + u".tmp."_s + hex + u".tmp"_s,
                                      u"estado.ini."_s + hex + u".tmp"_s};
        for (const QString &nome : temporarios)
            Criar(PastaEstado() + u'/' + nome, "x");

        const QString falha = Aceitar(TManifestoTeste().Json());
        if (escritorVivo) {
            QVERIFY2(falha.startsWith(u"outra classe: Não foi possível salvar o estado de atualização "_s),
                     qPrintable(falha));
            QStringList esperados = temporarios;
            // Sorted to match the order in which Itens lists names. No estado.ini is expected, as
            // the blocked acceptance wrote nothing.
            esperados.sort();
            QCOMPARE(Itens(PastaEstado()), esperados);
        } else {
            QCOMPARE(falha, SemExcecao());
            QCOMPARE(Itens(PastaEstado()), CItensEstado);
        }
    }

    void CompararVersoes_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sinal");
        QTest::newRow("0.10.0 > 0.9.0") << u"0.10.0"_s << u"0.9.0"_s << 1;
        QTest::newRow("iguais") << u"1.2.3"_s << u"1.2.3"_s << 0;
        QTest::newRow("patch menor") << u"1.2.3"_s << u"1.2.4"_s << -1;
        QTest::newRow("só três partes contam") << u"1.2.3.9"_s << u"1.2.3"_s << 0;
        QTest::newRow("parte ausente é menor") << u"1.2"_s << u"1.2.0"_s << -1;
    }

    void CompararVersoes()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sinal);
        // The leading :: is needed, as the slot has the same name and would hide the function
        // under test. The next line reduces the result to -1, 0 or 1, because the rows state a
        // sign and not a magnitude.
        const int resultado = ::CompararVersoes(a, b);
        QCOMPARE((resultado > 0) - (resultado < 0), sinal);
    }

    // Installed is 0.2.0 build 3. The version decides first and the build counts on equal
    // versions, so 0.3.0 build 1 is available and 0.1.0 build 9 is not. AceitarManifesto is
    // stricter on builds and refuses 0.3.0 build 2 in Regras.
    void Disponibilidade_data()
    {
        QTest::addColumn<QString>("versao");
        QTest::addColumn<int>("build");
        QTest::addColumn<bool>("suspenso");
        QTest::addColumn<QString>("resultado"); // "sim", "não" or the error

        QTest::newRow("versão maior") << u"0.3.0"_s << 1 << false << u"sim"_s;
        QTest::newRow("0.10.0 sobre 0.2.0") << u"0.10.0"_s << 1 << false << u"sim"_s;
        QTest::newRow("mesma versão, build maior") << u"0.2.0"_s << 4 << false << u"sim"_s;
        QTest::newRow("mesma versão e build") << u"0.2.0"_s << 3 << false << u"não"_s;
        QTest::newRow("versão menor, build maior") << u"0.1.0"_s << 9 << false << u"não"_s;
        QTest::newRow("suspenso") << u"0.3.0"_s << 9 << true << u"não"_s;
        QTest::newRow("versão de duas partes")
            << u"0.3"_s << 9 << false << u"A versão do atualizador é inválida."_s;
    }

    void Disponibilidade()
    {
        QFETCH(QString, versao);
        QFETCH(int, build);
        QFETCH(bool, suspenso);
        QFETCH(QString, resultado);
        // Filled by hand without the JSON reader, which lets a two-part version reach the
        // comparison.
        TAtualizacaoManifesto manifesto;
        manifesto.VersaoPublica = versao;
        manifesto.Build = build;
        manifesto.Situacao =
            suspenso ? TAtualizacaoManifestoSituacao::smSuspenso : TAtualizacaoManifestoSituacao::smAtivo;
        QString obtido;
        const QString falha = MensagemDaFalha<EArgumentException>(
            [&] { obtido = AtualizacaoDisponivel(manifesto, Alvo()) ? u"sim"_s : u"não"_s; });
        QCOMPARE(falha == SemExcecao() ? obtido : falha, resultado);
    }

    // Minimum version and minimum build are separate conditions, both required: an updater 1.0.0
    // build 4 fails a minimum of 0.2.0 build 5, and 0.2.0 build 99 fails a minimum of 0.3.0 build
    // 1.
    void Compatibilidade_data()
    {
        QTest::addColumn<QString>("minima");
        QTest::addColumn<int>("buildMinimo");
        QTest::addColumn<QString>("instalada");
        QTest::addColumn<int>("buildInstalado");
        QTest::addColumn<QString>("mensagem");

        const QString antigo =
            u"Esta atualização exige um atualizador mais recente. Use o instalador oficial."_s;
        QTest::newRow("aceito") << u"0.2.0"_s << 3 << u"0.2.0"_s << 3 << QString();
        QTest::newRow("versão mínima maior") << u"0.3.0"_s << 1 << u"0.2.0"_s << 99 << antigo;
        QTest::newRow("build mínimo maior") << u"0.2.0"_s << 5 << u"1.0.0"_s << 4 << antigo;
        QTest::newRow("versão do atualizador inválida")
            << u"0.2.0"_s << 1 << u"1.0"_s << 4 << u"outra classe: A versão do atualizador é inválida."_s;
    }

    void Compatibilidade()
    {
        QFETCH(QString, minima);
        QFETCH(int, buildMinimo);
        QFETCH(QString, instalada);
        QFETCH(int, buildInstalado);
        QFETCH(QString, mensagem);
        TAtualizacaoManifesto manifesto;
        manifesto.AtualizadorMinimo = {minima, buildMinimo};
        manifesto.ContratosAPI = {u"v1"_s};
        QCOMPARE(MensagemDaFalha<EInvalidOpException>(
                     [&] { ValidarCompatibilidade(manifesto, instalada, buildInstalado, u"v1"_s); }),
                 mensagem.isEmpty() ? SemExcecao() : mensagem);
    }

    void CompatibilidadeComContrato()
    {
        TAtualizacaoManifesto manifesto;
        manifesto.AtualizadorMinimo = {u"0.1.0"_s, 1};
        // v1 is a prefix of v10, so the refusal shows that whole names are compared; v10 is then
        // found in second place.
        manifesto.ContratosAPI = {u"v2"_s, u"v10"_s};
        QCOMPARE(MensagemDaFalha<EInvalidOpException>(
                     [&] { ValidarCompatibilidade(manifesto, u"0.2.0"_s, 3, u"v1"_s); }),
                 u"Esta atualização não é compatível com o contrato da API usado pelo aplicativo."_s);
        QCOMPARE(MensagemDaFalha([&] { ValidarCompatibilidade(manifesto, u"0.2.0"_s, 3, u"v10"_s); }),
                 SemExcecao());
    }
};

} // namespace tst_manifesto_aceitacao

// Hands on the result of qExec, which is zero when no test failed.
int ExecutarTestesManifestoAceitacao(int argc, char **argv)
{
    using namespace tst_manifesto_aceitacao;
    TTesteManifestoAceitacao teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_manifesto_aceitacao.moc"
