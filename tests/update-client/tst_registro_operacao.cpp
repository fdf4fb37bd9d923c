/*
 * Checks the pure text functions of the operation registry: normalizing an operation's id and
 * building the names of its two events. No files or shared state are involved, so the tests can
 * run in any order. The id rules are tested first by themselves and then through the event names,
 * which apply the same normalization and raise the same message for a bad id.
 */
#include "update-client/registro_operacao.h"

#include <QTest>

namespace tst_registro_operacao {

namespace {

// The canonical form: 36 characters in lower case, with hyphens after 8, 12, 16 and 20 hexadecimal
// digits. The invalid rows are derived from it by one change.
const QString IdValido = QStringLiteral("0f8e2c1a-3b4d-4e5f-9a6b-7c8d9e0f1a2b");
const QString MensagemIdInvalido = QStringLiteral("O identificador da operação de atualização é inválido.");

} // namespace

class TTesteRegistroOperacao : public QObject
{
    Q_OBJECT

private slots:
    // Only the case of the letters is forgiven; braces, blanks and missing hyphens are not
    // repaired. Several rows keep the length at 36 on purpose, so that a check of the length alone
    // would not pass them.
    void NormalizarIdOperacao_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado"); // empty: the id error

        QTest::newRow("minúsculas") << IdValido << IdValido;
        QTest::newRow("maiúsculas") << IdValido.toUpper() << IdValido;
        QTest::newRow("misturado") << QStringLiteral("0F8E2C1A-3b4d-4E5F-9a6B-7C8D9E0F1A2B") << IdValido;
        QTest::newRow("chaves") << QLatin1Char('{') + IdValido + QLatin1Char('}') << QString();
        QTest::newRow("chave aberta") << QLatin1Char('{') + IdValido << QString();
        QTest::newRow("branco antes") << QLatin1Char(' ') + IdValido << QString();
        QTest::newRow("branco depois") << IdValido + QLatin1Char(' ') << QString();
        QTest::newRow("vazio") << QString() << QString();
        QTest::newRow("sem hífens") << QString(IdValido).remove(QLatin1Char('-')) << QString();
        QTest::newRow("hífen deslocado")
            << QStringLiteral("0f8e2c1-a3b4d-4e5f-9a6b-7c8d9e0f1a2b") << QString();
        QTest::newRow("dígito não hexadecimal")
            << QStringLiteral("0f8e2c1g-3b4d-4e5f-9a6b-7c8d9e0f1a2b") << QString();
        QTest::newRow("curto") << IdValido.left(35) << QString();
        QTest::newRow("longo") << IdValido + QLatin1Char('0') << QString();
        // U+FF10 is a full-width zero, which Unicode classes as a digit. The id must be held to
        // ASCII digits, or this text would be accepted as a second spelling of the valid one.
        QTest::newRow("dígito largo")
            << QStringLiteral("0f8e2c1a-3b4d-4e5f-9a6b-7c8d9e0f1a2\uFF10") << QString();
        // What the braces close around must be the id alone, not a second braced text.
        QTest::newRow("chaves internas")
            << QStringLiteral("0f8e2c1a-3b4d-4e5f-9a6b-7c8d9e}{f1a2") << QString();
    }

    void NormalizarIdOperacao()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        if (!esperado.isEmpty()) {
            // The leading "::" is required: inside the class the plain name means this test slot,
            // which hides the function under test.
            QCOMPARE(::NormalizarIdOperacao(texto), esperado);
            return;
        }
        try {
            ::NormalizarIdOperacao(texto);
            // QFAIL records the failure and returns from the slot; it does not throw, so the
            // handler below cannot swallow it.
            QFAIL("o identificador foi aceito");
        } catch (const EAtualizacaoOperacaoInvalida &e) {
            QCOMPARE(e.Message(), MensagemIdInvalido);
        }
    }

    // Two processes meet at an event only if they build the identical name, so the id is folded to
    // lower case first. On Windows the "Local\" prefix places the name in the session's own
    // namespace. The suffix alone separates the two events of an operation.
    void NomesDosEventos()
    {
        QCOMPARE(MontarNomeEventoPreparado(QStringLiteral("quelvora-erp-desktop"), IdValido.toUpper()),
                 QStringLiteral("Local\\Quelvora.Atualizacao.quelvora-erp-desktop.") + IdValido +
                     QStringLiteral(".Preparado"));
        QCOMPARE(MontarNomeEventoConfirmado(QStringLiteral("q2"), IdValido),
                 QStringLiteral("Local\\Quelvora.Atualizacao.q2.") + IdValido +
                     QStringLiteral(".Confirmado"));
    }

    void ErrosDosEventos_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("mensagem");

        const QString produtoInvalido = QStringLiteral("O produto do sinal de atualização é inválido.");
        QTest::newRow("maiúsculas no produto") << QStringLiteral("Quelvora") << IdValido << produtoInvalido;
        QTest::newRow("produto vazio") << QString() << IdValido << produtoInvalido;
        QTest::newRow("hífen no início") << QStringLiteral("-erp") << IdValido << produtoInvalido;
        QTest::newRow("ponto no produto") << QStringLiteral("erp.x") << IdValido << produtoInvalido;
        QTest::newRow("barra no produto") << QStringLiteral("erp\\x") << IdValido << produtoInvalido;
        // Both arguments are wrong here; the product's message is expected, which fixes the order
        // of the checks.
        QTest::newRow("produto antes do id")
            << QStringLiteral("ERP") << QStringLiteral("x") << produtoInvalido;
        QTest::newRow("id inválido") << QStringLiteral("erp")
                                     << QStringLiteral("{") + IdValido + QStringLiteral("}")
                                     << MensagemIdInvalido;
    }

    void ErrosDosEventos()
    {
        QFETCH(QString, produto);
        QFETCH(QString, id);
        QFETCH(QString, mensagem);
        // Both functions share one signature and must refuse the same input with the same message,
        // so each row is run through the pair.
        for (const auto montar : {MontarNomeEventoPreparado, MontarNomeEventoConfirmado}) {
            try {
                montar(produto, id);
                QFAIL("o nome do evento foi montado");
            } catch (const EAtualizacaoOperacaoInvalida &e) {
                QCOMPARE(e.Message(), mensagem);
            }
        }
    }
};

} // namespace tst_registro_operacao

int ExecutarTestesRegistroOperacao(int argc, char **argv)
{
    using namespace tst_registro_operacao;
    TTesteRegistroOperacao teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_registro_operacao.moc"
