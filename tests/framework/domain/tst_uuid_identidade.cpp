/*
 * Checks UUID creation and normalisation, the validators for slugs, public versions and numeric
 * version parts, and the application identity built from a slug, a version and a build number.
 * Generated UUIDs are matched against the canonical form and fed back through NormalizarUUID,
 * which must leave them unchanged. The other tests are table-driven: a _data slot fills named
 * columns and the slot of the same name fetches them by those names. Invalid UUID text is expected
 * to raise an exception, while the validators and the identity answer with a bool.
 */
#include "framework/domain/plataforma.h"
#include "framework/domain/uuid.h"
#include "tests/support/programa_testes.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace tst_uuid_identidade {

class TTesteUUIDIdentidade final : public QObject
{
    Q_OBJECT

private slots:
    void novoUUIDTemFormaCanonicaEVaria()
    {
        // The fixed 4 and the [89ab] class pin the version and variant digits of a random UUID.
        // The letters are lower case only, since that is the form NormalizarUUID returns.
        static const QRegularExpression forma(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> vistos;
        for (int i = 0; i < 200; ++i) {
            const QString uuid = NovoUUID();
            QVERIFY2(forma.match(uuid).hasMatch(), qPrintable(uuid));
            QCOMPARE(NormalizarUUID(uuid), uuid);
            // Duplicates collapse in the set, so a size of 200 after the loop means that no two
            // UUIDs were equal.
            vistos.insert(uuid);
        }
        QCOMPARE(vistos.size(), 200);
    }

    void normalizarUUID_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("esperado"); // empty: EUUIDInvalido

        const QString canonico = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        QTest::newRow("canonico") << canonico << canonico;
        QTest::newRow("maiusculas") << QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E") << canonico;
        QTest::newRow("chaves") << QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}") << canonico;
        // Blanks are removed from the outside before the braces, and both braces must be there:
        // the next rows with a single one are refused.
        QTest::newRow("brancos e chaves")
            << QStringLiteral(" \t{0F8FAD5B-d9cb-469f-A165-70867728950e}\r\n") << canonico;
        QTest::newRow("vazio") << QString() << QString();
        QTest::newRow("so brancos") << QStringLiteral("   ") << QString();
        QTest::newRow("chave aberta sem fechar")
            << QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e") << QString();
        QTest::newRow("chave fechada sem abrir")
            << QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e}") << QString();
        QTest::newRow("sem hifens") << QStringLiteral("0f8fad5bd9cb469fa16570867728950e") << QString();
        // Still 36 characters with four hyphens, so neither the length nor the number of hyphens
        // is enough; the positions must be checked.
        QTest::newRow("hifen deslocado")
            << QStringLiteral("0f8fad5-bd9cb-469f-a165-70867728950e") << QString();
        QTest::newRow("nao hexadecimal")
            << QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950g") << QString();
        QTest::newRow("curto") << QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950") << QString();
        QTest::newRow("digito nao ascii")
            << QStringLiteral("0f8fad5b-d9cb-469f-a165-7086772895\u0660e") << QString();
    }

    void normalizarUUID()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, esperado);
        if (esperado.isEmpty()) {
            try {
                NormalizarUUID(entrada);
                // Reached only if NormalizarUUID did not throw; without it, accepted bad text
                // would pass unnoticed.
                QFAIL("EUUIDInvalido esperado");
            } catch (const EUUIDInvalido &erro) {
                QCOMPARE(erro.Message(), QStringLiteral("UUID inválido."));
                // Callers that only know the conversion error must catch it too.
                QVERIFY(dynamic_cast<const EConvertError *>(&erro));
            }
        } else {
            QCOMPARE(NormalizarUUID(entrada), esperado);
        }
    }

    void validadores_data()
    {
        QTest::addColumn<QString>("validador");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");

        const auto slug = [](const char *nome, const QString &texto, bool valido) {
            QTest::newRow(nome) << QStringLiteral("slug") << texto << valido;
        };
        slug("slug produto", QStringLiteral("quelvora-erp-desktop"), true);
        // Only the ends are closed to hyphens: two in a row inside are accepted, while "-erp" and
        // "erp-" are not.
        slug("slug hifens seguidos", QStringLiteral("a--b"), true);
        slug("slug digito", QStringLiteral("0"), true);
        slug("slug vazio", QString(), false);
        slug("slug maiuscula", QStringLiteral("Quelvora"), false);
        slug("slug hifen inicial", QStringLiteral("-erp"), false);
        slug("slug hifen final", QStringLiteral("erp-"), false);
        slug("slug espaco", QStringLiteral("erp desktop"), false);
        slug("slug acento", QStringLiteral("gestão"), false);
        slug("slug sublinhado", QStringLiteral("erp_desktop"), false);

        const auto versao = [](const char *nome, const QString &texto, bool valido) {
            QTest::newRow(nome) << QStringLiteral("versao") << texto << valido;
        };
        versao("versao 0.2.0", QStringLiteral("0.2.0"), true);
        versao("versao 1.2.3", QStringLiteral("1.2.3"), true);
        versao("versao 0.10.0", QStringLiteral("0.10.0"), true);
        // The first part has 21 digits, more than a 64-bit integer holds, so a check that converts
        // the parts to such numbers would wrongly refuse it.
        versao("versao muitos digitos", QStringLiteral("123456789012345678901.0.0"), true);
        versao("versao 1.2", QStringLiteral("1.2"), false);
        versao("versao 1.2.3.4", QStringLiteral("1.2.3.4"), false);
        // A part may be 0 but may not start with 0 and go on; the numeric-part rows below repeat
        // the rule with "0" and "00".
        versao("versao 01.2.3", QStringLiteral("01.2.3"), false);
        versao("versao 1..3", QStringLiteral("1..3"), false);
        versao("versao ponto final", QStringLiteral("1.2.3."), false);
        versao("versao com sinal", QStringLiteral("1.+2.3"), false);
        versao("versao digito arabe", QStringLiteral("1.2.\u0663"), false);
        versao("versao brancos", QStringLiteral(" 1.2.3"), false);

        const auto parte = [](const char *nome, const QString &texto, bool valido) {
            QTest::newRow(nome) << QStringLiteral("parte") << texto << valido;
        };
        parte("parte zero", QStringLiteral("0"), true);
        parte("parte 10", QStringLiteral("10"), true);
        parte("parte 00", QStringLiteral("00"), false);
        parte("parte vazia", QString(), false);
        parte("parte negativa", QStringLiteral("-1"), false);
    }

    void validadores()
    {
        QFETCH(QString, validador);
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        // The last branch takes any name other than the first two, so a new validator needs its
        // own branch or its rows would be tested as numeric parts.
        if (validador == QLatin1String("slug"))
            QCOMPARE(EhSlugValido(texto), valido);
        else if (validador == QLatin1String("versao"))
            QCOMPARE(EhVersaoPublicaValida(texto), valido);
        else
            QCOMPARE(EhParteNumericaValida(texto), valido);
    }

    void identidadeValida_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("versao");
        QTest::addColumn<int>("build");
        QTest::addColumn<bool>("valida");
        QTest::newRow("a do programa")
            << QStringLiteral("quelvora-erp-desktop") << QStringLiteral("0.2.0") << 3 << true;
        // The build must be at least 1. Apart from the last row, which is blank throughout, an
        // invalid row breaks one field only, so a failure points at that field.
        QTest::newRow("build zero") << QStringLiteral("quelvora-erp-desktop") << QStringLiteral("0.2.0") << 0
                                    << false;
        QTest::newRow("build negativo")
            << QStringLiteral("quelvora-erp-desktop") << QStringLiteral("0.2.0") << -1 << false;
        QTest::newRow("slug invalido") << QStringLiteral("Quelvora") << QStringLiteral("0.2.0") << 3 << false;
        QTest::newRow("versao invalida")
            << QStringLiteral("quelvora-erp-desktop") << QStringLiteral("0.2") << 3 << false;
        QTest::newRow("vazia") << QStringLiteral("") << QStringLiteral("") << 0 << false;
    }

    void identidadeValida()
    {
        QFETCH(QString, slug);
        QFETCH(QString, versao);
        QFETCH(int, build);
        QFETCH(bool, valida);
        // Create neither corrects nor refuses what it is given; EhValida is the one that judges
        // the three values.
        const auto identidade = TPlataformaIdentidadeAplicacao::Create(slug, versao, build);
        QCOMPARE(identidade.IdAplicativo, slug); // stored as given, even when invalid
        QCOMPARE(identidade.EhValida(), valida);
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_domain, TTesteUUIDIdentidade)

} // namespace tst_uuid_identidade

#include "tst_uuid_identidade.moc"
